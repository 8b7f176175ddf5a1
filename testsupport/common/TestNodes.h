#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "TwuxKeys.h"
#include "TwuxList_base.h"

namespace wuxtest {

// An int-keyed list node that counts its own destruction, can refuse
// deletion, and copies itself for CopyList.
class IntNode : public TwuxNumericKey<int> {
 public:
  explicit IntNode(int key, int* destroyed = nullptr) : destroyed(destroyed) { SetKeyVal(key); }
  ~IntNode() override {
    if (destroyed != nullptr) ++*destroyed;
  }
  bool okToDelete() override { return !refuse; }
  TwuxObj<int>* CopyObj() override {
    auto* copy = new IntNode(getkey(), destroyed);
    copy->refuse = refuse;
    return copy;
  }

  bool refuse = false;

 private:
  int* destroyed;
};

// A node of class N whose storage is not given back until FreeAll, so that
// a list's search state left pointing at a deleted node never meets a new
// node at the same address: the positions that two lists run side by side
// report for their search states stay comparable.
template <class N>
class Unreused : public N {
 public:
  using N::N;
  static void* operator new(std::size_t size) {
    void* p = ::operator new(size);
    Kept().push_back(p);
    return p;
  }
  static void operator delete(void*) {}
  // Frees every node made so far; none may be in use.
  static void FreeAll() {
    for (void* p : Kept()) ::operator delete(p);
    Kept().clear();
  }

 private:
  static std::vector<void*>& Kept() {
    static std::vector<void*> kept;
    return kept;
  }
};

// Owns list functions of class Funcs with their private chain, and empties
// the chain when the test ends, deleting refusing nodes as well.
template <class T, class K, class Funcs = TwuxList_base<T, K>>
struct ListFixture {
  struct Opened : Funcs {
    Opened() : Funcs(nullptr) {}
    void ForceClear(TwuxOwner<T>* owner) {
      while (T* head = this->GetFirst(owner)) this->DeleteObj2(owner, head, nullptr, false);
    }
  };

  Opened funcs;
  TwuxOwner<T>* owner = funcs.GetOwner();

  ListFixture() = default;
  ListFixture(const ListFixture&) = delete;
  ListFixture& operator=(const ListFixture&) = delete;
  ~ListFixture() { Clear(); }

  void Clear() { funcs.ForceClear(owner); }

  // The keys of the chain, head to tail.
  std::vector<K> Keys() {
    std::vector<K> keys;
    for (T* n = funcs.GetFirst(owner); n != nullptr; n = funcs.GetNext(n))
      keys.push_back(n->getkey());
    return keys;
  }
};

}  // namespace wuxtest
