/*
 * Implements view options whose own members are copied, reset and saved with the project. Flip-y,
 * long-lat, the tolerances and the distance units live in TPoint2D's process-wide settings
 * instead. saveOptions copies another object's options and then records those settings in the
 * saved members; restoreOptions copies this object's options outward and writes the recorded
 * settings back. TgisOptions adds a clamped point radius and a white-to-black colour with an on
 * flag.
 */
#include "TvgOptions.h"

#include "TPoint2D.h"

TvgOptions::TvgOptions()
    : savedDistTolerance(TPoint2D::distTolerance),
      savedDistToleranceLonLat(TPoint2D::distTolerance_cordlonlat) {}

TvgOptions::~TvgOptions() = default;

bool TvgOptions::get_FlipY() {
  return TPoint2D::get_FlipY();
}

void TvgOptions::set_FlipY(bool on) {
  TPoint2D::set_FlipY(on);
}

bool TvgOptions::get_lonlat() {
  return TPoint2D::get_longlat();
}

void TvgOptions::set_lonlat(bool on) {
  TPoint2D::set_longlat(on);
}

bool TvgOptions::WhiteBkgrnd() {
  return backgroundColor == kWhite;
}

void TvgOptions::Reset() {
  SelectFill = true;
  SnapOn = false;
  WhiteToBlack = true;
  ImageSuppress = false;
  SnapValue = 3.0;
  SpareValue = 1.2;
  // The black constant is already opaque, so the value needs no alpha adjustment.
  backgroundColor = kBlack;
  savedFlipY = true;
  unSavedLimit = 5;
}

void TvgOptions::set_WhiteBkgrnd(bool white) {
  set_BackgrndColor(white ? kWhite : kBlack);
}

std::uint32_t TvgOptions::get_BackgrndColor() {
  return backgroundColor;
}

void TvgOptions::set_BackgrndColor(std::uint32_t colour) {
  // Or-ing in the alpha byte makes every stored colour opaque: 0x00FF0000 becomes 0xFFFF0000, and
  // 0x00FFFFFF becomes opaque white, so WhiteBkgrnd then holds.
  backgroundColor = colour | kBlack;
}

void TvgOptions::saveOptions(TvgOptions* from) {
  // The copy brings from's saved members too; the lines below overwrite them with the current
  // settings.
  if (from != nullptr && from != this) TvgOptions::operator=(*from);
  // The plane and the long-lat tolerance are separate settings: each is
  // kept, so that restoring in either mode changes neither.
  savedDistTolerance = TPoint2D::distTolerance;
  savedDistToleranceLonLat = TPoint2D::distTolerance_cordlonlat;
  savedFlipY = TPoint2D::get_FlipY();
  savedLonLat = TPoint2D::get_longlat();
  savedDistUnits = TPoint2D::getDistStr();
  // The name is empty for miles, kilometres and no unit; the code tells
  // them apart.
  savedDistUnitCode = TPoint2D::distUnits;
}

void TvgOptions::restoreOptions(TvgOptions* to) {
  // The qualified assignment copies only the TvgOptions part, so a TgisOptions target keeps its
  // radius and colour.
  if (to != nullptr && to != this) to->TvgOptions::operator=(*this);
  TPoint2D::set_distTolerance(savedDistTolerance);
  TPoint2D::distTolerance_cordlonlat = savedDistToleranceLonLat;
  TPoint2D::set_FlipY(savedFlipY);
  TPoint2D::set_longlat(savedLonLat);
  // A code of -1 means no save has set one, and the unit is then set by its saved name instead.
  if (savedDistUnitCode >= 0)
    TPoint2D::setDistUnits(savedDistUnitCode);
  else
    TPoint2D::setDistUnitsStr(savedDistUnits);
}

int TvgOptions::UnSavedLimit() {
  return unSavedLimit;
}

void TvgOptions::set_UnSavedLimit(int limit) {
  unSavedLimit = limit;
}

TgisOptions::TgisOptions() = default;

void TgisOptions::set_PtRadius(double radius) {
  // E.g. 0.5 gives 4, while 2.5 is kept.
  ptRadius = radius < 1.0 ? 4.0 : radius;
}

double TgisOptions::PtRadius() {
  return ptRadius;
}

std::uint32_t TgisOptions::WhiteToBlackColor() {
  return whiteToBlackColor;
}

void TgisOptions::set_WhiteToBlackColor(std::uint32_t colour) {
  whiteToBlackOn = true;
  // Both 1 and its opaque form pick the stored default; any other colour is kept, and opaque black
  // alone switches the feature off.
  if (colour == 1u || colour == (kBlack | 1u)) {
    whiteToBlackColor = defaultWhiteToBlackColor;
  } else {
    whiteToBlackColor = colour;
    if (colour == kBlack) whiteToBlackOn = false;
  }
}

bool TgisOptions::WhiteToBlackColorOn() {
  return whiteToBlackOn;
}
