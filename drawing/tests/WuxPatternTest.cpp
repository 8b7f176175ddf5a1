/*
 * Checks WuxPattern, the pattern drawing WuxDrawing_pattern, the shared null pattern and
 * WuxDraw_BoundingBox against a RecordingSurface, which logs each call by name with its numeric
 * arguments and counts live patterns and saved contexts. The PatternDrawing fixture holds one
 * drawing over one surface, and its Add helper registers a new pattern under a name. ShowPattern
 * swaps the drawing's own layers for the shown pattern's layer plus a BoundBox layer, saves the
 * surface context once and zooms to the pattern's scale. UnShowPattern undoes all three, and
 * several tests check that these stay balanced when patterns are reset, deleted or destroyed while
 * shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawingStaticsGuard.h"
#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "RecordingSurface.h"
#include "TDefaultEnts.h"
#include "TPoint2D.h"
#include "TestEntity.h"
#include "WuxDraw_BoundingBox.h"
#include "WuxDrawing_pattern.h"
#include "WuxPattern.h"

namespace {

using wuxtest::RecordingSurface;
using wuxtest::TestEntity;

// A pattern drawing on a recording surface, with helpers to add patterns.
class PatternDrawing : public wuxtest::PointSettingsTest {
 protected:
  // Creates the pattern unowned, then registers it. On refusal the drawing keeps nothing, so the
  // pattern is deleted here and nullptr lets a test see the refusal.
  WuxPattern* Add(const std::string& name, bool makeUnique = false) {
    WuxPattern* p = drawing.CreatePattern(nullptr);
    if (!drawing.AddPattern(p, name, makeUnique)) {
      delete p;
      return nullptr;
    }
    return p;
  }

  // Walks the current layer list from GetFirst through NextLayer and returns the layer IDs in list
  // order. While a pattern is shown this gives the pattern's layer, then "BoundBox".
  std::vector<std::string> ShownLayers() {
    std::vector<std::string> names;
    for (WuxLayer_name* n = drawing.get_LayerList()->GetFirst(); n != nullptr; n = n->NextLayer()) {
      names.push_back(n->LayerID());
    }
    return names;
  }

  // Declared first, so it is built before the surface and the drawing and destroyed after them.
  wuxtest::DrawingStaticsGuard statics;
  RecordingSurface surface;
  // Takes the surface's address, so it must be declared after the surface; members are built in
  // declaration order.
  WuxDrawing_pattern drawing{&surface, &NoMessenger};
};

// A new pattern has code -1, an empty ID, scale 1.05, angle 0, a 0..100 square repeat and a layer
// of its own marked noDelete. Its description is stored on that layer.
TEST(Pattern, StartsUncodedWithAProtectedLayerAndTheDefaultRepeat) {
  RecordingSurface surface;
  WuxPattern p(&surface, nullptr);
  EXPECT_EQ(p.Code(), -1);
  EXPECT_EQ(p.getID(), "");
  EXPECT_EQ(p.VgIntf(), &surface);
  EXPECT_EQ(p.Pattern(), nullptr);
  EXPECT_DOUBLE_EQ(p.Scale(), 1.05);
  EXPECT_DOUBLE_EQ(p.Angle(), 0.0);
  EXPECT_PT_NEAR(p.Offset(), 0, 0, 0);
  EXPECT_RECT_NEAR(*p.BoundRect(), 0, 0, 100, 100, 0);
  ASSERT_NE(p.Layer(), nullptr);
  EXPECT_TRUE(p.Layer()->get_noDelete());
  EXPECT_FALSE(p.ProjFlag());
  EXPECT_EQ(p.ImageData(), nullptr);
  p.set_Description("bricks");
  EXPECT_EQ(p.Layer()->Description(), "bricks");
  EXPECT_EQ(p.Description(), "bricks");

  // A layer passed in is used as it is and marked noDelete as well.
  auto* layer = new WuxLayer();
  WuxPattern given(&surface, layer);
  EXPECT_EQ(given.Layer(), layer);
  EXPECT_TRUE(layer->get_noDelete());
}

// Only one surface pattern exists per WuxPattern at a time, and the destructor releases whichever
// one is live.
TEST(Pattern, OwnsItsSurfacePatternUntilDestroyed) {
  RecordingSurface surface;
  {
    WuxPattern p(&surface, nullptr);
    p.set_Offset(TPointXY(2, 3));
    p.SetPattern_FromDrawing();
    EXPECT_NE(p.Pattern(), nullptr);
    EXPECT_EQ(surface.livePatterns(), 1);
    const auto made = surface.callsNamed("SetPattern");
    ASSERT_EQ(made.size(), 1u);
    // The arguments are the repeat rectangle's corners (0,0) and (100,100), followed by the offset
    // (2,3).
    EXPECT_EQ(made[0].args, (std::vector<double>{0, 0, 100, 100, 2, 3}));
    // Making it again releases the old one first.
    p.SetPattern_FromDrawing();
    EXPECT_EQ(surface.livePatterns(), 1);
    p.DestroyPattern();
    EXPECT_EQ(p.Pattern(), nullptr);
    EXPECT_EQ(surface.livePatterns(), 0);
    // This one is left to the destructor, which the check after the scope confirms.
    p.SetPattern_FromDrawing();
  }
  EXPECT_EQ(surface.livePatterns(), 0);
}

// Eight bytes laid out as width 1 and height 2. Changing the caller's first byte to 99 leaves the
// stored copy at 1.
TEST(Pattern, MakesABitmapPatternFromItsOwnCopyOfTheBytes) {
  RecordingSurface surface;
  WuxPattern p(&surface, nullptr);
  std::vector<unsigned char> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(p.SetPattern_FromBitmap(bytes.data(), 8, 1, 2));
  ASSERT_NE(p.ImageData(), nullptr);
  EXPECT_NE(p.ImageData(), bytes.data());
  bytes[0] = 99;
  EXPECT_EQ(p.ImageData()[0], 1);
  EXPECT_EQ(p.ImageData()[7], 8);
  EXPECT_EQ(surface.livePatterns(), 1);
  // DestroyPattern frees the byte copy as well as the surface pattern.
  p.DestroyPattern();
  EXPECT_EQ(p.ImageData(), nullptr);
}

// Stored bitmaps are outside input: what cannot be a bitmap is refused and
// the pattern held so far stays.
TEST(Pattern, RefusesBitmapsThatCannotBeOne) {
  // Each case is wrong in exactly one way: null bytes, a size of 0 or below, or a width or height
  // of 0 or below.
  const unsigned char bytes[4] = {1, 2, 3, 4};
  struct Case {
    const unsigned char* bytes;
    int size, width, height;
  };
  const Case cases[] = {{nullptr, 4, 1, 1}, {bytes, 0, 1, 1}, {bytes, -4, 1, 1},
                        {bytes, 4, 0, 1},   {bytes, 4, 1, 0}, {bytes, 4, -1, 1}};
  for (const Case& c : cases) {
    // A fresh surface for each case, so the call count only reflects this case.
    RecordingSurface surface;
    WuxPattern p(&surface, nullptr);
    // A valid 2 by 2 pattern is made first, so a refusal can be seen to leave it in place.
    ASSERT_TRUE(p.SetPattern_FromBitmap(bytes, 4, 2, 2));
    void* before = p.Pattern();
    EXPECT_FALSE(p.SetPattern_FromBitmap(c.bytes, c.size, c.width, c.height));
    EXPECT_EQ(p.Pattern(), before);
    ASSERT_NE(p.ImageData(), nullptr);
    EXPECT_EQ(p.ImageData()[3], 4);
    // The count stays at 1, so the refused call never reached the surface.
    EXPECT_EQ(surface.count("SetPatternFromBitmap"), 1);
  }
}

// Copy keeps the surface, scale, angle, repeat rectangle and deep copies of the layer's entities.
// It resets the code to -1, the offset to (0,0), ProjFlag to false and the surface pattern to
// none.
TEST(Pattern, CopyTakesScaleAngleEntitiesAndRepeatButNotNameCodeOrHandle) {
  RecordingSurface surface;
  WuxPattern p(&surface, nullptr);
  p.set_Scale(2.5);
  p.set_Angle(0.5);
  p.set_Offset(TPointXY(3, 4));
  p.set_ProjFlag(true);
  p.set_Code(16004);
  p.BoundRect()->SetPoints(TPointXY(-5, -5), TPointXY(5, 5));
  auto* e = new TestEntity(2);
  e->SetPoints({TPointXY(1, 1), TPointXY(2, 2)});
  ASSERT_TRUE(p.Layer()->AddEntity(e));
  p.SetPattern_FromDrawing();

  WuxPattern* copy = p.Copy(nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->VgIntf(), &surface);
  EXPECT_DOUBLE_EQ(copy->Scale(), 2.5);
  EXPECT_DOUBLE_EQ(copy->Angle(), 0.5);
  EXPECT_RECT_NEAR(*copy->BoundRect(), -5, -5, 5, 5, 0);
  ASSERT_EQ(copy->Layer()->EntCount(), 1);
  EXPECT_NE(copy->Layer()->get_firstEnt(), e);
  EXPECT_PT_NEAR(copy->Layer()->get_firstEnt()->getPoint(1), 2, 2, 0);
  EXPECT_EQ(copy->Code(), -1);
  EXPECT_PT_NEAR(copy->Offset(), 0, 0, 0);
  EXPECT_FALSE(copy->ProjFlag());
  EXPECT_EQ(copy->Pattern(), nullptr);
  // The extents come from the copied entity's points (1,1) and (2,2), not from the repeat
  // rectangle.
  EXPECT_RECT_NEAR(copy->GetExtents(), 1, 1, 2, 2, 1e-12);
  // Copied again, the entities replace those copied before.
  EXPECT_EQ(p.Copy(copy), copy);
  // The count is still 1, so copying onto an existing pattern replaces its entities rather than
  // appending to them.
  EXPECT_EQ(copy->Layer()->EntCount(), 1);
  EXPECT_TRUE(copy->Layer()->get_noDelete());
  delete copy;
}

TEST_F(PatternDrawing, KeepsAProtectedBoundBoxLayerDrawnAboveWithItsBox) {
  // A fresh drawing has no patterns. Its next code is the minimum, 16000, and a lookup that fails
  // answers with Pattern_Null.
  EXPECT_EQ(drawing.MinPatternCode(), 16000);
  EXPECT_EQ(drawing.GetPatternCode(), 16000);
  EXPECT_EQ(drawing.FirstPattern(), nullptr);
  EXPECT_EQ(drawing.PatternList()->DefaultItem(), drawing.Pattern_Null());
  // The drawing's own layer list is not the shown one.
  EXPECT_FALSE(drawing.ShowingPatterns());
  EXPECT_EQ(drawing.get_LayerCount(), 0);
  // Even a refused ShowPattern leaves the BoundBox layer as the only listed layer; its properties
  // are checked next.
  ASSERT_FALSE(drawing.ShowPattern("none"));
  ASSERT_EQ(ShownLayers(), (std::vector<std::string>{"BoundBox"}));
  WuxLayer* layer = drawing.get_firstLayer();
  EXPECT_TRUE(layer->get_noDelete());
  EXPECT_EQ(layer->get_ztype(), WuxLayer::zAbove);
  EXPECT_FALSE(layer->get_noExtents());
  EXPECT_EQ(layer->ColorFlag(), cfOwnColor);
  EXPECT_EQ(layer->wuxColor()->Code(), 0xFFFF7D00u);
  EXPECT_EQ(layer->get_firstEnt(), drawing.BoundBox());
  EXPECT_EQ(drawing.BoundBox()->TypeCode(), cetBoundBox);
  drawing.UnShowPattern();
  // UnShowPattern takes the BoundBox layer away again, leaving the drawing's own count at 0.
  EXPECT_EQ(drawing.get_LayerCount(), 0);
}

// Codes are handed out as patterns are added, so "Bricks" gets 16000 and "Dots" gets 16001.
TEST_F(PatternDrawing, GivesTheLowestFreeCodeFrom16000) {
  WuxPattern* a = Add("Bricks");
  WuxPattern* b = Add("Dots");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->Code(), 16000);
  EXPECT_EQ(b->Code(), 16001);
  EXPECT_EQ(a->Layer()->get_ownerEnt(), &drawing);
  EXPECT_EQ(drawing.get_PatternFromCode(16001), b);
  // Name lookup ignores case, and unknown names or codes give Pattern_Null, never nullptr.
  EXPECT_EQ(drawing.get_PatternFromStr("BRICKS"), a);
  EXPECT_EQ(drawing.get_PatternFromStr("Stripes"), drawing.Pattern_Null());
  EXPECT_EQ(drawing.get_PatternFromCode(16005), drawing.Pattern_Null());
  EXPECT_EQ(drawing.FirstPattern(), a);
  EXPECT_EQ(a->NextPattern(), b);
  EXPECT_EQ(b->NextPattern(), nullptr);
  EXPECT_TRUE(drawing.DeletePattern("bricks", false));
  // The second delete is refused because the name has already gone.
  EXPECT_FALSE(drawing.DeletePattern("bricks", false));
  // Deleting "Bricks" freed 16000, so "Waves" reuses it. The next free code is then 16002, since
  // 16000 and 16001 are both taken.
  EXPECT_EQ(Add("Waves")->Code(), 16000);
  EXPECT_EQ(drawing.GetPatternCode(), 16002);
}

TEST_F(PatternDrawing, AddsUnderANumberedNameOnlyWhenAskedTo) {
  ASSERT_NE(Add("N"), nullptr);
  ASSERT_NE(Add("N2"), nullptr);
  // "n" clashes with "N" because names compare without case, so without makeUnique it is refused.
  EXPECT_EQ(Add("n"), nullptr);
  // With makeUnique, "N" and "N2" are taken, so the numbered search settles on "N3". A name that
  // is already free is kept unchanged.
  WuxPattern* third = Add("N", true);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->getID(), "N3");
  WuxPattern* fourth = Add("Other", true);
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(fourth->getID(), "Other");
}

// Names compare up to a zero byte: every numbered form of such a name is
// taken too, and the search gives up after as many tries as there are
// patterns instead of going on forever.
TEST_F(PatternDrawing, ANameTakenUpToAZeroByteIsRefusedAfterBoundedTries) {
  const std::string zero(1, '\0');
  ASSERT_NE(Add("N" + zero + "a"), nullptr);
  ASSERT_NE(Add("Other"), nullptr);
  // No numbered form is found within the two tries that two patterns allow, so the add fails and
  // the list stays at two.
  EXPECT_EQ(Add("N" + zero + "b", true), nullptr);
  EXPECT_EQ(drawing.PatternList()->GetCount(), 2u);
}

// A pattern that some list already holds is refused for another reason than
// its name: the numbered retries stop at once instead of going on forever.
TEST_F(PatternDrawing, StopsRetryingWhenTheRefusalIsNotTheName) {
  ASSERT_NE(Add("Taken"), nullptr);
  // Shares the fixture's surface. As a local of the test body it is destroyed before the fixture's
  // members.
  WuxDrawing_pattern other(&surface, &NoMessenger);
  WuxPattern* held = other.CreatePattern(nullptr);
  ASSERT_TRUE(other.AddPattern(held, "Held", false));
  // The pattern belongs to the other drawing's list, so it is refused whether the name is taken or
  // free. It stays where it was.
  EXPECT_FALSE(drawing.AddPattern(held, "Taken", true));
  EXPECT_FALSE(drawing.AddPattern(held, "Free", true));
  EXPECT_EQ(drawing.PatternList()->GetCount(), 1u);
  EXPECT_EQ(other.get_PatternFromStr("Held"), held);
  // Neither Pattern_Null nor nullptr can be registered.
  EXPECT_FALSE(drawing.AddPattern(drawing.Pattern_Null(), "Null", true));
  EXPECT_FALSE(drawing.AddPattern(nullptr, "Null", true));
}

TEST_F(PatternDrawing, DeletingTheDrawingsOwnPatternsKeepsProjectPatterns) {
  Add("Mine");
  Add("Project")->set_ProjFlag(true);
  // With false, only patterns whose ProjFlag is false are deleted. With true, every pattern goes.
  drawing.DeletePatterns(false);
  ASSERT_EQ(drawing.PatternList()->GetCount(), 1u);
  EXPECT_EQ(drawing.FirstPattern()->getID(), "Project");
  drawing.DeletePatterns(true);
  EXPECT_EQ(drawing.FirstPattern(), nullptr);
}

TEST_F(PatternDrawing, DeletingWithKeepHandsThePatternBack) {
  WuxPattern* p = Add("Kept");
  // With keep set to true, the pattern leaves the list undeleted, so the test owns it and deletes
  // it.
  EXPECT_TRUE(drawing.DeletePattern("Kept", true));
  EXPECT_EQ(drawing.FirstPattern(), nullptr);
  EXPECT_FALSE(p->inList());
  delete p;
}

TEST_F(PatternDrawing, ShowsOnePatternAtATimeAndRestoresTheZoomOfBefore) {
  // The second argument creates the layer, so the drawing has one layer of its own to get back
  // later.
  WuxLayer* own = drawing.get_Layer("Own", true);
  WuxPattern* a = Add("A");
  WuxPattern* b = Add("B");
  b->BoundRect()->SetPoints(TPointXY(10, 20), TPointXY(50, 40));
  b->set_Scale(0.2);
  drawing.ZoomByFactor(2.0);
  const double before = drawing.ZoomFactor();

  // Showing saves the surface context once and zooms to the pattern's scale, which is the default
  // 1.05 for "A".
  ASSERT_TRUE(drawing.ShowPattern("A"));
  EXPECT_EQ(drawing.ShownPattern(), a);
  EXPECT_EQ(ShownLayers(), (std::vector<std::string>{"A", "BoundBox"}));
  EXPECT_EQ(surface.savedDepth(), 1u);
  EXPECT_NEAR(drawing.ZoomFactor(), 1.05, 1e-9);

  ASSERT_TRUE(drawing.ShowPattern("B"));
  EXPECT_EQ(ShownLayers(), (std::vector<std::string>{"B", "BoundBox"}));
  // Switching from "A" to "B" keeps the depth at 1, so the context is not saved a second time. The
  // zoom becomes B's scale of 0.2, and the BoundBox takes B's repeat rectangle.
  EXPECT_EQ(surface.savedDepth(), 1u);
  EXPECT_NEAR(drawing.ZoomFactor(), 0.2, 1e-9);
  EXPECT_RECT_NEAR(drawing.BoundBox()->BoundRect(), 10, 20, 50, 40, 0);
  // The pattern's layer left the shown list but is still the pattern's.
  EXPECT_FALSE(a->Layer()->LayerName()->inList());

  drawing.UnShowPattern();
  EXPECT_FALSE(drawing.ShowingPatterns());
  EXPECT_EQ(surface.savedDepth(), 0u);
  // The zoom in place before the first ShowPattern comes back, along with the drawing's own layer.
  EXPECT_NEAR(drawing.ZoomFactor(), before, 1e-9);
  EXPECT_EQ(drawing.get_firstLayer(), own);
  EXPECT_EQ(drawing.get_LayerCount(), 1);
  // Not showing: nothing more to undo.
  drawing.UnShowPattern();
  EXPECT_EQ(surface.count("restore_context"), 1);
}

TEST_F(PatternDrawing, ResetKeepsProjectPatternsAndTheBoundBox) {
  drawing.get_Layer("Own", true);
  Add("Mine");
  Add("Project")->set_ProjFlag(true);
  ASSERT_TRUE(drawing.ShowPattern("Mine"));
  // While a pattern is shown, Reset clears the shown pattern and deletes the non-project patterns,
  // leaving only the BoundBox layer listed.
  drawing.Reset();
  EXPECT_EQ(drawing.ShownPattern(), nullptr);
  EXPECT_EQ(ShownLayers(), (std::vector<std::string>{"BoundBox"}));
  ASSERT_EQ(drawing.PatternList()->GetCount(), 1u);
  // While showing, the layers reset are the shown ones: the drawing's own
  // layers come back untouched.
  drawing.UnShowPattern();
  EXPECT_EQ(drawing.get_LayerCount(), 1);
  // Once the own layers are back, Reset deletes them too.
  drawing.Reset();
  EXPECT_EQ(drawing.get_LayerCount(), 0);
}

TEST_F(PatternDrawing, DeletingTheShownPatternLeavesNoLayerBehind) {
  Add("Gone");
  ASSERT_TRUE(drawing.ShowPattern("Gone"));
  // Deleting the shown pattern takes its layer out of the shown list as well.
  EXPECT_TRUE(drawing.DeletePattern("Gone", false));
  EXPECT_EQ(ShownLayers(), (std::vector<std::string>{"BoundBox"}));
  drawing.UnShowPattern();
}

// A drawing destroyed while it shows a pattern puts its own layers back
// first: each layer is deleted once and the surface's context is restored.
TEST(PatternDrawingEnd, DestroyedWhileShowingDeletesEveryLayerOnce) {
  RecordingSurface surface;
  {
    WuxDrawing_pattern drawing(&surface, &NoMessenger);
    auto* e = new TestEntity(2);
    ASSERT_TRUE(drawing.get_Layer("Own", true)->AddEntity(e));
    WuxPattern* p = drawing.CreatePattern(nullptr);
    ASSERT_TRUE(drawing.AddPattern(p, "Shown", false));
    p->SetPattern_FromDrawing();
    ASSERT_TRUE(drawing.ShowPattern("Shown"));
    ASSERT_EQ(surface.savedDepth(), 1u);
  }
  // Depth 0 means the saved context was restored. No live patterns means the shown pattern's
  // surface pattern was released.
  EXPECT_EQ(surface.savedDepth(), 0u);
  EXPECT_EQ(surface.livePatterns(), 0);
}

TEST_F(PatternDrawing, EntitiesTakePatternsByNameOrCodeAndKeepThemOnUnknownOnes) {
  WuxPattern* a = Add("A");
  WuxPattern* b = Add("B");
  auto* e = new TestEntity(2);
  e->SetPoints({TPointXY(0, 0), TPointXY(10, 10)});
  ASSERT_TRUE(drawing.get_Layer("Main", true)->AddEntity(e));
  // An entity starts on Pattern_Null, with code -1 and no gradient.
  EXPECT_EQ(e->Pattern(), e->Pattern_Null());
  EXPECT_EQ(e->PatternCode(), -1);
  EXPECT_FALSE(e->gradientExists());
  // An unknown name leaves the entity's current pattern as it is.
  e->set_PatternFromStr("unknown");
  EXPECT_FALSE(e->gradientExists());
  // Name lookup ignores case, so "a" finds "A" with code 16000.
  e->set_PatternFromStr("a");
  EXPECT_EQ(e->Pattern(), a);
  EXPECT_EQ(e->PatternCode(), 16000);
  e->set_PatternFromStr("unknown");
  EXPECT_EQ(e->Pattern(), a);
  e->set_PatternFromCode(16001);
  EXPECT_EQ(e->Pattern(), b);
  // Code 17 is no pattern's code, so "B" stays.
  e->set_PatternFromCode(17);
  EXPECT_EQ(e->Pattern(), b);
}

TEST_F(PatternDrawing, APatternIsUsedOnlyOnceItsSurfacePatternIsMade) {
  WuxPattern* p = Add("P");
  p->set_Angle(0.25);
  auto* e = new TestEntity(2);
  e->SetPoints({TPointXY(0, 0), TPointXY(10, 10)});
  e->set_color(0xFF00FF00u, false);
  ASSERT_TRUE(drawing.get_Layer("Main", true)->AddEntity(e));
  e->set_Pattern(p);
  e->set_colorFlag(cfPattern, false);
  // Until its surface pattern is made, the pattern cannot be used.
  EXPECT_FALSE(e->Pattern_OKtoUse(p));
  surface.clear();
  // So drawing with cfPattern falls back to the entity's own colour: one set_color call with that
  // colour and no ImplementPattern.
  ASSERT_TRUE(e->Draw());
  EXPECT_EQ(surface.count("ImplementPattern"), 0);
  ASSERT_EQ(surface.count("set_color"), 1);
  EXPECT_EQ(surface.callsNamed("set_color")[0].args[0], static_cast<double>(0xFF00FF00u));

  p->SetPattern_FromDrawing();
  EXPECT_TRUE(e->Pattern_OKtoUse(p));
  // Pattern_Null is refused even with a surface pattern made elsewhere.
  EXPECT_FALSE(e->Pattern_OKtoUse(e->Pattern_Null()));
  surface.clear();
  ASSERT_TRUE(e->Draw());
  ASSERT_EQ(surface.count("ImplementPattern"), 1);
  // Once the surface pattern exists it is applied, with the pattern's angle 0.25 as the first
  // argument.
  EXPECT_DOUBLE_EQ(surface.callsNamed("ImplementPattern")[0].args[0], 0.25);
}

TEST(NullPattern, IsMadeOnTheDefaultSurfaceWithCodeMinusOne) {
  // The null pattern is shared: every entity's Pattern_Null returns this same object.
  WuxPattern* null = defaultEnts().nullPattern.get();
  ASSERT_NE(null, nullptr);
  TestEntity e(2);
  EXPECT_EQ(e.Pattern_Null(), null);
  EXPECT_EQ(null->Code(), -1);
  EXPECT_EQ(null->VgIntf(), defaultEnts().surface.get());
  EXPECT_NE(null->Layer(), nullptr);
  // It has code -1 and a layer, yet PatternOK refuses it, and setting it gives an entity no
  // gradient.
  EXPECT_FALSE(e.PatternOK(null));
  e.set_Pattern(null);
  EXPECT_FALSE(e.gradientExists());
}

TEST(BoundingBox, ItsPointsAreTheRectanglesOwnCorners) {
  WuxDraw_BoundingBox box;
  EXPECT_EQ(box.getPtCount(), 2u);
  // The corners are put in order: (4,5) and (1,2) become the rectangle from (1,2) to (4,5).
  box.setPoints(TPointXY(4, 5), TPointXY(1, 2));
  EXPECT_RECT_NEAR(box.BoundRect(), 1, 2, 4, 5, 0);
  // Point 0 is the lower corner, so moving it to (0,1) changes only that corner.
  box.setPoint(0, TPointXY(0, 1), 0);
  EXPECT_RECT_NEAR(box.BoundRect(), 0, 1, 4, 5, 0);
  // Asked with (9,9), the path point is the upper corner (4,5).
  EXPECT_PT_NEAR(box.get_PathPt(TPointXY(9, 9)), 4, 5, 0);
  // An index past the two corners gives the shared NullPt.
  EXPECT_EQ(box.getPointPtr(2), &WuxDrawEnt::NullPt());
  EXPECT_RECT_NEAR(box.GetExtents2(), 0, 1, 4, 5, 1e-12);
  WuxDrawEnt* copy = box.Copy(nullptr, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_RECT_NEAR(static_cast<WuxDraw_BoundingBox*>(copy)->BoundRect(), 0, 1, 4, 5, 0);
  delete copy;
}

TEST(BoundingBox, DrawsItsFourCornersAndCloses) {
  // Runs once with FlipY on and once with it off.
  for (bool flip : {true, false}) {
    PointSettingsGuard guard;
    TPoint2D::set_FlipY(flip);
    RecordingSurface surface;
    wuxtest::SurfaceComposite owner(&surface);
    auto* box = new WuxDraw_BoundingBox();
    box->setPoints(TPointXY(1, 2), TPointXY(4, 6));
    ASSERT_TRUE(owner.AddEntity(box));
    surface.clear();
    ASSERT_TRUE(box->Draw());
    // With FlipY on, every y coordinate is drawn negated.
    const double s = flip ? -1 : 1;
    const auto moves = surface.callsNamed("move_to");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].args, (std::vector<double>{1, 2 * s}));
    const auto lines = surface.callsNamed("line_to");
    ASSERT_EQ(lines.size(), 3u);
    // The path goes from (1,2) through (4,2), (4,6) and (1,6), then closes back to the start.
    EXPECT_EQ(lines[0].args, (std::vector<double>{4, 2 * s}));
    EXPECT_EQ(lines[1].args, (std::vector<double>{4, 6 * s}));
    EXPECT_EQ(lines[2].args, (std::vector<double>{1, 6 * s}));
    EXPECT_EQ(surface.count("close_path"), 1);
  }
}

TEST(BoundingBox, HoldsItsCornersInsideItsLimits) {
  TCadRect limits(TPointXY(0, 0), TPointXY(10, 10));
  WuxDraw_BoundingBox box;
  box.setLimits(&limits);
  // The corners are clipped to the 0..10 limits, so (-5,2) and (20,8) become (0,2) and (10,8).
  box.setPoints(TPointXY(-5, 2), TPointXY(20, 8));
  EXPECT_RECT_NEAR(box.BoundRect(), 0, 2, 10, 8, 1e-12);
  // The clipped box is already centred on (5,5), so moving its centre there changes nothing.
  box.set_Center(TPointXY(5, 5));
  EXPECT_RECT_NEAR(box.BoundRect(), 0, 2, 10, 8, 1e-12);
  box.setLimits(nullptr);
}

}  // namespace
