// The code allocator against SqlUtils_GetNewCode, its reference, code by
// code on many random small tables.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "SqlError.h"
#include "SqlFixture.h"
#include "TSqlCodeAllocator.h"

namespace {

class CodeAllocator : public SqlFile {
 protected:
  void SetUp() override {
    SqlFile::SetUp();
    // Thousands of single-row commits: waiting for the disk at each would
    // make the comparison slow without making it any truer.
    Sql("PRAGMA synchronous = OFF");
    Sql("Create Table R (Grp integer, Code)");
  }
};

// A stored code: mostly small integers with gaps, repeats, zero and
// negatives; now and then NULL, a real or a text.
std::string RandomCode(std::mt19937& random) {
  switch (random() % 20) {
    case 0:
      return "NULL";
    case 1:
      return "2.5";
    case 2:
      return "'x'";
    case 3:
      return "-" + std::to_string(random() % 4);
    default:
      return std::to_string(random() % 12);
  }
}

TEST_F(CodeAllocator, GivesWhatSuccessiveNewCodeCallsGive) {
  std::mt19937 random(28);
  const char* const conditions[] = {"", " Where Grp = 1", " Where Grp <> 0 And Grp Is Not Null"};
  for (int table = 0; table < 400; ++table) {
    Sql("Delete From R");
    const int rows = static_cast<int>(random() % 12);
    for (int i = 0; i < rows; ++i) {
      Sql("Insert Into R Values (" + std::to_string(random() % 2) + ", " + RandomCode(random) +
          ")");
    }
    const std::string condition = conditions[random() % 3];
    const bool alwaysNextOnly = random() % 4 == 0;
    TSqlCodeAllocator allocator(&db, "R", "Code", &messenger, condition);
    for (int n = 0; n < 15; ++n) {
      const bool alwaysNext = alwaysNextOnly || random() % 5 == 0;
      const int expected = SqlUtils_GetNewCode(&db, "R", "Code", &messenger, condition, alwaysNext);
      const int code = allocator.NextCode(alwaysNext);
      ASSERT_EQ(code, expected) << "table " << table << ", code " << n << condition;
      // The code goes into the rows the condition selects; under a
      // condition, a row it does not select may come between.
      Sql("Insert Into R Values (1, " + std::to_string(code) + ")");
      if (!condition.empty() && random() % 3 == 0)
        Sql("Insert Into R Values (0, " + RandomCode(random) + ")");
    }
  }
  EXPECT_TRUE(messenger.records().empty());
}

TEST_F(CodeAllocator, LargeGapIsFilledInOrder) {
  Sql("With Recursive n(i) As (Select 1 Union All Select i + 1 From n Where i < 3000)"
      "Insert Into R Select 1, i From n Where i Not Between 1000 And 1999");
  TSqlCodeAllocator allocator(&db, "R", "Code", &messenger, "");
  for (int code = 1000; code < 2000; ++code) ASSERT_EQ(allocator.NextCode(false), code);
  EXPECT_EQ(allocator.NextCode(false), 2000 + 1000 + 1);
  EXPECT_EQ(allocator.NextCode(true), 3002);
}

TEST_F(CodeAllocator, UnreadableCodesAreReportedOnceAndRaised) {
  EXPECT_THROW(TSqlCodeAllocator(&db, "R", "Nothing", &messenger, ""), TSqlError);
  EXPECT_THROW(TSqlCodeAllocator(&db, "Missing", "Code", &messenger, ""), TSqlError);
  EXPECT_THROW(TSqlCodeAllocator(&db, "R", "Code", &messenger, " Where Nowhere = 1"), TSqlError);
  ASSERT_EQ(messenger.records().size(), 3u);
  EXPECT_EQ(messenger.records()[2].text, "no such column: Nowhere");
}

}  // namespace
