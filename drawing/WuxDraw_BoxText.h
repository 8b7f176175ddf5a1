#pragma once

#include <cstdint>
#include <string>

#include "WuxDrawComposite.h"

class WuxDrawParallel;
class WuxDrawText;

// A label in a box: a text centred on a point over a filled background
// rectangle with an outline, sized in device pixels so that it keeps its
// size on the screen at every zoom. It makes and owns its three children,
// drawn in this order: the background (opaque white, filled), the outline
// (opaque black) and the text (opaque black, font code -3). The box is laid
// out from the measured text whenever the extents are asked for, unless a
// fixed box size was given; the layout touches the children only when it
// changes them. None of the setters resets the extents: callers refresh the
// drawing.
class WUXCAIRO_API WuxDraw_BoxText : public WuxDrawComposite {
 public:
  WuxDraw_BoxText();
  WuxDraw_BoxText(const WuxDraw_BoxText&) = delete;
  WuxDraw_BoxText& operator=(const WuxDraw_BoxText&) = delete;

 protected:
  // Gives the text its place and device height, then draws the children.
  void DrawEnt() override;

 public:
  // Lays the box out, then answers with the background's extents.
  bool GetExtents(TCadRect* r) override;

  // Device pixels.
  virtual void set_Height(int h);
  virtual void set_Center(const TPointXY0& p);
  virtual void SetText(std::string s);
  // Moves the centre by x text heights across, up or down on the screen.
  virtual void OffSet(double x, bool up);
  virtual void set_FontFamily(std::string s);
  // Device pixels; the box no longer follows the text.
  virtual void setBoxSize(const TPointXY0& p);
  virtual void setBoxFactor(double f);
  virtual void UnFixedBox();
  virtual void showOutline(bool show);

  WuxDrawText* Text() const { return text; }
  WuxDrawParallel* Background() const { return background; }
  WuxDrawParallel* Outline() const { return outline; }
  int Height() const { return height; }
  TPointXY Center() const { return centre; }
  TPointXY BoxSize() const { return boxSize; }

 private:
  // Both rectangles become lo to hi, each only when it is not that already.
  void SetBox(const TPointXY& lo, const TPointXY& hi);

  WuxDrawText* text;
  WuxDrawParallel* background;
  WuxDrawParallel* outline;
  std::int32_t height;
  TPointXY centre;
  bool fixedBox;
  TPointXY boxSize;
  double boxFactor;
};
