/*
 * Exercises the drawing both as a container of named layers and as the view onto them. Layers are
 * looked up by name without regard to case, and unknown names fall back to a shared default layer
 * that takes no entities. Temporary and noDelete flags guard layers against being replaced or
 * deleted. The view checks pin how ZoomRect, panning and zooming set the zoom factor and midpoint,
 * and that device and map conversions invert each other. Other cases cover line widths, colours
 * against the background, drawing order by ztype, walks over all layers, copying, compressing,
 * resetting and fonts, most of them on the fixture's recording surface with its Main layer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "GeometryTestUtils.h"
#include "TDefaultEnts.h"
#include "TDrawCells.h"
#include "TPoint2D.h"

namespace {

using wuxtest::TestEntity;

class Drawing : public wuxtest::DrawingFixture {
 protected:
  // Fetches the layer by name, creating it when missing, and sets its ztype on every call, so a
  // second call with another ztype changes the existing layer.
  WuxLayer* Layer(const std::string& name, WuxLayer::ztypes z = WuxLayer::zNormal) {
    WuxLayer* l = drawing.get_Layer(name, true);
    l->set_ztype(z);
    return l;
  }
};

// A new drawing starts with a 500 by 500 window at zoom 1; later tests derive zoom factors from
// this as rectangle size over 500.
TEST(DrawingNew, IsZoomedOnItsFirstWindowWithDefaultWidthsAndNoLayers) {
  wuxtest::RecordingSurface surface;
  WuxDrawing drawing(&surface, &NoMessenger);
  EXPECT_EQ(drawing.ZoomFactor(), 1.0);
  EXPECT_FLOAT_EQ(drawing.DefaultWidth(), -1.5f);
  EXPECT_FLOAT_EQ(drawing.DefaultWidth2(), -1.5f);
  EXPECT_EQ(drawing.get_LayerCount(), 0);
  EXPECT_EQ(drawing.get_firstLayer(), nullptr);
  EXPECT_RECT_NEAR(drawing.CurrentWindow(), 0, 0, 500, 500, 1e-12);
  EXPECT_EQ(surface.count("identity_matrix"), 1);
  EXPECT_EQ(drawing.get_Weight(), 200);
  EXPECT_EQ(drawing.get_Style(), 0);
  EXPECT_FALSE(drawing.NoSmall());
  EXPECT_EQ(drawing.TypeCode(), cetDrawing);
  EXPECT_EQ(drawing.DashList()->MinCode(), 1);
  EXPECT_EQ(drawing.GetDashFromName("none"), &defaultEnts().dashDefault);
  EXPECT_FALSE(WuxFontInfo().BottomLine());
}

TEST(DrawingNew, TheGridBelongsToTheDrawingAndCoversEveryWindow) {
  wuxtest::RecordingSurface surface;
  WuxDrawing drawing(&surface, &NoMessenger);
  TDrawCells* grid = drawing.DrawCells();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->get_drawing(), &drawing);
  EXPECT_TRUE(grid->CellData()->InfinExtents());
  EXPECT_EQ(grid->typeString(), "Grid");
  EXPECT_EQ(grid->get_color(), 0x967F7F7Fu);
  // The grid reads the zoom through its owning drawing.
  drawing.set_ZoomFactor(3);
  EXPECT_EQ(grid->get_drawing()->ZoomFactor(), 3.0);
}

// A bare Tvgintf gives ZoomRect nothing to scale against, so the zoom stays 1.
TEST(DrawingNew, OnAPanelWithoutSizeTheZoomStaysOne) {
  Tvgintf plain;
  WuxDrawing drawing(&plain, nullptr);
  EXPECT_EQ(drawing.ZoomFactor(), 1.0);
  drawing.ZoomRect(TCadRect(TPointXY(0, 0), TPointXY(2000, 1000)));
  EXPECT_EQ(drawing.ZoomFactor(), 1.0);
}

TEST_F(Drawing, LayerNamesAreCaseInsensitiveAndUnknownNamesGiveTheDefaultLayer) {
  EXPECT_EQ(drawing.get_Layer("MAIN", false), layer);
  EXPECT_EQ(drawing.get_Layer("main", true), layer);
  EXPECT_EQ(drawing.get_LayerCount(), 1);
  // An unknown name without create returns the shared default layer, not null.
  EXPECT_EQ(drawing.get_Layer("nothing", false), &defaultEnts().layer);
  EXPECT_EQ(layer->get_LayerID(), "Main");
  EXPECT_EQ(layer->get_layer(), layer);
  EXPECT_EQ(drawing.get_layer(), nullptr);
  auto* e = new TestEntity(2);
  // Neither the default layer nor the drawing itself takes the entity, so the test still owns it
  // and deletes it.
  EXPECT_FALSE(defaultEnts().layer.AddEntity(e));
  EXPECT_FALSE(drawing.AddEntity(e));
  EXPECT_FALSE(drawing.InsertEntity(e, nullptr));
  delete e;
}

TEST_F(Drawing, ATemporaryLayersNameIsNotTakenAndReplacingDeletesTheOldLayer) {
  WuxLayer* temp = Layer("Scratch");
  temp->set_temp(true);
  auto* other = new WuxLayer();
  // A temporary layer's name is not given up, even with replace set.
  EXPECT_FALSE(drawing.AddLayer2(other, "scratch", true));
  EXPECT_EQ(drawing.get_Layer("Scratch", false), temp);
  // The count is read before Main gets an entity, so a return to it shows that replacing Main
  // destroyed that entity.
  const int before = TestEntity::alive;
  AddEntity({TPointXY(0, 0), TPointXY(1, 1)});
  // Replacing an existing name needs the replace flag.
  EXPECT_FALSE(drawing.AddLayer2(other, "main", false));
  EXPECT_TRUE(drawing.AddLayer2(other, "main", true));
  EXPECT_EQ(TestEntity::alive, before);
  EXPECT_EQ(drawing.get_Layer("Main", false), other);
}

TEST_F(Drawing, ALayerOfAnotherDrawingOrTheDefaultLayerIsNotAdded) {
  wuxtest::RecordingSurface own;
  WuxDrawing other(&own, nullptr);
  // A layer that already belongs to another drawing stays where it is.
  EXPECT_FALSE(other.AddLayer2(layer, "Taken", false));
  EXPECT_EQ(layer->get_drawing(), &drawing);
  EXPECT_EQ(other.get_LayerCount(), 0);
  EXPECT_FALSE(other.AddLayer2(&defaultEnts().layer, "Default", false));
  // Adding a layer that is already in this drawing under a new name renames it without adding a
  // second entry.
  EXPECT_TRUE(drawing.AddLayer2(layer, "Renamed", false));
  EXPECT_EQ(drawing.get_Layer("renamed", false), layer);
  EXPECT_EQ(drawing.get_LayerCount(), 1);
}

TEST_F(Drawing, ALayerCopiesItsOptionsAndItsEntities) {
  layer->set_temp(true);
  layer->set_noDelete(true);
  layer->set_ztype(WuxLayer::zBelow);
  layer->set_Description("base map");
  AddEntity({TPointXY(0, 0), TPointXY(1, 1)});
  WuxLayer* target = Layer("Target");
  AddEntity({TPointXY(5, 5), TPointXY(6, 6)}, target);
  // With replace set, the target's own entity is dropped and the source's entity is copied in,
  // while the target keeps its name.
  EXPECT_EQ(layer->CopyLayer(target, true), target);
  EXPECT_TRUE(target->get_temp());
  EXPECT_TRUE(target->get_noDelete());
  EXPECT_EQ(target->get_ztype(), WuxLayer::zBelow);
  EXPECT_EQ(target->Description(), "base map");
  ASSERT_EQ(target->EntCount(), 1);
  EXPECT_PT_NEAR(target->get_firstEnt()->getPoint(1), 1, 1, 0);
  EXPECT_EQ(target->get_LayerID(), "Target");
}

TEST_F(Drawing, HidingClearingAndTheLastNewEntity) {
  TestEntity* a = AddEntity({TPointXY(0, 0), TPointXY(1, 1)});
  TestEntity* b = AddEntity({TPointXY(0, 0), TPointXY(1, 1)});
  EXPECT_EQ(layer->LastNewEnt(), b);
  layer->HideAllEnts();
  EXPECT_TRUE(a->get_hide());
  EXPECT_TRUE(b->get_hide());
  WuxLayer* kept = Layer("Kept");
  AddEntity({TPointXY(0, 0), TPointXY(1, 1)}, kept);
  kept->set_noDelete(true);
  // ClearAllLayers empties the layers except noDelete ones and forgets the last new entity.
  drawing.ClearAllLayers();
  EXPECT_EQ(layer->EntCount(), 0);
  EXPECT_EQ(layer->LastNewEnt(), nullptr);
  EXPECT_EQ(kept->EntCount(), 1);
}

TEST_F(Drawing, ZtypeTwoSetsNoExtents) {
  WuxLayer* top = Layer("Top", WuxLayer::zAbove);
  // The zAbove ztype turns on noExtents, so such a layer reports no extents even with an entity in
  // it.
  EXPECT_TRUE(top->get_noExtents());
  AddEntity({TPointXY(0, 0), TPointXY(1, 1)}, top);
  EXPECT_FALSE(top->GetExtents(nullptr));
  EXPECT_FALSE(top->GetExtents2().valid());
}

TEST_F(Drawing, DeleteLayerReportsTheListsAnswer) {
  WuxLayer* kept = Layer("Kept");
  kept->set_noDelete(true);
  Layer("Gone");
  struct Case {
    const char* name;
    bool result;
    int count;
  };
  // Main, Kept and Gone make three layers. An unknown name and a noDelete layer both fail and
  // leave the count alone, and KEPT shows that the name match ignores case.
  for (const Case& c : {Case{"unknown", false, 3}, Case{"KEPT", false, 3}, Case{"gone", true, 2}}) {
    EXPECT_EQ(drawing.DeleteLayer(c.name, false), c.result) << c.name;
    EXPECT_EQ(drawing.get_LayerCount(), c.count) << c.name;
  }
  // DeleteAllLayers also spares noDelete layers.
  drawing.DeleteAllLayers();
  EXPECT_EQ(drawing.get_LayerCount(), 1);
  EXPECT_EQ(drawing.get_firstLayer(), kept);
}

TEST_F(Drawing, DeletingALayerByNameDeletesItsEntitiesAndDeletingALayerFreesItsName) {
  const int before = TestEntity::alive;
  AddEntity({TPointXY(0, 0), TPointXY(1, 1)});
  ASSERT_TRUE(drawing.DeleteLayer("main", false));
  EXPECT_EQ(TestEntity::alive, before);
  WuxLayer* direct = Layer("Direct");
  // Deleting a layer object directly takes it out of its drawing's list.
  delete direct;
  EXPECT_EQ(drawing.get_LayerCount(), 0);
}

TEST_F(Drawing, TheDestructorFreesProtectedLayersToo) {
  const int before = TestEntity::alive;
  {
    wuxtest::RecordingSurface own;
    WuxDrawing other(&own, nullptr);
    WuxLayer* kept = other.get_Layer("Kept", true);
    kept->set_noDelete(true);
    AddEntity({TPointXY(0, 0), TPointXY(1, 1)}, kept);
    EXPECT_EQ(TestEntity::alive, before + 1);
  }
  EXPECT_EQ(TestEntity::alive, before);
}

TEST_F(Drawing, ZoomRectPansAndZoomsInSinglePrecision) {
  for (bool flip : {false, true}) {
    TPoint2D::set_FlipY(flip);
    // Fitting the 1000 by 500 rectangle into 500 pixels needs 2 units per pixel. The window stays
    // square, 1000 by 1000 around the midpoint (500, 250), so y runs from -250 to 750.
    drawing.ZoomRect(TCadRect(TPointXY(0, 0), TPointXY(1000, 500)));
    EXPECT_EQ(drawing.ZoomFactor(), 2.0);
    EXPECT_PT_NEAR(drawing.MidPt(), 500, 250, 1e-9);
    const TCadRect window = drawing.CurrentWindow();
    EXPECT_RECT_NEAR(window, 0, -250, 1000, 750, 1e-9);
    drawing.ZoomRect(TCadRect(TPointXY(0, 0), TPointXY(1000.0 / 3, 100)));
    // The factor 333.33 / 500 is stored as a float, hence the float round trip and the looser
    // midpoint tolerance.
    EXPECT_EQ(drawing.ZoomFactor(), static_cast<double>(static_cast<float>(1000.0 / 3 / 500)));
    EXPECT_PT_NEAR(drawing.MidPt(), 500.0 / 3, 50, 1e-4);
  }
}

TEST_F(Drawing, PanAndZoomMoveTheViewAndTheConversionsAgree) {
  for (bool flip : {false, true}) {
    TPoint2D::set_FlipY(flip);
    drawing.ZoomRect(TCadRect(TPointXY(0, 0), TPointXY(500, 500)));
    drawing.PanTo(TPointXY(100, 100));
    EXPECT_PT_NEAR(drawing.MidPt(), 100, 100, 1e-9);
    // PanBy moves the midpoint by the negated offset: (100, 100) minus (10, -20) gives (90, 120).
    drawing.PanBy(TPointXY(10, -20));
    EXPECT_PT_NEAR(drawing.MidPt(), 90, 120, 1e-9);
    drawing.ZoomTo(4, TPointXY(50, 60));
    EXPECT_EQ(drawing.ZoomFactor(), 4.0);
    EXPECT_PT_NEAR(drawing.MidPt(), 50, 60, 1e-9);
    // The midpoint maps to the panel centre (250, 250), and at zoom 4 a map distance of (4, 8) is
    // (1, 2) pixels.
    EXPECT_PT_NEAR(drawing.ConvertToDeviceCords(TPointXY(50, 60)), 250, 250, 1e-9);
    EXPECT_PT_NEAR(drawing.ConvertToMapCords(drawing.ConvertToDeviceCords(TPointXY(7, 9))), 7, 9,
                   1e-9);
    EXPECT_PT_NEAR(drawing.ConvertToDeviceDistance(TPointXY(4, 8)), 1, 2, 1e-12);
    EXPECT_PT_NEAR(drawing.ConvertToMapDistance(TPointXY(1, 2)), 4, 8, 1e-12);
    // A factor of zero is ignored; 0.5 multiplies the zoom, halving 4 to 2, and keeps the
    // midpoint.
    drawing.ZoomByFactor(0);
    EXPECT_EQ(drawing.ZoomFactor(), 4.0);
    drawing.ZoomByFactor(0.5);
    EXPECT_EQ(drawing.ZoomFactor(), 2.0);
    EXPECT_PT_NEAR(drawing.MidPt(), 50, 60, 1e-9);
  }
}

TEST_F(Drawing, ZoomExtentsShowsEveryLayer) {
  AddEntity({TPointXY(0, 0), TPointXY(100, 50)});
  AddEntity({TPointXY(900, 0), TPointXY(1000, 10)}, Layer("Other"));
  // Extents 1000 wide across both layers give a zoom of 1000 / 500 = 2.
  drawing.ZoomExtents();
  EXPECT_EQ(drawing.ZoomFactor(), 2.0);
  EXPECT_RECT_NEAR(drawing.GetExtents2(), 0, 0, 1000, 50, 0);
}

TEST_F(Drawing, AnEntityZoomsTheDrawingOnItselfAndAsksForARefresh) {
  TestEntity* e = AddEntity({TPointXY(100, 100), TPointXY(300, 200)});
  // The entity is 200 by 100, so it fits at 200 / 500 = 0.4, stored as a float and centred at
  // (200, 150).
  ASSERT_TRUE(e->ZoomOn());
  EXPECT_EQ(drawing.ZoomFactor(), static_cast<double>(0.4f));
  EXPECT_PT_NEAR(drawing.MidPt(), 200, 150, 1e-4);
  auto* free = new TestEntity(2);
  free->set_hide(true);
  // A hidden entity outside any drawing cannot zoom.
  EXPECT_FALSE(free->ZoomOn());
  delete free;
  Tvgintf plain;
  WuxDrawing other(&plain, nullptr);
  EXPECT_FALSE(other.RefreshNeeded());
  // Refresh_Drawing on an entity marks its own drawing, here the second one, as needing a refresh.
  AddEntity({TPointXY(0, 0), TPointXY(1, 1)}, other.get_Layer("L", true))->Refresh_Drawing();
  EXPECT_TRUE(other.RefreshNeeded());
}

TEST_F(Drawing, LineWidthsInDeviceUnitsFollowTheZoom) {
  drawing.set_ZoomFactor(2);
  struct Case {
    float width;
    double sent;
  };
  // At zoom 2 the widths sent to the surface for a zero, a negative and a positive setting are 3,
  // 4 and 5.
  for (const Case& c : {Case{0, 3}, Case{-2, 4}, Case{5, 5}}) {
    surface.clear();
    drawing.SetLineWidth(c.width);
    EXPECT_EQ(surface.callsNamed("set_line_width")[0].args, std::vector<double>{c.sent});
  }
  EXPECT_FLOAT_EQ(drawing.getGreaterWidth(-1, 1.5f), 2);
  EXPECT_FLOAT_EQ(drawing.getGreaterWidth(-1, 2.5f), 2.5f);
}

TEST_F(Drawing, LayerAndDrawingColoursFollowTheBackground) {
  struct Case {
    unsigned int colour;
    bool own;
    unsigned int background;
    unsigned int expected;
  };
  // An own colour of black or white is swapped for the contrast of the background, and other own
  // colours are kept. Without an own colour the layer shows the contrast colour, whatever it was
  // set to.
  const Case cases[] = {
      {0xFF000000u, true, 0xFFFFFFFFu, 0xFF000000u}, {0xFF000000u, true, 0xFF000000u, 0xFFFFFFFFu},
      {0xFFFFFFFFu, true, 0xFFFFFFFFu, 0xFF000000u}, {0xFFFFFFFFu, true, 0xFF000000u, 0xFFFFFFFFu},
      {0xFFFF0000u, true, 0xFF000000u, 0xFFFF0000u}, {0xFFFF0000u, false, 0xFFFFFFFFu, 0xFF000000u},
      {0xFFFF0000u, false, 0xFF000000u, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    surface.set_Background(c.background);
    layer->set_color(c.colour, false);
    if (!c.own) layer->set_colorFlag(cfOwnerColor, false);
    EXPECT_EQ(layer->get_color(), c.expected) << std::hex << c.colour << " " << c.background;
  }
  surface.set_Background(0xFF000000u);
  // The drawing's colour is the contrast of the background.
  EXPECT_EQ(drawing.get_color(), 0xFFFFFFFFu);
  EXPECT_TRUE(drawing.BlackBkgrnd());
  surface.set_Background(0xFFFFFFFFu);
  EXPECT_EQ(drawing.get_color(), 0xFF000000u);
  EXPECT_EQ(drawing.get_colorFlag(), cfOwnColor);
  EXPECT_EQ(WuxLayer().get_color(), 0xFF000000u);
}

TEST_F(Drawing, TheTenBasicColoursAreThereOnce) {
  drawing.SetColors();
  auto* colours = WuxDrawing::BasicColors();
  EXPECT_EQ(colours, BasicColors());
  // SetColors leaves ten named colours, and each of the ten names below is found with its code.
  EXPECT_EQ(colours->GetCount(), 10u);
  struct Case {
    const char* name;
    unsigned int code;
  };
  const Case cases[] = {{"white", 0xFFFFFFFFu}, {"black", 0xFF000000u},  {"red", 0xFFFF0000u},
                        {"green", 0xFF00FF00u}, {"blue", 0xFF0000FFu},   {"magenta", 0xFFFF00FFu},
                        {"cyan", 0xFF00FFFFu},  {"yellow", 0xFFFFFF00u}, {"gray", 0xFF7F7F7Fu},
                        {"orange", 0xFFFF7F00u}};
  for (const Case& c : cases) {
    TwuxColorName* named = nullptr;
    ASSERT_TRUE(colours->SearchList(c.name, &named, nullptr)) << c.name;
    EXPECT_EQ(named->color.Code(), c.code) << c.name;
  }
}

TEST_F(Drawing, LayersAreDrawnInThreePassesByZtype) {
  AddEntity({TPointXY(3, 0), TPointXY(3, 1)}, Layer("a", WuxLayer::zAbove));
  AddEntity({TPointXY(1, 0), TPointXY(1, 1)}, Layer("b", WuxLayer::zBelow));
  AddEntity({TPointXY(2, 0), TPointXY(2, 1)}, Layer("c", WuxLayer::zNormal));
  // Main is removed so that only the three test layers draw. Each entity starts at a distinct x,
  // so the move_to order 1, 2, 3 shows below, normal, then above.
  drawing.DeleteLayer("Main", false);
  ASSERT_TRUE(DrawAll());
  std::vector<double> order;
  for (const auto& call : surface.callsNamed("move_to")) order.push_back(call.args[0]);
  EXPECT_EQ(order, (std::vector<double>{1, 2, 3}));
  // The last layer drawn is the zAbove one.
  EXPECT_EQ(drawing.lastDisplayed(), drawing.get_Layer("a", false));
  EXPECT_TRUE(drawing.Drawn());
}

TEST_F(Drawing, AHiddenLayerIsDisplayedButDrawsNothing) {
  AddEntity({TPointXY(3, 0), TPointXY(3, 1)});
  layer->set_hide(true);
  ASSERT_TRUE(DrawAll());
  // The hidden layer counts as displayed but records no last displayed entity and draws no path.
  EXPECT_TRUE(layer->IsDisplayed());
  EXPECT_EQ(layer->lastDisplayed(), nullptr);
  EXPECT_EQ(surface.count("move_to"), 0);
}

TEST_F(Drawing, EntInRectTakesWhatMeetsTheWindow) {
  const TCadRect window(TPointXY(0, 0), TPointXY(10, 10));
  TestEntity* inside = AddEntity({TPointXY(1, 1), TPointXY(2, 2)});
  TestEntity* across = AddEntity({TPointXY(-5, 5), TPointXY(5, 5)});
  TestEntity* away = AddEntity({TPointXY(20, 20), TPointXY(30, 30)});
  TestEntity* infinite = AddEntity({TPointXY(50, 50), TPointXY(60, 60)});
  infinite->infinite = true;
  // Extents are cached, so they are reset after setting infinite for EntInRect to see the change.
  infinite->ResetExtents();
  TestEntity* hidden = AddEntity({TPointXY(1, 1), TPointXY(2, 2)});
  hidden->set_hide(true);
  // The infinite entity meets the window even though it lies outside it, and the hidden one does
  // not even though it lies inside.
  EXPECT_TRUE(layer->EntInRect(inside, window));
  EXPECT_TRUE(layer->EntInRect(across, window));
  EXPECT_FALSE(layer->EntInRect(away, window));
  EXPECT_TRUE(layer->EntInRect(infinite, window));
  EXPECT_FALSE(layer->EntInRect(hidden, window));
}

TEST_F(Drawing, WalksOverTheDrawingReachEveryLayer) {
  TestEntity* a = AddEntity({TPointXY(0, 0), TPointXY(1, 1)});
  TestEntity* b = AddEntity({TPointXY(10, 10), TPointXY(11, 12)}, Layer("Second"));
  Layer("Empty");
  // The empty layer adds nothing to the union of extents.
  EXPECT_RECT_NEAR(drawing.GetExtents2(), 0, 0, 11, 12, 0);
  // Move shifts the entities on both layers, and the cached extents follow.
  drawing.Move(TPointXY(5, 0));
  EXPECT_PT_NEAR(a->getPoint(0), 5, 0, 0);
  EXPECT_PT_NEAR(b->getPoint(1), 16, 12, 0);
  EXPECT_RECT_NEAR(drawing.GetExtents2(), 5, 0, 16, 12, 0);
  drawing.get_Layer("Second", false)->set_noExtents(true);
  // After Second is marked noExtents, the reset makes the union drop it.
  drawing.ResetExtents();
  EXPECT_RECT_NEAR(drawing.GetExtents2(), 5, 0, 6, 1, 0);
}

// A drawing that deletes the next layer while drawing one, and another
// layer itself.
class DeletingDrawing : public WuxDrawing {
 public:
  using WuxDrawing::WuxDrawing;
  std::vector<std::string> drawn;

  // Records each layer before drawing it, then deletes the next layer after drawing a, or the
  // current layer after drawing c, so the drawing's layer loop must cope with both.
  void DrawOneLayer(WuxLayer* l, TCadRect window) override {
    const std::string id = l->get_LayerID();
    drawn.push_back(id);
    WuxDrawing::DrawOneLayer(l, window);
    if (id == "a") DeleteLayer("b", false);
    if (id == "c") DeleteLayer("c", false);
  }
};

TEST(DrawingLayerLoops, SurviveLayersDeletedOnTheWay) {
  wuxtest::RecordingSurface surface;
  DeletingDrawing drawing(&surface, nullptr);
  for (const char* name : {"a", "b", "c", "d"}) drawing.get_Layer(name, true);
  drawing.Draw_drawing(drawing.CurrentWindow());
  // b was deleted before its turn and is not drawn; deleting c while drawing it still lets d be
  // drawn, leaving a and d.
  EXPECT_EQ(drawing.drawn, (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(drawing.get_LayerCount(), 2);
}

TEST_F(Drawing, CopyDrawingKeepsTheTargetsOtherLayersUnlessAskedToDeleteThem) {
  for (bool deleteFirst : {false, true}) {
    wuxtest::RecordingSurface own;
    WuxDrawing target(&own, nullptr);
    TestEntity* kept = AddEntity({TPointXY(0, 0), TPointXY(1, 1)}, target.get_Layer("Other", true));
    kept->set_width(7);
    AddEntity({TPointXY(0, 0), TPointXY(1, 1)}, target.get_Layer("main", true));
    // The source is filled only on the first pass, and the second pass reuses it.
    if (layer->EntCount() == 0) {
      AddEntity({TPointXY(2, 2), TPointXY(3, 3)});
      AddEntity({TPointXY(4, 4), TPointXY(5, 5)});
      AddEntity({TPointXY(0, 0), TPointXY(1, 1)}, Layer("Temp"))->get_layer()->set_temp(true);
      AddEntity({TPointXY(0, 0), TPointXY(1, 1)}, Layer("Hidden"))->get_layer()->set_hide(true);
      drawing.set_DrawingText("notes");
    }
    // The target's Main is replaced by the source's two entities, temporary and hidden layers are
    // not copied, and the drawing text goes along. With deleteFirst the target's Other layer goes
    // as well.
    ASSERT_TRUE(drawing.CopyDrawing(&target, deleteFirst, true));
    EXPECT_EQ(target.get_LayerCount(), deleteFirst ? 1 : 2);
    EXPECT_EQ(target.get_Layer("main", false)->EntCount(), 2);
    EXPECT_EQ(target.get_Layer("Temp", false), &defaultEnts().layer);
    EXPECT_EQ(target.get_Layer("Hidden", false), &defaultEnts().layer);
    EXPECT_EQ(target.DrawingText(), "notes");
    if (!deleteFirst) {
      EXPECT_FLOAT_EQ(kept->get_width(), 7);
    }
  }
}

TEST_F(Drawing, CompressLayersMovesEveryVisibleLayerIntoTheTarget) {
  WuxLayer* target = Layer("Target");
  TestEntity* a = AddEntity({TPointXY(0, 0), TPointXY(1, 1)});
  TestEntity* b = AddEntity({TPointXY(0, 0), TPointXY(1, 1)}, Layer("B"));
  TestEntity* hidden = AddEntity({TPointXY(0, 0), TPointXY(1, 1)}, Layer("Hid"));
  hidden->get_layer()->set_hide(true);
  // Entities of visible layers move into the target, B's ahead of Main's, while the hidden layer
  // keeps its own.
  drawing.CompressLayers(target, false);
  EXPECT_EQ(layer->EntCount(), 0);
  EXPECT_EQ(target->EntCount(), 2);
  EXPECT_EQ(target->get_firstEnt(), b);
  EXPECT_EQ(target->get_lastEnt(), a);
  EXPECT_EQ(hidden->get_layer()->EntCount(), 1);
}

TEST_F(Drawing, ResetEmptiesTheDrawingAndTheView) {
  AddEntity({TPointXY(0, 0), TPointXY(1, 1)});
  drawing.set_ZoomFactor(5);
  drawing.DrawCells()->CellData()->MaxCells = 7;
  // Reset removes all layers, returns the zoom to 1 and restores the grid's cell limit to 1000000.
  drawing.Reset();
  EXPECT_EQ(drawing.get_LayerCount(), 0);
  EXPECT_EQ(drawing.ZoomFactor(), 1.0);
  EXPECT_EQ(drawing.DrawCells()->CellData()->MaxCells, 1000000);
}

TEST_F(Drawing, FontsAreTheSurfacesLocalFonts) {
  surface.AddLocalFont("Serif", 4);
  // Font names match without regard to case.
  EXPECT_EQ(drawing.get_FontCodeFromStr("SERIF"), 4);
  EXPECT_EQ(drawing.get_FontStrFromCode(4), "Serif");
  layer->set_FontCode(4, false);
  TestEntity* e = AddEntity({TPointXY(0, 0), TPointXY(1, 1)});
  // The entity takes its layer's font.
  EXPECT_EQ(e->get_FontCode(), 4);
  EXPECT_EQ(e->get_FontFamily(), "Serif");
  EXPECT_TRUE(drawing.DeleteFont("serif"));
  // Once the font is deleted, the entity falls back to the surface's default font.
  EXPECT_EQ(e->get_FontFamily(), surface.get_defaultFont());
  EXPECT_EQ(drawing.FontList(), surface.get_LocalFontList());
}

}  // namespace
