/*
 * Draws drawings through the library onto an image surface, writes each result to a PNG file,
 * reads the file back and checks pixel colours at drawing coordinates. Each test runs twice, with
 * y flipped and without, so both device mappings must put each shape at the same drawing points.
 * Canvas gives each pass a fresh 200 x 200 drawing, and each checked point lies a few units inside
 * or outside a shape, so edge smoothing cannot decide a check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "CairoImageSurface.h"
#include "PointSettingsTest.h"
#include "TDashPattern.h"
#include "TPoint2D.h"
#include "TempDir.h"
#include "TestEntity.h"
#include "WuxDrawArrow.h"
#include "WuxDrawCircle.h"
#include "WuxDrawLine.h"
#include "WuxDrawMultiLine.h"
#include "WuxDrawRectRound.h"
#include "WuxDrawText.h"
#include "WuxDrawing.h"

namespace {

using wuxtest::CairoImageSurface;
using wuxtest::PngImage;
using wuxtest::TestEntity;

constexpr unsigned int kWhite = 0xFFFFFFFFu;
constexpr unsigned int kRed = 0xFFFF0000u;
constexpr unsigned int kBlue = 0xFF0000FFu;

class CairoDrawing : public wuxtest::PointSettingsTest {};

// A drawing over (0,0)-(200,200) on a 200 x 200 white image, drawn whole,
// written to a PNG file and read back; pixels are asked for at drawing
// coordinates.
class Canvas {
 public:
  // The zoom window matches the 200 x 200 image, so a point a few units inside a shape lands a few
  // pixels inside it.
  Canvas() { drawing.ZoomRect(TCadRect(TPointXY(0, 0), TPointXY(200, 200))); }

  bool DrawToPng() {
    // CurrentWindow is the zoomed window, so the whole drawing is drawn. A failed draw or a
    // surface error stops the test before any file is written.
    if (!drawing.Draw_drawing(drawing.CurrentWindow()) || !surface.ok()) return false;
    const std::string path = dir.file("drawing.png");
    if (!surface.WritePng(path)) return false;
    // Reading the file back means the checks see what the PNG holds, not the surface's memory.
    image = std::make_unique<PngImage>(path);
    return image->ok();
  }
  unsigned int Pixel(double x, double y) {
    // floor picks the pixel that contains the point: for example, a device x of 30.7 reads pixel
    // column 30.
    const TPointXY d = drawing.ConvertToDeviceCords(TPointXY(x, y));
    return image->Pixel(static_cast<int>(std::floor(d.getX())),
                        static_cast<int>(std::floor(d.getY())));
  }

  wuxtest::TempDir dir;
  CairoImageSurface surface{200, 200, kWhite};
  WuxDrawing drawing{&surface, nullptr};
  std::unique_ptr<PngImage> image;
};

// A square outline through its four corners.
TestEntity* Square(double x0, double y0, double x1, double y1) {
  auto* e = new TestEntity(4);
  e->SetPoints({TPointXY(x0, y0), TPointXY(x1, y0), TPointXY(x1, y1), TPointXY(x0, y1)});
  return e;
}

// A red square 20..120 with a hole 50..90 and a blue text in a 40 x 20 box
// at (160, 160), drawn on a 200 x 200 white image, to a PNG and back.
TEST_F(CairoDrawing, AFilledShapeWithAHoleAndATextReachThePng) {
  // Each setting gets its own Canvas, so nothing drawn under one flip leaks into the other.
  for (bool flip : {true, false}) {
    TPoint2D::set_FlipY(flip);
    Canvas canvas;
    WuxDrawing& drawing = canvas.drawing;

    TestEntity* shape = Square(20, 20, 120, 120);
    // The inner square is an exclusion, so the fill leaves 50..90 white inside the red.
    ASSERT_TRUE(shape->addExclude(Square(50, 50, 90, 90)));
    shape->set_color(kRed, false);
    shape->set_fill(true);
    ASSERT_TRUE(drawing.get_Layer("Shapes", true)->AddEntity(shape));

    auto* text = new WuxDrawText();
    text->setStr("Hi");
    text->setpoints(TPointXY(160, 160), TPointXY(40, 20), true);
    text->set_color(kBlue, false);
    ASSERT_TRUE(drawing.get_Layer("Texts", true)->AddEntity(text));

    ASSERT_TRUE(canvas.DrawToPng());
    ASSERT_EQ(canvas.image->width(), 200);
    const auto pixel = [&](double x, double y) { return canvas.Pixel(x, y); };
    SCOPED_TRACE(flip ? "flip-y" : "no flip-y");
    // (30,30) and (110,100) lie between the outer square and the hole, (70,70) lies in the hole,
    // and (180,30) lies outside every shape.
    EXPECT_EQ(pixel(30, 30), kRed);
    EXPECT_EQ(pixel(110, 100), kRed);
    EXPECT_EQ(pixel(70, 70), kWhite);
    EXPECT_EQ(pixel(180, 30), kWhite);

    // Ink in the text's box, none beside it.
    const TCadRect box = text->GetExtents2();
    ASSERT_TRUE(box.valid());
    // Under flip-y the device y order of the box corners can reverse, so the loop below takes the
    // min and max of y. x is walked from a to b unchanged.
    const TPointXY a = drawing.ConvertToDeviceCords(box.MinPtVal());
    const TPointXY b = drawing.ConvertToDeviceCords(box.MaxPtVal());
    int ink = 0, blue = 0;
    for (int y = static_cast<int>(std::min(a.getY(), b.getY()));
         y <= static_cast<int>(std::max(a.getY(), b.getY())); ++y) {
      for (int x = static_cast<int>(a.getX()); x <= static_cast<int>(b.getX()); ++x) {
        const unsigned int p = canvas.image->Pixel(x, y);
        if (p == kWhite) continue;
        ++ink;
        // Counts a pixel as blue when the byte that carries kBlue's colour exceeds the byte that
        // carries kRed's colour by more than 64, which lets blended text edges count.
        if ((p & 0xFF) > ((p >> 16) & 0xFF) + 64) ++blue;
      }
    }
    // The bounds are loose so that the font and edge smoothing do not decide the outcome.
    EXPECT_GT(ink, 10);
    EXPECT_GT(blue, 5);
    // A point 30 units off the text's anchor stays white, so no ink spills that far.
    EXPECT_EQ(pixel(160, 130), kWhite);
  }
}

// A filled circle, a dashed line and a filled triangle on a 200 x 200
// white image, to a PNG and back.
TEST_F(CairoDrawing, ACircleADashedLineAndAPolygonReachThePng) {
  constexpr unsigned int kGreen = 0xFF00FF00u;
  constexpr unsigned int kBlack = 0xFF000000u;
  for (bool flip : {true, false}) {
    TPoint2D::set_FlipY(flip);
    Canvas canvas;
    WuxLayer* layer = canvas.drawing.get_Layer("Shapes", true);

    auto* circle = new WuxDrawCircle();
    circle->set_center(TPointXY(150, 50));
    // A circumference point 20 from the centre gives radius 20: (150,66) is 16 away and inside,
    // and (175,50) is 25 away and outside.
    circle->set_circum(TPointXY(170, 50));
    circle->set_color(kGreen, false);
    circle->set_fill(true);
    ASSERT_TRUE(layer->AddEntity(circle));

    TDashPattern dashes;
    // Dashes of 10 on and 10 off from x = 10 give ink over 10..20 and 30..40 and gaps over 20..30
    // and 40..50, hence black at 15 and 35 and white at 25 and 45.
    dashes.setPattern("10,10");
    auto* line = new WuxDrawLine();
    line->setpoints(TPointXY(10, 180), TPointXY(190, 180));
    line->set_width(4.0f);
    line->set_dashes(&dashes);
    // No colour is set on the line, and the checks below expect it to draw black.
    ASSERT_TRUE(layer->AddEntity(line));

    auto* triangle = new WuxDrawPolygon();
    for (const TPointXY& p : {TPointXY(20, 20), TPointXY(80, 20), TPointXY(50, 70)}) {
      ASSERT_TRUE(triangle->AddVertex(p));
    }
    triangle->set_color(kBlue, false);
    triangle->set_fill(true);
    ASSERT_TRUE(layer->AddEntity(triangle));

    ASSERT_TRUE(canvas.DrawToPng());
    const auto pixel = [&](double x, double y) { return canvas.Pixel(x, y); };
    SCOPED_TRACE(flip ? "flip-y" : "no flip-y");
    EXPECT_EQ(pixel(150, 50), kGreen);
    EXPECT_EQ(pixel(150, 66), kGreen);
    EXPECT_EQ(pixel(175, 50), kWhite);
    EXPECT_EQ(pixel(15, 180), kBlack);
    EXPECT_EQ(pixel(35, 180), kBlack);
    EXPECT_EQ(pixel(25, 180), kWhite);
    EXPECT_EQ(pixel(45, 180), kWhite);
    EXPECT_EQ(pixel(50, 35), kBlue);
    // At y = 65 the triangle's sides run from x = 20 + 45·30/50 = 47 to x = 53, so (25,65) is
    // outside, while (50,35) is inside.
    EXPECT_EQ(pixel(25, 65), kWhite);
  }
}

// A filled rounded rectangle and an arrow with a head on a 200 x 200 white
// image, to a PNG and back.
TEST_F(CairoDrawing, ARoundedRectangleAndAnArrowReachThePng) {
  for (bool flip : {true, false}) {
    TPoint2D::set_FlipY(flip);
    Canvas canvas;
    WuxLayer* layer = canvas.drawing.get_Layer("Shapes", true);

    // Corner radii (25, 15).
    auto* box = new WuxDrawRectRound();
    box->setPoints(TPointXY(20, 20), TPointXY(120, 80));
    // The factors 0.5 of the half sides 50 and 30 give the radii 25 and 15.
    box->setFactors(0.5, 0.5);
    box->set_color(kRed, false);
    box->set_fill(true);
    ASSERT_TRUE(layer->AddEntity(box));

    // Barbs 16 long at 15 degrees back from the end.
    auto* arrow = new WuxDrawArrow();
    arrow->setpoints(TPointXY(20, 150), TPointXY(180, 150));
    auto* head = new WuxDrawArrowHead();
    ASSERT_TRUE(arrow->AddEntity(head));
    auto* v = new WuxDrawArrowHeadLine();
    v->InitPts(*arrow->get_arrowline());
    ASSERT_TRUE(head->AddEntity(v));
    arrow->set_color(kBlue, false);
    arrow->set_width(3.0f);
    ASSERT_TRUE(layer->AddEntity(arrow));

    ASSERT_TRUE(canvas.DrawToPng());
    const auto pixel = [&](double x, double y) { return canvas.Pixel(x, y); };
    SCOPED_TRACE(flip ? "flip-y" : "no flip-y");
    EXPECT_EQ(pixel(70, 50), kRed);
    EXPECT_EQ(pixel(22, 50), kRed);
    EXPECT_EQ(pixel(70, 78), kRed);
    // (110,72) lies in the lower right corner arc, centred at (95,65): (15/25)² + (7/15)² ≈ 0.58,
    // which is inside.
    EXPECT_EQ(pixel(110, 72), kRed);
    // The corners are cut round.
    EXPECT_EQ(pixel(22, 22), kWhite);
    // (22,22) and (118,78) are each 23 and 13 from their arc centres (45,35) and (95,65): 0.85 +
    // 0.75 > 1, so they are outside the arcs.
    EXPECT_EQ(pixel(118, 78), kWhite);
    EXPECT_EQ(pixel(125, 50), kWhite);

    EXPECT_EQ(pixel(100, 150), kBlue);
    // c and s place a point halfway along each 16-long barb, 8 back from the tip at π/12.
    const double c = 8 * std::cos(3.141592653589793 / 12), s = 8 * std::sin(3.141592653589793 / 12);
    EXPECT_EQ(pixel(180 - c, 150 + s), kBlue);
    EXPECT_EQ(pixel(180 - c, 150 - s), kBlue);
    // With width 3 a barb covers about 1.5 on each side, so 4 beyond the barb's midpoint is white.
    // (190,150) lies past the tip.
    EXPECT_EQ(pixel(180 - c, 150 + s + 4), kWhite);
    EXPECT_EQ(pixel(190, 150), kWhite);
  }
}

}  // namespace
