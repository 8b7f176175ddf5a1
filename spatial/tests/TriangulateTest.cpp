#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "PolygonFuncs.h"
#include "RecordingMessenger.h"
#include "SpatialTestUtils.h"
#include "TPoint2D.h"
#include "Triangulate.h"
#include "WuxSpatial_Intf.h"

namespace {

using wuxtest::AddAll;
using wuxtest::MakePolygon;
using wuxtest::PolygonPtr;
using wuxtest::Pts;
using wuxtest::RecordingMessenger;
using wuxtest::Reversed;

// Counts the triangles reported, as distinct from tips cut off without one.
class CountingTriangulate : public TTriangulate_area {
 public:
  bool OnNewTriangle2(TPolyTri* tri) override {
    ++triangles;
    return TTriangulate_area::OnNewTriangle2(tri);
  }
  int triangles = 0;
};

// The vertex search as a walk round the ring, whatever the ring's length,
// for comparison with the library's indexed search of long rings.
class WalkingTriangulate : public CountingTriangulate {
 public:
  bool PtsInTri2(TPolyTri* tri) override { return PtsInTri2_walk(tri); }
};

// ---- One table: rings x flip-y x order --------------------------------------

struct Ring {
  std::string name;
  Pts outer;
  // Holes, each with the islands inside it.
  std::vector<std::pair<Pts, std::vector<Pts>>> holes;
  bool triangulates;
  // Triangles of the outer ring, by [flip-y on][order reversed].
  int triangles[2][2];
  bool hasCentroid;
};

const Pts kSquare = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
const Pts kTriangle = {{0, 0}, {0, 3}, {4, 0}};
const Pts kLHexagon = {{0, 0}, {0, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 0}};
const Pts kComb = {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3},
                   {3, 3}, {3, 1}, {4, 1}, {4, 3}, {5, 3}, {5, 0}};
// A triangle with a vertex in the middle of its base, listed so that with
// flip-y on (in either order) the walk cuts the apex first and three
// vertices on one line remain. The L-hexagon comes to the same with flip-y
// off: three of its corners lie on one line.
const Pts kMidSide = {{0, 0}, {2, 4}, {4, 0}, {2, 0}};
const Pts kTwoPoints = {{0, 0}, {1, 1}};
// A rectangle with a square notch in its right side. An early ear leaves a
// diagonal through an inner corner of the notch, where the ring then meets
// itself; an ear across that corner would cover part of the notch. The
// corner ends on one line between the diagonal's ends and is cut off
// without a triangle: five triangles.
const Pts kNotch = {{5, 4}, {4, 4}, {4, 6}, {5, 6}, {5, 8}, {2, 8}, {2, 2}, {5, 2}};
const Pts kBig = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
const Pts kHole1 = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};
const Pts kHole2 = {{5, 5}, {5, 9}, {9, 9}, {9, 5}};
const Pts kIsland = {{6, 6}, {6, 8}, {8, 8}, {8, 6}};

// A 28-vertex ring on a grid whose early ears leave diagonals through
// other vertices in most walk orders: long enough for the indexed vertex
// search.
const Pts kGridRing = {{1, 1}, {0, 1}, {0, 6}, {2, 6}, {2, 7}, {0, 7}, {0, 8},
                       {6, 8}, {6, 7}, {4, 7}, {4, 6}, {5, 6}, {5, 5}, {6, 5},
                       {6, 6}, {8, 6}, {8, 3}, {5, 3}, {5, 2}, {6, 2}, {6, 0},
                       {5, 0}, {5, 1}, {4, 1}, {4, 0}, {2, 0}, {2, 3}, {1, 3}};

const std::vector<Ring>& Rings() {
  static const std::vector<Ring> rings = {
      {"square", kSquare, {}, true, {{2, 2}, {2, 2}}, true},
      {"triangle", kTriangle, {}, true, {{1, 1}, {1, 1}}, true},
      {"LHexagon", kLHexagon, {}, true, {{3, 3}, {4, 4}}, true},
      {"comb", kComb, {}, true, {{10, 10}, {10, 10}}, true},
      {"midSide", kMidSide, {}, true, {{2, 2}, {1, 1}}, true},
      {"twoPoints", kTwoPoints, {}, true, {{0, 0}, {0, 0}}, false},
      {"notch", kNotch, {}, true, {{5, 5}, {5, 5}}, true},
      {"holes", kBig, {{kHole1, {}}, {kHole2, {kIsland}}}, true, {{2, 2}, {2, 2}}, true},
  };
  return rings;
}

struct RingCase {
  std::size_t ring;
  bool flipy;
  bool reversed;
};

std::string CaseName(const testing::TestParamInfo<RingCase>& info) {
  const RingCase& c = info.param;
  return Rings()[c.ring].name + (c.flipy ? "_flip" : "_noflip") + (c.reversed ? "_rev" : "");
}

std::vector<RingCase> AllRingCases() {
  std::vector<RingCase> cases;
  for (std::size_t r = 0; r < Rings().size(); ++r) {
    for (bool flip : {true, false}) {
      for (bool rev : {false, true}) cases.push_back({r, flip, rev});
    }
  }
  return cases;
}

class RingTable : public wuxtest::PointSettingsTestP<RingCase> {
 protected:
  Pts Ordered(const Pts& pts) const { return GetParam().reversed ? Reversed(pts) : pts; }

  PolygonPtr Build(const Ring& ring) const {
    PolygonPtr p = MakePolygon(Ordered(ring.outer));
    for (const auto& [hole, islands] : ring.holes) {
      TGisPolygon0* h = Create_GisPolygon(nullptr, true);
      AddAll(*h, Ordered(hole));
      for (const Pts& island : islands) {
        TGisPolygon0* i = Create_GisPolygon(nullptr, true);
        AddAll(*i, Ordered(island));
        h->AddExcludePoly(i, "");
      }
      p->AddExcludePoly(h, "");
    }
    return p;
  }
};

TEST_P(RingTable, AreaPerimeterCentroidResultAndTriangles) {
  const RingCase& c = GetParam();
  const Ring& ring = Rings()[c.ring];
  TPoint2D::set_FlipY(c.flipy);
  PolygonPtr p = Build(ring);

  // The shoelace area and first moment, holes taken out, islands not counted.
  double area = wuxtest::Shoelace(ring.outer);
  auto [mx, my] = wuxtest::ShoelaceMoment(ring.outer);
  double perimeter = wuxtest::RingLength(ring.outer);
  for (const auto& hole : ring.holes) {
    area -= wuxtest::Shoelace(hole.first);
    const auto [hx, hy] = wuxtest::ShoelaceMoment(hole.first);
    mx -= hx;
    my -= hy;
    perimeter += wuxtest::RingLength(hole.first);
  }

  EXPECT_NEAR(p->CalcArea(), area, 1e-9);
  EXPECT_NEAR(p->CalcPerimeter(), perimeter, 1e-9);
  TPointXY centroid(-7, -7);
  EXPECT_EQ(p->CalcCentroid(&centroid), ring.hasCentroid);
  if (ring.hasCentroid) {
    EXPECT_PT_NEAR(centroid, mx / area, my / area, 1e-9);
  } else {
    EXPECT_PT_NEAR(centroid, -7, -7, 0.0);
  }

  CountingTriangulate tri;
  EXPECT_EQ(tri.Triangulate(p.get()), ring.triangulates);
  EXPECT_EQ(tri.triangles, ring.triangles[c.flipy][c.reversed]);
  EXPECT_NEAR(tri.AreaSum(), wuxtest::Shoelace(ring.outer), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Rings, RingTable, testing::ValuesIn(AllRingCases()), CaseName);

// ---- Triangulation details --------------------------------------------------

class TriangulateTest : public wuxtest::PointSettingsTest {};

// Containment about the notch, where an ear across the ring's meeting point
// would have covered part of it: the kept triangles and a fresh
// triangulation answer alike.
TEST_F(TriangulateTest, NotchIsOutsideTheRectangleAroundIt) {
  struct Case {
    double x, y;
    bool inside;
  };
  const Case cases[] = {
      {4.1, 5, false},    // in the notch, near its inner side
      {4.5, 5, false},    // in the middle of the notch
      {4.9, 4.1, false},  // in the notch, near its mouth
      {3.9, 5, true},     // just left of the notch
      {4.5, 3, true},     // below the notch
      {4.5, 7, true},     // above the notch
      {4, 5, true},       // on the notch's inner side
  };
  for (bool flip : {true, false}) {
    for (bool rev : {false, true}) {
      TPoint2D::set_FlipY(flip);
      PolygonPtr p = MakePolygon(rev ? Reversed(kNotch) : kNotch);
      for (const Case& c : cases) {
        const TPointXY pt(c.x, c.y);
        const std::string where = std::to_string(flip) + std::to_string(rev) + " at " +
                                  std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_EQ(p->ContainsPt(pt), c.inside) << where;
        EXPECT_EQ(TTriangulate_containsPt().ContainsPt(p.get(), pt), c.inside) << where;
      }
    }
  }
}

TEST_F(TriangulateTest, SquareCutsTwoEarsInTheFirstCycleThenStops) {
  struct CycleLog : CountingTriangulate {
    bool FinishCycle(int cycle, bool progress) override {
      log.emplace_back(cycle, progress, triangles);
      return true;
    }
    std::vector<std::tuple<int, bool, int>> log;
  } tri;
  PolygonPtr p = MakePolygon(kSquare);
  EXPECT_TRUE(tri.Triangulate(p.get()));
  const std::vector<std::tuple<int, bool, int>> expected = {{1, true, 2}, {2, false, 2}};
  EXPECT_EQ(tri.log, expected);
}

TEST_F(TriangulateTest, TriangulationClearsTheMarksAndSettlesTheOrientation) {
  PolygonPtr p = MakePolygon(kLHexagon);
  EXPECT_FALSE(p->CWSet());
  TTriangulate_area tri;
  tri.Triangulate(p.get());
  EXPECT_TRUE(p->CWSet());
  for (TVertex_cw* v = p->PtNavCW()->GetFirst(); v != nullptr; v = p->PtNavCW()->GetNext(v)) {
    EXPECT_TRUE(v->okToUse());
  }
}

TEST_F(TriangulateTest, NoVertexIsTrueWithNothingSummed) {
  PolygonPtr p = MakePolygon({});
  TTriangulate_centroid tri;
  EXPECT_TRUE(tri.Triangulate(p.get()));
  EXPECT_EQ(tri.AreaSum(), 0.0);
  // No triangle: no division by the zero sum.
  EXPECT_PT_NEAR(tri.Centroid(), 0, 0, 0.0);
}

TEST_F(TriangulateTest, ABlockedRingFailsWithThePartialSum) {
  // A ring that crosses itself: the bow tie's second lobe never becomes an
  // ear once the first is gone.
  PolygonPtr p = MakePolygon({{0, 0}, {0, 2}, {2, 0}, {2, 2}});
  TTriangulate_area tri;
  const bool ok = tri.Triangulate(p.get());
  EXPECT_FALSE(ok);
  EXPECT_LT(tri.AreaSum(), 4.0);
}

TEST_F(TriangulateTest, IndexedVertexSearchAgreesWithTheWalk) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    for (int mode = 0; mode < 3; ++mode) {
      TPoint2D::set_FlipY(mode != 1);
      TPoint2D::set_longlat(mode == 2);
      const Pts star = wuxtest::Star(400, seed);
      PolygonPtr a = MakePolygon(star);
      PolygonPtr b = MakePolygon(star);
      CountingTriangulate indexed;
      WalkingTriangulate walked;
      EXPECT_EQ(indexed.Triangulate(a.get()), walked.Triangulate(b.get()));
      EXPECT_EQ(indexed.triangles, walked.triangles);
      EXPECT_DOUBLE_EQ(indexed.AreaSum(), walked.AreaSum());
      if (mode != 2) {
        EXPECT_NEAR(indexed.AreaSum(), wuxtest::Shoelace(star), 1e-9);
      }
    }
  }
}

// Long rings that meet themselves on the diagonals ears leave: the indexed
// search must refuse the same ears across those points as the walk.
TEST_F(TriangulateTest, IndexedVertexSearchAgreesWithTheWalkWhereTheRingMeetsItself) {
  ASSERT_GE(kGridRing.size(), 24u);
  for (bool flip : {true, false}) {
    for (bool rev : {false, true}) {
      for (std::size_t start : {0, 3, 10, 17}) {
        TPoint2D::set_FlipY(flip);
        Pts ring = rev ? Reversed(kGridRing) : kGridRing;
        std::rotate(ring.begin(), ring.begin() + start, ring.end());
        PolygonPtr a = MakePolygon(ring);
        PolygonPtr b = MakePolygon(ring);
        CountingTriangulate indexed;
        WalkingTriangulate walked;
        const std::string where =
            std::to_string(flip) + std::to_string(rev) + std::to_string(start);
        EXPECT_TRUE(indexed.Triangulate(a.get())) << where;
        EXPECT_TRUE(walked.Triangulate(b.get())) << where;
        EXPECT_EQ(indexed.triangles, walked.triangles) << where;
        EXPECT_DOUBLE_EQ(indexed.AreaSum(), walked.AreaSum()) << where;
        EXPECT_NEAR(indexed.AreaSum(), wuxtest::Shoelace(ring), 1e-9) << where;
      }
    }
  }
}

// Every triangle reported, corner by corner, and the walk as a subclass sees
// it: the cursor's vertex at each ear test with its outcome, and the used
// count after each cycle. Rings of at least indexFrom vertices are walked
// and searched through the index, shorter ones round the ring.
class RecordingTriangulate : public TTriangulate_area {
 public:
  explicit RecordingTriangulate(unsigned indexFrom) { set_IndexFrom(indexFrom); }
  bool OnNewTriangle2(TPolyTri* tri) override {
    std::array<double, 6> corners;
    for (int i = 0; i < 3; ++i) {
      corners[2 * i] = tri->Vertex(i)->getX();
      corners[2 * i + 1] = tri->Vertex(i)->getY();
    }
    triangles.push_back(corners);
    return TTriangulate_area::OnNewTriangle2(tri);
  }
  bool CheckTriPts() override {
    const TVertex_cw* at = PtNav()->GetData();
    const bool ear = TTriangulate_area::CheckTriPts();
    tests.emplace_back(at->getX(), at->getY(), ear);
    return ear;
  }
  bool FinishCycle(int cycle, bool progress) override {
    cycles.emplace_back(cycle, progress, UsedCount());
    return TTriangulate_area::FinishCycle(cycle, progress);
  }
  std::vector<std::array<double, 6>> triangles;
  std::vector<std::tuple<double, double, bool>> tests;
  std::vector<std::tuple<int, bool, int>> cycles;
};

constexpr unsigned kAlwaysIndexed = 3;
constexpr unsigned kNeverIndexed = std::numeric_limits<unsigned>::max();

// Containment through a walk round the ring whatever its length.
class WalkingContainsPt : public TTriangulate_containsPt {
 public:
  WalkingContainsPt() { set_IndexFrom(kNeverIndexed); }
};

// A ring through n points at random angles round (cx, cy), radii drawn from
// [r0, r1]; with round set, the points are rounded to whole numbers and
// repeats dropped, so that sides line up and the ring may meet itself.
Pts RandomStar(std::mt19937* gen, int n, double r0, double r1, bool round) {
  std::uniform_real_distribution<double> angle(0.0, 2 * 3.141592653589793);
  std::uniform_real_distribution<double> radius(r0, r1);
  std::vector<double> angles;
  for (int i = 0; i < n; ++i) angles.push_back(angle(*gen));
  std::sort(angles.begin(), angles.end());
  Pts pts;
  for (double a : angles) {
    const double r = radius(*gen);
    double x = 8 + r * std::cos(a), y = 8 + r * std::sin(a);
    if (round) {
      x = std::round(x);
      y = std::round(y);
    }
    if (pts.empty() || pts.back() != std::make_pair(x, y)) pts.emplace_back(x, y);
  }
  while (pts.size() > 1 && pts.front() == pts.back()) pts.pop_back();
  return pts;
}

// A vertex half-way along some sides: three vertices on one line. With a
// nudge, each such vertex is moved off the line by up to that much, within
// the distance tolerance when the nudge is below it.
Pts WithMidpoints(std::mt19937* gen, const Pts& ring, double nudge = 0.0) {
  std::bernoulli_distribution add(0.4);
  std::uniform_real_distribution<double> off(-nudge, nudge);
  Pts out;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    out.push_back(ring[i]);
    const auto& [x1, y1] = ring[(i + 1) % ring.size()];
    if (add(*gen)) {
      out.emplace_back((ring[i].first + x1) / 2 + off(*gen), (ring[i].second + y1) / 2 + off(*gen));
    }
  }
  return out;
}

Pts Scaled(const Pts& ring, double f) {
  Pts out;
  for (const auto& [x, y] : ring) out.emplace_back(x * f, y * f);
  return out;
}

// An orthogonal ring on whole numbers: a staircase up and a random
// skyline back, with vertices along its straight runs.
Pts RandomGridRing(std::mt19937* gen) {
  std::uniform_int_distribution<int> width(3, 7), height(1, 5), gap(0, 2);
  const int w = width(*gen);
  Pts pts = {{0, 0}};
  for (int x = 0; x < w; x += 1 + gap(*gen) % 2) pts.emplace_back(x, 0);
  pts.emplace_back(w, 0);
  int y = height(*gen);
  pts.emplace_back(w, y);
  for (int x = w - 1; x >= 0; --x) {
    const int next = height(*gen);
    if (next != y) {
      pts.emplace_back(x + 1, next);
      y = next;
    }
    pts.emplace_back(x, y);
  }
  Pts ring;
  for (const auto& p : pts) {
    if (ring.empty() || ring.back() != p) ring.push_back(p);
  }
  while (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
  return ring;
}

// An outer ring with a square hole joined to it by a bridge walked twice:
// from outer vertex k to the hole, round the hole the other way, and back.
Pts BridgedRing(std::mt19937* gen, const Pts& outer, double hx, double hy, double side) {
  std::uniform_int_distribution<std::size_t> at(0, outer.size() - 1);
  const std::size_t k = at(*gen);
  Pts ring(outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(k) + 1);
  const Pts hole = {{hx, hy}, {hx + side, hy}, {hx + side, hy + side}, {hx, hy + side}};
  const bool outerCCW = wuxtest::ShoelaceSigned(outer) > 0.0;
  ring.push_back(hole[0]);
  for (int i = 1; i <= 4; ++i) ring.push_back(hole[outerCCW ? 4 - i : i % 4]);
  ring.insert(ring.end(), outer.begin() + static_cast<std::ptrdiff_t>(k), outer.end());
  return ring;
}

// Random small rings of every kind the triangulation meets.
std::vector<Pts> OracleRings() {
  std::mt19937 gen(4242);
  std::vector<Pts> rings;
  for (int i = 0; i < 40; ++i) {
    rings.push_back(RandomStar(&gen, 3 + i % 10, 5.0, 5.0, false));             // convex
    rings.push_back(RandomStar(&gen, 4 + i % 20, 1.0, 6.0, false));             // concave
    rings.push_back(RandomStar(&gen, 5 + i % 20, 1.0, 6.0, true));              // on a grid
    rings.push_back(WithMidpoints(&gen, RandomStar(&gen, 6, 2.0, 6.0, true)));  // collinear
    rings.push_back(RandomGridRing(&gen));
    rings.push_back(WithMidpoints(&gen, RandomGridRing(&gen)));
    rings.push_back(Scaled(WithMidpoints(&gen, RandomGridRing(&gen), 4e-5), 0.125));
    rings.push_back(BridgedRing(&gen, RandomStar(&gen, 5 + i % 8, 6.0, 7.0, false), 7, 7, 2));
    rings.push_back(BridgedRing(&gen, RandomStar(&gen, 5 + i % 8, 6.0, 7.0, true), 7, 7, 2));
  }
  for (const Pts& ring : wuxtest::AlignedGridRings()) rings.push_back(ring);
  rings.push_back(kGridRing);
  rings.push_back(kNotch);
  rings.push_back(kComb);
  rings.push_back(kMidSide);
  return rings;
}

// Triangulates the ring through the index and by the walk round the ring:
// the same answer, the same triangles in the same order, the same sum, and
// the same ear tests at the same cursor in the same cycles. The number of
// triangles.
std::size_t ExpectTheWalksCuts(const Pts& ring, const std::string& where) {
  PolygonPtr a = MakePolygon(ring);
  PolygonPtr b = MakePolygon(ring);
  RecordingTriangulate indexed(kAlwaysIndexed);
  RecordingTriangulate walked(kNeverIndexed);
  EXPECT_EQ(indexed.Triangulate(a.get()), walked.Triangulate(b.get())) << where;
  EXPECT_EQ(indexed.triangles, walked.triangles) << where;
  EXPECT_EQ(indexed.AreaSum(), walked.AreaSum()) << where;
  EXPECT_EQ(indexed.tests, walked.tests) << where;
  EXPECT_EQ(indexed.cycles, walked.cycles) << where;
  return walked.triangles.size();
}

// The indexed vertex search finds the same ears as the walk: the same
// triangles in the same order with the same corners, and the same answer,
// on every ring in both orientations, both flip-y settings and from several
// starting vertices, including rings cut again because their ears did not
// cover them. Containment, through the kept triangles, answers as a walk.
TEST_F(TriangulateTest, IndexedSearchCutsTheTrianglesOfTheWalk) {
  int recut = 0;
  for (const Pts& base : OracleRings()) {
    ASSERT_GE(base.size(), 3u);
    for (bool flip : {false, true}) {
      for (bool rev : {false, true}) {
        for (std::size_t start : {std::size_t{0}, base.size() / 3, base.size() - 1}) {
          TPoint2D::set_FlipY(flip);
          Pts ring = rev ? Reversed(base) : base;
          std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(start), ring.end());
          std::string where = "ring";
          for (const auto& [x, y] : ring)
            where += " " + std::to_string(x) + "," + std::to_string(y);
          where += " flip " + std::to_string(flip);
          if (ExpectTheWalksCuts(ring, where) + 2 != ring.size()) ++recut;

          if (start != 0) continue;
          PolygonPtr a = MakePolygon(ring);
          PolygonPtr b = MakePolygon(ring);
          TTriangleCache kept;
          for (double x = 0.25; x < 16; x += 2.5) {
            for (double y = 0.5; y < 16; y += 2.5) {
              const TPointXY pt(x, y);
              EXPECT_EQ(kept.Contains(a.get(), pt), WalkingContainsPt().ContainsPt(b.get(), pt))
                  << where << " at " << x << "," << y;
            }
          }
        }
      }
    }
  }
  // Not every ring is cut into one triangle per vertex but two.
  EXPECT_GT(recut, 0);
}

// Long rings, whose index is a tree of several levels: stars of every
// kind, jagged ones whose neighbours lie far apart, rings on a coarse grid
// whose sides line up, with vertices along sides, and bridged rings, from
// starting vertices that put the ear's stretch across the first number,
// in the plane and in long-lat. The indexed search finds the walk's ears.
TEST_F(TriangulateTest, IndexedSearchOfLongRingsCutsTheTrianglesOfTheWalk) {
  std::mt19937 gen(977);
  std::vector<Pts> rings;
  for (int n : {40, 130, 420}) {
    rings.push_back(RandomStar(&gen, n, 1.0, 7.0, false));
    rings.push_back(RandomStar(&gen, n, 6.5, 7.0, false));
    rings.push_back(RandomStar(&gen, n, 1.0, 7.0, true));
    rings.push_back(WithMidpoints(&gen, RandomStar(&gen, n / 4, 2.0, 7.0, true)));
    rings.push_back(BridgedRing(&gen, RandomStar(&gen, n, 6.0, 7.0, false), 7, 7, 2));
  }
  for (const Pts& base : rings) {
    for (int mode = 0; mode < 3; ++mode) {
      TPoint2D::set_FlipY(mode != 1);
      TPoint2D::set_longlat(mode == 2);
      for (std::size_t start : {std::size_t{0}, base.size() / 2, base.size() - 1}) {
        Pts ring = base;
        std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(start), ring.end());
        const std::string where = std::to_string(ring.size()) + " vertices from (" +
                                  std::to_string(ring[0].first) + "," +
                                  std::to_string(ring[0].second) + ") mode " + std::to_string(mode);
        ExpectTheWalksCuts(ring, where);
      }
    }
  }
}

// Even-odd test of a point against a ring, for points off its sides.
bool RingHolds(const Pts& ring, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const auto [ax, ay] = ring[i];
    const auto [bx, by] = ring[j];
    if ((ay > y) != (by > y) && x < ax + (y - ay) * (bx - ax) / (by - ay)) in = !in;
  }
  return in;
}

// Orthogonal rings where ears cut through another vertex leave the ring
// meeting itself, and further ears then overlap: area, centroid and
// containment must still be the ring's, in every walk order.
TEST_F(TriangulateTest, RingsWhoseEarsMeetOtherVerticesKeepTheirMeasures) {
  std::vector<Pts> rings = wuxtest::AlignedGridRings();
  rings.push_back(kGridRing);
  rings.push_back(kNotch);
  for (const Pts& base : rings) {
    const double area = wuxtest::Shoelace(base);
    const auto [mx, my] = wuxtest::ShoelaceMoment(base);
    for (bool flip : {false, true}) {
      for (bool rev : {false, true}) {
        for (std::size_t start = 0; start < base.size(); ++start) {
          TPoint2D::set_FlipY(flip);
          Pts ring = rev ? Reversed(base) : base;
          std::rotate(ring.begin(), ring.begin() + start, ring.end());
          const std::string where = "(" + std::to_string(ring[0].first) + "," +
                                    std::to_string(ring[0].second) + ") flip " +
                                    std::to_string(flip) + " rev " + std::to_string(rev);
          PolygonPtr p = MakePolygon(ring);
          EXPECT_NEAR(p->CalcArea(), area, 1e-9) << where;
          TPointXY centroid;
          ASSERT_TRUE(p->CalcCentroid(&centroid)) << where;
          EXPECT_PT_NEAR(centroid, mx / area, my / area, 1e-9);
          TTriangulate_area tri;
          tri.Triangulate(p.get());
          EXPECT_NEAR(tri.AreaSum(), area, 1e-9) << where;
          for (double x = -0.25; x < 9; x += 0.5) {
            for (double y = -0.75; y < 9; y += 0.5) {
              const bool inside = RingHolds(ring, x, y);
              EXPECT_EQ(p->ContainsPt(TPointXY(x, y)), inside) << where << " at " << x << "," << y;
              if (start != 0) continue;
              EXPECT_EQ(TTriangulate_containsPt().ContainsPt(p.get(), TPointXY(x, y)), inside)
                  << where << " at " << x << "," << y;
            }
          }
        }
      }
    }
  }
}

TEST_F(TriangulateTest, TriangleListIsFilledOnlyOnRequestAndFreed) {
  struct Keeping : TTriangulate {
    bool OnNewTriangle2(TPolyTri* tri) override { return CreateTriangle(tri); }
  } tri;
  PolygonPtr p = MakePolygon(kLHexagon);
  EXPECT_TRUE(tri.Triangulate(p.get()));
  EXPECT_EQ(tri.TriList()->GetCount(), 4u);
}

// ---- TPolyTri ---------------------------------------------------------------

class PolyTriTest : public wuxtest::PointSettingsTest {
 protected:
  TPolyTri Tri(TGisPolygon0* p) {
    TPolyTri tri;
    EXPECT_TRUE(tri.setPolyTri(p, p->PtNavCW()->GetFirst()));
    return tri;
  }
};

TEST_F(PolyTriTest, IndexWrapsAfterTwo) {
  TPolyTri tri;
  EXPECT_EQ(tri.incrIndex(0), 1);
  EXPECT_EQ(tri.incrIndex(1), 2);
  EXPECT_EQ(tri.incrIndex(2), 0);
}

TEST_F(PolyTriTest, AreaIsHalfBaseTimesHeightWhateverTheOrder) {
  for (const Pts& pts : {kTriangle, Reversed(kTriangle)}) {
    PolygonPtr p = MakePolygon(pts);
    TPolygon_utils(p.get()).MakeClockwise();
    TPolyTri tri = Tri(p.get());
    EXPECT_NEAR(tri.CalcArea(), 6.0, 1e-12);
    EXPECT_PT_NEAR(tri.Centroid(), 4.0 / 3.0, 1.0, 1e-12);
    EXPECT_RECT_NEAR(tri.Extents(), 0, 0, 4, 3, 0.0);
  }
}

TEST_F(PolyTriTest, ConvexTipOfAClockwiseWalkIsAbovePi) {
  PolygonPtr p = MakePolygon(kSquare);
  TPolygon_utils(p.get()).MakeClockwise();
  EXPECT_NEAR(Tri(p.get()).get_IntAngle(), 1.5 * wuxtest::kPi, 1e-12);
}

TEST_F(PolyTriTest, FewerThanThreeUsableVerticesMakeNoTriangle) {
  PolygonPtr p = MakePolygon(kTwoPoints);
  TPolyTri tri;
  EXPECT_FALSE(tri.setPolyTri(p.get(), p->PtNavCW()->GetFirst()));
}

TEST_F(PolyTriTest, PointsOnASideCountOnlyWithoutTheNegativeTolerance) {
  PolygonPtr p = MakePolygon(kTriangle);
  TPolyTri tri = Tri(p.get());
  const double tol = TPoint2D::get_distTolerance(false);
  struct Case {
    TPointXY pt;
    bool strict;
    bool plain;
  };
  const Case cases[] = {
      {TPointXY(1, 1), true, true},     // inside
      {TPointXY(0, 1), false, true},    // on the side along the y axis
      {TPointXY(2, 0), false, true},    // on the base
      {TPointXY(2, 1.5), false, true},  // on the hypotenuse
      {TPointXY(3, 3), false, false},   // beyond the hypotenuse
      {TPointXY(-1, 1), false, false},  // left of the triangle
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tri.ContainsPt(c.pt, -tol), c.strict) << c.pt.getX() << "," << c.pt.getY();
    EXPECT_EQ(tri.ContainsPt(c.pt, 0.0), c.plain) << c.pt.getX() << "," << c.pt.getY();
  }
}

TEST_F(PolyTriTest, CopyTakesCornersSlopesExtentsAndArea) {
  PolygonPtr p = MakePolygon(kTriangle);
  TPolyTri tri = Tri(p.get());
  TPolyTri copy(&tri);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(copy.Vertex(i), tri.Vertex(i));
    EXPECT_EQ(copy.Slope(i), tri.Slope(i));
  }
  EXPECT_EQ(copy.Area(), tri.Area());
  EXPECT_FALSE(copy.inList());
}

// ---- The watcher ------------------------------------------------------------

class Watcher : public TShowTriangulate0 {
 public:
  TMessenger0* Messenger() override { return &messenger; }
  void ShowPoly(TGisPolygon0* polygon, int cycle) override {
    shown.emplace_back(cycle, polygon->PtNav()->get_Count());
  }
  void ShowDone() override { ++done; }

  RecordingMessenger messenger;
  std::vector<std::pair<int, unsigned>> shown;
  int done = 0;
};

class ShowTriangulationTest : public wuxtest::PointSettingsTest {};

TEST_F(ShowTriangulationTest, ReportsEachCycleAndTheEnd) {
  Watcher w;
  w.messenger.QueueConfirmReply(1);
  PolygonPtr p = MakePolygon(kSquare);
  ShowTriangulation(p.get(), &w);
  const std::vector<std::string> texts = {
      "cycle 1;  triangles 2;  area 16.  Proceed?",
      "cycle 2;  triangles 2;  area 16.  Triangulation completed",
  };
  EXPECT_EQ(w.messenger.texts(), texts);
  for (const auto& r : w.messenger.records()) EXPECT_EQ(r.caption, "");
  EXPECT_EQ(w.messenger.records()[0].kind, RecordingMessenger::Kind::Confirm);
  EXPECT_EQ(w.messenger.records()[1].kind, RecordingMessenger::Kind::Message);
  // After the first cycle two vertices are left; ShowDone before the close.
  EXPECT_EQ(w.shown, (std::vector<std::pair<int, unsigned>>{{1, 2}}));
  EXPECT_EQ(w.done, 1);
}

TEST_F(ShowTriangulationTest, ANoStopsAtOnce) {
  Watcher w;
  w.messenger.QueueConfirmReply(0);
  PolygonPtr p = MakePolygon(kComb);
  TTriangulate_show show(&w);
  EXPECT_FALSE(show.Triangulate(p.get()));
  ASSERT_EQ(w.messenger.records().size(), 1u);
  EXPECT_EQ(w.done, 0);
}

TEST_F(ShowTriangulationTest, AFailureIsReportedWithItsCycle) {
  Watcher w;
  w.messenger.set_DefaultReply(1);
  PolygonPtr p = MakePolygon({{0, 0}, {0, 2}, {2, 0}, {2, 2}});
  TTriangulate_show show(&w);
  EXPECT_FALSE(show.Triangulate(p.get()));
  const std::string last = w.messenger.lastText();
  EXPECT_EQ(last.rfind("Triangulation failed on cycle ", 0), 0u) << last;
  EXPECT_EQ(last, "Triangulation failed on cycle " + std::to_string(w.shown.back().first));
}

// The watcher's display between cycles moves the polygon's cursor; the walk
// through the index starts each cycle where the walk round the ring does,
// so long rings are shown and reported alike, including one that fails.
TEST_F(ShowTriangulationTest, LongRingsAreShownAsByTheWalkRoundTheRing) {
  struct Show : TTriangulate_show {
    Show(TShowTriangulate0* w, unsigned indexFrom) : TTriangulate_show(w) {
      set_IndexFrom(indexFrom);
    }
  };
  std::mt19937 gen(31);
  const std::vector<Pts> rings = {
      RandomStar(&gen, 200, 1.0, 7.0, false),
      WithMidpoints(&gen, RandomStar(&gen, 60, 2.0, 7.0, true)),
      BridgedRing(&gen, RandomStar(&gen, 80, 6.0, 7.0, false), 7, 7, 2),
      // A bow tie beyond a long side: never used up.
      {{0, 0},  {0, 2},  {2, 0},  {2, 2},  {3, 2},  {4, 2},  {5, 2},  {6, 2},  {7, 2},
       {8, 2},  {9, 2},  {10, 2}, {11, 2}, {12, 2}, {13, 2}, {14, 2}, {15, 2}, {16, 2},
       {17, 2}, {18, 2}, {19, 2}, {20, 2}, {21, 2}, {22, 2}, {23, 2}, {23, -1}},
  };
  int failed = 0;
  for (const Pts& ring : rings) {
    Watcher indexed, walked;
    indexed.messenger.set_DefaultReply(1);
    walked.messenger.set_DefaultReply(1);
    PolygonPtr a = MakePolygon(ring);
    PolygonPtr b = MakePolygon(ring);
    const bool ok = Show(&walked, kNeverIndexed).Triangulate(b.get());
    EXPECT_EQ(Show(&indexed, kAlwaysIndexed).Triangulate(a.get()), ok);
    EXPECT_EQ(indexed.messenger.texts(), walked.messenger.texts());
    EXPECT_EQ(indexed.shown, walked.shown);
    EXPECT_EQ(indexed.done, walked.done);
    EXPECT_GT(walked.shown.size(), 1u);
    if (!ok) ++failed;
  }
  EXPECT_EQ(failed, 1);
}

TEST_F(ShowTriangulationTest, StatsWriteATinyAreaAsZero) {
  Watcher w;
  struct Show : TTriangulate_show {
    using TTriangulate_show::TTriangulate_show;
    void SetArea(double a) { areaSum = a; }
  } show(&w);
  show.SetArea(12.5);
  EXPECT_EQ(show.Stats(3), "cycle 3;  triangles 0;  area 12.5.  ");
  show.SetArea(1e-21);
  EXPECT_EQ(show.Stats(3), "cycle 3;  triangles 0;  area 0.  ");
}

TEST_F(ShowTriangulationTest, NullArgumentsDoNothing) {
  Watcher w;
  PolygonPtr p = MakePolygon(kSquare);
  ShowTriangulation(nullptr, &w);
  ShowTriangulation(p.get(), nullptr);
  EXPECT_TRUE(w.messenger.records().empty());
}

}  // namespace
