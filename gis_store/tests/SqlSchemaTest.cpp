// Schema reading and whole-file maintenance, and the structure databases
// read through them.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SqlError.h"
#include "SqlFixture.h"
#include "StructureFiles.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"
#include "WuxStrUtils.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The cases fix the text GetTableFieldsStr yields. A table-level PRIMARY KEY clause and a column's
// PRIMARY KEY words go, and so does a parenthesised DEFAULT. An unparenthesised default stays,
// leading spaces are trimmed, and a statement with no column list, or an empty one, gives "".
TEST(FieldList, ColumnsWithoutDefaultsAndPrimaryKey) {
  TSqlUtils utils(nullptr);
  struct Case {
    const char* create;
    const char* fields;
  } const cases[] = {
      {"CREATE TABLE t (ID integer PRIMARY KEY, Name text DEFAULT ('x'), Value real)",
       "ID integer, Name text, Value real"},
      {"CREATE TABLE t (a integer, b text, PRIMARY KEY (a, b))", "a integer, b text"},
      {"CREATE TABLE t (Code integer, ID integer PRIMARY KEY, Name text)",
       "Code integer, ID integer, Name text"},
      {"CREATE TABLE t (a integer, b text PRIMARY KEY)", "a integer, b text"},
      {"CREATE TABLE t (a text default 'x', b integer)", "a text default 'x', b integer"},
      {"CREATE TABLE t (  a integer)", "a integer"},
      {"CREATE TABLE t (a numeric(10, 2), b text)", "a numeric(10, 2"},
      {"CREATE TABLE t", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(utils.GetTableFieldsStr(c.create), c.fields) << c.create;
}

using Schema = SqlFile;

// Stored CREATE text comes back with double quotes stripped, so the quoted column name with a
// space loses its quotes. A missing name, or one carrying quotes and SQL, matches no table and
// gives "". FixTableCreateStr drops every double quote, doubled ones included.
TEST_F(Schema, CreateStatementsLoseTheirDoubleQuotes) {
  Sql("Create Table \"Q\" (\"a b\" integer, \"c\" text)");
  EXPECT_EQ(utils.GetTableCreateStr("Q", &db), "CREATE TABLE Q (a b integer, c text)");
  EXPECT_EQ(utils.GetTableCreateStr("Missing", &db), "");
  EXPECT_EQ(utils.GetTableCreateStr("Q' Or '1'='1", &db), "");
  EXPECT_EQ(utils.FixTableCreateStr("\"x\"\"y\""), "xy");
}

// CountFields counts columns as SQLite knows them, so commas in numeric(10, 2) and the ')' in the
// check do not change the count. A missing table or a null database gives 0.
TEST_F(Schema, FieldsAreCountedAsTheDatabaseKnowsThem) {
  Sql("Create Table A (ID integer PRIMARY KEY, Name text DEFAULT ('x'), Value real);"
      "Create Table B (a numeric(10, 2), b text Check (b <> ')'), c)");
  EXPECT_EQ(utils.CountFields("A", &db), 3);
  EXPECT_EQ(utils.CountFields("B", &db), 3);
  EXPECT_EQ(utils.CountFields("Missing", &db), 0);
  EXPECT_EQ(utils.CountFields("A", nullptr), 0);
}

// ListTableNames prefixes "tables: " and puts ", " after each table; views are neither listed nor
// found by TableExists. DeleteTable quietly passes over a missing name, and over one carrying SQL,
// without dropping B.
TEST_F(Schema, TablesAreListedFoundAndDropped) {
  EXPECT_EQ(utils.ListTableNames(&db), "tables: ");
  Sql("Create Table A (x); Create Table B (y); Create View W As Select * From A");
  EXPECT_EQ(utils.ListTableNames(&db), "tables: A, B, ");
  EXPECT_TRUE(utils.TableExists(&db, "A"));
  EXPECT_FALSE(utils.TableExists(&db, "W"));
  EXPECT_FALSE(utils.TableExists(&db, "A' Or '1'='1"));
  utils.DeleteTable(&db, "Missing");
  utils.DeleteTable(&db, "A\"; Drop Table B; --");
  utils.DeleteTable(&db, "A");
  EXPECT_EQ(utils.ListTableNames(&db), "tables: B, ");
  EXPECT_TRUE(messenger.records().empty());
}

// EnsureOneRec inserts a row of defaults only into an empty table, so the second call adds nothing
// and P keeps its one row. A missing table is reported and raises.
TEST_F(Schema, EnsureOneRecAddsARowOnlyToAnEmptyTable) {
  Sql("Create Table O (a integer Default 5, b text); Create Table P (a integer);"
      "Insert Into P Values (1)");
  utils.EnsureOneRec(&db, "O");
  utils.EnsureOneRec(&db, "O");
  utils.EnsureOneRec(&db, "P");
  EXPECT_EQ(Rows("Select * From O"), Strings{"5|NULL"});
  EXPECT_EQ(Rows("Select * From P"), Strings{"1"});
  EXPECT_THROW(utils.EnsureOneRec(&db, "Missing"), TSqlError);
  EXPECT_EQ(messenger.texts(), Strings{"no such table: Missing"});
}

// The second call neither fails nor reports, and the table is there once.
TEST_F(Schema, MetaTableIsMadeOnce) {
  utils.addMetaTable(&db);
  utils.addMetaTable(&db);
  EXPECT_EQ(utils.GetTableCreateStr("android_metadata", &db),
            "CREATE TABLE 'android_metadata' ('locale' TEXT DEFAULT 'en_US')");
  EXPECT_TRUE(messenger.records().empty());
}

// Deleting the large blob leaves free pages, so a vacuum on the open connection shrinks the file;
// Vacuum by path then works on the same file.
TEST_F(Schema, VacuumRunsOnlyOnAnOpenExistingFile) {
  Sql("Create Table T (a); Insert Into T Values (randomblob(100000)); Delete From T");
  const auto before = fs::file_size(path);
  EXPECT_TRUE(utils.Vacuum_db(&db));
  EXPECT_LT(fs::file_size(path), before);
  EXPECT_TRUE(utils.Vacuum(path));

  TwuxDb closed;
  EXPECT_FALSE(utils.Vacuum_db(&closed));
  EXPECT_TRUE(messenger.records().empty());

  const std::string missing = dir.file("missing.sqlite");
  // A missing path answers false, is reported and creates no file.
  EXPECT_FALSE(utils.Vacuum(missing));
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(messenger.texts(), Strings{"unable to open database file"});

  // VACUUM cannot run inside an open transaction; that failure is the second report.
  Sql("Begin");
  EXPECT_FALSE(utils.Vacuum_db(&db));
  Sql("Rollback");
  EXPECT_EQ(messenger.records().size(), 2u);
}

// Write_OneDb writes each stored CREATE statement of the file on its own line. A missing file adds
// nothing and is not created, and a null FILE writes nothing.
TEST_F(Schema, WriteOneDbListsEveryCreateStatementOfAnExistingFile) {
  Sql("Create Table A (x integer); Create Table B (y text)");
  const std::string out = dir.file("out.txt");
  std::FILE* file = std::fopen(out.c_str(), "w");
  ASSERT_NE(file, nullptr);
  utils.Write_OneDb(file, path);
  const std::string missing = dir.file("missing.sqlite");
  utils.Write_OneDb(file, missing);
  utils.Write_OneDb(nullptr, path);
  std::fclose(file);
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "CREATE TABLE A (x integer)\nCREATE TABLE B (y text)\n");
  EXPECT_FALSE(fs::exists(missing));
}

// SetDb answers false for a handle it was given and opens no file of its own. CloseDb answers true
// while a statement is still prepared on the handle, then false once that statement is finalized,
// and false for null.
TEST_F(Schema, HandleSlotsTouchNoConnectionOfTheirs) {
  sqlite3* own = nullptr;
  ASSERT_EQ(sqlite3_open_v2(dir.file("own.sqlite").c_str(), &own,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  EXPECT_FALSE(utils.SetDb(own, dir.file("other.sqlite")));
  EXPECT_FALSE(fs::exists(dir.file("other.sqlite")));
  sqlite3_stmt* open = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(own, "Select 1", -1, &open, nullptr), SQLITE_OK);
  EXPECT_TRUE(utils.CloseDb(own));
  sqlite3_finalize(open);
  EXPECT_FALSE(utils.CloseDb(own));
  EXPECT_FALSE(utils.CloseDb(nullptr));
}

class StructureTables : public ::testing::TestWithParam<const char*> {};

// Each structure file opens read-only, so the create below fails; its report is cleared before the
// table checks.
TEST_P(StructureTables, OpenReadOnlyAndEveryTableReadsAsItsDdlLine) {
  TwuxDb db;
  ASSERT_EQ(db.OpenExisting(wuxtest::StructureFile(GetParam()), true), 1);
  wuxtest::RecordingMessenger messenger;
  TSqlUtils utils(&messenger);
  Tsql_stmt stmt(&messenger);
  stmt.Sql = "Create Table Extra (a integer)";
  EXPECT_FALSE(stmt.Execute(&db));
  EXPECT_TRUE(stmt.Failed());
  messenger.clear();

  const Strings lines = wuxtest::StructureDdl(GetParam());
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    // The table name is the first space-separated word after "CREATE TABLE ".
    std::string rest = line.substr(std::string("CREATE TABLE ").size());
    const std::string table = GetStrField(&rest, " ", 0, 0, false);
    const std::string stored = utils.GetTableCreateStr(table, &db);
    EXPECT_EQ(utils.FixTableCreateStr(stored), line);
    const int columns = static_cast<int>(wuxtest::StoreReader(wuxtest::StructureFile(GetParam()))
                                             .count("Select * From pragma_table_info(?)", {table}));
    EXPECT_EQ(CountStrFields(utils.GetTableFieldsStr(stored), ","), columns) << table;
    EXPECT_EQ(utils.CountFields(table, &db), columns) << table;
    TTableWux descriptor(table, nullptr, "", &db);
    EXPECT_EQ(descriptor.FieldCount(), columns) << table;
  }
  EXPECT_TRUE(messenger.records().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryStructure, StructureTables,
                         ::testing::Values(wuxtest::kGisStructure, wuxtest::kNetworkStructure,
                                           wuxtest::kCadStructure),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
