#pragma once

#include <cstdint>
#include <string>

#include "TCadRect.h"
#include "TPointXY.h"
#include "WuxCairoExport.h"

// The parameters of a cell grid: origin, cell size (in distance units),
// angle, the rectangle it covers (infinite: whatever window is shown), the
// cell and label descriptors and the limits on what is drawn. The stores
// read and write it field by field; the grid itself does not read GridFlag
// or CellFlag.
class WUXCAIRO_API TCellData {
 public:
  TCellData();
  TCellData(const TCellData& other) = default;
  TCellData& operator=(const TCellData& other) = default;
  virtual ~TCellData();

  // Back to the defaults; InteriorLabels, Origin and the label descriptors
  // keep their values.
  virtual void Reset();
  virtual void set_Dimensions(const TPointXY0& d);
  virtual void SetOrigin(const TPointXY0& p);
  virtual void set_Extents(TCadRect r);
  // An empty text stores the default descriptor.
  virtual void set_CellDescript(std::string text);
  virtual std::string get_CellDescript();
  virtual double get_angle(bool degrees);
  virtual void set_angle(double a, bool degrees);
  // Both corners and the infinite flag.
  virtual void set_GridExtents(TCadRect r);
  virtual TCadRect* GridExtents();
  // Cell width and height in coordinates.
  virtual double DimX_cord();
  virtual double DimY_cord();
  virtual TPointXY Origin();
  virtual TPointXY Dimensions();
  virtual bool InfinExtents();
  virtual void set_InfinExtents(bool on);
  virtual TPointXY0* MinPt();
  virtual TPointXY0* MaxPt();

  // The descriptor an empty text stands for.
  static const char* DefaultCellDescript() { return "x1,\":\",y1"; }

  std::string CellDescript;
  double angle;
  TCadRect gridExtents;
  bool GridFlag;
  bool InteriorLabels;
  bool CellFlag;
  TPointXY dimensions;
  TPointXY origin;
  std::string ColDescript;
  std::string RowDescript;
  std::int32_t MaxCells;
  std::int32_t MinCellPixels;
};
