#include "WuxStrUtils.h"

#include <charconv>
#include <cmath>

namespace {

template <class Number, class... Format>
std::string ToChars(Number x, Format... format) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, format...);
  if (result.ec != std::errc()) return std::string();
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string stringify2(double x) { return ToChars(x, std::chars_format::general, 6); }
std::string stringify2(int x) { return ToChars(x); }
std::string stringify2(unsigned int x) { return ToChars(x); }

std::string stringify(int x) { return stringify2(x); }
std::string stringify(unsigned int x) { return stringify2(x); }

std::string stringify(double x, double tol) {
  if (std::fabs(x) < tol) return "0";
  return stringify2(x);
}
