/*
 * Tests the process-wide UI-utility object and its message sinks. The silent and console sinks are
 * covered, along with the utils messenger that forwards to whatever UiUtils() returns, the
 * scripted double that installs itself as current and answers from queues, and the generic
 * object's fallback answers, path helpers and real file-system checks. The GenericUiUtils fixture
 * empties the current pointer so that UiUtils() has to build a fresh generic object. It puts the
 * earlier pointer back afterwards, so tests using it must leave the deleting of that object to
 * TearDown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RecordingMessenger.h"
#include "ScriptedUiUtils.h"
#include "TMessenger.h"
#include "TPointXY.h"
#include "TempDir.h"
#include "TuiUtils.h"

namespace {

using wuxtest::RecordingMessenger;
using wuxtest::ScriptedUiUtils;

// Makes a fresh generic object current for one test and deletes it after,
// putting back whatever was current before.
class GenericUiUtils : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = uiUtils;
    // Emptying the current pointer first is what makes UiUtils() build a new generic object
    // instead of returning one already installed.
    uiUtils = nullptr;
    generic = UiUtils();
  }
  void TearDown() override {
    // The earlier object is reinstated before the delete, so the current pointer no longer names
    // the object freed next.
    uiUtils = previous;
    delete generic;
  }
  TuiUtils_generic* previous = nullptr;
  TuiUtils_generic* generic = nullptr;
};

// ---- Messengers ------------------------------------------------------------------

TEST(Messengers, SilentAndConsoleSinks) {
  // Captured stdout must stay empty: the silent sink returns 0 and prints nothing for either kind
  // of call.
  testing::internal::CaptureStdout();
  EXPECT_EQ(NoMessProc()->Message("hidden", "caption"), 0);
  EXPECT_EQ(NoMessProc()->Message_confirm("hidden", "caption"), 0);
  EXPECT_EQ(NoMessage("hidden"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  testing::internal::CaptureStdout();
  // The console sink prints a message's text and a newline but not its caption; its confirm call
  // prints nothing and answers 0.
  EXPECT_EQ(Messenger_Console()->Message("Saved 3 groups", "Caption"), 0);
  EXPECT_EQ(Messenger_Console()->Message_confirm("Overwrite?", "Caption"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Saved 3 groups\n");

  // Each accessor hands back the same object on every call.
  EXPECT_EQ(NoMessProc(), NoMessProc());
  EXPECT_EQ(Messenger_Console(), Messenger_Console());
}

TEST(Messengers, AccessorsReturnTheNamedProcessWideObjects) {
  EXPECT_EQ(NoMessProc(), &NoMessenger);
  EXPECT_EQ(Messenger_Console(), &messenger_console);
  TuiUtils_generic generic;
  // Every generic object reports the one shared utils messenger rather than a messenger of its
  // own.
  EXPECT_EQ(generic.Messenger(), &Messenger_Utils);
}

TEST(Messengers, UtilsMessengerForwardsToTheCurrentObject) {
  ScriptedUiUtils ui;
  ui.QueueYesNo(true);
  ui.QueueYesNo(false);
  TMessenger0* messenger = ui.Messenger();
  // Queued yes/no answers are used in order: true becomes 1 and false becomes 0. The plain message
  // is recorded as an Ok entry with its caption.
  EXPECT_EQ(messenger->Message("Done", "Import"), 0);
  EXPECT_EQ(messenger->Message_confirm("Replace layer?", "Import"), 1);
  EXPECT_EQ(messenger->Message_confirm("Replace group?", "Import"), 0);

  ASSERT_EQ(ui.records().size(), 3u);
  EXPECT_EQ(ui.records()[0].kind, ScriptedUiUtils::Kind::Ok);
  EXPECT_EQ(ui.records()[0].text, "Done");
  EXPECT_EQ(ui.records()[0].caption, "Import");
  EXPECT_EQ(ui.records()[1].kind, ScriptedUiUtils::Kind::YesNo);
  EXPECT_EQ(ui.textsOf(ScriptedUiUtils::Kind::YesNo),
            (std::vector<std::string>{"Replace layer?", "Replace group?"}));
  EXPECT_TRUE(ui.allAnswersUsed());
}

TEST_F(GenericUiUtils, UtilsMessengerWithTheGenericObject) {
  testing::internal::CaptureStdout();
  // With the generic object behind it, the utils messenger prints both texts, and the confirm call
  // answers 0.
  EXPECT_EQ(generic->Messenger()->Message("shown", "caption"), 0);
  EXPECT_EQ(generic->Messenger()->Message_confirm("asked", "caption"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "shown\nasked\n");
}

// Message and confirm replies come from separate queues, so the first confirm gets 'y' even though
// 'a' was queued before it. Once a queue is empty, the default '-' is returned.
TEST(Messengers, RecordingMessengerRepliesFromItsScript) {
  RecordingMessenger messenger;
  messenger.QueueMessageReply('a');
  messenger.QueueConfirmReply('y');
  messenger.set_DefaultReply('-');
  TMessenger0& sink = messenger;
  EXPECT_EQ(sink.Message_confirm("Delete?", "Groups"), 'y');
  EXPECT_EQ(sink.Message("first", "One"), 'a');
  EXPECT_EQ(sink.Message("second", ""), '-');
  EXPECT_EQ(sink.Message_confirm("Again?", "Groups"), '-');
  EXPECT_EQ(messenger.texts(), (std::vector<std::string>{"Delete?", "first", "second", "Again?"}));
  EXPECT_EQ(messenger.records()[1].caption, "One");
  EXPECT_EQ(messenger.records()[0].kind, RecordingMessenger::Kind::Confirm);
  EXPECT_EQ(messenger.lastText(), "Again?");
}

// ---- The current object -------------------------------------------------------------

TEST_F(GenericUiUtils, UiUtilsMakesOneGenericObjectOnFirstUse) {
  EXPECT_NE(generic, nullptr);
  // A second call returns the object made on first use, and the global pointer names it too.
  EXPECT_EQ(UiUtils(), generic);
  EXPECT_EQ(uiUtils, generic);

  // Init_UiUtils_generic makes a new object every time and makes it current; TearDown then
  // restores the earlier pointer.
  TuiUtils_generic* made = Init_UiUtils_generic();
  EXPECT_NE(made, generic);
  EXPECT_EQ(UiUtils(), made);
  delete made;
}

// Scripted objects nest like a stack: each one puts back the object that was current before it.
TEST(ScriptedUi, InstallsItselfAndPutsBackThePreviousObject) {
  TuiUtils_generic* before = uiUtils;
  {
    ScriptedUiUtils outer;
    EXPECT_EQ(UiUtils(), &outer);
    {
      ScriptedUiUtils inner;
      EXPECT_EQ(UiUtils(), &inner);
    }
    EXPECT_EQ(UiUtils(), &outer);
  }
  EXPECT_EQ(uiUtils, before);
}

TEST(ScriptedUi, AnswersFromItsQueuesThenFallsBackToTheGenericAnswers) {
  ScriptedUiUtils ui;
  ui.QueueText("Parcels");
  ui.QueueDirectory("/data/gis");
  EXPECT_FALSE(ui.allAnswersUsed());
  EXPECT_EQ(UiUtils()->GetTextFromUser("Group name", "New group", "Group1"), "Parcels");
  // An empty queue falls through to the generic answers: the text call returns its default and the
  // directory call returns "".
  EXPECT_EQ(UiUtils()->GetTextFromUser("Group name", "New group", "Group1"), "Group1");
  EXPECT_EQ(UiUtils()->GetDir_FromUser("Choose folder", "/tmp"), "/data/gis");
  EXPECT_EQ(UiUtils()->GetDir_FromUser("Choose folder", "/tmp"), "");
  // With nothing queued, these two calls return the flag given as their third argument.
  EXPECT_TRUE(UiUtils()->MessageBox_yes("Go on?", "Q", true));
  EXPECT_FALSE(UiUtils()->MessageBox_ok("Note", "N", false));
  EXPECT_TRUE(ui.allAnswersUsed());

  ASSERT_EQ(ui.records().size(), 6u);
  EXPECT_EQ(ui.records()[0].kind, ScriptedUiUtils::Kind::Text);
  EXPECT_EQ(ui.records()[0].caption, "New group");
  EXPECT_EQ(ui.records()[2].kind, ScriptedUiUtils::Kind::Directory);
  // A directory record keeps the starting folder in its caption field.
  EXPECT_EQ(ui.records()[2].caption, "/tmp");
  EXPECT_EQ(ui.textsOf(ScriptedUiUtils::Kind::Ok), (std::vector<std::string>{"Note"}));
}

TEST(UiMessages, CaptionsAndAnswers) {
  ScriptedUiUtils ui;
  ui.QueueYesNo(false);
  ui.QueueYesNo(true);
  // UiMessage returns its second argument under the caption "Message". UiMessage_yes takes its
  // answer from the queue whatever its second argument is: 1 with a queued false gives 0.
  EXPECT_EQ(UiMessage("Group saved", 5), 5);
  EXPECT_EQ(UiMessage_yes("Delete group?", 1), 0);
  EXPECT_EQ(UiMessage_yes("Delete layer?", 0), 1);

  ASSERT_EQ(ui.records().size(), 3u);
  EXPECT_EQ(ui.records()[0].text, "Group saved");
  EXPECT_EQ(ui.records()[0].caption, "Message");
  EXPECT_EQ(ui.records()[1].caption, "Response Requested");
  EXPECT_EQ(ui.records()[2].text, "Delete layer?");
}

TEST_F(GenericUiUtils, UiMessagesWithTheGenericObject) {
  testing::internal::CaptureStdout();
  // The generic object prints the text even when the flag is 0. UiMessage_yes answers 1 for 7 and
  // 0 for 0.
  EXPECT_EQ(UiMessage("Hello", 5), 5);
  EXPECT_EQ(UiMessage("Quiet flag", 0), 0);
  EXPECT_EQ(UiMessage_yes("Sure?", 7), 1);
  EXPECT_EQ(UiMessage_yes("Sure?", 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Hello\nQuiet flag\nSure?\nSure?\n");
}

// ---- The generic object's answers -----------------------------------------------------

TEST_F(GenericUiUtils, QuestionsGetNoAnswerAndOutParametersStayUntouched) {
  // These starting values are checked at the end to show that no out parameter was written.
  std::uint32_t color = 77;
  double value = 1.5;
  TPointXY pt(3, 4);
  EXPECT_EQ(generic->GetTextFromUser("prompt", "caption", "default"), "default");
  EXPECT_EQ(generic->GetDir_FromUser("prompt", "/start"), "");
  // The colour default comes back unchanged.
  EXPECT_EQ(generic->GetColorCode_wDefault("red", 0x00ff00ffu), 0x00ff00ffu);
  EXPECT_FALSE(generic->GetColorCode_fromStr("red", color));
  EXPECT_FALSE(generic->GetColorCode_fromWxBase("red", color));
  EXPECT_FALSE(generic->GetColorCode_fromWheel(color));
  EXPECT_FALSE(generic->GetColorCode_wSelect("red", color));
  EXPECT_FALSE(generic->GetColorCode_fromUser(color, "prompt"));
  EXPECT_FALSE(generic->ColorNameExists("red"));
  EXPECT_EQ(generic->get_ColorName(0xff0000ffu), "");
  EXPECT_FALSE(generic->GetPtFromUser(pt, "prompt"));
  EXPECT_FALSE(generic->GetDoubleFromUser(value, "prompt"));
  EXPECT_EQ(generic->wxPtStr(pt), "");
  EXPECT_EQ(generic->wxFormatFloat("%.2f", 1.5), "");
  EXPECT_EQ(generic->SaveLiterals("a"), "");
  EXPECT_EQ(generic->RestoreLiterals("a"), "");
  EXPECT_EQ(generic->GetExecPath(true), "");
  EXPECT_EQ(generic->GetDataPath(), "");
  EXPECT_EQ(generic->DisplayPDF("manual.pdf"), 0);
  EXPECT_EQ(generic->LongToAscTime(0), "");
  generic->SortVector({"b", "a"});
  EXPECT_EQ(color, 77u);
  EXPECT_EQ(value, 1.5);
  EXPECT_EQ(pt.getX(), 3.0);
}

TEST_F(GenericUiUtils, ToDoubleSaysWhetherTextFollowsTheNumber) {
  struct Case {
    const char* text;
    double value;
    bool more;
  } cases[] = {
      {"12", 12, false}, {"12kg", 12, true}, {"", 0, false}, {" 2.5", 2.5, false}, {"x", 0, true}};
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(generic->ToDouble(c.text, &value), c.more) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  // With a null value pointer the result is false, even though text follows the number.
  EXPECT_FALSE(generic->ToDouble("12kg", nullptr));
}

// ---- Paths and the file system --------------------------------------------------------

class BackslashUiUtils : public TuiUtils_generic {
 public:
  // Overriding only the separator is enough to change how MakeFullPath joins.
  std::string GetPathSeparator() override { return "\\"; }
};

class TwoCharSeparatorUiUtils : public TuiUtils_generic {
 public:
  std::string GetPathSeparator() override { return "::"; }
};

TEST(Paths, MakeFullPathUsesTheObjectsSeparator) {
  TuiUtils_generic generic;
  BackslashUiUtils backslash;
  TwoCharSeparatorUiUtils twoChars;
  struct Case {
    TuiUtils_generic* ui;
    const char* dir;
    const char* file;
    const char* expected;
  } cases[] = {
      {&generic, "", "a.txt", "a.txt"},
      {&generic, "/data", "a.txt", "/data/a.txt"},
      {&generic, "/data/", "a.txt", "/data/a.txt"},
      {&backslash, "c:\\data", "a.txt", "c:\\data\\a.txt"},
      {&backslash, "c:\\data\\", "a.txt", "c:\\data\\a.txt"},
      {&backslash, "", "a.txt", "a.txt"},
      {&twoChars, "dir::", "a", "dir::::a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.ui->MakeFullPath(c.dir, c.file), c.expected) << c.dir << " + " << c.file;
  }
  EXPECT_EQ(generic.GetPathSeparator(), "/");
}

TEST(Paths, RemoveFileFromPathKeepsTheTrailingSeparator) {
  TuiUtils_generic generic;
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {{"dir/file.txt", "dir/"},
               {"/a/b/c", "/a/b/"},
               {"file.txt", ""},
               {"dir/", "dir/"},
               {"", ""},
               {"/", "/"}};
  for (const Case& c : cases) EXPECT_EQ(generic.RemoveFileFromPath(c.path), c.expected) << c.path;
}

TEST(Paths, FileSystemTestsAreReal) {
  TuiUtils_generic generic;
  wuxtest::TempDir dir;
  const std::string file = dir.file("data.txt");
  std::ofstream(file) << "x";
  const std::string sub = dir.file("sub");

  EXPECT_TRUE(generic.FileExists(file));
  // FileExists is true for a directory as well, and false for an empty path.
  EXPECT_TRUE(generic.FileExists(dir.path().string()));
  EXPECT_FALSE(generic.FileExists(dir.file("none.txt")));
  EXPECT_FALSE(generic.FileExists(""));
  EXPECT_TRUE(generic.DirExists(dir.path().string()));
  EXPECT_FALSE(generic.DirExists(file));
  EXPECT_FALSE(generic.DirExists(""));

  // MakeDir creates one level only. It fails when the directory already exists, when its parent is
  // missing, when a file is in the way, or when the path is empty.
  EXPECT_TRUE(generic.MakeDir(sub));
  EXPECT_TRUE(generic.DirExists(sub));
  EXPECT_FALSE(generic.MakeDir(sub));
  EXPECT_FALSE(generic.MakeDir(dir.file("missing/deeper")));
  EXPECT_FALSE(generic.MakeDir(file));
  EXPECT_FALSE(generic.MakeDir(""));

  // The current path must match std::filesystem's own answer.
  EXPECT_EQ(generic.GetCurrentPath(), std::filesystem::current_path().string());
}

}  // namespace
