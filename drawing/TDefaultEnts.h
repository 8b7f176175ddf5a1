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
#include "WuxFontInfo.h"

// The stand-ins for what an entity lacks: the dash pattern every entity
// starts with (a solid line), the gradient, the owner of an entity without
// one, the font attributes of entities without owner, an entity of unknown
// kind and the surface entities without owner draw on. They are read-only
// stand-ins: nothing is ever added to them, and the library never draws them.
// The surface is made before anything made on it and goes after it.
class WUXCAIRO_API TDefaultEnts {
 public:
  TDefaultEnts();
  TDefaultEnts(const TDefaultEnts&) = delete;
  TDefaultEnts& operator=(const TDefaultEnts&) = delete;

  virtual ~TDefaultEnts();
  // e is one of the default entities.
  virtual bool IsDefaultEnt(WuxDrawEnt* e);

  TDashPattern dashDefault;
  TColorGradient gradient;
  WuxDrawComposite composite;
  WuxFontInfo fontInfo;
  std::unique_ptr<WuxDrawEnt_default> defaultEnt;
  std::unique_ptr<Tvgintf> surface;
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
