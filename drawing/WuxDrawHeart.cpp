/*
 * Keeps a heart as two half groups mirrored about an axis line. Each half raises its own rebuild
 * flag when its extents are reset, and the heart raises its flag the same way. Draw checks the
 * flags in the order first half, second half, heart. It rebuilds once, by mirroring the changed
 * half into the other or, when only the heart was flagged, by turning the second half with the
 * axis. It then clears every flag and stores the axis as the previous one.
 */
#include "WuxDrawHeart.h"

#include <cmath>

#include "TPoint2D.h"
#include "WuxDrawCurve.h"
#include "WuxDrawPath.h"

// ---- Half -----------------------------------------------------------------------

WuxDrawGroup_heart::WuxDrawGroup_heart() : needsRestruct(false) {
  typeCode = cetHeartGroup;
}

WuxDrawEnt* WuxDrawGroup_heart::CopyEnt() {
  return new WuxDrawGroup_heart();
}

bool WuxDrawGroup_heart::ResetExtents() {
  set_NeedsRestruct(true);
  return WuxDrawGroup::ResetExtents();
}

bool WuxDrawGroup_heart::okToUse() {
  return true;
}

std::string WuxDrawGroup_heart::typeString() {
  return "Heart_Group";
}

void WuxDrawGroup_heart::set_NeedsRestruct(bool on) {
  needsRestruct = on;
}

bool WuxDrawGroup_heart::NeedsRestruct() {
  return needsRestruct;
}

// ---- Heart ------------------------------------------------------------------------

WuxDrawHeart::WuxDrawHeart()
    : secondHalf(new WuxDrawGroup_heart()),
      firstHalf(new WuxDrawGroup_heart()),
      needsRestruct(false) {
  typeCode = cetHeart;
  // The base class's AddEntity is called directly because this class's override refuses every
  // entity.
  WuxDrawGroup::AddEntity(firstHalf);
  WuxDrawGroup::AddEntity(secondHalf);
  reset_Reconstruct();
}

WuxDrawHeart::~WuxDrawHeart() {
  DeletePts();
}

bool WuxDrawHeart::setPointPtr(unsigned int index, TPointXY0* pt) {
  // Indices 0 and 1 map to the axis's points 1 and 2; any higher index is refused.
  if (index > 1) return false;
  axis.setPointPtr(static_cast<int>(index) + 1, pt);
  return true;
}

void WuxDrawHeart::CopyPts2(WuxDrawEnt* target, bool share) {
  auto* heart = dynamic_cast<WuxDrawHeart*>(target);
  // Copying into itself or into a non-heart does nothing. The final reset_Reconstruct sets the
  // target's previous axis to its copied axis and clears its flags, so the copy's next Draw
  // rebuilds nothing.
  if (heart == nullptr || heart == this) return;
  heart->axis = axis;
  heart->prevAxis = prevAxis;
  WuxDrawGroup::CopyPts2(target, share);
  heart->reset_Reconstruct();
}

WuxDrawEnt* WuxDrawHeart::CopyEnt() {
  return new WuxDrawHeart();
}

unsigned int WuxDrawHeart::getPtCount() {
  return 2;
}

TPointXY0* WuxDrawHeart::getPointPtr(unsigned int i) {
  if (i > 1) return getPointPtr_default();
  return axis.getPointPtr(static_cast<int>(i) + 1);
}

bool WuxDrawHeart::ResetExtents() {
  set_NeedsRestruct(true);
  return WuxDrawGroup::ResetExtents();
}

bool WuxDrawHeart::Draw() {
  // Only one rebuild happens per draw: when both halves are flagged, the first half is mirrored
  // over the second.
  if (firstHalf->NeedsRestruct()) {
    CreateMirror(firstHalf, secondHalf);
  } else if (secondHalf->NeedsRestruct()) {
    CreateMirror(secondHalf, firstHalf);
  } else if (NeedsRestruct()) {
    CheckAxis();
  }
  // This also clears any flag that the rebuild itself raised in the halves, so the next Draw does
  // not mirror back.
  reset_Reconstruct();
  return okToDraw() && Draw2();
}

bool WuxDrawHeart::DeleteEntity(WuxDrawEnt*, bool) {
  return false;
}

void WuxDrawHeart::deleteEnts(bool) {}

bool WuxDrawHeart::AddEntity(WuxDrawEnt*) {
  return false;
}

std::string WuxDrawHeart::typeString() {
  return "Heart";
}

bool WuxDrawHeart::DeletePos(unsigned int, bool) {
  return false;
}

void WuxDrawHeart::CopyEnts(WuxDrawEnt* target, bool) {
  auto* heart = dynamic_cast<WuxDrawHeart*>(target);
  if (heart == nullptr || heart == this) return;
  // The owner is set after each Copy so that each copied half points to the target heart.
  firstHalf->Copy(heart->firstHalf, true);
  heart->firstHalf->set_ownerEnt(heart);
  secondHalf->Copy(heart->secondHalf, true);
  heart->secondHalf->set_ownerEnt(heart);
}

void WuxDrawHeart::CreateMirror(WuxDrawGroup_heart* from, WuxDrawGroup_heart* to) {
  from->CopyEnts(to, false);
  to->FlipEnt(axis);
}

bool WuxDrawHeart::CheckAxis() {
  // Both angles come from TLine::Angle(true); a difference under 1e-8 counts as no turn.
  const double diff = axis.Angle(true) - prevAxis.Angle(true);
  if (std::fabs(diff) < 1e-8) return false;
  // The turn is about the end that stayed.
  TPointXY pivot = axis.Pt1Val();
  // The second end is the pivot when it moved by less than 1e-5. Example: the axis goes from
  // (0,0)-(0,-110) to (10,0)-(0,-110); the second end stayed, so the turn is about (0,-110).
  if (TPoint2D(axis.Pt2Val()).Cord_Distance(prevAxis.Pt2Val()) < 1e-5) pivot = axis.Pt2Val();
  secondHalf->Rotate(pivot, diff);
  // The turned second half is then mirrored into the first, so both halves agree with the new
  // axis.
  CreateMirror(secondHalf, firstHalf);
  return true;
}

void WuxDrawHeart::reset_Reconstruct() {
  // This makes the current axis the reference for the next CheckAxis.
  prevAxis = axis;
  firstHalf->set_NeedsRestruct(false);
  secondHalf->set_NeedsRestruct(false);
  set_NeedsRestruct(false);
}

void WuxDrawHeart::Init() {
  auto* curve = new WuxDrawCurve();
  curve->setpoints(TPoint2D(0.0, 0.0).Convert(), TPoint2D(55.0, 0.0).Convert(),
                   TPoint2D(120.0, -175.0).Convert(), TPoint2D(0.0, -110.0).Convert());
  auto* path = new WuxDrawPath();
  path->AddEntity(curve);
  firstHalf->AddEntity(path);
  axis.setpoints(curve->getPoint(0), curve->getPoint(1));
  // The previous axis is set to match so that the first Draw sees no axis turn.
  prevAxis = axis;
}

void WuxDrawHeart::CastAsGroup(WuxDrawGroup* g) {
  if (g == nullptr) return;
  // Each half goes into a new plain group: parameters first, then an extents reset, then the
  // children. A plain group that g refuses is deleted.
  for (WuxDrawGroup_heart* half : {firstHalf, secondHalf}) {
    auto* plain = new WuxDrawGroup();
    half->CopyParameters(plain, true);
    plain->ResetExtents();
    half->CopyEnts(plain, true);
    if (!g->AddEntity(plain)) delete plain;
  }
  // g is added to the heart's owner, which must be set for this call.
  get_ownerEnt()->AddEntity(g);
}

void WuxDrawHeart::set_OneSide(WuxDrawGroup_heart* g) {
  if (g == nullptr || g == firstHalf) return;
  g->Copy(firstHalf, true);
  // The owner is set again after the Copy so that the first half still belongs to this heart.
  firstHalf->set_ownerEnt(this);
}

void WuxDrawHeart::set_NeedsRestruct(bool on) {
  needsRestruct = on;
}

bool WuxDrawHeart::NeedsRestruct() {
  return needsRestruct;
}
