#pragma once

#include <string>
#include <vector>

#include "TWuxOGR_target.h"

namespace wuxtest {

// What a LayerRecordingTarget received, kept apart from the adapter because
// the translation driver deletes its target at the end of a translation.
struct TargetLog {
  struct Feature {
    std::vector<std::string> fields;  // every field as text, in field order
    std::string wkt;                  // the geometry as WKT, empty without one
  };
  struct Layer {
    std::string name;
    OGRwkbGeometryType geometryType = wkbUnknown;
    std::vector<std::string> fieldNames;
    std::vector<OGRFieldType> fieldTypes;
    std::string crs;  // the last text set_TargetCRSstr received for it
    std::vector<Feature> features;
  };

  // The names of the layers, in the order they came.
  std::vector<std::string> layerNames() const;
  // The layer of the name, or null.
  const Layer* layer(const std::string& name) const;
  // The text of a feature's field of the name; empty when there is none.
  static std::string field(const Layer& layer, const Feature& feature, const std::string& name);

  std::vector<Layer> layers;
  bool finished = false;
};

// A target adapter for translation tests: accepts every layer and every
// feature and writes down what it was given into a TargetLog the test owns.
// Hand it to the driver with set_Target; the driver deletes it.
class LayerRecordingTarget : public TWuxOGR_target {
 public:
  LayerRecordingTarget(TWuxOGR* driver, TargetLog* log) : TWuxOGR_target(driver), log(log) {}

  bool OnTargetLayer(OGRFeatureDefn* definition) override;
  void EndTargetLayer() override {}
  bool FinishTarget() override;
  bool OpenTarget() override { return true; }
  bool WriteFeature(OGRFeature* feature) override;
  void set_TargetCRSstr(const std::string& crs) override;

 private:
  TargetLog* log;
};

}  // namespace wuxtest
