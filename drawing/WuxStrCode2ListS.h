#pragma once

#include <string>
#include <type_traits>

#include "TwuxKeys.h"
#include "TwuxList.h"
#include "TwuxList_base2.h"

// A list of named, coded items (fonts, dash patterns, fill patterns): names
// are unique and compared case-insensitively in natural order, and an item
// put in with a code below the list's minimum gets the lowest free code at
// or above it. Look-ups that find nothing answer with the default item,
// which the list does not own and never holds. Like every list handle, it
// does not delete its items when it goes: empty it first.
template <class T>
class WuxStrCode2ListS : public TwuxListS<T, std::string> {
  static_assert(std::is_base_of_v<WuxStrCode2, T>, "items are named codes");
  using Base = TwuxListS<T, std::string>;

  int minCode;
  T* defaultItem;

 public:
  // A null ownerGet gives the list a private chain.
  WuxStrCode2ListS(TwuxOwnerGet0<T>* ownerGet, int minimumCode, T* defaultItem_)
      : Base(new TwuxList_base2<T, std::string>(ownerGet)),
        minCode(minimumCode),
        defaultItem(defaultItem_) {}

  bool KeyIntoList(T* item, std::string name, bool replace) override {
    if (item != nullptr && item->Code() < minCode) item->set_Code(GetAvailableCode());
    return Base::KeyIntoList(item, name, replace);
  }

 protected:
  virtual T* FindFromCode_StrCode2(int code) {
    T* found = FirstWithCode(code);
    return found != nullptr ? found : defaultItem;
  }
  virtual T* FindFromStr_StrCode2(std::string name) {
    T* found = nullptr;
    if (this->SearchList(name, &found, nullptr)) return found;
    return defaultItem;
  }
  // Of the codes minCode to minCode + count - 1 the lowest that no item
  // has; minCode + count when all of them are taken.
  virtual int GetAvailableCode_StrCode2() {
    const int count = static_cast<int>(this->GetCount());
    for (int code = minCode; code < minCode + count; ++code) {
      if (FirstWithCode(code) == nullptr) return code;
    }
    return minCode + count;
  }

 public:
  virtual int MinCode() { return minCode; }
  virtual int GetAvailableCode() { return GetAvailableCode_StrCode2(); }
  // The first item in name order with the code, else the default item.
  virtual T* FindFromCode(int code) { return FindFromCode_StrCode2(code); }
  // The item of that name in any letter case, else the default item.
  virtual T* FindFromStr(std::string name) { return FindFromStr_StrCode2(name); }
  virtual T* DefaultItem() { return defaultItem; }

 private:
  T* FirstWithCode(int code) {
    for (T* item = this->GetFirst(); item != nullptr; item = this->GetNext(item)) {
      if (item->Code() == code) return item;
    }
    return nullptr;
  }
};
