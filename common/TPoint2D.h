#pragma once

#include <string>
#include <vector>

#include "TPointXY.h"
#include "TvgMatrix.h"
#include "WuxCommonExport.h"
#include "WuxPlane.h"

class TLine;

// The working handle on a point: wraps a TPointXY0, owned or borrowed, and
// gives it arithmetic, distances, angles, transforms and text forms.
//
// Its static members are the process-wide geometry settings every library
// obeys: the distance unit, long-lat mode (x is longitude and y latitude in
// degrees; distances are great-circle distances in the unit), the distance
// tolerances and the flip-y flag. They are plain values set before any code
// runs and are unguarded: the caller's one thread changes them between
// operations. Operations returning a TPointXY never change the wrapped point.
//
// A handle releases its point only when it owns it and the point allows it,
// so it never releases a shared point nor the process-wide defaultPt.
// Copying a handle gives a handle that owns a new point at the same place.
class WUXCOMMON_API TPoint2D {
 public:
  // Distance unit codes: 0 meters, 1 feet, 2 miles, 3 kilometers, 4 no unit
  // (distances are central angles in radians); 5 is known to the degree
  // length table only.
  static int distUnits;
  static bool longlat;
  // Decides the sign of y in ConvertY and in every angle taken with the
  // y-flip rule (see angle).
  static bool flipy;
  // Two points nearer than this are the same point.
  static double distTolerance;
  // The coordinate tolerance in long-lat mode, distTolerance / 1000 at load;
  // set_distTolerance leaves it alone.
  static double distTolerance_cordlonlat;

  // A new point at (0,0), owned.
  TPoint2D();
  TPoint2D(double x, double y);
  TPoint2D(const TPointXY0& p);
  TPoint2D(const TPointXY& p);
  // Works on p itself, owned when owns is set. A null p gives a new owned
  // point at (0,0).
  TPoint2D(TPointXY0* p, bool owns);
  TPoint2D(const TPoint2D& other);

  // When okToDeletePt, releases the point through TSharedPt::DeletePt and
  // leaves the handle without one (it then reads (0,0) and ignores writes).
  virtual void DeletePt();
  virtual bool okToDeletePt() const;
  // CopyXY(FromStr(text, delims)).
  virtual void SetFromStr(std::string* text, std::string delims);
  // The plane angle from this point to p, counter-clockwise from the x axis,
  // in -pi/2 to 3pi/2. With the flag set and flipy off, the y difference is
  // negated first: the y-flip rule.
  virtual double angle(const TPointXY0& p, bool flipRule) const;
  // The initial great-circle course to p as a plane angle (counter-clockwise
  // from east).
  virtual double angle_longlat(const TPointXY0& p) const;
  virtual ~TPoint2D();
  // Copies coordinates, never the pointer. A null pointer copies nothing.
  virtual void CopyXY(const TPointXY0& p);
  virtual void CopyXY(const TPointXY0* p);
  virtual void setpoint(double x, double y);
  virtual TPointXY0* Pt() const;
  virtual TPointXY PtVal() const;
  virtual void CopyPt(const TPoint2D& other);
  virtual void CopyPt(const TPointXY0* p);
  virtual double getX() const;
  virtual double getY() const;
  virtual void setX(double x);
  virtual void setY(double y);
  // -y when flipy is on, else y.
  virtual double ConvertY() const;
  virtual TPointXY Convert() const;
  virtual TPointXY Invert() const;
  // Great-circle distance in long-lat mode, else the plane distance.
  virtual double Distance(const TPointXY0& p) const;
  // The plane distance in either mode.
  virtual double Cord_Distance(const TPointXY0& p) const;
  // True when p is nearer than d; a box test in coordinate units rejects
  // far points first.
  virtual bool Within_Distance(const TPointXY0& p, double d) const;
  virtual double Angle(const TPointXY0& p) const;
  virtual double ClockAngle(const TPointXY0& p) const;
  // 1e8 for a vertical direction.
  virtual double slope(const TPointXY0& p) const;
  // As Within_Distance, but the box test takes d in coordinate units in
  // either mode; a negative d means distTolerance.
  virtual bool minDistCheck(const TPointXY0& p, double d) const;
  virtual TPointXY MovePt(const TPointXY0& v) const;
  virtual TPointXY ScalePt(const TPointXY0& base, const TPointXY0& factor) const;
  // Turns this point about centre by a. With flipRule set and flipy off, the
  // start angle and the sine both follow the y-flip rule and a positive a
  // turns clockwise; otherwise a positive a turns counter-clockwise.
  virtual TPointXY RotatePt(const TPointXY0& centre, double a, bool flipRule) const;
  virtual TPointXY mid(const TPointXY0& p) const;
  // Haversine distance in the current unit (radians for units above 3).
  virtual double calcdist_longlat(const TPointXY0& p) const;
  // (c*x + s*y, c*y - s*x): with c, s the cosine and sine of an angle, a
  // clockwise turn about the origin.
  virtual TPointXY rotated(double c, double s) const;
  virtual TPointXY mirrorPt() const;
  // The reflection across the line through p1 and p2.
  virtual TPointXY mirrorPt(const TPointXY0& p1, const TPointXY0& p2) const;
  // "x<sep>y"; an empty sep means ", ".
  virtual std::string asStr(std::string sep) const;
  virtual TPointXY ToCordDist() const;
  virtual TPointXY FromCordDist() const;
  virtual TPointXY transformMatrix(const TvgMatrix& m) const;
  virtual TPointXY SkewX(double a) const;
  virtual TPointXY SkewY(double a) const;
  // The reflection across the line; a null line gives this point.
  virtual TPointXY FlipPt(const TLine* line) const;
  // Both coordinates exactly 0.
  virtual bool Zero() const;

  // Within distTolerance (in the current unit in long-lat mode).
  bool operator==(const TPointXY0& p) const;
  bool operator!=(const TPointXY0& p) const;
  TPoint2D& operator=(const TPointXY0& p);
  TPoint2D& operator=(const TPoint2D& other);
  TPointXY operator+(const TPointXY0& p) const;
  TPointXY operator-(const TPointXY0& p) const;
  TPointXY operator-() const;
  TPointXY operator*(double f) const;
  TPointXY operator/(double f) const;
  TPointXY operator*(const TPointXY0& p) const;
  TPointXY operator/(const TPointXY0& p) const;

  // (0,0), returned where a point is missing.
  static TPointXY& NullPt();

  static bool get_FlipY();
  static void set_FlipY(bool on);
  static bool get_longlat();
  static void set_longlat(bool on);
  // The long-lat tolerance when longLatTol is non-zero and long-lat mode is
  // on, else distTolerance.
  static double get_distTolerance(char longLatTol);
  static void set_distTolerance(double tol);
  // A negative code stores 4.
  static void setDistUnits(int code);
  // The current code for an empty name; else the name's code ("meters" 0,
  // "feet" 1, "other" -1, compared case-insensitively), -2 when unknown.
  static int getDistUnits(std::string name);
  // An unknown name selects 4.
  static void setDistUnitsStr(std::string name);
  // "meters", "feet" or empty.
  static std::string getDistStr();
  // The length of one degree of longitude (x) or latitude (y) in the current
  // unit in long-lat mode; 1 in plane mode and for codes above 5.
  static double UnitDistX();
  static double UnitDistY();
  // The x margin in coordinate units that the distance d can span about a
  // point at the given latitude: d / UnitDistX() in plane mode; in long-lat
  // mode the longitude reach of a circle of radius d on the sphere, which
  // widens towards the poles and is unbounded (a full turn) once the circle
  // holds a pole.
  static double LongitudeMargin(double d, double latitude);
  // Degrees with optional minutes and seconds after ':' ("-45:30:36"); a
  // plain decimal number is a single field. Blanks at the ends are ignored;
  // no field gives 0.
  static double CoordFromStr(std::string text);
  // Takes x and then y off the front of *text, each the next field ended by
  // one of delims and read with CoordFromStr.
  static TPointXY FromStr(std::string* text, std::string delims);

 protected:
  TPointXY0* pt;
  bool ownsPt;
};

// ---- Measures between plain points -----------------------------------------
// The handle's measures for callers that hold points or coordinates: the same
// arithmetic under the same process-wide settings, with no handle and no copy
// of a point.

// As Distance: the great-circle distance in the unit in long-lat mode, else
// the plane distance.
WUXCOMMON_API double PointDistance(const TPointXY0& a, const TPointXY0& b);
WUXCOMMON_API double PointDistance(double ax, double ay, double bx, double by);
// PointDistance with its plane case in line, for the walks that measure at
// every segment.
inline double PointDistanceInline(double ax, double ay, double bx, double by) {
  if (TPoint2D::longlat) return PointDistance(ax, ay, bx, by);
  return PlaneHypot(ax - bx, ay - by);
}
// As minDistCheck of a against b: within d (distTolerance for a negative d),
// the coordinate differences tested against d first.
WUXCOMMON_API bool PointNear(double ax, double ay, double bx, double by, double d);
// As angle from a to b.
WUXCOMMON_API double PointAngle(const TPointXY0& a, const TPointXY0& b, bool flipRule);
// As Angle from a to b: the great-circle course in long-lat mode, else the
// plane angle with the y-flip rule.
WUXCOMMON_API double PointCourse(const TPointXY0& a, const TPointXY0& b);
// As RotatePt of p.
WUXCOMMON_API TPointXY PointRotateAbout(const TPointXY0& p, const TPointXY0& centre, double a,
                                        bool flipRule);
// The x and y margins in coordinate units that the distance d spans about a
// place at the latitude: (LongitudeMargin(d, latitude), d / UnitDistY()).
WUXCOMMON_API TPointXY DistanceMargins(double d, double latitude);
// True when (x, y) lies in the box or within tol of it, the margins taken at
// the box's latitude farthest from the equator; a negative tol means
// distTolerance. The test of TCadRect::ContainsPt.
WUXCOMMON_API bool BoxContainsPt(double minX, double minY, double maxX, double maxY, double x,
                                 double y, double tol);

// BoxContainsPt with one tolerance for many boxes: the margins that do not
// depend on the box are worked out once, under the settings of the moment
// it is made.
class WUXCOMMON_API BoxPtTest {
 public:
  explicit BoxPtTest(double tol);

  // As *this = BoxPtTest(d), in line in plane mode, where both margins are
  // d itself: for a search that narrows its test each time it comes nearer.
  void Narrow(double d) {
    if (TPoint2D::longlat || d < 0.0) {
      *this = BoxPtTest(d);
      return;
    }
    tol = d;
    longlat = false;
    marginY = d;
    marginX = d;
  }

  bool Holds(double minX, double minY, double maxX, double maxY, double x, double y) const {
    // The y margin first: it is the same for every box, and most boxes of
    // a search fail on it, before a long-lat x margin is worked out.
    if (!(minY - marginY <= y && y <= maxY + marginY)) return false;
    const double mx = longlat ? LatitudeMarginX(minY, maxY) : marginX;
    return minX - mx <= x && x <= maxX + mx;
  }

 private:
  // LongitudeMargin at the box's latitude farthest from the equator.
  double LatitudeMarginX(double minY, double maxY) const;

  double tol;
  bool longlat;
  double marginY;
  // The x margin of plane mode, the same everywhere.
  double marginX;
};

// "other", "meters", "feet": a unit code n is item n + 1.
WUXCOMMON_API const std::vector<std::string>& DistanceUnitStrs();
// The distance with its unit: meters up to 10000 and then kilometers, feet
// up to 52800 and then miles; other units get no suffix after the blank.
WUXCOMMON_API std::string get_DistanceStr(double d);
// The cartesian angle a as a bearing: whole degrees, a blank and "NE", "SE",
// "SW" or "NW".
WUXCOMMON_API std::string get_Bearing(double a);
