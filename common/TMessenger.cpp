#include "TMessenger.h"

#include <iostream>
#include <utility>

#include "TuiUtils.h"
#include "WuxNeverDestroyed.h"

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
  static WuxNeverDestroyed<TMessenger_none> messenger;
  return &messenger.get();
}

TMessenger0* Messenger_Console() {
  static WuxNeverDestroyed<TMessenger_console> messenger;
  return &messenger.get();
}

char NoMessage(std::string) {
  return 0;
}
