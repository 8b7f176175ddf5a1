#pragma once

#include <cstdint>

#include "TPointXY.h"
#include "TwuxKeys.h"
#include "TwuxOwner.h"
#include "TwuxQueueOrStack.h"
#include "WuxCairoExport.h"

class WuxPattern;

// Which source an entity is painted with.
enum TColorFlag : std::int32_t {
  cfOwnerColor = 0,    // the owner's colour
  cfOwnColor = 1,      // the entity's own colour
  cfGradient = 2,      // the entity's gradient
  cfGradientKind = 3,  // a gradient whose kind flag is set, as the drawing store records it
  cfPattern = 4        // the entity's fill pattern
};

// One colour stop of a gradient: an offset along the gradient and a colour
// (0xAARRGGBB). Its gradient owns it once it is added.
class WUXCAIRO_API TColorStop : public TwuxQueObj {
 public:
  double offset = 0.0;
  std::uint32_t colour = 0;

  // Copies offset and colour into target.
  virtual void Copy(TColorStop* target);
  // The next stop of the gradient; null after the last.
  virtual TColorStop* NextStop();
};

// A colour gradient: two gradient points, a pair of lengths (pt3) that the
// second kind of gradient uses, the ordered stops and the kind flag. It also
// carries the fill-pattern link of its entity, which it does not own and
// which Copy leaves out. It owns its points and its stops.
class WUXCAIRO_API TColorGradient {
 public:
  // Three points at (0,0), no stops, the first kind, no pattern link.
  TColorGradient();
  TColorGradient(const TColorGradient&) = delete;
  TColorGradient& operator=(const TColorGradient&) = delete;

  // 0 pt1, 1 pt2, 2 pt3; NullPt() for any other index.
  virtual TPointXY0* getPointPtr(int i);
  virtual ~TColorGradient();
  // Appends the stop, which the gradient owns from then on; false (and the
  // stop still the caller's) for null or a stop already in a chain.
  virtual bool AddStop(TColorStop* stop);
  virtual TColorStop* firstStop();
  virtual void deleteStops();
  // A copy of the point; (0,0) for an unknown index.
  virtual TPointXY getPoint(int i);
  // Copies p into the point; nothing for an unknown index.
  virtual void setPoint(int i, const TPointXY0& p);
  // Kind flag, points and stops (the target's own stops deleted first); not
  // the pattern link.
  virtual void Copy(TColorGradient* target);

  bool KindFlag() const { return kindFlag; }
  void set_KindFlag(bool on) { kindFlag = on; }
  WuxPattern* PatternLink() const { return patternLink; }
  void set_PatternLink(WuxPattern* p) { patternLink = p; }

  // (0,0), returned for an unknown point index.
  static TPointXY& NullPt();
  // The list functions every gradient's stop chain is handled with.
  static TwuxQueueOrStackM<TColorStop>* StopList();

 private:
  TwuxOwner<TColorStop>* stops;
  TPointXY0* pt1;
  TPointXY0* pt2;
  TPointXY0* pt3;
  bool kindFlag;
  WuxPattern* patternLink;
};
