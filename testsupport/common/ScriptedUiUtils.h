#pragma once

#include <deque>
#include <string>
#include <vector>

#include "TuiUtils.h"

namespace wuxtest {

// A user-interface utilities object for tests. While it lives it is the
// current object (UiUtils() returns it); its destructor puts back the object
// that was current before. It records every message box and question, shows
// nothing, and answers text, yes/no and directory questions from queues, in
// order. Once a queue is empty a question gets the generic answer: the
// default text, the flag given, or empty text. Everything else keeps the
// generic behaviour, file-system operations included.
class ScriptedUiUtils : public TuiUtils_generic {
 public:
  enum class Kind { Ok, YesNo, Text, Directory };
  struct Record {
    Kind kind;
    std::string text;     // message or prompt
    std::string caption;  // caption, or the second text of a directory question
  };

  ScriptedUiUtils();
  ScriptedUiUtils(const ScriptedUiUtils&) = delete;
  ScriptedUiUtils& operator=(const ScriptedUiUtils&) = delete;
  ~ScriptedUiUtils() override;

  void QueueText(std::string answer) { texts.push_back(std::move(answer)); }
  void QueueYesNo(bool answer) { yesNos.push_back(answer); }
  void QueueDirectory(std::string answer) { directories.push_back(std::move(answer)); }
  // True when every queued answer has been given.
  bool allAnswersUsed() const { return texts.empty() && yesNos.empty() && directories.empty(); }

  const std::vector<Record>& records() const { return recorded; }
  // The texts of the records of one kind, in order.
  std::vector<std::string> textsOf(Kind kind) const;
  void clear() { recorded.clear(); }

  bool MessageBox_ok(std::string text, std::string caption, bool flag) override;
  bool MessageBox_yes(std::string text, std::string caption, bool flag) override;
  std::string GetTextFromUser(std::string prompt, std::string caption,
                              std::string defaultText) override;
  std::string GetDir_FromUser(std::string prompt, std::string start) override;

 private:
  TuiUtils_generic* previous;
  std::vector<Record> recorded;
  std::deque<std::string> texts;
  std::deque<bool> yesNos;
  std::deque<std::string> directories;
};

}  // namespace wuxtest
