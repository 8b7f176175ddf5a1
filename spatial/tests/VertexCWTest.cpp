/*
 * Tests for clockwise-vertex records, their navigator and the polygon helper TPolygon_utils:
 * vertex marks (used, angle, ray code), walking order under the clockwise flag, side geometry in
 * both flip-y settings, point-on-side and ray sides, perimeter, wrap-around trimming, trimmed
 * copies and chain lookups in a polygon navigator. Polygons are built from coordinate lists by the
 * test helpers and walked through PtNavCW. The PointSettingsTest fixture restores the process-wide
 * point settings after each test, which matters because several tests change flip-y.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "PolygonFuncs.h"
#include "SpatialTestUtils.h"
#include "TPoint2D.h"
#include "TSharedPt.h"
#include "VertexCW.h"
#include "WuxSpatial_Intf.h"

namespace {

using wuxtest::AddAll;
using wuxtest::Coords;
using wuxtest::MakePolygon;
using wuxtest::PolygonPtr;
using wuxtest::Pts;
using wuxtest::Reversed;

// Unit square used by most tests; vertex indices 0 to 3 in the tests follow this order.
const Pts kUnit = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// Collects the polygon's vertex records in the navigator's forward order, from GetFirst until
// GetNext returns null, so tests can index them as 0, 1, 2, ...
std::vector<TVertex_cw*> Vertices(TGisPolygon0& p) {
  std::vector<TVertex_cw*> out;
  auto* nav = p.PtNavCW();
  for (TVertex_cw* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v)) out.push_back(v);
  return out;
}

// ---- TVertex_cw and its navigator -------------------------------------------

TEST(VertexCWTest, MarksAngleAndRayCode) {
  // A fresh vertex is usable, double-linked and has ray code 0; Reset clears the used mark, the
  // known angle and the ray code together.
  TVertex_cw v(nullptr, true);
  EXPECT_TRUE(v.okToUse());
  EXPECT_TRUE(v.DoubleLinked());
  EXPECT_EQ(v.RayPt(), 0);
  v.set_Used(true);
  v.set_Angle(1.5);
  v.set_RayPt(2);
  EXPECT_FALSE(v.okToUse());
  EXPECT_TRUE(v.AngleKnown());
  EXPECT_EQ(v.get_Angle(), 1.5);
  EXPECT_EQ(v.RayPt(), 2);
  v.Reset();
  EXPECT_TRUE(v.okToUse());
  EXPECT_FALSE(v.AngleKnown());
  EXPECT_EQ(v.RayPt(), 0);
}

TEST(VertexCWTest, NavigatorKeepsOrderAndAnswersTheDefaultVertex) {
  std::unique_ptr<TRecordsNav0<TVertex_cw, TVertex_cw*>> nav(Create_VertexNavCW());
  // Before any push, GetData answers the shared default vertex, which carries the default point.
  EXPECT_EQ(nav->GetData(), &vertexCW_def());
  EXPECT_EQ(vertexCW_def().getPt(), &defaultPt());
  for (double x : {3.0, 1.0, 2.0}) nav->Push(new TVertex_cw(new TPointXY(x, 0), true));
  std::vector<double> xs;
  // Pushes keep insertion order rather than sorting by x: 3, 1, 2 comes back as 3, 1, 2.
  for (TVertex_cw* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v)) xs.push_back(v->getX());
  EXPECT_EQ(xs, (std::vector<double>{3, 1, 2}));
}

TEST(VertexCWTest, NavUtilsResetEveryVertex) {
  PolygonPtr p = MakePolygon(kUnit);
  for (TVertex_cw* v : Vertices(*p)) {
    v->set_Used(true);
    v->set_RayPt(1);
  }
  TVertexNav_utils utils(p->PtNavCW());
  // ResetUsed clears only the used marks and leaves the ray codes at 1; ResetPts then clears the
  // ray codes.
  utils.ResetUsed();
  for (TVertex_cw* v : Vertices(*p)) {
    EXPECT_TRUE(v->okToUse());
    EXPECT_EQ(v->RayPt(), 1);
  }
  utils.ResetPts();
  for (TVertex_cw* v : Vertices(*p)) EXPECT_EQ(v->RayPt(), 0);
  utils.set_CurrVertex(Vertices(*p)[1]);
  EXPECT_EQ(utils.CurrVertex(), Vertices(*p)[1]);
}

// ---- TPolygon_utils ---------------------------------------------------------

class PolygonUtilsTest : public wuxtest::PointSettingsTest {};

TEST_F(PolygonUtilsTest, OrientationIsFoundInBothFlipSettings) {
  for (bool flip : {true, false}) {
    TPoint2D::set_FlipY(flip);
    PolygonPtr given = MakePolygon(kUnit);
    PolygonPtr reversed = MakePolygon(Reversed(kUnit));
    TPolygon_utils(given.get()).MakeClockwise();
    TPolygon_utils(reversed.get()).MakeClockwise();
    // MakeClockwise always sets CWSet; the two rings are mirror images, so in each setting their
    // IsCW results are opposite.
    EXPECT_TRUE(given->CWSet());
    // The ring that runs clockwise with y up is mirrored with flip-y off.
    EXPECT_EQ(given->IsCW(), flip);
    EXPECT_EQ(reversed->IsCW(), !flip);
  }
}

TEST_F(PolygonUtilsTest, CounterClockwiseFlagWalksBackwardsFromTheLastVertex) {
  PolygonPtr p = MakePolygon(kUnit);
  p->SetCW(false);
  TPolygon_utils u(p.get());
  // With the clockwise flag off, GotoFirst_CW starts at the last vertex (index 3) and NextPtCW
  // walks backward to index 2, while GotoFirst_CCW starts at index 0.
  ASSERT_TRUE(u.GotoFirst_CW());
  EXPECT_EQ(u.CurrVertex(), Vertices(*p)[3]);
  EXPECT_EQ(u.NextPtCW(nullptr), Vertices(*p)[2]);
  ASSERT_TRUE(u.GotoFirst_CCW());
  EXPECT_EQ(u.CurrVertex(), Vertices(*p)[0]);
}

TEST_F(PolygonUtilsTest, NextUsableSkipsUsedAndEndsWhenNoneIsLeft) {
  PolygonPtr p = MakePolygon(kUnit);
  p->SetCW(true);
  TPolygon_utils u(p.get());
  const std::vector<TVertex_cw*> v = Vertices(*p);
  v[1]->set_Used(true);
  EXPECT_EQ(u.NextPtOK(v[0]), v[2]);
  v[3]->set_Used(true);
  // Every other vertex used: from v[0] only v[2], from v[2] only v[0].
  EXPECT_EQ(u.NextPtOK(v[2]), v[0]);
  v[2]->set_Used(true);
  // With v[1], v[2] and v[3] used, nothing is left after v[0], and the start vertex itself is not
  // returned, so the answer is null.
  EXPECT_EQ(u.NextPtOK(v[0]), nullptr);
}

TEST_F(PolygonUtilsTest, SidesOfAnEmptyPolygonAreNone) {
  PolygonPtr p = MakePolygon({});
  TPolygon_utils u(p.get());
  // On an empty polygon each query gives its fallback: -1 for side length, 0 for angle, slope and
  // perimeter, and the default vertex is not valid.
  EXPECT_FALSE(u.GotoFirst_CW());
  EXPECT_EQ(u.SegDistanceCW(), -1.0);
  EXPECT_EQ(u.AngleCW(nullptr), 0.0);
  EXPECT_EQ(u.SlopeCW(), 0.0);
  EXPECT_EQ(u.PerimToPt(nullptr), 0.0);
  EXPECT_FALSE(u.ValidVertex(&vertexCW_def()));
}

TEST_F(PolygonUtilsTest, SideAngleAndSlopeFollowTheCoordinates) {
  for (bool flip : {true, false}) {
    TPoint2D::set_FlipY(flip);
    PolygonPtr p = MakePolygon({{0, 0}, {1, 1}, {2, 0}});
    p->SetCW(true);
    TPolygon_utils u(p.get());
    ASSERT_TRUE(u.GotoFirst_CW());
    // The first side runs from (0,0) to (1,1): length sqrt(2) and slope 1 in both settings, but
    // its angle is pi/4 with flip-y on and 3pi/4 with it off.
    EXPECT_NEAR(u.SegDistanceCW(), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(u.AngleCW(nullptr), flip ? wuxtest::kPi / 4 : 3 * wuxtest::kPi / 4, 1e-12);
    EXPECT_NEAR(u.SlopeCW(), 1.0, 1e-12);
    u.CurrVertex()->set_Angle(0.5);
    // A stored angle takes precedence over the one computed from the coordinates.
    EXPECT_EQ(u.AngleCW(nullptr), 0.5);
  }
}

TEST_F(PolygonUtilsTest, PointOnPolygonFindsTheSideItLiesOn) {
  PolygonPtr p = MakePolygon(kUnit);
  TPolygon_utils u(p.get());
  // (0,0.5) lies on the side from v[0] (0,0) to v[1] (0,1), and (0.5,0) lies on the closing side
  // from v[3] (1,0) back to v[0], so the answer is the vertex that starts the side; an interior
  // point gives null.
  EXPECT_EQ(u.PtOnPoly(TPointXY(0, 0.5)), Vertices(*p)[0]);
  EXPECT_EQ(u.PtOnPoly(TPointXY(0.5, 0)), Vertices(*p)[3]);
  EXPECT_EQ(u.PtOnPoly(TPointXY(0.5, 0.5)), nullptr);
}

TEST_F(PolygonUtilsTest, RayVertexStartsAnUnboundedSide) {
  for (bool flip : {true, false}) {
    TPoint2D::set_FlipY(flip);
    PolygonPtr p = MakePolygon({{0, 0}, {1, 1}, {2, 0}});
    p->SetCW(true);
    TPolygon_utils u(p.get());
    ASSERT_TRUE(u.GotoFirst_CW());
    u.CurrVertex()->set_RayPt(1);
    // With ray code 1 the first side is unbounded past (1,1), so (5,5) lies on it; with code 2 it
    // extends backward through (0,0) instead, so (-5,-5) does; the start point counts in either
    // case.
    EXPECT_TRUE(u.PtOnSegCW(TPointXY(5, 5)));
    EXPECT_FALSE(u.PtOnSegCW(TPointXY(-5, -5)));
    u.CurrVertex()->set_RayPt(2);
    EXPECT_TRUE(u.PtOnSegCW(TPointXY(-5, -5)));
    EXPECT_FALSE(u.PtOnSegCW(TPointXY(5, 5)));
    EXPECT_TRUE(u.PtOnSegCW(TPointXY(0, 0)));
  }
}

TEST_F(PolygonUtilsTest, SetRayPtAppendsAFreeVertexAndMarksThePolygon) {
  PolygonPtr p = MakePolygon(kUnit);
  auto* v = new TVertex_cw(new TPointXY(5, 5), true);
  // SetRayPt adds the vertex at the end of the ring, sets its ray code and marks the polygon as
  // having a ray point.
  EXPECT_TRUE(TPolygon_utils(p.get()).SetRayPt(v, 2));
  EXPECT_EQ(Vertices(*p).back(), v);
  EXPECT_EQ(v->RayPt(), 2);
  EXPECT_TRUE(p->HasRayPt());
}

TEST_F(PolygonUtilsTest, ClosedFlagOffContainsNothing) {
  PolygonPtr p = MakePolygon(kUnit);
  p->set_Closed(false);
  // With the closed flag off, containment is false even for the square's centre.
  EXPECT_FALSE(TPolygon_utils(p.get()).ContainsPt(TPointXY(0.5, 0.5)));
}

TEST_F(PolygonUtilsTest, PerimeterToAPointAndAround) {
  PolygonPtr p = MakePolygon(kUnit);
  TPolygon_utils u(p.get());
  // Without a target point the whole ring counts, giving 4; up to v[2]'s point (1,1) it sums the
  // sides (0,0)-(0,1)-(1,1), giving 2.
  EXPECT_DOUBLE_EQ(u.PerimToPt(nullptr), 4.0);
  EXPECT_DOUBLE_EQ(u.PerimToPt(Vertices(*p)[2]->getPt()), 2.0);
  // Measuring leaves no vertex marked as used.
  for (TVertex_cw* v : Vertices(*p)) EXPECT_TRUE(v->okToUse());
}

TEST_F(PolygonUtilsTest, AnOpenLinesPerimeterIsItsLength) {
  for (bool cw : {true, false}) {
    PolygonPtr p = MakePolygon({{0, 0}, {0, 3}, {4, 3}});
    p->set_Closed(false);
    p->SetCW(cw);
    // An open line has no closing side, so its length is 3 + 4 = 7 rather than 12, in either
    // walking direction.
    EXPECT_DOUBLE_EQ(TPolygon_utils(p.get()).PerimToPt(nullptr), 7.0);
  }
}

TEST_F(PolygonUtilsTest, WrapAroundDropsTheFirstVertexOnce) {
  struct Case {
    Pts in;
    Pts out;
  };
  const Case cases[] = {
      {{{0, 0}, {0, 1}, {1, 1}, {0, 0}}, {{0, 1}, {1, 1}, {0, 0}}},
      {{{0, 0}, {0, 1}, {1, 1}}, {{0, 0}, {0, 1}, {1, 1}}},
      // The first point comes back twice: one vertex goes, not two.
      {{{0, 0}, {0, 0}, {0, 1}, {0, 0}}, {{0, 0}, {0, 1}, {0, 0}}},
  };
  for (const Case& c : cases) {
    PolygonPtr p = MakePolygon(c.in);
    p->CalcArea();
    // The first vertex is removed only when the last one repeats it; without a repeat the ring is
    // left as it was.
    TPolygon_utils(p.get()).CheckWrapAround();
    EXPECT_EQ(Coords(*p), c.out);
  }
  PolygonPtr p = MakePolygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
  EXPECT_DOUBLE_EQ(p->CalcArea(), 1.0);
  TPolygon_utils(p.get()).CheckWrapAround();
  // Dropping the repeated point of the closed square keeps its perimeter at 4.
  EXPECT_DOUBLE_EQ(p->CalcPerimeter(), 4.0);
}

TEST_F(PolygonUtilsTest, TrimmedCopyKeepsEarlierMarks) {
  PolygonPtr p = MakePolygon(kUnit);
  p->SetCW(true);
  Vertices(*p)[1]->set_Used(true);
  PolygonPtr target = MakePolygon({});
  TPolygon_utils(p.get()).GetTrimmedPoly(target.get());
  // Only unused vertices are copied, so v[1] (0,1) is left out; the source's marks stay as they
  // were.
  EXPECT_EQ(Coords(*target), (Pts{{0, 0}, {1, 1}, {1, 0}}));
  EXPECT_FALSE(Vertices(*p)[1]->okToUse());
  EXPECT_TRUE(Vertices(*p)[2]->okToUse());
  // Without a target, GetTrimmedPoly returns null.
  EXPECT_EQ(TPolygon_utils(p.get()).GetTrimmedPoly(nullptr), nullptr);
}

TEST_F(PolygonUtilsTest, AddingFromEmptyMarksClockwise) {
  PolygonPtr p = MakePolygon({});
  // Adding the first point to an empty polygon sets its orientation to clockwise.
  EXPECT_TRUE(p->GisPolygon()->AddPt_cw(TPointXY(0, 0)));
  EXPECT_TRUE(p->CWSet());
  EXPECT_TRUE(p->IsCW());
}

TEST_F(PolygonUtilsTest, FirstPointInsertedOrAlone) {
  PolygonPtr p = MakePolygon(kUnit);
  // With true the point is inserted before the existing four, giving a count of 5; with false the
  // polygon is replaced by that single point.
  TPolygon_utils(p.get()).set_FirstPt(TPointXY(9, 9), true);
  EXPECT_EQ(Coords(*p).front(), std::make_pair(9.0, 9.0));
  EXPECT_EQ(p->PtNav()->get_Count(), 5u);
  TPolygon_utils(p.get()).set_FirstPt(TPointXY(7, 7), false);
  EXPECT_EQ(Coords(*p), (Pts{{7, 7}}));
}

TEST_F(PolygonUtilsTest, MakeCCWInvertsOnceTheOrientationIsKnown) {
  PolygonPtr p = MakePolygon(kUnit);
  TPolygon_utils u(p.get());
  u.MakeClockwise();
  const bool cw = p->IsCW();
  // Once the orientation is known, each MakeCCW call inverts it, so two calls restore it.
  u.MakeCCW();
  EXPECT_EQ(p->IsCW(), !cw);
  u.MakeCCW();
  EXPECT_EQ(p->IsCW(), cw);
}

TEST_F(PolygonUtilsTest, PolygonsOfTheSameChain) {
  auto nav = std::unique_ptr<TRecordsNav0<TGisPolygon0, std::string>>(Create_PolyNav());
  TGisPolygon0* a = MakePolygon(kUnit).release();
  TGisPolygon0* b = MakePolygon(kUnit).release();
  PolygonPtr loose = MakePolygon(kUnit);
  nav->AddRec(a, "a", false);
  nav->AddRec(b, "b", false);
  // First and next follow the order in which the polygons were added to the navigator; a polygon
  // in no navigator has no first.
  EXPECT_EQ(TPolygon_utils(b).get_FirstPolyInList(), a);
  EXPECT_EQ(TPolygon_utils(a).get_NextPolyInList(), b);
  EXPECT_EQ(TPolygon_utils(b).get_NextPolyInList(), nullptr);
  EXPECT_EQ(TPolygon_utils(loose.get()).get_FirstPolyInList(), nullptr);
  // A point nobody else holds resets nothing.
  EXPECT_FALSE(TPolygon_utils(a).ResetPolysSharingVertex(a->PtNavCW()->GetFirst()->getPt()));
  nav->DeleteAll();
}

}  // namespace
