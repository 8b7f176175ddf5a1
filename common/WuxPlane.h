#pragma once

#include <cmath>

#include "TPointXY.h"
#include "TvgMatrix.h"
#include "WuxCommonExport.h"
#include "WuxConstants.h"

// Plane and sphere arithmetic on plain coordinates and points: distances,
// slopes, directions, turns and boxes. Nothing here reads the process-wide
// settings; where a result depends on one (the y-flip rule), the caller
// passes in what the setting decides. TPoint2D and the measures beside it
// apply the settings and call these.

WUXCOMMON_API double circlearea(double r);
// PlaneHypot.
WUXCOMMON_API double calcdist(double dx, double dy);
// The angle of the vector (dx, dy) in radians, in (-pi/2, 3pi/2]: pi/2 or
// -pi/2 for a vertical vector (|dx| <= 1e-8), 0 when dy is within 1e-8 too.
WUXCOMMON_API double calcangle(double dx, double dy);
// PlaneSlopeXY.
WUXCOMMON_API double slope_xy(double x1, double y1, double x2, double y2);

// The arithmetic of calcdist and slope_xy, which are these, in line for the
// walks that take it at every segment: the length of the vector (dx, dy),
// and the slope from (x1, y1) to (x2, y2), 1e8 for a vertical segment
// (|x2 - x1| <= 1e-8).
inline double PlaneHypot(double dx, double dy) {
  return std::sqrt(dx * dx + dy * dy);
}
inline double PlaneSlopeXY(double x1, double y1, double x2, double y2) {
  if (std::fabs(x2 - x1) <= wux::kZeroTol) return wux::kVerticalSlope;
  return (y2 - y1) / (x2 - x1);
}

// y1 + (x - x1) * slope_xy(x1, y1, x2, y2). Exported under this unmangled
// name.
extern "C" WUXCOMMON_API double Interpolate_wux(double x1, double y1, double x2, double y2,
                                                double x);

// ---- Points in the plane ----------------------------------------------------

// PlaneHypot of the differences a - b.
WUXCOMMON_API double PlaneDistance(double ax, double ay, double bx, double by);
WUXCOMMON_API double PlaneDistance(const TPointXY0& a, const TPointXY0& b);
// slope_xy from a to b.
WUXCOMMON_API double PlaneSlope(const TPointXY0& a, const TPointXY0& b);
// calcangle of the direction from (ax, ay) to (bx, by); with negateDy the y
// difference is negated first (what the y-flip rule decides).
WUXCOMMON_API double PlaneAngle(double ax, double ay, double bx, double by, bool negateDy);
// (x, y) turned about (cx, cy) by a: its distance to the centre kept, its
// PlaneAngle from the centre (with negateDy) raised by a, and with negateDy
// the sine of the new angle negated, so that a positive a then turns
// clockwise. An a of exactly 0 gives (x, y).
WUXCOMMON_API TPointXY PlaneRotateAbout(double x, double y, double cx, double cy, double a,
                                        bool negateDy);
// (c*x + s*y, c*y - s*x): with c, s the cosine and sine of an angle, a
// clockwise turn about the origin.
WUXCOMMON_API TPointXY PlaneRotated(double x, double y, double c, double s);
// (a*x + c*y + e, b*x + d*y + f), a to f being m's values 0 to 5.
WUXCOMMON_API TPointXY PlaneTransformed(double x, double y, const TvgMatrix& m);

// ---- Angles -----------------------------------------------------------------

// a brought into 0 to 2*pi by whole turns: [0, 2*pi] or, with openTop,
// [0, 2*pi). A value too large for single turns to move is first reduced;
// a value that is not finite gives NaN.
WUXCOMMON_API double NormalizeAngle(double a, bool openTop);
// NormalizeAngle(pi/2 - a): turns a cartesian angle (counter-clockwise from
// the x axis) into a clock angle (clockwise from north) and back.
WUXCOMMON_API double ConvertClockAngle(double a);

// ---- The sphere -------------------------------------------------------------
// Places are given as longitude x and latitude y in degrees.

// The central angle between two places in radians (the haversine formula).
WUXCOMMON_API double CentralAngle(double ax, double ay, double bx, double by);
// The initial great-circle course from a to b as a plane angle
// (counter-clockwise from east); with flipy off both latitudes are negated
// first.
WUXCOMMON_API double GreatCircleCourse(double ax, double ay, double bx, double by, bool flipy);

// ---- Boxes ------------------------------------------------------------------

struct PlaneBox {
  double minX;
  double minY;
  double maxX;
  double maxY;
};

// The box of the four corners, each first taken to place(corner) (a callable
// from const TPointXY& to TPointXY). The box grows corner by corner in the
// order given, as TCadRect::Expand grows a rectangle: a coordinate moves only
// when the new one lies strictly beyond it.
template <class Place>
PlaneBox CornerBox(const TPointXY (&corners)[4], Place&& place) {
  const TPointXY first = place(corners[0]);
  PlaneBox box{first.getX(), first.getY(), first.getX(), first.getY()};
  for (int i = 1; i < 4; ++i) {
    const TPointXY p = place(corners[i]);
    const double x = p.getX(), y = p.getY();
    if (box.minX > x) box.minX = x;
    if (box.minY > y) box.minY = y;
    if (box.maxX < x) box.maxX = x;
    if (box.maxY < y) box.maxY = y;
  }
  return box;
}
