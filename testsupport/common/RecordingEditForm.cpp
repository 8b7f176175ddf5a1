/*
 * Stands in for the record-edit form: every interface call appends one text line to calls, naming
 * a field by its key or "null", so a test can compare the sequence with expected strings or filter
 * it with callsOf. Beside the log it keeps just enough state for a controller to read back what it
 * did: text by field key from SetFieldText for GetFieldText, the latest state of each button,
 * whether ShowForm ran, and queued AskYesNo answers. Editors made by NewChoiceEditor stay owned by
 * the form.
 */
#include "RecordingEditForm.h"

#include <utility>

#include "WuxStrUtils.h"

namespace wuxtest {

namespace {

// Booleans are logged as "1" or "0", so EnableSave(true) appears as "EnableSave(1)".
std::string Flag(bool on) {
  return on ? "1" : "0";
}

}  // namespace

// A call shorter than prefix never matches, because compare then sees unequal lengths; an empty
// prefix matches every call.
std::vector<std::string> RecordingEditForm::callsOf(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& call : calls) {
    if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
  }
  return found;
}

std::string RecordingEditForm::Key(TEditField* field) {
  return field != nullptr ? stringify(field->Key()) : "null";
}

// The map keeps only the latest state of each button while the log keeps every change:
// EnableNext(true) then EnableNext(false) leaves buttons["Next"] false and two log lines.
void RecordingEditForm::Button(const char* name, bool on) {
  buttons[name] = on;
  Record(std::string("Enable") + name + "(" + Flag(on) + ")");
}

void RecordingEditForm::SetCaption(std::string text) {
  Record("SetCaption(" + text + ")");
}

void RecordingEditForm::AddRow() {
  Record("AddRow()");
}

void RecordingEditForm::SetFieldLabel(TEditField* field, std::string text) {
  Record("SetFieldLabel(" + Key(field) + "," + text + ")");
}

void RecordingEditForm::FieldFlagA(TEditField* field, bool flag) {
  Record("FieldFlagA(" + Key(field) + "," + Flag(flag) + ")");
}

std::string RecordingEditForm::GetFieldText(TEditField* field) {
  Record("GetFieldText(" + Key(field) + ")");
  // A null field, or a key that SetFieldText never set, gives empty text; the call is logged
  // either way.
  if (field == nullptr) return std::string();
  auto it = texts.find(field->Key());
  return it != texts.end() ? it->second : std::string();
}

void RecordingEditForm::RelayA(TEditField* field) {
  Record("RelayA(" + Key(field) + ")");
}

void RecordingEditForm::RelayB(TEditField* field) {
  Record("RelayB(" + Key(field) + ")");
}

void RecordingEditForm::RelayC(TEditField* field) {
  Record("RelayC(" + Key(field) + ")");
}

void RecordingEditForm::SetFieldText(TEditField* field, std::string text, bool flag) {
  Record("SetFieldText(" + Key(field) + "," + text + "," + Flag(flag) + ")");
  if (field != nullptr) texts[field->Key()] = std::move(text);
}

void RecordingEditForm::ShowForm() {
  shown = true;
  Record("ShowForm()");
}

void RecordingEditForm::CloseDialog(int result) {
  Record("CloseDialog(" + stringify(result) + ")");
}

int RecordingEditForm::AskYesNo(std::string text) {
  Record("AskYesNo(" + text + ")");
  // Once the queue is empty the answer is 0; queued answers are used one per call, front first.
  if (answers.empty()) return 0;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

void RecordingEditForm::ShowMessage(std::string text) {
  Record("ShowMessage(" + text + ")");
}

std::string RecordingEditForm::NumberToText(double value, TDateFormat format) {
  Record("NumberToText(" + stringify2(value) + "," + stringify(format.code) + ")");
  // The format shows only as its code in the log; the returned text is stringify2 of the value
  // whatever the format.
  return stringify2(value);
}

std::string RecordingEditForm::FormatDouble(double x, int decimals, int width) {
  Record("FormatDouble(" + stringify2(x) + "," + stringify(decimals) + "," + stringify(width) +
         ")");
  // The log shows x through stringify2, but the result comes from FloatFmt, so decimals and width
  // shape only the returned text.
  return FloatFmt(x, decimals, width);
}

std::string RecordingEditForm::ValueText(double value) {
  Record("ValueText(" + stringify2(value) + ")");
  return stringify2(value);
}

void RecordingEditForm::SpareOpA() {
  Record("SpareOpA()");
}

void RecordingEditForm::AttachCellEditor(TEditField* field) {
  Record("AttachCellEditor(" + Key(field) + ")");
}

void RecordingEditForm::FieldOpA(TEditField* field) {
  Record("FieldOpA(" + Key(field) + ")");
}

void RecordingEditForm::FieldOpB(TEditField* field, unsigned value) {
  Record("FieldOpB(" + Key(field) + "," + stringify(value) + ")");
}

void RecordingEditForm::SpareOpB() {
  Record("SpareOpB()");
}

void RecordingEditForm::SpareOpC() {
  Record("SpareOpC()");
}

void RecordingEditForm::AfterShowAll() {
  Record("AfterShowAll()");
}

void RecordingEditForm::set_EditBase(TEditBase* controller) {
  // Only whether the pointer matches the one controller() returns is logged, never an address, so
  // the log text is the same from run to run.
  Record(controller == editBase ? "set_EditBase(stored)" : "set_EditBase(other)");
}

void RecordingEditForm::AfterSetButtons() {
  Record("AfterSetButtons()");
}

void RecordingEditForm::FieldOpC(TEditField* field) {
  Record("FieldOpC(" + Key(field) + ")");
}

void RecordingEditForm::FieldFlagB(TEditField* field, bool flag) {
  Record("FieldFlagB(" + Key(field) + "," + Flag(flag) + ")");
}

TCellEditor* RecordingEditForm::NewChoiceEditor(std::vector<std::string>* list, bool flag) {
  std::string items;
  if (list != nullptr) {
    // Items are joined with "|": {"a","b"} with flag true logs "NewChoiceEditor(a|b,1)"; a null or
    // empty list logs nothing before the comma.
    for (const std::string& item : *list) items += (items.empty() ? "" : "|") + item;
  }
  Record("NewChoiceEditor(" + items + "," + Flag(flag) + ")");
  // The call is logged even when makeEditors is false; then no editor is made and null is
  // returned.
  if (!makeEditors) return nullptr;
  editors.push_back(std::make_unique<RecordingCellEditor>());
  editors.back()->set_Choices(list);
  return editors.back().get();
}

}  // namespace wuxtest
