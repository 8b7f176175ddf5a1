#pragma once

#include "WuxCommonExport.h"

// A snapshot of the process-wide geometry settings, put back when the guard
// goes out of scope, however the scope is left (return, exception). It
// covers the point settings of TPoint2D (distance unit, long-lat mode,
// flip-y, both distance tolerances) and the rectangle rotation state of
// TCadRect (angle, sine, cosine, the reverse sine and cosine, the flag).
//
// A caller that switches the rectangle rotation on around its work, or
// changes a setting for one operation, holds a guard for that scope. Guards
// nest: each puts back what it found. Not copyable, so one snapshot is put
// back once.
class WUXCOMMON_API PointSettingsGuard {
 public:
  PointSettingsGuard();
  ~PointSettingsGuard();
  PointSettingsGuard(const PointSettingsGuard&) = delete;
  PointSettingsGuard& operator=(const PointSettingsGuard&) = delete;

 private:
  const int distUnits;
  const bool longlat;
  const bool flipy;
  const double distTolerance;
  const double distToleranceLongLat;
  const double angle;
  const double sine;
  const double cosine;
  const double sinRev;
  const double cosRev;
  const bool rotateFlag;
};
