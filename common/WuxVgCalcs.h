#pragma once

#include <string>

#include "TPoint2D.h"
#include "TPointXY.h"
#include "WuxCommonExport.h"

// The stateless geometry calculator shared by every library through
// VgCalcs(): lines given by a slope and a point (a vertical line has the
// slope 1e8, and any slope of 1e7 or steeper counts as vertical), feet of
// perpendiculars, points on segments, circles, cartesian and clock angles,
// degree texts and frustum volumes. Its operations call each other
// virtually, so a subclass's override is seen everywhere. It reads the
// process-wide settings of TPoint2D (flip-y, long-lat, tolerance).
//
// A cartesian angle is counter-clockwise from the positive x axis; a clock
// angle is clockwise from north, in 0 to 2*pi. Output points are written
// with CopyXY; a null output is skipped.
class WUXCOMMON_API WuxVgCalcs {
 protected:
  // Normalised pi/2 - a: turns a cartesian angle into a clock angle and back.
  virtual double ConvertAngle(double a) const;
  // ":" and m, with a "0" before values below 10.
  virtual std::string minuteStr(double m) const;

 public:
  WuxVgCalcs() = default;
  WuxVgCalcs(const WuxVgCalcs&) = delete;
  WuxVgCalcs& operator=(const WuxVgCalcs&) = delete;

  // y of the line (m, p) at x; +-1e8 for a vertical line.
  virtual double Calc_Y(double x, double m, const TPointXY0& p) const;
  // x of the line (m, p) at y; p.x for a vertical line. A horizontal line
  // gives the IEEE result of the division by zero.
  virtual double Calc_X(double y, double m, const TPointXY0& p) const;
  // The crossing of two lines; false, out unchanged, for parallel lines.
  virtual bool Calc_IntSectPt(double m1, const TPointXY0& p1, double m2, const TPointXY0& p2,
                              TPointXY0* out) const;
  // The foot of q on the line (m, p).
  virtual TPointXY ClosestLinePt(double m, const TPointXY0& p, const TPointXY0& q) const;
  // The point of the segment nearest to q.
  virtual TPointXY ClosestSegPt(const TPointXY0& p1, const TPointXY0& p2, const TPointXY0& q) const;
  // Keeps the nearest point over many segments: when the segment comes
  // nearer to q than *bestDist, *best and *bestDist take its nearest point
  // and that distance.
  virtual void CheckSegPt(const TPointXY0& p1, const TPointXY0& p2, const TPointXY0& q,
                          TPointXY0* best, double* bestDist) const;
  virtual bool PtOnLine(double m, const TPointXY0& p, const TPointXY0& q) const;
  virtual bool PtOnSeg(const TPointXY0& p1, const TPointXY0& p2, const TPointXY0& q,
                       double tol) const;
  virtual double ToClockAngle(double a) const;
  // b - a brought into 0 to 2*pi.
  virtual double ClockDiff(double a, double b) const;
  virtual bool SameClockAngle(double a, double b) const;
  virtual bool AnglesWithinPI(double a, double b) const;
  virtual double RadToDegree(double a) const;
  virtual double DegreeToRad(double a) const;
  // "d:m:s" (or "d:m" with noSeconds) to decimal degrees; a leading minus
  // sign makes the whole value negative. Missing fields read as 0.
  virtual double DegreeMStoDec(std::string text, bool noSeconds) const;
  // Decimal degrees to "d:mm:ss" rounded to the nearest second, or "d:mm"
  // with the minutes' fraction when noSeconds is set. A negative angle gets
  // a leading minus sign.
  virtual std::string DegreeDecToMS(double deg, bool noSeconds) const;
  // a brought into 0 to 2*pi (both ends possible).
  virtual double Angle_Normalize(double a) const;
  virtual double ToNormalAngle(double a) const;
  virtual double ClockToSlope(double a) const;
  virtual bool GreaterDist(double a, double b, double tol) const;
  virtual bool zeroDist(double a, double tol) const;
  // p moved by d in the direction a, without the y-flip rule.
  virtual TPointXY PolarPt(const TPointXY0& p, double a, double d) const;
  virtual double AziToCart(double a, double b, bool flag) const;
  virtual double CartToAzi(double a, double b, bool flag) const;
  // out := p moved by d in the direction a with the y-flip rule.
  virtual void CalcAngDistPt(const TPointXY0& p, double a, double d, TPointXY0* out) const;
  // TPoint2D::get_distTolerance(false).
  virtual double DistanceTolerance() const;
  // Frustum of a cone: radius r at one end, changing by s per unit of height
  // h, volume v.
  virtual double CalcVolume_trap(double r, double s, double h) const;
  virtual double CalcHeight_trap(double v, double r, double s) const;
  // The radius of the other end; 0 when no frustum of height h on r holds v.
  virtual double CalcRadius_trap(double v, double r, double h) const;
  // The point of the circle (c, r) at the angle a, with the y-flip rule.
  virtual TPointXY FindCirclePt(const TPointXY0& c, double r, double a) const;
  virtual bool CircleContainsPt(const TPointXY0& c, double r, const TPointXY0& q) const;
  // The two crossings of the line (m, p) with the circle (c, r); false,
  // outputs unchanged, when the line misses it.
  virtual bool CircleLineInt(const TPointXY0& c, double r, double m, const TPointXY0& p,
                             TPointXY0* out1, TPointXY0* out2) const;
  // The part of the segment p1-p2 inside the circle (c, r), as two points:
  //   0  the line misses the circle (out1 p1, out2 p2);
  //  -1  both ends inside (out1 p1, out2 p2);
  //   1  only p1 inside: out1 p1, out2 the crossing where the segment leaves;
  //   2  only p2 inside: out1 the crossing where it enters, out2 p2;
  //   3  both ends outside, the segment crosses twice: out1 the crossing
  //      nearer p1, out2 the other;
  //  -2  both ends outside and the segment misses the circle (out1 p1,
  //      out2 p2).
  // Only crossings lying on the segment are returned.
  virtual signed char CircleLineSegInt(const TPointXY0& c, double r, const TPointXY0& p1,
                                       const TPointXY0& p2, TPointXY0* out1, TPointXY0* out2) const;
};

// The process-wide calculator; a borrowed pointer, never deleted.
WUXCOMMON_API WuxVgCalcs* VgCalcs();

// ClosestSegPt of the process-wide calculator on plain coordinates: the
// point (*x, *y) of the segment (x1, y1)-(x2, y2) nearest to (qx, qy), for
// searches that ask it about many segments.
WUXCOMMON_API void SegmentNearestPt(double x1, double y1, double x2, double y2, double qx,
                                    double qy, double* x, double* y);

// SegmentNearestPt for a search that asks it about many segments: the
// settings it reads (both distance tolerances and the margins of its test
// that a foot lies on the segment) are taken once, when the search is made,
// so a search is made anew after a setting changes.
class WUXCOMMON_API SegmentNearestSearch {
 public:
  SegmentNearestSearch();

  void Nearest(double x1, double y1, double x2, double y2, double qx, double qy, double* x,
               double* y) const;

 private:
  // Nearer than this to the line's point, q is its own foot.
  double pointTol;
  // A foot within this of the segment lies on it; onBox is its box test.
  double segTol;
  BoxPtTest onBox;
};
