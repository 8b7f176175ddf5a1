// The fast road held against the oracle of OsmOracle.h: the same readers'
// lists, the same groups and networks, and the same network database rows,
// on small fixtures of odd files and on generated files of every mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <locale>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "NetworkListRows.h"
#include "OsmCompactNet.h"
#include "OsmGridWriter.h"
#include "OsmMixWriter.h"
#include "OsmOracle.h"
#include "OsmTestFiles.h"
#include "PointSettingsTest.h"
#include "StoreReader.h"
#include "StructureFiles.h"
#include "TGisNetwork.h"
#include "TMultiLine.h"
#include "TOGRIntf_api.h"
#include "TWuxOGR_API.h"
#include "TempDir.h"
#include "WuxStrCase.h"

namespace {

using Texts = std::vector<std::string>;
using wuxtest::OsmXml;

std::ostringstream Exact() {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text.precision(17);
  return text;
}

// Every way of the reader with its fields and nodes, then every node.
std::string WaysRead(TReadOsmWays& reader) {
  std::ostringstream text = Exact();
  TOsmWayList* ways = reader.WayList();
  for (TOsmWay* way = ways->GetFirst(); way != nullptr; way = ways->GetNext(way)) {
    text << way->getID() << '|' << way->osmId << '|' << static_cast<int>(way->oneway) << '|'
         << static_cast<int>(way->speedSource) << '|' << way->speed << '|' << way->speedUnit << '|'
         << way->role << '|' << way->value << '|' << way->registered << way->missingNodes << ':'
         << wuxtest::NodeIds(way) << '\n';
  }
  TOsmNodeList* nodes = reader.NodeList();
  for (TOsmNode* node = nodes->GetFirst(); node != nullptr; node = nodes->GetNext(node)) {
    text << node->getID() << '|' << node->osmId << '|' << node->useCount << '|' << node->registered
         << '|' << node->pt.getX() << ',' << node->pt.getY() << '|' << node->value << '\n';
  }
  text << "skipped " << reader.SkippedNodes();
  return text.str();
}

std::string RelationsRead(TReadOsmRelations& reader) {
  std::string text;
  TOsmRelationList* relations = reader.RelationList();
  for (TOsmRelation* r = relations->GetFirst(); r != nullptr; r = relations->GetNext(r)) {
    text += r->getID() + "|" + r->osmId + ":";
    for (Twayptr* p = r->get_FirstWay(); p != nullptr; p = p->Next()) text += p->way->getID() + ",";
    text += "\n";
  }
  return text + WaysRead(reader);
}

std::string PolygonText(TGisPolygon0* polygon) {
  std::ostringstream text = Exact();
  text << polygon->PolyID() << '=' << polygon->Value() << ':';
  auto* points = polygon->PtNav();
  for (bool ok = points->GotoFirst(); ok; ok = points->GotoNext()) {
    const TPointXY pt = points->GetData()->getPtVal();
    text << pt.getX() << ' ' << pt.getY() << ',';
  }
  auto* holes = polygon->ExcludePolys();
  for (bool ok = holes->GotoFirst(); ok; ok = holes->GotoNext()) {
    text << '(' << PolygonText(holes->GetData()) << ')';
  }
  return text.str();
}

std::string GroupText(TPolyGroup_gis* group) {
  std::string text = group->get_CRSstr() + "\n";
  auto* polygons = group->PolyNav();
  for (bool ok = polygons->GotoFirst(); ok; ok = polygons->GotoNext()) {
    text += PolygonText(polygons->GetData()) + "\n";
  }
  return text;
}

std::string NetworkText(TGisNetwork* network) {
  std::ostringstream text = Exact();
  text << network->get_CRS() << '\n';
  TGisNodeList nodes = network->GisNodeList();
  for (TGisNode* node = nodes.GetFirst(); node != nullptr; node = nodes.GetNext(node)) {
    text << node->nodeid() << '@' << node->get_pt().getX() << ',' << node->get_pt().getY() << '\n';
  }
  TGisLinkList links = network->GisLinkList();
  std::vector<TPointXY> points;
  for (TGisLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link)) {
    text << link->linkid() << '|' << link->get_node1()->nodeid() << '|'
         << link->get_node2()->nodeid() << '|' << link->get_value() << '|' << link->get_restrict()
         << '|' << link->speed << '|' << link->get_speedUnits() << ':';
    LinkLinePts(link, points);
    for (const TPointXY& pt : points) text << pt.getX() << ' ' << pt.getY() << ',';
    text << '\n';
  }
  return text.str();
}

// The rows a save writes of the network: its nodes numbered in order, its
// links naming their ends by those numbers.
std::string RowsText(TGisNetworkRows& rows) {
  std::ostringstream text = Exact();
  int code = 0;
  rows.ForEachNode([&](const TGisNetworkRows::Node& node) {
    text << ++code << '=' << node.id << '@' << node.pt.getX() << ',' << node.pt.getY() << '\n';
    return true;
  });
  rows.ForEachLink([&](const TGisNetworkRows::Link& link) {
    text << link.id << '|' << link.node1 << '|' << link.node2 << '|' << link.value << '|'
         << link.restrict << '|' << link.speed << '|' << link.speedUnits << ':';
    for (std::size_t i = 0; i < link.pointCount; ++i)
      text << link.points[i].getX() << ' ' << link.points[i].getY() << ',';
    text << '\n';
    return true;
  });
  return text.str();
}

// Tag rows of the points reader: key, value, ID tag.
std::vector<TTagIncluded> PointRows(const Texts& texts) {
  std::vector<TTagIncluded> rows;
  for (const std::string& text : texts) {
    TTagIncluded row;
    std::istringstream fields(text);
    std::getline(fields, row.key, ',');
    std::getline(fields, row.value, ',');
    std::getline(fields, row.idTag, ',');
    rows.push_back(row);
  }
  return rows;
}

std::string PointsRead(TReadOsmPts& reader, const std::string& path, const Texts& rows,
                       const Texts& exclusions) {
  const std::vector<TTagIncluded> included = PointRows(rows);
  const std::vector<TTagIncluded> excluded = PointRows(exclusions);
  const bool opened = reader.ReadOSM(path, &included, &excluded);
  std::ostringstream text = Exact();
  text << opened << '\n';
  TOsmNodeList* nodes = reader.NodeList();
  for (TOsmNode* node = nodes->GetFirst(); node != nullptr; node = nodes->GetNext(node)) {
    text << node->getID() << '|' << node->osmId << '|' << node->pt.getX() << ',' << node->pt.getY()
         << '|' << node->value << '\n';
  }
  text << "skipped " << reader.SkippedNodes();
  return text.str();
}

struct Selection {
  Texts rows;
  Texts exclusions;
};

const std::vector<Selection>& WaySelections() {
  static const std::vector<Selection> selections = {
      {{"highway,*"}, {}},
      {{"highway,*,40,name"}, {"highway,footway"}},
      {{"highway,residential,,name", "highway,primary,60"}, {"oneway,-1"}},
      {{"building,*,addr:housenumber"}, {}},
      {{"waterway,*", "railway,rail"}, {}}};
  return selections;
}

const std::vector<Selection>& RelationSelections() {
  static const std::vector<Selection> selections = {{{"type,multipolygon"}, {}},
                                                    {{"route,bus,name"}, {}},
                                                    {{"landuse,*,name"}, {"landuse,forest"}}};
  return selections;
}

const std::vector<Selection>& PointSelections() {
  static const std::vector<Selection> selections = {{{"amenity,*,name"}, {}},
                                                    {{"highway,traffic_signals"}, {}},
                                                    {{"shop,*", "tourism,*"}, {"name,place 7"}}};
  return selections;
}

// What a polygon converter reads of the file (as read gives it) and then
// makes of it: lines keep only the ways with every node, polygons all.
template <class Converter, class Read>
std::string ReadAndConvert(const std::string& path, const Selection& s, GisDataTypes type,
                           Read read) {
  Converter converter;
  std::string text = converter.ReadOsmData(path, &s.rows, &s.exclusions) ? "read\n" : "unread\n";
  text += read(converter);
  converter.OsmToPolys_Main(type, type == gdtLines);
  return text + GroupText(converter.PolyGroup());
}

// The compact converter against the oracle's network: its rows as a save
// writes them, the nodes it skipped, and the objects it makes of the rows.
// Counts the reads that stayed compact.
void ExpectTheCompactNetwork(const std::string& path, const Selection& s,
                             wuxtest::OracleToNet& oracle, int oracleSkipped, int& compactReads) {
  OsmCompactToNet compact;
  ASSERT_TRUE(compact.ReadOsmData(path, &s.rows, &s.exclusions));
  const auto* reader = static_cast<OsmCompactWaysReader*>(compact.ReadOsmWays());
  EXPECT_EQ(reader->SkippedNodes(), oracleSkipped);
  compact.OsmToNet_Main();
  EXPECT_EQ(compact.Rows() != nullptr, reader->Compact());
  if (compact.Rows() != nullptr) {
    ++compactReads;
    wuxtest::NetworkListRows oracleRows(oracle.Network());
    const std::string rows = RowsText(*compact.Rows());
    EXPECT_EQ(rows, RowsText(oracleRows));
    // Converted again, the tables give the same rows.
    compact.OsmToNet_Main();
    EXPECT_EQ(RowsText(*compact.Rows()), rows);
  }
  compact.Materialize();
  EXPECT_EQ(compact.Rows(), nullptr);
  EXPECT_EQ(NetworkText(compact.Network()), NetworkText(oracle.Network()));
}

// Every reader and converter on the file, fast against the oracle; how
// many network reads stayed compact.
int ExpectAsTheOracle(const std::string& path) {
  int compactReads = 0;
  for (const Selection& s : WaySelections()) {
    SCOPED_TRACE(s.rows[0]);
    TOsmToNet fast;
    wuxtest::OracleToNet oracle;
    EXPECT_EQ(fast.ReadOsmData(path, &s.rows, &s.exclusions),
              oracle.ReadOsmData(path, &s.rows, &s.exclusions));
    EXPECT_EQ(WaysRead(*fast.ReadOsmWays()), WaysRead(*oracle.ReadOsmWays()));
    const int oracleSkipped = oracle.ReadOsmWays()->SkippedNodes();
    fast.OsmToNet_Main();
    oracle.OsmToNet_Main();
    EXPECT_EQ(NetworkText(fast.Network()), NetworkText(oracle.Network()));
    ExpectTheCompactNetwork(path, s, oracle, oracleSkipped, compactReads);

    const auto ways = [](TOsmToPolys& c) { return WaysRead(*c.ReadOsmWays()); };
    EXPECT_EQ(ReadAndConvert<TOsmToPolys>(path, s, gdtLines, ways),
              ReadAndConvert<wuxtest::OracleToPolys>(path, s, gdtLines, ways));
  }
  for (const Selection& s : RelationSelections()) {
    SCOPED_TRACE(s.rows[0]);
    const auto relations = [](TOsmToPolys_Relations& c) {
      return RelationsRead(*c.ReadOsmRelations());
    };
    EXPECT_EQ(ReadAndConvert<TOsmToPolys_Relations>(path, s, gdtPolygons, relations),
              ReadAndConvert<wuxtest::OracleToPolysOfRelations>(path, s, gdtPolygons, relations));
  }
  for (const Selection& s : PointSelections()) {
    SCOPED_TRACE(s.rows[0]);
    TReadOsmPts fast;
    wuxtest::OraclePointsReader oracle;
    EXPECT_EQ(PointsRead(fast, path, s.rows, s.exclusions),
              PointsRead(oracle, path, s.rows, s.exclusions));
  }
  return compactReads;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class OsmFastReadTest : public wuxtest::PointSettingsTest {
 protected:
  // The file of the text, held against the oracle; how many network reads
  // stayed compact.
  int Check(const std::string& text) {
    WriteFile(path, text);
    return ExpectAsTheOracle(path);
  }

  wuxtest::TempDir dir;
  std::string path = dir.file("map.osm");
};

// Ids the node list tells apart by its key order only: blanks before them,
// letter case, leading zeros, signs and numbers too long for 64 bits; and a
// node whose id holds a zero byte, which is no node at all, not node 6.
TEST_F(OsmFastReadTest, OddIdsFindTheNodesTheListWouldFind) {
  std::string nodes;
  const Texts ids = {"7",
                     "007",
                     "A1",
                     "-3",
                     "12345678901234567890",
                     "0",
                     "18446744073709551616",
                     "9999999999999999999",
                     "x"};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    nodes += "<node id=\"" + ids[i] + "\" lat=\"" + std::to_string(i) + "\" lon=\"1\"/>\n";
  }
  nodes += "<node id=\"&#32;5\" lat=\"2\" lon=\"2\"/>\n";
  nodes += std::string("<node id=\"6") + '\0' + "z\" lat=\"3\" lon=\"3\"/>\n";
  const std::string refs =
      "<nd ref=\"7\"/><nd ref=\" 7\"/><nd ref=\"a1\"/><nd ref=\"007\"/><nd ref=\"-3\"/>"
      "<nd ref=\"12345678901234567890\"/><nd ref=\"5\"/><nd ref=\"6\"/><nd ref=\"0\"/>"
      "<nd ref=\"18446744073709551616\"/><nd ref=\"9999999999999999999\"/><nd ref=\"X\"/>"
      "<nd ref=\"77\"/>\n";
  Check(OsmXml(
      nodes + "<way id=\"1\">" + refs + "<tag k=\"highway\" v=\"a\"/></way>\n" +
      "<way id=\"2\"><nd ref=\"A1\"/><nd ref=\"  5\"/><tag k=\"highway\" v=\"b\"/></way>\n"));
}

// Places that tenths of a microdegree do not give back bit for bit, and
// selected ways sharing an id, which then take keys of their own.
TEST_F(OsmFastReadTest, OddPlacesAndSharedWayIdsReadAsBefore) {
  const Texts places = {"12.3456789", "12.34567891", "-0.0",         "0",
                        "1e-9",       "300",         "-214.7483648", "0.30000000000000004"};
  std::string nodes;
  for (std::size_t i = 0; i < places.size(); ++i) {
    nodes += "<node id=\"" + std::to_string(i + 1) + "\" lat=\"" + places[i] + "\" lon=\"" +
             places[places.size() - 1 - i] + "\"/>\n";
  }
  const std::string highway = "<tag k=\"highway\" v=\"a\"/></way>\n";
  EXPECT_GT(
      Check(OsmXml(nodes + "<way id=\"1\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/>" +
                   "<nd ref=\"4\"/>" + highway + "<way id=\"2\"><nd ref=\"4\"/><nd ref=\"5\"/>" +
                   "<nd ref=\"6\"/><nd ref=\"7\"/><nd ref=\"8\"/><nd ref=\"1\"/>" + highway)),
      0);
  Check(OsmXml(nodes + "<way id=\"5\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/>" + highway +
               "<way id=\"5\"><nd ref=\"3\"/><nd ref=\"4\"/>" + highway +
               "<way id=\"6\"><nd ref=\"4\"/><nd ref=\"1\"/>" + highway));
}

// Ways keyed by their names: names shared, differing in letter case or in
// blanks before them, names a piece of another way's key would take, names
// between such pieces in the key order, apostrophes, names beyond ASCII,
// ways without a name, and keys of apostrophes alone.
TEST_F(OsmFastReadTest, WaysKeyedByNamesReadAsBefore) {
  const Texts names = {"Main",       "Main",   "main",  " Main", "Main-2",      "Main 2",
                       "Main-1",     "O'Hara", "OHara", "Caf",   "Caf\xC3\xA9", "Route 66",
                       "Route 66-2", "",       "",      "No_ID"};
  std::string nodes;
  for (int i = 1; i <= 40; ++i) {
    nodes += "<node id=\"" + std::to_string(i) + "\" lat=\"" + std::to_string(i % 7) + "\" lon=\"" +
             std::to_string(i / 7) + "\"/>\n";
  }
  // Each way runs over five nodes, three of them shared with the next way,
  // so every way has several pieces.
  std::string ways;
  for (std::size_t w = 0; w < names.size(); ++w) {
    ways += "<way id=\"" + std::to_string(100 + w) + "\">";
    for (std::size_t k = 0; k < 5; ++k)
      ways += "<nd ref=\"" + std::to_string(2 * w + k + 1) + "\"/>";
    ways += "<tag k=\"highway\" v=\"residential\"/>";
    if (!names[w].empty()) ways += "<tag k=\"name\" v=\"" + names[w] + "\"/>";
    ways += "</way>\n";
  }
  // Every selection stays compact.
  EXPECT_EQ(Check(OsmXml(nodes + ways)), static_cast<int>(WaySelections().size()));
  // Apostrophes alone: a name of them leaves the way no key, which the
  // tables do not take (the lists read the two selections keyed by names);
  // an id of them leaves its link an empty key, kept as the lists keep it.
  EXPECT_EQ(
      Check(OsmXml(nodes +
                   "<way id=\"'\"><nd ref=\"1\"/><nd ref=\"2\"/>"
                   "<tag k=\"highway\" v=\"residential\"/><tag k=\"name\" v=\"''\"/></way>\n")),
      static_cast<int>(WaySelections().size()) - 2);
}

TEST_F(OsmFastReadTest, LineEndsCommentsAndBrokenTagsAsBefore) {
  const std::string body =
      "<node id=\"1\" lat=\"1\" lon=\"1\"/><node id=\"2\" lat=\"2\" lon=\"2\"/>\n"
      "<!-- a comment <way id=\"9\"> over\nlines --><node id=\"3\" lat=\"3\" lon=\"3\">\n"
      "<tag k=\"amenity\" v=\"cafe\"/></node>\n"
      "<way id=\"4\"><nd ref=\"1\"/><nd ref=\"2\n\"/><nd ref=\"3\"/><tag k=\"highway\"\n v=\"x\"/>"
      "<tag k='highway' v=\"y\"/></way>\n"
      "<way id=\"5\"><nd ref=\"3\"/><nd ref=\"1\"/><tag k=\"highway\" v=\"z\"/>\n"
      "<way id=\"6\"><nd ref=\"2\"/><nd ref=\"1\"/><tag k=\"highway\" v=\"w\"/></way><?pi x?>"
      "<!DOCTYPE osm><tag k=\"amenity\" v=\"bar\"/>";
  for (const char* end : {"\n", "\r\n", "\r", "\n\r"}) {
    std::string text = OsmXml(body);
    std::string replaced;
    for (char c : text) replaced += c == '\n' ? std::string(end) : std::string(1, c);
    SCOPED_TRACE(testing::PrintToString(end));
    Check(replaced);
  }
}

// The later passes read only the part of the file where the first pass saw
// the ways and the nodes: files whose relations, ways and nodes come in any
// order, with a node in a comment over lines before them and tags whose
// values span lines at the edges of those parts.
TEST_F(OsmFastReadTest, ElementsInAnyOrderReadAsBefore) {
  const std::string relation =
      "<relation id=\"50\"><member type=\"way\" ref=\"4\" role=\"outer\"/>"
      "<member type=\"way\" ref=\"5\" role=\"inner\"/><tag k=\"type\" v=\"multipolygon\"/>"
      "<tag k=\"highway\" v=\"x\"/></relation>\n";
  const std::string nodes =
      "<node id=\"1\" lat=\"0\" lon=\"0\" note=\"a\nb\"/><node id=\"2\" lat=\"0\" lon=\"4\"/>\n"
      "<!-- <node id=\"3\" lat=\"9\" lon=\"9\"/>\nstill a comment --><node id=\"3\" lat=\"4\" "
      "lon=\"4\"/>\n";
  const std::string moreNodes =
      "<node id=\"4\" lat=\"4\" lon=\"0\"/>\n<node id=\"5\" lat=\"1\" lon=\"1\"/>"
      "<node id=\"6\" lat=\"1\" lon=\"2\"/>\n<node id=\"7\" lat=\"2\" lon=\"2\" note=\"x\ny\"/>\n";
  const std::string ways =
      "<way id=\"4\" note=\"p\nq\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/><nd ref=\"4\"/>"
      "<nd ref=\"1\"/><tag k=\"highway\" v=\"y\"/></way>\n"
      "<way id=\"5\"><nd ref=\"5\"/><nd ref=\"6\"/><nd ref=\"7\"/><nd ref=\"5\"/></way>\n";
  for (const std::string& body :
       {relation + ways + nodes + moreNodes, nodes + relation + ways + moreNodes,
        moreNodes + ways + relation + nodes, ways + nodes + relation + moreNodes}) {
    SCOPED_TRACE(body);
    Check(OsmXml(body));
  }
}

// Generated files of every mix, a street grid, a file larger than the
// blocks the file is read in, and the same file as one single line.
TEST_F(OsmFastReadTest, GeneratedFilesReadAsBefore) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    wuxtest::WriteOsmMix(path, 300 + 700 * seed, seed);
    EXPECT_GT(ExpectAsTheOracle(path), 0);
  }
  wuxtest::WriteOsmGrid(path, 9);
  EXPECT_GT(ExpectAsTheOracle(path), 0);

  wuxtest::WriteOsmMix(path, 12000, 5);
  std::string text = ReadFile(path);
  ASSERT_GT(text.size(), 1u << 21);
  EXPECT_GT(ExpectAsTheOracle(path), 0);
  std::replace(text.begin(), text.end(), '\n', ' ');
  EXPECT_GT(Check(text), 0);
}

// Generated files damaged at random places with the characters that matter
// to the scanner.
TEST_F(OsmFastReadTest, DamagedFilesReadAsBefore) {
  wuxtest::WriteOsmMix(path, 600, 9);
  const std::string original = ReadFile(path);
  const std::string damage = "<>/\"'= \n\r\t&;!-?#x0a&lt;";
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::string text = original;
    for (int i = 0; i < 40; ++i) {
      const std::size_t at = random() % text.size();
      const char c = damage[random() % damage.size()];
      switch (random() % 3) {
        case 0:
          text.insert(text.begin() + at, c);
          break;
        case 1:
          text.erase(at, 1 + random() % 8);
          break;
        default:
          text[at] = c;
      }
    }
    Check(text);
  }
}

// ---------------------------------------------------------------------------
// The network database the facade writes against the one the oracle's road
// writes through the two layers.

class OsmFastRoadTest : public wuxtest::PointSettingsTest {
 protected:
  bool Fast(const std::string& osmPath, const Selection& s, const std::string& target) {
    std::unique_ptr<TWuxOGR_API0> api(Create_WuxOgrApi());
    for (std::size_t i = 0; i < s.rows.size(); ++i) api->add_TagRequired(s.rows[i], i == 0);
    for (std::size_t i = 0; i < s.exclusions.size(); ++i)
      api->add_TagExclude(s.exclusions[i], i == 0);
    api->set_DataType(gdtNetwork);
    static_cast<TWuxOGR_API*>(api.get())->set_GroupName("roads");
    return api->set_SourceFile(TWuxOGR_API0::ftOsmFile, osmPath) &&
           api->set_TargetFile(TWuxOGR_API0::ftNetworkStore, target) && api->Translate();
  }

  bool Oracle(const std::string& osmPath, const Selection& s, const std::string& target) {
    return Through<wuxtest::OracleDriver>(osmPath, s, target);
  }

  // The file through a driver of the class into the target directory.
  template <class Driver>
  bool Through(const std::string& osmPath, const Selection& s, const std::string& target) {
    TOGRIntf_api settings;
    for (const std::string& row : s.rows) settings.includedRows.push_back(To_Lower(row));
    for (const std::string& row : s.exclusions) settings.excludedRows.push_back(To_Lower(row));
    settings.groupName = "roads";
    Driver driver(&settings, nullptr);
    driver.Init();
    driver.set_DataType(gdtNetwork);
    settings.setFile(TWuxOGR_API0::ftOsmFile, osmPath);
    if (driver.SelectSource() == nullptr) return false;
    settings.setFile(TWuxOGR_API0::ftNetworkStore, target);
    return driver.SelectTarget() != nullptr && driver.Translate();
  }

  // Both roads into databases of their own; every table row for row.
  void ExpectTheOraclesRows(const std::string& osmPath, const Selection& s) {
    wuxtest::TempDir fastDir;
    wuxtest::TempDir oracleDir;
    const std::string fastDb = wuxtest::CopyStructureFile(fastDir, wuxtest::kNetworkStructure);
    const std::string oracleDb = wuxtest::CopyStructureFile(oracleDir, wuxtest::kNetworkStructure);
    ASSERT_TRUE(Fast(osmPath, s, fastDir.path().string()));
    ASSERT_TRUE(Oracle(osmPath, s, oracleDir.path().string()));
    wuxtest::StoreReader fast(fastDb);
    wuxtest::StoreReader oracle(oracleDb);
    const auto tables =
        fast.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    ASSERT_EQ(tables,
              oracle.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    std::size_t rows = 0;
    for (const wuxtest::SqlRow& table : tables) {
      const std::string sql = "SELECT * FROM \"" + table[0].text + "\"";
      const auto fastRows = fast.rows(sql);
      EXPECT_EQ(fastRows, oracle.rows(sql)) << table[0].text;
      rows += fastRows.size();
    }
    EXPECT_GT(rows, 0u);
  }
};

TEST_F(OsmFastRoadTest, GeneratedFilesReachTheDatabaseAsThroughTheLayers) {
  wuxtest::TempDir dir;
  const std::string path = dir.file("map.osm");
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    wuxtest::WriteOsmMix(path, 500 * seed, seed);
    for (const Selection& s : {WaySelections()[0], WaySelections()[1], WaySelections()[2]}) {
      ExpectTheOraclesRows(path, s);
    }
  }
  wuxtest::WriteOsmGrid(path, 7);
  ExpectTheOraclesRows(path, WaySelections()[0]);
}

// The network store's adapter under another type, counting the features
// it receives.
class CountingNetworkStore : public TWuxOGR_gisnet {
 public:
  using TWuxOGR_gisnet::TWuxOGR_gisnet;

  bool WriteFeature(OGRFeature* feature) override {
    ++written;
    return TWuxOGR_gisnet::WriteFeature(feature);
  }

  static int written;
};

int CountingNetworkStore::written = 0;

class CountingDriver : public TWuxOGR_api {
 public:
  using TWuxOGR_api::TWuxOGR_api;

  TWuxOGR_target* GetTargetFromFileType(int kind) override {
    if (kind == 2) return new CountingNetworkStore(this);
    return TWuxOGR_api::GetTargetFromFileType(kind);
  }
};

// A subclass may hook the features, so the OpenStreetMap adapter hands it
// the layers; the database is the same.
TEST_F(OsmFastRoadTest, ASubclassOfTheStoresAdapterStillReceivesTheLayers) {
  wuxtest::TempDir dir;
  const std::string path = dir.file("map.osm");
  wuxtest::WriteOsmGrid(path, 4);
  wuxtest::TempDir layered;
  wuxtest::TempDir fast;
  const std::string layeredDb = wuxtest::CopyStructureFile(layered, wuxtest::kNetworkStructure);
  const std::string fastDb = wuxtest::CopyStructureFile(fast, wuxtest::kNetworkStructure);
  CountingNetworkStore::written = 0;
  ASSERT_TRUE(Through<CountingDriver>(path, WaySelections()[0], layered.path().string()));
  // 16 crossings and 24 blocks.
  EXPECT_EQ(CountingNetworkStore::written, 16 + 24);
  ASSERT_TRUE(Fast(path, WaySelections()[0], fast.path().string()));
  const std::string sql = "SELECT * FROM NetLines";
  EXPECT_EQ(wuxtest::StoreReader(layeredDb).rows(sql), wuxtest::StoreReader(fastDb).rows(sql));
}

TEST_F(OsmFastRoadTest, AnEmptySelectionReachesTheDatabaseAsThroughTheLayers) {
  wuxtest::TempDir dir;
  const std::string path = dir.file("map.osm");
  wuxtest::WriteOsmMix(path, 300, 4);
  ExpectTheOraclesRows(path, {{"highway,nothing"}, {}});
}

}  // namespace
