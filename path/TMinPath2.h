#pragma once

#include "TMinPath.h"
#include "WuxPathExport.h"

class TNetNode;

// Minimum paths searched first within a bound: each search runs at most
// twice bounded by factor x d x i^factor2 (i = 1, 2), where d is the
// largest of defaultDist and the straight distances from the start to the
// targets, and then without a bound. On a large network most searches stop
// near the stops. A target reached beyond a round's bound does not count,
// so a bound never yields a longer path than the search without one.
//
// The three settings are 0 until set; with a factor of 0 every search runs
// unbounded at once. As for the base, this class computes each round's
// result when every usable link value is above the tolerance; a subclass
// walks.
class WUXPATH_API TMinPath2 : public TMinPath {
 public:
  using TMinPath::TMinPath;

  // Does nothing: the bound set before a round holds through it.
  void reset_maxFlag() override;
  // The bounded rounds, then the search without a bound; false for a null
  // node.
  bool findPath(TNetNode* node) override;
  ~TMinPath2() override;

  // The largest of defaultDist and the distances (great-circle in long-lat
  // mode) from the start's point to the points of the listed targets, those
  // at (0,0) left out; defaultDist alone when the start is at (0,0) or null.
  virtual double calcMaxDist(TNetNode* start);
  virtual void set_DefaultDist(double d);
  virtual void set_Factor(double f);
  virtual void set_Factor2(double e);

  double get_DefaultDist();
  double get_Factor();
  double get_Factor2();

 private:
  double defaultDist = 0.0;
  double factor = 0.0;
  double factor2 = 0.0;
};
