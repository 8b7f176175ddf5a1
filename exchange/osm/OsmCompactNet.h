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

// The selected ways of a file and the nodes they use, read into compact
// tables instead of objects: the nodes' ids as numbers in one sorted array
// with their places beside it, each way a run of positions in that array.
// A country's roads then take some twenty bytes a node where objects take
// hundreds.
//
// The tables hold only what plain ids give: when a selecting row takes ids
// from a tag, a selected way or one of its node references has an id that
// is not a whole number as the node index reads it, or two selected ways
// share an id, the read starts over as the ways reader reads, into its
// lists. Either way the file reads the same; Compact() tells which.
class WUXOGR_API OsmCompactWaysReader final : public TReadOsmWays {
 public:
  struct Way {
    std::uint64_t id;
    // The way's node positions, refs()[firstRef] onwards.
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
  void readWay() override;
  void addTempNode() override;
  TOsmWay* addWay(TOsmWay* temp, std::string id) override;
  void readNode() override;

  bool Compact() const { return compact; }
  const std::vector<Way>& Ways() const { return ways; }
  // The ways in the order of their ids.
  const std::vector<std::uint32_t>& WayOrder() const { return wayOrder; }
  const std::vector<std::uint32_t>& Refs() const { return refs; }
  std::size_t NodeCount() const { return nodeIds.size(); }
  std::uint64_t NodeId(std::size_t at) const { return nodeIds[at]; }
  std::uint8_t Flags(std::size_t at) const { return flags[at]; }
  // The node's longitude and latitude, exactly as read.
  TPointXY Place(std::size_t at) const;

 private:
  // No selecting row takes ids from a tag.
  bool RowsAllowCompact() const;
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
  // One link: the way, its piece number (from 1) and the piece's first
  // and last places among the placed nodes of the way (wayNodes).
  struct Piece {
    const OsmCompactWaysReader::Way& way;
    int number;
    std::size_t first;
    std::size_t last;
  };

  // Every link in key order; visit returns false to stop.
  template <class F>
  void ForEachPiece(F visit);
  // The key of the piece's link and its inner points, into key and points.
  void PieceRow(const Piece& piece, std::string& key, std::vector<TPointXY>& points) const;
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
  // The placed nodes of the way whose pieces are being made.
  std::vector<std::uint32_t> wayNodes;
};
