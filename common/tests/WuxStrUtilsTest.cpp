/*
 * Checks the text and number helpers of WuxStrUtils: cutting fields from a text, reading numbers
 * along with the position where reading stopped, hex forms, writing numbers as text, and small
 * numeric and string tests. Field readers take a pointer to the text and leave in it what follows
 * the field. Callers therefore read field after field until the text is empty, and several tests
 * check that such loops end. Table rows run as parameterized cases, and one suite repeats number
 * reading and writing under comma-decimal locales.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "CommaDecimalLocale.h"
#include "TempDir.h"
#include "WuxStrUtils.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- Field extraction -------------------------------------------------------

struct FieldCase {
  const char* text;
  const char* delims;
  int n;
  int w;
  bool trim;
  const char* field;
  const char* rest;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << "field " << c.n << " width " << c.w << " of '" << c.text << "' by '" << c.delims << "'";
}

class GetStrFieldCases : public ::testing::TestWithParam<FieldCase> {};

TEST_P(GetStrFieldCases, ReturnsTheFieldAndLeavesTheRest) {
  const FieldCase& c = GetParam();
  std::string text = c.text;
  EXPECT_EQ(GetStrField(&text, c.delims, c.n, c.w, c.trim), c.field);
  EXPECT_EQ(text, c.rest);
}

// An empty delimiter set acts as a comma. A width cuts the field to w characters and the rest
// starts after the cut; a delimiter directly after those characters is consumed, so "abc,def"
// leaves "def". Without delimiters the text splits into w-character pieces. Blanks before a field
// are skipped when a blank is a delimiter, trim removes only leading blanks, carriage returns
// stay, and missing fields give empty text.
INSTANTIATE_TEST_SUITE_P(Fields, GetStrFieldCases,
                         ::testing::Values(FieldCase{"a,b,c", "", 1, 0, false, "b", "c"},
                                           FieldCase{"a,b,c", ",", 0, 0, false, "a", "b,c"},
                                           FieldCase{"abcd,ef", ",", 0, 3, false, "abc", "d,ef"},
                                           FieldCase{"abc,def", ",", 0, 3, false, "abc", "def"},
                                           FieldCase{"ab,cdef", ",", 0, 3, false, "ab", "cdef"},
                                           FieldCase{"ab", ",", 0, 3, false, "ab", ""},
                                           FieldCase{"abcdef", ",", 1, 2, false, "cd", "ef"},
                                           FieldCase{"   x y", " ", 0, 0, false, "x", "y"},
                                           FieldCase{"x   y", " ", 1, 0, false, "", " y"},
                                           FieldCase{"\t x,y", ", ", 0, 0, false, "x", "y"},
                                           FieldCase{"whole", ",", 0, 0, false, "whole", ""},
                                           FieldCase{"a", ",", 2, 0, false, "", ""},
                                           FieldCase{"a,,b", ",", 1, 0, false, "", "b"},
                                           FieldCase{"  a , b", ",", 0, 0, true, "a ", " b"},
                                           FieldCase{"  a , b", ",", 0, 0, false, "  a ", " b"},
                                           FieldCase{"k=v;w", "=;", 1, 0, false, "v", "w"},
                                           FieldCase{"line1\r\nline2", "\n", 0, 0, false, "line1\r",
                                                     "line2"},
                                           FieldCase{"", ",", 0, 0, true, "", ""}));

TEST(GetStrField, NegativeFieldNumberGivesThePreviousFieldAndTouchesNothing) {
  std::string text = "  first, second";
  GetStrField(&text, ",", 0, 0, false);
  std::string other = "untouched";
  // A negative field number returns the field taken by the previous call, even when that call read
  // another string, so results depend on call order. Trim applies to that field, and the text
  // passed in is left unchanged.
  EXPECT_EQ(GetStrField(&other, ",", -1, 0, false), "  first");
  EXPECT_EQ(GetStrField(&other, ",", -1, 0, true), "first");
  EXPECT_EQ(other, "untouched");
}

TEST(GetStrField, ReadingOneFieldPerCallPassesOverRepeatedSpaces) {
  std::string text = "one   two \t three";
  std::vector<std::string> fields;
  while (!text.empty()) fields.push_back(GetStrField(&text, " ", 0, 0, true));
  EXPECT_EQ(fields, (std::vector<std::string>{"one", "two", "three"}));
}

TEST(GetStrField, NullTextReadsAsEmpty) {
  EXPECT_EQ(GetStrField(nullptr, ",", 0, 0, true), "");
  EXPECT_EQ(GetStrField(nullptr, ",", 5, 2, false), "");
}

TEST(GetStrField, HugeFieldNumberStopsOnceTheTextIsEmpty) {
  std::string text = "a,b";
  EXPECT_EQ(GetStrField(&text, ",", std::numeric_limits<int>::max(), 0, false), "");
  EXPECT_EQ(text, "");
}

TEST(GetStrField, LineAndIntegerForms) {
  std::string lines = "first\nsecond";
  EXPECT_EQ(GetStrLine(&lines), "first");
  EXPECT_EQ(lines, "second");

  std::string numbers = " 12, 0x1f,077";
  // Base 16 accepts the 0x prefix, giving 31. Base 0 picks the base from the prefix, so the
  // leading zero of 077 gives octal 63.
  EXPECT_EQ(GetIntField(&numbers, ",", 0, 0, 10), 12);
  EXPECT_EQ(GetIntField(&numbers, ",", 0, 0, 16), 31);
  EXPECT_EQ(GetIntField(&numbers, ",", 0, 0, 0), 63);
  EXPECT_EQ(numbers, "");
}

struct DoubleFieldCase {
  const char* text;
  const char* delims;
  int n;
  double value;
  const char* rest;
};

void PrintTo(const DoubleFieldCase& c, std::ostream* os) {
  *os << "field " << c.n << " of '" << c.text << "' by '" << c.delims << "'";
}

class GetDoubleFieldCases : public ::testing::TestWithParam<DoubleFieldCase> {};

TEST_P(GetDoubleFieldCases, ReadsTheNumberAndGivesBackWhatFollowsIt) {
  const DoubleFieldCase& c = GetParam();
  std::string text = c.text;
  EXPECT_DOUBLE_EQ(GetDoubleField(&text, c.delims, c.n), c.value);
  EXPECT_EQ(text, c.rest);
}

// Characters after the number are given back ahead of the rest, so "12.5m,7" leaves "m,7"; a
// delimiter right after the number is consumed. A field with no number reads as 0 and is consumed
// whole, and an empty delimiter set acts as a comma.
INSTANTIATE_TEST_SUITE_P(Fields, GetDoubleFieldCases,
                         ::testing::Values(DoubleFieldCase{"12.5m,7", ",", 0, 12.5, "m,7"},
                                           DoubleFieldCase{"12.5,7", ",", 0, 12.5, "7"},
                                           DoubleFieldCase{"12.5m", ",", 0, 12.5, "m"},
                                           DoubleFieldCase{" -3e2", ",", 0, -300.0, ""},
                                           DoubleFieldCase{".5x;1", ";", 0, 0.5, "x;1"},
                                           DoubleFieldCase{"1,2,3", ",", 1, 2.0, "3"},
                                           DoubleFieldCase{"4kg,5", "", 0, 4.0, "kg,5"},
                                           DoubleFieldCase{"4 kg 5", " ", 0, 4.0, "kg 5"},
                                           // A field without a number is consumed, not given back.
                                           DoubleFieldCase{"abc,7", ",", 0, 0.0, "7"},
                                           DoubleFieldCase{"-,7", ",", 0, 0.0, "7"},
                                           DoubleFieldCase{"", ",", 0, 0.0, ""}));

TEST(GetDoubleField, ReadingUntilTheTextIsEmptyAlwaysEnds) {
  const char* texts[] = {"abc,7", "1x2y3z", "m m m", "x", "1,,2", ". , -", "1e,2e+,3e-x"};
  for (const char* start : texts) {
    std::string text = start;
    std::vector<double> values;
    for (int guard = 0; !text.empty() && guard < 100; ++guard) {
      values.push_back(GetDoubleField(&text, ",", 0));
    }
    EXPECT_TRUE(text.empty()) << start;
  }
  std::string mixed = "1x2y3z";
  std::vector<double> values;
  while (!mixed.empty()) values.push_back(GetDoubleField(&mixed, ",", 0));
  // "1x2y3z" gives 1 and leaves "x2y3z". That field starts with no number, so the second read
  // gives 0 and consumes the rest.
  EXPECT_EQ(values, (std::vector<double>{1.0, 0.0}));
}

// The previous field (negative n) is read again without giving its rest back:
// the text stays as it is, and a caller reading it until it is empty still
// ends through its fields. Once the text grew by the rest on every call.
TEST(GetDoubleField, ThePreviousFieldLeavesTheTextAsItIs) {
  const std::string delims = "\x03n3,";
  std::string text = "2.5m,7";
  EXPECT_DOUBLE_EQ(GetDoubleField(&text, delims, 0), 2.5);
  ASSERT_EQ(text, std::string("m\x03") + "7");
  text = "N001E02-0003";
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(GetDoubleField(&text, delims, -1), 2.5);
    EXPECT_EQ(text, "N001E02-0003");
  }
}

TEST(GetQuotedField, TakesTheTextBetweenTheNextTwoQuotes) {
  struct Case {
    const char* text;
    const char* quotes;
    const char* field;
    const char* rest;
  } cases[] = {
      {"x \"a b\" y", "\"", "a b", " y"},        {"k=\" v\" n=\"w\"", "\"", "v", " n=\"w\""},
      {"'one'\"two\"", "'\"", "one", "\"two\""}, {"no quotes", "\"", "", ""},
      {"\"open only", "\"", "open only", ""},    {"", "\"", "", ""},
  };
  // Any character of the quote set opens and closes a field, and leading blanks inside the quotes
  // are dropped. Text without a quote is consumed and gives empty text; an unclosed quote gives
  // the rest of the text.
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(GetQuotedField(&text, c.quotes), c.field) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(GetStrFieldPos, FindsTheFieldByTrimmedEquality) {
  // Fields and the sought text are compared trimmed but with letter case kept, giving a zero-based
  // index or -1. The comma and blank after "TEXT" count as one break, so "code" is index 2.
  EXPECT_EQ(GetStrFieldPos("a, b ,c", "b", ","), 1);
  EXPECT_EQ(GetStrFieldPos("a,b,c", " c ", ","), 2);
  EXPECT_EQ(GetStrFieldPos("a,b,c", "B", ","), -1);
  EXPECT_EQ(GetStrFieldPos("", "a", ","), -1);
  EXPECT_EQ(GetStrFieldPos("name TEXT, code INTEGER", "code", ", "), 2);
}

// ---- Numbers in text -----------------------------------------------------------

struct NumberCase {
  const char* text;
  double value;
  int pos;  // -1 when the whole text is read
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << "'" << c.text << "'";
}

class StrToDCases : public ::testing::TestWithParam<NumberCase> {};

TEST_P(StrToDCases, ReadsTheNumberAndTellsWhereItStopped) {
  const NumberCase& c = GetParam();
  int pos = 99;
  const double value = StrToD(c.text, &pos);
  if (std::isnan(c.value)) {
    EXPECT_TRUE(std::isnan(value));
  } else {
    EXPECT_DOUBLE_EQ(value, c.value);
  }
  EXPECT_EQ(pos, c.pos);
  int numberPos = 99;
  // IsNumber agrees with StrToD: it is true exactly when the whole text was read, and it reports
  // the same stop position.
  EXPECT_EQ(IsNumber(c.text, &numberPos), c.pos == -1);
  EXPECT_EQ(numberPos, c.pos);
}

// Empty or blank text reads as 0 with the whole text read, and leading blanks are skipped; a
// trailing blank stops reading, so "12 " stops at 2. An exponent without digits is left unread, a
// second sign stops at 0, and hex stops at the x. Words for infinity and NaN are read. Overflow
// gives plus or minus HUGE_VAL and underflow gives 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToDCases,
    ::testing::Values(NumberCase{"", 0.0, -1}, NumberCase{"  ", 0.0, -1},
                      NumberCase{"12", 12.0, -1}, NumberCase{"12 ", 12.0, 2},
                      NumberCase{"1a", 1.0, 1}, NumberCase{".5", 0.5, -1},
                      NumberCase{"  -3e2x", -300.0, 4}, NumberCase{"+4.25", 4.25, -1},
                      NumberCase{"-.5", -0.5, -1}, NumberCase{".x", 0.0, 2},
                      NumberCase{"abc", 0.0, 0}, NumberCase{"+-1", 0.0, 0},
                      NumberCase{"1e", 1.0, 1}, NumberCase{"1,5", 1.0, 1},
                      NumberCase{"0x10", 0.0, 1}, NumberCase{"\t7", 7.0, -1},
                      NumberCase{"inf", HUGE_VAL, -1}, NumberCase{"-Infinity", -HUGE_VAL, -1},
                      NumberCase{"nan", std::nan(""), -1}, NumberCase{"1e999", HUGE_VAL, -1},
                      NumberCase{"-1e999x", -HUGE_VAL, 6}, NumberCase{"1e-999", 0.0, -1}));

TEST(StrToI, ReadsAsTheStringToLongRulesDo) {
  struct Case {
    const char* text;
    int base;
    long value;
  } cases[] = {
      {"42", 10, 42},
      {"  -17xyz", 10, -17},
      {"+8", 10, 8},
      {"", 10, 0},
      {"abc", 10, 0},
      {"ff", 16, 255},
      {"0x1F", 16, 31},
      {"0xg", 16, 0},
      {"0x1f", 0, 31},
      {"017", 0, 15},
      {"19", 0, 19},
      {"101", 2, 5},
      {"z", 36, 35},
      {"12", 1, 0},
      {"12", 37, 0},
      {"- 5", 10, 0},
      {"99999999999999999999999", 10, std::numeric_limits<long>::max()},
      {"-99999999999999999999999", 10, std::numeric_limits<long>::min()},
  };
  // The rows follow strtol: base 0 picks the base from the prefix and bases outside 2 to 36 give
  // 0. A blank after the sign gives 0, and overflow is held at the long limits.
  for (const Case& c : cases) EXPECT_EQ(StrToI(c.text, c.base), c.value) << c.text;
}

TEST(IsNumber, CharacterForm) {
  for (char c : std::string("-.0123456789")) EXPECT_TRUE(IsNumber(c)) << c;
  for (char c : std::string("+ ae,x")) EXPECT_FALSE(IsNumber(c)) << c;
}

TEST(HexForms, PrefixesDigitsAndValues) {
  std::string rest = "unchanged";
  // Only the lower-case prefixes 0x and # are taken. On success the text after the prefix is
  // stored; on failure the rest is left as it was.
  EXPECT_FALSE(IsHexStr("0X1F", &rest));
  EXPECT_EQ(rest, "unchanged");
  EXPECT_TRUE(IsHexStr("#ff", &rest));
  EXPECT_EQ(rest, "ff");
  EXPECT_TRUE(IsHexStr("0x", &rest));
  EXPECT_EQ(rest, "");
  EXPECT_TRUE(IsHexStr("0x1"));

  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {{"0x1f", 31},
               {"#ff", 255},
               {"ff", 255},
               {"", 0},
               {"#", 0},
               {"0x", 0},
               {"#zz", 0},
               {"#7fffffff", 2147483647},
               {"#ffffffff", 2147483647},
               {"#-10", -16}};
  // HexStrToInt reads with or without a prefix and gives 0 when no digit is read. It holds values
  // past the int maximum at 2147483647 and accepts a minus after the prefix.
  for (const Case& c : cases) EXPECT_EQ(HexStrToInt(c.text), c.value) << c.text;

  EXPECT_EQ(IntToHexStr(0, ""), "0");
  EXPECT_EQ(IntToHexStr(255, "#"), "#ff");
  EXPECT_EQ(IntToHexStr(0xDEADBEEFu, "0x"), "0xdeadbeef");
}

// ---- Numbers to text -------------------------------------------------------------

TEST(Stringify, DefaultTextsOfNumbersAndCharacters) {
  struct Case {
    std::string made;
    const char* expected;
  } cases[] = {
      {stringify2(1.5), "1.5"},
      {stringify2(2.0), "2"},
      {stringify2(1234567.0), "1.23457e+06"},
      {stringify2(123456.0), "123456"},
      {stringify2(0.0001), "0.0001"},
      {stringify2(0.00001234), "1.234e-05"},
      {stringify2(-0.5), "-0.5"},
      {stringify2(1.0 / 3.0), "0.333333"},
      {stringify2(-7), "-7"},
      {stringify2(4000000000u), "4000000000"},
      {stringify2(static_cast<const char*>(nullptr)), ""},
      {stringify2("text"), "text"},
      {stringify(12), "12"},
      {stringify(12u), "12"},
      {stringify('A'), "65"},
      {stringify(static_cast<char>(-56)), "-56"},
      {stringify(static_cast<unsigned char>(200)), "200"},
      {stringify(static_cast<const char*>(nullptr)), ""},
      {stringify(std::string("as is")), "as is"},
      {stringify(1e-21, 1e-20), "0"},
      {stringify(-1e-21, 1e-20), "0"},
      {stringify(1e-19, 1e-20), "1e-19"},
      {stringify(0.25, 0.5), "0"},
      {stringify(2.5, 1e-20), "2.5"},
  };
  // stringify2 writes six significant digits as default stream output does, using exponent form
  // for 1234567 but not for 123456. stringify writes a char as its number, signed or unsigned by
  // its type, and a null pointer as empty text. With a tolerance, stringify writes 0 when the size
  // is below it, so 0.25 under 0.5 gives 0.
  for (const Case& c : cases) EXPECT_EQ(c.made, c.expected);
}

TEST(Stringify, PrecisionCutsOrPadsTheDigitsAfterThePoint) {
  struct Case {
    double x;
    int n;
    const char* expected;
  } cases[] = {
      {2.0, 2, "2"},    {1.23456, 2, "1.23"},  {1.5, 3, "1.500"},
      {12.5, 0, "12."}, {1e-21, 2, "0"},       {-1.999, 1, "-1.9"},
      {1.5, -1, "1."},  {1.25e-05, 2, "1.25"}, {1234567.0, 3, "1.234"},
  };
  for (const Case& c : cases) {
    // Digits after the point are cut, not rounded, from the default six-digit text. -1.999 with 1
    // gives -1.9, and 1234567 gives 1.234 from 1.23457e+06 with the exponent dropped. Zeros pad
    // 1.5 to 1.500, but 2 has no point and stays 2; a count of 0 or less leaves just the point.
    EXPECT_EQ(stringify_precision(c.x, c.n), c.expected) << c.x << " with " << c.n;
  }
}

TEST(Stringify, FloatFmtForms) {
  struct Case {
    double x;
    int d;
    int w;
    const char* expected;
  } cases[] = {
      {3.14159, 2, 8, "    3.14"},
      {3.14159, 2, 0, "3.14"},
      {0.0, -1, 5, "0"},
      {2.5, -1, 0, "2.5"},
      {3.14159, 2, -1, "3.14e+00"},
      {1234.5, 1, 3, "1234.5"},
      {-0.125, 2, 6, " -0.12"},
      {2.0, 0, 0, "2"},
  };
  for (const Case& c : cases) {
    // d is the count of decimals and w the width, padded on the left. w of 0 pads nothing, w of -1
    // gives exponent form, d of -1 gives the default text, and a text wider than w is kept whole.
    EXPECT_EQ(FloatFmt(c.x, c.d, c.w), c.expected) << c.x << " " << c.d << " " << c.w;
  }
  // A long fixed text is written in full.
  EXPECT_EQ(FloatFmt(1.0, 100, 0), "1." + std::string(100, '0'));
  EXPECT_EQ(FloatFmt(1e22, 2, 0), "10000000000000000000000.00");
}

// Numbers are read and written the same way whatever the process locale says.
class NumbersUnderACommaLocale : public wuxtest::CommaLocaleTest {};

// Under a comma-decimal locale, StrToD still stops at a comma, so "2,75" gives 2 at pos 1, and
// StrToI stops at the point. Each locale source runs the test once.
TEST_P(NumbersUnderACommaLocale, KeepTheDecimalPoint) {
  EXPECT_EQ(stringify2(1.5), "1.5");
  EXPECT_EQ(stringify(1234.25, 1e-20), "1234.25");
  EXPECT_EQ(stringify_precision(1.23456, 2), "1.23");
  EXPECT_EQ(FloatFmt(3.14159, 2, 6), "  3.14");
  EXPECT_EQ(FloatFmt(31415.9, 2, -1), "3.14e+04");
  EXPECT_DOUBLE_EQ(StrToD("2.75"), 2.75);
  int pos = 0;
  EXPECT_DOUBLE_EQ(StrToD("2,75", &pos), 2.0);
  EXPECT_EQ(pos, 1);
  std::string text = "1.5;2.5";
  EXPECT_DOUBLE_EQ(GetDoubleField(&text, ";", 0), 1.5);
  EXPECT_DOUBLE_EQ(GetDoubleField(&text, ";", 0), 2.5);
  EXPECT_EQ(StrToI("1.000", 10), 1);
}

INSTANTIATE_TEST_SUITE_P(Stringify, NumbersUnderACommaLocale, wuxtest::CommaSources());

// ---- Number helpers ------------------------------------------------------------

TEST(NumberHelpers, AnglesSlopesAndInterpolation) {
  // Angles are radians from the positive x axis: (0, -1) gives -pi/2 but (-1, -1) gives 1.25 pi. A
  // vector as short as (1e-9, 5e-9) gives 0.
  EXPECT_DOUBLE_EQ(calcangle(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(calcangle(0, 1), kPi / 2);
  EXPECT_DOUBLE_EQ(calcangle(0, -1), -kPi / 2);
  EXPECT_DOUBLE_EQ(calcangle(-1, 0), kPi);
  EXPECT_DOUBLE_EQ(calcangle(-1, -1), 1.25 * kPi);
  EXPECT_DOUBLE_EQ(calcangle(1, 1), kPi / 4);
  EXPECT_DOUBLE_EQ(calcangle(1e-9, 5e-9), 0.0);

  EXPECT_DOUBLE_EQ(slope_xy(0, 0, 2, 1), 0.5);
  // Slopes are held at 1e8 where rise over run would give 5e9. Interpolate_wux takes two points
  // and then x; with both points at x = 2, x = 3 adds one step of the held slope to the first y.
  EXPECT_DOUBLE_EQ(slope_xy(1, 0, 1 + 1e-9, 5), 1e8);
  EXPECT_DOUBLE_EQ(Interpolate_wux(0, 10, 10, 20, 5), 15.0);
  EXPECT_DOUBLE_EQ(Interpolate_wux(2, 1, 2, 9, 2), 1.0);
  EXPECT_DOUBLE_EQ(Interpolate_wux(2, 1, 2, 9, 3), 1.0 + 1e8);
  EXPECT_DOUBLE_EQ(calcdist(3, 4), 5.0);
  EXPECT_DOUBLE_EQ(circlearea(2), 4 * kPi);
}

TEST(NumberHelpers, RoundingTruncationAndRemainders) {
  // ftoi rounds halves toward minus infinity, so 2.5 gives 2 and -2.5 gives -3. It keeps the value
  // just below 0.5 at 0 and leaves values with no fraction part unchanged.
  EXPECT_EQ(ftoi(2.5), 2.0);
  EXPECT_EQ(ftoi(2.51), 3.0);
  EXPECT_EQ(ftoi(-2.5), -3.0);
  EXPECT_EQ(ftoi(-2.4), -2.0);
  EXPECT_EQ(ftoi(0.49999999999999994), 0.0);
  EXPECT_EQ(ftoi(4503599627370497.0), 4503599627370497.0);
  EXPECT_EQ(ftoi(1e300), 1e300);

  EXPECT_EQ(Trunc_tol(2.7, 0), 2);
  // 2.7 lies within 0.3 of 3, so it gives 3. Otherwise truncation is toward zero, results are held
  // at the int limits, and NaN gives 0.
  EXPECT_EQ(Trunc_tol(2.7, 0.3), 3);
  EXPECT_EQ(Trunc_tol(-2.7, 0), -2);
  EXPECT_EQ(Trunc_tol(1e20, 0), std::numeric_limits<int>::max());
  EXPECT_EQ(Trunc_tol(-1e20, 0), std::numeric_limits<int>::min());
  EXPECT_EQ(Trunc_tol(std::nan(""), 0), 0);

  // rem keeps the dividend's sign. It gives 0 for a zero divisor and for INT_MIN by -1, where the
  // built-in remainder is undefined.
  EXPECT_EQ(rem(7, 3), 1);
  EXPECT_EQ(rem(-7, 3), -1);
  EXPECT_EQ(rem(7, -3), 1);
  EXPECT_EQ(rem(7, 0), 0);
  EXPECT_EQ(rem(std::numeric_limits<int>::min(), -1), 0);
}

TEST(NumberHelpers, TestsOfZeroSignAndInfinity) {
  // zero includes its bound and infinity starts at a size of 1e8. sign of 0 is 1, and sameSign
  // lets 0 match either sign.
  EXPECT_TRUE(zero(1e-9, 1e-8));
  EXPECT_TRUE(zero(-1e-8, 1e-8));
  EXPECT_FALSE(zero(2e-8, 1e-8));
  EXPECT_TRUE(infinity(1e8));
  EXPECT_TRUE(infinity(-2e8));
  EXPECT_FALSE(infinity(std::nextafter(1e8, 0.0)));
  EXPECT_TRUE(notNumber(std::nan("")));
  EXPECT_FALSE(notNumber(HUGE_VAL));
  EXPECT_EQ(sign(-0.1), -1.0);
  EXPECT_EQ(sign(0.0), 1.0);
  EXPECT_EQ(max(1.0, 2.0), 2.0);
  EXPECT_EQ(sqr(-3.0), 9.0);

  struct Case {
    double a, b;
    bool same;
  } cases[] = {{1, 2, true},   {-1, -2, true}, {0, -2, true}, {3, 0, true},
               {-1, 1, false}, {1, -1, false}, {0, 0, true}};
  for (const Case& c : cases) EXPECT_EQ(sameSign(c.a, c.b), c.same) << c.a << " " << c.b;
}

// ---- Texts ------------------------------------------------------------------------

TEST(TextTests, ComparisonsAndClassification) {
  EXPECT_TRUE(HasStr("abc", "bc"));
  EXPECT_TRUE(HasStr("abc", ""));
  EXPECT_FALSE(HasStr("abc", "cd"));

  // streql ignores letter case and holds two null pointers equal, but not one. zerostr accepts any
  // text with no digit other than 0, the empty text included.
  EXPECT_TRUE(streql(static_cast<const char*>(nullptr), static_cast<const char*>(nullptr)));
  EXPECT_FALSE(streql(nullptr, "a"));
  EXPECT_FALSE(streql("a", nullptr));
  EXPECT_TRUE(streql("Feet", "fEET"));
  EXPECT_FALSE(streql("Feet", "Fee"));
  EXPECT_TRUE(streql(std::string("Lot 9"), std::string("LOT 9")));
  EXPECT_TRUE(streql_nocase("Meters", "mETERS"));
  EXPECT_FALSE(streql_nocase("Meters", "Meter"));

  EXPECT_TRUE(zerostr(" 0.00 "));
  EXPECT_TRUE(zerostr("-0,0:0;"));
  EXPECT_TRUE(zerostr(""));
  EXPECT_FALSE(zerostr("0.01"));
  EXPECT_TRUE(negstr("  -5"));
  EXPECT_FALSE(negstr("5-"));
  EXPECT_FALSE(negstr(nullptr));

  EXPECT_EQ(CountStrFields("a,,b", ","), 3);
  EXPECT_EQ(CountStrFields("", ","), 0);
  EXPECT_EQ(CountStrFields("abc", ","), 1);
  EXPECT_EQ(CountStrFields("aaa", "aa"), 3);
  EXPECT_EQ(CountStrFields("abc", ""), 1);

  const std::vector<std::string> units = {"Meters", "Feet"};
  EXPECT_EQ(getStringIndex(units, "feet"), 1);
  EXPECT_EQ(getStringIndex(units, "yards"), -1);
  EXPECT_EQ(getStringItem(units, 0), "Meters");
  EXPECT_EQ(getStringItem(units, 2), "");
}

TEST(TextPieces, BlanksCaseAndCutting) {
  EXPECT_EQ(delete_leadspaces(" \t a b "), "a b ");
  EXPECT_EQ(delete_endspaces(" a b \t"), " a b");
  EXPECT_EQ(delete_spaces("\t a  b \t"), "a  b");
  EXPECT_EQ(delete_spaces(" \t "), "");
  EXPECT_EQ(NoBlank("  x "), "x");
  // noblank on a C string drops only leading blanks and gives empty text for null. Its std::string
  // form trims both ends, as NoBlank does.
  EXPECT_STREQ(noblank("  x "), "x ");
  EXPECT_STREQ(noblank(static_cast<const char*>(nullptr)), "");
  EXPECT_STREQ(noblank(std::string("  x ")), "x");
  EXPECT_STREQ(sabs("  -12"), "12");
  EXPECT_STREQ(sabs("12"), "12");
  EXPECT_STREQ(sabs(nullptr), "");

  EXPECT_EQ(To_Upper("abc-xyz \xe9"), "ABC-XYZ \xe9");
  EXPECT_EQ(UpString("Mixed1"), "MIXED1");
  char buffer[] = "lower";
  EXPECT_EQ(upstring(buffer), buffer);
  EXPECT_STREQ(buffer, "LOWER");

  EXPECT_EQ(getStrPrefix("Lot12b"), "Lot");
  EXPECT_EQ(getStrPrefix("none"), "none");
  EXPECT_EQ(ToIntStr("12.75"), "12");
  EXPECT_EQ(ToIntStr("12"), "12");
  EXPECT_EQ(ToIntStr(".5"), ".5");

  // Removal repeats: taking "ab" from "aabb" leaves "ab", which is then removed in turn.
  EXPECT_EQ(RemoveStr("aabb", "ab"), "");
  EXPECT_EQ(RemoveStr("a-b-c", "-"), "abc");
  EXPECT_EQ(RemoveStr("abc", ""), "abc");
  EXPECT_EQ(RemoveApostrophes("O'Neil's lot"), "ONeils lot");
  EXPECT_EQ(MakeQuotedStr("a b"), "\"a b\"");

  const std::wstring wide = toWstring("A\x80\xff");
  ASSERT_EQ(wide.size(), 3u);
  EXPECT_EQ(wide[0], L'A');
  EXPECT_EQ(wide[1], static_cast<wchar_t>(-128));
  EXPECT_EQ(wide[2], static_cast<wchar_t>(-1));
}

TEST(TextPieces, InOutTexts) {
  std::string text;
  EXPECT_EQ(AddStrField(&text, "1", ""), "1");
  EXPECT_EQ(AddStrField(&text, "2", ""), "1, 2");
  EXPECT_EQ(AddStrField(&text, "3", ";"), "1, 2;3");
  EXPECT_EQ(text, "1, 2;3");

  std::string chars = "ab";
  EXPECT_EQ(GetOneChar(&chars), 'a');
  EXPECT_EQ(GetOneChar(&chars), 'b');
  EXPECT_EQ(GetOneChar(&chars), ' ');
  EXPECT_EQ(chars, "");

  struct Case {
    const char* text;
    std::size_t pos;
    int len;
    const char* piece;
    const char* rest;
  } cases[] = {{"abcdef", 1, 2, "bc", "adef"},
               {"abcdef", 2, -1, "cdef", "ab"},
               {"abcdef", 4, 10, "ef", "abcd"},
               {"abc", 3, 1, "", "abc"},
               {"abc", 9, 1, "", "abc"}};
  // SubtractStr cuts len characters at pos and returns them. A len of -1 takes the rest, an
  // overlong length is shortened, and a pos at or past the end changes nothing.
  for (const Case& c : cases) {
    std::string t = c.text;
    EXPECT_EQ(SubtractStr(&t, c.pos, c.len), c.piece);
    EXPECT_EQ(t, c.rest);
  }
}

TEST(OpenWriteFile, OpensInBothModesAndReportsFailure) {
  wuxtest::TempDir dir;
  for (bool binary : {false, true}) {
    const std::string name = dir.file(binary ? "out.bin" : "out.txt");
    std::FILE* file = nullptr;
    ASSERT_TRUE(openwritefile(&file, name, binary));
    ASSERT_NE(file, nullptr);
    std::fputs("line\n", file);
    std::fclose(file);
    std::ifstream in(name);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "line");
  }

  // A non-null dummy start shows that a failed open writes nullptr back; a null out-pointer makes
  // the call fail.
  std::FILE* file = reinterpret_cast<std::FILE*>(&dir);
  EXPECT_FALSE(openwritefile(&file, dir.file("missing/out.txt"), false));
  EXPECT_EQ(file, nullptr);
  EXPECT_FALSE(openwritefile(nullptr, dir.file("x.txt"), false));
}

}  // namespace
