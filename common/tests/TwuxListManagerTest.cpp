/*
 * Tests for TwuxListManager_wrap, a cursor over a list of wrapped records. It keeps a current
 * record and its record number, falls back to a default record when there is none, and tells
 * registered observers before and after each move, with the reason. The KeyedManager fixture
 * builds a keyed list and registers a RecordingNavObserver whose callback logs the record number
 * at each notice. The records it adds count their own destruction. Further tests cover the
 * ownership modes that decide what the manager deletes, and a typed suite runs queue and stack
 * managers over both record kinds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RecordingNavObserver.h"
#include "TestRecords.h"
#include "TwuxListManager.h"

namespace {

using wuxtest::KeyedRec;
using wuxtest::RecordingNavObserver;
using Notice = RecordingNavObserver::Notice;
using Opts = TNavNotify0::TNavOpts;
using Node = KeyedRec::Node;

// A keyed manager with its protected record operations opened for the tests.
class Manager : public TwuxListManager_wrap<KeyedRec, int, Node> {
 public:
  using TwuxListManager_wrap::get_UnUsedObj;
  using TwuxListManager_wrap::NewData_nokey;
  using TwuxListManager_wrap::TwuxListManager_wrap;
};

// A move is announced twice with the same option: first the before-notice, whose flag is true,
// then the after-notice.
std::vector<Notice> Pair(Opts opts) {
  return {{true, opts}, {false, opts}};
}

class KeyedManager : public ::testing::Test {
 protected:
  int destroyed = 0;
  // What GetDataObj returns when there is no current record; TearDown disposes of it, because mode
  // 2 leaves it alone.
  KeyedRec* defaultRec = new KeyedRec(-1);
  // Declared before the manager, which releases it when it goes.
  std::unique_ptr<RecordingNavObserver> observer = std::make_unique<RecordingNavObserver>();
  // Mode 2 makes the manager delete the list when it goes, but not the default record.
  Manager man{create_TwuxListM<Node, int>(nullptr), defaultRec, 2};
  std::vector<int> told;        // the record number as each after-notice saw it
  std::vector<int> toldBefore;  // and as each before-notice saw it

  void SetUp() override {
    man.AddNotify(observer.get());
    // Logs get_RecNum at each notice, so tests can compare the number before and after a move.
    observer->onNotice = [this](const Notice& n) {
      (n.before ? toldBefore : told).push_back(man.get_RecNum());
    };
  }
  void TearDown() override {
    // The records go first, then the default record, which the manager does not own in this mode.
    man.DeleteAll();
    KeyedRec::Dispose(defaultRec);
  }

  KeyedRec* Add(int key) {
    auto* record = new KeyedRec(key, &destroyed);
    EXPECT_TRUE(man.NewData(record, key, false));
    return record;
  }
  void Fill(std::initializer_list<int> keys) {
    for (int k : keys) Add(k);
    // Clearing the logs leaves each test seeing only the notices caused by what it does after
    // filling.
    observer->notices.clear();
    told.clear();
    toldBefore.clear();
  }
  // 0 means no current record; calling DataExists can itself pick one, as the Reset test shows.
  int Current() { return man.DataExists() ? man.GetDataObj()->tag : 0; }
  std::vector<int> Keys() {
    std::vector<int> keys;
    // Lists tags, which stay with a record when its key changes.
    for (KeyedRec* r = man.GetFirst(); r != nullptr; r = man.GetNext(r)) keys.push_back(r->tag);
    return keys;
  }
};

// One walk over five records: what each step tells the observers, where it
// leaves the cursor, and the record number the observers see.
TEST_F(KeyedManager, WalkTellsObserversWhyTheCurrentRecordMoves) {
  Fill({10, 20, 30, 40, 50});
  struct Step {
    const char* what;
    bool (*act)(Manager&);
    std::vector<Notice> notices;
    int current;
    int recNum;
  };
  // Deleting the current record moves to the next one, or to the previous one at the end,
  // announced as navNext or navPrev. Deleting 30 leaves 40 current as number 3, the deleted
  // record's number. Deleting another record only renumbers, silently: removing 10 takes 40 from
  // number 3 to number 2.
  const Step steps[] = {
      {"first", [](Manager& m) { return m.GotoFirst(); }, Pair(TNavNotify0::navFirst), 10, 1},
      {"by key", [](Manager& m) { return m.GotoRec(30); }, Pair(TNavNotify0::navRec), 30, 3},
      {"next", [](Manager& m) { return m.GotoNext(); }, Pair(TNavNotify0::navNext), 40, 4},
      {"previous", [](Manager& m) { return m.GotoPrev(); }, Pair(TNavNotify0::navPrev), 30, 3},
      {"delete current", [](Manager& m) { return m.DeleteOne(30, false); },
       Pair(TNavNotify0::navNext), 40, 3},
      {"last", [](Manager& m) { return m.GotoLast(); }, Pair(TNavNotify0::navLast), 50, 4},
      {"delete current at the end", [](Manager& m) { return m.DeleteOne(50, false); },
       Pair(TNavNotify0::navPrev), 40, 3},
      {"delete another record", [](Manager& m) { return m.DeleteOne(10, false); }, {}, 40, 2},
      {"delete all", [](Manager& m) { return m.DeleteAll(); }, {}, 0, 0},
  };
  // The before-notice of the first step should see this number.
  int numberBefore = man.get_RecNum();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    observer->notices.clear();
    told.clear();
    toldBefore.clear();
    EXPECT_TRUE(s.act(man));
    EXPECT_EQ(observer->notices, s.notices);
    EXPECT_EQ(Current(), s.current);
    EXPECT_EQ(man.get_RecNum(), s.recNum);
    if (!s.notices.empty()) {
      // Before the move the number is still the one of the record being left.
      EXPECT_EQ(toldBefore, std::vector<int>{numberBefore});
      EXPECT_EQ(told, std::vector<int>{s.recNum});
    }
    // The next step's before-number is this step's after-number.
    numberBefore = s.recNum;
  }
  // All five records are destroyed by the end: three by DeleteOne and two by DeleteAll.
  EXPECT_EQ(destroyed, 5);
}

TEST_F(KeyedManager, AnEmptyListHasNoCurrentRecord) {
  EXPECT_FALSE(man.DataExists());
  EXPECT_FALSE(man.GotoFirst());
  EXPECT_FALSE(man.GotoLast());
  EXPECT_FALSE(man.GotoNext());
  EXPECT_FALSE(man.GotoNear(5));
  EXPECT_FALSE(man.GotoPosition(0));
  EXPECT_FALSE(man.AtFirst());
  EXPECT_EQ(man.get_RecNum(), 0);
  // With no record, the default record stands in.
  EXPECT_EQ(man.GetDataObj(), defaultRec);
  EXPECT_EQ(man.Pop(), nullptr);  // never the shared default record
  EXPECT_FALSE(man.SetKey(1, false));
  // SetKey with no current record fails and raises the key error.
  EXPECT_TRUE(man.KeyError());
  EXPECT_TRUE(observer->notices.empty());
}

TEST_F(KeyedManager, GotoRecWalksWithoutSearchingWhereItCan) {
  Fill({10, 20, 30});
  man.GotoFirst();
  observer->notices.clear();
  // Asking for the current record's key sends nothing; asking for the next record's key steps
  // there as navNext.
  EXPECT_TRUE(man.GotoRec(10));
  EXPECT_TRUE(observer->notices.empty());
  EXPECT_TRUE(man.GotoRec(20));
  EXPECT_EQ(observer->notices, Pair(TNavNotify0::navNext));
  // A missing key leaves the cursor where it was.
  EXPECT_FALSE(man.GotoRec(25));
  EXPECT_EQ(Current(), 20);
  EXPECT_EQ(man.get_RecNum(), 2);
}

TEST_F(KeyedManager, GotoNearTakesTheKeyOrTheRecordBeforeIt) {
  Fill({10, 20, 30});
  const struct {
    int key;
    int current;
    int recNum;
  } cases[] = {{20, 20, 2}, {25, 20, 2}, {5, 10, 1}, {99, 30, 3}, {30, 30, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(man.GotoNear(c.key));
    EXPECT_EQ(Current(), c.current);
    EXPECT_EQ(man.get_RecNum(), c.recNum);
  }
}

TEST_F(KeyedManager, GotoPositionStepsFromTheFirstRecord) {
  Fill({10, 20, 30});
  EXPECT_TRUE(man.GotoPosition(2));
  EXPECT_EQ(Current(), 30);
  EXPECT_EQ(man.get_RecNum(), 3);
  // Position 2 is reached as a first move followed by two next steps, each announced.
  EXPECT_EQ(observer->After(),
            (std::vector<Opts>{TNavNotify0::navFirst, TNavNotify0::navNext, TNavNotify0::navNext}));
  // A position past the end fails but leaves the cursor on the last record.
  EXPECT_FALSE(man.GotoPosition(7));
  EXPECT_TRUE(man.AtLast());
  EXPECT_FALSE(man.AtFirst());
}

TEST_F(KeyedManager, NewDataWithAUsedKeyLeavesTheRecordCurrentButUnlisted) {
  Fill({10, 20});
  auto* record = new KeyedRec(99, &destroyed);
  // Key 20 is taken, so the record is not listed, yet it becomes current as navNew, with the key
  // error set and record number 0 since it has no place.
  EXPECT_FALSE(man.NewData(record, 20, false));
  EXPECT_TRUE(man.KeyError());
  EXPECT_EQ(observer->notices, Pair(TNavNotify0::navNew));
  EXPECT_EQ(man.GetDataObj(), record);
  EXPECT_EQ(man.get_UnUsedObj(), record);
  EXPECT_FALSE(man.ObjInList(record));
  EXPECT_EQ(man.get_RecNum(), 0);
  EXPECT_EQ(man.get_Count(), 2);

  // A free key places it, and it becomes an ordinary record.
  observer->notices.clear();
  // A free key lists the record silently, and at key 15 it becomes number 2, between 10 and 20.
  EXPECT_TRUE(man.SetKey(15, false));
  EXPECT_FALSE(man.KeyError());
  EXPECT_TRUE(observer->notices.empty());
  EXPECT_EQ(man.get_UnUsedObj(), nullptr);
  EXPECT_EQ(man.get_RecNum(), 2);
  EXPECT_EQ(Keys(), (std::vector<int>{10, 99, 20}));
}

TEST_F(KeyedManager, NewDataRefusesRecordsAlreadyInAList) {
  Fill({10});
  KeyedRec* first = man.GetFirst();
  // NewData_nokey refuses a record already in a list, and null, without sending notices.
  EXPECT_FALSE(man.NewData_nokey(first));
  EXPECT_FALSE(man.NewData_nokey(nullptr));
  EXPECT_TRUE(observer->notices.empty());
}

TEST_F(KeyedManager, SetKeyOnAListedRecordMovesItAndTellsOnlyTheKeyChange) {
  Fill({10, 20, 30});
  man.GotoFirst();
  observer->notices.clear();
  told.clear();
  // Moving the current record from key 10 to 25 puts it second; only an after-notice of
  // navKeyChanged is sent, and it carries the new number, 2.
  EXPECT_TRUE(man.SetKey(25, false));
  EXPECT_EQ(observer->notices, (std::vector<Notice>{{false, TNavNotify0::navKeyChanged}}));
  EXPECT_EQ(told, std::vector<int>{2});
  EXPECT_EQ(man.GetKey(), 25);
  EXPECT_EQ(Keys(), (std::vector<int>{20, 10, 30}));  // tags: the record tagged 10 now has key 25

  observer->notices.clear();
  EXPECT_TRUE(man.SetKey(25, false));  // its own key: nothing to do
  // Key 30 is taken and replace is off, so the call fails and sets the key error without sending
  // anything.
  EXPECT_FALSE(man.SetKey(30, false));
  EXPECT_TRUE(man.KeyError());
  EXPECT_TRUE(observer->notices.empty());
  EXPECT_EQ(man.get_Count(), 3);

  EXPECT_TRUE(man.SetKey(30, true));  // replaces the record that held the key
  EXPECT_EQ(man.get_Count(), 2);
  EXPECT_EQ(destroyed, 1);
  // The current record keeps its tag 10 and, now holding key 30, is second of the two.
  EXPECT_EQ(Current(), 10);
  EXPECT_EQ(man.get_RecNum(), 2);
}

TEST_F(KeyedManager, KeysAreLookedUpAndGiven) {
  Fill({10, 20, 30});
  man.GotoRec(20);
  // KeyUsed answers for any listed key, not just the current one.
  EXPECT_TRUE(man.KeyUsed(20));
  EXPECT_TRUE(man.KeyUsed(30));
  EXPECT_FALSE(man.KeyUsed(25));
  // The argument is compared with the current key 20 in the same direction as keycomp, so 25 is
  // kcGreater.
  EXPECT_EQ(man.KeyComp(25), kcGreater);
  EXPECT_EQ(man.KeyComp(15), kcSmaller);
  EXPECT_EQ(man.KeyComp(20), kcEqual);

  KeyedRec* found = nullptr;
  KeyedRec* before = nullptr;
  // As with SearchList, a miss gives the next record and the one before it.
  EXPECT_FALSE(man.SearchKey(25, &found, &before));
  EXPECT_EQ(found->tag, 30);
  EXPECT_EQ(before->tag, 20);

  EXPECT_EQ(man.SetOrGetKey(30)->tag, 30);
  EXPECT_EQ(man.SetOrGetKey(35)->tag, 30);  // no record has 35: the current one takes it
  EXPECT_EQ(man.GetKey(), 35);
  // Index 2 holds the record tagged 30, and indices past the end fall back to the last record.
  EXPECT_EQ(man.GetItem(2)->tag, 30);
  EXPECT_EQ(man.GetItem(99)->tag, 30);
  EXPECT_EQ(man.GetPosition(man.GetFirst()), 0u);
}

TEST_F(KeyedManager, DeleteOneKeepsARecordWhenAsked) {
  Fill({10, 20, 30});
  man.GotoRec(20);
  KeyedRec* kept = man.GetDataObj();
  // true keeps the record: it is unlinked but not destroyed, and the cursor moves on to 30 as
  // number 2; the test disposes of the record.
  EXPECT_TRUE(man.DeleteOne(20, true));
  EXPECT_EQ(destroyed, 0);
  EXPECT_FALSE(kept->WrapPtr()->inList());
  EXPECT_EQ(Current(), 30);
  EXPECT_EQ(man.get_RecNum(), 2);
  KeyedRec::Dispose(kept);
  EXPECT_FALSE(man.DeleteOne(20, false));
}

TEST_F(KeyedManager, DeletingOtherRecordsLeavesTheCursor) {
  Fill({10, 20, 30, 40});
  man.GotoRec(30);
  observer->notices.clear();
  EXPECT_TRUE(man.DeleteOne(40, false));
  // Index 0 removes 10; the cursor stays on 30 with no notice, now as number 2.
  EXPECT_TRUE(man.DeleteCount(0, 1));
  EXPECT_TRUE(observer->notices.empty());
  EXPECT_EQ(Current(), 30);
  EXPECT_EQ(man.get_RecNum(), 2);
}

TEST_F(KeyedManager, DeletingARunWithTheCurrentRecordMovesPastIt) {
  Fill({10, 20, 30, 40});
  man.GotoRec(20);
  observer->notices.clear();
  told.clear();
  // With 20 current, removing 20 and 30 steps the cursor on once per removed current record, each
  // step announced as navNext at number 2, and it ends on 40.
  EXPECT_TRUE(man.DeleteCount(1, 2));
  EXPECT_EQ(observer->After(), std::vector<Opts>(2, TNavNotify0::navNext));
  EXPECT_EQ(told, (std::vector<int>{2, 2}));
  EXPECT_EQ(Current(), 40);
  EXPECT_EQ(man.get_RecNum(), 2);
}

TEST_F(KeyedManager, DeletingTheOnlyRecordLeavesNoCurrentRecordSilently) {
  Fill({10});
  man.GotoFirst();
  observer->notices.clear();
  // When no record remains, nothing is announced and the default record comes back.
  EXPECT_TRUE(man.DeleteOne(10, false));
  EXPECT_TRUE(observer->notices.empty());
  EXPECT_EQ(man.GetDataObj(), defaultRec);
  EXPECT_EQ(man.get_RecNum(), 0);
}

TEST_F(KeyedManager, RecordsInsertedBehindItsBackBecomeCurrent) {
  Fill({10, 30});
  man.GotoFirst();
  observer->notices.clear();
  told.clear();
  auto* record = new KeyedRec(20, &destroyed);
  // The insert goes through the list, not the manager, yet the manager hears of it and makes the
  // new record current as number 2.
  EXPECT_TRUE(
      man.get_List()->KeyIntoListM(man.get_List()->GetOwner(), record->WrapPtr(), 20, false));
  EXPECT_EQ(observer->notices, Pair(TNavNotify0::navNew));
  EXPECT_EQ(man.GetDataObj(), record);
  EXPECT_EQ(told, std::vector<int>{2});

  // An insertion into another chain of the same list is not this cursor's.
  TwuxOwner<Node> otherChain;
  auto* stranger = new KeyedRec(5);
  // The same list functions serve another owner; the manager follows only its own chain.
  EXPECT_TRUE(man.get_List()->KeyIntoListM(&otherChain, stranger->WrapPtr(), 5, false));
  EXPECT_EQ(man.GetDataObj(), record);
  man.get_List()->DeleteAllM(&otherChain);
}

TEST_F(KeyedManager, SetDataObjTakesOnlyRecordsOfItsList) {
  Fill({10, 20});
  auto* stranger = new KeyedRec(7);
  // A record outside the manager's list is refused, and so is the default record below.
  EXPECT_FALSE(man.SetDataObj(stranger));
  EXPECT_TRUE(man.SetDataObj(man.GetFirst()));
  EXPECT_EQ(observer->notices, Pair(TNavNotify0::navSetData));
  EXPECT_EQ(man.get_RecNum(), 1);
  EXPECT_FALSE(man.SetDataObj(defaultRec));
  KeyedRec::Dispose(stranger);
}

TEST_F(KeyedManager, ResetLeavesNoCurrentRecordUntilTheNextLook) {
  Fill({10, 20});
  man.GotoLast();
  observer->notices.clear();
  // Reset drops the cursor without notice, and the next DataExists picks the first record.
  man.Reset();
  EXPECT_EQ(man.get_RecNum(), 0);
  EXPECT_EQ(man.GetDataObj(), defaultRec);
  EXPECT_TRUE(man.DataExists());
  EXPECT_EQ(Current(), 10);
  EXPECT_EQ(man.get_RecNum(), 1);
  EXPECT_TRUE(observer->notices.empty());
}

TEST_F(KeyedManager, CopyObjCopiesTheCurrentRecordOutsideTheList) {
  Fill({10, 20});
  man.GotoLast();
  // The copy carries the tag and is not linked, and the list still holds two records.
  KeyedRec* copy = man.CopyObj();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->tag, 20);
  EXPECT_FALSE(copy->WrapPtr()->inList());
  EXPECT_EQ(man.get_Count(), 2);
  KeyedRec::Dispose(copy);
}

TEST_F(KeyedManager, QueueOperationsAreRefusedOnAKeyedList) {
  Fill({10});
  auto* record = new KeyedRec(1);
  // On a keyed list, Push, Insert and Pop refuse and leave the record unlinked.
  EXPECT_FALSE(man.Push(record));
  EXPECT_FALSE(man.Insert(record, 0));
  EXPECT_FALSE(record->WrapPtr()->inList());
  EXPECT_EQ(man.Pop(), nullptr);
  EXPECT_EQ(man.get_Count(), 1);
  KeyedRec::Dispose(record);
}

TEST_F(KeyedManager, ObserversAreRegisteredOnceAndDeletedWhenRemoved) {
  bool gone = false;
  auto* second = new RecordingNavObserver(&gone);
  man.AddNotify(second);
  // Adding the same observer a second time does not register it twice, as the single pair of
  // notices below shows.
  man.AddNotify(second);
  Manager other{create_TwuxListM<Node, int>(nullptr), nullptr, 2};
  other.AddNotify(second);  // registered here: stays here
  Fill({10, 20});
  second->notices.clear();
  man.GotoFirst();
  EXPECT_EQ(second->notices, Pair(TNavNotify0::navFirst));

  RecordingNavObserver stranger;
  man.RemoveNotify(&stranger);  // not registered: nothing happens to it
  // other never took the observer, so this removes nothing.
  other.RemoveNotify(second);
  EXPECT_FALSE(gone);
  // Removing the observer from the manager that holds it deletes it.
  man.RemoveNotify(second);
  EXPECT_TRUE(gone);
}

// Ownership modes: what the manager deletes when it goes.
class CountedFuncs : public TwuxList_base2<Node, int> {
 public:
  // Sets the flag when destroyed, so a test can tell whether the list holding it was deleted.
  explicit CountedFuncs(bool* gone) : TwuxList_base2(nullptr), gone(gone) {}
  ~CountedFuncs() override { *gone = true; }

 private:
  bool* gone;
};

TEST(ListManagerModes, DeleteWhatTheModeSays) {
  // Modes 1 and 3 delete the default record, modes 2 and 3 delete the list, and mode 0 deletes
  // neither.
  for (char mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(static_cast<int>(mode));
    bool listGone = false;
    int recordsGone = 0;
    auto* list = new TwuxListM<Node, int>(new CountedFuncs(&listGone));
    auto* defaultRec = new KeyedRec(0, &recordsGone);
    delete new Manager(list, defaultRec, mode);
    EXPECT_EQ(recordsGone == 1, mode == 1 || mode == 3);
    EXPECT_EQ(listGone, mode == 2 || mode == 3);
    // Whatever the manager left behind is freed here.
    if (recordsGone == 0) KeyedRec::Dispose(defaultRec);
    if (!listGone) delete list;
  }
}

TEST(ListManagerModes, DeleteListReleasesOnlyAnOwnedList) {
  for (char mode : {0, 2}) {
    bool listGone = false;
    auto* list = new TwuxListM<Node, int>(new CountedFuncs(&listGone));
    {
      Manager man(list, nullptr, mode);
      // DeleteList deletes the list only in mode 2; in mode 0 the manager lets go of it, and the
      // list stays usable.
      man.DeleteList();
      EXPECT_EQ(listGone, mode == 2);
    }
    if (!listGone) {
      // The list lives on without the manager's observer.
      auto* record = new KeyedRec(1);
      EXPECT_TRUE(list->KeyIntoListM(list->GetOwner(), record->WrapPtr(), 1, false));
      list->DeleteAllM(list->GetOwner());
      delete list;
    }
  }
}

// Queue and stack managers.
template <class Rec>
class QueueManager : public ::testing::Test {
 protected:
  using QNode = typename Rec::Node;
  using Man = TwuxListManager_wrap<Rec, TwuxNoKey*, QNode>;

  // A queue-or-stack list owned by the manager through mode 2, with no default record.
  Man man{create_TwuxQueueOrStackM<QNode>(nullptr), nullptr, 2};

  void TearDown() override { man.DeleteAll(); }
  std::vector<int> Tags(Man& m) {
    std::vector<int> tags;
    for (Rec* r = m.GetFirst(); r != nullptr; r = m.GetNext(r)) tags.push_back(r->tag);
    return tags;
  }
  // Pushes tags base + 1 to base + 3 in that order.
  void PushThree(Man& m, int base) {
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(m.Push(new Rec(base + i)));
  }
};

using QueueRecTypes = ::testing::Types<wuxtest::QueRec, wuxtest::StackRec>;
TYPED_TEST_SUITE(QueueManager, QueueRecTypes);

// A queue keeps push order and a stack reverses it.
template <class Rec>
std::vector<int> PushedOrder() {
  if constexpr (std::is_same_v<Rec, wuxtest::QueRec>) return {1, 2, 3};
  return {3, 2, 1};
}

TYPED_TEST(QueueManager, PushMakesTheRecordCurrentAndPopHandsItOver) {
  wuxtest::RecordingNavObserver* observer = new wuxtest::RecordingNavObserver;
  this->man.AddNotify(observer);
  this->PushThree(this->man, 0);
  EXPECT_EQ(this->Tags(this->man), PushedOrder<TypeParam>());
  // Each push is announced as navNew, and the last one pushed, tag 3, is current.
  EXPECT_EQ(observer->After(), std::vector<Opts>(3, TNavNotify0::navNew));
  EXPECT_EQ(this->man.GetDataObj()->tag, 3);
  // The record number is the position plus one: a stack holds tag 3 at index 0, number 1, and a
  // queue holds it at index 2, number 3.
  EXPECT_EQ(this->man.get_RecNum(),
            static_cast<int>(this->man.GetPosition(this->man.GetDataObj())) + 1);

  TypeParam* popped = this->man.Pop();
  ASSERT_NE(popped, nullptr);
  // Pop hands over the head record, tag 1 for a queue and tag 3 for a stack, and the caller
  // disposes of it.
  EXPECT_EQ(popped->tag, PushedOrder<TypeParam>()[0]);
  EXPECT_FALSE(popped->WrapPtr()->inList());
  EXPECT_EQ(this->man.get_Count(), 2);
  TypeParam::Dispose(popped);
  this->man.RemoveNotify(observer);
}

TYPED_TEST(QueueManager, InsertPlacesByPosition) {
  this->PushThree(this->man, 0);
  auto* record = new TypeParam(9);
  // The record lands at index 1 and becomes current as number 2.
  EXPECT_TRUE(this->man.Insert(record, 1));
  EXPECT_EQ(this->man.GetItem(1), record);
  EXPECT_EQ(this->man.GetDataObj(), record);
  EXPECT_EQ(this->man.get_RecNum(), 2);
  EXPECT_FALSE(this->man.Insert(record, 0));  // already in the list
}

TYPED_TEST(QueueManager, InsertListSplicesAndResetsTheOtherCursor) {
  typename TestFixture::Man other{create_TwuxQueueOrStackM<typename TestFixture::QNode>(nullptr),
                                  nullptr, 2};
  this->PushThree(this->man, 0);
  this->PushThree(other, 10);
  ASSERT_TRUE(other.GotoFirst());
  this->man.GotoLast();
  // Splicing at index 1 empties other and resets its cursor, while man's current record, last
  // before the splice, stays current and is now number 6.
  EXPECT_TRUE(this->man.InsertList(&other, 1));
  EXPECT_EQ(other.get_Count(), 0);
  EXPECT_FALSE(other.DataExists());
  EXPECT_EQ(other.get_RecNum(), 0);
  EXPECT_EQ(this->man.get_Count(), 6);
  EXPECT_EQ(this->man.get_RecNum(), 6);
  // Index 1 holds the first of other's records: tag 11 for a queue and tag 13 for a stack.
  EXPECT_EQ(this->man.GetItem(1)->tag, PushedOrder<TypeParam>()[0] + 10);
  // Splicing a manager into itself, or splicing null, fails.
  EXPECT_FALSE(this->man.InsertList(&this->man, 0));
  EXPECT_FALSE(this->man.InsertList(nullptr, 0));
}

}  // namespace
