#pragma once

#include <cstdint>
#include <string>

#include "TCadRect.h"
#include "WuxGISExport.h"

class TAngleDisplayOptions;
class TgisOptions;
class TvgOptions;

// The background image of a view: its id and extents, and values the
// applications keep with it and read and write directly.
class WUXGIS_API Timagedata {
 public:
  Timagedata();
  Timagedata(const Timagedata&) = default;
  Timagedata& operator=(const Timagedata&) = default;

  // Id, flags and the first text emptied, extents null, Value 3, IntValue
  // 0; Text2 stays.
  virtual void Reset();
  virtual ~Timagedata();
  virtual std::string ImageID();
  virtual void set_ImageID(std::string id);
  // The rectangle of the two corners, in either order.
  virtual void setExtents(double x1, double y1, double x2, double y2);
  // Every member of from (nothing for a null from).
  virtual void copyData(Timagedata* from);

 private:
  std::string imageID;

 public:
  bool Flag1 = false;
  TCadRect Extents;
  bool Flag2 = false;
  std::string Text1;
  std::string Text2;
  double Value = 3.0;
  std::int64_t IntValue = 0;
};

// The CAD drawing shown under GIS or network data: its directory, its name
// and whether it is drawn.
class WUXGIS_API TCadDrawingData final {
 public:
  virtual std::string CadDir();
  virtual std::string DrawingName();
  virtual bool DrawFlag();
  virtual void set_CadDir(std::string dir);
  virtual void set_DrawingName(std::string name);
  virtual void set_DrawFlag(bool on);

 private:
  std::string cadDir;
  std::string drawingName;
  bool drawFlag = false;
};

// The settings of one view: view options, background image and angle
// display, all owned and made with their defaults. The stores read and write
// them and never own a TvgData.
class WUXGIS_API TvgData {
 public:
  TvgData();
  TvgData(const TvgData&) = delete;
  TvgData& operator=(const TvgData&) = delete;
  virtual ~TvgData();

  // Takes options over and deletes the current ones; a null options, or the
  // current ones again, change nothing.
  virtual void set_vgOptions(TvgOptions* options);
  virtual TvgOptions* get_vgOptions();
  // As set_vgOptions, for the image data.
  virtual void set_imageData(Timagedata* data);
  virtual Timagedata* get_imageData();
  virtual TAngleDisplayOptions* AngleOptions();
  virtual void set_PromptSave(bool on);
  virtual bool PromptSave();

 protected:
  TvgOptions* vgOptions;
  Timagedata* imageData;
  TAngleDisplayOptions* angleOptions;
  bool promptSave = false;
};

// The settings of a GIS view: its view options are GIS options, and the
// height labels are drawn up to.
class WUXGIS_API TvgData_gis : public TvgData {
 public:
  TvgData_gis();

  // GIS options take both places. Other view options have their values
  // copied into the GIS options and are deleted, so get_vgOptions and
  // get_gisOptions always give the same object.
  void set_vgOptions(TvgOptions* options) override;
  virtual TgisOptions* get_gisOptions();
  // Within 1e-8 of zero stores 0.
  virtual void set_MaxHeight(double height);
  virtual double MaxHeight();

 private:
  TgisOptions* gisOptions;
  double maxHeight = 25.0;
};
