/*
 * Checks TCellData's defaults, its angle units, the fallback for an empty descriptor, what Reset
 * clears and what it keeps, the grid extents accessors and copying, and how cell sizes are divided
 * by the point unit length. Only the unit test uses the point-settings fixture; the others work on
 * a bare TCellData.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "TCellData.h"
#include "TPoint2D.h"

namespace {

TEST(CellData, StartsWithItsDefaults) {
  TCellData data;
  EXPECT_EQ(data.get_CellDescript(), "x1,\":\",y1");
  EXPECT_EQ(data.get_angle(false), 0.0);
  EXPECT_TRUE(data.InteriorLabels);
  EXPECT_FALSE(data.GridFlag);
  EXPECT_FALSE(data.CellFlag);
  EXPECT_EQ(data.MaxCells, 1000000);
  EXPECT_EQ(data.MinCellPixels, 10);
  EXPECT_FALSE(data.InfinExtents());
  EXPECT_PT_NEAR(data.Dimensions(), 0, 0, 0);
  EXPECT_PT_NEAR(data.Origin(), 0, 0, 0);
}

TEST(CellData, AnglesInDegreesOrRadians) {
  TCellData data;
  // true means degrees, so 90 is stored as pi/2 radians and read back in either unit.
  data.set_angle(90, true);
  EXPECT_DOUBLE_EQ(data.get_angle(false), M_PI / 2);
  EXPECT_DOUBLE_EQ(data.get_angle(true), 90);
  data.set_angle(1, false);
  EXPECT_DOUBLE_EQ(data.get_angle(false), 1);
}

TEST(CellData, AnEmptyDescriptorStoresTheDefault) {
  TCellData data;
  data.set_CellDescript("y2,x2");
  EXPECT_EQ(data.get_CellDescript(), "y2,x2");
  // An empty descriptor falls back to the default text.
  data.set_CellDescript("");
  EXPECT_EQ(data.get_CellDescript(), "x1,\":\",y1");
}

TEST(CellData, ResetKeepsLabelsOriginAndLabelDescriptors) {
  TCellData data;
  data.GridFlag = data.CellFlag = true;
  data.InteriorLabels = false;
  data.set_angle(0.5, false);
  data.set_Dimensions(TPointXY(3, 4));
  data.SetOrigin(TPointXY(5, 6));
  data.ColDescript = "x2";
  data.RowDescript = "y2";
  data.MaxCells = 3;
  data.MinCellPixels = 0;
  data.set_CellDescript("x1");
  TCadRect covered(TPointXY(1, 1), TPointXY(2, 2));
  covered.set_InfinExtents(true);
  data.set_GridExtents(covered);
  // Reset returns the flags, angle, sizes, cell descriptor, limits and extents to their defaults,
  // but keeps InteriorLabels, the origin and the column and row descriptors.
  data.Reset();
  EXPECT_FALSE(data.GridFlag);
  EXPECT_FALSE(data.CellFlag);
  EXPECT_EQ(data.get_angle(false), 0.0);
  EXPECT_PT_NEAR(data.Dimensions(), 0, 0, 0);
  EXPECT_EQ(data.get_CellDescript(), "x1,\":\",y1");
  EXPECT_EQ(data.MaxCells, 1000000);
  EXPECT_EQ(data.MinCellPixels, 10);
  EXPECT_FALSE(data.InfinExtents());
  EXPECT_RECT_NEAR(*data.GridExtents(), 0, 0, 0, 0, 0);
  EXPECT_FALSE(data.InteriorLabels);
  EXPECT_PT_NEAR(data.Origin(), 5, 6, 0);
  EXPECT_EQ(data.ColDescript, "x2");
  EXPECT_EQ(data.RowDescript, "y2");
}

TEST(CellData, GridExtentsTakeCornersAndTheInfiniteFlag) {
  TCellData data;
  TCadRect r(TPointXY(-1, -2), TPointXY(3, 4));
  r.set_InfinExtents(true);
  // set_Extents takes both corners and the infinite flag from the rectangle.
  data.set_Extents(r);
  EXPECT_TRUE(data.InfinExtents());
  EXPECT_PT_NEAR(*data.MinPt(), -1, -2, 0);
  EXPECT_PT_NEAR(*data.MaxPt(), 3, 4, 0);
  // The flag setter writes through to the stored grid rectangle.
  data.set_InfinExtents(false);
  EXPECT_FALSE(data.GridExtents()->InfinExtents());
  TCellData copy(data);
  EXPECT_PT_NEAR(*copy.MaxPt(), 3, 4, 0);
  // The copy holds its own corner point, equal in value but at another address.
  EXPECT_NE(copy.MaxPt(), data.MaxPt());
}

class CellDataUnits : public wuxtest::PointSettingsTest {};

TEST_F(CellDataUnits, CellSizesInCoordinatesDivideByTheUnitLength) {
  TCellData data;
  data.set_Dimensions(TPointXY(20, 30));
  // Each axis divides by its own current unit length, so 20 becomes 20 / UnitDistX.
  EXPECT_DOUBLE_EQ(data.DimX_cord(), 20 / TPoint2D::UnitDistX());
  EXPECT_DOUBLE_EQ(data.DimY_cord(), 30 / TPoint2D::UnitDistY());
}

}  // namespace
