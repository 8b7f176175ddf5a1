/*
 * Tests that a TwuxListS list reports its changes to registered observers, and that list handles
 * forward to the functions on their chain. The fixture points all three observers' log at one
 * shared vector, so the order across observers is visible as well as each observer's own notices.
 * Each notice holds a before-or-after flag, the node, the change and a last flag. An insert is
 * announced to every observer before and again after the change. A deletion is announced once,
 * before it happens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RecordingListObserver.h"
#include "TestNodes.h"
#include "TwuxList_base2.h"

namespace {

using wuxtest::IntNode;
using Observer = wuxtest::RecordingListObserver<IntNode>;
using Notice = Observer::Notice;

class ListNotify : public ::testing::Test {
 protected:
  // Made by create_TwuxListS, so observers are told; the plain-functions test further down builds
  // the list another way.
  std::unique_ptr<TwuxListS<IntNode, int>> list{create_TwuxListS<IntNode, int>(nullptr)};
  Observer a, b, c;
  std::vector<const void*> order;

  void SetUp() override {
    for (Observer* o : {&a, &b, &c}) o->log = &order;
  }
  void TearDown() override {
    // Observers are unregistered before DeleteAll, so the deletions at teardown reach no observer.
    for (Observer* o : {&a, &b, &c}) list->RemoveListNotify(o);
    list->DeleteAll();
  }
  IntNode* Add(int key) {
    auto* node = new IntNode(key);
    EXPECT_TRUE(list->KeyIntoList(node, key, false));
    return node;
  }
};

TEST_F(ListNotify, ObserversAreToldInRegistrationOrder) {
  list->AddListNotify(&a);
  list->AddListNotify(&b);
  list->AddListNotify(&a);  // already registered: stays first, told once
  IntNode* node = Add(1);
  // First the before-notice goes to a then b, then the after-notice goes to a then b, so a appears
  // twice and never three times.
  EXPECT_EQ(order, (std::vector<const void*>{&a, &b, &a, &b}));
  EXPECT_EQ(a.notices,
            (std::vector<Notice>{{true, node, lnInsert, false}, {false, node, lnInsert, false}}));
  EXPECT_EQ(b.notices, a.notices);
}

TEST_F(ListNotify, RemovingAnObserverLeavesTheOthers) {
  for (Observer* o : {&a, &b, &c}) list->AddListNotify(o);
  list->RemoveListNotify(&a);
  list->RemoveListNotify(&a);  // not registered any more: nothing changes
  Add(1);
  EXPECT_TRUE(a.notices.empty());
  EXPECT_EQ(order, (std::vector<const void*>{&b, &c, &b, &c}));

  // Removed, a can join another list; registered there, it is refused here.
  std::unique_ptr<TwuxListS<IntNode, int>> other(create_TwuxListS<IntNode, int>(nullptr));
  other->AddListNotify(&a);
  // b is already registered here, so this leaves the registrations as they were.
  list->AddListNotify(&b);
  // Refused because a is registered with the other list, which is why Add(2) reaches a with
  // nothing.
  list->AddListNotify(&a);
  Add(2);
  EXPECT_TRUE(a.notices.empty());
  other->RemoveListNotify(&a);
  list->AddListNotify(&a);
  Add(3);
  // Once a is registered here, one insert gives it two notices: the one before and the one after.
  EXPECT_EQ(a.notices.size(), 2u);
}

TEST_F(ListNotify, DeletionIsAnnouncedOnceBeforehandWithItsFlag) {
  list->AddListNotify(&a);
  IntNode* doomed = Add(1);
  IntNode* kept = Add(2);
  a.notices.clear();
  // With false the node is destroyed, and the notice's last flag is true.
  EXPECT_TRUE(list->DeleteOne(1, false));
  EXPECT_EQ(a.notices, (std::vector<Notice>{{true, doomed, lnDelete, true}}));
  a.notices.clear();
  // With true the node is only unlinked, so the flag is false and the test deletes kept itself.
  EXPECT_TRUE(list->DeleteOne(2, true));
  EXPECT_EQ(a.notices, (std::vector<Notice>{{true, kept, lnDelete, false}}));
  delete kept;
}

TEST_F(ListNotify, ReplacementAnnouncesTheOldNodesDeletionThenTheNewInsert) {
  IntNode* old = Add(5);
  list->AddListNotify(&a);
  auto* fresh = new IntNode(5);
  // The true argument replaces the node under key 5, so the old node's deletion is announced
  // before the new node's insert.
  EXPECT_TRUE(list->KeyIntoList(fresh, 5, true));
  EXPECT_EQ(a.notices, (std::vector<Notice>{{true, old, lnDelete, true},
                                            {true, fresh, lnInsert, false},
                                            {false, fresh, lnInsert, false}}));
}

TEST_F(ListNotify, RefusalsAndSplicesSendNothing) {
  IntNode* stubborn = Add(1);
  stubborn->refuse = true;
  list->AddListNotify(&a);
  EXPECT_FALSE(list->DeleteOne(1, false));
  // Refused because stubborn is already linked; a null node is refused as well.
  EXPECT_FALSE(list->Insert(stubborn, 0));
  EXPECT_FALSE(list->Insert(nullptr, 0));

  std::unique_ptr<TwuxListS<IntNode, int>> other(create_TwuxListS<IntNode, int>(nullptr));
  auto* moved = new IntNode(9);
  other->KeyIntoList(moved, 9, false);
  // Splicing another chain in succeeds, yet no observer hears of it.
  EXPECT_TRUE(list->InsertList(other->GetOwner(), wuxListEnd));
  EXPECT_TRUE(a.notices.empty());
  // Cleared so that DeleteAll at teardown can remove the node.
  stubborn->refuse = false;
}

TEST(ListNotifyPlain, PlainListFunctionsIgnoreObservers) {
  TwuxListS<IntNode, int> list(new TwuxList_base<IntNode, int>(nullptr));
  Observer a;
  list.AddListNotify(&a);
  // With plain list functions the observer is not linked in at all.
  EXPECT_FALSE(a.inList());
  list.KeyIntoList(new IntNode(1), 1, false);
  list.DeleteAll();
  EXPECT_TRUE(a.notices.empty());
}

TEST(ListNotifyLifetime, DestroyingTheListReleasesItsObservers) {
  Observer a;
  {
    std::unique_ptr<TwuxListS<IntNode, int>> list(create_TwuxListS<IntNode, int>(nullptr));
    list->AddListNotify(&a);
    EXPECT_TRUE(a.inList());
  }
  EXPECT_FALSE(a.inList());
}

// List handles.
TEST(ListHandles, ForwardToTheirListFunctionsOnTheirChain) {
  std::unique_ptr<TwuxListS<IntNode, int>> one(create_TwuxListS<IntNode, int>(nullptr));
  std::unique_ptr<TwuxListS<IntNode, int>> two(create_TwuxListS<IntNode, int>(nullptr));
  EXPECT_NE(one->GetOwner(), two->GetOwner());
  EXPECT_FALSE(one->IsQueOrStack());
  // The keys go in as 3, 1, 2 and are kept in key order, so the chain reads 1, 2, 3.
  for (int k : {3, 1, 2}) one->KeyIntoList(new IntNode(k), k, false);
  EXPECT_EQ(one->GetCount(), 3u);
  EXPECT_EQ(two->GetCount(), 0u);
  EXPECT_EQ(one->GetFirst()->getkey(), 1);
  EXPECT_EQ(one->GetItem(1)->getkey(), 2);
  IntNode* found = nullptr;
  IntNode* prev = nullptr;
  EXPECT_TRUE(one->SearchList(3, &found, &prev));
  EXPECT_EQ(one->CountSearch(), 2u);
  EXPECT_EQ(one->GetPrev(found), prev);
  // Positions count from zero, so key 3 is at 2 in the chain 1, 2, 3.
  EXPECT_EQ(one->GetPosition(found), 2u);

  // Switching the owner access to another chain leaves the first untouched.
  TwuxOwner<IntNode>* first = one->GetOwner();
  auto* second = new TwuxOwner<IntNode>();
  one->SetOwner(second);
  // The handle now reads the new, empty chain, while the old chain still holds its three nodes.
  EXPECT_EQ(one->GetCount(), 0u);
  one->KeyIntoList(new IntNode(7), 7, false);
  EXPECT_EQ(one->GetCountM(first), 3u);
  EXPECT_TRUE(one->DeleteAll());
  EXPECT_TRUE(one->DeleteAllM(first));
  delete first;  // replaced owners are the caller's
}

TEST(ListHandles, AddRecLinksInKeyOrderAndNeverReplaces) {
  int destroyed = 0;
  std::unique_ptr<TwuxListS<IntNode, int>> list(create_TwuxListS<IntNode, int>(nullptr));
  for (int k : {2, 1}) EXPECT_TRUE(list->AddRec(new IntNode(k, &destroyed), k));
  EXPECT_EQ(list->GetFirst()->getkey(), 1);

  auto* clash = new IntNode(0, &destroyed);
  // Key 2 is already taken, so the record is refused and left unlinked, and neither node is
  // destroyed.
  EXPECT_FALSE(list->AddRec(clash, 2));
  EXPECT_FALSE(clash->inList());
  EXPECT_EQ(list->GetCount(), 2u);
  EXPECT_EQ(destroyed, 0);  // neither the node under the key nor the refused one
  delete clash;
  list->DeleteAll();
}

TEST(ListHandles, DestroyingAHandleLeavesItsNodes) {
  int destroyed = 0;
  auto* node = new IntNode(1, &destroyed);
  {
    std::unique_ptr<TwuxListM<IntNode, int>> list(create_TwuxListM<IntNode, int>(nullptr));
    TwuxOwner<IntNode> owner;
    ASSERT_TRUE(list->KeyIntoListM(&owner, node, 1, false));
    // Passing true only unlinks the node, so it survives for the delete at the end.
    EXPECT_TRUE(list->DeleteOneM(&owner, 1, true));  // taken back before the handle goes
  }
  EXPECT_EQ(destroyed, 0);
  delete node;
}

TEST(ListHandles, SetListFuncsHandsOverOwnership) {
  auto* replaced = new TwuxList_base<IntNode, int>(nullptr);
  TwuxListS<IntNode, int> list(replaced);
  auto* other = new TwuxList_base2<IntNode, int>(nullptr);
  list.set_ListFuncs(other);
  // The handle now uses other, and reads other's owner.
  EXPECT_EQ(list.ListFuncs(), other);
  EXPECT_EQ(list.GetOwner(), other->GetOwner());
  delete replaced;  // still alive, and the handle will not delete it
}

}  // namespace
