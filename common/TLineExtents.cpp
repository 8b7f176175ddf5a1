// The line's operations that go through its extents rectangle. They stand
// apart from TLine.cpp because rectangles build on lines (their edges are
// lines).

#include "TCadRect.h"
#include "TLine.h"
#include "TPoint2D.h"

TCadRect TLine::GetExtents() const {
  TCadRect extents;
  extents.SetPoints(End(1), End(2));
  return extents;
}

// A line whose extents are not valid has no length to measure along.
double TLine::PointToOffset(const TPointXY0& p) const {
  if (!GetExtents().valid()) return 0.0;
  const TPointXY foot = ClosestPt(p);
  const TPointXY first(End(1)), second(End(2));
  const double offset = PointDistance(first, foot) / Length();
  // The foot lies behind the first point when it points away from the line.
  const double dot = (foot.getX() - first.getX()) * (second.getX() - first.getX()) +
                     (foot.getY() - first.getY()) * (second.getY() - first.getY());
  return dot < 0.0 ? -offset : offset;
}
