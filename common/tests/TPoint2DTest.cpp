/*
 * Checks TPoint2D, a handle over a TPointXY0 point that it may borrow, own or share, and the
 * process-wide settings it reads: distance tolerance, distance unit, long-lat mode and the Y flip.
 * These settings change how points compare, how distances and bearings print, how Distance
 * measures and which way angles and rotations turn, so every test that sets them uses the
 * PointHandle fixture. Other groups cover parsing and formatting of coordinates, including under a
 * comma-decimal locale, and bit-exact agreement of inline and exported measures. They also cover
 * box tests narrowed to a new distance, derived points and operators, and ownership of the wrapped
 * point across copies and deletes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "CommaDecimalLocale.h"
#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "TLine.h"
#include "TPoint2D.h"
#include "TSharedPt.h"
#include "WuxPlane.h"

namespace {

using wuxtest::kDeg;
using wuxtest::kPi;

using wuxtest::PointSettingsTest;

// Fixture for every test here that changes TPoint2D's process-wide settings (tolerance, units,
// long-lat mode, Y flip); the tests declared with plain TEST change none of them.
class PointHandle : public PointSettingsTest {};

TEST_F(PointHandle, EqualityIsWithinTheDistanceTolerance) {
  const TPoint2D origin(0.0, 0.0);
  // With the default tolerance, a point 9e-6 away on x compares equal and != agrees, while one off
  // by 1e-5 on both axes does not; after the tolerance is widened to 0.01 the same pair is equal.
  EXPECT_TRUE(origin == TPointXY(0.000009, 0.0));
  EXPECT_FALSE(origin != TPointXY(0.000009, 0.0));
  EXPECT_FALSE(origin == TPointXY(0.00001, 0.00001));
  TPoint2D::set_distTolerance(0.01);
  EXPECT_TRUE(origin == TPointXY(0.00001, 0.00001));
}

TEST_F(PointHandle, UnitCodesAndNames) {
  // A code below the range ends as unit 4, which has no name: the unit text is empty and a
  // distance prints as the number and a bare space, "12 ".
  TPoint2D::setDistUnits(-3);
  EXPECT_EQ(TPoint2D::distUnits, 4);
  EXPECT_EQ(TPoint2D::getDistStr(), "");
  EXPECT_EQ(get_DistanceStr(12), "12 ");

  TPoint2D::setDistUnits(1);
  // getDistUnits ignores case ("FEET" is 1); "other" and "yards" give the negative codes -1 and
  // -2, and an empty name gives 1.
  const struct {
    const char* name;
    int code;
  } names[] = {{"FEET", 1}, {"meters", 0}, {"other", -1}, {"yards", -2}, {"", 1}};
  for (const auto& n : names) EXPECT_EQ(TPoint2D::getDistUnits(n.name), n.code) << n.name;

  TPoint2D::setDistUnitsStr("Meters");
  EXPECT_EQ(TPoint2D::distUnits, 0);
  EXPECT_EQ(TPoint2D::getDistStr(), "meters");
  // Names that getDistUnits maps to negative codes leave the unit at 4, where setDistUnits(-3)
  // also led.
  TPoint2D::setDistUnitsStr("yards");
  EXPECT_EQ(TPoint2D::distUnits, 4);
  TPoint2D::setDistUnitsStr("other");
  EXPECT_EQ(TPoint2D::distUnits, 4);
  EXPECT_EQ(DistanceUnitStrs().size(), 3u);
}

TEST_F(PointHandle, DistanceTexts) {
  // In meters the text switches to km at 10000: 9999 stays "9999 m", 10000 is "10 km" and
  // 12345.678 is "12.3457 km", six significant digits, while 1e-25 prints as 0. In feet 52800
  // becomes "10 mi" but 5280 stays in feet. Units 2 to 4 print the number and a bare space.
  const struct {
    int unit;
    double d;
    const char* text;
  } cases[] = {
      {0, 12345.678, "12.3457 km"}, {0, 9999, "9999 m"}, {0, 0, "0 m"},        {0, 1e-25, "0 m"},
      {0, 10000, "10 km"},          {1, 52800, "10 mi"}, {1, 5280, "5280 ft"}, {2, 1.5, "1.5 "},
      {3, 0.25, "0.25 "},           {4, 12, "12 "},
  };
  for (const auto& c : cases) {
    TPoint2D::setDistUnits(c.unit);
    EXPECT_EQ(get_DistanceStr(c.d), c.text) << "unit " << c.unit << " d " << c.d;
  }
}

TEST(PointTexts, Bearings) {
  // get_Bearing turns an angle counter-clockwise from east into whole degrees off the north-south
  // line plus a quadrant: π/4 is "45 NE", and -π/6, 30° below east, is "60 SE". Directions on an
  // axis fall on a fixed side: east "90 SE", north "0 NE", west "90 NW", south "0 SW". Degrees are
  // truncated, so 0.99° off north prints 0 and 1.01° prints 1.
  const struct {
    double a;
    const char* text;
  } cases[] = {
      {0.0, "90 SE"},
      {kPi / 4, "45 NE"},
      {kPi / 2, "0 NE"},
      {3 * kPi / 4, "45 NW"},
      {kPi, "90 NW"},
      {-kPi / 2, "0 SW"},
      {-kPi / 6, "60 SE"},
      {-2 * kPi / 3, "30 SW"},
      {kPi / 2 - 0.99 * kDeg, "0 NE"},
      {kPi / 2 - 1.01 * kDeg, "1 NE"},
  };
  for (const auto& c : cases) EXPECT_EQ(get_Bearing(c.a), c.text) << c.a;
}

TEST(PointTexts, CoordinatesFromText) {
  // Fields are degrees:minutes:seconds, so -45:30:36 is -(45 + 30/60 + 36/3600) = -45.51. The
  // leading sign covers the whole value, so -0:30 is -0.5. Blanks are trimmed, an empty text is 0
  // and a fourth field adds nothing.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"-45:30:36", -45.51},
      {" 12.5 ", 12.5},
      {"", 0.0},
      {"10:30", 10.5},
      {"-0:30", -0.5},
      {"7", 7.0},
      {"1:2:3:4", 1.0 + 2.0 / 60 + 3.0 / 3600},
  };
  for (const auto& c : cases) EXPECT_NEAR(TPoint2D::CoordFromStr(c.text), c.value, 1e-12) << c.text;
}

TEST(PointTexts, PointFromAndToText) {
  std::string text = "3.5, -2:30;next";
  // FromStr reads x and y split by any character of the set. It cuts the text through the
  // delimiter that ends y and leaves the rest, "next", for the caller.
  const TPointXY p = TPoint2D::FromStr(&text, ",;");
  EXPECT_DOUBLE_EQ(p.getX(), 3.5);
  EXPECT_DOUBLE_EQ(p.getY(), -2.5);
  EXPECT_EQ(text, "next");

  TPoint2D handle;
  std::string pair = "1.25 -4";
  handle.SetFromStr(&pair, " ");
  // An empty separator means ", ".
  EXPECT_EQ(handle.asStr(""), "1.25, -4");

  EXPECT_EQ(TPoint2D(1.5, 0.0).asStr(""), "1.5, 0");
  EXPECT_EQ(TPoint2D(1.5, 0.0).asStr(";"), "1.5;0");
  // 1e-21 prints as 0, and 1234567 prints with six significant digits in exponent form.
  EXPECT_EQ(TPoint2D(1e-21, 1234567.0).asStr(" "), "0 1.23457e+06");
}

class PointTextsUnderACommaLocale : public wuxtest::CommaLocaleTest {};

// Formatting and parsing keep '.' whatever the global locale says; the suite runs once for each
// comma-decimal source that CommaSources gives.
TEST_P(PointTextsUnderACommaLocale, KeepTheDecimalPoint) {
  EXPECT_EQ(TPoint2D(1.5, -0.25).asStr(""), "1.5, -0.25");
  EXPECT_DOUBLE_EQ(TPoint2D::CoordFromStr("12.5"), 12.5);
}

INSTANTIATE_TEST_SUITE_P(PointTexts, PointTextsUnderACommaLocale, wuxtest::CommaSources());

TEST_F(PointHandle, LongLatDistances) {
  TPoint2D::set_longlat(true);
  // In long-lat mode Distance is the arc between the points times an earth radius in the current
  // unit: 6371000 for unit 0, 20900000 for 1, 3959 for 2, 6371 for 3, and 1 for 4 and 5. So one
  // degree along the equator or a meridian is radius × kDeg, and 180° is radius × π.
  const struct {
    int unit;
    TPointXY to;
    double expected;
  } cases[] = {
      {0, TPointXY(1, 0), 6371000.0 * kDeg},
      {0, TPointXY(0, 1), 6371000.0 * kDeg},
      {1, TPointXY(1, 0), 20900000.0 * kDeg},
      {2, TPointXY(0, -1), 3959.0 * kDeg},
      {3, TPointXY(-1, 0), 6371.0 * kDeg},
      {4, TPointXY(1, 0), kDeg},
      {5, TPointXY(0, 1), kDeg},
      {0, TPointXY(180, 0), 6371000.0 * kPi},
  };
  for (const auto& c : cases) {
    TPoint2D::setDistUnits(c.unit);
    EXPECT_NEAR(TPoint2D(0.0, 0.0).Distance(c.to), c.expected, c.expected * 1e-12) << c.unit;
    // Cord_Distance ignores long-lat mode and gives the plain hypotenuse of the coordinate
    // differences, in degrees.
    EXPECT_NEAR(TPoint2D(0.0, 0.0).Cord_Distance(c.to), std::hypot(c.to.getX(), c.to.getY()),
                1e-12);
  }
  // The length of one degree: a latitude degree is the same everywhere.
  TPoint2D::setDistUnits(0);
  EXPECT_NEAR(TPoint2D(10.0, 60.0).Distance(TPointXY(10, 61)), 6371000.0 * kDeg, 1e-6);
  // At latitude 60 a degree of longitude is half a meridian degree (cos 60° = 0.5), about 55597 m;
  // the great-circle arc runs a little shorter than the parallel, hence the 5 m allowance.
  EXPECT_NEAR(TPoint2D(0.0, 60.0).Distance(TPointXY(1, 60)), 6371000.0 * kDeg * 0.5, 5.0);
}

TEST_F(PointHandle, DegreeLengthsAndTolerances) {
  TPoint2D::setDistUnits(3);
  // In plane mode one coordinate unit is one distance unit.
  EXPECT_EQ(TPoint2D::UnitDistX(), 1.0);
  TPoint2D::set_longlat(true);
  // In long-lat mode UnitDistX and UnitDistY are the length of one degree in the current unit,
  // here 6371 × kDeg ≈ 111.19 km. ToCordDist divides by them and FromCordDist multiplies, so
  // (111.19, 222.39) km becomes (1, 2) degrees and back.
  EXPECT_DOUBLE_EQ(TPoint2D::UnitDistX(), 6371.0 * kDeg);
  EXPECT_DOUBLE_EQ(TPoint2D::UnitDistY(), 6371.0 * kDeg);
  EXPECT_PT_NEAR(TPoint2D(6371.0 * kDeg, 2 * 6371.0 * kDeg).ToCordDist(), 1.0, 2.0, 1e-12);
  EXPECT_PT_NEAR(TPoint2D(1.0, 2.0).FromCordDist(), 6371.0 * kDeg, 2 * 6371.0 * kDeg, 1e-9);
  TPoint2D::setDistUnits(6);
  // Unit 6 gives 1 even in long-lat mode.
  EXPECT_EQ(TPoint2D::UnitDistX(), 1.0);

  TPoint2D::set_distTolerance(0.01);
  // In long-lat mode get_distTolerance(true) is a fixed 1e-8 rather than the set 0.01, which
  // get_distTolerance(false) still returns; in plane mode get_distTolerance(true) reads the set
  // value.
  EXPECT_DOUBLE_EQ(TPoint2D::get_distTolerance(true), 1e-8);
  EXPECT_DOUBLE_EQ(TPoint2D::get_distTolerance(false), 0.01);
  TPoint2D::set_longlat(false);
  EXPECT_DOUBLE_EQ(TPoint2D::get_distTolerance(true), 0.01);
}

// Near the poles a degree of longitude is short: the box pre-test must not
// turn away points that are within the distance.
TEST_F(PointHandle, WithinDistanceAtHighLatitudes) {
  TPoint2D::set_longlat(true);
  TPoint2D::setDistUnits(0);
  // One degree is about 111195 m. At latitude 80, half a degree of longitude is about 9654 m and
  // one degree about 19309 m, either side of 10000. At 89.95 two points 180° apart meet across the
  // pole, 0.1° ≈ 11119 m; at -89.99, 90° apart, they are about 0.0141° ≈ 1572 m apart. On the
  // equator 0.05° ≈ 5560 m and 0.1° ≈ 11119 m, and 0.2° of latitude ≈ 22239 m.
  const struct {
    TPointXY from;
    TPointXY to;
    double d;
    bool within;
  } cases[] = {
      {TPointXY(0, 80), TPointXY(0.5, 80), 10000, true},
      {TPointXY(0, 80), TPointXY(1, 80), 10000, false},
      {TPointXY(0, 89.95), TPointXY(180, 89.95), 12000, true},
      {TPointXY(0, -89.99), TPointXY(90, -89.99), 2000, true},
      {TPointXY(0, 0), TPointXY(0.05, 0), 10000, true},
      {TPointXY(0, 0), TPointXY(0.1, 0), 10000, false},
      {TPointXY(0, 45), TPointXY(0, 45.2), 10000, false},
  };
  for (const auto& c : cases) {
    const TPoint2D from(c.from);
    EXPECT_EQ(from.Within_Distance(c.to, c.d), c.within) << c.from.getY() << " " << c.to.getX();
    // Within_Distance must agree with the strict comparison Distance < d in every case.
    EXPECT_EQ(from.Distance(c.to) < c.d, c.within);
  }
}

// The measures that walks take in line give what the exported ones give,
// to the bit, in plane and long-lat mode.
TEST_F(PointHandle, InlineMeasuresAreTheExportedOnes) {
  // Compares bit patterns, so the inline and exported results must be identical, not just close.
  const auto bits = [](double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  // The fixed seed gives the same 2000 draws per mode on every run.
  std::mt19937_64 random(52);
  std::uniform_real_distribution<double> coord(-90.0, 90.0);
  std::uniform_int_distribution<int> form(0, 3);
  for (bool longlat : {false, true}) {
    TPoint2D::set_longlat(longlat);
    for (int i = 0; i < 2000; ++i) {
      const double ax = coord(random), ay = coord(random);
      double bx = coord(random), by = coord(random);
      // Some vertical, level or empty segments, and some within 1e-8 of
      // vertical.
      const int f = form(random);
      if (f == 1) bx = ax;
      if (f == 2) by = ay;
      if (f == 3) bx = ax + 1e-9 * (by - ay);
      EXPECT_EQ(bits(PointDistanceInline(ax, ay, bx, by)), bits(PointDistance(ax, ay, bx, by)));
      EXPECT_EQ(bits(PlaneHypot(ax - bx, ay - by)), bits(PlaneDistance(ax, ay, bx, by)));
      // calcdist takes the differences in the opposite order, b minus a.
      EXPECT_EQ(bits(PlaneHypot(bx - ax, by - ay)), bits(calcdist(bx - ax, by - ay)));
      EXPECT_EQ(bits(PlaneSlopeXY(ax, ay, bx, by)), bits(slope_xy(ax, ay, bx, by)));
    }
  }
}

// A box test narrowed to a distance holds what a test made anew for that
// distance holds, whatever it was made for, under every setting and for
// distances of every kind (a negative one means the distance tolerance).
TEST_F(PointHandle, NarrowedBoxTestIsANewOne) {
  const struct {
    bool longlat;
    int units;
  } settings[] = {{false, 0}, {false, 4}, {true, 0}, {true, 2}, {true, 4}};
  const double inf = std::numeric_limits<double>::infinity();
  // The distances include the tolerance marker -1, zero, a tiny one, NaN and infinity.
  const double ds[] = {-1.0, 0.0, 1e-9, 0.25, 3.0, 5e4, 1e9, std::nan(""), inf};
  // A unit square, a box at high northern latitudes, a zero-width box near the south pole, and a
  // single point.
  const double boxes[][4] = {{0, 0, 1, 1}, {-2, 60, 3, 85}, {10, -89, 10, -70}, {-5, 3, -5, 3}};
  // Probes about each box edge: inside, on the widened edge and either side
  // of it, and far off.
  const double steps[] = {0.0, 0.5, 1.0, 2.0, 1e3};
  // 0.125 is exact in binary, so margins and probes built from it carry no extra rounding.
  TPoint2D::set_distTolerance(0.125);
  for (const auto& setting : settings) {
    TPoint2D::set_longlat(setting.longlat);
    TPoint2D::setDistUnits(setting.units);
    for (double d : ds) {
      SCOPED_TRACE(testing::Message()
                   << "long-lat " << setting.longlat << ", unit " << setting.units << ", d " << d);
      const BoxPtTest made(d);
      // Made for 7.0 and then narrowed, so any state left over from 7.0 would show as a different
      // answer.
      BoxPtTest narrowed(7.0);
      narrowed.Narrow(d);
      // The margin turns d into coordinate units with UnitDistY (1 in plane mode); when d is
      // negative, zero, NaN or infinite, the tolerance 0.125 is used instead.
      const double margin = std::isfinite(d) && d > 0.0 ? d / TPoint2D::UnitDistY() : 0.125;
      for (const auto& b : boxes) {
        std::vector<double> xs, ys;
        for (double step : steps) {
          for (double edge : {b[0] - margin * step, b[2] + margin * step}) {
            // Each edge value is taken with its neighbours one ulp below and above, so a
            // difference of a single rounding step between the two tests is caught.
            xs.insert(xs.end(), {edge, std::nextafter(edge, -inf), std::nextafter(edge, inf)});
          }
          for (double edge : {b[1] - margin * step, b[3] + margin * step}) {
            ys.insert(ys.end(), {edge, std::nextafter(edge, -inf), std::nextafter(edge, inf)});
          }
        }
        for (double x : xs) {
          for (double y : ys) {
            EXPECT_EQ(narrowed.Holds(b[0], b[1], b[2], b[3], x, y),
                      made.Holds(b[0], b[1], b[2], b[3], x, y))
                << x << ", " << y;
          }
        }
      }
    }
  }
}

TEST_F(PointHandle, MinDistCheckUsesCoordinateUnits) {
  const TPoint2D origin(0.0, 0.0);
  // minDistCheck compares the plain coordinate distance, 5 for (3, 4), with d; d = -1 stands for
  // the tolerance, so 1e-6 passes and 1e-4 fails.
  EXPECT_TRUE(origin.minDistCheck(TPointXY(3, 4), 5.01));
  EXPECT_FALSE(origin.minDistCheck(TPointXY(3, 4), 4.99));
  EXPECT_TRUE(origin.minDistCheck(TPointXY(0.000001, 0), -1));
  EXPECT_FALSE(origin.minDistCheck(TPointXY(0.0001, 0), -1));
  EXPECT_TRUE(origin.Within_Distance(TPointXY(3, 4), 5.01));
  // Within_Distance is strict: a distance of exactly 5.0 is not within 5.0.
  EXPECT_FALSE(origin.Within_Distance(TPointXY(3, 4), 5.0));
}

TEST_F(PointHandle, AnglesFollowTheFlipYRule) {
  // With the flag set, angle follows FlipY: with FlipY on, (0, 1) is π/2, and with it off the y
  // difference is negated, giving -π/2. With the flag clear, (0, 1) gives π/2 even with FlipY off.
  // A zero vector gives 0; (-1, -1) comes out as 5π/4, while (1, 1) with FlipY off stays -π/4.
  const struct {
    bool flipy;
    bool flag;
    TPointXY to;
    double expected;
  } cases[] = {
      {true, true, TPointXY(0, 1), kPi / 2},       {false, true, TPointXY(0, 1), -kPi / 2},
      {false, false, TPointXY(0, 1), kPi / 2},     {true, true, TPointXY(-1, 0), kPi},
      {false, true, TPointXY(1, 1), -kPi / 4},     {true, true, TPointXY(0, 0), 0.0},
      {true, true, TPointXY(-1, -1), 5 * kPi / 4},
  };
  for (const auto& c : cases) {
    TPoint2D::set_FlipY(c.flipy);
    EXPECT_NEAR(TPoint2D(0.0, 0.0).angle(c.to, c.flag), c.expected, 1e-12)
        << c.flipy << c.flag << c.to.getX() << "," << c.to.getY();
  }
  TPoint2D::set_FlipY(true);
  EXPECT_NEAR(TPoint2D(0.0, 0.0).Angle(TPointXY(1, 1)), kPi / 4, 1e-12);
  EXPECT_NEAR(TPoint2D(0.0, 0.0).ClockAngle(TPointXY(1, 1)), kPi / 4, 1e-12);
  // ClockAngle puts (1, 1) at π/4 and (-1, 0) at 3π/2.
  EXPECT_NEAR(TPoint2D(0.0, 0.0).ClockAngle(TPointXY(-1, 0)), 3 * kPi / 2, 1e-12);
  // A vertical segment's slope is the fixed value 1e8 rather than infinity; from (1, 1) to (3, 5)
  // the rise is 4 over 2.
  EXPECT_EQ(TPoint2D(1.0, 1.0).slope(TPointXY(1, 5)), 1e8);
  EXPECT_DOUBLE_EQ(TPoint2D(1.0, 1.0).slope(TPointXY(3, 5)), 2.0);
}

TEST_F(PointHandle, LongLatCourse) {
  // In long-lat mode Angle follows the same FlipY rule: north is π/2, east 0 and west π, and north
  // becomes -π/2 with FlipY off.
  TPoint2D::set_longlat(true);
  const struct {
    bool flipy;
    TPointXY to;
    double expected;
  } cases[] = {
      {true, TPointXY(0, 1), kPi / 2},
      {true, TPointXY(1, 0), 0.0},
      {true, TPointXY(-1, 0), kPi},
      {false, TPointXY(0, 1), -kPi / 2},
  };
  for (const auto& c : cases) {
    TPoint2D::set_FlipY(c.flipy);
    EXPECT_NEAR(TPoint2D(0.0, 0.0).Angle(c.to), c.expected, 1e-12);
  }
}

TEST_F(PointHandle, RotationFlagRule) {
  // Rotating (2, 0) a quarter turn about the origin gives (0, 2) in every case but FlipY off with
  // the flag set, where it turns the other way, to (0, -2).
  const struct {
    bool flipy;
    bool flag;
    double ex;
    double ey;
  } cases[] = {
      {true, false, 0, 2},
      {true, true, 0, 2},
      {false, false, 0, 2},
      {false, true, 0, -2},
  };
  for (const auto& c : cases) {
    TPoint2D::set_FlipY(c.flipy);
    EXPECT_PT_NEAR(TPoint2D(2.0, 0.0).RotatePt(TPointXY(0, 0), kPi / 2, c.flag), c.ex, c.ey, 1e-12);
  }
  TPoint2D::set_FlipY(true);
  // Half a turn about (1, 1) takes (3, 1) to (-1, 1).
  EXPECT_PT_NEAR(TPoint2D(3.0, 1.0).RotatePt(TPointXY(1, 1), kPi, true), -1, 1, 1e-12);
  const TPointXY same = TPoint2D(0.3, 0.7).RotatePt(TPointXY(5, 5), 0.0, true);
  // A zero angle gives back the coordinates exactly, compared without tolerance.
  EXPECT_EQ(same.getX(), 0.3);
  EXPECT_EQ(same.getY(), 0.7);
}

TEST_F(PointHandle, DerivedPoints) {
  const TPoint2D p(2, 4);
  // mirrorPt reflects across the line through the two points: across y = 1, (2, 4) goes to (2,
  // -2), and across y = x it goes to (4, 2). Without arguments it negates x.
  EXPECT_PT_NEAR(p.mirrorPt(TPointXY(0, 1), TPointXY(5, 1)), 2, -2, 1e-12);
  EXPECT_PT_NEAR(p.mirrorPt(TPointXY(0, 0), TPointXY(1, 1)), 4, 2, 1e-12);
  EXPECT_PT_NEAR(p.mirrorPt(), -2, 4, 0);
  TLine vertical(TPointXY(1, 0), TPointXY(1, 5));
  // FlipPt reflects across the TLine, here x = 1, giving (0, 4) within 1e-7; a null line leaves
  // the point as it is.
  EXPECT_PT_NEAR(p.FlipPt(&vertical), 0, 4, 1e-7);
  EXPECT_PT_NEAR(p.FlipPt(nullptr), 2, 4, 0);
  EXPECT_PT_NEAR(p.MovePt(TPointXY(1, -1)), 3, 3, 0);
  // ScalePt scales the offset from (1, 1) by (2, 3): (1 + 2·1, 1 + 3·3) = (3, 10).
  EXPECT_PT_NEAR(p.ScalePt(TPointXY(1, 1), TPointXY(2, 3)), 3, 10, 0);
  EXPECT_PT_NEAR(p.mid(TPointXY(0, 0)), 1, 2, 0);
  // rotated(0, 1) takes (2, 4) to (4, -2), a quarter turn clockwise.
  EXPECT_PT_NEAR(p.rotated(0, 1), 4, -2, 0);
  EXPECT_PT_NEAR(p.transformMatrix(TvgMatrix(1, 0, 0, 1, 5, 6)), 7, 10, 0);
  // Both results fit x' = a·x + c·y + e and y' = b·x + d·y + f for arguments a..f. The first
  // matrix adds (5, 6); the second gives (0·2 − 1·4, 1·2 + 0·4) = (-4, 2).
  EXPECT_PT_NEAR(p.transformMatrix(TvgMatrix(0, 1, -1, 0, 0, 0)), -4, 2, 0);
  EXPECT_PT_NEAR(p.SkewX(kPi / 4), 6, 4, 1e-12);
  // With tan(π/4) = 1, SkewX adds y to x (2 + 4 = 6) and SkewY adds x to y (4 + 2 = 6).
  EXPECT_PT_NEAR(p.SkewY(kPi / 4), 2, 6, 1e-12);
  // Convert negates y while FlipY is on and is the identity when it is off; Invert leaves (2, 4)
  // as it is.
  EXPECT_PT_NEAR(p.Convert(), 2, -4, 0);
  EXPECT_PT_NEAR(p.Invert(), 2, 4, 0);
  TPoint2D::set_FlipY(false);
  EXPECT_PT_NEAR(p.Convert(), 2, 4, 0);

  EXPECT_PT_NEAR(p + TPointXY(1, 1), 3, 5, 0);
  EXPECT_PT_NEAR(p - TPointXY(1, 1), 1, 3, 0);
  EXPECT_PT_NEAR(-p, -2, -4, 0);
  EXPECT_PT_NEAR(p * 0.5, 1, 2, 0);
  EXPECT_PT_NEAR(p / 2.0, 1, 2, 0);
  // Point operands multiply and divide coordinate by coordinate.
  EXPECT_PT_NEAR(p * TPointXY(2, 3), 4, 12, 0);
  EXPECT_PT_NEAR(p / TPointXY(2, 4), 1, 1, 0);

  // Zero is exact: -0.0 counts as zero and 1e-300 does not.
  EXPECT_TRUE(TPoint2D(0.0, -0.0).Zero());
  EXPECT_FALSE(TPoint2D(1e-300, 0.0).Zero());
}

TEST(PointHandleOwnership, BorrowedAndSharedPointsOutliveTheHandle) {
  TPointXY borrowed(1, 2);
  {
    // A handle over a borrowed point, made with false, writes through to it and leaves it alive
    // when the handle goes.
    TPoint2D handle(&borrowed, false);
    handle.setpoint(5, 6);
    EXPECT_FALSE(handle.okToDeletePt());
  }
  EXPECT_EQ(borrowed.getX(), 5);
  EXPECT_EQ(borrowed.getY(), 6);

  TPointXY0* shared = TSharedPt::CreatePt(true);
  {
    // A shareable point is never the handle's to delete, even when it is told it owns it. DeletePt
    // keeps the pointer, and the point lives on until TSharedPt::DeletePt releases it.
    TPoint2D handle(shared, true);
    EXPECT_FALSE(handle.okToDeletePt());
    handle.DeletePt();
    EXPECT_EQ(handle.Pt(), shared);
  }
  shared->setX(3);  // still alive
  TSharedPt::DeletePt(&shared);

  TPoint2D owner(new TPointXY(7, 8), true);
  EXPECT_TRUE(owner.okToDeletePt());
  // An owned plain point is freed by DeletePt and the pointer cleared; reads then give 0 and
  // writes are dropped.
  owner.DeletePt();
  EXPECT_EQ(owner.Pt(), nullptr);
  EXPECT_EQ(owner.getX(), 0.0);
  owner.setX(1);  // ignored without a point
  EXPECT_EQ(owner.PtVal().getX(), 0.0);

  // Given no point, the handle makes one of its own, which it may delete.
  TPoint2D overNull(nullptr, false);
  ASSERT_NE(overNull.Pt(), nullptr);
  EXPECT_TRUE(overNull.okToDeletePt());

  // The process-wide default point is never deletable, whatever the flag.
  TPoint2D overDefault(&defaultPt(), true);
  EXPECT_FALSE(overDefault.okToDeletePt());
}

TEST(PointHandleOwnership, CopiesOwnTheirOwnPoint) {
  TPointXY borrowed(1, 2);
  TPoint2D handle(&borrowed, false);
  // Copy construction gives the copy its own point. Assignment, from a handle or from a point,
  // copies values into the point this handle already holds, so the borrowed point changes.
  TPoint2D copy(handle);
  EXPECT_NE(copy.Pt(), &borrowed);
  copy.setX(9);
  EXPECT_EQ(borrowed.getX(), 1);
  handle = copy;
  EXPECT_EQ(borrowed.getX(), 9);
  handle = TPointXY(4, 4);
  EXPECT_EQ(borrowed.getY(), 4);
  TPoint2D target;
  target.CopyPt(handle);
  EXPECT_PT_NEAR(target.PtVal(), 4, 4, 0);
  // CopyPt from a null point changes nothing.
  target.CopyPt(static_cast<const TPointXY0*>(nullptr));
  EXPECT_PT_NEAR(target.PtVal(), 4, 4, 0);
  EXPECT_PT_NEAR(TPoint2D::NullPt(), 0, 0, 0);
}

}  // namespace
