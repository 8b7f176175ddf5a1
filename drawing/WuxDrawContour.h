#pragma once

#include <string>

#include "TMultiLine.h"
#include "WuxDrawGroup.h"

class WuxDrawMultiLine;
class WuxDrawText;

// A contour line of a value: a poly-line child holding its vertices and,
// once it is made major with a label height, a text child with the value at
// the first vertex. A major contour is drawn 3 device pixels wide.
class WUXCAIRO_API WuxDrawContour : public WuxDrawGroup {
 public:
  WuxDrawContour();

 protected:
  // A new contour of the same value, major again when this one is.
  WuxDrawEnt* CopyEnt() override;
  // The poly-line and label children are found again after the children
  // changed behind the contour's back (copies replace them).
  bool DeleteEntity2(WuxDrawEnt* e, bool keep) override;

 public:
  void deleteEnts(bool reset) override;
  std::string typeString() override;

 protected:
  virtual void make_major(double height);

 public:
  // Copies line's vertices into the contour's poly-line, sharing shared
  // points.
  virtual void AddLine(TMultiLine0* line);
  virtual void set_value(float value, bool major, double height);
  virtual double get_value();
  virtual WuxDrawMultiLine* DrawMulti();
  virtual TRecordsNav0<TVertex0, TVertex0*>* PtNav();

  bool Major() const { return major; }
  double LabelHeight() const { return labelHeight; }
  // The value label; null until a major contour got a height.
  WuxDrawText* Label();

 private:
  double value;
  double labelHeight;
  bool major;
  WuxDrawMultiLine* line;
  WuxDrawText* label;
};
