/*
 * Tests for the WuxDrawEnt base behaviour, exercised through TestEntity. They cover defaults,
 * values taken from the owner (colour, caps, fonts), type codes and names, point lookup, the
 * cached extents and their invalidation, and copying of options, points, exclusions and matrix.
 * Exclusions and the gradient are shown to be copied per entity, while the transform matrix is
 * shared by pointer and lives on until its last holder lets go. TestEntity::alive counts live
 * instances, so copy tests can check that exactly the replaced parts were freed.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "RecordingSurface.h"
#include "TDefaultEnts.h"
#include "TPoint2D.h"
#include "TSharedPt.h"
#include "TestEntity.h"
#include "WuxDrawComposite.h"

namespace {

using wuxtest::RecordingSurface;
using wuxtest::SurfaceComposite;
using wuxtest::TestEntity;

TEST(Entity, StartsWithTheDefaults) {
  TestEntity e;
  EXPECT_EQ(e.ColorFlag(), cfOwnerColor);
  EXPECT_EQ(e.get_color(), TwuxColor().Code());
  EXPECT_EQ(e.get_width(), 0.0f);
  EXPECT_FALSE(e.get_fill());
  EXPECT_FALSE(e.get_hide());
  EXPECT_TRUE(e.Selectable());
  EXPECT_FALSE(e.get_noDelete());
  EXPECT_EQ(e.Dashes(), e.DashDefault());
  EXPECT_EQ(e.DashDefault(), &defaultEnts().dashDefault);
  EXPECT_FALSE(e.dashes_use());
  EXPECT_FALSE(e.gradientExists());
  EXPECT_FALSE(e.get_ExtentsValid());
  EXPECT_EQ(e.getNote(), "");
  EXPECT_EQ(e.ReservedShort(), -1);
  EXPECT_EQ(e.LastExcludeHit(), nullptr);
  // A fresh entity points at its default owner, which ownerOk does not count as a real owner.
  EXPECT_EQ(e.get_ownerEnt(), e.DefaultOwner());
  EXPECT_FALSE(e.ownerOk());
}

TEST(Entity, CapAndJoinResolveToTheSurfaceDefaultsUntilSet) {
  RecordingSurface surface;
  SurfaceComposite owner(&surface);
  auto* e = new TestEntity();
  ASSERT_TRUE(owner.AddEntity(e));
  // Until set, cap and join come from the drawing surface of the owning composite. Once set, the
  // stored value is returned; the round cap reads as 1.
  EXPECT_EQ(e->get_capStyle(), surface.get_defaultCap());
  EXPECT_EQ(e->get_joinStyle(), surface.get_MiterJoin());
  e->set_capStyle(surface.get_RoundCap());
  e->set_joinStyle(2);
  EXPECT_EQ(e->get_capStyle(), 1);
  EXPECT_EQ(e->get_joinStyle(), 2);
}

TEST(Entity, ColourComesFromTheOwnerUntilSet) {
  WuxDrawComposite owner;
  owner.set_color(0x00112233u, false);
  auto* e = new TestEntity();
  ASSERT_TRUE(owner.AddEntity(e));
  // The owner's colour was set with zero alpha and reads back opaque: 0x00112233 becomes
  // 0xFF112233.
  EXPECT_EQ(e->get_color(), 0xFF112233u);
  e->set_color(0x00FF0000u, false);
  EXPECT_EQ(e->get_color(), 0xFFFF0000u);
  // Setting a colour switches the entity from its owner's colour to its own.
  EXPECT_EQ(e->ColorFlag(), cfOwnColor);
  EXPECT_EQ(e->wuxColor()->Code(), 0xFFFF0000u);
}

TEST(Entity, TheUndefinedColourIsNotTaken) {
  TestEntity e;
  // Copying an undefined TwuxColor is ignored, so the flag stays cfOwnerColor. A colour with alpha
  // 0x80 is then kept exactly as given.
  e.copy_color(TwuxColor(), false);
  EXPECT_EQ(e.ColorFlag(), cfOwnerColor);
  e.set_color(0x80102030u, false);
  EXPECT_EQ(e.get_color(), 0x80102030u);
}

TEST(Entity, AnOwnerPointingAtItselfIsNoOwner) {
  TestEntity e;
  // Setting the entity as its own owner is refused. The owner stays the default and fonts come
  // from defaultEnts.
  e.set_ownerEnt(&e);
  EXPECT_FALSE(e.ownerOk());
  EXPECT_EQ(e.get_ownerEnt(), e.DefaultOwner());
  EXPECT_EQ(e.FontInfo(), &defaultEnts().fontInfo);
  e.set_color(0x00010203u, false);
  e.set_colorFlag(cfOwnerColor, false);
  // With no real owner, cfOwnerColor still yields the entity's own colour, made opaque.
  EXPECT_EQ(e.get_color(), 0xFF010203u);
  e.set_ownerEnt(e.DefaultOwner());
  EXPECT_FALSE(e.ownerOk());
}

TEST(Entity, TypeOkForItsOwnCodeAndOther) {
  TestEntity line(2, cetLine);
  for (short code = -2; code <= 40; ++code) {
    // Across −2..40, only the entity's own code and cetOther are accepted.
    EXPECT_EQ(line.typeOK(code), code == cetLine || code == cetOther) << code;
  }
}

struct TypeNameCase {
  CadEntTypes code;
  const char* name;
};

// gtest prints failing parameters with this, as the code number then the name.
void PrintTo(const TypeNameCase& c, std::ostream* os) {
  *os << c.code << " " << c.name;
}

class EntityTypeString : public ::testing::TestWithParam<TypeNameCase> {};

// The base typeString names only some codes. Others, such as group, curve, path and contour, read
// "unknown" here, and circle is spelt in lower case.
TEST_P(EntityTypeString, BaseNamesOnlyItsListedCodes) {
  TestEntity e(0, GetParam().code);
  EXPECT_EQ(e.typeString(), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, EntityTypeString,
    ::testing::Values(
        TypeNameCase{cetComposite, "Composite"}, TypeNameCase{cetUnknown, "unknown"},
        TypeNameCase{cetDrawing, "Drawing"}, TypeNameCase{cetLayer, "Layer"},
        TypeNameCase{cetLine, "Line"}, TypeNameCase{cetCircle, "circle"},
        TypeNameCase{cetRegPolygon, "Regular Polygon"}, TypeNameCase{cetText, "Text"},
        TypeNameCase{cetGroup, "unknown"}, TypeNameCase{cetMultiLine, "MultiLine"},
        TypeNameCase{cetPolygon, "Polygon"}, TypeNameCase{cetParallel, "Parallelogram"},
        TypeNameCase{cetCone, "Cone"}, TypeNameCase{cetEllipse, "Ellipse"},
        TypeNameCase{cetCurve, "unknown"}, TypeNameCase{cetPath, "unknown"},
        TypeNameCase{cetRectRound, "Rounded Rectangle"},
        TypeNameCase{cetVirtualPoint, "Virtual Point"}, TypeNameCase{cetArrow, "Arrow"},
        TypeNameCase{cetArrowHead, "ArrowHead"}, TypeNameCase{cetOther, "Other"},
        TypeNameCase{cetStar, "Star"}, TypeNameCase{cetArrowLine, "Arrow Line"},
        TypeNameCase{cetArrowHeadLine, "ArrowHead Line"}, TypeNameCase{CadEntTypes(22), "unknown"},
        TypeNameCase{cetContour, "unknown"}, TypeNameCase{cetGrid, "unknown"},
        TypeNameCase{cetHeart, "unknown"}, TypeNameCase{cetHeartGroup, "unknown"},
        TypeNameCase{cetBoxText, "unknown"}, TypeNameCase{cetDuoGroup, "unknown"},
        TypeNameCase{cetBoundBox, "Bound Box"}, TypeNameCase{CadEntTypes(99), "unknown"}));

TEST(EntityTypeCodes, NumbersTheStoresKeep) {
  const std::vector<std::pair<CadEntTypes, int>> codes{
      {cetComposite, -2}, {cetUnknown, -1},      {cetDrawing, 0},    {cetLayer, 1},
      {cetLine, 2},       {cetCircle, 3},        {cetRegPolygon, 4}, {cetText, 5},
      {cetGroup, 6},      {cetMultiLine, 7},     {cetPolygon, 8},    {cetParallel, 9},
      {cetCone, 10},      {cetEllipse, 11},      {cetCurve, 12},     {cetPath, 13},
      {cetRectRound, 14}, {cetVirtualPoint, 15}, {cetArrow, 16},     {cetArrowHead, 17},
      {cetOther, 18},     {cetStar, 19},         {cetArrowLine, 20}, {cetArrowHeadLine, 21},
      {cetContour, 24},   {cetGrid, 28},         {cetHeart, 30},     {cetHeartGroup, 31},
      {cetBoxText, 34},   {cetDuoGroup, 35},     {cetBoundBox, 36}};
  // Pins each enumerator's number and keeps the enum four bytes wide, so a reordered or resized
  // enum fails here. Number 22 is not a code.
  for (const auto& [code, number] : codes) EXPECT_EQ(static_cast<int>(code), number);
  EXPECT_EQ(sizeof(CadEntTypes), 4u);
}

TEST(Entity, NearestPointFirstOnTiesAndNoneWithoutPoints) {
  TestEntity e(3);
  e.SetPoints({TPointXY(0, 0), TPointXY(4, 0), TPointXY(2, 5)});
  // (3,0) is 1 from (4,0), so slot 1 wins. (2,0) is 2 from both (0,0) and (4,0), and the tie goes
  // to the first, slot 0. (2,4) is 1 from (2,5), so slot 2 wins.
  EXPECT_EQ(e.NearestPt(TPointXY(3, 0)), 1u);
  EXPECT_EQ(e.NearestPt(TPointXY(2, 0)), 0u);
  EXPECT_EQ(e.NearestPt(TPointXY(2, 4)), 2u);
  TestEntity none(0);
  // With no points there is no index to give, so the largest unsigned value comes back.
  EXPECT_EQ(none.NearestPt(TPointXY(0, 0)), std::numeric_limits<unsigned int>::max());
}

TEST(Entity, WritingAMissingPointChangesNoSharedNullPoint) {
  TestEntity e(1);
  // Slot 5 lies beyond this one-slot entity. The write, share and unshare below must not move the
  // shared NullPt, and the slot still reads as NullPt's address.
  e.setPoint(5, TPointXY(7, 7), 0);
  TPointXY0* q = TSharedPt::CreatePt(true);
  e.SharePt(5, &q);
  TSharedPt::DeletePt(&q);
  e.UnSharePt(5);
  EXPECT_PT_NEAR(WuxDrawEnt::NullPt(), 0, 0, 0);
  EXPECT_EQ(e.getPointPtr(5), &WuxDrawEnt::NullPt());
}

TEST(EntityExtents, BoxOfThePointsCachedUnderTheRotationAngle) {
  PointSettingsGuard guard;
  TestEntity e(3);
  e.SetPoints({TPointXY(0, 0), TPointXY(4, 0), TPointXY(0, 2)});
  TCadRect r;
  // The box of (0,0), (4,0) and (0,2) runs from (0,0) to (4,2), and computing it marks the cache
  // valid.
  ASSERT_TRUE(e.GetExtents(&r));
  EXPECT_PT_NEAR(r.MinPtVal(), 0, 0, 0);
  EXPECT_PT_NEAR(r.MaxPtVal(), 4, 2, 0);
  EXPECT_TRUE(e.get_ExtentsValid());

  // Changing the global rotation invalidates the cached extents. Turned by π/2, the box becomes 2
  // wide and 4 high.
  TCadRect::set_rotate(true, wuxtest::kPi / 2);
  EXPECT_FALSE(e.get_ExtentsValid());
  ASSERT_TRUE(e.GetExtents(&r));
  EXPECT_TRUE(e.get_ExtentsValid());
  EXPECT_NEAR(r.Width(), 2, 1e-9);
  EXPECT_NEAR(r.Height(), 4, 1e-9);
  TCadRect::set_rotate(false, 0);
  EXPECT_FALSE(e.get_ExtentsValid());
  // The validity flag can also be forced by hand.
  e.set_ExtentsValid(true);
  EXPECT_TRUE(e.get_ExtentsValid());
}

TEST(EntityExtents, HidingInvalidatesEveryOwnerAbove) {
  WuxDrawComposite top;
  auto* middle = new WuxDrawComposite();
  auto* e = new TestEntity();
  e->SetPoints({TPointXY(0, 0), TPointXY(1, 1)});
  ASSERT_TRUE(middle->AddEntity(e));
  ASSERT_TRUE(top.AddEntity(middle));
  // Computing top's extents makes them valid at every level before the hide.
  ASSERT_TRUE(top.GetExtents(nullptr));
  ASSERT_TRUE(middle->get_ExtentsValid());
  // Hiding a child invalidates its own extents and those of each owner above it. A hidden entity
  // gives no extents, and neither does top, whose only content is hidden.
  e->set_hide(true);
  EXPECT_FALSE(e->get_ExtentsValid());
  EXPECT_FALSE(middle->get_ExtentsValid());
  EXPECT_FALSE(top.get_ExtentsValid());
  EXPECT_FALSE(e->GetExtents(nullptr));
  EXPECT_FALSE(top.GetExtents(nullptr));
}

TEST(EntityExtents, ExclusionsWidenTheExtents) {
  TestEntity e;
  e.SetPoints({TPointXY(0, 0), TPointXY(1, 1)});
  auto* hole = new TestEntity();
  hole->SetPoints({TPointXY(5, 5), TPointXY(6, 7)});
  ASSERT_TRUE(e.addExclude(hole));
  const TCadRect r = e.GetExtents2();
  // The exclusion (5,5)-(6,7) lies outside the entity, and the maximum grows from (1,1) to (6,7).
  EXPECT_PT_NEAR(r.MaxPtVal(), 6, 7, 0);
}

TEST(EntityExtents, AMatrixTransformsTheExtentsHandedOut) {
  TestEntity e;
  e.SetPoints({TPointXY(0, 0), TPointXY(2, 2)});
  e.VgMatrix()->set_Values(2, 0, 0, 2, 0, 0);
  const TCadRect r = e.GetExtents2();
  // The scale-2 matrix doubles the handed-out width from 2 to 4. MidPoint still reports the
  // untransformed centre (1,1).
  EXPECT_NEAR(r.Width(), 4, 1e-12);
  TPointXY mid;
  e.MidPoint(&mid);
  EXPECT_PT_NEAR(mid, 1, 1, 1e-12);
}

TEST(EntityCopy, OptionsInOrderWithTheRawWidthAndResolvedStyles) {
  TestEntity source, target;
  TDashPattern dots;
  dots.setPattern("1, 2");
  source.set_width(-3.0f);
  source.set_fill(true);
  source.set_dashes(&dots);
  source.set_color(0x00123456u, false);
  source.set_Selectable(false);
  source.get_gradient()->setPoint(1, TPointXY(9, 9));
  source.set_hide(true);
  source.Copy(&target, false);
  // The width arrives raw as −3, and the cap resolves to 0 because the target has no owner
  // surface.
  EXPECT_EQ(target.get_width(), -3.0f);
  EXPECT_TRUE(target.get_fill());
  EXPECT_EQ(target.get_capStyle(), 0);
  // The dash pattern is copied as a pointer to the same TDashPattern, not as a duplicate.
  EXPECT_EQ(target.Dashes(), &dots);
  EXPECT_EQ(target.get_color(), 0xFF123456u);
  EXPECT_EQ(target.ColorFlag(), cfOwnColor);
  EXPECT_PT_NEAR(target.get_gradient()->getPoint(1), 9, 9, 0);
  EXPECT_FALSE(target.Selectable());
  EXPECT_TRUE(target.get_hide());
}

TEST(EntityCopy, PointsExclusionsAndMatrix) {
  TestEntity source(2), target(2);
  source.SetPoints({TPointXY(1, 2), TPointXY(3, 4)});
  auto* hole = new TestEntity();
  hole->SetPoints({TPointXY(1, 1), TPointXY(2, 2)});
  ASSERT_TRUE(source.addExclude(hole));
  auto* old = new TestEntity();
  ASSERT_TRUE(target.addExclude(old));
  source.VgMatrix()->set_Values(1, 0, 0, 1, 5, 5);
  const int before = TestEntity::alive;
  source.Copy(&target, false);
  // The live count does not change: the target's old exclusion is freed and one copy of hole is
  // made, −1+1 = 0.
  EXPECT_EQ(TestEntity::alive, before);
  EXPECT_PT_NEAR(target.getPoint(1), 3, 4, 0);
  WuxDrawEnt* copied = target.getExcludeFirst();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, hole);
  EXPECT_EQ(copied->getExcludeNext(), nullptr);
  EXPECT_PT_NEAR(copied->getPoint(1), 2, 2, 0);
  // With share false, the target keeps its own matrix object and receives the values, including
  // the translation 5.
  EXPECT_NE(target.VgMatrix(), source.VgMatrix());
  EXPECT_EQ(target.VgMatrix()->Value(4), 5.0);
  // A null target makes Copy build a new entity that carries the points and its own exclusion.
  std::unique_ptr<WuxDrawEnt> fresh(source.Copy(nullptr, false));
  EXPECT_PT_NEAR(fresh->getPoint(0), 1, 2, 0);
  EXPECT_NE(fresh->getExcludeFirst(), nullptr);
}

TEST(EntityCopy, ACopyWithoutMatrixResetsTheTargetsMatrix) {
  TestEntity source, target;
  target.VgMatrix()->set_Values(3, 0, 0, 3, 1, 1);
  // The source has no matrix, so copying resets the target to identity: scale 1 and translation 0.
  source.CopyMatrix(&target, false);
  ASSERT_TRUE(target.Matrix_Ok());
  EXPECT_EQ(target.VgMatrix()->Value(0), 1.0);
  EXPECT_EQ(target.VgMatrix()->Value(4), 0.0);
}

TEST(EntityCopy, IncompatibleTargetsAreLeftAlone) {
  TestEntity line(2, cetLine), circle(2, cetCircle);
  line.SetPoints({TPointXY(1, 1), TPointXY(2, 2)});
  line.set_width(4);
  // A line and a circle are incompatible, so nothing is copied: the circle keeps point (0,0) and
  // width 0. Null targets are ignored.
  line.CopyParameters(&circle, false);
  EXPECT_PT_NEAR(circle.getPoint(1), 0, 0, 0);
  EXPECT_EQ(circle.get_width(), 0.0f);
  line.CopyParameters(nullptr, false);
  line.CopyPts(nullptr, false);
}

TEST(EntityMatrix, SharedByReferenceAndFreedByTheLastHolder) {
  auto* a = new TestEntity();
  TestEntity b;
  TvgMatrix* m = a->VgMatrix();
  m->set_Values(2, 0, 0, 2, 0, 0);
  // With true, b holds the same matrix object, and the copy constructor shares it as well.
  a->CopyMatrix(&b, true);
  EXPECT_EQ(b.VgMatrix(), m);
  TestEntity copy(*a);
  EXPECT_EQ(copy.VgMatrix(), m);
  // Deleting a leaves the matrix alive for b and copy. After b drops its hold, copy still reads
  // scale 2.
  delete a;
  EXPECT_EQ(b.VgMatrix()->Value(0), 2.0);
  b.set_VgMatrix(nullptr);
  EXPECT_EQ(copy.VgMatrix()->Value(0), 2.0);
  TvgMatrix callers(1, 0, 0, 1, 7, 7);
  // A caller's stack matrix is held by pointer as given.
  b.set_VgMatrix(&callers);
  EXPECT_EQ(b.VgMatrix(), &callers);
}

TEST(EntityGradient, MadeOnFirstUseAndReplacedWithTheOldFreed) {
  TestEntity e;
  EXPECT_FALSE(e.gradientExists());
  // The gradient is created on first access, and later calls return the same object.
  TColorGradient* first = e.get_gradient();
  EXPECT_TRUE(e.gradientExists());
  EXPECT_EQ(e.get_gradient(), first);
  auto* second = new TColorGradient();
  e.set_gradient(second);
  EXPECT_EQ(e.get_gradient(), second);
  // Setting the current gradient again keeps it, and null removes it.
  e.set_gradient(second);
  e.set_gradient(nullptr);
  EXPECT_FALSE(e.gradientExists());
}

TEST(EntityCopyConstructor, OwnsItsGradientExclusionsAndHoldsTheMatrix) {
  auto* original = new TestEntity();
  original->get_gradient()->setPoint(0, TPointXY(3, 3));
  auto* hole = new TestEntity();
  ASSERT_TRUE(original->addExclude(hole));
  original->VgMatrix();
  auto* copy = new TestEntity(*original);
  // The copy gets its own gradient with the same points, its own copy of the exclusion owned by
  // itself, and the same matrix pointer.
  EXPECT_NE(copy->get_gradient(), original->get_gradient());
  EXPECT_PT_NEAR(copy->get_gradient()->getPoint(0), 3, 3, 0);
  ASSERT_NE(copy->getExcludeFirst(), nullptr);
  EXPECT_NE(copy->getExcludeFirst(), hole);
  EXPECT_EQ(copy->getExcludeFirst()->get_ownerEnt(), copy);
  EXPECT_EQ(copy->VgMatrix(), original->VgMatrix());
  delete original;
  // The shared matrix survives deleting the original, still reading identity scale 1.
  EXPECT_EQ(copy->VgMatrix()->Value(0), 1.0);
  delete copy;
}

TEST(EntityCopyConstructor, AssignmentKeepsThePlaceAndReplacesWhatItOwned) {
  WuxDrawComposite owner;
  auto* target = new TestEntity();
  ASSERT_TRUE(owner.AddEntity(target));
  ASSERT_TRUE(target->addExclude(new TestEntity()));
  target->get_gradient();
  TestEntity source;
  source.set_width(2);
  ASSERT_TRUE(source.addExclude(new TestEntity()));
  // Assignment through the base reference keeps target's owner and its place in the owner's chain.
  // It takes the width, drops the gradient because source has none, and swaps in a fresh copy of
  // source's exclusion.
  static_cast<WuxDrawEnt&>(*target) = source;
  EXPECT_EQ(target->get_ownerEnt(), &owner);
  EXPECT_TRUE(owner.ContainsEnt(target));
  EXPECT_EQ(target->get_width(), 2.0f);
  EXPECT_FALSE(target->gradientExists());
  ASSERT_NE(target->getExcludeFirst(), nullptr);
  EXPECT_NE(target->getExcludeFirst(), source.getExcludeFirst());
}

}  // namespace
