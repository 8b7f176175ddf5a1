/*
 * Installs itself as the global uiUtils for its lifetime and logs each dialog before taking its
 * answer from the matching queue.
 */
#include "ScriptedUiUtils.h"

#include <utility>

namespace wuxtest {

// The constructor saves whatever uiUtils held and the destructor puts it back, so nested instances
// must end in reverse order of creation, as scoped objects do.
ScriptedUiUtils::ScriptedUiUtils() : previous(uiUtils) {
  uiUtils = this;
}

ScriptedUiUtils::~ScriptedUiUtils() {
  uiUtils = previous;
}

std::vector<std::string> ScriptedUiUtils::textsOf(Kind kind) const {
  std::vector<std::string> found;
  for (const Record& r : recorded) {
    if (r.kind == kind) found.push_back(r.text);
  }
  return found;
}

bool ScriptedUiUtils::MessageBox_ok(std::string text, std::string caption, bool flag) {
  recorded.push_back({Kind::Ok, std::move(text), std::move(caption)});
  // Nothing is queued for OK boxes; the caller's flag comes straight back.
  return flag;
}

bool ScriptedUiUtils::MessageBox_yes(std::string text, std::string caption, bool flag) {
  recorded.push_back({Kind::YesNo, std::move(text), std::move(caption)});
  if (yesNos.empty()) return flag;
  const bool answer = yesNos.front();
  yesNos.pop_front();
  return answer;
}

std::string ScriptedUiUtils::GetTextFromUser(std::string prompt, std::string caption,
                                             std::string defaultText) {
  recorded.push_back({Kind::Text, std::move(prompt), std::move(caption)});
  if (texts.empty()) return defaultText;
  std::string answer = std::move(texts.front());
  texts.pop_front();
  return answer;
}

std::string ScriptedUiUtils::GetDir_FromUser(std::string prompt, std::string start) {
  // The start directory goes into the caption slot; with no queued directory the answer is empty
  // text.
  recorded.push_back({Kind::Directory, std::move(prompt), std::move(start)});
  if (directories.empty()) return std::string();
  std::string answer = std::move(directories.front());
  directories.pop_front();
  return answer;
}

}  // namespace wuxtest
