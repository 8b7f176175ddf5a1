/*
 * Tests plain TPointXY points, reference-counted TPointXY_share points, and the TSharedPt
 * functions that manage slots holding them. A slot is a TPointXY0* variable: AssignPt makes two
 * slots share one point, UnShare gives a slot a private copy, and DeletePt drops the slot's
 * reference, freeing a shared point when its last holder goes. A process-wide share-code registry
 * supports saving and loading: getShareCode numbers points with several holders as they are met,
 * getFromShareList hands out one point per code while loading, and ClearShareCodes resets both.
 * The registry and the alive counters are shared state, so the SharedPoints fixture clears them
 * around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "CountedGeometry.h"
#include "TPointXY.h"
#include "TSharedPt.h"

namespace {

using wuxtest::CountedPt;

// A counted shared point whose reference count a test can turn directly.
class CountedSharePt : public wuxtest::CountedSharePt {
 public:
  using TPointXY_share::Decr_refcount;
  using TPointXY_share::Incr_refcount;
};

// A point whose SetXY records that it was used.
class TracingPt : public TPointXY {
 public:
  using TPointXY::operator=;
  void SetXY(double x0, double y0) override {
    ++setXYCalls;
    TPointXY::SetXY(x0, y0);
  }
  int setXYCalls = 0;
};

// dynamic_cast to a reference throws std::bad_cast when the point is not a TPointXY_share.
int Count(TPointXY0* pt) {
  return dynamic_cast<TPointXY_share&>(*pt).RefCount();
}

// Every test starts and ends with an empty share-code registry.
class SharedPoints : public ::testing::Test {
 protected:
  // The alive counters are static, so they are zeroed for each test to count only its own points.
  void SetUp() override {
    TSharedPt::ClearShareCodes();
    CountedPt::alive = 0;
    CountedSharePt::alive = 0;
  }
  void TearDown() override { TSharedPt::ClearShareCodes(); }
};

TEST(Points, PlainPointIsAValue) {
  TPointXY a(1.5, -2.0);
  // Copying a plain point copies its coordinates; the two then change independently.
  TPointXY b = a;
  b.setX(7.0);
  EXPECT_EQ(a.getX(), 1.5);
  EXPECT_EQ(b.getX(), 7.0);
  EXPECT_EQ(b.getY(), -2.0);
  EXPECT_FALSE(a.IsShareable());
  EXPECT_FALSE(a.IsShared());
  EXPECT_EQ(a.ShareCode(), 0u);
  EXPECT_TRUE(a.okToDelete());

  const TPointXY0* none = nullptr;
  // Built from a null pointer the point is (0, 0); from a non-null one it copies the coordinates.
  const TPointXY fromNull(none);
  EXPECT_EQ(fromNull.getX(), 0.0);
  const TPointXY fromPointer(&a);
  EXPECT_EQ(fromPointer.getY(), -2.0);
}

TEST(Points, AssignmentGoesThroughTheVirtualCopy) {
  TracingPt target;
  const TPointXY source(3.0, 4.0);
  target = source;
  const TPointXY0& asBase = source;
  target = asBase;
  // Each of the two assignments goes through SetXY once.
  EXPECT_EQ(target.setXYCalls, 2);
  EXPECT_EQ(target.getX(), 3.0);
  EXPECT_EQ(target.getY(), 4.0);
}

TEST(Points, ProcessWidePoints) {
  EXPECT_EQ(defaultPt().getX(), 0.0);
  EXPECT_EQ(defaultPt().getY(), 0.0);
  EXPECT_FALSE(defaultPt().okToDelete());
  // infinPt and infinPt_neg stand at ±1e8 on both axes; defaultPt is one object and is never
  // deletable.
  EXPECT_EQ(infinPt().getX(), 1e8);
  EXPECT_EQ(infinPt().getY(), 1e8);
  EXPECT_EQ(infinPt_neg().getX(), -1e8);
  EXPECT_EQ(infinPt_neg().getY(), -1e8);
  EXPECT_EQ(&defaultPt(), &defaultPt());
  EXPECT_EQ(TSharedPt::defaultPoint().getX(), 0.0);
}

TEST(Points, SharePointStartsWithOneHolderAndCopiesOnlyCoordinates) {
  TPointXY_share a;
  EXPECT_EQ(a.getX(), 0.0);
  // A new share point has one holder and no code; it is shareable, but not shared until a second
  // holder takes it.
  EXPECT_EQ(a.RefCount(), 1);
  EXPECT_EQ(a.ShareCode(), 0u);
  EXPECT_TRUE(a.IsShareable());
  EXPECT_FALSE(a.IsShared());

  TPointXY0* slot = new TPointXY_share(TPointXY(2.0, 3.0));
  TPointXY0* other = nullptr;
  TSharedPt::AssignPt(&slot, &other);
  // After AssignPt the slot's point has two holders, yet copy construction and assignment take
  // only the coordinates, and each result keeps its own count of 1.
  TPointXY_share copy(dynamic_cast<TPointXY_share&>(*slot));
  EXPECT_EQ(copy.getX(), 2.0);
  EXPECT_EQ(copy.RefCount(), 1);
  a = copy;
  EXPECT_EQ(a.getY(), 3.0);
  EXPECT_EQ(a.RefCount(), 1);
  TSharedPt::DeletePt(&slot);
  TSharedPt::DeletePt(&other);
}

TEST(Points, ReferenceCountNeverWraps) {
  CountedSharePt* pt = new CountedSharePt();
  // Two decrements from 1 stop at 0 instead of going negative.
  pt->Decr_refcount();
  pt->Decr_refcount();
  EXPECT_EQ(pt->RefCount(), 0);
  // 70000 increments stop at 65535 in 16 bits, and a decrement then leaves the count there.
  for (int i = 0; i < 70000; ++i) pt->Incr_refcount();
  EXPECT_EQ(static_cast<std::uint16_t>(pt->RefCount()), 65535);
  pt->Decr_refcount();
  EXPECT_EQ(static_cast<std::uint16_t>(pt->RefCount()), 65535);
  delete pt;
}

// ---- Slots ---------------------------------------------------------------------

TEST_F(SharedPoints, DeletePtFreesPlainPointsButNeverDefaultPt) {
  TPointXY0* slot = new CountedPt(1, 2);
  ASSERT_EQ(CountedPt::alive, 1);
  TSharedPt::DeletePt(&slot);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(CountedPt::alive, 0);

  // DeletePt on the default point only clears the slot; the point stays.
  slot = &defaultPt();
  TSharedPt::DeletePt(&slot);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(defaultPt().getX(), 0.0);

  // An empty slot and a null slot pointer are both no-ops.
  TSharedPt::DeletePt(&slot);
  TSharedPt::DeletePt(nullptr);
}

TEST_F(SharedPoints, CreatePtMakesThePointKindAsked) {
  TPointXY0* shared = TSharedPt::CreatePt(true);
  TPointXY0* plain = TSharedPt::CreatePt(false);
  EXPECT_TRUE(shared->IsShareable());
  EXPECT_EQ(Count(shared), 1);
  EXPECT_FALSE(plain->IsShareable());
  EXPECT_EQ(shared->getX(), 0.0);
  EXPECT_EQ(plain->getY(), 0.0);
  TSharedPt::DeletePt(&shared);  // count 1 -> 0: freed
  TSharedPt::DeletePt(&plain);
  EXPECT_EQ(shared, nullptr);
}

TEST_F(SharedPoints, AssignPtMakesAPlainPointShareable) {
  TPointXY0* a = new CountedPt(5, 6);
  TPointXY0* b = new CountedPt(0, 0);
  // AssignPt turns a's plain point into a share point with the same coordinates and frees the
  // point b held. It then puts the share point in both slots with a count of 2.
  TSharedPt::AssignPt(&a, &b);
  EXPECT_EQ(CountedPt::alive, 0);  // the plain point of a and the old point of b
  EXPECT_EQ(a, b);
  EXPECT_TRUE(a->IsShareable());
  EXPECT_TRUE(a->IsShared());
  EXPECT_EQ(Count(a), 2);
  EXPECT_EQ(a->getX(), 5.0);
  EXPECT_EQ(a->getY(), 6.0);

  TSharedPt::AssignPt(&a, &b);  // already the same point
  EXPECT_EQ(Count(a), 2);

  // Releasing one slot drops the count to 1, and a point with one holder is no longer shared.
  TSharedPt::DeletePt(&a);
  EXPECT_EQ(Count(b), 1);
  EXPECT_FALSE(b->IsShared());
  TSharedPt::DeletePt(&b);
}

TEST_F(SharedPoints, AssignPtFromAnEmptySlotDoesNothing) {
  TPointXY0* empty = nullptr;
  TPointXY0* b = new CountedPt(1, 1);
  // Nothing is assigned from an empty slot, and b keeps its point.
  TSharedPt::AssignPt(&empty, &b);
  EXPECT_EQ(CountedPt::alive, 1);
  EXPECT_EQ(empty, nullptr);
  TSharedPt::DeletePt(&b);
}

TEST_F(SharedPoints, UnShareGivesThisSlotAPrivateCopy) {
  TPointXY0* shared = new CountedSharePt();
  shared->SetXY(2, 3);
  TPointXY0* other = nullptr;
  TSharedPt::AssignPt(&shared, &other);
  ASSERT_EQ(Count(other), 2);

  TPointXY0* mine = other;
  // UnShare swaps the shared point in this slot for a plain copy and gives back one reference; the
  // share point survives with its other holder.
  TSharedPt::UnShare(&mine);
  EXPECT_NE(mine, shared);
  EXPECT_FALSE(mine->IsShareable());
  EXPECT_EQ(mine->getX(), 2.0);
  EXPECT_EQ(Count(shared), 1);
  EXPECT_EQ(CountedSharePt::alive, 1);

  TPointXY0* plain = mine;
  // A plain point is left in place.
  TSharedPt::UnShare(&mine);
  EXPECT_EQ(mine, plain);

  TSharedPt::DeletePt(&mine);
  TSharedPt::DeletePt(&shared);
  EXPECT_EQ(CountedSharePt::alive, 0);
}

// ---- Share codes -----------------------------------------------------------------

TEST_F(SharedPoints, GetShareCodeNumbersSharedPointsInTheOrderMet) {
  TPointXY0* lone = TSharedPt::CreatePt(true);
  TPointXY plain(1, 1);
  // A point with one holder and a plain point both get code 0 and are not listed.
  EXPECT_EQ(TSharedPt::getShareCode(lone, true), 0u);
  EXPECT_EQ(lone->ShareCode(), 0u);
  EXPECT_EQ(TSharedPt::getShareCode(&plain, true), 0u);
  EXPECT_EQ(TSharedPt::sharedPtListSize(), 0u);

  TPointXY0* p = TSharedPt::CreatePt(true);
  TPointXY0* pHolder = nullptr;
  TSharedPt::AssignPt(&p, &pHolder);
  TPointXY0* q = TSharedPt::CreatePt(true);
  TPointXY0* qHolder = nullptr;
  TSharedPt::AssignPt(&q, &qHolder);

  // First sighting without numbering reads as 0, but the point is numbered.
  EXPECT_EQ(TSharedPt::getShareCode(q, false), 0u);
  EXPECT_EQ(q->ShareCode(), 1u);
  EXPECT_EQ(TSharedPt::getShareCode(q, false), 1u);
  // Codes follow the order points are met: q first as 1, then p as 2. Asking again returns the
  // same code, and list entry code − 1 holds each point.
  EXPECT_EQ(TSharedPt::getShareCode(p, true), 2u);
  EXPECT_EQ(TSharedPt::getShareCode(p, true), 2u);
  EXPECT_EQ(TSharedPt::shareCount(), 2u);
  ASSERT_EQ(TSharedPt::sharedPtListSize(), 2u);
  EXPECT_EQ(TSharedPt::sharedPtListAt(0), q);
  EXPECT_EQ(TSharedPt::sharedPtListAt(1), p);

  TSharedPt::ClearShareCodes();
  EXPECT_EQ(p->ShareCode(), 0u);
  EXPECT_EQ(q->ShareCode(), 0u);
  EXPECT_EQ(TSharedPt::shareCount(), 0u);
  EXPECT_EQ(TSharedPt::sharedPtListSize(), 0u);
  EXPECT_EQ(Count(p), 2);                           // clearing releases nothing a holder took
  EXPECT_EQ(TSharedPt::getShareCode(p, true), 1u);  // numbering restarts

  for (TPointXY0** slot : {&lone, &p, &pHolder, &q, &qHolder}) TSharedPt::DeletePt(slot);
}

TEST_F(SharedPoints, GetFromShareListGrowsTheListAndReturnsOnePointPerCode) {
  // Code 3 grows the list to three entries, leaving the first two empty, and makes a share point
  // with the given coordinates at entry 2.
  TPointXY0* third = TSharedPt::getFromShareList(3, TPointXY(7, 8));
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->IsShareable());
  EXPECT_EQ(third->getX(), 7.0);
  EXPECT_EQ(third->getY(), 8.0);
  EXPECT_EQ(TSharedPt::sharedPtListSize(), 3u);
  EXPECT_EQ(TSharedPt::sharedPtListAt(0), nullptr);
  EXPECT_EQ(TSharedPt::sharedPtListAt(1), nullptr);
  EXPECT_EQ(TSharedPt::sharedPtListAt(2), third);

  // A code already loaded returns the same point and ignores the new coordinates.
  EXPECT_EQ(TSharedPt::getFromShareList(3, TPointXY(1, 1)), third);
  EXPECT_EQ(third->getX(), 7.0);

  TPointXY0* first = TSharedPt::getFromShareList(1, TPointXY(1, 2));
  EXPECT_NE(first, third);
  EXPECT_EQ(TSharedPt::sharedPtListSize(), 3u);
  // Code 0 means unshared and gives no point.
  EXPECT_EQ(TSharedPt::getFromShareList(0, TPointXY(1, 2)), nullptr);

  // Clearing after a load in which codes 1 and 3 were used skips entry 2 and
  // releases the points no holder took.
  TSharedPt::ClearShareCodes();
  EXPECT_EQ(TSharedPt::sharedPtListSize(), 0u);
}

TEST_F(SharedPoints, AHugeCodeFromACorruptFileAllocatesNoEmptyEntries) {
  const std::uint32_t huge = 4000000000u;
  TPointXY0* pt = TSharedPt::getFromShareList(huge, TPointXY(1, 1));
  ASSERT_NE(pt, nullptr);
  // The list reports four billion entries, although only the last one holds a point.
  EXPECT_EQ(TSharedPt::sharedPtListSize(), huge);
  EXPECT_EQ(TSharedPt::sharedPtListAt(huge - 1), pt);
  EXPECT_EQ(TSharedPt::sharedPtListAt(5), nullptr);
}

// Holders that take a loaded point give back exactly the references they
// took: the point lives while one of them holds it and goes with the last,
// in whatever order they let go and whether the registry is cleared before
// or after.
TEST_F(SharedPoints, LoadedPointIsFreedByItsLastHolderInAnyOrder) {
  std::array<int, 3> order = {0, 1, 2};
  do {
    for (bool clearFirst : {true, false}) {
      SCOPED_TRACE(testing::Message()
                   << order[0] << order[1] << order[2] << " clearFirst " << clearFirst);
      TSharedPt::ClearShareCodes();
      std::array<TPointXY0*, 3> holders = {nullptr, nullptr, nullptr};
      for (TPointXY0*& holder : holders) {
        // Each holder loads code 1 and assigns it into its slot. Three holders give a count of 3,
        // so the registry's creation reference passes to the first holder rather than staying with
        // the registry.
        TPointXY0* loaded = TSharedPt::getFromShareList(1, TPointXY(4, 5));
        TSharedPt::AssignPt(&loaded, &holder);
      }
      TPointXY0* pt = holders[0];
      ASSERT_EQ(holders[1], pt);
      ASSERT_EQ(holders[2], pt);
      EXPECT_EQ(Count(pt), 3);
      // With clearFirst the registry drops its entry before any holder lets go; without it, the
      // entry is still there when the point is freed.
      if (clearFirst) TSharedPt::ClearShareCodes();

      TSharedPt::DeletePt(&holders[order[0]]);
      TSharedPt::DeletePt(&holders[order[1]]);
      EXPECT_EQ(Count(pt), 1);
      EXPECT_FALSE(pt->IsShared());
      TSharedPt::DeletePt(&holders[order[2]]);
      if (!clearFirst) {
        // The registry forgot the point when it was freed.
        EXPECT_EQ(TSharedPt::sharedPtListAt(0), nullptr);
        TSharedPt::ClearShareCodes();
      }
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(SharedPoints, IncrRefCountAdoptsTheCreationReferenceToo) {
  TPointXY0* pt = TSharedPt::getFromShareList(2, TPointXY(1, 1));
  TPointXY0* holder = pt;
  // The first holder takes over the creation reference, so the count stays 1; only the second
  // raises it to 2, and clearing then takes nothing away.
  TSharedPt::IncrRefCount(holder);
  EXPECT_EQ(Count(pt), 1);
  TPointXY0* second = pt;
  TSharedPt::IncrRefCount(second);
  EXPECT_EQ(Count(pt), 2);
  TSharedPt::ClearShareCodes();
  EXPECT_EQ(Count(pt), 2);
  TSharedPt::DeletePt(&holder);
  TSharedPt::DeletePt(&second);
}

// A holder freed in the middle of a save leaves its entry empty; clearing
// the codes afterwards touches no freed point.
TEST_F(SharedPoints, PointFreedWhileListedLeavesAnEmptyEntry) {
  TPointXY0* a = TSharedPt::CreatePt(true);
  TPointXY0* b = nullptr;
  TSharedPt::AssignPt(&a, &b);
  TPointXY0* c = TSharedPt::CreatePt(true);
  TPointXY0* d = nullptr;
  TSharedPt::AssignPt(&c, &d);
  EXPECT_EQ(TSharedPt::getShareCode(a, true), 1u);
  EXPECT_EQ(TSharedPt::getShareCode(c, true), 2u);
  TSharedPt::DeletePt(&a);
  TSharedPt::DeletePt(&b);
  // a's entry is empty once a and b are released, while c keeps entry 1.
  EXPECT_EQ(TSharedPt::sharedPtListAt(0), nullptr);
  EXPECT_EQ(TSharedPt::sharedPtListAt(1), c);
  TSharedPt::ClearShareCodes();
  EXPECT_EQ(c->ShareCode(), 0u);
  TSharedPt::DeletePt(&c);
  TSharedPt::DeletePt(&d);
}

TEST_F(SharedPoints, PushSharedListAppendsWithoutACode) {
  TPointXY_share pt;
  // PushSharedList appends the point without giving it a code or counting it as shared, and
  // clearing leaves its count at 1.
  TSharedPt::PushSharedList(&pt);
  EXPECT_EQ(TSharedPt::sharedPtListSize(), 1u);
  EXPECT_EQ(TSharedPt::sharedPtListAt(0), &pt);
  EXPECT_EQ(pt.ShareCode(), 0u);
  EXPECT_EQ(TSharedPt::shareCount(), 0u);
  TSharedPt::ClearShareCodes();
  EXPECT_EQ(pt.RefCount(), 1);
}

// A null pushed keeps its place, so later entries keep their positions.
TEST_F(SharedPoints, PushSharedListOfNullAppendsAnEmptyEntry) {
  TPointXY_share pt;
  TSharedPt::PushSharedList(nullptr);
  TSharedPt::PushSharedList(&pt);
  ASSERT_EQ(TSharedPt::sharedPtListSize(), 2u);
  EXPECT_EQ(TSharedPt::sharedPtListAt(0), nullptr);
  EXPECT_EQ(TSharedPt::sharedPtListAt(1), &pt);
  TSharedPt::ClearShareCodes();
  EXPECT_EQ(TSharedPt::sharedPtListSize(), 0u);
}

// Saving numbers shared points; loading the numbers back rebuilds the same
// sharing with the same counts.
TEST_F(SharedPoints, SharingSurvivesASaveAndReload) {
  // Slots 0, 1, 2 share one point; slot 3 holds its own; slots 4 and 5 share
  // another.
  std::vector<TPointXY0*> slots(6, nullptr);
  slots[0] = new TPointXY(1, 1);
  // Slots 0, 1 and 2 end up on one share point with count 3, and slots 4 and 5 on another with
  // count 2.
  TSharedPt::AssignPt(&slots[0], &slots[1]);
  TSharedPt::AssignPt(&slots[0], &slots[2]);
  slots[3] = new TPointXY(2, 2);
  slots[4] = new TPointXY(3, 3);
  TSharedPt::AssignPt(&slots[4], &slots[5]);

  struct Row {
    double x, y;
    std::uint32_t code;
  };
  std::vector<Row> rows;
  // Clearing before the save starts the numbering at 1; clearing after it resets the codes held on
  // the points.
  TSharedPt::ClearShareCodes();
  for (TPointXY0* pt : slots) {
    rows.push_back({pt->getX(), pt->getY(), TSharedPt::getShareCode(pt, true)});
  }
  TSharedPt::ClearShareCodes();
  const std::vector<std::uint32_t> codes = {rows[0].code, rows[1].code, rows[2].code,
                                            rows[3].code, rows[4].code, rows[5].code};
  // The three-holder point is met first and gets code 1, the plain point in slot 3 gets 0, and the
  // pair in slots 4 and 5 gets 2.
  EXPECT_EQ(codes, (std::vector<std::uint32_t>{1, 1, 1, 0, 2, 2}));
  for (TPointXY0*& pt : slots) TSharedPt::DeletePt(&pt);

  std::vector<TPointXY0*> loaded(rows.size(), nullptr);
  TSharedPt::ClearShareCodes();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TPointXY at(rows[i].x, rows[i].y);
    // Rows with code 0 were plain and are rebuilt as plain points.
    if (rows[i].code == 0) {
      loaded[i] = new TPointXY(at);
      continue;
    }
    // Every slot with the same code gets the one registry point. As in the load test above, each
    // holder adds one to the count, giving 3 and 2.
    TPointXY0* pt = TSharedPt::getFromShareList(rows[i].code, at);
    TSharedPt::AssignPt(&pt, &loaded[i]);
  }
  TSharedPt::ClearShareCodes();

  EXPECT_EQ(loaded[0], loaded[1]);
  EXPECT_EQ(loaded[0], loaded[2]);
  EXPECT_EQ(Count(loaded[0]), 3);
  EXPECT_FALSE(loaded[3]->IsShareable());
  EXPECT_EQ(loaded[4], loaded[5]);
  EXPECT_EQ(Count(loaded[4]), 2);
  EXPECT_EQ(loaded[5]->getX(), 3.0);
  for (TPointXY0*& pt : loaded) TSharedPt::DeletePt(&pt);
}

}  // namespace
