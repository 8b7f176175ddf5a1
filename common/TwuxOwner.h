#pragma once

#include <cstdint>

template <class T, class K>
class TwuxList_base;

// The anchor of one chain: first node, last node and node count. Linked nodes
// point at it as their owner. It never destroys its nodes when it goes: a
// chain is emptied through its list functions first.
template <class T>
class TwuxOwner {
  T* head;
  T* tail;
  std::uint32_t count;

  template <class TT, class K>
  friend class TwuxList_base;

 protected:
  // Forgets the nodes without touching them.
  virtual void Reset() {
    count = 0;
    SetHead(nullptr);
    SetTail(nullptr);
  }
  // Deletes every node, clearing each one's owner first; sends no notices and
  // asks no node whether it may go.
  virtual bool deleteAll() {
    T* node = GetHead();
    while (node != nullptr) {
      auto* base = static_cast<typename T::node_base*>(node);
      T* next = static_cast<T*>(base->GetNext());
      base->set_Owner(nullptr);
      base->setnext(nullptr);
      delete node;
      node = next;
    }
    Reset();
    return true;
  }
  virtual void SetHead(T* node) { head = node; }
  virtual void SetTail(T* node) { tail = node; }

 public:
  TwuxOwner() { TwuxOwner::Reset(); }
  TwuxOwner(const TwuxOwner&) = delete;
  TwuxOwner& operator=(const TwuxOwner&) = delete;
  virtual ~TwuxOwner() {}
  virtual T* GetHead() { return head; }
  virtual T* GetTail() { return tail; }
};

// Access to the chain a list works on when the caller names none.
template <class T>
class TwuxOwnerGet0 {
 public:
  virtual ~TwuxOwnerGet0() {}
  virtual TwuxOwner<T>* GetOwner() = 0;
  virtual void SetOwner(TwuxOwner<T>*) {}
};

// Owner access that holds, and deletes when it goes, a chain owner of its own.
template <class T>
class TwuxOwnerGet : public TwuxOwnerGet0<T> {
  TwuxOwner<T>* owner;

 public:
  TwuxOwnerGet() : owner(new TwuxOwner<T>()) {}
  TwuxOwnerGet(const TwuxOwnerGet&) = delete;
  TwuxOwnerGet& operator=(const TwuxOwnerGet&) = delete;
  ~TwuxOwnerGet() override { delete owner; }

  TwuxOwner<T>* GetOwner() override { return owner; }
  // Takes o over; the owner held before is neither deleted nor returned.
  void SetOwner(TwuxOwner<T>* o) override { owner = o; }
};
