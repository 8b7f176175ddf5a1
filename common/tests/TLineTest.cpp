/*
 * Exercises TLine, a segment between two point ends: offsets along it and back, crossings, on-line
 * tests, slope, angle, lengths, extents and equality, then how the ends are held. The Line tests
 * change the TPoint2D settings (flip-y, long-lat, distance units) partway through, inside the
 * PointSettingsTest fixture. The LineEnds tests cover ends that the line owns, borrows or shares
 * through TSharedPt. CountedPt's alive counter shows which points a line destroys.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CountedGeometry.h"
#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "TCadRect.h"
#include "TLine.h"
#include "TPoint2D.h"
#include "TSharedPt.h"

namespace {

using wuxtest::kDeg;
using wuxtest::kPi;

using wuxtest::PointSettingsTest;

using wuxtest::CountedPt;

class Line : public PointSettingsTest {};

TEST_F(Line, OffsetsAlongTheLine) {
  // Each expected offset is p projected onto a→b, as a fraction of its length. For (0,0)→(10,0)
  // and p (5,3) it is 50/100 = 0.5. On the reversed line, (20,0) gives (10·−10)/100 = −1. Equal
  // ends give 0.
  const struct {
    TPointXY a;
    TPointXY b;
    TPointXY p;
    double offset;
  } cases[] = {
      {TPointXY(0, 0), TPointXY(10, 0), TPointXY(5, 3), 0.5},
      {TPointXY(0, 0), TPointXY(10, 0), TPointXY(-5, 1), -0.5},
      {TPointXY(0, 0), TPointXY(10, 0), TPointXY(20, 0), 2.0},
      {TPointXY(10, 0), TPointXY(0, 0), TPointXY(20, 0), -1.0},
      {TPointXY(3, 3), TPointXY(3, 3), TPointXY(5, 5), 0.0},
      // Vertical and near-vertical lines, both ways.
      {TPointXY(0, 0), TPointXY(0, 10), TPointXY(1, 5), 0.5},
      {TPointXY(0, 0), TPointXY(0, 10), TPointXY(1, -5), -0.5},
      {TPointXY(0, 10), TPointXY(0, 0), TPointXY(-1, 15), -0.5},
      {TPointXY(0, 0), TPointXY(1e-9, 10), TPointXY(0, 25), 2.5},
      {TPointXY(0, 0), TPointXY(0.001, 10), TPointXY(0.0005, 5), 0.5},
      {TPointXY(0, 0), TPointXY(-0.001, 10), TPointXY(0, -10), -1.0},
      {TPointXY(0, 0), TPointXY(4, 4), TPointXY(-1, -1), -0.25},
  };
  for (const auto& c : cases) {
    const TLine line(c.a, c.b);
    EXPECT_NEAR(line.PointToOffset(c.p), c.offset, 1e-6)
        << c.a.getX() << "," << c.a.getY() << " " << c.p.getX() << "," << c.p.getY();
  }
  // OffsetToPoint goes the other way, a + t·(b − a): (2,1) + 0.5·(4,3) = (4,2.5), and t −1 on
  // (0,0)→(0,8) gives (0,−8).
  EXPECT_PT_NEAR(TLine(TPointXY(0, 0), TPointXY(0, 8)).OffsetToPoint(0.25), 0, 2, 1e-12);
  EXPECT_PT_NEAR(TLine(TPointXY(0, 0), TPointXY(0, 8)).OffsetToPoint(-1), 0, -8, 1e-12);
  EXPECT_PT_NEAR(TLine(TPointXY(2, 1), TPointXY(6, 4)).OffsetToPoint(0.5), 4, 2.5, 1e-12);
}

TEST_F(Line, MeasuresAndCrossings) {
  const TLine diagonal(TPointXY(0, 0), TPointXY(10, 10));
  // out starts at (−1,−1) so that the parallel case below can show that a failed crossing leaves
  // it untouched.
  TPointXY out(-1, -1);
  EXPECT_TRUE(diagonal.IntersectPt(TLine(TPointXY(0, 10), TPointXY(10, 0)), &out));
  EXPECT_PT_NEAR(out, 5, 5, 1e-12);
  EXPECT_TRUE(diagonal.IntersectPt(TLine(TPointXY(3, -4), TPointXY(3, 9)), &out));
  EXPECT_PT_NEAR(out, 3, 3, 1e-12);
  out.SetXY(-1, -1);
  EXPECT_FALSE(TLine(TPointXY(0, 0), TPointXY(5, 0))
                   .IntersectPt(TLine(TPointXY(0, 2), TPointXY(5, 2)), &out));
  EXPECT_PT_NEAR(out, -1, -1, 0);

  const TLine base(TPointXY(0, 0), TPointXY(10, 0));
  // With the second argument true, (11,0) past the end is rejected even within 1e-5. With it
  // false, the same point passes at tolerance 0, but (5,1) off the line still fails.
  EXPECT_TRUE(base.OnLine(TPointXY(5, 0.000001), true, 1e-5));
  EXPECT_FALSE(base.OnLine(TPointXY(11, 0), true, 1e-5));
  EXPECT_TRUE(base.OnLine(TPointXY(11, 0), false, 0));
  EXPECT_FALSE(base.OnLine(TPointXY(5, 1), false, 0));

  const TLine vertical(TPointXY(1, 0), TPointXY(1, 5));
  // A vertical line reports a slope of 1e8.
  EXPECT_EQ(vertical.Slope(), 1e8);
  EXPECT_PT_NEAR(vertical.ClosestPt(TPointXY(4, 2)), 1, 2, 1e-7);
  EXPECT_DOUBLE_EQ(vertical.Length(), 5);
  EXPECT_DOUBLE_EQ(vertical.Cord_Length(), 5);
  EXPECT_NEAR(vertical.Angle(true), kPi / 2, 1e-12);
  // Angle(true) follows flip-y: +π/2 with it on and −π/2 after turning it off. Angle(false) stays
  // at +π/2.
  TPoint2D::set_FlipY(false);
  EXPECT_NEAR(vertical.Angle(true), -kPi / 2, 1e-12);
  EXPECT_NEAR(vertical.Angle(false), kPi / 2, 1e-12);
  EXPECT_PT_NEAR(vertical.midPt(), 1, 2.5, 0);

  const TCadRect extents = TLine(TPointXY(5, 1), TPointXY(2, 7)).GetExtents();
  EXPECT_PT_NEAR(extents.MinPtVal(), 2, 1, 0);
  EXPECT_PT_NEAR(extents.MaxPtVal(), 5, 7, 0);

  // In long-lat mode Length becomes a long-lat distance in the set units, while Cord_Length stays
  // the plain coordinate distance of 1.
  TPoint2D::set_longlat(true);
  TPoint2D::setDistUnits(3);
  const TLine degree(TPointXY(0, 0), TPointXY(1, 0));
  EXPECT_NEAR(degree.Length(), 6371 * kDeg, 1e-9);
  EXPECT_DOUBLE_EQ(degree.Cord_Length(), 1);
}

TEST_F(Line, EqualityIsPointwiseAndDirected) {
  const TLine line(TPointXY(0, 0), TPointXY(4, 3));
  // Ends are compared in order and within a tolerance: offsets of 9e-6 still match, 0.001 does
  // not, and the reversed line differs.
  EXPECT_TRUE(line == TLine(TPointXY(0.000009, 0), TPointXY(4, 3.000009)));
  EXPECT_FALSE(line == TLine(TPointXY(4, 3), TPointXY(0, 0)));
  EXPECT_FALSE(line == TLine(TPointXY(0, 0), TPointXY(4, 3.001)));
  EXPECT_TRUE(TLine() == Line_Null());
  EXPECT_FALSE(line == Line_Null());
}

TEST(LineEnds, PointersCoordinatesAndBadEnds) {
  TPointXY a(1, 1), b(2, 2), c(3, 3);
  TLine line(&a, &b, false);
  EXPECT_EQ(line.getPointPtr(1), &a);
  EXPECT_EQ(line.getPointPtr(2), &b);
  // Index 3 names no end and reads as the shared TPoint2D::NullPt. Index 0 below is taken as the
  // first end.
  EXPECT_EQ(line.getPointPtr(3), &TPoint2D::NullPt());
  line.setPointPtr(2, &c);
  EXPECT_EQ(line.Pt2(), &c);
  line.setPointPtr(0, &a);
  EXPECT_EQ(line.Pt1(), &a);
  // setPoint and setpoints write through to the borrowed points, so a and c change. Index 5 writes
  // nothing, and NullPt stays at (0,0).
  line.setPoint(1, TPointXY(7, 8));
  EXPECT_PT_NEAR(a, 7, 8, 0);
  line.setPoint(5, TPointXY(9, 9));
  EXPECT_PT_NEAR(TPoint2D::NullPt(), 0, 0, 0);
  line.setpoints(TPointXY(-1, -2), TPointXY(-3, -4));
  EXPECT_PT_NEAR(a, -1, -2, 0);
  EXPECT_PT_NEAR(c, -3, -4, 0);

  TLine copyInto(TPointXY(0, 0), TPointXY(0, 0));
  TPointXY0* first = copyInto.Pt1();
  // Assignment copies coordinates into the existing ends: Pt1 keeps its address, and Pt2 reads
  // (−3,−4).
  copyInto = line;
  EXPECT_EQ(copyInto.Pt1(), first);
  EXPECT_PT_NEAR(copyInto.Pt2Val(), -3, -4, 0);

  // An end without a point reads as (0,0) and takes no coordinates.
  TLine open(nullptr, &b, false);
  EXPECT_PT_NEAR(open.Pt1Val(), 0, 0, 0);
  open.setpoints(TPointXY(5, 5), TPointXY(6, 6));
  EXPECT_PT_NEAR(b, 6, 6, 0);
  // Only the end with a point took (6,6), so the chord runs from (0,0): √(36 + 36) = √72.
  EXPECT_DOUBLE_EQ(open.Cord_Length(), std::sqrt(72.0));
}

TEST(LineEnds, OwnershipOfThePoints) {
  CountedPt::alive = 0;
  {
    // The copy of an owning line gets its own points. alive back at 0 after the block shows that
    // both lines destroyed theirs.
    TLine owner(new CountedPt(0, 0), new CountedPt(1, 1), true);
    const TLine copy(owner);
    EXPECT_NE(copy.Pt1(), owner.Pt1());
    EXPECT_PT_NEAR(copy.Pt2Val(), 1, 1, 0);
  }
  EXPECT_EQ(CountedPt::alive, 0);

  CountedPt borrowed(2, 2);
  { TLine borrower(&borrowed, &borrowed, false); }
  EXPECT_EQ(CountedPt::alive, 1);
  {
    TLine twice(new CountedPt(0, 0), nullptr, true);
    // Both ends now hold the same owned point. alive stays at 1, so that point was destroyed once.
    twice.setPointPtr(2, twice.Pt1());
  }
  EXPECT_EQ(CountedPt::alive, 1);
}

TEST(LineEnds, SharedEndsOutliveTheLine) {
  TSharedPt::ClearShareCodes();
  TPointXY0* held = TSharedPt::CreatePt(false);
  held->SetXY(4, 5);
  {
    TLine line;
    // SharePt makes end 1 the shared point and marks it shared. Leaving the block unshares it and
    // leaves its coordinates readable. Index 7 names no end.
    line.SharePt(1, &held);
    ASSERT_TRUE(held->IsShareable());
    EXPECT_EQ(line.Pt1(), held);
    EXPECT_TRUE(held->IsShared());
    EXPECT_PT_NEAR(line.Pt1Val(), 4, 5, 0);
    line.SharePt(7, &held);
  }
  EXPECT_FALSE(held->IsShared());
  EXPECT_DOUBLE_EQ(held->getX(), 4);

  // A line that borrows its points leaves them to their owner.
  TPointXY mine(1, 1), other(2, 2);
  TLine borrower(&mine, &other, false);
  // A borrowing line ignores SharePt: its first end stays mine, and held stays unshared.
  borrower.SharePt(1, &held);
  EXPECT_EQ(borrower.Pt1(), &mine);
  EXPECT_FALSE(held->IsShared());
  // DeletePt frees the point and nulls the handle.
  TSharedPt::DeletePt(&held);
  EXPECT_EQ(held, nullptr);
}

}  // namespace
