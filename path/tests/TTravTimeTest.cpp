#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "PathOracle.h"
#include "RandomNetworks.h"
#include "RecordingMessenger.h"
#include "RoadGrid.h"
#include "TNetConn.h"
#include "TTravTime.h"
#include "TestNetworks.h"

namespace {

using wuxtest::RecordingMessenger;
using wuxtest::TestNetwork;

const std::string kHeader = "WuxGISnet Output\nTravel Values for Network: roads\n";
const std::string kColumns = "Node ID, X Coordinate, Y Coordinate, Value\n";

// A travel-value search whose current value a test may set.
class ProbeTravTime : public TTravTime {
 public:
  using TTravTime::TTravTime;
  void set_cur(double value) { cur = value; }
};

class TravTime : public ::testing::Test {
 protected:
  TravTime() : walk(&net, &messages) { net.set_id("roads"); }

  // Nodes A, B, C, D at x 0, 10, 20, 30 joined in a chain by unit links.
  void Chain() {
    const char* ids[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) net.Place(ids[i], 10.0 * i, 0.0);
    net.Connect("L1", "A", "B");
    net.Connect("L2", "B", "C");
    net.Connect("L3", "C", "D");
  }

  TestNetwork net;
  RecordingMessenger messages;
  ProbeTravTime walk;
};

TEST_F(TravTime, AMaximumStopsTheWalkJustBeyondIt) {
  Chain();
  ASSERT_EQ(walk.MaxTravel("A", 1.5), net.NodeAt("A"));
  EXPECT_TRUE(walk.maxFlag());
  EXPECT_EQ(walk.ReportTravTimes(), kHeader + "Start Node: A, Max Value: 1.5\n" + kColumns +
                                        "A, 0, 0, 0\nB, 10, 0, 1\nC, 20, 0, 2\n");
  EXPECT_EQ(net.NodeAt("D")->get_travVal(), 0.0);
  // The descent from C was refused by the maximum.
  EXPECT_TRUE(net.NodeAt("C")->get_pathMark());
  EXPECT_FALSE(net.NodeAt("B")->get_pathMark());
}

// The library's own class computes instead of walking, and leaves the
// marks the walk leaves: the node whose descent the maximum refused.
TEST_F(TravTime, TheOwnClassMarksTheNodeTheMaximumRefuses) {
  Chain();
  TTravTime own(&net, nullptr);
  own.MaxTravel("A", 1.5);
  std::vector<bool> marks;
  for (const char* id : {"A", "B", "C", "D"}) marks.push_back(net.NodeAt(id)->get_pathMark());
  EXPECT_EQ(marks, (std::vector<bool>{false, false, true, false}));
  // A search without a maximum starts with every mark cleared.
  own.MaxTravel("A", 0);
  EXPECT_FALSE(net.NodeAt("C")->get_pathMark());
}

TEST_F(TravTime, AMaximumOfZeroOrLessIsNoLimit) {
  for (double max : {0.0, -3.0}) {
    Chain();
    walk.MaxTravel("A", max);
    EXPECT_FALSE(walk.maxFlag());
    EXPECT_EQ(walk.ReportTravTimes(),
              kHeader + "Start Node: A, Max Value: " + (max == 0.0 ? "0" : "-3") + "\n" + kColumns +
                  "A, 0, 0, 0\nB, 10, 0, 1\nC, 20, 0, 2\nD, 30, 0, 3\n");
    net.Reset();
    net.set_id("roads");
  }
}

// A-B-C-D-A of unit links: D is first reached at 3 through B and C, lowered
// to 1 by the link back to the root, then entered again from A at 1, and C
// after it again at 2; the rows follow the order of last entry.
TEST_F(TravTime, ASquareIsCorrectedAndRowsFollowTheLastEntry) {
  net.Place("A", 0, 0);
  net.Place("B", 1, 0);
  net.Place("C", 1, 1);
  net.Place("D", 0, 1);
  net.Connect("L1", "A", "B");
  net.Connect("L2", "B", "C");
  net.Connect("L3", "C", "D");
  net.Connect("L4", "D", "A");
  walk.MaxTravel("A", 0);
  EXPECT_EQ(walk.ReportTravTimes(), kHeader + "Start Node: A, Max Value: 0\n" + kColumns +
                                        "A, 0, 0, 0\nB, 1, 0, 1\nD, 0, 1, 1\nC, 1, 1, 2\n");
}

TEST_F(TravTime, NumbersAreWrittenWithSixDigitsAndTinyOnesAsZero) {
  net.Place("A", 1e-25, -2.5);
  net.Place("B", 1234567.0, 0.1);
  net.Connect("L1", "A", "B", 1.0 / 3.0);
  walk.MaxTravel("A", 1e-30);
  EXPECT_EQ(walk.ReportTravTimes(), kHeader + "Start Node: A, Max Value: 0\n" + kColumns +
                                        "A, 0, -2.5, 0\nB, 1.23457e+06, 0.1, 0.333333\n");
}

TEST_F(TravTime, AnUnknownStartIsReportedAndNothingIsWalked) {
  Chain();
  walk.MaxTravel("B", 0);
  const std::string before = walk.ReportTravTimes();
  EXPECT_EQ(walk.MaxTravel("Z", 0), nullptr);
  ASSERT_EQ(messages.records().size(), 1u);
  EXPECT_EQ(messages.records()[0].text, "Node not found: Z");
  EXPECT_EQ(messages.records()[0].caption, "");
  EXPECT_EQ(walk.ReportTravTimes(), before);
}

TEST_F(TravTime, ANullMessengerIsSilent) {
  Chain();
  TTravTime quiet(&net, nullptr);
  EXPECT_EQ(quiet.getNode("Z"), nullptr);
  EXPECT_EQ(quiet.getNode("a"), net.NodeAt("A"));
}

TEST_F(TravTime, TheReportBeforeAnyWalkHasTheHeaderOnly) {
  Chain();
  EXPECT_EQ(walk.ReportTravTimes(), kHeader + "Start Node: , Max Value: 0\n" + kColumns);
}

// B -> C is forbidden (L2 runs one way from C to B), so C's value is the
// 1 + 5 + 5 of A-B-D-C, not the 2 that the link back to B would give.
TEST_F(TravTime, LoopCorrectionsGoOnlyWhereTheLinkPermits) {
  net.Connect("L1", "A", "B", 1);
  net.Connect("L2", "C", "B", 1, 1);
  net.Connect("L3", "B", "D", 5);
  net.Connect("L4", "D", "C", 5);
  walk.MaxTravel("A", 0);
  EXPECT_EQ(net.NodeAt("C")->get_travVal(), 11.0);
  EXPECT_EQ(net.NodeAt("D")->get_travVal(), 6.0);
}

// N is lowered to 1 by the link back to A; P must not follow through the
// one-way P -> N link: P is only reached directly, at 10.
TEST_F(TravTime, FinishingCorrectionsGoOnlyWhereTheLinkPermits) {
  net.Connect("L1", "A", "P", 10);
  net.Connect("L2", "A", "N", 1);
  net.Connect("L3", "P", "N", 1, 1);
  walk.MaxTravel("A", 0);
  EXPECT_EQ(net.NodeAt("P")->get_travVal(), 10.0);
  EXPECT_EQ(net.NodeAt("N")->get_travVal(), 1.0);

  // Two-way, the same link does lower P.
  net.LinkAt("L3")->set_restrict(0);
  walk.MaxTravel("A", 0);
  EXPECT_EQ(net.NodeAt("P")->get_travVal(), 2.0);
}

// Links of value 0 around a triangle and back to the start: the walk ends,
// every node at 0 (a value of 0 reads as not reached, so they are entered
// again and again, but only along paths without repeated nodes).
TEST_F(TravTime, ZeroLinksEndTheWalk) {
  net.Connect("L1", "A", "B", 0);
  net.Connect("L2", "B", "C", 0);
  net.Connect("L3", "C", "A", 0);
  net.Connect("L4", "C", "D", 2);
  walk.MaxTravel("A", 0);
  EXPECT_EQ(walk.ReportTravTimes(), kHeader + "Start Node: A, Max Value: 0\n" + kColumns +
                                        "A, 0, 0, 0\nC, 0, 0, 0\nB, 0, 0, 0\nD, 0, 0, 2\n");
}

struct LimitCase {
  const char* name;
  double far;    // the far node's value
  double cur;    // the value of the node left
  double value;  // the link's value
  double max;    // 0: no limit
  bool exceeds;
};

class Limits : public TravTime, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(Limits, RefuseADearerWayOrADescentFromBeyondTheMaximum) {
  const LimitCase& c = GetParam();
  net.Connect("L1", "A", "B", c.value);
  walk.Prepare();
  walk.ResetForTraverse();
  walk.set_maxFlag(c.max);
  net.NodeAt("B")->set_travVal(c.far);
  walk.set_cur(c.cur);
  TNetConn* conn = net.NodeAt("A")->get_connhead();
  EXPECT_EQ(walk.ExceedsValLimits(conn), c.exceeds);
  EXPECT_DOUBLE_EQ(walk.get_cur(), c.exceeds ? c.cur : c.cur + c.value);
}

INSTANTIATE_TEST_SUITE_P(
    TravTime, Limits,
    ::testing::Values(LimitCase{"NotReached", 0, 5, 2, 0, false},
                      LimitCase{"Dearer", 8, 5, 2, 0, false}, LimitCase{"Equal", 7, 5, 2, 0, false},
                      LimitCase{"CheaperWithinTolerance", 7 - 0.5e-8, 5, 2, 0, false},
                      LimitCase{"CheaperBeyondTolerance", 7 - 2e-8, 5, 2, 0, true},
                      LimitCase{"LeftAtTheMaximum", 0, 5, 2, 5, false},
                      LimitCase{"LeftBeyondTheMaximum", 0, 5.001, 2, 5, true},
                      LimitCase{"CheaperAndBeyondTheMaximum", 1, 5.001, 2, 5, true}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST_F(TravTime, ResetNodeFreesUsedConnectionsButKeepsClosedOnes) {
  net.Connect("L1", "A", "B");
  net.Connect("L2", "A", "C");
  walk.Prepare();
  walk.ResetForTraverse();
  TNetNode* a = net.NodeAt("A");
  TNetConn* first = a->get_connhead();
  first->set_useflag(1);
  first->nextConn()->set_useflag(2);
  a->set_segnum(1);
  a->advanceconn();
  walk.reset_node(a);
  EXPECT_EQ(a->get_segnum(), 0u);
  EXPECT_EQ(first->get_useflag(), 0);
  EXPECT_EQ(first->nextConn()->get_useflag(), 2);
  EXPECT_EQ(a->get_currused(), first);
}

// A subclass: it gets the walk itself, hook by hook.
class WalkingTravTime : public TTravTime {
 public:
  using TTravTime::TTravTime;
};

// The library's results and the plain rendering of the walk agree, report
// for report, on random small networks, with and without a maximum: the
// library's own class (computed, where values allow) and a subclass
// (walked).
// A network whose class has a pop queue setter of its own (the base's): the
// search then appends node by node through it.
class OwnPopQueueNetwork : public TestNetwork {
 public:
  void set_PopQueue(TNetNode* node) override { TestNetwork::set_PopQueue(node); }
};

template <class Search, class Network = TestNetwork>
void CompareTravelValues(std::uint32_t seed, wuxtest::StateMatch match) {
  std::mt19937 random(seed);
  int marks = 0;
  for (int round = 0; round < 1000; ++round) {
    Network net;
    wuxtest::BuildRandomNetwork(random, net);
    const std::string start = "N" + std::to_string(round % 3 + 1);
    const double max = round % 4 == 0 ? 0.0 : (round % 4) * 0.75;
    RecordingMessenger messages;
    Search walk(&net, &messages);
    walk.MaxTravel(start, max);
    std::vector<std::string> expectedMessages;
    wuxtest::PathOracle oracle(net);
    ASSERT_EQ(walk.ReportTravTimes(), oracle.TravelReport(start, max, &expectedMessages))
        << "round " << round;
    EXPECT_EQ(messages.texts(), expectedMessages);
    const auto states = wuxtest::NodeStates(net);
    EXPECT_EQ(wuxtest::StateDifference(states, oracle.States(), match), "") << "round " << round;
    std::vector<std::string> popOrder = oracle.PopOrder();
    EXPECT_EQ(wuxtest::PopQueueIds(net), popOrder) << "round " << round;
    for (const auto& entry : states) marks += entry.second.mark ? 1 : 0;
    // A node of the queue appended again moves to its end: the queue's
    // links run both ways.
    if (popOrder.empty()) continue;
    const std::size_t moved = random() % popOrder.size();
    net.set_PopQueue(net.NodeAt(popOrder[moved]));
    popOrder.push_back(popOrder[moved]);
    popOrder.erase(popOrder.begin() + static_cast<std::ptrdiff_t>(moved));
    EXPECT_EQ(wuxtest::PopQueueIds(net), popOrder) << "round " << round;
  }
  // Limits and dearer ways refuse descents all the time.
  EXPECT_GT(marks, 300);
}

TEST(TravTimeOracle, AgreesOnRandomNetworks) {
  CompareTravelValues<TTravTime>(104, wuxtest::StateMatch::kTravel);
}

TEST(TravTimeOracle, AgreesWhereTheNetworkKeepsItsOwnPopQueue) {
  CompareTravelValues<TTravTime, OwnPopQueueNetwork>(304, wuxtest::StateMatch::kTravel);
}

TEST(TravTimeOracle, AgreesWithASubclassThatWalks) {
  CompareTravelValues<WalkingTravTime>(204, wuxtest::StateMatch::kAll);
}

// Unit grids, where least values tie on every way that keeps its course:
// the computed results equal the walked ones up to the largest grid the
// walk finishes in a moment (the walk re-enters a node on every one of its
// least ways, so its work grows exponentially with the side).
TEST(TravTimeOracle, AgreesOnUnitGrids) {
  for (std::uint32_t side = 2; side <= 9; ++side) {
    TestNetwork net;
    wuxtest::BuildRoadGrid(wuxtest::MakeUnitGrid(side), net);
    TTravTime walk(&net, nullptr);
    walk.MaxTravel("N0", 0);
    wuxtest::PathOracle oracle(net);
    EXPECT_EQ(walk.ReportTravTimes(), oracle.TravelReport("N0", 0, nullptr)) << side;
    EXPECT_EQ(wuxtest::StateDifference(wuxtest::NodeStates(net), oracle.States(),
                                       wuxtest::StateMatch::kTravel),
              "")
        << side;
    walk.MaxTravel("N" + std::to_string(side + 1), side - 0.5);
    EXPECT_EQ(walk.ReportTravTimes(),
              oracle.TravelReport("N" + std::to_string(side + 1), side - 0.5, nullptr))
        << side;
    EXPECT_EQ(wuxtest::StateDifference(wuxtest::NodeStates(net), oracle.States(),
                                       wuxtest::StateMatch::kTravel),
              "")
        << side;
  }
}

}  // namespace
