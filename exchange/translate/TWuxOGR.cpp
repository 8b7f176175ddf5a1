/*
 * Drives a translation in a fixed order. SelectSource and SelectTarget build and open the
 * adapters, and Translate checks that both exist, prepares any transformation and lets the source
 * process its data. FinishTranslate then closes the target and deletes both adapters. CopyLayer
 * announces one layer to the target, then passes each source feature through WriteFeature, which
 * transforms its geometry when a transformation exists; failures set layerFailed, which Translate
 * folds into its result.
 */
#include "TWuxOGR.h"

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>

#include "AdapterFactories.h"
#include "TOGRintf0.h"
#include "TWuxOGR_target.h"

// The references are reference-counted GDAL objects, so the destructor releases them rather than
// deleting them.
TWuxOGR::TWuxOGR(TOGRintf0* intf)
    : intf(intf),
      sourceReference(new OGRSpatialReference()),
      targetReference(new OGRSpatialReference()) {}

TWuxOGR::~TWuxOGR() {
  delete target;
  delete source;
  delete transformation;
  sourceReference->Release();
  targetReference->Release();
}

// Example: for data type 1 a wkbPolygon25D layer passes, because DataTypeFromGeom flattens it; for
// data type 5 a multi-line layer passes and a polygon layer fails; a negative data type fails
// every layer.
bool TWuxOGR::GeomTypeOK(OGRwkbGeometryType type, int dataType) {
  // A network is read from its nodes (points) and its links (lines).
  if (dataType == 5) return DataTypeFromGeom(type) == 0 || DataTypeFromGeom(type) == 2;
  return dataType >= 0 && DataTypeFromGeom(type) == dataType;
}

void TWuxOGR::set_Target(TWuxOGR_target* adapter) {
  target = adapter;
}

TWuxOGR_target* TWuxOGR::GetTargetFromFileType(int kind) {
  // Passes no facade to the factories; TWuxOGR_api passes its own.
  return MakeAdapterOfKind(kind, this, nullptr);
}

// Kinds 3 and 6, and any unlisted kind, give an empty name; kind 4 shows the driver chosen for the
// adapter.
std::string TWuxOGR::KindName(TWuxOGR_target* adapter) {
  if (adapter == nullptr) return std::string();
  switch (adapter->Kind()) {
    case 0:
      return "WuxCad";
    case 1:
      return "WuxGIS";
    case 2:
      return "WuxGISnet";
    case 4:
      return adapter->Driver();
    case 5:
      return "OpenStreetMap";
    default:
      return std::string();
  }
}

bool TWuxOGR::ReadyToTranslate() {
  if (source == nullptr) {
    intf->ErrorMessage("Source data not selected.", "");
    return false;
  }
  if (target == nullptr) {
    intf->ErrorMessage("Target data not selected.", "");
    return false;
  }
  // Its result does not stop the translation: without a transformation, OnLayer and WriteFeature
  // keep the source's system and coordinates.
  PrepareTransform();
  return source->BeforeTranslate();
}

bool TWuxOGR::FinishTranslate() {
  // FinishTarget runs only on an existing target. Both adapters are deleted whatever it returns,
  // so the next translation must select a source and a target again.
  const bool finished = target != nullptr && target->FinishTarget();
  delete target;
  target = nullptr;
  delete source;
  source = nullptr;
  intf->ShowSourceName("");
  intf->ShowTargetName("");
  return finished;
}

TWuxOGR_target* TWuxOGR::MakeAdapter(bool forSource) {
  const int kind = intf->FileType(forSource);
  if (kind == -1) return nullptr;
  TWuxOGR_target* adapter = GetTargetFromFileType(kind);
  // Only a GDAL-format adapter (kind 4) takes a driver name.
  if (adapter != nullptr && adapter->Kind() == 4) adapter->set_Driver(intf->DriverName());
  return adapter;
}

bool TWuxOGR::WriteFeature(OGRFeature* feature) {
  if (feature == nullptr || target == nullptr) return false;
  if (intf->TransformFlag() && transformation != nullptr) {
    OGRGeometry* geometry = feature->GetGeometryRef();
    // The geometry is changed in place. A feature whose geometry fails to transform is not
    // written; a feature without geometry is written as it is.
    if (geometry != nullptr && geometry->transform(transformation) != OGRERR_NONE) return false;
  }
  return target->WriteFeature(feature);
}

bool TWuxOGR::OnLayer(OGRFeatureDefn* definition) {
  // The target learns the system its data will be in before it makes its
  // layer: the target's only when the features are really transformed.
  const bool transformed = intf->TransformFlag() && transformation != nullptr;
  target->set_TargetCRSstr(transformed ? intf->TargetCRS() : source->SourceCRS());
  return target->OnTargetLayer(definition);
}

void TWuxOGR::ProposeCRS() {
  const std::string sourceCRS = source != nullptr ? source->SourceCRS() : std::string();
  if (!sourceCRS.empty()) intf->ShowSourceCRS(sourceCRS);
  const std::string targetCRS = target != nullptr ? target->TargetCRS() : std::string();
  if (!targetCRS.empty()) intf->ShowTargetCRS(targetCRS);
}

bool TWuxOGR::CheckCRS() {
  ProposeCRS();
  return ValidateCRS();
}

bool TWuxOGR::SetCRSFromText(OGRSpatialReference* reference, const std::string& text,
                             bool traditionalOrder) {
  // SetFromUserInput accepts the usual GDAL forms, such as an authority code or WKT; the axis
  // strategy is set only after a successful parse.
  if (reference == nullptr || reference->SetFromUserInput(text.c_str()) != OGRERR_NONE) {
    return false;
  }
  reference->SetAxisMappingStrategy(traditionalOrder ? OAMS_TRADITIONAL_GIS_ORDER
                                                     : OAMS_AUTHORITY_COMPLIANT);
  return true;
}

bool TWuxOGR::PrepareTransform() {
  // A transformation of an earlier translation must not act on this one.
  delete transformation;
  transformation = nullptr;
  // BeforeTransform is called on every preparation, even when no transformation is asked for;
  // failure is reported through OnTransformResult(false), while success is not reported here.
  intf->BeforeTransform();
  if (!intf->TransformFlag()) return false;
  if (CheckCRS() && MakeTransformation()) return true;
  intf->OnTransformResult(false);
  return false;
}

void TWuxOGR::OnDriversRegistered() {
  intf->OnDriversRegistered();
}

void TWuxOGR::ShowMessage(const std::string& text) {
  intf->Message(text + "\r", "");
}

TOGRintf0* TWuxOGR::Intf() {
  return intf;
}

bool TWuxOGR::Init() {
  // Drivers must be registered before DriverNames can list them.
  GDALAllRegister();
  OnDriversRegistered();
  return true;
}

TWuxOGR_target* TWuxOGR::Source() {
  return source;
}

TWuxOGR_target* TWuxOGR::Target() {
  return target;
}

std::vector<std::string>* TWuxOGR::DriverNames() {
  // The list is rebuilt on each call and sorted byte-wise, so upper-case names come before
  // lower-case ones; the returned pointer stays valid until the next call or the driver's
  // destruction.
  driverNames.clear();
  GDALDriverManager* manager = GetGDALDriverManager();
  const int count = manager->GetDriverCount();
  for (int i = 0; i < count; ++i) driverNames.emplace_back(manager->GetDriver(i)->GetDescription());
  std::sort(driverNames.begin(), driverNames.end());
  return &driverNames;
}

int TWuxOGR::DataType() {
  return dataType;
}

int TWuxOGR::DataTypeFromGeom(OGRwkbGeometryType type) {
  // 2.5D and measured types and the collections of one kind read as that
  // kind: the target reads them member by member.
  switch (wkbFlatten(type)) {
    case wkbPoint:
    case wkbMultiPoint:
      return 0;
    case wkbPolygon:
    case wkbMultiPolygon:
      return 1;
    case wkbLineString:
    case wkbMultiLineString:
      return 2;
    // Mixed collections, unknown types and all other types give -1, which no data type matches.
    default:
      return -1;
  }
}

bool TWuxOGR::LayerOK(OGRLayer* layer) {
  return layer != nullptr && GeomTypeOK(layer->GetGeomType(), dataType);
}

void TWuxOGR::set_DataType(int type) {
  dataType = type;
}

OGRwkbGeometryType TWuxOGR::GeomTypeFromDataType(int type) {
  switch (type) {
    case 0:
      return wkbPoint;
    case 1:
      return wkbPolygon;
    case 2:
      return wkbLineString;
    // A network (5) has no single geometry type, so it gives wkbUnknown.
    default:
      return wkbUnknown;
  }
}

bool TWuxOGR::Translate() {
  // On failure both adapters stay selected, so a caller may correct the choices and call again.
  if (!ReadyToTranslate()) return false;
  layerFailed = false;
  source->ProcessData();
  const bool finished = FinishTranslate();
  return finished && !layerFailed;
}

TWuxOGR_target* TWuxOGR::SelectSource() {
  TWuxOGR_target* adapter = MakeAdapter(true);
  if (adapter == nullptr) return nullptr;
  // The new adapter replaces the old source only after it selects its data; on failure the old
  // source stays selected.
  if (!adapter->SelectData()) {
    delete adapter;
    return nullptr;
  }
  delete source;
  source = adapter;
  intf->ShowSourceName(KindName(source));
  return source;
}

TWuxOGR_target* TWuxOGR::SelectTarget() {
  TWuxOGR_target* adapter = MakeAdapter(false);
  if (adapter == nullptr) return nullptr;
  if (!adapter->OpenTarget()) {
    delete adapter;
    return nullptr;
  }
  delete target;
  target = adapter;
  intf->ShowTargetName(KindName(target));
  return target;
}

bool TWuxOGR::CopyLayer(OGRFeatureDefn* definition) {
  if (source == nullptr || target == nullptr || !OnLayer(definition)) {
    layerFailed = true;
    return false;
  }
  bool result = true;
  if (source->FirstFeature()) {
    int count = 0;
    do {
      // Feature numbers start at 1; a null feature is skipped without marking a failure.
      OGRFeature* feature = source->OnNewFeature(definition, ++count);
      if (feature != nullptr && !WriteFeature(feature)) result = false;
    } while (source->NextFeature());
  }
  // The layer is closed even after failed writes, but not when OnLayer refused it.
  target->EndTargetLayer();
  if (!result) layerFailed = true;
  return result;
}

bool TWuxOGR::ValidateCRS() {
  // A refusal here is silent; only a text that fails to parse is reported, together with the text
  // itself.
  if (!intf->ConfirmCRS()) return false;
  const std::string sourceCRS = intf->SourceCRS();
  if (!SetCRSFromText(sourceReference, sourceCRS, intf->SourceAxisOrder())) {
    intf->ErrorMessage("Source CRS not validated: " + sourceCRS, "");
    return false;
  }
  const std::string targetCRS = intf->TargetCRS();
  if (!SetCRSFromText(targetReference, targetCRS, intf->TargetAxisOrder())) {
    intf->ErrorMessage("Target CRS not validated: " + targetCRS, "");
    return false;
  }
  return true;
}

bool TWuxOGR::MakeTransformation() {
  delete transformation;
  // GDAL returns null when no transformation between the two systems can be made, and
  // PrepareTransform then fails.
  transformation = OGRCreateCoordinateTransformation(sourceReference, targetReference);
  return transformation != nullptr;
}

TPointXY TWuxOGR::TransformPt(const TPointXY0& point) {
  double x = point.getX();
  double y = point.getY();
  if (transformation != nullptr) transformation->Transform(1, &x, &y);
  return TPointXY(x, y);
}

TWuxOGR_api::TWuxOGR_api(TOGRintf0* intf, TWuxOGR_API* api) : TWuxOGR(intf), api(api) {}

TWuxOGR_target* TWuxOGR_api::GetTargetFromFileType(int kind) {
  return MakeAdapterOfKind(kind, this, api);
}

TWuxOGR_API* TWuxOGR_api::API() {
  return api;
}
