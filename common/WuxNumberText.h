#pragma once

#include <cstdint>
#include <string>

#include "WuxCommonExport.h"

// Numbers to and from text: the one way every library reads and writes a
// number. Numbers are read and written in the "C" locale whatever the
// process locale is.

// ---- Reading ----------------------------------------------------------------

// True for '-', '.' and the decimal digits.
WUXCOMMON_API bool IsNumber(char c);
// True when StrToD reads the whole text (an empty or all-blank text too);
// *pos, when given, receives the position StrToD gives.
WUXCOMMON_API bool IsNumber(std::string text, int* pos = nullptr);
// True when text begins with "#" or "0x" (lower-case x only); *rest, when
// given, then receives the text without that prefix.
WUXCOMMON_API bool IsHexStr(std::string text, std::string* rest = nullptr);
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

// ---- Writing ----------------------------------------------------------------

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
