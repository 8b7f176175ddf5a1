#pragma once

#include <cstdint>

#include "WuxDrawEnt.h"

// A circle through a centre and a circumference point, drawn as an arc from
// its start to its end angle (the whole circle). With a pixel radius set,
// the radius is that many device pixels at the current zoom and the
// circumference point gives only a direction: such a circle keeps its size
// on the screen, so its extents are computed again for every drawing.
class WUXCAIRO_API WuxDrawCircle : public WuxDrawEnt {
 public:
  WuxDrawCircle();
  WuxDrawCircle(const WuxDrawCircle&) = delete;
  WuxDrawCircle& operator=(const WuxDrawCircle&) = delete;
  ~WuxDrawCircle() override;

 protected:
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  void DrawEnt() override;
  // The square of the radius about the centre.
  bool SetExtents2() override;
  // The points, then the pixel radius.
  void CopyPts2(WuxDrawEnt* target, bool share) override;
  WuxDrawEnt* CopyEnt() override;

 public:
  unsigned int getPtCount() override;
  TPointXY0* getPointPtr(unsigned int i) override;
  // The circumference point.
  TPointXY get_PathPt(const TPointXY0& p) override;
  // Always with a pixel radius.
  bool get_ExtentsValid() override;
  bool okToDraw() override;
  // The pixel radius.
  void set_sides(short sides) override;
  short get_sides() override;

 protected:
  virtual void setAngles();
  // The radius in coordinate units, for drawing.
  virtual double rad_cord();
  virtual bool UsePixRad();

 public:
  // The radius in distance units.
  virtual double radius();
  // The point of the circle at the angle, by the flip-y rule.
  virtual TPointXY FindIntersectPt(double angle);
  virtual void set_PixRadius(int r);
  virtual int PixRadius();
  virtual TPointXY0* get_center();
  virtual void set_center(const TPointXY0& p);
  virtual TPointXY0* get_circum();
  virtual void set_circum(const TPointXY0& p);

 protected:
  TPointXY0* centre;
  TPointXY0* circum;
  double startAngle;
  double endAngle;
  std::int16_t pixRadius;

  // The extents become the square of side 2 r about the centre.
  void SquareExtents(double r);

 private:
  // Drawing units per device unit; 1 without a drawing.
  double Zoom();
};

// An ellipse: a circle stretched along the direction of its circumference
// point by the ratio its ratio point gives (x / y of the point). The ratio
// point is no geometry: transformations leave it alone, so an ellipse turns
// with its circumference point and keeps its ratio. Closed, its arc joins
// the current path; negative, it runs the other way round.
class WUXCAIRO_API WuxDrawEllipse : public WuxDrawCircle {
 public:
  WuxDrawEllipse();
  ~WuxDrawEllipse() override;

 protected:
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  void DrawEnt() override;
  bool SetExtents2() override;
  // The points, the pixel radius and both flags.
  void CopyPts2(WuxDrawEnt* target, bool share) override;
  WuxDrawEnt* CopyEnt() override;

 public:
  unsigned int getPtCount() override;
  TPointXY0* getPointPtr(unsigned int i) override;
  void set_close(bool on) override;
  bool get_close() override;
  // False for the ratio point.
  bool geoPt(int index) override;

  // The centre and a corner of the ellipse's bounding box.
  virtual void setpoints(const TPointXY0& centre, const TPointXY0& corner);
  // x / y of the ratio point within 0.001 to 1000; a y of nearly 0 is
  // repaired in the stored point first.
  virtual double getRatio();

  bool Negative() const { return negative; }
  void set_Negative(bool on) { negative = on; }

 protected:
  TPointXY0* ratioPt;
  bool close;
  bool negative;
};

// An elliptic arc from the direction of its start-angle point to that of
// its end-angle point; closed, a pie slice through the centre. Inside a
// path it only adds its arc.
class WUXCAIRO_API WuxDrawCone : public WuxDrawEllipse {
 public:
  WuxDrawCone();
  ~WuxDrawCone() override;

 protected:
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  void DrawEnt() override;
  WuxDrawEnt* CopyEnt() override;

 public:
  unsigned int getPtCount() override;
  TPointXY0* getPointPtr(unsigned int i) override;
  // From the angle points, by the flip-y rule.
  void setAngles() override;
  // The centre and the radius as the distance to p; ratio and angle points
  // stay.
  void setpoints(const TPointXY0& centre, const TPointXY0& p) override;

 private:
  TPointXY0* anglePts[2];
};
