#include "AlphanumComp.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Case {
  const char* a;
  const char* b;
  int expected;  // where a goes against b: 0 equal, 1 before, 2 after
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << '"' << (c.a ? c.a : "(null)") << "\" vs \"" << (c.b ? c.b : "(null)") << '"';
}

class AlphanumOrder : public ::testing::TestWithParam<Case> {};

TEST_P(AlphanumOrder, PlacesTheFirstTextAgainstTheSecond) {
  const Case& c = GetParam();
  EXPECT_EQ(alphanumcomp(c.a, c.b), c.expected);
  // Swapping the texts swaps the answer.
  const int swapped = c.expected == 0 ? 0 : 3 - c.expected;
  EXPECT_EQ(alphanumcomp(c.b, c.a), swapped);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, AlphanumOrder,
    ::testing::Values(Case{"Lot 9", "Lot 10", 1}, Case{"Lot 10", "Lot 9", 2},
                      Case{"-5", "3", 1}, Case{"-10", "-9", 1}, Case{"-", "-5", 2},
                      Case{"-", "", 1}, Case{"007", "7", 2}, Case{"07", "7", 2},
                      Case{"010", "9", 2}, Case{"  abc", "abc", 0}, Case{"abc ", "abc", 2},
                      Case{"1.5", "1.25", 1}, Case{"B", "a", 1}, Case{nullptr, "", 0},
                      Case{nullptr, "   ", 0}, Case{"", "   ", 0}, Case{"", "a", 1},
                      Case{"", "0", 1}, Case{"\xC3", "A", 1}, Case{"\x80", "!", 1}, Case{"\x80", " ", 2},
                      Case{"a\tb", "ab", 1}, Case{"\tabc", "abc", 1},
                      Case{"x0012y", "x12y", 2}, Case{"x12y", "x12z", 1},
                      Case{"123456789012345678901234567890", "123456789012345678901234567891", 1},
                      Case{"9999999999999999999999", "10000000000000000000000", 1},
                      Case{"-abc", "-abd", 2}, Case{"- 5", "-5", 2}, Case{"a-5", "a3", 1},
                      Case{"item", "item2", 1}, Case{"12a", "12", 2}, Case{"x+1", "x1", 1}));

TEST(StringKeyComp, FoldsCaseOnlyWhenAsked) {
  EXPECT_EQ(StringKeyComp("B", "a", false), 1);
  EXPECT_EQ(StringKeyComp("B", "a", true), 2);
  EXPECT_EQ(StringKeyComp("ABC", "abc", true), 0);
  EXPECT_EQ(StringKeyComp("Parcel10", "parcel9", true), 2);
  EXPECT_EQ(StringKeyComp(" PARCEL9", "parcel9", true), 0);
}

TEST(StringKeyComp, AgreesWithComparingLowerCasedCopies) {
  const char* texts[] = {"", " ", "-", "-A", "-a", "a", "B", "b10", "B9", "Lot 007", "lot 7",
                         "\xC9t\xE9", "Z", "_x", "[", "x-1", "X-2"};
  for (const char* a : texts) {
    for (const char* b : texts) {
      EXPECT_EQ(StringKeyComp(a, b, true),
                alphanumcomp(To_Lower(a).c_str(), To_Lower(b).c_str()))
          << a << " / " << b;
    }
  }
}

TEST(ToLower, ChangesOnlyAsciiLettersAndKeepsLength) {
  const std::string text("Ab\xC0Z9-\xFF", 7);
  const std::string lowered = To_Lower(text);
  EXPECT_EQ(lowered, std::string("ab\xC0z9-\xFF", 7));
  EXPECT_EQ(To_Lower(""), "");
}

TEST(Numeral, IsTrueForTheTenDigitsOnly) {
  for (int c = -128; c < 128; ++c) {
    EXPECT_EQ(numeral(static_cast<char>(c)), c >= '0' && c <= '9') << c;
  }
}

}  // namespace
