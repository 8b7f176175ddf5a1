#pragma once

#include <gdal_priv.h>

#include <memory>
#include <string>

namespace wuxtest {

struct DataSetCloser {
  void operator()(GDALDataset* dataSet) const { GDALClose(GDALDataset::ToHandle(dataSet)); }
};
// A GDAL data set closed when the pointer goes.
using DataSetPtr = std::unique_ptr<GDALDataset, DataSetCloser>;

// A new vector data set of the named GDAL driver at path; null when the
// driver is unknown or cannot create it.
DataSetPtr CreateVectorFile(const std::string& driverName, const std::string& path);
// The vector data set at path, for reading or, with update, for writing.
DataSetPtr OpenVectorFile(const std::string& path, bool update = false);

// A GeoPackage at path with one layer "grid" in EPSG:32633 holding count
// features with the fields "ID" (text) and "Value" (real), written in one
// transaction: points on a square grid, or with squares true closed
// squares of five vertices around them.
void WriteGridFile(const std::string& path, int count, bool squares);

}  // namespace wuxtest
