#pragma once

#include <memory>

#include "TColorGradient.h"
#include "TDashPattern.h"
#include "TLine.h"
#include "Tvgintf.h"
#include "TwuxColor.h"
#include "TwuxList.h"
#include "WuxCairoExport.h"
#include "WuxDrawCircle.h"
#include "WuxDrawComposite.h"
#include "WuxDrawEnt_default.h"
#include "WuxDrawGroup.h"
#include "WuxDrawLine.h"
#include "WuxDrawMultiLine.h"
#include "WuxDrawParallel.h"
#include "WuxDrawPath.h"
#include "WuxDrawRectRound.h"
#include "WuxDrawText.h"
#include "WuxFontInfo.h"
#include "WuxLayer.h"
#include "WuxPattern.h"

class WuxDrawArrowHead;
class WuxDrawing;

// The stand-ins for what an entity lacks: the dash pattern every entity
// starts with (a solid line), the layer of an entity without one (also the
// answer for an unknown layer name), one instance of each shape, the
// gradient, the owner of an entity without one, the font attributes of
// entities without owner, an entity of unknown kind, the fill pattern that
// stands for none, the surface entities without owner draw on and the
// drawing on that surface. They are read-only stand-ins: nothing is ever
// added to them, and the library never draws them. The surface is made
// before anything made on it and goes after it.
class WUXCAIRO_API TDefaultEnts {
 public:
  TDefaultEnts();
  TDefaultEnts(const TDefaultEnts&) = delete;
  TDefaultEnts& operator=(const TDefaultEnts&) = delete;

  virtual ~TDefaultEnts();
  // e is one of the default entities.
  virtual bool IsDefaultEnt(WuxDrawEnt* e);

  TDashPattern dashDefault;
  WuxLayer layer;
  WuxDrawLine line;
  WuxDrawCircle circle;
  WuxDrawEllipse ellipse;
  WuxDrawParallel parallel;
  WuxDrawRectRound rectRound;
  WuxDrawMultiLine multiLine;
  WuxDrawPolygon polygon;
  WuxDrawGroup group;
  WuxDrawPath path;
  WuxDrawText text;
  TColorGradient gradient;
  WuxDrawComposite composite;
  WuxFontInfo fontInfo;
  std::unique_ptr<WuxDrawEnt_default> defaultEnt;
  // On the default surface, with a layer of its own; code -1.
  std::unique_ptr<WuxPattern> nullPattern;
  std::unique_ptr<Tvgintf> surface;
  // On the default surface, with no messenger of its own.
  std::unique_ptr<WuxDrawing> drawing;
};

// The library's process-wide objects, built on first use and destroyed when
// the library is unloaded.
WUXCAIRO_API TDefaultEnts& defaultEnts();
// (0,0).
WUXCAIRO_API TPointXY& nullPt();
// The named basic colours the drawings fill.
WUXCAIRO_API TwuxListS<TwuxColorName, std::string>* BasicColors();
// The line an arrow head without a line of its own reports: two points at
// (0,0).
WUXCAIRO_API TLine& DefaultLine();
// The arrow head that head lines without an owning head sit on: offset 1, on
// a line of its own at (0,0).
WUXCAIRO_API WuxDrawArrowHead& DefaultArrowHead();
