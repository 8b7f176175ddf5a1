#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TWuxOGR.h"
#include "TWuxOGR_target.h"

namespace wuxtest {

// What a RecordingTarget saw, kept apart from it because the driver deletes
// its adapters at the end of every translation.
struct TargetLog {
  // Every protocol call and reading hook in order: "set_TargetCRSstr <crs>",
  // "OnTargetLayer <name>", "WriteFeature", "OnPolygon", "OnVertex <x> <y>",
  // "EndPolygon", "OnHole", "EndHole", "OnLine", "EndLine", "OnPoint <x> <y>",
  // "EndTargetLayer", "FinishTarget", "deleted".
  std::vector<std::string> calls;
  // Per feature written: its FID, its fields as "name=value", its geometry
  // as WKT (empty without geometry).
  struct Feature {
    long long fid = 0;
    std::vector<std::string> fields;
    std::string wkt;
  };
  std::vector<Feature> features;
  // Layer definitions seen: name, geometry type, field names.
  struct Layer {
    std::string name;
    OGRwkbGeometryType geometryType = wkbUnknown;
    std::vector<std::string> fields;
  };
  std::vector<Layer> layers;

  // The calls that start with prefix, in order.
  std::vector<std::string> callsStarting(const std::string& prefix) const;
};

// A target that records what reaches it and answers from its script. Its
// WriteFeature reads the geometry through the reading hooks, so the hooks'
// calls show how the base reads each geometry.
class RecordingTarget : public TWuxOGR_target {
 public:
  RecordingTarget(TWuxOGR* driver, std::shared_ptr<TargetLog> log);
  ~RecordingTarget() override;

  void OnPolygon(OGRPolygon* polygon) override;
  void OnHole() override;
  void OnVertex(const OGRPoint& point) override;
  void EndPolygon() override;
  void EndHole() override;
  void OnLine(OGRLineString* line) override;
  void EndLine() override;
  void OnPoint(OGRPoint* point) override;
  bool OnTargetLayer(OGRFeatureDefn* definition) override;
  void EndTargetLayer() override;
  bool FinishTarget() override;
  bool OpenTarget() override { return opens; }
  bool WriteFeature(OGRFeature* feature) override;
  void set_TargetCRSstr(const std::string& crs) override;
  std::string TargetCRS() override { return targetCRS; }

  bool opens = true;
  bool acceptsLayer = true;
  bool finishes = true;
  int refusedWrite = 0;  // the number (from 1) of the write to refuse; 0 none
  std::string targetCRS;

 private:
  void Record(std::string call);

  std::shared_ptr<TargetLog> log;
  int writes = 0;
};

// A source of one layer of scripted features: each is a WKT geometry (empty
// for none) and the values of the text fields named in fieldNames.
class ScriptedSource : public TWuxOGR_target {
 public:
  struct Item {
    std::string wkt;
    std::vector<std::string> values;
  };

  explicit ScriptedSource(TWuxOGR* driver);

  void SetValues(OGRFeature* feature) override;
  bool FirstFeature() override;
  bool NextFeature() override;
  bool BeforeTranslate() override { return true; }
  bool SelectData() override { return selects; }
  bool ProcessData() override;
  std::string SourceCRS() override { return sourceCRS; }

  std::string layerName = "scripted";
  OGRwkbGeometryType geometryType = wkbUnknown;
  std::vector<std::string> fieldNames;
  std::vector<Item> items;
  bool selects = true;
  std::string sourceCRS;

 private:
  size_t next = 0;
};

// A driver whose factory also hands out test adapters: kind 100 a copy of
// the scripted source, kind 101 a recording target on the shared log. Other
// kinds go to the driver's own factory.
class TestDriver : public TWuxOGR_api {
 public:
  explicit TestDriver(TOGRintf0* intf, TWuxOGR_API* api = nullptr) : TWuxOGR_api(intf, api) {}

  TWuxOGR_target* GetTargetFromFileType(int kind) override;

  static constexpr int kScriptedSource = 100;
  static constexpr int kRecordingTarget = 101;

  // What the next scripted source and recording target are made from.
  void addItem(std::string wkt, std::vector<std::string> values = {});
  std::string layerName = "scripted";
  OGRwkbGeometryType geometryType = wkbUnknown;
  std::vector<std::string> fieldNames;
  std::vector<ScriptedSource::Item> items;
  std::string sourceCRS;
  bool sourceSelects = true;

  std::shared_ptr<TargetLog> log = std::make_shared<TargetLog>();
  bool targetOpens = true;
  bool targetAcceptsLayer = true;
  bool targetFinishes = true;
  int targetRefusedWrite = 0;
  std::string targetCRS;
};

}  // namespace wuxtest
