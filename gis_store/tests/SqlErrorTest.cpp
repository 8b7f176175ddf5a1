/*
 * Checks that a thrown TSqlError reports the engine's message through what().
 */
#include <gtest/gtest.h>

#include "SqlError.h"

TEST(SqlError, CarriesTheEngineMessage) {
  try {
    throw TSqlError("no such table: Nothing");
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "no such table: Nothing");
  }
}
