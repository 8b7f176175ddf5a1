#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ConnSnapshot.h"
#include "PathOracle.h"
#include "RandomNetworks.h"
#include "RecordingMessenger.h"
#include "TLoopTraverse.h"
#include "TMinMultiPath.h"
#include "TMinPath2.h"
#include "TNetConn.h"
#include "TTempNodeFuncs.h"
#include "TTravTime.h"
#include "TestLoopNetworks.h"
#include "TestNetworks.h"
#include "TwuxLoop.h"

namespace {

using wuxtest::RecordingMessenger;
using wuxtest::TestLink;
using wuxtest::TestNetwork;
using Ids = std::vector<std::string>;

// A network that builds every connection again for each search, as if
// nothing were kept.
class RebuildingNetwork : public TestNetwork {
 public:
  void setConns() override {
    DeleteConns();
    TestNetwork::setConns();
  }
};

// A loop network that builds every connection again for each search.
class RebuildingLoopNetwork : public wuxtest::TestLoopNetwork {
 public:
  void setConns() override {
    DeleteConns();
    wuxtest::TestLoopNetwork::setConns();
  }
};

// What the loop search leaves: every loop (segment, start and target node,
// closing link, entry node, enclosing loop), every node's segment and
// every link's loop.
std::string LoopOutcome(TLoopTraverse& walk, TwuxNetwork& net) {
  auto name = [](TNetNode* node) { return node != nullptr ? node->nodeid() : "-"; };
  auto number = [](TwuxLoop* loop) {
    return loop != nullptr ? std::to_string(loop->get_pathnum()) : "-";
  };
  std::string text;
  TwuxLoopList* loops = walk.LoopList();
  for (TwuxLoop* loop = loops->GetFirst(); loop != nullptr; loop = loops->GetNext(loop)) {
    text += number(loop) + " s" + std::to_string(loop->get_segnum()) + " " +
            name(loop->startNode()) + ">" + name(loop->targetNode()) + " " +
            loop->closeConn()->get_Link()->linkid() + " e:" + name(loop->get_EntryNode()) +
            " in:" + number(loop->get_Enclosed()) + "\n";
  }
  const TNetNodeList nodes = net.NetNodeList();
  for (TNetNode* n = nodes.GetFirst(); n != nullptr; n = nodes.GetNext(n))
    text += n->nodeid() + ":" + std::to_string(n->get_segnum()) + " ";
  const TNetLinkList links = net.NetLinkList();
  for (TNetLink* l = links.GetFirst(); l != nullptr; l = links.GetNext(l))
    text += l->linkid() + ":" + number(l->get_loopPtr()) + " ";
  return text;
}

// A travel-value search of a class of the application's: it walks, and
// leaves connections used all over the network.
class WalkingTravTime : public TTravTime {
 public:
  using TTravTime::TTravTime;
};

// One network with its searches, which live through all the changes.
struct Subject {
  explicit Subject(TestNetwork& net)
      : net(net),
        travel(&net, &messages),
        walking(&net, &messages),
        path(&net, &messages),
        bounded(&net, &messages),
        order(&net, &messages),
        splits(&net) {
    bounded.set_Factor(1.0);
    bounded.set_Factor2(1.0);
    bounded.set_DefaultDist(2.0);
    order.set_Factor(1.0);
    order.set_Factor2(1.0);
  }

  TestNetwork& net;
  RecordingMessenger messages;
  TTravTime travel;
  WalkingTravTime walking;
  TMinPath path;
  TMinPath2 bounded;
  TMinMultiPath order;
  TTempNodeFuncs splits;
};

// What a search leaves that a caller can read.
std::string Outcome(Subject& s, const std::string& report, const std::string& status, bool found) {
  std::string text = report + "|" + status + "|" + (found ? "found" : "none") + "|";
  for (const std::string& m : s.messages.texts()) text += m + ";";
  // A search that fails before it prepares leaves the state of an earlier
  // one, whose ways back may lead along links deleted since.
  if (s.net.CurrentSnapshot() == nullptr) return text;
  for (const auto& [id, state] : wuxtest::NodeStates(s.net)) {
    text += id + ":" + std::to_string(state.value) + (state.mark ? "*" : "") + state.down + ",";
  }
  // Every node's visit number, and every connection's use flag and
  // nextUsed link, as the search leaves them.
  const TNetNodeList nodes = s.net.NetNodeList();
  for (TNetNode* n = nodes.GetFirst(); n != nullptr; n = nodes.GetNext(n)) {
    text += "|" + n->nodeid() + " s" + std::to_string(n->get_segnum());
    for (TNetConn* c = n->get_connhead(); c != nullptr; c = c->nextConn()) {
      text += " " + c->get_Link()->linkid() + ":" + std::to_string(c->get_useflag());
      if (TNetConn* next = c->nextUsed()) text += ">" + next->get_Link()->linkid();
    }
  }
  return text;
}

// The connection of link id at the node under nodeId, or null.
TNetConn* ConnAt(TestNetwork& net, const std::string& nodeId, const std::string& id) {
  TNetNode* node = net.NodeAt(nodeId);
  if (node == nullptr) return nullptr;
  for (TNetConn* c = node->get_connhead(); c != nullptr; c = c->nextConn()) {
    if (c->get_Link()->linkid() == id) return c;
  }
  return nullptr;
}

// The arrays the network makes as it builds its connections hold what the
// nodes' chains hold afterwards: the nodes in list order (the default node
// last), each node's connections in its chain's order with their far node,
// link and direction, and the links in list order. Random networks, some
// with unset link ends and links from a node to itself.
TEST(KeptConnections, ArraysMadeWithTheConnectionsAreThoseOfTheChains) {
  std::mt19937 random(4242);
  for (int round = 0; round < 300; ++round) {
    TestNetwork net;
    wuxtest::BuildRandomNetwork(random, net);
    if (round % 3 == 0) net.Connect("L99", "N1", "");
    if (round % 5 == 0) net.Connect("l98", "", "N2");
    net.setConns();
    const ConnSnapshot* made = net.CurrentSnapshot();
    ASSERT_NE(made, nullptr);
    std::vector<TNetNode*> nodes;
    for (TwuxNode* n = net.NodeList()->GetFirst(); n != nullptr; n = n->NextNode())
      nodes.push_back(static_cast<TNetNode*>(n));
    if (TwuxNode* def = net.DefaultNodeIfMade()) nodes.push_back(static_cast<TNetNode*>(def));
    ASSERT_EQ(made->nodes, nodes) << round;
    std::vector<TNetLink*> links;
    for (TwuxLink* l = net.LinkList()->GetFirst(); l != nullptr; l = l->NextLink())
      links.push_back(static_cast<TNetLink*>(l));
    ASSERT_EQ(made->links, links) << round;
    ASSERT_EQ(made->first.size(), nodes.size() + 1);
    for (std::uint32_t u = 0; u < nodes.size(); ++u) {
      std::uint32_t e = made->first[u];
      for (TNetConn* c = nodes[u]->get_connhead(); c != nullptr; c = c->nextConn(), ++e) {
        ASSERT_LT(e, made->first[u + 1]) << round << " node " << u;
        const ConnSnapshot::Entry& entry = made->entries[e];
        EXPECT_EQ(entry.conn, c) << round << " entry " << e;
        EXPECT_EQ(entry.far, made->Index(c->conNode())) << round << " entry " << e;
        EXPECT_EQ(made->links[entry.link()], c->get_Link()) << round << " entry " << e;
        EXPECT_EQ(entry.forward(), c == c->get_Link()->get_conna()) << round << " entry " << e;
      }
      EXPECT_EQ(e, made->first[u + 1]) << round << " node " << u;
    }
    EXPECT_EQ(made->first.back(), made->entries.size());
    // What is known of the classes equals what arrays read from the chains
    // find.
    const ConnSnapshot read(&net);
    EXPECT_EQ(made->known, read.known) << round;
    EXPECT_EQ(made->allPlain, read.allPlain) << round;
    EXPECT_EQ(made->plainNodeLinks, read.plainNodeLinks) << round;
    EXPECT_EQ(made->nodeHooks, read.nodeHooks) << round;
  }
}

// The same random changes and searches on a network that keeps its
// connections while it stays the same and on one that builds them for each
// search give the same reports, statuses, messages and node states. The
// changes go through the library's operations (links added, deleted, split,
// renamed, their ends moved; nodes added and deleted; temporary nodes) and
// through the test link's own setters (values, restrictions, closures),
// which the network does not hear of.
TEST(KeptConnections, SearchAsIfBuiltForEachSearch) {
  std::mt19937 random(4200);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  int searches = 0;
  int kept = 0;
  for (int round = 0; round < 150; ++round) {
    const std::mt19937 netState = random;
    TestNetwork a;
    wuxtest::BuildRandomNetwork(random, a);
    std::mt19937 copy = netState;
    RebuildingNetwork b;
    wuxtest::BuildRandomNetwork(copy, b);
    Subject sa(a);
    Subject sb(b);
    int nextId = 100;
    // Deletes may leave no node: then an ID no node has.
    auto node = [&]() -> std::string {
      const Ids ids = wuxtest::ListIds(a.NodeList());
      if (ids.empty()) return "N0";
      return ids[static_cast<std::size_t>(pick(0, static_cast<int>(ids.size()) - 1))];
    };
    auto link = [&]() -> std::string {
      const Ids ids = wuxtest::ListIds(a.LinkList());
      if (ids.empty()) return "";
      return ids[static_cast<std::size_t>(pick(0, static_cast<int>(ids.size()) - 1))];
    };
    auto request = [&] {
      if (pick(0, 4) > 0) return node();
      return "[temp];T" + std::to_string(pick(1, 3)) + ";" + std::to_string(pick(0, 20) * 0.5) +
             ";" + std::to_string(pick(0, 20) * 0.5);
    };
    for (int step = 0; step < 30; ++step) {
      const int kind = pick(0, 17);
      // Changes, the same on both networks.
      auto onBoth = [&](auto change) {
        change(a, sa);
        change(b, sb);
      };
      if (kind == 0) {
        const std::string id = "L" + std::to_string(nextId++);
        const std::string n1 = node();
        const std::string n2 = node();
        const double value = pick(1, 9) * 0.5;
        onBoth([&](TestNetwork& net, Subject&) { net.Connect(id, n1, n2, value); });
      } else if (kind == 1) {
        const std::string id = link();
        if (id.empty()) continue;
        onBoth([&](TestNetwork& net, Subject&) { net.LinkList()->DeleteOne(id, false); });
      } else if (kind == 2) {
        const std::string id = link();
        const std::string to = node();
        const int end = pick(1, 2);
        if (id.empty()) continue;
        onBoth([&](TestNetwork& net, Subject&) { net.LinkAt(id)->set_NodeByKey(end, to); });
      } else if (kind == 3) {
        const std::string id = link();
        const std::int32_t code = pick(-1, 2);
        if (id.empty()) continue;
        onBoth([&](TestNetwork& net, Subject&) { net.LinkAt(id)->set_restrict(code); });
      } else if (kind == 4) {
        const std::string id = link();
        const bool closed = pick(0, 1) == 1;
        if (id.empty()) continue;
        onBoth([&](TestNetwork& net, Subject&) { net.LinkAt(id)->set_tempClosed(closed); });
      } else if (kind == 5) {
        const std::string id = link();
        const double value = pick(1, 9) * 0.5;
        if (id.empty()) continue;
        onBoth([&](TestNetwork& net, Subject&) { net.LinkAt(id)->set_Length(value); });
      } else if (kind == 6) {
        const std::string id = "N" + std::to_string(nextId++);
        const double x = pick(0, 10);
        const double y = pick(0, 10);
        onBoth([&](TestNetwork& net, Subject&) { net.Place(id, x, y); });
      } else if (kind == 7) {
        const TPointXY pt(pick(0, 20) * 0.5, pick(0, 20) * 0.5);
        onBoth([&](TestNetwork&, Subject& s) { s.splits.AddNodeAtPt(pt, "", false); });
      } else if (kind == 8) {
        const std::string id = node();
        if (a.NodeAt(id) == nullptr) continue;
        onBoth([&](TestNetwork& net, Subject&) { net.deleteNode(net.NodeAt(id)); });
      } else if (kind == 9) {
        // A link listed again under another ID: its place among the
        // connections of its nodes changes.
        const std::string id = link();
        const std::string renamed = "l" + std::to_string(nextId++);
        if (id.empty()) continue;
        onBoth([&](TestNetwork& net, Subject&) {
          TwuxLink* l = net.LinkAt(id);
          net.LinkList()->DeleteOne(id, true);
          net.LinkList()->KeyIntoList(l, renamed, false);
        });
      } else if (kind == 16) {
        // An application marks a connection used, or links it to another,
        // between searches; the next search must free it again. (After a
        // change, the connections may lead along links deleted since.)
        const std::string at = node();
        const std::string id = link();
        const std::string other = link();
        const int flag = pick(0, 2);
        if (id.empty()) continue;
        onBoth([&](TestNetwork& net, Subject&) {
          TNetConn* conn = net.CurrentSnapshot() != nullptr ? ConnAt(net, at, id) : nullptr;
          if (conn == nullptr) return;
          if (flag > 0) {
            conn->set_useflag(static_cast<std::uint8_t>(flag));
          } else if (TNetConn* next = ConnAt(net, at, other)) {
            conn->set_nextUsed(next);
          }
        });
      } else {
        // A search, of one kind of each.
        ++searches;
        const std::string from = request();
        const std::string to = pick(0, 5) == 0 ? "[None]" : request();
        Ids targets;
        for (int k = pick(0, 3); k > 0; --k) targets.push_back(request());
        const bool ordered = pick(0, 1) == 1;
        const double max = pick(0, 3) * 1.5;
        const std::string start = node();
        std::string outcomes[2];
        Subject* subjects[2] = {&sa, &sb};
        for (int i = 0; i < 2; ++i) {
          Subject& s = *subjects[i];
          s.messages = RecordingMessenger();
          Ids ids = targets;
          if (kind == 10 || kind == 17) {
            TTravTime& travel = kind == 10 ? s.travel : s.walking;
            const bool found = travel.MaxTravel(start, max) != nullptr;
            outcomes[i] = Outcome(s, travel.ReportTravTimes(), "", found);
            // A walk that finishes no node but its root leaves the head of
            // an earlier queue, which may have been deleted since.
            if (travel.Root() != nullptr && travel.Root()->pushQueue() != nullptr) {
              for (const std::string& id : wuxtest::PopQueueIds(s.net)) outcomes[i] += id + " ";
            }
          } else if (kind <= 12) {
            const bool found = s.path.findMinPath(from, to, &ids, ordered);
            outcomes[i] = Outcome(s, s.path.ReportCVS(), s.path.get_status(), found);
          } else if (kind == 13) {
            const bool found = s.bounded.findMinPath(from, to, &ids, ordered);
            outcomes[i] = Outcome(s, s.bounded.ReportCVS(), s.bounded.get_status(), found);
          } else if (kind <= 15) {
            s.order.findMinMultiPath(from, to, ids);
            outcomes[i] = Outcome(s, s.order.ReportCVS(), s.order.get_status(), false);
          }
        }
        ASSERT_EQ(outcomes[0], outcomes[1]) << "round " << round << " step " << step;
        kept += a.CurrentSnapshot() != nullptr ? 1 : 0;
      }
    }
  }
  EXPECT_GT(searches, 1000);
  EXPECT_GT(kept, 300);
}

// The loops of a network that keeps its connections equal those of one
// that builds them for each search, through random changes of links and
// their restrictions.
TEST(KeptConnections, FindLoopsAsIfBuiltForEachSearch) {
  std::mt19937 random(4201);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  int loopsFound = 0;
  for (int round = 0; round < 100; ++round) {
    wuxtest::TestLoopNetwork a;
    RebuildingLoopNetwork b;
    TLoopTraverse walkA(&a);
    TLoopTraverse walkB(&b);
    const int nodes = pick(3, 8);
    int nextId = 1;
    auto node = [&] { return "N" + std::to_string(pick(1, nodes)); };
    for (int step = 0; step < 25; ++step) {
      const int kind = pick(0, 6);
      const Ids links = wuxtest::ListIds(a.LinkList());
      const std::string some =
          links.empty()
              ? ""
              : links[static_cast<std::size_t>(pick(0, static_cast<int>(links.size()) - 1))];
      if (kind <= 1 || some.empty()) {
        const std::string id = "L" + std::to_string(nextId++);
        const std::string n1 = node();
        const std::string n2 = node();
        a.Connect(id, n1, n2);
        b.Connect(id, n1, n2);
      } else if (kind == 2) {
        a.LinkList()->DeleteOne(some, false);
        b.LinkList()->DeleteOne(some, false);
      } else if (kind == 3) {
        const std::int32_t code = pick(-1, 2);
        a.LinkAt(some)->set_restrict(code);
        b.LinkAt(some)->set_restrict(code);
      } else if (kind == 4) {
        const int end = pick(1, 2);
        const std::string to = node();
        a.LinkAt(some)->set_NodeByKey(end, to);
        b.LinkAt(some)->set_NodeByKey(end, to);
      } else {
        walkA.CreateLoops();
        walkB.CreateLoops();
        ASSERT_EQ(LoopOutcome(walkA, a), LoopOutcome(walkB, b))
            << "round " << round << " step " << step;
        loopsFound += static_cast<int>(walkA.LoopList()->GetCount());
      }
    }
  }
  EXPECT_GT(loopsFound, 200);
}

// Links whose class has hooks of its own: each search still calls them on
// every link, also while the connections are kept, whichever hook the
// class replaces (the library's own empty hooks may be passed over).
template <int Which>
class CountingLink : public TestLink {
 public:
  using TestLink::TestLink;
  void InitForTraverse() override {
    if (Which == 0) ++calls;
    TestLink::InitForTraverse();
  }
  void ResetForTraverse() override {
    if (Which == 1) ++calls;
    TestLink::ResetForTraverse();
  }
  void set_loopPtr(TwuxLoop* loop) override {
    if (Which == 2) ++calls;
    TestLink::set_loopPtr(loop);
  }
  static int calls;
};
template <int Which>
int CountingLink<Which>::calls = 0;

template <int Which>
void ExpectHookCalledOnEveryLink() {
  using Link = CountingLink<Which>;
  wuxtest::TestNetworkOf<TwuxNetwork, wuxtest::TestNode, Link> net;
  for (int k = 0; k < 6; ++k)
    net.Connect("L" + std::to_string(k), "N" + std::to_string(k), "N" + std::to_string(k + 1));
  TTravTime travel(&net, nullptr);
  Link::calls = 0;
  for (int search = 0; search < 3; ++search) travel.MaxTravel("N0", 0);
  EXPECT_EQ(Link::calls, 3 * 6) << "hook " << Which;
  ASSERT_NE(net.CurrentSnapshot(), nullptr);
  const std::uint8_t replaced = Which == 0 ? ConnSnapshot::kIdleInit : ConnSnapshot::kIdleReset;
  for (std::uint8_t known : net.CurrentSnapshot()->known) EXPECT_EQ(known & replaced, 0);
}

// A node class with a reset and a push-queue setter of its own (which
// count their calls and do what the library's do).
class CountingNode : public wuxtest::TestNode {
 public:
  using wuxtest::TestNode::TestNode;
  void ResetForTraverse() override {
    ++resets;
    wuxtest::TestNode::ResetForTraverse();
  }
  void set_pushQueue(TNetNode* node) override {
    ++pushes;
    wuxtest::TestNode::set_pushQueue(node);
  }
  static int resets;
  static int pushes;
};
int CountingNode::resets = 0;
int CountingNode::pushes = 0;

// Such a class is known not to keep the library's steps: its own are called
// on every node, and the searches find what they find with the library's
// node class, connection flags included.
TEST(KeptConnections, ANodeClassHooksAreCalledOnEveryNode) {
  wuxtest::TestNetworkOf<TwuxNetwork, CountingNode, TestLink> own;
  TestNetwork plain;
  for (int k = 0; k < 6; ++k) {
    own.Connect("L" + std::to_string(k), "N" + std::to_string(k), "N" + std::to_string(k / 2));
    plain.Connect("L" + std::to_string(k), "N" + std::to_string(k), "N" + std::to_string(k / 2));
  }
  TTravTime ownTravel(&own, nullptr);
  TTravTime plainTravel(&plain, nullptr);
  CountingNode::resets = 0;
  CountingNode::pushes = 0;
  for (int search = 0; search < 3; ++search) {
    ownTravel.MaxTravel("N" + std::to_string(search), 0);
    plainTravel.MaxTravel("N" + std::to_string(search), 0);
    EXPECT_EQ(ownTravel.ReportTravTimes(), plainTravel.ReportTravTimes()) << search;
  }
  EXPECT_EQ(CountingNode::resets, 3 * 6);
  EXPECT_GT(CountingNode::pushes, 3 * 6);
  ASSERT_NE(own.CurrentSnapshot(), nullptr);
  EXPECT_FALSE(own.CurrentSnapshot()->plainNodeLinks);
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  // Where the compiler's layout is known, the library's steps are told
  // from a class's own.
  EXPECT_EQ(own.CurrentSnapshot()->nodeHooks, ConnSnapshot::kNodeInit | ConnSnapshot::kNodeConns);
  ASSERT_NE(plain.CurrentSnapshot(), nullptr);
  EXPECT_TRUE(plain.CurrentSnapshot()->plainNodeLinks);
  EXPECT_EQ(plain.CurrentSnapshot()->nodeHooks, ConnSnapshot::kNodeInit | ConnSnapshot::kNodeReset |
                                                    ConnSnapshot::kNodeSteps |
                                                    ConnSnapshot::kNodeConns);
  EXPECT_TRUE(plain.CurrentSnapshot()->NodeHooksInPlace());
#endif
}

// What the nodes of a network hold after a search: cursor, visit number,
// value, mark, push-queue link, and their connections' use flags.
template <class Network>
std::string NodeFields(Network& net) {
  auto linkOf = [](TNetConn* c) { return c != nullptr ? c->get_Link()->linkid() : "-"; };
  std::string text;
  const TNetNodeList nodes = net.NetNodeList();
  for (TNetNode* n = nodes.GetFirst(); n != nullptr; n = nodes.GetNext(n)) {
    TNetNode* pushed = n->pushQueue();
    text += n->nodeid() + " at " + linkOf(n->get_currused()) + " s" +
            std::to_string(n->get_segnum()) + " v" + std::to_string(n->get_travVal()) +
            (n->get_pathMark() ? "*" : "") + " >" + (pushed != nullptr ? pushed->nodeid() : "-") +
            " down " + linkOf(n->downConn()) + " |";
    for (TNetConn* c = n->get_connhead(); c != nullptr; c = c->nextConn())
      text += " " + linkOf(c) + ":" + std::to_string(c->get_useflag());
    text += "\n";
  }
  return text;
}

// The nodes' hooks taken in place leave every node as the hooks a node
// class replaces (calling the library's) leave it: random networks, each
// searched many times over by searches of every kind, the walking ones
// included.
TEST(KeptConnections, NodeHooksInPlaceLeaveNodesAsTheHooks) {
  std::mt19937 random(4343);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 200; ++round) {
    const std::mt19937 netState = random;
    TestNetwork plain;
    wuxtest::BuildRandomNetwork(random, plain);
    std::mt19937 copy = netState;
    wuxtest::TestNetworkOf<TwuxNetwork, CountingNode, TestLink> own;
    wuxtest::BuildRandomNetwork(copy, own);
    TTravTime plainTravel(&plain, nullptr);
    TTravTime ownTravel(&own, nullptr);
    WalkingTravTime plainWalk(&plain, nullptr);
    WalkingTravTime ownWalk(&own, nullptr);
    TMinPath plainPath(&plain, nullptr);
    TMinPath ownPath(&own, nullptr);
    const int nodeCount = static_cast<int>(plain.NodeList()->GetCount());
    for (int search = 0; search < 8; ++search) {
      const std::string from = "N" + std::to_string(pick(1, nodeCount));
      const std::string to = "N" + std::to_string(pick(1, nodeCount));
      const double max = pick(0, 2) * 1.5;
      switch (pick(0, 2)) {
        case 0:
          plainTravel.MaxTravel(from, max);
          ownTravel.MaxTravel(from, max);
          break;
        case 1:
          plainWalk.MaxTravel(from, max);
          ownWalk.MaxTravel(from, max);
          break;
        default:
          plainPath.findMinPath(from, to, nullptr, false);
          ownPath.findMinPath(from, to, nullptr, false);
          break;
      }
      ASSERT_EQ(NodeFields(plain), NodeFields(own)) << "round " << round << " search " << search;
    }
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    ASSERT_NE(plain.CurrentSnapshot(), nullptr);
    EXPECT_TRUE(plain.CurrentSnapshot()->NodeHooksInPlace());
#endif
  }
}

TEST(KeptConnections, ALinkClassHooksAreCalledOnEveryLink) {
  ExpectHookCalledOnEveryLink<0>();
  ExpectHookCalledOnEveryLink<1>();
  ExpectHookCalledOnEveryLink<2>();
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  // Where the compiler's layout is known, the test link's empty hooks are
  // passed over, and its own closure and restriction getters are told from
  // the library's status and value getters it keeps.
  TestNetwork net;
  net.Connect("L1", "A", "B");
  TTravTime(&net, nullptr).MaxTravel("A", 0);
  ASSERT_NE(net.CurrentSnapshot(), nullptr);
  EXPECT_EQ(net.CurrentSnapshot()->known.at(0),
            ConnSnapshot::kIdleInit | ConnSnapshot::kIdleReset | ConnSnapshot::kOwnStatus |
                ConnSnapshot::kOwnValue | ConnSnapshot::kOwnConns);
#endif
}

}  // namespace
