/*
 * Drives a record-editing dialog. TEditBase keeps a keyed list of TEditField rows and forwards
 * every display action to a TEditIntf form, while virtual hooks with do-nothing defaults supply
 * the data side. The constructor ties the form back to the controller and builds one yes/no choice
 * editor, which SetYesNo shares among fields. Fields are added with AddField and then laid out as
 * form rows by Init. EditData, Undo and record changes all end in ShowData2, which clears the
 * fields, sets the buttons and shows the data, and TEditNotify relays navigation notices to the
 * controller's before and after handlers.
 */
#include "TEditBase.h"

#include <utility>

#include "TPoint2D.h"
#include "TwuxList_base2.h"
#include "WuxNeverDestroyed.h"
#include "WuxStrUtils.h"

// ---- TCellEditor ------------------------------------------------------------

void TCellEditor::set_Choices(std::vector<std::string>*) {}

// Returns the stored list; set_Choices in this class ignores its argument.
std::vector<std::string>* TCellEditor::Choices() {
  return choices;
}

void TCellEditor::Update() {}

TCellEditor::~TCellEditor() = default;

// ---- TEditField -------------------------------------------------------------

TEditField::TEditField(int r) : row(r) {}

int TEditField::Key() {
  return getkey();
}

int TEditField::Row() {
  return row;
}

void TEditField::set_CellEditor(TCellEditor* editor) {
  cellEditor = editor;
}

TCellEditor* TEditField::CellEditor() {
  return cellEditor;
}

// A field with no cell editor has no choices, so GetStrItem and GetStrIndex fall back to empty
// text and 0.
std::vector<std::string>* TEditField::Choices() {
  TCellEditor* editor = CellEditor();
  return editor != nullptr ? editor->Choices() : nullptr;
}

// ---- TEditIntf --------------------------------------------------------------

void TEditIntf::SpareHookA() {}
void TEditIntf::AfterShowAll() {}
void TEditIntf::set_EditBase(TEditBase*) {}
void TEditIntf::AfterSetButtons() {}
void TEditIntf::FieldOpC(TEditField*) {}
void TEditIntf::FieldFlagB(TEditField*, bool) {}
void TEditIntf::SpareHookB() {}

std::string TEditIntf::SpareText() {
  return std::string();
}

int TEditIntf::SpareValue(int, int b) {
  return b;
}

// The default makes no editor, so SetCellEditor leaves the field's editor null and SetYesNo has no
// shared editor to update.
TCellEditor* TEditIntf::NewChoiceEditor(std::vector<std::string>*, bool) {
  return nullptr;
}

TEditIntf::~TEditIntf() = default;

// ---- TEditBase: construction and fields ---------------------------------------

TEditBase::TEditBase(TEditIntf* editForm)
    : form(editForm), fields(create_TwuxListS<TEditField, int>(nullptr)) {
  // form must not be null. The back-pointer and set_EditBase are set before the yes/no editor is
  // requested, so the form already knows its controller when NewChoiceEditor runs.
  form->editBase = this;
  form->set_EditBase(this);
  yesNoEditor = form->NewChoiceEditor(&yesNoStrings(), false);
}

TEditBase::~TEditBase() {
  // The list owns its fields and deletes them here; nothing here deletes the cell editors.
  fields->DeleteAll();
}

std::vector<std::string>& TEditBase::yesNoStrings() {
  // Index 0 is "no" and 1 is "yes". The list lives for the whole process, so the address passed to
  // NewChoiceEditor remains valid after any controller is gone.
  static WuxNeverDestroyed<std::vector<std::string>> list(std::vector<std::string>{"no", "yes"});
  return list.get();
}

std::vector<std::string>& TEditBase::OnOffStrings() {
  static WuxNeverDestroyed<std::vector<std::string>> list(std::vector<std::string>{"off", "on"});
  return list.get();
}

TEditIntf* TEditBase::EditIntf() {
  return form;
}

TEditBase::FieldList* TEditBase::Fields() {
  return fields.get();
}

TEditIntf* TEditBase::Intf() {
  return form;
}

TEditField* TEditBase::NewField(int row) {
  return new TEditField(row);
}

TEditField* TEditBase::AddField(std::string label, int key, int row) {
  // A duplicate key is refused with null. A row below 0 or past the end appends instead: with
  // three fields, row 7 becomes row 3.
  if (getField(key) != nullptr) return nullptr;
  if (row < 0 || row >= fieldCount) row = fieldCount;
  TEditField* field = NewField(row);
  if (field == nullptr) return nullptr;
  // If the list will not take the key, the new field is deleted here, since nothing else owns it
  // yet.
  if (!Fields()->KeyIntoList(field, key, false)) {
    delete field;
    return nullptr;
  }
  // Inserting in the middle shifts the rest down: with rows 0-2 and a new row 1, the old rows 1
  // and 2 become 2 and 3.
  if (row < fieldCount) {
    for (TEditField* f = Fields()->GetFirst(); f != nullptr; f = Fields()->GetNext(f)) {
      if (f != field && f->row >= row) ++f->row;
    }
  }
  field->label = std::move(label);
  ++fieldCount;
  return field;
}

TEditField* TEditBase::getField(int key) {
  TEditField* found = nullptr;
  TEditField* before = nullptr;
  // SearchList fills found on a match; before is required by the call but not used here.
  return Fields()->SearchList(key, &found, &before) ? found : nullptr;
}

TEditField* TEditBase::getField_fromrow(int row) {
  // A linear scan in list order, so a row with no field gives null.
  for (TEditField* f = Fields()->GetFirst(); f != nullptr; f = Fields()->GetNext(f)) {
    if (f->Row() == row) return f;
  }
  return nullptr;
}

void TEditBase::Init(int arg) {
  // InitFields runs first because Init2 can only lay out fields that already exist.
  InitFields(arg);
  Init2();
}

void TEditBase::Init2() {
  for (TEditField* f = Fields()->GetFirst(); f != nullptr; f = Fields()->GetNext(f)) {
    // Each field gets a form row, its label and, when it has one, its cell editor; the caption is
    // set after all rows.
    form->AddRow();
    SetFieldLabel(f, f->label);
    if (f->CellEditor() != nullptr) form->AttachCellEditor(f);
  }
  form->SetCaption(title);
}

// ---- TEditBase: relays --------------------------------------------------------

std::string TEditBase::GetFieldText(TEditField* field) {
  return form->GetFieldText(field);
}

void TEditBase::RelayB(TEditField* field) {
  form->RelayB(field);
}

void TEditBase::RelayC(TEditField* field) {
  form->RelayC(field);
}

void TEditBase::RelayA(TEditField* field) {
  form->RelayA(field);
}

void TEditBase::SetFieldText(TEditField* field, std::string text, bool flag) {
  form->SetFieldText(field, std::move(text), flag);
}

std::string TEditBase::NumberToText(double value, TDateFormat format) {
  return form->NumberToText(value, format);
}

std::string TEditBase::FormatDouble(double x, int decimals, int width) {
  // -2 asks for the mode default, 7 decimals in long-lat mode and 2 otherwise; any other negative
  // means 2.
  if (decimals == -2) {
    decimals = TPoint2D::get_longlat() ? 7 : 2;
  } else if (decimals < 0) {
    decimals = 2;
  }
  return form->FormatDouble(x, decimals, width);
}

std::string TEditBase::ValueText(double value) {
  return form->ValueText(value);
}

void TEditBase::SetFieldLabel(TEditField* field, std::string text) {
  form->SetFieldLabel(field, std::move(text));
}

void TEditBase::CloseDialog(int result) {
  form->CloseDialog(result);
}

void TEditBase::ShowForm() {
  form->ShowForm();
}

bool TEditBase::FormShown() {
  return form->FormShown();
}

int TEditBase::AskYesNo(std::string text) {
  return form->AskYesNo(std::move(text));
}

void TEditBase::ShowMessage(std::string text) {
  form->ShowMessage(std::move(text));
}

void TEditBase::FieldOpA(int key) {
  // An unknown key passes a null field to the form, as in each key-based relay below.
  form->FieldOpA(getField(key));
}

void TEditBase::FieldOpB(int key, unsigned value) {
  form->FieldOpB(getField(key), value);
}

void TEditBase::SetLabel(int key, std::string text) {
  SetFieldLabel(getField(key), std::move(text));
}

void TEditBase::FieldFlagA(int key, bool flag) {
  form->FieldFlagA(getField(key), flag);
}

void TEditBase::FieldFlagB(int key, bool flag) {
  form->FieldFlagB(getField(key), flag);
}

void TEditBase::FieldOpC(int key) {
  form->FieldOpC(getField(key));
}

// ---- TEditBase: hooks with defaults -------------------------------------------

void TEditBase::UserHookA() {}
bool TEditBase::UserHookB() {
  return false;
}
bool TEditBase::UserHookC() {
  return false;
}
bool TEditBase::UserHookD() {
  return false;
}
void TEditBase::UserHookE() {}
bool TEditBase::UserHookF() {
  return false;
}
// With these defaults navigation does nothing, and since AtFirst and AtLast return true,
// SetButtons leaves the navigation buttons disabled.
bool TEditBase::GotoNext() {
  return false;
}
bool TEditBase::GotoPrev() {
  return false;
}
bool TEditBase::GotoFirst() {
  return false;
}
bool TEditBase::GotoLast() {
  return false;
}
bool TEditBase::DataExists() {
  return true;
}
bool TEditBase::AtFirst() {
  return true;
}
bool TEditBase::AtLast() {
  return true;
}
void TEditBase::EndEdit() {}
bool TEditBase::BeforeShowForm() {
  return false;
}
void TEditBase::AfterShowData() {}

void TEditBase::set_Modified(bool on) {
  modified = on;
}

bool TEditBase::Modified() {
  return modified;
}

void TEditBase::set_Changed(bool on) {
  changed = on;
}

bool TEditBase::Changed() {
  return changed;
}

// ---- TEditBase: buttons, showing and closing ----------------------------------

bool TEditBase::NavigateBtn(TNavNotify0::TNavOpts opts) {
  switch (opts) {
    case TNavNotify0::navFirst:
      return GotoFirst();
    case TNavNotify0::navLast:
      return GotoLast();
    case TNavNotify0::navNext:
      return GotoNext();
    case TNavNotify0::navPrev:
      return GotoPrev();
    default:
      return false;
  }
}

void TEditBase::SetButtons() {
  // Everything but Close starts disabled and is enabled again only as far as the state allows.
  form->EnableFirst(false);
  form->EnablePrev(false);
  form->EnableLast(false);
  form->EnableNext(false);
  form->EnableClose(true);
  form->EnableUndo(false);
  form->EnableEdit(false);
  form->EnableSave(false);
  // With no data and nothing modified the method returns early, so AfterSetButtons is not called;
  // modified data without a record still gets Undo and Save.
  if (DataExists()) {
    form->EnableEdit(true);
  } else if (!Modified()) {
    return;
  }
  form->EnableUndo(true);
  form->EnableSave(true);
  if (!AtFirst()) {
    form->EnableFirst(true);
    form->EnablePrev(true);
  }
  if (!AtLast()) {
    form->EnableLast(true);
    form->EnableNext(true);
  }
  form->AfterSetButtons();
}

bool TEditBase::EditData() {
  // The results of DataExists and BeforeShowForm do not change what follows; the form is shown and
  // then filled.
  DataExists();
  BeforeShowForm();
  ShowForm();
  ShowData2();
  return true;
}

void TEditBase::ShowData2() {
  // Fields are cleared and buttons set even while the form is hidden. Values are shown only when
  // the form is visible and data exists, and AfterShowData runs only for unmodified data.
  ClearFields();
  SetButtons();
  if (!FormShown() || !DataExists()) return;
  ShowData_all();
  if (!Modified()) AfterShowData();
}

void TEditBase::ShowData_all() {
  for (TEditField* f = Fields()->GetFirst(); f != nullptr; f = Fields()->GetNext(f)) {
    ShowField(f);
  }
  form->AfterShowAll();
}

void TEditBase::ClearFields() {
  for (TEditField* f = Fields()->GetFirst(); f != nullptr; f = Fields()->GetNext(f)) {
    SetFieldText(f, std::string(), false);
  }
}

bool TEditBase::SaveEdit() {
  EndEdit();
  SetButtons();
  return true;
}

bool TEditBase::okToClose() {
  // With confirmation off, closing is always allowed and the changed flag is kept. When the user
  // answers 0 to the prompt, closing is refused and the flag stays set; otherwise it is cleared.
  if (!confirmOnClose) return true;
  if (Changed() && ProceedPrompt() == 0) return false;
  set_Changed(false);
  return true;
}

int TEditBase::ProceedPrompt() {
  // A title of Parcel gives "Proceed without saving changes for Parcel data?"; an empty title
  // drops the word and its space.
  const std::string subject = title.empty() ? std::string() : title + " ";
  return AskYesNo("Proceed without saving changes for " + subject + "data?");
}

bool TEditBase::CloseEdit() {
  // EndEdit runs only when closing is allowed.
  const bool ok = okToClose();
  if (ok) EndEdit();
  return ok;
}

bool TEditBase::Reset() {
  // The outcome of CloseEdit is not passed on; Reset reports true either way.
  CloseEdit();
  return true;
}

void TEditBase::Undo() {
  // A modified record is cleared and marked unmodified before ShowData2 redraws it from the data.
  if (Modified()) {
    ClearFields();
    set_Modified(false);
  }
  ShowData2();
}

bool TEditBase::GridCellChange(int row) {
  // changeGuard stops reentry while FieldChanged runs, reporting success without marking anything;
  // while busy, a change is refused and Changed stays as it was.
  if (changeGuard) return true;
  if (busy) return false;
  changeGuard = true;
  set_Changed(true);
  // A change reported for a row that holds no field has nothing to read back.
  TEditField* field = getField_fromrow(row);
  if (field != nullptr) FieldChanged(field);
  changeGuard = false;
  return true;
}

void TEditBase::BeforeRecChange(TNavNotify0::TNavOpts) {
  // Pending edits are ended before the record moves, but only while the form is visible.
  if (FormShown()) EndEdit();
}

void TEditBase::AfterRecChange(TNavNotify0::TNavOpts) {
  // The new record starts unmodified and is then shown if the form is visible.
  set_Modified(false);
  if (FormShown()) ShowData2();
}

// ---- TEditBase: cell editors and choices --------------------------------------

TEditField* TEditBase::SetCellEditor(int key, std::vector<std::string>* list, bool flag) {
  // A new editor is made from the list and attached to the field with that key, if one exists.
  return SetCellEditor2(key, Intf()->NewChoiceEditor(list, flag));
}

TEditField* TEditBase::SetCellEditor2(int key, TCellEditor* editor) {
  TEditField* field = getField(key);
  if (field != nullptr) field->set_CellEditor(editor);
  return field;
}

void TEditBase::SetChoices(TCellEditor* editor, std::vector<std::string>* list) {
  if (editor != nullptr) editor->set_Choices(list);
}

TEditField* TEditBase::SetYesNo(int key) {
  // All yes/no fields share one editor, which is refreshed with Update after each attachment.
  TEditField* field = SetCellEditor2(key, yesNoEditor);
  if (yesNoEditor != nullptr) yesNoEditor->Update();
  return field;
}

std::string TEditBase::GetStrItem(TEditField* field, unsigned index) {
  std::vector<std::string>* list = field != nullptr ? field->Choices() : nullptr;
  return list != nullptr ? getStringItem(*list, index) : std::string();
}

int TEditBase::GetStrIndex(TEditField* field) {
  std::vector<std::string>* list = field != nullptr ? field->Choices() : nullptr;
  if (list == nullptr) return 0;
  // The index of the field's current text within its choices; a field without choices gives 0.
  return getStringIndex(*list, GetFieldText(field));
}

// ---- TEditNotify --------------------------------------------------------------

TEditNotify::TEditNotify(TEditBase* c) : controller(c) {}

void TEditNotify::NotifyMe_After(TNavOpts opts) {
  controller->AfterRecChange(opts);
}

void TEditNotify::NotifyMe_Before(TNavOpts opts) {
  controller->BeforeRecChange(opts);
}
