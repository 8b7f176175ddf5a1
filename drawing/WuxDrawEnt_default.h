#pragma once

#include "WuxDrawEnt.h"

// An entity of unknown kind: code -1, no points.
class WUXCAIRO_API WuxDrawEnt_default : public WuxDrawEnt {
 public:
  WuxDrawEnt_default();

 protected:
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;

 public:
  // WuxDrawEnt::NullPt().
  TPointXY get_PathPt(const TPointXY0& p) override;
};
