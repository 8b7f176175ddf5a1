#pragma once

#include <string>
#include <vector>

#include "TLine.h"
#include "WuxDrawGroup.h"

class WuxDrawArrowHead;

// An arrow: a line (its two points, tail and end, are the arrow's points 0
// and 1) with arrow heads as its children. It draws the line, then the
// heads. The heads sit on the arrow line and follow it when it moves or
// turns; the arrow itself is never hit by ContainsPt (its heads answer
// false), so pick operations find it by its extents.
class WUXCAIRO_API WuxDrawArrow : public WuxDrawGroup {
 public:
  WuxDrawArrow();
  WuxDrawArrow(const WuxDrawArrow&) = delete;
  WuxDrawArrow& operator=(const WuxDrawArrow&) = delete;
  ~WuxDrawArrow() override;

 protected:
  // Into the arrow line.
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  void DrawEnt() override;
  // The line and the heads.
  bool SetExtents2() override;
  void CopyPts2(WuxDrawEnt* target, bool share) override;
  WuxDrawEnt* CopyEnt() override;

 public:
  unsigned int getPtCount() override;
  // The arrow line's point objects.
  TPointXY0* getPointPtr(unsigned int i) override;
  bool okToUse() override;
  // The heads of the copy sit on the copy's line.
  WuxDrawEnt* Copy(WuxDrawEnt* target, bool share) override;
  bool canFill() override;
  std::string typeString() override;

  // The line the heads sit on.
  virtual TLine* get_arrowline();
  virtual void setpoints(const TPointXY0& a, const TPointXY0& b);

 private:
  TLine arrowLine;
};

// A head on a reference line: the arrow line of the arrow that owns it, or
// a line it was given (not owned), or the default line. It sits at a
// fraction of the line's length from the line's first point (point 0's x,
// the offset; transformations leave it alone) and keeps its children (the
// drawn head) moved and turned with the head point and the line's direction:
// at each drawing they follow the head's shift and the line's turn since the
// last drawing. Once it has been drawn, transformations from outside reach
// the children only for a resize (their scale); the rest follows at the next
// drawing. After a flip-y change one alignment is skipped. A head is never
// hit by ContainsPt.
class WUXCAIRO_API WuxDrawArrowHead : public WuxDrawGroup {
 public:
  explicit WuxDrawArrowHead(TLine* line = nullptr);
  WuxDrawArrowHead(const WuxDrawArrowHead&) = delete;
  WuxDrawArrowHead& operator=(const WuxDrawArrowHead&) = delete;
  ~WuxDrawArrowHead() override;

 protected:
  // The offset point only.
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  // Aligns the children, then draws them.
  void DrawEnt() override;
  // The offset, then each child's points into the target's.
  void CopyPts2(WuxDrawEnt* target, bool share) override;
  // A head without reference line holding copies of the children.
  WuxDrawEnt* CopyEnt() override;

 public:
  unsigned int getPtCount() override;
  TPointXY0* getPointPtr(unsigned int i) override;
  // A point 0 off the line (y not 0) is a drawing position: it becomes the
  // offset of its projection on the line.
  void setPoint(unsigned int i, const TPointXY0& p, unsigned long shareCode) override;
  bool ContainsPt(const TPointXY0& p, bool fill) override;
  void TransformComponents(TvgMatrix m, transformTypes kind) override;
  bool canFill() override;
  std::string typeString() override;
  // False for the offset.
  bool geoPt(int index) override;

  virtual TPointXY HeadPt();
  virtual void set_offset(double offset);
  virtual double get_offset();
  // 0 on a line of no length.
  virtual double PointToOffset(const TPointXY0& p);
  virtual TPointXY CalcOffPt(double offset);
  virtual TLine* LineRef();

  // The line to sit on when not in an arrow; not owned.
  void set_LineRef(TLine* line) { refLine = line; }

 private:
  TPointXY0* offsetPt;
  TPointXY lastHeadPt;
  double lastAngle;
  bool adjusting;
  bool skipAdjust;
  bool lastFlip;
  TLine* refLine;
};

// The V of an arrow head, optionally with a second V further back closed
// into a head shape. Its values are relative to the head point and the
// direction of the head's reference line, so the shape follows the arrow
// line without being moved: point 0 (tip offset, 0) along the line from the
// head point, point 1 (barb length, barb angle) of the tip's V, point 2
// (back offset, 0), point 3 (back barb length, back barb angle). getPoint
// and setPoint convert between these values and drawing positions. Without
// an owning head it sits on the default head and the default line.
class WUXCAIRO_API WuxDrawArrowHeadLine : public WuxDrawEnt {
 public:
  WuxDrawArrowHeadLine();
  WuxDrawArrowHeadLine(const WuxDrawArrowHeadLine&) = delete;
  WuxDrawArrowHeadLine& operator=(const WuxDrawArrowHeadLine&) = delete;
  ~WuxDrawArrowHeadLine() override;

 protected:
  bool setPointPtr(unsigned int index, TPointXY0* pt) override;
  void DrawEnt() override;
  bool isSmall(TPointXY0* size, TPointXY0* deviceSize) override;
  // Over the drawn outline: both barbs of each V.
  bool SetExtents2() override;
  // The stored values, never shared.
  void CopyPts2(WuxDrawEnt* target, bool share) override;
  WuxDrawEnt* CopyEnt() override;

 public:
  unsigned int getPtCount() override;
  // The drawing position of point i.
  TPointXY getPoint(unsigned int i) override;
  // The stored value's point object.
  TPointXY0* getPointPtr(unsigned int i) override;
  // Stores the value of the drawing position q; the share code is not used.
  void setPoint(unsigned int i, const TPointXY0& q, unsigned long shareCode) override;
  // The stored fourth value.
  TPointXY get_PathPt(const TPointXY0& p) override;
  void CopyOptions(WuxDrawEnt* target) override;
  // Only a resize changes the values: the barb lengths.
  void TransformEnt(TvgMatrix m, transformTypes kind) override;
  void set_close(bool on) override;
  bool get_close() override;
  std::string typeString() override;

 protected:
  virtual void build();
  virtual WuxDrawArrowHead* ArrowHead();
  virtual TPointXY HeadPt();
  virtual TLine* LineRef();
  // The owner is an arrow head.
  virtual bool OwnerOk();
  // x along the line from base.
  virtual TPointXY calcTipPt(double x, const TPointXY0& base);
  // The signed distance from h along the line to the foot of q.
  virtual double calcTipOff(const TPointXY0& q, const TPointXY0& h);
  // The end of a barb (length v.x, angle v.y) back from base, to side s.
  virtual TPointXY calcEndPt(const TPointXY0& v, const TPointXY0& base, int side);
  // The barb (length, angle) from base to q.
  virtual TPointXY calcEndPolar(const TPointXY0& q, const TPointXY0& base);
  // Scales the barb lengths as the matrix scales the barbs.
  virtual void ScaleDist(TvgMatrix m);

 public:
  // Barbs a tenth of the line's length long at 15 degrees.
  virtual void InitPts(TLine& line);
  virtual void set_endPt(const TPointXY0& p);
  // The head's offset (an owning head's only), and the tip's barb: length,
  // angle (0 means 15 degrees), turned half round for a negative direction.
  virtual void set_DrawPt(double offset, char direction, double angle, double length);

 private:
  // The stored value of point i.
  TPointXY Stored(unsigned int i);
  // The drawn vertices in order: the tip's V, then with close the back V
  // and the way back to the first barb.
  std::vector<TPointXY> Outline();
  // The direction of the reference line.
  double Theta();

  TPointXY0* pts[4];
  bool close;
};
