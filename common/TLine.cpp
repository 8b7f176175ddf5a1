/*
 * Implements a line whose two ends are point pointers, either owned or borrowed. Every measurement
 * reads the ends through End, which puts the null point in place of a missing end, and passes them
 * to the plane and vector-calculation helpers. Ownership matters only in the destructor and in
 * SharePt. setPoint, setpoints and assignment only write coordinates into the points already held
 * and never swap the pointers.
 */
#include "TLine.h"

#include <cmath>

#include "TPoint2D.h"
#include "TSharedPt.h"
#include "WuxNeverDestroyed.h"
#include "WuxPlane.h"
#include "WuxVgCalcs.h"

TLine::TLine() : pt1(new TPointXY()), pt2(new TPointXY()), ownsPts(true) {}

TLine::TLine(TPointXY0* p1, TPointXY0* p2, bool owns) : pt1(p1), pt2(p2), ownsPts(owns) {}

TLine::TLine(const TPointXY0& a, const TPointXY0& b)
    : pt1(new TPointXY()), pt2(new TPointXY()), ownsPts(true) {
  setpoints(a, b);
}

TLine::TLine(const TLine& other)
    : pt1(new TPointXY(other.Pt1Val())), pt2(new TPointXY(other.Pt2Val())), ownsPts(true) {}

TLine::~TLine() {
  // A borrowing line leaves its points to their owner.
  if (!ownsPts) return;
  // One plain point in both ends is released once; a shared point held in
  // both ends carries a reference for each.
  if (pt1 == pt2 && pt1 != nullptr && !pt1->IsShareable()) pt2 = nullptr;
  TSharedPt::DeletePt(&pt1);
  TSharedPt::DeletePt(&pt2);
}

void TLine::setPointPtr(int end, TPointXY0* p) {
  if (end == 1) pt1 = p;
  if (end == 2) pt2 = p;
}

TPointXY0* TLine::getPointPtr(int end) const {
  if (end == 1) return pt1;
  if (end == 2) return pt2;
  // setPoint rejects other ends before calling this, so it never writes into this shared null
  // point.
  return &TPoint2D::NullPt();
}

void TLine::SharePt(int end, TPointXY0** slot) {
  if ((end != 1 && end != 2) || !ownsPts) return;
  TPointXY0* target = getPointPtr(end);
  // target is passed by address so that AssignPt can put a point in it; setPointPtr then stores
  // that point in the end.
  TSharedPt::AssignPt(slot, &target);
  setPointPtr(end, target);
}

void TLine::setPoint(int end, const TPointXY0& p) {
  if (end != 1 && end != 2) return;
  if (TPointXY0* target = getPointPtr(end)) target->CopyXY(p);
}

TPointXY0* TLine::Pt1() const {
  return pt1;
}

TPointXY0* TLine::Pt2() const {
  return pt2;
}

const TPointXY0& TLine::End(int end) const {
  const TPointXY0* p = end == 1 ? Pt1() : Pt2();
  return p != nullptr ? *p : TPoint2D::NullPt();
}

TPointXY TLine::Pt1Val() const {
  return TPointXY(End(1));
}

TPointXY TLine::Pt2Val() const {
  return TPointXY(End(2));
}

void TLine::setpoints(const TPointXY0& a, const TPointXY0& b) {
  // Copies are taken first so that a or b may be this line's own points; setpoints(*Pt2(), *Pt1())
  // still swaps the ends instead of reading an end already overwritten.
  const TPointXY first(a), second(b);
  if (TPointXY0* p = Pt1()) p->CopyXY(first);
  if (TPointXY0* p = Pt2()) p->CopyXY(second);
}

// GetExtents and PointToOffset, which need rectangles, are in
// TLineExtents.cpp: rectangles build on lines.

double TLine::Length() const {
  return PointDistance(End(1), End(2));
}

double TLine::Cord_Length() const {
  return PlaneDistance(End(1), End(2));
}

double TLine::Angle(bool flipRule) const {
  return PointAngle(End(1), End(2), flipRule);
}

double TLine::Slope() const {
  return PlaneSlope(End(1), End(2));
}

TPointXY TLine::OffsetToPoint(double t) const {
  // t scales the chord length along the direction of Angle(false) from the first point, so t 0
  // gives the first point and larger t moves towards the second.
  const double length = Cord_Length();
  const double theta = Angle(false);
  const TPointXY first(End(1));
  return TPointXY(first.getX() + t * length * std::cos(theta),
                  first.getY() + t * length * std::sin(theta));
}

TPointXY TLine::ClosestPt(const TPointXY0& p) const {
  // Only the slope and the first point are used, so the foot may lie outside the segment.
  return VgCalcs()->ClosestLinePt(Slope(), End(1), p);
}

bool TLine::IntersectPt(const TLine& other, TPointXY0* out) const {
  return VgCalcs()->Calc_IntSectPt(Slope(), End(1), other.Slope(), other.End(1), out);
}

bool TLine::OnLine(const TPointXY0& p, bool segment, double tol) const {
  if (segment) return VgCalcs()->PtOnSeg(End(1), End(2), p, tol);
  return VgCalcs()->PtOnLine(Slope(), End(1), p);
}

TPointXY TLine::midPt() const {
  const TPointXY first(End(1)), second(End(2));
  return TPointXY((first.getX() + second.getX()) * 0.5, (first.getY() + second.getY()) * 0.5);
}

TLine& TLine::operator=(const TLine& other) {
  // The check skips copying a line onto itself; the pointers and the ownership never change.
  if (this != &other) setpoints(other.End(1), other.End(2));
  return *this;
}

bool TLine::operator==(const TLine& other) const {
  // Ends are matched in order, so a line and its reverse are unequal unless their ends coincide.
  return PointDistance(End(1), other.End(1)) <= TPoint2D::distTolerance &&
         PointDistance(End(2), other.End(2)) <= TPoint2D::distTolerance;
}

const TLine& Line_Null() {
  static WuxNeverDestroyed<TLine> line;
  return line.get();
}
