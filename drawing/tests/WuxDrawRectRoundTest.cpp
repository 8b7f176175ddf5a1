/*
 * Tests for parallelograms and rounded rectangles, most of them under both flip-y settings on the
 * fixture's layer and surface. A parallelogram stores three corners and computes the fourth; the
 * tests check that corner, the extents, the drawing as a closed outline and MakeRect. A rounded
 * rectangle stores a start point, three corners and a factor point, and at its next drawing after
 * a change it rebuilds eight children, cones at the corners and lines between them, which
 * ExpectParts compares with DefaultParts, mapped when the rectangle is turned. Other tests cover
 * the arc direction for each flip-y setting, what triggers a rebuild, the extents, duo partners
 * and CastAsPath.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "GeometryTestUtils.h"
#include "TPoint2D.h"
#include "WuxDrawCircle.h"
#include "WuxDrawLine.h"
#include "WuxDrawParallel.h"
#include "WuxDrawRectRound.h"
#include "WuxDuoGroup.h"

namespace {

// Used for quarter turns passed to Rotate.
constexpr double kPi = 3.141592653589793;

// Parallelograms and rounded rectangles in a drawing under both flip-y
// settings; the parameter is the flip-y flag.
class Boxes : public wuxtest::DrawingFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { TPoint2D::set_FlipY(GetParam()); }
  double Y(double y) const { return GetParam() ? -y : y; }
  // Draws everything near the origin, whatever the flip-y setting.
  bool DrawAll() {
    // The box lies evenly about the origin, so y values negated under flip-y still fall inside it.
    return drawing.Draw_drawing(TCadRect(TPointXY(-1000, -1000), TPointXY(1000, 1000)));
  }

  template <class E>
  E* Added(E* e) {
    // Adds the entity to the layer and returns it with the type it was given.
    EXPECT_TRUE(layer->AddEntity(e));
    return e;
  }
};

INSTANTIATE_TEST_SUITE_P(FlipY, Boxes, ::testing::Bool());

// ---- Parallelograms -----------------------------------------------------------------

TEST(Parallel, TheFourthCornerIsComputedAndInTheExtents) {
  struct Case {
    TPointXY a, b, c;
    double p4x, p4y;
    double minX, minY, maxX, maxY;
  };
  const Case cases[] = {
      {{0, 0}, {4, 0}, {5, 2}, 1, 2, 0, 0, 5, 2},
      {{0, 0}, {4, 1}, {4, 5}, 0, 4, 0, 0, 4, 5},
      // The fourth corner alone reaches below and left of the others.
      {{0, 0}, {3, 3}, {2, 4}, -1, 1, -1, 0, 3, 4},
  };
  for (const Case& c : cases) {
    WuxDrawParallel p;
    p.setpoints(c.a, c.b, c.c);
    // The fourth corner is a + c - b: for (0,0), (4,0), (5,2) that is (1,2), and for (0,0), (3,3),
    // (2,4) it is (-1,1).
    EXPECT_PT_NEAR(p.getPt4(), c.p4x, c.p4y, 1e-12);
    EXPECT_RECT_NEAR(p.GetExtents2(), c.minX, c.minY, c.maxX, c.maxY, 1e-12);
  }
}

TEST(Parallel, CodesPointsAndCopies) {
  WuxDrawParallel p;
  EXPECT_EQ(p.TypeCode(), cetParallel);
  EXPECT_EQ(p.typeString(), "Parallelogram");
  EXPECT_EQ(p.getPtCount(), 3u);
  EXPECT_EQ(p.getPointPtr(3), &WuxDrawEnt::NullPt());
  // setRectangle takes opposite corners and stores three corners going round, (0,0), (4,0), (4,3),
  // so the fourth is (0,3).
  p.setRectangle(TPointXY(0, 0), TPointXY(4, 3));
  EXPECT_PT_NEAR(p.getPoint(0), 0, 0, 0);
  EXPECT_PT_NEAR(p.getPoint(1), 4, 0, 0);
  EXPECT_PT_NEAR(p.getPoint(2), 4, 3, 0);
  EXPECT_PT_NEAR(p.getPt4(), 0, 3, 0);
  // A parallelogram's path point is its corner 1, (4,0).
  EXPECT_PT_NEAR(p.get_PathPt(TPointXY(9, 9)), 4, 0, 0);
  // Only corner 0 moves, so the copy's fourth corner follows: (-1,0) + (4,3) - (4,0) = (-1,3).
  p.set_StartPt(TPointXY(-1, 0));
  EXPECT_PT_NEAR(p.getPoint(0), -1, 0, 0);
  WuxDrawEnt* copy = p.Copy(nullptr, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->TypeCode(), cetParallel);
  EXPECT_PT_NEAR(static_cast<WuxDrawParallel*>(copy)->getPt4(), -1, 3, 0);
  delete copy;
}

TEST_P(Boxes, AParallelogramIsAClosedOutlineThroughItsFourCorners) {
  auto* p = Added(new WuxDrawParallel());
  p->setpoints(TPointXY(0, 0), TPointXY(4, 0), TPointXY(5, 2));
  surface.clear();
  ASSERT_TRUE(p->Draw());
  ASSERT_EQ(surface.count("move_to"), 1);
  EXPECT_PT_NEAR(
      TPointXY(surface.callsNamed("move_to")[0].args[0], surface.callsNamed("move_to")[0].args[1]),
      0, 0, 1e-12);
  const auto lines = surface.callsNamed("line_to");
  ASSERT_EQ(lines.size(), 3u);
  // The outline goes round the three stored corners and the computed fourth, then closes.
  const double want[3][2] = {{4, 0}, {5, 2}, {1, 2}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(lines[i].args[0], want[i][0], 1e-12);
    EXPECT_NEAR(lines[i].args[1], Y(want[i][1]), 1e-12);
  }
  EXPECT_EQ(surface.count("close_path"), 1);
}

TEST_P(Boxes, MakeRectStraightensASkewedParallelogram) {
  auto* p = Added(new WuxDrawParallel());
  p->setpoints(TPointXY(0, 0), TPointXY(4, 1), TPointXY(5, 3));
  // MakeRect rebuilds the corners from the extents box, x 0 to 5 and y 0 to 3, so corner 1 becomes
  // (5,0) and the fourth corner (0,3).
  p->MakeRect();
  EXPECT_PT_NEAR(p->getPoint(1), 5, 0, 0);
  EXPECT_PT_NEAR(p->getPt4(), 0, 3, 0);
  EXPECT_RECT_NEAR(p->GetExtents2(), 0, 0, 5, 3, 1e-12);
}

TEST(Parallel, MakeRectDoesNothingWithoutExtents) {
  WuxDrawParallel p;
  p.setpoints(TPointXY(0, 0), TPointXY(4, 1), TPointXY(5, 3));
  p.set_hide(true);
  // A hidden parallelogram has no extents, so MakeRect leaves corner 1 at (4,1).
  p.MakeRect();
  EXPECT_PT_NEAR(p.getPoint(1), 4, 1, 0);
}

// ---- Rounded rectangles: the components ----------------------------------------------

// One component as expected: a cone (centre, circumference point, angle
// points) or a line (its two ends).
struct Part {
  // A cone lists four points: centre, circumference point, then the two angle points; the cone's
  // own point 2 holds the radii and is checked on its own.
  bool cone;
  std::vector<TPointXY> pts;
};

// The components of the rectangle (0,0)-(10,4) with the default factors:
// radii (0.75, 0.3); the last edge ends a tenth of the width before the
// corner.
std::vector<Part> DefaultParts() {
  // The radii come from the factor 0.85: 10 (1 - 0.85) / 2 = 0.75 across and 4 (1 - 0.85) / 2 =
  // 0.3 up. The outline starts at (9.25,4), goes down the right side, along the bottom and up the
  // left, and each cone's circumference point lies 0.3 right of its centre.
  return {
      {true, {{9.25, 3.7}, {9.55, 3.7}, {9.25, 4}, {10, 3.7}}}, {false, {{10, 3.7}, {10, 0.3}}},
      {true, {{9.25, 0.3}, {9.55, 0.3}, {10, 0.3}, {9.25, 0}}}, {false, {{9.25, 0}, {0.75, 0}}},
      {true, {{0.75, 0.3}, {1.05, 0.3}, {0.75, 0}, {0, 0.3}}},  {false, {{0, 0.3}, {0, 3.7}}},
      {true, {{0.75, 3.7}, {1.05, 3.7}, {0, 3.7}, {0.75, 4}}},  {false, {{0.75, 4}, {9, 4}}},
  };
}

// Every point of the parts mapped by f.
template <class F>
std::vector<Part> Mapped(std::vector<Part> parts, F f) {
  for (Part& part : parts) {
    for (TPointXY& p : part.pts) p = f(p);
  }
  return parts;
}

void ExpectParts(WuxDrawRectRound& r, const std::vector<Part>& want, double ratioX, double ratioY) {
  // The counts must match first; the loop then follows NextEnt from the first child.
  ASSERT_EQ(r.EntCount(), static_cast<int>(want.size()));
  WuxDrawEnt* child = r.get_firstEnt();
  for (std::size_t i = 0; i < want.size(); ++i, child = child->NextEnt()) {
    SCOPED_TRACE("component " + std::to_string(i + 1));
    const Part& part = want[i];
    if (part.cone) {
      ASSERT_EQ(child->TypeCode(), cetCone);
      auto* cone = static_cast<WuxDrawCone*>(child);
      EXPECT_PT_NEAR(cone->getPoint(0), part.pts[0].getX(), part.pts[0].getY(), 1e-9);
      EXPECT_PT_NEAR(cone->getPoint(1), part.pts[1].getX(), part.pts[1].getY(), 1e-9);
      // Point 2 of each cone holds the two radii as its x and y.
      EXPECT_PT_NEAR(cone->getPoint(2), ratioX, ratioY, 1e-12);
      EXPECT_PT_NEAR(cone->getPoint(3), part.pts[2].getX(), part.pts[2].getY(), 1e-9);
      EXPECT_PT_NEAR(cone->getPoint(4), part.pts[3].getX(), part.pts[3].getY(), 1e-9);
      EXPECT_FALSE(cone->get_close());
      // Each cone is negative exactly when flip-y is off.
      EXPECT_EQ(cone->Negative(), !TPoint2D::get_FlipY());
    } else {
      ASSERT_EQ(child->TypeCode(), cetLine);
      EXPECT_PT_NEAR(child->getPoint(0), part.pts[0].getX(), part.pts[0].getY(), 1e-9);
      EXPECT_PT_NEAR(child->getPoint(1), part.pts[1].getX(), part.pts[1].getY(), 1e-9);
    }
  }
}

TEST_P(Boxes, ARoundedRectangleIsBuiltFromItsCornersAtItsFirstDrawing) {
  auto* r = Added(new WuxDrawRectRound());
  r->setPoints(TPointXY(0, 0), TPointXY(10, 4));
  // Setting the corners only schedules the rebuild; there are no children until the first Draw.
  EXPECT_TRUE(r->NeedsRebuild());
  EXPECT_EQ(r->EntCount(), 0);
  ASSERT_TRUE(r->Draw());
  EXPECT_FALSE(r->NeedsRebuild());
  // After the rebuild, point 0 is the outline's start, 0.75 left of the corner (10,4).
  EXPECT_PT_NEAR(r->getPoint(0), 9.25, 4, 1e-12);
  EXPECT_TRUE(r->get_close());
  ExpectParts(*r, DefaultParts(), 0.75, 0.3);
  EXPECT_RECT_NEAR(r->GetExtents2(), 0, 0, 10, 4, 1e-12);
}

TEST_P(Boxes, ItIsDrawnAsOnePathOfArcsTurningTheFlipYWay) {
  auto* r = Added(new WuxDrawRectRound());
  r->setPoints(TPointXY(0, 0), TPointXY(10, 4));
  surface.clear();
  ASSERT_TRUE(r->Draw());
  const auto moves = surface.callsNamed("move_to");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_NEAR(moves[0].args[0], 9.25, 1e-12);
  EXPECT_NEAR(moves[0].args[1], Y(4), 1e-12);
  // The arcs go through draw_arc with flip-y on and through draw_arc_neg with it off, matching the
  // cones' negative flag; four arcs and four line_to calls make one closed stroke.
  EXPECT_EQ(surface.count(GetParam() ? "draw_arc" : "draw_arc_neg"), 4);
  EXPECT_EQ(surface.count(GetParam() ? "draw_arc_neg" : "draw_arc"), 0);
  EXPECT_EQ(surface.count("line_to"), 4);
  EXPECT_EQ(surface.count("close_path"), 1);
  EXPECT_EQ(surface.count("draw_stroke"), 1);
}

TEST_P(Boxes, LowFactorsEndTheLastEdgeAtTheStartPoint) {
  struct Case {
    double fx;
    double endX;
  };
  // The width is 10: radius 10 (1 - fx) / 2, start 10 - radius; the end is a
  // tenth of the width before the corner unless that lies past the start.
  const Case cases[] = {{0.95, 9}, {0.85, 9}, {0.8, 9}, {0.5, 7.5}, {0.1, 5.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fx);
    auto* r = Added(new WuxDrawRectRound());
    r->setPoints(TPointXY(0, 0), TPointXY(10, 4));
    r->setFactors(c.fx, 0.5);
    ASSERT_TRUE(r->Draw());
    const double rx = 10 * (1 - c.fx) / 2;
    EXPECT_PT_NEAR(r->getPoint(0), 10 - rx, 4, 1e-12);
    // The last child is the top line, which starts where the top-left cone ends, at (rx,4).
    EXPECT_PT_NEAR(r->get_lastEnt()->getPoint(0), rx, 4, 1e-12);
    EXPECT_PT_NEAR(r->get_lastEnt()->getPoint(1), c.endX, 4, 1e-12);
    EXPECT_LE(r->get_lastEnt()->getPoint(1).getX(), r->getPoint(0).getX() + 1e-12);
    // Each case's rectangle is taken out of the layer before the next one is added.
    layer->DeleteEntity(r, false);
  }
}

TEST_P(Boxes, ATurnedRectangleIsBuiltAlongItsDirection) {
  // The rectangle (0,0)-(10,4) turned a quarter counter-clockwise about the
  // origin: corner 1 stays, the sides run up the y axis.
  const auto quarter = [](const TPointXY& p) { return TPointXY(-p.getY(), p.getX()); };
  auto* r = Added(new WuxDrawRectRound());
  // Points 1 to 3 are three corners in order, here (0,0), (10,0) and (10,4) turned a quarter.
  r->setPoint(1, TPointXY(0, 0), 0);
  r->setPoint(2, TPointXY(0, 10), 0);
  r->setPoint(3, TPointXY(-4, 10), 0);
  ASSERT_TRUE(r->Draw());
  // The start (9.25,4) turned a quarter is (-4,9.25).
  EXPECT_PT_NEAR(r->getPoint(0), -4, 9.25, 1e-9);
  ExpectParts(*r, Mapped(DefaultParts(), quarter), 0.75, 0.3);
  EXPECT_RECT_NEAR(r->GetExtents2(), -4, 0, 0, 10, 1e-9);
}

// Culling and picking use the extents: they hold the outline as drawn, for
// a rectangle along no axis too.
TEST_P(Boxes, TheExtentsHoldTheDrawnOutlineOfATurnedRectangle) {
  // Sides 4 sqrt 2 along 45 degrees and 2 sqrt 2 across: corners (0,0),
  // (4,4), (2,6) and (-2,2).
  auto* r = Added(new WuxDrawRectRound());
  r->setPoint(1, TPointXY(0, 0), 0);
  r->setPoint(2, TPointXY(1, 1), 0);
  // Corner 2 at (1,1) sets only the direction of the first side; with corner 3 at (2,6) the built
  // corners are those listed above.
  r->setPoint(3, TPointXY(2, 6), 0);
  ASSERT_TRUE(r->Draw());
  const TCadRect box = r->GetExtents2();
  EXPECT_RECT_NEAR(box, -2, 0, 4, 6, 1e-9);
  ASSERT_EQ(r->EntCount(), 8);
  for (WuxDrawEnt* c = r->get_firstEnt(); c != nullptr; c = c->NextEnt()) {
    const bool cone = c->TypeCode() == cetCone;
    for (unsigned int i :
         cone ? std::vector<unsigned int>{3, 4} : std::vector<unsigned int>{0, 1}) {
      EXPECT_TRUE(box.ContainsPt(c->getPoint(i), 1e-9)) << TPoint2D(c->getPoint(i)).asStr("");
    }
  }
  EXPECT_TRUE(box.ContainsPt(r->getPoint(0), 1e-9));
}

TEST_P(Boxes, RotatingMovesTheCornersNotTheFactorsAndRebuildsAtTheNextDrawing) {
  const auto quarter = [](const TPointXY& p) { return TPointXY(-p.getY(), p.getX()); };
  auto* r = Added(new WuxDrawRectRound());
  r->setPoints(TPointXY(0, 0), TPointXY(10, 4));
  r->setFactors(0.85, 0.85);
  ASSERT_TRUE(r->Draw());
  // A quarter counter-clockwise in drawing coordinates: on the screen that
  // is counter-clockwise with flip-y, clockwise without.
  r->Rotate(TPointXY(0, 0), GetParam() ? kPi / 2 : -kPi / 2);
  EXPECT_TRUE(r->NeedsRebuild());
  // The corners turn; point 4 holds the factors, which are not a position, so it stays at
  // (0.85,0.85).
  EXPECT_PT_NEAR(r->getPoint(1), 0, 0, 1e-9);
  EXPECT_PT_NEAR(r->getPoint(2), 0, 10, 1e-9);
  EXPECT_PT_NEAR(r->getPoint(3), -4, 10, 1e-9);
  EXPECT_PT_NEAR(r->getPoint(4), 0.85, 0.85, 0);
  ASSERT_TRUE(r->Draw());
  // The rebuilt parts are the default parts turned a quarter.
  ExpectParts(*r, Mapped(DefaultParts(), quarter), 0.75, 0.3);
}

TEST_P(Boxes, AnUnchangedRectangleIsNotRebuiltAndChangesNoExtents) {
  auto* r = Added(new WuxDrawRectRound());
  r->setPoints(TPointXY(0, 0), TPointXY(10, 4));
  ASSERT_TRUE(DrawAll());
  WuxDrawEnt* first = r->get_firstEnt();
  ASSERT_NE(first, nullptr);
  // The drawing's extents are computed between the two drawings; an unchanged rectangle must
  // neither rebuild, keeping the same first child, nor invalidate its own or the drawing's
  // extents.
  ASSERT_TRUE(drawing.GetExtents(nullptr));
  ASSERT_TRUE(DrawAll());
  EXPECT_EQ(r->get_firstEnt(), first);
  EXPECT_TRUE(r->get_ExtentsValid());
  EXPECT_TRUE(drawing.get_ExtentsValid());

  // A changed point rebuilds it; the rebuild itself leaves the extents.
  r->setPoint(3, TPointXY(12, 4), 0);
  EXPECT_TRUE(r->NeedsRebuild());
  // With a moved corner the rebuild happens during the drawing, and both sets of extents are still
  // valid afterwards.
  ASSERT_TRUE(drawing.GetExtents(nullptr));
  ASSERT_TRUE(DrawAll());
  EXPECT_FALSE(r->NeedsRebuild());
  EXPECT_TRUE(r->get_ExtentsValid());
  EXPECT_TRUE(drawing.get_ExtentsValid());
  // The width is now 12, so the start is 12 - 12 (1 - 0.85) / 2 = 12 - 0.9.
  EXPECT_PT_NEAR(r->getPoint(0), 12 - 0.9, 4, 1e-12);
}

TEST_P(Boxes, SwitchingFlipYRebuildsAtTheNextDrawing) {
  auto* r = Added(new WuxDrawRectRound());
  r->setPoints(TPointXY(0, 0), TPointXY(10, 4));
  ASSERT_TRUE(r->Draw());
  WuxDrawEnt* first = r->get_firstEnt();
  // Only the flag changes, no point, yet the next Draw builds new children; the parts are the same
  // in drawing coordinates, and ExpectParts checks the negative flag against the new setting.
  TPoint2D::set_FlipY(!GetParam());
  ASSERT_TRUE(r->Draw());
  EXPECT_NE(r->get_firstEnt(), first);
  ExpectParts(*r, DefaultParts(), 0.75, 0.3);
}

TEST_P(Boxes, APartnerThatNeedsARebuildRebuildsTheOther) {
  // The duo group holds the two rounded rectangles built below.
  auto* duo = Added(new WuxDuoGroup());
  auto* a = new WuxDrawRectRound();
  auto* b = new WuxDrawRectRound();
  ASSERT_TRUE(duo->AddEntity(a));
  ASSERT_TRUE(duo->AddEntity(b));
  a->setPoints(TPointXY(0, 0), TPointXY(10, 4));
  b->setPoints(TPointXY(0, 0), TPointXY(10, 4));
  ASSERT_TRUE(DrawAll());
  WuxDrawEnt* first = a->get_firstEnt();
  // b alone is scheduled; a asks b before b draws.
  b->setFactors(0.5, 0.5);
  // Changing b's factors marks only b: a needs no rebuild by itself, yet drawing a gives it new
  // children.
  EXPECT_FALSE(a->NeedsRebuild());
  ASSERT_TRUE(a->Draw());
  EXPECT_NE(a->get_firstEnt(), first);
}

TEST(RectRound, CodesFactorsAndPoints) {
  WuxDrawRectRound r;
  EXPECT_EQ(r.TypeCode(), cetRectRound);
  EXPECT_EQ(r.typeString(), "Rounded Rectangle");
  EXPECT_EQ(r.getPtCount(), 5u);
  EXPECT_TRUE(r.okToUse());
  // The default factors (0.85,0.85) are stored as point 4, which is not a geometric point, unlike
  // corner 3.
  EXPECT_PT_NEAR(*r.getFactors(), 0.85, 0.85, 0);
  EXPECT_EQ(r.getFactors(), r.getPointPtr(4));
  EXPECT_FALSE(r.geoPt(4));
  EXPECT_TRUE(r.geoPt(3));
  struct Case {
    double fx, fy, wantX, wantY;
  };
  // The factors are kept between 0.1 and 0.95: 0.05 becomes 0.1, 1.2 becomes 0.95 and -3 becomes
  // 0.1, while 0.5 and 0.7 stay as given.
  const Case cases[] = {{0.05, 1.2, 0.1, 0.95}, {0.5, 0.7, 0.5, 0.7}, {-3, 0.95, 0.1, 0.95}};
  for (const Case& c : cases) {
    r.setFactors(c.fx, c.fy);
    EXPECT_PT_NEAR(*r.getFactors(), c.wantX, c.wantY, 0);
  }
  r.setPoints(TPointXY(10, 0), TPointXY(0, 4));
  // setPoints((10,0),(0,4)) makes corner 2 (0,0), taking x from the second point and y from the
  // first.
  EXPECT_PT_NEAR(r.getPoint(2), 0, 0, 0);
  // Resizing leaves the factors alone.
  r.Resize(TPointXY(0, 0), TPointXY(2, 2));
  EXPECT_PT_NEAR(*r.getFactors(), 0.1, 0.95, 0);
  EXPECT_PT_NEAR(r.getPoint(3), 0, 8, 0);
}

TEST_P(Boxes, AReversedRectangleDrawsTheSameOutline) {
  auto* r = Added(new WuxDrawRectRound());
  r->setPoints(TPointXY(10, 0), TPointXY(0, 4));
  ASSERT_TRUE(r->Draw());
  // Turned half round about the middle (5,2): the start is at the bottom.
  EXPECT_PT_NEAR(r->getPoint(0), 0.75, 0, 1e-9);
  EXPECT_RECT_NEAR(r->GetExtents2(), 0, 0, 10, 4, 1e-9);
  // A half turn about (5,2) maps (x,y) to (10 - x, 4 - y).
  const auto half = [](const TPointXY& p) { return TPointXY(10 - p.getX(), 4 - p.getY()); };
  ExpectParts(*r, Mapped(DefaultParts(), half), 0.75, 0.3);
}

TEST_P(Boxes, CastAsPathHandsTheOutlineOverAsAPlainPath) {
  auto* r = Added(new WuxDrawRectRound());
  r->setPoints(TPointXY(0, 0), TPointXY(10, 4));
  auto* path = new WuxDrawPath();
  // CastAsPath builds the outline without an earlier Draw and hands eight children to the new
  // closed path in the layer, while the rectangle still holds eight of its own.
  r->CastAsPath(path);
  EXPECT_EQ(path->get_ownerEnt(), layer);
  EXPECT_EQ(path->TypeCode(), cetPath);
  EXPECT_TRUE(path->get_close());
  EXPECT_PT_NEAR(path->getPoint(0), 9.25, 4, 1e-12);
  ASSERT_EQ(path->EntCount(), 8);
  EXPECT_EQ(path->get_firstEnt()->TypeCode(), cetCone);
  // The path's last child is the top line, which ends at x = 9.
  EXPECT_PT_NEAR(path->get_lastEnt()->getPoint(1), 9, 4, 1e-12);
  EXPECT_EQ(r->EntCount(), 8);
}

}  // namespace
