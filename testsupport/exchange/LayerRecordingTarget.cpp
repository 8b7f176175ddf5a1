/*
 * Records what a translation driver hands its target. A layer definition opens a new
 * TargetLog::Layer, and every following feature and CRS text goes to the last layer opened, so
 * features belong to the layer announced before them. The lookups run over the recorded layers in
 * arrival order, and the first match wins.
 */
#include "LayerRecordingTarget.h"

#include <cpl_conv.h>

namespace wuxtest {

std::vector<std::string> TargetLog::layerNames() const {
  std::vector<std::string> names;
  for (const Layer& layer : layers) names.push_back(layer.name);
  return names;
}

const TargetLog::Layer* TargetLog::layer(const std::string& name) const {
  for (const Layer& layer : layers) {
    if (layer.name == name) return &layer;
  }
  return nullptr;
}

// Stops at the shorter of the two vectors, so a feature with fewer values than names yields empty
// text for the missing ones.
std::string TargetLog::field(const Layer& layer, const Feature& feature, const std::string& name) {
  for (std::size_t i = 0; i < layer.fieldNames.size() && i < feature.fields.size(); ++i) {
    if (layer.fieldNames[i] == name) return feature.fields[i];
  }
  return std::string();
}

bool LayerRecordingTarget::OnTargetLayer(OGRFeatureDefn* definition) {
  TargetLog::Layer layer;
  layer.name = definition->GetName();
  layer.geometryType = definition->GetGeomType();
  for (int i = 0; i < definition->GetFieldCount(); ++i) {
    layer.fieldNames.push_back(definition->GetFieldDefn(i)->GetNameRef());
    layer.fieldTypes.push_back(definition->GetFieldDefn(i)->GetType());
  }
  log->layers.push_back(std::move(layer));
  return true;
}

bool LayerRecordingTarget::FinishTarget() {
  log->finished = true;
  return true;
}

// Features that arrive before any layer are refused.
bool LayerRecordingTarget::WriteFeature(OGRFeature* feature) {
  if (log->layers.empty()) return false;
  TargetLog::Feature record;
  for (int i = 0; i < feature->GetFieldCount(); ++i) {
    // Unset and null fields both become empty text, so the log cannot tell them apart from an
    // empty string.
    record.fields.push_back(feature->IsFieldSetAndNotNull(i) ? feature->GetFieldAsString(i) : "");
  }
  if (OGRGeometry* geometry = feature->GetGeometryRef()) {
    char* wkt = nullptr;
    // The buffer is freed whether or not the export succeeded.
    if (geometry->exportToWkt(&wkt) == OGRERR_NONE) record.wkt = wkt;
    CPLFree(wkt);
  }
  log->layers.back().features.push_back(std::move(record));
  return true;
}

void LayerRecordingTarget::set_TargetCRSstr(const std::string& crs) {
  if (!log->layers.empty()) log->layers.back().crs = crs;
}

}  // namespace wuxtest
