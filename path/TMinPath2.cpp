/*
 * Runs each search in up to two bounded rounds before a final one. The bound is scaled from the
 * largest straight distance between the start and the targets.
 */
#include "TMinPath2.h"

#include <algorithm>
#include <cmath>

#include "TNetNode.h"
#include "TPoint2D.h"

TMinPath2::~TMinPath2() = default;

// A no-op, so that TMinPath::findPath's reset keeps the bound set for the current round.
void TMinPath2::reset_maxFlag() {}

bool TMinPath2::findPath(TNetNode* node) {
  if (node == nullptr) return false;
  const double d = calcMaxDist(node);
  for (int i = 1; i <= 2; ++i) {
    // Example: with factor 2, factor2 1 and d 100, the rounds are bounded at 200 and then 400.
    set_maxFlag(factor * d * std::pow(static_cast<double>(i), factor2));
    // A bound at or below the tolerance skips the round; with factor 0, that is both rounds.
    if (max > kValueTolerance && TMinPath::findPath(node)) return true;
  }
  set_maxFlag(0.0);
  return TMinPath::findPath(node);
}

double TMinPath2::calcMaxDist(TNetNode* start) {
  if (start == nullptr) return defaultDist;
  const TPointXY from = start->get_pt();
  // A point at (0,0) counts as having no position.
  if (from.getX() == 0.0 && from.getY() == 0.0) return defaultDist;
  double d = defaultDist;
  TTargetList* targets = TargetList();
  for (TtargetNode* t = targets->GetFirst(); t != nullptr; t = targets->GetNext(t)) {
    const TPointXY to = t->node->get_pt();
    if (to.getX() == 0.0 && to.getY() == 0.0) continue;
    d = std::max(d, PointDistance(from, to));
  }
  return d;
}

void TMinPath2::set_DefaultDist(double d) {
  defaultDist = d;
}

void TMinPath2::set_Factor(double f) {
  factor = f;
}

void TMinPath2::set_Factor2(double e) {
  factor2 = e;
}

double TMinPath2::get_DefaultDist() {
  return defaultDist;
}

double TMinPath2::get_Factor() {
  return factor;
}

double TMinPath2::get_Factor2() {
  return factor2;
}
