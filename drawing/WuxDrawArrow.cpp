/*
 * Draws an arrow as a line plus child entities, places arrow heads along that line, and shapes the
 * V outlines of a head. An arrow's two points are the first and second points of its own line;
 * drawing it traces that line and then its children. A head keeps a fraction of the way along its
 * line as its one point and, on each draw, moves and turns its children by how far the head point
 * and line angle changed since the last draw. A head line stores four values relative to its owner
 * head: two tip distances along the line and two barbs as a length and an angle off the backward
 * line direction; getPoint and setPoint convert between these and drawing positions.
 */
#include "WuxDrawArrow.h"

#include <cmath>
#include <vector>

#include "TDefaultEnts.h"
#include "TPoint2D.h"
#include "WuxConstants.h"

namespace {

using wux::kPi;

}  // namespace

// ---- Arrow --------------------------------------------------------------------------

WuxDrawArrow::WuxDrawArrow() {
  typeCode = cetArrow;
}

WuxDrawArrow::~WuxDrawArrow() {
  DeletePts();
}

// Arrow index 0 and 1 map to the line's points 1 and 2; any other index is refused.
bool WuxDrawArrow::setPointPtr(unsigned int index, TPointXY0* pt) {
  if (index >= 2) return false;
  arrowLine.setPointPtr(static_cast<int>(index) + 1, pt);
  return true;
}

void WuxDrawArrow::DrawEnt() {
  startPath(getPoint(0));
  line_to(getPoint(1));
  WuxDrawComposite::DrawEnt();
}

// The line's own extents from WuxDrawEnt are saved before the composite pass overwrites extents,
// then joined to the children's; with no valid children the line's extents alone stand.
bool WuxDrawArrow::SetExtents2() {
  WuxDrawEnt::SetExtents2();
  const TCadRect line = extents;
  if (WuxDrawComposite::SetExtents2()) {
    extents.Expand(line);
  } else {
    extents = line;
  }
  return extents.valid();
}

void WuxDrawArrow::CopyPts2(WuxDrawEnt* target, bool share) {
  // The line is assigned by value, so the copy gets its own line with the same ends.
  if (auto* arrow = dynamic_cast<WuxDrawArrow*>(target)) arrow->arrowLine = arrowLine;
  WuxDrawGroup::CopyPts2(target, share);
}

// Returns an empty arrow; Copy and CopyPts2 fill it.
WuxDrawEnt* WuxDrawArrow::CopyEnt() {
  return new WuxDrawArrow();
}

unsigned int WuxDrawArrow::getPtCount() {
  return 2;
}

TPointXY0* WuxDrawArrow::getPointPtr(unsigned int i) {
  // An out-of-range index or a line point not yet set gives the default point pointer.
  if (i >= 2) return getPointPtr_default();
  TPointXY0* pt = arrowLine.getPointPtr(static_cast<int>(i) + 1);
  return pt != nullptr ? pt : getPointPtr_default();
}

bool WuxDrawArrow::okToUse() {
  return true;
}

WuxDrawEnt* WuxDrawArrow::Copy(WuxDrawEnt* target, bool share) {
  target = WuxDrawGroup::Copy(target, share);
  auto* arrow = dynamic_cast<WuxDrawArrow*>(target);
  if (arrow == nullptr) return target;
  // Each arrow-head child gets this copy's line as refLine, the fallback LineRef uses when the
  // head's owner is not an arrow.
  for (WuxDrawEnt* child = arrow->get_firstEnt(); child != nullptr; child = child->NextEnt()) {
    if (child->TypeCode() != cetArrowHead) continue;
    if (auto* head = dynamic_cast<WuxDrawArrowHead*>(child))
      head->set_LineRef(arrow->get_arrowline());
  }
  return target;
}

bool WuxDrawArrow::canFill() {
  return false;
}

std::string WuxDrawArrow::typeString() {
  return "Arrow";
}

TLine* WuxDrawArrow::get_arrowline() {
  return &arrowLine;
}

void WuxDrawArrow::setpoints(const TPointXY0& a, const TPointXY0& b) {
  arrowLine.setpoints(a, b);
  // The line's ends moved, so cached extents are dropped.
  ResetExtents();
}

// ---- Arrow head -----------------------------------------------------------------------

WuxDrawArrowHead::WuxDrawArrowHead(TLine* line)
    : offsetPt(new TPointXY(1.0, 0.0)),
      lastAngle(0.0),
      adjusting(true),
      skipAdjust(true),
      lastFlip(false),
      refLine(line) {
  // Offset 1 puts the head at the line's far end, since CalcOffPt walks that fraction of the chord
  // length from the first point; skipAdjust starts true so the first draw only records lastHeadPt
  // and lastAngle without moving the children.
  typeCode = cetArrowHead;
}

WuxDrawArrowHead::~WuxDrawArrowHead() {
  DeletePts();
}

bool WuxDrawArrowHead::setPointPtr(unsigned int index, TPointXY0* pt) {
  if (index != 0) return false;
  offsetPt = pt;
  return true;
}

void WuxDrawArrowHead::DrawEnt() {
  const TPointXY h = HeadPt();
  const double theta = LineRef()->Angle(true);
  // adjusting lets the Move and TransformMatrix below pass through TransformComponents to the
  // children.
  adjusting = true;
  // After a flip of the y axis the stored head point and angle belong to the other orientation, so
  // this draw only records new ones.
  if (TPoint2D::get_FlipY() != lastFlip) skipAdjust = true;
  if (!skipAdjust) {
    // Only a real change touches the children: a transformation, even by
    // nothing, would invalidate the extents up to the drawing.
    const TPointXY shift(h.getX() - lastHeadPt.getX(), h.getY() - lastHeadPt.getY());
    if (shift.getX() != 0.0 || shift.getY() != 0.0) Move(shift);
    // The turn is about the new head point, after the move has brought the children there; going
    // from angle 0 to pi/2 turns them a quarter turn about h.
    if (theta != lastAngle) TransformMatrix(Rotate_Matrix(h, theta - lastAngle), ttRotate);
  }
  adjusting = false;
  WuxDrawComposite::DrawEnt();
  // Recorded after drawing so that the next draw measures its shift and turn from here.
  lastHeadPt = h;
  lastAngle = theta;
  lastFlip = TPoint2D::get_FlipY();
  skipAdjust = false;
}

void WuxDrawArrowHead::CopyPts2(WuxDrawEnt* target, bool share) {
  auto* head = dynamic_cast<WuxDrawArrowHead*>(target);
  if (head == nullptr) return;
  head->set_offset(get_offset());
  WuxDrawComposite::CopyPts2(target, share);
}

WuxDrawEnt* WuxDrawArrowHead::CopyEnt() {
  auto* head = new WuxDrawArrowHead();
  CopyEnts(head, false);
  return head;
}

unsigned int WuxDrawArrowHead::getPtCount() {
  return 1;
}

TPointXY0* WuxDrawArrowHead::getPointPtr(unsigned int i) {
  return i == 0 ? offsetPt : getPointPtr_default();
}

void WuxDrawArrowHead::setPoint(unsigned int i, const TPointXY0& p, unsigned long shareCode) {
  WuxDrawGroup::setPoint(i, p, shareCode);
  // A y of 0 means point 0 already holds an offset; a nonzero y means a drawing position was
  // given, which is turned into its offset along the line with y set back to 0.
  if (offsetPt == nullptr || std::fabs(offsetPt->getY()) <= 1e-8) return;
  // Written in place: the point may be shared, and a share code names the
  // point already made for it.
  offsetPt->SetXY(PointToOffset(*offsetPt), 0.0);
  ResetExtents();
}

bool WuxDrawArrowHead::ContainsPt(const TPointXY0&, bool) {
  return false;
}

void WuxDrawArrowHead::TransformComponents(TvgMatrix m, transformTypes kind) {
  // While adjusting, and for a resize, the children take the transformation; a move or rotation
  // from outside leaves them, and the next DrawEnt brings them after the head point and line
  // angle.
  if (adjusting || kind == ttResize) WuxDrawGroup::TransformComponents(m, kind);
  if (adjusting || kind != ttResize) return;
  // A resize about a point comes as a move, the scale and a move back, and
  // only the scale reaches the children. The head point they were aligned
  // to is scaled with them, and the line's new angle taken, so that the next
  // drawing moves them by the rest and turns them by nothing.
  lastHeadPt = TPoint2D(lastHeadPt).transformMatrix(m);
  lastAngle = LineRef()->Angle(true);
}

bool WuxDrawArrowHead::canFill() {
  return false;
}

std::string WuxDrawArrowHead::typeString() {
  return "ArrowHead";
}

bool WuxDrawArrowHead::geoPt(int index) {
  // Point 0 holds an offset, not a drawing position, so only other indexes count as geometric.
  return index != 0;
}

TPointXY WuxDrawArrowHead::HeadPt() {
  return CalcOffPt(get_offset());
}

void WuxDrawArrowHead::set_offset(double offset) {
  setPoint(0, TPointXY(offset, getPoint(0).getY()), 0);
}

double WuxDrawArrowHead::get_offset() {
  return getPoint(0).getX();
}

double WuxDrawArrowHead::PointToOffset(const TPointXY0& p) {
  TLine* line = LineRef();
  // A null line has no direction to project on, so every point maps to offset 0.
  if (*line == Line_Null()) return 0.0;
  return line->PointToOffset(p);
}

// Walks offset times the chord length from the line's first point along its angle: first point
// (2,1), length 10, angle 0 and offset 0.5 give (7,1).
TPointXY WuxDrawArrowHead::CalcOffPt(double offset) {
  TLine* line = LineRef();
  const double theta = line->Angle(false);
  const double along = line->Cord_Length() * offset;
  const TPointXY p = line->Pt1Val();
  return TPointXY(p.getX() + along * std::cos(theta), p.getY() + along * std::sin(theta));
}

TLine* WuxDrawArrowHead::LineRef() {
  // An owning arrow's line comes first, then refLine, then the shared default line.
  if (ownerOk() && get_ownerEnt()->TypeCode() == cetArrow) {
    if (auto* arrow = dynamic_cast<WuxDrawArrow*>(get_ownerEnt())) return arrow->get_arrowline();
  }
  return refLine != nullptr ? refLine : &DefaultLine();
}

// ---- Arrow-head line ---------------------------------------------------------------------

WuxDrawArrowHeadLine::WuxDrawArrowHeadLine()
    : WuxDrawEnt(cetArrowHeadLine),
      pts{createPt(), createPt(), createPt(), createPt()},
      close(false) {}

WuxDrawArrowHeadLine::~WuxDrawArrowHeadLine() {
  DeletePts();
}

bool WuxDrawArrowHeadLine::setPointPtr(unsigned int index, TPointXY0* pt) {
  if (index >= 4) return false;
  pts[index] = pt;
  return true;
}

void WuxDrawArrowHeadLine::DrawEnt() {
  build();
}

bool WuxDrawArrowHeadLine::isSmall(TPointXY0*, TPointXY0*) {
  return false;
}

bool WuxDrawArrowHeadLine::SetExtents2() {
  // The outline as drawn: the four positions alone miss the second barb of
  // each V.
  const std::vector<TPointXY> outline = Outline();
  // Seeding the rectangle with the first outline point makes Expand grow from a real corner; this
  // always reports success.
  extents.SetPoints(outline.front(), outline.front());
  for (const TPointXY& p : outline) extents.Expand(p);
  return true;
}

void WuxDrawArrowHeadLine::CopyPts2(WuxDrawEnt* target, bool) {
  if (!Compatible(target)) return;
  for (unsigned int i = 0; i < 4; ++i) {
    // Stored values are copied, not drawing positions, so the target's tips and barbs sit the same
    // way relative to its own head and line.
    if (TPointXY0* theirs = target->getPointPtr(i)) theirs->CopyXY(Stored(i));
  }
  target->ResetExtents();
}

WuxDrawEnt* WuxDrawArrowHeadLine::CopyEnt() {
  return new WuxDrawArrowHeadLine();
}

unsigned int WuxDrawArrowHeadLine::getPtCount() {
  return 4;
}

TPointXY WuxDrawArrowHeadLine::getPoint(unsigned int i) {
  const TPointXY h = HeadPt();
  switch (i) {
    case 0:
      // A tip is h moved by its stored distance along the line; each barb end is computed from its
      // tip with side 1.
      return calcTipPt(Stored(0).getX(), h);
    case 1:
      return calcEndPt(Stored(1), getPoint(0), 1);
    case 2:
      return calcTipPt(Stored(2).getX(), h);
    case 3:
      return calcEndPt(Stored(3), getPoint(2), 1);
    default:
      return NullPt();
  }
}

TPointXY0* WuxDrawArrowHeadLine::getPointPtr(unsigned int i) {
  return i < 4 && pts[i] != nullptr ? pts[i] : getPointPtr_default();
}

void WuxDrawArrowHeadLine::setPoint(unsigned int i, const TPointXY0& q, unsigned long) {
  if (i >= 4 || pts[i] == nullptr) return;
  const TPointXY h = HeadPt();
  switch (i) {
    case 0:
    case 2:
      // A tip keeps only the signed distance from h to the foot of q on the line, so how far q
      // lies off the line is dropped.
      pts[i]->SetXY(calcTipOff(q, h), 0.0);
      break;
    case 1:
      // A barb is stored as its length from the tip and its angle off the backward line direction;
      // calcEndPolar's fabs drops which side q lay on, and drawing applies the side again.
      pts[i]->CopyXY(calcEndPolar(q, getPoint(0)));
      break;
    default:
      pts[i]->CopyXY(calcEndPolar(q, getPoint(2)));
      break;
  }
  ResetExtents();
}

TPointXY WuxDrawArrowHeadLine::get_PathPt(const TPointXY0&) {
  return Stored(3);
}

void WuxDrawArrowHeadLine::CopyOptions(WuxDrawEnt* target) {
  WuxDrawEnt::CopyOptions(target);
  if (Compatible(target)) target->set_close(close);
}

void WuxDrawArrowHeadLine::TransformEnt(TvgMatrix m, transformTypes kind) {
  // Tips and barbs are relative to the head and line, which carry moves and rotations; only a
  // resize changes the barb lengths.
  if (kind == ttResize) ScaleDist(m);
}

void WuxDrawArrowHeadLine::set_close(bool on) {
  close = on;
}

bool WuxDrawArrowHeadLine::get_close() {
  return close;
}

std::string WuxDrawArrowHeadLine::typeString() {
  return "ArrowHead Line";
}

void WuxDrawArrowHeadLine::build() {
  const std::vector<TPointXY> outline = Outline();
  startPath(outline.front());
  for (std::size_t i = 1; i < outline.size(); ++i) line_to(outline[i]);
}

std::vector<TPointXY> WuxDrawArrowHeadLine::Outline() {
  const TPointXY t = getPoint(0);
  const TPointXY barb = Stored(1);
  const TPointXY b1 = calcEndPt(barb, t, 1);
  // The open outline is a V: barb end, tip, mirrored barb end.
  std::vector<TPointXY> outline{b1, t, calcEndPt(barb, t, -1)};
  if (!close) return outline;
  const TPointXY u = getPoint(2);
  const TPointXY back = Stored(3);
  // Closed adds the V at the second tip with its sides swapped and returns to the first barb end,
  // seven points in all.
  outline.insert(outline.end(), {calcEndPt(back, u, -1), u, calcEndPt(back, u, 1), b1});
  return outline;
}

WuxDrawArrowHead* WuxDrawArrowHeadLine::ArrowHead() {
  if (OwnerOk()) {
    if (auto* head = dynamic_cast<WuxDrawArrowHead*>(get_ownerEnt())) return head;
  }
  // Head lines without a head owner share one default head.
  return &DefaultArrowHead();
}

TPointXY WuxDrawArrowHeadLine::HeadPt() {
  return ArrowHead()->HeadPt();
}

TLine* WuxDrawArrowHeadLine::LineRef() {
  // A head line without a head owner uses the default line directly, not the default head's line.
  return OwnerOk() ? ArrowHead()->LineRef() : &DefaultLine();
}

bool WuxDrawArrowHeadLine::OwnerOk() {
  return ownerOk() && get_ownerEnt()->TypeCode() == cetArrowHead;
}

TPointXY WuxDrawArrowHeadLine::calcTipPt(double x, const TPointXY0& base) {
  const double theta = Theta();
  return TPointXY(base.getX() + std::cos(theta) * x, base.getY() + std::sin(theta) * x);
}

double WuxDrawArrowHeadLine::calcTipOff(const TPointXY0& q, const TPointXY0& h) {
  const TPointXY c = LineRef()->ClosestPt(q);
  const double d = TPoint2D(h).Cord_Distance(c);
  // Ahead of h when the way from h to the foot runs with the line; an angle
  // difference would break where the line's angle wraps.
  const double theta = Theta();
  const double along =
      (c.getX() - h.getX()) * std::cos(theta) + (c.getY() - h.getY()) * std::sin(theta);
  // With line angle 0, h (10,0) and q (7,2) give foot (7,0), d 3 and along -3, so -3; calcTipPt
  // then puts the tip at (7,0).
  return along >= 0 ? d : -d;
}

TPointXY WuxDrawArrowHeadLine::calcEndPt(const TPointXY0& v, const TPointXY0& base, int side) {
  // The barb points back along the line, turned by its angle to the given side: angle 0, base
  // (10,0), barb (2, pi/12) and side 1 give about (8.07,-0.52); side -1 gives about (8.07,0.52).
  const double a = v.getY() * side + Theta() + kPi;
  return TPointXY(base.getX() + std::cos(a) * v.getX(), base.getY() + std::sin(a) * v.getX());
}

TPointXY WuxDrawArrowHeadLine::calcEndPolar(const TPointXY0& q, const TPointXY0& base) {
  const TPoint2D from(base);
  // The distance from base to q, and the angle between the backward line direction and base-to-q,
  // made positive.
  return TPointXY(from.Cord_Distance(q), std::fabs(Theta() - from.angle(q, false) + kPi));
}

void WuxDrawArrowHeadLine::ScaleDist(TvgMatrix m) {
  // Each barb is a vector in the drawing: its length is what the matrix's
  // linear part makes of it. Its angle to the line stays.
  for (unsigned int i : {1u, 3u}) {
    if (pts[i] == nullptr) continue;
    const TPointXY v = Stored(i);
    const double a = v.getY() + Theta() + kPi;
    const double x = std::cos(a) * v.getX(), y = std::sin(a) * v.getX();
    // The linear part is read as x' = m0*x + m2*y and y' = m1*x + m3*y; translation does not apply
    // to a length. A uniform scale of 3 turns length 2 into 6.
    const double sx = m.Value(0) * x + m.Value(2) * y;
    const double sy = m.Value(1) * x + m.Value(3) * y;
    pts[i]->SetXY(std::hypot(sx, sy), v.getY());
  }
}

void WuxDrawArrowHeadLine::InitPts(TLine& line) {
  const TPointXY barb(line.Cord_Length() / 10.0, kPi / 12.0);
  if (pts[1] != nullptr) pts[1]->CopyXY(barb);
  if (pts[3] != nullptr) pts[3]->CopyXY(barb);
  ResetExtents();
}

void WuxDrawArrowHeadLine::set_endPt(const TPointXY0& p) {
  setPoint(1, p, 0);
}

void WuxDrawArrowHeadLine::set_DrawPt(double offset, char direction, double angle, double length) {
  // The default head is everyone's: a free head line leaves it alone.
  if (OwnerOk()) ArrowHead()->set_offset(offset);
  // A zero angle would lay both barbs on top of each other behind the tip, so pi/12 is used; a
  // negative direction turns the barb by pi to point forward.
  if (std::fabs(angle) <= 1e-8) angle = kPi / 12.0;
  if (static_cast<signed char>(direction) < 0) angle += kPi;
  // Only the first barb is set; the second keeps its stored value.
  if (pts[1] != nullptr) pts[1]->SetXY(length, angle);
  ResetExtents();
}

TPointXY WuxDrawArrowHeadLine::Stored(unsigned int i) {
  // The raw stored value; an unset point reads through the default point pointer.
  return TPointXY(getPointPtr(i));
}

double WuxDrawArrowHeadLine::Theta() {
  return LineRef()->Angle(false);
}
