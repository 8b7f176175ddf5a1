/*
 * Draws a path as one outline. A new sub-path starts at the start point, the composite base draws
 * the children while the path is marked on-path, and the path's own stroke parameters apply last.
 * The start point is its only point. Copies carry the close option, the children and the start
 * point.
 */
#include "WuxDrawPath.h"

#include "Tvgintf.h"

WuxDrawPath::WuxDrawPath() : startPt(createPt()), close(false) {
  typeCode = cetPath;
}

WuxDrawPath::~WuxDrawPath() {
  DeletePts();
}

bool WuxDrawPath::setPointPtr(unsigned int index, TPointXY0* pt) {
  if (index != 0) return false;
  startPt = pt;
  return true;
}

// The new sub-path comes first so the outline does not join what the surface drew before. The
// on-path mark is cleared only after the close.
void WuxDrawPath::DrawEnt() {
  get_vgintf()->new_sub_path();
  startPath(getPoint(0));
  set_OnPath(true);
  WuxDrawComposite::DrawEnt();
  // The children set their own parameters; the outline takes the path's.
  SetStrokeParams();
  if (close && EntCount() >= 2) get_vgintf()->close_path();
  set_OnPath(false);
}

bool WuxDrawPath::smallDraw() {
  return EntCount() >= 2 && WuxDrawEnt::smallDraw();
}

WuxDrawEnt* WuxDrawPath::CopyEnt() {
  return new WuxDrawPath();
}

unsigned int WuxDrawPath::getPtCount() {
  return 1;
}

TPointXY0* WuxDrawPath::getPointPtr(unsigned int i) {
  return i == 0 ? startPt : getPointPtr_default();
}

void WuxDrawPath::set_StartPt(const TPointXY0& p) {
  setPoint(0, p, 0);
}

bool WuxDrawPath::ContainsPt(const TPointXY0& p, bool fill_) {
  return WuxDrawEnt::ContainsPt(p, fill_);
}

void WuxDrawPath::CopyOptions(WuxDrawEnt* target) {
  WuxDrawComposite::CopyOptions(target);
  if (target != nullptr) target->set_close(close);
}

void WuxDrawPath::set_close(bool on) {
  close = on;
}

bool WuxDrawPath::get_close() {
  return close;
}

bool WuxDrawPath::IsPath() {
  return true;
}

// The extents are reset and the new-entity flag is set before the removal is tried, so both happen
// even when DeleteEntity2 reports failure.
bool WuxDrawPath::DeleteEntity(WuxDrawEnt* e, bool keep) {
  if (e == nullptr || e->get_noDelete()) return false;
  ResetExtents();
  set_NewEntFlag();
  const bool deleted = DeleteEntity2(e, keep);
  if (deleted && keep) e->set_OnPath(false);
  return deleted;
}

std::string WuxDrawPath::typeString() {
  return "Path";
}

void WuxDrawPath::CopyEnts(WuxDrawEnt* target, bool share) {
  WuxDrawComposite::CopyEnts(target, share);
  WuxDrawEnt::CopyPts2(target, share);
}

void WuxDrawPath::set_StartPts() {
  TPointXY p = getPoint(0);
  // Each child starts where the one before it ends. p becomes that child's end as get_PathPt
  // reports it, and the next child's start is set from it.
  for (WuxDrawEnt* child = get_firstEnt(); child != nullptr; child = child->NextEnt()) {
    child->set_StartPt(p);
    p = child->get_PathPt(NullPt());
  }
}
