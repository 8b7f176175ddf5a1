#pragma once

#include "TCadRect.h"
#include "WuxDrawEnt.h"

// An axis-parallel rectangle kept in a limited rectangle, so that it can be
// resized with a fixed aspect ratio and held inside limits. Its two points
// are the rectangle's own corners (minimum and maximum), not objects of
// their own: writing a point changes the rectangle directly.
class WUXCAIRO_API WuxDraw_BoundingBox : public WuxDrawEnt {
 public:
  WuxDraw_BoundingBox();
  WuxDraw_BoundingBox(const WuxDraw_BoundingBox&) = delete;
  WuxDraw_BoundingBox& operator=(const WuxDraw_BoundingBox&) = delete;
  ~WuxDraw_BoundingBox() override;

 protected:
  // The corners are the rectangle's: no other point object is taken.
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  void DrawEnt() override;
  WuxDrawEnt* CopyEnt() override;

 public:
  unsigned int getPtCount() override;
  TPointXY0* getPointPtr(unsigned int i) override;
  void set_StartPt(const TPointXY0& p) override;
  // The maximum corner.
  TPointXY get_PathPt(const TPointXY0& p) override;

  virtual void setPoints(const TPointXY0& a, const TPointXY0& b);
  virtual void setPoints_aspectX(const TPointXY0& a, const TPointXY0& b, double aspect);
  virtual void setPoints_aspectY(const TPointXY0& a, const TPointXY0& b, double aspect);
  virtual void setPoints_aspect(const TPointXY0& a, const TPointXY0& b, double aspect);
  // The rectangle is borrowed and must outlive the box; null lifts the limits.
  virtual void setLimits(TCadRect* limits);
  // The setters below leave the extents alone: callers reset them.
  virtual void set_Center(const TPointXY0& p);
  virtual TPointXY set_Dimensions(const TPointXY0& p);
  virtual TPointXY set_Dimensions_aspect(const TPointXY0& p, double aspect, bool fit);
  virtual TPointXY CalcDimensions_aspect(const TPointXY0& p, double aspect, bool fit);
  virtual TCadRect BoundRect();

 private:
  TCadRect_limited box;
};
