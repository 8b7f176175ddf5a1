/*
 * Implements the network-store adapter in both directions, steered by layerDataType, which every
 * hook reads. As a source, ProcessData builds a transient definition for Nodes and then one for
 * Links; each sets layerDataType and makes its reusable feature once, and FirstFeature,
 * NextFeature and OnNewFeature then walk and fill from the node or link list that the type
 * selects. As a target, OpenTarget opens the store and names the network, and OnTargetLayer picks
 * the type from the geometry and caches field indexes. WriteFeature then makes one node or link
 * per feature, whose geometry comes back through OnPoint or OnVertex. FinishTarget attaches the
 * link ends and saves.
 */
#include "TWuxOGR_gisnet.h"

#include <ogr_feature.h>

#include "TCellData.h"
#include "TGisNetwork.h"
#include "TGisNetworkIO.h"
#include "TMultiLine.h"
#include "TOGRintf0.h"
#include "TWuxOGR.h"
#include "TuiUtils.h"
#include "TvgData.h"
#include "TwuxDb.h"

namespace {

constexpr const char* kNetworkFile = "WuxGISnet_Data.sqlite";
constexpr int kNodesType = 0;
constexpr int kLinksType = 2;

// The name last chosen as a source and last given to a target, shared by
// every network adapter of the process.
std::string& LastNetworkName() {
  // A function-local static: it is built on first use and keeps its value across every adapter
  // instance until the process ends.
  static std::string name;
  return name;
}

std::string TextField(OGRFeature* feature, int index) {
  // A negative index, as GetFieldIndex returns for a missing field, gives an empty text instead of
  // a read at -1; an empty Node1 or Node2 then fails the lookup in AttachLinkEnds.
  return index < 0 ? std::string() : std::string(feature->GetFieldAsString(index));
}

void AddIntegerField(OGRFeatureDefn* definition, const char* name) {
  OGRFieldDefn field(name, OFTInteger);
  definition->AddFieldDefn(&field);
}

// A reusable feature of the definition, made once.
void MakeFeatureOnce(OGRFeature*& feature, OGRFeatureDefn* definition) {
  // Later calls leave an existing feature as it is, so the feature keeps the definition it was
  // first made with.
  if (feature == nullptr) feature = OGRFeature::CreateFeature(definition);
}

}  // namespace

TWuxOGR_gisnet::TWuxOGR_gisnet(TWuxOGR* driver)
    : TWuxOGR_target(driver),
      network(new TGisNetwork()),
      io(new TGisNetworkIO(Intf())),
      cells(new TCellData()),
      drawing(new TCadDrawingData()) {
  kind = 2;
}

TWuxOGR_gisnet::~TWuxOGR_gisnet() {
  // Either feature is still null if its layer was never emitted; destroying null does nothing.
  OGRFeature::DestroyFeature(nodeFeature);
  OGRFeature::DestroyFeature(linkFeature);
  // A lent network stays the lender's, so only one the adapter made is deleted.
  if (ownsNetwork) delete network;
  delete io;
  delete cells;
  delete drawing;
}

void TWuxOGR_gisnet::set_Network(TGisNetwork* lent) {
  // Returning early keeps an owned network from being deleted and then kept as the current one.
  if (lent == network) return;
  if (ownsNetwork) delete network;
  // The lent rows and both cursors belong to the network being replaced, so they are dropped with
  // it.
  lentRows = nullptr;
  currentNode = nullptr;
  currentLink = nullptr;
  // Null asks for a fresh network of the adapter's own; any other pointer is borrowed.
  ownsNetwork = lent == nullptr;
  network = ownsNetwork ? new TGisNetwork() : lent;
}

// ---- Reading hooks of the target

void TWuxOGR_gisnet::OnVertex(const OGRPoint& point) {
  // Only vertices of a Links feature whose link was accepted are kept; a refused duplicate leaves
  // newLink null and adds none.
  if (layerDataType != kLinksType || newLink == nullptr) return;
  linePts.emplace_back(point.getX(), point.getY());
}

void TWuxOGR_gisnet::OnPoint(OGRPoint* point) {
  // The point goes straight onto the node made by MakeNode; a refused node leaves newNode null, so
  // nothing is written.
  if (layerDataType != kNodesType || newNode == nullptr || point == nullptr) return;
  newNode->set_pt(TPointXY(point->getX(), point->getY()));
}

// ---- Target

bool TWuxOGR_gisnet::OnTargetLayer(OGRFeatureDefn* definition) {
  if (definition == nullptr) return false;
  // A layer whose geometry maps to neither type returns false and is not written.
  layerDataType = OGR()->DataTypeFromGeom(definition->GetGeomType());
  if (layerDataType == kNodesType) {
    NodeFieldIndexes(definition);
    return true;
  }
  if (layerDataType == kLinksType) {
    LinkFieldIndexes(definition);
    return true;
  }
  return false;
}

void TWuxOGR_gisnet::NodeFieldIndexes(OGRFeatureDefn* definition) {
  idIndex = definition->GetFieldIndex("ID");
}

void TWuxOGR_gisnet::LinkFieldIndexes(OGRFeatureDefn* definition) {
  // Each index is -1 when the layer lacks that field; MakeLink checks the numeric ones before
  // reading, while ID, Node1 and Node2 go through TextField.
  idIndex = definition->GetFieldIndex("ID");
  valueIndex = definition->GetFieldIndex("Value");
  node1Index = definition->GetFieldIndex("Node1");
  node2Index = definition->GetFieldIndex("Node2");
  directionIndex = definition->GetFieldIndex("Direction");
  speedIndex = definition->GetFieldIndex("Speed");
  speedUnitsIndex = definition->GetFieldIndex("SpeedUnits");
}

bool TWuxOGR_gisnet::WriteFeature(OGRFeature* feature) {
  if (feature == nullptr) return false;
  if (layerDataType == kNodesType) {
    // A refused node skips the geometry read entirely.
    if (!MakeNode(feature)) return false;
    return ReadFeatureGeometry(feature);
  }
  if (layerDataType != kLinksType || !MakeLink(feature)) return false;
  // Cleared first so that OnVertex fills it with this feature's points only.
  linePts.clear();
  const bool read = ReadFeatureGeometry(feature);
  // The line string runs from node 1 to node 2: only the points between
  // its ends are the link's own.
  if (linePts.size() > 2) {
    newLink->ReserveIntermediatePts(linePts.size() - 2);
    // With five points, i runs 1, 2 and 3; points 0 and 4 are the node positions and are not
    // stored on the link.
    for (std::size_t i = 1; i + 1 < linePts.size(); ++i)
      newLink->AddIntermediatePt(linePts[i].getX(), linePts[i].getY());
  }
  // The link stays in the network even when its geometry could not be read; only the result
  // reports it.
  return read;
}

bool TWuxOGR_gisnet::MakeNode(OGRFeature* feature) {
  newNode = network->create_GisNode();
  // A node the list refuses is deleted here, so the network never holds it.
  if (!network->NodeList()->KeyIntoList(newNode, TextField(feature, idIndex), false)) {
    delete newNode;
    newNode = nullptr;
    return false;
  }
  return true;
}

bool TWuxOGR_gisnet::MakeLink(OGRFeature* feature) {
  newLink = network->create_GisLink();
  if (!network->LinkList()->KeyIntoList(newLink, TextField(feature, idIndex), false)) {
    // Refused as a duplicate; no end is attached yet, so no node is touched.
    delete newLink;
    newLink = nullptr;
    return false;
  }
  // The ends are attached by lookup once every node has arrived, whatever
  // the order of the layers.
  linkEnds.push_back({newLink, TextField(feature, node1Index), TextField(feature, node2Index)});
  // Value is read whenever the column exists, even when it is null, where GetFieldAsDouble gives
  // 0; the other optional fields leave the link's own values when null.
  if (valueIndex >= 0) newLink->set_value(feature->GetFieldAsDouble(valueIndex));
  if (directionIndex >= 0 && feature->IsFieldSetAndNotNull(directionIndex))
    newLink->set_Direction(feature->GetFieldAsInteger(directionIndex));
  if (speedIndex >= 0 && feature->IsFieldSetAndNotNull(speedIndex))
    newLink->speed = static_cast<float>(feature->GetFieldAsDouble(speedIndex));
  if (speedUnitsIndex >= 0 && feature->IsFieldSetAndNotNull(speedUnitsIndex))
    newLink->set_speedUnits(feature->GetFieldAsInteger(speedUnitsIndex));
  return true;
}

void TWuxOGR_gisnet::AttachLinkEnds() {
  TGisNodeList nodes = network->GisNodeList();
  for (const LinkEnds& ends : linkEnds) {
    TGisNode* node1 = nodes.Find(ends.node1);
    TGisNode* node2 = nodes.Find(ends.node2);
    if (node1 == nullptr || node2 == nullptr) {
      // A link end never made into a node would be a node without a point.
      network->LinkList()->DeleteOne(ends.link->linkid(), false);
      // The remaining links are still attached and saved, but FinishTarget reports failure.
      linksDropped = true;
      continue;
    }
    ends.link->set_node1(node1);
    ends.link->set_node2(node2);
  }
  // Clearing keeps a later target from attaching these links again; newLink is cleared since it
  // may name a link deleted above.
  linkEnds.clear();
  newLink = nullptr;
}

bool TWuxOGR_gisnet::FinishTarget() {
  AttachLinkEnds();
  // Lent rows are saved in place of the network's own nodes and links.
  const bool saved = lentRows != nullptr ? io->SaveNetworkRows(network, *lentRows, cells, drawing)
                                         : io->SaveNetwork(network, cells, drawing);
  // A dropped link fails the target even though the save itself was done.
  return saved && !linksDropped;
}

bool TWuxOGR_gisnet::OpenTarget() {
  if (!OpenNetDb()) return false;
  // Without a name of its own (a fresh process) the facade still names the
  // network: its group name is offered first.
  std::string suggestion = Intf()->GroupName(true);
  if (suggestion.empty()) suggestion = LastNetworkName();
  const std::string name = io->promptNetworkName(suggestion);
  // An empty name is taken as a cancel and leaves the remembered name unchanged.
  if (name.empty()) return false;
  LastNetworkName() = name;
  network->set_id(name);
  return true;
}

// ---- Store

bool TWuxOGR_gisnet::OpenNetDb() {
  const std::string dir = Intf()->Directory("", kNetworkFile);
  if (dir.empty()) return false;
  TwuxDb* db = io->NetDb();
  // set_Db returning 0 means the store file could not be opened.
  if (db->set_Db(UiUtils()->MakeFullPath(dir, kNetworkFile)) == 0) return false;
  // SQLite reads the schema only at the first statement: a file that is no
  // database, or whose schema is damaged, is refused here, once.
  if (db->SchemaReadable()) return true;
  Intf()->Message(db->ErrorMsg(), "");
  // Closed after the message so that an unreadable file is not left open as the store.
  db->Close();
  return false;
}

bool TWuxOGR_gisnet::ChooseNetwork() {
  // The list is filled first so that the chooser offers the store's current networks.
  io->FillNetworkList();
  std::string name = Intf()->ChooseName("Select Network", io->NetworkNames, "", false);
  // An interface that chooses nothing (the facade's) names the network by
  // its group name.
  if (name.empty()) name = Intf()->GroupName(false);
  if (name.empty()) return false;
  LastNetworkName() = name;
  // Loads the chosen network into the adapter's current network, owned or lent.
  return io->ReadNetwork(name, network, cells, drawing, true);
}

bool TWuxOGR_gisnet::SelectData() {
  return OpenNetDb() && ChooseNetwork();
}

bool TWuxOGR_gisnet::BeforeTranslate() {
  return true;
}

std::string TWuxOGR_gisnet::SourceCRS() {
  return network->get_CRS();
}

void TWuxOGR_gisnet::set_TargetCRSstr(const std::string& crs) {
  network->set_CRS(crs);
}

std::string TWuxOGR_gisnet::TargetCRS() {
  // Taken from the store object, not from the network's CRS that set_TargetCRSstr sets.
  return io->ProjectionDestination();
}

// ---- Source

int TWuxOGR_gisnet::DataType() {
  return layerDataType;
}

bool TWuxOGR_gisnet::ProcessData() {
  OGRFeatureDefn* nodes = new OGRFeatureDefn();
  // The Reference and Release pair keeps the definition alive through CopyLayer and gives up this
  // function's hold afterwards.
  nodes->Reference();
  NodesLayerDefn(nodes);
  bool copied = OGR()->CopyLayer(nodes);
  nodes->Release();
  // If the Nodes layer failed, no Links layer is emitted.
  if (!copied) return false;
  OGRFeatureDefn* links = new OGRFeatureDefn();
  links->Reference();
  LinksLayerDefn(links);
  copied = OGR()->CopyLayer(links);
  links->Release();
  return copied;
}

void TWuxOGR_gisnet::NodesLayerDefn(OGRFeatureDefn* definition) {
  definition->SetName("Nodes");
  // Set here so that FirstFeature and NextFeature walk the node list while this layer is copied.
  layerDataType = kNodesType;
  definition->SetGeomType(OGR()->GeomTypeFromDataType(kNodesType));
  AddStringField(definition, "ID", 64);
  MakeFeatureOnce(nodeFeature, definition);
}

void TWuxOGR_gisnet::LinksLayerDefn(OGRFeatureDefn* definition) {
  definition->SetName("Links");
  layerDataType = kLinksType;
  definition->SetGeomType(OGR()->GeomTypeFromDataType(kLinksType));
  AddStringField(definition, "ID", 64);
  AddStringField(definition, "Node1", 64);
  AddStringField(definition, "Node2", 64);
  AddRealField(definition, "Value", 32, 12);
  AddIntegerField(definition, "Direction");
  AddRealField(definition, "Speed", 32, 12);
  AddIntegerField(definition, "SpeedUnits");
  MakeFeatureOnce(linkFeature, definition);
}

bool TWuxOGR_gisnet::FirstFeature() {
  if (layerDataType == kNodesType) {
    currentNode = network->GisNodeList().GetFirst();
    // An empty list yields false, so the layer gets no features.
    return currentNode != nullptr;
  }
  if (layerDataType == kLinksType) {
    currentLink = network->GisLinkList().GetFirst();
    return currentLink != nullptr;
  }
  return false;
}

bool TWuxOGR_gisnet::NextFeature() {
  if (layerDataType == kNodesType) {
    currentNode = network->GisNodeList().GetNext(currentNode);
    return currentNode != nullptr;
  }
  if (layerDataType == kLinksType) {
    currentLink = network->GisLinkList().GetNext(currentLink);
    return currentLink != nullptr;
  }
  return false;
}

OGRFeature* TWuxOGR_gisnet::OnNewFeature(OGRFeatureDefn* definition, int count) {
  if (definition == nullptr) return nullptr;
  // Recomputed from the definition passed in, so the fill follows that layer rather than whichever
  // definition ProcessData built last.
  layerDataType = OGR()->DataTypeFromGeom(definition->GetGeomType());
  if (layerDataType == kNodesType) {
    // Null when the feature was never made or the cursor has run past the end.
    if (nodeFeature == nullptr || currentNode == nullptr) return nullptr;
    WriteNodeFeature(nodeFeature, currentNode, count);
    return nodeFeature;
  }
  if (layerDataType == kLinksType) {
    if (linkFeature == nullptr || currentLink == nullptr) return nullptr;
    WriteLinkFeature(linkFeature, currentLink, count);
    return linkFeature;
  }
  return nullptr;
}

// The reusable features leave their identifier to the target: a feature
// that kept the first one would make every later write collide with it.
void TWuxOGR_gisnet::WriteNodeFeature(OGRFeature* feature, TGisNode* node, int) {
  feature->SetFID(OGRNullFID);
  feature->SetField("ID", node->nodeid().c_str());
  SetPtGeometry(feature, node->get_pt());
}

void TWuxOGR_gisnet::WriteLinkFeature(OGRFeature* feature, TGisLink* link, int) {
  feature->SetFID(OGRNullFID);
  feature->SetField("ID", link->linkid().c_str());
  // Both ends are dereferenced unchecked: every emitted link must have its nodes attached.
  feature->SetField("Node1", link->get_node1()->nodeid().c_str());
  feature->SetField("Node2", link->get_node2()->nodeid().c_str());
  feature->SetField("Value", link->get_value());
  // Written from get_restrict; MakeLink reads the same field back through set_Direction.
  feature->SetField("Direction", static_cast<int>(link->get_restrict()));
  feature->SetField("Speed", static_cast<double>(link->speed));
  feature->SetField("SpeedUnits", static_cast<int>(link->get_speedUnits()));
  // linePts is reused between links and refilled with this link's full line string before the
  // geometry is set.
  LinkLinePts(link, linePts);
  SetLinePtsGeometry(feature, linePts);
}
