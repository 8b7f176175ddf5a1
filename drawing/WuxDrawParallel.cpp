/*
 * A parallelogram entity with three stored points. The fourth point is worked out on each use; it
 * is drawn and added to the extents but never stored.
 */
#include "WuxDrawParallel.h"

#include "Tvgintf.h"
#include "WuxDrawing.h"

WuxDrawParallel::WuxDrawParallel()
    : WuxDrawEnt(cetParallel), pts{createPt(), createPt(), createPt()} {}

WuxDrawParallel::~WuxDrawParallel() {
  DeletePts();
}

bool WuxDrawParallel::setPointPtr(unsigned int index, TPointXY0* pt) {
  if (index >= 3) return false;
  pts[index] = pt;
  return true;
}

void WuxDrawParallel::DrawEnt() {
  const TPointXY p4 = getPt4();
  startPath(getPoint(0));
  line_to(getPoint(1));
  line_to(getPoint(2));
  line_to(p4);
  // Closing the path on the vgintf surface joins the derived fourth corner back to point 0.
  get_vgintf()->close_path();
}

bool WuxDrawParallel::SetExtents2() {
  WuxDrawEnt::SetExtents2();
  extents.Expand(getPt4());
  return true;
}

WuxDrawEnt* WuxDrawParallel::CopyEnt() {
  return new WuxDrawParallel();
}

unsigned int WuxDrawParallel::getPtCount() {
  return 3;
}

TPointXY0* WuxDrawParallel::getPointPtr(unsigned int i) {
  return i < 3 ? pts[i] : getPointPtr_default();
}

void WuxDrawParallel::set_StartPt(const TPointXY0& p) {
  setPoint(0, p, 0);
}

TPointXY WuxDrawParallel::get_PathPt(const TPointXY0&) {
  return getPoint(1);
}

void WuxDrawParallel::setpoints(const TPointXY0& a, const TPointXY0& b, const TPointXY0& c) {
  setPoint(0, a, 0);
  setPoint(1, b, 0);
  setPoint(2, c, 0);
}

void WuxDrawParallel::setRectangle(const TPointXY0& a, const TPointXY0& c) {
  // b takes c's x and a's y. For a=(0,0) and c=(4,3), the corners are (0,0), (4,0), (4,3) and the
  // derived (0,3).
  setpoints(a, TPointXY(c.getX(), a.getY()), c);
}

void WuxDrawParallel::MakeRect() {
  // This works only when extents can be had. Point 1 is set to point 2's x and point 0's y, then
  // the drawing is refreshed if there is one.
  if (!GetExtents(nullptr)) return;
  setPoint(1, TPointXY(getPoint(2).getX(), getPoint(0).getY()), 0);
  if (WuxDrawing* drawing = get_drawing()) drawing->Refresh();
}

TPointXY WuxDrawParallel::getPt4() {
  const TPointXY a = getPoint(0), b = getPoint(1), c = getPoint(2);
  // The fourth corner is a + c − b, opposite b. Example: a (0,0), b (4,0), c (5,3) gives (1,3).
  return TPointXY(a.getX() + c.getX() - b.getX(), a.getY() + c.getY() - b.getY());
}
