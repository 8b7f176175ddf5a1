/*
 * Tests for the upgrade path, in which Tdbfuncs rebuilds a target SQLite store to match a
 * structure store and TUpdateDB.UpdateFile drives that work for one file name looked up in a
 * structure directory. Each test builds its files with MakeDb or copies a stored structure, then
 * runs the upgrade. Results are read back through StoreReader, CreateSql and Tables, and reported
 * errors are taken from the fixture's messenger. Every Tdbfuncs gets the fixture's utils and
 * messenger, and TUpdateDB reaches Tdbfuncs only through the pointer it is given. Failure cases
 * hold a RefusingConnections for the length of the call under test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SqlError.h"
#include "SqlValues.h"
#include "StoreFailures.h"
#include "StructureFiles.h"
#include "TwuxDb.h"
#include "UpgradeFixture.h"

namespace upgradetest {
namespace {

using wuxtest::SqlRow;
using wuxtest::SqlValue;

using wuxtest::Blob;
using wuxtest::Int;
using wuxtest::Text;

// Expected value for cells that hold SQL NULL in the row comparisons below.
const SqlValue Null;

// The old layouts and rows every upgrade test starts from: a table gaining
// a column, one losing a column, one with its columns reordered, one that
// differs only in double quotes and one the structure leaves alone.
void MakeOldTarget(const std::string& path) {
  // The Removed blob is four bytes long, and the upgrade test compares it byte for byte. A copy
  // that stopped at the first zero byte would fail that check.
  MakeDb(path,
         {"CREATE TABLE Added (Code integer, Name text)",
          "CREATE TABLE Removed (Code integer, Gone text, Data blob)",
          "CREATE TABLE Reordered (A integer, B text, C real)",
          "CREATE TABLE \"Quoted\" (\"Code\" integer, Name text)", "CREATE TABLE Same (X integer)",
          "INSERT INTO Added VALUES (1, 'one'), (2, NULL), (NULL, '007')",
          "INSERT INTO Removed VALUES (1, 'x', x'00FF0061'), (2, NULL, NULL)",
          "INSERT INTO Reordered VALUES (1, 'b1', 1.5), (NULL, NULL, NULL)",
          "INSERT INTO Quoted VALUES (5, 'q')", "INSERT INTO Same VALUES (9)"});
}

// Against the old target, Added gains Extra and Removed loses Gone. Removed's kept columns also
// differ in letter case (code, DATA), Reordered moves C first and adds Z, Quoted differs only in
// quoting, Same is identical and Fresh is new.
void MakeNewStructure(const std::string& path) {
  MakeDb(path, {"CREATE TABLE Added (Code integer, Name text, Extra real)",
                "CREATE TABLE Removed (code integer, DATA blob)",
                "CREATE TABLE Reordered (C real, Z text, A integer, B text)",
                "CREATE TABLE Quoted (Code integer, Name text)", "CREATE TABLE Same (X integer)",
                "CREATE TABLE Fresh (Code integer, Note text)"});
}

// Rows must survive by column name: new columns come back NULL, dropped columns vanish, and
// case-differing names still match, so Removed keeps Code 1 and its blob.
TEST_F(UpgradeTest, RebuildsChangedTablesAndCarriesValuesByName) {
  MakeOldTarget(targetPath());
  MakeNewStructure(structPath());
  // Taken before the upgrade so that the check near the end can prove Quoted kept its quoted
  // CREATE text. That means a difference in quoting alone does not count as a change.
  const std::string quotedBefore = CreateSql(targetPath(), "Quoted");
  Tdbfuncs funcs(&utils, &messenger);
  TUpdateDB updater(&funcs, structDir());

  ASSERT_TRUE(updater.UpdateFile(targetDir(), "App.sqlite"));

  wuxtest::StoreReader reader(targetPath());
  const auto rows = [&](const std::string& table) {
    // Ordering by rowid keeps insertion order, so whole row vectors can be compared.
    return reader.rows("SELECT * FROM " + table + " ORDER BY rowid");
  };
  EXPECT_EQ(rows("Added"),
            (std::vector<SqlRow>{
                {Int(1), Text("one"), Null}, {Int(2), Null, Null}, {Null, Text("007"), Null}}));
  EXPECT_EQ(rows("Removed"),
            (std::vector<SqlRow>{{Int(1), Blob(std::string("\0\xFF\0a", 4))}, {Int(2), Null}}));
  // The float cell is built field by field with type SQLITE_FLOAT.
  SqlValue real;
  real.type = SQLITE_FLOAT;
  real.real = 1.5;
  EXPECT_EQ(rows("Reordered"),
            (std::vector<SqlRow>{{real, Null, Int(1), Text("b1")}, {Null, Null, Null, Null}}));
  EXPECT_EQ(CreateSql(targetPath(), "Quoted"), quotedBefore) << "not rebuilt";
  EXPECT_EQ(rows("Quoted"), (std::vector<SqlRow>{{Int(5), Text("q")}}));
  EXPECT_EQ(rows("Same"), (std::vector<SqlRow>{{Int(9)}}));
  EXPECT_EQ(reader.count("SELECT * FROM Fresh"), 0u);
  EXPECT_EQ(CreateSql(targetPath(), "Added"),
            "CREATE TABLE Added (Code integer, Name text, Extra real)");
  // tempcopy is the work table a rebuild uses, so its absence shows each rebuild cleaned up.
  EXPECT_EQ(Tables(targetPath()),
            (std::vector<std::string>{"Added", "Fresh", "Quoted", "Removed", "Reordered", "Same"}))
      << "no tempcopy left";
  // A clean upgrade reports nothing through the messenger.
  EXPECT_TRUE(messenger.records().empty());
}

// With no target file, UpdateFile must produce one whose tables and CREATE texts equal the
// structure's, each with zero rows.
TEST_F(UpgradeTest, MissingTargetGetsEveryStructureTableEmpty) {
  std::filesystem::copy_file(wuxtest::StructureFile(wuxtest::kCadStructure),
                             structPath("WuxCad.sqlite"));
  Tdbfuncs funcs(&utils, &messenger);
  TUpdateDB updater(&funcs, structDir());
  const std::string newDir = dir.file("made/");

  ASSERT_TRUE(updater.UpdateFile(newDir, "WuxCad.sqlite"));

  const std::string made = newDir + "WuxCad.sqlite";
  EXPECT_EQ(Tables(made), Tables(structPath("WuxCad.sqlite")));
  for (const std::string& table : Tables(made)) {
    EXPECT_EQ(CreateSql(made, table), CreateSql(structPath("WuxCad.sqlite"), table));
    EXPECT_EQ(wuxtest::StoreReader(made).count("SELECT * FROM " + table), 0u) << table;
  }
}

// AUTOINCREMENT makes SQLite add its own sequence table to the structure. Restructuring must
// create Seq once and still report no error.
TEST_F(UpgradeTest, SkipsSqliteOwnTablesOfTheStructure) {
  MakeDb(structPath(), {"CREATE TABLE Seq (Id integer primary key autoincrement, V text)",
                        "INSERT INTO Seq (V) VALUES ('a')"});
  Tdbfuncs funcs(&utils, &messenger);

  ASSERT_TRUE(funcs.Restructure_db(structPath(), targetPath()));
  wuxtest::StoreReader reader(targetPath());
  EXPECT_EQ(reader.count("SELECT * FROM sqlite_master WHERE name = 'Seq'"), 1u);
  EXPECT_TRUE(messenger.records().empty());
}

// A tempcopy left in the target by an earlier run is dropped, leaving only the structure's tables.
TEST_F(UpgradeTest, DropsATempcopyLeftBehind) {
  MakeDb(targetPath(), {"CREATE TABLE tempcopy (Old text)", "CREATE TABLE Same (X integer)"});
  MakeDb(structPath(), {"CREATE TABLE Same (X integer)"});
  Tdbfuncs funcs(&utils, &messenger);

  ASSERT_TRUE(funcs.Restructure_db(structPath(), targetPath()));
  EXPECT_EQ(Tables(targetPath()), std::vector<std::string>{"Same"});
}

TEST_F(UpgradeTest, AFailedTableIsPutBackAndEarlierTablesKeepTheirRows) {
  // Both failure modes run in one test, and both files are removed first so each pass starts from
  // the same old target.
  for (const bool refusedRename : {false, true}) {
    SCOPED_TRACE(refusedRename ? "refused rename" : "failed copy");
    std::filesystem::remove(targetPath());
    std::filesystem::remove(structPath());
    MakeOldTarget(targetPath());
    MakeNewStructure(structPath());
    const std::string before = CreateSql(targetPath(), "Reordered");
    const auto rowsBefore = wuxtest::StoreReader(targetPath()).rows("SELECT * FROM Reordered");
    Tdbfuncs funcs(&utils, &messenger);
    // Kept alive to the end of the pass so the refusal aimed at Reordered is in force during
    // Restructure_db.
    const wuxtest::RefusingConnections refusal(refusedRename ? RefusedRename("Reordered")
                                                             : FailingCopy("Reordered"));

    EXPECT_FALSE(funcs.Restructure_db(structPath(), targetPath()));

    wuxtest::StoreReader reader(targetPath());
    // The failed table must keep its old CREATE text and rows. Added (3 rows) and Removed (2 rows)
    // must keep theirs, and no tempcopy may remain.
    EXPECT_EQ(CreateSql(targetPath(), "Reordered"), before);
    EXPECT_EQ(reader.rows("SELECT * FROM Reordered"), rowsBefore);
    EXPECT_EQ(reader.count("SELECT * FROM Added"), 3u);
    EXPECT_EQ(reader.count("SELECT * FROM Removed"), 2u);
    EXPECT_EQ(reader.count("SELECT * FROM sqlite_master WHERE name = 'tempcopy'"), 0u);
  }
}

// A missing structure file fails with one message naming its path, and neither the structure nor
// the target file is created.
TEST_F(UpgradeTest, MissingStructureFileFailsAndCreatesNothing) {
  Tdbfuncs funcs(&utils, &messenger);
  TUpdateDB updater(&funcs, structDir());

  EXPECT_FALSE(updater.UpdateFile(targetDir(), "App.sqlite"));

  EXPECT_FALSE(std::filesystem::exists(structPath()));
  EXPECT_FALSE(std::filesystem::exists(targetPath()));
  EXPECT_EQ(messenger.texts(),
            std::vector<std::string>{"unable to open database file:\n" + structPath()});
}

// A directory that does not exist yields one message. An empty directory string fails without a
// message, so texts() holds just the one entry.
TEST_F(UpgradeTest, StructureDirectoryMissingOrEmpty) {
  Tdbfuncs funcs(&utils, &messenger);
  TUpdateDB missing(&funcs, dir.file("nowhere"));
  EXPECT_FALSE(missing.UpdateFile(targetDir(), "App.sqlite"));
  TUpdateDB empty(&funcs, "");
  EXPECT_FALSE(empty.UpdateFile(targetDir(), "App.sqlite"));

  EXPECT_EQ(messenger.texts(),
            std::vector<std::string>{"Structure directory not found:\n" + dir.file("nowhere")});
  EXPECT_FALSE(std::filesystem::exists(targetPath()));
  // SqlUtils hands back the utils object passed to Tdbfuncs.
  EXPECT_EQ(empty.SqlUtils(), &utils);
}

TEST_F(UpgradeTest, OneTableAtATime) {
  MakeOldTarget(targetPath());
  MakeNewStructure(structPath());
  Tdbfuncs funcs(&utils, &messenger);

  // Per the expectations, Added and Removed return true, Same returns false as it is unchanged,
  // and Fresh returns false as it is absent from the target.
  EXPECT_TRUE(funcs.Restructure_OneTable(structPath(), targetPath(), "Added"));
  EXPECT_TRUE(funcs.Restructure_OneTable(structPath(), targetPath(), "Removed"));
  EXPECT_FALSE(funcs.Restructure_OneTable(structPath(), targetPath(), "Same"));
  EXPECT_FALSE(funcs.Restructure_OneTable(structPath(), targetPath(), "Fresh"));

  wuxtest::StoreReader reader(targetPath());
  EXPECT_EQ(reader.rows("SELECT Name FROM Added ORDER BY rowid"),
            (std::vector<SqlRow>{{Text("one")}, {Null}, {Text("007")}}));
  // Proves the second rebuild copied Removed's own two rows.
  EXPECT_EQ(reader.count("SELECT * FROM Removed"), 2u) << "its own rows, not the first table's";
  EXPECT_EQ(reader.count("SELECT * FROM sqlite_master WHERE name = 'tempcopy'"), 0u);
}

TEST_F(UpgradeTest, TablesAndFieldsOfAFile) {
  MakeDb(targetPath(), {"CREATE TABLE T1 (Code integer, \"Long Name\" text, Data blob)",
                        "CREATE TABLE T2 (Id text)"});
  Tdbfuncs funcs(&utils, &messenger);
  TwuxDb db;
  // The second argument to OpenExisting differs from the one used in
  // CopyTableRunsOnlyTableStatements; here the call must return 1.
  ASSERT_EQ(db.OpenExisting(targetPath(), true), 1);

  EXPECT_EQ(funcs.get_DbTables(&db), (std::vector<std::string>{"T1", "T2"}));
  const std::vector<TFieldData> fields = funcs.get_TableFields("T1", &db);
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].name, "Code");
  EXPECT_EQ(fields[0].definition, "integer");
  EXPECT_EQ(fields[1].name, "Long");
  EXPECT_EQ(fields[1].definition, "Name text");
  EXPECT_EQ(fields[2].name, "Data");
  EXPECT_EQ(fields[2].definition, "blob");

  // GetFieldData consumes the list: the first call strips the quotes and spaces and returns "a"
  // with "integer not null", leaving " b". The second call returns "b" and leaves the string
  // empty.
  std::string list = "  \"a\"  integer not null, b";
  const TFieldData first = funcs.GetFieldData(&list);
  EXPECT_EQ(first.name, "a");
  EXPECT_EQ(first.definition, "integer not null");
  EXPECT_EQ(funcs.GetFieldData(&list).name, "b");
  EXPECT_TRUE(list.empty());
}

TEST_F(UpgradeTest, TableKeyText) {
  Tdbfuncs funcs(&utils, &messenger);
  // GetTableKeyStr returns the text from ", PRIMARY KEY" to the end. It returns empty when that
  // text is absent, when only a cut-short "PRIM" appears, or when the input is empty.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"CREATE TABLE t (a integer, b text, PRIMARY KEY (a", ", PRIMARY KEY (a"},
      {"CREATE TABLE t (a integer, b text)", ""},
      {"t(, PRIM)", ""},
      {"", ""},
  };
  for (const auto& [sql, key] : cases) EXPECT_EQ(funcs.GetTableKeyStr(sql), key) << sql;
}

TEST_F(UpgradeTest, CreateNewDbRunsEveryTableStatement) {
  MakeDb(structPath(), {"CREATE TABLE A (x integer)", "CREATE TABLE B (y text)"});
  Tdbfuncs funcs(&utils, &messenger);

  // The structure directory holds only App.sqlite, so asking for Other.sqlite fails and creates no
  // file.
  EXPECT_FALSE(funcs.CreateNewDB("Other.sqlite", targetDir(), structDir()));
  EXPECT_FALSE(std::filesystem::exists(targetPath("Other.sqlite")));
  EXPECT_TRUE(funcs.CreateNewDB("App.sqlite", targetDir(), structDir()));
  EXPECT_EQ(Tables(targetPath()), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(messenger.records().empty());
}

TEST_F(UpgradeTest, CopyTableRunsOnlyTableStatements) {
  MakeDb(targetPath(), {"CREATE TABLE A (x integer)"});
  Tdbfuncs funcs(&utils, &messenger);
  TwuxDb db;
  ASSERT_EQ(db.OpenExisting(targetPath(), false), 1);

  // A DROP statement passed to CopyTable throws TSqlError, leaves table A in place and records
  // exactly one message.
  EXPECT_THROW(funcs.CopyTable("A", "DROP TABLE A", &db), TSqlError);
  EXPECT_EQ(Tables(targetPath()), std::vector<std::string>{"A"});
  EXPECT_EQ(messenger.records().size(), 1u);
}

}  // namespace
}  // namespace upgradetest
