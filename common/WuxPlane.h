#pragma once

#include "WuxCommonExport.h"

// Plane arithmetic on plain coordinates. Nothing here reads the process-wide
// settings: the geometry classes pass in what they need of them.

WUXCOMMON_API double circlearea(double r);
WUXCOMMON_API double calcdist(double dx, double dy);
// The angle of the vector (dx, dy) in radians, in (-pi/2, 3pi/2]: pi/2 or
// -pi/2 for a vertical vector (|dx| <= 1e-8), 0 when dy is within 1e-8 too.
WUXCOMMON_API double calcangle(double dx, double dy);
// The slope from (x1, y1) to (x2, y2); 1e8 for a vertical segment.
WUXCOMMON_API double slope_xy(double x1, double y1, double x2, double y2);

// y1 + (x - x1) * slope_xy(x1, y1, x2, y2). Exported under this unmangled
// name.
extern "C" WUXCOMMON_API double Interpolate_wux(double x1, double y1, double x2, double y2,
                                                double x);
