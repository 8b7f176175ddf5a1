#pragma once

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

}  // namespace wuxtest
