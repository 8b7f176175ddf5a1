#pragma once

#include <gtest/gtest.h>

#include "PointSettingsGuard.h"

namespace wuxtest {

// Fixture base for tests that change the point settings or the rectangle
// rotation: each test runs between a snapshot and its restoring, so the next
// test starts from the settings this one found.
class PointSettingsTest : public ::testing::Test {
 private:
  PointSettingsGuard guard;
};

// The same for parameterised tests.
template <class Param>
class PointSettingsTestP : public ::testing::TestWithParam<Param> {
 private:
  PointSettingsGuard guard;
};

}  // namespace wuxtest
