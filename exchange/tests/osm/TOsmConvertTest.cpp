/*
 * Tests the OpenStreetMap converters end to end: each test writes a small OSM document into a
 * temporary file, runs ReadOsmData and then the matching *_Main step, and inspects the resulting
 * network, polygon group or point group. The network tests cover cutting ways at shared nodes,
 * shape points, link keys, direction and speed tags, tag rows and global point settings. The
 * polygon tests cover joining relation member ways into an outline and holes, and skipping
 * incomplete relations or ways. The last test builds random files and requires the stock converter
 * and a subclass that searches the node list to build the same network.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "OsmAreaRings.h"
#include "OsmGridWriter.h"
#include "OsmTestFiles.h"
#include "PointSettingsTest.h"
#include "TGisNetwork.h"
#include "TMultiLine.h"
#include "TOsmConvert.h"
#include "TPoint2D.h"

namespace {

using wuxtest::OsmFile;
using wuxtest::OsmXml;

// Nodes 1 to 9 on a 3 × 3 grid: node n at (n % 3, n / 3).
std::string GridNodes() {
  std::string text;
  for (int n = 1; n <= 9; ++n) {
    text += "<node id=\"" + std::to_string(n) + "\" lat=\"" + std::to_string(n / 3) + "\" lon=\"" +
            std::to_string(n % 3) + "\"/>\n";
  }
  return text;
}

// Builds a way element with one nd reference per node id, in the given order, followed by the tag
// lines passed in.
std::string Way(const std::string& id, const std::vector<int>& nodes, const std::string& tags) {
  std::string text = "<way id=\"" + id + "\">\n";
  for (int n : nodes) text += "  <nd ref=\"" + std::to_string(n) + "\"/>\n";
  return text + tags + "</way>\n";
}

std::string Tag(const std::string& k, const std::string& v) {
  return "  <tag k=\"" + k + "\" v=\"" + v + "\"/>\n";
}

// One link's end-node keys, shape-point count, restriction (direction), speed and speed unit, so
// tests can compare links by key.
struct LinkSummary {
  std::string node1;
  std::string node2;
  unsigned shapePoints;
  int direction;
  float speed;
  int speedUnits;
};

// Links are keyed by their link key in a std::map, so the result is in key order, not list order.
// A duplicate key would keep only the last link.
std::map<std::string, LinkSummary> Links(TGisNetwork* network) {
  std::map<std::string, LinkSummary> links;
  TGisLinkList list = network->GisLinkList();
  for (TGisLink* link = list.GetFirst(); link != nullptr; link = list.GetNext(link)) {
    links[link->getkey()] = {link->get_node1()->getkey(),
                             link->get_node2()->getkey(),
                             link->get_multiline()->PtNav()->get_Count(),
                             link->get_restrict(),
                             link->speed,
                             link->get_speedUnits()};
  }
  return links;
}

// A fixture for network conversions; it derives from PointSettingsTest because conversion changes
// TPoint2D's static settings.
class OsmToNetTest : public wuxtest::PointSettingsTest {
 protected:
  // The default row keeps every highway way, leaves the speed column empty and takes link keys
  // from the name tag. The helper uses EXPECT rather than ASSERT so that it can still return the
  // network.
  TGisNetwork* Convert(const std::string& xml, std::vector<std::string> rows = {"highway,*,,name"},
                       std::vector<std::string> excluded = {}) {
    // The file is held in a member so its temporary directory outlives the conversion. A second
    // call replaces it.
    file = std::make_unique<OsmFile>(xml);
    EXPECT_TRUE(converter.ReadOsmData(file->path, &rows, &excluded));
    EXPECT_TRUE(converter.OsmToNet_Main());
    return converter.Network();
  }

  std::unique_ptr<OsmFile> file;
  TOsmToNet converter;
};

// On the grid, way 1 runs 3-4-5 along lat 1 and way 2 runs 1-4-7 along lon 1, so both share node
// 4. Each way splits there into two links keyed by its lowercased name, with "-2" added to the
// second piece.
TEST_F(OsmToNetTest, CrossingWaysAreCutAtTheirSharedNode) {
  TGisNetwork* net =
      Convert(OsmXml(GridNodes() + Way("1", {3, 4, 5}, Tag("highway", "a") + Tag("name", "West")) +
                     Way("2", {1, 4, 7}, Tag("highway", "b") + Tag("name", "North"))));
  auto links = Links(net);
  ASSERT_EQ(links.size(), 4u);
  EXPECT_EQ(links["west"].node1, "3");
  EXPECT_EQ(links["west"].node2, "4");
  EXPECT_EQ(links["west-2"].node1, "4");
  EXPECT_EQ(links["west-2"].node2, "5");
  EXPECT_EQ(links["north"].node2, "4");
  EXPECT_EQ(links["north-2"].node2, "7");
  // The five network nodes are the ways' ends and their crossing: 3, 5, 1, 7 and 4.
  EXPECT_EQ(net->NodeList()->GetCount(), 5u);
  EXPECT_EQ(net->get_CRS(), OsmProj4Str());
}

// The nodes 1, 2, 5 and 8 lie at (1,0), (2,0), (2,1) and (2,2). In plane terms the path is 1+1+1 =
// 3, while the chord from (1,0) to (2,2) is about 2.24, which is why the 1.2 factor separates the
// two.
TEST_F(OsmToNetTest, InnerNodesBecomeShapePointsAndValuesFollowTheShape) {
  // 1 - 2 - 5 - 8: no junction inside, so one link with two shape points.
  TGisNetwork* net =
      Convert(OsmXml(GridNodes() + Way("1", {1, 2, 5, 8}, Tag("highway", "a"))), {"highway,*"});
  auto links = Links(net);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links["1"].node1, "1");
  EXPECT_EQ(links["1"].node2, "8");
  // Only the inner nodes 2 and 5 count as shape points. The end nodes are held by node1 and node2.
  EXPECT_EQ(links["1"].shapePoints, 2u);
  TGisLink* link = net->GisLinkList().GetFirst();
  TMultiLine* line = link->toMultiLine();
  EXPECT_EQ(line->PtNav()->get_Count(), 4u);
  // The value (a length here) runs along the shape, well beyond the chord.
  TMultiLine chord;
  chord.AddPt(1.0, 0.0);
  chord.AddPt(2.0, 2.0);
  EXPECT_GT(line->CalcLength(), 1.2 * chord.CalcLength());
  // The link's value is compared with a relative tolerance because the length is floating point.
  EXPECT_NEAR(link->get_value(), line->CalcLength(), 1e-9 * line->CalcLength());
}

// Way 2 closes on itself (4-5-8-4), and way 3 has a single node, so it cannot form a link.
TEST_F(OsmToNetTest, SingleWaysRingsAndOneNodeWays) {
  TGisNetwork* net = Convert(
      OsmXml(GridNodes() + Way("1", {1, 2}, Tag("highway", "a")) +
             Way("2", {4, 5, 8, 4}, Tag("highway", "ring")) + Way("3", {9}, Tag("highway", "dot"))),
      {"highway,*"});
  auto links = Links(net);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links["1"].node1, "1");
  EXPECT_EQ(links["1"].node2, "2");
  EXPECT_EQ(links["2"].node1, "4");
  // A closed ring becomes one link that starts and ends at node 4, with nodes 5 and 8 as its shape
  // points.
  EXPECT_EQ(links["2"].node2, "4");
  EXPECT_EQ(links["2"].shapePoints, 2u);
  // The network holds nodes 1, 2 and 4. The one-node way adds neither a link nor node 9.
  EXPECT_EQ(net->NodeList()->GetCount(), 3u);
}

TEST_F(OsmToNetTest, LinkKeysStayUniqueAcrossWays) {
  // Way "x" splits at 4 into "x" and "x-2"; the way named "x-2" must not
  // collide with that second piece.
  TGisNetwork* net =
      Convert(OsmXml(GridNodes() + Way("1", {3, 4, 5}, Tag("highway", "a") + Tag("name", "x")) +
                     Way("2", {4, 1}, Tag("highway", "a") + Tag("name", "x-2"))));
  auto links = Links(net);
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links.count("x"), 1u);
  EXPECT_EQ(links.count("x-2"), 1u);
  // Way "x" yields "x" and "x-2". The way named "x-2" then needs another key, and the three
  // distinct keys show that a numbered suffix is added instead of overwriting a link.
  EXPECT_EQ(links.count("x-2-1"), 1u);
}

// The second row's columns are tag, value, speed 12.5, an empty id tag, then a direction "1" and a
// layer "roads".
TEST_F(OsmToNetTest, DirectionsAndSpeeds) {
  TGisNetwork* net =
      Convert(OsmXml(GridNodes() + Way("1", {1, 2}, Tag("highway", "a") + Tag("oneway", "yes")) +
                     Way("2", {4, 5},
                         Tag("highway", "a") + Tag("oneway", "-1") + Tag("maxspeed", "50 km/h")) +
                     Way("3", {7, 8}, Tag("highway", "motorway_link") + Tag("maxspeed", "40 mph")) +
                     Way("4", {3, 6}, Tag("highway", "motorway_link") + Tag("oneway", "no")) +
                     Way("5", {9, 6}, Tag("service", "yes"))),
              {"highway,*", "service,yes,12.5,,1,roads"});
  auto links = Links(net);
  ASSERT_EQ(links.size(), 5u);
  // oneway=yes gives 1. No maxspeed tag leaves the row's default speed of 30, since "highway,*"
  // has no speed column.
  EXPECT_EQ(links["1"].direction, 1);
  EXPECT_FLOAT_EQ(links["1"].speed, 30.0f);
  EXPECT_EQ(links["2"].direction, -1);
  EXPECT_FLOAT_EQ(links["2"].speed, 50.0f);
  // "50 km/h" is stored as 50 with speed unit 2.
  EXPECT_EQ(links["2"].speedUnits, 2);
  // A motorway_link with no oneway tag still comes out one-way (1), while "oneway=no" on way 4
  // brings it back to 0. "40 mph" gives speed unit 1.
  EXPECT_EQ(links["3"].direction, 1);
  EXPECT_EQ(links["3"].speedUnits, 1);
  EXPECT_EQ(links["4"].direction, 0);
  // The direction and layer columns change nothing.
  EXPECT_EQ(links["5"].direction, 0);
  // The row's speed column sets the speed. With no maxspeed tag, the unit matches that of the
  // untagged default on link 1.
  EXPECT_FLOAT_EQ(links["5"].speed, 12.5f);
  EXPECT_EQ(links["5"].speedUnits, links["1"].speedUnits);
}

// The static settings are first set away from the values the conversion is expected to leave, so
// the assertions show that building the network writes them.
TEST_F(OsmToNetTest, BuildingSetsMetersLongLatAndFlipY) {
  TPoint2D::setDistUnits(1);
  TPoint2D::longlat = false;
  TPoint2D::flipy = false;
  Convert(OsmXml(GridNodes() + Way("1", {1, 2}, Tag("highway", "a"))));
  EXPECT_EQ(TPoint2D::distUnits, 0);
  EXPECT_TRUE(TPoint2D::longlat);
  EXPECT_TRUE(TPoint2D::flipy);
}

// ReadOsmData reports the missing file, yet OsmToNet_Main still succeeds and yields a network with
// no links. A null excluded list is also accepted.
TEST_F(OsmToNetTest, MissingFileFailsWithAnEmptyNetwork) {
  wuxtest::TempDir dir;
  std::vector<std::string> rows = {"highway,*"};
  EXPECT_FALSE(converter.ReadOsmData(dir.file("none.osm"), &rows, nullptr));
  EXPECT_TRUE(converter.OsmToNet_Main());
  EXPECT_EQ(converter.Network()->LinkList()->GetCount(), 0u);
}

// Spaces around fields are trimmed (" primary", " ref"), an empty speed falls back to 30, and the
// empty second row ends the list, so "building,*" is never read.
TEST_F(OsmToNetTest, RowsStopAtTheFirstEmptyRow) {
  std::vector<std::string> rows = {"highway, primary, , ref", "", "building,*"};
  converter.setTags(&rows, nullptr);
  ASSERT_EQ(converter.IncludedRows().size(), 1u);
  EXPECT_EQ(converter.IncludedRows()[0].value, "primary");
  EXPECT_FLOAT_EQ(converter.IncludedRows()[0].speed, 30.0f);
  EXPECT_EQ(converter.IncludedRows()[0].idTag, "ref");
}

// Each parameter is a grid size passed to WriteOsmGrid, and ExpectGridNetwork checks counts
// against what the writer reports.
class OsmGridTest : public wuxtest::PointSettingsTestP<int> {};

TEST_P(OsmGridTest, GridGivesTheNodesAndLinksItsWriterPredicts) {
  wuxtest::TempDir dir;
  std::string path = dir.file("grid.osm");
  wuxtest::OsmGrid grid = wuxtest::WriteOsmGrid(path, GetParam());
  TOsmToNet converter;
  std::vector<std::string> rows = {"highway,*"};
  ASSERT_TRUE(converter.ReadOsmData(path, &rows, nullptr));
  ASSERT_TRUE(converter.OsmToNet_Main());
  wuxtest::ExpectGridNetwork(*converter.Network(), grid);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OsmGridTest, ::testing::Values(2, 5, 20));

// ---------------------------------------------------------------------------

std::string RingNodes() {
  // An outer square 1-2-3-4 and an inner square 5-6-7-8.
  return "<node id=\"1\" lat=\"0\" lon=\"0\"/><node id=\"2\" lat=\"0\" lon=\"10\"/>\n"
         "<node id=\"3\" lat=\"10\" lon=\"10\"/><node id=\"4\" lat=\"10\" lon=\"0\"/>\n"
         "<node id=\"5\" lat=\"2\" lon=\"2\"/><node id=\"6\" lat=\"2\" lon=\"8\"/>\n"
         "<node id=\"7\" lat=\"8\" lon=\"8\"/><node id=\"8\" lat=\"8\" lon=\"2\"/>\n";
}

// Builds a relation member that always refers to a way, with the given role.
std::string Member(const std::string& ref, const std::string& role) {
  return "  <member type=\"way\" ref=\"" + ref + "\" role=\"" + role + "\"/>\n";
}

// Every relation built here has id 100 and the tags type=multipolygon and name=Park. Its polygon
// ID comes out lowercased as "park".
std::string Relation(const std::string& members) {
  return "<relation id=\"100\">\n" + members + Tag("type", "multipolygon") + Tag("name", "Park") +
         "</relation>\n";
}

struct RingCase {
  const char* name;
  std::string ways;
  std::string members;
};

// Outline and holes of a polygon as node-coordinate texts.
std::string PointsText(TGisPolygon0* polygon) {
  // Each coordinate is cast to int, which truncates. The ring nodes all lie on whole degrees, so
  // no precision is lost in the text.
  std::string text;
  auto* nav = polygon->PtNav();
  for (bool ok = nav->GotoFirst(); ok; ok = nav->GotoNext()) {
    TPointXY pt = nav->GetData()->getPtVal();
    text += "(" + std::to_string(static_cast<int>(pt.getX())) + "," +
            std::to_string(static_cast<int>(pt.getY())) + ")";
  }
  return text;
}

class RelationRingTest : public ::testing::TestWithParam<RingCase> {};

// Whatever the order of the ways, the order of the members or the direction of the pieces, the
// relation must give one polygon with the outer square as outline and the inner square as its
// single hole.
TEST_P(RelationRingTest, RingsAreJoinedByTheirSharedEnds) {
  const RingCase& c = GetParam();
  OsmFile file(OsmXml(RingNodes() + c.ways + Relation(c.members)));
  TOsmToPolys_Relations converter;
  std::vector<std::string> rows = {"type,multipolygon,name"};
  ASSERT_TRUE(converter.ReadOsmData(file.path, &rows, nullptr));
  // The second argument is the flag that skips relations missing ways or nodes. All ways and nodes
  // are present in these cases.
  ASSERT_TRUE(converter.OsmToPolys_Main(gdtPolygons, true));
  auto* polys = converter.PolyGroup()->PolyNav();
  ASSERT_EQ(polys->get_Count(), 1u);
  ASSERT_TRUE(polys->GotoFirst());
  TGisPolygon0* polygon = polys->GetData();
  EXPECT_EQ(polygon->PolyID(), "park");
  EXPECT_EQ(PointsText(polygon), "(0,0)(10,0)(10,10)(0,10)(0,0)");
  auto* holes = polygon->ExcludePolys();
  ASSERT_EQ(holes->get_Count(), 1u);
  ASSERT_TRUE(holes->GotoFirst());
  EXPECT_EQ(PointsText(holes->GetData()), "(2,2)(8,2)(8,8)(2,8)(2,2)");
  EXPECT_EQ(converter.PolyGroup()->get_CRSstr(), OsmProj4Str());
}

// SplitAndReversed has way 11 (1-4-3) ending where way 10 ends, so it must be reversed to close
// the ring. The mixed case lists ways out of member order and gives member 11 an empty role, which
// still joins the outline.
INSTANTIATE_TEST_SUITE_P(
    Rings, RelationRingTest,
    ::testing::Values(
        RingCase{"WholeRings", Way("10", {1, 2, 3, 4, 1}, "") + Way("20", {5, 6, 7, 8, 5}, ""),
                 Member("10", "outer") + Member("20", "inner")},
        RingCase{"SplitInOrder",
                 Way("10", {1, 2, 3}, Tag("highway", "x")) + Way("11", {3, 4, 1}, "") +
                     Way("20", {5, 6, 7}, "") + Way("21", {7, 8, 5}, ""),
                 Member("10", "outer") + Member("11", "outer") + Member("20", "inner") +
                     Member("21", "inner")},
        RingCase{"SplitAndReversed",
                 Way("10", {1, 2, 3}, "") + Way("11", {1, 4, 3}, "") + Way("20", {5, 6, 7}, "") +
                     Way("21", {5, 8, 7}, ""),
                 Member("10", "outer") + Member("11", "outer") + Member("20", "inner") +
                     Member("21", "inner")},
        RingCase{"MembersBeforeWaysAndMixed",
                 Way("12", {4, 1}, "") + Way("21", {8, 7}, "") + Way("11", {3, 4}, "") +
                     Way("10", {1, 2, 3}, "") + Way("20", {5, 6, 7}, "") + Way("22", {8, 5}, ""),
                 Member("20", "inner") + Member("10", "outer") + Member("21", "inner") +
                     Member("12", "outer") + Member("22", "inner") + Member("11", "")}),
    [](const auto& info) { return std::string(info.param.name); });

// Ways handed one by one to a relations converter's AddWay, each given as
// key, role and node ids; the nodes are those of RingNodes.
struct WayFeedCase {
  // Each ways entry holds a key, a role and node ids from 1 to 8. The ids index the coordinate
  // table in the test, so id 5 is (2,2).
  const char* name;
  std::vector<std::tuple<std::string, std::string, std::vector<int>>> ways;
  std::string outline;
  // Each hole as "key=points", in hole order.
  std::vector<std::string> holes;
};

class WayFeedTest : public ::testing::TestWithParam<WayFeedCase> {};

// The nodes and ways are owned by the test's vectors and must stay alive while the polygon refers
// to them. No XML is read here.
TEST_P(WayFeedTest, WaysContinueTheRingTheyTouch) {
  const WayFeedCase& c = GetParam();
  const int coords[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2}, {8, 2}, {8, 8}, {2, 8}};
  std::vector<std::unique_ptr<TOsmNode>> nodes;
  for (const auto& xy : coords) {
    nodes.push_back(std::make_unique<TOsmNode>());
    nodes.back()->SetX(xy[0]);
    nodes.back()->SetY(xy[1]);
  }
  std::vector<std::unique_ptr<TOsmWay>> ways;
  TOsmToPolys_Relations converter;
  std::unique_ptr<TGisPolygon0> polygon(Create_GisPolygon(nullptr, true));
  for (const auto& [key, role, ids] : c.ways) {
    ways.push_back(std::make_unique<TOsmWay>());
    ways.back()->SetKeyVal(key);
    ways.back()->role = role;
    // A node id n maps to nodes[n - 1], following the order of RingNodes' coordinates.
    for (int id : ids) ways.back()->addNodePtr(nodes[id - 1].get());
    // Every way goes to the same polygon. Non-inner ways extend the outline, while inner ways
    // either extend the hole they touch or start a new one.
    converter.AddWay(ways.back().get(), polygon.get());
  }
  EXPECT_EQ(PointsText(polygon.get()), c.outline);
  std::vector<std::string> holes;
  auto* nav = polygon->ExcludePolys();
  for (bool ok = nav->GotoFirst(); ok; ok = nav->GotoNext()) {
    holes.push_back(nav->GetData()->PolyID() + "=" + PointsText(nav->GetData()));
  }
  EXPECT_EQ(holes, c.holes);
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, WayFeedTest,
    ::testing::Values(
        WayFeedCase{"InnerWaysInOrder",
                    {{"a", "inner", {5, 6, 7}}, {"b", "inner", {7, 8, 5}}},
                    "",
                    {"a=(2,2)(8,2)(8,8)(2,8)(2,2)"}},
        WayFeedCase{"InnerWayEndingAtTheLastNodeIsReversed",
                    {{"a", "inner", {5, 6, 7}}, {"b", "inner", {5, 8, 7}}},
                    "",
                    {"a=(2,2)(8,2)(8,8)(2,8)(2,2)"}},
        WayFeedCase{"AClosedHoleIsNotContinued",
                    {{"a", "inner", {5, 6, 7, 5}}, {"b", "inner", {5, 8}}, {"c", "inner", {}}},
                    "",
                    {"a=(2,2)(8,2)(8,8)(2,2)", "b=(2,2)(2,8)"}},
        WayFeedCase{"UnconnectedInnerWaysMakeTheirOwnHoles",
                    {{"a", "inner", {5, 6}}, {"b", "inner", {7, 8}}},
                    "",
                    {"a=(2,2)(8,2)", "b=(8,8)(2,8)"}},
        WayFeedCase{"OuterWaysJoinTheOutlineAnyRoleButInner",
                    {{"a", "outer", {1, 2, 3}}, {"b", "", {1, 4, 3}}, {"c", "inner", {5, 6, 7}}},
                    "(0,0)(10,0)(10,10)(0,10)(0,0)",
                    {"c=(2,2)(8,2)(8,8)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Relation 100's inner way uses node 9, which is not in the file. Relation 101 names way 30, which
// does not exist. Relation 102 is complete and, having no name tag, is keyed by its id.
TEST(RelationRing, AllNodesFlagSkipsRelationsWithMissingWaysOrNodes) {
  OsmFile file(OsmXml(RingNodes() + Way("10", {1, 2, 3, 4, 1}, "") + Way("20", {5, 6, 9, 5}, "") +
                      Relation(Member("10", "outer") + Member("20", "inner")) +
                      "<relation id=\"101\">" + Member("10", "outer") + Member("30", "outer") +
                      Tag("type", "multipolygon") + "</relation>\n" + "<relation id=\"102\">" +
                      Member("10", "outer") + Tag("type", "multipolygon") + "</relation>\n"));
  TOsmToPolys_Relations converter;
  std::vector<std::string> rows = {"type,multipolygon"};
  ASSERT_TRUE(converter.ReadOsmData(file.path, &rows, nullptr));
  // With the flag set, only relation 102 is kept.
  ASSERT_TRUE(converter.OsmToPolys_Main(gdtPolygons, true));
  auto* polys = converter.PolyGroup()->PolyNav();
  ASSERT_EQ(polys->get_Count(), 1u);
  ASSERT_TRUE(polys->GotoFirst());
  EXPECT_EQ(polys->GetData()->PolyID(), "102");

  // The navigator fetched earlier is read again after this second conversion. A count of 3 rather
  // than 4 shows that the new read replaces the first one's polygons.
  ASSERT_TRUE(converter.ReadOsmData(file.path, &rows, nullptr));
  ASSERT_TRUE(converter.OsmToPolys_Main(gdtLines, false));
  EXPECT_EQ(polys->get_Count(), 3u);
}

// Way 11 refers to node 9, which is missing, so it is incomplete. The building tag's value, "3",
// becomes the polygon's value.
TEST(OsmToPolys, WaysBecomePolygonsWithValuesAndTheAllNodesFlagSkipsIncompleteOnes) {
  OsmFile file(OsmXml(RingNodes() + Way("10", {1, 2, 3, 4, 1}, Tag("building", "3")) +
                      Way("11", {5, 6, 9, 5}, Tag("building", "4"))));
  TOsmToPolys converter;
  std::vector<std::string> rows = {"building,*"};
  ASSERT_TRUE(converter.ReadOsmData(file.path, &rows, nullptr));
  ASSERT_TRUE(converter.OsmToPolys_Main(gdtPolygons, true));
  auto* polys = converter.PolyGroup()->PolyNav();
  ASSERT_EQ(polys->get_Count(), 1u);
  ASSERT_TRUE(polys->GotoFirst());
  EXPECT_EQ(polys->GetData()->PolyID(), "10");
  EXPECT_DOUBLE_EQ(polys->GetData()->Value(), 3.0);
  EXPECT_EQ(PointsText(polys->GetData()), "(0,0)(10,0)(10,10)(0,10)(0,0)");

  // With lines and the flag off, the incomplete way is kept too, and the group's data type follows
  // the argument.
  ASSERT_TRUE(converter.ReadOsmData(file.path, &rows, nullptr));
  ASSERT_TRUE(converter.OsmToPolys_Main(gdtLines, false));
  EXPECT_EQ(polys->get_Count(), 2u);
  EXPECT_EQ(converter.PolyGroup()->DataType(), gdtLines);
}

// The converter's key search and area polygons, driven as a subclass
// drives them.
class KeyedAreas : public TOsmToPolys {
 public:
  using TOsmToPolys::AddAreaPolygons;
  using TOsmToPolys::FreePolygonKey;
  // Exposes the converter's ring collector so a test can feed ways to it directly.
  OsmAreaRings& Rings() { return *areaRings; }
};

// Keys compare up to a zero byte: once the text before it is taken, no
// numbered form of such a key is free. The search gives up after its
// tries, and the polygon is left out and counted.
TEST(OsmToPolys, AKeyTakenUpToAZeroByteFindsNoFreeKeyAndItsPolygonIsCounted) {
  // The check relies on keys comparing only up to a zero byte: once "7" is taken, "7\0a" and every
  // numbered form of it match an existing key, so the search gives up, while the plain "7" gets
  // "7-1".
  KeyedAreas converter;
  auto* polygons = converter.PolyGroup()->PolyNav();
  ASSERT_TRUE(converter.PolyGroup()->AddPoly(Create_GisPolygon(nullptr, true), "7"));
  // A three-byte key whose second byte is zero.
  const std::string zero("7\0a", 3);
  std::string free;
  EXPECT_FALSE(converter.FreePolygonKey(zero, free));
  ASSERT_TRUE(converter.FreePolygonKey("7", free));
  EXPECT_EQ(free, "7-1");

  TOsmNode corners[4];
  TOsmWay square;
  // Five steps over four corners: i = 4 revisits corners[0], which closes the unit square (0,0)
  // (1,0) (1,1) (0,1) (0,0) on the same node.
  for (int i = 0; i <= 4; ++i) {
    TOsmNode& corner = corners[i % 4];
    corner.SetX(i == 1 || i == 2 ? 1.0 : 0.0);
    corner.SetY(i == 2 || i == 3 ? 1.0 : 0.0);
    square.addNodePtr(&corner);
  }
  converter.Rings().Clear();
  converter.Rings().AddWay(&square);
  // The call still succeeds. The closed ring is counted as keyless rather than unclosed, and no
  // polygon is added beyond "7".
  EXPECT_TRUE(converter.AddAreaPolygons(zero, nullptr));
  EXPECT_EQ(converter.KeylessPolygons(), 1);
  EXPECT_EQ(converter.UnclosedAreas(), 0);
  EXPECT_EQ(polygons->get_Count(), 1u);
}

// Node 2 has no tag matching "ele,*", so it is dropped. Node 1's ele value becomes the point's
// value.
TEST(OsmToPts, TaggedNodesBecomePointsWithValues) {
  OsmFile file(
      OsmXml("<node id=\"1\" lat=\"1\" lon=\"2\"><tag k=\"ele\" v=\"120.5\"/></node>\n"
             "<node id=\"2\" lat=\"3\" lon=\"4\"/>\n"));
  TOsmToPts converter;
  std::vector<std::string> rows = {"ele,*"};
  ASSERT_TRUE(converter.ReadOsmData(file.path, &rows, nullptr));
  ASSERT_TRUE(converter.OsmToPts_Main());
  auto* points = converter.PtGroup()->PtNav();
  ASSERT_EQ(points->get_Count(), 1u);
  ASSERT_TRUE(points->GotoFirst());
  EXPECT_EQ(points->GetData()->ID(), "1");
  // x is taken from lon and y from lat, so lat 1, lon 2 gives (2,1).
  EXPECT_DOUBLE_EQ(points->GetData()->getX(), 2.0);
  EXPECT_DOUBLE_EQ(points->GetData()->getY(), 1.0);
  EXPECT_DOUBLE_EQ(points->GetData()->Value(), 120.5);
  EXPECT_EQ(converter.PtGroup()->get_CRSstr(), OsmProj4Str());
}

// ---------------------------------------------------------------------------

// The converter as it found a piece's end nodes before each OSM node kept
// its network node: a search of the network's node list at every end.
class SearchingConverter : public TOsmToNet {
 public:
  // For each end of a piece, this searches the network's node list by the OSM id and adds a node
  // only if none is found. The test compares the result with that of the stock converter.
  TGisNode* MakeNetNode(TOsmNode* osmNode) override {
    std::string key = osmNode->getID();
    // The result of getNode is cast to TGisNode, because the network stores its nodes as TGisNode.
    if (TwuxNode* found = network->getNode(key, false)) return static_cast<TGisNode*>(found);
    auto* node = static_cast<TGisNode*>(network->addNode(key, false));
    if (node != nullptr) node->set_pt(osmNode->PtVal());
    return node;
  }
};

// Every network node's key and point, in the order of the node list.
std::vector<std::tuple<std::string, double, double>> Nodes(TGisNetwork* network) {
  // The order matters, since the test compares the two node lists element by element.
  std::vector<std::tuple<std::string, double, double>> nodes;
  TGisNodeList list = network->GisNodeList();
  for (TGisNode* node = list.GetFirst(); node != nullptr; node = list.GetNext(node)) {
    const TPointXY pt = node->get_pt();
    nodes.emplace_back(node->getkey(), pt.getX(), pt.getY());
  }
  return nodes;
}

// Random small files: node ids in both letter cases (one key to the list),
// ways that revisit nodes, close rings, or name missing nodes.
TEST(OsmToNetNodes, KeptNetworkNodesGiveTheNetworkOfTheNodeSearch) {
  // A fixed seed makes every round repeatable, and SCOPED_TRACE prints the file of a failing
  // round.
  std::mt19937 random(1213);
  auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::size_t linksMade = 0;
  for (int round = 0; round < 60; ++round) {
    const int nodeCount = pick(2, 25);
    std::vector<std::string> ids;
    std::string body;
    for (int n = 0; n < nodeCount; ++n) {
      // Ids vary in letter case and repeat within a range of 1 to 40, so one file can hold
      // duplicate or case-variant node ids.
      ids.push_back((pick(0, 1) == 0 ? "n" : "N") + std::to_string(pick(1, 40)));
      body += "<node id=\"" + ids.back() + "\" lat=\"" + std::to_string(pick(0, 90)) + "\" lon=\"" +
              std::to_string(pick(0, 90)) + "\"/>\n";
    }
    for (int w = pick(1, 8); w > 0; --w) {
      // Way ids are drawn from 1 to 5, so several ways in one file can share an id.
      body += "<way id=\"" + std::to_string(pick(1, 5)) + "\">\n";
      for (int p = pick(1, 7); p > 0; --p) {
        // About one reference in ten names a node that is not in the file.
        const std::string ref = pick(0, 9) == 0 ? "missing" : ids[pick(0, nodeCount - 1)];
        body += "  <nd ref=\"" + ref + "\"/>\n";
      }
      body += Tag("highway", "road") + "</way>\n";
    }
    SCOPED_TRACE(body);
    OsmFile file(OsmXml(body));
    std::vector<std::string> rows = {"highway,*"};
    SearchingConverter searching;
    TOsmToNet keeping;
    ASSERT_TRUE(searching.ReadOsmData(file.path, &rows, nullptr));
    ASSERT_TRUE(searching.OsmToNet_Main());
    ASSERT_TRUE(keeping.ReadOsmData(file.path, &rows, nullptr));
    ASSERT_TRUE(keeping.OsmToNet_Main());
    ASSERT_EQ(Nodes(keeping.Network()), Nodes(searching.Network()));
    const auto kept = Links(keeping.Network());
    const auto searched = Links(searching.Network());
    ASSERT_EQ(kept.size(), searched.size());
    linksMade += kept.size();
    for (const auto& [key, link] : searched) {
      ASSERT_EQ(kept.count(key), 1u) << key;
      const LinkSummary& other = kept.at(key);
      // Speeds are left out of the comparison. Only the ends, shape-point count and direction have
      // to match between the two converters.
      EXPECT_EQ(std::tie(other.node1, other.node2, other.shapePoints, other.direction),
                std::tie(link.node1, link.node2, link.shapePoints, link.direction))
          << key;
    }
  }
  // The files are not all empty of roads.
  EXPECT_GT(linksMade, 100u);
}

}  // namespace
