#pragma once

#include <cstdint>
#include <string>

#include "WuxGISExport.h"

// The settings of one drawing or map view that the stores save with a
// project: background, snapping, select fill, white-to-black and the number
// of unsaved changes before a save prompt. The flip-y, long-lat, tolerance
// and unit operations read and set the process-wide point settings, not
// members. saveOptions takes a snapshot of those settings beside a copy of
// the options, restoreOptions puts both back.
class WUXGIS_API TvgOptions {
 public:
  TvgOptions();
  // Copies every member, the snapshot too.
  TvgOptions(const TvgOptions&) = default;
  TvgOptions& operator=(const TvgOptions&) = default;
  virtual ~TvgOptions();

  virtual bool get_FlipY();
  virtual void set_FlipY(bool on);
  virtual bool get_lonlat();
  virtual void set_lonlat(bool on);
  // True for opaque white.
  virtual bool WhiteBkgrnd();
  // The defaults of every option; the saved tolerances, long-lat mode and
  // unit stay.
  virtual void Reset();
  virtual void set_WhiteBkgrnd(bool white);
  virtual std::uint32_t get_BackgrndColor();
  // Stored opaque: the alpha byte becomes 255.
  virtual void set_BackgrndColor(std::uint32_t colour);
  // Copies from's options (a null from copies nothing), then takes the
  // snapshot of the point settings: both tolerances, flip-y, long-lat mode,
  // the unit's name and its code.
  virtual void saveOptions(TvgOptions* from);
  // Copies this object's options into to (when given), then puts the
  // snapshot back, each tolerance into its own setting and the unit by its
  // code (by its name when no code was saved).
  virtual void restoreOptions(TvgOptions* to);
  virtual int UnSavedLimit();
  virtual void set_UnSavedLimit(int limit);

 protected:
  double savedDistTolerance;
  bool savedFlipY = true;
  bool savedLonLat = false;
  std::string savedDistUnits;
  std::uint32_t backgroundColor = kBlack;
  std::int32_t unSavedLimit = 5;

 public:
  bool SelectFill = true;
  bool SnapOn = false;
  bool WhiteToBlack = true;
  bool ImageSuppress = false;
  double SnapValue = 3.0;
  // Kept, copied and reset with the options; no operation reads it.
  double SpareValue = 1.2;

 protected:
  // The long-lat coordinate tolerance and the distance-unit code at the
  // last saveOptions; a code of -1 means none was saved.
  double savedDistToleranceLonLat;
  std::int32_t savedDistUnitCode = -1;

  static constexpr std::uint32_t kBlack = 0xFF000000u;
  static constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
};

// The options of a GIS view: also the radius points are drawn with and the
// colour white features turn to on a white background.
class WUXGIS_API TgisOptions : public TvgOptions {
 public:
  TgisOptions();
  TgisOptions(const TgisOptions&) = default;
  TgisOptions& operator=(const TgisOptions&) = default;

  // A radius below 1 gives 4.
  virtual void set_PtRadius(double radius);
  virtual double PtRadius();
  virtual std::uint32_t WhiteToBlackColor();
  // Switches white-to-black on: 1 and 0xFF000001 select the default colour;
  // 0xFF000000 is stored and switches it off again.
  virtual void set_WhiteToBlackColor(std::uint32_t colour);
  virtual bool WhiteToBlackColorOn();

 private:
  double ptRadius = 4.0;
  std::uint32_t whiteToBlackColor = kDefaultWhiteToBlack;
  std::uint32_t defaultWhiteToBlackColor = kDefaultWhiteToBlack;
  bool whiteToBlackOn = true;

  static constexpr std::uint32_t kDefaultWhiteToBlack = 0xFF7700u;
};
