#pragma once

#include <string>

#include "WuxCommonExport.h"

// Letter case of texts and comparisons that ignore it. Only the ASCII
// letters change case, as in the "C" locale, whatever the process locale is,
// so orders and equalities built on them never depend on setlocale.

// A copy with the capitals 'A' to 'Z' made small; every other byte stays.
WUXCOMMON_API std::string To_Lower(std::string s);
// Upper-cased copies.
WUXCOMMON_API std::string To_Upper(std::string text);
WUXCOMMON_API std::string UpString(std::string text);
// Upper-cases the string in place and returns the same pointer.
WUXCOMMON_API char* upstring(char* p);

// Equal ignoring letter case; two null pointers are equal, one is not.
WUXCOMMON_API bool streql(const char* p, const char* q);
// Equal after both are upper-cased.
WUXCOMMON_API bool streql(std::string a, std::string b);
// Equal after both are lower-cased with To_Lower.
WUXCOMMON_API bool streql_nocase(std::string a, std::string b);
