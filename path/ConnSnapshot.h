#pragma once

#include <cstdint>
#include <vector>

#include "TNetNode.h"
#include "WuxPathExport.h"

class TNetConn;
class TNetLink;
class TwuxNetwork;

// Inside the library only: how many times, in this process, a connection's
// use flag was set to other than 0 (through TNetConn::set_useflag) or its
// nextUsed link was set. Nothing else makes a free connection of the
// library's own class used.
WUXPATH_API std::uint64_t ConnFlagsSet();

// Inside the library only: the link-end connections of a network as plain
// arrays, for searches that read them many times. Nodes are numbered in
// list order (the default node last, when made), each node's connections
// stand in its chain's order, and links are numbered in list order. It
// holds what the connections hold and nothing a link may change on its
// own: values and statuses are read by each search.
struct WUXPATH_API ConnSnapshot {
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
  // Whether, made so after the nodes' InitForTraverse deleted their
  // connections, the arrays hold only connections new and free: every
  // class involved keeps the library's steps.
  bool MadeFresh() const;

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
  // Per link, what its class keeps of the library's own: which traversal
  // hooks are known to do nothing (the library's empty ones), and which of
  // the getters a search reads are the library's.
  static constexpr std::uint8_t kIdleInit = 1;   // InitForTraverse
  static constexpr std::uint8_t kIdleReset = 2;  // ResetForTraverse
  static constexpr std::uint8_t kOwnStatus = 4;
  static constexpr std::uint8_t kOwnClosed = 8;     // get_tempClosed
  static constexpr std::uint8_t kOwnRestrict = 16;  // get_restrict
  static constexpr std::uint8_t kOwnValue = 32;     // get_value
  // setconns, CreateConn, set_conna and get_conna: the link makes two new
  // connections of the library's class and hands them to its nodes.
  static constexpr std::uint8_t kOwnConns = 64;
  std::vector<std::uint8_t> known;
  // Whether network's class keeps the library's pop queue.
  static bool KeepsOwnPopQueue(TwuxNetwork* network);
  // While ConnFlagsSet() reads cleanAt, every connection here of the
  // library's own class is free and holds no nextUsed link, but perhaps
  // those of flaggedNode: the nodes' hooks need not free them again.
  static constexpr std::uint64_t kUnknown = ~std::uint64_t{0};
  std::uint64_t cleanAt = kUnknown;
  TNetNode* flaggedNode = nullptr;
  bool PlainConnsFree() const { return cleanAt == ConnFlagsSet(); }
  // Whether every connection here is of the library's own class.
  bool allPlain = true;
  bool PlainConnsFree(const TNetNode* node) const {
    return PlainConnsFree() && node != flaggedNode;
  }
  // After a pass of every node's hook of that kind, begun when
  // ConnFlagsSet() read before: when each node's class keeps the library's
  // hook, which frees all the node's connections, and no flag was set
  // meanwhile, all are free.
  static constexpr std::uint8_t kNodeInit = 1;   // InitForTraverse
  static constexpr std::uint8_t kNodeReset = 2;  // ResetForTraverse
  // Both, and every step they take but setting the travel value.
  static constexpr std::uint8_t kNodeSteps = 4;
  // DeleteConns and addConn.
  static constexpr std::uint8_t kNodeConns = 8;
  void NoteFreed(std::uint64_t before, std::uint8_t hook);
  // After node's connections were set used, all of them and nothing else
  // since ConnFlagsSet() read before: when all were free then but node's,
  // and all node's are of the library's own class, all are but node's.
  void NoteFlagged(TNetNode* node, std::uint64_t before);

  // Whether every node's class keeps the library's setters of the way back
  // and of the push and pop queue links, which then only store them.
  bool plainNodeLinks = true;
  // Which hooks (kNodeInit, kNodeReset, kNodeSteps) every node's class
  // keeps of the library's.
  std::uint8_t nodeHooks = kNodeInit | kNodeReset | kNodeSteps | kNodeConns;
  // Whether the nodes' hooks may be taken in place (TNetNode::InitInPlace,
  // ResetInPlace).
  bool NodeHooksInPlace() const { return allPlain && (nodeHooks & kNodeSteps) != 0; }
  // The place of link k in link-ID order.
  std::uint32_t Rank(std::uint32_t k) const { return rank.empty() ? k : rank[k]; }
  // The place of each link in link-ID order; empty when that is the links'
  // own order, as it is for a network's list.
  std::vector<std::uint32_t> rank;

 private:
  std::uint32_t IndexOrAdd(TNetNode* node);
  // What link's class keeps of the library's own (a known entry).
  std::uint8_t LinkClassOf(const TNetLink* link);
  // Fills known for every link.
  void FindLinkClasses();
  // Gives every node its number, and notes its class.
  void NumberNodes(const TwuxNetwork* network);
  // What node's class keeps of the library's, and whether the node is
  // network's; called for every node, in order.
  void NoteNodeClass(TNetNode* node, const TwuxNetwork* network);

  TwuxNetwork* building = nullptr;
  const void* lastNodeTable = nullptr;
  const void* lastLinkTable = nullptr;
  std::uint8_t lastLinkClass = 0;
  // While made from the links: the node of each entry.
  std::vector<std::uint32_t> owner;
};
