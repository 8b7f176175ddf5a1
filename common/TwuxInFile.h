#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "WuxCommonExport.h"

class TMessenger0;

// Reads a file byte by byte through its own block buffer, counts lines and
// recognises line ends (CR, LF, CR LF; LF CR is two line ends) and the end of
// the data. The end of the data is where the file ends: the reader writes a
// byte 26 there as an end mark, but a byte 26 inside the file is data.
//
// Copies duplicate the buffer and share the open file. Closing through any
// copy closes the file once for all of them. The destructor leaves a file
// handed in through initbuffer open; a file the reader opened itself with
// setreadfile is closed when the last copy goes, if nobody closed it before.
class WUXCOMMON_API wuxfile {
 public:
  static constexpr std::uint32_t kBufferData = 8192;
  static constexpr char kEndMark = 26;

  wuxfile();
  wuxfile(const wuxfile&) = default;
  wuxfile& operator=(const wuxfile&) = default;
  ~wuxfile();

  // Record sizes below 256 are raised to 256 and sizes above 4094 are held
  // at 4094, the largest that leaves room for a block.
  virtual void initbuffer(std::uint32_t recordSize, std::FILE* file);
  virtual void readblock();
  virtual void refillbuff();
  virtual bool lowbuffer();
  virtual char BuffChar();
  virtual bool setreadfile(std::string name, TMessenger0* messenger, std::uint32_t recordSize);
  virtual bool endfile();
  virtual bool endline();
  virtual void toendln();
  // The bytes up to the line end, which stays unread.
  virtual std::string readLine();
  // At the end of the data the end mark is returned and nothing is taken.
  virtual char getonechar();
  virtual void closefiles();
  virtual void RewindFile();

  // The open file, for setting the buffer up again after RewindFile; null
  // when none is open.
  std::FILE* File() const;

  std::string fileName;
  TMessenger0* messenger = nullptr;  // not owned
  bool stopFlag = false;             // set when an error report is answered with 2

 protected:
  std::uint32_t blockLength = 0;
  std::uint32_t recordSize = 0;
  std::uint32_t recordSize2 = 0;
  std::uint32_t readPos = 0;
  std::uint32_t limit = 0;
  std::uint32_t mark = 0;

 public:
  std::uint32_t lineNumber = 1;

 protected:
  char buffer[kBufferData + 1];

 private:
  struct Stream;
  std::shared_ptr<Stream> stream;

 public:
  std::uint32_t errorCount = 0;

 protected:
  // True when the read position stands at the end of the data.
  bool AtDataEnd() const;
  // What readLine returns, put into line.
  void TakeLine(std::string& line);

 private:
  static constexpr std::uint32_t kNoEnd = UINT32_MAX;
  // Where the data in the buffer ends; kNoEnd while the file has more.
  std::uint32_t dataEnd = 0;
};

// A reader of delimited fields in optional sections, with comments, data-flag
// characters, quoted fields and integer and decimal fields of fixed or
// delimited width. Illegal characters in numeric fields are reported through
// the messenger given to setreadfile.
//
// The settings (comment, section-flag and data-flag characters) are assigned
// by the caller before reading; the field delimiters, "," at first, are set
// with set_fieldChars. A section line read by nextsect leaves its name and
// text in sectionName and sectionText.
class WUXCOMMON_API TwuxInFile : public wuxfile {
 public:
  TwuxInFile();

  void initbuffer(std::uint32_t recordSize, std::FILE* file) override;
  bool endline() override;
  void toendln() override;

 protected:
  std::string readLine() override;

  // Takes one field off the current line; width 0 takes it up to the next
  // delimiter, after dropping leading blanks.
  virtual std::string readfield(int width);
  virtual void errormessage();

 public:
  // The rest of the current line (loading one first when needed); then the
  // reader moves to the next line.
  virtual std::string getLine();
  // The first character of the current line without taking it; 0 at the end
  // of the data or on an empty line.
  virtual char getNextChar();
  virtual char readChar();
  virtual std::string readStr(int width);
  virtual long readIntg(int width);
  // With decimals not 0, a field without a point gets one before its last
  // decimals + 1 characters.
  virtual double readDouble(int width, int decimals);
  virtual std::string readQuotedStr();
  virtual bool nextsect();
  virtual bool endsect();
  virtual bool sectflag();
  virtual bool newsect();
  // chars empty means the data-flag characters.
  virtual bool dataflag(std::string chars);
  virtual void set_fieldChars(std::string chars, bool add);

  // The part of the current line not taken yet.
  std::string CurrentLine() const { return lineText.substr(lineStart); }

 protected:
  // The current line is lineText from lineStart on: taking a field moves
  // lineStart instead of shifting the rest of the line.
  std::string lineText;
  std::size_t lineStart = 0;
  // Loads the next line through readLine and keeps the buffer it returns.
  void LoadLine();

 private:
  std::string lineSpare;

 public:
  bool needLine = true;
  std::uint32_t column = 0;
  std::int32_t lastFieldLength = 0;

 protected:
  std::string fieldChars = ",";

 public:
  std::string commentChars;
  std::string commentText;
  std::string sectionFlagChars;
  std::string sectionName;
  std::string sectionText;
  std::string dataFlagChars;
};

// The name with the extension of its last path component replaced: that
// component is cut at its first "." and "." + ext appended.
WUXCOMMON_API std::string changefileext(std::string name, std::string ext);
