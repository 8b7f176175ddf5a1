/*
 * Checks that each transform (move, rotate, resize, skew, flip about a slanted line) puts every
 * point of a three-point TestEntity where a hand-written formula says, under both TPoint2D FlipY
 * settings. It also checks the sequence of transform kinds recorded in TestEntity::kinds. Further
 * tests cover the rotation matrix, a shared point moving once whether two entities or two slots
 * hold it, and share codes restoring sharing. The rest cover gradient points, unusable entities
 * and exclusions. PointSettingsTest fixtures and PointSettingsGuard restore the global point
 * settings around the tests that change them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "TPoint2D.h"
#include "TSharedPt.h"
#include "TestEntity.h"
#include "WuxDrawComposite.h"

namespace {

using wuxtest::kPi;
using wuxtest::TestEntity;

const std::vector<TPointXY> kShape{TPointXY(1, 2), TPointXY(4, -1), TPointXY(-3, 5)};

// Where a point appears on a screen whose y runs down, and back.
TPointXY ToScreen(const TPointXY& p, bool flipY) {
  return TPointXY(p.getX(), flipY ? -p.getY() : p.getY());
}
// Negating y is its own inverse, so the way back reuses ToScreen.
TPointXY FromScreen(const TPointXY& s, bool flipY) {
  return ToScreen(s, flipY);
}

// p turned about c by a, counter-clockwise as seen on the screen.
TPointXY TurnedOnScreen(const TPointXY& p, const TPointXY& c, double a, bool flipY) {
  const TPointXY sp = ToScreen(p, flipY), sc = ToScreen(c, flipY);
  const double dx = sp.getX() - sc.getX(), dy = sp.getY() - sc.getY();
  // Screen y runs down, so turning counter-clockwise uses (dx cos a + dy sin a, −dx sin a + dy cos
  // a). Example: (1,0) about the origin by π/2 without flip gives (0,−1), which is up on a y-down
  // screen.
  const TPointXY turned(sc.getX() + dx * std::cos(a) + dy * std::sin(a),
                        sc.getY() - dx * std::sin(a) + dy * std::cos(a));
  return FromScreen(turned, flipY);
}

// apply performs the transform on the entity, and expected maps an original point for a given
// FlipY setting. kinds is the sequence TestEntity must record.
struct TransformCase {
  std::string name;
  std::function<void(WuxDrawEnt&)> apply;
  std::function<TPointXY(const TPointXY&, bool)> expected;
  std::vector<transformTypes> kinds;
};

std::vector<TransformCase> TransformCases() {
  const TPointXY c(2, -1);
  const TLine slanted(TPointXY(1, 1), TPointXY(4, 3));
  // The kinds lists expect resize and skew-X about a point to be recorded as move, transform,
  // move. The slanted flip is recorded as rotate, move, mirror-X, move, rotate.
  return {
      {"Move",
       [](WuxDrawEnt& e) { e.Move(TPointXY(3, -2)); },
       [](const TPointXY& p, bool) { return TPointXY(p.getX() + 3, p.getY() - 2); },
       {ttMove}},
      {"RotateQuarter",
       [c](WuxDrawEnt& e) { e.Rotate(c, kPi / 2); },
       [c](const TPointXY& p, bool f) { return TurnedOnScreen(p, c, kPi / 2, f); },
       {ttRotate}},
      {"RotateNegative",
       [c](WuxDrawEnt& e) { e.Rotate(c, -0.7); },
       [c](const TPointXY& p, bool f) { return TurnedOnScreen(p, c, -0.7, f); },
       {ttRotate}},
      {"Resize",
       [c](WuxDrawEnt& e) { e.Resize(c, TPointXY(2, 3)); },
       [c](const TPointXY& p, bool) {
         // Scaling about c=(2,−1) by (2,3) sends (1,2) to (2+2·(−1), −1+3·3) = (0,8).
         return TPointXY(c.getX() + 2 * (p.getX() - c.getX()),
                         c.getY() + 3 * (p.getY() - c.getY()));
       },
       {ttMove, ttResize, ttMove}},
      {"SkewX",
       [](WuxDrawEnt& e) { e.SkewX(0.3, 1.5); },
       [](const TPointXY& p, bool f) {
         // x shifts by tan(0.3)·(y+1.5), with the sign reversed under FlipY. Without flip, (1,2)
         // goes to (1+0.3093·3.5, 2) ≈ (2.083, 2).
         const double t = f ? -std::tan(0.3) : std::tan(0.3);
         return TPointXY(p.getX() + t * (p.getY() + 1.5), p.getY());
       },
       {ttMove, ttSkewX, ttMove}},
      {"SkewY",
       [](WuxDrawEnt& e) { e.SkewY(0.3); },
       [](const TPointXY& p, bool f) {
         // Skew-Y works about the origin: y grows by ±tan(0.3)·x, and x is unchanged.
         const double t = f ? -std::tan(0.3) : std::tan(0.3);
         return TPointXY(p.getX(), p.getY() + t * p.getX());
       },
       {ttSkewY}},
      {"FlipAboutASlantedLine",
       [slanted](WuxDrawEnt& e) { e.FlipEnt(slanted); },
       [slanted](const TPointXY& p, bool) {
         // The mirror across the line through (1,1) and (4,3) is the same under both flips.
         return TPoint2D(p).mirrorPt(*slanted.Pt1(), *slanted.Pt2());
       },
       {ttRotate, ttMove, ttMirrorX, ttMove, ttRotate}},
  };
}

struct TransformParam {
  TransformCase transform;
  bool flipY;
};

void PrintTo(const TransformParam& p, std::ostream* os) {
  *os << p.transform.name << (p.flipY ? ", flip-y" : ", no flip-y");
}

// Each case runs twice, once with FlipY and once without.
std::vector<TransformParam> TransformParams() {
  std::vector<TransformParam> out;
  for (const TransformCase& c : TransformCases()) {
    out.push_back({c, true});
    out.push_back({c, false});
  }
  return out;
}

class EntityTransforms : public wuxtest::PointSettingsTestP<TransformParam> {};

TEST_P(EntityTransforms, MoveEveryPointUnderBothFlipSettings) {
  const TransformParam& param = GetParam();
  TPoint2D::set_FlipY(param.flipY);
  TestEntity e(3);
  e.SetPoints(kShape);
  param.transform.apply(e);
  for (unsigned int i = 0; i < kShape.size(); ++i) {
    SCOPED_TRACE(i);
    const TPointXY want = param.transform.expected(kShape[i], param.flipY);
    EXPECT_PT_NEAR(e.getPoint(i), want.getX(), want.getY(), 1e-9);
  }
  EXPECT_EQ(e.kinds, param.transform.kinds);
  // No point sharing may be left in TSharedPt's registry after a transform.
  EXPECT_EQ(TSharedPt::shareCount(), 0u);
  EXPECT_EQ(TSharedPt::sharedPtListSize(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EntityTransforms, ::testing::ValuesIn(TransformParams()),
                         [](const ::testing::TestParamInfo<TransformParam>& info) {
                           // Builds names such as Move_FlipY so each run is named in the output.
                           return info.param.transform.name +
                                  (info.param.flipY ? "_FlipY" : "_NoFlipY");
                         });

TEST(EntityTransforms, RotateMatrixKeepsTheCentreAndFollowsFlipY) {
  PointSettingsGuard guard;
  TestEntity e;
  const TPointXY c(3, 4);
  for (bool flip : {true, false}) {
    TPoint2D::set_FlipY(flip);
    const TvgMatrix m = e.Rotate_Matrix(c, 0.4);
    // The rotation matrix leaves the centre (3,4) fixed. Its Value(1) is +sin 0.4 with FlipY and
    // −sin 0.4 without.
    EXPECT_PT_NEAR(TPoint2D(c).transformMatrix(m), 3, 4, 1e-12);
    EXPECT_NEAR(m.Value(1), flip ? std::sin(0.4) : -std::sin(0.4), 1e-15);
  }
}

// Makes slot i of e hold a shareable point at the same place and returns
// it, ready to be shared by other slots.
TPointXY0* Shareable(WuxDrawEnt& e, unsigned int i) {
  TPointXY0* pt = TSharedPt::CreatePt(true);
  pt->CopyXY(e.getPoint(i));
  e.SharePt(i, &pt);
  // The local handle is released once the slot shares the point. The point lives on in the slot
  // and is read back through getPointPtr.
  TSharedPt::DeletePt(&pt);
  return e.getPointPtr(i);
}

class EntitySharedPoints : public wuxtest::PointSettingsTest {
 protected:
  // Share codes are global, so clearing them before and after keeps one test's codes out of the
  // next.
  void SetUp() override { TSharedPt::ClearShareCodes(); }
  void TearDown() override { TSharedPt::ClearShareCodes(); }
};

TEST_F(EntitySharedPoints, APointSharedByTwoEntitiesMovesOnce) {
  WuxDrawComposite group;
  auto* a = new TestEntity(2);
  auto* b = new TestEntity(2);
  a->SetPoints({TPointXY(0, 0), TPointXY(5, 5)});
  b->SetPoints({TPointXY(9, 9), TPointXY(1, 1)});
  TPointXY0* joint = Shareable(*a, 1);
  b->SharePt(0, &joint);
  ASSERT_EQ(a->getPointPtr(1), b->getPointPtr(0));
  ASSERT_TRUE(a->IsPtShared(1));
  ASSERT_TRUE(group.AddEntity(a));
  ASSERT_TRUE(group.AddEntity(b));
  // The joint (5,5) belongs to both a and b but moves once, to (15,5), not twice to (25,5).
  group.Move(TPointXY(10, 0));
  EXPECT_PT_NEAR(a->getPoint(0), 10, 0, 0);
  EXPECT_PT_NEAR(a->getPoint(1), 15, 5, 0);
  EXPECT_PT_NEAR(b->getPoint(0), 15, 5, 0);
  EXPECT_PT_NEAR(b->getPoint(1), 11, 1, 0);
  EXPECT_EQ(TSharedPt::shareCount(), 0u);
}

TEST_F(EntitySharedPoints, TwoSlotsOfOneEntitySharingAPointMoveItOnce) {
  TestEntity e(3);
  e.SetPoints({TPointXY(1, 1), TPointXY(2, 2), TPointXY(3, 3)});
  TPointXY0* first = Shareable(e, 0);
  e.SharePt(2, &first);
  // Turning by π about the origin sends (1,1) to (−1,−1). Turning the shared point a second time
  // would bring it back to (1,1).
  e.Rotate(TPointXY(0, 0), kPi);
  EXPECT_PT_NEAR(e.getPoint(0), -1, -1, 1e-12);
  EXPECT_PT_NEAR(e.getPoint(2), -1, -1, 1e-12);
  EXPECT_PT_NEAR(e.getPoint(1), -2, -2, 1e-12);
}

TEST_F(EntitySharedPoints, SavedShareCodesRestoreSharing) {
  TestEntity a(2), b(2);
  a.SetPoints({TPointXY(1, 2), TPointXY(3, 4)});
  TPointXY0* joint = Shareable(a, 1);
  b.SharePt(0, &joint);
  // An unshared slot has code 0, and the first shared point gets code 1 in both of its holders.
  EXPECT_EQ(a.getShareCode(0), 0u);
  const unsigned int code = a.getShareCode(1);
  EXPECT_EQ(code, 1u);
  EXPECT_EQ(b.getShareCode(0), code);
  TSharedPt::ClearShareCodes();

  TestEntity c(2), d(2);
  // Loading the same code into c and d joins their slots to one point, and the link outlasts the
  // clearing of the codes. Moving c by (1,1) therefore takes d's slot from (3,4) to (4,5).
  c.setPoint(1, TPointXY(3, 4), code);
  d.setPoint(0, TPointXY(3, 4), code);
  TSharedPt::ClearShareCodes();
  EXPECT_EQ(c.getPointPtr(1), d.getPointPtr(0));
  c.Move(TPointXY(1, 1));
  EXPECT_PT_NEAR(d.getPoint(0), 4, 5, 0);
  // Unsharing gives d a point of its own. c is then the only holder, so its slot is no longer
  // shared but can still be shared.
  TPointXY0* own = d.UnSharePt(0);
  EXPECT_NE(own, c.getPointPtr(1));
  EXPECT_FALSE(d.IsPtShared(0));
  EXPECT_FALSE(c.IsPtShared(1));
  EXPECT_TRUE(c.IsPtSharable(1));
}

TEST(EntityTransforms, GradientPointsMoveAndItsLengthsOnlyScale) {
  TestEntity e;
  TColorGradient* g = e.get_gradient();
  g->setPoint(0, TPointXY(1, 1));
  g->setPoint(1, TPointXY(2, 2));
  g->setPoint(2, TPointXY(5, 7));
  e.Move(TPointXY(10, 20));
  EXPECT_PT_NEAR(g->getPoint(0), 11, 21, 0);
  EXPECT_PT_NEAR(g->getPoint(1), 12, 22, 0);
  // Points 0 and 1 move with the entity, but point 2 acts as a length, so Move leaves (5,7) alone.
  EXPECT_PT_NEAR(g->getPoint(2), 5, 7, 0);
  e.Resize(TPointXY(1, 1), TPointXY(2, 3));
  // Resize by (2,3) about (1,1) takes point 0 from (11,21) to (1+2·10, 1+3·20) = (21,61). Point 2
  // is only scaled, (5,7) to (10,21).
  EXPECT_PT_NEAR(g->getPoint(0), 21, 61, 0);
  EXPECT_PT_NEAR(g->getPoint(2), 10, 21, 0);
}

TEST(EntityTransforms, AnUnusableEntityIsNotTransformed) {
  WuxDrawComposite empty;
  empty.get_gradient()->setPoint(0, TPointXY(1, 1));
  // An empty composite is not usable, so Move and SkewX leave even its gradient untouched.
  empty.Move(TPointXY(5, 5));
  empty.SkewX(0.5, 0);
  EXPECT_PT_NEAR(empty.get_gradient()->getPoint(0), 1, 1, 0);
}

TEST(EntityTransforms, ExclusionsFollowTheirEntity) {
  TestEntity outline(2);
  auto* hole = new TestEntity(2);
  hole->SetPoints({TPointXY(1, 1), TPointXY(2, 2)});
  ASSERT_TRUE(outline.addExclude(hole));
  outline.Move(TPointXY(1, 0));
  // Moving the outline by (1,0) moves its exclusion too, so (2,2) becomes (3,2).
  EXPECT_PT_NEAR(hole->getPoint(1), 3, 2, 0);
}

}  // namespace
