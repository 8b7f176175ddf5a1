#pragma once

#include <string>

#include "WuxCommonExport.h"
#include "WuxStrCase.h"

// Natural alphanumeric order of user-typed identifiers ("Lot 9" before
// "Lot 10", "-10" before "-9"). Unlike keycomp2, these functions say where the
// first text goes: 0 equal, 1 the first sorts before the second, 2 after it.

WUXCOMMON_API bool numeral(char c);

// Case-sensitive natural order; a null pointer counts as the empty text.
WUXCOMMON_API int alphanumcomp(const char* a, const char* b);

// alphanumcomp, after lower-casing both texts when lower is set.
WUXCOMMON_API int StringKeyComp(std::string a, std::string b, bool lower);

// The comparison of StringKeyComp without its by-value copies: the
// case-insensitive form folds each byte as it reads it, which gives exactly
// the result of comparing the To_Lower copies, and allocates nothing. Used by
// the key classes on every step of a search.
WUXCOMMON_API int alphanumcomp_nocase(const char* a, const char* b);
