#pragma once

#include "TwuxKeys.h"
#include "TwuxList.h"
#include "TwuxList_base.h"

template <class T, class K>
class TwuxList_base2;

// An observer of a list, told before and after every insertion, deletion or
// key change. It is a queue node, linked into the notification list of at
// most one list; registering it does not hand it over.
template <class T>
class TwuxListNotify : public TwuxQueObj {
 public:
  virtual void NotifyMe_before(T*, ListNotify_types) {}
  virtual void NotifyMe_after(T*, ListNotify_types) {}
};

// The one walk that tells observers, list observers and navigation
// observers alike: tell(o) for each observer from first on, in registration
// order, through the list functions or handle that holds them. The next
// observer is read only after o has been told.
template <class Observers, class O, class Tell>
void TellObservers(Observers* observers, O* first, Tell tell) {
  for (O* o = first; o != nullptr; o = observers->GetNext(o)) tell(o);
}

// The registered observers of one list, in registration order. It never
// deletes an observer.
template <class T>
class TNotifications_list : public TwuxList_base<TwuxListNotify<T>, TwuxNoKey*> {
  template <class TT, class K>
  friend class TwuxList_base2;

 public:
  TNotifications_list() : TwuxList_base<TwuxListNotify<T>, TwuxNoKey*>(nullptr) {}
};

// The list functions the factories create: those of TwuxList_base, telling
// every registered observer of each change. An observer may read the list
// and the node while it is told, but registers, removes and deletes no
// observer of the same list.
template <class T, class K>
class TwuxList_base2 : public TwuxList_base<T, K> {
  TNotifications_list<T>* notifyList;

 public:
  explicit TwuxList_base2(TwuxOwnerGet0<T>* access)
      : TwuxList_base<T, K>(access), notifyList(new TNotifications_list<T>()) {}
  ~TwuxList_base2() override {
    // Observers belong to whoever registered them: unlink, never delete.
    auto* owner = notifyList->GetOwner();
    while (TwuxListNotify<T>* o = notifyList->GetFirst(owner))
      notifyList->DeleteObj2(owner, o, nullptr, true);
    delete notifyList;
  }

  // Appends o to the observers; one registered here stays where it is, one
  // registered with another list (or null) is refused.
  void AddListNotify(TwuxListNotify<T>* o) override {
    if (o == nullptr) return;
    notifyList->KeyIntoList(notifyList->GetOwner(), o, o->getkey(), false);
  }

  // Unlinks o, found by identity wherever it stands, without deleting it.
  void RemoveListNotify(TwuxListNotify<T>* o) override {
    auto* owner = notifyList->GetOwner();
    if (o == nullptr || o->get_Owner() != owner) return;
    notifyList->DeleteObj2(owner, o, notifyList->GetPrev(owner, o), true);
  }

 protected:
  virtual TNotifications_list<T>* NotifyList() { return notifyList; }

  void NotificationBefore(T* node, ListNotify_types type) override {
    TellObservers(notifyList, notifyList->GetFirst(notifyList->GetOwner()),
                  [&](TwuxListNotify<T>* o) { o->NotifyMe_before(node, type); });
  }
  void NotificationAfter(T* node, ListNotify_types type) override {
    TellObservers(notifyList, notifyList->GetFirst(notifyList->GetOwner()),
                  [&](TwuxListNotify<T>* o) { o->NotifyMe_after(node, type); });
  }
};

// A single-chain handle over new notifying list functions; a null ownerGet
// gives the list a private chain of its own. The caller owns the handle.
template <class T, class K>
TwuxListS<T, K>* create_TwuxListS(TwuxOwnerGet0<T>* ownerGet) {
  return new TwuxListS<T, K>(new TwuxList_base2<T, K>(ownerGet));
}

// The same as a many-chain handle.
template <class T, class K>
TwuxListM<T, K>* create_TwuxListM(TwuxOwnerGet0<T>* ownerGet) {
  return new TwuxListM<T, K>(new TwuxList_base2<T, K>(ownerGet));
}
