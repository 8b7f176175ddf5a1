#include "WuxPlane.h"

#include <cmath>

#include "WuxConstants.h"

double circlearea(double r) {
  return r * r * wux::kPi;
}

double calcdist(double dx, double dy) {
  return std::sqrt(dx * dx + dy * dy);
}

double calcangle(double dx, double dy) {
  if (std::fabs(dx) <= wux::kZeroTol) {
    if (dy > wux::kZeroTol) return wux::kPi / 2;
    if (dy < -wux::kZeroTol) return -wux::kPi / 2;
    return 0.0;
  }
  const double a = std::atan(dy / dx);
  return dx < 0.0 ? a + wux::kPi : a;
}

double slope_xy(double x1, double y1, double x2, double y2) {
  if (std::fabs(x2 - x1) <= wux::kZeroTol) return wux::kVerticalSlope;
  return (y2 - y1) / (x2 - x1);
}

double Interpolate_wux(double x1, double y1, double x2, double y2, double x) {
  return y1 + (x - x1) * slope_xy(x1, y1, x2, y2);
}
