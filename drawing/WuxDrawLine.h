#pragma once

#include "TLine.h"
#include "WuxDrawEnt.h"

// A straight line from a start point to an end point, each a point object
// of its own. Inside a path it hands its end point on as the next start.
class WUXCAIRO_API WuxDrawLine : public WuxDrawEnt {
 public:
  WuxDrawLine();
  WuxDrawLine(const WuxDrawLine&) = delete;
  WuxDrawLine& operator=(const WuxDrawLine&) = delete;
  ~WuxDrawLine() override;

 protected:
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  void DrawEnt() override;
  // Never drawn as a small rectangle.
  bool smallDraw() override;
  WuxDrawEnt* CopyEnt() override;

 public:
  unsigned int getPtCount() override;
  TPointXY0* getPointPtr(unsigned int i) override;
  void set_StartPt(const TPointXY0& p) override;
  // The end point.
  TPointXY get_PathPt(const TPointXY0& p) override;
  bool canFill() override;

  virtual void setpoints(const TPointXY0& start, const TPointXY0& end);
  // A line over the entity's own two point objects, which it borrows.
  virtual TLine Line();

 private:
  TPointXY0* pts[2];
};
