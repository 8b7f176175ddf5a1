/*
 * Draws regular polygons and stars straight onto the surface from their points at each drawing,
 * keeping no components. The polygon walks its vertices in equal turns from the circumference
 * point's angle. The star alternates outer and inner corners at half turns. FindIntersectPt picks
 * the polygon edge that an angle crosses and returns the point of that edge nearest the centre.
 */
#include "WuxDrawRegPolygon.h"

#include <algorithm>
#include <cmath>

#include "TPoint2D.h"
#include "Tvgintf.h"
#include "WuxVgCalcs.h"

namespace {

constexpr double kTurn = 6.283185307179586;

}  // namespace

// ---- Regular polygon ------------------------------------------------------------

WuxDrawRegPolygon::WuxDrawRegPolygon(int sides_) : sides(sides_) {
  typeCode = cetRegPolygon;
}

void WuxDrawRegPolygon::DrawEnt() {
  const int n = get_sides();
  if (n <= 2) {
    WuxDrawCircle::DrawEnt();
    return;
  }
  const TPointXY c = getPoint(0);
  const TPointXY q = getPoint(1);
  const double r = TPoint2D(c).Cord_Distance(q);
  startPath(q);
  double a = TPoint2D(c).angle(q, false);
  // The first vertex is q itself, a zero-length step after startPath, and close_path adds the last
  // edge back to q. With n 4 the vertices lie a quarter turn apart.
  for (int i = 0; i < n; ++i) {
    line_to(VgCalcs()->PolarPt(c, a, r));
    a += kTurn / n;
  }
  get_vgintf()->close_path();
}

void WuxDrawRegPolygon::CopyPts2(WuxDrawEnt* target, bool share) {
  if (target == nullptr) return;
  WuxDrawCircle::CopyPts2(target, share);
  target->set_sides(get_sides());
}

WuxDrawEnt* WuxDrawRegPolygon::CopyEnt() {
  return new WuxDrawRegPolygon(sides);
}

void WuxDrawRegPolygon::set_sides(short n) {
  sides = n;
}

short WuxDrawRegPolygon::get_sides() {
  return static_cast<short>(sides);
}

TPointXY WuxDrawRegPolygon::FindIntersectPt(double x) {
  const int n = get_sides();
  if (n <= 2) return WuxDrawCircle::FindIntersectPt(x);
  const TPointXY c = getPoint(0);
  const double r = rad_cord();
  const double b = TPoint2D(c).angle(getPoint(1), true);
  // x is brought into (b - 2 pi, b], so that the edge is found from the
  // vertex before it: an angle equal to the circumference point's, or more
  // than a turn below it, meets an edge too. Vertices are counted, not
  // summed up, so that an angle on a vertex stays on that vertex.
  const double eps = 1e-9;
  const double step = kTurn / n;
  // Example with n 4 and b 0: x 0.5 becomes 0.5 - 2 pi, and (x - first) / step is about 0.32. So k
  // is 1, and the edge runs from the vertex at -2 pi (angle 0) to the vertex a quarter turn on.
  x -= kTurn * std::ceil((x - b - eps) / kTurn);
  const double first = b - kTurn;
  // The clamp keeps rounding at either end of the range inside 1..n.
  const int k = std::clamp(static_cast<int>(std::ceil((x - first) / step - eps)), 1, n);
  const TPointXY p = VgCalcs()->FindCirclePt(c, r, first + (k - 1) * step);
  const TPointXY q = VgCalcs()->FindCirclePt(c, r, first + k * step);
  return VgCalcs()->ClosestSegPt(p, q, c);
}

// ---- Star ---------------------------------------------------------------------------

WuxDrawStar::WuxDrawStar(int points) : WuxDrawRegPolygon(points), innerPt(createPt()) {
  typeCode = cetStar;
}

WuxDrawStar::~WuxDrawStar() {
  DeletePts();
}

bool WuxDrawStar::setPointPtr(unsigned int index, TPointXY0* pt) {
  if (index != 2) return WuxDrawRegPolygon::setPointPtr(index, pt);
  innerPt = pt;
  return true;
}

void WuxDrawStar::DrawEnt() {
  const int n = get_sides();
  const TPointXY c = getPoint(0);
  const TPointXY q = getPoint(1);
  const double outer = rad_cord();
  const double inner = TPoint2D(c).Cord_Distance(getPoint(2));
  startPath(q);
  double a = TPoint2D(c).angle(q, false);
  // e is half the angle between outer points, 36 degrees for five points. Unlike the polygon, a
  // star with fewer than three points is not drawn as a circle. With n 0 the loop is skipped, and
  // only the start and the close reach the surface.
  const double e = n > 0 ? kTurn / n * 0.5 : 0.0;
  for (int i = 0; i < n; ++i) {
    line_to(VgCalcs()->PolarPt(c, a, outer));
    line_to(VgCalcs()->PolarPt(c, a + e, inner));
    a += 2 * e;
  }
  get_vgintf()->close_path();
}

WuxDrawEnt* WuxDrawStar::CopyEnt() {
  return new WuxDrawStar(sides);
}

unsigned int WuxDrawStar::getPtCount() {
  return 3;
}

TPointXY0* WuxDrawStar::getPointPtr(unsigned int i) {
  return i == 2 ? innerPt : WuxDrawRegPolygon::getPointPtr(i);
}

void WuxDrawStar::setpoints(const TPointXY0& c, const TPointXY0& circum, const TPointXY0& inner) {
  setPoint(0, c, 0);
  setPoint(1, circum, 0);
  setPoint(2, inner, 0);
}

void WuxDrawStar::setpoints(const TPointXY0& c, const TPointXY0& circum) {
  const TPointXY inner(c.getX(), c.getY() + radius() / 3);
  setpoints(c, circum, inner);
}
