/*
 * Tests for the heart entity, a group of two half groups whose two points are the ends of an axis.
 * Each test runs once per flip-y setting, with the heart already added to the fixture's layer in
 * SetUp, so expected y values that depend on the setting go through Y. Init fills the first half
 * with a path that holds a curve, and the next drawing mirrors that half about the axis into the
 * second half. The tests check that the halves cannot be added to or removed from outside, that an
 * edited second half or a moved axis start is mirrored back, and that copies and CastAsGroup keep
 * both halves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrawingFixture.h"
#include "GeometryTestUtils.h"
#include "TPoint2D.h"
#include "WuxDrawCurve.h"
#include "WuxDrawHeart.h"
#include "WuxDrawLine.h"
#include "WuxDrawPath.h"

namespace {

// Hearts in a drawing under both flip-y settings; the parameter is the
// flip-y flag.
class Heart : public wuxtest::DrawingFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // The flip-y flag is static on TPoint2D, so it is set before the heart is added and before any
    // test calls Init, whose default points depend on it.
    TPoint2D::set_FlipY(GetParam());
    ASSERT_TRUE(layer->AddEntity(heart));
  }
  // The curve of a half built by Init (or mirrored from it).
  static WuxDrawEnt* CurveOf(WuxDrawGroup_heart* half) {
    // A half holds a path and the path's first child is the curve; a half that is still empty,
    // such as the second one before the first drawing, gives null.
    WuxDrawEnt* path = half->get_firstEnt();
    return path != nullptr ? path->get_firstEnt() : nullptr;
  }
  // y as the flip-y conversion gives it.
  double Y(double y) const { return GetParam() ? -y : y; }

  // A new heart for each test instance, added to the layer in SetUp.
  WuxDrawHeart* heart = new WuxDrawHeart();
};

// Bool() runs every test twice, with the flip-y parameter false and then true.
INSTANTIATE_TEST_SUITE_P(FlipY, Heart, ::testing::Bool());

void ExpectMirror(const TPointXY& p, const TPointXY& q, const TLine& axis) {
  // The expected point is p reflected across the line through the axis's two points; each
  // coordinate must match within 1e-6.
  const TPointXY m = TPoint2D(p).mirrorPt(axis.Pt1Val(), axis.Pt2Val());
  EXPECT_NEAR(q.getX(), m.getX(), 1e-6);
  EXPECT_NEAR(q.getY(), m.getY(), 1e-6);
}

TEST_P(Heart, HasTwoFixedHalvesAndTheAxisForPoints) {
  EXPECT_EQ(heart->TypeCode(), cetHeart);
  EXPECT_EQ(heart->typeString(), "Heart");
  ASSERT_EQ(heart->EntCount(), 2);
  EXPECT_EQ(heart->get_firstEnt(), heart->FirstHalf());
  EXPECT_EQ(heart->FirstHalf()->NextEnt(), heart->SecondHalf());
  EXPECT_EQ(heart->FirstHalf()->TypeCode(), cetHeartGroup);
  EXPECT_EQ(heart->FirstHalf()->typeString(), "Heart_Group");
  EXPECT_TRUE(heart->FirstHalf()->okToUse());
  EXPECT_EQ(heart->getPtCount(), 2u);
  EXPECT_EQ(heart->getPointPtr(0), heart->Axis().Pt1());
  EXPECT_EQ(heart->getPointPtr(1), heart->Axis().Pt2());
  // An index past the two axis points gives the shared null point.
  EXPECT_EQ(heart->getPointPtr(2), &WuxDrawEnt::NullPt());

  // Children are neither added nor taken out from outside.
  auto* line = new WuxDrawLine();
  ASSERT_TRUE(layer->AddEntity(line));
  // The line already belongs to the layer; the refused add leaves its owner unchanged.
  EXPECT_FALSE(heart->AddEntity(line));
  EXPECT_EQ(line->get_ownerEnt(), layer);
  // Deleting a half, deleting by position and deleting all children each leave both halves in
  // place.
  EXPECT_FALSE(heart->DeleteEntity(heart->FirstHalf(), true));
  EXPECT_FALSE(heart->DeletePos(0, false));
  heart->deleteEnts(true);
  EXPECT_EQ(heart->EntCount(), 2);
}

TEST_P(Heart, FirstDrawMirrorsTheDefaultHalfAboutTheAxis) {
  heart->Init();
  EXPECT_PT_NEAR(heart->Axis().Pt1Val(), 0, 0, 0);
  // Init runs the axis from the origin to 110 below it in drawing y, which is negated under
  // flip-y.
  EXPECT_PT_NEAR(heart->Axis().Pt2Val(), 0, Y(-110), 0);
  WuxDrawEnt* curve = CurveOf(heart->FirstHalf());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->TypeCode(), cetCurve);
  EXPECT_PT_NEAR(curve->getPoint(2), 55, 0, 0);
  EXPECT_PT_NEAR(curve->getPoint(3), 120, Y(-175), 0);
  // Until the first drawing the second half is empty; the mirror is built then.
  EXPECT_EQ(heart->SecondHalf()->EntCount(), 0);

  ASSERT_TRUE(DrawAll());
  WuxDrawEnt* mirrored = CurveOf(heart->SecondHalf());
  ASSERT_NE(mirrored, nullptr);
  // The axis is the line x = 0, so mirroring negates x and keeps y: (55,0) becomes (-55,0) and
  // (120,y) becomes (-120,y), while the curve's end on the axis stays where it is.
  EXPECT_PT_NEAR(mirrored->getPoint(2), -55, 0, 1e-9);
  EXPECT_PT_NEAR(mirrored->getPoint(3), -120, Y(-175), 1e-9);
  EXPECT_PT_NEAR(mirrored->getPoint(1), 0, Y(-110), 1e-9);
  // After drawing, neither the heart nor its first half is marked for restructuring.
  EXPECT_FALSE(heart->NeedsRestruct());
  EXPECT_FALSE(heart->FirstHalf()->NeedsRestruct());
  // Both halves' curves are drawn, so there is more than one curve_to.
  EXPECT_GT(surface.count("curve_to"), 1);
}

TEST_P(Heart, AnEditedSecondHalfIsMirroredIntoTheFirst) {
  heart->Init();
  ASSERT_TRUE(DrawAll());
  WuxDrawEnt* second = CurveOf(heart->SecondHalf());
  // A point of the second half is changed directly; the next drawing mirrors the second half into
  // the first, so x = -70 becomes 70 there.
  second->setPoint(2, TPointXY(-70, Y(10)), 0);
  ASSERT_TRUE(DrawAll());
  EXPECT_PT_NEAR(CurveOf(heart->FirstHalf())->getPoint(2), 70, Y(10), 1e-9);
}

// Moving only the start of the axis turns the second half about the axis
// end, which stayed, and mirrors it into the first half.
TEST_P(Heart, MovingTheAxisStartTurnsTheSecondHalfAboutTheEnd) {
  heart->Init();
  ASSERT_TRUE(DrawAll());
  const TPointXY end = heart->Axis().Pt2Val();
  const TLine before = heart->Axis();
  const double turn = 0.3;
  // The start moves on the circle about the end, keeping the length.
  const TPointXY start = TPoint2D(before.Pt1Val()).RotatePt(end, turn, false);
  // Moving only the axis start marks the heart for restructuring until the next drawing.
  heart->setPoint(0, start, 0);
  EXPECT_TRUE(heart->NeedsRestruct());
  ASSERT_TRUE(DrawAll());
  const double diff = heart->Axis().Angle(true) - before.Angle(true);
  // The axis direction must have changed by more than 0.1 compared with the old axis.
  EXPECT_GT(std::fabs(diff), 0.1);

  WuxDrawEnt* second = CurveOf(heart->SecondHalf());
  WuxDrawEnt* first = CurveOf(heart->FirstHalf());
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, nullptr);
  // The curve's end lay on the pivot and stays; its start follows the axis.
  EXPECT_PT_NEAR(second->getPoint(1), end.getX(), end.getY(), 1e-6);
  EXPECT_PT_NEAR(second->getPoint(0), start.getX(), start.getY(), 1e-6);
  // Each of the four curve points of the first half must be the mirror of the matching second-half
  // point about the new axis.
  for (unsigned i = 0; i < 4; ++i)
    ExpectMirror(second->getPoint(i), first->getPoint(i), heart->Axis());
  // After the drawing the previous axis holds the new start, so a later move is measured from
  // there.
  EXPECT_PT_NEAR(heart->PreviousAxis().Pt1Val(), start.getX(), start.getY(), 0);
}

TEST_P(Heart, CopiesTakeBothHalvesAndTheAxes) {
  heart->Init();
  ASSERT_TRUE(DrawAll());
  // The copy here belongs to no owner, and the test deletes it at the end.
  WuxDrawEnt* copy = heart->Copy(nullptr, false);
  ASSERT_NE(copy, nullptr);
  auto* h = static_cast<WuxDrawHeart*>(copy);
  EXPECT_PT_NEAR(h->Axis().Pt2Val(), 0, Y(-110), 0);
  // Both the current axis and the previous axis are copied.
  EXPECT_PT_NEAR(h->PreviousAxis().Pt2Val(), 0, Y(-110), 0);
  ASSERT_EQ(h->EntCount(), 2);
  EXPECT_EQ(h->FirstHalf()->get_ownerEnt(), h);
  ASSERT_NE(CurveOf(h->SecondHalf()), nullptr);
  EXPECT_PT_NEAR(CurveOf(h->SecondHalf())->getPoint(2), -55, 0, 1e-9);
  // The copy's halves hold their own curves, not the original's objects.
  EXPECT_NE(CurveOf(h->FirstHalf()), CurveOf(heart->FirstHalf()));
  delete copy;
}

TEST_P(Heart, ASideGivenIsCopiedIntoTheFirstHalf) {
  WuxDrawGroup_heart side;
  auto* line = new WuxDrawLine();
  line->setpoints(TPointXY(0, 0), TPointXY(30, -30));
  ASSERT_TRUE(side.AddEntity(line));
  // The axis end is moved to (0,-50) before the side is handed over, so the axis is still the line
  // x = 0.
  heart->setPoint(1, TPointXY(0, -50), 0);
  heart->set_OneSide(&side);
  ASSERT_EQ(heart->FirstHalf()->EntCount(), 1);
  // set_OneSide puts a copy of the side's line into the first half, not the line itself, and the
  // first half is still owned by the heart.
  EXPECT_NE(heart->FirstHalf()->get_firstEnt(), line);
  EXPECT_EQ(heart->FirstHalf()->get_ownerEnt(), heart);
  ASSERT_TRUE(DrawAll());
  ASSERT_EQ(heart->SecondHalf()->EntCount(), 1);
  // Mirroring about x = 0 takes the line's end (30,-30) to (-30,-30), the same under both flip-y
  // settings because y is left alone.
  EXPECT_PT_NEAR(heart->SecondHalf()->get_firstEnt()->getPoint(1), -30, -30, 1e-9);
}

TEST_P(Heart, CastAsGroupHandsBothHalvesToTheOwnerAsPlainGroups) {
  heart->Init();
  ASSERT_TRUE(DrawAll());
  auto* g = new WuxDrawGroup();
  // CastAsGroup puts g where the heart was, in the layer, and moves both halves into it as plain
  // groups that each still hold their path.
  heart->CastAsGroup(g);
  EXPECT_EQ(g->get_ownerEnt(), layer);
  ASSERT_EQ(g->EntCount(), 2);
  for (WuxDrawEnt* half = g->get_firstEnt(); half != nullptr; half = half->NextEnt()) {
    EXPECT_EQ(half->TypeCode(), cetGroup);
    ASSERT_EQ(half->EntCount(), 1);
    EXPECT_EQ(half->get_firstEnt()->TypeCode(), cetPath);
  }
}

}  // namespace
