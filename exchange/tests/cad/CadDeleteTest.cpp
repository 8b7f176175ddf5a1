/*
 * Tests the store's drawing and layer deletes, its depth-first lookup of loaded entities by code,
 * and how a failed delete is reported and rolled back. Helpers read whole tables through their own
 * reader so a test can compare the file before and after a call, and a plain recursive walk over a
 * copy of the file serves as the reference for the layer delete. Each test fills the fixture's
 * file with generated or hand-written rows, runs one store call, then checks rows, messenger
 * records and autocommit state. The failure suite injects each of three failures into each of
 * three operations and expects an error flag, a message, autocommit restored and unchanged rows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CadFileGenerator.h"
#include "CadStoreFixture.h"
#include "StoreFailures.h"
#include "TestConnection.h"
#include "WuxDrawGroup.h"
#include "WuxDrawLine.h"

namespace cadtest {
namespace {

using wuxtest::SqlRow;
using wuxtest::TestConnection;

// Tables read by the whole-file snapshots below; rows of any other table are never compared.
const std::vector<std::string> kTables{"Drawings", "Layers",       "Entities", "Points",
                                       "Text",     "Notes",        "Version",  "OptionStrs",
                                       "Images",   "DashPatterns", "Fonts"};

using FileRows = std::map<std::string, std::vector<SqlRow>>;

// Every row of every table, each table in one fixed order.
FileRows AllRows(const std::string& path) {
  // Ordering by rowid makes two snapshots equal only when the same rows sit in the same order; the
  // map keys the result by table name.
  wuxtest::StoreReader reader(path);
  FileRows rows;
  for (const std::string& table : kTables)
    rows[table] = reader.rows("SELECT * FROM " + table + " ORDER BY rowid");
  return rows;
}

// The rows of one drawing of every table that has a DrawingCode.
FileRows RowsOfDrawing(const std::string& path, int code, bool of) {
  // With of true only drawing code's rows are returned, and the three file-wide tables are left
  // out entirely. With of false every other drawing's rows come back, plus all file-wide rows.
  // Example: RowsOfDrawing(path, 2, false) holds drawings 1, 3 and -1 together with Version,
  // DashPatterns and Fonts.
  wuxtest::StoreReader reader(path);
  FileRows rows;
  for (const std::string& table : kTables) {
    // These tables have no DrawingCode column, so they cannot be split by drawing.
    if (table == "Version" || table == "DashPatterns" || table == "Fonts") {
      if (!of) rows[table] = reader.rows("SELECT * FROM " + table + " ORDER BY rowid");
      continue;
    }
    // IS NOT also matches rows whose DrawingCode is NULL, which = would drop from both halves.
    rows[table] = reader.rows("SELECT * FROM " + table + " WHERE DrawingCode " +
                                  (of ? "= ?" : "IS NOT ?") + " ORDER BY rowid",
                              {code});
  }
  return rows;
}

// Returns the first column of the first row as an int, or -1 when the query yields no row; a
// prepare failure is recorded as a non-fatal test failure. Callers read any negative result as
// "not found".
int Ask(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
  const int value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  return value;
}

// Collects the first column of every row the query returns, in the order the query gives.
std::vector<int> Codes(sqlite3* db, const std::string& sql) {
  std::vector<int> codes;
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
  while (sqlite3_step(stmt) == SQLITE_ROW) codes.push_back(sqlite3_column_int(stmt, 0));
  sqlite3_finalize(stmt);
  return codes;
}

// The layer delete as a plain walk, one statement text per step: the
// entity tree depth first by owner code, then the layer's Layers row, its
// own Entities row and its option strings.
void ReferenceDeleteLayer(const std::string& path, const std::string& drawing,
                          const std::string& layer) {
  // Writes through its own read-write connection, separate from the store under test.
  TestConnection db(path, TestConnection::Mode::ReadWrite);
  const int drawCode =
      Ask(db.handle(), "SELECT DrawingCode FROM Drawings WHERE DrawingName = '" + drawing + "'");
  // An unknown drawing or layer name returns before BEGIN, leaving the file untouched.
  if (drawCode < 0) return;
  const int code = Ask(
      db.handle(), "SELECT LayerCode FROM Layers WHERE DrawingCode = " + std::to_string(drawCode) +
                       " AND LayerName = '" + layer + "'");
  if (code < 0) return;
  const std::string inDrawing = " WHERE DrawingCode = " + std::to_string(drawCode);
  // BEGIN and COMMIT make the whole walk a single transaction.
  db.run("BEGIN");
  // Held in std::function so the lambda can call itself. Children are walked before the owner's
  // own rows go, so the delete runs bottom-up. Example: owner 5 with child 7 first clears 7's
  // Text, Points and owned entities, then 5's Text and Points, then the Entities rows owned by 5,
  // among them 7's.
  std::function<void(int)> deleteEntities = [&](int owner) {
    for (int child : Codes(db.handle(), "SELECT EntCode FROM Entities" + inDrawing +
                                            " AND OwnerCode = " + std::to_string(owner)))
      deleteEntities(child);
    const std::string of = std::to_string(owner);
    db.run("DELETE FROM Text" + inDrawing + " AND EntCode = " + of);
    db.run("DELETE FROM Points" + inDrawing + " AND EntCode = " + of);
    db.run("DELETE FROM Entities" + inDrawing + " AND OwnerCode = " + of);
  };
  // The walk starts at the layer code, so Text and Points rows keyed by the layer code also go,
  // along with every entity owned by the layer.
  deleteEntities(code);
  const std::string of = std::to_string(code);
  db.run("DELETE FROM Layers" + inDrawing + " AND LayerCode = " + of);
  // Only the layer's top-level row (OwnerCode 0) goes here; a row with the same EntCode under
  // another owner stays.
  db.run("DELETE FROM Entities" + inDrawing + " AND EntCode = " + of + " AND OwnerCode = 0");
  db.run("DELETE FROM OptionStrs" + inDrawing + " AND EntCode = " + of);
  db.run("COMMIT");
}

// Adds shared rows that a correct delete must leave alone or treat by type.
class CadDeleteTest : public CadStoreTest {
 protected:
  // Rows of the project (drawing -1), file-wide rows and images of both
  // types of drawing 2.
  void AddProjectAndFileRows() {
    // The rows cover project drawing -1, images of types 1 and 2 for drawing 2, a note for drawing
    // 2, and one row in each file-wide table.
    TestConnection db(path, TestConnection::Mode::ReadWrite);
    db.run(
        "INSERT INTO Layers VALUES (-1, 1, 'hatch', 0, '', 0, 16000);"
        "INSERT INTO Entities (DrawingCode, EntCode, OwnerCode, EntType, PatternCode) "
        "VALUES (-1, 1, 0, 1, 16000), (-1, 2, 1, 2, 0);"
        "INSERT INTO Points VALUES (-1, 1, 0, 0, 0, 0, 0), (-1, 2, 0, 1, 1, 0, 0);"
        "INSERT INTO Images VALUES (-1, 'hatch', 1, 2, 2, x'00ff00ff');"
        "INSERT INTO Images VALUES (2, 'fill', 1, 1, 1, x'01'), (2, 'photo', 2, 1, 1, x'02');"
        "INSERT INTO Notes VALUES (2, 3, 'note');"
        "INSERT INTO DashPatterns VALUES (1, 'dashed', '2, 1', 0, '');"
        "INSERT INTO Fonts VALUES (0, 'sans');"
        "INSERT INTO Version VALUES (210905, 0);");
  }
};

// Deleting drawing 2 must remove every row of it except its type-2 image and change nothing else
// in the file.
TEST_F(CadDeleteTest, ADrawingDeleteTouchesOnlyItsRows) {
  {
    wuxtest::CadFileGenerator generator(path, 7);
    generator.AddDrawing(1, "one", {30});
    generator.AddDrawing(2, "two", {30, 20});
    generator.AddDrawing(3, "three", {25});
  }
  AddProjectAndFileRows();
  // Snapshot of everything outside drawing 2, taken before the delete.
  const FileRows others = RowsOfDrawing(path, 2, false);

  ASSERT_TRUE(store.DeleteDrawing("two", false));
  // With reset false the current drawing code stays 2 after the delete.
  EXPECT_EQ(store.DrawCode(), 2);
  EXPECT_EQ(RowsOfDrawing(path, 2, false), others);
  FileRows left = RowsOfDrawing(path, 2, true);
  // Column 1 of the Images row holds its name; only the 'photo' image of drawing 2 is expected to
  // survive.
  ASSERT_EQ(left["Images"].size(), 1u);
  EXPECT_EQ(left["Images"][0][1].text, "photo");
  left.erase("Images");
  // Every remaining table with a DrawingCode must hold no rows of drawing 2.
  for (const auto& [table, rows] : left) EXPECT_TRUE(rows.empty()) << table;
  EXPECT_TRUE(messenger.records().empty());
  // The store must leave no transaction open.
  EXPECT_TRUE(Autocommit());
}

TEST_F(CadDeleteTest, ResetLeavesANewDrawingAndAnUnknownNameDeletesNothing) {
  {
    wuxtest::CadFileGenerator generator(path);
    generator.AddDrawing(1, "one", {10});
  }
  const FileRows before = AllRows(path);
  // An unknown name still returns true and leaves every table as it was.
  ASSERT_TRUE(store.DeleteDrawing("none", true));
  EXPECT_EQ(AllRows(path), before);
  // With reset true the store falls back to drawing code 0, the drawing data is named "new", and
  // no Entities rows remain.
  ASSERT_TRUE(store.DeleteDrawing("one", true));
  EXPECT_EQ(store.DrawCode(), 0);
  EXPECT_EQ(drawingData.DrawingName(), "new");
  EXPECT_EQ(reader.count("SELECT * FROM Entities"), 0u);
}

// The layer delete against the plain walk, on many small random files: the
// same rows go, and only they.
TEST_F(CadDeleteTest, ALayerDeleteMatchesThePlainWalk) {
  // Each seed gets a fresh temporary directory and a new copy of the structure file, so no run
  // sees the rows of another.
  for (std::uint32_t seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    wuxtest::TempDir files;
    const std::string mine = wuxtest::CopyStructureFile(files, wuxtest::kCadStructure);
    {
      wuxtest::CadFileGenerator generator(mine, seed);
      // The first layer's size varies with the seed: seed 1 gives 1*9+3 = 12, seed 7 gives 0*9+3 =
      // 3.
      generator.AddDrawing(1, "alpha", {static_cast<int>(seed % 7) * 9 + 3, 12});
      generator.AddDrawing(2, "beta", {20});
    }
    const std::string reference = files.file("reference.sqlite");
    // The copy is taken after generation and before any delete, so both files start identical.
    std::filesystem::copy_file(mine, reference);
    // A second store opens the seed's own file instead of the fixture's file.
    TestWriteCad other(&cadData, &utils, &messenger);
    ASSERT_EQ(other.CadDb()->OpenExisting(mine, false), 1);

    ASSERT_TRUE(other.DeleteLayer("alpha", "Layer1"));
    ReferenceDeleteLayer(reference, "alpha", "Layer1");
    // The store's connection is closed before both files are read back.
    other.CadDb()->Close();
    EXPECT_EQ(AllRows(mine), AllRows(reference));
  }
  EXPECT_TRUE(messenger.records().empty());
}

TEST_F(CadDeleteTest, ALayerGoesWithItsTreeOwnRowAndOptionStrings) {
  // Seed 3 yields drawing "alpha" with two layers and drawing "beta" with one.
  wuxtest::GeneratedDrawing alpha;
  {
    wuxtest::CadFileGenerator generator(path, 3);
    alpha = generator.AddDrawing(1, "alpha", {80, 15});
    generator.AddDrawing(2, "beta", {80});
  }
  const int layer = alpha.layers[0].code;
  // Everything outside drawing 1, which the layer delete must not touch.
  const FileRows beta = RowsOfDrawing(path, 1, false);
  // Count of entities directly under the second layer, checked again after the delete.
  const std::size_t layer2 = reader.count(
      "SELECT * FROM Entities WHERE DrawingCode = 1 AND OwnerCode = ?", {alpha.layers[1].code});
  // Guards that the generated file has group entities (EntType 6) below the first layer's direct
  // children, so the delete must walk more than one level.
  ASSERT_GT(reader.count("SELECT * FROM Entities WHERE DrawingCode = 1 AND EntType = 6 AND "
                         "OwnerCode <> ?",
                         {layer}),
            0u)
      << "the layer holds nested groups";

  ASSERT_TRUE(store.DeleteLayer("alpha", "Layer1"));

  // Of alpha's two Layers rows, only the second remains.
  EXPECT_EQ(reader.count("SELECT * FROM Layers WHERE DrawingCode = 1"), 1u);
  EXPECT_EQ(reader.count("SELECT * FROM Entities WHERE DrawingCode = 1 AND EntCode = ?", {layer}),
            0u);
  EXPECT_EQ(reader.count("SELECT * FROM OptionStrs WHERE DrawingCode = 1 AND EntCode = ?", {layer}),
            0u);
  // Every entity left in drawing 1 hangs from the second layer, the grid, or
  // is an exclusion of a deleted entity (left to the orphan delete).
  EXPECT_EQ(reader.count("SELECT * FROM Entities e WHERE DrawingCode = 1 AND OwnerCode > 0 AND "
                         "NOT EXISTS (SELECT 1 FROM Entities o WHERE o.DrawingCode = 1 AND "
                         "o.EntCode = e.OwnerCode)"),
            0u);
  // The second layer's direct children are all still there.
  EXPECT_EQ(reader.count("SELECT * FROM Entities WHERE DrawingCode = 1 AND OwnerCode = ?",
                         {alpha.layers[1].code}),
            layer2);
  EXPECT_EQ(RowsOfDrawing(path, 1, false), beta);

  // The orphan delete then clears exclusions left behind. A negative OwnerCode names the excluded
  // entity by its negation, and -1 is not treated as such a reference.
  store.DeleteOrphans();
  EXPECT_FALSE(store.ErrorFlag());
  EXPECT_EQ(reader.count("SELECT * FROM Entities e WHERE DrawingCode = 1 AND OwnerCode < -1 AND "
                         "NOT EXISTS (SELECT 1 FROM Entities o WHERE o.DrawingCode = 1 AND "
                         "o.EntCode = -e.OwnerCode)"),
            0u);
  // The orphan delete must also leave other drawings untouched.
  EXPECT_EQ(RowsOfDrawing(path, 1, false), beta);
}

TEST_F(CadDeleteTest, UnknownDrawingsAndLayersDeleteNothing) {
  {
    wuxtest::CadFileGenerator generator(path);
    generator.AddDrawing(1, "alpha", {10});
  }
  const FileRows before = AllRows(path);
  // An unknown layer or drawing counts as success and deletes nothing.
  EXPECT_TRUE(store.DeleteLayer("alpha", "none"));
  EXPECT_TRUE(store.DeleteLayer("none", "Layer1"));
  EXPECT_EQ(AllRows(path), before);
  ASSERT_TRUE(store.SetDrawCode("alpha", false));
  // After SetDrawCode, getLayerCode returns -1 for an unknown layer name and the stored code for a
  // known one.
  EXPECT_EQ(store.getLayerCode("none"), -1);
  EXPECT_EQ(store.getLayerCode("Layer1"), 1);
}

TEST_F(CadDeleteTest, LayerNamesWithApostrophesAreFound) {
  TestConnection db(path, TestConnection::Mode::ReadWrite);
  // The doubled apostrophes in the SQL literals store names with a single apostrophe.
  db.run(
      "INSERT INTO Drawings (DrawingCode, DrawingName) VALUES (1, 'Joe''s');"
      "INSERT INTO Layers VALUES (1, 4, 'Joe''s walls', 0, '', 0, -1);"
      "INSERT INTO Entities (DrawingCode, EntCode, OwnerCode, EntType) VALUES (1, 4, 0, 1),"
      " (1, 5, 4, 2);"
      "INSERT INTO Points VALUES (1, 5, 0, 1, 1, 0, 0);");
  ASSERT_TRUE(store.SetDrawCode("Joe's", false));
  EXPECT_EQ(store.getLayerCode("Joe's walls"), 4);
  // The delete must remove layer 4's own entity row, its child 5 and the child's Points row.
  ASSERT_TRUE(store.DeleteLayer("Joe's", "Joe's walls"));
  EXPECT_EQ(reader.count("SELECT * FROM Entities"), 0u);
  EXPECT_EQ(reader.count("SELECT * FROM Points"), 0u);
  EXPECT_EQ(reader.count("SELECT * FROM Layers"), 0u);
}

TEST_F(CadDeleteTest, OwnerCodesThatLoopBackEndTheWalk) {
  TestConnection db(path, TestConnection::Mode::ReadWrite);
  // Entity 2 appears twice: once under the layer and once under its own
  // child 3, so the tree loops.
  db.run(
      "INSERT INTO Drawings (DrawingCode, DrawingName) VALUES (1, 'loop');"
      "INSERT INTO Layers VALUES (1, 1, 'L', 0, '', 0, -1);"
      "INSERT INTO Entities (DrawingCode, EntCode, OwnerCode, EntType) VALUES (1, 1, 0, 1),"
      " (1, 2, 1, 6), (1, 3, 2, 6), (1, 2, 3, 6), (1, 9, 0, 1);");
  // The walk must finish despite the cycle 2, 3, 2; only entity 9, which hangs from no layer,
  // survives.
  ASSERT_TRUE(store.DeleteLayer("loop", "L"));
  EXPECT_EQ(reader.count("SELECT * FROM Entities"), 1u);
}

// The tree is outer(3) > inner(5) > deep(7) under top, with later(7) and last(-8) as further
// children of top.
TEST_F(CadDeleteTest, FindsLoadedEntitiesByCodeDepthFirst) {
  WuxDrawGroup top;
  auto* outer = new WuxDrawGroup();
  outer->EntCode = 3;
  auto* inner = new WuxDrawGroup();
  inner->EntCode = 5;
  auto* deep = new WuxDrawLine();
  deep->EntCode = 7;
  auto* later = new WuxDrawLine();
  later->EntCode = 7;
  auto* last = new WuxDrawLine();
  last->EntCode = -8;
  ASSERT_TRUE(inner->AddEntity(deep));
  ASSERT_TRUE(outer->AddEntity(inner));
  ASSERT_TRUE(top.AddEntity(outer));
  ASSERT_TRUE(top.AddEntity(later));
  ASSERT_TRUE(top.AddEntity(last));

  // Two entities share code 7; the nested one is found before the later sibling, so each child's
  // subtree is searched before the next child is.
  EXPECT_EQ(store.FindEntFromCode(&top, 7), deep);
  EXPECT_EQ(store.FindEntFromCode(&top, 5), inner);
  EXPECT_EQ(store.FindEntFromCode(&top, 3), outer);
  EXPECT_EQ(store.FindEntFromCode(&top, -8), last);
  EXPECT_EQ(store.FindEntFromCode(&top, 99), nullptr);
  // The search only goes downward: starting at inner it never reaches outer. A null root yields
  // null.
  EXPECT_EQ(store.FindEntFromCode(inner, 3), nullptr);
  EXPECT_EQ(store.FindEntFromCode(nullptr, 3), nullptr);
}

// ---- Failures ------------------------------------------------------------------------------

enum class Injection { RaisingTrigger, QueryOnly, LockedElsewhere };
// Each operation is paired with each injection in the instantiation below.
enum class Operation { DeleteLayer, DeleteDrawing, DeleteOrphans };

struct FailureCase {
  Operation operation;
  Injection injection;
};

// Lets the test framework print a case as its two enum values.
std::ostream& operator<<(std::ostream& os, const FailureCase& c) {
  return os << "operation " << static_cast<int>(c.operation) << " injection "
            << static_cast<int>(c.injection);
}

class CadDeleteFailureTest : public CadDeleteTest,
                             public ::testing::WithParamInterface<FailureCase> {};

// Each case must fail, report the failure, leave autocommit on, and roll back every row it
// changed.
TEST_P(CadDeleteFailureTest, IsReportedAndUndoneWhole) {
  const FailureCase& c = GetParam();
  {
    wuxtest::CadFileGenerator generator(path, 11);
    generator.AddDrawing(1, "alpha", {40});
    generator.AddDrawing(2, "beta", {40});
  }
  AddProjectAndFileRows();
  {
    TestConnection db(path, TestConnection::Mode::ReadWrite);
    // Orphans for the orphan delete: a drawing without its row.
    db.run("DELETE FROM Drawings WHERE DrawingCode = 2");
  }
  // Taken before injection; creating the trigger changes the schema but not the snapshot's rows.
  const FileRows before = AllRows(path);
  std::unique_ptr<wuxtest::ExclusiveLock> lock;
  switch (c.injection) {
    case Injection::RaisingTrigger: {
      // Raised once Text and Points rows have gone already.
      TestConnection db(path, TestConnection::Mode::ReadWrite);
      db.run(
          "CREATE TRIGGER fail_entities BEFORE DELETE ON Entities BEGIN "
          "SELECT RAISE(ABORT, 'injected failure'); END");
      break;
    }
    case Injection::QueryOnly:
      // Puts the store's own connection into query-only mode, so its writes fail.
      wuxtest::SetQueryOnly(store.CadDb()->get_Db(), true);
      break;
    case Injection::LockedElsewhere:
      // Another connection holds the lock until lock.reset() below.
      lock = std::make_unique<wuxtest::ExclusiveLock>(path);
      break;
  }
  // Cleared so that only messages from the operation itself are checked.
  messenger.clear();

  // Starts true so that a case reaching no branch fails the expectation below.
  bool result = true;
  switch (c.operation) {
    case Operation::DeleteLayer:
      result = store.DeleteLayer("alpha", "Layer1");
      break;
    case Operation::DeleteDrawing:
      result = store.DeleteDrawing("alpha", false);
      break;
    case Operation::DeleteOrphans:
      store.DeleteOrphans();
      // DeleteOrphans returns nothing, so its error flag stands in for the result.
      result = !store.ErrorFlag();
      break;
  }

  EXPECT_FALSE(result);
  EXPECT_TRUE(store.ErrorFlag());
  EXPECT_FALSE(messenger.records().empty());
  EXPECT_TRUE(Autocommit());
  // The lock and query-only mode are lifted before the file is read back.
  lock.reset();
  if (c.injection == Injection::QueryOnly) wuxtest::SetQueryOnly(store.CadDb()->get_Db(), false);
  if (c.injection == Injection::RaisingTrigger) {
    EXPECT_EQ(messenger.lastText(), wuxtest::kInjectedFailure);
    TestConnection db(path, TestConnection::Mode::ReadWrite);
    // Dropped so the file keeps no trace of the injection.
    db.run("DROP TRIGGER fail_entities");
  }
  // The file must match the snapshot row for row: the failure was undone as a whole.
  EXPECT_EQ(AllRows(path), before);
}

// All nine pairs of operation and injection.
INSTANTIATE_TEST_SUITE_P(
    Injections, CadDeleteFailureTest,
    ::testing::Values(FailureCase{Operation::DeleteLayer, Injection::RaisingTrigger},
                      FailureCase{Operation::DeleteLayer, Injection::QueryOnly},
                      FailureCase{Operation::DeleteLayer, Injection::LockedElsewhere},
                      FailureCase{Operation::DeleteDrawing, Injection::RaisingTrigger},
                      FailureCase{Operation::DeleteDrawing, Injection::QueryOnly},
                      FailureCase{Operation::DeleteDrawing, Injection::LockedElsewhere},
                      FailureCase{Operation::DeleteOrphans, Injection::RaisingTrigger},
                      FailureCase{Operation::DeleteOrphans, Injection::QueryOnly},
                      FailureCase{Operation::DeleteOrphans, Injection::LockedElsewhere}));

}  // namespace
}  // namespace cadtest
