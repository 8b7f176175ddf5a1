/*
 * Tests the text entity: its centre, angle and box points, scaling of the measured text into the
 * box, start positions under each justification and text start mode, extents, size thresholds, the
 * order of surface calls when drawing, re-measuring after changes, gradient conversion, copies and
 * font inheritance. The recording surface measures text in fixed sizes, which the cases rely on;
 * "ab" measures 12 x 10. ProbeText only exposes the protected set_scale and StartPt. DrawText
 * turns flip-y off and AddText builds a text from a string, a centre and a box point, then adds it
 * to the layer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "GeometryTestUtils.h"
#include "TPoint2D.h"
#include "WuxDrawText.h"

namespace {

using Names = std::vector<std::string>;

// A text that shows its start offset and its measure.
class ProbeText : public WuxDrawText {
 public:
  using WuxDrawText::set_scale;
  using WuxDrawText::StartPt;
};

class DrawText : public wuxtest::DrawingFixture {
 protected:
  // The fixture turns flip-y off before any text is built; the justification test sets it per
  // case.
  DrawText() { TPoint2D::set_FlipY(false); }

  ProbeText* AddText(const std::string& s, TPointXY centre, TPointXY box) {
    auto* t = new ProbeText();
    t->setStr(s);
    t->setpoints(centre, box, true);
    EXPECT_TRUE(layer->AddEntity(t));
    return t;
  }
};

TEST_F(DrawText, TheBoxSizeIsNoGeometryButAResizeScalesIt) {
  ProbeText* t = AddText("abc", TPointXY(10, 10), TPointXY(100, 20));
  EXPECT_EQ(t->getPtCount(), 3u);
  // The angle point starts at the centre plus the box width along x: (10+100, 10).
  EXPECT_PT_NEAR(t->anglePt(), 110, 10, 0);
  t->Move(TPointXY(5, 5));
  EXPECT_PT_NEAR(t->centerPt(), 15, 15, 0);
  EXPECT_PT_NEAR(t->anglePt(), 115, 15, 0);
  // Move shifts the centre and the angle point by (5,5) but not the box size.
  EXPECT_PT_NEAR(t->maxdimPt(), 100, 20, 0);
  t->Resize(TPointXY(0, 0), TPointXY(2, 3));
  // Resize by (2,3) about the origin scales the box to (200,60) and the centre from (15,15) to
  // (30,45).
  EXPECT_PT_NEAR(t->maxdimPt(), 200, 60, 0);
  EXPECT_PT_NEAR(t->centerPt(), 30, 45, 0);
}

TEST_F(DrawText, TheTextIsScaledToTheBoxByWidthOrByHeight) {
  struct Case {
    const char* text;
    TPointXY box;
    double scale;
  };
  // "abcdefghij" measures 60 x 10, "ab" 12 x 10.
  const Case cases[] = {{"abcdefghij", TPointXY(30, 20), 0.5},
                        {"ab", TPointXY(100, 20), 2},
                        {"ab", TPointXY(0, 30), 3},
                        {"ab", TPointXY(100, -10), 1}};
  for (const Case& c : cases) {
    ProbeText* t = AddText(c.text, TPointXY(0, 0), c.box);
    EXPECT_DOUBLE_EQ(t->set_scale(), c.scale) << c.text << " " << c.box.getX();
    delete t;
  }
}

TEST_F(DrawText, ADeviceHeightIsMeasuredInDrawingUnitsAtEveryZoom) {
  ProbeText* t = AddText("ab", TPointXY(0, 0), TPointXY(1000, -10));
  for (double zoom : {1.0, 2.0, 0.5}) {
    // A negative box height is a device height: the scale and the measured size follow the zoom,
    // e.g. zoom 2 gives 24 x 20.
    drawing.set_ZoomFactor(zoom);
    EXPECT_DOUBLE_EQ(t->set_scale(), zoom) << zoom;
    EXPECT_PT_NEAR(t->TextDim(), 12 * zoom, 10 * zoom, 1e-12);
  }
}

TEST_F(DrawText, AHeightOfZeroIsNeverDrawn) {
  ProbeText* t = AddText("ab", TPointXY(0, 0), TPointXY(100, 0));
  // Even AlwaysDraw cannot draw a zero-height box; the measured size stays (0,0) and no show_text
  // is recorded.
  t->set_AlwaysDraw(true);
  t->Draw();
  EXPECT_PT_NEAR(t->TextDim(), 0, 0, 0);
  EXPECT_EQ(surface.count("show_text"), 0);
}

TEST_F(DrawText, JustificationInBothStartPositions) {
  struct Case {
    char startPos;
    bool flip;
    char horz, vert;
    const char* text;
    double x, y;
    bool bottomLine;
  };
  // "abc" in a 100 x 20 box measures 36 x 20; "a\nb" measures 6 x 20.
  const Case cases[] = {
      {1, false, 0, 0, "abc", -50, -10, false}, {1, false, 1, 1, "abc", -18, -10, false},
      {1, false, 2, 2, "abc", 14, 10, false},   {1, true, 1, 0, "abc", -18, 10, false},
      {1, true, 1, 1, "abc", -18, 10, false},   {1, true, 1, 2, "abc", -18, -10, false},
      {2, false, 1, 0, "abc", -18, -10, false}, {2, false, 1, 1, "abc", -18, -10, false},
      {2, false, 1, 2, "abc", -18, 10, true},   {2, false, 1, 2, "a\nb", -3, -5, false},
      {2, true, 1, 1, "abc", -18, 10, false},   {2, true, 1, 2, "abc", -18, -10, true}};
  for (const Case& c : cases) {
    TPoint2D::set_FlipY(c.flip);
    surface.set_TextStartPos(c.startPos);
    ProbeText* t = AddText(c.text, TPointXY(0, 0), TPointXY(100, 20));
    t->set_horzFlag(c.horz);
    t->set_vertFlag(c.vert);
    t->set_scale();
    SCOPED_TRACE(testing::Message()
                 << int(c.startPos) << c.flip << int(c.horz) << int(c.vert) << c.text);
    EXPECT_PT_NEAR(t->StartPt(), c.x, c.y, 1e-12);
    EXPECT_EQ(t->FontInfo()->BottomLine(), c.bottomLine);
    delete t;
  }
}

TEST_F(DrawText, ExtentsAreTheTextRectangleTurnedAboutItsCentre) {
  ProbeText* t = AddText("abc", TPointXY(50, 50), TPointXY(100, 20));
  // After a quarter turn the extents are 20 wide and 36 high instead of 36 wide and 20 high.
  EXPECT_RECT_NEAR(t->GetExtents2(), 32, 20, 68, 40, 1e-9);
  t->set_anglePt(TPointXY(50, 150));
  EXPECT_NEAR(std::fabs(t->get_angle()), M_PI / 2, 1e-12);
  EXPECT_RECT_NEAR(t->GetExtents2(), 40, 12, 60, 48, 1e-9);
  // The containment tolerance is static; at 1, (41,12) lies close enough to the turned rectangle.
  WuxDrawEnt::containsPt_tolerance = 1;
  EXPECT_TRUE(t->ContainsPt(TPointXY(41, 12), false));
  EXPECT_FALSE(t->ContainsPt(TPointXY(30, 30), true));
}

TEST_F(DrawText, DrawingGoesThroughTheSurfaceInItsOrder) {
  for (double zoom : {1.0, 2.0}) {
    // The zoom rectangle scales with zoom, yet the expected call sequence is the same at both
    // zooms.
    drawing.ZoomRect(TCadRect(TPointXY(0, 0), TPointXY(500 * zoom, 500 * zoom)));
    ProbeText* t = AddText("ab", TPointXY(100, 100), TPointXY(1000, -10));
    surface.clear();
    ASSERT_TRUE(t->Draw());
    EXPECT_EQ(surface.names(),
              (Names{"get_textDim",     "get_textDim",    "user_to_device_distance",
                     "set_color",       "set_line_width", "set_dash",
                     "set_line_cap",    "set_line_join",  "user_to_device_distance",
                     "device_to_user",  "get_textDim",    "save_context",
                     "draw_translate",  "move_to",        "identity_matrix",
                     "draw_rotate",     "draw_scale",     "show_text",
                     "restore_context", "set_fill_rule",  "draw_stroke"}))
        << zoom;
    // The same size on the device at every zoom.
    EXPECT_EQ(surface.callsNamed("draw_scale")[0].args, (std::vector<double>{1, 1}));
    // At scale (1,1) the measured size converts back to 12 x 10 device units, the size measured
    // for "ab".
    EXPECT_PT_NEAR(surface.user_to_device_distance(t->TextDim()), 12, 10, 1e-9);
    EXPECT_EQ(surface.callsNamed("draw_translate")[0].args, (std::vector<double>{100, 100}));
    EXPECT_EQ(surface.callsNamed("show_text")[0].text, "ab");
    EXPECT_EQ(surface.savedDepth(), 0u);
    delete t;
  }
}

TEST_F(DrawText, ATextLowerThanFourDevicePixelsIsSkipped) {
  // A box height of 3 is below four device pixels, so nothing is drawn, not even a rectangle,
  // unless AlwaysDraw is set; a height of 5 draws.
  ProbeText* t = AddText("ab", TPointXY(0, 0), TPointXY(100, 3));
  ASSERT_TRUE(t->Draw());
  EXPECT_EQ(surface.count("show_text"), 0);
  EXPECT_EQ(surface.count("draw_rectangle"), 0);
  t->set_AlwaysDraw(true);
  ASSERT_TRUE(t->Draw());
  EXPECT_EQ(surface.count("show_text"), 1);
  t->set_AlwaysDraw(false);
  t->setpoints(TPointXY(0, 0), TPointXY(100, 5), true);
  ASSERT_TRUE(t->Draw());
  // The surface is not cleared between draws, so the count goes from 1 to 2.
  EXPECT_EQ(surface.count("show_text"), 2);
}

TEST_F(DrawText, ChangesOfFontTextOrJustificationMeasureAgain) {
  ProbeText* t = AddText("ab", TPointXY(0, 0), TPointXY(100, 20));
  const std::vector<std::function<void()>> changes = {
      [&] { t->set_FontCode(3, false); },  [&] { t->set_Weight(700); },
      [&] { t->set_Style(FontStyle(2)); }, [&] { t->set_Stretch(4); },
      [&] { t->setStr("abc"); },           [&] { t->set_horzFlag(0); },
      [&] { t->set_vertFlag(2); }};
  // The first set_scale measures once; a repeat without changes is answered without get_textDim.
  t->set_scale();
  for (std::size_t i = 0; i < changes.size(); ++i) {
    surface.clear();
    t->set_scale();
    EXPECT_EQ(surface.count("get_textDim"), 0) << i;
    changes[i]();
    t->set_scale();
    // Each change of font, weight, style, stretch, string or justification makes the next
    // set_scale measure exactly once.
    EXPECT_EQ(surface.count("get_textDim"), 1) << i;
  }
}

TEST_F(DrawText, TheGradientOfATextGoesToTheSurfaceInDeviceUnits) {
  drawing.ZoomRect(TCadRect(TPointXY(0, 0), TPointXY(1000, 1000)));
  ProbeText* t = AddText("ab", TPointXY(100, 100), TPointXY(1000, 20));
  t->get_gradient()->setPoint(0, TPointXY(100, 200));
  t->get_gradient()->setPoint(1, TPointXY(300, 400));
  t->set_colorFlag(cfGradient, false);
  surface.clear();
  ASSERT_TRUE(t->Draw());
  const auto gradients = surface.callsNamed("ImplementColorGradient");
  ASSERT_EQ(gradients.size(), 2u);
  // With 1000 drawing units shown, the gradient points (100,200) and (300,400) reach the surface
  // halved, as (50,100) and (150,200), while the entity keeps its own points.
  EXPECT_EQ(gradients[1].args, (std::vector<double>{50, 100, 150, 200}));
  EXPECT_PT_NEAR(t->get_gradient()->getPoint(0), 100, 200, 0);
}

TEST_F(DrawText, CopiesTakeTextPointsFontAndJustification) {
  ProbeText* t = AddText("abc", TPointXY(5, 6), TPointXY(100, 20));
  t->set_horzFlag(2);
  t->set_vertFlag(0);
  t->set_FontCode(7, false);
  auto* copy = static_cast<WuxDrawText*>(t->Copy(nullptr, false));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->get_textStr(), "abc");
  EXPECT_EQ(copy->get_horzFlag(), 2);
  EXPECT_EQ(copy->get_vertFlag(), 0);
  EXPECT_EQ(copy->get_FontCode(), 7);
  EXPECT_PT_NEAR(copy->centerPt(), 5, 6, 0);
  EXPECT_PT_NEAR(copy->maxdimPt(), 100, 20, 0);
  EXPECT_EQ(copy->typeString(), "Text");
  delete copy;
}

TEST_F(DrawText, FontAttributesInheritThroughTheOwners) {
  // The layer's font code 7 is reported by a line and a text added afterwards.
  layer->set_FontCode(7, false);
  wuxtest::TestEntity* line = AddEntity({TPointXY(0, 0), TPointXY(1, 1)});
  EXPECT_EQ(line->get_FontCode(), 7);
  ProbeText* t = AddText("ab", TPointXY(0, 0), TPointXY(10, 10));
  EXPECT_EQ(t->get_FontCode(), 7);
  t->set_FontCode(-3, false);
  // After set_FontCode(-3), the family resolves to the local font registered under code 7.
  surface.AddLocalFont("Mono", 7);
  EXPECT_EQ(t->get_FontFamily(), "Mono");
  EXPECT_EQ(t->get_Weight(), 200);
  // Setting the text's weight to 500 leaves the layer's weight at 200.
  t->set_Weight(500);
  EXPECT_EQ(t->get_Weight(), 500);
  EXPECT_EQ(layer->get_Weight(), 200);
}

}  // namespace
