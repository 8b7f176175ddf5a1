/*
 * Stores a cell grid's settings. The constructor and Reset load the same defaults. An empty cell
 * descriptor falls back to DefaultCellDescript(). The angle is kept in radians and converted on
 * request. Cell sizes in coordinates divide the stored distances by TPoint2D's unit distances.
 */
#include "TCellData.h"

#include "TPoint2D.h"

namespace {
// set_angle(90, true) stores about 1.5708; get_angle(…, true) divides it back to 90.
constexpr double kRadiansPerDegree = 0.017453292519943295;
}  // namespace

TCellData::TCellData()
    : CellDescript(DefaultCellDescript()),
      angle(0.0),
      gridExtents(TPointXY(0, 0), TPointXY(0, 0)),
      GridFlag(false),
      InteriorLabels(true),
      CellFlag(false),
      MaxCells(1000000),
      MinCellPixels(10) {
  // Reset loads the same defaults as the initialisers and uses the setters, so the descriptor and
  // extents follow their setters' rules.
  Reset();
  InteriorLabels = true;
}

TCellData::~TCellData() = default;

void TCellData::Reset() {
  GridFlag = false;
  CellFlag = false;
  angle = 0.0;
  dimensions.SetXY(0, 0);
  set_CellDescript("");
  MaxCells = 1000000;
  // A zero rectangle, whose infinite flag is copied along with its corners.
  set_GridExtents(TCadRect(TPointXY(0, 0), TPointXY(0, 0)));
  MinCellPixels = 10;
}

void TCellData::set_Dimensions(const TPointXY0& d) {
  dimensions.CopyXY(d);
}

void TCellData::SetOrigin(const TPointXY0& p) {
  origin.CopyXY(p);
}

void TCellData::set_Extents(TCadRect r) {
  set_GridExtents(r);
}

void TCellData::set_CellDescript(std::string text) {
  // An empty text stores the default descriptor; any other text is moved in.
  CellDescript = text.empty() ? std::string(DefaultCellDescript()) : std::move(text);
}

std::string TCellData::get_CellDescript() {
  return CellDescript;
}

double TCellData::get_angle(bool degrees) {
  return degrees ? angle / kRadiansPerDegree : angle;
}

void TCellData::set_angle(double a, bool degrees) {
  angle = degrees ? a * kRadiansPerDegree : a;
}

void TCellData::set_GridExtents(TCadRect r) {
  // Copies into the stored rectangle through MinPt/MaxPt instead of replacing it, so the corners
  // change in place.
  gridExtents.MinPt()->CopyXY(r.MinPtVal());
  gridExtents.MaxPt()->CopyXY(r.MaxPtVal());
  gridExtents.set_InfinExtents(r.InfinExtents());
}

TCadRect* TCellData::GridExtents() {
  return &gridExtents;
}

double TCellData::DimX_cord() {
  // A cell 10 distance units wide with UnitDistX() of 2 is 5 coordinates wide.
  return dimensions.getX() / TPoint2D::UnitDistX();
}

double TCellData::DimY_cord() {
  return dimensions.getY() / TPoint2D::UnitDistY();
}

TPointXY TCellData::Origin() {
  return origin;
}

TPointXY TCellData::Dimensions() {
  return dimensions;
}

bool TCellData::InfinExtents() {
  return gridExtents.InfinExtents();
}

void TCellData::set_InfinExtents(bool on) {
  gridExtents.set_InfinExtents(on);
}

// Points into gridExtents; usable only while this object lives.
TPointXY0* TCellData::MinPt() {
  return gridExtents.MinPt();
}

TPointXY0* TCellData::MaxPt() {
  return gridExtents.MaxPt();
}
