/*
 * The source side shared by the GIS adapters. It walks the point, polygon or line group of the
 * driver's data type and reuses one OGRFeature, built against the current source layer definition,
 * filling its ID, Value and geometry from the current item. Polygons leave with their holes as
 * interior rings, and each island inside a hole leaves as a separate feature under its parent's
 * ID. Groups come from the virtual PtGroup, PolyGroup and LineGroup, so derived adapters choose
 * the storage. OnSourceLayer must run before OnNewFeature, which returns null until a feature
 * exists.
 */
#include "TWuxOGR_gisbase.h"

#include "GisGroups.h"
#include "TWuxOGR.h"
#include "WuxSpatial_Intf.h"

namespace {

// The hole after hole of polygon (the first for null). Every polygon reaches
// its holes through one shared navigator, so it is asked again each step.
TGisPolygon0* NextHole(TGisPolygon0* polygon, TGisPolygon0* hole) {
  auto* holes = polygon->ExcludePolys();
  // A polygon with no exclusion navigator has no holes.
  if (holes == nullptr) return nullptr;
  return hole == nullptr ? holes->GetFirst() : holes->GetNext(hole);
}

// The island (a polygon inside a hole of polygon) after island, walking the
// holes in order; the first one for null.
TGisPolygon0* NextIsland(TGisPolygon0* polygon, TGisPolygon0* island) {
  // passed starts true for null, so the first inner polygon is returned. Otherwise it turns true
  // on reaching island. Example: holes H1 {a, b} and H2 {c}; after b the search moves on and
  // returns c; after c it returns null.
  bool passed = island == nullptr;
  for (TGisPolygon0* hole = NextHole(polygon, nullptr); hole != nullptr;
       hole = NextHole(polygon, hole)) {
    for (TGisPolygon0* inner = NextHole(hole, nullptr); inner != nullptr;
         inner = NextHole(hole, inner)) {
      if (passed) return inner;
      passed = inner == island;
    }
  }
  return nullptr;
}

}  // namespace

TWuxOGR_gisbase::TWuxOGR_gisbase(TWuxOGR* driver) : TWuxOGR_target(driver) {}

TWuxOGR_gisbase::~TWuxOGR_gisbase() {
  if (feature != nullptr) OGRFeature::DestroyFeature(feature);
}

void TWuxOGR_gisbase::SetValues(OGRFeature* target) {
  switch (driver->DataType()) {
    case gdtPoints:
      WriteOnePt(target, currentPoint);
      break;
    case gdtPolygons:
      if (currentChild == nullptr) {
        WriteOnePoly(target, currentPolygon, false);
        break;
      }
      // An island is a further part of the polygon whose hole holds it.
      WriteOnePoly(target, currentChild, false);
      // The island's own ID is overwritten with its parent's, so both leave under one ID. The
      // island's own holes are still written as rings.
      target->SetField("ID", currentPolygon->PolyID().c_str());
      break;
    case gdtLines:
      WriteOneLine(target, currentLine);
      break;
    default:
      break;
  }
}

bool TWuxOGR_gisbase::FirstFeature() {
  switch (driver->DataType()) {
    case gdtPoints:
      // A missing group yields no features.
      currentPoint = PtGroup() != nullptr ? PtGroup()->PtNav()->GetFirst() : nullptr;
      return currentPoint != nullptr;
    case gdtPolygons:
      // The island walk restarts so the first polygon leaves itself first.
      currentChild = nullptr;
      currentPolygon = PolyGroup() != nullptr ? PolyGroup()->PolyNav()->GetFirst() : nullptr;
      return currentPolygon != nullptr;
    case gdtLines:
      currentLine = LineGroup() != nullptr ? LineGroup()->PolyNav()->GetFirst() : nullptr;
      return currentLine != nullptr;
    default:
      return false;
  }
}

OGRFeature* TWuxOGR_gisbase::OnNewFeature(OGRFeatureDefn*, int) {
  if (feature == nullptr) return nullptr;
  // The one feature goes out for every item: the target's driver numbers
  // what it writes.
  feature->SetFID(OGRNullFID);
  SetValues(feature);
  return feature;
}

bool TWuxOGR_gisbase::NextFeature() {
  switch (driver->DataType()) {
    case gdtPoints:
      if (currentPoint != nullptr) currentPoint = PtGroup()->PtNav()->GetNext(currentPoint);
      return currentPoint != nullptr;
    case gdtPolygons:
      if (currentPolygon == nullptr) return false;
      // Each polygon's islands leave right after it, before the next polygon: P1, islands of P1,
      // P2, and so on.
      currentChild = NextIsland(currentPolygon, currentChild);
      if (currentChild != nullptr) return true;
      currentPolygon = PolyGroup()->PolyNav()->GetNext(currentPolygon);
      return currentPolygon != nullptr;
    case gdtLines:
      if (currentLine != nullptr) currentLine = LineGroup()->PolyNav()->GetNext(currentLine);
      return currentLine != nullptr;
    default:
      return false;
  }
}

bool TWuxOGR_gisbase::BeforeTranslate() {
  return true;
}

bool TWuxOGR_gisbase::SelectData() {
  return ReadSource();
}

// Unlike the CAD adapter, CopyLayer runs even when a field was refused.
bool TWuxOGR_gisbase::ProcessData() {
  auto* definition = new OGRFeatureDefn();
  definition->Reference();
  OnSourceLayer(definition);
  const bool copied = driver->CopyLayer(definition);
  definition->Release();
  return copied;
}

void TWuxOGR_gisbase::set_TargetCRSstr(const std::string& crs) {
  switch (driver->DataType()) {
    case gdtPoints:
      if (PtGroup() != nullptr) PtGroup()->set_CRSstr(crs);
      break;
    case gdtPolygons:
      if (PolyGroup() != nullptr) PolyGroup()->set_CRSstr(crs);
      break;
    case gdtLines:
      if (LineGroup() != nullptr) LineGroup()->set_CRSstr(crs);
      break;
    default:
      break;
  }
}

bool TWuxOGR_gisbase::AddFields(OGRFeatureDefn* definition) {
  const bool id = AddStringField(definition, "ID", 64);
  // The ID is added first and the Value field is always attempted; false if either was refused.
  // Value is 32 wide with 12 decimals.
  return AddRealField(definition, "Value", 32, 12) && id;
}

std::string TWuxOGR_gisbase::GetGroupID() {
  switch (driver->DataType()) {
    case gdtPoints:
      return PtGroup() != nullptr ? PtGroup()->get_id() : std::string();
    case gdtPolygons:
      return PolyGroup() != nullptr ? PolyGroup()->GroupID() : std::string();
    case gdtLines:
      return LineGroup() != nullptr ? LineGroup()->GroupID() : std::string();
    default:
      return std::string();
  }
}

void TWuxOGR_gisbase::OnSourceLayer(OGRFeatureDefn* definition) {
  if (definition == nullptr) return;
  definition->SetName(GetGroupID().c_str());
  definition->SetGeomType(driver->GeomTypeFromDataType(driver->DataType()));
  AddFields(definition);
  // A feature of an earlier layer's definition would carry its fields.
  if (feature != nullptr && feature->GetDefnRef() != definition) {
    OGRFeature::DestroyFeature(feature);
    feature = nullptr;
  }
  // The feature is recreated only when the definition changed, so one feature serves every item of
  // the layer.
  if (feature == nullptr) feature = OGRFeature::CreateFeature(definition);
}

void TWuxOGR_gisbase::WriteOnePt(OGRFeature* target, TPtData0* point) {
  if (target == nullptr || point == nullptr) return;
  target->SetField("ID", point->ID().c_str());
  target->SetField("Value", point->Value());
  SetPtGeometry(target, point->PtVal());
}

void TWuxOGR_gisbase::WriteOnePoly(OGRFeature* target, TGisPolygon0* poly, bool addRing) {
  if (target == nullptr || poly == nullptr) return;
  target->SetField("ID", poly->PolyID().c_str());
  target->SetField("Value", poly->Value());
  // One feature per polygon: its holes are the interior rings.
  SetPolyGeometry(target, poly, addRing);
  // Each hole is added as an interior ring of the same feature.
  for (TGisPolygon0* hole = NextHole(poly, nullptr); hole != nullptr; hole = NextHole(poly, hole)) {
    SetPolyGeometry(target, hole, true);
  }
}

void TWuxOGR_gisbase::WriteOneLine(OGRFeature* target, TGisPolygon0* line) {
  if (target == nullptr || line == nullptr) return;
  target->SetField("ID", line->PolyID().c_str());
  target->SetField("Value", line->Value());
  SetLineGeometry(target, line);
}
