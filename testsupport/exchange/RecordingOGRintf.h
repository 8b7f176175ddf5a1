#pragma once

#include <deque>
#include <string>
#include <vector>

#include "TOGRintf0.h"

namespace wuxtest {

// A choices interface for translation tests: answers every question from
// the public fields below (scripted names are taken in order, then the
// default given by the caller), and records every message, error, Show...
// call, question and notice in the order it came.
class RecordingOGRintf : public TOGRintf0 {
 public:
  struct Call {
    std::string operation;  // the operation's name, "Message", "ShowSourceCRS", ...
    std::string text;       // its text, prompt, name or flag ("true"/"false")
    std::string caption;    // the caption, or the second text of a question
  };

  char Message(std::string text, std::string caption) override;
  char Message_confirm(std::string text, std::string caption) override;
  bool ConfirmCRS() override;
  void ShowSourceCRS(const std::string& crs) override;
  void ShowTargetCRS(const std::string& crs) override;
  std::string SourceCRS() override { return sourceCRS; }
  std::string TargetCRS() override { return targetCRS; }
  void ErrorMessage(const std::string& text, const std::string& caption) override;
  bool TransformFlag() override { return transformFlag; }
  void BeforeTransform() override;
  void OnTransformResult(bool made) override;
  // Fills holder with options and out with pointers to them, at most
  // maximum - 1, then the null; records the maximum.
  int OptionStrings(std::vector<std::string>& holder, char** out, int maximum) override;
  void OnCadStore(WuxSqlite_Cad* store) override;
  std::string GroupName(bool forTarget) override;
  bool NewDrawingWanted() override { return newDrawing; }
  void OnGisStore(TGisData* store) override;
  std::string Directory(const std::string& prompt, const std::string& storeFile) override;
  std::string ChooseName(const std::string& prompt, const std::vector<std::string>& names,
                         const std::string& defaultName, bool flag) override;
  std::string GroupNameFor(GisDataTypes dataType) override;
  int FileType(bool forSource) override { return forSource ? sourceKind : targetKind; }
  std::string DriverName() override { return driverName; }
  void ShowSourceName(const std::string& name) override;
  void ShowTargetName(const std::string& name) override;
  std::string TargetFile(const std::string& prompt, const std::string& defaultPath) override;
  std::string SourceFile(const std::string& prompt, const std::string& defaultPath) override;
  bool SourceAxisOrder() override { return sourceTraditionalAxes; }
  bool TargetAxisOrder() override { return targetTraditionalAxes; }
  void OnOsmAdapter() override;
  void ShowOsmRowsTitle(const std::string& title, bool points) override;
  std::string OsmSource() override { return osmSource; }
  std::vector<std::string>* IncludedRows() override { return &includedRows; }
  std::vector<std::string>* ExcludedRows() override { return &excludedRows; }
  bool AllNodesRequired() override { return allNodes; }

  // Every record, and the records of one operation, in order.
  const std::vector<Call>& calls() const { return recorded; }
  std::vector<Call> callsOf(const std::string& operation) const;
  // The texts of the records of one operation, in order.
  std::vector<std::string> textsOf(const std::string& operation) const;
  void clear() { recorded.clear(); }

  int sourceKind = -1;
  int targetKind = -1;
  std::string driverName;
  std::string directory;
  std::string sourceFile;
  std::string targetFile;
  std::string groupName;
  std::deque<std::string> chosenNames;  // ChooseName's answers, first first
  bool confirmCRS = false;
  bool transformFlag = false;
  std::string sourceCRS;
  std::string targetCRS;
  bool sourceTraditionalAxes = false;
  bool targetTraditionalAxes = false;
  bool newDrawing = false;
  std::string osmSource;
  std::vector<std::string> includedRows;
  std::vector<std::string> excludedRows;
  bool allNodes = false;
  std::vector<std::string> options;  // what OptionStrings hands out, in order
  char reply = 0;                    // what Message and Message_confirm answer

  // The stores and the last CAD store the adapters announced, not owned.
  WuxSqlite_Cad* cadStore = nullptr;
  TGisData* gisStore = nullptr;

 private:
  void Record(std::string operation, std::string text, std::string caption = {});

  std::vector<Call> recorded;
};

}  // namespace wuxtest
