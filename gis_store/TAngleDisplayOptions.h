#pragma once

#include <cstdint>
#include <string>

#include "WuxGISExport.h"

// How an angle is written: radians, decimal degrees, degrees-minutes-seconds
// or degrees and decimal minutes.
enum angFormat : std::int32_t {
  fmt_Radians = 0,
  fmt_Degrees = 1,
  fmt_DegMinSec = 2,
  fmt_DegMin = 3
};

// The direction of angle 0. get_OriginCh gives 4 for any other.
enum orgCh : std::int32_t { org_East = 0, org_North = 1, org_West = 2, org_South = 3 };

// Turns plane angles (radians, counter-clockwise from east) into the text a
// user reads and back: counted clockwise or counter-clockwise from an
// origin (which itself reads 0 either way), or as quadrant bearings
// ("45.0 NE"), in the chosen format.
// Writing and reading a bearing also keeps its quadrant letters.
//
// Bearing text is a number in the current format followed by the quadrant
// letters, blanks between them optional ("30 SE", "30:15:00SW"). A bearing
// read back is a clockwise angle from north, not a plane angle, in every
// mode: ToClockAngle turns it into a plane angle and back.
class WUXGIS_API TAngleDisplayOptions final {
 public:
  // 0 counter-clockwise from the origin, 1 clockwise from it, 2 bearings.
  std::int32_t AngleMode = 1;

  TAngleDisplayOptions();

  virtual void set_Origin(double origin);
  // Codes beyond org_South change nothing.
  virtual void set_Origin(orgCh code);
  // Brings the origin into 0 to 2 pi, keeps it so, and names it when it lies
  // within 1e-4 of a compass direction.
  virtual orgCh get_OriginCh();
  virtual double get_Origin();
  // The bearing of a plane angle within its quadrant; the quadrant's letters
  // are kept.
  virtual double get_Bearing(double angle);
  // The clockwise angle from north of a bearing text; its letters, upper
  // case without blanks, are kept. Text without valid quadrant letters
  // reads as a clockwise angle from north.
  virtual double set_Bearing(std::string text);
  // The display text of a plane angle; a negative precision means
  // default_precis().
  virtual std::string AngleStr(double angle, int precision);
  // A value in radians in the current format.
  virtual std::string AngleStr2(double value, int precision);
  virtual int default_precis();
  virtual bool Degrees();
  // The plane angle of a text typed in the current mode and format; in
  // bearing mode set_Bearing's clockwise angle from north.
  virtual double set_Angle(std::string text);
  // A text in the current format as radians.
  virtual double set_Angle2(std::string text);
  virtual bool ClockWise();
  virtual void set_Format(angFormat format);
  virtual angFormat get_Format();

 private:
  // The angle from the origin in the current direction, 0 to below 2 pi,
  // and back.
  double FromOrigin(double angle);
  double ToCartesian(double value);

  double origin;
  std::string quadrant;
  angFormat format = fmt_Degrees;
};
