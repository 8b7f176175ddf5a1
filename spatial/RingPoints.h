#pragma once

#include <vector>

#include "PolygonFuncs.h"
#include "TPointXY.h"

// A polygon's ring as plain points, and what the plane of its coordinates
// says about it. For the library's own sources.
namespace wuxspatial {

// The ring of vertices in list order, read without moving the cursor.
inline std::vector<TPointXY> RingPoints(TGisPolygon0* p) {
  std::vector<TPointXY> pts;
  auto* nav = p->PtNavCW();
  for (TVertex_cw* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v)) {
    pts.push_back(v->getPtVal());
  }
  return pts;
}

// The shoelace area, positive where the ring turns counter-clockwise with y
// growing upwards.
inline double PlaneArea(const std::vector<TPointXY>& ring) {
  double s = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const TPointXY& p = ring[i];
    const TPointXY& q = ring[(i + 1) % ring.size()];
    s += p.getX() * q.getY() - q.getX() * p.getY();
  }
  return s / 2.0;
}

// Even-odd test of p against the ring.
inline bool PlaneRingHolds(const std::vector<TPointXY>& ring, const TPointXY0& p) {
  bool in = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const double ax = ring[i].getX(), ay = ring[i].getY();
    const double bx = ring[j].getX(), by = ring[j].getY();
    if ((ay > p.getY()) != (by > p.getY()) &&
        p.getX() < ax + (p.getY() - ay) * (bx - ax) / (by - ay)) {
      in = !in;
    }
  }
  return in;
}

}  // namespace wuxspatial
