#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TEditBase.h"

namespace wuxtest {

// A choice-cell editor that takes the list it is given and counts Update.
class RecordingCellEditor : public TCellEditor {
 public:
  void set_Choices(std::vector<std::string>* list) override { choices = list; }
  void Update() override { ++updates; }

  int updates = 0;
};

// A record-edit form for tests. It shows nothing: it records every call as
// a line of text (the field given by its key, "null" without one), keeps the
// text of each row by field key, the state of each button and whether it is
// shown, answers AskYesNo from a queue (0, no, once it is empty), and makes
// a RecordingCellEditor for every NewChoiceEditor unless told not to. It
// owns the editors it makes.
class RecordingEditForm : public TEditIntf {
 public:
  // The controller that stored itself in this form.
  TEditBase* controller() const { return editBase; }

  void QueueAnswer(int answer) { answers.push_back(answer); }
  // The recorded calls whose text begins with prefix, in order.
  std::vector<std::string> callsOf(const std::string& prefix) const;
  void clear() { calls.clear(); }

  void SetCaption(std::string text) override;
  void AddRow() override;
  void SetFieldLabel(TEditField* field, std::string text) override;
  void FieldFlagA(TEditField* field, bool flag) override;
  std::string GetFieldText(TEditField* field) override;
  void RelayA(TEditField* field) override;
  void RelayB(TEditField* field) override;
  void RelayC(TEditField* field) override;
  void SetFieldText(TEditField* field, std::string text, bool flag) override;
  void ShowForm() override;
  bool FormShown() override { return shown; }
  void CloseDialog(int result) override;
  int AskYesNo(std::string text) override;
  void ShowMessage(std::string text) override;
  void EnableFirst(bool on) override { Button("First", on); }
  void EnableLast(bool on) override { Button("Last", on); }
  void EnableNext(bool on) override { Button("Next", on); }
  void EnablePrev(bool on) override { Button("Prev", on); }
  void EnableEdit(bool on) override { Button("Edit", on); }
  void EnableSave(bool on) override { Button("Save", on); }
  void EnableClose(bool on) override { Button("Close", on); }
  void EnableUndo(bool on) override { Button("Undo", on); }
  // Numbers are shown with stringify2; FormatDouble with FloatFmt.
  std::string NumberToText(double value, TDateFormat format) override;
  std::string FormatDouble(double x, int decimals, int width) override;
  std::string ValueText(double value) override;
  void SpareOpA() override;
  void AttachCellEditor(TEditField* field) override;
  void FieldOpA(TEditField* field) override;
  void FieldOpB(TEditField* field, unsigned value) override;
  void SpareOpB() override;
  void SpareOpC() override;
  void AfterShowAll() override;
  void set_EditBase(TEditBase* controller) override;
  void AfterSetButtons() override;
  void FieldOpC(TEditField* field) override;
  void FieldFlagB(TEditField* field, bool flag) override;
  TCellEditor* NewChoiceEditor(std::vector<std::string>* list, bool flag) override;

  std::vector<std::string> calls;
  std::map<int, std::string> texts;     // row text by field key
  std::map<std::string, bool> buttons;  // "First", "Last", ... as last enabled
  bool shown = false;
  bool makeEditors = true;
  std::vector<std::unique_ptr<RecordingCellEditor>> editors;

 private:
  void Record(std::string call) { calls.push_back(std::move(call)); }
  void Button(const char* name, bool on);
  static std::string Key(TEditField* field);

  std::deque<int> answers;
};

}  // namespace wuxtest
