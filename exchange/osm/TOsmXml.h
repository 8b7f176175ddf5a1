#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "WuxOGRExport.h"

class TwuxInFile;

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
// included, which is never interpreted) are passed over. A tag does not
// span lines: one left open at the end of a line ends there.
class TOsmXmlScanner {
 public:
  explicit TOsmXmlScanner(TwuxInFile* file) : file(file) {}

  // The next tag; false at the end of the file.
  bool Next(TOsmXmlElement& element);
  // The tag Next returns next time, before anything else.
  void PutBack(const TOsmXmlElement& element) { pending.push_front(element); }
  void Clear();

 private:
  void ScanLine(const std::string& line);

  TwuxInFile* file;  // not owned
  std::deque<TOsmXmlElement> pending;
  // Inside a comment that began on an earlier line.
  bool inComment = false;
};
