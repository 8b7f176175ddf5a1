/*
 * Finds a data point's nearest neighbour in a record list, and thins the list by merging close
 * pairs into weighted means. ReducePts sets every weight to 1, then walks the list; for each point
 * it asks FindNearPt for the nearest other point and hands a close pair to CombinePts, which moves
 * the kept point and deletes the other.
 */
#include "PtsFuncs.h"

#include "TPoint2D.h"

namespace {

double PtDistance(TPtData0* a, TPtData0* b) {
  return TPoint2D(a->PtVal()).Distance(b->PtVal());
}

}  // namespace

TPtFuncs0::~TPtFuncs0() = default;

TPtFuncs::~TPtFuncs() = default;

TPtData0* TPtFuncs::FindNearPt(TPtData0* point, TRecordsNav0<TPtData0, std::string>* points) {
  if (point == nullptr || points == nullptr) return nullptr;
  TPtData0* best = nullptr;
  double bestDist = 0.0;
  for (TPtData0* d = points->GetFirst(); d != nullptr; d = points->GetNext(d)) {
    if (d == point) continue;
    const double dist = PtDistance(point, d);
    // The null check takes the first candidate; the strict comparison keeps the earlier point on
    // ties.
    if (best == nullptr || dist < bestDist) {
      best = d;
      bestDist = dist;
    }
  }
  return best;
}

void TPtFuncs::ReducePts(TRecordsNav0<TPtData0, std::string>* points, double distance) {
  if (points == nullptr) return;
  for (TPtData0* d = points->GetFirst(); d != nullptr; d = points->GetNext(d)) d->set_Weight(1.0);
  TPtData0* p = points->GetFirst();
  while (p != nullptr) {
    TPtData0* n = FindNearPt(p, points);
    // Strict comparison: with distance at most 0 nothing merges.
    if (n != nullptr && PtDistance(p, n) < distance) {
      // p is tested again: its new position may bring another point near.
      CombinePts(p, n, points);
    } else {
      p = points->GetNext(p);
    }
  }
}

void TPtFuncs::CombinePts(TPtData0* keep, TPtData0* other,
                          TRecordsNav0<TPtData0, std::string>* points) {
  if (keep == nullptr || other == nullptr || keep == other || points == nullptr) return;
  // Only the very record in the list is deleted, never another under its id.
  TPtData0* listed = nullptr;
  if (!points->GetRec(other->ID(), &listed) || listed != other) return;
  const double w = keep->Weight();
  keep->incr_Weight(1.0);
  // Example: keep weighted 2 at x=0, other at x=3 gives (3+0)/3 = 1, and keep's weight becomes 3.
  keep->SetXY((other->getX() + keep->getX() * w) / (w + 1.0),
              (other->getY() + keep->getY() * w) / (w + 1.0));
  keep->set_Value((other->Value() + keep->Value() * w) / (w + 1.0));
  points->DeleteOne(other->ID(), false);
}

TPtFuncs0* Create_PtFuncs() {
  return new TPtFuncs();
}
