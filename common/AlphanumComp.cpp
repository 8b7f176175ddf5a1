#include "AlphanumComp.h"

#include <cctype>

namespace {

struct AsIs {
  static char get(const char* p) { return *p; }
};

struct Folded {
  static char get(const char* p) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  }
};

// Swaps 1 and 2 when the comparison runs on two negative numbers.
int Oriented(int result, bool reverse) { return reverse && result != 0 ? 3 - result : result; }

// Compares the digit runs that start at a and b and leaves both just past
// their runs. The longer run is the greater number; runs of one length are
// ordered by their first differing digit.
template <class Reader>
int CompareDigitRuns(const char*& a, const char*& b) {
  int firstDifference = 0;
  for (;;) {
    const bool digitA = numeral(Reader::get(a));
    const bool digitB = numeral(Reader::get(b));
    if (!digitA && !digitB) return firstDifference;
    if (!digitA) return 1;
    if (!digitB) return 2;
    const char ca = Reader::get(a);
    const char cb = Reader::get(b);
    if (firstDifference == 0 && ca != cb) firstDifference = ca < cb ? 1 : 2;
    ++a;
    ++b;
  }
}

template <class Reader>
int NaturalCompare(const char* a, const char* b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  while (Reader::get(a) == ' ') ++a;
  while (Reader::get(b) == ' ') ++b;

  const bool negativeA = Reader::get(a) == '-';
  const bool negativeB = Reader::get(b) == '-';
  if (negativeA && !negativeB) return 1;
  if (negativeB && !negativeA) return 2;
  const bool reverse = negativeA;
  if (reverse) {
    ++a;
    ++b;
  }

  while (Reader::get(a) != '\0' && Reader::get(b) != '\0') {
    if (numeral(Reader::get(a)) && numeral(Reader::get(b))) {
      const int runs = CompareDigitRuns<Reader>(a, b);
      if (runs != 0) return Oriented(runs, reverse);
      continue;
    }
    const signed char ca = static_cast<signed char>(Reader::get(a));
    const signed char cb = static_cast<signed char>(Reader::get(b));
    if (ca < cb) return Oriented(1, reverse);
    if (ca > cb) return Oriented(2, reverse);
    ++a;
    ++b;
  }
  const bool endA = Reader::get(a) == '\0';
  const bool endB = Reader::get(b) == '\0';
  if (endA && endB) return 0;
  return Oriented(endA ? 1 : 2, reverse);
}

}  // namespace

bool numeral(char c) { return c >= '0' && c <= '9'; }

std::string To_Lower(std::string s) {
  for (char& c : s) c = Folded::get(&c);
  return s;
}

int alphanumcomp(const char* a, const char* b) { return NaturalCompare<AsIs>(a, b); }

int alphanumcomp_nocase(const char* a, const char* b) { return NaturalCompare<Folded>(a, b); }

int StringKeyComp(std::string a, std::string b, bool lower) {
  return lower ? alphanumcomp_nocase(a.c_str(), b.c_str()) : alphanumcomp(a.c_str(), b.c_str());
}
