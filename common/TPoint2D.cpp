/*
 * Implements the point handle and the free measures that mirror it. Every coordinate read or write
 * goes through the wrapped pointer, and a handle without one reads (0,0) and ignores writes.
 * Distances, angles, margins and text forms read the static settings (distUnits, longlat, flipy,
 * distTolerance) at each call, so a changed setting changes every later result. A BoxPtTest
 * instead copies its margins when it is made, so one made before a setting changes keeps the old
 * margins. Derived points come back as new TPointXY values built from getX and getY.
 */
#include "TPoint2D.h"

#include <algorithm>
#include <cmath>

#include "TSharedPt.h"
#include "WuxConstants.h"
#include "WuxNeverDestroyed.h"
#include "WuxPlane.h"
#include "WuxStrUtils.h"

namespace {

using wux::kDegToRad;
using wux::kPi;
using wux::kRadToDeg;

// The earth radius of unit codes 0 to 3 (meters, feet, miles, kilometers).
constexpr double kUnitRadius[4] = {6371000.0, 20900000.0, 3959.0, 6371.0};
// Codes 0 to 5 have a degree length. Codes 4 and 5 use radius 1, so their degree is kDegToRad,
// about 0.01745 (radians).
constexpr int kUnitCodes = 6;

// The earth radius of a unit code; 1 for the codes without one, whose
// distances are central angles in radians.
constexpr double UnitRadius(int code) {
  // Any code outside 0 to 3, negative ones included, leaves a central angle in radians.
  return code >= 0 && code < 4 ? kUnitRadius[code] : 1.0;
}

// The length of one degree (of longitude and of latitude alike) in unit
// codes 0 to 5: the great-circle distance of one degree.
constexpr double DegreeLength(int code) {
  // Code 0: 6371000 * pi/180 gives about 111194.93 meters per degree.
  return UnitRadius(code) * kDegToRad;
}

// The length of one degree in the current unit in long-lat mode, 1 in plane
// mode and for unit codes without a degree length.
double DegreeUnitLength() {
  const int code = TPoint2D::distUnits;
  // Returning 1 makes ToCordDist, FromCordDist and the margins identities in plane mode and for
  // codes 6 and up.
  return TPoint2D::longlat && code >= 0 && code < kUnitCodes ? DegreeLength(code) : 1.0;
}

// A central angle as a distance in the current unit.
double InUnit(double centralAngle) {
  // A central angle of 0.01 in meters (code 0) gives 63710; under code 4 it stays 0.01.
  return centralAngle * UnitRadius(TPoint2D::distUnits);
}

// The y-flip rule: what an angle taken with the flag negates.
bool NegateDy(bool flipRule) {
  // flipy starts on, so by default the flag changes nothing; the negation happens only once flipy
  // is turned off.
  return flipRule && !TPoint2D::flipy;
}

std::string NumberText(double x) {
  return stringify(x, wux::kTextZero);
}

}  // namespace

// Defaults at load: meters, plane mode, flip-y on.
int TPoint2D::distUnits = 0;
bool TPoint2D::longlat = false;
bool TPoint2D::flipy = true;
double TPoint2D::distTolerance = wux::kDefaultDistTolerance;
double TPoint2D::distTolerance_cordlonlat = wux::kDefaultDistTolerance / 1000.0;

// ---- Construction -----------------------------------------------------------

TPoint2D::TPoint2D() : pt(new TPointXY()), ownsPt(true) {}
TPoint2D::TPoint2D(double x, double y) : pt(new TPointXY(x, y)), ownsPt(true) {}
TPoint2D::TPoint2D(const TPointXY0& p) : pt(new TPointXY(p.getX(), p.getY())), ownsPt(true) {}
TPoint2D::TPoint2D(const TPointXY& p) : pt(new TPointXY(p.getX(), p.getY())), ownsPt(true) {}
// A null p forces ownership on, so the point made here is released with the handle.
TPoint2D::TPoint2D(TPointXY0* p, bool owns)
    : pt(p != nullptr ? p : new TPointXY()), ownsPt(p != nullptr ? owns : true) {}
// Only the coordinates are copied, into a new owned point, so two handles never share a point and
// a borrowed point stays with its owner.
TPoint2D::TPoint2D(const TPoint2D& other)
    : pt(new TPointXY(other.getX(), other.getY())), ownsPt(true) {}

TPoint2D::~TPoint2D() {
  // The same three conditions as okToDeletePt, tested directly.
  if (pt != nullptr && pt->okToDelete() && ownsPt) TSharedPt::DeletePt(&pt);
}

void TPoint2D::DeletePt() {
  if (okToDeletePt()) TSharedPt::DeletePt(&pt);
}

bool TPoint2D::okToDeletePt() const {
  return pt != nullptr && pt->okToDelete() && ownsPt;
}

// ---- Coordinates ------------------------------------------------------------

void TPoint2D::SetFromStr(std::string* text, std::string delims) {
  // FromStr takes its fields off *text, so the caller's string is left after y.
  CopyXY(FromStr(text, std::move(delims)));
}

void TPoint2D::CopyXY(const TPointXY0& p) {
  setpoint(p.getX(), p.getY());
}

void TPoint2D::CopyXY(const TPointXY0* p) {
  if (p != nullptr) CopyXY(*p);
}

void TPoint2D::setpoint(double x, double y) {
  // With no point, both writes are skipped.
  setX(x);
  setY(y);
}

TPointXY0* TPoint2D::Pt() const {
  return pt;
}

TPointXY TPoint2D::PtVal() const {
  return TPointXY(getX(), getY());
}

void TPoint2D::CopyPt(const TPoint2D& other) {
  setpoint(other.getX(), other.getY());
}

void TPoint2D::CopyPt(const TPointXY0* p) {
  CopyXY(p);
}

double TPoint2D::getX() const {
  const TPointXY0* p = Pt();
  // A handle without a point, as after DeletePt, reads 0.
  return p != nullptr ? p->getX() : 0.0;
}

double TPoint2D::getY() const {
  const TPointXY0* p = Pt();
  return p != nullptr ? p->getY() : 0.0;
}

void TPoint2D::setX(double x) {
  if (TPointXY0* p = Pt()) p->setX(x);
}

void TPoint2D::setY(double y) {
  if (TPointXY0* p = Pt()) p->setY(y);
}

double TPoint2D::ConvertY() const {
  // With flipy on, (3, 5) converts to (3, -5).
  return flipy ? -getY() : getY();
}

TPointXY TPoint2D::Convert() const {
  return TPointXY(getX(), ConvertY());
}

TPointXY TPoint2D::Invert() const {
  // The y is always the opposite of Convert's: with flipy on it is y itself, with it off -y.
  return TPointXY(getX(), -ConvertY());
}

bool TPoint2D::Zero() const {
  return getX() == 0.0 && getY() == 0.0;
}

// ---- Distances and angles ---------------------------------------------------

double TPoint2D::angle(const TPointXY0& p, bool flipRule) const {
  return PlaneAngle(getX(), getY(), p.getX(), p.getY(), NegateDy(flipRule));
}

double TPoint2D::angle_longlat(const TPointXY0& p) const {
  return GreatCircleCourse(getX(), getY(), p.getX(), p.getY(), flipy);
}

double TPoint2D::Distance(const TPointXY0& p) const {
  return longlat ? calcdist_longlat(p) : Cord_Distance(p);
}

double TPoint2D::Cord_Distance(const TPointXY0& p) const {
  return PlaneDistance(getX(), getY(), p.getX(), p.getY());
}

bool TPoint2D::Within_Distance(const TPointXY0& p, double d) const {
  // A cheap box test before the distance, with the x margin taken at this point's latitude. In
  // plane mode with d = 5, a point 6 to the side fails here without a square root; the final test
  // is strict, so a point exactly d away is not within.
  if (std::fabs(getX() - p.getX()) > LongitudeMargin(d, getY())) return false;
  if (std::fabs(getY() - p.getY()) > d / UnitDistY()) return false;
  return Distance(p) < d;
}

double TPoint2D::Angle(const TPointXY0& p) const {
  return longlat ? angle_longlat(p) : angle(p, true);
}

double TPoint2D::ClockAngle(const TPointXY0& p) const {
  // The plane angle in either mode, unlike Angle.
  return ConvertClockAngle(angle(p, true));
}

double TPoint2D::slope(const TPointXY0& p) const {
  return slope_xy(getX(), getY(), p.getX(), p.getY());
}

bool TPoint2D::minDistCheck(const TPointXY0& p, double d) const {
  return PointNear(getX(), getY(), p.getX(), p.getY(), d);
}

double TPoint2D::calcdist_longlat(const TPointXY0& p) const {
  // The central angle scaled by the unit's earth radius.
  return InUnit(CentralAngle(getX(), getY(), p.getX(), p.getY()));
}

// ---- Derived points ---------------------------------------------------------

TPointXY TPoint2D::MovePt(const TPointXY0& v) const {
  return TPointXY(getX() + v.getX(), getY() + v.getY());
}

TPointXY TPoint2D::ScalePt(const TPointXY0& base, const TPointXY0& factor) const {
  // Base (1,1), factor (2,3) and this point (2,2) give (1 + 1*2, 1 + 1*3) = (3, 4).
  return TPointXY(base.getX() + (getX() - base.getX()) * factor.getX(),
                  base.getY() + (getY() - base.getY()) * factor.getY());
}

TPointXY TPoint2D::RotatePt(const TPointXY0& centre, double a, bool flipRule) const {
  return PlaneRotateAbout(getX(), getY(), centre.getX(), centre.getY(), a, NegateDy(flipRule));
}

TPointXY TPoint2D::mid(const TPointXY0& p) const {
  // Coordinate average, in long-lat mode too.
  return TPointXY((getX() + p.getX()) * 0.5, (getY() + p.getY()) * 0.5);
}

TPointXY TPoint2D::rotated(double c, double s) const {
  return PlaneRotated(getX(), getY(), c, s);
}

TPointXY TPoint2D::mirrorPt() const {
  // Reflects across the y axis: only x changes sign.
  return TPointXY(-getX(), getY());
}

// The reflections across a line, mirrorPt(p1, p2) and FlipPt, are in
// TPoint2DReflect.cpp: they need the calculator and lines, which build on the
// point handle.

TPointXY TPoint2D::ToCordDist() const {
  // In long-lat mode in meters, (111194.93, 0) becomes about (1, 0) degrees.
  return TPointXY(getX() / UnitDistX(), getY() / UnitDistY());
}

TPointXY TPoint2D::FromCordDist() const {
  return TPointXY(getX() * UnitDistX(), getY() * UnitDistY());
}

TPointXY TPoint2D::transformMatrix(const TvgMatrix& m) const {
  return PlaneTransformed(getX(), getY(), m);
}

TPointXY TPoint2D::SkewX(double a) const {
  // With a = pi/4, (0, 2) moves to (2, 2); y is unchanged.
  return TPointXY(getX() + std::tan(a) * getY(), getY());
}

TPointXY TPoint2D::SkewY(double a) const {
  return TPointXY(getX(), getY() + std::tan(a) * getX());
}

// ---- Text -------------------------------------------------------------------

std::string TPoint2D::asStr(std::string sep) const {
  std::string text;
  AddStrField(&text, NumberText(getX()), sep);
  // The second call returns the finished text "x<sep>y".
  return AddStrField(&text, NumberText(getY()), sep);
}

double TPoint2D::CoordFromStr(std::string text) {
  text = NoBlank(std::move(text));
  // Only a leading '-' counts, and it signs the whole value, minutes and seconds included.
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  double value = 0.0;
  const double divisors[3] = {1.0, 60.0, 3600.0};
  // At most three fields are read; anything after the seconds is left unread.
  for (double divisor : divisors) {
    if (text.empty()) break;
    // "-45:30:36" sums 45 + 30/60 + 36/3600 = 45.51, then the sign gives -45.51; empty text gives
    // 0.
    value += GetDoubleField(&text, ":", 0) / divisor;
  }
  return negative ? -value : value;
}

TPointXY TPoint2D::FromStr(std::string* text, std::string delims) {
  // x must be taken before y: each call removes its field from the front of *text.
  const double x = CoordFromStr(GetStrField(text, delims, 0, 0, true));
  const double y = CoordFromStr(GetStrField(text, delims, 0, 0, true));
  return TPointXY(x, y);
}

// ---- Operators --------------------------------------------------------------

bool TPoint2D::operator==(const TPointXY0& p) const {
  // A tolerance test, not identity: a == b and b == c do not make a == c when each pair is almost
  // distTolerance apart.
  return Distance(p) <= distTolerance;
}

bool TPoint2D::operator!=(const TPointXY0& p) const {
  // The exact opposite of == for any real distance; a NaN distance makes both false.
  return Distance(p) > distTolerance;
}

TPoint2D& TPoint2D::operator=(const TPointXY0& p) {
  const double x = p.getX(), y = p.getY();
  setX(x);
  setY(y);
  return *this;
}

TPoint2D& TPoint2D::operator=(const TPoint2D& other) {
  // Copies coordinates only; the handle keeps its own pointer and ownership.
  if (this != &other) setpoint(other.getX(), other.getY());
  return *this;
}

TPointXY TPoint2D::operator+(const TPointXY0& p) const {
  return TPointXY(getX() + p.getX(), getY() + p.getY());
}

TPointXY TPoint2D::operator-(const TPointXY0& p) const {
  return TPointXY(getX() - p.getX(), getY() - p.getY());
}

TPointXY TPoint2D::operator-() const {
  return TPointXY(-getX(), -getY());
}

TPointXY TPoint2D::operator*(double f) const {
  return TPointXY(getX() * f, getY() * f);
}

TPointXY TPoint2D::operator/(double f) const {
  // No zero test: f = 0 follows IEEE rules, giving infinities or NaN.
  return TPointXY(getX() / f, getY() / f);
}

TPointXY TPoint2D::operator*(const TPointXY0& p) const {
  // Component-wise product, not a dot product.
  return TPointXY(getX() * p.getX(), getY() * p.getY());
}

TPointXY TPoint2D::operator/(const TPointXY0& p) const {
  return TPointXY(getX() / p.getX(), getY() / p.getY());
}

// ---- Process-wide settings --------------------------------------------------

TPointXY& TPoint2D::NullPt() {
  // One instance for all callers, made on first use; the reference is not const, so a write
  // through it moves the point every caller sees.
  static WuxNeverDestroyed<TPointXY> point(0.0, 0.0);
  return point.get();
}

bool TPoint2D::get_FlipY() {
  return flipy;
}

void TPoint2D::set_FlipY(bool on) {
  flipy = on;
}

bool TPoint2D::get_longlat() {
  return longlat;
}

void TPoint2D::set_longlat(bool on) {
  longlat = on;
}

double TPoint2D::get_distTolerance(char longLatTol) {
  // Both conditions are needed: longLatTol 1 in plane mode still gives distTolerance.
  return longLatTol != 0 && longlat ? distTolerance_cordlonlat : distTolerance;
}

void TPoint2D::set_distTolerance(double tol) {
  distTolerance = tol;
}

void TPoint2D::setDistUnits(int code) {
  // -1 and -7 alike store 4, no unit.
  distUnits = code < 0 ? 4 : code;
}

int TPoint2D::getDistUnits(std::string name) {
  if (name.empty()) return distUnits;
  return getStringIndex(DistanceUnitStrs(), std::move(name)) - 1;
}

void TPoint2D::setDistUnitsStr(std::string name) {
  const int code = getDistUnits(std::move(name));
  // Any negative result, for "other" or an unknown name, stores 4 as setDistUnits does.
  distUnits = code < 0 ? 4 : code;
}

std::string TPoint2D::getDistStr() {
  const int code = distUnits;
  if (code < -1) return std::string();
  return getStringItem(DistanceUnitStrs(), static_cast<unsigned int>(code + 1));
}

double TPoint2D::UnitDistX() {
  // A degree of longitude is given the latitude's length everywhere; only LongitudeMargin narrows
  // it towards the poles.
  return DegreeUnitLength();
}

double TPoint2D::UnitDistY() {
  return DegreeUnitLength();
}

double TPoint2D::LongitudeMargin(double d, double latitude) {
  const double plain = d / DegreeUnitLength();
  // A zero, negative or NaN d falls through here as d / degree length.
  if (!longlat || !(d > 0.0)) return plain;
  // The radius as a central angle, and the longitude reach of a circle of
  // that radius about a point at the latitude.
  const double delta = plain * kDegToRad;
  const double cosLat = std::cos(std::fabs(latitude) * kDegToRad);
  // Once cos(latitude) is no more than sin(delta), the circle takes in a pole and every longitude
  // is within reach.
  if (delta >= kPi / 2 || !(cosLat > std::sin(delta))) return 360.0;
  // For a d of one degree at latitude 60: asin(0.017452 / 0.5) gives about 2.0003 degrees, twice
  // the equator's 1. The 1e-12 factor widens the margin slightly against rounding; a looser box
  // only leaves the decision to the exact distance.
  return std::asin(std::sin(delta) / cosLat) * kRadToDeg * (1.0 + 1e-12);
}

// ---- Measures between plain points -----------------------------------------

double PointDistance(double ax, double ay, double bx, double by) {
  // The same arithmetic as Distance, without a handle.
  if (TPoint2D::longlat) return InUnit(CentralAngle(ax, ay, bx, by));
  return PlaneDistance(ax, ay, bx, by);
}

double PointDistance(const TPointXY0& a, const TPointXY0& b) {
  return PointDistance(a.getX(), a.getY(), b.getX(), b.getY());
}

bool PointNear(double ax, double ay, double bx, double by, double d) {
  // The box test compares raw coordinate differences with d; in long-lat mode these are degrees,
  // while the final test measures d in the unit.
  if (d < 0.0) d = TPoint2D::distTolerance;
  if (std::fabs(ax - bx) > d || std::fabs(ay - by) > d) return false;
  return PointDistance(ax, ay, bx, by) < d;
}

double PointAngle(const TPointXY0& a, const TPointXY0& b, bool flipRule) {
  return PlaneAngle(a.getX(), a.getY(), b.getX(), b.getY(), NegateDy(flipRule));
}

double PointCourse(const TPointXY0& a, const TPointXY0& b) {
  if (TPoint2D::longlat) {
    return GreatCircleCourse(a.getX(), a.getY(), b.getX(), b.getY(), TPoint2D::flipy);
  }
  return PointAngle(a, b, true);
}

TPointXY PointRotateAbout(const TPointXY0& p, const TPointXY0& centre, double a, bool flipRule) {
  return PlaneRotateAbout(p.getX(), p.getY(), centre.getX(), centre.getY(), a, NegateDy(flipRule));
}

TPointXY DistanceMargins(double d, double latitude) {
  // The y margin is the same at every latitude; only x depends on it.
  return TPointXY(TPoint2D::LongitudeMargin(d, latitude), d / TPoint2D::UnitDistY());
}

bool BoxContainsPt(double minX, double minY, double maxX, double maxY, double x, double y,
                   double tol) {
  // A new test per call, so the settings are read at call time.
  return BoxPtTest(tol).Holds(minX, minY, maxX, maxY, x, y);
}

// In plane mode a degree is one unit long, so both margins are tol itself:
// Narrow makes them so without the calls.
BoxPtTest::BoxPtTest(double d)
    : tol(d < 0.0 ? TPoint2D::distTolerance : d),
      longlat(TPoint2D::longlat),
      marginY(tol / TPoint2D::UnitDistY()),
      marginX(longlat ? 0.0 : TPoint2D::LongitudeMargin(tol, 0.0)) {}

double BoxPtTest::LatitudeMarginX(double minY, double maxY) const {
  // The larger absolute latitude, where a degree of longitude is shortest: a box spanning y 10 to
  // 50 takes latitude 50.
  return TPoint2D::LongitudeMargin(tol, std::max(std::fabs(minY), std::fabs(maxY)));
}

// ---- Free functions ---------------------------------------------------------

const std::vector<std::string>& DistanceUnitStrs() {
  static WuxNeverDestroyed<std::vector<std::string>> names(
      std::vector<std::string>{"other", "meters", "feet"});
  return names.get();
}

std::string get_DistanceStr(double d) {
  std::string suffix = TPoint2D::getDistStr();
  std::string number;
  switch (TPoint2D::distUnits) {
    case 0:
      // Up to 9999.9 meters in meters; 12500 shows as 12500/1000 = 12.5 kilometers, through
      // stringify2.
      if (d < 10000.0) {
        suffix = "m";
        number = NumberText(d);
      } else {
        suffix = "km";
        number = stringify2(d / 1000.0);
      }
      break;
    case 1:
      // 52800 feet is 10 miles at 5280 feet each; 60000 feet shows as about 11.36 miles.
      if (d < 52800.0) {
        suffix = "ft";
        number = NumberText(d);
      } else {
        suffix = "mi";
        number = stringify2(d / 5280.0);
      }
      break;
    default:
      // Other codes keep the getDistStr suffix, which may be empty, leaving a trailing blank.
      number = NumberText(d);
      break;
  }
  return number + " " + suffix;
}

std::string get_Bearing(double a) {
  // Each branch measures the angle from the nearer north or south axis, so the result is never
  // above 90.
  const double c = ConvertClockAngle(a);
  const char* quadrant = "NW";
  // The NW case is the fall-through: it takes c from 3pi/2 up, and NaN too, since every comparison
  // fails.
  double inQuadrant = 2 * kPi - c;
  if (c < kPi / 2) {
    quadrant = "NE";
    inQuadrant = c;
  } else if (c < kPi) {
    quadrant = "SE";
    // A c of 2pi/3 (120 degrees) gives pi/3, that is 60 degrees SE.
    inQuadrant = kPi - c;
  } else if (c < 3 * kPi / 2) {
    quadrant = "SW";
    inQuadrant = c - kPi;
  }
  // Whole degrees, truncated; the small allowance keeps an angle of exactly
  // 30 degrees from reading 29 after the rounding of the conversions.
  return stringify(Trunc_tol(inQuadrant * kRadToDeg + 1e-9, 0.0)) + " " + quadrant;
}
