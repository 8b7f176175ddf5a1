/*
 * Round-trip tests of the drawing store. A fixture drawing is built with an entity of every type,
 * nested and duo groups, a shared vertex, an excluded hole with a gradient, a dash pattern and
 * grid settings. It is saved, then read back through a second Reader on the same path. One test
 * compares the two drawings through Describe, the grid fields and the shared point. One inspects
 * the stored Entities, Points and Drawings rows directly. One shows that reading replaces a layer
 * already present under the same name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CadSaveFixture.h"

namespace cadtest {
namespace {

using wuxtest::SqlValue;

// A drawing with one entity of every type the store knows, nested groups,
// duo groups, exclusions, a gradient, shared points, dashes and a grid.
class CadRoundTrip : public CadSaveTest {
 protected:
  void SetUp() override {
    CadSaveTest::SetUp();
    dash = new TDashPattern();
    ASSERT_TRUE(drawing.DashList()->KeyIntoList(dash, "dots", false));
    dash->setPattern("-2,3");
    readerDash = new TDashPattern();
    ASSERT_TRUE(second.drawing.DashList()->KeyIntoList(readerDash, "dots", false));
    readerDash->setPattern("-2,3");
    // Both drawings register "dots" with the same pattern, and their codes must agree, so the
    // DashCode saved by one side names the matching pattern on the reading side.
    ASSERT_EQ(dash->Code(), readerDash->Code());
  }

  void BuildEveryType() {
    WuxLayer* shapes = drawing.get_Layer("Shapes", true);
    shapes->set_Description("all of them");
    WuxLayer* hidden = drawing.get_Layer("Hidden", true);
    hidden->set_hide(true);
    // A line on a hidden layer, so a hidden layer also takes part in the round trip.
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
    // The local handle is released only after both poly-lines have taken the point; the read-back
    // test checks that they share one point object again.
    TSharedPt::DeletePt(&shared);
    Add(shapes, first);
    Add(shapes, second_);

    auto* parallel = new WuxDrawParallel();
    // Points (0,1), (1,2) and (2,5): y is i squared plus one.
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
    // Points (0,0), (2,3), (4,0) and (6,3): x is twice i, and y is 3 on odd i.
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
    // The head line takes its points from the arrow's line before it is nested under the head.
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
    for (double x : {0.0, 3.0, 3.0}) member->AddVertex(TPointXY(x, x * 2));
    member->set_fill(true);
    // MakeDuo must return non-null for the duo group to hold the filled member.
    ASSERT_NE(duo->MakeDuo(member), nullptr);
    Add(shapes, duo);

    // A polygon with a hole and an opaque gradient of two stops.
    auto* holed = new WuxDrawPolygon();
    for (double x : {0.0, 10.0, 10.0, 0.0}) holed->AddVertex(TPointXY(x, x > 0 ? 10 : 0));
    auto* hole = new WuxDrawPolygon();
    for (double x : {2.0, 4.0, 3.0}) hole->AddVertex(TPointXY(x, 3));
    ASSERT_TRUE(holed->addExclude(hole));
    holed->set_colorFlag(cfGradient, false);
    TColorGradient* gradient = holed->get_gradient();
    gradient->setPoint(0, TPointXY(0, 0));
    gradient->setPoint(1, TPointXY(10, 10));
    gradient->setPoint(2, TPointXY(3, 4));
    gradient->set_KindFlag(true);
    for (auto [offset, colour] :
         {std::pair<double, std::uint32_t>{0.25, 0xFF00FF00u}, {0.75, 0x80FF0000u}}) {
      auto* stop = new TColorStop();
      stop->offset = offset;
      stop->colour = colour;
      ASSERT_TRUE(gradient->AddStop(stop));
    }
    Add(shapes, holed);

    // Grid values that the first test later reads back field by field.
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

  // EXPECT rather than ASSERT, so a refused entity is reported and the build carries on.
  void Add(WuxLayer* layer, WuxDrawEnt* e) { EXPECT_TRUE(layer->AddEntity(e)); }

  TDashPattern* dash = nullptr;
  TDashPattern* readerDash = nullptr;
  WuxDrawMultiLine* first = nullptr;
  WuxDrawPolygon* second_ = nullptr;
  // A second drawing and store on the fixture's path; because this member takes the name second,
  // the polygon member is called second_.
  Reader second{path, &messenger};
};

TEST_F(CadRoundTrip, EveryTypeReadsBackEqual) {
  BuildEveryType();
  drawing.set_DefaultWidth(1.75f);
  ASSERT_TRUE(store.SaveDrawing("all"));
  EXPECT_TRUE(Autocommit());

  ASSERT_TRUE(second.store.ReadDrawing("all", true));
  EXPECT_FALSE(second.store.ErrorFlag());
  // The two Describe texts must match as a whole, before the specific checks below.
  EXPECT_EQ(Describe(second.drawing), Describe(drawing));
  EXPECT_FLOAT_EQ(second.drawing.DefaultWidth(), 1.75f);

  // The shared vertex is one point again.
  WuxLayer* shapes = second.drawing.get_Layer("Shapes", false);
  std::vector<WuxDrawMultiLine*> lines;
  for (WuxDrawEnt* e = shapes->get_firstEnt(); e != nullptr; e = e->NextEnt()) {
    // Collects poly-lines and polygons in layer order; the first two are the pair built around the
    // shared point, since the duo member and the holed polygon come later.
    if (e->TypeCode() == cetMultiLine || e->TypeCode() == cetPolygon)
      lines.push_back(static_cast<WuxDrawMultiLine*>(e));
  }
  ASSERT_GE(lines.size(), 2u);
  // Index 1 of each is the shared vertex and must be the same object; index 0, (0,0) against
  // (9,9), must not be.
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
  // GetLastDrawing must give the name just read.
  EXPECT_EQ(second.store.GetLastDrawing(), "all");
}

TEST_F(CadRoundTrip, StoredRowsFollowTheWalk) {
  BuildEveryType();
  ASSERT_TRUE(store.SaveDrawing("all"));
  // Codes run depth first from 1: every Entities row has the next code.
  const auto entities = Rows("Entities");
  // Row i must hold code i + 1 in its second column.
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
  // The first stop in descending PtIndex order has offset 0.25, and its colour 0xFF00FF00u comes
  // back as the unsigned value, not as a negative int.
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
  // Row 1 (PtIndex 1) has x 3.0, the point set at index 2, and row 2 has x 2.0, the point set at
  // index 1.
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
  // The reading drawing gets its own Shapes layer holding an extra line before the read.
  WuxLayer* old = second.drawing.get_Layer("Shapes", true);
  old->AddEntity(Line(TPointXY(100, 100), TPointXY(200, 200)));
  ASSERT_TRUE(second.store.ReadDrawing("all", false));
  // Equal descriptions show that the read replaced the old layer's content instead of adding to
  // it.
  EXPECT_EQ(Describe(second.drawing), Describe(drawing));
}

}  // namespace
}  // namespace cadtest
