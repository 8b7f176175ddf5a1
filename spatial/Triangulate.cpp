#include "Triangulate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "PointMeasures.h"
#include "PolygonFuncs.h"
#include "RingPoints.h"
#include "TPoint2D.h"
#include "WuxConstants.h"
#include "WuxSpatial_Intf.h"
#include "WuxStrUtils.h"
#include "WuxVgCalcs.h"

namespace {

using wuxspatial::ClockAngle;
using wuxspatial::Dist;
using wuxspatial::PlaneArea;
using wuxspatial::PlaneRingHolds;
using wuxspatial::RingPoints;

using wux::kPi;

// (b - a) x (c - a).
double PlaneCross(const TPointXY0& a, const TPointXY0& b, const TPointXY0& c) {
  return (b.getX() - a.getX()) * (c.getY() - a.getY()) -
         (b.getY() - a.getY()) * (c.getX() - a.getX());
}

double SlopeOf(const TPointXY0& a, const TPointXY0& b) {
  return slope_xy(a.getX(), a.getY(), b.getX(), b.getY());
}

// pt lies beyond the line through a with slope m, seen from b along the line
// from b through pt, by more than tol.
bool BeyondSide(const TPointXY0& a, const TPointXY0& b, double m, const TPointXY0& pt, double tol) {
  TPointXY x;
  if (!VgCalcs()->Calc_IntSectPt(m, a, SlopeOf(b, pt), pt, &x)) return false;
  return Dist(b, pt) - Dist(b, x) > tol;
}

// The containment test of a triangle given by its corner points, the slopes
// of the sides opposite them and its extents.
bool TriangleHolds(const TCadRect& ext, const TPointXY0* const p[3], const double m[3],
                   const TPointXY0& pt, double tol) {
  if (!ext.ContainsPt(pt, tol)) return false;
  for (int i = 0; i < 3; ++i) {
    if (BeyondSide(*p[(i + 1) % 3], *p[i], m[i], pt, tol)) return false;
  }
  return true;
}

// A point as (x, y).
using PlanePt = std::pair<double, double>;

// Asks for the memory at p to be brought into the cache.
void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

// A triangle's corners with what plain geometry needs to judge a point
// away from its sides. The slope-based side tests of TPolyTri are out by
// little against plain geometry: 1e-7 of a side's length where they take a
// steep side as vertical, 1e-8 in x where a side's run is that small. Ten
// times that is the margin eps beyond which a point is judged plainly.
struct PlaneTriangle {
  double x[3] = {0.0, 0.0, 0.0};
  double y[3] = {0.0, 0.0, 0.0};
  // Per side from corner i to corner i+1: the factor that turns Cross into
  // the distance inwards from that side; all 0 for a triangle without area.
  double inward[3] = {0.0, 0.0, 0.0};
  double eps = 0.0;
  // The largest absolute corner coordinate.
  double cornerSize = 0.0;
  // Per side, the direction in which inward[i] * Cross grows, scaled so that
  // its product with a point's offset from corner i is that distance, and
  // the eighth of a turn that holds it.
  double inwardX[3] = {0.0, 0.0, 0.0};
  double inwardY[3] = {0.0, 0.0, 0.0};
  int octant[3] = {0, 0, 0};
  // How much further than eps a point may lie beyond a side and still not
  // be judged plainly; set before Prepare.
  double band = 0.0;
  // How far a point within eps + band of every side can lie from the
  // triangle: that over the sine of half its sharpest angle.
  double reach = 0.0;
  // The growth beyond which reach is kept.
  static constexpr double kMaxGrowth = 1e4;
  // The corners of the grown triangle, when grown is set.
  bool grown = false;
  double gx[3] = {0.0, 0.0, 0.0};
  double gy[3] = {0.0, 0.0, 0.0};

  void Set(int i, const TPointXY0& p) {
    x[i] = p.getX();
    y[i] = p.getY();
  }

  void Prepare() {
    double len[3];
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      len[i] = std::hypot(x[j] - x[i], y[j] - y[i]);
    }
    eps = 1e-6 * std::max({len[0], len[1], len[2]}) + 1e-7;
    for (int i = 0; i < 3; ++i)
      cornerSize = std::max({cornerSize, std::fabs(x[i]), std::fabs(y[i])});
    const double twiceArea = Cross(0, x[2], y[2]);
    if (std::fabs(twiceArea) <= eps * eps) return;
    for (int i = 0; i < 3; ++i) {
      inward[i] = (twiceArea > 0.0 ? 1.0 : -1.0) / len[i];
      const int j = (i + 1) % 3;
      inwardX[i] = -(y[j] - y[i]) * inward[i];
      inwardY[i] = (x[j] - x[i]) * inward[i];
      octant[i] = Octant(inwardX[i], inwardY[i]);
    }
    double halfSine = 1.0;
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3, k = (i + 2) % 3;
      const double cosine =
          ((x[j] - x[i]) * (x[k] - x[i]) + (y[j] - y[i]) * (y[k] - y[i])) / (len[i] * len[k]);
      halfSine = std::min(halfSine, std::sqrt(std::max(0.0, (1.0 - cosine) / 2.0)));
    }
    reach = halfSine > 0.0 ? (eps + band) / halfSine : std::numeric_limits<double>::infinity();
    // Every point within eps + band of all three side lines lies in the
    // triangle grown about its incentre until its sides have moved out by
    // that much. Grown by twice that, for rounding, it bounds such points far
    // more tightly than reach does round a thin triangle; a triangle so thin
    // that the growth would blow it up by orders of magnitude keeps reach.
    const double perimeter = len[0] + len[1] + len[2];
    const double inradius = std::fabs(twiceArea) / perimeter;
    const double scale = (inradius + 2.0 * (eps + band)) / inradius;
    if (!(scale <= kMaxGrowth)) return;
    double cx = 0.0, cy = 0.0;
    for (int i = 0; i < 3; ++i) {
      // The side opposite corner i runs from corner i+1 to corner i+2.
      const double w = len[(i + 1) % 3] / perimeter;
      cx += w * x[i];
      cy += w * y[i];
    }
    for (int i = 0; i < 3; ++i) {
      gx[i] = cx + scale * (x[i] - cx);
      gy[i] = cy + scale * (y[i] - cy);
    }
    grown = true;
  }
  bool Flat() const { return inward[0] == 0.0; }

  // -1 when (qx, qy) lies beyond a side by more than eps + band, 1 when it
  // lies inside every side by more than margin + eps, 0 otherwise (and
  // always 0 for a triangle without area).
  int Judge(double qx, double qy, double margin) const {
    if (Flat()) return 0;
    bool clear = true;
    for (int i = 0; i < 3; ++i) {
      const double d = inward[i] * Cross(i, qx, qy);
      if (d < -(eps + band)) return -1;
      clear = clear && d > margin + eps;
    }
    return clear ? 1 : 0;
  }

  // Every point of the convex hull of the n points corner[k], whose
  // coordinates are at most size from 0, lies beyond one side by so much
  // that Judge, rounding as it may, finds it beyond by more than eps + band.
  // The corners run counter-clockwise; with extreme (see HullExtremes) only
  // those that can lie furthest inwards of a side are read. False for a
  // triangle without area.
  bool HullBeyondASide(const PlanePt* corner, std::size_t n, const std::uint16_t* extreme,
                       double size) const {
    if (Flat() || n == 0) return false;
    size = std::max(size, cornerSize);
    const double limit = -(2.0 * eps + band + 1e-12 * size);
    for (int i = 0; i < 3; ++i) {
      // The distance inwards of side i, as inward[i] * Cross but for rounding,
      // which the margin in limit far exceeds.
      auto beyond = [this, i, limit](const PlanePt& c) {
        return inwardX[i] * (c.first - x[i]) + inwardY[i] * (c.second - y[i]) < limit;
      };
      if (extreme == nullptr) {
        std::size_t k = 0;
        while (k < n && beyond(corner[k])) ++k;
        if (k == n) return true;
        continue;
      }
      // The corner furthest inwards lies on the arc from the corner
      // furthest in the direction before the side's inward one to the
      // corner furthest in the direction after it; a corner more each way
      // takes in ties.
      const std::size_t from = extreme[octant[i]];
      const std::size_t to = extreme[(octant[i] + 1) % kOctants];
      const std::size_t count = std::min(n, (to >= from ? to - from : to + n - from) + 3);
      std::size_t k = 0;
      for (std::size_t c = from == 0 ? n - 1 : from - 1; k < count && beyond(corner[c]); ++k) {
        c = c + 1 == n ? 0 : c + 1;
      }
      if (k == count) return true;
    }
    return false;
  }

  // The directions of a hull's extreme corners: kOctants of them, a turn
  // apart, counter-clockwise from the x axis.
  static constexpr int kOctants = 8;
  // Hulls of more corners than this keep their extreme corners.
  static constexpr std::size_t kExtremesFrom = 8;

  // For each direction, the number of the hull corner furthest in it.
  static void HullExtremes(const PlanePt* corner, std::size_t n, std::uint16_t* extreme) {
    static constexpr double s = 0.70710678118654752;
    static constexpr double dx[kOctants] = {1.0, s, 0.0, -s, -1.0, -s, 0.0, s};
    static constexpr double dy[kOctants] = {0.0, s, 1.0, s, 0.0, -s, -1.0, -s};
    for (int j = 0; j < kOctants; ++j) {
      std::size_t best = 0;
      for (std::size_t k = 1; k < n; ++k) {
        const double at = dx[j] * corner[k].first + dy[j] * corner[k].second;
        if (at > dx[j] * corner[best].first + dy[j] * corner[best].second) best = k;
      }
      extreme[j] = static_cast<std::uint16_t>(best);
    }
  }

  // The eighth of a turn, counted counter-clockwise from the x axis, that
  // holds the direction (ax, ay).
  static int Octant(double ax, double ay) {
    if (ay >= 0.0) {
      if (ax > 0.0) return ay < ax ? 0 : 1;
      return ay > -ax ? 2 : 3;
    }
    if (ax < 0.0) return -ay < -ax ? 4 : 5;
    return -ay > ax ? 6 : 7;
  }

  // The x range the triangle, widened by reach, covers between the heights
  // y0 and y1 (the grown triangle, widened by eps, where there is one); false
  // when it does not reach them. Corners in the band and the sides' crossings
  // with its two edges bound the range.
  bool SpanX(double y0, double y1, double* x0, double* x1) const {
    if (grown) return SpanX(gx, gy, eps, y0, y1, x0, x1);
    return SpanX(x, y, reach, y0, y1, x0, x1);
  }
  static bool SpanX(const double* px, const double* py, double pad, double y0, double y1,
                    double* x0, double* x1) {
    double lo = 0.0, hi = 0.0;
    bool any = false;
    auto take = [&](double v) {
      lo = any ? std::min(lo, v) : v;
      hi = any ? std::max(hi, v) : v;
      any = true;
    };
    const double b0 = y0 - pad, b1 = y1 + pad;
    for (int i = 0; i < 3; ++i) {
      if (b0 <= py[i] && py[i] <= b1) take(px[i]);
      const int j = (i + 1) % 3;
      for (double edge : {b0, b1}) {
        if ((py[i] - edge) * (py[j] - edge) >= 0.0 || py[i] == py[j]) continue;
        take(px[i] + (edge - py[i]) * (px[j] - px[i]) / (py[j] - py[i]));
      }
    }
    *x0 = lo - pad;
    *x1 = hi + pad;
    return any;
  }

  // (corner i+1 - corner i) x (q - corner i).
  double Cross(int i, double qx, double qy) const {
    const int j = (i + 1) % 3;
    return (x[j] - x[i]) * (qy - y[i]) - (y[j] - y[i]) * (qx - x[i]);
  }
};

// The first vertex of a polygon's ring in clockwise order, without moving
// its cursor.
TVertex_cw* FirstCW(TGisPolygon0* polygon) {
  auto* nav = polygon->PtNavCW();
  return polygon->IsCW() ? nav->GetFirst() : nav->GetLast();
}

// A uniform grid of cells over a rectangle, each cell listing the items
// registered over it (compressed rows).
class CellGrid {
 public:
  void Init(double x0, double y0, double x1, double y1, std::size_t items) {
    minX = x0;
    minY = y0;
    const auto side = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(items))));
    cells = std::clamp<std::size_t>(side, 1, 2048);
    const double w = x1 - x0, h = y1 - y0;
    invW = w > 0.0 ? static_cast<double>(cells) / w : 0.0;
    invH = h > 0.0 ? static_cast<double>(cells) / h : 0.0;
    maxX = x1;
    maxY = y1;
    start.assign(cells * cells + 1, 0);
    entries.clear();
  }
  std::size_t CellX(double x) const { return Cell(x, minX, invW); }
  std::size_t CellY(double y) const { return Cell(y, minY, invH); }
  bool Covers(double x, double y) const { return minX <= x && x <= maxX && minY <= y && y <= maxY; }

  // Registration in two passes: count every item first, then place. An
  // item covers, in the rows of cells from y0 to y1, the x range that
  // span(row low, row high, &x0, &x1) gives (none when it gives false).
  template <class Span>
  void Count(double y0, double y1, Span&& span) {
    ForCells(y0, y1, span, [this](std::size_t c) {
      ++start[c + 1];
      return false;
    });
  }
  void EndCount() {
    for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    entries.assign(start.back(), 0);
    fill.assign(start.begin(), start.end() - 1);
  }
  template <class Span>
  void Place(std::uint32_t item, double y0, double y1, Span&& span) {
    ForCells(y0, y1, span, [this, item](std::size_t c) {
      entries[fill[c]++] = item;
      return false;
    });
  }

  // Whether f is true for an item listed in a cell of the rows from y0 to y1
  // within the x range span gives for each row (as for Count).
  template <class Span, class F>
  bool AnyIn(double y0, double y1, Span&& span, F&& f) const {
    bool found = false;
    ForCells(y0, y1, span, [&](std::size_t c) {
      for (std::size_t k = start[c]; k < start[c + 1] && !found; ++k) found = f(entries[k]);
      return found;
    });
    return found;
  }

 private:
  std::size_t Cell(double v, double lo, double inv) const {
    const double f = (v - lo) * inv;
    if (!(f > 0.0)) return 0;
    return std::min(static_cast<std::size_t>(f), cells - 1);
  }
  // f(cell) for each cell in turn, until it returns true; whether one did.
  // A row's band is widened by a quarter of a cell each way, so that it
  // holds every point the cell numbering puts in the row.
  template <class Span, class F>
  bool ForCells(double y0, double y1, Span& span, F&& f) const {
    const double h = invH > 0.0 ? 1.0 / invH : 0.0;
    for (std::size_t cy = CellY(y0), last = CellY(y1); cy <= last; ++cy) {
      const double low = minY + (static_cast<double>(cy) - 0.25) * h;
      double x0 = 0.0, x1 = 0.0;
      if (!span(low, low + 1.5 * h, &x0, &x1)) continue;
      for (std::size_t cx = CellX(x0), end = CellX(x1); cx <= end; ++cx) {
        if (f(cy * cells + cx)) return true;
      }
    }
    return false;
  }

  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  double invW = 0.0, invH = 0.0;
  std::size_t cells = 1;
  std::vector<std::uint32_t> start;
  std::vector<std::uint32_t> fill;
  std::vector<std::uint32_t> entries;
};

// The process-wide settings a triangulation reads: the kept triangles are
// valid only while they stay as they were.
struct PointSettings {
  bool flipy = TPoint2D::flipy;
  bool longlat = TPoint2D::longlat;
  int units = TPoint2D::distUnits;
  double tol = TPoint2D::distTolerance;
  double tolLongLat = TPoint2D::distTolerance_cordlonlat;
  bool rotate = TCadRect::rotateFlag;
  double angle = TCadRect::angle;

  bool operator==(const PointSettings& o) const {
    return flipy == o.flipy && longlat == o.longlat && units == o.units && tol == o.tol &&
           tolLongLat == o.tolLongLat && rotate == o.rotate && angle == o.angle;
  }
};

}  // namespace

// ---- TPolyTri ---------------------------------------------------------------

TPolyTri::TPolyTri() = default;

TPolyTri::TPolyTri(TPolyTri* other) {
  if (other != nullptr) *this = *other;
}

TPolyTri::TPolyTri(const TPolyTri& other) : TwuxQueObj(other) {
  *this = other;
}

TPolyTri& TPolyTri::operator=(const TPolyTri& other) {
  for (int i = 0; i < 3; ++i) {
    vertex[i] = other.vertex[i];
    slope[i] = other.slope[i];
  }
  extents = other.extents;
  area = other.area;
  return *this;
}

int TPolyTri::incrIndex(int i) {
  return i >= 2 ? 0 : i + 1;
}

bool TPolyTri::ContainsPt(const TPointXY0& pt, double tol) {
  if (!extents.ContainsPt(pt, tol)) return false;
  for (int i = 0; i < 3; ++i) {
    if (Outside(i, pt, tol)) return false;
  }
  return true;
}

bool TPolyTri::Outside(int i, const TPointXY0& pt, double tol) {
  return BeyondSide(*vertex[incrIndex(i)]->getPt(), *vertex[i]->getPt(), slope[i], pt, tol);
}

void TPolyTri::CalcSlopes() {
  for (int i = 0; i < 3; ++i) {
    const int j = incrIndex(i);
    slope[i] = SlopeOf(*vertex[j]->getPt(), *vertex[incrIndex(j)]->getPt());
  }
  CalcArea();
}

double TPolyTri::CalcArea() {
  const TPointXY p0 = vertex[0]->getPtVal();
  const TPointXY p2 = vertex[2]->getPtVal();
  const TPointXY foot = VgCalcs()->ClosestLinePt(slope[2], p0, p2);
  area = Dist(p0, vertex[1]->getPtVal()) * Dist(p2, foot) / 2.0;
  return area;
}

TPointXY TPolyTri::Centroid() {
  double x = 0.0, y = 0.0;
  for (TVertex_cw* v : vertex) {
    x += v->getX();
    y += v->getY();
  }
  return TPointXY(x / 3.0, y / 3.0);
}

double TPolyTri::get_IntAngle() {
  const TPointXY tip = vertex[1]->getPtVal();
  return VgCalcs()->ClockDiff(ClockAngle(tip, vertex[0]->getPtVal()),
                              ClockAngle(tip, vertex[2]->getPtVal()));
}

void TPolyTri::setExtents() {
  extents.SetPoints(vertex[0]->getPtVal(), vertex[1]->getPtVal());
  extents.Expand(vertex[2]->getPtVal());
}

bool TPolyTri::setPolyTri(TGisPolygon0* polygon, TVertex_cw* v) {
  vertex[0] = v;
  TPolygon_utils utils(polygon);
  TVertex_cw* s = utils.NextPtOK(v);
  if (s == nullptr) return false;
  vertex[1] = s;
  TVertex_cw* t = utils.NextPtOK(s);
  if (t == nullptr || t == v) return false;
  SetCorners(v, s, t);
  return true;
}

void TPolyTri::SetCorners(TVertex_cw* a, TVertex_cw* b, TVertex_cw* c) {
  vertex[0] = a;
  vertex[1] = b;
  vertex[2] = c;
  setExtents();
  CalcSlopes();
}

// ---- TTriangulate: the vertex index of PtsInTri2 ----------------------------

// The ring's vertices in clockwise order, with a tree over runs of them in
// that order, so that the vertices a candidate ear may hold are found
// without a walk round the ring. A vertex's number is its place in
// clockwise order; the stretch from vertex 0 to vertex 2 of a triangle is a
// run of numbers. Each run of the tree keeps its box and the corners of its
// convex hull: runs along the ring away from the ear lie beyond one of its
// sides as a whole and are stepped over at once, however long the ear.
struct TTriangulate::VertexIndex {
  // Vertices per run of the lowest level.
  static constexpr std::uint32_t kLeaf = 8;

  struct Box {
    double x0, y0, x1, y1;
  };
  // A run of consecutive vertices, in one cache line.
  struct alignas(64) Node {
    Box box;
    // The largest absolute coordinate.
    double size;
    // The hull's corners: hullPts[hull] onwards, hullSize of them,
    // counter-clockwise; none when a coordinate is not finite.
    std::uint32_t hull, hullSize;
    // For a hull of more than PlaneTriangle::kExtremesFrom corners, the
    // numbers of its extreme corners.
    std::uint16_t extreme[PlaneTriangle::kOctants];

    const std::uint16_t* Extremes() const {
      const bool kept = hullSize > PlaneTriangle::kExtremesFrom && hullSize <= UINT16_MAX;
      return kept ? extreme : nullptr;
    }
  };

  std::unordered_map<const TVertex_cw*, std::uint32_t> number;
  std::vector<TVertex_cw*> vertices;
  // The vertices' points.
  std::vector<PlanePt> pts;
  // levels[0] holds runs of kLeaf vertices; each level above joins pairs of
  // the one below, up to a single run.
  std::vector<std::vector<Node>> levels;
  std::vector<PlanePt> hullPts;
  // Links towards the next usable vertex ahead (clockwise) and behind:
  // every vertex strictly between a number and its link is used. Marks only
  // go on while the ring is cut, so a link once true stays true; links
  // followed are pointed straight at the vertex found, and the walk steps
  // over the vertices cut off without reading them again.
  std::vector<std::uint32_t> ahead;
  std::vector<std::uint32_t> behind;
  // The vertices Find or the links answered with lately, and their numbers.
  static constexpr std::size_t kRecent = 4;
  const TVertex_cw* recent[kRecent] = {};
  std::uint32_t recentNumber[kRecent] = {};
  std::size_t recentAt = 0;
  // Working space of MakeNode.
  std::vector<PlanePt> chain;

  bool Build(TGisPolygon0* polygon) {
    TPolygon_utils utils(polygon);
    TVertex_cw* first = FirstCW(polygon);
    if (first == nullptr) return false;
    const std::size_t count = polygon->PtNavCW()->get_Count();
    number.reserve(count);
    vertices.reserve(count);
    pts.reserve(count);
    TVertex_cw* v = first;
    do {
      number.emplace(v, static_cast<std::uint32_t>(pts.size()));
      vertices.push_back(v);
      pts.emplace_back(v->getX(), v->getY());
      v = utils.NextPtCW(v);
    } while (v != nullptr && v != first);
    if (v == nullptr) return false;

    std::vector<Node> level;
    std::vector<PlanePt> run;
    for (std::size_t start = 0; start < pts.size(); start += kLeaf) {
      run.assign(pts.begin() + static_cast<std::ptrdiff_t>(start),
                 pts.begin() + static_cast<std::ptrdiff_t>(std::min(pts.size(), start + kLeaf)));
      level.push_back(MakeNode(&run));
    }
    levels.push_back(std::move(level));
    while (levels.back().size() > 1) {
      const std::vector<Node>& below = levels.back();
      std::vector<Node> above;
      for (std::size_t k = 0; k < below.size(); k += 2) {
        run.clear();
        for (std::size_t c = k; c < std::min(below.size(), k + 2); ++c) {
          if (below[c].hullSize == 0) {
            run.emplace_back(std::numeric_limits<double>::quiet_NaN(), 0.0);
            break;
          }
          const auto from = hullPts.begin() + below[c].hull;
          run.insert(run.end(), from, from + below[c].hullSize);
        }
        Node node = MakeNode(&run);
        node.box = below[k].box;
        if (k + 1 < below.size()) Take(&node.box, below[k + 1].box);
        above.push_back(node);
      }
      levels.push_back(std::move(above));
    }
    // Links true whatever is marked, for an ear tested before the walk
    // starts.
    Relink();
    return true;
  }

  // Whether f is true for a vertex outside the run of numbers from first to
  // last (wrapping past the highest number when first > last), among those
  // in the box within. Runs whose hull skip turns away are not entered; f is
  // asked in no particular order.
  template <class Skip, class F>
  bool AnyOutside(std::uint32_t first, std::uint32_t last, const Box& within, Skip&& skip,
                  F&& f) const {
    const std::size_t n = pts.size();
    if (first > last) return last + 1 < first && AnyIn(last + 1, first - 1, within, skip, f);
    return (last + 1 < n && AnyIn(last + 1, n - 1, within, skip, f)) ||
           (first > 0 && AnyIn(0, first - 1, within, skip, f));
  }

 private:
  bool Follow(std::vector<std::uint32_t>* link, bool forward, std::uint32_t i,
              std::uint32_t* found) {
    const std::size_t n = vertices.size();
    // Once the links have gone once round the ring, back to i or past it,
    // no other vertex is usable.
    std::size_t travelled = 0;
    std::uint32_t j = i;
    do {
      const std::uint32_t k = (*link)[j];
      const std::size_t step = forward ? (k + n - j) % n : (j + n - k) % n;
      travelled += step == 0 ? n : step;
      j = k;
    } while (travelled < n && !vertices[j]->okToUse());
    if (travelled >= n) return false;
    for (std::uint32_t k = i; k != j;) {
      const std::uint32_t next = (*link)[k];
      (*link)[k] = j;
      k = next;
    }
    *found = j;
    return true;
  }

  static void Take(Box* box, const Box& b) {
    box->x0 = std::min(box->x0, b.x0);
    box->y0 = std::min(box->y0, b.y0);
    box->x1 = std::max(box->x1, b.x1);
    box->y1 = std::max(box->y1, b.y1);
  }

  static double Turn(const PlanePt& o, const PlanePt& a, const PlanePt& b) {
    return (a.first - o.first) * (b.second - o.second) -
           (a.second - o.second) * (b.first - o.first);
  }

  // The box and hull of the points (a run without a hull when one is not
  // finite); the points are reordered.
  Node MakeNode(std::vector<PlanePt>* pts) {
    Node run{};
    const auto& p0 = pts->front();
    run.box = {p0.first, p0.second, p0.first, p0.second};
    bool finite = true;
    for (const auto& [x, y] : *pts) {
      finite = finite && std::isfinite(x) && std::isfinite(y);
      Take(&run.box, {x, y, x, y});
      run.size = std::max({run.size, std::fabs(x), std::fabs(y)});
    }
    run.hull = static_cast<std::uint32_t>(hullPts.size());
    if (!finite) return run;
    // Andrew's monotone chain, collinear points left out.
    std::sort(pts->begin(), pts->end());
    chain.resize(2 * pts->size());
    std::size_t k = 0;
    for (const auto& p : *pts) {
      while (k >= 2 && Turn(chain[k - 2], chain[k - 1], p) <= 0.0) --k;
      chain[k++] = p;
    }
    for (std::size_t i = pts->size() - 1, lower = k + 1; i-- > 0;) {
      while (k >= lower && Turn(chain[k - 2], chain[k - 1], (*pts)[i]) <= 0.0) --k;
      chain[k++] = (*pts)[i];
    }
    if (k > 1) --k;
    hullPts.insert(hullPts.end(), chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(k));
    run.hullSize = static_cast<std::uint32_t>(k);
    if (run.Extremes() != nullptr) {
      PlaneTriangle::HullExtremes(hullPts.data() + run.hull, k, run.extreme);
    }
    return run;
  }

  // The vertices numbered a to b: parts of runs at the ends read vertex by
  // vertex, the whole runs between through the fewest runs of the tree,
  // found climbing from the lowest level. Going up from a level, a run
  // whose partner in the run above lies outside the numbers is entered as
  // it stands.
  template <class Skip, class F>
  bool AnyIn(std::size_t a, std::size_t b, const Box& within, Skip& skip, F& f) const {
    std::size_t la = a / kLeaf, lb = b / kLeaf;
    if (la == lb) return Scan(a, b, within, f);
    if (a % kLeaf != 0) {
      if (Scan(a, (la + 1) * kLeaf - 1, within, f)) return true;
      ++la;
    }
    if (b + 1 < pts.size() && (b + 1) % kLeaf != 0) {
      if (Scan(lb * kLeaf, b, within, f)) return true;
      --lb;
    }
    for (std::size_t depth = 0, l = la, r = lb + 1; l < r; ++depth, l /= 2, r /= 2) {
      if (l % 2 == 1 && Enter(depth, l++, within, skip, f)) return true;
      if (r % 2 == 1 && Enter(depth, --r, within, skip, f)) return true;
    }
    return false;
  }

  // Run k of a level, unless its box misses within or skip turns its hull
  // away.
  template <class Skip, class F>
  bool Enter(std::size_t depth, std::size_t k, const Box& within, Skip& skip, F& f) const {
    const Node& node = levels[depth][k];
    const Box& box = node.box;
    if (box.x1 < within.x0 || box.x0 > within.x1 || box.y1 < within.y0 || box.y0 > within.y1 ||
        skip(node)) {
      return false;
    }
    if (depth == 0) return Scan(k * kLeaf, std::min(pts.size(), (k + 1) * kLeaf) - 1, within, f);
    if (Enter(depth - 1, 2 * k, within, skip, f)) return true;
    return 2 * k + 1 < levels[depth - 1].size() && Enter(depth - 1, 2 * k + 1, within, skip, f);
  }

  // The vertices numbered a to b that lie in within.
  template <class F>
  bool Scan(std::size_t a, std::size_t b, const Box& within, F& f) const {
    for (std::size_t i = a; i <= b; ++i) {
      const auto [x, y] = pts[i];
      if (x < within.x0 || x > within.x1 || y < within.y0 || y > within.y1) {
        continue;
      }
      if (f(static_cast<std::uint32_t>(i))) return true;
    }
    return false;
  }

 public:
  // The number of v; false when v is not one of the ring's vertices. An ear
  // test asks for the vertices the walk and the links have just given:
  // those are kept.
  bool Find(const TVertex_cw* v, std::uint32_t* n) {
    if (v == nullptr) return false;
    for (std::size_t k = 0; k < kRecent; ++k) {
      if (recent[k] == v) {
        *n = recentNumber[k];
        return true;
      }
    }
    const auto at = number.find(v);
    if (at == number.end()) return false;
    *n = at->second;
    Remember(*n);
    return true;
  }

  void Remember(std::uint32_t n) {
    recentAt = (recentAt + 1) % kRecent;
    recent[recentAt] = vertices[n];
    recentNumber[recentAt] = n;
  }

  // The walk's next ears take the vertices after number t: their objects
  // are asked from memory while this ear is tested. The vertex right after
  // was asked for at the ear before, so the objects it points to can be
  // asked for now.
  void FetchAfter(std::uint32_t t) const {
    const std::uint32_t u = ahead[t];
    TVertex_cw* next = vertices[u];
    Prefetch(next->getPt());
    Prefetch(next->WrapPtr());
    Prefetch(vertices[ahead[u]]);
  }

  // Every link to the neighbouring number: true whatever is marked.
  void Relink() {
    const auto n = static_cast<std::uint32_t>(vertices.size());
    ahead.resize(n);
    behind.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      ahead[i] = i + 1 == n ? 0 : i + 1;
      behind[i] = i == 0 ? n - 1 : i - 1;
    }
  }

  // The first usable vertex after number i going ahead (clockwise), or
  // behind; i itself is never the answer. False when there is none.
  bool Ahead(std::uint32_t i, std::uint32_t* found) { return Follow(&ahead, true, i, found); }
  bool Behind(std::uint32_t i, std::uint32_t* found) { return Follow(&behind, false, i, found); }

  // The margins TCadRect::ContainsPt adds for a negative tolerance (the
  // distance tolerance), doubled; false when they are unbounded.
  static bool Margins(const TCadRect& ext, double* mx, double* my) {
    const double tol = TPoint2D::distTolerance;
    const double lat = std::max(std::fabs(ext.MinY()), std::fabs(ext.MaxY()));
    *mx = 2.0 * TPoint2D::LongitudeMargin(tol, lat);
    *my = 2.0 * tol / TPoint2D::UnitDistY();
    return std::isfinite(*mx) && std::isfinite(*my);
  }
};

namespace {

// pt lies within tol of side i of tri (the side opposite vertex i), inside
// or beyond it, and inside the two other sides by more than tol: on that
// side away from its ends.
bool OnSide(TPolyTri* tri, int i, const TPointXY0& pt, double tol) {
  if (!tri->Extents().ContainsPt(pt, -tol) || tri->Outside(i, pt, tol)) return false;
  for (int j = 0; j < 3; ++j) {
    if (j != i && tri->Outside(j, pt, -tol)) return false;
  }
  return true;
}

// pt lies on the triangle's hand of the line of side i, further than tol
// from that line.
bool InsideSideLine(TPolyTri* tri, int i, const TPointXY0& pt, double tol) {
  const TPointXY a = tri->Vertex(tri->incrIndex(i))->getPtVal();
  const TPointXY b = tri->Vertex(tri->incrIndex(tri->incrIndex(i)))->getPtVal();
  const TPointXY c = tri->Vertex(i)->getPtVal();
  auto cross = [&a, &b](const TPointXY0& q) {
    return (b.getX() - a.getX()) * (q.getY() - a.getY()) -
           (b.getY() - a.getY()) * (q.getX() - a.getX());
  };
  if (cross(pt) * cross(c) <= 0.0) return false;
  return Dist(pt, VgCalcs()->ClosestLinePt(tri->Slope(i), a, pt)) > tol;
}

}  // namespace

// A vertex on a side of the ear counts as outside it, unless it is a usable
// vertex where the ring turns into the ear: then the ear would lie across
// the ring's side leaving w and cover part of the polygon twice. That
// happens once an earlier ear has left its new side through w, the ring
// meeting itself there. before is the usable vertex before w.
bool TTriangulate::RingEntersAt(TPolyTri* tri, TVertex_cw* w, TVertex_cw* before, double tol) {
  if (!w->okToUse()) return false;
  TVertex_cw* after = nullptr;
  bool afterFound = false;
  for (int i = 0; i < 3; ++i) {
    if (!OnSide(tri, i, *w->getPt(), tol)) continue;
    if (InsideSideLine(tri, i, *before->getPt(), tol)) return true;
    if (!afterFound) {
      after = NextUsable(w);
      afterFound = true;
    }
    if (after != nullptr && InsideSideLine(tri, i, *after->getPt(), tol)) return true;
  }
  return false;
}

bool TTriangulate::PtsInTri2_walk(TPolyTri* tri) {
  TPolygon_utils utils(polygon);
  const double tol = TPoint2D::get_distTolerance(false);
  TVertex_cw* v0 = tri->Vertex(0);
  TVertex_cw* before = tri->Vertex(2);
  for (TVertex_cw* w = utils.NextPtCW(before); w != nullptr && w != v0; w = utils.NextPtCW(w)) {
    if (tri->ContainsPt(*w->getPt(), -tol) || RingEntersAt(tri, w, before, tol)) return true;
    if (w->okToUse()) before = w;
  }
  return false;
}

// The same vertices as the walk: every vertex outside the stretch from
// vertex 0 to vertex 2 whose point may lie in the triangle's extents and
// within the tolerance of its sides.
bool TTriangulate::PtsInTri2_index(TPolyTri* tri) {
  std::uint32_t p0 = 0, p2 = 0;
  if (!index->Find(tri->Vertex(0), &p0) || !index->Find(tri->Vertex(2), &p2)) {
    return PtsInTri2_walk(tri);
  }
  const TCadRect& ext = tri->Extents();
  double mx = 0.0, my = 0.0;
  if (!VertexIndex::Margins(ext, &mx, &my)) return PtsInTri2_walk(tri);
  const double tol = TPoint2D::get_distTolerance(false);
  // With plane distances the boxes of runs wholly beyond a side of the
  // triangle, widened by the tolerance, are not entered, and a vertex away
  // from its sides is judged plainly; one near a side goes to the exact
  // tests.
  const bool plane = !TPoint2D::longlat && !TCadRect::rotateFlag;
  PlaneTriangle shape;
  for (int k = 0; k < 3; ++k) shape.Set(k, tri->Vertex(k)->getPtVal());
  shape.band = tol;
  shape.Prepare();
  const bool shaped = plane && !shape.Flat() && std::isfinite(shape.reach);
  const VertexIndex::Box within{ext.MinX() - mx, ext.MinY() - my, ext.MaxX() + mx, ext.MaxY() + my};
  auto skip = [&](const VertexIndex::Node& node) {
    return shaped && shape.HullBeyondASide(index->hullPts.data() + node.hull, node.hullSize,
                                           node.Extremes(), node.size);
  };
  return index->AnyOutside(p0, p2, within, skip, [&](std::uint32_t i) {
    const auto [x, y] = index->pts[i];
    const int judged = plane ? shape.Judge(x, y, tol) : 0;
    if (judged != 0) return judged > 0;
    if (tri->ContainsPt(TPointXY(x, y), -tol)) return true;
    if (!index->vertices[i]->okToUse()) return false;
    // The usable vertex before i: at the latest vertex 2.
    std::uint32_t b = 0;
    if (!index->Behind(i, &b)) return false;
    return RingEntersAt(tri, index->vertices[i], index->vertices[b], tol);
  });
}

// ---- TTriangulate -----------------------------------------------------------

TTriangulate::TTriangulate() : triList(create_TwuxQueueOrStackS<TPolyTri>(nullptr)) {}

TTriangulate::~TTriangulate() {
  triList->DeleteAll();
  delete triList;
}

TGisPolygon0* TTriangulate::Polygon() {
  return polygon;
}

TRecordsNav0<TVertex_cw, TVertex_cw*>* TTriangulate::PtNav() {
  return Polygon()->PtNavCW();
}

TwuxQueueOrStackS<TPolyTri>* TTriangulate::TriList() {
  return triList;
}

bool TTriangulate::CreateTriangle(TPolyTri* tri) {
  auto* copy = new TPolyTri(tri);
  if (TriList()->Push(copy)) return true;
  delete copy;
  return false;
}

bool TTriangulate::OnNewTriangle(TPolyTri* tri) {
  setPtUsed(tri->Vertex(1));
  return OnNewTriangle2(tri);
}

bool TTriangulate::OnNewTriangle2(TPolyTri*) {
  return true;
}

bool TTriangulate::PtsInTri2(TPolyTri* tri) {
  // The index reads the ring's plain coordinates; a rotated rectangle frame
  // would put the triangle's extents elsewhere.
  if (index && !TCadRect::rotateFlag) return PtsInTri2_index(tri);
  return PtsInTri2_walk(tri);
}

void TTriangulate::setPtUsed(TVertex_cw* v) {
  v->set_Used(true);
  ++usedCount;
}

bool TTriangulate::zeroAng(double a) {
  return tolerance > std::fabs(a);
}

TVertex_cw* TTriangulate::NextUsable(TVertex_cw* v) {
  std::uint32_t i = 0, next = 0;
  if (!index || !index->Find(v, &i)) return TPolygon_utils(Polygon()).NextPtOK(v);
  if (!index->Ahead(i, &next)) return nullptr;
  index->Remember(next);
  return index->vertices[next];
}

bool TTriangulate::SetEar(TPolyTri* tri, TVertex_cw* v) {
  std::uint32_t i = 0, s = 0, t = 0;
  if (!index || !index->Find(v, &i)) return tri->setPolyTri(Polygon(), v);
  if (!index->Ahead(i, &s) || !index->Ahead(s, &t) || t == i) return false;
  // The vertex search asks for vertex 2 next.
  index->Remember(t);
  tri->SetCorners(index->vertices[i], index->vertices[s], index->vertices[t]);
  index->FetchAfter(t);
  return true;
}

bool TTriangulate::GotoFirstUsable(TPolygon_utils* utils) {
  if (!index) return utils->GotoFirst_CW();
  utils->set_CurrVertex(index->vertices.front());
  return utils->CurrVertex()->okToUse() || GotoNextUsable(utils);
}

bool TTriangulate::GotoNextUsable(TPolygon_utils* utils) {
  if (!index) return utils->GotoNext_CW();
  TVertex_cw* next = NextUsable(utils->CurrVertex());
  if (next == nullptr) return false;
  utils->set_CurrVertex(next);
  return true;
}

bool TTriangulate::Loop(unsigned* cycle) {
  TPolygon_utils utils(Polygon());
  if (index) index->Relink();
  bool ok = true;
  bool progress = true;
  while (progress) {
    const int before = usedCount;
    ok = true;
    if (GotoFirstUsable(&utils)) {
      TVertex_cw* start = utils.CurrVertex();
      while (true) {
        if (!CheckTriPts()) ok = false;
        if (!start->okToUse()) break;
        if (!GotoNextUsable(&utils) || utils.CurrVertex() == start) break;
      }
    }
    ++*cycle;
    progress = usedCount != before;
    if (!progress && !ok && CutStraightTip()) progress = true;
    if (!FinishCycle(static_cast<int>(*cycle), progress)) return false;
  }
  TPolygon_utils(Polygon()).ResetUsed();
  // The marks are off again: the links must not step over any vertex.
  if (index) index->Relink();
  FinishLoop(static_cast<int>(*cycle), ok);
  return ok;
}

// Three usable vertices on one straight line never make an ear (the tip's
// angle is pi, not above it), so a ring that comes down to them would fail.
// Cutting such a tip loses no area.
bool TTriangulate::CutStraightTip() {
  TVertex_cw* start = FirstCW(Polygon());
  if (start != nullptr && !start->okToUse()) start = NextUsable(start);
  if (start == nullptr) return false;
  TVertex_cw* v = start;
  do {
    TPolyTri tri;
    if (!SetEar(&tri, v)) return false;
    if (zeroAng(tri.get_IntAngle() - kPi)) {
      setPtUsed(tri.Vertex(1));
      return true;
    }
    v = NextUsable(v);
  } while (v != nullptr && v != start);
  return false;
}

bool TTriangulate::CheckTriPts() {
  TPolyTri tri;
  if (!SetEar(&tri, PtNav()->GetData())) return true;
  if (tri.get_IntAngle() > kPi && !PtsInTri2(&tri)) {
    planeSum += std::fabs(PlaneCross(tri.Vertex(0)->getPtVal(), tri.Vertex(1)->getPtVal(),
                                     tri.Vertex(2)->getPtVal())) /
                2.0;
    OnNewTriangle(&tri);
    return true;
  }
  return false;
}

bool TTriangulate::FinishCycle(int, bool) {
  return true;
}

void TTriangulate::FinishLoop(int, bool) {}

bool TTriangulate::Triangulate(TGisPolygon0* p) {
  polygon = p;
  if (polygon == nullptr) return false;
  usedCount = 0;
  planeSum = 0.0;
  TPolygon_utils(polygon).MakeClockwise();
  index.reset();
  if (polygon->Closed() && polygon->PtNavCW()->get_Count() >= indexFrom) {
    index = std::make_unique<VertexIndex>();
    if (!index->Build(polygon)) index.reset();
  }
  unsigned cycle = 0;
  const bool result = Loop(&cycle);
  index.reset();
  TPolygon_utils(polygon).ResetUsed();
  return result;
}

// ---- Checking the triangles --------------------------------------------------

namespace {

bool SamePoint(const TPointXY0& a, const TPointXY0& b) {
  return a.getX() == b.getX() && a.getY() == b.getY();
}

// The corner b of a-b-c does not bend: the ring runs straight on or turns
// back there.
bool Straight(const TPointXY0& a, const TPointXY0& b, const TPointXY0& c) {
  const double la = std::hypot(b.getX() - a.getX(), b.getY() - a.getY());
  const double lc = std::hypot(c.getX() - b.getX(), c.getY() - b.getY());
  return std::fabs(PlaneCross(a, b, c)) <= 1e-12 * la * lc;
}

// p lies in the closed triangle a-b-c, which turns counter-clockwise.
bool InClosedTriangle(const TPointXY0& a, const TPointXY0& b, const TPointXY0& c,
                      const TPointXY0& p) {
  return PlaneCross(a, b, p) >= 0.0 && PlaneCross(b, c, p) >= 0.0 && PlaneCross(c, a, p) >= 0.0;
}

// Leaves out repeated points and corners that do not bend, until none is
// left.
void Clean(std::vector<TPointXY>* ring) {
  bool changed = true;
  while (changed && ring->size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < ring->size() && ring->size() >= 3; ++i) {
      const std::size_t n = ring->size();
      const TPointXY& a = (*ring)[(i + n - 1) % n];
      const TPointXY& b = (*ring)[i];
      const TPointXY& c = (*ring)[(i + 1) % n];
      if (SamePoint(a, b) || Straight(a, b, c)) {
        ring->erase(ring->begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
}

// Whether a walk round the ring in the order the orientation flag gives
// turns clockwise, judged at its lowest leftmost corner, which always bends
// the way the ring turns. A ring walked against its turn (an orientation
// inverted on purpose) is never cut into ears.
bool WalkedClockwise(TGisPolygon0* polygon, const std::vector<TPointXY>& ring) {
  const std::size_t n = ring.size();
  std::size_t k = 0;
  for (std::size_t i = 1; i < n; ++i) {
    const TPointXY& p = ring[i];
    const TPointXY& m = ring[k];
    if (p.getX() < m.getX() || (p.getX() == m.getX() && p.getY() < m.getY())) k = i;
  }
  std::size_t before = (k + n - 1) % n, after = (k + 1) % n;
  while (before != k && SamePoint(ring[before], ring[k])) before = (before + n - 1) % n;
  while (after != k && SamePoint(ring[after], ring[k])) after = (after + 1) % n;
  if (before == k || after == k) return false;
  if (!polygon->IsCW()) std::swap(before, after);
  const double turn =
      VgCalcs()->ClockDiff(ClockAngle(ring[k], ring[before]), ClockAngle(ring[k], ring[after]));
  return turn > kPi;
}

}  // namespace

bool TTriangulate::Tiled() {
  if (polygon == nullptr || !polygon->Closed() || polygon->HasRayPt()) return true;
  const std::vector<TPointXY> ring = RingPoints(polygon);
  if (ring.size() < 3 || !WalkedClockwise(polygon, ring)) return true;
  const double area = std::fabs(PlaneArea(ring));
  return std::fabs(planeSum - area) <= 1e-9 * std::max(area, planeSum);
}

bool TTriangulate::Retriangulate() {
  std::vector<TPointXY> ring = RingPoints(polygon);
  Clean(&ring);
  if (PlaneArea(ring) < 0.0) std::reverse(ring.begin(), ring.end());
  while (ring.size() >= 3) {
    const std::size_t n = ring.size();
    bool cut = false;
    for (std::size_t i = 0; i < n && !cut; ++i) {
      const TPointXY& a = ring[(i + n - 1) % n];
      const TPointXY& b = ring[i];
      const TPointXY& c = ring[(i + 1) % n];
      if (PlaneCross(a, b, c) <= 0.0) continue;
      bool empty = true;
      for (std::size_t k = 0; k < n && empty; ++k) {
        const TPointXY& p = ring[k];
        if (SamePoint(p, a) || SamePoint(p, b) || SamePoint(p, c)) continue;
        empty = !InClosedTriangle(a, b, c, p);
      }
      if (!empty) continue;
      std::unique_ptr<TGisPolygon0> corners(Create_GisPolygon(nullptr, true));
      for (const TPointXY* p : {&a, &b, &c}) corners->AddPt(*p);
      TPolyTri tri;
      if (tri.setPolyTri(corners.get(), FirstCW(corners.get()))) OnNewTriangle2(&tri);
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      Clean(&ring);
      cut = true;
    }
    if (!cut) return false;
  }
  return true;
}

// ---- The hooks --------------------------------------------------------------

bool TTriangulate_area::OnNewTriangle2(TPolyTri* tri) {
  areaSum += tri->CalcArea();
  return true;
}

bool TTriangulate_area::Triangulate(TGisPolygon0* polygon) {
  areaSum = 0.0;
  const bool result = TTriangulate::Triangulate(polygon);
  if (Tiled()) return result;
  areaSum = 0.0;
  return Retriangulate();
}

bool TTriangulate_centroid::OnNewTriangle2(TPolyTri* tri) {
  const double a = tri->CalcArea();
  const TPointXY c = tri->Centroid();
  moment.SetXY(moment.getX() + c.getX() * a, moment.getY() + c.getY() * a);
  areaSum += a;
  return true;
}

bool TTriangulate_centroid::Triangulate(TGisPolygon0* polygon) {
  moment.CopyXY(TPoint2D::NullPt());
  areaSum = 0.0;
  bool result = TTriangulate::Triangulate(polygon);
  if (!Tiled()) {
    moment.CopyXY(TPoint2D::NullPt());
    areaSum = 0.0;
    result = Retriangulate();
  }
  // No triangle, no centroid: it stays at the null point.
  if (areaSum != 0.0) {
    centroid = TPoint2D(moment) / areaSum;
  } else {
    centroid.CopyXY(TPoint2D::NullPt());
  }
  return result;
}

bool TTriangulate_containsPt::OnNewTriangle2(TPolyTri* tri) {
  if (tri->ContainsPt(point, 0.0)) {
    found = true;
  } else if (tri->ContainsPt(point, TPoint2D::get_distTolerance(false))) {
    near = true;
  }
  return true;
}

bool TTriangulate_containsPt::ContainsPt(TGisPolygon0* polygon, const TPointXY0& pt) {
  point.CopyXY(pt);
  found = false;
  near = false;
  Triangulate(polygon);
  if (!Tiled()) {
    found = false;
    near = false;
    Retriangulate();
  }
  // Rounding can put a point a hair off the side two triangles share
  // outside both: near a triangle, the ring itself decides.
  if (!found && near) found = PlaneRingHolds(RingPoints(polygon), pt);
  return found;
}

// ---- TTriangulate_show ------------------------------------------------------

TTriangulate_show::TTriangulate_show(TShowTriangulate0* w)
    : watcher(w), display(Create_GisPolygon(nullptr, true)) {}

TTriangulate_show::~TTriangulate_show() {
  delete display;
}

TMessenger0* TTriangulate_show::Messenger() {
  TMessenger0* m = watcher != nullptr ? watcher->Messenger() : nullptr;
  return m != nullptr ? m : NoMessProc();
}

bool TTriangulate_show::Triangulate(TGisPolygon0* polygon) {
  areaSum = 0.0;
  return TTriangulate::Triangulate(polygon);
}

TShowTriangulate0* TTriangulate_show::ShowTriangulate() {
  return watcher;
}

std::string TTriangulate_show::Stats(int c) {
  return "cycle " + stringify(c) + ";  triangles " + stringify(UsedCount()) + ";  area " +
         stringify(AreaSum(), 1e-20) + ".  ";
}

void TTriangulate_show::ShowTrimPoly(int c) {
  display->DeletePts();
  TPolygon_utils(Polygon()).GetTrimmedPoly(display);
  if (watcher != nullptr) watcher->ShowPoly(display, c);
}

// A yes is the reply the messenger of the user-interface utilities gives for
// one: 1.
bool TTriangulate_show::FinishCycle(int c, bool progress) {
  if (progress) {
    ShowTrimPoly(c);
    return Messenger()->Message_confirm(Stats(c) + "Proceed?", "") == 1;
  }
  if (watcher != nullptr) watcher->ShowDone();
  Messenger()->Message(Stats(c) + "Triangulation completed", "");
  return true;
}

void TTriangulate_show::FinishLoop(int c, bool ok) {
  if (ok) return;
  ShowTrimPoly(c);
  Messenger()->Message("Triangulation failed on cycle " + stringify(c), "");
}

// ---- TTriangleCache ---------------------------------------------------------

namespace {

// A kept triangle: the corner points as they were, the slopes of the sides
// opposite them and the extents, as the triangulation computed them.
struct KeptTriangle {
  TPointXY p[3];
  double m[3];
  TCadRect ext;
  PlaneTriangle shape;

  // The test of TPolyTri::ContainsPt with tolerance 0. Its extents test
  // adds no margin then, so plain bounds turn most points away first; with
  // plane distances (exact set) plain geometry answers away from the sides.
  bool Holds(const TPointXY0& pt, bool exact) const {
    const double x = pt.getX(), y = pt.getY();
    if (x < ext.MinX() || x > ext.MaxX() || y < ext.MinY() || y > ext.MaxY()) return false;
    const int judged = exact ? shape.Judge(x, y, 0.0) : 0;
    if (judged != 0) return judged > 0;
    const TPointXY0* const corners[3] = {&p[0], &p[1], &p[2]};
    return TriangleHolds(ext, corners, m, pt, 0.0);
  }
};

// A full triangulation that keeps a copy of every triangle it reports.
class TTriangulate_keep : public TTriangulate {
 public:
  bool OnNewTriangle2(TPolyTri* tri) override {
    KeptTriangle k;
    for (int i = 0; i < 3; ++i) {
      k.p[i] = tri->Vertex(i)->getPtVal();
      k.shape.Set(i, k.p[i]);
      k.m[i] = tri->Slope(i);
    }
    k.ext = tri->Extents();
    kept.push_back(std::move(k));
    return true;
  }
  // The triangles of a full triangulation, cut again when they do not
  // cover the ring.
  void Fill(TGisPolygon0* polygon) {
    Triangulate(polygon);
    if (Tiled()) return;
    kept.clear();
    Retriangulate();
  }
  std::vector<KeptTriangle> kept;
};

}  // namespace

struct TTriangleCache::Data {
  bool filled = false;
  PointSettings settings;
  std::vector<KeptTriangle> triangles;
  std::vector<TPointXY> ring;
  CellGrid grid;
  bool plane = false;

  void Fill(TGisPolygon0* polygon) {
    TTriangulate_keep keep;
    keep.Fill(polygon);
    // The triangulation may settle the orientation, which clears this cache:
    // the result goes in afterwards.
    triangles = std::move(keep.kept);
    ring = RingPoints(polygon);
    settings = PointSettings();
    filled = true;
    if (triangles.empty()) return;
    TCadRect all = triangles[0].ext;
    for (const KeptTriangle& t : triangles) all.Expand(t.ext);
    grid.Init(all.MinX(), all.MinY(), all.MaxX(), all.MaxY(), triangles.size());
    // In the plane, without a rotated rectangle frame, the kept test can be
    // judged by plain geometry away from the sides: a long thin triangle
    // leaves out the cells of its extents it never reaches, and points well
    // inside or outside it are answered at once.
    plane = !TPoint2D::longlat && !TCadRect::rotateFlag;
    for (KeptTriangle& t : triangles) t.shape.Prepare();
    for (int pass = 0; pass < 2; ++pass) {
      for (std::uint32_t i = 0; i < triangles.size(); ++i) {
        const KeptTriangle& t = triangles[i];
        const TCadRect& e = t.ext;
        // A held point lies within the extents, so no span reaches past them.
        const bool shaped = plane && !t.shape.Flat() && t.shape.reach < e.Width() + e.Height();
        auto span = [&t, &e, shaped](double y0, double y1, double* x0, double* x1) {
          *x0 = e.MinX();
          *x1 = e.MaxX();
          if (!shaped) return true;
          double lo = 0.0, hi = 0.0;
          if (!t.shape.SpanX(y0, y1, &lo, &hi)) return false;
          *x0 = std::max(*x0, lo);
          *x1 = std::min(*x1, hi);
          return *x0 <= *x1;
        };
        if (pass == 0) {
          grid.Count(e.MinY(), e.MaxY(), span);
        } else {
          grid.Place(i, e.MinY(), e.MaxY(), span);
        }
      }
      if (pass == 0) grid.EndCount();
    }
  }

  // A point outside every triangle's extents is in no triangle, and the
  // grid lists each triangle in every cell its extents touch.
  bool Contains(const TPointXY0& pt) const {
    const double x = pt.getX(), y = pt.getY();
    if (triangles.empty() || !grid.Covers(x, y)) return false;
    auto at = [x](double, double, double* lo, double* hi) {
      *lo = *hi = x;
      return true;
    };
    if (grid.AnyIn(y, y, at, [&](std::uint32_t i) { return triangles[i].Holds(pt, plane); })) {
      return true;
    }
    // As TTriangulate_containsPt: near a triangle, the ring decides.
    const double tol = TPoint2D::get_distTolerance(false);
    const bool near = grid.AnyIn(y, y, at, [&](std::uint32_t i) {
      const KeptTriangle& t = triangles[i];
      const TPointXY0* const corners[3] = {&t.p[0], &t.p[1], &t.p[2]};
      return TriangleHolds(t.ext, corners, t.m, pt, tol);
    });
    return near && PlaneRingHolds(ring, pt);
  }
};

TTriangleCache::TTriangleCache() : data(std::make_unique<Data>()) {}

TTriangleCache::~TTriangleCache() = default;

void TTriangleCache::Clear() {
  data->filled = false;
  data->triangles.clear();
}

bool TTriangleCache::Filled() const {
  return data->filled && data->settings == PointSettings();
}

std::size_t TTriangleCache::Count() const {
  return data->triangles.size();
}

bool TTriangleCache::Contains(TGisPolygon0* polygon, const TPointXY0& pt) {
  if (!Filled()) data->Fill(polygon);
  return data->Contains(pt);
}
