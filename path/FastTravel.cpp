#include "FastTravel.h"

#include <functional>
#include <limits>
#include <queue>
#include <utility>

#include "AlphanumComp.h"
#include "TNetConn.h"
#include "TNetLink.h"
#include "TNetNode.h"
#include "TwuxNetwork.h"

namespace {

// The walk's tolerance: values closer than this are equal.
constexpr double kTolerance = 1e-8;
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// Whether the link of a sorts after the link of b in a node's chain.
bool LinkAfter(TNetConn* a, TNetConn* b) {
  return alphanumcomp_nocase(a->get_Link()->linkid().c_str(), b->get_Link()->linkid().c_str()) == 2;
}

}  // namespace

FastTravel::FastTravel(TwuxNetwork* network) : network(network) {}

FastTravel::~FastTravel() {
  for (TNetNode* node : nodes) node->set_segnum(0);
}

bool FastTravel::Usable() {
  const TNetLinkList links = network->NetLinkList();
  for (TNetLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link)) {
    if (!link->get_status(true) && !link->get_status(false)) continue;
    if (!(link->get_value() > kTolerance)) return false;
  }
  return true;
}

std::uint32_t FastTravel::Index(TNetNode* node) {
  return node->get_segnum() - 1;
}

void FastTravel::Run(TNetNode* start, bool maxOn, double max,
                     const std::vector<TNetNode*>& targets) {
  const TNetNodeList list = network->NetNodeList();
  for (TNetNode* node = list.GetFirst(); node != nullptr; node = list.GetNext(node))
    nodes.push_back(node);
  if (TwuxNode* def = network->DefaultNodeIfMade()) nodes.push_back(static_cast<TNetNode*>(def));
  for (std::uint32_t i = 0; i < nodes.size(); ++i) nodes[i]->set_segnum(i + 1);

  const std::size_t n = nodes.size();
  dist.assign(n, std::numeric_limits<double>::infinity());
  value.assign(n, 0.0);
  in.assign(n, nullptr);
  parent.assign(n, kNone);
  depth.assign(n, 0);
  settled.assign(n, 0);
  target.assign(n, 0);
  for (TNetNode* t : targets) target[Index(t)] = 1;
  root = Index(start);
  dist[root] = 0.0;

  using Entry = std::pair<double, std::uint32_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
  heap.emplace(0.0, root);
  double nearest = std::numeric_limits<double>::infinity();
  std::uint32_t best = kNone;
  while (!heap.empty()) {
    const auto [d, u] = heap.top();
    heap.pop();
    if (settled[u] != 0) continue;
    if (d > nearest + kTolerance) break;
    settled[u] = 1;
    if (u != root) {
      value[u] = value[parent[u]] + in[u]->get_Link()->get_value();
      depth[u] = depth[parent[u]] + 1;
      if (target[u] != 0) {
        if (best == kNone) nearest = d;
        if (best == kNone || Later(parent[u], in[u], parent[best], in[best])) best = u;
        continue;
      }
      if (maxOn && value[u] > max) continue;
    }
    for (TNetConn* c = nodes[u]->get_connhead(); c != nullptr; c = c->nextConn()) {
      if (!c->get_status()) continue;
      const std::uint32_t x = Index(c->conNode());
      if (x == u || settled[x] != 0) continue;
      const double s = d + c->get_Link()->get_value();
      if (s < dist[x] - kTolerance) {
        dist[x] = s;
      } else if (!(s <= dist[x] + kTolerance && Later(u, c, parent[x], in[x]))) {
        continue;
      }
      in[x] = c;
      parent[x] = u;
      if (s < dist[x]) dist[x] = s;
      heap.emplace(dist[x], x);
    }
  }
  nearestTarget = best != kNone ? nodes[best] : nullptr;
}

bool FastTravel::Later(std::uint32_t u1, TNetConn* c1, std::uint32_t u2, TNetConn* c2) {
  // Up to the node where the two paths part, keeping the link each takes
  // from it.
  while (depth[u1] > depth[u2]) {
    c1 = in[u1];
    u1 = parent[u1];
  }
  while (depth[u2] > depth[u1]) {
    c2 = in[u2];
    u2 = parent[u2];
  }
  while (u1 != u2) {
    c1 = in[u1];
    u1 = parent[u1];
    c2 = in[u2];
    u2 = parent[u2];
  }
  return LinkAfter(c1, c2);
}

TNetNode* FastTravel::NearestTarget() {
  return nearestTarget;
}

double FastTravel::Value(TNetNode* node) {
  return value[Index(node)];
}

TNetConn* FastTravel::NextChild(TNetConn* from) {
  for (TNetConn* c = from; c != nullptr; c = c->nextConn()) {
    const std::uint32_t x = Index(c->conNode());
    if (settled[x] != 0 && in[x] == c) return c;
  }
  return nullptr;
}

void FastTravel::Apply(bool popQueue) {
  for (std::uint32_t u = 0; u < nodes.size(); ++u) {
    if (settled[u] == 0) continue;
    nodes[u]->set_travVal(value[u]);
    if (u != root) nodes[u]->set_downconn(in[u]->oppConn());
  }
  // Pre-order for the push queue, post-order for the pop queue; children in
  // link-ID order, which is the order of a node's connections.
  pre.assign(nodes.size(), kNone);
  end.assign(nodes.size(), 0);
  std::uint32_t count = 0;
  pre[root] = count++;
  std::vector<std::pair<std::uint32_t, TNetConn*>> stack;  // node, next child
  stack.emplace_back(root, NextChild(nodes[root]->get_connhead()));
  TNetNode* last = nodes[root];
  while (!stack.empty()) {
    const std::uint32_t u = stack.back().first;
    TNetConn* child = stack.back().second;
    if (child == nullptr) {
      if (popQueue && u != root) network->set_PopQueue(nodes[u]);
      end[u] = count;
      stack.pop_back();
      continue;
    }
    stack.back().second = NextChild(child->nextConn());
    const std::uint32_t x = Index(child->conNode());
    pre[x] = count++;
    last->set_pushQueue(nodes[x]);
    last = nodes[x];
    stack.emplace_back(x, NextChild(nodes[x]->get_connhead()));
  }
  last->set_pushQueue(nullptr);
}

void FastTravel::MarkRefusals(bool maxOn, double max) {
  for (std::uint32_t u = 0; u < nodes.size(); ++u) {
    if (settled[u] == 0) continue;
    const bool expanded = u == root || !(maxOn && value[u] > max);
    TNetConn* back = u != root ? in[u]->oppConn() : nullptr;
    for (TNetConn* c = nodes[u]->get_connhead(); c != nullptr; c = c->nextConn()) {
      if (c == back || !c->get_status()) continue;
      const std::uint32_t x = Index(c->conNode());
      // A node on the way back to the root is met, not refused; a child
      // is entered.
      if (pre[x] <= pre[u] && pre[u] < end[x]) continue;
      if (in[x] == c && settled[x] != 0) continue;
      if (!expanded) {
        nodes[u]->set_pathMark(true);
        break;
      }
      // Whether x has its last value by the time c is tried: it was entered
      // for the last time before u, or below a child of u taken before c.
      if (settled[x] == 0 || !(value[x] > 0.0)) continue;
      TNetConn* nextChild = NextChild(c->nextConn());
      const std::uint32_t tried = nextChild != nullptr ? pre[Index(nextChild->conNode())] : end[u];
      if (pre[x] < tried && value[x] < value[u] + c->get_Link()->get_value() - kTolerance) {
        nodes[u]->set_pathMark(true);
        break;
      }
    }
  }
}

void FastTravel::MarkWayBack(TNetNode* node) {
  for (std::uint32_t u = Index(node); settled[u] != 0; u = parent[u]) {
    nodes[u]->set_pathMark(true);
    if (u == root) break;
  }
}
