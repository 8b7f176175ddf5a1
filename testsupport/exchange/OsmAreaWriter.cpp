#include "OsmAreaWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "WuxConstants.h"

namespace wuxtest {

namespace {

using Id = std::uint64_t;
// A node by its place in the writer's node list.
using NodeIndex = std::uint32_t;
// A ring's nodes, the first repeated at the end.
using Ring = std::vector<NodeIndex>;

// Each relation has a square cell of the grid to itself; shapes are placed
// in the cell's own coordinates, from 0 to 1 both ways.
constexpr double kCellDegrees = 0.01;
// The file's coordinates have seven decimals.
constexpr double kUnitsPerDegree = 1e7;

const char* const kLanduses[] = {"forest", "meadow", "grass", "farmland"};

struct Member {
  Id way;
  bool inner;
};

void AppendNumber(std::string& text, Id number) {
  text += std::to_string(number);
}

// Degrees from units of 1e-7, written with seven decimals.
void AppendDegrees(std::string& text, std::int64_t units) {
  if (units < 0) text += '-';
  const Id magnitude = static_cast<Id>(units < 0 ? -units : units);
  AppendNumber(text, magnitude / 10000000);
  text += '.';
  const std::string fraction = std::to_string(magnitude % 10000000);
  text.append(7 - fraction.size(), '0');
  text += fraction;
}

class AreaWriter {
 public:
  AreaWriter(std::size_t count, unsigned seed)
      : random(seed),
        columns(static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(count))))) {}

  // One relation of the mix in cell index of the grid.
  void Relation(std::size_t index) {
    originLon = 10.0 + static_cast<double>(index % columns) * kCellDegrees;
    originLat = 50.0 + static_cast<double>(index / columns) * kCellDegrees;
    members.clear();
    const unsigned kind = Pick(10);
    if (kind < 6) {
      Simple();
    } else if (kind < 8) {
      Islands();
    } else if (kind == 8) {
      SharedEdgeHoles();
    } else {
      IslandInHole();
    }
    for (std::size_t i = members.size(); i > 1; --i) {
      std::swap(members[i - 1], members[Pick(static_cast<unsigned>(i))]);
    }
    relationMembers.insert(relationMembers.end(), members.begin(), members.end());
    relationEnds.push_back(relationMembers.size());
    landuses.push_back(Pick(4));
    ++areas.relations;
  }

  OsmAreas Write(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return areas;
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\" generator=\"areas\">\n";
    auto flush = [&](bool always) {
      if (!always && text.size() < (1u << 20)) return;
      std::fwrite(text.data(), 1, text.size(), file);
      text.clear();
    };
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      text += "  <node id=\"";
      AppendNumber(text, nodeIds[i]);
      text += "\" version=\"1\" lat=\"";
      AppendDegrees(text, nodes[i].lat);
      text += "\" lon=\"";
      AppendDegrees(text, nodes[i].lon);
      text += "\"/>\n";
      flush(false);
    }
    std::size_t at = 0;
    for (std::size_t w = 0; w < wayEnds.size(); ++w) {
      text += "  <way id=\"";
      AppendNumber(text, wayIds[w]);
      text += "\" version=\"1\">\n";
      for (; at < wayEnds[w]; ++at) {
        text += "    <nd ref=\"";
        AppendNumber(text, nodeIds[wayRefs[at]]);
        text += "\"/>\n";
      }
      text += "  </way>\n";
      flush(false);
    }
    at = 0;
    Id relationId = 7000000;
    for (std::size_t r = 0; r < relationEnds.size(); ++r) {
      relationId += 1 + r % 3;
      text += "  <relation id=\"";
      AppendNumber(text, relationId);
      text += "\" version=\"1\">\n";
      for (; at < relationEnds[r]; ++at) {
        text += "    <member type=\"way\" ref=\"";
        AppendNumber(text, relationMembers[at].way);
        text += relationMembers[at].inner ? "\" role=\"inner\"/>\n" : "\" role=\"outer\"/>\n";
      }
      text += "    <tag k=\"type\" v=\"multipolygon\"/>\n    <tag k=\"landuse\" v=\"";
      text += kLanduses[landuses[r]];
      text += "\"/>\n  </relation>\n";
      flush(false);
    }
    text += "</osm>\n";
    flush(true);
    std::fclose(file);
    return areas;
  }

 private:
  struct Coords {
    std::int64_t lon;
    std::int64_t lat;
  };

  unsigned Pick(unsigned n) { return static_cast<unsigned>(random() % n); }
  // From -1 to 1.
  double Jitter() { return static_cast<double>(Pick(20001)) / 10000.0 - 1.0; }

  NodeIndex Node(double u, double v) {
    nodeId += 1 + Pick(2);
    nodeIds.push_back(nodeId);
    nodes.push_back({std::llround((originLon + u * kCellDegrees) * kUnitsPerDegree),
                     std::llround((originLat + v * kCellDegrees) * kUnitsPerDegree)});
    ++areas.nodes;
    return static_cast<NodeIndex>(nodes.size() - 1);
  }

  // A node at angle (radians) on a circle or ellipse around (u, v), its
  // radius off by up to 5 %.
  NodeIndex NodeAt(double u, double v, double rx, double ry, double angle) {
    const double scale = 1.0 + 0.05 * Jitter();
    return Node(u + rx * scale * std::cos(angle), v + ry * scale * std::sin(angle));
  }

  // A closed ring of corners new nodes around (u, v), each a quarter step
  // off its even angle at most, so the angles still rise and the ring stays
  // simple.
  Ring Ellipse(double u, double v, double rx, double ry, unsigned corners) {
    const double step = 2.0 * wux::kPi / corners;
    const double start = step * Pick(8);
    Ring ring;
    for (unsigned k = 0; k < corners; ++k) {
      ring.push_back(NodeAt(u, v, rx, ry, start + (k + 0.25 * Jitter()) * step));
    }
    ring.push_back(ring.front());
    return ring;
  }

  double Area(const Ring& ring) const {
    const Coords first = nodes[ring.front()];
    double twice = 0.0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
      const Coords a = nodes[ring[i]];
      const Coords b = nodes[ring[i + 1]];
      twice += static_cast<double>(a.lon - first.lon) * static_cast<double>(b.lat - first.lat) -
               static_cast<double>(b.lon - first.lon) * static_cast<double>(a.lat - first.lat);
    }
    return std::fabs(twice) / 2.0 / (kUnitsPerDegree * kUnitsPerDegree);
  }

  Id Way(Ring::const_iterator from, Ring::const_iterator to) {
    wayId += 1 + Pick(3);
    wayIds.push_back(wayId);
    wayRefs.insert(wayRefs.end(), from, to);
    wayEnds.push_back(wayRefs.size());
    ++areas.ways;
    return wayId;
  }

  // The ring as a member of the relation: one closed way, or, when
  // splittable and half the time, two to four ways cut at distinct nodes,
  // a third of them reversed.
  void AddRing(const Ring& ring, bool inner, bool splittable) {
    if (!inner) ++areas.polygons;
    areas.area += inner ? -Area(ring) : Area(ring);
    if (!splittable || Pick(2) == 0) {
      members.push_back({Way(ring.begin(), ring.end()), inner});
      return;
    }
    const std::size_t corners = ring.size() - 1;
    const unsigned pieces = 2 + Pick(3);
    std::vector<std::size_t> cuts;
    while (cuts.size() < pieces) {
      const std::size_t cut = Pick(static_cast<unsigned>(corners));
      if (std::find(cuts.begin(), cuts.end(), cut) == cuts.end()) cuts.push_back(cut);
    }
    std::sort(cuts.begin(), cuts.end());
    for (unsigned p = 0; p < pieces; ++p) {
      const std::size_t end = p + 1 < pieces ? cuts[p + 1] : cuts.front() + corners;
      Ring piece;
      for (std::size_t i = cuts[p]; i <= end; ++i) piece.push_back(ring[i % corners]);
      if (Pick(3) == 0) std::reverse(piece.begin(), piece.end());
      members.push_back({Way(piece.begin(), piece.end()), inner});
    }
  }

  // Radii of 0.40 to 0.46 (0.483 at most with the 5 %): outlines of
  // neighbouring cells stay apart.
  Ring Outline() {
    const double rx = 0.40 + 0.02 * Pick(4);
    const double ry = 0.40 + 0.02 * Pick(4);
    return Ellipse(0.5, 0.5, rx, ry, 8 + Pick(53));
  }

  // An outer ring and up to three holes, apart from one another.
  void Simple() {
    AddRing(Outline(), false, true);
    const unsigned holes = Pick(4);
    const double start = 2.0 * wux::kPi * Pick(12) / 12.0;
    for (unsigned h = 0; h < holes; ++h) {
      const double angle = start + h * 2.0 * wux::kPi / 3.0;
      AddRing(Ellipse(0.5 + 0.17 * std::cos(angle), 0.5 + 0.17 * std::sin(angle), 0.07, 0.07,
                      8 + Pick(23)),
              true, true);
    }
  }

  // Two or three outer rings, each with a hole half the time.
  void Islands() {
    const unsigned islands = 2 + Pick(2);
    const double start = 2.0 * wux::kPi * Pick(12) / 12.0;
    for (unsigned i = 0; i < islands; ++i) {
      const double angle = start + i * 2.0 * wux::kPi / islands;
      const double u = 0.5 + 0.25 * std::cos(angle);
      const double v = 0.5 + 0.25 * std::sin(angle);
      AddRing(Ellipse(u, v, 0.12, 0.12, 8 + Pick(33)), false, true);
      if (Pick(2) == 0) AddRing(Ellipse(u, v, 0.04, 0.04, 8 + Pick(9)), true, true);
    }
  }

  // An outer ring and two half discs as holes, back to back: the nodes of
  // the diameter between them are in both holes' ways. Each hole is one
  // closed way, so the shared nodes never end a way.
  void SharedEdgeHoles() {
    AddRing(Outline(), false, true);
    const double radius = 0.15;
    const NodeIndex bottom = Node(0.5, 0.5 - radius);
    const NodeIndex top = Node(0.5, 0.5 + radius);
    std::vector<NodeIndex> diameter;
    const unsigned inside = 1 + Pick(3);
    for (unsigned i = 1; i <= inside; ++i) {
      diameter.push_back(Node(0.5, 0.5 - radius + 2.0 * radius * i / (inside + 1)));
    }
    for (int side = 0; side < 2; ++side) {
      // Left: from the bottom round to the top; right: from the top round
      // to the bottom.
      Ring ring = {side == 0 ? bottom : top};
      const unsigned arc = 5 + Pick(20);
      const double start = side == 0 ? 1.5 * wux::kPi : 0.5 * wux::kPi;
      for (unsigned k = 1; k <= arc; ++k) {
        const double angle = start - (k + 0.25 * Jitter()) * wux::kPi / (arc + 1);
        ring.push_back(NodeAt(0.5, 0.5, radius, radius, angle));
      }
      ring.push_back(side == 0 ? top : bottom);
      if (side == 0) {
        ring.insert(ring.end(), diameter.rbegin(), diameter.rend());
      } else {
        ring.insert(ring.end(), diameter.begin(), diameter.end());
      }
      ring.push_back(ring.front());
      AddRing(ring, true, false);
    }
  }

  // An outer ring with one large hole, and an island inside the hole.
  void IslandInHole() {
    AddRing(Outline(), false, true);
    AddRing(Ellipse(0.5, 0.5, 0.25, 0.25, 8 + Pick(41)), true, true);
    AddRing(Ellipse(0.5, 0.5, 0.12, 0.12, 8 + Pick(33)), false, true);
  }

  std::mt19937 random;
  std::size_t columns;
  double originLon = 0.0;
  double originLat = 0.0;
  Id nodeId = 1000000000;
  Id wayId = 200000000;
  std::vector<Id> nodeIds;
  std::vector<Coords> nodes;
  std::vector<Id> wayIds;
  std::vector<NodeIndex> wayRefs;
  std::vector<std::size_t> wayEnds;
  std::vector<Member> members;
  std::vector<Member> relationMembers;
  std::vector<std::size_t> relationEnds;
  std::vector<unsigned> landuses;
  OsmAreas areas;
};

}  // namespace

OsmAreas WriteOsmAreas(const std::string& path, std::size_t relations, unsigned seed) {
  AreaWriter writer(relations, seed);
  for (std::size_t i = 0; i < relations; ++i) writer.Relation(i);
  return writer.Write(path);
}

}  // namespace wuxtest
