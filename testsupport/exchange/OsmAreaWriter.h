#pragma once

#include <cstddef>
#include <string>

namespace wuxtest {

// What an OpenStreetMap file written by WriteOsmAreas holds, and what a
// correct assembler of its multipolygons makes of it.
struct OsmAreas {
  std::size_t relations = 0;
  std::size_t ways = 0;
  std::size_t nodes = 0;
  // Outer rings, islands and islands in holes included: one polygon each.
  std::size_t polygons = 0;
  // Square degrees: every outer ring's area less its holes', as the file's
  // coordinates give them.
  double area = 0.0;
};

// Writes an OpenStreetMap XML file of relations multipolygon relations
// ("type" "multipolygon" and a "landuse" tag; their ways and nodes carry no
// tags), each in a cell of a grid of its own so none overlaps another, and
// nodes sorted by id, then ways, then relations, as an export holds them.
//
// The mix: most relations are one outer ring with up to three holes; some
// are two or three islands, each with a hole or none; some have two holes
// that share an edge (the edge's nodes are in both holes' ways); some have
// an island inside their hole. A ring is one closed way, or two to four
// ways, some reversed; the members come in shuffled order. Rings have 8 to
// 60 nodes on a rough circle or ellipse, so each is simple.
//
// The same seed and size always give the same file.
OsmAreas WriteOsmAreas(const std::string& path, std::size_t relations, unsigned seed = 61);

}  // namespace wuxtest
