/*
 * A two-point line entity. The constructor creates both point objects and the destructor releases
 * them through DeletePts. Drawing starts a path at point 0 and runs to point 1, and inside a path
 * the end point is handed on.
 */
#include "WuxDrawLine.h"

WuxDrawLine::WuxDrawLine() : WuxDrawEnt(cetLine), pts{createPt(), createPt()} {}

WuxDrawLine::~WuxDrawLine() {
  DeletePts();
}

bool WuxDrawLine::setPointPtr(unsigned int index, TPointXY0* pt) {
  if (index >= 2) return false;
  pts[index] = pt;
  return true;
}

void WuxDrawLine::DrawEnt() {
  startPath(getPoint(0));
  line_to(getPoint(1));
}

bool WuxDrawLine::smallDraw() {
  return false;
}

WuxDrawEnt* WuxDrawLine::CopyEnt() {
  return new WuxDrawLine();
}

unsigned int WuxDrawLine::getPtCount() {
  return 2;
}

TPointXY0* WuxDrawLine::getPointPtr(unsigned int i) {
  return i < 2 ? pts[i] : getPointPtr_default();
}

void WuxDrawLine::set_StartPt(const TPointXY0& p) {
  setPoint(0, p, 0);
}

TPointXY WuxDrawLine::get_PathPt(const TPointXY0&) {
  return getPoint(1);
}

bool WuxDrawLine::canFill() {
  return false;
}

void WuxDrawLine::setpoints(const TPointXY0& start, const TPointXY0& end) {
  setPoint(0, start, 0);
  setPoint(1, end, 0);
}

TLine WuxDrawLine::Line() {
  // The line is built over the pts pointers themselves, so it stays valid only while this entity
  // keeps them.
  return TLine(pts[0], pts[1], false);
}
