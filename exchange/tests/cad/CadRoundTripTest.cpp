/*
 * Round-trip tests: a drawing is built in memory, saved, and read by a second store on the same
 * file. Results are compared through Describe texts, stored rows, or single values. CadRoundTrip
 * covers one entity of every type, shared vertices, a gradient and the grid. CadResourceRoundTrip
 * uses Sessions, each a pattern-keeping drawing with its own surface and store on a fresh copy of
 * the structure file. With them it checks dashes, fonts, fill patterns and configuration text
 * across several drawings, deletion and compaction, layer saves and a failing write. StoreRows
 * turns every table into a multiset of row texts, so two saves compare equal whatever order they
 * write in.
 */
#include <gtest/gtest.h>

#include <list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CadSaveFixture.h"
#include "ScriptedUiUtils.h"
#include "StoreFailures.h"
#include "TDashPattern.h"
#include "WuxDrawing_pattern.h"
#include "WuxPattern.h"

namespace cadtest {
namespace {

using wuxtest::SqlValue;

// A drawing with one entity of every type the store knows, nested groups,
// duo groups, exclusions, a gradient, shared points, dashes and a grid.
class CadRoundTrip : public CadSaveTest {
 protected:
  // The reader never reads dashes from the file here, so both drawings get a "dots" pattern whose
  // codes must match. Only then does the line's stored dash code find the same dash on reading.
  void SetUp() override {
    CadSaveTest::SetUp();
    dash = new TDashPattern();
    ASSERT_TRUE(drawing.DashList()->KeyIntoList(dash, "dots", false));
    dash->setPattern("-2,3");
    readerDash = new TDashPattern();
    ASSERT_TRUE(second.drawing.DashList()->KeyIntoList(readerDash, "dots", false));
    readerDash->setPattern("-2,3");
    ASSERT_EQ(dash->Code(), readerDash->Code());
  }

  // Every entity goes onto "Shapes" through Add, except the one line on the hidden layer; `first`
  // and `second_` keep the two poly-lines that share a vertex.
  void BuildEveryType() {
    WuxLayer* shapes = drawing.get_Layer("Shapes", true);
    shapes->set_Description("all of them");
    WuxLayer* hidden = drawing.get_Layer("Hidden", true);
    hidden->set_hide(true);
    ASSERT_TRUE(hidden->AddEntity(Line(TPointXY(0, 0), TPointXY(1, 1))));

    WuxDrawLine* line = Line(TPointXY(1, 2), TPointXY(3, 4));
    line->set_color(0xFF112233u, false);
    line->set_width(2.5f);
    line->set_dashes(dash);
    line->set_capStyle(1);
    Add(shapes, line);

    auto* circle = new WuxDrawCircle();
    circle->set_center(TPointXY(5, 5));
    circle->set_circum(TPointXY(8, 5));
    circle->set_PixRadius(7);
    Add(shapes, circle);

    auto* hexagon = new WuxDrawRegPolygon(6);
    hexagon->set_center(TPointXY(20, 20));
    hexagon->set_circum(TPointXY(25, 20));
    hexagon->set_fill(true);
    Add(shapes, hexagon);

    auto* star = new WuxDrawStar(5);
    star->set_center(TPointXY(-20, 20));
    star->set_circum(TPointXY(-25, 21));
    Add(shapes, star);

    auto* text = new WuxDrawText();
    text->setStr("hello 'world'");
    text->setPoint(0, TPointXY(1, 1), 0);
    text->setPoint(1, TPointXY(2, 2), 0);
    text->setPoint(2, TPointXY(3, 3), 0);
    text->set_FontCode(3, false);
    text->set_Weight(700);
    text->set_horzFlag(1);
    text->set_vertFlag(2);
    Add(shapes, text);

    // Two poly-lines through one shared vertex.
    TPointXY0* shared = TSharedPt::CreatePt(true);
    shared->SetXY(5, 5);
    first = new WuxDrawMultiLine();
    first->AddVertex(TPointXY(0, 0));
    first->AddVertex_shared(shared);
    second_ = new WuxDrawPolygon();
    second_->AddVertex(TPointXY(9, 9));
    second_->AddVertex_shared(shared);
    second_->AddVertex(TPointXY(7, 1));
    second_->set_joinStyle(2);
    TSharedPt::DeletePt(&shared);
    Add(shapes, first);
    Add(shapes, second_);

    auto* parallel = new WuxDrawParallel();
    // Points (0,1), (1,2) and (2,5).
    for (unsigned i = 0; i < 3; ++i) parallel->setPoint(i, TPointXY(i, i * i + 1.0), 0);
    Add(shapes, parallel);

    auto* cone = new WuxDrawCone();
    for (unsigned i = 0; i < cone->getPtCount(); ++i)
      cone->setPoint(i, TPointXY(10.0 + i, 3.0 * i + 1.0), 0);
    cone->set_close(true);
    cone->set_Negative(true);
    Add(shapes, cone);

    auto* ellipse = new WuxDrawEllipse();
    for (unsigned i = 0; i < ellipse->getPtCount(); ++i)
      ellipse->setPoint(i, TPointXY(30.0 + i, 2.0 * i + 1.0), 0);
    Add(shapes, ellipse);

    auto* curve = new WuxDrawCurve();
    // Points (0,0), (2,3), (4,0) and (6,3).
    for (unsigned i = 0; i < 4; ++i) curve->setPoint(i, TPointXY(i * 2.0, i % 2 * 3.0), 0);
    Add(shapes, curve);

    auto* path = new WuxDrawPath();
    path->setPoint(0, TPointXY(0, 0), 0);
    ASSERT_TRUE(path->AddEntity(Line(TPointXY(0, 0), TPointXY(4, 0))));
    ASSERT_TRUE(path->AddEntity(Line(TPointXY(4, 0), TPointXY(4, 4))));
    path->set_close(true);
    Add(shapes, path);

    auto* rounded = new WuxDrawRectRound();
    rounded->setPoints(TPointXY(1, 1), TPointXY(11, 6));
    rounded->setFactors(0.3, 0.4);
    Add(shapes, rounded);

    auto* arrow = new WuxDrawArrow();
    arrow->setpoints(TPointXY(0, 10), TPointXY(20, 10));
    auto* head = new WuxDrawArrowHead();
    head->set_offset(0.5);
    ASSERT_TRUE(arrow->AddEntity(head));
    auto* v = new WuxDrawArrowHeadLine();
    v->InitPts(*arrow->get_arrowline());
    v->set_close(true);
    ASSERT_TRUE(head->AddEntity(v));
    Add(shapes, arrow);

    auto* heart = new WuxDrawHeart();
    heart->Init();
    Add(shapes, heart);

    // Nested groups with their own font codes.
    auto* outer = new WuxDrawGroup();
    outer->set_FontCode(2, false);
    auto* inner = new WuxDrawGroup();
    inner->set_FontCode(4, false);
    ASSERT_TRUE(inner->AddEntity(Line(TPointXY(-1, -1), TPointXY(-2, -2))));
    ASSERT_TRUE(outer->AddEntity(inner));
    ASSERT_TRUE(outer->AddEntity(Line(TPointXY(-3, -3), TPointXY(-4, -4))));
    Add(shapes, outer);

    auto* duo = new WuxDuoGroup();
    auto* member = new WuxDrawPolygon();
    // Vertices (0,0), (3,6) and (3,6) from y = 2x.
    for (double x : {0.0, 3.0, 3.0}) member->AddVertex(TPointXY(x, x * 2));
    member->set_fill(true);
    ASSERT_NE(duo->MakeDuo(member), nullptr);
    Add(shapes, duo);

    // A polygon with a hole and an opaque gradient of two stops.
    auto* holed = new WuxDrawPolygon();
    for (double x : {0.0, 10.0, 10.0, 0.0}) holed->AddVertex(TPointXY(x, x > 0 ? 10 : 0));
    auto* hole = new WuxDrawPolygon();
    for (double x : {2.0, 4.0, 3.0}) hole->AddVertex(TPointXY(x, 3));
    // The hole is added as an exclusion, which the save stores under minus the polygon's code.
    ASSERT_TRUE(holed->addExclude(hole));
    holed->set_colorFlag(cfGradient, false);
    TColorGradient* gradient = holed->get_gradient();
    gradient->setPoint(0, TPointXY(0, 0));
    gradient->setPoint(1, TPointXY(10, 10));
    gradient->setPoint(2, TPointXY(3, 4));
    gradient->set_KindFlag(true);
    // Two stops: 0.25 opaque and 0.75 with alpha 0x80, giving the gradient both an opaque and a
    // half-transparent colour.
    for (auto [offset, colour] :
         {std::pair<double, std::uint32_t>{0.25, 0xFF00FF00u}, {0.75, 0x80FF0000u}}) {
      auto* stop = new TColorStop();
      stop->offset = offset;
      stop->colour = colour;
      ASSERT_TRUE(gradient->AddStop(stop));
    }
    Add(shapes, holed);

    // Grid settings belong to the drawing, not to a layer, and are checked one by one after
    // reading.
    TCellData* cells = drawing.DrawCells()->CellData();
    cells->SetOrigin(TPointXY(2, 3));
    cells->set_Dimensions(TPointXY(5, 6));
    cells->set_GridExtents(TCadRect(TPointXY(0, 0), TPointXY(50, 60)));
    cells->set_angle(0.25, false);
    cells->InteriorLabels = true;
    cells->ColDescript = "c1";
    cells->RowDescript = "r1";
    cells->MinCellPixels = 9;
    cells->GridFlag = true;
  }

  void Add(WuxLayer* layer, WuxDrawEnt* e) { EXPECT_TRUE(layer->AddEntity(e)); }

  TDashPattern* dash = nullptr;
  TDashPattern* readerDash = nullptr;
  WuxDrawMultiLine* first = nullptr;
  WuxDrawPolygon* second_ = nullptr;
  // A second drawing and store on the same file, holding the matching "dots" dash from SetUp.
  Reader second{path, &messenger};
};

TEST_F(CadRoundTrip, EveryTypeReadsBackEqual) {
  BuildEveryType();
  drawing.set_DefaultWidth(1.75f);
  ASSERT_TRUE(store.SaveDrawing("all"));
  EXPECT_TRUE(Autocommit());

  ASSERT_TRUE(second.store.ReadDrawing("all", true));
  EXPECT_FALSE(second.store.ErrorFlag());
  // Describe covers the whole layer tree; the shared vertex, the grid and the last drawing name
  // are checked apart below.
  EXPECT_EQ(Describe(second.drawing), Describe(drawing));
  EXPECT_FLOAT_EQ(second.drawing.DefaultWidth(), 1.75f);

  // The shared vertex is one point again.
  WuxLayer* shapes = second.drawing.get_Layer("Shapes", false);
  std::vector<WuxDrawMultiLine*> lines;
  // Takes multi-lines and polygons in Shapes order; the test expects the first two to be `first`
  // and `second_`.
  for (WuxDrawEnt* e = shapes->get_firstEnt(); e != nullptr; e = e->NextEnt()) {
    if (e->TypeCode() == cetMultiLine || e->TypeCode() == cetPolygon)
      lines.push_back(static_cast<WuxDrawMultiLine*>(e));
  }
  ASSERT_GE(lines.size(), 2u);
  // Vertex 1 was the shared one and must be the same object again, while vertex 0 of each line
  // stays separate.
  EXPECT_EQ(lines[0]->getPointPtr(1), lines[1]->getPointPtr(1));
  EXPECT_NE(lines[0]->getPointPtr(0), lines[1]->getPointPtr(0));

  TCellData* cells = second.drawing.DrawCells()->CellData();
  EXPECT_DOUBLE_EQ(cells->Origin().getX(), 2);
  EXPECT_DOUBLE_EQ(cells->Origin().getY(), 3);
  EXPECT_DOUBLE_EQ(cells->Dimensions().getX(), 5);
  EXPECT_DOUBLE_EQ(cells->Dimensions().getY(), 6);
  EXPECT_DOUBLE_EQ(cells->get_angle(false), 0.25);
  EXPECT_TRUE(cells->InteriorLabels);
  EXPECT_EQ(cells->ColDescript, "c1");
  EXPECT_EQ(cells->RowDescript, "r1");
  EXPECT_EQ(cells->MinCellPixels, 9);
  EXPECT_TRUE(cells->GridFlag);
  EXPECT_EQ(second.store.GetLastDrawing(), "all");
}

TEST_F(CadRoundTrip, StoredRowsFollowTheWalk) {
  BuildEveryType();
  ASSERT_TRUE(store.SaveDrawing("all"));
  // Codes run depth first from 1: every Entities row has the next code.
  const auto entities = Rows("Entities");
  for (std::size_t i = 0; i < entities.size(); ++i)
    EXPECT_EQ(entities[i][1].integer, static_cast<long long>(i) + 1) << i;
  // The hole is under minus its polygon's code, the gradient flag is 3.
  EXPECT_EQ(reader.count("SELECT * FROM Entities WHERE OwnerCode < -1"), 1u);
  EXPECT_EQ(reader.count("SELECT * FROM Entities WHERE ColorFlag = 3"), 1u);
  // The stops: x the offset, y the colour as an unsigned number.
  const auto stops =
      reader.rows("SELECT xcord, ycord FROM Points WHERE PtIndex < -3 ORDER BY PtIndex DESC");
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_DOUBLE_EQ(stops[0][0].real, 0.25);
  // 4278255360 is 0xFF00FF00, the first stop's colour, read as an unsigned number.
  EXPECT_DOUBLE_EQ(stops[0][1].real, 4278255360.0);
  // Per-type options sit in the entity's own row.
  EXPECT_EQ(reader.value("SELECT Options FROM Entities WHERE EntType = 10").integer, 3);
  EXPECT_EQ(reader.value("SELECT Options FROM Entities WHERE EntType = 4").integer, 6);
  EXPECT_EQ(reader.value("SELECT Options FROM Entities WHERE EntType = 3").integer, 7);
  EXPECT_EQ(reader
                .value("SELECT Options FROM Entities WHERE EntType = 8 AND "
                       "EntCode = (SELECT min(EntCode) FROM Entities WHERE EntType = 8)")
                .integer,
            2);
  // Text points stored 0, 2, 1.
  const auto textPoints = reader.rows(
      "SELECT PtIndex, xcord FROM Points WHERE EntCode = (SELECT EntCode FROM Entities WHERE "
      "EntType = 5) ORDER BY PtIndex");
  ASSERT_EQ(textPoints.size(), 3u);
  // PtIndex 1 holds x 3.0, the text's third point, and PtIndex 2 holds 2.0, its second.
  EXPECT_DOUBLE_EQ(textPoints[1][1].real, 3.0);
  EXPECT_DOUBLE_EQ(textPoints[2][1].real, 2.0);
  // The dash code of the line, the unbound columns NULL.
  EXPECT_EQ(reader
                .value("SELECT DashCode FROM Entities WHERE EntType = 2 AND Color = ?",
                       {static_cast<int>(0xFF112233u)})
                .integer,
            dash->Code());
  EXPECT_EQ(reader.count("SELECT * FROM Entities WHERE Spare8 IS NOT NULL"), 0u);
  EXPECT_EQ(reader.count("SELECT * FROM Drawings WHERE Spare9 IS NOT NULL OR Spare12 IS NOT NULL"),
            0u);
}

TEST_F(CadRoundTrip, ReadingReplacesALayerOfTheSameName) {
  BuildEveryType();
  ASSERT_TRUE(store.SaveDrawing("all"));
  WuxLayer* old = second.drawing.get_Layer("Shapes", true);
  // The reader's own "Shapes" layer, with an extra line, must give way to the stored one, since
  // the Describe texts end equal.
  old->AddEntity(Line(TPointXY(100, 100), TPointXY(200, 200)));
  ASSERT_TRUE(second.store.ReadDrawing("all", false));
  EXPECT_EQ(Describe(second.drawing), Describe(drawing));
}

// One session of the application on the file: a drawing that keeps fill
// patterns, on a recording surface of its own, and a store.
struct Session : ReaderOf<WuxDrawing_pattern> {
  using ReaderOf::ReaderOf;
  // What the application does on opening the file and a drawing.
  bool Open(const std::string& name) {
    // Reads the stored dashes with their codes and the fonts, then the drawing; only the drawing
    // read decides the result.
    store.readDashes(true);
    store.readFonts();
    return store.ReadDrawing(name, true);
  }
};

// Four bytes a pixel, each byte telling its place and the seed.
std::string Pixels(int width, int height, int seed) {
  // width * height * 4 bytes, each (i * 7 + seed) % 251; seed 1 starts 1, 8, 15, so patterns of
  // different seeds differ.
  std::string bytes(static_cast<std::size_t>(width * height * 4), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed)) % 251);
  return bytes;
}

std::string Bitmap(WuxPattern* p) {
  int width = 0, height = 0, stride = 0;
  const unsigned char* bytes = p->GetBitMap(&width, &height, &stride);
  // "none" when the pattern holds no bitmap, otherwise for example "3x2:" followed by height *
  // stride raw bytes.
  if (bytes == nullptr) return "none";
  return std::to_string(width) + "x" + std::to_string(height) + ":" +
         std::string(reinterpret_cast<const char*>(bytes),
                     static_cast<std::size_t>(height) * static_cast<std::size_t>(stride));
}

// A pattern as text: everything the store keeps of it, its layer's tree too.
std::string DescribePattern(WuxPattern* p) {
  if (p == nullptr) return "missing";
  std::ostringstream out;
  const TPointXY offset = p->Offset();
  TCadRect* bounds = p->BoundRect();
  out << "code " << p->Code() << " project " << p->ProjFlag() << " scale " << p->Scale()
      << " angle " << p->Angle() << " offset " << offset.getX() << "," << offset.getY()
      << " bounds " << bounds->MinX() << "," << bounds->MinY() << " " << bounds->MaxX() << ","
      << bounds->MaxY() << " bitmap " << Bitmap(p) << "\n";
  // A pattern without a layer is described as such instead of by a layer tree.
  if (p->Layer() == nullptr) return out.str() + "no layer\n";
  Describe(p->Layer(), out, 1);
  return out.str();
}

// The fill pattern code of every entity of the drawing's layers, in order.
std::vector<int> EntityPatternCodes(WuxDrawing& drawing) {
  // Only the entities directly on each layer are listed, in layer and entity order, not those
  // inside groups.
  std::vector<int> codes;
  for (WuxLayer* layer = drawing.get_firstLayer(); layer != nullptr; layer = layer->next())
    for (WuxDrawEnt* e = layer->get_firstEnt(); e != nullptr; e = e->NextEnt())
      codes.push_back(e->PatternCode());
  return codes;
}

// Every row of the file's drawing and resource tables, as text, a set per
// table: what a save stores whatever the order it writes in.
std::vector<std::multiset<std::string>> StoreRows(const std::string& path) {
  // Each value is printed as type:integer:real:text|, so rows differing in any field, or in type
  // alone, compare unequal.
  wuxtest::StoreReader reader(path);
  std::vector<std::multiset<std::string>> all;
  for (const char* table : {"Drawings", "Layers", "Entities", "Points", "Text", "OptionStrs",
                            "Images", "DashPatterns", "Fonts"}) {
    std::multiset<std::string> rows;
    for (const wuxtest::SqlRow& row : reader.rows(std::string("SELECT * FROM ") + table)) {
      std::ostringstream out;
      for (const SqlValue& v : row)
        out << v.type << ":" << v.integer << ":" << v.real << ":" << v.text << "|";
      rows.insert(out.str());
    }
    all.push_back(std::move(rows));
  }
  return all;
}

class CadResourceRoundTrip : public CadDataTest {
 protected:
  // `dir` is declared before `path`, so the temporary directory exists before the structure file
  // is copied into it.
  CadResourceRoundTrip() : path(wuxtest::CopyStructureFile(dir, wuxtest::kCadStructure)) {}

  // Drawing "A": dash patterns with and without a code, two fonts, a project
  // pattern and a drawing pattern, each with a bitmap and an entity in its
  // layer, and a layer whose entities use both dashes and both patterns.
  void BuildA(Session& s) {
    // dots has no code and long has code 5; the fonts are Serif (2) and Mono (7); brick is a
    // project pattern with seed 1 and sand's a drawing pattern with seed 2.
    dots = AddDash(s, "dots", -1, "1, 2");
    longDash = AddDash(s, "long", 5, "10, 2, 1, 2");
    longDash->set_Note("a note");
    s.surface.AddLocalFont("Serif", 2);
    s.surface.AddLocalFont("Mono", 7);

    brick = AddPattern(s, "brick", true, 2.5, 0.5, TPointXY(1, 2), 1);
    sand = AddPattern(s, "sand's", false, 1.5, 0, TPointXY(2, 0), 2);

    WuxLayer* shapes = s.drawing.get_Layer("Shapes", true);
    WuxDrawLine* a = Line(TPointXY(1, 2), TPointXY(3, 4));
    a->set_dashes(dots);
    ASSERT_TRUE(shapes->AddEntity(a));
    WuxDrawLine* b = Line(TPointXY(5, 6), TPointXY(7, 8));
    b->set_dashes(longDash);
    ASSERT_TRUE(shapes->AddEntity(b));
    // One filled polygon per pattern, after the two dashed lines, giving Shapes four entities in
    // this order.
    for (WuxPattern* p : {brick, sand}) {
      auto* filled = new WuxDrawPolygon();
      for (double x : {0.0, 5.0, 5.0}) filled->AddVertex(TPointXY(x, x * 2 + 1));
      filled->set_fill(true);
      filled->set_Pattern(p);
      ASSERT_TRUE(shapes->AddEntity(filled));
    }
  }

  void SaveA(Session& s) {
    ASSERT_NO_FATAL_FAILURE(BuildA(s));
    ASSERT_TRUE(s.store.SaveDrawing("A"));
  }

  static TDashPattern* AddDash(Session& s, const std::string& name, int code,
                               const std::string& lengths) {
    auto* dash = new TDashPattern();
    dash->setPattern(lengths);
    EXPECT_TRUE(s.drawing.DashList()->KeyIntoList(dash, name, false));
    dash->set_Code(code);
    return dash;
  }

  WuxPattern* AddPattern(Session& s, const std::string& name, bool project, double scale,
                         double angle, TPointXY offset, int seed) {
    WuxPattern* p = s.drawing.CreatePattern(nullptr);
    p->set_ProjFlag(project);
    EXPECT_TRUE(s.drawing.AddPattern(p, name, false));
    p->set_Scale(scale);
    p->set_Angle(angle);
    p->set_Offset(offset);
    // The bound's width 4 + seed, e.g. 5 for brick and 6 for sand's, tells the two patterns apart.
    p->BoundRect()->SetPoints(TPointXY(0, 0), TPointXY(4 + seed, 3));
    // A std::list does not move its elements as more are added, so the bytes passed to
    // SetPattern_FromBitmap stay at the same address.
    pixels.push_back(Pixels(3, 2, seed));
    const std::string& bytes = pixels.back();
    EXPECT_TRUE(p->SetPattern_FromBitmap(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(bytes.size()), 3, 2));
    WuxDrawLine* line = Line(TPointXY(0, seed), TPointXY(4, seed));
    // Colour 0xFF000000 plus the seed marks which pattern's layer the line is in.
    line->set_color(0xFF000000u + static_cast<unsigned>(seed), false);
    EXPECT_TRUE(p->Layer()->AddEntity(line));
    return p;
  }

  // One line per dash, in list order: name, code, lengths and note, so codes and notes are
  // compared too.
  static std::string Dashes(Session& s) {
    std::ostringstream out;
    auto* list = s.drawing.DashList();
    for (TDashPattern* d = list->GetFirst(); d != nullptr; d = list->GetNext(d))
      out << d->KeyStr() << " " << d->Code() << " '" << d->GetDashStr() << "' '" << d->Note()
          << "'\n";
    return out.str();
  }

  wuxtest::TempDir dir;
  std::string path;
  wuxtest::RecordingMessenger messenger;
  std::list<std::string> pixels;
  TDashPattern* dots = nullptr;
  TDashPattern* longDash = nullptr;
  WuxPattern* brick = nullptr;
  WuxPattern* sand = nullptr;
};

TEST_F(CadResourceRoundTrip, DashesFontsPatternsAndTheirUsersReadBackEqual) {
  Session writer(path, &messenger);
  ASSERT_NO_FATAL_FAILURE(BuildA(writer));
  ASSERT_TRUE(writer.store.SaveDrawing("A"));
  // Code 6 is one past long's 5.
  EXPECT_EQ(dots->Code(), 6) << "after the largest code the list holds";
  EXPECT_GE(brick->Code(), 16000);
  EXPECT_EQ(sand->Code(), 1);

  Session later(path, &messenger);
  ASSERT_TRUE(later.Open("A"));
  EXPECT_FALSE(later.store.ErrorFlag());
  EXPECT_EQ(Dashes(later), Dashes(writer));
  EXPECT_EQ(later.surface.get_LocalFont(2), "Serif");
  EXPECT_EQ(later.surface.get_LocalFont(7), "Mono");
  EXPECT_EQ(later.drawing.PatternList()->GetCount(), 2u);
  for (WuxPattern* p : {brick, sand}) {
    SCOPED_TRACE(p->KeyStr());
    WuxPattern* read = later.drawing.get_PatternFromStr(p->KeyStr());
    // Code, flag, scale, angle, offset, bounds, bitmap and the layer's tree must all return
    // unchanged.
    EXPECT_EQ(DescribePattern(read), DescribePattern(p));
    if (read != nullptr) {
      // The pattern's layer is attached to the reading drawing, not left without one.
      EXPECT_EQ(read->Layer()->get_drawing(), &later.drawing);
    }
  }
  EXPECT_EQ(Describe(later.drawing), Describe(writer.drawing));
  EXPECT_EQ(EntityPatternCodes(later.drawing), EntityPatternCodes(writer.drawing));
  EXPECT_EQ(later.drawing.get_LayerList()->FindLayer("brick"), nullptr)
      << "no pattern layer is a layer";

  // Saved again from what was read, the file holds the same rows.
  const auto before = StoreRows(path);
  // A second save from what was read must reproduce every row, codes included.
  ASSERT_TRUE(later.store.SaveDrawing("A"));
  EXPECT_EQ(StoreRows(path), before);
}

// Drawing "B": a dash of its own, without a code, used by its one line.
void BuildB(Session& s) {
  // One unnumbered dash "bee", one font Other (3) and one dashed line on a layer "Bees".
  auto* dash = new TDashPattern();
  dash->setPattern("3, 3");
  ASSERT_TRUE(s.drawing.DashList()->KeyIntoList(dash, "bee", false));
  dash->set_Code(-1);
  s.surface.AddLocalFont("Other", 3);
  WuxDrawLine* line = Line(TPointXY(9, 9), TPointXY(8, 8));
  line->set_dashes(dash);
  ASSERT_TRUE(s.drawing.get_Layer("Bees", true)->AddEntity(line));
}

TEST_F(CadResourceRoundTrip, ProjectPatternsAreSeenByEveryDrawing) {
  Session b(path, &messenger);
  ASSERT_NO_FATAL_FAILURE(BuildB(b));
  ASSERT_TRUE(b.store.SaveDrawing("B"));
  Session a(path, &messenger);
  ASSERT_NO_FATAL_FAILURE(SaveA(a));

  Session later(path, &messenger);
  ASSERT_TRUE(later.Open("B"));
  // B's read sees only brick, A's project pattern; sand's belongs to drawing A alone.
  EXPECT_EQ(later.drawing.PatternList()->GetCount(), 1u) << "A's own pattern stays A's";
  EXPECT_EQ(DescribePattern(later.drawing.get_PatternFromStr("brick")), DescribePattern(brick));
  EXPECT_EQ(Describe(later.drawing), Describe(b.drawing));

  // Drawing A deleted and the file compacted: its own pattern goes, the
  // project's stays.
  ASSERT_TRUE(a.store.DeleteDrawing("A", true));
  a.store.Compress();
  EXPECT_FALSE(a.store.ErrorFlag());
  Session last(path, &messenger);
  ASSERT_TRUE(last.Open("B"));
  EXPECT_EQ(last.drawing.PatternList()->GetCount(), 1u);
  EXPECT_EQ(DescribePattern(last.drawing.get_PatternFromStr("brick")), DescribePattern(brick));
  // 'sand''s' is the SQL literal for the name sand's, the quote doubled; no image of it survives
  // the deletion and compaction.
  EXPECT_EQ(wuxtest::StoreReader(path).count("SELECT * FROM Images WHERE ImageID = 'sand''s'"), 0u);
}

TEST_F(CadResourceRoundTrip, AnotherDrawingsSaveKeepsTheDashesAndFontsInUse) {
  Session a(path, &messenger);
  ASSERT_NO_FATAL_FAILURE(SaveA(a));
  // A session that never read the file's dashes saves its own drawing.
  Session b(path, &messenger);
  ASSERT_NO_FATAL_FAILURE(BuildB(b));
  ASSERT_TRUE(b.store.SaveDrawing("B"));
  TDashPattern* bee = b.drawing.DashList()->FindFromStr("bee");
  EXPECT_GT(bee->Code(), dots->Code());

  Session laterA(path, &messenger);
  ASSERT_TRUE(laterA.Open("A"));
  auto* list = laterA.drawing.DashList();
  for (TDashPattern* d : {dots, longDash}) {
    TDashPattern* read = list->FindFromStr(d->KeyStr());
    ASSERT_NE(read, nullptr) << d->KeyStr();
    EXPECT_EQ(read->Code(), d->Code());
    EXPECT_EQ(read->GetDashStr(), d->GetDashStr());
  }
  EXPECT_EQ(Describe(laterA.drawing), Describe(a.drawing));
  EXPECT_EQ(laterA.surface.get_LocalFont(2), "Serif");
  EXPECT_EQ(laterA.surface.get_LocalFont(7), "Mono");
  // Reading A still finds font 3, stored by B's save, along with A's own fonts.
  EXPECT_EQ(laterA.surface.get_LocalFont(3), "Other");
  EXPECT_EQ(DescribePattern(laterA.drawing.get_PatternFromStr("sand's")), DescribePattern(sand));

  Session laterB(path, &messenger);
  ASSERT_TRUE(laterB.Open("B"));
  EXPECT_EQ(Describe(laterB.drawing), Describe(b.drawing));
}

// A drawing that keeps no fill patterns reads a drawing with them: its
// layers arrive, the pattern layers are dropped whole, nothing leaks.
TEST_F(CadResourceRoundTrip, PatternLayersReadIntoADrawingWithoutPatterns) {
  // A plain Reader's drawing keeps no fill patterns, so the read must drop A's pattern layers
  // whole and leave only Shapes.
  Session a(path, &messenger);
  ASSERT_NO_FATAL_FAILURE(SaveA(a));

  Reader plain(path, &messenger);
  WuxPattern* none = plain.drawing.Pattern_Null();
  const double scale = none->Scale();
  const int code = none->Code();
  plain.store.readDashes(true);
  ASSERT_TRUE(plain.store.ReadDrawing("A", true));
  EXPECT_EQ(plain.drawing.get_LayerCount(), 1);
  EXPECT_EQ(plain.drawing.get_LayerList()->FindLayer("brick"), nullptr);
  // The drawing's null pattern receives nothing from the pattern rows: its scale and code stay as
  // they were.
  EXPECT_DOUBLE_EQ(none->Scale(), scale) << "the null pattern is left alone";
  EXPECT_EQ(none->Code(), code);
}

// A drawing that takes no pattern of one name.
class RefusingDrawing : public WuxDrawing_pattern {
 public:
  using WuxDrawing_pattern::WuxDrawing_pattern;
  // Refuses any pattern named "sand's" and hands every other to the pattern drawing's own
  // AddPattern.
  bool AddPattern(WuxPattern* p, std::string name, bool makeUnique) override {
    return name != "sand's" && WuxDrawing_pattern::AddPattern(p, name, makeUnique);
  }
};

// A pattern the drawing refuses goes with its layer and what was read into
// it; the other pattern and the layers arrive.
TEST_F(CadResourceRoundTrip, ARefusedPatternIsDeletedWithItsLayer) {
  // Reading twice into the same drawing must give the same result, so the refused pattern's
  // leftovers cannot build up.
  Session a(path, &messenger);
  ASSERT_NO_FATAL_FAILURE(SaveA(a));

  ReaderOf<RefusingDrawing> later(path, &messenger);
  later.store.readDashes(true);
  ASSERT_TRUE(later.store.ReadDrawing("A", true));
  EXPECT_EQ(later.drawing.PatternList()->GetCount(), 1u);
  EXPECT_EQ(DescribePattern(later.drawing.get_PatternFromStr("brick")), DescribePattern(brick));
  EXPECT_EQ(Describe(later.drawing), Describe(a.drawing));
  // Read again into the same drawing: the same again.
  ASSERT_TRUE(later.store.ReadDrawing("A", true));
  EXPECT_EQ(later.drawing.PatternList()->GetCount(), 1u);
  EXPECT_EQ(Describe(later.drawing), Describe(a.drawing));
}

// Reading B after A into one drawing keeps A's layers, whose entities then
// use B's patterns of the same names: the project's; A's own one is gone.
TEST_F(CadResourceRoundTrip, LayersKeptByALaterReadUseItsPatterns) {
  // B is saved before A, so A's save is the last, and B's file contents include A's project
  // pattern brick.
  Session b(path, &messenger);
  ASSERT_NO_FATAL_FAILURE(BuildB(b));
  ASSERT_TRUE(b.store.SaveDrawing("B"));
  Session a(path, &messenger);
  ASSERT_NO_FATAL_FAILURE(SaveA(a));

  Session later(path, &messenger);
  ASSERT_TRUE(later.Open("A"));
  ASSERT_TRUE(later.store.ReadDrawing("B", true));
  WuxPattern* project = later.drawing.get_PatternFromStr("brick");
  std::vector<WuxPattern*> links;
  WuxLayer* shapes = later.drawing.get_LayerList()->FindLayer("Shapes");
  ASSERT_NE(shapes, nullptr);
  for (WuxDrawEnt* e = shapes->get_firstEnt(); e != nullptr; e = e->NextEnt())
    links.push_back(e->Pattern());
  // Shapes holds dots line, long line, brick polygon, sand's polygon. After B's read only the
  // project brick remains, so the lines and the sand's polygon point at the null pattern.
  EXPECT_EQ(links,
            (std::vector<WuxPattern*>{later.drawing.Pattern_Null(), later.drawing.Pattern_Null(),
                                      project, later.drawing.Pattern_Null()}));

  // Saved as B, the kept layer's fill refers to the project pattern.
  ASSERT_TRUE(later.store.SaveDrawing("B"));
  // A fresh session reading B again finds the same pattern code on each top-level entity.
  Session last(path, &messenger);
  ASSERT_TRUE(last.Open("B"));
  EXPECT_EQ(EntityPatternCodes(last.drawing), EntityPatternCodes(later.drawing));
}

TEST_F(CadResourceRoundTrip, ConfigurationTextKeptOnceAcrossSaves) {
  Session a(path, &messenger);
  ASSERT_NO_FATAL_FAILURE(SaveA(a));
  wuxtest::StoreReader reader(path);
  const std::string texts =
      "SELECT OptionStr FROM OptionStrs WHERE EntCode = 0 AND TxtIndex = 3 AND DrawingCode = "
      "(SELECT DrawingCode FROM Drawings WHERE DrawingName = 'A')";
  // Each round saves the text twice and the drawing twice; exactly one row for A must hold the
  // latest text.
  for (const char* text : {"first", "second"}) {
    SCOPED_TRACE(text);
    a.store.SaveConfigData(text);
    a.store.SaveConfigData(text);
    ASSERT_TRUE(a.store.SaveDrawing("A"));
    ASSERT_TRUE(a.store.SaveDrawing("A"));
    const auto rows = reader.rows(texts);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].text, text);
  }
  Session later(path, &messenger);
  ASSERT_TRUE(later.Open("A"));
  EXPECT_EQ(later.store.configData, "second");
}

TEST_F(CadResourceRoundTrip, LayerSavedAfterTheDrawingKeepsItsPatternsAndDashes) {
  wuxtest::ScriptedUiUtils ui;
  Session a(path, &messenger);
  ASSERT_NO_FATAL_FAILURE(SaveA(a));
  // A layer added after drawing A was saved, using sand's, long, and a dash and a font new since
  // that save.
  WuxLayer* more = a.drawing.get_Layer("More", true);
  auto* filled = new WuxDrawPolygon();
  for (double x : {1.0, 2.0, 2.0}) filled->AddVertex(TPointXY(x, -x));
  filled->set_Pattern(sand);
  ASSERT_TRUE(more->AddEntity(filled));
  WuxDrawLine* line = Line(TPointXY(0, 0), TPointXY(0, 5));
  line->set_dashes(longDash);
  ASSERT_TRUE(more->AddEntity(line));
  // A dash and a font new since the drawing was saved.
  TDashPattern* fresh = AddDash(a, "fresh", -1, "0.5, 0.5");
  WuxDrawLine* dashed = Line(TPointXY(1, 0), TPointXY(1, 5));
  dashed->set_dashes(fresh);
  ASSERT_TRUE(more->AddEntity(dashed));
  a.surface.AddLocalFont("Fresh", 9);
  auto* text = new WuxDrawText();
  text->setStr("new font");
  for (unsigned i = 0; i < 3; ++i) text->setPoint(i, TPointXY(i, 1), 0);
  text->set_FontCode(9, false);
  ASSERT_TRUE(more->AddEntity(text));
  ASSERT_TRUE(a.store.SaveLayer("A", more));
  // 7 follows the stored codes 5 and 6.
  EXPECT_EQ(fresh->Code(), 7) << "numbered after the stored dashes";

  Session later(path, &messenger);
  // The layer save must have stored the new dash and font as well, since the fresh session reads
  // them from the file.
  ASSERT_TRUE(later.Open("A"));
  EXPECT_EQ(Describe(later.drawing), Describe(a.drawing));
  EXPECT_EQ(EntityPatternCodes(later.drawing), EntityPatternCodes(a.drawing));
  EXPECT_EQ(later.drawing.PatternList()->GetCount(), 2u);
  EXPECT_EQ(DescribePattern(later.drawing.get_PatternFromStr("sand's")), DescribePattern(sand));
  EXPECT_EQ(Dashes(later), Dashes(a));
  EXPECT_EQ(later.surface.get_LocalFont(9), "Fresh");
}

// A layer save whose dash cannot be stored writes nothing at all.
TEST_F(CadResourceRoundTrip, LayerSaveUndoneWhenItsDashFails) {
  // The first DashPatterns insert fails, which is the new dash's, before any of the layer's rows
  // could stand.
  wuxtest::ScriptedUiUtils ui;
  Session a(path, &messenger);
  ASSERT_NO_FATAL_FAILURE(SaveA(a));
  const auto before = StoreRows(path);
  WuxLayer* more = a.drawing.get_Layer("More", true);
  WuxDrawLine* dashed = Line(TPointXY(1, 0), TPointXY(1, 5));
  dashed->set_dashes(AddDash(a, "fresh", -1, "0.5, 0.5"));
  ASSERT_TRUE(more->AddEntity(dashed));
  wuxtest::RaiseOnInsert(path, "DashPatterns", 1);

  EXPECT_FALSE(a.store.SaveLayer("A", more));

  EXPECT_TRUE(a.store.ErrorFlag());
  // Rows, message and autocommit show that the layer save was rolled back in full and its
  // transaction closed.
  EXPECT_EQ(StoreRows(path), before);
  EXPECT_EQ(messenger.lastText(), "Data not saved due to database insert error");
  EXPECT_NE(sqlite3_get_autocommit(a.store.CadDb()->get_Db()), 0);
}

}  // namespace
}  // namespace cadtest
