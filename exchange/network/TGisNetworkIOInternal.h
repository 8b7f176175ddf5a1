#pragma once

// Internal to the network store: what the sources of TGisNetworkIO share
// among themselves. Not exported and not for applications, which reach the
// store through TGisNetworkIO alone; it is installed only because every
// header of the folder is.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "StatementCache.h"
#include "TGisNetworkIO.h"
#include "TSqlCodeAllocator.h"
#include "WriteOutcome.h"

namespace wuxnet {

// Whether both coordinates of the point are finite numbers.
bool Finite(const TPointXY0& point);

// Sends text to the messenger, when there is one.
void Tell(TMessenger0* messenger, const std::string& text);

// The guard of a step whose failure changes nothing after it: the
// statement has reported it, and it is neither flagged nor counted.
wuxstore::WriteOutcome Unnoted(TwuxDb* db, TMessenger0* messenger);

}  // namespace wuxnet

// The statements and lookups one write prepares once and reuses for every
// row: a save, a link-only save or a standalone row write.
struct TGisNetworkIO::WriteState {
  WriteState(TwuxDb* db, TMessenger0* messenger, std::uint32_t failures)
      : statements(db, messenger), failuresAtStart(failures) {}

  // The inserts of the write, one per table.
  wuxstore::StatementCache statements;
  // The insert of points, the rows most written, held from the first point
  // to the end of the write (and given back before the cache goes): the
  // points of successive links share its batches.
  std::optional<wuxstore::BatchedInsert> points;
  // The first failure abandons the rest of the write: rows after it are
  // not tried.
  std::uint32_t failuresAtStart;
  // New link codes of one network.
  std::unique_ptr<TSqlCodeAllocator> linkCodes;
  int linkCodesOf = 0;
  // The position of each group in its network's list.
  std::unordered_map<TLinkGroup*, int> groupIndex;
  TGisNetwork* groupsOf = nullptr;
};

// What one read of a network keeps between its steps: the identifier of
// the first stored node of each code, the group name of each stored group
// code and, once asked for, the shape points of every owner.
struct TGisNetworkIO::ReadState {
  // A stored node code: the identifier of its first row and, once looked
  // up, the node listed under it.
  struct NodeEntry {
    std::string id;
    TGisNode* node = nullptr;
    bool found = false;
  };

  int code = 0;
  bool nodesRead = false;
  std::unordered_map<std::int64_t, NodeEntry> nodes;
  bool groupsRead = false;
  std::unordered_map<std::int64_t, std::string> groupOfCode;
  // The group each stored group index gave its first link (-1: default).
  std::unordered_map<std::int64_t, TLinkGroup*> groups;
  bool pointsRead = false;
  // In blocks: a network's points run into millions, which a vector would
  // copy again each time it grew.
  std::deque<std::pair<double, double>> points;
  // Owner code -> first position in points and count.
  std::unordered_map<std::int64_t, std::pair<std::size_t, std::size_t>> pointsOf;
};
