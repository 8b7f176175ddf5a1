#pragma once

#include <string>

#include "WuxDrawPath.h"

class WuxDrawLine;
class WuxDrawCone;

// A rectangle with elliptic corners, kept as a path of four open corner
// arcs and four edges that it rebuilds from its points: corner 1 (point 1),
// the direction point (point 2: the sides run along and across the
// direction from corner 1 to it), the opposite corner 3 (point 3) and the
// corner factors (point 4: the share of each side that stays straight,
// 0.1 to 0.95; no geometry, so transformations leave it alone). Point 0 is
// the path's start point, set by the rebuild.
//
// The components are the result of the last rebuild and are owned like any
// children. A change of any point or factor (through ResetExtents), of the
// flip-y setting, or a rebuild of the duo-group partner replaces them at the
// next drawing; nothing else does. The rebuild itself changes neither the
// extents nor those of the owners: the extents are the box of the turned
// rectangle, which holds the drawn outline whatever the components.
class WUXCAIRO_API WuxDrawRectRound : public WuxDrawPath {
 public:
  WuxDrawRectRound();
  ~WuxDrawRectRound() override;

 protected:
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  // Rebuilds first when needed.
  void DrawEnt() override;
  bool SetExtents2() override;
  WuxDrawEnt* CopyEnt() override;

 public:
  unsigned int getPtCount() override;
  TPointXY0* getPointPtr(unsigned int i) override;
  // Schedules a rebuild, then as the base.
  bool ResetExtents() override;
  bool okToUse() override;
  std::string typeString() override;
  // False for the factors.
  bool geoPt(int index) override;

 protected:
  // A new edge from `from` to `to`, each end pulled in by the radii r along
  // the direction d, added as a component.
  virtual WuxDrawLine* addLine(const TPointXY0& from, const TPointXY0& to, const TPointXY0& r,
                               const TPointXY0& d);
  // A new open corner arc of radii r inside the corner, towards d.
  virtual WuxDrawCone* addCone(const TPointXY0& corner, const TPointXY0& r, const TPointXY0& d);
  // Replaces the components by the outline of the current points.
  virtual void setRoundRect();
  virtual WuxDrawLine* CreateLine();
  virtual WuxDrawCone* CreateCone();

 public:
  // Corner 1 a and corner 3 b of an axis-parallel rectangle.
  virtual void setPoints(const TPointXY0& a, const TPointXY0& b);
  // Each limited to 0.1 to 0.95.
  virtual void setFactors(double fx, double fy);
  virtual TPointXY0* getFactors();
  // Copies the outline into path (its components, start point and closing),
  // after its parameters, and adds path to this entity's owner. The caller
  // passes an existing path.
  virtual void CastAsPath(WuxDrawPath* path);
  virtual bool NeedsRebuild();

 private:
  // The rectangle in its own frame: corners 1 and 3 turned back by the
  // direction angle about their middle.
  struct Frame {
    TPointXY mid;
    double rot;
    double minX, minY, maxX, maxY;
  };
  Frame GetFrame();
  // Steps before a drawing: a changed flip-y setting or a rebuilt partner
  // schedules a rebuild; a scheduled rebuild is done.
  void RebuildIfNeeded();

  TPointXY0* corner1;
  TPointXY0* corner3;
  TPointXY0* factors;
  TPointXY0* direction;
  bool flipState;
  bool needsRebuild;
  // While set, the components' changes reach neither the flag nor the
  // extents.
  bool rebuilding = false;
};
