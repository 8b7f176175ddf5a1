#pragma once

#include <vector>

#include "DrawingStaticsGuard.h"
#include "PointSettingsTest.h"
#include "RecordingSurface.h"
#include "TMessenger.h"
#include "TestEntity.h"
#include "WuxDrawing.h"
#include "WuxLayer.h"

namespace wuxtest {

// A drawing on a recording surface (500 x 500 device units, zoom 1) with
// one layer "Main", between snapshots of the point settings and the
// drawing library's pick settings. The surface's record starts empty.
class DrawingFixture : public PointSettingsTest {
 protected:
  DrawingFixture() { surface.clear(); }

  // A test entity through the points, added to the layer (Main by default).
  TestEntity* AddEntity(std::vector<TPointXY> pts, WuxLayer* to = nullptr) {
    auto* e = new TestEntity(static_cast<unsigned int>(pts.size()));
    e->SetPoints(pts);
    EXPECT_TRUE((to != nullptr ? to : layer)->AddEntity(e));
    return e;
  }

  // The whole panel as a window in drawing coordinates.
  bool DrawAll() { return drawing.Draw_drawing(drawing.CurrentWindow()); }

  DrawingStaticsGuard statics;
  RecordingSurface surface;
  WuxDrawing drawing{&surface, &NoMessenger};
  WuxLayer* layer = drawing.get_Layer("Main", true);
};

}  // namespace wuxtest
