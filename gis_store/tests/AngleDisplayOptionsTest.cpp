// Angle display: the text of plane angles over formats, modes, origins and
// precisions, quadrant boundaries of bearings, reading bearings, and
// set_Angle as the inverse of AngleStr.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TAngleDisplayOptions.h"
#include "WuxVgCalcs.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Builds options from the three settings each case varies; as the cases expect, AngleMode 0 counts
// counter-clockwise, 1 counts clockwise and 2 gives bearings.
TAngleDisplayOptions Options(int mode, orgCh origin, angFormat format) {
  TAngleDisplayOptions options;
  options.AngleMode = mode;
  options.set_Origin(origin);
  options.set_Format(format);
  return options;
}

// The difference of two angles brought into -pi to pi.
double AngleDiff(double a, double b) {
  // set_Angle may answer with a whole turn added or taken off, so the tests compare differences:
  // 2*pi - 1e-9 against 0 comes out about -1e-9, not 6.28.
  return std::remainder(a - b, 2.0 * kPi);
}

// Precision -1 asks for the format's default: one decimal for degrees ("90.0") and two for radians
// ("1.57").
struct TextCase {
  int mode;
  orgCh origin;
  angFormat format;
  double angle;
  int precision;
  const char* text;
};

TEST(AngleStr, FormatsModesOriginsAndPrecisions) {
  // The angle is a plane angle counted counter-clockwise from east: 0 is east, so clockwise from
  // north it reads 90.0, and pi/2 (north) reads 0.00. Angles beyond a turn wrap, so 2*pi + pi/4
  // reads 45.0.
  const TextCase cases[] = {
      // Clockwise from north, the defaults.
      {1, org_North, fmt_Degrees, 0.0, -1, "90.0"},
      {1, org_North, fmt_Degrees, kPi / 2, 2, "0.00"},
      {1, org_North, fmt_Degrees, kPi, 0, "270"},
      {1, org_North, fmt_Degrees, -kPi / 2, 3, "180.000"},
      {1, org_North, fmt_Degrees, 2 * kPi + kPi / 4, -1, "45.0"},
      {1, org_North, fmt_Degrees, kPi / 3, 4, "30.0000"},
      {1, org_North, fmt_Radians, 0.0, -1, "1.57"},
      {1, org_North, fmt_Radians, 0.0, 4, "1.5708"},
      {1, org_North, fmt_Radians, 0.0, 0, "2"},
      {1, org_North, fmt_DegMinSec, kPi / 4, -1, "45:00:00"},
      {1, org_North, fmt_DegMinSec, 0.0, 3, "90:00:00"},
      {1, org_North, fmt_DegMin, kPi / 2 - 30.5 * kPi / 180, -1, "30:30"},
      // Clockwise from east and from south.
      {1, org_East, fmt_Degrees, kPi / 2, 1, "270.0"},
      {1, org_South, fmt_Degrees, 0.0, 1, "270.0"},
      // Counter-clockwise from each direction: the origin itself reads 0.
      {0, org_North, fmt_Degrees, kPi / 2, 1, "0.0"},
      {0, org_North, fmt_Degrees, kPi, 1, "90.0"},
      {0, org_North, fmt_Degrees, 0.0, 1, "270.0"},
      {0, org_South, fmt_Degrees, 1.5 * kPi, 1, "0.0"},
      {0, org_South, fmt_Degrees, 0.0, 1, "90.0"},
      {0, org_East, fmt_Degrees, kPi / 2, 1, "90.0"},
      {0, org_East, fmt_Degrees, 0.0, 2, "0.00"},
      {0, org_East, fmt_Radians, kPi, -1, "3.14"},
      {0, org_West, fmt_Degrees, 0.0, 1, "180.0"},
      {0, org_West, fmt_Degrees, kPi * 1.5, 1, "90.0"},
      // Bearings, on and between the quadrant boundaries.
      {2, org_North, fmt_Degrees, kPi / 4, -1, "45.0 NE"},
      {2, org_North, fmt_Degrees, 0.0, -1, "90.0 SE"},
      {2, org_North, fmt_Degrees, kPi / 2, -1, "0.0 NE"},
      {2, org_North, fmt_Degrees, kPi, -1, "90.0 NW"},
      {2, org_North, fmt_Degrees, 1.5 * kPi, -1, "0.0 SW"},
      {2, org_North, fmt_Degrees, -kPi / 6, 2, "60.00 SE"},
      {2, org_North, fmt_Degrees, 1.25 * kPi, 0, "45 SW"},
      {2, org_North, fmt_Degrees, 0.75 * kPi, 1, "45.0 NW"},
      {2, org_East, fmt_Radians, kPi / 4, 3, "0.785 NE"},
      {2, org_North, fmt_DegMinSec, kPi / 4, -1, "45:00:00 NE"},
      {2, org_North, fmt_DegMin, -kPi / 4, -1, "45:00 SE"},
  };
  // Bearings put each boundary in one quadrant: east (0) reads "90.0 SE", north (pi/2) "0.0 NE",
  // west (pi) "90.0 NW" and south (1.5*pi) "0.0 SW".
  for (const TextCase& c : cases) {
    TAngleDisplayOptions options = Options(c.mode, c.origin, c.format);
    EXPECT_EQ(options.AngleStr(c.angle, c.precision), c.text)
        << "mode " << c.mode << " origin " << c.origin << " format " << c.format << " angle "
        << c.angle << " precision " << c.precision;
  }
}

TEST(AngleStr, DefaultPrecisionFollowsTheFormat) {
  // Only radians defaults to two decimals; the three degree-based formats default to one, and
  // Degrees() is true for exactly those three.
  const std::pair<angFormat, int> cases[] = {
      {fmt_Radians, 2}, {fmt_Degrees, 1}, {fmt_DegMinSec, 1}, {fmt_DegMin, 1}};
  for (const auto& [format, precision] : cases) {
    TAngleDisplayOptions options;
    options.set_Format(format);
    EXPECT_EQ(options.default_precis(), precision) << format;
    EXPECT_EQ(options.Degrees(), format != fmt_Radians) << format;
  }
}

TEST(AngleStr, SetAngleInvertsItOutsideBearingMode) {
  const angFormat formats[] = {fmt_Radians, fmt_Degrees, fmt_DegMinSec, fmt_DegMin};
  // One second of arc bounds the rounding of the degree-minute-second text.
  const double tolerance[] = {1e-9, 1e-9, 5e-6, 1e-6};
  // Bearing mode is left out because its text reads back as the clockwise angle from north, which
  // the Bearings tests check.
  for (int mode = 0; mode <= 1; ++mode) {
    for (int origin = org_East; origin <= org_South; ++origin) {
      for (int f = 0; f < 4; ++f) {
        TAngleDisplayOptions options = Options(mode, static_cast<orgCh>(origin), formats[f]);
        for (int step = -3; step < 26; ++step) {
          // Runs from -3*0.2617 + 0.001 = -0.784 up to 25*0.2617 + 0.001 = 6.544, past a full
          // turn, so negative and wrapped angles are read back too.
          const double angle = step * 0.2617 + 0.001;
          // Twelve decimals keep the rounding of the radians and degrees texts inside their 1e-9
          // tolerance.
          const std::string text = options.AngleStr(angle, 12);
          EXPECT_NEAR(AngleDiff(options.set_Angle(text), angle), 0.0, tolerance[f])
              << "mode " << mode << " origin " << origin << " format " << f << " text " << text;
        }
      }
    }
  }
}

TEST(Bearings, ReadingGivesTheClockwiseAngleFromNorth) {
  struct Case {
    angFormat format;
    const char* text;
    double angle;
  };
  // With no quadrant, or with letters that name none ("XY", "NSE"), the number is taken as the
  // clockwise angle itself, so "60" reads pi/3. Letters ignore case and inner spaces: " 30.5  s w
  // " is 180 + 30.5 degrees, and "30:30:36 NW" is 360 - 30.51 degrees.
  const Case cases[] = {
      {fmt_Degrees, "45 NE", kPi / 4},
      {fmt_Degrees, "45 SE", 0.75 * kPi},
      {fmt_Degrees, "45 SW", 1.25 * kPi},
      {fmt_Degrees, "45 NW", 1.75 * kPi},
      {fmt_Degrees, "30se", kPi - kPi / 6},
      {fmt_Degrees, " 30.5  s w ", kPi + 30.5 * kPi / 180},
      {fmt_Degrees, "60", kPi / 3},
      {fmt_Degrees, "60 XY", kPi / 3},
      {fmt_Degrees, "60 NSE", kPi / 3},
      {fmt_DegMinSec, "30:30:36 NW", 2 * kPi - (30.51 * kPi / 180)},
      {fmt_DegMin, "10:30SE", kPi - 10.5 * kPi / 180},
      {fmt_Radians, "0.5 SW", kPi + 0.5},
      {fmt_Radians, "1e-1 NE", 0.1},
  };
  for (const Case& c : cases) {
    TAngleDisplayOptions options = Options(2, org_North, c.format);
    // In bearing mode set_Angle reads the same text as set_Bearing does, to within 1e-12.
    EXPECT_NEAR(options.set_Bearing(c.text), c.angle, 1e-12) << c.text;
    EXPECT_NEAR(options.set_Angle(c.text), c.angle, 1e-12) << c.text;
  }
}

TEST(Bearings, BearingTextReadsBackAsTheClockAngleOfThePlaneAngle) {
  for (angFormat format : {fmt_Radians, fmt_Degrees, fmt_DegMinSec}) {
    TAngleDisplayOptions options = Options(2, org_North, format);
    for (int step = 0; step < 24; ++step) {
      // Steps of pi/12 starting at 0.01 cover all four quadrants and never land exactly on a
      // boundary.
      const double angle = step * kPi / 12 + 0.01;
      const std::string text = options.AngleStr(angle, 10);
      EXPECT_NEAR(AngleDiff(options.set_Angle(text), VgCalcs()->ToClockAngle(angle)), 0.0, 5e-6)
          << text;
    }
  }
}

TEST(Origins, NamedCodesAndNormalisation) {
  struct Case {
    double origin;
    int code;
    double stored;
  };
  // Near a named direction the named code is set, and otherwise the code is 4: pi + 5e-5 counts as
  // West but pi + 2e-4 does not. Values are brought into 0 to 2*pi with 2*pi itself kept, so
  // 2.5*pi stores pi/2 and -1e-5 stores 2*pi - 1e-5; both ends count as East.
  const Case cases[] = {
      {2.5 * kPi, org_North, kPi / 2},    {1.0, 4, 1.0},
      {-kPi / 2, org_South, 1.5 * kPi},   {0.0, org_East, 0.0},
      {kPi + 5e-5, org_West, kPi + 5e-5}, {kPi + 2e-4, 4, kPi + 2e-4},
      {2 * kPi, org_East, 2 * kPi},       {-1e-5, org_East, 2 * kPi - 1e-5},
  };
  for (const Case& c : cases) {
    TAngleDisplayOptions options;
    options.set_Origin(c.origin);
    EXPECT_EQ(options.get_OriginCh(), c.code) << c.origin;
    EXPECT_NEAR(options.get_Origin(), c.stored, 1e-12) << c.origin;
  }
}

TEST(Origins, CodesSetTheirDirectionAndOthersChangeNothing) {
  const std::pair<orgCh, double> cases[] = {
      {org_East, 0.0}, {org_North, kPi / 2}, {org_West, kPi}, {org_South, 4.71238898038469}};
  for (const auto& [code, origin] : cases) {
    TAngleDisplayOptions options;
    options.set_Origin(code);
    EXPECT_NEAR(options.get_Origin(), origin, 1e-15) << code;
    // A code that names no direction (7 here) leaves the origin set by the code before it.
    options.set_Origin(static_cast<orgCh>(7));
    EXPECT_NEAR(options.get_Origin(), origin, 1e-15) << code;
  }
}

}  // namespace
