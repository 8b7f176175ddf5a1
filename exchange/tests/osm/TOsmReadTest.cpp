/*
 * Checks the reading of OpenStreetMap XML files: the element scanner, entity decoding, attribute
 * lookup, and the point, way and relation readers built on them. Each test writes an XML body to a
 * temporary file through OsmFile, mostly wrapped by OsmXml in an osm element. It then reads the
 * file with a reader given rows of included and excluded tags and compares text summaries with
 * expected strings. WaysText gives each kept way as its key, "=" and its node ids, and NodesText
 * gives each point as key "@" longitude "," latitude, entries joined by ";". Parameterized suites
 * run one body through many written forms: layout, line ends, quoting, entities, values broken
 * over lines, malformed ids and coordinates that are no number.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "OsmOracle.h"
#include "OsmTestFiles.h"
#include "TOsmRead.h"
#include "TOsmXml.h"
#include "WuxNumberText.h"
#include "WuxStrText.h"

namespace {

using wuxtest::NodesText;
using wuxtest::OsmFile;
using wuxtest::OsmXml;
using wuxtest::WaysText;

// Turns string rows into TTagIncluded rows: entry 0 is the key and entry 1 the value, so every row
// needs at least two entries. An optional entry 2 is the ID tag, and an optional entry 3 is parsed
// with std::stof as the speed. For example, {"highway", "*", "", "25"} gives key highway, value
// "*", an empty ID tag and speed 25. An empty outer vector gives no rows, which is not the same as
// passing a null pointer to ReadOSM.
std::vector<TTagIncluded> Rows(std::vector<std::vector<std::string>> rows) {
  std::vector<TTagIncluded> out;
  for (auto& r : rows) {
    TTagIncluded row;
    row.key = r[0];
    row.value = r[1];
    if (r.size() > 2) row.idTag = r[2];
    if (r.size() > 3) row.speed = std::stof(r[3]);
    out.push_back(row);
  }
  return out;
}

// One written form of the same map: the name becomes the test's suffix, xml is the whole file, and
// ways and nodes are the WaysText and NodesText the way reader must give for it.
struct XmlFormCase {
  const char* name;
  std::string xml;
  std::string ways;
  std::string nodes;
};

const char* kNodes =
    "  <node id=\"1\" lat=\"1.5\" lon=\"2.5\"/>\n"
    "  <node id=\"2\" lat=\"3\" lon=\"4\"/>\n";
// Way 10 runs over nodes 1 and 2 and is named Main. With rows {"highway", "*", "name"}, its key is
// the lower-cased name, giving "main=1,2".
const char* kWay =
    "  <way id=\"10\">\n"
    "    <nd ref=\"1\"/>\n"
    "    <nd ref=\"2\"/>\n"
    "    <tag k=\"highway\" v=\"residential\"/>\n"
    "    <tag k=\"name\" v=\"Main\"/>\n"
    "  </way>\n";

// Replaces every occurrence of from in text. The next search starts after the inserted text, so a
// replacement holding from is not scanned again. For example, turning "\n" into "\r\n" resumes
// past the new "\n" instead of replacing it forever.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Built once and kept static, because ValuesIn and the name generator both read it. All forms
// expect the same way and nodes except two. SeveralElementsPerLine adds way 11, named Back,
// running 2,1. In UnclosedWayEndsAtNextWay, way 8, named Open, has no closing tag, ends where the
// next way starts and keeps its node 2. In the Entities case, the decoded and lower-cased name
// keeps the unknown "&bad;" as written, turns "&#65;&#x42;" into "ab" and loses the apostrophe
// before "s".
const std::vector<XmlFormCase>& XmlForms() {
  static const std::vector<XmlFormCase> cases = {
      {"SpacesIndented", OsmXml(std::string(kNodes) + kWay), "main=1,2", "1@2.5,1.5;2@4,3"},
      {"TabsIndented", Replace(OsmXml(std::string(kNodes) + kWay), "  ", "\t"), "main=1,2",
       "1@2.5,1.5;2@4,3"},
      {"NotIndented", Replace(OsmXml(std::string(kNodes) + kWay), "  ", ""), "main=1,2",
       "1@2.5,1.5;2@4,3"},
      {"WindowsLineEnds", Replace(OsmXml(std::string(kNodes) + kWay), "\n", "\r\n"), "main=1,2",
       "1@2.5,1.5;2@4,3"},
      {"AttributesInAnyOrder",
       OsmXml(
           "<node lat=\"1.5\" lon=\"2.5\" id=\"1\"/>\n<node version=\"2\" lon=\"4\" id=\"2\" "
           "lat=\"3\"/>\n<way version=\"1\" id=\"10\">\n<nd x=\"y\" ref=\"1\"/>\n<nd ref=\"2\"/>\n"
           "<tag v=\"residential\" k=\"highway\"/>\n<tag v=\"Main\" k=\"name\"/>\n</way>\n"),
       "main=1,2", "1@2.5,1.5;2@4,3"},
      {"SingleQuotesAndBlanksAroundEquals",
       Replace(Replace(OsmXml(std::string(kNodes) + kWay), "\"", "'"), "k='name'", "k = 'name'"),
       "main=1,2", "1@2.5,1.5;2@4,3"},
      {"OneLineFile", Replace(OsmXml(std::string(kNodes) + kWay), "\n", ""), "main=1,2",
       "1@2.5,1.5;2@4,3"},
      {"SeveralElementsPerLine",
       OsmXml("<node id=\"1\" lat=\"1.5\" lon=\"2.5\"/><node id=\"2\" lat=\"3\" lon=\"4\"/>\n"
              "<way id=\"10\"><nd ref=\"1\"/><nd ref=\"2\"/><tag k=\"highway\" v=\"residential\"/>"
              "<tag k=\"name\" v=\"Main\"/></way><way id=\"11\"><nd ref=\"2\"/><nd ref=\"1\"/>"
              "<tag k=\"highway\" v=\"path\"/><tag k=\"name\" v=\"Back\"/></way>\n"),
       "back=2,1;main=1,2", "1@2.5,1.5;2@4,3"},
      {"SelfClosingWayKeepsToItself",
       OsmXml(std::string(kNodes) + "  <way id=\"9\" version=\"1\"/>\n" + kWay), "main=1,2",
       "1@2.5,1.5;2@4,3"},
      {"WaysBeforeNodes", OsmXml(std::string(kWay) + kNodes), "main=1,2", "1@2.5,1.5;2@4,3"},
      {"NodesWithChildren",
       OsmXml("<node id=\"1\" lat=\"1.5\" lon=\"2.5\">\n<tag k=\"amenity\" v=\"bench\"/>\n</node>\n"
              "<node id=\"2\" lat=\"3\" lon=\"4\"></node>\n" +
              std::string(kWay)),
       "main=1,2", "1@2.5,1.5;2@4,3"},
      {"Entities",
       OsmXml(std::string(kNodes) +
              Replace(kWay, "v=\"Main\"",
                      "v=\"Main &amp; &#65;&#x42; &lt;x&gt; &quot;q&quot; &apos;s &bad;\"")),
       "main & ab <x> \"q\" s &bad;=1,2", "1@2.5,1.5;2@4,3"},
      {"CommentsAndDeclarations",
       OsmXml("<!DOCTYPE osm [ <!ENTITY x \"y\"> ]>\n<!-- <way id=\"99\">\n<tag k=\"highway\" "
              "v=\"x\"/> -->\n" +
              std::string(kNodes) + kWay),
       "main=1,2", "1@2.5,1.5;2@4,3"},
      {"MissingNodeLeftOut",
       OsmXml(std::string(kNodes) +
              Replace(kWay, "<nd ref=\"2\"/>", "<nd ref=\"5\"/><nd ref=\"2\"/>")),
       "main=1,2", "1@2.5,1.5;2@4,3"},
      {"UnclosedWayEndsAtNextWay",
       OsmXml(std::string(kNodes) +
              "<way id=\"8\">\n<nd ref=\"2\"/>\n<tag k=\"highway\" v=\"x\"/>\n" +
              "<tag k=\"name\" v=\"Open\"/>\n" + kWay),
       "main=1,2;open=2", "1@2.5,1.5;2@4,3"},
  };
  return cases;
}

// Fixture for the layout suite; all its work is in the single parameterized test.
class XmlFormTest : public ::testing::TestWithParam<XmlFormCase> {};

// Every written form must come out the same. Ways are keyed by the name tag of rows {"highway",
// "*", "name"}, and the excluded rows are given as an empty list rather than as null.
TEST_P(XmlFormTest, WaysAndNodesAreReadAlike) {
  const XmlFormCase& c = GetParam();
  OsmFile file(c.xml);
  TReadOsmWays reader;
  auto included = Rows({{"highway", "*", "name"}});
  auto excluded = Rows({});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, &excluded));
  EXPECT_EQ(WaysText(reader), c.ways);
  EXPECT_EQ(NodesText(reader), c.nodes);
}

// The third argument makes each test's name the case's name; gtest allows only letters, digits and
// underscores there, hence the CamelCase names.
INSTANTIATE_TEST_SUITE_P(Forms, XmlFormTest, ::testing::ValuesIn(XmlForms()),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the five predefined entities and numeric references written "&#" decimal or "&#x"
// hexadecimal are decoded, into their UTF-8 bytes. The upper-case "&#X" form, code points zero,
// surrogates, values past 10FFFF, empty numbers, unknown names and a lone "&" are all kept as
// written. Decoding runs a single pass: "&amp;lt;" becomes "&lt;", not "<".
TEST(OsmXmlDecode, DecodesOnlyPredefinedAndNumericReferences) {
  EXPECT_EQ(OsmXmlDecode("a&amp;b&lt;&gt;&quot;&apos;"), "a&b<>\"'");
  EXPECT_EQ(OsmXmlDecode("&#233;&#x20AC;&#X41;"), "\xC3\xA9\xE2\x82\xAC&#X41;");
  EXPECT_EQ(OsmXmlDecode("&#0;&#xD800;&#x110000;&#;&x;&ent; & ;"),
            "&#0;&#xD800;&#x110000;&#;&x;&ent; & ;");
  EXPECT_EQ(OsmXmlDecode("&amp;lt;"), "&lt;");
}

// Attributes read in place against the element copied and lower-cased
// whole, on random elements: names and values of mixed case, repeated
// names, names that differ only in case or length.
TEST(OsmXmlElement, LowerAttributeIsLowerCaseThenAttribute) {
  // A fixed seed makes the 2000 rounds repeat exactly, so a failing round number in a message can
  // be reproduced.
  std::mt19937 random(38);
  // The names mix case variants of one name, a name and its extension ("i", "id", "ids") and the
  // empty name, so a lookup that stops at a prefix or ignores length would pick the wrong
  // attribute.
  const std::vector<std::string> names = {"id", "ID", "Id",  "lat", "LAT", "lon", "k",
                                          "K",  "v",  "ids", "i",   "",    "lOn", "ref"};
  const std::string letters = "aBcD1-. xYz";
  // Gives a uniform index from 0 to n - 1; n must be at least 1.
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  for (int round = 0; round < 2000; ++round) {
    TOsmXmlElement element;
    element.text = "<Node A='x'/>";
    // Each element gets from 0 to 5 attributes, and each value gets from 0 to 5 characters drawn
    // from letters, digits, punctuation and a blank.
    const std::size_t count = pick(6);
    for (std::size_t a = 0; a < count; ++a) {
      std::string value;
      for (std::size_t c = pick(6); c > 0; --c) value += letters[pick(letters.size())];
      element.attributes.emplace_back(names[pick(names.size())], value);
    }
    // The expected answer comes from a copy lower-cased as a whole. LowerAttribute on the
    // untouched element must find the same attribute, in particular the same one among repeated
    // names, and give the same lower-cased value.
    TOsmXmlElement lowered = element;
    lowered.LowerCase();
    for (const std::string name : {"id", "lat", "lon", "k", "v", "ids", ""}) {
      // The sentinel shows that a lookup which finds nothing leaves the output argument as it was.
      std::string value = "untouched";
      const bool found = element.LowerAttribute(name, value);
      const std::string* expected = lowered.Attribute(name);
      ASSERT_EQ(found, expected != nullptr) << "round " << round << " " << name;
      EXPECT_EQ(value, expected != nullptr ? *expected : "untouched") << "round " << round;
    }
  }
}

// Every tag of a file through the scanner.
std::vector<TOsmXmlElement> ScanAll(const std::string& path) {
  // A file that cannot be opened gives an empty list. One element object is refilled by each Next
  // call and copied into the list, so each entry keeps the tag as it was read.
  std::vector<TOsmXmlElement> elements;
  TOsmXmlScanner scanner;
  if (!scanner.Open(path)) return elements;
  TOsmXmlElement element;
  while (scanner.Next(element)) elements.push_back(element);
  return elements;
}

// The tags as their names, "/" before a closing tag's and after a
// self-closing tag's, separated by blanks.
std::string TagNames(const std::vector<TOsmXmlElement>& elements) {
  std::string names;
  for (const TOsmXmlElement& element : elements) {
    if (!names.empty()) names += " ";
    names += (element.closing ? "/" : "") + element.name + (element.selfClosing ? "/" : "");
  }
  return names;
}

// The first tag holding the attribute; null when none does.
const TOsmXmlElement* Holding(const std::vector<TOsmXmlElement>& elements,
                              const std::string& attribute) {
  for (const TOsmXmlElement& element : elements) {
    if (element.Attribute(attribute) != nullptr) return &element;
  }
  return nullptr;
}

// Nodes whose attribute values hold raw line breaks. The body and the
// texts are written with "\n"; each case is also read with every line end
// written "\r\n" and "\r" instead, each line break reading as one blank.
struct BrokenValueCase {
  // Takes the suffix LF, CRLF or CR in BrokenValues, so each line-end form gets a test name of its
  // own.
  std::string name;
  std::string body;
  // Every tag, as TagNames gives them.
  std::string tags;
  // The first tag holding this attribute: its value and its text.
  std::string attribute;
  std::string value;
  std::string text;
  // The points of rows {"name", "*"}.
  std::string points;
};

// gtest prints a parameter with this function in its messages; printing just the name keeps out
// the raw bodies with their line breaks.
void PrintTo(const BrokenValueCase& c, std::ostream* out) {
  *out << c.name;
}

// Each expected value and text has one blank for each raw line break, so "first\n\nsecond" gives
// two blanks. A stray quote, whose open value meets a "<" before any closing quote, ends the
// element at its line end. There the value and text stop at "oops/>", the "/" inside the value
// does not make the node self-closing, and node 1 only becomes a point where a later name tag
// still falls inside it. Node 1's head has no ">", so each case closes or extends it itself.
std::vector<BrokenValueCase> BrokenValues() {
  const std::string named = "<tag k=\"name\" v=\"X\"/>";
  const std::string head = "<node id=\"1\" lat=\"1.5\" lon=\"2.5\"";
  const std::vector<BrokenValueCase> cases = {
      {"BrokenOnce", head + " note=\"first\nsecond\">" + named + "</node>\n",
       "osm node tag/ /node /osm", "note", "first second", head + " note=\"first second\">",
       "1@2.5,1.5"},
      {"BrokenTwice", head + " note=\"first\nsecond\nthird\">" + named + "</node>\n",
       "osm node tag/ /node /osm", "note", "first second third",
       head + " note=\"first second third\">", "1@2.5,1.5"},
      {"EmptyLineInside", head + " note=\"first\n\nsecond\">" + named + "</node>\n",
       "osm node tag/ /node /osm", "note", "first  second", head + " note=\"first  second\">",
       "1@2.5,1.5"},
      {"BrokenAtTheQuotes", head + " note=\"\nmiddle\n\">" + named + "</node>\n",
       "osm node tag/ /node /osm", "note", " middle ", head + " note=\" middle \">", "1@2.5,1.5"},
      {"SingleQuotesAroundDoubleQuotes", head + " note='say \"hi\nthere\"'>" + named + "</node>\n",
       "osm node tag/ /node /osm", "note", "say \"hi there\"", head + " note='say \"hi there\"'>",
       "1@2.5,1.5"},
      {"BrokenBeforeTheCoordinates",
       "<node id=\"1\" note=\"a\nb\" lat=\"1.5\" lon=\"2.5\">\n  " + named + "\n</node>\n",
       "osm node tag/ /node /osm", "note", "a b",
       "<node id=\"1\" note=\"a b\" lat=\"1.5\" lon=\"2.5\">", "1@2.5,1.5"},
      {"SelfClosingAfterTheBreak",
       "<node id=\"1\" note=\"a\nb\" lat=\"1.5\" lon=\"2.5\"/>\n"
       "<node id=\"2\" lat=\"3\" lon=\"4\"><tag k=\"name\" v=\"Y\"/></node>\n",
       "osm node/ node tag/ /node /osm", "note", "a b",
       "<node id=\"1\" note=\"a b\" lat=\"1.5\" lon=\"2.5\"/>", "2@4,3"},
      {"TwoValuesBroken",
       "<node id=\"1\" note=\"a\nb\" lat=\"1.5\" lon=\"2.5\" fixme=\"c\nd\">" + named + "</node>\n",
       "osm node tag/ /node /osm", "fixme", "c d",
       "<node id=\"1\" note=\"a b\" lat=\"1.5\" lon=\"2.5\" fixme=\"c d\">", "1@2.5,1.5"},
      {"TagValueBroken",
       head + ">\n  <tag k=\"name\" v=\"Main\nStreet\"/>\n  <tag k=\"shop\" v=\"x\"/>\n</node>\n",
       "osm node tag/ tag/ /node /osm", "v", "Main Street", "<tag k=\"name\" v=\"Main Street\"/>",
       "1@2.5,1.5"},
      // The tag value is broken inside the text joined for the note.
      {"NextTagOnTheContinuationBrokenToo",
       head + " note=\"a\nb\"><tag k=\"name\" v=\"Main\nStreet\"/><tag k=\"shop\" v=\"x\"/>\n"
              "</node>\n",
       "osm node tag/ tag/ /node /osm", "v", "Main Street", "<tag k=\"name\" v=\"Main Street\"/>",
       "1@2.5,1.5"},
      // A stray quote: a "<" comes before any closing quote, so the node
      // ends at the line end as it always did, open, and the next line is
      // read as any other.
      {"StrayQuoteThenATagLine",
       head + " note=\"oops/>\n<node id=\"2\" lat=\"3\" lon=\"4\" note=\"x\">" +
           "<tag k=\"name\" v=\"Y\"/></node>\n",
       "osm node node tag/ /node /osm", "note", "oops/>", head + " note=\"oops/>", "2@4,3"},
      {"StrayQuoteThenLinesWithoutTags",
       head + " note=\"oops/>\nplain text\n\nmore > text\n" +
           "<node id=\"2\" lat=\"3\" lon=\"4\"><tag k=\"name\" v=\"Y\"/></node>\n",
       "osm node node tag/ /node /osm", "note", "oops/>", head + " note=\"oops/>", "2@4,3"},
      {"StrayQuoteThenAQuoteAfterATag",
       head + " note=\"oops/>\n  <tag k=\"name\" v=\"Y\"/>\n</node>\n", "osm node tag/ /node /osm",
       "note", "oops/>", head + " note=\"oops/>", "1@2.5,1.5"},
      // A value holding a "<" is no well-formed value: it ends at the line
      // end as it always did.
      {"OpenValueHoldingALessThan", head + " note=\"a<b\nc\">" + named + "</node>\n",
       "osm node tag/ /node /osm", "note", "a<b", head + " note=\"a<b", "1@2.5,1.5"},
  };
  std::vector<BrokenValueCase> all;
  // The same cases are run with line breaks written as LF, CR LF and CR. The expected strings stay
  // unchanged, so a CR LF pair must read as one blank, not two.
  for (const auto& [form, lineEnd] : std::vector<std::pair<std::string, std::string>>{
           {"LF", "\n"}, {"CRLF", "\r\n"}, {"CR", "\r"}}) {
    // Each case is taken by value, so the shared list of cases is left unchanged while every form
    // gets its own renamed copy.
    for (BrokenValueCase c : cases) {
      c.name += form;
      c.body = Replace(c.body, "\n", lineEnd);
      all.push_back(std::move(c));
    }
  }
  return all;
}

class BrokenValueTest : public ::testing::TestWithParam<BrokenValueCase> {};

// Checks the scanner alone: which tags it yields, and the joined value and rewritten text of the
// first element holding the case's attribute.
TEST_P(BrokenValueTest, ScannerJoinsTheLinesWithBlanks) {
  const BrokenValueCase& c = GetParam();
  OsmFile file(OsmXml(c.body));
  const std::vector<TOsmXmlElement> elements = ScanAll(file.path);
  EXPECT_EQ(TagNames(elements), c.tags);
  const TOsmXmlElement* holding = Holding(elements, c.attribute);
  // Stops the case before the dereferences below when no element holds the attribute.
  ASSERT_NE(holding, nullptr);
  EXPECT_EQ(*holding->Attribute(c.attribute), c.value);
  EXPECT_EQ(holding->text, c.text);
}

// Rows {"name", "*"} have no ID tag, so points are keyed by their ids. Excluded rows are passed as
// null.
TEST_P(BrokenValueTest, PointsKeepTheirCoordinatesAndTags) {
  const BrokenValueCase& c = GetParam();
  OsmFile file(OsmXml(c.body));
  auto included = Rows({{"name", "*"}});
  TReadOsmPts reader;
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  EXPECT_EQ(NodesText(reader), c.points);
  // The lines taken through a scanner of another NextLine join alike.
  wuxtest::OraclePointsReader oracle;
  ASSERT_TRUE(oracle.ReadOSM(file.path, &included, nullptr));
  EXPECT_EQ(NodesText(oracle), c.points);
}

INSTANTIATE_TEST_SUITE_P(Lines, BrokenValueTest, ::testing::ValuesIn(BrokenValues()),
                         [](const auto& info) { return info.param.name; });

// The block read ends just before, inside or just after the line break
// of a value (its carriage return and line feed parted or not): the lines
// are taken over into the scanner before the block moves on.
TEST(OsmXmlScanner, AValueBrokenAtTheEndOfABlockIsJoined) {
  // The test takes blocks as 1 MiB. The five break positions, from kBlock - 3 to kBlock + 1, put
  // the line end just before, on or just after the block boundary, and for "\r\n" they also split
  // the CR from the LF. For example, breakAt = kBlock - 1 leaves the CR as the last byte of the
  // first block and the LF as the first of the next.
  constexpr std::size_t kBlock = 1 << 20;
  const std::string head = "<node id=\"1\" lat=\"1.5\" lon=\"2.5\" note=\"first";
  const std::string tail = "second\"><tag k=\"name\" v=\"X\"/></node>\n</osm>\n";
  for (const std::string lineEnd : {"\n", "\r\n"}) {
    for (std::size_t breakAt = kBlock - 3; breakAt <= kBlock + 1; ++breakAt) {
      std::string xml = "<osm>\n<!-- ";
      // Pads the comment with 'x' so that head ends exactly at breakAt: 11 bytes of "<osm>\n<!-- "
      // plus the padding plus 5 bytes of " -->\n" plus head. The line end therefore starts at
      // offset breakAt.
      xml += std::string(breakAt - xml.size() - 5 - head.size(), 'x') + " -->\n" + head;
      ASSERT_EQ(xml.size(), breakAt);
      OsmFile file(xml + lineEnd + tail);
      const std::vector<TOsmXmlElement> elements = ScanAll(file.path);
      EXPECT_EQ(TagNames(elements), "osm node tag/ /node /osm") << breakAt;
      const TOsmXmlElement* node = Holding(elements, "note");
      ASSERT_NE(node, nullptr) << breakAt;
      EXPECT_EQ(*node->Attribute("note"), "first second") << breakAt;
      // Checking lon, which follows the value, shows that the tag goes on past the joined line.
      EXPECT_EQ(*node->Attribute("lon"), "2.5") << breakAt;
    }
  }
}

TEST(OsmXmlScanner, AValueOpenAtTheEndOfTheFileEndsAtItsLineEnd) {
  // No closing quote follows anywhere, so the value cannot be joined. The node ends at its first
  // line end with note "a", and the lines "b" and "c" yield no element. The file also has no
  // closing osm tag, so only two tags come out.
  OsmFile file("<osm>\n<node id=\"1\" note=\"a\nb\nc");
  const std::vector<TOsmXmlElement> elements = ScanAll(file.path);
  EXPECT_EQ(TagNames(elements), "osm node");
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(*elements[1].Attribute("note"), "a");
  EXPECT_EQ(elements[1].text, "<node id=\"1\" note=\"a");
}

// The last line of a file without a line end is read whole, also where it
// is longer than the lines before it or fills the block read.
TEST(OsmXmlScanner, TheLastLineWithoutALineEndIsReadWhole) {
  OsmFile after("<osm>\n<node id=\"1\" lat=\"1.5\" lon=\"2.5\"/>");
  std::vector<TOsmXmlElement> elements = ScanAll(after.path);
  EXPECT_EQ(TagNames(elements), "osm node/");
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[1].text, "<node id=\"1\" lat=\"1.5\" lon=\"2.5\"/>");
  // The value is 2^20 - 9 bytes; with the 6 bytes of "<a x=\"" and the 3 bytes of "\"/>", the
  // file's only line is exactly 2^20 bytes, filling one block with no line end.
  const std::string value((std::size_t{1} << 20) - 9, 'y');
  OsmFile filling("<a x=\"" + value + "\"/>");
  elements = ScanAll(filling.path);
  EXPECT_EQ(TagNames(elements), "a/");
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(*elements[0].Attribute("x"), value);
}

// Lines free of "<" join a tag up to 1 MiB; past it the value ends at its
// line end, as a stray quote's does, and nothing after it is lost.
TEST(OsmXmlScanner, AJoinedTagHoldsAtMostAMebibyte) {
  // Each added line is 99 'x' and a break. With 1000 lines the note has 2 bytes for "a" and its
  // blank, 100 for each line and 1 for "b", making 100003 bytes, well under 1 MiB. With 11000
  // lines the joined tag would pass 1 MiB.
  const std::string line(99, 'x');
  for (const std::size_t lines : {1000, 11000}) {
    std::string xml = "<osm>\n<node id=\"1\" lat=\"1.5\" note=\"a\n";
    for (std::size_t l = 0; l < lines; ++l) xml += line + "\n";
    xml += "b\" lon=\"2.5\"/>\n<node id=\"2\" lat=\"3\" lon=\"4\"/>\n</osm>\n";
    OsmFile file(xml);
    const std::vector<TOsmXmlElement> elements = ScanAll(file.path);
    ASSERT_EQ(elements.size(), 4u) << lines;
    const std::string* note = elements[1].Attribute("note");
    ASSERT_NE(note, nullptr);
    // Under the limit, the node is joined whole and self-closing and keeps its lon. Over it, the
    // note stops at "a", no lon is read and the node is not self-closing. In both cases node 2
    // still comes through.
    if (lines == 1000) {
      EXPECT_EQ(note->size(), 2 + lines * (line.size() + 1) + 1);
      EXPECT_EQ(TagNames(elements), "osm node/ node/ /osm");
      EXPECT_NE(elements[1].Attribute("lon"), nullptr);
    } else {
      EXPECT_EQ(*note, "a");
      EXPECT_EQ(TagNames(elements), "osm node node/ /osm");
      EXPECT_EQ(elements[1].Attribute("lon"), nullptr);
    }
    EXPECT_EQ(*elements[2].Attribute("id"), "2");
  }
  // Each line closes a value and opens another.
  std::string xml = "<osm>\n<node id=\"1\" a=\"\n";
  for (int l = 0; l < 300000; ++l) xml += " x\" a=\"\n";
  xml += "\"/>\n<node id=\"2\" lat=\"3\" lon=\"4\"/>\n</osm>\n";
  OsmFile file(xml);
  const std::vector<TOsmXmlElement> elements = ScanAll(file.path);
  EXPECT_EQ(TagNames(elements), "osm node node/ /osm");
  ASSERT_EQ(elements.size(), 4u);
  EXPECT_LE(elements[1].text.size(), std::size_t{1} << 20);
  EXPECT_GT(elements[1].attributes.size(), 100000u);
  EXPECT_EQ(*elements[2].Attribute("id"), "2");
}

// The first way also names node 5, which the file lacks. The second copy is renamed way 11, named
// Full, and names only present nodes. Both are found by their lower-cased names.
TEST(ReadOsmWays, MissingNodesMarkTheWayIncomplete) {
  OsmFile file(OsmXml(std::string(kNodes) +
                      Replace(kWay, "<nd ref=\"2\"/>", "<nd ref=\"5\"/><nd ref=\"2\"/>") +
                      Replace(Replace(kWay, "id=\"10\"", "id=\"11\""), "Main", "Full")));
  TReadOsmWays reader;
  auto included = Rows({{"highway", "*", "name"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  TOsmWay* main = nullptr;
  TOsmWay* full = nullptr;
  ASSERT_TRUE(reader.WayList()->SearchList("main", &main, nullptr));
  ASSERT_TRUE(reader.WayList()->SearchList("full", &full, nullptr));
  EXPECT_FALSE(main->allNodesRead());
  EXPECT_TRUE(full->allNodesRead());
}

// Both the way reader and the point reader return false for a path that does not exist, and the
// way reader's way and node lists stay empty.
TEST(ReadOsmWays, UnopenableFileFailsAndLeavesNothing) {
  wuxtest::TempDir dir;
  TReadOsmWays reader;
  auto included = Rows({{"highway", "*"}});
  EXPECT_FALSE(reader.ReadOSM(dir.file("absent.osm"), &included, nullptr));
  EXPECT_EQ(reader.WayList()->GetCount(), 0u);
  EXPECT_EQ(reader.NodeList()->GetCount(), 0u);
  TReadOsmPts points;
  EXPECT_FALSE(points.ReadOSM(dir.file("absent.osm"), &included, nullptr));
}

// With null rows, reading succeeds but no way is selected.
TEST(ReadOsmWays, NullRowsSelectNothing) {
  OsmFile file(OsmXml(std::string(kNodes) + kWay));
  TReadOsmWays reader;
  EXPECT_TRUE(reader.ReadOSM(file.path, nullptr, nullptr));
  EXPECT_EQ(reader.WayList()->GetCount(), 0u);
}

// Gives a way over nodes 1 and 2 whose tag lines are given as text, so that tests can vary only
// the tags.
std::string TaggedWay(const std::string& id, const std::string& tags) {
  return "<way id=\"" + id + "\">\n<nd ref=\"1\"/>\n<nd ref=\"2\"/>\n" + tags + "</way>\n";
}

std::string Tag(const std::string& k, const std::string& v) {
  return "<tag k=\"" + k + "\" v=\"" + v + "\"/>\n";
}

// The tag HighWay=Primary matches the row highway/primary once lower-cased. The wildcard row on
// lanes keeps the way and takes the numeric value 12 into value. The building way matches no row.
// With no ID tag, the keys are the way ids "1" and "2".
TEST(ReadOsmWays, RowsMatchLowerCasedTagsAndWildcardGivesValue) {
  OsmFile file(OsmXml(std::string(kNodes) + TaggedWay("1", Tag("HighWay", "Primary")) +
                      TaggedWay("2", Tag("lanes", "12")) + TaggedWay("3", Tag("building", "yes"))));
  TReadOsmWays reader;
  auto included = Rows({{"highway", "primary"}, {"lanes", "*"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  EXPECT_EQ(WaysText(reader), "1=1,2;2=1,2");
  TOsmWay* lanes = nullptr;
  ASSERT_TRUE(reader.WayList()->SearchList("2", &lanes, nullptr));
  EXPECT_DOUBLE_EQ(lanes->value, 12.0);
}

// Expected results for one way: oneway is 1, -1 or 0. speedSource is 1 where maxspeed set the
// speed and 2 where the row's speed did. The speed and its unit text follow.
struct WayTagCase {
  const char* name;
  std::string tags;
  int oneway;
  int speedSource;
  double speed;
  std::string unit;
};

class WayTagTest : public ::testing::TestWithParam<WayTagCase> {};

// Every way is highway=primary, and the row gives speed 25 as its fourth entry with an empty ID
// tag. Each case appends further tags after that first one.
TEST_P(WayTagTest, FlagsAndSpeed) {
  const WayTagCase& c = GetParam();
  OsmFile file(OsmXml(std::string(kNodes) + TaggedWay("7", Tag("highway", "primary") + c.tags)));
  TReadOsmWays reader;
  auto included = Rows({{"highway", "*", "", "25"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  // The file holds a single way, so the first in the list is the one read.
  TOsmWay* way = reader.WayList()->GetFirst();
  ASSERT_NE(way, nullptr);
  EXPECT_EQ(way->oneway, c.oneway);
  EXPECT_EQ(way->speedSource, c.speedSource);
  EXPECT_DOUBLE_EQ(way->speed, c.speed);
  EXPECT_EQ(way->speedUnit, c.unit);
}

// oneway "yes" or "True" gives 1 and "-1" gives -1. A later highway=motorway_link tag gives 1, but
// an oneway tag overrides it whichever of the two comes first. maxspeed replaces the row's 25 and
// sets source 1, "50 mph" splits into 50 and "mph", and "none" gives 0 with source 1.
INSTANTIATE_TEST_SUITE_P(
    Tags, WayTagTest,
    ::testing::Values(
        WayTagCase{"Plain", "", 0, 2, 25.0, ""},
        WayTagCase{"OnewayYes", Tag("oneway", "yes"), 1, 2, 25.0, ""},
        WayTagCase{"OnewayTrue", Tag("oneway", "True"), 1, 2, 25.0, ""},
        WayTagCase{"OnewayAgainst", Tag("oneway", "-1"), -1, 2, 25.0, ""},
        WayTagCase{"MotorwayLink", Tag("highway", "motorway_link"), 1, 2, 25.0, ""},
        WayTagCase{"OtherHighway", Tag("highway", "trunk"), 0, 2, 25.0, ""},
        WayTagCase{"LinkThenOnewayNo", Tag("highway", "motorway_link") + Tag("oneway", "no"), 0, 2,
                   25.0, ""},
        WayTagCase{"OnewayNoThenLink", Tag("oneway", "no") + Tag("highway", "motorway_link"), 0, 2,
                   25.0, ""},
        WayTagCase{"LinkThenOnewayAgainst", Tag("highway", "motorway_link") + Tag("oneway", "-1"),
                   -1, 2, 25.0, ""},
        WayTagCase{"MaxspeedWithUnit", Tag("maxspeed", "50 mph"), 0, 1, 50.0, "mph"},
        WayTagCase{"MaxspeedBare", Tag("maxspeed", "70"), 0, 1, 70.0, ""},
        WayTagCase{"MaxspeedNotANumber", Tag("maxspeed", "none"), 0, 1, 0.0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A key already taken gets the next free "-n" suffix: the second Elm way becomes "elm-1". The
// three unnamed ways become "No_ID-1" to "No_ID-3", and the apostrophe of O'Hara is dropped,
// giving "ohara".
TEST(ReadOsmWays, WayKeysAreUnique) {
  OsmFile file(OsmXml(std::string(kNodes) + TaggedWay("1", Tag("highway", "a")) +
                      TaggedWay("2", Tag("highway", "b")) + TaggedWay("3", Tag("highway", "c")) +
                      TaggedWay("4", Tag("highway", "d") + Tag("name", "Elm")) +
                      TaggedWay("5", Tag("highway", "e") + Tag("name", "Elm")) +
                      TaggedWay("6", Tag("highway", "f") + Tag("name", "O'Hara"))));
  TReadOsmWays reader;
  auto included = Rows({{"highway", "*", "name"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  EXPECT_EQ(WaysText(reader), "elm=1,2;elm-1=1,2;No_ID-1=1,2;No_ID-2=1,2;No_ID-3=1,2;ohara=1,2");
}

// Ids, keys and references holding a byte XML does not allow. The lists
// compare keys up to a zero byte: such ids, as damaged files had, once made
// the search for a free key run forever, and two of them that differ only
// after the byte stood for one element. The element is left out and
// counted instead, and a node of such an id is no node of another id.
enum class ReaderKind { Ways, Relations, Points };

// One reader run over a body holding a byte that XML does not allow, with the text it must keep
// and the number of elements it must count as malformed.
struct MalformedIdCase {
  const char* name;
  ReaderKind reader;
  std::string body;
  std::vector<std::vector<std::string>> rows;
  // What the reader kept: its ways (WaysText), or its points (NodesText),
  // or its relations' ids and their member ways ("ids|WaysText").
  std::string kept;
  // The count MalformedIds must report after the read.
  int malformed;
};

// The bodies hold zero and control bytes, so only the name is printed.
void PrintTo(const MalformedIdCase& c, std::ostream* out) {
  *out << c.name;
}

// Built with std::string(1, '\0') because a zero inside a string literal would end the C string
// there, losing the rest of the text.
std::string Zero(const std::string& before, const std::string& after) {
  return before + std::string(1, '\0') + after;
}

// An untagged way over the given node references, written on a single line.
std::string Way(const std::string& id, const std::vector<std::string>& refs) {
  std::string text = "<way id=\"" + id + "\">";
  for (const std::string& ref : refs) text += "<nd ref=\"" + ref + "\"/>";
  return text + "</way>\n";
}

// A multipolygon relation with each reference as an outer way member.
std::string Relation(const std::string& id, const std::vector<std::string>& members) {
  std::string text = "<relation id=\"" + id + "\">\n";
  for (const std::string& ref : members)
    text += "  <member type=\"way\" ref=\"" + ref + "\" role=\"outer\"/>\n";
  return text + "  <tag k=\"type\" v=\"multipolygon\"/>\n</relation>\n";
}

// Two ids that differ only after a zero are both left out and counted, while the plain id is kept.
// "&#1;" decodes to a control byte and is counted, but "&#9;" gives a tab, which is allowed and
// appears in the key. A bad node id is not counted by the way reader, yet it does not stand for
// node 2. A bad member reference drops its relation. A member way with a bad node reference is
// counted and left empty, and its relation is kept.
std::vector<MalformedIdCase> MalformedIds() {
  const std::string highway = Tag("highway", "residential");
  const std::string bench = Tag("amenity", "bench");
  return {
      {"WayIdsDifferingAfterAZeroByte",
       ReaderKind::Ways,
       std::string(kNodes) + TaggedWay(Zero("7", "a"), highway) +
           TaggedWay(Zero("7", "b"), highway) + TaggedWay("7", highway),
       {{"highway", "*"}},
       "7=1,2",
       2},
      {"KeysFromTagValuesHoldingAZeroByte",
       ReaderKind::Ways,
       std::string(kNodes) + TaggedWay("1", Tag("name", Zero("Elm", "x"))) +
           TaggedWay("2", Tag("name", Zero("Elm", "y"))) + TaggedWay("3", Tag("name", "Elm")),
       {{"name", "*", "name"}},
       "elm=1,2",
       2},
      {"ControlByteWrittenAsAReference",
       ReaderKind::Ways,
       std::string(kNodes) + TaggedWay("8&#1;", highway) + TaggedWay("9&#9;", highway),
       {{"highway", "*"}},
       "9\t=1,2",
       1},
      {"NodeReferenceHoldingAZeroByte",
       ReaderKind::Ways,
       std::string(kNodes) + "<way id=\"7\"><nd ref=\"1\"/><nd ref=\"" + Zero("2", "x") + "\"/>" +
           highway + "</way>\n" + TaggedWay("8", highway),
       {{"highway", "*"}},
       "8=1,2",
       1},
      // Node 2 is missing from the file: the way keeps node 1 only.
      {"NodeIdHoldingAZeroByteNamesNoOtherNode",
       ReaderKind::Ways,
       "<node id=\"1\" lat=\"1\" lon=\"2\"/>\n<node id=\"" + Zero("2", "x") +
           "\" lat=\"3\" lon=\"4\"/>\n" + TaggedWay("7", highway),
       {{"highway", "*"}},
       "7=1",
       0},
      {"PointIdsDifferingAfterAZeroByte",
       ReaderKind::Points,
       "<node id=\"" + Zero("5", "a") + "\" lat=\"1\" lon=\"2\">" + bench + "</node>\n" +
           "<node id=\"" + Zero("5", "b") + "\" lat=\"3\" lon=\"4\">" + bench + "</node>\n" +
           "<node id=\"6\" lat=\"5\" lon=\"6\">" + bench + "</node>\n",
       {{"amenity", "*"}},
       "6@6,5",
       2},
      {"RelationIdsDifferingAfterAZeroByte",
       ReaderKind::Relations,
       std::string(kNodes) + Way("10", {"1", "2"}) + Way("11", {"2", "1"}) +
           Relation(Zero("100", "a"), {"10"}) + Relation(Zero("100", "b"), {"10"}) +
           Relation("200", {"11"}),
       {{"type", "multipolygon"}},
       "200|11=2,1",
       2},
      {"MemberReferenceHoldingAZeroByte",
       ReaderKind::Relations,
       std::string(kNodes) + Way("10", {"1", "2"}) + Way("11", {"2", "1"}) +
           Relation("100", {"11", Zero("10", "x")}) + Relation("200", {"11"}),
       {{"type", "multipolygon"}},
       "200|11=2,1",
       1},
      // The member way is missing from the file, as way 10 with no nodes.
      {"MemberWayWithAMalformedNodeReference",
       ReaderKind::Relations,
       std::string(kNodes) + Way("10", {"1", Zero("2", "")}) + Relation("100", {"10"}),
       {{"type", "multipolygon"}},
       "100|10=",
       1},
  };
}

class MalformedIdTest : public ::testing::TestWithParam<MalformedIdCase> {};

// Only the reader of the case is run; read points at it so that the counts can be asked through
// the base class.
TEST_P(MalformedIdTest, ElementsAreLeftOutAndCounted) {
  const MalformedIdCase& c = GetParam();
  OsmFile file(OsmXml(c.body));
  auto included = Rows(c.rows);
  TReadOsmPts points;
  TReadOsmWays ways;
  TReadOsmRelations relations;
  TReadOsm_base* read = nullptr;
  std::string kept;
  switch (c.reader) {
    case ReaderKind::Points:
      ASSERT_TRUE(points.ReadOSM(file.path, &included, nullptr));
      kept = NodesText(points);
      read = &points;
      break;
    case ReaderKind::Ways:
      ASSERT_TRUE(ways.ReadOSM(file.path, &included, nullptr));
      kept = WaysText(ways);
      read = &ways;
      break;
    case ReaderKind::Relations:
      ASSERT_TRUE(relations.ReadOSM(file.path, &included, nullptr));
      // The kept relation ids are joined without separators before the "|" and the member ways.
      for (TOsmRelation* r = relations.RelationList()->GetFirst(); r != nullptr;
           r = relations.RelationList()->GetNext(r)) {
        kept += r->getID();
      }
      kept += "|" + WaysText(relations);
      read = &relations;
      break;
  }
  EXPECT_EQ(kept, c.kept);
  EXPECT_EQ(read->MalformedIds(), c.malformed);
  // Ids left out as malformed never count as skipped nodes.
  EXPECT_EQ(read->SkippedNodes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bytes, MalformedIdTest, ::testing::ValuesIn(MalformedIds()),
                         [](const auto& info) { return std::string(info.param.name); });

// Five ways of one name: the fifth finds its key past the four taken ones.
TEST(ReadOsmWays, AKeyTakenWithItsFirstNumbersGetsTheNextFree) {
  // The first way takes "elm", and each later one takes the lowest free suffix, up to "elm-4".
  std::string body = kNodes;
  for (const char* id : {"1", "2", "3", "4", "5"}) body += TaggedWay(id, Tag("name", "Elm"));
  OsmFile file(OsmXml(body));
  TReadOsmWays reader;
  auto included = Rows({{"name", "*", "name"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  EXPECT_EQ(WaysText(reader), "elm=1,2;elm-1=1,2;elm-2=1,2;elm-3=1,2;elm-4=1,2");
}

TEST(ReadOsmWays, AnExcludingTagWinsWhereverItStands) {
  // An excluding tag drops the way whether it comes before or after the including tag. Only way 3,
  // which has no access tag, is kept.
  OsmFile file(OsmXml(std::string(kNodes) +
                      TaggedWay("1", Tag("highway", "a") + Tag("access", "private")) +
                      TaggedWay("2", Tag("access", "private") + Tag("highway", "b")) +
                      TaggedWay("3", Tag("highway", "c"))));
  TReadOsmWays reader;
  auto included = Rows({{"highway", "*"}});
  auto excluded = Rows({{"access", "private"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, &excluded));
  EXPECT_EQ(WaysText(reader), "3=1,2");
}

TEST(ReadOsmWays, UseCountsCountEveryPositionOfSelectedWays) {
  // Way 1 visits nodes 1, 2, 3 and 1 again, so node 1 is counted twice. Way 2 matches no row and
  // adds nothing to any count.
  OsmFile file(OsmXml(std::string(kNodes) + "<node id=\"3\" lat=\"0\" lon=\"0\"/>\n" +
                      "<way id=\"1\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/><nd ref=\"1\"/>" +
                      Tag("highway", "a") + "</way>\n" +
                      "<way id=\"2\"><nd ref=\"2\"/><nd ref=\"3\"/>" + Tag("building", "yes") +
                      "</way>\n"));
  TReadOsmWays reader;
  auto included = Rows({{"highway", "*"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  std::vector<int> counts;
  for (TOsmNode* n = reader.NodeList()->GetFirst(); n != nullptr;
       n = reader.NodeList()->GetNext(n)) {
    counts.push_back(n->useCount);
  }
  EXPECT_EQ(counts, (std::vector<int>{2, 1, 1}));
}

// Reading the same file twice must neither duplicate the way key nor raise node 1's use count to
// 2, so each read starts from empty lists.
TEST(ReadOsmWays, ReadingAgainReplacesEverything) {
  OsmFile file(OsmXml(std::string(kNodes) + kWay));
  TReadOsmWays reader;
  auto included = Rows({{"highway", "*", "name"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  EXPECT_EQ(WaysText(reader), "main=1,2");
  EXPECT_EQ(reader.NodeList()->GetFirst()->useCount, 1);
}

TEST(ReadOsmWays, TagLinesAreKeptAsWrittenLowerCased) {
  // Three tags spread over two lines, one of them with single quotes, extra blanks and k written
  // after v. Each tag comes out as its own line.
  OsmFile file(OsmXml(std::string(kNodes) +
                      "<way id=\"3\"><nd ref=\"1\"/>\n"
                      "  <tag k=\"HighWay\" v=\"Primary\"/>\n"
                      "  <tag  v='Main &amp; First'   k=\"Name\" /> <tag k=\"ref\" v=\"A1\"/>\n"
                      "</way>\n"));
  // TagLinesReader, from the test helpers, records the text of each tag element. Those texts are
  // lower-cased whole, with entities and spacing kept.
  wuxtest::TagLinesReader reader;
  auto included = Rows({{"highway", "primary", "name"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  EXPECT_EQ(reader.TagLines(),
            (std::vector<std::string>{"<tag k=\"highway\" v=\"primary\"/>",
                                      "<tag  v='main &amp; first'   k=\"name\" />",
                                      "<tag k=\"ref\" v=\"a1\"/>"}));
  // The ID tag's value is taken decoded.
  EXPECT_EQ(WaysText(reader), "main & first=1");
}

// The relation comes before the nodes and ways it names, and it also has a node member, which is
// ignored. Way 11 has no tags but is still taken as a member. Way 10 appears twice in the file,
// the second time with oneway=yes.
TEST(ReadOsmRelations, MemberWaysAreFoundByIdTaggedOrNotAndOtherWaysAreLeftOut) {
  OsmFile file(OsmXml(
      "<relation id=\"100\">\n"
      "  <member type=\"way\" ref=\"10\" role=\"outer\"/>\n"
      "  <member type=\"node\" ref=\"1\" role=\"\"/>\n"
      "  <member type=\"way\" ref=\"11\" role=\"inner\"/>\n"
      "  <member type=\"way\" ref=\"12\" role=\"outer\"/>\n"
      "  <tag k=\"type\" v=\"multipolygon\"/>\n"
      "</relation>\n" +
      std::string(kNodes) + TaggedWay("10", Tag("oneway", "-1") + Tag("maxspeed", "30 mph")) +
      "<way id=\"11\"><nd ref=\"2\"/><nd ref=\"1\"/></way>\n" +
      TaggedWay("13", Tag("type", "multipolygon")) + TaggedWay("10", Tag("oneway", "yes"))));
  TReadOsmRelations reader;
  auto included = Rows({{"type", "multipolygon"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  // Way 13 matches the row but belongs to no relation; way 12 never occurs.
  EXPECT_EQ(WaysText(reader), "10=1,2;11=2,1;12=");
  TOsmRelation* relation = reader.RelationList()->GetFirst();
  ASSERT_NE(relation, nullptr);
  EXPECT_EQ(relation->getID(), "100");
  std::string members;
  // Member ways form a list followed through Next. Each entry shows the member's id, its role, and
  // "+" or "-" for whether the way was found in the file.
  for (Twayptr* p = relation->get_FirstWay(); p != nullptr; p = p->Next()) {
    members += p->way->getID() + ":" + p->way->role + (p->way->registered ? "+" : "-") + ";";
  }
  EXPECT_EQ(members, "10:outer+;11:inner+;12:outer-;");
  // Way 12 was never found, so the relation counts as incomplete.
  EXPECT_FALSE(relation->allNodesRead());
  // The first way 10 of the file is the member, with its own tags.
  TOsmWay* outer = relation->get_FirstWay()->way;
  EXPECT_EQ(outer->oneway, -1);
  EXPECT_EQ(outer->speedSource, 1);
  EXPECT_DOUBLE_EQ(outer->speed, 30.0);
  EXPECT_EQ(outer->speedUnit, "mph");
}

TEST(ReadOsmPts, OnlyTaggedSelectedNodesBecomePoints) {
  // Node 1 has no tags, node 4 is a shop that matches no row, and node 6 has its attributes in
  // another order. Node 3's name Joe's decodes and loses its apostrophe, giving the key "joes".
  // Node 2 takes the key No_ID.
  OsmFile file(OsmXml(
      "<node id=\"1\" lat=\"1\" lon=\"2\"/>\n"
      "<node id=\"2\" lat=\"3\" lon=\"4\"><tag k=\"amenity\" v=\"bench\"/></node>\n"
      "<node id=\"3\" lat=\"5\" lon=\"6\">\n<tag k=\"amenity\" v=\"cafe\"/>\n<tag k=\"name\" "
      "v=\"Joe&apos;s\"/>\n</node>\n"
      "<node id=\"4\" lat=\"7\" lon=\"8\">\n<tag k=\"shop\" v=\"bakery\"/>\n</node>\n"
      "<node id=\"5\" lat=\"9\" lon=\"10\">\n<tag k=\"amenity\" v=\"bar\"/>\n<tag k=\"name\" "
      "v=\"Joes\"/>\n</node>\n"
      "<node lon=\"12\" id=\"6\" lat=\"11\"><tag k=\"amenity\" v=\"x\"/></node>\n"));
  TReadOsmPts reader;
  auto included = Rows({{"amenity", "*", "name"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  // Node 5 has the key of node 3 and is left out; nodes 2 and 6 lack names.
  EXPECT_EQ(NodesText(reader), "joes@6,5;No_ID@4,3");
}

// A node element: a null coordinate leaves its attribute out.
std::string Node(const std::string& id, const char* lat, const char* lon,
                 const std::string& children = "") {
  std::string text = "<node id=\"" + id + "\"";
  if (lat != nullptr) text += std::string(" lat=\"") + lat + "\"";
  if (lon != nullptr) text += std::string(" lon=\"") + lon + "\"";
  // Without children, the node is written self-closing; with them, it is opened and closed around
  // them.
  return text + (children.empty() ? "/>\n" : ">\n" + children + "</node>\n");
}

// Coordinates written in every form a number may take are read exactly as
// the library's number reading reads them, the sign of a zero included.
TEST(OsmCoordinates, AreReadAsTheNumberReaderReadsThem) {
  // Each text goes into the latitude of node i + 1, with longitude 7. The forms include blanks and
  // tabs around the number, signs, missing leading or trailing digits, leading zeros, exponents,
  // underflow to zero and extremes near the double's range.
  const char* texts[] = {"1.5",
                         " 2.25 ",
                         "\t-3.125\t",
                         "-0",
                         "0",
                         "-.5",
                         ".5",
                         "5.",
                         "+3",
                         "00012",
                         "1e-400",
                         "-1e-400",
                         "1e2",
                         "-1E-3",
                         "  .75",
                         "179.9999999",
                         "-89.123456789012345",
                         "1e308",
                         "-4.9e-324"};
  std::string xml;
  for (std::size_t i = 0; i < std::size(texts); ++i)
    xml += Node(std::to_string(i + 1), texts[i], "7", Tag("amenity", "bench"));
  OsmFile file(OsmXml(xml));
  TReadOsmPts reader;
  auto included = Rows({{"amenity", "*"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  TOsmNodeList* nodes = reader.NodeList();
  ASSERT_EQ(nodes->GetCount(), std::size(texts));
  for (TOsmNode* node = nodes->GetFirst(); node != nullptr; node = nodes->GetNext(node)) {
    // Nodes are matched to their texts through their ids, so the test does not depend on the order
    // of the list.
    const std::size_t at = std::stoul(node->getID()) - 1;
    // The expected value is the library's own reading of the text with its blanks removed.
    const double expected = StrToD(delete_spaces(texts[at]));
    const double read = node->pt.getY();
    // Comparing bytes rather than values tells -0 from 0, which EXPECT_EQ on doubles would take as
    // equal.
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << texts[at] << " read as " << read;
  }
}

// One text that is no finite number, placed in the latitude when inLat is true and in the
// longitude otherwise.
struct BadCoordinateCase {
  std::string name;
  bool inLat;
  const char* value;  // null: the attribute is missing
};

void PrintTo(const BadCoordinateCase& c, std::ostream* out) {
  *out << c.name;
}

// Each text that is no finite number, in the latitude and in the longitude.
std::vector<BadCoordinateCase> BadCoordinates() {
  // Fifteen texts in both places give 30 cases, named with Lat or Lon before the text's name.
  const std::vector<std::pair<const char*, const char*>> values = {{"Nan", "nan"},
                                                                   {"NanUpperCase", "NaN"},
                                                                   {"Inf", "inf"},
                                                                   {"MinusInf", "-inf"},
                                                                   {"Infinity", "Infinity"},
                                                                   {"Overflow", "1e999"},
                                                                   {"Empty", ""},
                                                                   {"Blank", "  "},
                                                                   {"Word", "north"},
                                                                   {"TrailingText", "1.5x"},
                                                                   {"TwoNumbers", "1 2"},
                                                                   {"SignAlone", "-"},
                                                                   {"SignApart", "- 5"},
                                                                   {"Hexadecimal", "0x1A"},
                                                                   {"Missing", nullptr}};
  std::vector<BadCoordinateCase> cases;
  for (bool inLat : {true, false}) {
    for (const auto& [name, value] : values) {
      cases.push_back({std::string(inLat ? "Lat" : "Lon") + name, inLat, value});
    }
  }
  return cases;
}

class BadCoordinateTest : public ::testing::TestWithParam<BadCoordinateCase> {
 protected:
  // A node whose coordinate of the case is the case's text, the other one 7.
  std::string BadNode(const std::string& id, const std::string& children = "") {
    const BadCoordinateCase& c = GetParam();
    return c.inLat ? Node(id, c.value, "7", children) : Node(id, "7", c.value, children);
  }
};

// Node 2 is tagged and has the bad coordinate, so it is the only node counted. Reset must set the
// count back to 0.
TEST_P(BadCoordinateTest, ATaggedNodeIsSkippedAndCounted) {
  const std::string amenity = Tag("amenity", "bench");
  OsmFile file(OsmXml(Node("1", "1", "2", amenity) + BadNode("2", amenity) + BadNode("3") +
                      Node("4", "3", "4", amenity)));
  TReadOsmPts reader;
  auto included = Rows({{"amenity", "*"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  // Node 3 is no point either way: it is not counted.
  EXPECT_EQ(NodesText(reader), "1@2,1;4@4,3");
  EXPECT_EQ(reader.SkippedNodes(), 1);
  reader.Reset();
  EXPECT_EQ(reader.SkippedNodes(), 0);
}

// A skipped node leaves the ways that name it as a node missing from the
// file does: the way keeps its other nodes and counts as incomplete.
TEST_P(BadCoordinateTest, AWayNodeIsSkippedLikeAMissingNode) {
  // The way runs over nodes 1, 2 and 3, and node 2 has the bad coordinate. Node 4 is bad too but
  // belongs to no way.
  OsmFile file(OsmXml(Node("1", "1.5", "2.5") + BadNode("2") + Node("3", "3", "4") + BadNode("4") +
                      Replace(kWay, "<nd ref=\"2\"/>", "<nd ref=\"2\"/><nd ref=\"3\"/>")));
  TReadOsmWays reader;
  auto included = Rows({{"highway", "*", "name"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  // Node 4 belongs to no way: it is not counted.
  EXPECT_EQ(WaysText(reader), "main=1,3");
  EXPECT_EQ(NodesText(reader), "1@2.5,1.5;3@4,3");
  EXPECT_FALSE(reader.WayList()->GetFirst()->allNodesRead());
  EXPECT_EQ(reader.SkippedNodes(), 1);
}

TEST_P(BadCoordinateTest, AMemberWayNodeIsSkippedLikeAMissingNode) {
  // The relation's member way 10 runs over node 1 and node 2, whose coordinate is bad. The way
  // keeps node 1, the relation is incomplete and node 2 is counted once.
  OsmFile file(OsmXml(Node("1", "1.5", "2.5") + BadNode("2") +
                      "<way id=\"10\"><nd ref=\"1\"/><nd ref=\"2\"/></way>\n"
                      "<relation id=\"100\"><member type=\"way\" ref=\"10\" role=\"outer\"/>" +
                      Tag("type", "multipolygon") + "</relation>\n"));
  TReadOsmRelations reader;
  auto included = Rows({{"type", "multipolygon"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  EXPECT_EQ(WaysText(reader), "10=1");
  EXPECT_FALSE(reader.RelationList()->GetFirst()->allNodesRead());
  EXPECT_EQ(reader.SkippedNodes(), 1);
}

INSTANTIATE_TEST_SUITE_P(Texts, BadCoordinateTest, ::testing::ValuesIn(BadCoordinates()),
                         [](const auto& info) { return info.param.name; });

TEST(ReadOsmPts, CoordinatesAreReadAsWholeNumbersBlanksAroundThemAllowed) {
  const std::string amenity = Tag("amenity", "bench");
  // Blanks and tabs around a number are allowed, an exponent and a plus sign are read, and "1e1"
  // gives 10.
  OsmFile file(OsmXml(Node("1", " 1.5 ", "\t-2", amenity) + Node("2", "1e1", "+3", amenity) +
                      Node("3", ".5", "-0.25", amenity)));
  TReadOsmPts reader;
  auto included = Rows({{"amenity", "*"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  EXPECT_EQ(NodesText(reader), "1@-2,1.5;2@3,10;3@-0.25,0.5");
  EXPECT_EQ(reader.SkippedNodes(), 0);
}

// A node given twice keeps the place of its occurrence that has one, before
// or after the other, and is not counted as skipped.
TEST(ReadOsmWays, ANodeGivenAgainWithoutAPlaceKeepsTheOneItHas) {
  // Node 2 is given first with a NaN latitude, and node 1 is given again after kNodes with both
  // coordinates empty. Each keeps the place it has from kNodes, the way is complete and no node is
  // counted as skipped.
  OsmFile file(
      OsmXml(Node("2", "nan", "4") + std::string(kNodes) + Node("1", "", "") + std::string(kWay)));
  TReadOsmWays reader;
  auto included = Rows({{"highway", "*", "name"}});
  ASSERT_TRUE(reader.ReadOSM(file.path, &included, nullptr));
  EXPECT_EQ(WaysText(reader), "main=1,2");
  EXPECT_EQ(NodesText(reader), "1@2.5,1.5;2@4,3");
  EXPECT_TRUE(reader.WayList()->GetFirst()->allNodesRead());
  EXPECT_EQ(reader.SkippedNodes(), 0);
}

}  // namespace
