/*
 * Draws line, circle, ellipse, cone, regular polygon and star entities onto the fixture's
 * recording surface and checks the recorded call names and arguments, along with extents, path
 * points, angle points, flags and copies. The parameterised Shapes fixture runs each TEST_P under
 * both flip-y settings: SetUp sets the global flag, Y and Pt mirror expected y values the same
 * way, and Drawn adds an entity to the layer and clears the record just before drawing it. The
 * plain TESTs build entities on their own, and InDrawing covers a circle whose size follows the
 * drawing's zoom.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "GeometryTestUtils.h"
#include "TDefaultEnts.h"
#include "TPoint2D.h"
#include "WuxDrawCircle.h"
#include "WuxDrawLine.h"
#include "WuxDrawRegPolygon.h"
#include "WuxVgCalcs.h"

namespace {

// kTurn is a full turn, the end angle every full-circle arc is expected to carry.
constexpr double kPi = 3.141592653589793;
constexpr double kTurn = 2 * kPi;

using Args = std::vector<double>;

// Shapes drawn on the fixture's recording surface under both flip-y
// settings; the parameter is the flip-y flag.
class Shapes : public wuxtest::DrawingFixture, public ::testing::WithParamInterface<bool> {
 protected:
  // The flag is global, so it is set before any entity in the test is built or drawn.
  void SetUp() override { TPoint2D::set_FlipY(GetParam()); }

  // y as the surface receives it.
  double Y(double y) const { return GetParam() ? -y : y; }
  // Expected move_to/line_to arguments, e.g. Pt(1, 2) is {1, -2} when flip-y is on and {1, 2} when
  // it is off.
  Args Pt(double x, double y) const { return {x, Y(y)}; }

  // Adds e to the layer and draws it alone, with a fresh record.
  template <class E>
  E* Drawn(E* e) {
    // EXPECT rather than ASSERT, so a failed add is reported and the helper still returns e;
    // entities passed here are never deleted by the tests.
    EXPECT_TRUE(layer->AddEntity(e));
    // Clearing between the add and the draw leaves only e's own draw calls for names(), count()
    // and callsNamed().
    surface.clear();
    EXPECT_TRUE(e->Draw());
    return e;
  }
};

// Bool() yields false then true, so every TEST_P in this file runs twice.
INSTANTIATE_TEST_SUITE_P(FlipY, Shapes, ::testing::Bool());

// The size check uses ASSERT so the loop never indexes past the shorter vector; a failure returns
// from this helper only, not from the calling test.
void ExpectArgs(const Args& got, const Args& want, double tol = 1e-9) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], tol) << "argument " << i;
}

// ---- Lines -----------------------------------------------------------------------

TEST_P(Shapes, ALineMovesToItsStartAndDrawsToItsEnd) {
  auto* line = new WuxDrawLine();
  line->setpoints(TPointXY(1, 2), TPointXY(7, 5));
  Drawn(line);
  // The stroke style is set first, then the path is built from move_to and line_to, and only then
  // are the fill rule and the stroke issued.
  EXPECT_EQ(surface.names(), (std::vector<std::string>{"set_color", "set_line_width", "set_dash",
                                                       "set_line_cap", "set_line_join", "move_to",
                                                       "line_to", "set_fill_rule", "draw_stroke"}));
  ExpectArgs(surface.callsNamed("move_to")[0].args, Pt(1, 2));
  ExpectArgs(surface.callsNamed("line_to")[0].args, Pt(7, 5));
  // Whatever point is passed in, the path point of a line is its end point (7, 5).
  EXPECT_PT_NEAR(line->get_PathPt(TPointXY(9, 9)), 7, 5, 0);
  EXPECT_RECT_NEAR(line->GetExtents2(), 1, 2, 7, 5, 1e-12);
}

TEST_P(Shapes, ALineIsNeverFilledNorDrawnSmall) {
  // minPixels is static; 1000 makes a line only 0.5 long count as small, yet it is still drawn as
  // a real line and no draw_rectangle is recorded.
  WuxDrawEnt::minPixels = 1000;
  auto* line = new WuxDrawLine();
  line->setpoints(TPointXY(1, 1), TPointXY(1.5, 1));
  // The fill request is dropped: get_fill reads false afterwards and canFill says a line cannot be
  // filled.
  line->set_fill(true);
  EXPECT_FALSE(line->get_fill());
  EXPECT_FALSE(line->canFill());
  Drawn(line);
  EXPECT_EQ(surface.count("draw_rectangle"), 0);
  EXPECT_EQ(surface.count("line_to"), 1);
  EXPECT_EQ(surface.count("draw_fill"), 0);
}

TEST(Line, HasTwoPointObjectsThatItsLineBorrows) {
  WuxDrawLine line;
  EXPECT_EQ(line.TypeCode(), cetLine);
  EXPECT_EQ(line.typeString(), "Line");
  EXPECT_EQ(line.getPtCount(), 2u);
  // Any index past the two points gives the address of the shared NullPt, not a copy of it.
  EXPECT_EQ(line.getPointPtr(2), &WuxDrawEnt::NullPt());
  line.set_StartPt(TPointXY(3, 4));
  EXPECT_PT_NEAR(line.getPoint(0), 3, 4, 0);
  TLine l = line.Line();
  // The TLine holds the addresses of the entity's own points, not copies of them.
  EXPECT_EQ(l.Pt1(), line.getPointPtr(0));
  EXPECT_EQ(l.Pt2(), line.getPointPtr(1));
  // Copy returns a new heap object that the caller owns, hence the delete below.
  WuxDrawEnt* copy = line.Copy(nullptr, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->TypeCode(), cetLine);
  EXPECT_PT_NEAR(copy->getPoint(0), 3, 4, 0);
  delete copy;
}

// ---- Circles -------------------------------------------------------------------------

TEST_P(Shapes, ACircleIsAFullArcAboutItsCentreInANewSubPath) {
  auto* circle = new WuxDrawCircle();
  circle->set_center(TPointXY(1, 2));
  circle->set_circum(TPointXY(4, 6));
  Drawn(circle);
  // Centre (1,2) and circumference point (4,6) differ by (3,4), so the radius is 5 and the extents
  // run from (1-5, 2-5) to (1+5, 2+5).
  const auto names = surface.names();
  const auto sub = std::find(names.begin(), names.end(), "new_sub_path");
  ASSERT_NE(sub, names.end());
  // The arc has to follow new_sub_path directly, with no move_to or line_to recorded between them.
  EXPECT_EQ(*(sub + 1), "draw_arc");
  const Args c = Pt(1, 2);
  ExpectArgs(surface.callsNamed("draw_arc")[0].args, {c[0], c[1], 5, 0, kTurn});
  EXPECT_DOUBLE_EQ(circle->radius(), 5);
  EXPECT_RECT_NEAR(circle->GetExtents2(), -4, -3, 6, 7, 1e-12);
  // The path point of a circle is its circumference point, whatever point is passed.
  EXPECT_PT_NEAR(circle->get_PathPt(TPointXY()), 4, 6, 0);
}

TEST(Circle, ANewCircleHasRadiusZeroAndAPointForExtents) {
  wuxtest::RecordingSurface surface;
  // A standalone composite owns the surface, so no full drawing fixture is needed.
  wuxtest::SurfaceComposite owner(&surface);
  auto* circle = new WuxDrawCircle();
  ASSERT_TRUE(owner.AddEntity(circle));
  EXPECT_EQ(circle->TypeCode(), cetCircle);
  EXPECT_EQ(circle->typeString(), "circle");
  EXPECT_EQ(circle->getPtCount(), 2u);
  EXPECT_DOUBLE_EQ(circle->radius(), 0);
  // A point is no extents to draw in; the outline is still an arc.
  EXPECT_FALSE(circle->okToDraw());
  EXPECT_RECT_NEAR(circle->GetExtents2(), 0, 0, 0, 0, 0);
  // Draw4 is called directly and records one arc even though okToDraw said no, so the zero radius
  // reaches the surface as argument 2.
  circle->Draw4();
  ASSERT_EQ(surface.count("draw_arc"), 1);
  EXPECT_EQ(surface.callsNamed("draw_arc")[0].args[2], 0);
}

// Plain fixture without the flip-y parameter, for the zoom-dependent pixel radius.
class InDrawing : public wuxtest::DrawingFixture {};

// A pixel radius is so many device units whatever the zoom: the extents are
// computed again for every drawing, after a zoom without any other change.
TEST_F(InDrawing, APixelRadiusCircleKeepsItsScreenSize) {
  auto* circle = new WuxDrawCircle();
  circle->setPoint(0, TPointXY(100, 100), 0);
  circle->setPoint(1, TPointXY(130, 140), 0);
  ASSERT_TRUE(layer->AddEntity(circle));
  // The two points differ by (30,40), so the geometric radius is 50.
  EXPECT_DOUBLE_EQ(circle->radius(), 50);
  circle->set_PixRadius(8);
  EXPECT_EQ(circle->PixRadius(), 8);
  // The pixel radius and get_sides report the same value, and while it is set radius() returns 8
  // instead of 50.
  EXPECT_EQ(circle->get_sides(), 8);
  EXPECT_DOUBLE_EQ(circle->radius(), 8);
  EXPECT_TRUE(circle->get_ExtentsValid());
  ASSERT_TRUE(circle->okToDraw());
  // Extents are the centre (100,100) plus or minus the radius 8.
  EXPECT_RECT_NEAR(circle->GetExtents2(), 92, 92, 108, 108, 1e-9);
  // Only the zoom changes here, yet radius and extents both follow it on the next query.
  drawing.ZoomByFactor(2.0);
  // Doubling the zoom factor doubles the radius in drawing units, 8 to 16, so the extents become
  // 100 plus or minus 16.
  EXPECT_DOUBLE_EQ(circle->radius(), 16);
  ASSERT_TRUE(circle->okToDraw());
  EXPECT_RECT_NEAR(circle->GetExtents2(), 84, 84, 116, 116, 1e-9);
  surface.clear();
  ASSERT_TRUE(circle->Draw());
  EXPECT_NEAR(surface.callsNamed("draw_arc")[0].args[2], 16, 1e-9);
  // set_sides(0) clears the pixel radius: the geometric radius 50 comes back and the extents are
  // marked invalid.
  circle->set_sides(0);
  EXPECT_DOUBLE_EQ(circle->radius(), 50);
  EXPECT_FALSE(circle->get_ExtentsValid());

  circle->set_PixRadius(5);
  // The pixel radius set just above must survive Copy.
  WuxDrawEnt* copy = circle->Copy(nullptr, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(static_cast<WuxDrawCircle*>(copy)->PixRadius(), 5);
  delete copy;
}

TEST_P(Shapes, ACirclesPointAtAnAngleFollowsTheFlipRule) {
  WuxDrawCircle circle;
  circle.set_center(TPointXY(1, 1));
  // Centre (1,1) with circumference point (3,1) gives radius 2.
  circle.set_circum(TPointXY(3, 1));
  // Upwards on the screen: +y with flip-y, -y without.
  EXPECT_PT_NEAR(circle.FindIntersectPt(kPi / 2), 1, GetParam() ? 3 : -1, 1e-12);
  EXPECT_PT_NEAR(circle.FindIntersectPt(kPi), -1, 1, 1e-12);
}

TEST_P(Shapes, ARotatedCircleKeepsItsRadius) {
  WuxDrawCircle circle;
  circle.set_center(TPointXY(1, 1));
  circle.set_circum(TPointXY(4, 5));
  // Both points turn about the origin by 1 radian; their separation (3,4) stays of length 5.
  circle.Rotate(TPointXY(0, 0), 1.0);
  EXPECT_NEAR(circle.radius(), 5, 1e-12);
  circle.Move(TPointXY(2, 0));
  EXPECT_NEAR(circle.radius(), 5, 1e-12);
}

// ---- Ellipses ------------------------------------------------------------------------

TEST(Ellipse, IsSetByItsCentreAndABoxCorner) {
  WuxDrawEllipse e;
  EXPECT_EQ(e.TypeCode(), cetEllipse);
  EXPECT_EQ(e.typeString(), "Ellipse");
  EXPECT_EQ(e.getPtCount(), 3u);
  // The box corner (4,2) is stored as point 2, point 1 lands at (2,0), and the ratio is 4/2 = 2;
  // the extents are a square of half-width 4.
  e.setpoints(TPointXY(0, 0), TPointXY(4, 2));
  EXPECT_PT_NEAR(e.getPoint(2), 4, 2, 0);
  EXPECT_PT_NEAR(e.getPoint(1), 2, 0, 0);
  EXPECT_DOUBLE_EQ(e.getRatio(), 2);
  EXPECT_RECT_NEAR(e.GetExtents2(), -4, -4, 4, 4, 1e-12);
}

TEST(Ellipse, RatioIsClampedAndAFlatRatioPointRepaired) {
  struct Case {
    double x, y, ratio, storedY;
  };
  // Ratio is |x/y| clamped to 0.001..1000: (1,0) has its y stored as 1e-8, giving 1e8, clamped to
  // 1000; (0,5) gives 0, raised to 0.001; (-3,1.5) gives 2; (2e6,1) is clamped to 1000; (1,-1e-9)
  // is stored as 1e-8; (6,-2) gives 3 with y kept at -2. x is stored unchanged in every case.
  const Case cases[] = {{1, 0, 1000, 1e-8}, {0, 5, 0.001, 5},       {-3, 1.5, 2, 1.5},
                        {2e6, 1, 1000, 1},  {1, -1e-9, 1000, 1e-8}, {6, -2, 3, -2}};
  for (const Case& c : cases) {
    WuxDrawEllipse e;
    e.setPoint(2, TPointXY(c.x, c.y), 0);
    EXPECT_DOUBLE_EQ(e.getRatio(), c.ratio) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(e.getPoint(2).getY(), c.storedY);
    EXPECT_DOUBLE_EQ(e.getPoint(2).getX(), c.x);
  }
}

TEST_P(Shapes, AnEllipseIsAScaledArcInsideASavedContext) {
  auto* e = new WuxDrawEllipse();
  e->setPoint(0, TPointXY(10, 20), 0);
  e->setPoint(1, TPointXY(10, 23), 0);
  e->setPoint(2, TPointXY(2, 1), 0);
  Drawn(e);
  // Point 1 is straight above the centre, so rot is +pi/2 or -pi/2 depending on flip-y.
  const double rot = std::atan2(Y(23) - Y(20), 0);
  std::vector<std::string> names = surface.names();
  const auto from = std::find(names.begin(), names.end(), "save_context");
  ASSERT_NE(from, names.end());
  // The ellipse is a circle arc drawn in a saved, translated, rotated and scaled context, then
  // restored.
  EXPECT_EQ(std::vector<std::string>(from, from + 7),
            (std::vector<std::string>{"save_context", "draw_translate", "draw_rotate", "draw_scale",
                                      "new_sub_path", "draw_arc", "restore_context"}));
  ExpectArgs(surface.callsNamed("draw_translate")[0].args, Pt(10, 20));
  ExpectArgs(surface.callsNamed("draw_rotate")[0].args, {rot});
  // The scale comes from the ratio point (2,1); the arc radius 3 is the centre-to-point-1 distance
  // (23-20), and the arc angles are offset by -rot.
  ExpectArgs(surface.callsNamed("draw_scale")[0].args, {2, 1});
  ExpectArgs(surface.callsNamed("draw_arc")[0].args, {0, 0, 3, -rot, kTurn - rot});
  // Zero saved depth after drawing means each save_context was matched by a restore.
  EXPECT_EQ(surface.savedDepth(), 0u);
  // The half-size is radius 3 times x scale 2, giving 6 on both axes: 10-6 to 10+6 and 20-6 to
  // 20+6.
  EXPECT_RECT_NEAR(e->GetExtents2(), 4, 14, 16, 26, 1e-12);
}

TEST_P(Shapes, AClosedNegativeEllipseJoinsThePathTheOtherWayRound) {
  auto* e = new WuxDrawEllipse();
  e->setpoints(TPointXY(0, 0), TPointXY(4, 2));
  e->set_close(true);
  e->set_Negative(true);
  Drawn(e);
  // A closed negative ellipse joins the current path: it opens no new sub-path and records
  // draw_arc_neg in place of draw_arc.
  EXPECT_EQ(surface.count("new_sub_path"), 0);
  EXPECT_EQ(surface.count("draw_arc"), 0);
  ASSERT_EQ(surface.count("draw_arc_neg"), 1);
  // Radius 2 is the distance from the centre to point 1 at (2,0).
  ExpectArgs(surface.callsNamed("draw_arc_neg")[0].args, {0, 0, 2, 0, kTurn});
}

TEST_P(Shapes, TransformationsLeaveTheRatioPoint) {
  WuxDrawEllipse e;
  // Point 2 holds the corner's offset from the centre: (5-1, 3-1) = (4,2).
  e.setpoints(TPointXY(1, 1), TPointXY(5, 3));
  e.Move(TPointXY(10, 10));
  e.Rotate(TPointXY(0, 0), 0.5);
  e.Resize(TPointXY(0, 0), TPointXY(2, 2));
  // Move, Rotate and Resize all leave point 2 at (4,2), because it is no geometric point.
  EXPECT_PT_NEAR(e.getPoint(2), 4, 2, 0);
  EXPECT_FALSE(e.geoPt(2));
  EXPECT_TRUE(e.geoPt(1));
  // NearestPt never picks point 2, even when asked at its exact position.
  EXPECT_NE(e.NearestPt(TPointXY(4, 2)), 2u);
}

TEST(Ellipse, CopiesItsFlagsAndPixelRadius) {
  // Close, Negative, the pixel radius and the ratio point must all be carried over by Copy.
  WuxDrawEllipse e;
  e.setpoints(TPointXY(0, 0), TPointXY(4, 2));
  e.set_close(true);
  e.set_Negative(true);
  e.set_PixRadius(3);
  WuxDrawEnt* copy = e.Copy(nullptr, false);
  ASSERT_NE(copy, nullptr);
  auto* c = static_cast<WuxDrawEllipse*>(copy);
  EXPECT_TRUE(c->get_close());
  EXPECT_TRUE(c->Negative());
  EXPECT_EQ(c->PixRadius(), 3);
  EXPECT_PT_NEAR(c->getPoint(2), 4, 2, 0);
  delete copy;
}

// ---- Cones ------------------------------------------------------------------------------

TEST(Cone, StartsAsAClosedSliceOfRatioOne) {
  WuxDrawCone cone;
  EXPECT_EQ(cone.TypeCode(), cetCone);
  EXPECT_EQ(cone.typeString(), "Cone");
  EXPECT_EQ(cone.getPtCount(), 5u);
  EXPECT_TRUE(cone.get_close());
  EXPECT_FALSE(cone.Negative());
  // A new cone has the ratio point (1,1), i.e. ratio one.
  EXPECT_PT_NEAR(cone.getPoint(2), 1, 1, 0);
  cone.setPoint(2, TPointXY(3, 1), 0);
  cone.setPoint(3, TPointXY(7, 7), 0);
  cone.setpoints(TPointXY(1, 1), TPointXY(4, 5));
  // setpoints puts point 1 on the x axis at the centre-to-corner distance: |(4,5)-(1,1)| = 5, so
  // (1+5, 1); points 2 and 3 set earlier are left alone.
  EXPECT_PT_NEAR(cone.getPoint(1), 6, 1, 0);
  EXPECT_PT_NEAR(cone.getPoint(2), 3, 1, 0);
  EXPECT_PT_NEAR(cone.getPoint(3), 7, 7, 0);
}

TEST_P(Shapes, AClosedConeIsASliceFromItsCentre) {
  auto* cone = new WuxDrawCone();
  cone->setpoints(TPointXY(2, 2), TPointXY(4, 2));
  cone->setPoint(3, TPointXY(5, 2), 0);
  cone->setPoint(4, TPointXY(2, 5), 0);
  Drawn(cone);
  // Start and end angles are the negated angles from the centre to points 3 and 4; the end point
  // (2,5) lies a quarter turn away.
  const double start = -TPoint2D(TPointXY(2, 2)).angle(TPointXY(5, 2), true);
  const double end = -TPoint2D(TPointXY(2, 2)).angle(TPointXY(2, 5), true);
  EXPECT_DOUBLE_EQ(std::fabs(end), kPi / 2);
  std::vector<std::string> names = surface.names();
  const auto from = std::find(names.begin(), names.end(), "move_to");
  ASSERT_NE(from, names.end());
  // A closed cone starts with move_to the centre, adds the transformed arc, and closes back to the
  // centre, making a slice.
  EXPECT_EQ(std::vector<std::string>(from, from + 8),
            (std::vector<std::string>{"move_to", "save_context", "draw_translate", "draw_rotate",
                                      "draw_scale", "draw_arc", "restore_context", "close_path"}));
  ExpectArgs(surface.callsNamed("move_to")[0].args, Pt(2, 2));
  // Radius 2 is the distance from the centre (2,2) to point 1 at (4,2).
  ExpectArgs(surface.callsNamed("draw_arc")[0].args, {0, 0, 2, start, end});
}

TEST_P(Shapes, AConeOnAPathAddsOnlyItsArcAndAnOpenOneStartsASubPath) {
  auto* cone = new WuxDrawCone();
  cone->setpoints(TPointXY(2, 2), TPointXY(4, 2));
  ASSERT_TRUE(layer->AddEntity(cone));
  // With the surface on a path, even a closed cone adds only its arc: no move_to, no close_path
  // and no new sub-path.
  surface.set_OnPath(true);
  surface.clear();
  ASSERT_TRUE(cone->okToDraw());
  cone->Draw4();
  EXPECT_EQ(surface.count("move_to"), 0);
  EXPECT_EQ(surface.count("close_path"), 0);
  EXPECT_EQ(surface.count("new_sub_path"), 0);
  EXPECT_EQ(surface.count("draw_arc"), 1);
  surface.set_OnPath(false);

  // An open cone drawn off a path opens a new sub-path instead of moving to its centre and
  // closing.
  cone->set_close(false);
  surface.clear();
  cone->Draw4();
  EXPECT_EQ(surface.count("move_to"), 0);
  EXPECT_EQ(surface.count("close_path"), 0);
  EXPECT_EQ(surface.count("new_sub_path"), 1);
}

// ---- Regular polygons and stars -----------------------------------------------------------

TEST_P(Shapes, AHexagonStartsAndEndsAtItsCircumferencePoint) {
  auto* hex = new WuxDrawRegPolygon(6);
  hex->set_center(TPointXY(0, 0));
  hex->set_circum(TPointXY(2, 0));
  Drawn(hex);
  // The outline starts at the circumference point (2,0).
  ExpectArgs(surface.callsNamed("move_to")[0].args, Pt(2, 0));
  const auto lines = surface.callsNamed("line_to");
  ASSERT_EQ(lines.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    // Six line_to calls at angles 0, 60, ... 300 degrees on radius 2; the first one repeats the
    // start point (2,0), and close_path ends the outline.
    const double a = i * kTurn / 6;
    ExpectArgs(lines[i].args, Pt(2 * std::cos(a), 2 * std::sin(a)));
  }
  EXPECT_EQ(surface.count("close_path"), 1);
  EXPECT_EQ(surface.count("draw_arc"), 0);
}

TEST_P(Shapes, APolygonOfTwoSidesIsItsCircle) {
  auto* two = new WuxDrawRegPolygon(2);
  // Only the circumference point is set; the arc centre is the default (0,0), and with two sides
  // no line_to is recorded.
  two->set_circum(TPointXY(2, 0));
  Drawn(two);
  EXPECT_EQ(surface.count("line_to"), 0);
  ASSERT_EQ(surface.count("draw_arc"), 1);
  ExpectArgs(surface.callsNamed("draw_arc")[0].args, {0, 0, 2, 0, kTurn});
}

TEST(RegPolygon, KeepsItsSidesThroughCopies) {
  WuxDrawRegPolygon hex(6);
  EXPECT_EQ(hex.TypeCode(), cetRegPolygon);
  EXPECT_EQ(hex.typeString(), "Regular Polygon");
  EXPECT_EQ(hex.get_sides(), 6);
  EXPECT_EQ(hex.PixRadius(), 0);
  hex.set_PixRadius(4);
  WuxDrawEnt* copy = hex.Copy(nullptr, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->get_sides(), 6);
  EXPECT_EQ(static_cast<WuxDrawRegPolygon*>(copy)->PixRadius(), 4);
  WuxDrawRegPolygon tri(3);
  // CopyPts also carries the side count, so the triangle becomes a hexagon.
  hex.CopyPts(&tri, false);
  EXPECT_EQ(tri.get_sides(), 6);
  delete copy;
}

// The point for an angle is the middle of the edge the angle's direction
// meets, also for the circumference point's own angle and for angles more
// than a turn away from it.
TEST_P(Shapes, APolygonsPointAtAnAngleIsTheMiddleOfItsEdge) {
  const int n = 5;
  WuxDrawRegPolygon poly(n);
  poly.set_center(TPointXY(1, -2));
  poly.set_circum(TPointXY(3, -1));
  const TPointXY c(1, -2);
  // Radius sqrt(2*2 + 1*1); r*cos(pi/n) below is the distance from the centre to each edge's
  // middle.
  const double r = std::sqrt(5.0);
  const double b = TPoint2D(c).angle(TPointXY(3, -1), true);
  const double step = kTurn / n;
  struct Case {
    double x;
    int edge;  // the edge from vertex edge to edge + 1
  };
  // Edge -1 ends at the circumference vertex. Exactly b, or b shifted by whole turns, maps to that
  // edge, while b+0.1 moves onto edge 0. E.g. b+2.5*step gives mid = b+2.5*step, the middle of
  // edge 2.
  const Case cases[] = {{b, -1},
                        {b - kTurn, -1},
                        {b - kTurn - 0.1, -1},
                        {b - 3 * kTurn + 0.1, 0},
                        {b + 0.1, 0},
                        {b - 0.1, -1},
                        {b + step + 0.1, 1},
                        {b + kTurn + 0.1, 0},
                        {b + 2.5 * step, 2}};
  for (const Case& k : cases) {
    const double mid = b + (k.edge + 0.5) * step;
    const TPointXY want = VgCalcs()->FindCirclePt(c, r * std::cos(kPi / n), mid);
    const TPointXY got = poly.FindIntersectPt(k.x);
    EXPECT_NEAR(got.getX(), want.getX(), 1e-9) << "angle " << k.x;
    EXPECT_NEAR(got.getY(), want.getY(), 1e-9) << "angle " << k.x;
  }
}

TEST_P(Shapes, AFivePointStarHasTenSegmentsAndCloses) {
  auto* star = new WuxDrawStar(5);
  star->setpoints(TPointXY(0, 0), TPointXY(3, 0));
  // After the first setpoints the third point is still (0,0); repeating the same call moves it to
  // (0,1).
  EXPECT_PT_NEAR(star->getPoint(2), 0, 0, 0);
  star->setpoints(TPointXY(0, 0), TPointXY(3, 0));
  EXPECT_PT_NEAR(star->getPoint(2), 0, 1, 1e-12);
  Drawn(star);
  ExpectArgs(surface.callsNamed("move_to")[0].args, Pt(3, 0));
  const auto lines = surface.callsNamed("line_to");
  // Ten segments alternate between outer radius 3 and inner radius 1 every pi/5, and the first
  // repeats the start point (3,0).
  ASSERT_EQ(lines.size(), 10u);
  const double e = kPi / 5;
  ExpectArgs(lines[0].args, Pt(3, 0));
  ExpectArgs(lines[1].args, Pt(std::cos(e), std::sin(e)));
  ExpectArgs(lines[2].args, Pt(3 * std::cos(2 * e), 3 * std::sin(2 * e)));
  EXPECT_EQ(surface.count("close_path"), 1);
  // Extents are a square of the outer radius 3.
  EXPECT_RECT_NEAR(star->GetExtents2(), -3, -3, 3, 3, 1e-12);
}

TEST_P(Shapes, AStarWithoutPointsOnlyClosesItsEmptyPath) {
  auto* star = new WuxDrawStar(0);
  star->setpoints(TPointXY(0, 0), TPointXY(3, 0), TPointXY(1, 0));
  // With zero points, only a move_to and a close_path are recorded.
  Drawn(star);
  EXPECT_EQ(surface.count("line_to"), 0);
  EXPECT_EQ(surface.count("move_to"), 1);
  EXPECT_EQ(surface.count("close_path"), 1);
}

TEST(Star, IsARegularPolygonOfThreePoints) {
  WuxDrawStar star(7);
  EXPECT_EQ(star.TypeCode(), cetStar);
  EXPECT_EQ(star.typeString(), "Star");
  EXPECT_EQ(star.getPtCount(), 3u);
  EXPECT_EQ(star.get_sides(), 7);
  // A star has a third point, besides centre and circumference, that the copy keeps along with its
  // 7 sides.
  star.setpoints(TPointXY(1, 1), TPointXY(2, 1), TPointXY(1, 1.5));
  WuxDrawEnt* copy = star.Copy(nullptr, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->get_sides(), 7);
  EXPECT_PT_NEAR(copy->getPoint(2), 1, 1.5, 0);
  delete copy;
}

// ---- Default instances -------------------------------------------------------------------

TEST(DefaultShapes, AreDefaultEntitiesOfTheirCodes) {
  // defaultEnts() returns a reference, and each member checked here is reported as a default
  // entity.
  TDefaultEnts& d = defaultEnts();
  EXPECT_EQ(d.line.TypeCode(), cetLine);
  EXPECT_EQ(d.circle.TypeCode(), cetCircle);
  EXPECT_EQ(d.ellipse.TypeCode(), cetEllipse);
  EXPECT_EQ(d.ellipse.getPtCount(), 3u);
  for (WuxDrawEnt* e : std::vector<WuxDrawEnt*>{&d.line, &d.circle, &d.ellipse}) {
    EXPECT_TRUE(d.IsDefaultEnt(e));
  }
}

}  // namespace
