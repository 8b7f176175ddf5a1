/*
 * Checks that TDashPattern reads comma-separated length text, writes it back in one form, and
 * scales the lengths for a zoom or a longitude-latitude unit. Each text case goes through
 * setPattern and is then checked with Count, Lengths and GetDashStr. Other tests cover the empty
 * start, replacing the lengths, scaling, and text under a comma-decimal C locale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommaDecimalLocale.h"
#include "PointSettingsTest.h"
#include "TDashPattern.h"
#include "TPoint2D.h"

namespace {

// One text case: the input, the lengths it must parse to, and the text GetDashStr must write back.
struct DashTextCase {
  std::string text;
  std::vector<double> lengths;
  std::string written;
};

// Lets gtest name a failing case by its input text rather than dumping the struct's bytes.
void PrintTo(const DashTextCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class DashPatternText : public ::testing::TestWithParam<DashTextCase> {};

TEST_P(DashPatternText, ReadsAndWritesLengths) {
  const DashTextCase& c = GetParam();
  TDashPattern p;
  p.setPattern(c.text);
  EXPECT_EQ(p.Count(), static_cast<int>(c.lengths.size()));
  EXPECT_EQ(p.Lengths(), c.lengths);
  EXPECT_EQ(p.GetDashStr(), c.written);
}

// The cases show that blanks and spaces around commas are dropped, as is text after a number ("3x"
// reads 3). Unreadable or empty fields ("abc", the gap in "4,,4") read as 0. Lengths as small as
// 1e-25 write as "0", and others write to six significant digits ("1.23457e+06").
INSTANTIATE_TEST_SUITE_P(
    Texts, DashPatternText,
    ::testing::Values(
        DashTextCase{"5, -2.5, 0", {5, -2.5, 0}, "5, -2.5, 0"},
        DashTextCase{"5,-2.5,0", {5, -2.5, 0}, "5, -2.5, 0"}, DashTextCase{"", {}, ""},
        DashTextCase{"0,2", {0, 2}, "0, 2"}, DashTextCase{" .5 ,abc, 3x", {0.5, 0, 3}, "0.5, 0, 3"},
        DashTextCase{"1e-25, -1e-21, 7", {1e-25, -1e-21, 7}, "0, 0, 7"},
        DashTextCase{"1234567, 0.000012345", {1234567, 0.000012345}, "1.23457e+06, 1.2345e-05"},
        DashTextCase{"4,,4", {4, 0, 4}, "4, 0, 4"}));

TEST(DashPattern, StartsUnnamedUncodedAndEmpty) {
  TDashPattern p;
  EXPECT_EQ(p.Name(), "");
  EXPECT_EQ(p.Code(), -1);
  EXPECT_EQ(p.Count(), 0);
  EXPECT_EQ(p.Offset(), 0.0);
  EXPECT_EQ(p.GetDashStr(), "");
}

TEST(DashPattern, ANewTextReplacesTheLengths) {
  TDashPattern p;
  p.setPattern("1, 2, 3, 4");
  // Builds the device pattern for the old four lengths first, so the next check shows that a new
  // text replaces it.
  p.getPattern2(1.0);
  p.setPattern("7");
  EXPECT_EQ(p.Lengths(), std::vector<double>{7});
  EXPECT_EQ(p.getPattern2(1.0)[0], 7.0);
}

TEST(DashPattern, DeviceLengthsFollowTheZoomAndOthersTheUnit) {
  // Restores the TPoint2D settings that set_longlat changes below.
  PointSettingsGuard guard;
  TDashPattern p;
  // As expected here, the negative length is scaled by the zoom and becomes positive: -3 at zoom 2
  // gives 6, and at 0.5 gives 1.5. The positive length stays 5 in the plane but is divided by
  // UnitDistX under longitude and latitude.
  p.setPattern("5, -3");
  const double* plane = p.getPattern2(2.0);
  EXPECT_DOUBLE_EQ(plane[0], 5.0);
  EXPECT_DOUBLE_EQ(plane[1], 6.0);
  TPoint2D::set_longlat(true);
  const double unit = TPoint2D::UnitDistX();
  ASSERT_NE(unit, 1.0);
  const double* longlat = p.getPattern2(0.5);
  EXPECT_DOUBLE_EQ(longlat[0], 5.0 / unit);
  EXPECT_DOUBLE_EQ(longlat[1], 1.5);
}

TEST(DashPattern, TextIsTheSameUnderACommaDecimalLocale) {
  wuxtest::CommaDecimalLocale comma;
  TDashPattern p;
  p.setPattern("2.5, -0.75");
  EXPECT_EQ(p.Lengths(), (std::vector<double>{2.5, -0.75}));
  EXPECT_EQ(p.GetDashStr(), "2.5, -0.75");
  // The skip comes after the checks, so they run even without an installed comma locale; it only
  // reports that the C library's locale was not switched.
  if (comma.installedName().empty()) {
    GTEST_SKIP() << "no comma-decimal locale installed: the C library was not switched";
  }
}

}  // namespace
