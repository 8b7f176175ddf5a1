#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "WuxCommonExport.h"

// Tests, blanks and pieces of texts. Blanks are the two characters of
// blankChars; "spaces" means the space character alone. A text passed by
// pointer is the caller's own: the function changes it. A null text pointer
// reads as an empty text.

// The blank characters: space and tab, in that order.
inline constexpr char blankChars[] = " \t";

// ---- Tests ------------------------------------------------------------------

// True when sub occurs in text; an empty sub always occurs.
WUXCOMMON_API bool HasStr(std::string text, std::string sub);
// True when every character is a space or one of "0.,:;-" (an empty or null
// string is true).
WUXCOMMON_API bool zerostr(const char* p);
// True when the first character after leading spaces is '-'; false for null.
WUXCOMMON_API bool negstr(const char* p);
// 0-based position of the first item equal to text after both are
// lower-cased with To_Lower; -1 when none is.
WUXCOMMON_API int getStringIndex(const std::vector<std::string>& list, std::string text);
// Item i of the list, or empty text past its end.
WUXCOMMON_API std::string getStringItem(const std::vector<std::string>& list, unsigned int i);

// ---- Blanks -----------------------------------------------------------------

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

// ---- Pieces -----------------------------------------------------------------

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
// Removes and returns the first character; a space when the text is empty.
WUXCOMMON_API char GetOneChar(std::string* text);
// Cuts the piece at pos of len characters (to the end when len is negative)
// out of *text and returns it. A pos beyond the text cuts nothing.
WUXCOMMON_API std::string SubtractStr(std::string* text, std::size_t pos, int len);

// ---- Files ------------------------------------------------------------------

// Opens name for writing: text mode, or created/emptied for reading and
// writing in binary mode. *file receives the open file or null; the result
// says whether it opened. The caller closes the file.
WUXCOMMON_API bool openwritefile(std::FILE** file, std::string name, bool binary);
