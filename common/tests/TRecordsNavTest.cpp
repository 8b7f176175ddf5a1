/*
 * Tests navigators built as TRecordsNav_wux over TwuxListManager_wrap managers: one kind over a
 * keyed list of KeyedRec with int keys, one over a queue of unkeyed QueRec. A bare subclass shows
 * what the base TRecordsNav0 answers by default. The wux navigator is checked for forwarding to
 * its manager, the notices it sends an observer, moving queue records from another navigator with
 * InsertNav, and releasing its manager only once. The last tests hang a follower manager on an
 * owning navigator through ChildrenOfCurrent, so the follower's records are the children of
 * whichever owner record is current, and check what happens when either side goes first.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "RecordingNavObserver.h"
#include "RemovalCountingNav.h"
#include "TRecordsNav.h"
#include "TestRecords.h"
#include "TwuxListManagerM_wrap.h"

namespace {

using wuxtest::KeyedRec;
using wuxtest::QueRec;
using KeyedNode = KeyedRec::Node;
using QueNode = QueRec::Node;
using KeyedNav = TRecordsNav_wux<KeyedRec, int>;
using QueNav = TRecordsNav_wux<QueRec, TwuxNoKey*>;

// Keyed-list navigator through a mode-2 manager wrap; the true flag hands the manager to the
// navigator, and callers delete the navigator through unique_ptr.
KeyedNav* NewKeyedNav() {
  return new KeyedNav(new TwuxListManager_wrap<KeyedRec, int, KeyedNode>(
                          create_TwuxListM<KeyedNode, int>(nullptr), nullptr, 2),
                      true);
}

// The same over a queue-or-stack list, whose records have no key and go in with Push.
QueNav* NewQueNav() {
  return new QueNav(new TwuxListManager_wrap<QueRec, TwuxNoKey*, QueNode>(
                        create_TwuxQueueOrStackM<QueNode>(nullptr), nullptr, 2),
                    true);
}

// Lists tags front to back using only the minimal navigator interface.
std::vector<int> Tags(TRecordsNav0_min<QueRec, TwuxNoKey*>& nav) {
  std::vector<int> tags;
  for (QueRec* r = nav.GetFirst(); r != nullptr; r = nav.GetNext(r)) tags.push_back(r->tag);
  return tags;
}

void PushTags(QueNav& nav, std::initializer_list<int> tags) {
  // ASSERT_TRUE inside a helper returns only from the helper, so a failed Push stops the pushing
  // but the test goes on.
  for (int t : tags) ASSERT_TRUE(nav.Push(new QueRec(t)));
}

// A navigator that implements only what the interface leaves abstract.
class BareNav : public TRecordsNav0<KeyedRec, int> {
 public:
  // Returned by DefaultRec and GetData, so the tests can check which defaults hand it out.
  KeyedRec* defaultRec = nullptr;

  bool AddRec(KeyedRec*, int, bool) override { return false; }
  bool DeleteAll() override { return true; }
  bool DeleteOne(int, bool) override { return false; }
  bool DeleteCount(unsigned, unsigned) override { return false; }
  KeyedRec* GetFirst() override { return nullptr; }
  KeyedRec* GetNext(KeyedRec*) override { return nullptr; }
  KeyedRec* GetLast() override { return nullptr; }
  KeyedRec* GetPrev(KeyedRec*) override { return nullptr; }
  bool GetRec(int, KeyedRec**) override { return false; }
  KeyedRec* GetItem(unsigned) override { return nullptr; }
  unsigned get_Count() override { return 0; }
  KeyedRec* DefaultRec() override { return defaultRec; }
  bool DataExists() override { return false; }
  bool GotoFirst() override { return false; }
  bool GotoLast() override { return false; }
  bool GotoNext() override { return false; }
  bool GotoPrev() override { return false; }
  bool GotoRec(int) override { return false; }
  bool GotoNear(int) override { return false; }
  bool AtFirst() override { return false; }
  bool AtLast() override { return false; }
  int GetKey() override { return 0; }
  keycomp_result KeyComp(int) override { return kcEqual; }
  KeyedRec* SetOrGetKey(int) override { return nullptr; }
  KeyedRec* GetData() override { return defaultRec; }
  bool SetData(KeyedRec*) override { return false; }
  unsigned GetPosition(KeyedRec*) override { return 0; }
  bool GotoPosition(unsigned) override { return false; }
  bool KeyError() override { return false; }
  bool KeyUsed(int) override { return false; }
};

TEST(RecordsNavDefaults, AnswerNeutrally) {
  BareNav nav;
  // The record is not the navigator's, so the test disposes of it at the end.
  auto* record = new KeyedRec(0);
  nav.defaultRec = record;
  // Each default that the base class adds answers zero, false, null or empty; SetKey, Push,
  // Insert, InsertNav and Hide all refuse.
  EXPECT_EQ(nav.NavType(), 0);
  EXPECT_FALSE(nav.IsWuxNav());
  EXPECT_EQ(nav.get_RecNum(), 0u);
  EXPECT_FALSE(nav.SetKey(1, false));
  EXPECT_FALSE(nav.NewData_nokey(record));
  EXPECT_EQ(nav.Pop(), nullptr);  // never the shared default record
  EXPECT_FALSE(nav.Push(record));
  EXPECT_FALSE(nav.Insert(record, 0));
  EXPECT_FALSE(nav.InsertNav(&nav, 0));
  EXPECT_EQ(nav.KeyToStr(), "");
  EXPECT_EQ(nav.GetNextAvailableKey(1), "");
  EXPECT_FALSE(nav.Hide());
  KeyedRec::Dispose(record);
}

TEST(RecordsNavWux, ForwardsToItsManager) {
  std::unique_ptr<KeyedNav> nav(NewKeyedNav());
  auto* observer = new wuxtest::RecordingNavObserver;
  nav->AddNotify(observer);
  // The keyed list holds records in key order whatever order they come in: 30, 10, 20, 40 read
  // back as 10, 20, 30, 40. GetItem counts from zero, so item 2 is 30.
  for (int k : {30, 10, 20}) EXPECT_TRUE(nav->AddRec(new KeyedRec(k), k, false));
  EXPECT_TRUE(nav->NewData(new KeyedRec(40), 40, false));
  EXPECT_EQ(nav->NavType(), 0);
  EXPECT_FALSE(nav->IsWuxNav());
  EXPECT_EQ(nav->get_Count(), 4u);
  EXPECT_EQ(nav->GetFirst()->tag, 10);
  EXPECT_EQ(nav->GetItem(2)->tag, 30);
  KeyedRec* found = nullptr;
  EXPECT_TRUE(nav->GetRec(20, &found));
  EXPECT_EQ(found->tag, 20);
  EXPECT_EQ(nav->GetPrev(found)->tag, 10);

  observer->notices.clear();
  // GotoPosition counts from zero while get_RecNum counts from one: position 1 is the record with
  // key 20, which is record number 2.
  EXPECT_TRUE(nav->GotoPosition(1));
  EXPECT_EQ(nav->GetData()->tag, 20);
  EXPECT_EQ(nav->get_RecNum(), 2u);
  EXPECT_EQ(nav->GetKey(), 20);
  // Changing the current record's key from 20 to 25 keeps it between 10 and 30, so its number
  // stays 2.
  EXPECT_TRUE(nav->SetKey(25, false));
  EXPECT_EQ(nav->get_RecNum(), 2u);
  EXPECT_TRUE(nav->KeyUsed(25));
  EXPECT_FALSE(nav->KeyError());
  // No record has key 35, and GotoNear lands on 30, the one before it.
  EXPECT_TRUE(nav->GotoNear(35));
  EXPECT_EQ(nav->GetData()->tag, 30);
  EXPECT_TRUE(nav->SetData(nav->GetFirst()));
  EXPECT_TRUE(nav->AtFirst());
  // Since the notices were cleared first, GotoPosition(1) shows as navFirst then navNext, followed
  // by one notice each for the key change, GotoNear and SetData.
  EXPECT_EQ(observer->After(),
            (std::vector<TNavNotify0::TNavOpts>{TNavNotify0::navFirst, TNavNotify0::navNext,
                                                TNavNotify0::navKeyChanged, TNavNotify0::navNear,
                                                TNavNotify0::navSetData}));

  // CopyObj copies the current record, the first one since SetData; the caller disposes of the
  // copy.
  KeyedRec* copy = nav->CopyObj();
  EXPECT_EQ(copy->tag, 10);
  KeyedRec::Dispose(copy);
  // A keyed navigator pops nothing.
  EXPECT_EQ(nav->Pop(), nullptr);
  EXPECT_TRUE(nav->DeleteOne(10, false));
  EXPECT_TRUE(nav->DeleteAll());
  nav->RemoveNotify(observer);
}

TEST(RecordsNavWux, ANavigatorThatDoesNotOwnItsManagerLeavesIt) {
  TwuxListManager_wrap<KeyedRec, int, KeyedNode> manager(create_TwuxListM<KeyedNode, int>(nullptr),
                                                         nullptr, 2);
  {
    // With false the manager stays its creator's: neither Destroy nor the navigator's end removes
    // the record or the manager.
    KeyedNav nav(&manager, false);
    nav.AddRec(new KeyedRec(1), 1, false);
    nav.Destroy();  // releases nothing it does not own
    EXPECT_EQ(nav.get_Count(), 1u);
  }
  // The manager reports its count as a plain int.
  EXPECT_EQ(manager.get_Count(), 1);
  manager.DeleteAll();
}

// InsertNav moves queue records in their Pop order.
TEST(RecordsNavInsertNav, MovesRecordsInOrderFromPos) {
  // Position 0 puts the moved records first and position 1 after the first target record. Any
  // position past the end, up to the largest unsigned, appends them, and an empty target takes
  // them as they are. The source ends empty every time.
  const struct {
    std::initializer_list<int> target;
    unsigned pos;
    std::vector<int> expected;
  } cases[] = {
      {{}, 0, {1, 2, 3}},
      {{8, 9}, 1, {8, 1, 2, 3, 9}},
      {{8, 9}, 0, {1, 2, 3, 8, 9}},
      {{8, 9}, 4294967295u, {8, 9, 1, 2, 3}},
      {{8, 9}, 400000000u, {8, 9, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pos);
    std::unique_ptr<QueNav> source(NewQueNav());
    std::unique_ptr<QueNav> target(NewQueNav());
    PushTags(*source, {1, 2, 3});
    PushTags(*target, c.target);
    EXPECT_TRUE(target->InsertNav(source.get(), c.pos));
    EXPECT_EQ(source->get_Count(), 0u);
    EXPECT_EQ(Tags(*target), c.expected);
    target->DeleteAll();
  }
}

TEST(RecordsNavInsertNav, RefusesWhatIsNotAQueueWithoutLosingRecords) {
  std::unique_ptr<QueNav> queue(NewQueNav());
  PushTags(*queue, {1, 2});
  // A navigator cannot take records from itself or from null.
  EXPECT_FALSE(queue->InsertNav(queue.get(), 0));
  EXPECT_FALSE(queue->InsertNav(nullptr, 0));

  // A keyed target refuses the first record, which goes back to the head.
  auto* keyedTarget = new QueNav(
      new TwuxListManager_wrap<QueRec, TwuxNoKey*, QueNode>(
          new TwuxListM<QueNode, TwuxNoKey*>(new TwuxList_base2<QueNode, TwuxNoKey*>(nullptr)),
          nullptr, 2),
      true);
  // The target is built on a plain keyed list rather than a queue-or-stack list.
  EXPECT_FALSE(keyedTarget->InsertNav(queue.get(), 0));
  EXPECT_EQ(Tags(*queue), (std::vector<int>{1, 2}));
  EXPECT_EQ(keyedTarget->get_Count(), 0u);

  // A keyed source pops nothing though it holds records.
  std::unique_ptr<KeyedNav> keyedSource(NewKeyedNav());
  keyedSource->AddRec(new KeyedRec(5), 5, false);
  std::unique_ptr<KeyedNav> keyedTarget2(NewKeyedNav());
  EXPECT_FALSE(keyedTarget2->InsertNav(keyedSource.get(), 0));
  EXPECT_EQ(keyedSource->get_Count(), 1u);

  keyedSource->DeleteAll();
  queue->DeleteAll();
  // keyedTarget is held by no unique_ptr, so it is deleted here.
  delete keyedTarget;
}

// Destroy releases the collection once, whatever the manager's mode.
TEST(RecordsNavDestroy, ReleasesListAndManagerOnce) {
  // Runs mode 0 and mode 2; only in mode 0 does the test go on to key into the list and delete it
  // itself after the navigator is gone.
  for (char mode : {0, 2}) {
    SCOPED_TRACE(static_cast<int>(mode));
    auto* list = create_TwuxListM<KeyedNode, int>(nullptr);
    auto* nav =
        new KeyedNav(new TwuxListManager_wrap<KeyedRec, int, KeyedNode>(list, nullptr, mode), true);
    nav->AddRec(new KeyedRec(1), 1, false);
    nav->DeleteAll();
    // The second Destroy and the delete that follows must release nothing again.
    nav->Destroy();
    nav->Destroy();
    delete nav;
    if (mode == 0) {
      // The list is its holder's, and no observer of the gone manager is left on it.
      auto* record = new KeyedRec(2);
      EXPECT_TRUE(list->KeyIntoListM(list->GetOwner(), record->WrapPtr(), 2, false));
      list->DeleteAllM(list->GetOwner());
      delete list;
    }
  }
}

// A follower manager over the children of the owning navigator's current record.
class ChildrenOfCurrent : public TwuxOwnerGet0<KeyedNode> {
 public:
  explicit ChildrenOfCurrent(TRecordsNav0<KeyedRec, int>* owners) : owners(owners) {}
  // Each owner record gets its own chain, made on first request and kept in chains; while no owner
  // record is current, every request gets the one empty none.
  TwuxOwner<KeyedNode>* GetOwner() override {
    KeyedRec* owner = owners->GetData();
    if (owner == nullptr) return &none;
    auto& chain = chains[owner];
    if (!chain) chain = std::make_unique<TwuxOwner<KeyedNode>>();
    return chain.get();
  }

  // Public so the test can empty each chain before it deletes the follower.
  std::map<KeyedRec*, std::unique_ptr<TwuxOwner<KeyedNode>>> chains;

 private:
  TRecordsNav0<KeyedRec, int>* owners;
  TwuxOwner<KeyedNode> none;
};

TEST(FollowerManager, FollowsItsOwningNavigator) {
  using Follower = TwuxListManagerM_wrap<KeyedRec, int, KeyedNode, int, KeyedRec>;
  std::unique_ptr<KeyedNav> owners(NewKeyedNav());
  for (int k : {1, 2, 3}) owners->AddRec(new KeyedRec(k), k, false);
  ChildrenOfCurrent access(owners.get());
  // The follower's list asks access for its owner, so what it shows depends on which owner record
  // is current.
  auto* follower =
      new Follower(create_TwuxListM<KeyedNode, int>(&access), nullptr, owners.get(), 2);

  // Child tags are owner × 100 + key: owner 2 gets 220 and 225, owner 1 gets 110, 120 and 130.
  auto addChildren = [&](int owner, std::initializer_list<int> keys) {
    ASSERT_TRUE(owners->GotoRec(owner));
    for (int k : keys) ASSERT_TRUE(follower->NewData(new KeyedRec(owner * 100 + k), k, false));
  };
  addChildren(2, {20, 25});
  addChildren(1, {10, 20, 30});
  ASSERT_TRUE(follower->GotoRec(20));
  auto child = [&] { return follower->DataExists() ? follower->GetDataObj()->tag : 0; };

  // Starting on key 20 under owner 1, a move to owner 2 shows 220 at record number 1 (keys 20,
  // 25). Owner 3 has no children, so nothing is current and the number is 0. Back at owner 1 the
  // follower is on 120 again at number 2 (keys 10, 20, 30), and owner 2 again gives 220.
  const struct {
    int owner;
    int child;
    int recNum;
  } moves[] = {{2, 220, 1}, {3, 0, 0}, {1, 120, 2}, {2, 220, 1}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.owner);
    ASSERT_TRUE(owners->GotoRec(m.owner));
    EXPECT_EQ(child(), m.child);
    EXPECT_EQ(follower->get_RecNum(), m.recNum);
  }

  // The children live in access's chains, so each chain is emptied through the follower's list
  // before the follower goes.
  for (auto& entry : access.chains) follower->get_List()->DeleteAllM(entry.second.get());
  delete follower;
  owners->DeleteAll();
}

TEST(FollowerManager, OutlivingItsOwnersManagerIsHarmless) {
  using Follower = TwuxListManagerM_wrap<KeyedRec, int, KeyedNode, int, KeyedRec>;
  using Owners = wuxtest::RemovalCountingNav<KeyedRec, int>;
  // A navigator that counts how often an observer is removed from it.
  auto* owners = new Owners(new TwuxListManager_wrap<KeyedRec, int, KeyedNode>(
                                create_TwuxListM<KeyedNode, int>(nullptr), nullptr, 2),
                            true);
  ChildrenOfCurrent access(owners);
  // A follower leaves the navigator it follows when it goes.
  delete new Follower(create_TwuxListM<KeyedNode, int>(&access), nullptr, owners, 2);
  EXPECT_EQ(owners->removals, 1);

  auto* follower = new Follower(create_TwuxListM<KeyedNode, int>(&access), nullptr, owners, 2);
  bool siblingGone = false;
  auto* sibling = new wuxtest::RecordingNavObserver(&siblingGone);
  owners->AddNotify(sibling);
  // The owners' manager releases every observer registered with it, the
  // follower's among them, and deletes none ...
  owners->Destroy();
  EXPECT_FALSE(sibling->inList());
  EXPECT_FALSE(siblingGone);
  // ... so the follower deletes its observer itself and asks nothing more of
  // the navigator.
  delete follower;
  EXPECT_EQ(owners->removals, 1);
  // Destroy released the sibling without deleting it, so the test deletes it here.
  delete owners;
  delete sibling;
}

}  // namespace
