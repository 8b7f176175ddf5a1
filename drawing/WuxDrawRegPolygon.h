#pragma once

#include <cstdint>

#include "WuxDrawCircle.h"

// A regular polygon inscribed in its circle: the circumference point is a
// vertex. With fewer than three sides it is drawn as the circle. The vertex
// radius always comes from the two points, also with a pixel radius set
// (which only the extents follow).
class WUXCAIRO_API WuxDrawRegPolygon : public WuxDrawCircle {
 public:
  explicit WuxDrawRegPolygon(int sides);

 protected:
  void DrawEnt() override;
  // The points, the pixel radius and the number of sides.
  void CopyPts2(WuxDrawEnt* target, bool share) override;
  // With the same number of sides.
  WuxDrawEnt* CopyEnt() override;

 public:
  // The number of sides.
  void set_sides(short sides) override;
  short get_sides() override;
  // The middle of the edge that the direction of the angle (by the flip-y
  // rule) meets; with fewer than three sides the circle's point.
  TPointXY FindIntersectPt(double angle) override;

 protected:
  std::int32_t sides;
};

// A star of n points on the circle and n inner corners on the circle
// through the inner point, half-way between them. Its extents are the
// outer circle's.
class WUXCAIRO_API WuxDrawStar : public WuxDrawRegPolygon {
 public:
  explicit WuxDrawStar(int points);
  WuxDrawStar(const WuxDrawStar&) = delete;
  WuxDrawStar& operator=(const WuxDrawStar&) = delete;
  ~WuxDrawStar() override;

 protected:
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  void DrawEnt() override;
  WuxDrawEnt* CopyEnt() override;

 public:
  unsigned int getPtCount() override;
  TPointXY0* getPointPtr(unsigned int i) override;

  virtual void setpoints(const TPointXY0& centre, const TPointXY0& circum, const TPointXY0& inner);
  // The inner point a third of the current radius above the centre.
  virtual void setpoints(const TPointXY0& centre, const TPointXY0& circum);

 private:
  TPointXY0* innerPt;
};
