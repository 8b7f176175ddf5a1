// Writes that fail part-way, for every way a write can fail on a real file:
// each failure is reported once with an empty caption and raised (or
// answered false by a write that has a result), and the file stays as it
// was, with no transaction left open.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FaultVfs.h"
#include "SqlError.h"
#include "SqlFixture.h"
#include "StoreFailures.h"
#include "StoreSql.h"
#include "TSqlSavepoint.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"

namespace {

using Strings = std::vector<std::string>;

// Each injector is one way of making a write fail on a real file; Inject turns it into the
// matching setup before the operation runs.
enum class Injector { UniqueIndex, RaisingTrigger, QueryOnly, LockElsewhere, FullFile };
// The store writes under test, each run by Run through the helpers, statements or savepoint guard
// it names.
enum class Operation {
  RowsInSavepoint,
  WriteIndexedString,
  DeleteCodedData,
  DeleteRecord,
  SetSelectFlag,
  UpdateField,
  Execute
};

// Gives the enumerator's own spelling, shared by PrintTo and the instantiation's name generator so
// both show a case as, for example, "QueryOnly_Execute"; the empty string is reached only by a
// value outside the enum.
const char* Name(Injector injector) {
  switch (injector) {
    case Injector::UniqueIndex:
      return "UniqueIndex";
    case Injector::RaisingTrigger:
      return "RaisingTrigger";
    case Injector::QueryOnly:
      return "QueryOnly";
    case Injector::LockElsewhere:
      return "LockElsewhere";
    case Injector::FullFile:
      return "FullFile";
  }
  return "";
}

const char* Name(Operation operation) {
  switch (operation) {
    case Operation::RowsInSavepoint:
      return "RowsInSavepoint";
    case Operation::WriteIndexedString:
      return "WriteIndexedString";
    case Operation::DeleteCodedData:
      return "DeleteCodedData";
    case Operation::DeleteRecord:
      return "DeleteRecord";
    case Operation::SetSelectFlag:
      return "SetSelectFlag";
    case Operation::UpdateField:
      return "UpdateField";
    case Operation::Execute:
      return "Execute";
  }
  return "";
}

// One parameter of FailedWrite: the fault to set up and the write that must run into it.
struct Case {
  Injector injector;
  Operation operation;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << Name(c.injector) << "_" << Name(c.operation);
}

// Only these pairs run, each an operation that the injector's fault actually reaches; a unique
// index or an insert trigger, for instance, is paired only with writes that add or change the
// indexed or inserted rows.
const Case kCases[] = {
    {Injector::UniqueIndex, Operation::RowsInSavepoint},
    {Injector::UniqueIndex, Operation::WriteIndexedString},
    {Injector::UniqueIndex, Operation::UpdateField},
    {Injector::RaisingTrigger, Operation::RowsInSavepoint},
    {Injector::RaisingTrigger, Operation::WriteIndexedString},
    {Injector::QueryOnly, Operation::RowsInSavepoint},
    {Injector::QueryOnly, Operation::WriteIndexedString},
    {Injector::QueryOnly, Operation::DeleteCodedData},
    {Injector::QueryOnly, Operation::DeleteRecord},
    {Injector::QueryOnly, Operation::SetSelectFlag},
    {Injector::QueryOnly, Operation::UpdateField},
    {Injector::QueryOnly, Operation::Execute},
    {Injector::LockElsewhere, Operation::RowsInSavepoint},
    {Injector::LockElsewhere, Operation::WriteIndexedString},
    {Injector::LockElsewhere, Operation::DeleteCodedData},
    {Injector::LockElsewhere, Operation::SetSelectFlag},
    {Injector::LockElsewhere, Operation::UpdateField},
    {Injector::FullFile, Operation::RowsInSavepoint},
    {Injector::FullFile, Operation::WriteIndexedString},
};

// Each parameter gets fresh tables T and Queries, then Inject sets up the fault and Run performs
// the write, with failures reported to the fixture's messenger.
class FailedWrite : public SqlFile, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    SqlFile::SetUp();
    // Seed rows picked for the operations: "Code < 100" matches k1 and k2 but not k3 (105), k2
    // alone has Flag 1, and Queries row 2 holds 'taken' for the unique index to refuse.
    Sql("Create Table T (ID text, Code integer, Name text, Flag integer);"
        "Insert Into T Values ('k1', 1, 'one', 0); Insert Into T Values ('k2', 2, 'two', 1);"
        "Insert Into T Values ('k3', 105, 'three', 0);"
        "Create Table Queries (Query_ID integer, QueryText text);"
        "Insert Into Queries Values (1, 'old'); Insert Into Queries Values (2, 'taken')");
  }

  // Sets the failure up for the operation; a lock held elsewhere is
  // returned, to be let go before the file is read back.
  std::unique_ptr<wuxtest::ExclusiveLock> Inject(const Case& c) {
    // WriteIndexedString is the only operation on Queries, so its fault goes on that table and
    // every other operation's on T.
    const bool queries = c.operation == Operation::WriteIndexedString;
    switch (c.injector) {
      case Injector::UniqueIndex:
        if (queries) {
          wuxtest::AddUniqueIndex(path, "Queries", {"QueryText"});
        } else {
          // A unique Code makes RowsInSavepoint collide at its sixth row: i = 5 gives Code 100 + 5
          // = 105, which k3 already holds; UpdateField writes Name, so its index is on Name
          // instead.
          wuxtest::AddUniqueIndex(path, "T",
                                  {c.operation == Operation::UpdateField ? "Name" : "Code"});
        }
        break;
      case Injector::RaisingTrigger:
        wuxtest::RaiseOnInsert(path, queries ? "Queries" : "T", queries ? 1 : 3);
        break;
      case Injector::QueryOnly:
        // Puts the store's own connection into query-only mode, so its next write is refused by
        // SQLite itself.
        wuxtest::SetQueryOnly(db.get_Db(), true);
        break;
      case Injector::LockElsewhere:
        // The lock is handed back at once, skipping the null return below, so the test can let it
        // go before checking.
        return std::make_unique<wuxtest::ExclusiveLock>(path);
      case Injector::FullFile:
        wuxtest::MakeFileFull(db.get_Db());
        break;
    }
    // Every other injector leaves nothing behind that the test must release.
    return nullptr;
  }

  // Runs the operation; true when it raised or answered its failure.
  bool Run(Operation operation) {
    // 200 rows carrying a 2000-character name each add about 400,000 bytes, far more than one
    // page, so a full file cannot take them.
    const std::string big(2000, 'x');
    try {
      switch (operation) {
        case Operation::RowsInSavepoint: {
          // If a Step raises, the guard leaves scope unreleased and the rows already written in it
          // are rolled back.
          TSqlSavepoint savepoint(&db, "writerows", &messenger);
          Tsql_stmt stmt(&messenger);
          // Prepares an insert of four columns, bound 1 to 4 and stepped once per row, then reset
          // for the next.
          SqlUtils_InsertSql(&stmt, &db, "T", 4);
          for (int i = 0; i < 200; ++i) {
            stmt.writeText(1, "b" + std::to_string(i));
            stmt.Write_Int(2, 100 + i);
            stmt.writeText(3, big + std::to_string(i));
            stmt.Write_Int(4, 0);
            stmt.Step();
            stmt.Reset();
          }
          stmt.Finalize();
          savepoint.Release();
          // A write that got through answers false, which fails the test's expectation of a
          // failure.
          return false;
        }
        case Operation::WriteIndexedString:
          // A text of many pages, which a full file has no room for; the
          // unique index refuses the text another row holds.
          utils.WriteIndexedString(
              &queries, 1,
              GetParam().injector == Injector::UniqueIndex ? "taken" : std::string(100000, 'q'));
          return false;
        case Operation::DeleteCodedData:
          utils.DeleteCodedData(&table, "Code", 2, "");
          return false;
        case Operation::DeleteRecord:
          // Matches k1 and k2, so a refused delete would have touched two rows.
          utils.DeleteRecord(&table, "Code < 100");
          return false;
        case Operation::SetSelectFlag: {
          TSelectField select(&table, "Flag", "ID");
          utils.SetSelectFlag(&select, "k3");
          return false;
        }
        case Operation::UpdateField:
          // UpdateField answers its failure with false rather than raising, so its result is
          // turned round into "failed".
          return !utils.UpdateField(&table, "Name", "same", "");
        case Operation::Execute: {
          Tsql_stmt stmt(&messenger);
          stmt.Sql = "Delete From T";
          stmt.Execute(&db);
          // Execute leaves its failure in Failed() instead of raising it.
          return stmt.Failed();
        }
      }
    } catch (const TSqlError&) {
      return true;
    }
    return false;
  }

  // Descriptors of both seeded tables on the store's connection, keyed by ID and Query_ID.
  TTableWux table{"T", nullptr, "ID", &db};
  TTableWux queries{"Queries", nullptr, "Query_ID", &db};
};

TEST_P(FailedWrite, IsReportedOnceAndLeavesTheFileAsBefore) {
  // Both tables are read before Inject, so the comparisons below hold the file to its state before
  // the fault was set up.
  const Strings before = Rows("Select * From T Order By rowid");
  const Strings queriesBefore = Rows("Select * From Queries Order By rowid");
  auto lock = Inject(GetParam());

  EXPECT_TRUE(Run(GetParam().operation));
  if (lock) lock->release();

  // Exactly one record, so the failure was neither lost nor reported again by an outer layer; the
  // recorded texts are printed if not.
  ASSERT_EQ(messenger.records().size(), 1u) << ::testing::PrintToString(messenger.texts());
  EXPECT_EQ(messenger.records()[0].caption, "");
  // A nonzero autocommit means no transaction is left open on the store's connection.
  EXPECT_NE(sqlite3_get_autocommit(db.get_Db()), 0);
  EXPECT_EQ(Rows("Select * From T Order By rowid"), before);
  EXPECT_EQ(Rows("Select * From Queries Order By rowid"), queriesBefore);
}

// Names each instance after its case, so a failing run shows which injector and operation it was.
INSTANTIATE_TEST_SUITE_P(EveryInjector, FailedWrite, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           return std::string(Name(info.param.injector)) + "_" +
                                  Name(info.param.operation);
                         });

// Nested guards: the unreleased inner one undoes only its Delete, the released outer one commits 2
// and 3 after it, and an abandoned guard drops 4; none of this is a failure, so nothing is
// reported.
TEST_F(SqlFile, SavepointGuardPutsTheFileBackUnlessReleased) {
  Sql("Create Table T (a integer); Insert Into T Values (1)");
  {
    TSqlSavepoint outer(&db, "outer", &messenger);
    Sql("Insert Into T Values (2)");
    {
      TSqlSavepoint inner(&db, "inner", &messenger);
      Sql("Delete From T");
    }
    // The outer guard's transaction is still open after the inner one rolled back.
    EXPECT_EQ(sqlite3_get_autocommit(db.get_Db()), 0);
    Sql("Insert Into T Values (3)");
    outer.Release();
  }
  EXPECT_EQ(Rows("Select a From T Order By a"), (Strings{"1", "2", "3"}));
  {
    TSqlSavepoint abandoned(&db, "abandoned", &messenger);
    Sql("Insert Into T Values (4)");
  }
  EXPECT_EQ(Rows("Select a From T Order By a"), (Strings{"1", "2", "3"}));
  EXPECT_NE(sqlite3_get_autocommit(db.get_Db()), 0);
  EXPECT_TRUE(messenger.records().empty());
}

TEST_F(SqlFile, ReleaseRefusedByALockIsRolledBackByTheGuard) {
  Sql("Create Table T (a integer); Insert Into T Values (1)");
  wuxtest::StoreReader reader(path);
  {
    TSqlSavepoint savepoint(&db, "held", &messenger);
    Sql("Insert Into T Values (2)");
    // A reader in the middle of a query keeps the writer from committing.
    wuxtest::TestConnection other(path, wuxtest::TestConnection::Mode::ReadOnly);
    other.run("Begin; Select * From T");
    // The refused release raises, and the guard's destructor then rolls back, leaving only 1 and
    // one report.
    EXPECT_THROW(savepoint.Release(), TSqlError);
  }
  EXPECT_NE(sqlite3_get_autocommit(db.get_Db()), 0);
  EXPECT_EQ(Rows("Select a From T"), Strings{"1"});
  EXPECT_EQ(messenger.records().size(), 1u);
}

// As above, but the reader's transaction stays open while the writer's state is checked.
TEST_F(SqlFile, GuardEndsTheTransactionWhileAReaderStillHoldsTheFile) {
  Sql("Create Table T (a integer); Insert Into T Values (1)");
  wuxtest::TestConnection other(path, wuxtest::TestConnection::Mode::ReadOnly);
  {
    TSqlSavepoint savepoint(&db, "held", &messenger);
    Sql("Insert Into T Values (2)");
    other.run("Begin; Select * From T");
    EXPECT_THROW(savepoint.Release(), TSqlError);
  }
  // The reader is still there: the writer's connection must not keep the
  // transaction, and with it the lock, open behind it.
  EXPECT_NE(sqlite3_get_autocommit(db.get_Db()), 0);
  // With the reader done, the file is free again and the next insert commits.
  other.run("Commit");
  EXPECT_EQ(Rows("Select a From T"), Strings{"1"});
  Sql("Insert Into T Values (3)");
  EXPECT_EQ(Rows("Select a From T"), (Strings{"1", "3"}));
}

// The fault VFS the default before the file opens.
class SqlFileWithFaults : public SqlFile {
 protected:
  const wuxtest::FaultVfsDefault faultDefault;
  wuxtest::FaultVfs& vfs = wuxtest::FaultVfs::Instance();
};

// A read failure inside a guard makes SQLite roll the whole transaction back; later writes in the
// same guard are refused with a message instead of committing one by one, Release still raises,
// and writes work again once the guard is gone.
TEST_F(SqlFileWithFaults, WritesAreRefusedWhileSavepointsOutliveTheirTransaction) {
  // A statement of the SQL layer, which raises its failures.
  auto run = [&](const std::string& sql) {
    Tsql_stmt stmt(&messenger);
    stmt.Prepare(&db, sql);
    while (stmt.Step()) {
    }
  };
  Sql("Create Table T (a integer); Insert Into T Values (1)");
  // Another connection's change: the next read goes to the file.
  wuxtest::TestConnection(path, wuxtest::TestConnection::Mode::ReadWrite)
      .run("Pragma user_version = 1");
  {
    TSqlSavepoint savepoint(&db, "write", &messenger);
    {
      // The failure of a read SQLite answers by rolling everything back,
      // taken by a lookup for "nothing there".
      const wuxtest::ArmedFault fault(wuxtest::kFaultRead, 1, SQLITE_IOERR);
      EXPECT_THROW(run("Select * From T"), TSqlError);
    }
    ASSERT_NE(sqlite3_get_autocommit(db.get_Db()), 0);
    // The rest of the write would commit row by row.
    EXPECT_THROW(run("Insert Into T Values (2)"), TSqlError);
    EXPECT_EQ(messenger.lastText(), "the transaction was rolled back by an earlier failure");
    EXPECT_EQ(Rows("Select a From T"), Strings{"1"});
    EXPECT_THROW(savepoint.Release(), TSqlError);
  }
  // The guard has left scope, so the refusal is lifted and the insert commits.
  Sql("Insert Into T Values (3)");
  EXPECT_EQ(Rows("Select a From T Order By a"), (Strings{"1", "3"}));
}

// The open savepoints are counted with the connection: every object that
// holds it (CopyDb) is refused, another connection to the file is not.
TEST_F(SqlFileWithFaults, RefusalFollowsTheConnectionNotTheFile) {
  // Same runner as above but on a chosen connection object.
  auto run = [&](TwuxDb* on, const std::string& sql) {
    Tsql_stmt stmt(&messenger);
    stmt.Prepare(on, sql);
    while (stmt.Step()) {
    }
  };
  Sql("Create Table T (a integer); Insert Into T Values (1)");
  // The copy shares db's connection, so it carries that connection's open savepoints.
  TwuxDb copy;
  copy.CopyDb(&db, "");
  TwuxDb other;
  // A second, independent connection to the same file; set_Db answers 1 when it opens.
  ASSERT_EQ(other.set_Db(path), 1);
  wuxtest::TestConnection(path, wuxtest::TestConnection::Mode::ReadWrite)
      .run("Pragma user_version = 1");
  {
    TSqlSavepoint savepoint(&db, "write", &messenger);
    {
      const wuxtest::ArmedFault fault(wuxtest::kFaultRead, 1, SQLITE_IOERR);
      EXPECT_THROW(run(&db, "Select * From T"), TSqlError);
    }
    ASSERT_NE(sqlite3_get_autocommit(db.get_Db()), 0);
    EXPECT_THROW(run(&copy, "Insert Into T Values (2)"), TSqlError);
    EXPECT_EQ(messenger.lastText(), "the transaction was rolled back by an earlier failure");
    // The rolled-back transaction holds no lock, so a separate connection writes freely.
    EXPECT_NO_THROW(run(&other, "Insert Into T Values (3)"));
    EXPECT_THROW(savepoint.Release(), TSqlError);
  }
  // Once the guard ends, the shared connection writes again; 2 never made it, giving 1, 3 and 4.
  run(&copy, "Insert Into T Values (4)");
  EXPECT_EQ(Rows("Select a From T Order By a"), (Strings{"1", "3", "4"}));
}

}  // namespace
