#pragma once

#include <sqlite3.h>

#include <sstream>
#include <string>
#include <vector>

#include "CadStoreFixture.h"
#include "TCellData.h"
#include "TDrawCells.h"
#include "TSharedPt.h"
#include "TestConnection.h"
#include "WuxDrawArrow.h"
#include "WuxDrawCircle.h"
#include "WuxDrawCurve.h"
#include "WuxDrawHeart.h"
#include "WuxDrawLine.h"
#include "WuxDrawMultiLine.h"
#include "WuxDrawParallel.h"
#include "WuxDrawPath.h"
#include "WuxDrawRectRound.h"
#include "WuxDrawRegPolygon.h"
#include "WuxDrawText.h"
#include "WuxDuoGroup.h"

namespace cadtest {

// The store's save, read and point operations in reach of the tests.
class SaveWriteCad : public TestWriteCad {
 public:
  using TestWriteCad::TestWriteCad;

  using TWriteCad::configData;
  using TWriteCad::findArrowLine;
  using TWriteCad::getOptions;
  using TWriteCad::readFontInfo;
  using TWriteCad::readOptionStr;
  using TWriteCad::ReadPt;
  using TWriteCad::ReadPtZ;
  using TWriteCad::readTextEnt;
  using TWriteCad::updatePt;
  using TWriteCad::writeOptions;
};

// The whole tree under an entity as text: type, code, attributes and
// points, then children and exclusions, indented. Shapes that rebuild their
// parts (rounded rectangles, the halves of a heart but its first) show only
// what the store keeps; the first half of a heart is a copy of the stored
// one, without its codes.
inline void Describe(WuxDrawEnt* e, std::ostringstream& out, int depth, bool codes = true) {
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << "type " << e->TypeCode()
      << " code " << (codes ? e->EntCode : 0) << " colour " << e->get_color() << " flag "
      << e->ColorFlag() << " width " << e->get_width() << " fill " << e->get_fill() << " cap "
      << static_cast<int>(e->get_capStyle()) << " dash "
      << (e->dashes_use() ? e->Dashes()->Code() : 0) << " pts";
  const bool composite = e->IsComposite2();
  const unsigned count = e->getPtCount();
  for (unsigned i = 0; i < count; ++i) {
    if (e->TypeCode() == cetRectRound && i == 0) continue;
    const TPointXY p = e->getPoint(i);
    // + 0.0 writes -0 as 0.
    out << " (" << p.getX() + 0.0 << "," << p.getY() + 0.0 << ")";
  }
  if (auto* text = dynamic_cast<WuxDrawText*>(e)) {
    out << " text '" << text->get_textStr() << "' font " << text->get_FontCode() << "/"
        << text->FontInfo()->get_Style() << "/" << text->FontInfo()->get_Weight() << " just "
        << static_cast<int>(text->get_horzFlag()) << static_cast<int>(text->get_vertFlag());
  }
  if (composite) out << " font " << e->FontInfo()->get_FontCode();
  switch (e->TypeCode()) {
    case cetCircle:
      out << " pix " << static_cast<WuxDrawCircle*>(e)->PixRadius();
      break;
    case cetRegPolygon:
    case cetStar:
      out << " sides " << e->get_sides();
      break;
    case cetMultiLine:
    case cetPolygon:
      out << " join " << static_cast<int>(e->get_joinStyle());
      break;
    case cetCone:
      out << " close " << e->get_close() << " negative "
          << static_cast<WuxDrawEllipse*>(e)->Negative();
      break;
    case cetPath:
    case cetArrowHeadLine:
      out << " close " << e->get_close();
      break;
    default:
      break;
  }
  if (e->ColorFlag() == cfGradient) {
    TColorGradient* g = e->get_gradient();
    out << " gradient kind " << g->KindFlag();
    for (int i = 0; i < 3; ++i)
      out << " (" << g->getPoint(i).getX() << "," << g->getPoint(i).getY() << ")";
    for (TColorStop* s = g->firstStop(); s != nullptr; s = s->NextStop())
      out << " stop " << s->offset << ":" << s->colour;
  }
  out << "\n";
  if (auto* heart = dynamic_cast<WuxDrawHeart*>(e)) {
    Describe(heart->FirstHalf(), out, depth + 1, false);
  } else if (composite && e->TypeCode() != cetRectRound && e->TypeCode() != cetGrid) {
    for (WuxDrawEnt* child = e->get_firstEnt(); child != nullptr; child = child->NextEnt())
      Describe(child, out, depth + 1, codes);
  }
  for (WuxDrawEnt* x = e->getExcludeFirst(); x != nullptr; x = x->getExcludeNext()) {
    out << std::string(static_cast<std::size_t>(depth) * 2 + 1, ' ') << "excluded:\n";
    Describe(x, out, depth + 1, codes);
  }
}

// Every layer of the drawing, in name order, with its name, hide flag and
// description.
inline std::string Describe(WuxDrawing& drawing) {
  std::ostringstream out;
  for (WuxLayer* layer = drawing.get_firstLayer(); layer != nullptr; layer = layer->next()) {
    out << "layer '" << layer->get_LayerID() << "' hide " << layer->get_hide() << " about '"
        << layer->Description() << "'\n";
    Describe(layer, out, 1);
  }
  return out.str();
}

// A new line from a to b.
inline WuxDrawLine* Line(TPointXY a, TPointXY b) {
  auto* line = new WuxDrawLine();
  line->setPoint(0, a, 0);
  line->setPoint(1, b, 0);
  return line;
}

// A second set of drawing objects and a store on the same file: what a
// later session of the application reads.
template <typename Drawing>
struct ReaderOf {
  explicit ReaderOf(const std::string& path, TMessenger0* messenger)
      : store(&cadData, &utils, messenger), utils(messenger) {
    EXPECT_EQ(store.CadDb()->OpenExisting(path, false), 1);
  }
  wuxtest::RecordingSurface surface;
  Drawing drawing{&surface, &NoMessenger};
  TvgData vgData;
  TCadDrawingData drawingData;
  TwuxCadData cadData{&drawing, &vgData, &drawingData};
  SaveWriteCad store;
  TSqlUtils utils;
};
using Reader = ReaderOf<WuxDrawing>;

// A CAD store over a copy of the structure file, with quick single-row
// commits, and the drawing-building helpers of the save tests.
class CadSaveTest : public CadDataTest {
 protected:
  CadSaveTest() : path(wuxtest::CopyStructureFile(dir, wuxtest::kCadStructure)), reader(path) {}

  void SetUp() override {
    ASSERT_EQ(store.CadDb()->OpenExisting(path, false), 1);
    wuxtest::RunSql(store.CadDb()->get_Db(), "PRAGMA synchronous = OFF");
  }

  bool Autocommit() { return sqlite3_get_autocommit(store.CadDb()->get_Db()) != 0; }

  std::vector<wuxtest::SqlRow> Rows(const std::string& table) const {
    return reader.rows("SELECT * FROM " + table + " ORDER BY rowid");
  }

  // Every row of every drawing table.
  std::vector<std::vector<wuxtest::SqlRow>> AllRows() const {
    std::vector<std::vector<wuxtest::SqlRow>> all;
    for (const char* table :
         {"Drawings", "Layers", "Entities", "Points", "Text", "OptionStrs", "Images"})
      all.push_back(Rows(table));
    return all;
  }

  // A layer of one line.
  WuxLayer* OneLineLayer(const std::string& name) {
    WuxLayer* layer = drawing.get_Layer(name, true);
    EXPECT_TRUE(layer->AddEntity(Line(TPointXY(1, 2), TPointXY(3, 4))));
    return layer;
  }

  wuxtest::TempDir dir;
  std::string path;
  wuxtest::RecordingMessenger messenger;
  TSqlUtils utils{&messenger};
  SaveWriteCad store{&cadData, &utils, &messenger};
  wuxtest::StoreReader reader;
};

}  // namespace cadtest
