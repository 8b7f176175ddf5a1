/*
 * Quiets GDAL's error messages for the whole run with a pushed handler, then pops it and frees
 * GDAL and PROJ state.
 */
#include "GdalTestEnvironment.h"

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_srs_api.h>

namespace wuxtest {

void GdalTestEnvironment::SetUp() {
  CPLPushErrorHandler(CPLQuietErrorHandler);
}

void GdalTestEnvironment::TearDown() {
  CPLPopErrorHandler();
  OSRCleanup();
  GDALDestroy();
}

}  // namespace wuxtest
