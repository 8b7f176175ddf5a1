#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "GeometryTestUtils.h"
#include "PolygonFuncs.h"
#include "WuxSpatial_Intf.h"

namespace wuxtest {

// A polygon that counts its live instances, so that a test sees every
// polygon freed exactly once whoever frees it (a node, a chain, a caller).
// Like every class deriving from TGisPolygon it constructs the poly-line
// base itself, over the plain view of its navigator.
class CountedGisPolygon : public TGisPolygon {
 public:
  CountedGisPolygon() : CountedGisPolygon(Create_VertexNavCW()) {}
  explicit CountedGisPolygon(TRecordsNav0<TVertex_cw, TVertex_cw*>* nav)
      : TMultiLine(TGisPolygon::PlainNav(nav), false), TGisPolygon(nav, true) {
    ++alive;
  }
  ~CountedGisPolygon() override { --alive; }
  static inline int alive = 0;
};

// Deleter of a navigator owned by a test: it is emptied first, since its
// list frees no record that is still linked.
struct NavEmptier {
  template <class D, class K>
  void operator()(TRecordsNav0<D, K>* nav) const {
    nav->DeleteAll();
    delete nav;
  }
};

// A polygon owned by the test; one handed to a chain is released first.
using PolygonPtr = std::unique_ptr<TGisPolygon0>;

inline PolygonPtr MakePolygon(const Pts& pts) {
  PolygonPtr p(Create_GisPolygon(nullptr, true));
  AddAll(*p, pts);
  return p;
}

inline Pts Reversed(Pts pts) {
  std::reverse(pts.begin(), pts.end());
  return pts;
}

// The signed shoelace area of a ring (positive counter-clockwise with y up).
inline double ShoelaceSigned(const Pts& pts) {
  double s = 0.0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const auto& [x0, y0] = pts[i];
    const auto& [x1, y1] = pts[(i + 1) % pts.size()];
    s += x0 * y1 - x1 * y0;
  }
  return s / 2.0;
}

inline double Shoelace(const Pts& pts) {
  return std::fabs(ShoelaceSigned(pts));
}

// Area times centroid of a ring (its first moment), by the shoelace rule.
inline std::pair<double, double> ShoelaceMoment(const Pts& pts) {
  double mx = 0.0, my = 0.0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const auto& [x0, y0] = pts[i];
    const auto& [x1, y1] = pts[(i + 1) % pts.size()];
    const double c = x0 * y1 - x1 * y0;
    mx += (x0 + x1) * c;
    my += (y0 + y1) * c;
  }
  const double sign = ShoelaceSigned(pts) < 0.0 ? -1.0 : 1.0;
  return {sign * mx / 6.0, sign * my / 6.0};
}

// The length of a closed ring.
inline double RingLength(const Pts& pts) {
  double s = 0.0;
  if (pts.size() < 2) return 0.0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const auto& [x0, y0] = pts[i];
    const auto& [x1, y1] = pts[(i + 1) % pts.size()];
    s += std::hypot(x1 - x0, y1 - y0);
  }
  return s;
}

// A star of n points with radii drawn from [0.3, 1) about (0,0).
inline Pts Star(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> radius(0.3, 1.0);
  Pts pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    const double r = radius(gen);
    pts.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return pts;
}

// Orthogonal rings on a grid of unit cells with corners that line up with
// other corners: an ear cut along such a line passes through a vertex and
// leaves the ring meeting itself.
inline const std::vector<Pts>& AlignedGridRings() {
  static const std::vector<Pts> rings = {
      {{0, 1}, {0, 6}, {1, 6}, {1, 4}, {3, 4}, {3, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 1}},
      {{3, 2},
       {6, 2},
       {6, 3},
       {5, 3},
       {5, 4},
       {6, 4},
       {6, 6},
       {3, 6},
       {3, 4},
       {4, 4},
       {4, 3},
       {3, 3}},
      {{0, 0},
       {3, 0},
       {3, 1},
       {2, 1},
       {2, 2},
       {3, 2},
       {3, 4},
       {0, 4},
       {0, 2},
       {1, 2},
       {1, 1},
       {0, 1}},
  };
  return rings;
}

// The holes of a polygon, read through their chain.
inline std::vector<TGisPolygon0*> HolesOf(TGisPolygon0& p) {
  std::vector<TGisPolygon0*> out;
  auto* nav = p.ExcludePolys();
  for (TGisPolygon0* h = nav->GetFirst(); h != nullptr; h = nav->GetNext(h)) out.push_back(h);
  return out;
}

inline std::vector<std::string> HoleIds(TGisPolygon0& p) {
  std::vector<std::string> ids;
  for (TGisPolygon0* h : HolesOf(p)) ids.push_back(h->PolyID());
  return ids;
}

}  // namespace wuxtest
