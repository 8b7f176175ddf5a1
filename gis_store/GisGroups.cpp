/*
 * Keeps the store settings of point and polygon groups and builds multi-part polygon features. In
 * parts mode AddPoly_parts passes each part to AddMultiPoly, which holds the largest so far in
 * mainPart and adds the rest under derived ids; AddPendingPart adds the held part when the id
 * changes or the mode ends.
 */
#include "GisGroups.h"

TPtGroup_gis::TPtGroup_gis() = default;

std::uint32_t TPtGroup_gis::Color() {
  return color;
}

void TPtGroup_gis::set_Color(std::uint32_t colour) {
  color = colour;
}

void TPtGroup_gis::CopyOptions_gis(TPtGroup_gis* target) {
  if (target == nullptr) return;
  CopyOptions(target);
  target->set_Color(color);
}

void TPtGroup_gis::set_GroupCode(int code) {
  groupCode = code;
}

int TPtGroup_gis::GroupCode() {
  return groupCode;
}

TPolyGroup_gis::TPolyGroup_gis(GisDataTypes type, TRecordsNav0<TGisPolygon0, std::string>* nav,
                               bool own)
    : TPolyGroup(type, nav, own) {}

TPolyGroup_gis::~TPolyGroup_gis() {
  delete mainPart;
}

bool TPolyGroup_gis::AddOrDelete(TGisPolygon0* polygon, const std::string& id) {
  if (AddPoly(polygon, id)) return true;
  delete polygon;
  return false;
}

void TPolyGroup_gis::AddPendingPart() {
  TGisPolygon0* part = mainPart;
  mainPart = nullptr;
  mainPartArea = 0.0;
  // mainPart is cleared before the add, so a refused part is deleted once and not again by the
  // destructor.
  if (part != nullptr) AddOrDelete(part, partId);
}

bool TPolyGroup_gis::AddMultiPoly(TGisPolygon0* polygon, std::string id) {
  // The extents decide which part is the main one, not the polygon's own
  // area.
  TCadRect0* extents = polygon->GetExtents();
  const double area = extents != nullptr ? extents->CalcArea() : 0.0;
  const std::string name = id + "_Part" + std::to_string(partCounter);
  ++partCounter;
  // E.g. parts of id F with areas 4 then 9: the 4 is held, then the 9 displaces it and the 4 is
  // added as F_Part1; the flush later adds the 9 as F.
  if (area < mainPartArea) return AddOrDelete(polygon, name);
  TGisPolygon0* displaced = mainPart;
  mainPartArea = area;
  mainPart = polygon;
  return displaced == nullptr || AddOrDelete(displaced, name);
}

void TPolyGroup_gis::StartAdds_parts() {
  AddPendingPart();
  partId.clear();
  partCounter = 0;
}

void TPolyGroup_gis::FinishAdds_parts() {
  AddPendingPart();
  // -1 turns parts mode off, so later parts go straight to AddPoly.
  partCounter = -1;
}

bool TPolyGroup_gis::AddPoly_parts(TGisPolygon0* polygon, std::string id) {
  if (polygon == nullptr) return false;
  if (partCounter < 0) return AddOrDelete(polygon, id);
  if (id != partId && mainPart != nullptr) {
    AddPendingPart();
    partCounter = 0;
  }
  const bool added = AddMultiPoly(polygon, id);
  partId = std::move(id);
  return added;
}

double TPolyGroup_gis::LabelSize() {
  return labelSize;
}

void TPolyGroup_gis::set_LabelSize(double size) {
  labelSize = size;
}

std::uint32_t TPolyGroup_gis::Color() {
  return color;
}

void TPolyGroup_gis::set_Color(std::uint32_t colour) {
  color = colour;
}

bool TPolyGroup_gis::Fill() {
  return fill;
}

void TPolyGroup_gis::set_Fill(bool on) {
  fill = on;
}

void TPolyGroup_gis::set_GroupCode(int code) {
  groupCode = code;
}

int TPolyGroup_gis::GroupCode() {
  return groupCode;
}
