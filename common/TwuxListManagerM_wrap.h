#pragma once

#include "TListManNotify.h"
#include "TRecordsNav.h"
#include "TwuxListManager000.h"

// A manager over the chain that the current record of an owning navigator
// yields (through the list's owner access), for example the holes of the
// current polygon. When the owning navigator moves, the manager goes to the
// record nearest the key it stood on. The owning navigator is not owned and
// must outlive this manager.
template <class D, class K, class T, class K2, class D0>
class TwuxListManagerM_wrap : public TwuxListManager_wrap<D, K, T> {
  TListManNotify<D, K>* follower;
  TRecordsNav0<D0, K2>* ownerNav;

 public:
  TwuxListManagerM_wrap(TwuxListM<T, K>* list, D* defaultRecord, TRecordsNav0<D0, K2>* nav,
                        char mode)
      : TwuxListManager_wrap<D, K, T>(list, defaultRecord, mode),
        follower(new TListManNotify<D, K>(this)),
        ownerNav(nav) {
    if (ownerNav != nullptr) ownerNav->AddNotify(follower);
  }
  // The owning navigator deletes the follower as it unregisters it; one it
  // never took (or already released) is deleted here.
  ~TwuxListManagerM_wrap() override {
    if (ownerNav != nullptr && follower->inList()) {
      ownerNav->RemoveNotify(follower);
    } else {
      delete follower;
    }
  }

 protected:
  virtual TRecordsNav0<D0, K2>* OwnerNav() { return ownerNav; }
};
