#include "TOsmXml.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "WuxAsciiCase.h"
#include "WuxStrCase.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool IsNameEnd(char c) {
  return IsBlank(c) || c == '=' || c == '>' || c == '/';
}

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The character a numeric reference body ("#65", "#x41") stands for; false
// for a malformed body or a code that is no character.
bool NumericReference(const std::string& body, std::uint32_t& code) {
  if (body.size() < 2 || body[0] != '#') return false;
  bool hex = body[1] == 'x';
  std::size_t start = hex ? 2 : 1;
  if (start >= body.size() || body.size() - start > 8) return false;
  std::uint32_t value = 0;
  for (std::size_t i = start; i < body.size(); ++i) {
    char c = body[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    if (value > 0x10FFFF) return false;
  }
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return false;
  code = value;
  return true;
}

// The text of [first, last) with its references replaced, into out.
void DecodeInto(const char* first, const char* last, std::string& out) {
  const char* amp =
      first == last ? nullptr : static_cast<const char*>(std::memchr(first, '&', last - first));
  if (amp == nullptr) {
    out.assign(first, last);
    return;
  }
  out.assign(first, amp);
  const char* i = amp;
  while (i < last) {
    const char* semi =
        *i == '&' ? static_cast<const char*>(std::memchr(i + 1, ';', last - i - 1)) : nullptr;
    if (semi == nullptr) {
      out += *i++;
      continue;
    }
    const std::string body(i + 1, semi);
    std::uint32_t code = 0;
    if (body == "amp") {
      out += '&';
    } else if (body == "lt") {
      out += '<';
    } else if (body == "gt") {
      out += '>';
    } else if (body == "quot") {
      out += '"';
    } else if (body == "apos") {
      out += '\'';
    } else if (NumericReference(body, code)) {
      AppendUtf8(out, code);
    } else {
      out += *i++;
      continue;
    }
    i = semi + 1;
  }
}

const char* Find(const char* first, const char* last, char c) {
  if (first == last) return last;
  const void* found = std::memchr(first, c, static_cast<std::size_t>(last - first));
  return found != nullptr ? static_cast<const char*>(found) : last;
}

const char* FindText(const char* first, const char* last, const char* text, std::size_t length) {
  while (static_cast<std::size_t>(last - first) >= length) {
    const char* stop = last - length + 1;
    const char* p = Find(first, stop, text[0]);
    if (p == stop) break;
    if (std::memcmp(p, text, length) == 0) return p;
    first = p + 1;
  }
  return last;
}

constexpr std::size_t kBlockSize = 1 << 20;

}  // namespace

const std::string* TOsmXmlElement::Attribute(const std::string& attrName) const {
  for (const auto& attr : attributes) {
    if (attr.first == attrName) return &attr.second;
  }
  return nullptr;
}

void TOsmXmlElement::LowerCase() {
  for (auto& attr : attributes) {
    attr.first = To_Lower(attr.first);
    attr.second = To_Lower(attr.second);
  }
}

bool TOsmXmlElement::LowerAttribute(const std::string& attrName, std::string& value) const {
  for (const auto& attr : attributes) {
    if (attr.first.size() != attrName.size()) continue;
    if (!std::equal(attr.first.begin(), attr.first.end(), attrName.begin(),
                    [](char a, char b) { return AsciiLower(a) == b; })) {
      continue;
    }
    value = To_Lower(attr.second);
    return true;
  }
  return false;
}

std::string OsmXmlDecode(const std::string& text) {
  std::string out;
  DecodeInto(text.data(), text.data() + text.size(), out);
  return out;
}

TOsmXmlScanner::~TOsmXmlScanner() {
  TOsmXmlScanner::Close();
}

bool TOsmXmlScanner::Open(const std::string& path) {
  Close();
  file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  fileEnded = false;
  return true;
}

void TOsmXmlScanner::Close() {
  if (file != nullptr) std::fclose(file);
  file = nullptr;
  fileEnded = true;
  next = filled = 0;
  RestartLines();
}

void TOsmXmlScanner::RestartLines() {
  at = lineEnd = nullptr;
  inComment = false;
}

void TOsmXmlScanner::set_WholeNames(std::vector<std::string> names) {
  wholeNames = std::move(names);
}

bool TOsmXmlScanner::Whole(const char* name, std::size_t length) const {
  if (wholeNames.empty()) return true;
  for (const std::string& whole : wholeNames) {
    if (whole.size() == length && std::memcmp(whole.data(), name, length) == 0) return true;
  }
  return false;
}

bool TOsmXmlScanner::Refill() {
  if (fileEnded) return false;
  if (next > 0) {
    std::memmove(block.data(), block.data() + next, filled - next);
    filled -= next;
    next = 0;
  }
  // A line longer than the block makes the block grow.
  if (block.size() < kBlockSize) block.resize(kBlockSize);
  if (filled == block.size()) block.resize(2 * block.size());
  const std::size_t got = std::fread(block.data() + filled, 1, block.size() - filled, file);
  filled += got;
  if (got == 0) fileEnded = true;
  return got > 0;
}

bool TOsmXmlScanner::NextLine(const char*& begin, const char*& end) {
  for (;;) {
    const char* first = block.data() + next;
    const char* last = block.data() + filled;
    const char* stop = Find(first, last, '\n');
    stop = Find(first, stop, '\r');
    if (stop != last) {
      begin = first;
      end = stop;
      next = static_cast<std::size_t>(stop - block.data()) + 1;
      return true;
    }
    if (Refill()) continue;
    if (first == last) return false;
    // The last line of a file without a line end.
    begin = first;
    end = last;
    next = filled;
    return true;
  }
}

bool TOsmXmlScanner::Next(TOsmXmlElement& element) {
  for (;;) {
    if (at != nullptr && ScanTag(element)) return true;
    if (!NextLine(at, lineEnd)) {
      at = lineEnd = nullptr;
      return false;
    }
  }
}

bool TOsmXmlScanner::ScanTag(TOsmXmlElement& element) {
  const char* i = at;
  const char* const n = lineEnd;
  auto skipBlanks = [&i, n]() {
    while (i < n && IsBlank(*i)) ++i;
  };
  while (i < n) {
    if (inComment) {
      const char* end = FindText(i, n, "-->", 3);
      if (end == n) break;
      inComment = false;
      i = end + 3;
      continue;
    }
    const char* open = Find(i, n, '<');
    if (open == n) break;
    i = open + 1;
    if (n - i >= 3 && std::memcmp(i, "!--", 3) == 0) {
      inComment = true;
      i += 3;
      continue;
    }
    if (i < n && (*i == '?' || *i == '!')) {
      const char* end = Find(i, n, '>');
      if (end == n) break;
      i = end + 1;
      continue;
    }
    element.closing = false;
    element.selfClosing = false;
    if (i < n && *i == '/') {
      element.closing = true;
      ++i;
    }
    const char* nameStart = i;
    while (i < n && !IsNameEnd(*i)) ++i;
    element.name.assign(nameStart, i);
    const bool whole = Whole(nameStart, static_cast<std::size_t>(i - nameStart));
    std::size_t used = 0;
    // Attributes up to ">" or "/>".
    while (i < n) {
      skipBlanks();
      if (i >= n) break;
      if (*i == '>') {
        ++i;
        break;
      }
      if (*i == '/') {
        ++i;
        if (i < n && *i == '>') {
          element.selfClosing = true;
          ++i;
          break;
        }
        continue;
      }
      const char* attrStart = i;
      while (i < n && !IsNameEnd(*i)) ++i;
      const char* attrEnd = i;
      skipBlanks();
      if (i >= n || *i != '=') {
        if (attrStart == attrEnd) ++i;
        continue;
      }
      ++i;
      skipBlanks();
      const char* valueStart = i;
      const char* valueEnd = i;
      if (i < n && (*i == '"' || *i == '\'')) {
        const char quote = *i++;
        valueStart = i;
        valueEnd = Find(i, n, quote);
        i = valueEnd < n ? valueEnd + 1 : n;
      } else {
        while (i < n && !IsBlank(*i) && *i != '>' && !(*i == '/' && i + 1 < n && i[1] == '>')) {
          ++i;
        }
        valueEnd = i;
      }
      if (!whole || attrStart == attrEnd) continue;
      auto& attributes = element.attributes;
      if (used == attributes.size()) {
        if (spareAttributes.empty()) {
          attributes.emplace_back();
        } else {
          attributes.push_back(std::move(spareAttributes.back()));
          spareAttributes.pop_back();
        }
      }
      auto& attribute = attributes[used++];
      attribute.first.assign(attrStart, attrEnd);
      DecodeInto(valueStart, valueEnd, attribute.second);
    }
    while (element.attributes.size() > used) {
      spareAttributes.push_back(std::move(element.attributes.back()));
      element.attributes.pop_back();
    }
    if (whole) {
      element.text.assign(open, i);
    } else {
      element.text.clear();
    }
    if (!element.name.empty()) {
      at = i;
      return true;
    }
  }
  at = nullptr;
  return false;
}
