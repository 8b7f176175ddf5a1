/*
 * An entity of unknown kind that refuses every point slot and gives the null point as its path
 * point.
 */
#include "WuxDrawEnt_default.h"

WuxDrawEnt_default::WuxDrawEnt_default() : WuxDrawEnt(cetUnknown) {}

bool WuxDrawEnt_default::setPointPtr(unsigned int, TPointXY0*) {
  return false;
}

TPointXY WuxDrawEnt_default::get_PathPt(const TPointXY0&) {
  return NullPt();
}
