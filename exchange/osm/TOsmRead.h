#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "TPointXY.h"
#include "TwuxInFile.h"
#include "TwuxKeys.h"
#include "TwuxList.h"
#include "TwuxOwner.h"
#include "TwuxQueueOrStack.h"
#include "WuxOGRExport.h"

class OsmNodeIndex;
class TGisNode;
class TLinkGroup;
class TOsmNode;
class TOsmWay;
class TOsmXmlScanner;
struct TOsmXmlElement;

// The coordinate-system text of everything read from OpenStreetMap.
WUXOGR_API const std::string& OsmProj4Str();

// An element read from an OpenStreetMap file, listed under its key.
class WUXOGR_API TOsmElement : public TwuxStdStrKey_nocase {
 public:
  virtual std::string getID();

  // The element's id attribute.
  std::string osmId;
  // A node: its coordinates were read. A way: it was selected (or, as a
  // relation member, found in the file).
  bool registered = false;
};

class WUXOGR_API TOsmNode : public TOsmElement {
 public:
  virtual TPointXY PtVal();
  virtual void SetX(double x);
  virtual void SetY(double y);

  // x longitude, y latitude.
  TPointXY pt;
  // How many positions of the selected ways refer to the node.
  int useCount = 0;
  double value = 0.0;
  // The network node built for it while its ways become a network (not
  // owned); null until then. Kept last: the fields above keep their places.
  TGisNode* netNode = nullptr;

  // Nodes made with new come from one pool (see WuxBlockPool): a read makes
  // them by the million.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
};

// A way's reference to one of its nodes, in the shared pool of node pointers.
class WUXOGR_API Tnodeptr : public TwuxQueObj {
 public:
  explicit Tnodeptr(TOsmNode* node) : node(node) {}
  // The next node pointer of the same way.
  virtual Tnodeptr* Next();
  virtual TPointXY PtVal();

  TOsmNode* node;  // not owned

  // From one pool, as the nodes are.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
};

// A relation's reference to one of its member ways, with the way's role in
// that relation: a way shared by two relations may be "outer" in one and
// "inner" in the other.
class WUXOGR_API Twayptr : public TwuxQueObj {
 public:
  explicit Twayptr(TOsmWay* way, std::string role = std::string())
      : way(way), role(std::move(role)) {}
  Twayptr* Next();

  TOsmWay* way;  // not owned
  std::string role;
};

// An id queued while an element is read: a way's node or a relation's
// member way.
class WUXOGR_API TtempElement : public TwuxQueObj {
 public:
  explicit TtempElement(std::string id, std::string role = std::string())
      : id(std::move(id)), role(std::move(role)) {}

  std::string id;
  std::string role;

  // From one pool, as the nodes are.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
};

struct TOsmTag {
  std::string key;
  std::string value;
};

// One tag row: an element that has a tag of this key and value (any value
// for "*") is selected, or excluded.
struct TTagIncluded {
  std::string key;
  std::string value;
  std::string idTag;
  int direction = 0;
  std::string layer;
  float speed = 0.0f;
};

using TNodeptrPool = TwuxQueueOrStackM<Tnodeptr>;
using TWayptrPool = TwuxQueueOrStackM<Twayptr>;

class WUXOGR_API TOsmWay : public TOsmElement {
 public:
  TOsmWay();
  TOsmWay(const TOsmWay&) = delete;
  TOsmWay& operator=(const TOsmWay&) = delete;
  ~TOsmWay() override;

  // The pool every way keeps its node pointers in.
  static TNodeptrPool* nodeptrlist();

  // Deletes the way's node pointers.
  virtual void Reset();
  // Selected and every node it names was found in the file.
  virtual bool allNodesRead();
  virtual Tnodeptr* get_firstNodePtr();
  virtual void addNodePtr(TOsmNode* node);
  // Takes over the flags, speed, unit, role, group and node pointers of a
  // way read but not listed.
  virtual void CopyTempWay(TOsmWay* temp);

  Tnodeptr* get_lastNodePtr();
  // Drops the pointers to nodes whose coordinates were never read.
  void DropUnreadNodes();

 private:
  TwuxOwner<Tnodeptr> nodes;

 public:
  // 0 none, 1 forward, -1 against the node order.
  std::int8_t oneway = 0;
  // 0 none, 1 a "maxspeed" tag, 2 the selecting row.
  std::uint8_t speedSource = 0;
  TLinkGroup* groupRef = nullptr;  // not owned; left empty
  double speed = 0.0;
  double value = 0.0;
  std::string speedUnit;
  std::string role;
  // Some node of the way never occurred in the file.
  bool missingNodes = false;
};

class WUXOGR_API TOsmRelation : public TOsmElement {
 public:
  TOsmRelation() = default;
  TOsmRelation(const TOsmRelation&) = delete;
  TOsmRelation& operator=(const TOsmRelation&) = delete;
  ~TOsmRelation() override;

  static TWayptrPool* wayptrlist();

  // Every member way was found and has all its nodes.
  virtual bool allNodesRead();
  virtual Twayptr* get_FirstWay();

  void addWayPtr(TOsmWay* way, std::string role = std::string());

 private:
  TwuxOwner<Twayptr> ways;
};

using TOsmNodeList = TwuxListS<TOsmNode, std::string>;
using TOsmWayList = TwuxListS<TOsmWay, std::string>;
using TOsmRelationList = TwuxListS<TOsmRelation, std::string>;
using TTempElementQueue = TwuxQueueOrStackS<TtempElement>;

// Where in a file the start tags of one name lie, as a pass over the whole
// file noted them, so that a later pass that wants those tags alone reads
// that part. Not known (the later pass reads the whole file) where a tag
// has no known place.
struct OsmTagRange {
  bool known = true;
  bool seen = false;
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  // Tags with children: the range runs on to the end of the file.
  bool toFileEnd = false;
};

// What the readers share: the file, the current element's tags, the nodes
// read and the rows that select and exclude elements. Elements are taken
// one tag at a time; nothing of the file is kept but what is selected.
class WUXOGR_API TReadOsm_base {
 public:
  TReadOsm_base();
  TReadOsm_base(const TReadOsm_base&) = delete;
  TReadOsm_base& operator=(const TReadOsm_base&) = delete;
  virtual ~TReadOsm_base();

  // Deletes all nodes and clears the count of skipped ones.
  virtual void Reset_base();
  // Moves to the next tag of the file; false at its end.
  virtual bool getStartLine();
  // Offers the current "tag" element to the rows. status: 0 undecided, 1
  // selected, 2 excluded (final).
  virtual TOsmTag handleTags(int& status);
  // The value of the current element's tag named by the selecting row's ID
  // tag, apostrophes removed; empty without an ID tag, "No_ID" without
  // such a tag.
  virtual std::string getElementId();

  TOsmNodeList* NodeList() { return nodeList; }
  static const std::string& noidStr();
  // How many nodes the last read left out because a coordinate is missing,
  // empty, not wholly a number or not finite; counted only among the nodes
  // the read wanted (tagged and selected for points, named by a read way
  // otherwise, and then only when no other occurrence of the node gave it
  // a place). Back to 0 on Reset.
  int SkippedNodes() const { return skippedNodes; }
  // How many elements the last read wanted but left out because their id,
  // the key they would be listed under (an ID tag's value) or a reference
  // they make (a way's node, a relation's member way) holds a byte XML does
  // not allow (OsmXmlAllowed): such a file is not well-formed, and the lists,
  // which compare keys up to a zero byte, could not tell such an element
  // from another. Wanted are the selected nodes, ways and relations and the
  // member ways of selected relations. Back to 0 on Reset.
  int MalformedIds() const { return malformedIds; }

 protected:
  // Opens path for a pass; false when it cannot be opened. Only the tags
  // named in wholeNames (every tag when it is empty) come with their
  // attributes and text: the pass looks at no other tag but for its name.
  bool OpenFile(const std::string& path, std::vector<std::string> wholeNames = {});
  // The same for the part of the file range names; the whole file where it
  // is not known.
  bool OpenFile(const std::string& path, std::vector<std::string> wholeNames,
                const OsmTagRange& range);
  // Adds the place of the tag getStartLine gave last to range.
  void NotePlace(OsmTagRange& range) const;
  void CloseFile();
  // The tag getStartLine moved to.
  const TOsmXmlElement& Current() const;
  // The tag getStartLine gives next time.
  void PutBack(const TOsmXmlElement& element);
  // Reads the children of the current element up to its end tag, handing
  // each start tag to child; an element of a kind in stops that opens
  // before the end tag ends it too and is read next.
  template <class F>
  void readChildren(const std::string& name, F child);
  // Starts a new element: no status, no tags, no ID tag, no reference made.
  void ResetElement();
  // Notes a reference of the current element: one holding a byte XML does
  // not allow makes the element malformed.
  void NoteReference(const std::string& ref);
  // Whether the current element, of that id and to be listed under key,
  // is well-formed (see MalformedIds); one that is not is counted.
  bool KeepWellFormed(const std::string& id, const std::string& key);
  // The node of the id: one a ways read made, else one of the node list.
  TOsmNode* FindNode(const std::string& id);
  // Makes the scanner read the file's tags through another scanner.
  void set_Scanner(std::unique_ptr<TOsmXmlScanner> replacement);
  // The nodes a ways read makes, until the read lists them.
  OsmNodeIndex& NodeIndex() { return *nodeIndex; }

  // Left to subclasses: the passes read the file through the scanner.
  TwuxInFile inFile;
  // The current element's tag lines as written, lower-cased.
  std::vector<std::string> tagLines;
  TOsmNodeList* nodeList;
  const std::vector<TTagIncluded>* included = nullptr;  // not owned
  const std::vector<TTagIncluded>* excluded = nullptr;  // not owned
  std::string idTag;
  double rowSpeed = 0.0;
  double wildValue = 0.0;
  int skippedNodes = 0;
  int malformedIds = 0;

 private:
  std::unique_ptr<TOsmXmlScanner> scanner;
  std::unique_ptr<TOsmXmlElement> current;
  // The key and value of each of tagLines, decoded, in the same order.
  std::vector<TOsmTag> tagPairs;
  // Tags put back, given again before the scanner's next.
  std::deque<TOsmXmlElement> putBack;
  std::unique_ptr<OsmNodeIndex> nodeIndex;
  // The current element made a reference that is not well-formed.
  bool malformedReference = false;
};

// Selected ways and the nodes they use, in two passes over the file: the
// ways first, then the coordinates of their nodes.
class WUXOGR_API TReadOsmWays : public TReadOsm_base {
 protected:
  // id itself when no way has it, else id followed by "-1", "-2", ... the
  // first free; an id holding a zero byte is cut there first.
  virtual std::string makeUniqueWayKey(std::string id);

 public:
  TReadOsmWays();
  ~TReadOsmWays() override;

  virtual void Reset();
  virtual void ResetWays();
  // False when the file cannot be opened (the lists are then empty).
  virtual bool ReadOSM(std::string path, const std::vector<TTagIncluded>* includedRows,
                       const std::vector<TTagIncluded>* excludedRows);
  virtual bool ReadData();
  virtual void readWay();
  virtual void addTempNode();
  virtual void handleWayTag(int& status, TOsmWay* way);
  virtual TOsmWay* addWay(TOsmWay* way, std::string id);
  virtual TOsmNode* addNode(std::string id);
  virtual void readNode();

  TOsmWayList* WayList() { return wayList; }

 protected:
  // What becomes of a way read in the ways pass: a selected way is listed;
  // when ways are read as members, the member way of its id takes it.
  void wayRead(TOsmWay* way, int status);
  // The member way of the temporary way's id takes its flags and nodes; the
  // first way of an id in the file is the member.
  void takeMember(TOsmWay* temp);
  // The queued node ids given to way.
  void giveNodes(TOsmWay* way);
  // The ways pass and the nodes pass.
  bool readWaysAndNodes();
  // After the nodes pass: the nodes that never got a place leave their ways
  // and are deleted, the others are listed.
  void settleNodes();

  int noIdCount = 0;
  TOsmWayList* wayList;
  TTempElementQueue* tempNodes;
  std::string filePath;
  // The current way has a "oneway" tag.
  bool onewayTagged = false;
  // Ways are read only as members of selected relations: found by id in
  // memberWays, whether or not they are tagged; other ways are passed over.
  bool waysAsMembers = false;
  std::unordered_map<std::string, TOsmWay*> memberWays;
  // The wanted nodes met in the nodes pass without a finite place; those
  // that find none by its end are counted as skipped.
  std::unordered_set<const TOsmNode*> unplacedNodes;
  // Where the way and node tags lie, noted by the first pass over the whole
  // file: the relations pass, or the ways pass for the nodes.
  OsmTagRange wayTags;
  OsmTagRange nodeTags;
  // The relations pass noted both for the passes after it.
  bool tagsNoted = false;
};

// Tagged nodes as points, in one pass.
class WUXOGR_API TReadOsmPts : public TReadOsm_base {
 public:
  // False when the file cannot be opened (the list is then empty).
  virtual bool ReadOSM(std::string path, const std::vector<TTagIncluded>* includedRows,
                       const std::vector<TTagIncluded>* excludedRows);
  virtual void Reset();
  virtual void readNode();
  // A copy of node listed under id; null when id is taken.
  virtual TOsmNode* addNode(TOsmNode* node, std::string id);
};

// Selected relations with their member ways and the ways' nodes: a pass for
// the relations, then the ways and nodes passes.
class WUXOGR_API TReadOsmRelations : public TReadOsmWays {
 public:
  TReadOsmRelations();
  ~TReadOsmRelations() override;

  void Reset() override;
  bool ReadData() override;
  // A way's tags set its one-way code and speed as for any way. The rows do
  // not select ways here: a way is read when a selected relation lists it,
  // tagged or not, so the status a way reaches does not decide whether it
  // is kept.
  void handleWayTag(int& status, TOsmWay* way) override;

  virtual void ResetRelations();
  virtual void readRelation();
  virtual void addTempMember();
  virtual TOsmRelation* addRelation(std::string id);
  virtual TOsmWay* addRelationWay(TtempElement* member);

  TOsmRelationList* RelationList() { return relationList; }

 protected:
  TOsmRelationList* relationList;
  TTempElementQueue* tempMembers;
};
