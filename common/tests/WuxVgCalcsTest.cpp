/*
 * Tests the shared geometry calculator returned by VgCalcs(). The areas covered are angle
 * conventions, lines given by a slope and a point, nearest points on lines and segments, circle
 * crossings, frustum sums and degree texts. Most cases sit in tables of inputs and expected
 * results that a loop checks together. Several tests switch TPoint2D's static settings (flip-y,
 * long/lat, distance units) before calling, because the results of some methods depend on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "TPoint2D.h"
#include "WuxVgCalcs.h"

namespace {

using wuxtest::kPi;

// A circle of radius 2 crossed by the line y = 1 meets it at x = ±sqrt(4 - 1) = ±kRoot3, and a
// distance of 2 at pi/6 gives x = 2·cos(pi/6) = kRoot3.
constexpr double kRoot3 = 1.7320508075688772;

using wuxtest::PointSettingsTest;

class Calculator : public PointSettingsTest {
 protected:
  // Fetched once per test object; IsOneProcessWideObject expects every call to give this same
  // pointer.
  WuxVgCalcs* calcs = VgCalcs();
};

TEST_F(Calculator, IsOneProcessWideObject) {
  EXPECT_NE(calcs, nullptr);
  EXPECT_EQ(calcs, VgCalcs());
}

// Each got value is computed when the table is built, and the loop below compares them.
// Angle_Normalize keeps 2pi as 2pi but turns -2pi into 0 and 5pi into pi. The clock angle of 0 is
// pi/2 and that of pi is 3pi/2. ClockDiff(0, 7pi) gives pi. With the flag false, AziToCart(pi, pi)
// wraps a full turn to 0.
TEST_F(Calculator, AngleConventions) {
  const struct {
    const char* what;
    double got;
    double expected;
  } cases[] = {
      {"normalise -pi/2", calcs->Angle_Normalize(-kPi / 2), 3 * kPi / 2},
      {"normalise 2pi", calcs->Angle_Normalize(2 * kPi), 2 * kPi},
      {"normalise 5pi", calcs->Angle_Normalize(5 * kPi), kPi},
      {"normalise -2pi", calcs->Angle_Normalize(-2 * kPi), 0.0},
      {"clock of 0", calcs->ToClockAngle(0), kPi / 2},
      {"clock of pi", calcs->ToClockAngle(kPi), 3 * kPi / 2},
      {"normal of pi/2", calcs->ToNormalAngle(kPi / 2), 0.0},
      {"diff 3pi/2 to pi/2", calcs->ClockDiff(3 * kPi / 2, kPi / 2), kPi},
      {"diff a to a", calcs->ClockDiff(1.25, 1.25), 0.0},
      {"diff 0 to 7pi", calcs->ClockDiff(0, 7 * kPi), kPi},
      {"azi flag", calcs->AziToCart(kPi / 2, kPi, true), kPi / 2},
      {"azi", calcs->AziToCart(kPi / 2, kPi, false), 3 * kPi / 2},
      {"azi full turn", calcs->AziToCart(kPi, kPi, false), 0.0},
      {"cart", calcs->CartToAzi(kPi / 2, kPi, false), 3 * kPi / 2},
      {"cart flag", calcs->CartToAzi(kPi, kPi / 2, true), 3 * kPi / 2},
      {"to degrees", calcs->RadToDegree(kPi / 4), 45.0},
      {"to radians", calcs->DegreeToRad(270), 3 * kPi / 2},
      {"clock to slope", calcs->ClockToSlope(kPi / 4), 1.0},
  };
  // The label names the failing case in the gtest output.
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-12) << c.what;

  // The limits are strict. Angles exactly pi apart are not within pi. GreaterDist(2, 1, 1) fails
  // because the gap of 1 does not exceed the tolerance of 1. zeroDist(1, 1) fails because 1 is not
  // below 1. SameClockAngle counts angles 0.002 apart across 0 as equal.
  EXPECT_FALSE(calcs->AnglesWithinPI(0, kPi));
  EXPECT_TRUE(calcs->AnglesWithinPI(0, kPi - 0.01));
  EXPECT_TRUE(calcs->SameClockAngle(0.001, 2 * kPi - 0.001));
  EXPECT_FALSE(calcs->SameClockAngle(0.0, 0.01));
  EXPECT_TRUE(calcs->GreaterDist(2.0, 1.0, 0.5));
  EXPECT_FALSE(calcs->GreaterDist(2.0, 1.0, 1.0));
  EXPECT_TRUE(calcs->zeroDist(-0.5, 1.0));
  EXPECT_FALSE(calcs->zeroDist(1.0, 1.0));
}

// Infinite or NaN angles must come back as NaN. A finite but huge angle such as 1e300 must still
// land in [0, 2pi].
TEST_F(Calculator, AnglesThatAreNotNumbersEndAtOnce) {
  EXPECT_TRUE(std::isnan(calcs->Angle_Normalize(-INFINITY)));
  EXPECT_TRUE(std::isnan(calcs->ClockDiff(0, NAN)));
  EXPECT_TRUE(std::isnan(calcs->AziToCart(INFINITY, 0, true)));
  const double huge = calcs->Angle_Normalize(1e300);
  EXPECT_GE(huge, 0.0);
  EXPECT_LE(huge, 2 * kPi);
}

TEST_F(Calculator, LinesBySlopeAndPoint) {
  const TPointXY p(1, 1);
  // For the line through (1,1) with slope 2, at x = 3: y = 1 + 2·(3 - 1) = 5.
  EXPECT_DOUBLE_EQ(calcs->Calc_Y(3, 2, p), 5);
  // Slopes of 1e8 and 2e7 both give 1e8, and -1e8 gives -1e8, instead of the line formula, which
  // for 2e7 would be 40000001.
  EXPECT_DOUBLE_EQ(calcs->Calc_Y(3, 1e8, p), 1e8);
  EXPECT_DOUBLE_EQ(calcs->Calc_Y(3, -1e8, p), -1e8);
  EXPECT_DOUBLE_EQ(calcs->Calc_Y(3, 2e7, p), 1e8);
  EXPECT_DOUBLE_EQ(calcs->Calc_X(5, 2, p), 3);
  // A slope of 1e8 returns the point's own x, 1, as for a vertical line.
  EXPECT_DOUBLE_EQ(calcs->Calc_X(5, 1e8, p), 1);

  // y = x and y = 10 - x meet at (5,5). The vertical line through (2,0), given slope 1e8, meets y
  // = 1 + x/2 at (2,2) in either order. Equal slopes, or slopes 1e-9 apart, count as parallel, and
  // out keeps its sentinel.
  const struct {
    double m1;
    TPointXY p1;
    double m2;
    TPointXY p2;
    bool found;
    double x;
    double y;
  } crossings[] = {
      {1, TPointXY(0, 0), -1, TPointXY(0, 10), true, 5, 5},
      {1e8, TPointXY(2, 0), 0.5, TPointXY(0, 1), true, 2, 2},
      {0.5, TPointXY(0, 1), 1e8, TPointXY(2, 7), true, 2, 2},
      {0, TPointXY(0, 3), 0, TPointXY(0, 5), false, -9, -9},
      {2, TPointXY(0, 0), 2 + 1e-9, TPointXY(0, 5), false, -9, -9},
  };
  for (const auto& c : crossings) {
    // The sentinel (-9,-9) shows whether Calc_IntSectPt wrote to out.
    TPointXY out(-9, -9);
    EXPECT_EQ(calcs->Calc_IntSectPt(c.m1, c.p1, c.m2, c.p2, &out), c.found);
    EXPECT_PT_NEAR(out, c.x, c.y, 1e-12);
  }
}

TEST_F(Calculator, FeetAndNearestPoints) {
  // Feet of perpendiculars: (5,7) onto y = 1 gives (5,1). (2,0) onto y = x gives (1,1). (4,2) onto
  // the vertical line through (1,0) gives (1,2). A point already on the line comes back exactly.
  EXPECT_PT_NEAR(calcs->ClosestLinePt(0, TPointXY(0, 1), TPointXY(5, 7)), 5, 1, 0);
  EXPECT_PT_NEAR(calcs->ClosestLinePt(1, TPointXY(0, 0), TPointXY(2, 0)), 1, 1, 1e-12);
  EXPECT_PT_NEAR(calcs->ClosestLinePt(1e8, TPointXY(1, 0), TPointXY(4, 2)), 1, 2, 1e-7);
  EXPECT_PT_NEAR(calcs->ClosestLinePt(1, TPointXY(0, 0), TPointXY(3, 3)), 3, 3, 0);

  // On the segment (0,0)-(10,0), points past either end are clamped to that end, and points
  // between project straight down, e.g. (4,3) to (4,0).
  const struct {
    TPointXY q;
    double x;
    double y;
  } nearest[] = {
      {TPointXY(15, 3), 10, 0},
      {TPointXY(4, 3), 4, 0},
      {TPointXY(-2, -1), 0, 0},
      {TPointXY(10, 0), 10, 0},
  };
  for (const auto& c : nearest) {
    EXPECT_PT_NEAR(calcs->ClosestSegPt(TPointXY(0, 0), TPointXY(10, 0), c.q), c.x, c.y, 1e-12);
  }

  // A point 1e-6 off the segment passes with tolerance 1e-5, but one 0.1 past its end fails.
  // PtOnLine accepts (1e-6, 0) for y = 2x without a tolerance argument.
  EXPECT_TRUE(calcs->PtOnSeg(TPointXY(0, 0), TPointXY(10, 0), TPointXY(5, 0.000001), 1e-5));
  EXPECT_FALSE(calcs->PtOnSeg(TPointXY(0, 0), TPointXY(10, 0), TPointXY(10.1, 0), 1e-5));
  EXPECT_TRUE(calcs->PtOnSeg(TPointXY(0, 0), TPointXY(4, 4), TPointXY(1, 1), 1e-5));
  EXPECT_TRUE(calcs->PtOnLine(2, TPointXY(0, 0), TPointXY(3, 6)));
  EXPECT_TRUE(calcs->PtOnLine(2, TPointXY(0, 0), TPointXY(0.000001, 0)));
  EXPECT_FALSE(calcs->PtOnLine(2, TPointXY(0, 0), TPointXY(3, 6.1)));
}

// CheckSegPt replaces best and bestDist only for a nearer point. The first segment is 3 from
// (4,3), which beats 5. The segment at y = 10 is 7 away and is ignored. The one at y = 2 is 1 away
// and wins.
TEST_F(Calculator, CheckSegPtKeepsTheNearestPoint) {
  TPointXY best(-1, -1);
  double bestDist = 5.0;
  calcs->CheckSegPt(TPointXY(0, 0), TPointXY(10, 0), TPointXY(4, 3), &best, &bestDist);
  EXPECT_PT_NEAR(best, 4, 0, 1e-12);
  EXPECT_DOUBLE_EQ(bestDist, 3.0);
  calcs->CheckSegPt(TPointXY(0, 10), TPointXY(10, 10), TPointXY(4, 3), &best, &bestDist);
  EXPECT_PT_NEAR(best, 4, 0, 1e-12);
  calcs->CheckSegPt(TPointXY(0, 2), TPointXY(10, 2), TPointXY(4, 3), &best, &bestDist);
  EXPECT_PT_NEAR(best, 4, 2, 1e-12);
  EXPECT_DOUBLE_EQ(bestDist, 1.0);
}

// At 80 degrees of latitude a degree of longitude is a sixth of one at the
// equator: the rectangle pre-test must still let the segment be checked.
TEST_F(Calculator, CheckSegPtAtHighLatitudes) {
  TPoint2D::set_longlat(true);
  TPoint2D::setDistUnits(0);
  TPointXY best(-1, -1);
  double bestDist = 8000.0;
  const TPointXY q(0.3, 80.5);
  // Along the meridian from 80 to 81 degrees, the nearest point to (0.3, 80.5) is (0, 80.5).
  calcs->CheckSegPt(TPointXY(0, 80), TPointXY(0, 81), q, &best, &bestDist);
  EXPECT_PT_NEAR(best, 0, 80.5, 1e-7);
  // bestDist must be the same TPoint2D distance, so CheckSegPt measures in the units set above.
  EXPECT_NEAR(bestDist, TPoint2D(q).Distance(TPointXY(0, 80.5)), 1e-6);
  EXPECT_LT(bestDist, 6000.0);
}

// With flip-y on, angle pi/2 from (1,1) at radius 2 gives y = 3; with it off, y = -1.
// CalcAngDistPt follows the same rule. PolarPt gives (kRoot3, 1) under both settings.
TEST_F(Calculator, PointsFromAnglesFollowTheFlipYRule) {
  for (bool flip : {true, false}) {
    TPoint2D::set_FlipY(flip);
    const double sy = flip ? 1.0 : -1.0;
    EXPECT_PT_NEAR(calcs->FindCirclePt(TPointXY(1, 1), 2, kPi / 2), 1, 1 + 2 * sy, 1e-12);
    TPointXY out;
    calcs->CalcAngDistPt(TPointXY(0, 0), kPi / 6, 2, &out);
    EXPECT_PT_NEAR(out, kRoot3, sy, 1e-12);
    EXPECT_PT_NEAR(calcs->PolarPt(TPointXY(0, 0), kPi / 6, 2), kRoot3, 1, 1e-12);
  }
}

// With flip-y on, the crossing with negative x comes first; with it off, the order swaps.
TEST_F(Calculator, CircleLineCrossingsUnderBothFlipSettings) {
  const struct {
    bool flipy;
    double x1;
    double x2;
  } cases[] = {{true, -kRoot3, kRoot3}, {false, kRoot3, -kRoot3}};
  for (const auto& c : cases) {
    TPoint2D::set_FlipY(c.flipy);
    TPointXY out1, out2;
    EXPECT_TRUE(calcs->CircleLineInt(TPointXY(0, 0), 2, 0, TPointXY(0, 1), &out1, &out2));
    EXPECT_PT_NEAR(out1, c.x1, 1, 1e-7);
    EXPECT_PT_NEAR(out2, c.x2, 1, 1e-7);

    TPointXY untouched(7, 7);
    // A line that misses the circle returns false and leaves out1 as it was; out2 may be null
    // here.
    EXPECT_FALSE(calcs->CircleLineInt(TPointXY(0, 0), 2, 0, TPointXY(0, 3), &untouched, nullptr));
    EXPECT_PT_NEAR(untouched, 7, 7, 0);
  }
  // Through the centre, also when the line's point is the centre itself.
  for (const TPointXY& p : {TPointXY(1, 1), TPointXY(0, 0)}) {
    TPointXY out1, out2;
    EXPECT_TRUE(calcs->CircleLineInt(TPointXY(0, 0), 2, 1, p, &out1, &out2));
    EXPECT_NEAR(std::fabs(out1.getX()), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(out1.getX(), out1.getY(), 1e-12);
    EXPECT_NEAR(out2.getX(), -out1.getX(), 1e-12);
    EXPECT_NEAR(out2.getY(), -out1.getY(), 1e-12);
  }
  // A point exactly on the circle counts as contained.
  EXPECT_TRUE(calcs->CircleContainsPt(TPointXY(0, 0), 2, TPointXY(2, 0)));
  EXPECT_FALSE(calcs->CircleContainsPt(TPointXY(0, 0), 2, TPointXY(2.001, 0)));
}

// Whatever flip-y and the direction of the segment, only crossings on the
// segment come back, the one nearer p1 first.
TEST_F(Calculator, CircleSegmentCrossingsLieOnTheSegment) {
  // The codes follow from the rows. 1 means p1 is inside and p2 outside, giving p1 then the
  // crossing. 2 is the reverse. 3 is two crossings. -1 means both ends are inside. -2 means the
  // line crosses the circle but the segment lies outside. 0 means the line misses. Without a
  // crossing on the segment, the outputs are the segment's ends.
  const struct {
    TPointXY p1;
    TPointXY p2;
    int code;
    double x1;
    double y1;
    double x2;
    double y2;
  } cases[] = {
      {TPointXY(0, 1), TPointXY(5, 1), 1, 0, 1, kRoot3, 1},
      {TPointXY(0, 1), TPointXY(-5, 1), 1, 0, 1, -kRoot3, 1},
      {TPointXY(5, 1), TPointXY(0, 1), 2, kRoot3, 1, 0, 1},
      {TPointXY(-5, 1), TPointXY(0, 1), 2, -kRoot3, 1, 0, 1},
      {TPointXY(-5, 1), TPointXY(5, 1), 3, -kRoot3, 1, kRoot3, 1},
      {TPointXY(5, 1), TPointXY(-5, 1), 3, kRoot3, 1, -kRoot3, 1},
      {TPointXY(3, 1), TPointXY(5, 1), -2, 3, 1, 5, 1},
      {TPointXY(5, 1), TPointXY(3, 1), -2, 5, 1, 3, 1},
      {TPointXY(-5, 1), TPointXY(-3, 1), -2, -5, 1, -3, 1},
      {TPointXY(-1, 0), TPointXY(1, 1), -1, -1, 0, 1, 1},
      {TPointXY(0, 3), TPointXY(5, 3), 0, 0, 3, 5, 3},
      {TPointXY(1, -5), TPointXY(1, 5), 3, 1, -kRoot3, 1, kRoot3},
      // A segment of no length outside the circle, on a line that crosses it.
      {TPointXY(1, 5), TPointXY(1, 5), -2, 1, 5, 1, 5},
  };
  for (bool flip : {true, false}) {
    TPoint2D::set_FlipY(flip);
    for (const auto& c : cases) {
      // 99 marks outputs that were never written.
      TPointXY out1(99, 99), out2(99, 99);
      const int code = calcs->CircleLineSegInt(TPointXY(0, 0), 2, c.p1, c.p2, &out1, &out2);
      EXPECT_EQ(code, c.code) << flip << " " << c.p1.getX() << "," << c.p1.getY();
      EXPECT_PT_NEAR(out1, c.x1, c.y1, 1e-7);
      EXPECT_PT_NEAR(out2, c.x2, c.y2, 1e-7);
    }
  }
}

TEST_F(Calculator, FrustumVolumeHeightAndRadius) {
  // The second argument is how much the radius grows per unit of height. With radii 1 and 2 and
  // height 1, the volume is pi·h/3·(1 + 2 + 4) = 7pi/3. A growth of 0 gives the cylinder pi·1²·3.
  EXPECT_NEAR(calcs->CalcVolume_trap(1, 0, 3), 3 * kPi, 1e-12);
  EXPECT_NEAR(calcs->CalcVolume_trap(1, 1, 1), 7 * kPi / 3, 1e-12);
  EXPECT_NEAR(calcs->CalcHeight_trap(3 * kPi, 1, 0), 3, 1e-12);
  EXPECT_NEAR(calcs->CalcHeight_trap(7 * kPi / 3, 1, 1), 1, 1e-12);
  EXPECT_NEAR(calcs->CalcHeight_trap(38 * kPi / 3, 2, 0.5), 2, 1e-12);

  // The radius is exact: the other end of the frustum whose volume is given.
  const struct {
    double v;
    double r;
    double h;
    double radius;
  } radii[] = {
      {7 * kPi / 3, 1, 1, 2}, {38 * kPi / 3, 2, 2, 3}, {3 * kPi, 1, 3, 1},     {4 * kPi, 0, 3, 2},
      {kPi / 3, 1, 1, 0},     {0.1, 1, 1, 0},          {7 * kPi / 3, 1, 0, 0}, {-1, 1, 1, 0},
  };
  for (const auto& c : radii) {
    EXPECT_NEAR(calcs->CalcRadius_trap(c.v, c.r, c.h), c.radius, 1e-9) << c.v << " " << c.r;
  }
  // Round trip: the radius found at height 2 must be r + 2·s.
  for (double r : {0.5, 1.0, 2.0, 10.0}) {
    for (double s : {0.25, 1.0, 3.0}) {
      const double v = calcs->CalcVolume_trap(r, s, 2.0);
      EXPECT_NEAR(calcs->CalcRadius_trap(v, r, 2.0), r + 2.0 * s, 1e-9);
    }
  }
}

// Without seconds, minutes keep up to five decimals. 10.123456789 gives 0.123456789·60 =
// 7.40740734, shown as "10:07.40741". Rounding carries up, so 10.99999999 shows as "11:00:00".
// Minutes and seconds are padded to two digits.
TEST_F(Calculator, DegreeTexts) {
  const struct {
    double deg;
    bool noSeconds;
    const char* text;
  } toText[] = {
      {45.5, false, "45:30:00"},           {45.5, true, "45:30"},
      {10.7, false, "10:42:00"},           {10.99999999, false, "11:00:00"},
      {10.9999999999, true, "11:00"},      {0, false, "0:00:00"},
      {5.0 + 5.0 / 60, false, "5:05:00"},  {-45.5, false, "-45:30:00"},
      {12.5 / 60, true, "0:12.5"},         {1.0 + 2.0 / 60 + 3.0 / 3600, false, "1:02:03"},
      {10.123456789, true, "10:07.40741"},
  };
  for (const auto& c : toText) EXPECT_EQ(calcs->DegreeDecToMS(c.deg, c.noSeconds), c.text) << c.deg;

  const struct {
    const char* text;
    bool noSeconds;
    double deg;
  } fromText[] = {
      {"45:30", true, 45.5},
      {"-45:30", false, -45.5},
      {"10:42:00", false, 10.7},
      {"-0:30:36", false, -0.51},
      {"12", false, 12.0},
      {"", false, 0.0},
      {"1:2:3,rest", false, 1.0 + 2.0 / 60 + 3.0 / 3600},
      {"1:30:36", true, 1.5},
  };
  for (const auto& c : fromText) {
    EXPECT_NEAR(calcs->DegreeMStoDec(c.text, c.noSeconds), c.deg, 1e-12) << c.text;
  }
}

}  // namespace
