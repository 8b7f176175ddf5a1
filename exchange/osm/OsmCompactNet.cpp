#include "OsmCompactNet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "OsmLinkValue.h"
#include "OsmNodeIndex.h"
#include "OsmNodePlace.h"
#include "TGisNetwork.h"
#include "TOsmXml.h"
#include "TPoint2D.h"

namespace {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
constexpr double kTenthsOfMicrodegrees = 1e7;

// value in tenths of a microdegree, when that many of them give back value
// bit for bit.
bool InTenths(double value, std::int32_t& tenths) {
  const double scaled = value * kTenthsOfMicrodegrees;
  if (!(std::fabs(scaled) < static_cast<double>(std::numeric_limits<std::int32_t>::max())))
    return false;
  const auto n = static_cast<std::int32_t>(std::lround(scaled));
  const double back = static_cast<double>(n) / kTenthsOfMicrodegrees;
  if (back != value || std::signbit(back) != std::signbit(value)) return false;
  tenths = n;
  return true;
}

void AppendNumber(std::string& text, std::uint64_t number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, end);
}

}  // namespace

// ---------------------------------------------------------------------------

void OsmCompactWaysReader::Reset() {
  TReadOsmWays::Reset();
  plain = true;
  for (auto* v : {&wayOrder, &refs}) std::vector<std::uint32_t>().swap(*v);
  for (auto* v : {&wayNodeIds, &nodeIds}) std::vector<std::uint64_t>().swap(*v);
  std::vector<Way>().swap(ways);
  std::vector<std::uint8_t>().swap(flags);
  std::vector<std::pair<std::int32_t, std::int32_t>>().swap(places);
  placesApart.clear();
  cursor = 0;
}

bool OsmCompactWaysReader::RowsAllowCompact() const {
  if (included == nullptr) return true;
  return std::all_of(included->begin(), included->end(),
                     [](const TTagIncluded& row) { return row.idTag.empty(); });
}

bool OsmCompactWaysReader::ReadData() {
  compact = RowsAllowCompact();
  if (!compact) return TReadOsmWays::ReadData();
  if (!OpenFile(filePath, {"way", "nd", "tag"})) return false;
  while (plain && getStartLine()) {
    if (Current().name == "way" && !Current().closing) readWay();
  }
  if (plain) plain = IndexNodes();
  if (!plain) {
    CloseFile();
    Reset();
    compact = false;
    return TReadOsmWays::ReadData();
  }
  if (!OpenFile(filePath, {"node"})) return false;
  while (getStartLine()) {
    if (Current().name == "node" && !Current().closing) readNode();
  }
  CloseFile();
  // A node met only without a place is left out of its ways, and counted.
  skippedNodes = static_cast<int>(std::count_if(flags.begin(), flags.end(), [](std::uint8_t f) {
    return (f & (kUnplacedMet | kPlaced)) == kUnplacedMet;
  }));
  return true;
}

void OsmCompactWaysReader::readWay() {
  if (!compact) {
    TReadOsmWays::readWay();
    return;
  }
  wayStart = wayNodeIds.size();
  oddRef = false;
  wayTaken = false;
  TReadOsmWays::readWay();
  if (!wayTaken) wayNodeIds.resize(wayStart);
}

void OsmCompactWaysReader::addTempNode() {
  if (!compact) {
    TReadOsmWays::addTempNode();
    return;
  }
  const std::string* ref = Current().Attribute("ref");
  if (ref == nullptr) return;
  std::uint64_t id = 0;
  if (OsmNodeIndex::WholeNumber(ref->data(), ref->size(), id)) {
    wayNodeIds.push_back(id);
  } else {
    oddRef = true;
  }
}

TOsmWay* OsmCompactWaysReader::addWay(TOsmWay* temp, std::string id) {
  if (!compact) return TReadOsmWays::addWay(temp, std::move(id));
  std::uint64_t number = 0;
  const std::size_t count = wayNodeIds.size() - wayStart;
  if (oddRef || !OsmNodeIndex::WholeNumber(id.data(), id.size(), number) ||
      wayNodeIds.size() > std::numeric_limits<std::uint32_t>::max()) {
    plain = false;
    return nullptr;
  }
  std::int8_t units = 0;
  if (temp->speedSource == 1 && !temp->speedUnit.empty()) {
    if (temp->speedUnit[0] == 'k') units = 2;
    if (temp->speedUnit[0] == 'm') units = 1;
  }
  ways.push_back(Way{number, static_cast<std::uint32_t>(wayStart),
                     static_cast<std::uint32_t>(count), static_cast<float>(temp->speed),
                     temp->oneway, units});
  wayTaken = true;
  return nullptr;
}

bool OsmCompactWaysReader::IndexNodes() {
  if (ways.size() > std::numeric_limits<std::uint32_t>::max()) return false;
  wayOrder.resize(ways.size());
  for (std::size_t i = 0; i < ways.size(); ++i) wayOrder[i] = static_cast<std::uint32_t>(i);
  std::sort(wayOrder.begin(), wayOrder.end(),
            [this](std::uint32_t a, std::uint32_t b) { return ways[a].id < ways[b].id; });
  // Ways of one id are listed under keys of their own, which the tables
  // do not make.
  for (std::size_t i = 1; i < wayOrder.size(); ++i) {
    if (ways[wayOrder[i - 1]].id == ways[wayOrder[i]].id) return false;
  }
  nodeIds = wayNodeIds;
  std::sort(nodeIds.begin(), nodeIds.end());
  nodeIds.erase(std::unique(nodeIds.begin(), nodeIds.end()), nodeIds.end());
  nodeIds.shrink_to_fit();
  flags.assign(nodeIds.size(), 0);
  refs.resize(wayNodeIds.size());
  for (std::size_t i = 0; i < wayNodeIds.size(); ++i) {
    const std::size_t at = Find(wayNodeIds[i]);
    refs[i] = static_cast<std::uint32_t>(at);
    flags[at] |= (flags[at] & kUsedOnce) != 0 ? kJunction : kUsedOnce;
  }
  std::vector<std::uint64_t>().swap(wayNodeIds);
  places.assign(nodeIds.size(), {0, 0});
  cursor = 0;
  return true;
}

std::size_t OsmCompactWaysReader::Find(std::uint64_t id) {
  const std::size_t n = nodeIds.size();
  if (n == 0) return kNotFound;
  std::size_t low = 0;
  std::size_t high = cursor;
  if (nodeIds[cursor] <= id) {
    // Gallop forward from the last place found.
    low = cursor;
    std::size_t step = 1;
    high = low + 1;
    while (high < n && nodeIds[high] <= id) {
      low = high;
      step *= 2;
      high = low + step;
    }
    high = std::min(high, n);
  }
  const std::size_t at = static_cast<std::size_t>(
      std::lower_bound(nodeIds.begin() + static_cast<std::ptrdiff_t>(low),
                       nodeIds.begin() + static_cast<std::ptrdiff_t>(high), id) -
      nodeIds.begin());
  if (at < n && nodeIds[at] == id) {
    cursor = at;
    return at;
  }
  cursor = at > 0 ? at - 1 : 0;
  return kNotFound;
}

void OsmCompactWaysReader::readNode() {
  if (!compact) {
    TReadOsmWays::readNode();
    return;
  }
  const TOsmXmlElement& line = Current();
  if (!line.LowerAttribute("id", idText)) return;
  std::uint64_t id = 0;
  if (!OsmNodeIndex::NumberOf(idText, id)) return;
  const std::size_t at = Find(id);
  if (at == kNotFound) return;
  double lon = 0.0;
  double lat = 0.0;
  if (!OsmNodePlace(line, lon, lat)) {
    flags[at] |= kUnplacedMet;
    return;
  }
  SetPlace(at, lon, lat);
  flags[at] |= kPlaced;
}

void OsmCompactWaysReader::SetPlace(std::size_t at, double lon, double lat) {
  std::pair<std::int32_t, std::int32_t> tenths;
  if (InTenths(lon, tenths.first) && InTenths(lat, tenths.second)) {
    places[at] = tenths;
    if ((flags[at] & kPlaceApart) != 0) {
      placesApart.erase(at);
      flags[at] &= static_cast<std::uint8_t>(~kPlaceApart);
    }
    return;
  }
  placesApart.insert_or_assign(at, TPointXY(lon, lat));
  flags[at] |= kPlaceApart;
}

TPointXY OsmCompactWaysReader::Place(std::size_t at) const {
  if ((flags[at] & kPlaceApart) != 0) return placesApart.at(at);
  return TPointXY(static_cast<double>(places[at].first) / kTenthsOfMicrodegrees,
                  static_cast<double>(places[at].second) / kTenthsOfMicrodegrees);
}

// ---------------------------------------------------------------------------

OsmCompactToNet::OsmCompactToNet() : reader(new OsmCompactWaysReader()) {
  delete waysReader;
  waysReader = reader;
}

bool OsmCompactToNet::ReadOsmData(std::string path, const std::vector<std::string>* includedTexts,
                                  const std::vector<std::string>* excludedTexts) {
  Clear();
  return TOsmToNet::ReadOsmData(std::move(path), includedTexts, excludedTexts);
}

void OsmCompactToNet::Clear() {
  asRows = false;
  std::vector<std::uint64_t>().swap(netNodes);
  std::vector<std::uint32_t>().swap(netNodesBefore);
  std::vector<double>().swap(values);
  reader->Reset();
}

template <class F>
void OsmCompactToNet::ForEachPiece(F visit) {
  const auto& refs = reader->Refs();
  for (std::uint32_t w : reader->WayOrder()) {
    const OsmCompactWaysReader::Way& way = reader->Ways()[w];
    // Nodes that never got a place leave their ways.
    wayNodes.clear();
    for (std::uint32_t i = 0; i < way.refCount; ++i) {
      const std::uint32_t at = refs[way.firstRef + i];
      if ((reader->Flags(at) & OsmCompactWaysReader::kPlaced) != 0) wayNodes.push_back(at);
    }
    if (wayNodes.size() < 2) continue;
    // A piece ends at the next junction or at the way's last node.
    const std::size_t last = wayNodes.size() - 1;
    int number = 0;
    for (std::size_t first = 0; first < last;) {
      std::size_t end = first + 1;
      while (end < last && (reader->Flags(wayNodes[end]) & OsmCompactWaysReader::kJunction) == 0)
        ++end;
      if (!visit(Piece{way, ++number, first, end})) return;
      first = end;
    }
  }
}

void OsmCompactToNet::PieceRow(const Piece& piece, std::string& key,
                               std::vector<TPointXY>& points) const {
  key.clear();
  AppendNumber(key, piece.way.id);
  if (piece.number > 1) {
    key += '-';
    AppendNumber(key, static_cast<std::uint64_t>(piece.number));
  }
  points.clear();
  for (std::size_t i = piece.first + 1; i < piece.last; ++i)
    points.push_back(reader->Place(wayNodes[i]));
}

bool OsmCompactToNet::OsmToNet_Main() {
  if (!reader->Compact()) return TOsmToNet::OsmToNet_Main();
  TPoint2D::setDistUnits(0);
  TPoint2D::longlat = true;
  TPoint2D::flipy = true;
  // What a new link of the network takes.
  defaultSpeedUnits = network->get_speedUnits();
  netNodes.assign((reader->NodeCount() + 63) / 64, 0);
  values.clear();
  std::string key;
  std::vector<TPointXY> points;
  ForEachPiece([&](const Piece& piece) {
    for (std::size_t end : {piece.first, piece.last}) {
      const std::uint32_t at = wayNodes[end];
      netNodes[at / 64] |= std::uint64_t{1} << (at % 64);
    }
    PieceRow(piece, key, points);
    points.insert(points.begin(), reader->Place(wayNodes[piece.first]));
    points.push_back(reader->Place(wayNodes[piece.last]));
    values.push_back(OsmLinkValue(network, points, piece.way.speed));
    return true;
  });
  netNodesBefore.resize(netNodes.size());
  netNodeCount = 0;
  for (std::size_t i = 0; i < netNodes.size(); ++i) {
    netNodesBefore[i] = netNodeCount;
    netNodeCount += static_cast<std::uint32_t>(__builtin_popcountll(netNodes[i]));
  }
  TPoint2D::longlat = true;
  network->set_CRS(OsmProj4Str());
  asRows = true;
  return true;
}

std::int32_t OsmCompactToNet::NodeCode(std::size_t at) const {
  const std::uint64_t below = netNodes[at / 64] & ((std::uint64_t{1} << (at % 64)) - 1);
  return static_cast<std::int32_t>(netNodesBefore[at / 64] + __builtin_popcountll(below) + 1);
}

void OsmCompactToNet::ForEachNode(const NodeVisitor& visit) {
  if (!asRows) return;
  std::string id;
  for (std::size_t at = 0; at < reader->NodeCount(); ++at) {
    if ((netNodes[at / 64] & (std::uint64_t{1} << (at % 64))) == 0) continue;
    id.clear();
    AppendNumber(id, reader->NodeId(at));
    if (!visit(Node{id, reader->Place(at)})) return;
  }
}

void OsmCompactToNet::ForEachLink(const LinkVisitor& visit) {
  if (!asRows) return;
  std::string key;
  std::vector<TPointXY> points;
  std::size_t ordinal = 0;
  ForEachPiece([&](const Piece& piece) {
    PieceRow(piece, key, points);
    Link link{key};
    link.node1 = NodeCode(wayNodes[piece.first]);
    link.node2 = NodeCode(wayNodes[piece.last]);
    link.restrict = piece.way.oneway;
    link.value = values[ordinal++];
    link.speed = piece.way.speed;
    link.speedUnits = piece.way.speedUnits != 0 ? piece.way.speedUnits : defaultSpeedUnits;
    link.points = points.data();
    link.pointCount = points.size();
    return visit(link);
  });
}

void OsmCompactToNet::Materialize() {
  if (!asRows) return;
  std::vector<TGisNode*> nodes(netNodeCount, nullptr);
  std::string id;
  auto netNode = [&](std::size_t at) {
    TGisNode*& node = nodes[static_cast<std::size_t>(NodeCode(at)) - 1];
    if (node == nullptr) {
      id.clear();
      AppendNumber(id, reader->NodeId(at));
      node = static_cast<TGisNode*>(network->addNode(id, false));
      if (node != nullptr) node->set_pt(reader->Place(at));
    }
    return node;
  };
  std::string key;
  std::vector<TPointXY> points;
  std::size_t ordinal = 0;
  ForEachPiece([&](const Piece& piece) {
    PieceRow(piece, key, points);
    auto* link = static_cast<TGisLink*>(network->addLink(key, false));
    const double value = values[ordinal++];
    if (link == nullptr) return true;
    link->set_node1(netNode(wayNodes[piece.first]));
    link->set_node2(netNode(wayNodes[piece.last]));
    link->ReserveIntermediatePts(points.size());
    for (const TPointXY& pt : points) link->AddIntermediatePt(pt.getX(), pt.getY());
    link->set_Direction(piece.way.oneway);
    link->set_LinkGroupPtr(nullptr);
    link->speed = piece.way.speed;
    if (piece.way.speedUnits != 0) link->set_speedUnits(piece.way.speedUnits);
    link->set_value(value);
    return true;
  });
  Clear();
}
