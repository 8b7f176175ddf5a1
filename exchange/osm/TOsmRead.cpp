/*
 * Reads an OpenStreetMap XML file into keyed lists of nodes, ways and relations, keeping only the
 * elements the inclusion rows select and no exclusion row rejects. Points take one pass over the
 * file. Ways take two: the ways with their node ids, then the coordinates of just those nodes.
 * Relations take a pass of their own first, which also notes where the way and node tags lie so
 * the later passes read only that part of the file. handleTags decides each element's status tag
 * by tag, and a selected element is listed under its id or ID-tag value, made unique. Nodes, node
 * pointers and queued ids are allocated from one block pool per type.
 */
#include "TOsmRead.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "OsmNodeIndex.h"
#include "OsmNodePlace.h"
#include "TOsmXml.h"
#include "TwuxList_baseI.h"
#include "WuxBlockPool.h"
#include "WuxFreeKey.h"
#include "WuxNeverDestroyed.h"
#include "WuxNumberText.h"
#include "WuxStrFields.h"
#include "WuxStrText.h"

namespace {

// Coordinates and values are read the same in every locale.
double ReadReal(const std::string& text) {
  return StrToD(text);
}

// A coordinate written as a whole finite number, blanks around it allowed;
// false for an empty text, one with anything after the number, "nan", an
// infinity or a number too large for a double.
bool ReadCoordinate(const std::string& text, double& value) {
  // Most coordinates are a sign and digits without blanks, read here as
  // StrToD reads them; anything else (a leading point, a plus sign, a
  // value beyond a double) goes StrToD's own way.
  const std::size_t first = text.find_first_not_of(blankChars);
  // Fast path for text whose first non-blank is a minus or a digit. For " 12.5 ", first is 1 and
  // last is 5, and from_chars reads exactly "12.5". last cannot wrap here, because a non-blank was
  // found.
  if (first != std::string::npos &&
      (text[first] == '-' || (text[first] >= '0' && text[first] <= '9'))) {
    const std::size_t last = text.find_last_not_of(blankChars) + 1;
    const auto read = std::from_chars(text.data() + first, text.data() + last, value);
    // Nothing numeric starts the text (say "-x"): it fails at once, without trying StrToD.
    if (read.ec == std::errc::invalid_argument) {
      value = 0.0;
      return false;
    }
    // Success only if the number ends at the last non-blank, so "12a" and "1 2" fail. A value out
    // of range, such as "1e999", falls through to StrToD.
    if (read.ec == std::errc()) return read.ptr == text.data() + last && std::isfinite(value);
  }
  // Here the text counts as a coordinate only when StrToD reports, through stop == -1, that it
  // read all of the de-blanked text.
  const std::string number = delete_spaces(text);
  if (number.empty()) return false;
  int stop = 0;
  value = StrToD(number, &stop);
  return stop == -1 && std::isfinite(value);
}

template <class T>
TwuxListS<T, std::string>* MakeIndexedList() {
  return create_TwuxListSI<T, std::string>(nullptr, DefaultIndexCount);
}

// Null when the key is not listed.
template <class T>
T* Find(TwuxListS<T, std::string>* list, const std::string& key) {
  T* found = nullptr;
  if (!list->SearchList(key, &found, nullptr)) return nullptr;
  return found;
}

// Comparison is exact. A row value of "*" matches any value of the key, including an empty one.
bool RowMatches(const TTagIncluded& row, const TOsmTag& tag) {
  return row.key == tag.key && (row.value == tag.value || row.value == "*");
}

// One pool per type, built on first use with blocks of sizeof(T). The pool is never torn down.
template <class T>
WuxBlockPool& PoolOf() {
  static WuxNeverDestroyed<WuxBlockPool> pool(sizeof(T));
  return pool.get();
}

}  // namespace

namespace {

// The coordinate of the attribute as the lower-cased text reads it; a text
// without capitals, as nearly every one is, is read where it lies.
bool ReadCoordinateAttribute(const TOsmXmlElement& line, const std::string& name, double& value) {
  const std::string* text = line.AnyCaseAttribute(name);
  if (text == nullptr) return false;
  // A lower-cased copy is made only when a capital occurs, which saves a string copy per
  // coordinate in the usual case.
  if (std::none_of(text->begin(), text->end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
    return ReadCoordinate(*text, value);
  }
  return ReadCoordinate(To_Lower(*text), value);
}

}  // namespace

bool OsmNodePlace(const TOsmXmlElement& line, double& lon, double& lat) {
  // lat is read only when lon was read, so on failure lat may be left as the caller set it.
  return ReadCoordinateAttribute(line, "lon", lon) && ReadCoordinateAttribute(line, "lat", lat);
}

const std::string& OsmProj4Str() {
  static const std::string text = "+proj=longlat +ellps=WGS84 +datum=WGS84";
  return text;
}

// Returns the list key, which can differ from osmId: it may be an ID-tag value or carry a "-n"
// suffix.
std::string TOsmElement::getID() {
  return getkey();
}

TPointXY TOsmNode::PtVal() {
  return pt;
}

void TOsmNode::SetX(double x) {
  pt.setX(x);
}

void TOsmNode::SetY(double y) {
  pt.setY(y);
}

void* TOsmNode::operator new(std::size_t size) {
  return PoolOf<TOsmNode>().Allocate(size);
}

void TOsmNode::operator delete(void* p, std::size_t size) noexcept {
  PoolOf<TOsmNode>().Free(p, size);
}

void* Tnodeptr::operator new(std::size_t size) {
  return PoolOf<Tnodeptr>().Allocate(size);
}

void Tnodeptr::operator delete(void* p, std::size_t size) noexcept {
  PoolOf<Tnodeptr>().Free(p, size);
}

void* TtempElement::operator new(std::size_t size) {
  return PoolOf<TtempElement>().Allocate(size);
}

void TtempElement::operator delete(void* p, std::size_t size) noexcept {
  PoolOf<TtempElement>().Free(p, size);
}

Tnodeptr* Tnodeptr::Next() {
  return static_cast<Tnodeptr*>(GetNext());
}

TPointXY Tnodeptr::PtVal() {
  // A pointer without a node yields a default point instead of dereferencing null.
  return node != nullptr ? node->PtVal() : TPointXY();
}

Twayptr* Twayptr::Next() {
  return static_cast<Twayptr*>(GetNext());
}

TOsmWay::TOsmWay() {
  // A way starts under "No_ID" until addWay or AddRec gives it its listed key.
  SetKeyVal(TReadOsm_base::noidStr());
}

TOsmWay::~TOsmWay() {
  // Only the node pointers are freed. The nodes belong to the reader's lists.
  TOsmWay::Reset();
}

TNodeptrPool* TOsmWay::nodeptrlist() {
  // Shared by every way and never deleted. Each way keeps only its own chain, in nodes.
  static TNodeptrPool* pool = create_TwuxQueueOrStackM<Tnodeptr>(nullptr);
  return pool;
}

void TOsmWay::Reset() {
  nodeptrlist()->DeleteAllM(&nodes);
}

bool TOsmWay::allNodesRead() {
  // missingNodes is set by DropUnreadNodes. Once nodes were dropped, the way fails here even
  // though every pointer left is valid.
  if (!registered || missingNodes) return false;
  for (Tnodeptr* p = get_firstNodePtr(); p != nullptr; p = p->Next()) {
    if (p->node == nullptr || !p->node->registered) return false;
  }
  return true;
}

Tnodeptr* TOsmWay::get_firstNodePtr() {
  return nodeptrlist()->GetFirstM(&nodes);
}

Tnodeptr* TOsmWay::get_lastNodePtr() {
  return nodeptrlist()->GetLastM(&nodes);
}

void TOsmWay::addNodePtr(TOsmNode* node) {
  nodeptrlist()->PushM(&nodes, new Tnodeptr(node));
}

void TOsmWay::CopyTempWay(TOsmWay* temp) {
  // osmId, value, registered and missingNodes are not copied. Callers set what they need;
  // takeMember puts the role back.
  oneway = temp->oneway;
  speed = temp->speed;
  speedSource = temp->speedSource;
  speedUnit = temp->speedUnit;
  role = temp->role;
  groupRef = temp->groupRef;
  while (Tnodeptr* p = nodeptrlist()->PopM(&temp->nodes)) nodeptrlist()->PushM(&nodes, p);
}

void TOsmWay::DropUnreadNodes() {
  // Finds the first pointer to a missing or unplaced node. Most ways have none and return without
  // rebuilding.
  Tnodeptr* unread = get_firstNodePtr();
  while (unread != nullptr && unread->node != nullptr && unread->node->registered) {
    unread = unread->Next();
  }
  // Nearly every way has all its nodes: its chain stays as it is.
  if (unread == nullptr) return;
  std::vector<Tnodeptr*> kept;
  // Empties the chain and pushes back only the placed nodes, in the order PopM gave them. Only the
  // pointers are deleted; settleNodes deletes the unplaced nodes afterwards.
  while (Tnodeptr* p = nodeptrlist()->PopM(&nodes)) {
    if (p->node != nullptr && p->node->registered) {
      kept.push_back(p);
    } else {
      missingNodes = true;
      delete p;
    }
  }
  for (Tnodeptr* p : kept) nodeptrlist()->PushM(&nodes, p);
}

TOsmRelation::~TOsmRelation() {
  // Frees the member pointers and their roles; the ways stay in the way list.
  wayptrlist()->DeleteAllM(&ways);
}

TWayptrPool* TOsmRelation::wayptrlist() {
  static TWayptrPool* pool = create_TwuxQueueOrStackM<Twayptr>(nullptr);
  return pool;
}

bool TOsmRelation::allNodesRead() {
  // A relation with no members counts as fully read.
  for (Twayptr* p = get_FirstWay(); p != nullptr; p = p->Next()) {
    if (p->way == nullptr || !p->way->allNodesRead()) return false;
  }
  return true;
}

Twayptr* TOsmRelation::get_FirstWay() {
  return wayptrlist()->GetFirstM(&ways);
}

void TOsmRelation::addWayPtr(TOsmWay* way, std::string role) {
  wayptrlist()->PushM(&ways, new Twayptr(way, std::move(role)));
}

// ---------------------------------------------------------------------------

TReadOsm_base::TReadOsm_base()
    : nodeList(MakeIndexedList<TOsmNode>()),
      scanner(std::make_unique<TOsmXmlScanner>()),
      current(std::make_unique<TOsmXmlElement>()),
      nodeIndex(std::make_unique<OsmNodeIndex>()) {}

TReadOsm_base::~TReadOsm_base() {
  nodeIndex->DeleteAll();
  nodeList->DeleteAll();
  delete nodeList;
}

const std::string& TReadOsm_base::noidStr() {
  static const std::string text = "No_ID";
  return text;
}

// Also clears malformedIds, so both counters describe only the next read.
void TReadOsm_base::Reset_base() {
  nodeIndex->DeleteAll();
  nodeList->DeleteAll();
  skippedNodes = 0;
  malformedIds = 0;
}

bool TReadOsm_base::OpenFile(const std::string& path, std::vector<std::string> wholeNames) {
  // Closing first also drops tags a previous pass put back, so they never leak into the new pass.
  CloseFile();
  scanner->set_WholeNames(std::move(wholeNames));
  return scanner->Open(path);
}

bool TReadOsm_base::OpenFile(const std::string& path, std::vector<std::string> wholeNames,
                             const OsmTagRange& range) {
  if (!range.known) return OpenFile(path, std::move(wholeNames));
  CloseFile();
  scanner->set_WholeNames(std::move(wholeNames));
  // Known but never seen means no tag of that name occurred, so the range 0..0 gives the pass
  // nothing to read.
  if (!range.seen) return scanner->OpenRange(path, 0, 0);
  // With toFileEnd the end becomes UINT64_MAX, so children that follow the last start tag are
  // still read.
  return scanner->OpenRange(path, range.begin, range.toFileEnd ? UINT64_MAX : range.end);
}

void TReadOsm_base::NotePlace(OsmTagRange& range) const {
  // Once a place could not be had, the range stays unknown and the later pass reads the whole
  // file.
  if (!range.known) return;
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  if (!scanner->TagPlace(begin, end)) {
    range.known = false;
    return;
  }
  // Widens the range to cover every tag noted. Tags at 100–120 and 500–530 give 100..530.
  range.begin = range.seen ? std::min(range.begin, begin) : begin;
  range.end = range.seen ? std::max(range.end, end) : end;
  range.seen = true;
}

void TReadOsm_base::CloseFile() {
  scanner->Close();
  putBack.clear();
}

void TReadOsm_base::set_Scanner(std::unique_ptr<TOsmXmlScanner> replacement) {
  scanner = std::move(replacement);
}

bool TReadOsm_base::getStartLine() {
  // Put-back tags come before the scanner's next one.
  if (putBack.empty()) return scanner->Next(*current);
  *current = std::move(putBack.front());
  putBack.pop_front();
  return true;
}

const TOsmXmlElement& TReadOsm_base::Current() const {
  return *current;
}

void TReadOsm_base::PutBack(const TOsmXmlElement& element) {
  // Pushed to the front: the tag put back last is given first.
  putBack.push_front(element);
}

template <class F>
void TReadOsm_base::readChildren(const std::string& name, F child) {
  // A self-closing element has no children, and its end tag never comes.
  if (current->selfClosing) return;
  while (getStartLine()) {
    const TOsmXmlElement& element = *current;
    if (element.closing) {
      // End tags of other names, such as a stray </tag>, are skipped.
      if (element.name == name) return;
      continue;
    }
    if (element.name == "way" || element.name == "node" || element.name == "relation") {
      // Never closed: the next element starts here.
      PutBack(element);
      return;
    }
    child(element);
  }
}

void TReadOsm_base::ResetElement() {
  tagLines.clear();
  tagPairs.clear();
  idTag.clear();
  rowSpeed = 0.0;
  wildValue = 0.0;
  malformedReference = false;
}

void TReadOsm_base::NoteReference(const std::string& ref) {
  if (!OsmXmlAllowed(ref)) malformedReference = true;
}

bool TReadOsm_base::KeepWellFormed(const std::string& id, const std::string& key) {
  if (!malformedReference && OsmXmlAllowed(id) && OsmXmlAllowed(key)) return true;
  ++malformedIds;
  return false;
}

TOsmNode* TReadOsm_base::FindNode(const std::string& id) {
  // Nodes made by a ways read are in the index. Points and settled nodes are in the list. Each
  // store is searched only when it is not empty.
  if (!nodeIndex->Empty()) {
    if (TOsmNode* node = nodeIndex->Find(id)) return node;
  }
  return nodeList->GetCount() != 0 ? Find(nodeList, id) : nullptr;
}

TOsmTag TReadOsm_base::handleTags(int& status) {
  TOsmTag tag;
  // After exclusion nothing more is recorded, and an empty tag is returned.
  if (status == 2) return tag;
  current->LowerAttribute("k", tag.key);
  current->LowerAttribute("v", tag.value);
  tagLines.push_back(To_Lower(current->text));
  tagPairs.push_back(tag);
  // The first matching inclusion row decides, and only while undecided. Its ID tag, speed and, for
  // "*", the tag's value read as a number are kept for the element.
  if (status == 0 && included != nullptr) {
    for (const TTagIncluded& row : *included) {
      if (!RowMatches(row, tag)) continue;
      status = 1;
      idTag = row.idTag;
      rowSpeed = row.speed;
      if (row.value == "*") wildValue = ReadReal(tag.value);
      break;
    }
  }
  // Exclusion is checked on every tag, even after selection. With rows highway=* included and
  // highway=footway excluded, the tag highway=footway sets status 1 and then 2.
  if (excluded != nullptr) {
    for (const TTagIncluded& row : *excluded) {
      if (RowMatches(row, tag)) {
        status = 2;
        break;
      }
    }
  }
  return tag;
}

std::string TReadOsm_base::getElementId() {
  // Without an ID tag the callers key the element by its osmId.
  if (idTag.empty()) return std::string();
  for (const TOsmTag& tag : tagPairs) {
    // The first tag with the ID key wins.
    if (tag.key == idTag) return RemoveApostrophes(tag.value);
  }
  return noidStr();
}

// ---------------------------------------------------------------------------

TReadOsmWays::TReadOsmWays()
    : wayList(MakeIndexedList<TOsmWay>()),
      tempNodes(create_TwuxQueueOrStackS<TtempElement>(nullptr)) {}

TReadOsmWays::~TReadOsmWays() {
  tempNodes->DeleteAll();
  delete tempNodes;
  wayList->DeleteAll();
  delete wayList;
}

std::string TReadOsmWays::makeUniqueWayKey(std::string id) {
  // The list compares keys up to a zero byte: a suffix after one would
  // never make a key of its own.
  const std::size_t zero = id.find('\0');
  if (zero != std::string::npos) id.resize(zero);
  // None free: the key stays taken, and the list refuses the way.
  std::string unique = id;
  // n listed ways take at most n of the n+1 keys tried. With "123" and "123-1" taken, the result
  // is "123-2".
  wux::FreeNumberedKey(
      id, wayList->GetCount() + 1,
      [this](const std::string& k) { return Find(wayList, k) != nullptr; }, unique);
  return unique;
}

void TReadOsmWays::Reset() {
  Reset_base();
  ResetWays();
}

void TReadOsmWays::ResetWays() {
  memberWays.clear();
  unplacedNodes.clear();
  wayList->DeleteAll();
  tempNodes->DeleteAll();
  noIdCount = 0;
}

bool TReadOsmWays::ReadOSM(std::string path, const std::vector<TTagIncluded>* includedRows,
                           const std::vector<TTagIncluded>* excludedRows) {
  filePath = std::move(path);
  included = includedRows;
  // The rows are kept as pointers and must outlive the read.
  excluded = excludedRows;
  // Every list is emptied before a read, including the relations of a subclass.
  Reset();
  return ReadData();
}

bool TReadOsmWays::ReadData() {
  return readWaysAndNodes();
}

// The ways pass reads the part of the file that holds the ways when an
// earlier pass noted it, else the whole file, noting where the nodes are;
// the nodes pass reads that part alone.
bool TReadOsmWays::readWaysAndNodes() {
  // tagsNoted is used once and cleared, so a later read starts without stale ranges.
  const bool noted = tagsNoted;
  tagsNoted = false;
  if (!noted) {
    wayTags = OsmTagRange();
    // Not noted: the ways pass reads the whole file, while nodeTags starts known and empty so that
    // this pass can fill it.
    wayTags.known = false;
    nodeTags = OsmTagRange();
  }
  // A way's children follow its tag.
  wayTags.toFileEnd = true;
  if (!OpenFile(filePath, {"way", "nd", "tag"}, wayTags)) return false;
  while (getStartLine()) {
    const TOsmXmlElement& element = Current();
    if (element.closing) continue;
    if (element.name == "way") {
      readWay();
    } else if (element.name == "node" && !noted) {
      // The node places are noted only when the relations pass did not already note them.
      NotePlace(nodeTags);
    }
  }
  // Node children are not needed: readNode looks only at the node's attributes. If no node tag was
  // seen, the range is empty and nothing gets placed.
  if (!OpenFile(filePath, {"node"}, nodeTags)) return false;
  while (getStartLine()) {
    if (Current().name == "node" && !Current().closing) readNode();
  }
  CloseFile();
  settleNodes();
  return true;
}

void TReadOsmWays::settleNodes() {
  // Nodes that never occurred leave their ways and the node list.
  for (TOsmWay* way = wayList->GetFirst(); way != nullptr; way = wayList->GetNext(way)) {
    // Dropping the pointers first means no way points at a node deleted below.
    way->DropUnreadNodes();
  }
  // Nodes listed by the addNode of a subclass.
  std::vector<std::string> unread;
  for (TOsmNode* node = nodeList->GetFirst(); node != nullptr; node = nodeList->GetNext(node)) {
    if (node->registered) continue;
    unread.push_back(node->getkey());
    if (unplacedNodes.count(node) != 0) ++skippedNodes;
  }
  // Keys are gathered first so the list is not changed while it is walked.
  for (const std::string& id : unread) nodeList->DeleteOne(id, false);
  // Taken in key order, the nodes join the list at its end.
  NodeIndex().TakeInKeyOrder([this](TOsmNode* node) {
    if (node->registered) {
      nodeList->AddRec(node, node->osmId);
      return;
    }
    if (unplacedNodes.count(node) != 0) ++skippedNodes;
    delete node;
  });
  unplacedNodes.clear();
}

void TReadOsmWays::readWay() {
  // The way is built on the stack; addWay or takeMember copies what is kept.
  TOsmWay temp;
  Current().LowerAttribute("id", temp.osmId);
  tempNodes->DeleteAll();
  ResetElement();
  onewayTagged = false;
  int status = 0;
  readChildren("way", [&](const TOsmXmlElement& element) {
    if (element.name == "nd") {
      addTempNode();
    } else if (element.name == "tag") {
      handleWayTag(status, &temp);
    }
  });
  // In the members mode wayRead ignores status; otherwise only status 1 is listed.
  wayRead(&temp, status);
}

void TReadOsmWays::wayRead(TOsmWay* way, int status) {
  if (waysAsMembers) {
    takeMember(way);
    return;
  }
  if (status != 1) return;
  std::string id = idTag.empty() ? way->osmId : getElementId();
  if (!KeepWellFormed(way->osmId, id)) return;
  // A maxspeed tag wins; otherwise the row's speed is taken, even when it is 0.
  if (way->speedSource == 0) {
    way->speed = rowSpeed;
    way->speedSource = 2;
  }
  addWay(way, id);
}

void TReadOsmWays::takeMember(TOsmWay* temp) {
  auto found = memberWays.find(temp->osmId);
  // A way that no selected relation names is passed over.
  if (found == memberWays.end()) return;
  TOsmWay* way = found->second;
  // The first way of an id in the file is the member; a malformed one
  // leaves it missing from the file.
  if (way->registered || !KeepWellFormed(temp->osmId, temp->osmId)) return;
  // CopyTempWay would overwrite the role with the temporary way's empty one, so the member's role
  // is saved and put back.
  std::string role = way->role;
  way->CopyTempWay(temp);
  way->role = role;
  // Unlike wayRead, a member takes the row speed only when a matching row gave a non-zero one.
  if (way->speedSource == 0 && rowSpeed != 0.0) {
    way->speed = rowSpeed;
    way->speedSource = 2;
  }
  way->registered = true;
  giveNodes(way);
}

void TReadOsmWays::addTempNode() {
  const std::string* ref = Current().Attribute("ref");
  // An nd without ref adds no node. A malformed ref marks the whole element.
  if (ref == nullptr) return;
  NoteReference(*ref);
  tempNodes->Push(new TtempElement(*ref));
}

void TReadOsmWays::handleWayTag(int& status, TOsmWay* way) {
  TOsmTag tag = handleTags(status);
  if (tag.key == "oneway") {
    // Unrecognised oneway values leave the code as it was.
    if (tag.value == "1" || tag.value == "yes" || tag.value == "true") {
      way->oneway = 1;
      onewayTagged = true;
    } else if (tag.value == "-1") {
      way->oneway = -1;
      onewayTagged = true;
    } else if (tag.value == "no" || tag.value == "false" || tag.value == "0") {
      way->oneway = 0;
      onewayTagged = true;
    }
  } else if (tag.key == "highway" && tag.value == "motorway_link") {
    // A motorway link is one-way unless the way says otherwise.
    if (!onewayTagged) way->oneway = 1;
  } else if (tag.key == "maxspeed") {
    std::string value = tag.value;
    // For "50 mph" the two calls take the fields "50" and "mph", giving speed 50 and unit "mph".
    std::string number = GetStrField(&value, " ", 0, 0, true);
    way->speed = StrToI(number, 10);
    way->speedSource = 1;
    way->speedUnit = GetStrField(&value, " ", 0, 0, true);
  }
}

TOsmWay* TReadOsmWays::addWay(TOsmWay* temp, std::string id) {
  // Ways without an ID-tag value are numbered No_ID-1, No_ID-2, ... before the uniqueness check.
  if (id == noidStr()) id += "-" + std::to_string(++noIdCount);
  id = makeUniqueWayKey(id);
  auto* way = new TOsmWay();
  way->CopyTempWay(temp);
  way->osmId = temp->osmId;
  // A refused key drops the way before any node is made for it.
  if (!wayList->AddRec(way, id)) {
    delete way;
    return nullptr;
  }
  way->registered = true;
  giveNodes(way);
  way->value = wildValue;
  return way;
}

void TReadOsmWays::giveNodes(TOsmWay* way) {
  for (TtempElement* e = tempNodes->GetFirst(); e != nullptr; e = tempNodes->GetNext(e)) {
    // Each queued id becomes a pointer, and the node's useCount rises once per position. A closed
    // way counts its first node twice.
    way->addNodePtr(addNode(e->id));
  }
}

TOsmNode* TReadOsmWays::addNode(std::string id) {
  // Only a subclass lists nodes while the file is read.
  TOsmNode* node = nodeList->GetCount() != 0 ? Find(nodeList, id) : nullptr;
  if (node == nullptr) {
    node = NodeIndex().FindOrAdd(id, [&id] {
      auto* made = new TOsmNode();
      made->osmId = std::move(id);
      return made;
    });
  }
  ++node->useCount;
  return node;
}

void TReadOsmWays::readNode() {
  const TOsmXmlElement& line = Current();
  // Ids are found whatever their letter case.
  const std::string* id = line.AnyCaseAttribute("id");
  // A malformed id names no node: the lists would take it for another.
  if (id == nullptr || !OsmXmlAllowed(*id)) return;
  // Only nodes some way asked for are placed; others are ignored.
  TOsmNode* node = FindNode(*id);
  if (node == nullptr) return;
  double lon = 0.0;
  double lat = 0.0;
  // Left unread, the node leaves its ways as a node missing from the file.
  if (!OsmNodePlace(line, lon, lat)) {
    // A later occurrence of the same id with a valid place still registers the node. settleNodes
    // checks registered before counting it as skipped.
    unplacedNodes.insert(node);
    return;
  }
  node->SetY(lat);
  node->SetX(lon);
  node->registered = true;
}

// ---------------------------------------------------------------------------

bool TReadOsmPts::ReadOSM(std::string path, const std::vector<TTagIncluded>* includedRows,
                          const std::vector<TTagIncluded>* excludedRows) {
  included = includedRows;
  excluded = excludedRows;
  Reset();
  if (!OpenFile(path, {"node", "tag"})) return false;
  while (getStartLine()) {
    if (Current().name == "node" && !Current().closing) readNode();
  }
  CloseFile();
  return true;
}

void TReadOsmPts::Reset() {
  Reset_base();
}

void TReadOsmPts::readNode() {
  TOsmNode temp;
  const TOsmXmlElement& line = Current();
  line.LowerAttribute("id", temp.osmId);
  double lon = 0.0;
  double lat = 0.0;
  // The place is read before readChildren moves the current tag.
  const bool placed = OsmNodePlace(line, lon, lat);
  temp.SetY(lat);
  temp.SetX(lon);
  ResetElement();
  int status = 0;
  readChildren("node", [&](const TOsmXmlElement& element) {
    if (element.name == "tag") handleTags(status);
  });
  if (status != 1) return;
  std::string id = idTag.empty() ? temp.osmId : getElementId();
  if (!KeepWellFormed(temp.osmId, id)) return;
  // Unplaced nodes are counted only once they are selected and well-formed.
  if (!placed) {
    ++skippedNodes;
    return;
  }
  temp.value = wildValue;
  addNode(&temp, id);
}

TOsmNode* TReadOsmPts::addNode(TOsmNode* node, std::string id) {
  // The first node listed under an id wins, and later ones are refused.
  if (FindNode(id) != nullptr) return nullptr;
  // The node passed in is on the caller's stack, so a heap copy is listed.
  auto* copy = new TOsmNode();
  copy->osmId = node->osmId;
  copy->registered = true;
  copy->pt = node->pt;
  copy->useCount = node->useCount;
  copy->value = node->value;
  if (!nodeList->AddRec(copy, id)) {
    delete copy;
    return nullptr;
  }
  return copy;
}

// ---------------------------------------------------------------------------

TReadOsmRelations::TReadOsmRelations()
    : relationList(MakeIndexedList<TOsmRelation>()),
      tempMembers(create_TwuxQueueOrStackS<TtempElement>(nullptr)) {
  // With this set, the ways pass only fills in the member ways the relations named.
  waysAsMembers = true;
}

TReadOsmRelations::~TReadOsmRelations() {
  // Relations refer to ways: they go first.
  relationList->DeleteAll();
  delete relationList;
  tempMembers->DeleteAll();
  delete tempMembers;
}

void TReadOsmRelations::Reset() {
  ResetRelations();
  TReadOsmWays::Reset();
}

void TReadOsmRelations::ResetRelations() {
  relationList->DeleteAll();
  tempMembers->DeleteAll();
}

bool TReadOsmRelations::ReadData() {
  // The relations pass reads the whole file and notes the way and node tags for the passes after
  // it.
  if (!OpenFile(filePath, {"relation", "member", "tag"})) return false;
  wayTags = OsmTagRange();
  nodeTags = OsmTagRange();
  while (getStartLine()) {
    const TOsmXmlElement& element = Current();
    if (element.closing) continue;
    if (element.name == "relation") {
      readRelation();
    } else if (element.name == "way") {
      NotePlace(wayTags);
    } else if (element.name == "node") {
      NotePlace(nodeTags);
    }
  }
  tagsNoted = true;
  return readWaysAndNodes();
}

void TReadOsmRelations::handleWayTag(int& status, TOsmWay* way) {
  TReadOsmWays::handleWayTag(status, way);
}

void TReadOsmRelations::readRelation() {
  // A lower-cased copy, so the id attribute is found whatever its case.
  TOsmXmlElement line = Current();
  line.LowerCase();
  std::string osmId;
  if (const std::string* id = line.Attribute("id")) osmId = *id;
  // A self-closing relation has no members and returns before any tag is read, so it is never
  // selected.
  if (line.selfClosing) return;
  tempMembers->DeleteAll();
  ResetElement();
  int status = 0;
  readChildren("relation", [&](const TOsmXmlElement& element) {
    if (element.name == "member") {
      addTempMember();
    } else if (element.name == "tag") {
      handleTags(status);
    }
  });
  if (status != 1) return;
  std::string id = idTag.empty() ? osmId : getElementId();
  if (KeepWellFormed(osmId, id)) addRelation(std::move(id));
}

void TReadOsmRelations::addTempMember() {
  const TOsmXmlElement& element = Current();
  const std::string* type = element.Attribute("type");
  const std::string* ref = element.Attribute("ref");
  // Only way members with a ref are kept, and their role is empty when none is given.
  if (type == nullptr || *type != "way" || ref == nullptr) return;
  NoteReference(*ref);
  const std::string* role = element.Attribute("role");
  tempMembers->Push(new TtempElement(*ref, role != nullptr ? *role : std::string()));
}

TOsmRelation* TReadOsmRelations::addRelation(std::string id) {
  // The first relation under a key wins.
  if (Find(relationList, id) != nullptr) return nullptr;
  auto* relation = new TOsmRelation();
  relation->osmId = id;
  if (!relationList->AddRec(relation, id)) {
    delete relation;
    return nullptr;
  }
  relation->registered = true;
  for (TtempElement* m = tempMembers->GetFirst(); m != nullptr; m = tempMembers->GetNext(m)) {
    // A member whose way could not be listed is left out of the relation.
    if (TOsmWay* way = addRelationWay(m)) relation->addWayPtr(way, m->role);
  }
  return relation;
}

TOsmWay* TReadOsmRelations::addRelationWay(TtempElement* member) {
  // One way object per member id, shared by every relation naming it. The role is kept per
  // membership, in each Twayptr.
  auto found = memberWays.find(member->id);
  if (found != memberWays.end()) return found->second;
  auto* way = new TOsmWay();
  way->osmId = member->id;
  way->role = member->role;
  // The way stays unregistered until the ways pass finds it in the file.
  if (!wayList->AddRec(way, makeUniqueWayKey(member->id))) {
    delete way;
    return nullptr;
  }
  memberWays.emplace(member->id, way);
  return way;
}
