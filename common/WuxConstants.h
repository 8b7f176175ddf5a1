#pragma once

// The numeric conventions every library shares. Each value has one name for
// each meaning it carries, so 1e8 as infinity and 1e8 as the slope of a
// vertical line stay apart even though they are equal.
namespace wux {

inline constexpr double kPi = 3.141592653589793;
// pi / 180 and 180 / pi.
inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;

// The zero test of coordinate differences, slopes and angles: magnitudes at
// or below it count as 0.
inline constexpr double kZeroTol = 1e-8;
// The magnitude that stands for infinity (see infinity() and infinPt()).
inline constexpr double kInfinity = 1e8;
// The slope given to a vertical line.
inline constexpr double kVerticalSlope = 1e8;
// The distance tolerance at load (TPoint2D::distTolerance).
inline constexpr double kDefaultDistTolerance = 1e-5;
// Number texts write a magnitude below this as "0".
inline constexpr double kTextZero = 1e-20;

}  // namespace wux
