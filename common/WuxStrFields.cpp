#include "WuxStrFields.h"

#include <utility>

#include "WuxNumberRead.h"
#include "WuxNumberText.h"
#include "WuxStrText.h"

namespace {

std::string& LastField() {
  static std::string buffer;
  return buffer;
}

}  // namespace

// ---- Taking fields off a text -----------------------------------------------

std::string GetStrField(std::string* text, std::string delims, int n, int w, bool trim) {
  std::string& last = LastField();
  if (n < 0) return trim ? delete_leadspaces(last) : last;

  std::string none;
  std::string& t = text != nullptr ? *text : none;
  if (delims.empty()) delims = ",";
  if (delims.find(' ') != std::string::npos) t = delete_leadspaces(std::move(t));

  for (int i = 0; i <= n; ++i) {
    if (t.empty()) {
      // Every further field of an empty text is empty too.
      last.clear();
      break;
    }
    const std::size_t delim = t.find_first_of(delims);
    const bool cutAtWidth =
        w > 0 && (delim == std::string::npos || delim > static_cast<std::size_t>(w));
    if (cutAtWidth) {
      last = t.substr(0, w);
      t.erase(0, w);
    } else if (delim == std::string::npos) {
      last = std::move(t);
      t.clear();
    } else {
      last = t.substr(0, delim);
      t.erase(0, delim + 1);
    }
  }
  if (trim) last = delete_leadspaces(std::move(last));
  return last;
}

std::string GetStrLine(std::string* text) {
  return GetStrField(text, "\n", 0, 0, false);
}

long GetIntField(std::string* text, std::string delims, int n, int w, int base) {
  return StrToI(GetStrField(text, delims, n, w, true), base);
}

double GetDoubleField(std::string* text, std::string delims, int n) {
  const NumberRead r = ReadNumber(GetStrField(text, delims, n, 0, true));
  // Only a field that began with a number gives its rest back; one without
  // a number is dropped, or the same field would be read forever. The
  // previous call's field (negative n) took nothing off the text, so nothing
  // goes back: the text would grow by that rest on every call.
  if (text != nullptr && n >= 0 && r.pos > 0) {
    std::string rest = r.text.substr(r.pos);
    if (!text->empty()) rest += delims.empty() ? ',' : delims[0];
    *text = rest + *text;
  }
  return r.value;
}

std::string GetQuotedField(std::string* text, std::string quotes) {
  if (text == nullptr) return std::string();
  const std::size_t open = text->find_first_of(quotes);
  if (open == std::string::npos) {
    text->clear();
    return std::string();
  }
  text->erase(0, open + 1);
  return GetStrField(text, quotes, 0, 0, true);
}

int GetStrFieldPos(std::string text, std::string field, std::string delims) {
  const std::string wanted = delete_spaces(std::move(field));
  for (int i = 0; !text.empty(); ++i) {
    if (delete_spaces(GetStrField(&text, delims, 0, 0, true)) == wanted) return i;
  }
  return -1;
}

// ---- Counting and adding fields --------------------------------------------

int CountStrFields(std::string text, std::string delim) {
  if (text.empty()) return 0;
  if (delim.empty()) return 1;
  int count = 1;
  for (std::size_t at = text.find(delim); at != std::string::npos; at = text.find(delim, at + 1)) {
    ++count;
  }
  return count;
}

std::string AddStrField(std::string* text, std::string field, std::string sep) {
  if (text == nullptr) return field;
  if (!text->empty()) text->append(sep.empty() ? ", " : sep);
  text->append(field);
  return *text;
}
