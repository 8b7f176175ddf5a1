#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "AlphanumComp.h"
#include "TNetConn.h"
#include "TNetLink.h"
#include "TNetNode.h"
#include "TPoint2D.h"
#include "TwuxNetwork.h"
#include "WuxNumberText.h"

namespace wuxtest {

// An independent, plain rendering of the travel-value walk and the
// minimum-path searches, hook by hook as the library documents them, for
// comparing reports on small networks. It works on a copy of a network
// (nodes, links in ID order, values and permitted directions) taken when it
// is made; every link must have both ends set. Temporary-node requests are
// not read: hand it the node IDs they were replaced by, on a copy taken with
// the temporary nodes in place.
//
// The walk stands corrected where the library mends the documented one:
// values are corrected only through links in a direction they permit; a
// target reached more than 1e-8 above the bound is not found (it is marked
// and left at once); a bound set by a target holds even at 0; a search whose
// start is an open target finds it at once, without links; the targets not
// found are those not done.
//
// With bounds set, every search runs as the bounded searches do: up to two
// rounds bounded by factor x d x i^factor2, then one without a bound.
class PathOracle {
 public:
  explicit PathOracle(TwuxNetwork& net) : networkId(net.get_id()) {
    const TNetNodeList nodeList = net.NetNodeList();
    for (TNetNode* n = nodeList.GetFirst(); n != nullptr; n = nodeList.GetNext(n)) {
      index[n->nodeid()] = static_cast<int>(nodes.size());
      nodes.push_back({n->nodeid(), n->get_pt().getX(), n->get_pt().getY()});
    }
    chain.resize(nodes.size());
    const TNetLinkList linkList = net.NetLinkList();
    for (TNetLink* l = linkList.GetFirst(); l != nullptr; l = linkList.GetNext(l)) {
      const int n1 = index.at(l->get_node1()->nodeid());
      const int n2 = index.at(l->get_node2()->nodeid());
      const int k = static_cast<int>(links.size());
      links.push_back({l->linkid(), l->get_value(), l->get_status(true), l->get_status(false)});
      const int a = static_cast<int>(conns.size());
      conns.push_back({n1, n2, k, a + 1, true});
      conns.push_back({n2, n1, k, a, false});
      chain[n1].push_back(a);
      // The second end of a link whose ends are one node is not listed.
      if (n2 != n1) chain[n2].push_back(a + 1);
    }
    mark.assign(nodes.size(), false);
  }

  // ---- Travel values ----

  // As MaxTravel and ReportTravTimes; messages collects what the messenger
  // would get. An unknown start gives an empty text.
  std::string TravelReport(const std::string& startId, double maxValue,
                           std::vector<std::string>* messages) {
    msgs = messages;
    mode = Mode::kTravel;
    const int start = GetNode(startId);
    if (start < 0) return "";
    Prepare();
    SetMax(maxValue);
    Reset();
    cur = 0.0;
    Traverse(start);
    std::string text = "WuxGISnet Output\nTravel Values for Network: " + networkId +
                       "\nStart Node: " + nodes[start].id + ", Max Value: " + Num(max) +
                       "\nNode ID, X Coordinate, Y Coordinate, Value\n";
    for (int n : pushOrder) {
      text +=
          nodes[n].id + ", " + Num(nodes[n].x) + ", " + Num(nodes[n].y) + ", " + Num(val[n]) + "\n";
    }
    return text;
  }

  // ---- Minimum paths ----

  // The searches from now on run the bounded rounds.
  void SetBounds(double defaultDist, double factor, double factor2) {
    bounded = true;
    bounds = {defaultDist, factor, factor2};
  }

  // The least value from the node with ID from to every node by a plain
  // shortest-path search along the permitted directions, by node ID; nodes
  // not reached are left out.
  std::map<std::string, double, std::less<>> LeastValues(const std::string& from) const {
    std::map<std::string, double, std::less<>> result;
    auto it = index.find(from);
    if (it == index.end()) return result;
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> dist(nodes.size(), inf);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    dist[it->second] = 0.0;
    open.push({0.0, it->second});
    while (!open.empty()) {
      const auto [d, u] = open.top();
      open.pop();
      if (d > dist[u]) continue;
      for (int c : chain[u]) {
        if (!Permitted(c)) continue;
        const int v = conns[c].far;
        if (d + Value(c) < dist[v]) {
          dist[v] = d + Value(c);
          open.push({dist[v], v});
        }
      }
    }
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      if (dist[k] < inf) result[nodes[k].id] = dist[k];
    }
    return result;
  }

  // What a node is left with by the last walk or search: its travel value,
  // its path mark and the way back (the link ID of its down connection and
  // that connection's direction; empty when it has none).
  struct NodeState {
    double value = 0.0;
    bool mark = false;
    std::string down;
    bool operator==(const NodeState& o) const {
      return value == o.value && mark == o.mark && down == o.down;
    }
  };
  // Every node's state, by node ID.
  std::map<std::string, NodeState, std::less<>> States() const {
    std::map<std::string, NodeState, std::less<>> result;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
      NodeState& s = result[nodes[n].id];
      if (!val.empty()) s.value = val[n];
      s.mark = mark[n];
      if (!down.empty() && down[n] >= 0)
        s.down = DownText(links[conns[down[n]].link].id, conns[down[n]].fromNode1 ? 1 : -1);
    }
    return result;
  }
  // The IDs of the pop queue since the last preparation, in the order of
  // last pop.
  std::vector<std::string> PopOrder() const {
    std::vector<std::string> ids;
    for (int n : popOrder) ids.push_back(nodes[n].id);
    return ids;
  }
  // The IDs of the nodes on the way the last search found, from its target
  // back to its root; empty when it found none.
  std::vector<std::string> LastWay() const {
    std::vector<std::string> ids;
    if (found < 0 || found >= static_cast<int>(targets.size()) || down.empty()) return ids;
    for (int n = targets[found].node; n >= 0; n = down[n] >= 0 ? conns[down[n]].far : -1) {
      ids.push_back(nodes[n].id);
      if (n == root) break;
    }
    return ids;
  }
  static std::string DownText(const std::string& linkId, int dir) {
    return linkId + (dir > 0 ? " +1" : " -1");
  }

  struct PathResult {
    bool found = false;
    std::string report;
    std::string status;
    std::string written;  // the text writePath sends
    std::vector<std::string> messages;
    std::vector<std::string> targetsAfter;  // the caller's vector afterwards
  };

  // As findMinPath (targets and ends already plain IDs), then ReportCVS.
  PathResult MinPath(const std::string& from, const std::string& to,
                     std::vector<std::string> targets, bool ordered) {
    PathResult r;
    msgs = &r.messages;
    mode = Mode::kPath;
    path.clear();
    total = 0.0;
    status.clear();
    firstSegment = true;
    found = -1;
    if (!targets.empty()) {
      r.found = (to == "[Nearest]" || !ordered) ? MultiPaths(from, to, targets)
                                                : SpecifiedPath(from, to, &targets);
    } else {
      r.found = OnePath(from, to);
      if (r.found) Save();
    }
    r.targetsAfter = targets;
    r.status = status;
    r.report = "WuxGISnet Output\nMinimum Path for Network: " + networkId +
               "\nTotal Distance: " + Num(total) +
               "\nElement Type, Element ID, Direction, Distance\n";
    for (const Element& e : path) {
      if (e.link < 0) {
        r.report += "Node, " + nodes[e.node].id + ", 0\n";
      } else {
        r.report += "Link, " + links[e.link].id + ", " + std::to_string(e.dir) + ", " +
                    Num(links[e.link].value) + "\n";
        r.written += links[e.link].id + ", ";
      }
    }
    return r;
  }

 private:
  struct Node {
    std::string id;
    double x;
    double y;
  };
  struct Link {
    std::string id;
    double value;
    bool forward;  // may be travelled from node 1 to node 2
    bool back;
  };
  struct Conn {
    int node;
    int far;
    int link;
    int opp;
    bool fromNode1;
  };
  struct Target {
    int node;
    bool done;
  };
  struct Element {
    int node;  // -1 for a link
    int link;  // -1 for a node
    int dir;
  };
  struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const {
      return alphanumcomp_nocase(a.c_str(), b.c_str()) == 1;
    }
  };
  enum class Mode { kTravel, kPath };

  static std::string Num(double x) { return stringify(x, 1e-20); }

  bool Permitted(int c) const {
    const Link& l = links[conns[c].link];
    return conns[c].fromNode1 ? l.forward : l.back;
  }
  double Value(int c) const { return links[conns[c].link].value; }

  int GetNode(const std::string& id) {
    auto it = index.find(id);
    if (it != index.end()) return it->second;
    if (msgs != nullptr) msgs->push_back("Node not found: " + id);
    return -1;
  }

  void Prepare() {
    mark.assign(nodes.size(), false);
    popOrder.clear();
  }
  void SetMax(double value) {
    max = value;
    maxOn = value > 0.0;
  }
  void Reset() {
    flag.assign(conns.size(), 0);
    segnum.assign(nodes.size(), 0);
    down.assign(nodes.size(), -1);
    val.assign(nodes.size(), 0.0);
    loop.assign(nodes.size(), 0);
    pushOrder.clear();
  }

  // The walk and its hooks.
  void Traverse(int start) {
    root = start;
    down[root] = -1;
    AfterPush(root);
    int n = root;
    while (true) {
      const int c = FindConn(n);
      if (c >= 0) {
        n = PushNode(n, c);
      } else if (n == root) {
        BeforePop(root);
        return;
      } else {
        n = PopNode(n);
        if (n < 0) return;
      }
    }
  }
  int FindConn(int n) {
    for (int c : chain[n]) {
      if (flag[c] != 0 || !Permitted(c)) continue;
      flag[c] = 1;
      return c;
    }
    return -1;
  }
  int PushNode(int n, int c) {
    const int far = conns[c].far;
    if (segnum[far] == 0) return SetDownConn(c);
    LoopFound(c, far);
    return n;
  }
  void AfterPush(int n) {
    segnum[n] = 1;
    loop[n] = 0;
    if (!pushOrder.empty() && pushOrder.back() == n) return;
    pushOrder.erase(std::remove(pushOrder.begin(), pushOrder.end(), n), pushOrder.end());
    pushOrder.push_back(n);
  }
  bool Exceeds(int c) {
    const double f = val[conns[c].far];
    const double s = cur + Value(c);
    if (f > 0.0 && f - s < -1e-8) return true;
    if (maxOn && cur > max) return true;
    cur = s;
    return false;
  }
  int SetDownConn(int c) {
    int n;
    if (Exceeds(c)) {
      n = conns[c].node;
      mark[n] = true;
    } else {
      n = conns[c].far;
      down[n] = conns[c].opp;
      flag[conns[c].opp] = 1;
      AfterPush(n);
      val[n] = cur;
    }
    if (mode == Mode::kPath) {
      const int t = OpenTarget(n);
      if (t >= 0) return TargetFound(t, n);
    }
    return n;
  }
  void LoopFound(int c, int far) {
    const int nearNode = conns[c].node;
    ++loop[nearNode];
    --loop[far];
    if (!Permitted(conns[c].opp)) return;
    const double x = val[far] + Value(c);
    if (val[nearNode] > x) val[nearNode] = x;
  }
  int PopNode(int n) {
    const int d = down[n];
    if (mode == Mode::kPath && !mark[n] && loop[n] == 0) flag[conns[d].opp] = 2;
    const int parent = conns[d].far;
    if (Permitted(d)) {
      const double c = val[n] + Value(d);
      if (val[parent] > c) val[parent] = c;
    }
    BeforePop(n);
    // A node popped again moves to the end of the pop queue.
    popOrder.erase(std::remove(popOrder.begin(), popOrder.end(), n), popOrder.end());
    popOrder.push_back(n);
    cur = val[parent];
    if (mode == Mode::kPath && mark[n]) mark[parent] = true;
    return parent;
  }
  void BeforePop(int n) {
    if (down[n] >= 0) loop[conns[down[n]].far] += loop[n];
    segnum[n] = 0;
    for (int c : chain[n]) {
      if (flag[c] == 1) flag[c] = 0;
    }
  }

  // The searches.
  int OpenTarget(int n) const {
    for (std::size_t t = 0; t < targets.size(); ++t) {
      if (targets[t].node == n && !targets[t].done) return static_cast<int>(t);
    }
    return -1;
  }
  int TargetFound(int t, int n) {
    if (maxOn && cur > max + 1e-8) {
      mark[n] = true;
      return n == root ? n : PopNode(n);
    }
    found = t;
    SetMax(cur);
    maxOn = true;
    mark[n] = true;
    return n == root ? n : PopNode(n);
  }
  double MaxDist(int start) const {
    const double sx = nodes[start].x;
    const double sy = nodes[start].y;
    if (sx == 0.0 && sy == 0.0) return bounds.defaultDist;
    double d = bounds.defaultDist;
    for (const Target& t : targets) {
      const Node& p = nodes[t.node];
      if (p.x == 0.0 && p.y == 0.0) continue;
      d = std::max(d, PointDistance(sx, sy, p.x, p.y));
    }
    return d;
  }
  bool FindPath(int start) {
    if (start < 0) return false;
    if (!bounded) {
      maxOn = false;
      return Search(start);
    }
    const double d = MaxDist(start);
    for (int i = 1; i <= 2; ++i) {
      SetMax(bounds.factor * d * std::pow(static_cast<double>(i), bounds.factor2));
      if (max > 1e-8 && Search(start)) return true;
    }
    SetMax(0.0);
    return Search(start);
  }
  bool Search(int start) {
    found = -1;
    cur = 0.0;
    Reset();
    const int t = OpenTarget(start);
    if (t >= 0) {
      found = t;
      mark[start] = true;
      for (int c : chain[start]) flag[c] = 1;
    }
    Traverse(start);
    return found >= 0;
  }
  bool Populate(const std::vector<std::string>& ids) {
    targets.clear();
    found = -1;
    for (const std::string& id : ids) {
      const int n = GetNode(id);
      if (n >= 0) targets.push_back({n, false});
    }
    if (!targets.empty()) return true;
    status = "No existing target nodes";
    return false;
  }
  bool OnePath(const std::string& from, const std::string& to) {
    if (!Populate({to})) return false;
    Prepare();
    return FindPath(GetNode(from));
  }
  void NotFound() {
    for (const Target& t : targets) {
      if (!t.done) status += (status.empty() ? "" : ", ") + nodes[t.node].id;
    }
    targets.clear();
  }
  void Save() {
    if (found < 0) {
      NotFound();
      return;
    }
    std::vector<Element> legs;
    double sum = 0.0;
    int n = targets[found].node;
    while (n != root && down[n] >= 0) {
      const int d = down[n];
      legs.push_back({-1, conns[d].link, conns[d].fromNode1 ? 1 : -1});
      sum += Value(d);
      n = conns[d].far;
    }
    if (firstSegment) {
      path.push_back({root, -1, 0});
      firstSegment = false;
    }
    path.insert(path.end(), legs.rbegin(), legs.rend());
    path.push_back({targets[found].node, -1, 0});
    total += sum;
  }
  bool MultiPaths(const std::string& from, const std::string& to,
                  const std::vector<std::string>& ids) {
    int start = GetNode(from);
    if (!Populate(ids)) return false;
    Prepare();
    bool result = false;
    while (std::any_of(targets.begin(), targets.end(), [](const Target& t) { return !t.done; })) {
      result = FindPath(start);
      if (result) {
        Save();
        start = targets[found].node;
        targets[found].done = true;
      } else {
        NotFound();
      }
      if (to == "[Nearest]") return result;
    }
    if (start >= 0 && to != "[None]") {
      result = OnePath(nodes[start].id, to);
      Save();
    }
    return result;
  }
  bool SpecifiedPath(const std::string& from, const std::string& to,
                     std::vector<std::string>* ids) {
    std::string current = from;
    bool result = false;
    while (!ids->empty()) {
      result = OnePath(current, ids->front());
      if (result) current = ids->front();
      Save();
      ids->erase(ids->begin());
    }
    if (to != "[None]") {
      result = OnePath(current, to);
      Save();
    }
    return result;
  }

  std::string networkId;
  std::vector<Node> nodes;
  std::map<std::string, int, NoCase> index;
  std::vector<Link> links;
  std::vector<Conn> conns;
  std::vector<std::vector<int>> chain;
  std::vector<std::string>* msgs = nullptr;
  Mode mode = Mode::kTravel;
  struct Bounds {
    double defaultDist;
    double factor;
    double factor2;
  };
  bool bounded = false;
  Bounds bounds{0.0, 0.0, 0.0};

  // The walk's state.
  std::vector<std::uint8_t> flag;
  std::vector<int> segnum;
  std::vector<int> down;
  std::vector<double> val;
  std::vector<bool> mark;
  std::vector<int> loop;
  std::vector<int> pushOrder;
  std::vector<int> popOrder;
  int root = -1;
  double cur = 0.0;
  double max = 0.0;
  bool maxOn = false;

  // The searches' state.
  std::vector<Target> targets;
  int found = -1;
  std::vector<Element> path;
  double total = 0.0;
  std::string status;
  bool firstSegment = true;
};

// The state the library left the network's nodes in, as PathOracle::States
// gives it.
inline std::map<std::string, PathOracle::NodeState, std::less<>> NodeStates(TwuxNetwork& net) {
  std::map<std::string, PathOracle::NodeState, std::less<>> result;
  const TNetNodeList nodeList = net.NetNodeList();
  for (TNetNode* n = nodeList.GetFirst(); n != nullptr; n = nodeList.GetNext(n)) {
    PathOracle::NodeState& s = result[n->nodeid()];
    s.value = n->get_travVal();
    s.mark = n->get_pathMark();
    if (TNetConn* d = n->downConn())
      s.down = PathOracle::DownText(d->get_Link()->linkid(), d->dir());
  }
  return result;
}

// How the library's node state must stand to the walk's.
enum class StateMatch {
  // Equal at every node: a walking subclass.
  kAll,
  // The library's own travel values: value and way back equal at every
  // node; every node it marks, the walk marks too.
  kTravel,
  // The library's own path searches: every node it marks, the walk marks
  // too; the nodes of the way found are equal.
  kMarked,
};

// The first node whose state breaks the match, described; empty when none.
inline std::string StateDifference(
    const std::map<std::string, PathOracle::NodeState, std::less<>>& library,
    const std::map<std::string, PathOracle::NodeState, std::less<>>& walk, StateMatch match,
    const std::vector<std::string>& way = {}) {
  auto describe = [](const PathOracle::NodeState& s) {
    return "value " + stringify(s.value, 1e-20) + " mark " + (s.mark ? "1" : "0") + " down '" +
           s.down + "'";
  };
  for (const auto& [id, lib] : library) {
    auto it = walk.find(id);
    if (it == walk.end()) return "node " + id + " unknown to the walk";
    const PathOracle::NodeState& w = it->second;
    bool differs = false;
    if (match == StateMatch::kAll) differs = !(lib == w);
    if (match == StateMatch::kTravel)
      differs = lib.value != w.value || lib.down != w.down || (lib.mark && !w.mark);
    if (match == StateMatch::kMarked) {
      differs = lib.mark && !w.mark;
      if (std::find(way.begin(), way.end(), id) != way.end()) differs = differs || !(lib == w);
    }
    if (differs) return "node " + id + ": library " + describe(lib) + ", walk " + describe(w);
  }
  return "";
}

// The best visiting order on a table of leg values, by trying every order
// of the stops 1 .. n-1 reachable from stop 0 in list order, without
// cutting any. leg(i, j) is the value from stop i to stop j (j > 0) or, for
// j = 0, to the end; unset legs are NaN. With an end, each order ends with
// the leg to it. An order with fewer legs without a value wins, then the
// smaller total (by more than 1e-8); of equal orders the first. Returns the
// stops of the best order after the start; empty when no stop is
// reachable.
template <class Leg>
std::vector<int> BestOrderOfAll(int n, bool withEnd, Leg leg) {
  std::vector<int> order;
  std::vector<int> best;
  std::vector<bool> used(static_cast<std::size_t>(n), false);
  int bestMissing = 0;
  double bestTotal = 0.0;
  bool bestFound = false;
  auto walk = [&](auto& self, int from, int missing, double total) -> void {
    bool extended = false;
    for (int s = 1; s < n; ++s) {
      if (used[s] || std::isnan(leg(0, s))) continue;
      extended = true;
      const double v = leg(from, s);
      used[s] = true;
      order.push_back(s);
      self(self, s, missing + (std::isnan(v) ? 1 : 0), total + (std::isnan(v) ? 0.0 : v));
      order.pop_back();
      used[s] = false;
    }
    if (extended || order.empty()) return;
    if (withEnd) {
      const double v = leg(from, 0);
      missing += std::isnan(v) ? 1 : 0;
      total += std::isnan(v) ? 0.0 : v;
    }
    if (bestFound &&
        (missing > bestMissing || (missing == bestMissing && total >= bestTotal - 1e-8)))
      return;
    bestFound = true;
    bestMissing = missing;
    bestTotal = total;
    best = order;
  };
  walk(walk, 0, 0, 0.0);
  return best;
}

}  // namespace wuxtest
