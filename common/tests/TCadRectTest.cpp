/*
 * Tests TCadRect and TCadRect_limited through their observable corners. The cases cover corner
 * setters that reorder min and max, and a static rotation frame that SetPoints and Expand work in
 * and unrotate takes back. They also cover distances and tolerant containment (including long/lat
 * scaling), symmetric overlap, intersection, border crossing of a segment, size setters with an
 * aspect ratio, clamping to limits, rotated and matrix-transformed bounding boxes, and the
 * by-value operators. Each expectation fixes a worked number for the method it calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "TCadRect.h"
#include "TLine.h"
#include "TPoint2D.h"
#include "TvgMatrix.h"

namespace {

using wuxtest::kPi;

using wuxtest::PointSettingsTest;

// Corners may be given in any order; Rect(5, 1, 2, 7) comes out as 2,1 to 5,7.
TCadRect Rect(double x0, double y0, double x1, double y1) {
  return TCadRect(TPointXY(x0, y0), TPointXY(x1, y1));
}

class Rectangle : public PointSettingsTest {};

TEST_F(Rectangle, SettingKeepsTheCornersInOrder) {
  TCadRect r = Rect(5, 1, 2, 7);
  EXPECT_RECT_NEAR(r, 2, 1, 5, 7, 0);
  // A new MinX of 9 lies past MaxX 5, so the old maximum becomes the minimum: x spans 5..9.
  // set_MaxY(0) below MinY 1 likewise gives 0..1.
  r.set_MinX(9);
  EXPECT_RECT_NEAR(r, 5, 1, 9, 7, 0);
  r.set_MaxY(0);
  EXPECT_RECT_NEAR(r, 5, 0, 9, 1, 0);
  r.set_MinY(-3);
  r.set_MaxX(6);
  EXPECT_RECT_NEAR(r, 5, -3, 6, 1, 0);

  // set_MinPt and set_MaxPt store the corners unordered, yet Width, Height and CalcArea still come
  // out positive: 2, 2 and 4.
  TCadRect inverted;
  inverted.set_MinPt(TPointXY(3, 3));
  inverted.set_MaxPt(TPointXY(1, 1));
  EXPECT_EQ(inverted.Width(), 2);
  EXPECT_EQ(inverted.Height(), 2);
  EXPECT_EQ(inverted.CalcArea(), 4);

  // Expand returns true only when the box grows: (6, 0) already lies in x 5..10, y -3..10.
  EXPECT_TRUE(r.Expand(TPointXY(10, 10)));
  EXPECT_FALSE(r.Expand(TPointXY(6, 0)));
  EXPECT_RECT_NEAR(r, 5, -3, 10, 10, 0);
  EXPECT_TRUE(r.Expand(Rect(0, 0, 1, 1)));
  EXPECT_RECT_NEAR(r, 0, -3, 10, 10, 0);
  // ExpandX takes only the x extent of its argument, and ExpandY only the y extent.
  EXPECT_TRUE(r.ExpandX(Rect(-2, -20, 12, 20)));
  EXPECT_RECT_NEAR(r, -2, -3, 12, 10, 0);
  EXPECT_TRUE(r.ExpandY(Rect(-2, -20, 12, 20)));
  EXPECT_RECT_NEAR(r, -2, -20, 12, 20, 0);

  TCadRect copy;
  // CopyPts copies the corners as stored (3,3 then 1,1), while setRect orders them.
  copy.CopyPts(&inverted);
  EXPECT_RECT_NEAR(copy, 3, 3, 1, 1, 0);
  copy.setRect(inverted);
  EXPECT_RECT_NEAR(copy, 1, 1, 3, 3, 0);
  *copy.MaxPt() = TPointXY(4, 4);
  EXPECT_EQ(copy.MaxX(), 4);
}

TEST_F(Rectangle, RotationFrameAndUnrotate) {
  // With a quarter turn set, SetPoints stores points in the turned frame, turning them by minus
  // the angle: (1, 0) becomes (0, -1).
  TCadRect::set_rotate(true, kPi / 2);
  EXPECT_EQ(TCadRect::get_Angle(), kPi / 2);
  TCadRect r;
  r.SetPoints(TPointXY(1, 0), TPointXY(1, 0));
  EXPECT_PT_NEAR(r.MinPtVal(), 0, -1, 1e-15);

  // Gather the extents of a world rectangle in the turned frame, then take
  // them back: a quarter turn gives the world box exactly.
  TCadRect gathered;
  // Turned, (4,2) becomes (2,-4), (0,2) becomes (2,0) and (4,0) becomes (0,-4), so the gathered
  // box is x 0..2, y -4..0.
  gathered.SetPoints(TPointXY(0, 0), TPointXY(4, 2));
  gathered.Expand(TPointXY(0, 2));
  gathered.Expand(TPointXY(4, 0));
  EXPECT_RECT_NEAR(gathered, 0, -4, 2, 0, 1e-12);
  EXPECT_RECT_NEAR(gathered.unrotate(), 0, 0, 4, 2, 1e-12);
  // With rotation off, SetPoints stores the points as given and unrotate changes nothing.
  TCadRect::set_rotate(false, 0);
  r.SetPoints(TPointXY(1, 0), TPointXY(1, 0));
  EXPECT_PT_NEAR(r.MinPtVal(), 1, 0, 0);
  EXPECT_RECT_NEAR(Rect(1, 2, 3, 4).unrotate(), 1, 2, 3, 4, 0);

  // Any angle: the result holds every point gathered.
  const double a = kPi / 6;
  const TPointXY points[] = {TPointXY(0, 0), TPointXY(4, 0), TPointXY(4, 2), TPointXY(0, 2),
                             TPointXY(1, 1)};
  // At 30 degrees the box gathered in the turned frame, taken back, is wider than the 4 by 2 world
  // box but must still contain every point.
  TCadRect::set_rotate(true, a);
  TCadRect turned;
  turned.SetPoints(points[0], points[0]);
  for (const TPointXY& p : points) turned.Expand(p);
  const TCadRect world = turned.unrotate();
  TCadRect::set_rotate(false, 0);
  for (const TPointXY& p : points) EXPECT_TRUE(world.ContainsPt(p, 1e-9));
  // The box of the turned frame's corners, taken back by the angle.
  const double c = std::cos(a), s = std::sin(a);
  // For a = 30 degrees, w is about 4.464 and h about 3.732. The expected world size is then about
  // 5.732 by 5.464.
  const double w = 4 * c + 2 * s, h = 4 * s + 2 * c;  // turned frame size
  EXPECT_NEAR(world.Width(), w * c + h * s, 1e-12);
  EXPECT_NEAR(world.Height(), w * s + h * c, 1e-12);
}

// Inside, NearestDist gives the distance to the nearest side: (5,9) gives 1. Outside beside a side
// it gives the gap to that side: (12,5) gives 2. Past a corner it gives the straight distance to
// the corner: (-3,-4) gives 5.
TEST_F(Rectangle, NearestDistances) {
  const TCadRect r = Rect(0, 0, 10, 10);
  const struct {
    TPointXY p;
    double d;
  } cases[] = {
      {TPointXY(5, 5), 5},   {TPointXY(-3, 5), 3},  {TPointXY(-3, -4), 5}, {TPointXY(13, 14), 5},
      {TPointXY(-3, 14), 5}, {TPointXY(13, -4), 5}, {TPointXY(5, 12), 2},  {TPointXY(5, -1), 1},
      {TPointXY(1, 5), 1},   {TPointXY(5, 9), 1},   {TPointXY(12, 5), 2},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(r.NearestDist(c.p), c.d) << c.p.getX() << "," << c.p.getY();
}

TEST_F(Rectangle, ContainsPoints) {
  const TCadRect r = Rect(0, 0, 10, 10);
  // An explicit tolerance widens the box. A tolerance of -1 uses a small default: 9e-6 outside is
  // accepted and 2e-5 is refused.
  EXPECT_TRUE(r.ContainsPt(TPointXY(10.5, 5), 1));
  EXPECT_FALSE(r.ContainsPt(TPointXY(10.5, 5), 0.2));
  EXPECT_TRUE(r.ContainsPt(TPointXY(10.000009, 5), -1));
  EXPECT_FALSE(r.ContainsPt(TPointXY(10.00002, 5), -1));
  EXPECT_TRUE(r.ContainsPt(TPointXY(0, 0), 0));
  TCadRect infinite;
  // An infinite-extents rectangle contains any point and counts as valid.
  infinite.set_InfinExtents(true);
  EXPECT_TRUE(infinite.ContainsPt(TPointXY(1e9, -1e9), 0));
  EXPECT_TRUE(infinite.valid());
  EXPECT_TRUE(r.valid());
  // A box 1e-6 wide and 0 high is not valid.
  EXPECT_FALSE(Rect(1, 1, 1.000001, 1).valid());
}

// Near the poles a degree of longitude is short, so the tolerance reaches
// further in x.
TEST_F(Rectangle, ContainsPointsAtHighLatitudes) {
  // With long/lat on, the tolerance is a distance, and d is the distance from the east point to
  // the rectangle's side at the same latitude. So 1.01 d reaches the point and 0.5 d does not.
  TPoint2D::set_longlat(true);
  TPoint2D::setDistUnits(0);
  const TCadRect r = Rect(0, 80, 1, 81);
  const TPointXY east(1.3, 80.5);
  const double d = TPoint2D(east).Distance(TPointXY(1, 80.5));
  EXPECT_TRUE(r.ContainsPt(east, d * 1.01));
  EXPECT_FALSE(r.ContainsPt(east, d * 0.5));
  // Near the south pole, 169 degrees of longitude lie within a tolerance of 2000 in these units.
  EXPECT_TRUE(Rect(0, -89.999, 1, -89.99).ContainsPt(TPointXY(170, -89.995), 2000));
  const TCadRect beside = Rect(1.3, 80.4, 2, 80.6);
  EXPECT_TRUE(r.ContainsRect(&beside, d * 1.01));
  EXPECT_FALSE(r.ContainsRect(&beside, d * 0.5));
}

// The overlap pre-test is the same whichever rectangle is asked, and never
// calls overlapping rectangles disjoint.
TEST_F(Rectangle, OverlapIsSymmetric) {
  const TCadRect r = Rect(0, 0, 10, 10);
  const struct {
    TCadRect other;
    double tol;
    bool overlap;
  } cases[] = {
      {Rect(9.5, 0, 12, 1), -1, true},       {Rect(-10.5, 0, -0.5, 1), -1, false},
      {Rect(5, 5, 20, 20), -1, true},        {Rect(20, 20, 30, 30), -1, false},
      {Rect(2, 2, 3, 3), -1, true},          {Rect(-5, -5, 15, 15), -1, true},
      {Rect(10, 0, 12, 1), 0, true},         {Rect(10.000005, 0, 12, 1), -1, true},
      {Rect(10.1, 0, 12, 1), -1, false},     {Rect(10.1, 0, 12, 1), 0.2, true},
      {Rect(-2, 10.1, -0.1, 12), 0.2, true}, {Rect(-2, 10.1, -0.1, 12), 0.05, false},
      {Rect(0, -3, 10, -0.5), 1, true},      {Rect(0, -3, 10, -0.5), 0.4, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(r.ContainsRect(&c.other, c.tol), c.overlap)
        << c.other.MinX() << "," << c.other.MinY() << " tol " << c.tol;
    EXPECT_EQ(c.other.ContainsRect(&r, c.tol), c.overlap);
  }
  TCadRect infinite;
  infinite.set_InfinExtents(true);
  EXPECT_TRUE(r.ContainsRect(&infinite, 0));
  EXPECT_TRUE(infinite.ContainsRect(&r, 0));
  // A null rectangle never overlaps.
  EXPECT_FALSE(r.ContainsRect(nullptr, 0));
}

TEST_F(Rectangle, IntersectionIsNeverInverted) {
  const TCadRect r = Rect(0, 0, 10, 10);
  EXPECT_RECT_NEAR(r.Intersect(Rect(5, 5, 20, 20)), 5, 5, 10, 10, 0);
  // Disjoint rectangles intersect to the all-zero NullRect rather than an inverted box.
  EXPECT_RECT_NEAR(r.Intersect(Rect(20, 20, 30, 30)), 0, 0, 0, 0, 0);
  EXPECT_TRUE(r.Intersect(Rect(20, 20, 30, 30)) == NullRect());
  EXPECT_RECT_NEAR(r.Intersect(Rect(-10.5, 0, -0.5, 1)), 0, 0, 0, 0, 0);
  EXPECT_RECT_NEAR(r.Intersect(Rect(9.5, 2, 12, 3)), 9.5, 2, 10, 3, 0);
  // Within the tolerance but apart: they meet in the middle of the gap.
  const TCadRect touching = r.Intersect(Rect(10.000004, 2, 12, 3));
  EXPECT_LE(touching.MinX(), touching.MaxX());
  EXPECT_NEAR(touching.MinX(), 10.000002, 1e-12);
  EXPECT_RECT_NEAR(touching, 10.000002, 2, 10.000002, 3, 1e-12);

  TCadRect infinite;
  infinite.set_InfinExtents(true);
  // Intersecting with an infinite rectangle returns the finite one, not flagged infinite.
  EXPECT_RECT_NEAR(r.Intersect(infinite), 0, 0, 10, 10, 0);
  EXPECT_FALSE(r.Intersect(infinite).InfinExtents());
  EXPECT_RECT_NEAR(infinite.Intersect(Rect(5, 5, 20, 20)), 5, 5, 20, 20, 0);
}

// IntersectPt reports where a segment with one end inside crosses the border. A segment with both
// ends outside (crossing twice) or both inside yields false and leaves out untouched at (-1, -1).
TEST_F(Rectangle, BorderCrossingOfASegment) {
  const TCadRect r = Rect(0, 0, 10, 10);
  const struct {
    TPointXY a;
    TPointXY b;
    bool found;
    double x;
    double y;
  } cases[] = {
      {TPointXY(5, 5), TPointXY(15, 5), true, 10, 5},
      {TPointXY(-5, 5), TPointXY(15, 5), false, -1, -1},
      {TPointXY(5, 5), TPointXY(5, -5), true, 5, 0},
      {TPointXY(5, 15), TPointXY(5, 5), true, 5, 10},
      {TPointXY(-5, 5), TPointXY(5, 5), true, 0, 5},
      {TPointXY(2, 2), TPointXY(3, 3), false, -1, -1},
      {TPointXY(5, 5), TPointXY(15, 15), true, 10, 10},
  };
  for (const auto& c : cases) {
    TPointXY out(-1, -1);
    EXPECT_EQ(r.IntersectPt(TLine(c.a, c.b), &out), c.found) << c.a.getX() << "," << c.a.getY();
    EXPECT_PT_NEAR(out, c.x, c.y, 1e-6);
  }
}

TEST_F(Rectangle, DimensionAndAspectSetters) {
  TCadRect r = Rect(0, 0, 10, 10);
  TPointXY d(4, 2);
  // set_Dimensions keeps the centre (5,5): a 4 by 2 size gives 3..7 by 4..6. A size with a zero
  // component leaves the rectangle as it is and returns the current size.
  EXPECT_PT_NEAR(r.set_Dimensions(d), 4, 2, 0);
  EXPECT_RECT_NEAR(r, 3, 4, 7, 6, 0);
  TPointXY flat(0, 2);
  EXPECT_PT_NEAR(r.set_Dimensions(flat), 4, 2, 0);
  EXPECT_RECT_NEAR(r, 3, 4, 7, 6, 0);

  const struct {
    bool fit;
    double w;
    double h;
  } aspects[] = {{true, 4, 2}, {false, 8, 4}};
  for (const auto& c : aspects) {
    TCadRect s = Rect(0, 0, 10, 10);
    TPointXY want(4, 4);
    EXPECT_PT_NEAR(s.set_Dimensions_aspect(want, 2, c.fit), c.w, c.h, 1e-12);
    EXPECT_PT_NEAR(s.dimensions(), c.w, c.h, 1e-12);
    EXPECT_DOUBLE_EQ(s.midX(), 5);
    EXPECT_DOUBLE_EQ(s.midY(), 5);
  }
}

// aspectX keeps the dragged width and derives the height (4 gives height 2), while aspectY keeps
// the height (3 gives width 6). Signs follow the drag direction. set_Point_aspect keeps the box
// within the dragged corner: (10,2) gives 4 by 2, since width 10 would need height 5. A zero drag
// in either axis gives an empty box. Aspect 0 takes the dragged corner as it is.
TEST_F(Rectangle, DraggedCornersWithAnAspect) {
  const struct {
    int setter;  // 0 aspectX, 1 aspectY, 2 set_Point_aspect
    TPointXY b;
    double aspect;
    double x0, y0, x1, y1;
  } cases[] = {
      {0, TPointXY(4, 10), 2, 0, 0, 4, 2},     {0, TPointXY(-4, -10), 2, -4, -2, 0, 0},
      {1, TPointXY(10, 3), 2, 0, 0, 6, 3},     {1, TPointXY(-10, -3), 2, -6, -3, 0, 0},
      {2, TPointXY(4, 10), 2, 0, 0, 4, 2},     {2, TPointXY(10, 2), 2, 0, 0, 4, 2},
      {2, TPointXY(-10, -2), 2, -4, -2, 0, 0}, {2, TPointXY(5, 0), 2, 0, 0, 0, 0},
      {2, TPointXY(0, 5), 2, 0, 0, 0, 0},      {2, TPointXY(0, 0), 2, 0, 0, 0, 0},
      {0, TPointXY(4, 10), 0, 0, 0, 4, 10},    {2, TPointXY(4, 10), 0, 0, 0, 4, 10},
  };
  for (const auto& c : cases) {
    TCadRect r;
    TPointXY b(c.b);
    if (c.setter == 0) r.SetPoints_aspectX(TPointXY(0, 0), b, c.aspect);
    if (c.setter == 1) r.SetPoints_aspectY(TPointXY(0, 0), b, c.aspect);
    if (c.setter == 2) r.set_Point_aspect(TPointXY(0, 0), b, c.aspect);
    EXPECT_RECT_NEAR(r, c.x0, c.y0, c.x1, c.y1, 1e-12);
    EXPECT_TRUE(std::isfinite(r.MinX()) && std::isfinite(r.MaxY()));
  }
}

TEST_F(Rectangle, LimitedRectangleStaysInsideItsLimits) {
  const TCadRect limits = Rect(0, 0, 10, 10);
  TCadRect_limited r(TPointXY(2, 2), TPointXY(4, 4));
  TPointXY offset(10, 0);
  // Move returns a moved copy and leaves r in place, so each later move starts again from 2..4.
  EXPECT_RECT_NEAR(r.Move(offset), 12, 2, 14, 4, 0);  // no limits yet
  // Once limits are set, Move clips the offset so the result stays within 0..10 and writes the
  // clipped offset back. An x move of 10 becomes 6, and (-3, 20) becomes (-2, 6).
  r.setLimits(&limits);
  const struct {
    TPointXY offset;
    double ox, oy;
  } moves[] = {
      {TPointXY(10, 0), 6, 0},
      {TPointXY(-5, -5), -2, -2},
      {TPointXY(1, 1), 1, 1},
      {TPointXY(-3, 20), -2, 6},
  };
  for (const auto& m : moves) {
    TPointXY o(m.offset);
    EXPECT_RECT_NEAR(r.Move(o), 2 + m.ox, 2 + m.oy, 4 + m.ox, 4 + m.oy, 0);
    EXPECT_PT_NEAR(o, m.ox, m.oy, 0);
  }
  // Larger than the limits: flush with their maximum side.
  TCadRect_limited wide(TPointXY(-5, 0), TPointXY(15, 2));
  wide.setLimits(&limits);
  TPointXY left(-1, 0);
  // A rectangle wider than its limits ends flush with their maximum side: x -10..10.
  EXPECT_RECT_NEAR(wide.Move(left), -10, 0, 10, 2, 0);

  TPointXY a(-3, 4), b(12, 11);
  // setpoints clamps both given points into the limits and writes them back.
  r.setpoints(a, b);
  EXPECT_PT_NEAR(a, 0, 4, 0);
  EXPECT_PT_NEAR(b, 10, 10, 0);
  EXPECT_RECT_NEAR(r, 0, 4, 10, 10, 0);

  TCadRect_limited view(TPointXY(4, 4), TPointXY(6, 6));
  view.setLimits(&limits);
  TPointXY size(20, 10);
  // A size of 20 by 10 is larger than the limits, so it is scaled down to 10 by 5, keeping the
  // ratio. It stays centred on 5,5, and the size argument is written back too.
  EXPECT_PT_NEAR(view.set_Dimensions(size), 10, 5, 1e-12);
  EXPECT_PT_NEAR(size, 10, 5, 1e-12);
  EXPECT_RECT_NEAR(view, 0, 2.5, 10, 7.5, 1e-12);
  TPointXY none(0, 0);
  EXPECT_PT_NEAR(view.set_Dimensions(none), 10, 5, 1e-12);

  // The rectangle has zero width and sits on the limit. Growing it must give finite numbers and
  // stay within x 10.
  TCadRect_limited edge(TPointXY(10, 4), TPointXY(10, 6));
  edge.setLimits(&limits);
  TPointXY grow(4, 4);
  edge.set_Dimensions(grow);
  EXPECT_TRUE(std::isfinite(grow.getX()) && std::isfinite(grow.getY()));
  EXPECT_LE(edge.MaxX(), 10.0);

  TPointXY dragged(20, 20);
  TCadRect_limited drag;
  drag.setLimits(&limits);
  // The dragged corner is first clamped to (10,10); aspect 2 then gives 10 by 5.
  drag.set_Point_aspect(TPointXY(0, 0), dragged, 2);
  EXPECT_PT_NEAR(dragged, 10, 10, 0);
  EXPECT_RECT_NEAR(drag, 0, 0, 10, 5, 1e-12);

  // With limits cleared, nothing is clamped.
  drag.setLimits(nullptr);
  TPointXY free(20, 20);
  drag.setpoints(a, free);
  EXPECT_PT_NEAR(free, 20, 20, 0);
}

// Rotate returns the box holding all four turned corners. A 2 by 2 square turned by 45 degrees
// about its centre reaches sqrt 2 from the centre. A 4 by 2 box turned a quarter turn about the
// origin spans x -2..0, y 0..4. An angle of 1e-9 must leave the box exactly unchanged.
TEST_F(Rectangle, TurnedAndTransformedRectanglesHoldAllFourCorners) {
  const TCadRect square = Rect(0, 0, 2, 2);
  const TPointXY centre(1, 1);
  EXPECT_RECT_NEAR(square.Rotate(centre, kPi / 2), 0, 0, 2, 2, 1e-12);
  const double half = std::sqrt(2.0);
  EXPECT_RECT_NEAR(square.Rotate(centre, kPi / 4), 1 - half, 1 - half, 1 + half, 1 + half, 1e-12);
  EXPECT_RECT_NEAR(Rect(0, 0, 4, 2).Rotate(TPointXY(0, 0), kPi / 2), -2, 0, 0, 4, 1e-12);
  EXPECT_RECT_NEAR(square.Rotate(centre, 1e-9), 0, 0, 2, 2, 0);

  const TCadRect r = Rect(0, 0, 4, 4);
  // The linear part scales about the rectangle's centre, 2,2, not the origin: half scale gives
  // 1..3, and double x gives -2..6. The last two entries translate.
  EXPECT_RECT_NEAR(r.transform_matrix(TvgMatrix(0.5, 0, 0, 0.5, 0, 0)), 1, 1, 3, 3, 1e-12);
  EXPECT_RECT_NEAR(r.transform_matrix(TvgMatrix(2, 0, 0, 1, 0, 0)), -2, 0, 6, 4, 1e-12);
  EXPECT_RECT_NEAR(r.transform_matrix(TvgMatrix(1, 0, 0, 1, 5, -1)), 5, -1, 9, 3, 1e-12);
  const double c = std::cos(kPi / 4), s = std::sin(kPi / 4);
  const TCadRect turned = Rect(0, 0, 2, 2).transform_matrix(TvgMatrix(c, s, -s, c, 0, 0));
  EXPECT_RECT_NEAR(turned, 1 - half, 1 - half, 1 + half, 1 + half, 1e-12);
}

TEST_F(Rectangle, RectanglesByValueAndCorners) {
  const TCadRect r = Rect(0, 0, 10, 4);
  TPointXY offset(1, 2);
  EXPECT_RECT_NEAR(r.Move(offset), 1, 2, 11, 6, 0);
  // The operator scales about the centre 5,2: width 10 by 0.5 gives 2.5..7.5, and height 4 by 2
  // gives -2..6.
  EXPECT_RECT_NEAR(r * TPoint2D(0.5, 2.0), 2.5, -2, 7.5, 6, 0);
  // Adding and subtracting work corner by corner: minimum with minimum and maximum with maximum,
  // so subtraction gives 0-1, 0-1, 10-2, 4-2.
  EXPECT_RECT_NEAR(r + Rect(1, 1, 2, 2), 1, 1, 12, 6, 0);
  EXPECT_RECT_NEAR(r - Rect(1, 1, 2, 2), -1, -1, 8, 2, 0);
  // Convert flips y here and returns the box unchanged once FlipY is off.
  EXPECT_RECT_NEAR(r.Convert(), 0, -4, 10, 0, 0);
  TPoint2D::set_FlipY(false);
  EXPECT_RECT_NEAR(r.Convert(), 0, 0, 10, 4, 0);
  // With FlipY off, the low side is the larger y: LowY is 4 and LowLeft is (0,4). With FlipY on,
  // LowLeft is (0,0).
  EXPECT_EQ(r.LowY(), 4);
  EXPECT_EQ(r.HighY(), 0);
  EXPECT_PT_NEAR(r.LowLeft(), 0, 4, 0);
  EXPECT_PT_NEAR(r.HighRight(), 10, 0, 0);
  TPoint2D::set_FlipY(true);
  EXPECT_PT_NEAR(r.LowLeft(), 0, 0, 0);
  EXPECT_PT_NEAR(r.HighLeft(), 0, 4, 0);
  EXPECT_PT_NEAR(r.LowRight(), 10, 0, 0);
  EXPECT_PT_NEAR(r.TopLeft(), 0, 4, 0);
  EXPECT_PT_NEAR(r.BottomRight(), 10, 0, 0);
  // CalcDimensions gives twice the offset of the point from the centre (5,2): 2 x 3 by 2 x 2.
  EXPECT_PT_NEAR(r.CalcDimensions(TPointXY(8, 0)), 6, 4, 0);

  // The x-side lines run from the top corner down; the y-side lines run left to right.
  EXPECT_TRUE(r.MaxXLine() == TLine(TPointXY(10, 4), TPointXY(10, 0)));
  EXPECT_TRUE(r.MinXLine() == TLine(TPointXY(0, 4), TPointXY(0, 0)));
  EXPECT_TRUE(r.MaxYLine() == TLine(TPointXY(0, 4), TPointXY(10, 4)));
  EXPECT_TRUE(r.MinYLine() == TLine(TPointXY(0, 0), TPointXY(10, 0)));

  TCadRect moved = r;
  moved.set_MidPt(TPointXY(0, 0));
  EXPECT_RECT_NEAR(moved, -5, -2, 5, 2, 0);
  TPointXY mid;
  moved.MidPoint(&mid);
  EXPECT_PT_NEAR(mid, 0, 0, 0);
  // MidPoint accepts a null output.
  moved.MidPoint(nullptr);

  // Equality allows a small difference: 5e-6 counts as equal, 0.1 does not.
  EXPECT_TRUE(r == Rect(0.000005, 0, 10, 4.000005));
  EXPECT_FALSE(r == Rect(0, 0, 10, 4.1));
  EXPECT_RECT_NEAR(NullRect(), 0, 0, 0, 0, 0);
  EXPECT_FALSE(NullRect().InfinExtents());
  // infinRect is a finite ±1e8 box and does not set the infinite flag.
  EXPECT_RECT_NEAR(infinRect(), -1e8, -1e8, 1e8, 1e8, 0);
  EXPECT_FALSE(infinRect().InfinExtents());
}

}  // namespace
