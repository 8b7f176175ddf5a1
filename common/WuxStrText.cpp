/*
 * Tests, blank trimming and piece cutting on texts. Functions taking a std::string by value work
 * on their own copy, while the pointer forms change the caller's text in place. The one shared
 * state is the static buffer behind noblank(std::string): each call of that form overwrites it, so
 * the pointer it returns stays good only until the next such call.
 */
#include "WuxStrText.h"

#include <cstring>
#include <utility>

#include "WuxStrCase.h"

// ---- Tests ------------------------------------------------------------------

bool HasStr(std::string text, std::string sub) {
  return text.find(sub) != std::string::npos;
}

bool zerostr(const char* p) {
  if (p == nullptr) return true;
  for (; *p != '\0'; ++p) {
    // strchr would also match the terminating '\0' of its set, but the loop stops before *p is
    // '\0', so only the seven listed characters pass.
    if (std::strchr(" 0.,:;-", *p) == nullptr) return false;
  }
  return true;
}

bool negstr(const char* p) {
  if (p == nullptr) return false;
  while (*p == ' ') ++p;
  return *p == '-';
}

int getStringIndex(const std::vector<std::string>& list, std::string text) {
  // The wanted text is lower-cased once, but each item is lower-cased again on every comparison,
  // so a search costs one To_Lower per item tried.
  const std::string wanted = To_Lower(std::move(text));
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (To_Lower(list[i]) == wanted) return static_cast<int>(i);
  }
  return -1;
}

std::string getStringItem(const std::vector<std::string>& list, unsigned int i) {
  return i < list.size() ? list[i] : std::string();
}

// ---- Blanks -----------------------------------------------------------------

std::string delete_leadspaces(std::string text) {
  const std::size_t first = text.find_first_not_of(blankChars);
  if (first == std::string::npos) return std::string();
  text.erase(0, first);
  return text;
}

std::string delete_endspaces(std::string text) {
  const std::size_t last = text.find_last_not_of(blankChars);
  if (last == std::string::npos) return std::string();
  // last is the index of the final non-blank, so erasing from last + 1 keeps it: "ab \t" has last
  // 1 and gives "ab".
  text.erase(last + 1);
  return text;
}

std::string delete_spaces(std::string text) {
  return delete_endspaces(delete_leadspaces(std::move(text)));
}

std::string NoBlank(std::string text) {
  return delete_spaces(std::move(text));
}

const char* noblank(const char* p) {
  if (p == nullptr) return "";
  while (*p == ' ') ++p;
  return p;
}

const char* noblank(std::string text) {
  static std::string trimmed;
  trimmed = delete_spaces(std::move(text));
  return trimmed.c_str();
}

const char* sabs(const char* p) {
  p = noblank(p);
  // Only one minus goes, and spaces after it stay: "--5" gives "-5" and " - 5" gives " 5".
  return *p == '-' ? p + 1 : p;
}

// ---- Pieces -----------------------------------------------------------------

std::string getStrPrefix(std::string text) {
  const std::size_t digit = text.find_first_of("0123456789");
  return digit == std::string::npos ? text : text.substr(0, digit);
}

std::string ToIntStr(std::string text) {
  const std::size_t point = text.find('.');
  // A leading point keeps the text whole, so ".5" stays ".5" instead of becoming empty, while
  // "12.5" gives "12".
  if (point == std::string::npos || point == 0) return text;
  return text.substr(0, point);
}

std::string RemoveStr(std::string text, std::string sub) {
  if (sub.empty()) return text;
  // Searching again from the start means a removal that joins two halves into a new occurrence
  // removes that one too: "aabb" with sub "ab" becomes "ab", then "".
  for (std::size_t at = text.find(sub); at != std::string::npos; at = text.find(sub)) {
    text.erase(at, sub.size());
  }
  return text;
}

std::string RemoveApostrophes(std::string text) {
  return RemoveStr(std::move(text), "'");
}

std::string MakeQuotedStr(std::string text) {
  return '"' + text + '"';
}

std::wstring toWstring(std::string text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (char c : text) wide.push_back(static_cast<wchar_t>(static_cast<signed char>(c)));
  return wide;
}

char GetOneChar(std::string* text) {
  if (text == nullptr || text->empty()) return ' ';
  const char c = (*text)[0];
  text->erase(0, 1);
  return c;
}

std::string SubtractStr(std::string* text, std::size_t pos, int len) {
  if (text == nullptr || pos > text->size()) return std::string();
  // A negative len becomes npos, which substr and erase both take as the rest of the text. A pos
  // equal to the size is allowed and cuts an empty piece.
  const std::size_t count = len < 0 ? std::string::npos : static_cast<std::size_t>(len);
  std::string piece = text->substr(pos, count);
  text->erase(pos, count);
  return piece;
}

// ---- Files ------------------------------------------------------------------

bool openwritefile(std::FILE** file, std::string name, bool binary) {
  if (file == nullptr) return false;
#if defined(_WIN32)
  const char* textMode = "wt";
#else
  const char* textMode = "w";
#endif
  *file = std::fopen(name.c_str(), binary ? "w+b" : textMode);
  return *file != nullptr;
}
