/*
 * Google Test cases for the polygon and point group classes. They cover the coordinate-system text
 * (the whole description versus its first line), the history a polygon group writes from its
 * parents and creating operation, parent slots, ids stripped of apostrophes, and Reset. They also
 * check which objects a group frees, through counted helper types whose static live counters the
 * fixture zeroes before each test. Ids are refused as duplicates without regard to case, and
 * copies are checked both into a fresh group and into one that already holds an id.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CountedGeometry.h"
#include "GeometryTestUtils.h"
#include "SpatialTestUtils.h"
#include "WuxSpatial_Groups.h"

namespace {

using wuxtest::AddAll;
using wuxtest::Coords;
using wuxtest::CountedGisPolygon;
using wuxtest::CountedPt;
using wuxtest::CountedPtCreator;
using wuxtest::HoleIds;
using wuxtest::HolesOf;
using wuxtest::MakePolygon;
using wuxtest::Pts;

using PolyNavPtr = std::unique_ptr<TRecordsNav0<TGisPolygon0, std::string>>;

// A 4 by 4 outline and a unit square inside it, used as its hole.
const Pts kSquare = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
const Pts kHole = {{1, 1}, {1, 2}, {2, 2}, {2, 1}};

// A group that reads the texts a store reads directly.
class StoreGroup : public TPolyGroup {
 public:
  using TPolyGroup::TPolyGroup;
  // Reads the protected fields directly, so tests see what is stored rather than what the
  // accessors return; RawParent gives parent1 for 1 and parent2 for any other index.
  std::string History() { return history; }
  std::string RawParent(int i) { return i == 1 ? parent1 : parent2; }
};

// Walks from GetFirst through GetNext until null, so a test can compare both the ids and their
// order.
std::vector<std::string> Keys(TRecordsNav0<TGisPolygon0, std::string>* nav) {
  std::vector<std::string> keys;
  for (TGisPolygon0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p))
    keys.push_back(p->PolyID());
  return keys;
}

// ---- Coordinate-system texts --------------------------------------------------

const std::string kOld = "NZGD2000 / NZTM";
const std::string kOlder = "NZGD49 / NZMG";
const std::string kNew = "WGS 84 / UTM zone 60S";

enum class TextOp { Set, Add, PolyCopyOptions, PtCopyOptions };

// name becomes the test-name suffix, initial is given to both source groups, whole is the expected
// get_CRSdescription and first the expected get_CRSstr.
struct TextCase {
  const char* name;
  std::string initial;
  TextOp op;
  std::string whole;
  std::string first;
};

class GroupTextTest : public testing::TestWithParam<TextCase> {};

// The set and add operations run on both groups; the copies read the
// target, which starts with a text of its own.
TEST_P(GroupTextTest, WholeTextAndFirstLine) {
  const TextCase& c = GetParam();
  TPolyGroup poly(gdtPolygons, nullptr, false);
  TPtGroup pts;
  poly.set_CRSstr(c.initial);
  pts.set_CRSstr(c.initial);
  // The targets start with a text of their own, so a copy case shows it is overwritten: an empty
  // source text leaves the target empty.
  TPolyGroup polyTarget(gdtLines, nullptr, false);
  TPtGroup ptTarget;
  polyTarget.set_CRSstr("target's own");
  ptTarget.set_CRSstr("target's own");
  // Slot 0 holds the polygon group's result and slot 1 the point group's; the copy cases fill both
  // from one target so the checks below run alike for every case.
  std::string whole[2], first[2];
  switch (c.op) {
    case TextOp::Set:
    case TextOp::Add:
      if (c.op == TextOp::Set) {
        poly.set_CRSstr(kNew);
        pts.set_CRSstr(kNew);
      } else {
        poly.add_CRSstr(kNew);
        pts.add_CRSstr(kNew);
      }
      // After add_CRSstr(kNew) on kOld, the description is kNew, a newline and kOld, while
      // get_CRSstr gives the first line, kNew.
      whole[0] = poly.get_CRSdescription(), first[0] = poly.get_CRSstr();
      whole[1] = pts.get_CRSdescription(), first[1] = pts.get_CRSstr();
      break;
    case TextOp::PolyCopyOptions:
      // A polygon group's copy carries only the first line of the source text (PolyCopyOfTwo
      // expects kOld), while the point group's copy below carries the whole two-line text.
      poly.CopyOptions(&polyTarget);
      whole[0] = whole[1] = polyTarget.get_CRSdescription();
      first[0] = first[1] = polyTarget.get_CRSstr();
      // The source keeps its text.
      EXPECT_EQ(poly.get_CRSdescription(), c.initial);
      break;
    case TextOp::PtCopyOptions:
      pts.CopyOptions(&ptTarget);
      whole[0] = whole[1] = ptTarget.get_CRSdescription();
      first[0] = first[1] = ptTarget.get_CRSstr();
      break;
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(whole[i], c.whole) << i;
    EXPECT_EQ(first[i], c.first) << i;
  }
}

// Two lines, so the first line differs from the whole description.
const std::string kTwo = kOld + "\n" + kOlder;

// Set replaces every line of the existing text; Add puts the new text first, ahead of the earlier
// lines. The lambda names each instance after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    GroupTexts, GroupTextTest,
    testing::Values(TextCase{"SetOnEmpty", "", TextOp::Set, kNew, kNew},
                    TextCase{"SetOnOne", kOld, TextOp::Set, kNew, kNew},
                    TextCase{"SetOnTwo", kTwo, TextOp::Set, kNew, kNew},
                    TextCase{"AddOnEmpty", "", TextOp::Add, kNew, kNew},
                    TextCase{"AddOnOne", kOld, TextOp::Add, kNew + "\n" + kOld, kNew},
                    TextCase{"AddOnTwo", kTwo, TextOp::Add, kNew + "\n" + kTwo, kNew},
                    TextCase{"PolyCopyOfEmpty", "", TextOp::PolyCopyOptions, "", ""},
                    TextCase{"PolyCopyOfOne", kOld, TextOp::PolyCopyOptions, kOld, kOld},
                    TextCase{"PolyCopyOfTwo", kTwo, TextOp::PolyCopyOptions, kOld, kOld},
                    TextCase{"PtCopyOfEmpty", "", TextOp::PtCopyOptions, "", ""},
                    TextCase{"PtCopyOfOne", kOld, TextOp::PtCopyOptions, kOld, kOld},
                    TextCase{"PtCopyOfTwo", kTwo, TextOp::PtCopyOptions, kTwo, kOld}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// ---- Polygon group texts ------------------------------------------------------

TEST(GroupHistoryTest, WrittenOnceFromTheParentsAsTheyStoodThen) {
  StoreGroup before(gdtPolygons, nullptr, false);
  before.set_Parent(1, "Soils");
  before.set_Parent(2, "Parcels");
  before.set_CreateOp("Intersect");
  // set_CreateOp writes the history from the parents held at that moment, one newline-ended line
  // each for the operation, Parent1 and Parent2.
  EXPECT_EQ(before.History(), "Create Op: Intersect\nParent1: Soils\nParent2: Parcels\n");

  StoreGroup after(gdtPolygons, nullptr, false);
  after.set_CreateOp("Intersect");
  after.set_Parent(1, "Soils");
  after.set_Parent(2, "Parcels");
  // Parents set after the operation show in Parent() but not in the history, whose parent lines
  // stay empty.
  EXPECT_EQ(after.History(), "Create Op: Intersect\nParent1: \nParent2: \n");
  EXPECT_EQ(after.Parent(1), "Soils");

  // A second operation changes the operation, never the history.
  before.set_Parent(1, "Rivers");
  // The history is written only once: later calls change get_CreateOp and Parent(1), but the
  // stored text keeps Intersect, Soils and Parcels.
  before.set_CreateOp("Union");
  EXPECT_EQ(before.get_CreateOp(), "Union");
  EXPECT_EQ(before.History(), "Create Op: Intersect\nParent1: Soils\nParent2: Parcels\n");
}

TEST(GroupHistoryTest, CopyOptionsCarriesTheHistoryOrWritesItFromTheCopiedParents) {
  StoreGroup source(gdtContours, nullptr, false);
  source.set_Parent(1, "Heights");
  source.set_CreateOp("Contour");
  source.set_Parent(2, "Later");
  StoreGroup target(gdtPolygons, nullptr, false);
  target.set_CreateOp("Old");
  // The target's data type, operation, raw parents and history are all overwritten. The copied
  // history shows Parent2 empty even though the raw parent2 is Later.
  source.CopyOptions(&target);
  EXPECT_EQ(target.DataType(), gdtContours);
  EXPECT_EQ(target.get_CreateOp(), "Contour");
  EXPECT_EQ(target.RawParent(1), "Heights");
  EXPECT_EQ(target.RawParent(2), "Later");
  EXPECT_EQ(target.History(), source.History());

  // A source without history: the target's is written from the copied
  // parents by the copied operation.
  StoreGroup bare(gdtLines, nullptr, false);
  bare.set_Parent(1, "Roads");
  StoreGroup target2(gdtPolygons, nullptr, false);
  target2.set_CreateOp("Old");
  // bare never set an operation, so it has no history; the target's own history from Old is
  // replaced by one written from the copied empty operation and the copied parents.
  bare.CopyOptions(&target2);
  EXPECT_EQ(target2.History(), "Create Op: \nParent1: Roads\nParent2: \n");
}

TEST(GroupTextsTest, ParentsIdsAndReset) {
  StoreGroup g(gdtPolygons, nullptr, false);
  g.set_Parent(1, "A");
  g.set_Parent(2, "B");
  // Only slots 1 and 2 hold a parent; for 0 or 3 nothing is stored and Parent returns an empty
  // text.
  g.set_Parent(3, "C");
  g.set_Parent(0, "D");
  EXPECT_EQ(g.Parent(1), "A");
  EXPECT_EQ(g.Parent(2), "B");
  EXPECT_EQ(g.Parent(0), "");
  EXPECT_EQ(g.Parent(3), "");
  g.set_id("O'Hara's");
  EXPECT_EQ(g.GroupID(), "OHaras");
  g.set_CreateOp("Merge");
  g.set_CRSstr(kTwo);
  ASSERT_TRUE(g.AddPoly(MakePolygon(kSquare).release(), "p"));

  // Reset on a polygon group clears the id and polygons but keeps the parents, history and
  // coordinate-system text.
  g.Reset();
  EXPECT_EQ(g.GroupID(), "");
  EXPECT_EQ(g.PolyNav()->get_Count(), 0u);
  EXPECT_EQ(g.Parent(1), "A");
  EXPECT_EQ(g.Parent(2), "B");
  EXPECT_EQ(g.History(), "Create Op: Merge\nParent1: A\nParent2: B\n");
  EXPECT_EQ(g.get_CRSdescription(), kTwo);

  TPtGroup p;
  p.set_id("it's");
  p.set_Description("wells");
  p.set_AllocatedTo("zones");
  p.set_CRSstr(kOld);
  ASSERT_NE(p.AddPt("w1", TPointXY(1, 2)), nullptr);
  // Reset on a point group keeps the id, Description and coordinate-system text, but clears
  // AllocatedTo and the points.
  p.Reset();
  EXPECT_EQ(p.get_id(), "its");
  EXPECT_EQ(p.Description(), "wells");
  EXPECT_EQ(p.AllocatedTo(), "");
  EXPECT_EQ(p.get_CRSdescription(), kOld);
  EXPECT_EQ(p.PtNav()->get_Count(), 0u);
}

// ---- Polygon group members ----------------------------------------------------

class GroupMembersTest : public testing::Test {
 protected:
  void SetUp() override {
    CountedGisPolygon::alive = 0;
    CountedPt::alive = 0;
    CountedPtCreator::alive = 0;
  }
};

// Each factory gives its group a navigator of its own. Deleting a group frees the polygons added
// to it.
TEST_F(GroupMembersTest, FactoriesMakeGroupsOwningTheirNavigators) {
  std::unique_ptr<TPolyGroup> polys(Create_PolyGroup(gdtHoles));
  std::unique_ptr<TPolyGroup> lines(Create_LineGroup());
  EXPECT_EQ(polys->DataType(), gdtHoles);
  EXPECT_EQ(lines->DataType(), gdtLines);
  ASSERT_NE(polys->PolyNav(), nullptr);
  ASSERT_NE(lines->PolyNav(), polys->PolyNav());
  ASSERT_TRUE(polys->AddPoly(new CountedGisPolygon(), "a"));
  ASSERT_TRUE(lines->AddPoly(new CountedGisPolygon(), "a"));
  polys.reset();
  lines.reset();
  EXPECT_EQ(CountedGisPolygon::alive, 0);
  // The stores' numbers for the other layers.
  EXPECT_EQ(static_cast<int>(gdtPoints), 0);
  EXPECT_EQ(static_cast<int>(gdtNetwork), 5);
}

// Only a gdtPolygons group closes an added polygon; line, contour and hole groups leave it open.
TEST_F(GroupMembersTest, AddPolyClosesOnlyInAPolygonGroup) {
  for (GisDataTypes type : {gdtPolygons, gdtLines, gdtContours, gdtHoles}) {
    TPolyGroup g(type, nullptr, false);
    TGisPolygon0* p = MakePolygon(kSquare).release();
    p->set_Closed(false);
    ASSERT_TRUE(g.AddPoly(p, "p"));
    EXPECT_EQ(p->Closed(), type == gdtPolygons) << type;
  }
}

// A refused polygon is reported and stays the caller's; the group's cursor
// does not point at it afterwards.
TEST_F(GroupMembersTest, ARefusedPolygonIsReportedAndStaysTheCallers) {
  {
    TPolyGroup g(gdtPolygons, nullptr, false);
    ASSERT_TRUE(g.AddPoly(new CountedGisPolygon(), "Lot 1"));
    auto* refused = new CountedGisPolygon();
    // This id differs from Lot 1 only in case and is refused, as is null. The group does not keep
    // the refused polygon, so the test deletes it itself.
    EXPECT_FALSE(g.AddPoly(refused, "LOT 1"));
    EXPECT_FALSE(g.AddPoly(nullptr, "x"));
    EXPECT_EQ(g.PolyNav()->get_Count(), 1u);
    EXPECT_NE(g.PolyNav()->GetData(), refused);
    delete refused;
    EXPECT_EQ(CountedGisPolygon::alive, 1);
    EXPECT_TRUE(g.PolyNav()->GotoFirst());
  }
  EXPECT_EQ(CountedGisPolygon::alive, 0);
}

TEST_F(GroupMembersTest, ABorrowedNavigatorOutlivesTheGroup) {
  PolyNavPtr nav(Create_PolyNav());
  {
    // With the flag false, the group's end leaves the navigator and its polygon alive; given the
    // released navigator with true, the group frees it and both polygons.
    TPolyGroup borrowing(gdtPolygons, nav.get(), false);
    ASSERT_TRUE(borrowing.AddPoly(new CountedGisPolygon(), "a"));
  }
  EXPECT_EQ(CountedGisPolygon::alive, 1);
  EXPECT_EQ(nav->get_Count(), 1u);
  {
    TPolyGroup owning(gdtPolygons, nav.release(), true);
    ASSERT_TRUE(owning.AddPoly(new CountedGisPolygon(), "b"));
  }
  EXPECT_EQ(CountedGisPolygon::alive, 0);
}

TEST_F(GroupMembersTest, CopyGroupCopiesDeeply) {
  TPolyGroup source(gdtPolygons, nullptr, false);
  auto* p = new CountedGisPolygon();
  AddAll(*p, kSquare);
  auto* hole = new CountedGisPolygon();
  AddAll(*hole, kHole);
  p->AddExcludePoly(hole, "h");
  ASSERT_TRUE(source.AddPoly(p, "p"));
  ASSERT_TRUE(source.AddPoly(MakePolygon(kHole).release(), "q"));
  source.set_Parent(1, "X");
  source.set_CreateOp("Buffer");

  // A null target gives a new group owned by the caller, with data type, parents, operation and
  // polygons copied in the source's order and each hole copied with its outline.
  std::unique_ptr<TPolyGroup> copy(source.CopyGroup(nullptr));
  EXPECT_EQ(copy->DataType(), gdtPolygons);
  EXPECT_EQ(copy->Parent(1), "X");
  EXPECT_EQ(copy->get_CreateOp(), "Buffer");
  EXPECT_EQ(Keys(copy->PolyNav()), (std::vector<std::string>{"p", "q"}));
  TGisPolygon0* c = nullptr;
  ASSERT_TRUE(copy->PolyNav()->GetRec("p", &c));
  ASSERT_NE(c, p);
  EXPECT_EQ(Coords(*c), kSquare);
  ASSERT_EQ(HoleIds(*c), (std::vector<std::string>{"h"}));
  TGisPolygon0* copiedHole = HolesOf(*c)[0];
  EXPECT_NE(copiedHole, hole);
  EXPECT_EQ(Coords(*copiedHole), kHole);
  // No vertex or point is shared with the source.
  for (TVertex0* v = c->PtNav()->GetFirst(); v != nullptr; v = c->PtNav()->GetNext(v)) {
    for (TVertex0* w = p->PtNav()->GetFirst(); w != nullptr; w = p->PtNav()->GetNext(w)) {
      EXPECT_NE(v, w);
      EXPECT_NE(v->getPt(), w->getPt());
    }
  }
  // Moving the source's vertices leaves the copies' coordinates unchanged.
  p->set_Point(0, TPointXY(-1, -1));
  hole->set_Point(0, TPointXY(1.5, 1.5));
  EXPECT_EQ(Coords(*c), kSquare);
  EXPECT_EQ(Coords(*copiedHole), kHole);

  // Into an existing group: an id it holds keeps its polygon.
  TPolyGroup target(gdtLines, nullptr, false);
  TGisPolygon0* own = MakePolygon(kHole).release();
  ASSERT_TRUE(target.AddPoly(own, "P"));
  // CopyGroup returns the target it was given. "p" matches the held "P", so the target keeps its
  // own polygon and gains only q. Its data type becomes the source's.
  EXPECT_EQ(source.CopyGroup(&target), &target);
  ASSERT_TRUE(target.PolyNav()->GetRec("p", &c));
  EXPECT_EQ(c, own);
  EXPECT_EQ(target.PolyNav()->get_Count(), 2u);
  EXPECT_EQ(target.DataType(), gdtPolygons);

  copy.reset();
  // The two counted polygons left are the source's outline and hole, which the source still holds.
  EXPECT_EQ(CountedGisPolygon::alive, 2);
}

// ---- Point groups -------------------------------------------------------------

TEST_F(GroupMembersTest, AddPtWithoutACreatorMakesAnOwnedPlainPoint) {
  TPtGroup g;
  // Without a creator the group makes and owns a plain point whose id has its apostrophes dropped.
  // "oneill" then matches "ONeill" and is refused, and the first point stays.
  TPtData0* d = g.AddPt("O'Neill", TPointXY(3, 4));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ID(), "ONeill");
  EXPECT_EQ(d->getX(), 3.0);
  EXPECT_EQ(d->getY(), 4.0);
  EXPECT_EQ(g.AddPt("oneill", TPointXY(5, 6)), nullptr);
  EXPECT_EQ(g.PtNav()->get_Count(), 1u);
  EXPECT_EQ(g.PtNav()->GetFirst()->getX(), 3.0);
}

TEST_F(GroupMembersTest, CreatorsAreReplacedAndEverythingIsFreedOnce) {
  {
    TPtGroup g;
    // Setting a new creator frees the one it replaces; setting the same creator again neither
    // frees nor changes it.
    g.set_PtCreator(new CountedPtCreator());
    auto* second = new CountedPtCreator();
    g.set_PtCreator(second);
    EXPECT_EQ(CountedPtCreator::alive, 1);
    g.set_PtCreator(second);
    EXPECT_EQ(g.PtCreator(), second);
    ASSERT_NE(g.AddPt("a", TPointXY(1, 1)), nullptr);
    ASSERT_NE(g.AddPt("b", TPointXY(2, 2)), nullptr);
    EXPECT_EQ(CountedPt::alive, 2);
    // The refused point is freed with its record.
    EXPECT_EQ(g.AddPt("A", TPointXY(9, 9)), nullptr);
    EXPECT_EQ(CountedPt::alive, 2);
    EXPECT_EQ(g.PtNav()->GetFirst()->getX(), 1.0);
  }
  // At the group's end its points and creator are each freed once.
  EXPECT_EQ(CountedPt::alive, 0);
  EXPECT_EQ(CountedPtCreator::alive, 0);
}

TEST_F(GroupMembersTest, CopyKeepsTheTargetsPointsForIdsItHolds) {
  TPtGroup source;
  source.set_Description("bores");
  source.set_CRSstr(kTwo);
  for (int i = 0; i < 3; ++i) {
    TPtData0* d = source.AddPt("p" + std::to_string(i), TPointXY(i, i));
    ASSERT_NE(d, nullptr);
    d->set_Value(10 * i);
  }
  TPtGroup target;
  TPtData0* own = target.AddPt("P1", TPointXY(-5, -5));
  // The copy refused for p1 is freed (the leak checker sees it otherwise).
  EXPECT_EQ(source.Copy(&target, false), &target);
  EXPECT_EQ(target.PtNav()->get_Count(), 3u);
  TPtData0* found = nullptr;
  ASSERT_TRUE(target.PtNav()->GetRec("p1", &found));
  EXPECT_EQ(found, own);
  EXPECT_EQ(found->getX(), -5.0);
  ASSERT_TRUE(target.PtNav()->GetRec("p2", &found));
  EXPECT_EQ(found->Value(), 20.0);
  EXPECT_EQ(target.Description(), "bores");
  EXPECT_EQ(target.get_CRSdescription(), kTwo);

  // With the flag true, the source's point replaces the target's, so p1 now lies at x 1.
  source.Copy(&target, true);
  ASSERT_TRUE(target.PtNav()->GetRec("p1", &found));
  EXPECT_EQ(found->getX(), 1.0);

  std::unique_ptr<TPtGroup> fresh(source.Copy(nullptr, false));
  EXPECT_EQ(fresh->PtNav()->get_Count(), 3u);
  // A group copied onto itself loses nothing.
  source.Copy(&source, true);
  EXPECT_EQ(source.PtNav()->get_Count(), 3u);
}

}  // namespace
