/*
 * Tests for WuxDrawContour, a composite that keeps its vertices in a poly-line child (DrawMulti)
 * sharing its point navigator. Setting a value with major marks the contour and its poly-line with
 * width −3. A non-zero label height also adds a text child that shows the value at the first
 * vertex. The tests run in DrawingFixture, which supplies a layer and DrawAll for the copy test.
 */
#include <gtest/gtest.h>

#include <string>

#include "DrawingFixture.h"
#include "GeometryTestUtils.h"
#include "WuxDrawContour.h"
#include "WuxDrawMultiLine.h"
#include "WuxDrawText.h"

namespace {

class Contour : public wuxtest::DrawingFixture {};

// Builds a heap poly-line from (2,3) to (8,3). AddLine copies its points, so each caller deletes
// the line right after adding it.
TMultiLine* Line() {
  auto* line = new TMultiLine();
  line->AddPt(TPointXY(2, 3));
  line->AddPt(TPointXY(8, 3));
  return line;
}

TEST_F(Contour, HoldsItsVerticesInAPolyLineChild) {
  WuxDrawContour contour;
  EXPECT_EQ(contour.TypeCode(), cetContour);
  EXPECT_EQ(contour.typeString(), "Contour");
  ASSERT_EQ(contour.EntCount(), 1);
  EXPECT_EQ(contour.get_firstEnt(), contour.DrawMulti());
  EXPECT_EQ(contour.DrawMulti()->PtNav(), contour.PtNav());
  TMultiLine* line = Line();
  contour.AddLine(line);
  delete line;
  ASSERT_EQ(contour.DrawMulti()->getPtCount(), 2u);
  EXPECT_PT_NEAR(contour.DrawMulti()->getPoint(1), 8, 3, 0);
  EXPECT_FALSE(contour.Major());
  EXPECT_EQ(contour.Label(), nullptr);
}

TEST_F(Contour, AMajorContourIsWideAndLabelledWithItsValue) {
  struct Case {
    float value;
    double height;
    const char* label;  // null: no label
  };
  // Each case gives the expected label text: 12.5 as "12.5", 1e-20 as "0" and 1234567 as
  // "1.23457e+06" (six significant digits). A height of 0 gives no label, so the poly-line stays
  // the only child.
  const Case cases[] = {{12.5f, 2, "12.5"},
                        {1e-20f, 2, "0"},
                        {-3.25f, 1, "-3.25"},
                        {1234567.0f, 2, "1.23457e+06"},
                        {7.0f, 0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    WuxDrawContour contour;
    TMultiLine* line = Line();
    contour.AddLine(line);
    delete line;
    contour.set_value(c.value, true, c.height);
    EXPECT_DOUBLE_EQ(contour.get_value(), static_cast<double>(c.value));
    EXPECT_TRUE(contour.Major());
    // Major forces a width of −3 onto both the contour and its poly-line.
    EXPECT_FLOAT_EQ(contour.get_width(), -3.0f);
    EXPECT_FLOAT_EQ(contour.DrawMulti()->get_width(), -3.0f);
    if (c.label == nullptr) {
      EXPECT_EQ(contour.Label(), nullptr);
      EXPECT_EQ(contour.EntCount(), 1);
      continue;
    }
    ASSERT_NE(contour.Label(), nullptr);
    EXPECT_EQ(contour.EntCount(), 2);
    EXPECT_EQ(contour.Label()->get_textStr(), c.label);
    // The label is anchored at the first vertex, (2,3).
    EXPECT_PT_NEAR(contour.Label()->getPoint(0), 2, 3, 1e-12);
  }
}

TEST_F(Contour, AValueWithoutMajorLeavesItPlain) {
  WuxDrawContour contour;
  // Without major, the value is stored but no width or label follows, even with a height of 3.
  contour.set_value(4.0f, false, 3);
  EXPECT_FALSE(contour.Major());
  EXPECT_EQ(contour.Label(), nullptr);
  EXPECT_DOUBLE_EQ(contour.get_value(), 4.0);
}

// A copy's children are copies of the original's: its poly-line is the
// copied one, never a child that the copying deleted.
TEST_F(Contour, CopiesKeepValueMajorAndTheirOwnPolyLine) {
  auto* contour = new WuxDrawContour();
  TMultiLine* line = Line();
  contour->AddLine(line);
  delete line;
  contour->set_value(5.0f, true, 2);
  // The original goes into the fixture's layer, which takes ownership of it.
  ASSERT_TRUE(layer->AddEntity(contour));
  WuxDrawEnt* copy = contour->Copy(nullptr, false);
  ASSERT_NE(copy, nullptr);
  auto* c = static_cast<WuxDrawContour*>(copy);
  EXPECT_DOUBLE_EQ(c->get_value(), 5.0);
  EXPECT_TRUE(c->Major());
  EXPECT_DOUBLE_EQ(c->LabelHeight(), 2.0);
  ASSERT_NE(c->DrawMulti(), nullptr);
  // The copy's DrawMulti and Label must be its own children, not pointers left over from the
  // original.
  EXPECT_TRUE(c->ContainsEnt(c->DrawMulti()));
  ASSERT_EQ(c->DrawMulti()->getPtCount(), 2u);
  EXPECT_PT_NEAR(c->DrawMulti()->getPoint(1), 8, 3, 0);
  ASSERT_NE(c->Label(), nullptr);
  EXPECT_TRUE(c->ContainsEnt(c->Label()));
  EXPECT_EQ(c->Label()->get_textStr(), "5");
  // The copy joins the layer too, so DrawAll draws the original and the copy side by side.
  ASSERT_TRUE(layer->AddEntity(copy));
  EXPECT_TRUE(DrawAll());
}

}  // namespace
