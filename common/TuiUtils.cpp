/*
 * Holds the generic user-interface object every library reaches through the global uiUtils. Its
 * path helpers use std::filesystem overloads that take a std::error_code, so a failure gives false
 * or empty text instead of an exception. Its interactive methods show nothing: they return false,
 * empty text or the caller's default, and messages go to standard output. UiUtils() creates the
 * object on first use, and the UiMessage helpers route through whichever object is installed.
 */
#include "TuiUtils.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include "TMessenger.h"
#include "WuxStrUtils.h"

namespace fs = std::filesystem;

namespace {

// Paths go to and from the platform form by the standard narrow conversion.
fs::path ToPath(const std::string& text) {
  return fs::path(text);
}

std::string ToText(const fs::path& path) {
  return path.string();
}

}  // namespace

TuiUtils_generic* uiUtils = nullptr;

TuiUtils_generic::~TuiUtils_generic() = default;

void TuiUtils_generic::SortVector(std::vector<std::string>) {}

bool TuiUtils_generic::ToDouble(std::string text, double* value) {
  if (value == nullptr) return false;
  // pos starts at -1 as a sentinel; the result only reports whether StrToD moved it, and *value is
  // written either way.
  int pos = -1;
  *value = StrToD(std::move(text), &pos);
  return pos != -1;
}

// dir is known to be non-empty before dir.back() is read. With separator "/": ("a", "f") gives
// "a/f", ("a/", "f") gives "a/f", and ("", "f") gives "f".
std::string TuiUtils_generic::MakeFullPath(std::string dir, std::string file) {
  if (dir.empty()) return file;
  const std::string separator = GetPathSeparator();
  const bool endsWithSeparator = separator.size() == 1 && dir.back() == separator[0];
  if (!endsWithSeparator) dir += separator;
  return dir + file;
}

// The empty check comes first, so an empty path is false without touching the file system; a
// failing query also reports false through error.
bool TuiUtils_generic::FileExists(std::string path) {
  std::error_code error;
  return !path.empty() && fs::exists(ToPath(path), error);
}

bool TuiUtils_generic::DirExists(std::string path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(ToPath(path), error);
}

std::string TuiUtils_generic::GetPathSeparator() {
#if defined(_WIN32)
  return "\\";
#else
  return "/";
#endif
}

bool TuiUtils_generic::MakeDir(std::string path) {
  std::error_code error;
  return !path.empty() && fs::create_directory(ToPath(path), error);
}

std::string TuiUtils_generic::GetDir_FromUser(std::string, std::string) {
  return std::string();
}

// remove_filename keeps the trailing separator: "a/b.txt" gives "a/", and "a/" stays "a/" because
// its filename part is already empty.
std::string TuiUtils_generic::RemoveFileFromPath(std::string path) {
  return ToText(ToPath(path).remove_filename());
}

std::string TuiUtils_generic::GetExecPath(bool) {
  return std::string();
}

std::string TuiUtils_generic::GetDataPath() {
  return std::string();
}

std::string TuiUtils_generic::GetCurrentPath() {
  std::error_code error;
  const fs::path current = fs::current_path(error);
  // A current folder that cannot be read gives empty text rather than a partial path.
  return error ? std::string() : ToText(current);
}

std::string TuiUtils_generic::GetTextFromUser(std::string, std::string, std::string defaultText) {
  return defaultText;
}

bool TuiUtils_generic::MessageBox_ok(std::string text, std::string, bool flag) {
  std::cout << text << '\n' << std::flush;
  return flag;
}

bool TuiUtils_generic::MessageBox_yes(std::string text, std::string caption, bool flag) {
  // The call is qualified, so it always runs this class's MessageBox_ok, even when a subclass
  // overrides that method.
  return TuiUtils_generic::MessageBox_ok(std::move(text), std::move(caption), flag);
}

bool TuiUtils_generic::getRectFromUser(TCadRect&, std::string) {
  return false;
}

TMessenger0* TuiUtils_generic::Messenger() {
  return &Messenger_Utils;
}

std::string TuiUtils_generic::wxFormatFloat(std::string, double) {
  return std::string();
}
std::string TuiUtils_generic::wxPtStr(TPointXY0&) {
  return std::string();
}
bool TuiUtils_generic::GetPtFromUser(TPointXY0&, std::string) {
  return false;
}
bool TuiUtils_generic::GetDoubleFromUser(double&, std::string) {
  return false;
}
std::string TuiUtils_generic::SaveLiterals(std::string) {
  return std::string();
}
std::string TuiUtils_generic::RestoreLiterals(std::string) {
  return std::string();
}
std::string TuiUtils_generic::get_ColorName(std::uint32_t) {
  return std::string();
}
bool TuiUtils_generic::ColorNameExists(std::string) {
  return false;
}
bool TuiUtils_generic::GetColorCode_fromStr(std::string, std::uint32_t&) {
  return false;
}
bool TuiUtils_generic::GetColorCode_fromWxBase(std::string, std::uint32_t&) {
  return false;
}
bool TuiUtils_generic::GetColorCode_fromWheel(std::uint32_t&) {
  return false;
}
bool TuiUtils_generic::GetColorCode_wSelect(std::string, std::uint32_t&) {
  return false;
}
bool TuiUtils_generic::GetColorCode_fromUser(std::uint32_t&, std::string) {
  return false;
}

std::uint32_t TuiUtils_generic::GetColorCode_wDefault(std::string, std::uint32_t defaultColor) {
  return defaultColor;
}

int TuiUtils_generic::DisplayPDF(std::string) {
  return 0;
}
std::string TuiUtils_generic::LongToAscTime(long) {
  return std::string();
}

TuiUtils_generic* UiUtils() {
  // Lazy creation means a library that calls this before the application installs its own object
  // gets a generic one in uiUtils.
  if (uiUtils == nullptr) uiUtils = new TuiUtils_generic();
  return uiUtils;
}

TuiUtils_generic* Init_UiUtils_generic() {
  uiUtils = new TuiUtils_generic();
  return uiUtils;
}

char UiMessage(std::string text, char flag) {
  UiUtils()->MessageBox_ok(std::move(text), "Message", flag != 0);
  return flag;
}

char UiMessage_yes(std::string text, char flag) {
  // The bool answer is narrowed to exactly 1 or 0; the flag passed in only becomes the box's
  // default.
  return UiUtils()->MessageBox_yes(std::move(text), "Response Requested", flag != 0) ? 1 : 0;
}
