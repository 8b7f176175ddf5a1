#pragma once

#include <string>
#include <vector>

#include "TOGRintf0.h"
#include "WuxOGRExport.h"

// The choices of a translation that nobody is asked about: the exchange
// facade stores them in the fields below and this object answers every
// question from them. It shows nothing and discards every message, so a
// failed translation reports only through its result.
//
// It confirms a coordinate transformation when the transform flag is set
// and both coordinate-system texts are given, and reads both systems in
// traditional GIS order (x is longitude or easting), the order the
// facade's callers give their coordinates in.
class WUXOGR_API TOGRIntf_api : public TOGRintf0 {
 public:
  bool ConfirmCRS() override;
  std::string SourceCRS() override;
  std::string TargetCRS() override;
  bool TransformFlag() override;
  // Fills holder with the process-wide option list, in order, and out with
  // pointers to holder's texts: at most maximum - 1 of them, then a null,
  // so the null always lies inside out. Returns the number of pointers
  // before the null; writes nothing when maximum is below 1. holder must
  // outlive every use of out.
  int OptionStrings(std::vector<std::string>& holder, char** out, int maximum) override;
  std::string GroupName(bool forTarget) override;
  std::string Directory(const std::string& prompt, const std::string& storeFile) override;
  // The stored ID field for the default "ID", the stored Value field for
  // the default "Value", when stored; otherwise the default.
  std::string ChooseName(const std::string& prompt, const std::vector<std::string>& names,
                         const std::string& defaultName, bool flag) override;
  std::string GroupNameFor(GisDataTypes dataType) override;
  int FileType(bool forSource) override;
  std::string DriverName() override;
  std::string TargetFile(const std::string& prompt, const std::string& defaultPath) override;
  std::string SourceFile(const std::string& prompt, const std::string& defaultPath) override;
  bool SourceAxisOrder() override;
  bool TargetAxisOrder() override;
  std::string OsmSource() override;
  std::vector<std::string>* IncludedRows() override;
  std::vector<std::string>* ExcludedRows() override;

  // Stores kind as the file kind, and path as the directory for the store
  // kinds 0 to 3, as the path for every other kind.
  virtual void setFile(int kind, const std::string& filePath);
  virtual void setDriver(const std::string& name);

  bool transformFlag = false;
  std::string path;
  std::string directory;
  std::string driverName;
  std::string idField;
  std::string valueField;
  std::string osmSource = "Ways";
  std::string sourceCRS;
  std::string targetCRS;
  std::string groupName;
  std::vector<std::string> includedRows;
  std::vector<std::string> excludedRows;
  int fileKind = -1;
};
