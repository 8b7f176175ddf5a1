#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "WuxOGRExport.h"

// One start, end or empty-element tag of an OpenStreetMap XML file, with its
// attributes decoded. Text between tags is not kept.
struct WUXOGR_API TOsmXmlElement {
  std::string name;
  // "</name>".
  bool closing = false;
  // "<name ... />": the element has no children.
  bool selfClosing = false;
  std::vector<std::pair<std::string, std::string>> attributes;
  // The tag as written, from "<" to its end.
  std::string text;

  // The value of the first attribute of that name; null when there is none.
  const std::string* Attribute(const std::string& attrName) const;
  // Names and values lower-cased.
  void LowerCase();
  // What LowerCase then Attribute give for name (in lower case), into value,
  // leaving the element as it is; false when there is no such attribute.
  bool LowerAttribute(const std::string& attrName, std::string& value) const;
  // The value, as written, of the first attribute whose name is attrName
  // (in lower case) in any letter case; null when there is none.
  const std::string* AnyCaseAttribute(const std::string& attrName) const;
};

// Replaces the five predefined entities and numeric character references
// (decimal and hexadecimal, written as UTF-8) by their characters; any other
// "&" sequence stays as written. Nothing is ever expanded beyond these.
WUXOGR_API std::string OsmXmlDecode(const std::string& text);

// Whether text holds only bytes an XML document may hold: no control byte
// below 0x20 but tab, line feed and carriage return. A file holding others
// is not well-formed XML.
WUXOGR_API bool OsmXmlAllowed(const std::string& text);

// Splits the lines of an XML file into tags, one at a time, in file order:
// tabs and other blanks separate like spaces, attributes may come in any
// order with single or double quotes, a line may hold several tags, and
// comments, processing instructions and declarations (a document type
// included, which is never interpreted) are passed over. A line ends at a
// carriage return, a line feed or the two together.
//
// A tag spans lines only inside a quoted attribute value: a value left open
// at the end of a line goes on over the lines after it, each line end read
// as one blank (as XML normalises a line break in an attribute value), and
// the tag goes on after its closing quote; its text then holds the lines
// joined so. As well-formed XML holds no "<" in an attribute value, the
// value goes on only where the text reaches its closing quote before any
// "<", and only while the tag so joined stays within 1 MiB; otherwise, as
// for a stray quote, the value and the tag end at the line end and the
// next line is scanned as any other (the lines passed over on the way hold
// no "<", so no tag is lost). Any other tag left open at the end of a line
// ends there.
//
// The file is read in large blocks and each line scanned where it lies,
// only a tag whose value spans lines being copied to be scanned whole; the
// element handed to Next is written over, so its texts keep their room from
// one tag to the next. Subclasses may take the lines from elsewhere through
// Open, Close and NextLine.
class WUXOGR_API TOsmXmlScanner {
 public:
  TOsmXmlScanner() = default;
  TOsmXmlScanner(const TOsmXmlScanner&) = delete;
  TOsmXmlScanner& operator=(const TOsmXmlScanner&) = delete;
  virtual ~TOsmXmlScanner();

  // Starts over at the beginning of the file; false when it cannot be opened
  // (the scanner then has no tags).
  virtual bool Open(const std::string& path);
  virtual void Close();
  // Tags of the names listed come whole; any other tag comes with its name
  // and its two flags only, its attributes and text left empty. An empty
  // list (the default) brings every tag whole.
  virtual void set_WholeNames(std::vector<std::string> names);

  // The next tag, written over element; false at the end of the file.
  bool Next(TOsmXmlElement& element);

  // Where the text that held the tag Next gave last begins and ends in the
  // file: its line, or the lines a value spanning lines joined. A scan
  // begun at begin meets that tag again. False where no place is known: the
  // text began inside a comment, or its lines came from a subclass.
  bool TagPlace(std::uint64_t& begin, std::uint64_t& end) const;
  // Open, then the bytes [begin, end) of the file alone, begin being a
  // place TagPlace gave; false when the file cannot be opened or the place
  // cannot be reached.
  bool OpenRange(const std::string& path, std::uint64_t begin, std::uint64_t end);

 protected:
  // The next line without its end, valid until the next call; false at the
  // end of the file.
  virtual bool NextLine(const char*& begin, const char*& end);
  // Forgets the line being scanned and any comment left open.
  void RestartLines();

 private:
  // The next tag of the rest of the current line into element; false, the
  // line used up, when the line holds no further tag.
  bool ScanTag(TOsmXmlElement& element);
  bool Whole(const char* name, std::size_t length) const;
  // Takes the tag [open, end) of the text being scanned, whose last value,
  // in quotes of quote, is left open at the end of the line, into joined
  // (moved to its front when it lies there already, end then being the end
  // of joined), then the lines after it through NextLine, each after a
  // blank, through the one that closes the value; the offset in joined of
  // the closing quote. npos when the value ends at the line end after all
  // (at the end of the file, where a "<" comes before the closing quote, or
  // where the tag would grow past kLongestJoin bytes): joined then holds the
  // tag as it was, and resumeBegin and resumeEnd the line last taken, to be
  // scanned after the tag as any line (null at the end of the file). The
  // lines passed over hold neither quote nor "<": they would give no tags.
  std::size_t JoinLines(const char* open, const char* end, char quote);
  // Reads more of the file behind the unscanned bytes; false at its end.
  bool Refill();

  // Where some text lies in the file; known only for lines NextLine of this
  // class gave.
  struct Place {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    bool known = false;
  };

  // The place in the file of the line NextLine gave last.
  void PlaceLine(const char* begin, const char* end);

  std::FILE* file = nullptr;
  std::vector<char> block;
  // Where block[0] lies in the file, and where reading stops.
  std::uint64_t blockPlace = 0;
  std::uint64_t readEnd = UINT64_MAX;
  // The place of the line NextLine gave last, forgotten before each call,
  // so a subclass's lines have none; of the text being scanned (see
  // TagPlace); and of the line to resume.
  Place linePlace;
  Place textPlace;
  Place resumePlace;
  // The bytes read and not yet split into lines: [next, filled) of block.
  std::size_t next = 0;
  std::size_t filled = 0;
  bool fileEnded = true;
  // A line ended at a carriage return that ended the bytes read: a line
  // feed first in the next bytes ends no further line.
  bool lineFeedMayFollow = false;
  // The rest of the line being scanned, in joined when inJoined.
  const char* at = nullptr;
  const char* lineEnd = nullptr;
  // A tag with a value left open at a line end and the lines after it, the
  // line ends read as blanks, through the line that closes the value: what
  // is scanned in place of those lines. Only such tags are copied.
  std::string joined;
  bool inJoined = false;
  // The line to scan once joined is used up, when a value left open ended
  // at its line end after all; null when there is none.
  const char* resumeBegin = nullptr;
  const char* resumeEnd = nullptr;
  // Inside a comment that began on an earlier line.
  bool inComment = false;
  std::vector<std::string> wholeNames;
  // Attribute slots given back by shorter tags, reused by longer ones.
  std::vector<std::pair<std::string, std::string>> spareAttributes;
};
