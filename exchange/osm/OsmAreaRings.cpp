#include "OsmAreaRings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "TOsmRead.h"
#include "WuxConstants.h"

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// A segment as its way gives it.
struct Segment {
  TOsmNode* from;
  TOsmNode* to;
  std::uint32_t way;
};

// One end of a segment left: its node and which end of which segment.
struct End {
  TOsmNode* node;
  std::uint32_t segment;
  std::uint32_t side;  // 0 the segment's first node, 1 its second
};

struct Point {
  double x;
  double y;
};

struct Box {
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();

  void Add(const Point& p) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  bool Contains(const Box& other) const {
    return minX <= other.minX && minY <= other.minY && maxX >= other.maxX && maxY >= other.maxY;
  }
};

// Whether the edge from a to b crosses the ray that runs from p towards
// smaller x. An end on the ray's line counts as below it, so a ray through
// a vertex counts the two edges there once between them.
bool CrossesWestRay(const Point& a, const Point& b, const Point& p) {
  if ((a.y > p.y) == (b.y > p.y)) return false;
  const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
  return x < p.x;
}

// Edges per horizontal strip, made for a ring once it is asked about often
// enough to be worth it: a point is then tested against its strip's edges
// only.
constexpr std::size_t kIndexedRingSize = 64;
constexpr std::size_t kEdgesPerStrip = 4;

}  // namespace

struct OsmAreaRings::Work {
  // A ring found by the walk, as node ids, closed, in output order.
  struct FoundRing {
    std::vector<std::uint32_t> nodes;
    // The index among the segments left of its earliest segment.
    std::uint32_t first = 0;
    Box box;
    double area = 0.0;
    Point probe{0.0, 0.0};
    int depth = 0;
    std::uint32_t parent = kNone;
    // The strips of its edges, when made.
    std::vector<std::uint32_t> stripStart;
    std::vector<std::uint32_t> stripEdges;
    std::size_t queries = 0;
  };

  std::vector<TOsmWay*> ways;
  std::vector<Segment> segments;
  std::vector<std::uint32_t> order;
  // The segments left, as indices into segments in add order.
  std::vector<std::uint32_t> live;
  // The ends of the segments left, grouped by node: a node's slots.
  std::vector<End> ends;
  std::vector<std::uint32_t> firstSlot;
  std::vector<TOsmNode*> nodes;
  std::vector<Point> places;
  // Per segment left: the node id and the slot of its two ends.
  std::vector<std::uint32_t> endNode;
  std::vector<std::uint32_t> endSlot;
  // Per slot: the slot of the same node the walk leaves by when it arrives
  // by this one.
  std::vector<std::uint32_t> partner;
  std::vector<bool> used;
  std::vector<std::uint32_t> pathPos;
  std::vector<std::uint32_t> path;
  std::vector<std::uint32_t> pathSegments;
  std::vector<FoundRing> rings;
  std::vector<std::uint32_t> byArea;

  bool Cancel();
  bool Connect();
  void PairJunction(std::uint32_t node);
  bool InsideWestOf(std::uint32_t node);
  void Walk();
  void CutRing(std::uint32_t from);
  void Measure(FoundRing& ring);
  void Nest();
  bool Contains(FoundRing& ring, const Point& p);
  void MakeStrips(FoundRing& ring);
  OsmAreaRings::Ring Output(const FoundRing& ring) const;

  std::uint32_t Degree(std::uint32_t node) const { return firstSlot[node + 1] - firstSlot[node]; }
};

OsmAreaRings::OsmAreaRings() : work(std::make_unique<Work>()) {}

OsmAreaRings::~OsmAreaRings() = default;

void OsmAreaRings::Clear() {
  work->ways.clear();
  work->segments.clear();
}

void OsmAreaRings::AddWay(TOsmWay* way) {
  const auto index = static_cast<std::uint32_t>(work->ways.size());
  work->ways.push_back(way);
  Tnodeptr* p = way->get_firstNodePtr();
  if (p == nullptr) return;
  for (Tnodeptr* q = p->Next(); q != nullptr; p = q, q = q->Next()) {
    if (p->node != q->node && p->node != nullptr && q->node != nullptr) {
      work->segments.push_back({p->node, q->node, index});
    }
  }
}

bool OsmAreaRings::Build(std::vector<Polygon>& polygons) {
  polygons.clear();
  Work& w = *work;
  if (!w.Cancel() || !w.Connect()) return false;
  w.Walk();
  w.Nest();
  // Outlines in the order of their earliest segments, each with its holes
  // in the same order.
  std::vector<std::uint32_t> byFirst(w.rings.size());
  for (std::uint32_t i = 0; i < byFirst.size(); ++i) byFirst[i] = i;
  std::sort(byFirst.begin(), byFirst.end(),
            [&w](std::uint32_t a, std::uint32_t b) { return w.rings[a].first < w.rings[b].first; });
  std::vector<std::uint32_t> polygonOf(w.rings.size(), kNone);
  for (std::uint32_t i : byFirst) {
    if (w.rings[i].depth % 2 != 0) continue;
    polygonOf[i] = static_cast<std::uint32_t>(polygons.size());
    polygons.push_back({w.Output(w.rings[i]), {}});
  }
  for (std::uint32_t i : byFirst) {
    const Work::FoundRing& ring = w.rings[i];
    if (ring.depth % 2 == 0) continue;
    polygons[polygonOf[ring.parent]].holes.push_back(w.Output(ring));
  }
  return true;
}

// A segment used an even number of times drops out; of one used an odd
// number of times the first use stays.
bool OsmAreaRings::Work::Cancel() {
  live.clear();
  order.resize(segments.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  auto key = [this](std::uint32_t i) {
    const Segment& s = segments[i];
    return std::make_pair(std::min(s.from, s.to, std::less<TOsmNode*>()),
                          std::max(s.from, s.to, std::less<TOsmNode*>()));
  };
  std::sort(order.begin(), order.end(), [&key](std::uint32_t a, std::uint32_t b) {
    const auto ka = key(a);
    const auto kb = key(b);
    if (ka.first != kb.first) return std::less<TOsmNode*>()(ka.first, kb.first);
    if (ka.second != kb.second) return std::less<TOsmNode*>()(ka.second, kb.second);
    return a < b;
  });
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i + 1;
    while (j < order.size() && key(order[j]) == key(order[i])) ++j;
    if ((j - i) % 2 != 0) live.push_back(order[i]);
    i = j;
  }
  std::sort(live.begin(), live.end());
  return !live.empty();
}

// Gives every node an id and its slots; false when a node has an odd number
// of segment ends, where no ring can close.
bool OsmAreaRings::Work::Connect() {
  ends.clear();
  for (std::uint32_t s = 0; s < live.size(); ++s) {
    const Segment& segment = segments[live[s]];
    ends.push_back({segment.from, s, 0});
    ends.push_back({segment.to, s, 1});
  }
  std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) {
    if (a.node != b.node) return std::less<TOsmNode*>()(a.node, b.node);
    if (a.segment != b.segment) return a.segment < b.segment;
    return a.side < b.side;
  });
  nodes.clear();
  places.clear();
  firstSlot.clear();
  endNode.assign(2 * live.size(), kNone);
  endSlot.assign(2 * live.size(), kNone);
  for (std::uint32_t slot = 0; slot < ends.size(); ++slot) {
    const End& end = ends[slot];
    if (slot == 0 || end.node != ends[slot - 1].node) {
      firstSlot.push_back(slot);
      nodes.push_back(end.node);
      places.push_back({end.node->pt.getX(), end.node->pt.getY()});
    }
    endNode[2 * end.segment + end.side] = static_cast<std::uint32_t>(nodes.size() - 1);
    endSlot[2 * end.segment + end.side] = slot;
  }
  firstSlot.push_back(static_cast<std::uint32_t>(ends.size()));
  partner.assign(ends.size(), kNone);
  for (std::uint32_t node = 0; node < nodes.size(); ++node) {
    const std::uint32_t degree = Degree(node);
    if (degree % 2 != 0) return false;
    const std::uint32_t a = firstSlot[node];
    if (degree == 2) {
      partner[a] = a + 1;
      partner[a + 1] = a;
    } else {
      PairJunction(node);
    }
  }
  return true;
}

// Around a node where rings touch, the wedges between its segments lie in
// and out of the area by turns. Each segment is paired with its neighbour
// across a wedge inside the area, so a ring passing the node keeps the area
// on one side and never crosses another ring there.
void OsmAreaRings::Work::PairJunction(std::uint32_t node) {
  const std::uint32_t first = firstSlot[node];
  const std::uint32_t degree = Degree(node);
  const Point p = places[node];
  std::vector<std::pair<double, std::uint32_t>> around;
  around.reserve(degree);
  for (std::uint32_t slot = first; slot < first + degree; ++slot) {
    const End& end = ends[slot];
    const Point q = places[endNode[2 * end.segment + (1 - end.side)]];
    around.emplace_back(std::atan2(q.y - p.y, q.x - p.x), slot);
  }
  std::sort(around.begin(), around.end());
  // The wedge that holds the direction just above due west lies after the
  // last segment below the angle pi.
  std::uint32_t west = degree - 1;
  for (std::uint32_t i = 0; i < degree; ++i) {
    if (around[i].first < wux::kPi) west = i;
  }
  const bool westInside = InsideWestOf(node);
  for (std::uint32_t i = 0; i < degree; ++i) {
    const bool inside = westInside == ((i + degree - west) % 2 == 0);
    if (!inside) continue;
    const std::uint32_t a = around[i].second;
    const std::uint32_t b = around[(i + 1) % degree].second;
    partner[a] = b;
    partner[b] = a;
  }
}

// Whether the area lies just west of the node (in the direction just above
// due west): the segments not at the node that a ray from it crosses, by
// parity.
bool OsmAreaRings::Work::InsideWestOf(std::uint32_t node) {
  const Point p = places[node];
  bool inside = false;
  for (std::uint32_t s = 0; s < live.size(); ++s) {
    const std::uint32_t a = endNode[2 * s];
    const std::uint32_t b = endNode[2 * s + 1];
    if (a == node || b == node) continue;
    if (CrossesWestRay(places[a], places[b], p)) inside = !inside;
  }
  return inside;
}

// Follows the segments from each one not yet used, in add order, until the
// walk comes back to it; a node met a second time closes the ring that
// left it.
void OsmAreaRings::Work::Walk() {
  rings.clear();
  used.assign(live.size(), false);
  pathPos.assign(nodes.size(), kNone);
  for (std::uint32_t start = 0; start < live.size(); ++start) {
    if (used[start]) continue;
    path.clear();
    pathSegments.clear();
    std::uint32_t at = endNode[2 * start];
    pathPos[at] = 0;
    path.push_back(at);
    for (std::uint32_t s = start; !used[s];) {
      used[s] = true;
      const std::uint32_t arriveSide = endNode[2 * s] == at ? 1 : 0;
      const std::uint32_t next = endNode[2 * s + arriveSide];
      pathSegments.push_back(s);
      if (pathPos[next] != kNone) {
        CutRing(pathPos[next]);
      } else {
        pathPos[next] = static_cast<std::uint32_t>(path.size());
        path.push_back(next);
      }
      s = ends[partner[endSlot[2 * s + arriveSide]]].segment;
      at = next;
    }
    for (std::uint32_t node : path) pathPos[node] = kNone;
  }
  for (FoundRing& ring : rings) Measure(ring);
}

// The path from position from on, back to its node, becomes a ring: it
// starts at the first node of its earliest segment, in that segment's
// direction.
void OsmAreaRings::Work::CutRing(std::uint32_t from) {
  const std::size_t n = path.size() - from;
  std::size_t m = 0;
  for (std::size_t i = 1; i < n; ++i) {
    if (pathSegments[from + i] < pathSegments[from + m]) m = i;
  }
  const std::uint32_t earliest = pathSegments[from + m];
  const bool forward = path[from + m] == endNode[2 * earliest];
  FoundRing ring;
  ring.first = earliest;
  ring.nodes.reserve(n + 1);
  for (std::size_t k = 0; k <= n; ++k) {
    const std::size_t i = forward ? (m + k) % n : (m + 1 + n - k % n) % n;
    ring.nodes.push_back(path[from + i]);
  }
  rings.push_back(std::move(ring));
  for (std::size_t i = from + 1; i < path.size(); ++i) pathPos[path[i]] = kNone;
  path.resize(from + 1);
  pathSegments.resize(from);
}

void OsmAreaRings::Work::Measure(FoundRing& ring) {
  double twice = 0.0;
  for (std::size_t i = 0; i + 1 < ring.nodes.size(); ++i) {
    const Point& a = places[ring.nodes[i]];
    const Point& b = places[ring.nodes[i + 1]];
    ring.box.Add(a);
    twice += a.x * b.y - b.x * a.y;
  }
  ring.area = std::fabs(twice) / 2.0;
  // A node of this ring alone cannot lie on another ring's boundary; a ring
  // of touching nodes only is probed at the middle of its first segment,
  // which no other ring has.
  for (std::size_t i = 0; i + 1 < ring.nodes.size(); ++i) {
    if (Degree(ring.nodes[i]) == 2) {
      ring.probe = places[ring.nodes[i]];
      return;
    }
  }
  const Point& a = places[ring.nodes[0]];
  const Point& b = places[ring.nodes[1]];
  ring.probe = {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

// Rings cannot cross, so of the rings that hold a ring the smallest is the
// one directly around it; larger rings are looked at first.
void OsmAreaRings::Work::Nest() {
  byArea.resize(rings.size());
  for (std::uint32_t i = 0; i < byArea.size(); ++i) byArea[i] = i;
  std::stable_sort(byArea.begin(), byArea.end(), [this](std::uint32_t a, std::uint32_t b) {
    return rings[a].area > rings[b].area;
  });
  for (std::size_t i = 0; i < byArea.size(); ++i) {
    FoundRing& ring = rings[byArea[i]];
    for (std::size_t j = i; j-- > 0;) {
      FoundRing& outer = rings[byArea[j]];
      if (!outer.box.Contains(ring.box) || !Contains(outer, ring.probe)) continue;
      ring.parent = byArea[j];
      ring.depth = outer.depth + 1;
      break;
    }
  }
}

bool OsmAreaRings::Work::Contains(FoundRing& ring, const Point& p) {
  const std::size_t edges = ring.nodes.size() - 1;
  if (ring.stripStart.empty() && edges >= kIndexedRingSize && ++ring.queries > 1) {
    MakeStrips(ring);
  }
  bool inside = false;
  auto edge = [&](std::uint32_t i) {
    if (CrossesWestRay(places[ring.nodes[i]], places[ring.nodes[i + 1]], p)) inside = !inside;
  };
  if (ring.stripStart.empty()) {
    for (std::uint32_t i = 0; i < edges; ++i) edge(i);
    return inside;
  }
  const std::size_t strips = ring.stripStart.size() - 1;
  const double height = ring.box.maxY - ring.box.minY;
  if (p.y < ring.box.minY || p.y > ring.box.maxY || height <= 0.0) return false;
  const auto strip = std::min(strips - 1, static_cast<std::size_t>((p.y - ring.box.minY) / height *
                                                                   static_cast<double>(strips)));
  for (std::uint32_t k = ring.stripStart[strip]; k < ring.stripStart[strip + 1]; ++k) {
    edge(ring.stripEdges[k]);
  }
  return inside;
}

// Each edge is listed in every strip its height range meets.
void OsmAreaRings::Work::MakeStrips(FoundRing& ring) {
  const std::size_t edges = ring.nodes.size() - 1;
  const std::size_t strips = std::max<std::size_t>(1, edges / kEdgesPerStrip);
  const double height = ring.box.maxY - ring.box.minY;
  if (height <= 0.0) return;
  auto stripOf = [&](double y) {
    return std::min(strips - 1, static_cast<std::size_t>((y - ring.box.minY) / height *
                                                         static_cast<double>(strips)));
  };
  std::vector<std::uint32_t> count(strips + 1, 0);
  auto each = [&](auto visit) {
    for (std::uint32_t i = 0; i < edges; ++i) {
      const double ya = places[ring.nodes[i]].y;
      const double yb = places[ring.nodes[i + 1]].y;
      const std::size_t low = stripOf(std::min(ya, yb));
      const std::size_t high = stripOf(std::max(ya, yb));
      for (std::size_t s = low; s <= high; ++s) visit(s, i);
    }
  };
  each([&](std::size_t s, std::uint32_t) { ++count[s + 1]; });
  for (std::size_t s = 0; s < strips; ++s) count[s + 1] += count[s];
  ring.stripStart = count;
  ring.stripEdges.resize(count[strips]);
  each([&](std::size_t s, std::uint32_t i) { ring.stripEdges[count[s]++] = i; });
}

OsmAreaRings::Ring OsmAreaRings::Work::Output(const FoundRing& ring) const {
  Ring out;
  out.way = ways[segments[live[ring.first]].way];
  out.nodes.reserve(ring.nodes.size());
  for (std::uint32_t node : ring.nodes) out.nodes.push_back(nodes[node]);
  return out;
}
