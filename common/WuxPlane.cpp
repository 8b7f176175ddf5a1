/*
 * Plane and sphere geometry on bare doubles; the TPointXY0 overloads unpack their points and pass
 * them to the coordinate forms. calcangle is the one direction rule, and PlaneAngle and
 * PlaneRotateAbout build on it. Slopes and distances go through the inline PlaneSlopeXY and
 * PlaneHypot.
 */
#include "WuxPlane.h"

#include <cmath>
#include <limits>

#include "WuxConstants.h"

double circlearea(double r) {
  return r * r * wux::kPi;
}

double calcdist(double dx, double dy) {
  return PlaneHypot(dx, dy);
}

double calcangle(double dx, double dy) {
  if (std::fabs(dx) <= wux::kZeroTol) {
    if (dy > wux::kZeroTol) return wux::kPi / 2;
    if (dy < -wux::kZeroTol) return -wux::kPi / 2;
    return 0.0;
  }
  // atan covers only (-pi/2, pi/2), so a vector pointing left gets pi added: dx -1 with dy -1
  // gives pi/4 + pi = 5pi/4.
  const double a = std::atan(dy / dx);
  return dx < 0.0 ? a + wux::kPi : a;
}

double slope_xy(double x1, double y1, double x2, double y2) {
  return PlaneSlopeXY(x1, y1, x2, y2);
}

double Interpolate_wux(double x1, double y1, double x2, double y2, double x) {
  return y1 + (x - x1) * slope_xy(x1, y1, x2, y2);
}

// ---- Points in the plane ----------------------------------------------------

double PlaneDistance(double ax, double ay, double bx, double by) {
  return PlaneHypot(ax - bx, ay - by);
}

double PlaneDistance(const TPointXY0& a, const TPointXY0& b) {
  return PlaneDistance(a.getX(), a.getY(), b.getX(), b.getY());
}

double PlaneSlope(const TPointXY0& a, const TPointXY0& b) {
  return slope_xy(a.getX(), a.getY(), b.getX(), b.getY());
}

double PlaneAngle(double ax, double ay, double bx, double by, bool negateDy) {
  double dy = by - ay;
  if (negateDy) dy = -dy;
  return calcangle(bx - ax, dy);
}

TPointXY PlaneRotateAbout(double x, double y, double cx, double cy, double a, bool negateDy) {
  if (a == 0.0) return TPointXY(x, y);
  const double r = PlaneDistance(x, y, cx, cy);
  // The start angle is measured with the same negateDy as the sine that is negated below, so the y
  // flip is undone and the distance to the centre stays r.
  const double a0 = PlaneAngle(cx, cy, x, y, negateDy);
  double s = std::sin(a + a0);
  const double c = std::cos(a + a0);
  if (negateDy) s = -s;
  return TPointXY(cx + c * r, cy + s * r);
}

TPointXY PlaneRotated(double x, double y, double c, double s) {
  return TPointXY(c * x + s * y, c * y - s * x);
}

TPointXY PlaneTransformed(double x, double y, const TvgMatrix& m) {
  return TPointXY(m.Value(0) * x + m.Value(2) * y + m.Value(4),
                  m.Value(1) * x + m.Value(3) * y + m.Value(5));
}

// ---- Angles -----------------------------------------------------------------

double NormalizeAngle(double a, bool openTop) {
  constexpr double kTurn = 2 * wux::kPi;
  if (!std::isfinite(a)) return std::numeric_limits<double>::quiet_NaN();
  // fmod first brings a huge angle within one turn, so the loops below run only a few times
  // instead of once per whole turn.
  if (std::fabs(a) > 1e6) a = std::fmod(a, kTurn);
  while (a < 0.0) a += kTurn;
  if (openTop) {
    while (a >= kTurn) a -= kTurn;
  } else {
    while (a > kTurn) a -= kTurn;
  }
  return a;
}

double ConvertClockAngle(double a) {
  return NormalizeAngle(wux::kPi / 2 - a, false);
}

// ---- The sphere -------------------------------------------------------------

double CentralAngle(double ax, double ay, double bx, double by) {
  using wux::kDegToRad;
  const double phi1 = ay * kDegToRad;
  const double phi2 = by * kDegToRad;
  const double sinLat = std::sin((phi1 - phi2) / 2);
  const double sinLon = std::sin((ax * kDegToRad - bx * kDegToRad) / 2);
  const double h = sinLat * sinLat + std::cos(phi1) * std::cos(phi2) * sinLon * sinLon;
  // Rounding can carry h a hair above 1 for antipodal points.
  return 2 * std::asin(std::sqrt(std::fmin(h, 1.0)));
}

double GreatCircleCourse(double ax, double ay, double bx, double by, bool flipy) {
  using wux::kDegToRad;
  double phi1 = ay * kDegToRad;
  double phi2 = by * kDegToRad;
  if (!flipy) {
    // Negating both latitudes mirrors the places across the equator, which reverses the
    // north-south part of the course.
    phi1 = -phi1;
    phi2 = -phi2;
  }
  const double dLambda = (bx - ax) * kDegToRad;
  // atan2 gives the course clockwise from north, in [-pi, pi]; pi/2 minus it turns that into
  // counter-clockwise from east, in [-pi/2, 3pi/2], with no further normalizing.
  const double theta = std::atan2(
      std::cos(phi2) * std::sin(dLambda),
      std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda));
  return wux::kPi / 2 - theta;
}
