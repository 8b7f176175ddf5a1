#include "AlphanumComp.h"

#include "WuxAsciiCase.h"

namespace {

struct AsIs {
  static char get(const char* p) { return *p; }
};

struct Folded {
  static char get(const char* p) { return AsciiLower(*p); }
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Swaps 1 and 2 when the comparison runs on two negative numbers.
int Oriented(int result, bool reverse) {
  return reverse && result != 0 ? 3 - result : result;
}

// Compares the digit runs that start at a and b (ca and cb being their first
// characters as read) and leaves both just past their runs. The longer run is
// the greater number; runs of one length are ordered by their first
// differing digit. Each byte is read once.
template <class Reader>
int CompareDigitRuns(const char*& a, const char*& b, char ca, char cb) {
  int firstDifference = 0;
  for (;;) {
    const bool digitA = IsDigit(ca);
    const bool digitB = IsDigit(cb);
    if (!digitA || !digitB) {
      if (digitA) return 2;
      if (digitB) return 1;
      return firstDifference;
    }
    if (firstDifference == 0 && ca != cb) firstDifference = ca < cb ? 1 : 2;
    ca = Reader::get(++a);
    cb = Reader::get(++b);
  }
}

template <class Reader>
int NaturalCompare(const char* a, const char* b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  char ca = Reader::get(a);
  char cb = Reader::get(b);
  while (ca == ' ') ca = Reader::get(++a);
  while (cb == ' ') cb = Reader::get(++b);

  const bool reverse = ca == '-';
  if (reverse != (cb == '-')) return reverse ? 1 : 2;
  if (reverse) {
    ca = Reader::get(++a);
    cb = Reader::get(++b);
  }

  while (ca != '\0' && cb != '\0') {
    if (IsDigit(ca) && IsDigit(cb)) {
      const int runs = CompareDigitRuns<Reader>(a, b, ca, cb);
      if (runs != 0) return Oriented(runs, reverse);
      ca = Reader::get(a);
      cb = Reader::get(b);
      continue;
    }
    const auto sa = static_cast<signed char>(ca);
    const auto sb = static_cast<signed char>(cb);
    if (sa != sb) return Oriented(sa < sb ? 1 : 2, reverse);
    ca = Reader::get(++a);
    cb = Reader::get(++b);
  }
  if (ca == '\0' && cb == '\0') return 0;
  return Oriented(ca == '\0' ? 1 : 2, reverse);
}

}  // namespace

bool numeral(char c) {
  return IsDigit(c);
}

int alphanumcomp(const char* a, const char* b) {
  return NaturalCompare<AsIs>(a, b);
}

int alphanumcomp_nocase(const char* a, const char* b) {
  return NaturalCompare<Folded>(a, b);
}

int StringKeyComp(std::string a, std::string b, bool lower) {
  return lower ? alphanumcomp_nocase(a.c_str(), b.c_str()) : alphanumcomp(a.c_str(), b.c_str());
}
