#pragma once

#include <string>

#include "WuxCommonExport.h"

// Text and number utilities shared by every library. Numbers are written in
// the "C" locale whatever the process locale is.

// The default text of a double: general format with six significant digits,
// trailing zeros and a trailing point dropped; empty when formatting fails.
WUXCOMMON_API std::string stringify2(double x);
WUXCOMMON_API std::string stringify2(int x);
WUXCOMMON_API std::string stringify2(unsigned int x);

WUXCOMMON_API std::string stringify(int x);
WUXCOMMON_API std::string stringify(unsigned int x);

// "0" when |x| is below tol, else the default text of x.
WUXCOMMON_API std::string stringify(double x, double tol);
