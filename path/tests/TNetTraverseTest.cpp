/*
 * Tests the depth-first network walk through RecordingTraverse, which logs each hook it calls.
 * Walk resets the walker, traverses from a root and returns the logged calls of chosen hooks. The
 * tests check the order in which links are tried and nodes are pushed and popped, and how loops
 * and one-way, closed or unset links are handled. They also check what the walk leaves behind:
 * push and pop queues, visit numbers, loop counts and each node's down node and link.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "RecordingTraverse.h"
#include "TestNetworks.h"

namespace {

using wuxtest::RecordingTraverse;
using wuxtest::TestNetwork;
using Ids = std::vector<std::string>;

// The calls of one walk, visit numbers left out.
Ids Walk(RecordingTraverse& walk, TNetNode* root) {
  // Calls and walk state are cleared before each Traverse, so a walk run twice on the same object
  // logs only its own calls.
  walk.calls.clear();
  walk.ResetForTraverse();
  walk.Traverse(root);
  // Only these hooks are kept; visit-number calls such as get_segNum are read separately with
  // CallsOf.
  return walk.CallsOf({"pushnode", "popnode", "findconn", "setdownconn", "loopfound", "fgnfound",
                       "before_push", "after_push", "before_pop", "removePushQueue"});
}

TEST(Traverse, ANullRootLeavesEverythingAlone) {
  TestNetwork net;
  net.Connect("L1", "A", "B");
  RecordingTraverse walk(&net);
  walk.Prepare();
  EXPECT_TRUE(Walk(walk, nullptr).empty());
  EXPECT_EQ(walk.Root(), nullptr);
  // No node is visited, so A's visit number stays 0.
  EXPECT_EQ(net.NodeAt("A")->get_segnum(), 0u);
}

TEST(Traverse, ARootWithoutPermittedLinksEndsAtOnce) {
  TestNetwork net;
  // The last argument -1 forbids travel from A along L1, so A is pushed but finds no link.
  net.Connect("L1", "A", "B", 1.0, -1);
  RecordingTraverse walk(&net);
  walk.Prepare();
  EXPECT_EQ(Walk(walk, net.NodeAt("A")), (Ids{"after_push(A)", "findconn(A)=-", "before_pop(A)"}));
  EXPECT_EQ(walk.PushQueue(), Ids{"A"});
  EXPECT_EQ(walk.PushTail(), net.NodeAt("A"));
  // The root is in the push queue but not in the pop queue, as the triangle walk also shows.
  EXPECT_TRUE(wuxtest::PopQueueIds(net).empty());
  EXPECT_EQ(net.NodeAt("A")->get_segnum(), 1u);
  EXPECT_EQ(net.NodeAt("B")->get_segnum(), 0u);
}

TEST(Traverse, OneWayLinksAreTakenOnlyForward) {
  TestNetwork net;
  net.Connect("L1", "A", "B", 1.0, 1);
  net.Connect("L2", "C", "B", 1.0, 1);
  RecordingTraverse walk(&net);
  walk.Prepare();
  Walk(walk, net.NodeAt("A"));
  EXPECT_EQ(walk.PushQueue(), (Ids{"A", "B"}));
  EXPECT_EQ(wuxtest::PopQueueIds(net), Ids{"B"});
  EXPECT_EQ(net.NodeAt("C")->get_segnum(), 0u);
  // B records A as the node it was reached from.
  EXPECT_EQ(net.NodeAt("B")->downnode(), net.NodeAt("A"));

  Walk(walk, net.NodeAt("C"));
  EXPECT_EQ(walk.PushQueue(), (Ids{"C", "B"}));
  // From C, reaching A would mean taking L1 from B back to A against its direction, so A stays
  // unvisited.
  EXPECT_EQ(net.NodeAt("A")->get_segnum(), 0u);
}

TEST(Traverse, ATemporarilyClosedLinkIsNotTaken) {
  TestNetwork net;
  net.Connect("L1", "A", "B");
  net.Connect("L2", "A", "C")->set_tempClosed(true);
  RecordingTraverse walk(&net);
  walk.Prepare();
  Walk(walk, net.NodeAt("A"));
  EXPECT_EQ(walk.PushQueue(), (Ids{"A", "B"}));
}

TEST(Traverse, TriesLinksInNaturalIdOrderIgnoringCase) {
  TestNetwork net;
  net.Connect("l10", "A", "B");
  net.Connect("L2", "A", "C");
  RecordingTraverse walk(&net);
  walk.Prepare();
  Walk(walk, net.NodeAt("A"));
  // Natural order compares the numbers, so L2 comes before l10. Each branch is walked to its end
  // before A's next link is tried.
  EXPECT_EQ(walk.CallsOf({"findconn"}),
            (Ids{"findconn(A)=L2>C", "findconn(C)=-", "findconn(A)=l10>B", "findconn(B)=-",
                 "findconn(A)=-"}));
  EXPECT_EQ(walk.PushQueue(), (Ids{"A", "C", "B"}));
}

// A, B, C joined by two-way links L1 (A-B), L2 (B-C) and L3 (C-A).
class Triangle : public ::testing::Test {
 protected:
  Triangle() : walk(&net) {
    net.Connect("L1", "A", "B");
    net.Connect("L2", "B", "C");
    net.Connect("L3", "C", "A");
    walk.Prepare();
  }
  std::map<std::string, std::int32_t> Balances() {
    std::map<std::string, std::int32_t> out;
    for (const char* id : {"A", "B", "C"}) out[id] = net.NodeAt(id)->get_loopcount();
    return out;
  }
  TestNetwork net;
  RecordingTraverse walk;
};

TEST_F(Triangle, WalksDepthFirstAndReportsTheClosingLinkFromBothEnds) {
  // The closing link L3 is reported as a loop twice, from C toward A and later from A toward C,
  // and neither end is pushed again.
  EXPECT_EQ(Walk(walk, net.NodeAt("A")),
            (Ids{"after_push(A)",     "findconn(A)=L1>B",  "pushnode(A,L1>B)",  "before_push(L1>B)",
                 "setdownconn(L1>B)", "after_push(B)",     "findconn(B)=L2>C",  "pushnode(B,L2>C)",
                 "before_push(L2>C)", "setdownconn(L2>C)", "after_push(C)",     "findconn(C)=L3>A",
                 "pushnode(C,L3>A)",  "before_push(L3>A)", "loopfound(L3>A,A)", "findconn(C)=-",
                 "popnode(C)",        "before_pop(C)",     "findconn(B)=-",     "popnode(B)",
                 "before_pop(B)",     "findconn(A)=L3>C",  "pushnode(A,L3>C)",  "before_push(L3>C)",
                 "loopfound(L3>C,C)", "findconn(A)=-",     "before_pop(A)"}));
  // After one walk the loop counts stand at A 1, B 1, C 0.
  EXPECT_EQ(Balances(), (std::map<std::string, std::int32_t>{{"A", 1}, {"B", 1}, {"C", 0}}));
  EXPECT_EQ(walk.PushQueue(), (Ids{"A", "B", "C"}));
  EXPECT_EQ(wuxtest::PopQueueIds(net), (Ids{"C", "B"}));
  // The root has no down connection; every other node keeps the link it was first entered by.
  EXPECT_EQ(net.NodeAt("A")->downConn(), nullptr);
  EXPECT_EQ(net.NodeAt("C")->downnode(), net.NodeAt("B"));
  EXPECT_EQ(net.NodeAt("C")->downConn()->get_Link(), net.LinkAt("L2"));
  // Stamped by the visit number.
  EXPECT_EQ(walk.CallsOf({"get_segNum"}).size(), 3u);
}

TEST_F(Triangle, AnotherWalkAfterAResetRepeatsItAndThePopQueueKeepsEachNodeOnce) {
  Walk(walk, net.NodeAt("A"));
  Walk(walk, net.NodeAt("A"));
  EXPECT_EQ(walk.PushQueue(), (Ids{"A", "B", "C"}));
  EXPECT_EQ(wuxtest::PopQueueIds(net), (Ids{"C", "B"}));
  EXPECT_EQ(Balances(), (std::map<std::string, std::int32_t>{{"A", 1}, {"B", 1}, {"C", 0}}));

  // The root B is not finished, so it keeps its place from the runs before.
  Walk(walk, net.NodeAt("B"));
  EXPECT_EQ(walk.PushQueue(), (Ids{"B", "A", "C"}));
  EXPECT_EQ(wuxtest::PopQueueIds(net), (Ids{"B", "C", "A"}));
  // After Prepare2 the pop queue holds only this walk's A and B, with nothing from the earlier
  // walks.
  walk.Prepare2();
  Walk(walk, net.NodeAt("C"));
  EXPECT_EQ(wuxtest::PopQueueIds(net), (Ids{"A", "B"}));
}

TEST(Traverse, ANodeEnteredAgainWhileTheTailStaysTheTail) {
  TestNetwork net;
  net.Connect("L1", "A", "X");
  net.Connect("L2", "A", "X");
  RecordingTraverse walk(&net);
  // reenterFinished lets the walk enter a finished node again by another link.
  walk.reenterFinished = true;
  walk.Prepare();
  Walk(walk, net.NodeAt("A"));
  EXPECT_EQ(walk.CallsOf({"after_push", "removePushQueue"}),
            (Ids{"after_push(A)", "after_push(X)", "after_push(X)"}));
  EXPECT_EQ(walk.PushQueue(), (Ids{"A", "X"}));
  EXPECT_EQ(walk.PushTail(), net.NodeAt("X"));
  EXPECT_EQ(wuxtest::PopQueueIds(net), Ids{"X"});
}

TEST(Traverse, ANodeEnteredAgainMovesToTheEndOfThePushQueue) {
  TestNetwork net;
  net.Connect("L1", "A", "B");
  net.Connect("L2", "A", "C");
  net.Connect("L4", "C", "D");
  net.Connect("L5", "C", "B", 1.0, 1);
  RecordingTraverse walk(&net);
  walk.reenterFinished = true;
  walk.Prepare();
  Walk(walk, net.NodeAt("A"));
  // A goes to B and B finishes. A then goes to C, C to D, and D finishes. One-way L5 then
  // re-enters B from C, which removes B from the push queue and appends it.
  EXPECT_EQ(walk.CallsOf({"after_push", "removePushQueue"}),
            (Ids{"after_push(A)", "after_push(B)", "after_push(C)", "after_push(D)",
                 "after_push(B)", "removePushQueue(B)"}));
  EXPECT_EQ(walk.PushQueue(), (Ids{"A", "C", "D", "B"}));
  EXPECT_EQ(walk.PushTail(), net.NodeAt("B"));
  // B finished twice, D in between: B stands once, at its last place.
  EXPECT_EQ(wuxtest::PopQueueIds(net), (Ids{"D", "B", "C"}));
}

TEST(Traverse, ALinkFromANodeToItselfIsALoopThatBalancesAtTheNode) {
  TestNetwork net;
  net.Connect("L1", "A", "A");
  net.Connect("L2", "A", "B");
  RecordingTraverse walk(&net);
  walk.Prepare();
  walk.Prepare();
  Walk(walk, net.NodeAt("A"));
  // A link whose two ends are both A is reported as one loop and leaves A's loop count at 0.
  EXPECT_EQ(walk.CallsOf({"loopfound"}), Ids{"loopfound(L1>A,A)"});
  EXPECT_EQ(net.NodeAt("A")->get_loopcount(), 0);
  EXPECT_EQ(walk.PushQueue(), (Ids{"A", "B"}));
}

TEST(Traverse, AnUnsetEndLeadsToTheDefaultNodeAlsoAfterANewPreparation) {
  TestNetwork net;
  // An empty end id makes the link end at the network's default node, which the walk visits like
  // any other node.
  net.Connect("L1", "A", "");
  net.Connect("L2", "", "B");
  RecordingTraverse walk(&net);
  for (int round = 0; round < 2; ++round) {
    walk.Prepare();
    Walk(walk, net.NodeAt("A"));
    EXPECT_EQ(walk.PushQueue(), (Ids{"A", "default", "B"})) << round;
    // A fresh Prepare before the second round gives the same walk through the default node.
    EXPECT_EQ(wuxtest::PopQueueIds(net), (Ids{"B", "default"})) << round;
  }
  auto* def = static_cast<TNetNode*>(net.get_defaultNode());
  EXPECT_EQ(def->downnode(), net.NodeAt("A"));
  // A reset clears the default node too.
  walk.ResetForTraverse();
  EXPECT_EQ(def->get_segnum(), 0u);
  EXPECT_EQ(def->downConn(), nullptr);
}

}  // namespace
