/*
 * Reads an XML file in large blocks, splits it into lines and scans each line for tags, decoding
 * attribute values into reused element storage. Next drives the work: it asks ScanTag for the next
 * tag of the current line, and when the line is used up it fetches another through NextLine, which
 * calls Refill to slide the unscanned bytes to the block front and read more. When a quoted value
 * is left open at a line end, ScanTag calls JoinLines, which copies the tag and the lines after it
 * into joined and points the scan at that copy. Next then goes on with any line JoinLines read but
 * did not use. File offsets are derived from blockPlace so TagPlace can report a tag's place and
 * OpenRange can scan from there.
 */
#include "TOsmXml.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "WuxAsciiCase.h"
#include "WuxStrCase.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Ends a tag or attribute name; '/' is included so that "<a/>" gives the name "a".
bool IsNameEnd(char c) {
  return IsBlank(c) || c == '=' || c == '>' || c == '/';
}

// Picks 1 to 4 bytes by range; e.g. 0xE9 is below 0x800, so it gives 0xC3 0xA9. The caller passes
// only codes that NumericReference accepted, at most 0x10FFFF.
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
  // Only a lowercase x marks hex: "#X41" is read as decimal and fails on the 'X'. "#x" alone fails
  // on the next line because start reaches the size.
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
    // Checked after every digit, so value stays at most 0x10FFFF * 16 + 15 and cannot wrap.
    if (value > 0x10FFFF) return false;
  }
  // Zero and the UTF-16 surrogate range stand for no character.
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return false;
  code = value;
  return true;
}

// The text of [first, last) with its references replaced, into out.
void DecodeInto(const char* first, const char* last, std::string& out) {
  // A range with no '&' is copied as is; the empty range is checked apart so memchr is never
  // called on it.
  const char* amp =
      first == last ? nullptr : static_cast<const char*>(std::memchr(first, '&', last - first));
  if (amp == nullptr) {
    out.assign(first, last);
    return;
  }
  out.assign(first, amp);
  const char* i = amp;
  // The body runs to the first ';' after the '&': in "&amp x;" the body "amp x" matches nothing,
  // so only the '&' is copied and scanning resumes at 'a'. For "a&lt;b", the result is "a<b".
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

// Returns last, not null, when c is absent, so callers compare the result with the range end.
const char* Find(const char* first, const char* last, char c) {
  if (first == last) return last;
  const void* found = std::memchr(first, c, static_cast<std::size_t>(last - first));
  return found != nullptr ? static_cast<const char*>(found) : last;
}

// Searches only positions where the whole text still fits (stop cuts off the shorter tail). E.g.
// for "-->" in "--->", the match at offset 0 fails and the match at 1 succeeds.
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

// Refill doubles the block when a single line fills it.
constexpr std::size_t kBlockSize = 1 << 20;
// The longest tag joined over lines: a value left open at a line end whose
// tag would grow longer ends at the line end.
constexpr std::size_t kLongestJoin = kBlockSize;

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

// Goes through AnyCaseAttribute, so attrName is compared as it is given.
bool TOsmXmlElement::LowerAttribute(const std::string& attrName, std::string& value) const {
  const std::string* found = AnyCaseAttribute(attrName);
  if (found == nullptr) return false;
  value = To_Lower(*found);
  return true;
}

const std::string* TOsmXmlElement::AnyCaseAttribute(const std::string& attrName) const {
  for (const auto& attr : attributes) {
    if (attr.first.size() != attrName.size()) continue;
    // Each byte of the stored name goes through AsciiLower, while attrName's bytes are compared
    // unchanged.
    if (std::equal(attr.first.begin(), attr.first.end(), attrName.begin(),
                   [](char a, char b) { return AsciiLower(a) == b; })) {
      return &attr.second;
    }
  }
  return nullptr;
}

std::string OsmXmlDecode(const std::string& text) {
  std::string out;
  DecodeInto(text.data(), text.data() + text.size(), out);
  return out;
}

bool OsmXmlAllowed(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    // The cast to unsigned keeps bytes from 0x80 up, as in UTF-8 text, from reading as negative
    // and failing the check.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && c != '\t' && c != '\n' && c != '\r';
  });
}

TOsmXmlScanner::~TOsmXmlScanner() {
  // A qualified call: during destruction a subclass's Close would not be reached anyway.
  TOsmXmlScanner::Close();
}

bool TOsmXmlScanner::Open(const std::string& path) {
  Close();
  file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  fileEnded = false;
  return true;
}

bool TOsmXmlScanner::OpenRange(const std::string& path, std::uint64_t begin, std::uint64_t end) {
  if (!Open(path)) return false;
  // fseek takes a long, so a begin above its maximum is refused rather than truncated.
  if (begin > static_cast<std::uint64_t>(std::numeric_limits<long>::max()) ||
      std::fseek(file, static_cast<long>(begin), SEEK_SET) != 0) {
    Close();
    return false;
  }
  // Setting blockPlace to begin keeps the line places as file offsets. Because readEnd is at least
  // begin, an end before begin reads nothing.
  blockPlace = begin;
  readEnd = std::max(begin, end);
  return true;
}

bool TOsmXmlScanner::TagPlace(std::uint64_t& begin, std::uint64_t& end) const {
  if (!textPlace.known) return false;
  begin = textPlace.begin;
  end = textPlace.end;
  return true;
}

void TOsmXmlScanner::PlaceLine(const char* begin, const char* end) {
  // The offsets in block plus blockPlace give file offsets. They are only valid before the next
  // Refill moves the bytes.
  linePlace = {blockPlace + static_cast<std::uint64_t>(begin - block.data()),
               blockPlace + static_cast<std::uint64_t>(end - block.data()), true};
}

void TOsmXmlScanner::Close() {
  if (file != nullptr) std::fclose(file);
  file = nullptr;
  // fileEnded makes Refill read nothing until Open, and readEnd UINT64_MAX lifts the range limit
  // for a later Open.
  fileEnded = true;
  next = filled = 0;
  blockPlace = 0;
  readEnd = UINT64_MAX;
  lineFeedMayFollow = false;
  RestartLines();
}

void TOsmXmlScanner::RestartLines() {
  at = lineEnd = nullptr;
  resumeBegin = resumeEnd = nullptr;
  inJoined = false;
  inComment = false;
}

void TOsmXmlScanner::set_WholeNames(std::vector<std::string> names) {
  wholeNames = std::move(names);
}

bool TOsmXmlScanner::Whole(const char* name, std::size_t length) const {
  if (wholeNames.empty()) return true;
  for (const std::string& whole : wholeNames) {
    // An exact, case-sensitive compare of the name bytes against each listed name.
    if (whole.size() == length && std::memcmp(whole.data(), name, length) == 0) return true;
  }
  return false;
}

bool TOsmXmlScanner::Refill() {
  if (fileEnded) return false;
  if (next > 0) {
    // Drops the bytes already split off and advances blockPlace by their count. Pointers into
    // block from earlier lines then no longer point at those lines.
    std::memmove(block.data(), block.data() + next, filled - next);
    filled -= next;
    blockPlace += next;
    next = 0;
  }
  // A line longer than the block makes the block grow.
  if (block.size() < kBlockSize) block.resize(kBlockSize);
  // Only reached when nothing was consumed and the block is full, i.e. one line is longer than the
  // block: 1 MiB grows to 2 MiB.
  if (filled == block.size()) block.resize(2 * block.size());
  const std::uint64_t readTo = blockPlace + filled;
  const std::size_t room = block.size() - filled;
  // Never reads past readEnd: readEnd 100, blockPlace 60 and filled 30 give readTo 90 and at most
  // 10 bytes.
  const std::size_t wanted =
      readTo >= readEnd ? 0
                        : static_cast<std::size_t>(std::min<std::uint64_t>(room, readEnd - readTo));
  const std::size_t got = wanted == 0 ? 0 : std::fread(block.data() + filled, 1, wanted, file);
  filled += got;
  // A read of zero bytes, or a range already used up, marks the end, so later calls return false
  // at once.
  if (got == 0) fileEnded = true;
  return got > 0;
}

bool TOsmXmlScanner::NextLine(const char*& begin, const char*& end) {
  for (;;) {
    const char* first = block.data() + next;
    const char* last = block.data() + filled;
    const char* stop = Find(first, last, '\n');
    // Searching for '\r' only before the first '\n' makes the line end at whichever of the two
    // comes first.
    stop = Find(first, stop, '\r');
    // stop equal to last means the bytes held contain no line end, so more are read and the search
    // starts again from next.
    if (stop != last) {
      begin = first;
      end = stop;
      PlaceLine(begin, end);
      next = static_cast<std::size_t>(stop - block.data()) + 1;
      // A carriage return and the line feed after it end one line.
      if (*stop == '\r') {
        if (next < filled) {
          if (block[next] == '\n') ++next;
        } else {
          lineFeedMayFollow = true;
        }
      }
      return true;
    }
    if (Refill()) {
      // The last line ended at a carriage return that ended the bytes read
      // (next was at filled), the new bytes begin at next.
      if (lineFeedMayFollow) {
        lineFeedMayFollow = false;
        if (block[next] == '\n') ++next;
      }
      continue;
    }
    // Refill may have moved the bytes, even where it read none.
    first = block.data() + next;
    last = block.data() + filled;
    if (first == last) return false;
    // The last line of a file without a line end.
    begin = first;
    end = last;
    PlaceLine(begin, end);
    next = filled;
    return true;
  }
}

bool TOsmXmlScanner::Next(TOsmXmlElement& element) {
  for (;;) {
    if (at != nullptr && ScanTag(element)) return true;
    // After a joined copy is used up, any line that JoinLines read and left unused is scanned
    // next, with its place, before a new line is read.
    if (inJoined) {
      inJoined = false;
      if (resumeBegin != nullptr) {
        at = resumeBegin;
        lineEnd = resumeEnd;
        resumeBegin = resumeEnd = nullptr;
        textPlace = resumePlace;
        textPlace.known = textPlace.known && !inComment;
        continue;
      }
    }
    // Taken before NextLine, because a place is kept only for a line that began outside a comment.
    const bool outsideComment = !inComment;
    linePlace.known = false;
    if (!NextLine(at, lineEnd)) {
      at = lineEnd = nullptr;
      return false;
    }
    textPlace = linePlace;
    textPlace.known = textPlace.known && outsideComment;
  }
}

bool TOsmXmlScanner::ScanTag(TOsmXmlElement& element) {
  const char* i = at;
  const char* n = lineEnd;
  auto skipBlanks = [&i, &n]() {
    while (i < n && IsBlank(*i)) ++i;
  };
  while (i < n) {
    if (inComment) {
      const char* end = FindText(i, n, "-->", 3);
      // The comment runs past the line, so inComment stays set for the next line.
      if (end == n) break;
      inComment = false;
      i = end + 3;
      continue;
    }
    const char* open = Find(i, n, '<');
    if (open == n) break;
    i = open + 1;
    // Checked before the general '!' case so that a comment ends at "-->", not at its first '>'.
    if (n - i >= 3 && std::memcmp(i, "!--", 3) == 0) {
      inComment = true;
      i += 3;
      continue;
    }
    if (i < n && (*i == '?' || *i == '!')) {
      const char* end = Find(i, n, '>');
      // A declaration left open at the line end ends with the line; the next line is scanned from
      // its start for '<'.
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
    // Counts the slots filled for this tag; element.attributes keeps its strings from the previous
    // call, and these are written over in place.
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
      // A name with no '=' after it is dropped, e.g. the "checked" of <a checked x="1">.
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
        if (valueEnd < n) {
          i = valueEnd + 1;
        } else if (Find(valueStart, n, '<') != n) {
          // No well-formed value holds a "<": it ends at the line end.
          i = n;
        } else {
          // Open at the line end: the tag goes on in joined, where the
          // pointers into it are taken over.
          const std::size_t attrAt = static_cast<std::size_t>(attrStart - open);
          const std::size_t attrLength = static_cast<std::size_t>(attrEnd - attrStart);
          const std::size_t valueAt = static_cast<std::size_t>(valueStart - open);
          // Offsets are taken from open because the scan moves into joined, leaving the pointers
          // into the line behind.
          const std::size_t closed = JoinLines(open, n, quote);
          open = joined.data();
          n = open + joined.size();
          attrStart = open + attrAt;
          attrEnd = attrStart + attrLength;
          valueStart = open + valueAt;
          // npos means the value ends at the end of the tag as first copied, i.e. at the first
          // line end.
          valueEnd = closed != std::string::npos ? open + closed : n;
          i = valueEnd < n ? valueEnd + 1 : n;
        }
      } else {
        // An unquoted value runs to a blank, '>' or "/>"; a lone '/' stays in it, e.g. href=a/b.
        while (i < n && !IsBlank(*i) && *i != '>' && !(*i == '/' && i + 1 < n && i[1] == '>')) {
          ++i;
        }
        valueEnd = i;
      }
      // Values of tags that are not whole, and of nameless attributes, are still stepped over but
      // not stored.
      if (!whole || attrStart == attrEnd) continue;
      auto& attributes = element.attributes;
      // Slots from spareAttributes keep their strings' capacity across tags.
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
    // Surplus slots left by a longer previous tag go to the spare pool instead of being freed.
    while (element.attributes.size() > used) {
      spareAttributes.push_back(std::move(element.attributes.back()));
      element.attributes.pop_back();
    }
    if (whole) {
      element.text.assign(open, i);
    } else {
      element.text.clear();
    }
    // A '<' with no name, as in "<>" or "< a>", gives no element; scanning goes on after it.
    if (!element.name.empty()) {
      at = i;
      lineEnd = n;
      return true;
    }
  }
  // A null at tells Next that the current text is used up.
  at = nullptr;
  return false;
}

std::size_t TOsmXmlScanner::JoinLines(const char* open, const char* end, char quote) {
  if (inJoined) {
    // The tag lies in joined already, from an earlier join: it moves to the
    // front (end is the end of joined).
    joined.erase(0, static_cast<std::size_t>(open - joined.data()));
  } else {
    joined.assign(open, end);
    inJoined = true;
  }
  // Marks the tag as it stood at its line end; the join falls back to this length when it fails.
  const std::size_t lineEndAt = joined.size();
  for (;;) {
    const char* first = nullptr;
    const char* last = nullptr;
    linePlace.known = false;
    if (!NextLine(first, last)) break;
    const char* quoteAt = Find(first, last, quote);
    // The length the join would reach up to the quote: joined at 10 bytes and the quote at offset
    // 4 of the next line give 15.
    const std::size_t length = joined.size() + 1 + static_cast<std::size_t>(quoteAt - first);
    // Kept for Next to scan as an ordinary line.
    if (Find(first, quoteAt, '<') != quoteAt || length > kLongestJoin) {
      resumeBegin = first;
      resumeEnd = last;
      resumePlace = linePlace;
      break;
    }
    // The tag's place grows to cover this line; a line without a place makes the whole place
    // unknown.
    textPlace.end = linePlace.end;
    textPlace.known = textPlace.known && linePlace.known;
    joined += ' ';
    const std::size_t lineAt = joined.size();
    joined.append(first, last);
    // The quote's offset in joined: lineAt 11 and the quote at 4 in the line give 15.
    if (quoteAt != last) return lineAt + static_cast<std::size_t>(quoteAt - first);
  }
  // Reached at the end of the file or on a failed join: the appended lines are dropped.
  joined.resize(lineEndAt);
  return std::string::npos;
}
