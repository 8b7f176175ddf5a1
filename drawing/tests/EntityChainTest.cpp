/*
 * Checks exclusion chains and what direct deletion does to the chains an entity sits in.
 * addExclude takes an entity out of its composite and links it after the owner's existing
 * exclusions. It refuses the owner itself, null, a protected (noDelete) child, or another entity's
 * exclusion, and changes nothing when it refuses. Removing exclusions deletes them, which
 * TestEntity::alive, a count of live test entities, makes visible. Deleting an entity directly
 * unlinks it from its owner's exclusion chain, from the remembered last hit, from the composite's
 * chain and from the displayed chain that Draw builds and picks read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GeometryTestUtils.h"
#include "TestEntity.h"
#include "WuxDrawComposite.h"

namespace {

using wuxtest::TestEntity;

TEST(Exclusions, AddedRemovedAndWalked) {
  TestEntity outline;
  auto* a = new TestEntity();
  auto* b = new TestEntity();
  ASSERT_TRUE(outline.addExclude(a));
  ASSERT_TRUE(outline.addExclude(b));
  // Adding a second time still reports success, and the chain keeps its order a then b.
  EXPECT_TRUE(outline.addExclude(a));
  EXPECT_EQ(outline.getExcludeFirst(), a);
  EXPECT_EQ(a->getExcludeNext(), b);
  EXPECT_TRUE(outline.SearchExcludes(b));
  EXPECT_TRUE(b->IsExclusion());
  EXPECT_EQ(b->get_ownerEnt(), &outline);
  EXPECT_TRUE(outline.NewEntFlag());
  const int before = TestEntity::alive;
  // Removal with false deletes the removed exclusion, so one fewer test entity is alive.
  outline.RemoveExclude(a, false);
  EXPECT_EQ(TestEntity::alive, before - 1);
  EXPECT_EQ(outline.getExcludeFirst(), b);
  // deleteExcludes deletes the remaining exclusions as well.
  outline.deleteExcludes();
  EXPECT_EQ(outline.getExcludeFirst(), nullptr);
  EXPECT_EQ(TestEntity::alive, before - 2);
}

TEST(Exclusions, RefusedForItselfAndWhenNotAllowed) {
  TestEntity e;
  EXPECT_FALSE(e.addExclude(&e));
  EXPECT_FALSE(e.addExclude(nullptr));
}

TEST(Exclusions, AnExclusionTakenFromACompositeLeavesIt) {
  WuxDrawComposite group;
  TestEntity outline;
  auto* e = new TestEntity();
  ASSERT_TRUE(group.AddEntity(e));
  ASSERT_TRUE(outline.addExclude(e));
  // Taking the entity as an exclusion removes it from the group's children.
  EXPECT_EQ(group.EntCount(), 0);
  EXPECT_EQ(e->get_ownerEnt(), &outline);
}

// An entity that cannot leave its chain is refused with nothing changed: its
// owner still holds it and it names that owner.
TEST(Exclusions, AProtectedChildIsRefusedUnchanged) {
  WuxDrawComposite group;
  TestEntity outline;
  auto* e = new TestEntity();
  ASSERT_TRUE(group.AddEntity(e));
  e->set_noDelete(true);
  EXPECT_FALSE(outline.addExclude(e));
  EXPECT_TRUE(group.ContainsEnt(e));
  EXPECT_EQ(e->get_ownerEnt(), &group);
  EXPECT_EQ(outline.getExcludeFirst(), nullptr);
  e->set_noDelete(false);
}

TEST(Exclusions, AnExclusionOfAnotherEntityIsRefusedUnchanged) {
  TestEntity first, second;
  WuxDrawComposite group;
  auto* e = new TestEntity();
  ASSERT_TRUE(first.addExclude(e));
  // An exclusion already held by first can go neither to another entity's exclusions nor into a
  // composite.
  EXPECT_FALSE(second.addExclude(e));
  EXPECT_FALSE(group.AddEntity(e));
  EXPECT_FALSE(group.InsertEntity(e, nullptr));
  EXPECT_TRUE(first.SearchExcludes(e));
  EXPECT_EQ(e->get_ownerEnt(), &first);
  EXPECT_EQ(second.getExcludeFirst(), nullptr);
  EXPECT_EQ(group.EntCount(), 0);
}

TEST(Exclusions, AProtectedChildIsNotMovedToAnotherComposite) {
  WuxDrawComposite first, second;
  auto* e = new TestEntity();
  ASSERT_TRUE(first.AddEntity(e));
  e->set_noDelete(true);
  EXPECT_FALSE(second.AddEntity(e));
  EXPECT_FALSE(second.InsertPos(e, 0));
  EXPECT_EQ(e->get_ownerEnt(), &first);
  EXPECT_TRUE(first.ContainsEnt(e));
  EXPECT_EQ(second.EntCount(), 0);
  e->set_noDelete(false);
}

TEST(Exclusions, WithoutALayerAnExclusionRemovedToTheLayerStays) {
  WuxDrawComposite group;
  auto* outline = new TestEntity();
  ASSERT_TRUE(group.AddEntity(outline));
  auto* e = new TestEntity();
  ASSERT_TRUE(outline->addExclude(e));
  const int before = TestEntity::alive;
  // The outline's owner is a bare composite with no layer, so removal to the layer does nothing: e
  // is neither deleted nor unlinked.
  outline->RemoveExclude(e, true);
  EXPECT_EQ(TestEntity::alive, before);
  EXPECT_TRUE(outline->SearchExcludes(e));
  EXPECT_EQ(e->get_ownerEnt(), outline);
  // Removing null or an entity that is not in the chain is ignored; the extra live count is the
  // stack-held stranger.
  outline->RemoveExclude(nullptr, false);
  TestEntity stranger;
  outline->RemoveExclude(&stranger, false);
  EXPECT_EQ(TestEntity::alive, before + 1);
}

TEST(Exclusions, TheLastExclusionUnderThePointIsRemembered) {
  TestEntity outline;
  auto* a = new TestEntity();
  auto* b = new TestEntity();
  auto* c = new TestEntity();
  for (TestEntity* e : {a, b, c}) ASSERT_TRUE(outline.addExclude(e));
  a->containsAnswer = true;
  b->containsAnswer = true;
  c->containsAnswer = false;
  // Both a and b hit, yet b is remembered, so the walk goes on past the first hit and keeps the
  // last hit in chain order.
  EXPECT_TRUE(outline.ContainsPt_exclude(TPointXY(), false));
  EXPECT_EQ(outline.LastExcludeHit(), b);
  b->containsAnswer = false;
  a->containsAnswer = false;
  // With no hit, the remembered exclusion is cleared to null.
  EXPECT_FALSE(outline.ContainsPt_exclude(TPointXY(), false));
  EXPECT_EQ(outline.LastExcludeHit(), nullptr);
}

// Deleting an entity directly takes it out of its chain and out of what its
// owner remembers of it.
TEST(DirectDeletion, AnExclusionLeavesItsChainAndItsOwnersLastHit) {
  TestEntity outline;
  auto* a = new TestEntity();
  auto* b = new TestEntity();
  ASSERT_TRUE(outline.addExclude(a));
  ASSERT_TRUE(outline.addExclude(b));
  a->containsAnswer = true;
  ASSERT_TRUE(outline.ContainsPt_exclude(TPointXY(), false));
  ASSERT_EQ(outline.LastExcludeHit(), a);
  delete a;
  EXPECT_EQ(outline.LastExcludeHit(), nullptr);
  EXPECT_EQ(outline.getExcludeFirst(), b);
  EXPECT_EQ(b->getExcludeNext(), nullptr);
  // Moving the outline runs over a chain where only b is left.
  outline.Move(TPointXY(1, 1));
}

TEST(DirectDeletion, AChildLeavesItsCompositeAndTheDisplayedChain) {
  WuxDrawComposite group;
  auto* a = new TestEntity();
  auto* b = new TestEntity();
  auto* c = new TestEntity();
  for (TestEntity* e : {a, b, c}) {
    e->SetPoints({TPointXY(0, 0), TPointXY(1, 1)});
    ASSERT_TRUE(group.AddEntity(e));
  }
  // Drawing builds the displayed chain that lastDisplayed, prevDisplayed and picks read.
  ASSERT_TRUE(group.Draw());
  ASSERT_EQ(group.lastDisplayed(), c);
  // Deleting the middle child links a straight to c in both the composite chain and the displayed
  // chain.
  delete b;
  EXPECT_EQ(group.EntCount(), 2);
  EXPECT_EQ(group.get_firstEnt()->NextEnt(), c);
  EXPECT_EQ(group.prevDisplayed(c), a);
  // With c gone too, a is last in both chains and is still found by a pick inside its extents.
  delete c;
  EXPECT_EQ(group.lastDisplayed(), a);
  EXPECT_EQ(group.get_lastEnt(), a);
  EXPECT_EQ(group.GetEntity_extents(TPointXY(0.5, 0.5), nullptr), a);
}

TEST(DirectDeletion, AChildTakenOutKeepsNoPlaceInThePicks) {
  WuxDrawComposite group, other;
  auto* a = new TestEntity();
  a->SetPoints({TPointXY(0, 0), TPointXY(1, 1)});
  ASSERT_TRUE(group.AddEntity(a));
  ASSERT_TRUE(group.Draw());
  // Moving a to another composite also takes it out of the group's displayed chain, so the group's
  // pick finds nothing.
  ASSERT_TRUE(other.AddEntity(a));
  EXPECT_EQ(group.lastDisplayed(), nullptr);
  EXPECT_EQ(group.GetEntity_extents(TPointXY(0.5, 0.5), nullptr), nullptr);
}

}  // namespace
