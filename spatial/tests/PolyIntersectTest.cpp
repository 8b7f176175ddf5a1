#include <gtest/gtest.h>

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

using wuxtest::CountedGisPolygon;
using wuxtest::HolesOf;
using wuxtest::MakePolygon;
using wuxtest::PolygonPtr;
using wuxtest::Pts;
using wuxtest::Reversed;

using OverlayPtr = std::unique_ptr<TPolyIntersect0>;

// A ring with holes; a hole may hold islands (holes of the hole).
struct Shape {
  Pts outer;
  std::vector<Shape> holes;
};

Pts Rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

TGisPolygon0* Build(const Shape& s, bool reverse) {
  TGisPolygon0* p = Create_GisPolygon(nullptr, true);
  wuxtest::AddAll(*p, reverse ? Reversed(s.outer) : s.outer);
  for (const Shape& h : s.holes) p->AddExcludePoly(Build(h, reverse), "");
  return p;
}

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
  for (TGisPolygon0* h : HolesOf(*p)) a -= NestedArea(h);
  return a;
}

double ResultArea(TPolyIntersect0& o) {
  double a = 0.0;
  for (TGisPolygon0* p : Results(o)) a += NestedArea(p);
  return a;
}

void CollectRings(TGisPolygon0* p, std::vector<TGisPolygon0*>* out) {
  out->push_back(p);
  for (TGisPolygon0* h : HolesOf(*p)) CollectRings(h, out);
}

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
  for (double x = -1.25; x < 16; x += 0.5) {
    for (double y = -1.25; y < 16; y += 0.5) in.push_back(p->ContainsPt(TPointXY(x, y)));
  }
  return in;
}

struct Pair {
  const char* name;
  Shape a, b;
};

const Shape kL{{{0, 0}, {0, 6}, {2, 6}, {2, 2}, {6, 2}, {6, 0}}, {}};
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

const std::vector<Pair>& Pairs() {
  static const std::vector<Pair> pairs = {
      {"disjoint", {Rect(0, 0, 4, 4), {}}, {Rect(10, 10, 14, 14), {}}},
      {"extents overlap, apart", kL, {Rect(3, 3, 5, 5), {}}},
      {"overlapping", {Rect(0, 0, 4, 4), {}}, {Rect(2, 2, 6, 6), {}}},
      {"B inside A", {Rect(0, 0, 10, 10), {}}, {Rect(2, 2, 4, 4), {}}},
      {"A inside B", {Rect(2, 2, 4, 4), {}}, {Rect(0, 0, 10, 10), {}}},
      {"identical", {Rect(0, 0, 4, 4), {}}, {Rect(0, 0, 4, 4), {}}},
      {"touching at a point", {Rect(0, 0, 4, 4), {}}, {Rect(4, 4, 8, 8), {}}},
      {"comb and bar", kComb, {Rect(-1, 3, 6, 4), {}}},
      {"horseshoe and bar", kHorseshoe, {Rect(-1, 5, 7, 7), {}}},
      {"hole covered by the other",
       {Rect(0, 0, 10, 10), {{Rect(4, 4, 6, 6), {}}}},
       {Rect(3, 3, 7, 7), {}}},
      {"sharing an edge", {Rect(0, 0, 4, 4), {}}, {Rect(4, 0, 8, 4), {}}},
      {"crossing through vertices of both",
       {{{0, 0}, {0, 4}, {2, 4}, {4, 4}, {4, 2}, {4, 0}}, {}},
       {{{2, 4}, {4, 6}, {6, 4}, {4, 2}}, {}}},
      {"holes and islands",
       {Rect(0, 0, 10, 10), {{Rect(2, 2, 8, 8), {{Rect(4, 4, 6, 6), {}}}}}},
       {Rect(5, 1, 15, 9), {{Rect(11, 3, 13, 7), {}}}}},
      {"holes inside and across the other's outline",
       {Rect(0, 0, 10, 10), {{Rect(6, 6, 8, 8), {}}, {Rect(2, 2, 8, 4), {}}}},
       {Rect(5, 1, 15, 9), {}}},
      {"nested, sharing an edge", {Rect(0, 0, 8, 8), {}}, {Rect(0, 2, 4, 6), {}}},
      {"sharing part of an edge", {Rect(0, 0, 4, 4), {}}, {Rect(4, 1, 8, 3), {}}},
      {"nested, a corner in the other's corner",
       {Rect(0, 0, 8, 8), {}},
       {{{0, 0}, {2, 5}, {5, 2}}, {}}},
      {"a vertex touching a side", {Rect(0, 0, 4, 4), {}}, {{{4, 2}, {6, 4}, {6, 0}}, {}}},
      {"identical from another first vertex",
       {Rect(0, 0, 4, 4), {}},
       {{{4, 4}, {4, 0}, {0, 0}, {0, 4}}, {}}},
      {"one half of the other", {Rect(0, 0, 4, 4), {}}, {Rect(2, 0, 4, 4), {}}},
      {"subtrahend with a hole reaching past the minuend",
       {Rect(0, 0, 10, 10), {}},
       {Rect(5, -2, 16, 12), {{Rect(6, 2, 14, 8), {}}}}},
  };
  return pairs;
}

void CheckPair(const Pair& pair, bool flipY, bool reverseA, bool reverseB) {
  TPoint2D::set_FlipY(flipY);
  PolygonPtr a(Build(pair.a, reverseA));
  PolygonPtr b(Build(pair.b, reverseB));
  a->set_PolyID("A");
  b->set_PolyID("B");
  const double areaA = NestedArea(a.get());
  const double areaB = NestedArea(b.get());
  const double calcA = a->CalcArea();
  const double calcB = b->CalcArea();
  const std::vector<bool> probeA = Probe(a.get());
  const std::vector<bool> probeB = Probe(b.get());

  OverlayPtr inter(Create_PolyIntersect());
  OverlayPtr diff(Create_PolySubtract());
  OverlayPtr uni(Create_PolyMerge());
  inter->Execute(a.get(), b.get(), true);
  diff->Execute(a.get(), b.get(), true);
  uni->Execute(a.get(), b.get(), true);
  const double i = ResultArea(*inter), d = ResultArea(*diff), u = ResultArea(*uni);
  const double tol = 1e-9 * (areaA + areaB);
  EXPECT_NEAR(i + d, areaA, tol) << pair.name << " i=" << i << " d=" << d;
  EXPECT_NEAR(u, areaA + areaB - i, tol) << pair.name << " u=" << u << " i=" << i;

  std::vector<TGisPolygon0*> inputRings;
  CollectRings(a.get(), &inputRings);
  CollectRings(b.get(), &inputRings);
  for (TPolyIntersect0* o : {inter.get(), diff.get(), uni.get()}) {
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
  for (TGisPolygon0* r : Results(*inter)) {
    EXPECT_EQ(r->Parent(1), "A");
    EXPECT_EQ(r->Parent(2), "B");
    EXPECT_NEAR(r->AllocateFactor(1), r->CalcArea() / calcA, 1e-12);
    EXPECT_NEAR(r->AllocateFactor(2), r->CalcArea() / calcB, 1e-12);
  }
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
  const auto [index, flipY, reverseA, reverseB] = GetParam();
  CheckPair(Pairs()[index], flipY, reverseA, reverseB);
}

INSTANTIATE_TEST_SUITE_P(Pairs, OverlayFixture,
                         testing::Combine(testing::Range<std::size_t>(0, Pairs().size()),
                                          testing::Bool(), testing::Bool(), testing::Bool()));

}  // namespace
