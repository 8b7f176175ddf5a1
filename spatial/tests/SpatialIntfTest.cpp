/*
 * Checks the factory functions and shared defaults of the spatial interface: point records and
 * their ownership of points, point and polygon navigators keyed by id, the hole navigator that
 * tracks a polygon navigator's cursor, and the deep copy of polygons between navigators. Counted
 * point and polygon types tally live instances in a static counter that each fixture zeroes in
 * SetUp, so tests can show which objects a record or navigator frees. Keys reads ids back in
 * navigator order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CountedGeometry.h"
#include "GeometryTestUtils.h"
#include "PolygonFuncs.h"
#include "SpatialTestUtils.h"
#include "WuxSpatial_Intf.h"

namespace {

using wuxtest::AddAll;
using wuxtest::CountedGisPolygon;
using wuxtest::CountedPt;
using wuxtest::HoleIds;
using wuxtest::MakePolygon;
using wuxtest::Pts;

using PolyNavPtr = std::unique_ptr<TRecordsNav0<TGisPolygon0, std::string>>;
using PtNavPtr = std::unique_ptr<TRecordsNav0<TPtData0, std::string>>;

// A 4 by 4 square of four vertices, so its area is 16.
const Pts kSquare = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};

std::vector<std::string> Keys(TRecordsNav0<TGisPolygon0, std::string>* nav) {
  std::vector<std::string> keys;
  for (TGisPolygon0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p)) {
    keys.push_back(p->PolyID());
  }
  return keys;
}

// ---- Data points ------------------------------------------------------------

class PtDataTest : public testing::Test {
 protected:
  // Zeroed before each test so the counts seen are only this test's points.
  void SetUp() override { CountedPt::alive = 0; }
};

TEST_F(PtDataTest, ANullPointGivesAnOwnedPointAtTheOrigin) {
  std::unique_ptr<TPtData0> d(Create_PtData(nullptr, false));
  EXPECT_EQ(d->getX(), 0.0);
  EXPECT_EQ(d->getY(), 0.0);
  EXPECT_EQ(d->Weight(), 1.0);
  EXPECT_EQ(d->Value(), 0.0);
  EXPECT_EQ(d->ID(), "");
  EXPECT_FALSE(d->Allocated());
}

TEST_F(PtDataTest, PointOwnershipFollowsTheFlag) {
  auto* kept = new CountedPt(1, 2);
  // With the flag false, deleting the record leaves the point alive. With true it frees the point,
  // which is also how kept is finally released.
  delete Create_PtData(kept, false);
  EXPECT_EQ(CountedPt::alive, 1);
  delete Create_PtData(kept, true);
  EXPECT_EQ(CountedPt::alive, 0);
}

TEST_F(PtDataTest, ValuesAndWeights) {
  TPtData1 d(3, 4);
  EXPECT_EQ(d.PtVal().getX(), 3.0);
  d.set_Value(1);
  // Value 1 + 2.5 gives 3.5, and the weight, starting at 1, becomes 2.
  d.incr_Value(2.5);
  d.incr_Weight(1);
  d.set_Allocated(true);
  d.set_AllocatedTo("zone");
  EXPECT_EQ(d.Value(), 3.5);
  EXPECT_EQ(d.Weight(), 2.0);
  EXPECT_EQ(d.AllocatedTo(), "zone");
}

TEST_F(PtDataTest, CopyTakesCoordinatesValueAndWeightOnly) {
  TPtData1 d(3, 4);
  d.set_ID("p1");
  d.set_Value(5);
  d.set_Weight(2);
  d.set_Allocated(true);
  std::unique_ptr<TPtData0> c(d.Copy(nullptr));
  EXPECT_EQ(c->getX(), 3.0);
  EXPECT_EQ(c->getY(), 4.0);
  EXPECT_EQ(c->Value(), 5.0);
  EXPECT_EQ(c->Weight(), 2.0);
  EXPECT_EQ(c->ID(), "");
  EXPECT_FALSE(c->Allocated());
}

TEST_F(PtDataTest, IdsDropApostrophesAndStayWhileLinked) {
  PtNavPtr nav(Create_PtNav());
  TPtData0* d = Create_PtData(nullptr, true);
  d->set_ID("it's");
  EXPECT_EQ(d->ID(), "its");
  ASSERT_TRUE(nav->AddRec(d, d->ID(), false));
  // Once the record is in a navigator its id no longer changes, and lookup by key ignores case, as
  // "ITS" shows.
  d->set_ID("other");
  EXPECT_EQ(d->ID(), "its");
  EXPECT_TRUE(nav->GotoRec("ITS"));
  EXPECT_EQ(nav->GetData(), d);
  nav->DeleteAll();
}

TEST_F(PtDataTest, ANavigatorDeletesRecordsAndTheirOwnedPoints) {
  PtNavPtr nav(Create_PtNav());
  // An empty navigator's current data is the shared default record, not null.
  EXPECT_EQ(nav->GetData(), &ptData_default());
  for (const char* id : {"b", "a", "c"}) {
    TPtData0* d = Create_PtData(new CountedPt(1, 1), true);
    ASSERT_TRUE(nav->AddRec(d, id, false));
  }
  // A key in use, in any case, is refused; the record stays the caller's.
  TPtData0* dup = Create_PtData(new CountedPt(2, 2), true);
  EXPECT_FALSE(nav->AddRec(dup, "A", false));
  // The cursor's data is cleared before dup is deleted, so the navigator keeps no pointer to it.
  nav->SetData(nullptr);
  delete dup;
  // Three owned points remain in the records, and DeleteAll then frees records and points alike.
  EXPECT_EQ(CountedPt::alive, 3);
  nav->DeleteAll();
  EXPECT_EQ(CountedPt::alive, 0);
}

// ---- Polygon factories ------------------------------------------------------

class FactoryTest : public testing::Test {
 protected:
  void SetUp() override { CountedGisPolygon::alive = 0; }
};

TEST_F(FactoryTest, APolygonWithoutANavigatorOwnsItsOwn) {
  std::unique_ptr<TGisPolygon0> p(Create_GisPolygon(nullptr, false));
  AddAll(*p, kSquare);
  EXPECT_EQ(p->PtNav()->get_Count(), 4u);
}

TEST_F(FactoryTest, PolygonNavigatorsKeyByIdWithDefPolygonAsDefault) {
  PolyNavPtr nav(Create_PolyNav());
  EXPECT_EQ(nav->GetData(), &defPolygon());
  for (const char* id : {"p10", "p9", "P1"}) {
    ASSERT_TRUE(nav->AddRec(MakePolygon(kSquare).release(), id, false));
  }
  // Keys compare without case and with numbers by value, so p9 comes before p10.
  EXPECT_EQ(Keys(nav.get()), (std::vector<std::string>{"P1", "p9", "p10"}));
  nav->DeleteAll();
}

TEST_F(FactoryTest, AHoleNavigatorFollowsItsPolygonNavigator) {
  PolyNavPtr nav(Create_PolyNav());
  for (const char* id : {"a", "b"}) {
    TGisPolygon0* p = MakePolygon(kSquare).release();
    p->AddExcludePoly(MakePolygon(kSquare).release(), std::string(id) + "1");
    p->AddExcludePoly(MakePolygon(kSquare).release(), std::string(id) + "2");
    ASSERT_TRUE(nav->AddRec(p, id, false));
  }
  // The hole navigator lists the holes of whichever polygon nav's cursor is on.
  PolyNavPtr holes(Create_ExcludPolyNav(nav.get()));
  ASSERT_TRUE(nav->GotoFirst());
  EXPECT_EQ(Keys(holes.get()), (std::vector<std::string>{"a1", "a2"}));
  ASSERT_TRUE(nav->GotoNext());
  EXPECT_EQ(Keys(holes.get()), (std::vector<std::string>{"b1", "b2"}));
  EXPECT_TRUE(holes->DataExists());
  EXPECT_EQ(holes->GetData()->PolyID(), "b1");
  // Deleting through the hole navigator removes the hole from the polygon itself.
  EXPECT_TRUE(holes->DeleteOne("b2", false));
  EXPECT_EQ(HoleIds(*nav->GetData()), (std::vector<std::string>{"b1"}));
  // The hole navigator goes before the polygons whose holes it reads are freed.
  holes.reset();
  nav->DeleteAll();
  EXPECT_EQ(Create_ExcludPolyNav(nullptr), nullptr);
}

TEST_F(FactoryTest, CopyPolygonsCopiesDeeplyAndSkipsKeysInUse) {
  PolyNavPtr from(Create_PolyNav());
  PolyNavPtr to(Create_PolyNav());
  for (const char* id : {"a", "b"}) {
    auto* p = new CountedGisPolygon();
    AddAll(*p, kSquare);
    p->AddExcludePoly(new CountedGisPolygon(), "h");
    ASSERT_TRUE(from->AddRec(p, id, false));
  }
  TGisPolygon0* existing = MakePolygon({{0, 0}, {0, 1}, {1, 1}}).release();
  // B is taken in the target, so the source's b, which folds to the same key, is skipped.
  ASSERT_TRUE(to->AddRec(existing, "B", false));

  Copy_Polygons(from.get(), to.get());
  EXPECT_EQ(Keys(to.get()), (std::vector<std::string>{"a", "B"}));
  TGisPolygon0* a = nullptr;
  ASSERT_TRUE(to->GetRec("a", &a));
  EXPECT_EQ(HoleIds(*a), (std::vector<std::string>{"h"}));
  // The copy keeps the 4 by 4 square's vertices, so its area is 16.
  EXPECT_DOUBLE_EQ(a->CalcArea(), 16.0);
  ASSERT_TRUE(to->GetRec("b", &a));
  EXPECT_EQ(a, existing);
  // The copies are plain polygons: the counted originals are all there is.
  EXPECT_EQ(CountedGisPolygon::alive, 4);
  // The target's cursor still works after the copies.
  EXPECT_TRUE(to->GotoFirst());
  EXPECT_TRUE(to->GotoNext());

  // Copying a navigator into itself adds nothing, since every key is already in use.
  Copy_Polygons(from.get(), from.get());
  EXPECT_EQ(from->get_Count(), 2u);
  from->DeleteAll();
  to->DeleteAll();
  // The source's DeleteAll frees both counted polygons and their holes, while the target's plain
  // copies and existing go with its own DeleteAll.
  EXPECT_EQ(CountedGisPolygon::alive, 0);
}

TEST_F(FactoryTest, DefaultObjectsAreMadeOnce) {
  EXPECT_EQ(&defPolygon(), &defPolygon());
  EXPECT_EQ(&vertexCW_def(), &vertexCW_def());
  EXPECT_EQ(&ptData_default(), &ptData_default());
  EXPECT_EQ(TwuxGisPolygon::excludNav(), TwuxGisPolygon::excludNav());
  EXPECT_TRUE(defPolygon().Closed());
  EXPECT_TRUE(ShowGisPolygon_null(nullptr, 0));
}

}  // namespace
