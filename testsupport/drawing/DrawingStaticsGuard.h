#pragma once

#include "WuxDrawEnt.h"

namespace wuxtest {

// Snapshot of the drawing library's process-wide pick and size settings
// (pick width, whether picking uses it, pick tolerance, small size),
// restored when the guard goes out of scope.
class DrawingStaticsGuard {
 public:
  DrawingStaticsGuard()
      : minPixels(WuxDrawEnt::minPixels),
        width(WuxDrawEnt::containsPt_width),
        useWidth(WuxDrawEnt::use_containsPtWidth),
        tolerance(WuxDrawEnt::containsPt_tolerance) {}
  DrawingStaticsGuard(const DrawingStaticsGuard&) = delete;
  DrawingStaticsGuard& operator=(const DrawingStaticsGuard&) = delete;
  ~DrawingStaticsGuard() {
    WuxDrawEnt::minPixels = minPixels;
    WuxDrawEnt::containsPt_width = width;
    WuxDrawEnt::use_containsPtWidth = useWidth;
    WuxDrawEnt::containsPt_tolerance = tolerance;
  }

 private:
  const short minPixels;
  const int width;
  const bool useWidth;
  const double tolerance;
};

}  // namespace wuxtest
