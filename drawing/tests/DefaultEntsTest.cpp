/*
 * Checks the process-wide set of default entities that defaultEnts() returns: what each member
 * holds when built, which objects count as defaults, and how an entity with no real owner falls
 * back on that set for its surface, drawing, layer, messenger, dashes and font attributes without
 * ever writing into the shared defaults. Entities placed under real composites instead take their
 * font attributes from their owners. Font weight lookup and font info reset and copying are
 * checked as well. Tests that change shared state (the rounded rectangle's points, the static
 * weights table) put it back before they end, so later tests still see the defaults.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "GeometryTestUtils.h"
#include "TDefaultEnts.h"
#include "TestEntity.h"
#include "WuxDrawArrow.h"
#include "WuxDrawComposite.h"
#include "WuxDrawing.h"

namespace {

using wuxtest::TestEntity;

TEST(DefaultEnts, WhatTheyAre) {
  TDefaultEnts& d = defaultEnts();
  EXPECT_EQ(d.dashDefault.Code(), -1);
  EXPECT_EQ(d.dashDefault.Name(), "");
  EXPECT_EQ(d.dashDefault.Count(), 0);
  EXPECT_EQ(d.composite.TypeCode(), cetComposite);
  EXPECT_EQ(d.composite.EntCount(), 0);
  EXPECT_EQ(d.fontInfo.get_FontCode(), -1);
  EXPECT_EQ(d.defaultEnt->TypeCode(), cetUnknown);
  EXPECT_EQ(d.defaultEnt->typeString(), "unknown");
  EXPECT_EQ(d.defaultEnt->getPtCount(), 0u);
  // The default entity has no points, so a path point asked at any place comes back at the origin.
  EXPECT_EQ(d.defaultEnt->get_PathPt(TPointXY(4, 4)).getX(), 0.0);
  EXPECT_NE(d.surface, nullptr);
  EXPECT_EQ(d.gradient.firstStop(), nullptr);
  EXPECT_PT_NEAR(nullPt(), 0, 0, 0);
  // The default drawing filled the basic colours.
  EXPECT_EQ(BasicColors()->GetCount(), 10u);
  EXPECT_EQ(d.layer.TypeCode(), cetLayer);
  EXPECT_EQ(d.group.TypeCode(), cetGroup);
  EXPECT_EQ(d.text.TypeCode(), cetText);
  ASSERT_NE(d.drawing, nullptr);
  // The default drawing draws on the default surface and is its own drawing.
  EXPECT_EQ(d.drawing->get_vgintf(), d.surface.get());
  EXPECT_EQ(d.drawing->get_drawing(), d.drawing.get());
  EXPECT_PT_NEAR(DefaultLine().Pt1Val(), 0, 0, 0);
  EXPECT_PT_NEAR(DefaultLine().Pt2Val(), 0, 0, 0);
}

TEST(DefaultEnts, WhichAreDefaultEntities) {
  TDefaultEnts& d = defaultEnts();
  TestEntity free;
  // A free entity's default owner counts as a default entity, but the default drawing does not.
  EXPECT_TRUE(d.IsDefaultEnt(free.DefaultOwner()));
  EXPECT_TRUE(d.IsDefaultEnt(d.defaultEnt.get()));
  EXPECT_TRUE(d.IsDefaultEnt(&d.layer));
  EXPECT_TRUE(d.IsDefaultEnt(&d.group));
  EXPECT_TRUE(d.IsDefaultEnt(&d.text));
  EXPECT_FALSE(d.IsDefaultEnt(d.drawing.get()));
  EXPECT_FALSE(d.IsDefaultEnt(&free));
  EXPECT_FALSE(d.IsDefaultEnt(nullptr));
  WuxDrawComposite other;
  // A composite of the same type built elsewhere is refused, so membership goes by identity, not
  // by type code.
  EXPECT_FALSE(d.IsDefaultEnt(&other));
}

// Every embedded entity and the default entity, in the order they are
// built; the members are laid out, and so built, in that order.
TEST(DefaultEnts, EveryDefaultEntityInItsOrder) {
  TDefaultEnts& d = defaultEnts();
  const WuxDrawEnt* built[] = {&d.layer,    &d.line,      &d.circle,    &d.ellipse,
                               &d.parallel, &d.rectRound, &d.multiLine, &d.polygon,
                               &d.group,    &d.path,      &d.text,      &d.composite};
  const CadEntTypes codes[] = {cetLayer,    cetLine,      cetCircle,    cetEllipse,
                               cetParallel, cetRectRound, cetMultiLine, cetPolygon,
                               cetGroup,    cetPath,      cetText,      cetComposite};
  for (std::size_t i = 0; i < std::size(built); ++i) {
    SCOPED_TRACE(i);
    auto* e = const_cast<WuxDrawEnt*>(built[i]);
    EXPECT_TRUE(d.IsDefaultEnt(e));
    EXPECT_EQ(e->TypeCode(), codes[i]);
    if (i > 0) {
      // Non-static members are built in declaration order, so rising addresses show that the list
      // matches the member layout.
      EXPECT_LT(reinterpret_cast<const char*>(built[i - 1]), reinterpret_cast<const char*>(e));
    }
  }
  EXPECT_TRUE(d.IsDefaultEnt(d.defaultEnt.get()));
  EXPECT_FALSE(d.IsDefaultEnt(d.drawing.get()));
}

TEST(DefaultEnts, TheDefaultShapesTakeNoComponents) {
  TDefaultEnts& d = defaultEnts();
  // The shared rounded rectangle is resized here and set back to zero size afterwards, so later
  // tests see it unchanged.
  d.rectRound.setPoints(TPointXY(0, 0), TPointXY(10, 4));
  d.rectRound.Draw4();
  // Drawing it adds no component entities, since the default composite refuses every addition.
  EXPECT_EQ(d.rectRound.EntCount(), 0);
  d.rectRound.setPoints(TPointXY(0, 0), TPointXY(0, 0));
}

TEST(DefaultEnts, AFreeEntityDrawsOnTheDefaultSurface) {
  TestEntity free;
  EXPECT_EQ(free.get_vgintf(), defaultEnts().surface.get());
  // A free entity's drawing comes from the surface's Drawing_Default, not from the set's own
  // drawing member.
  EXPECT_EQ(free.get_drawing(), defaultEnts().surface->Drawing_Default());
  EXPECT_EQ(free.get_layer(), &defaultEnts().layer);
  EXPECT_EQ(free.MessProc(), &NoMessenger);
}

TEST(DefaultEnts, NothingIsAddedToTheDefaultComposite) {
  TestEntity free;
  WuxDrawEnt* owner = free.get_ownerEnt();
  auto* e = new TestEntity();
  // A free entity's owner is the default composite, which refuses adding, inserting and excluding,
  // so e stays unowned and the test deletes it itself.
  EXPECT_FALSE(owner->AddEntity(e));
  EXPECT_FALSE(owner->InsertEntity(e, nullptr));
  EXPECT_FALSE(owner->addExclude(e));
  EXPECT_EQ(owner->EntCount(), 0);
  EXPECT_EQ(owner->getExcludeFirst(), nullptr);
  EXPECT_FALSE(e->ownerOk());
  // Nor can a free entity take the default entity as an exclusion.
  EXPECT_FALSE(free.addExclude(defaultEnts().defaultEnt.get()));
  delete e;
}

TEST(DefaultEnts, TheSharedDefaultDashesAreNeverRewritten) {
  TestEntity free;
  // With no pattern of its own, the dot pattern is not written into the shared empty default, and
  // the entity still reads the default without using dashes.
  free.SetDotPattern(1.0);
  EXPECT_EQ(defaultEnts().dashDefault.Count(), 0);
  EXPECT_EQ(free.Dashes(), free.DashDefault());
  EXPECT_FALSE(free.dashes_use());

  TDashPattern own;
  free.set_dashes(&own);
  // Once it has its own pattern, a dot pattern of width 1.0 is written there and the cap style
  // turns round.
  free.SetDotPattern(1.0);
  EXPECT_EQ(own.GetDashStr(), "0, 2");
  EXPECT_EQ(free.get_capStyle(), defaultEnts().surface->get_RoundCap());
  EXPECT_TRUE(free.dashes_use());
}

TEST(DefaultEnts, AFreePlainEntityNeverChangesTheDefaultFontAttributes) {
  TestEntity free;
  WuxFontInfo before = defaultEnts().fontInfo;
  // None of these setters reach the shared font info, and the name is not registered on the
  // default surface (its local index stays -1).
  free.set_FontCode(5, true);
  free.set_Weight(700);
  free.set_Style(FontStyle(2));
  free.set_Stretch(3);
  free.set_FontCodeFromStr("Courier", true);
  EXPECT_EQ(defaultEnts().surface->get_LocalFontIndex("Courier", false), -1);
  EXPECT_EQ(defaultEnts().fontInfo.get_FontCode(), before.get_FontCode());
  EXPECT_EQ(defaultEnts().fontInfo.get_Weight(), -1);
  EXPECT_EQ(defaultEnts().fontInfo.get_Style(), -1);
  EXPECT_EQ(defaultEnts().fontInfo.get_Stretch(), -1);
  EXPECT_EQ(free.get_FontCode(), -1);
}

TEST(DefaultEnts, APlainEntitysFontAttributesAreItsOwners) {
  WuxDrawComposite layerLike;
  auto* group = new WuxDrawComposite();
  auto* e = new TestEntity();
  ASSERT_TRUE(group->AddEntity(e));
  ASSERT_TRUE(layerLike.AddEntity(group));
  // Attributes set on the outer composite reach e through its group.
  layerLike.set_FontCode(7, false);
  layerLike.set_Weight(600);
  EXPECT_EQ(e->get_FontCode(), 7);
  EXPECT_EQ(e->get_Weight(), 600);
  // A plain entity's style setter writes into its nearest owner's font info, here the group's.
  e->set_Style(FontStyle(3));
  EXPECT_EQ(group->FontInfo()->get_Style(), 3);
  EXPECT_EQ(e->get_Style(), 3);
  EXPECT_EQ(e->get_StyleIndex(), 3);
  // Setting the font by name stores the surface's local index for that name in the group.
  e->set_FontCodeFromStr("Courier", false);
  EXPECT_EQ(group->get_FontCode(), defaultEnts().surface->get_LocalFontIndex("Courier", false));
  // A negative font code makes the family fall back to the surface's default font.
  group->FontInfo()->set_FontCode(-3);
  EXPECT_EQ(e->get_FontFamily(), defaultEnts().surface->get_defaultFont());
}

TEST(DefaultEnts, CopyOptionsGivesTheFontCodeOnlyToOwnAttributes) {
  WuxDrawComposite source, holder;
  source.set_FontCode(7, false);
  holder.set_FontCode(3, false);
  auto* plain = new TestEntity();
  ASSERT_TRUE(holder.AddEntity(plain));
  // The base CopyOptions leaves a plain entity's owner alone, so the holder keeps code 3; only a
  // composite target, through the composite's own CopyOptions, takes code 7.
  source.WuxDrawEnt::CopyOptions(plain);
  EXPECT_EQ(holder.get_FontCode(), 3);
  WuxDrawComposite target;
  source.CopyOptions(&target);
  EXPECT_EQ(target.get_FontCode(), 7);
  TestEntity free;
  // Copying onto a free entity leaves the default font code at -1.
  source.WuxDrawEnt::CopyOptions(&free);
  EXPECT_EQ(defaultEnts().fontInfo.get_FontCode(), -1);
}

TEST(DefaultEnts, AStandaloneSetIsBuiltAndFreedWhole) {
  // A separately built set has its own surface and members, and its IsDefaultEnt knows only those.
  auto* set = new TDefaultEnts();
  EXPECT_NE(set->surface, nullptr);
  EXPECT_TRUE(set->IsDefaultEnt(&set->composite));
  EXPECT_FALSE(set->IsDefaultEnt(&defaultEnts().composite));
  delete set;
}

TEST(FontWeights, IndexOfAWeight) {
  std::vector<short>& weights = WuxFontInfo::weights();
  // weights() returns the shared static table, so it is saved and restored around the test.
  const std::vector<short> saved = weights;
  weights = {100, 400, 700};
  WuxFontInfo f;
  EXPECT_EQ(f.get_WeightIndex(-1), -1);
  EXPECT_EQ(f.get_WeightIndex(400), 1);
  // 500 is not in the three-entry table, and the result is 3, the table's size.
  EXPECT_EQ(f.get_WeightIndex(500), 3);
  weights = saved;
}

TEST(FontAttributes, ResetKeepsTheBottomLineAndCopiesTakeAnotherSize) {
  WuxFontInfo f;
  f.set_FontCode(4);
  f.set_Weight(400);
  f.set_BottomLine(true);
  // Building from another font info copies its code and takes the given size, 12; a null source
  // leaves the code at -1.
  WuxFontInfo sized(&f, 12);
  EXPECT_EQ(sized.get_FontCode(), 4);
  EXPECT_EQ(sized.SizeValue(), 12);
  EXPECT_EQ(WuxFontInfo(nullptr, 9).get_FontCode(), -1);
  // Reset returns the code and weight to -1 and the size to 20, but the bottom line setting
  // survives.
  f.Reset();
  EXPECT_EQ(f.get_FontCode(), -1);
  EXPECT_EQ(f.get_Weight(), -1);
  EXPECT_EQ(f.SizeValue(), 20);
  EXPECT_TRUE(f.BottomLine());
}

}  // namespace

// The first entity of a process starts the library; the default arrow head,
// an entity too, is built after the default entities whose dash pattern
// every entity takes, never from an object not yet built. Run alone (as
// CTest runs each test), this is the process's first entity.
TEST(DefaultEnts, TheFirstEntityBuiltStartsTheLibraryInOrder) {
  TestEntity first;
  EXPECT_EQ(first.Dashes(), &defaultEnts().dashDefault);
  // The default arrow head shares the same default dash pattern object.
  EXPECT_EQ(DefaultArrowHead().Dashes(), &defaultEnts().dashDefault);
}
