/*
 * Implements the test adapters: a target that appends each call it gets to a log it shares with
 * its driver, a source that hands the driver scripted features one item at a time, and a driver
 * factory that builds both from its own fields. The factory copies the script into each new
 * adapter, so later changes to the driver's fields reach only adapters made after them. The log
 * outlives each target because both hold it through a shared pointer, and each target records
 * "deleted" as it goes.
 */
#include "RecordingAdapters.h"

#include <ogr_feature.h>
#include <ogr_geometry.h>

#include <sstream>
#include <utility>

namespace wuxtest {

namespace {

// Precision 17 prints a double with enough digits to read back the same value, so 0.1 logs as
// 0.10000000000000001 and vertices compare exactly.
std::string PointText(double x, double y) {
  std::ostringstream text;
  text.precision(17);
  text << x << ' ' << y;
  return text.str();
}

}  // namespace

// A call shorter than prefix compares unequal and is skipped, and an empty prefix matches every
// call.
std::vector<std::string> TargetLog::callsStarting(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& call : calls) {
    if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
  }
  return found;
}

RecordingTarget::RecordingTarget(TWuxOGR* driver, std::shared_ptr<TargetLog> log)
    : TWuxOGR_target(driver), log(std::move(log)) {}

RecordingTarget::~RecordingTarget() {
  Record("deleted");
}

void RecordingTarget::OnPolygon(OGRPolygon*) {
  Record("OnPolygon");
}

void RecordingTarget::OnHole() {
  Record("OnHole");
}

void RecordingTarget::OnVertex(const OGRPoint& point) {
  Record("OnVertex " + PointText(point.getX(), point.getY()));
}

void RecordingTarget::EndPolygon() {
  Record("EndPolygon");
}

void RecordingTarget::EndHole() {
  Record("EndHole");
}

void RecordingTarget::OnLine(OGRLineString*) {
  Record("OnLine");
}

void RecordingTarget::EndLine() {
  Record("EndLine");
}

void RecordingTarget::OnPoint(OGRPoint* point) {
  Record("OnPoint " + PointText(point->getX(), point->getY()));
}

// The layer is logged before the answer is given, so a layer refused through acceptsLayer still
// appears in layers.
bool RecordingTarget::OnTargetLayer(OGRFeatureDefn* definition) {
  Record(std::string("OnTargetLayer ") + definition->GetName());
  TargetLog::Layer layer;
  layer.name = definition->GetName();
  layer.geometryType = definition->GetGeomType();
  for (const std::string& name : *FieldNames(definition)) layer.fields.push_back(name);
  log->layers.push_back(std::move(layer));
  return acceptsLayer;
}

void RecordingTarget::EndTargetLayer() {
  Record("EndTargetLayer");
}

bool RecordingTarget::FinishTarget() {
  Record("FinishTarget");
  return finishes;
}

// The feature is logged before ReadFeatureGeometry runs, so the hook calls it triggers follow
// "WriteFeature" in calls, and it is read even on a refused write. writes is counted up before the
// comparison, so with refusedWrite 3 the third call returns false, and with 0 no call is refused.
bool RecordingTarget::WriteFeature(OGRFeature* feature) {
  Record("WriteFeature");
  TargetLog::Feature seen;
  seen.fid = feature->GetFID();
  for (int i = 0; i < feature->GetFieldCount(); ++i) {
    seen.fields.push_back(std::string(feature->GetFieldDefnRef(i)->GetNameRef()) + "=" +
                          feature->GetFieldAsString(i));
  }
  if (OGRGeometry* geometry = feature->GetGeometryRef()) seen.wkt = geometry->exportToWkt();
  log->features.push_back(std::move(seen));
  const bool read = ReadFeatureGeometry(feature);
  return ++writes != refusedWrite && read;
}

void RecordingTarget::set_TargetCRSstr(const std::string& crs) {
  Record("set_TargetCRSstr " + crs);
}

void RecordingTarget::Record(std::string call) {
  log->calls.push_back(std::move(call));
}

ScriptedSource::ScriptedSource(TWuxOGR* driver) : TWuxOGR_target(driver) {}

void ScriptedSource::SetValues(OGRFeature* feature) {
  const Item& item = items[next];
  for (size_t i = 0; i < item.values.size(); ++i) {
    feature->SetField(static_cast<int>(i), item.values[i].c_str());
  }
  // An empty WKT leaves the feature without geometry; otherwise SetGeometryDirectly hands the
  // parsed geometry's ownership to the feature.
  if (item.wkt.empty()) return;
  OGRGeometry* geometry = nullptr;
  OGRGeometryFactory::createFromWkt(item.wkt.c_str(), nullptr, &geometry);
  feature->SetGeometryDirectly(geometry);
}

bool ScriptedSource::FirstFeature() {
  next = 0;
  return !items.empty();
}

// With two items, the first call moves next to 1 and returns true, and the second moves it to 2
// and returns false.
bool ScriptedSource::NextFeature() {
  return ++next < items.size();
}

// Reference raises the new definition's count so that Release after CopyLayer frees it unless
// CopyLayer took a reference of its own.
bool ScriptedSource::ProcessData() {
  auto* definition = new OGRFeatureDefn(layerName.c_str());
  definition->Reference();
  definition->SetGeomType(geometryType);
  for (const std::string& name : fieldNames) AddStringField(definition, name, 0);
  const bool copied = driver->CopyLayer(definition);
  definition->Release();
  return copied;
}

// Every recording target gets the same log pointer, so the calls of all translations collect in
// one log.
TWuxOGR_target* TestDriver::GetTargetFromFileType(int kind) {
  if (kind == kScriptedSource) {
    auto* source = new ScriptedSource(this);
    source->layerName = layerName;
    source->geometryType = geometryType;
    source->fieldNames = fieldNames;
    source->items = items;
    source->selects = sourceSelects;
    source->sourceCRS = sourceCRS;
    return source;
  }
  if (kind == kRecordingTarget) {
    auto* target = new RecordingTarget(this, log);
    target->opens = targetOpens;
    target->acceptsLayer = targetAcceptsLayer;
    target->finishes = targetFinishes;
    target->refusedWrite = targetRefusedWrite;
    target->targetCRS = targetCRS;
    return target;
  }
  return TWuxOGR_api::GetTargetFromFileType(kind);
}

void TestDriver::addItem(std::string wkt, std::vector<std::string> values) {
  items.push_back({std::move(wkt), std::move(values)});
}

}  // namespace wuxtest
