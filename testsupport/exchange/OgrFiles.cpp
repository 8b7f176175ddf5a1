/*
 * Thin helpers over GDAL data sets, owned by DataSetPtr, plus a writer of a numbered grid layer
 * for tests.
 */
#include "OgrFiles.h"

#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace wuxtest {

DataSetPtr CreateVectorFile(const std::string& driverName, const std::string& path) {
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName.c_str());
  if (driver == nullptr) return nullptr;
  // A vector data set is created with zero raster size, no bands and GDT_Unknown.
  return DataSetPtr(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
}

DataSetPtr OpenVectorFile(const std::string& path, bool update) {
  unsigned flags = GDAL_OF_VECTOR | (update ? GDAL_OF_UPDATE : GDAL_OF_READONLY);
  return DataSetPtr(
      GDALDataset::FromHandle(GDALOpenEx(path.c_str(), flags, nullptr, nullptr, nullptr)));
}

void WriteGridFile(const std::string& path, int count, bool squares) {
  DataSetPtr file = CreateVectorFile("GPKG", path);
  if (!file) throw std::runtime_error("cannot create " + path);
  OGRSpatialReference utm;
  utm.importFromEPSG(32633);
  OGRLayer* layer = file->CreateLayer("grid", &utm, squares ? wkbPolygon : wkbPoint, nullptr);
  OGRFieldDefn id("ID", OFTString);
  OGRFieldDefn value("Value", OFTReal);
  if (layer == nullptr || layer->CreateField(&id) != OGRERR_NONE ||
      layer->CreateField(&value) != OGRERR_NONE) {
    throw std::runtime_error("cannot make the grid layer in " + path);
  }
  // The grid is side columns wide, 10 m apart from (500000, 5000000). For count 10, side is 4, and
  // feature 10 (i = 9) lands at (500010, 5000020).
  const int side = static_cast<int>(std::ceil(std::sqrt(count)));
  file->StartTransaction();
  // One feature object is reused. Resetting its FID each time makes CreateFeature assign a new one
  // instead of reusing the last.
  OGRFeature feature(layer->GetLayerDefn());
  for (int i = 0; i < count; ++i) {
    const double x = 500000.0 + 10.0 * (i % side);
    const double y = 5000000.0 + 10.0 * (i / side);
    feature.SetFID(OGRNullFID);
    feature.SetField(0, ("P" + std::to_string(i + 1)).c_str());
    feature.SetField(1, 0.5 * i);
    if (squares) {
      // Each square spans 8 m around its point, so neighbours 10 m apart leave a 2 m gap.
      OGRLinearRing ring;
      ring.addPoint(x - 4, y - 4);
      ring.addPoint(x + 4, y - 4);
      ring.addPoint(x + 4, y + 4);
      ring.addPoint(x - 4, y + 4);
      ring.addPoint(x - 4, y - 4);
      OGRPolygon square;
      square.addRing(&ring);
      feature.SetGeometry(&square);
    } else {
      OGRPoint point(x, y);
      feature.SetGeometry(&point);
    }
    if (layer->CreateFeature(&feature) != OGRERR_NONE) {
      throw std::runtime_error("cannot write the grid into " + path);
    }
  }
  file->CommitTransaction();
}

}  // namespace wuxtest
