/*
 * Checks how the drawing picks the entity under a point: the widening rounds of pick distance, the
 * fallback to extents, stepping through stacked entities with a start entity, and skipping hidden,
 * unselectable, deleted and lower-layer entities. Each test draws first, then calls
 * GetEntity_extents through Pick, which also checks that every pick leaves the global pick-width
 * settings at their resting values. Entities added later are found first.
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

// Picks on a drawing at zoom 1: the pick width is 5 device units, so a
// round reaches 2.5, 5 and 10 units from a line.
class Picking : public wuxtest::DrawingFixture {
 protected:
  Picking() {
    TPoint2D::set_FlipY(false);
    // The 500 by 500 view gives the zoom of 1 that the class comment assumes.
    drawing.ZoomRect(TCadRect(TPointXY(0, 0), TPointXY(500, 500)));
  }

  // A horizontal line at height y from x 0 to 100.
  TestEntity* Line(double y, WuxLayer* to = nullptr) {
    return AddEntity({TPointXY(0, y), TPointXY(100, y)}, to);
  }
  // An open square outline of side 100 at (0,0).
  TestEntity* Square() {
    return AddEntity(
        {TPointXY(0, 0), TPointXY(100, 0), TPointXY(100, 100), TPointXY(0, 100), TPointXY(0, 0)});
  }
  WuxDrawEnt* Pick(double x, double y, WuxDrawEnt* start = nullptr) {
    // start is the entity found last, and the search continues past it.
    WuxDrawEnt* found = drawing.GetEntity_extents(TPointXY(x, y), start);
    EXPECT_FALSE(WuxDrawEnt::use_containsPtWidth);
    EXPECT_EQ(WuxDrawEnt::containsPt_width, 5);
    return found;
  }
};

TEST_F(Picking, StackedEntitiesAreCycledThroughTheDrillList) {
  TestEntity* a = Line(50);
  TestEntity* b = Line(50);
  TestEntity* c = Line(50);
  ASSERT_TRUE(DrawAll());
  // The latest line is on top. Passing each result as start steps down the stack, and the drill
  // list then holds the two entities stepped past. Passing the bottom one yields nothing, and a
  // fresh pick starts over at c and empties the list.
  EXPECT_EQ(Pick(50, 51), c);
  EXPECT_EQ(Pick(50, 51, c), b);
  EXPECT_EQ(Pick(50, 51, b), a);
  EXPECT_EQ(drawing.DrillList()->GetCount(), 2u);
  EXPECT_EQ(Pick(50, 51, a), nullptr);
  EXPECT_EQ(Pick(50, 51), c);
  EXPECT_EQ(drawing.DrillList()->GetCount(), 0u);
}

TEST_F(Picking, TheRoundsReachFartherAndTheExtentsCatchTheRest) {
  struct Case {
    std::vector<TPointXY> pts;
    TPointXY at;
    bool found;
  };
  // Distances of 2, 4 and 9 from the line fall within 2.5, 5 and 10, while 25 is beyond all three.
  // The diagonal's extents box holds (80,20), though the point is about 42 units off the line.
  const Case cases[] = {
      {{TPointXY(0, 50), TPointXY(100, 50)}, TPointXY(50, 52), true},   // round one
      {{TPointXY(0, 50), TPointXY(100, 50)}, TPointXY(50, 54), true},   // round two
      {{TPointXY(0, 50), TPointXY(100, 50)}, TPointXY(50, 59), true},   // round three
      {{TPointXY(0, 50), TPointXY(100, 50)}, TPointXY(50, 75), false},  // nothing
      {{TPointXY(0, 0), TPointXY(100, 0), TPointXY(100, 100), TPointXY(0, 100)},
       TPointXY(50, 50),
       true},                                                           // the fill try of round two
      {{TPointXY(0, 0), TPointXY(100, 100)}, TPointXY(80, 20), true}};  // the extents
  for (const Case& c : cases) {
    // Each case gets a fresh entity that is deleted before the next one, so earlier cases cannot
    // answer.
    TestEntity* e = AddEntity(c.pts);
    ASSERT_TRUE(DrawAll());
    EXPECT_EQ(Pick(c.at.getX(), c.at.getY()), c.found ? e : nullptr)
        << c.at.getX() << "," << c.at.getY();
    delete e;
  }
}

TEST_F(Picking, ThePickUsesZoomTimesWidthAndAPickLineWidth) {
  Line(50);
  // Twice the view width doubles both the pick tolerance and the pick line width, from 5 to 10.
  drawing.ZoomRect(TCadRect(TPointXY(0, 0), TPointXY(1000, 1000)));
  ASSERT_TRUE(DrawAll());
  surface.clear();
  drawing.GetEntity(TPointXY(50, 50), false, nullptr);
  EXPECT_EQ(WuxDrawEnt::containsPt_tolerance, 10.0);
  EXPECT_EQ(surface.callsNamed("set_line_width")[0].args, std::vector<double>{10});
  EXPECT_FALSE(WuxDrawEnt::use_containsPtWidth);
}

TEST_F(Picking, HiddenAndUnselectableEntitiesAreSkipped) {
  TestEntity* below = Line(50);
  TestEntity* hidden = Line(50);
  TestEntity* locked = Line(50);
  hidden->set_hide(true);
  locked->set_Selectable(false);
  ASSERT_TRUE(DrawAll());
  // The two lines above the point, one hidden and one unselectable, are both skipped, so the
  // bottom line answers.
  EXPECT_EQ(Pick(50, 50), below);
  layer->set_Selectable(false);
  EXPECT_EQ(Pick(50, 50), nullptr);
}

TEST_F(Picking, AnExclusionUnderThePointIsReturnedBeforeItsOwner) {
  TestEntity* owner = Square();
  auto* hole = new TestEntity(2);
  hole->SetPoints({TPointXY(40, 50), TPointXY(60, 50)});
  ASSERT_TRUE(owner->addExclude(hole));
  ASSERT_TRUE(DrawAll());
  // The hole lies across the point and is returned first; starting from it reaches the owner.
  EXPECT_EQ(Pick(50, 50), hole);
  EXPECT_EQ(Pick(50, 50, hole), owner);
}

TEST_F(Picking, DrillingIntoAGroupReachesItsChildren) {
  auto* group = new WuxDrawGroup();
  auto* x = new TestEntity(2);
  auto* y = new TestEntity(2);
  x->SetPoints({TPointXY(0, 50), TPointXY(100, 50)});
  y->SetPoints({TPointXY(0, 50), TPointXY(100, 50)});
  ASSERT_TRUE(group->AddEntity(x));
  ASSERT_TRUE(group->AddEntity(y));
  ASSERT_TRUE(layer->AddEntity(group));
  ASSERT_TRUE(DrawAll());
  // The group answers first, then its children, the last added first.
  EXPECT_EQ(Pick(50, 50), group);
  EXPECT_EQ(Pick(50, 50, group), y);
  EXPECT_EQ(Pick(50, 50, y), x);
}

TEST_F(Picking, TheTopmostLayerIsAskedFirst) {
  WuxLayer* top = drawing.get_Layer("A top", true);
  // Sending the main layer below makes the new layer the topmost.
  layer->set_ztype(WuxLayer::zBelow);
  Line(50);
  TestEntity* onTop = Line(50, top);
  ASSERT_TRUE(DrawAll());
  EXPECT_EQ(Pick(50, 50), onTop);
}

TEST_F(Picking, APickAfterDeletionsWithoutARedrawFindsOnlyWhatIsLeft) {
  TestEntity* a = Line(50);
  TestEntity* b = Line(50);
  TestEntity* c = Line(50);
  auto* hole = new TestEntity(2);
  hole->SetPoints({TPointXY(40, 50), TPointXY(60, 50)});
  ASSERT_TRUE(b->addExclude(hole));
  WuxLayer* other = drawing.get_Layer("Other", true);
  Line(50, other);
  ASSERT_TRUE(DrawAll());
  // The line on the layer Other answers before the three on the main layer.
  EXPECT_EQ(Pick(50, 50), drawing.get_Layer("Other", false)->get_firstEnt());
  ASSERT_TRUE(drawing.DeleteLayer("Other", false));
  // Here and after each deletion below, the next pick, made with no redraw in between, may only
  // return entities that are still present.
  EXPECT_EQ(Pick(50, 50), c);
  EXPECT_EQ(layer->LastNewEnt(), c);
  // Deleting c also clears the layer's last new entity, and deleting the hole clears b's last
  // exclusion hit.
  delete c;
  EXPECT_EQ(layer->LastNewEnt(), nullptr);
  EXPECT_EQ(Pick(50, 50), hole);
  delete hole;
  EXPECT_EQ(b->LastExcludeHit(), nullptr);
  EXPECT_EQ(Pick(50, 50), b);
  ASSERT_TRUE(layer->DeleteEntity(b, false));
  EXPECT_EQ(Pick(50, 50), a);
  // After the removal with true, the test still deletes a itself.
  ASSERT_TRUE(layer->DeleteEntity(a, true));
  EXPECT_EQ(Pick(50, 50), nullptr);
  delete a;
}

TEST_F(Picking, ALayerKeptByDeleteLayerLeavesTheDisplayedLayers) {
  Line(50);
  ASSERT_TRUE(DrawAll());
  ASSERT_TRUE(layer->IsDisplayed());
  // DeleteLayer with true takes the main layer out of the displayed layers, and the test deletes
  // the layer itself at the end.
  ASSERT_TRUE(drawing.DeleteLayer("Main", true));
  EXPECT_EQ(drawing.lastDisplayed(), nullptr);
  EXPECT_EQ(Pick(50, 50), nullptr);
  delete layer;
}

}  // namespace
