#pragma once

#include "WuxDrawEnt.h"

// A parallelogram given by three corners, each a point object of its own;
// the fourth corner (point 0 + point 2 - point 1) is computed, never stored.
// The outline starts at point 0 and runs through points 1 and 2.
class WUXCAIRO_API WuxDrawParallel : public WuxDrawEnt {
 public:
  WuxDrawParallel();
  WuxDrawParallel(const WuxDrawParallel&) = delete;
  WuxDrawParallel& operator=(const WuxDrawParallel&) = delete;
  ~WuxDrawParallel() override;

 protected:
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  void DrawEnt() override;
  // The three corners and the fourth.
  bool SetExtents2() override;
  WuxDrawEnt* CopyEnt() override;

 public:
  unsigned int getPtCount() override;
  TPointXY0* getPointPtr(unsigned int i) override;
  void set_StartPt(const TPointXY0& p) override;
  // Point 1.
  TPointXY get_PathPt(const TPointXY0& p) override;

  virtual void setpoints(const TPointXY0& a, const TPointXY0& b, const TPointXY0& c);
  // The axis-parallel rectangle with a and c as opposite corners.
  virtual void setRectangle(const TPointXY0& a, const TPointXY0& c);
  // A skewed parallelogram becomes the axis-parallel rectangle through
  // points 0 and 2, and the drawing is refreshed; nothing happens while the
  // extents cannot be had.
  virtual void MakeRect();
  virtual TPointXY getPt4();

 private:
  TPointXY0* pts[3];
};
