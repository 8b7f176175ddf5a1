/*
 * Keeps a gradient's three points and its stops. The stops form a chain in the owner object stops,
 * and every chain operation goes through the shared StopList() functions. Copy gives the target
 * new stops with the same offsets and colours, in the same order.
 */
#include "TColorGradient.h"

#include "TSharedPt.h"

void TColorStop::Copy(TColorStop* target) {
  if (target == nullptr) return;
  target->offset = offset;
  target->colour = colour;
}

TColorStop* TColorStop::NextStop() {
  // GetNext of the chain, cast back to a stop.
  return static_cast<TColorStop*>(GetNext());
}

TColorGradient::TColorGradient()
    : stops(new TwuxOwner<TColorStop>()),
      pt1(new TPointXY(0.0, 0.0)),
      pt2(new TPointXY(0.0, 0.0)),
      pt3(new TPointXY(0.0, 0.0)),
      kindFlag(false),
      patternLink(nullptr) {}

TPointXY0* TColorGradient::getPointPtr(int i) {
  switch (i) {
    case 0:
      return pt1;
    case 1:
      return pt2;
    case 2:
      return pt3;
    default:
      // Indexes outside 0..2 get the shared NullPt().
      return &NullPt();
  }
}

TColorGradient::~TColorGradient() {
  // The stops are deleted while the list that holds them still exists.
  deleteStops();
  delete stops;
  TSharedPt::DeletePt(&pt1);
  TSharedPt::DeletePt(&pt2);
  TSharedPt::DeletePt(&pt3);
}

bool TColorGradient::AddStop(TColorStop* stop) {
  return StopList()->PushM(stops, stop);
}

TColorStop* TColorGradient::firstStop() {
  return StopList()->GetFirstM(stops);
}

void TColorGradient::deleteStops() {
  StopList()->DeleteAllM(stops);
}

TPointXY TColorGradient::getPoint(int i) {
  return TPointXY(getPointPtr(i));
}

void TColorGradient::setPoint(int i, const TPointXY0& p) {
  // Without this guard, an unknown index would write into the shared NullPt().
  if (i < 0 || i > 2) return;
  getPointPtr(i)->CopyXY(p);
}

void TColorGradient::Copy(TColorGradient* target) {
  // Copying into itself would delete the stops the loop then walks.
  if (target == nullptr || target == this) return;
  target->kindFlag = kindFlag;
  for (int i = 0; i < 3; ++i) target->setPoint(i, *getPointPtr(i));
  target->deleteStops();
  // Each stop is copied into a new one and appended, so the order is kept.
  for (TColorStop* stop = firstStop(); stop != nullptr; stop = stop->NextStop()) {
    auto* copy = new TColorStop();
    stop->Copy(copy);
    target->AddStop(copy);
  }
}
