/*
 * Unit tests for WuxDrawComposite, an entity that holds an ordered chain of child entities. They
 * add, insert, move and delete children, then walk the chain to check order and ownership. Other
 * tests check that extents, drawing, picking, property setters, copying and extent resets pass
 * through to the children. The children are TestEntity lines built by Line(), and a
 * RecordingSurface counts the drawing calls. Heap children are left to their composite: the
 * copy-constructor test shows that deleting a composite lowers the live TestEntity count by its
 * one child.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GeometryTestUtils.h"
#include "RecordingSurface.h"
#include "TestEntity.h"
#include "WuxDrawComposite.h"

namespace {

using wuxtest::RecordingSurface;
using wuxtest::SurfaceComposite;
using wuxtest::TestEntity;

// Follows the chain from get_firstEnt through NextEnt until null, so the vector lists the children
// in chain order. An empty composite gives an empty vector.
std::vector<WuxDrawEnt*> Children(WuxDrawEnt& c) {
  std::vector<WuxDrawEnt*> out;
  for (WuxDrawEnt* e = c.get_firstEnt(); e != nullptr; e = e->NextEnt()) out.push_back(e);
  return out;
}

// Builds a heap TestEntity with two point slots set to the given ends. The caller must hand it to
// a composite or free it.
TestEntity* Line(double x0, double y0, double x1, double y1) {
  auto* e = new TestEntity(2);
  e->SetPoints({TPointXY(x0, y0), TPointXY(x1, y1)});
  return e;
}

TEST(Composite, AddingMovesAnEntityFromItsOtherComposite) {
  WuxDrawComposite first, second;
  TestEntity* e = Line(0, 0, 1, 1);
  ASSERT_TRUE(first.AddEntity(e));
  EXPECT_EQ(e->get_ownerEnt(), &first);
  // Adding an entity that another composite already owns unlinks it from that composite first. The
  // counts 0 and 1 show it is never in two chains at once.
  ASSERT_TRUE(second.AddEntity(e));
  EXPECT_EQ(first.EntCount(), 0);
  EXPECT_EQ(second.EntCount(), 1);
  EXPECT_EQ(e->get_ownerEnt(), &second);
  EXPECT_TRUE(second.ContainsEnt(e));
  EXPECT_FALSE(first.ContainsEnt(e));
}

// Null, an entity typed cetLayer and the composite itself are refused by both AddEntity and
// InsertPos. The stack entity layerLike is never adopted, so its owner stays unset.
TEST(Composite, RefusesNullLayersAndItself) {
  WuxDrawComposite c;
  TestEntity layerLike(0, cetLayer);
  EXPECT_FALSE(c.AddEntity(nullptr));
  EXPECT_FALSE(c.AddEntity(&layerLike));
  EXPECT_FALSE(c.AddEntity(&c));
  EXPECT_FALSE(c.InsertPos(&c, 0));
  EXPECT_EQ(c.EntCount(), 0);
  EXPECT_FALSE(layerLike.ownerOk());
}

TEST(Composite, InsertionPlaces) {
  WuxDrawComposite c;
  TestEntity* a = Line(0, 0, 1, 1);
  TestEntity* b = Line(0, 0, 1, 1);
  TestEntity* d = Line(0, 0, 1, 1);
  TestEntity* e = Line(0, 0, 1, 1);
  ASSERT_TRUE(c.AddEntity(a));
  // A null reference entity puts b at the front, a reference puts d just before a, and wuxListEnd
  // appends e. Trace: [a], then [b,a], then [b,d,a], then [b,d,a,e]. So a sits at position 2 and
  // item 1 is d.
  ASSERT_TRUE(c.InsertEntity(b, nullptr));
  ASSERT_TRUE(c.InsertEntity(d, a));
  ASSERT_TRUE(c.InsertPos(e, wuxListEnd));
  EXPECT_EQ(Children(c), (std::vector<WuxDrawEnt*>{b, d, a, e}));
  EXPECT_EQ(c.GetPosition(a), 2u);
  EXPECT_EQ(c.GetItem(1), d);
  EXPECT_EQ(c.get_lastEnt(), e);
  EXPECT_EQ(c.get_prevEnt(a), d);
  EXPECT_EQ(c.get_nextEnt(a), e);
  EXPECT_EQ(c.get_prevEnt(b), nullptr);
  EXPECT_EQ(d->get_ownerEnt(), &c);
  // Removing position 0 drops b, the first child, and the chain closes up over it.
  EXPECT_TRUE(c.DeletePos(0, false));
  EXPECT_EQ(Children(c), (std::vector<WuxDrawEnt*>{d, a, e}));
}

TEST(Composite, ProtectedEntitiesAndChildrenStay) {
  WuxDrawComposite c;
  TestEntity* kept = Line(0, 0, 1, 1);
  ASSERT_TRUE(c.AddEntity(kept));
  // noDelete on a child makes DeleteEntity refuse it. noDelete on the composite itself makes
  // deleteEnts leave every child in place.
  kept->set_noDelete(true);
  EXPECT_FALSE(c.DeleteEntity(kept, false));
  EXPECT_FALSE(c.DeleteEntity(nullptr, false));
  EXPECT_EQ(c.EntCount(), 1);
  kept->set_noDelete(false);
  c.set_noDelete(true);
  c.deleteEnts(true);
  EXPECT_EQ(c.EntCount(), 1);
  c.set_noDelete(false);
  c.deleteEnts(true);
  EXPECT_EQ(c.EntCount(), 0);
}

TEST(Composite, KeptChildrenAreFree) {
  WuxDrawComposite c;
  TestEntity* e = Line(0, 0, 1, 1);
  ASSERT_TRUE(c.AddEntity(e));
  // With true as the second argument, DeleteEntity only unlinks e and does not free it, so the
  // test takes e over with unique_ptr. A second removal fails because e is no longer a child.
  ASSERT_TRUE(c.DeleteEntity(e, true));
  std::unique_ptr<TestEntity> free(e);
  EXPECT_FALSE(e->ownerOk());
  EXPECT_FALSE(e->inList());
  EXPECT_EQ(c.EntCount(), 0);
  EXPECT_FALSE(c.DeleteEntity(e, true));
}

TEST(Composite, AdoptsEveryChildInOrder) {
  WuxDrawComposite from, to;
  TestEntity* a = Line(0, 0, 1, 1);
  TestEntity* b = Line(0, 0, 1, 1);
  TestEntity* stays = Line(0, 0, 1, 1);
  ASSERT_TRUE(to.AddEntity(stays));
  ASSERT_TRUE(from.AddEntity(a));
  ASSERT_TRUE(from.AddEntity(b));
  // AdoptEnts appends from's children after to's own, keeping their order, and leaves from empty.
  // Adopting from itself or from null changes nothing, so the count stays 3.
  to.AdoptEnts(&from);
  EXPECT_EQ(Children(to), (std::vector<WuxDrawEnt*>{stays, a, b}));
  EXPECT_EQ(from.EntCount(), 0);
  EXPECT_EQ(b->get_ownerEnt(), &to);
  to.AdoptEnts(&to);
  to.AdoptEnts(nullptr);
  EXPECT_EQ(to.EntCount(), 3);
}

// With no children the composite is not usable: Draw and GetExtents fail, and get_PathPt hands
// back the point it was given. Once a child exists the path point comes from it, here its end
// (7,8).
TEST(Composite, UsableOnlyWithChildren) {
  WuxDrawComposite c;
  EXPECT_FALSE(c.okToUse());
  EXPECT_FALSE(c.Draw());
  EXPECT_FALSE(c.GetExtents(nullptr));
  EXPECT_PT_NEAR(c.get_PathPt(TPointXY(3, 4)), 3, 4, 0);
  ASSERT_TRUE(c.AddEntity(Line(0, 0, 7, 8)));
  EXPECT_TRUE(c.okToUse());
  EXPECT_PT_NEAR(c.get_PathPt(TPointXY(3, 4)), 7, 8, 0);
}

TEST(Composite, ExtentsUniteTheChildren) {
  WuxDrawComposite c;
  ASSERT_TRUE(c.AddEntity(Line(0, 0, 1, 1)));
  ASSERT_TRUE(c.AddEntity(Line(-2, 3, 0, 5)));
  // The hidden child at (100,100) is left out. The union of (0,0)-(1,1) and (-2,3)-(0,5) is
  // therefore min (-2,0) and max (1,5).
  TestEntity* hidden = Line(100, 100, 101, 101);
  hidden->set_hide(true);
  ASSERT_TRUE(c.AddEntity(hidden));
  const TCadRect r = c.GetExtents2();
  EXPECT_PT_NEAR(r.MinPtVal(), -2, 0, 0);
  EXPECT_PT_NEAR(r.MaxPtVal(), 1, 5, 0);
  EXPECT_FALSE(r.InfinExtents());
}

TEST(Composite, AnInfiniteChildMakesTheExtentsInfinite) {
  WuxDrawComposite c;
  TestEntity* sky = Line(0, 0, 1, 1);
  sky->infinite = true;
  ASSERT_TRUE(c.AddEntity(sky));
  TCadRect r;
  // With only an infinite child there are no finite extents, so GetExtents fails.
  EXPECT_FALSE(c.GetExtents(&r));
  c.SetExtents();
  // After SetExtents the assertion accepts either an infinite rectangle or extents still flagged
  // invalid.
  EXPECT_TRUE(c.GetExtents2().InfinExtents() || !c.get_ExtentsValid());
  ASSERT_TRUE(c.AddEntity(Line(2, 2, 3, 3)));
  // Once a finite child is present GetExtents succeeds, but the infinite child still marks the
  // union as infinite.
  ASSERT_TRUE(c.GetExtents(&r));
  EXPECT_TRUE(r.InfinExtents());
}

TEST(Composite, SettersReachTheChildren) {
  WuxDrawComposite c;
  auto* inner = new WuxDrawComposite();
  TestEntity* a = Line(0, 0, 1, 1);
  TestEntity* b = Line(0, 0, 1, 1);
  ASSERT_TRUE(inner->AddEntity(b));
  ASSERT_TRUE(c.AddEntity(a));
  ASSERT_TRUE(c.AddEntity(inner));
  TDashPattern dashes;
  // Each setter is applied to a and also to b, which sits one level down inside inner.
  c.set_width(2.5f);
  c.set_dashes(&dashes);
  c.set_fill(true);
  c.set_colorFlag(cfGradient, true);
  c.set_FontCode(4, true);
  for (WuxDrawEnt* e : {static_cast<WuxDrawEnt*>(a), static_cast<WuxDrawEnt*>(b)}) {
    EXPECT_EQ(e->get_width(), 2.5f);
    EXPECT_EQ(e->Dashes(), &dashes);
    EXPECT_TRUE(e->get_fill());
    EXPECT_EQ(e->ColorFlag(), cfGradient);
    EXPECT_EQ(e->get_FontCode(), 4);
  }
  EXPECT_EQ(inner->FontInfo()->get_FontCode(), 4);
  // With false, the font code reaches only direct non-composite children. The nested composite
  // inner keeps 4 while a gets 9.
  c.set_FontCode(9, false);
  EXPECT_EQ(inner->get_FontCode(), 4);
  EXPECT_EQ(a->get_FontCode(), 9);
}

TEST(Composite, CopyMakesNewChildrenAndCopiesOptionsPairwise) {
  WuxDrawComposite source;
  ASSERT_TRUE(source.AddEntity(Line(1, 2, 3, 4)));
  TestEntity* second = Line(5, 6, 7, 8);
  second->set_color(0x00FF00u, false);
  ASSERT_TRUE(source.AddEntity(second));
  WuxDrawComposite target;
  ASSERT_TRUE(target.AddEntity(Line(0, 0, 0, 0)));
  // Copying into a composite that has children replaces its single child with copies of the
  // source's two children, paired in order.
  source.Copy(&target, false);
  const std::vector<WuxDrawEnt*> copies = Children(target);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_NE(copies[1], second);
  EXPECT_EQ(copies[1]->get_ownerEnt(), &target);
  EXPECT_PT_NEAR(copies[1]->getPoint(1), 7, 8, 0);
  // The colour was set as 0x00FF00 with zero alpha and reads back opaque, as 0xFF00FF00, in the
  // copy.
  EXPECT_EQ(copies[1]->get_color(), 0xFF00FF00u);

  // A null target makes Copy build a new composite, which the test owns. Compatible accepts it and
  // rejects a plain line entity.
  std::unique_ptr<WuxDrawEnt> fresh(source.Copy(nullptr, true));
  ASSERT_EQ(fresh->EntCount(), 2);
  EXPECT_TRUE(fresh->IsComposite2());
  EXPECT_TRUE(source.Compatible(fresh.get()));
  EXPECT_FALSE(source.Compatible(second));
}

TEST(Composite, CopyPointsPairwiseIntoTheTargetsChildren) {
  WuxDrawComposite source, target;
  ASSERT_TRUE(source.AddEntity(Line(1, 1, 2, 2)));
  TestEntity* theirs = Line(0, 0, 0, 0);
  ASSERT_TRUE(target.AddEntity(theirs));
  ASSERT_TRUE(target.AddEntity(Line(9, 9, 9, 9)));
  // Points are copied child by child: source's first child fills theirs. The target's second child
  // has no partner, so it stays as it was and the count remains 2.
  source.CopyPts(&target, false);
  EXPECT_PT_NEAR(theirs->getPoint(1), 2, 2, 0);
  EXPECT_EQ(target.EntCount(), 2);
}

TEST(Composite, TheDisplayedChainListsWhatWasDrawnLastFirst) {
  RecordingSurface surface;
  SurfaceComposite c(&surface);
  TestEntity* a = Line(0, 0, 1, 1);
  TestEntity* hidden = Line(0, 0, 1, 1);
  TestEntity* b = Line(2, 2, 3, 3);
  hidden->set_hide(true);
  for (TestEntity* e : {a, hidden, b}) ASSERT_TRUE(c.AddEntity(e));
  // Draw records the children it actually drew. The chain is read back from the last one drawn, so
  // the hidden child never appears between b and a.
  ASSERT_TRUE(c.Draw());
  EXPECT_EQ(c.lastDisplayed(), b);
  EXPECT_EQ(c.prevDisplayed(b), a);
  EXPECT_EQ(c.prevDisplayed(a), nullptr);
  // Each child strokes its own path, then the composite its (empty) one.
  EXPECT_EQ(surface.count("draw_stroke"), 3);
  // move_to is counted only for the two visible children.
  EXPECT_EQ(surface.count("move_to"), 2);
}

TEST(Composite, PicksTheTopmostSelectableChild) {
  WuxDrawComposite c;
  TestEntity* bottom = Line(0, 0, 1, 1);
  TestEntity* top = Line(0, 0, 1, 1);
  ASSERT_TRUE(c.AddEntity(bottom));
  ASSERT_TRUE(c.AddEntity(top));
  ASSERT_TRUE(c.Draw());
  bottom->containsAnswer = true;
  top->containsAnswer = true;
  // Both children claim the point, and the topmost, the one added last, wins.
  EXPECT_EQ(c.GetEntity_comp(TPointXY(0.5, 0.5), false, nullptr), top);
  // A non-selectable child is skipped, so the search falls through to bottom. GetEntity_extents
  // picks by extents, which is why (50,50), far outside both lines, finds nothing.
  top->set_Selectable(false);
  EXPECT_EQ(c.GetEntity_comp(TPointXY(0.5, 0.5), false, nullptr), bottom);
  EXPECT_EQ(c.GetEntity_extents(TPointXY(0.5, 0.5), nullptr), bottom);
  EXPECT_EQ(c.GetEntity_extents(TPointXY(50, 50), nullptr), nullptr);
  bottom->containsAnswer = false;
  EXPECT_EQ(c.GetEntity_comp(TPointXY(0.5, 0.5), false, nullptr), nullptr);
}

TEST(Composite, CopyConstructorGivesTheCopyChildrenOfItsOwn) {
  auto* original = new WuxDrawComposite();
  TestEntity* child = Line(1, 1, 2, 2);
  ASSERT_TRUE(original->AddEntity(child));
  original->FontInfo()->set_Weight(7);
  auto* copy = new WuxDrawComposite(*original);
  ASSERT_EQ(copy->EntCount(), 1);
  EXPECT_NE(copy->get_firstEnt(), child);
  EXPECT_EQ(copy->get_firstEnt()->get_ownerEnt(), copy);
  EXPECT_EQ(copy->get_Weight(), 7);
  // Trace of the live count: deleting original frees its child (before−1). Line(0,0,0,0) then adds
  // one, the assignment frees it and makes one copy, and deleting copy frees one. The result is
  // before−1+1−1+1−1 = before−1.
  const int before = TestEntity::alive;
  delete original;
  EXPECT_EQ(TestEntity::alive, before - 1);
  EXPECT_PT_NEAR(copy->get_firstEnt()->getPoint(1), 2, 2, 0);
  WuxDrawComposite assigned;
  ASSERT_TRUE(assigned.AddEntity(Line(0, 0, 0, 0)));
  // Assignment drops assigned's own child and gives it a fresh copy of copy's child rather than
  // the same object.
  assigned = *copy;
  ASSERT_EQ(assigned.EntCount(), 1);
  EXPECT_NE(assigned.get_firstEnt(), copy->get_firstEnt());
  delete copy;
  EXPECT_EQ(TestEntity::alive, before - 1);
}

TEST(Composite, ResettingComponentsReachesEveryLevel) {
  WuxDrawComposite top;
  auto* inner = new WuxDrawComposite();
  TestEntity* leaf = Line(0, 0, 1, 1);
  ASSERT_TRUE(inner->AddEntity(leaf));
  ASSERT_TRUE(top.AddEntity(inner));
  // GetExtents on top first makes the extents valid at every level, so the reset below has
  // something to clear.
  ASSERT_TRUE(top.GetExtents(nullptr));
  ASSERT_TRUE(leaf->get_ExtentsValid());
  top.ResetExtents_components();
  EXPECT_FALSE(leaf->get_ExtentsValid());
  EXPECT_FALSE(inner->get_ExtentsValid());
  EXPECT_EQ(inner->get_OwnerComposite(), &top);
  // top was never added anywhere, so its owner composite is its default owner.
  EXPECT_EQ(top.get_OwnerComposite(), top.DefaultOwner());
}

}  // namespace
