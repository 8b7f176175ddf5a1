// The drawing library's process-wide objects, built together the first time
// any of them is asked for, in the order below, and destroyed in the reverse
// order when the library is unloaded. Later objects may use earlier ones
// while they are built and while they are destroyed.

#include <memory>
#include <vector>

#include "TColorGradient.h"
#include "TDefaultEnts.h"
#include "TLine.h"
#include "TPoint2D.h"
#include "TPointXY.h"
#include "Tvgintf.h"
#include "TwuxColor.h"
#include "WuxDrawArrow.h"
#include "WuxDrawComposite.h"
#include "WuxDrawEnt.h"
#include "WuxDrawText.h"
#include "WuxDrawing.h"
#include "WuxFontInfo.h"

namespace {

class DrawStartup;

// The objects being built or alive; null before the first use.
DrawStartup* active = nullptr;

// Makes the objects reachable from the moment their building starts until
// the last of them is gone; the first member, so built first and gone last.
class Activation {
 public:
  explicit Activation(DrawStartup* startup) { active = startup; }
  Activation(const Activation&) = delete;
  Activation& operator=(const Activation&) = delete;
  ~Activation() { active = nullptr; }
};

// The basic colour list, emptied before it goes.
struct ColorListDeleter {
  void operator()(TwuxListS<TwuxColorName, std::string>* list) const {
    list->DeleteAll();
    delete list;
  }
};

class DrawStartup {
 public:
  Activation activation{this};
  TLine defaultLine;
  // Read by no operation of the library, like opaqueWhite below.
  TPoint2D scratchPt;
  TPointXY nullPt{0.0, 0.0};
  std::unique_ptr<TwuxQueueOrStackM<TColorStop>> stopList{
      create_TwuxQueueOrStackM<TColorStop>(nullptr)};
  std::unique_ptr<TwuxQueueOrStackM<WuxDrawEnt>> excludeList{
      create_TwuxQueueOrStackM<WuxDrawEnt>(nullptr)};
  std::unique_ptr<TwuxQueueOrStackM<WuxDrawEnt>> entList{
      create_TwuxQueueOrStackM<WuxDrawEnt>(nullptr)};
  TPointXY gradientNullPt{0.0, 0.0};
  TPointXY entityNullPt{0.0, 0.0};
  std::unique_ptr<TwuxListS<TwuxColorName, std::string>, ColorListDeleter> basicColors{
      create_WuxColorList()};
  TDefaultEnts defaultEnts;
  // The default arrow head with a line of its own; offset 1, and it skips
  // its first alignment. An entity, so after the default entities: every
  // entity takes the default dash pattern while it is built.
  TLine defaultHeadLine;
  WuxDrawArrowHead defaultArrowHead{&defaultHeadLine};
  std::vector<std::string> stretchOptions;
  std::vector<short> fontWeights;
  TPointXY surfaceNullPt{0.0, 0.0};
  // Read by no operation of the library.
  TwuxColor opaqueWhite{0xFFFFFFFFu, true};
};

DrawStartup& Startup() {
  if (active == nullptr) static DrawStartup startup;
  return *active;
}

}  // namespace

TLine& DefaultLine() {
  return Startup().defaultLine;
}
WuxDrawArrowHead& DefaultArrowHead() {
  return Startup().defaultArrowHead;
}
TPointXY& nullPt() {
  return Startup().nullPt;
}
TwuxQueueOrStackM<WuxDrawEnt>* WuxDrawEnt::excludeList() {
  return Startup().excludeList.get();
}
TwuxQueueOrStackM<WuxDrawEnt>* WuxDrawComposite::entList() {
  return Startup().entList.get();
}
TPointXY& WuxDrawEnt::NullPt() {
  return Startup().entityNullPt;
}
TwuxListS<TwuxColorName, std::string>* BasicColors() {
  return Startup().basicColors.get();
}
TwuxListS<TwuxColorName, std::string>* WuxDrawing::BasicColors() {
  return Startup().basicColors.get();
}
TDefaultEnts& defaultEnts() {
  return Startup().defaultEnts;
}
TwuxQueueOrStackM<TColorStop>* TColorGradient::StopList() {
  return Startup().stopList.get();
}
TPointXY& TColorGradient::NullPt() {
  return Startup().gradientNullPt;
}
std::vector<std::string>& WuxDrawText::stretchopts() {
  return Startup().stretchOptions;
}
std::vector<short>& WuxFontInfo::weights() {
  return Startup().fontWeights;
}
TPointXY& Tvgintf::NullPt() {
  return Startup().surfaceNullPt;
}
