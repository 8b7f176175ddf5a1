/*
 * Runs entities through the full draw pipeline of a fixture drawing, layer and RecordingSurface,
 * and checks the exact order and arguments of the surface calls for stroke settings, path
 * building, matrix handling, the small-entity shortcut, gradients and hit tests. Entities come
 * from AddEntity, which places them on the fixture's layer, while groups and exclusions are built
 * by hand and handed to their owner. Tests that set the global y flip expect every recorded y to
 * be negated. Extents caching is watched through TestEntity's extentsComputed counter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "GeometryTestUtils.h"
#include "TPoint2D.h"
#include "WuxDrawGroup.h"

namespace {

using wuxtest::TestEntity;
using Names = std::vector<std::string>;

class EntityPipeline : public wuxtest::DrawingFixture {};

// An entity that counts as small whatever its size.
class AlwaysSmall : public TestEntity {
 public:
  AlwaysSmall() : TestEntity(2) {}
  // Counts the calls to isSmall so a test can see whether the pipeline consulted it.
  int asked = 0;

 protected:
  bool isSmall(TPointXY0* size, TPointXY0* deviceSize) override {
    ++asked;
    // The base check still runs, but its result is dropped and the small answer is forced.
    WuxDrawEnt::isSmall(size, deviceSize);
    return true;
  }
};

TEST_F(EntityPipeline, StrokeParametersGoInTheirOrderAndAWidthlessEntityKeepsTheDefault) {
  TestEntity* e = AddEntity({TPointXY(0, 0), TPointXY(10, 0)});
  ASSERT_TRUE(e->Draw());
  EXPECT_EQ(surface.names(), (Names{"user_to_device_distance", "set_color", "set_line_width",
                                    "set_dash", "set_line_cap", "set_line_join", "move_to",
                                    "line_to", "set_fill_rule", "draw_stroke"}));
  // With no width set, the surface still gets 1.5 while get_width reports -1.5; the dash call
  // records a count of 0 and an offset of 0.
  EXPECT_EQ(surface.callsNamed("set_line_width")[0].args, std::vector<double>{1.5});
  EXPECT_EQ(surface.callsNamed("set_dash")[0].args, (std::vector<double>{0, 0}));
  EXPECT_EQ(surface.callsNamed("set_line_cap")[0].args, std::vector<double>{-1});
  EXPECT_EQ(surface.callsNamed("set_line_join")[0].args, std::vector<double>{0});
  EXPECT_EQ(surface.callsNamed("set_color")[0].args, std::vector<double>{0xFF000000u});
  EXPECT_FLOAT_EQ(e->get_width(), -1.5f);
}

TEST_F(EntityPipeline, WidthsDashesAndJoinReachTheSurface) {
  auto* dash = new TDashPattern();
  ASSERT_TRUE(drawing.DashList()->KeyIntoList(dash, "dash", false));
  dash->setPattern("-2,3");
  drawing.set_ZoomFactor(2);
  TestEntity* e = AddEntity({TPointXY(0, 0), TPointXY(10, 0)});
  e->set_width(-3);
  e->set_dashes(dash);
  e->set_joinStyle(2);
  e->set_capStyle(1);
  ASSERT_TRUE(e->Draw());
  // At zoom 2 the width -3 reaches the surface as 6; the dash call records the count 2 and offset
  // 0, then the lengths 4 and 3 built from the pattern "-2,3".
  EXPECT_EQ(surface.callsNamed("set_line_width")[0].args, std::vector<double>{6});
  EXPECT_EQ(surface.callsNamed("set_dash")[0].args, (std::vector<double>{2, 0, 4, 3}));
  EXPECT_EQ(surface.callsNamed("set_line_join")[0].args, std::vector<double>{2});
  EXPECT_EQ(surface.callsNamed("set_line_cap")[0].args, std::vector<double>{1});
}

TEST_F(EntityPipeline, WhilePickingTheEntityKeepsThePickWidth) {
  TestEntity* e = AddEntity({TPointXY(0, 0), TPointXY(10, 0)});
  // While the pick width is in use the entity sets no line width, so whatever width is already on
  // the surface stays.
  WuxDrawEnt::use_containsPtWidth = true;
  ASSERT_TRUE(e->Draw());
  EXPECT_EQ(surface.count("set_line_width"), 0);
}

TEST_F(EntityPipeline, AWidthlessGroupLeavesTheWidthsOfItsChildren) {
  auto* group = new WuxDrawGroup();
  auto* a = new TestEntity(2);
  auto* b = new TestEntity(2);
  a->SetPoints({TPointXY(0, 0), TPointXY(5, 5)});
  b->SetPoints({TPointXY(1, 0), TPointXY(6, 5)});
  ASSERT_TRUE(group->AddEntity(a));
  ASSERT_TRUE(group->AddEntity(b));
  a->set_width(2);
  b->set_width(3);
  ASSERT_TRUE(layer->AddEntity(group));
  ASSERT_TRUE(DrawAll());
  EXPECT_FLOAT_EQ(a->get_width(), 2);
  EXPECT_FLOAT_EQ(b->get_width(), 3);
  EXPECT_FLOAT_EQ(group->get_width(), -1.5f);
  const auto widths = surface.callsNamed("set_line_width");
  // There are three width calls: the group's own default comes first, then 2 and 3 for the
  // children in child order, so neither child width is overwritten by the group.
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_EQ(widths[1].args, std::vector<double>{2});
  EXPECT_EQ(widths[2].args, std::vector<double>{3});
}

TEST_F(EntityPipeline, AFilledEntityWithTwoExclusionsIsOnePathWithRuleOneAndOneFill) {
  TPoint2D::set_FlipY(true);
  TestEntity* square = AddEntity({TPointXY(0, 0), TPointXY(10, 0), TPointXY(10, 10)});
  // The two exclusions, at x 2 and 6, each add a subpath of their own.
  for (double x : {2.0, 6.0}) {
    auto* hole = new TestEntity(2);
    hole->SetPoints({TPointXY(x, 2), TPointXY(x + 1, 3)});
    ASSERT_TRUE(square->addExclude(hole));
  }
  square->set_color(0xFFFF0000u, false);
  square->set_fill(true);
  ASSERT_TRUE(square->Draw());
  EXPECT_EQ(surface.names(),
            (Names{"user_to_device_distance", "set_color", "set_line_width", "set_dash",
                   "set_line_cap", "set_line_join", "move_to", "line_to", "line_to", "move_to",
                   "line_to", "move_to", "line_to", "set_fill_rule", "draw_fill"}));
  // The second move_to is the first hole's start (2,2) with y negated; all three subpaths share
  // one fill-rule call and one draw_fill.
  EXPECT_EQ(surface.callsNamed("move_to")[1].args, (std::vector<double>{2, -2}));
  EXPECT_EQ(surface.callsNamed("set_fill_rule")[0].args, std::vector<double>{1});
  EXPECT_EQ(surface.callsNamed("set_color")[0].args, std::vector<double>{0xFFFF0000u});
}

TEST_F(EntityPipeline, ChildrenOnAnEnclosingPathAddToItAndLeaveTheStroke) {
  auto* group = new WuxDrawGroup();
  for (double x : {0.0, 5.0}) {
    auto* child = new TestEntity(2);
    child->SetPoints({TPointXY(x, 0), TPointXY(x + 1, 1)});
    ASSERT_TRUE(group->AddEntity(child));
  }
  ASSERT_TRUE(layer->AddEntity(group));
  // OnPath is set after the add, so the group and its children only continue the enclosing path.
  group->set_OnPath(true);
  surface.clear();
  ASSERT_TRUE(group->Draw());
  EXPECT_EQ(surface.count("move_to"), 0);
  EXPECT_EQ(surface.count("line_to"), 2);
  EXPECT_EQ(surface.count("draw_stroke"), 0);
  EXPECT_EQ(surface.count("draw_fill"), 0);
  // The group's last displayed entity is its last child, so both children were reached.
  EXPECT_EQ(group->lastDisplayed(), group->get_lastEnt());
}

TEST_F(EntityPipeline, ASmallEntityIsAPlainRectangleInTheMiddleOfItsExtents) {
  for (bool flip : {false, true}) {
    TPoint2D::set_FlipY(flip);
    auto* e = new AlwaysSmall();
    e->SetPoints({TPointXY(0, 0), TPointXY(8, 4)});
    ASSERT_TRUE(layer->AddEntity(e));
    surface.clear();
    ASSERT_TRUE(e->Draw());
    EXPECT_EQ(surface.names(), (Names{"user_to_device_distance", "draw_rectangle"}));
    // Extents (0,0)..(8,4) have centre (4,2); the rectangle reaches half the size each way, (2,1)
    // to (6,3), and with the flip y becomes -3..-1.
    const std::vector<double> expected =
        flip ? std::vector<double>{2, -3, 6, -1} : std::vector<double>{2, 1, 6, 3};
    EXPECT_EQ(surface.callsNamed("draw_rectangle")[0].args, expected);
    // With NoSmall set, isSmall is not asked again (asked stays 1) and the entity is stroked as
    // usual.
    drawing.set_NoSmall(true);
    surface.clear();
    ASSERT_TRUE(e->Draw());
    EXPECT_EQ(e->asked, 1);
    EXPECT_EQ(surface.count("draw_rectangle"), 0);
    EXPECT_EQ(surface.count("draw_stroke"), 1);
    drawing.set_NoSmall(false);
    delete e;
  }
}

TEST_F(EntityPipeline, AMatrixTurnsTheDrawingAboutTheExtentsCentreAndLeavesThePoints) {
  for (bool flip : {false, true}) {
    TPoint2D::set_FlipY(flip);
    TestEntity* e = AddEntity({TPointXY(2, 2), TPointXY(6, 4)});
    // A quarter-turn matrix: the draw moves the origin to the extents centre (4,3), applies the
    // matrix, moves back, traces the path and then restores the context.
    e->VgMatrix()->set_Values(0, 1, -1, 0, 0, 0);
    surface.clear();
    ASSERT_TRUE(e->Draw());
    EXPECT_EQ(
        surface.names(),
        (Names{"user_to_device_distance", "set_color", "set_line_width", "set_dash", "set_line_cap",
               "set_line_join", "save_context", "draw_translate", "apply_matrix", "draw_translate",
               "move_to", "line_to", "restore_context", "set_fill_rule", "draw_stroke"}));
    EXPECT_EQ(surface.callsNamed("apply_matrix")[0].args, (std::vector<double>{0, 1, -1, 0, 0, 0}));
    // A second draw must leave the points untouched and reuse the cached extents, so
    // extentsComputed stays 1 and four translates are recorded, two per draw.
    ASSERT_TRUE(e->Draw());
    EXPECT_EQ(e->getPoint(0).getX(), 2.0);
    EXPECT_EQ(e->getPoint(0).getY(), 2.0);
    EXPECT_EQ(e->getPoint(1).getX(), 6.0);
    EXPECT_EQ(e->getPoint(1).getY(), 4.0);
    EXPECT_EQ(e->extentsComputed, 1);
    EXPECT_TRUE(e->get_ExtentsValid());
    const double cy = flip ? -3 : 3;
    const auto translates = surface.callsNamed("draw_translate");
    ASSERT_EQ(translates.size(), 4u);
    // With the flip the centre's y is -3, so the first translate goes to (4,-3) and the second
    // undoes it.
    EXPECT_EQ(translates[0].args, (std::vector<double>{4, cy}));
    EXPECT_EQ(translates[1].args, (std::vector<double>{-4, -cy}));
    EXPECT_EQ(surface.count("save_context"), surface.count("restore_context"));
    EXPECT_EQ(surface.savedDepth(), 0u);
    TCadRect r;
    ASSERT_TRUE(e->GetExtents(&r));
    // The extents include the matrix: the 4 by 2 box about (4,3) turns into a 2 by 4 box, 3..5 by
    // 1..5.
    EXPECT_RECT_NEAR(r, 3, 1, 5, 5, 1e-12);
    delete e;
  }
}

TEST_F(EntityPipeline, ARedrawWithNothingChangedComputesNoExtents) {
  TestEntity* plain = AddEntity({TPointXY(0, 0), TPointXY(10, 10)});
  TestEntity* turned = AddEntity({TPointXY(20, 20), TPointXY(30, 25)});
  // Halves x, doubles y and offsets by (1,1); this entity's extents are also computed only once
  // across the redraws.
  turned->VgMatrix()->set_Values(0.5, 0, 0, 2, 1, 1);
  ASSERT_TRUE(DrawAll());
  ASSERT_TRUE(DrawAll());
  ASSERT_TRUE(DrawAll());
  EXPECT_EQ(plain->extentsComputed, 1);
  EXPECT_EQ(turned->extentsComputed, 1);
  // Moving invalidates only plain's extents, so only its counter rises.
  plain->Move(TPointXY(1, 1));
  ASSERT_TRUE(DrawAll());
  EXPECT_EQ(plain->extentsComputed, 2);
  EXPECT_EQ(turned->extentsComputed, 1);
}

TEST_F(EntityPipeline, TheSurfaceGetsTheGradientPointsConverted) {
  TPoint2D::set_FlipY(true);
  TestEntity* e = AddEntity({TPointXY(0, 0), TPointXY(10, 10)});
  e->get_gradient()->setPoint(0, TPointXY(1, 2));
  e->get_gradient()->setPoint(1, TPointXY(3, 4));
  e->set_colorFlag(cfGradient, false);
  ASSERT_TRUE(e->Draw());
  // The gradient points reach the surface with y negated by the flip, while the stored gradient
  // point stays at (1,2).
  EXPECT_EQ(surface.callsNamed("ImplementColorGradient")[0].args,
            (std::vector<double>{1, -2, 3, -4}));
  EXPECT_PT_NEAR(e->get_gradient()->getPoint(0), 1, 2, 0);
}

TEST_F(EntityPipeline, AHitTestBuildsThePathInvisiblyAndAsksStrokeThenFill) {
  TestEntity* e = AddEntity({TPointXY(0, 0), TPointXY(10, 0), TPointXY(10, 10)});
  WuxDrawEnt::containsPt_tolerance = 1;
  ASSERT_TRUE(e->get_ExtentsValid() || e->okToDraw());
  surface.clear();
  // (8,3) lies inside the triangle and more than 1 from every edge, so only the fill test allowed
  // by true finds it. The path is rebuilt with OnPath and Transparent set, stroke is asked before
  // fill, and a final draw_stroke ends the path.
  EXPECT_TRUE(e->ContainsPt(TPointXY(8, 3), true));
  EXPECT_EQ(surface.names(),
            (Names{"new_path", "set_OnPath", "set_Transparent", "move_to", "line_to", "line_to",
                   "set_OnPath", "in_stroke", "in_fill", "draw_stroke"}));
  // With false only the outline counts: (8,3) misses, while (5,0.2) lies 0.2 from the bottom edge.
  EXPECT_FALSE(e->ContainsPt(TPointXY(8, 3), false));
  EXPECT_TRUE(e->ContainsPt(TPointXY(5, 0.2), false));
  e->set_hide(true);
  // A hidden entity is not hit, even on its outline.
  EXPECT_FALSE(e->ContainsPt(TPointXY(5, 0), true));
}

TEST_F(EntityPipeline, OnlyAnExclusionHoldingThePointIsAHit) {
  TestEntity* e = AddEntity({TPointXY(0, 0), TPointXY(10, 0)});
  auto* first = new TestEntity(2);
  auto* second = new TestEntity(2);
  first->SetPoints({TPointXY(0, 5), TPointXY(10, 5)});
  second->SetPoints({TPointXY(5, 0), TPointXY(5, 10)});
  ASSERT_TRUE(e->addExclude(first));
  ASSERT_TRUE(e->addExclude(second));
  WuxDrawEnt::containsPt_tolerance = 1;
  // (2,5) lies on the first exclusion only; at (5,5) both lines cross and the second is reported.
  EXPECT_TRUE(e->ContainsPt(TPointXY(2, 5), false));
  EXPECT_EQ(e->LastExcludeHit(), first);
  EXPECT_TRUE(e->ContainsPt(TPointXY(5, 5), false));
  EXPECT_EQ(e->LastExcludeHit(), second);
  e->RemoveExclude(second, false);
  // Removing the exclusion last hit clears the remembered hit.
  EXPECT_EQ(e->LastExcludeHit(), nullptr);
}

}  // namespace
