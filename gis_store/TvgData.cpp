/*
 * Holds per-view settings. Timagedata keeps the background image's id, extents and free values,
 * and TCadDrawingData keeps the CAD drawing's directory, name and draw flag. TvgData owns the view
 * options, image data and angle options it creates, deleting them on destruction or when a
 * replacement is handed over. TvgData_gis swaps the base's plain view options for GIS options when
 * it is made and keeps one options object in both pointers.
 */
#include "TvgData.h"

#include <cmath>

#include "TAngleDisplayOptions.h"
#include "TvgOptions.h"
#include "WuxConstants.h"

Timagedata::Timagedata() = default;

void Timagedata::Reset() {
  imageID.clear();
  Flag1 = false;
  Extents = TCadRect();
  Flag2 = false;
  Text1.clear();
  // Value goes back to its default of 3, the same as the member initializer.
  Value = 3.0;
  IntValue = 0;
}

Timagedata::~Timagedata() = default;

std::string Timagedata::ImageID() {
  return imageID;
}

void Timagedata::set_ImageID(std::string id) {
  imageID = std::move(id);
}

void Timagedata::setExtents(double x1, double y1, double x2, double y2) {
  Extents.SetPoints(TPointXY(x1, y1), TPointXY(x2, y2));
}

void Timagedata::copyData(Timagedata* from) {
  // Copy assignment takes every member, the private image id too; copying from itself is skipped.
  if (from != nullptr && from != this) *this = *from;
}

std::string TCadDrawingData::CadDir() {
  return cadDir;
}

std::string TCadDrawingData::DrawingName() {
  return drawingName;
}

bool TCadDrawingData::DrawFlag() {
  return drawFlag;
}

void TCadDrawingData::set_CadDir(std::string dir) {
  cadDir = std::move(dir);
}

void TCadDrawingData::set_DrawingName(std::string name) {
  drawingName = std::move(name);
}

void TCadDrawingData::set_DrawFlag(bool on) {
  drawFlag = on;
}

TvgData::TvgData()
    : vgOptions(new TvgOptions()),
      imageData(new Timagedata()),
      angleOptions(new TAngleDisplayOptions()) {}

TvgData::~TvgData() {
  delete vgOptions;
  delete imageData;
  delete angleOptions;
}

void TvgData::set_vgOptions(TvgOptions* options) {
  // Checking for the current pointer first keeps the object from being deleted and then kept.
  if (options == nullptr || options == vgOptions) return;
  delete vgOptions;
  vgOptions = options;
}

TvgOptions* TvgData::get_vgOptions() {
  return vgOptions;
}

void TvgData::set_imageData(Timagedata* data) {
  if (data == nullptr || data == imageData) return;
  delete imageData;
  imageData = data;
}

Timagedata* TvgData::get_imageData() {
  return imageData;
}

TAngleDisplayOptions* TvgData::AngleOptions() {
  return angleOptions;
}

void TvgData::set_PromptSave(bool on) {
  promptSave = on;
}

bool TvgData::PromptSave() {
  return promptSave;
}

TvgData_gis::TvgData_gis() : gisOptions(new TgisOptions()) {
  // The base constructor has already made plain view options. They are replaced so that both
  // pointers name the one GIS object, which the base destructor deletes.
  delete vgOptions;
  vgOptions = gisOptions;
}

void TvgData_gis::set_vgOptions(TvgOptions* options) {
  if (options == nullptr || options == vgOptions) return;
  if (auto* gis = dynamic_cast<TgisOptions*>(options)) {
    // The base setter deletes the old GIS options, which are the same object as vgOptions.
    TvgData::set_vgOptions(gis);
    gisOptions = gis;
    return;
  }
  // The caller passed ownership: its values are kept, the object goes.
  static_cast<TvgOptions&>(*gisOptions) = *options;
  delete options;
}

TgisOptions* TvgData_gis::get_gisOptions() {
  return gisOptions;
}

void TvgData_gis::set_MaxHeight(double height) {
  // E.g. 5e-9 and -5e-9 both store 0, while 0.5 is kept.
  maxHeight = std::fabs(height) <= wux::kZeroTol ? 0.0 : height;
}

double TvgData_gis::MaxHeight() {
  return maxHeight;
}
