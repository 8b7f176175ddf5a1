/*
 * Overlays two polygons with holes by noding both boundaries into one plane graph and reading the
 * result off its faces. Arrangement snaps ring vertices into a NodeSet, cuts sides at crossings
 * and at nearby nodes found through a SideGrid, and merges the pieces into edges that count each
 * input's sides. Faces links half-edges into faces, and FaceCover labels each face with the inputs
 * covering it. NodedOverlay keeps the half-edges that part a kept face from a dropped one, walks
 * them into rings, and sorts those by signed area into outlines and holes. BoundariesMeet reuses
 * the rings and grid to look for touching vertices.
 */
#include "NodedOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "PolygonFuncs.h"
#include "TPoint2D.h"

namespace wuxspatial {
namespace {

struct XY {
  double x, y;
};

// Twice the signed area of triangle o-a-b: positive when o, a, b turn counter-clockwise with y up,
// zero when they are collinear.
double Cross(const XY& o, const XY& a, const XY& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double Dist2(const XY& a, const XY& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The parameter of the foot of p on the line a-b (0 at a, 1 at b) and the
// squared distance from p to that foot.
double FootParam(const XY& a, const XY& b, const XY& p, double* dist2) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // A zero-length side gives t = 0, so the foot is a itself and dist2 is the distance to a.
  const double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
  *dist2 = Dist2(p, XY{a.x + t * dx, a.y + t * dy});
  return t;
}

// Whether p lies within tol of the box of a-b.
bool NearBox(const XY& a, const XY& b, const XY& p, double tol) {
  return p.x >= std::min(a.x, b.x) - tol && p.x <= std::max(a.x, b.x) + tol &&
         p.y >= std::min(a.y, b.y) - tol && p.y <= std::max(a.y, b.y) + tol;
}

// Squared distance from p to the segment a-b.
double SegmentDist2(const XY& a, const XY& b, const XY& p) {
  double d2 = 0.0;
  const double t = FootParam(a, b, p, &d2);
  // A foot before a or past b is replaced by the nearer end, which clamps t to [0, 1].
  if (t <= 0.0) return Dist2(p, a);
  if (t >= 1.0) return Dist2(p, b);
  return d2;
}

// Shoelace sum that includes the closing side through the modulo; positive for counter-clockwise
// rings with y up, zero for an empty ring.
double SignedArea(const std::vector<XY>& ring) {
  double s = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const XY& p = ring[i];
    const XY& q = ring[(i + 1) % ring.size()];
    s += p.x * q.y - q.x * p.y;
  }
  return s / 2.0;
}

// Even-odd test of p against one ring.
bool RingHolds(const std::vector<XY>& ring, const XY& p) {
  bool in = false;
  // j trails i by one and starts at the last vertex, so every side is tested, including the
  // closing one.
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const XY& a = ring[i];
    const XY& b = ring[j];
    // The half-open test on y counts a vertex at the ray's height for only one of its two sides.
    // It is false for horizontal sides, so the division never sees b.y == a.y.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
      in = !in;
    }
  }
  return in;
}

using Ring = std::vector<XY>;

// A polygon's rings: the outline, its holes and their islands, in list
// order, each without its closing repetition.
void CollectRings(TGisPolygon0* p, std::vector<Ring>* out) {
  Ring ring;
  auto* nav = p->PtNavCW();
  for (TVertex_cw* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v)) {
    ring.push_back({v->getX(), v->getY()});
  }
  // Drops the closing repetition, and any further copies of the first vertex at the end.
  while (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y) {
    ring.pop_back();
  }
  out->push_back(std::move(ring));
  // Holes are listed first and recursed afterwards; each hole's own holes follow it, depth first.
  std::vector<TGisPolygon0*> holes;
  auto* holeNav = p->ExcludePolys();
  for (TGisPolygon0* h = holeNav->GetFirst(); h != nullptr; h = holeNav->GetNext(h)) {
    holes.push_back(h);
  }
  for (TGisPolygon0* h : holes) CollectRings(h, out);
}

bool Usable(TGisPolygon0* p) {
  // Open rings, rings with a ray point and rings under three vertices are refused by both public
  // functions.
  return p != nullptr && p->Closed() && !p->HasRayPt() && p->PtNavCW()->get_Count() >= 3;
}

double Tolerance() {
  // One tolerance serves snapping, cutting and touch tests alike.
  return TPoint2D::get_distTolerance(true);
}

// A side of a ring: end points and the ring it belongs to.
struct Side {
  XY p, q;
  int ring;
};

// The sides in a uniform grid of cells, each side listed in every cell its
// box, grown by the tolerance, touches.
class SideGrid {
 public:
  // Holds a reference, so sides must outlive the grid. An empty list leaves every field at its
  // default, and Visit then returns at once.
  SideGrid(const std::vector<Side>& sides, double tol) : sides(sides) {
    if (sides.empty()) return;
    x0 = x1 = sides[0].p.x;
    y0 = y1 = sides[0].p.y;
    for (const Side& s : sides) {
      for (const XY& e : {s.p, s.q}) {
        x0 = std::min(x0, e.x);
        x1 = std::max(x1, e.x);
        y0 = std::min(y0, e.y);
        y1 = std::max(y1, e.y);
      }
    }
    // Cells per axis grow with the square root of the side count, clamped to 1..2048. For example,
    // 10 sides give ceil(3.16) = 4, a 4 by 4 grid.
    const double side = std::ceil(std::sqrt(static_cast<double>(sides.size())));
    cells = static_cast<int>(std::clamp(side, 1.0, 2048.0));
    // Cells are square, sized from the wider extent; if every end point coincides, w is 0 and the
    // cell size falls back to 1.
    const double w = std::max(x1 - x0, y1 - y0);
    cell = w > 0.0 ? w / cells : 1.0;
    // A counting sort into one flat array: start[c] to start[c + 1] becomes cell c's slice of
    // entries.
    start.assign(static_cast<std::size_t>(cells) * cells + 1, 0);
    // Pass 0 counts each cell's sides into start[c + 1]; pass 1 writes side indices, using fill as
    // per-cell cursors. Both passes visit the same cells, so the writes match the counts.
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < sides.size(); ++i) {
        const Side& s = sides[i];
        ForCells(std::min(s.p.x, s.q.x) - tol, std::min(s.p.y, s.q.y) - tol,
                 std::max(s.p.x, s.q.x) + tol, std::max(s.p.y, s.q.y) + tol, [&](std::size_t c) {
                   if (pass == 0) {
                     ++start[c + 1];
                   } else {
                     entries[fill[c]++] = static_cast<int>(i);
                   }
                 });
      }
      if (pass == 0) {
        // Prefix sums turn the counts into offsets; start.back() is the total number of listings.
        for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
        entries.assign(start.back(), 0);
        fill.assign(start.begin(), start.end() - 1);
      }
    }
    // One stamp per side lets Visit report a side once, even when it is listed in several cells.
    seen.assign(sides.size(), 0);
  }

  // f(index) once for every side listed in a cell the box touches.
  template <class F>
  void Visit(double bx0, double by0, double bx1, double by1, F&& f) {
    if (sides.empty()) return;
    // A fresh stamp marks this call, so seen needs no clearing between calls.
    ++stamp;
    ForCells(bx0, by0, bx1, by1, [&](std::size_t c) {
      for (std::size_t k = start[c]; k < start[c + 1]; ++k) {
        const int i = entries[k];
        if (seen[i] == stamp) continue;
        seen[i] = stamp;
        f(i);
      }
    });
  }

 private:
  int CellOf(double v, double lo) const {
    const double f = (v - lo) / cell;
    // Values at or below the low edge, and NaN, map to cell 0.
    if (!(f > 0.0)) return 0;
    // Values past the far edge map to the last cell: v = x1 gives f = cells, which is clamped to
    // cells - 1.
    return std::min(static_cast<int>(f), cells - 1);
  }
  template <class F>
  void ForCells(double bx0, double by0, double bx1, double by1, F&& f) {
    // A box wholly outside the extents touches no cell; a box partly outside is clamped to the
    // edge cells.
    if (bx1 < x0 || bx0 > x1 || by1 < y0 || by0 > y1) return;
    const int cx0 = CellOf(bx0, x0), cx1 = CellOf(bx1, x0);
    const int cy0 = CellOf(by0, y0), cy1 = CellOf(by1, y0);
    for (int cy = cy0; cy <= cy1; ++cy) {
      for (int cx = cx0; cx <= cx1; ++cx) f(static_cast<std::size_t>(cy) * cells + cx);
    }
  }

  const std::vector<Side>& sides;
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0, cell = 1.0;
  int cells = 1;
  std::vector<std::size_t> start, fill;
  std::vector<int> entries;
  std::vector<unsigned> seen;
  unsigned stamp = 0;
};

// The nodes: points closer than the tolerance to a node already there are
// that node, so nodes lie at least the tolerance apart.
class NodeSet {
 public:
  // Cells are twice the tolerance wide, so any point closer than the tolerance lies in the same
  // cell or in one of its eight neighbours.
  explicit NodeSet(double tol) : tol(tol), cell(2.0 * tol) {}

  // Returns the first node found closer than the tolerance, not necessarily the nearest, so the
  // result depends on the order in which points arrive. A point with no such node becomes a new
  // node at its own position.
  int Node(const XY& p) {
    const std::int64_t cx = CellOf(p.x), cy = CellOf(p.y);
    for (std::int64_t dy = -1; dy <= 1; ++dy) {
      for (std::int64_t dx = -1; dx <= 1; ++dx) {
        const auto at = head.find(Key(cx + dx, cy + dy));
        if (at == head.end()) continue;
        for (int n = at->second; n >= 0; n = nextInCell[n]) {
          if (Dist2(points[n], p) < tol * tol) return n;
        }
      }
    }
    const int n = static_cast<int>(points.size());
    points.push_back(p);
    // Each cell keeps a singly linked list: head holds the newest node, and nextInCell links back
    // to the previous head, or to -1.
    auto [at, added] = head.emplace(Key(cx, cy), n);
    nextInCell.push_back(added ? -1 : at->second);
    at->second = n;
    return n;
  }
  const XY& operator[](int n) const { return points[n]; }
  int Count() const { return static_cast<int>(points.size()); }

 private:
  std::int64_t CellOf(double v) const { return static_cast<std::int64_t>(std::floor(v / cell)); }
  static std::uint64_t Key(std::int64_t x, std::int64_t y) {
    // Distinct cells may share a key; their lists then merge, and Node still checks the distance
    // of every listed point.
    return static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(y);
  }

  double tol, cell;
  std::vector<XY> points;
  std::vector<int> nextInCell;
  std::unordered_map<std::uint64_t, int> head;
};

// The cut boundaries of both inputs as a plane graph: edges between nodes,
// each counting how many sides of either input run along it.
struct Edge {
  // u < v, so each undirected pair of nodes has one edge.
  int u, v;
  // count[k] is the number of input k's sides running along the edge; an even count means those
  // sides cancel for the cover.
  int count[2];
};

class Arrangement {
 public:
  // nodes is built before the body runs, because the body snaps every ring vertex into it.
  Arrangement(TGisPolygon0* a, TGisPolygon0* b) : nodes(Tolerance()) {
    const double tol = Tolerance();
    std::vector<Ring> rings[2];
    CollectRings(a, &rings[0]);
    CollectRings(b, &rings[1]);
    std::vector<Side> sides;
    std::vector<int> owner;
    std::vector<std::pair<int, int>> ends;
    int ringCount = 0;
    for (int k = 0; k < 2; ++k) {
      for (const Ring& r : rings[k]) {
        std::vector<int> ids;
        for (const XY& p : r) {
          const int n = nodes.Node(p);
          // Consecutive vertices that snap to one node give one id, so no side has zero length.
          if (ids.empty() || ids.back() != n) ids.push_back(n);
        }
        while (ids.size() > 1 && ids.front() == ids.back()) ids.pop_back();
        // Rings that collapse below three nodes are dropped and get no ring id.
        if (ids.size() < 3) continue;
        const int ringId = ringCount++;
        for (std::size_t i = 0; i < ids.size(); ++i) {
          const int u = ids[i], v = ids[(i + 1) % ids.size()];
          // Sides take the node positions rather than the raw vertices, so both inputs share exact
          // coordinates at snapped points.
          sides.push_back({nodes[u], nodes[v], ringId});
          owner.push_back(k);
          ends.emplace_back(u, v);
        }
      }
    }
    SideGrid grid(sides, tol);
    std::vector<std::vector<std::pair<double, int>>> cuts(sides.size());
    // Crossings go first so that CutAtNodes, which walks every node including those the crossings
    // made, also cuts other sides running near them.
    CutAtCrossings(sides, ends, &grid, &cuts);
    CutAtNodes(sides, ends, &grid, &cuts);
    for (std::size_t i = 0; i < sides.size(); ++i) {
      auto& c = cuts[i];
      // Sorting by parameter orders the cuts from the side's start, so the chain u, cuts, v yields
      // consecutive pieces.
      std::sort(c.begin(), c.end());
      int from = ends[i].first;
      for (const auto& [t, n] : c) {
        AddEdge(from, n, owner[i]);
        from = n;
      }
      AddEdge(from, ends[i].second, owner[i]);
    }
  }

  NodeSet nodes;
  std::vector<Edge> edges;

 private:
  void AddEdge(int u, int v, int k) {
    // A piece that starts and ends at the same node adds nothing.
    if (u == v) return;
    // The key packs the smaller node into the high 32 bits. A side of a and a side of b, both
    // between nodes 3 and 7, share one key and give one edge with count {1, 1}.
    const auto key = (static_cast<std::uint64_t>(std::min(u, v)) << 32) |
                     static_cast<std::uint32_t>(std::max(u, v));
    auto [at, added] = index.emplace(key, static_cast<int>(edges.size()));
    if (added) edges.push_back({std::min(u, v), std::max(u, v), {0, 0}});
    ++edges[at->second].count[k];
  }

  // Proper crossings away from the sides' ends make nodes of their own.
  void CutAtCrossings(const std::vector<Side>& sides, const std::vector<std::pair<int, int>>& ends,
                      SideGrid* grid, std::vector<std::vector<std::pair<double, int>>>* cuts) {
    const double tol = Tolerance();
    for (std::size_t i = 0; i < sides.size(); ++i) {
      const Side& s = sides[i];
      grid->Visit(std::min(s.p.x, s.q.x), std::min(s.p.y, s.q.y), std::max(s.p.x, s.q.x),
                  std::max(s.p.y, s.q.y), [&](int j) {
                    // Each unordered pair of sides is tested once, from the lower index.
                    if (j <= static_cast<int>(i)) return;
                    const auto& [a, b] = ends[i];
                    const auto& [c, d] = ends[j];
                    // Sides that share an end node already meet there and need no cut.
                    if (a == c || a == d || b == c || b == d) return;
                    const Side& o = sides[j];
                    const double dx1 = s.q.x - s.p.x, dy1 = s.q.y - s.p.y;
                    const double dx2 = o.q.x - o.p.x, dy2 = o.q.y - o.p.y;
                    const double den = dx1 * dy2 - dy1 * dx2;
                    const double lengths2 = (dx1 * dx1 + dy1 * dy1) * (dx2 * dx2 + dy2 * dy2);
                    // den is the cross product of the two directions. Near-parallel pairs, whose
                    // squared sine of angle is at most 1e-28, are skipped here; sides running
                    // along each other are left to CutAtNodes.
                    if (den * den <= 1e-28 * lengths2) return;
                    const double ex = o.p.x - s.p.x, ey = o.p.y - s.p.y;
                    // Cramer's rule gives the crossing's parameter along s (ts) and along o (to).
                    const double ts = (ex * dy2 - ey * dx2) / den;
                    const double to = (ex * dy1 - ey * dx1) / den;
                    // Only crossings strictly inside both sides count.
                    if (ts <= 0.0 || ts >= 1.0 || to <= 0.0 || to >= 1.0) return;
                    const XY x{s.p.x + ts * dx1, s.p.y + ts * dy1};
                    // A crossing within the tolerance of an end is left to CutAtNodes, which cuts
                    // at that existing node instead.
                    for (const XY& e : {s.p, s.q, o.p, o.q}) {
                      if (Dist2(x, e) < tol * tol) return;
                    }
                    // The crossing may snap to an existing node; if that node is an end of either
                    // side, no cut is made.
                    const int n = nodes.Node(x);
                    if (n == a || n == b || n == c || n == d) return;
                    (*cuts)[i].emplace_back(ts, n);
                    (*cuts)[j].emplace_back(to, n);
                  });
    }
  }

  // A node within the tolerance of a side away from its ends cuts it.
  void CutAtNodes(const std::vector<Side>& sides, const std::vector<std::pair<int, int>>& ends,
                  SideGrid* grid, std::vector<std::vector<std::pair<double, int>>>* cuts) {
    const double tol = Tolerance();
    for (int n = 0; n < nodes.Count(); ++n) {
      const XY p = nodes[n];
      grid->Visit(p.x - tol, p.y - tol, p.x + tol, p.y + tol, [&](int i) {
        // A side's own ends do not cut it.
        if (ends[i].first == n || ends[i].second == n) return;
        if (!NearBox(sides[i].p, sides[i].q, p, tol)) return;
        double d2 = 0.0;
        const double t = FootParam(sides[i].p, sides[i].q, p, &d2);
        // Only feet strictly inside the side and closer than the tolerance cut it.
        if (t <= 0.0 || t >= 1.0 || d2 >= tol * tol) return;
        auto& c = (*cuts)[i];
        // A node already cut into this side, for instance by a crossing, is not added twice.
        for (const auto& cut : c) {
          if (cut.second == n) return;
        }
        c.emplace_back(t, n);
      });
    }
  }

  std::unordered_map<std::uint64_t, int> index;
};

// Half-edge 2e runs from edge e's node u to v, 2e + 1 back. Around each
// node its outgoing half-edges are sorted counter-clockwise (y up).
class Faces {
 public:
  // The same counting sort as in SideGrid groups the half-edges by start node in around.
  explicit Faces(const Arrangement& g) : g(g) {
    const int halves = 2 * static_cast<int>(g.edges.size());
    start.assign(g.nodes.Count() + 1, 0);
    for (int h = 0; h < halves; ++h) ++start[From(h) + 1];
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    around.assign(halves, 0);
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int h = 0; h < halves; ++h) around[fill[From(h)]++] = h;
    angle.resize(halves);
    for (int h = 0; h < halves; ++h) {
      const XY& p = g.nodes[From(h)];
      const XY& q = g.nodes[To(h)];
      // Angles from atan2 lie in (-pi, pi], so the sort below orders each node's outgoing
      // half-edges counter-clockwise.
      angle[h] = std::atan2(q.y - p.y, q.x - p.x);
    }
    place.assign(halves, 0);
    for (int n = 0; n < g.nodes.Count(); ++n) {
      std::sort(around.begin() + start[n], around.begin() + start[n + 1],
                [this](int a, int b) { return angle[a] < angle[b]; });
      // place[h] is h's slot in around; Turn uses it to find the way back.
      for (int k = start[n]; k < start[n + 1]; ++k) place[around[k]] = k;
    }
    face.assign(halves, -1);
    // Each half-edge not yet assigned starts a new face, traced with Next until it returns;
    // first[f] keeps one half-edge of face f. Outer faces get numbers like any other face.
    for (int h = 0; h < halves; ++h) {
      if (face[h] >= 0) continue;
      const int f = static_cast<int>(first.size());
      first.push_back(h);
      for (int e = h; face[e] < 0; e = Next(e)) face[e] = f;
    }
  }

  // Even h runs from u to v and odd h runs back; h ^ 1 is the twin.
  int From(int h) const { return h % 2 == 0 ? g.edges[h / 2].u : g.edges[h / 2].v; }
  int To(int h) const { return From(h ^ 1); }
  // The half-edge after h round the face on h's left.
  int Next(int h) const {
    return Turn(h, [](int) { return true; });
  }
  // The first half-edge leaving h's end, clockwise from the way back along
  // h, that keep accepts.
  template <class Keep>
  int Turn(int h, Keep&& keep) const {
    // back is the twin's slot among n's outgoing half-edges, and stepping down from it wraps round
    // clockwise. With deg 3 and back 0, the candidates are slots 2, 1, then 0. At k = deg the twin
    // itself comes up, so at a dead end Next goes back along h and never returns -1.
    const int n = To(h);
    const int deg = start[n + 1] - start[n];
    const int back = place[h ^ 1] - start[n];
    for (int k = 1; k <= deg; ++k) {
      const int cand = around[start[n] + (back - k + deg) % deg];
      if (keep(cand)) return cand;
    }
    return -1;
  }

  const Arrangement& g;
  std::vector<int> start, around, place, face, first;
  std::vector<double> angle;
};

// Whether the hand left of half-edge h lies in input k: the parity of k's
// boundary edges crossed by a ray from h's middle out to that hand.
bool LeftInside(const Faces& f, int h, int k) {
  const Arrangement& g = f.g;
  const XY& a = g.nodes[f.From(h)];
  const XY& b = g.nodes[f.To(h)];
  // d is h's unit direction and n its left normal, and the ray leaves the midpoint m along n.
  // Nodes lie at least the tolerance apart, so len is not zero.
  const XY m{(a.x + b.x) / 2, (a.y + b.y) / 2};
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  const XY d{(b.x - a.x) / len, (b.y - a.y) / len};
  const XY n{-d.y, d.x};
  bool in = false;
  for (std::size_t e = 0; e < g.edges.size(); ++e) {
    // h's own edge is skipped, as are edges where k's sides come in even numbers and cancel.
    if (static_cast<int>(e) == h / 2 || g.edges[e].count[k] % 2 == 0) continue;
    const XY& p = g.nodes[g.edges[e].u];
    const XY& q = g.nodes[g.edges[e].v];
    // wp and wq are coordinates along d. An edge counts only if its ends lie on opposite sides of
    // the ray's line; the half-open test counts a shared end once.
    const double wp = (p.x - m.x) * d.x + (p.y - m.y) * d.y;
    const double wq = (q.x - m.x) * d.x + (q.y - m.y) * d.y;
    if ((wp > 0.0) == (wq > 0.0)) continue;
    const double up = (p.x - m.x) * n.x + (p.y - m.y) * n.y;
    const double uq = (q.x - m.x) * n.x + (q.y - m.y) * n.y;
    // Interpolates the distance of the crossing along n; only crossings on the left, where u > 0,
    // flip the parity.
    if (up + (uq - up) * (-wp) / (wq - wp) > 0.0) in = !in;
  }
  return in;
}

// Which inputs cover each face: one ray per connected part of the graph,
// then across every edge the cover of an input changes where an odd number
// of its sides run along it.
std::vector<int> FaceCover(const Faces& f) {
  const int count = static_cast<int>(f.first.size());
  std::vector<int> cover(count, -1);
  std::vector<int> queue;
  for (int seed = 0; seed < count; ++seed) {
    if (cover[seed] >= 0) continue;
    const int h0 = f.first[seed];
    // Bit 0 holds input a and bit 1 input b, found by ray for the first face of each part not yet
    // reached.
    cover[seed] = (LeftInside(f, h0, 0) ? 1 : 0) | (LeftInside(f, h0, 1) ? 2 : 0);
    queue.assign(1, seed);
    while (!queue.empty()) {
      const int face = queue.back();
      queue.pop_back();
      const int h1 = f.first[face];
      int h = h1;
      do {
        const Edge& e = f.g.edges[h / 2];
        // The face across h is the face of its twin.
        const int other = f.face[h ^ 1];
        if (cover[other] < 0) {
          // Crossing edge e flips bit k when count[k] is odd. For example, cover 1 (inside a only)
          // across an edge with counts {0, 1} gives 3.
          cover[other] = cover[face] ^ ((e.count[0] % 2) | (e.count[1] % 2) << 1);
          queue.push_back(other);
        }
        // Walking Next round the face visits each half-edge on its boundary once.
        h = f.Next(h);
      } while (h != h1);
    }
  }
  return cover;
}

bool Keeps(OverlayKind kind, int cover) {
  const bool a = (cover & 1) != 0, b = (cover & 2) != 0;
  switch (kind) {
    case OverlayKind::Intersection:
      return a && b;
    case OverlayKind::Union:
      return a || b;
    case OverlayKind::Difference:
      return a && !b;
  }
  // Reached only for a value outside the three kinds.
  return false;
}

// Drops vertices where the ring runs straight on.
Ring Straightened(Ring r) {
  bool changed = true;
  // Passes repeat until one removes nothing, and no ring goes below three vertices.
  while (changed && r.size() > 3) {
    changed = false;
    for (std::size_t i = 0; i < r.size() && r.size() > 3; ++i) {
      const XY& p = r[(i + r.size() - 1) % r.size()];
      const XY& q = r[(i + 1) % r.size()];
      const double lp = std::sqrt(Dist2(p, r[i])), lq = std::sqrt(Dist2(q, r[i]));
      // forward means the two sides keep the same general direction, so a spike that turns back is
      // kept.
      const bool forward = (r[i].x - p.x) * (q.x - r[i].x) + (r[i].y - p.y) * (q.y - r[i].y) > 0.0;
      // Comparing the cross product with the side lengths tests the sine of the turn against
      // 1e-12. For p (0,0), r[i] (1,0) and q (2,0), the cross product is 0 and the dot product
      // positive, so (1,0) is removed.
      if (forward && std::fabs(Cross(p, r[i], q)) <= 1e-12 * lp * lq) {
        r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
  return r;
}

// The closed walks along the result's sides, the result on their left; a
// walk through a node twice is cut there into rings that pass it once.
std::vector<Ring> ResultRings(const Faces& f, const std::vector<bool>& kept) {
  std::vector<Ring> rings;
  std::vector<bool> walked(kept.size(), false);
  std::vector<int> onStack(f.g.nodes.Count(), -1);
  // Turn with keep follows only kept half-edges, taking the first one clockwise from the way back.
  auto keep = [&kept](int h) { return kept[h]; };
  for (std::size_t h0 = 0; h0 < kept.size(); ++h0) {
    if (!kept[h0] || walked[h0]) continue;
    std::vector<int> stack;
    int h = static_cast<int>(h0);
    // Each kept half-edge is walked once; the walk ends at a half-edge already walked, or where
    // Turn finds none.
    while (h >= 0 && !walked[h]) {
      walked[h] = true;
      const int n = f.From(h);
      // Reaching a node already on the stack closes a loop. The nodes from its earlier visit
      // onward become a ring and leave the stack, and the walk goes on from that node.
      if (onStack[n] >= 0) {
        const auto from = static_cast<std::size_t>(onStack[n]);
        Ring r;
        for (std::size_t k = from; k < stack.size(); ++k) {
          r.push_back(f.g.nodes[stack[k]]);
          onStack[stack[k]] = -1;
        }
        stack.resize(from);
        rings.push_back(std::move(r));
      }
      onStack[n] = static_cast<int>(stack.size());
      stack.push_back(n);
      h = f.Turn(h, keep);
    }
    // The nodes left on the stack form the last ring of this walk.
    Ring r;
    for (int n : stack) {
      r.push_back(f.g.nodes[n]);
      onStack[n] = -1;
    }
    // A walk that found no way on (covers judged against each other) does
    // not close: it bounds nothing.
    if (h >= 0) rings.push_back(std::move(r));
  }
  return rings;
}

// Reversing the order makes outlines with positive area come out clockwise and holes
// counter-clockwise.
OverlayRing Reversed(const Ring& r) {
  OverlayRing out;
  for (auto it = r.rbegin(); it != r.rend(); ++it) out.emplace_back(it->x, it->y);
  return out;
}

}  // namespace

bool BoundariesMeet(TGisPolygon0* a, TGisPolygon0* b) {
  // Returns false if either polygon is unusable.
  if (!Usable(a) || !Usable(b)) return false;
  std::vector<Ring> rings;
  // Rings of both polygons share one list, and the ring index r spans both.
  CollectRings(a, &rings);
  CollectRings(b, &rings);
  const double tol = Tolerance();
  // A point repeated in a row is no touch: it starts no side of its own.
  for (Ring& ring : rings) {
    Ring kept;
    for (const XY& p : ring) {
      // Drops points within the tolerance of the last kept one.
      if (kept.empty() || Dist2(kept.back(), p) >= tol * tol) kept.push_back(p);
    }
    while (kept.size() > 1 && Dist2(kept.front(), kept.back()) < tol * tol) kept.pop_back();
    ring = std::move(kept);
  }
  std::vector<Side> sides;
  std::vector<std::size_t> first;
  for (std::size_t r = 0; r < rings.size(); ++r) {
    const Ring& ring = rings[r];
    // first[r] is the index of ring r's first side; a ring of one point gets no sides but still
    // records the offset.
    first.push_back(sides.size());
    for (std::size_t i = 0; ring.size() > 1 && i < ring.size(); ++i) {
      // Side i of ring r joins vertex i to the next, wrapping at the end.
      sides.push_back({ring[i], ring[(i + 1) % ring.size()], static_cast<int>(r)});
    }
  }
  SideGrid grid(sides, tol);
  for (std::size_t r = 0; r < rings.size(); ++r) {
    const std::size_t n = rings[r].size();
    for (std::size_t k = 0; k < n; ++k) {
      const XY& p = rings[r][k];
      // Vertex k begins side k and ends side k - 1 of its own ring.
      auto apart = [&](int i) {
        if (sides[i].ring != static_cast<int>(r)) return true;
        const std::size_t side = static_cast<std::size_t>(i) - first[r];
        // With n = 4 and k = 0, the excluded sides are 0 and 3.
        return side != k && side != (k + n - 1) % n;
      };
      bool meets = false;
      grid.Visit(p.x - tol, p.y - tol, p.x + tol, p.y + tol, [&](int i) {
        const Side& side = sides[i];
        // Visit cannot stop early, so once meets is set it only skips the remaining tests.
        if (!meets && NearBox(side.p, side.q, p, tol) && apart(i) &&
            SegmentDist2(side.p, side.q, p) < tol * tol) {
          meets = true;
        }
      });
      if (meets) return true;
    }
  }
  return false;
}

std::vector<OverlayPolygon> NodedOverlay(TGisPolygon0* a, TGisPolygon0* b, OverlayKind kind) {
  std::vector<OverlayPolygon> out;
  // Unusable inputs give no result.
  if (!Usable(a) || !Usable(b)) return out;
  const Arrangement g(a, b);
  const Faces f(g);
  const std::vector<int> cover = FaceCover(f);
  std::vector<bool> kept(2 * g.edges.size(), false);
  for (std::size_t h = 0; h < kept.size(); ++h) {
    // A half-edge is kept when the face on its left is in the result and the face on its right is
    // not, so every result ring has the result on its left. Edges between two kept faces, or two
    // dropped ones, vanish.
    kept[h] = Keeps(kind, cover[f.face[h]]) && !Keeps(kind, cover[f.face[h ^ 1]]);
  }
  std::vector<Ring> shells, holes;
  std::vector<double> shellArea;
  for (Ring& r : ResultRings(f, kept)) {
    r = Straightened(std::move(r));
    // Rings shorter than three vertices enclose nothing and are skipped.
    if (r.size() < 3) continue;
    const double area = SignedArea(r);
    // With the result on the left, counter-clockwise rings (positive area) are outlines and
    // clockwise ones are holes; zero-area rings are dropped.
    if (area > 0.0) {
      shells.push_back(std::move(r));
      shellArea.push_back(area);
    } else if (area < 0.0) {
      holes.push_back(std::move(r));
    }
  }
  // out[s] is made from shells[s], so out[best] below is that shell's polygon.
  for (const Ring& s : shells) out.push_back({Reversed(s)});
  for (const Ring& h : holes) {
    // The probe is the midpoint of the hole's first side; every kept hole has at least three
    // vertices.
    const XY probe{(h[0].x + h[1].x) / 2, (h[0].y + h[1].y) / 2};
    int best = -1;
    for (std::size_t s = 0; s < shells.size(); ++s) {
      // Among the shells that hold the probe, the one with the least area is taken as the
      // innermost.
      if ((best < 0 || shellArea[s] < shellArea[best]) && RingHolds(shells[s], probe)) {
        best = static_cast<int>(s);
      }
    }
    // A hole whose probe lies in no shell is dropped.
    if (best >= 0) out[best].push_back(Reversed(h));
  }
  return out;
}

}  // namespace wuxspatial
