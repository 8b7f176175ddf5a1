#pragma once

#include <cstddef>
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
};

// Replaces the five predefined entities and numeric character references
// (decimal and hexadecimal, written as UTF-8) by their characters; any other
// "&" sequence stays as written. Nothing is ever expanded beyond these.
WUXOGR_API std::string OsmXmlDecode(const std::string& text);

// Splits the lines of an XML file into tags, one at a time, in file order:
// tabs and other blanks separate like spaces, attributes may come in any
// order with single or double quotes, a line may hold several tags, and
// comments, processing instructions and declarations (a document type
// included, which is never interpreted) are passed over. A line ends at a
// carriage return or a line feed. A tag does not span lines: one left open
// at the end of a line ends there.
//
// The file is read in large blocks and each line scanned where it lies; the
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
  // Reads more of the file behind the unscanned bytes; false at its end.
  bool Refill();

  std::FILE* file = nullptr;
  std::vector<char> block;
  // The bytes read and not yet split into lines: [next, filled) of block.
  std::size_t next = 0;
  std::size_t filled = 0;
  bool fileEnded = true;
  // The rest of the line being scanned.
  const char* at = nullptr;
  const char* lineEnd = nullptr;
  // Inside a comment that began on an earlier line.
  bool inComment = false;
  std::vector<std::string> wholeNames;
  // Attribute slots given back by shorter tags, reused by longer ones.
  std::vector<std::pair<std::string, std::string>> spareAttributes;
};
