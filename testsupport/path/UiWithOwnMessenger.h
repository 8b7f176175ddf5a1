#pragma once

#include "RecordingMessenger.h"
#include "ScriptedUiUtils.h"

namespace wuxtest {

// Scripted user-interface utilities (current while they live) whose
// Messenger() is a recording messenger of their own instead of the
// process-wide one: what arrives there was sent through Messenger(), what
// arrives as a message box came through Messenger_Utils or UiUtils().
class UiWithOwnMessenger : public ScriptedUiUtils {
 public:
  TMessenger0* Messenger() override { return &own; }
  RecordingMessenger own;
};

}  // namespace wuxtest
