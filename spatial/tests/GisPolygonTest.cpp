/*
 * Tests the GIS polygon type: its defaults, indexed parents and allocation factors, parts made on
 * first use, reset, unbounded ray polygons and id rules. Also covered are cached area and
 * perimeter, the chain of holes with their ids and islands, and point containment. The containment
 * answers come from kept triangles, which must be dropped whenever points, orientation or point
 * settings change. CountedGisPolygon::alive is zeroed in SetUp, so each test counts only the
 * polygons it makes when checking that copies, resets and navigators free every hole and island
 * once. Containment runs in both flip-y settings, and one seeded test compares the kept triangles
 * with a fresh triangulation for every point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CountedGeometry.h"
#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "PolygonFuncs.h"
#include "SpatialTestUtils.h"
#include "TPoint2D.h"
#include "TSharedPt.h"
#include "Triangulate.h"
#include "WuxSpatial_Intf.h"

namespace {

using wuxtest::AddAll;
using wuxtest::CountedGisPolygon;
using wuxtest::HoleIds;
using wuxtest::HolesOf;
using wuxtest::MakePolygon;
using wuxtest::PolygonPtr;
using wuxtest::Pts;
using wuxtest::Reversed;

using NavPtr = std::unique_ptr<TRecordsNav0<TGisPolygon0, std::string>>;

// A 4 by 4 square has area 16 and perimeter 16; the 10 by 10 square has area 100 and perimeter 40.
const Pts kSquare4 = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
const Pts kSquare10 = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};

// A navigator that deletes what it still holds when the test ends.
struct PolyNav {
  NavPtr nav{Create_PolyNav()};
  // The destructor body frees the records still held, and only afterwards does the unique_ptr
  // member destroy the navigator.
  ~PolyNav() { nav->DeleteAll(); }
  TRecordsNav0<TGisPolygon0, std::string>* operator->() { return nav.get(); }
  TRecordsNav0<TGisPolygon0, std::string>* get() { return nav.get(); }
};

class GisPolygonTest : public wuxtest::PointSettingsTest {
 protected:
  // Zeroes the live count so each test counts only its own polygons.
  void SetUp() override { CountedGisPolygon::alive = 0; }
};

// ---- State --------------------------------------------------------------------

TEST_F(GisPolygonTest, NewPolygonDefaults) {
  // The orientation is unknown until a measure is taken: CalcArea on the empty ring sets it.
  PolygonPtr p(Create_GisPolygon(nullptr, false));
  EXPECT_EQ(p->Color(), 0xFFFFFFFFu);
  EXPECT_FALSE(p->CWSet());
  EXPECT_TRUE(p->Closed());
  EXPECT_EQ(p->PolyID(), "");
  EXPECT_EQ(p->Parent(3), "");
  EXPECT_EQ(p->AllocateFactor(0), 0.0);
  EXPECT_FALSE(p->GisPolygon()->centroidOk());
  EXPECT_EQ(p->CalcArea(), 0.0);
  EXPECT_EQ(p->CalcPerimeter(), 0.0);
  EXPECT_TRUE(p->CWSet());
}

// Only indices 1 and 2 hold factors: setting index 0 and reading index 3 both give nothing, and
// parent index 0 reads empty.
TEST_F(GisPolygonTest, IndexedAccessorsIgnoreOtherIndices) {
  PolygonPtr p = MakePolygon({});
  p->set_Parent("a", 1);
  p->set_Parent("b", 2);
  p->set_Parent("c", 3);
  p->set_AllocateFactor(0.25, 1);
  p->set_AllocateFactor(0.75, 2);
  p->set_AllocateFactor(9, 0);
  EXPECT_EQ(p->Parent(1), "a");
  EXPECT_EQ(p->Parent(2), "b");
  EXPECT_EQ(p->Parent(0), "");
  EXPECT_EQ(p->AllocateFactor(1), 0.25);
  EXPECT_EQ(p->AllocateFactor(2), 0.75);
  EXPECT_EQ(p->AllocateFactor(3), 0.0);
}

// Parents, factors, ray extents and the chain of holes are made when first
// needed: until then, and after, every accessor answers as a polygon that
// held them from the start.
TEST_F(GisPolygonTest, PartsMadeOnFirstUseAnswerAsEver) {
  PolygonPtr p = MakePolygon(kSquare4);
  for (int index : {1, 2}) {
    EXPECT_EQ(p->Parent(index), "");
    EXPECT_EQ(p->AllocateFactor(index), 0.0);
  }
  p->set_Parent("", 2);
  p->set_AllocateFactor(0.0, 1);
  EXPECT_EQ(p->Parent(2), "");
  // A factor of -0.0 keeps its sign, while +0.0 stays positive.
  p->set_AllocateFactor(-0.0, 2);
  EXPECT_TRUE(std::signbit(p->AllocateFactor(2)));
  EXPECT_FALSE(std::signbit(p->AllocateFactor(1)));
  p->set_Parent("b", 2);
  p->set_Parent("", 2);
  EXPECT_EQ(p->Parent(2), "");

  PolygonPtr q = MakePolygon(kSquare4);
  EXPECT_TRUE(q->ContainsPt(TPointXY(1, 1)));
  EXPECT_TRUE(HolesOf(*q).empty());
  EXPECT_EQ(q->GisPolygon()->getExcludeFirst(), nullptr);
  const double area = q->CalcArea();
  // The release hands ownership to the polygon; the 1 by 1 hole takes exactly 1 off the area.
  q->AddExcludePoly(MakePolygon({{1, 1}, {1, 2}, {2, 2}, {2, 1}}).release(), "H");
  EXPECT_FALSE(q->ContainsPt(TPointXY(1.5, 1.5)));
  EXPECT_EQ(q->CalcArea(), area - 1.0);

  const double plainMaxX = q->GetExtents()->MaxX();
  q->SetRayPt(true);
  // Editing the extents handed out leaves the ray's bounds at -1e8, and clearing the ray brings
  // back the plain bounds.
  q->GetExtents()->MinPt()->SetXY(0, 0);
  EXPECT_EQ(q->GetExtents()->MinX(), -1e8);
  q->SetRayPt(false);
  EXPECT_EQ(q->GetExtents()->MaxX(), plainMaxX);
}

TEST_F(GisPolygonTest, ResetClearsWhatItOwnsAndKeepsIdParentsCentroid) {
  PolygonPtr p = MakePolygon(kSquare4);
  p->set_PolyID("P");
  p->set_Parent("a", 1);
  p->set_Value(3);
  p->set_AllocateFactor(0.5, 1);
  p->set_Color(7);
  p->set_ColorFlag(true);
  p->set_Width(2);
  p->set_Major(1);
  p->SetRayPt(true);
  p->set_Centroid(TPointXY(1, 2));
  p->AddExcludePoly(Create_GisPolygon(nullptr, true), "");
  p->CalcArea();
  // The reset keeps id, parents and centroid, and clears the value, factor, colour, width, mark,
  // ray, orientation, vertices, holes and saved perimeter.
  p->Reset(true);
  EXPECT_EQ(p->PolyID(), "P");
  EXPECT_EQ(p->Parent(1), "a");
  EXPECT_TRUE(p->GisPolygon()->centroidOk());
  EXPECT_EQ(p->Value(), 0.0);
  EXPECT_EQ(p->AllocateFactor(1), 0.0);
  EXPECT_EQ(p->Color(), 0xFFFFFFFFu);
  EXPECT_FALSE(p->ColorFlag());
  EXPECT_EQ(p->Width(), 0.0f);
  EXPECT_EQ(p->Major(), 0);
  EXPECT_FALSE(p->HasRayPt());
  EXPECT_FALSE(p->CWSet());
  EXPECT_EQ(p->PtNav()->get_Count(), 0u);
  EXPECT_TRUE(HolesOf(*p).empty());
  EXPECT_EQ(p->GisPolygon()->Perimeter_saved(), 0.0);
}

TEST_F(GisPolygonTest, RayPolygonIsClockwiseAndUnbounded) {
  PolygonPtr p = MakePolygon(kSquare4);
  p->SetRayPt(true);
  EXPECT_TRUE(p->CWSet());
  EXPECT_TRUE(p->IsCW());
  // A ray polygon is clockwise by definition and bounded only by ±1e8.
  EXPECT_RECT_NEAR(*static_cast<TCadRect*>(p->GetExtents()), -1e8, -1e8, 1e8, 1e8, 0.0);
  // The rectangle handed out is the polygon's own copy.
  p->GetExtents()->MinPt()->SetXY(0, 0);
  EXPECT_EQ(infinRect().MinX(), -1e8);
}

TEST_F(GisPolygonTest, IdDropsApostrophesAndCannotChangeWhileLinked) {
  PolyNav nav;
  TGisPolygon0* p = Create_GisPolygon(nullptr, true);
  // Apostrophes are dropped, and once the polygon is a record in a navigator its id stays fixed.
  p->set_PolyID("O'Hare");
  EXPECT_EQ(p->PolyID(), "OHare");
  ASSERT_TRUE(nav->AddRec(p, p->PolyID(), false));
  p->set_PolyID("Other");
  EXPECT_EQ(p->PolyID(), "OHare");
}

// ---- Cached measures --------------------------------------------------------

TEST_F(GisPolygonTest, AreaIsKeptAboveTheZeroTestAndPerimeterAboveZero) {
  // Set values below the zero test count as unset: an area of 1e-8 or a perimeter of 0 is measured
  // again, giving 16. Adding (2,-2) to the square adds a triangle of base 4 and height 2, so the
  // cached 5 gives way to 16 + 4 = 20.
  PolygonPtr p = MakePolygon(kSquare4);
  EXPECT_DOUBLE_EQ(p->CalcArea(), 16.0);
  p->set_Area(5.0);
  EXPECT_EQ(p->CalcArea(), 5.0);
  p->set_Area(1e-8);
  EXPECT_DOUBLE_EQ(p->CalcArea(), 16.0);
  p->set_Perimeter(7.0);
  EXPECT_EQ(p->CalcPerimeter(), 7.0);
  p->set_Perimeter(0.0);
  EXPECT_DOUBLE_EQ(p->CalcPerimeter(), 16.0);
  p->ResetExtents();
  EXPECT_EQ(p->GisPolygon()->Perimeter_saved(), 0.0);
  p->set_Area(5.0);
  p->AddPt(TPointXY(2, -2));
  EXPECT_DOUBLE_EQ(p->CalcArea(), 20.0);
}

TEST_F(GisPolygonTest, DeletingTheHolesDropsTheCachedMeasures) {
  // A 2 by 2 hole leaves 100 - 4 = 96 of area and adds 8 of perimeter to make 48. Deleting the
  // holes must drop both cached values.
  PolygonPtr p = MakePolygon(kSquare10);
  p->AddExcludePoly(MakePolygon({{1, 1}, {1, 3}, {3, 3}, {3, 1}}).release(), "");
  EXPECT_DOUBLE_EQ(p->CalcArea(), 96.0);
  EXPECT_DOUBLE_EQ(p->CalcPerimeter(), 48.0);
  p->GisPolygon()->DeleteExcludePolies();
  EXPECT_DOUBLE_EQ(p->CalcArea(), 100.0);
  EXPECT_DOUBLE_EQ(p->CalcPerimeter(), 40.0);
}

TEST_F(GisPolygonTest, CentroidOfAZeroAreaRingLeavesTheOutputAlone) {
  // Collinear points enclose no area, so no centroid is found and out keeps (5,5).
  PolygonPtr p = MakePolygon({{0, 0}, {1, 1}, {2, 2}});
  TPointXY out(5, 5);
  EXPECT_FALSE(p->CalcCentroid(&out));
  EXPECT_PT_NEAR(out, 5, 5, 0.0);
}

TEST_F(GisPolygonTest, CleanWithZeroToleranceUsesTheDistanceTolerance) {
  // A tolerance of 0 falls back to the distance tolerance. The outer ring loses (4,1e-6) and the
  // hole loses (1+1e-6,2), two vertices in all, which leaves each ring with 4.
  PolygonPtr p = MakePolygon({{0, 0}, {0, 4}, {4, 4}, {4, 1e-6}, {4, 0}});
  TGisPolygon0* hole = Create_GisPolygon(nullptr, true);
  AddAll(*hole, {{1, 1}, {1, 2}, {1 + 1e-6, 2}, {2, 2}, {2, 1}});
  p->AddExcludePoly(hole, "");
  EXPECT_EQ(p->CleanVertices(0.0), 2);
  EXPECT_EQ(p->PtNav()->get_Count(), 4u);
  EXPECT_EQ(hole->PtNav()->get_Count(), 4u);
}

// ---- Holes ------------------------------------------------------------------

TEST_F(GisPolygonTest, HoleIdsCountThenTakeSuffixesFromTheGivenId) {
  // Empty ids are numbered "1" and "2". A repeated "A" takes "A-0" and then "A-1". "a" clashes
  // with "A" and with those two, so it takes "a-2". "B'" loses its apostrophe and becomes "B", so
  // the later "B" takes "B-0".
  PolygonPtr p = MakePolygon(kSquare10);
  auto add = [&](const std::string& id) {
    p->AddExcludePoly(Create_GisPolygon(nullptr, true), id);
  };
  add("");
  add("");
  add("A");
  add("A");
  add("A");
  add("a");
  add("B'");
  add("B");
  const std::vector<std::string> ids = HoleIds(*p);
  const std::set<std::string> got(ids.begin(), ids.end());
  const std::set<std::string> expected = {"1", "2", "A", "A-0", "A-1", "a-2", "B", "B-0"};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(ids.size(), expected.size());
}

// Ids compare up to a zero byte: every numbered form of such an id is taken
// too, and the search gives up after as many tries as the polygon has holes;
// the hole stays the caller's, as one the chain refuses for another reason.
TEST_F(GisPolygonTest, AHoleIdTakenUpToAZeroByteIsRefusedAfterBoundedTries) {
  PolygonPtr p = MakePolygon(kSquare10);
  const std::string zero(1, '\0');
  p->AddExcludePoly(Create_GisPolygon(nullptr, true), "h" + zero + "a");
  p->AddExcludePoly(Create_GisPolygon(nullptr, true), "g");
  std::unique_ptr<TGisPolygon0> refused(Create_GisPolygon(nullptr, true));
  p->AddExcludePoly(refused.get(), "h" + zero + "b");
  EXPECT_EQ(HolesOf(*p).size(), 2u);
}

TEST_F(GisPolygonTest, AHoleInAnotherChainStaysTheCallers) {
  // A hole already in a's chain is refused by b, and a polygon is refused as its own hole; a frees
  // the hole.
  PolygonPtr a = MakePolygon(kSquare10);
  PolygonPtr b = MakePolygon(kSquare10);
  TGisPolygon0* hole = Create_GisPolygon(nullptr, true);
  a->AddExcludePoly(hole, "h");
  b->AddExcludePoly(hole, "h");
  EXPECT_EQ(HolesOf(*a).size(), 1u);
  EXPECT_TRUE(HolesOf(*b).empty());
  a->AddExcludePoly(a.get(), "self");
  EXPECT_EQ(HolesOf(*a).size(), 1u);
}

// Three holes, the second with two islands, the third with one; every
// polygon counted.
class HoleLoopTest : public GisPolygonTest {
 protected:
  // Each square is counted, so every hole and island built from it shows up in alive.
  static TGisPolygon0* Square(double x, double y, double s) {
    auto* p = new CountedGisPolygon();
    AddAll(*p, {{x, y}, {x, y + s}, {x + s, y + s}, {x + s, y}});
    return p;
  }
  // The islands are added to h2 and h3 before these join the outer square, giving seven counted
  // polygons in all.
  TGisPolygon0* Build() {
    TGisPolygon0* outer = Square(0, 0, 30);
    outer->set_PolyID("P");
    TGisPolygon0* h2 = Square(10, 10, 8);
    h2->AddExcludePoly(Square(11, 11, 2), "i1");
    h2->AddExcludePoly(Square(14, 14, 2), "i2");
    TGisPolygon0* h3 = Square(20, 20, 8);
    h3->AddExcludePoly(Square(21, 21, 2), "i3");
    outer->AddExcludePoly(Square(1, 1, 4), "h1");
    outer->AddExcludePoly(h2, "h2");
    outer->AddExcludePoly(h3, "h3");
    return outer;
  }
};

TEST_F(HoleLoopTest, CopyYieldsEachHoleAndIslandOnce) {
  TGisPolygon0* p = Build();
  EXPECT_EQ(CountedGisPolygon::alive, 7);
  // The copy takes neither the id nor the counted type: alive falls to zero below while copy still
  // lives.
  PolygonPtr copy(p->Copy(nullptr));
  EXPECT_EQ(copy->PolyID(), "");
  EXPECT_EQ(HoleIds(*copy), (std::vector<std::string>{"h1", "h2", "h3"}));
  const std::vector<TGisPolygon0*> holes = HolesOf(*copy);
  EXPECT_TRUE(HolesOf(*holes[0]).empty());
  EXPECT_EQ(HoleIds(*holes[1]), (std::vector<std::string>{"i1", "i2"}));
  EXPECT_EQ(HoleIds(*holes[2]), (std::vector<std::string>{"i3"}));
  EXPECT_EQ(wuxtest::Coords(*holes[2]), wuxtest::Coords(*HolesOf(*p)[2]));
  EXPECT_DOUBLE_EQ(copy->CalcArea(), p->CalcArea());
  // Copied into a target with holes, the copies join them under free ids.
  p->Copy(copy.get());
  EXPECT_EQ(HoleIds(*copy).size(), 6u);
  delete p;
  EXPECT_EQ(CountedGisPolygon::alive, 0);
}

TEST_F(HoleLoopTest, TheSharedCursorSurvivesWorkOnTheHolesIslands) {
  TGisPolygon0* p = Build();
  std::vector<std::string> visited;
  // Outer and holes go through one exclude navigator; measuring a hole walks its islands through
  // it, and the outer cursor must still move h1, h2, h3.
  auto* nav = p->GisPolygon()->ExcludNav();
  ASSERT_TRUE(nav->GotoFirst());
  do {
    TGisPolygon0* hole = p->GisPolygon()->ExcludNav()->GetData();
    visited.push_back(hole->PolyID());
    // Measures walk the hole's islands through the shared navigator.
    hole->CalcArea();
    hole->CalcCentroid(nullptr);
    hole->ContainsPt(TPointXY(15, 15));
  } while (p->GisPolygon()->ExcludNav()->GotoNext());
  EXPECT_EQ(visited, (std::vector<std::string>{"h1", "h2", "h3"}));
  delete p;
  EXPECT_EQ(CountedGisPolygon::alive, 0);
}

TEST_F(HoleLoopTest, ANavigatorFreesPolygonsHolesAndIslandsOnce) {
  {
    PolyNav nav;
    ASSERT_TRUE(nav->AddRec(Build(), "P", false));
    ASSERT_TRUE(nav->AddRec(Build(), "Q", false));
    // Two builds make 14 polygons. Deleting "P" frees its 7, and PolyNav frees the rest when it
    // leaves the block.
    EXPECT_EQ(CountedGisPolygon::alive, 14);
    ASSERT_TRUE(nav->GotoRec("P"));
    EXPECT_TRUE(nav->DeleteOne("P", false));
    EXPECT_EQ(CountedGisPolygon::alive, 7);
  }
  EXPECT_EQ(CountedGisPolygon::alive, 0);
}

TEST_F(HoleLoopTest, ResettingWithHolesFreesThem) {
  TGisPolygon0* p = Build();
  // The reset frees every hole and island, leaving only the outer square alive.
  p->Reset(true);
  EXPECT_EQ(CountedGisPolygon::alive, 1);
  delete p;
  EXPECT_EQ(CountedGisPolygon::alive, 0);
}

TEST_F(HoleLoopTest, MeasuresCountHolesButNotIslands) {
  TGisPolygon0* p = Build();
  // Area is 900 - 16 - 64 - 64 = 756, with islands not added back. Perimeter is 120 + 16 + 32 + 32
  // = 200, with hole sides counted and island sides not.
  EXPECT_DOUBLE_EQ(p->CalcArea(), 900.0 - 16 - 64 - 64);
  EXPECT_DOUBLE_EQ(p->CalcPerimeter(), 120.0 + 16 + 32 + 32);
  EXPECT_EQ(p->CleanVertices(0), 0);
  delete p;
}

// ---- Containment ------------------------------------------------------------

enum class Shape { WithHole, OpenLine, Ray };

struct ContainsCase {
  const char* name;
  Shape shape;
  double x, y;
  bool inside;
};

// The square is 10 by 10 with a hole from 2 to 4. Points on the outer side or corner count as
// inside; points on the hole's side count as outside.
const ContainsCase kContainsCases[] = {
    {"inside", Shape::WithHole, 1, 1, true},
    {"outside", Shape::WithHole, 11, 5, false},
    {"inHole", Shape::WithHole, 3, 3, false},
    {"onOuterSide", Shape::WithHole, 0, 5, true},
    {"onOuterCorner", Shape::WithHole, 10, 10, true},
    {"onHoleSide", Shape::WithHole, 2, 3, false},
    {"betweenHoleAndSide", Shape::WithHole, 5, 8, true},
    {"openLine", Shape::OpenLine, 1, 1, false},
    {"rayInside", Shape::Ray, 1, 1, true},
    {"rayFar", Shape::Ray, 1000, 1000, false},
};

class ContainsTable : public wuxtest::PointSettingsTestP<std::tuple<ContainsCase, bool>> {};

TEST_P(ContainsTable, AnswersAsTheRingsDecide) {
  const auto& [c, flip] = GetParam();
  TPoint2D::set_FlipY(flip);
  // The ray polygon is taken as clockwise: give it a clockwise ring in the
  // current setting.
  PolygonPtr p = MakePolygon(c.shape == Shape::Ray && !flip ? Reversed(kSquare10) : kSquare10);
  // The first ContainsPt builds the triangles that the second one reuses.
  if (c.shape == Shape::WithHole) {
    p->AddExcludePoly(MakePolygon({{2, 2}, {2, 4}, {4, 4}, {4, 2}}).release(), "");
  }
  if (c.shape == Shape::OpenLine) p->set_Closed(false);
  if (c.shape == Shape::Ray) TPolygon_utils(p.get()).SetRayPt(p->PtNavCW()->GetFirst(), 1);
  const TPointXY pt(c.x, c.y);
  EXPECT_EQ(p->ContainsPt(pt), c.inside);
  // Asked again, from the kept triangles.
  EXPECT_EQ(p->ContainsPt(pt), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Points, ContainsTable,
                         testing::Combine(testing::ValuesIn(kContainsCases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<ContainsCase, bool>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_flip" : "_noflip");
                         });

// The line ends at (9,9), outside the square, so "all" fails and "any" holds; an empty point list
// gives false either way.
TEST_F(GisPolygonTest, ContainsPolyAllOrAny) {
  PolygonPtr p = MakePolygon(kSquare4);
  PolygonPtr line = MakePolygon({{1, 1}, {2, 2}, {9, 9}});
  EXPECT_FALSE(p->ContainsPoly(line->PtNav(), true));
  EXPECT_TRUE(p->ContainsPoly(line->PtNav(), false));
  PolygonPtr empty = MakePolygon({});
  EXPECT_FALSE(p->ContainsPoly(empty->PtNav(), true));
  EXPECT_FALSE(p->ContainsPoly(empty->PtNav(), false));
}

// ---- The kept triangles -----------------------------------------------------

TEST_F(GisPolygonTest, MovingASharedPointRefreshesTheNeighbourInTheSameList) {
  // a is the square from 0 to 4 and b the square from 4 to 8, both using the one shared point at
  // (4,4). b alone has area 16.
  PolyNav nav;
  TPointXY0* slot = TSharedPt::CreatePt(true);
  slot->SetXY(4, 4);
  TGisPolygon0* a = Create_GisPolygon(nullptr, true);
  AddAll(*a, {{0, 0}, {0, 4}});
  a->AddPt_shared(&slot);
  a->AddPt(TPointXY(4, 0));
  TGisPolygon0* b = Create_GisPolygon(nullptr, true);
  b->AddPt(TPointXY(4, 0));
  b->AddPt_shared(&slot);
  AddAll(*b, {{8, 4}, {8, 0}});
  TSharedPt::DeletePt(&slot);
  ASSERT_TRUE(nav->AddRec(a, "a", false));
  ASSERT_TRUE(nav->AddRec(b, "b", false));

  EXPECT_TRUE(b->ContainsPt(TPointXY(5, 3)));
  EXPECT_FALSE(b->ContainsPt(TPointXY(5, 5)));
  EXPECT_DOUBLE_EQ(b->CalcArea(), 16.0);
  ASSERT_TRUE(b->GisPolygon()->Triangles().Filled());

  // Index 2 of a is the shared slot, so moving it to (4,8) moves b's corner too and must drop b's
  // triangles. Each ring then has area 24 by the shoelace sum.
  a->set_Point(2, TPointXY(4, 8));
  EXPECT_FALSE(b->GisPolygon()->Triangles().Filled());
  EXPECT_TRUE(b->ContainsPt(TPointXY(5, 5)));
  EXPECT_TRUE(a->ContainsPt(TPointXY(3, 5)));
  EXPECT_DOUBLE_EQ(b->CalcArea(), 24.0);
  EXPECT_DOUBLE_EQ(a->CalcArea(), 24.0);
}

TEST_F(GisPolygonTest, MovePtAndOrientationChangesRefreshThePolygon) {
  PolygonPtr p = MakePolygon(kSquare4);
  EXPECT_FALSE(p->ContainsPt(TPointXY(2, 5)));
  // Position 1 is (0,4); moving it to (0,8) takes in (1,5).
  ASSERT_TRUE(p->PtNav()->GotoPosition(1));
  ASSERT_TRUE(p->MovePt(TPointXY(0, 8)));
  EXPECT_TRUE(p->ContainsPt(TPointXY(1, 5)));

  ASSERT_TRUE(p->GisPolygon()->Triangles().Filled());
  // Resetting or flipping the orientation drops the kept triangles.
  p->ResetCW();
  EXPECT_FALSE(p->GisPolygon()->Triangles().Filled());
  EXPECT_TRUE(p->ContainsPt(TPointXY(1, 5)));
  p->SetCW(!p->IsCW());
  EXPECT_FALSE(p->GisPolygon()->Triangles().Filled());
}

TEST_F(GisPolygonTest, ChangedPointSettingsRefreshTheTriangles) {
  PolygonPtr p = MakePolygon(kSquare4);
  EXPECT_TRUE(p->ContainsPt(TPointXY(1, 1)));
  // Any change of the distance tolerance must drop the triangles.
  TPoint2D::set_distTolerance(TPoint2D::get_distTolerance(false) * 2);
  EXPECT_FALSE(p->GisPolygon()->Triangles().Filled());
}

// The kept triangles against a fresh triangulation for every point, on star
// rings (some of which cut into themselves and fail), in both flip-y
// settings and in long-lat mode.
TEST_F(GisPolygonTest, KeptTrianglesAnswerAsAFreshTriangulation) {
  // The fixed seed makes the points repeatable. Mode 0 is flip-y, mode 1 is no flip, and mode 2 is
  // flip-y in long-lat.
  std::mt19937 gen(7);
  for (unsigned seed = 1; seed <= 3; ++seed) {
    for (int mode = 0; mode < 3; ++mode) {
      const bool flip = mode != 1;
      TPoint2D::set_FlipY(flip);
      TPoint2D::set_longlat(mode == 2);
      Pts ring = wuxtest::Star(100, seed);
      // For one seed two vertices swap places and the ring crosses itself.
      if (seed == 2) std::swap(ring[10], ring[60]);
      PolygonPtr p = MakePolygon(ring);
      std::uniform_real_distribution<double> coord(-1.05, 1.05);
      std::vector<TPointXY> pts;
      // Points fall in [-1.05, 1.05]; the vertices and near-side points test the borders.
      for (int i = 0; i < 400; ++i) pts.emplace_back(coord(gen), coord(gen));
      for (const auto& [x, y] : ring) pts.emplace_back(x, y);
      // Side midpoints, and points just off them either way.
      for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const double mx = (ring[i].first + ring[i + 1].first) / 2;
        const double my = (ring[i].second + ring[i + 1].second) / 2;
        for (double d : {0.0, 1e-9, -1e-6}) {
          pts.emplace_back(mx + d, my);
          pts.emplace_back(mx, my + d);
        }
      }
      int inside = 0;
      // Long-lat distances make every fresh triangulation slow: a sample.
      const std::size_t step = mode == 2 ? 9 : 1;
      for (std::size_t k = 0; k < pts.size(); k += step) {
        const TPointXY& pt = pts[k];
        const bool kept = TPolygon_utils(p.get()).ContainsPt(pt);
        bool fresh = false;
        // A fresh triangulation runs only inside the extents; outside them the expected answer is
        // false.
        if (p->GetExtents()->ContainsPt(pt, -1)) {
          fresh = TTriangulate_containsPt().ContainsPt(p.get(), pt);
        }
        ASSERT_EQ(kept, fresh) << "seed " << seed << " mode " << mode << " at " << pt.getX() << ","
                               << pt.getY();
        inside += kept;
      }
      // A check that enough samples landed inside for the comparison to mean something.
      EXPECT_GT(inside, 50 / static_cast<int>(step));
    }
  }
}

// ---- Direct destruction -----------------------------------------------------

TEST_F(GisPolygonTest, APolygonDeletedDirectlyTakesItsNodeAndHoles) {
  // Deleting a polygon directly frees its hole as well.
  auto* p = new CountedGisPolygon();
  p->AddExcludePoly(new CountedGisPolygon(), "");
  EXPECT_EQ(CountedGisPolygon::alive, 2);
  delete p;
  EXPECT_EQ(CountedGisPolygon::alive, 0);
}

TEST_F(GisPolygonTest, AVertexNavigatorNotOwnedOutlivesThePolygon) {
  auto* nav = Create_VertexNavCW();
  {
    // The navigator is passed as not owned, so its four vertices outlive the polygon and the test
    // frees them.
    PolygonPtr p(Create_GisPolygon(nav, false));
    AddAll(*p, kSquare4);
  }
  EXPECT_EQ(nav->get_Count(), 4u);
  nav->DeleteAll();
  delete nav;
}

TEST_F(GisPolygonTest, ThePolyLineRefusesVerticesOfAnotherKind) {
  PolygonPtr p = MakePolygon({});
  auto* plain = new TVertex(nullptr, true);
  // A plain TVertex is refused and stays the caller's. A TPointXY passed with the flag set is
  // stored as a TVertex_cw.
  EXPECT_FALSE(p->AddVertex(plain));
  delete plain;
  EXPECT_TRUE(p->AddVertex(new TPointXY(1, 2), true));
  EXPECT_NE(dynamic_cast<TVertex_cw*>(p->PtNav()->GetFirst()), nullptr);
}

}  // namespace
