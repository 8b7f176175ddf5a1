/*
 * Tests the RecordingSurface fake itself: the call log and its argument layout, the matrix stack
 * and its inverse, the current point, fill and stroke hit tests against a flattened path, pattern
 * handle counting, and the fixed panel and text metrics. The other drawing tests rely on these
 * behaviours when they read recorded calls and hit results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeometryTestUtils.h"
#include "RecordingSurface.h"

namespace {

using wuxtest::kPi;
using wuxtest::RecordingSurface;

// The outline 0..10 with the hole 3..7, both drawn counter-clockwise.
void SquareWithHole(RecordingSurface& s) {
  s.new_path();
  s.draw_rectangle(TCadRect(TPointXY(0, 0), TPointXY(10, 10)));
  s.draw_rectangle(TCadRect(TPointXY(3, 3), TPointXY(7, 7)));
}

TEST(RecordingSurface, RecordsCallsAndArgumentsInOrder) {
  RecordingSurface s;
  s.move_to(TPointXY(1, 2));
  s.line_to(TPointXY(3, 4));
  const double dashes[] = {5, 2};
  s.set_dash(dashes, 2, 0.5);
  s.draw_stroke();
  EXPECT_EQ(s.names(), (std::vector<std::string>{"move_to", "line_to", "set_dash", "draw_stroke"}));
  EXPECT_EQ(s.calls()[1].args, (std::vector<double>{3, 4}));
  // set_dash records the count and the offset first, then the dash lengths.
  EXPECT_EQ(s.callsNamed("set_dash")[0].args, (std::vector<double>{2, 0.5, 5, 2}));
  EXPECT_EQ(s.count("line_to"), 1);
}

TEST(RecordingSurface, MatrixStackAndInverse) {
  RecordingSurface s;
  s.draw_translate(TPointXY(10, 20));
  s.save_context();
  s.draw_scale(2, 3);
  s.draw_rotate(kPi / 2);
  EXPECT_EQ(s.savedDepth(), 1u);
  // The user point (1,0) rotates to (0,1), scales to (0,3) and translates to (10,23); the distance
  // form skips the translation.
  EXPECT_PT_NEAR(s.user_to_device(TPointXY(1, 0)), 10, 23, 1e-12);
  EXPECT_PT_NEAR(s.user_to_device_distance(TPointXY(1, 0)), 0, 3, 1e-12);
  for (const TPointXY& p : {TPointXY(0, 0), TPointXY(1.5, -2), TPointXY(-7, 4)}) {
    EXPECT_PT_NEAR(s.device_to_user(s.user_to_device(p)), p.getX(), p.getY(), 1e-12);
    EXPECT_PT_NEAR(s.device_to_user_distance(s.user_to_device_distance(p)), p.getX(), p.getY(),
                   1e-12);
  }
  // Restoring drops the scale and rotation and keeps only the translation, so (1,0) goes to
  // (11,20); the applied matrix then maps it to (3,1), which translates to (13,21).
  s.restore_context();
  EXPECT_EQ(s.savedDepth(), 0u);
  EXPECT_PT_NEAR(s.user_to_device(TPointXY(1, 0)), 11, 20, 1e-12);
  s.apply_matrix(TvgMatrix(2, 0, 0, 2, 1, 1));
  EXPECT_PT_NEAR(s.user_to_device(TPointXY(1, 0)), 13, 21, 1e-12);
  s.identity_matrix();
  EXPECT_PT_NEAR(s.user_to_device(TPointXY(1, 0)), 1, 0, 0);
}

TEST(RecordingSurface, CurrentPointStaysInDeviceSpace) {
  RecordingSurface s;
  TPointXY current;
  s.move_to(TPointXY(1, 1));
  s.draw_translate(TPointXY(5, 0));
  // The current point was set at (1,1) before the translation; read through the translation by
  // (5,0) it is (-4,1).
  s.get_current_point(&current);
  EXPECT_PT_NEAR(current, -4, 1, 1e-12);
  s.line_to(TPointXY(0, 0));
  s.get_current_point(&current);
  EXPECT_PT_NEAR(current, 0, 0, 1e-12);
  // close_path goes back to the subpath start, which is again read through the translation.
  s.close_path();
  s.get_current_point(&current);
  EXPECT_PT_NEAR(current, -4, 1, 1e-12);
}

struct HitCase {
  double x, y;
  char rule;
  bool fill;
  bool stroke;
};

void PrintTo(const HitCase& c, std::ostream* os) {
  *os << "(" << c.x << ", " << c.y << ") rule " << int(c.rule);
}

class RecordingSurfaceHits : public ::testing::TestWithParam<HitCase> {};

// With a stroke half-width of 0.5, points within 0.5 of an edge of either rectangle hit the
// stroke.
TEST_P(RecordingSurfaceHits, SquareWithAHole) {
  const HitCase& c = GetParam();
  RecordingSurface s;
  SquareWithHole(s);
  s.set_fill_rule(c.rule);
  s.set_line_width(1.0f);
  EXPECT_EQ(s.in_fill(TPointXY(c.x, c.y)), c.fill);
  EXPECT_EQ(s.in_stroke(TPointXY(c.x, c.y)), c.stroke);
}

// Rule 1 leaves the hole unfilled and rule 0 fills it, though both outlines wind the same way.
// 10.4 lies within the half-width of the edge at 10 and 10.6 does not; (5,10) sits on the top
// edge, which counts for the stroke but not the fill.
INSTANTIATE_TEST_SUITE_P(
    Points, RecordingSurfaceHits,
    ::testing::Values(HitCase{1, 1, 1, true, false}, HitCase{5, 5, 1, false, false},
                      HitCase{5, 5, 0, true, false}, HitCase{11, 5, 1, false, false},
                      HitCase{10.4, 5, 1, false, true}, HitCase{10.6, 5, 1, false, false},
                      HitCase{5, 0.3, 1, true, true}, HitCase{2.8, 5, 1, true, true},
                      HitCase{5, 10, 1, false, true}, HitCase{0.3, 5, 1, true, true}));

TEST(RecordingSurface, ArcsAndCurvesAreFlattened) {
  RecordingSurface s;
  s.set_line_width(0.2f);
  s.new_path();
  // The arc from 0 to pi passes through (0,5); the negative-direction arc below passes through
  // (0,-5).
  s.draw_arc(TPointXY(0, 0), 5, 0, kPi);
  EXPECT_TRUE(s.in_stroke(TPointXY(0, 5)));
  EXPECT_TRUE(s.in_stroke(TPointXY(5 * std::cos(1.0), 5 * std::sin(1.0))));
  EXPECT_FALSE(s.in_stroke(TPointXY(0, -5)));
  s.new_path();
  s.draw_arc_neg(TPointXY(0, 0), 5, 0, kPi);
  EXPECT_TRUE(s.in_stroke(TPointXY(0, -5)));
  EXPECT_FALSE(s.in_stroke(TPointXY(0, 5)));
  s.new_path();
  s.move_to(TPointXY(0, 0));
  // The curve's midpoint is (5,7.5); after draw_stroke the path is gone and no longer hits.
  s.curve_to(TPointXY(0, 10), TPointXY(10, 10), TPointXY(10, 0));
  EXPECT_TRUE(s.in_stroke(TPointXY(5, 7.5)));
  EXPECT_FALSE(s.in_stroke(TPointXY(5, 9)));
  s.draw_stroke();
  EXPECT_FALSE(s.in_stroke(TPointXY(5, 7.5)));
}

TEST(RecordingSurface, StrokeWidthIsInUserSpaceAtTheTimeOfTheTest) {
  RecordingSurface s;
  s.set_line_width(1.0f);
  s.move_to(TPointXY(0, 0));
  s.line_to(TPointXY(10, 0));
  // The width of 1 is read in the scaled space, so the device line is 2 wide: user y 0.4 (device
  // 0.8) hits and 0.6 (device 1.2) misses.
  s.draw_scale(2, 2);
  EXPECT_TRUE(s.in_stroke(TPointXY(2.5, 0.4)));
  EXPECT_FALSE(s.in_stroke(TPointXY(2.5, 0.6)));
}

TEST(RecordingSurface, PatternHandlesAreCounted) {
  RecordingSurface s;
  void* a = s.SetPattern(TCadRect(TPointXY(0, 0), TPointXY(1, 1)), TPointXY());
  unsigned char pixels[4] = {};
  void* b = s.SetPatternFromBitmap(pixels, nullptr, 1, 1, TPointXY());
  EXPECT_EQ(s.livePatterns(), 2);
  // Destroying sets the handle to null, so destroying it a second time leaves the count alone.
  s.destroy_pattern(&a);
  EXPECT_EQ(a, nullptr);
  s.destroy_pattern(&a);
  EXPECT_EQ(s.livePatterns(), 1);
  s.destroy_pattern(&b);
  EXPECT_EQ(s.livePatterns(), 0);
}

TEST(RecordingSurface, PanelTextAndBackground) {
  RecordingSurface s;
  EXPECT_DOUBLE_EQ(s.GetPanelRect().Width(), 500);
  EXPECT_DOUBLE_EQ(s.GetPanelRect().Height(), 500);
  EXPECT_PT_NEAR(s.get_textDim("abc", WuxFontInfo(), 0), 18, 10, 0);
  EXPECT_PT_NEAR(s.get_textDim("ab\nlonger", WuxFontInfo(), 0), 36, 20, 0);
  EXPECT_EQ(s.get_TextLineCount("a\nb\nc"), 3);
  s.set_Background(0xFF000000u);
  s.set_TextStartPos(2);
  EXPECT_EQ(s.get_BkgrdColor(), 0xFF000000u);
  EXPECT_EQ(s.get_TextStartPos(), 2);
}

}  // namespace
