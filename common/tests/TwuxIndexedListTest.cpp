/*
 * Tests an indexed sorted list of integer nodes by checking it against a plain list, a std::set
 * and a reference indexed list. IndexedList wraps one handle made with a spacing. It adds, finds
 * and lists keys, and it can check the index with ExpectSound. Fixed cases pin the exact index
 * picture after growth, deletions, re-keys, splices and order-breaking insertions. The picture has
 * a count line, a level line and one line per record. Seeded random runs then apply thousands of
 * mixed operations and, after each step, require the same keys, the same search results and a
 * sound index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "IndexedListCheck.h"
#include "IndexedListReference.h"
#include "RecordingListObserver.h"
#include "TestNodes.h"
#include "TwuxList_baseI.h"

namespace {

using wuxtest::IntNode;
using Keys = std::vector<int>;
using Funcs = TwuxList_baseI<IntNode, int>;
using Handle = TwuxListS<IntNode, int>;

// An indexed list over a private chain, emptied (refusing nodes too) when
// the test ends.
struct IndexedList {
  // Owns the list. funcs and owner are taken from it in the constructor and are only valid while
  // it lives.
  std::unique_ptr<Handle> handle;
  Funcs* funcs;
  TwuxOwner<IntNode>* owner;
  // Counts destroyed nodes that were made by Add, because each of those nodes gets a pointer to
  // this counter; DeleteAllDiscardsTheIndex expects 500 after deleting 500.
  int destroyed = 0;

  // The spacing is the number of nodes a record is built over; the tests show that 1, 0 and
  // negative spacings build no index at all.
  explicit IndexedList(int spacing)
      : handle(create_TwuxListSI<IntNode, int>(nullptr, spacing)),
        funcs(static_cast<Funcs*>(handle->ListFuncs())),
        owner(handle->GetOwner()) {}
  IndexedList(const IndexedList&) = delete;
  IndexedList& operator=(const IndexedList&) = delete;
  ~IndexedList() {
    // Refusing nodes survive DeleteAll, as AfterDeleteAllTheTailHoldsTheRefusingNodes shows, so
    // clearing every flag first lets the teardown destroy every node.
    for (IntNode* n = handle->GetFirst(); n != nullptr; n = handle->GetNext(n)) n->refuse = false;
    handle->DeleteAll();
  }

  IntNode* Add(int key) {
    auto* node = new IntNode(key, &destroyed);
    // With replace false, KeyIntoList reports false for a key already in the list, so this
    // expectation catches a test that adds the same key twice.
    EXPECT_TRUE(handle->KeyIntoList(node, key, false)) << key;
    return node;
  }
  void AddAll(const Keys& keys) {
    for (int k : keys) Add(k);
  }
  IntNode* Find(int key) {
    IntNode* found = nullptr;
    // On a miss SearchList can still set found to the next node, so the node is returned only when
    // the search reports a hit.
    return handle->SearchList(key, &found, nullptr) ? found : nullptr;
  }
  Keys KeysInOrder() {
    Keys keys;
    for (IntNode* n = handle->GetFirst(); n != nullptr; n = handle->GetNext(n))
      keys.push_back(n->getkey());
    return keys;
  }
  // WriteList gives the index picture: "count: total, tail", then "level: n, records" for each
  // level, then one line per record that starts with its root key.
  std::string Picture() { return funcs->WriteList(); }
  void ExpectSound() { wuxtest::ExpectIndexSound(funcs, owner); }
};

Keys Range(int from, int to) {
  // There are to - from + 1 keys, both ends included, so Range(1, 38) holds 38 keys.
  Keys keys(to - from + 1);
  std::iota(keys.begin(), keys.end(), from);
  return keys;
}

// The outcome of one search, in keys, so that two lists can be compared.
struct Outcome {
  bool found;
  // On a miss hit holds the key of the next node, as PrintTo says, so two searches that fail at
  // different places still compare unequal.
  int hit;   // -1 for none
  int prev;  // -1 for none
  bool operator==(const Outcome& o) const {
    return found == o.found && hit == o.hit && prev == o.prev;
  }
};

void PrintTo(const Outcome& o, std::ostream* os) {
  *os << (o.found ? "found " : "not found, next ") << o.hit << ", before it " << o.prev;
}

template <class F, class T>
Outcome SearchOutcome(F& funcs, TwuxOwner<T>* owner, int key) {
  T* hit = nullptr;
  T* prev = nullptr;
  // Goes through the list functions directly with an explicit owner, so the same helper serves the
  // indexed funcs, the plain fixture and a foreign chain.
  const bool found = funcs.SearchList(owner, key, &hit, &prev);
  return {found, hit != nullptr ? hit->getkey() : -1, prev != nullptr ? prev->getkey() : -1};
}

// ---- The index as it grows -------------------------------------------------

class IndexGrowth : public ::testing::TestWithParam<const char*> {
 protected:
  // Keys 1..n in the order the parameter names.
  static Keys Ordered(int n, const std::string& order) {
    Keys keys = Range(1, n);
    if (order == "descending") std::reverse(keys.begin(), keys.end());
    // The fixed seed makes the shuffled order the same on every run, so the expected picture can
    // be exact.
    if (order == "shuffled") std::shuffle(keys.begin(), keys.end(), std::mt19937(11));
    return keys;
  }
};

// With spacing DefaultIndexCount, 37 nodes all stay in the tail. The 38th splits off one record of
// 25 nodes with root 25, which leaves 13 in the tail (38 = 25 + 13), whatever the insertion order.
TEST_P(IndexGrowth, ThirtyEightInsertionsMakeTheFirstRecord) {
  IndexedList list(DefaultIndexCount);
  Keys keys = Ordered(38, GetParam());
  list.AddAll(Keys(keys.begin(), keys.end() - 1));
  EXPECT_EQ(list.funcs->Index(), nullptr);
  EXPECT_EQ(list.Picture(), "count: 37, 37\n");

  list.Add(keys.back());
  ASSERT_NE(list.funcs->Index(), nullptr);
  EXPECT_EQ(list.Picture(), "count: 38, 13\nlevel: 1, 1\n25, 25, 25\n");
  // The root is the data node that the first record ends at, key 25, the 25th node.
  EXPECT_EQ(list.funcs->Index()->GetFirst(list.funcs->Index()->GetOwner())->get_Root(),
            list.Find(25));
  EXPECT_EQ(list.KeysInOrder(), Range(1, 38));
  list.ExpectSound();
}

INSTANTIATE_TEST_SUITE_P(Orders, IndexGrowth,
                         ::testing::Values("ascending", "descending", "shuffled"));

TEST(IndexedList, GrowsLevelAboveLevel) {
  // Spacing 2 forces records on records quickly, so 40 keys are enough to build a second index
  // level.
  IndexedList list(2);
  list.AddAll(Range(1, 40));
  ASSERT_NE(list.funcs->Index(), nullptr);
  ASSERT_NE(list.funcs->Index()->Index(), nullptr);
  EXPECT_EQ(list.funcs->Index()->Index()->Level(), 2);
  list.ExpectSound();
  // A record of level 2 shows the key of the data node it ends at.
  auto* second = list.funcs->Index()->Index();
  auto* top = second->GetFirst(second->GetOwner());
  EXPECT_EQ(top->keytostr(), "4");
  // The first level-2 record ends at data node 4, and totalRecs(0) counts 4 data nodes below it.
  EXPECT_EQ(top->totalRecs(0), 4);
  EXPECT_EQ(top->Level0(), list.Find(4));
}

// Spacing 1 would build one index level per node: like 0, it builds none.
TEST(IndexedList, WithoutSpacingItIsAPlainList) {
  for (int spacing : {1, 0, -3}) {
    IndexedList list(spacing);
    Keys keys = Range(1, 100);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(5));
    list.AddAll(keys);
    EXPECT_EQ(list.funcs->Index(), nullptr);
    EXPECT_EQ(list.Picture(), "count: 100, 100\n");
    EXPECT_EQ(list.KeysInOrder(), Range(1, 100));
    EXPECT_EQ(SearchOutcome(*list.funcs, list.owner, 50), (Outcome{true, 50, 49}));
    // CountSearch gives the zero-based position of key 50 among keys 1..100, which is 49, just as
    // a linear walk would give.
    EXPECT_EQ(list.funcs->CountSearch(), 49u);  // the position, as in a plain list
    EXPECT_TRUE(list.handle->DeleteOne(50, false));
    EXPECT_EQ(list.Picture(), "count: 99, 99\n");
  }
}

TEST(IndexedList, DeleteAllDiscardsTheIndex) {
  IndexedList list(DefaultIndexCount);
  list.AddAll(Range(1, 500));
  ASSERT_NE(list.funcs->Index(), nullptr);
  EXPECT_TRUE(list.handle->DeleteAll());
  // All 500 nodes are destroyed, including the roots that the records pointed to, and the index
  // goes with them.
  EXPECT_EQ(list.destroyed, 500);
  EXPECT_EQ(list.funcs->Index(), nullptr);
  EXPECT_EQ(list.Picture(), "count: 0, 0\n");
  // After emptying, 37 keys again stay in the tail, so the threshold starts over and is not
  // remembered from before.
  list.AddAll(Range(1, 37));
  EXPECT_EQ(list.funcs->Index(), nullptr);
  EXPECT_EQ(list.Picture(), "count: 37, 37\n");
}

// ---- Searches ----------------------------------------------------------------

TEST(IndexedList, SearchesAgreeWithAPlainList) {
  IndexedList list(DefaultIndexCount);
  wuxtest::ListFixture<IntNode, int> plain;
  Keys keys;
  // Only even keys are used, so each odd probe below falls between two nodes and tests the
  // reported next and previous nodes on a miss.
  for (int k = 0; k < 4000; k += 2) keys.push_back(k);
  std::shuffle(keys.begin(), keys.end(), std::mt19937(3));
  for (int k : keys) {
    list.Add(k);
    // The plain fixture's nodes get no destroyed counter; only the keys are compared.
    plain.funcs.KeyIntoList(plain.owner, new IntNode(k), k, false);
  }
  // Two index levels must exist, so the searches below descend through both before reaching the
  // data nodes.
  ASSERT_NE(list.funcs->Index()->Index(), nullptr);  // two levels
  // Probes run from one below the head to one past the tail, covering the miss before the first
  // node, every hit, every gap and the miss after the last node.
  for (int k = -1; k <= 4001; ++k) {
    ASSERT_EQ(SearchOutcome(*list.funcs, list.owner, k), SearchOutcome(plain.funcs, plain.owner, k))
        << k;
  }
  // Past the tail the search reports the count as a plain list does.
  SearchOutcome(*list.funcs, list.owner, 5000);
  // 2000 is the number of nodes, so a search past the tail counts the whole list.
  EXPECT_EQ(list.funcs->CountSearch(), 2000u);
  // After that search the previous pointer is the last node and the current pointer is null.
  EXPECT_EQ(list.funcs->PrevSearchPtr(), list.handle->GetLast());
  EXPECT_EQ(list.funcs->CurrSearchPtr(), nullptr);
  list.ExpectSound();
}

TEST(IndexedList, AnotherChainIsServedAsAPlainList) {
  IndexedList list(2);
  list.AddAll(Range(1, 20));
  const std::string picture = list.Picture();
  TwuxOwner<IntNode> other;
  // Nodes keyed into another owner through the same funcs go to that chain, not to the indexed
  // one; the unchanged picture below shows the index was not touched.
  for (int k : {5, 3, 9}) EXPECT_TRUE(list.funcs->KeyIntoList(&other, new IntNode(k), k, false));
  // Key 4 falls between 3 and 5 in the chain {3, 5, 9}, so it is not found, the next node is 5 and
  // the one before it is 3.
  EXPECT_EQ(SearchOutcome(*list.funcs, &other, 4), (Outcome{false, 5, 3}));
  EXPECT_TRUE(list.funcs->DeleteOne(&other, 5, false));
  EXPECT_TRUE(list.funcs->DeleteAll(&other));
  EXPECT_EQ(list.Picture(), picture);
  list.ExpectSound();
}

// ---- Deletions -----------------------------------------------------------------

// Keys 1..count, then the deletions in order: the picture of the index.
TEST(IndexedList, DeletionsMoveRootsAndShrinkRuns) {
  // Deletes the whole tail 26..38 and then the last root 25, in that order.
  Keys tailThenLastRoot = Range(26, 38);
  tailThenLastRoot.push_back(25);
  const struct {
    int count;
    Keys deleted;
    const char* picture;
  } cases[] = {
      // A deleted root moves to the next node.
      {38, {25}, "count: 37, 12\nlevel: 1, 1\n26, 25, 25\n"},
      // Deleting the whole tail leaves the last run; deleting the last root
      // then turns its run into the tail.
      {38, Range(26, 38), "count: 25, 0\nlevel: 1, 1\n25, 25, 25\n"},
      {38, tailThenLastRoot, "count: 24, 24\nlevel: 1, 0\n"},
      // Deleting inside a run moves every later root.
      {100, {}, "count: 100, 25\nlevel: 1, 3\n25, 25, 25\n50, 25, 25\n75, 25, 25\n"},
      {100, {3}, "count: 99, 24\nlevel: 1, 3\n26, 25, 25\n51, 25, 25\n76, 25, 25\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    IndexedList list(DefaultIndexCount);
    list.AddAll(Range(1, c.count));
    // Keys are deleted one at a time and in the listed order, because each case's picture depends
    // on that order.
    for (int k : c.deleted) EXPECT_TRUE(list.handle->DeleteOne(k, false)) << k;
    EXPECT_EQ(list.Picture(), c.picture);
    list.ExpectSound();
  }
}

TEST(IndexedList, ARefusingNodeLeavesTheIndexAlone) {
  IndexedList list(DefaultIndexCount);
  list.AddAll(Range(1, 60));
  const std::string before = list.Picture();
  // Key 25 is a root and key 3 sits inside its run, so a refused deletion is tried in both
  // positions.
  list.Find(25)->refuse = true;
  list.Find(3)->refuse = true;
  for (int k : {25, 3}) EXPECT_FALSE(list.handle->DeleteOne(k, false));
  EXPECT_EQ(list.Picture(), before);
  // Whatever DeleteCount reports, the index must still be sound after it, which ExpectSound checks
  // below.
  EXPECT_FALSE(list.handle->DeleteCount(0, 100));
  list.ExpectSound();
}

TEST(IndexedList, AfterDeleteAllTheTailHoldsTheRefusingNodes) {
  IndexedList list(DefaultIndexCount);
  list.AddAll(Range(1, 100));
  list.Find(10)->refuse = true;
  list.Find(90)->refuse = true;
  // DeleteAll reports false because two nodes refused; they are left as a plain tail of 2 with no
  // index.
  EXPECT_FALSE(list.handle->DeleteAll());
  EXPECT_EQ(list.Picture(), "count: 2, 2\n");
  EXPECT_EQ(list.KeysInOrder(), (Keys{10, 90}));
  // 2 left plus 35 added makes 37, one short of the split, and key 46 is the 38th node.
  list.AddAll(Range(11, 45));  // 37 nodes: still no index
  EXPECT_EQ(list.funcs->Index(), nullptr);
  list.Add(46);
  EXPECT_NE(list.funcs->Index(), nullptr);
  list.ExpectSound();
}

TEST(IndexedList, TakingANodeOutKeepsIt) {
  IndexedList list(3);
  list.AddAll(Range(1, 30));
  IntNode* node = list.Find(9);
  // With true the node is unlinked and not destroyed, so the counter stays 0 and the test deletes
  // the node itself.
  EXPECT_TRUE(list.handle->DeleteOne(9, true));
  EXPECT_FALSE(node->inList());
  EXPECT_EQ(list.destroyed, 0);
  list.ExpectSound();
  delete node;
}

// ---- Re-keying -------------------------------------------------------------------

TEST(IndexedList, ReKeyingARootJustAboveItsOwnKey) {
  IndexedList list(DefaultIndexCount);
  Keys keys;
  // 100 keys 10, 20, ..., 1000 with runs of 25 give roots 250, 500 and 750, as the check on the
  // first record below confirms for 250.
  for (int k = 10; k <= 1000; k += 10) keys.push_back(k);
  list.AddAll(keys);
  const std::string before = list.Picture();
  IntNode* root = list.Find(250);
  ASSERT_EQ(list.funcs->Index()->GetFirst(list.funcs->Index()->GetOwner())->get_Root(), root);
  // 251 still lies between 240 and 260, so the node keeps its place and only the first record line
  // of the picture changes.
  EXPECT_TRUE(list.handle->KeyIntoList(root, 251, false));
  EXPECT_EQ(root->getkey(), 251);
  EXPECT_EQ(list.KeysInOrder().size(), 100u);
  EXPECT_EQ(list.Find(1000)->getkey(), 1000);
  std::string expected = before;
  // Replaces the five characters "\n250," with "\n251," in the first record's line; every other
  // line must stay the same.
  expected.replace(expected.find("\n250,"), 5, "\n251,");
  EXPECT_EQ(list.Picture(), expected);
  list.ExpectSound();
}

TEST(IndexedList, ReKeyingMovesNodesAcrossRuns) {
  // Spacing 4 makes short runs, so the moves below cross many run and record boundaries.
  IndexedList list(4);
  list.AddAll(Range(1, 200));
  struct Move {
    int from;
    int to;
  };
  for (Move m :
       {Move{3, 500}, Move{150, -5}, Move{100, 99}, Move{5, 4}, Move{200, 201}, Move{-5, 1000}}) {
    IntNode* node = list.Find(m.from);
    ASSERT_NE(node, nullptr) << m.from;
    // 99 and 4 are held by other nodes, so without replace the move is refused and with replace
    // the holder is destroyed.
    if (m.to == 99 || m.to == 4) {
      EXPECT_FALSE(list.handle->KeyIntoList(node, m.to, false)) << "taken without replace";
      EXPECT_TRUE(list.handle->KeyIntoList(node, m.to, true));
    } else {
      EXPECT_TRUE(list.handle->KeyIntoList(node, m.to, false));
    }
    EXPECT_EQ(list.Find(m.to), node);
    list.ExpectSound();
  }
  // The two replaced nodes, 99 and 4, are the only ones destroyed, which leaves 200 - 2 = 198
  // nodes.
  EXPECT_EQ(list.destroyed, 2);
  EXPECT_EQ(list.handle->GetCount(), 198u);
}

// The recording observer, also noting the key of each node as it is told.
class KeyRecordingObserver : public wuxtest::RecordingListObserver<IntNode> {
 public:
  // Adding the type times 1000 to the key packs the notification type and the node key into one
  // int; the keys used stay well below 1000.
  std::vector<std::pair<bool, int>> told;  // (before, type * 1000 + key)
  void NotifyMe_before(IntNode* node, ListNotify_types type) override {
    // The key is read when the notification is given, so a re-key told before and after shows the
    // old key and then the new one.
    told.push_back({true, type * 1000 + node->getkey()});
    RecordingListObserver::NotifyMe_before(node, type);
  }
  void NotifyMe_after(IntNode* node, ListNotify_types type) override {
    told.push_back({false, type * 1000 + node->getkey()});
    RecordingListObserver::NotifyMe_after(node, type);
  }
};

TEST(IndexedList, ObserversHearWhatAPlainListTells) {
  // Spacing 2 builds an index on 20 nodes, so the indexed list's notifications are compared while
  // records exist.
  IndexedList list(2);
  std::unique_ptr<Handle> plain(create_TwuxListS<IntNode, int>(nullptr));
  KeyRecordingObserver heard, heardPlain;
  list.handle->AddListNotify(&heard);
  plain->AddListNotify(&heardPlain);

  // The same operations run on both handles, in the same order, so the told sequences can be
  // compared entry by entry.
  auto run = [](Handle* h) {
    for (int k = 1; k <= 20; ++k) h->KeyIntoList(new IntNode(k), k, false);
    IntNode* n = nullptr;
    h->SearchList(8, &n, nullptr);
    // 30 is free and above every key, so node 8 moves to the end.
    h->KeyIntoList(n, 30, false);  // moves
    h->SearchList(12, &n, nullptr);
    // Node 12 takes key 11 with replace, so node 11 is destroyed.
    h->KeyIntoList(n, 11, true);  // replaces 11
    h->SearchList(6, &n, nullptr);
    h->KeyIntoList(n, 7, true);  // replaces 7 and keeps its place
    h->SearchList(4, &n, nullptr);
    h->KeyIntoList(n, 3, true);  // replaces 3, whose run ends at 4
    h->DeleteOne(2, false);
  };
  run(list.handle.get());
  run(plain.get());
  EXPECT_EQ(heard.told, heardPlain.told);
  // A fixed total makes sure both lists were told something, so two empty sequences cannot pass
  // the comparison above.
  EXPECT_EQ(heard.told.size(), 20u * 2 + 4 * 2 + 4);
  list.handle->RemoveListNotify(&heard);
  plain->RemoveListNotify(&heardPlain);
  // The plain handle's nodes carry no counter and must be destroyed here; the indexed list clears
  // itself in IndexedList's destructor.
  plain->DeleteAll();
  list.ExpectSound();
}

// ---- Splits and splices ------------------------------------------------------------

// Counts the index records it makes and destroys.
class CountingFuncs : public Funcs {
 public:
  // An index record that increments the test's counter when it is destroyed, so a failed split can
  // be shown to free the record it made.
  struct Record : TIndexObj<int> {
    int* destroyed;
    explicit Record(int* d) : destroyed(d) {}
    ~Record() override { ++*destroyed; }
  };
  int recordsDestroyed = 0;
  CountingFuncs() : Funcs(nullptr, 25) {}
  TIndexObj<int>* CreateIndexObj() override {
    auto* r = new Record(&recordsDestroyed);
    // Records made here are set to level 1, the level directly above the data nodes.
    r->set_level(1);
    return r;
  }
};

TEST(IndexedList, ASplitThatRunsOffTheEndFailsCleanly) {
  auto* funcs = new CountingFuncs();
  // The handle is built around the counting funcs, so insertions through it use this
  // CreateIndexObj.
  Handle handle(funcs);
  for (int k = 1; k <= 10; ++k) handle.KeyIntoList(new IntNode(k), k, false);
  const std::string before = funcs->WriteList();
  // Ten nodes cannot fill a record of 25, so the split fails and the record is destroyed, while
  // the list and its picture stay unchanged.
  EXPECT_FALSE(funcs->CreateIndexRec2(nullptr, nullptr));  // 25 nodes asked of 10
  EXPECT_EQ(funcs->recordsDestroyed, 1);
  EXPECT_EQ(funcs->WriteList(), before);
  EXPECT_EQ(funcs->Index(), nullptr);

  TIndexObj<int> record;
  // Asking for 11 nodes from a chain of 10 fails and leaves the record without a root.
  EXPECT_FALSE(funcs->AddIndexRec2(nullptr, nullptr, &record, 11));
  EXPECT_EQ(record.get_Root(), nullptr);
  // Ten nodes fit exactly, so the record covers all 10 and no node is left in the tail.
  EXPECT_TRUE(funcs->AddIndexRec2(nullptr, nullptr, &record, 10));
  EXPECT_EQ(record.NumRecs(0), 10);
  EXPECT_EQ(wuxtest::TailCountOf(funcs), 0);
  handle.DeleteAll();
}

TEST(IndexedList, ASpliceStartsTheIndexAfresh) {
  IndexedList list(DefaultIndexCount);
  list.AddAll(Range(1, 100));
  TwuxOwner<IntNode> other;
  auto* plain = list.funcs;
  // Builds the chain to be spliced with the list functions directly on another owner, so none of
  // it is indexed.
  for (int k = 101; k <= 110; ++k) plain->Insert(&other, new IntNode(k), wuxListEnd);
  EXPECT_TRUE(list.handle->InsertList(&other, wuxListEnd));
  // After the splice the index is gone and all 110 nodes are counted in the tail.
  EXPECT_EQ(list.Picture(), "count: 110, 110\n");
  list.Add(111);  // the over-full tail is split again
  // One insertion splits off one record of 25 from the over-full tail, leaving 111 - 25 = 86 nodes
  // in it.
  EXPECT_EQ(list.Picture(), "count: 111, 86\nlevel: 1, 1\n25, 25, 25\n");
  for (int k = 1; k <= 111; ++k) ASSERT_NE(list.Find(k), nullptr) << k;
  list.ExpectSound();
}

// ---- Keys out of order ------------------------------------------------------------------

// A positional insertion or a splice that breaks the key order discards the
// index: the list answers as a plain list, grows no index while it is out of
// order, and is indexed again once emptied.
TEST(IndexedList, KeysOutOfOrderDiscardTheIndex) {
  const struct {
    const char* how;
    bool (*breakOrder)(IndexedList&);
  } cases[] = {
      {"insertion at the head",
       [](IndexedList& l) { return l.handle->Insert(new IntNode(1000, &l.destroyed), 0); }},
      {"splice at the end",
       [](IndexedList& l) {
         TwuxOwner<IntNode> other;
         // Key -7 appended after 100 puts a smaller key at the end.
         l.funcs->Insert(&other, new IntNode(-7, &l.destroyed), wuxListEnd);
         return l.handle->InsertList(&other, wuxListEnd);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    IndexedList list(DefaultIndexCount);
    list.AddAll(Range(1, 100));
    ASSERT_NE(list.funcs->Index(), nullptr);
    EXPECT_TRUE(c.breakOrder(list));
    EXPECT_EQ(list.funcs->Index(), nullptr);
    EXPECT_EQ(list.Picture(), "count: 101, 101\n");
    // 60 keyed insertions push the count to 161, far past the 38 that would otherwise split, yet
    // no index grows while the order is broken.
    list.AddAll(Range(101, 160));
    EXPECT_EQ(list.Picture(), "count: 161, 161\n");
    // Removing the head node still does not bring the index back; only emptying does.
    EXPECT_TRUE(list.handle->DeleteCount(0, 1));
    EXPECT_EQ(list.funcs->Index(), nullptr);
    EXPECT_TRUE(list.handle->DeleteAll());
    // 38 keys on the emptied list build the first record again.
    list.AddAll(Range(1, 38));
    EXPECT_NE(list.funcs->Index(), nullptr);
    list.ExpectSound();
  }
}

// Random keyed and positional insertions, deletions and searches: whether
// the keys are in order or not, the indexed list answers as a plain list.
// Out-of-order positional insertions once left index records on deleted
// nodes.
TEST(IndexedList, OutOfOrderListsAnswerAsPlainLists) {
  for (int spacing : {2, 4, DefaultIndexCount}) {
    SCOPED_TRACE(spacing);
    IndexedList list(spacing);
    wuxtest::ListFixture<IntNode, int> plain;
    // The seed depends on the spacing, so each spacing runs its own repeatable sequence.
    std::mt19937 random(515u + static_cast<unsigned>(spacing));
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int step = 0; step < 3000; ++step) {
      const int key = below(800);
      const int what = below(100);
      const auto count = static_cast<int>(list.handle->GetCount());
      // The bands of what give 55 keyed insertions, 5 positional insertions, 20 single deletions,
      // 5 double deletions from a position and 1 full clear in every 100 steps; the rest only
      // search.
      if (what < 55) {
        const bool replace = below(2) == 0;
        auto* node = new IntNode(key);
        auto* twin = new IntNode(key);
        const bool linked = list.handle->KeyIntoList(node, key, replace);
        EXPECT_EQ(plain.funcs.KeyIntoList(plain.owner, twin, key, replace), linked);
        // A refused insertion leaves both nodes unowned, so the test deletes them.
        if (!linked) {
          delete node;
          delete twin;
        }
      } else if (what < 60) {
        // Positions run from 0 to count, including the end, and the key is random, so this often
        // breaks the key order.
        const auto at = static_cast<std::uint32_t>(below(count + 1));
        EXPECT_TRUE(list.handle->Insert(new IntNode(key), at));
        EXPECT_TRUE(plain.funcs.Insert(plain.owner, new IntNode(key), at));
      } else if (what < 80) {
        EXPECT_EQ(list.handle->DeleteOne(key, false),
                  plain.funcs.DeleteOne(plain.owner, key, false));
      } else if (what < 85) {
        const auto start = static_cast<std::uint32_t>(below(count + 1));
        EXPECT_EQ(list.handle->DeleteCount(start, 2),
                  plain.funcs.DeleteCount(plain.owner, start, 2));
      } else if (what < 86) {
        list.handle->DeleteAll();
        plain.Clear();
      }
      ASSERT_EQ(list.KeysInOrder(), plain.Keys()) << "step " << step;
      // Probes around the step's key plus one random key check hits, misses and neighbours after
      // each step.
      for (int probe : {key - 1, key, key + 1, below(800)}) {
        ASSERT_EQ(SearchOutcome(*list.funcs, list.owner, probe),
                  SearchOutcome(plain.funcs, plain.owner, probe))
            << "step " << step << " key " << probe;
      }
      ASSERT_NO_FATAL_FAILURE(list.ExpectSound()) << "step " << step;
    }
  }
}

// ---- Random operations against a plain list and a set ---------------------------------

struct RandomRun {
  int spacing;
  // Keys are drawn from 0 to keyRange - 1; a smaller range gives more duplicates, replacements and
  // hits.
  int keyRange;
  // The chance in 100 that a step is an insertion; the next 15 in 100 are re-keys and the rest are
  // deletions.
  int insertPercent;
};

void PrintTo(const RandomRun& run, std::ostream* os) {
  *os << "spacing " << run.spacing << ", keys below " << run.keyRange << ", " << run.insertPercent
      << " in 100 insertions";
}

class IndexedListRandom : public ::testing::TestWithParam<RandomRun> {};

// 5,000 random insertions, deletions and re-keys; after every step the
// indexed list, a plain list and a set hold the same keys, searches agree,
// and the index is sound.
TEST_P(IndexedListRandom, StaysConsistentWithAPlainList) {
  const RandomRun run = GetParam();
  IndexedList list(run.spacing);
  wuxtest::ListFixture<IntNode, int> plain;
  std::set<int> model;
  std::mt19937 random(20240611u + run.spacing);
  auto anyKey = [&] { return std::uniform_int_distribution<int>(0, run.keyRange - 1)(random); };
  auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  int maxLevels = 0;

  for (int step = 0; step < 5000; ++step) {
    const int key = anyKey();
    const int what = std::uniform_int_distribution<int>(0, 99)(random);
    if (what < run.insertPercent) {
      const bool replace = chance(50);
      auto* node = new IntNode(key);
      const bool linked = list.handle->KeyIntoList(node, key, replace);
      auto* twin = new IntNode(key);
      EXPECT_EQ(plain.funcs.KeyIntoList(plain.owner, twin, key, replace), linked);
      if (!linked) {
        delete node;
        delete twin;
      }
      // The set gets the key whether the node was linked or not: a refused insertion means the key
      // was already present, and a replacement leaves one node with that key.
      model.insert(key);
    } else if (what < run.insertPercent + 15 && !model.empty()) {
      // Re-key a node picked by position.
      const auto position = std::uniform_int_distribution<std::size_t>(0, model.size() - 1)(random);
      // The position is below the set's size, which equals the list's count because the keys are
      // compared after every step, so both lists hold a node there.
      IntNode* node = list.handle->GetItem(static_cast<std::uint32_t>(position));
      IntNode* twin = plain.funcs.GetItem(plain.owner, static_cast<std::uint32_t>(position));
      const int from = node->getkey();
      // Half the moves shift the key by up to 3 to stay near its run, and half jump to any key.
      const int to = chance(50) ? from + std::uniform_int_distribution<int>(-3, 3)(random) : key;
      const bool replace = chance(50);
      const bool moved = list.handle->KeyIntoList(node, to, replace);
      EXPECT_EQ(plain.funcs.KeyIntoList(plain.owner, twin, to, replace), moved);
      if (moved) {
        // A successful move removes the old key and adds the new one; with replace the node that
        // held the new key is gone, so the set still holds it once.
        model.erase(from);
        model.insert(to);
      }
    } else {
      // One deletion in ten targets a refusing node; the flag is written on both lists so that
      // they refuse alike, and writing false clears earlier flags.
      const bool refuse = chance(10);
      if (IntNode* node = list.Find(key)) node->refuse = refuse;
      IntNode* twin = nullptr;
      if (plain.funcs.SearchList(plain.owner, key, &twin, nullptr)) twin->refuse = refuse;
      const bool gone = list.handle->DeleteOne(key, false);
      EXPECT_EQ(plain.funcs.DeleteOne(plain.owner, key, false), gone);
      if (gone) model.erase(key);
    }

    ASSERT_EQ(list.KeysInOrder(), plain.Keys()) << "step " << step;
    ASSERT_EQ(list.KeysInOrder(), Keys(model.begin(), model.end())) << "step " << step;
    for (int probe : {key - 1, key, key + 1, anyKey(), anyKey()}) {
      ASSERT_EQ(SearchOutcome(*list.funcs, list.owner, probe),
                SearchOutcome(plain.funcs, plain.owner, probe))
          << "step " << step << " key " << probe;
    }
    ASSERT_NO_FATAL_FAILURE(list.ExpectSound()) << "step " << step;
    int levels = 0;
    // Counts index levels by following Index from each level to the one above until it is null.
    for (auto* i = list.funcs->Index(); i != nullptr; i = i->Index()) ++levels;
    maxLevels = std::max(maxLevels, levels);
  }
  // Requires at least two levels at some step, so the run tested more than a single index level.
  EXPECT_GE(maxLevels, 2);  // the run reached beyond the first index level
}

INSTANTIATE_TEST_SUITE_P(Spacings, IndexedListRandom,
                         ::testing::Values(RandomRun{2, 600, 55}, RandomRun{3, 800, 55},
                                           RandomRun{4, 1000, 60}, RandomRun{25, 6000, 75}));

// ---- Against the reference list functions -------------------------------------------

// One side of a comparison: list functions of class F over a private chain,
// with a searching observer while asked for.
template <class F>
struct Side {
  // The list functions that the handle is built on; the test reaches Index and the search state
  // through this pointer.
  F* funcs;
  std::unique_ptr<Handle> handle;
  // An observer that searches the list while it is being told of changes, so searches during
  // notifications are part of the comparison.
  wuxtest::SearchingListObserver<IntNode, int> observer;
  bool observed = false;

  explicit Side(int spacing)
      : funcs(new F(nullptr, spacing)), handle(new Handle(funcs)), observer(handle.get()) {
    // The index lists are list functions of their own, open to any search.
    observer.alsoSearch = [this](const int& key) {
      // Also searches the first index level with no output pointers while told, which moves that
      // level's search state as well.
      if (auto* index = funcs->Index()) index->SearchList(index->GetOwner(), key, nullptr, nullptr);
    };
  }
  Side(const Side&) = delete;
  Side& operator=(const Side&) = delete;
  ~Side() {
    // The observer is taken off before the teardown deletions, so it neither hears them nor
    // searches during them.
    Observe(false);
    for (IntNode* n = handle->GetFirst(); n != nullptr; n = handle->GetNext(n)) n->refuse = false;
    handle->DeleteAll();
  }
  void Observe(bool on) {
    // Adds or removes only on a change, so the observer is never added twice or removed when it is
    // absent.
    if (on != observed) on ? handle->AddListNotify(&observer) : handle->RemoveListNotify(&observer);
    observed = on;
  }
  std::string State() { return wuxtest::IndexedListState(funcs); }
  void ExpectSound() { wuxtest::ExpectIndexSound(funcs, handle->GetOwner()); }
};

using Reference = wuxtest::RefIndexedList<IntNode, int>;
using UnreusedNode = wuxtest::Unreused<IntNode>;

class IndexedListAgainstReference : public ::testing::TestWithParam<RandomRun> {};

// Random operations of every kind on an indexed list and on the reference
// list functions: after every step both answer alike, show the same
// picture, keys and search states on every level, and their observers saw
// the same. Insertions at the end, positional insertions that keep the
// order, splices and observers that search while they are told are mixed
// in.
void RunAgainstReference(const RandomRun& run, unsigned seed) {
  struct FreeNodes {
    // freeNodes is declared before both sides, so FreeAll runs after both sides have been
    // destroyed.
    ~FreeNodes() { UnreusedNode::FreeAll(); }
  } freeNodes;
  Side<Funcs> list(run.spacing);
  Side<Reference> reference(run.spacing);
  std::mt19937 random(seed + static_cast<unsigned>(run.spacing));
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  int maxLevels = 0;
  // top stays above every key used so far, so the append and splice steps can create keys that
  // land at the end.
  int top = run.keyRange;  // keys above the range and every key in the list
  auto raiseTop = [&] {
    // Re-keys can place keys above top, so top is raised to the last node's key before it is used.
    if (IntNode* last = list.handle->GetLast()) top = std::max(top, last->getkey());
  };

  // Applies op to both sides and expects the same answer.
  auto both = [&](auto op) {
    // The operation runs on the indexed list first and then on the reference, and their results
    // must compare equal.
    const auto a = op(list);
    const auto b = op(reference);
    EXPECT_EQ(a, b);
  };

  for (int step = 0; step < 4000; ++step) {
    const int key = below(run.keyRange);
    const int what = below(100);
    if (what < 5) {
      const bool on = below(2) == 0;
      list.Observe(on);
      reference.Observe(on);
    } else if (what < run.insertPercent / 2) {
      const bool replace = below(2) == 0;
      both([&](auto& side) {
        auto* node = new UnreusedNode(key);
        const bool linked = side.handle->KeyIntoList(node, key, replace);
        if (!linked) delete node;
        return linked;
      });
    } else if (what < run.insertPercent) {
      raiseTop();
      const int k = ++top;
      both([&](auto& side) { return side.handle->KeyIntoList(new UnreusedNode(k), k, false); });
    } else if (what < run.insertPercent + 8 && list.handle->GetCount() > 0) {
      const auto at = static_cast<std::uint32_t>(below(static_cast<int>(list.handle->GetCount())));
      // The new key is either random or within 2 of the node's own key, which favours moves that
      // stay near the node's run.
      const int to = below(2) == 0 ? key : list.handle->GetItem(at)->getkey() + below(5) - 2;
      const bool replace = below(2) == 0;
      both([&](auto& side) {
        // Each side looks up its own node at the same position, which holds the same key because
        // the states were equal after the last step.
        return side.handle->KeyIntoList(side.handle->GetItem(at), to, replace);
      });
    } else if (what < run.insertPercent + 10 && list.handle->GetCount() > 0) {
      // A positional insertion that keeps the order, where the keys leave room.
      const auto at = static_cast<std::uint32_t>(below(static_cast<int>(list.handle->GetCount())));
      IntNode* after = list.handle->GetItem(at);
      IntNode* next = list.handle->GetNext(after);
      const int k = after->getkey() + 1;
      // Without room the step is skipped along with its checks: for example after key 7 with next
      // key 8, k would be 8, which is taken, while with next key 10, key 8 goes between them.
      if (next != nullptr && next->getkey() <= k) continue;
      // A node appended after the last one raises top, so later appends still land past it.
      if (next == nullptr) top = std::max(top, k);
      both([&](auto& side) { return side.handle->Insert(new UnreusedNode(k), at + 1); });
    } else if (what < run.insertPercent + 12) {
      const bool refuse = below(4) == 0;
      // The flag is set on each side directly instead of through both, because setting it returns
      // nothing to compare.
      for (int i : {0, 1}) {
        IntNode* node = nullptr;
        Handle* h = i == 0 ? list.handle.get() : reference.handle.get();
        if (h->SearchList(key, &node, nullptr)) node->refuse = refuse;
      }
      const bool keep = below(4) == 0;
      both([&](auto& side) {
        IntNode* node = nullptr;
        side.handle->SearchList(key, &node, nullptr);
        const bool gone = side.handle->DeleteOne(key, keep);
        // With keep the deleted node is only unlinked, so the test destroys it; a refused deletion
        // leaves it in the list.
        if (gone && keep) delete node;
        return gone;
      });
    } else if (what < run.insertPercent + 14) {
      const auto start =
          static_cast<std::uint32_t>(below(static_cast<int>(list.handle->GetCount()) + 1));
      // Deletes 0 to 3 nodes from a start that may also be the end, which covers empty and
      // overrunning counts.
      const auto n = static_cast<std::uint32_t>(below(4));
      both([&](auto& side) { return side.handle->DeleteCount(start, n); });
    } else if (what < run.insertPercent + 15 && below(10) == 0) {
      both([&](auto& side) { return side.handle->DeleteAll(); });
    } else if (what < run.insertPercent + 16 && below(5) == 0) {
      raiseTop();
      // Splices five new keys top + 1 to top + 5 at the end, which keeps the order, unlike the
      // splice in KeysOutOfOrderDiscardTheIndex.
      const int from = top + 1;
      top += 5;
      both([&](auto& side) {
        TwuxOwner<IntNode> other;
        for (int k = from; k <= top; ++k)
          side.funcs->Insert(&other, new UnreusedNode(k), wuxListEnd);
        return side.handle->InsertList(&other, wuxListEnd);
      });
    } else {
      both([&](auto& side) {
        IntNode* hit = nullptr;
        IntNode* prev = nullptr;
        const bool found = side.handle->SearchList(key, &hit, &prev);
        // The search count is compared too, so both sides must also agree on the position found.
        return std::make_tuple(found, hit != nullptr ? hit->getkey() : -1,
                               prev != nullptr ? prev->getkey() : -1, side.funcs->CountSearch());
      });
    }
    // The states cover the picture, the keys and the search state of every level, so this requires
    // more than equal keys.
    ASSERT_EQ(list.State(), reference.State()) << "step " << step;
    // Both observers must have seen the same sequence, which also compares the searches they made
    // while being told.
    ASSERT_EQ(list.observer.seen, reference.observer.seen) << "step " << step;
    ASSERT_NO_FATAL_FAILURE(list.ExpectSound()) << "step " << step;
    int levels = 0;
    for (auto* i = list.funcs->Index(); i != nullptr; i = i->Index()) ++levels;
    maxLevels = std::max(maxLevels, levels);
  }
  EXPECT_GE(maxLevels, 2);
  // The observers were on for part of the run, so an empty record would mean nothing was compared.
  EXPECT_FALSE(list.observer.seen.empty());
}

// Three runs per spacing.
TEST_P(IndexedListAgainstReference, EveryStepLeavesTheSameState) {
  for (unsigned seed : {7031u, 11u, 24u}) {
    SCOPED_TRACE(seed);
    RunAgainstReference(GetParam(), seed);
    // A fatal failure stops the remaining seeds, so one broken run does not flood the output.
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Spacings, IndexedListAgainstReference,
                         ::testing::Values(RandomRun{2, 600, 55}, RandomRun{3, 800, 60},
                                           RandomRun{4, 1000, 70}, RandomRun{25, 6000, 80}));

}  // namespace
