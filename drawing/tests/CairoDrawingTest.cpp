#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CairoImageSurface.h"
#include "PointSettingsTest.h"
#include "TPoint2D.h"
#include "TempDir.h"
#include "TestEntity.h"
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

// A square outline through its four corners.
TestEntity* Square(double x0, double y0, double x1, double y1) {
  auto* e = new TestEntity(4);
  e->SetPoints({TPointXY(x0, y0), TPointXY(x1, y0), TPointXY(x1, y1), TPointXY(x0, y1)});
  return e;
}

// A red square 20..120 with a hole 50..90 and a blue text in a 40 x 20 box
// at (160, 160), drawn on a 200 x 200 white image, to a PNG and back.
TEST_F(CairoDrawing, AFilledShapeWithAHoleAndATextReachThePng) {
  for (bool flip : {true, false}) {
    TPoint2D::set_FlipY(flip);
    CairoImageSurface surface(200, 200, kWhite);
    WuxDrawing drawing(&surface, nullptr);
    drawing.ZoomRect(TCadRect(TPointXY(0, 0), TPointXY(200, 200)));

    TestEntity* shape = Square(20, 20, 120, 120);
    ASSERT_TRUE(shape->addExclude(Square(50, 50, 90, 90)));
    shape->set_color(kRed, false);
    shape->set_fill(true);
    ASSERT_TRUE(drawing.get_Layer("Shapes", true)->AddEntity(shape));

    auto* text = new WuxDrawText();
    text->setStr("Hi");
    text->setpoints(TPointXY(160, 160), TPointXY(40, 20), true);
    text->set_color(kBlue, false);
    ASSERT_TRUE(drawing.get_Layer("Texts", true)->AddEntity(text));

    ASSERT_TRUE(drawing.Draw_drawing(drawing.CurrentWindow()));
    ASSERT_TRUE(surface.ok());
    wuxtest::TempDir dir;
    const std::string path = dir.file("drawing.png");
    ASSERT_TRUE(surface.WritePng(path));
    PngImage image(path);
    ASSERT_TRUE(image.ok());
    ASSERT_EQ(image.width(), 200);

    const auto pixel = [&](double x, double y) {
      const TPointXY d = drawing.ConvertToDeviceCords(TPointXY(x, y));
      return image.Pixel(static_cast<int>(std::floor(d.getX())),
                         static_cast<int>(std::floor(d.getY())));
    };
    SCOPED_TRACE(flip ? "flip-y" : "no flip-y");
    EXPECT_EQ(pixel(30, 30), kRed);
    EXPECT_EQ(pixel(110, 100), kRed);
    EXPECT_EQ(pixel(70, 70), kWhite);
    EXPECT_EQ(pixel(180, 30), kWhite);

    // Ink in the text's box, none beside it.
    const TCadRect box = text->GetExtents2();
    ASSERT_TRUE(box.valid());
    const TPointXY a = drawing.ConvertToDeviceCords(box.MinPtVal());
    const TPointXY b = drawing.ConvertToDeviceCords(box.MaxPtVal());
    int ink = 0, blue = 0;
    for (int y = static_cast<int>(std::min(a.getY(), b.getY()));
         y <= static_cast<int>(std::max(a.getY(), b.getY())); ++y) {
      for (int x = static_cast<int>(a.getX()); x <= static_cast<int>(b.getX()); ++x) {
        const unsigned int p = image.Pixel(x, y);
        if (p == kWhite) continue;
        ++ink;
        if ((p & 0xFF) > ((p >> 16) & 0xFF) + 64) ++blue;
      }
    }
    EXPECT_GT(ink, 10);
    EXPECT_GT(blue, 5);
    EXPECT_EQ(pixel(160, 130), kWhite);
  }
}

}  // namespace
