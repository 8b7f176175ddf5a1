#pragma once

#include "TPointXY.h"
#include "WuxCommonExport.h"

class TCadRect;

// A segment between two points, used as an edge, a mirror axis and an
// argument type across the libraries. It holds pointers to its two points,
// owned or borrowed; an owning line releases them through TSharedPt when it
// is destroyed, so a point it shares with other holders stays alive for
// them. A missing end point reads as (0,0) and ignores writes.
//
// A copy owns new points at the same places: it never releases the points
// of the line it was copied from. Assignment copies coordinates only.
// Lengths and distances follow the process-wide settings of TPoint2D.
class WUXCOMMON_API TLine {
 public:
  // Two new points at (0,0), owned.
  TLine();
  TLine(TPointXY0* p1, TPointXY0* p2, bool owns);
  // Two new owned points with the coordinates of a and b.
  TLine(const TPointXY0& a, const TPointXY0& b);
  TLine(const TLine& other);

  // end 1 or 2: store p as that end's point; the old point is not released.
  virtual void setPointPtr(int end, TPointXY0* p);
  // end 1 or 2: that end's point; any other end gives TPoint2D::NullPt.
  virtual TPointXY0* getPointPtr(int end) const;
  // The end takes the point in *slot, made shareable first (see
  // TSharedPt::AssignPt); the end's previous point is released. A line that
  // borrows its points does nothing: their owner releases them.
  virtual void SharePt(int end, TPointXY0** slot);
  // end 1 or 2: copies p's coordinates into that end's point.
  virtual void setPoint(int end, const TPointXY0& p);
  virtual ~TLine();
  virtual TPointXY0* Pt1() const;
  virtual TPointXY0* Pt2() const;
  virtual TPointXY Pt1Val() const;
  virtual TPointXY Pt2Val() const;
  // Copies coordinates into the two points; the pointers stay.
  virtual void setpoints(const TPointXY0& a, const TPointXY0& b);
  // Normalised, and mapped by the rectangle rotation while that is on.
  virtual TCadRect GetExtents() const;
  // Great-circle length in long-lat mode.
  virtual double Length() const;
  virtual double Cord_Length() const;
  virtual double Angle(bool flipRule) const;
  // 1e8 for a vertical line.
  virtual double Slope() const;
  // The place of p's foot as a fraction of the line: 0 at the first point,
  // 1 at the second, negative behind the first. 0 for a line of no length.
  virtual double PointToOffset(const TPointXY0& p) const;
  virtual TPointXY OffsetToPoint(double t) const;
  // The foot of p on the infinite line.
  virtual TPointXY ClosestPt(const TPointXY0& p) const;
  // The crossing of the two infinite lines; false, out unchanged, for
  // parallel lines.
  virtual bool IntersectPt(const TLine& other, TPointXY0* out) const;
  // With segment set, within tol of the segment; else on the infinite line
  // (tol unused).
  virtual bool OnLine(const TPointXY0& p, bool segment, double tol) const;
  virtual TPointXY midPt() const;

  // Copies the other line's coordinates into this line's points.
  TLine& operator=(const TLine& other);
  // Both ends within distTolerance, first to first and second to second.
  bool operator==(const TLine& other) const;

 protected:
  TPointXY0* pt1;
  TPointXY0* pt2;
  bool ownsPts;

 private:
  // An end's point, or TPoint2D::NullPt when it has none.
  const TPointXY0& End(int end) const;
};

// The null line: two points at (0,0). Made on first use, never destroyed.
WUXCOMMON_API const TLine& Line_Null();
