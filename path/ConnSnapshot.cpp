/*
 * Turns a network's nodes, links and link-end connections into flat arrays, setting each node's
 * and link's netIndex to its position. It also records, per link and across all node classes,
 * which library members each class keeps, by asking CallsSame whether an object calls the same
 * member as a minimal subclass object. The arrays are built one of two ways: the constructor reads
 * every node's chain at once, or Begin, Add per link and Finish collect entries as links build and
 * then sort them by node. NoteFreed and NoteFlagged use the ConnFlagsSet counter to track when
 * every plain connection is known to be free.
 */
#include "ConnSnapshot.h"

#include <algorithm>
#include <numeric>
#include <typeinfo>
#include <utility>

#include "AlphanumComp.h"
#include "CalledFunction.h"
#include "TNetConn.h"
#include "TNetLink.h"
#include "TNetNode.h"
#include "TwuxNetwork.h"

namespace {

// The plain bit is set only when the connection's dynamic type is exactly TNetConn, not a
// subclass. Link numbers must stay below kPlain so the two flag bits do not overlap them.
std::uint32_t Pack(std::uint32_t link, bool forward, TNetConn* conn) {
  return link | (forward ? ConnSnapshot::kForward : 0u) |
         (typeid(*conn) == typeid(TNetConn) ? ConnSnapshot::kPlain : 0u);
}

// A link with nothing of its own but what the base class must have: its
// traversal hooks and getters are the library's.
class PlainLink final : public TNetLink {
 public:
  using TNetLink::TNetLink;
  void set_radius(double) override {}
  double get_radius() override { return 0.0; }
};

// The same for a node.
class PlainNode final : public TNetNode {
 public:
  using TNetNode::TNetNode;
  void set_radius(double) override {}
  double get_radius() override { return 0.0; }
};

// What link's class keeps of the library's own.
std::uint8_t LinkClass(const TNetLink* link) {
  // One PlainLink with a null argument is made on the first call and kept, as the reference for
  // every later comparison.
  static const TNetLink* plain = new PlainLink(nullptr);
  auto same = [link](auto pmf) { return CallsSame(link, plain, pmf); };
  // Compares through TwuxLink's member, for the getters declared there rather than in TNetLink.
  auto sameBase = [link](auto pmf) { return CallsSame<TwuxLink>(link, plain, pmf); };
  std::uint8_t known = 0;
  if (same(&TNetLink::InitForTraverse)) known |= ConnSnapshot::kIdleInit;
  // A bit that names several members is set only when all of them match.
  if (same(&TNetLink::ResetForTraverse) && same(&TNetLink::set_loopPtr))
    known |= ConnSnapshot::kIdleReset;
  if (sameBase(&TwuxLink::get_status)) known |= ConnSnapshot::kOwnStatus;
  if (sameBase(&TwuxLink::get_tempClosed)) known |= ConnSnapshot::kOwnClosed;
  if (sameBase(&TwuxLink::get_restrict)) known |= ConnSnapshot::kOwnRestrict;
  if (same(&TNetLink::get_value)) known |= ConnSnapshot::kOwnValue;
  if (same(&TNetLink::setconns) && same(&TNetLink::CreateConn) && same(&TNetLink::set_conna) &&
      same(&TNetLink::get_conna))
    known |= ConnSnapshot::kOwnConns;
  return known;
}

// The same for a network.
class PlainNetwork final : public TwuxNetwork {
 public:
  TwuxNode* create_Node() override { return nullptr; }
  TwuxLink* create_Link() override { return nullptr; }
};

const TNetNode* PlainNodeObject() {
  static const TNetNode* plain = new PlainNode(nullptr);
  return plain;
}

bool PlainNodeLinks(const TNetNode* node) {
  // True only when all three setters match PlainNode's.
  auto same = [node](auto pmf) { return CallsSame(node, PlainNodeObject(), pmf); };
  return same(&TNetNode::set_downconn) && same(&TNetNode::set_pushQueue) &&
         same(&TNetNode::set_PopQueue);
}

std::uint8_t NodeHooks(const TNetNode* node) {
  auto same = [node](auto pmf) { return CallsSame(node, PlainNodeObject(), pmf); };
  const bool init = same(&TNetNode::InitForTraverse);
  const bool reset = same(&TNetNode::ResetForTraverse);
  // kNodeSteps needs both hooks and every listed member they use to match.
  const bool steps = init && reset && same(&TNetNode::get_network2) &&
                     same(&TNetNode::set_segnum) && same(&TNetNode::setfirstused) &&
                     same(&TNetNode::set_currused) && same(&TNetNode::get_connhead) &&
                     same(&TNetNode::ConnList) && same(&TNetNode::set_downconn) &&
                     same(&TNetNode::set_pushQueue) &&
                     CallsSame<TwuxNode>(node, PlainNodeObject(), &TwuxNode::get_network);
  const bool conns = same(&TNetNode::DeleteConns) && same(&TNetNode::addConn);
  return static_cast<std::uint8_t>(
      (init ? ConnSnapshot::kNodeInit : 0) | (reset ? ConnSnapshot::kNodeReset : 0) |
      (steps ? ConnSnapshot::kNodeSteps : 0) | (conns ? ConnSnapshot::kNodeConns : 0));
}

}  // namespace

std::uint8_t ConnSnapshot::LinkClassOf(const TNetLink* link) {
  // Links of one class share their virtual table.
  const void* table = ClassTable(link);
  // Recomputes only when the table differs from the previous object's. For example, links of
  // classes A, A, B, A cause three LinkClass calls.
  if (table != lastLinkTable) {
    lastLinkTable = table;
    lastLinkClass = LinkClass(link);
  }
  return lastLinkClass;
}

void ConnSnapshot::FindLinkClasses() {
  known.resize(links.size());
  for (std::size_t k = 0; k < links.size(); ++k) {
    // Fetches the link 16 places ahead, so it is already loaded when its turn comes.
    if (k + 16 < links.size()) WuxPrefetch(links[k + 16]);
    known[k] = LinkClassOf(links[k]);
  }
}

void ConnSnapshot::NumberNodes(const TwuxNetwork* network) {
  for (std::uint32_t u = 0; u < nodes.size(); ++u) {
    if (u + 16 < nodes.size()) {
      WuxPrefetch(nodes[u + 16]);
      WuxPrefetch(&nodes[u + 16]->netIndex);
    }
    // Index trusts a number only when nodes[netIndex] is the node itself, so this must match the
    // push order.
    nodes[u]->netIndex = u;
    NoteNodeClass(nodes[u], network);
  }
}

bool ConnSnapshot::KeepsOwnPopQueue(TwuxNetwork* network) {
  static const TwuxNetwork* plain = new PlainNetwork;
  return CallsSame<TwuxNetwork>(network, plain, &TwuxNetwork::set_PopQueue);
}

void ConnSnapshot::NoteNodeClass(TNetNode* node, const TwuxNetwork* network) {
  const void* table = ClassTable(node);
  if (table != lastNodeTable) {
    lastNodeTable = table;
    // These flags are only ever cleared, so one differing class anywhere in the snapshot clears
    // them for good.
    if (!PlainNodeLinks(node)) plainNodeLinks = false;
    nodeHooks &= NodeHooks(node);
  }
  // The steps in place are this network's: a node's network is the one it
  // was made for.
  if ((nodeHooks & kNodeSteps) != 0 && node->get_network() != network)
    nodeHooks &= static_cast<std::uint8_t>(~kNodeSteps);
}

bool ConnSnapshot::MadeFresh() const {
  // A fresh build needs every entry plain, every node class keeping InitForTraverse and the
  // connection members, and every link making its own connections.
  constexpr std::uint8_t kBuild = kNodeInit | kNodeConns;
  return allPlain && (nodeHooks & kBuild) == kBuild &&
         std::all_of(known.begin(), known.end(),
                     [](std::uint8_t k) { return (k & kOwnConns) != 0; });
}

void ConnSnapshot::NoteFreed(std::uint64_t before, std::uint8_t hook) {
  // Leaves the state unchanged unless every node class keeps this hook and no flag was set since
  // before.
  if ((nodeHooks & hook) == 0 || ConnFlagsSet() != before) return;
  cleanAt = before;
  flaggedNode = nullptr;
}

void ConnSnapshot::NoteFlagged(TNetNode* node, std::uint64_t before) {
  const std::uint64_t now = ConnFlagsSet();
  const std::uint32_t u = Index(node);
  // The state carries over only if all was clean at before, no other node was flagged, and the
  // counter rose exactly by this node's entry count. For example, entries 10 to 13 require now -
  // before == 3.
  bool known = cleanAt == before && (flaggedNode == nullptr || flaggedNode == node) && u != kNone &&
               now - before == first[u + 1] - first[u];
  for (std::uint32_t e = known ? first[u] : 0; known && e < first[u + 1]; ++e)
    known = entries[e].plain();
  // Any failed condition makes the state unknown until the next NoteFreed.
  cleanAt = known ? now : kUnknown;
  flaggedNode = known ? node : nullptr;
}

ConnSnapshot::ConnSnapshot(TwuxNetwork* network) {
  const TNetNodeList nodeList = network->NetNodeList();
  for (TNetNode* node = nodeList.GetFirst(); node != nullptr; node = nodeList.GetNext(node))
    nodes.push_back(node);
  // The default node goes last, after every listed node.
  if (TwuxNode* def = network->DefaultNodeIfMade()) nodes.push_back(static_cast<TNetNode*>(def));
  NumberNodes(network);

  const TNetLinkList linkList = network->NetLinkList();
  for (TNetLink* link = linkList.GetFirst(); link != nullptr; link = linkList.GetNext(link)) {
    link->netIndex = static_cast<std::uint32_t>(links.size());
    links.push_back(link);
  }
  // Links found later only through a node's chain are numbered after the listed ones.
  listed = static_cast<std::uint32_t>(links.size());
  bool listOrder = true;
  first.reserve(nodes.size() + 1);
  for (TNetNode* node : nodes) {
    first.push_back(static_cast<std::uint32_t>(entries.size()));
    for (TNetConn* c = node->get_connhead(); c != nullptr; c = c->nextConn()) {
      TNetLink* link = c->get_Link();
      // A connection made outside the network's build may belong to a link
      // of no list.
      if (link->netIndex >= links.size() || links[link->netIndex] != link) {
        link->netIndex = static_cast<std::uint32_t>(links.size());
        links.push_back(link);
        listOrder = false;
      }
      // The direction bit is set when c is the link's conna.
      entries.push_back({Index(c->conNode()), Pack(link->netIndex, c == link->get_conna(), c), c});
    }
  }
  first.push_back(static_cast<std::uint32_t>(entries.size()));

  FindLinkClasses();
  allPlain = std::all_of(entries.begin(), entries.end(), [](const Entry& e) { return e.plain(); });
  // Ranks are built only when chain-found links were appended after the listed ones.
  if (listOrder) return;
  std::vector<std::uint32_t> order(links.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
    // stable_sort keeps index order among links this comparison does not separate. Each rank entry
    // then holds the inverse of the sorted order.
    return alphanumcomp_nocase(links[a]->linkid().c_str(), links[b]->linkid().c_str()) == 1;
  });
  rank.resize(links.size());
  for (std::uint32_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
}

void ConnSnapshot::Begin(TwuxNetwork* network) {
  building = network;
  const TNetNodeList nodeList = network->NetNodeList();
  const std::size_t linkCount = network->NetLinkList().GetCount();
  nodes.reserve(nodeList.GetCount() + 1);
  links.reserve(linkCount);
  known.reserve(linkCount);
  // A link gives at most two entries, one per end.
  entries.reserve(2 * linkCount);
  owner.reserve(2 * linkCount);
  for (TNetNode* node = nodeList.GetFirst(); node != nullptr; node = nodeList.GetNext(node))
    nodes.push_back(node);
  NumberNodes(network);
}

std::uint32_t ConnSnapshot::IndexOrAdd(TNetNode* node) {
  const std::uint32_t u = Index(node);
  if (u != kNone) return u;
  // The default node, made for an unset end, comes after the listed nodes.
  node->netIndex = static_cast<std::uint32_t>(nodes.size());
  nodes.push_back(node);
  NoteNodeClass(node, building);
  return node->netIndex;
}

void ConnSnapshot::Add(TNetLink* link) {
  link->netIndex = static_cast<std::uint32_t>(links.size());
  links.push_back(link);
  // The link's class while the link was just read.
  known.push_back(LinkClassOf(link));
  TNetConn* a = link->get_conna();
  if (a == nullptr) return;
  TNetConn* b = a->oppConn();
  TNetNode* node2 = a->conNode();
  TNetNode* node1 = b != nullptr ? b->conNode() : nullptr;
  // A link with a missing end keeps its number and known entry but adds no entries.
  if (node1 == nullptr || node2 == nullptr) return;
  const std::uint32_t u1 = IndexOrAdd(node1);
  const std::uint32_t u2 = IndexOrAdd(node2);
  // Only connections that entered their node's chain become entries, each with its owner pushed
  // alongside.
  if (a->inList()) {
    owner.push_back(u1);
    entries.push_back({u2, Pack(link->netIndex, true, a), a});
  }
  if (b->inList()) {
    owner.push_back(u2);
    entries.push_back({u1, Pack(link->netIndex, false, b), b});
  }
}

void ConnSnapshot::Finish() {
  // Counting sort by node, keeping the link order, which is each chain's.
  const std::size_t n = nodes.size();
  first.assign(n + 1, 0);
  // Counts each node's entries one slot ahead; the prefix sum below turns them into start
  // positions. For example, owners {1,0,1} give counts {0,1,2} and then first = {0,1,3}.
  for (std::uint32_t u : owner) ++first[u + 1];
  for (std::size_t u = 0; u < n; ++u) first[u + 1] += first[u];
  std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
  // Each entry's place, then the entries moved there in place: no second
  // array of entries.
  std::vector<std::uint32_t>& place = owner;
  // Each entry gets its node's next free slot, which keeps link order within a node. For example,
  // owners {1,0,1} get places {1,0,2}.
  for (std::uint32_t& u : place) u = next[u]++;
  for (std::uint32_t k = 0; k < place.size(); ++k) {
    // Each swap puts one entry in its final place, so the whole pass makes at most one swap per
    // entry.
    while (place[k] != k) {
      const std::uint32_t to = place[k];
      std::swap(entries[k], entries[to]);
      std::swap(place[k], place[to]);
    }
  }
  owner.clear();
  owner.shrink_to_fit();
  // Every link here came from the network's list, in list order, so no rank is needed.
  listed = static_cast<std::uint32_t>(links.size());
  allPlain = std::all_of(entries.begin(), entries.end(), [](const Entry& e) { return e.plain(); });
  building = nullptr;
}

TNetConn* ConnSnapshot::Opposite(std::uint32_t e) const {
  const Entry& entry = entries[e];
  const std::uint32_t x = entry.far;
  if (x != kNone) {
    // The entry of the same link in the other direction, ignoring the plain bit.
    const std::uint32_t wanted = (entry.linkAndDir & ~kPlain) ^ kForward;
    for (std::uint32_t f = first[x]; f < first[x + 1]; ++f) {
      // Entries leading back to x itself are skipped.
      if ((entries[f].linkAndDir & ~kPlain) == wanted && entries[f].far != x)
        return entries[f].conn;
    }
  }
  // Used when the far node is unnumbered or holds no such entry.
  return entry.conn->oppConn();
}
