/*
 * Tests the TEditBase edit controller against RecordingEditForm, which logs each call it receives
 * as a string and holds the texts, buttons and choice editors set on it. The TestEditor,
 * CountingEditor and OtherIntfEditor subclasses expose TEditBase's protected state and record the
 * hooks it calls. The tests cover field creation and row placement, the calls Init and EditData
 * make, button states, undo, close confirmation, cell-change handling, choice lookups, number
 * formatting and the relays to the form. A last test drives record navigation through a
 * TwuxListManager_wrap whose TEditNotify reports record moves back to the controller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PointSettingsGuard.h"
#include "RecordingEditForm.h"
#include "TEditBase.h"
#include "TPoint2D.h"
#include "TestRecords.h"
#include "TwuxListManager.h"
#include "WuxStrUtils.h"

namespace {

using wuxtest::RecordingEditForm;
using Strings = std::vector<std::string>;

// A controller whose record state the tests set directly. Each field shows
// "v" + its key; FieldChanged records the key it was given.
class TestEditor : public TEditBase {
 public:
  using TEditBase::TEditBase;

  // These setters reach fields that TEditBase keeps protected, so tests can set them directly.
  void set_Title(std::string text) { title = std::move(text); }
  void set_Busy(bool on) { busy = on; }
  void set_ConfirmOnClose(bool on) { confirmOnClose = on; }

  // The third argument, true, appears as the trailing 1 in the recorded SetFieldText calls.
  void ShowField(TEditField* field) override {
    SetFieldText(field, "v" + stringify(field->Key()), true);
  }
  // When reenter is set, GridCellChange is called from inside the handling of a change. The test
  // expects it to return true without a second FieldChanged.
  void FieldChanged(TEditField* field) override {
    changedKeys.push_back(field->Key());
    // A form that reports the change its own update makes comes back here.
    if (reenter) {
      EXPECT_TRUE(GridCellChange(field->Row()));
    }
  }
  // Name is added before Area, so rows follow the order of adding, while the form calls Init makes
  // come in key order. Only Init(1) adds the yes/no row, key 3.
  void InitFields(int arg) override {
    AddField("Name", 2, -1);
    AddField("Area", 1, -1);
    if (arg == 1) {
      AddField("Built", 3, -1);
      SetYesNo(3);
    }
  }
  bool DataExists() override { return hasData; }
  bool AtFirst() override { return atFirst; }
  bool AtLast() override { return atLast; }
  void EndEdit() override { ++endEdits; }
  void AfterShowData() override { ++afterShowData; }
  void UserOpA() override {}
  void UserOpB() override {}

  bool hasData = true;
  bool atFirst = true;
  bool atLast = true;
  bool reenter = false;
  int endEdits = 0;
  int afterShowData = 0;
  std::vector<int> changedKeys;
};

// A field that counts its destruction.
class CountedField : public TEditField {
 public:
  // Counts each deletion, so a test can tell whether the controller frees its fields.
  CountedField(int row, int* destroyed) : TEditField(row), destroyed(destroyed) {}
  ~CountedField() override { ++*destroyed; }
  int* destroyed;
};

class CountingEditor : public TestEditor {
 public:
  CountingEditor(TEditIntf* form, int* destroyed) : TestEditor(form), destroyed(destroyed) {}
  // AddField creates its fields through NewField, so every accepted field here is counted.
  TEditField* NewField(int row) override { return new CountedField(row, destroyed); }
  int* destroyed;
};

// Walks the field list in its stored order, not row order.
std::vector<int> Rows(TEditBase& editor) {
  std::vector<int> rows;
  for (TEditField* f = editor.Fields()->GetFirst(); f != nullptr; f = editor.Fields()->GetNext(f)) {
    rows.push_back(f->Row());
  }
  return rows;
}

// ---- Construction and fields ---------------------------------------------------

TEST(TEditBase, ConstructorLinksTheFormAndTakesTheYesNoEditor) {
  RecordingEditForm form;
  TestEditor editor(&form);
  EXPECT_EQ(form.controller(), &editor);
  EXPECT_EQ(editor.EditIntf(), &form);
  EXPECT_EQ(editor.Intf(), &form);
  // The constructor registers itself with the form first, then asks it for a no/yes choice editor.
  EXPECT_EQ(form.calls, (Strings{"set_EditBase(stored)", "NewChoiceEditor(no|yes,0)"}));
  EXPECT_EQ(TEditBase::yesNoStrings(), (Strings{"no", "yes"}));
  EXPECT_EQ(TEditBase::OnOffStrings(), (Strings{"off", "on"}));
  EXPECT_FALSE(editor.Modified());
  EXPECT_FALSE(editor.Changed());
}

// A row of 0 inserts at the top and shifts later rows down. After a, b, c the rows read 1, 2, 0 in
// list order. A row of -1 appends, and a row past the end (99) also appends, at row 4.
TEST(TEditBase, AddFieldPlacesRows) {
  RecordingEditForm form;
  TestEditor editor(&form);
  ASSERT_NE(editor.AddField("a", 10, 0), nullptr);
  ASSERT_NE(editor.AddField("b", 20, 1), nullptr);
  TEditField* c = editor.AddField("c", 30, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->label, "c");
  EXPECT_EQ(c->Key(), 30);
  EXPECT_EQ(Rows(editor), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(editor.AddField("d", 40, -1)->Row(), 3);
  EXPECT_EQ(editor.AddField("e", 50, 99)->Row(), 4);
  EXPECT_EQ(editor.getField(20)->label, "b");
  EXPECT_EQ(editor.getField(99), nullptr);
  EXPECT_EQ(editor.getField_fromrow(0), c);
  EXPECT_EQ(editor.getField_fromrow(7), nullptr);
}

// The refused duplicate shifts no row and creates no counted field: three fields exist and three
// are deleted with the controller.
TEST(TEditBase, DuplicateKeyIsRefusedAndNothingLeaks) {
  RecordingEditForm form;
  int destroyed = 0;
  {
    CountingEditor editor(&form, &destroyed);
    editor.AddField("a", 1, -1);
    editor.AddField("b", 2, -1);
    EXPECT_EQ(editor.AddField("again", 1, 0), nullptr);
    EXPECT_EQ(Rows(editor), (std::vector<int>{0, 1}));
    EXPECT_EQ(editor.getField(1)->label, "a");
    EXPECT_EQ(editor.AddField("c", 3, -1)->Row(), 2);
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 3);  // the controller deletes its fields
}

TEST(TEditBase, InitBuildsRowsInKeyOrderAndSetsTheCaption) {
  RecordingEditForm form;
  TestEditor editor(&form);
  editor.set_Title("Parcels");
  // Clearing after set_Title keeps only the calls Init makes. The caption comes last.
  form.clear();
  editor.Init(1);
  EXPECT_EQ(form.calls, (Strings{"AddRow()", "SetFieldLabel(1,Area)", "AddRow()",
                                 "SetFieldLabel(2,Name)", "AddRow()", "SetFieldLabel(3,Built)",
                                 "AttachCellEditor(3)", "SetCaption(Parcels)"}));
  // editors[0] is the yes/no editor the constructor asked for.
  EXPECT_EQ(form.editors[0]->updates, 1);  // SetYesNo updates the yes/no editor
}

// ---- Buttons and navigation ---------------------------------------------------------

TEST(TEditBase, SetButtons) {
  // There are always 8 buttons, and Close is always enabled. First and Prev need a record that is
  // not the first; Last and Next need one that is not the last. AfterSetButtons is called in every
  // case except the one with no data and no modification.
  const struct {
    bool data, modified, atFirst, atLast;
    Strings enabled;
    bool after;
  } cases[] = {
      {false, false, false, false, {"Close"}, false},
      {false, true, true, true, {"Close", "Save", "Undo"}, true},
      {true, false, true, true, {"Close", "Edit", "Save", "Undo"}, true},
      {true, false, false, true, {"Close", "Edit", "First", "Prev", "Save", "Undo"}, true},
      {true, false, true, false, {"Close", "Edit", "Last", "Next", "Save", "Undo"}, true},
  };
  for (const auto& c : cases) {
    RecordingEditForm form;
    TestEditor editor(&form);
    editor.hasData = c.data;
    editor.set_Modified(c.modified);
    editor.atFirst = c.atFirst;
    editor.atLast = c.atLast;
    form.clear();
    editor.SetButtons();
    Strings enabled;
    for (const auto& [name, on] : form.buttons) {
      if (on) enabled.push_back(name);
    }
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(form.buttons.size(), 8u);
    EXPECT_EQ(form.callsOf("AfterSetButtons").size(), c.after ? 1u : 0u);
  }
}

TEST(TEditBase, NavigateBtnWithoutMovesReturnsFalse) {
  RecordingEditForm form;
  TestEditor editor(&form);
  // TestEditor overrides no Goto method, so no navigation option succeeds.
  for (auto opts : {TNavNotify0::navFirst, TNavNotify0::navLast, TNavNotify0::navNext,
                    TNavNotify0::navPrev, TNavNotify0::navNear, TNavNotify0::navRec}) {
    EXPECT_FALSE(editor.NavigateBtn(opts));
  }
}

// ---- Showing, changing and closing ---------------------------------------------------

TEST(TEditBase, EditDataShowsTheRecord) {
  RecordingEditForm form;
  TestEditor editor(&form);
  editor.Init(0);
  form.clear();
  // EditData shows the form and clears each row (empty text, flag 0). It then fills each row
  // through ShowField and ends with AfterShowAll.
  EXPECT_TRUE(editor.EditData());
  EXPECT_EQ(form.callsOf("ShowForm"), Strings{"ShowForm()"});
  EXPECT_EQ(form.callsOf("SetFieldText"),
            (Strings{"SetFieldText(1,,0)", "SetFieldText(2,,0)", "SetFieldText(1,v1,1)",
                     "SetFieldText(2,v2,1)"}));
  EXPECT_EQ(form.calls.back(), "AfterShowAll()");
  EXPECT_EQ(editor.afterShowData, 1);

  // Not shown, or no record: the rows are only cleared.
  form.shown = false;
  form.clear();
  editor.ShowData2();
  EXPECT_EQ(form.callsOf("SetFieldText"), (Strings{"SetFieldText(1,,0)", "SetFieldText(2,,0)"}));
  form.shown = true;
  editor.hasData = false;
  form.clear();
  editor.ShowData2();
  EXPECT_EQ(form.callsOf("SetFieldText").size(), 2u);

  // A modified record is shown without AfterShowData.
  editor.hasData = true;
  // A modified record is shown without AfterShowData, which stays at 1.
  editor.set_Modified(true);
  editor.ShowData2();
  EXPECT_EQ(editor.afterShowData, 1);
}

TEST(TEditBase, UndoClearsAModifiedRecordAndShowsItAgain) {
  RecordingEditForm form;
  TestEditor editor(&form);
  editor.Init(0);
  editor.EditData();
  editor.set_Modified(true);
  form.clear();
  editor.Undo();
  EXPECT_FALSE(editor.Modified());
  // Six texts: the two rows cleared twice, then shown once.
  EXPECT_EQ(form.callsOf("SetFieldText").size(), 6u);  // cleared twice, then shown
}

// The question names the title followed by a space, or nothing when the title is empty. Answer 0
// keeps the editor open and Changed set. Answer 1 closes it, clears Changed and calls EndEdit
// once.
TEST(TEditBase, CloseQuestion) {
  const struct {
    const char* title;
    int answer;
    bool closes;
  } cases[] = {
      {"Parcels", 0, false},
      {"Parcels", 1, true},
      {"", 1, true},
  };
  for (const auto& c : cases) {
    RecordingEditForm form;
    TestEditor editor(&form);
    editor.set_Title(c.title);
    editor.set_Changed(true);
    form.QueueAnswer(c.answer);
    EXPECT_EQ(editor.CloseEdit(), c.closes);
    const std::string subject = *c.title != '\0' ? std::string(c.title) + " " : "";
    EXPECT_EQ(form.callsOf("AskYesNo"),
              Strings{"AskYesNo(Proceed without saving changes for " + subject + "data?)"});
    EXPECT_EQ(editor.Changed(), !c.closes);
    EXPECT_EQ(editor.endEdits, c.closes ? 1 : 0);
  }
}

TEST(TEditBase, ClosingWithoutChangesOrWithoutConfirmationAsksNothing) {
  RecordingEditForm form;
  TestEditor editor(&form);
  // With no changes nothing is asked. With confirmation off, okToClose passes but leaves Changed
  // set; Reset and SaveEdit then each end the edit once without asking.
  EXPECT_TRUE(editor.okToClose());
  editor.set_Changed(true);
  editor.set_ConfirmOnClose(false);
  EXPECT_TRUE(editor.okToClose());
  EXPECT_TRUE(editor.Changed());
  EXPECT_TRUE(editor.Reset());
  EXPECT_TRUE(form.callsOf("AskYesNo").empty());
  EXPECT_EQ(editor.endEdits, 1);
  EXPECT_TRUE(editor.SaveEdit());
  EXPECT_EQ(editor.endEdits, 2);
}

TEST(TEditBase, GridCellChange) {
  RecordingEditForm form;
  TestEditor editor(&form);
  editor.Init(0);
  // While busy, GridCellChange returns false and neither marks a change nor calls FieldChanged.
  editor.set_Busy(true);
  EXPECT_FALSE(editor.GridCellChange(0));
  EXPECT_FALSE(editor.Changed());
  EXPECT_TRUE(editor.changedKeys.empty());

  editor.set_Busy(false);
  editor.reenter = true;
  EXPECT_TRUE(editor.GridCellChange(0));
  EXPECT_TRUE(editor.Changed());
  // Row 0 holds Name, key 2, the first field InitFields added. The reentrant call made from
  // FieldChanged returns true but does not call FieldChanged again.
  EXPECT_EQ(editor.changedKeys, std::vector<int>{2});  // the change it caused was not handled

  // A row with no field still returns true and records no key.
  EXPECT_TRUE(editor.GridCellChange(7));  // no field in that row
  EXPECT_EQ(editor.changedKeys, std::vector<int>{2});
}

// ---- Choices, numbers and relays -----------------------------------------------------

TEST(TEditBase, ChoiceRows) {
  RecordingEditForm form;
  TestEditor editor(&form);
  editor.Init(1);
  TEditField* yesNo = editor.getField(3);
  const struct {
    const char* shown;
    int index;
  } cases[] = {{"Yes", 1}, {"no", 0}, {"maybe", -1}};
  // GetStrIndex matches the shown text against the choices ignoring case ("Yes" and "GREEN" both
  // match index 1). Unmatched text gives -1.
  for (const auto& c : cases) {
    form.texts[3] = c.shown;
    EXPECT_EQ(editor.GetStrIndex(yesNo), c.index) << c.shown;
  }
  // An index past the choices gives an empty string. A field with no choices gives index 0 and an
  // empty item.
  EXPECT_EQ(editor.GetStrItem(yesNo, 1), "yes");
  EXPECT_EQ(editor.GetStrItem(yesNo, 2), "");
  EXPECT_EQ(editor.GetStrIndex(editor.getField(1)), 0);
  EXPECT_EQ(editor.GetStrItem(editor.getField(1), 0), "");

  Strings colours{"red", "green"};
  // SetCellEditor finds the field by key 1 and keeps the given list itself: Choices returns the
  // same address. SetChoices swaps in another list.
  TEditField* area = editor.SetCellEditor(1, &colours, true);
  ASSERT_EQ(area, editor.getField(1));
  EXPECT_EQ(area->Choices(), &colours);
  form.texts[1] = "GREEN";
  EXPECT_EQ(editor.GetStrIndex(area), 1);
  Strings other{"x"};
  editor.SetChoices(area->CellEditor(), &other);
  EXPECT_EQ(area->Choices(), &other);
  // An unknown key yields nullptr.
  EXPECT_EQ(editor.SetCellEditor2(99, area->CellEditor()), nullptr);
}

// A controller that hands out another form through Intf, the accessor the
// choice editors are asked from.
class OtherIntfEditor : public TestEditor {
 public:
  OtherIntfEditor(TEditIntf* form, TEditIntf* other) : TestEditor(form), other(other) {}
  TEditIntf* Intf() override { return other; }
  TEditIntf* other;
};

TEST(TEditBase, SetCellEditorAsksTheFormGivenByIntf) {
  RecordingEditForm form;
  RecordingEditForm other;
  OtherIntfEditor editor(&form, &other);
  editor.Init(0);
  Strings colours{"red", "green"};
  TEditField* area = editor.SetCellEditor(1, &colours, true);
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(other.editors.size(), 1u);
  EXPECT_EQ(area->CellEditor(), other.editors[0].get());
  // The new choice editor comes from the form Intf returns. The constructed form holds only the
  // yes/no editor from the constructor.
  EXPECT_EQ(form.editors.size(), 1u);  // the yes/no editor only
}

TEST(TEditBase, YesNoRowWithoutAnEditorFromTheForm) {
  RecordingEditForm form;
  // The form hands out no editors, so the yes/no row gets none and its index lookup gives 0.
  form.makeEditors = false;
  TestEditor editor(&form);
  editor.Init(1);
  EXPECT_EQ(editor.getField(3)->CellEditor(), nullptr);
  EXPECT_EQ(editor.GetStrIndex(editor.getField(3)), 0);
}

TEST(TEditBase, FormatDoubleDecimals) {
  RecordingEditForm form;
  TestEditor editor(&form);
  {
    PointSettingsGuard settings;
    TPoint2D::set_longlat(true);
    // A negative decimal count asks for the default, which the form receives as 7 with long/lat on
    // and 2 with it off. -5 with width 6 also becomes 2 and pads "1.50" to six characters. A
    // positive count (3) is passed as it is.
    EXPECT_EQ(editor.FormatDouble(1.5, -2, 0), "1.5000000");
    TPoint2D::set_longlat(false);
    EXPECT_EQ(editor.FormatDouble(1.5, -2, 0), "1.50");
  }
  // The guard has put back the found setting, which formats with 2 decimals here.
  EXPECT_EQ(editor.FormatDouble(1.5, -5, 6), "  1.50");
  EXPECT_EQ(editor.FormatDouble(1.5, 3, 0), "1.500");
  EXPECT_EQ(form.callsOf("FormatDouble"),
            (Strings{"FormatDouble(1.5,7,0)", "FormatDouble(1.5,2,0)", "FormatDouble(1.5,2,6)",
                     "FormatDouble(1.5,3,0)"}));
}

TEST(TEditBase, RelaysReachTheFormUnchanged) {
  RecordingEditForm form;
  TestEditor editor(&form);
  editor.Init(0);
  TEditField* name = editor.getField(2);
  form.clear();
  editor.RelayA(name);
  editor.RelayB(name);
  editor.RelayC(nullptr);
  editor.SetFieldText(name, "x", true);
  EXPECT_EQ(editor.GetFieldText(name), "x");
  // Only the first member of the number format reaches the form's record.
  EXPECT_EQ(editor.NumberToText(2.5, {1, true}), "2.5");
  EXPECT_EQ(editor.ValueText(4), "4");
  editor.SetLabel(1, "Size");
  editor.FieldOpA(2);
  editor.FieldOpB(2, 7);
  // Key 9 has no field, so the form receives a null field.
  editor.FieldOpC(9);
  editor.FieldFlagA(1, true);
  editor.FieldFlagB(1, false);
  editor.CloseDialog(5);
  editor.ShowMessage("saved");
  EXPECT_EQ(editor.AskYesNo("sure?"), 0);
  EXPECT_EQ(form.calls, (Strings{"RelayA(2)", "RelayB(2)", "RelayC(null)", "SetFieldText(2,x,1)",
                                 "GetFieldText(2)", "NumberToText(2.5,1)", "ValueText(4)",
                                 "SetFieldLabel(1,Size)", "FieldOpA(2)", "FieldOpB(2,7)",
                                 "FieldOpC(null)", "FieldFlagA(1,1)", "FieldFlagB(1,0)",
                                 "CloseDialog(5)", "ShowMessage(saved)", "AskYesNo(sure?)"}));
}

// ---- Record changes through a navigator ----------------------------------------------

using wuxtest::KeyedRec;
using Manager = TwuxListManager_wrap<KeyedRec, int, KeyedRec::Node>;

// A controller over a list manager of records: each field shows the record's
// tag times 10 plus the field's key.
class ManagedEditor : public TEditBase {
 public:
  // ShowField shows the current record's tag times 10 plus the field key: record 1, key 1 gives
  // "11".
  ManagedEditor(TEditIntf* form, Manager* manager) : TEditBase(form), man(manager) {}

  void ShowField(TEditField* field) override {
    SetFieldText(field, stringify(man->GetDataObj()->tag * 10 + field->Key()), false);
  }
  void FieldChanged(TEditField*) override {}
  void InitFields(int) override { AddField("Value", 1, -1); }
  bool GotoNext() override { return man->GotoNext(); }
  bool GotoPrev() override { return man->GotoPrev(); }
  bool GotoFirst() override { return man->GotoFirst(); }
  bool GotoLast() override { return man->GotoLast(); }
  bool DataExists() override { return man->DataExists(); }
  bool AtFirst() override { return man->AtFirst(); }
  bool AtLast() override { return man->AtLast(); }
  void EndEdit() override { ++endEdits; }
  void UserOpA() override {}
  void UserOpB() override {}

  Manager* man;
  int endEdits = 0;
};

TEST(TEditNotify, RecordChangesReachTheController) {
  RecordingEditForm form;
  // The default record is handed to the manager but disposed by the test after the manager is
  // gone.
  KeyedRec* defaultRec = new KeyedRec(-1);
  // Declared outside the block, the editor and notify are still alive when the manager is
  // destroyed at the block's end.
  std::unique_ptr<ManagedEditor> editor;
  std::unique_ptr<TEditNotify> notify;
  {
    Manager man(create_TwuxListM<KeyedRec::Node, int>(nullptr), defaultRec, 2);
    for (int tag : {1, 2, 3}) ASSERT_TRUE(man.NewData(new KeyedRec(tag), tag, false));
    editor = std::make_unique<ManagedEditor>(&form, &man);
    notify = std::make_unique<TEditNotify>(editor.get());
    // Registering the notify lets record moves made by the manager reach the editor.
    man.AddNotify(notify.get());
    editor->Init(0);
    ASSERT_TRUE(editor->GotoFirst());
    editor->EditData();
    EXPECT_EQ(form.texts[1], "11");
    EXPECT_FALSE(form.buttons["Prev"]);
    EXPECT_TRUE(form.buttons["Next"]);

    // Moving off a modified record clears Modified and ends the edit once before showing record 2.
    editor->set_Modified(true);
    EXPECT_TRUE(editor->NavigateBtn(TNavNotify0::navNext));
    EXPECT_EQ(form.texts[1], "21");
    EXPECT_FALSE(editor->Modified());
    EXPECT_EQ(editor->endEdits, 1);
    EXPECT_TRUE(editor->NavigateBtn(TNavNotify0::navLast));
    EXPECT_EQ(form.texts[1], "31");
    EXPECT_TRUE(form.buttons["Prev"]);
    EXPECT_FALSE(form.buttons["Next"]);
    // At the last record, Next fails.
    EXPECT_FALSE(editor->NavigateBtn(TNavNotify0::navNext));

    // With the form closed the record still moves, but nothing is shown.
    form.shown = false;
    form.clear();
    // With the form hidden, the move still succeeds and ends the edit, but the form receives no
    // calls.
    EXPECT_TRUE(editor->NavigateBtn(TNavNotify0::navFirst));
    EXPECT_TRUE(form.calls.empty());
    EXPECT_EQ(editor->endEdits, 2);

    // Deletes the records while the manager, editor and notify are all still alive.
    man.DeleteAll();
  }
  KeyedRec::Dispose(defaultRec);
}

}  // namespace
