#pragma once

#include <cstddef>
#include <string>
#include <vector>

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

// A seed of the OpenStreetMap fuzzing harness (fuzz/osm_xml.cpp), and what
// a correct converter makes of it in the pass its first line names.
struct OsmAreaSeed {
  // Letters, digits and underscores: the seed's file is name.osm.
  std::string name;
  // The pass's letter and the including tag rows, as the harness's first
  // line names them, and the OpenStreetMap file.
  char pass = 0;
  std::vector<std::string> rows;
  std::string file;
  // The harness's input: "pass|row|row...", a line end, the file.
  std::string text;
  // As polygons, one per outline (islands in holes and each lobe of a ring
  // that passes a node twice included); as lines, one per relation.
  std::size_t polygons = 0;
  // The areas left out as polygons because their ways do not close.
  int unclosed = 0;
  // Square degrees the polygons cover; 0 as lines.
  double area = 0.0;
};

// The seeds of the OpenStreetMap fuzzing harness: files of two to nine
// kilobytes, laid out as an export writes them (ids of ten, nine and seven
// digits, version 1, one element to a line), each area on a spot of its
// own. The relations are multipolygons with a name, read through the row
// "type,multipolygon,name"; the ways through "building,*" and "landuse,*".
//
// - islands_and_holes (r): a park with a hole, a moat round an island,
//   a wood of three islands, one with a clearing and one member of an
//   empty role; rings of one to three ways, some reversed, members out of
//   ring order.
// - touching_rings (r, relations before the nodes): a hole touching its
//   outline at a node, two outlines touching at a node, two holes sharing
//   an edge, two holes touching at a node.
// - self_touching_rings (R, relations between the nodes and the ways): a
//   figure eight of one way, a ring of two ways coming back to its node
//   around an inner loop, a ring of four ways through one node twice, a way
//   with a loop inside its outline.
// - shared_way (r, the first relation before the nodes, the second between
//   the nodes and the ways, the last at the end): one way the outline of a
//   pond and a hole of the meadow and of the reeds around it.
// - large_ring (r): a lake whose outline of sixty-four nodes in two ways
//   holds two holes and an island, large enough for the area builder to
//   search it by strips.
// - broken_relations (r) and broken_relations_all_nodes (R, relations
//   spread as in shared_way): a gap, a member way missing from the file, a
//   relation of a node and no way, a node missing from the file, and a
//   whole relation with a hole.
// - relation_lines (s, relations between the nodes and the ways): the
//   relations of shared_way and broken_relations as lines.
// - closed_ways (a) and closed_ways_all_nodes (A): closed ways as areas: a
//   figure eight, a way with an inner loop, a clover of three lobes through
//   one node, a plain one, an open one, one missing a node, and one that no
//   row selects.
//
// Every call gives the same seeds.
std::vector<OsmAreaSeed> OsmAreaSeeds();

}  // namespace wuxtest
