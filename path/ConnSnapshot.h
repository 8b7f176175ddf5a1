#pragma once

#include <cstdint>
#include <vector>

#include "TNetNode.h"

class TNetConn;
class TNetLink;
class TwuxNetwork;

// Inside the library only: the link-end connections of a network as plain
// arrays, for searches that read them many times. Nodes are numbered in
// list order (the default node last, when made), each node's connections
// stand in its chain's order, and links are numbered in list order. It
// holds what the connections hold and nothing a link may change on its
// own: values and statuses are read by each search.
struct ConnSnapshot {
  struct Entry {
    std::uint32_t far;  // the far node's number
    // The link's number; in the top bit whether the connection leads from
    // the link's node 1 to its node 2, in the next whether the connection
    // is a TNetConn and nothing more.
    std::uint32_t linkAndDir;
    TNetConn* conn;

    std::uint32_t link() const { return linkAndDir & ~(kForward | kPlain); }
    bool forward() const { return (linkAndDir & kForward) != 0; }
    bool plain() const { return (linkAndDir & kPlain) != 0; }
  };
  static constexpr std::uint32_t kForward = 0x80000000u;
  static constexpr std::uint32_t kPlain = 0x40000000u;

  // The connections the network's nodes hold now, read from their chains.
  explicit ConnSnapshot(TwuxNetwork* network);
  // Made as the network builds its connections: Begin before the first
  // link's setconns, Add after each (in list order), Finish after the last.
  // A link's connections are its conna and that one's opposite, where
  // their nodes' chains took them.
  ConnSnapshot() = default;
  void Begin(TwuxNetwork* network);
  void Add(TNetLink* link);
  void Finish();

  // The node's number, or kNone for a node of no snapshot of this network.
  std::uint32_t Index(TNetNode* node) const {
    if (node == nullptr) return kNone;
    const std::uint32_t u = node->netIndex;
    return u < nodes.size() && nodes[u] == node ? u : kNone;
  }
  // The connection of the same link at the far node of entries[e]: the
  // entry of that link leading the other way among the far node's, else
  // the connection's own opposite.
  TNetConn* Opposite(std::uint32_t e) const;

  static constexpr std::uint32_t kNone = 0xffffffffu;

  std::vector<TNetNode*> nodes;
  // The node's connections are entries[first[u]] to entries[first[u + 1]].
  std::vector<std::uint32_t> first;
  std::vector<Entry> entries;
  std::vector<TNetLink*> links;
  // How many links, from the first, are those of the network's list.
  std::uint32_t listed = 0;
  // Per link, which traversal hooks are known to do nothing: the link's
  // class keeps the library's own empty ones.
  static constexpr std::uint8_t kIdleInit = 1;   // InitForTraverse
  static constexpr std::uint8_t kIdleReset = 2;  // ResetForTraverse
  std::vector<std::uint8_t> idle;
  // The place of link k in link-ID order.
  std::uint32_t Rank(std::uint32_t k) const { return rank.empty() ? k : rank[k]; }
  // The place of each link in link-ID order; empty when that is the links'
  // own order, as it is for a network's list.
  std::vector<std::uint32_t> rank;

 private:
  std::uint32_t IndexOrAdd(TNetNode* node);
  // Fills idle for every link.
  void FindIdleHooks();

  TwuxNetwork* building = nullptr;
  // While made from the links: the node of each entry.
  std::vector<std::uint32_t> owner;
};
