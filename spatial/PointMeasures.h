#pragma once

#include "TPoint2D.h"
#include "TPointXY.h"

// The point handle's distance and clock angle between two points, without
// copying either onto the heap (the handle borrows a local copy of a). For
// the library's own sources.
namespace wuxspatial {

inline double Dist(const TPointXY0& a, const TPointXY0& b) {
  TPointXY from(a);
  return TPoint2D(&from, false).Distance(b);
}

inline double ClockAngle(const TPointXY0& a, const TPointXY0& b) {
  TPointXY from(a);
  return TPoint2D(&from, false).ClockAngle(b);
}

}  // namespace wuxspatial
