/*
 * Forwards each choice to the settings object and each action to the driver, which reads the
 * settings back through its interface; for this reason set_SourceFile and set_TargetFile store the
 * file before selecting. ReadWuxData and WriteWuxData each chain the two selections, with the
 * in-memory groups (kind 6) on one side, and then call Translate.
 */
#include "TWuxOGR_API.h"

#include <utility>

#include "OgrOptionList.h"
#include "TOGRIntf_api.h"
#include "TWuxOGR.h"
#include "WuxStrCase.h"

TWuxOGR_API0::~TWuxOGR_API0() = default;

// The driver is made in the body because it needs the settings; groups is declared before both
// pointers, so it already exists when the driver receives this.
TWuxOGR_API::TWuxOGR_API() : driver(nullptr), settings(new TOGRIntf_api()) {
  driver = new TWuxOGR_api(settings, this);
  driver->Init();
}

TWuxOGR_API::~TWuxOGR_API() {
  // The driver is deleted first, so nothing it owns outlives the interface it was given.
  delete driver;
  delete settings;
}

TPtGroup_gis* TWuxOGR_API::PtGroup() {
  return groups.PtGroup();
}

TPolyGroup_gis* TWuxOGR_API::PolyGroup() {
  return groups.PolyGroup();
}

void TWuxOGR_API::set_PtGroup(TPtGroup_gis* group) {
  groups.set_PtGroup(group);
}

void TWuxOGR_API::set_PolyGroup(TPolyGroup_gis* group) {
  groups.set_PolyGroup(group);
}

bool TWuxOGR_API::ReadWuxData(TFileTypes kind, std::string path, GisDataTypes dataType,
                              bool clear) {
  driver->set_DataType(dataType);
  if (clear) {
    // Example: a network empties the point and polygon groups, lines empty the polygon and line
    // groups, and points empty only the point group.
    if (dataType == gdtPoints || dataType == gdtNetwork) PtGroup()->DeleteAll();
    if (dataType == gdtPolygons || dataType == gdtLines || dataType == gdtContours ||
        dataType == gdtNetwork) {
      PolyGroup()->PolyNav()->DeleteAll();
    }
    if (dataType == gdtLines) LineGroup()->PolyNav()->DeleteAll();
  }
  // The groups were emptied above when asked; the in-memory target adds to
  // them, layer after layer.
  struct Reading {
    TInMemoryGroups& groups;
    ~Reading() { groups.set_Reading(false); }
  } scope{groups};
  // The guard resets the flag on every return, including the early failures below.
  groups.set_Reading(true);
  if (!set_SourceFile(kind, std::move(path))) return false;
  // Kind 6 is above 3, so setFile stores the empty text in the path field.
  if (!set_TargetFile(ftGroups, "")) return false;
  return Translate();
}

bool TWuxOGR_API::WriteWuxData(TFileTypes kind, std::string path, GisDataTypes dataType) {
  driver->set_DataType(dataType);
  if (!set_SourceFile(ftGroups, "")) return false;
  if (!set_TargetFile(kind, std::move(path))) return false;
  return Translate();
}

void TWuxOGR_API::SetDriverStr(std::string name) {
  settings->setDriver(name);
}

void TWuxOGR_API::add_OptionStr(std::string option, bool clear) {
  // This list is shared by every facade in the process and is what OptionStrings copies.
  std::vector<std::string>& options = OgrOptionList();
  if (clear) options.clear();
  options.push_back(std::move(option));
}

void TWuxOGR_API::add_TagRequired(std::string row, bool clear) {
  if (clear) settings->includedRows.clear();
  settings->includedRows.push_back(To_Lower(std::move(row)));
}

void TWuxOGR_API::add_TagExclude(std::string row, bool clear) {
  if (clear) settings->excludedRows.clear();
  settings->excludedRows.push_back(To_Lower(std::move(row)));
}

void TWuxOGR_API::set_OsmSource(std::string source) {
  settings->osmSource = std::move(source);
}

void TWuxOGR_API::set_IdField(std::string field) {
  settings->idField = std::move(field);
}

void TWuxOGR_API::set_ValueField(std::string field) {
  settings->valueField = std::move(field);
}

void TWuxOGR_API::set_TransformFlag(bool on) {
  settings->transformFlag = on;
}

void TWuxOGR_API::set_SourceCRS(std::string crs) {
  settings->sourceCRS = std::move(crs);
}

void TWuxOGR_API::set_targetCRS(std::string crs) {
  settings->targetCRS = std::move(crs);
}

void TWuxOGR_API::set_DataType(GisDataTypes dataType) {
  driver->set_DataType(dataType);
}

bool TWuxOGR_API::set_SourceFile(TFileTypes kind, std::string path) {
  // The kind and path must be stored before selecting, because MakeAdapter asks these settings for
  // FileType; on failure the driver keeps its earlier source.
  settings->setFile(kind, path);
  return driver->SelectSource() != nullptr;
}

bool TWuxOGR_API::set_TargetFile(TFileTypes kind, std::string path) {
  settings->setFile(kind, path);
  return driver->SelectTarget() != nullptr;
}

bool TWuxOGR_API::Translate() {
  return driver->Translate();
}

TOGRIntf_api* TWuxOGR_API::IntfAPI() {
  return settings;
}

TWuxOGR* TWuxOGR_API::WuxOGR() {
  return driver;
}

TPolyGroup_gis* TWuxOGR_API::LineGroup() {
  return groups.LineGroup();
}

void TWuxOGR_API::set_LineGroup(TPolyGroup_gis* group) {
  groups.set_LineGroup(group);
}

void TWuxOGR_API::set_GroupName(std::string name) {
  settings->groupName = std::move(name);
}

void TWuxOGR_API::set_DirStr(std::string directory) {
  settings->directory = std::move(directory);
}

TWuxOGR_API0* Create_WuxOgrApi() {
  return new TWuxOGR_API();
}
