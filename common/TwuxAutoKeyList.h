#pragma once

#include <cstdint>
#include <limits>

#include "TwuxList_baseI.h"

// Indexed list functions that number their nodes themselves: dense unsigned
// keys from the first key on. Deleting one node by key renumbers the nodes
// after it, so the keys stay dense; deleting by count or all leaves gaps,
// which the next keys given fill again.
template <class T>
class TwuxAutoKeyList_base : public TwuxList_baseI<T, unsigned> {
  unsigned firstKey;

 public:
  TwuxAutoKeyList_base(TwuxOwnerGet0<T>* ownerGet, unsigned firstKey, int spacing)
      : TwuxList_baseI<T, unsigned>(ownerGet, spacing), firstKey(firstKey) {}

  bool DeleteOne(TwuxOwner<T>* owner, unsigned key, bool keep) override {
    if (!TwuxList_baseI<T, unsigned>::DeleteOne(owner, key, keep)) return false;
    ResetKeysAfterDelete(owner, static_cast<int>(key));
    return true;
  }

  bool PushAuto(TwuxOwner<T>* owner, T* node) override {
    return this->KeyIntoList(owner, node, get_NextKey(owner), false);
  }

  // The key the next pushed node gets: one past the last key while the keys
  // run without a gap from the first key, else the first gap.
  virtual unsigned get_NextKey(TwuxOwner<T>* owner) {
    T* last = this->GetLast(owner);
    if (last == nullptr) return firstKey;
    const unsigned lastKey = last->getkey();
    if (lastKey != std::numeric_limits<unsigned>::max() &&
        this->GetCount(owner) + firstKey == lastKey + 1) {
      return lastKey + 1;
    }
    return FindUnusedKey(owner);
  }

  // The first key, counting from the first key, that the walk from the head
  // does not meet in its place.
  virtual unsigned FindUnusedKey(TwuxOwner<T>* owner) {
    unsigned key = firstKey;
    for (T* node = this->GetFirst(owner); node != nullptr; node = this->GetNext(node), ++key) {
      if (node->getkey() != key) return key;
    }
    return key;
  }

  // Gives the nodes after a deleted key the keys key, key + 1, and so on,
  // each in place. A node that refuses its new key ends the renumbering,
  // so no two nodes ever share a key.
  virtual void ResetKeysAfterDelete(TwuxOwner<T>* owner, int key) {
    auto next = static_cast<unsigned>(key);
    T* node = nullptr;
    this->SearchList(owner, next, &node, nullptr);
    while (node != nullptr) {
      T* following = this->GetNext(node);
      if (!this->KeyIntoList(owner, node, next, false)) return;
      ++next;
      node = following;
    }
  }
};

// The handle of an auto-keyed list: its own chain takes nodes only through
// PushAuto, never under a key of the caller's. The many-chain KeyIntoListM
// (used by list managers and by copies into this list) still places a node
// under the key it is given.
template <class T>
class TwuxAutoKeyListS : public TwuxListS<T, unsigned> {
 public:
  using TwuxListS<T, unsigned>::TwuxListS;

  bool KeyIntoList(T*, unsigned, bool) override { return false; }
  virtual bool PushAuto(T* node) { return this->ListFuncs()->PushAuto(this->GetOwner(), node); }
};

// An auto-keyed handle over new auto-keyed list functions; a null ownerGet
// gives the list a private chain. The caller owns the handle.
template <class T>
TwuxAutoKeyListS<T>* create_TwuxAutoKeyListS(TwuxOwnerGet0<T>* ownerGet, unsigned firstKey,
                                             int spacing) {
  return new TwuxAutoKeyListS<T>(new TwuxAutoKeyList_base<T>(ownerGet, firstKey, spacing));
}
