#include "FastTravel.h"

#include <limits>
#include <utility>

#include "TNetConn.h"
#include "TNetLink.h"
#include "TNetNode.h"
#include "TwuxList_base.h"
#include "TwuxNetwork.h"

namespace {

// The walk's tolerance: values closer than this are equal.
constexpr double kTolerance = 1e-8;

}  // namespace

FastTravel::FastTravel(TwuxNetwork* network) : network(network) {
  net = network->CurrentSnapshot();
  if (net == nullptr) {
    own = std::make_unique<ConnSnapshot>(network);
    net = own.get();
  }
  const std::size_t m = net->links.size();
  linkValue.resize(m);
  permits.resize(m);
  for (std::size_t k = 0; k < m; ++k) {
    if (k + 16 < m) WuxPrefetch(net->links[k + 16]);
    TNetLink* link = net->links[k];
    const std::uint8_t known = net->known[k];
    bool forward;
    bool back;
    if ((known & ConnSnapshot::kOwnStatus) != 0) {
      // The library's status asked once for both ways: one call of each
      // getter it reads, none of those the library answers itself.
      const bool closed = (known & ConnSnapshot::kOwnClosed) == 0 && link->get_tempClosed();
      const std::int32_t restriction =
          closed || (known & ConnSnapshot::kOwnRestrict) != 0 ? 0 : link->get_restrict();
      forward = !closed && TwuxLink::RestrictionPermits(restriction, true);
      back = !closed && TwuxLink::RestrictionPermits(restriction, false);
    } else {
      forward = link->get_status(true);
      back = link->get_status(false);
    }
    const std::uint8_t open =
        static_cast<std::uint8_t>((forward ? kForwardOpen : 0) | (back ? kBackOpen : 0));
    permits[k] = open;
    linkValue[k] = (known & ConnSnapshot::kOwnValue) != 0 ? link->get_Length() : link->get_value();
    if (open != 0 && !(linkValue[k] > kTolerance)) usable = false;
  }
}

FastTravel::~FastTravel() = default;

bool FastTravel::Usable() {
  return usable;
}

void FastTravel::Run(TNetNode* start, bool maxOn, double max,
                     const std::vector<TNetNode*>& targets) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const std::size_t n = net->nodes.size();
  label.assign(n, {{kInfinity}, 0.0, kNone, kNone, 0, 0});
  settled.assign(n, 0);
  target.assign(n, 0);
  for (TNetNode* t : targets) {
    const std::uint32_t x = net->Index(t);
    if (x != kNone) target[x] = 1;
  }
  root = net->Index(start);
  nearestTarget = nullptr;
  if (root == kNone) return;
  label[root].dist = 0.0;

  const std::vector<Entry>& entries = net->entries;
  heap.clear();
  HeapPush(root);
  double nearest = kInfinity;
  std::uint32_t best = kNone;
  while (!heap.empty()) {
    const HeapItem top = HeapPop();
    const std::uint32_t u = top.node;
    const Label here = label[u];
    // An item put in before the node's distance fell, or of a node settled.
    if (top.dist != here.dist) continue;
    const double d = here.dist;
    if (d > nearest + kTolerance) break;
    settled[u] = 1;
    // A settled node's distance: no step leads to it again, nor is it
    // taken from the heap again.
    label[u].dist = -kInfinity;
    if (u != root) {
      if (target[u] != 0) {
        if (best == kNone) nearest = d;
        if (best == kNone || Later(here.parent, here.in, label[best].parent, label[best].in))
          best = u;
        continue;
      }
      if (maxOn && here.value > max) continue;
    }
    for (std::uint32_t e = net->first[u]; e < net->first[u + 1]; ++e) {
      const Entry& c = entries[e];
      if (!Open(c)) continue;
      const std::uint32_t x = c.far;
      if (x == kNone || x == u) continue;
      const double step = linkValue[c.link()];
      const double s = d + step;
      Label& there = label[x];
      const double was = there.dist;
      if (s < was - kTolerance) {
        there.dist = s;
      } else if (!(s <= was + kTolerance && Later(u, e, there.parent, there.in))) {
        continue;
      }
      there.in = e;
      there.parent = u;
      there.value = here.value + step;
      there.order = here.order + 1;
      if (s < there.dist) there.dist = s;
      if (there.dist != was) HeapPush(x);
    }
  }
  nearestTarget = best != kNone ? net->nodes[best] : nullptr;
}

void FastTravel::HeapPush(std::uint32_t x) {
  const HeapItem item{label[x].dist, x};
  std::size_t at = heap.size();
  heap.push_back(item);
  while (at > 0) {
    const std::size_t up = (at - 1) / 4;
    if (!(item < heap[up])) break;
    heap[at] = heap[up];
    at = up;
  }
  heap[at] = item;
}

FastTravel::HeapItem FastTravel::HeapPop() {
  const HeapItem top = heap.front();
  const HeapItem item = heap.back();
  heap.pop_back();
  const std::size_t size = heap.size();
  if (size == 0) return top;
  std::size_t at = 0;
  while (true) {
    const std::size_t firstChild = 4 * at + 1;
    if (firstChild >= size) break;
    std::size_t least = firstChild;
    const std::size_t last = firstChild + 4 < size ? firstChild + 4 : size;
    for (std::size_t c = firstChild + 1; c < last; ++c) {
      if (heap[c] < heap[least]) least = c;
    }
    if (!(heap[least] < item)) break;
    heap[at] = heap[least];
    at = least;
  }
  heap[at] = item;
  return top;
}

bool FastTravel::Later(std::uint32_t u1, std::uint32_t e1, std::uint32_t u2, std::uint32_t e2) {
  // Up to the node where the two paths part, keeping the link each takes
  // from it.
  while (label[u1].order > label[u2].order) {
    e1 = label[u1].in;
    u1 = label[u1].parent;
  }
  while (label[u2].order > label[u1].order) {
    e2 = label[u2].in;
    u2 = label[u2].parent;
  }
  while (u1 != u2) {
    e1 = label[u1].in;
    u1 = label[u1].parent;
    e2 = label[u2].in;
    u2 = label[u2].parent;
  }
  return net->Rank(net->entries[e1].link()) > net->Rank(net->entries[e2].link());
}

void FastTravel::ReleaseSearchState() {
  std::vector<HeapItem>().swap(heap);
}

TNetNode* FastTravel::NearestTarget() {
  return nearestTarget;
}

double FastTravel::Value(TNetNode* node) {
  const std::uint32_t u = net->Index(node);
  return u != kNone && u < label.size() ? label[u].value : 0.0;
}

std::uint32_t FastTravel::NextChild(std::uint32_t u, std::uint32_t from) const {
  for (std::uint32_t e = from; e < net->first[u + 1]; ++e) {
    if (IsChild(e)) return e;
  }
  return kNone;
}

void FastTravel::Apply(bool popQueue) {
  if (root == kNone) return;
  const std::vector<TNetNode*>& nodes = net->nodes;
  // What only the search itself needed goes before the tree is walked.
  ReleaseSearchState();
  childBits.assign((net->entries.size() + 63) / 64, 0);
  std::uint32_t reached = 0;
  for (std::uint32_t u = 0; u < nodes.size(); ++u) {
    if (settled[u] == 0) continue;
    ++reached;
    label[u].queueNext[0] = kNone;
    label[u].queueNext[1] = kNone;
    if (u != root) childBits[label[u].in / 64] |= std::uint64_t{1} << (label[u].in % 64);
  }
  // Pre-order for the push queue, post-order for the pop queue; children in
  // link-ID order, which is the order of a node's connections. Where the
  // node and network classes keep the library's setters and the pop queue
  // was just restarted, each node's neighbours in both queues are noted
  // (per node: next pushed, next popped, popped before) and stored in node
  // order; otherwise the steps of the walk are kept, to go through the
  // setters in their order.
  const bool freshPopQueue = ConnSnapshot::KeepsOwnPopQueue(network) && network->popTail == nullptr;
  const bool inPlace = net->plainNodeLinks && (!popQueue || freshPopQueue);
  constexpr std::uint32_t kPop = 0x80000000u;
  std::vector<std::uint32_t> steps;
  std::vector<std::uint32_t> popBefore;
  if (!inPlace) {
    steps.reserve(popQueue ? 2 * std::size_t{reached} : reached);
  } else if (popQueue) {
    popBefore.assign(nodes.size(), kNone);
  }
  std::uint32_t lastPushed = root;
  std::uint32_t firstPopped = kNone;
  std::uint32_t lastPopped = kNone;
  std::uint32_t count = 0;
  label[root].order = count++;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> stack;  // node, next child
  stack.emplace_back(root, NextChild(root, net->first[root]));
  while (!stack.empty()) {
    const std::uint32_t u = stack.back().first;
    const std::uint32_t child = stack.back().second;
    if (child == kNone) {
      if (popQueue && u != root) {
        if (!inPlace) {
          steps.push_back(u | kPop);
        } else if (lastPopped == kNone) {
          firstPopped = u;
        } else {
          label[lastPopped].queueNext[1] = u;
          popBefore[u] = lastPopped;
        }
        lastPopped = u;
      }
      label[u].end = count;
      stack.pop_back();
      continue;
    }
    stack.back().second = NextChild(u, child + 1);
    const std::uint32_t x = net->entries[child].far;
    label[x].order = count++;
    if (inPlace) {
      label[lastPushed].queueNext[0] = x;
    } else {
      steps.push_back(x);
    }
    lastPushed = x;
    stack.emplace_back(x, NextChild(x, net->first[x]));
  }
  if (inPlace) {
    StoreInNodes(popBefore, popQueue);
    if (firstPopped == kNone) return;
    network->popHead = nodes[firstPopped];
    network->popTail = nodes[lastPopped];
    return;
  }
  // Through each node's setters: values and ways back in node order, then
  // the queues in the order of the walk through the tree.
  for (std::uint32_t u = 0; u < nodes.size(); ++u) {
    if (u + 8 < nodes.size() && settled[u + 8] != 0) WuxPrefetch(nodes[u + 8]);
    if (settled[u] == 0) continue;
    nodes[u]->set_travVal(label[u].value);
    if (u != root) nodes[u]->set_downconn(net->Opposite(label[u].in));
  }
  TNetNode* last = nodes[root];
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i + 8 < steps.size()) WuxPrefetch(nodes[steps[i + 8] & ~kPop]);
    TNetNode* node = nodes[steps[i] & ~kPop];
    if ((steps[i] & kPop) != 0) {
      network->set_PopQueue(node);
    } else {
      last->set_pushQueue(node);
      last = node;
    }
  }
  last->set_pushQueue(nullptr);
}

void FastTravel::StoreInNodes(const std::vector<std::uint32_t>& popBefore, bool popQueue) {
  const std::vector<TNetNode*>& nodes = net->nodes;
  auto node = [&nodes](std::uint32_t x) { return x != kNone ? nodes[x] : nullptr; };
  for (std::uint32_t u = 0; u < nodes.size(); ++u) {
    if (u + 8 < nodes.size() && settled[u + 8] != 0) WuxPrefetch(nodes[u + 8]);
    if (settled[u] == 0) continue;
    TNetNode* here = nodes[u];
    here->set_travVal(label[u].value);
    here->pushNext = node(label[u].queueNext[0]);
    if (u == root) continue;
    here->downconn = net->Opposite(label[u].in);
    if (!popQueue) continue;
    here->popNext = node(label[u].queueNext[1]);
    here->popPrev = node(popBefore[u]);
    here->popQueueNumber = network->popQueueNumber;
  }
}

void FastTravel::MarkRefusals(bool maxOn, double max) {
  if (root == kNone) return;
  const std::vector<Entry>& entries = net->entries;
  for (std::uint32_t u = 0; u < net->nodes.size(); ++u) {
    if (settled[u] == 0) continue;
    const bool expanded = u == root || !(maxOn && label[u].value > max);
    // The way back: the one entry of u along the link u was entered by.
    const std::uint32_t backLink = u != root ? entries[label[u].in].link() : kNone;
    // From the last entry back, so that the first child after each entry
    // is known.
    std::uint32_t nextChildPre = label[u].end;
    bool refused = false;
    for (std::uint32_t e = net->first[u + 1]; e-- > net->first[u];) {
      const Entry& c = entries[e];
      const std::uint32_t x = c.far;
      if (x == kNone || x == u) continue;
      const bool child = IsChild(e);
      const std::uint32_t tried = nextChildPre;
      if (child) nextChildPre = label[x].order;
      if (child || c.link() == backLink || !Open(c)) continue;
      // A node on the way back to the root is met, not refused.
      if (label[x].order <= label[u].order && label[u].order < label[x].end) continue;
      if (!expanded) {
        refused = true;
        break;
      }
      // Whether x has its last value by the time c is tried: it was entered
      // for the last time before u, or below a child of u taken before c.
      if (settled[x] == 0 || !(label[x].value > 0.0)) continue;
      if (label[x].order < tried &&
          label[x].value < label[u].value + linkValue[c.link()] - kTolerance) {
        refused = true;
        break;
      }
    }
    if (refused) net->nodes[u]->set_pathMark(true);
  }
}

void FastTravel::MarkWayBack(TNetNode* node) {
  std::uint32_t u = net->Index(node);
  if (u == kNone || root == kNone) return;
  for (; settled[u] != 0; u = label[u].parent) {
    net->nodes[u]->set_pathMark(true);
    if (u == root) break;
  }
}
