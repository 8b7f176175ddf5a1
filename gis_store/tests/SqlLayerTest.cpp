// The connection, statement and table-descriptor classes on real files.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SqlError.h"
#include "SqlFixture.h"
#include "StoreFailures.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"

namespace {

namespace fs = std::filesystem;

// set_Db answers 1 when it opens a file and 2 when it opens nothing new. That covers an empty
// path, or the path already open, where the same sqlite3 handle is kept. It answers 0 when the
// open fails, as the next test shows.
TEST(TwuxDbOpen, SamePathKeepsTheConnectionAndAnEmptyPathOpensNothing) {
  wuxtest::TempDir dir;
  TwuxDb db;
  // An empty path answers 2 rather than 0, yet it leaves no handle and DbOk stays false.
  EXPECT_EQ(db.set_Db(""), 2);
  EXPECT_EQ(db.get_Db(), nullptr);
  EXPECT_FALSE(db.DbOk());

  const std::string path = dir.file("new.sqlite");
  ASSERT_FALSE(fs::exists(path));
  EXPECT_EQ(db.set_Db(path), 1);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(db.DbOk());
  EXPECT_EQ(db.get_Path(), path);
  sqlite3* connection = db.get_Db();
  // Asking again for the open path answers 2 and keeps the handle pointer, so no second connection
  // is made.
  EXPECT_EQ(db.set_Db(path), 2);
  EXPECT_EQ(db.get_Db(), connection);
}

// A failed open also drops the connection that was open before: the path is empty and the handle
// is null. ErrorCode and ErrorMsg still hold SQLite's result for the attempt that failed.
TEST(TwuxDbOpen, FailedOpenLeavesThePathEmptyAndKeepsTheResultCode) {
  wuxtest::TempDir dir;
  TwuxDb db;
  ASSERT_EQ(db.set_Db(dir.file("a.sqlite")), 1);
  EXPECT_EQ(db.set_Db(dir.file("no/such/dir/b.sqlite")), 0);
  EXPECT_EQ(db.get_Path(), "");
  EXPECT_EQ(db.get_Db(), nullptr);
  EXPECT_EQ(db.ErrorCode(), SQLITE_CANTOPEN);
  EXPECT_EQ(db.ErrorMsg(), "unable to open database file");
}

// Unlike set_Db, OpenExisting answers 0 for a path with no file and creates none.
TEST(TwuxDbOpen, OpenExistingCreatesNoFileAndReadOnlyRefusesWrites) {
  wuxtest::TempDir dir;
  TwuxDb db;
  const std::string path = dir.file("side.sqlite");
  EXPECT_EQ(db.OpenExisting(path, false), 0);
  EXPECT_FALSE(fs::exists(path));

  ASSERT_EQ(db.set_Db(path), 1);
  wuxtest::RunSql(db.get_Db(), "Create Table T (a integer)");
  db.Close();
  // Opened read-only, the insert below fails at Execute; it is reported once to the messenger and
  // Failed turns true.
  ASSERT_EQ(db.OpenExisting(path, true), 1);
  wuxtest::RecordingMessenger messenger;
  Tsql_stmt stmt(&messenger);
  stmt.Sql = "Insert Into T Values (1)";
  EXPECT_FALSE(stmt.Execute(&db));
  EXPECT_TRUE(stmt.Failed());
  EXPECT_EQ(messenger.records().size(), 1u);
}

// CopyDb shares the first object's handle and path; destroying the first owner must leave the
// handle open, since the second still executes on it.
TEST(TwuxDbOpen, CopiedConnectionIsClosedOnceWhoeverLetsGoFirst) {
  wuxtest::TempDir dir;
  auto first = std::make_unique<TwuxDb>();
  ASSERT_EQ(first->set_Db(dir.file("a.sqlite")), 1);
  TwuxDb second;
  second.CopyDb(first.get(), "");
  EXPECT_EQ(second.get_Db(), first->get_Db());
  EXPECT_EQ(second.get_Path(), first->get_Path());
  first.reset();

  Tsql_stmt stmt;
  stmt.Sql = "Create Table T (a integer)";
  stmt.Execute(&second);
  EXPECT_FALSE(stmt.Failed());
  // Close on the copy closes the shared handle and nulls it.
  second.Close();
  EXPECT_EQ(second.get_Db(), nullptr);

  TwuxDb closed;
  TwuxDb third;
  // Copying from a closed TwuxDb brings no handle, even when a path is given.
  third.CopyDb(&closed, dir.file("x.sqlite"));
  EXPECT_FALSE(third.DbOk());
  EXPECT_EQ(third.get_Db(), nullptr);
}

// The null descriptor has fixed names, points at Db_null (whose handle is null), has no next table
// and counts no fields.
TEST(NullObjects, NullTableHasItsNamesAndNoDatabase) {
  EXPECT_EQ(TableWux_null().TableName(), "NullTable");
  EXPECT_EQ(TableWux_null().KeyField(), "nokey");
  EXPECT_EQ(TableWux_null().get_Db(), &Db_null());
  EXPECT_EQ(TableWux_null().NextTable(), nullptr);
  EXPECT_EQ(Db_null().get_Db(), nullptr);
  EXPECT_EQ(TableWux_null().FieldCount(), 0);
}

using Statement = SqlFile;

// Execute answers true only when the statement yields a row. A savepoint, a release, a select with
// no match and a delete that removes nothing all answer false without failing.
TEST_F(Statement, ExecuteAnswersWhetherRowsCameBack) {
  Sql("Create Table T (a integer); Insert Into T Values (1)");
  struct Case {
    const char* sql;
    bool rows;
  } const cases[] = {{"Savepoint S", false},
                     {"Release S", false},
                     {"Select * From T", true},
                     {"Select * From T Where a = 2", false},
                     {"Delete From T Where a = 2", false}};
  for (const Case& c : cases) {
    Tsql_stmt stmt(&messenger);
    stmt.Sql = c.sql;
    EXPECT_EQ(stmt.Execute(&db), c.rows) << c.sql;
    EXPECT_FALSE(stmt.Failed()) << c.sql;
  }
  EXPECT_TRUE(messenger.records().empty());
}

// With no handle, or a null TwuxDb pointer, nothing is prepared: Execute answers false and Failed
// is set, but nothing reaches the messenger.
TEST_F(Statement, ExecuteOnAClosedDatabasePreparesNothingAndFails) {
  TwuxDb closed;
  Tsql_stmt stmt(&messenger);
  stmt.Sql = "Select 1";
  EXPECT_FALSE(stmt.Execute(&closed));
  EXPECT_TRUE(stmt.Failed());
  EXPECT_FALSE(stmt.Execute(nullptr));
  EXPECT_TRUE(messenger.records().empty());
}

// The report carries SQLite's message with an empty caption; the same object's next successful
// Execute clears Failed.
TEST_F(Statement, FailedDeleteIsReportedOnceAndSeenThroughFailed) {
  Tsql_stmt stmt(&messenger);
  stmt.Sql = "Delete From Missing";
  EXPECT_FALSE(stmt.Execute(&db));
  EXPECT_TRUE(stmt.Failed());
  ASSERT_EQ(messenger.records().size(), 1u);
  EXPECT_EQ(messenger.records()[0].text, "no such table: Missing");
  EXPECT_EQ(messenger.records()[0].caption, "");
  stmt.Sql = "Select 1";
  EXPECT_TRUE(stmt.Execute(&db));
  EXPECT_FALSE(stmt.Failed());
}

// Prepare, Step and the binders report first and then throw TSqlError. Step after a failed Prepare
// answers false and does not throw.
TEST_F(Statement, PrepareAndStepFailuresAreReportedAndRaised) {
  Sql("Create Table T (a integer); Create Unique Index TA On T (a); Insert Into T Values (1)");
  Tsql_stmt stmt(&messenger);
  EXPECT_THROW(stmt.Prepare(&db, "Select * From Missing"), TSqlError);
  EXPECT_FALSE(stmt.Step());

  stmt.Prepare(&db, "Insert Into T Values (?)");
  stmt.Write_Int(1, 1);
  EXPECT_THROW(stmt.Step(), TSqlError);
  // ResultCode keeps the extended code; its low eight bits give the primary SQLITE_CONSTRAINT.
  EXPECT_EQ(stmt.ResultCode() & 0xff, SQLITE_CONSTRAINT);
  // Finalize answers true after the failed step; after clean runs, as in later tests, it answers
  // false.
  EXPECT_TRUE(stmt.Finalize());
  stmt.Prepare(&db, "Insert Into T Values (?)");
  // The statement has one placeholder, so binding index 2 is refused by SQLite.
  EXPECT_THROW(stmt.Write_Int(2, 1), TSqlError);

  ASSERT_EQ(messenger.records().size(), 3u);
  EXPECT_EQ(messenger.records()[0].text, "no such table: Missing");
  EXPECT_EQ(messenger.records()[1].text, "UNIQUE constraint failed: T.a");
  EXPECT_EQ(messenger.records()[2].text, "column index out of range");
  for (const auto& record : messenger.records()) EXPECT_EQ(record.caption, "");

  // With no messenger, failures still raise.
  Tsql_stmt silent;
  EXPECT_THROW(silent.Prepare(&db, "Select * From Missing"), TSqlError);
}

// Insert counts the table's fields and writes one placeholder for each, with the table name in
// double quotes; T has three fields, hence (?,?,?).
TEST_F(Statement, InsertPreparesOnePlaceholderPerFieldAndRowsGoIn) {
  Sql("Create Table T (a integer, b text, c blob)");
  TTableWux table("T", nullptr, "a", &db);
  Tsql_stmt stmt(&messenger);
  ASSERT_TRUE(stmt.Insert(&table));
  EXPECT_EQ(stmt.Sql, "INSERT INTO \"T\" VALUES (?,?,?);");
  const char bytes[] = {'x', '\0', 'y'};
  for (int i = 1; i <= 2; ++i) {
    stmt.Write_Int(1, i);
    stmt.writeText(2, std::string("ab\0cd", 5));
    stmt.writeBlob(3, bytes, 3);
    // An insert step yields no row, so Step answers false. Reset lets the same prepared insert
    // take the next round of bindings.
    EXPECT_FALSE(stmt.Step());
    stmt.Reset();
  }
  EXPECT_FALSE(stmt.Finalize());

  const auto rows = Reader().rows("Select a, b, c From T Order By a");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][0].integer, 2);
  // Read back through the reader, the text with an inner NUL shows only "ab". The blob's three
  // bytes, NUL included, come back whole.
  EXPECT_EQ(rows[1][1].text, "ab");
  EXPECT_EQ(rows[1][2].text, std::string(bytes, 3));
}

// A missing table counts no fields, so Insert answers false and leaves Sql as it was; a null table
// does the same, with no report.
TEST_F(Statement, InsertOnATableWithoutFieldsPreparesNothing) {
  TTableWux table("Missing", nullptr, "", &db);
  Tsql_stmt stmt(&messenger);
  stmt.Sql = "kept";
  EXPECT_FALSE(stmt.Insert(&table));
  EXPECT_EQ(stmt.Sql, "kept");
  EXPECT_FALSE(stmt.Insert(nullptr));
  EXPECT_TRUE(messenger.records().empty());
}

TEST_F(Statement, ColumnsReadBackWithNullAsEmptyText) {
  Sql("Create Table T (a integer, b varchar(20), r real, c blob);"
      "Insert Into T Values (7, NULL, 2.5, x'00ff')");
  // Tsql_stmt2 holds its database from construction, and Prepare2 prepares whatever is in Sql.
  Tsql_stmt2 stmt(&db, &messenger);
  stmt.Sql = "Select a, b, r, c, a + 1 As n From T";
  stmt.Prepare2();
  ASSERT_TRUE(stmt.Step());
  EXPECT_EQ(stmt.Column_Count(), 5u);
  EXPECT_EQ(stmt.Column_Int(0), 7);
  // A NULL column reads as empty text.
  EXPECT_EQ(stmt.Column_Text(1), "");
  EXPECT_EQ(stmt.Column_Double(2), 2.5);
  ASSERT_EQ(stmt.Column_Size(3), 2);
  const auto* blob = static_cast<const unsigned char*>(stmt.Column_Blob(3));
  EXPECT_EQ(blob[0], 0x00);
  EXPECT_EQ(blob[1], 0xff);
  EXPECT_EQ(stmt.Column_Name(4), "n");
  // Column_Type gives the declared type; an expression column has no declared type and gives "".
  EXPECT_EQ(stmt.Column_Type(1), "varchar(20)");
  EXPECT_EQ(stmt.Column_Type(4), "");
  EXPECT_FALSE(stmt.Step());
  stmt.Finalize();
  // Once finalized, the statement has no columns: the name reads empty and the count is 0.
  EXPECT_EQ(stmt.Column_Name(0), "");
  EXPECT_EQ(stmt.Column_Count(), 0u);
}

// A column's number comes back only from an integer or a real, and agrees
// with the type test and the real reader; a text, even one of digits, a
// NULL and a blob have none, and a column outside the result raises.
TEST_F(Statement, ANumberIsReadOnlyFromAnIntegerOrAReal) {
  // The columns have no declared types, so each value keeps its own storage class: '3' stays text
  // and x'01' stays a blob. The large integer is only compared with Column_Double, not with its
  // exact value.
  Sql("Create Table T (a, b, c, d, e);"
      "Insert Into T Values (7, -2.5, '3', NULL, x'01');"
      "Insert Into T Values (9007199254740993, 1e308, 'x', 0.0, '')");
  Tsql_stmt2 stmt(&db, &messenger);
  stmt.Sql = "Select a, b, c, d, e From T Order By rowid";
  stmt.Prepare2();
  while (stmt.Step()) {
    for (int column = 0; column < 5; ++column) {
      SCOPED_TRACE(column);
      const std::optional<double> number = stmt.Column_Number(column);
      // Column_Number has a value exactly when Column_IsNumber says so.
      ASSERT_EQ(number.has_value(), stmt.Column_IsNumber(column));
      if (number) {
        EXPECT_EQ(*number, stmt.Column_Double(column));
      }
    }
  }
  // Reset rewinds the statement to the first row.
  stmt.Reset();
  ASSERT_TRUE(stmt.Step());
  EXPECT_EQ(stmt.Column_Number(0), std::optional<double>(7.0));
  EXPECT_EQ(stmt.Column_Number(1), std::optional<double>(-2.5));
  for (int column : {2, 3, 4}) EXPECT_EQ(stmt.Column_Number(column), std::nullopt);
  EXPECT_THROW(stmt.Column_Number(5), TSqlError);
}

// Destroying a stepped statement finalizes it, so no statement is left on the connection and Close
// can release the file.
TEST_F(Statement, AbandonedStatementLeavesTheConnectionClosable) {
  Sql("Create Table T (a integer); Insert Into T Values (1); Insert Into T Values (2)");
  {
    Tsql_stmt stmt(&messenger);
    stmt.Prepare(&db, "Select a From T");
    ASSERT_TRUE(stmt.Step());
  }
  EXPECT_EQ(sqlite3_next_stmt(db.get_Db(), nullptr), nullptr);
  db.Close();
  // Nothing holds the file any more: another connection may lock it whole.
  EXPECT_NO_THROW(wuxtest::ExclusiveLock lock(path));
}

// The TwuxDb leaves scope while the statement still has a current row, and that row stays
// readable.
TEST(StatementLife, StatementMayOutliveItsConnection) {
  wuxtest::TempDir dir;
  Tsql_stmt stmt;
  {
    TwuxDb db;
    ASSERT_EQ(db.set_Db(dir.file("a.sqlite")), 1);
    stmt.Prepare(&db, "Select 1 Union All Select 2");
    ASSERT_TRUE(stmt.Step());
  }
  // The connection is freed once the statement is finalized.
  EXPECT_EQ(stmt.Column_Int(0), 1);
  EXPECT_FALSE(stmt.Finalize());
}

// Each descriptor given a head pointer puts itself at the front of the list, so the walk yields
// the reverse of construction order.
TEST_F(Statement, DescriptorsLinkAtTheHeadOfTheirList) {
  TTableWux* head = nullptr;
  TTableWux a("A", &head, "ID", &db);
  TTableWux b("B", &head, "ID", &db);
  TTableWux c("C", &head, "ID", &db);
  std::vector<std::string> names;
  for (TTableWux* t = head; t != nullptr; t = t->NextTable()) names.push_back(t->TableName());
  EXPECT_EQ(names, (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_TRUE(a.DeleteFilter.empty());
}

// A count of 0 is tried again on the next call. Once four fields are found the count is kept, even
// after the table is dropped. The parenthesised type and the ')' inside the check do not add
// fields.
TEST_F(Statement, FieldCountOfAMissingTableIsCountedAgain) {
  TTableWux table("Later", nullptr, "a", &db);
  EXPECT_EQ(table.FieldCount(), 0);
  Sql("Create Table Later (a integer, b numeric(10, 2), c text Check (c <> ')'), d)");
  EXPECT_EQ(table.FieldCount(), 4);
  Sql("Drop Table Later");
  EXPECT_EQ(table.FieldCount(), 4);
  EXPECT_TRUE(messenger.records().empty());
}

}  // namespace
