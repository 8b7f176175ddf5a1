/*
 * Tests the cell grid of TDrawCells, starting with how cells are named from descriptors and read
 * back, and how descriptors are parsed. It then finds the cell under a point along with its border
 * flags, and works out cell corners and zoom rectangles. Further tests build lines and labels over
 * a window, refuse grids with too many cells, rebuild only after reBuild, and draw to a recording
 * surface and to a PNG. Transformations and label behaviour come last. ProbeGrid and ProbeLabel
 * open protected members, and GridBuild sets a grid over a fixed rectangle and calls reBuild so
 * that the next buildGrid starts afresh.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "CairoImageSurface.h"
#include "CommaDecimalLocale.h"
#include "DrawingFixture.h"
#include "GeometryTestUtils.h"
#include "RecordingMessenger.h"
#include "TDrawCells.h"
#include "TPoint2D.h"
#include "TempDir.h"

namespace {

using wuxtest::CommaSource;
using wuxtest::DrawingFixture;

// Opens the grid's protected operations to the tests.
class ProbeGrid : public TDrawCells {
 public:
  using TDrawCells::angle;
  using TDrawCells::BorderX;
  using TDrawCells::BorderY;
  using TDrawCells::drawcells;
  using TDrawCells::initcells;
  using TDrawCells::okToDraw;
  using TDrawCells::PosToStr;
  using TDrawCells::StrToCell;
  using TDrawCells::StrToPos;
  using TDrawCells::TransformMatrix;
  using TDrawCells::Xdim;
  using TDrawCells::Ydim;
  using TDrawCells::ZoomCell;
};

// Opens smallDraw and takes over the label's constructors so a test can make a label directly.
class ProbeLabel : public TwuxCadCellLabel {
 public:
  using TwuxCadCellLabel::smallDraw;
  using TwuxCadCellLabel::TwuxCadCellLabel;
};

// The grid's children sorted into lines and labels.
struct Children {
  std::vector<WuxDrawEnt*> lines;
  std::vector<WuxDrawText*> labels;
};

// Walks the grid's child chain through NextEnt; a TwuxCadCellLabel counts as a label and any other
// child counts as a line.
Children ChildrenOf(TDrawCells& grid) {
  Children c;
  for (WuxDrawEnt* e = grid.get_firstEnt(); e != nullptr; e = e->NextEnt()) {
    if (auto* label = dynamic_cast<TwuxCadCellLabel*>(e)) {
      c.labels.push_back(label);
    } else {
      c.lines.push_back(e);
    }
  }
  return c;
}

// Cells from lo to hi along one axis, without a cell 0.
int Span(int hi, int lo) {
  // Cell numbers skip 0, so a span that crosses zero has one cell fewer than the plain count plus
  // one. For lo -1 and hi 10 the signs differ and neither is 0, giving 11 cells (-1 and 1 to 10).
  // For lo 1 and hi 6 it gives 6.
  return hi - lo + ((hi < 0) == (lo < 0) || hi == 0 || lo == 0 ? 1 : 0);
}

// ---- Names of cells ----------------------------------------------------------

struct NameCase {
  const char* descriptor;
  int col, row;
  const char* name;
};

class CellNames : public wuxtest::PointSettingsTest {};

// Each name is written with CellToStr and read back with StrToCell, under a made-up comma locale
// and under an installed one, so neither direction may depend on the locale. "y1,N,x1,E" writes
// absolute digits and turns N/E into S/W for negative values: col 4, row -2 gives "2S4E", and 0
// takes the S/W side. Quoted fields and letters come out upper-cased, as in "C-01 R7".
TEST_F(CellNames, EveryNameIsWrittenAsDescribedAndReadsBackUnderBothCommaLocales) {
  const NameCase cases[] = {
      {"x1,\":\",y1", 3, 5, "3:5"},
      {"x1,\":\",y1", -3, -5, "-3:-5"},
      {"x1,\":\",y1", 0, 0, "0:0"},
      {"x1,\":\",y1", 1, 1, "1:1"},
      {"x1,\":\",y1", 123, -4567, "123:-4567"},
      {"x2,'-',y2", 3, 5, "03-05"},
      {"x2,'-',y2", -3, 5, "-03-05"},
      {"x2,'-',y2", 3, -5, "03--05"},
      {"x2,'-',y2", 1234, -56789, "1234--56789"},
      {"y1,N,x1,E", 4, -2, "2S4E"},
      {"y1,N,x1,E", -4, 2, "2N4W"},
      {"y1,N,x1,E", 0, 0, "0S0W"},
      {"y1,N,x1,E", 1, 1, "1N1E"},
      {"y1,N,x1,E", 120, -340, "340S120E"},
      {"x3,y3", -3, -5, "-003-005"},
      {"x3,y3", 12, 345, "012345"},
      {"'c',x2,' r',y1", -1, 7, "C-01 R7"},
      {"'C',X2,\"1\",y2", 7, 8, "C07108"},
      {"e,x,n,y", -10, 11, "W10N11"},
  };
  for (CommaSource comma : {CommaSource::MadeUpOnly, CommaSource::InstalledFirst}) {
    wuxtest::CommaDecimalLocale locale(comma);
    for (const NameCase& c : cases) {
      SCOPED_TRACE(std::string(c.descriptor) + " " + c.name);
      ProbeGrid grid;
      grid.CellData()->set_CellDescript(c.descriptor);
      grid.CellData()->set_Dimensions(TPointXY(10, 10));
      grid.initcells();
      cellrec cell(c.col, c.row);
      EXPECT_EQ(grid.CellToStr(grid.CellFields(), &cell), c.name);
      // Starting from 99,99 shows whether the read actually set both numbers.
      cellrec back(99, 99);
      grid.StrToCell(c.name, &back);
      EXPECT_EQ(back.col, c.col);
      EXPECT_EQ(back.row, c.row);
    }
  }
}

TEST_F(CellNames, NumbersHaveZerosAfterTheSignAndStayInRange) {
  ProbeGrid grid;
  // Zeros are padded after the sign to the width, and the true argument drops the sign. A wider
  // number is written whole, INT_MIN included, and a huge width pads to ten digits at most.
  EXPECT_EQ(grid.PosToStr(-3, 2, false), "-03");
  EXPECT_EQ(grid.PosToStr(-3, 2, true), "03");
  EXPECT_EQ(grid.PosToStr(0, 3, false), "000");
  EXPECT_EQ(grid.PosToStr(12345, 2, false), "12345");
  EXPECT_EQ(grid.PosToStr(INT_MIN, 0, false), "-2147483648");
  // A width from a damaged descriptor pads no further than a 32-bit number.
  EXPECT_EQ(grid.PosToStr(7, 4000000000u, false), "0000000007");

  // The width counts digits only, not the sign. "-0512rest" with width 3 reads "-051" as -51 and
  // leaves "2rest". A shorter text is read to its end, and digits past the int range give
  // INT32_MAX.
  std::string text = "-0512rest";
  EXPECT_EQ(grid.StrToPos(&text, 3), -51);
  EXPECT_EQ(text, "2rest");
  text = "7";
  EXPECT_EQ(grid.StrToPos(&text, 4), 7);
  EXPECT_EQ(text, "");
  text = "99999999999999999999";
  EXPECT_EQ(grid.StrToPos(&text, 20), INT32_MAX);
}

// An empty name leaves the cell as it was, and findcell on it gives the cell from 0 to 10 on each
// axis, widened by half a cell on each side.
TEST_F(CellNames, AnEmptyNameFindsCellZero) {
  ProbeGrid grid;
  grid.CellData()->set_Dimensions(TPointXY(10, 10));
  cellrec cell(4, 4);
  grid.StrToCell("", &cell);
  EXPECT_EQ(cell.col, 4);
  EXPECT_RECT_NEAR(grid.findcell("", 1.0f), -5, -5, 15, 15, 1e-9);
}

// ---- Descriptors -----------------------------------------------------------

TEST(CellDescriptors, FieldsAreReadUpperCasedWithTheirWidths) {
  // Kinds seen here: x is 1, quoted text is 0, y is 2, n is 3, e is 4, and -1 ends the list. The
  // '?' produces no field. TotalWidth counts a number's width, a text's length, and one character
  // for each n or e.
  descrfield f[TDrawCells::kFieldEntries];
  TDrawCells::ParseDescriptor("x2, 'ab' ,y,n?e\"Z", f);
  const int kinds[] = {1, 0, 2, 3, 4, 0, -1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(f[i].kind, kinds[i]) << i;
  EXPECT_EQ(f[0].width, 2);
  EXPECT_EQ(f[1].text, "AB");
  EXPECT_EQ(f[1].width, 2);
  EXPECT_EQ(f[2].width, 0);
  EXPECT_EQ(f[5].text, "Z");
  EXPECT_EQ(TDrawCells::TotalWidth(f), 2 + 2 + 0 + 1 + 1 + 1);

  TDrawCells::ParseDescriptor("", f);
  EXPECT_EQ(f[0].kind, -1);
  EXPECT_EQ(TDrawCells::TotalWidth(f), 0);
}

TEST(CellDescriptors, WidthsOutsideADigitCountAreHeld) {
  descrfield f[TDrawCells::kFieldEntries];
  // A width too large for a digit count is clamped to kMaxNumberWidth, and a negative one ("y-5")
  // becomes 0.
  TDrawCells::ParseDescriptor("x99999999999999999999,y-5,x7", f);
  EXPECT_EQ(f[0].width, TDrawCells::kMaxNumberWidth);
  EXPECT_EQ(f[1].width, 0);
  EXPECT_EQ(f[2].width, 7);
}

// Longer descriptors keep nine fields, and the tenth entry holds the end marker. The sentinel in
// the struct sits just after the array, so any write past the list would change after.kind.
TEST(CellDescriptors, AtMostNineFieldsAreKept) {
  for (const char* text :
       {"nnnnnnnnnn", "x1,y1,n,e,'a','b','c','d','e','f','g',x3", "eeeeeeeeeeeeeeeeeeeee"}) {
    SCOPED_TRACE(text);
    // Sentinels beyond the list prove that nothing is written past it.
    struct {
      descrfield f[TDrawCells::kFieldEntries];
      descrfield after;
    } block;
    block.after.kind = 77;
    TDrawCells::ParseDescriptor(text, block.f);
    for (int i = 0; i < 9; ++i) EXPECT_NE(block.f[i].kind, -1) << i;
    EXPECT_EQ(block.f[9].kind, -1);
    EXPECT_EQ(block.after.kind, 77);
  }
}

// ---- Finding cells -------------------------------------------------------

struct PointCase {
  // Offsets in whole cells along the grid's own axes; they are scaled by the 10 x 20 cell and
  // turned by the grid's angle below.
  double u, v;  // in cells from the origin, along the grid's axes
  int col, row;
  int flags;
};

class FindingCells : public wuxtest::PointSettingsTestP<double> {};

// Flag bit 1 means the point lies on a column border, and bit 2 means it lies on a row border.
// (0,0) is on both, giving flags 3 and cell 0,0. (0.5,0.5) falls inside cell 1,1, since positive
// cells count from 1 and negative ones from -1. (1,0.5) lies on the line after column 1, so it
// stays in column 1 with flag 1. (7.25,0) gives column 8 on a row border.
TEST_P(FindingCells, PointsFallInTheirCellsWithBorderBits) {
  const double degrees = GetParam();
  ProbeGrid grid;
  TCellData* data = grid.CellData();
  data->SetOrigin(TPointXY(100, 200));
  data->set_Dimensions(TPointXY(10, 20));
  data->set_angle(degrees, true);
  const double a = data->get_angle(false);
  const PointCase cases[] = {
      {0, 0, 0, 0, 3},       {0.5, 0.5, 1, 1, 0},     {1, 0.5, 1, 1, 1},
      {0.5, 1, 1, 1, 2},     {-0.5, -0.5, -1, -1, 0}, {-1, -0.2, -1, -1, 1},
      {2.5, -1.5, 3, -2, 0}, {-3, 4, -3, 4, 3},       {7.25, 0, 8, 0, 2},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.u << "," << c.v);
    const double x = c.u * 10, y = c.v * 20;
    const TPointXY p(100 + x * std::cos(a) - y * std::sin(a),
                     200 + x * std::sin(a) + y * std::cos(a));
    cellrec cell;
    const char flags = grid.CalcPointCell(&cell, p);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(cell.col, c.col);
    EXPECT_EQ(cell.row, c.row);
    EXPECT_EQ(grid.BorderX(flags), (c.flags & 1) != 0);
    EXPECT_EQ(grid.BorderY(flags), (c.flags & 2) != 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, FindingCells, testing::Values(0.0, 30.0));

// Without a cell size, or when tiny cells put the point beyond the cell range (a NaN coordinate
// included), the result is kNoCell and the cell keeps 5,6; snapcell then gives an empty rectangle.
TEST(FindingCellsRefused, NoCellSizeOrACellBeyondTheRangeLeavesTheCell) {
  ProbeGrid grid;
  cellrec cell(5, 6);
  EXPECT_EQ(grid.CalcPointCell(&cell, TPointXY(3, 3)), TDrawCells::kNoCell);
  grid.CellData()->set_Dimensions(TPointXY(1e-3, 1e-3));
  for (const TPointXY& far : {TPointXY(1e7, 0), TPointXY(0, -1e7), TPointXY(NAN, 0)}) {
    EXPECT_EQ(grid.CalcPointCell(&cell, far), TDrawCells::kNoCell);
  }
  EXPECT_EQ(cell.col, 5);
  EXPECT_EQ(cell.row, 6);
  EXPECT_RECT_NEAR(grid.snapcell(TPointXY(1e7, 0), 1.0f), 0, 0, 0, 0, 0);
}

class CellLimits : public wuxtest::PointSettingsTest {};

// Cell 1,1 spans 100 to 110 and 200 to 220, and cell -1,-2 spans 90 to 100 and 160 to 180.
// Unturned, cornerA is (min x, max y) and cornerB is (max x, min y).
TEST_F(CellLimits, CornersAsComputedWithAAndB) {
  TCellData data;
  data.SetOrigin(TPointXY(100, 200));
  data.set_Dimensions(TPointXY(10, 20));
  cellrec cell(1, 1);
  cell.CalcLimits(data);
  EXPECT_PT_NEAR(cell.MinPtVal(), 100, 200, 1e-9);
  EXPECT_PT_NEAR(cell.MaxPtVal(), 110, 220, 1e-9);
  EXPECT_PT_NEAR(cell.cornerA, 100, 220, 1e-9);
  EXPECT_PT_NEAR(cell.cornerB, 110, 200, 1e-9);
  cell = cellrec(-1, -2);
  cell.CalcLimits(data);
  EXPECT_PT_NEAR(cell.MinPtVal(), 90, 160, 1e-9);
  EXPECT_PT_NEAR(cell.MaxPtVal(), 100, 180, 1e-9);

  // Turned half round the low corner is the greater one: not sorted.
  data.set_angle(180, true);
  // After a half turn the "min" corner is still the cell's corner at the origin side, and the
  // "max" corner is the opposite one, 90,180.
  cell = cellrec(1, 1);
  cell.CalcLimits(data);
  EXPECT_PT_NEAR(cell.MinPtVal(), 100, 200, 1e-9);
  EXPECT_PT_NEAR(cell.MaxPtVal(), 90, 180, 1e-9);

  // On a turned grid of cells that are not square, A and B are still the
  // cell's corners: one column step and one row step from the low corner.
  data.set_angle(30, true);
  // At 30 degrees a row step of 20 is (-20 sin, 20 cos) and a column step of 10 is (10 cos, 10
  // sin), both taken from the low corner 100,200.
  const double s = 0.5, c = std::sqrt(3.0) / 2;
  cell.CalcLimits(data);
  EXPECT_PT_NEAR(cell.cornerA, 100 - 20 * s, 200 + 20 * c, 1e-9);
  EXPECT_PT_NEAR(cell.cornerB, 100 + 10 * c, 200 + 10 * s, 1e-9);
}

class ZoomingToCells : public wuxtest::PointSettingsTest {};

// Cell 3:5 spans 20 to 30 and 40 to 50; widened by half a cell on each side it gives 15 to 35 and
// 35 to 55, and snapping a point inside it gives the same. A grid with no cell size gives an empty
// rectangle from ZoomCell.
TEST_F(ZoomingToCells, FindAndSnapGiveTheCellWidenedToTheAspect) {
  ProbeGrid grid;
  grid.CellData()->set_Dimensions(TPointXY(10, 10));
  EXPECT_RECT_NEAR(grid.findcell("3:5", 1.0f), 15, 35, 35, 55, 1e-9);
  EXPECT_RECT_NEAR(grid.snapcell(TPointXY(25, 45), 1.0f), 15, 35, 35, 55, 1e-9);
  EXPECT_RECT_NEAR(grid.findcell("3:5", 0.5f), 15, 30, 35, 60, 1e-9);
  EXPECT_RECT_NEAR(grid.findcell("-2:-1", 2.0f), -30, -15, 0, 5, 1e-9);
  ProbeGrid none;
  cellrec cell(1, 1);
  EXPECT_RECT_NEAR(none.ZoomCell(&cell, 1.0f), 0, 0, 0, 0, 0);
}

// ---- Building the grid -------------------------------------------------------

class GridBuild : public DrawingFixture {
 protected:
  // A grid over (0,0)-(100,60) with cells of 10 x 10 at the origin (5,5),
  // labelled inside and outside.
  TDrawCells* Grid(double degrees) {
    // Extents, origin, size, angle and column and row descriptors are all set before reBuild, so
    // the next buildGrid uses them.
    TDrawCells* grid = drawing.DrawCells();
    TCellData* data = grid->CellData();
    data->set_GridExtents(TCadRect(TPointXY(0, 0), TPointXY(100, 60)));
    data->SetOrigin(TPointXY(5, 5));
    data->set_Dimensions(TPointXY(10, 10));
    data->set_angle(degrees, true);
    data->ColDescript = "x1";
    data->RowDescript = "y1";
    grid->reBuild();
    return grid;
  }
};

class GridAngles : public GridBuild, public testing::WithParamInterface<double> {};

// setCornerCells gives the highest and lowest cells over the window. The build must make one line
// per border (cols + 1 and rows + 1), one interior label per cell, and two outer labels for each
// column and each row.
TEST_P(GridAngles, LinesBoundEveryCellAndEachCellHasItsLabel) {
  TDrawCells* grid = Grid(GetParam());
  ASSERT_TRUE(grid->buildGrid());
  cellrec hi, lo, c3, c4;
  TCadRect window = *grid->CellData()->GridExtents();
  grid->setCornerCells(&window, &hi, &lo, &c3, &c4);
  const int cols = Span(hi.col, lo.col), rows = Span(hi.row, lo.row);
  ASSERT_GT(cols, 0);
  ASSERT_GT(rows, 0);

  // Every corner of the window lies in the cells covered.
  for (const TPointXY& p : {TPointXY(0, 0), TPointXY(100, 0), TPointXY(0, 60), TPointXY(100, 60)}) {
    cellrec cell;
    grid->CalcPointCell(&cell, p);
    EXPECT_GE(cell.col, lo.col);
    EXPECT_LE(cell.col, hi.col);
    EXPECT_GE(cell.row, lo.row);
    EXPECT_LE(cell.row, hi.row);
  }

  const Children c = ChildrenOf(*grid);
  EXPECT_EQ(c.lines.size(), static_cast<std::size_t>(cols + 1 + rows + 1));
  const std::size_t exterior = 2 * static_cast<std::size_t>(cols + rows);
  ASSERT_EQ(c.labels.size(), static_cast<std::size_t>(cols * rows) + exterior);
  // Interior labels sit at the centre of the cell they name.
  std::map<std::string, int> named;
  for (std::size_t i = 0; i < c.labels.size(); ++i) {
    const std::string name = c.labels[i]->get_textStr();
    // Only names with ':' are interior cell labels; the outer labels carry one number.
    if (name.find(':') == std::string::npos) continue;
    ++named[name];
    cellrec cell;
    // Flags of 0 mean the label's centre lies strictly inside a cell, not on a border.
    EXPECT_EQ(grid->CalcPointCell(&cell, c.labels[i]->centerPt()), 0) << name;
    EXPECT_EQ(std::to_string(cell.col) + ":" + std::to_string(cell.row), name);
  }
  EXPECT_EQ(named.size(), static_cast<std::size_t>(cols * rows));
  // The first column line starts at the low corner of the lowest cell and
  // runs along the rows.
  lo.CalcLimits(*grid->CellData());
  // The line runs the height of all rows along the grid's turned y axis.
  EXPECT_PT_NEAR(c.lines.front()->getPoint(0), lo.MinX(), lo.MinY(), 1e-9);
  const double a = grid->CellData()->get_angle(false);
  EXPECT_PT_NEAR(c.lines.front()->getPoint(1), lo.MinX() - std::sin(a) * 10 * rows,
                 lo.MinY() + std::cos(a) * 10 * rows, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Angles, GridAngles, testing::Values(0.0, 30.0, 90.0, 135.0));

// Origin 5 with cells of 10 puts x from 0 to 100 at -0.5 to 9.5 cells, so the columns run from -1
// to 10 (11 cells, 12 lines). y gives rows -1 to 6 (7 cells, 8 lines).
TEST_F(GridBuild, AnUnturnedGridHasTheCellsOfItsWindow) {
  TDrawCells* grid = Grid(0);
  ASSERT_TRUE(grid->buildGrid());
  cellrec hi, lo, c3, c4;
  TCadRect window = *grid->CellData()->GridExtents();
  grid->setCornerCells(&window, &hi, &lo, &c3, &c4);
  // x from -0.5 to 9.5 cells, y from -0.5 to 5.5.
  EXPECT_EQ(lo.col, -1);
  EXPECT_EQ(hi.col, 10);
  EXPECT_EQ(lo.row, -1);
  EXPECT_EQ(hi.row, 6);
  const Children c = ChildrenOf(*grid);
  EXPECT_EQ(c.lines.size(), 12u + 8u);
  // Column labels below the grid and above it, counting -1 then 1.
  std::vector<std::string> below;
  for (WuxDrawText* label : c.labels) {
    // The window starts at y 0 and the lower outer labels sit at -9.2, so -6 separates them from
    // everything else.
    if (label->centerPt().getY() < -6) {
      below.push_back(label->get_textStr());
    }
  }
  const std::vector<std::string> expected = {"-1", "1", "2", "3", "4", "5",
                                             "6",  "7", "8", "9", "10"};
  EXPECT_EQ(below, expected);
  // Labels of height 0.2 of a cell outside, 0.4 inside (5.2 x 2 boxes), at
  // their offsets: below and above the first column, left and right of the
  // first row, in the middle of each cell.
  const auto labelAt = [&](double x, double y) -> WuxDrawText* {
    // Centres are compared for exact equality through TPoint2D.
    for (WuxDrawText* label : c.labels) {
      if (TPoint2D(label->centerPt()) == TPointXY(x, y)) return label;
    }
    return nullptr;
  };
  // Each entry gives a label centre, its text and its expected maxdimPt size.
  const struct {
    double x, y;
    const char* text;
    double w, h;
  } placed[] = {{0, -9.2, "-1", 2.6, 1},  {0, 69.2, "-1", 2.6, 1}, {-7.2, 0, "-1", 2.6, 1},
                {107.2, 0, "-1", 2.6, 1}, {10, -9.2, "1", 2.6, 1}, {-7.2, 10, "1", 2.6, 1},
                {0, 0, "-1:-1", 5.2, 2},  {30, 50, "3:5", 5.2, 2}, {100, 60, "10:6", 5.2, 2}};
  for (const auto& p : placed) {
    SCOPED_TRACE(p.text);
    WuxDrawText* label = labelAt(p.x, p.y);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->get_textStr(), p.text);
    EXPECT_PT_NEAR(label->maxdimPt(), p.w, p.h, 1e-9);
  }
  // Each line is one device pixel wide in the grid's colour.
  EXPECT_EQ(c.lines.front()->get_width(), -1.0f);
  EXPECT_EQ(c.lines.front()->ColorFlag(), cfOwnerColor);
}

// With origin 0, the left edge at -20 lies on a border, so the columns run from -2 to 3 with no
// -3. y from 0 to 60 gives rows 1 to 6. c3 pairs the lowest column with the highest row, and c4
// the highest column with the lowest row.
TEST_F(GridBuild, AWindowEdgeOnACellBorderTakesNoCellBeyondIt) {
  TDrawCells* grid = Grid(0);
  grid->CellData()->SetOrigin(TPointXY(0, 0));
  cellrec hi, lo, c3, c4;
  TCadRect window(TPointXY(-20, 0), TPointXY(30, 60));
  grid->setCornerCells(&window, &hi, &lo, &c3, &c4);
  EXPECT_EQ(lo.col, -2);
  EXPECT_EQ(hi.col, 3);
  EXPECT_EQ(lo.row, 1);
  EXPECT_EQ(hi.row, 6);
  EXPECT_EQ(c3.col, -2);
  EXPECT_EQ(c3.row, 6);
  EXPECT_EQ(c4.col, 3);
  EXPECT_EQ(c4.row, 1);
}

TEST_F(GridBuild, TheCellLimitIsTestedInSixtyFourBits) {
  TDrawCells* grid = Grid(0);
  TCellData* data = grid->CellData();
  data->SetOrigin(TPointXY(0, 0));
  // Cells 1 to 10 and 1 to 6: (10 - 1) x (6 - 1) at the limit, drawn.
  data->MaxCells = 45;
  ASSERT_TRUE(grid->buildGrid());
  EXPECT_FALSE(ChildrenOf(*grid).lines.empty());
  // One row more passes it: nothing is built.
  data->set_GridExtents(TCadRect(TPointXY(0, 0), TPointXY(100, 70)));
  grid->reBuild();
  EXPECT_FALSE(grid->buildGrid());
  // A refused build leaves the grid with no children.
  EXPECT_EQ(grid->EntCount(), 0);

  // 50000 x 50000 overflows 32 bits, so the test needs 64-bit arithmetic to report an excess; 999
  // x 998 is 997002, under the million.
  cellrec hi(50000, 50000), lo(1, 1);
  data->MaxCells = 1000000;
  EXPECT_TRUE(grid->ExcessiveCells(&hi, &lo));
  // 50000 x 50000 cells over a window: refused without building any.
  data->set_Dimensions(TPointXY(1, 1));
  data->set_GridExtents(TCadRect(TPointXY(0, 0), TPointXY(50000, 50000)));
  grid->reBuild();
  EXPECT_FALSE(grid->buildGrid());
  EXPECT_EQ(grid->EntCount(), 0);
  hi = cellrec(1000, 999);
  EXPECT_FALSE(grid->ExcessiveCells(&hi, &lo));
}

// Without reBuild, buildGrid keeps the old children even after the cell size changes. After
// reBuild, cells of 20 give columns -1 to 5 (7 lines) and rows -1 to 3 (5 lines).
TEST_F(GridBuild, AGridIsRebuiltOnlyAfterReBuild) {
  TDrawCells* grid = Grid(0);
  ASSERT_TRUE(grid->buildGrid());
  WuxDrawEnt* first = grid->get_firstEnt();
  grid->CellData()->set_Dimensions(TPointXY(20, 20));
  ASSERT_TRUE(grid->buildGrid());
  EXPECT_EQ(grid->get_firstEnt(), first);
  grid->reBuild();
  EXPECT_FALSE(grid->Built());
  ASSERT_TRUE(grid->buildGrid());
  EXPECT_TRUE(grid->Built());
  EXPECT_EQ(ChildrenOf(*grid).lines.size(), 7u + 5u);
}

// The drawing's own grid starts infinite, so its first line must start at the lowest cell of the
// current window, and a pan of -1000 must move it.
TEST_F(GridBuild, AnInfiniteGridFollowsTheWindow) {
  TDrawCells* grid = drawing.DrawCells();
  grid->CellData()->set_Dimensions(TPointXY(50, 50));
  ASSERT_TRUE(grid->CellData()->InfinExtents());
  const auto lowest = [&] {
    cellrec hi, lo, c3, c4;
    TCadRect window = drawing.CurrentWindow();
    grid->setCornerCells(&window, &hi, &lo, &c3, &c4);
    return lo;
  };
  ASSERT_TRUE(grid->buildGrid());
  const TPointXY before = grid->get_firstEnt()->getPoint(0);
  cellrec lo = lowest();
  lo.CalcLimits(*grid->CellData());
  EXPECT_PT_NEAR(before, lo.MinX(), lo.MinY(), 1e-9);

  drawing.PanBy(TPointXY(-1000, -2000));
  ASSERT_TRUE(grid->buildGrid());
  lo = lowest();
  lo.CalcLimits(*grid->CellData());
  EXPECT_PT_NEAR(grid->get_firstEnt()->getPoint(0), lo.MinX(), lo.MinY(), 1e-9);
  EXPECT_GT(std::fabs(lo.MinX() - before.getX()), 900);
}

// At ZoomFactor 2 the twenty pixels become cells of 40; a size that has been set is kept by
// initcells.
TEST_F(GridBuild, AGridWithoutCellSizeGetsCellsOfTwentyPixels) {
  ProbeGrid grid;
  drawing.set_ZoomFactor(2);
  grid.set_ownerEnt(&drawing);
  grid.initcells();
  EXPECT_PT_NEAR(grid.CellData()->Dimensions(), 40, 40, 1e-9);
  grid.CellData()->set_Dimensions(TPointXY(7, 9));
  grid.initcells();
  EXPECT_PT_NEAR(grid.CellData()->Dimensions(), 7, 9, 1e-9);
}

// A window 100 high gives square cells of 10, with the origin at the window's low corner and the
// extents equal to the window; Built is cleared.
TEST_F(GridBuild, SetWindowGivesSquareCellsOfATenthOfItsHeight) {
  TDrawCells* grid = Grid(0);
  ASSERT_TRUE(grid->buildGrid());
  grid->set_window(TCadRect(TPointXY(-50, 20), TPointXY(150, 120)));
  EXPECT_FALSE(grid->Built());
  EXPECT_PT_NEAR(grid->CellData()->Dimensions(), 10, 10, 1e-9);
  EXPECT_PT_NEAR(grid->CellData()->Origin(), -50, 20, 1e-9);
  EXPECT_RECT_NEAR(*grid->CellData()->GridExtents(), -50, 20, 150, 120, 1e-9);
}

// Cells of 20 pass at zoom 1 but fail at zoom 3 against the default minimum, and a MinCellPixels
// of 0 lets any size pass. Without a cell size the 20-pixel default is compared with
// MinCellPixels, so 20 passes and 21 fails.
TEST_F(GridBuild, SmallCellsOnTheDeviceAreNotDrawn) {
  ProbeGrid grid;
  grid.set_ownerEnt(&drawing);
  grid.CellData()->set_GridExtents(TCadRect(TPointXY(0, 0), TPointXY(100, 100)));
  grid.CellData()->set_Dimensions(TPointXY(20, 20));
  drawing.set_ZoomFactor(1);
  EXPECT_TRUE(grid.okToDraw());
  drawing.set_ZoomFactor(3);
  EXPECT_FALSE(grid.okToDraw());
  grid.CellData()->MinCellPixels = 0;
  EXPECT_TRUE(grid.okToDraw());
  // Without a cell size the grid will get cells of 20 pixels.
  grid.CellData()->set_Dimensions(TPointXY(0, 0));
  grid.CellData()->MinCellPixels = 20;
  EXPECT_TRUE(grid.okToDraw());
  grid.CellData()->MinCellPixels = 21;
  EXPECT_FALSE(grid.okToDraw());
}

// Xdim and Ydim are the extents of a turned 10 x 20 cell along x and y. At 30 degrees Xdim is 10
// cos + 20 sin = 8.66 + 10, and 90 degrees swaps the two. The zoom rectangle from findcell must
// hold all four corners.
TEST_F(GridBuild, CellExtentsAlongXAndYInEveryQuarter) {
  const double r = std::sqrt(0.5);
  const struct {
    double degrees, x, y;
  } cases[] = {{0, 10, 20},   {30, 10 * std::sqrt(0.75) + 10, 5 + 20 * std::sqrt(0.75)},
               {90, 20, 10},  {135, 30 * r, 30 * r},
               {180, 10, 20}, {-45, 30 * r, 30 * r}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    ProbeGrid grid;
    grid.CellData()->set_Dimensions(TPointXY(10, 20));
    grid.CellData()->set_angle(c.degrees, true);
    EXPECT_NEAR(grid.Xdim(), c.x, 1e-9);
    EXPECT_NEAR(grid.Ydim(), c.y, 1e-9);
    // A zoom rectangle holding the whole cell.
    const TCadRect zoom = grid.findcell("2:2", 1.0f);
    cellrec cell(2, 2);
    cell.CalcLimits(*grid.CellData());
    for (const TPointXY& corner : {cell.MinPtVal(), cell.MaxPtVal(), cell.cornerA, cell.cornerB}) {
      EXPECT_TRUE(zoom.ContainsPt(corner, 0)) << corner.getX() << "," << corner.getY();
    }
  }
}

// Grid(0) has 12 + 8 lines, so there are 20 line_to calls. 0x967F7F7F is alpha 0x96 (150) with
// equal grey channels.
TEST_F(GridBuild, DrawingTheGridStrokesItsLinesInGreyWithAlpha150) {
  TDrawCells* grid = Grid(0);
  grid->CellData()->InteriorLabels = false;
  ASSERT_TRUE(grid->Draw());
  EXPECT_EQ(surface.count("line_to"), 20);
  bool grey = false;
  for (const auto& call : surface.callsNamed("set_color")) {
    grey = grey || static_cast<unsigned int>(call.args[0]) == 0x967F7F7Fu;
  }
  EXPECT_TRUE(grey);
  EXPECT_GT(surface.count("show_text"), 0);
}

class GridImage : public wuxtest::PointSettingsTest {};

// Cells of 50 over a 200 x 200 white image: grey lines on the cell borders,
// a label in each cell, white elsewhere.
TEST_F(GridImage, TheGridReachesThePng) {
  // Both FlipY settings must put the lines in the same drawing places. Points are mapped with
  // ConvertToDeviceCords and floored to pixels.
  for (bool flip : {true, false}) {
    SCOPED_TRACE(flip ? "flip-y" : "no flip-y");
    TPoint2D::set_FlipY(flip);
    wuxtest::CairoImageSurface surface(200, 200, 0xFFFFFFFFu);
    WuxDrawing drawing(&surface, nullptr);
    drawing.ZoomRect(TCadRect(TPointXY(0, 0), TPointXY(200, 200)));
    TDrawCells* grid = drawing.DrawCells();
    grid->CellData()->set_GridExtents(TCadRect(TPointXY(0, 0), TPointXY(200, 200)));
    grid->CellData()->set_Dimensions(TPointXY(50, 50));
    ASSERT_TRUE(grid->Draw());
    ASSERT_TRUE(surface.ok());
    wuxtest::TempDir dir;
    const std::string path = dir.file("grid.png");
    ASSERT_TRUE(surface.WritePng(path));
    wuxtest::PngImage image(path);
    ASSERT_TRUE(image.ok());

    const auto pixel = [&](double x, double y) {
      const TPointXY d = drawing.ConvertToDeviceCords(TPointXY(x, y));
      return image.Pixel(static_cast<int>(std::floor(d.getX())),
                         static_cast<int>(std::floor(d.getY())));
    };
    // Equal channels from 0x7F up to just below white count as grey line pixels.
    const auto grey = [](unsigned int c) {
      const unsigned int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      return r == g && g == b && r < 0xFF && r >= 0x7F;
    };
    for (double x : {50.0, 100.0, 150.0}) {
      SCOPED_TRACE(x);
      // A border line may land on the pixel either side of it, so half a unit on each side is
      // checked.
      EXPECT_TRUE(grey(pixel(x - 0.5, 42)) || grey(pixel(x + 0.5, 42)));
      EXPECT_TRUE(grey(pixel(8, x - 0.5)) || grey(pixel(8, x + 0.5)));
    }
    // Points well inside a cell, clear of the lines and labels, must stay white.
    EXPECT_EQ(pixel(8, 42), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(92, 58), 0xFFFFFFFFu);
    // The label of cell 2:3, inside it and clear of its lines.
    int ink = 0;
    for (int x = 55; x < 95; ++x) {
      for (int y = 105; y < 145; ++y) ink += pixel(x, y) != 0xFFFFFFFFu ? 1 : 0;
    }
    EXPECT_GT(ink, 0);
  }
}

// ---- Turning the grid ---------------------------------------------------------

class GridTurn : public GridBuild {};

// Rotate is refused: one message with this exact text and an empty caption is sent, and the angle
// is unchanged.
TEST_F(GridTurn, RotateIsRefusedWithAMessage) {
  wuxtest::RecordingMessenger messenger;
  WuxDrawing own(&surface, &messenger);
  TDrawCells* grid = own.DrawCells();
  grid->Rotate(TPointXY(0, 0), 1.0);
  ASSERT_EQ(messenger.records().size(), 1u);
  EXPECT_EQ(messenger.records()[0].text, "Used Grid Edit to rotate grid");
  EXPECT_EQ(messenger.records()[0].caption, "");
  EXPECT_EQ(grid->CellData()->get_angle(false), 0.0);
}

// Turns are in radians, and a negative turn and one past a right angle are both tried. The corners
// of cell 2,3 after the turn must match the old corners put through the same matrix.
TEST_F(GridTurn, ATransformationTurnsTheGridWithItsSense) {
  for (double turn : {0.5, -0.5, 2.5}) {
    SCOPED_TRACE(turn);
    ProbeGrid grid;
    TCellData* data = grid.CellData();
    data->set_GridExtents(TCadRect(TPointXY(0, 0), TPointXY(100, 60)));
    data->SetOrigin(TPointXY(5, 5));
    data->set_Dimensions(TPointXY(10, 20));
    cellrec before(2, 3);
    before.CalcLimits(*data);
    const TvgMatrix m = grid.Rotate_Matrix(TPointXY(50, 30), turn);
    grid.TransformMatrix(m, ttRotate);
    // The cell keeps its place in the turned grid.
    cellrec after(2, 3);
    after.CalcLimits(*data);
    EXPECT_PT_NEAR(after.MinPtVal(), TPoint2D(before.MinPtVal()).transformMatrix(m).getX(),
                   TPoint2D(before.MinPtVal()).transformMatrix(m).getY(), 1e-9);
    EXPECT_PT_NEAR(after.MaxPtVal(), TPoint2D(before.MaxPtVal()).transformMatrix(m).getX(),
                   TPoint2D(before.MaxPtVal()).transformMatrix(m).getY(), 1e-9);
    // The covered rectangle stays in order.
    const TCadRect* r = data->GridExtents();
    EXPECT_LE(r->MinX(), r->MaxX());
    EXPECT_LE(r->MinY(), r->MaxY());
  }
}

TEST_F(GridTurn, AHalfTurnOrAMirrorLeavesTheGridDrawable) {
  TDrawCells* grid = Grid(0);
  // Scaling by (2, 0.5) turns the 10 x 10 cells into 20 x 5.
  grid->Resize(TPointXY(50, 30), TPointXY(2, 0.5));
  EXPECT_PT_NEAR(grid->CellData()->Dimensions(), 20, 5, 1e-9);
  static_cast<WuxDrawEnt*>(grid)->TransformMatrix(grid->Rotate_Matrix(TPointXY(50, 30), M_PI),
                                                  ttRotate);
  grid->FlipEnt(TLine(TPointXY(0, 30), TPointXY(100, 30)));
  const TCadRect* r = grid->CellData()->GridExtents();
  EXPECT_LE(r->MinX(), r->MaxX());
  EXPECT_LE(r->MinY(), r->MaxY());
  // After a half turn and a mirror, the grid must still be able to build children.
  grid->reBuild();
  EXPECT_TRUE(grid->buildGrid());
  EXPECT_GT(grid->EntCount(), 0);
}

// Moving an infinite grid first takes the drawing's extents, (10,20) to (60,50), then shifts them
// by 5, and the grid stops being infinite. The static rotation state of TCadRect must be cleared
// afterwards.
TEST_F(GridTurn, AnInfiniteGridTakesTheDrawingsExtentsFirst) {
  AddEntity({TPointXY(10, 20), TPointXY(60, 50)});
  TDrawCells* grid = drawing.DrawCells();
  grid->Move(TPointXY(5, 5));
  EXPECT_FALSE(grid->CellData()->InfinExtents());
  EXPECT_RECT_NEAR(*grid->CellData()->GridExtents(), 15, 25, 65, 55, 1e-9);
  EXPECT_FALSE(TCadRect::rotateFlag);
  EXPECT_EQ(TCadRect::get_Angle(), 0.0);
}

TEST_F(GridTurn, DrawingExtentsAreTakenInTheGridsFrame) {
  AddEntity({TPointXY(0, 0), TPointXY(10, 0)});
  TDrawCells* grid = drawing.DrawCells();
  grid->CellData()->set_angle(45, true);
  // The test expects a 10 x 10 box for this line at 45 degrees, with rotateFlag cleared
  // afterwards. A grid with no owner gives an empty rectangle.
  const TCadRect r = grid->getDrawingExtents();
  EXPECT_NEAR(r.Width(), 10, 1e-9);
  EXPECT_NEAR(r.Height(), 10, 1e-9);
  EXPECT_FALSE(TCadRect::rotateFlag);
  TDrawCells free;
  EXPECT_RECT_NEAR(free.getDrawingExtents(), 0, 0, 0, 0, 0);
}

// ---- Labels -----------------------------------------------------------------

TEST_F(GridBuild, LabelsAreNeverPickedAndHideWhenWiderThanHalfTheWindow) {
  // The label is built from its text, a centre and a size of 200 x 10. ContainsPt must refuse even
  // its own centre, so it is never picked, and a size of 260 makes smallDraw report true.
  auto* label = new ProbeLabel("1:1", TPointXY(50, 50), TPointXY(200, 10));
  ASSERT_TRUE(layer->AddEntity(label));
  EXPECT_EQ(label->get_textStr(), "1:1");
  EXPECT_PT_NEAR(label->centerPt(), 50, 50, 1e-9);
  EXPECT_FALSE(label->ContainsPt(TPointXY(50, 50), true));
  EXPECT_FALSE(label->smallDraw());
  label->setpoints(TPointXY(50, 50), TPointXY(260, 10), true);
  EXPECT_TRUE(label->smallDraw());
}

}  // namespace
