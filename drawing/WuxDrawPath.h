#pragma once

#include <string>

#include "WuxDrawGroup.h"

// A path: its children drawn one after the other as one continuous outline
// from its start point, stroked or filled once with the path's own colour,
// width and dashes; closed after the last child when asked and when there
// are at least two children. Children draw onto the path: their own path
// starts and strokes are skipped while the path is drawn. It is hit-tested
// as one outline. set_StartPts chains each child's start to where the one
// before ends.
class WUXCAIRO_API WuxDrawPath : public WuxDrawGroup {
 public:
  WuxDrawPath();
  WuxDrawPath(const WuxDrawPath&) = delete;
  WuxDrawPath& operator=(const WuxDrawPath&) = delete;
  ~WuxDrawPath() override;

 protected:
  // The start point only.
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  void DrawEnt() override;
  // With fewer than two children never small.
  bool smallDraw() override;
  WuxDrawEnt* CopyEnt() override;

 public:
  unsigned int getPtCount() override;
  TPointXY0* getPointPtr(unsigned int i) override;
  void set_StartPt(const TPointXY0& p) override;
  // The outline as a whole, not each child.
  bool ContainsPt(const TPointXY0& p, bool fill) override;
  void CopyOptions(WuxDrawEnt* target) override;
  void set_close(bool on) override;
  bool get_close() override;
  bool IsPath() override;
  // A child taken out and kept is no longer drawn onto a path.
  bool DeleteEntity(WuxDrawEnt* e, bool keep) override;
  std::string typeString() override;
  // The children and the start point.
  void CopyEnts(WuxDrawEnt* target, bool share) override;

  virtual void set_StartPts();

 private:
  TPointXY0* startPt;
  bool close;
};
