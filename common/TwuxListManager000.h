#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "TNavNotify0.h"
#include "TwuxList.h"
#include "TwuxListManager0.h"
#include "TwuxListNotify_man.h"
#include "TwuxList_base2.h"
#include "TwuxQueueOrStack.h"
#include "WuxVTable.h"

template <class D, class K, class T>
class TwuxListManager_wrap;

// The record cursor over a many-chain list of nodes T. It asks its owner
// access for the chain at every operation, so it follows an owner access
// that switches chains. Ownership mode: 0 owns nothing, 1 deletes the
// default record, 2 deletes the list, 3 both.
//
// The cursor is the current record with its record number: the record's
// position counted from 1, and 0 when there is no current record or it is
// not in the list. Where a change makes the number unknown (an insertion, a
// splice, another record deleted) it is counted again when it is next asked
// for. Every move of the cursor goes through one step, MoveTo, which only
// changes the cursor when nobody could hear of the move (see Unheard).
template <class D, class K, class T>
class TwuxListManager000 : public TwuxListManager0<D, K> {
 public:
  using TNavOpts = TNavNotify0::TNavOpts;

 private:
  static constexpr long kRecNumUnknown = -1;

  // The current record (null when there is none) and its record number,
  // changed together.
  struct Cursor {
    D* rec = nullptr;
    long num = 0;
  };

  Cursor cursor;
  D* defaultRec = nullptr;
  D* newRec = nullptr;
  bool keyError = false;
  char mode = 0;
  TwuxOwnerGet0<T>* ownerGet = nullptr;
  TwuxListM<T, K>* list = nullptr;
  TwuxListNotify_man<T, K>* listNotify = nullptr;
  // The record number a move in progress gives the record it makes current.
  std::optional<long> moveNum;
  // How many navigation observers AddNotify has registered and RemoveNotify
  // not yet taken back.
  int navObservers = 0;
  // The table of the plain wrapping manager, which its constructor notes;
  // null in every other manager.
  const void* plainTable = nullptr;

 public:
  TwuxListManager000(TwuxListM<T, K>* lst, D* defaultRecord, char ownershipMode) {
    Init(lst, defaultRecord, ownershipMode);
  }
  ~TwuxListManager000() override {
    DropListNotify();
    if ((mode == 1 || mode == 3) && defaultRec != nullptr) delete defaultRec;
    if ((mode == 2 || mode == 3) && list != nullptr) delete list;
  }

  void AddNotify(TNavNotify0* observer) override {
    TwuxQueueOrStackS<TNavNotify0>* observers = Notifications_man();
    if (observers == nullptr) observers = this->NavNotificationsMade();
    if (observers->Push(observer)) ++navObservers;
  }
  // Unregisters observer and deletes it; one registered elsewhere stays.
  void RemoveNotify(TNavNotify0* observer) override {
    TwuxQueueOrStackS<TNavNotify0>* observers = Notifications_man();
    if (observers != nullptr && observers->DeleteOne(observer, false)) --navObservers;
  }

  // Releases the list: unregisters the list observer, deletes the list when
  // this manager owns it (modes 2 and 3), and forgets it either way. The
  // manager then only accepts destruction.
  void DeleteList() override {
    if (list == nullptr) return;
    DropListNotify();
    if (mode == 2 || mode == 3) delete list;
    list = nullptr;
    cursor = Cursor{};
    newRec = nullptr;
  }

  bool DataExists() override {
    if (!HasCurrent()) MoveTo(GetFirst(), TNavNotify0::navSilent, 1);
    return HasCurrent();
  }

  bool GotoFirst() override {
    D* first = GetFirst();
    MoveTo(first, TNavNotify0::navFirst, first != nullptr ? 1 : 0);
    return HasCurrent();
  }

  bool GotoLast() override {
    D* last = GetLast();
    MoveTo(last, TNavNotify0::navLast, last != nullptr ? get_Count() : 0);
    return DataExists();
  }

  bool GotoNext() override {
    if (!DataExists()) return false;
    D* next = GetNext(get_recptr());
    if (next == nullptr) return false;
    return MoveTo(next, TNavNotify0::navNext, cursor.num >= 0 ? cursor.num + 1 : kRecNumUnknown);
  }

  bool GotoPrev() override {
    if (!DataExists()) return false;
    D* prev = GetPrev(get_recptr());
    if (prev == nullptr) return false;
    return MoveTo(prev, TNavNotify0::navPrev, cursor.num > 1 ? cursor.num - 1 : kRecNumUnknown);
  }

  bool GotoRec(K key) override {
    if (!DataExists()) return false;
    if (ObjInList(cursor.rec)) {
      if (RecPtr_wux()->keycomp(key) == kcEqual) return true;
      T* next = NodeOf(GetNext(cursor.rec));
      if (next != nullptr && next->keycomp(key) == kcEqual) return GotoNext();
    }
    D* found = nullptr;
    if (!SearchKey(key, &found, nullptr)) return false;
    return MoveTo(found, TNavNotify0::navRec, static_cast<long>(CountSearch()) + 1);
  }

  // Goes to the record with key, else to the one before where key would
  // stand, else to the first; false when that leaves no current record.
  bool GotoNear(K key) override {
    if (!DataExists()) {
      cursor.num = 0;
      return false;
    }
    D* found = nullptr;
    D* before = nullptr;
    const bool hit = SearchKey(key, &found, &before);
    const long passed = static_cast<long>(CountSearch());
    D* target = found;
    long number = passed + 1;
    if (!hit && before != nullptr) {
      target = before;
      number = passed;
    }
    MoveTo(target, TNavNotify0::navNear, target != nullptr ? number : 0);
    return HasCurrent();
  }

  bool AtFirst() override {
    D* record = get_recptr();
    return record != nullptr && record == GetFirst();
  }
  bool AtLast() override {
    D* record = get_recptr();
    return record != nullptr && record == GetLast();
  }

  D* GetDataObj() override { return get_recptr(); }

  // Only a record of the current chain can be made current (null clears).
  bool SetDataObj(D* record) override {
    if (record != nullptr && !ObjInList(record)) return false;
    return MoveTo(record, TNavNotify0::navSetData, record != nullptr ? kRecNumUnknown : 0);
  }

  bool SearchKey(K key, D** found, D** before) override {
    if (found != nullptr) *found = nullptr;
    if (before != nullptr) *before = nullptr;
    if (!DataExists()) return false;
    if (before == nullptr && ObjInList(cursor.rec) && RecPtr_wux()->keycomp(key) == kcEqual) {
      if (found != nullptr) *found = cursor.rec;
      return true;
    }
    T* foundNode = nullptr;
    T* beforeNode = nullptr;
    const bool hit = ObjList()->SearchListM(GetOwner(), key, &foundNode, &beforeNode);
    if (found != nullptr) *found = DataPtr(foundNode);
    if (before != nullptr) *before = DataPtr(beforeNode);
    return hit;
  }

  D* GetFirst() override { return DataPtr(ObjList()->GetFirstM(GetOwner())); }
  D* GetNext(D* record) override {
    T* node = NodeOf(record);
    return node != nullptr ? DataPtr(ObjList()->GetNext(node)) : nullptr;
  }
  D* GetLast() override { return DataPtr(ObjList()->GetLastM(GetOwner())); }
  D* GetPrev(D* record) override {
    T* node = NodeOf(record);
    return node != nullptr ? DataPtr(ObjList()->GetPrevM(GetOwner(), node)) : nullptr;
  }
  D* GetItem(unsigned long n) override {
    const auto pos = static_cast<std::uint32_t>(std::min<unsigned long>(n, wuxListEnd));
    return DataPtr(ObjList()->GetItemM(GetOwner(), pos));
  }

  // The key of the current record's node; a value-initialised key when no
  // record has a node.
  K GetKey() override {
    T* node = RecPtr_wux();
    return node != nullptr ? node->getkey() : K{};
  }

  // Gives the current record key and places it in the list; a record that
  // is in the list already moves to its new place.
  bool SetKey(K key, bool replace) override {
    D* record = get_recptr();
    T* node = NodeOf(record);
    if (record == nullptr || record == DefaultRec() || node == nullptr) {
      keyError = true;
      return false;
    }
    const bool wasInList = ObjInList(record);
    if (wasInList && node->keycomp(key) == kcEqual) {
      keyError = false;
      return true;
    }
    const bool placed = ObjList()->KeyIntoListM(GetOwner(), node, key, replace);
    keyError = !placed;
    if (!placed) return false;
    cursor.num = static_cast<long>(CountSearch()) + 1;
    if (wasInList) AfterRecChange(TNavNotify0::navKeyChanged);
    return true;
  }

  D* SetOrGetKey(K key) override {
    if (!GotoRec(key)) SetKey(key, false);
    return get_recptr();
  }

  // Where key stands against the current record's key (kcGreater when no
  // record has a node).
  keycomp_result KeyComp(K key) override {
    T* node = RecPtr_wux();
    return node != nullptr ? node->keycomp(key) : kcGreater;
  }
  bool KeyError() override { return keyError; }
  bool KeyUsed(K key) override { return SearchKey(key, nullptr, nullptr); }

  bool NewData(D* record, K key, bool replace) override {
    return NewData_nokey(record) && SetKey(key, replace);
  }

 protected:
  // Makes a record that is in no list current, before it gets its key.
  bool NewData_nokey(D* record) override {
    T* node = NodeOf(record);
    if (node == nullptr || node->inList()) return false;
    D* previous = newRec;
    newRec = record;
    if (MoveTo(record, TNavNotify0::navNew, 0)) return true;
    newRec = previous;
    return false;
  }
  D* get_UnUsedObj() override {
    T* node = NodeOf(newRec);
    return node != nullptr && !node->inList() ? newRec : nullptr;
  }

 public:
  bool DeleteOne(K key, bool keep) override { return ObjList()->DeleteOneM(GetOwner(), key, keep); }
  bool DeleteCount(unsigned start, unsigned count) override {
    return ObjList()->DeleteCountM(GetOwner(), start, count);
  }
  // Leaves no current record and tells no navigation observer.
  bool DeleteAll() override {
    cursor = Cursor{};
    return ObjList()->DeleteAllM(GetOwner());
  }

  int get_RecNum() override {
    if (!HasCurrent() || !ObjInList(cursor.rec)) return 0;
    if (cursor.num <= 0) cursor.num = static_cast<long>(GetPosition(cursor.rec)) + 1;
    return static_cast<int>(cursor.num);
  }
  int get_Count() override { return static_cast<int>(ObjList()->GetCountM(GetOwner())); }
  D* DefaultRec() override { return defaultRec; }
  void set_DefaultRec(D* record) override { defaultRec = record; }

  // A copy, in no list, of the current record (or of the default record).
  D* CopyObj() override {
    T* node = NodeOf(GetDataObj());
    if (node == nullptr) return nullptr;
    auto* copy = static_cast<T*>(node->CopyObj());
    return copy != nullptr ? DataPtr(copy) : nullptr;
  }

  // An inserted record of the current chain becomes current.
  void OnAdd(D* record) override {
    if (!ObjInList(record)) return;
    MoveTo(record, TNavNotify0::navNew, kRecNumUnknown);
  }

  // Told before record leaves the list. Only the current record's going
  // moves the cursor: to its successor, which takes its place, else to its
  // predecessor, else to no record.
  void OnDelete(D* record) override {
    if (record == nullptr) return;
    if (record == newRec) newRec = nullptr;
    if (record != cursor.rec) {
      cursor.num = kRecNumUnknown;
      return;
    }
    // The record is still linked: its successor takes over its number.
    const long number = get_RecNum();
    D* next = GetNext(record);
    if (next != nullptr &&
        MoveTo(next, TNavNotify0::navNext, number > 0 ? number : kRecNumUnknown)) {
      return;
    }
    D* prev = GetPrev(record);
    if (prev != nullptr &&
        MoveTo(prev, TNavNotify0::navPrev, number > 1 ? number - 1 : kRecNumUnknown)) {
      return;
    }
    cursor = Cursor{};
  }

  unsigned GetPosition(D* record) override {
    T* node = NodeOf(record);
    return node != nullptr ? ObjList()->GetPositionM(GetOwner(), node) : wuxListEnd;
  }

  bool GotoPosition(unsigned n) override {
    if (!GotoFirst()) return false;
    for (unsigned step = 0; step < n; ++step) {
      if (!GotoNext()) return false;
    }
    return true;
  }

  bool Push(D* record) override {
    if (!IsQueueOrStack() || !NewData_nokey(record)) return false;
    return ObjList()->PushM(GetOwner(), WrapPtr(record));
  }
  D* Pop() override {
    if (!IsQueueOrStack()) return nullptr;
    return DataPtr(ObjList()->PopM(GetOwner()));
  }
  bool Insert(D* record, unsigned pos) override {
    if (!IsQueueOrStack() || record == nullptr) return false;
    return ObjList()->InsertM(GetOwner(), WrapPtr(record), pos);
  }
  // Moves the whole current chain of other in at pos; other is left with no
  // current record.
  bool InsertList(TwuxListManager0<D, K>* other, unsigned pos) override {
    auto* source = dynamic_cast<TwuxListManager000*>(other);
    if (!IsQueueOrStack() || source == nullptr || source == this) return false;
    if (!ObjList()->InsertListM(GetOwner(), source->GetOwner(), pos)) return false;
    source->Reset();
    cursor.num = kRecNumUnknown;
    return true;
  }

 protected:
  virtual TwuxListM<T, K>* ObjList() { return list; }
  virtual TwuxOwner<T>* GetOwner() { return ownerGet->GetOwner(); }
  virtual bool IsQueueOrStack() { return ObjList()->IsQueOrStack(); }
  virtual T* WrapPtr(D* record) = 0;
  virtual D* DataPtr(T* node) = 0;

 public:
  // Takes observer over and registers it with the list; one set before is
  // unregistered and deleted.
  virtual void set_ListNotify(TwuxListNotify_man<T, K>* observer) {
    if (observer == listNotify) return;
    DropListNotify();
    listNotify = observer;
    if (observer != nullptr && list != nullptr) list->AddListNotify(observer);
  }
  virtual TwuxOwnerGet0<T>* OwnerGet() { return ownerGet; }
  virtual TwuxListM<T, K>* get_List() { return ObjList(); }
  virtual T* RecPtr_wux() { return NodeOf(get_recptr()); }
  // Leaves no current record without telling anyone; the next DataExists
  // goes to the first record.
  virtual void Reset() { cursor = Cursor{DefaultRec(), 0}; }
  virtual std::uint32_t CountSearch() { return ObjList()->CountSearch(); }
  // Whether record's node is linked into the current chain.
  virtual bool ObjInList(D* record) {
    T* node = NodeOf(record);
    return node != nullptr && node->get_Owner() == GetOwner();
  }

  // Whether nobody can hear of a move of the cursor now: no navigation
  // observer is registered (a follower of this cursor is one too), and this
  // is the plain wrapping manager, so no derived class has notice rounds or
  // a record setter of its own that must be asked.
  bool Unheard() { return navObservers == 0 && PlainWrap(); }

  // GetDataObj, read here when this is the plain wrapping manager (whose
  // GetDataObj and get_recptr are the ones above), else asked.
  D* DataObjDirect() {
    if (!PlainWrap()) return GetDataObj();
    return cursor.rec != nullptr ? cursor.rec : defaultRec;
  }

  // GotoNext for a caller that can read the list's chain itself (the
  // vertex navigator): step(list, record, &next) gives true with next set
  // to what GetNext gives for record, a record that may become current when
  // it is not null, or false when it cannot tell. Taken only where nobody
  // can hear the move (Unheard) and there is a current record; otherwise,
  // and when step cannot tell, this is GotoNext. The cursor and its record
  // number end as GotoNext leaves them.
  template <class Step>
  bool GotoNextAlong(Step step) {
    D* next = nullptr;
    if (!Unheard() || cursor.rec == nullptr || cursor.rec == defaultRec ||
        !step(list, cursor.rec, &next)) {
      return GotoNext();
    }
    if (next == nullptr || next == defaultRec) return false;
    cursor = Cursor{next, cursor.num >= 0 ? cursor.num + 1 : kRecNumUnknown};
    return true;
  }

 protected:
  virtual D* get_recptr() { return cursor.rec != nullptr ? cursor.rec : DefaultRec(); }
  // The observers' list; null while none has registered.
  virtual TwuxQueueOrStackS<TNavNotify0>* Notifications_man() { return this->NavNotifications(); }
  virtual bool set_recptr(D* record, TNavOpts opts) {
    if (!CanBeCurrent(record)) return false;
    if (record == cursor.rec) return true;
    const bool told = opts != TNavNotify0::navSilent;
    if (told) BeforeRecChange(opts);
    cursor.rec = record;
    if (moveNum) cursor.num = *moveNum;
    if (told) AfterRecChange(opts);
    if (record == nullptr) cursor.num = 0;
    return true;
  }
  virtual void AfterRecChange(TNavOpts opts) {
    auto* observers = Notifications_man();
    if (observers == nullptr) return;
    TellObservers(observers, observers->GetFirst(),
                  [opts](TNavNotify0* o) { o->NotifyMe_After(opts); });
  }
  virtual void BeforeRecChange(TNavOpts opts) {
    auto* observers = Notifications_man();
    if (observers == nullptr) return;
    TellObservers(observers, observers->GetFirst(),
                  [opts](TNavNotify0* o) { o->NotifyMe_Before(opts); });
  }

  // The default record when this manager owns it (modes 1 and 3), handed
  // over: the manager forgets it.
  D* TakeOwnedDefaultRec() {
    if (mode != 1 && mode != 3) return nullptr;
    D* record = defaultRec;
    defaultRec = nullptr;
    return record;
  }

 protected:
  // For the plain wrapping manager's constructor: this object's table is
  // that manager's own.
  void NotePlainWrap() { plainTable = WuxTableOf(this); }

 private:
  void Init(TwuxListM<T, K>* lst, D* defaultRecord, char ownershipMode) {
    defaultRec = defaultRecord;
    keyError = false;
    cursor = Cursor{};
    newRec = nullptr;
    list = lst;
    mode = ownershipMode;
    ownerGet = lst != nullptr ? lst->OwnerGet() : nullptr;
    listNotify = nullptr;
  }

  bool HasCurrent() { return cursor.rec != nullptr && cursor.rec != DefaultRec(); }
  // This is the plain wrapping manager: no derived class changes a step.
  // Its table is the one the plain wrapping manager's constructor saw.
  bool PlainWrap() { return plainTable != nullptr && WuxTableOf(this) == plainTable; }
  T* NodeOf(D* record) { return record != nullptr ? WrapPtr(record) : nullptr; }

  // Neither the default record nor one whose node is being deleted.
  bool CanBeCurrent(D* record) {
    D* def = DefaultRec();
    if (def != nullptr && record == def) return false;
    T* node = NodeOf(record);
    return node == nullptr || !node->get_tobeDeleted();
  }

  // The step that moves the cursor to record with number. The number
  // changes with the current record, so before-notices see the old cursor
  // and after-notices the new one. A refused move keeps the old cursor. An
  // unheard move sets the cursor as the full one would, without the rounds.
  bool MoveTo(D* record, TNavOpts opts, long number) {
    if (Unheard()) {
      if (!CanBeCurrent(record)) return false;
      cursor = Cursor{record, record != nullptr ? number : 0};
      return true;
    }
    const std::optional<long> outer = std::exchange(moveNum, number);
    const bool moved = set_recptr(record, opts);
    moveNum = outer;
    if (moved) cursor.num = record != nullptr ? number : 0;
    return moved;
  }

  void DropListNotify() {
    if (listNotify == nullptr) return;
    if (list != nullptr) list->RemoveListNotify(listNotify);
    delete listNotify;
    listNotify = nullptr;
  }
};

// The manager of records that create their own node: a record's WrapPtr()
// is its node and the node's DataPtr() is the record.
template <class D, class K, class T>
class TwuxListManager_wrap : public TwuxListManager000<D, K, T> {
 public:
  TwuxListManager_wrap(TwuxListM<T, K>* list, D* defaultRecord, char mode)
      : TwuxListManager000<D, K, T>(list, defaultRecord, mode) {
    this->set_ListNotify(new TwuxListNotify_man_wrap<D, K, T>(this));
    this->NotePlainWrap();
  }
  // An owned default record goes through its node, which deletes both.
  ~TwuxListManager_wrap() override {
    D* record = this->TakeOwnedDefaultRec();
    if (record == nullptr) return;
    T* node = WrapPtr(record);
    if (node == nullptr) {
      delete record;
    } else if (!node->inList()) {
      delete node;
    }
  }

 protected:
  T* WrapPtr(D* record) override {
    return record != nullptr ? static_cast<T*>(record->WrapPtr()) : nullptr;
  }
  D* DataPtr(T* node) override {
    return node != nullptr ? static_cast<D*>(node->DataPtr()) : nullptr;
  }
};
