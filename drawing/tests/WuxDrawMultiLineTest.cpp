/*
 * Tests for poly-lines, polygons, curves and paths. The outline tests run under both flip-y
 * settings on the fixture's recording surface and compare the recorded move_to, line_to, curve_to
 * and close_path calls with the expected points; the other tests work on the entities alone or on
 * a layer. They cover vertices as the points of a poly-line, how each vertex edit drops the cached
 * extents, owned and lent poly-line objects, shared points in copies and slots, a long poly-line
 * moved in one pass, four-point curves, paths that chain their children into one outline, and the
 * default entities.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "GeometryTestUtils.h"
#include "TDefaultEnts.h"
#include "TPoint2D.h"
#include "TSharedPt.h"
#include "WuxDrawCircle.h"
#include "WuxDrawCurve.h"
#include "WuxDrawLine.h"
#include "WuxDrawMultiLine.h"
#include "WuxDrawPath.h"

namespace {

using Args = std::vector<double>;

// Compares the recorded call arguments with the expected ones element by element; if the sizes
// differ, the ASSERT leaves this helper before any indexing.
void ExpectArgs(const Args& got, const Args& want, double tol = 1e-9) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], tol) << "argument " << i;
}

template <class E>
E* WithVertices(E* e, const std::vector<TPointXY>& pts) {
  // Each vertex is added as a copy and every add is expected to succeed; the entity is returned so
  // the call can be nested.
  for (const TPointXY& p : pts) EXPECT_TRUE(e->AddVertex(p));
  return e;
}

// Outlines drawn on the fixture's recording surface under both flip-y
// settings; the parameter is the flip-y flag.
class Outlines : public wuxtest::DrawingFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { TPoint2D::set_FlipY(GetParam()); }
  // Expected surface coordinates: y is negated when flip-y is on, so Pt(4,3) is {4,-3} then.
  Args Pt(double x, double y) const { return {x, GetParam() ? -y : y}; }

  template <class E>
  E* Drawn(E* e) {
    // The entity is added to the layer first so it draws on the fixture's surface, and calls
    // recorded earlier are cleared so only this Draw is checked.
    EXPECT_TRUE(layer->AddEntity(e));
    surface.clear();
    EXPECT_TRUE(e->Draw());
    return e;
  }
};

INSTANTIATE_TEST_SUITE_P(FlipY, Outlines, ::testing::Bool());

class PolyLines : public wuxtest::DrawingFixture {};

// ---- Poly-lines and polygons ----------------------------------------------------

TEST_P(Outlines, APolygonRepeatsItsStartAndClosesWhereAPolyLineStays) {
  const std::vector<TPointXY> pts = {TPointXY(0, 0), TPointXY(4, 0), TPointXY(4, 3)};
  for (bool polygon : {true, false}) {
    // Both kinds are built from the same three points; only the closing differs.
    WuxDrawMultiLine* e = polygon ? new WuxDrawPolygon() : new WuxDrawMultiLine();
    Drawn(WithVertices(e, pts));
    SCOPED_TRACE(polygon ? "polygon" : "poly-line");
    const auto moves = surface.callsNamed("move_to");
    ASSERT_EQ(moves.size(), 1u);
    ExpectArgs(moves[0].args, Pt(0, 0));
    const auto lines = surface.callsNamed("line_to");
    ASSERT_EQ(lines.size(), 3u);
    // The first line_to repeats the start (0,0), so three vertices give one move_to followed by
    // three line_to calls.
    ExpectArgs(lines[0].args, Pt(0, 0));
    ExpectArgs(lines[1].args, Pt(4, 0));
    ExpectArgs(lines[2].args, Pt(4, 3));
    // Only the polygon closes its outline.
    EXPECT_EQ(surface.count("close_path"), polygon ? 1 : 0);
    // The extents are in drawing coordinates, x 0 to 4 and y 0 to 3, whatever the flip-y setting.
    EXPECT_RECT_NEAR(e->GetExtents2(), 0, 0, 4, 3, 1e-12);
  }
}

TEST(PolyLine, ClosingFollowsThePolyLinesFlag) {
  WuxDrawMultiLine line;
  EXPECT_EQ(line.TypeCode(), cetMultiLine);
  EXPECT_EQ(line.typeString(), "MultiLine");
  // A default poly-line owns its poly-line object and starts open; set_close is passed on to that
  // object.
  EXPECT_TRUE(line.OwnsMultiline());
  EXPECT_FALSE(line.get_close());
  line.set_close(true);
  EXPECT_TRUE(line.get_multiline()->Closed());
  WuxDrawPolygon polygon;
  EXPECT_EQ(polygon.TypeCode(), cetPolygon);
  EXPECT_EQ(polygon.typeString(), "Polygon");
  // A polygon starts closed but can be opened like a poly-line.
  EXPECT_TRUE(polygon.get_close());
  polygon.set_close(false);
  EXPECT_FALSE(polygon.get_multiline()->Closed());
}

TEST(PolyLine, PointsAreTheVerticesInNavigatorOrder) {
  WuxDrawMultiLine line;
  WithVertices(&line, {TPointXY(1, 1), TPointXY(2, 2), TPointXY(3, 3)});
  EXPECT_EQ(line.getPtCount(), 3u);
  // Any index at or past the count gives the shared null point.
  EXPECT_EQ(line.getPointPtr(5), &WuxDrawEnt::NullPt());
  EXPECT_EQ(line.getPointPtr(3), &WuxDrawEnt::NullPt());
  // Any order of indices reaches the right vertex.
  for (unsigned i : {2u, 0u, 1u, 2u, 1u, 0u, 0u, 2u}) {
    SCOPED_TRACE(i);
    EXPECT_PT_NEAR(line.getPoint(i), i + 1.0, i + 1.0, 0);
    // getPointPtr hands out the poly-line object's own point, the same pointer get_Point gives.
    EXPECT_EQ(line.getPointPtr(i), line.get_multiline()->get_Point(i));
  }
  // A poly-line's path point is its last vertex, whatever point is passed in; an empty one returns
  // the point passed, as checked below.
  EXPECT_PT_NEAR(line.get_PathPt(TPointXY(9, 9)), 3, 3, 0);
  // set_StartPt moves only vertex 0.
  line.set_StartPt(TPointXY(0, 5));
  EXPECT_PT_NEAR(line.getPoint(0), 0, 5, 0);
  // NearestPt answers the index of the closest vertex: (2.1,2.1) is nearest (2,2), at index 1.
  EXPECT_EQ(line.NearestPt(TPointXY(2.1, 2.1)), 1u);
  WuxDrawMultiLine empty;
  EXPECT_PT_NEAR(empty.get_PathPt(TPointXY(9, 8)), 9, 8, 0);
  EXPECT_EQ(empty.getPointPtr(0), &WuxDrawEnt::NullPt());
}

// Every vertex operation drops the cached extents; the next look computes
// them from the changed vertices.
TEST_F(PolyLines, EveryVertexOperationResetsTheExtents) {
  // Each case runs one vertex operation on a fresh poly-line (0,0), (4,0), (4,4) and gives the
  // expected result and the extents box expected afterwards.
  struct Case {
    std::string name;
    std::function<bool(WuxDrawMultiLine&)> op;
    bool result;
    double x0, y0, x1, y1;
  };
  // Declared outside the cases so the append lambda can capture it by reference.
  TMultiLine more;
  const std::vector<Case> cases = {
      {"add a copy", [](WuxDrawMultiLine& e) { return e.AddVertex(TPointXY(9, 1)); }, true, 0, 0, 9,
       4},
      {"add an object", [](WuxDrawMultiLine& e) { return e.AddVertex(new TPointXY(-1, 1), true); },
       true, -1, 0, 4, 4},
      {"add shared",
       [](WuxDrawMultiLine& e) {
         // The vertex keeps its own hold on the shared point, so the local hold is dropped after
         // adding and the vertex still reads (1,7), lifting the box to y 7.
         TPointXY0* shared = TSharedPt::CreatePt(true);
         shared->SetXY(1, 7);
         const bool added = e.AddVertex_shared(shared);
         TSharedPt::DeletePt(&shared);
         return added;
       },
       true, 0, 0, 4, 7},
      {"insert", [](WuxDrawMultiLine& e) { return e.InsertVertex(TPointXY(2, -3), 1); }, true, 0,
       -3, 4, 4},
      {"delete", [](WuxDrawMultiLine& e) { return e.DeleteVertex(e.getPointPtr(2), false); }, true,
       0, 0, 4, 0},
      {"move", [](WuxDrawMultiLine& e) { return e.MoveVertex(e.getPointPtr(1), TPointXY(6, 6)); },
       true, 0, 0, 6, 6},
      {"append a line",
       [&](WuxDrawMultiLine& e) {
         // The appended poly-line brings (-5,2), which widens the box to x -5.
         more.AddPt(TPointXY(-5, 2));
         e.AddMultiLine(&more);
         return true;
       },
       true, -5, 0, 4, 4},
      {"clean", [](WuxDrawMultiLine& e) { return e.CleanVertices(10.0); }, true, 0, 0, 0, 0},
      {"set a point",
       [](WuxDrawMultiLine& e) {
         // Moving vertex 0 to (-2,-2) lowers both minimums.
         e.setPoint(0, TPointXY(-2, -2), 0);
         return true;
       },
       true, -2, -2, 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* e =
        WithVertices(new WuxDrawMultiLine(), {TPointXY(0, 0), TPointXY(4, 0), TPointXY(4, 4)});
    ASSERT_TRUE(layer->AddEntity(e));
    ASSERT_TRUE(e->okToDraw());
    EXPECT_EQ(c.op(*e), c.result);
    // Right after the operation the cached extents must be invalid, whatever the operation was.
    EXPECT_FALSE(e->get_ExtentsValid());
    // When an operation leaves one vertex or none, no box is compared, so a case's box only counts
    // if at least two vertices remain.
    if (e->getPtCount() > 1) {
      ASSERT_TRUE(e->okToDraw());
      EXPECT_RECT_NEAR(e->GetExtents2(), c.x0, c.y0, c.x1, c.y1, 1e-12);
    }
    delete e;
  }
}

TEST(PolyLine, DeletingEveryPointOrAStrangerPoint) {
  WuxDrawMultiLine line;
  WithVertices(&line, {TPointXY(0, 0), TPointXY(1, 0)});
  TPointXY stranger(0, 0);
  // A point at the same coordinates as vertex 0 but not one of the vertices is neither deleted nor
  // moved: vertices are found by address.
  EXPECT_FALSE(line.DeleteVertex(&stranger, false));
  EXPECT_FALSE(line.MoveVertex(&stranger, TPointXY(5, 5)));
  EXPECT_EQ(line.getPtCount(), 2u);
  EXPECT_TRUE(line.DeleteAllPts());
  EXPECT_EQ(line.getPtCount(), 0u);
  // Deleting all points also drops the extents.
  EXPECT_FALSE(line.get_ExtentsValid());
}

TEST(PolyLine, ValidOnlyWhileThePolyLinesOwnExtentsAreToo) {
  wuxtest::RecordingSurface surface;
  wuxtest::SurfaceComposite owner(&surface);
  auto* line = WithVertices(new WuxDrawMultiLine(), {TPointXY(0, 0), TPointXY(3, 2)});
  ASSERT_TRUE(owner.AddEntity(line));
  ASSERT_TRUE(line->okToDraw());
  // Once the line is in an owner on a surface and okToDraw has passed, its extents are valid.
  EXPECT_TRUE(line->get_ExtentsValid());
  line->get_multiline()->set_Point(1, TPointXY(5, 5));
  line->get_multiline()->ResetExtents();
  // After a point is changed on the poly-line object and its extents are reset, they are valid
  // again while the object still has points.
  EXPECT_TRUE(line->get_multiline()->ExtentsValid());
  // Emptied behind the entity's back: the entity's own flag is still set,
  // the poly-line's extents are not valid any more.
  line->get_multiline()->PtNav()->DeleteAll();
  line->get_multiline()->ResetExtents();
  EXPECT_FALSE(line->get_ExtentsValid());
}

TEST(PolyLine, LengthAndCopiesToAndFromLines) {
  WuxDrawMultiLine line;
  WithVertices(&line, {TPointXY(0, 0), TPointXY(3, 4), TPointXY(3, 10)});
  // The segment lengths are 5, from (0,0) to (3,4), and 6, from (3,4) to (3,10), which add up to
  // 11.
  EXPECT_DOUBLE_EQ(line.CalcLength(), 11);
  TMultiLine out;
  // CopyToLine copies from index 1 through index 2, both included, giving two points that start at
  // (3,4).
  line.CopyToLine(&out, 1, 2);
  ASSERT_EQ(out.PtNav()->get_Count(), 2u);
  EXPECT_PT_NEAR(*out.get_Point(0), 3, 4, 0);
  WuxDrawMultiLine back;
  // GetFromLine sets the entity's vertices from the poly-line object's points.
  back.GetFromLine(&out);
  ASSERT_EQ(back.getPtCount(), 2u);
  EXPECT_PT_NEAR(back.getPoint(1), 3, 10, 0);
}

// A poly-line lent to the entity stays its lender's when the entity takes
// another one; an owned one goes.
TEST(PolyLine, TakingAnotherLineDeletesOnlyAnOwnedOne) {
  TMultiLine lent;
  lent.AddPt(TPointXY(1, 2));
  {
    // With false the entity borrows the poly-line: OwnsMultiline is false.
    WuxDrawMultiLine borrower(&lent, false);
    EXPECT_FALSE(borrower.OwnsMultiline());
    auto* other = new TMultiLine();
    // Taking another object leaves ownership off, and the lent one keeps its point.
    borrower.set_multiline(other);
    EXPECT_EQ(borrower.get_multiline(), other);
    EXPECT_FALSE(borrower.OwnsMultiline());
    EXPECT_EQ(lent.PtNav()->get_Count(), 1u);
    EXPECT_PT_NEAR(*lent.get_Point(0), 1, 2, 0);
    // A null poly-line is ignored and the entity keeps the one it has, which the test deletes
    // because the entity does not own it.
    borrower.set_multiline(nullptr);
    EXPECT_EQ(borrower.get_multiline(), other);
    delete other;
  }
  WuxDrawMultiLine owner;
  owner.AddVertex(TPointXY(3, 3));
  auto* taken = new TMultiLine();
  // An owning entity swaps its object for the new one, so the entity now shows the new object's
  // empty point list.
  owner.set_multiline(taken);
  EXPECT_EQ(owner.get_multiline(), taken);
  EXPECT_EQ(owner.getPtCount(), 0u);
}

TEST(PolyLine, CopiesKeepSharedPointsShared) {
  WuxDrawMultiLine line;
  WithVertices(&line, {TPointXY(0, 0), TPointXY(5, 5)});
  line.set_close(true);
  WuxDrawLine partner;
  // The partner line takes vertex 0's point slot, so both entities now hold one point object,
  // which is marked shared.
  partner.SharePt(0, line.PtNav()->GetFirst()->getPtAddr());
  TPointXY0* shared = line.getPointPtr(0);
  ASSERT_EQ(partner.getPointPtr(0), shared);
  ASSERT_TRUE(shared->IsShared());

  // Copy with true keeps shared points shared: the copy's first point is the same object, its
  // unshared point is a new one, and the close flag is copied too.
  WuxDrawEnt* sharing = line.Copy(nullptr, true);
  ASSERT_NE(sharing, nullptr);
  EXPECT_EQ(sharing->getPointPtr(0), shared);
  EXPECT_NE(sharing->getPointPtr(1), line.getPointPtr(1));
  EXPECT_TRUE(sharing->get_close());
  // With false every point is copied, so later changes to the shared point do not reach this copy.
  WuxDrawEnt* plain = line.Copy(nullptr, false);
  EXPECT_NE(plain->getPointPtr(0), shared);
  EXPECT_PT_NEAR(plain->getPoint(0), 0, 0, 0);
  shared->SetXY(7, 7);
  EXPECT_PT_NEAR(sharing->getPoint(0), 7, 7, 0);
  EXPECT_PT_NEAR(plain->getPoint(0), 0, 0, 0);
  delete sharing;
  delete plain;
  // Deleting the sharing copy leaves the shared point alive for the original and the partner,
  // which still see (7,7).
  EXPECT_PT_NEAR(partner.getPoint(0), 7, 7, 0);

  WuxDrawPolygon polygon;
  WithVertices(&polygon, {TPointXY(1, 1)});
  // A polygon's copy is a polygon and stays closed.
  WuxDrawEnt* copy = polygon.Copy(nullptr, false);
  EXPECT_EQ(copy->TypeCode(), cetPolygon);
  EXPECT_TRUE(copy->get_close());
  delete copy;
}

// A vertex slot takes a shared point and gives it up again like any point
// slot: each point is released once, by its last holder.
TEST(PolyLine, AVertexSharesAndUnsharesThroughItsSlot) {
  WuxDrawMultiLine line;
  WithVertices(&line, {TPointXY(0, 0), TPointXY(1, 1), TPointXY(2, 2)});
  TPointXY0* shared = TSharedPt::CreatePt(true);
  shared->SetXY(5, 6);
  // SharePt puts the shared point in vertex 1's slot in place of its own point.
  line.SharePt(1, &shared);
  EXPECT_EQ(line.getPointPtr(1), shared);
  EXPECT_TRUE(line.IsPtShared(1));
  WuxDrawLine partner;
  partner.SharePt(0, &shared);
  // The creator gives up its hold; the line and the partner still hold the point, so a change made
  // through the partner shows at vertex 1.
  TSharedPt::DeletePt(&shared);
  partner.setPoint(0, TPointXY(7, 8), 0);
  EXPECT_PT_NEAR(line.getPoint(1), 7, 8, 0);
  // UnSharePt gives vertex 1 its own point holding the current value (7,8), which later changes
  // through the partner do not reach; the vertex count stays three.
  TPointXY0* own = line.UnSharePt(1);
  EXPECT_EQ(line.getPointPtr(1), own);
  EXPECT_FALSE(line.IsPtShared(1));
  partner.setPoint(0, TPointXY(0, 0), 0);
  EXPECT_PT_NEAR(line.getPoint(1), 7, 8, 0);
  EXPECT_EQ(line.getPtCount(), 3u);
}

// Transformations walk the vertices by index: each step moves the cursor on
// by one, so a long poly-line moves in one pass.
TEST(PolyLine, ALongPolyLineMovesEveryVertexOnce) {
  // Vertex i starts at (i,0); after a move by (1,2) it is at (i+1,2), so the last one is at (n,2).
  const int n = 100000;
  WuxDrawMultiLine line;
  for (int i = 0; i < n; ++i) line.AddVertex(TPointXY(i, 0));
  line.Move(TPointXY(1, 2));
  EXPECT_PT_NEAR(line.getPoint(0), 1, 2, 0);
  EXPECT_PT_NEAR(line.getPoint(n / 2), n / 2 + 1.0, 2, 0);
  EXPECT_PT_NEAR(line.getPoint(n - 1), n, 2, 0);
  // The vertex nearest (n,2) is the last one, index n-1.
  EXPECT_EQ(line.NearestPt(TPointXY(n, 2)), static_cast<unsigned>(n - 1));
  // The copy walks the same vertices and must end at the moved last point.
  WuxDrawEnt* copy = line.Copy(nullptr, false);
  ASSERT_EQ(copy->getPtCount(), static_cast<unsigned>(n));
  EXPECT_PT_NEAR(copy->getPoint(n - 1), n, 2, 0);
  delete copy;
}

// ---- Curves -----------------------------------------------------------------------

TEST_P(Outlines, ACurveMovesToItsStartAndCurvesThroughConvertedPoints) {
  auto* curve = new WuxDrawCurve();
  // setpoints takes the start, two control points and the end, but the stored order is start, end,
  // then the controls: index 1 is the end (5,0) and index 2 the first control (1,3).
  curve->setpoints(TPointXY(0, 0), TPointXY(1, 3), TPointXY(4, 3), TPointXY(5, 0));
  EXPECT_PT_NEAR(curve->getPoint(1), 5, 0, 0);
  EXPECT_PT_NEAR(curve->getPoint(2), 1, 3, 0);
  Drawn(curve);
  // The drawing moves to the start, then a single curve_to takes both controls and the end, each
  // converted for flip-y.
  ExpectArgs(surface.callsNamed("move_to")[0].args, Pt(0, 0));
  const auto curves = surface.callsNamed("curve_to");
  ASSERT_EQ(curves.size(), 1u);
  Args want = Pt(1, 3);
  // The expected arguments are the six numbers of (1,3), (4,3) and (5,0), in that order.
  for (const Args& a : {Pt(4, 3), Pt(5, 0)}) want.insert(want.end(), a.begin(), a.end());
  ExpectArgs(curves[0].args, want);
  // The extents here are the box of all four points, x 0 to 5 and y 0 to 3.
  EXPECT_RECT_NEAR(curve->GetExtents2(), 0, 0, 5, 3, 1e-12);
  // A curve's path point is its end, whatever point is passed in.
  EXPECT_PT_NEAR(curve->get_PathPt(TPointXY()), 5, 0, 0);
}

TEST(Curve, OfFourEqualPointsHasAPointForExtents) {
  WuxDrawCurve curve;
  EXPECT_EQ(curve.TypeCode(), cetCurve);
  EXPECT_EQ(curve.typeString(), "Curve");
  // A curve always has four points, even before any is set.
  EXPECT_EQ(curve.getPtCount(), 4u);
  for (unsigned i = 0; i < 4; ++i) curve.setPoint(i, TPointXY(2, 3), 0);
  // With all four points equal the box has no area, and SetExtents leaves the extents not valid.
  curve.SetExtents();
  EXPECT_FALSE(curve.get_ExtentsValid());
  EXPECT_EQ(curve.getPointPtr(4), &WuxDrawEnt::NullPt());
  curve.set_StartPt(TPointXY(1, 1));
  EXPECT_PT_NEAR(curve.getPoint(0), 1, 1, 0);
}

// ---- Paths --------------------------------------------------------------------------

WuxDrawLine* Line(double x0, double y0, double x1, double y1) {
  // Returns a new line for the caller to add to a path or an owner.
  auto* l = new WuxDrawLine();
  l->setpoints(TPointXY(x0, y0), TPointXY(x1, y1));
  return l;
}

TEST_P(Outlines, APathIsOneOutlineStrokedOnceWithItsOwnParameters) {
  auto* path = new WuxDrawPath();
  // Two lines that meet: (0,0) to (10,0), then (10,0) to (10,10).
  ASSERT_TRUE(path->AddEntity(Line(0, 0, 10, 0)));
  ASSERT_TRUE(path->AddEntity(Line(10, 0, 10, 10)));
  path->set_close(true);
  path->set_color(0xFF0000FFu, false);
  // The first child gets a colour different from the path's.
  path->get_firstEnt()->set_color(0xFFFF0000u, false);
  Drawn(path);
  const auto names = surface.names();
  std::vector<std::string> outline;
  // Only the calls that build and paint the outline are kept; the rest, such as set_color, are
  // filtered out.
  for (const std::string& n : names) {
    if (n == "new_sub_path" || n == "move_to" || n == "line_to" || n == "close_path" ||
        n == "draw_stroke" || n == "draw_fill") {
      outline.push_back(n);
    }
  }
  // One sub-path: a single move_to, one line_to for each child, the closing and one stroke, with
  // no fill and no stroke for each child.
  EXPECT_EQ(outline, (std::vector<std::string>{"new_sub_path", "move_to", "line_to", "line_to",
                                               "close_path", "draw_stroke"}));
  ExpectArgs(surface.callsNamed("move_to")[0].args, Pt(0, 0));
  // The second line_to goes to the end of the second child.
  ExpectArgs(surface.callsNamed("line_to")[1].args, Pt(10, 10));
  // The last colour before the stroke is the path's.
  const auto colours = surface.callsNamed("set_color");
  ASSERT_FALSE(colours.empty());
  EXPECT_EQ(colours.back().args[0], static_cast<double>(0xFF0000FFu));
  // The surface is no longer on a path after the drawing.
  EXPECT_FALSE(surface.OnPath());
}

TEST_P(Outlines, APathOfOneChildIsNeverClosedNorSmall) {
  // minPixels is raised far above the line's size; even so, the one-child path must not be drawn
  // as a small rectangle, and its close flag is not used.
  WuxDrawEnt::minPixels = 1000;
  auto* path = new WuxDrawPath();
  ASSERT_TRUE(path->AddEntity(Line(0, 0, 1, 0)));
  path->set_close(true);
  Drawn(path);
  EXPECT_EQ(surface.count("close_path"), 0);
  EXPECT_EQ(surface.count("draw_rectangle"), 0);
}

TEST_F(PolyLines, APathIsHitAsOneOutline) {
  auto* path = new WuxDrawPath();
  ASSERT_TRUE(path->AddEntity(Line(0, 0, 100, 0)));
  ASSERT_TRUE(path->AddEntity(Line(100, 0, 100, 100)));
  ASSERT_TRUE(layer->AddEntity(path));
  // On the closing edge only.
  EXPECT_FALSE(path->ContainsPt(TPointXY(50, 50), false));
  path->set_close(true);
  // Once closed, the point on the closing edge from (100,100) back to (0,0) counts, while the
  // first child line alone does not contain it.
  EXPECT_TRUE(path->ContainsPt(TPointXY(50, 50), false));
  EXPECT_FALSE(path->get_firstEnt()->ContainsPt(TPointXY(50, 50), false));
  // (80,20) lies inside the closed triangle (0,0), (100,0), (100,100).
  EXPECT_TRUE(path->ContainsPt(TPointXY(80, 20), true));
}

TEST(Path, ChainsItsChildrensStartPoints) {
  WuxDrawPath path;
  EXPECT_EQ(path.TypeCode(), cetPath);
  EXPECT_EQ(path.typeString(), "Path");
  EXPECT_TRUE(path.IsPath());
  // An empty path has one point, its start.
  EXPECT_EQ(path.getPtCount(), 1u);
  EXPECT_EQ(path.getPointPtr(1), &WuxDrawEnt::NullPt());
  auto* circle = new WuxDrawCircle();
  circle->set_center(TPointXY(5, 5));
  circle->set_circum(TPointXY(8, 5));
  ASSERT_TRUE(path.AddEntity(circle));
  WuxDrawLine* line = Line(0, 0, 2, 2);
  ASSERT_TRUE(path.AddEntity(line));
  WuxDrawLine* last = Line(0, 0, 4, 4);
  ASSERT_TRUE(path.AddEntity(last));
  path.set_StartPt(TPointXY(1, 1));
  // set_StartPts chains the children: each child after the first starts where the one before ends,
  // and a circle ends at its circumference point (8,5), so the next line starts there.
  path.set_StartPts();
  EXPECT_PT_NEAR(line->getPoint(0), 8, 5, 0);
  EXPECT_PT_NEAR(last->getPoint(0), 2, 2, 0);
  // A path's path point is the end of its last child.
  EXPECT_PT_NEAR(path.get_PathPt(TPointXY()), 4, 4, 0);
  EXPECT_TRUE(line->IsPathEnt());
}

TEST(Path, ReleasesAKeptChildFromThePath) {
  wuxtest::RecordingSurface surface;
  wuxtest::SurfaceComposite owner(&surface);
  auto* path = new WuxDrawPath();
  ASSERT_TRUE(owner.AddEntity(path));
  WuxDrawLine* kept = Line(0, 0, 1, 1);
  ASSERT_TRUE(path->AddEntity(kept));
  // Deleting null fails, and so does deleting a child marked noDelete.
  EXPECT_FALSE(path->DeleteEntity(nullptr, true));
  kept->set_noDelete(true);
  EXPECT_FALSE(path->DeleteEntity(kept, true));
  kept->set_noDelete(false);
  defaultEnts().surface->set_OnPath(true);
  // The default surface is put on a path, yet the child that is taken out must have its own OnPath
  // flag off and must no longer be a path entity.
  ASSERT_TRUE(path->DeleteEntity(kept, true));
  EXPECT_EQ(path->EntCount(), 0);
  EXPECT_FALSE(kept->get_OnPath());
  EXPECT_FALSE(kept->IsPathEnt());
  // The child has left the path, and the test deletes it itself.
  delete kept;
}

TEST(Path, CopiesTakeChildrenStartPointAndCloseFlag) {
  WuxDrawPath path;
  path.set_StartPt(TPointXY(3, 4));
  path.set_close(true);
  ASSERT_TRUE(path.AddEntity(Line(3, 4, 5, 6)));
  WuxDrawEnt* copy = path.Copy(nullptr, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->TypeCode(), cetPath);
  EXPECT_PT_NEAR(copy->getPoint(0), 3, 4, 0);
  EXPECT_TRUE(copy->get_close());
  ASSERT_EQ(copy->EntCount(), 1);
  EXPECT_PT_NEAR(copy->get_firstEnt()->getPoint(1), 5, 6, 0);
  WuxDrawPath target;
  // CopyEnts copies the children and the start point into an existing path.
  path.CopyEnts(&target, false);
  EXPECT_PT_NEAR(target.getPoint(0), 3, 4, 0);
  EXPECT_EQ(target.EntCount(), 1);
  delete copy;
}

TEST(DefaultOutlines, AreDefaultEntitiesOfTheirCodes) {
  TDefaultEnts& d = defaultEnts();
  EXPECT_EQ(d.multiLine.TypeCode(), cetMultiLine);
  EXPECT_EQ(d.polygon.TypeCode(), cetPolygon);
  EXPECT_EQ(d.path.TypeCode(), cetPath);
  EXPECT_EQ(d.path.getPtCount(), 1u);
  for (WuxDrawEnt* e : std::vector<WuxDrawEnt*>{&d.multiLine, &d.polygon, &d.path}) {
    // Each of the three is recognised as a default entity.
    EXPECT_TRUE(d.IsDefaultEnt(e));
  }
}

}  // namespace
