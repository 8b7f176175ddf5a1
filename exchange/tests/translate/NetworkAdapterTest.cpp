/*
 * Tests for the network adapter TWuxOGR_gisnet, both as a source and as a target. As a source, a
 * sample network is saved into a temporary store and translated through the driver, either into a
 * recording target or into GPKG and shapefile files. As a target, the tests feed it feature
 * definitions and features built by Layers, call FinishTarget and read the stored network back
 * through Store. NetworkAdapterTest wires a scripted UI and a recording interface into the driver.
 * Each test sets the interface fields (directory, chosen names, source and target kinds) before
 * the driver or adapter call that reads them.
 */
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "OgrFiles.h"
#include "PointSettingsTest.h"
#include "RecordingAdapters.h"
#include "RecordingOGRintf.h"
#include "ScriptedUiUtils.h"
#include "StoreFailures.h"
#include "StructureFiles.h"
#include "TCellData.h"
#include "TGisNetwork.h"
#include "TGisNetworkIO.h"
#include "TMultiLine.h"
#include "TWuxOGR.h"
#include "TWuxOGR_API.h"
#include "TWuxOGR_gisnet.h"
#include "TempDir.h"
#include "TvgData.h"
#include "TwuxDb.h"

namespace {

using wuxtest::TargetLog;
using Points = std::vector<std::pair<double, double>>;

// One sample node: its identifier and the point FillSample gives it.
struct NodeSpec {
  const char* id;
  double x;
  double y;
};

// One sample link as FillSample sets it and ExpectSample checks it. The shape holds only the
// points between the ends; the source test shows each end's point coming from its node.
struct LinkSpec {
  const char* id;
  const char* node1;
  const char* node2;
  int direction;
  float speed;
  int speedUnits;
  double value;
  std::vector<TPointXY> shape;
};

// One-way links both ways, a closed link, speeds in several units, links
// with and without shape points, and a node no link reaches.
const std::vector<NodeSpec> kNodes = {
    {"N1", 0.0, 0.0},      {"N2", 100.0, 0.5}, {"N3", 100.25, 200.0},
    {"N4", -50.125, 75.0}, {"N5", 10.0, 10.0},
};
// Each link's fields in order: id, node 1, node 2, direction, speed, speed units, value and shape.
// Link a2's three shape points are what the source test expects between the points of N2 and N3.
// Link a3 has an empty shape, so it has only its two ends.
const std::vector<LinkSpec> kLinks = {
    {"a1", "N1", "N2", 1, 50.0f, 2, 1.5, {TPointXY(50, 10)}},
    {"a2",
     "N2",
     "N3",
     -1,
     12.5f,
     1,
     2.25,
     {TPointXY(120, 50), TPointXY(130, 100), TPointXY(110, 150)}},
    {"a3", "N3", "N4", 2, 0.0f, 0, 3.0, {}},
    {"a4", "N4", "N1", 0, 88.75f, 6, 0.125, {TPointXY(-30, 40), TPointXY(-10, 20)}},
};

// Reset comes first, so filling a network that already holds data does not add to what was there.
// The nodes are added before the links, so the node keys each link names already exist in the
// network.
void FillSample(TGisNetwork& net, const std::string& name) {
  net.Reset();
  net.set_id(name);
  net.set_CRS("EPSG:3857");
  for (const NodeSpec& n : kNodes) net.addNode(n.id, false)->set_pt(TPointXY(n.x, n.y));
  for (const LinkSpec& l : kLinks) {
    // The cast reaches the members that only TGisLink has: speed, speed units and value.
    auto* link = static_cast<TGisLink*>(net.addLink(l.id, false));
    link->set_NodeByKey(1, l.node1);
    link->set_NodeByKey(2, l.node2);
    link->set_Direction(l.direction);
    link->speed = l.speed;
    link->set_speedUnits(l.speedUnits);
    link->set_value(l.value);
    // Shape points are appended in spec order, after the ends are set.
    for (const TPointXY& p : l.shape) link->get_multiline()->AddPt(p);
  }
}

// Walks the link's multiline point navigator from first to last and copies each point value. The
// result is empty when GotoFirst finds no point.
std::vector<TPointXY> ShapeOf(TGisLink* link) {
  std::vector<TPointXY> points;
  auto* nav = link->get_multiline()->PtNav();
  for (bool more = nav->GotoFirst(); more; more = nav->GotoNext())
    points.push_back(nav->GetData()->getPtVal());
  return points;
}

// The network holds exactly the sample's nodes and links: points, ends,
// directions, speeds, speed units, values and shape points.
void ExpectSample(TGisNetwork& net) {
  // Nodes and links are found by identifier, so the stored order does not matter. The count check
  // first makes any extra node or link fail the test.
  TGisNodeList nodes = net.GisNodeList();
  // A failed ASSERT here returns only from ExpectSample; the calling test then goes on to its end.
  ASSERT_EQ(nodes.GetCount(), kNodes.size());
  for (const NodeSpec& n : kNodes) {
    TGisNode* node = nodes.Find(n.id);
    ASSERT_NE(node, nullptr) << n.id;
    EXPECT_EQ(node->get_pt().getX(), n.x) << n.id;
    EXPECT_EQ(node->get_pt().getY(), n.y) << n.id;
  }
  TGisLinkList links = net.GisLinkList();
  ASSERT_EQ(links.GetCount(), kLinks.size());
  for (const LinkSpec& l : kLinks) {
    TGisLink* link = links.Find(l.id);
    ASSERT_NE(link, nullptr) << l.id;
    EXPECT_EQ(link->get_node1()->nodeid(), l.node1) << l.id;
    EXPECT_EQ(link->get_node2()->nodeid(), l.node2) << l.id;
    // The direction set through set_Direction is read back through get_restrict.
    EXPECT_EQ(link->get_restrict(), l.direction) << l.id;
    EXPECT_EQ(link->speed, l.speed) << l.id;
    EXPECT_EQ(link->get_speedUnits(), l.speedUnits) << l.id;
    EXPECT_DOUBLE_EQ(link->get_value(), l.value) << l.id;
    const std::vector<TPointXY> shape = ShapeOf(link);
    // Asserted before indexing, so the loop below never reads past either vector.
    ASSERT_EQ(shape.size(), l.shape.size()) << l.id;
    for (std::size_t i = 0; i < shape.size(); ++i) {
      EXPECT_EQ(shape[i].getX(), l.shape[i].getX()) << l.id << " point " << i;
      EXPECT_EQ(shape[i].getY(), l.shape[i].getY()) << l.id << " point " << i;
    }
  }
}

// A network store of its own, in a directory of its own.
struct Store {
  // dir is declared before path, so the directory exists when path's initializer copies the
  // structure file into it.
  wuxtest::TempDir dir;
  std::string path = wuxtest::CopyStructureFile(dir, wuxtest::kNetworkStructure);

  // The interface is handed the directory. path, the database file itself, serves the direct
  // accesses in Save, Read, Names and RaiseOnInsert.
  std::string directory() const { return dir.path().string(); }

  // Each call builds a fresh TGisNetworkIO with a silent messenger and throwaway cell and drawing
  // data. The && means nothing is saved unless set_Db returns 1.
  bool Save(TGisNetwork& net) {
    TMessenger_none quiet;
    TGisNetworkIO io(&quiet);
    TCellData cells;
    TCadDrawingData drawing;
    return io.NetDb()->set_Db(path) == 1 && io.SaveNetwork(&net, &cells, &drawing);
  }

  // The stored network of the name; null when the store has none.
  std::unique_ptr<TGisNetwork> Read(const std::string& name) {
    TMessenger_none quiet;
    TGisNetworkIO io(&quiet);
    TCellData cells;
    TCadDrawingData drawing;
    auto net = std::make_unique<TGisNetwork>();
    // A failure to open the database and a failure to read the name both give null.
    if (io.NetDb()->set_Db(path) != 1 || !io.ReadNetwork(name, net.get(), &cells, &drawing, true))
      return nullptr;
    return net;
  }

  // FillNetworkList fills NetworkNames from the store. The result is an empty list when the
  // database does not open.
  std::vector<std::string> Names() {
    TMessenger_none quiet;
    TGisNetworkIO io(&quiet);
    if (io.NetDb()->set_Db(path) != 1) return {};
    io.FillNetworkList();
    return io.NetworkNames;
  }
};

// Layer definitions and features as another format's source hands them to
// a target.
class Layers {
 public:
  // Each definition gets one reference of its own here. Each OGRFeature made on a definition adds
  // another, so the definitions outlive every feature made on them.
  Layers() {
    nodes->Reference();
    nodes->SetGeomType(wkbPoint);
    AddField(nodes, "ID", OFTString);
    links->Reference();
    links->SetGeomType(wkbLineString);
    // The first four link fields, in the order the source test expects them at the front of its
    // Links layer.
    for (const char* name : {"ID", "Node1", "Node2"}) AddField(links, name, OFTString);
    AddField(links, "Value", OFTReal);
  }
  // A copy would release the same two definitions a second time.
  Layers(const Layers&) = delete;
  Layers& operator=(const Layers&) = delete;
  // Features are cleared first, so they drop their references before the last Release frees the
  // definitions.
  ~Layers() {
    features.clear();
    nodes->Release();
    links->Release();
  }

  // The feature stays owned by Layers and is valid until Layers goes. SetGeometry copies the
  // point, so the temporary is freed at once.
  OGRFeature* Node(const std::string& id, double x, double y) {
    OGRFeature* feature = Make(nodes);
    feature->SetField("ID", id.c_str());
    feature->SetGeometry(std::make_unique<OGRPoint>(x, y).get());
    return feature;
  }

  // The line includes both ends. The target tests pass end points equal to the node points, and
  // the target keeps only the points between them as shape points.
  OGRFeature* Link(const std::string& id, const std::string& node1, const std::string& node2,
                   const std::vector<TPointXY>& line, double value = 0.0) {
    OGRFeature* feature = Make(links);
    feature->SetField("ID", id.c_str());
    feature->SetField("Node1", node1.c_str());
    feature->SetField("Node2", node2.c_str());
    feature->SetField("Value", value);
    OGRLineString geometry;
    for (const TPointXY& p : line) geometry.addPoint(p.getX(), p.getY());
    feature->SetGeometry(&geometry);
    return feature;
  }

  // Made with new and freed by reference counting: the constructor's Reference and the
  // destructor's Release.
  OGRFeatureDefn* nodes = new OGRFeatureDefn("Nodes");
  OGRFeatureDefn* links = new OGRFeatureDefn("Links");

 private:
  static void AddField(OGRFeatureDefn* definition, const char* name, OGRFieldType type) {
    OGRFieldDefn field(name, type);
    definition->AddFieldDefn(&field);
  }

  // The feature is kept in features, so it outlives the WriteFeature call that receives it.
  OGRFeature* Make(OGRFeatureDefn* definition) {
    features.emplace_back(new OGRFeature(definition));
    return features.back().get();
  }

  std::vector<std::unique_ptr<OGRFeature>> features;
};

// A Nodes layer of node A at (1, 1) and node B at (2, 2) into the target.
void WriteNodesAB(TWuxOGR_gisnet& target, Layers& layers) {
  ASSERT_TRUE(target.OnTargetLayer(layers.nodes));
  EXPECT_TRUE(target.WriteFeature(layers.Node("A", 1, 1)));
  EXPECT_TRUE(target.WriteFeature(layers.Node("B", 2, 2)));
}

class NetworkAdapterTest : public wuxtest::PointSettingsTest {
 protected:
  // Init comes before set_DataType. The same value 5 is the type given to GeomTypeOK in the data
  // type test.
  void SetUp() override {
    driver.Init();
    driver.set_DataType(5);
  }

  // A target adapter opened on the store, the network named by the user's
  // answer.
  std::unique_ptr<TWuxOGR_gisnet> OpenedTarget(Store& store, const std::string& name) {
    intf.directory = store.directory();
    ui.QueueText(name);
    auto target = std::make_unique<TWuxOGR_gisnet>(&driver);
    EXPECT_TRUE(target->OpenTarget());
    return target;
  }

  // A source adapter that selected the stored network of the name.
  std::unique_ptr<TWuxOGR_gisnet> SelectedSource(Store& store, const std::string& name) {
    intf.directory = store.directory();
    intf.chosenNames = {name};
    auto source = std::make_unique<TWuxOGR_gisnet>(&driver);
    EXPECT_TRUE(source->SelectData());
    return source;
  }

  // The stored network of the name translated into a recording target.
  bool TranslateToLog(Store& store, const std::string& name, std::shared_ptr<TargetLog> log) {
    intf.sourceKind = 2;
    intf.directory = store.directory();
    intf.chosenNames = {name};
    if (driver.SelectSource() == nullptr) return false;
    driver.set_Target(new wuxtest::RecordingTarget(&driver, log));
    return driver.Translate();
  }

  // Declared in this order because driver's initializer takes the address of intf, which must
  // already be constructed.
  wuxtest::ScriptedUiUtils ui;
  wuxtest::RecordingOGRintf intf;
  TWuxOGR driver{&intf};
};

// ---- Source

// The points each feature written gave the target's reading hooks, as
// "x y" texts, one list per feature.
std::vector<std::vector<std::string>> PointsPerFeature(const TargetLog& log) {
  std::vector<std::vector<std::string>> points;
  for (const std::string& call : log.calls) {
    if (call == "WriteFeature") points.emplace_back();
    for (const char* hook : {"OnPoint ", "OnVertex "}) {
      const std::string prefix = hook;
      // compare against the first prefix.size() characters is a starts-with test.
      if (call.compare(0, prefix.size(), prefix) == 0 && !points.empty())
        points.back().push_back(call.substr(prefix.size()));
    }
  }
  return points;
}

TEST_F(NetworkAdapterTest, SourceEmitsNodesThenLinksWithEndsOptionalFieldsAndFreshIdentifiers) {
  Store store;
  TGisNetwork sample;
  FillSample(sample, "Roads");
  ASSERT_TRUE(store.Save(sample));
  auto log = std::make_shared<TargetLog>();
  ASSERT_TRUE(TranslateToLog(store, "Roads", log));
  // The source asks for its network once, under the caption "Select Network".
  EXPECT_EQ(intf.textsOf("ChooseName"), std::vector<std::string>{"Select Network"});
  EXPECT_EQ(intf.textsOf("ShowSourceName").front(), "WuxGISnet");

  EXPECT_EQ(log->callsStarting("OnTargetLayer"),
            (std::vector<std::string>{"OnTargetLayer Nodes", "OnTargetLayer Links"}));
  // The network's CRS text is handed over once for each of the two layers.
  EXPECT_EQ(log->callsStarting("set_TargetCRSstr"),
            std::vector<std::string>(2, "set_TargetCRSstr EPSG:3857"));
  ASSERT_EQ(log->layers.size(), 2u);
  EXPECT_EQ(log->layers[0].geometryType, wkbPoint);
  EXPECT_EQ(log->layers[0].fields, std::vector<std::string>{"ID"});
  EXPECT_EQ(log->layers[1].geometryType, wkbLineString);
  // The link layer carries Direction, Speed and SpeedUnits after the four fields Layers also uses.
  EXPECT_EQ(log->layers[1].fields, (std::vector<std::string>{"ID", "Node1", "Node2", "Value",
                                                             "Direction", "Speed", "SpeedUnits"}));

  // One feature for each node and each link. The indexing below relies on the nodes coming first,
  // in kNodes order, then the links in kLinks order.
  ASSERT_EQ(log->features.size(), kNodes.size() + kLinks.size());
  // Each feature leaves its identifier to the target.
  for (const TargetLog::Feature& f : log->features) EXPECT_EQ(f.fid, OGRNullFID);
  const std::vector<std::vector<std::string>> points = PointsPerFeature(*log);
  for (std::size_t i = 0; i < kNodes.size(); ++i) {
    EXPECT_EQ(log->features[i].fields, std::vector<std::string>{std::string("ID=") + kNodes[i].id});
  }
  // Feature 1 is node N2, whose point is written as "100 0.5".
  EXPECT_EQ(points[1], std::vector<std::string>{"100 0.5"});
  // The index is past the five nodes and then one link further, so it picks a2.
  const TargetLog::Feature& a2 = log->features[kNodes.size() + 1];
  EXPECT_EQ(a2.fields, (std::vector<std::string>{"ID=a2", "Node1=N2", "Node2=N3", "Value=2.25",
                                                 "Direction=-1", "Speed=12.5", "SpeedUnits=1"}));
  // Node 1, the shape points, node 2.
  EXPECT_EQ(points[kNodes.size() + 1],
            (std::vector<std::string>{"100 0.5", "120 50", "130 100", "110 150", "100.25 200"}));
  // Link a3 has no shape points, so only the points of N3 and N4 are given.
  EXPECT_EQ(points[kNodes.size() + 2], (std::vector<std::string>{"100.25 200", "-50.125 75"}));
}

TEST_F(NetworkAdapterTest, NetworkWithoutLinksStillEmitsAnEmptyLinksLayer) {
  Store store;
  TGisNetwork net;
  net.set_id("Points only");
  net.addNode("P", false)->set_pt(TPointXY(1, 2));
  ASSERT_TRUE(store.Save(net));
  auto log = std::make_shared<TargetLog>();
  ASSERT_TRUE(TranslateToLog(store, "Points only", log));
  // The Links layer is still announced, though it gets no feature; the one feature is node P.
  EXPECT_EQ(log->callsStarting("OnTargetLayer"),
            (std::vector<std::string>{"OnTargetLayer Nodes", "OnTargetLayer Links"}));
  EXPECT_EQ(log->features.size(), 1u);
}

TEST_F(NetworkAdapterTest, SourceSelectionNeedsADirectoryAndAStoredName) {
  Store store;
  TGisNetwork sample;
  FillSample(sample, "Roads");
  ASSERT_TRUE(store.Save(sample));
  // One adapter tries three times, so each failure shows nothing carries over from the attempt
  // before it.
  TWuxOGR_gisnet source(&driver);
  intf.directory.clear();
  EXPECT_FALSE(source.SelectData());
  intf.directory = store.directory();
  intf.chosenNames = {"Rivers"};
  EXPECT_FALSE(source.SelectData());
  // Nothing chosen and no group name: nothing to read.
  intf.chosenNames = {""};
  EXPECT_FALSE(source.SelectData());
  // Each of the three attempts made one Directory call, and every one was captioned with the
  // store's file name.
  EXPECT_EQ(intf.textsOf("Directory"), std::vector<std::string>(3, ""));
  for (const auto& call : intf.callsOf("Directory"))
    EXPECT_EQ(call.caption, "WuxGISnet_Data.sqlite");
}

// ---- Target

TEST_F(NetworkAdapterTest, LinksBeforeNodesAttachTheArrivedNodesWithTheirPoints) {
  Store store;
  std::unique_ptr<TWuxOGR_gisnet> target = OpenedTarget(store, "Late nodes");
  Layers layers;
  ASSERT_TRUE(target->OnTargetLayer(layers.links));
  // DataType follows the layer last announced: 2 while links are written, and 0 after the Nodes
  // layer.
  EXPECT_EQ(target->DataType(), 2);
  EXPECT_TRUE(target->WriteFeature(layers.Link(
      "L1", "A", "B", {TPointXY(1, 1), TPointXY(5, 6), TPointXY(7, 8), TPointXY(2, 2)}, 4.5)));
  EXPECT_TRUE(target->WriteFeature(layers.Link("L2", "B", "A", {TPointXY(2, 2), TPointXY(1, 1)})));
  WriteNodesAB(*target, layers);
  EXPECT_EQ(target->DataType(), 0);
  EXPECT_TRUE(target->FinishTarget());
  target.reset();

  std::unique_ptr<TGisNetwork> stored = store.Read("Late nodes");
  ASSERT_NE(stored, nullptr);
  TGisNodeList nodes = stored->GisNodeList();
  ASSERT_EQ(nodes.GetCount(), 2u);
  EXPECT_EQ(nodes.Find("A")->get_pt().getX(), 1.0);
  EXPECT_EQ(nodes.Find("B")->get_pt().getY(), 2.0);
  TGisLink* l1 = stored->GisLinkList().Find("L1");
  ASSERT_NE(l1, nullptr);
  EXPECT_EQ(l1->get_node1()->nodeid(), "A");
  EXPECT_EQ(l1->get_node2()->nodeid(), "B");
  EXPECT_EQ(l1->get_value(), 4.5);
  // Only the points strictly between the ends are shape points.
  const std::vector<TPointXY> shape = ShapeOf(l1);
  // L1 gave four points; with its two ends dropped, (5, 6) and (7, 8) remain.
  ASSERT_EQ(shape.size(), 2u);
  EXPECT_EQ(shape[0].getX(), 5.0);
  EXPECT_EQ(shape[1].getY(), 8.0);
  // L2 gave only its two ends, so it has no shape points.
  EXPECT_TRUE(ShapeOf(stored->GisLinkList().Find("L2")).empty());
}

TEST_F(NetworkAdapterTest, LinkNamingAMissingNodeIsDroppedAndTheTargetFails) {
  Store store;
  std::unique_ptr<TWuxOGR_gisnet> target = OpenedTarget(store, "Broken");
  Layers layers;
  WriteNodesAB(*target, layers);
  ASSERT_TRUE(target->OnTargetLayer(layers.links));
  // Writes of links with unknown ends still return true. The failure shows only at FinishTarget.
  EXPECT_TRUE(
      target->WriteFeature(layers.Link("good", "A", "B", {TPointXY(1, 1), TPointXY(2, 2)})));
  EXPECT_TRUE(
      target->WriteFeature(layers.Link("to nowhere", "B", "Z", {TPointXY(2, 2), TPointXY(9, 9)})));
  EXPECT_TRUE(
      target->WriteFeature(layers.Link("from nowhere", "", "A", {TPointXY(0, 0), TPointXY(1, 1)})));
  EXPECT_FALSE(target->FinishTarget());
  target.reset();

  // The rest is stored; no node was made for the missing ends.
  std::unique_ptr<TGisNetwork> stored = store.Read("Broken");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GisNodeList().GetCount(), 2u);
  EXPECT_EQ(stored->GisNodeList().Find("Z"), nullptr);
  TGisLinkList links = stored->GisLinkList();
  ASSERT_EQ(links.GetCount(), 1u);
  EXPECT_EQ(links.GetFirst()->linkid(), "good");
}

// A refused duplicate returns false at once, and the first feature with that identifier stays as
// written.
TEST_F(NetworkAdapterTest, RefusedDuplicateNodesAndLinksFailTheirWritesAndChangeNothing) {
  Store store;
  std::unique_ptr<TWuxOGR_gisnet> target = OpenedTarget(store, "Twice");
  Layers layers;
  WriteNodesAB(*target, layers);
  // Identifiers are compared without regard to letter case.
  EXPECT_FALSE(target->WriteFeature(layers.Node("A", 8, 8)));
  EXPECT_FALSE(target->WriteFeature(layers.Node("b", 9, 9)));
  ASSERT_TRUE(target->OnTargetLayer(layers.links));
  EXPECT_TRUE(
      target->WriteFeature(layers.Link("L", "A", "B", {TPointXY(1, 1), TPointXY(2, 2)}, 1.0)));
  // "l" matches the earlier "L". Its value 7 and its middle point must not reach the stored link.
  EXPECT_FALSE(target->WriteFeature(
      layers.Link("l", "B", "A", {TPointXY(2, 2), TPointXY(3, 3), TPointXY(1, 1)}, 7.0)));
  // Refused duplicates do not fail the target as a whole, unlike links with missing ends.
  EXPECT_TRUE(target->FinishTarget());
  target.reset();

  std::unique_ptr<TGisNetwork> stored = store.Read("Twice");
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->GisNodeList().GetCount(), 2u);
  EXPECT_EQ(stored->GisNodeList().Find("A")->get_pt().getX(), 1.0);
  EXPECT_EQ(stored->GisNodeList().Find("B")->get_pt().getX(), 2.0);
  TGisLinkList links = stored->GisLinkList();
  ASSERT_EQ(links.GetCount(), 1u);
  EXPECT_EQ(links.GetFirst()->get_node1()->nodeid(), "A");
  EXPECT_EQ(links.GetFirst()->get_value(), 1.0);
  EXPECT_TRUE(ShapeOf(links.GetFirst()).empty());
}

TEST_F(NetworkAdapterTest, FinishTargetFailsWhenTheNetworkCannotBeSaved) {
  Store store;
  std::unique_ptr<TWuxOGR_gisnet> target = OpenedTarget(store, "Unsaved");
  Layers layers;
  ASSERT_TRUE(target->OnTargetLayer(layers.nodes));
  EXPECT_TRUE(target->WriteFeature(layers.Node("A", 1, 1)));
  // From here on the store raises an error when rows are inserted into its Nodes table, so the
  // save inside FinishTarget fails.
  wuxtest::RaiseOnInsert(store.path, "Nodes", 1);
  EXPECT_FALSE(target->FinishTarget());
  target.reset();
  // After the failed save the store lists no network at all, not even a partial one.
  EXPECT_TRUE(store.Names().empty());
}

TEST_F(NetworkAdapterTest, TargetLayerOfAnotherGeometryIsRefused) {
  Store store;
  std::unique_ptr<TWuxOGR_gisnet> target = OpenedTarget(store, "Polygons");
  OGRFeatureDefn* polygons = new OGRFeatureDefn("Polygons");
  polygons->Reference();
  polygons->SetGeomType(wkbPolygon);
  // A polygon layer is refused when announced. The test holds the definition's only reference and
  // releases it itself.
  EXPECT_FALSE(target->OnTargetLayer(polygons));
  polygons->Release();
}

TEST_F(NetworkAdapterTest, TwoTargetsInOneProcessOfferTheFirstNetworkNameToTheSecond) {
  Store first;
  Store second;
  // The first target is opened on the first store under "Rail". Its FinishTarget result is
  // ignored; the test is about the name it leaves behind.
  OpenedTarget(first, "Rail")->FinishTarget();
  intf.directory = second.directory();
  auto target = std::make_unique<TWuxOGR_gisnet>(&driver);
  // No answer is queued, so the name stored in the second store is the one the prompt offered,
  // which is "Rail".
  ASSERT_TRUE(target->OpenTarget());
  EXPECT_TRUE(target->FinishTarget());
  EXPECT_EQ(second.Names(), std::vector<std::string>{"Rail"});
  // Both targets asked once each, with the same prompt text.
  EXPECT_EQ(ui.textsOf(wuxtest::ScriptedUiUtils::Kind::Text),
            std::vector<std::string>(2, "Enter new network name"));
  // A name the store already holds is refused, and so is an empty one.
  auto again = std::make_unique<TWuxOGR_gisnet>(&driver);
  EXPECT_FALSE(again->OpenTarget());
  ui.QueueText("");
  EXPECT_FALSE(again->OpenTarget());
}

TEST_F(NetworkAdapterTest, TargetCrsTextsGoToTheNetwork) {
  Store store;
  TGisNetwork sample;
  FillSample(sample, "Roads");
  ASSERT_TRUE(store.Save(sample));
  std::unique_ptr<TWuxOGR_gisnet> target = OpenedTarget(store, "Projected");
  // What the store's first network holds, whatever the network being written.
  EXPECT_EQ(target->TargetCRS(), "EPSG:3857");
  // The text is stored on the network being written, not on the store's first network.
  target->set_TargetCRSstr("EPSG:32633");
  EXPECT_EQ(target->Network()->get_CRS(), "EPSG:32633");
}

TEST_F(NetworkAdapterTest, NetworkDataTypeTakesPointAndLineLayers) {
  const struct {
    OGRwkbGeometryType type;
    bool fits;
  } cases[] = {{wkbPoint, true},         {wkbLineString, true}, {wkbMultiLineString, true},
               {wkbLineString25D, true}, {wkbPolygon, false},   {wkbMultiPolygon, false},
               {wkbUnknown, false},      {wkbNone, false}};
  // The 25D line case shows a line with Z values fits as well as a flat one.
  for (const auto& c : cases) EXPECT_EQ(driver.GeomTypeOK(c.type, 5), c.fits) << c.type;
}

// ---- Through files of other formats

// The features of a layer of a vector file, read through GDAL.
struct FileLayer {
  // Parallel vectors with one entry per feature. points stays empty for any feature that is not a
  // line string, such as a node.
  std::vector<std::string> ids;
  std::vector<Points> points;
};

// The result is empty when the file does not open or has no layer of the name.
FileLayer ReadFileLayer(const std::string& path, const std::string& name) {
  FileLayer out;
  wuxtest::DataSetPtr data = wuxtest::OpenVectorFile(path);
  if (data == nullptr) return out;
  if (OGRLayer* layer = data->GetLayerByName(name.c_str())) {
    for (auto& feature : *layer) {
      out.ids.push_back(feature->GetFieldAsString("ID"));
      Points points;
      OGRGeometry* geometry = feature->GetGeometryRef();
      // wkbFlatten drops the Z and M flags, so 25D lines are read too.
      if (geometry != nullptr && wkbFlatten(geometry->getGeometryType()) == wkbLineString) {
        for (const OGRPoint& p : *geometry->toLineString()) points.emplace_back(p.getX(), p.getY());
      }
      out.points.push_back(points);
    }
  }
  return out;
}

class NetworkFileRoundTrip : public NetworkAdapterTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(NetworkFileRoundTrip, NetworkThroughTheFileComesBackWhole) {
  Store source;
  Store copy;
  wuxtest::TempDir files;
  TGisNetwork sample;
  FillSample(sample, "Roads");
  ASSERT_TRUE(source.Save(sample));
  const std::string driverName = GetParam();
  // A shapefile target is a folder of files, one per layer.
  const std::string path = files.file(driverName == "GPKG" ? "roads.gpkg" : "roads");

  // First leg: from the source store into the file, with a target kind of 4 and the driver name of
  // the parameter.
  intf.sourceKind = 2;
  intf.directory = source.directory();
  intf.chosenNames = {"Roads"};
  ASSERT_NE(driver.SelectSource(), nullptr);
  intf.targetKind = 4;
  intf.driverName = driverName;
  intf.targetFile = path;
  ASSERT_NE(driver.SelectTarget(), nullptr);
  ASSERT_TRUE(driver.Translate());

  // Every feature reached the file, each link from node 1 to node 2.
  const FileLayer nodes = ReadFileLayer(path, "Nodes");
  EXPECT_EQ(nodes.ids, (std::vector<std::string>{"N1", "N2", "N3", "N4", "N5"}));
  const FileLayer links = ReadFileLayer(path, "Links");
  ASSERT_EQ(links.ids, (std::vector<std::string>{"a1", "a2", "a3", "a4"}));
  // a1's line is N1's point, its one shape point, then N2's point.
  EXPECT_EQ(links.points[0], (Points{{0, 0}, {50, 10}, {100, 0.5}}));

  // Second leg: from the file into the copy store, under the queued name "Copy". ExpectSample then
  // shows that direction, speed, units, value and shape all survived the file.
  intf.sourceKind = 4;
  intf.sourceFile = path;
  intf.targetKind = 2;
  intf.directory = copy.directory();
  ui.QueueText("Copy");
  ASSERT_NE(driver.SelectSource(), nullptr);
  ASSERT_NE(driver.SelectTarget(), nullptr);
  ASSERT_TRUE(driver.Translate());

  std::unique_ptr<TGisNetwork> stored = copy.Read("Copy");
  ASSERT_NE(stored, nullptr);
  ExpectSample(*stored);
}

INSTANTIATE_TEST_SUITE_P(Formats, NetworkFileRoundTrip,
                         ::testing::Values("GPKG", "ESRI Shapefile"));

// A layer made like the definition in the file, holding the features.
void WriteFileLayer(GDALDataset* file, OGRFeatureDefn* definition,
                    const std::vector<OGRFeature*>& features) {
  // The layer takes the definition's name and geometry type, with no spatial reference. A failed
  // ASSERT returns from this helper only.
  OGRLayer* layer = file->CreateLayer(definition->GetName(), nullptr, definition->GetGeomType());
  ASSERT_NE(layer, nullptr);
  for (int i = 0; i < definition->GetFieldCount(); ++i)
    ASSERT_EQ(layer->CreateField(definition->GetFieldDefn(i)), OGRERR_NONE);
  for (OGRFeature* feature : features) {
    // The given features belong to the definitions in Layers, so each is copied onto the layer's
    // own definition by SetFrom before CreateFeature.
    OGRFeature copy(layer->GetLayerDefn());
    copy.SetFrom(feature);
    ASSERT_EQ(layer->CreateFeature(&copy), OGRERR_NONE);
  }
}

TEST_F(NetworkAdapterTest, FileWithLinksBeforeNodesKeepsWholeLinksAndFailsForADanglingOne) {
  Store store;
  wuxtest::TempDir files;
  const std::string path = files.file("late.gpkg");
  {
    wuxtest::DataSetPtr file = wuxtest::CreateVectorFile("GPKG", path);
    ASSERT_TRUE(file);
    Layers layers;
    // The Links layer is created before the Nodes layer, so the links reach the target before
    // their nodes do.
    WriteFileLayer(
        file.get(), layers.links,
        {layers.Link("L1", "A", "B", {TPointXY(1, 1), TPointXY(3, 4), TPointXY(2, 2)}, 2.5),
         layers.Link("L2", "B", "Z", {TPointXY(2, 2), TPointXY(9, 9)})});
    WriteFileLayer(file.get(), layers.nodes, {layers.Node("A", 1, 1), layers.Node("B", 2, 2)});
  }
  intf.sourceKind = 4;
  intf.sourceFile = path;
  intf.targetKind = 2;
  intf.directory = store.directory();
  ui.QueueText("Late");
  ASSERT_NE(driver.SelectSource(), nullptr);
  ASSERT_NE(driver.SelectTarget(), nullptr);
  // The translation fails because of L2's missing end Z, yet L1 and both nodes are stored.
  EXPECT_FALSE(driver.Translate());

  std::unique_ptr<TGisNetwork> stored = store.Read("Late");
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->GisNodeList().GetCount(), 2u);
  EXPECT_EQ(stored->GisNodeList().Find("A")->get_pt().getX(), 1.0);
  EXPECT_EQ(stored->GisNodeList().Find("B")->get_pt().getY(), 2.0);
  TGisLinkList links = stored->GisLinkList();
  ASSERT_EQ(links.GetCount(), 1u);
  TGisLink* l1 = links.GetFirst();
  EXPECT_EQ(l1->linkid(), "L1");
  EXPECT_EQ(l1->get_node1()->nodeid(), "A");
  EXPECT_EQ(l1->get_node2()->nodeid(), "B");
  EXPECT_EQ(l1->get_value(), 2.5);
  const std::vector<TPointXY> shape = ShapeOf(l1);
  // L1's three points lose their ends, leaving the one shape point (3, 4).
  ASSERT_EQ(shape.size(), 1u);
  EXPECT_EQ(shape[0].getX(), 3.0);
  EXPECT_EQ(shape[0].getY(), 4.0);
}

// ---- Through the exchange facade

TEST_F(NetworkAdapterTest, FacadeReadsAndWritesNetworksByGroupName) {
  Store source;
  Store copy;
  TGisNetwork sample;
  // Names reach the store's SQL only bound.
  FillSample(sample, "Roads 'north'");
  ASSERT_TRUE(source.Save(sample));
  // The facade is reached through the pointer Create_WuxOgrApi returns, and the cast gives access
  // to set_DataType.
  std::unique_ptr<TWuxOGR_API0> api(Create_WuxOgrApi());
  auto* facade = static_cast<TWuxOGR_API*>(api.get());
  facade->set_DataType(gdtNetwork);

  // The group name picks the network a store source reads. "Rivers" is not in the source store, so
  // set_SourceFile fails.
  facade->set_GroupName("Rivers");
  EXPECT_FALSE(facade->set_SourceFile(TWuxOGR_API0::ftNetworkStore, source.directory()));
  facade->set_GroupName("Roads 'north'");
  ASSERT_TRUE(facade->set_SourceFile(TWuxOGR_API0::ftNetworkStore, source.directory()));
  // Set before set_TargetFile, the group name names the network the target creates.
  facade->set_GroupName("Copy 'one'");
  ASSERT_TRUE(facade->set_TargetFile(TWuxOGR_API0::ftNetworkStore, copy.directory()));
  ASSERT_TRUE(facade->Translate());
  // A second write under another group name, the first name still taken.
  ASSERT_TRUE(facade->set_SourceFile(TWuxOGR_API0::ftNetworkStore, copy.directory()));
  facade->set_GroupName("Copy 'two'");
  ASSERT_TRUE(facade->set_TargetFile(TWuxOGR_API0::ftNetworkStore, copy.directory()));
  ASSERT_TRUE(facade->Translate());
  // A name the store holds already is not overwritten.
  ASSERT_TRUE(facade->set_SourceFile(TWuxOGR_API0::ftNetworkStore, copy.directory()));
  EXPECT_FALSE(facade->set_TargetFile(TWuxOGR_API0::ftNetworkStore, copy.directory()));

  // Both written networks are listed, in the order they were written.
  EXPECT_EQ(copy.Names(), (std::vector<std::string>{"Copy 'one'", "Copy 'two'"}));
  for (const char* name : {"Copy 'one'", "Copy 'two'"}) {
    std::unique_ptr<TGisNetwork> stored = copy.Read(name);
    ASSERT_NE(stored, nullptr) << name;
    ExpectSample(*stored);
  }
}

// ---- Lending a network

TEST_F(NetworkAdapterTest, LentNetworkIsEmittedAndStaysTheLenders) {
  TGisNetwork lent;
  FillSample(lent, "Lent");
  {
    TWuxOGR_gisnet source(&driver);
    // A new adapter already holds a network of its own before anything is lent.
    ASSERT_NE(source.Network(), nullptr);
    source.set_Network(&lent);
    EXPECT_EQ(source.Network(), &lent);
    OGRFeatureDefn* links = new OGRFeatureDefn();
    links->Reference();
    // LinksLayerDefn gives the definition the link fields, so each feature made on it carries an
    // ID.
    source.LinksLayerDefn(links);
    std::vector<std::string> ids;
    int count = 0;
    // FirstFeature and NextFeature walk the lent network's links. OnNewFeature gets the running
    // count, starting at 1.
    for (bool more = source.FirstFeature(); more; more = source.NextFeature()) {
      OGRFeature* feature = source.OnNewFeature(links, ++count);
      ASSERT_NE(feature, nullptr);
      ids.push_back(feature->GetFieldAsString("ID"));
    }
    links->Release();
    // The links come out in the order FillSample added them.
    EXPECT_EQ(ids, (std::vector<std::string>{"a1", "a2", "a3", "a4"}));
    // Lending null gives the adapter an empty network of its own again.
    source.set_Network(nullptr);
    ASSERT_NE(source.Network(), nullptr);
    EXPECT_NE(source.Network(), &lent);
    // The adapter's own empty network has no feature to start from.
    EXPECT_FALSE(source.FirstFeature());
  }
  // Still whole after the adapter went.
  ExpectSample(lent);
}

}  // namespace
