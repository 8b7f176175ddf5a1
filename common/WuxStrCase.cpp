#include "WuxStrCase.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

char UpperC(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerByLocale(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

std::string To_Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), LowerByLocale);
  return s;
}

std::string To_Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), UpperC);
  return text;
}

std::string UpString(std::string text) {
  return To_Upper(std::move(text));
}

char* upstring(char* p) {
  if (p == nullptr) return p;
  for (char* c = p; *c != '\0'; ++c) *c = UpperC(*c);
  return p;
}

bool streql(const char* p, const char* q) {
  if (p == nullptr || q == nullptr) return p == q;
  for (; *p != '\0' && *q != '\0'; ++p, ++q) {
    if (UpperC(*p) != UpperC(*q)) return false;
  }
  return *p == *q;
}

bool streql(std::string a, std::string b) {
  return To_Upper(std::move(a)) == To_Upper(std::move(b));
}

bool streql_nocase(std::string a, std::string b) {
  return To_Lower(std::move(a)) == To_Lower(std::move(b));
}
