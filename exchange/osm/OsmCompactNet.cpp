/*
 * Reads the selected ways of an OSM file into compact tables and serves them as network rows or
 * network objects. OsmKeyPool keeps zero-ended texts back to back, with an open-addressed table
 * found by folded text. OsmCompactWaysReader reads the file twice. The first pass collects each
 * way's node ids and keys. IndexNodes then sorts and deduplicates the ids and marks junctions. The
 * second pass stores each node's place. Anything that does not fit the tables turns plain off, and
 * the whole file is read again into the base lists. OsmCompactToNet cuts ways into pieces at
 * junctions, keys and orders them, and computes link values and a node bitmap in OsmToNet_Main.
 * ForEachNode, ForEachLink and Materialize use those only after that call.
 */
#include "OsmCompactNet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "AlphanumComp.h"
#include "OsmLinkValue.h"
#include "OsmNodeIndex.h"
#include "OsmNodePlace.h"
#include "TGisNetwork.h"
#include "TOsmXml.h"
#include "TPoint2D.h"
#include "WuxFreeKey.h"
#include "WuxStrText.h"

namespace {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
// One degree is 1e7 tenths of a microdegree, so 12.3456789 degrees becomes 123456789.
constexpr double kTenthsOfMicrodegrees = 1e7;

// value in tenths of a microdegree, when that many of them give back value
// bit for bit.
bool InTenths(double value, std::int32_t& tenths) {
  const double scaled = value * kTenthsOfMicrodegrees;
  // The negated comparison also rejects NaN, because every comparison with NaN is false.
  if (!(std::fabs(scaled) < static_cast<double>(std::numeric_limits<std::int32_t>::max())))
    return false;
  const auto n = static_cast<std::int32_t>(std::lround(scaled));
  const double back = static_cast<double>(n) / kTenthsOfMicrodegrees;
  // The round trip must be exact. The sign test rejects -0.0, which rounds to 0 and compares equal
  // to it but would come back without its sign; such values are kept whole instead.
  if (back != value || std::signbit(back) != std::signbit(value)) return false;
  tenths = n;
  return true;
}

void AppendNumber(std::string& text, std::uint64_t number) {
  // A 64-bit unsigned number has at most 20 decimal digits, so 24 bytes always suffice.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, end);
}

}  // namespace

// ---------------------------------------------------------------------------

bool OsmKeyPool::Has(const std::string& text) const {
  // With no table, either before any Add or after DropLookup, nothing is found.
  if (slots.empty()) return false;
  const std::string folded = OsmNodeIndex::Folded(text);
  // The mask needs a power-of-two table size; Add only ever makes tables of 1024 slots doubled.
  const std::size_t mask = slots.size() - 1;
  // Linear probing. The loop ends because Add keeps the table at most half full, so a free slot
  // always exists.
  for (std::size_t at = std::hash<std::string>()(folded) & mask;; at = (at + 1) & mask) {
    const std::uint32_t slot = slots[at];
    if (slot == 0) return false;
    // Texts that differ only in what Folded removes count as the same key.
    if (OsmNodeIndex::Folded(At(slot - 1)) == folded) return true;
  }
}

bool OsmKeyPool::Add(const std::string& text, std::uint32_t& at) {
  // strlen on c_str stops at an embedded zero byte, so the stored text ends at the first zero, as
  // its terminator requires.
  const std::size_t length = std::min(text.size(), std::strlen(text.c_str()));
  // Leaves room for the terminator and for the at + 1 a slot stores.
  if (texts.size() + length + 1 >= std::numeric_limits<std::uint32_t>::max()) return false;
  at = static_cast<std::uint32_t>(texts.size());
  texts.append(text.data(), length);
  texts += '\0';
  ++count;
  // The first Add finds no slots (0 < 2), so it builds a 1024-slot table; texts 1 through 512 are
  // then just held, and the 513th rebuilds at 2048.
  if (2 * count <= slots.size()) {
    Hold(at);
    return true;
  }
  // Half full at most: every text held again in a table twice the size.
  slots.assign(std::max<std::size_t>(1024, 2 * slots.size()), 0);
  // The pool is walked text by text, each ending at its zero byte; the new text is already
  // appended, so it is rehashed too.
  for (std::size_t place = 0; place < texts.size(); place += std::strlen(At(place)) + 1)
    Hold(static_cast<std::uint32_t>(place));
  return true;
}

void OsmKeyPool::Hold(std::uint32_t at) {
  const std::size_t mask = slots.size() - 1;
  std::size_t slot = std::hash<std::string>()(OsmNodeIndex::Folded(At(at))) & mask;
  while (slots[slot] != 0) slot = (slot + 1) & mask;
  // Storing at + 1 lets 0 mark a free slot while position 0 stays a valid text.
  slots[slot] = at + 1;
}

void OsmKeyPool::DropLookup() {
  // Swapping with an empty vector frees the memory, where clear would keep it.
  std::vector<std::uint32_t>().swap(slots);
}

void OsmKeyPool::Clear() {
  std::string().swap(texts);
  count = 0;
  DropLookup();
}

// ---------------------------------------------------------------------------

namespace {

// Where each range of ids starts in a sorted array of distinct ids, a range
// holding about four of them when the ids are spread evenly: an id is then
// looked for among the few of its range instead of the whole array, whose
// size makes every step of a whole search a miss of the cache.
class IdRanges {
 public:
  // Example: 1000 ids spanning 100000 give a limit of 250 ranges; a shift of 9 gives 99999 >> 9 =
  // 195 ranges of 512 ids each.
  explicit IdRanges(const std::vector<std::uint64_t>& ids) {
    if (ids.empty()) return;
    low = ids.front();
    const std::uint64_t span = ids.back() - low;
    while (shift < 63 && (span >> shift) > ids.size() / 4) ++shift;
    // Two extra entries give the last range an end at starts[range + 1].
    starts.resize(static_cast<std::size_t>(span >> shift) + 2);
    std::size_t at = 0;
    for (std::size_t range = 0; range < starts.size(); ++range) {
      while (at < ids.size() && ((ids[at] - low) >> shift) < range) ++at;
      starts[range] = static_cast<std::uint32_t>(at);
    }
  }

  // The position of id in ids, which holds it.
  std::size_t Find(const std::vector<std::uint64_t>& ids, std::uint64_t id) const {
    // Requires low <= id <= ids.back(); otherwise the range index runs past starts.
    const std::size_t range = static_cast<std::size_t>((id - low) >> shift);
    const auto first = ids.begin() + static_cast<std::ptrdiff_t>(starts[range]);
    const auto last = ids.begin() + static_cast<std::ptrdiff_t>(starts[range + 1]);
    return static_cast<std::size_t>(std::lower_bound(first, last, id) - ids.begin());
  }

 private:
  std::uint64_t low = 0;
  unsigned shift = 0;
  // Positions fit 32 bits: the ways' node ids do.
  std::vector<std::uint32_t> starts;
};

}  // namespace

void OsmCompactWaysReader::Reset() {
  TReadOsmWays::Reset();
  plain = true;
  // These loops swap each table with an empty one so that a new read starts with its memory freed.
  for (auto* v : {&wayOrder, &refs}) std::vector<std::uint32_t>().swap(*v);
  for (auto* v : {&wayNodeIds, &nodeIds}) std::vector<std::uint64_t>().swap(*v);
  std::vector<Way>().swap(ways);
  wayKeys.Clear();
  numericKeys = true;
  std::vector<std::uint8_t>().swap(flags);
  std::vector<std::pair<std::int32_t, std::int32_t>>().swap(places);
  placesApart.clear();
  cursor = 0;
}

bool OsmCompactWaysReader::ReadData() {
  compact = true;
  // The first pass reads only ways and their nd and tag elements, not nodes.
  if (!OpenFile(filePath, {"way", "nd", "tag"})) return false;
  // Reading stops early once a way turns plain off; the rest of the file then goes to the lists.
  while (plain && getStartLine()) {
    if (Current().name == "way" && !Current().closing) readWay();
  }
  if (plain) plain = IndexNodes();
  if (!plain) {
    CloseFile();
    // ReadIntoLists resets the tables, clears compact and rereads through the base reader.
    return ReadIntoLists();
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

bool OsmCompactWaysReader::ReadIntoLists() {
  Reset();
  compact = false;
  return TReadOsmWays::ReadData();
}

void OsmCompactWaysReader::readWay() {
  if (!compact) {
    TReadOsmWays::readWay();
    return;
  }
  // The way's ids start here; if addWay did not take the way, they are cut off again.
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
  // One ref that is not a whole number marks the way; addWay then turns plain off.
  if (OsmNodeIndex::WholeNumber(ref->data(), ref->size(), id)) {
    wayNodeIds.push_back(id);
  } else {
    oddRef = true;
  }
}

TOsmWay* OsmCompactWaysReader::addWay(TOsmWay* temp, std::string id) {
  if (!compact) return TReadOsmWays::addWay(temp, std::move(id));
  if (oddRef) {
    plain = false;
    return nullptr;
  }
  // As the ways reader keys the way.
  if (id == noidStr()) id += "-" + std::to_string(++noIdCount);
  id = makeUniqueWayKey(std::move(id));
  const std::size_t count = wayNodeIds.size() - wayStart;
  constexpr std::size_t kMax = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t keyAt = 0;
  // Fails on an empty key, on counts beyond 32 bits, or on a full pool; each sends the read to the
  // lists.
  if (id.empty() || wayNodeIds.size() > kMax || ways.size() >= kMax || !wayKeys.Add(id, keyAt)) {
    plain = false;
    return nullptr;
  }
  std::uint64_t number = 0;
  if (!OsmNodeIndex::WholeNumber(id.data(), id.size(), number)) numericKeys = false;
  std::int8_t units = 0;
  // A unit is taken only when speedSource is 1: 'k' gives 2, 'm' gives 1.
  if (temp->speedSource == 1 && !temp->speedUnit.empty()) {
    if (temp->speedUnit[0] == 'k') units = 2;
    if (temp->speedUnit[0] == 'm') units = 1;
  }
  ways.push_back(Way{number, keyAt, static_cast<std::uint32_t>(wayStart),
                     static_cast<std::uint32_t>(count), static_cast<float>(temp->speed),
                     temp->oneway, units});
  wayTaken = true;
  // No TOsmWay object is made; wayTaken tells readWay to keep the ids.
  return nullptr;
}

std::string OsmCompactWaysReader::makeUniqueWayKey(std::string id) {
  if (!compact) return TReadOsmWays::makeUniqueWayKey(std::move(id));
  const std::size_t zero = id.find('\0');
  // Cut at the zero byte, as OsmKeyPool::Add cuts, so Has checks the text that will be stored.
  if (zero != std::string::npos) id.resize(zero);
  // None free: the key stays taken, and adding the way fails.
  std::string unique = id;
  wux::FreeNumberedKey(
      id, ways.size() + 1, [this](const std::string& k) { return wayKeys.Has(k); }, unique);
  return unique;
}

bool OsmCompactWaysReader::IndexNodes() {
  wayOrder.resize(ways.size());
  for (std::size_t i = 0; i < ways.size(); ++i) wayOrder[i] = static_cast<std::uint32_t>(i);
  // Whole numbers without a leading zero are in the key order by value.
  if (numericKeys) {
    // With numeric keys, ordering by number avoids text comparison.
    std::sort(wayOrder.begin(), wayOrder.end(),
              [this](std::uint32_t a, std::uint32_t b) { return ways[a].number < ways[b].number; });
  } else {
    std::sort(wayOrder.begin(), wayOrder.end(), [this](std::uint32_t a, std::uint32_t b) {
      return alphanumcomp_nocase(Key(ways[a]), Key(ways[b])) == 1;
    });
  }
  // Keys are unique by now, so the lookup is freed before the large node arrays are allocated.
  wayKeys.DropLookup();
  nodeIds = wayNodeIds;
  std::sort(nodeIds.begin(), nodeIds.end());
  // Example: way refs 5, 3, 5, 9 give nodeIds 3, 5, 9.
  nodeIds.erase(std::unique(nodeIds.begin(), nodeIds.end()), nodeIds.end());
  nodeIds.shrink_to_fit();
  flags.assign(nodeIds.size(), 0);
  refs.resize(wayNodeIds.size());
  const IdRanges ranges(nodeIds);
  for (std::size_t i = 0; i < wayNodeIds.size(); ++i) {
    const std::size_t at = ranges.Find(nodeIds, wayNodeIds[i]);
    refs[i] = static_cast<std::uint32_t>(at);
    // The first use sets kUsedOnce, any later use adds kJunction. A closed way's first and last
    // node therefore counts twice and becomes a junction.
    flags[at] |= (flags[at] & kUsedOnce) != 0 ? kJunction : kUsedOnce;
  }
  // refs now hold the positions, so the raw ids are freed.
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
  // The cursor is always below n, so this read stays in range. An id below it is searched in [0,
  // cursor).
  if (nodeIds[cursor] <= id) {
    // Gallop forward from the last place found.
    low = cursor;
    std::size_t step = 1;
    high = low + 1;
    // Example: from cursor 10, high visits 11, 13, 17, 25, 41 until an id there exceeds the
    // target; lower_bound then searches the last bracket.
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
  // On a miss, the cursor moves just before the insertion point (at most n - 1), so the next,
  // larger id gallops from there.
  cursor = at > 0 ? at - 1 : 0;
  return kNotFound;
}

void OsmCompactWaysReader::readNode() {
  if (!compact) {
    TReadOsmWays::readNode();
    return;
  }
  const TOsmXmlElement& line = Current();
  // A malformed id names no node, as in the lists.
  if (!line.LowerAttribute("id", idText) || !OsmXmlAllowed(idText)) return;
  std::uint64_t id = 0;
  if (!OsmNodeIndex::NumberOf(idText, id)) return;
  const std::size_t at = Find(id);
  if (at == kNotFound) return;
  double lon = 0.0;
  double lat = 0.0;
  if (!OsmNodePlace(line, lon, lat)) {
    // A later copy of the same id that has a place still sets kPlaced.
    flags[at] |= kUnplacedMet;
    return;
  }
  // A repeated node id overwrites the earlier place.
  SetPlace(at, lon, lat);
  flags[at] |= kPlaced;
}

void OsmCompactWaysReader::SetPlace(std::size_t at, double lon, double lat) {
  std::pair<std::int32_t, std::int32_t> tenths;
  // Both coordinates must fit in tenths; otherwise the pair is kept whole in placesApart.
  if (InTenths(lon, tenths.first) && InTenths(lat, tenths.second)) {
    places[at] = tenths;
    // A place that was kept whole before is dropped, so Place reads the tenths.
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
  // The kPlaceApart flag is set only while an entry exists for this position.
  if ((flags[at] & kPlaceApart) != 0) return placesApart.at(at);
  return TPointXY(static_cast<double>(places[at].first) / kTenthsOfMicrodegrees,
                  static_cast<double>(places[at].second) / kTenthsOfMicrodegrees);
}

// ---------------------------------------------------------------------------

OsmCompactToNet::OsmCompactToNet() : reader(new OsmCompactWaysReader()) {
  // The base reader is deleted and the compact one put in its place, so the base read path calls
  // these overrides.
  delete waysReader;
  waysReader = reader;
}

bool OsmCompactToNet::ReadOsmData(std::string path, const std::vector<std::string>* includedTexts,
                                  const std::vector<std::string>* excludedTexts) {
  // Clears the rows and the reader before each read.
  Clear();
  return TOsmToNet::ReadOsmData(std::move(path), includedTexts, excludedTexts);
}

void OsmCompactToNet::Clear() {
  asRows = false;
  std::vector<std::uint64_t>().swap(netNodes);
  std::vector<std::uint32_t>().swap(netNodesBefore);
  std::vector<double>().swap(values);
  std::vector<LinkRecord>().swap(records);
  linkKeys.Clear();
  std::vector<std::uint32_t>().swap(linkOrder);
  reader->Reset();
}

template <class F>
void OsmCompactToNet::ForEachPiece(F visit) {
  const auto& refs = reader->Refs();
  for (std::uint32_t w : reader->WayOrder()) {
    const OsmCompactWaysReader::Way& way = reader->Ways()[w];
    // Nodes that never got a place leave their ways.
    wayNodes.clear();
    wayNodeAt.clear();
    // Example: placed nodes A B C D E with C a junction give pieces A..C (number 1) and C..E
    // (number 2).
    for (std::uint32_t i = 0; i < way.refCount; ++i) {
      const std::uint32_t at = refs[way.firstRef + i];
      if (!reader->Placed(at)) continue;
      wayNodes.push_back(at);
      // Only links of keys that are no whole numbers are kept by position.
      if (!reader->NumericKeys()) wayNodeAt.push_back(i);
    }
    // A way with fewer than two placed nodes yields no piece and uses no piece number.
    if (wayNodes.size() < 2) continue;
    // A piece ends at the next junction or at the way's last node.
    const std::size_t last = wayNodes.size() - 1;
    int number = 0;
    for (std::size_t first = 0; first < last;) {
      std::size_t end = first + 1;
      while (end < last && (reader->Flags(wayNodes[end]) & OsmCompactWaysReader::kJunction) == 0)
        ++end;
      // wayNodes is overwritten for the next way, so a visitor must use it during the call only.
      if (!visit(Piece{w, way, ++number, first, end})) return;
      first = end;
    }
  }
}

void OsmCompactToNet::PieceKey(const Piece& piece, std::string& key) const {
  key.assign(reader->Key(piece.way));
  if (key.find('\'') != std::string::npos) key = RemoveApostrophes(key);
  // The first piece keeps the way's key; later pieces give "123-2", "123-3" and so on.
  if (piece.number > 1) {
    key += '-';
    AppendNumber(key, static_cast<std::uint64_t>(piece.number));
  }
}

template <class F>
void OsmCompactToNet::ForEachLinkView(F visit) {
  std::string key;
  std::vector<TPointXY> points;
  if (reader->NumericKeys()) {
    // Way by way, piece by piece, is the key order of whole numbers.
    ForEachPiece([&](const Piece& piece) {
      PieceKey(piece, key);
      points.clear();
      for (std::size_t i = piece.first + 1; i < piece.last; ++i)
        points.push_back(reader->Place(wayNodes[i]));
      return visit(LinkView{piece.way, key, wayNodes[piece.first], wayNodes[piece.last], points});
    });
    return;
  }
  const auto& refs = reader->Refs();
  for (std::uint32_t r : linkOrder) {
    const LinkRecord& record = records[r];
    const OsmCompactWaysReader::Way& way = reader->Ways()[record.way];
    key.assign(linkKeys.At(record.keyAt));
    points.clear();
    for (std::uint32_t i = record.first + 1; i < record.last; ++i) {
      const std::uint32_t at = refs[way.firstRef + i];
      // Unplaced inner nodes are skipped here; the end nodes came from placed positions.
      if (reader->Placed(at)) points.push_back(reader->Place(at));
    }
    if (!visit(LinkView{way, key, refs[way.firstRef + record.first],
                        refs[way.firstRef + record.last], points})) {
      return;
    }
  }
}

bool OsmCompactToNet::KeyLinks() {
  records.clear();
  linkKeys.Clear();
  std::string key;
  std::string unique;
  bool keyed = true;
  ForEachPiece([&](const Piece& piece) {
    PieceKey(piece, key);
    // A key another way's piece took gets the first free "-1", "-2", ...
    std::uint32_t keyAt = 0;
    // A false result stops ForEachPiece at once and leaves keyed false.
    keyed = records.size() < std::numeric_limits<std::uint32_t>::max() &&
            wux::FreeNumberedKey(
                key, records.size() + 1, [this](const std::string& k) { return linkKeys.Has(k); },
                unique) &&
            linkKeys.Add(unique, keyAt);
    if (keyed) {
      records.push_back(
          LinkRecord{piece.wayIndex, wayNodeAt[piece.first], wayNodeAt[piece.last], keyAt});
    }
    return keyed;
  });
  if (!keyed) return false;
  linkKeys.DropLookup();
  linkOrder.resize(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) linkOrder[i] = static_cast<std::uint32_t>(i);
  // linkOrder sorts indices into records, so the records stay in piece order.
  std::sort(linkOrder.begin(), linkOrder.end(), [this](std::uint32_t a, std::uint32_t b) {
    return alphanumcomp_nocase(linkKeys.At(records[a].keyAt), linkKeys.At(records[b].keyAt)) == 1;
  });
  return true;
}

bool OsmCompactToNet::OsmToNet_Main() {
  // Keys that are no whole numbers are made unique and ordered here; keys
  // beyond the pool's room leave the links to the lists.
  if (reader->Compact() && !reader->NumericKeys() && !KeyLinks()) {
    // When the key pool is full, the file is reread into lists and the base conversion runs.
    Clear();
    reader->ReadIntoLists();
  }
  if (!reader->Compact()) return TOsmToNet::OsmToNet_Main();
  TPoint2D::setDistUnits(0);
  TPoint2D::longlat = true;
  TPoint2D::flipy = true;
  // What a new link of the network takes.
  defaultSpeedUnits = network->get_speedUnits();
  // One bit per reader node, rounded up to whole words: 130 nodes take 3 words.
  netNodes.assign((reader->NodeCount() + 63) / 64, 0);
  values.clear();
  std::vector<TPointXY> line;
  ForEachLinkView([&](const LinkView& link) {
    for (std::uint32_t at : {link.node1, link.node2})
      netNodes[at / 64] |= std::uint64_t{1} << (at % 64);
    line.assign(1, reader->Place(link.node1));
    line.insert(line.end(), link.points.begin(), link.points.end());
    line.push_back(reader->Place(link.node2));
    // Values are stored in visit order; ForEachLink and Materialize visit in the same order and
    // index them by ordinal.
    values.push_back(OsmLinkValue(network, line, link.way.speed));
    return true;
  });
  netNodesBefore.resize(netNodes.size());
  netNodeCount = 0;
  for (std::size_t i = 0; i < netNodes.size(); ++i) {
    netNodesBefore[i] = netNodeCount;
    // netNodesBefore holds running totals of the network nodes in all earlier words.
    netNodeCount += static_cast<std::uint32_t>(__builtin_popcountll(netNodes[i]));
  }
  TPoint2D::longlat = true;
  network->set_CRS(OsmProj4Str());
  // Set last, so rows are served only after the conversion is complete.
  asRows = true;
  return true;
}

std::int32_t OsmCompactToNet::NodeCode(std::size_t at) const {
  // Example: 40 network nodes in word 0 and 3 set bits below position 70 give code 40 + 3 + 1 =
  // 44. Codes run from 1 in node-id order, the order in which ForEachNode visits them.
  const std::uint64_t below = netNodes[at / 64] & ((std::uint64_t{1} << (at % 64)) - 1);
  return static_cast<std::int32_t>(netNodesBefore[at / 64] + __builtin_popcountll(below) + 1);
}

void OsmCompactToNet::ForEachNode(const NodeVisitor& visit) {
  if (!asRows) return;
  std::string id;
  for (std::size_t at = 0; at < reader->NodeCount(); ++at) {
    if ((netNodes[at / 64] & (std::uint64_t{1} << (at % 64))) == 0) continue;
    id.clear();
    // The node's id text is its number in decimal.
    AppendNumber(id, reader->NodeId(at));
    if (!visit(Node{id, reader->Place(at)})) return;
  }
}

void OsmCompactToNet::ForEachLink(const LinkVisitor& visit) {
  if (!asRows) return;
  std::size_t ordinal = 0;
  ForEachLinkView([&](const LinkView& view) {
    Link link{view.key};
    link.node1 = NodeCode(view.node1);
    link.node2 = NodeCode(view.node2);
    link.restrict = view.way.oneway;
    link.value = values[ordinal++];
    link.speed = view.way.speed;
    link.speedUnits = view.way.speedUnits != 0 ? view.way.speedUnits : defaultSpeedUnits;
    // points belongs to the view and is reused for the next link, so it is valid only during
    // visit.
    link.points = view.points.data();
    link.pointCount = view.points.size();
    return visit(link);
  });
}

void OsmCompactToNet::Materialize() {
  if (!asRows) return;
  // Indexed by code - 1, so each network node is created when a link first needs it and reused
  // after that.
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
  std::size_t ordinal = 0;
  ForEachLinkView([&](const LinkView& view) {
    auto* link = static_cast<TGisLink*>(network->addLink(view.key, false));
    // The value is taken before the null check so the ordinal stays in step with values when a
    // link is skipped.
    const double value = values[ordinal++];
    if (link == nullptr) return true;
    link->set_node1(netNode(view.node1));
    link->set_node2(netNode(view.node2));
    link->ReserveIntermediatePts(view.points.size());
    for (const TPointXY& pt : view.points) link->AddIntermediatePt(pt.getX(), pt.getY());
    link->set_Direction(view.way.oneway);
    link->set_LinkGroupPtr(nullptr);
    link->speed = view.way.speed;
    if (view.way.speedUnits != 0) link->set_speedUnits(view.way.speedUnits);
    link->set_value(value);
    return true;
  });
  // Clear drops the rows and resets the reader, so Rows() returns null afterwards.
  Clear();
}
