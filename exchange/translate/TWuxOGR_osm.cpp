/*
 * Routes an OpenStreetMap source by the driver's data type. ReadSource asks for the file and gives
 * it to the converter for that type. For points, polygons and lines, the gisbase hooks then emit
 * the group that PtGroup, PolyGroup or LineGroup selects from the interface's OSM source. For a
 * network, every source hook is forwarded to the inner gisnet adapter after ProcessData lends it
 * the converter's network. Every target hook returns false.
 */
#include "TWuxOGR_osm.h"

#include <typeinfo>
#include <utility>

#include "OsmCompactNet.h"
#include "TGisNetwork.h"
#include "TOGRintf0.h"
#include "TOsmConvert.h"
#include "TOsmRead.h"
#include "TWuxOGR.h"
#include "TWuxOGR_gisnet.h"

namespace {

// OsmSource returns a std::string, so comparing it with these pointers compares the texts.
const char* const kWays = "Ways";
const char* const kRelations = "Relations";

}  // namespace

TWuxOGR_osm::TWuxOGR_osm(TWuxOGR* driver)
    : TWuxOGR_gisbase(driver),
      polysOfWays(std::make_unique<TOsmToPolys>()),
      polysOfRelations(std::make_unique<TOsmToPolys_Relations>()),
      linesOfWays(std::make_unique<TOsmToPolys>()),
      linesOfRelations(std::make_unique<TOsmToPolys_Relations>()),
      points(std::make_unique<TOsmToPts>()) {
  kind = 5;
  Intf()->OnOsmAdapter();
  netConverter = std::make_unique<OsmCompactToNet>();
  netAdapter = std::make_unique<TWuxOGR_gisnet>(driver);
}

TWuxOGR_osm::~TWuxOGR_osm() = default;

bool TWuxOGR_osm::OnTargetLayer(OGRFeatureDefn*) {
  return false;
}

bool TWuxOGR_osm::FinishTarget() {
  return false;
}

bool TWuxOGR_osm::FirstFeature() {
  // NetworkData reads the driver's data type on each call, so the route follows the type in force
  // at that moment.
  return NetworkData() ? netAdapter->FirstFeature() : TWuxOGR_gisbase::FirstFeature();
}

OGRFeature* TWuxOGR_osm::OnNewFeature(OGRFeatureDefn* definition, int count) {
  return NetworkData() ? netAdapter->OnNewFeature(definition, count)
                       : TWuxOGR_gisbase::OnNewFeature(definition, count);
}

bool TWuxOGR_osm::NextFeature() {
  return NetworkData() ? netAdapter->NextFeature() : TWuxOGR_gisbase::NextFeature();
}

bool TWuxOGR_osm::OpenTarget() {
  return false;
}

bool TWuxOGR_osm::ProcessData() {
  if (!NetworkData()) return TWuxOGR_gisbase::ProcessData();
  // Lent before either path so both use the converter's network; the first lending deletes the
  // inner adapter's own empty network.
  netAdapter->set_Network(netConverter->Network());
  // When the store takes the network whole, no layers are emitted here and the source still
  // succeeds.
  if (HandNetworkToStore()) return true;
  // Any other target reads objects, so the compact tables are turned into them before the layers
  // are copied.
  netConverter->Materialize();
  return netAdapter->ProcessData();
}

bool TWuxOGR_osm::HandNetworkToStore() {
  TWuxOGR_target* target = OGR()->Target();
  // A subclass of the store's adapter may hook the features; transformed
  // features go through the driver.
  if (target == nullptr || typeid(*target) != typeid(TWuxOGR_gisnet) || Intf()->TransformFlag()) {
    return false;
  }
  // The exact typeid check above makes this cast hold.
  auto* store = static_cast<TWuxOGR_gisnet*>(target);
  TGisNetwork* network = netConverter->Network();
  // The layers carry no link groups: the store would get none, not even
  // the one a network's reset gives it.
  TGisLinkList links = network->GisLinkList();
  for (TGisLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link)) {
    // A single grouped link is enough to fall back to emitting layers.
    if (link->LinkGroup() != nullptr) return false;
  }
  network->linkGroups->DeleteAll();
  // What the layers would have told the store: its network's name, chosen
  // when it opened, and the source's coordinate system.
  network->set_id(store->Network()->get_id());
  // The store now borrows the network; the converter still owns it and its rows.
  store->set_Network(network);
  store->set_NetworkRows(netConverter->Rows());
  store->set_TargetCRSstr(SourceCRS());
  return true;
}

bool TWuxOGR_osm::WriteFeature(OGRFeature*) {
  return false;
}

std::string TWuxOGR_osm::SourceCRS() {
  return OsmProj4Str();
}

std::string TWuxOGR_osm::TargetCRS() {
  return OsmProj4Str();
}

TPtGroup_gis* TWuxOGR_osm::PtGroup() {
  return points->PtGroup();
}

TPolyGroup_gis* TWuxOGR_osm::PolyGroup() {
  return OsmSource() == kRelations ? polysOfRelations->PolyGroup() : polysOfWays->PolyGroup();
}

TPolyGroup_gis* TWuxOGR_osm::LineGroup() {
  return OsmSource() == kRelations ? linesOfRelations->PolyGroup() : linesOfWays->PolyGroup();
}

bool TWuxOGR_osm::ReadSource() {
  // Read once so that the rows title and the reader agree on the type.
  const int type = OGR()->DataType();
  Intf()->ShowOsmRowsTitle(type == gdtNetwork
                               ? "Included (key, value [, speed, ID tag, dir, layer])"
                               : "Included (key, value [, ID tag])",
                           type == gdtPoints);
  std::string path = Intf()->SourceFile("Select OSM File", "");
  // No file chosen leaves every converter as it was.
  if (path.empty()) return false;
  switch (type) {
    case gdtPoints:
      return ReadOsmPoints(std::move(path));
    case gdtPolygons:
      return ReadOsmPolys(std::move(path));
    case gdtLines:
      return ReadOsmLines(std::move(path));
    case gdtNetwork:
      return ReadOsmNet(std::move(path));
    default:
      return false;
  }
}

bool TWuxOGR_osm::ReadOsmPoints(std::string path) {
  if (!points->ReadOsmData(path, Intf()->IncludedRows(), Intf()->ExcludedRows())) return false;
  ShowSkippedElements(points->ReadOsmPts(), path);
  return points->OsmToPts_Main();
}

bool TWuxOGR_osm::ReadOsmPolys(std::string path) {
  return ReadOsmWaysOrRelations(path, polysOfWays.get(), polysOfRelations.get(), gdtPolygons);
}

bool TWuxOGR_osm::ReadOsmLines(std::string path) {
  return ReadOsmWaysOrRelations(path, linesOfWays.get(), linesOfRelations.get(), gdtLines);
}

bool TWuxOGR_osm::ReadOsmNet(std::string path) {
  // Reset before reading, so a failed read leaves an empty network rather than the previous
  // file's.
  netConverter->Network()->Reset();
  if (!netConverter->ReadOsmData(path, Intf()->IncludedRows(), Intf()->ExcludedRows())) {
    return false;
  }
  ShowSkippedElements(netConverter->ReadOsmWays(), path);
  return netConverter->OsmToNet_Main();
}

std::string TWuxOGR_osm::OsmSource() {
  return Intf()->OsmSource();
}

TOsmToNet* TWuxOGR_osm::NetConverter() {
  // Materialized before being handed out, since callers of NetConverter work on network objects.
  netConverter->Materialize();
  return netConverter.get();
}

bool TWuxOGR_osm::ReadOsmWaysOrRelations(const std::string& path, TOsmToPolys* ways,
                                         TOsmToPolys_Relations* relations, GisDataTypes type) {
  const std::string source = OsmSource();
  TOsmToPolys* converter = nullptr;
  TReadOsm_base* reader = nullptr;
  if (source == kWays) {
    converter = ways;
    reader = ways->ReadOsmWays();
  } else if (source == kRelations) {
    converter = relations;
    reader = relations->ReadOsmRelations();
  } else {
    return true;
  }
  if (!converter->ReadOsmData(path, Intf()->IncludedRows(), Intf()->ExcludedRows())) return false;
  ShowSkippedElements(reader, path);
  const bool converted = converter->OsmToPolys_Main(type, Intf()->AllNodesRequired());
  // The label follows the converter that ran: "way" for ways, "relation" for relations.
  ShowSkipped(converter->UnclosedAreas(), converter == ways ? "way" : "relation", path,
              "ways that do not close into rings");
  ShowSkipped(converter->KeylessPolygons(), "polygon", path, "no free key");
  return converted;
}

void TWuxOGR_osm::ShowSkippedElements(TReadOsm_base* reader, const std::string& path) {
  // Read before the conversion, which resets the reader.
  ShowNonFiniteSkipped(reader->SkippedNodes(), "node", path);
  ShowSkipped(reader->MalformedIds(), "element", path,
              "an id or a reference holds a byte XML does not allow");
}

bool TWuxOGR_osm::NetworkData() {
  return OGR()->DataType() == gdtNetwork;
}
