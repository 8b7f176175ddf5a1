#pragma once

#include "TNavNotify0.h"
#include "TwuxListManager0.h"

// A navigation observer that keeps a manager on the records of the chain
// that an owning navigator's current record yields: before the owner moves
// it remembers the key it stands on, afterwards it goes near that key.
template <class D, class K>
class TListManNotify : public TNavNotify0 {
  bool keyRemembered = false;
  K key{};
  TwuxListManager0<D, K>* manager;

 public:
  explicit TListManNotify(TwuxListManager0<D, K>* man) : manager(man) {}

  void NotifyMe_After(TNavOpts) override {
    if (keyRemembered) {
      ListMan()->GotoNear(key);
    } else {
      ListMan()->GotoFirst();
    }
  }
  void NotifyMe_Before(TNavOpts) override {
    if (!ListMan()->DataExists()) return;
    key = ListMan()->GetKey();
    keyRemembered = true;
  }

 protected:
  virtual TwuxListManager0<D, K>* ListMan() { return manager; }
};
