/*
 * Gives every question a base answer that asks nothing and every notification an empty body, so a
 * derived interface overrides only what it actually answers.
 */
#include "TOGRintf0.h"

TOGRintf0::~TOGRintf0() = default;

bool TOGRintf0::ConfirmCRS() {
  // False here makes ValidateCRS fail, so no transformation is built even when TransformFlag is
  // overridden to return true.
  return false;
}

void TOGRintf0::ShowSourceCRS(const std::string&) {}

void TOGRintf0::ShowTargetCRS(const std::string&) {}

std::string TOGRintf0::SourceCRS() {
  return {};
}

std::string TOGRintf0::TargetCRS() {
  return {};
}

void TOGRintf0::ErrorMessage(const std::string&, const std::string&) {}

bool TOGRintf0::TransformFlag() {
  // False makes PrepareTransform return right after BeforeTransform, so coordinates pass through
  // untouched.
  return false;
}

void TOGRintf0::BeforeTransform() {}

void TOGRintf0::OnTransformResult(bool) {}

bool TOGRintf0::ExtraQuestion() {
  return false;
}

int TOGRintf0::OptionStrings(std::vector<std::string>&, char** out, int maximum) {
  // Example: a null out or a maximum of 0 writes nothing; a maximum of 1 writes only the null.
  if (out != nullptr && maximum > 0) out[0] = nullptr;
  return 0;
}

void TOGRintf0::OnCadStore(WuxSqlite_Cad*) {}

std::string TOGRintf0::GroupName(bool) {
  return {};
}

bool TOGRintf0::NewDrawingWanted() {
  return false;
}

void TOGRintf0::OnGisStore(TGisData*) {}

std::string TOGRintf0::Directory(const std::string&, const std::string&) {
  return {};
}

std::string TOGRintf0::ChooseName(const std::string&, const std::vector<std::string>&,
                                  const std::string&, bool) {
  return {};
}

std::string TOGRintf0::GroupNameFor(GisDataTypes) {
  return {};
}

int TOGRintf0::FileType(bool) {
  // -1 makes MakeAdapter return null, so SelectSource and SelectTarget fail and Translate reports
  // that no source is selected.
  return -1;
}

std::string TOGRintf0::DriverName() {
  return {};
}

void TOGRintf0::ShowSourceName(const std::string&) {}

void TOGRintf0::ShowTargetName(const std::string&) {}

std::string TOGRintf0::TargetFile(const std::string&, const std::string&) {
  return {};
}

std::string TOGRintf0::SourceFile(const std::string&, const std::string&) {
  return {};
}

bool TOGRintf0::SourceAxisOrder() {
  // False makes SetCRSFromText read the system in its authority's axis order.
  return false;
}

bool TOGRintf0::TargetAxisOrder() {
  return false;
}

std::string TOGRintf0::OnDriversRegistered() {
  return {};
}

void TOGRintf0::OnOsmAdapter() {}

void TOGRintf0::ShowOsmRowsTitle(const std::string&, bool) {}

std::string TOGRintf0::OsmSource() {
  return {};
}

std::vector<std::string>* TOGRintf0::IncludedRows() {
  return nullptr;
}

std::vector<std::string>* TOGRintf0::ExcludedRows() {
  return nullptr;
}

bool TOGRintf0::AllNodesRequired() {
  return false;
}
