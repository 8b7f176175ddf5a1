/*
 * Plane and angle calculations on TPointXY0 points, with one shared WuxVgCalcs instance handed out
 * by VgCalcs. A line is given as a slope and a point; a slope whose size reaches kVerticalLimit
 * stands for a vertical line. The anonymous helpers work on bare coordinates, so
 * SegmentNearestSearch can repeat ClosestSegPt without a calculator object. Tolerances come from
 * TPoint2D::get_distTolerance, the segment one (true) for on-segment checks and the point one
 * (false) elsewhere, and TPoint2D::flipy decides which way a positive sine moves y.
 */
#include "WuxVgCalcs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "TPoint2D.h"
#include "WuxConstants.h"
#include "WuxNeverDestroyed.h"
#include "WuxPlane.h"
#include "WuxStrUtils.h"

namespace {

using wux::kPi;
using wux::kZeroTol;

constexpr double kTwoPi = 2 * kPi;
// Slopes at least this steep are vertical lines.
constexpr double kVerticalLimit = 1e7;

bool Vertical(double m) {
  // A slope counts as vertical once its size is above 1e7 - kZeroTol.
  return kVerticalLimit - std::fabs(m) < kZeroTol;
}

void Put(TPointXY0* out, const TPointXY0& p) {
  // A null out throws the point away, so callers that need only the yes/no answer pass none.
  if (out != nullptr) out->CopyXY(p);
}

// True when (qx, qy) lies within the test's margins of the box of the
// segment, the box taken in the frame of the points whatever the rectangle
// rotation state.
bool SegmentBoxHolds(const BoxPtTest& box, double x1, double y1, double x2, double y2, double qx,
                     double qy) {
  // The box is built from min/max corners, so the order of the segment's ends does not matter.
  return box.Holds(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), qx, qy);
}

// The same within tol.
bool SegmentBoxHolds(double x1, double y1, double x2, double y2, double qx, double qy, double tol) {
  return SegmentBoxHolds(BoxPtTest(tol), x1, y1, x2, y2, qx, qy);
}

// Calc_Y: y of the line of slope m through (px, py) at x.
double LineY(double x, double m, double px, double py) {
  // A vertical line has no single y, so the answer is ±kInfinity by the slope's sign.
  if (Vertical(m)) return m < 0.0 ? -wux::kInfinity : wux::kInfinity;
  return py + m * (x - px);
}

// The crossing of two lines through (x1, y1) and (x2, y2), neither of them
// vertical and not parallel.
void Crossing(double m1, double x1, double y1, double m2, double x2, double y2, double* x,
              double* y) {
  *x = (m1 * x1 - m2 * x2 + y2 - y1) / (m1 - m2);
  *y = m1 * *x + y1 - m1 * x1;
}

// PtOnSeg, box being BoxPtTest(tol).
bool OnSegment(const BoxPtTest& box, double x1, double y1, double x2, double y2, double qx,
               double qy, double tol) {
  if (!SegmentBoxHolds(box, x1, y1, x2, y2, qx, qy)) return false;
  // q is on the segment when the way through q is within tol of the direct length, that is, |p1p2|
  // - |p1q| - |qp2| is near zero. The box test first rules out far points cheaply.
  return std::fabs(PlaneHypot(x1 - x2, y1 - y2) - PlaneHypot(x1 - qx, y1 - qy) -
                   PlaneHypot(x2 - qx, y2 - qy)) < tol;
}

// ClosestLinePt of q on the line of slope m through p, with PtOnLine and
// Calc_IntSectPt as this class has them; pointTol is the distance tolerance
// of PtOnLine.
void LineFoot(double m, double px, double py, double qx, double qy, double pointTol, double* fx,
              double* fy) {
  // The foot on a horizontal line lies straight above or below q.
  if (std::fabs(m) <= kZeroTol) {
    *fx = qx, *fy = py;
    return;
  }
  // A q already on the line, being within pointTol of p or at the same slope from p, is its own
  // foot.
  if (PointDistanceInline(px, py, qx, qy) < pointTol ||
      std::fabs(m - PlaneSlopeXY(px, py, qx, qy)) <= kZeroTol) {
    *fx = qx, *fy = qy;
    return;
  }
  // The crossing with the perpendicular through q; none for parallel lines
  // leaves the foot at (0,0).
  const double m2 = -1.0 / m;
  *fx = 0.0, *fy = 0.0;
  if (std::fabs(m2 - m) <= kZeroTol) return;
  // For a vertical m, the foot is at p's x on q's nearly level perpendicular. When m is flat
  // enough for m2 to be vertical, the foot is at q's x on the line itself.
  if (Vertical(m)) {
    *fx = px, *fy = LineY(px, m2, qx, qy);
  } else if (Vertical(m2)) {
    *fx = qx, *fy = LineY(qx, m, px, py);
  } else {
    Crossing(m, px, py, m2, qx, qy, fx, fy);
  }
}

}  // namespace

double WuxVgCalcs::ConvertAngle(double a) const {
  // a goes to pi/2 - a, a map that is its own inverse, so ToClockAngle and ToNormalAngle share it:
  // 0 gives pi/2 and pi/2 gives 0.
  return Angle_Normalize(kPi / 2 - a);
}

std::string WuxVgCalcs::minuteStr(double m) const {
  // Values below 10 get one leading zero: 5 gives ":05" and 12.5 gives ":12.5".
  return std::string(":") + (m < 10.0 ? "0" : "") + stringify(m, wux::kTextZero);
}

double WuxVgCalcs::Calc_Y(double x, double m, const TPointXY0& p) const {
  return LineY(x, m, p.getX(), p.getY());
}

double WuxVgCalcs::Calc_X(double y, double m, const TPointXY0& p) const {
  if (Vertical(m)) return p.getX();
  // This solves y - py = m(x - px) for x: m 2 through (1,1) with y 5 gives 3. A vertical line
  // gives p's x for any y.
  return (p.getX() * m + (y - p.getY())) / m;
}

bool WuxVgCalcs::Calc_IntSectPt(double m1, const TPointXY0& p1, double m2, const TPointXY0& p2,
                                TPointXY0* out) const {
  // Slopes within kZeroTol count as parallel and report no crossing, leaving out untouched.
  if (std::fabs(m2 - m1) <= kZeroTol) return false;
  if (Vertical(m1)) {
    // A vertical first line fixes x at p1's, and y comes from the second line there.
    Put(out, TPointXY(p1.getX(), Calc_Y(p1.getX(), m2, p2)));
  } else if (Vertical(m2)) {
    Put(out, TPointXY(p2.getX(), Calc_Y(p2.getX(), m1, p1)));
  } else {
    double x, y;
    // For m1 1 through (0,0) and m2 -1 through (2,0), the crossing is (1,1).
    Crossing(m1, p1.getX(), p1.getY(), m2, p2.getX(), p2.getY(), &x, &y);
    Put(out, TPointXY(x, y));
  }
  return true;
}

TPointXY WuxVgCalcs::ClosestLinePt(double m, const TPointXY0& p, const TPointXY0& q) const {
  if (std::fabs(m) <= kZeroTol) return TPointXY(q.getX(), p.getY());
  if (PtOnLine(m, p, q)) return TPointXY(q);
  TPointXY foot(0.0, 0.0);
  // The foot is the crossing with the perpendicular through q: m 1 through (0,0) and q (2,0) give
  // (1,1). If no crossing is found, the foot stays (0,0).
  Calc_IntSectPt(m, p, -1.0 / m, q, &foot);
  return foot;
}

TPointXY WuxVgCalcs::ClosestSegPt(const TPointXY0& p1, const TPointXY0& p2,
                                  const TPointXY0& q) const {
  // The foot is taken on the line through p2. A foot off the segment by the segment tolerance
  // falls back to the nearer end point.
  const TPointXY foot = ClosestLinePt(PlaneSlope(p1, p2), p2, q);
  if (PtOnSeg(p1, p2, foot, TPoint2D::get_distTolerance(true))) return foot;
  return PlaneDistance(foot, p1) < PlaneDistance(foot, p2) ? TPointXY(p1) : TPointXY(p2);
}

void WuxVgCalcs::CheckSegPt(const TPointXY0& p1, const TPointXY0& p2, const TPointXY0& q,
                            TPointXY0* best, double* bestDist) const {
  // The segment's box grown by the best distance so far skips segments that cannot beat it, so
  // *bestDist must hold a starting value before the first call.
  if (bestDist == nullptr ||
      !SegmentBoxHolds(p1.getX(), p1.getY(), p2.getX(), p2.getY(), q.getX(), q.getY(), *bestDist)) {
    return;
  }
  const TPointXY nearest = ClosestSegPt(p1, p2, q);
  const double d = PointDistance(nearest, q);
  // Only a strictly smaller distance wins, so among equal candidates the first one checked stays.
  if (d < *bestDist) {
    Put(best, nearest);
    *bestDist = d;
  }
}

bool WuxVgCalcs::PtOnLine(double m, const TPointXY0& p, const TPointXY0& q) const {
  // Points within the distance tolerance count as on any line; otherwise the slope from p to q
  // must match m within kZeroTol.
  if (PointDistance(p, q) < DistanceTolerance()) return true;
  return std::fabs(m - PlaneSlope(p, q)) <= kZeroTol;
}

bool WuxVgCalcs::PtOnSeg(const TPointXY0& p1, const TPointXY0& p2, const TPointXY0& q,
                         double tol) const {
  return OnSegment(BoxPtTest(tol), p1.getX(), p1.getY(), p2.getX(), p2.getY(), q.getX(), q.getY(),
                   tol);
}

double WuxVgCalcs::ToClockAngle(double a) const {
  return ConvertAngle(a);
}

double WuxVgCalcs::ClockDiff(double a, double b) const {
  return NormalizeAngle(b - a, false);
}

bool WuxVgCalcs::SameClockAngle(double a, double b) const {
  const double d = ClockDiff(a, b);
  // A difference near zero or near a full turn counts as the same angle, within pi/1000, which is
  // 0.18 degrees.
  return d < kPi / 1000 || d > kTwoPi - kPi / 1000;
}

bool WuxVgCalcs::AnglesWithinPI(double a, double b) const {
  // True when b lies less than half a turn from a in the direction ClockDiff measures.
  return ClockDiff(a, b) < kPi;
}

double WuxVgCalcs::RadToDegree(double a) const {
  return a / kPi * 180.0;
}

double WuxVgCalcs::DegreeToRad(double a) const {
  return a / 180.0 * kPi;
}

double WuxVgCalcs::DegreeMStoDec(std::string text, bool noSeconds) const {
  const std::string degrees = GetStrField(&text, ":", 0, 0, true);
  // The sign comes from the degrees text alone and applies to the whole value, so "-10:30" gives
  // -10.5, not -9.5. With seconds, "10:30:36" gives 10.51, the seconds ending at a comma.
  const bool negative = negstr(degrees.c_str());
  double value = std::fabs(StrToD(degrees));
  value += StrToD(GetStrField(&text, ":", 0, 0, true)) / 60.0;
  if (!noSeconds) value += StrToD(GetStrField(&text, ",", 0, 0, true)) / 3600.0;
  return negative ? -value : value;
}

std::string WuxVgCalcs::DegreeDecToMS(double deg, bool noSeconds) const {
  const std::string sign = deg < 0.0 ? "-" : "";
  const double magnitude = std::fabs(deg);
  if (noSeconds) {
    double whole = std::floor(magnitude);
    double minutes = (magnitude - whole) * 60.0;
    // Minutes that their six-digit text would show as 60 carry into the
    // degrees instead.
    if (stringify(minutes, wux::kTextZero) == "60") {
      whole += 1.0;
      minutes = 0.0;
    }
    // Without seconds, 10.5 gives "10:30".
    return sign + stringify(whole, wux::kTextZero) + minuteStr(minutes);
  }
  // The value is rounded to whole seconds before it is split, so carries reach minutes and degrees
  // first: 10.51 gives 37836 seconds and "10:30:36".
  const double seconds = std::round(magnitude * 3600.0);
  const double whole = std::floor(seconds / 3600.0);
  const double rest = seconds - whole * 3600.0;
  const double minutes = std::floor(rest / 60.0);
  return sign + stringify(whole, wux::kTextZero) + minuteStr(minutes) +
         minuteStr(rest - minutes * 60.0);
}

double WuxVgCalcs::Angle_Normalize(double a) const {
  return NormalizeAngle(a, false);
}

double WuxVgCalcs::ToNormalAngle(double a) const {
  return ConvertAngle(a);
}

double WuxVgCalcs::ClockToSlope(double a) const {
  // Clock angle 0 becomes pi/2, whose tangent is huge and so counts as vertical.
  return std::tan(ToNormalAngle(a));
}

bool WuxVgCalcs::GreaterDist(double a, double b, double tol) const {
  return a - b > tol;
}

bool WuxVgCalcs::zeroDist(double a, double tol) const {
  return std::fabs(a) < tol;
}

TPointXY WuxVgCalcs::PolarPt(const TPointXY0& p, double a, double d) const {
  return TPointXY(p.getX() + d * std::cos(a), p.getY() + d * std::sin(a));
}

double WuxVgCalcs::AziToCart(double a, double b, bool flag) const {
  return NormalizeAngle(flag ? b - a : a + kTwoPi - b, true);
}

double WuxVgCalcs::CartToAzi(double a, double b, bool flag) const {
  return NormalizeAngle(flag ? b - a : a + b - kTwoPi, true);
}

void WuxVgCalcs::CalcAngDistPt(const TPointXY0& p, double a, double d, TPointXY0* out) const {
  const double dy = d * std::sin(a);
  // y grows with the sine only when TPoint2D::flipy is set; otherwise the offset is subtracted,
  // unlike in PolarPt.
  Put(out, TPointXY(p.getX() + d * std::cos(a), p.getY() + (TPoint2D::flipy ? dy : -dy)));
}

double WuxVgCalcs::DistanceTolerance() const {
  return TPoint2D::get_distTolerance(false);
}

double WuxVgCalcs::CalcVolume_trap(double r, double s, double h) const {
  // s is the change of radius per unit of height, so the far radius is r + s*h: r 1, s 1 and h 1
  // give a far radius of 2 and a volume of 7pi/3. A near-zero s gives the cylinder pi r^2 h.
  if (std::fabs(s) <= kZeroTol) return kPi * r * r * h;
  const double other = r + s * h;
  return kPi * h * (r * other + r * r + other * other) / 3.0;
}

double WuxVgCalcs::CalcHeight_trap(double v, double r, double s) const {
  if (std::fabs(s) <= kZeroTol) return v / (r * r) / kPi;
  // The frustum is extended to its apex. q = r/s is the apex height at radius r, toApex is the
  // whole cone's volume, and its height h minus |q| is the frustum's height: v 7pi/3, r 1 and s 1
  // give q 1, h 2 and a height of 1.
  const double q = r / s;
  const double toApex = v + r * r * kPi * q / 3.0;
  const double h = std::pow(std::fabs(3.0 * toApex / (s * s * kPi)), 1.0 / 3.0);
  return std::fabs(h - std::fabs(q));
}

double WuxVgCalcs::CalcRadius_trap(double v, double r, double h) const {
  // v = pi*h*(r*R + r^2 + R^2)/3 solved for the other radius R.
  if (!(h > 0.0)) return 0.0;
  // With v 7pi/3, r 1 and h 1, the discriminant is 25, so the radius is (5 - 1) / 2 = 2. A radius
  // within tolerance of zero, scaled by r's size, gives 0.
  const double discriminant = 12.0 * v / (kPi * h) - 3.0 * r * r;
  if (!(discriminant >= 0.0)) return 0.0;
  const double radius = (std::sqrt(discriminant) - r) / 2.0;
  return radius > kZeroTol * std::max(1.0, std::fabs(r)) ? radius : 0.0;
}

TPointXY WuxVgCalcs::FindCirclePt(const TPointXY0& c, double r, double a) const {
  const double dy = r * std::sin(a);
  return TPointXY(c.getX() + r * std::cos(a), c.getY() + (TPoint2D::flipy ? dy : -dy));
}

bool WuxVgCalcs::CircleContainsPt(const TPointXY0& c, double r, const TPointXY0& q) const {
  // A point within the distance tolerance outside the circle still counts as inside.
  return PointDistance(c, q) < r + DistanceTolerance();
}

bool WuxVgCalcs::CircleLineInt(const TPointXY0& c, double r, double m, const TPointXY0& p,
                               TPointXY0* out1, TPointXY0* out2) const {
  const TPointXY foot = ClosestLinePt(m, p, c);
  const double g = PointDistance(c, foot);
  if (!(g <= r)) return false;
  // half is the half-angle of the chord seen from the centre. g/r is kept at most 1 against
  // rounding, and a zero radius gives 0.
  const double half = r > 0.0 ? std::acos(std::min(1.0, g / r)) : 0.0;
  double phi = 0.0;
  if (g < DistanceTolerance()) {
    // The line runs through the centre: go across it from the direction of
    // the line, taken at a second point of it when p is the centre itself.
    TPointXY along(p);
    if (PointDistance(c, p) < DistanceTolerance()) {
      along =
          Vertical(m) ? TPointXY(p.getX(), p.getY() + 1.0) : TPointXY(p.getX() + 1.0, p.getY() + m);
    }
    phi = PointCourse(c, along) + kPi / 2;
  } else {
    phi = PointAngle(c, foot, true);
  }
  // The two crossings lie half an angle either side of phi.
  Put(out1, FindCirclePt(c, r, phi + half));
  Put(out2, FindCirclePt(c, r, phi - half));
  return true;
}

signed char WuxVgCalcs::CircleLineSegInt(const TPointXY0& c, double r, const TPointXY0& p1,
                                         const TPointXY0& p2, TPointXY0* out1,
                                         TPointXY0* out2) const {
  // Copies are taken first because out1 or out2 may be p1 or p2, and writing them would change the
  // ends. Both outputs start as the ends.
  const TPointXY a(p1), b(p2);
  Put(out1, a);
  Put(out2, b);
  TPointXY cross1(a), cross2(b);
  if (!CircleLineInt(c, r, PlaneSlope(a, b), b, &cross1, &cross2)) return 0;
  const bool in1 = PointDistance(c, a) < r;
  const bool in2 = PointDistance(c, b) < r;
  // Both ends strictly inside means no crossing lies on the segment; the outputs stay the ends.
  if (in1 && in2) return -1;

  // Each crossing's place along the segment: 0 at p1, 1 at p2.
  const double dx = b.getX() - a.getX(), dy = b.getY() - a.getY();
  const double length2 = dx * dx + dy * dy;
  auto along = [&](const TPointXY& x) {
    return length2 > 0.0 ? ((x.getX() - a.getX()) * dx + (x.getY() - a.getY()) * dy) / length2
                         : 0.0;
  };
  // The crossings are ordered by their place along the segment, so cross1 is the one nearer p1.
  double t1 = along(cross1), t2 = along(cross2);
  if (t2 < t1) {
    std::swap(cross1, cross2);
    std::swap(t1, t2);
  }
  // With only p1 inside, the segment leaves through the crossing ahead, and out1 stays p1.
  if (in1) {
    Put(out2, cross2);
    return 1;
  }
  if (in2) {
    Put(out1, cross1);
    return 2;
  }
  // slack turns the distance tolerance into a fraction of the length, so crossings just past an
  // end still count: a length of 10 with a tolerance of 0.01 gives 0.001.
  const double slack = length2 > 0.0 ? DistanceTolerance() / std::sqrt(length2) : 0.0;
  // A segment of no length outside the circle has no crossing, whatever its
  // line does.
  const bool onSegment = length2 > 0.0 && t1 >= -slack && t2 <= 1.0 + slack;
  // -2 means both ends are outside and the crossings are not both on the segment; 3 means the
  // segment crosses the circle twice.
  if (!onSegment) return -2;
  Put(out1, cross1);
  Put(out2, cross2);
  return 3;
}

void SegmentNearestPt(double x1, double y1, double x2, double y2, double qx, double qy, double* x,
                      double* y) {
  // A fresh search for each call reads the tolerances anew.
  SegmentNearestSearch().Nearest(x1, y1, x2, y2, qx, qy, x, y);
}

// onBox is built from segTol, which relies on segTol being declared before onBox, since members
// initialise in declaration order.
SegmentNearestSearch::SegmentNearestSearch()
    : pointTol(TPoint2D::get_distTolerance(false)),
      segTol(TPoint2D::get_distTolerance(true)),
      onBox(segTol) {}

// ClosestSegPt as the calculator has it.
void SegmentNearestSearch::Nearest(double x1, double y1, double x2, double y2, double qx, double qy,
                                   double* x, double* y) const {
  // The foot is taken through (x2, y2), as ClosestSegPt takes it through p2.
  LineFoot(PlaneSlopeXY(x1, y1, x2, y2), x2, y2, qx, qy, pointTol, x, y);
  if (OnSegment(onBox, x1, y1, x2, y2, *x, *y, segTol)) return;
  // A tie goes to the second end point.
  const bool first = PlaneHypot(*x - x1, *y - y1) < PlaneHypot(*x - x2, *y - y2);
  *x = first ? x1 : x2;
  *y = first ? y1 : y2;
}

WuxVgCalcs* VgCalcs() {
  // A function-local static is built once on the first call, with initialisation safe across
  // threads, and every caller shares that one object.
  static WuxNeverDestroyed<WuxVgCalcs> calcs;
  return &calcs.get();
}
