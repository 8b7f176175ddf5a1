#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "WuxCommonExport.h"

class TCadRect;
class TMessenger0;
class TPointXY0;

// The user-interface and path utilities every library reaches through
// UiUtils(). An application installs its own subclass to supply message
// boxes, questions and colour lookups; this generic object writes messages to
// standard output, answers every question with false, empty text, the given
// default or 0, and never writes into an out-parameter. Its path and
// file-system operations are real. Colour codes are 32-bit colour values.
class WUXCOMMON_API TuiUtils_generic {
 public:
  virtual ~TuiUtils_generic();
  // Does nothing; an override sorts for display.
  virtual void SortVector(std::vector<std::string> list);
  // *value receives StrToD of text; true when characters other than the
  // number follow it. False, and nothing written, without a value.
  virtual bool ToDouble(std::string text, double* value);
  // dir, the separator (unless dir already ends with it) and file; file alone
  // when dir is empty.
  virtual std::string MakeFullPath(std::string dir, std::string file);
  // True for an existing entry of any kind, a folder included.
  virtual bool FileExists(std::string path);
  virtual bool DirExists(std::string path);
  // A backslash on Windows, a slash elsewhere.
  virtual std::string GetPathSeparator();
  // Creates one folder level; true when it was created, false when it
  // already existed or could not be made.
  virtual bool MakeDir(std::string path);
  virtual std::string GetDir_FromUser(std::string prompt, std::string start);
  // The path without its last component; the trailing separator stays.
  virtual std::string RemoveFileFromPath(std::string path);
  virtual std::string GetExecPath(bool flag);
  virtual std::string GetDataPath();
  // The process's current working folder; empty when it cannot be read.
  virtual std::string GetCurrentPath();
  // The default text.
  virtual std::string GetTextFromUser(std::string prompt, std::string caption,
                                      std::string defaultText);
  // Writes text and a line feed to standard output and returns flag.
  virtual bool MessageBox_ok(std::string text, std::string caption, bool flag);
  virtual bool MessageBox_yes(std::string text, std::string caption, bool flag);
  virtual bool getRectFromUser(TCadRect& rect, std::string prompt);
  // The process-wide messenger that forwards to UiUtils().
  virtual TMessenger0* Messenger();
  virtual std::string wxFormatFloat(std::string format, double value);
  virtual std::string wxPtStr(TPointXY0& pt);
  virtual bool GetPtFromUser(TPointXY0& pt, std::string prompt);
  virtual bool GetDoubleFromUser(double& value, std::string prompt);
  virtual std::string SaveLiterals(std::string text);
  virtual std::string RestoreLiterals(std::string text);
  virtual std::string get_ColorName(std::uint32_t color);
  virtual bool ColorNameExists(std::string name);
  virtual bool GetColorCode_fromStr(std::string name, std::uint32_t& color);
  virtual bool GetColorCode_fromWxBase(std::string name, std::uint32_t& color);
  virtual bool GetColorCode_fromWheel(std::uint32_t& color);
  virtual bool GetColorCode_wSelect(std::string name, std::uint32_t& color);
  virtual bool GetColorCode_fromUser(std::uint32_t& color, std::string prompt);
  // The default colour code.
  virtual std::uint32_t GetColorCode_wDefault(std::string name, std::uint32_t defaultColor);
  virtual int DisplayPDF(std::string file);
  virtual std::string LongToAscTime(long time);
};

// The current utilities object; null until one is installed. An application
// assigns its own object here before it uses the libraries and keeps
// ownership of it; the libraries never delete it.
extern WUXCOMMON_API TuiUtils_generic* uiUtils;

// The current object, installing a new generic one when none is.
WUXCOMMON_API TuiUtils_generic* UiUtils();

// Installs and returns a new generic object; the previous one is not deleted.
// Exported under this unmangled name.
extern "C" WUXCOMMON_API TuiUtils_generic* Init_UiUtils_generic();

// MessageBox_ok(text, "Message", flag != 0) on the current object; returns
// flag whatever the box answered.
WUXCOMMON_API char UiMessage(std::string text, char flag);
// MessageBox_yes(text, "Response Requested", flag != 0) on the current
// object; returns its answer as 1 or 0.
WUXCOMMON_API char UiMessage_yes(std::string text, char flag);
