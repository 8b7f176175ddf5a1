#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <utility>

#include "AlphanumComp.h"
#include "TwuxKeys.h"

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
    ::testing::Values(Case{"Lot 9", "Lot 10", 1}, Case{"Lot 10", "Lot 9", 2}, Case{"-5", "3", 1},
                      Case{"-10", "-9", 1}, Case{"-", "-5", 2}, Case{"-", "", 1},
                      Case{"007", "7", 2}, Case{"07", "7", 2}, Case{"010", "9", 2},
                      Case{"  abc", "abc", 0}, Case{"abc ", "abc", 2}, Case{"1.5", "1.25", 1},
                      Case{"B", "a", 1}, Case{nullptr, "", 0}, Case{nullptr, "   ", 0},
                      Case{"", "   ", 0}, Case{"", "a", 1}, Case{"", "0", 1}, Case{"\xC3", "A", 1},
                      Case{"\x80", "!", 1}, Case{"\x80", " ", 2}, Case{"a\tb", "ab", 1},
                      Case{"\tabc", "abc", 1}, Case{"x0012y", "x12y", 2}, Case{"x12y", "x12z", 1},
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
  const char* texts[] = {"",        " ",     "-",         "-A", "-a", "a", "B",   "b10", "B9",
                         "Lot 007", "lot 7", "\xC9t\xE9", "Z",  "_x", "[", "x-1", "X-2"};
  for (const char* a : texts) {
    for (const char* b : texts) {
      EXPECT_EQ(StringKeyComp(a, b, true), alphanumcomp(To_Lower(a).c_str(), To_Lower(b).c_str()))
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

// The natural order written out step by step on positions, the way it is
// described, with every byte read as a signed char: the reference the
// comparison functions are held to.
int ReferenceOrder(const std::string& a, const std::string& b) {
  auto at = [](const std::string& s, std::size_t k) {
    return k < s.size() ? static_cast<signed char>(s[k]) : static_cast<signed char>(0);
  };
  auto digit = [](signed char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  std::size_t j = 0;
  while (at(a, i) == ' ') ++i;
  while (at(b, j) == ' ') ++j;
  const bool negativeA = at(a, i) == '-';
  const bool negativeB = at(b, j) == '-';
  if (negativeA && !negativeB) return 1;
  if (negativeB && !negativeA) return 2;
  const bool reverse = negativeA;
  if (reverse) {
    ++i;
    ++j;
  }
  auto oriented = [reverse](int r) { return reverse && r != 0 ? 3 - r : r; };
  while (at(a, i) != 0 && at(b, j) != 0) {
    if (digit(at(a, i)) && digit(at(b, j))) {
      int firstDifference = 0;
      while (digit(at(a, i)) && digit(at(b, j))) {
        if (firstDifference == 0 && at(a, i) != at(b, j))
          firstDifference = at(a, i) < at(b, j) ? 1 : 2;
        ++i;
        ++j;
      }
      if (digit(at(a, i))) return oriented(2);
      if (digit(at(b, j))) return oriented(1);
      if (firstDifference != 0) return oriented(firstDifference);
      continue;
    }
    if (at(a, i) < at(b, j)) return oriented(1);
    if (at(a, i) > at(b, j)) return oriented(2);
    ++i;
    ++j;
  }
  if (at(a, i) == 0 && at(b, j) == 0) return 0;
  return oriented(at(a, i) == 0 ? 1 : 2);
}

std::string LowerCopy(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Texts of the kinds keys are made of: leading spaces, a sign, digit runs
// (leading zeros and runs longer than any integer included), letters of
// both cases, the punctuation between 'Z' and 'a', bytes above 127.
class TextMaker {
 public:
  std::string Make() {
    std::string text(Pick(0, 2), ' ');
    if (Pick(0, 3) == 0) text += '-';
    for (int pieces = Pick(0, 6); pieces > 0; --pieces) text += Piece();
    return text;
  }

  // A second text that shares a start with text: the same text with some
  // letters in the other case, or a prefix of it followed by a new end.
  std::string Relative(const std::string& text) {
    if (Pick(0, 1) == 0) {
      std::string flipped = text;
      for (char& c : flipped) {
        if (Pick(0, 1) == 0) continue;
        if (c >= 'a' && c <= 'z')
          c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
          c = static_cast<char>(c - 'A' + 'a');
      }
      return flipped;
    }
    return text.substr(0, static_cast<std::size_t>(Pick(0, static_cast<int>(text.size())))) +
           (Pick(0, 1) == 0 ? Piece() : std::string());
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

  std::string Piece() {
    static const char kMarks[] = " -._[\\]^`@{|}~+";
    std::string piece;
    switch (Pick(0, 3)) {
      case 0:
        for (int n = Pick(1, 25); n > 0; --n) piece += static_cast<char>('0' + Pick(0, 9));
        break;
      case 1:
        for (int n = Pick(1, 4); n > 0; --n)
          piece += static_cast<char>((Pick(0, 1) == 0 ? 'a' : 'A') + Pick(0, 25));
        break;
      case 2:
        piece += kMarks[Pick(0, sizeof kMarks - 2)];
        break;
      default:
        piece += static_cast<char>(Pick(128, 255));
        break;
    }
    return piece;
  }

  std::mt19937 random{20240611};
};

// Opens the protected comparison of the case-insensitive key class.
struct NoCaseKey : TwuxStdStrKey_nocase {
  keycomp_result Compare(const std::string& a, const std::string& b) { return keycomp2(a, b); }
  // A search step the long way, through a copy of the stored key: what
  // keycomp did before it read the key in place.
  keycomp_result CopyingKeycomp(std::string k) { return keycomp2(std::move(k), getkey()); }
};

TEST(NaturalOrder, AgreesWithTheReferenceOnRandomTexts) {
  TextMaker maker;
  NoCaseKey key;
  for (int round = 0; round < 20000; ++round) {
    const std::string a = maker.Make();
    const std::string b = round % 3 == 0 ? maker.Make() : maker.Relative(a);
    SCOPED_TRACE('"' + a + "\" against \"" + b + '"');
    const int exact = ReferenceOrder(a, b);
    const int folded = ReferenceOrder(LowerCopy(a), LowerCopy(b));
    ASSERT_EQ(alphanumcomp(a.c_str(), b.c_str()), exact);
    ASSERT_EQ(StringKeyComp(a, b, false), exact);
    ASSERT_EQ(alphanumcomp_nocase(a.c_str(), b.c_str()), folded);
    ASSERT_EQ(StringKeyComp(a, b, true), folded);
    // keycomp2 places its second key against its first.
    ASSERT_EQ(static_cast<int>(key.Compare(a, b)), ReferenceOrder(LowerCopy(b), LowerCopy(a)));
    // A search step asks where a goes against the node's own key b.
    ASSERT_TRUE(key.SetKeyVal(b));
    ASSERT_EQ(key.keycomp(a), key.CopyingKeycomp(a));
    ASSERT_EQ(static_cast<int>(key.keycomp(a)), ReferenceOrder(LowerCopy(b), LowerCopy(a)));
    ASSERT_EQ(To_Lower(a), LowerCopy(a));
  }
}

TEST(Numeral, IsTrueForTheTenDigitsOnly) {
  for (int c = -128; c < 128; ++c) {
    EXPECT_EQ(numeral(static_cast<char>(c)), c >= '0' && c <= '9') << c;
  }
}

}  // namespace
