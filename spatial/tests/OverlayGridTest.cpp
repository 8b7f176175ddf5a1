// The overlays on neighbours: random pairs of polygons on a coarse grid, so
// that sides, parts of sides and vertices coincide often, checked against
// GEOS as an independent oracle.
#ifdef WUX_HAVE_GEOS

#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GeometryTestUtils.h"
#include "GeosCheck.h"
#include "PointSettingsTest.h"
#include "PolyIntersect.h"
#include "PolygonFuncs.h"
#include "SpatialTestUtils.h"
#include "TPoint2D.h"
#include "WuxSpatial_Intf.h"

namespace {

using wuxtest::Geos;
using wuxtest::GeosPtr;
using wuxtest::HolesOf;
using wuxtest::PolygonPtr;
using wuxtest::Pts;

// An outline with holes, as coordinates.
struct Shape {
  Pts outer;
  std::vector<Pts> holes;
};

std::string Text(const Shape& s) {
  std::ostringstream out;
  auto ring = [&out](const Pts& r) {
    out << "(";
    for (const auto& [x, y] : r) out << x << " " << y << ", ";
    out << ")";
  };
  ring(s.outer);
  for (const Pts& h : s.holes) ring(h);
  return out.str();
}

// Outlines on a grid of unit cells: rectangles, bent and notched rings,
// triangles and diamonds whose slanted sides run along each other's.
const std::vector<Pts>& Templates() {
  static const std::vector<Pts> t = [] {
    std::vector<Pts> shapes = {
        {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}},
        {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}},
        {{0, 0}, {0, 3}, {1, 3}, {1, 2}, {2, 2}, {2, 1}, {3, 1}, {3, 0}},
        {{0, 0}, {0, 1}, {1, 1}, {1, 3}, {2, 3}, {2, 1}, {3, 1}, {3, 0}},
        {{0, 0}, {2, 2}, {4, 0}},
        {{0, 0}, {0, 2}, {2, 0}},
        {{1, 0}, {2, 1}, {1, 2}, {0, 1}},
        {{0, 0}, {0, 2}, {2, 4}, {4, 2}, {4, 0}},
    };
    for (const Pts& r : wuxtest::AlignedGridRings()) shapes.push_back(r);
    return shapes;
  }();
  return t;
}

class ShapeMaker {
 public:
  explicit ShapeMaker(unsigned seed) : gen(seed) {}

  // Mostly a shape of its own; now and then a is outline again (from
  // another first vertex, maybe the other way round) or a's hole filled.
  Shape Related(const Shape& a) {
    const std::size_t k = Pick(8);
    if (k == 0) return Turned(Shape{a.outer, {}});
    if (k == 1 && !a.holes.empty()) return Turned(Shape{a.holes[0], {}});
    return Make();
  }

  Shape Make() {
    Shape s;
    if (Pick(3) == 0) {
      const double x = Pick(4), y = Pick(4);
      s.outer = Rect(x, y, x + 1 + Pick(4), y + 1 + Pick(4));
    } else {
      s.outer = Moved(Templates()[Pick(Templates().size())]);
    }
    if (Pick(3) == 0) s.holes.push_back(HoleIn(s.outer));
    return Turned(s);
  }

 private:
  static Pts Rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  }
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(gen);
  }

  // Turned by a quarter turn k times, mirrored or not, scaled by 1 or 2 and
  // moved by whole cells.
  Pts Moved(Pts r) {
    const int turns = static_cast<int>(Pick(4));
    const bool mirror = Pick(2) == 0;
    const double scale = Pick(3) == 0 ? 2.0 : 1.0;
    const double dx = Pick(4), dy = Pick(4);
    for (auto& [x, y] : r) {
      if (mirror) x = -x;
      for (int k = 0; k < turns; ++k) {
        const double t = x;
        x = -y;
        y = t;
      }
    }
    double minX = r[0].first, minY = r[0].second;
    for (const auto& [x, y] : r) {
      minX = std::min(minX, x);
      minY = std::min(minY, y);
    }
    for (auto& [x, y] : r) {
      x = (x - minX) * scale + dx;
      y = (y - minY) * scale + dy;
    }
    return r;
  }

  // A small rectangle or diamond at a grid point of the outline's box; the
  // test skips the shapes GEOS finds invalid (a hole outside its outline or
  // across it).
  Pts HoleIn(const Pts& outer) {
    double x0 = outer[0].first, y0 = outer[0].second, x1 = x0, y1 = y0;
    for (const auto& [x, y] : outer) {
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
    const double step = Pick(2) == 0 ? 0.5 : 1.0;
    const double hx =
        x0 + step * static_cast<double>(Pick(static_cast<std::size_t>((x1 - x0) / step)));
    const double hy =
        y0 + step * static_cast<double>(Pick(static_cast<std::size_t>((y1 - y0) / step)));
    if (Pick(2) == 0) return Rect(hx, hy, hx + step, hy + step);
    return {
        {hx + step, hy}, {hx + 2 * step, hy + step}, {hx + step, hy + 2 * step}, {hx, hy + step}};
  }

  // Each ring from a random first vertex, in a random direction.
  Shape Turned(Shape s) {
    for (Pts* r : Rings(s)) {
      if (Pick(2) == 0) std::reverse(r->begin(), r->end());
      std::rotate(r->begin(), r->begin() + static_cast<std::ptrdiff_t>(Pick(r->size())), r->end());
    }
    return s;
  }

  static std::vector<Pts*> Rings(Shape& s) {
    std::vector<Pts*> out{&s.outer};
    for (Pts& h : s.holes) out.push_back(&h);
    return out;
  }

  std::mt19937 gen;
};

enum class Op { Intersection, Union, Difference };

const char* Name(Op op) {
  return op == Op::Intersection ? "intersection" : op == Op::Union ? "union" : "difference";
}

double NestedShoelace(TGisPolygon0* p) {
  double a = wuxtest::Shoelace(wuxtest::Coords(*p));
  for (TGisPolygon0* h : HolesOf(*p)) a -= wuxtest::Shoelace(wuxtest::Coords(*h));
  return a;
}

// How closely a result must agree: the relative summed area, the relative
// difference of each result's CalcArea from its shoelace area, and whether
// the number of polygons must be GEOS's.
struct Agreement {
  double area;
  double calcArea;
  bool count;
};

// Failures of one pair and one operation, as text; empty when it agrees.
std::string CheckOp(const Geos& geos, Op op, TGisPolygon0* a, TGisPolygon0* b,
                    const GEOSGeometry* ga, const GEOSGeometry* gb, const Agreement& agree) {
  auto free = [&geos](GEOSGeometry* g) { GEOSGeom_destroy_r(geos.ctx, g); };
  std::unique_ptr<TPolyIntersect0> overlay(op == Op::Intersection ? Create_PolyIntersect()
                                           : op == Op::Union      ? Create_PolyMerge()
                                                                  : Create_PolySubtract());
  overlay->Execute(a, b, true);
  GeosPtr want(op == Op::Intersection ? GEOSIntersection_r(geos.ctx, ga, gb)
               : op == Op::Union      ? GEOSUnion_r(geos.ctx, ga, gb)
                                      : GEOSDifference_r(geos.ctx, ga, gb),
               free);
  std::ostringstream out;
  std::vector<GEOSGeometry*> parts;
  double area = 0.0;
  auto* nav = overlay->PolyNav();
  for (TGisPolygon0* r = nav->GetFirst(); r != nullptr; r = nav->GetNext(r)) {
    GEOSGeometry* g = geos.Polygon(r);
    if (!geos.Valid(g)) out << " result " << r->PolyID() << " invalid: " << geos.Reason(g) << ";";
    const double shoelace = NestedShoelace(r);
    area += shoelace;
    if (std::fabs(r->CalcArea() - shoelace) > agree.calcArea * std::max(1.0, shoelace)) {
      out << " result " << r->PolyID() << " CalcArea " << r->CalcArea() << " shoelace " << shoelace
          << ";";
    }
    parts.push_back(g);
  }
  GeosPtr all(GEOSGeom_createCollection_r(geos.ctx, GEOS_MULTIPOLYGON, parts.data(),
                                          static_cast<unsigned>(parts.size())),
              free);
  if (parts.size() > 1 && !geos.Valid(all.get())) {
    out << " results overlap or share a side: " << geos.Reason(all.get()) << ";";
  }
  const double wanted = geos.Area(want.get());
  if (std::fabs(area - wanted) > agree.area * std::max(1.0, wanted)) {
    out << " area " << area << " GEOS " << wanted << ";";
  }
  // Union rings that share a side are one polygon; so are the pieces of an
  // intersection or a difference.
  const int count = geos.PolygonCount(want.get());
  if (agree.count && static_cast<int>(parts.size()) != count) {
    out << " " << parts.size() << " polygons, GEOS " << count << ";";
  }
  const std::string text = out.str();
  return text.empty() ? text : std::string(Name(op)) + ":" + text;
}

// Every vertex of b moved by up to shift in x and in y.
Shape Shaken(Shape b, double shift, std::mt19937* gen) {
  std::uniform_real_distribution<double> d(-shift, shift);
  auto shake = [&](Pts& r) {
    for (auto& [x, y] : r) {
      x += d(*gen);
      y += d(*gen);
    }
  };
  shake(b.outer);
  for (Pts& h : b.holes) shake(h);
  return b;
}

class OverlayGridTest : public wuxtest::PointSettingsTest {
 protected:
  // Runs the three overlays on pairs (the second input shaken by up to
  // shift) in both flip-y settings; the number of pairs that failed.
  int RunPairs(int count, double shift, const Agreement& agree) {
    auto free = [this](GEOSGeometry* g) { GEOSGeom_destroy_r(geos.ctx, g); };
    ShapeMaker maker(20261212);
    std::mt19937 gen(7);
    int failures = 0;
    while (pairs < count) {
      const Shape sa = maker.Make();
      const Shape sb = Shaken(maker.Related(sa), shift, &gen);
      GeosPtr ga(geos.Polygon(sa.outer, sa.holes), free);
      GeosPtr gb(geos.Polygon(sb.outer, sb.holes), free);
      if (!geos.Valid(ga.get()) || !geos.Valid(gb.get())) continue;
      ++pairs;
      if (geos.SharedLength(ga.get(), gb.get()) > 0.0) ++sharingSides;
      bool failed = false;
      for (bool flipY : {false, true}) {
        TPoint2D::set_FlipY(flipY);
        for (Op op : {Op::Intersection, Op::Union, Op::Difference}) {
          PolygonPtr a = Build(sa);
          PolygonPtr b = Build(sb);
          const std::string failure =
              CheckOp(geos, op, a.get(), b.get(), ga.get(), gb.get(), agree);
          if (failure.empty()) continue;
          failed = true;
          if (failures < 20) {
            ADD_FAILURE() << "A " << Text(sa) << " B " << Text(sb) << " flip-y " << flipY << " "
                          << failure;
          }
        }
      }
      if (failed) ++failures;
    }
    return failures;
  }

  static PolygonPtr Build(const Shape& s) {
    PolygonPtr p(Create_GisPolygon(nullptr, true));
    wuxtest::AddAll(*p, s.outer);
    for (const Pts& h : s.holes) p->AddExcludePoly(wuxtest::MakePolygon(h).release(), "");
    return p;
  }

  Geos geos;
  int pairs = 0;
  int sharingSides = 0;
};

TEST_F(OverlayGridTest, NeighboursOnAGridAgreeWithGeos) {
  EXPECT_EQ(RunPairs(2400, 0.0, {1e-9, 1e-9, true}), 0);
  // The grid makes neighbours: many pairs have sides or parts of sides in
  // common.
  EXPECT_GT(sharingSides, pairs / 2);
}

// Vertices of the second input a little off the grid, by less than the
// distance tolerance: sides that nearly coincide are taken as one, so the
// slivers between them that GEOS keeps are no part of the results, and
// pieces that GEOS joins or parts by a sliver may be parted or joined. The
// triangle areas, measured from slopes, are out by a little on sides that
// are nearly but not quite upright.
TEST_F(OverlayGridTest, NeighboursOffTheGridWithinTheToleranceAgreeWithGeos) {
  const double shift = 0.4 * TPoint2D::get_distTolerance(true);
  EXPECT_EQ(RunPairs(600, shift, {1e-4, 1e-6, false}), 0);
}

}  // namespace

#endif
