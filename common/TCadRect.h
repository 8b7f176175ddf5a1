#pragma once

#include "TLine.h"
#include "TPointXY.h"
#include "TvgMatrix.h"
#include "WuxCommonExport.h"

class TPoint2D;

// The abstract rectangle other libraries take as an argument type. It is
// never deleted through this interface.
class WUXCOMMON_API TCadRect0 {
 public:
  virtual TPointXY0* MinPt() = 0;
  virtual TPointXY0* MaxPt() = 0;
  virtual void SetPoints(const TPointXY0& a, const TPointXY0& b) = 0;
  virtual double Height() const = 0;
  virtual double Width() const = 0;
  virtual double MaxX() const = 0;
  virtual double MaxY() const = 0;
  virtual double MinX() const = 0;
  virtual double MinY() const = 0;
  virtual bool Expand(const TPointXY0& p) = 0;
  virtual bool ContainsPt(const TPointXY0& p, double tol) const = 0;
  virtual bool ContainsRect(const TCadRect0* r, double tol) const = 0;
  virtual bool InfinExtents() const = 0;
  virtual void MidPoint(TPointXY0* p) const = 0;
  virtual double CalcArea() const = 0;

 protected:
  TCadRect0() = default;
  TCadRect0(const TCadRect0&) = default;
  TCadRect0& operator=(const TCadRect0&) = default;
  ~TCadRect0() = default;
};

// The axis-aligned extents rectangle: bounding boxes, windows, grid cells
// and search windows. A value type of two corners and an infinite-extents
// flag (an infinite rectangle contains and overlaps everything).
//
// SetPoints, Expand(point) and the single-coordinate setters keep the
// corners in order; the corner setters, CopyPts, set_Dimensions and the
// operators + and - store what they are given.
//
// Trap: the rotation state is process-wide. While set_rotate(true, a) is in
// force, every point given to SetPoints or Expand(point), in any rectangle
// of the process, is first turned into the rotated frame. A caller that
// switches it on gathers its extents, takes unrotate() of them and switches
// it off again before returning.
class WUXCOMMON_API TCadRect : public TCadRect0 {
 public:
  static double angle;
  static double sine;
  static double cosine;
  static double sin_rev;
  static double cos_rev;
  static bool rotateFlag;

  // Both corners (0,0), not infinite.
  TCadRect();
  // SetPoints(a, b): the rotation applies.
  TCadRect(const TPointXY0& a, const TPointXY0& b);
  TCadRect(const TCadRect& other);
  // Copies corners and flag, unrotated and as they are.
  TCadRect& operator=(const TCadRect& other);

  // The corners themselves; callers may write through them.
  TPointXY0* MinPt() override;
  TPointXY0* MaxPt() override;
  void SetPoints(const TPointXY0& a, const TPointXY0& b) override;
  double Height() const override;
  double Width() const override;
  double MaxX() const override;
  double MaxY() const override;
  double MinX() const override;
  double MinY() const override;
  // Grows the rectangle to hold p (turned into the rotated frame while the
  // rotation is on); true when it changed.
  bool Expand(const TPointXY0& p) override;
  // Within tol of the rectangle; a negative tol means the distance
  // tolerance. In long-lat mode tol is a distance in the unit, and the x
  // margin it gives widens with the latitude.
  bool ContainsPt(const TPointXY0& p, double tol) const override;
  // An overlap test: true when the two rectangles overlap or lie within tol
  // of each other, the same whichever is asked; a negative tol means the
  // distance tolerance. A null r overlaps nothing.
  bool ContainsRect(const TCadRect0* r, double tol) const override;
  bool InfinExtents() const override;
  void MidPoint(TPointXY0* p) const override;
  double CalcArea() const override;
  virtual ~TCadRect();
  virtual TPointXY MinPtVal() const;
  virtual TPointXY MaxPtVal() const;
  virtual void set_InfinExtents(bool on);
  // Anchor a, dragged corner b, aspect width / height. An aspect of 0 or one
  // that is not a number sets the plain rectangle of a and b.
  virtual void SetPoints_aspectX(const TPointXY0& a, const TPointXY0& b, double aspect);
  virtual void SetPoints_aspectY(const TPointXY0& a, const TPointXY0& b, double aspect);
  // The largest rectangle of the aspect anchored at a within the dragged one.
  virtual void set_Point_aspect(const TPointXY0& a, TPointXY0& b, double aspect);
  virtual void setRect(const TCadRect& r);
  // Infinite, or corners further apart than the distance tolerance.
  virtual bool valid() const;
  virtual double midX() const;
  virtual double midY() const;
  // The common part; NullRect when the rectangles do not overlap. Never
  // inverted: rectangles that only come within the tolerance of each other
  // meet in a line between them. An infinite rectangle gives the other one.
  virtual TCadRect Intersect(const TCadRect& r) const;
  // Where the segment crosses the border, when exactly one end is inside.
  virtual bool IntersectPt(const TLine& line, TPointXY0* out) const;
  // Grows to hold r; no rotation.
  virtual bool Expand(const TCadRect& r);
  // Lower or raise the corner c to p; the rectangle itself is untouched.
  virtual bool Expand_Min(const TPointXY0& p, TPointXY* c);
  virtual bool Expand_Max(const TPointXY0& p, TPointXY* c);
  virtual bool ExpandX(const TCadRect& r);
  virtual bool ExpandY(const TCadRect& r);
  // Exchanged with the other side when they would cross.
  virtual void set_MinX(double v);
  virtual void set_MinY(double v);
  virtual void set_MaxX(double v);
  virtual void set_MaxY(double v);
  virtual void set_MinPt(const TPointXY0& p);
  virtual void set_MaxPt(const TPointXY0& p);
  // Moves the rectangle so that its middle is p.
  virtual void set_MidPt(const TPointXY0& p);
  // Size d about the current middle; returns the size set, or the current
  // size when d has no area.
  virtual TPointXY set_Dimensions(TPointXY0& d);
  // Size d changed to the aspect: inside d when fit is set, around it
  // otherwise.
  virtual TPointXY set_Dimensions_aspect(TPointXY0& d, double aspect, bool fit);
  // The size of a rectangle about the same middle that reaches p.
  virtual TPointXY CalcDimensions(const TPointXY0& p) const;
  // The rectangle with y negated when flipy is on.
  virtual TCadRect Convert() const;
  // 0 on the border; a point inside gets its distance to the nearest edge.
  virtual double NearestDist(const TPointXY0& p) const;
  // The box of the four corners turned about c by a.
  virtual TCadRect Rotate(const TPointXY0& c, double a) const;
  virtual TCadRect Move(TPointXY0& offset) const;
  // The y of the screen's low and high side (by flipy).
  virtual double LowY() const;
  virtual double HighY() const;
  virtual TPointXY dimensions() const;
  virtual TPointXY TopLeft() const;
  virtual TPointXY BottomRight() const;
  virtual TPointXY LowLeft() const;
  virtual TPointXY HighLeft() const;
  virtual TPointXY LowRight() const;
  virtual TPointXY HighRight() const;
  virtual TLine MaxXLine() const;
  virtual TLine MinXLine() const;
  virtual TLine MaxYLine() const;
  virtual TLine MinYLine() const;
  // Undoes the rotated frame: the box, in the unrotated frame, of the four
  // corners of this rectangle taken back by the current rotation angle. The
  // result is not mapped into the rotated frame again, whether the rotation
  // is still on or not.
  virtual TCadRect unrotate() const;
  // The box of the four corners transformed by m about the middle.
  virtual TCadRect transform_matrix(const TvgMatrix& m) const;
  // Takes r's corners as they are; the flag stays.
  virtual void CopyPts(TCadRect0* r);

  // Sums and differences of the corners, not infinite.
  TCadRect operator+(const TCadRect& r) const;
  TCadRect operator-(const TCadRect& r) const;
  // Scaled about the middle by the factors s.x and s.y.
  TCadRect operator*(const TPoint2D& s) const;
  // Both corners within the distance tolerance.
  bool operator==(const TCadRect& r) const;

  static void set_rotate(bool on, double a);
  static double get_Angle();

 protected:
  TPointXY minPt;
  TPointXY maxPt;
  bool infinExtents;
};

// A rectangle that can be held inside a limit rectangle (views that must not
// leave a drawing's extents). The limit rectangle is borrowed and must
// outlive this one. setpoints, the aspect and dimension setters and Move
// clamp while limits are in force; SetPoints does not.
class WUXCOMMON_API TCadRect_limited : public TCadRect {
 public:
  TCadRect_limited();
  TCadRect_limited(const TPointXY0& a, const TPointXY0& b);

  ~TCadRect_limited() override;
  // Clamps b into the limits first.
  void set_Point_aspect(const TPointXY0& a, TPointXY0& b, double aspect) override;
  // Shrink d to fit the limits about the middle first (written back into d).
  TPointXY set_Dimensions(TPointXY0& d) override;
  TPointXY set_Dimensions_aspect(TPointXY0& d, double aspect, bool fit) override;
  // Clamps the offset in place so that the moved rectangle stays inside the
  // limits (flush with their maximum side when it is larger than they are).
  TCadRect Move(TPointXY0& offset) const override;

 protected:
  virtual void EnforceLimits(TPointXY0& a, TPointXY0& b) const;
  virtual void EnforceLimits2(TPointXY0& p) const;
  virtual void EnforceLimits_dim(TPointXY0& d) const;

 public:
  // Clamps a and b into the limits (the caller's points change), then
  // SetPoints.
  virtual void setpoints(TPointXY0& a, TPointXY0& b);
  // A null rectangle lifts the limits.
  virtual void setLimits(const TCadRect* r);

 protected:
  const TCadRect* limits;
  bool limited;

 private:
  bool Limited() const { return limited && limits != nullptr; }
};

// (0,0)-(0,0), not infinite: the result of an intersection of nothing.
WUXCOMMON_API const TCadRect& NullRect();
// (-1e8,-1e8)-(1e8,1e8), not flagged infinite.
WUXCOMMON_API const TCadRect& infinRect();
