#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "TwuxList_base2.h"
#include "WuxStrUtils.h"

// The spacing the large collections of the network library give their
// indexed lists.
constexpr int DefaultIndexCount = 25;

namespace wux_indexed_list {

// What an indexed list and its index lists share. changes counts every
// search and every change of the index on any level. inOrder: the keys of
// the chain are known to follow its order, as every keyed placement leaves
// them; a positional insertion or a splice that breaks the order clears it
// until the list is emptied. rootMoves counts the deletions that moved the
// roots of index records. plainRecords: every index record is a TIndexObj
// itself, compared exactly as its data node is.
struct Shared {
  std::uint64_t changes = 0;
  bool inOrder = true;
  std::uint64_t rootMoves = 1;
  bool plainRecords = true;
};

}  // namespace wux_indexed_list

// One record of a sparse index: it stands for a run of consecutive nodes of
// the list below it, ending at its root. It has no key of its own: its key is
// the key of the data node at the bottom of its root chain, so the index
// keeps the data order without being told of key changes.
template <class K>
class TIndexObj : public TwuxObj<K> {
  template <class T, class KK>
  friend class TwuxList_baseI;

  TwuxObj<K>* root = nullptr;
  int level = 0;
  int nodeCount = 0;
  int total = 0;
  // The nodes of this record's run in chain order, while runKnown, and for
  // a run of index records the data nodes they are compared by, as of
  // bottomsStamp: kept by the list below for its searches. runKnown sits
  // with the root, which a deletion moves in the same pass.
  bool runKnown = false;
  std::vector<TwuxObj<K>*> run;
  std::vector<TwuxObj<K>*> runBottoms;
  std::uint64_t bottomsStamp = 0;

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
    return static_cast<TIndexObj<K>*>(root)->Level0();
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
// The index stands for runs of a chain whose keys are in order, as every
// keyed placement leaves them. A positional insertion or a splice that
// breaks the order discards it: until the list is emptied, it has no index
// and is searched as a plain list. A node whose key changes behind the
// list's back breaks the order unseen.
// Each level also keeps the nodes of its runs in arrays, so that a search
// halves a run instead of walking it, with the walk's results, search states
// and counts.
template <class T, class K>
class TwuxList_baseI : public TwuxList_base2<T, K> {
 public:
  using Record = TIndexObj<K>;
  using IndexList = TwuxList_baseI<Record, K>;

 private:
  using Base = TwuxList_base2<T, K>;
  using Plain = TwuxList_base<T, K>;
  using Node = TwuxObj<K>;

  template <class TT, class KK>
  friend class TwuxList_baseI;

  int spacing;
  int tailCount = 0;
  IndexList* index = nullptr;
  int level = 0;

  wux_indexed_list::Shared ownShared;
  wux_indexed_list::Shared* shared = &ownShared;
  // The nodes of the tail in chain order, while tailKnown, and the data
  // nodes they are compared by.
  std::vector<Node*> tailRun;
  bool tailKnown = false;
  std::vector<Node*> tailBottoms;
  std::uint64_t tailBottomsStamp = 0;
  // Set while KeyIntoList links a node at the place the search for its key
  // found.
  bool placingByKey = false;
  // Set while the known runs and the chain disagree, from the start of an
  // insertion into the own chain until the known runs hold the new node and
  // while a node is out of the chain to take a new key in place: searches
  // made meanwhile (by observers, by a node taking its key) walk.
  bool linking = false;
  // A search of the own chain through the index leaves the index levels
  // where the index upkeep of an insertion or a deletion at the searched key
  // would take them: while the counter still reads markStamp, they stand at
  // the key of markedNode, and the upkeep of that node need not search them
  // again.
  T* markedNode = nullptr;
  std::uint64_t markStamp = 0;
  // The node KeyIntoList is linking as the new last node.
  T* appending = nullptr;

 public:
  TwuxList_baseI(TwuxOwnerGet0<T>* ownerGet, int spacing) : Base(ownerGet), spacing(spacing) {}
  ~TwuxList_baseI() override { TwuxList_baseI::DeleteIndex(); }

  bool SearchList(TwuxOwner<T>* owner, K k, T** foundOut, T** prevOut) override {
    const bool indexed = UsesIndex(owner);
    if (owner == this->GetOwner()) ++shared->changes;
    if (this->ExceedsTail(owner, k)) {
      this->SetSearchState(nullptr, this->GetLast(owner), this->GetCount(owner));
      this->fin_search(foundOut, prevOut);
      return false;
    }
    Record* run = nullptr;
    if (indexed) {
      T* root = RootOf(index->LastBelow(k));
      this->SetSearchState(root != nullptr ? this->GetNext(root) : this->GetFirst(owner), root, 0);
      run = index->CurrSearchPtr();
    }
    if (!init_search(owner)) return false;
    const bool found = owner == this->GetOwner() ? Seek(k, run) : Scan(k, 0);
    if (indexed) {
      markStamp = shared->changes;
      markedNode = found ? this->SearchNodeState() : nullptr;
    }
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
    if (!linkedHere) return TwuxNodeAccess<K>::SetKey(n, k) && LinkSearched(owner, node, prev, hit);
    if (hit == node || prev == node)
      return RekeyInPlace(owner, node, k, hit == node ? prev : this->GetPrev(owner, node));

    T* before = this->GetPrev(owner, node);
    DeleteUpdate(node);
    this->DeleteObj2(owner, node, before, true);
    SearchList(owner, k, &hit, &prev);
    if (!TwuxNodeAccess<K>::SetKey(n, k)) {
      SearchList(owner, n->getkey(), &hit, &prev);
      MarkSearched(node, hit);
      if (this->InsertObj2(owner, node, prev)) AfterLink(node, prev);
      return false;
    }
    return LinkSearched(owner, node, prev, hit);
  }

  // Every node that agrees to go is deleted and the index is discarded; the
  // tail count is then the number of nodes that refused.
  bool DeleteAll(TwuxOwner<T>* owner) override {
    const bool own = owner == this->GetOwner();
    if (own) DeleteIndex();
    const bool empty = Base::DeleteAll(owner);
    if (own) {
      tailCount = static_cast<int>(this->GetCount(owner));
      tailKnown = false;
      if (tailCount == 0) shared->inOrder = true;
    }
    return empty;
  }

  // A splice does not say where its nodes went: the index is discarded and
  // grows again with the following insertions, provided the keys along the
  // spliced nodes and their new neighbours are in order.
  bool InsertList(TwuxOwner<T>* owner, TwuxOwner<T>* other, std::uint32_t pos) override {
    if (owner != this->GetOwner() || this->GetFirst(other) == nullptr)
      return Base::InsertList(owner, other, pos);
    T* last = this->GetLast(other);
    T* before = pos == wuxListEnd ? this->GetLast(owner)
                : pos == 0        ? nullptr
                                  : this->GetItem(owner, pos - 1);
    if (!Base::InsertList(owner, other, pos)) return false;
    DeleteIndex();
    tailCount = static_cast<int>(this->GetCount(owner));
    T* end = this->GetNext(last);
    for (T* n = before != nullptr ? before : this->GetFirst(owner); n != end && shared->inOrder;
         n = this->GetNext(n)) {
      T* next = this->GetNext(n);
      if (next != nullptr && this->AsNode(n)->keycomp(this->AsNode(next)->getkey()) != kcGreater)
        DropIndexForDisorder();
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
    ++shared->changes;
    index = new IndexList(nullptr, spacing);
    index->level = level + 1;
    index->shared = shared;
  }

  // Splits the over-full run of cur (the tail when null): a new record takes
  // its first spacing nodes and stands just before cur.
  // A spacing of 1 would make every index level as long as the one below
  // it, one level per node, so only a spacing of 2 or more builds an index.
  virtual bool CreateIndexRec2(Record* cur, Record* prev) {
    if (spacing < 2 || !shared->inOrder) return false;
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
    RunKnown(cur) = false;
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
    std::vector<Node*> taking;
    for (int i = 1;; ++i) {
      if (node == nullptr || node == stop) return false;
      taken += RecordsUnder(node);
      if (KeepsRuns()) taking.push_back(node);
      if (i == count) break;
      node = this->GetNext(node);
    }
    if (typeid(*newRecord) != typeid(Record)) shared->plainRecords = false;
    if (KeepsRuns()) {
      const auto moved = static_cast<std::ptrdiff_t>(taking.size());
      std::vector<Node*>& from = RunNodes(cur);
      std::vector<Node*>& fromBottoms = cur != nullptr ? cur->runBottoms : tailBottoms;
      if (RunKnown(cur) && from.size() >= taking.size() && from[taking.size() - 1] == node) {
        if (fromBottoms.size() == from.size()) {
          newRecord->runBottoms.assign(fromBottoms.begin(), fromBottoms.begin() + moved);
          newRecord->bottomsStamp = cur != nullptr ? cur->bottomsStamp : tailBottomsStamp;
          fromBottoms.erase(fromBottoms.begin(), fromBottoms.begin() + moved);
        }
        from.erase(from.begin(), from.begin() + moved);
      } else {
        RunKnown(cur) = false;
      }
      newRecord->run = std::move(taking);
      newRecord->runKnown = true;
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
    const bool searched = Marked(node);
    Unmark();
    --tailCount;
    tailKnown = false;
    if (index == nullptr) return;
    auto* indexOwner = index->GetOwner();
    Record* before =
        searched ? index->PrevSearchPtr() : index->LastBelow(this->AsNode(node)->getkey());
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
    ++shared->rootMoves;
    for (Record* r = first; r != nullptr; r = index->GetNext(r)) {
      r->set_Root(this->GetNext(RootOf(r)));
      r->runKnown = false;
    }
  }

  virtual Record* CreateIndexObj() {
    auto* record = new Record();
    record->set_level(index != nullptr ? index->Level() : level + 1);
    return record;
  }

  // Deletes the index list with its records and every level above it.
  virtual void DeleteIndex() {
    Unmark();
    tailKnown = false;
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

  // A node placed by position rather than by key may break the order of
  // the keys: its neighbours tell.
  bool InsertObj(TwuxOwner<T>* owner, T* node, T* prev) override {
    if (owner != this->GetOwner()) return Base::InsertObj(owner, node, prev);
    if (level == 0 && this->GetCount(owner) == 0) shared->inOrder = true;
    linking = true;
    if (!Base::InsertObj(owner, node, prev)) {
      linking = false;
      return false;
    }
    if (!placingByKey && !InOrderBetween(node, prev)) {
      // The upkeep below counts the new node in the tail.
      DropIndexForDisorder();
      --tailCount;
    }
    AfterLink(node, prev);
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

  // Starts loading what a walk from node will compare next: the node after
  // next and, for index records, the node the next record is compared by,
  // so that the memory is on its way while node is being compared.
  static void LoadAhead(T* node) {
    T* next = Plain::LinkedNext(node);
    if (next == nullptr) return;
    WuxPrefetch(Plain::LinkedNext(next));
    if constexpr (std::is_base_of_v<Record, T>) WuxPrefetch(next->root);
  }

  // Steps from the search start while the nodes sort before k, comparing
  // each node once; steps is the count of nodes already passed.
  bool Scan(const K& k, std::uint32_t steps) {
    T* node = this->SearchNodeState();
    T* prev = this->SearchPrevState();
    keycomp_result c = kcSmaller;
    while (node != nullptr && (LoadAhead(node), c = this->AsNode(node)->keycomp(k)) == kcGreater) {
      prev = node;
      node = this->GetNext(node);
      ++steps;
    }
    this->SetSearchState(node, prev, steps);
    return node != nullptr && c == kcEqual;
  }

  // The search of the own chain from its start (the search state) within
  // the run of record (the tail when null) that the levels above chose: the
  // first node that does not sort before k, as Scan finds it. While the keys
  // are in order, the run's nodes are known and the run is halved instead
  // of walked; the node found, the one before it and the count of nodes
  // passed are those of the walk.
  bool Seek(const K& k, Record* record) {
    const std::vector<Node*>* nodes = SeeksInRuns() ? KnownRun(record) : nullptr;
    if (nodes == nullptr) return Scan(k, 0);
    const std::vector<Node*>* bottoms = KnownBottoms(record, *nodes);
    const std::vector<Node*>& compared = bottoms != nullptr ? *bottoms : *nodes;
    std::size_t low = 0;
    std::size_t high = nodes->size();
    keycomp_result atHigh = kcSmaller;
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      // Both nodes the next step may compare start loading now.
      if (middle > low) WuxPrefetch(compared[low + (middle - low) / 2]);
      if (middle + 1 < high) WuxPrefetch(compared[middle + 1 + (high - middle - 1) / 2]);
      const keycomp_result c = compared[middle]->keycomp(k);
      if (c == kcGreater) {
        low = middle + 1;
      } else {
        high = middle;
        atHigh = c;
      }
    }
    const auto steps = static_cast<std::uint32_t>(low);
    if (low == nodes->size()) {
      // Every node of the run sorts before k: on as the walk goes.
      if (low > 0) {
        T* last = static_cast<T*>(nodes->back());
        this->SetSearchState(this->GetNext(last), last, steps);
      }
      return Scan(k, steps);
    }
    T* prev = low > 0 ? static_cast<T*>((*nodes)[low - 1]) : this->SearchPrevState();
    this->SetSearchState(static_cast<T*>((*nodes)[low]), prev, steps);
    return atHigh == kcEqual;
  }

  // For a level of index records: the data nodes that the known nodes of
  // the run of record (of the tail when null) are compared by, found again
  // after roots have moved. Null for a data level and while a record of
  // another class might compare otherwise.
  const std::vector<Node*>* KnownBottoms(Record* record, const std::vector<Node*>& nodes) {
    if constexpr (std::is_base_of_v<Record, T>) {
      if (!shared->plainRecords) return nullptr;
      std::vector<Node*>& bottoms = record != nullptr ? record->runBottoms : tailBottoms;
      std::uint64_t& stamp = record != nullptr ? record->bottomsStamp : tailBottomsStamp;
      if (stamp == shared->rootMoves && bottoms.size() == nodes.size()) return &bottoms;
      bottoms.clear();
      for (Node* n : nodes) {
        Node* bottom = static_cast<T*>(n)->Level0();
        if (bottom == nullptr) return nullptr;
        bottoms.push_back(bottom);
      }
      stamp = shared->rootMoves;
      return &bottoms;
    } else {
      (void)record;
      (void)nodes;
      return nullptr;
    }
  }

  // Whether this level keeps the nodes of its runs, and whether its
  // searches may halve them.
  bool KeepsRuns() const { return spacing >= 2; }
  bool SeeksInRuns() const { return KeepsRuns() && shared->inOrder && !linking; }

  std::vector<Node*>& RunNodes(Record* record) { return record != nullptr ? record->run : tailRun; }
  bool& RunKnown(Record* record) { return record != nullptr ? record->runKnown : tailKnown; }

  // The nodes of the run of record (of the tail when null), which starts at
  // the search state's node, gathered again when they are not known; null
  // when the chain does not hold the run its counts describe.
  const std::vector<Node*>* KnownRun(Record* record) {
    std::vector<Node*>& nodes = RunNodes(record);
    if (RunKnown(record)) return &nodes;
    ForgetBottoms(record);
    nodes.clear();
    const int count = record != nullptr ? record->NumRecs(0) : tailCount;
    T* node = this->SearchNodeState();
    for (int i = 0; i < count && node != nullptr; ++i, node = this->GetNext(node))
      nodes.push_back(node);
    const bool whole =
        static_cast<int>(nodes.size()) == count &&
        (record != nullptr ? count > 0 && nodes.back() == RootOf(record) : node == nullptr);
    if (!whole) return nullptr;
    RunKnown(record) = true;
    return &nodes;
  }

  // Enters node, just linked after prev, in the known nodes of the run of
  // record (of the tail when null); before is the record whose run comes
  // first.
  void AddToRun(Record* record, Record* before, T* node, T* prev) {
    if (!RunKnown(record)) return;
    std::vector<Node*>& nodes = RunNodes(record);
    std::size_t at = 0;
    if (prev != RootOf(before)) {
      // A record's run ends at its root, which no new node follows.
      const std::size_t end = record != nullptr && !nodes.empty() ? nodes.size() - 1 : nodes.size();
      while (at < end && nodes[at] != prev) ++at;
      if (at == end) {
        RunKnown(record) = false;
        return;
      }
      ++at;
    }
    if constexpr (std::is_base_of_v<Record, T>) {
      std::vector<Node*>& bottoms = record != nullptr ? record->runBottoms : tailBottoms;
      if (bottoms.size() == nodes.size() && node->Level0() != nullptr) {
        bottoms.insert(bottoms.begin() + static_cast<std::ptrdiff_t>(at), node->Level0());
      } else {
        ForgetBottoms(record);
      }
    }
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(at), node);
  }

  void ForgetBottoms(Record* record) {
    (record != nullptr ? record->bottomsStamp : tailBottomsStamp) = 0;
  }

  // Keys out of order would leave index runs that the chain does not hold,
  // and roots that a deletion fails to move off a deleted node: the list is
  // searched as a plain list until it is emptied.
  void DropIndexForDisorder() {
    shared->inOrder = false;
    DeleteIndex();
    tailCount = static_cast<int>(this->GetCount(this->GetOwner()));
  }

  // Whether node, linked after prev, sorts strictly between its neighbours.
  bool InOrderBetween(T* node, T* prev) {
    const K key = this->AsNode(node)->getkey();
    T* next = this->GetNext(node);
    return (prev == nullptr || this->AsNode(prev)->keycomp(key) == kcGreater) &&
           (next == nullptr || this->AsNode(next)->keycomp(key) == kcSmaller);
  }

  // The last node of the own chain whose key sorts before k (null when
  // none), found through the levels above; the search state of this level
  // ends at the first node that does not.
  T* LastBelow(const K& k) {
    ++shared->changes;
    T* root = index != nullptr ? RootOf(index->LastBelow(k)) : nullptr;
    this->SetSearchState(root != nullptr ? this->GetNext(root) : this->GetFirst(this->GetOwner()),
                         root, 0);
    Seek(k, index != nullptr ? index->CurrSearchPtr() : nullptr);
    return this->SearchPrevState();
  }

  // Steps 5 to 7 of an insertion into the own chain: count the node in its
  // run and split the run when it is over-full.
  void AfterLink(T* node, T* after) {
    const bool searched = Marked(node);
    // A new last node sorts after every record while the keys are in order.
    const bool last = node == appending && this->GetNext(node) == nullptr && shared->inOrder;
    Unmark();
    Record* prev = nullptr;
    Record* cur = nullptr;
    if (index != nullptr) {
      if (last) {
        index->StandAtEnd();
      } else if (!searched) {
        index->LastBelow(this->AsNode(node)->getkey());
      }
      prev = index->PrevSearchPtr();
      cur = index->CurrSearchPtr();
    }
    if (KeepsRuns()) AddToRun(cur, prev, node, after);
    linking = false;
    const int n = AddUpdate(cur);
    if (n > 1.5 * spacing) CreateIndexRec2(cur, prev);
  }

  // Where a search for a key above every node leaves this level and the
  // levels above: past the last node, having stepped over the tail.
  void StandAtEnd() {
    ++shared->changes;
    this->SetSearchState(nullptr, this->GetLast(this->GetOwner()),
                         static_cast<std::uint32_t>(tailCount));
    if (index != nullptr) index->StandAtEnd();
  }

  // Out of order, the index may describe runs that the chain does not hold,
  // and a re-keyed node may still be a root: the upkeep searches afresh.
  bool Marked(T* node) const {
    return node != nullptr && node == markedNode && markStamp == shared->changes && shared->inOrder;
  }
  void Unmark() {
    ++shared->changes;
    markedNode = nullptr;
    appending = nullptr;
  }

  // After the search for the key node now has, which stopped at hit: node
  // is the one the index levels stand for if nothing has searched since,
  // and it goes last when the search found no node at or after its key.
  void MarkSearched(T* node, T* hit) {
    if (markStamp == shared->changes) markedNode = node;
    appending = hit == nullptr ? node : nullptr;
  }

  // Links node after prev, where the search for its key stopped at hit.
  bool LinkSearched(TwuxOwner<T>* owner, T* node, T* prev, T* hit) {
    MarkSearched(node, hit);
    placingByKey = true;
    const bool linked = InsertObj(owner, node, prev);
    placingByKey = false;
    Unmark();
    return linked;
  }

  // Gives a node a key that keeps its place between prev and its successor.
  // It is out of the chain only while it takes the key, so the index never
  // meets it unlinked.
  bool RekeyInPlace(TwuxOwner<T>* owner, T* node, K k, T* prev) {
    Unmark();
    // The known runs keep the node, out of the chain only meanwhile.
    linking = true;
    this->DeleteObj2(owner, node, prev, true);
    const bool keyed = TwuxNodeAccess<K>::SetKey(this->AsNode(node), k);
    this->InsertObj2(owner, node, prev);
    linking = false;
    if (!keyed) return false;
    this->NotificationBefore(node, lnInsert);
    this->NotificationAfter(node, lnInsert);
    return true;
  }
};

// A single-chain handle over new indexed list functions; a null ownerGet
// gives the list a private chain. The caller owns the handle.
template <class T, class K>
TwuxListS<T, K>* create_TwuxListSI(TwuxOwnerGet0<T>* ownerGet, int spacing) {
  return new TwuxListS<T, K>(new TwuxList_baseI<T, K>(ownerGet, spacing));
}
