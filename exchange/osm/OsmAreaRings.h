#pragma once

#include <memory>
#include <vector>

#include "WuxOGRExport.h"

class TOsmNode;
class TOsmWay;

// The area a set of ways encloses, as polygons of simple rings.
//
// The ways' segments (pairs of consecutive nodes) are taken as a set in
// which a segment used twice drops out, so that two rings sharing an edge
// become one ring. What is left is joined into closed rings, ways followed
// in either direction; a ring passes each node once, so a way that comes
// back to one of its own nodes is split there. Where rings touch at a node,
// each ring keeps the area on one side, so no ring crosses another there.
// Each ring's place is decided by nesting: a ring inside no other is an
// outline, a ring directly inside an outline is its hole, a ring inside a
// hole an outline of its own.
//
// Nodes are told apart by identity, not by place. One object serves many
// areas: Clear keeps its buffers' room.
class WUXOGR_API OsmAreaRings {
 public:
  struct Ring {
    // Closed: the first node again at the end. A ring starts at the first
    // node of its earliest segment (in the order the ways were added, then
    // along the way) and runs in that way's direction, so a ring that is one
    // whole way gives that way's nodes as they are.
    std::vector<TOsmNode*> nodes;
    // The way of its earliest segment.
    TOsmWay* way = nullptr;
  };

  struct Polygon {
    Ring outline;
    // The rings directly inside the outline, by their earliest segments.
    std::vector<Ring> holes;
  };

  OsmAreaRings();
  OsmAreaRings(const OsmAreaRings&) = delete;
  OsmAreaRings& operator=(const OsmAreaRings&) = delete;
  ~OsmAreaRings();

  // Starts a new area.
  void Clear();
  // The next way of the area, with its node pointers in order.
  void AddWay(TOsmWay* way);
  // The area's polygons, by their outlines' earliest segments, into
  // polygons. False, polygons empty, when a segment cannot be closed into a
  // ring (a gap, a way missing) or when no segment is left.
  bool Build(std::vector<Polygon>& polygons);

 private:
  struct Work;
  std::unique_ptr<Work> work;
};
