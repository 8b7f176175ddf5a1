#include "TOsmXml.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "TwuxInFile.h"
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
  if (text.find('&') == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t semi = text[i] == '&' ? text.find(';', i + 1) : std::string::npos;
    if (semi == std::string::npos) {
      out += text[i++];
      continue;
    }
    std::string body = text.substr(i + 1, semi - i - 1);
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
      out += text[i++];
      continue;
    }
    i = semi + 1;
  }
  return out;
}

void TOsmXmlScanner::Clear() {
  pending.clear();
  inComment = false;
}

bool TOsmXmlScanner::Next(TOsmXmlElement& element) {
  while (pending.empty()) {
    if (file == nullptr || file->endfile()) return false;
    ScanLine(file->getLine());
  }
  element = std::move(pending.front());
  pending.pop_front();
  return true;
}

void TOsmXmlScanner::ScanLine(const std::string& line) {
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    if (inComment) {
      std::size_t end = line.find("-->", i);
      if (end == std::string::npos) return;
      inComment = false;
      i = end + 3;
      continue;
    }
    std::size_t open = line.find('<', i);
    if (open == std::string::npos) return;
    i = open + 1;
    if (line.compare(i, 3, "!--") == 0) {
      inComment = true;
      i += 3;
      continue;
    }
    if (i < n && (line[i] == '?' || line[i] == '!')) {
      std::size_t end = line.find('>', i);
      if (end == std::string::npos) return;
      i = end + 1;
      continue;
    }
    TOsmXmlElement element;
    if (i < n && line[i] == '/') {
      element.closing = true;
      ++i;
    }
    std::size_t nameStart = i;
    while (i < n && !IsNameEnd(line[i])) ++i;
    element.name = line.substr(nameStart, i - nameStart);
    // Room for the attributes of a usual node in one allocation.
    element.attributes.reserve(8);
    // Attributes up to ">" or "/>".
    while (i < n) {
      while (i < n && IsBlank(line[i])) ++i;
      if (i >= n) break;
      if (line[i] == '>') {
        ++i;
        break;
      }
      if (line[i] == '/') {
        ++i;
        if (i < n && line[i] == '>') {
          element.selfClosing = true;
          ++i;
          break;
        }
        continue;
      }
      std::size_t attrStart = i;
      while (i < n && !IsNameEnd(line[i])) ++i;
      std::string attrName = line.substr(attrStart, i - attrStart);
      while (i < n && IsBlank(line[i])) ++i;
      if (i >= n || line[i] != '=') {
        if (attrName.empty()) ++i;
        continue;
      }
      ++i;
      while (i < n && IsBlank(line[i])) ++i;
      std::string value;
      if (i < n && (line[i] == '"' || line[i] == '\'')) {
        char quote = line[i++];
        std::size_t end = line.find(quote, i);
        if (end == std::string::npos) end = n;
        value = line.substr(i, end - i);
        i = end < n ? end + 1 : n;
      } else {
        std::size_t valueStart = i;
        while (i < n && !IsBlank(line[i]) && line[i] != '>' &&
               !(line[i] == '/' && i + 1 < n && line[i + 1] == '>')) {
          ++i;
        }
        value = line.substr(valueStart, i - valueStart);
      }
      if (!attrName.empty()) element.attributes.emplace_back(attrName, OsmXmlDecode(value));
    }
    element.text = line.substr(open, i - open);
    if (!element.name.empty()) pending.push_back(std::move(element));
  }
}
