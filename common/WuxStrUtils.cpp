/*
 * Number, text, case, field and file helpers, reading and writing numbers through std::from_chars
 * and std::to_chars so that the results do not depend on the current locale. Decimal text takes
 * one path: StrToD, IsNumber and GetDoubleField go through ReadNumber and ReadDouble, while
 * StrToI, GetIntField and HexStrToInt go through ReadLong. Every field reader goes through
 * GetStrField, which keeps the last field in the process-wide LastField buffer; a negative field
 * index reads that buffer back, so such calls must not interleave. noblank(std::string) keeps a
 * static buffer of its own.
 */
#include "WuxStrUtils.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

#include "AlphanumComp.h"
#include "WuxConstants.h"

namespace {

// Format is passed straight to to_chars, so callers pick an integer base, or a chars_format with
// an optional precision. The buffer tries 64, 256, 1024, 4096 and then 16384 characters, and gives
// up with an empty text when even that last size fails.
template <class Number, class... Format>
std::string ToChars(Number x, Format... format) {
  // Fixed notation of a large double with many decimals needs more than the
  // usual room, so the buffer grows until the text fits.
  std::string buffer(64, '\0');
  for (;;) {
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, format...);
    if (result.ec == std::errc()) {
      // to_chars writes no terminator, so the buffer is cut to the end it reports.
      buffer.resize(result.ptr - buffer.data());
      return buffer;
    }
    if (buffer.size() > 4096) return std::string();
    buffer.resize(buffer.size() * 4);
  }
}

// White space as the "C" locale classifies it.
bool IsCSpace(char c) {
  // Besides the space, '\t' through '\r' covers tab, line feed, vertical tab, form feed and
  // carriage return.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char UpperC(char c) {
  // Only the ASCII letters a to z change, whatever the locale, unlike toupper.
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string& LastField() {
  // A function-local static is built on first use, so it exists before any caller reaches it,
  // whatever the order of static initialisation across modules.
  static std::string buffer;
  return buffer;
}

// The order of magnitude of the decimal number text [first, last) that
// from_chars found out of range: positive for an overflow, else an underflow.
long MagnitudeOf(const char* first, const char* last) {
  // The mantissa's magnitude comes from its digits: "1234e400" counts 4 digits before the point
  // and gives 404, an overflow, while "0.0001e-400" counts 3 zeros after the point and gives -403,
  // an underflow.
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
      // Zeros before the first non-zero digit are not counted, so "007e400" counts 1 digit.
      if (!seenPoint && seenNonZero) ++digitsBeforePoint;
      if (seenPoint && !seenNonZero) ++zerosAfterPoint;
    }
  }
  long exponent = 0;
  if (p != last) {
    ++p;
    const bool negative = p != last && *p == '-';
    if (p != last && (*p == '-' || *p == '+')) ++p;
    // Adding stops once the exponent reaches 100000, which is enough to settle the sign of the
    // result without overflowing long.
    for (; p != last && exponent < 100000; ++p) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
  }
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
  // from_chars accepts a minus but not a plus, so a plus is stepped over; "+-5" is then refused,
  // as strtod refuses it.
  if (p != last && *p == '+') {
    ++number;
    if (number != last && *number == '-') return first;
  }
  double read = 0.0;
  // The general format takes both fixed and exponent forms but no hexadecimal form, no plus sign
  // and no leading blanks, which is why those were handled above.
  const auto result = std::from_chars(number, last, read, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) return first;
  // from_chars leaves the value untouched when it is out of range, so sign and size are rebuilt
  // here: an overflow gives ±HUGE_VAL and an underflow ±0, as strtod gives.
  if (result.ec == std::errc::result_out_of_range) {
    const bool negative = *number == '-';
    read = MagnitudeOf(number, result.ptr) > 0 ? HUGE_VAL : 0.0;
    if (negative) read = -read;
  }
  value = read;
  return result.ptr;
}

// StrToD's reading: the text as StrToD changes it, the value and the stop
// position (-1 when the whole changed text was read).
struct NumberRead {
  std::string text;
  double value = 0.0;
  int pos = -1;
};

NumberRead ReadNumber(std::string text) {
  NumberRead r;
  r.text = delete_leadspaces(std::move(text));
  // A zero is put in front of a leading point, so ".5" reads as "0.5". pos then counts in the
  // changed text: " .5x" becomes "0.5x" and stops at 3.
  if (!r.text.empty() && r.text[0] == '.') r.text.insert(0, "0");
  const char* first = r.text.data();
  const char* last = first + r.text.size();
  const char* stop = ReadDouble(first, last, r.value);
  // pos keeps -1 only when reading reached the end, which an empty text also does at once. A text
  // where nothing could be read gives pos 0.
  if (stop != last) r.pos = static_cast<int>(stop - first);
  return r;
}

// The digits-and-sign part of strtol. Returns the value held within long.
long ReadLong(const char* p, const char* last, int base) {
  while (p != last && IsCSpace(*p)) ++p;
  bool negative = false;
  if (p != last && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // The 0x prefix counts only when a hex digit follows it. "0xg" is therefore read with base 0
  // choosing 8 from the leading zero, and gives 0.
  const bool hexPrefix =
      last - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && IsHexDigit(p[2]);
  if (base == 0) base = hexPrefix ? 16 : (p != last && *p == '0' ? 8 : 10);
  if (base == 16 && hexPrefix) p += 2;
  unsigned long long magnitude = 0;
  // from_chars takes neither sign nor prefix, which is why both were stripped first. Reading into
  // unsigned long long lets the magnitude pass LONG_MAX before it is checked.
  const auto result = std::from_chars(p, last, magnitude, base);
  if (result.ec == std::errc::invalid_argument) return 0;
  // A negative value may reach one more than LONG_MAX, which is the magnitude of LONG_MIN.
  const unsigned long long limit =
      negative ? static_cast<unsigned long long>(LONG_MAX) + 1 : LONG_MAX;
  if (result.ec == std::errc::result_out_of_range || magnitude > limit) {
    return negative ? LONG_MIN : LONG_MAX;
  }
  // LONG_MIN is returned as is, because negating LONG_MAX + 1 as a long would overflow.
  if (negative) return magnitude == limit ? LONG_MIN : -static_cast<long>(magnitude);
  return static_cast<long>(magnitude);
}

}  // namespace

// ---- Number helpers -------------------------------------------------------

bool zero(double a, double tol) {
  return std::fabs(a) <= tol;
}

bool infinity(double x) {
  return std::fabs(x) >= wux::kInfinity;
}

bool notNumber(double x) {
  return std::isnan(x);
}

int Trunc_tol(double a, double b) {
  const double t = std::trunc(a);
  int whole = 0;
  // The truncation is clamped into int range, and NaN gives 0. Any non-zero b then adds one,
  // except at INT_MAX: (2.7, 0) gives 2, (2.7, 0.1) gives 3 and (-2.7, 1) gives -1.
  if (t >= static_cast<double>(INT_MAX)) {
    whole = INT_MAX;
  } else if (t <= static_cast<double>(INT_MIN)) {
    whole = INT_MIN;
  } else if (!std::isnan(t)) {
    whole = static_cast<int>(t);
  }
  if (b != 0.0 && whole != INT_MAX) ++whole;
  return whole;
}

double max(double a, double b) {
  return a > b ? a : b;
}

double circlearea(double r) {
  return r * r * wux::kPi;
}

double sqr(double x) {
  return x * x;
}

double sign(double x) {
  return x < 0.0 ? -1.0 : 1.0;
}

double calcdist(double dx, double dy) {
  return std::sqrt(dx * dx + dy * dy);
}

double calcangle(double dx, double dy) {
  // When dx is within tolerance of zero, the answer is ±pi/2 by the sign of dy, or 0 when dy is
  // near zero too.
  if (std::fabs(dx) <= wux::kZeroTol) {
    if (dy > wux::kZeroTol) return wux::kPi / 2;
    if (dy < -wux::kZeroTol) return -wux::kPi / 2;
    return 0.0;
  }
  const double a = std::atan(dy / dx);
  // atan covers only (-pi/2, pi/2), so a leftward dx adds pi: (-1, 1) gives 3pi/4 and (-1, -1)
  // gives 5pi/4.
  return dx < 0.0 ? a + wux::kPi : a;
}

int rem(int x, int y) {
  // A zero divisor and INT_MIN % -1 are both undefined in C++, so both give 0.
  if (y == 0 || (y == -1 && x == INT_MIN)) return 0;
  return x % y;
}

double ftoi(double x) {
  constexpr double kWhole = 4503599627370496.0;  // 2^52
  // From 2^52 on, every double is already whole and x - 0.5 could round. Below that, ceil(x - 0.5)
  // rounds halves down: 2.5 gives 2, -2.5 gives -3 and 2.6 gives 3.
  if (std::fabs(x) >= kWhole) return x;
  return std::ceil(x - 0.5);
}

double slope_xy(double x1, double y1, double x2, double y2) {
  if (std::fabs(x2 - x1) <= wux::kZeroTol) return wux::kVerticalSlope;
  return (y2 - y1) / (x2 - x1);
}

bool sameSign(double a, double b) {
  // Zero counts as the same sign as anything, and so does NaN, since every comparison with it is
  // false.
  return !((a < 0.0 && b > 0.0) || (a > 0.0 && b < 0.0));
}

double Interpolate_wux(double x1, double y1, double x2, double y2, double x) {
  const double slope = zero(x2 - x1, wux::kZeroTol) ? wux::kVerticalSlope : (y2 - y1) / (x2 - x1);
  return y1 + (x - x1) * slope;
}

// ---- Text tests and comparisons ------------------------------------------

bool HasStr(std::string text, std::string sub) {
  return text.find(sub) != std::string::npos;
}

bool streql(const char* p, const char* q) {
  // Two null pointers are equal; a single null pointer is unequal to any text, even an empty one.
  if (p == nullptr || q == nullptr) return p == q;
  for (; *p != '\0' && *q != '\0'; ++p, ++q) {
    if (UpperC(*p) != UpperC(*q)) return false;
  }
  // After the loop at least one side is at its end, so equal final characters mean equal lengths.
  return *p == *q;
}

bool streql(std::string a, std::string b) {
  return To_Upper(std::move(a)) == To_Upper(std::move(b));
}

bool streql_nocase(std::string a, std::string b) {
  return To_Lower(std::move(a)) == To_Lower(std::move(b));
}

bool zerostr(const char* p) {
  if (p == nullptr) return true;
  for (; *p != '\0'; ++p) {
    if (std::strchr(" 0.,:;-", *p) == nullptr) return false;
  }
  return true;
}

bool negstr(const char* p) {
  if (p == nullptr) return false;
  while (*p == ' ') ++p;
  return *p == '-';
}

bool IsNumber(char c) {
  return c == '-' || c == '.' || (c >= '0' && c <= '9');
}

bool IsNumber(std::string text, int* pos) {
  int stop = -1;
  // The number is read by StrToD, so leading blanks and a leading point are accepted but trailing
  // blanks are not: "5 " gives false with pos 1.
  StrToD(std::move(text), &stop);
  if (pos != nullptr) *pos = stop;
  return stop == -1;
}

bool IsHexStr(std::string text, std::string* rest) {
  // compare(0, 2, ...) on a text shorter than two characters compares only what there is, so "0"
  // does not match. Only a lower-case x is taken.
  const bool zeroX = text.compare(0, 2, "0x") == 0;
  const bool hash = !text.empty() && text[0] == '#';
  if (!zeroX && !hash) return false;
  if (rest != nullptr) *rest = text.substr(zeroX ? 2 : 1);
  return true;
}

int getStringIndex(const std::vector<std::string>& list, std::string text) {
  const std::string wanted = To_Lower(std::move(text));
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (To_Lower(list[i]) == wanted) return static_cast<int>(i);
  }
  return -1;
}

std::string getStringItem(const std::vector<std::string>& list, unsigned int i) {
  return i < list.size() ? list[i] : std::string();
}

int GetStrFieldPos(std::string text, std::string field, std::string delims) {
  const std::string wanted = delete_spaces(std::move(field));
  for (int i = 0; !text.empty(); ++i) {
    // Each pass takes field 0 off the local copy, so i counts fields, empty ones included. The
    // loop stops once the copy is empty, so the empty field after a final delimiter is never
    // compared.
    if (delete_spaces(GetStrField(&text, delims, 0, 0, true)) == wanted) return i;
  }
  return -1;
}

int CountStrFields(std::string text, std::string delim) {
  if (text.empty()) return 0;
  if (delim.empty()) return 1;
  int count = 1;
  // Searching again from at + 1 counts overlapping matches: "aaa" with delim "aa" gives 3.
  for (std::size_t at = text.find(delim); at != std::string::npos; at = text.find(delim, at + 1)) {
    ++count;
  }
  return count;
}

// ---- Case, blanks and pieces of texts ------------------------------------

std::string UpString(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), UpperC);
  return text;
}

std::string To_Upper(std::string text) {
  return UpString(std::move(text));
}

char* upstring(char* p) {
  if (p == nullptr) return p;
  for (char* c = p; *c != '\0'; ++c) *c = UpperC(*c);
  return p;
}

std::string delete_leadspaces(std::string text) {
  const std::size_t first = text.find_first_not_of(blankChars);
  if (first == std::string::npos) return std::string();
  text.erase(0, first);
  return text;
}

std::string delete_endspaces(std::string text) {
  const std::size_t last = text.find_last_not_of(blankChars);
  if (last == std::string::npos) return std::string();
  text.erase(last + 1);
  return text;
}

std::string delete_spaces(std::string text) {
  return delete_endspaces(delete_leadspaces(std::move(text)));
}

std::string NoBlank(std::string text) {
  return delete_spaces(std::move(text));
}

const char* noblank(const char* p) {
  if (p == nullptr) return "";
  while (*p == ' ') ++p;
  return p;
}

const char* noblank(std::string text) {
  static std::string trimmed;
  trimmed = delete_spaces(std::move(text));
  return trimmed.c_str();
}

const char* sabs(const char* p) {
  p = noblank(p);
  return *p == '-' ? p + 1 : p;
}

std::string getStrPrefix(std::string text) {
  const std::size_t digit = text.find_first_of("0123456789");
  return digit == std::string::npos ? text : text.substr(0, digit);
}

std::string ToIntStr(std::string text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos || point == 0) return text;
  return text.substr(0, point);
}

std::string RemoveStr(std::string text, std::string sub) {
  if (sub.empty()) return text;
  for (std::size_t at = text.find(sub); at != std::string::npos; at = text.find(sub)) {
    text.erase(at, sub.size());
  }
  return text;
}

std::string RemoveApostrophes(std::string text) {
  return RemoveStr(std::move(text), "'");
}

std::string MakeQuotedStr(std::string text) {
  return '"' + text + '"';
}

std::wstring toWstring(std::string text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (char c : text) wide.push_back(static_cast<wchar_t>(static_cast<signed char>(c)));
  return wide;
}

std::string AddStrField(std::string* text, std::string field, std::string sep) {
  if (text == nullptr) return field;
  // The separator goes only between fields, so the first field goes in bare. A null text gets
  // field back without anything being stored.
  if (!text->empty()) text->append(sep.empty() ? ", " : sep);
  text->append(field);
  return *text;
}

char GetOneChar(std::string* text) {
  if (text == nullptr || text->empty()) return ' ';
  const char c = (*text)[0];
  text->erase(0, 1);
  return c;
}

std::string SubtractStr(std::string* text, std::size_t pos, int len) {
  if (text == nullptr || pos > text->size()) return std::string();
  const std::size_t count = len < 0 ? std::string::npos : static_cast<std::size_t>(len);
  std::string piece = text->substr(pos, count);
  text->erase(pos, count);
  return piece;
}

// ---- Numbers to and from text --------------------------------------------

long StrToI(std::string text, int base) {
  // from_chars needs a base from 2 to 36, so any other base except 0 gives 0 before reading.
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
  // A text with neither 0x nor # is read as bare hex digits. The long result is clamped into
  // int32, so "FFFFFFFF" gives INT32_MAX, not -1.
  if (!IsHexStr(text, &digits)) digits = std::move(text);
  if (digits.empty()) return 0;
  const long value = StrToI(std::move(digits), 16);
  return static_cast<std::int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

std::string IntToHexStr(std::uint32_t value, std::string prefix) {
  // to_chars writes lower-case digits with no padding: 255 gives prefix + "ff".
  return prefix + ToChars(value, 16);
}

std::string stringify2(double x) {
  // General notation with precision 6 matches printf's %g: 0.1 gives "0.1" and 1234567.0 gives
  // "1.23457e+06".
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
  // The char goes through signed char, so a byte above 127 prints as a negative number on every
  // platform.
  return stringify2(static_cast<int>(static_cast<signed char>(c)));
}
std::string stringify(unsigned char c) {
  return stringify2(static_cast<unsigned int>(c));
}
std::string stringify(std::string text) {
  return text;
}

std::string stringify(double x, double tol) {
  // Values smaller than tol in size print as "0", which also removes "-0" and tiny leftovers such
  // as 1e-12.
  if (std::fabs(x) < tol) return "0";
  return stringify2(x);
}

std::string stringify_precision(double x, int n) {
  if (std::fabs(x) < wux::kTextZero) return "0";
  std::string text = stringify2(x);
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return text;
  // The %g text is cut or padded, without rounding, to n digits after the point: 3.14159 with n 2
  // gives "3.14" and 2.5 with n 3 gives "2.500". A text with no point, such as "12", comes back
  // unchanged.
  const std::size_t wanted = point + 1 + static_cast<std::size_t>(std::max(n, 0));
  if (text.size() > wanted) {
    text.erase(wanted);
  } else {
    text.append(wanted - text.size(), '0');
  }
  return text;
}

std::string FloatFmt(double x, int d, int w) {
  // A negative d gives stringify's form and a negative w gives scientific notation with d digits.
  // Otherwise the number is fixed with d decimals and right-aligned in w with spaces, a wider text
  // kept whole: 3.14159 with d 2 and w 7 gives "   3.14".
  if (d < 0) return stringify(x, wux::kTextZero);
  if (w < 0) return ToChars(x, std::chars_format::scientific, d);
  std::string text = ToChars(x, std::chars_format::fixed, d);
  if (text.size() < static_cast<std::size_t>(w)) text.insert(0, w - text.size(), ' ');
  return text;
}

// ---- Field extraction -----------------------------------------------------

std::string GetStrField(std::string* text, std::string delims, int n, int w, bool trim) {
  std::string& last = LastField();
  // Trimming works on a copy, so the buffer keeps its blanks for later reads.
  if (n < 0) return trim ? delete_leadspaces(last) : last;

  std::string none;
  // A null text works on a local empty one, so the loop ends at once with an empty field.
  std::string& t = text != nullptr ? *text : none;
  if (delims.empty()) delims = ",";
  // Blanks are stripped once per call, before the first field only. With n above 0, a double blank
  // between fields still gives an empty field: "a  b" gives an empty field 1.
  if (delims.find(' ') != std::string::npos) t = delete_leadspaces(std::move(t));

  for (int i = 0; i <= n; ++i) {
    if (t.empty()) {
      // Every further field of an empty text is empty too.
      last.clear();
      break;
    }
    const std::size_t delim = t.find_first_of(delims);
    // A delimiter right at position w still ends the field normally: "ab,c" with w 2 gives "ab"
    // and drops the comma, while with w 1 it gives "a" and leaves "b,c".
    const bool cutAtWidth =
        w > 0 && (delim == std::string::npos || delim > static_cast<std::size_t>(w));
    if (cutAtWidth) {
      last = t.substr(0, w);
      t.erase(0, w);
    } else if (delim == std::string::npos) {
      last = std::move(t);
      // A moved-from string is valid but unspecified, so it is cleared explicitly.
      t.clear();
    } else {
      last = t.substr(0, delim);
      t.erase(0, delim + 1);
    }
  }
  // The buffer keeps the trimmed field, so a later negative n returns the trimmed form.
  if (trim) last = delete_leadspaces(std::move(last));
  return last;
}

std::string GetStrLine(std::string* text) {
  // Untrimmed, so a carriage return before the line feed stays in the line.
  return GetStrField(text, "\n", 0, 0, false);
}

long GetIntField(std::string* text, std::string delims, int n, int w, int base) {
  return StrToI(GetStrField(text, delims, n, w, true), base);
}

double GetDoubleField(std::string* text, std::string delims, int n) {
  const NumberRead r = ReadNumber(GetStrField(text, delims, n, 0, true));
  // Only a field that began with a number gives its rest back; one without
  // a number is dropped, or the same field would be read forever.
  if (text != nullptr && r.pos > 0) {
    // r.text is the field as ReadNumber changed it, and pos indexes that text: "12abc,7" gives 12
    // and leaves "abc,7".
    std::string rest = r.text.substr(r.pos);
    if (!text->empty()) rest += delims.empty() ? ',' : delims[0];
    *text = rest + *text;
  }
  return r.value;
}

std::string GetQuotedField(std::string* text, std::string quotes) {
  if (text == nullptr) return std::string();
  const std::size_t open = text->find_first_of(quotes);
  if (open == std::string::npos) {
    text->clear();
    return std::string();
  }
  // The text up to and including the opening quote goes. Any character of quotes then closes the
  // field, not only the one that opened it.
  text->erase(0, open + 1);
  return GetStrField(text, quotes, 0, 0, true);
}

// ---- Files ------------------------------------------------------------------

bool openwritefile(std::FILE** file, std::string name, bool binary) {
  if (file == nullptr) return false;
#if defined(_WIN32)
  const char* textMode = "wt";
#else
  const char* textMode = "w";
#endif
  *file = std::fopen(name.c_str(), binary ? "w+b" : textMode);
  return *file != nullptr;
}
