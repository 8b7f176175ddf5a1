#include "TMessenger.h"

#include <iostream>
#include <type_traits>
#include <utility>

#include "TuiUtils.h"

namespace {

// True only when an M can be made in a constant expression: a process-wide
// M is then initialised by the compiler, not by start-up code whose order
// across libraries nobody controls.
template <class M>
constexpr bool BuiltByTheCompiler() {
  static_assert(std::is_trivially_destructible_v<M>, "no exit-time destructor");
  M messenger{};
  static_cast<void>(messenger);
  return true;
}

static_assert(BuiltByTheCompiler<TMessenger_none>());
static_assert(BuiltByTheCompiler<TMessenger_console>());
static_assert(BuiltByTheCompiler<TMessenger_Utils>());

}  // namespace

TMessenger_none NoMessenger;
TMessenger_console messenger_console;
TMessenger_Utils Messenger_Utils;

char TMessenger_none::Message(std::string, std::string) {
  return 0;
}
char TMessenger_none::Message_confirm(std::string, std::string) {
  return 0;
}

char TMessenger_console::Message(std::string text, std::string) {
  std::cout << text << '\n' << std::flush;
  return 0;
}

char TMessenger_console::Message_confirm(std::string, std::string) {
  return 0;
}

char TMessenger_Utils::Message(std::string text, std::string caption) {
  return UiUtils()->MessageBox_ok(std::move(text), std::move(caption), false) ? 1 : 0;
}

char TMessenger_Utils::Message_confirm(std::string text, std::string caption) {
  return UiUtils()->MessageBox_yes(std::move(text), std::move(caption), false) ? 1 : 0;
}

TMessenger0* NoMessProc() {
  return &NoMessenger;
}

TMessenger0* Messenger_Console() {
  return &messenger_console;
}

char NoMessage(std::string) {
  return 0;
}
