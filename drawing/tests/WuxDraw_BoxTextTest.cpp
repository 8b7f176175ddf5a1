/*
 * Checks the box text entity, a group of a filled background, an unfilled outline and a text,
 * whose box is sized from the text as measured on the surface and turned into drawing units by the
 * drawing's zoom. The BoxText fixture runs each parameterised case under both flip-y settings and
 * adds boxes to the fixture's layer, so they measure on the recording surface. The BoxTextParts
 * cases use free boxes. Several checks read the surface's recorded calls to pin what was measured
 * and drawn, and in what order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrawingFixture.h"
#include "GeometryTestUtils.h"
#include "TPoint2D.h"
#include "WuxDrawParallel.h"
#include "WuxDrawText.h"
#include "WuxDraw_BoxText.h"

namespace {

// Box texts in a drawing on the recording surface, whose text measure is 6
// units wide per character and 10 high per line, under both flip-y
// settings; the parameter is the flip-y flag.
class BoxText : public wuxtest::DrawingFixture, public ::testing::WithParamInterface<bool> {
 protected:
  // The flag is set through the class rather than on a box, so it must be set before the case
  // builds any point.
  void SetUp() override { TPoint2D::set_FlipY(GetParam()); }
  // Draws everything near the origin, whatever the flip-y setting.
  bool DrawAll() {
    return drawing.Draw_drawing(TCadRect(TPointXY(-1000, -1000), TPointXY(1000, 1000)));
  }
  // Adding the box to the layer ties it to the drawing, so its measures and zoom come from the
  // fixture's surface; the last test shows that a free box measures nothing.
  WuxDraw_BoxText* AddBox(const char* text, TPointXY centre) {
    auto* box = new WuxDraw_BoxText();
    box->SetText(text);
    box->set_Center(centre);
    EXPECT_TRUE(layer->AddEntity(box));
    return box;
  }
};

INSTANTIATE_TEST_SUITE_P(FlipY, BoxText, ::testing::Bool());

TEST(BoxTextParts, ThreeChildrenInDrawingOrder) {
  WuxDraw_BoxText box;
  EXPECT_EQ(box.TypeCode(), cetBoxText);
  EXPECT_EQ(box.typeString(), "unknown");
  // The default box height is 15 device units and the parts come in drawing order, background
  // first.
  EXPECT_EQ(box.Height(), 15);
  ASSERT_EQ(box.EntCount(), 3);
  EXPECT_EQ(box.GetItem(0), box.Background());
  EXPECT_EQ(box.GetItem(1), box.Outline());
  EXPECT_EQ(box.GetItem(2), box.Text());
  EXPECT_TRUE(box.Background()->get_fill());
  EXPECT_EQ(box.Background()->get_color(), 0xFFFFFFFFu);
  EXPECT_FALSE(box.Outline()->get_fill());
  EXPECT_EQ(box.Outline()->get_color(), 0xFF000000u);
  EXPECT_EQ(box.Text()->get_color(), 0xFF000000u);
  EXPECT_EQ(box.Text()->FontInfo()->get_FontCode(), -3);
  // Each part points back to the box as its owner.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(box.GetItem(i)->get_ownerEnt(), &box);
}

TEST_P(BoxText, TheBoxFollowsTheMeasuredTextAndTheZoom) {
  struct Case {
    double zoom;
    double halfW, halfH;
  };
  // "abc" measures 18 x 10: the box is 15 x 1.2 = 18 pixels high and 1.8
  // times that wide, in drawing units at the zoom.
  const Case cases[] = {{1, 16.2, 9}, {2, 32.4, 18}};
  auto* box = AddBox("abc", TPointXY(100, 100));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    drawing.set_ZoomFactor(c.zoom);
    TCadRect r;
    ASSERT_TRUE(box->GetExtents(&r));
    EXPECT_RECT_NEAR(r, 100 - c.halfW, 100 - c.halfH, 100 + c.halfW, 100 + c.halfH, 1e-9);
    // BoxSize stays in device units whatever the zoom: 1.8 x 18 = 32.4 wide by 1.2 x 15 = 18 high.
    // Only the extents and the corner points scale, doubling at zoom 2.
    EXPECT_PT_NEAR(box->BoxSize(), 32.4, 18, 1e-9);
    // Background and outline share the same corners, with point 0 at the minimum and point 2 at
    // the maximum.
    for (WuxDrawParallel* p : {box->Background(), box->Outline()}) {
      EXPECT_PT_NEAR(p->getPoint(0), 100 - c.halfW, 100 - c.halfH, 1e-9);
      EXPECT_PT_NEAR(p->getPoint(1), 100 + c.halfW, 100 - c.halfH, 1e-9);
      EXPECT_PT_NEAR(p->getPoint(2), 100 + c.halfW, 100 + c.halfH, 1e-9);
    }
  }
  // Measured with the text's font attributes at size value -100.
  const auto measures = surface.callsNamed("get_textDim");
  ASSERT_FALSE(measures.empty());
  EXPECT_EQ(measures.back().text, "abc");
  EXPECT_EQ(measures.back().args[0], -3);
}

TEST_P(BoxText, AFixedBoxKeepsItsSizeWhateverTheText) {
  auto* box = AddBox("abc", TPointXY(0, 0));
  // A fixed size ignores later text changes but is still in device units, so zoom 0.5 halves it
  // from 100 by 20 to 50 by 10.
  box->setBoxSize(TPointXY(100, 20));
  box->SetText("a much longer text");
  EXPECT_RECT_NEAR(box->GetExtents2(), -50, -10, 50, 10, 1e-9);
  drawing.set_ZoomFactor(0.5);
  EXPECT_RECT_NEAR(box->GetExtents2(), -25, -5, 25, 5, 1e-9);
  // Unfixed, "ab" measures 12 wide, giving 1.8 x 12 = 21.6 by 18. With factor 2 the box is 2 x 15
  // = 30 high and 36 wide, so the width goes as 1.5 x factor x text width.
  box->UnFixedBox();
  box->SetText("ab");
  drawing.set_ZoomFactor(1);
  EXPECT_RECT_NEAR(box->GetExtents2(), -10.8, -9, 10.8, 9, 1e-9);
  box->setBoxFactor(2);
  EXPECT_RECT_NEAR(box->GetExtents2(), -18, -15, 18, 15, 1e-9);
}

TEST_P(BoxText, DrawnAsBoxOutlineAndTextAtADeviceHeight) {
  auto* box = AddBox("abc", TPointXY(50, 50));
  box->set_Height(20);
  surface.clear();
  ASSERT_TRUE(DrawAll());
  // The text sits at the box centre with a height of 20 device units, held as maxdimPt (0, -20).
  EXPECT_PT_NEAR(box->Text()->centerPt(), 50, 50, 0);
  EXPECT_PT_NEAR(box->Text()->maxdimPt(), 0, -20, 0);
  // Only the background is filled, and it must come before the text so that it does not cover it.
  EXPECT_EQ(surface.count("draw_fill"), 1);
  EXPECT_EQ(surface.count("show_text"), 1);
  const auto names = surface.names();
  std::size_t fill = 0, text = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == "draw_fill") fill = i;
    if (names[i] == "show_text") text = i;
  }
  EXPECT_LT(fill, text);

  // Hiding the outline leaves the other two parts shown.
  box->showOutline(false);
  EXPECT_TRUE(box->Outline()->get_hide());
  EXPECT_FALSE(box->Background()->get_hide());
  EXPECT_FALSE(box->Text()->get_hide());
  box->showOutline(true);
  EXPECT_FALSE(box->Outline()->get_hide());
}

TEST_P(BoxText, OffSetMovesTheCentreByTextHeights) {
  auto* box = AddBox("abc", TPointXY(10, 10));
  // One offset step is one box height, 15 device units, converted to drawing units; its sign
  // depends on flip-y, hence the fabs.
  const TPointXY one = surface.device_to_user_distance(TPointXY(0, 15));
  ASSERT_NEAR(std::fabs(one.getY()), 15, 1e-9);
  // OffSet(n, up) moves the centre by n steps, adding when up and subtracting otherwise: 10 + s,
  // then 10 + s - 2s = 10 - s.
  box->OffSet(1, true);
  EXPECT_PT_NEAR(box->Center(), 10, 10 + one.getY(), 1e-9);
  box->OffSet(2, false);
  EXPECT_PT_NEAR(box->Center(), 10, 10 - one.getY(), 1e-9);
  drawing.ZoomByFactor(2);
  const TPointXY two = surface.device_to_user_distance(TPointXY(0, 15));
  // After the zoom the step is converted again, so it uses the new scale.
  box->OffSet(1, true);
  EXPECT_PT_NEAR(box->Center(), 10, 10 - one.getY() + two.getY(), 1e-9);
}

TEST_P(BoxText, ARedrawWithNothingChangedRecomputesNoExtents) {
  auto* box = AddBox("abc", TPointXY(100, 100));
  ASSERT_TRUE(DrawAll());
  // Extents are computed once after the first draw; the loop checks that redraws and box queries
  // keep every cached level valid.
  ASSERT_TRUE(drawing.GetExtents(nullptr));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(DrawAll());
    ASSERT_TRUE(box->GetExtents(nullptr));
    EXPECT_TRUE(drawing.get_ExtentsValid());
    EXPECT_TRUE(layer->get_ExtentsValid());
    EXPECT_TRUE(box->Background()->get_ExtentsValid());
  }
  // A zoom lays the box out again.
  drawing.set_ZoomFactor(2);
  ASSERT_TRUE(box->GetExtents(nullptr));
  // The box's new layout marks its layer's extents as stale.
  EXPECT_FALSE(layer->get_ExtentsValid());
}

TEST(BoxTextParts, ATextThatMeasuresNothingHighGivesAnEmptyBoxNotNaN) {
  // Free, it measures on the default surface, which measures nothing.
  WuxDraw_BoxText box;
  box.SetText("abc");
  box.set_Center(TPointXY(5, 5));
  TCadRect r;
  ASSERT_TRUE(box.GetExtents(&r));
  EXPECT_FALSE(std::isnan(r.MinX()));
  EXPECT_FALSE(std::isnan(r.MaxX()));
  // Zero text width gives a zero-width box, while the height still comes from the box height, 1.2
  // x 15 = 18, so y runs from 5 - 9 to 5 + 9.
  EXPECT_PT_NEAR(box.BoxSize(), 0, 18, 0);
  EXPECT_RECT_NEAR(r, 5, -4, 5, 14, 1e-12);
}

}  // namespace
