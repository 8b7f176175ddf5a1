#include "TWuxOGR_other.h"

#include <cpl_conv.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TOGRintf0.h"
#include "TWuxOGR.h"
#include "TuiUtils.h"

namespace {

// Ten options and the terminating null.
constexpr int kOptionEntries = 11;

// The option texts handed to GDAL and the array pointing into them. One
// lives for opening sources and one for creating targets, each as long as
// the process.
struct OptionSlots {
  std::vector<std::string> holder;
  char* entries[kOptionEntries] = {};
};

OptionSlots& OpenOptions() {
  static OptionSlots options;
  return options;
}

OptionSlots& CreateOptions() {
  static OptionSlots options;
  return options;
}

char** FillOptions(TOGRintf0* intf, OptionSlots& options) {
  options.holder.clear();
  std::fill(std::begin(options.entries), std::end(options.entries), nullptr);
  if (intf != nullptr) intf->OptionStrings(options.holder, options.entries, kOptionEntries);
  options.entries[kOptionEntries - 1] = nullptr;
  return options.entries;
}

// A layer name that becomes a file name in the target folder: no path
// separators, no leading dots.
std::string FileSafeName(const std::string& name) {
  std::string safe;
  for (char c : name) {
    if (c != '/' && c != '\\') safe += c;
  }
  safe.erase(0, safe.find_first_not_of('.'));
  return safe;
}

std::string WktOf(const OGRSpatialReference* reference) {
  if (reference == nullptr) return std::string();
  char* wkt = nullptr;
  reference->exportToWkt(&wkt);
  std::string text = wkt != nullptr ? wkt : "";
  CPLFree(wkt);
  return text;
}

// A new reference read from a coordinate-system text, or null when the text
// is empty or not understood. The text comes from the source's data, so it
// may name neither a file nor a network address to be read.
OGRSpatialReference* ReferenceFromText(const std::string& text) {
  if (text.empty()) return nullptr;
  auto* reference = new OGRSpatialReference();
  if (reference->SetFromUserInput(text.c_str(),
                                  OGRSpatialReference::SET_FROM_USER_INPUT_LIMITATIONS_get()) !=
      OGRERR_NONE) {
    reference->Release();
    return nullptr;
  }
  reference->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return reference;
}

// Looks for a point of a geometry, at any depth, with a coordinate that is
// not a finite number. Points are taken as GDAL gives them, empty ones too:
// some formats keep a point with a NaN coordinate as an empty point whose
// coordinates read NaN.
class NonFiniteFinder : public OGRDefaultConstGeometryVisitor {
 public:
  using OGRDefaultConstGeometryVisitor::visit;

  void visit(const OGRPoint* point) override {
    if (!std::isfinite(point->getX()) || !std::isfinite(point->getY()) ||
        (point->Is3D() && !std::isfinite(point->getZ()))) {
      found = true;
    }
  }

  bool found = false;
};

// True when every coordinate of every geometry of the feature is finite.
bool CoordinatesFinite(const OGRFeature& feature) {
  NonFiniteFinder finder;
  for (int i = 0; i < feature.GetGeomFieldCount() && !finder.found; ++i) {
    if (const OGRGeometry* geometry = feature.GetGeomFieldRef(i)) geometry->accept(&finder);
  }
  return !finder.found;
}

}  // namespace

TWuxOGR_other::TWuxOGR_other(TWuxOGR* driver) : TWuxOGR_target(driver) {
  kind = 4;
}

TWuxOGR_other::~TWuxOGR_other() {
  ReleaseFeature();
  ReleaseTargetFeature();
  CloseDataSet();
}

std::string TWuxOGR_other::LayerName(const std::string& proposed) {
  std::string name = UiUtils()->GetTextFromUser("Enter layer name:", "", proposed);
  return TargetIsFolder() ? FileSafeName(name) : name;
}

void TWuxOGR_other::set_Driver(const std::string& name) {
  driverName = name;
}

std::string TWuxOGR_other::Driver() {
  return driverName;
}

bool TWuxOGR_other::OnTargetLayer(OGRFeatureDefn* definition) {
  if (dataSet == nullptr || definition == nullptr) return false;
  CommitLayer();
  ReleaseTargetFeature();
  targetLayer = nullptr;
  std::string name = LayerName(definition->GetName());
  if (name.empty()) return false;
  OGRSpatialReference* reference = ReferenceFromText(targetCRS);
  targetLayer = dataSet->CreateLayer(name.c_str(), reference, definition->GetGeomType(), nullptr);
  if (reference != nullptr) reference->Release();
  if (targetLayer == nullptr) return false;
  // Features written by field index would land in the wrong columns after
  // a field that could not be made.
  if (!CopyFields(targetLayer, definition)) {
    targetLayer = nullptr;
    return false;
  }
  inTransaction =
      dataSet->TestCapability(ODsCTransactions) && dataSet->StartTransaction() == OGRERR_NONE;
  return true;
}

void TWuxOGR_other::EndTargetLayer() {
  CommitLayer();
  ReleaseTargetFeature();
}

bool TWuxOGR_other::FinishTarget() {
  CloseDataSet();
  bool committed = !commitFailed;
  commitFailed = false;
  return committed;
}

bool TWuxOGR_other::FirstFeature() {
  if (sourceLayer == nullptr) return false;
  sourceLayer->ResetReading();
  skippedFeatures = 0;
  return ReadFeature();
}

OGRFeature* TWuxOGR_other::OnNewFeature(OGRFeatureDefn*, int) {
  return currentFeature;
}

bool TWuxOGR_other::NextFeature() {
  return ReadFeature();
}

bool TWuxOGR_other::BeforeTranslate() {
  return true;
}

bool TWuxOGR_other::SelectData() {
  ReleaseFeature();
  CloseDataSet();
  std::string path = Intf()->SourceFile("Select Source File", "");
  char** options = FillOptions(Intf(), OpenOptions());
  dataSet =
      GDALDataset::FromHandle(GDALOpenEx(path.c_str(), GDAL_OF_VECTOR, nullptr, options, nullptr));
  if (dataSet != nullptr) return true;
  UiUtils()->MessageBox_ok("Data source not found", "", false);
  return false;
}

bool TWuxOGR_other::OpenTarget() {
  GDALDriver* gdalDriver = DriverByName(Driver());
  if (gdalDriver == nullptr) return false;
  std::string path = Intf()->TargetFile("Select Target File", "");
  if (path.empty()) return false;
  ReleaseFeature();
  CloseDataSet();
  char** options = FillOptions(Intf(), CreateOptions());
  dataSet = gdalDriver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, options);
  commitFailed = false;
  return dataSet != nullptr;
}

bool TWuxOGR_other::ProcessData() {
  layerCopyFailed = false;
  if (!CopyLayers(dataSet)) OGR()->ShowMessage("No such geometric features found.");
  CloseDataSet();
  return !layerCopyFailed;
}

bool TWuxOGR_other::WriteFeature(OGRFeature* feature) {
  if (targetLayer == nullptr || feature == nullptr) return false;
  // GDAL drivers write a feature by the names of its own definition, which
  // a source's need not share (a geometry column named otherwise or not at
  // all): the target gets a feature of its layer's definition, its fields
  // taken by position as CopyFields made them.
  if (targetFeature == nullptr) {
    targetFeature = OGRFeature::CreateFeature(targetLayer->GetLayerDefn());
    if (targetFeature == nullptr) return false;
  }
  const int count = feature->GetFieldCount();
  if (static_cast<int>(fieldMap.size()) != count) {
    const int targetCount = targetFeature->GetFieldCount();
    fieldMap.resize(count);
    for (int i = 0; i < count; ++i) fieldMap[i] = i < targetCount ? i : -1;
  }
  if (targetFeature->SetFrom(feature, fieldMap.data(), TRUE) != OGRERR_NONE) return false;
  targetFeature->SetFID(feature->GetFID());
  return targetLayer->CreateFeature(targetFeature) == OGRERR_NONE;
}

std::string TWuxOGR_other::SourceCRS() {
  if (sourceLayer != nullptr) return WktOf(sourceLayer->GetSpatialRef());
  if (dataSet == nullptr) return std::string();
  for (OGRLayer* layer : dataSet->GetLayers()) {
    if (layer->GetSpatialRef() != nullptr && OGR()->LayerOK(layer)) {
      return WktOf(layer->GetSpatialRef());
    }
  }
  return std::string();
}

void TWuxOGR_other::set_TargetCRSstr(const std::string& crs) {
  targetCRS = crs;
}

std::string TWuxOGR_other::TargetCRS() {
  return std::string();
}

bool TWuxOGR_other::CopyFields(OGRLayer* layer, OGRFeatureDefn* definition) {
  for (int i = 0; i < definition->GetFieldCount(); ++i) {
    if (layer->CreateField(definition->GetFieldDefn(i), TRUE) != OGRERR_NONE) return false;
  }
  return true;
}

bool TWuxOGR_other::CopyLayers(GDALDataset* source) {
  if (source == nullptr) return false;
  bool fitted = false;
  for (OGRLayer* layer : source->GetLayers()) {
    sourceLayer = layer;
    if (!OGR()->LayerOK(layer)) continue;
    fitted = true;
    skippedFeatures = 0;
    if (!OGR()->CopyLayer(layer->GetLayerDefn())) layerCopyFailed = true;
    ReleaseFeature();
    ShowNonFiniteSkipped(skippedFeatures, "feature", "layer " + std::string(layer->GetName()));
  }
  sourceLayer = nullptr;
  return fitted;
}

GDALDriver* TWuxOGR_other::DriverByName(const std::string& name) {
  if (name.empty()) {
    UiUtils()->MessageBox_ok("No OGR File Type selected, aborting.", "", false);
    return nullptr;
  }
  return GetGDALDriverManager()->GetDriverByName(name.c_str());
}

bool TWuxOGR_other::ReadFeature() {
  ReleaseFeature();
  if (sourceLayer == nullptr) return false;
  // A feature with a coordinate that is no finite number goes no further.
  while ((currentFeature = sourceLayer->GetNextFeature()) != nullptr) {
    if (CoordinatesFinite(*currentFeature)) return true;
    ++skippedFeatures;
    ReleaseFeature();
  }
  return false;
}

void TWuxOGR_other::ReleaseFeature() {
  OGRFeature::DestroyFeature(currentFeature);
  currentFeature = nullptr;
}

bool TWuxOGR_other::CommitLayer() {
  if (!inTransaction) return true;
  inTransaction = false;
  if (dataSet->CommitTransaction() == OGRERR_NONE) return true;
  commitFailed = true;
  return false;
}

void TWuxOGR_other::ReleaseTargetFeature() {
  OGRFeature::DestroyFeature(targetFeature);
  targetFeature = nullptr;
  fieldMap.clear();
}

void TWuxOGR_other::CloseDataSet() {
  if (dataSet == nullptr) return;
  CommitLayer();
  ReleaseTargetFeature();
  GDALClose(GDALDataset::ToHandle(dataSet));
  dataSet = nullptr;
  targetLayer = nullptr;
  sourceLayer = nullptr;
}

bool TWuxOGR_other::TargetIsFolder() {
  if (dataSet == nullptr) return false;
  VSIStatBufL status;
  return VSIStatL(dataSet->GetDescription(), &status) == 0 && VSI_ISDIR(status.st_mode);
}
