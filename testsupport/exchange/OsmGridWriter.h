#pragma once

#include <cstddef>
#include <string>

namespace wuxtest {

// What a street grid written by WriteOsmGrid holds, and what a network
// built from all its highway ways must hold.
struct OsmGrid {
  int size = 0;
  // Every crossing is a junction, the grid's edges included: size².
  std::size_t junctions = 0;
  // size - 1 blocks on each of the 2·size streets.
  std::size_t links = 0;
  // Nodes strictly inside blocks, each a shape point of one link.
  std::size_t shapeNodes = 0;
  // Nodes no way refers to.
  std::size_t noiseNodes = 0;
  std::size_t onewayStreets = 0;
  std::size_t maxspeedStreets = 0;
};

// Writes an XML street grid of size × size crossings (size ≥ 2): "highway"
// ways along every row and column, named, a few shape nodes per block, some
// "oneway" and "maxspeed" tags and unreferenced untagged nodes between the
// streets, chosen by a fixed seed so the same size always gives the same
// file. Node ids: crossings 1 to size², then shape and noise nodes.
OsmGrid WriteOsmGrid(const std::string& path, int size, unsigned seed = 38);

}  // namespace wuxtest
