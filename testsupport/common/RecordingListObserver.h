#pragma once

#include <functional>
#include <string>
#include <vector>

#include "TwuxList_base2.h"

namespace wuxtest {

// A list observer that records every notice it is told.
template <class T>
class RecordingListObserver : public TwuxListNotify<T> {
 public:
  struct Notice {
    bool before;
    T* node;
    ListNotify_types type;
    bool tobeDeleted;  // the node's flag when it was told
    bool operator==(const Notice& o) const {
      return before == o.before && node == o.node && type == o.type && tobeDeleted == o.tobeDeleted;
    }
  };

  void NotifyMe_before(T* node, ListNotify_types type) override {
    notices.push_back({true, node, type, node != nullptr && node->get_tobeDeleted()});
    if (log != nullptr) log->push_back(this);
  }
  void NotifyMe_after(T* node, ListNotify_types type) override {
    notices.push_back({false, node, type, node != nullptr && node->get_tobeDeleted()});
    if (log != nullptr) log->push_back(this);
  }

  std::vector<Notice> notices;
  // When set, every observer sharing it appends itself on each notice, which
  // shows the order in which observers are told.
  std::vector<const void*>* log = nullptr;
};

// A list observer that searches its list on every notice, as an observer
// may, for a key near the node's, asks for the node's predecessor, and
// writes down what it found. Two lists run side by side must see the same.
// alsoSearch, when set, is given the same key on every other notice, for
// searches of the list's inner parts.
template <class T, class K>
class SearchingListObserver : public TwuxListNotify<T> {
 public:
  explicit SearchingListObserver(TwuxListS<T, K>* list) : list(list) {}
  void NotifyMe_before(T* node, ListNotify_types type) override { Look(node, type); }
  void NotifyMe_after(T* node, ListNotify_types type) override { Look(node, type); }

  std::vector<std::string> seen;
  std::function<void(const K&)> alsoSearch;

 private:
  void Look(T* node, ListNotify_types type) {
    const auto near = static_cast<K>(seen.size() % 5);
    const K key = static_cast<K>(node->getkey() + near - static_cast<K>(2));
    T* hit = nullptr;
    T* prev = nullptr;
    const bool found = list->SearchList(key, &hit, &prev);
    T* before = list->GetPrev(node);
    if (alsoSearch && seen.size() % 2 == 0) alsoSearch(key);
    seen.push_back(std::to_string(type) + " " + std::to_string(key) + (found ? " found " : " ") +
                   (hit != nullptr ? hit->keytostr() : "-") + " " +
                   (prev != nullptr ? prev->keytostr() : "-") + " " +
                   (before != nullptr ? before->keytostr() : "-"));
  }

  TwuxListS<T, K>* list;
};

}  // namespace wuxtest
