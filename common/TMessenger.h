#pragma once

#include <string>

#include "WuxCommonExport.h"

// The message sink an object's creator hands it. The receiver never owns a
// messenger: the caller keeps it alive, so the interface has no public
// destructor. The meaning of the reply character is agreed between the
// caller and the application's sink.
class WUXCOMMON_API TMessenger0 {
 public:
  virtual char Message(std::string text, std::string caption) = 0;
  virtual char Message_confirm(std::string text, std::string caption) = 0;

 protected:
  TMessenger0() = default;
  TMessenger0(const TMessenger0&) = default;
  TMessenger0& operator=(const TMessenger0&) = default;
  ~TMessenger0() = default;
};

// Shows nothing and replies 0.
class WUXCOMMON_API TMessenger_none : public TMessenger0 {
 public:
  char Message(std::string text, std::string caption) override;
  char Message_confirm(std::string text, std::string caption) override;
};

// Writes each message and a line feed to standard output (the caption is not
// written) and replies 0; confirmations write nothing and reply 0.
class WUXCOMMON_API TMessenger_console : public TMessenger0 {
 public:
  char Message(std::string text, std::string caption) override;
  char Message_confirm(std::string text, std::string caption) override;
};

// Forwards to the current user-interface utilities object (UiUtils):
// Message to MessageBox_ok and Message_confirm to MessageBox_yes, both with
// the flag false; replies 1 for a true answer, else 0.
class WUXCOMMON_API TMessenger_Utils : public TMessenger0 {
 public:
  char Message(std::string text, std::string caption) override;
  char Message_confirm(std::string text, std::string caption) override;
};

// The process-wide messengers. They hold no data and are built by the
// compiler, before any code runs, and never destroyed: every library may use
// them at any time, during its own start-up and shut-down included.
// Messenger_Utils is what TuiUtils_generic::Messenger() returns.
extern WUXCOMMON_API TMessenger_none NoMessenger;
extern WUXCOMMON_API TMessenger_console messenger_console;
extern WUXCOMMON_API TMessenger_Utils Messenger_Utils;

// NoMessenger; factories that accept a null messenger use it in its place.
WUXCOMMON_API TMessenger0* NoMessProc();

// messenger_console. Exported under this unmangled name.
extern "C" WUXCOMMON_API TMessenger0* Messenger_Console();

// A message procedure that ignores its text and returns 0.
WUXCOMMON_API char NoMessage(std::string text);
