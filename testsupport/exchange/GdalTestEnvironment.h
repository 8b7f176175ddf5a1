#pragma once

#include <gtest/gtest.h>

namespace wuxtest {

// Around a whole test program: keeps GDAL's error texts off the output
// (tests look at results, not at what GDAL prints) and at the end frees
// GDAL's and PROJ's process-wide caches, so that leak detection reports
// only what the program's own code keeps. Register it once per program
// with ::testing::AddGlobalTestEnvironment.
class GdalTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace wuxtest
