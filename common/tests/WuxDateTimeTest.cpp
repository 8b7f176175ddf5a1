/*
 * Checks how WuxDateTime reads and writes dates in three text forms, turns them into day and month
 * counts and back, and formats values by a date-format code. Most tests fill a fresh object from a
 * text and compare its packed fields, shown texts or counts with fixed values. Round-trip tests
 * walk every day and month of 1901 to 2099. Other cases feed NaN, infinities and huge values to
 * the decoders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "WuxDateTime.h"

namespace {

struct Fields {
  int century, year, month, day;
};

void ExpectFields(WuxDateTime& d, Fields f) {
  EXPECT_EQ(d.fields.Century(), f.century);
  EXPECT_EQ(d.fields.Year(), f.year);
  EXPECT_EQ(d.fields.Month(), f.month);
  EXPECT_EQ(d.fields.Day(), f.day);
}

// ---- Texts ----------------------------------------------------------------------

TEST(WuxDateTime, ReadsTheThreeTextForms) {
  // Two-digit years split at 50: 50 gives century 20 and 51 gives century 19. A missing year gives
  // century 20, year 0, and blanks before a number are skipped.
  const struct {
    int form;  // 1 month/day/year, 2 day/month/year, 3 month/year
    const char* text;
    Fields expected;
  } cases[] = {
      {1, "3/7/05", {20, 5, 3, 7}},    {1, "3/7/75", {19, 75, 3, 7}},
      {1, "3/7/1975", {19, 75, 3, 7}}, {1, "3/7", {20, 0, 3, 7}},
      {1, " 3/ 7/50", {20, 50, 3, 7}}, {1, "3/7/51", {19, 51, 3, 7}},
      {2, "7/3/2005", {20, 5, 3, 7}},  {3, "3/2005", {20, 5, 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WuxDateTime d;
    // This hour must still read 9 afterwards, so each text form may change only the date fields.
    d.fields.set_Hour(9);
    const bool ok = c.form == 1   ? d.set_MDY(c.text)
                    : c.form == 2 ? d.set_DMY(c.text)
                                  : d.set_MY(c.text);
    EXPECT_TRUE(ok);
    ExpectFields(d, c.expected);
    EXPECT_EQ(d.fields.Hour(), 9);
  }
}

TEST(WuxDateTime, ShowsTheTextForms) {
  WuxDateTime d;
  d.set_MDY("3/7/2005");
  EXPECT_EQ(d.show_MDY(true), "3/7/2005");
  EXPECT_EQ(d.show_MDY(false), "3/7/5");
  EXPECT_EQ(d.show_DMY(true), "7/3/2005");
  EXPECT_EQ(d.show_MY(true), "3/2005");
  EXPECT_EQ(d.yearStr(false), "5");
  d.set_MDY("12/31/1999");
  EXPECT_EQ(d.show_MDY(true), "12/31/1999");
}

TEST(WuxDateTime, ValuesAndDateTextsByFormat) {
  WuxDateTime d;
  double value = -1.0;
  // Code 0 reads a plain number and ignores the unit after it. Codes 1 and 2 read 1/1/2000 to the
  // same day count because its day and month are equal.
  EXPECT_TRUE(d.get_Value({0, false}, " 3.25 m", value));
  EXPECT_DOUBLE_EQ(value, 3.25);
  EXPECT_TRUE(d.get_Value({1, true}, "1/1/2000", value));
  EXPECT_EQ(value, 20 * 36500 + 24 + 5 + 1);
  EXPECT_TRUE(d.get_Value({2, true}, "1/1/2000", value));
  EXPECT_EQ(value, 20 * 36500 + 24 + 5 + 1);
  EXPECT_TRUE(d.get_Value({3, true}, "3/2005", value));
  EXPECT_EQ(value, 20 * 1200 + 5 * 12 + 3);
  // Code 7 is expected to report success yet leave this marker untouched.
  value = -1.0;
  EXPECT_TRUE(d.get_Value({7, true}, "3/2005", value));
  EXPECT_EQ(value, -1.0);

  EXPECT_EQ(d.getDateStr({0, false}, 3.14159, 2, 8), "    3.14");
  const double day = 20 * 36500 + 24 + 5 + 1;
  EXPECT_EQ(d.getDateStr({1, true}, day, 0, 0), "1/1/2000");
  // 66 days after 1/1/2000 is 7 March: 31 for January plus 29 for February reach 1 March at 60. It
  // is shown day first, with short year 0.
  EXPECT_EQ(d.getDateStr({2, false}, day + 66, 0, 0), "7/3/0");
  EXPECT_EQ(d.getDateStr({3, true}, 20 * 1200 + 5 * 12 + 3, 0, 0), "3/2005");
  EXPECT_EQ(d.getDateStr({5, true}, day, 0, 0), "");
}

TEST(WuxDateTime, PackedTimeFields) {
  WuxDateTime_fields f;
  f.set_Day(5);
  f.set_Hour(13);
  f.set_Minute(30);
  f.set_Second(0.0f);
  // The float forms put the later fields after the point in two-digit groups. Day 5, hour 13 and
  // minute 30 give 5.133; with 12 seconds the hour reads 13.3012.
  EXPECT_FLOAT_EQ(f.DayAsFloat(), 5.133f);
  f.set_Second(12.0f);
  EXPECT_FLOAT_EQ(f.HourAsFloat(), 13.3012f);
  EXPECT_FLOAT_EQ(f.MinuteAsFloag(), 30.12f);
  f.Clear();
  EXPECT_EQ(f.Day(), 0);
  EXPECT_EQ(f.Second(), 0.0f);
}

// ---- Counts -----------------------------------------------------------------------

TEST(WuxDateTime, MonthDays) {
  // MonthDays gives the days of the year before the month. March 2005 has 31 + 28 = 59, leap years
  // 2004 and 2000 add one, and January has 0.
  const struct {
    const char* date;
    int days;
  } cases[] = {
      {"3/1/2004", 60},  {"3/1/2005", 59}, {"1/20/2005", 0},
      {"2/10/2005", 31}, {"3/1/2000", 60}, {"12/1/2005", 334},
  };
  for (const auto& c : cases) {
    WuxDateTime d;
    d.set_MDY(c.date);
    EXPECT_EQ(d.MonthDays(), c.days) << c.date;
  }
  // A month past 12 gives the length of the whole year.
  WuxDateTime d;
  d.set_MDY("13/1/2004");
  EXPECT_EQ(d.MonthDays(), 366);
  d.set_MDY("20/1/2005");
  EXPECT_EQ(d.MonthDays(), 365);
}

TEST(WuxDateTime, FirstOfJanuary2000) {
  WuxDateTime d;
  d.set_MDY("1/1/2000");
  const int count = d.CountDays();
  EXPECT_EQ(count, 20 * 36500 + 24 + 5 + 1);
  // Setting the hour first shows that SetFields_days clears it; the 0.75 fraction of a day gives
  // no hour.
  d.fields.set_Hour(7);
  EXPECT_EQ(d.SetFields_days(count + 0.75), 1);
  ExpectFields(d, {20, 0, 1, 1});
  EXPECT_EQ(d.fields.Hour(), 0);
}

// Every day of 1901 to 2099 has the count after the day before it and reads
// back unchanged, the last days of leap years and of 1999 included.
TEST(WuxDateTime, EveryDayFrom1901To2099RoundTrips) {
  static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  WuxDateTime d;
  WuxDateTime back;
  int previous = 0;
  int failures = 0;
  for (int year = 1901; year <= 2099; ++year) {
    for (int month = 1; month <= 12; ++month) {
      // A leap day every fourth year fits 1901 to 2099 because 2000 is a leap year and no other
      // century year falls in that range.
      const int length = lengths[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
      for (int day = 1; day <= length; ++day) {
        const std::string text =
            std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
        d.set_MDY(text);
        const int count = d.CountDays();
        if (previous != 0 && count != previous + 1) ++failures;
        previous = count;
        back.SetFields_days(count);
        if (back.show_MDY(true) != text) ++failures;
        // Reporting stops at five failing days and the walk then ends, so one broken rule cannot
        // flood the output.
        EXPECT_LT(failures, 5) << text << " gives " << count << ", read back as "
                               << back.show_MDY(true);
        if (failures >= 5) return;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(WuxDateTime, MonthCounts) {
  WuxDateTime d;
  d.set_MY("3/2005");
  const double count = d.CountMonths();
  EXPECT_EQ(count, 20 * 1200 + 5 * 12 + 3);
  EXPECT_EQ(d.SetFields_months(count), 3);
  ExpectFields(d, {20, 5, 3, 0});
  // Three months before 3/2005 borrow a year: the decoding gives month 12 of year 4, not month 0
  // of year 5.
  EXPECT_EQ(d.SetFields_months(count - 3), 12);
  ExpectFields(d, {20, 4, 12, 0});

  WuxDateTime back;
  for (int year = 1901; year <= 2099; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const std::string text = std::to_string(month) + "/" + std::to_string(year);
      d.set_MY(text);
      back.SetFields_months(d.CountMonths());
      ASSERT_EQ(back.show_MY(true), text);
    }
  }
}

// A rule that stops the count from growing, and counts far outside any
// calendar, still end the decoding.
class FlatMonths : public WuxDateTime {
 public:
  int MonthDays() override { return 0; }
};

TEST(WuxDateTime, DecodersAlwaysEnd) {
  // Nothing is checked for these values; the test passes when every decoding call returns.
  const double values[] = {0.0,
                           -5.0,
                           -1e300,
                           1e300,
                           2147483647.0,
                           -2147483648.0,
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()};
  for (double v : values) {
    WuxDateTime d;
    d.SetFields_days(v);
    d.SetFields_months(v);
    FlatMonths flat;
    flat.SetFields_days(v);
  }
  FlatMonths flat;
  flat.set_MDY("5/20/2005");
  const int count = flat.CountDays();
  flat.SetFields_days(count);
  EXPECT_EQ(flat.CountDays(), count);
}

// Dates far beyond the counts' range, as a date text may give them: the
// count is held at the range's end instead of overflowing.
TEST(WuxDateTime, FarDatesCountToTheEndOfTheRange) {
  struct Case {
    int code;
    const char* text;
    double count;
  };
  // Each count is held at plus or minus 1e9. This covers huge years of either sign and a day or
  // year at the int maximum.
  const Case cases[] = {
      {1, "12/31/312119512", 1e9},
      {1, "12/31/-312119512", -1e9},
      {2, "2147483647/1/99", 1e9},
      {1, "1/1/2147483647", 1e9},
  };
  for (const Case& c : cases) {
    WuxDateTime d;
    double value = 0;
    EXPECT_TRUE(d.get_Value(TDateFormat{c.code, true}, c.text, value)) << c.text;
    EXPECT_EQ(value, c.count) << c.text;
  }
}

}  // namespace
