// The drawing library's process-wide objects, built together the first time
// any of them is asked for, in the order below, and destroyed in the reverse
// order when the library is unloaded. Later objects may use earlier ones
// while they are built and while they are destroyed.

#include <memory>
#include <vector>

#include "TColorGradient.h"
#include "TPointXY.h"
#include "Tvgintf.h"
#include "TwuxColor.h"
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

class DrawStartup {
 public:
  Activation activation{this};
  std::unique_ptr<TwuxQueueOrStackM<TColorStop>> stopList{
      create_TwuxQueueOrStackM<TColorStop>(nullptr)};
  TPointXY gradientNullPt{0.0, 0.0};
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

TwuxQueueOrStackM<TColorStop>* TColorGradient::StopList() {
  return Startup().stopList.get();
}
TPointXY& TColorGradient::NullPt() {
  return Startup().gradientNullPt;
}
std::vector<short>& WuxFontInfo::weights() {
  return Startup().fontWeights;
}
TPointXY& Tvgintf::NullPt() {
  return Startup().surfaceNullPt;
}
