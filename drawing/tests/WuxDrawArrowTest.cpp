/*
 * Tests arrows built from a WuxDrawArrow line, WuxDrawArrowHead children placed at a fraction of
 * that line, and WuxDrawArrowHeadLine children that draw a V at the head. A head keeps an offset,
 * not a position. A head line keeps its tip as a signed distance from the head along the line and
 * its barbs as length and angle pairs, so of the transformations tested only a resize changes
 * them. Heads move their other children after the arrow only when the drawing is next drawn.
 * Drawing tests run under both flip-y settings and read the surface's recorded calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "GeometryTestUtils.h"
#include "TDefaultEnts.h"
#include "TPoint2D.h"
#include "TSharedPt.h"
#include "WuxDrawArrow.h"
#include "WuxDrawLine.h"

namespace {

using wuxtest::TestEntity;

constexpr double kPi = 3.141592653589793;
// The default barb angle is π/12, fifteen degrees off the line, and these give the expected end
// offsets of a barb of length 1.
const double kCos15 = std::cos(kPi / 12), kSin15 = std::sin(kPi / 12);

// A free arrow from a to b with one head at the offset, the head holding a
// head line.
struct FreeArrow {
  // With the defaults the line runs from (0,0) to (10,0), and offset 1 puts the head at (10,0),
  // the end point.
  explicit FreeArrow(TPointXY a = TPointXY(0, 0), TPointXY b = TPointXY(10, 0), double offset = 1) {
    arrow.setpoints(a, b);
    head->set_offset(offset);
    EXPECT_TRUE(arrow.AddEntity(head));
    EXPECT_TRUE(head->AddEntity(v));
  }
  WuxDrawArrow arrow;
  // Both are added through AddEntity in the constructor and are never deleted here.
  WuxDrawArrowHead* head = new WuxDrawArrowHead();
  WuxDrawArrowHeadLine* v = new WuxDrawArrowHeadLine();
};

// Arrows in a drawing under both flip-y settings; the parameter is the
// flip-y flag.
class Arrows : public wuxtest::DrawingFixture, public ::testing::WithParamInterface<bool> {
 protected:
  // Flip-y is a global TPoint2D setting, so each test sets it from its parameter before any entity
  // is made.
  void SetUp() override { TPoint2D::set_FlipY(GetParam()); }
  // Used only on coordinates read from recorded surface calls, which follow the flip-y setting;
  // extents are compared without it.
  double Y(double y) const { return GetParam() ? -y : y; }
  // Draws everything near the origin, whatever the flip-y setting.
  bool DrawAll() {
    // The rectangle is symmetric about the origin, so it covers the test entities under either y
    // direction.
    return drawing.Draw_drawing(TCadRect(TPointXY(-1000, -1000), TPointXY(1000, 1000)));
  }
  // A quarter turn counter-clockwise in drawing coordinates.
  double Quarter() const { return GetParam() ? kPi / 2 : -kPi / 2; }

  // An arrow from a to b in the layer with one head at the offset holding
  // the given child.
  WuxDrawArrow* AddArrow(TPointXY a, TPointXY b, double offset, WuxDrawEnt* child) {
    auto* arrow = new WuxDrawArrow();
    arrow->setpoints(a, b);
    auto* head = new WuxDrawArrowHead();
    head->set_offset(offset);
    EXPECT_TRUE(arrow->AddEntity(head));
    // A null child leaves the head empty, for tests that add their own children.
    if (child != nullptr) {
      EXPECT_TRUE(head->AddEntity(child));
    }
    EXPECT_TRUE(layer->AddEntity(arrow));
    return arrow;
  }
  static WuxDrawArrowHead* HeadOf(WuxDrawArrow* arrow) {
    // The head is the arrow's first child because AddArrow adds it first.
    return static_cast<WuxDrawArrowHead*>(arrow->get_firstEnt());
  }
  // A head line initialised on the arrow's line.
  static WuxDrawArrowHeadLine* NewHeadLine(TLine& line) {
    auto* v = new WuxDrawArrowHeadLine();
    // InitPts gives the default V for the line: both barbs of length 1 at π/12, and the tip on the
    // head.
    v->InitPts(line);
    return v;
  }
};

// Runs every TEST_P once with flip-y off and once with it on.
INSTANTIATE_TEST_SUITE_P(FlipY, Arrows, ::testing::Bool());

// ---- Codes and defaults -------------------------------------------------------------

TEST(ArrowKinds, CodesAndStrings) {
  WuxDrawArrow arrow;
  WuxDrawArrowHead head;
  WuxDrawArrowHeadLine v;
  EXPECT_EQ(arrow.TypeCode(), cetArrow);
  EXPECT_EQ(arrow.typeString(), "Arrow");
  EXPECT_EQ(arrow.getPtCount(), 2u);
  EXPECT_TRUE(arrow.okToUse());
  EXPECT_FALSE(arrow.canFill());
  EXPECT_EQ(head.TypeCode(), cetArrowHead);
  EXPECT_EQ(head.typeString(), "ArrowHead");
  EXPECT_EQ(head.getPtCount(), 1u);
  // The head's only point is an offset, not a drawing position.
  EXPECT_FALSE(head.geoPt(0));
  EXPECT_FALSE(head.canFill());
  EXPECT_DOUBLE_EQ(head.get_offset(), 1);
  EXPECT_EQ(v.TypeCode(), cetArrowHeadLine);
  EXPECT_EQ(v.typeString(), "ArrowHead Line");
  // The tip, two barbs and the back point that a closed V uses.
  EXPECT_EQ(v.getPtCount(), 4u);
  EXPECT_FALSE(v.get_close());
}

TEST(ArrowKinds, TheDefaultHeadAndLine) {
  // The shared default head sits on a line of its own, not DefaultLine, yet reads as the origin
  // and maps every point to offset 0.
  WuxDrawArrowHead& d = DefaultArrowHead();
  EXPECT_EQ(d.TypeCode(), cetArrowHead);
  EXPECT_DOUBLE_EQ(d.get_offset(), 1);
  EXPECT_NE(d.LineRef(), &DefaultLine());
  EXPECT_PT_NEAR(d.HeadPt(), 0, 0, 0);
  EXPECT_DOUBLE_EQ(d.PointToOffset(TPointXY(3, 4)), 0);
  // A free head line sits on them and never moves the default head.
  WuxDrawArrowHeadLine v;
  // With no head of its own, the head line leaves the default head's offset alone; it stores the
  // barb as (2, 0.3), and its tip reads as the origin.
  v.set_DrawPt(0.5, 1, 0.3, 2);
  EXPECT_DOUBLE_EQ(d.get_offset(), 1);
  EXPECT_PT_NEAR(*v.getPointPtr(1), 2, 0.3, 0);
  EXPECT_PT_NEAR(v.getPoint(0), 0, 0, 0);
}

TEST(ArrowKinds, WhichLineAHeadSitsOn) {
  WuxDrawArrow arrow;
  auto* inArrow = new WuxDrawArrowHead();
  ASSERT_TRUE(arrow.AddEntity(inArrow));
  // A head inside an arrow sits on the arrow's line.
  EXPECT_EQ(inArrow->LineRef(), arrow.get_arrowline());
  TLine own(TPointXY(0, 0), TPointXY(4, 0));
  WuxDrawArrowHead given(&own);
  EXPECT_EQ(given.LineRef(), &own);
  WuxDrawArrowHead none;
  EXPECT_EQ(none.LineRef(), &DefaultLine());
  // DefaultLine maps any point to offset 0.
  EXPECT_DOUBLE_EQ(none.PointToOffset(TPointXY(3, 4)), 0);
  // The arrow's own line wins over a line given to the head.
  inArrow->set_LineRef(&own);
  EXPECT_EQ(inArrow->LineRef(), arrow.get_arrowline());
}

// ---- Heads ---------------------------------------------------------------------------

TEST(ArrowHead, SitsAtAFractionOfTheLine) {
  struct Case {
    double offset, x, y;
  };
  const Case cases[] = {{1, 10, 0}, {0.5, 5, 0}, {0, 0, 0}, {1.2, 12, 0}, {-0.1, -1, 0}};
  FreeArrow f;
  WuxDrawArrowHead* head = f.head;
  for (const Case& c : cases) {
    head->set_offset(c.offset);
    EXPECT_PT_NEAR(head->HeadPt(), c.x, c.y, 1e-12);
  }
  // CalcOffPt maps any fraction to its point: 0.25 of (0,0)-(10,0) is (2.5,0).
  EXPECT_PT_NEAR(head->CalcOffPt(0.25), 2.5, 0, 1e-12);
}

TEST(ArrowHead, ADrawingPositionBecomesTheOffsetOfItsProjection) {
  struct Case {
    TPointXY p;
    double offset;
  };
  // The point is projected onto the line and divided by its length: (7,3) projects to (7,0),
  // offset 0.7; (12,1) lies past the end, offset 1.2.
  const Case cases[] = {{{7, 3}, 0.7}, {{2, -5}, 0.2}, {{12, 1}, 1.2}, {{0.4, 0}, 0.4}};
  FreeArrow f;
  WuxDrawArrowHead* head = f.head;
  for (const Case& c : cases) {
    head->setPoint(0, c.p, 0);
    EXPECT_NEAR(head->get_offset(), c.offset, 1e-12);
    EXPECT_DOUBLE_EQ(head->getPoint(0).getY(), 0);
  }
}

// A drawing position read back under a share code (a reload) becomes the
// offset in the shared point itself, which the second holder then takes.
TEST(ArrowHead, ASharedDrawingPositionBecomesTheSharedOffset) {
  FreeArrow a, b;
  // Clearing first makes code 1 new for the first setPoint, so the second call resolves to the
  // same shared point; clearing afterwards keeps the code out of later tests.
  TSharedPt::ClearShareCodes();
  a.head->setPoint(0, TPointXY(7, 3), 1);
  b.head->setPoint(0, TPointXY(7, 3), 1);
  TSharedPt::ClearShareCodes();
  EXPECT_EQ(a.head->getPointPtr(0), b.head->getPointPtr(0));
  // The shared point holds the offset itself, so it reads back as (0.7,0) and not as a drawing
  // position.
  EXPECT_PT_NEAR(a.head->getPoint(0), 0.7, 0, 1e-12);
  EXPECT_DOUBLE_EQ(b.head->get_offset(), 0.7);
}

TEST(ArrowHead, IsNeverHit) {
  FreeArrow f;
  WuxDrawArrowHead* head = f.head;
  auto* line = new WuxDrawLine();
  line->setpoints(TPointXY(10, 0), TPointXY(9, 1));
  ASSERT_TRUE(head->AddEntity(line));
  // Neither the head nor the arrow reports a hit at (10,0), where the child line starts and the
  // arrow ends.
  EXPECT_FALSE(head->ContainsPt(TPointXY(10, 0), true));
  EXPECT_FALSE(f.arrow.ContainsPt(TPointXY(10, 0), true));
}

// ---- Head lines ----------------------------------------------------------------------

TEST_P(Arrows, AHeadLineDrawsItsVAtTheHead) {
  auto* arrow = AddArrow(TPointXY(0, 0), TPointXY(10, 0), 1, nullptr);
  auto* v = NewHeadLine(*arrow->get_arrowline());
  ASSERT_TRUE(HeadOf(arrow)->AddEntity(v));
  // Barbs are stored as (length, angle): length 1 at π/12.
  EXPECT_PT_NEAR(*v->getPointPtr(1), 1, kPi / 12, 1e-15);
  EXPECT_PT_NEAR(*v->getPointPtr(3), 1, kPi / 12, 1e-15);
  EXPECT_PT_NEAR(v->getPoint(0), 10, 0, 1e-12);
  // Drops the calls recorded while building, so only this Draw is counted.
  surface.clear();
  ASSERT_TRUE(arrow->Draw());
  const auto moves = surface.callsNamed("move_to");
  const auto lines = surface.callsNamed("line_to");
  ASSERT_EQ(moves.size(), 2u);
  ASSERT_EQ(lines.size(), 3u);
  // The arrow line, then one barb, the tip and the other barb.
  EXPECT_NEAR(moves[0].args[0], 0, 1e-12);
  EXPECT_NEAR(lines[0].args[0], 10, 1e-12);
  // The first barb ends 1 back along the line and sin 15° below it, (10 - cos15, -sin15), before
  // mirroring.
  EXPECT_NEAR(moves[1].args[0], 10 - kCos15, 1e-12);
  EXPECT_NEAR(moves[1].args[1], Y(-kSin15), 1e-12);
  EXPECT_NEAR(lines[1].args[0], 10, 1e-12);
  EXPECT_NEAR(lines[1].args[1], 0, 1e-12);
  EXPECT_NEAR(lines[2].args[0], 10 - kCos15, 1e-12);
  EXPECT_NEAR(lines[2].args[1], Y(kSin15), 1e-12);
  // Both barbs are in the extents, and so in the arrow's.
  EXPECT_RECT_NEAR(v->GetExtents2(), 10 - kCos15, -kSin15, 10, kSin15, 1e-12);
  EXPECT_RECT_NEAR(arrow->GetExtents2(), 0, -kSin15, 10, kSin15, 1e-12);
}

TEST_P(Arrows, AClosedHeadLineDrawsTheBackVAndClosesTheShape) {
  auto* arrow = AddArrow(TPointXY(0, 0), TPointXY(10, 0), 1, nullptr);
  auto* v = NewHeadLine(*arrow->get_arrowline());
  ASSERT_TRUE(HeadOf(arrow)->AddEntity(v));
  v->set_close(true);
  // (9,4) projects to 9 on the line, one unit behind the head at 10, so point 2 is stored as
  // (-1,0).
  v->setPoint(2, TPointXY(9, 4), 0);
  EXPECT_PT_NEAR(*v->getPointPtr(2), -1, 0, 1e-12);
  surface.clear();
  ASSERT_TRUE(arrow->Draw());
  const auto lines = surface.callsNamed("line_to");
  // The first line_to is the arrow line; the other six trace the V, its copy shifted back to the
  // point 2 distance, and the way back.
  ASSERT_EQ(lines.size(), 7u);
  const double want[6][2] = {{10, 0}, {10 - kCos15, kSin15}, {9 - kCos15, kSin15},
                             {9, 0},  {9 - kCos15, -kSin15}, {10 - kCos15, -kSin15}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(lines[i + 1].args[0], want[i][0], 1e-12) << i;
    EXPECT_NEAR(lines[i + 1].args[1], Y(want[i][1]), 1e-12) << i;
  }
  WuxDrawArrowHeadLine copy;
  // CopyOptions carries the close flag to another head line.
  v->CopyOptions(&copy);
  EXPECT_TRUE(copy.get_close());
}

TEST(ArrowHeadLine, SetDrawPtSetsTheOffsetAndTheBarb) {
  struct Case {
    double offset;
    char direction;
    double angle, length;
    double wantAngle;
  };
  // A negative direction turns the barb by π, and an angle of 0 takes the default π/12: the first
  // case wants π/12 + π, the third keeps 0.5.
  const Case cases[] = {{0.5, -1, 0, 2, kPi / 12 + kPi},
                        {0.25, 1, 0, 3, kPi / 12},
                        {1, 1, 0.5, 1, 0.5},
                        {0.75, -2, 0.5, 1, 0.5 + kPi}};
  for (const Case& c : cases) {
    FreeArrow f;
    WuxDrawArrowHeadLine* v = f.v;
    // set_DrawPt also moves the owning head to the given offset.
    v->set_DrawPt(c.offset, c.direction, c.angle, c.length);
    EXPECT_DOUBLE_EQ(f.head->get_offset(), c.offset);
    EXPECT_PT_NEAR(*v->getPointPtr(1), c.length, c.wantAngle, 1e-15);
  }
}

// The tip is set ahead of or behind the head on lines running every way,
// through the wrap of the line angle (straight down) and far from the
// origin: the sign says which.
TEST(ArrowHeadLine, TheTipOffsetIsSignedAlongTheLineInEveryDirection) {
  struct Case {
    TPointXY a, b;
  };
  // Includes lines that end just either side of straight down, where the line angle wraps, and
  // lines far from the origin.
  const Case cases[] = {
      {{0, 0}, {10, 0}},
      {{0, 0}, {0, 10}},
      {{0, 0}, {-10, 0}},
      {{0, 10}, {0, 0}},
      {{0, 10}, {-1e-9, 0}},
      {{0, 10}, {1e-9, 0}},
      {{0, 10}, {-1e-6, 0}},
      {{0, 10}, {1e-6, 0}},
      {{3, 4}, {-5, -6}},
      {{1, 1}, {8, -6}},
      {{1e6, 1e6}, {1e6 + 7, 1e6 - 300}},
      {{1e6, 2e6}, {1e6, 2e6 - 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TPoint2D(c.a).asStr("") + " to " + TPoint2D(c.b).asStr(""));
    FreeArrow f(c.a, c.b, 0.5);
    WuxDrawArrowHeadLine* v = f.v;
    const TLine& line = *f.arrow.get_arrowline();
    const double length = line.Cord_Length();
    for (double fraction : {0.25, 0.01, 1e-6, -1e-6, -0.01, -0.25}) {
      // Points lie either side of the head at 0.5, down to 1e-6 away, so the sign check covers
      // points almost on the head.
      const TPointXY q = line.OffsetToPoint(0.5 + fraction);
      v->setPoint(0, q, 0);
      // Fraction times line length, checked to a tolerance relative to that length.
      EXPECT_NEAR(v->getPointPtr(0)->getX(), fraction * length, 1e-8 * length) << fraction;
      EXPECT_EQ(v->getPointPtr(0)->getX() > 0, fraction > 0) << fraction;
      EXPECT_PT_NEAR(v->getPoint(0), q.getX(), q.getY(), 1e-6);
    }
  }
}

TEST(ArrowHeadLine, ABarbEndSetAsADrawingPositionIsStoredAsLengthAndAngle) {
  FreeArrow f;
  WuxDrawArrowHeadLine* v = f.v;
  // (8,2) is (-2,2) from the head at (10,0): length √8 at 45 degrees off the line, stored as (√8,
  // π/4).
  v->set_endPt(TPointXY(8, 2));
  EXPECT_PT_NEAR(*v->getPointPtr(1), std::sqrt(8.0), kPi / 4, 1e-12);
  // get_PathPt reports (0,0) until point 3 is set.
  EXPECT_PT_NEAR(v->get_PathPt(TPointXY()), 0, 0, 0);
  // The mirror image (8,-2) gives the same length and angle, which get_PathPt then reports.
  v->setPoint(3, TPointXY(8, -2), 0);
  EXPECT_PT_NEAR(v->get_PathPt(TPointXY()), std::sqrt(8.0), kPi / 4, 1e-12);
}

TEST(ArrowHeadLine, AResizeScalesTheBarbs) {
  struct Case {
    double fx, fy, length;
  };
  // Barbs of length 2 at 15 degrees off a line along +x.
  const double dx = 2 * kCos15, dy = 2 * kSin15;
  // A uniform factor scales the length; under (2,1) the barb vector (dx,dy) becomes (2dx,dy), of
  // length hypot(2dx,dy).
  const Case cases[] = {{1, 1, 2}, {2, 2, 4}, {0.5, 0.5, 1}, {2, 1, std::hypot(2 * dx, dy)}};
  for (const Case& c : cases) {
    FreeArrow f;
    WuxDrawArrowHeadLine* v = f.v;
    v->set_DrawPt(1, 1, 0, 2);
    v->getPointPtr(3)->SetXY(2, kPi / 12);
    v->getPointPtr(0)->SetXY(-0.5, 0);
    f.arrow.Resize(TPointXY(0, 0), TPointXY(c.fx, c.fy));
    EXPECT_NEAR(v->getPointPtr(1)->getX(), c.length, 1e-12);
    EXPECT_NEAR(v->getPointPtr(3)->getX(), c.length, 1e-12);
    // The resize scales neither the barb angle nor the tip distance.
    EXPECT_DOUBLE_EQ(v->getPointPtr(1)->getY(), kPi / 12);
    EXPECT_DOUBLE_EQ(v->getPointPtr(0)->getX(), -0.5);
    // Other transformations leave the values: they are relative.
    f.arrow.Move(TPointXY(3, 3));
    f.arrow.Rotate(TPointXY(0, 0), 1.0);
    EXPECT_NEAR(v->getPointPtr(1)->getX(), c.length, 1e-12);
  }
}

TEST(ArrowHeadLine, CopiesTakeTheStoredValues) {
  FreeArrow f;
  WuxDrawArrowHeadLine* v = f.v;
  v->set_DrawPt(1, 1, 0.4, 3);
  v->getPointPtr(2)->SetXY(-2, 0);
  // The copy gets distinct point objects with equal stored values; it is not added to anything, so
  // the test deletes it.
  WuxDrawEnt* copy = v->Copy(nullptr, true);
  ASSERT_NE(copy, nullptr);
  for (unsigned int i = 0; i < 4; ++i) {
    EXPECT_PT_NEAR(*copy->getPointPtr(i), v->getPointPtr(i)->getX(), v->getPointPtr(i)->getY(), 0);
    EXPECT_NE(copy->getPointPtr(i), v->getPointPtr(i));
  }
  delete copy;
}

// ---- Arrows that move ----------------------------------------------------------------

TEST_P(Arrows, HeadsFollowAMovedRotatedAndResizedArrow) {
  auto* child = new WuxDrawLine();
  child->setpoints(TPointXY(10, 0), TPointXY(9, 1));
  auto* arrow = AddArrow(TPointXY(0, 0), TPointXY(10, 0), 1, child);
  ASSERT_TRUE(DrawAll());
  // After the first drawing the child stays at (9,1), as the head is already at (10,0).
  EXPECT_PT_NEAR(child->getPoint(1), 9, 1, 1e-12);

  // Moved: the child stays until the head aligns it at the next drawing.
  arrow->Move(TPointXY(5, 5));
  EXPECT_PT_NEAR(child->getPoint(0), 10, 0, 1e-12);
  ASSERT_TRUE(DrawAll());
  EXPECT_PT_NEAR(child->getPoint(0), 15, 5, 1e-12);
  EXPECT_PT_NEAR(child->getPoint(1), 14, 6, 1e-12);

  // Turned a quarter about the tail: the child turns about the head too.
  arrow->Rotate(TPointXY(5, 5), Quarter());
  // A quarter turn about (5,5) takes the head from (15,5) to (5,15); the child's (-1,1) offset
  // from the head becomes (-1,-1), ending at (4,14).
  EXPECT_PT_NEAR(arrow->getPoint(1), 5, 15, 1e-9);
  ASSERT_TRUE(DrawAll());
  EXPECT_PT_NEAR(child->getPoint(0), 5, 15, 1e-9);
  EXPECT_PT_NEAR(child->getPoint(1), 4, 14, 1e-9);

  // Resized about the tail: the child is scaled with the arrow and sits at
  // the head again after the next drawing.
  arrow->Resize(TPointXY(5, 5), TPointXY(2, 2));
  EXPECT_PT_NEAR(arrow->getPoint(1), 5, 25, 1e-9);
  ASSERT_TRUE(DrawAll());
  EXPECT_PT_NEAR(child->getPoint(0), 5, 25, 1e-9);
  // The resize scaled the child's (-1,-1) offset to (-2,-2), and it now sits at the new head
  // (5,25).
  EXPECT_PT_NEAR(child->getPoint(1), 3, 23, 1e-9);
  // A second drawing with nothing changed moves nothing further.
  ASSERT_TRUE(DrawAll());
  EXPECT_PT_NEAR(child->getPoint(1), 3, 23, 1e-9);
  arrow->Move(TPointXY(1, 0));
  ASSERT_TRUE(DrawAll());
  EXPECT_PT_NEAR(child->getPoint(1), 4, 23, 1e-9);
}

TEST_P(Arrows, AHeadFollowsItsOffset) {
  auto* child = new WuxDrawLine();
  child->setpoints(TPointXY(10, 0), TPointXY(9, 1));
  auto* arrow = AddArrow(TPointXY(0, 0), TPointXY(10, 0), 1, child);
  ASSERT_TRUE(DrawAll());
  // Offset 0.5 puts the head at (5,0), so at the next drawing the child shifts by (-5,0).
  HeadOf(arrow)->set_offset(0.5);
  ASSERT_TRUE(DrawAll());
  EXPECT_PT_NEAR(child->getPoint(0), 5, 0, 1e-12);
  EXPECT_PT_NEAR(child->getPoint(1), 4, 1, 1e-12);
}

TEST_P(Arrows, AFlipYChangeSkipsOneAlignment) {
  auto* child = new WuxDrawLine();
  child->setpoints(TPointXY(10, 0), TPointXY(9, 1));
  auto* arrow = AddArrow(TPointXY(0, 0), TPointXY(10, 0), 1, child);
  ASSERT_TRUE(DrawAll());
  arrow->Move(TPointXY(5, 0));
  // The drawing after the flip-y change skips realignment, so the child stays at (10,0) and never
  // catches up on that move of 5; it follows only the next move, to (11,0). SetUp resets flip-y
  // for the next test.
  TPoint2D::set_FlipY(!GetParam());
  ASSERT_TRUE(DrawAll());
  EXPECT_PT_NEAR(child->getPoint(0), 10, 0, 1e-12);
  arrow->Move(TPointXY(1, 0));
  ASSERT_TRUE(DrawAll());
  EXPECT_PT_NEAR(child->getPoint(0), 11, 0, 1e-12);
}

TEST_P(Arrows, ACopysHeadsFollowTheCopysLine) {
  auto* child = new WuxDrawLine();
  child->setpoints(TPointXY(10, 0), TPointXY(9, 1));
  auto* arrow = AddArrow(TPointXY(0, 0), TPointXY(10, 0), 1, nullptr);
  ASSERT_TRUE(HeadOf(arrow)->AddEntity(child));
  auto* v = NewHeadLine(*arrow->get_arrowline());
  ASSERT_TRUE(HeadOf(arrow)->AddEntity(v));
  ASSERT_TRUE(DrawAll());

  auto* copy = static_cast<WuxDrawArrow*>(arrow->Copy(nullptr, false));
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(layer->AddEntity(copy));
  EXPECT_EQ(copy->TypeCode(), cetArrow);
  // The copy gets its own line, one head on it and both of the head's children.
  EXPECT_NE(copy->get_arrowline(), arrow->get_arrowline());
  EXPECT_PT_NEAR(copy->getPoint(1), 10, 0, 0);
  ASSERT_EQ(copy->EntCount(), 1);
  auto* head = static_cast<WuxDrawArrowHead*>(copy->get_firstEnt());
  EXPECT_EQ(head->TypeCode(), cetArrowHead);
  // The copied head sits on the copy's line, not the original's.
  EXPECT_EQ(head->LineRef(), copy->get_arrowline());
  EXPECT_DOUBLE_EQ(head->get_offset(), 1);
  ASSERT_EQ(head->EntCount(), 2);
  ASSERT_TRUE(DrawAll());

  copy->Move(TPointXY(0, 5));
  ASSERT_TRUE(DrawAll());
  WuxDrawEnt* copiedChild = head->get_firstEnt();
  // Moving only the copy realigns its children: the child's (9,1) end goes to (9,6), and the V's
  // tip, its last child, goes to (10,5).
  EXPECT_PT_NEAR(copiedChild->getPoint(1), 9, 6, 1e-12);
  EXPECT_PT_NEAR(head->get_lastEnt()->getPoint(0), 10, 5, 1e-12);
  // The original stays.
  EXPECT_PT_NEAR(child->getPoint(1), 9, 1, 1e-12);
  EXPECT_PT_NEAR(v->getPoint(0), 10, 0, 1e-12);
}

TEST_P(Arrows, ARedrawWithNothingChangedRecomputesNoExtents) {
  // TestEntity counts its extents computations in extentsComputed.
  auto* counted = new TestEntity(2);
  counted->SetPoints({TPointXY(10, 0), TPointXY(9, 1)});
  auto* arrow = AddArrow(TPointXY(0, 0), TPointXY(10, 0), 1, counted);
  ASSERT_TRUE(HeadOf(arrow)->AddEntity(NewHeadLine(*arrow->get_arrowline())));
  ASSERT_TRUE(DrawAll());
  // Extents are computed once here, and the redraws below must reuse them.
  ASSERT_TRUE(drawing.GetExtents(nullptr));
  const int computed = counted->extentsComputed;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(DrawAll());
    EXPECT_TRUE(drawing.get_ExtentsValid());
    EXPECT_TRUE(layer->get_ExtentsValid());
    EXPECT_TRUE(arrow->get_ExtentsValid());
  }
  // None of the three unchanged redraws recomputed the child's extents.
  EXPECT_EQ(counted->extentsComputed, computed);

  // A move realigns once; then nothing again.
  arrow->Move(TPointXY(1, 1));
  ASSERT_TRUE(DrawAll());
  ASSERT_TRUE(DrawAll());
  // The count is taken only after two drawings, as realignment may recompute extents; a third
  // drawing must add none.
  const int after = counted->extentsComputed;
  ASSERT_TRUE(DrawAll());
  EXPECT_EQ(counted->extentsComputed, after);
  // The child followed the (1,1) move.
  EXPECT_PT_NEAR(counted->getPoint(0), 11, 1, 1e-12);
}

}  // namespace
