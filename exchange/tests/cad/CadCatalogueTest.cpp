/*
 * Tests of the CAD store (TWriteCad) as the CadStoreTest fixture builds it over a fresh copy of
 * the CAD structure file. Most tests write rows straight into that SQLite file through a separate
 * connection, call the store, and check its answers and the fixture's `reader` view of the file.
 * The file covers the store's starting state, its ordered table list, listing, selecting, finding
 * and creating drawings, descriptions, the largest entity code, the background colour mapping,
 * reset, index creation, and who owns the database object once it is replaced.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CadStoreFixture.h"
#include "StoreFailures.h"
#include "TTableWux.h"
#include "TestConnection.h"
#include "TvgOptions.h"

namespace cadtest {
namespace {

using wuxtest::SqlValue;

// Opens its own read-write connection, so the row is committed before the store looks. The
// description is built in SQL from the name parameter. A null name leaves both the name and the
// description NULL, since concatenating with NULL yields NULL. The last plain `?` follows `?2` and
// so takes index 3 under SQLite's numbering, which is why `selected` is bound at 3.
void AddDrawingRow(const std::string& path, int code, const char* name, int selected = 0) {
  wuxtest::TestConnection db(path, wuxtest::TestConnection::Mode::ReadWrite);
  sqlite3_stmt* stmt = nullptr;
  // ASSERT inside a void helper only returns from the helper; the calling test carries on.
  ASSERT_EQ(sqlite3_prepare_v2(db.handle(),
                               "INSERT INTO Drawings (DrawingCode, DrawingName, Description, "
                               "Selected) VALUES (?, ?, 'about ' || ?2, ?)",
                               -1, &stmt, nullptr),
            SQLITE_OK);
  sqlite3_bind_int(stmt, 1, code);
  // With a null name, parameter 2 stays unbound and is inserted as NULL.
  if (name != nullptr) sqlite3_bind_text(stmt, 2, name, -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(stmt, 3, selected);
  // EXPECT rather than ASSERT, so finalize still runs when the step fails.
  EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
  sqlite3_finalize(stmt);
}

// Before any SetDrawCode the drawing code is 0 and the grid-owner and pattern codes are -1. The
// accessors hand back the very objects the fixture passed in.
TEST_F(CadStoreTest, StartsWithoutADrawing) {
  EXPECT_EQ(store.DrawCode(), 0);
  EXPECT_EQ(store.TargetLayerName(), "CadLayer");
  EXPECT_EQ(store.DbVersion(), "210905");
  EXPECT_EQ(store.DbVersion_int(), 210905);
  EXPECT_EQ(store.GridOwnerCode(), -1);
  EXPECT_EQ(store.PatternDrawCode(), -1);
  EXPECT_EQ(store.VersionTableName(), "Version");
  EXPECT_EQ(store.get_CadData(), &cadData);
  EXPECT_EQ(store.SqlUtils(), &utils);
  EXPECT_EQ(store.DrawingIntf(), &drawing);
  EXPECT_FALSE(store.ErrorFlag());
}

// The walk follows NextTable from tableList; the order shows the dependent tables come before
// Drawings. Only Images carries a delete filter text, and it begins with " And".
TEST_F(CadStoreTest, DeletesADrawingFromItsTablesInListOrder) {
  std::vector<std::string> names;
  std::vector<std::string> filters;
  for (TTableWux* table = store.tableList; table != nullptr; table = table->NextTable()) {
    names.push_back(table->TableName());
    filters.push_back(table->DeleteFilter);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Images", "OptionStrs", "Notes", "Text", "Points",
                                             "Entities", "Layers", "Drawings"}));
  EXPECT_EQ(filters, (std::vector<std::string>{" And ImageType <> 2", "", "", "", "", "", "", ""}));
}

// The NULL name comes back as "" and sorts first. "A" and "a" compare equal ignoring case and are
// then ordered by byte (0x41 before 0x61). The second call checks that the same order is returned
// each time.
TEST_F(CadStoreTest, ListsNamesLetterCaseIgnoredTiesInByteOrderTheSameEachTime) {
  AddDrawingRow(path, 1, "b");
  AddDrawingRow(path, 2, "a");
  AddDrawingRow(path, 3, "A");
  AddDrawingRow(path, 4, nullptr);
  AddDrawingRow(path, 5, "Plan 10");
  const std::vector<std::string> expected{"", "A", "a", "b", "Plan 10"};
  EXPECT_EQ(store.getDrawingList(), expected);
  EXPECT_EQ(store.getDrawingList(), expected);
}

// GetLastDrawing answers the name of the row whose Selected is 1, or "" when there is none. After
// SetSelected on "second", the old row's flag reads 0, so only one row stays selected.
TEST_F(CadStoreTest, TheLastDrawingIsTheOneSelected) {
  EXPECT_EQ(store.GetLastDrawing(), "");
  AddDrawingRow(path, 1, "first", 1);
  AddDrawingRow(path, 2, "second");
  EXPECT_EQ(store.GetLastDrawing(), "first");

  ASSERT_TRUE(store.SetDrawCode("second", false));
  store.SetSelected();
  EXPECT_EQ(store.GetLastDrawing(), "second");
  const auto rows = reader.rows("SELECT DrawingName, Selected FROM Drawings ORDER BY DrawingCode");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1].text, "0");
  EXPECT_EQ(rows[1][1].text, "1");
  store.ClearSelected();
  EXPECT_EQ(store.GetLastDrawing(), "");
}

// A found name sets DrawCode to that row's code. A missing name with creation off returns false,
// resets the code to 0 and adds no row.
TEST_F(CadStoreTest, SetDrawCodeFindsOrCreatesTheDrawing) {
  AddDrawingRow(path, 4, "kept", 1);
  EXPECT_TRUE(store.SetDrawCode("kept", false));
  EXPECT_EQ(store.DrawCode(), 4);

  EXPECT_FALSE(store.SetDrawCode("missing", false));
  EXPECT_EQ(store.DrawCode(), 0);
  EXPECT_EQ(reader.count("SELECT * FROM Drawings"), 1u);

  // A new drawing takes the smallest free code and becomes the selected one.
  EXPECT_TRUE(store.SetDrawCode("new one", true));
  // Code 4 is taken and 1 is free, so the new drawing gets 1.
  EXPECT_EQ(store.DrawCode(), 1);
  EXPECT_EQ(store.DrawingNameExists("new one"), 1);
  EXPECT_EQ(store.GetLastDrawing(), "new one");
  // The columns are checked by position in the Drawings table.
  const auto row = reader.rows("SELECT * FROM Drawings WHERE DrawingCode = 1").at(0);
  EXPECT_EQ(row[1].text, "new one");
  EXPECT_EQ(row[5].integer, 0);  // the default black background
  EXPECT_EQ(row[7].text, "sans");
  EXPECT_EQ(row[8].integer, 1);
  EXPECT_TRUE(row[9].isNull());
  // Creation also writes four drawing-level option strings (EntCode 0) for the new code.
  EXPECT_EQ(reader.count("SELECT * FROM OptionStrs WHERE DrawingCode = 1 AND EntCode = 0"), 4u);
  EXPECT_EQ(reader
                .value("SELECT OptionStr FROM OptionStrs WHERE DrawingCode = 1 AND "
                       "TxtIndex = 2")
                .text,
            "Options: 210824");
  // No transaction is left open after creating the drawing.
  EXPECT_TRUE(Autocommit());
}

// The exclusive lock held by another connection makes the store's statement fail. The store then
// reports to the messenger and leaves the code at 0. Once the lock is released, the same call
// succeeds again.
TEST_F(CadStoreTest, SetDrawCodeIsFalseWithCodeZeroWhenTheStatementFails) {
  AddDrawingRow(path, 4, "kept");
  ASSERT_TRUE(store.SetDrawCode("kept", false));
  wuxtest::ExclusiveLock lock(path);
  EXPECT_FALSE(store.SetDrawCode("kept", false));
  EXPECT_EQ(store.DrawCode(), 0);
  EXPECT_FALSE(messenger.records().empty());
  lock.release();
  EXPECT_TRUE(store.SetDrawCode("kept", false));
}

// Apostrophes in the name and the description must survive every statement. Looking up "O" returns
// 0, so the name is not cut at its first quote. Deleting with true also clears the drawing's
// OptionStrs rows without any report.
TEST_F(CadStoreTest, NamesWithApostrophesAreStoredFoundDescribedAndDeleted) {
  const std::string name = "O'Brien's plan";
  ASSERT_TRUE(store.SetDrawCode(name, true));
  const int code = static_cast<int>(store.DrawCode());
  EXPECT_EQ(store.DrawingNameExists(name), code);
  EXPECT_EQ(store.DrawingNameExists("O"), 0);
  store.saveDescription(name, "it's the 'new' wing");
  EXPECT_EQ(store.getDescription(name), "it's the 'new' wing");
  EXPECT_EQ(store.getDrawingList(), std::vector<std::string>{name});
  ASSERT_TRUE(store.DeleteDrawing(name, true));
  EXPECT_EQ(store.DrawingNameExists(name), 0);
  EXPECT_EQ(reader.count("SELECT * FROM OptionStrs"), 0u);
  EXPECT_TRUE(messenger.records().empty());
}

// While DrawCode is 0, saveDescription changes nothing.
TEST_F(CadStoreTest, DescriptionsAreSavedOnlyWhileADrawingIsCurrent) {
  AddDrawingRow(path, 3, "plan");
  EXPECT_EQ(store.getDescription("plan"), "about plan");
  EXPECT_EQ(store.getDescription("none"), "");
  store.saveDescription("plan", "changed");
  EXPECT_EQ(store.getDescription("plan"), "about plan");
  AddDrawingRow(path, 4, "other");
  ASSERT_TRUE(store.SetDrawCode("other", false));
  // The row is chosen by the name given.
  store.saveDescription("plan", "changed");
  EXPECT_EQ(store.getDescription("plan"), "changed");
  EXPECT_EQ(store.getDescription("other"), "about other");
}

// One case: entity codes, layer codes, and the answer MaxEntCode should give.
struct MaxCodeCase {
  std::vector<int> entityCodes;
  std::vector<int> layerCodes;
  int expected;
};

class MaxEntCodeTest : public CadStoreTest, public ::testing::WithParamInterface<MaxCodeCase> {};

// Each inserted row gets its own drawing code, so the expected value is the largest over every
// drawing of both tables, and never below 1. For example, {-4} with no layers gives 1, and {7, 2}
// with {9, 1} gives 9.
TEST_P(MaxEntCodeTest, IsTheLargestCodeOfTheWholeFileAtLeastOne) {
  wuxtest::TestConnection db(path, wuxtest::TestConnection::Mode::ReadWrite);
  int drawing = 1;
  for (int code : GetParam().entityCodes)
    db.run("INSERT INTO Entities (DrawingCode, EntCode) VALUES (" + std::to_string(drawing++) +
           ", " + std::to_string(code) + ")");
  for (int code : GetParam().layerCodes)
    db.run("INSERT INTO Layers (DrawingCode, LayerCode) VALUES (" + std::to_string(drawing++) +
           ", " + std::to_string(code) + ")");
  EXPECT_EQ(store.MaxEntCode(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, MaxEntCodeTest,
                         ::testing::Values(MaxCodeCase{{}, {}, 1}, MaxCodeCase{{7, 2}, {9, 1}, 9},
                                           MaxCodeCase{{12}, {3}, 12}, MaxCodeCase{{-4}, {}, 1},
                                           MaxCodeCase{{}, {5}, 5}));

// A colour as held in the view options, paired with the value the store keeps for it.
struct BackgroundCase {
  std::uint32_t colour;
  unsigned stored;
};

class BackgroundTest : public CadStoreTest, public ::testing::WithParamInterface<BackgroundCase> {};

// The mapping runs both ways: opaque black is stored as 0, opaque white as 1, and any other colour
// as itself. 0xFF123456 is set before the write-back so that a restored colour is actually seen to
// change.
TEST_P(BackgroundTest, BlackAndWhiteAreStoredAsZeroAndOne) {
  TvgOptions* options = vgData.get_vgOptions();
  options->set_BackgrndColor(GetParam().colour);
  EXPECT_EQ(store.get_BackGrndColor(), GetParam().stored);

  options->set_BackgrndColor(0xFF123456u);
  store.set_BackGrndColor(GetParam().stored);
  EXPECT_EQ(options->get_BackgrndColor(), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Colours, BackgroundTest,
                         ::testing::Values(BackgroundCase{0xFF000000u, 0},
                                           BackgroundCase{0xFFFFFFFFu, 1},
                                           BackgroundCase{0xFFFFFFFEu, 0xFFFFFFFEu},
                                           BackgroundCase{0xFF102030u, 0xFF102030u}));

// The fixture's default options read as 0. Writing 1 or 0 turns the white background flag on or
// off.
TEST_F(CadStoreTest, TheDefaultBackgroundIsStoredAsZero) {
  EXPECT_EQ(store.get_BackGrndColor(), 0u);
  store.set_BackGrndColor(1);
  EXPECT_TRUE(vgData.get_vgOptions()->WhiteBkgrnd());
  store.set_BackGrndColor(0);
  EXPECT_FALSE(vgData.get_vgOptions()->WhiteBkgrnd());
}

// Reset drops the current drawing code to 0 and sets the drawing data's name to "new".
TEST_F(CadStoreTest, ResetForgetsTheDrawing) {
  AddDrawingRow(path, 3, "plan");
  ASSERT_TRUE(store.SetDrawCode("plan", false));
  drawingData.set_DrawingName("plan");
  store.Reset();
  EXPECT_EQ(store.DrawCode(), 0);
  EXPECT_EQ(drawingData.DrawingName(), "new");
}

// DeleteLayer on an existing drawing returns true even when the named layer is absent. Afterwards
// all six indexes exist, listed sorted by name.
TEST_F(CadStoreTest, IndexesAreMadeOnceTheFileIsUsed) {
  AddDrawingRow(path, 3, "plan");
  ASSERT_TRUE(store.DeleteLayer("plan", "none"));
  const auto names =
      reader.rows("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name");
  std::vector<std::string> indexes;
  for (const auto& row : names) indexes.push_back(row[0].text);
  EXPECT_EQ(indexes,
            (std::vector<std::string>{"EntCodeIndex", "OptionStrsEntIndex", "OwnerCodeIndex",
                                      "OwnerDrawingIndex", "PointsEntIndex", "TextEntIndex"}));
}

// A store built without a database object makes its own. Once set_CadDb replaces it, the store no
// longer deletes that object, so the test must; if the store still did, this would be a double
// delete.
TEST(CadStoreLifeTest, AReplacedDatabaseObjectStaysTheCallers) {
  wuxtest::RecordingSurface surface;
  WuxDrawing drawing(&surface, &NoMessenger);
  TvgData vgData;
  TCadDrawingData drawingData;
  TwuxCadData cadData(&drawing, &vgData, &drawingData);
  TSqlUtils utils(&NoMessenger);
  TwuxDb other;
  TwuxDb* made = nullptr;
  {
    // The inner scope destroys the store before `made` is deleted.
    TWriteCad store(&cadData, &utils, &NoMessenger);
    made = store.CadDb();
    store.set_CadDb(&other);
    EXPECT_EQ(store.CadDb(), &other);
    EXPECT_EQ(*store.CadDb_ptr(), &other);
  }
  // The store made it and gave it up: it is the caller's now.
  delete made;
}

}  // namespace
}  // namespace cadtest

namespace cadtest {
namespace {

// While `other` is set, creating a drawing writes its row and its four option strings only into
// the other file; the fixture's file stays empty.
TEST_F(CadStoreTest, AGivenDatabaseObjectTakesEveryStatement) {
  wuxtest::TempDir otherDir;
  const std::string otherPath = wuxtest::CopyStructureFile(otherDir, wuxtest::kCadStructure);
  TwuxDb other;
  ASSERT_EQ(other.OpenExisting(otherPath, false), 1);
  TwuxDb* made = store.CadDb();
  store.set_CadDb(&other);
  ASSERT_TRUE(store.SetDrawCode("elsewhere", true));
  store.set_CadDb(made);
  wuxtest::StoreReader otherReader(otherPath);
  EXPECT_EQ(otherReader.count("SELECT * FROM Drawings WHERE DrawingName = 'elsewhere'"), 1u);
  EXPECT_EQ(otherReader.count("SELECT * FROM OptionStrs"), 4u);
  EXPECT_EQ(reader.count("SELECT * FROM Drawings"), 0u);
  EXPECT_EQ(reader.count("SELECT * FROM OptionStrs"), 0u);
  // Handed back, the object it made is the caller's: the fixture's store
  // no longer deletes it.
  store.set_CadDb(&other);
  // The store was pointed at `other` just before, so its object can be deleted here without the
  // fixture's store touching it again.
  delete made;
}

}  // namespace
}  // namespace cadtest
