#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "WuxCommonExport.h"

class TMessenger0;

// Writes a paged text report line by line. The caller builds the current
// line from texts, characters, blanks and fields (right-justified to the
// widths of a picture text, or separated by the field separator) and writes
// it with writeOut; with paging on, every page after the first starts with a
// form-feed line and the two headings. Output collects in a buffer that goes
// to the file whenever it holds more than 5120 characters, at closeout and
// when the writer is destroyed.
//
// Copies share the open file; closing through any copy closes it for all. A
// file still open when the last copy goes is closed then. Write errors are
// remembered and reported by closeout.
class WUXCOMMON_API outfileobj {
 public:
  static constexpr std::size_t kFlushSize = 5120;

  outfileobj();
  outfileobj(const outfileobj&) = default;
  outfileobj& operator=(const outfileobj&) = default;

 protected:
  // Appends text, and a line feed when newline, to the output buffer.
  virtual void writeLine(std::string text, bool newline);
  // Writes the output buffer to the file, when one is open, and empties it.
  virtual void fileOut();

 public:
  // Writes what the buffer still holds; does not close a file a copy shares.
  virtual ~outfileobj();
  virtual std::string get_filename();
  // Opens the file for writing, text mode or binary ("w+b") when binary is
  // not 0; on success sets the page length.
  virtual bool setoutfile(std::string name, std::uint32_t pageLength, char binary);
  virtual void set_PageLen(std::uint32_t n);
  // Writes the buffer and closes the file. False when any write to the file
  // failed since it was opened.
  virtual bool closeout();
  virtual void iocheck();
  virtual void newpage();
  virtual void writeheadding(int n, std::string text);
  virtual void writeheadding2(std::string text);
  virtual void clearheadding();
  virtual void checklines(std::uint32_t n);
  virtual void setfieldlens(std::string picture);
  virtual void writeOut(bool newline);
  virtual void putStr(std::string text, bool endLine);
  virtual void putChar(char c);
  virtual void putspaces(int n);
  // Width -1 takes the next picture width; 0 separates the field from what
  // the line holds with the field separator.
  virtual void addfield(std::string text, int width);
  virtual void clearStr();
  virtual std::string floatFmt(double x, int decimals, int width);
  // A width of all bits set reaches floatFmt and addfield as -1.
  virtual void addfloatfield(double x, std::uint32_t decimals, std::uint32_t width);

 protected:
  std::string fileName;
  std::string outBuffer;
  std::int32_t fieldIndex = 0;

 private:
  struct Stream;
  std::shared_ptr<Stream> stream;

 protected:
  std::string heading1;
  std::string heading2;
  std::string currentLine;

 public:
  std::string fieldSeparator = ", ";

 protected:
  std::uint32_t lineCount = 0;
  std::uint32_t pageLength = 50;
  bool outputEnabled = true;
  bool paging = false;
  bool written = false;
  std::vector<std::int32_t> fieldWidths;

  std::FILE* File() const;
};

// The report writer that hands each line to a messenger, when one is
// attached, instead of writing it to the file.
class WUXCOMMON_API outprocobj : public outfileobj {
 public:
  explicit outprocobj(TMessenger0* messenger);

 protected:
  // With a messenger: Message(text, "") and no line feed.
  void writeLine(std::string text, bool newline) override;

 public:
  virtual void set_outproc(TMessenger0* messenger);

 protected:
  TMessenger0* messenger;  // not owned
};
