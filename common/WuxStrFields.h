#pragma once

#include <string>

#include "WuxCommonExport.h"

// Delimited fields of a text: taking them off the front of the caller's text
// and adding them to it.
//
// Not re-entrant: GetStrField keeps the field it returned in one
// process-wide last-field buffer, and every reader below is built on it, so
// a reader must not be called while another is running (from a second thread
// or from a callback inside one). AddStrField and CountStrFields keep no
// state.
//
// A null text pointer reads as an empty text.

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
// consumed, so a caller that reads until the text is empty always ends. A
// negative n reads the previous call's field and leaves *text as it is.
WUXCOMMON_API double GetDoubleField(std::string* text, std::string delims, int n);
// Drops characters up to the first one of quotes, then returns the trimmed
// text up to the next one, both quote characters removed; the rest of the
// text when no closing quote follows.
WUXCOMMON_API std::string GetQuotedField(std::string* text, std::string quotes);
// 0-based number of the first field of text (taken as GetStrField takes
// field 0 without width, trimmed) that equals field, both compared after
// delete_spaces; -1 when the text runs out first.
WUXCOMMON_API int GetStrFieldPos(std::string text, std::string field, std::string delims);

// 0 for an empty text, else one more than the (overlapping) occurrences of
// delim; 1 for an empty delim.
WUXCOMMON_API int CountStrFields(std::string text, std::string delim);
// Appends sep (", " when empty) unless *text is empty, then field; returns
// the new *text.
WUXCOMMON_API std::string AddStrField(std::string* text, std::string field, std::string sep);
