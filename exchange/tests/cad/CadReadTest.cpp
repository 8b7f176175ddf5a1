/*
 * Tests reading a saved drawing back from its SQLite file. Each test saves through the fixture's
 * store, then changes rows directly through separate read-write connections to stand for older,
 * damaged or incomplete files. It then reads through `later`, a second Reader on the same path
 * with its own drawing. The row helpers use the saving store's DrawCode, so they only make sense
 * after SaveDrawing has run. The checks cover the choice of default width, drawing settings,
 * missing names, the older arrow and rounded-rectangle forms, repaired duo groups, refused and
 * cyclic rows, the zoom window, reading as a layer, and failed point queries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CadSaveFixture.h"
#include "TvgOptions.h"

namespace cadtest {
namespace {

using Conn = wuxtest::TestConnection;

class CadReadTest : public CadSaveTest {
 protected:
  // An Entities row of the saved drawing.
  void AddEntityRow(int code, int owner, int type, double width = 0) {
    Conn(path, Conn::Mode::ReadWrite)
        .run("INSERT INTO Entities VALUES (" + std::to_string(store.DrawCode()) + ", " +
             std::to_string(code) + ", " + std::to_string(owner) + ", " + std::to_string(type) +
             ", -16777216, " + std::to_string(width) + ", 0, 0, NULL, 0, 1, 0, -1, -1)");
  }
  // Inserts a Points row for the current drawing code; code 0 with indices 1 and 2 is what the
  // zoom-window test relies on.
  void AddPointRow(int code, int index, double x, double y) {
    Conn(path, Conn::Mode::ReadWrite)
        .run("INSERT INTO Points VALUES (" + std::to_string(store.DrawCode()) + ", " +
             std::to_string(code) + ", " + std::to_string(index) + ", " + std::to_string(x) + ", " +
             std::to_string(y) + ", 0, 0)");
  }
  // Each call opens its own read-write connection, so the edit is made apart from the store's own
  // connection.
  void Run(const std::string& sql) { Conn(path, Conn::Mode::ReadWrite).run(sql); }

  // Shares the fixture's messenger, so the messages a read sends are the ones the tests inspect.
  Reader later{path, &messenger};
};

// One case of the width choice: the test-name suffix, the text written into the drawing's option
// string at TxtIndex 2, and whether the saved width of 2.5 is expected back.
struct MarkCase {
  const char* name;
  const char* mark;  // null: no mark row
  bool storedWidth;
};

class CadReadMark : public CadReadTest, public ::testing::WithParamInterface<MarkCase> {};

// Saves with a default width of 2.5, then replaces or removes the drawing's TxtIndex 2 option
// string. The reader starts at 7.0, and the expected value is either the saved 2.5 or whatever
// DefaultWidth2 gives after the read.
TEST_P(CadReadMark, ChoosesTheDefaultWidth) {
  drawing.set_DefaultWidth(2.5f);
  OneLineLayer("Layer1");
  ASSERT_TRUE(store.SaveDrawing("d"));
  // A null mark removes the row entirely, standing for a file that carries no mark at all.
  if (GetParam().mark == nullptr)
    Run("DELETE FROM OptionStrs WHERE EntCode = 0 AND TxtIndex = 2");
  else
    Run(std::string("UPDATE OptionStrs SET OptionStr = '") + GetParam().mark +
        "' WHERE EntCode = 0 AND TxtIndex = 2");
  later.drawing.set_DefaultWidth(7.0f);
  ASSERT_TRUE(later.store.ReadDrawing("d", true));
  EXPECT_FLOAT_EQ(later.drawing.DefaultWidth(),
                  GetParam().storedWidth ? 2.5f : later.drawing.DefaultWidth2());
}

// The name lambda makes each case's suffix its name, giving for example
// Marks/CadReadMark.ChoosesTheDefaultWidth/Current.
INSTANTIATE_TEST_SUITE_P(Marks, CadReadMark,
                         ::testing::Values(MarkCase{"Old", "Options: 210200", false},
                                           MarkCase{"Current", "Options: 210824", true},
                                           MarkCase{"None", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CadReadTest, DrawingSettingsComeBack) {
  vgData.get_vgOptions()->SnapOn = true;
  vgData.get_vgOptions()->SnapValue = 4.5;
  vgData.get_vgOptions()->set_BackgrndColor(0xFF123456u);
  cadData.fontFamily = "serif";
  drawing.FontInfo()->set_FontCode(3);
  drawing.FontInfo()->set_Weight(400);
  OneLineLayer("Layer1");
  ASSERT_TRUE(store.SaveDrawing("d"));
  // Font code 3 and weight 400 are saved at option string 1 as "3, 0, 400", and are read back from
  // there into the reader's FontInfo.
  EXPECT_EQ(store.readOptionStr(0, 1), "3, 0, 400");
  ASSERT_TRUE(later.store.ReadDrawing("d", true));
  TvgOptions* options = later.vgData.get_vgOptions();
  EXPECT_TRUE(options->SnapOn);
  EXPECT_DOUBLE_EQ(options->SnapValue, 4.5);
  EXPECT_EQ(options->get_BackgrndColor(), 0xFF123456u);
  EXPECT_EQ(later.cadData.fontFamily, "serif");
  EXPECT_EQ(later.drawing.FontInfo()->get_FontCode(), 3);
  EXPECT_EQ(later.drawing.FontInfo()->get_Weight(), 400);
  EXPECT_EQ(later.cadData.get_drawingName(), "d");
}

TEST_F(CadReadTest, MissingDrawingChangesNothing) {
  OneLineLayer("Layer1");
  ASSERT_TRUE(store.SaveDrawing("d"));
  later.cadData.set_drawingName("mine");
  // A name that is not stored returns false before anything is replaced: the reader keeps zero
  // layers and its own name "mine".
  EXPECT_FALSE(later.store.ReadDrawing("other", true));
  EXPECT_EQ(later.drawing.get_LayerCount(), 0);
  EXPECT_EQ(later.cadData.get_drawingName(), "mine");
}

TEST_F(CadReadTest, OlderArrowTakesItsLineFromAChild) {
  WuxLayer* layer = drawing.get_Layer("Arrows", true);
  auto* arrow = new WuxDrawArrow();
  arrow->setpoints(TPointXY(0, 0), TPointXY(10, 0));
  auto* head = new WuxDrawArrowHead();
  head->set_offset(1);
  ASSERT_TRUE(arrow->AddEntity(head));
  auto* v = new WuxDrawArrowHeadLine();
  v->InitPts(*arrow->get_arrowline());
  ASSERT_TRUE(head->AddEntity(v));
  ASSERT_TRUE(layer->AddEntity(arrow));
  ASSERT_TRUE(store.SaveDrawing("d"));
  // The older form: no points of its own, the line a child of type 20.
  const int code = arrow->EntCode;
  // With its own Points rows gone, the arrow can only get its line from the child row of type 20
  // added next.
  Run("DELETE FROM Points WHERE EntCode = " + std::to_string(code));
  // Child 900 carries width 4 and the points (1,2) and (5,6), and the asserts below expect exactly
  // these on the arrow.
  AddEntityRow(900, code, 20, 4.0);
  AddPointRow(900, 0, 1, 2);
  AddPointRow(900, 1, 5, 6);

  ASSERT_TRUE(later.store.ReadDrawing("d", false));
  WuxDrawEnt* read = later.drawing.get_Layer("Arrows", false)->get_firstEnt();
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->TypeCode(), cetArrow);
  EXPECT_DOUBLE_EQ(read->getPoint(0).getX(), 1);
  EXPECT_DOUBLE_EQ(read->getPoint(1).getY(), 6);
  EXPECT_FLOAT_EQ(read->get_width(), 4.0f);
  // The type-20 child is consumed during the read; the arrow head is its only remaining child.
  ASSERT_EQ(read->EntCount(), 1);
  EXPECT_EQ(read->get_firstEnt()->TypeCode(), cetArrowHead);
}

TEST_F(CadReadTest, RoundedRectangleRebuildsADirectionStoredAsAnAngle) {
  WuxLayer* layer = drawing.get_Layer("R", true);
  auto* rect = new WuxDrawRectRound();
  rect->setPoints(TPointXY(1, 1), TPointXY(11, 6));
  rect->setFactors(0.3, 0.4);
  ASSERT_TRUE(layer->AddEntity(rect));
  ASSERT_TRUE(store.SaveDrawing("d"));
  // Before the edit, the factors are checked where the save put them: point 3 holds x 0.3.
  EXPECT_DOUBLE_EQ(
      reader.value("SELECT xcord FROM Points WHERE EntCode = ? AND PtIndex = 3", {rect->EntCode})
          .real,
      0.3);
  // Point 4 is rewritten as (0.5, 0), the older layout this test names a direction stored as an
  // angle.
  Run("UPDATE Points SET xcord = 0.5, ycord = 0 WHERE EntCode = " + std::to_string(rect->EntCode) +
      " AND PtIndex = 4");

  ASSERT_TRUE(later.store.ReadDrawing("d", false));
  WuxDrawEnt* read = later.drawing.get_Layer("R", false)->get_firstEnt();
  ASSERT_NE(read, nullptr);
  // The expected point 2 lies at distance d = hypot(-0.5, -1), about 1.118, from (1,1), at angle
  // -0.5. That gives about (1.981, 0.464), while point 4 comes back holding the factors 0.3 and
  // 0.4.
  const double d = std::hypot(0.5 - 1, 0 - 1);
  EXPECT_NEAR(read->getPoint(2).getX(), 1 + std::cos(-0.5) * d, 1e-12);
  EXPECT_NEAR(read->getPoint(2).getY(), 1 + std::sin(-0.5) * d, 1e-12);
  EXPECT_DOUBLE_EQ(read->getPoint(4).getX(), 0.3);
  EXPECT_DOUBLE_EQ(read->getPoint(4).getY(), 0.4);
}

TEST_F(CadReadTest, DuoGroupOfOneMemberIsMadeAPair) {
  WuxLayer* layer = drawing.get_Layer("D", true);
  auto* duo = new WuxDuoGroup();
  ASSERT_NE(duo->MakeDuo(Line(TPointXY(0, 0), TPointXY(3, 3))), nullptr);
  ASSERT_TRUE(layer->AddEntity(duo));
  ASSERT_TRUE(store.SaveDrawing("d"));
  // Deleting the first member's row leaves the duo group with one stored member; the read must
  // still give it two.
  Run("DELETE FROM Entities WHERE EntCode = " + std::to_string(duo->get_firstEnt()->EntCode));
  ASSERT_TRUE(later.store.ReadDrawing("d", false));
  WuxDrawEnt* read = later.drawing.get_Layer("D", false)->get_firstEnt();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->TypeCode(), cetDuoGroup);
  EXPECT_EQ(read->EntCount(), 2);
}

TEST_F(CadReadTest, RefusedRowsLeaveNothingBehind) {
  WuxLayer* layer = drawing.get_Layer("L", true);
  auto* group = new WuxDrawGroup();
  ASSERT_TRUE(group->AddEntity(Line(TPointXY(0, 0), TPointXY(1, 1))));
  ASSERT_TRUE(layer->AddEntity(group));
  ASSERT_TRUE(store.SaveDrawing("d"));
  // None of these rows may come back, and refusing them must not set the error flag: the reader
  // ends with layer L, its group, and the group's single line.
  AddEntityRow(900, layer->EntCode, 15);  // no class
  AddEntityRow(901, group->EntCode, 17);  // an arrow head outside an arrow
  AddEntityRow(902, 901, 21);             // under the refused head
  AddEntityRow(903, 0, 1);                // a layer without its Layers row
  AddEntityRow(904, 903, 2);              // and its line
  AddPointRow(904, 0, 1, 1);
  AddEntityRow(905, -903, 2);  // and an exclusion of it

  ASSERT_TRUE(later.store.ReadDrawing("d", false));
  EXPECT_FALSE(later.store.ErrorFlag());
  EXPECT_EQ(later.drawing.get_LayerCount(), 1);
  WuxLayer* read = later.drawing.get_Layer("L", false);
  ASSERT_EQ(read->EntCount(), 1);
  EXPECT_EQ(read->get_firstEnt()->EntCount(), 1);
  // Code 1 is the layer: the grid under -1 is no exclusion of it.
  EXPECT_EQ(read->EntCode, 1);
  EXPECT_EQ(read->getExcludeFirst(), nullptr);
}

// A damaged file whose entities hold themselves, as a child or as an
// exclusion at any depth: each such row is left out and the read ends, with
// the error flag set. The exclusion cycle is what a fuzzed file held.
TEST_F(CadReadTest, StoredCyclesOfEntitiesAreLeftOutAndTheReadEnds) {
  // Saved first as a sound layer → group → line tree; the rows added below reuse the saved codes,
  // so each forms a loop.
  WuxLayer* layer = drawing.get_Layer("L", true);
  auto* group = new WuxDrawGroup();
  WuxDrawEnt* line = Line(TPointXY(0, 0), TPointXY(1, 1));
  ASSERT_TRUE(group->AddEntity(line));
  ASSERT_TRUE(layer->AddEntity(group));
  ASSERT_TRUE(store.SaveDrawing("d"));
  const int groupType = static_cast<int>(group->TypeCode());
  // Owner minus the line's own code makes the line an exclusion of itself.
  AddEntityRow(line->EntCode, -line->EntCode, 2);           // the line excludes itself
  AddEntityRow(group->EntCode, group->EntCode, groupType);  // the group holds itself
  // Rows 950 and group form a two-step loop: 950 is under the group and the group is under 950.
  AddEntityRow(950, group->EntCode, groupType);             // and through a child group
  AddEntityRow(group->EntCode, 950, groupType);

  // The return value is not checked, since the read ends partway; the error flag and what was
  // already built are what count.
  later.store.ReadDrawing("d", false);
  EXPECT_TRUE(later.store.ErrorFlag());
  WuxLayer* read = later.drawing.get_Layer("L", false);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->EntCount(), 1);
  WuxDrawEnt* readGroup = read->get_firstEnt();
  // The group keeps its saved line and the child group 950, but nothing that would close a loop is
  // attached under either.
  ASSERT_EQ(readGroup->EntCount(), 2);  // the line and the child group, now empty
  EXPECT_EQ(readGroup->get_firstEnt()->getExcludeFirst(), nullptr);
  EXPECT_EQ(readGroup->get_firstEnt()->NextEnt()->EntCount(), 0);
}

TEST_F(CadReadTest, ZoomWindowComesBackWhenTheDrawingHasNoExtents) {
  // The drawing is saved empty, so the zoom window comes only from points 1 and 2 under EntCode 0:
  // (-3,-4) to (30,40).
  ASSERT_TRUE(store.SaveDrawing("d"));
  AddPointRow(0, 1, -3, -4);
  AddPointRow(0, 2, 30, 40);
  ASSERT_TRUE(later.store.ReadDrawing("d", false));
  EXPECT_DOUBLE_EQ(later.cadData.zoomRect.MinX(), -3);
  EXPECT_DOUBLE_EQ(later.cadData.zoomRect.MaxY(), 40);
}

TEST_F(CadReadTest, DrawingAsLayerMovesTheLegend) {
  for (bool legend : {true, false}) {
    SCOPED_TRACE(legend);
    // Emptying the writer's drawing each pass keeps the "without" save free of the previous pass's
    // Legend layer.
    drawing.DeleteAllLayers();
    OneLineLayer("Shapes")->AddEntity(Line(TPointXY(7, 7), TPointXY(8, 8)));
    if (legend) OneLineLayer("Legend");
    ASSERT_TRUE(store.SaveDrawing(legend ? "with" : "without"));

    wuxtest::RecordingSurface targetSurface;
    WuxDrawing target(&targetSurface, &NoMessenger);
    target.get_Layer("Mine", true);
    // The saved drawing arrives in the target as one temporary, unselectable "CadLayer" above the
    // others, holding both Shapes lines. A Legend layer, when saved, is moved out as a layer of
    // its own, giving 3 layers (Mine, CadLayer, Legend) or 2.
    ASSERT_TRUE(later.store.getDrawingAsLayer(&target, legend ? "with" : "without"));
    WuxLayer* cad = target.get_LayerList()->FindLayer("CadLayer");
    ASSERT_NE(cad, nullptr);
    EXPECT_TRUE(cad->get_temp());
    EXPECT_FALSE(cad->Selectable());
    EXPECT_EQ(cad->get_ztype(), WuxLayer::zAbove);
    EXPECT_EQ(cad->EntCount(), 2);
    WuxLayer* moved = target.get_LayerList()->FindLayer("Legend");
    EXPECT_EQ(moved != nullptr, legend);
    if (moved != nullptr) {
      EXPECT_EQ(moved->EntCount(), 1);
      EXPECT_EQ(moved->get_ztype(), WuxLayer::zAbove);
    }
    EXPECT_EQ(target.get_LayerCount(), legend ? 3 : 2);
    // Only the target gains layers; the reader's own drawing is left without a Legend.
    EXPECT_EQ(later.drawing.get_LayerList()->FindLayer("Legend"), nullptr);
  }
  EXPECT_FALSE(later.store.getDrawingAsLayer(&later.drawing, "missing"));
}

TEST_F(CadReadTest, FailedPointQueriesEndTheReadReleasedAndLeakNothing) {
  WuxLayer* layer = OneLineLayer("L");
  auto* line = new WuxDrawMultiLine();
  line->AddVertex(TPointXY(0, 0));
  line->AddVertex(TPointXY(1, 1));
  ASSERT_TRUE(layer->AddEntity(line));
  auto* text = new WuxDrawText();
  text->setStr("t");
  ASSERT_TRUE(layer->AddEntity(text));
  ASSERT_TRUE(store.SaveDrawing("d"));
  // With Points gone, every point query of the read fails, for the line's vertices as for the
  // rest.
  Run("DROP TABLE Points");
  messenger.clear();
  EXPECT_FALSE(later.store.ReadDrawing("d", true));
  EXPECT_TRUE(later.store.ErrorFlag());
  EXPECT_FALSE(messenger.texts().empty());
  // A non-zero autocommit shows the failed read left no transaction open on the store's
  // connection.
  EXPECT_NE(sqlite3_get_autocommit(later.store.CadDb()->get_Db()), 0);
  // What was read before the failure stays in the drawing.
  EXPECT_EQ(later.drawing.get_LayerCount(), 1);
}

}  // namespace
}  // namespace cadtest
