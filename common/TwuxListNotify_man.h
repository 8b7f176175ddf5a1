#pragma once

#include "TwuxListManager0.h"
#include "TwuxList_base2.h"

// A list observer that reports insertions and deletions of nodes T to a
// manager whose records are the nodes themselves.
template <class T, class K>
class TwuxListNotify_man : public TwuxListNotify<T> {
  TwuxListManager0<T, K>* manager;

 public:
  explicit TwuxListNotify_man(TwuxListManager0<T, K>* man) : manager(man) {}

  void NotifyMe_before(T* node, ListNotify_types type) override {
    if (manager != nullptr && type == lnDelete) manager->OnDelete(node);
  }
  void NotifyMe_after(T* node, ListNotify_types type) override {
    if (manager != nullptr && type == lnInsert) manager->OnAdd(node);
  }
};

// The same for a manager of records D wrapped by nodes T.
template <class D, class K, class T>
class TwuxListNotify_man_wrap : public TwuxListNotify_man<T, K> {
  TwuxListManager0<D, K>* manager;

 public:
  explicit TwuxListNotify_man_wrap(TwuxListManager0<D, K>* man)
      : TwuxListNotify_man<T, K>(nullptr), manager(man) {}

  void NotifyMe_before(T* node, ListNotify_types type) override {
    if (manager != nullptr && node != nullptr && type == lnDelete)
      manager->OnDelete(node->DataPtr());
  }
  void NotifyMe_after(T* node, ListNotify_types type) override {
    if (manager != nullptr && node != nullptr && type == lnInsert) manager->OnAdd(node->DataPtr());
  }
};
