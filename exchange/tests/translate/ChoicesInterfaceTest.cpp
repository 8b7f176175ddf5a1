/*
 * Checks the choice interfaces the translator consults: the base TOGRintf0, whose answers are
 * empty, false, -1 or null; TOGRIntf_api, which answers from public fields; and the scripted
 * wuxtest::RecordingOGRintf. Text and yes/no questions are kept as named lambdas in two static
 * tables, so one loop can put the same questions to any object. The TOGRIntf_api tests index the
 * text table by position, so its order matters. OgrOptionList is one process-wide vector read by
 * every OptionStrings call, so the option tests swap it out before each test and back after. Under
 * GCC-compatible compilers the vtable slot of each virtual operation is also pinned.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "OgrOptionList.h"
#include "RecordingOGRintf.h"
#include "TOGRIntf_api.h"
#include "TOGRintf0.h"

namespace {

using TextAnswer = std::function<std::string(TOGRintf0&)>;
using FlagAnswer = std::function<bool(TOGRintf0&)>;

// Pairs a question with the label printed when its expectation fails, so a failing loop iteration
// names the operation.
struct TextCase {
  const char* operation;
  TextAnswer answer;
};

struct FlagCase {
  const char* operation;
  FlagAnswer answer;
};

// Every question with a text answer, asked with arguments an adapter would
// give.
const std::vector<TextCase>& TextQuestions() {
  // Function-local static, built on first use and shared by every test; the order is relied on by
  // StartsWithItsInitialValues and AnswersFromItsFieldsWhateverItIsAsked, which line their
  // expected answers up with these entries.
  static const std::vector<TextCase> questions = {
      {"SourceCRS", [](TOGRintf0& i) { return i.SourceCRS(); }},
      {"TargetCRS", [](TOGRintf0& i) { return i.TargetCRS(); }},
      {"GroupName(false)", [](TOGRintf0& i) { return i.GroupName(false); }},
      {"GroupName(true)", [](TOGRintf0& i) { return i.GroupName(true); }},
      {"Directory", [](TOGRintf0& i) { return i.Directory("Select", "WuxGIS_Data.sqlite"); }},
      {"GroupNameFor", [](TOGRintf0& i) { return i.GroupNameFor(gdtLines); }},
      {"DriverName", [](TOGRintf0& i) { return i.DriverName(); }},
      {"TargetFile", [](TOGRintf0& i) { return i.TargetFile("Select Target File", "a.gpkg"); }},
      {"SourceFile", [](TOGRintf0& i) { return i.SourceFile("Select Source File", "b.gpkg"); }},
      {"OnDriversRegistered", [](TOGRintf0& i) { return i.OnDriversRegistered(); }},
      {"OsmSource", [](TOGRintf0& i) { return i.OsmSource(); }},
  };
  return questions;
}

const std::vector<FlagCase>& FlagQuestions() {
  // Only the yes/no questions whose base answer is false; the TOGRIntf_api tests check these flags
  // one by one rather than through this table.
  static const std::vector<FlagCase> questions = {
      {"ConfirmCRS", [](TOGRintf0& i) { return i.ConfirmCRS(); }},
      {"TransformFlag", [](TOGRintf0& i) { return i.TransformFlag(); }},
      {"ExtraQuestion", [](TOGRintf0& i) { return i.ExtraQuestion(); }},
      {"NewDrawingWanted", [](TOGRintf0& i) { return i.NewDrawingWanted(); }},
      {"SourceAxisOrder", [](TOGRintf0& i) { return i.SourceAxisOrder(); }},
      {"TargetAxisOrder", [](TOGRintf0& i) { return i.TargetAxisOrder(); }},
      {"AllNodesRequired", [](TOGRintf0& i) { return i.AllNodesRequired(); }},
  };
  return questions;
}

// The process-wide option list, emptied for a test and put back after it.
class OptionListTest : public ::testing::Test {
 protected:
  // Swapping with the empty member hands the test an empty global list and parks the real contents
  // in saved.
  void SetUp() override { saved.swap(OgrOptionList()); }
  // The second swap restores the parked list, and whatever the test left behind ends up in saved
  // and is destroyed with the fixture.
  void TearDown() override { saved.swap(OgrOptionList()); }

 private:
  std::vector<std::string> saved;
};

// A pointer array with a marker in every entry, to see what was written.
struct PointerArray {
  // Every entry starts as the marker pointer, so a test can tell an entry the callee wrote from
  // one it left alone.
  explicit PointerArray(std::size_t size) : entries(size, marker()) {}
  // A function-local static array has one fixed address, so comparing entries with marker() is a
  // pointer-identity check, not a string comparison.
  static char* marker() {
    static char text[] = "untouched";
    return text;
  }
  std::vector<char*> entries;
};

TEST(ChoicesInterfaceBase, AnswersEveryTextQuestionEmpty) {
  TOGRintf0 choices;
  for (const TextCase& question : TextQuestions()) {
    EXPECT_EQ(question.answer(choices), "") << question.operation;
  }
}

TEST(ChoicesInterfaceBase, AnswersEveryYesNoQuestionNo) {
  TOGRintf0 choices;
  for (const FlagCase& question : FlagQuestions()) {
    EXPECT_FALSE(question.answer(choices)) << question.operation;
  }
}

// The base class picks no file kind (-1), names nothing and has no row lists, and both messenger
// calls answer 0.
TEST(ChoicesInterfaceBase, ChoosesNoFileKindNameOrRows) {
  TOGRintf0 choices;
  EXPECT_EQ(choices.FileType(true), -1);
  EXPECT_EQ(choices.FileType(false), -1);
  EXPECT_EQ(choices.ChooseName("Select ID field", {"ID", "Name"}, "ID", false), "");
  EXPECT_EQ(choices.IncludedRows(), nullptr);
  EXPECT_EQ(choices.ExcludedRows(), nullptr);
  // Calls through the TMessenger0 base reference, so the test covers the messenger operations as
  // the base interface dispatches them.
  TMessenger0& messenger = choices;
  EXPECT_EQ(messenger.Message("text", "caption"), 0);
  EXPECT_EQ(messenger.Message_confirm("text", "caption"), 0);
}

// Two options are present, yet the base class ignores them: it writes only the terminating null at
// entry 0 and reports 0 strings.
TEST_F(OptionListTest, BaseWritesOnlyTheClosingNull) {
  OgrOptionList() = {"A=1", "B=2"};
  TOGRintf0 choices;
  std::vector<std::string> holder;
  PointerArray out(3);
  EXPECT_EQ(choices.OptionStrings(holder, out.entries.data(), 3), 0);
  EXPECT_EQ(out.entries[0], nullptr);
  // Entry 1 still holding the marker shows nothing was written past the terminator.
  EXPECT_EQ(out.entries[1], PointerArray::marker());

  PointerArray none(1);
  // With a maximum of 0 there is no room even for the terminator, so the one entry must keep its
  // marker.
  EXPECT_EQ(choices.OptionStrings(holder, none.entries.data(), 0), 0);
  EXPECT_EQ(none.entries[0], PointerArray::marker());
  // A null output array with a non-zero maximum still returns 0.
  EXPECT_EQ(choices.OptionStrings(holder, nullptr, 4), 0);
}

#if defined(__GNUC__)
// The vtable slot of a virtual member function: under the Itanium C++ ABI a
// pointer to one holds 1 + the slot's byte offset in the vtable.
template <class F>
std::ptrdiff_t Slot(F function) {
  // memcpy reads the first word of the member-function pointer, the one that carries the vtable
  // offset for virtual functions.
  std::ptrdiff_t offset = 0;
  std::memcpy(&offset, &function, sizeof offset);
  // Example on a 64-bit target: slot 4 sits at byte offset 32, the pointer holds 33, and (33 - 1)
  // / 8 gives 4.
  return (offset - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

TEST(ChoicesInterfaceBase, KeepsItsOperationsInTheirSlots) {
  // Message and Message_confirm hold slots 0 and 1, the destructor 2 and 3.
  EXPECT_EQ(Slot(&TOGRintf0::Message), 0);
  EXPECT_EQ(Slot(&TOGRintf0::Message_confirm), 1);
  // Thirty-three operations listed in declaration order; with slots 0 to 3 taken, they must fill
  // slots 4 to 36 without gaps.
  const std::vector<std::ptrdiff_t> slots = {
      Slot(&TOGRintf0::ConfirmCRS),
      Slot(&TOGRintf0::ShowSourceCRS),
      Slot(&TOGRintf0::ShowTargetCRS),
      Slot(&TOGRintf0::SourceCRS),
      Slot(&TOGRintf0::TargetCRS),
      Slot(&TOGRintf0::ErrorMessage),
      Slot(&TOGRintf0::TransformFlag),
      Slot(&TOGRintf0::BeforeTransform),
      Slot(&TOGRintf0::OnTransformResult),
      Slot(&TOGRintf0::ExtraQuestion),
      Slot(&TOGRintf0::OptionStrings),
      Slot(&TOGRintf0::OnCadStore),
      Slot(&TOGRintf0::GroupName),
      Slot(&TOGRintf0::NewDrawingWanted),
      Slot(&TOGRintf0::OnGisStore),
      Slot(&TOGRintf0::Directory),
      Slot(&TOGRintf0::ChooseName),
      Slot(&TOGRintf0::GroupNameFor),
      Slot(&TOGRintf0::FileType),
      Slot(&TOGRintf0::DriverName),
      Slot(&TOGRintf0::ShowSourceName),
      Slot(&TOGRintf0::ShowTargetName),
      Slot(&TOGRintf0::TargetFile),
      Slot(&TOGRintf0::SourceFile),
      Slot(&TOGRintf0::SourceAxisOrder),
      Slot(&TOGRintf0::TargetAxisOrder),
      Slot(&TOGRintf0::OnDriversRegistered),
      Slot(&TOGRintf0::OnOsmAdapter),
      Slot(&TOGRintf0::ShowOsmRowsTitle),
      Slot(&TOGRintf0::OsmSource),
      Slot(&TOGRintf0::IncludedRows),
      Slot(&TOGRintf0::ExcludedRows),
      Slot(&TOGRintf0::AllNodesRequired),
  };
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // Entry i is expected at slot 4 + i, so AllNodesRequired, entry 32, lands at slot 36.
    EXPECT_EQ(slots[i], static_cast<std::ptrdiff_t>(4 + i)) << "operation " << i;
  }
  // setFile and setDriver, added by TOGRIntf_api, must directly follow the 33 base operations at
  // slots 37 and 38.
  EXPECT_EQ(Slot(&TOGRIntf_api::setFile), 37);
  EXPECT_EQ(Slot(&TOGRIntf_api::setDriver), 38);
}
#endif

// A fresh TOGRIntf_api matches the base class except where its fields start differently: OsmSource
// answers "Ways" and both row lists exist and are empty.
TEST(ChoicesInterfaceApi, StartsWithItsInitialValues) {
  TOGRIntf_api choices;
  struct Expected {
    const char* operation;
    std::string answer;
  };
  const std::vector<Expected> expected = {
      {"SourceCRS", ""},           {"TargetCRS", ""},     {"GroupName(false)", ""},
      {"GroupName(true)", ""},     {"Directory", ""},     {"GroupNameFor", ""},
      {"DriverName", ""},          {"TargetFile", ""},    {"SourceFile", ""},
      {"OnDriversRegistered", ""}, {"OsmSource", "Ways"},
  };
  // Checks the table size and each operation name before comparing, so that if the table is
  // reordered or grows, the test fails on the mismatch rather than comparing answers to the wrong
  // questions.
  ASSERT_EQ(expected.size(), TextQuestions().size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(std::string(TextQuestions()[i].operation), expected[i].operation);
    EXPECT_EQ(TextQuestions()[i].answer(choices), expected[i].answer) << expected[i].operation;
  }
  EXPECT_EQ(choices.FileType(true), -1);
  EXPECT_FALSE(choices.TransformFlag());
  EXPECT_FALSE(choices.ConfirmCRS());
  ASSERT_NE(choices.IncludedRows(), nullptr);
  EXPECT_TRUE(choices.IncludedRows()->empty());
  ASSERT_NE(choices.ExcludedRows(), nullptr);
  EXPECT_TRUE(choices.ExcludedRows()->empty());
}

// The arguments the table passes (dialog titles, default file names, the lines data type) are
// ignored: every answer comes from a field.
TEST(ChoicesInterfaceApi, AnswersFromItsFieldsWhateverItIsAsked) {
  TOGRIntf_api choices;
  choices.sourceCRS = "EPSG:4326";
  choices.targetCRS = "EPSG:32633";
  choices.groupName = "Parcels";
  choices.directory = "/data/stores";
  choices.path = "/data/roads.gpkg";
  choices.driverName = "GPKG";
  choices.osmSource = "Nodes";
  choices.fileKind = 4;
  choices.transformFlag = true;
  choices.includedRows = {"highway"};
  choices.excludedRows = {"footway", "path"};
  // Positions follow TextQuestions: both GroupName calls and GroupNameFor give groupName,
  // TargetFile and SourceFile both give path, and OnDriversRegistered stays empty.
  const std::vector<std::string> expected = {
      "EPSG:4326", "EPSG:32633",       "Parcels",          "Parcels", "/data/stores", "Parcels",
      "GPKG",      "/data/roads.gpkg", "/data/roads.gpkg", "",        "Nodes"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(TextQuestions()[i].answer(choices), expected[i]) << TextQuestions()[i].operation;
  }
  EXPECT_EQ(choices.FileType(true), 4);
  // One fileKind answers FileType for both source and target.
  EXPECT_EQ(choices.FileType(false), 4);
  EXPECT_TRUE(choices.TransformFlag());
  // IncludedRows hands out the address of the field itself, not a copy.
  EXPECT_EQ(choices.IncludedRows(), &choices.includedRows);
  EXPECT_EQ(*choices.ExcludedRows(), (std::vector<std::string>{"footway", "path"}));
}

// With no user to ask, messages answer 0, the ErrorMessage call must simply return, and both
// axis-order questions answer true.
TEST(ChoicesInterfaceApi, ShowsNothingAndReadsTraditionalAxisOrder) {
  TOGRIntf_api choices;
  EXPECT_EQ(choices.Message("text", "caption"), 0);
  EXPECT_EQ(choices.Message_confirm("text", "caption"), 0);
  choices.ErrorMessage("Source data not selected.", "");
  EXPECT_FALSE(choices.ExtraQuestion());
  EXPECT_FALSE(choices.NewDrawingWanted());
  EXPECT_FALSE(choices.AllNodesRequired());
  EXPECT_TRUE(choices.SourceAxisOrder());
  EXPECT_TRUE(choices.TargetAxisOrder());
}

// ConfirmCRS is true only when transformFlag is set and both sourceCRS and targetCRS are
// non-empty; each row removes one condition.
TEST(ChoicesInterfaceApi, ConfirmsATransformationOnlyWithTheFlagAndBothSystems) {
  struct Case {
    bool flag;
    const char* source;
    const char* target;
    bool confirmed;
  };
  const Case cases[] = {
      {true, "EPSG:4326", "EPSG:3857", true},
      {false, "EPSG:4326", "EPSG:3857", false},
      {true, "", "EPSG:3857", false},
      {true, "EPSG:4326", "", false},
      {true, "", "", false},
  };
  for (const Case& c : cases) {
    TOGRIntf_api choices;
    choices.transformFlag = c.flag;
    choices.sourceCRS = c.source;
    choices.targetCRS = c.target;
    EXPECT_EQ(choices.ConfirmCRS(), c.confirmed)
        << c.flag << " '" << c.source << "' '" << c.target << "'";
  }
}

// setFile stores its text according to the kind: kinds 0 to 3 replace directory, and every other
// kind, including -1 and 7, replaces path.
TEST(ChoicesInterfaceApi, SetFileKeepsAStoreKindsPathAsItsDirectory) {
  struct Case {
    int kind;
    const char* expectedDirectory;
    const char* expectedPath;
  };
  const Case cases[] = {
      {0, "new", "old path"}, {1, "new", "old path"}, {2, "new", "old path"},
      {3, "new", "old path"}, {4, "old dir", "new"},  {5, "old dir", "new"},
      {6, "old dir", "new"},  {-1, "old dir", "new"}, {7, "old dir", "new"},
  };
  for (const Case& c : cases) {
    TOGRIntf_api choices;
    choices.directory = "old dir";
    choices.path = "old path";
    choices.setFile(c.kind, "new");
    EXPECT_EQ(choices.directory, c.expectedDirectory) << "kind " << c.kind;
    EXPECT_EQ(choices.path, c.expectedPath) << "kind " << c.kind;
    // Whichever field was written, FileType then answers the kind that was passed.
    EXPECT_EQ(choices.FileType(true), c.kind);
  }
}

TEST(ChoicesInterfaceApi, SetDriverStoresTheDriverName) {
  TOGRIntf_api choices;
  choices.setDriver("ESRI Shapefile");
  EXPECT_EQ(choices.DriverName(), "ESRI Shapefile");
  choices.setDriver("GPKG");
  EXPECT_EQ(choices.driverName, "GPKG");
}

// ChooseName compares the default with "ID" and "Value" exactly: for "ID" it returns idField
// unless that is empty, for "Value" it returns valueField unless that is empty, and for any other
// default, including "id" or "", it returns the default unchanged.
TEST(ChoicesInterfaceApi, ChoosesStoredFieldsForTheIdAndValueDefaults) {
  struct Case {
    const char* idField;
    const char* valueField;
    const char* defaultName;
    const char* chosen;
  };
  const Case cases[] = {
      {"", "", "ID", "ID"},
      {"parcel_no", "", "ID", "parcel_no"},
      {"", "", "Value", "Value"},
      {"", "area", "Value", "area"},
      {"parcel_no", "area", "ID", "parcel_no"},
      {"parcel_no", "area", "Value", "area"},
      {"parcel_no", "area", "Name", "Name"},
      {"parcel_no", "area", "", ""},
      {"parcel_no", "area", "id", "id"},
  };
  for (const Case& c : cases) {
    TOGRIntf_api choices;
    choices.idField = c.idField;
    choices.valueField = c.valueField;
    // The offered names and the title are the same in every row, so only the stored fields and the
    // default decide the answer.
    EXPECT_EQ(choices.ChooseName("Select ID field", {"ID", "Value", "x"}, c.defaultName, true),
              c.chosen)
        << "'" << c.idField << "' '" << c.valueField << "' default '" << c.defaultName << "'";
  }
}

// OptionStrings copies the global list into holder, points the output entries at holder's strings,
// and always keeps room for a closing null inside the caller's maximum.
TEST_F(OptionListTest, OptionStringsEndsWithANullInsideTheCallersArray) {
  struct Case {
    int options;
    int maximum;
    int count;
  };
  // Rows are options, maximum, expected count: for example 3 options with maximum 3 give 2
  // pointers plus the null, and maximum 1 leaves room only for the null.
  const Case cases[] = {
      {0, 4, 0}, {3, 4, 3}, {3, 10, 3}, {3, 3, 2}, {3, 2, 1}, {3, 1, 0}, {0, 1, 0},
  };
  for (const Case& c : cases) {
    OgrOptionList().clear();
    for (int i = 0; i < c.options; ++i) OgrOptionList().push_back("OPT" + std::to_string(i) + "=v");
    TOGRIntf_api choices;
    // A stale entry shows that holder is replaced by the option list, not appended to.
    std::vector<std::string> holder = {"stale"};
    // Two spare entries beyond the maximum reveal any write past the caller's bound.
    PointerArray out(static_cast<std::size_t>(c.maximum) + 2);
    const std::string label =
        std::to_string(c.options) + " options, maximum " + std::to_string(c.maximum);

    EXPECT_EQ(choices.OptionStrings(holder, out.entries.data(), c.maximum), c.count) << label;
    EXPECT_EQ(holder, OgrOptionList()) << label;
    for (int i = 0; i < c.count; ++i) {
      // The pointers must point into holder's own buffers, so they stay valid only while holder is
      // alive and unchanged.
      EXPECT_EQ(out.entries[i], holder[i].data()) << label << ", entry " << i;
    }
    EXPECT_EQ(out.entries[c.count], nullptr) << label;
    // Everything past the terminator, including the two spare entries, must still hold the marker.
    for (std::size_t i = c.count + 1; i < out.entries.size(); ++i) {
      EXPECT_EQ(out.entries[i], PointerArray::marker()) << label << ", entry " << i;
    }
  }
}

// A maximum of zero or below, or a null output array, gives a count of 0 and writes nothing.
TEST_F(OptionListTest, OptionStringsWritesNothingWithoutRoom) {
  OgrOptionList() = {"A=1"};
  TOGRIntf_api choices;
  std::vector<std::string> holder;
  PointerArray out(1);
  EXPECT_EQ(choices.OptionStrings(holder, out.entries.data(), 0), 0);
  EXPECT_EQ(out.entries[0], PointerArray::marker());
  EXPECT_EQ(choices.OptionStrings(holder, out.entries.data(), -3), 0);
  EXPECT_EQ(out.entries[0], PointerArray::marker());
  EXPECT_EQ(choices.OptionStrings(holder, nullptr, 5), 0);
}

// Options pushed after two objects already exist still show up in both, because OptionStrings
// reads the global list at call time.
TEST_F(OptionListTest, EveryChoicesObjectSharesOneOptionList) {
  TOGRIntf_api first;
  TOGRIntf_api second;
  OgrOptionList().push_back("SPATIAL_INDEX=YES");
  OgrOptionList().push_back("Geometry_Name=geom");
  for (TOGRIntf_api* choices : {&first, &second}) {
    std::vector<std::string> holder;
    char* out[4];
    ASSERT_EQ(choices->OptionStrings(holder, out, 4), 2);
    EXPECT_STREQ(out[0], "SPATIAL_INDEX=YES");
    EXPECT_STREQ(out[1], "Geometry_Name=geom");
    EXPECT_EQ(out[2], nullptr);
  }
}

// The recording object answers FileType from its source and target kinds, answers ChooseName from
// chosenNames in order, and returns reply from Message, while logging each interaction.
TEST(RecordingChoices, RecordsMessagesAndAnswersFromItsScript) {
  wuxtest::RecordingOGRintf choices;
  choices.sourceKind = 1;
  choices.targetKind = 4;
  choices.chosenNames = {"parcel_no"};
  choices.reply = 'y';
  TOGRintf0& asked = choices;
  EXPECT_EQ(asked.FileType(true), 1);
  EXPECT_EQ(asked.FileType(false), 4);
  EXPECT_EQ(asked.ChooseName("Select ID field", {}, "ID", false), "parcel_no");
  // The scripted list holds only one name, so the second request falls back to its default
  // "Value".
  EXPECT_EQ(asked.ChooseName("Select Value field", {}, "Value", false), "Value");
  // reply is a char, so Message returns its character code.
  EXPECT_EQ(asked.Message("Done", "Translate"), 'y');
  asked.ErrorMessage("Target data not selected.", "");
  asked.ShowSourceName("a.gpkg");
  // textsOf collects the text argument of every recorded call to the named operation, in call
  // order.
  EXPECT_EQ(choices.textsOf("ChooseName"),
            (std::vector<std::string>{"Select ID field", "Select Value field"}));
  // The FileType calls do not appear in the log, so only the five calls listed here are recorded.
  const std::vector<std::string> order = {"ChooseName", "ChooseName", "Message", "ErrorMessage",
                                          "ShowSourceName"};
  ASSERT_EQ(choices.calls().size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(choices.calls()[i].operation, order[i]);
  }
  EXPECT_EQ(choices.calls()[2].caption, "Translate");
}

}  // namespace
