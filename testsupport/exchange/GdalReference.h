#pragma once

#include <ogr_spatialref.h>

#include <memory>
#include <string>

#include "TPointXY.h"

namespace wuxtest {

// Where GDAL's own transformation from one system to another, both read in
// traditional GIS order (x is longitude or easting), puts the point; the
// point itself when GDAL cannot make the transformation.
inline TPointXY GdalTransformed(const std::string& from, const std::string& to, double x,
                                double y) {
  OGRSpatialReference source, target;
  source.SetFromUserInput(from.c_str());
  target.SetFromUserInput(to.c_str());
  source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> transformation(
      OGRCreateCoordinateTransformation(&source, &target));
  if (transformation != nullptr) transformation->Transform(1, &x, &y);
  return TPointXY(x, y);
}

}  // namespace wuxtest
