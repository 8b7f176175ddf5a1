/*
 * Writes a large, export-shaped OpenStreetMap XML file of a street grid with buildings, land use,
 * points of interest, bus routes, rivers and railways. MixWriter streams nodes into the target
 * file, and ways and relations into two side files, as it creates them, so each way can be written
 * right after the nodes it needs. Write produces all content and the counts. Finish must follow
 * it: it appends the side files, deletes them and closes the document, which leaves nodes, then
 * ways, then relations. Every choice comes from one mt19937 seeded by the caller, so the order of
 * the Pick calls fixes the output.
 */
#include "OsmMixWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace wuxtest {

namespace {

using Id = std::uint64_t;

// Text appended to a buffer that goes to its file in large writes; numbers
// are written by hand, the same in every locale.
class Sink {
 public:
  // If the file cannot be opened, file stays null and Flush discards whatever was buffered.
  explicit Sink(const std::string& path) : file(std::fopen(path.c_str(), "wb")) {}
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  ~Sink() { Close(); }

  Sink& operator<<(const char* text) {
    buffer += text;
    // Only text appends flush, once the buffer passes 1 MiB; numbers and coordinates go out with
    // the next text.
    if (buffer.size() > (1u << 20)) Flush();
    return *this;
  }
  Sink& operator<<(const std::string& text) { return *this << text.c_str(); }
  Sink& operator<<(Id number) {
    char digits[24];
    int n = 0;
    // Digits come out lowest first and are appended in reverse: 307 yields 7, 0, 3, then "307".
    // Twenty digits hold any 64-bit value.
    do {
      digits[n++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0);
    while (n > 0) buffer += digits[--n];
    return *this;
  }
  // A coordinate with seven decimals.
  void Degrees(double value) {
    // Rounds to whole 1e-7 degrees, then writes the sign, the integer part and a zero-padded
    // seven-digit fraction: 50.0015 gives 500015000 units, written as 50.0015000, and -0.5 is
    // written as -0.5000000.
    const long long units = std::llround(value * 1e7);
    if (units < 0) buffer += '-';
    const Id magnitude = static_cast<Id>(units < 0 ? -units : units);
    *this << magnitude / 10000000;
    buffer += '.';
    const std::string fraction = std::to_string(magnitude % 10000000);
    buffer.append(7 - fraction.size(), '0');
    buffer += fraction;
  }
  void Flush() {
    if (file != nullptr) std::fwrite(buffer.data(), 1, buffer.size(), file);
    buffer.clear();
  }
  void Close() {
    Flush();
    if (file != nullptr) std::fclose(file);
    // With file null, a second call, such as the destructor's after Finish, only flushes an empty
    // buffer.
    file = nullptr;
  }

 private:
  std::FILE* file;
  std::string buffer;
};

// Copies a side file onto the end of to in 1 MiB blocks, then deletes it; a missing file adds
// nothing.
void Append(const std::string& from, std::FILE* to) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (in == nullptr) return;
  std::vector<char> block(1 << 20);
  std::size_t got;
  while ((got = std::fread(block.data(), 1, block.size(), in)) > 0)
    std::fwrite(block.data(), 1, got, to);
  std::fclose(in);
  std::remove(from.c_str());
}

// Residential fills four of the sixteen slots, so Pick(16) chooses it one time in four.
const char* const kHighways[] = {"residential",  "residential", "residential",   "residential",
                                 "service",      "service",     "footway",       "footway",
                                 "track",        "tertiary",    "secondary",     "primary",
                                 "unclassified", "motorway",    "motorway_link", "living_street"};
const char* const kSurfaces[] = {"asphalt", "paving_stones", "gravel", "concrete"};
const char* const kSpeeds[] = {"30", "50", "30 mph", "50 km/h", "70", "20 mph"};
const char* const kBuildings[] = {"yes", "house", "residential", "apartments", "garage"};
const char* const kLanduses[] = {"grass", "residential", "forest", "meadow", "retail"};
// Each entry closes the key's quotes and opens the value's, so Block's single k attribute becomes
// a key and a value.
const char* const kPois[] = {"amenity\" v=\"cafe", "shop\" v=\"bakery", "amenity\" v=\"school",
                             "tourism\" v=\"hotel", "amenity\" v=\"parking"};
// These are already escaped for XML attributes and are written as they stand.
const char* const kUsers[] = {"anna", "b&#246;rk", "carto_42", "d&amp;e mapping", "eve"};

class MixWriter {
 public:
  // size is the side of the grid of crossings: floor(sqrt(nodes / 12)), at least 3, so 1200 gives
  // 10 × 10 crossings. The constructor opens all three files.
  MixWriter(const std::string& path, std::size_t nodes, unsigned seed)
      : path(path),
        out(path),
        ways(path + ".ways"),
        relations(path + ".relations"),
        random(seed),
        size(std::max<std::size_t>(
            3, static_cast<std::size_t>(std::sqrt(static_cast<double>(nodes) / 12.0)))) {}

  OsmMix Write() {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<osm version=\"0.6\" generator=\"mix\">\n"
           " <bounds minlat=\"50.0\" minlon=\"10.0\" maxlat=\"51.0\" maxlon=\"11.0\"/>\n";
    // Crossings must come first, because Street and Route look up their ids.
    Crossings();
    for (std::size_t line = 0; line < size; ++line) {
      Street(line, false);
      Street(line, true);
    }
    for (std::size_t row = 0; row + 1 < size; ++row) {
      for (std::size_t col = 0; col + 1 < size; ++col) Block(row, col);
      // After each row of blocks, rows 5, 15, 25 and so on get a river or stream, and rows 7, 22,
      // 37 and so on get a railway.
      if (row % 10 == 5) Line(row, "waterway", random() % 2 ? "river" : "stream");
      if (row % 15 == 7) Line(row, "railway", "rail");
    }
    // Closing the side sinks writes out their last buffered text so Finish can copy them. out is
    // only flushed here, because Finish closes it and reopens its file for appending.
    ways.Close();
    relations.Close();
    out.Flush();
    return mix;
  }

  void Finish() {
    out.Close();
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) return;
    Append(path + ".ways", file);
    Append(path + ".relations", file);
    // The closing tag goes last, after the relations.
    std::fputs("</osm>\n", file);
    std::fclose(file);
  }

 private:
  unsigned Pick(unsigned n) { return static_cast<unsigned>(random() % n); }

  double Lon(double col) const { return 10.0 + col * 0.002; }
  double Lat(double row) const { return 50.0 + row * 0.0015; }

  // A node line, open for tags when tagged.
  Id Node(double lon, double lat, bool tagged) {
    // Steps of 1 to 3 keep node ids rising, with gaps, from ten digits up.
    nodeId += 1 + Pick(3);
    ++mix.nodes;
    out << "  <node id=\"" << nodeId << "\" version=\"" << Id{1 + Pick(9)} << "\" timestamp=\"20"
        << Id{10 + Pick(14)} << "-0" << Id{1 + Pick(9)} << "-1" << Id{Pick(10)} << "T08:3"
        << Id{Pick(10)} << ":22Z\" changeset=\"" << Id{40000000 + Pick(60000000)} << "\" uid=\""
        << Id{1000 + Pick(900000)} << "\" user=\"" << kUsers[Pick(5)] << "\" lat=\"";
    out.Degrees(lat);
    out << "\" lon=\"";
    out.Degrees(lon);
    // A tagged node stays open: the caller writes its tags and the closing node tag.
    out << (tagged ? "\">\n" : "\"/>\n");
    if (tagged) ++mix.taggedNodes;
    return nodeId;
  }

  void NodeTag(const char* key, const std::string& value) {
    out << "    <tag k=\"" << key << "\" v=\"" << value << "\"/>\n";
  }

  void Crossings() {
    crossings.reserve(size * size);
    for (std::size_t row = 0; row < size; ++row) {
      for (std::size_t col = 0; col < size; ++col) {
        // One crossing in twenty gets traffic signals.
        const bool signals = Pick(20) == 0;
        crossings.push_back(Node(Lon(col), Lat(row), signals));
        if (!signals) continue;
        NodeTag("highway", "traffic_signals");
        out << "  </node>\n";
      }
    }
  }

  // Ids are stored row-major, as Crossings made them.
  Id Crossing(std::size_t row, std::size_t col) const { return crossings[row * size + col]; }

  Id OpenWay(const std::vector<Id>& refs) {
    // Way ids start at nine digits and rise by 1 to 4. The way is left open after its nd refs, and
    // the caller adds tags and the closing tag.
    wayId += 1 + Pick(4);
    ++mix.ways;
    ways << "  <way id=\"" << wayId << "\" version=\"" << Id{1 + Pick(5)}
         << "\" timestamp=\"2021-03-04T05:06:07Z\" changeset=\"" << Id{50000000 + Pick(9000000)}
         << "\" uid=\"" << Id{1000 + Pick(900000)} << "\" user=\"" << kUsers[Pick(5)] << "\">\n";
    for (Id ref : refs) ways << "    <nd ref=\"" << ref << "\"/>\n";
    return wayId;
  }

  void WayTag(const char* key, const std::string& value) {
    ways << "    <tag k=\"" << key << "\" v=\"" << value << "\"/>\n";
  }

  // The streets of one row (or column) of crossings, cut into ways.
  void Street(std::size_t line, bool vertical) {
    std::size_t at = 0;
    while (at + 1 < size) {
      // Cuts the street into ways of 2 to 11 blocks, capped by what remains, so consecutive ways
      // share the crossing at the cut. One run in ten is skipped, and those blocks get no way.
      // Example: at 0 with 3 blocks takes crossings 0 to 3 with shape nodes between them, and
      // leaves at at 3.
      const std::size_t blocks = std::min<std::size_t>(2 + Pick(10), size - 1 - at);
      if (Pick(10) == 0) {
        at += blocks;
        continue;
      }
      std::vector<Id> refs;
      for (std::size_t b = 0; b < blocks; ++b, ++at) {
        const std::size_t row = vertical ? at : line;
        const std::size_t col = vertical ? line : at;
        refs.push_back(Crossing(row, col));
        const unsigned shapes = Pick(4);
        for (unsigned s = 1; s <= shapes; ++s) {
          const double along = static_cast<double>(s) / (shapes + 1);
          // Moves each shape node sideways by between -0.1 and 0.098 of a block.
          const double aside = (static_cast<double>(Pick(100)) - 50.0) * 0.002;
          refs.push_back(Node(Lon(col + (vertical ? aside : along)),
                              Lat(row + (vertical ? along : aside)), false));
        }
      }
      // at has moved past the last block, so this is the run's far crossing.
      refs.push_back(vertical ? Crossing(at, line) : Crossing(line, at));
      const Id id = OpenWay(refs);
      const char* type = kHighways[Pick(16)];
      ++mix.highwayWays;
      WayTag("highway", type);
      if (Pick(5) < 3)
        WayTag("name", std::string(vertical ? "Avenue " : "Street ") + std::to_string(line));
      // Motorways always get a oneway tag, and the || skips the Pick(10) draw for them. One oneway
      // tag in eight reads -1.
      if (std::string(type) == "motorway" || Pick(10) == 0)
        WayTag("oneway", Pick(8) == 0 ? "-1" : "yes");
      if (Pick(4) == 0) WayTag("maxspeed", kSpeeds[Pick(6)]);
      if (Pick(3) == 0) WayTag("surface", kSurfaces[Pick(4)]);
      if (Pick(7) == 0) WayTag("lanes", std::to_string(1 + Pick(3)));
      ways << "  </way>\n";
      route.push_back(id);
      // Each twelve highway ways make one bus route; ways still waiting when Write ends join no
      // route.
      if (route.size() == 12) Route();
    }
  }

  void Route() {
    relationId += 1 + Pick(3);
    ++mix.relations;
    relations << "  <relation id=\"" << relationId << "\" version=\"2\">\n";
    for (Id way : route)
      relations << "    <member type=\"way\" ref=\"" << way << "\" role=\"\"/>\n";
    // The stop is a random crossing, which may lie on none of the route's ways.
    relations << "    <member type=\"node\" ref=\""
              << crossings[Pick(static_cast<unsigned>(crossings.size()))] << "\" role=\"stop\"/>\n"
              << "    <tag k=\"type\" v=\"route\"/>\n    <tag k=\"route\" v=\"bus\"/>\n"
              << "    <tag k=\"name\" v=\"Line " << relationId % 100 << "\"/>\n  </relation>\n";
    route.clear();
  }

  // A closed ring of new nodes around (lon, lat).
  std::vector<Id> Ring(double col, double row, double radius, unsigned corners) {
    std::vector<Id> refs;
    for (unsigned i = 0; i < corners; ++i) {
      // Corners are evenly spaced over a full turn in grid units. A block spans 0.002° of
      // longitude and 0.0015° of latitude, so each ring is an ellipse in degrees.
      const double angle = 6.283185307179586 * i / corners;
      refs.push_back(
          Node(Lon(col + radius * std::cos(angle)), Lat(row + radius * std::sin(angle)), false));
    }
    // Repeating the first id closes the ring, so a four-corner building has five refs.
    refs.push_back(refs.front());
    return refs;
  }

  void Block(std::size_t row, std::size_t col) {
    // Zero to three four-corner buildings, centred at 0.2, 0.45 and 0.7 across the block and 0.3
    // down it.
    const unsigned buildings = Pick(4);
    for (unsigned b = 0; b < buildings; ++b) {
      OpenWay(Ring(col + 0.2 + 0.25 * b, row + 0.3, 0.08, 4));
      WayTag("building", kBuildings[Pick(5)]);
      if (Pick(2) == 0) {
        WayTag("addr:housenumber", std::to_string(1 + Pick(120)));
        WayTag("addr:street", "Street " + std::to_string(row));
      }
      ways << "  </way>\n";
    }
    if (Pick(6) == 0) Area(row, col);
    if (Pick(10) < 3) {
      Node(Lon(col + 0.5), Lat(row + 0.8), true);
      out << "    <tag k=\"" << kPois[Pick(5)] << "\"/>\n";
      // mix.nodes already counts this node, so each place name is distinct.
      NodeTag("name", "Place " + std::to_string(mix.nodes));
      out << "  </node>\n";
    }
  }

  // A land use area; one in four is a multipolygon with a hole.
  void Area(std::size_t row, std::size_t col) {
    const char* use = kLanduses[Pick(5)];
    const Id outer = OpenWay(Ring(col + 0.5, row + 0.6, 0.3, 6 + Pick(3)));
    // In a relation the landuse tag moves onto the relation, and both rings stay untagged. The
    // inner ring, of 4 corners and radius 0.1, shares its centre with the outer ring, of radius
    // 0.3 and 6 to 8 corners.
    const bool relation = Pick(4) == 0;
    if (!relation) WayTag("landuse", use);
    ways << "  </way>\n";
    if (!relation) return;
    const Id inner = OpenWay(Ring(col + 0.5, row + 0.6, 0.1, 4));
    ways << "  </way>\n";
    relationId += 1 + Pick(3);
    ++mix.relations;
    relations << "  <relation id=\"" << relationId << "\" version=\"1\">\n"
              << "    <member type=\"way\" ref=\"" << outer << "\" role=\"outer\"/>\n"
              << "    <member type=\"way\" ref=\"" << inner << "\" role=\"inner\"/>\n"
              << "    <tag k=\"type\" v=\"multipolygon\"/>\n    <tag k=\"landuse\" v=\"" << use
              << "\"/>\n  </relation>\n";
  }

  // A line of new nodes across the row's blocks.
  void Line(std::size_t row, const char* key, const char* value) {
    std::vector<Id> refs;
    // Places a node every fourth column. Two nodes need size of at least 6; a shorter line leaves
    // its single node in the file, counted but used by no way.
    for (std::size_t col = 0; col + 1 < size; col += 4) {
      refs.push_back(Node(Lon(col + 0.3), Lat(row + 0.45 + 0.02 * Pick(5)), false));
    }
    if (refs.size() < 2) return;
    OpenWay(refs);
    WayTag(key, value);
    ways << "  </way>\n";
  }

  std::string path;
  Sink out;
  Sink ways;
  Sink relations;
  std::mt19937 random;
  std::size_t size;
  std::vector<Id> crossings;
  std::vector<Id> route;
  Id nodeId = 2000000000;
  Id wayId = 300000000;
  Id relationId = 9000000;
  OsmMix mix;
};

}  // namespace

OsmMix WriteOsmMix(const std::string& path, std::size_t nodes, unsigned seed) {
  MixWriter writer(path, nodes, seed);
  // The counts are taken from Write before Finish completes the file.
  const OsmMix mix = writer.Write();
  writer.Finish();
  return mix;
}

}  // namespace wuxtest
