#pragma once

#include <cassert>
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "WuxFlaggedPtr.h"
#include "WuxKeyText.h"

// Result of every key comparison keycomp2(a, b).
enum keycomp_result {
  kcEqual = 0,    // a and b are the same key
  kcGreater = 1,  // a sorts after b
  kcSmaller = 2   // a sorts before b
};

// A key that a keyed list can hold. Floating keys that are not numbers are
// refused: a NaN compares equal to every key and would break the order.
template <class K>
bool wux_key_valid(const K& k) {
  if constexpr (std::is_floating_point_v<K>) {
    return !std::isnan(k);
  } else {
    (void)k;
    return true;
  }
}

template <class T>
class TwuxOwner;
template <class T, class K>
class TwuxList_base;
template <class K>
struct TwuxNodeAccess;

// Root of every list node. The element object derives from it and carries its
// own link: the chain owner it is linked into (null while unlinked), the next
// node, and the to-be-deleted flag the list functions set just before they
// unlink it. A node is linked into at most one chain, and a linked node is
// unlinked by the list functions before it is destroyed. Copying a node
// copies none of its links: the copy starts unlinked.
//
// The flag rides in the lowest bit of the next node's address, which a
// node's alignment keeps clear, so that a node's own link costs two words.
template <class K>
class TwuxObj {
 public:
  using key_type = K;
  using node_base = TwuxObj<K>;

 private:
  void* owner = nullptr;
  // The next node, flagged while the node is to be deleted.
  WuxFlaggedPtr<TwuxObj<K>> next;

  TwuxObj<K>* LinkedNext() const {
    static_assert(alignof(TwuxObj<K>) > 1, "a node's address keeps its lowest bit clear");
    return next.get();
  }

  template <class T>
  friend class TwuxOwner;
  template <class T, class KK>
  friend class TwuxList_base;
  template <class KK>
  friend struct TwuxNodeAccess;

 protected:
  virtual void setprev(TwuxObj<K>*) {}
  virtual void setnext(TwuxObj<K>* n) {
    next.set(n);
    if (n != nullptr) n->setprev(this);
  }
  virtual void set_Owner(void* o) { owner = o; }
  virtual bool setkey(K k) = 0;

 public:
  TwuxObj() = default;
  TwuxObj(const TwuxObj&) {}
  TwuxObj& operator=(const TwuxObj&) { return *this; }
  virtual ~TwuxObj() { assert(owner == nullptr && "a node is destroyed while still linked"); }

  virtual K getkey() = 0;

 protected:
  virtual keycomp_result keycomp2(K a, K b) = 0;

 public:
  virtual TwuxObj<K>* GetNext() { return LinkedNext(); }
  virtual TwuxObj<K>* GetPrev() { return nullptr; }
  // Where k stands against this node's key: kcGreater when k sorts after it.
  // k is this call's own copy, handed on rather than copied again.
  virtual keycomp_result keycomp(K k) { return keycomp2(std::move(k), getkey()); }
  virtual bool inList() { return owner != nullptr; }
  virtual bool DoubleLinked() { return false; }
  virtual void set_tobeDeleted(bool b) { next.set_flag(b); }
  virtual bool get_tobeDeleted() { return next.flag(); }
  // A derived node returns false to refuse deletion by the list functions.
  virtual bool okToDelete() { return true; }
  // A new, unlinked copy of the node; null when the class cannot be copied.
  virtual TwuxObj<K>* CopyObj() { return nullptr; }
  virtual std::string keytostr() { return std::string(); }
  virtual void* get_Owner() { return owner; }
  virtual bool operator==(K k) { return keycomp(k) == kcEqual; }
  virtual bool operator!=(K k) { return keycomp(k) != kcEqual; }
  // True when this node's key sorts before k.
  virtual bool operator<(K k) { return keycomp(k) == kcGreater; }
  virtual bool operator>(K k) { return keycomp(k) == kcSmaller; }
};

// The protected key operations of a node, for list functions built on top of
// TwuxList_base (indexed lists) that re-key and compare nodes as it does.
template <class K>
struct TwuxNodeAccess {
  static bool SetKey(TwuxObj<K>* node, K k) { return node->setkey(k); }
  static keycomp_result KeyComp2(TwuxObj<K>* node, K a, K b) { return node->keycomp2(a, b); }
};

// A node that stores its key by value. The key cannot change while the node
// is linked: re-key a linked node through its list's KeyIntoList.
template <class K>
class TwuxKeyObj : public TwuxObj<K> {
  K key{};

 protected:
  bool setkey(K k) override {
    if (this->inList() || !wux_key_valid(k)) return false;
    key = k;
    SaveKey_local(k);
    return true;
  }

 public:
  K getkey() override { return key; }
  virtual bool SetKeyVal(K k) { return setkey(k); }
  // Called after every accepted key change.
  virtual void SaveKey_local(K) {}

 protected:
  // The stored key in place, for comparisons that need no copy of it.
  const K& keyref() const { return key; }
};

// A node that stores a text key, kept compactly (WuxKeyText); it answers as
// the general form does.
template <>
class TwuxKeyObj<std::string> : public TwuxObj<std::string> {
  WuxKeyText key;

 protected:
  bool setkey(std::string k) override {
    if (this->inList()) return false;
    key = WuxKeyText(k);
    SaveKey_local(std::move(k));
    return true;
  }

 public:
  std::string getkey() override { return key.str(); }
  virtual bool SetKeyVal(std::string k) { return setkey(std::move(k)); }
  // Called after every accepted key change.
  virtual void SaveKey_local(std::string) {}

 protected:
  // The stored key in place, as a C string, for comparisons that need no
  // copy of it.
  const char* keytext() const { return key.c_str(); }
};
