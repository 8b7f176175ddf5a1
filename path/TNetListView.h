#pragma once

#include <cstdint>
#include <string>

#include "TwuxList.h"

// A network's node or link list, of base class B, read as a list of the
// traversable class T that every element of a traversable network is.
// It holds the list, it does not own it.
template <class T, class B>
class TNetListView {
 public:
  explicit TNetListView(TwuxListS<B, std::string>* list) : list(list) {}

  TwuxListS<B, std::string>* List() const { return list; }
  T* GetFirst() const { return list != nullptr ? static_cast<T*>(list->GetFirst()) : nullptr; }
  T* GetNext(T* item) const {
    return item != nullptr ? static_cast<T*>(list->GetNext(item)) : nullptr;
  }
  std::uint32_t GetCount() const { return list != nullptr ? list->GetCount() : 0; }
  // The element listed under id, or null.
  T* Find(const std::string& id) const {
    B* found = nullptr;
    if (list == nullptr || !list->SearchList(id, &found, nullptr)) return nullptr;
    return static_cast<T*>(found);
  }

 private:
  TwuxListS<B, std::string>* list;
};
