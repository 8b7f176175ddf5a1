#pragma once

#include <vector>

#include "TPointXY.h"

class TGisPolygon0;

// The overlay of two polygons whose boundaries meet other than by clean
// crossings: sides running along each other, a vertex on the other's side,
// rings of one polygon touching. Both boundaries are cut against each other
// first (nodes), with one rule for "on a boundary": a point within the
// coordinate distance tolerance of a side lies on it, and vertices that
// close are one node. Every side of the cut boundaries then knows which
// input covers either hand of it, so that the sides of the result are
// chosen once and joined into rings that bound one area each.
//
// An input's area is what an odd number of its rings encloses (outline,
// holes, islands in holes). Only the library's own overlays use this; they
// keep the crossing walk for boundaries in general position.
namespace wuxspatial {

enum class OverlayKind { Intersection, Union, Difference };

// One result: the outline first, then its holes; outlines run clockwise and
// holes the other way with y growing upwards.
using OverlayRing = std::vector<TPointXY>;
using OverlayPolygon = std::vector<OverlayRing>;

// True when a vertex of a ring of either polygon lies within the tolerance
// of a side of another ring of them (the other polygon's, or its own
// outline against its holes) or of a side of its own ring other than the
// two it joins (a ring that touches itself). Open lines and unbounded
// polygons never do.
bool BoundariesMeet(TGisPolygon0* a, TGisPolygon0* b);

// a op b (for the difference a minus b) as polygons with holes, in no
// particular order. Valid rings only: no repeated vertex, no ring touching
// itself, no two results overlapping.
std::vector<OverlayPolygon> NodedOverlay(TGisPolygon0* a, TGisPolygon0* b, OverlayKind kind);

}  // namespace wuxspatial
