#pragma once

#include <gtest/gtest.h>

#include "TCadRect.h"
#include "TPoint2D.h"

namespace wuxtest {

// Snapshot of the process-wide point settings (unit, long-lat mode,
// tolerances, flip-y) and of the rectangle rotation state, restored when the
// guard goes out of scope. A test that changes any of them holds one, so the
// next test starts from the settings this one found.
class PointSettingsGuard {
 public:
  PointSettingsGuard()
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
  PointSettingsGuard(const PointSettingsGuard&) = delete;
  PointSettingsGuard& operator=(const PointSettingsGuard&) = delete;

  ~PointSettingsGuard() {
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

// Fixture base for tests that change the point settings or the rectangle
// rotation: each test runs between a snapshot and its restoring.
class PointSettingsTest : public ::testing::Test {
 private:
  PointSettingsGuard guard;
};

// The same for parameterised tests.
template <class Param>
class PointSettingsTestP : public ::testing::TestWithParam<Param> {
 private:
  PointSettingsGuard guard;
};

}  // namespace wuxtest
