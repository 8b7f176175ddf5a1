#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

#include "TCellData.h"
#include "WuxDrawGroup.h"
#include "WuxDrawText.h"

class TwuxCadCellLabel;

// One field of a parsed cell or label descriptor.
struct WUXCAIRO_API descrfield {
  enum Kinds : std::int32_t {
    dfEnd = -1,
    dfLiteral = 0,
    dfColumn = 1,
    dfRow = 2,
    dfNorthSouth = 3,
    dfEastWest = 4
  };

  std::int32_t kind = dfEnd;
  // Digits of a number (zero-padded), or the length of a literal.
  std::int32_t width = 0;
  std::string text;
};

// One cell of a grid: its column and row number and, once CalcLimits has
// run, its low and high corners as the rectangle's minimum and maximum
// points (not sorted: on a turned grid the low corner need not be the
// smaller one), its corner A (low column side, high row side) and B (high
// column side, low row side).
class WUXCAIRO_API cellrec : public TCadRect {
 public:
  cellrec() = default;
  cellrec(std::int32_t column, std::int32_t rowNumber) : row(rowNumber), col(column) {}

  virtual void CalcLimits(TCellData& data);

  std::int32_t row = 0;
  std::int32_t col = 0;
  TPointXY cornerA;
  TPointXY cornerB;
};

// The cell grid laid over a drawing: a group whose children are the grid
// lines and labels, rebuilt from the cell data whenever the parameters or
// the window change. The drawing keeps one and is its owner. Until the
// lines and labels are built it holds only its parameters.
//
// Cells are numbered without a cell 0: column c covers c - 1 to c cell
// widths from the origin when c >= 1 and c to c + 1 when c <= 0, so columns
// 0 and 1 name one cell and counting steps from -1 to 1. Names of cells are
// written and read through descriptors (see the cell data); the stores keep
// the descriptors, so names and numbering never change.
//
// Points: 0 the origin, 1 and 2 the covered rectangle's corners, all held
// by the cell data (never shared).
class WUXCAIRO_API TDrawCells : public WuxDrawGroup {
 public:
  // Each parsed descriptor holds at most this many entries, the end marker
  // included: nine fields.
  static constexpr int kFieldEntries = 10;
  // A number field is at most this many digits wide (a 32-bit number).
  static constexpr int kMaxNumberWidth = 10;
  // CalcPointCell's answer for a point it cannot place (no cell size, or a
  // cell number beyond the 32-bit range): no border bit is set.
  static constexpr char kNoCell = 4;

  // Opaque grey with alpha 150; the cell data with its defaults.
  TDrawCells();

 protected:
  // Builds the grid when needed, then draws its lines and labels.
  void DrawEnt() override;
  void CopyPts2(WuxDrawEnt* target, bool share) override;
  WuxDrawEnt* CopyEnt() override;

 public:
  unsigned int getPtCount() override;

 protected:
  TPointXY0* getPointPtr(unsigned int i) override;
  // False when hidden; otherwise the covered rectangle and whether it is
  // valid.
  bool GetExtents(TCadRect* r) override;
  bool get_ExtentsValid() override;
  // False when a cell is smaller on the device than MinCellPixels.
  bool okToDraw() override;
  bool okToUse() override;

 public:
  // Refused: the grid turns only through its cell data.
  void Rotate(const TPointXY0& centre, double angle) override;

 protected:
  // An infinite grid first takes the drawing's extents; a turn adds its
  // angle to the grid's, a resize scales the cell size. The covered
  // rectangle stays in order.
  void TransformMatrix(TvgMatrix m, transformTypes kind) override;
  bool canFill() override;

 public:
  std::string typeString() override;
  // The children no longer match the parameters.
  virtual void reBuild();
  // The rectangle to zoom to for the named cell, of the aspect (width /
  // height) of the view.
  virtual TCadRect findcell(std::string name, float aspect);
  // The same for the cell under p; the null rectangle when p is in none.
  virtual TCadRect snapcell(const TPointXY0& p, float aspect);
  // The name of the cell under the descriptor fields.
  virtual std::string CellToStr(const descrfield* fields, cellrec* cell);
  // The cell under p with its border bits: 1 p on a column border, 2 on a
  // row border; kNoCell (the cell untouched) when there is none.
  virtual char CalcPointCell(cellrec* cell, const TPointXY0& p);
  virtual TCellData* CellData();
  // Covers the window with square cells of a tenth of its height, the
  // origin at its minimum point.
  virtual void set_window(TCadRect r);
  // hi and lo: the highest and lowest cells the window needs; c3 (column of
  // lo, row of hi) and c4 (column of hi, row of lo).
  virtual void setCornerCells(TCadRect* r, cellrec* hi, cellrec* lo, cellrec* c3, cellrec* c4);
  // The drawing's extents in the grid's turned frame; the null rectangle
  // without a drawing.
  virtual TCadRect getDrawingExtents();
  virtual bool ExcessiveCells(cellrec* hi, cellrec* lo);
  // Rebuilds the children when the parameters changed, or every time over
  // an infinite rectangle (for the current window); false when nothing can
  // be built.
  virtual bool buildGrid();

 protected:
  // Parses the descriptors; a grid without a cell size gets cells of 20
  // device pixels.
  virtual void initcells();
  // Only for a non-empty name.
  virtual void StrToCell(std::string name, cellrec* cell);
  virtual void ExteriorLabels(cellrec* hi, cellrec* lo, cellrec* c3, cellrec* c4);
  virtual void InteriorLabels(cellrec* hi, cellrec* lo);
  // Columns + 1 and rows + 1 grid lines.
  virtual void DrawCells2(cellrec* hi, cellrec* lo);
  virtual TCadRect ZoomCell(cellrec* cell, float aspect);
  // Takes a number of at most width digits, with its sign, off the front.
  virtual int StrToPos(std::string* text, unsigned int width);
  // |n| padded with zeros to width digits, "-" in front unless noSign.
  virtual std::string PosToStr(int n, unsigned int width, bool noSign);
  // A one-pixel line in the grid's colour.
  virtual void DrawLine(const TPointXY0& a, const TPointXY0& b);
  virtual void DrawIntLabels(std::string text, const TPointXY0& p, double h);
  virtual void DrawExtLabels(std::string text, const TPointXY0& p, double h);
  virtual void DrawCellLabel(std::string text, const TPointXY0& p, double h);
  virtual bool drawcells(TCadRect* r);
  virtual double angle();
  // The cell's extent along x and y in coordinates.
  virtual double Xdim();
  virtual double Ydim();
  virtual bool BorderX(char flags);
  virtual bool BorderY(char flags);
  virtual void setCornerCells2(cellrec p, cellrec* hi, cellrec* lo, bool init, char flags);

 public:
  bool Built() const { return built; }
  const descrfield* CellFields() const { return cellFields; }
  const descrfield* ColumnFields() const { return colFields; }
  const descrfield* RowFields() const { return rowFields; }

  // Parses a descriptor into fields (kFieldEntries entries): fields after
  // the ninth are dropped, widths held to 0 to kMaxNumberWidth.
  static void ParseDescriptor(const std::string& text, descrfield* fields);
  // Literal lengths and number widths, plus 1 for each letter field.
  static int TotalWidth(const descrfield* fields);

 private:
  descrfield cellFields[kFieldEntries];
  descrfield colFields[kFieldEntries];
  descrfield rowFields[kFieldEntries];
  TCellData cellData;
  bool built;

  // The column step (along the grid's x) and the row step.
  TPointXY ColumnStep();
  TPointXY RowStep();
  // Leaves the covered rectangle's corners in order.
  void NormaliseExtents();
  // buildGrid after the children are deleted, and its building steps.
  bool BuildGrid2();
  bool BuildGrid3();
  // The next child of the last build for a rebuild to take over, when it
  // is of the kind and can be put back to a new one's state; null.
  WuxDrawEnt* TakeChild(const std::type_info& kind);
  // A taken child counts as added again.
  void TakenAsAdded();
  // Deletes e and the children after it.
  void DropChildrenFrom(WuxDrawEnt* e);
  struct LabelFrame;
  // The rebuild that takes over the children of the last build; with a
  // frame, each child is drawn as soon as it is put.
  bool TakingBuild(LabelFrame* draw);
  // Draws the children a build of this draw has just made, as the group
  // would: the labels with the steps every label of the frame shares taken
  // once.
  void DrawBuilt();
  // The frame's answers, taken before its first child is drawn.
  void StartBuiltDraw(LabelFrame& frame);
  // One child of the build drawn as the group draws it; plain: a label's
  // points are known to be of the plain class.
  void DrawChild(WuxDrawEnt* child, bool plain, LabelFrame& frame);
  // The child just put, drawn when the build draws.
  void DrawPut(WuxDrawEnt* child, bool plain);
  // The displayed chain in place, and the exclusions drawn.
  void FinishBuiltDraw(LabelFrame& frame);
  // A label as its own draw would draw it: false when it is not drawn.
  bool DrawBuiltLabel(TwuxCadCellLabel* label, bool plainKnown, LabelFrame& frame);
  // The text's ScaleToMeasure for its box (boxX, boxY).
  static void MeasureLabel(WuxDrawText* t, bool plain, double boxX, double boxY,
                           const TPointXY& measured, LabelFrame& frame);
  static double LabelAngle(WuxDrawText* t, double x, double y, double towardsX, double towardsY,
                           LabelFrame& frame);
  // TakeChild's test of a label e of exactly the label class: no gradient,
  // exclusions, matrix or protection, and no shared point.
  static bool TakeableLabel(WuxDrawEnt* e);
  // The label of text at (x, y) for labels of height h, as DrawCellLabel
  // makes it: a label of the last build taken over, or a new one.
  // text is left with what the label held before.
  void PutLabel(std::string& text, double x, double y, double h);
  // A taken label back to the state of a new one.
  static void ResetLabel(WuxDrawText* t, const WuxDrawText& fresh);
};

// A text used as a cell label: never picked, and not drawn when small or
// wider than half the window.
class WUXCAIRO_API TwuxCadCellLabel : public WuxDrawText {
 public:
  TwuxCadCellLabel(std::string text, const TPointXY0& position, const TPointXY0& size);

 protected:
  bool smallDraw() override;

 public:
  bool ContainsPt(const TPointXY0& p, bool fill) override;
};
