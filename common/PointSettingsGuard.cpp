/*
 * Copies the TPoint2D point settings and the TCadRect rotation state into const members when
 * constructed and writes each back when destroyed, so any change made inside the guard's scope is
 * undone when it ends.
 */
#include "PointSettingsGuard.h"

#include "TCadRect.h"
#include "TPoint2D.h"

PointSettingsGuard::PointSettingsGuard()
    : distUnits(TPoint2D::distUnits),
      longlat(TPoint2D::longlat),
      flipy(TPoint2D::flipy),
      distTolerance(TPoint2D::distTolerance),
      distToleranceLongLat(TPoint2D::distTolerance_cordlonlat),
      angle(TCadRect::angle),
      sine(TCadRect::sine),
      cosine(TCadRect::cosine),
      sinRev(TCadRect::sin_rev),
      cosRev(TCadRect::cos_rev),
      rotateFlag(TCadRect::rotateFlag) {}

// Writes back every setting, including ones the scope never changed; nested guards are destroyed
// innermost first, so the outermost guard writes back the oldest values last.
PointSettingsGuard::~PointSettingsGuard() {
  TPoint2D::distUnits = distUnits;
  TPoint2D::longlat = longlat;
  TPoint2D::flipy = flipy;
  TPoint2D::distTolerance = distTolerance;
  TPoint2D::distTolerance_cordlonlat = distToleranceLongLat;
  TCadRect::angle = angle;
  TCadRect::sine = sine;
  TCadRect::cosine = cosine;
  TCadRect::sin_rev = sinRev;
  TCadRect::cos_rev = cosRev;
  TCadRect::rotateFlag = rotateFlag;
}
