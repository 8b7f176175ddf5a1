#pragma once

#include <string>

#include "TLine.h"
#include "WuxDrawGroup.h"

// One half of a heart: a group that marks itself changed whenever its
// extents are reset, so that the heart rebuilds the other half from it.
class WUXCAIRO_API WuxDrawGroup_heart : public WuxDrawGroup {
 public:
  WuxDrawGroup_heart();

 protected:
  WuxDrawEnt* CopyEnt() override;

 public:
  bool ResetExtents() override;
  // Also while empty.
  bool okToUse() override;
  std::string typeString() override;

  virtual void set_NeedsRestruct(bool on);
  virtual bool NeedsRestruct();

 private:
  bool needsRestruct;
};

// A heart: two halves that are mirror images about an axis (the heart's two
// points). Before each drawing the half that was edited is mirrored into the
// other; when only the axis moved, the second half is turned with it about
// the end that stayed and mirrored into the first. The halves are changed
// only through Init, set_OneSide, copies and that rebuilding: children
// cannot be added, deleted or cleared from outside.
class WUXCAIRO_API WuxDrawHeart : public WuxDrawGroup {
 public:
  // Two empty halves, the axis and the previous axis at (0,0).
  WuxDrawHeart();
  WuxDrawHeart(const WuxDrawHeart&) = delete;
  WuxDrawHeart& operator=(const WuxDrawHeart&) = delete;
  ~WuxDrawHeart() override;

 protected:
  // The axis's own points.
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  // The axes, the halves' points, and nothing left to rebuild.
  void CopyPts2(WuxDrawEnt* target, bool share) override;
  WuxDrawEnt* CopyEnt() override;

 public:
  unsigned int getPtCount() override;
  TPointXY0* getPointPtr(unsigned int i) override;
  bool ResetExtents() override;
  // Rebuilds what changed, then draws.
  bool Draw() override;
  bool DeleteEntity(WuxDrawEnt* e, bool keep) override;
  void deleteEnts(bool reset) override;
  bool AddEntity(WuxDrawEnt* e) override;
  std::string typeString() override;
  bool DeletePos(unsigned int position, bool keep) override;
  // Each half into the target heart's half of the same side.
  void CopyEnts(WuxDrawEnt* target, bool share) override;

 protected:
  // to's children become copies of from's, mirrored about the axis.
  virtual void CreateMirror(WuxDrawGroup_heart* from, WuxDrawGroup_heart* to);
  // When the axis turned since the last rebuild: the second half turns with
  // it and is mirrored into the first.
  virtual bool CheckAxis();
  virtual void reset_Reconstruct();

 public:
  // The default first half: one curve in a path, the axis from its start to
  // its end.
  virtual void Init();
  // Both halves as plain groups in g, which goes to the heart's owner.
  virtual void CastAsGroup(WuxDrawGroup* g);
  // g copied into the first half.
  virtual void set_OneSide(WuxDrawGroup_heart* g);
  virtual void set_NeedsRestruct(bool on);
  virtual bool NeedsRestruct();

  WuxDrawGroup_heart* FirstHalf() const { return firstHalf; }
  WuxDrawGroup_heart* SecondHalf() const { return secondHalf; }
  const TLine& Axis() const { return axis; }
  const TLine& PreviousAxis() const { return prevAxis; }

 private:
  TLine axis;
  TLine prevAxis;
  WuxDrawGroup_heart* secondHalf;
  WuxDrawGroup_heart* firstHalf;
  bool needsRestruct;
};
