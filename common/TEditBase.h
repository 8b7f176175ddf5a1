#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TNavNotify0.h"
#include "TwuxKeys.h"
#include "TwuxList.h"
#include "WuxCommonExport.h"
#include "WuxDateTime.h"

class TEditBase;

// A choice-cell editor that the form supplies for rows with a choice list.
// The list is not owned; the form's subclass takes it in set_Choices.
class WUXCOMMON_API TCellEditor {
 public:
  virtual void set_Choices(std::vector<std::string>* list);
  virtual std::vector<std::string>* Choices();
  virtual void Update();
  virtual ~TCellEditor();

 protected:
  std::vector<std::string>* choices = nullptr;
};

// One row of a record-edit form: its key (unique among the form's fields),
// its 0-based row in the grid, its label and its cell editor (not owned;
// null for a plain row).
class WUXCOMMON_API TEditField : public TwuxNumericKey<int> {
 public:
  explicit TEditField(int row);

  virtual int Key();
  virtual int Row();
  virtual void set_CellEditor(TCellEditor* editor);
  virtual TCellEditor* CellEditor();
  // The cell editor's choice list; null without a cell editor.
  virtual std::vector<std::string>* Choices();

  std::string label;

 private:
  friend class TEditBase;

  int row;
  TCellEditor* cellEditor = nullptr;
};

// The record-edit form, implemented by the application in its toolkit. The
// controller stores itself in the form when it is constructed and relays
// every visible effect to it. The form owns the cell editors it makes.
//
// RelayA/B/C carry a field from the controller's operation of the same name
// to the form unchanged; ShowForm opens the form; SpareOpA/B/C are never
// called by the library.
class WUXCOMMON_API TEditIntf {
 public:
  virtual void SetCaption(std::string text) = 0;
  virtual void AddRow() = 0;
  virtual void SetFieldLabel(TEditField* field, std::string text) = 0;
  virtual void FieldFlagA(TEditField* field, bool flag) = 0;
  virtual std::string GetFieldText(TEditField* field) = 0;
  virtual void RelayA(TEditField* field) = 0;
  virtual void RelayB(TEditField* field) = 0;
  virtual void RelayC(TEditField* field) = 0;
  virtual void SetFieldText(TEditField* field, std::string text, bool flag) = 0;
  virtual void ShowForm() = 0;
  virtual bool FormShown() = 0;
  virtual void CloseDialog(int result) = 0;
  // Non-zero means yes.
  virtual int AskYesNo(std::string text) = 0;
  virtual void ShowMessage(std::string text) = 0;
  virtual void EnableFirst(bool on) = 0;
  virtual void EnableLast(bool on) = 0;
  virtual void EnableNext(bool on) = 0;
  virtual void EnablePrev(bool on) = 0;
  virtual void EnableEdit(bool on) = 0;
  virtual void EnableSave(bool on) = 0;
  virtual void EnableClose(bool on) = 0;
  virtual void EnableUndo(bool on) = 0;
  virtual std::string NumberToText(double value, TDateFormat format) = 0;
  virtual std::string FormatDouble(double x, int decimals, int width) = 0;
  virtual std::string ValueText(double value) = 0;
  virtual void SpareOpA() = 0;
  virtual void AttachCellEditor(TEditField* field) = 0;
  virtual void FieldOpA(TEditField* field) = 0;
  virtual void FieldOpB(TEditField* field, unsigned value) = 0;
  virtual void SpareHookA();
  virtual void SpareOpB() = 0;
  virtual void SpareOpC() = 0;
  virtual void AfterShowAll();
  virtual void set_EditBase(TEditBase* controller);
  virtual void AfterSetButtons();
  virtual void FieldOpC(TEditField* field);
  virtual void FieldFlagB(TEditField* field, bool flag);
  virtual void SpareHookB();
  virtual std::string SpareText();
  virtual int SpareValue(int a, int b);
  virtual TCellEditor* NewChoiceEditor(std::vector<std::string>* list, bool flag);
  virtual ~TEditIntf();

 protected:
  friend class TEditBase;

  TEditBase* editBase = nullptr;  // the controller
};

// The controller of a record-edit form: keeps the form's fields, decides
// which buttons are enabled, fills and clears the rows, tracks changes and
// asks before they are dropped. An application derives one controller per
// kind of record (how a field is shown and read back, how its navigator
// moves) and registers a TEditNotify for it with its navigator.
//
// The form is not owned and must outlive the controller. The controller
// owns its fields and deletes them when it is destroyed.
class WUXCOMMON_API TEditBase {
 public:
  using FieldList = TwuxListS<TEditField, int>;

  explicit TEditBase(TEditIntf* form);
  TEditBase(const TEditBase&) = delete;
  TEditBase& operator=(const TEditBase&) = delete;

  // The texts "no", "yes" and "off", "on", index 0 for no and off.
  static std::vector<std::string>& yesNoStrings();
  static std::vector<std::string>& OnOffStrings();

  virtual TEditIntf* EditIntf();
  virtual FieldList* Fields();
  virtual void ShowField(TEditField* field) = 0;
  virtual void FieldChanged(TEditField* field) = 0;
  virtual void InitFields(int arg) = 0;
  virtual void Init2();
  virtual std::string GetFieldText(TEditField* field);
  virtual void RelayB(TEditField* field);
  virtual void RelayC(TEditField* field);
  virtual void RelayA(TEditField* field);
  virtual void SetFieldText(TEditField* field, std::string text, bool flag);
  virtual std::string NumberToText(double value, TDateFormat format);
  // Decimals -2 means 7 in long-lat mode and 2 otherwise; any other negative
  // value means 2.
  virtual std::string FormatDouble(double x, int decimals, int width);
  virtual std::string ValueText(double value);
  virtual TEditField* NewField(int row);
  virtual void SetFieldLabel(TEditField* field, std::string text);
  virtual void UserHookA();
  virtual void set_Modified(bool on);
  virtual bool Modified();
  virtual bool NavigateBtn(TNavNotify0::TNavOpts opts);
  virtual bool GotoNext();
  virtual bool GotoPrev();
  virtual bool GotoFirst();
  virtual bool GotoLast();
  virtual bool UserHookB();
  virtual bool DataExists();
  virtual bool AtFirst();
  virtual bool AtLast();
  virtual void UserOpA() = 0;
  virtual void UserOpB() = 0;
  virtual TEditIntf* Intf();
  virtual void Init(int arg);
  virtual bool EditData();
  virtual bool SaveEdit();
  virtual bool CloseEdit();
  virtual void CloseDialog(int result);
  virtual void ShowForm();
  virtual bool FormShown();
  virtual void SetButtons();
  virtual int AskYesNo(std::string text);
  virtual void ShowMessage(std::string text);
  virtual void ShowData2();
  virtual void ShowData_all();
  virtual bool okToClose();
  virtual int ProceedPrompt();
  virtual bool UserHookC();
  virtual bool UserHookD();
  virtual void Undo();
  virtual bool Reset();
  // Null, and nothing changed, when the key is taken already.
  virtual TEditField* AddField(std::string label, int key, int row);
  virtual void ClearFields();
  virtual bool GridCellChange(int row);
  virtual void set_Changed(bool on);
  virtual bool Changed();
  virtual TEditField* getField(int key);
  virtual TEditField* getField_fromrow(int row);
  virtual TEditField* SetCellEditor(int key, std::vector<std::string>* list, bool flag);
  virtual TEditField* SetCellEditor2(int key, TCellEditor* editor);
  virtual void SetChoices(TCellEditor* editor, std::vector<std::string>* list);
  virtual TEditField* SetYesNo(int key);
  virtual std::string GetStrItem(TEditField* field, unsigned index);
  virtual int GetStrIndex(TEditField* field);
  virtual void FieldOpA(int key);
  virtual void FieldOpB(int key, unsigned value);
  virtual void EndEdit();
  virtual void BeforeRecChange(TNavNotify0::TNavOpts opts);
  virtual void AfterRecChange(TNavNotify0::TNavOpts opts);
  virtual void SetLabel(int key, std::string text);
  virtual void FieldFlagA(int key, bool flag);
  virtual void FieldFlagB(int key, bool flag);
  virtual void UserHookE();
  virtual void FieldOpC(int key);
  virtual bool BeforeShowForm();
  virtual void AfterShowData();
  virtual bool UserHookF();
  // Deletes the fields still in the list.
  virtual ~TEditBase();

 private:
  TEditIntf* form;
  std::unique_ptr<FieldList> fields;
  int fieldCount = 0;
  bool modified = false;

 protected:
  // While set, grid-cell changes are ignored; only the application sets it.
  bool busy = false;

 private:
  bool changed = false;
  bool changeGuard = false;
  TCellEditor* yesNoEditor = nullptr;  // the form's

 protected:
  std::string title;  // the form's caption and the subject of the close question
  bool confirmOnClose = true;
};

// Tells a controller when its navigator's current record changes.
class WUXCOMMON_API TEditNotify : public TNavNotify0 {
 public:
  explicit TEditNotify(TEditBase* controller);

  void NotifyMe_After(TNavOpts opts) override;
  void NotifyMe_Before(TNavOpts opts) override;

 private:
  TEditBase* controller;
};
