/*
 * Tests the overlay objects made by Create_PolySplit and Create_PolyTrim against small hand-built
 * shapes, each under both flip-y settings and, for the tables, with every ring also given in
 * reverse. Split cases cut a polygon by the ring an open line would close. They check the areas on
 * each side, keys, parents, allocation factors, that no piece strays across the line, and that the
 * pieces add up to the polygon. Trim cases clip an open line to a polygon and check keys,
 * vertices, copied attributes and the kept length against an independent computation. The helpers
 * turn the overlay's result list into plain values for comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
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

using wuxtest::Coords;
using wuxtest::MakePolygon;
using wuxtest::PolygonPtr;
using wuxtest::Pts;
using wuxtest::Reversed;

using OverlayPtr = std::unique_ptr<TPolyIntersect0>;

// Walks up the left side first: Rect(0, 0, 4, 4) gives (0,0), (0,4), (4,4), (4,0), which is
// clockwise when y points up.
Pts Rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// Areas the tables rely on: kSquare is 16 and kL is 20 (a 2 by 6 upright arm plus a 4 by 2 foot,
// with the notch x > 2, y > 2 left empty). kBig is 100, and kBig less kHole is 96.
const Pts kSquare = Rect(0, 0, 4, 4);
const Pts kL = {{0, 0}, {0, 6}, {2, 6}, {2, 2}, {6, 2}, {6, 0}};
const Pts kBig = Rect(0, 0, 10, 10);
const Pts kHole = Rect(4, 4, 6, 6);

// Reversing flips the outline and every hole together, so their relative orientation stays as in
// the table. Each hole is released from its smart pointer, so only the polygon holds it.
PolygonPtr MakeShape(const Pts& outer, const std::vector<Pts>& holes, bool reverse) {
  PolygonPtr p = MakePolygon(reverse ? Reversed(outer) : outer);
  for (const Pts& h : holes)
    p->AddExcludePoly(MakePolygon(reverse ? Reversed(h) : h).release(), "");
  return p;
}

// Lines are open polygons; the id set here is what the pieces' keys and first parent are checked
// against.
PolygonPtr MakeLine(const Pts& pts, const std::string& id) {
  PolygonPtr line = MakePolygon(pts);
  line->set_Closed(false);
  line->set_PolyID(id);
  return line;
}

// Collects the results in list order, from GetFirst through GetNext until null; the split test
// reads the first pass's pieces off the front of this order.
std::vector<TGisPolygon0*> Results(TPolyIntersect0& o) {
  std::vector<TGisPolygon0*> out;
  auto* nav = o.PolyNav();
  for (TGisPolygon0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p)) out.push_back(p);
  return out;
}

enum class Side { In, On, Out };

// Where (x, y) lies against the closed ring: on a side within 1e-9, else by
// the crossing count of a ray to the east.
Side Locate(const Pts& ring, double x, double y) {
  const TPointXY q(x, y);
  bool in = false;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const auto& [x0, y0] = ring[i];
    const auto& [x1, y1] = ring[(i + 1) % ring.size()];
    if (VgCalcs()->PtOnSeg(TPointXY(x0, y0), TPointXY(x1, y1), q, 1e-9)) return Side::On;
    // The half-open test (y0 > y) != (y1 > y) counts a vertex lying on the ray once and skips
    // horizontal sides, so the division never sees y1 == y0. For kSquare and (2, 2), only the side
    // from (4, 4) to (4, 0) is crossed to the east, at x = 4, giving In.
    if ((y0 > y) != (y1 > y) && x < x0 + (y - y0) / (y1 - y0) * (x1 - x0)) in = !in;
  }
  return in ? Side::In : Side::Out;
}

// A piece as a comparable value: its vertices, rounded and sorted, and
// those of its holes.
std::vector<Pts> Normal(TGisPolygon0* p) {
  std::vector<Pts> rings;
  std::vector<TGisPolygon0*> all{p};
  for (TGisPolygon0* h : wuxtest::HolesOf(*p)) all.push_back(h);
  for (TGisPolygon0* r : all) {
    Pts pts = Coords(*r);
    for (auto& [x, y] : pts) {
      // Rounding to 1e-9 hides float noise before the sort. Sorting drops both the starting vertex
      // and the direction, so the same piece found in another order or orientation compares equal.
      x = std::round(x * 1e9) / 1e9;
      y = std::round(y * 1e9) / 1e9;
    }
    std::sort(pts.begin(), pts.end());
    rings.push_back(pts);
  }
  return rings;
}

std::vector<std::vector<Pts>> PieceSet(TPolyIntersect0& o) {
  std::vector<std::vector<Pts>> set;
  // Sorting the whole set makes the comparison blind to the order the pieces were listed in, which
  // the rerun in the split test depends on.
  for (TGisPolygon0* p : Results(o)) set.push_back(Normal(p));
  std::sort(set.begin(), set.end());
  return set;
}

std::vector<double> SortedAreas(const std::vector<TGisPolygon0*>& pieces) {
  std::vector<double> areas;
  for (TGisPolygon0* p : pieces) areas.push_back(p->CalcArea());
  std::sort(areas.begin(), areas.end());
  return areas;
}

void ExpectAreas(const std::vector<TGisPolygon0*>& pieces, std::vector<double> expected,
                 const char* name) {
  // Both lists are sorted, so the areas within one pass may come in any order. A failed ASSERT on
  // size leaves only this helper, and the caller goes on.
  std::sort(expected.begin(), expected.end());
  const std::vector<double> got = SortedAreas(pieces);
  ASSERT_EQ(got.size(), expected.size()) << name;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-9) << name;
}

// ---- Split ------------------------------------------------------------------

// The line's ring (closed from its last vertex back to its first) cuts the
// polygon into pieces inside it (first pass) and outside it (second pass).
struct SplitCase {
  const char* name;
  Pts outer;
  std::vector<Pts> holes;
  Pts line;
  // Areas of the pieces inside the line's ring, in any order; both lists together hold every
  // piece.
  std::vector<double> insideAreas;
  std::vector<double> outsideAreas;
};

const std::vector<SplitCase>& SplitCases() {
  static const std::vector<SplitCase> cases = {
      {"square, cut across", kSquare, {}, {{-1, 1}, {5, 1}, {5, 5}, {-1, 5}}, {12}, {4}},
      {"square, cut through two corners", kSquare, {}, {{-1, -1}, {5, 5}, {5, -1}}, {8}, {8}},
      {"square, across and back", kSquare, {}, {{-1, 1}, {5, 1}, {5, 3}, {-1, 3}}, {8}, {4, 4}},
      {"square, zigzag across twice",
       kSquare,
       {},
       {{-1, 1}, {5, 1}, {5, 2}, {-1, 2}, {-1, 3}, {5, 3}, {5, 6}, {-2, 6}},
       {4, 4},
       {4, 4}},
      {"L, across the foot", kL, {}, {{-1, 1}, {7, 1}, {7, -2}, {-1, -2}}, {6}, {14}},
      {"L, across both arms", kL, {}, {{-1, 8}, {8, -1}, {9, 9}}, {0.5, 0.5}, {19}},
      {"L, through the inner corner", kL, {}, {{-1, -1}, {7, 7}, {7, -1}}, {10}, {10}},
      {"hole, cut through it", kBig, {kHole}, {{-1, 5}, {11, 5}, {11, 11}, {-1, 11}}, {48}, {48}},
      {"hole, cut beside it", kBig, {kHole}, {{-1, 2}, {11, 2}, {11, 11}, {-1, 11}}, {76}, {20}},
  };
  return cases;
}

// The line's orientation is settled while it is still open (by the area
// reading that comes first), and an open line counts as clockwise in list
// order: the first pass keeps the side that list order walks clockwise
// under the flip-y setting (y up with flip-y on).
bool ClockwiseInListOrder(const Pts& line) {
  const double s = wuxtest::ShoelaceSigned(line);
  // Which sign counts as clockwise depends on flip-y, so the same line can put the inside pieces
  // first under one setting and the outside ones first under the other.
  return TPoint2D::get_FlipY() ? s < 0 : s > 0;
}

// A case of a table, the flip-y setting, the polygon given the other way.
using CaseParam = std::tuple<std::size_t, bool, bool>;

class SplitTable : public wuxtest::PointSettingsTestP<CaseParam> {};

// The three parameters vary independently, so every split case runs four times.
TEST_P(SplitTable, PiecesFillThePolygonOnEitherSideOfTheLine) {
  const auto [index, flipY, reverse] = GetParam();
  const SplitCase& c = SplitCases()[index];
  TPoint2D::set_FlipY(flipY);
  PolygonPtr poly = MakeShape(c.outer, c.holes, reverse);
  poly->set_PolyID("P");
  PolygonPtr line = MakeLine(c.line, "L");
  // Both areas are read before Execute, while the line is still open, as the expected allocation
  // factors need.
  const double polyArea = poly->CalcArea();
  const double lineArea = line->CalcArea();

  OverlayPtr split(Create_PolySplit());
  ASSERT_TRUE(split->Execute(line.get(), poly.get(), true)) << c.name;
  // Splitting leaves the caller's line open afterwards.
  EXPECT_FALSE(line->Closed());
  const std::vector<TGisPolygon0*> pieces = Results(*split);
  ASSERT_EQ(pieces.size(), c.insideAreas.size() + c.outsideAreas.size()) << c.name;
  const bool insideFirst = ClockwiseInListOrder(c.line);
  // nFirst counts the first pass's pieces. For "square, across and back" (inside {8}, outside {4,
  // 4}) it is 1 when list order walks clockwise and 2 otherwise.
  const std::size_t nFirst = insideFirst ? c.insideAreas.size() : c.outsideAreas.size();
  ExpectAreas({pieces.begin(), pieces.begin() + nFirst},
              insideFirst ? c.insideAreas : c.outsideAreas, c.name);
  ExpectAreas({pieces.begin() + nFirst, pieces.end()}, insideFirst ? c.outsideAreas : c.insideAreas,
              c.name);

  double total = 0.0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    TGisPolygon0* p = pieces[i];
    const double area = p->CalcArea();
    total += area;
    // Keys number the pieces from "1" in list order.
    EXPECT_EQ(p->PolyID(), std::to_string(i + 1)) << c.name;
    EXPECT_EQ(p->Parent(1), "L");
    EXPECT_EQ(p->Parent(2), "P");
    // Factor 2 is the piece's share of the polygon: for "square, cut across" the 12 piece gets 12
    // / 16 = 0.75.
    EXPECT_NEAR(p->AllocateFactor(2), area / polyArea, 1e-12) << c.name;
    // The line's area is read while it is open: the ring's area when its
    // list order runs clockwise, else whatever the reading gives, 0 for
    // no area (and then no factor).
    if (lineArea > 1e-8) {
      EXPECT_NEAR(p->AllocateFactor(1), area / lineArea, 1e-12) << c.name;
    } else if (i < nFirst) {
      EXPECT_EQ(p->AllocateFactor(1), 0.0) << c.name;
    }
    // Vertices and middles of sides: none on the other side of the line.
    const Side wrong = (i < nFirst) == insideFirst ? Side::Out : Side::In;
    const Pts pts = Coords(*p);
    for (std::size_t k = 0; k < pts.size(); ++k) {
      const auto& [x0, y0] = pts[k];
      const auto& [x1, y1] = pts[(k + 1) % pts.size()];
      EXPECT_NE(Locate(c.line, x0, y0), wrong) << c.name << " piece " << i + 1;
      // Middles catch a side that crosses the line between two vertices that both lie on it.
      EXPECT_NE(Locate(c.line, (x0 + x1) / 2, (y0 + y1) / 2), wrong) << c.name;
    }
  }
  // The tolerance scales with the polygon's area.
  EXPECT_NEAR(total, polyArea, 1e-9 * polyArea) << c.name;

  // The orientation flag was inverted once: the same pieces, the other side
  // first.
  const auto first = PieceSet(*split);
  // A second run with reset true replaces the first run's pieces rather than adding to them, as
  // the unchanged count below shows.
  ASSERT_TRUE(split->Execute(line.get(), poly.get(), true)) << c.name;
  EXPECT_FALSE(line->Closed());
  EXPECT_EQ(PieceSet(*split), first) << c.name;
  const std::vector<TGisPolygon0*> again = Results(*split);
  ASSERT_EQ(again.size(), pieces.size());
  // Now the side that came second comes first: for "square, across and back" with nFirst 1, the
  // first two pieces of the rerun have areas 4 and 4.
  ExpectAreas({again.begin(), again.begin() + (pieces.size() - nFirst)},
              insideFirst ? c.outsideAreas : c.insideAreas, c.name);
}

// Nine cases, two flip-y settings and two ring directions give 36 instances.
INSTANTIATE_TEST_SUITE_P(Cases, SplitTable,
                         testing::Combine(testing::Range<std::size_t>(0, SplitCases().size()),
                                          testing::Bool(), testing::Bool()));

class SplitTest : public wuxtest::PointSettingsTestP<bool> {};

// Lines that never cross the polygon's outline. Without crossings each pass
// decides by containment alone, whatever the side: a ring inside the
// polygon is taken by both passes, a ring around it by the first only, and
// a line far away fails the extents test twice.
struct MissCase {
  const char* name;
  Pts line;
  std::vector<Pts> pieces;
};

TEST_P(SplitTest, ALineThatMissesTheOutlineDecidesByContainment) {
  TPoint2D::set_FlipY(GetParam());
  const Pts inner = Rect(1, 1, 3, 3);
  const MissCase cases[] = {
      {"far away", {{10, 10}, {20, 10}, {20, 20}}, {}},
      {"ring inside", inner, {inner, inner}},
      {"ring around", Rect(-1, -1, 5, 5), {kSquare}},
      {"ring around, the other way", Reversed(Rect(-1, -1, 5, 5)), {kSquare}},
  };
  for (const MissCase& c : cases) {
    PolygonPtr poly = MakePolygon(kSquare);
    PolygonPtr line = MakeLine(c.line, "L");
    OverlayPtr split(Create_PolySplit());
    // Execute reports true exactly when pieces are expected, so "far away" fails and leaves no
    // pieces.
    EXPECT_EQ(split->Execute(line.get(), poly.get(), true), !c.pieces.empty()) << c.name;
    EXPECT_FALSE(line->Closed());
    const std::vector<TGisPolygon0*> pieces = Results(*split);
    ASSERT_EQ(pieces.size(), c.pieces.size()) << c.name;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // Exact vertex lists: a piece keeps the vertex order of the ring it came from, the line's
      // ring or kSquare, even for the reversed ring around.
      EXPECT_EQ(Coords(*pieces[i]), c.pieces[i]) << c.name;
    }
  }
}

TEST_P(SplitTest, AClosedLineStaysClosedAndResultsAccumulateWithoutReset) {
  TPoint2D::set_FlipY(GetParam());
  PolygonPtr poly = MakePolygon(kSquare);
  // Built without MakeLine, so set_Closed(false) is never called on it.
  PolygonPtr line = MakePolygon({{-1, 1}, {5, 1}, {5, 5}, {-1, 5}});
  OverlayPtr split(Create_PolySplit());
  ASSERT_TRUE(split->Execute(line.get(), poly.get(), true));
  EXPECT_TRUE(line->Closed());
  // Reset false appends. "Cut across" gives two pieces per run, so there are four in all, and
  // numbering carries on from the first run, ending at "4".
  ASSERT_TRUE(split->Execute(line.get(), poly.get(), false));
  EXPECT_EQ(split->PolyNav()->get_Count(), 4u);
  EXPECT_EQ(split->PolyNav()->GetLast()->PolyID(), "4");
}

INSTANTIATE_TEST_SUITE_P(FlipY, SplitTest, testing::Bool());

// ---- Trim -------------------------------------------------------------------

struct Piece {
  // Expected key and vertices of one trimmed piece, in list order.
  std::string key;
  Pts pts;
};

struct TrimCase {
  const char* name;
  Pts outer;
  std::vector<Pts> holes;
  Pts line;
  // What Execute is expected to return; the false cases expect no pieces.
  bool result;
  std::vector<Piece> pieces;
};

// A tenth of the default distance tolerance, so a line that reaches only this far past the outline
// leaves a piece too short to keep.
const double kJust = wux::kDefaultDistTolerance / 10;

const std::vector<TrimCase>& TrimCases() {
  // A line wholly inside keeps its own id ("L7"). A line that is cut gives "L7-" plus a count that
  // only kept pieces advance, so the dropped sliver in the last case leaves the next piece at
  // "L7-1".
  static const std::vector<TrimCase> cases = {
      {"inside", kBig, {}, {{2, 2}, {3, 5}, {4, 3}}, true, {{"L7", {{2, 2}, {3, 5}, {4, 3}}}}},
      {"outside, extents apart", kBig, {}, {{12, 1}, {15, 5}}, false, {}},
      {"outside, in the notch of an L", kL, {}, {{3, 3}, {5, 5}, {5, 3}}, false, {}},
      {"starting inside",
       kBig,
       {},
       {{2, 3}, {5, 3}, {12, 3}},
       true,
       {{"L7-1", {{2, 3}, {5, 3}, {10, 3}}}}},
      {"ending inside",
       kBig,
       {},
       {{-2, 3}, {5, 3}, {5, 6}},
       true,
       {{"L7-1", {{0, 3}, {5, 3}, {5, 6}}}}},
      {"crossing in and out",
       kBig,
       {},
       {{-2, 3}, {5, 3}, {5, 12}},
       true,
       {{"L7-1", {{0, 3}, {5, 3}, {5, 10}}}}},
      {"crossing in and out twice",
       kBig,
       {},
       {{-2, 2}, {12, 2}, {12, 8}, {-2, 8}},
       true,
       {{"L7-1", {{0, 2}, {10, 2}}}, {"L7-2", {{10, 8}, {0, 8}}}}},
      {"through two corners", kBig, {}, {{-1, -1}, {11, 11}}, true, {{"L7-1", {{0, 0}, {10, 10}}}}},
      {"through a corner of its own",
       kBig,
       {},
       {{-2, 5}, {0, 5}, {5, 7}, {10, 5}, {12, 5}},
       true,
       {{"L7-1", {{0, 5}, {5, 7}, {10, 5}}}}},
      {"across a hole",
       kBig,
       {kHole},
       {{-2, 4.5}, {12, 4.5}},
       true,
       {{"L7-1", {{0, 4.5}, {4, 4.5}}}, {"L7-2", {{6, 4.5}, {10, 4.5}}}}},
      {"across a hole, crossed as far along its ring as along the outline",
       kBig,
       {kHole},
       {{-2, 5}, {12, 5}},
       true,
       {{"L7-1", {{0, 5}, {4, 5}}}, {"L7-2", {{6, 5}, {10, 5}}}}},
      {"inside the outline, across a hole",
       kBig,
       {kHole},
       {{2, 5}, {8, 5}},
       true,
       {{"L7-1", {{2, 5}, {4, 5}}}, {"L7-2", {{6, 5}, {8, 5}}}}},
      {"inside a hole", kBig, {kHole}, {{4.5, 4.5}, {5.5, 5}}, false, {}},
      {"ending just inside", kBig, {}, {{-1, 3}, {kJust, 3}}, false, {}},
      {"starting just inside", kBig, {}, {{kJust, 3}, {-1, 3}}, false, {}},
      {"a piece cleaned away uses no number",
       kBig,
       {},
       {{kJust, 3}, {-1, 3}, {-1, 5}, {5, 5}},
       true,
       {{"L7-1", {{0, 5}, {5, 5}}}}},
  };
  return cases;
}

// The length of the line inside the polygon, holes excluded: each segment
// cut where it meets any ring, its parts judged by their middles.
double InsideLength(const Pts& line, const Pts& outer, const std::vector<Pts>& holes) {
  std::vector<const Pts*> rings{&outer};
  for (const Pts& h : holes) rings.push_back(&h);
  double length = 0.0;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const auto [ax, ay] = line[i];
    const auto [bx, by] = line[i + 1];
    // Start with both ends of the segment; the crossings found below cut it further.
    std::vector<double> ts{0.0, 1.0};
    for (const Pts* r : rings) {
      for (std::size_t k = 0; k < r->size(); ++k) {
        const auto [cx, cy] = (*r)[k];
        const auto [dx, dy] = (*r)[(k + 1) % r->size()];
        // A zero cross product means the segment runs parallel to the ring's side. It is skipped,
        // and a stretch along that side is then judged whole by its middle.
        const double den = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx);
        if (std::fabs(den) < 1e-12) continue;
        // t runs along the line segment and u along the ring's side. For (-2, 3) to (5, 3) against
        // (0, 0) to (0, 10): den = 7 · 10 = 70, t = 20 / 70 = 2/7 giving x = 0, and u = 21 / 70 =
        // 0.3 giving y = 3.
        const double t = ((cx - ax) * (dy - cy) - (cy - ay) * (dx - cx)) / den;
        const double u = ((cx - ax) * (by - ay) - (cy - ay) * (bx - ax)) / den;
        // t excludes the segment's own ends, which are already listed; u includes the side's ends,
        // so crossings at a ring's vertex count.
        if (t > 0 && t < 1 && u >= 0 && u <= 1) ts.push_back(t);
      }
    }
    std::sort(ts.begin(), ts.end());
    for (std::size_t k = 0; k + 1 < ts.size(); ++k) {
      const double tm = (ts[k] + ts[k + 1]) / 2;
      const double mx = ax + tm * (bx - ax), my = ay + tm * (by - ay);
      // A middle must be strictly In the outline and strictly Out of every hole, so parts lying
      // along a ring add no length.
      bool in = Locate(outer, mx, my) == Side::In;
      for (const Pts& h : holes) in = in && Locate(h, mx, my) == Side::Out;
      if (in) length += (ts[k + 1] - ts[k]) * std::hypot(bx - ax, by - ay);
    }
  }
  return length;
}

class TrimTable : public wuxtest::PointSettingsTestP<CaseParam> {};

TEST_P(TrimTable, PiecesInsideWithTheLinesKeysAndValues) {
  const auto [index, flipY, reverse] = GetParam();
  const TrimCase& c = TrimCases()[index];
  TPoint2D::set_FlipY(flipY);
  PolygonPtr poly = MakeShape(c.outer, c.holes, reverse);
  PolygonPtr line = MakeLine(c.line, "L7");
  // Every attribute set here is checked on each piece below, so the pieces must carry the line's
  // values.
  line->set_Parent("A", 1);
  line->set_Parent("B", 2);
  line->set_AllocateFactor(0.25, 1);
  line->set_AllocateFactor(0.5, 2);
  line->set_Value(3.5);
  line->set_Color(0x112233);
  line->set_ColorFlag(true);
  line->set_Width(2.5f);

  OverlayPtr trim(Create_PolyTrim());
  EXPECT_EQ(trim->Execute(line.get(), poly.get(), true), c.result) << c.name;
  const std::vector<TGisPolygon0*> pieces = Results(*trim);
  ASSERT_EQ(pieces.size(), c.pieces.size()) << c.name;
  double length = 0.0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    TGisPolygon0* p = pieces[i];
    EXPECT_EQ(p->PolyID(), c.pieces[i].key) << c.name;
    const Pts pts = Coords(*p);
    ASSERT_EQ(pts.size(), c.pieces[i].pts.size()) << c.name << " " << p->PolyID();
    for (std::size_t k = 0; k < pts.size(); ++k) {
      EXPECT_NEAR(pts[k].first, c.pieces[i].pts[k].first, 1e-9) << c.name;
      EXPECT_NEAR(pts[k].second, c.pieces[i].pts[k].second, 1e-9) << c.name;
    }
    EXPECT_FALSE(p->Closed());
    EXPECT_EQ(p->Parent(1), "A");
    EXPECT_EQ(p->Parent(2), "B");
    // Exact equality: factors are expected unchanged, not scaled by the piece's share of the line.
    EXPECT_EQ(p->AllocateFactor(1), 0.25);
    EXPECT_EQ(p->AllocateFactor(2), 0.5);
    EXPECT_EQ(p->Value(), 3.5);
    EXPECT_EQ(p->Color(), 0x112233u);
    EXPECT_TRUE(p->ColorFlag());
    EXPECT_EQ(p->Width(), 2.5f);
    length += p->CalcLength();
  }
  // The pieces' lengths must sum to the independently computed inside length, within 1e-5.
  EXPECT_NEAR(length, InsideLength(c.line, c.outer, c.holes), 1e-5) << c.name;
}

// Sixteen cases under four settings each give 64 instances.
INSTANTIATE_TEST_SUITE_P(Cases, TrimTable,
                         testing::Combine(testing::Range<std::size_t>(0, TrimCases().size()),
                                          testing::Bool(), testing::Bool()));

class TrimTest : public wuxtest::PointSettingsTestP<bool> {};

// Piece keys in list order.
std::vector<std::string> Keys(TPolyIntersect0& o) {
  std::vector<std::string> keys;
  for (TGisPolygon0* p : Results(o)) keys.push_back(p->PolyID());
  return keys;
}

TEST_P(TrimTest, AListWithResetIsEmptiedOnceAndThePiecesOfEveryLineStay) {
  TPoint2D::set_FlipY(GetParam());
  PolygonPtr poly = MakePolygon(kBig);
  std::unique_ptr<TRecordsNav0<TGisPolygon0, std::string>, wuxtest::NavEmptier> lines(
      Create_PolyNav());
  lines->AddRec(MakeLine({{-2, 2}, {12, 2}}, "").release(), "a", false);
  lines->AddRec(MakeLine({{-2, 8}, {5, 8}}, "").release(), "b", false);
  OverlayPtr trim(Create_PolyTrim());
  PolygonPtr earlier = MakeLine({{1, 1}, {2, 2}}, "earlier");
  // A leftover result from a single-line run, which the list run with reset is expected to clear.
  trim->Execute(earlier.get(), poly.get(), true);

  // With reset, the earlier piece goes. Each line's pieces take the line's record key ("a", "b")
  // rather than its empty id, with one count running across both lines.
  trim->ExecutePolyListToPoly(lines.get(), poly.get(), true);
  EXPECT_EQ(Keys(*trim), (std::vector<std::string>{"a-1", "b-2"}));
  trim->ExecutePolyListToPoly(lines.get(), poly.get(), false);
  // Without reset, the new pieces are added and the count continues at 3. The expected listing
  // puts a-3 before b-2, not in the order of adding.
  EXPECT_EQ(Keys(*trim), (std::vector<std::string>{"a-1", "a-3", "b-2", "b-4"}));

  // An empty list changes nothing, reset or not.
  std::unique_ptr<TRecordsNav0<TGisPolygon0, std::string>, wuxtest::NavEmptier> none(
      Create_PolyNav());
  trim->ExecutePolyListToPoly(none.get(), poly.get(), true);
  EXPECT_EQ(trim->PolyNav()->get_Count(), 4u);
}

TEST_P(TrimTest, ListAgainstListTrimsEveryLineByEveryPolygon) {
  TPoint2D::set_FlipY(GetParam());
  std::unique_ptr<TRecordsNav0<TGisPolygon0, std::string>, wuxtest::NavEmptier> lines(
      Create_PolyNav());
  std::unique_ptr<TRecordsNav0<TGisPolygon0, std::string>, wuxtest::NavEmptier> polys(
      Create_PolyNav());
  lines->AddRec(MakeLine({{-2, 2}, {22, 2}}, "").release(), "a", false);
  lines->AddRec(MakeLine({{5, 5}, {15, 5}}, "").release(), "b", false);
  polys->AddRec(MakePolygon(kBig).release(), "P", false);
  polys->AddRec(MakePolygon(Rect(12, 0, 20, 10)).release(), "Q", false);
  OverlayPtr trim(Create_PolyTrim());
  // Line a at y = 2 crosses P on 0..10 and Q on 12..20; b at y = 5 runs from 5 to 10 in P and from
  // 12 to 15 in Q. Counting P first, then Q, with a before b within each, gives a-1, b-2, a-3,
  // b-4.
  trim->ExecutePolyListToPolyList(lines.get(), polys.get(), true);
  // Polygons outer, lines inner.
  EXPECT_EQ(Keys(*trim), (std::vector<std::string>{"a-1", "a-3", "b-2", "b-4"}));
  const std::vector<TGisPolygon0*> pieces = Results(*trim);
  // pieces[1] is a-3 in the listing, the part of a inside Q.
  EXPECT_EQ(Coords(*pieces[1]), (Pts{{12, 2}, {20, 2}}));
  EXPECT_EQ(Coords(*pieces[3]), (Pts{{12, 5}, {15, 5}}));
}

TEST_P(TrimTest, NullInputsFailAndAWholeLineUnderATakenKeyIsDropped) {
  TPoint2D::set_FlipY(GetParam());
  PolygonPtr poly = MakePolygon(kBig);
  PolygonPtr line = MakeLine({{2, 2}, {3, 5}}, "L7");
  OverlayPtr trim(Create_PolyTrim());
  // A null line or a null polygon makes Execute return false.
  EXPECT_FALSE(trim->Execute(nullptr, poly.get(), true));
  EXPECT_FALSE(trim->Execute(line.get(), nullptr, true));
  EXPECT_TRUE(trim->Execute(line.get(), poly.get(), true));
  // The copy under the line's id is refused and destroyed (the sanitizers
  // check); the list still holds the first one.
  EXPECT_TRUE(trim->Execute(line.get(), poly.get(), false));
  EXPECT_EQ(Keys(*trim), (std::vector<std::string>{"L7"}));
}

TEST_P(TrimTest, CrossingsStayListedAndConsumedUntilTheNextRun) {
  TPoint2D::set_FlipY(GetParam());
  PolygonPtr poly = MakeShape(kBig, {kHole}, false);
  PolygonPtr line = MakeLine({{-2, 4.5}, {12, 4.5}}, "L7");
  TPolyTrim trim;
  ASSERT_TRUE(trim.Execute(line.get(), poly.get(), true));
  std::vector<double> along;
  for (TIntsectPt* c = trim.IntsectList1()->GetFirst(); c != nullptr;
       c = static_cast<TIntsectPt*>(c->GetNext())) {
    EXPECT_EQ(c->ringNumber, 1u);
    along.push_back(c->Dist1());
  }
  // From (-2, 4.5) the line meets the outline at x = 0 (2 along), the hole at x = 4 and 6 (6 and 8
  // along), and the outline again at x = 10 (12 along). Each crossing is expected to have ring
  // number 1 and to stay listed after Execute.
  EXPECT_EQ(along, (std::vector<double>{2, 6, 8, 12}));
  // The test expects null from getPolyIntsect for this line and polygon with -1.0.
  EXPECT_EQ(trim.getPolyIntsect(line.get(), poly.get(), -1.0), nullptr);

  PolygonPtr other = MakeLine({{2, 3}, {12, 3}}, "M");
  // A new run replaces the crossing list. M from (2, 3) to (12, 3) starts inside and meets only
  // the outline at x = 10, so there is one crossing and one piece, M-1.
  ASSERT_TRUE(trim.Execute(other.get(), poly.get(), true));
  EXPECT_EQ(trim.IntsectList1()->GetCount(), 1u);
  EXPECT_EQ(Keys(trim), (std::vector<std::string>{"M-1"}));
}

TEST_P(TrimTest, TheAllocationsDoNothing) {
  TPoint2D::set_FlipY(GetParam());
  std::unique_ptr<TRecordsNav0<TGisPolygon0, std::string>, wuxtest::NavEmptier> polys(
      Create_PolyNav());
  polys->AddRec(MakePolygon(kBig).release(), "P", false);
  // The target is the list's own record, so a change made by any of the calls below would show on
  // it.
  TGisPolygon0* target = polys->GetFirst();
  target->set_Value(5.0);
  PolygonPtr source = MakePolygon(Rect(2, 2, 4, 4));
  source->set_Value(8.0);
  std::unique_ptr<TRecordsNav0<TPtData0, std::string>, wuxtest::NavEmptier> points(Create_PtNav());
  // The point (3, 3) lies inside both the target and the source square, so no result below comes
  // from the shapes missing each other.
  TPtData0* d = Create_PtData(new TPointXY(3, 3), true);
  d->set_Value(2.0);
  d->set_AllocatedTo("before");
  points->AddRec(d, "d", false);

  TPolyTrim trim;
  trim.AllocatePtsToPolyList(points.get(), polys.get(), true);
  trim.AllocatePolyListToPolyList(polys.get(), polys.get(), true);
  trim.AllocatePolyToPoly(source.get(), target, true);
  trim.AllocatePolyToPolyList(source.get(), polys.get(), true);
  trim.AllocatePtsToPoly(points.get(), target);
  // After all five calls, the values, the point's allocation state and the result list are as
  // before.
  EXPECT_EQ(target->Value(), 5.0);
  EXPECT_FALSE(d->Allocated());
  EXPECT_EQ(d->AllocatedTo(), "before");
  EXPECT_EQ(trim.PolyNav()->get_Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FlipY, TrimTest, testing::Bool());

}  // namespace
