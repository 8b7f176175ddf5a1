/*
 * Exercises the polygon overlays made by Create_PolyIntersect, Create_PolySubtract and
 * Create_PolyMerge against tables of shape pairs. It checks result counts, hole counts and areas,
 * that results are keyed "1", "2" and so on, and that every output vertex lies on an input
 * boundary. It also checks that intersection results name both parents and carry area-share
 * factors, and that the inputs measure and contain points as they did before. Helpers turn nested
 * Shape values into polygons, walk an overlay's result list and gather rings at every depth, and
 * parameterised fixtures run most rows under both flip-y settings and both ring orientations.
 * Further suites cover sharing polygon and point values out onto polygon lists, the
 * list-to-polygon and list-to-list calls, what Execute returns, and freeing each kept ring once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "PolyIntersect.h"
#include "PolygonFuncs.h"
#include "SpatialTestUtils.h"
#include "TPoint2D.h"
#include "WuxSpatial_Intf.h"
#include "WuxVgCalcs.h"

namespace {

using wuxtest::CountedGisPolygon;
using wuxtest::HolesOf;
using wuxtest::MakePolygon;
using wuxtest::PolygonPtr;
using wuxtest::Pts;
using wuxtest::Reversed;

using OverlayPtr = std::unique_ptr<TPolyIntersect0>;

// A ring with holes; a hole may hold islands (holes of the hole).
struct Shape {
  // The outline's vertices, added in this order unless the shape is built reversed.
  Pts outer;
  // Each entry becomes an excluded polygon of the outline; that entry's own holes become islands
  // one level deeper, and so on down.
  std::vector<Shape> holes;
};

// Corners are listed as (x0,y0), (x0,y1), (x1,y1), (x1,y0). For example, Rect(0,0,4,4) gives
// (0,0),(0,4),(4,4),(4,0), and Reversed of that list runs the other way round.
Pts Rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// Recurses with the same reverse flag, so every ring at every depth is reversed together. Each
// hole is attached with AddExcludePoly under an empty key, and the returned polygon goes to the
// caller, which wraps it in PolygonPtr.
TGisPolygon0* Build(const Shape& s, bool reverse) {
  TGisPolygon0* p = Create_GisPolygon(nullptr, true);
  wuxtest::AddAll(*p, reverse ? Reversed(s.outer) : s.outer);
  for (const Shape& h : s.holes) p->AddExcludePoly(Build(h, reverse), "");
  return p;
}

// Holds the overlay's own result pointers in list order; nothing is copied, so the vector is only
// a view of the overlay's list.
std::vector<TGisPolygon0*> Results(TPolyIntersect0& o) {
  std::vector<TGisPolygon0*> out;
  auto* nav = o.PolyNav();
  for (TGisPolygon0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p)) out.push_back(p);
  return out;
}

// The area covered by a polygon: its ring less its holes, each hole less
// its islands, and so on down.
double NestedArea(TGisPolygon0* p) {
  double a = wuxtest::Shoelace(wuxtest::Coords(*p));
  // The sign alternates with depth: a hole's islands are taken off the hole, so they count back
  // towards the outer ring. For rings whose Shoelace values are 100, 36 and 4, this gives 100 -
  // (36 - 4) = 68.
  for (TGisPolygon0* h : HolesOf(*p)) a -= NestedArea(h);
  return a;
}

// Sums over every result, so the area identities test total coverage however the overlay splits it
// into rings.
double ResultArea(TPolyIntersect0& o) {
  double a = 0.0;
  for (TGisPolygon0* p : Results(o)) a += NestedArea(p);
  return a;
}

// Visits depth first, a ring before its holes. It appends without clearing, so one vector can
// gather the rings of several polygons, as CheckPair does for A and B.
void CollectRings(TGisPolygon0* p, std::vector<TGisPolygon0*>* out) {
  out->push_back(p);
  for (TGisPolygon0* h : HolesOf(*p)) CollectRings(h, out);
}

// Tests x against every side, including the closing side from the last vertex back to the first
// through the modulo, within 1e-6. CheckPair uses this to show that an overlay places vertices
// only on input boundaries.
bool OnSomeRing(const std::vector<TGisPolygon0*>& rings, const TPointXY0& x) {
  for (TGisPolygon0* r : rings) {
    const Pts pts = wuxtest::Coords(*r);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const TPointXY a(pts[i].first, pts[i].second);
      const TPointXY b(pts[(i + 1) % pts.size()].first, pts[(i + 1) % pts.size()].second);
      if (VgCalcs()->PtOnSeg(a, b, x, 1e-6)) return true;
    }
  }
  return false;
}

// Containment of a grid of probe points, as the polygon answers it.
std::vector<bool> Probe(TGisPolygon0* p) {
  std::vector<bool> in;
  // Steps of 0.5 from -1.25 give 35 values per axis, -1.25 to 15.75, so 1225 probes in all. They
  // sit a quarter unit off every integer, so no probe lands on a side of the integer-cornered test
  // shapes.
  for (double x = -1.25; x < 16; x += 0.5) {
    for (double y = -1.25; y < 16; y += 0.5) in.push_back(p->ContainsPt(TPointXY(x, y)));
  }
  return in;
}

// Results of the intersection, the difference A - B and the union, and
// the holes among them.
struct Counts {
  // Expected numbers of result polygons for the intersection, the difference A - B and the union.
  unsigned inter, diff, uni;
  // Expected totals of direct holes over those results; only HolesOf of each result is summed, so
  // islands inside holes are not counted.
  std::size_t interHoles, diffHoles, uniHoles;
};

// One table row: a name for failure messages, the two shapes and what the three overlays must
// yield.
struct Pair {
  const char* name;
  Shape a, b;
  Counts counts;
};

// An L with a 2-wide upright and a 2-high foot, area 12 + 8 = 20. Its 0..6 extent covers
// Rect(3,3,5,5), but the ring itself does not reach it.
const Shape kL{{{0, 0}, {0, 6}, {2, 6}, {2, 2}, {6, 2}, {6, 0}}, {}};
// Three teeth at x 0..1, 2..3 and 4..5 stand on a base 2 high, with gaps at x 1..2 and 3..4. The
// bar at y 3..4 crosses all three teeth: 3 intersection pieces, the base plus three tooth tops as
// 4 difference pieces, and one union that closes 2 holes in the gaps between y 2 and 3.
const Shape kComb{{{0, 0},
                   {0, 6},
                   {1, 6},
                   {1, 2},
                   {2, 2},
                   {2, 6},
                   {3, 6},
                   {3, 2},
                   {4, 2},
                   {4, 6},
                   {5, 6},
                   {5, 0}},
                  {}};
const Shape kHorseshoe{{{0, 0}, {0, 6}, {2, 6}, {2, 2}, {4, 2}, {4, 6}, {6, 6}, {6, 0}}, {}};

// Kept in a function-local static so the instantiation can size its Range from Pairs().size() when
// tests register. Counts read {inter, diff, uni, interHoles, diffHoles, uniHoles}; for example, "B
// inside A" has one difference result with the inner rectangle as its one hole.
const std::vector<Pair>& Pairs() {
  static const std::vector<Pair> pairs = {
      {"disjoint", {Rect(0, 0, 4, 4), {}}, {Rect(10, 10, 14, 14), {}}, {0, 1, 2, 0, 0, 0}},
      {"extents overlap, apart", kL, {Rect(3, 3, 5, 5), {}}, {0, 1, 2, 0, 0, 0}},
      {"overlapping", {Rect(0, 0, 4, 4), {}}, {Rect(2, 2, 6, 6), {}}, {1, 1, 1, 0, 0, 0}},
      {"B inside A", {Rect(0, 0, 10, 10), {}}, {Rect(2, 2, 4, 4), {}}, {1, 1, 1, 0, 1, 0}},
      {"A inside B", {Rect(2, 2, 4, 4), {}}, {Rect(0, 0, 10, 10), {}}, {1, 0, 1, 0, 0, 0}},
      {"identical", {Rect(0, 0, 4, 4), {}}, {Rect(0, 0, 4, 4), {}}, {1, 0, 1, 0, 0, 0}},
      {"touching at a point", {Rect(0, 0, 4, 4), {}}, {Rect(4, 4, 8, 8), {}}, {0, 1, 2, 0, 0, 0}},
      {"comb and bar", kComb, {Rect(-1, 3, 6, 4), {}}, {3, 4, 1, 0, 0, 2}},
      {"horseshoe and bar", kHorseshoe, {Rect(-1, 5, 7, 7), {}}, {2, 1, 1, 0, 0, 1}},
      {"hole covered by the other",
       {Rect(0, 0, 10, 10), {{Rect(4, 4, 6, 6), {}}}},
       {Rect(3, 3, 7, 7), {}},
       {1, 1, 1, 1, 1, 0}},
      {"sharing an edge", {Rect(0, 0, 4, 4), {}}, {Rect(4, 0, 8, 4), {}}, {0, 1, 1, 0, 0, 0}},
      {"crossing through vertices of both",
       {{{0, 0}, {0, 4}, {2, 4}, {4, 4}, {4, 2}, {4, 0}}, {}},
       {{{2, 4}, {4, 6}, {6, 4}, {4, 2}}, {}},
       {1, 1, 1, 0, 0, 0}},
      {"crossing through corners of both",
       {Rect(0, 0, 4, 4), {}},
       {{{4, 4}, {2, 6}, {6, 6}, {6, 2}, {3, 2}}, {}},
       {1, 1, 1, 0, 0, 0}},
      {"corners touching",
       {Rect(0, 0, 4, 4), {}},
       {{{4, 4}, {1, 6}, {6, 6}, {6, 1}}, {}},
       {0, 1, 2, 0, 0, 0}},
      {"into a corner, out through a side",
       {Rect(0, 0, 4, 4), {}},
       {{{4, 4}, {3, 6}, {6, 6}, {6, 3}, {2, 1}}, {}},
       {1, 1, 1, 0, 0, 0}},
      {"through two corners of one",
       {Rect(0, 0, 4, 4), {}},
       {{{4, 4}, {2, 5}, {0, 4}, {2, 2}}, {}},
       {1, 1, 1, 0, 0, 0}},
      {"a corner touching a side from inside",
       {{{3, 3}, {2, 6}, {-1, 3}, {2, 0}}, {}},
       {{{3, 2}, {1, 5}, {-1, 2}, {1, -1}}, {}},
       {1, 3, 1, 0, 0, 0}},
      {"holes and islands",
       {Rect(0, 0, 10, 10), {{Rect(2, 2, 8, 8), {{Rect(4, 4, 6, 6), {}}}}}},
       {Rect(5, 1, 15, 9), {{Rect(11, 3, 13, 7), {}}}},
       {2, 2, 1, 0, 0, 2}},
      {"holes inside and across the other's outline",
       {Rect(0, 0, 10, 10), {{Rect(6, 6, 8, 8), {}}, {Rect(2, 2, 8, 4), {}}}},
       {Rect(5, 1, 15, 9), {}},
       {1, 1, 1, 1, 0, 1}},
      // Sides that run along each other: a notch, not a hole along the
      // outline; one outline round rings side by side.
      {"nested, sharing an edge",
       {Rect(0, 0, 8, 8), {}},
       {Rect(0, 2, 4, 6), {}},
       {1, 1, 1, 0, 0, 0}},
      {"sharing part of an edge",
       {Rect(0, 0, 4, 4), {}},
       {Rect(4, 1, 8, 3), {}},
       {0, 1, 1, 0, 0, 0}},
      {"nested, a corner in the other's corner",
       {Rect(0, 0, 8, 8), {}},
       {{{0, 0}, {2, 5}, {5, 2}}, {}},
       {1, 1, 1, 0, 1, 0}},
      {"a vertex touching a side",
       {Rect(0, 0, 4, 4), {}},
       {{{4, 2}, {6, 4}, {6, 0}}, {}},
       {0, 1, 2, 0, 0, 0}},
      {"identical from another first vertex",
       {Rect(0, 0, 4, 4), {}},
       {{{4, 4}, {4, 0}, {0, 0}, {0, 4}}, {}},
       {1, 0, 1, 0, 0, 0}},
      {"one half of the other", {Rect(0, 0, 4, 4), {}}, {Rect(2, 0, 4, 4), {}}, {1, 1, 1, 0, 0, 0}},
      {"subtrahend with a hole reaching past the minuend",
       {Rect(0, 0, 10, 10), {}},
       {Rect(5, -2, 16, 12), {{Rect(6, 2, 14, 8), {}}}},
       {1, 2, 1, 0, 0, 1}},
  };
  return pairs;
}

// Records areas, CalcArea values and probe grids of both inputs before any overlay runs, then runs
// all three overlays on the same a and b. Each overlay's results are then checked against the row
// and against the inputs, and finally the inputs are checked against their saved values.
void CheckPair(const Pair& pair, bool flipY, bool reverseA, bool reverseB) {
  TPoint2D::set_FlipY(flipY);
  PolygonPtr a(Build(pair.a, reverseA));
  PolygonPtr b(Build(pair.b, reverseB));
  // These ids are what every intersection result must report as Parent(1) and Parent(2).
  a->set_PolyID("A");
  b->set_PolyID("B");
  const double areaA = NestedArea(a.get());
  const double areaB = NestedArea(b.get());
  // Taken before the overlays run, these serve as the baseline for the closing ReCalc check and as
  // the denominators of the allocation factors.
  const double calcA = a->CalcArea();
  const double calcB = b->CalcArea();
  const std::vector<bool> probeA = Probe(a.get());
  const std::vector<bool> probeB = Probe(b.get());

  OverlayPtr inter(Create_PolyIntersect());
  OverlayPtr diff(Create_PolySubtract());
  OverlayPtr uni(Create_PolyMerge());
  // The three runs share the same inputs in turn, so anything one overlay changed in a or b would
  // show in the later results and in the closing checks.
  inter->Execute(a.get(), b.get(), true);
  diff->Execute(a.get(), b.get(), true);
  uni->Execute(a.get(), b.get(), true);
  auto holes = [](TPolyIntersect0& o) {
    std::size_t n = 0;
    for (TGisPolygon0* r : Results(o)) n += HolesOf(*r).size();
    return n;
  };
  const Counts& want = pair.counts;
  EXPECT_EQ(inter->PolyNav()->get_Count(), want.inter) << pair.name;
  EXPECT_EQ(diff->PolyNav()->get_Count(), want.diff) << pair.name;
  EXPECT_EQ(uni->PolyNav()->get_Count(), want.uni) << pair.name;
  EXPECT_EQ(holes(*inter), want.interHoles) << pair.name;
  EXPECT_EQ(holes(*diff), want.diffHoles) << pair.name;
  EXPECT_EQ(holes(*uni), want.uniHoles) << pair.name;
  const double i = ResultArea(*inter), d = ResultArea(*diff), u = ResultArea(*uni);
  // The tolerance scales with the total area: for two overlapping 4x4 squares, areaA + areaB = 32,
  // so tol is 3.2e-8.
  const double tol = 1e-9 * (areaA + areaB);
  // Intersection and difference must split A between them: for the squares Rect(0,0,4,4) and
  // Rect(2,2,6,6), 4 + 12 = 16.
  EXPECT_NEAR(i + d, areaA, tol) << pair.name << " i=" << i << " d=" << d;
  // Inclusion and exclusion: for the same squares, the union is 16 + 16 - 4 = 28.
  EXPECT_NEAR(u, areaA + areaB - i, tol) << pair.name << " u=" << u << " i=" << i;

  std::vector<TGisPolygon0*> inputRings;
  CollectRings(a.get(), &inputRings);
  CollectRings(b.get(), &inputRings);
  for (TPolyIntersect0* o : {inter.get(), diff.get(), uni.get()}) {
    // Keys restart at 1 for each overlay and rise by one per result in list order.
    unsigned key = 1;
    for (TGisPolygon0* r : Results(*o)) {
      EXPECT_EQ(r->PolyID(), std::to_string(key++)) << pair.name;
      std::vector<TGisPolygon0*> rings;
      CollectRings(r, &rings);
      for (TGisPolygon0* ring : rings) {
        for (const auto& [x, y] : wuxtest::Coords(*ring)) {
          EXPECT_TRUE(OnSomeRing(inputRings, TPointXY(x, y))) << pair.name << " " << x << "," << y;
        }
      }
    }
  }
  // Each factor must be the share of that parent's area the piece holds. For the 2x2 overlap of
  // two 4x4 squares, that is 4 / 16 = 0.25 for both parents.
  for (TGisPolygon0* r : Results(*inter)) {
    EXPECT_EQ(r->Parent(1), "A");
    EXPECT_EQ(r->Parent(2), "B");
    EXPECT_NEAR(r->AllocateFactor(1), r->CalcArea() / calcA, 1e-12);
    EXPECT_NEAR(r->AllocateFactor(2), r->CalcArea() / calcB, 1e-12);
  }
  // ReCalc makes the inputs recompute, so any vertex an overlay moved, added or dropped would show
  // in CalcArea and in the probe grids.
  a->ReCalc();
  b->ReCalc();
  EXPECT_NEAR(a->CalcArea(), calcA, tol) << pair.name;
  EXPECT_NEAR(b->CalcArea(), calcB, tol) << pair.name;
  EXPECT_EQ(Probe(a.get()), probeA) << pair.name;
  EXPECT_EQ(Probe(b.get()), probeB) << pair.name;
}

using Case = std::tuple<std::size_t, bool, bool, bool>;

class OverlayFixture : public wuxtest::PointSettingsTestP<Case> {};

TEST_P(OverlayFixture, AreasAddUpAndInputsStayAsTheyWere) {
  // The parameters are the row index, flip-y, reverse A and reverse B.
  const auto [index, flipY, reverseA, reverseB] = GetParam();
  CheckPair(Pairs()[index], flipY, reverseA, reverseB);
}

// Combine pairs every row with each of the 2 x 2 x 2 settings, so the 26 rows give 208 runs.
INSTANTIATE_TEST_SUITE_P(Pairs, OverlayFixture,
                         testing::Combine(testing::Range<std::size_t>(0, Pairs().size()),
                                          testing::Bool(), testing::Bool(), testing::Bool()));

// ---- Allocation, lists, results ---------------------------------------------

using PolyNav = TRecordsNav0<TGisPolygon0, std::string>;
using PolyNavPtr = std::unique_ptr<PolyNav, wuxtest::NavEmptier>;
using PtNav = TRecordsNav0<TPtData0, std::string>;
using PtNavPtr = std::unique_ptr<PtNav, wuxtest::NavEmptier>;

// A polygon of a list, with its id as key and a value.
TGisPolygon0* Add(PolyNav* nav, const std::string& id, const Pts& pts, double value = 0.0) {
  // The polygon is released into nav under id, and its PolyID is set to the same id. The EXPECT
  // flags any add that the list refuses.
  TGisPolygon0* p = MakePolygon(pts).release();
  p->set_PolyID(id);
  p->set_Value(value);
  EXPECT_TRUE(nav->AddRec(p, id, false));
  return p;
}

// Polygons are added in initialiser order, and the list tests rely on that order for Parents.
PolyNavPtr MakeList(const std::vector<std::pair<std::string, Pts>>& polys) {
  PolyNavPtr nav(Create_PolyNav());
  for (const auto& [id, pts] : polys) Add(nav.get(), id, pts);
  return nav;
}

std::vector<std::string> Keys(TPolyIntersect0& o) {
  std::vector<std::string> keys;
  for (TGisPolygon0* r : Results(o)) keys.push_back(r->PolyID());
  return keys;
}

// Each result's own CalcArea, in list order; some tests compare these values exactly.
std::vector<double> Areas(TPolyIntersect0& o) {
  std::vector<double> areas;
  for (TGisPolygon0* r : Results(o)) areas.push_back(r->CalcArea());
  return areas;
}

// Parent 1 and parent 2 of each result, as "p1/p2".
std::vector<std::string> Parents(TPolyIntersect0& o) {
  std::vector<std::string> parents;
  for (TGisPolygon0* r : Results(o)) parents.push_back(r->Parent(1) + "/" + r->Parent(2));
  return parents;
}

class OverlayCallTest : public wuxtest::PointSettingsTest {};

// ---- Allocation of polygon values -------------------------------------------

struct SourceSpec {
  Pts outer;
  Pts hole;  // none when empty
  // The value that is shared out among the targets by area.
  double value;
};

struct PolyAllocCase {
  const char* name;
  std::vector<SourceSpec> sources;
  // Passed straight to AllocatePolyListToPolyList. In the table, true makes targets start from 0
  // and false adds onto their starting 1.
  bool resetValues;
  std::vector<double> expected;  // the three targets' values
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const PolyAllocCase& c, std::ostream* os) {
  *os << c.name;
}

class PolyAllocationTest : public wuxtest::PointSettingsTestP<PolyAllocCase> {};

// Three targets, each starting with the value 1: two squares side by side
// and a strip above both.
TEST_P(PolyAllocationTest, TargetsReceiveTheSourcesValuesByAreaShare) {
  const PolyAllocCase& c = GetParam();
  PolyNavPtr targets = MakeList(
      {{"T1", Rect(0, 0, 10, 10)}, {"T2", Rect(10, 0, 20, 10)}, {"T3", Rect(0, 10, 20, 20)}});
  for (TGisPolygon0* t = targets->GetFirst(); t != nullptr; t = targets->GetNext(t)) {
    // Every target starts at 1, so a case with resetValues false shows whether that value is kept.
    t->set_Value(1.0);
  }
  PolyNavPtr sources(Create_PolyNav());
  int n = 0;
  for (const SourceSpec& s : c.sources) {
    // Sources are keyed S1, S2 and so on, in table order.
    TGisPolygon0* p = Add(sources.get(), "S" + std::to_string(++n), s.outer, s.value);
    if (!s.hole.empty()) p->AddExcludePoly(MakePolygon(s.hole).release(), "h");
  }
  OverlayPtr overlay(Create_PolyIntersect());
  // Each target gains each source's value times the share of the source's area it overlaps. In
  // "across three", the source at (5,5)-(15,15) gives 25 to T1, 25 to T2 and 50 to T3.
  overlay->AllocatePolyListToPolyList(sources.get(), targets.get(), c.resetValues);
  std::vector<double> got;
  for (TGisPolygon0* t = targets->GetFirst(); t != nullptr; t = targets->GetNext(t)) {
    got.push_back(t->Value());
  }
  ASSERT_EQ(got.size(), c.expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9) << i;
}

// In "a source's hole takes no share", the source covers 200 - 36 = 164, so its value 164 is 1 per
// unit. T1 overlaps 100 - 36 = 64 and T2 overlaps 100. In "two sources add up", S2 gives 0.1 per
// unit: 10, 10 and 20, plus S1's 10 to T1.
INSTANTIATE_TEST_SUITE_P(
    Table, PolyAllocationTest,
    testing::Values(
        PolyAllocCase{"half in each of two", {{Rect(5, 0, 15, 10), {}, 100}}, true, {50, 50, 0}},
        PolyAllocCase{"across three", {{Rect(5, 5, 15, 15), {}, 100}}, true, {25, 25, 50}},
        PolyAllocCase{"two sources add up",
                      {{Rect(0, 0, 10, 10), {}, 10}, {Rect(0, 0, 20, 20), {}, 40}},
                      true,
                      {20, 10, 20}},
        PolyAllocCase{"kept values grow", {{Rect(5, 0, 15, 10), {}, 100}}, false, {51, 51, 1}},
        PolyAllocCase{"outside every target", {{Rect(30, 30, 40, 40), {}, 100}}, true, {0, 0, 0}},
        PolyAllocCase{"a source's hole takes no share",
                      {{Rect(0, 0, 20, 10), Rect(2, 2, 8, 8), 164}},
                      true,
                      {64, 100, 0}}),
    [](const testing::TestParamInfo<PolyAllocCase>& info) {
      // gtest parameter names allow only letters, digits and underscores, so spaces and
      // apostrophes become underscores: "a source's hole takes no share" becomes
      // a_source_s_hole_takes_no_share.
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == ' ' || ch == '\'') ch = '_';
      }
      return name;
    });

// ---- Allocation of point values ---------------------------------------------

struct PointAllocCase {
  const char* name;
  bool holedFirst;  // the holed polygon is the list's first, keyed "1"
  bool resetValues;
  // Expected values of the holed and the plain polygon after allocation.
  double valueHoled, valuePlain;
  std::vector<std::string> allocatedTo;  // of points a to e
};

void PrintTo(const PointAllocCase& c, std::ostream* os) {
  *os << c.name;
}

class PointAllocationTest : public wuxtest::PointSettingsTestP<PointAllocCase> {};

// A holed polygon overlaps a plain one; each starts with the value 100.
// Points: a in the holed one only, b in its hole, c in both, d in the plain
// one only, e in none.
TEST_P(PointAllocationTest, EachPointCountsForTheFirstPolygonHoldingIt) {
  const PointAllocCase& c = GetParam();
  TGisPolygon0* holed = MakePolygon(Rect(0, 0, 10, 10)).release();
  holed->AddExcludePoly(MakePolygon(Rect(2, 2, 4, 4)).release(), "h");
  TGisPolygon0* plain = MakePolygon(Rect(5, 0, 15, 10)).release();
  PolyNavPtr polys(Create_PolyNav());
  // List keys, not PolyIDs, are what AllocatedTo reports, as the table's "1" and "2" show.
  ASSERT_TRUE(polys->AddRec(c.holedFirst ? holed : plain, "1", false));
  ASSERT_TRUE(polys->AddRec(c.holedFirst ? plain : holed, "2", false));
  holed->set_Value(100);
  plain->set_Value(100);
  PtNavPtr points(Create_PtNav());
  const std::vector<std::pair<double, double>> at = {{1, 1}, {3, 3}, {7, 5}, {12, 5}, {20, 20}};
  double value = 1;
  // Values double per point, giving 1, 2, 4, 8 and 16 for a to e, so each polygon's total names
  // its points. With the holed polygon first, it gets 1 + 4 = 5 from a and c, and the plain one
  // gets 8 from d. With the plain polygon first, c goes to it instead: 4 + 8 = 12.
  for (std::size_t i = 0; i < at.size(); ++i, value *= 2) {
    TPtData0* d = Create_PtData(new TPointXY(at[i].first, at[i].second), true);
    d->set_Value(value);
    // Marks left from elsewhere are cleared by the allocation.
    d->set_Allocated(true);
    d->set_AllocatedTo("old");
    ASSERT_TRUE(points->AddRec(d, std::string(1, static_cast<char>('a' + i)), false));
  }
  OverlayPtr overlay(Create_PolyIntersect());
  overlay->AllocatePtsToPolyList(points.get(), polys.get(), c.resetValues);
  std::vector<std::string> to;
  for (TPtData0* d = points->GetFirst(); d != nullptr; d = points->GetNext(d)) {
    // Allocated and AllocatedTo must agree. Point b, in the hole, and point e, outside both
    // polygons, end unallocated with empty targets despite the stale marks.
    EXPECT_EQ(d->Allocated(), !d->AllocatedTo().empty()) << d->ID();
    to.push_back(d->AllocatedTo());
  }
  EXPECT_EQ(to, c.allocatedTo);
  EXPECT_DOUBLE_EQ(holed->Value(), c.valueHoled);
  EXPECT_DOUBLE_EQ(plain->Value(), c.valuePlain);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PointAllocationTest,
    testing::Values(PointAllocCase{"holed_first", true, true, 5, 8, {"1", "", "1", "2", ""}},
                    PointAllocCase{"plain_first", false, true, 1, 12, {"2", "", "1", "1", ""}},
                    PointAllocCase{
                        "holed_first_values_kept", true, false, 105, 108, {"1", "", "1", "2", ""}}),
    [](const testing::TestParamInfo<PointAllocCase>& info) { return info.param.name; });

// ---- List operations --------------------------------------------------------

TEST_F(OverlayCallTest, IntersectionOfAListWithResetKeepsEveryPolygonsResults) {
  PolyNavPtr list = MakeList(
      {{"L1", Rect(-5, 0, 5, 10)}, {"L2", Rect(5, 0, 15, 10)}, {"L3", Rect(20, 20, 30, 30)}});
  PolygonPtr poly = MakePolygon(Rect(0, 0, 10, 10));
  poly->set_PolyID("P");
  OverlayPtr overlay(Create_PolyIntersect());
  // A first Execute leaves one result, so the list call that follows with reset true must drop it;
  // the keys then restart at 1. L3 lies apart from poly and yields nothing.
  ASSERT_TRUE(overlay->Execute(list->GetFirst(), poly.get(), true));
  overlay->ExecutePolyListToPoly(list.get(), poly.get(), true);
  EXPECT_EQ(Keys(*overlay), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Parents(*overlay), (std::vector<std::string>{"L1/P", "L2/P"}));
  EXPECT_EQ(Areas(*overlay), (std::vector<double>{50, 50}));
  // Without reset the earlier results stay.
  overlay->ExecutePolyListToPoly(list.get(), poly.get(), false);
  // Without reset, two more results follow and are numbered on from 3.
  EXPECT_EQ(Keys(*overlay), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(OverlayCallTest, IntersectionOfTwoListsTakesEveryPairOnce) {
  PolyNavPtr list1 = MakeList({{"L1", Rect(0, 0, 10, 10)}, {"L2", Rect(10, 0, 20, 10)}});
  PolyNavPtr list2 = MakeList({{"Q1", Rect(5, 0, 15, 5)}, {"Q2", Rect(0, 5, 20, 10)}});
  OverlayPtr overlay(Create_PolyIntersect());
  overlay->ExecutePolyListToPolyList(list1.get(), list2.get(), false);
  // The first call, without reset, leaves results; the second, with reset, discards them, so only
  // its own four remain.
  overlay->ExecutePolyListToPolyList(list1.get(), list2.get(), true);
  // The order shows list2 walked in the outer loop. Q1 (5..15 x 0..5) takes 5 x 5 = 25 from each
  // square, and Q2 takes the 10 x 5 = 50 upper half of each.
  EXPECT_EQ(Parents(*overlay), (std::vector<std::string>{"L1/Q1", "L2/Q1", "L1/Q2", "L2/Q2"}));
  EXPECT_EQ(Areas(*overlay), (std::vector<double>{25, 25, 50, 50}));
}

TEST_F(OverlayCallTest, UnionOfAListWithResetKeepsEveryPolygonsResults) {
  PolyNavPtr list = MakeList({{"L1", Rect(-5, 0, 5, 10)}, {"L2", Rect(5, 0, 15, 10)}});
  PolygonPtr poly = MakePolygon(Rect(0, 0, 10, 10));
  OverlayPtr overlay(Create_PolyMerge());
  // Each list polygon is merged with poly separately. Each overlaps poly by 5 x 10 = 50, so each
  // union is 100 + 100 - 50 = 150.
  overlay->ExecutePolyListToPoly(list.get(), poly.get(), true);
  EXPECT_EQ(Keys(*overlay), (std::vector<std::string>{"1", "2"}));
  // The squares share their top and bottom sides with poly's.
  for (double area : Areas(*overlay)) EXPECT_NEAR(area, 150, 1e-9);
}

// Each polygon of list1 minus all of list2: the bar Q1 cuts a corner of both
// squares, the strip Q2 their tops; Q1 alone would leave 75 of each.
TEST_F(OverlayCallTest, DifferenceOfTwoListsTakesAllOfList2FromEachOfList1) {
  PolyNavPtr list1 = MakeList({{"P1", Rect(0, 0, 10, 10)}, {"P2", Rect(20, 0, 30, 10)}});
  PolyNavPtr list2 = MakeList({{"Q1", Rect(5, -1, 25, 5)}, {"Q2", Rect(-1, 8, 31, 11)}});
  OverlayPtr overlay(Create_PolySubtract());
  // As in the intersection test, a first call leaves a result that the reset must clear.
  ASSERT_TRUE(overlay->Execute(list1->GetFirst(), list2->GetFirst(), true));
  overlay->ExecutePolyListToPolyList(list1.get(), list2.get(), true);
  ASSERT_EQ(Keys(*overlay), (std::vector<std::string>{"1", "2"}));
  // Each square loses 25 to Q1 and 20 to Q2's strip at y 8..10. The two cuts do not overlap, so
  // 100 - 25 - 20 = 55.
  for (double area : Areas(*overlay)) EXPECT_NEAR(area, 55, 1e-9);
  const std::vector<TGisPolygon0*> r = Results(*overlay);
  // (7,2) lies in Q1's cut and (2,9) in Q2's strip, while (2,2) is left.
  EXPECT_TRUE(r[0]->ContainsPt(TPointXY(2, 2)));
  EXPECT_FALSE(r[0]->ContainsPt(TPointXY(7, 2)));
  EXPECT_FALSE(r[0]->ContainsPt(TPointXY(2, 9)));
  EXPECT_TRUE(r[1]->ContainsPt(TPointXY(28, 2)));
  // The inputs are left as they were.
  EXPECT_EQ(list1->get_Count(), 2u);
  EXPECT_DOUBLE_EQ(list1->GetFirst()->CalcArea(), 100);
  overlay->ExecutePolyListToPolyList(list1.get(), list2.get(), false);
  EXPECT_EQ(Keys(*overlay), (std::vector<std::string>{"1", "2", "3", "4"}));
}

// ---- Neighbours: sides and vertices in common ------------------------------

struct NeighbourCase {
  const char* name;
  // The factory of the overlay under test; the table stores the Create_ functions themselves.
  std::function<TPolyIntersect0*()> make;
  Shape a, b;
  // The expected result count, direct holes summed over the results, and total nested area.
  unsigned results;
  std::size_t holes;
  double area;
};

void PrintTo(const NeighbourCase& c, std::ostream* os) {
  *os << c.name;
}

// A 3 x 3 U with a notch 1 wide from y 1 up, area 9 - 2 = 7. Rect(0,3,3,4) closes the notch, so
// their union is a 12-unit outline round a 2-unit hole: 10.
const Pts kU = {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}};
// Three unit squares whose notch is exactly the unit square (1,1)-(2,2). The two share two sides
// but no area, so the intersection is empty.
const Pts kSmallL = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
// Two unit squares corner to corner, walked as one ring through (1, 1) twice.
const Pts kTouchingItself = {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 0}};

class NeighbourTest : public wuxtest::PointSettingsTestP<NeighbourCase> {};

// Every result is a clean ring: no vertex twice, its area as its rings
// enclose, in both orientations and both flip-y settings.
TEST_P(NeighbourTest, ResultsAreCleanRingsWithTheRightArea) {
  const NeighbourCase& c = GetParam();
  for (bool flipY : {false, true}) {
    for (bool reverse : {false, true}) {
      TPoint2D::set_FlipY(flipY);
      PolygonPtr a(Build(c.a, reverse));
      // b is built in the opposite order to a, so each run pairs one orientation with the other.
      PolygonPtr b(Build(c.b, !reverse));
      OverlayPtr overlay(c.make());
      const std::string where =
          std::string(c.name) + (flipY ? " flip-y" : "") + (reverse ? " reversed" : "");
      // Execute must return true exactly when the table expects some result.
      EXPECT_EQ(overlay->Execute(a.get(), b.get(), true), c.results > 0) << where;
      EXPECT_EQ(overlay->PolyNav()->get_Count(), c.results) << where;
      std::size_t holes = 0;
      double area = 0.0;
      for (TGisPolygon0* r : Results(*overlay)) {
        holes += HolesOf(*r).size();
        area += NestedArea(r);
        // The polygon's own CalcArea must agree with the area its rings enclose, less holes.
        EXPECT_NEAR(r->CalcArea(), NestedArea(r), 1e-9) << where;
        std::vector<TGisPolygon0*> rings;
        CollectRings(r, &rings);
        for (TGisPolygon0* ring : rings) {
          Pts pts = wuxtest::Coords(*ring);
          std::sort(pts.begin(), pts.end());
          // Sorting brings any repeated vertex next to its twin, so adjacent_find catches a ring
          // that passes through one point twice, as a pinched ring would.
          EXPECT_EQ(std::adjacent_find(pts.begin(), pts.end()), pts.end()) << where;
        }
      }
      EXPECT_EQ(holes, c.holes) << where;
      // For example, in ring_touching_itself_crossed_intersection the square (0.5,0.5)-(1.5,1.5)
      // takes 0.25 from each corner square: two results, 0.5 in all. The union case is then 2 + 1
      // - 0.5 = 2.5.
      EXPECT_NEAR(area, c.area, 1e-9) << where;
    }
  }
}

// Results, holes among them and their area.
// clang-format off
const NeighbourCase kNeighbours[] = {
    {"strip_out_of_the_middle", Create_PolySubtract,
     {Rect(0, 0, 3, 3), {}}, {Rect(1, 0, 2, 3), {}}, 2, 0, 6},
    {"bar_less_the_U_it_closes", Create_PolySubtract,
     {Rect(0, 3, 3, 4), {}}, {kU, {}}, 1, 0, 3},
    {"square_less_an_overlapping_half", Create_PolySubtract,
     {Rect(0, 0, 2, 2), {}}, {Rect(1, 0, 3, 2), {}}, 1, 0, 2},
    {"L_and_the_square_in_its_notch", Create_PolyIntersect,
     {kSmallL, {}}, {Rect(1, 1, 2, 2), {}}, 0, 0, 0},
    {"square_less_its_corner", Create_PolySubtract,
     {Rect(0, 0, 2, 2), {}}, {Rect(0, 0, 1, 1), {}}, 1, 0, 3},
    {"squares_sharing_half_a_side", Create_PolyMerge,
     {Rect(0, 0, 1, 1), {}}, {Rect(1, 0.5, 2, 1.5), {}}, 1, 0, 2},
    {"U_and_the_bar_that_closes_it", Create_PolyMerge,
     {kU, {}}, {Rect(0, 3, 3, 4), {}}, 1, 1, 10},
    {"identical_intersection", Create_PolyIntersect,
     {Rect(0, 0, 3, 3), {}}, {Rect(0, 0, 3, 3), {}}, 1, 0, 9},
    {"identical_difference", Create_PolySubtract,
     {Rect(0, 0, 3, 3), {}}, {Rect(0, 0, 3, 3), {}}, 0, 0, 0},
    {"hole_along_the_other_intersection", Create_PolyIntersect,
     {Rect(0, 0, 4, 4), {{Rect(1, 1, 2, 2), {}}}}, {Rect(2, 0, 4, 4), {}}, 1, 0, 8},
    {"hole_along_the_other_difference", Create_PolySubtract,
     {Rect(0, 0, 4, 4), {{Rect(1, 1, 2, 2), {}}}}, {Rect(2, 0, 4, 4), {}}, 1, 0, 7},
    {"hole_along_the_other_union", Create_PolyMerge,
     {Rect(0, 0, 4, 4), {{Rect(1, 1, 2, 2), {}}}}, {Rect(2, 0, 4, 4), {}}, 1, 1, 15},
    {"ring_inside_along_a_side_union", Create_PolyMerge,
     {Rect(0, 0, 8, 8), {}}, {Rect(0, 2, 4, 6), {}}, 1, 0, 64},
    {"ring_touching_itself_intersection", Create_PolyIntersect,
     {kTouchingItself, {}}, {Rect(0, 0, 2, 2), {}}, 2, 0, 2},
    {"square_less_a_ring_touching_itself", Create_PolySubtract,
     {Rect(0, 0, 2, 2), {}}, {kTouchingItself, {}}, 2, 0, 2},
    {"ring_touching_itself_union", Create_PolyMerge,
     {kTouchingItself, {}}, {Rect(0, 0, 2, 2), {}}, 1, 0, 4},
    {"ring_touching_itself_crossed_intersection", Create_PolyIntersect,
     {kTouchingItself, {}}, {Rect(0.5, 0.5, 1.5, 1.5), {}}, 2, 0, 0.5},
    {"ring_touching_itself_crossed_union", Create_PolyMerge,
     {kTouchingItself, {}}, {Rect(0.5, 0.5, 1.5, 1.5), {}}, 1, 0, 2.5},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, NeighbourTest, testing::ValuesIn(kNeighbours));

// A side 3e-6 off the other's, within the distance tolerance, runs along
// it: no sliver between the two, no hole along the outline.
TEST_F(OverlayCallTest, ASideWithinTheToleranceOfTheOthersRunsAlongIt) {
  struct Case {
    std::function<TPolyIntersect0*()> make;
    double area;
  };
  // These areas hold when b is taken to lie on the unit square at the origin: intersection 1,
  // difference 4 - 1 = 3, union 4.
  const Case cases[] = {{Create_PolyIntersect, 1}, {Create_PolySubtract, 3}, {Create_PolyMerge, 4}};
  for (bool flipY : {false, true}) {
    TPoint2D::set_FlipY(flipY);
    for (const Case& c : cases) {
      PolygonPtr a = MakePolygon(Rect(0, 0, 2, 2));
      // b's bottom side lies 3e-6 above a's bottom side, within the distance tolerance, so it must
      // run along that side rather than leave a thin strip.
      PolygonPtr b = MakePolygon({{0, 3e-6}, {0, 1}, {1, 1}, {1, 3e-6}});
      OverlayPtr overlay(c.make());
      overlay->Execute(a.get(), b.get(), true);
      ASSERT_EQ(overlay->PolyNav()->get_Count(), 1u) << c.area;
      TGisPolygon0* r = overlay->PolyNav()->GetFirst();
      EXPECT_TRUE(HolesOf(*r).empty()) << c.area;
      // 1e-5 leaves room for the 3e-6 x 1 strip whichever way the overlay settles it.
      EXPECT_NEAR(NestedArea(r), c.area, 1e-5) << c.area;
      EXPECT_NEAR(r->CalcArea(), NestedArea(r), 1e-9) << c.area;
    }
  }
}

// ---- What Execute returns ---------------------------------------------------

struct ExecuteCase {
  const char* name;
  std::function<TPolyIntersect0*()> make;
  Pts a, b;
  // Whether the second Execute, run without reset, must add results.
  bool added;
};

void PrintTo(const ExecuteCase& c, std::ostream* os) {
  *os << c.name;
}

class ExecuteResultTest : public wuxtest::PointSettingsTestP<ExecuteCase> {};

// After a first call that leaves results, a second call returns true only
// when it adds results of its own.
TEST_P(ExecuteResultTest, TrueOnlyWhenThisCallAddedAResult) {
  const ExecuteCase& c = GetParam();
  OverlayPtr overlay(c.make());
  PolygonPtr a0 = MakePolygon(Rect(0, 0, 4, 4));
  PolygonPtr b0 = MakePolygon(Rect(2, 2, 6, 6));
  // The first call leaves results, so a later false return cannot come from an empty list.
  ASSERT_TRUE(overlay->Execute(a0.get(), b0.get(), true));
  const unsigned before = overlay->PolyNav()->get_Count();
  PolygonPtr a = MakePolygon(c.a);
  PolygonPtr b = MakePolygon(c.b);
  // With reset false the earlier results stay, so both the return value and the count growth must
  // reflect only this call's results.
  EXPECT_EQ(overlay->Execute(a.get(), b.get(), false), c.added);
  EXPECT_EQ(overlay->PolyNav()->get_Count() > before, c.added);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExecuteResultTest,
    testing::Values(ExecuteCase{"intersection_overlapping", Create_PolyIntersect, Rect(0, 0, 4, 4),
                                Rect(2, 2, 6, 6), true},
                    ExecuteCase{"intersection_extents_apart", Create_PolyIntersect,
                                Rect(0, 0, 4, 4), Rect(10, 10, 14, 14), false},
                    ExecuteCase{"intersection_extents_overlap_apart", Create_PolyIntersect,
                                kL.outer, Rect(3, 3, 5, 5), false},
                    ExecuteCase{"difference_overlapping", Create_PolySubtract, Rect(0, 0, 4, 4),
                                Rect(2, 2, 6, 6), true},
                    ExecuteCase{"difference_inside_the_subtrahend", Create_PolySubtract,
                                Rect(2, 2, 4, 4), Rect(0, 0, 10, 10), false},
                    ExecuteCase{"difference_identical", Create_PolySubtract, Rect(0, 0, 4, 4),
                                Rect(0, 0, 4, 4), false},
                    ExecuteCase{"union_apart", Create_PolyMerge, Rect(0, 0, 4, 4),
                                Rect(10, 10, 14, 14), true}),
    [](const testing::TestParamInfo<ExecuteCase>& info) { return info.param.name; });

TEST_F(OverlayCallTest, NullInputsAddNothingAndReturnFalse) {
  PolygonPtr a = MakePolygon(Rect(0, 0, 4, 4));
  for (auto make : {Create_PolyIntersect, Create_PolyMerge, Create_PolySubtract}) {
    OverlayPtr overlay(make());
    // A null on either side must return false and leave the result list empty.
    EXPECT_FALSE(overlay->Execute(a.get(), nullptr, true));
    EXPECT_FALSE(overlay->Execute(nullptr, a.get(), true));
    EXPECT_EQ(overlay->PolyNav()->get_Count(), 0u);
  }
}

// Calls the subtract gate directly once Execute has set the minuend. The checks show that it
// refuses null, rings outside the minuend and rings enclosing no area, and that it keeps a ring
// inside the minuend under the next key.
TEST_F(OverlayCallTest, DifferenceGateIsFalseForARingItDestroys) {
  TPolySubtract diff;
  PolygonPtr a = MakePolygon(Rect(0, 0, 10, 10));
  PolygonPtr b = MakePolygon(Rect(20, 20, 30, 30));
  ASSERT_TRUE(diff.Execute(a.get(), b.get(), true));  // a is the minuend now
  ASSERT_EQ(diff.PolyNav()->get_Count(), 1u);
  EXPECT_FALSE(diff.AddPoly(nullptr));
  EXPECT_FALSE(diff.AddPoly(MakePolygon(Rect(20, 0, 30, 10)).release()));       // outside
  // Three collinear points enclose no area.
  EXPECT_FALSE(diff.AddPoly(MakePolygon({{1, 1}, {2, 2}, {3, 3}}).release()));  // no area
  EXPECT_EQ(diff.PolyNav()->get_Count(), 1u);
  EXPECT_TRUE(diff.AddPoly(MakePolygon(Rect(1, 1, 2, 2)).release()));
  EXPECT_EQ(Keys(diff), (std::vector<std::string>{"1", "2"}));
}

// ---- Ownership of the results -----------------------------------------------

// An overlay whose every kept ring is a counted polygon.
template <class Overlay>
class Counting : public Overlay {
 public:
  // Copies each ring into a CountedGisPolygon, deletes the original and hands the copy on.
  // CountedGisPolygon::alive then tracks the rings passed through this gate, including any that
  // later become holes of another result.
  bool AddPoly(TGisPolygon0* ring) override {
    // A null ring is refused here, before Copy could be called on it.
    if (ring == nullptr) return false;
    TGisPolygon0* counted = ring->Copy(new CountedGisPolygon());
    delete ring;
    return Overlay::AddPoly(counted);
  }
};

struct OwnershipCase {
  const char* name;
  std::function<TPolyIntersect0*()> make;
  Pts a, b;
  unsigned results;
  int alive;  // results and their holes
};

void PrintTo(const OwnershipCase& c, std::ostream* os) {
  *os << c.name;
}

class ResultOwnershipTest : public wuxtest::PointSettingsTestP<OwnershipCase> {
 protected:
  // The count is static, so each case starts it from zero.
  void SetUp() override { CountedGisPolygon::alive = 0; }
};

// Each result is freed once: by a reset, by ResetPolyList or with the
// object; a ring moved into another as its hole goes with that one.
TEST_P(ResultOwnershipTest, ResultsAreFreedWithTheObjectEachOnce) {
  const OwnershipCase& c = GetParam();
  PolygonPtr a = MakePolygon(c.a);
  PolygonPtr b = MakePolygon(c.b);
  {
    OverlayPtr overlay(c.make());
    overlay->Execute(a.get(), b.get(), true);
    ASSERT_EQ(overlay->PolyNav()->get_Count(), c.results);
    EXPECT_EQ(CountedGisPolygon::alive, c.alive);
    overlay->Execute(a.get(), b.get(), true);
    // A second run with reset must free the first run's rings before adding the same number again.
    EXPECT_EQ(CountedGisPolygon::alive, c.alive);
    overlay->Execute(a.get(), b.get(), false);
    // Without reset, both runs' rings stay alive together.
    EXPECT_EQ(CountedGisPolygon::alive, 2 * c.alive);
    // ResetPolyList is reached through TPolyIntersect2, and the static_cast needs each overlay
    // made here to derive from it.
    static_cast<TPolyIntersect2*>(overlay.get())->ResetPolyList();
    EXPECT_EQ(CountedGisPolygon::alive, 0);
    overlay->Execute(a.get(), b.get(), true);
    EXPECT_EQ(CountedGisPolygon::alive, c.alive);
  }
  // Leaving the scope destroys the overlay, which must free the last run's results together with
  // any holes moved into them.
  EXPECT_EQ(CountedGisPolygon::alive, 0);
}

// In difference_cut_in_two, the strip at x 4..6 splits the square into two results, two live
// rings. In union_enclosing_a_hole, one result counts twice: its outline and the hole moved into
// it.
INSTANTIATE_TEST_SUITE_P(
    Table, ResultOwnershipTest,
    testing::Values(OwnershipCase{"intersection", [] { return new Counting<TPolyIntersect>(); },
                                  Rect(0, 0, 4, 4), Rect(2, 2, 6, 6), 1, 1},
                    OwnershipCase{"union_apart", [] { return new Counting<TPolyMerge>(); },
                                  Rect(0, 0, 4, 4), Rect(10, 10, 14, 14), 2, 2},
                    OwnershipCase{"union_enclosing_a_hole",
                                  [] { return new Counting<TPolyMerge>(); }, kHorseshoe.outer,
                                  Rect(-1, 5, 7, 7), 1, 2},
                    OwnershipCase{"difference_cut_in_two",
                                  [] { return new Counting<TPolySubtract>(); }, Rect(0, 0, 10, 10),
                                  Rect(4, -1, 6, 11), 2, 2}),
    [](const testing::TestParamInfo<OwnershipCase>& info) { return info.param.name; });

}  // namespace
