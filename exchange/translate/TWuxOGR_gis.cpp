/*
 * Connects a GIS SQLite store to the translation. As a target, OnTargetLayer names the group of
 * the data type, asks for ID and Value fields, finds their indexes and empties the group.
 * WriteFeature then sets the current ID and value, checks the geometry kind, and lets the geometry
 * callbacks build points, polygons with holes, and lines into that group. EndTargetLayer closes
 * the multi-part adds and writes the group. As a source, ReadSource opens the store and fills the
 * group that the base class walks. TWuxOGR_gisAPI swaps in groups lent by an in-memory holder,
 * opens no store and writes nothing.
 */
#include "TWuxOGR_gis.h"

#include "GisGroups.h"
#include "TGisData.h"
#include "TInMemoryGroups.h"
#include "TMessenger.h"
#include "TOGRintf0.h"
#include "TWuxOGR.h"
#include "TuiUtils.h"
#include "WuxSpatial_Intf.h"

namespace {

// The store's file name, joined to whichever directory the interface returns.
constexpr const char* kStoreFile = "WuxGIS_Data.sqlite";

}  // namespace

TWuxOGR_gis::TWuxOGR_gis(TWuxOGR* driver)
    : TWuxOGR_gisbase(driver),
      gisData(new TGisData(&Messenger_Utils)),
      ownPolyGroup(new TPolyGroup_gis(gdtPolygons, nullptr, false)),
      ownLineGroup(new TPolyGroup_gis(gdtLines, nullptr, false)),
      ownPtGroup(new TPtGroup_gis()) {
  kind = 1;
  // The store is handed to the interface only when there is one.
  if (Intf() != nullptr) Intf()->OnGisStore(gisData);
}

TWuxOGR_gis::~TWuxOGR_gis() {
  // Items still under construction when a translation stops are deleted here along with the
  // adapter's own groups; groups lent to the API subclass are never deleted.
  delete builtPolygon;
  delete builtHole;
  delete builtLine;
  delete ownPtGroup;
  delete ownLineGroup;
  delete ownPolyGroup;
  delete gisData;
}

void TWuxOGR_gis::OnPolygon(OGRPolygon*) {
  // The polygon before is complete, holes and all: the next part begins.
  AddBuiltPolygon();
  // The polygon stays in builtPolygon until the next OnPolygon, the end of WriteFeature, or
  // FinishParts, so that its holes can join it first.
  builtPolygon = PolyGroup()->Create_Polygon(nullptr, true);
  sink = builtPolygon;
}

void TWuxOGR_gis::OnHole() {
  // A hole left unfinished by an earlier OnHole is discarded before the new one starts.
  delete builtHole;
  builtHole = PolyGroup()->Create_Polygon(nullptr, true);
  sink = builtHole;
}

void TWuxOGR_gis::OnVertex(const OGRPoint& point) {
  if (sink != nullptr) sink->AddPt(point.getX(), point.getY());
}

void TWuxOGR_gis::EndPolygon() {
  // The value is set here, but the polygon is not handed over yet; holes may still follow.
  if (builtPolygon != nullptr) builtPolygon->set_Value(currentValue);
  sink = nullptr;
}

void TWuxOGR_gis::EndHole() {
  TGisPolygon0* hole = builtHole;
  builtHole = nullptr;
  sink = nullptr;
  // The polygon makes the key unique among its holes.
  if (builtPolygon != nullptr && hole != nullptr) {
    // Ownership of the hole passes to the polygon.
    builtPolygon->AddExcludePoly(hole, currentId);
  } else {
    delete hole;
  }
}

void TWuxOGR_gis::OnLine(OGRLineString*) {
  delete builtLine;
  builtLine = Create_GisPolygon(nullptr, true);
  // Lines are built as open polygons, so the closing edge is not implied.
  builtLine->set_Closed(false);
  sink = builtLine;
}

void TWuxOGR_gis::EndLine() {
  TGisPolygon0* line = builtLine;
  builtLine = nullptr;
  sink = nullptr;
  if (line == nullptr) return;
  line->set_Value(currentValue);
  // Lines go through the same parts mechanism as polygons, under the feature's ID.
  LineGroup()->AddPoly_parts(line, currentId);
}

void TWuxOGR_gis::OnPoint(OGRPoint* point) {
  // Empty points are skipped without using up a part number.
  if (point == nullptr || point->IsEmpty()) return;
  TPtData0* data = Create_PtData(nullptr, false);
  data->SetXY(point->getX(), point->getY());
  data->set_Value(currentValue);
  // The members of a multipoint after the first get derived IDs, as the
  // parts of a multipolygon do.
  const std::string id =
      featureParts == 0 ? currentId : currentId + "_Part" + std::to_string(featureParts);
  ++featureParts;
  // A point the navigator refuses is deleted here.
  if (!AddRec_orRefuse(PtGroup()->PtNav(), data, id)) delete data;
}

bool TWuxOGR_gis::OnTargetLayer(OGRFeatureDefn* definition) {
  if (definition == nullptr) return false;
  switch (driver->DataType()) {
    case gdtPoints:
      PtGroup()->set_id(definition->GetName());
      break;
    case gdtPolygons:
      PolyGroup()->set_id(definition->GetName());
      break;
    case gdtLines:
      LineGroup()->set_id(definition->GetName());
      break;
    default:
      // An unsupported data type refuses the layer before the user is asked for any field.
      return false;
  }
  // Fields are chosen before the indexes are looked up, since the indexes come from the chosen
  // names.
  ChooseFields(definition);
  FindFieldIndexes(definition);
  if (driver->DataType() == gdtPolygons) PolyGroup()->StartAdds_parts();
  if (driver->DataType() == gdtLines) LineGroup()->StartAdds_parts();
  return true;
}

void TWuxOGR_gis::EndTargetLayer() {
  FinishParts();
  if (!WriteGroup()) writeFailed = true;
}

bool TWuxOGR_gis::FinishTarget() {
  return !writeFailed;
}

bool TWuxOGR_gis::OpenTarget() {
  return OpenGisDb();
}

bool TWuxOGR_gis::WriteFeature(OGRFeature* feature) {
  if (feature == nullptr) return false;
  // Without an ID field, IDs count up from 1 per layer: "1", "2", and so on. Without a value
  // field, every item keeps the 0.0 set at the start of the layer.
  currentId = idIndex >= 0 ? feature->GetFieldAsString(idIndex) : std::to_string(counter++);
  if (valueIndex >= 0) currentValue = feature->GetFieldAsDouble(valueIndex);
  featureParts = 0;
  // A geometry of another kind than the layer's would land in a group that
  // is not written.
  OGRGeometry* geometry = feature->GetGeometryRef();
  if (geometry == nullptr ||
      driver->DataTypeFromGeom(geometry->getGeometryType()) != driver->DataType()) {
    // Refused features trigger no callback, so the polygon under construction is left as it was.
    return false;
  }
  const bool read = ReadFeatureGeometry(feature);
  // The feature's last polygon goes to the group now, under this feature's ID, before the next
  // feature changes currentId.
  AddBuiltPolygon();
  return read;
}

std::string TWuxOGR_gis::SourceCRS() {
  std::string crs;
  switch (driver->DataType()) {
    case gdtPoints:
      crs = PtGroup()->get_CRSstr();
      break;
    case gdtPolygons:
      crs = PolyGroup()->get_CRSstr();
      break;
    case gdtLines:
      crs = LineGroup()->get_CRSstr();
      break;
    default:
      return std::string();
  }
  // When the group has no CRS of its own, the store's project CRS is used instead.
  return crs.empty() ? TargetCRS() : crs;
}

void TWuxOGR_gis::set_TargetCRSstr(const std::string& crs) {
  TWuxOGR_gisbase::set_TargetCRSstr(crs);
  // The project CRS is set from the target CRS only when the store has none, so an existing one is
  // never replaced.
  if (TargetCRS().empty()) gisData->set_ProjectCRS(crs);
}

std::string TWuxOGR_gis::TargetCRS() {
  return gisData->get_ProjectCRS();
}

TPtGroup_gis* TWuxOGR_gis::PtGroup() {
  return ownPtGroup;
}

TPolyGroup_gis* TWuxOGR_gis::PolyGroup() {
  return ownPolyGroup;
}

TPolyGroup_gis* TWuxOGR_gis::LineGroup() {
  return ownLineGroup;
}

bool TWuxOGR_gis::ReadSource() {
  if (!OpenGisDb()) return false;
  const int dataType = driver->DataType();
  // The interface chooses which stored group of the data type to read.
  const std::string name = Intf()->GroupNameFor(static_cast<GisDataTypes>(dataType));
  switch (dataType) {
    case gdtPoints:
      return ReadPtGroup(name);
    case gdtPolygons:
      return ReadPolyGroup(name);
    case gdtLines:
      return ReadLineGroup(name);
    default:
      return false;
  }
}

TGisData* TWuxOGR_gis::GisData() {
  return gisData;
}

void TWuxOGR_gis::ChooseFields(OGRFeatureDefn* definition) {
  const std::vector<std::string>& names = *FieldNames(definition);
  // Both choices default to "ID" and "Value". An empty choice gives index -1, and SetFieldIndexes
  // then falls back to the counter or a value of 0.0.
  idField = Intf()->ChooseName("Select ID field", names, "ID", true);
  valueField = Intf()->ChooseName("Select Value field", names, "Value", true);
}

bool TWuxOGR_gis::ReadPtGroup(const std::string& name) {
  return gisData->ReadPtGroup(name, PtGroup(), true) != nullptr;
}

bool TWuxOGR_gis::ReadPolyGroup(const std::string& name) {
  return gisData->ReadPolyGroup(name, PolyGroup(), true) != nullptr;
}

bool TWuxOGR_gis::ReadLineGroup(const std::string& name) {
  return gisData->ReadLineGroup(name, LineGroup(), true) != nullptr;
}

bool TWuxOGR_gis::OpenGisDb() {
  const std::string directory = Intf()->Directory("", kStoreFile);
  // An empty directory means no store was chosen.
  if (directory.empty()) return false;
  return gisData->SetDb(UiUtils()->MakeFullPath(directory, kStoreFile));
}

// Hook that runs only before polygon groups are written; it does nothing here.
void TWuxOGR_gis::BeforeWritePolys() {}

bool TWuxOGR_gis::WriteGroup() {
  switch (driver->DataType()) {
    case gdtPoints:
      return gisData->WritePts(PtGroup());
    case gdtPolygons:
      BeforeWritePolys();
      return gisData->WritePolyGroup(PolyGroup());
    case gdtLines:
      return gisData->WriteLineGroup(LineGroup());
    default:
      return false;
  }
}

void TWuxOGR_gis::FindFieldIndexes(OGRFeatureDefn* definition) {
  SetFieldIndexes(definition);
  // Emptying the group means each target layer replaces what the group held before.
  EmptyGroup();
}

void TWuxOGR_gis::SetFieldIndexes(OGRFeatureDefn* definition) {
  counter = 1;
  currentValue = 0.0;
  idIndex = idField.empty() ? -1 : definition->GetFieldIndex(idField.c_str());
  valueIndex = valueField.empty() ? -1 : definition->GetFieldIndex(valueField.c_str());
}

void TWuxOGR_gis::EmptyGroup() {
  switch (driver->DataType()) {
    case gdtPoints:
      PtGroup()->DeleteAll();
      break;
    case gdtPolygons:
      PolyGroup()->PolyNav()->DeleteAll();
      break;
    case gdtLines:
      LineGroup()->PolyNav()->DeleteAll();
      break;
    default:
      break;
  }
}

void TWuxOGR_gis::AddBuiltPolygon() {
  TGisPolygon0* polygon = builtPolygon;
  // builtPolygon is cleared first, so neither the destructor nor a later call hands the same
  // polygon over again.
  builtPolygon = nullptr;
  // The group takes the part even when it refuses it (and deletes it then).
  if (polygon != nullptr) PolyGroup()->AddPoly_parts(polygon, currentId);
}

void TWuxOGR_gis::FinishParts() {
  AddBuiltPolygon();
  // Polygons and lines use parts mode; points have no parts to close.
  if (driver->DataType() == gdtPolygons) PolyGroup()->FinishAdds_parts();
  if (driver->DataType() == gdtLines) LineGroup()->FinishAdds_parts();
}

TWuxOGR_gisAPI::TWuxOGR_gisAPI(TWuxOGR* driver, TWuxOGR_API* api, TInMemoryGroups* groups)
    : TWuxOGR_gis(driver), api(api), groups(groups) {}

void TWuxOGR_gisAPI::EndTargetLayer() {
  // The groups stay in memory.
  FinishParts();
}

bool TWuxOGR_gisAPI::OpenTarget() {
  // There is no store to open; the groups are already in memory.
  return true;
}

void TWuxOGR_gisAPI::set_TargetCRSstr(const std::string& crs) {
  // This skips TWuxOGR_gis's project-CRS step; only the group's CRS is set.
  TWuxOGR_gisbase::set_TargetCRSstr(crs);
}

std::string TWuxOGR_gisAPI::TargetCRS() {
  // With no project CRS, SourceCRS returns empty whenever the group has none.
  return std::string();
}

TPtGroup_gis* TWuxOGR_gisAPI::PtGroup() {
  return groups->PtGroup();
}

TPolyGroup_gis* TWuxOGR_gisAPI::PolyGroup() {
  return groups->PolyGroup();
}

TPolyGroup_gis* TWuxOGR_gisAPI::LineGroup() {
  return groups->LineGroup();
}

bool TWuxOGR_gisAPI::ReadSource() {
  // The lent groups are already filled, so there is nothing to read.
  return true;
}

void TWuxOGR_gisAPI::FindFieldIndexes(OGRFeatureDefn* definition) {
  SetFieldIndexes(definition);
  // Reading into the groups through the facade empties them once, before
  // the first layer, and only when asked to.
  if (groups->EmptiesAtLayer()) EmptyGroup();
}

TWuxOGR_API* TWuxOGR_gisAPI::API() {
  return api;
}
