/*
 * Turns numbers into text and back in the "C" locale, building both ways on std::to_chars and
 * std::from_chars, which ignore the process locale. ReadNumber drops leading blanks and puts a "0"
 * before a leading point. ReadDouble then adds the parts of strtod that from_chars lacks: leading
 * white space, a leading plus sign, and the infinite or zero value on overflow and underflow.
 * StrToD and IsNumber share that reading, StrToI and HexStrToInt go through ReadLong, and every
 * number written goes through ToChars.
 */
#include "WuxNumberText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>
#include <utility>

#include "WuxConstants.h"
#include "WuxNumberRead.h"
#include "WuxStrText.h"

namespace {

template <class Number, class... Format>
std::string ToChars(Number x, Format... format) {
  // Fixed notation of a large double with many decimals needs more than the
  // usual room, so the buffer grows until the text fits.
  std::string buffer(64, '\0');
  for (;;) {
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, format...);
    if (result.ec == std::errc()) {
      buffer.resize(result.ptr - buffer.data());
      return buffer;
    }
    // The buffer grows through 64, 256, 1024, 4096 and 16384 characters; once a try at 16384
    // fails, the size is past 4096 and the text comes back empty.
    if (buffer.size() > 4096) return std::string();
    buffer.resize(buffer.size() * 4);
  }
}

// White space as the "C" locale classifies it.
bool IsCSpace(char c) {
  // The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The order of magnitude of the decimal number text [first, last) that
// from_chars found out of range: positive for an overflow, else an underflow.
long MagnitudeOf(const char* first, const char* last) {
  long digitsBeforePoint = 0;
  long zerosAfterPoint = 0;
  bool seenPoint = false;
  bool seenNonZero = false;
  const char* p = first;
  for (; p != last && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      seenPoint = true;
    } else if (*p >= '0' && *p <= '9') {
      if (*p != '0') seenNonZero = true;
      if (!seenPoint && seenNonZero) ++digitsBeforePoint;
      if (seenPoint && !seenNonZero) ++zerosAfterPoint;
    }
  }
  long exponent = 0;
  if (p != last) {
    ++p;
    const bool negative = p != last && *p == '-';
    if (p != last && (*p == '-' || *p == '+')) ++p;
    for (; p != last && exponent < 100000; ++p) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
  }
  // This counts the digits from the first nonzero one up to the point, or, for a number below one,
  // the zeros right after the point, and then adds the exponent: "1e400" gives 1 + 400, above 0,
  // and "0.001e-400" gives -2 - 400, below it.
  return (digitsBeforePoint > 0 ? digitsBeforePoint : -zerosAfterPoint) + exponent;
}

// Reads a decimal floating-point number at the start of [first, last) by the
// rules of the C library's string-to-double in the "C" locale, without its
// hexadecimal form. Returns where reading stopped (first when nothing was
// read) and stores the value, 0 when nothing was read.
const char* ReadDouble(const char* first, const char* last, double& value) {
  value = 0.0;
  const char* p = first;
  while (p != last && IsCSpace(*p)) ++p;
  const char* number = p;
  // from_chars takes a minus sign but not a plus, so a plus is stepped over here; "+-5" would then
  // read as -5, so it reads nothing instead.
  if (p != last && *p == '+') {
    ++number;
    if (number != last && *number == '-') return first;
  }
  double read = 0.0;
  const auto result = std::from_chars(number, last, read, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) return first;
  // On a range error from_chars leaves read untouched and points past the number, so the value is
  // set from the text's magnitude: HUGE_VAL for an overflow and 0 for an underflow, each with the
  // text's sign.
  if (result.ec == std::errc::result_out_of_range) {
    const bool negative = *number == '-';
    read = MagnitudeOf(number, result.ptr) > 0 ? HUGE_VAL : 0.0;
    if (negative) read = -read;
  }
  value = read;
  return result.ptr;
}

// The digits-and-sign part of strtol. Returns the value held within long.
long ReadLong(const char* p, const char* last, int base) {
  while (p != last && IsCSpace(*p)) ++p;
  bool negative = false;
  if (p != last && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  const bool hexPrefix =
      last - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && IsHexDigit(p[2]);
  // Base 0 picks 16 for "0x" followed by a hex digit, 8 for any other leading zero, and 10
  // otherwise; "0x" without a hex digit after it leaves only the "0" to read, as strtol does.
  if (base == 0) base = hexPrefix ? 16 : (p != last && *p == '0' ? 8 : 10);
  if (base == 16 && hexPrefix) p += 2;
  unsigned long long magnitude = 0;
  const auto result = std::from_chars(p, last, magnitude, base);
  if (result.ec == std::errc::invalid_argument) return 0;
  // The limit for a negative value is one past LONG_MAX, so exactly that magnitude gives LONG_MIN
  // below; negating it as a long would overflow.
  const unsigned long long limit =
      negative ? static_cast<unsigned long long>(LONG_MAX) + 1 : LONG_MAX;
  if (result.ec == std::errc::result_out_of_range || magnitude > limit) {
    return negative ? LONG_MIN : LONG_MAX;
  }
  if (negative) return magnitude == limit ? LONG_MIN : -static_cast<long>(magnitude);
  return static_cast<long>(magnitude);
}

}  // namespace

NumberRead ReadNumber(std::string text) {
  NumberRead r;
  r.text = delete_leadspaces(std::move(text));
  if (!r.text.empty() && r.text[0] == '.') r.text.insert(0, "0");
  const char* first = r.text.data();
  const char* last = first + r.text.size();
  const char* stop = ReadDouble(first, last, r.value);
  // An empty or all-blank text leaves stop at last, so pos stays -1 and value stays 0.
  if (stop != last) r.pos = static_cast<int>(stop - first);
  return r;
}

// ---- Reading ----------------------------------------------------------------

bool IsNumber(char c) {
  return c == '-' || c == '.' || (c >= '0' && c <= '9');
}

bool IsNumber(std::string text, int* pos) {
  int stop = -1;
  StrToD(std::move(text), &stop);
  if (pos != nullptr) *pos = stop;
  return stop == -1;
}

bool IsHexStr(std::string text, std::string* rest) {
  const bool zeroX = text.compare(0, 2, "0x") == 0;
  const bool hash = !text.empty() && text[0] == '#';
  if (!zeroX && !hash) return false;
  if (rest != nullptr) *rest = text.substr(zeroX ? 2 : 1);
  return true;
}

long StrToI(std::string text, int base) {
  if (base != 0 && (base < 2 || base > 36)) return 0;
  const std::string body = delete_leadspaces(std::move(text));
  return ReadLong(body.data(), body.data() + body.size(), base);
}

double StrToD(std::string text, int* pos) {
  NumberRead r = ReadNumber(std::move(text));
  if (pos != nullptr) *pos = r.pos;
  return r.value;
}

std::int32_t HexStrToInt(std::string text) {
  std::string digits;
  // A text without "#" or "0x" is read whole as hexadecimal: "#ff" and "ff" both give 255, and
  // "0x" alone leaves no digits and gives 0.
  if (!IsHexStr(text, &digits)) digits = std::move(text);
  if (digits.empty()) return 0;
  const long value = StrToI(std::move(digits), 16);
  return static_cast<std::int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

// ---- Writing ----------------------------------------------------------------

std::string IntToHexStr(std::uint32_t value, std::string prefix) {
  return prefix + ToChars(value, 16);
}

std::string stringify2(double x) {
  return ToChars(x, std::chars_format::general, 6);
}
std::string stringify2(int x) {
  return ToChars(x);
}
std::string stringify2(unsigned int x) {
  return ToChars(x);
}
std::string stringify2(const char* p) {
  return p == nullptr ? std::string() : std::string(p);
}

std::string stringify(int x) {
  return stringify2(x);
}
std::string stringify(unsigned int x) {
  return stringify2(x);
}
std::string stringify(const char* p) {
  return stringify2(p);
}
std::string stringify(char c) {
  // Going through signed char makes the byte 0xFF give "-1" whether plain char is signed or not.
  return stringify2(static_cast<int>(static_cast<signed char>(c)));
}
std::string stringify(unsigned char c) {
  return stringify2(static_cast<unsigned int>(c));
}
std::string stringify(std::string text) {
  return text;
}

std::string stringify(double x, double tol) {
  if (std::fabs(x) < tol) return "0";
  return stringify2(x);
}

std::string stringify_precision(double x, int n) {
  if (std::fabs(x) < wux::kTextZero) return "0";
  std::string text = stringify2(x);
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return text;
  // With x 2.5 and n 3, the text "2.5" has its point at 1, so wanted is 5 and zeros pad it to
  // "2.500"; with 3.14159 and n 2 it is cut to "3.14".
  const std::size_t wanted = point + 1 + static_cast<std::size_t>(std::max(n, 0));
  if (text.size() > wanted) {
    text.erase(wanted);
  } else {
    text.append(wanted - text.size(), '0');
  }
  return text;
}

std::string FloatFmt(double x, int d, int w) {
  if (d < 0) return stringify(x, wux::kTextZero);
  if (w < 0) return ToChars(x, std::chars_format::scientific, d);
  std::string text = ToChars(x, std::chars_format::fixed, d);
  // For example, x 3.14159 with d 2 and w 8 gives "3.14" with four blanks in front.
  if (text.size() < static_cast<std::size_t>(w)) text.insert(0, w - text.size(), ' ');
  return text;
}
