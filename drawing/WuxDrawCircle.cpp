/*
 * Draws circles, ellipses and elliptic arcs or pie slices as one class chain, where each class
 * adds point slots on top of its base: the circle's centre and circumference point (0, 1), the
 * ellipse's ratio point (2) and the cone's two angle points (3, 4). Drawing goes through DrawEnt,
 * which calls the virtual setAngles for the arc's range and rad_cord for its radius. Subclasses
 * change only those steps and the transform placed around the arc. Extents are set as a square
 * about the centre, widened for an ellipse by its stretch, and a pixel radius makes them follow
 * the zoom.
 */
#include "WuxDrawCircle.h"

#include <algorithm>
#include <cmath>

#include "TPoint2D.h"
#include "Tvgintf.h"
#include "WuxDrawing.h"
#include "WuxVgCalcs.h"

namespace {

// A full turn in radians: the end angle of a whole circle.
constexpr double kTurn = 6.283185307179586;

}  // namespace

// ---- Circle -------------------------------------------------------------------

WuxDrawCircle::WuxDrawCircle()
    : WuxDrawEnt(cetCircle),
      centre(createPt()),
      circum(createPt()),
      startAngle(0.0),
      endAngle(kTurn),
      pixRadius(0) {}

WuxDrawCircle::~WuxDrawCircle() {
  DeletePts();
}

// Slot 0 is the centre and slot 1 the circumference point; any other index returns false.
// Subclasses handle their own slots before falling back here.
bool WuxDrawCircle::setPointPtr(unsigned int index, TPointXY0* pt) {
  if (index == 0) {
    centre = pt;
  } else if (index == 1) {
    circum = pt;
  } else {
    return false;
  }
  return true;
}

void WuxDrawCircle::DrawEnt() {
  const double r = rad_cord();
  // A new sub-path keeps the arc apart from earlier segments of the path.
  get_vgintf()->new_sub_path();
  // Virtual: the circle resets the range to a full turn, and a cone takes its range from its angle
  // points.
  setAngles();
  draw_arc(getPoint(0), r, startAngle, endAngle, false);
}

bool WuxDrawCircle::SetExtents2() {
  SquareExtents(rad_cord());
  return true;
}

// Example: centre (10, 5) with r 3 gives the box (7, 2) to (13, 8).
void WuxDrawCircle::SquareExtents(double r) {
  const TPointXY c = getPoint(0);
  extents.SetPoints(TPointXY(c.getX() - r, c.getY() - r), TPointXY(c.getX() + r, c.getY() + r));
}

void WuxDrawCircle::CopyPts2(WuxDrawEnt* target, bool share) {
  WuxDrawEnt::CopyPts2(target, share);
  // The pixel radius is set on the target separately, and only when the target is a circle or
  // derives from one.
  if (auto* circle = dynamic_cast<WuxDrawCircle*>(target)) circle->set_PixRadius(PixRadius());
}

WuxDrawEnt* WuxDrawCircle::CopyEnt() {
  return new WuxDrawCircle();
}

unsigned int WuxDrawCircle::getPtCount() {
  return 2;
}

TPointXY0* WuxDrawCircle::getPointPtr(unsigned int i) {
  if (i == 0) return centre;
  if (i == 1) return circum;
  return getPointPtr_default();
}

TPointXY WuxDrawCircle::get_PathPt(const TPointXY0&) {
  return getPoint(1);
}

bool WuxDrawCircle::get_ExtentsValid() {
  // A pixel-radius circle always reports valid extents, because okToDraw rebuilds them before each
  // drawing anyway.
  return UsePixRad() || WuxDrawEnt::get_ExtentsValid();
}

bool WuxDrawCircle::okToDraw() {
  if (!okToUse() || get_hide()) return false;
  // Missing extents are built first. A pixel-radius circle then rebuilds them again, since its
  // drawn size depends on the zoom, which may have changed since the last drawing.
  if (!get_ExtentsValid()) SetExtents();
  // The size on the screen is fixed: the extents follow the zoom.
  if (get_ExtentsValid() && UsePixRad()) SetExtents();
  return get_ExtentsValid();
}

void WuxDrawCircle::set_sides(short sides) {
  // The sides setting is reused as the pixel radius and is narrowed into the int16 field.
  set_PixRadius(sides);
}

short WuxDrawCircle::get_sides() {
  return static_cast<short>(PixRadius());
}

void WuxDrawCircle::setAngles() {
  startAngle = 0.0;
  endAngle = kTurn;
}

double WuxDrawCircle::rad_cord() {
  // Example: zoom 2.5 with a pixel radius of 4 gives 10 drawing units. Without a pixel radius, the
  // coordinate distance from the centre to the circumference point is used.
  if (UsePixRad()) return Zoom() * PixRadius();
  return TPoint2D(getPoint(0)).Cord_Distance(getPoint(1));
}

bool WuxDrawCircle::UsePixRad() {
  // Only a positive value counts; 0 or a negative value falls back to the circumference point.
  return PixRadius() > 0;
}

double WuxDrawCircle::radius() {
  if (UsePixRad()) return Zoom() * PixRadius();
  // Same as rad_cord, except that Distance measures the two points in distance units instead of
  // Cord_Distance.
  return TPoint2D(getPoint(0)).Distance(getPoint(1));
}

TPointXY WuxDrawCircle::FindIntersectPt(double angle) {
  return VgCalcs()->FindCirclePt(getPoint(0), rad_cord(), angle);
}

void WuxDrawCircle::set_PixRadius(int r) {
  pixRadius = static_cast<std::int16_t>(r);
  // The extents depend on the radius source, so they are reset.
  ResetExtents();
}

int WuxDrawCircle::PixRadius() {
  return pixRadius;
}

TPointXY0* WuxDrawCircle::get_center() {
  return getPointPtr(0);
}

void WuxDrawCircle::set_center(const TPointXY0& p) {
  setPoint(0, p, 0);
}

TPointXY0* WuxDrawCircle::get_circum() {
  return getPointPtr(1);
}

void WuxDrawCircle::set_circum(const TPointXY0& p) {
  setPoint(1, p, 0);
}

double WuxDrawCircle::Zoom() {
  WuxDrawing* drawing = get_drawing();
  return drawing != nullptr ? drawing->ZoomFactor() : 1.0;
}

// ---- Ellipse ----------------------------------------------------------------------

WuxDrawEllipse::WuxDrawEllipse() : ratioPt(createPt()), close(false), negative(false) {
  // The circle constructor set cetCircle; the type code is replaced here.
  typeCode = cetEllipse;
}

WuxDrawEllipse::~WuxDrawEllipse() {
  DeletePts();
}

bool WuxDrawEllipse::setPointPtr(unsigned int index, TPointXY0* pt) {
  if (index != 2) return WuxDrawCircle::setPointPtr(index, pt);
  ratioPt = pt;
  return true;
}

// The arc is drawn as a circle of radius rad_cord at the origin of a frame moved to the centre,
// turned toward the circumference point and stretched by the ratio along that direction. Save and
// restore keep this transform from reaching later entities. The angles are given relative to the
// turned frame, which is why rot is subtracted.
void WuxDrawEllipse::DrawEnt() {
  const TPointXY cc = TPoint2D(getPoint(1)).Convert();
  const TPointXY c0 = TPoint2D(getPoint(0)).Convert();
  const double ratio = getRatio();
  const double rot = TPoint2D(c0).angle(cc, false);
  Tvgintf* surface = get_vgintf();
  surface->save_context();
  draw_translate(getPoint(0));
  surface->draw_rotate(rot);
  surface->draw_scale(ratio, 1.0);
  setAngles();
  // An open ellipse starts its own sub-path unless a path is already under way; a closed one joins
  // the current path.
  if (!close && !surface->OnPath()) surface->new_sub_path();
  draw_arc(TPointXY(0, 0), rad_cord(), startAngle - rot, endAngle - rot, negative);
  surface->restore_context();
}

bool WuxDrawEllipse::SetExtents2() {
  const double ratio = getRatio();
  // The half-side is the radius times the larger of the ratio and its inverse, so a ratio of 0.5
  // and a ratio of 2 both give 2 r.
  SquareExtents(rad_cord() * std::max(ratio, 1.0 / ratio));
  return true;
}

void WuxDrawEllipse::CopyPts2(WuxDrawEnt* target, bool share) {
  if (target == nullptr) return;
  WuxDrawCircle::CopyPts2(target, share);
  if (auto* ellipse = dynamic_cast<WuxDrawEllipse*>(target)) {
    ellipse->close = close;
    ellipse->negative = negative;
  }
}

WuxDrawEnt* WuxDrawEllipse::CopyEnt() {
  return new WuxDrawEllipse();
}

unsigned int WuxDrawEllipse::getPtCount() {
  return 3;
}

TPointXY0* WuxDrawEllipse::getPointPtr(unsigned int i) {
  return i == 2 ? ratioPt : WuxDrawCircle::getPointPtr(i);
}

void WuxDrawEllipse::set_close(bool on) {
  close = on;
}

bool WuxDrawEllipse::get_close() {
  return close;
}

bool WuxDrawEllipse::geoPt(int index) {
  return index != 2;
}

void WuxDrawEllipse::setpoints(const TPointXY0& c, const TPointXY0& corner) {
  // The ratio point stores the box's half-widths (dx, dy), so the ratio is dx / dy. The
  // circumference point goes dy to the right, giving radius dy. Example: centre (0, 0) and corner
  // (4, 2) give ratio 2 and radius 2, drawn 4 wide along x.
  const double dx = std::fabs(c.getX() - corner.getX());
  const double dy = std::fabs(c.getY() - corner.getY());
  setPoint(0, c, 0);
  setPoint(2, TPointXY(dx, dy), 0);
  setPoint(1, TPointXY(c.getX() + dy, c.getY()), 0);
}

double WuxDrawEllipse::getRatio() {
  // Without a ratio point the ellipse draws as a circle. Example: a ratio point (3, 0) first has
  // its y set to 1e-8, and 3 / 1e-8 is then clamped to 1000.
  if (ratioPt == nullptr) return 1.0;
  if (std::fabs(ratioPt->getY()) < 1e-8) ratioPt->setY(1e-8);
  return std::clamp(std::fabs(ratioPt->getX() / ratioPt->getY()), 0.001, 1000.0);
}

// ---- Cone ---------------------------------------------------------------------------

WuxDrawCone::WuxDrawCone() : anglePts{createPt(), createPt()} {
  typeCode = cetCone;
  // Set after the base constructors have run: a cone starts with ratio 1 and as a closed slice.
  ratioPt->SetXY(1.0, 1.0);
  close = true;
  negative = false;
}

WuxDrawCone::~WuxDrawCone() {
  DeletePts();
}

bool WuxDrawCone::setPointPtr(unsigned int index, TPointXY0* pt) {
  // Indexes below 3 go to the ellipse, 3 and 4 are the angle points, and anything above 4 is
  // refused.
  if (index < 3) return WuxDrawEllipse::setPointPtr(index, pt);
  if (index > 4) return false;
  anglePts[index - 3] = pt;
  return true;
}

void WuxDrawCone::DrawEnt() {
  // A pie slice drawn alone starts and ends at the centre.
  const bool slice = close && !get_OnPath();
  // Starting at the centre makes the arc join it, and close_path draws the second radius back to
  // the centre.
  if (slice) startPath(getPoint(0));
  WuxDrawEllipse::DrawEnt();
  if (slice) get_vgintf()->close_path();
}

WuxDrawEnt* WuxDrawCone::CopyEnt() {
  return new WuxDrawCone();
}

unsigned int WuxDrawCone::getPtCount() {
  return 5;
}

TPointXY0* WuxDrawCone::getPointPtr(unsigned int i) {
  if (i == 3 || i == 4) return anglePts[i - 3];
  return WuxDrawEllipse::getPointPtr(i);
}

void WuxDrawCone::setAngles() {
  const TPoint2D c(getPoint(0));
  // Both angles are negated, which is the flip-y rule: the range runs from the direction of point
  // 3 to that of point 4, seen from the centre.
  startAngle = -c.angle(getPoint(3), true);
  endAngle = -c.angle(getPoint(4), true);
}

void WuxDrawCone::setpoints(const TPointXY0& c, const TPointXY0& p) {
  const double r = TPoint2D(c).Cord_Distance(p);
  setPoint(0, c, 0);
  // The circumference point lies level with the centre, so the turn is 0 and the radius is the
  // distance to p.
  setPoint(1, TPointXY(c.getX() + r, c.getY()), 0);
}
