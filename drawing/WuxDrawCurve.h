#pragma once

#include <string>

#include "WuxDrawEnt.h"

// A cubic curve from a start to an end point, bent by two control points;
// its extents are the box of all four (the control polygon's).
class WUXCAIRO_API WuxDrawCurve : public WuxDrawEnt {
 public:
  WuxDrawCurve();
  WuxDrawCurve(const WuxDrawCurve&) = delete;
  WuxDrawCurve& operator=(const WuxDrawCurve&) = delete;
  ~WuxDrawCurve() override;

 protected:
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  void DrawEnt() override;
  bool smallDraw() override;
  bool SetExtents2() override;
  WuxDrawEnt* CopyEnt() override;

 public:
  // 0 start, 1 end, 2 first control, 3 second control.
  unsigned int getPtCount() override;
  TPointXY0* getPointPtr(unsigned int i) override;
  void set_StartPt(const TPointXY0& p) override;
  // The end point.
  TPointXY get_PathPt(const TPointXY0& p) override;
  std::string typeString() override;

  virtual void setpoints(const TPointXY0& start, const TPointXY0& control1,
                         const TPointXY0& control2, const TPointXY0& end);

 private:
  TPointXY0* pts[4];
};
