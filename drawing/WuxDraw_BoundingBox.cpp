/*
 * Draws and edits an axis-parallel rectangle whose two points are the minimum and maximum corners
 * of a limited rectangle, so a point write lands straight in that rectangle. The aspect and limit
 * work is handed to the rectangle. The point setters reset the extents afterwards; the centre and
 * dimension setters leave that to the caller.
 */
#include "WuxDraw_BoundingBox.h"

#include "Tvgintf.h"

WuxDraw_BoundingBox::WuxDraw_BoundingBox() : WuxDrawEnt(cetBoundBox) {
  // The corners live in the rectangle: nothing of them is released.
  ownsPoints = false;
}

WuxDraw_BoundingBox::~WuxDraw_BoundingBox() {
  DeletePts();
}

bool WuxDraw_BoundingBox::setPointPtr(unsigned int, TPointXY0*) {
  return false;
}

void WuxDraw_BoundingBox::DrawEnt() {
  // The outline runs through a, (b.x, a.y), b and (a.x, b.y), then closes. For a = (0,0) and b =
  // (4,2) that is (0,0), (4,0), (4,2), (0,2) and back to (0,0).
  const TPointXY a = getPoint(0);
  const TPointXY b = getPoint(1);
  startPath(a);
  line_to(TPointXY(b.getX(), a.getY()));
  line_to(b);
  line_to(TPointXY(a.getX(), b.getY()));
  get_vgintf()->close_path();
}

WuxDrawEnt* WuxDraw_BoundingBox::CopyEnt() {
  // The copy is a fresh box: nothing of this box's rectangle or limits is passed on here.
  return new WuxDraw_BoundingBox();
}

unsigned int WuxDraw_BoundingBox::getPtCount() {
  return 2;
}

TPointXY0* WuxDraw_BoundingBox::getPointPtr(unsigned int i) {
  if (i == 0) return box.MinPt();
  if (i == 1) return box.MaxPt();
  // Any other index gets the base class's default answer.
  return getPointPtr_default();
}

void WuxDraw_BoundingBox::set_StartPt(const TPointXY0& p) {
  // The start point is the minimum corner.
  setPoint(0, p, 0);
}

TPointXY WuxDraw_BoundingBox::get_PathPt(const TPointXY0&) {
  return getPoint(1);
}

void WuxDraw_BoundingBox::setPoints(const TPointXY0& a, const TPointXY0& b) {
  TPointXY p(a), q(b);
  box.setpoints(p, q);
  ResetExtents();
}

void WuxDraw_BoundingBox::setPoints_aspectX(const TPointXY0& a, const TPointXY0& b, double r) {
  box.SetPoints_aspectX(a, b, r);
  ResetExtents();
}

void WuxDraw_BoundingBox::setPoints_aspectY(const TPointXY0& a, const TPointXY0& b, double r) {
  box.SetPoints_aspectY(a, b, r);
  ResetExtents();
}

void WuxDraw_BoundingBox::setPoints_aspect(const TPointXY0& a, const TPointXY0& b, double r) {
  TPointXY q(b);
  box.set_Point_aspect(a, q, r);
  ResetExtents();
}

void WuxDraw_BoundingBox::setLimits(TCadRect* limits) {
  box.setLimits(limits);
}

void WuxDraw_BoundingBox::set_Center(const TPointXY0& p) {
  box.set_MidPt(p);
}

TPointXY WuxDraw_BoundingBox::set_Dimensions(const TPointXY0& p) {
  TPointXY d = box.CalcDimensions(p);
  return box.set_Dimensions(d);
}

TPointXY WuxDraw_BoundingBox::set_Dimensions_aspect(const TPointXY0& p, double r, bool fit) {
  TPointXY d(p);
  return box.set_Dimensions_aspect(d, r, fit);
}

TPointXY WuxDraw_BoundingBox::CalcDimensions_aspect(const TPointXY0& p, double r, bool fit) {
  // This sets the dimensions as well as working them out, since it goes through
  // set_Dimensions_aspect. The rectangle first turns p into dimensions, and the aspect rule is
  // then applied to them.
  return set_Dimensions_aspect(box.CalcDimensions(p), r, fit);
}

TCadRect WuxDraw_BoundingBox::BoundRect() {
  return box;
}
