/*
 * Answers the driver's questions from the fields the exchange facade stores, so a translation runs
 * without any dialog; the base class supplies the silent messages and every answer not overridden
 * here.
 */
#include "TOGRIntf_api.h"

#include "OgrOptionList.h"

bool TOGRIntf_api::ConfirmCRS() {
  // All three must hold: an empty source or target text makes ValidateCRS refuse, so
  // PrepareTransform reports failure through OnTransformResult(false).
  return transformFlag && !sourceCRS.empty() && !targetCRS.empty();
}

std::string TOGRIntf_api::SourceCRS() {
  return sourceCRS;
}

std::string TOGRIntf_api::TargetCRS() {
  return targetCRS;
}

bool TOGRIntf_api::TransformFlag() {
  return transformFlag;
}

int TOGRIntf_api::OptionStrings(std::vector<std::string>& holder, char** out, int maximum) {
  // Assigning copies the list into holder, so the texts that out points at stay as they are if the
  // list is changed later.
  holder = OgrOptionList();
  return OptionArray(holder, out, maximum);
}

std::string TOGRIntf_api::GroupName(bool) {
  return groupName;
}

std::string TOGRIntf_api::Directory(const std::string&, const std::string&) {
  return directory;
}

std::string TOGRIntf_api::ChooseName(const std::string&, const std::vector<std::string>&,
                                     const std::string& defaultName, bool) {
  // The match is exact and case-sensitive: a default of "id" comes back as given.
  if (defaultName == "ID" && !idField.empty()) return idField;
  if (defaultName == "Value" && !valueField.empty()) return valueField;
  return defaultName;
}

std::string TOGRIntf_api::GroupNameFor(GisDataTypes) {
  return groupName;
}

int TOGRIntf_api::FileType(bool) {
  return fileKind;
}

std::string TOGRIntf_api::DriverName() {
  return driverName;
}

std::string TOGRIntf_api::TargetFile(const std::string&, const std::string&) {
  return path;
}

std::string TOGRIntf_api::SourceFile(const std::string&, const std::string&) {
  return path;
}

bool TOGRIntf_api::SourceAxisOrder() {
  return true;
}

bool TOGRIntf_api::TargetAxisOrder() {
  return true;
}

std::string TOGRIntf_api::OsmSource() {
  return osmSource;
}

std::vector<std::string>* TOGRIntf_api::IncludedRows() {
  return &includedRows;
}

std::vector<std::string>* TOGRIntf_api::ExcludedRows() {
  return &excludedRows;
}

void TOGRIntf_api::setFile(int kind, const std::string& filePath) {
  fileKind = kind;
  // Example: kind 1 stores the text in directory and kind 4 stores it in path; the field not
  // chosen keeps its earlier value.
  if (kind >= 0 && kind <= 3) {
    directory = filePath;
  } else {
    path = filePath;
  }
}

void TOGRIntf_api::setDriver(const std::string& name) {
  driverName = name;
}
