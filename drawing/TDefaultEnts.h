#pragma once

#include <memory>

#include "TColorGradient.h"
#include "TDashPattern.h"
#include "TLine.h"
#include "Tvgintf.h"
#include "TwuxColor.h"
#include "TwuxList.h"
#include "WuxCairoExport.h"
#include "WuxDrawComposite.h"
#include "WuxDrawEnt_default.h"
#include "WuxDrawGroup.h"
#include "WuxDrawText.h"
#include "WuxFontInfo.h"
#include "WuxLayer.h"

class WuxDrawing;

// The stand-ins for what an entity lacks: the dash pattern every entity
// starts with (a solid line), the layer of an entity without one (also the
// answer for an unknown layer name), a group and a text, the gradient, the
// owner of an entity without one, the font attributes of entities without
// owner, an entity of unknown kind, the surface entities without owner draw
// on and the drawing on that surface. They are read-only stand-ins: nothing
// is ever added to them, and the library never draws them. The surface is
// made before anything made on it and goes after it.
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
  WuxDrawGroup group;
  WuxDrawText text;
  TColorGradient gradient;
  WuxDrawComposite composite;
  WuxFontInfo fontInfo;
  std::unique_ptr<WuxDrawEnt_default> defaultEnt;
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
