// Values the CAD store must not take for numbers: a save refuses a real that
// is not a finite number before it writes anything, a read reports a
// coordinate the file lost as damage and keeps the rest, and a read that
// needs a table or column the file lacks fails whole.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CadSaveFixture.h"
#include "ScriptedUiUtils.h"
#include "StoreFailures.h"
#include "TAngleDisplayOptions.h"
#include "TColorGradient.h"
#include "TDashPattern.h"
#include "TvgOptions.h"
#include "WuxDrawGroup.h"
#include "WuxDrawing_pattern.h"
#include "WuxPattern.h"

namespace cadtest {
namespace {

using Conn = wuxtest::TestConnection;
using Writer = ReaderOf<WuxDrawing_pattern>;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct BadValue {
  const char* name;
  double value;
};
const BadValue kBadValues[] = {{"NaN", kNaN}, {"+inf", kInf}, {"-inf", -kInf}};

// A number text that reads as the bad value.
std::string TextOf(double value) {
  if (std::isnan(value)) return "nan";
  return value > 0 ? "1e999" : "-1e999";
}

// Every row of every table of the CAD file, read on a connection of its own.
std::vector<std::vector<wuxtest::SqlRow>> FileRows(const std::string& path) {
  const wuxtest::StoreReader reader(path);
  std::vector<std::vector<wuxtest::SqlRow>> all;
  for (const char* table : {"Drawings", "Layers", "Entities", "Points", "Text", "Notes", "Version",
                            "OptionStrs", "Images", "DashPatterns", "Fonts"})
    all.push_back(reader.rows(std::string("SELECT * FROM ") + table + " ORDER BY rowid"));
  return all;
}

// A CAD file of its own holding drawing "d", saved with a layer "Mine" of
// every kind of entity the checks walk, a dash pattern, a fill pattern with
// a line in its layer, the cell grid, the view window and a configuration
// text. In "Mine", depth first: 1 a line, 2 a group holding 3 a line, 4 a
// polygon with a gradient of two stops and 5 its exclusion, 6 a text, 7 a
// multi-line.
struct Scene {
  void Build() {
    wuxtest::RunSql(writer.store.CadDb()->get_Db(), "PRAGMA synchronous = OFF");
    WuxDrawing_pattern& d = writer.drawing;
    mine = d.get_Layer("Mine", true);
    lineA = Line(TPointXY(1, 2), TPointXY(3, 4));
    ASSERT_TRUE(mine->AddEntity(lineA));
    auto* group = new WuxDrawGroup();
    lineB = Line(TPointXY(5, 6), TPointXY(7, 8));
    ASSERT_TRUE(group->AddEntity(lineB));
    ASSERT_TRUE(mine->AddEntity(group));
    polygon = new WuxDrawPolygon();
    for (double x : {0.0, 10.0, 10.0}) polygon->AddVertex(TPointXY(x, x > 5 ? x : 0));
    hole = new WuxDrawPolygon();
    for (double x : {2.0, 4.0, 3.0}) hole->AddVertex(TPointXY(x, 3));
    ASSERT_TRUE(polygon->addExclude(hole));
    polygon->set_colorFlag(cfGradient, false);
    TColorGradient* gradient = polygon->get_gradient();
    for (int i = 0; i < 3; ++i) gradient->setPoint(i, TPointXY(i, i + 1));
    for (double offset : {0.25, 0.75}) {
      auto* stop = new TColorStop();
      stop->offset = offset;
      stop->colour = 0xFF00FF00u;
      ASSERT_TRUE(gradient->AddStop(stop));
      lastStop = stop;
    }
    ASSERT_TRUE(mine->AddEntity(polygon));
    text = new WuxDrawText();
    text->setStr("t");
    for (unsigned i = 0; i < 3; ++i) text->setPoint(i, TPointXY(i, 1), 0);
    ASSERT_TRUE(mine->AddEntity(text));
    multi = new WuxDrawMultiLine();
    for (double x : {0.0, 1.0, 2.0}) multi->AddVertex(TPointXY(x, x == 1.0 ? 1 : 0));
    ASSERT_TRUE(mine->AddEntity(multi));

    dots = new TDashPattern();
    dots->setPattern("1, 2");
    ASSERT_TRUE(d.DashList()->KeyIntoList(dots, "dots", false));
    dots->set_Code(-1);

    sand = d.CreatePattern(nullptr);
    ASSERT_TRUE(d.AddPattern(sand, "sand", false));
    sand->set_Scale(1.5);
    sand->set_Offset(TPointXY(2, 0));
    sand->BoundRect()->SetPoints(TPointXY(0, 0), TPointXY(4, 3));
    sandLine = Line(TPointXY(0, 1), TPointXY(4, 1));
    ASSERT_TRUE(sand->Layer()->AddEntity(sandLine));

    TCellData* cells = d.DrawCells()->CellData();
    cells->SetOrigin(TPointXY(2, 3));
    cells->set_Dimensions(TPointXY(5, 6));
    cells->set_GridExtents(TCadRect(TPointXY(0, 0), TPointXY(50, 60)));

    writer.cadData.set_drawingName("d");
    ASSERT_TRUE(writer.store.SaveDrawing("d"));
    writer.store.SaveConfigData("config");
    ASSERT_FALSE(writer.store.ErrorFlag());
    ASSERT_EQ(reader.count("SELECT * FROM Points WHERE EntCode = 0"), 2u);
    ASSERT_EQ(NullReals(), 0u);
    ASSERT_TRUE(messenger.records().empty()) << messenger.lastText();
  }

  bool Autocommit() { return sqlite3_get_autocommit(writer.store.CadDb()->get_Db()) != 0; }

  // The stored reals that are NULL: what a non-finite value becomes.
  std::size_t NullReals() const {
    return reader.count("SELECT * FROM Points WHERE xcord Is Null Or ycord Is Null Or Z Is Null") +
           reader.count("SELECT * FROM Entities WHERE Width Is Null") +
           reader.count("SELECT * FROM Drawings WHERE SnapValue Is Null") +
           reader.count("SELECT * FROM DashPatterns WHERE DashOffset Is Null");
  }

  // Runs sql on the file through a connection of its own.
  void Damage(const std::string& sql) const { Conn(path, Conn::Mode::ReadWrite).run(sql); }

  wuxtest::TempDir dir;
  std::string path = wuxtest::CopyStructureFile(dir, wuxtest::kCadStructure);
  wuxtest::RecordingMessenger messenger;
  Writer writer{path, &messenger};
  wuxtest::StoreReader reader{path};
  WuxLayer* mine = nullptr;
  WuxDrawLine* lineA = nullptr;
  WuxDrawLine* lineB = nullptr;
  WuxDrawPolygon* polygon = nullptr;
  WuxDrawPolygon* hole = nullptr;
  TColorStop* lastStop = nullptr;
  WuxDrawText* text = nullptr;
  WuxDrawMultiLine* multi = nullptr;
  TDashPattern* dots = nullptr;
  WuxPattern* sand = nullptr;
  WuxDrawLine* sandLine = nullptr;
};

// Scenes on the drawing objects' process-wide settings, guarded.
class CadBadValues : public CadDataTest {
 protected:
  // A scene built and saved; null after a fatal failure.
  std::unique_ptr<Scene> NewScene() {
    auto scene = std::make_unique<Scene>();
    scene->Build();
    if (HasFatalFailure()) return nullptr;
    return scene;
  }
};

// ---- Saves ---------------------------------------------------------------------------------

// The saves that may meet a bad value, each into the drawing it names.
enum SavePath : unsigned {
  kSaveDrawing = 1,    // "d" again
  kSaveAsNew = 2,      // "d" as "e"
  kSaveLayer = 4,      // "Mine" into "d"
  kSaveLayerToNew = 8  // "Mine" into a new "f"
};
constexpr SavePath kSavePaths[] = {kSaveDrawing, kSaveAsNew, kSaveLayer, kSaveLayerToNew};
constexpr unsigned kEverySave = kSaveDrawing | kSaveAsNew | kSaveLayer | kSaveLayerToNew;
// The drawing's row is written by drawing saves and by a layer save that
// makes the drawing.
constexpr unsigned kDrawingRowSaves = kSaveDrawing | kSaveAsNew | kSaveLayerToNew;
constexpr unsigned kDrawingSaves = kSaveDrawing | kSaveAsNew;

const char* DrawingOf(SavePath save) {
  switch (save) {
    case kSaveDrawing:
    case kSaveLayer:
      return "d";
    case kSaveAsNew:
      return "e";
    case kSaveLayerToNew:
      return "f";
  }
  return "";
}

// Runs the save; its answer.
bool Save(Scene& s, SavePath save) {
  wuxtest::ScriptedUiUtils ui;
  ui.QueueText("Fresh");
  switch (save) {
    case kSaveDrawing:
    case kSaveAsNew:
      return s.writer.store.SaveDrawing(DrawingOf(save));
    case kSaveLayer:
    case kSaveLayerToNew:
      return s.writer.store.SaveLayer(DrawingOf(save), s.mine);
  }
  return false;
}

struct BadCase {
  const char* item;
  const char* what;
  // The saves that store the value and so refuse it; the others save.
  unsigned refusedBy;
  std::function<void(Scene&, double)> plant;
};

const std::vector<BadCase>& BadCases() {
  static const std::vector<BadCase> cases = {
      {"Point 1 of entity 1 of layer Mine", "coordinate", kEverySave,
       [](Scene& s, double v) { s.lineA->getPointPtr(1)->SetXY(v, 4); }},
      {"Point 0 of entity 1 of layer Mine", "coordinate", kEverySave,
       [](Scene& s, double v) { s.lineA->getPointPtr(0)->SetXY(1, v); }},
      {"Width of entity 1 of layer Mine", "value", kEverySave,
       [](Scene& s, double v) { s.lineA->set_width(static_cast<float>(v)); }},
      {"Width of layer Mine", "value", kEverySave,
       [](Scene& s, double v) { s.mine->set_width(static_cast<float>(v)); }},
      {"Point 0 of entity 3 of layer Mine", "coordinate", kEverySave,
       [](Scene& s, double v) { s.lineB->getPointPtr(0)->SetXY(v, 6); }},
      {"Gradient point 2 of entity 4 of layer Mine", "coordinate", kEverySave,
       [](Scene& s, double v) { s.polygon->get_gradient()->setPoint(2, TPointXY(3, v)); }},
      {"Gradient stop 2 of entity 4 of layer Mine", "position", kEverySave,
       [](Scene& s, double v) { s.lastStop->offset = v; }},
      {"Point 1 of entity 5 of layer Mine", "coordinate", kEverySave,
       [](Scene& s, double v) { s.hole->getPointPtr(1)->SetXY(v, 3); }},
      {"Point 2 of entity 6 of layer Mine", "coordinate", kEverySave,
       [](Scene& s, double v) { s.text->setPoint(2, TPointXY(v, 1), 0); }},
      {"Point 2 of entity 7 of layer Mine", "coordinate", kEverySave,
       [](Scene& s, double v) { s.multi->getPointPtr(2)->SetXY(2, v); }},
      {"Dash pattern dots", "length", kEverySave,
       [](Scene& s, double v) { s.dots->setPattern("1, " + TextOf(v)); }},
      {"Snap", "value", kDrawingRowSaves,
       [](Scene& s, double v) { s.writer.vgData.get_vgOptions()->SnapValue = v; }},
      {"Angle origin", "value", kDrawingRowSaves,
       [](Scene& s, double v) { s.writer.vgData.AngleOptions()->set_Origin(v); }},
      {"Default width", "value", kDrawingRowSaves,
       [](Scene& s, double v) { s.writer.drawing.set_DefaultWidth(static_cast<float>(v)); }},
      {"Scale of fill pattern sand", "value", kDrawingSaves,
       [](Scene& s, double v) { s.sand->set_Scale(v); }},
      {"Offset of fill pattern sand", "coordinate", kDrawingSaves,
       [](Scene& s, double v) { s.sand->set_Offset(TPointXY(v, 0)); }},
      {"Bounds of fill pattern sand", "coordinate", kDrawingSaves,
       [](Scene& s, double v) { s.sand->BoundRect()->MaxPt()->SetXY(4, v); }},
      {"Point 0 of entity 1 of fill pattern sand", "coordinate", kDrawingSaves,
       [](Scene& s, double v) { s.sandLine->getPointPtr(0)->SetXY(v, 1); }},
      {"Origin of cell grid", "coordinate", kDrawingSaves,
       [](Scene& s, double v) {
         s.writer.drawing.DrawCells()->CellData()->SetOrigin(TPointXY(v, 3));
       }},
      {"Angle of cell grid", "value", kDrawingSaves,
       [](Scene& s, double v) { s.writer.drawing.DrawCells()->CellData()->set_angle(v, false); }},
  };
  return cases;
}

TEST_F(CadBadValues, EachSaveRefusesANonFiniteValueItStoresAndWritesNothing) {
  for (const BadCase& c : BadCases()) {
    for (const BadValue& bad : kBadValues) {
      std::unique_ptr<Scene> s = NewScene();
      ASSERT_NE(s, nullptr);
      c.plant(*s, bad.value);
      for (const SavePath save : kSavePaths) {
        SCOPED_TRACE(std::string(c.item) + ", " + bad.name + ", saved into " + DrawingOf(save));
        const auto before = FileRows(s->path);
        s->messenger.clear();
        s->writer.store.ClearErrorFlag();
        const bool saved = Save(*s, save);
        if ((c.refusedBy & save) == 0) {
          EXPECT_TRUE(saved) << s->messenger.lastText();
          EXPECT_EQ(s->NullReals(), 0u);
          continue;
        }
        EXPECT_FALSE(saved);
        EXPECT_TRUE(s->writer.store.ErrorFlag());
        EXPECT_EQ(s->messenger.texts(),
                  std::vector<std::string>{std::string(c.item) + " of drawing " + DrawingOf(save) +
                                           ": " + c.what + " is not a finite number"});
        EXPECT_EQ(FileRows(s->path), before);
        EXPECT_TRUE(s->Autocommit());
      }
    }
  }
}

TEST_F(CadBadValues, UpdatedPointRefusesANonFiniteCoordinate) {
  std::unique_ptr<Scene> s = NewScene();
  ASSERT_NE(s, nullptr);
  const int code = s->lineA->EntCode;
  const auto before = FileRows(s->path);
  for (const BadValue& bad : kBadValues) {
    for (const bool inX : {true, false}) {
      SCOPED_TRACE(std::string(bad.name) + (inX ? " in x" : " in y"));
      s->messenger.clear();
      s->writer.store.ClearErrorFlag();
      TPointXY pt(inX ? bad.value : 1.0, inX ? 1.0 : bad.value);
      s->writer.store.updatePt(pt, code, 1);
      EXPECT_TRUE(s->writer.store.ErrorFlag());
      EXPECT_EQ(s->messenger.texts(),
                std::vector<std::string>{"Point 1 of entity " + std::to_string(code) +
                                         " of drawing d: coordinate is not a finite number"});
      EXPECT_EQ(FileRows(s->path), before);
    }
  }
}

TEST_F(CadBadValues, ConfigurationSaveRefusesANonFiniteWindow) {
  for (const BadValue& bad : kBadValues) {
    SCOPED_TRACE(bad.name);
    std::unique_ptr<Scene> s = NewScene();
    ASSERT_NE(s, nullptr);
    s->writer.surface.draw_translate(TPointXY(bad.value, 0));
    const auto before = FileRows(s->path);
    s->writer.store.SaveConfigData("other");
    EXPECT_TRUE(s->writer.store.ErrorFlag());
    EXPECT_EQ(s->messenger.texts(),
              std::vector<std::string>{"Window of drawing d: coordinate is not a finite number"});
    EXPECT_EQ(FileRows(s->path), before);
    EXPECT_TRUE(s->Autocommit());
  }
}

// The window and the text go together: a text that cannot be stored leaves
// both as they were.
TEST_F(CadBadValues, ConfigurationSaveIsUndoneWholeWhenARowFails) {
  std::unique_ptr<Scene> s = NewScene();
  ASSERT_NE(s, nullptr);
  const auto before = FileRows(s->path);
  s->writer.surface.draw_translate(TPointXY(100, 0));
  wuxtest::RaiseOnInsert(s->path, "OptionStrs", 1);
  s->writer.store.SaveConfigData("other");
  EXPECT_TRUE(s->writer.store.ErrorFlag());
  EXPECT_EQ(FileRows(s->path), before);
  EXPECT_TRUE(s->Autocommit());
}

// ---- Reads ---------------------------------------------------------------------------------

TEST_F(CadBadValues, ReadReportsALostCoordinateAndKeepsTheRest) {
  const struct {
    const char* name;
    // The entity whose point row loses a coordinate (0: the drawing's own
    // rows), its point index and the column set to NULL.
    std::function<int(Scene&)> code;
    int index;
    const char* column;
  } cases[] = {
      {"line x", [](Scene& s) { return s.lineA->EntCode; }, 1, "xcord"},
      {"line y", [](Scene& s) { return s.lineA->EntCode; }, 0, "ycord"},
      {"multi-line vertex", [](Scene& s) { return s.multi->EntCode; }, 1, "xcord"},
      {"text point", [](Scene& s) { return s.text->EntCode; }, 2, "ycord"},
      // The gradient's points are stored at -1 to -3, its stops from -4 on.
      {"gradient point", [](Scene& s) { return s.polygon->EntCode; }, -2, "ycord"},
      {"gradient stop", [](Scene& s) { return s.polygon->EntCode; }, -5, "xcord"},
      {"exclusion", [](Scene& s) { return s.hole->EntCode; }, 0, "xcord"},
      {"cell grid origin", [](Scene& s) { return s.writer.drawing.DrawCells()->EntCode; }, 0,
       "xcord"},
      {"fill pattern bounds", [](Scene& s) { return s.sand->Layer()->EntCode; }, 1, "ycord"},
      {"view window", [](Scene&) { return 0; }, 1, "xcord"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Scene> s = NewScene();
    ASSERT_NE(s, nullptr);
    const int code = c.code(*s);
    s->Damage("UPDATE Points SET " + std::string(c.column) + " = NULL WHERE EntCode = " +
              std::to_string(code) + " And PtIndex = " + std::to_string(c.index));
    ASSERT_EQ(s->reader.count("SELECT * FROM Points WHERE xcord Is Null Or ycord Is Null"), 1u);

    wuxtest::RecordingMessenger messenger;
    Writer later(s->path, &messenger);
    EXPECT_FALSE(later.store.ReadDrawing("d", true));
    EXPECT_TRUE(later.store.ErrorFlag());
    EXPECT_EQ(messenger.texts(),
              std::vector<std::string>{"Point " + std::to_string(c.index) + " of entity " +
                                       std::to_string(code) +
                                       " of drawing d: stored coordinate is not a number"});
    // What else the file holds is read.
    WuxLayer* layer = later.drawing.get_Layer("Mine", false);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->EntCount(), s->mine->EntCount());
    EXPECT_TRUE(later.drawing.PatternOK(later.drawing.get_PatternFromStr("sand")));
    if (code != s->lineA->EntCode) {
      const TPointXY end = layer->get_firstEnt()->getPoint(1);
      EXPECT_EQ(end.getX(), 3);
      EXPECT_EQ(end.getY(), 4);
    }
  }
}

// A save over a drawing whose stored window lost a coordinate does not
// carry the damaged corner over.
TEST_F(CadBadValues, SaveDropsAStoredWindowCornerThatLostACoordinate) {
  std::unique_ptr<Scene> s = NewScene();
  ASSERT_NE(s, nullptr);
  s->Damage("UPDATE Points SET ycord = NULL WHERE EntCode = 0 And PtIndex = 2");
  ASSERT_TRUE(s->writer.store.SaveDrawing("d")) << s->messenger.lastText();
  EXPECT_EQ(s->NullReals(), 0u);
  EXPECT_EQ(s->reader.count("SELECT * FROM Points WHERE EntCode = 0 And PtIndex = 1"), 1u);
  EXPECT_EQ(s->reader.count("SELECT * FROM Points WHERE EntCode = 0 And PtIndex = 2"), 0u);
}

// A table or column a read needs that the file lacks: the read fails with
// a report and the error flag, whatever it read before.
TEST_F(CadBadValues, ReadWithoutATableOrColumnItNeedsFails) {
  const struct {
    const char* name;
    const char* sql;
  } damages[] = {
      {"Points dropped", "DROP TABLE Points"},
      {"Entities dropped", "DROP TABLE Entities"},
      {"Layers dropped", "DROP TABLE Layers"},
      {"Text dropped", "DROP TABLE Text"},
      {"OptionStrs dropped", "DROP TABLE OptionStrs"},
      {"Images dropped", "DROP TABLE Images"},
      {"Points without xcord", "ALTER TABLE Points DROP COLUMN xcord"},
      {"Points without ShareCode", "ALTER TABLE Points DROP COLUMN ShareCode"},
      {"Entities without Width", "ALTER TABLE Entities DROP COLUMN Width"},
      {"Layers without LayerName", "ALTER TABLE Layers DROP COLUMN LayerName"},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.name);
    std::unique_ptr<Scene> s = NewScene();
    ASSERT_NE(s, nullptr);
    s->writer.store.CadDb()->Close();
    s->Damage(damage.sql);
    wuxtest::RecordingMessenger messenger;
    Writer later(s->path, &messenger);
    EXPECT_FALSE(later.store.ReadDrawing("d", true));
    EXPECT_TRUE(later.store.ErrorFlag());
    EXPECT_FALSE(messenger.records().empty());
  }
}

}  // namespace
}  // namespace cadtest
