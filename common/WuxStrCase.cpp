/*
 * ASCII-only case mapping and case-blind comparison, with every function built on AsciiLower and
 * AsciiUpper.
 */
#include "WuxStrCase.h"

#include <algorithm>
#include <utility>

#include "WuxAsciiCase.h"

std::string To_Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), AsciiLower);
  return s;
}

std::string To_Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), AsciiUpper);
  return text;
}

std::string UpString(std::string text) {
  return To_Upper(std::move(text));
}

char* upstring(char* p) {
  if (p == nullptr) return p;
  for (char* c = p; *c != '\0'; ++c) *c = AsciiUpper(*c);
  return p;
}

bool streql(const char* p, const char* q) {
  if (p == nullptr || q == nullptr) return p == q;
  for (; *p != '\0' && *q != '\0'; ++p, ++q) {
    if (AsciiUpper(*p) != AsciiUpper(*q)) return false;
  }
  // The loop stops at the first end, so the texts match only when both end together: "ab" against
  // "ABC" stops with q on 'C' and gives false.
  return *p == *q;
}

bool streql(std::string a, std::string b) {
  return To_Upper(std::move(a)) == To_Upper(std::move(b));
}

bool streql_nocase(std::string a, std::string b) {
  return To_Lower(std::move(a)) == To_Lower(std::move(b));
}
