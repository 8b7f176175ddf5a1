#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "TGisNetworkRows.h"
#include "TOsmConvert.h"
#include "TOsmRead.h"
#include "TPointXY.h"
#include "WuxOGRExport.h"

class TGisNode;

// Texts in one pool, each ended by a zero byte, found again by what the key
// order compares of them (OsmNodeIndex::Folded).
class WUXOGR_API OsmKeyPool {
 public:
  // Whether a text of the pool is text in the key order.
  bool Has(const std::string& text) const;
  // Adds text, cut at a zero byte; its place in the pool. False when the
  // pool is full.
  bool Add(const std::string& text, std::uint32_t& at);
  const char* At(std::uint32_t at) const { return texts.data() + at; }
  // Forgets how to find the texts, which stay.
  void DropLookup();
  void Clear();

 private:
  void Hold(std::uint32_t at);

  std::string texts;
  std::size_t count = 0;
  // Open addressing by the hash of the folded text: its place + 1, 0 for
  // a free slot.
  std::vector<std::uint32_t> slots;
};

// The selected ways of a file and the nodes they use, read into compact
// tables instead of objects: the nodes' ids as numbers in one sorted array
// with their places beside it, each way a run of positions in that array
// with its key (made as the ways reader makes it) in one pool of texts. A
// country's roads then take some twenty bytes a node where objects take
// hundreds.
//
// The tables hold nodes by number only: when a selected way refers to a
// node by an id that is not a whole number as the node index reads it, or
// a way's key is empty, the read starts over as the ways reader reads, into
// its lists. Either way the file reads the same; Compact() tells which.
class WUXOGR_API OsmCompactWaysReader final : public TReadOsmWays {
 public:
  struct Way {
    // The key's number when every key is a whole number (NumericKeys()).
    std::uint64_t number;
    // The key, at Key(way): the way's id, or the value of its selecting
    // row's ID tag, made unique as the ways list makes it.
    std::uint32_t keyAt;
    // The way's node positions, Refs()[firstRef] onwards.
    std::uint32_t firstRef;
    std::uint32_t refCount;
    float speed;
    std::int8_t oneway;
    // The link speed unit a "maxspeed" tag gave (1 miles, 2 kilometres an
    // hour); 0: none.
    std::int8_t speedUnits;
  };

  // Per node: what the read learnt of it.
  enum NodeFlags : std::uint8_t {
    kUsedOnce = 1,
    // Used twice or more by the selected ways.
    kJunction = 2,
    kPlaced = 4,
    // Met without a place that is a finite number.
    kUnplacedMet = 8,
    // Its place is held whole, not in tenths of a microdegree.
    kPlaceApart = 16,
  };

  void Reset() override;
  bool ReadData() override;
  // Reads the file of the last read again into the lists, as the ways
  // reader reads it.
  bool ReadIntoLists();
  void readWay() override;
  void addTempNode() override;
  TOsmWay* addWay(TOsmWay* temp, std::string id) override;
  void readNode() override;

  bool Compact() const { return compact; }
  const std::vector<Way>& Ways() const { return ways; }
  // The way's key, ended by a zero byte.
  const char* Key(const Way& way) const { return wayKeys.At(way.keyAt); }
  // Every key is a whole number without a leading zero.
  bool NumericKeys() const { return numericKeys; }
  // The ways in the order of their keys in the ways list.
  const std::vector<std::uint32_t>& WayOrder() const { return wayOrder; }
  const std::vector<std::uint32_t>& Refs() const { return refs; }
  std::size_t NodeCount() const { return nodeIds.size(); }
  std::uint64_t NodeId(std::size_t at) const { return nodeIds[at]; }
  std::uint8_t Flags(std::size_t at) const { return flags[at]; }
  // The node got a place; a node that never did leaves its ways.
  bool Placed(std::size_t at) const { return (flags[at] & kPlaced) != 0; }
  // The node's longitude and latitude, exactly as read.
  TPointXY Place(std::size_t at) const;

 protected:
  // Over the compact tables, the first free key as the ways list would
  // give it.
  std::string makeUniqueWayKey(std::string id) override;

 private:
  // After the ways pass: the way order, the node ids and the ways' node
  // positions; false when the ways cannot be kept compact.
  bool IndexNodes();
  // The position of a node id; npos when the ways use no such node.
  std::size_t Find(std::uint64_t id);
  void SetPlace(std::size_t at, double lon, double lat);

  bool compact = false;
  // The file read so far fits the tables.
  bool plain = true;
  std::vector<Way> ways;
  OsmKeyPool wayKeys;
  bool numericKeys = true;
  std::vector<std::uint32_t> wayOrder;
  // The node ids of the ways, in file order, while the ways pass runs.
  std::vector<std::uint64_t> wayNodeIds;
  std::vector<std::uint32_t> refs;
  std::vector<std::uint64_t> nodeIds;
  std::vector<std::uint8_t> flags;
  // Longitude and latitude in units of 1e-7 degree.
  std::vector<std::pair<std::int32_t, std::int32_t>> places;
  std::unordered_map<std::size_t, TPointXY> placesApart;
  // The way being read: where its node ids start, and whether one of them
  // is not a plain whole number.
  std::size_t wayStart = 0;
  bool oddRef = false;
  bool wayTaken = false;
  // Where the last search ended: the nodes of a file mostly come in the
  // order of their ids.
  std::size_t cursor = 0;
  std::string idText;
};

// Ways as a network, as TOsmToNet builds it, from the compact tables of
// OsmCompactWaysReader: the network's nodes and links stay rows that a
// save of the network store writes as they are, until something asks for
// them as objects (Materialize). A file the reader could not keep compact
// goes the way TOsmToNet goes.
class WUXOGR_API OsmCompactToNet final : public TOsmToNet, public TGisNetworkRows {
 public:
  OsmCompactToNet();

  bool OsmToNet_Main() override;
  bool ReadOsmData(std::string path, const std::vector<std::string>* includedTexts,
                   const std::vector<std::string>* excludedTexts) override;

  // The nodes and links as rows; null when they are objects of Network().
  TGisNetworkRows* Rows() { return asRows ? this : nullptr; }
  // Makes the rows the objects of Network(), as TOsmToNet would have made
  // them, and drops the rows.
  void Materialize();

  void ForEachNode(const NodeVisitor& visit) override;
  void ForEachLink(const LinkVisitor& visit) override;

 private:
  // One piece of a way: the way, its piece number (from 1) and its first
  // and last places among the placed nodes of the way (wayNodes).
  struct Piece {
    std::uint32_t wayIndex;
    const OsmCompactWaysReader::Way& way;
    int number;
    std::size_t first;
    std::size_t last;
  };

  // A link of keys that are no whole numbers: its way, its first and last
  // node as positions in the way's nodes, and its key in linkKeys.
  struct LinkRecord {
    std::uint32_t way;
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t keyAt;
  };

  // One link as the rows and objects take it: its inner points in points.
  struct LinkView {
    const OsmCompactWaysReader::Way& way;
    const std::string& key;
    std::uint32_t node1;
    std::uint32_t node2;
    const std::vector<TPointXY>& points;
  };

  // Every piece, way by way in the ways' key order; visit returns false to
  // stop.
  template <class F>
  void ForEachPiece(F visit);
  // Every link in key order; visit returns false to stop.
  template <class F>
  void ForEachLinkView(F visit);
  // The base of the key of the piece's link, as TOsmToNet makes it.
  void PieceKey(const Piece& piece, std::string& key) const;
  // The links of keys that are no whole numbers, keyed and ordered as
  // TOsmToNet keys them; false when the pool of keys is full.
  bool KeyLinks();
  std::int32_t NodeCode(std::size_t at) const;
  void Clear();

  OsmCompactWaysReader* reader;  // owned through waysReader
  bool asRows = false;
  // A bit per node of the reader: it is a node of the network; and the
  // nodes of the network before each word of bits.
  std::vector<std::uint64_t> netNodes;
  std::vector<std::uint32_t> netNodesBefore;
  std::uint32_t netNodeCount = 0;
  // Each link's value, in key order.
  std::vector<double> values;
  std::int32_t defaultSpeedUnits = 0;
  // The placed nodes of the way whose pieces are being made, and their
  // positions in its nodes.
  std::vector<std::uint32_t> wayNodes;
  std::vector<std::uint32_t> wayNodeAt;
  // With keys that are no whole numbers: the links, their keys and their
  // key order.
  std::vector<LinkRecord> records;
  OsmKeyPool linkKeys;
  std::vector<std::uint32_t> linkOrder;
};
