#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "WuxCommonExport.h"

// Text and number utilities shared by every library: numeric tests, the
// taking apart of delimited texts, case and blanks, numbers in text. Numbers
// are read and written in the "C" locale whatever the process locale is.
//
// Blanks are the two characters of blankChars; "spaces" means the space
// character alone. A text passed by pointer is the caller's own: the function
// changes it (the field extraction functions remove what they read). A null
// text pointer reads as an empty text.

// The blank characters: space and tab, in that order.
inline constexpr char blankChars[] = " \t";

// ---- Number helpers -------------------------------------------------------

// True when |a| is at most tol.
WUXCOMMON_API bool zero(double a, double tol);
// True when |x| is 1e8 or more: the magnitude that stands for infinity.
WUXCOMMON_API bool infinity(double x);
// True for NaN only; infinities are numbers.
WUXCOMMON_API bool notNumber(double x);
// a truncated toward zero, plus one when b is not zero. Values beyond the int
// range are held at its ends; NaN gives 0 (plus one).
WUXCOMMON_API int Trunc_tol(double a, double b);
WUXCOMMON_API double max(double a, double b);
WUXCOMMON_API double circlearea(double r);
WUXCOMMON_API double sqr(double x);
// -1.0 for a negative x, else 1.0 (zero gives 1.0).
WUXCOMMON_API double sign(double x);
WUXCOMMON_API double calcdist(double dx, double dy);
// The angle of the vector (dx, dy) in radians, in (-pi/2, 3pi/2]: pi/2 or
// -pi/2 for a vertical vector (|dx| <= 1e-8), 0 when dy is within 1e-8 too.
WUXCOMMON_API double calcangle(double dx, double dy);
// The truncating remainder of x / y, with the sign of x. A zero divisor, and
// INT_MIN divided by -1, give 0 instead of trapping.
WUXCOMMON_API int rem(int x, int y);
// x rounded to the nearest whole number, halves rounded down (2.5 gives 2,
// -2.5 gives -3); magnitudes of 2^52 and more are already whole.
WUXCOMMON_API double ftoi(double x);
// The slope from (x1, y1) to (x2, y2); 1e8 for a vertical segment.
WUXCOMMON_API double slope_xy(double x1, double y1, double x2, double y2);
// False only when one value is strictly negative and the other strictly
// positive; a zero matches either sign.
WUXCOMMON_API bool sameSign(double a, double b);

// y1 + (x - x1) * slope from (x1, y1) to (x2, y2), the slope of a vertical
// segment being 1e8. Exported under this unmangled name.
extern "C" WUXCOMMON_API double Interpolate_wux(double x1, double y1, double x2, double y2,
                                                double x);

// ---- Text tests and comparisons ------------------------------------------

// True when sub occurs in text; an empty sub always occurs.
WUXCOMMON_API bool HasStr(std::string text, std::string sub);
// Equal ignoring letter case; two null pointers are equal, one is not.
WUXCOMMON_API bool streql(const char* p, const char* q);
// Equal after both are upper-cased.
WUXCOMMON_API bool streql(std::string a, std::string b);
// Equal after both are lower-cased with To_Lower.
WUXCOMMON_API bool streql_nocase(std::string a, std::string b);
// True when every character is a space or one of "0.,:;-" (an empty or null
// string is true).
WUXCOMMON_API bool zerostr(const char* p);
// True when the first character after leading spaces is '-'; false for null.
WUXCOMMON_API bool negstr(const char* p);
// True for '-', '.' and the decimal digits.
WUXCOMMON_API bool IsNumber(char c);
// True when StrToD reads the whole text (an empty or all-blank text too);
// *pos, when given, receives the position StrToD gives.
WUXCOMMON_API bool IsNumber(std::string text, int* pos = nullptr);
// True when text begins with "#" or "0x" (lower-case x only); *rest, when
// given, then receives the text without that prefix.
WUXCOMMON_API bool IsHexStr(std::string text, std::string* rest = nullptr);
// 0-based position of the first item equal to text after both are
// lower-cased with To_Lower; -1 when none is.
WUXCOMMON_API int getStringIndex(const std::vector<std::string>& list, std::string text);
// Item i of the list, or empty text past its end.
WUXCOMMON_API std::string getStringItem(const std::vector<std::string>& list, unsigned int i);
// 0-based number of the first field of text (taken as GetStrField takes
// field 0 without width, trimmed) that equals field, both compared after
// delete_spaces; -1 when the text runs out first.
WUXCOMMON_API int GetStrFieldPos(std::string text, std::string field, std::string delims);
// 0 for an empty text, else one more than the (overlapping) occurrences of
// delim; 1 for an empty delim.
WUXCOMMON_API int CountStrFields(std::string text, std::string delim);

// ---- Case, blanks and pieces of texts ------------------------------------

// Upper-cased copies; only the letters a to z change, as in the "C" locale.
WUXCOMMON_API std::string UpString(std::string text);
WUXCOMMON_API std::string To_Upper(std::string text);
// Upper-cases the string in place and returns the same pointer.
WUXCOMMON_API char* upstring(char* p);
WUXCOMMON_API std::string delete_leadspaces(std::string text);
WUXCOMMON_API std::string delete_endspaces(std::string text);
// The text without leading and trailing blanks; inner blanks stay.
WUXCOMMON_API std::string delete_spaces(std::string text);
WUXCOMMON_API std::string NoBlank(std::string text);
// A pointer into p past its leading spaces; "" for a null pointer.
WUXCOMMON_API const char* noblank(const char* p);
// The characters of delete_spaces(text). They live in one process-wide
// buffer that the next call of this form overwrites.
WUXCOMMON_API const char* noblank(std::string text);
// A pointer into p past its leading spaces and one '-' after them; "" for a
// null pointer.
WUXCOMMON_API const char* sabs(const char* p);
// The characters before the first decimal digit (all of them without one).
WUXCOMMON_API std::string getStrPrefix(std::string text);
// The text cut at its first '.', unless it has none or begins with it.
WUXCOMMON_API std::string ToIntStr(std::string text);
// The text with every occurrence of sub removed, searching again from the
// start after each removal. An empty sub leaves the text as it is.
WUXCOMMON_API std::string RemoveStr(std::string text, std::string sub);
// RemoveStr with "'": the clean-up every identifier goes through.
WUXCOMMON_API std::string RemoveApostrophes(std::string text);
WUXCOMMON_API std::string MakeQuotedStr(std::string text);
// One wide character per byte, of the byte's value taken as a signed char.
WUXCOMMON_API std::wstring toWstring(std::string text);
// Appends sep (", " when empty) unless *text is empty, then field; returns
// the new *text.
WUXCOMMON_API std::string AddStrField(std::string* text, std::string field, std::string sep);
// Removes and returns the first character; a space when the text is empty.
WUXCOMMON_API char GetOneChar(std::string* text);
// Cuts the piece at pos of len characters (to the end when len is negative)
// out of *text and returns it. A pos beyond the text cuts nothing.
WUXCOMMON_API std::string SubtractStr(std::string* text, std::size_t pos, int len);

// ---- Numbers to and from text --------------------------------------------

// The integer at the start of text, read as strtol reads it in the "C"
// locale: leading white space, an optional sign, "0x" allowed in base 16,
// base 0 choosing 8, 10 or 16 from the prefix; out-of-range values are held
// at the ends of long. 0 without digits or for a base outside 0 and 2 to 36.
WUXCOMMON_API long StrToI(std::string text, int base);
// The decimal number at the start of text (leading blanks skipped, ".5" read
// as "0.5", infinity and NaN spellings included); 0 when there is none.
// *pos, when given, is -1 when the whole text was read, else the number of
// characters read, counted after the blanks were dropped and the "0" put in.
WUXCOMMON_API double StrToD(std::string text, int* pos = nullptr);
// The value of the hexadecimal digits after an optional "0x" or "#"; 0 for
// an empty remainder or one without digits; held within the int32 range.
WUXCOMMON_API std::int32_t HexStrToInt(std::string text);
// prefix, then value in lower-case hexadecimal without leading zeros.
WUXCOMMON_API std::string IntToHexStr(std::uint32_t value, std::string prefix);

// The default text of a value. A double is written in the general format
// with six significant digits (exponent notation when the decimal exponent is
// below -4 or at least 6), trailing zeros and a trailing point dropped; the
// text is empty when formatting fails. A null pointer gives empty text.
WUXCOMMON_API std::string stringify2(double x);
WUXCOMMON_API std::string stringify2(int x);
WUXCOMMON_API std::string stringify2(unsigned int x);
WUXCOMMON_API std::string stringify2(const char* p);

WUXCOMMON_API std::string stringify(int x);
WUXCOMMON_API std::string stringify(unsigned int x);
WUXCOMMON_API std::string stringify(const char* p);
// The decimal number of the character's code: signed for char, unsigned for
// unsigned char ('A' gives "65").
WUXCOMMON_API std::string stringify(char c);
WUXCOMMON_API std::string stringify(unsigned char c);
WUXCOMMON_API std::string stringify(std::string text);

// "0" when |x| is below tol, else the default text of x.
WUXCOMMON_API std::string stringify(double x, double tol);

// The default text of x with exactly n digits after its point: cut (not
// rounded) or padded with zeros; a text without a point is left as it is, and
// with n 0 the point stays. "0" when |x| is below 1e-20; a negative n counts
// as 0.
WUXCOMMON_API std::string stringify_precision(double x, int n);

// With d negative: stringify(x, 1e-20). With w negative: exponent notation
// with d decimals. Otherwise fixed notation with d decimals, blanks put in
// front up to w characters (a longer text is not cut).
WUXCOMMON_API std::string FloatFmt(double x, int d, int w);

// ---- Field extraction -----------------------------------------------------
//
// These share one process-wide last-field buffer and are not re-entrant.

// Takes fields off the front of *text and returns field n (0-based). Any
// character of delims ends a field (an empty delims means ","). When delims
// holds a space, the text first loses its leading blanks. Without a width
// (w 0) a field runs to the next delimiter, which is removed with it; with a
// width, a field whose delimiter lies beyond position w is cut after w
// characters and the next character stays. With trim the field loses its
// leading blanks. A negative n touches nothing and returns the field of the
// previous call (empty before the first one).
WUXCOMMON_API std::string GetStrField(std::string* text, std::string delims, int n, int w,
                                      bool trim);
// The characters before the first line feed, removed with it.
WUXCOMMON_API std::string GetStrLine(std::string* text);
// StrToI in base of GetStrField(text, delims, n, w, true).
WUXCOMMON_API long GetIntField(std::string* text, std::string delims, int n, int w, int base);
// The number at the start of field n (0 when there is none). When a number
// was read and more of the field follows it, that rest goes back to the front
// of *text, joined by the first delimiter; a field with no number at all is
// consumed, so a caller that reads until the text is empty always ends.
WUXCOMMON_API double GetDoubleField(std::string* text, std::string delims, int n);
// Drops characters up to the first one of quotes, then returns the trimmed
// text up to the next one, both quote characters removed; the rest of the
// text when no closing quote follows.
WUXCOMMON_API std::string GetQuotedField(std::string* text, std::string quotes);

// ---- Files ------------------------------------------------------------------

// Opens name for writing: text mode, or created/emptied for reading and
// writing in binary mode. *file receives the open file or null; the result
// says whether it opened. The caller closes the file.
WUXCOMMON_API bool openwritefile(std::FILE** file, std::string name, bool binary);
