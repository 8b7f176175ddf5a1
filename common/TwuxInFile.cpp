/*
 * Reads a file through a buffer of 8192 bytes plus one end-mark byte, refilled block by block,
 * with a field reader built on top. wuxfile moves readPos over the buffer, and getonechar and
 * TakeLine call refillbuff when readPos reaches limit, while dataEnd marks where a short read
 * stopped. TwuxInFile loads one whole line into lineText, cuts off its comment and takes fields by
 * advancing lineStart. It moves to the next line only through toendln. Copies share one Stream, so
 * a close through any copy is seen by all.
 */
#include "TwuxInFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "TMessenger.h"
#include "WuxStrUtils.h"

// The open file shared by a reader and its copies. Closing through one copy
// clears it for all; a file the reader opened itself is closed with the last
// copy unless it was closed before.
struct wuxfile::Stream {
  std::FILE* file = nullptr;
  bool owned = false;

  Stream(std::FILE* f, bool own) : file(f), owned(own) {}
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  // Closes only a file opened by setreadfile that closefiles has not already closed, since
  // closefiles nulls file for every copy.
  ~Stream() {
    if (owned && file != nullptr) std::fclose(file);
  }
};

namespace {

constexpr std::uint32_t kMinRecordSize = 256;
// From 4095 on the block-length rule leaves no room for a block.
constexpr std::uint32_t kMaxRecordSize = 4094;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// An optional sign followed by decimal digits and nothing else.
bool IsWholeDecimal(const std::string& text) {
  // One leading sign is skipped; a sign alone or an empty text gives false, so "+" and "" fail
  // while "-12" passes.
  std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

}  // namespace

// ---- wuxfile ----------------------------------------------------------------

wuxfile::wuxfile() {
  std::memset(buffer, 0, sizeof buffer);
  // With nothing set up the reader stands at the end of its (empty) data.
  buffer[0] = kEndMark;
}

wuxfile::~wuxfile() = default;

std::FILE* wuxfile::File() const {
  return stream != nullptr ? stream->file : nullptr;
}

bool wuxfile::AtDataEnd() const {
  // Either readPos ran past the buffer, or a short read fixed dataEnd and readPos has reached it;
  // while dataEnd is kNoEnd only the first test can hold.
  return readPos > kBufferData || (dataEnd != kNoEnd && readPos >= dataEnd);
}

void wuxfile::initbuffer(std::uint32_t size, std::FILE* file) {
  // A different file, or none, replaces the shared Stream with one that does not own its file.
  // setreadfile installs its owning Stream before calling here with the same file, so ownership is
  // kept.
  if (file != File()) stream = file != nullptr ? std::make_shared<Stream>(file, false) : nullptr;
  recordSize = std::clamp(size, kMinRecordSize, kMaxRecordSize);
  recordSize2 = recordSize + 2;
  // One record plus two line-end bytes stay free for unread bytes carried over by refillbuff. For
  // example, recordSize 256 gives 258 * (8192 / 258 - 1) = 258 * 30 = 7740 bytes, and 4094 gives
  // 4096 * 1 = 4096.
  blockLength = recordSize2 * (kBufferData / recordSize2 - 1);
  readPos = 0;
  errorCount = 0;
  lineNumber = 1;
  limit = blockLength;
  readblock();
}

void wuxfile::readblock() {
  mark = readPos;
  if (readPos > kBufferData) readPos = kBufferData;
  // Never read past the buffer, whatever the caller left unread before it.
  const std::uint32_t wanted = std::min(blockLength, kBufferData - readPos);
  std::FILE* file = File();
  const std::size_t got = file != nullptr ? std::fread(buffer + readPos, 1, wanted, file) : 0;
  // A short read ends the data after the bytes got, and the end mark goes there; this fits because
  // buffer holds kBufferData + 1 bytes.
  if (got < wanted) {
    dataEnd = readPos + static_cast<std::uint32_t>(got);
    buffer[dataEnd] = kEndMark;
  } else {
    dataEnd = kNoEnd;
  }
}

void wuxfile::refillbuff() {
  // Bytes past the end of the data are not data: they are not carried over.
  const std::uint32_t unreadEnd = std::min(limit, dataEnd);
  // Example: with limit 7740, readPos 7700 and more data to come, 40 bytes move to the front, the
  // next block is read after them, and limit becomes 40 + 7740 = 7780.
  const std::uint32_t unread = readPos < unreadEnd ? unreadEnd - readPos : 0;
  if (unread > 0) std::memmove(buffer, buffer + readPos, unread);
  readPos = unread;
  readblock();
  limit = unread + std::min(blockLength, kBufferData - unread);
  readPos = 0;
}

bool wuxfile::lowbuffer() {
  return readPos >= limit;
}

char wuxfile::BuffChar() {
  if (readPos > kBufferData) return kEndMark;
  return buffer[readPos];
}

bool wuxfile::setreadfile(std::string name, TMessenger0* messages, std::uint32_t size) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return false;
  messenger = messages;
  fileName = std::move(name);
  stopFlag = false;
  stream = std::make_shared<Stream>(file, true);
  initbuffer(size, file);
  return true;
}

bool wuxfile::endfile() {
  return BuffChar() == kEndMark && AtDataEnd();
}

bool wuxfile::endline() {
  const char c = BuffChar();
  return c == '\r' || c == '\n' || endfile();
}

void wuxfile::toendln() {
  // The byte-level line end: a reader's own endline speaks of the fields left
  // on its current line, which taking bytes does not change.
  while (!wuxfile::endline()) getonechar();
  // Only one CR and then one LF are taken, so CR LF counts as one line end; lineNumber grows even
  // when the data ended without a line end.
  if (!endfile()) {
    if (BuffChar() == '\r') getonechar();
    if (BuffChar() == '\n') getonechar();
  }
  ++lineNumber;
}

std::string wuxfile::readLine() {
  std::string line;
  TakeLine(line);
  return line;
}

void wuxfile::TakeLine(std::string& line) {
  line.clear();
  // Each pass scans only the bytes buffered up to limit or dataEnd. The line stops at the first
  // LF, or at a CR before it, and the line end is left unread. When the scan reaches limit without
  // a line end, the buffer is refilled and the line goes on into the next block.
  for (;;) {
    if (AtDataEnd()) return;
    const std::uint32_t end = std::min(limit, dataEnd);
    const char* first = buffer + readPos;
    const char* last = buffer + std::max(end, readPos);
    const char* stop = static_cast<const char*>(std::memchr(first, '\n', last - first));
    if (stop == nullptr) stop = last;
    const char* cr = static_cast<const char*>(std::memchr(first, '\r', stop - first));
    if (cr != nullptr) stop = cr;
    line.append(first, static_cast<std::size_t>(stop - first));
    readPos = static_cast<std::uint32_t>(stop - buffer);
    // A line end was found, or the data ended before limit.
    if (stop != last || !lowbuffer()) return;
    refillbuff();
  }
}

char wuxfile::getonechar() {
  const char c = BuffChar();
  if (endfile()) return c;
  ++readPos;
  // Reaching limit refills at once, so the next BuffChar sees the following block.
  if (lowbuffer()) refillbuff();
  return c;
}

void wuxfile::closefiles() {
  if (stream == nullptr || stream->file == nullptr) return;
  // The file is nulled in the shared Stream, so every copy sees it closed and the Stream
  // destructor does not close it again.
  std::fclose(stream->file);
  stream->file = nullptr;
}

void wuxfile::RewindFile() {
  std::FILE* file = File();
  if (file != nullptr) std::rewind(file);
}

// ---- TwuxInFile -------------------------------------------------------------

TwuxInFile::TwuxInFile() = default;

void TwuxInFile::initbuffer(std::uint32_t size, std::FILE* file) {
  wuxfile::initbuffer(size, file);
  // needLine makes the next field or character read load a fresh line from the new data.
  needLine = true;
}

bool TwuxInFile::endline() {
  // A line not loaded yet does not count as ended; otherwise only blanks may remain after
  // lineStart.
  if (needLine) return false;
  const char* const text = lineText.data();
  for (std::size_t i = lineStart, end = lineText.size(); i < end; ++i) {
    if (!IsBlank(text[i])) return false;
  }
  return true;
}

void TwuxInFile::toendln() {
  // Whatever of the line is still in the byte buffer, its line end included, is skipped before the
  // field state is cleared, so the next read loads the following line.
  wuxfile::toendln();
  lineText.clear();
  lineStart = 0;
  needLine = true;
}

std::string TwuxInFile::readLine() {
  commentText.clear();
  // The line goes straight into the current line, whose room is reused.
  TakeLine(lineText);
  lineStart = 0;
  if (!commentChars.empty()) {
    // Everything after the first comment character goes to commentText, without that character:
    // with commentChars ";" the line "a,b;note" keeps "a,b" and commentText becomes "note".
    const std::size_t comment = lineText.find_first_of(commentChars);
    if (comment != std::string::npos) {
      commentText.assign(lineText, comment + 1, std::string::npos);
      lineText.erase(comment);
    }
  }
  needLine = false;
  column = 0;
  lastFieldLength = 0;
  // The copy handed back goes through a spare buffer that LoadLine takes
  // back, so loading a line allocates nothing once the buffers have grown.
  lineSpare.assign(lineText);
  return std::move(lineSpare);
}

void TwuxInFile::LoadLine() {
  lineSpare = readLine();
}

std::string TwuxInFile::readfield(int width) {
  if (needLine) LoadLine();
  const char* const text = lineText.data();
  const std::size_t end = lineText.size();
  std::size_t start = lineStart;
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  if (w == 0) {
    while (start < end && IsBlank(text[start])) ++start;
  }

  // The field is [start, stop); the line goes on after next.
  std::size_t stop = end;
  std::size_t next = end;
  if (!fieldChars.empty()) {
    const char* delim =
        fieldChars.size() == 1
            ? static_cast<const char*>(std::memchr(text + start, fieldChars[0], end - start))
            : std::find_first_of(text + start, text + end, fieldChars.begin(), fieldChars.end());
    const std::size_t at = delim != nullptr && delim != text + end
                               ? static_cast<std::size_t>(delim - text)
                               : std::string::npos;
    // A width caps the field. If no delimiter lies within width characters, the field is exactly
    // width characters (fewer at the line end) and nothing after it is taken; otherwise the
    // delimiter ends the field and is taken too. With fieldChars "," and the rest "12,345", width
    // 1 gives "1" and leaves "2,345", while width 2 gives "12" and leaves "345".
    if (w != 0 && (at == std::string::npos || at - start > w)) {
      stop = next = std::min(end, start + w);
    } else if (at != std::string::npos) {
      stop = at;
      next = at + 1;
    }
  } else if (w != 0) {
    stop = next = std::min(end, start + w);
  }
  // Fields past the end of the line come back empty; only toendln, called directly or through
  // getLine or nextsect, moves to the next line.
  lineStart = next;

  // column becomes the total length of the fields taken before this one on the line; skipped
  // blanks and delimiters are not counted.
  column += static_cast<std::uint32_t>(lastFieldLength);
  lastFieldLength = static_cast<std::int32_t>(stop - start);
  return std::string(text + start, stop - start);
}

void TwuxInFile::errormessage() {
  // Without a file name nothing is reported and errorCount stays as it is.
  if (fileName.empty()) return;
  const std::string text = "The field beginning in column " + stringify(column) + " of line " +
                           stringify(lineNumber) + "\nin the file " + fileName +
                           " contains an illegal character";
  const char reply = messenger != nullptr ? messenger->Message(text, std::string()) : 0;
  // stopFlag then makes newsect report a section and nextsect return false, which ends section
  // loops.
  if (reply == 2) stopFlag = true;
  ++errorCount;
}

std::string TwuxInFile::getLine() {
  if (needLine) LoadLine();
  std::string line = CurrentLine();
  toendln();
  return line;
}

char TwuxInFile::getNextChar() {
  if (needLine) {
    if (endfile()) return 0;
    LoadLine();
  }
  // The character at lineStart is returned as it is, without skipping blanks, so a flag character
  // must stand first.
  return lineStart < lineText.size() ? lineText[lineStart] : 0;
}

char TwuxInFile::readChar() {
  const std::string field = readfield(1);
  return field.empty() ? 0 : field[0];
}

std::string TwuxInFile::readStr(int width) {
  return readfield(width);
}

long TwuxInFile::readIntg(int width) {
  std::string field = delete_spaces(readfield(width));
  // An empty field reads as 0 without a report; the value from StrToI is returned even when the
  // field is reported.
  if (field.empty()) field = "0";
  const long value = StrToI(field, 10);
  if (!IsWholeDecimal(field)) errormessage();
  return value;
}

double TwuxInFile::readDouble(int width, int decimals) {
  std::string field = delete_spaces(readfield(width));
  if (field.empty()) field = "0";
  const std::size_t places = decimals > 0 ? static_cast<std::size_t>(decimals) : 0;
  // Example: "12345" with decimals 2 becomes "12.345", the point going before the last three
  // characters; a field no longer than decimals is left alone.
  if (places != 0 && field.find('.') == std::string::npos && field.size() > places) {
    field.insert(field.size() - (places + 1), ".");
  }
  int stop = -1;
  const double value = StrToD(field, &stop);
  // Any stop other than -1 from StrToD is reported as an illegal character; the value is returned
  // either way.
  if (stop != -1) errormessage();
  return value;
}

std::string TwuxInFile::readQuotedStr() {
  if (needLine) LoadLine();
  // The taken part is cut off so GetQuotedField works on the line from the current field on. The
  // readfield(0) after it takes whatever is left up to and past the next delimiter, and its result
  // is dropped.
  lineText.erase(0, lineStart);
  lineStart = 0;
  std::string field = GetQuotedField(&lineText, "\"");
  readfield(0);
  return field;
}

bool TwuxInFile::nextsect() {
  if (stopFlag) return false;
  sectionName.clear();
  for (;;) {
    // Every line looked at, section line or not, is finished with toendln, so on true the reader
    // stands on the line after the section line.
    const bool found = sectflag();
    toendln();
    if (found) return true;
    if (endfile()) return false;
  }
}

bool TwuxInFile::endsect() {
  return endfile() || newsect();
}

bool TwuxInFile::sectflag() {
  if (!newsect()) return false;
  // The first field holds the flag and is dropped: with sectionFlagChars "#" and fieldChars ",",
  // the line "#,Pumps,main" gives sectionName "Pumps" and sectionText "main".
  readfield(0);
  sectionName = readfield(0);
  sectionText = readfield(0);
  return true;
}

bool TwuxInFile::newsect() {
  // A stop asked for through errormessage reads as the start of a section, so loops that run until
  // endsect come to an end.
  if (stopFlag) return true;
  const char c = getNextChar();
  return c != 0 && sectionFlagChars.find(c) != std::string::npos;
}

bool TwuxInFile::dataflag(std::string chars) {
  const std::string& flags = chars.empty() ? dataFlagChars : chars;
  const char c = getNextChar();
  if (c == 0 || flags.find(c) == std::string::npos) return false;
  // The whole first field, flag included, is taken and dropped.
  readStr(0);
  return true;
}

void TwuxInFile::set_fieldChars(std::string chars, bool add) {
  if (add) {
    fieldChars += chars;
  } else {
    fieldChars = std::move(chars);
  }
}

// ---- File names -------------------------------------------------------------

std::string changefileext(std::string name, std::string ext) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  // Only the last path component is searched, from its first point: "dir/a.b" with ext "txt" gives
  // "dir/a.txt", and "my.dir/file" gives "my.dir/file.txt".
  const std::size_t point = name.find('.', base);
  if (point != std::string::npos) name.erase(point);
  return name + "." + ext;
}
