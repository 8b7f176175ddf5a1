/*
 * Builds a street grid as OpenStreetMap XML in two string buffers, nodes first and ways second,
 * then writes both at once so every node comes before the ways that use it. Crossings get ids 1 to
 * size² in row-major order. Shape and noise nodes take the following ids in the order they are
 * drawn, so node ids rise through the file. One mt19937 seeded by the caller drives every choice,
 * so the order of the draws below fixes the output.
 */
#include "OsmGridWriter.h"

#include <fstream>
#include <locale>
#include <random>
#include <sstream>
#include <vector>

namespace wuxtest {

namespace {

struct GridNode {
  long id;
  double lon;
  double lat;
};

void WriteNode(std::ostream& out, const GridNode& node) {
  out << "  <node id=\"" << node.id << "\" lat=\"" << node.lat << "\" lon=\"" << node.lon
      << "\" version=\"1\"/>\n";
}

}  // namespace

OsmGrid WriteOsmGrid(const std::string& path, int size, unsigned seed) {
  std::mt19937 random(seed);
  OsmGrid grid;
  grid.size = size;
  grid.junctions = static_cast<std::size_t>(size) * size;
  // Example: size 3 gives 9 junctions and 2·3·2 = 12 links.
  grid.links = 2 * static_cast<std::size_t>(size) * (size - 1);
  const double step = 0.001;
  // Row-major and starting at 1: in a 3 × 3 grid, row 1, column 2 is 6.
  auto crossing = [size](int row, int col) { return static_cast<long>(row) * size + col + 1; };

  std::ostringstream nodes;
  std::ostringstream ways;
  // The classic locale writes a dot as the decimal mark and no digit grouping in ids, whatever the
  // global locale.
  nodes.imbue(std::locale::classic());
  ways.imbue(std::locale::classic());
  nodes.precision(9);
  for (int row = 0; row < size; ++row) {
    for (int col = 0; col < size; ++col) {
      WriteNode(nodes, {crossing(row, col), 10.0 + col * step, 50.0 + row * step});
    }
  }
  // The first id after the crossings, size² + 1.
  long nextId = crossing(size - 1, size - 1) + 1;
  long wayId = 1;
  for (int vertical = 0; vertical < 2; ++vertical) {
    for (int line = 0; line < size; ++line) {
      std::vector<long> refs;
      for (int at = 0; at < size; ++at) {
        int row = vertical ? at : line;
        int col = vertical ? line : at;
        refs.push_back(crossing(row, col));
        if (at + 1 == size) break;
        // Zero to two shape nodes per block, spaced evenly: two land at 1/3 and 2/3 of the step,
        // each moved sideways by -50 to 49 millionths of a degree.
        int shapes = static_cast<int>(random() % 3);
        for (int s = 1; s <= shapes; ++s) {
          double along = static_cast<double>(s) / (shapes + 1) * step;
          double aside = (static_cast<double>(random() % 100) - 50.0) * 1e-6;
          double lon = 10.0 + col * step + (vertical ? aside : along);
          double lat = 50.0 + row * step + (vertical ? along : aside);
          WriteNode(nodes, {nextId, lon, lat});
          refs.push_back(nextId++);
          ++grid.shapeNodes;
        }
      }
      ways << "  <way id=\"" << wayId++ << "\" version=\"1\">\n";
      for (long ref : refs) ways << "    <nd ref=\"" << ref << "\"/>\n";
      ways << "    <tag k=\"highway\" v=\"residential\"/>\n";
      ways << "    <tag k=\"name\" v=\"" << (vertical ? "Avenue " : "Street ") << line + 1
           << "\"/>\n";
      if (random() % 5 == 0) {
        ways << "    <tag k=\"oneway\" v=\"yes\"/>\n";
        ++grid.onewayStreets;
      }
      if (random() % 4 == 0) {
        ways << "    <tag k=\"maxspeed\" v=\"" << (random() % 2 ? "30 mph" : "50 km/h") << "\"/>\n";
        ++grid.maxspeedStreets;
      }
      ways << "  </way>\n";
    }
  }
  // Untagged nodes in the middle of blocks, used by no way.
  for (int row = 0; row + 1 < size; ++row) {
    for (int col = 0; col + 1 < size; ++col) {
      // A draw per block gives about one block in three a node at its centre.
      if (random() % 3 != 0) continue;
      WriteNode(nodes, {nextId++, 10.0 + (col + 0.5) * step, 50.0 + (row + 0.5) * step});
      ++grid.noiseNodes;
    }
  }

  // Binary mode keeps line ends as a bare newline on every platform.
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\" generator=\"grid\">\n"
      << nodes.str() << ways.str() << "</osm>\n";
  return grid;
}

}  // namespace wuxtest
