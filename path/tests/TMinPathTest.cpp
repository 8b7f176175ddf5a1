#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "PathOracle.h"
#include "RandomNetworks.h"
#include "RecordingMessenger.h"
#include "RoadGrid.h"
#include "TMinPath.h"
#include "TNetConn.h"
#include "TNetLink.h"
#include "TTempNodeFuncs.h"
#include "TestNetworks.h"

namespace {

using wuxtest::RecordingMessenger;
using wuxtest::TestNetwork;
using Ids = std::vector<std::string>;

const std::string kHead = "WuxGISnet Output\nMinimum Path for Network: roads\n";
const std::string kColumns = "Element Type, Element ID, Direction, Distance\n";

// A subclass: it gets the walk itself, hook by hook.
class WalkingMinPath : public TMinPath {
 public:
  using TMinPath::TMinPath;
};

// The path report with its total and rows.
std::string Report(const std::string& total, const std::string& rows) {
  return kHead + "Total Distance: " + total + "\n" + kColumns + rows;
}

// Two-way links, each named from its node 1 to its node 2:
//   L1  S-M   value 1      L2  T1-M  value 1 (so S-M-T1 is 2)
//   L3  S-T2  value 3      L4  T2-E  value 1
class MinPath : public ::testing::Test {
 protected:
  MinPath() : search(&net, &messages) {
    net.set_id("roads");
    net.Place("S", 0, 0);
    net.Place("M", 1, 0);
    net.Place("T1", 2, 0);
    net.Place("T2", -3, 0);
    net.Place("E", -3, 1);
    net.Connect("L1", "S", "M", 1);
    net.Connect("L2", "T1", "M", 1);
    net.Connect("L3", "S", "T2", 3);
    net.Connect("L4", "T2", "E", 1);
  }

  TestNetwork net;
  RecordingMessenger messages;
  TMinPath search;
};

TEST_F(MinPath, NearestFirstWithoutAnEndLeg) {
  Ids targets{"T2", "T1"};
  EXPECT_TRUE(search.findMinPath("S", "[None]", &targets, false));
  EXPECT_EQ(search.ReportCVS(), Report("7",
                                       "Node, S, 0\nLink, L1, -1, 1\nLink, L2, 1, 1\n"
                                       "Node, T1, 0\nLink, L2, -1, 1\nLink, L1, 1, 1\n"
                                       "Link, L3, -1, 3\nNode, T2, 0\n"));
  EXPECT_EQ(search.get_status(), "");
  EXPECT_EQ(targets, (Ids{"T2", "T1"}));
  EXPECT_TRUE(messages.records().empty());
}

TEST_F(MinPath, NearestFirstThenTheEnd) {
  Ids targets{"T2", "T1"};
  EXPECT_TRUE(search.findMinPath("S", "E", &targets, false));
  EXPECT_EQ(search.ReportCVS(), Report("8",
                                       "Node, S, 0\nLink, L1, -1, 1\nLink, L2, 1, 1\n"
                                       "Node, T1, 0\nLink, L2, -1, 1\nLink, L1, 1, 1\n"
                                       "Link, L3, -1, 3\nNode, T2, 0\n"
                                       "Link, L4, -1, 1\nNode, E, 0\n"));
}

TEST_F(MinPath, TheNearestEndStopsAtTheFirstTargetEvenInTheGivenOrder) {
  Ids targets{"T2", "T1"};
  EXPECT_TRUE(search.findMinPath("S", "[Nearest]", &targets, true));
  EXPECT_EQ(search.ReportCVS(),
            Report("2", "Node, S, 0\nLink, L1, -1, 1\nLink, L2, 1, 1\nNode, T1, 0\n"));
  // The caller's targets are left as they are.
  EXPECT_EQ(targets, (Ids{"T2", "T1"}));
}

TEST_F(MinPath, TheGivenOrderSkipsAnUnreachableTargetAndEmptiesTheTargets) {
  net.Place("Z", 9, 9);
  net.Connect("L9", "Z", "E", 1, 1);  // into E only
  Ids targets{"T2", "Z", "T1"};
  EXPECT_TRUE(search.findMinPath("S", "[None]", &targets, true));
  EXPECT_TRUE(targets.empty());
  EXPECT_EQ(search.get_status(), "Z");
  EXPECT_EQ(search.ReportCVS(), Report("8",
                                       "Node, S, 0\nLink, L3, -1, 3\nNode, T2, 0\n"
                                       "Link, L3, 1, 3\nLink, L1, -1, 1\nLink, L2, 1, 1\n"
                                       "Node, T1, 0\n"));
}

TEST_F(MinPath, TheGivenOrderThenTheEnd) {
  Ids targets{"T2", "T1"};
  EXPECT_TRUE(search.findMinPath("S", "E", &targets, true));
  EXPECT_TRUE(targets.empty());
  EXPECT_EQ(search.ReportCVS(), Report("14",
                                       "Node, S, 0\nLink, L3, -1, 3\nNode, T2, 0\n"
                                       "Link, L3, 1, 3\nLink, L1, -1, 1\nLink, L2, 1, 1\n"
                                       "Node, T1, 0\nLink, L2, -1, 1\nLink, L1, 1, 1\n"
                                       "Link, L3, -1, 3\nLink, L4, -1, 1\nNode, E, 0\n"));
}

// T1, reached on the way, is not named.
TEST_F(MinPath, TargetsNotFoundAreJoinedInTheStatus) {
  net.Place("Y", 8, 8);
  net.Place("Z", 9, 9);
  net.Connect("L8", "Y", "Z", 1);
  Ids targets{"Y", "T1", "Z"};
  EXPECT_FALSE(search.findMinPath("S", "[None]", &targets, false));
  EXPECT_EQ(search.get_status(), "Y, Z");
  // In the given order each unreachable target is named as its leg fails.
  targets = {"Y", "T1", "Z"};
  EXPECT_FALSE(search.findMinPath("S", "[None]", &targets, true));
  EXPECT_EQ(search.get_status(), "Y, Z");
}

TEST_F(MinPath, UnknownIdsAreReportedThroughTheMessenger) {
  Ids targets{"Q1", "Q2"};
  EXPECT_FALSE(search.findMinPath("S", "E", &targets, false));
  EXPECT_EQ(search.get_status(), "No existing target nodes");
  EXPECT_EQ(messages.texts(), (Ids{"Node not found: Q1", "Node not found: Q2"}));
  for (const auto& record : messages.records()) EXPECT_EQ(record.caption, "");
  EXPECT_EQ(search.ReportCVS(), Report("0", ""));

  messages.clear();
  EXPECT_FALSE(search.findMinPath("Nowhere", "E", nullptr, false));
  EXPECT_EQ(messages.texts(), Ids{"Node not found: Nowhere"});
  EXPECT_EQ(search.get_status(), "");
}

TEST_F(MinPath, DirectionsFollowTheLinksEnds) {
  // L1 is travelled from its node 1 to its node 2, L2 from node 2 to node 1.
  EXPECT_TRUE(search.findMinPath("S", "T1", nullptr, false));
  EXPECT_EQ(search.ReportCVS(),
            Report("2", "Node, S, 0\nLink, L1, -1, 1\nLink, L2, 1, 1\nNode, T1, 0\n"));
}

TEST_F(MinPath, WritePathListsTheLinks) {
  search.findMinPath("S", "E", nullptr, false);
  search.writePath();
  ASSERT_EQ(messages.records().size(), 1u);
  EXPECT_EQ(messages.records()[0].text, "L3, L4, ");
  EXPECT_EQ(messages.records()[0].caption, "");
}

TEST_F(MinPath, TheReportUsesTheLinksCurrentValues) {
  search.findMinPath("S", "E", nullptr, false);
  net.LinkAt("L4")->set_value(2.5);
  EXPECT_EQ(search.ReportCVS(),
            Report("4", "Node, S, 0\nLink, L3, -1, 3\nLink, L4, -1, 2.5\nNode, E, 0\n"));
}

TEST(MinPathMessenger, ANullMessengerIsSilent) {
  TestNetwork net;
  net.Connect("L1", "A", "B");
  TMinPath search(&net, nullptr);
  EXPECT_TRUE(search.findMinPath("A", "B", nullptr, false));
  search.writePath();
  EXPECT_FALSE(search.findMinPath("A", "Q", nullptr, false));
}

// The walk closes a dead end to its parent for the rest of the search and
// marks the way from the target back to the start.
TEST(MinPathWalk, ClosesDeadEndsAndMarksTheWayToTheTarget) {
  TestNetwork net;
  net.Connect("L1", "S", "A");
  net.Connect("L2", "S", "M");
  net.Connect("L3", "M", "T");
  WalkingMinPath search(&net, nullptr);
  EXPECT_TRUE(search.findOnePath("S", "T"));
  TNetNode* s = net.NodeAt("S");
  EXPECT_EQ(s->get_connhead()->get_Link()->linkid(), "L1");
  EXPECT_EQ(s->get_connhead()->get_useflag(), 2);
  EXPECT_EQ(s->get_connhead()->nextConn()->get_useflag(), 0);
  EXPECT_FALSE(net.NodeAt("A")->get_pathMark());
  for (const char* id : {"S", "M", "T"}) EXPECT_TRUE(net.NodeAt(id)->get_pathMark()) << id;
}

// Two equal ways around a square to C: the one reached last (through D)
// is saved.
TEST(MinPathTies, OfEqualPathsTheLastReachedIsSaved) {
  TestNetwork net;
  net.set_id("roads");
  net.Connect("L1", "A", "B");
  net.Connect("L2", "B", "C");
  net.Connect("L3", "C", "D");
  net.Connect("L4", "D", "A");
  TMinPath search(&net, nullptr);
  EXPECT_TRUE(search.findMinPath("A", "C", nullptr, false));
  EXPECT_EQ(search.ReportCVS(),
            Report("2", "Node, A, 0\nLink, L4, 1, 1\nLink, L3, 1, 1\nNode, C, 0\n"));
}

// T1 is reached at 1 and bounds the search; T2 is reached beyond the bound
// (from X at 1, at 6) and must not replace it, or nearest first would lead
// to T2 first.
TEST(MinPathBound, ATargetBeyondTheBoundIsNotFound) {
  TestNetwork net;
  net.set_id("roads");
  net.Connect("L1", "A", "T1", 1);
  net.Connect("L2", "A", "X", 1);
  net.Connect("L3", "X", "T2", 5);
  TMinPath search(&net, nullptr);
  Ids targets{"T2", "T1"};
  EXPECT_TRUE(search.findMinPath("A", "[Nearest]", &targets, false));
  EXPECT_EQ(search.ReportCVS(), Report("1", "Node, A, 0\nLink, L1, -1, 1\nNode, T1, 0\n"));
  EXPECT_TRUE(search.maxFlag());
  EXPECT_EQ(search.get_max(), 1.0);
}

// A zero link from A to T1 bounds the search at 0: T2 at 1 is farther.
TEST(MinPathBound, ATargetFoundAtZeroBoundsTheSearch) {
  TestNetwork net;
  net.set_id("roads");
  net.Connect("L1", "A", "T1", 0);
  net.Connect("L2", "A", "T2", 1);
  TMinPath search(&net, nullptr);
  Ids targets{"T2", "T1"};
  EXPECT_TRUE(search.findMinPath("A", "[Nearest]", &targets, false));
  EXPECT_EQ(search.ReportCVS(), Report("0", "Node, A, 0\nLink, L1, -1, 0\nNode, T1, 0\n"));
}

TEST_F(MinPath, AStartThatIsATargetIsFoundAtOnce) {
  EXPECT_TRUE(search.findMinPath("S", "S", nullptr, false));
  EXPECT_EQ(search.ReportCVS(), Report("0", "Node, S, 0\nNode, S, 0\n"));
  // The walk stood at the start only, and never left it.
  EXPECT_EQ(search.ReportTravTimes(),
            "WuxGISnet Output\nTravel Values for Network: roads\nStart Node: S, Max Value: 0\n"
            "Node ID, X Coordinate, Y Coordinate, Value\nS, 0, 0, 0\n");

  Ids targets{"S", "T1"};
  EXPECT_TRUE(search.findMinPath("S", "[None]", &targets, false));
  EXPECT_EQ(search.ReportCVS(), Report("2",
                                       "Node, S, 0\nNode, S, 0\nLink, L1, -1, 1\n"
                                       "Link, L2, 1, 1\nNode, T1, 0\n"));
}

TEST_F(MinPath, ARequestHalfwayAlongALinkStartsThePathThere) {
  Ids targets;
  EXPECT_TRUE(search.findMinPath("[temp];P;-1.5;0", "E", &targets, false));
  EXPECT_EQ(search.ReportCVS(), Report("2.5",
                                       "Node, P, 0\nLink, L3:2, -1, 1.5\nLink, L4, -1, 1\n"
                                       "Node, E, 0\n"));
  EXPECT_TRUE(net.NodeAt("P")->get_temp());
  // The next search removes it.
  EXPECT_TRUE(search.findMinPath("S", "E", nullptr, false));
  EXPECT_EQ(net.NodeAt("P"), nullptr);
  EXPECT_EQ(wuxtest::ListIds(net.LinkList()), (Ids{"L1", "L2", "L3", "L4"}));
}

// The next search removes the temporary node the last walk started from;
// when it walks nothing itself, the travel report is the bare header.
TEST_F(MinPath, TheTravelReportForgetsAWalkOverRemovedNodes) {
  EXPECT_TRUE(search.findMinPath("[temp];P;-1.5;0", "E", nullptr, false));
  EXPECT_FALSE(search.findMinPath("Nowhere", "E", nullptr, false));
  EXPECT_EQ(search.ReportTravTimes(),
            "WuxGISnet Output\nTravel Values for Network: roads\nStart Node: , Max Value: 2.5\n"
            "Node ID, X Coordinate, Y Coordinate, Value\n");
}

TEST_F(MinPath, RequestsAmongTheTargetsBecomeNodeIds) {
  Ids targets{"[temp];P;0.5;0.1", "T2"};
  EXPECT_TRUE(search.findMinPath("S", "[None]", &targets, false));
  EXPECT_EQ(targets, (Ids{"P", "T2"}));
  EXPECT_EQ(search.ReportCVS(), Report("4",
                                       "Node, S, 0\nLink, L1:1, -1, 0.5\nNode, P, 0\n"
                                       "Link, L1:1, 1, 0.5\nLink, L3, -1, 3\n"
                                       "Node, T2, 0\n"));
}

// A request at a node's very point splits a link at its end: the zero half
// neither loops the walk nor the saved path.
TEST_F(MinPath, AZeroLinkFromASplitAtALinkEndIsTravelled) {
  Ids targets{"[temp];P;0;0", "E"};
  EXPECT_TRUE(search.findMinPath("T1", "[None]", &targets, true));
  EXPECT_EQ(search.ReportCVS(), Report("6",
                                       "Node, T1, 0\nLink, L2, -1, 1\nLink, L1:2, 1, 1\n"
                                       "Node, P, 0\nLink, L1:1, 1, 0\nLink, L3, -1, 3\n"
                                       "Link, L4, -1, 1\nNode, E, 0\n"));
}

struct RequestCase {
  const char* name;
  std::string request;
};

class MalformedRequests : public MinPath, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(MalformedRequests, PlaceNoNodeAndStayAsTheyAre) {
  std::string text = GetParam().request;
  EXPECT_FALSE(search.AddOneTempNode(&text));
  EXPECT_EQ(text, GetParam().request);
  EXPECT_EQ(net.NodeList()->GetCount(), 5u);
  EXPECT_EQ(search.TempNodeFuncs()->KeptLinks()->GetCount(), 0u);

  Ids targets{GetParam().request};
  EXPECT_FALSE(search.findMinPath("S", "[None]", &targets, false));
  EXPECT_EQ(messages.texts(), Ids{"Node not found: " + GetParam().request});
  EXPECT_EQ(search.get_status(), "No existing target nodes");
}

INSTANTIATE_TEST_SUITE_P(MinPath, MalformedRequests,
                         ::testing::Values(RequestCase{"MissingY", "[temp];P;1"},
                                           RequestCase{"OnlyTheKeyword", "[temp]"},
                                           RequestCase{"EmptyY", "[temp];P;1;"},
                                           RequestCase{"WordForX", "[temp];P;east;0"},
                                           RequestCase{"TrailingText", "[temp];P;1;0m"},
                                           RequestCase{"NotANumber", "[temp];P;nan;0"},
                                           RequestCase{"Infinite", "[temp];P;1;inf"}),
                         [](const ::testing::TestParamInfo<RequestCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(MinPathRequests, ARequestWithoutAUsableLinkStaysAsItIs) {
  TestNetwork net;
  net.Connect("L1", "A", "B", 1, 2);
  TMinPath search(&net, nullptr);
  std::string text = "[temp];P;0;0";
  EXPECT_FALSE(search.AddOneTempNode(&text));
  EXPECT_EQ(text, "[temp];P;0;0");
  std::string plain = "A";
  EXPECT_FALSE(search.AddOneTempNode(&plain));
}

TEST(MinPathLifetime, TheSearchRemovesItsTemporaryNodesWhenItGoes) {
  TestNetwork net;
  net.Place("A", 0, 0);
  net.Place("B", 1, 0);
  net.Connect("L1", "A", "B", 4);
  {
    TMinPath search(&net, nullptr);
    EXPECT_TRUE(search.findMinPath("[temp];P;0.5;0", "B", nullptr, false));
    EXPECT_EQ(net.NodeList()->GetCount(), 3u);
  }
  EXPECT_EQ(wuxtest::ListIds(net.LinkList()), Ids{"L1"});
  EXPECT_EQ(wuxtest::ListIds(net.NodeList()), (Ids{"A", "B"}));
  EXPECT_EQ(net.NodeAt("A")->get_linkcount(), 1u);
}

// The library and the plain rendering of the searches agree on random
// small networks: reports, status, messages, results and the caller's
// targets, with temporary-node requests, unknown IDs and every strategy;
// for the library's own class (computed, where values allow) and for a
// subclass (walked).
template <class Search>
void CompareMinPaths(std::uint32_t seed, wuxtest::StateMatch match) {
  std::mt19937 random(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  auto request = [&](int k) {
    const int draw = pick(0, 9);
    if (draw < 7) return "N" + std::to_string(pick(1, 9));
    return "[temp];T" + std::to_string(k) + ";" + std::to_string(pick(0, 20) * 0.5) + ";" +
           std::to_string(pick(0, 20) * 0.5);
  };
  int foundCount = 0;
  int placedCount = 0;
  for (int round = 0; round < 1000; ++round) {
    const std::mt19937 netState = random;
    TestNetwork net;
    net.set_id("net" + std::to_string(round));
    wuxtest::BuildRandomNetwork(random, net);
    std::mt19937 copyState = netState;
    TestNetwork twin;
    twin.set_id(net.get_id());
    wuxtest::BuildRandomNetwork(copyState, twin);

    const std::string from = request(1);
    const int endDraw = pick(0, 5);
    const std::string to = endDraw == 0 ? "[None]" : endDraw == 1 ? "[Nearest]" : request(2);
    Ids targets;
    for (int k = pick(0, 3); k > 0; --k) targets.push_back(request(k + 2));
    const bool ordered = pick(0, 1) == 1;

    RecordingMessenger messages;
    Search search(&net, &messages);
    Ids libTargets = targets;
    const bool found = search.findMinPath(from, to, &libTargets, ordered);
    const Ids libMessages = messages.texts();
    search.writePath();

    std::string from2 = from;
    std::string to2 = to;
    Ids targets2 = targets;
    TMinPath resolver(&twin, nullptr);
    resolver.AddTempNodes(&from2, &to2, &targets2);
    wuxtest::PathOracle oracle(twin);
    const wuxtest::PathOracle::PathResult expected = oracle.MinPath(from2, to2, targets2, ordered);

    ASSERT_EQ(search.ReportCVS(), expected.report) << "round " << round;
    EXPECT_EQ(found, expected.found) << "round " << round;
    EXPECT_EQ(search.get_status(), expected.status) << "round " << round;
    EXPECT_EQ(libMessages, expected.messages) << "round " << round;
    EXPECT_EQ(libTargets, expected.targetsAfter) << "round " << round;
    EXPECT_EQ(messages.lastText(), expected.written) << "round " << round;
    EXPECT_EQ(wuxtest::StateDifference(wuxtest::NodeStates(net), oracle.States(), match,
                                       oracle.LastWay()),
              "")
        << "round " << round;
    foundCount += found ? 1 : 0;
    placedCount += search.TempNodeFuncs()->KeptLinks()->GetCount() > 0 ? 1 : 0;
  }
  // The rounds are not idle: many find paths, many place temporary nodes.
  EXPECT_GT(foundCount, 200);
  EXPECT_GT(placedCount, 400);
}

TEST(MinPathOracle, AgreesOnRandomNetworks) {
  CompareMinPaths<TMinPath>(105, wuxtest::StateMatch::kMarked);
}

TEST(MinPathOracle, AgreesWithASubclassThatWalks) {
  CompareMinPaths<WalkingMinPath>(205, wuxtest::StateMatch::kAll);
}

// Corner to corner and to the middle of unit grids, where least paths tie
// by the thousand: the saved path is the walk's.
TEST(MinPathOracle, AgreesOnUnitGrids) {
  for (std::uint32_t side = 2; side <= 9; ++side) {
    TestNetwork net;
    wuxtest::BuildRoadGrid(wuxtest::MakeUnitGrid(side), net);
    TMinPath search(&net, nullptr);
    wuxtest::PathOracle oracle(net);
    const std::string corner = "N" + std::to_string(side * side - 1);
    const std::string middle = "N" + std::to_string(side * side / 2);
    search.findMinPath("N0", corner, nullptr, false);
    EXPECT_EQ(search.ReportCVS(), oracle.MinPath("N0", corner, {}, false).report) << side;
    // The target and every node back to the start are marked.
    EXPECT_EQ(oracle.LastWay().size(), 2u * side - 1) << side;
    EXPECT_EQ(wuxtest::StateDifference(wuxtest::NodeStates(net), oracle.States(),
                                       wuxtest::StateMatch::kMarked, oracle.LastWay()),
              "")
        << side;
    Ids targets{corner, middle};
    search.findMinPath("N1", "N0", &targets, false);
    EXPECT_EQ(search.ReportCVS(), oracle.MinPath("N1", "N0", {corner, middle}, false).report)
        << side;
    EXPECT_EQ(wuxtest::StateDifference(wuxtest::NodeStates(net), oracle.States(),
                                       wuxtest::StateMatch::kMarked, oracle.LastWay()),
              "")
        << side;
  }
}

}  // namespace
