/*
 * Tests for TwuxList_base, the functions that keep a chain of nodes in key order through an owner
 * holding the chain's head, tail and count. RecordingFuncs overrides the before and after
 * notification hooks so that each notice's type is logged. The ListBase fixture adds nodes that
 * bump a shared counter when destroyed. After each change it checks that head, tail, count and
 * every node's owner agree with a walk of the chain. Further tests cover splicing and copying
 * chains, keyless, queue and stack nodes, and the owner and owner-access classes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "TestNodes.h"
#include "TwuxList.h"
#include "TwuxList_base.h"

namespace {

using wuxtest::IntNode;
using Keys = std::vector<int>;

// List functions that record the notices they would send.
class RecordingFuncs : public TwuxList_base<IntNode, int> {
 public:
  using TwuxList_base::TwuxList_base;
  // Kept in the order the list sent them, so tests can check which changes were announced and in
  // what sequence.
  std::vector<std::pair<char, int>> notices;  // ('b' or 'a', type)

 protected:
  // Only logs; the change itself goes ahead.
  void NotificationBefore(IntNode*, ListNotify_types t) override { notices.push_back({'b', t}); }
  void NotificationAfter(IntNode*, ListNotify_types t) override { notices.push_back({'a', t}); }
};

class ListBase : public ::testing::Test {
 protected:
  // list.funcs and list.owner are the functions and the chain the tests act on; Keys and Clear
  // come from the fixture as well.
  wuxtest::ListFixture<IntNode, int, RecordingFuncs> list;
  // Raised by each node made through Add when it is destroyed.
  int destroyed = 0;

  // Fails the test if the key is refused; the node is returned either way, and a refused node
  // stays the caller's.
  IntNode* Add(int key) {
    auto* node = new IntNode(key, &destroyed);
    EXPECT_TRUE(list.funcs.KeyIntoList(list.owner, node, key, false));
    return node;
  }
  void Fill(std::initializer_list<int> keys) {
    for (int k : keys) Add(k);
  }
  // Head, tail and count agree with a walk of the chain.
  void ExpectConsistent() {
    auto& f = list.funcs;
    IntNode* last = nullptr;
    std::uint32_t n = 0;
    for (IntNode* node = f.GetFirst(list.owner); node != nullptr; node = f.GetNext(node), ++n) {
      // Every linked node must point back at this owner.
      EXPECT_EQ(node->get_Owner(), list.owner);
      last = node;
    }
    EXPECT_EQ(f.GetLast(list.owner), last);
    EXPECT_EQ(f.GetCount(list.owner), n);
  }
};

TEST_F(ListBase, EmptyChain) {
  auto& f = list.funcs;
  // found and prev start at a recognisable non-null address, so the test can see SearchList
  // overwrite both with null.
  IntNode* found = reinterpret_cast<IntNode*>(&destroyed);
  IntNode* prev = found;
  EXPECT_EQ(f.GetFirst(list.owner), nullptr);
  EXPECT_EQ(f.GetLast(list.owner), nullptr);
  // An empty chain gives null at index 0, and wuxListEnd as the position of null.
  EXPECT_EQ(f.GetItem(list.owner, 0), nullptr);
  EXPECT_EQ(f.GetPosition(list.owner, nullptr), wuxListEnd);
  EXPECT_FALSE(f.SearchList(list.owner, 3, &found, &prev));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(prev, nullptr);
  // CountSearch gives the index where the last search stopped; in an empty chain that is 0.
  EXPECT_EQ(f.CountSearch(), 0u);
  // With nothing to delete, DeleteAll succeeds, while DeleteOne and DeleteCount report that
  // nothing was removed.
  EXPECT_TRUE(f.DeleteAll(list.owner));
  EXPECT_FALSE(f.DeleteOne(list.owner, 3, false));
  EXPECT_FALSE(f.DeleteCount(list.owner, 0, 1));
}

TEST_F(ListBase, KeepsAscendingOrderAndRemembersTheSearch) {
  Fill({1, 3});
  Add(2);
  // Inserting 2 into {1, 3} stopped at index 1, just after node 1.
  EXPECT_EQ(list.funcs.CountSearch(), 1u);
  Fill({10, 0, 7});
  EXPECT_EQ(list.Keys(), (Keys{0, 1, 2, 3, 7, 10}));
  ExpectConsistent();

  IntNode* found = nullptr;
  IntNode* prev = nullptr;
  auto& f = list.funcs;
  EXPECT_FALSE(f.SearchList(list.owner, 5, &found, &prev));  // between two nodes
  // A missed search still sets found to the first larger node and prev to the node before it,
  // which is the place an insert would go.
  EXPECT_EQ(found->getkey(), 7);
  EXPECT_EQ(prev->getkey(), 3);
  // Key 5 stops at index 4, since nodes 0, 1, 2 and 3 lie before 7.
  EXPECT_EQ(f.CountSearch(), 4u);

  EXPECT_FALSE(f.SearchList(list.owner, 99, &found, &prev));  // after the tail
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(prev, f.GetLast(list.owner));
  // Past the tail, found is null, prev is the tail, and the index equals the node count, 6.
  EXPECT_EQ(f.CountSearch(), 6u);

  EXPECT_FALSE(f.SearchList(list.owner, -5, &found, &prev));  // before the head
  EXPECT_EQ(found, f.GetFirst(list.owner));
  EXPECT_EQ(prev, nullptr);
  // Before the head, the index is 0 and prev is null.
  EXPECT_EQ(f.CountSearch(), 0u);

  EXPECT_TRUE(f.SearchList(list.owner, 0, &found, &prev));  // the head
  EXPECT_EQ(found, f.GetFirst(list.owner));
  EXPECT_EQ(prev, nullptr);
  EXPECT_EQ(f.CountSearch(), 0u);

  // GetPrev gives null for the head, for null and for a node outside this chain.
  EXPECT_EQ(f.GetPrev(list.owner, found), nullptr);
  EXPECT_EQ(f.GetPrev(list.owner, nullptr), nullptr);
  IntNode stranger(5);
  EXPECT_EQ(f.GetPrev(list.owner, &stranger), nullptr);
  EXPECT_EQ(f.GetPrev(list.owner, f.GetLast(list.owner))->getkey(), 7);
}

TEST_F(ListBase, AscendingInsertionUsesTheTailFastPath) {
  Fill({1, 2});
  Add(3);
  // The new key goes after the tail, and CountSearch reports its index, 2.
  EXPECT_EQ(list.funcs.CountSearch(), 2u);
  EXPECT_EQ(list.funcs.GetLast(list.owner)->getkey(), 3);
}

TEST_F(ListBase, ItemAndPosition) {
  Fill({1, 2, 3, 4, 5});
  auto& f = list.funcs;
  EXPECT_EQ(f.GetItem(list.owner, 0)->getkey(), 1);
  EXPECT_EQ(f.GetItem(list.owner, 2)->getkey(), 3);
  // An index past the end falls back to the tail: index 7 in a five-node chain gives key 5.
  EXPECT_EQ(f.GetItem(list.owner, 7)->getkey(), 5);
  EXPECT_EQ(f.GetPosition(list.owner, f.GetItem(list.owner, 3)), 3u);
  IntNode stranger(3);
  // A node outside the chain has no position.
  EXPECT_EQ(f.GetPosition(list.owner, &stranger), wuxListEnd);
}

TEST_F(ListBase, KeyIntoListRefusesADuplicateWithoutReplace) {
  Fill({1, 2, 3});
  IntNode* old = list.funcs.GetItem(list.owner, 1);
  auto* node = new IntNode(2, &destroyed);
  // With replace off, the new node stays unlinked and is still the caller's to delete.
  EXPECT_FALSE(list.funcs.KeyIntoList(list.owner, node, 2, false));
  EXPECT_FALSE(node->inList());
  EXPECT_EQ(list.funcs.GetItem(list.owner, 1), old);
  delete node;
}

TEST_F(ListBase, KeyIntoListReplacesTheOldNode) {
  Fill({1, 2, 3});
  list.funcs.notices.clear();
  auto* node = new IntNode(2, &destroyed);
  EXPECT_TRUE(list.funcs.KeyIntoList(list.owner, node, 2, true));
  // The displaced node is destroyed, not just unlinked.
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(list.funcs.GetItem(list.owner, 1), node);
  EXPECT_EQ(list.Keys(), (Keys{1, 2, 3}));
  using N = std::vector<std::pair<char, int>>;
  // The old node's delete is announced before the insert, and only the insert gets an
  // after-notice.
  EXPECT_EQ(list.funcs.notices, (N{{'b', lnDelete}, {'b', lnInsert}, {'a', lnInsert}}));
  ExpectConsistent();
}

TEST_F(ListBase, KeyIntoListNeverLeavesTwoNodesUnderOneKey) {
  Fill({1, 2, 3});
  IntNode* old = list.funcs.GetItem(list.owner, 1);
  // Setting refuse makes the old node refuse deletion, so the replace fails as a whole rather than
  // leaving two nodes under key 2.
  old->refuse = true;
  auto* node = new IntNode(2, &destroyed);
  EXPECT_FALSE(list.funcs.KeyIntoList(list.owner, node, 2, true));
  EXPECT_FALSE(node->inList());
  EXPECT_EQ(list.Keys(), (Keys{1, 2, 3}));
  EXPECT_EQ(list.funcs.GetItem(list.owner, 1), old);
  delete node;
}

TEST_F(ListBase, KeyIntoListMovesANodeLinkedHere) {
  Fill({1, 2, 3, 4});
  IntNode* node = list.funcs.GetItem(list.owner, 1);
  list.funcs.notices.clear();
  // Giving a node of this chain a new key unlinks it and relinks it in order; nothing is
  // destroyed, and only an insert is announced.
  EXPECT_TRUE(list.funcs.KeyIntoList(list.owner, node, 10, false));
  EXPECT_EQ(node->getkey(), 10);
  EXPECT_EQ(list.Keys(), (Keys{1, 3, 4, 10}));
  EXPECT_EQ(list.funcs.GetLast(list.owner), node);
  using N = std::vector<std::pair<char, int>>;
  EXPECT_EQ(list.funcs.notices, (N{{'b', lnInsert}, {'a', lnInsert}}));
  ExpectConsistent();

  // Moving the head and moving to the head.
  EXPECT_TRUE(list.funcs.KeyIntoList(list.owner, list.funcs.GetFirst(list.owner), 5, false));
  // Once the head 1 has moved to key 5 the keys are {3, 4, 5, 10}; then node, holding 10, moves to
  // -1 and becomes the head.
  EXPECT_TRUE(list.funcs.KeyIntoList(list.owner, node, -1, false));
  EXPECT_EQ(list.Keys(), (Keys{-1, 3, 4, 5}));
  ExpectConsistent();
  EXPECT_EQ(destroyed, 0);
}

TEST_F(ListBase, KeyIntoListUnderAnEqualKeyChangesNothing) {
  Fill({1, 2, 3});
  IntNode* node = list.funcs.GetItem(list.owner, 1);
  list.funcs.notices.clear();
  EXPECT_TRUE(list.funcs.KeyIntoList(list.owner, node, 2, false));
  EXPECT_TRUE(list.funcs.KeyIntoList(list.owner, node, 2, true));
  // Re-keying a node with the key it already holds succeeds, changes nothing and sends no notice,
  // with or without replace.
  EXPECT_TRUE(list.funcs.notices.empty());
  EXPECT_EQ(list.funcs.GetItem(list.owner, 1), node);
}

TEST_F(ListBase, KeyIntoListMovingOntoATakenKeyWithReplace) {
  Fill({1, 2, 3});
  IntNode* node = list.funcs.GetItem(list.owner, 0);
  // Node 1 moves onto the taken key 2 with replace: the node that held 2 is destroyed, and the
  // moved node becomes the head of {2, 3}.
  EXPECT_TRUE(list.funcs.KeyIntoList(list.owner, node, 2, true));
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(list.Keys(), (Keys{2, 3}));
  EXPECT_EQ(list.funcs.GetFirst(list.owner), node);
  ExpectConsistent();
}

TEST_F(ListBase, KeyIntoListRefusesBeforeItDeletesAnything) {
  Fill({1, 2, 3});
  wuxtest::ListFixture<IntNode, int, RecordingFuncs> other;
  // This node belongs to the other chain.
  auto* elsewhere = new IntNode(2, &destroyed);
  ASSERT_TRUE(other.funcs.KeyIntoList(other.owner, elsewhere, 2, false));
  list.funcs.notices.clear();

  // A node owned by another chain, and null, are refused even with replace, before the local key 2
  // is touched.
  EXPECT_FALSE(list.funcs.KeyIntoList(list.owner, elsewhere, 2, true));
  EXPECT_FALSE(list.funcs.KeyIntoList(list.owner, nullptr, 2, true));
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(list.Keys(), (Keys{1, 2, 3}));
  EXPECT_EQ(other.Keys(), (Keys{2}));
  EXPECT_TRUE(list.funcs.notices.empty());
}

TEST(ListBaseKeys, NotANumberIsRefused) {
  wuxtest::ListFixture<TwuxNumericKey<double>, double> list;
  auto* a = new TwuxNumericKey<double>();
  auto* b = new TwuxNumericKey<double>();
  ASSERT_TRUE(list.funcs.KeyIntoList(list.owner, a, 1.0, false));
  // NaN is refused both for a new node and for re-keying a linked one, and a keeps 1.0.
  EXPECT_FALSE(list.funcs.KeyIntoList(list.owner, b, std::nan(""), true));
  EXPECT_FALSE(list.funcs.KeyIntoList(list.owner, a, std::nan(""), true));
  EXPECT_EQ(list.Keys(), (std::vector<double>{1.0}));
  EXPECT_FALSE(b->inList());
  delete b;
}

TEST_F(ListBase, DeleteOne) {
  Fill({1, 2, 3});
  EXPECT_TRUE(list.funcs.DeleteOne(list.owner, 2, false));
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(list.funcs.DeleteOne(list.owner, 2, false));
  EXPECT_EQ(list.Keys(), (Keys{1, 3}));

  // A refusing node cannot be deleted, but it can be taken out.
  IntNode* last = list.funcs.GetLast(list.owner);
  last->refuse = true;
  list.funcs.notices.clear();
  // Without the take-out flag, a refusing node stays and no notice is sent.
  EXPECT_FALSE(list.funcs.DeleteOne(list.owner, 3, false));
  EXPECT_TRUE(list.funcs.notices.empty());
  // With true the node is only taken out: it leaves with a cleared next link and delete flag, and
  // the caller deletes it.
  EXPECT_TRUE(list.funcs.DeleteOne(list.owner, 3, true));
  EXPECT_FALSE(last->inList());
  EXPECT_EQ(last->GetNext(), nullptr);
  EXPECT_FALSE(last->get_tobeDeleted());
  EXPECT_EQ(list.Keys(), (Keys{1}));
  ExpectConsistent();
  delete last;
}

TEST_F(ListBase, DeleteAllLeavesOnlyTheRefusingNodes) {
  Fill({1, 2, 3, 4});
  list.funcs.GetItem(list.owner, 1)->refuse = true;
  // DeleteAll reports false when any node stays; the other three are destroyed, and key 2 is left
  // as both head and tail.
  EXPECT_FALSE(list.funcs.DeleteAll(list.owner));
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(list.Keys(), (Keys{2}));
  EXPECT_EQ(list.funcs.GetFirst(list.owner), list.funcs.GetLast(list.owner));
  ExpectConsistent();
}

TEST_F(ListBase, DeleteCount) {
  struct Case {
    std::uint32_t start, n;
    bool result;
    Keys left;
  };
  // Each case is start, count, result and keys left. {1, 2} removes 2 and 3. {3, 5} removes 4 and
  // 5 but reports false because the run ends early. A start past the end removes nothing and
  // fails. A count of zero succeeds with nothing removed.
  const Case cases[] = {{1, 2, true, {1, 4, 5}},
                        {3, 5, false, {1, 2, 3}},
                        {5, 1, false, {1, 2, 3, 4, 5}},
                        {0, 0, true, {1, 2, 3, 4, 5}},
                        {0, 5, true, {}}};
  for (const Case& c : cases) {
    list.Clear();
    Fill({1, 2, 3, 4, 5});
    EXPECT_EQ(list.funcs.DeleteCount(list.owner, c.start, c.n), c.result) << c.start << "," << c.n;
    EXPECT_EQ(list.Keys(), c.left) << c.start << "," << c.n;
    ExpectConsistent();
  }

  // A refusing node is reached and counted, but stays.
  list.Clear();
  Fill({1, 2, 3, 4, 5});
  list.funcs.GetItem(list.owner, 1)->refuse = true;
  // Keys 2 and 3 are reached; 2 refuses and stays but still counts as one of the two, so only 3
  // goes and the call reports true.
  EXPECT_TRUE(list.funcs.DeleteCount(list.owner, 1, 2));
  EXPECT_EQ(list.Keys(), (Keys{1, 2, 4, 5}));
  ExpectConsistent();
}

TEST_F(ListBase, InsertByPosition) {
  struct Case {
    std::uint32_t pos;
    std::uint32_t at;
  };
  // Each case is the requested position and where key 99 ends up, regardless of key order.
  // Position 0 makes it the head, wuxListEnd or any position past the end puts it at index 5 after
  // the tail, and position 2 puts it at index 2.
  const Case cases[] = {{0, 0}, {wuxListEnd, 5}, {2, 2}, {100, 5}};
  for (const Case& c : cases) {
    list.Clear();
    Fill({1, 2, 3, 4, 5});
    auto* node = new IntNode(99, &destroyed);
    EXPECT_TRUE(list.funcs.Insert(list.owner, node, c.pos));
    EXPECT_EQ(list.funcs.GetPosition(list.owner, node), c.at) << c.pos;
    ExpectConsistent();
  }
}

TEST_F(ListBase, RefusedInsertionsSendNoNotice) {
  Fill({1});
  list.funcs.notices.clear();
  IntNode* linked = list.funcs.GetFirst(list.owner);
  // Null, and a node already linked, are refused before any notice goes out.
  EXPECT_FALSE(list.funcs.Insert(list.owner, nullptr, 0));
  EXPECT_FALSE(list.funcs.Insert(list.owner, linked, 0));
  EXPECT_TRUE(list.funcs.notices.empty());
  EXPECT_EQ(list.funcs.GetCount(list.owner), 1u);
}

TEST_F(ListBase, InsertListSplicesAWholeChain) {
  Fill({1, 2, 5});
  wuxtest::ListFixture<IntNode, int, RecordingFuncs> other;
  for (int k : {3, 4})
    ASSERT_TRUE(other.funcs.KeyIntoList(other.owner, new IntNode(k, &destroyed), k, false));
  list.funcs.notices.clear();

  // Splicing at index 2 puts the other chain's 3 and 4 before the node at that index and empties
  // the other owner; a splice sends no notices.
  EXPECT_TRUE(list.funcs.InsertList(list.owner, other.owner, 2));
  EXPECT_EQ(list.Keys(), (Keys{1, 2, 3, 4, 5}));
  EXPECT_EQ(other.funcs.GetFirst(other.owner), nullptr);
  EXPECT_EQ(other.funcs.GetLast(other.owner), nullptr);
  EXPECT_EQ(other.funcs.GetCount(other.owner), 0u);
  EXPECT_TRUE(list.funcs.notices.empty());
  ExpectConsistent();

  EXPECT_TRUE(list.funcs.InsertList(list.owner, other.owner, 0));  // empty: nothing to do
  EXPECT_FALSE(list.funcs.InsertList(list.owner, list.owner, 0));  // the same chain

  // Both keys are free in the emptied chain, so the results go unchecked.
  for (int k : {8, 9}) other.funcs.KeyIntoList(other.owner, new IntNode(k, &destroyed), k, false);
  // wuxListEnd appends after the tail, and position 0 below prepends before the head.
  EXPECT_TRUE(list.funcs.InsertList(list.owner, other.owner, wuxListEnd));
  EXPECT_EQ(list.Keys(), (Keys{1, 2, 3, 4, 5, 8, 9}));
  for (int k : {-2, -1}) other.funcs.KeyIntoList(other.owner, new IntNode(k, &destroyed), k, false);
  EXPECT_TRUE(list.funcs.InsertList(list.owner, other.owner, 0));
  EXPECT_EQ(list.Keys(), (Keys{-2, -1, 1, 2, 3, 4, 5, 8, 9}));
  ExpectConsistent();
}

TEST_F(ListBase, CopyListCopiesIntoAManyChainHandle) {
  Fill({1, 2, 3});
  TwuxListM<IntNode, int> target(new TwuxList_base<IntNode, int>(nullptr));
  TwuxOwner<IntNode>* targetOwner = target.GetOwner();
  // The target starts with key 7, so that clearing it can be seen.
  ASSERT_TRUE(target.KeyIntoListM(targetOwner, new IntNode(7, &destroyed), 7, false));

  // The last argument clears the target first; the copies are new nodes, not the originals.
  EXPECT_TRUE(list.funcs.CopyList(list.owner, &target, targetOwner, true));
  EXPECT_EQ(destroyed, 1);  // the target was cleared first
  Keys copied;
  for (IntNode* n = target.GetFirstM(targetOwner); n; n = target.GetNext(n))
    copied.push_back(n->getkey());
  EXPECT_EQ(copied, (Keys{1, 2, 3}));
  EXPECT_NE(target.GetFirstM(targetOwner), list.funcs.GetFirst(list.owner));

  // Without clear, copies of keys the target holds are refused and deleted.
  EXPECT_FALSE(list.funcs.CopyList(list.owner, &target, targetOwner, false));
  // Each of the three copies finds its key taken and is deleted, so destroyed goes from 1 to 4
  // while the target keeps its three nodes.
  EXPECT_EQ(destroyed, 4);
  EXPECT_EQ(target.GetCountM(targetOwner), 3u);
  // A null target list is refused.
  EXPECT_FALSE(list.funcs.CopyList(list.owner, nullptr, targetOwner, false));
  target.DeleteAllM(targetOwner);
}

TEST(ListBaseCopy, NodesThatCannotCopyThemselvesAreSkipped) {
  wuxtest::ListFixture<TwuxNumericKey<int>, int> list;
  ASSERT_TRUE(list.funcs.KeyIntoList(list.owner, new TwuxNumericKey<int>(), 1, false));
  TwuxListM<TwuxNumericKey<int>, int> target(new TwuxList_base<TwuxNumericKey<int>, int>(nullptr));
  // A TwuxNumericKey<int> node yields no copy, so CopyList succeeds with nothing added.
  EXPECT_TRUE(list.funcs.CopyList(list.owner, &target, target.GetOwner(), false));
  EXPECT_EQ(target.GetCountM(target.GetOwner()), 0u);
}

TEST(ListBaseKeyless, BareKeylessNodesArePlacedByPosition) {
  wuxtest::ListFixture<TwuxNoKey, TwuxNoKey*> list;
  auto* a = new TwuxNoKey();
  auto* b = new TwuxNoKey();
  EXPECT_TRUE(list.funcs.KeyIntoList(list.owner, a, a, false));
  EXPECT_FALSE(list.funcs.KeyIntoList(list.owner, b, b, false));  // every key is equal
  EXPECT_TRUE(list.funcs.Insert(list.owner, b, wuxListEnd));
  EXPECT_EQ(list.funcs.GetPrev(list.owner, b), a);  // found by identity
  // Both nodes are removed by index, since no key can tell them apart.
  EXPECT_TRUE(list.funcs.DeleteCount(list.owner, 0, 2));
}

TEST(ListBaseQueue, QueueAndStackNodesOrderThemselves) {
  wuxtest::ListFixture<TwuxQueObj, TwuxNoKey*> queue;
  wuxtest::ListFixture<TwuxStackObj, TwuxNoKey*> stack;
  TwuxQueObj* q[3];
  TwuxStackObj* s[3];
  for (int i = 0; i < 3; ++i) {
    q[i] = new TwuxQueObj();
    s[i] = new TwuxStackObj();
    // Each node is keyed by its own address, as a keyless node requires.
    ASSERT_TRUE(queue.funcs.KeyIntoList(queue.owner, q[i], q[i], false));
    ASSERT_TRUE(stack.funcs.KeyIntoList(stack.owner, s[i], s[i], false));
  }
  EXPECT_EQ(queue.funcs.GetFirst(queue.owner), q[0]);
  EXPECT_EQ(queue.funcs.GetLast(queue.owner), q[2]);
  // Each stack node goes before every other, so the last one added is the head.
  EXPECT_EQ(stack.funcs.GetFirst(stack.owner), s[2]);
  EXPECT_EQ(stack.funcs.GetLast(stack.owner), s[0]);
  // The predecessor of a middle node is found by identity, not by key.
  EXPECT_EQ(queue.funcs.GetPrev(queue.owner, q[1]), q[0]);
  EXPECT_EQ(stack.funcs.GetPrev(stack.owner, s[1]), s[2]);
  EXPECT_TRUE(queue.funcs.DeleteAll(queue.owner));
  EXPECT_TRUE(stack.funcs.DeleteAll(stack.owner));
}

// Chain owners and owner access.
struct OpenOwner : TwuxOwner<IntNode> {
  using TwuxOwner::deleteAll;
};

TEST(ChainOwner, StartsEmptyAndDeleteAllClearsOwnersFirst) {
  OpenOwner empty;
  EXPECT_EQ(empty.GetHead(), nullptr);
  EXPECT_EQ(empty.GetTail(), nullptr);
  // deleteAll on an empty owner succeeds.
  EXPECT_TRUE(empty.deleteAll());

  // Nodes whose destructor checks that they were unlinked first.
  int destroyed = 0;
  TwuxOwnerGet<IntNode> access;
  auto* owner = new OpenOwner();
  // The access starts with an owner of its own; that owner is deleted here, because SetOwner
  // leaves a replaced owner to the caller.
  delete access.GetOwner();
  access.SetOwner(owner);
  // The functions are built over this access rather than nullptr.
  TwuxList_base<IntNode, int> funcs(&access);
  for (int k : {1, 2, 3}) funcs.KeyIntoList(owner, new IntNode(k, &destroyed), k, false);
  // The owner's own deleteAll destroys all three nodes and resets head, tail and count.
  EXPECT_TRUE(owner->deleteAll());
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(owner->GetHead(), nullptr);
  EXPECT_EQ(owner->GetTail(), nullptr);
  EXPECT_EQ(funcs.GetCount(owner), 0u);
}

TEST(OwnerAccess, SetOwnerTakesTheNewOwnerOver) {
  TwuxOwner<IntNode>* original = nullptr;
  auto* before = new TwuxOwner<IntNode>();
  auto* after = new TwuxOwner<IntNode>();
  {
    TwuxOwnerGet<IntNode> access;
    // The owner the access made for itself.
    original = access.GetOwner();
    access.SetOwner(before);
    EXPECT_EQ(access.GetOwner(), before);
    access.SetOwner(after);
    EXPECT_EQ(access.GetOwner(), after);
  }
  // Replaced owners are the caller's to delete; the last one went with the
  // access (LeakSanitizer checks both halves).
  delete original;
  delete before;
}

}  // namespace
