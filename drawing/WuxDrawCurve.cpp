/*
 * Draws a cubic curve from four points that the curve owns. DrawEnt starts the path at point 0 and
 * curves to point 1 through points 2 and 3, and setpoints fills those indices from start, controls
 * and end.
 */
#include "WuxDrawCurve.h"

#include "TPoint2D.h"
#include "Tvgintf.h"

WuxDrawCurve::WuxDrawCurve()
    : WuxDrawEnt(cetCurve), pts{createPt(), createPt(), createPt(), createPt()} {}

WuxDrawCurve::~WuxDrawCurve() {
  // The base destructor's DeletePts runs when only WuxDrawEnt's virtuals apply, and their point
  // count is zero, so the four points are freed here.
  DeletePts();
}

bool WuxDrawCurve::setPointPtr(unsigned int index, TPointXY0* pt) {
  if (index >= 4) return false;
  pts[index] = pt;
  return true;
}

void WuxDrawCurve::DrawEnt() {
  startPath(getPoint(0));
  get_vgintf()->curve_to(TPoint2D(getPoint(2)).Convert(), TPoint2D(getPoint(3)).Convert(),
                         TPoint2D(getPoint(1)).Convert());
}

bool WuxDrawCurve::smallDraw() {
  // Never replaced by the small-size box.
  return false;
}

bool WuxDrawCurve::SetExtents2() {
  extents.SetPoints(getPoint(0), getPoint(1));
  extents.Expand(getPoint(2));
  extents.Expand(getPoint(3));
  return true;
}

WuxDrawEnt* WuxDrawCurve::CopyEnt() {
  // A fresh curve; Copy puts the points in through CopyParameters.
  return new WuxDrawCurve();
}

unsigned int WuxDrawCurve::getPtCount() {
  return 4;
}

TPointXY0* WuxDrawCurve::getPointPtr(unsigned int i) {
  return i < 4 ? pts[i] : getPointPtr_default();
}

void WuxDrawCurve::set_StartPt(const TPointXY0& p) {
  setPoint(0, p, 0);
}

TPointXY WuxDrawCurve::get_PathPt(const TPointXY0&) {
  return getPoint(1);
}

std::string WuxDrawCurve::typeString() {
  return "Curve";
}

void WuxDrawCurve::setpoints(const TPointXY0& start, const TPointXY0& control1,
                             const TPointXY0& control2, const TPointXY0& end) {
  setPoint(0, start, 0);
  setPoint(2, control1, 0);
  setPoint(3, control2, 0);
  setPoint(1, end, 0);
}
