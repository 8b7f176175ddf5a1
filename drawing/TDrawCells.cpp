#include "TDrawCells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <typeinfo>
#include <vector>

#include "TPoint2D.h"
#include "WuxAsciiCase.h"
#include "WuxConstants.h"
#include "WuxDrawLine.h"
#include "WuxDrawPass.h"
#include "WuxDrawing.h"
#include "WuxNumberText.h"
#include "WuxNumberUtils.h"
#include "WuxPickIndex.h"

namespace {

// Cell numbers stay this far inside the 32-bit range, so that a step to the
// next cell and the border rules never overflow.
constexpr double kCellNumberLimit = 2147483646.0;

// The number after n: -1 is followed by 1 (there is no cell 0).
std::int64_t NextNumber(std::int64_t n) {
  return n == -1 ? 1 : n + 1;
}

// Cells from lo to hi, both included.
std::int64_t CellSpan(std::int32_t hi, std::int32_t lo) {
  const std::int64_t span = static_cast<std::int64_t>(hi) - lo;
  return sameSign(hi, lo) ? span + 1 : span;
}

TPointXY Plus(const TPointXY0& a, const TPointXY0& b, double f = 1.0) {
  return TPointXY(a.getX() + f * b.getX(), a.getY() + f * b.getY());
}

// The cell number along one axis for the position u (in cells from the
// origin), and whether u lies on a cell border; false beyond the range.
bool PlaceOnAxis(double u, std::int32_t* number, bool* border) {
  if (!std::isfinite(u) || std::fabs(u) >= kCellNumberLimit) return false;
  const double whole = std::trunc(u);
  const double fraction = u - whole;
  auto n = static_cast<std::int32_t>(whole);
  if (fraction > 1e-8) {
    ++n;
  } else if (fraction < -1e-8) {
    --n;
  }
  *number = n;
  *border = std::fabs(fraction) <= 1e-8 || std::fabs(fraction) >= 1.0 - 1e-8;
  return true;
}

// Leading digits of text (after a "-" when there is one).
unsigned int LeadingDigits(const std::string& text) {
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  unsigned int n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++n;
  return n;
}

bool StartsWithDigit(const std::string& text) {
  return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// |n| padded with zeros to width digits, "-" in front unless noSign.
std::string NumberText(int n, unsigned int width, bool noSign) {
  const unsigned int magnitude =
      n < 0 ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
  std::string digits = stringify2(magnitude);
  const auto padded = std::min<std::size_t>(width, TDrawCells::kMaxNumberWidth);
  if (digits.size() < padded) digits.insert(0, padded - digits.size(), '0');
  return !noSign && n < 0 ? "-" + digits : digits;
}

// The names of a block of cells as CellToStr writes them, with the text of
// each column's fields made once for the block and that of a row's once for
// the row: a name is then its pieces put together.
class CellNames {
 public:
  // Columns from lo to hi (both included, without a column 0).
  CellNames(const descrfield* list, std::int32_t lo, std::int32_t hi) : fields(list) {
    bool northSouth = false;
    for (int i = 0; i < TDrawCells::kFieldEntries && fields[i].kind != descrfield::dfEnd; ++i) {
      count = i + 1;
      northSouth = northSouth || fields[i].kind == descrfield::dfNorthSouth;
      eastWest = eastWest || fields[i].kind == descrfield::dfEastWest;
    }
    rowNoSign = northSouth;
    for (std::int64_t col = lo; col <= hi; col = NextNumber(col)) {
      for (int i = 0; i < count; ++i) {
        if (fields[i].kind == descrfield::dfColumn || fields[i].kind == descrfield::dfEastWest) {
          columnPieces.push_back(Piece(fields[i], static_cast<std::int32_t>(col)));
        }
      }
    }
    for (int i = 0; i < count; ++i) {
      const int kind = fields[i].kind;
      if (kind == descrfield::dfColumn || kind == descrfield::dfEastWest) ++perColumn;
    }
  }

  // The row whose cells are named next: the texts of the fields between
  // column fields (literals and the row's fields) joined into one run
  // before, between and after the column fields.
  void SetRow(std::int32_t row) {
    runs.assign(static_cast<std::size_t>(perColumn) + 1, std::string());
    std::size_t run = 0;
    for (int i = 0; i < count; ++i) {
      switch (fields[i].kind) {
        case descrfield::dfLiteral:
          runs[run] += fields[i].text;
          break;
        case descrfield::dfColumn:
        case descrfield::dfEastWest:
          ++run;
          break;
        case descrfield::dfRow:
        case descrfield::dfNorthSouth:
          runs[run] += Piece(fields[i], row);
          break;
        default:
          break;
      }
    }
  }

  // The name of the index-th column's cell (from lo) in the row, in a
  // buffer the caller may take the text from.
  std::string& Name(std::size_t index) {
    if (runs[0].empty()) {
      name.clear();
    } else {
      name = runs[0];
    }
    const std::string* column = columnPieces.data() + index * static_cast<std::size_t>(perColumn);
    for (std::size_t k = 1; k < runs.size(); ++k) {
      name += column[k - 1];
      if (!runs[k].empty()) name += runs[k];
    }
    return name;
  }

 private:
  const descrfield* fields;
  int count = 0;
  int perColumn = 0;
  bool eastWest = false;
  bool rowNoSign = false;
  std::vector<std::string> columnPieces;
  std::vector<std::string> runs;
  std::string name;

  // A column field's text for the column n, or a row field's for the row n.
  std::string Piece(const descrfield& f, std::int32_t n) const {
    const auto width = static_cast<unsigned int>(std::max(0, f.width));
    switch (f.kind) {
      case descrfield::dfColumn:
        return NumberText(n, width, eastWest);
      case descrfield::dfRow:
        return NumberText(n, width, rowNoSign);
      case descrfield::dfNorthSouth:
        return n <= 0 ? "S" : "N";
      case descrfield::dfEastWest:
        return n <= 0 ? "W" : "E";
      default:
        return std::string();
    }
  }
};

// The children of the grid's last build that the build in progress takes
// over, in order, instead of deleting them and making new ones; with a new
// line and a new label as the state each taken child is put back to. Only
// a grid of exactly this class rebuilds so (a derived grid may make its
// lines and labels otherwise); the children left over are deleted when the
// build ends.
struct Rebuild;

// The build in progress on this thread, read like the drawing pass.
WUX_PASS_TLS thread_local Rebuild* rebuild = nullptr;

// What a draw that builds keeps while its build puts and draws the children
// (the grid's LabelFrame).
struct DrawnBuild {};

struct Rebuild {
  Rebuild(TDrawCells* g, WuxDrawEnt* first, DrawnBuild* d)
      : grid(g), next(first), outer(rebuild), draw(d) {
    rebuild = this;
  }
  Rebuild(const Rebuild&) = delete;
  Rebuild& operator=(const Rebuild&) = delete;
  ~Rebuild() { rebuild = outer; }

  TDrawCells* grid;
  WuxDrawEnt* next;
  Rebuild* outer;
  // The draw each child is drawn in as soon as it is put; null when the
  // build only builds.
  DrawnBuild* draw;
  // A child was taken: the grid has counted one as added.
  bool taken = false;
  // The label taken last has only points of the plain class.
  bool plainLabel = false;
  WuxDrawLine newLine;
  TwuxCadCellLabel newLabel{std::string(), TPointXY(0, 0), TPointXY(0, 0)};
};

// The coordinates of a point of exactly the plain point class, read and
// written in place: its getters and setters do nothing else, and it is
// never shared. A label's own points are of this class unless an
// application has put points of its own there.
class PlainXY : public TPointXY {
 public:
  static bool Is(const TPointXY0* p) { return typeid(*p) == typeid(TPointXY); }
  static double X(const TPointXY0* p) { return static_cast<const TPointXY*>(p)->*(&PlainXY::x); }
  static double Y(const TPointXY0* p) { return static_cast<const TPointXY*>(p)->*(&PlainXY::y); }
  static void Put(TPointXY0* p, double px, double py) {
    static_cast<TPointXY*>(p)->*(&PlainXY::x) = px;
    static_cast<TPointXY*>(p)->*(&PlainXY::y) = py;
  }
  // p's coordinates, in place when plain says p is of this class, else
  // through its getters; and the same for writing them.
  static void Get(const TPointXY0* p, bool plain, double* px, double* py) {
    *px = plain ? X(p) : p->getX();
    *py = plain ? Y(p) : p->getY();
  }
  static void Set(TPointXY0* p, bool plain, double px, double py) {
    if (plain) {
      Put(p, px, py);
    } else {
      p->SetXY(px, py);
    }
  }
};

// The corners and the infinite flag of a rectangle, read and written in
// place: the corners are plain points the rectangle holds, and its setters
// and getters of them do nothing else.
class RectFields : public TCadRect {
 public:
  static TPointXY& Min(TCadRect& r) { return r.*(&RectFields::minPt); }
  static TPointXY& Max(TCadRect& r) { return r.*(&RectFields::maxPt); }
  static const TPointXY& Min(const TCadRect& r) { return r.*(&RectFields::minPt); }
  static const TPointXY& Max(const TCadRect& r) { return r.*(&RectFields::maxPt); }
  static bool& Infinite(TCadRect& r) { return r.*(&RectFields::infinExtents); }
  // TCadRect's assignment.
  static void Copy(TCadRect& to, const TCadRect& from) {
    PlainXY::Put(&Min(to), PlainXY::X(&Min(from)), PlainXY::Y(&Min(from)));
    PlainXY::Put(&Max(to), PlainXY::X(&Max(from)), PlainXY::Y(&Max(from)));
    Infinite(to) = from.*(&RectFields::infinExtents);
  }
};

// The start of the path a surface keeps (Tvgintf::set_PathStart), written
// in place: it is a plain point the surface holds.
class SurfaceFields : public Tvgintf {
 public:
  static TPointXY& PathStart(Tvgintf& s) { return s.*(&SurfaceFields::pathStart); }
};

// All the points are of the plain class (a label's five points).
bool AllPlain(std::initializer_list<const TPointXY0*> points) {
  for (const TPointXY0* p : points) {
    if (p == nullptr || !PlainXY::Is(p)) return false;
  }
  return true;
}

// Points no other holder shares: setting them changes this child only.
bool OwnPoints(WuxDrawEnt* e) {
  for (unsigned int i = 0; i < e->getPtCount(); ++i) {
    if (e->IsPtShared(i)) return false;
  }
  return true;
}

}  // namespace

// What every label of one frame shares: the surface and the drawing the
// labels reach through the grid, the drawing's own surface and zoom, the
// flip-y setting, and the surface's answers that hold while the grid draws
// (no label draws on a path, the top left of the client area, the default
// line join); with the points handed to the surface, rewritten in place.
struct TDrawCells::LabelFrame : DrawnBuild {
  LabelFrame(Tvgintf* s, WuxDrawing* d) : surface(s), drawing(d) {}

  Tvgintf* surface;
  WuxDrawing* drawing;
  // The answers below are taken before the first child is drawn.
  bool started = false;
  // The grid draws the labels itself.
  bool labels = false;
  // The displayed chain drawn so far.
  WuxDrawEnt* chain = nullptr;
  Tvgintf* drawingSurface = nullptr;
  double zoom = 1.0;
  bool flipY = false;
  bool onPath = false;
  TPointXY topLeft;
  char miterJoin = 0;
  // The angle the rectangles are gathered at, which a text's extents keep.
  double extentsAngle = 0.0;
  // The grid's ImplementColor when it sets its own colour: on this surface.
  Tvgintf* colourSurface = nullptr;
  unsigned int colour = 0;
  // The drawing's default width and its line width step
  // (WuxDrawing::SetLineWidth) are taken here when the drawing is of the
  // library's own class.
  bool ownWidth = false;
  float defaultWidth = 0.0f;
  TDashPattern* defaultDashes = nullptr;

  WuxPlainPt unit{1, 1};
  WuxPlainPt pt;

  // The angle of the frame's first level label, by the sign of the zero
  // rise towards its direction point.
  double levelAngle[2] = {0.0, 0.0};
  bool levelKnown[2] = {false, false};

  // The last measure a label was scaled and justified to, with what that
  // gave: the same measure of the same box and justification gives the
  // same again.
  struct Scaled {
    bool known = false;
    double measuredX, measuredY, boxX, boxY;
    char horz, vert;
    double scale, textX, textY, startX, startY;
  } scaled;

  // (x, y) as the surface takes it, in pt.
  const TPointXY0& OnSurface(double x, double y) {
    pt.Put(x, flipY ? -y : y);
    return pt;
  }
  // (x, y) as it is, in pt.
  const TPointXY0& Plain(double x, double y) {
    pt.Put(x, y);
    return pt;
  }
};

// ---- Cells ------------------------------------------------------------------

void cellrec::CalcLimits(TCellData& data) {
  const double w = data.DimX_cord();
  const double h = data.DimY_cord();
  const double a = data.get_angle(false);
  const double s = std::sin(a), c = std::cos(a);
  const double x0 = col > 0 ? col - 1.0 : col;
  const double x1 = x0 + 1.0;
  const double y0 = row > 0 ? row - 1.0 : row;
  const double y1 = y0 + 1.0;
  const TPointXY o = data.Origin();
  const auto at = [&](double x, double y) {
    return TPointXY(o.getX() + x * w * c - y * h * s, o.getY() + x * w * s + y * h * c);
  };
  MinPt()->CopyXY(at(x0, y0));
  MaxPt()->CopyXY(at(x1, y1));
  // The true corners of a turned cell: the formula that widens the low and
  // high corners by sin(angle) only meets them when the cells are square.
  cornerA = at(x0, y1);
  cornerB = at(x1, y0);
}

// ---- The grid ------------------------------------------------------------

TDrawCells::TDrawCells() : built(false) {
  typeCode = cetGrid;
  copy_color(TwuxColor(0xFF7F7F7Fu, true), false);
  colour.set_Alpha(150);
}

void TDrawCells::DrawEnt() {
  // Children a build of this very draw made are in a new one's state: the
  // grid knows how they draw. Only a grid of exactly this class builds so.
  const bool builds = typeid(*this) == typeid(TDrawCells) && (cellData.InfinExtents() || !built);
  if (builds && !get_noDelete()) {
    // The build that takes over the last one's children draws each child
    // as soon as it has put it, while the child is at hand. No child is put
    // before the build is sure to succeed, and no surface call comes
    // between the build's last step and the first child's draw.
    LabelFrame frame{get_vgintf(), get_drawing()};
    if (TakingBuild(&frame)) FinishBuiltDraw(frame);
    return;
  }
  if (!buildGrid()) return;
  if (builds) {
    DrawBuilt();
  } else {
    WuxDrawGroup::DrawEnt();
  }
}

void TDrawCells::CopyPts2(WuxDrawEnt* target, bool) {
  auto* grid = dynamic_cast<TDrawCells*>(target);
  if (grid == nullptr) return;
  grid->cellData = cellData;
  grid->reBuild();
}

WuxDrawEnt* TDrawCells::CopyEnt() {
  return new TDrawCells();
}

unsigned int TDrawCells::getPtCount() {
  return 3;
}

TPointXY0* TDrawCells::getPointPtr(unsigned int i) {
  switch (i) {
    case 0:
      return &cellData.origin;
    case 1:
      return cellData.MinPt();
    case 2:
      return cellData.MaxPt();
    default:
      return getPointPtr_default();
  }
}

bool TDrawCells::GetExtents(TCadRect* r) {
  if (get_hide()) return false;
  if (r != nullptr) *r = *cellData.GridExtents();
  return cellData.GridExtents()->valid();
}

bool TDrawCells::get_ExtentsValid() {
  return true;
}

bool TDrawCells::okToDraw() {
  WuxDrawing* drawing = get_drawing();
  const double zoom = drawing != nullptr ? drawing->ZoomFactor() : 1.0;
  // A grid without a cell size gets cells of 20 device pixels when built.
  TPointXY pixels(20, 20);
  if (!TPoint2D(cellData.Dimensions()).Zero()) {
    pixels = TPoint2D(cellData.Dimensions()).ToCordDist();
    if (zoom > 0) pixels = TPointXY(pixels.getX() / zoom, pixels.getY() / zoom);
  }
  const std::int32_t least = cellData.MinCellPixels;
  if (least > 0 && (std::fabs(pixels.getX()) < least || std::fabs(pixels.getY()) < least)) {
    return false;
  }
  return WuxDrawGroup::okToDraw();
}

bool TDrawCells::okToUse() {
  return true;
}

void TDrawCells::Rotate(const TPointXY0&, double) {
  MessProc()->Message("Used Grid Edit to rotate grid", "");
}

void TDrawCells::TransformMatrix(TvgMatrix m, transformTypes kind) {
  if (cellData.InfinExtents()) cellData.set_GridExtents(getDrawingExtents());
  if (kind == ttRotate) {
    // atan2 keeps the sense of the turn, which the cosine alone loses.
    cellData.angle += std::atan2(m.Value(1), m.Value(0));
  } else if (kind == ttResize) {
    const TPointXY d = cellData.Dimensions();
    cellData.set_Dimensions(TPointXY(m.Value(0) * d.getX(), m.Value(3) * d.getY()));
  }
  WuxDrawGroup::TransformMatrix(m, kind);
  NormaliseExtents();
}

void TDrawCells::NormaliseExtents() {
  TPointXY0* lo = cellData.MinPt();
  TPointXY0* hi = cellData.MaxPt();
  const double x0 = std::min(lo->getX(), hi->getX()), x1 = std::max(lo->getX(), hi->getX());
  const double y0 = std::min(lo->getY(), hi->getY()), y1 = std::max(lo->getY(), hi->getY());
  lo->SetXY(x0, y0);
  hi->SetXY(x1, y1);
}

bool TDrawCells::canFill() {
  return false;
}

std::string TDrawCells::typeString() {
  return "Grid";
}

void TDrawCells::reBuild() {
  built = false;
}

TCadRect TDrawCells::findcell(std::string name, float aspect) {
  // The cell descriptor as it is now, even before the grid was first built.
  ParseDescriptor(cellData.CellDescript, cellFields);
  cellrec cell;
  StrToCell(std::move(name), &cell);
  return ZoomCell(&cell, aspect);
}

TCadRect TDrawCells::snapcell(const TPointXY0& p, float aspect) {
  cellrec cell;
  if (CalcPointCell(&cell, p) == kNoCell) return NullRect();
  return ZoomCell(&cell, aspect);
}

std::string TDrawCells::CellToStr(const descrfield* fields, cellrec* cell) {
  if (fields == nullptr || cell == nullptr) return std::string();
  bool northSouth = false, eastWest = false;
  for (int i = 0; i < kFieldEntries && fields[i].kind != descrfield::dfEnd; ++i) {
    northSouth = northSouth || fields[i].kind == descrfield::dfNorthSouth;
    eastWest = eastWest || fields[i].kind == descrfield::dfEastWest;
  }
  std::string name;
  for (int i = 0; i < kFieldEntries && fields[i].kind != descrfield::dfEnd; ++i) {
    const descrfield& f = fields[i];
    const auto width = static_cast<unsigned int>(std::max(0, f.width));
    switch (f.kind) {
      case descrfield::dfLiteral:
        name += f.text;
        break;
      case descrfield::dfColumn:
        name += PosToStr(cell->col, width, eastWest);
        break;
      case descrfield::dfRow:
        name += PosToStr(cell->row, width, northSouth);
        break;
      case descrfield::dfNorthSouth:
        name += cell->row <= 0 ? "S" : "N";
        break;
      case descrfield::dfEastWest:
        name += cell->col <= 0 ? "W" : "E";
        break;
      default:
        break;
    }
  }
  return name;
}

char TDrawCells::CalcPointCell(cellrec* cell, const TPointXY0& p) {
  if (cell == nullptr) return kNoCell;
  const TPointXY d = cellData.Dimensions();
  if (!(std::fabs(d.getX()) > 1e-8) || !(std::fabs(d.getY()) > 1e-8)) return kNoCell;
  const TPointXY o = cellData.Origin();
  double dx = p.getX() - o.getX();
  double dy = p.getY() - o.getY();
  const double a = angle();
  if (a != 0.0) {
    // Into the grid's frame: turned back by the grid angle.
    const double s = std::sin(a), c = std::cos(a);
    const double gx = dx * c + dy * s;
    dy = dy * c - dx * s;
    dx = gx;
  }
  std::int32_t col = 0, row = 0;
  bool onColumnBorder = false, onRowBorder = false;
  if (!PlaceOnAxis(dx * TPoint2D::UnitDistX() / d.getX(), &col, &onColumnBorder) ||
      !PlaceOnAxis(dy * TPoint2D::UnitDistY() / d.getY(), &row, &onRowBorder)) {
    return kNoCell;
  }
  cell->col = col;
  cell->row = row;
  return static_cast<char>((onColumnBorder ? 1 : 0) | (onRowBorder ? 2 : 0));
}

TCellData* TDrawCells::CellData() {
  return &cellData;
}

void TDrawCells::set_window(TCadRect r) {
  cellData.set_GridExtents(r);
  cellData.SetOrigin(r.MinPtVal());
  const double side = r.Height() / 10;
  cellData.set_Dimensions(TPoint2D(side, side).FromCordDist());
  reBuild();
}

void TDrawCells::setCornerCells(TCadRect* r, cellrec* hi, cellrec* lo, cellrec* c3, cellrec* c4) {
  if (r == nullptr || hi == nullptr || lo == nullptr) return;
  // All four corners: on a turned grid any of them may hold the highest or
  // lowest row or column.
  const TPointXY corners[4] = {r->MaxPtVal(), r->MinPtVal(), TPointXY(r->MinX(), r->MaxY()),
                               TPointXY(r->MaxX(), r->MinY())};
  bool init = true;
  for (const TPointXY& corner : corners) {
    cellrec cell;
    const char flags = CalcPointCell(&cell, corner);
    if (flags == kNoCell) continue;
    setCornerCells2(cell, hi, lo, init, flags);
    init = false;
  }
  hi->CalcLimits(cellData);
  lo->CalcLimits(cellData);
  if (c3 != nullptr) {
    c3->col = lo->col;
    c3->row = hi->row;
    c3->CalcLimits(cellData);
  }
  if (c4 != nullptr) {
    c4->col = hi->col;
    c4->row = lo->row;
    c4->CalcLimits(cellData);
  }
}

TCadRect TDrawCells::getDrawingExtents() {
  WuxDrawing* drawing = get_drawing();
  if (drawing == nullptr) return NullRect();
  TCadRect::set_rotate(true, angle());
  TCadRect r;
  const bool taken = drawing->GetExtents(&r);
  const TCadRect back = r.unrotate();
  TCadRect::set_rotate(false, 0);
  return taken ? back : NullRect();
}

bool TDrawCells::ExcessiveCells(cellrec* hi, cellrec* lo) {
  if (hi == nullptr || lo == nullptr) return true;
  const std::int64_t rows = static_cast<std::int64_t>(hi->row) - lo->row;
  const std::int64_t cols = static_cast<std::int64_t>(hi->col) - lo->col;
  const std::int64_t most = cellData.MaxCells;
  return most < rows + cols || most < rows * cols;
}

bool TDrawCells::buildGrid() {
  if (!cellData.InfinExtents() && built) return true;
  if (typeid(*this) != typeid(TDrawCells) || get_noDelete()) return BuildGrid2();
  return TakingBuild(nullptr);
}

bool TDrawCells::TakingBuild(LabelFrame* draw) {
  // What deleteEnts(true) does, except deleting the children. The
  // displayed chain stays empty until the build is over (a draw keeps the
  // chain it makes in its frame), so that children deleted meanwhile are
  // not looked for in it.
  displayed = nullptr;
  ResetExtents();
  WuxDrawEnt* leftOver = nullptr;
  bool done = false;
  {
    Rebuild taking(this, get_firstEnt(), draw);
    done = BuildGrid3();
    leftOver = taking.next;
  }
  DropChildrenFrom(leftOver);
  return done;
}

bool TDrawCells::BuildGrid2() {
  deleteEnts(true);
  return BuildGrid3();
}

bool TDrawCells::BuildGrid3() {
  initcells();
  TCadRect r = *cellData.GridExtents();
  if (r.InfinExtents()) {
    WuxDrawing* drawing = get_drawing();
    if (drawing == nullptr) return false;
    r = drawing->CurrentWindow();
  }
  if (!r.valid() || !drawcells(&r)) return false;
  ResetExtents();
  built = true;
  return true;
}

void TDrawCells::initcells() {
  ParseDescriptor(cellData.CellDescript, cellFields);
  ParseDescriptor(cellData.ColDescript, colFields);
  ParseDescriptor(cellData.RowDescript, rowFields);
  if (!(TPoint2D(cellData.Dimensions()) == TPoint2D::NullPt())) return;
  WuxDrawing* drawing = get_drawing();
  const double zoom = drawing != nullptr ? drawing->ZoomFactor() : 1.0;
  cellData.set_Dimensions(TPoint2D(TPoint2D(20, 20).FromCordDist()) * zoom);
}

void TDrawCells::StrToCell(std::string name, cellrec* cell) {
  if (name.empty() || cell == nullptr) return;
  bool south = false, west = false;
  for (int i = 0; i < kFieldEntries && cellFields[i].kind != descrfield::dfEnd; ++i) {
    const descrfield& f = cellFields[i];
    switch (f.kind) {
      case descrfield::dfLiteral:
        name.erase(0, static_cast<std::size_t>(std::max(0, f.width)));
        break;
      case descrfield::dfColumn:
      case descrfield::dfRow: {
        // A number keeps to its width only where the next field could
        // begin with a digit; elsewhere it reads every digit it has, so that
        // a number wider than its field still reads back.
        const descrfield& next = cellFields[i + 1 < kFieldEntries ? i + 1 : i];
        const bool fixed = i + 1 < kFieldEntries &&
                           (next.kind == descrfield::dfColumn || next.kind == descrfield::dfRow ||
                            (next.kind == descrfield::dfLiteral && StartsWithDigit(next.text)));
        const unsigned int width =
            fixed ? static_cast<unsigned int>(std::max(0, f.width)) : LeadingDigits(name);
        (f.kind == descrfield::dfColumn ? cell->col : cell->row) = StrToPos(&name, width);
        break;
      }
      case descrfield::dfNorthSouth:
        south = !name.empty() && name[0] == 'S';
        name.erase(0, 1);
        break;
      case descrfield::dfEastWest:
        west = !name.empty() && name[0] == 'W';
        name.erase(0, 1);
        break;
      default:
        break;
    }
  }
  if (south) cell->row = -std::abs(cell->row);
  if (west) cell->col = -std::abs(cell->col);
  cell->CalcLimits(cellData);
}

void TDrawCells::ExteriorLabels(cellrec* hi, cellrec* lo, cellrec* c3, cellrec* c4) {
  if (hi == nullptr || lo == nullptr || c3 == nullptr || c4 == nullptr) return;
  const double height = 0.2 * std::min(Xdim(), Ydim());
  const double s = std::sin(angle()), c = std::cos(angle());
  const TPointXY colStep = ColumnStep(), rowStep = RowStep();
  const int colWidth = TotalWidth(colFields);
  if (colWidth >= 1) {
    const double k = 2.1 * height / colWidth;
    const TPointXY o(-s * k, c * k);
    TPointXY below = Plus(Plus(lo->MinPtVal(), colStep, 0.5), o, -1.0);
    TPointXY above = Plus(Plus(c3->cornerA, colStep, 0.5), o);
    cellrec cell(lo->col, lo->row);
    for (std::int64_t col = lo->col; col <= hi->col; col = NextNumber(col)) {
      cell.col = static_cast<std::int32_t>(col);
      const std::string text = CellToStr(colFields, &cell);
      DrawExtLabels(text, below, height);
      DrawExtLabels(text, above, height);
      below = Plus(below, colStep);
      above = Plus(above, colStep);
    }
  }
  if (TotalWidth(rowFields) > 0) {
    const TPointXY o(-1.1 * height * c, -1.1 * height * s);
    TPointXY left = Plus(Plus(lo->MinPtVal(), rowStep, 0.5), o);
    TPointXY right = Plus(Plus(c4->cornerB, rowStep, 0.5), o, -1.0);
    cellrec cell(lo->col, lo->row);
    for (std::int64_t row = lo->row; row <= hi->row; row = NextNumber(row)) {
      cell.row = static_cast<std::int32_t>(row);
      const std::string text = CellToStr(rowFields, &cell);
      DrawExtLabels(text, left, height);
      DrawExtLabels(text, right, height);
      left = Plus(left, rowStep);
      right = Plus(right, rowStep);
    }
  }
}

void TDrawCells::InteriorLabels(cellrec* hi, cellrec* lo) {
  if (hi == nullptr || lo == nullptr) return;
  const double h = std::min(0.4 * Xdim(), 0.4 * Ydim() * TotalWidth(cellFields));
  const TPointXY colStep = ColumnStep(), rowStep = RowStep();
  TPointXY start = Plus(Plus(lo->MinPtVal(), colStep, 0.5), rowStep, 0.5);
  if (typeid(*this) == typeid(TDrawCells)) {
    // CellToStr and PosToStr are this class's own: the names are written
    // from pieces made once.
    // DrawIntLabels is too: each label is put straight from its name and
    // position, stepped in plain numbers as Plus steps them.
    CellNames names(cellFields, lo->col, hi->col);
    const double colX = colStep.getX(), colY = colStep.getY();
    const double rowX = rowStep.getX(), rowY = rowStep.getY();
    double startX = start.getX(), startY = start.getY();
    for (std::int64_t row = lo->row; row <= hi->row; row = NextNumber(row)) {
      names.SetRow(static_cast<std::int32_t>(row));
      double atX = startX, atY = startY;
      std::size_t index = 0;
      for (std::int64_t col = lo->col; col <= hi->col; col = NextNumber(col)) {
        PutLabel(names.Name(index++), atX, atY, h);
        atX += colX;
        atY += colY;
      }
      startX += rowX;
      startY += rowY;
    }
    return;
  }
  cellrec cell;
  for (std::int64_t row = lo->row; row <= hi->row; row = NextNumber(row)) {
    cell.row = static_cast<std::int32_t>(row);
    TPointXY at = start;
    for (std::int64_t col = lo->col; col <= hi->col; col = NextNumber(col)) {
      cell.col = static_cast<std::int32_t>(col);
      DrawIntLabels(CellToStr(cellFields, &cell), at, h);
      at = Plus(at, colStep);
    }
    start = Plus(start, rowStep);
  }
}

void TDrawCells::DrawCells2(cellrec* hi, cellrec* lo) {
  if (hi == nullptr || lo == nullptr) return;
  const std::int64_t rows = CellSpan(hi->row, lo->row);
  const std::int64_t cols = CellSpan(hi->col, lo->col);
  if (rows <= 0 || cols <= 0) return;
  const TPointXY colStep = ColumnStep(), rowStep = RowStep();
  const TPointXY start = lo->MinPtVal();
  const TPointXY d = cellData.Dimensions();
  // A counted number of lines: stepping until a coordinate passes the far
  // corner never ends on a grid turned by 90 degrees or more.
  if (d.getX() > 1e-8) {
    for (std::int64_t i = 0; i <= cols; ++i) {
      const TPointXY p = Plus(start, colStep, static_cast<double>(i));
      DrawLine(p, Plus(p, rowStep, static_cast<double>(rows)));
    }
  }
  if (d.getY() > 1e-8) {
    for (std::int64_t j = 0; j <= rows; ++j) {
      const TPointXY p = Plus(start, rowStep, static_cast<double>(j));
      DrawLine(p, Plus(p, colStep, static_cast<double>(cols)));
    }
  }
}

TCadRect TDrawCells::ZoomCell(cellrec* cell, float aspect) {
  const double x = Xdim(), y = Ydim();
  if (cell == nullptr || !(x > 1e-8) || !(y > 1e-8)) return NullRect();
  const double a = x * aspect / y;
  double mx = 0, my = 0;
  if (a > -1 && a < 1) {
    mx = x;
    my = y / (2 * a);
  } else {
    mx = x * a;
    my = y * 0.5;
  }
  cell->CalcLimits(cellData);
  TCadRect r;
  r.SetPoints(cell->MinPtVal(), cell->MaxPtVal());
  r.Expand(cell->cornerA);
  r.Expand(cell->cornerB);
  r.MinPt()->SetXY(r.MinX() - mx / 2, r.MinY() - my);
  r.MaxPt()->SetXY(r.MaxX() + mx / 2, r.MaxY() + my);
  return r;
}

int TDrawCells::StrToPos(std::string* text, unsigned int width) {
  if (text == nullptr) return 0;
  const bool negative = !text->empty() && (*text)[0] == '-';
  if (negative) text->erase(0, 1);
  const std::string digits = text->substr(0, width);
  text->erase(0, digits.size());
  const long value = StrToI(digits, 10);
  const long held = std::max<long>(-INT32_MAX, std::min<long>(INT32_MAX, value));
  return static_cast<int>(negative ? -held : held);
}

std::string TDrawCells::PosToStr(int n, unsigned int width, bool noSign) {
  return NumberText(n, width, noSign);
}

void TDrawCells::DrawLine(const TPointXY0& a, const TPointXY0& b) {
  if (auto* taken = static_cast<WuxDrawLine*>(TakeChild(typeid(WuxDrawLine)))) {
    static_cast<WuxDrawEnt&>(*taken) = rebuild->newLine;
    taken->setpoints(a, b);
    taken->set_width(-1);
    TakenAsAdded();
    DrawPut(taken, false);
    return;
  }
  auto* line = new WuxDrawLine();
  line->setpoints(a, b);
  line->set_width(-1);
  if (!AddEntity(line)) {
    delete line;
    return;
  }
  DrawPut(line, false);
}

void TDrawCells::DrawIntLabels(std::string text, const TPointXY0& p, double h) {
  DrawCellLabel(std::move(text), p, h);
}

void TDrawCells::DrawExtLabels(std::string text, const TPointXY0& p, double h) {
  DrawCellLabel(std::move(text), p, h);
}

void TDrawCells::DrawCellLabel(std::string text, const TPointXY0& p, double h) {
  PutLabel(text, p.getX(), p.getY(), h);
}

inline void TDrawCells::PutLabel(std::string& text, double x, double y, double h) {
  if (auto* taken = static_cast<TwuxCadCellLabel*>(TakeChild(typeid(TwuxCadCellLabel)))) {
    // Everything a new label's constructor sets: the label's are the text's
    // own fields, set as its setters would.
    WuxDrawText* t = taken;
    const WuxDrawText& fresh = rebuild->newLabel;
    ResetLabel(t, fresh);
    t->fontInfo = fresh.fontInfo;
    t->horzFlag = 1;
    t->vertFlag = 1;
    t->alwaysDraw = false;
    t->scale = 1.0;
    t->scaleValid = false;
    if (rebuild->plainLabel) {
      PlainXY::Put(t->startOffset, 0, 0);
      PlainXY::Put(t->textDim, 0, 0);
      PlainXY::Put(t->centre, x, y);
      PlainXY::Put(t->maxDim, 1.3 * h, 0.5 * h);
      PlainXY::Put(t->anglePoint, x + 100, y);
    } else {
      t->startOffset->SetXY(0, 0);
      t->textDim->SetXY(0, 0);
      t->centre->SetXY(x, y);
      t->maxDim->SetXY(1.3 * h, 0.5 * h);
      t->anglePoint->SetXY(x + 100, y);
    }
    // The label's text is not needed any more: the two are exchanged.
    t->text.swap(text);
    TakenAsAdded();
    DrawPut(taken, rebuild->plainLabel);
    return;
  }
  auto* label = new TwuxCadCellLabel(std::move(text), TPointXY(x, y), TPointXY(1.3 * h, 0.5 * h));
  if (!AddEntity(label)) {
    delete label;
    return;
  }
  DrawPut(label, false);
}

inline void TDrawCells::ResetLabel(WuxDrawText* t, const WuxDrawText& fresh) {
  if (t->gradient != nullptr || t->excludes != nullptr || t->matrix != nullptr) {
    static_cast<WuxDrawEnt&>(*t) = fresh;
    return;
  }
  // The entity's assignment where neither side has a gradient, exclusions
  // or a matrix. The change it notes for picking is noted by the build,
  // which resets the grid's extents.
  t->lastExcludeHit = nullptr;
  RectFields::Copy(t->extents, fresh.extents);
  t->colour = fresh.colour;
  t->extentsValid = fresh.extentsValid;
  t->selectable = fresh.selectable;
  t->ownsPoints = fresh.ownsPoints;
  t->extentsAngle = fresh.extentsAngle;
  t->colorFlag = fresh.colorFlag;
  t->width = fresh.width;
  t->hide = fresh.hide;
  t->fill = fresh.fill;
  t->noDelete = fresh.noDelete;
  t->newEntFlag = fresh.newEntFlag;
  t->capStyle = fresh.capStyle;
  t->joinStyle = fresh.joinStyle;
  t->dashes = fresh.dashes;
  t->typeCode = fresh.typeCode;
  t->reservedShort = fresh.reservedShort;
  if (!t->entText.empty() || !fresh.entText.empty()) t->entText = fresh.entText;
  t->EntCode = fresh.EntCode;
  t->excludesAllowed = fresh.excludesAllowed;
  t->note = fresh.note;
}

bool TDrawCells::drawcells(TCadRect* r) {
  if (r == nullptr || !r->valid()) return false;
  const TPointXY d = cellData.Dimensions();
  if (d.getX() < 1e-8 || d.getY() < 1e-8) return false;
  const TPointXY corners[4] = {r->MaxPtVal(), r->MinPtVal(), TPointXY(r->MinX(), r->MaxY()),
                               TPointXY(r->MaxX(), r->MinY())};
  cellrec hi, lo, c3, c4;
  for (const TPointXY& corner : corners) {
    if (CalcPointCell(&hi, corner) == kNoCell) return false;
  }
  setCornerCells(r, &hi, &lo, &c3, &c4);
  if (ExcessiveCells(&hi, &lo)) return false;
  DrawCells2(&hi, &lo);
  ExteriorLabels(&hi, &lo, &c3, &c4);
  if (cellData.InteriorLabels) InteriorLabels(&hi, &lo);
  return true;
}

double TDrawCells::angle() {
  return cellData.get_angle(false);
}

// The extent of a cell along x and y, whatever the quarter the grid is
// turned into: without the absolute values a grid turned past 90 degrees
// gets no size at all, and its labels none either.
double TDrawCells::Xdim() {
  const double a = angle();
  return cellData.DimX_cord() * std::fabs(std::cos(a)) +
         cellData.DimY_cord() * std::fabs(std::sin(a));
}

double TDrawCells::Ydim() {
  const double a = angle();
  return cellData.DimX_cord() * std::fabs(std::sin(a)) +
         cellData.DimY_cord() * std::fabs(std::cos(a));
}

bool TDrawCells::BorderX(char flags) {
  return flags == 1 || flags == 3;
}

bool TDrawCells::BorderY(char flags) {
  return flags == 2 || flags == 3;
}

void TDrawCells::setCornerCells2(cellrec p, cellrec* hi, cellrec* lo, bool init, char flags) {
  if (hi == nullptr || lo == nullptr) return;
  if (init || p.row > hi->row) {
    hi->row = p.row;
    if (BorderY(flags) && hi->row < 1) hi->row -= 1;
  }
  if (init || p.row < lo->row) {
    lo->row = p.row;
    if (BorderY(flags) && lo->row >= 0) lo->row += 1;
  }
  if (init || p.col < lo->col) {
    lo->col = p.col;
    if (BorderX(flags) && lo->col >= 0) lo->col += 1;
  }
  if (init || p.col > hi->col) {
    hi->col = p.col;
    if (BorderX(flags) && hi->col < 1) hi->col -= 1;
  }
}

void TDrawCells::ParseDescriptor(const std::string& source, descrfield* fields) {
  if (fields == nullptr) return;
  std::string text(source);
  for (char& ch : text) ch = AsciiUpper(ch);
  int n = 0;
  std::size_t i = 0;
  while (i < text.size() && n < kFieldEntries - 1) {
    const char ch = text[i++];
    descrfield& f = fields[n];
    f.text.clear();
    f.width = 0;
    if (ch == '"' || ch == '\'') {
      const std::size_t close = text.find_first_of("\"'", i);
      f.kind = descrfield::dfLiteral;
      f.text = text.substr(i, close == std::string::npos ? std::string::npos : close - i);
      f.width = static_cast<std::int32_t>(f.text.size());
      i = close == std::string::npos ? text.size() : close + 1;
    } else if (ch == 'X' || ch == 'Y') {
      const std::size_t comma = text.find(',', i);
      const std::string width =
          text.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
      i = comma == std::string::npos ? text.size() : comma + 1;
      f.kind = ch == 'X' ? descrfield::dfColumn : descrfield::dfRow;
      const long w = StrToI(width, 10);
      f.width = static_cast<std::int32_t>(std::max(0L, std::min<long>(w, kMaxNumberWidth)));
    } else if (ch == 'N' || ch == 'S') {
      f.kind = descrfield::dfNorthSouth;
    } else if (ch == 'E' || ch == 'W') {
      f.kind = descrfield::dfEastWest;
    } else {
      continue;
    }
    ++n;
  }
  fields[n] = descrfield();
}

int TDrawCells::TotalWidth(const descrfield* fields) {
  if (fields == nullptr) return 0;
  std::int64_t total = 0;
  for (int i = 0; i < kFieldEntries && fields[i].kind != descrfield::dfEnd; ++i) {
    const bool letter =
        fields[i].kind == descrfield::dfNorthSouth || fields[i].kind == descrfield::dfEastWest;
    total += letter ? 1 : std::max(0, fields[i].width);
  }
  return static_cast<int>(std::min<std::int64_t>(total, INT32_MAX));
}

inline WuxDrawEnt* TDrawCells::TakeChild(const std::type_info& kind) {
  if (rebuild == nullptr || rebuild->grid != this || rebuild->next == nullptr) return nullptr;
  WuxDrawEnt* e = rebuild->next;
  // A child of another kind, or one that cannot be put back to a new one's
  // state, ends the taking: it and those after it are deleted, and new
  // children follow the ones taken.
  if (typeid(*e) != kind ||
      (kind == typeid(TwuxCadCellLabel) ? !TakeableLabel(e)
                                        : e->gradientExists() || e->getExcludeFirst() != nullptr ||
                                              e->get_noDelete() || !OwnPoints(e) || HasMatrix(e))) {
    DropChildrenFrom(e);
    rebuild->next = nullptr;
    return nullptr;
  }
  rebuild->next = e->NextEnt();
  return e;
}

inline bool TDrawCells::TakeableLabel(WuxDrawEnt* e) {
  // The checks of any other child, read from the fields the label's class
  // answers them from, and OwnPoints over a text's three points (a plain
  // point is never shared).
  WuxDrawText* t = static_cast<TwuxCadCellLabel*>(e);
  if (t->gradient != nullptr || t->noDelete || t->matrix != nullptr ||
      (t->excludes != nullptr && t->getExcludeFirst() != nullptr)) {
    return false;
  }
  rebuild->plainLabel = AllPlain({t->centre, t->maxDim, t->anglePoint, t->startOffset, t->textDim});
  if (rebuild->plainLabel) return true;
  for (TPointXY0* p : {t->centre, t->anglePoint, t->maxDim}) {
    if (p != nullptr && !PlainXY::Is(p) && p->IsShared()) return false;
  }
  return true;
}

inline void TDrawCells::TakenAsAdded() {
  // What adding a new child does to the grid, which a second child taken
  // by the same build does not change.
  if (rebuild->taken) return;
  rebuild->taken = true;
  ResetExtents();
  set_NewEntFlag();
}

void TDrawCells::DropChildrenFrom(WuxDrawEnt* e) {
  while (e != nullptr) {
    WuxDrawEnt* after = e->NextEnt();
    EntList()->DeleteOneM(children, e, false);
    e = after;
  }
}

TPointXY TDrawCells::ColumnStep() {
  const double w = cellData.DimX_cord();
  return TPointXY(std::cos(angle()) * w, std::sin(angle()) * w);
}

TPointXY TDrawCells::RowStep() {
  const double h = cellData.DimY_cord();
  return TPointXY(-std::sin(angle()) * h, std::cos(angle()) * h);
}

// ---- Drawing what a build made ------------------------------------------------

namespace {

// The low and high value of a box side from its first corner a and its
// second b, as a rectangle takes them (a NaN first corner stays).
struct Span {
  Span(double a, double b) : lo(a), hi(a) {
    if (lo > b) lo = b;
    if (hi < b) hi = b;
  }
  double Length() const { return std::fabs(hi - lo); }

  double lo;
  double hi;
};

// TCadRect::valid of the finite rectangle of corners (x0, y0) and (x1, y1):
// the distance between them beyond the distance tolerance. A plane distance
// is never shorter than the longer side when neither side is not a number
// and the longer one's square does not underflow, so that a side longer
// than the tolerance settles it.
bool ValidBox(double x0, double y0, double x1, double y1) {
  const double dx = std::fabs(x1 - x0), dy = std::fabs(y1 - y0);
  const double longer = dx > dy ? dx : dy;
  if (!TPoint2D::longlat && !std::isnan(dx) && !std::isnan(dy) &&
      longer > TPoint2D::distTolerance && longer > 1e-150) {
    return true;
  }
  return PointDistance(x1, y1, x0, y0) > TPoint2D::distTolerance;
}

// A device point in the surface's user coordinates.
TPointXY DeviceToUser(Tvgintf* surface, const TPointXY0& p) {
  return surface->device_to_user(p);
}

// The window's span along x from its device corners' drawing points, asked
// as the arguments of one call as WuxDrawing::CurrentWindow asks them.
Span WindowSpan(const TPointXY& min, const TPointXY& max) {
  return Span(PlainXY::X(&min), PlainXY::X(&max));
}

}  // namespace

// The text's ScaleToMeasure, taken from the frame's last one when it was of
// the same measure and box. Only a complete one is kept: one that found a
// scale and set both start offsets.
inline void TDrawCells::MeasureLabel(WuxDrawText* t, bool plain, double boxX, double boxY,
                                     const TPointXY& measured, LabelFrame& frame) {
  LabelFrame::Scaled& last = frame.scaled;
  const double measuredX = PlainXY::X(&measured), measuredY = PlainXY::Y(&measured);
  if (last.known && last.measuredX == measuredX && last.measuredY == measuredY &&
      last.boxX == boxX && last.boxY == boxY && last.horz == t->horzFlag &&
      last.vert == t->vertFlag) {
    t->scale = last.scale;
    t->scaleValid = true;
    PlainXY::Set(t->textDim, plain, last.textX, last.textY);
    PlainXY::Set(t->startOffset, plain, last.startX, last.startY);
    return;
  }
  t->ScaleToMeasure(measured);
  last.known =
      t->scaleValid && t->horzFlag >= 0 && t->horzFlag <= 2 && t->vertFlag >= 0 && t->vertFlag <= 2;
  if (!last.known) return;
  last.measuredX = measuredX;
  last.measuredY = measuredY;
  last.boxX = boxX;
  last.boxY = boxY;
  last.horz = t->horzFlag;
  last.vert = t->vertFlag;
  last.scale = t->scale;
  last.textX = t->textDim->getX();
  last.textY = t->textDim->getY();
  last.startX = t->startOffset->getX();
  last.startY = t->startOffset->getY();
}

// The text's get_angle, its centre at (x, y) and its direction point at
// (towardsX, towardsY). The angle towards a direction point straight to the
// right is the same for every label of the frame: asked once.
inline double TDrawCells::LabelAngle(WuxDrawText* t, double x, double y, double towardsX,
                                     double towardsY, LabelFrame& frame) {
  const double dx = towardsX - x;
  const double dy = towardsY - y;
  if (dy != 0.0 || !(dx > wux::kZeroTol)) return t->get_angle();
  const int sign = std::signbit(dy) ? 1 : 0;
  if (!frame.levelKnown[sign]) {
    frame.levelAngle[sign] = t->get_angle();
    frame.levelKnown[sign] = true;
  }
  return frame.levelAngle[sign];
}

void TDrawCells::DrawBuilt() {
  displayed = nullptr;
  LabelFrame frame{get_vgintf(), get_drawing()};
  for (WuxDrawEnt* child = get_firstEnt(); child != nullptr; child = child->NextEnt()) {
    DrawChild(child, false, frame);
  }
  FinishBuiltDraw(frame);
}

void TDrawCells::StartBuiltDraw(LabelFrame& frame) {
  frame.started = true;
  // Labels of an exclusion draw otherwise, and so they do while rectangles
  // are gathered turned or on a surface measuring texts from their top line.
  frame.labels = frame.drawing != nullptr && !IsExclusion() && !TCadRect::rotateFlag &&
                 frame.surface->get_TextStartPos() != 2;
  if (!frame.labels) return;
  frame.drawingSurface = frame.drawing->get_vgintf();
  frame.zoom = frame.drawing->ZoomFactor();
  frame.flipY = TPoint2D::get_FlipY();
  frame.onPath = frame.surface->OnPath();
  frame.topLeft = frame.surface->TopLeft_client();
  frame.miterJoin = frame.surface->get_MiterJoin();
  frame.extentsAngle = TCadRect::get_Angle();
  if (ColorFlag() == cfOwnColor) {
    frame.colourSurface = PassSurface();
    frame.colour = get_color();
  }
  frame.ownWidth = typeid(*frame.drawing) == typeid(WuxDrawing);
  if (frame.ownWidth) frame.defaultWidth = frame.drawing->DefaultWidth();
  // The labels' own DashDefault.
  frame.defaultDashes = WuxDrawEnt::DashDefault();
}

inline void TDrawCells::DrawChild(WuxDrawEnt* child, bool plain, LabelFrame& frame) {
  if (!frame.started) StartBuiltDraw(frame);
  if (frame.labels && typeid(*child) == typeid(TwuxCadCellLabel)) {
    WuxDrawText* t = static_cast<TwuxCadCellLabel*>(child);
    if (DrawBuiltLabel(static_cast<TwuxCadCellLabel*>(child), plain, frame)) {
      // PushDisplayed, whose change for picking is noted when the draw ends.
      t->nextDisplayed = frame.chain;
      frame.chain = child;
    }
  } else if (child->Draw()) {
    displayed = frame.chain;
    PushDisplayed(child);
    frame.chain = displayed;
    displayed = nullptr;
  }
}

inline void TDrawCells::DrawPut(WuxDrawEnt* child, bool plain) {
  if (rebuild != nullptr && rebuild->grid == this && rebuild->draw != nullptr) {
    DrawChild(child, plain, *static_cast<LabelFrame*>(rebuild->draw));
  }
}

void TDrawCells::FinishBuiltDraw(LabelFrame& frame) {
  if (!frame.started) StartBuiltDraw(frame);
  displayed = frame.chain;
  // The labels' extents and the displayed chain have changed.
  WuxPickIndex::NoteChange();
  for (WuxDrawEnt* e = getExcludeFirst(); e != nullptr; e = e->getExcludeNext()) e->Draw();
}

// A new label's draw (WuxDrawEnt::Draw with the text's and the label's
// steps) with the same surface calls in the same order, and the label left
// as that draw leaves it.
inline bool TDrawCells::DrawBuiltLabel(TwuxCadCellLabel* label, bool plainKnown,
                                       LabelFrame& frame) {
  WuxDrawText* t = label;
  if (t->hide || t->matrix != nullptr || t->gradient != nullptr ||
      (t->excludes != nullptr && t->getExcludeFirst() != nullptr) ||
      (t->dashes != nullptr && t->dashes != frame.defaultDashes && t->dashes_use()) ||
      t->extentsValid || t->scaleValid) {
    return label->Draw();
  }
  const bool plain =
      plainKnown || AllPlain({t->centre, t->maxDim, t->anglePoint, t->startOffset, t->textDim});
  // The centre, box and direction point, read in place when plain.
  double cx, cy, boxX, boxY, towardsX, towardsY;
  PlainXY::Get(t->centre, plain, &cx, &cy);
  PlainXY::Get(t->maxDim, plain, &boxX, &boxY);
  PlainXY::Get(t->anglePoint, plain, &towardsX, &towardsY);
  if (!(boxY > 1e-8)) return label->Draw();
  Tvgintf* surface = frame.surface;

  // okToDraw: measured, then placed (SetExtents).
  MeasureLabel(t, plain, boxX, boxY, surface->get_textDim(t->text, t->fontInfo, 0), frame);
  const double a = LabelAngle(t, cx, cy, towardsX, towardsY, frame);
  // The start offset and the measured size.
  double offsetX, offsetY, dimX, dimY;
  PlainXY::Get(t->startOffset, plain, &offsetX, &offsetY);
  PlainXY::Get(t->textDim, plain, &dimX, &dimY);
  const double startX = offsetX + cx, startY = offsetY + cy;
  const double h = frame.flipY ? dimY : -dimY;
  const double endX = startX + dimX, endY = startY + h;
  // The box of start and end as TCadRect::SetPoints makes it, turned by the
  // text's angle about its middle.
  const Span across(startX, endX), up(startY, endY);
  bool valid = false;
  if (a == 0.0) {
    PlainXY::Put(&RectFields::Min(t->extents), across.lo, up.lo);
    PlainXY::Put(&RectFields::Max(t->extents), across.hi, up.hi);
    RectFields::Infinite(t->extents) = false;
    valid = ValidBox(across.lo, up.lo, across.hi, up.hi);
  } else {
    const TCadRect box(TPointXY(startX, startY), TPointXY(endX, endY));
    TPointXY mid;
    box.MidPoint(&mid);
    t->extents = box.Rotate(mid, a);
    valid = t->extents.valid();
  }
  // set_ExtentsValid, whose change for picking is noted once a frame.
  t->extentsValid = valid;
  t->extentsAngle = frame.extentsAngle;
  if (!valid) return false;

  // TwuxCadCellLabel::smallDraw: isSmall asks the device size of the
  // extents, then the window is taken as WuxDrawing::CurrentWindow takes it.
  if (!frame.onPath) {
    surface->user_to_device_distance(a == 0.0
                                         ? frame.Plain(across.Length(), up.Length())
                                         : frame.Plain(t->extents.Width(), t->extents.Height()));
  }
  TCadRect display = frame.drawingSurface->GetPanelRect();
  const Span window = WindowSpan(DeviceToUser(frame.drawingSurface, RectFields::Min(display)),
                                 DeviceToUser(frame.drawingSurface, RectFields::Max(display)));
  if (window.Length() < 2 * boxX) return true;

  // SetStrokeParams.
  if (t->colorFlag == cfOwnerColor && frame.colourSurface != nullptr) {
    frame.colourSurface->set_color(frame.colour);
  } else if (t->colorFlag == cfOwnerColor) {
    ImplementColor();
  } else {
    t->ImplementColor();
  }
  if (std::fabs(t->width) < 1e-8) {
    t->width = frame.ownWidth ? frame.defaultWidth : frame.drawing->DefaultWidth();
  }
  if (!use_containsPtWidth) {
    if (frame.ownWidth) {
      // WuxDrawing::SetLineWidth.
      float w = t->width;
      if (std::fabs(w) < 1e-8f) w = frame.defaultWidth;
      if (w < 0.0f) w = static_cast<float>(-frame.zoom) * w;
      frame.drawingSurface->set_line_width(w);
    } else {
      frame.drawing->SetLineWidth(t->width);
    }
  }
  surface->set_dash(nullptr, 0, 0);
  surface->set_line_cap(t->capStyle);
  surface->set_line_join(t->joinStyle < 0 ? frame.miterJoin : t->joinStyle);

  // The text's DrawEnt.
  frame.drawingSurface->user_to_device_distance(frame.unit);
  frame.drawingSurface->device_to_user(frame.topLeft);
  const bool measured = t->scaleValid;
  const double s = measured ? t->scale : t->set_scale();
  if (!measured) t->set_Justification();
  surface->save_context();
  surface->draw_translate(frame.OnSurface(cx, cy));
  if (!frame.onPath) {
    // A start turned by an angle of exactly 0 is the start itself.
    if (a == 0.0) {
      surface->move_to(frame.OnSurface(offsetX, offsetY));
      PlainXY::Put(&SurfaceFields::PathStart(*surface), offsetX, offsetY);
    } else {
      const TPointXY p = t->startPt(a);
      surface->move_to(frame.OnSurface(p.getX(), p.getY()));
      surface->set_PathStart(p);
    }
  }
  surface->identity_matrix();
  surface->draw_rotate(-a);
  const double factor = s / frame.zoom;
  surface->draw_scale(factor, factor);
  surface->show_text(t->text, t->fontInfo);
  surface->restore_context();
  t->newEntFlag = false;

  // Stroke.
  if (!frame.onPath) {
    surface->set_fill_rule(1);
    if (t->fill) {
      surface->draw_fill();
    } else {
      surface->draw_stroke();
    }
  }
  return true;
}

// ---- Labels --------------------------------------------------------------------

TwuxCadCellLabel::TwuxCadCellLabel(std::string text, const TPointXY0& position,
                                   const TPointXY0& size) {
  setpoints(position, size, true);
  setStr(std::move(text));
}

bool TwuxCadCellLabel::smallDraw() {
  TPointXY size, deviceSize;
  if (isSmall(&size, &deviceSize)) return true;
  WuxDrawing* drawing = get_drawing();
  return drawing != nullptr && drawing->CurrentWindow().Width() < 2 * maxdimPt().getX();
}

bool TwuxCadCellLabel::ContainsPt(const TPointXY0&, bool) {
  return false;
}
