#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RecordingTraverse.h"
#include "TLoopTraverse.h"
#include "TNetConn.h"
#include "TestLoopNetworks.h"
#include "TwuxLoop.h"

namespace {

using wuxtest::TestLoopNetwork;
using Ids = std::vector<std::string>;
using LinkLoops = std::map<std::string, unsigned>;

std::string NodeName(TNetNode* node) {
  return node != nullptr ? node->nodeid() : "-";
}

std::string LoopName(TwuxLoop* loop) {
  return loop != nullptr ? std::to_string(loop->get_pathnum()) : "-";
}

// One loop as "number s<segment> <start>><target> <closing link> e:<entry
// node> in:<enclosing loop>".
std::string Row(TwuxLoop* loop) {
  TNetConn* close = loop->closeConn();
  return LoopName(loop) + " s" + std::to_string(loop->get_segnum()) + " " +
         NodeName(loop->startNode()) + ">" + NodeName(loop->targetNode()) + " " +
         (close != nullptr ? close->get_Link()->linkid() : "-") +
         " e:" + NodeName(loop->get_EntryNode()) + " in:" + LoopName(loop->get_Enclosed());
}

Ids LoopRows(TLoopTraverse& walk) {
  Ids rows;
  TwuxLoopList* loops = walk.LoopList();
  for (TwuxLoop* loop = loops->GetFirst(); loop != nullptr; loop = loops->GetNext(loop))
    rows.push_back(Row(loop));
  return rows;
}

// The number of the loop each link points to, 0 for none.
LinkLoops LinkLoopNumbers(TestLoopNetwork& net) {
  LinkLoops out;
  const TNetLinkList links = net.NetLinkList();
  for (TNetLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link)) {
    TwuxLoop* loop = link->get_loopPtr();
    out[link->linkid()] = loop != nullptr ? loop->get_pathnum() : 0;
  }
  return out;
}

Ids IntsectNodes(TestLoopNetwork& net) {
  Ids ids;
  const TNetNodeList nodes = net.NetNodeList();
  for (TNetNode* node = nodes.GetFirst(); node != nullptr; node = nodes.GetNext(node)) {
    if (node->get_LoopIntsect()) ids.push_back(node->nodeid());
  }
  return ids;
}

std::map<std::string, std::uint32_t> SegNums(TestLoopNetwork& net) {
  std::map<std::string, std::uint32_t> out;
  const TNetNodeList nodes = net.NetNodeList();
  for (TNetNode* node = nodes.GetFirst(); node != nullptr; node = nodes.GetNext(node))
    out[node->nodeid()] = node->get_segnum();
  return out;
}

// The segments as "number:start node".
Ids SegmentRows(TLoopTraverse& walk) {
  Ids rows;
  TNetSegmentList* segs = walk.SegList();
  for (TNetSegment* seg = segs->GetFirst(); seg != nullptr; seg = segs->GetNext(seg))
    rows.push_back(std::to_string(seg->get_segnum()) + ":" + NodeName(seg->startNode()));
  return rows;
}

// The loops a node's loop pointers refer to, by number (9999 when never
// numbered).
Ids LoopPtrs(TLoopNode* node) {
  Ids out;
  TLoopPtrList* list = node->LoopPtrList();
  for (TLoopPtr* p = list->GetFirstM(node->FirstLoopPtr()); p != nullptr; p = list->GetNext(p))
    out.push_back(LoopName(p->Loop()));
  return out;
}

// Records when a loop's entry node is set and cleared, and which loop
// encloses which, as the relations are made.
class RelationLog : public TLoopTraverse {
 public:
  using TLoopTraverse::TLoopTraverse;
  Ids log;

  // Logs the entry nodes the call changed, along other's enclosing chain.
  void set_EntryNode(TwuxLoop* loop, TwuxLoop* other, TLoopNode* node) override {
    std::vector<std::pair<TwuxLoop*, TLoopNode*>> before;
    for (TwuxLoop* l = other; l != nullptr && l != loop; l = l->get_Enclosed())
      before.emplace_back(l, l->get_EntryNode());
    TLoopTraverse::set_EntryNode(loop, other, node);
    for (const auto& [l, entry] : before) {
      if (l->get_EntryNode() != entry)
        log.push_back("entry " + LoopName(l) + "=" + NodeName(l->get_EntryNode()));
    }
  }
  void set_LoopRelation(TwuxLoop* loop, TwuxLoop* other) override {
    if (other->get_EntryNode() != nullptr) log.push_back("clear " + LoopName(other));
    TLoopTraverse::set_LoopRelation(loop, other);
  }
  void set_Enclosed(TwuxLoop* loop, TwuxLoop* enclosing) override {
    log.push_back("enclose " + LoopName(loop) + " in " + LoopName(enclosing));
    TLoopTraverse::set_Enclosed(loop, enclosing);
  }
};

struct LinkRow {
  const char* id;
  const char* node1;
  const char* node2;
  std::int32_t restriction = 0;
};

void Build(TestLoopNetwork& net, std::initializer_list<LinkRow> links) {
  for (const LinkRow& l : links) net.Connect(l.id, l.node1, l.node2, 1.0, l.restriction);
}

// A loop search over a network of the given links.
class LoopSearch : public ::testing::Test {
 protected:
  void Build(std::initializer_list<LinkRow> links) { ::Build(net, links); }
  void Run() { EXPECT_EQ(walk.CreateLoops(), 0); }
  TwuxLoop* Loop(unsigned number) {
    TwuxLoop* loop = nullptr;
    return walk.LoopList()->SearchList(number, &loop, nullptr) ? loop : nullptr;
  }

  TestLoopNetwork net;
  RelationLog walk{&net};
};

TEST_F(LoopSearch, AnEmptyNetworkOrANullRootMakesNoSegment) {
  Run();
  walk.Traverse(nullptr);
  EXPECT_EQ(walk.SegCount(), 0u);
  EXPECT_EQ(walk.LoopList()->GetCount(), 0u);
}

TEST_F(LoopSearch, ATreeHasSegmentsOnlyNumberedByTheirLowestNode) {
  Build({{"L1", "E", "C"}, {"L2", "D", "B"}, {"L3", "C", "A"}});
  Run();
  EXPECT_TRUE(LoopRows(walk).empty());
  EXPECT_EQ(SegmentRows(walk), (Ids{"1:A", "2:B"}));
  EXPECT_EQ(walk.SegCount(), 2u);
  EXPECT_EQ(SegNums(net), (std::map<std::string, std::uint32_t>{
                              {"A", 1}, {"B", 2}, {"C", 1}, {"D", 2}, {"E", 1}}));
  EXPECT_EQ(IntsectNodes(net), (Ids{"A", "B"}));
  EXPECT_EQ(LinkLoopNumbers(net), (LinkLoops{{"L1", 0}, {"L2", 0}, {"L3", 0}}));
}

TEST_F(LoopSearch, ATriangleIsOneLoopOfAllItsLinks) {
  Build({{"L1", "A", "B"}, {"L2", "B", "C"}, {"L3", "C", "A"}});
  Run();
  EXPECT_EQ(LoopRows(walk), Ids{"1 s1 C>A L3 e:- in:-"});
  EXPECT_EQ(LinkLoopNumbers(net), (LinkLoops{{"L1", 1}, {"L2", 1}, {"L3", 1}}));
  EXPECT_EQ(IntsectNodes(net), Ids{"A"});
  TwuxLoop* loop = Loop(1);
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->closeConn()->conNode(), net.NodeAt("A"));
  EXPECT_EQ(loop->startConn(), loop->closeConn()->oppConn());
  EXPECT_EQ(loop->endConn(), nullptr);  // the target is the root
  EXPECT_EQ(LoopPtrs(net.NodeAt("A")), Ids{"1"});
}

TEST_F(LoopSearch, AClosingLinkIsReportedFromOneEndOnly) {
  Build({{"L1", "A", "B"}, {"L2", "B", "C"}, {"L3", "C", "A"}});
  wuxtest::RecordingTraverseOf<TLoopTraverse> recording(&net);
  recording.CreateLoops();
  EXPECT_EQ(recording.CallsOf({"loopfound"}), Ids{"loopfound(L3>A,A)"});
  // No loop balance is counted.
  EXPECT_EQ(net.NodeAt("A")->get_loopcount(), 0);
  EXPECT_EQ(net.NodeAt("C")->get_loopcount(), 0);
  EXPECT_EQ(recording.LoopList()->GetCount(), 1u);
}

// Triangles A-B-C and B-D-C sharing B-C: the loop closed at B is numbered
// first and the one closed at A encloses it.
TEST_F(LoopSearch, TwoTrianglesSharingALink) {
  Build({{"L1", "A", "B"}, {"L2", "B", "C"}, {"L3", "B", "D"}, {"L4", "C", "A"}, {"L5", "D", "C"}});
  Run();
  EXPECT_EQ(LoopRows(walk), (Ids{"1 s1 D>B L3 e:- in:2", "2 s1 C>A L4 e:- in:-"}));
  EXPECT_EQ(LinkLoopNumbers(net),
            (LinkLoops{{"L1", 2}, {"L2", 1}, {"L3", 1}, {"L4", 2}, {"L5", 1}}));
  EXPECT_EQ(IntsectNodes(net), (Ids{"A", "B", "C"}));
  EXPECT_EQ(Loop(1)->endConn(), net.NodeAt("B")->downConn());
  // Loop 1's entry node is set to C, then cleared as loop 2's walk passes
  // loop 1's target B.
  EXPECT_EQ(walk.log, (Ids{"enclose 1 in 2", "entry 1=C", "clear 1"}));
}

// Three nested cycles on a ladder: A-B-C-D-E-F walked in that order, with
// rungs F-A, E-B and D-C closing loops at A, B and C. The innermost loop
// (closed at C) is numbered first; each is enclosed by the next, and the
// entry nodes set on the way are cleared once the walk reaches their
// targets.
TEST_F(LoopSearch, NestedCyclesAreEnclosedInward) {
  Build({{"P1", "A", "B"},
         {"P2", "B", "C"},
         {"P3", "C", "D"},
         {"P4", "D", "E"},
         {"P5", "E", "F"},
         {"R1", "F", "A"},
         {"R2", "E", "B"},
         {"R3", "D", "C"}});
  Run();
  EXPECT_EQ(LoopRows(walk),
            (Ids{"1 s1 D>C R3 e:- in:2", "2 s1 E>B R2 e:- in:3", "3 s1 F>A R1 e:- in:-"}));
  EXPECT_EQ(
      LinkLoopNumbers(net),
      (LinkLoops{
          {"P1", 3}, {"P2", 2}, {"P3", 1}, {"P4", 2}, {"P5", 3}, {"R1", 3}, {"R2", 2}, {"R3", 1}}));
  EXPECT_EQ(walk.log, (Ids{"enclose 1 in 2", "entry 1=D", "clear 1", "enclose 2 in 3", "entry 2=E",
                           "entry 1=D", "clear 1", "clear 2"}));
  EXPECT_EQ(IntsectNodes(net), (Ids{"A", "B", "C", "D", "E"}));
}

// When the link met is held by a loop already enclosed by another, the
// entry node goes to both, up the enclosing chain.
TEST(LoopRelations, AnEntryNodeGoesUpTheEnclosingChain) {
  TestLoopNetwork net;
  TLoopTraverse walk(&net);
  net.Connect("L1", "A", "B");
  walk.Prepare();
  TNetConn* conn = net.NodeAt("A")->get_connhead();
  TwuxLoop* inner = walk.createLoop(conn, net.NodeAt("B"));
  TwuxLoop* middle = walk.createLoop(conn, net.NodeAt("B"));
  TwuxLoop* outer = walk.createLoop(conn, net.NodeAt("B"));
  std::unique_ptr<TwuxLoop> owned[] = {std::unique_ptr<TwuxLoop>(inner),
                                       std::unique_ptr<TwuxLoop>(middle),
                                       std::unique_ptr<TwuxLoop>(outer)};
  inner->set_Enclosed(middle);
  walk.set_EntryNode(outer, inner, net.NodeAt("A"));
  EXPECT_EQ(inner->get_EntryNode(), net.NodeAt("A"));
  EXPECT_EQ(middle->get_EntryNode(), net.NodeAt("A"));
  EXPECT_EQ(middle->get_Enclosed(), outer);
  EXPECT_EQ(outer->get_EntryNode(), nullptr);
  EXPECT_TRUE(net.NodeAt("A")->get_LoopIntsect());

  // A loop with an entry node already stops the chain.
  inner->set_EntryNode(nullptr);
  walk.set_EntryNode(outer, inner, net.NodeAt("B"));
  EXPECT_EQ(inner->get_EntryNode(), net.NodeAt("B"));
  EXPECT_EQ(middle->get_EntryNode(), net.NodeAt("A"));
}

TEST_F(LoopSearch, LoopsAtOneTargetAreNumberedInTheOrderFound) {
  // From A the walk goes A, B, C, D; D closes back to A and to B, C closes
  // back to A.
  Build({{"L1", "A", "B"},
         {"L2", "B", "C"},
         {"L3", "C", "D"},
         {"L4", "D", "A"},
         {"L5", "D", "B"},
         {"L6", "C", "A"}});
  Run();
  EXPECT_EQ(LoopRows(walk),
            (Ids{"1 s1 D>B L5 e:- in:2", "2 s1 D>A L4 e:- in:3", "3 s1 C>A L6 e:- in:-"}));
  EXPECT_EQ(LinkLoopNumbers(net),
            (LinkLoops{{"L1", 2}, {"L2", 1}, {"L3", 1}, {"L4", 2}, {"L5", 1}, {"L6", 3}}));
  EXPECT_EQ(LoopPtrs(net.NodeAt("A")), (Ids{"2", "3"}));
  EXPECT_EQ(LoopPtrs(net.NodeAt("B")), Ids{"1"});
}

TEST_F(LoopSearch, ALoopInTheSecondPartHasItsSegment) {
  Build({{"L1", "A", "B"}, {"L2", "C", "D"}, {"L3", "D", "E"}, {"L4", "E", "C"}});
  Run();
  EXPECT_EQ(SegmentRows(walk), (Ids{"1:A", "2:C"}));
  EXPECT_EQ(LoopRows(walk), Ids{"1 s2 E>C L4 e:- in:-"});
}

TEST_F(LoopSearch, ASelfLoopAndParallelLinksAreLoops) {
  Build({{"L1", "A", "B"}, {"L2", "A", "B"}, {"L3", "B", "B"}});
  Run();
  EXPECT_EQ(LoopRows(walk), (Ids{"1 s1 B>B L3 e:- in:-", "2 s1 B>A L2 e:- in:-"}));
  EXPECT_EQ(LinkLoopNumbers(net), (LinkLoops{{"L1", 2}, {"L2", 2}, {"L3", 1}}));
  EXPECT_EQ(IntsectNodes(net), (Ids{"A", "B"}));
}

TEST_F(LoopSearch, ASelfLoopAtTheRootIsALoop) {
  Build({{"L1", "A", "A"}});
  Run();
  EXPECT_EQ(LoopRows(walk), Ids{"1 s1 A>A L1 e:- in:-"});
  EXPECT_EQ(LinkLoopNumbers(net), (LinkLoops{{"L1", 1}}));
}

// A walk from A reaches B and, after finishing B, C; C's one-way link to B
// closes a loop at a node already finished: it is never numbered.
TEST_F(LoopSearch, AOneWayCrossLinkClosesALoopNeverNumbered) {
  Build({{"L1", "A", "B"}, {"L2", "A", "C"}, {"L3", "C", "B", 1}});
  Run();
  EXPECT_TRUE(LoopRows(walk).empty());
  EXPECT_EQ(LinkLoopNumbers(net), (LinkLoops{{"L1", 0}, {"L2", 0}, {"L3", 0}}));
  EXPECT_EQ(LoopPtrs(net.NodeAt("B")), Ids{"9999"});
  EXPECT_TRUE(net.NodeAt("B")->get_LoopIntsect());
  // Searched again and destroyed: the sanitizers find no loop left.
  Run();
  EXPECT_EQ(LoopPtrs(net.NodeAt("B")), Ids{"9999"});
}

// A one-way link from a later segment into an earlier one: a loop at a
// node finished by the first walk.
TEST_F(LoopSearch, AOneWayLinkIntoAnEarlierSegmentIsNoLoop) {
  Build({{"L1", "B", "A", 1}, {"L2", "B", "C"}, {"L3", "C", "D"}, {"L4", "D", "B"}});
  Run();
  EXPECT_EQ(SegmentRows(walk), (Ids{"1:A", "2:B"}));
  EXPECT_EQ(LoopRows(walk), Ids{"1 s2 D>B L4 e:- in:-"});
  EXPECT_EQ(LoopPtrs(net.NodeAt("A")), Ids{"9999"});
  EXPECT_EQ(LinkLoopNumbers(net), (LinkLoops{{"L1", 0}, {"L2", 1}, {"L3", 1}, {"L4", 1}}));
}

// With one-way links a segment is what its start reaches that no earlier
// walk reached.
TEST_F(LoopSearch, OneWayLinksSplitSegmentsByReach) {
  Build({{"L1", "C", "A", 1}, {"L2", "B", "C", 1}, {"L3", "C", "D"}});
  Run();
  EXPECT_EQ(SegmentRows(walk), (Ids{"1:A", "2:B"}));
  EXPECT_EQ(SegNums(net),
            (std::map<std::string, std::uint32_t>{{"A", 1}, {"B", 2}, {"C", 2}, {"D", 2}}));
}

TEST_F(LoopSearch, SearchingAgainGivesTheSameResult) {
  Build({{"L1", "A", "B"}, {"L2", "B", "C"}, {"L3", "C", "A"}, {"L4", "D", "E"}});
  Run();
  const Ids rows = LoopRows(walk);
  const Ids segs = SegmentRows(walk);
  Run();
  EXPECT_EQ(LoopRows(walk), rows);
  EXPECT_EQ(SegmentRows(walk), segs);
  EXPECT_EQ(LoopPtrs(net.NodeAt("A")), Ids{"1"});
  EXPECT_EQ(IntsectNodes(net), (Ids{"A", "D"}));
}

TEST_F(LoopSearch, ResetDeletesLoopsSegmentsAndTheirMarks) {
  Build({{"L1", "A", "B"}, {"L2", "B", "A"}});
  Run();
  ASSERT_EQ(walk.LoopList()->GetCount(), 1u);
  walk.ResetForTraverse();
  EXPECT_EQ(walk.LoopList()->GetCount(), 0u);
  EXPECT_EQ(walk.SegCount(), 0u);
  EXPECT_TRUE(IntsectNodes(net).empty());
  EXPECT_TRUE(LoopPtrs(net.NodeAt("A")).empty());
  EXPECT_EQ(LinkLoopNumbers(net), (LinkLoops{{"L1", 0}, {"L2", 0}}));
}

TEST(LoopNodeAndLink, ResetRules) {
  TestLoopNetwork net;
  wuxtest::TestLoopLink* link = net.Connect("L1", "A", "B");
  wuxtest::TestLoopNode* node = net.NodeAt("A");
  TwuxLoop loop(nullptr, node);

  link->set_loopPtr(&loop);
  link->InitForTraverse();
  EXPECT_EQ(link->get_loopPtr(), nullptr);
  link->set_loopPtr(&loop);
  link->ResetForTraverse();
  EXPECT_EQ(link->get_loopPtr(), nullptr);

  node->set_LoopIntsect(true);
  node->AddLoopPtr(&loop);
  node->InitForTraverse();
  EXPECT_TRUE(node->LoopIntsect());
  EXPECT_EQ(LoopPtrs(node), Ids{"9999"});
  node->ResetForTraverse();
  EXPECT_FALSE(node->LoopIntsect());
  EXPECT_FALSE(node->get_LoopIntsect());
  EXPECT_TRUE(LoopPtrs(node).empty());
}

TEST(LoopNodeAndLink, AllNodesShareOneLoopPointerList) {
  TestLoopNetwork net;
  net.Place("A", 0, 0);
  net.Place("B", 1, 0);
  EXPECT_NE(TLoopNode::loopPtrList(), nullptr);
  EXPECT_EQ(net.NodeAt("A")->LoopPtrList(), TLoopNode::loopPtrList());
  EXPECT_EQ(net.NodeAt("B")->LoopPtrList(), TLoopNode::loopPtrList());
}

// A triangle closed at A, a loop through the default node closed at A, a
// loop closed at the default node and a one-way cross link closing a loop
// at B, which is never numbered.
TEST(LoopTraverseLifetime, DestroyingTheTraversalTakesBackItsLoopPointers) {
  TestLoopNetwork net;
  // Unset ends are the default node.
  Build(net, {{"L1", "A", "B"},
              {"L2", "B", "C"},
              {"L3", "C", "A"},
              {"L4", "A", "D"},
              {"L5", "D", "B", 1},
              {"L6", "D", ""},
              {"L7", "", "A"},
              {"L8", "", "E"},
              {"L9", "E", ""}});
  auto* def = static_cast<TLoopNode*>(net.get_defaultNode());
  {
    TLoopTraverse walk(&net);
    walk.CreateLoops();
    ASSERT_EQ(walk.LoopList()->GetCount(), 3u);
    ASSERT_EQ(LoopPtrs(net.NodeAt("A")), (Ids{"2", "3"}));
    ASSERT_EQ(LoopPtrs(net.NodeAt("B")), Ids{"9999"});
    ASSERT_EQ(LoopPtrs(def), Ids{"1"});
  }
  for (const auto& [id, number] : LinkLoopNumbers(net)) EXPECT_EQ(number, 0u) << id;
  for (const char* id : {"A", "B", "C", "D", "E"})
    EXPECT_TRUE(LoopPtrs(net.NodeAt(id)).empty()) << id;
  EXPECT_TRUE(LoopPtrs(def).empty());
}

TEST(FindOuterLoop, FollowsTheEnclosingChain) {
  // a in b in c; d on its own; e and f enclose each other.
  TwuxLoop a(nullptr, nullptr), b(nullptr, nullptr), c(nullptr, nullptr), d(nullptr, nullptr),
      e(nullptr, nullptr), f(nullptr, nullptr);
  a.set_Enclosed(&b);
  b.set_Enclosed(&c);
  e.set_Enclosed(&f);
  f.set_Enclosed(&e);
  struct Case {
    TwuxLoop* from;
    TwuxLoop* outer;
    TwuxLoop* expected;
  };
  const Case cases[] = {
      {&a, &a, nullptr}, {&a, &b, &a},      {&a, &c, &b},      {&b, &c, &b}, {&a, &d, nullptr},
      {&c, &a, nullptr}, {&e, &a, nullptr}, {&e, &e, nullptr}, {&e, &f, &e}, {&f, &f, nullptr},
  };
  for (const Case& test : cases) EXPECT_EQ(test.from->findouterloop(test.outer), test.expected);
}

TEST(LoopNumbers, AreKeptUntilNumberedByTheList) {
  TestLoopNetwork net;
  TLoopTraverse walk(&net);
  TwuxLoop* loop = walk.createLoop(nullptr, nullptr);
  EXPECT_EQ(loop->get_pathnum(), 9999u);
  EXPECT_EQ(loop->startConn(), nullptr);
  EXPECT_EQ(loop->startNode(), nullptr);
  EXPECT_EQ(loop->endConn(), nullptr);
  ASSERT_TRUE(walk.LoopList()->PushAuto(loop));
  EXPECT_EQ(loop->get_pathnum(), 1u);
}

// Independent checks on random small networks of two-way links: every link
// on a cycle (one whose removal keeps its ends connected) and no other
// points to a loop; there are links - nodes + parts loops; segments are the
// connected parts, numbered by their lowest node; a loop is enclosed only
// by a loop numbered after it.
class RandomNetworks : public ::testing::TestWithParam<unsigned> {};

// Whether a and b are connected without the link numbered skip.
bool Connected(const std::vector<std::pair<int, int>>& links, int n, int a, int b, int skip) {
  std::vector<int> part(n);
  for (int i = 0; i < n; ++i) part[i] = i;
  bool changed = true;
  while (changed) {
    changed = false;
    for (int l = 0; l < static_cast<int>(links.size()); ++l) {
      if (l == skip) continue;
      const int lo = std::min(part[links[l].first], part[links[l].second]);
      for (int end : {links[l].first, links[l].second}) {
        if (part[end] != lo) {
          part[end] = lo;
          changed = true;
        }
      }
    }
  }
  return part[a] == part[b];
}

TEST_P(RandomNetworks, LoopsCoverTheCyclesExactly) {
  std::mt19937 random(GetParam());
  const int n = 3 + static_cast<int>(random() % 10);
  const int m = static_cast<int>(random() % (2 * n));
  std::vector<std::pair<int, int>> links;
  TestLoopNetwork net;
  auto id = [](int i) { return "N" + std::to_string(i); };
  for (int i = 0; i < n; ++i) net.Place(id(i), i, 0);
  for (int l = 0; l < m; ++l) {
    const int a = static_cast<int>(random() % n);
    const int b = static_cast<int>(random() % n);
    links.emplace_back(a, b);
    net.Connect("L" + std::to_string(l), id(a), id(b));
  }
  TLoopTraverse walk(&net);
  walk.CreateLoops();

  int parts = 0;
  for (int i = 0; i < n; ++i) {
    bool lowest = true;
    for (int j = 0; j < i; ++j) lowest = lowest && !Connected(links, n, i, j, -1);
    if (!lowest) continue;
    ++parts;
    EXPECT_EQ(net.NodeAt(id(i))->get_segnum(), static_cast<std::uint32_t>(parts));
    for (int j = i + 1; j < n; ++j) {
      if (Connected(links, n, i, j, -1)) {
        EXPECT_EQ(net.NodeAt(id(j))->get_segnum(), static_cast<std::uint32_t>(parts));
      }
    }
  }
  EXPECT_EQ(walk.SegCount(), static_cast<std::uint32_t>(parts));
  EXPECT_EQ(walk.LoopList()->GetCount(), static_cast<std::uint32_t>(m - n + parts));

  for (int l = 0; l < m; ++l) {
    const bool onCycle = Connected(links, n, links[l].first, links[l].second, l);
    TwuxLoop* loop = net.LinkAt("L" + std::to_string(l))->get_loopPtr();
    EXPECT_EQ(loop != nullptr, onCycle) << "L" << l;
  }
  TwuxLoopList* loops = walk.LoopList();
  for (TwuxLoop* loop = loops->GetFirst(); loop != nullptr; loop = loops->GetNext(loop)) {
    if (TwuxLoop* outer = loop->get_Enclosed()) {
      EXPECT_GT(outer->get_pathnum(), loop->get_pathnum());
    }
    EXPECT_EQ(loop->get_EntryNode(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomNetworks, ::testing::Range(1u, 41u));

}  // namespace
