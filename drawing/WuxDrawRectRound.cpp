/*
 * Keeps a rounded rectangle as a closed path that it rebuilds on demand. GetFrame turns corners 1
 * and 3 back about their middle by the angle towards the direction point. setRoundRect lays four
 * corner arcs and four edges out in that axis-parallel frame, then turns the components and the
 * start point forward again. ResetExtents only schedules the rebuild; DrawEnt and CastAsPath carry
 * it out through RebuildIfNeeded. The rebuilding flag keeps the rebuild's own point changes from
 * scheduling another rebuild.
 */
#include "WuxDrawRectRound.h"

#include <algorithm>

#include "TPoint2D.h"
#include "WuxDrawCircle.h"
#include "WuxDrawLine.h"
#include "WuxDuoGroup.h"

WuxDrawRectRound::WuxDrawRectRound()
    : corner1(createPt()),
      corner3(createPt()),
      factors(new TPointXY(0.85, 0.85)),
      direction(createPt()),
      flipState(TPoint2D::get_FlipY()),
      needsRebuild(true) {
  typeCode = cetRectRound;
}

WuxDrawRectRound::~WuxDrawRectRound() {
  DeletePts();
}

bool WuxDrawRectRound::setPointPtr(unsigned int index, TPointXY0* pt) {
  switch (index) {
    case 0:
      return WuxDrawPath::setPointPtr(index, pt);
    case 1:
      corner1 = pt;
      return true;
    case 2:
      direction = pt;
      return true;
    case 3:
      corner3 = pt;
      return true;
    case 4:
      factors = pt;
      return true;
    default:
      return false;
  }
}

void WuxDrawRectRound::DrawEnt() {
  RebuildIfNeeded();
  WuxDrawPath::DrawEnt();
}

void WuxDrawRectRound::RebuildIfNeeded() {
  if (TPoint2D::get_FlipY() != flipState) {
    needsRebuild = true;
    flipState = TPoint2D::get_FlipY();
  }
  // In a duo group, a partner whose rebuild is still pending forces a rebuild here as well.
  if (IsDuoEnt()) {
    auto* duo = static_cast<WuxDuoGroup*>(get_ownerEnt());
    auto* other = dynamic_cast<WuxDrawRectRound*>(duo->OtherEnt(this));
    if (other != nullptr && other->NeedsRebuild()) needsRebuild = true;
  }
  if (needsRebuild) setRoundRect();
  needsRebuild = false;
}

// Example: corners (0,0) and (4,2) with the direction point (4,0) give rot 0, mid (2,1) and a
// frame of 0..4 by 0..2.
WuxDrawRectRound::Frame WuxDrawRectRound::GetFrame() {
  Frame f;
  const TPoint2D c1(getPoint(1));
  f.mid = c1.mid(getPoint(3));
  f.rot = c1.angle(getPoint(2), true);
  const TPointXY a = c1.RotatePt(f.mid, -f.rot, true);
  const TPointXY b = TPoint2D(getPoint(3)).RotatePt(f.mid, -f.rot, true);
  f.minX = std::min(a.getX(), b.getX());
  f.maxX = std::max(a.getX(), b.getX());
  f.minY = std::min(a.getY(), b.getY());
  f.maxY = std::max(a.getY(), b.getY());
  return f;
}

bool WuxDrawRectRound::SetExtents2() {
  // The outline lies on and inside the frame's rectangle: the box of its
  // turned corners holds it, and is its box for an axis-parallel rectangle.
  const Frame f = GetFrame();
  const TPointXY corners[4] = {TPointXY(f.minX, f.minY), TPointXY(f.maxX, f.minY),
                               TPointXY(f.maxX, f.maxY), TPointXY(f.minX, f.maxY)};
  for (int i = 0; i < 4; ++i) {
    const TPointXY p = TPoint2D(corners[i]).RotatePt(f.mid, f.rot, true);
    // The first turned corner seeds the box and the other three widen it.
    if (i == 0) {
      extents.SetPoints(p, p);
    } else {
      extents.Expand(p);
    }
  }
  return true;
}

WuxDrawEnt* WuxDrawRectRound::CopyEnt() {
  return new WuxDrawRectRound();
}

unsigned int WuxDrawRectRound::getPtCount() {
  return 5;
}

TPointXY0* WuxDrawRectRound::getPointPtr(unsigned int i) {
  switch (i) {
    case 0:
      return WuxDrawPath::getPointPtr(0);
    case 1:
      return corner1;
    case 2:
      return direction;
    case 3:
      return corner3;
    case 4:
      return factors;
    default:
      return getPointPtr_default();
  }
}

bool WuxDrawRectRound::ResetExtents() {
  // The setPoint calls made during setRoundRect land here. They keep the current extents and
  // schedule no further rebuild.
  if (rebuilding) return get_ExtentsValid();
  needsRebuild = true;
  return WuxDrawPath::ResetExtents();
}

bool WuxDrawRectRound::okToUse() {
  return true;
}

std::string WuxDrawRectRound::typeString() {
  return "Rounded Rectangle";
}

bool WuxDrawRectRound::geoPt(int index) {
  return index != 4;
}

WuxDrawLine* WuxDrawRectRound::addLine(const TPointXY0& from, const TPointXY0& to,
                                       const TPointXY0& r, const TPointXY0& d) {
  WuxDrawLine* line = CreateLine();
  // Example: from (4,2) to (4,0) with r (0.3,0.15) and d (0,-1) gives dy -0.15. The edge runs from
  // (4,1.85) to (4,0.15), which leaves room for the arcs at both ends.
  const double dx = d.getX() * r.getX(), dy = d.getY() * r.getY();
  line->setPoint(0, TPointXY(from.getX() + dx, from.getY() + dy), 0);
  line->setPoint(1, TPointXY(to.getX() - dx, to.getY() - dy), 0);
  if (AddEntity(line)) return line;
  // Refused (the default instance takes no children).
  delete line;
  return nullptr;
}

WuxDrawCone* WuxDrawRectRound::addCone(const TPointXY0& corner, const TPointXY0& r,
                                       const TPointXY0& d) {
  WuxDrawCone* cone = CreateCone();
  cone->setPoint(2, r, 0);
  // The arc's centre lies r inside the corner along d. For the corner (4,2) with d (-1,-1) and r
  // (0.3,0.15), that is (3.7,1.85).
  const TPointXY c(corner.getX() + d.getX() * r.getX(), corner.getY() + d.getY() * r.getY());
  cone->setPoint(0, c, 0);
  cone->setPoint(1, TPointXY(c.getX() + r.getX() / cone->getRatio(), c.getY()), 0);
  TPointXY across(c.getX(), corner.getY()), along(corner.getX(), c.getY());
  // When d's signs are alike (the ne and sw corners), point 3 lies on the horizontal edge and
  // point 4 on the vertical one. For se and nw the two swap, so point 3 is always on the edge the
  // path arrives from.
  if (d.getX() * d.getY() <= 1e-8) std::swap(across, along);
  cone->setPoint(3, across, 0);
  cone->setPoint(4, along, 0);
  cone->set_Negative(!TPoint2D::get_FlipY());
  cone->set_close(false);
  if (AddEntity(cone)) return cone;
  delete cone;
  return nullptr;
}

void WuxDrawRectRound::setRoundRect() {
  // The flag stays set until the end, so the setPoint calls below leave both the extents and the
  // schedule alone.
  rebuilding = true;
  deleteEnts(true);
  const Frame f = GetFrame();
  const TPointXY fac = getPoint(4);
  // Each radius is half the curved share of its side. Width 4, height 2 and factors 0.85 give r
  // (0.3,0.15), and a start point of (3.7,2) on the top edge just before the ne arc.
  const TPointXY r((f.maxX - f.minX) * (1 - fac.getX()) * 0.5,
                   (f.maxY - f.minY) * (1 - fac.getY()) * 0.5);
  const TPointXY start(f.maxX - r.getX(), f.maxY);
  setPoint(0, start, 0);
  const TPointXY ne(f.maxX, f.maxY), se(f.maxX, f.minY), sw(f.minX, f.minY), nw(f.minX, f.maxY);
  addCone(ne, r, TPointXY(-1, -1));
  addLine(ne, se, r, TPointXY(0, -1));
  addCone(se, r, TPointXY(-1, 1));
  addLine(se, sw, r, TPointXY(-1, 0));
  addCone(sw, r, TPointXY(1, 1));
  addLine(sw, nw, r, TPointXY(0, 1));
  addCone(nw, r, TPointXY(1, -1));
  WuxDrawLine* last = addLine(nw, ne, r, TPointXY(1, 0));
  // Ends a tenth of the width before the corner, but never past the start
  // point: with wide corners that end would draw a spur into the corner.
  const double endX = std::min(f.maxX - (f.maxX - f.minX) * 0.1, start.getX());
  if (last != nullptr) last->setPoint(1, TPointXY(endX, f.maxY), 0);
  set_close(true);
  // The start point is not a component, so it is turned separately after the components.
  TransformComponents(Rotate_Matrix(f.mid, f.rot), ttRotate);
  setPoint(0, TPoint2D(getPoint(0)).RotatePt(f.mid, f.rot, true), 0);
  rebuilding = false;
}

WuxDrawLine* WuxDrawRectRound::CreateLine() {
  return new WuxDrawLine();
}

WuxDrawCone* WuxDrawRectRound::CreateCone() {
  return new WuxDrawCone();
}

void WuxDrawRectRound::setPoints(const TPointXY0& a, const TPointXY0& b) {
  corner1->CopyXY(a);
  corner3->CopyXY(b);
  // The direction point shares b's x and a's y, so the direction runs along the x axis and the
  // rectangle is axis-parallel.
  direction->SetXY(b.getX(), a.getY());
  ResetExtents();
}

void WuxDrawRectRound::setFactors(double fx, double fy) {
  // Example: (1.2, 0.05) is stored as (0.95, 0.1).
  factors->SetXY(std::clamp(fx, 0.1, 0.95), std::clamp(fy, 0.1, 0.95));
  ResetExtents();
}

TPointXY0* WuxDrawRectRound::getFactors() {
  return factors;
}

void WuxDrawRectRound::CastAsPath(WuxDrawPath* path) {
  if (path == nullptr) return;
  // The rebuild runs first so the copied components match the current points.
  RebuildIfNeeded();
  CopyParameters(path, true);
  path->ResetExtents();
  CopyEnts(path, true);
  path->set_StartPt(getPoint(0));
  path->set_close(true);
  get_ownerEnt()->AddEntity(path);
}

bool WuxDrawRectRound::NeedsRebuild() {
  return needsRebuild;
}
