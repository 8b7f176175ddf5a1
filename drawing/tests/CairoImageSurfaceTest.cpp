/*
 * Drives the test image surface directly with path, fill, stroke, dash and matrix calls. It checks
 * pixels either from a PNG written and read back or from the surface itself, then checks the
 * surface's point mapping and its fill and stroke hit tests.
 */
#include <gtest/gtest.h>

#include "CairoImageSurface.h"
#include "GeometryTestUtils.h"
#include "TempDir.h"

namespace {

using wuxtest::CairoImageSurface;
using wuxtest::PngImage;

constexpr unsigned int kWhite = 0xFFFFFFFFu;
constexpr unsigned int kRed = 0xFFFF0000u;
constexpr unsigned int kBlue = 0xFF0000FFu;
constexpr unsigned int kGreen = 0xFF00FF00u;

TCadRect Box(double x0, double y0, double x1, double y1) {
  return TCadRect(TPointXY(x0, y0), TPointXY(x1, y1));
}

// A red square 10..90 with a hole 30..70, filled with rule 1; a blue line
// along y = 95 drawn with an all-zero dash pattern and the default cap; a
// green mark drawn after it.
void Draw(CairoImageSurface& s) {
  s.new_path();
  s.draw_rectangle(Box(10, 10, 90, 90));
  s.draw_rectangle(Box(30, 30, 70, 70));
  // Rule 1 leaves the inner rectangle empty, which is why (50,50) reads white. Rule 0 fills it, as
  // the winding test below shows.
  s.set_fill_rule(1);
  s.set_color(kRed);
  s.draw_fill();

  const double zeros[] = {0.0, 0.0};
  // An all-zero dash list and cap -1 are passed through, and the checks still expect a solid blue
  // line.
  s.set_dash(zeros, 2, 0.0);
  s.set_line_cap(-1);
  s.set_line_width(4.0f);
  s.set_color(kBlue);
  s.move_to(TPointXY(0, 95));
  s.line_to(TPointXY(100, 95));
  s.draw_stroke();

  // The mark drawn after that stroke checks that the surface keeps drawing: (95,5) must be green.
  s.set_color(kGreen);
  s.draw_rectangle(Box(92, 2, 98, 8));
  s.draw_fill();
}

TEST(CairoImageSurface, DrawsASquareWithAHoleAndALineIntoAPng) {
  CairoImageSurface surface(100, 100, kWhite);
  Draw(surface);
  ASSERT_TRUE(surface.ok());
  wuxtest::TempDir dir;
  const std::string path = dir.file("square.png");
  ASSERT_TRUE(surface.WritePng(path));

  PngImage image(path);
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(image.width(), 100);
  EXPECT_EQ(image.height(), 100);
  EXPECT_EQ(image.Pixel(20, 20), kRed);
  EXPECT_EQ(image.Pixel(80, 50), kRed);
  EXPECT_EQ(image.Pixel(50, 50), kWhite);
  EXPECT_EQ(image.Pixel(5, 5), kWhite);
  EXPECT_EQ(image.Pixel(50, 95), kBlue);
  // The 4-wide line at y = 95 covers 93..97, so row 92 stays white.
  EXPECT_EQ(image.Pixel(50, 92), kWhite);
  EXPECT_EQ(image.Pixel(95, 5), kGreen);
}

TEST(CairoImageSurface, WindingRuleFillsTheHoleOfSameTurnRectangles) {
  CairoImageSurface surface(100, 100, kWhite);
  surface.draw_rectangle(Box(10, 10, 90, 90));
  surface.draw_rectangle(Box(30, 30, 70, 70));
  surface.set_fill_rule(0);
  surface.set_color(kRed);
  surface.draw_fill();
  EXPECT_EQ(surface.Pixel(50, 50), kRed);
}

TEST(CairoImageSurface, MatrixValuesMapInOrder) {
  CairoImageSurface surface(100, 100, kWhite);
  // Values taken in order map (x,y) to (x + 3, 0.5x + y + 4): (2,0) goes to (5,5) and (0,2) goes
  // to (3,6). A distance skips the shift, so (2,0) becomes (2,1).
  surface.apply_matrix(TvgMatrix(1, 0.5, 0, 1, 3, 4));
  EXPECT_PT_NEAR(surface.user_to_device(TPointXY(2, 0)), 5, 5, 1e-12);
  EXPECT_PT_NEAR(surface.user_to_device(TPointXY(0, 2)), 3, 6, 1e-12);
  EXPECT_PT_NEAR(surface.device_to_user(TPointXY(5, 5)), 2, 0, 1e-12);
  EXPECT_PT_NEAR(surface.user_to_device_distance(TPointXY(2, 0)), 2, 1, 1e-12);
  surface.identity_matrix();
  surface.draw_scale(2, 2);
  // The point is kept in device space as (20,20) under scale 2. After the reset, user space equals
  // device space, so it reads back as (20,20).
  surface.move_to(TPointXY(10, 10));
  surface.identity_matrix();
  TPointXY current;
  surface.get_current_point(&current);
  EXPECT_PT_NEAR(current, 20, 20, 1e-12);
  EXPECT_TRUE(surface.ok());
}

TEST(CairoImageSurface, HitTestsOfTheSquareWithAHole) {
  CairoImageSurface surface(100, 100, kWhite);
  surface.draw_rectangle(Box(10, 10, 90, 90));
  surface.draw_rectangle(Box(30, 30, 70, 70));
  surface.set_fill_rule(1);
  surface.set_line_width(2.0f);
  // (20,20) lies between the two squares.
  EXPECT_TRUE(surface.in_fill(TPointXY(20, 20)));
  EXPECT_FALSE(surface.in_fill(TPointXY(50, 50)));
  // x = 30.5 is within the half width of 1 from the inner edge at x = 30.
  EXPECT_TRUE(surface.in_stroke(TPointXY(30.5, 50)));
  EXPECT_FALSE(surface.in_stroke(TPointXY(50, 50)));
}

}  // namespace
