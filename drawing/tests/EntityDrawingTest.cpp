/*
 * Drives single test entities through Draw and the hit tests on a RecordingSurface, then checks
 * the recorded surface calls, their arguments and the entity state left behind. Add hands each
 * entity to a SurfaceComposite built on the fixture's surface, so owner and entity record into one
 * call log. Tests that set the global y flip first expect every recorded y coordinate to be
 * negated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawingStaticsGuard.h"
#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "RecordingSurface.h"
#include "TPoint2D.h"
#include "TestEntity.h"

namespace {

using wuxtest::RecordingSurface;
using wuxtest::SurfaceComposite;
using wuxtest::TestEntity;

class EntityDrawing : public wuxtest::PointSettingsTest {
 protected:
  // The entity is sized for the given points before they are set; if the owner refuses it, the
  // EXPECT fails the test but the entity is still returned.
  TestEntity* Add(std::vector<TPointXY> pts) {
    auto* e = new TestEntity(static_cast<unsigned int>(pts.size()));
    e->SetPoints(pts);
    EXPECT_TRUE(owner.AddEntity(e));
    return e;
  }

  RecordingSurface surface;
  SurfaceComposite owner{&surface};
};

TEST_F(EntityDrawing, AnExclusionJoinsThePathOfItsFilledOwner) {
  TPoint2D::set_FlipY(true);
  TestEntity* square = Add({TPointXY(0, 0), TPointXY(10, 0), TPointXY(10, 10)});
  auto* hole = new TestEntity(2);
  hole->SetPoints({TPointXY(3, 3), TPointXY(7, 7)});
  ASSERT_TRUE(square->addExclude(hole));
  square->set_color(0xFF0000u, false);
  square->set_fill(true);
  ASSERT_TRUE(square->Draw());
  EXPECT_EQ(surface.names(), (std::vector<std::string>{"user_to_device_distance", "set_color",
                                                       "set_dash", "set_line_cap", "set_line_join",
                                                       "move_to", "line_to", "line_to", "move_to",
                                                       "line_to", "set_fill_rule", "draw_fill"}));
  // With the flip on, the first point (0,0) reaches the surface as (0,-0.0), and the third point
  // (10,10) arrives as the second line_to, (10,-10).
  EXPECT_EQ(surface.callsNamed("move_to")[0].args, (std::vector<double>{0, -0.0}));
  EXPECT_EQ(surface.callsNamed("line_to")[1].args, (std::vector<double>{10, -10}));
  EXPECT_EQ(surface.callsNamed("set_fill_rule")[0].args, std::vector<double>{1});
  EXPECT_EQ(surface.callsNamed("set_line_cap")[0].args, std::vector<double>{-1});
  // The path ends at the hole's first point, so the exclusion was traced after the outline into
  // the same path before the single fill.
  EXPECT_PT_NEAR(surface.PathStart(), 3, 3, 0);
}

TEST_F(EntityDrawing, AHiddenEntityIsNotDrawn) {
  TestEntity* e = Add({TPointXY(0, 0), TPointXY(1, 1)});
  e->set_hide(true);
  EXPECT_FALSE(e->Draw());
  EXPECT_TRUE(surface.calls().empty());
}

TEST_F(EntityDrawing, OnAnEnclosingPathNothingStartsOrStrokes) {
  TestEntity* e = Add({TPointXY(0, 0), TPointXY(1, 1)});
  // On an enclosing path the entity only continues that path: its first point becomes a line_to,
  // nothing is stroked, and the owner reports the path state.
  e->set_OnPath(true);
  ASSERT_TRUE(e->Draw());
  EXPECT_EQ(surface.count("move_to"), 0);
  EXPECT_EQ(surface.count("line_to"), 1);
  EXPECT_EQ(surface.count("draw_stroke"), 0);
  EXPECT_TRUE(owner.get_OnPath());
}

TEST_F(EntityDrawing, AMatrixIsAppliedAboutTheMiddleAndThePointsComeBack) {
  for (bool flip : {true, false}) {
    TPoint2D::set_FlipY(flip);
    surface.clear();
    TestEntity* e = Add({TPointXY(2, 2), TPointXY(6, 4)});
    // Scales by 2; in both flip settings the draw wraps the matrix in one save/restore pair and
    // leaves the stored points as they were.
    e->VgMatrix()->set_Values(2, 0, 0, 2, 0, 0);
    ASSERT_TRUE(e->Draw());
    EXPECT_PT_NEAR(e->getPoint(0), 2, 2, 1e-12);
    EXPECT_PT_NEAR(e->getPoint(1), 6, 4, 1e-12);
    EXPECT_EQ(surface.count("save_context"), 1);
    EXPECT_EQ(surface.count("apply_matrix"), 1);
    EXPECT_EQ(surface.count("restore_context"), 1);
    EXPECT_EQ(surface.savedDepth(), 0u);
    // Clearing the owner each round leaves exactly one entity for the next round's counts.
    owner.deleteEnts(true);
  }
}

TEST_F(EntityDrawing, TheCurrentDrawPointComesBackInDrawingCoordinates) {
  TPoint2D::set_FlipY(true);
  TestEntity* e = Add({TPointXY(1, 2), TPointXY(3, 4)});
  ASSERT_TRUE(e->Draw());
  // Converting flips y the way the surface expects, so the drawing point read back is (5,6) again.
  surface.move_to(TPoint2D(TPointXY(5, 6)).Convert());
  EXPECT_PT_NEAR(e->get_CurrentDrawPt(), 5, 6, 1e-12);
}

TEST_F(EntityDrawing, ThePickToleranceWidensTheExtentsTest) {
  wuxtest::DrawingStaticsGuard guard;
  TestEntity* e = Add({TPointXY(0, 0), TPointXY(10, 10)});
  auto* far = new TestEntity(2);
  far->SetPoints({TPointXY(40, 40), TPointXY(41, 41)});
  ASSERT_TRUE(e->addExclude(far));
  // The entity's extents are 0..10 and the exclusion's 40..41, so (40.5,40.5) hits through the
  // exclusion, while (-2,5) lies 2 units outside and needs a tolerance of at least 2.
  WuxDrawEnt::containsPt_tolerance = 0.0;
  EXPECT_FALSE(e->ContainsPt_extents(TPointXY(-2, 5)));
  EXPECT_TRUE(e->ContainsPt_extents(TPointXY(40.5, 40.5)));
  WuxDrawEnt::containsPt_tolerance = 3.0;
  EXPECT_TRUE(e->ContainsPt_extents(TPointXY(-2, 5)));
  // (5,5) lies on the diagonal; (8,2) is about 4.2 from it, beyond the tolerance of 3.
  EXPECT_TRUE(e->ContainsPt(TPointXY(5, 5), true));
  EXPECT_FALSE(e->ContainsPt(TPointXY(8, 2), false));
}

}  // namespace
