/*
 * Builds report lines in currentLine, buffers finished lines in outBuffer and writes that buffer
 * to a file held in a shared Stream. writeOut is the hub: it starts a new page when paging needs
 * one, counts the line, hands it to the virtual writeLine and checks the file for errors. newpage
 * and the heading writers call back into putStr and writeOut, so the page logic re-enters itself.
 * outprocobj overrides writeLine alone, which sends finished lines to a messenger rather than the
 * buffer.
 */
#include "outfileobj.h"

#include <utility>

#include "TMessenger.h"
#include "WuxStrUtils.h"

// The open report file shared by a writer and its copies, with the memory of
// a failed write. The last copy closes a file nobody closed.
struct outfileobj::Stream {
  std::FILE* file = nullptr;
  bool failed = false;

  explicit Stream(std::FILE* f) : file(f) {}
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ~Stream() { Close(); }

  bool Close() {
    // The result is false when an earlier write failed or fclose fails; stdout is never closed.
    // Clearing file lets later calls through any copy see the stream as closed.
    bool ok = !failed;
    if (file != nullptr && file != stdout) ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    failed = false;
    return ok;
  }
};

// ---- outfileobj -------------------------------------------------------------

outfileobj::outfileobj() = default;

outfileobj::~outfileobj() {
  fileOut();
}

std::FILE* outfileobj::File() const {
  return stream != nullptr ? stream->file : nullptr;
}

void outfileobj::writeLine(std::string text, bool newline) {
  outBuffer += text;
  if (newline) outBuffer += '\n';
  if (outBuffer.size() > kFlushSize) fileOut();
}

void outfileobj::fileOut() {
  std::FILE* file = File();
  // With no open file the buffered text is still discarded below.
  if (file != nullptr && !outBuffer.empty()) {
    if (std::fwrite(outBuffer.data(), 1, outBuffer.size(), file) != outBuffer.size()) {
      stream->failed = true;
    }
  }
  outBuffer.clear();
}

std::string outfileobj::get_filename() {
  return fileName;
}

bool outfileobj::setoutfile(std::string name, std::uint32_t length, char binary) {
  fileName = std::move(name);
  std::FILE* file = nullptr;
  const bool opened = openwritefile(&file, fileName, binary != 0);
  // A failed open drops the shared stream, so later output is discarded while fileName keeps the
  // failed name.
  stream = opened ? std::make_shared<Stream>(file) : nullptr;
  if (opened) set_PageLen(length);
  return opened;
}

void outfileobj::set_PageLen(std::uint32_t n) {
  pageLength = n;
  // A length of 0 turns paging off.
  paging = n != 0;
  outputEnabled = true;
  currentLine.clear();
  lineCount = 0;
  clearheadding();
}

bool outfileobj::closeout() {
  fileOut();
  // Copies sharing the stream see the file as closed afterwards.
  if (stream == nullptr) return true;
  return stream->Close();
}

void outfileobj::iocheck() {
  std::FILE* file = File();
  if (file == nullptr || !outputEnabled || std::ferror(file) == 0) return;
  stream->failed = true;
  // Clearing the flag stops one failure being reported again on every line.
  std::clearerr(file);
}

void outfileobj::newpage() {
  lineCount = 0;
  // The form feed goes straight to writeLine and is not counted as a page line.
  writeLine("\f", true);
  writeheadding(0, heading1);
  writeheadding2(heading2);
}

void outfileobj::writeheadding(int n, std::string text) {
  // Cleared first so a page break forced by checklines repeats no old heading; text is already a
  // copy.
  heading1.clear();
  checklines(static_cast<std::uint32_t>(n) + 2);
  if (n != 0 && lineCount != 0) writeOut(true);
  heading1 = std::move(text);
  if (!heading1.empty() && outputEnabled) putStr(heading1, true);
}

void outfileobj::writeheadding2(std::string text) {
  heading2 = std::move(text);
  if (!heading2.empty() && outputEnabled) putStr(heading2, true);
}

void outfileobj::clearheadding() {
  heading1.clear();
  heading2.clear();
}

void outfileobj::checklines(std::uint32_t n) {
  // Breaks only if the n lines will not fit and over half the page is used; with length 50, 30
  // used and n 25 it breaks, but with 20 used and n 40 it does not.
  if (paging && pageLength < lineCount + n && pageLength / 2 < lineCount) newpage();
}

void outfileobj::setfieldlens(std::string picture) {
  fieldWidths.clear();
  fieldIndex = 0;
  std::size_t i = 0;
  while (i < picture.size()) {
    const std::size_t start = i;
    while (i < picture.size() && picture[i] == ' ') ++i;
    if (i == picture.size()) break;
    while (i < picture.size() && picture[i] != ' ') ++i;
    // Each width counts the spaces before a run plus the run: "  ###  ##" gives 5 and 4.
    fieldWidths.push_back(static_cast<std::int32_t>(i - start));
  }
}

void outfileobj::writeOut(bool newline) {
  // Moved out first because newpage re-enters writeOut through the headings and must not rewrite
  // this line.
  std::string line = std::move(currentLine);
  currentLine.clear();
  if (!outputEnabled) return;
  if (paging && lineCount > pageLength) newpage();
  ++lineCount;
  writeLine(std::move(line), newline);
  written = true;
  iocheck();
}

void outfileobj::putStr(std::string text, bool endLine) {
  currentLine += text;
  if (endLine) writeOut(true);
}

void outfileobj::putChar(char c) {
  currentLine += c;
}

void outfileobj::putspaces(int n) {
  for (int i = 0; i < n; ++i) putChar(' ');
}

void outfileobj::addfield(std::string text, int width) {
  // Once the picture widths run out, width stays -1: no padding and no separator.
  if (width == -1 && static_cast<std::size_t>(fieldIndex) < fieldWidths.size()) {
    width = fieldWidths[static_cast<std::size_t>(fieldIndex++)];
  }
  if (width == 0 && !currentLine.empty()) currentLine += fieldSeparator;
  // Longer text is not cut.
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  currentLine += text;
}

void outfileobj::clearStr() {
  currentLine.clear();
}

std::string outfileobj::floatFmt(double x, int decimals, int width) {
  return FloatFmt(x, decimals, width);
}

void outfileobj::addfloatfield(double x, std::uint32_t decimals, std::uint32_t width) {
  const int w = static_cast<int>(width);
  addfield(floatFmt(x, static_cast<int>(decimals), w), w);
}

// ---- outprocobj -------------------------------------------------------------

outprocobj::outprocobj(TMessenger0* messages) : messenger(messages) {}

void outprocobj::writeLine(std::string text, bool newline) {
  if (messenger == nullptr) {
    outfileobj::writeLine(std::move(text), newline);
    return;
  }
  // The newline flag is ignored and nothing is buffered.
  messenger->Message(std::move(text), std::string());
}

void outprocobj::set_outproc(TMessenger0* messages) {
  messenger = messages;
}
