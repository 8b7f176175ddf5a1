/*
 * Implements an axis-aligned rectangle held as a min and a max corner plus an infinite-extents
 * flag, and a subclass that clamps edits into a borrowed limit rectangle. Points entering through
 * SetPoints or Expand(point) pass through IntoFrame, which reads the static rotation state that
 * set_rotate writes, so that state must be set before extents are gathered and unrotate() taken
 * afterwards. Queries such as ContainsRect, Intersect and NearestDist read the stored corners
 * directly. The by-value transforms build new rectangles either through SetPoints or through
 * CornersRect, which stores corners without rotating them. NullRect and infinRect are process-wide
 * instances built once and never destroyed.
 */
#include "TCadRect.h"

#include <algorithm>
#include <cmath>

#include "TPoint2D.h"
#include "WuxConstants.h"
#include "WuxNeverDestroyed.h"
#include "WuxPlane.h"
#include "WuxStrUtils.h"

namespace {

// A point turned into the rotated frame while the rotation is on.
TPointXY IntoFrame(const TPointXY0& p) {
  // With the rotation off the point passes through unchanged; otherwise it is turned using the
  // cosine and sine that set_rotate stored, so those must match the current angle.
  if (!TCadRect::rotateFlag) return TPointXY(p);
  return PlaneRotated(p.getX(), p.getY(), TCadRect::cosine, TCadRect::sine);
}

// Rejects zero, NaN and either infinity, the aspects that would divide by zero or give no number
// in the aspect setters.
bool UsableAspect(double aspect) {
  return std::isfinite(aspect) && aspect != 0.0;
}

// Gives 0 for 0 and also for NaN, since neither comparison holds, so a zero drag component stays
// zero after scaling.
double SignOf(double v) {
  return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0);
}

// A rectangle of the two corners as they are, whatever rotation is in force.
TCadRect CornersRect(const TPointXY0& low, const TPointXY0& high) {
  // Uses the corner setters rather than SetPoints, so neither rotation nor reordering happens; the
  // caller must pass the low corner first.
  TCadRect r;
  r.set_MinPt(low);
  r.set_MaxPt(high);
  return r;
}

// The same for a box.
TCadRect BoxRect(const PlaneBox& box) {
  return CornersRect(TPointXY(box.minX, box.minY), TPointXY(box.maxX, box.maxY));
}

}  // namespace

// The identity rotation: angle 0 with cosine 1 and sine 0, so IntoFrame changes nothing until
// set_rotate gives an angle.
double TCadRect::angle = 0.0;
double TCadRect::sine = 0.0;
double TCadRect::cosine = 1.0;
double TCadRect::sin_rev = 0.0;
double TCadRect::cos_rev = 1.0;
bool TCadRect::rotateFlag = false;

// ---- Construction -----------------------------------------------------------

TCadRect::TCadRect() : minPt(0.0, 0.0), maxPt(0.0, 0.0), infinExtents(false) {}

// Starts from the zero rectangle, then orders the corners through SetPoints: a=(5,1) and b=(2,4)
// give min (2,1) and max (5,4).
TCadRect::TCadRect(const TPointXY0& a, const TPointXY0& b) : TCadRect() {
  SetPoints(a, b);
}

// Copies the corners as stored, with no rotation or reordering, unlike the two-point constructor.
TCadRect::TCadRect(const TCadRect& other)
    : TCadRect0(), minPt(other.minPt), maxPt(other.maxPt), infinExtents(other.infinExtents) {}

// Each coordinate is read and then written back, so self-assignment leaves the rectangle as it
// was.
TCadRect& TCadRect::operator=(const TCadRect& other) {
  minPt.SetXY(other.minPt.getX(), other.minPt.getY());
  maxPt.SetXY(other.maxPt.getX(), other.maxPt.getY());
  infinExtents = other.infinExtents;
  return *this;
}

TCadRect::~TCadRect() = default;

// ---- Corners and sizes ------------------------------------------------------

TPointXY0* TCadRect::MinPt() {
  return &minPt;
}

TPointXY0* TCadRect::MaxPt() {
  return &maxPt;
}

TPointXY TCadRect::MinPtVal() const {
  return TPointXY(MinX(), MinY());
}

TPointXY TCadRect::MaxPtVal() const {
  return TPointXY(MaxX(), MaxY());
}

// fabs keeps the size non-negative even for an inverted rectangle left by the corner setters or
// operator-.
double TCadRect::Height() const {
  return std::fabs(MaxY() - MinY());
}

double TCadRect::Width() const {
  return std::fabs(MaxX() - MinX());
}

double TCadRect::MaxX() const {
  return maxPt.getX();
}

double TCadRect::MaxY() const {
  return maxPt.getY();
}

double TCadRect::MinX() const {
  return minPt.getX();
}

double TCadRect::MinY() const {
  return minPt.getY();
}

double TCadRect::CalcArea() const {
  return Width() * Height();
}

TPointXY TCadRect::dimensions() const {
  return TPointXY(Width(), Height());
}

double TCadRect::midX() const {
  return (MaxX() + MinX()) * 0.5;
}

double TCadRect::midY() const {
  return (MaxY() + MinY()) * 0.5;
}

void TCadRect::MidPoint(TPointXY0* p) const {
  if (p != nullptr) p->SetXY(midX(), midY());
}

// Each size is twice the distance from the middle on that axis: with the middle at (0,0) and p at
// (3,-2) the result is (6,4).
TPointXY TCadRect::CalcDimensions(const TPointXY0& p) const {
  return TPointXY(2 * std::fabs(p.getX() - midX()), 2 * std::fabs(p.getY() - midY()));
}

bool TCadRect::InfinExtents() const {
  return infinExtents;
}

void TCadRect::set_InfinExtents(bool on) {
  infinExtents = on;
}

// With flipy on the low side is the smaller y, otherwise the larger; HighY takes the opposite one.
double TCadRect::LowY() const {
  return TPoint2D::flipy ? MinY() : MaxY();
}

double TCadRect::HighY() const {
  return TPoint2D::flipy ? MaxY() : MinY();
}

TPointXY TCadRect::TopLeft() const {
  return TPointXY(MinX(), MaxY());
}

TPointXY TCadRect::BottomRight() const {
  return TPointXY(MaxX(), MinY());
}

TPointXY TCadRect::LowLeft() const {
  return TPointXY(MinX(), LowY());
}

TPointXY TCadRect::HighLeft() const {
  return TPointXY(MinX(), HighY());
}

TPointXY TCadRect::LowRight() const {
  return TPointXY(MaxX(), LowY());
}

TPointXY TCadRect::HighRight() const {
  return TPointXY(MaxX(), HighY());
}

TLine TCadRect::MaxXLine() const {
  return TLine(TPointXY(MaxX(), MaxY()), TPointXY(MaxX(), MinY()));
}

TLine TCadRect::MinXLine() const {
  return TLine(TPointXY(MinX(), MaxY()), TPointXY(MinX(), MinY()));
}

TLine TCadRect::MaxYLine() const {
  return TLine(TPointXY(MinX(), MaxY()), TPointXY(MaxX(), MaxY()));
}

TLine TCadRect::MinYLine() const {
  return TLine(TPointXY(MinX(), MinY()), TPointXY(MaxX(), MinY()));
}

// ---- Setting ----------------------------------------------------------------

void TCadRect::SetPoints(const TPointXY0& a, const TPointXY0& b) {
  // Only a is turned here, while b is turned inside Expand, so each corner reaches the rotated
  // frame exactly once. Seeding both corners with the first point and then expanding by the second
  // orders them whichever way round they arrive.
  const TPointXY first = IntoFrame(a);
  const TPointXY second(b);
  minPt.CopyXY(first);
  maxPt.CopyXY(first);
  Expand(second);
}

bool TCadRect::Expand(const TPointXY0& p) {
  // The point is turned before both corner tests, so min and max compare the same rotated
  // coordinates. The result is true when either corner moved.
  const TPointXY q = IntoFrame(p);
  const bool lowered = Expand_Min(q, &minPt);
  const bool raised = Expand_Max(q, &maxPt);
  return lowered || raised;
}

bool TCadRect::Expand(const TCadRect& r) {
  // r's corners are taken as stored, in whatever frame r was built in, so no rotation is applied.
  const bool lowered = Expand_Min(r.minPt, &minPt);
  const bool raised = Expand_Max(r.maxPt, &maxPt);
  return lowered || raised;
}

bool TCadRect::Expand_Min(const TPointXY0& p, TPointXY* c) {
  // A null corner changes nothing and gives false. Each axis is lowered on its own: p=(3,9)
  // against c=(5,5) lowers only x, giving (3,5).
  if (c == nullptr) return false;
  bool changed = false;
  if (c->getX() > p.getX()) {
    c->setX(p.getX());
    changed = true;
  }
  if (c->getY() > p.getY()) {
    c->setY(p.getY());
    changed = true;
  }
  return changed;
}

// The mirror of Expand_Min: each axis is raised only where p exceeds it.
bool TCadRect::Expand_Max(const TPointXY0& p, TPointXY* c) {
  if (c == nullptr) return false;
  bool changed = false;
  if (c->getX() < p.getX()) {
    c->setX(p.getX());
    changed = true;
  }
  if (c->getY() < p.getY()) {
    c->setY(p.getY());
    changed = true;
  }
  return changed;
}

// Only the x extent grows; y is left alone even when r lies outside it.
bool TCadRect::ExpandX(const TCadRect& r) {
  bool changed = false;
  if (r.MinX() < MinX()) {
    minPt.setX(r.MinX());
    changed = true;
  }
  if (r.MaxX() > MaxX()) {
    maxPt.setX(r.MaxX());
    changed = true;
  }
  return changed;
}

bool TCadRect::ExpandY(const TCadRect& r) {
  bool changed = false;
  if (r.MinY() < MinY()) {
    minPt.setY(r.MinY());
    changed = true;
  }
  if (r.MaxY() > MaxY()) {
    maxPt.setY(r.MaxY());
    changed = true;
  }
  return changed;
}

void TCadRect::setRect(const TCadRect& r) {
  // The stored corners go back through SetPoints, so they are reordered and, while the rotation is
  // on, turned into the rotated frame once more.
  SetPoints(r.minPt, r.maxPt);
}

// When v passes the max, the old max becomes the min and v becomes the max: with MaxX at 5,
// set_MinX(7) gives x from 5 to 7.
void TCadRect::set_MinX(double v) {
  const double other = MaxX();
  if (v > other) {
    minPt.setX(other);
    maxPt.setX(v);
  } else {
    minPt.setX(v);
  }
}

void TCadRect::set_MinY(double v) {
  const double other = MaxY();
  if (v > other) {
    minPt.setY(other);
    maxPt.setY(v);
  } else {
    minPt.setY(v);
  }
}

void TCadRect::set_MaxX(double v) {
  const double other = MinX();
  if (v < other) {
    minPt.setX(v);
    maxPt.setX(other);
  } else {
    maxPt.setX(v);
  }
}

void TCadRect::set_MaxY(double v) {
  const double other = MinY();
  if (v < other) {
    minPt.setY(v);
    maxPt.setY(other);
  } else {
    maxPt.setY(v);
  }
}

// Stores p as it is, with no ordering against the max corner and no rotation.
void TCadRect::set_MinPt(const TPointXY0& p) {
  minPt.CopyXY(p);
}

void TCadRect::set_MaxPt(const TPointXY0& p) {
  maxPt.CopyXY(p);
}

// Copies through r's own corner accessors, so any TCadRect0 serves; r's infinite flag is not read.
void TCadRect::CopyPts(TCadRect0* r) {
  if (r == nullptr) return;
  minPt.CopyXY(r->MinPt());
  maxPt.CopyXY(r->MaxPt());
}

void TCadRect::set_MidPt(const TPointXY0& p) {
  // Shifts by the offset from the current middle to p; the moved rectangle then goes through
  // setRect and so through SetPoints.
  TPointXY offset(p.getX() - midX(), p.getY() - midY());
  setRect(Move(offset));
}

TPointXY TCadRect::set_Dimensions(TPointXY0& d) {
  // A size whose x times y is within the zero tolerance, including any size with a zero side,
  // leaves the rectangle alone. Otherwise the middle is kept: middle (10,10) and d=(4,2) give
  // (8,9)-(12,11).
  if (zero(d.getX() * d.getY(), wux::kZeroTol)) return dimensions();
  const double halfX = d.getX() * 0.5, halfY = d.getY() * 0.5;
  const double cx = midX(), cy = midY();
  minPt.SetXY(cx - halfX, cy - halfY);
  maxPt.SetXY(cx + halfX, cy + halfY);
  return TPointXY(halfX * 2, halfY * 2);
}

TPointXY TCadRect::set_Dimensions_aspect(TPointXY0& d, double aspect, bool fit) {
  if (zero(d.getX() * d.getY() * aspect, wux::kZeroTol)) return dimensions();
  TPointXY size(d);
  // ratio compares d's shape with the aspect; below 1 the size is narrower than the aspect asks.
  // With d=(4,4) and aspect 2 the ratio is 0.5: fit halves y to (4,2), inside d, while no fit
  // doubles x to (8,4), around d.
  const double ratio = size.getX() / size.getY() / aspect;
  const bool narrow = ratio < 1.0;
  if (fit == narrow) {
    size.setY(size.getY() * ratio);
  } else {
    size.setX(size.getX() / ratio);
  }
  return set_Dimensions(size);
}

void TCadRect::SetPoints_aspectX(const TPointXY0& a, const TPointXY0& b, double aspect) {
  // h is the height the width demands, taken on b's side of a: a=(0,0), b=(6,-1) and aspect 2 give
  // h 3 and the corner (6,-3).
  if (!UsableAspect(aspect)) return SetPoints(a, b);
  const double w = b.getX() - a.getX();
  const double h = std::fabs(w / aspect);
  const double y = b.getY() < a.getY() ? a.getY() - h : a.getY() + h;
  SetPoints(a, TPointXY(b.getX(), y));
}

void TCadRect::SetPoints_aspectY(const TPointXY0& a, const TPointXY0& b, double aspect) {
  // The mirror case: the drag fixes the height, and the width derived from it is laid out on b's
  // side of a in x.
  if (!UsableAspect(aspect)) return SetPoints(a, b);
  const double h = b.getY() - a.getY();
  const double w = std::fabs(aspect * h);
  const double x = b.getX() < a.getX() ? a.getX() - w : a.getX() + w;
  SetPoints(a, TPointXY(x, b.getY()));
}

void TCadRect::set_Point_aspect(const TPointXY0& a, TPointXY0& b, double aspect) {
  // Worked through: dx=6, dy=1 at aspect 2 is wide (6/1/2 = 3), so dx shrinks to 2; dx=2, dy=4 is
  // narrow (0.25), so dy shrinks to 1. Both give the corner a+(2,1).
  if (!UsableAspect(aspect)) return SetPoints(a, b);
  double dx = b.getX() - a.getX();
  double dy = b.getY() - a.getY();
  // A drag with no height is as wide as it may be; one with no extent at all
  // stays a point.
  const bool narrow = dy != 0.0 && std::fabs(dx / dy / aspect) < 1.0;
  if (narrow) {
    dy = std::fabs(dx) / aspect * SignOf(dy);
  } else {
    dx = aspect * std::fabs(dy) * SignOf(dx);
  }
  SetPoints(a, TPointXY(a.getX() + dx, a.getY() + dy));
}

// ---- Tests ------------------------------------------------------------------

bool TCadRect::valid() const {
  // The test is on the diagonal, so a rectangle of zero width but some height still counts as
  // valid.
  if (infinExtents) return true;
  return PointDistance(maxPt, minPt) > TPoint2D::distTolerance;
}

bool TCadRect::ContainsPt(const TPointXY0& p, double tol) const {
  // An infinite rectangle contains every point, whatever the tolerance.
  if (InfinExtents()) return true;
  return BoxContainsPt(MinX(), MinY(), MaxX(), MaxY(), p.getX(), p.getY(), tol);
}

bool TCadRect::ContainsRect(const TCadRect0* r, double tol) const {
  if (r == nullptr) return false;
  if (InfinExtents() || r->InfinExtents()) return true;
  if (tol < 0.0) tol = TPoint2D::distTolerance;
  // Each rectangle's extent on an axis, in order even when it is inverted.
  const double ax0 = std::min(MinX(), MaxX()), ax1 = std::max(MinX(), MaxX());
  const double ay0 = std::min(MinY(), MaxY()), ay1 = std::max(MinY(), MaxY());
  const double bx0 = std::min(r->MinX(), r->MaxX()), bx1 = std::max(r->MinX(), r->MaxX());
  const double by0 = std::min(r->MinY(), r->MaxY()), by1 = std::max(r->MinY(), r->MaxY());
  // DistanceMargins receives tol and the largest absolute y of either rectangle, and it returns
  // the margins mx and my, one for each axis.
  const double lat = std::max({std::fabs(ay0), std::fabs(ay1), std::fabs(by0), std::fabs(by1)});
  const TPointXY m = DistanceMargins(tol, lat);
  const double mx = m.getX(), my = m.getY();
  // A separating-axis test: a gap on either axis larger than its margin means no overlap. Swapping
  // the rectangles only swaps pairs of terms, so the answer is the same either way.
  return bx0 - ax1 <= mx && ax0 - bx1 <= mx && by0 - ay1 <= my && ay0 - by1 <= my;
}

TCadRect TCadRect::Intersect(const TCadRect& r) const {
  // The tolerance-aware overlap test comes first, so rectangles further apart than the margins
  // give a copy of NullRect.
  if (!ContainsRect(&r, -1.0)) return NullRect();
  if (InfinExtents()) return TCadRect(r);
  if (r.InfinExtents()) return TCadRect(*this);
  // Rectangles that only come within the tolerance of each other meet in the
  // middle of the gap between them.
  auto low = [](double lo, double hi) { return lo <= hi ? lo : (lo + hi) * 0.5; };
  auto high = [](double lo, double hi) { return lo <= hi ? hi : (lo + hi) * 0.5; };
  // x0 exceeds x1 only when there is a gap within the tolerance; low and high then both give its
  // middle, so x0=5 and x1=4.9 make both x ends 4.95.
  const double x0 = std::max(MinX(), r.MinX()), x1 = std::min(MaxX(), r.MaxX());
  const double y0 = std::max(MinY(), r.MinY()), y1 = std::min(MaxY(), r.MaxY());
  TCadRect common;
  common.minPt.SetXY(low(x0, x1), low(y0, y1));
  common.maxPt.SetXY(high(x0, x1), high(y0, y1));
  common.infinExtents = r.InfinExtents();
  return common;
}

bool TCadRect::IntersectPt(const TLine& line, TPointXY0* out) const {
  // The ends are tested with no tolerance; both inside or both outside gives false, even for a
  // segment that crosses the rectangle twice.
  const bool in1 = ContainsPt(line.Pt1Val(), 0.0);
  const bool in2 = ContainsPt(line.Pt2Val(), 0.0);
  if (in1 == in2) return false;
  // Edges are tried in the order MinX, MaxX, MinY, MaxY, and the first crossing that OnLine places
  // on both segments within the distance tolerance wins.
  const TLine edges[4] = {MinXLine(), MaxXLine(), MinYLine(), MaxYLine()};
  const double tol = TPoint2D::distTolerance;
  for (const TLine& edge : edges) {
    TPointXY hit;
    if (!edge.IntersectPt(line, &hit)) continue;
    if (edge.OnLine(hit, true, tol) && line.OnLine(hit, true, tol)) {
      if (out != nullptr) out->CopyXY(hit);
      return true;
    }
  }
  return false;
}

double TCadRect::NearestDist(const TPointXY0& p) const {
  const double x = p.getX(), y = p.getY();
  // Left of the rectangle and beyond it vertically, the nearest point is a corner, so the distance
  // is Euclidean: p=(-3,-4) with min (0,0) gives 5. Level with the rectangle, only the x gap
  // counts.
  if (x < MinX()) {
    if (y < MinY()) return PointDistance(MinPtVal(), p);
    if (y > MaxY()) return PointDistance(TopLeft(), p);
    return MinX() - x;
  }
  if (x > MaxX()) {
    if (y < MinY()) return PointDistance(BottomRight(), p);
    if (y > MaxY()) return PointDistance(MaxPtVal(), p);
    return x - MaxX();
  }
  if (y < MinY()) return MinY() - y;
  if (y > MaxY()) return y - MaxY();
  // Inside, the smallest of the four edge distances; on the border one of them is 0.
  return std::min({x - MinX(), MaxX() - x, MaxY() - y, y - MinY()});
}

// ---- Rectangles by value ----------------------------------------------------

TCadRect TCadRect::Convert() const {
  // Only the y values are negated. SetPoints then reorders them and, while the rotation is on,
  // turns them.
  auto screenY = [](double y) { return TPoint2D::flipy ? -y : y; };
  TCadRect converted;
  converted.SetPoints(TPointXY(MinX(), screenY(MinY())), TPointXY(MaxX(), screenY(MaxY())));
  return converted;
}

TCadRect TCadRect::Move(TPointXY0& offset) const {
  TCadRect moved;
  // The shifted corners go through SetPoints, so they are ordered and, while the rotation is on,
  // turned.
  moved.SetPoints(TPointXY(MinX() + offset.getX(), MinY() + offset.getY()),
                  TPointXY(MaxX() + offset.getX(), MaxY() + offset.getY()));
  return moved;
}

TCadRect TCadRect::Rotate(const TPointXY0& c, double a) const {
  // An angle within the zero tolerance gives an unchanged copy. Otherwise all four corners are
  // turned and mapped into the frame, and their bounding box is stored without any further
  // rotation.
  if (zero(a, wux::kZeroTol)) return TCadRect(*this);
  const TPointXY corners[4] = {MinPtVal(), MaxPtVal(), TopLeft(), BottomRight()};
  return BoxRect(CornerBox(
      corners, [&](const TPointXY& p) { return IntoFrame(PointRotateAbout(p, c, a, true)); }));
}

TCadRect TCadRect::unrotate() const {
  const TPointXY corners[4] = {MinPtVal(), MaxPtVal(), TopLeft(), BottomRight()};
  // Each corner is turned by the reverse angle using cos_rev and sin_rev from set_rotate, whatever
  // rotateFlag says; the infinite flag is carried over.
  TCadRect plain = BoxRect(CornerBox(corners, [](const TPointXY& p) {
    return PlaneRotated(p.getX(), p.getY(), cos_rev, sin_rev);
  }));
  plain.infinExtents = infinExtents;
  return plain;
}

TCadRect TCadRect::transform_matrix(const TvgMatrix& m) const {
  // Corners are taken relative to the middle so that m acts about it, then the box is moved back
  // by the middle; the result is never infinite.
  const double cx = midX(), cy = midY();
  const TPointXY corners[4] = {MaxPtVal(), MinPtVal(), TopLeft(), BottomRight()};
  const TCadRect box = BoxRect(CornerBox(corners, [&](const TPointXY& p) {
    return IntoFrame(PlaneTransformed(p.getX() - cx, p.getY() - cy, m));
  }));
  TPointXY back(cx, cy);
  TCadRect result = box.Move(back);
  result.infinExtents = false;
  return result;
}

TCadRect TCadRect::operator+(const TCadRect& r) const {
  TCadRect sum;
  // Corner-wise sums with no ordering, so the result can be inverted; the infinite flag is left
  // cleared.
  sum.minPt.SetXY(MinX() + r.MinX(), MinY() + r.MinY());
  sum.maxPt.SetXY(MaxX() + r.MaxX(), MaxY() + r.MaxY());
  return sum;
}

TCadRect TCadRect::operator-(const TCadRect& r) const {
  TCadRect difference;
  difference.minPt.SetXY(MinX() - r.MinX(), MinY() - r.MinY());
  difference.maxPt.SetXY(MaxX() - r.MaxX(), MaxY() - r.MaxY());
  return difference;
}

TCadRect TCadRect::operator*(const TPoint2D& s) const {
  // The half sizes scale with s: width 4 and s.x of 1.5 give a half of 3, so x spans the middle
  // ±3. SetPoints reorders the corners that a negative factor would invert.
  const double halfX = Width() * s.getX() * 0.5, halfY = Height() * s.getY() * 0.5;
  const double cx = midX(), cy = midY();
  TCadRect scaled;
  scaled.SetPoints(TPointXY(cx - halfX, cy - halfY), TPointXY(cx + halfX, cy + halfY));
  return scaled;
}

bool TCadRect::operator==(const TCadRect& r) const {
  // Compares corner positions within the distance tolerance; the infinite flag plays no part.
  return PointDistance(minPt, r.minPt) <= TPoint2D::distTolerance &&
         PointDistance(maxPt, r.maxPt) <= TPoint2D::distTolerance;
}

void TCadRect::set_rotate(bool on, double a) {
  // The reverse pair is the rotation by -a, since cos(-a) equals cos(a). The angle values are
  // stored even when on is false, so unrotate still uses them.
  rotateFlag = on;
  angle = a;
  sine = std::sin(a);
  cosine = std::cos(a);
  cos_rev = std::cos(a);
  sin_rev = std::sin(-a);
}

double TCadRect::get_Angle() {
  return angle;
}

// ---- The limited rectangle --------------------------------------------------

TCadRect_limited::TCadRect_limited() : TCadRect(), limits(nullptr), limited(false) {}

TCadRect_limited::TCadRect_limited(const TPointXY0& a, const TPointXY0& b)
    : TCadRect(a, b), limits(nullptr), limited(false) {}

TCadRect_limited::~TCadRect_limited() = default;

void TCadRect_limited::EnforceLimits2(TPointXY0& p) const {
  // Without limits in force the point is left as it is; otherwise each coordinate is clamped to
  // the limits separately.
  if (!Limited()) return;
  double x = p.getX(), y = p.getY();
  if (x < limits->MinX()) x = limits->MinX();
  if (y < limits->MinY()) y = limits->MinY();
  if (x > limits->MaxX()) x = limits->MaxX();
  if (y > limits->MaxY()) y = limits->MaxY();
  p.SetXY(x, y);
}

void TCadRect_limited::EnforceLimits(TPointXY0& a, TPointXY0& b) const {
  EnforceLimits2(a);
  EnforceLimits2(b);
}

void TCadRect_limited::EnforceLimits_dim(TPointXY0& d) const {
  // Example: middle x 10, a half width of 4 and limits starting at 8 give a room of 2 and a factor
  // of 0.5, so both halves are halved.
  const double cx = midX(), cy = midY();
  double hx = d.getX() * 0.5, hy = d.getY() * 0.5;
  // Each check shrinks both halves by one factor, keeping their ratio. A
  // half of no size has nothing to shrink, and a middle outside the limits
  // shrinks the size to nothing rather than turning it over.
  auto shrink = [&](double room, double half) {
    if (!(half > 0.0)) return;
    const double factor = std::max(0.0, room) / half;
    hx *= factor;
    hy *= factor;
  };
  if (Limited()) {
    if (cx - hx < limits->MinX()) shrink(cx - limits->MinX(), hx);
    if (cy - hy < limits->MinY()) shrink(cy - limits->MinY(), hy);
    if (cx + hx > limits->MaxX()) shrink(limits->MaxX() - cx, hx);
    if (cy + hy > limits->MaxY()) shrink(limits->MaxY() - cy, hy);
  }
  // The size, shrunk or not, is written back into the caller's d before the base setter uses it.
  d.SetXY(hx * 2, hy * 2);
}

void TCadRect_limited::set_Point_aspect(const TPointXY0& a, TPointXY0& b, double aspect) {
  // Only the dragged corner is clamped; the anchor a is used as it is.
  EnforceLimits2(b);
  TCadRect::set_Point_aspect(a, b, aspect);
}

TPointXY TCadRect_limited::set_Dimensions(TPointXY0& d) {
  EnforceLimits_dim(d);
  return TCadRect::set_Dimensions(d);
}

TPointXY TCadRect_limited::set_Dimensions_aspect(TPointXY0& d, double aspect, bool fit) {
  EnforceLimits_dim(d);
  return TCadRect::set_Dimensions_aspect(d, aspect, fit);
}

TCadRect TCadRect_limited::Move(TPointXY0& offset) const {
  if (Limited()) {
    double ox = offset.getX(), oy = offset.getY();
    // The min checks run before the max checks, so when the rectangle is wider than the limits the
    // max side wins. With limits 0..10, x 2..14 and offset 0, ox becomes -4 and x spans -2..10.
    // The clamped offset is written back to the caller.
    if (MinX() + ox < limits->MinX()) ox = limits->MinX() - MinX();
    if (MinY() + oy < limits->MinY()) oy = limits->MinY() - MinY();
    if (MaxX() + ox > limits->MaxX()) ox = limits->MaxX() - MaxX();
    if (MaxY() + oy > limits->MaxY()) oy = limits->MaxY() - MaxY();
    offset.SetXY(ox, oy);
  }
  return TCadRect::Move(offset);
}

void TCadRect_limited::setpoints(TPointXY0& a, TPointXY0& b) {
  // Clamps the caller's points in place before SetPoints stores them.
  EnforceLimits(a, b);
  TCadRect::SetPoints(a, b);
}

void TCadRect_limited::setLimits(const TCadRect* r) {
  // limited follows whether r is null, so a null r lifts the limits; only the pointer is kept.
  limits = r;
  limited = r != nullptr;
}

// ---- Process-wide rectangles ------------------------------------------------

const TCadRect& NullRect() {
  // Default constructed, so both corners are (0,0); built on the first call and never destroyed,
  // so the reference remains usable until the process ends.
  static WuxNeverDestroyed<TCadRect> rect;
  return rect.get();
}

const TCadRect& infinRect() {
  // Built with CornersRect, so any rotation in force at the first call does not turn its corners.
  static WuxNeverDestroyed<TCadRect> rect(CornersRect(infinPt_neg(), infinPt()));
  return rect.get();
}
