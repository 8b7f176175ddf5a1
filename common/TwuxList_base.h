#pragma once

#include <cstdint>
#include <string>

#include "TwuxObj.h"
#include "TwuxOwner.h"
#include "WuxPrefetch.h"

// Kind of change told to list observers.
enum ListNotify_types { lnInsert = 0, lnDelete = 1, lnKeyChange = 2 };

// Position that means "after the last node" for Insert and InsertList.
constexpr std::uint32_t wuxListEnd = 4294967295u;

template <class T>
class TwuxListNotify;
template <class T, class K>
class TwuxListM;

// The list-functions interface that list handles hold. Every operation on a
// chain names that chain's owner, so one object serves any number of chains.
template <class T, class K>
class TwuxList_base0 {
 public:
  virtual ~TwuxList_base0() {}
  virtual TwuxOwnerGet0<T>* OwnerGet() = 0;
  virtual TwuxOwner<T>* GetOwner() = 0;
  virtual T* GetFirst(TwuxOwner<T>* owner) = 0;
  virtual T* GetLast(TwuxOwner<T>* owner) = 0;
  virtual T* GetNext(T* node) = 0;
  virtual T* GetPrev(TwuxOwner<T>* owner, T* node) = 0;
  virtual bool SearchList(TwuxOwner<T>* owner, K k, T** found, T** prev) = 0;
  virtual std::uint32_t CountSearch() = 0;
  virtual std::uint32_t GetCount(TwuxOwner<T>* owner) = 0;
  virtual T* GetItem(TwuxOwner<T>* owner, std::uint32_t n) = 0;
  virtual std::uint32_t GetPosition(TwuxOwner<T>* owner, T* node) = 0;
  virtual bool KeyIntoList(TwuxOwner<T>* owner, T* node, K k, bool replace) = 0;
  virtual bool DeleteOne(TwuxOwner<T>* owner, K k, bool keep) = 0;
  virtual bool DeleteAll(TwuxOwner<T>* owner) = 0;
  virtual bool DeleteCount(TwuxOwner<T>* owner, std::uint32_t start, std::uint32_t n) = 0;
  virtual bool CopyList(TwuxOwner<T>* owner, TwuxListM<T, K>* target, TwuxOwner<T>* targetOwner,
                        bool clear) = 0;
  virtual void AddListNotify(TwuxListNotify<T>*) {}
  virtual void RemoveListNotify(TwuxListNotify<T>*) {}
  virtual std::string WriteList() { return std::string(); }
  virtual bool PushAuto(TwuxOwner<T>*, T*) { return false; }
  virtual bool Push(TwuxOwner<T>*, T*) { return false; }
  virtual T* Pop(TwuxOwner<T>*) { return nullptr; }
  virtual bool FindNoKey(TwuxOwner<T>*, K, T**, T**) { return false; }
  virtual bool Insert(TwuxOwner<T>*, T*, std::uint32_t) { return false; }
  virtual bool InsertList(TwuxOwner<T>*, TwuxOwner<T>*, std::uint32_t) { return false; }
  virtual bool IsQueOrStack() { return false; }
};

// The algorithms of the keyed lists: ascending order, unique keys, a search
// that remembers where it stopped (and that every keyed operation uses), and
// deletion by key, by count or all. Nodes are owned by the chain they are
// linked into; no destructor here deletes a linked node. Operations call each
// other through the virtual table so that derived list functions (queues,
// indexed lists) change behaviour by overriding the hooks.
template <class T, class K>
class TwuxList_base : public TwuxList_base0<T, K> {
  using Node = TwuxObj<K>;

  bool ownsOwnerGet;
  TwuxOwnerGet0<T>* ownerGet;
  T* searchNode = nullptr;
  T* searchPrev = nullptr;
  std::uint32_t searchCount = 0;
  bool found = false;

 protected:
  // The link operations of a node, reached through its root class so that a
  // derived node's own access rules do not get in the way.
  static Node* AsNode(T* node) { return node; }
  static T* AsT(Node* node) { return static_cast<T*>(node); }

  // The checks KeyIntoList makes before it changes anything: a null node, an
  // invalid key or a node linked into another chain is refused; a node
  // linked here under an equal key is already in place.
  enum class Placing { Refuse, AlreadyThere, Place };
  static Placing CheckPlacing(TwuxOwner<T>* owner, T* node, const K& k) {
    if (node == nullptr || !wux_key_valid(k)) return Placing::Refuse;
    Node* n = AsNode(node);
    const bool linkedHere = n->get_Owner() == owner;
    if (linkedHere && n->keycomp(k) == kcEqual) return Placing::AlreadyThere;
    if (n->inList() && !linkedHere) return Placing::Refuse;
    return Placing::Place;
  }

  // The node linked after node, read without asking the node.
  static T* LinkedNext(T* node) { return AsT(AsNode(node)->LinkedNext()); }

  T* SearchNodeState() { return searchNode; }
  T* SearchPrevState() { return searchPrev; }
  void SetSearchState(T* node, T* prev, std::uint32_t count) {
    searchNode = node;
    searchPrev = prev;
    searchCount = count;
  }

 public:
  explicit TwuxList_base(TwuxOwnerGet0<T>* access)
      : ownsOwnerGet(access == nullptr),
        ownerGet(access != nullptr ? access : new TwuxOwnerGet<T>()) {}
  TwuxList_base(const TwuxList_base&) = delete;
  TwuxList_base& operator=(const TwuxList_base&) = delete;
  ~TwuxList_base() override {
    if (ownsOwnerGet) delete ownerGet;
  }

  TwuxOwnerGet0<T>* OwnerGet() override { return ownerGet; }
  TwuxOwner<T>* GetOwner() override { return ownerGet->GetOwner(); }
  T* GetFirst(TwuxOwner<T>* owner) override { return owner->GetHead(); }
  T* GetLast(TwuxOwner<T>* owner) override { return owner->GetTail(); }
  T* GetNext(T* node) override { return node != nullptr ? AsT(AsNode(node)->GetNext()) : nullptr; }

  // The node before node in this chain (null for the head, for a null node
  // and for a node that is not in the chain). The key search finds it for keyed nodes; where the
  // search stops elsewhere (several nodes answer to one key) the chain is
  // walked by identity.
  T* GetPrev(TwuxOwner<T>* owner, T* node) override {
    if (node == nullptr) return nullptr;
    if (AsNode(node)->DoubleLinked()) return AsT(AsNode(node)->GetPrev());
    T* hit = nullptr;
    T* prev = nullptr;
    SearchList(owner, AsNode(node)->getkey(), &hit, &prev);
    if (hit == node) return prev;
    prev = nullptr;
    for (T* n = GetFirst(owner); n != nullptr; n = GetNext(n)) {
      if (n == node) return prev;
      prev = n;
    }
    return nullptr;
  }

  bool SearchList(TwuxOwner<T>* owner, K k, T** foundOut, T** prevOut) override {
    found = false;
    if (!init_search(owner)) return false;
    if (ExceedsTail(owner, k)) {
      SetSearchState(nullptr, GetLast(owner), GetCount(owner));
    } else {
      while (searchNode != nullptr && AsNode(searchNode)->keycomp(k) == kcGreater) incr_search();
    }
    found = searchNode != nullptr && AsNode(searchNode)->keycomp(k) == kcEqual;
    fin_search(foundOut, prevOut);
    return found;
  }

  std::uint32_t CountSearch() override { return searchCount; }
  std::uint32_t GetCount(TwuxOwner<T>* owner) override { return owner->count; }

  // The node at 0-based position n; the last node when n is beyond the end.
  T* GetItem(TwuxOwner<T>* owner, std::uint32_t n) override {
    T* node = GetFirst(owner);
    for (std::uint32_t step = 0; node != nullptr && step < n; ++step) {
      T* next = GetNext(node);
      if (next == nullptr) break;
      node = next;
    }
    return node;
  }

  std::uint32_t GetPosition(TwuxOwner<T>* owner, T* node) override {
    std::uint32_t position = 0;
    for (T* n = GetFirst(owner); n != nullptr; n = GetNext(n), ++position) {
      if (n == node) return position;
    }
    return wuxListEnd;
  }

  // Places node at the sorted place of key k. Everything that can refuse is
  // checked before anything changes, so a refusal loses no node: a null node,
  // an invalid key, a node linked into another chain, a key already present
  // (without replace), or an old node that refuses its deletion (with replace).
  bool KeyIntoList(TwuxOwner<T>* owner, T* node, K k, bool replace) override {
    const Placing check = CheckPlacing(owner, node, k);
    if (check != Placing::Place) return check == Placing::AlreadyThere;
    Node* n = AsNode(node);
    const bool linkedHere = n->get_Owner() == owner;

    T* hit = nullptr;
    T* prev = nullptr;
    if (SearchList(owner, k, &hit, &prev)) {
      if (!replace) return false;
      if (!DeleteObj(owner, hit, prev, false)) return false;
    }
    if (linkedHere) {
      DeleteObj2(owner, node, GetPrev(owner, node), true);
      SearchList(owner, k, &hit, &prev);
    }
    if (!n->setkey(k)) {
      if (linkedHere) {
        SearchList(owner, n->getkey(), &hit, &prev);
        InsertObj2(owner, node, prev);
      }
      return false;
    }
    return InsertObj(owner, node, prev);
  }

  bool DeleteOne(TwuxOwner<T>* owner, K k, bool keep) override {
    T* hit = nullptr;
    T* prev = nullptr;
    if (!SearchList(owner, k, &hit, &prev)) return false;
    return DeleteObj(owner, hit, prev, keep);
  }

  // Deletes every node that agrees to go; true when the chain ends up empty.
  bool DeleteAll(TwuxOwner<T>* owner) override {
    T* prev = nullptr;
    T* node = GetFirst(owner);
    while (node != nullptr) {
      T* next = GetNext(node);
      if (!DeleteObj(owner, node, prev, false)) prev = node;
      node = next;
    }
    return GetFirst(owner) == nullptr;
  }

  // Deletes up to n nodes from position start; refusing nodes stay and still
  // count. True when n nodes were reached.
  bool DeleteCount(TwuxOwner<T>* owner, std::uint32_t start, std::uint32_t n) override {
    T* prev = nullptr;
    T* node = GetFirst(owner);
    for (std::uint32_t i = 0; i < start && node != nullptr; ++i) {
      prev = node;
      node = GetNext(node);
    }
    std::uint32_t reached = 0;
    for (; reached < n && node != nullptr; ++reached) {
      T* next = GetNext(node);
      if (!DeleteObj(owner, node, prev, false)) prev = node;
      node = next;
    }
    return reached == n;
  }

  // Copies every node (CopyObj) into the target under its key. A copy the
  // target refuses is deleted, and the call then reports false.
  bool CopyList(TwuxOwner<T>* owner, TwuxListM<T, K>* target, TwuxOwner<T>* targetOwner,
                bool clear) override;

  bool Insert(TwuxOwner<T>* owner, T* node, std::uint32_t pos) override {
    return InsertObj(owner, node, PredecessorAt(owner, pos));
  }

  // Moves every node of other into owner at pos in one splice, without
  // notices and without comparing keys; other is left empty.
  bool InsertList(TwuxOwner<T>* owner, TwuxOwner<T>* other, std::uint32_t pos) override {
    T* first = GetFirst(other);
    if (first == nullptr) return true;
    if (first == GetFirst(owner)) return false;
    T* last = GetLast(other);
    for (T* n = first; n != nullptr; n = GetNext(n)) AsNode(n)->set_Owner(owner);

    T* prev = PredecessorAt(owner, pos);
    T* successor = prev != nullptr ? GetNext(prev) : GetFirst(owner);
    if (prev != nullptr) {
      AsNode(prev)->setnext(first);
    } else {
      SetFirst(owner, first);
    }
    AsNode(last)->setnext(successor);
    if (successor == nullptr) SetLast(owner, last);

    const std::uint32_t moved = GetCount(other);
    other->Reset();
    IncrCountRec(owner, moved);
    return true;
  }

  virtual void SetCount(TwuxOwner<T>* owner, int n) {
    owner->count = static_cast<std::uint32_t>(n);
  }

 protected:
  virtual bool ExceedsTail(TwuxOwner<T>* owner, K k) {
    T* tail = GetLast(owner);
    return tail != nullptr && AsNode(tail)->keycomp(k) == kcGreater;
  }
  virtual void SetFirst(TwuxOwner<T>* owner, T* node) {
    owner->SetHead(node);
    if (node != nullptr) AsNode(node)->setprev(nullptr);
  }
  virtual void SetLast(TwuxOwner<T>* owner, T* node) {
    owner->SetTail(node);
    if (node != nullptr) AsNode(node)->setnext(nullptr);
  }
  virtual void IncrCountRec(TwuxOwner<T>* owner, std::uint32_t d) { owner->count += d; }
  virtual bool init_search(TwuxOwner<T>* owner) {
    SetSearchState(GetFirst(owner), nullptr, 0);
    return true;
  }
  virtual void incr_search() {
    searchPrev = searchNode;
    searchNode = GetNext(searchPrev);
    IncrCountSearch();
  }
  virtual void IncrCountSearch() { ++searchCount; }
  virtual void fin_search(T** foundOut, T** prevOut) {
    if (foundOut != nullptr) *foundOut = searchNode;
    if (prevOut != nullptr) *prevOut = searchPrev;
  }
  virtual void NotificationBefore(T*, ListNotify_types) {}
  virtual void NotificationAfter(T*, ListNotify_types) {}
  virtual void KeyChangeNotify(T* node) {
    NotificationBefore(node, lnKeyChange);
    NotificationAfter(node, lnKeyChange);
  }

  // Unlinks node (prev being its predecessor, null at the head) without
  // notice, and deletes it unless keep is set.
  virtual bool DeleteObj2(TwuxOwner<T>* owner, T* node, T* prev, bool keep) {
    Node* n = AsNode(node);
    T* successor = AsT(n->GetNext());
    if (prev != nullptr) {
      AsNode(prev)->setnext(successor);
    } else {
      SetFirst(owner, successor);
    }
    if (GetLast(owner) == node) SetLast(owner, prev);
    n->setnext(nullptr);
    n->set_Owner(nullptr);
    if (!keep) delete node;
    IncrCountRec(owner, wuxListEnd);
    return true;
  }

  // The deletion step: a node that refuses deletion stays (unless it is only
  // being taken out), observers hear of it before it goes.
  virtual bool DeleteObj(TwuxOwner<T>* owner, T* node, T* prev, bool keep) {
    Node* n = AsNode(node);
    if (!keep && !n->okToDelete()) return false;
    n->set_tobeDeleted(!keep);
    NotificationBefore(node, lnDelete);
    return DeleteObj2(owner, node, prev, keep);
  }

  // Links node after prev (at the head when prev is null) without notice.
  virtual bool InsertObj2(TwuxOwner<T>* owner, T* node, T* prev) {
    if (node == nullptr || AsNode(node)->inList()) return false;
    T* successor = nullptr;
    if (prev == nullptr) {
      successor = GetFirst(owner);
      SetFirst(owner, node);
    } else {
      successor = GetNext(prev);
      AsNode(prev)->setnext(node);
    }
    AsNode(node)->setnext(successor);
    if (successor == nullptr) SetLast(owner, node);
    AsNode(node)->set_Owner(owner);
    IncrCountRec(owner, 1);
    return true;
  }

  // The insertion step. Observers hear only of insertions that happen.
  virtual bool InsertObj(TwuxOwner<T>* owner, T* node, T* prev) {
    if (node == nullptr || AsNode(node)->inList()) return false;
    NotificationBefore(node, lnInsert);
    const bool linked = InsertObj2(owner, node, prev);
    if (linked) NotificationAfter(node, lnInsert);
    return linked;
  }

 private:
  // The node a positional insertion goes after: null for position 0, the
  // tail for wuxListEnd or a position beyond the end.
  T* PredecessorAt(TwuxOwner<T>* owner, std::uint32_t pos) {
    if (pos == wuxListEnd) return GetLast(owner);
    if (pos == 0) return nullptr;
    return GetItem(owner, pos - 1);
  }
};

// CopyList needs the many-chain handle, which is declared with the handles.
#include "TwuxList.h"
