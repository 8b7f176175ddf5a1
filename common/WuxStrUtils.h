#pragma once

// The text and number utilities shared by every library, in one include:
//   WuxNumberUtils.h  numeric tests and roundings (zero, infinity, ftoi, ...)
//   WuxPlane.h        plane arithmetic (calcdist, calcangle, slope_xy, ...)
//   WuxNumberText.h   numbers to and from text (StrToD, stringify, FloatFmt,
//                     ...), always in the "C" locale
//   WuxStrText.h      tests, blanks and pieces of texts
//   WuxStrCase.h      letter case (To_Lower, To_Upper, streql, ...)
//   WuxStrFields.h    delimited fields (GetStrField, ...), not re-entrant
#include "WuxNumberText.h"
#include "WuxNumberUtils.h"
#include "WuxPlane.h"
#include "WuxStrCase.h"
#include "WuxStrFields.h"
#include "WuxStrText.h"
