/*
 * Implements the recording choices interface: each question is answered from a public field set by
 * the test, and every call is first appended to recorded as an operation name with up to two
 * texts. Flags are stored as "true" or "false" and numbers as decimal text, so through callsOf and
 * textsOf a test can check which questions were asked, with what texts, and in what order.
 */
#include "RecordingOGRintf.h"

#include <utility>

#include "OgrOptionList.h"

namespace wuxtest {

namespace {
std::string FlagText(bool flag) {
  return flag ? "true" : "false";
}
}  // namespace

// Message and Message_confirm both log their text and caption and then return the current reply,
// so they cannot be answered differently without the test changing reply between calls.
char RecordingOGRintf::Message(std::string text, std::string caption) {
  Record("Message", std::move(text), std::move(caption));
  return reply;
}

char RecordingOGRintf::Message_confirm(std::string text, std::string caption) {
  Record("Message_confirm", std::move(text), std::move(caption));
  return reply;
}

bool RecordingOGRintf::ConfirmCRS() {
  Record("ConfirmCRS", FlagText(confirmCRS));
  return confirmCRS;
}

void RecordingOGRintf::ShowSourceCRS(const std::string& crs) {
  Record("ShowSourceCRS", crs);
}

void RecordingOGRintf::ShowTargetCRS(const std::string& crs) {
  Record("ShowTargetCRS", crs);
}

void RecordingOGRintf::ErrorMessage(const std::string& text, const std::string& caption) {
  Record("ErrorMessage", text, caption);
}

void RecordingOGRintf::BeforeTransform() {
  Record("BeforeTransform", {});
}

void RecordingOGRintf::OnTransformResult(bool made) {
  Record("OnTransformResult", FlagText(made));
}

// Options are copied into the caller's holder before OptionArray fills out, so the pointers in out
// refer to strings the caller keeps rather than to this object's options.
int RecordingOGRintf::OptionStrings(std::vector<std::string>& holder, char** out, int maximum) {
  Record("OptionStrings", std::to_string(maximum));
  holder = options;
  return OptionArray(holder, out, maximum);
}

void RecordingOGRintf::OnCadStore(WuxSqlite_Cad* store) {
  cadStore = store;
  Record("OnCadStore", {});
}

std::string RecordingOGRintf::GroupName(bool forTarget) {
  Record("GroupName", FlagText(forTarget));
  return groupName;
}

void RecordingOGRintf::OnGisStore(TGisData* store) {
  gisStore = store;
  Record("OnGisStore", {});
}

std::string RecordingOGRintf::Directory(const std::string& prompt, const std::string& storeFile) {
  Record("Directory", prompt, storeFile);
  return directory;
}

// Scripted names are handed out first in, first out, and once chosenNames is empty every call
// returns the caller's default: with chosenNames {"a"}, the first call answers "a" and the second
// answers defaultName. The names list and the flag are not used.
std::string RecordingOGRintf::ChooseName(const std::string& prompt, const std::vector<std::string>&,
                                         const std::string& defaultName, bool) {
  Record("ChooseName", prompt, defaultName);
  if (chosenNames.empty()) return defaultName;
  std::string name = std::move(chosenNames.front());
  chosenNames.pop_front();
  return name;
}

std::string RecordingOGRintf::GroupNameFor(GisDataTypes dataType) {
  Record("GroupNameFor", std::to_string(static_cast<int>(dataType)));
  return groupName;
}

void RecordingOGRintf::ShowSourceName(const std::string& name) {
  Record("ShowSourceName", name);
}

void RecordingOGRintf::ShowTargetName(const std::string& name) {
  Record("ShowTargetName", name);
}

std::string RecordingOGRintf::TargetFile(const std::string& prompt,
                                         const std::string& defaultPath) {
  Record("TargetFile", prompt, defaultPath);
  return targetFile;
}

std::string RecordingOGRintf::SourceFile(const std::string& prompt,
                                         const std::string& defaultPath) {
  Record("SourceFile", prompt, defaultPath);
  return sourceFile;
}

void RecordingOGRintf::OnOsmAdapter() {
  Record("OnOsmAdapter", {});
}

void RecordingOGRintf::ShowOsmRowsTitle(const std::string& title, bool points) {
  Record("ShowOsmRowsTitle", title, FlagText(points));
}

// Scans every record and returns copies, so records added later do not change a result already
// taken.
std::vector<RecordingOGRintf::Call> RecordingOGRintf::callsOf(const std::string& operation) const {
  std::vector<Call> found;
  for (const Call& call : recorded) {
    if (call.operation == operation) found.push_back(call);
  }
  return found;
}

// Keeps only the first text of each record and drops its caption.
std::vector<std::string> RecordingOGRintf::textsOf(const std::string& operation) const {
  std::vector<std::string> texts;
  for (const Call& call : callsOf(operation)) texts.push_back(call.text);
  return texts;
}

void RecordingOGRintf::Record(std::string operation, std::string text, std::string caption) {
  recorded.push_back({std::move(operation), std::move(text), std::move(caption)});
}

}  // namespace wuxtest
