#pragma once

#include <cstdint>
#include <type_traits>

#include "TwuxKeys.h"
#include "TwuxList.h"
#include "TwuxList_base2.h"

// List functions of keyless lists: queues of TwuxQueObj nodes (first in,
// first out) and stacks of TwuxStackObj nodes (last in, first out). A node is
// its own key, so a node is found by identity, never by comparison. Push
// places a node by its own order; Pop unlinks the first node and hands it to
// the caller. Observers hear of every push, pop and deletion.
template <class T>
class TwuxQueueOrStack_base : public TwuxList_base2<T, TwuxNoKey*> {
  static_assert(std::is_base_of_v<TwuxNoKey, T>, "queue and stack nodes are keyless nodes");
  using Base = TwuxList_base2<T, TwuxNoKey*>;

 public:
  using Base::Base;

  // The node before node (null for the head, and for a node not in the chain).
  T* GetPrev(TwuxOwner<T>* owner, T* node) override {
    if (node == nullptr) return nullptr;
    if (this->AsNode(node)->DoubleLinked()) return Base::GetPrev(owner, node);
    T* prev = nullptr;
    if (!FindNoKey(owner, node, nullptr, &prev)) return nullptr;
    return prev;
  }

  // Deletes (or with keep only unlinks) the node key points to, wherever it
  // stands; false when it is not in the chain or refuses to go.
  bool DeleteOne(TwuxOwner<T>* owner, TwuxNoKey* key, bool keep) override {
    T* node = nullptr;
    T* prev = nullptr;
    if (!FindNoKey(owner, key, &node, &prev)) return false;
    return this->DeleteObj(owner, node, prev, keep);
  }

  bool Push(TwuxOwner<T>* owner, T* node) override {
    if (node == nullptr) return false;
    return this->KeyIntoList(owner, node, node, false);
  }

  T* Pop(TwuxOwner<T>* owner) override {
    T* first = this->GetFirst(owner);
    if (first == nullptr) return nullptr;
    return DeleteOne(owner, first, true) ? first : nullptr;
  }

  // Walks the chain to the very node key points to. Not found: false, cur
  // null and prev the last node.
  bool FindNoKey(TwuxOwner<T>* owner, TwuxNoKey* key, T** cur, T** prev) override {
    if (!this->init_search(owner)) return false;
    while (this->SearchNodeState() != nullptr &&
           static_cast<TwuxNoKey*>(this->SearchNodeState()) != key) {
      this->incr_search();
    }
    this->fin_search(cur, prev);
    return this->SearchNodeState() != nullptr;
  }
};

// Single-chain queue or stack handle: filled with Push, never by key.
template <class T>
class TwuxQueueOrStackS : public TwuxListS<T, TwuxNoKey*> {
 public:
  using TwuxListS<T, TwuxNoKey*>::TwuxListS;

  bool IsQueOrStack() override { return true; }
  bool KeyIntoList(T*, TwuxNoKey*, bool) override { return false; }
};

// Many-chain queue or stack handle.
template <class T>
class TwuxQueueOrStackM : public TwuxListM<T, TwuxNoKey*> {
 public:
  using TwuxListM<T, TwuxNoKey*>::TwuxListM;

  bool IsQueOrStack() override { return true; }
  virtual bool KeyIntoList(TwuxOwner<T>*, T*, std::uint32_t, bool) { return false; }
};

// A queue or stack over new list functions; a null ownerGet gives it a
// private chain. The caller owns the handle and empties it before deleting.
template <class T>
TwuxQueueOrStackS<T>* create_TwuxQueueOrStackS(TwuxOwnerGet0<T>* ownerGet) {
  return new TwuxQueueOrStackS<T>(new TwuxQueueOrStack_base<T>(ownerGet));
}

template <class T>
TwuxQueueOrStackM<T>* create_TwuxQueueOrStackM(TwuxOwnerGet0<T>* ownerGet) {
  return new TwuxQueueOrStackM<T>(new TwuxQueueOrStack_base<T>(ownerGet));
}

// A queue node that refers to an object it does not own.
template <class D>
class TwuxObj_objque : public TwuxQueObj {
  D* obj;

 public:
  explicit TwuxObj_objque(D* o) : obj(o) {}
  virtual D* ObjPtr() { return obj; }
};

// A queue of references to objects it does not own, on a private chain. The
// queue owns its reference nodes: ClearQue deletes them (never the objects),
// and so does the destructor for references still queued.
template <class D>
class TObjQueueS : public TwuxQueueOrStackS<TwuxObj_objque<D>> {
  using Node = TwuxObj_objque<D>;

 public:
  TObjQueueS() : TwuxQueueOrStackS<Node>(new TwuxQueueOrStack_base<Node>(nullptr)) {}
  ~TObjQueueS() override { TObjQueueS::ClearQue(); }

  // Queues obj once more, even when it is queued already.
  virtual bool AddQue(D* obj) {
    auto* node = new Node(obj);
    if (this->Push(node)) return true;
    delete node;
    return false;
  }
  virtual void ClearQue() { this->DeleteAll(); }
  virtual bool InQueue(D* obj) {
    for (Node* n = this->GetFirst(); n != nullptr; n = this->GetNext(n)) {
      if (n->ObjPtr() == obj) return true;
    }
    return false;
  }
};
