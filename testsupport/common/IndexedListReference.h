#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "TwuxList_base2.h"
#include "WuxStrUtils.h"

namespace wuxtest {

// The indexed and auto-keyed list functions as they were before their
// searches kept the nodes of their runs and reused the index: a literal
// reference that the tests run beside the library's lists on the same
// operations, so that every result, every index picture and every level's
// search state can be compared step by step. Only lists kept in key order
// are compared: out of order, this reference keeps an index that no longer
// describes its chain.

// One record of a sparse index: it stands for a run of consecutive nodes of
// the list below it, ending at its root. It has no key of its own: its key is
// the key of the data node at the bottom of its root chain, so the index
// keeps the data order without being told of key changes.
template <class K>
class RefIndexRecord : public TwuxObj<K> {
  TwuxObj<K>* root = nullptr;
  int level = 0;
  int nodeCount = 0;
  int total = 0;

 protected:
  bool setkey(K) override { return true; }

 public:
  K getkey() override {
    TwuxObj<K>* n = Level0();
    return n != nullptr ? n->getkey() : K{};
  }

 protected:
  keycomp_result keycomp2(K a, K b) override {
    TwuxObj<K>* n = Level0();
    return n != nullptr ? TwuxNodeAccess<K>::KeyComp2(n, a, b) : kcEqual;
  }

 public:
  keycomp_result keycomp(K k) override {
    TwuxObj<K>* n = Level0();
    return n != nullptr ? n->keycomp(std::move(k)) : kcEqual;
  }
  std::string keytostr() override {
    TwuxObj<K>* n = Level0();
    return n != nullptr ? n->keytostr() : std::string();
  }
  bool operator==(K k) override { return Level0() != nullptr && *Level0() == k; }
  bool operator!=(K k) override { return Level0() == nullptr || *Level0() != k; }
  bool operator>(K k) override { return Level0() != nullptr && *Level0() > k; }

  virtual TwuxObj<K>* get_Root() { return root; }
  virtual void set_Root(TwuxObj<K>* node) { root = node; }
  virtual void set_level(int l) { level = l; }
  virtual int Level() { return level; }
  // Adds delta to the data records under this record; 0 reads them.
  virtual int totalRecs(long delta) {
    total += static_cast<int>(delta);
    return total;
  }
  // Adds delta to the nodes of this record's run; 0 reads them.
  virtual int NumRecs(int delta) {
    nodeCount += delta;
    return nodeCount;
  }
  // The data node this record's key comes from.
  virtual TwuxObj<K>* Level0() {
    if (level <= 1 || root == nullptr) return root;
    return static_cast<RefIndexRecord<K>*>(root)->Level0();
  }
};

// Keyed list functions with a sparse index, level above level, so that a
// search scans the index levels and then one run of about spacing nodes.
// Results are exactly those of the plain list functions. The index, the
// tail count and the run counts describe the list's own chain (the one its
// owner access gives): a call naming another chain is served as a plain
// list and leaves the index alone, and an owner access must not switch
// chains under an indexed list. Destroying the list functions discards the
// index, never the nodes.
template <class T, class K>
class RefIndexedList : public TwuxList_base2<T, K> {
 public:
  using Record = RefIndexRecord<K>;
  using IndexList = RefIndexedList<Record, K>;

 private:
  using Base = TwuxList_base2<T, K>;
  using Plain = TwuxList_base<T, K>;
  using Node = TwuxObj<K>;

  template <class TT, class KK>
  friend class RefIndexedList;

  int spacing;
  int tailCount = 0;
  IndexList* index = nullptr;
  int level = 0;

 public:
  RefIndexedList(TwuxOwnerGet0<T>* ownerGet, int spacing) : Base(ownerGet), spacing(spacing) {}
  ~RefIndexedList() override { RefIndexedList::DeleteIndex(); }

  bool SearchList(TwuxOwner<T>* owner, K k, T** foundOut, T** prevOut) override {
    if (this->ExceedsTail(owner, k)) {
      this->SetSearchState(nullptr, this->GetLast(owner), this->GetCount(owner));
      this->fin_search(foundOut, prevOut);
      return false;
    }
    if (UsesIndex(owner)) {
      T* root = RootOf(index->LastBelow(k));
      this->SetSearchState(root != nullptr ? this->GetNext(root) : this->GetFirst(owner), root, 0);
    }
    if (!init_search(owner)) return false;
    const bool found = Scan(k);
    this->fin_search(foundOut, prevOut);
    return found;
  }

  // The re-keying of a linked node keeps the index: a node whose new key
  // keeps its place is taken out and put back where it was, with the insert
  // notices told once it is back; any other node leaves through the index
  // upkeep and enters again through the indexed insertion.
  bool KeyIntoList(TwuxOwner<T>* owner, T* node, K k, bool replace) override {
    if (owner != this->GetOwner()) return Base::KeyIntoList(owner, node, k, replace);
    const auto check = Base::CheckPlacing(owner, node, k);
    if (check != Base::Placing::Place) return check == Base::Placing::AlreadyThere;
    Node* n = this->AsNode(node);
    const bool linkedHere = n->get_Owner() == owner;

    T* hit = nullptr;
    T* prev = nullptr;
    if (SearchList(owner, k, &hit, &prev)) {
      if (!replace || !this->DeleteObj(owner, hit, prev, false)) return false;
      hit = prev != nullptr ? this->GetNext(prev) : this->GetFirst(owner);
    }
    if (!linkedHere) return TwuxNodeAccess<K>::SetKey(n, k) && InsertObj(owner, node, prev);
    if (hit == node || prev == node)
      return RekeyInPlace(owner, node, k, hit == node ? prev : this->GetPrev(owner, node));

    T* before = this->GetPrev(owner, node);
    DeleteUpdate(node);
    this->DeleteObj2(owner, node, before, true);
    SearchList(owner, k, &hit, &prev);
    if (!TwuxNodeAccess<K>::SetKey(n, k)) {
      SearchList(owner, n->getkey(), &hit, &prev);
      if (this->InsertObj2(owner, node, prev)) AfterLink(node);
      return false;
    }
    return InsertObj(owner, node, prev);
  }

  // Every node that agrees to go is deleted and the index is discarded; the
  // tail count is then the number of nodes that refused.
  bool DeleteAll(TwuxOwner<T>* owner) override {
    const bool own = owner == this->GetOwner();
    if (own) DeleteIndex();
    const bool empty = Base::DeleteAll(owner);
    if (own) tailCount = static_cast<int>(this->GetCount(owner));
    return empty;
  }

  // A splice does not say where its nodes went: the index is discarded and
  // grows again with the following insertions.
  bool InsertList(TwuxOwner<T>* owner, TwuxOwner<T>* other, std::uint32_t pos) override {
    const std::uint32_t before = this->GetCount(owner);
    if (!Base::InsertList(owner, other, pos)) return false;
    if (owner == this->GetOwner() && this->GetCount(owner) != before) {
      DeleteIndex();
      tailCount = static_cast<int>(this->GetCount(owner));
    }
    return true;
  }

  std::string WriteList() override {
    std::string text = "count: " + stringify(this->GetCount(this->GetOwner())) + ", " +
                       stringify(tailCount) + "\n";
    if (index != nullptr) text += index->WriteIndex(index->GetOwner());
    return text;
  }

  virtual int Level() { return level; }
  virtual T* PrevSearchPtr() { return this->SearchPrevState(); }
  virtual T* CurrSearchPtr() { return this->SearchNodeState(); }
  virtual IndexList* Index() { return index; }

  // Adds delta to the total of the current search record of every index
  // level.
  virtual void UpdateTotalRecs(int delta) {
    if (index == nullptr) return;
    if (Record* r = index->CurrSearchPtr()) r->totalRecs(delta);
    index->UpdateTotalRecs(delta);
  }

  // Counts one more node in the run of record (the tail when null) and
  // returns the new count. Only a data node adds to the totals: a new index
  // record takes over nodes already counted.
  virtual int AddUpdate(Record* record) {
    if (level == 0) UpdateTotalRecs(1);
    if (record != nullptr) return record->NumRecs(1);
    return ++tailCount;
  }

  virtual void CreateIndex() {
    index = new IndexList(nullptr, spacing);
    index->level = level + 1;
  }

  // Splits the over-full run of cur (the tail when null): a new record takes
  // its first spacing nodes and stands just before cur.
  // A spacing of 1 would make every index level as long as the one below
  // it, one level per node, so only a spacing of 2 or more builds an index.
  virtual bool CreateIndexRec2(Record* cur, Record* prev) {
    if (spacing < 2) return false;
    Record* record = CreateIndexObj();
    if (!AddIndexRec2(cur, prev, record, spacing)) {
      delete record;
      return false;
    }
    if (index == nullptr) CreateIndex();
    if (index->KeyIntoList(index->GetOwner(), record, record->getkey(), false)) return true;
    if (cur != nullptr) {
      cur->NumRecs(record->NumRecs(0));
      cur->totalRecs(record->totalRecs(0));
    } else {
      tailCount += record->NumRecs(0);
    }
    delete record;
    return false;
  }

  // Makes newRecord the owner of the first count nodes of cur's run (of the
  // tail when cur is null). Fails, changing nothing, when the run or the
  // list ends first.
  virtual bool AddIndexRec2(Record* cur, Record* prev, Record* newRecord, int count) {
    if (newRecord == nullptr || count < 1) return false;
    T* stop = RootOf(cur);
    T* root = RootOf(prev);
    T* node = root != nullptr ? this->GetNext(root) : this->GetFirst(this->GetOwner());
    int taken = 0;
    for (int i = 1;; ++i) {
      if (node == nullptr || node == stop) return false;
      taken += RecordsUnder(node);
      if (i == count) break;
      node = this->GetNext(node);
    }
    newRecord->set_Root(node);
    newRecord->NumRecs(count - newRecord->NumRecs(0));
    newRecord->totalRecs(taken - newRecord->totalRecs(0));
    if (cur != nullptr) {
      cur->NumRecs(-count);
      cur->totalRecs(-taken);
    } else {
      tailCount -= count;
    }
    return true;
  }

  // Index upkeep for node, still linked, that is about to leave the list:
  // every later run keeps its count by moving its root one node forward,
  // and a last run that ends at the last node dissolves into the tail.
  virtual void DeleteUpdate(T* node) {
    --tailCount;
    if (index == nullptr) return;
    auto* indexOwner = index->GetOwner();
    Record* before = index->LastBelow(this->AsNode(node)->getkey());
    Record* first = before != nullptr ? index->GetNext(before) : index->GetFirst(indexOwner);
    if (first == nullptr) return;
    Record* last = index->GetLast(indexOwner);
    if (this->GetNext(RootOf(last)) == nullptr) {
      // Taken out before any root moves, while the index keys are distinct.
      tailCount = last->NumRecs(0) - 1;
      const bool onlyLast = first == last;
      index->DeleteObj(indexOwner, last, index->GetPrev(indexOwner, last), false);
      if (onlyLast) return;
    }
    for (Record* r = first; r != nullptr; r = index->GetNext(r))
      r->set_Root(this->GetNext(RootOf(r)));
  }

  virtual Record* CreateIndexObj() {
    auto* record = new Record();
    record->set_level(index != nullptr ? index->Level() : level + 1);
    return record;
  }

  // Deletes the index list with its records and every level above it.
  virtual void DeleteIndex() {
    if (index == nullptr) return;
    index->DeleteIndex();
    auto* indexOwner = index->GetOwner();
    while (Record* r = index->GetFirst(indexOwner))
      index->DeleteObj2(indexOwner, r, nullptr, false);
    delete index;
    index = nullptr;
  }

  // This index level and the levels above it, one line per record.
  virtual std::string WriteIndex(TwuxOwner<T>* owner) {
    std::string text = "level: " + stringify(level) + ", " + stringify(tailCount) + "\n";
    if constexpr (std::is_base_of_v<Record, T>) {
      for (T* r = this->GetFirst(owner); r != nullptr; r = this->GetNext(r)) {
        text += r->keytostr() + ", " + stringify(r->NumRecs(0)) + ", " +
                stringify(r->totalRecs(0)) + "\n";
      }
    }
    if (index != nullptr) text += index->WriteIndex(index->GetOwner());
    return text;
  }

 protected:
  // A search of the own chain starts where the index put it.
  bool init_search(TwuxOwner<T>* owner) override {
    if (UsesIndex(owner)) return true;
    return Plain::init_search(owner);
  }

  // A refusing node leaves list and index alone; observers hear of the
  // deletion while the node and the index are still intact.
  bool DeleteObj(TwuxOwner<T>* owner, T* node, T* prev, bool keep) override {
    Node* n = this->AsNode(node);
    if (!keep && !n->okToDelete()) return false;
    n->set_tobeDeleted(!keep);
    this->NotificationBefore(node, lnDelete);
    if (owner == this->GetOwner()) DeleteUpdate(node);
    return this->DeleteObj2(owner, node, prev, keep);
  }

  bool InsertObj(TwuxOwner<T>* owner, T* node, T* prev) override {
    if (!Base::InsertObj(owner, node, prev)) return false;
    if (owner == this->GetOwner()) AfterLink(node);
    return true;
  }

 private:
  bool UsesIndex(TwuxOwner<T>* owner) { return index != nullptr && owner == this->GetOwner(); }

  static T* RootOf(Record* record) {
    return record != nullptr ? static_cast<T*>(record->get_Root()) : nullptr;
  }

  // The data records a node of this list stands for.
  int RecordsUnder(T* node) {
    if constexpr (std::is_base_of_v<Record, T>) {
      if (level > 0) return node->totalRecs(0);
    }
    (void)node;
    return 1;
  }

  // Steps from the search start while the nodes sort before k, comparing
  // each node once.
  bool Scan(const K& k) {
    T* node = this->SearchNodeState();
    T* prev = this->SearchPrevState();
    std::uint32_t steps = 0;
    keycomp_result c = kcSmaller;
    while (node != nullptr && (c = this->AsNode(node)->keycomp(k)) == kcGreater) {
      prev = node;
      node = this->GetNext(node);
      ++steps;
    }
    this->SetSearchState(node, prev, steps);
    return node != nullptr && c == kcEqual;
  }

  // The last node of the own chain whose key sorts before k (null when
  // none), found through the levels above; the search state of this level
  // ends at the first node that does not.
  T* LastBelow(const K& k) {
    T* root = index != nullptr ? RootOf(index->LastBelow(k)) : nullptr;
    this->SetSearchState(root != nullptr ? this->GetNext(root) : this->GetFirst(this->GetOwner()),
                         root, 0);
    Scan(k);
    return this->SearchPrevState();
  }

  // Steps 5 to 7 of an insertion into the own chain: count the node in its
  // run and split the run when it is over-full.
  void AfterLink(T* node) {
    Record* prev = nullptr;
    Record* cur = nullptr;
    if (index != nullptr) {
      prev = index->LastBelow(this->AsNode(node)->getkey());
      cur = index->CurrSearchPtr();
    }
    const int n = AddUpdate(cur);
    if (n > 1.5 * spacing) CreateIndexRec2(cur, prev);
  }

  // Gives a node a key that keeps its place between prev and its successor.
  // It is out of the chain only while it takes the key, so the index never
  // meets it unlinked.
  bool RekeyInPlace(TwuxOwner<T>* owner, T* node, K k, T* prev) {
    this->DeleteObj2(owner, node, prev, true);
    const bool keyed = TwuxNodeAccess<K>::SetKey(this->AsNode(node), k);
    this->InsertObj2(owner, node, prev);
    if (!keyed) return false;
    this->NotificationBefore(node, lnInsert);
    this->NotificationAfter(node, lnInsert);
    return true;
  }
};

// Indexed list functions that number their nodes themselves: dense unsigned
// keys from the first key on. Deleting one node by key renumbers the nodes
// after it, so the keys stay dense; deleting by count or all leaves gaps,
// which the next keys given fill again.
template <class T>
class RefAutoKeyList : public RefIndexedList<T, unsigned> {
  unsigned firstKey;

 public:
  RefAutoKeyList(TwuxOwnerGet0<T>* ownerGet, unsigned firstKey, int spacing)
      : RefIndexedList<T, unsigned>(ownerGet, spacing), firstKey(firstKey) {}

  bool DeleteOne(TwuxOwner<T>* owner, unsigned key, bool keep) override {
    if (!RefIndexedList<T, unsigned>::DeleteOne(owner, key, keep)) return false;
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

}  // namespace wuxtest
