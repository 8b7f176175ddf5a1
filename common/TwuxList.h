#pragma once

#include <cstdint>

#include "TwuxList_base.h"

// The list handles: the objects through which a library holds a list. A
// handle owns its list functions and forwards every operation to them; it
// does no list work of its own. Destroying a handle never deletes linked
// nodes: empty the list (DeleteAll) first.
template <class T, class K>
class TwuxList0 {
  TwuxList_base0<T, K>* listFuncs;

 public:
  explicit TwuxList0(TwuxList_base0<T, K>* lf) : listFuncs(lf) {}
  TwuxList0(const TwuxList0&) = delete;
  TwuxList0& operator=(const TwuxList0&) = delete;
  virtual ~TwuxList0() { delete listFuncs; }

  virtual TwuxList_base0<T, K>* ListFuncs() { return listFuncs; }
  // Takes lf over; the list functions held before are neither deleted nor
  // returned.
  virtual void set_ListFuncs(TwuxList_base0<T, K>* lf) { listFuncs = lf; }
  virtual T* GetNext(T* node) { return ListFuncs()->GetNext(node); }
  virtual std::uint32_t CountSearch() { return ListFuncs()->CountSearch(); }
  virtual void AddListNotify(TwuxListNotify<T>* o) { ListFuncs()->AddListNotify(o); }
  virtual void RemoveListNotify(TwuxListNotify<T>* o) { ListFuncs()->RemoveListNotify(o); }
  virtual TwuxOwnerGet0<T>* OwnerGet() { return ListFuncs()->OwnerGet(); }
  virtual TwuxOwner<T>* GetOwner() { return ListFuncs()->GetOwner(); }
  virtual void SetOwner(TwuxOwner<T>* owner) { OwnerGet()->SetOwner(owner); }
};

// Many-chain handle: every operation names the chain it works on.
template <class T, class K>
class TwuxListM : public TwuxList0<T, K> {
 public:
  using TwuxList0<T, K>::TwuxList0;
  using TwuxList0<T, K>::ListFuncs;

  virtual T* GetFirstM(TwuxOwner<T>* owner) { return ListFuncs()->GetFirst(owner); }
  virtual T* GetLastM(TwuxOwner<T>* owner) { return ListFuncs()->GetLast(owner); }
  virtual T* GetPrevM(TwuxOwner<T>* owner, T* node) { return ListFuncs()->GetPrev(owner, node); }
  virtual bool SearchListM(TwuxOwner<T>* owner, K key, T** cur, T** prev) {
    return ListFuncs()->SearchList(owner, key, cur, prev);
  }
  virtual std::uint32_t GetCountM(TwuxOwner<T>* owner) { return ListFuncs()->GetCount(owner); }
  virtual T* GetItemM(TwuxOwner<T>* owner, std::uint32_t n) {
    return ListFuncs()->GetItem(owner, n);
  }
  virtual std::uint32_t GetPositionM(TwuxOwner<T>* owner, T* node) {
    return ListFuncs()->GetPosition(owner, node);
  }
  virtual bool KeyIntoListM(TwuxOwner<T>* owner, T* node, K key, bool replace) {
    return ListFuncs()->KeyIntoList(owner, node, key, replace);
  }
  virtual bool DeleteOneM(TwuxOwner<T>* owner, K key, bool keep) {
    return ListFuncs()->DeleteOne(owner, key, keep);
  }
  virtual bool DeleteCountM(TwuxOwner<T>* owner, std::uint32_t start, std::uint32_t count) {
    return ListFuncs()->DeleteCount(owner, start, count);
  }
  virtual bool DeleteAllM(TwuxOwner<T>* owner) { return ListFuncs()->DeleteAll(owner); }
  virtual bool CopyListM(TwuxOwner<T>* owner, TwuxListM<T, K>* target, TwuxOwner<T>* targetOwner,
                         bool clear) {
    return ListFuncs()->CopyList(owner, target, targetOwner, clear);
  }
  virtual bool PushM(TwuxOwner<T>* owner, T* node) { return ListFuncs()->Push(owner, node); }
  virtual T* PopM(TwuxOwner<T>* owner) { return ListFuncs()->Pop(owner); }
  virtual bool FindNoKeyM(TwuxOwner<T>* owner, K key, T** cur, T** prev) {
    return ListFuncs()->FindNoKey(owner, key, cur, prev);
  }
  virtual bool InsertM(TwuxOwner<T>* owner, T* node, std::uint32_t pos) {
    return ListFuncs()->Insert(owner, node, pos);
  }
  virtual bool InsertListM(TwuxOwner<T>* owner, TwuxOwner<T>* other, std::uint32_t pos) {
    return ListFuncs()->InsertList(owner, other, pos);
  }
  // Answered by the handle: only the queue and stack handles say true.
  virtual bool IsQueOrStack() { return false; }
};

// Single-chain handle: works on the chain its owner access yields at the
// moment of each call, so it follows an owner access that switches chains.
template <class T, class K>
class TwuxListS : public TwuxListM<T, K> {
 public:
  using TwuxListM<T, K>::TwuxListM;
  using TwuxList0<T, K>::ListFuncs;
  using TwuxList0<T, K>::GetOwner;

  virtual T* GetFirst() { return ListFuncs()->GetFirst(GetOwner()); }
  virtual T* GetLast() { return ListFuncs()->GetLast(GetOwner()); }
  virtual T* GetPrev(T* node) { return ListFuncs()->GetPrev(GetOwner(), node); }
  virtual bool SearchList(K key, T** cur, T** prev) {
    return ListFuncs()->SearchList(GetOwner(), key, cur, prev);
  }
  virtual std::uint32_t GetCount() { return ListFuncs()->GetCount(GetOwner()); }
  virtual T* GetItem(std::uint32_t n) { return ListFuncs()->GetItem(GetOwner(), n); }
  virtual std::uint32_t GetPosition(T* node) { return ListFuncs()->GetPosition(GetOwner(), node); }
  virtual bool KeyIntoList(T* node, K key, bool replace) {
    return ListFuncs()->KeyIntoList(GetOwner(), node, key, replace);
  }
  virtual bool DeleteOne(K key, bool keep) { return ListFuncs()->DeleteOne(GetOwner(), key, keep); }
  virtual bool DeleteCount(std::uint32_t start, std::uint32_t count) {
    return ListFuncs()->DeleteCount(GetOwner(), start, count);
  }
  virtual bool DeleteAll() { return ListFuncs()->DeleteAll(GetOwner()); }
  virtual bool CopyList(TwuxListM<T, K>* target, TwuxOwner<T>* targetOwner, bool clear) {
    return ListFuncs()->CopyList(GetOwner(), target, targetOwner, clear);
  }
  virtual bool Push(T* node) { return ListFuncs()->Push(GetOwner(), node); }
  virtual T* Pop() { return ListFuncs()->Pop(GetOwner()); }
  virtual bool FindNoKey(K key, T** cur, T** prev) {
    return ListFuncs()->FindNoKey(GetOwner(), key, cur, prev);
  }
  virtual bool Insert(T* node, std::uint32_t pos) {
    return ListFuncs()->Insert(GetOwner(), node, pos);
  }
  virtual bool InsertList(TwuxOwner<T>* other, std::uint32_t pos) {
    return ListFuncs()->InsertList(GetOwner(), other, pos);
  }

  // KeyIntoList without replacement: when the key is taken, false, the list
  // unchanged and the node still the caller's. Not virtual, so it follows
  // whatever KeyIntoList a derived handle has.
  bool AddRec(T* node, K key) { return KeyIntoList(node, key, false); }
};

template <class T, class K>
bool TwuxList_base<T, K>::CopyList(TwuxOwner<T>* owner, TwuxListM<T, K>* target,
                                   TwuxOwner<T>* targetOwner, bool clear) {
  if (target == nullptr) return false;
  if (clear) target->DeleteAllM(targetOwner);
  bool allCopied = true;
  for (T* node = GetFirst(owner); node != nullptr; node = GetNext(node)) {
    Node* copy = AsNode(node)->CopyObj();
    if (copy == nullptr) continue;
    if (!target->KeyIntoListM(targetOwner, AsT(copy), AsNode(node)->getkey(), false)) {
      delete copy;
      allCopied = false;
    }
  }
  return allCopied;
}
