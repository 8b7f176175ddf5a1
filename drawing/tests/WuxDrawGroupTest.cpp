/*
 * Tests for the plain group entity and the grid shell, run on the drawing fixture's layer and
 * recording surface. One test checks a group's type code and name, and that it becomes usable once
 * it holds a child. Another draws a group whose isSmall always answers true and counts the surface
 * calls. A third copies a group with CopyAsGroup. The last checks the grid's fixed colour, its
 * extents from the cell data, hiding, and CopyPts.
 */
#include <gtest/gtest.h>

#include "DrawingFixture.h"
#include "GeometryTestUtils.h"
#include "TDrawCells.h"
#include "WuxDrawGroup.h"

namespace {

using wuxtest::TestEntity;

class Group : public wuxtest::DrawingFixture {};

// A group that always counts as small, to see that it never draws a
// rectangle for itself.
class SmallGroup : public WuxDrawGroup {
 protected:
  bool isSmall(TPointXY0*, TPointXY0*) override { return true; }
};

TEST_F(Group, IsAGroupOfCodeSixUsableWithChildren) {
  WuxDrawGroup group;
  EXPECT_EQ(group.TypeCode(), cetGroup);
  EXPECT_EQ(group.typeString(), "Group");
  EXPECT_TRUE(group.IsGroup());
  // An empty group is not usable; after one child is added it is, and the child then reports
  // itself a component.
  EXPECT_FALSE(group.okToUse());
  auto* child = new TestEntity(2);
  ASSERT_TRUE(group.AddEntity(child));
  EXPECT_TRUE(group.okToUse());
  EXPECT_TRUE(child->IsComponent());
}

TEST_F(Group, IsNeverDrawnAsASmallRectangle) {
  auto* group = new SmallGroup();
  auto* child = new TestEntity(2);
  child->SetPoints({TPointXY(0, 0), TPointXY(1, 1)});
  ASSERT_TRUE(group->AddEntity(child));
  ASSERT_TRUE(layer->AddEntity(group));
  // isSmall answers true, yet the child line is still drawn from its two points: one line_to and
  // no draw_rectangle.
  ASSERT_TRUE(group->Draw());
  EXPECT_EQ(surface.count("draw_rectangle"), 0);
  EXPECT_EQ(surface.count("line_to"), 1);
}

TEST_F(Group, CopyAsGroupCopiesTheChildren) {
  WuxDrawGroup group;
  auto* child = new TestEntity(2);
  child->SetPoints({TPointXY(1, 2), TPointXY(3, 4)});
  ASSERT_TRUE(group.AddEntity(child));
  group.set_color(0xFF00FF00u, false);
  WuxDrawGroup* copy = group.CopyAsGroup();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->TypeCode(), cetGroup);
  ASSERT_EQ(copy->EntCount(), 1);
  // The copy holds its own child rather than the original pointer, but keeps the child's points
  // and the group's colour; the test deletes the copy itself.
  EXPECT_NE(copy->get_firstEnt(), child);
  EXPECT_PT_NEAR(copy->get_firstEnt()->getPoint(1), 3, 4, 0);
  EXPECT_EQ(copy->get_color(), 0xFF00FF00u);
  delete copy;
}

TEST_F(Group, TheGridShellHasItsColourAndParameters) {
  TDrawCells grid;
  WuxDrawEnt& asEntity = grid;
  EXPECT_EQ(grid.TypeCode(), cetGrid);
  EXPECT_EQ(grid.ColorFlag(), cfOwnColor);
  EXPECT_EQ(grid.get_color(), 0x967F7F7Fu);
  EXPECT_FALSE(asEntity.canFill());
  grid.CellData()->set_GridExtents(TCadRect(TPointXY(0, 0), TPointXY(10, 20)));
  TCadRect r;
  EXPECT_TRUE(asEntity.GetExtents(&r));
  EXPECT_RECT_NEAR(r, 0, 0, 10, 20, 0);
  grid.set_hide(true);
  // Hiding the grid makes GetExtents fail even though the cell extents are still set.
  EXPECT_FALSE(asEntity.GetExtents(&r));
  TDrawCells other;
  grid.CellData()->MaxCells = 12;
  grid.CopyPts(&other, false);
  EXPECT_EQ(other.CellData()->MaxCells, 12);
  // CopyPts carries MaxCells over but leaves the target grid not built.
  EXPECT_FALSE(other.Built());
}

}  // namespace
