#include "GdalTestEnvironment.h"

// GoogleTest owns and runs it around every test of this program.
static ::testing::Environment* const gdalEnvironment =
    ::testing::AddGlobalTestEnvironment(new wuxtest::GdalTestEnvironment);
