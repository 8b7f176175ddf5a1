/*
 * Tests that an OpenStreetMap file is read by the OSM adapter and leaves as recorded layers, or
 * goes through the exchange facade into a network database that is then read back. OsmAdapterTest
 * drives a TestDriver over a RecordingOGRintf in a fixed order: WriteFile writes the XML and
 * points the interface at it, Select sets the data type and selects the source, and Run selects
 * the recording target and translates, after which the log holds layers, features and calls.
 * OsmRoadStore translates into a copied network structure database in a temporary directory, reads
 * the named network back, and answers link and minimum-path queries on it. Parameterized suites
 * vary the data type, the source and the tag rows. Further cases feed non-finite coordinates, zero
 * bytes in ids, or relations that do not close, and each of these expects one summary message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "NetStoreFixture.h"
#include "OsmGridWriter.h"
#include "OsmTestFiles.h"
#include "PointSettingsTest.h"
#include "RecordingAdapters.h"
#include "RecordingOGRintf.h"
#include "TGisNetwork.h"
#include "TGisNetworkIO.h"
#include "TMinPath.h"
#include "TOsmConvert.h"
#include "TOsmRead.h"
#include "TWuxOGR.h"
#include "TWuxOGR_API.h"
#include "TWuxOGR_osm.h"

namespace {

using wuxtest::OsmFile;
using wuxtest::OsmXml;
using wuxtest::RecordingOGRintf;
using wuxtest::TargetLog;
using wuxtest::TestDriver;
using Texts = std::vector<std::string>;

// The value of a recorded feature's field; empty when it has none.
std::string Field(const TargetLog::Feature& feature, const std::string& name) {
  // Compares the first name.size()+1 characters with "name=", so "ID" matches "ID=14" but not
  // "IDs=..." and not "I=...". The first matching field wins. A field present with an empty value
  // reads the same as a missing one.
  for (const std::string& field : feature.fields) {
    // For name "Node1" and field "Node1=3", substr(6) returns "3".
    if (field.compare(0, name.size() + 1, name + "=") == 0) return field.substr(name.size() + 1);
  }
  // Nodes carry no Node1, Direction or speed fields, so their rows in the network test are made of
  // empty values.
  return std::string();
}

// Title text expected in the single ShowOsmRowsTitle call for points, polygons and lines, and for
// every case where selection fails on a non-network type.
const char* const kPointsTitle = "Included (key, value [, ID tag])";
// Title expected only for the network data type (5), whose rows may also carry speed, direction
// and layer.
const char* const kNetworkTitle = "Included (key, value [, speed, ID tag, dir, layer])";

// A square hall drawn as one way (10), a yard of the same outline made of
// two outer ways (11, and 12 against the ring's direction) and a
// triangular inner way (13), a path (14) whose last node is not in the
// file, and a cafe.
const std::string& Shapes() {
  // Built once and kept static, so the returned reference stays valid for every test and each
  // WriteFile copies the same text.
  static const std::string xml = OsmXml(
      "<node id=\"1\" lat=\"0\" lon=\"0\"/>\n"
      "<node id=\"2\" lat=\"0\" lon=\"4\"/>\n"
      "<node id=\"3\" lat=\"4\" lon=\"4\"/>\n"
      "<node id=\"4\" lat=\"4\" lon=\"0\"/>\n"
      "<node id=\"5\" lat=\"1\" lon=\"1\"/>\n"
      "<node id=\"6\" lat=\"1\" lon=\"2\"/>\n"
      "<node id=\"7\" lat=\"2\" lon=\"2\"/>\n"
      "<node id=\"8\" lat=\"8\" lon=\"9\">\n"
      "  <tag k=\"amenity\" v=\"cafe\"/>\n"
      "  <tag k=\"name\" v=\"Corner\"/>\n"
      "</node>\n"
      "<way id=\"10\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/><nd ref=\"4\"/><nd ref=\"1\"/>\n"
      "  <tag k=\"building\" v=\"yes\"/><tag k=\"name\" v=\"Hall\"/>\n"
      "</way>\n"
      "<way id=\"11\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/></way>\n"
      "<way id=\"12\"><nd ref=\"1\"/><nd ref=\"4\"/><nd ref=\"3\"/></way>\n"
      "<way id=\"13\"><nd ref=\"5\"/><nd ref=\"6\"/><nd ref=\"7\"/><nd ref=\"5\"/></way>\n"
      "<way id=\"14\"><nd ref=\"2\"/><nd ref=\"3\"/><nd ref=\"99\"/>\n"
      "  <tag k=\"highway\" v=\"path\"/>\n"
      "</way>\n"
      "<relation id=\"20\">\n"
      "  <member type=\"way\" ref=\"11\" role=\"outer\"/>\n"
      "  <member type=\"way\" ref=\"13\" role=\"inner\"/>\n"
      "  <member type=\"way\" ref=\"12\" role=\"outer\"/>\n"
      "  <tag k=\"type\" v=\"multipolygon\"/><tag k=\"building\" v=\"yes\"/>\n"
      "  <tag k=\"name\" v=\"Yard\"/>\n"
      "</relation>\n");
  return xml;
}

// Streets around two blocks, lon 10.000-10.002 and lat 50.000-50.001:
//
//   4 -high street-> 5 -high street-2 (shape 12)-> 6
//                    ^                             |
//       mills lane (shape 13, 14; from 5 to 2 only) back road
//                    |                             |
//   1 -main street (shape 11)- 2 -main street-2--- 3
//
// High street is one-way from 4 to 6 at 20 mph, main street two-way at
// 50 km/h; a footway from 1 to 4 is excluded. The lane's name carries an
// apostrophe and SQL, which the link key keeps but for the apostrophe.
const std::string& Streets() {
  // Nodes 11 to 14 are the shape points between junctions. Way 101 runs 1, 11, 2, 3 and is split
  // at junction 2 into "main street" with shape 11 and "main street-2" without shape. oneway=-1 on
  // way 103 makes it run against its node order 2, 13, 14, 5.
  static const std::string xml = OsmXml(
      "<node id=\"1\" lat=\"50.000\" lon=\"10.000\"/>\n"
      "<node id=\"2\" lat=\"50.000\" lon=\"10.001\"/>\n"
      "<node id=\"3\" lat=\"50.000\" lon=\"10.002\"/>\n"
      "<node id=\"4\" lat=\"50.001\" lon=\"10.000\"/>\n"
      "<node id=\"5\" lat=\"50.001\" lon=\"10.001\"/>\n"
      "<node id=\"6\" lat=\"50.001\" lon=\"10.002\"/>\n"
      "<node id=\"11\" lat=\"50.0001\" lon=\"10.0005\"/>\n"
      "<node id=\"12\" lat=\"50.0011\" lon=\"10.0015\"/>\n"
      "<node id=\"13\" lat=\"50.0004\" lon=\"10.0012\"/>\n"
      "<node id=\"14\" lat=\"50.0007\" lon=\"10.0011\"/>\n"
      "<way id=\"101\"><nd ref=\"1\"/><nd ref=\"11\"/><nd ref=\"2\"/><nd ref=\"3\"/>\n"
      "  <tag k=\"highway\" v=\"primary\"/><tag k=\"name\" v=\"Main Street\"/>\n"
      "  <tag k=\"maxspeed\" v=\"50 km/h\"/>\n"
      "</way>\n"
      "<way id=\"102\"><nd ref=\"4\"/><nd ref=\"5\"/><nd ref=\"12\"/><nd ref=\"6\"/>\n"
      "  <tag k=\"highway\" v=\"residential\"/><tag k=\"name\" v=\"High Street\"/>\n"
      "  <tag k=\"oneway\" v=\"yes\"/><tag k=\"maxspeed\" v=\"20 mph\"/>\n"
      "</way>\n"
      "<way id=\"103\"><nd ref=\"2\"/><nd ref=\"13\"/><nd ref=\"14\"/><nd ref=\"5\"/>\n"
      "  <tag k=\"highway\" v=\"residential\"/><tag k=\"oneway\" v=\"-1\"/>\n"
      "  <tag k=\"name\" v=\"Mill&apos;s Lane&quot;); DROP TABLE Links; --\"/>\n"
      "</way>\n"
      "<way id=\"104\"><nd ref=\"3\"/><nd ref=\"6\"/>\n"
      "  <tag k=\"highway\" v=\"service\"/><tag k=\"name\" v=\"Back Road\"/>\n"
      "</way>\n"
      "<way id=\"105\"><nd ref=\"1\"/><nd ref=\"4\"/>\n"
      "  <tag k=\"highway\" v=\"footway\"/><tag k=\"name\" v=\"Short Cut\"/>\n"
      "</way>\n");
  return xml;
}

// Link ID expected for way 103: its name lower-cased, with the apostrophe dropped while the quote,
// parenthesis, semicolons and dashes remain.
const char* const kLane = "mills lane\"); drop table links; --";
// Any highway value is included, with speed 40 where no maxspeed tag is present and the ID taken
// from the name tag. Back road and the lane carry no maxspeed, which is why they get 40.
const Texts kStreetRows = {"highway,*,40,name"};
// Drops way 105, so the footway from 1 to 4 never becomes a link.
const Texts kStreetExclusions = {"highway,footway"};

// A driver over a recording interface, with the OpenStreetMap file as the
// source of the next selection. Converting a network changes the point
// settings: they are put back after each test.
class OsmAdapterTest : public wuxtest::PointSettingsTest {
 protected:
  // Init runs before any test body touches the driver.
  OsmAdapterTest() {
    driver.Init();
    // Source kind 5 is the kind the OSM adapter reports, so source selection goes to that adapter.
    // The target is the recording one, whose log the tests read.
    intf.sourceKind = 5;
    intf.targetKind = TestDriver::kRecordingTarget;
  }

  // Replaces any earlier file, so a test can select again on new content. The next SourceFile
  // answer is the new path.
  void WriteFile(const std::string& xml) {
    file = std::make_unique<OsmFile>(xml);
    intf.sourceFile = file->path;
  }

  // The data type has to be set before SelectSource: the title shown and whether selection
  // succeeds both depend on it.
  TWuxOGR_target* Select(int dataType) {
    driver.set_DataType(dataType);
    return driver.SelectSource();
  }

  // Translates the selected source into a recording target.
  bool Run() { return driver.SelectTarget() != nullptr && driver.Translate(); }

  // Declaration order matters here. intf is built first because driver takes its address, and log
  // can bind to *driver.log only after driver exists.
  RecordingOGRintf intf;
  TestDriver driver{&intf};
  const TargetLog& log = *driver.log;
  std::unique_ptr<OsmFile> file;
};

// The adapter only reads: each target-side method refuses, and the driver will not pick it as a
// target.
TEST_F(OsmAdapterTest, ASourceOnlyThatAnnouncesItselfAndSpeaksInLongLat) {
  TWuxOGR_osm adapter(&driver);
  EXPECT_EQ(adapter.Kind(), 5);
  // Constructing the adapter announces it to the interface exactly once.
  EXPECT_EQ(intf.textsOf("OnOsmAdapter").size(), 1u);
  EXPECT_FALSE(adapter.OpenTarget());
  EXPECT_FALSE(adapter.OnTargetLayer(nullptr));
  EXPECT_FALSE(adapter.WriteFeature(nullptr));
  EXPECT_FALSE(adapter.FinishTarget());
  // Source coordinates are WGS84 longitude and latitude, so feature WKT reads x as lon and y as
  // lat.
  EXPECT_EQ(adapter.SourceCRS(), "+proj=longlat +ellps=WGS84 +datum=WGS84");
  EXPECT_EQ(adapter.TargetCRS(), OsmProj4Str());

  // Asking for kind 5 as a target yields no target, even though the adapter for that kind exists.
  intf.targetKind = 5;
  EXPECT_EQ(driver.SelectTarget(), nullptr);
  EXPECT_EQ(driver.KindName(&adapter), "OpenStreetMap");
}

// One selection scenario: the data type, how the file answer is set up, whether selection should
// succeed, and the title and caption expected in the rows prompt.
struct SelectionCase {
  const char* name;
  int dataType;
  const char* file;  // "" none chosen, "missing" a path that does not open
  // Expected result of Select and of driver.Source() alike.
  bool selected;
  const char* title;
  // Caption text passed with the rows title: "true" only for the points data type (0).
  const char* points;
};

class OsmSelectionTest : public OsmAdapterTest,
                         public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(OsmSelectionTest, TheFileIsAskedForAndReadForTheDataType) {
  const SelectionCase& c = GetParam();
  WriteFile(Shapes());
  intf.osmSource = "Ways";
  // "ok" keeps the path written by WriteFile. Any other value replaces it, so "" answers as if no
  // file was chosen.
  if (std::string(c.file) != "ok") intf.sourceFile = c.file;
  // Points at a name in the temporary directory that was never written, so opening it fails.
  if (std::string(c.file) == "missing") intf.sourceFile = file->dir.file("none.osm");
  EXPECT_EQ(Select(c.dataType) != nullptr, c.selected);
  // The title is shown exactly once, even in the cases where selection then fails.
  ASSERT_EQ(intf.callsOf("ShowOsmRowsTitle").size(), 1u);
  EXPECT_EQ(intf.callsOf("ShowOsmRowsTitle")[0].text, c.title);
  EXPECT_EQ(intf.callsOf("ShowOsmRowsTitle")[0].caption, c.points);
  // The file is asked for exactly once, with the prompt "Select OSM File" and an empty caption.
  ASSERT_EQ(intf.callsOf("SourceFile").size(), 1u);
  EXPECT_EQ(intf.callsOf("SourceFile")[0].text, "Select OSM File");
  EXPECT_EQ(intf.callsOf("SourceFile")[0].caption, "");
  EXPECT_EQ(driver.Source() != nullptr, c.selected);
}

// Contours (3) finds the file yet is not selected: only data types 0, 1, 2 and 5 are served. It is
// still shown the points title and asked for the file once.
INSTANTIATE_TEST_SUITE_P(
    Cases, OsmSelectionTest,
    ::testing::Values(
        SelectionCase{"Points", 0, "ok", true, kPointsTitle, "true"},
        SelectionCase{"Polygons", 1, "ok", true, kPointsTitle, "false"},
        SelectionCase{"Lines", 2, "ok", true, kPointsTitle, "false"},
        SelectionCase{"Network", 5, "ok", true, kNetworkTitle, "false"},
        SelectionCase{"NoFileChosen", 1, "", false, kPointsTitle, "false"},
        SelectionCase{"PointsFileMissing", 0, "missing", false, kPointsTitle, "true"},
        SelectionCase{"PolygonsFileMissing", 1, "missing", false, kPointsTitle, "false"},
        SelectionCase{"NetworkFileMissing", 5, "missing", false, kNetworkTitle, "false"},
        SelectionCase{"Contours", 3, "ok", false, kPointsTitle, "false"}),
    [](const auto& info) { return info.param.name; });

// One group scenario: the data type and OSM source read, the all-nodes flag, the included tag
// rows, and the single layer's geometry and features expected.
struct GroupCase {
  const char* name;
  int dataType;
  const char* source;
  bool allNodes;
  Texts rows;
  OGRwkbGeometryType geometry;
  // Every feature as "ID=WKT".
  Texts features;
};

class OsmGroupTest : public OsmAdapterTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(OsmGroupTest, TheGroupOfTheDataTypeAndSourceLeavesAsOneLayer) {
  const GroupCase& c = GetParam();
  WriteFile(Shapes());
  intf.osmSource = c.source;
  intf.allNodes = c.allNodes;
  intf.includedRows = c.rows;
  ASSERT_NE(Select(c.dataType), nullptr);
  ASSERT_TRUE(Run());
  ASSERT_EQ(log.layers.size(), 1u);
  EXPECT_EQ(log.layers[0].geometryType, c.geometry);
  // Every group layer carries exactly the fields ID and Value, whatever the tag rows name.
  EXPECT_EQ(log.layers[0].fields, (Texts{"ID", "Value"}));
  // The target CRS is set once, to the OSM projection, for the single layer.
  EXPECT_EQ(log.callsStarting("set_TargetCRSstr"), Texts{"set_TargetCRSstr " + OsmProj4Str()});
  Texts features;
  for (const auto& feature : log.features)
    features.push_back(Field(feature, "ID") + "=" + feature.wkt);
  EXPECT_EQ(features, c.features);
}

// Ring of nodes 1, 2, 3, 4, 1 written as lon lat: node 2 at lat 0, lon 4 becomes (4 0).
const char* const kSquare = "(0 0,4 0,4 4,0 4,0 0)";

// The third item of "building,*,name" names the ID tag, so the hall's ID is its name lower-cased,
// "hall". Rows without it fall back to the element id, as "14" shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, OsmGroupTest,
    ::testing::Values(
        GroupCase{"PolygonsOfWays",
                  1,
                  "Ways",
                  false,
                  {"building,*,name"},
                  wkbPolygon,
                  {std::string("hall=POLYGON ") + "(" + kSquare + ")"}},
        // The relation's outline joined from its two ways, with its hole.
        GroupCase{"PolygonsOfRelations",
                  1,
                  "Relations",
                  false,
                  {"building,*,name"},
                  wkbPolygon,
                  {std::string("yard=POLYGON (") + kSquare + ",(1 1,2 1,2 2,1 1))"}},
        // Only "Ways" and "Relations" name a source.
        GroupCase{
            "LowerCaseSourceReadsNothing", 1, "ways", false, {"building,*,name"}, wkbPolygon, {}},
        GroupCase{"LinesOfWays",
                  2,
                  "Ways",
                  false,
                  {"highway,*"},
                  wkbLineString,
                  {"14=LINESTRING (4 0,4 4)"}},
        GroupCase{"LinesMissingANodeLeftOut", 2, "Ways", true, {"highway,*"}, wkbLineString, {}},
        GroupCase{"Points", 0, "", false, {"amenity,*,name"}, wkbPoint, {"corner=POINT (9 8)"}}),
    [](const auto& info) { return info.param.name; });

// An interface that answers only the file kind and the file: no tag rows
// at all.
class FileOnlyIntf : public TOGRintf0 {
 public:
  // Kind 5 routes the source to the OSM adapter. Every other answer comes from the TOGRintf0
  // defaults, so no tag rows are included.
  int FileType(bool forSource) override { return forSource ? 5 : TestDriver::kRecordingTarget; }
  // Ignores the prompt and caption and always returns the stored path.
  std::string SourceFile(const std::string&, const std::string&) override { return path; }
  std::string OsmSource() override { return "Ways"; }

  std::string path;
};

// Selection and translation still succeed when no rows are included: one layer is written, holding
// no features.
TEST(OsmAdapter, WithoutTagRowsNothingIsSelectedAndTheLayerIsEmpty) {
  OsmFile file(Shapes());
  FileOnlyIntf intf;
  intf.path = file.path;
  TestDriver driver(&intf);
  driver.Init();
  driver.set_DataType(1);
  ASSERT_NE(driver.SelectSource(), nullptr);
  ASSERT_NE(driver.SelectTarget(), nullptr);
  ASSERT_TRUE(driver.Translate());
  ASSERT_EQ(driver.log->layers.size(), 1u);
  EXPECT_TRUE(driver.log->features.empty());
}

TEST_F(OsmAdapterTest, ANetworkLeavesAsNodesThenLinksWithDirectionsAndSpeeds) {
  WriteFile(Streets());
  // The exclusions drop the footway. Without them, the next test shows seven links.
  intf.includedRows = kStreetRows;
  intf.excludedRows = kStreetExclusions;
  ASSERT_NE(Select(5), nullptr);
  ASSERT_TRUE(Run());
  // Nodes are written before links, each as its own layer.
  ASSERT_EQ(log.layers.size(), 2u);
  EXPECT_EQ(log.layers[0].name, "Nodes");
  EXPECT_EQ(log.layers[0].geometryType, wkbPoint);
  EXPECT_EQ(log.layers[1].name, "Links");
  EXPECT_EQ(log.layers[1].geometryType, wkbLineString);
  const std::string crs = "set_TargetCRSstr " + OsmProj4Str();
  // The CRS is set once for each of the two layers.
  EXPECT_EQ(log.callsStarting("set_TargetCRSstr"), (Texts{crs, crs}));

  // Six nodes, then six links, each list in key order: each feature as its
  // fields' values.
  Texts features;
  // Flattens each feature into its six network fields joined by "|", so nodes and links can be
  // compared in one list.
  for (const auto& f : log.features) {
    std::string row;
    for (const char* name : {"ID", "Node1", "Node2", "Direction", "Speed", "SpeedUnits"}) {
      row += Field(f, name) + "|";
    }
    features.push_back(row);
  }
  // Units a freshly made link starts with. Links whose speed came from the row default rather than
  // a maxspeed tag keep this value.
  const std::string unitsOfANewLink = std::to_string(TGisLink(nullptr).get_speedUnits());

  // Features come in key order, so "back road" leads the links and the lane comes last. The 20 mph
  // street records units 1 and the 50 km/h street units 2. Direction 1 follows node order, 0 is
  // two-way, and -1 is the lane's reversed one-way.
  EXPECT_EQ(features, (Texts{"1||||||", "2||||||", "3||||||", "4||||||", "5||||||", "6||||||",
                             "back road|3|6|0|40|" + unitsOfANewLink + "|",
                             "high street|4|5|1|20|1|", "high street-2|5|6|1|20|1|",
                             "main street|1|2|0|50|2|", "main street-2|2|3|0|50|2|",
                             std::string(kLane) + "|2|5|-1|40|" + unitsOfANewLink + "|"}));
  // Both ends and the shape between them.
  ASSERT_EQ(log.features.size(), 12u);
  // Node 1 at lat 50, lon 10.
  EXPECT_EQ(log.features[0].wkt, "POINT (10 50)");
  // Feature 9 is "main street": node 1, shape node 11, then node 2.
  EXPECT_EQ(log.features[9].wkt, "LINESTRING (10 50,10.0005 50.0001,10.001 50.0)");
  // Feature 11 is the lane, stored in the way's node order 2, 13, 14, 5. Its Direction -1 is what
  // limits travel to 5 toward 2.
  EXPECT_EQ(log.features[11].wkt,
            "LINESTRING (10.001 50.0,10.0012 50.0004,10.0011 50.0007,10.001 50.001)");
}

TEST_F(OsmAdapterTest, SelectingAgainReadsAgainAndReplacesTheFirstConversion) {
  // An adapter of its own, so SelectData can be called on it directly, without going through
  // driver selection.
  TWuxOGR_osm adapter(&driver);
  intf.includedRows = kStreetRows;
  driver.set_DataType(5);
  WriteFile(Streets());
  ASSERT_TRUE(adapter.SelectData());
  // Seven links: the six streets plus the footway, since no exclusions are set here.
  EXPECT_EQ(adapter.NetConverter()->Network()->LinkList()->GetCount(), 7u);
  // The row value "*" also accepts the made-up highway value "x".
  WriteFile(
      OsmXml("<node id=\"1\" lat=\"0\" lon=\"0\"/><node id=\"2\" lat=\"0\" lon=\"1\"/>\n"
             "<way id=\"9\"><nd ref=\"1\"/><nd ref=\"2\"/>"
             "<tag k=\"highway\" v=\"x\"/></way>\n"));
  ASSERT_TRUE(adapter.SelectData());
  // The second read replaces the first network instead of adding to it: one link and two nodes.
  EXPECT_EQ(adapter.NetConverter()->Network()->LinkList()->GetCount(), 1u);
  EXPECT_EQ(adapter.NetConverter()->Network()->NodeList()->GetCount(), 2u);

  driver.set_DataType(1);
  intf.osmSource = "Ways";
  intf.includedRows = {"building,*"};
  WriteFile(Shapes());
  ASSERT_TRUE(adapter.SelectData());
  TGisPolygon0* found = nullptr;
  // With "building,*" and no ID tag, the hall is keyed by its way id "10".
  EXPECT_TRUE(adapter.PolyGroup()->PolyNav()->GetRec("10", &found));
  WriteFile(
      OsmXml("<node id=\"1\" lat=\"0\" lon=\"0\"/><node id=\"2\" lat=\"0\" lon=\"1\"/>\n"
             "<node id=\"3\" lat=\"1\" lon=\"1\"/>\n"
             "<way id=\"30\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/><nd ref=\"1\"/>"
             "<tag k=\"building\" v=\"shed\"/></way>\n"));
  ASSERT_TRUE(adapter.SelectData());
  // The polygon group is replaced as well, so only way 30 remains.
  EXPECT_EQ(adapter.PolyGroup()->PolyNav()->get_Count(), 1u);
  EXPECT_TRUE(adapter.PolyGroup()->PolyNav()->GetRec("30", &found));
}

// ---------------------------------------------------------------------------
// The road: an OpenStreetMap file through the exchange facade into a network
// database, read back from the file.

// A network database in a temporary directory and the network read back
// from it.
class OsmRoadStore {
 public:
  // Translates the file through a new facade into the directory's database
  // as the network of the name.
  bool Translate(const std::string& osmPath, const Texts& rows, const Texts& exclusions,
                 const std::string& name) {
    // The facade comes from the factory and is owned here, so it is destroyed when Translate
    // returns.
    std::unique_ptr<TWuxOGR_API0> api(Create_WuxOgrApi());
    // The flag is true only for the first row, matching the README call, which passes true for its
    // single row.
    for (std::size_t i = 0; i < rows.size(); ++i) api->add_TagRequired(rows[i], i == 0);
    for (std::size_t i = 0; i < exclusions.size(); ++i) {
      api->add_TagExclude(exclusions[i], i == 0);
    }
    api->set_DataType(gdtNetwork);
    // set_GroupName is called on the concrete TWuxOGR_API, which requires the factory to return
    // that type. The group name becomes the stored network's name, used by ReadBack.
    static_cast<TWuxOGR_API*>(api.get())->set_GroupName(name);
    // The chain stops at the first refusal, so Translate runs only when both the source and the
    // target directory are accepted.
    return api->set_SourceFile(TWuxOGR_API0::ftOsmFile, osmPath) &&
           api->set_TargetFile(TWuxOGR_API0::ftNetworkStore, dir.path().string()) &&
           api->Translate();
  }

  bool ReadBack(const std::string& name) {
    TGisNetworkIO io(&messenger);
    // set_Db returns 1 when the database opens. Any other value means nothing is read.
    if (io.NetDb()->set_Db(path) != 1) return false;
    return io.ReadNetwork(name, &stored.net, &stored.cells, &stored.drawing, true);
  }

  // Returns null when no link has the id, because link stays null if SearchList finds nothing.
  TGisLink* Link(const std::string& id) {
    TwuxLink* link = nullptr;
    stored.net.LinkList()->SearchList(id, &link, nullptr);
    return static_cast<TGisLink*>(link);
  }

  // The link IDs of the minimum path's report, in path order; empty when
  // there is no path.
  Texts MinPath(const std::string& from, const std::string& to) {
    TMinPath search(&stored.net, &messenger);
    // A failed search yields an empty list, which the tests use to assert that no path exists.
    if (!search.findMinPath(from, to, nullptr, false)) return {};
    Texts ids;
    std::istringstream report(search.ReportCVS());
    std::string line;
    while (std::getline(report, line)) {
      // For the line "Link, main street, ..." the id runs from index 6 to the next ", ", giving
      // "main street". With no later ", ", find returns npos and substr takes the rest of the
      // line. An id holding ", " would be cut short.
      if (line.rfind("Link, ", 0) == 0) ids.push_back(line.substr(6, line.find(", ", 6) - 6));
    }
    return ids;
  }

  // dir is declared before path so that the structure file is copied into a directory that already
  // exists.
  wuxtest::TempDir dir;
  std::string path = wuxtest::CopyStructureFile(dir, wuxtest::kNetworkStructure);
  wuxtest::RecordingMessenger messenger;
  // Filled by ReadBack: the network, its cells and its drawing.
  StoredNetwork stored;
};

// Protected inheritance gives the tests direct access to the store's Translate, ReadBack, Link,
// MinPath and stored members.
class OsmRoadTest : public wuxtest::PointSettingsTest, protected OsmRoadStore {
 protected:
  bool TranslateStreets() {
    // The file only needs to live through Translate, which reads it. ReadBack reads from the
    // database.
    OsmFile file(Streets());
    return Translate(file.path, kStreetRows, kStreetExclusions, "town") && ReadBack("town");
  }
};

TEST_F(OsmRoadTest, StreetsReachTheNetworkDatabaseWithDirectionsSpeedsAndShapes) {
  ASSERT_TRUE(TranslateStreets());
  EXPECT_EQ(stored.net.get_CRS(), OsmProj4Str());
  // Six junction nodes and six links. Shape nodes 11 to 14 are not nodes, and the footway is
  // excluded.
  ASSERT_EQ(stored.net.NodeList()->GetCount(), 6u);
  ASSERT_EQ(stored.net.LinkList()->GetCount(), 6u);

  struct Expected {
    std::string id, node1, node2;
    int direction;
    float speed;
    // A value of -1 is resolved below to unitsOfANewLink.
    int speedUnits;  // -1: not from a maxspeed tag, left as a new link has it
    std::vector<TPointXY> shape;
  };
  const int unitsOfANewLink = TGisLink(nullptr).get_speedUnits();
  const std::vector<Expected> expected = {
      {"main street", "1", "2", 0, 50, 2, {TPointXY(10.0005, 50.0001)}},
      {"main street-2", "2", "3", 0, 50, 2, {}},
      {"high street", "4", "5", 1, 20, 1, {}},
      {"high street-2", "5", "6", 1, 20, 1, {TPointXY(10.0015, 50.0011)}},
      {kLane, "2", "5", -1, 40, -1, {TPointXY(10.0012, 50.0004), TPointXY(10.0011, 50.0007)}},
      {"back road", "3", "6", 0, 40, -1, {}},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.id);
    TGisLink* link = Link(e.id);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->get_node1()->nodeid(), e.node1);
    EXPECT_EQ(link->get_node2()->nodeid(), e.node2);
    EXPECT_EQ(link->get_restrict(), e.direction);
    EXPECT_EQ(link->speed, e.speed);
    // The default speed 40 comes from the row, not from a tag, so those links keep the units a new
    // link has.
    EXPECT_EQ(link->get_speedUnits(), e.speedUnits < 0 ? unitsOfANewLink : e.speedUnits);
    const std::vector<TPointXY> shape = ShapeOf(link);
    ASSERT_EQ(shape.size(), e.shape.size());
    for (std::size_t i = 0; i < shape.size(); ++i) ExpectSamePoint(shape[i], e.shape[i], e.id);

    // The value is the length along the shape, in meters: more than the
    // chord wherever the shape bends.
    std::vector<TPointXY> line = {link->get_node1()->get_pt()};
    line.insert(line.end(), shape.begin(), shape.end());
    line.push_back(link->get_node2()->get_pt());
    double length = 0.0;
    for (std::size_t i = 1; i < line.size(); ++i) length += TPoint2D(line[i - 1]).Distance(line[i]);
    EXPECT_NEAR(link->get_value(), length, 1e-6 * length);
    // The shortest links span 0.001 degree of longitude at latitude 50, about 71 m, so each link
    // measures over 60 m.
    EXPECT_GT(length, 60.0);
    if (!shape.empty()) {
      // A bending shape must add at least 1 cm over the straight line between the ends.
      EXPECT_GT(length, TPoint2D(line.front()).Distance(line.back()) + 0.01);
    }
  }
}

TEST_F(OsmRoadTest, MinimumPathsOnTheStoredNetworkKeepToTheOneWayStreets) {
  ASSERT_TRUE(TranslateStreets());
  // Along high street and back down the lane, the way both run.
  EXPECT_EQ(MinPath("4", "1"), (Texts{"high street", kLane, "main street"}));
  // Nothing leads back: high street and the lane run the other way, and the
  // footway was excluded.
  EXPECT_EQ(MinPath("1", "4"), Texts{});
  EXPECT_EQ(MinPath("1", "5"), Texts{});
  // Main street and back road are two-way, so node 6 is reached from 1 along the bottom and up the
  // east side.
  EXPECT_EQ(MinPath("1", "6"), (Texts{"main street", "main street-2", "back road"}));
}

// The parameter is the grid size handed to WriteOsmGrid.
class OsmGridRoadTest : public wuxtest::PointSettingsTestP<int> {};

TEST_P(OsmGridRoadTest, AGridReachesTheDatabaseWithTheCountsItsWriterPredicts) {
  wuxtest::TempDir dir;
  const std::string gridPath = dir.file("grid.osm");
  // The returned grid holds the counts the writer predicts, which ExpectGridNetwork checks against
  // the stored network.
  const wuxtest::OsmGrid grid = wuxtest::WriteOsmGrid(gridPath, GetParam());
  OsmRoadStore store;
  // No exclusions, so every highway the writer emits is kept.
  ASSERT_TRUE(store.Translate(gridPath, {"highway,*"}, {}, "grid"));
  ASSERT_TRUE(store.ReadBack("grid"));
  wuxtest::ExpectGridNetwork(store.stored.net, grid);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OsmGridRoadTest, ::testing::Values(2, 7, 30));

// The README's example as it stands there.
bool StreetsToNetwork(const std::string& osmFile, const std::string& netDir) {
  // A stack object works the same as the factory instance.
  TWuxOGR_API api;                                 // or Create_WuxOgrApi()
  api.add_TagRequired("highway,*,30,name", true);  // key, value, speed, ID tag
  api.add_TagExclude("highway,footway", true);     // key, value
  api.set_DataType(gdtNetwork);
  api.set_GroupName("city");                                   // the network's name
  return api.set_SourceFile(TWuxOGR_API0::ftOsmFile, osmFile)  // read and converted here
         && api.set_TargetFile(TWuxOGR_API0::ftNetworkStore, netDir) && api.Translate();
}

// The network is stored under the README's name "city".
TEST_F(OsmRoadTest, TheReadmeExampleWritesTheStreetsAsANetwork) {
  OsmFile file(Streets());
  ASSERT_TRUE(StreetsToNetwork(file.path, dir.path().string()));
  ASSERT_TRUE(ReadBack("city"));
  EXPECT_EQ(stored.net.LinkList()->GetCount(), 6u);
  // The README row's default speed of 30 replaces the 40 that kStreetRows would give.
  EXPECT_EQ(Link("back road")->speed, 30.0f);
  EXPECT_EQ(MinPath("4", "1"), (Texts{"high street", kLane, "main street"}));
}

// ---------------------------------------------------------------------------
// Nodes whose coordinates are not finite numbers.

// The square of Shapes() with a node 5 on its east side whose latitude is
// not a number; two cafes without a place and one with.
const std::string& ShapesWithBadNodes() {
  // Node 5 sits in ways 10, 11 and 14. Node 8's empty longitude and node 9's infinite latitude
  // make two of the three cafes unplaceable. Node 6 (-inf) is in nothing and is never counted.
  static const std::string xml = OsmXml(
      "<node id=\"1\" lat=\"0\" lon=\"0\"/>\n"
      "<node id=\"2\" lat=\"0\" lon=\"4\"/>\n"
      "<node id=\"3\" lat=\"4\" lon=\"4\"/>\n"
      "<node id=\"4\" lat=\"4\" lon=\"0\"/>\n"
      "<node id=\"5\" lat=\"nan\" lon=\"4\"/>\n"
      "<node id=\"6\" lat=\"-inf\" lon=\"4\"/>\n"
      "<node id=\"7\" lat=\"8\" lon=\"9\"><tag k=\"amenity\" v=\"cafe\"/></node>\n"
      "<node id=\"8\" lat=\"8\" lon=\"\"><tag k=\"amenity\" v=\"cafe\"/></node>\n"
      "<node id=\"9\" lat=\"inf\" lon=\"9\"><tag k=\"amenity\" v=\"cafe\"/></node>\n"
      "<way id=\"10\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"5\"/><nd ref=\"3\"/><nd ref=\"4\"/>"
      "<nd ref=\"1\"/>\n"
      "  <tag k=\"building\" v=\"yes\"/>\n"
      "</way>\n"
      "<way id=\"11\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"5\"/><nd ref=\"3\"/></way>\n"
      "<way id=\"12\"><nd ref=\"1\"/><nd ref=\"4\"/><nd ref=\"3\"/></way>\n"
      "<way id=\"14\"><nd ref=\"2\"/><nd ref=\"5\"/><nd ref=\"3\"/>\n"
      "  <tag k=\"highway\" v=\"path\"/>\n"
      "</way>\n"
      "<relation id=\"20\">\n"
      "  <member type=\"way\" ref=\"11\" role=\"outer\"/>\n"
      "  <member type=\"way\" ref=\"12\" role=\"outer\"/>\n"
      "  <tag k=\"type\" v=\"multipolygon\"/><tag k=\"building\" v=\"yes\"/>\n"
      "</relation>\n");
  return xml;
}

struct BadNodeCase {
  const char* name;
  int dataType;
  const char* source;
  Texts rows;
  // Count expected in the single skip message.
  int skipped;
  // Every feature as "ID=WKT".
  Texts features;
};

// Lets gtest print a case by its name rather than dumping the struct's bytes.
void PrintTo(const BadNodeCase& c, std::ostream* out) {
  *out << c.name;
}

class OsmBadNodeTest : public OsmAdapterTest, public ::testing::WithParamInterface<BadNodeCase> {};

// Node 6 belongs to no way and no point: it is never counted.
TEST_P(OsmBadNodeTest, NodesWithoutAFinitePlaceAreLeftOutWithOneMessage) {
  const BadNodeCase& c = GetParam();
  WriteFile(ShapesWithBadNodes());
  intf.osmSource = c.source;
  intf.includedRows = c.rows;
  ASSERT_NE(Select(c.dataType), nullptr);
  // Singular for one skipped node, plural otherwise.
  const std::string nodes = c.skipped == 1 ? " node" : " nodes";
  // The message is sent during selection, before Run, and ends in "\r".
  EXPECT_EQ(intf.textsOf("Message"), Texts{std::to_string(c.skipped) + nodes + " of " + file->path +
                                           " skipped: a coordinate is not a finite number\r"});
  ASSERT_TRUE(Run());
  Texts features;
  for (const auto& feature : log.features)
    features.push_back(Field(feature, "ID") + "=" + feature.wkt);
  EXPECT_EQ(features, c.features);
  // No recorded call may contain the text "nan" or "inf", so no non-finite value reaches the
  // target.
  for (const std::string& call : log.calls) {
    EXPECT_EQ(call.find("nan"), std::string::npos) << call;
    EXPECT_EQ(call.find("inf"), std::string::npos) << call;
  }
}

// Dropping node 5 leaves way 10's ring as the plain square and way 14 as 2 to 3. Only the network
// case writes nodes, and only 2 and 3, the ends of the one highway; the points case skips cafes 8
// and 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, OsmBadNodeTest,
    ::testing::Values(BadNodeCase{"Points", 0, "", {"amenity,*"}, 2, {"7=POINT (9 8)"}},
                      BadNodeCase{"PolygonsOfWays",
                                  1,
                                  "Ways",
                                  {"building,*"},
                                  1,
                                  {std::string("10=POLYGON (") + kSquare + ")"}},
                      BadNodeCase{"PolygonsOfRelations",
                                  1,
                                  "Relations",
                                  {"building,*"},
                                  1,
                                  {std::string("20=POLYGON (") + kSquare + ")"}},
                      BadNodeCase{
                          "LinesOfWays", 2, "Ways", {"highway,*"}, 1, {"14=LINESTRING (4 0,4 4)"}},
                      BadNodeCase{"Network",
                                  5,
                                  "",
                                  {"highway,*"},
                                  1,
                                  {"2=POINT (4 0)", "3=POINT (4 4)", "14=LINESTRING (4 0,4 4)"}}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Ids and references holding a byte XML does not allow.

// The square of Shapes() as a building, as a relation and as the way 14 on
// its east side; a cafe. Each comes again under its id followed by a zero
// byte (and the way 15 names a node so), which must neither be read nor
// hide what it follows.
const std::string& ShapesWithMalformedIds() {
  // Built once in a lambda. The zero byte is kept in a std::string: once concatenation switches to
  // std::string, the byte is carried along, whereas inside a literal it would end the C string.
  static const std::string xml = [] {
    const std::string zero(1, '\0');
    return OsmXml(
        "<node id=\"1\" lat=\"0\" lon=\"0\"/>\n"
        "<node id=\"2\" lat=\"0\" lon=\"4\"/>\n"
        "<node id=\"3\" lat=\"4\" lon=\"4\"/>\n"
        "<node id=\"4\" lat=\"4\" lon=\"0\"/>\n"
        "<node id=\"7" +
        zero +
        "x\" lat=\"1\" lon=\"1\"><tag k=\"amenity\" v=\"cafe\"/></node>\n"
        "<node id=\"7\" lat=\"8\" lon=\"9\"><tag k=\"amenity\" v=\"cafe\"/></node>\n"
        "<way id=\"10" +
        zero +
        "x\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/><nd ref=\"4\"/>"
        "<nd ref=\"1\"/><tag k=\"building\" v=\"yes\"/></way>\n"
        "<way id=\"10\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/><nd ref=\"4\"/>"
        "<nd ref=\"1\"/><tag k=\"building\" v=\"yes\"/></way>\n"
        "<way id=\"11\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/></way>\n"
        "<way id=\"12\"><nd ref=\"3\"/><nd ref=\"4\"/><nd ref=\"1\"/></way>\n"
        "<way id=\"14\"><nd ref=\"2\"/><nd ref=\"3\"/><tag k=\"highway\" v=\"path\"/></way>\n"
        "<way id=\"15\"><nd ref=\"3\"/><nd ref=\"4" +
        zero +
        "\"/>"
        "<tag k=\"highway\" v=\"path\"/></way>\n"
        "<relation id=\"20" +
        zero +
        "x\"><member type=\"way\" ref=\"11\" role=\"outer\"/>\n"
        "<member type=\"way\" ref=\"12\" role=\"outer\"/><tag k=\"type\" v=\"multipolygon\"/>\n"
        "</relation>\n"
        "<relation id=\"20\"><member type=\"way\" ref=\"11\" role=\"outer\"/>\n"
        "<member type=\"way\" ref=\"12\" role=\"outer\"/><tag k=\"type\" v=\"multipolygon\"/>\n"
        "</relation>\n");
  }();
  return xml;
}

using MalformedIdCase = BadNodeCase;

class OsmMalformedIdTest : public OsmAdapterTest,
                           public ::testing::WithParamInterface<MalformedIdCase> {};

TEST_P(OsmMalformedIdTest, ElementsAreLeftOutWithOneMessage) {
  const MalformedIdCase& c = GetParam();
  WriteFile(ShapesWithMalformedIds());
  intf.osmSource = c.source;
  intf.includedRows = c.rows;
  ASSERT_NE(Select(c.dataType), nullptr);
  const std::string elements = c.skipped == 1 ? " element" : " elements";
  EXPECT_EQ(intf.textsOf("Message"),
            Texts{std::to_string(c.skipped) + elements + " of " + file->path +
                  " skipped: an id or a reference holds a byte XML does not allow\r"});
  ASSERT_TRUE(Run());
  Texts features;
  for (const auto& feature : log.features)
    features.push_back(Field(feature, "ID") + "=" + feature.wkt);
  EXPECT_EQ(features, c.features);
}

// The relations here carry only type=multipolygon, so that row selects them. In the network case,
// way 15 is left out whole, so node 4 becomes no network node.
INSTANTIATE_TEST_SUITE_P(
    Cases, OsmMalformedIdTest,
    ::testing::Values(MalformedIdCase{"Points", 0, "", {"amenity,*"}, 1, {"7=POINT (9 8)"}},
                      MalformedIdCase{"PolygonsOfWays",
                                      1,
                                      "Ways",
                                      {"building,*"},
                                      1,
                                      {std::string("10=POLYGON (") + kSquare + ")"}},
                      MalformedIdCase{"PolygonsOfRelations",
                                      1,
                                      "Relations",
                                      {"type,multipolygon"},
                                      1,
                                      {std::string("20=POLYGON (") + kSquare + ")"}},
                      MalformedIdCase{
                          "Network",
                          5,
                          "",
                          {"highway,*"},
                          1,
                          {"2=POINT (4 0)", "3=POINT (4 4)", "14=LINESTRING (4 0,4 4)"}}),
    [](const auto& info) { return info.param.name; });

// A file with nothing to skip sends no message at all.
TEST_F(OsmAdapterTest, AFileWithoutBadNodesShowsNoMessage) {
  WriteFile(Shapes());
  intf.osmSource = "Ways";
  intf.includedRows = {"building,*"};
  ASSERT_NE(Select(1), nullptr);
  EXPECT_TRUE(intf.textsOf("Message").empty());
}

// Relation 20 closes; 21 names a way the file does not hold and 22 only half
// a ring: both are left out, counted in one message.
TEST_F(OsmAdapterTest, RelationsWhoseWaysDoNotCloseAreLeftOutWithOneMessage) {
  WriteFile(OsmXml(
      "<node id=\"1\" lat=\"0\" lon=\"0\"/><node id=\"2\" lat=\"0\" lon=\"4\"/>\n"
      "<node id=\"3\" lat=\"4\" lon=\"4\"/><node id=\"4\" lat=\"4\" lon=\"0\"/>\n"
      "<way id=\"11\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/></way>\n"
      "<way id=\"12\"><nd ref=\"3\"/><nd ref=\"4\"/><nd ref=\"1\"/></way>\n"
      "<relation id=\"20\"><member type=\"way\" ref=\"11\" role=\"outer\"/>\n"
      "<member type=\"way\" ref=\"12\" role=\"outer\"/><tag k=\"type\" v=\"multipolygon\"/>\n"
      "</relation>\n"
      "<relation id=\"21\"><member type=\"way\" ref=\"11\" role=\"outer\"/>\n"
      "<member type=\"way\" ref=\"13\" role=\"outer\"/><tag k=\"type\" v=\"multipolygon\"/>\n"
      "</relation>\n"
      "<relation id=\"22\"><member type=\"way\" ref=\"12\" role=\"outer\"/>\n"
      "<tag k=\"type\" v=\"multipolygon\"/></relation>\n"));
  intf.osmSource = "Relations";
  intf.includedRows = {"type,multipolygon"};
  ASSERT_NE(Select(1), nullptr);
  // Relation 21 refers to the missing way 13 and 22 holds only half a ring. Both are counted in
  // one plural message.
  EXPECT_EQ(intf.textsOf("Message"), Texts{"2 relations of " + file->path +
                                           " skipped: ways that do not close into rings\r"});
  ASSERT_TRUE(Run());
  Texts features;
  for (const auto& feature : log.features)
    features.push_back(Field(feature, "ID") + "=" + feature.wkt);
  EXPECT_EQ(features, Texts{std::string("20=POLYGON (") + kSquare + ")"});
}

// A shape node and a junction without a place: the network database gets
// neither, and every place it holds is finite.
TEST_F(OsmRoadTest, NodesWithoutAFinitePlaceNeverReachTheNetworkDatabase) {
  // A copy, so the static Streets text stays unchanged for other tests.
  std::string xml = Streets();
  // Sets node 13, a shape point of the lane, to latitude nan. The second pattern matches only node
  // 6, the last junction before node 11, and gives it longitude inf.
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"lat=\"50.0004\"", "lat=\"nan\""},
        {"lon=\"10.002\"/>\n<node id=\"11\"", "lon=\"inf\"/>\n<node id=\"11\""}}) {
    const std::size_t at = xml.find(from);
    // Fails loudly if Streets stops holding the text being replaced.
    ASSERT_NE(at, std::string::npos) << from;
    xml.replace(at, from.size(), to);
  }
  OsmFile file(xml);
  ASSERT_TRUE(Translate(file.path, kStreetRows, kStreetExclusions, "town"));
  ASSERT_TRUE(ReadBack("town"));

  TwuxNode* found = nullptr;
  // Junction 6 has no finite place, so it is absent from the stored network.
  EXPECT_FALSE(stored.net.NodeList()->SearchList("6", &found, nullptr));
  EXPECT_GT(stored.net.NodeList()->GetCount(), 0u);
  // Every stored node must have finite x and y.
  TGisNodeList nodes = stored.net.GisNodeList();
  for (TGisNode* node = nodes.GetFirst(); node != nullptr; node = nodes.GetNext(node)) {
    EXPECT_TRUE(std::isfinite(node->get_pt().getX()) && std::isfinite(node->get_pt().getY()))
        << node->nodeid();
  }
  ASSERT_NE(Link(kLane), nullptr);
  const std::vector<TPointXY> shape = ShapeOf(Link(kLane));
  // Of the lane's shape points 13 and 14, only 14 remains.
  ASSERT_EQ(shape.size(), 1u);
  ExpectSamePoint(shape[0], TPointXY(10.0011, 50.0007), kLane);
}

}  // namespace
