/*
 * Checks that PointSettingsGuard puts back the static TPoint2D and TCadRect settings it found when
 * it was made, whether its scope ends normally, by an early return, by an exception or inside
 * another guard. Apply writes a full Settings set through the setters, ExpectInForce checks each
 * static, and the fixture applies kFound before every test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "PointSettingsGuard.h"
#include "PointSettingsTest.h"
#include "TCadRect.h"
#include "TPoint2D.h"

namespace {

struct Settings {
  int unit;
  bool longlat;
  bool flipy;
  double tolerance;
  double longLatTolerance;
  bool rotate;
  double angle;
};

// What each test finds: none of it the value at load, so that a guard that
// put back the load values instead of what it found would be seen.
constexpr Settings kFound{3, true, false, 0.25, 0.125, true, 0.5};
constexpr Settings kChanged{1, false, true, 0.5, 0.75, false, 2.0};

// distTolerance_cordlonlat has no setter here, so it is assigned directly.
void Apply(const Settings& s) {
  TPoint2D::setDistUnits(s.unit);
  TPoint2D::set_longlat(s.longlat);
  TPoint2D::set_FlipY(s.flipy);
  TPoint2D::set_distTolerance(s.tolerance);
  TPoint2D::distTolerance_cordlonlat = s.longLatTolerance;
  TCadRect::set_rotate(s.rotate, s.angle);
}

// The sine and cosine fields are derived by set_rotate. Exact equality holds only if they come
// from std::sin and std::cos of the same angle. cos_rev is compared with cos(angle) because cosine
// is even.
void ExpectInForce(const Settings& s) {
  EXPECT_EQ(TPoint2D::distUnits, s.unit);
  EXPECT_EQ(TPoint2D::longlat, s.longlat);
  EXPECT_EQ(TPoint2D::flipy, s.flipy);
  EXPECT_EQ(TPoint2D::distTolerance, s.tolerance);
  EXPECT_EQ(TPoint2D::distTolerance_cordlonlat, s.longLatTolerance);
  EXPECT_EQ(TCadRect::rotateFlag, s.rotate);
  EXPECT_EQ(TCadRect::angle, s.angle);
  EXPECT_EQ(TCadRect::sine, std::sin(s.angle));
  EXPECT_EQ(TCadRect::cosine, std::cos(s.angle));
  EXPECT_EQ(TCadRect::sin_rev, std::sin(-s.angle));
  EXPECT_EQ(TCadRect::cos_rev, std::cos(s.angle));
}

class SettingsGuard : public wuxtest::PointSettingsTest {
 protected:
  void SetUp() override { Apply(kFound); }
};

TEST_F(SettingsGuard, PutsBackEverySettingAtTheEndOfItsScope) {
  {
    PointSettingsGuard guard;
    Apply(kChanged);
    ExpectInForce(kChanged);
  }
  ExpectInForce(kFound);
}

TEST_F(SettingsGuard, PutsBackOnAnEarlyReturn) {
  const auto work = [](bool leaveEarly) {
    PointSettingsGuard guard;
    Apply(kChanged);
    if (leaveEarly) return 1;
    // Never reached in this test, so only Apply's changes must be undone.
    TCadRect::set_rotate(true, 1.0);
    return 2;
  };
  EXPECT_EQ(work(true), 1);
  ExpectInForce(kFound);
}

TEST_F(SettingsGuard, PutsBackWhenAnExceptionLeavesTheScope) {
  EXPECT_THROW(
      {
        PointSettingsGuard guard;
        Apply(kChanged);
        throw std::runtime_error("stopped");
      },
      std::runtime_error);
  ExpectInForce(kFound);
}

TEST_F(SettingsGuard, NestedGuardsEachPutBackWhatTheyFound) {
  {
    PointSettingsGuard outer;
    // Changed before the inner guard exists, so the inner guard must put back 0 and not kFound's
    // unit.
    TPoint2D::setDistUnits(0);
    {
      PointSettingsGuard inner;
      Apply(kChanged);
    }
    // Still 0 here, while the other settings are back at kFound: the inner guard restored what it
    // found, not what the outer one found.
    EXPECT_EQ(TPoint2D::distUnits, 0);
    EXPECT_EQ(TPoint2D::longlat, kFound.longlat);
    EXPECT_EQ(TCadRect::rotateFlag, kFound.rotate);
  }
  ExpectInForce(kFound);
}

}  // namespace
