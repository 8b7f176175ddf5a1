#include "OsmAreaWriter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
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

// A place in units of 1e-7 degrees.
struct Coords {
  std::int64_t lon;
  std::int64_t lat;
};

// The elements as an export writes them, one to a line, indented under
// "osm", each of version 1.
const char* const kOsmStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\" generator=\"areas\">\n";
const char* const kOsmEnd = "</osm>\n";

void AppendElementStart(std::string& text, const char* name, Id id) {
  text += "  <";
  text += name;
  text += " id=\"";
  AppendNumber(text, id);
  text += "\" version=\"1\"";
}

void AppendNode(std::string& text, Id id, Coords at) {
  AppendElementStart(text, "node", id);
  text += " lat=\"";
  AppendDegrees(text, at.lat);
  text += "\" lon=\"";
  AppendDegrees(text, at.lon);
  text += "\"/>\n";
}

void AppendNodeRef(std::string& text, Id node) {
  text += "    <nd ref=\"";
  AppendNumber(text, node);
  text += "\"/>\n";
}

void AppendMember(std::string& text, const char* type, Id ref, const char* role) {
  text += "    <member type=\"";
  text += type;
  text += "\" ref=\"";
  AppendNumber(text, ref);
  text += "\" role=\"";
  text += role;
  text += "\"/>\n";
}

// The value as it stands in the file: a value with "&" or "<" comes escaped.
void AppendTag(std::string& text, const char* key, const std::string& value) {
  text += "    <tag k=\"";
  text += key;
  text += "\" v=\"";
  text += value;
  text += "\"/>\n";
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
    std::string text = kOsmStart;
    auto flush = [&](bool always) {
      if (!always && text.size() < (1u << 20)) return;
      std::fwrite(text.data(), 1, text.size(), file);
      text.clear();
    };
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      AppendNode(text, nodeIds[i], nodes[i]);
      flush(false);
    }
    std::size_t at = 0;
    for (std::size_t w = 0; w < wayEnds.size(); ++w) {
      AppendElementStart(text, "way", wayIds[w]);
      text += ">\n";
      for (; at < wayEnds[w]; ++at) AppendNodeRef(text, nodeIds[wayRefs[at]]);
      text += "  </way>\n";
      flush(false);
    }
    at = 0;
    Id relationId = 7000000;
    for (std::size_t r = 0; r < relationEnds.size(); ++r) {
      relationId += 1 + r % 3;
      AppendElementStart(text, "relation", relationId);
      text += ">\n";
      for (; at < relationEnds[r]; ++at) {
        AppendMember(text, "way", relationMembers[at].way,
                     relationMembers[at].inner ? "inner" : "outer");
      }
      AppendTag(text, "type", "multipolygon");
      AppendTag(text, "landuse", kLanduses[landuses[r]]);
      text += "  </relation>\n";
      flush(false);
    }
    text += kOsmEnd;
    flush(true);
    std::fclose(file);
    return areas;
  }

 private:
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

namespace {

// A point of a seed's drawing, in steps of 0.0001 degrees (about ten
// meters) from the corner of its area's spot.
using GridPoint = std::pair<int, int>;
using GridPath = std::vector<GridPoint>;

// A way through it names a node missing from the file.
constexpr GridPoint kMissingNode{-1, -1};

// A grid step in the file's units.
constexpr std::int64_t kGridUnits = 1000;
// The spots lie side by side eastward from here, wider than any drawing.
constexpr Coords kSeedCorner{133800000, 525100000};
constexpr int kSpotWidth = 16;

// Where a seed file puts its relations among the nodes and the ways.
enum class Layout {
  // Nodes, ways, relations: as an export holds them.
  RelationsLast,
  RelationsFirst,
  // Nodes, relations, ways.
  RelationsBetween,
  // The first relation before the nodes, the last after the ways, the
  // others between the nodes and the ways.
  RelationsSpread,
};

struct SeedMember {
  const char* role;
  Id ref;
  const char* type = "way";
};

struct SeedTag {
  const char* key;
  std::string value;
};

// What a correct converter makes of one area: a relation, or a way the
// rows select.
struct AreaOutcome {
  std::size_t polygons = 0;
  double area = 0.0;
  // Every way and node it names is in the file.
  bool complete = true;
  // Its ways close into rings.
  bool closes = true;
};

// Square degrees inside a ring (closed or not), its missing nodes left out
// as the reader leaves them out.
double GridArea(GridPath ring) {
  ring.erase(std::remove(ring.begin(), ring.end(), kMissingNode), ring.end());
  if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
  long long twice = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const GridPoint& a = ring[i];
    const GridPoint& b = ring[(i + 1) % ring.size()];
    twice +=
        static_cast<long long>(a.first) * b.second - static_cast<long long>(b.first) * a.second;
  }
  const double step = static_cast<double>(kGridUnits) / kUnitsPerDegree;
  return std::fabs(static_cast<double>(twice)) / 2.0 * step * step;
}

GridPath Square(int x0, int y0, int x1, int y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// The points from index from to index to, both included.
GridPath Piece(const GridPath& path, std::size_t from, std::size_t to) {
  return GridPath(path.begin() + static_cast<std::ptrdiff_t>(from),
                  path.begin() + static_cast<std::ptrdiff_t>(to) + 1);
}

GridPath Reversed(GridPath path) {
  std::reverse(path.begin(), path.end());
  return path;
}

// The nodes, ways and relations of a seed file, drawn area by area, and
// what a correct converter makes of each area. Ids rise as the elements
// are made, so each kind is written sorted by id.
class SeedMap {
 public:
  // The next area is drawn on a spot of its own, east of the last one.
  void NewSpot() { spotX += kSpotWidth; }

  // The node at point of the current spot, made the first time it is
  // named; for kMissingNode an id no node of the file has.
  Id Node(GridPoint point) {
    if (point == kMissingNode) return NextId(nodeId);
    const GridPoint place{spotX + point.first, point.second};
    const auto found = nodeAt.find(place);
    if (found != nodeAt.end()) return nodes[found->second].id;
    nodeAt.emplace(place, nodes.size());
    nodes.push_back({NextId(nodeId),
                     {kSeedCorner.lon + place.first * kGridUnits,
                      kSeedCorner.lat + place.second * kGridUnits}});
    return nodes.back().id;
  }

  Id Way(const GridPath& path, std::vector<SeedTag> tags = {}) {
    SeedWay way{NextId(wayId), {}, std::move(tags)};
    for (const GridPoint& point : path) way.refs.push_back(Node(point));
    if (std::find(path.begin(), path.end(), kMissingNode) != path.end()) incomplete.insert(way.id);
    ways.push_back(std::move(way));
    return ways.back().id;
  }

  // An id no way of the file has.
  Id MissingWay() {
    const Id id = NextId(wayId);
    incomplete.insert(id);
    return id;
  }

  // A way the rows select by tag, an area of its own.
  void AreaWay(const GridPath& path, SeedTag tag) {
    const Id id = Way(path, {std::move(tag)});
    outcomes.emplace_back();
    outcomes.back().complete = incomplete.count(id) == 0;
  }

  // A multipolygon relation, an area of its own.
  void Relation(const std::string& name, SeedTag feature, std::vector<SeedMember> members) {
    AreaOutcome outcome;
    for (const SeedMember& member : members) {
      if (std::string(member.type) == "way" && incomplete.count(member.ref) != 0) {
        outcome.complete = false;
      }
    }
    relations.push_back(
        {NextId(relationId), std::move(members), {std::move(feature), {"name", name}}});
    outcomes.push_back(outcome);
  }

  // A ring of the last area as a correct converter places it: an outline,
  // or a hole in the outline around it.
  void Outline(const GridPath& ring) {
    ++outcomes.back().polygons;
    outcomes.back().area += GridArea(ring);
  }
  void Hole(const GridPath& ring) { outcomes.back().area -= GridArea(ring); }
  // The last area's ways do not close into rings.
  void Unclosed() { outcomes.back().closes = false; }

  // The seed of the pass and rows. What the pass of that letter
  // makes of it: as polygons, an area's outlines, or an area counted as
  // unclosed; as lines ("s"), one polygon per area. In capitals, areas
  // that miss a way or a node are left out.
  OsmAreaSeed Seed(std::string name, char pass, std::vector<std::string> rows,
                   Layout layout) const {
    OsmAreaSeed seed;
    seed.name = std::move(name);
    seed.pass = pass;
    seed.rows = std::move(rows);
    seed.file = Text(layout);
    seed.text = std::string(1, pass);
    for (const std::string& row : seed.rows) seed.text += "|" + row;
    seed.text += "\n" + seed.file;
    const bool allNodes = pass >= 'A' && pass <= 'Z';
    const bool lines = pass == 's' || pass == 'S';
    for (const AreaOutcome& outcome : outcomes) {
      if (allNodes && !outcome.complete) continue;
      if (lines) {
        ++seed.polygons;
      } else if (!outcome.closes) {
        ++seed.unclosed;
      } else {
        seed.polygons += outcome.polygons;
        seed.area += outcome.area;
      }
    }
    return seed;
  }

 private:
  struct SeedNode {
    Id id;
    Coords at;
  };
  struct SeedWay {
    Id id;
    std::vector<Id> refs;
    std::vector<SeedTag> tags;
  };
  struct SeedRelation {
    Id id;
    std::vector<SeedMember> members;
    std::vector<SeedTag> tags;
  };

  // Ids rise by one to three, as they do among the elements of a region.
  Id NextId(Id& last) {
    last += 1 + made++ % 3;
    return last;
  }

  std::string Text(Layout layout) const {
    const std::size_t count = relations.size();
    // Relations [0, before) come before the nodes, [before, after) between
    // the nodes and the ways, the rest after the ways.
    std::size_t before = 0;
    std::size_t after = 0;
    switch (layout) {
      case Layout::RelationsLast:
        break;
      case Layout::RelationsFirst:
        before = after = count;
        break;
      case Layout::RelationsBetween:
        after = count;
        break;
      case Layout::RelationsSpread:
        before = std::min<std::size_t>(1, count);
        after = count > 1 ? count - 1 : before;
        break;
    }
    std::string text = kOsmStart;
    AppendRelations(text, 0, before);
    for (const SeedNode& node : nodes) AppendNode(text, node.id, node.at);
    AppendRelations(text, before, after);
    for (const SeedWay& way : ways) {
      AppendElementStart(text, "way", way.id);
      text += ">\n";
      for (Id ref : way.refs) AppendNodeRef(text, ref);
      for (const SeedTag& tag : way.tags) AppendTag(text, tag.key, tag.value);
      text += "  </way>\n";
    }
    AppendRelations(text, after, count);
    return text + kOsmEnd;
  }

  void AppendRelations(std::string& text, std::size_t from, std::size_t to) const {
    for (std::size_t r = from; r < to; ++r) {
      AppendElementStart(text, "relation", relations[r].id);
      text += ">\n";
      for (const SeedMember& m : relations[r].members) AppendMember(text, m.type, m.ref, m.role);
      for (const SeedTag& tag : relations[r].tags) AppendTag(text, tag.key, tag.value);
      AppendTag(text, "type", "multipolygon");
      text += "  </relation>\n";
    }
  }

  int spotX = -kSpotWidth;
  unsigned made = 0;
  Id nodeId = 4417203100;
  Id wayId = 445190200;
  Id relationId = 1482300;
  std::map<GridPoint, std::size_t> nodeAt;
  std::vector<SeedNode> nodes;
  std::vector<SeedWay> ways;
  std::vector<SeedRelation> relations;
  std::set<Id> incomplete;
  std::vector<AreaOutcome> outcomes;
};

// A park with a hole, a moat round an island, and a wood of three islands,
// one with a clearing and one of an empty role.
void IslandsAndHoles(SeedMap& map) {
  map.NewSpot();
  const GridPath park = {{2, 0}, {10, 0}, {12, 6}, {10, 12}, {2, 12}, {0, 6}, {2, 0}};
  const GridPath pond = Square(3, 3, 8, 8);
  const Id south = map.Way(Piece(park, 0, 2));
  const Id north = map.Way(Reversed(Piece(park, 2, 4)));
  const Id west = map.Way(Piece(park, 4, 6));
  const Id pondEast = map.Way(Piece(pond, 0, 2));
  const Id pondWest = map.Way(Reversed(Piece(pond, 2, 4)));
  map.Relation("Lindenpark", {"leisure", "park"},
               {{"inner", pondWest},
                {"outer", north},
                {"outer", west},
                {"inner", pondEast},
                {"outer", south}});
  map.Outline(park);
  map.Hole(pond);

  map.NewSpot();
  const GridPath moat = Square(0, 0, 12, 12);
  const GridPath water = Square(2, 2, 10, 10);
  const GridPath island = Square(4, 4, 8, 8);
  const Id moatSouth = map.Way(Piece(moat, 0, 2));
  const Id moatNorth = map.Way(Piece(moat, 2, 4));
  const Id waterWay = map.Way(water);
  const Id islandWay = map.Way(Reversed(island));
  map.Relation(
      "Schlossinsel", {"landuse", "grass"},
      {{"outer", moatNorth}, {"inner", waterWay}, {"outer", islandWay}, {"outer", moatSouth}});
  map.Outline(moat);
  map.Hole(water);
  map.Outline(island);

  map.NewSpot();
  const GridPath westWood = Square(0, 0, 4, 4);
  const GridPath eastWood = Square(6, 0, 10, 4);
  const GridPath clearing = Square(7, 1, 9, 3);
  const GridPath northWood = {{0, 6}, {4, 6}, {2, 10}, {0, 6}};
  const Id westWay = map.Way(westWood);
  const Id eastWay = map.Way(eastWood);
  const Id clearingWay = map.Way(Reversed(clearing));
  const Id northWay = map.Way(northWood);
  map.Relation("Auwald", {"natural", "wood"},
               {{"outer", westWay}, {"", northWay}, {"inner", clearingWay}, {"outer", eastWay}});
  map.Outline(westWood);
  map.Outline(eastWood);
  map.Hole(clearing);
  map.Outline(northWood);
}

// A hole touching its outline at a node, two outlines touching at a node,
// two holes sharing an edge of two segments, two holes touching at a node.
void TouchingRings(SeedMap& map) {
  map.NewSpot();
  const GridPath field = {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const GridPath bay = {{5, 0}, {7, 3}, {3, 3}, {5, 0}};
  const Id fieldWay = map.Way(field);
  const Id bayWay = map.Way(bay);
  map.Relation("Muehlenwiese", {"landuse", "meadow"}, {{"outer", fieldWay}, {"inner", bayWay}});
  map.Outline(field);
  map.Hole(bay);

  map.NewSpot();
  const GridPath southBed = Square(0, 0, 4, 4);
  const GridPath northBed = Square(4, 4, 8, 8);
  const Id southWay = map.Way(southBed);
  const Id northWay = map.Way(northBed);
  map.Relation("Zwillingsbeete", {"landuse", "allotments"},
               {{"outer", northWay}, {"outer", southWay}});
  map.Outline(southBed);
  map.Outline(northBed);

  map.NewSpot();
  const GridPath farm = Square(0, 0, 10, 10);
  const GridPath westPond = {{2, 2}, {5, 2}, {5, 5}, {5, 8}, {2, 8}, {2, 2}};
  const GridPath eastPond = {{5, 2}, {8, 2}, {8, 8}, {5, 8}, {5, 5}, {5, 2}};
  const Id farmSouth = map.Way(Piece(farm, 0, 2));
  const Id farmNorth = map.Way(Reversed(Piece(farm, 2, 4)));
  const Id westWay = map.Way(westPond);
  const Id eastWay = map.Way(eastPond);
  map.Relation(
      "Fischteiche", {"landuse", "aquaculture"},
      {{"outer", farmSouth}, {"inner", westWay}, {"inner", eastWay}, {"outer", farmNorth}});
  map.Outline(farm);
  map.Hole(westPond);
  map.Hole(eastPond);

  map.NewSpot();
  const GridPath square = Square(0, 0, 10, 10);
  const GridPath southWell = Square(2, 2, 5, 5);
  const GridPath northWell = Square(5, 5, 8, 8);
  const Id squareWay = map.Way(square);
  const Id southWellWay = map.Way(southWell);
  const Id northWellWay = map.Way(Reversed(northWell));
  map.Relation("Brunnenplatz", {"place", "square"},
               {{"inner", northWellWay}, {"outer", squareWay}, {"inner", southWellWay}});
  map.Outline(square);
  map.Hole(southWell);
  map.Hole(northWell);
}

// Rings that pass one of their nodes twice: a figure eight of one way, a
// ring of two ways coming back to its node around an inner loop, a ring of
// four ways through one node twice, and one way with a loop inside it.
void SelfTouchingRings(SeedMap& map) {
  map.NewSpot();
  const Id eight =
      map.Way({{0, 0}, {4, 0}, {4, 4}, {8, 4}, {8, 8}, {4, 8}, {4, 4}, {0, 4}, {0, 0}});
  map.Relation("Acht", {"leisure", "track"}, {{"outer", eight}});
  map.Outline(Square(0, 0, 4, 4));
  map.Outline(Square(4, 4, 8, 8));

  map.NewSpot();
  const GridPath loop = {{5, 0}, {7, 3}, {3, 3}, {5, 0}};
  const Id loopWay = map.Way({{0, 0}, {5, 0}, {7, 3}, {3, 3}, {5, 0}});
  const Id rest = map.Way({{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  map.Relation("Schleife", {"landuse", "meadow"}, {{"outer", rest}, {"outer", loopWay}});
  map.Outline({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  map.Hole(loop);

  map.NewSpot();
  const GridPath lobe = {{4, 4}, {9, 5}, {6, 9}, {4, 4}};
  const Id a = map.Way({{0, 0}, {4, 0}, {4, 4}});
  const Id b = map.Way({{4, 4}, {0, 4}, {0, 0}});
  const Id c = map.Way(Piece(lobe, 0, 2));
  const Id d = map.Way(Reversed(Piece(lobe, 2, 3)));
  map.Relation("Doppelring", {"landuse", "grass"},
               {{"outer", a}, {"outer", c}, {"outer", b}, {"outer", d}});
  map.Outline(Square(0, 0, 4, 4));
  map.Outline(lobe);

  map.NewSpot();
  const Id inner =
      map.Way({{0, 0}, {6, 0}, {6, 6}, {3, 6}, {4, 4}, {2, 4}, {3, 6}, {0, 6}, {0, 0}});
  map.Relation("Innenschleife", {"landuse", "grass"}, {{"outer", inner}});
  map.Outline({{0, 0}, {6, 0}, {6, 6}, {3, 6}, {0, 6}, {0, 0}});
  map.Hole({{3, 6}, {4, 4}, {2, 4}, {3, 6}});
}

// One closed way: the outline of a pond, the hole of the meadow and of the
// reeds around it.
void SharedWay(SeedMap& map) {
  map.NewSpot();
  const GridPath meadow = Square(0, 0, 12, 12);
  const GridPath pond = {{5, 5}, {8, 5}, {6, 8}, {5, 5}};
  const GridPath reeds = Square(3, 3, 9, 9);
  const Id meadowSouth = map.Way(Piece(meadow, 0, 2));
  const Id meadowNorth = map.Way(Piece(meadow, 2, 4));
  const Id pondWay = map.Way(pond);
  const Id reedsWay = map.Way(Reversed(reeds));
  map.Relation("Bruchteich", {"natural", "water"}, {{"outer", pondWay}});
  map.Outline(pond);
  map.Relation("Bruchwiese", {"landuse", "meadow"},
               {{"outer", meadowSouth}, {"inner", pondWay}, {"outer", meadowNorth}});
  map.Outline(meadow);
  map.Hole(pond);
  map.Relation("Schilfguertel", {"natural", "wetland"}, {{"inner", pondWay}, {"outer", reedsWay}});
  map.Outline(reeds);
  map.Hole(pond);
}

// An outline of sixty-four unit steps, in two ways, around two holes and an
// island in the second: a ring that large, asked about for each ring inside
// it, is searched through strips of its edges.
void LargeRing(SeedMap& map) {
  map.NewSpot();
  GridPath shore;
  for (int x = 0; x < 14; ++x) shore.push_back({x, 0});
  for (int y = 0; y < 18; ++y) shore.push_back({14, y});
  for (int x = 14; x > 0; --x) shore.push_back({x, 18});
  for (int y = 18; y >= 0; --y) shore.push_back({0, y});
  const GridPath cove = Square(2, 2, 6, 6);
  const GridPath basin = Square(8, 8, 12, 16);
  const GridPath islet = Square(9, 10, 11, 14);
  const Id shoreEast = map.Way(Piece(shore, 0, 32));
  const Id shoreWest = map.Way(Reversed(Piece(shore, 32, shore.size() - 1)));
  const Id coveWay = map.Way(cove);
  const Id basinWay = map.Way(Reversed(basin));
  const Id isletWay = map.Way(islet);
  map.Relation("Grosser See", {"natural", "water"},
               {{"inner", basinWay},
                {"outer", shoreEast},
                {"outer", isletWay},
                {"inner", coveWay},
                {"outer", shoreWest}});
  map.Outline(shore);
  map.Hole(cove);
  map.Hole(basin);
  map.Outline(islet);
}

// A gap, a member way missing from the file, a relation of a node and no
// way, a node missing from the file (the ring closes without it), and a
// whole relation.
void BrokenRelations(SeedMap& map) {
  map.NewSpot();
  const Id open = map.Way({{0, 0}, {4, 0}, {4, 4}});
  const Id back = map.Way({{0, 4}, {0, 0}});
  map.Relation("Luecke", {"landuse", "farmland"}, {{"outer", open}, {"outer", back}});
  map.Unclosed();

  map.NewSpot();
  const Id half = map.Way({{0, 0}, {4, 0}, {4, 4}});
  map.Relation("Verlorener Weg", {"landuse", "farmland"},
               {{"outer", half}, {"outer", map.MissingWay()}});
  map.Unclosed();

  map.NewSpot();
  map.Relation("Nur Knoten", {"landuse", "farmland"}, {{"label", map.Node({2, 2}), "node"}});
  map.Unclosed();

  map.NewSpot();
  const GridPath gapped = {{0, 0}, {8, 0}, kMissingNode, {8, 8}, {0, 8}, {0, 0}};
  map.Relation("Fehlender Knoten", {"landuse", "farmland"}, {{"outer", map.Way(gapped)}});
  map.Outline(gapped);

  map.NewSpot();
  const GridPath yard = Square(0, 0, 6, 6);
  const GridPath barn = {{2, 2}, {4, 2}, {3, 4}, {2, 2}};
  const Id yardSouth = map.Way(Piece(yard, 0, 2));
  const Id yardNorth = map.Way(Piece(yard, 2, 4));
  const Id barnWay = map.Way(barn);
  map.Relation("Hof &amp; Scheune", {"landuse", "farmyard"},
               {{"outer", yardNorth}, {"inner", barnWay}, {"outer", yardSouth}});
  map.Outline(yard);
  map.Hole(barn);
}

// Ways the rows select as areas: a figure eight, a way with an inner loop,
// a clover of three lobes through one node, a plain closed way, an open
// way, a closed way missing a node; and a closed way no row selects.
void ClosedWays(SeedMap& map) {
  map.NewSpot();
  map.AreaWay({{0, 0}, {4, 0}, {4, 4}, {8, 4}, {8, 8}, {4, 8}, {4, 4}, {0, 4}, {0, 0}},
              {"building", "yes"});
  map.Outline(Square(0, 0, 4, 4));
  map.Outline(Square(4, 4, 8, 8));

  map.NewSpot();
  map.AreaWay({{0, 0}, {5, 0}, {7, 3}, {3, 3}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
              {"landuse", "grass"});
  map.Outline({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  map.Hole({{5, 0}, {7, 3}, {3, 3}, {5, 0}});

  map.NewSpot();
  const GridPath northEast = Square(4, 4, 8, 8);
  const GridPath northWest = {{4, 4}, {2, 8}, {0, 6}, {4, 4}};
  const GridPath southWest = {{4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}};
  GridPath clover = northEast;
  clover.insert(clover.end(), northWest.begin() + 1, northWest.end());
  clover.insert(clover.end(), southWest.begin() + 1, southWest.end());
  map.AreaWay(clover, {"building", "yes"});
  map.Outline(northEast);
  map.Outline(northWest);
  map.Outline(southWest);

  map.NewSpot();
  const GridPath shed = {{0, 6}, {4, 6}, {4, 9}, {0, 9}};
  map.AreaWay(Square(0, 0, 4, 4), {"landuse", "meadow"});
  map.Outline(Square(0, 0, 4, 4));
  map.Way(Square(5, 0, 9, 4));
  map.AreaWay(shed, {"building", "shed"});
  map.Outline(shed);

  map.NewSpot();
  const GridPath gapped = {{0, 0}, {6, 0}, kMissingNode, {6, 6}, {0, 6}, {0, 0}};
  map.AreaWay(gapped, {"landuse", "grass"});
  map.Outline(gapped);
}

}  // namespace

std::vector<OsmAreaSeed> OsmAreaSeeds() {
  const std::vector<std::string> relations = {"type,multipolygon,name"};
  const std::vector<std::string> ways = {"building,*", "landuse,*"};
  struct Recipe {
    const char* name;
    char pass;
    std::vector<std::string> rows;
    Layout layout;
    std::vector<void (*)(SeedMap&)> draws;
  };
  const Recipe recipes[] = {
      {"islands_and_holes", 'r', relations, Layout::RelationsLast, {IslandsAndHoles}},
      {"touching_rings", 'r', relations, Layout::RelationsFirst, {TouchingRings}},
      {"self_touching_rings", 'R', relations, Layout::RelationsBetween, {SelfTouchingRings}},
      {"shared_way", 'r', relations, Layout::RelationsSpread, {SharedWay}},
      {"large_ring", 'r', relations, Layout::RelationsLast, {LargeRing}},
      {"broken_relations", 'r', relations, Layout::RelationsLast, {BrokenRelations}},
      {"broken_relations_all_nodes", 'R', relations, Layout::RelationsSpread, {BrokenRelations}},
      {"relation_lines", 's', relations, Layout::RelationsBetween, {SharedWay, BrokenRelations}},
      {"closed_ways", 'a', ways, Layout::RelationsLast, {ClosedWays}},
      {"closed_ways_all_nodes", 'A', ways, Layout::RelationsLast, {ClosedWays}},
  };
  std::vector<OsmAreaSeed> seeds;
  for (const Recipe& recipe : recipes) {
    SeedMap map;
    for (auto draw : recipe.draws) draw(map);
    seeds.push_back(map.Seed(recipe.name, recipe.pass, recipe.rows, recipe.layout));
  }
  return seeds;
}

}  // namespace wuxtest
