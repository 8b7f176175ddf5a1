/*
 * Tests for saving a CAD drawing into its SQLite structure file: which rows a save writes, that a
 * resave leaves the same rows, how exclusions, temporary layers and empty groups are stored, and
 * that any failed insert leaves the file untouched. Each test builds a drawing in the CadSaveTest
 * fixture and saves it through the fixture's store. It then checks the file either as raw rows
 * through the reader or by reading it back in a second Reader session and comparing Describe text.
 * SaveLayer tests script the name prompt with ScriptedUiUtils, and the failure tests inject a
 * fault and then undo it before saving again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CadSaveFixture.h"
#include "ScriptedUiUtils.h"
#include "StoreFailures.h"

namespace cadtest {
namespace {

using wuxtest::SqlValue;
using Conn = wuxtest::TestConnection;

// The last message the messenger must hold after any failing save or SaveLayer.
constexpr const char* kNotSaved = "Data not saved due to database insert error";

// Reads only the integer member of the given column, in row order; on a text column only the
// result's size means anything.
std::vector<long long> Column(const std::vector<wuxtest::SqlRow>& rows, std::size_t column) {
  std::vector<long long> values;
  for (const auto& row : rows) values.push_back(row[column].integer);
  return values;
}

TEST_F(CadSaveTest, OneLineDrawingHoldsRowForRow) {
  OneLineLayer("Layer1");
  ASSERT_TRUE(store.SaveDrawing("one"));
  const auto drawings = Rows("Drawings");
  ASSERT_EQ(drawings.size(), 1u);
  EXPECT_EQ(drawings[0][1].text, "one");
  EXPECT_EQ(drawings[0][8].integer, 1);
  const auto layers = Rows("Layers");
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_EQ(layers[0][1].integer, 1);
  EXPECT_EQ(layers[0][2].text, "Layer1");
  const auto entities =
      reader.rows("SELECT EntCode, OwnerCode, EntType FROM Entities ORDER BY rowid");
  // Three entity rows for one layer and one line: the layer has code 1 and owner 0, and the line
  // has code 2 and owner 1.
  ASSERT_EQ(entities.size(), 3u);
  EXPECT_EQ(Column(entities, 0), (std::vector<long long>{1, 2, 3}));
  EXPECT_EQ(Column(entities, 1), (std::vector<long long>{0, 1, -1}));
  EXPECT_EQ(Column(entities, 2), (std::vector<long long>{1, 2, 28}));
  EXPECT_EQ(Column(reader.rows("SELECT EntCode, PtIndex FROM Points ORDER BY rowid"), 1),
            (std::vector<long long>{0, 1, 0, 1, 2, 3, 4}));
  const auto options =
      reader.rows("SELECT EntCode, TxtIndex, OptionStr FROM OptionStrs ORDER BY rowid");
  EXPECT_EQ(Column(options, 0), (std::vector<long long>{0, 0, 0, 0, 1, 3, 3, 3, 3}));
  EXPECT_EQ(Column(options, 1), (std::vector<long long>{0, 1, 2, 4, 1, 0, 1, 2, 3}));
  // The drawing's third option row is compared as text, exactly as stored.
  EXPECT_EQ(options[2][2].text, "Options: 210824");

  // Saved again: one copy under the same code, the same rows.
  const auto before = AllRows();
  // A resave under the same name must replace its rows rather than append them, and must keep the
  // drawing code of the first save.
  ASSERT_TRUE(store.SaveDrawing("one"));
  EXPECT_EQ(AllRows(), before);
  EXPECT_EQ(store.DrawCode(), drawings[0][0].integer);
}

// Each exclusion is written once under its entity, the entity followed by
// others in its layer as much as the last one.
TEST_F(CadSaveTest, EntitiesWithSeveralExclusionsAmongOthers) {
  // Shape i gets i holes, so 0 + 1 + 2 = 3 exclusions in all; shape 2, for example, has outer
  // vertices (2,0), (102,100), (102,100) and holes starting at (0,1) and (10,1).
  WuxLayer* layer = drawing.get_Layer("Holes", true);
  for (int shape = 0; shape < 3; ++shape) {
    auto* outer = new WuxDrawPolygon();
    for (double x : {0.0, 100.0, 100.0}) outer->AddVertex(TPointXY(x + shape, x > 50 ? x : 0));
    for (int hole = 0; hole < shape; ++hole) {
      auto* x = new WuxDrawPolygon();
      for (double d : {0.0, 5.0, 5.0}) x->AddVertex(TPointXY(10 * hole + d, d > 0 ? 2 * d : 1));
      ASSERT_TRUE(outer->addExclude(x));
    }
    ASSERT_TRUE(layer->AddEntity(outer));
  }
  ASSERT_TRUE(store.SaveDrawing("holes"));
  // Exclusion rows are told apart by an owner code below -1, one row for each hole.
  EXPECT_EQ(reader.count("SELECT * FROM Entities WHERE OwnerCode < -1"), 3u);

  // A separate session on the same file must rebuild the same tree; the shared messenger stays
  // empty only if neither the save nor the read reported anything.
  Reader second{path, &messenger};
  ASSERT_TRUE(second.store.ReadDrawing("holes", true));
  EXPECT_EQ(Describe(second.drawing), Describe(drawing));
  EXPECT_TRUE(messenger.records().empty());
}

TEST_F(CadSaveTest, TemporaryLayersAndUnusableEntitiesLeaveNoRow) {
  OneLineLayer("Kept");
  WuxLayer* temp = OneLineLayer("Temp");
  temp->set_temp(true);
  // The empty group added to Kept is expected to leave no EntType 6 row.
  ASSERT_TRUE(drawing.get_Layer("Kept", false)->AddEntity(new WuxDrawGroup()));
  drawing.get_Layer("Empty", true);
  ASSERT_TRUE(store.SaveDrawing("d"));
  // Two layer rows: Kept and Empty, since the temporary layer is skipped.
  EXPECT_EQ(Column(reader.rows("SELECT LayerName FROM Layers ORDER BY rowid"), 0).size(), 2u);
  EXPECT_EQ(reader.count("SELECT * FROM Layers WHERE LayerName = 'Temp'"), 0u);
  EXPECT_EQ(reader.count("SELECT * FROM Entities WHERE EntType = 6"), 0u);
  EXPECT_EQ(reader.count("SELECT * FROM Entities WHERE EntType = 2"), 1u);
  // A layer without entities keeps its Layers row and font text only, and
  // is not read back.
  const long long empty =
      reader.value("SELECT LayerCode FROM Layers WHERE LayerName = 'Empty'").integer;
  EXPECT_EQ(reader.count("SELECT * FROM Entities WHERE EntCode = ?", {empty}), 0u);
  EXPECT_EQ(reader.count("SELECT * FROM OptionStrs WHERE EntCode = ?", {empty}), 1u);
  Reader later(path, &messenger);
  ASSERT_TRUE(later.store.ReadDrawing("d", false));
  // Reading with false skips the layer that has no entities, so only Kept comes back.
  EXPECT_EQ(later.drawing.get_LayerCount(), 1);
}

// A failure of any insert leaves the file as it was, reports, and the next
// save succeeds again.
struct FailureCase {
  // Used as the test-name suffix, so it must contain only letters, digits and underscores.
  const char* name;
  // Makes the next save fail.
  void (*inject)(const std::string& path, sqlite3* db);
  // Reverses inject, so that the following save can succeed.
  void (*undo)(const std::string& path, sqlite3* db);
};

class CadSaveFailure : public CadSaveTest, public ::testing::WithParamInterface<FailureCase> {};

// Three faults: a trigger that raises on Points inserts, query-only mode on the store's own
// connection, and a dropped Text table.
const FailureCase kFailures[] = {
    {"RaisingTrigger",
     [](const std::string& path, sqlite3*) { wuxtest::RaiseOnInsert(path, "Points", 3); },
     [](const std::string& path, sqlite3*) {
       Conn(path, Conn::Mode::ReadWrite).run("DROP TRIGGER \"wuxtest_raise_Points\"");
     }},
    {"ReadOnlyConnection", [](const std::string&, sqlite3* db) { wuxtest::SetQueryOnly(db, true); },
     [](const std::string&, sqlite3* db) { wuxtest::SetQueryOnly(db, false); }},
    {"DroppedTable",
     [](const std::string& path, sqlite3*) {
       Conn(path, Conn::Mode::ReadWrite).run("DROP TABLE Text");
     },
     [](const std::string& path, sqlite3*) {
       // The trailing space in "TABLE Text " keeps the DDL of tables whose names only begin with
       // Text from matching.
       for (const std::string& line : wuxtest::StructureDdl(wuxtest::kCadStructure)) {
         if (line.find("TABLE Text ") != std::string::npos)
           Conn(path, Conn::Mode::ReadWrite).run(line);
       }
     }},
};

// The first save succeeds, and then a text and a second line are added, so the failing save has to
// insert new Entities, Points and Text rows.
TEST_P(CadSaveFailure, LeavesTheFileAsItWas) {
  WuxLayer* layer = OneLineLayer("Layer1");
  ASSERT_TRUE(store.SaveDrawing("d"));
  auto* text = new WuxDrawText();
  text->setStr("new");
  ASSERT_TRUE(layer->AddEntity(text));
  ASSERT_TRUE(layer->AddEntity(Line(TPointXY(5, 5), TPointXY(6, 6))));

  GetParam().inject(path, store.CadDb()->get_Db());
  // Captured after the fault but before the save; Text is left out because one case drops that
  // table.
  std::vector<std::vector<wuxtest::SqlRow>> before;
  for (const char* table : {"Drawings", "Layers", "Entities", "Points", "OptionStrs"})
    before.push_back(Rows(table));
  messenger.clear();
  EXPECT_FALSE(store.SaveDrawing("d"));
  EXPECT_TRUE(store.ErrorFlag());
  EXPECT_EQ(messenger.lastText(), kNotSaved);
  // Autocommit being on again means the failed save left no transaction open.
  EXPECT_TRUE(Autocommit());
  std::vector<std::vector<wuxtest::SqlRow>> after;
  for (const char* table : {"Drawings", "Layers", "Entities", "Points", "OptionStrs"})
    after.push_back(Rows(table));
  EXPECT_EQ(after, before);

  GetParam().undo(path, store.CadDb()->get_Db());
  EXPECT_TRUE(store.SaveDrawing("d"));
  EXPECT_FALSE(store.ErrorFlag());
  // The added text is the only EntType 5 row, and the resave still keeps a single drawing row.
  EXPECT_EQ(reader.count("SELECT * FROM Entities WHERE EntType = 5"), 1u);
  EXPECT_EQ(reader.count("SELECT * FROM Drawings"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Injected, CadSaveFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// The apostrophes in the description check that it is quoted correctly when written and read.
TEST_F(CadSaveTest, ResaveKeepsDescriptionConfigurationAndWindow) {
  OneLineLayer("Layer1");
  ASSERT_TRUE(store.SaveDrawing("d"));
  store.saveDescription("d", "a drawing's 'notes'");
  {
    // Drawing-level rows, with entity 0, written past the store: a configuration string and two
    // points that are read back as the window's corners.
    Conn db(path, Conn::Mode::ReadWrite);
    db.run("INSERT INTO OptionStrs VALUES (" + std::to_string(store.DrawCode()) +
           ", 0, 3, 'config text')");
    db.run("INSERT INTO Points VALUES (" + std::to_string(store.DrawCode()) +
           ", 0, 1, -1.5, -2.5, 0, 0), (" + std::to_string(store.DrawCode()) +
           ", 0, 2, 10.25, 20.75, 0, 0)");
  }
  // The resave must carry the description, configuration and window over unchanged, and the single
  // row at the end shows the configuration is not doubled.
  ASSERT_TRUE(store.SaveDrawing("d"));
  EXPECT_EQ(store.getDescription("d"), "a drawing's 'notes'");
  EXPECT_EQ(store.readOptionStr(0, 3), "config text");
  const TPointXY min = store.ReadPt(0, 1);
  const TPointXY max = store.ReadPt(0, 2);
  // These values are exact binary fractions, so any lossless store returns them exactly.
  EXPECT_DOUBLE_EQ(min.getX(), -1.5);
  EXPECT_DOUBLE_EQ(min.getY(), -2.5);
  EXPECT_DOUBLE_EQ(max.getX(), 10.25);
  EXPECT_DOUBLE_EQ(max.getY(), 20.75);
  EXPECT_EQ(reader.count("SELECT * FROM OptionStrs WHERE EntCode = 0 AND TxtIndex = 3"), 1u);
}

// Two poly-lines through one shared vertex in a new layer.
WuxLayer* SharedPairLayer(WuxDrawing& drawing, const std::string& name, double at) {
  WuxLayer* layer = drawing.get_Layer(name, true);
  TPointXY0* shared = TSharedPt::CreatePt(true);
  shared->SetXY(at, at);
  for (double x : {-1.0, 1.0}) {
    auto* line = new WuxDrawMultiLine();
    line->AddVertex(TPointXY(at + x, at));
    line->AddVertex_shared(shared);
    EXPECT_TRUE(layer->AddEntity(line));
  }
  TSharedPt::DeletePt(&shared);
  return layer;
}

TEST_F(CadSaveTest, LayerSavesNumberSharedPointsAboveTheDrawings) {
  // With nothing queued, each SaveLayer prompt is answered without a new name, and layers B and C
  // are later found under their own names.
  wuxtest::ScriptedUiUtils ui;
  SharedPairLayer(drawing, "A", 1);
  ASSERT_TRUE(store.SaveDrawing("d"));
  WuxLayer* b = SharedPairLayer(drawing, "B", 7);
  WuxLayer* c = SharedPairLayer(drawing, "C", 9);
  ASSERT_TRUE(store.SaveLayer("d", b));
  ASSERT_TRUE(store.SaveLayer("d", c));
  EXPECT_EQ(ui.textsOf(wuxtest::ScriptedUiUtils::Kind::Text),
            (std::vector<std::string>{"Enter layer name:", "Enter layer name:"}));
  const auto codes =
      reader.rows("SELECT DISTINCT ShareCode FROM Points WHERE ShareCode <> 0 ORDER BY ShareCode");
  // Each layer's shared point gets the next share code after those already in the file: 1 for A, 2
  // for B and 3 for C.
  EXPECT_EQ(Column(codes, 0), (std::vector<long long>{1, 2, 3}));
  // Layer codes continue above every code of the file.
  EXPECT_EQ(Column(reader.rows("SELECT LayerCode FROM Layers ORDER BY rowid"), 0),
            (std::vector<long long>{1, 5, 8}));

  Reader later(path, &messenger);
  ASSERT_TRUE(later.store.ReadDrawing("d", true));
  std::vector<TPointXY0*> sharedPoints;
  for (const char* name : {"A", "B", "C"}) {
    WuxLayer* layer = later.drawing.get_Layer(name, false);
    WuxDrawEnt* first = layer->get_firstEnt();
    ASSERT_NE(first, nullptr);
    WuxDrawEnt* second = first->NextEnt();
    ASSERT_NE(second, nullptr);
    // The two lines of a layer must point to one object after reading.
    EXPECT_EQ(first->getPointPtr(1), second->getPointPtr(1)) << name;
    sharedPoints.push_back(first->getPointPtr(1));
  }
  // Shared points of different layers must stay distinct objects.
  EXPECT_NE(sharedPoints[0], sharedPoints[1]);
  EXPECT_NE(sharedPoints[1], sharedPoints[2]);
  EXPECT_DOUBLE_EQ(sharedPoints[2]->getX(), 9);
}

TEST_F(CadSaveTest, SaveLayerAsksAgainForATakenName) {
  OneLineLayer("Taken");
  ASSERT_TRUE(store.SaveDrawing("d"));
  WuxLayer* mine = OneLineLayer("Mine");
  {
    wuxtest::ScriptedUiUtils ui;
    // The first answer is refused and the second is accepted, so the records are a prompt, an
    // "Error" OK box, and a second prompt.
    ui.QueueText("Taken");
    ui.QueueText("Fresh");
    EXPECT_TRUE(store.SaveLayer("d", mine));
    const auto& records = ui.records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].caption, "Input Required");
    EXPECT_EQ(records[1].kind, wuxtest::ScriptedUiUtils::Kind::Ok);
    EXPECT_EQ(records[1].text, "Layer name already used");
    EXPECT_EQ(records[1].caption, "Error");
    EXPECT_EQ(records[2].text, "Enter layer name:");
  }
  EXPECT_EQ(reader.count("SELECT * FROM Layers WHERE LayerName = 'Fresh'"), 1u);
  {
    // An interface that answers with what it proposes: the refused name is
    // proposed again and taken as the end.
    wuxtest::ScriptedUiUtils ui;
    ui.QueueText("Taken");
    EXPECT_FALSE(store.SaveLayer("d", mine));
    EXPECT_EQ(ui.textsOf(wuxtest::ScriptedUiUtils::Kind::Text).size(), 2u);
  }
  // The generic interface answers every question with its default.
  WuxLayer* taken = drawing.get_Layer("Taken", false);
  // The layer's own name is already stored, so the default answer is refused and the save fails.
  EXPECT_FALSE(store.SaveLayer("d", taken));
  {
    // An empty answer ends it too.
    wuxtest::ScriptedUiUtils ui;
    ui.QueueText("");
    EXPECT_FALSE(store.SaveLayer("d", mine));
  }
  // Only Taken and Fresh were ever written.
  EXPECT_EQ(reader.count("SELECT * FROM Layers"), 2u);
}

TEST_F(CadSaveTest, SaveLayerOfATemporaryLayerFails) {
  WuxLayer* temp = OneLineLayer("Temp");
  temp->set_temp(true);
  wuxtest::ScriptedUiUtils ui;
  messenger.clear();
  // A temporary layer is refused with the not-saved message and gets no Layers row.
  EXPECT_FALSE(store.SaveLayer("d", temp));
  EXPECT_EQ(messenger.lastText(), kNotSaved);
  EXPECT_EQ(reader.count("SELECT * FROM Layers"), 0u);
  // The drawing's row was made before the layer was asked for.
  EXPECT_EQ(reader.count("SELECT * FROM Drawings WHERE DrawingName = 'd'"), 1u);
}

TEST_F(CadSaveTest, UpdatedPointsKeepEveryDigit) {
  OneLineLayer("Layer1");
  ASSERT_TRUE(store.SaveDrawing("d"));
  // Neither value is exact in binary; EXPECT_DOUBLE_EQ allows only a few ULPs, so the store must
  // not round to fewer decimal digits.
  TPointXY pt(123456.789, 1e-30);
  // Entity 2 is the line from OneLineLayer, and index 0 is its first point.
  store.updatePt(pt, 2, 0);
  const TPointXY back = store.ReadPt(2, 0);
  EXPECT_DOUBLE_EQ(back.getX(), 123456.789);
  EXPECT_DOUBLE_EQ(back.getY(), 1e-30);
  store.writeOptions(42, 2);
  EXPECT_EQ(store.getOptions(2), 42);
  // A line has no text row, and the read gives an empty string.
  EXPECT_EQ(store.readTextEnt(2, 0), "");
}

TEST_F(CadSaveTest, OptionStringsReadTheLastRowAndMissingFontsAsZero) {
  OneLineLayer("Layer1");
  ASSERT_TRUE(store.SaveDrawing("d"));
  Conn(path, Conn::Mode::ReadWrite)
      .run("INSERT INTO OptionStrs VALUES (" + std::to_string(store.DrawCode()) +
           ", 0, 7, 'first'), (" + std::to_string(store.DrawCode()) + ", 0, 7, 'second')");
  // With two rows for one key, the last one inserted is returned, and an absent index gives an
  // empty string.
  EXPECT_EQ(store.readOptionStr(0, 7), "second");
  EXPECT_EQ(store.readOptionStr(0, 8), "");
  WuxFontInfo font;
  // Font code 99 has no rows, so code, style and weight all read as zero.
  store.readFontInfo(&font, 99, 1);
  EXPECT_EQ(font.get_FontCode(), 0);
  EXPECT_EQ(font.get_Style(), 0);
  EXPECT_EQ(font.get_Weight(), 0);
}

TEST_F(CadSaveTest, SaveLayerIntoANewDrawingWritesItsRowWhole) {
  WuxLayer* layer = OneLineLayer("Mine");
  // The fault comes while the new drawing's own rows are being written, before any layer work.
  wuxtest::RaiseOnInsert(path, "OptionStrs", 2);
  wuxtest::ScriptedUiUtils ui;
  EXPECT_FALSE(store.SaveLayer("new one", layer));
  // The failed drawing row is rolled back, and the drawing code is reset to 0 as well.
  EXPECT_EQ(store.DrawCode(), 0);
  EXPECT_EQ(reader.count("SELECT * FROM Drawings"), 0u);
  EXPECT_EQ(reader.count("SELECT * FROM OptionStrs"), 0u);
  // No prompt was shown, because the failure came before the layer name was asked for.
  EXPECT_TRUE(ui.records().empty());
  EXPECT_TRUE(Autocommit());
}

}  // namespace
}  // namespace cadtest
