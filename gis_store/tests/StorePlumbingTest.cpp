// The statement cache and the write-outcome guard every store runs its
// operations through, on a real file read back through a second connection.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "SqlError.h"
#include "SqlFixture.h"
#include "StatementCache.h"
#include "StoreFailures.h"
#include "TTableWux.h"
#include "WriteOutcome.h"

namespace {

using Strings = std::vector<std::string>;

class StorePlumbing : public SqlFile {
 protected:
  void SetUp() override {
    SqlFile::SetUp();
    Sql("Create Table T (a integer, b text); Insert Into T Values (1, 'one')");
  }

  // The statements prepared on the connection and not yet finalized.
  int OpenStatements() {
    int count = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db.get_Db(), nullptr); s != nullptr;
         s = sqlite3_next_stmt(db.get_Db(), s))
      ++count;
    return count;
  }

  void Insert(wuxstore::StatementCache& cache, int a) {
    wuxstore::CachedStatement insert(cache, "Insert Into T Values (?, 'x')");
    insert.Row([&](Tsql_stmt& stmt) { stmt.Write_Int(1, a); });
  }

  bool flag = false;
  wuxstore::WriteOutcome outcome{&db, &messenger, &flag};
};

TEST_F(StorePlumbing, CachePreparesEachTextOnceAndFinalizesWithItsOwner) {
  {
    wuxstore::StatementCache cache(&db, &messenger);
    for (int a = 2; a <= 4; ++a) Insert(cache, a);
    EXPECT_EQ(OpenStatements(), 1);
    {
      // A query of children inside the query of their owner: the text is
      // held, so a second statement is made, and both are kept.
      wuxstore::CachedStatement outer(cache, "Select a From T Order By a");
      ASSERT_TRUE(outer->Step());
      wuxstore::CachedStatement inner(cache, "Select a From T Order By a");
      ASSERT_TRUE(inner->Step());
      EXPECT_EQ(outer->Column_Int(0), inner->Column_Int(0));
    }
    EXPECT_EQ(OpenStatements(), 3);
    {
      // Given back reset: a statement taken again starts at its first row.
      wuxstore::CachedStatement again(cache, "Select a From T Order By a");
      ASSERT_TRUE(again->Step());
      EXPECT_EQ(again->Column_Int(0), 1);
    }
    EXPECT_EQ(OpenStatements(), 3);
  }
  EXPECT_EQ(OpenStatements(), 0);
  EXPECT_EQ(Rows("Select a From T Order By a"), (Strings{"1", "2", "3", "4"}));

  // Without a cache the statement is the use's own.
  {
    wuxstore::CachedStatement own(nullptr, &db, &messenger, "Select a From T");
    EXPECT_TRUE(own->Step());
    EXPECT_EQ(OpenStatements(), 1);
  }
  EXPECT_EQ(OpenStatements(), 0);
}

TEST_F(StorePlumbing, AFailedRowLeavesItsStatementReadyForTheNext) {
  wuxtest::RaiseOnInsert(path, "T", 2);
  wuxstore::StatementCache cache(&db, &messenger);
  Insert(cache, 2);
  EXPECT_THROW(Insert(cache, 3), TSqlError);
  EXPECT_EQ(messenger.lastText(), wuxtest::kInjectedFailure);
  // Reset after the failure: the same statement runs again (and fails
  // again, as the trigger fails every later row).
  EXPECT_THROW(Insert(cache, 4), TSqlError);
  EXPECT_EQ(OpenStatements(), 1);
  EXPECT_EQ(Rows("Select a From T Order By a"), (Strings{"1", "2"}));
}

TEST_F(StorePlumbing, AMissingTableIsReportedWhereItsInsertIsMade) {
  TTableWux missing("Missing", nullptr, "", &db);
  EXPECT_THROW(wuxstore::InsertSql(&missing, &messenger), TSqlError);
  EXPECT_EQ(messenger.texts(), (Strings{"no such table: Missing"}));
  TTableWux table("T", nullptr, "", &db);
  EXPECT_EQ(wuxstore::InsertSql(&table, &messenger), "INSERT INTO \"T\" VALUES (?,?);");
}

TEST_F(StorePlumbing, AScopeMakesTheStateOnceForTheOutermostOperation) {
  struct State {
    explicit State(int n) : n(n) {}
    int n;
  };
  State* slot = nullptr;
  {
    wuxstore::OperationScope<State> outer(slot, 7);
    EXPECT_TRUE(outer.Outermost());
    {
      wuxstore::OperationScope<State> inner(slot, 8);
      EXPECT_FALSE(inner.Outermost());
      EXPECT_EQ(inner->n, 7);
    }
    EXPECT_EQ(slot, &*outer);
  }
  EXPECT_EQ(slot, nullptr);
}

// Each way a write ends: the answer, the flag, what the file keeps.
TEST_F(StorePlumbing, AWriteIsKeptOnlyWhenItStands) {
  struct Case {
    const char* name;
    bool stands;
    bool raises;
    bool kept;
    bool flagged;
  };
  const Case cases[] = {{"stands", true, false, true, false},
                        {"does not stand", false, false, false, false},
                        {"raises", true, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    flag = false;
    messenger.clear();
    const bool kept = outcome.Write("plumbing", [&] {
      Sql("Insert Into T Values (2, 'two')");
      if (c.raises) wuxstore::CachedStatement(nullptr, &db, &messenger, "Select * From Nowhere");
      return c.stands;
    });
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(flag, c.flagged);
    EXPECT_EQ(messenger.texts().size(), c.raises ? 1u : 0u);
    EXPECT_EQ(Rows("Select count(*) From T Where a = 2"), (Strings{c.kept ? "1" : "0"}));
    EXPECT_NE(sqlite3_get_autocommit(db.get_Db()), 0);
    if (c.kept) Sql("Delete From T Where a = 2");
  }
}

TEST_F(StorePlumbing, AnInnerWriteUndoneLeavesTheOuterOneGoingAndAHookHearsFailures) {
  int failures = 0;
  const wuxstore::WriteOutcome counted(&db, &messenger, [&] { ++failures; });
  const bool kept = counted.Write("outer", [&] {
    Sql("Insert Into T Values (2, 'two')");
    EXPECT_FALSE(counted.Write("inner", [&] {
      Sql("Insert Into T Values (3, 'three')");
      wuxstore::CachedStatement(nullptr, &db, &messenger, "Select * From Nowhere");
    }));
  });
  EXPECT_TRUE(kept);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(Rows("Select a From T Order By a"), (Strings{"1", "2"}));
}

// Rows of a batched insert as "a|b|c" texts, NULL as "null".
class BatchedRows : public StorePlumbing {
 protected:
  void SetUp() override {
    StorePlumbing::SetUp();
    Sql("Create Table W (a integer, b real, c text)");
  }

  Strings Stored() {
    return Rows("Select a || '|' || b || '|' || coalesce(c, 'null') From W Order By rowid");
  }
};

TEST_F(BatchedRows, AreWrittenInTheirOrderWithTheLastBatchShorter) {
  TTableWux table("W", nullptr, "", &db);
  const int batch = wuxstore::BatchedInsert::kMaxParameters / 3;
  Strings expected;
  {
    wuxstore::StatementCache cache(&db, &messenger);
    wuxstore::BatchedInsert insert(cache, &table, &messenger);
    for (int a = 0; a < 2 * batch + 5; ++a) {
      // Every third row leaves its text out, whatever the row before it in
      // the same place of a batch held.
      const bool text = a % 3 != 0;
      insert.Add([&](wuxstore::BatchedInsert::Row& row) {
        row.Write_Int(1, a);
        row.Write_Double(2, a + 0.5);
        if (text) row.writeText(3, "t" + std::to_string(a));
      });
      expected.push_back(std::to_string(a) + "|" + std::to_string(a) + ".5|" +
                         (text ? "t" + std::to_string(a) : "null"));
      // Nothing is stepped before a batch is full.
      if (a == batch - 2) {
        EXPECT_EQ(Stored(), Strings{});
      }
    }
    EXPECT_EQ(Stored().size(), static_cast<std::size_t>(2 * batch));
    insert.Finish();
    insert.Finish();
    // The full batch's statement and the last one's, kept by the cache.
    EXPECT_EQ(OpenStatements(), 2);
  }
  EXPECT_EQ(OpenStatements(), 0);
  EXPECT_EQ(Stored(), expected);
}

TEST_F(BatchedRows, NotFinishedAreDroppedAndAFailedBatchIsNotSteppedAgain) {
  TTableWux table("W", nullptr, "", &db);
  wuxstore::StatementCache cache(&db, &messenger);
  const auto add = [](wuxstore::BatchedInsert& insert, int a) {
    insert.Add([&](wuxstore::BatchedInsert::Row& row) {
      row.Write_Int(1, a);
      row.Write_Double(2, 0.0);
      row.writeText(3, "x");
    });
  };
  {
    wuxstore::BatchedInsert dropped(cache, &table, &messenger);
    add(dropped, 1);
    // A column the table does not have is refused as SQLite refuses its bind.
    for (int column : {0, 4}) {
      EXPECT_THROW(
          dropped.Add([&](wuxstore::BatchedInsert::Row& row) { row.Write_Int(column, 1); }),
          TSqlError);
    }
  }
  EXPECT_EQ(Stored(), Strings{});
  EXPECT_EQ(messenger.texts(), Strings(2, "column index out of range"));
  messenger.clear();

  wuxtest::RaiseOnInsert(path, "W", 2);
  wuxstore::BatchedInsert insert(cache, &table, &messenger);
  add(insert, 1);
  add(insert, 2);
  add(insert, 3);
  EXPECT_THROW(insert.Finish(), TSqlError);
  EXPECT_EQ(messenger.texts(), Strings{wuxtest::kInjectedFailure});
  // The failed statement wrote none of its rows and keeps none of them.
  EXPECT_EQ(Stored(), Strings{});
  EXPECT_NO_THROW(insert.Finish());
  EXPECT_EQ(messenger.texts().size(), 1u);
}

TEST_F(StorePlumbing, ReadsAnswerTheirFallbackAfterAFailure) {
  EXPECT_EQ(outcome.Read(-1,
                         [&] {
                           wuxstore::CachedStatement count(nullptr, &db, &messenger,
                                                           "Select count(*) From T");
                           count->Step();
                           return count->Column_Int(0);
                         }),
            1);
  EXPECT_FALSE(flag);
  EXPECT_EQ(outcome.Read(-1,
                         [&] {
                           wuxstore::CachedStatement missing(nullptr, &db, &messenger,
                                                             "Select count(*) From Nowhere");
                           return 5;
                         }),
            -1);
  EXPECT_TRUE(flag);
  flag = false;
  EXPECT_TRUE(outcome.Run([] {}));
  EXPECT_FALSE(outcome.Run([] { throw TSqlError("refused"); }));
  EXPECT_TRUE(flag);
  // Only reported: the answer falls back, nothing is noted.
  flag = false;
  const wuxstore::WriteOutcome reported(&db, &messenger);
  EXPECT_EQ(reported.Read(-1, []() -> int { throw TSqlError("refused"); }), -1);
  EXPECT_FALSE(reported.Write("plumbing", [] { throw TSqlError("refused"); }));
  EXPECT_FALSE(flag);
}

}  // namespace
