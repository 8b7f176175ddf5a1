#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ConnSnapshot.h"

class TNetNode;
class TwuxNetwork;

// Inside the library only: what the travel-value walk and the minimum-path
// search of the library's own classes find, computed in O(m log n) instead
// of by the walk, which re-enters a node on every way to it that is not
// dearer (exponential on grids of equal values).
//
// With every link value above the tolerance, the walk ends with each node's
// least value, and a node's last entry comes along the greatest of its
// least-valued paths in the walk's order (link IDs compared link by link in
// natural order): every least-valued path is walked, dearer ones no longer
// enter a node that has its least value, and the walk takes paths in that
// order. Those last entries form a tree whose pre-order is the push queue
// and whose post-order is the pop queue. A value limit leaves the nodes
// beyond it unexpanded; an open target is never passed through.
//
// It works on the network's connection arrays (made again when the network
// changed since its connections were built) and reads every link's value
// and statuses once, when made. The connections must be free.
class FastTravel {
 public:
  explicit FastTravel(TwuxNetwork* network);
  FastTravel(const FastTravel&) = delete;
  FastTravel& operator=(const FastTravel&) = delete;
  ~FastTravel();

  // False when some usable link value is not above the tolerance: then
  // only the walk gives the walk's results.
  bool Usable();
  // The search from root over the permitted connections. Nodes whose value
  // exceeds max (when maxOn) are not expanded, nor are targets; with
  // targets, the search ends once every node as near as the nearest target
  // is settled.
  void Run(TNetNode* root, bool maxOn, double max, const std::vector<TNetNode*>& targets);
  // Of the nearest targets, the one whose path comes last; null when none
  // was reached.
  TNetNode* NearestTarget();
  // The value of a reached node along its path (0 when not reached).
  double Value(TNetNode* node);
  // Gives every reached node its value and its way back, and links the push
  // queue from the root in pre-order; with popQueue, appends the reached
  // nodes but the root to the network's pop queue in post-order.
  void Apply(bool popQueue);
  // After Apply: the path marks the walk sets at each node's last entry,
  // where a descent is refused: beyond the limit (maxOn, max as for Run)
  // every way on to a node not on the way back, below it every way to a
  // node that already holds a value lower than the way would give it.
  void MarkRefusals(bool maxOn, double max);
  // Path marks on a reached node and every node on its way back to the
  // root, as a target found there leaves them.
  void MarkWayBack(TNetNode* node);

 private:
  using Entry = ConnSnapshot::Entry;

  bool Open(const Entry& e) const {
    return (permits[e.link()] & (e.forward() ? kForwardOpen : kBackOpen)) != 0;
  }
  // A node in the heap under its key, (distance, number): the search
  // settles nodes in the order of their keys.
  struct HeapItem {
    double dist;
    std::uint32_t node;
    bool operator<(const HeapItem& b) const {
      return dist < b.dist || (dist == b.dist && node < b.node);
    }
  };
  // The heap of nodes reached and not settled, four children a parent. A
  // node goes in again each time its distance falls; the items it had,
  // of greater distances, are passed over when they come up.
  void HeapPush(std::uint32_t x);
  HeapItem HeapPop();
  // Whether the path to u1 and on along entry e1 comes after the path to
  // u2 and on along e2 in the walk's order.
  bool Later(std::uint32_t u1, std::uint32_t e1, std::uint32_t u2, std::uint32_t e2);
  // After Apply: whether a node hangs from entry e's node by e (a child in
  // the tree).
  bool IsChild(std::uint32_t e) const { return (childBits[e / 64] >> (e % 64) & 1) != 0; }
  // The first entry of u from `from` on by which a child hangs from u, or
  // kNone.
  std::uint32_t NextChild(std::uint32_t u, std::uint32_t from) const;
  // Apply's storing, for nodes whose class keeps the library's setters of
  // the way back and the queue links: values, ways back and the queue
  // links Apply noted (each node's queueNext, and the node popped before
  // it, kNone for none), in node order.
  void StoreInNodes(const std::vector<std::uint32_t>& popBefore, bool popQueue);
  // Frees what only Run needs (the heap).
  void ReleaseSearchState();

  static constexpr std::uint32_t kNone = ConnSnapshot::kNone;
  static constexpr std::uint8_t kForwardOpen = 1;
  static constexpr std::uint8_t kBackOpen = 2;

  TwuxNetwork* network;
  // The network's arrays, or arrays of this search's own when the network
  // changed since its connections were built.
  ConnSnapshot* net = nullptr;
  std::unique_ptr<ConnSnapshot> own;
  // Each link's value and whether it may be travelled from node 1 to node 2
  // (kForwardOpen) and back (kBackOpen), read when made.
  std::vector<double> linkValue;
  std::vector<std::uint8_t> permits;
  bool usable = true;

  std::uint32_t root = 0;
  // What the search finds of a node, side by side: a step of the search
  // reads and writes the far node's label alone.
  struct Label {
    union {
      // While searching; -infinity once settled.
      double dist;
      // From Apply on, where the nodes take their queue links in node
      // order: the next node pushed and the next popped (kNone for none).
      std::uint32_t queueNext[2];
    };
    // Along the path found.
    double value;
    // The entry that led into the node (held by its parent); kNone when
    // not reached and for the root.
    std::uint32_t in;
    std::uint32_t parent;
    // While searching, the number of links on the path found; from Apply
    // on, for a reached node, its position in the push queue.
    std::uint32_t order;
    // After Apply: the position in the push queue after the node's last
    // descendant there (0 when not reached).
    std::uint32_t end;
  };
  std::vector<Label> label;
  std::vector<char> settled;
  std::vector<char> target;
  std::vector<HeapItem> heap;
  // After Apply: for each entry, whether a child (its far node) hangs by
  // it, a bit an entry.
  std::vector<std::uint64_t> childBits;
  TNetNode* nearestTarget = nullptr;
};
