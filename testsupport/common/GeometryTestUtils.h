#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "TCadRect.h"
#include "TMultiLine.h"
#include "TPointXY.h"

namespace wuxtest {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180.0;

// Coordinates of a poly-line, first vertex first.
using Pts = std::vector<std::pair<double, double>>;

inline void AddAll(TMultiLine0& line, const Pts& pts) {
  for (const auto& [x, y] : pts) line.AddPt(x, y);
}

// Reads the line through its navigator; the cursor stays where it is.
inline Pts Coords(TMultiLine0& line) {
  Pts out;
  auto* nav = line.PtNav();
  for (TVertex0* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v))
    out.emplace_back(v->getX(), v->getY());
  return out;
}

}  // namespace wuxtest

// A point (anything a TPointXY is built from) within tol of (ex, ey).
#define EXPECT_PT_NEAR(pt, ex, ey, tol)    \
  do {                                     \
    const TPointXY got_ = (pt);            \
    EXPECT_NEAR(got_.getX(), (ex), (tol)); \
    EXPECT_NEAR(got_.getY(), (ey), (tol)); \
  } while (0)

// A rectangle's corners within tol of (x0, y0) and (x1, y1).
#define EXPECT_RECT_NEAR(rect, x0, y0, x1, y1, tol) \
  do {                                              \
    const TCadRect r_ = (rect);                     \
    EXPECT_NEAR(r_.MinX(), (x0), (tol));            \
    EXPECT_NEAR(r_.MinY(), (y0), (tol));            \
    EXPECT_NEAR(r_.MaxX(), (x1), (tol));            \
    EXPECT_NEAR(r_.MaxY(), (y1), (tol));            \
  } while (0)
