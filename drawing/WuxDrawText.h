#pragma once

#include <string>
#include <vector>

#include "WuxDrawEnt.h"
#include "WuxFontInfo.h"

// A text placed in a box: the box has a centre (point 0), a size (point 2:
// width and height, a negative height in device units) and a direction
// (from the centre towards point 1). The surface measures the text; it is
// scaled to fit the box, justified in it (horzFlag, vertFlag: 0, 1, 2) and
// drawn rotated. The measure is kept until something that changes it (text,
// font attributes, justification, points) clears it. The size is not
// geometry: transformations move the centre and the direction point, and a
// resize scales the size.
//
// The text owns its point objects and its font attributes.
class WUXCAIRO_API WuxDrawText : public WuxDrawEnt {
 public:
  WuxDrawText();
  WuxDrawText(const WuxDrawText&) = delete;
  WuxDrawText& operator=(const WuxDrawText&) = delete;
  ~WuxDrawText() override;

 protected:
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  void DrawEnt() override;
  // Not drawn when lower on the device than get_minPixels(), unless
  // alwaysDraw; no rectangle stands in for it.
  bool smallDraw() override;
  short get_minPixels() override;
  bool SetExtents2() override;
  void CopyPts2(WuxDrawEnt* target, bool share) override;
  WuxDrawEnt* CopyEnt() override;

 public:
  unsigned int getPtCount() override;
  // 0 centre, 1 direction point, 2 size.
  TPointXY0* getPointPtr(unsigned int i) override;
  void set_StartPt(const TPointXY0& p) override;
  TPointXY get_PathPt(const TPointXY0& p) override;
  // A device-unit height is measured again at every draw.
  bool okToDraw() override;
  // The extents within the pick tolerance.
  bool ContainsPt(const TPointXY0& p, bool fill) override;
  void CopyOptions(WuxDrawEnt* target) override;
  void TransformEnt(TvgMatrix m, transformTypes kind) override;
  WuxFontInfo* FontInfo() override;
  void set_FontCode(int code, bool all) override;
  void set_Weight(short w) override;
  void set_Style(FontStyle s) override;
  void set_Stretch(char c) override;
  bool geoPt(int index) override;

 protected:
  virtual TPointXY StartPt();
  // The factor from measured size to box size, measured when stale.
  virtual double set_scale();
  virtual void set_Justification();
  virtual void set_Justify_forBottom();
  virtual void set_Justify_forTop();
  virtual char TextStartPos();
  // The box height in drawing units.
  virtual double getMaxY();
  virtual void fix_Gradient(const TPointXY0& unit, const TPointXY0& topLeft, double angle);
  virtual TPointXY fix_GradientPt(const TPointXY0& pt, const TPointXY0& unit,
                                  const TPointXY0& topLeft, double angle);
  virtual double calc_GradientY(const TPointXY0& topLeft);
  virtual double calc_GradientX(const TPointXY0& topLeft, double angle);
  virtual TPointXY gradientAngleFix(double angle);

 public:
  virtual void setStr(std::string text);
  virtual void set_anglePt(const TPointXY0& p);
  virtual void set_angle(double a);
  // Radians, from the centre towards the direction point.
  virtual double get_angle();
  virtual TPointXY get_midpt();
  // With level, the text runs horizontally.
  virtual void setpoints(const TPointXY0& c, const TPointXY0& dim, bool level);
  virtual char get_horzFlag();
  virtual void set_horzFlag(char f);
  virtual char get_vertFlag();
  virtual void set_vertFlag(char f);
  virtual TPointXY centerPt();
  virtual TPointXY maxdimPt();
  virtual TPointXY anglePt();
  // The start offset turned by a about (0,0).
  virtual TPointXY startPt(double a);
  virtual std::string get_textStr();
  virtual void set_scaled(bool valid);

  bool AlwaysDraw() const { return alwaysDraw; }
  void set_AlwaysDraw(bool on) { alwaysDraw = on; }
  TPointXY TextDim() const { return TPointXY(textDim); }

  // Texts lower than this many device units are not drawn.
  static short minTextPixels;
  // The stretch options an application offers; empty at load.
  static std::vector<std::string>& stretchopts();

 private:
  TPointXY0* centre;
  TPointXY0* maxDim;
  TPointXY0* anglePoint;
  char horzFlag;
  char vertFlag;
  TPointXY0* startOffset;
  TPointXY0* textDim;
  double scale;
  bool scaleValid;
  std::string text;
  WuxFontInfo fontInfo;
  bool alwaysDraw;

  // y of p, negated under flip-y.
  static double Y(double y);
  // set_scale's work on the size the surface measured for the text.
  double ScaleToMeasure(TPointXY measured);

  // The cell grid draws the labels it has just built itself, with the
  // steps of a text's draw made once for the whole grid where they can be.
  friend class TDrawCells;
};
