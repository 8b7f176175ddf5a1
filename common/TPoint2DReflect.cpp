// The point handle's reflections across a line. They stand apart from
// TPoint2D.cpp because they take the foot of the point from the calculator
// and read a TLine, and both of those build on the point handle.

#include "TLine.h"
#include "TPoint2D.h"
#include "WuxPlane.h"
#include "WuxVgCalcs.h"

namespace {

// The point on the far side of the foot f, as far from it as p.
TPointXY Across(const TPointXY& p, const TPointXY& f) {
  return TPointXY(2 * f.getX() - p.getX(), 2 * f.getY() - p.getY());
}

}  // namespace

TPointXY TPoint2D::mirrorPt(const TPointXY0& p1, const TPointXY0& p2) const {
  const TPointXY self = PtVal();
  return Across(self, VgCalcs()->ClosestLinePt(PlaneSlope(p1, p2), p2, self));
}

TPointXY TPoint2D::FlipPt(const TLine* line) const {
  const TPointXY self = PtVal();
  if (line == nullptr) return self;
  const TPointXY0* first = line->Pt1();
  return Across(
      self, VgCalcs()->ClosestLinePt(line->Slope(), first != nullptr ? *first : NullPt(), self));
}
