/*
 * Turns what the OpenStreetMap readers hold into GIS data. TOsmToPolys makes polygons or lines
 * from ways, TOsmToPolys_Relations from the member ways of relations, TOsmToPts makes points from
 * nodes, and TOsmToNet makes a link network. Each converter parses its tag rows in setTags, has
 * its reader read the file in ReadOsmData, then builds its output in its _Main call and resets the
 * reader. In polygon mode, closed ways and relations go through OsmAreaRings to become outlines
 * with holes; otherwise points are copied in order, and the ways of a relation are joined end to
 * end through the nodes they share. The network cuts each way at nodes whose useCount is two or
 * more, gives each piece a unique key, and values each link by its length or travel time.
 */
#include "TOsmConvert.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "OsmAreaRings.h"
#include "OsmLinkValue.h"
#include "TGisNetwork.h"
#include "TPoint2D.h"
#include "WuxConstants.h"
#include "WuxFreeKey.h"
#include "WuxNumberText.h"
#include "WuxSpatial_Intf.h"
#include "WuxStrFields.h"
#include "WuxStrText.h"

namespace {

std::string TakeField(std::string* text) {
  // Called again on the same text to take its comma-separated fields one after another.
  return GetStrField(text, ",", 0, 0, true);
}

// Key and value, then the fields the caller takes; false for an empty row.
template <class F>
void ParseRows(const std::vector<std::string>* texts, std::vector<TTagIncluded>& rows, F rest) {
  rows.clear();
  if (texts == nullptr) return;
  for (const std::string& row : *texts) {
    // An empty row ends the list, so no row after it is parsed.
    if (row.empty()) break;
    std::string text = row;
    TTagIncluded tag;
    tag.key = TakeField(&text);
    tag.value = TakeField(&text);
    rest(tag, text);
    rows.push_back(tag);
  }
}

void ParseExcluded(const std::vector<std::string>* texts, std::vector<TTagIncluded>& rows) {
  ParseRows(texts, rows, [](TTagIncluded&, std::string&) {});
}

using NodeRun = std::vector<TOsmNode*>;

NodeRun WayNodes(TOsmWay* way) {
  NodeRun run;
  for (Tnodeptr* p = way->get_firstNodePtr(); p != nullptr; p = p->Next()) run.push_back(p->node);
  return run;
}

struct Ring {
  NodeRun nodes;
  // The ways that made the ring, in the order they were joined.
  std::vector<TOsmWay*> ways;
};

// Joins runs into rings: each ring grows at its end by a run that starts or
// ends at its last node (reversed then) until it closes or nothing fits.
std::vector<Ring> AssembleRings(const std::vector<Ring>& runs) {
  std::vector<Ring> rings;
  std::vector<bool> used(runs.size(), false);
  // Greedy: each unused run starts a ring, which takes the first unused run that fits at its end,
  // again and again.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    Ring ring = runs[i];
    // A ring of a single node, or one whose ends already meet, is kept as it is.
    while (ring.nodes.size() > 1 && ring.nodes.front() != ring.nodes.back()) {
      bool grown = false;
      for (std::size_t j = 0; j < runs.size() && !grown; ++j) {
        if (used[j]) continue;
        NodeRun run = runs[j].nodes;
        // For example, if the ring ends at B and the run is C..B, the run is reversed to B..C and
        // appended without its first B.
        if (run.back() == ring.nodes.back()) std::reverse(run.begin(), run.end());
        if (run.front() != ring.nodes.back()) continue;
        ring.nodes.insert(ring.nodes.end(), run.begin() + 1, run.end());
        // Only the first way of the joined run is recorded; each run built in AddPoly_rel holds
        // exactly one way.
        ring.ways.push_back(runs[j].ways.front());
        used[j] = true;
        grown = true;
      }
      // A ring that cannot be closed is kept open.
      if (!grown) break;
    }
    rings.push_back(std::move(ring));
  }
  return rings;
}

void AddPoints(TGisPolygon0* polygon, const NodeRun& nodes) {
  for (TOsmNode* node : nodes) polygon->AddPt(node->PtVal());
}

// The way's first node is its last.
bool IsClosed(TOsmWay* way) {
  Tnodeptr* first = way->get_firstNodePtr();
  Tnodeptr* last = way->get_lastNodePtr();
  // first != last keeps a way of a single entry from counting as closed.
  return first != nullptr && first != last && first->node == last->node;
}

// Makes run continue a ring whose last node is last: reversed when it ends
// there, the shared node dropped (run may be left empty). False, run left
// as it is, when it does not touch last.
bool JoinRun(NodeRun& run, TOsmNode* last) {
  // A null last means no ring is open, so nothing can be joined.
  if (last == nullptr) return false;
  if (run.back() == last) std::reverse(run.begin(), run.end());
  if (run.front() != last) return false;
  run.erase(run.begin());
  return true;
}

bool Touches(const NodeRun& run, const TOsmNode* last) {
  return last != nullptr && (run.front() == last || run.back() == last);
}

// Adds run to polygon, joined to the ring that ends at last when it can,
// else as the start of a new ring; last becomes the ring's last node, or
// null once the ring closed.
void ContinueRing(TGisPolygon0* polygon, NodeRun run, TOsmNode*& start, TOsmNode*& last) {
  // A run that does not join starts a new ring at its own first node.
  if (!JoinRun(run, last)) start = run.front();
  if (!run.empty()) {
    AddPoints(polygon, run);
    // A run of just the shared node is empty after JoinRun and leaves last unchanged.
    last = run.back();
  }
  // For example, with start A and the ring open at B, the run B..A joins and last becomes A, which
  // equals start. last then turns null, so the next run starts a new ring.
  if (last == start) last = nullptr;
}

}  // namespace

void TOsmToGis::setTags(const std::vector<std::string>* includedTexts,
                        const std::vector<std::string>* excludedTexts) {
  // Included rows carry a third field, idTag; excluded rows have only a key and a value.
  ParseRows(includedTexts, included,
            [](TTagIncluded& tag, std::string& text) { tag.idTag = TakeField(&text); });
  ParseExcluded(excludedTexts, excluded);
}

// ---------------------------------------------------------------------------

TOsmToPolys::TOsmToPolys()
    : polyGroup(new TPolyGroup_gis(gdtPolygons, nullptr, true)),
      waysReader(new TReadOsmWays()),
      areaRings(std::make_unique<OsmAreaRings>()) {}

TOsmToPolys::~TOsmToPolys() {
  delete waysReader;
  delete polyGroup;
}

bool TOsmToPolys::ReadOsmData(std::string path, const std::vector<std::string>* includedTexts,
                              const std::vector<std::string>* excludedTexts) {
  setTags(includedTexts, excludedTexts);
  return waysReader->ReadOSM(std::move(path), &included, &excluded);
}

bool TOsmToPolys::OsmToPolys_Main(GisDataTypes type, bool allNodesRequired) {
  allNodes = allNodesRequired;
  // The counters count only this conversion's areas.
  unclosedAreas = 0;
  keylessPolygons = 0;
  // The previous conversion's polygons are deleted, so the group holds only this one's.
  polyGroup->PolyNav()->DeleteAll();
  polyGroup->Set_DataType(type);
  OsmWaysToPolys();
  setCoordinateInfo(OsmProj4Str());
  Reset();
  return true;
}

TPolyGroup_gis* TOsmToPolys::PolyGroup() {
  return polyGroup;
}

void TOsmToPolys::OsmWaysToPolys() {
  TOsmWayList* ways = waysReader->WayList();
  for (TOsmWay* way = ways->GetFirst(); way != nullptr; way = ways->GetNext(way)) AddPoly(way);
}

void TOsmToPolys::AddPoly(TOsmWay* way) {
  // With allNodes set, a way that lacks any of its nodes is skipped.
  if (allNodes && !way->allNodesRead()) return;
  // In polygon mode only closed ways become areas. Open ways, and every way in the other modes,
  // become one polygon of the way's points in node order.
  if (polyGroup->DataType() == gdtPolygons && IsClosed(way)) {
    areaRings->Clear();
    areaRings->AddWay(way);
    AddAreaPolygons(way->getID(), &way->value);
    return;
  }
  TGisPolygon0* polygon = Create_GisPolygon(nullptr, true);
  // When the group refuses the polygon under the way's id, the polygon is deleted and the way adds
  // nothing.
  if (!polyGroup->AddPoly(polygon, way->getID())) {
    delete polygon;
    return;
  }
  AddWay(way, polygon);
  polygon->set_Value(way->value);
}

void TOsmToPolys::AddWay(TOsmWay* way, TGisPolygon0* polygon) {
  AddPoints(polygon, WayNodes(way));
}

void TOsmToPolys::Reset() {
  waysReader->Reset();
}

bool TOsmToPolys::AddAreaPolygons(const std::string& key, const double* value) {
  std::vector<OsmAreaRings::Polygon> area;
  // A failed build adds no polygons and is counted in unclosedAreas.
  if (!areaRings->Build(area)) {
    ++unclosedAreas;
    return false;
  }
  for (std::size_t i = 0; i < area.size(); ++i) {
    std::string id;
    // A way "w" that makes three polygons asks for the keys "w", "w-2" and "w-3". A key that
    // cannot be freed is counted in keylessPolygons, and that polygon is dropped.
    if (!FreePolygonKey(i == 0 ? key : key + "-" + std::to_string(i + 1), id)) {
      ++keylessPolygons;
      continue;
    }
    TGisPolygon0* polygon = Create_GisPolygon(nullptr, true);
    if (!polyGroup->AddPoly(polygon, id)) {
      delete polygon;
      continue;
    }
    AddPoints(polygon, area[i].outline.nodes);
    for (const OsmAreaRings::Ring& ring : area[i].holes) {
      TGisPolygon0* hole = Create_GisPolygon(nullptr, true);
      AddPoints(hole, ring.nodes);
      // Each hole is keyed by the id of the way that made it.
      polygon->AddExcludePoly(hole, ring.way->getID());
    }
    // Relations pass null, so their area polygons get no value.
    if (value != nullptr) polygon->set_Value(*value);
  }
  return true;
}

bool TOsmToPolys::FreePolygonKey(const std::string& key, std::string& free) {
  auto* polygons = polyGroup->PolyNav();
  return wux::FreeNumberedKey(
      key, polygons->get_Count() + 1,
      [polygons](const std::string& k) { return polygons->KeyUsed(k); }, free);
}

void TOsmToPolys::setCoordinateInfo(std::string crs) {
  polyGroup->set_CRSstr(std::move(crs));
}

TReadOsmWays* TOsmToPolys::ReadOsmWays() {
  return waysReader;
}

// ---------------------------------------------------------------------------

TOsmToPolys_Relations::TOsmToPolys_Relations() : relationsReader(new TReadOsmRelations()) {}

TOsmToPolys_Relations::~TOsmToPolys_Relations() {
  delete relationsReader;
}

bool TOsmToPolys_Relations::ReadOsmData(std::string path,
                                        const std::vector<std::string>* includedTexts,
                                        const std::vector<std::string>* excludedTexts) {
  setTags(includedTexts, excludedTexts);
  return relationsReader->ReadOSM(std::move(path), &included, &excluded);
}

void TOsmToPolys_Relations::OsmWaysToPolys() {
  TOsmRelationList* relations = relationsReader->RelationList();
  for (TOsmRelation* r = relations->GetFirst(); r != nullptr; r = relations->GetNext(r)) {
    AddPoly_rel(r);
  }
}

void TOsmToPolys_Relations::Reset() {
  relationsReader->Reset();
  // The base Reset resets the ways reader too.
  TOsmToPolys::Reset();
  // The nodes are gone and the polygons go with the next conversion: no way
  // continues a ring from before.
  lastInnerNode = nullptr;
  lastInnerPolygon = nullptr;
  lastOuterNode = nullptr;
}

void TOsmToPolys_Relations::AddPoly_rel(TOsmRelation* relation) {
  if (allNodes && !relation->allNodesRead()) return;
  if (polyGroup->DataType() == gdtPolygons) {
    // A way listed twice is one way of the area, not two that cancel.
    std::unordered_set<TOsmWay*> seen;
    areaRings->Clear();
    for (Twayptr* p = relation->get_FirstWay(); p != nullptr; p = p->Next()) {
      // A way is added to the area rings only once, at its first listing.
      if (seen.insert(p->way).second) areaRings->AddWay(p->way);
    }
    AddAreaPolygons(relation->getID(), nullptr);
    return;
  }
  TGisPolygon0* polygon = Create_GisPolygon(nullptr, true);
  if (!polyGroup->AddPoly(polygon, relation->getID())) {
    delete polygon;
    return;
  }
  // Each relation starts with no ring open, so no way of it continues another relation's ring.
  lastInnerNode = nullptr;
  lastInnerPolygon = nullptr;
  lastOuterNode = nullptr;
  std::vector<Ring> outer;
  std::vector<Ring> inner;
  for (Twayptr* p = relation->get_FirstWay(); p != nullptr; p = p->Next()) {
    // The member's role is copied onto the way, so that AddWay can tell inner ways from outer
    // ones.
    p->way->role = p->role;
    NodeRun nodes = WayNodes(p->way);
    // A member with no nodes is left out of the rings.
    if (nodes.empty()) continue;
    (p->role == "inner" ? inner : outer).push_back({std::move(nodes), {p->way}});
  }
  // Member order need not follow the rings: the ways go to AddWay in the
  // order that joins them, so each continues the ring the previous one left
  // open.
  for (const std::vector<Ring>* rings : {&outer, &inner}) {
    // All outer rings come first, then the inner ones.
    for (const Ring& ring : AssembleRings(*rings)) {
      for (TOsmWay* way : ring.ways) AddWay(way, polygon);
    }
  }
}

void TOsmToPolys_Relations::AddWay(TOsmWay* way, TGisPolygon0* polygon) {
  if (way->role == "inner") {
    AddInnerWay(way, polygon);
    return;
  }
  NodeRun run = WayNodes(way);
  // Every outer way adds to the one polygon's points; a closed ring ends there, and the next way
  // starts a new ring in the same point list.
  if (!run.empty()) ContinueRing(polygon, std::move(run), outerRingStart, lastOuterNode);
}

void TOsmToPolys_Relations::AddInnerWay(TOsmWay* way, TGisPolygon0* polygon) {
  NodeRun run = WayNodes(way);
  if (run.empty()) return;
  // An inner way continues the last hole only when it touches that hole's open end; otherwise it
  // starts a hole of its own.
  if (lastInnerPolygon != nullptr && Touches(run, lastInnerNode)) {
    ContinueRing(lastInnerPolygon, std::move(run), innerRingStart, lastInnerNode);
    return;
  }
  TGisPolygon0* hole = Create_GisPolygon(nullptr, true);
  // lastInnerNode is cleared, so ContinueRing starts the new hole at the run's first node.
  lastInnerNode = nullptr;
  ContinueRing(hole, std::move(run), innerRingStart, lastInnerNode);
  polygon->AddExcludePoly(hole, way->getID());
  lastInnerPolygon = hole;
}

TReadOsmRelations* TOsmToPolys_Relations::ReadOsmRelations() {
  return relationsReader;
}

// ---------------------------------------------------------------------------

TOsmToPts::TOsmToPts() : ptsReader(new TReadOsmPts()) {}

TOsmToPts::~TOsmToPts() {
  delete ptsReader;
  // The points are deleted with the converter.
  ptGroup.DeleteAll();
}

bool TOsmToPts::ReadOsmData(std::string path, const std::vector<std::string>* includedTexts,
                            const std::vector<std::string>* excludedTexts) {
  setTags(includedTexts, excludedTexts);
  return ptsReader->ReadOSM(std::move(path), &included, &excluded);
}

bool TOsmToPts::OsmToPts_Main() {
  // The previous conversion's points are deleted first.
  ptGroup.DeleteAll();
  OsmNodesToPts();
  setCoordinateInfo(OsmProj4Str());
  ptsReader->Reset();
  return true;
}

void TOsmToPts::OsmNodesToPts() {
  TOsmNodeList* nodes = ptsReader->NodeList();
  for (TOsmNode* node = nodes->GetFirst(); node != nullptr; node = nodes->GetNext(node)) {
    TPtData0* point = Create_PtData(nullptr, false);
    TPointXY pt = node->PtVal();
    point->SetXY(pt.getX(), pt.getY());
    // A point the group refuses under the node's id is deleted and takes no value.
    if (!ptGroup.PtNav()->AddRec(point, node->getID(), false)) {
      delete point;
      continue;
    }
    point->set_Value(node->value);
  }
}

void TOsmToPts::setCoordinateInfo(std::string crs) {
  ptGroup.set_CRSstr(std::move(crs));
}

TReadOsmPts* TOsmToPts::ReadOsmPts() {
  return ptsReader;
}

// ---------------------------------------------------------------------------

TOsmToNet::TOsmToNet() : waysReader(new TReadOsmWays()), network(new TGisNetwork()) {}

TOsmToNet::~TOsmToNet() {
  delete waysReader;
  delete network;
}

TReadOsmWays* TOsmToNet::ReadOsmWays() {
  return waysReader;
}

// An OSM node met again (at the end of another piece) takes the network node
// it was given the first time, without a search of the node list.
TGisNode* TOsmToNet::MakeNetNode(TOsmNode* osmNode) {
  // The network node is cached on the OSM node, so later pieces ending there skip the key search.
  if (osmNode->netNode != nullptr) return osmNode->netNode;
  std::string key = osmNode->getID();
  auto* node = static_cast<TGisNode*>(network->getNode(key, false));
  if (node == nullptr) {
    node = static_cast<TGisNode*>(network->addNode(key, false));
    // The place is set only on a node that was just added. A node found by key keeps its place.
    if (node != nullptr) node->set_pt(osmNode->PtVal());
  }
  osmNode->netNode = node;
  return node;
}

void TOsmToNet::OsmWaysToNet() {
  TOsmWayList* ways = waysReader->WayList();
  for (TOsmWay* way = ways->GetFirst(); way != nullptr; way = ways->GetNext(way)) {
    // Pieces are numbered within each way, for their keys.
    pieceCounter = 0;
    Tnodeptr* start = way->get_firstNodePtr();
    while (start != nullptr) {
      // The search starts after start, so each piece spans at least two node entries.
      Tnodeptr* end = GetNextJun(start->Next());
      // A way of a single node makes no piece.
      if (end == nullptr) break;
      makeNetLine(way, start, end);
      start = end;
    }
    way->Reset();
  }
  waysReader->Reset();
  TPoint2D::longlat = true;
  network->set_CRS(OsmProj4Str());
}

TGisLink* TOsmToNet::makeNetLine(TOsmWay* way, Tnodeptr* from, Tnodeptr* to) {
  ++pieceCounter;
  std::string key = RemoveApostrophes(way->getID());
  // For example, way "12" cut into three pieces asks for the keys "12", "12-2" and "12-3".
  if (pieceCounter > 1) key += "-" + std::to_string(pieceCounter);
  // A key taken by another way's piece gets the first free "-1", "-2", ...
  auto* links = network->LinkList();
  std::string unique;
  const bool free = wux::FreeNumberedKey(
      key, links->GetCount() + 1,
      [links](const std::string& k) {
        TwuxLink* taken = nullptr;
        return links->SearchList(k, &taken, nullptr);
      },
      unique);
  // When no free key is found, the piece is dropped and null is returned.
  if (!free) return nullptr;
  auto* link = static_cast<TGisLink*>(network->addLink(unique, false));
  if (link == nullptr) return nullptr;
  link->set_node1(MakeNetNode(from->node));
  link->set_node2(MakeNetNode(to->node));
  std::size_t shapePts = 0;
  // A first pass counts the shape points between the two ends, so their room is reserved before
  // the second pass adds them.
  for (Tnodeptr* p = from->Next(); p != nullptr && p != to; p = p->Next()) ++shapePts;
  link->ReserveIntermediatePts(shapePts);
  for (Tnodeptr* p = from->Next(); p != nullptr && p != to; p = p->Next()) addLinkPt(link, p);
  link->set_Direction(way->oneway);
  link->set_LinkGroupPtr(way->groupRef);
  // With speedSource 0 the link's speed is left as it is.
  if (way->speedSource != 0) setLinkSpeed(link, way);
  return link;
}

Tnodeptr* TOsmToNet::GetNextJun(Tnodeptr* p) {
  if (p == nullptr) return nullptr;
  for (; p != nullptr; p = p->Next()) {
    // For example, with the nodes A B C D where only C has a useCount of 2: from A, the search
    // returns C; from C, it returns D, the last node.
    if (p->node->useCount >= 2 || p->Next() == nullptr) return p;
  }
  return nullptr;
}

void TOsmToNet::addLinkPt(TGisLink* link, Tnodeptr* p) {
  const TPointXY pt = p->PtVal();
  link->AddIntermediatePt(pt.getX(), pt.getY());
}

bool TOsmToNet::OsmToNet_Main() {
  // These settings are made before any link is built or valued.
  TPoint2D::setDistUnits(0);
  TPoint2D::longlat = true;
  TPoint2D::flipy = true;
  OsmWaysToNet();
  // The values are set only after every link exists.
  SetLinkValues();
  return true;
}

double OsmLinkValue(TGisNetwork* network, const std::vector<TPointXY>& points, float speed) {
  double length = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double d = PointDistance(points[i - 1], points[i]);
    if (d < -wux::kZeroTol) {
      length = -1.0;
      break;
    }
    length += d;
  }
  return network->travTimeFlag != 0 ? network->calcTravTime(length, speed) : length;
}

// The network's setLinkValue, without making the link's geometry line,
// which would stay with each link until the network goes.
void TOsmToNet::SetLinkValues() {
  TGisLinkList links = network->GisLinkList();
  std::vector<TPointXY> points;
  for (TGisLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link)) {
    // One point vector is refilled for each link.
    LinkLinePts(link, points);
    link->set_value(OsmLinkValue(network, points, link->speed));
  }
}

void TOsmToNet::setLinkSpeed(TGisLink* link, TOsmWay* way) {
  link->speed = static_cast<float>(way->speed);
  // Units are set only when speedSource is 1 and a unit text is given: a leading 'k' gives 2, a
  // leading 'm' gives 1, and any other letter leaves the units as they are.
  if (way->speedSource != 1 || way->speedUnit.empty()) return;
  if (way->speedUnit[0] == 'k') {
    link->set_speedUnits(2);
  } else if (way->speedUnit[0] == 'm') {
    link->set_speedUnits(1);
  }
}

bool TOsmToNet::ReadOsmData(std::string path, const std::vector<std::string>* includedTexts,
                            const std::vector<std::string>* excludedTexts) {
  setTags(includedTexts, excludedTexts);
  return waysReader->ReadOSM(std::move(path), &included, &excluded);
}

void TOsmToNet::setTags(const std::vector<std::string>* includedTexts,
                        const std::vector<std::string>* excludedTexts) {
  // defaultSpeed is read once, and every row with an empty speed field gets it.
  float speed = defaultSpeed;
  ParseRows(includedTexts, included, [speed](TTagIncluded& tag, std::string& text) {
    std::string speedText = TakeField(&text);
    tag.speed = speedText.empty() ? speed : static_cast<float>(StrToD(speedText));
    tag.idTag = TakeField(&text);
    tag.direction = static_cast<int>(StrToI(TakeField(&text), 10));
    tag.layer = TakeField(&text);
  });
  ParseExcluded(excludedTexts, excluded);
}
