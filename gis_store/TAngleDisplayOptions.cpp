/*
 * Converts between plane angles and the text a user reads, keeping three pieces of state: the
 * origin, the format and the last quadrant letters. AngleStr normalizes the angle, then either
 * measures it from the origin (FromOrigin) or splits it into a bearing (get_Bearing) before
 * AngleStr2 formats the number. set_Angle runs the other way, parsing with set_Angle2 and then
 * adding the origin back (ToCartesian) or reading a bearing (set_Bearing). get_Bearing and
 * set_Bearing both overwrite quadrant.
 */
#include "TAngleDisplayOptions.h"

#include <cctype>
#include <cmath>

#include "WuxConstants.h"
#include "WuxNumberText.h"
#include "WuxPlane.h"
#include "WuxStrCase.h"
#include "WuxStrText.h"
#include "WuxVgCalcs.h"

namespace {

constexpr double kTwoPi = 2.0 * wux::kPi;
// How near an origin must lie to a compass direction to be named by it.
constexpr double kOriginTol = 1e-4;
// The AngleMode value that selects quadrant bearings.
constexpr std::int32_t kBearingMode = 2;

bool QuadrantLetter(char c) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'N':
    case 'S':
    case 'E':
    case 'W':
      return true;
    default:
      return false;
  }
}

// Splits a bearing text into its number and its trailing quadrant letters
// (blanks among them allowed).
void SplitBearing(const std::string& text, std::string* number, std::string* letters) {
  // Trailing letters and blanks are cut from the end: "30:15:00 sw" gives the number "30:15:00"
  // and the letters "SW".
  std::size_t end = text.size();
  while (end > 0 && (QuadrantLetter(text[end - 1]) || text[end - 1] == ' ')) --end;
  *number = text.substr(0, end);
  *letters = To_Upper(RemoveStr(text.substr(end), " "));
}

}  // namespace

// Origin pi/2, so angle 0 points north by default.
TAngleDisplayOptions::TAngleDisplayOptions() : origin(wux::kPi / 2.0) {}

void TAngleDisplayOptions::set_Origin(double value) {
  origin = value;
}

void TAngleDisplayOptions::set_Origin(orgCh code) {
  if (code < org_East || code > org_South) return;
  // Each code is a quarter turn: org_West (2) gives pi.
  origin = code * (wux::kPi / 2.0);
}

orgCh TAngleDisplayOptions::get_OriginCh() {
  origin = VgCalcs()->Angle_Normalize(origin);
  // Code 4 stands for 2 pi, so an origin just below a full turn after normalizing still matches
  // east; code % 4 maps it to org_East.
  for (int code = org_East; code <= org_South + 1; ++code) {
    // A full turn is east again.
    if (std::fabs(origin - code * (wux::kPi / 2.0)) <= kOriginTol)
      return static_cast<orgCh>(code % 4);
  }
  return static_cast<orgCh>(4);
}

double TAngleDisplayOptions::get_Origin() {
  return origin;
}

// From the clockwise angle from north: 2.0 rad lies between pi/2 and pi, so it reads SE with
// bearing pi - 2.0, about 1.14.
double TAngleDisplayOptions::get_Bearing(double angle) {
  const double a = VgCalcs()->ToClockAngle(angle);
  if (a < wux::kPi / 2.0) {
    quadrant = "NE";
    return a;
  }
  if (a < wux::kPi) {
    quadrant = "SE";
    return wux::kPi - a;
  }
  if (a < 1.5 * wux::kPi) {
    quadrant = "SW";
    return a - wux::kPi;
  }
  quadrant = "NW";
  return kTwoPi - a;
}

double TAngleDisplayOptions::set_Bearing(std::string text) {
  std::string number;
  SplitBearing(text, &number, &quadrant);
  const double b = set_Angle2(number);
  // Any other letters, NE or none included, leave b as is.
  if (quadrant == "SE") return wux::kPi - b;
  if (quadrant == "SW") return wux::kPi + b;
  if (quadrant == "NW") return kTwoPi - b;
  return b;
}

std::string TAngleDisplayOptions::AngleStr(double angle, int precision) {
  const double a = VgCalcs()->Angle_Normalize(angle);
  if (AngleMode != kBearingMode) return AngleStr2(FromOrigin(a), precision);
  const double bearing = get_Bearing(a);
  return AngleStr2(bearing, precision) + " " + quadrant;
}

std::string TAngleDisplayOptions::AngleStr2(double value, int precision) {
  if (precision < 0) precision = default_precis();
  // Radians are printed as the plain number; only degree formats convert.
  if (!Degrees()) return FloatFmt(value, precision, 0);
  const double degrees = value * wux::kRadToDeg;
  switch (format) {
    case fmt_DegMinSec:
      return VgCalcs()->DegreeDecToMS(degrees, false);
    case fmt_DegMin:
      return VgCalcs()->DegreeDecToMS(degrees, true);
    default:
      return FloatFmt(degrees, precision, 0);
  }
}

int TAngleDisplayOptions::default_precis() {
  return Degrees() ? 1 : 2;
}

bool TAngleDisplayOptions::Degrees() {
  return format > fmt_Radians;
}

double TAngleDisplayOptions::set_Angle(std::string text) {
  if (AngleMode == kBearingMode) return set_Bearing(std::move(text));
  return ToCartesian(set_Angle2(std::move(text)));
}

double TAngleDisplayOptions::set_Angle2(std::string text) {
  if (!Degrees()) return StrToD(text);
  // The true flag selects the degrees-and-decimal-minutes form.
  if (format == fmt_DegMinSec || format == fmt_DegMin)
    return VgCalcs()->DegreeToRad(VgCalcs()->DegreeMStoDec(std::move(text), format == fmt_DegMin));
  return VgCalcs()->DegreeToRad(StrToD(text));
}

double TAngleDisplayOptions::FromOrigin(double angle) {
  // Counted counter-clockwise, the origin itself reads 0: the angle less the
  // origin.
  if (!ClockWise()) return NormalizeAngle(angle - origin, true);
  return VgCalcs()->CartToAzi(angle, origin, true);
}

double TAngleDisplayOptions::ToCartesian(double value) {
  // Inverse of FromOrigin: with origin pi/2 counted counter-clockwise, a typed 0 gives pi/2.
  if (!ClockWise()) return NormalizeAngle(value + origin, true);
  return VgCalcs()->AziToCart(value, origin, true);
}

bool TAngleDisplayOptions::ClockWise() {
  // Only mode 1 is clockwise; bearing mode 2 never reaches ToCartesian through set_Angle.
  return AngleMode == 1;
}

void TAngleDisplayOptions::set_Format(angFormat value) {
  format = value;
}

angFormat TAngleDisplayOptions::get_Format() {
  return format;
}
