/*
 * Checks how the bounded minimum-path search picks a distance bound for each walk, and whether
 * those bounds change what it finds. calcMaxDist is tested on its own with placed nodes.
 * BoundRecordingPath then logs the bound each Traverse call starts with, so a search can be
 * followed round by round against set_DefaultDist, set_Factor and set_Factor2. Random networks and
 * unit grids compare reports, results, status and node marks with a PathOracle given the same
 * three bounds. Each single-leg search is also checked against a plain TMinPath for the same
 * total.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "PathOracle.h"
#include "PointSettingsGuard.h"
#include "RandomNetworks.h"
#include "RecordingMessenger.h"
#include "RoadGrid.h"
#include "TMinPath2.h"
#include "TPoint2D.h"
#include "TestNetworks.h"

namespace {

using wuxtest::RecordingMessenger;
using wuxtest::TestNetwork;
using Ids = std::vector<std::string>;

// Records the bound each walk starts with (0 for none).
class BoundRecordingPath : public TMinPath2 {
 public:
  using TMinPath2::TMinPath2;
  void Traverse(TNetNode* root) override {
    // The bound is read before the base walk runs, so each entry is the bound that walk starts
    // with. A walk without maxFlag records 0, which is how the unbounded last round shows up.
    bounds.push_back(maxFlag() ? get_max() : 0.0);
    TMinPath2::Traverse(root);
  }
  std::vector<double> bounds;
};

struct Pt {
  double x;
  double y;
};

struct MaxDistCase {
  const char* name;
  Pt start;
  std::vector<Pt> targets;
  double defaultDist;
  double expected;
};

class MaxDist : public ::testing::TestWithParam<MaxDistCase> {};

TEST_P(MaxDist, IsTheLargestOfTheDefaultAndTheTargetDistances) {
  const MaxDistCase& c = GetParam();
  TestNetwork net;
  net.Place("S", c.start.x, c.start.y);
  Ids ids;
  // Targets are named T0, T1, ... in the order of c.targets, so populateTargetList gets them in
  // that order.
  for (std::size_t k = 0; k < c.targets.size(); ++k) {
    ids.push_back("T" + std::to_string(k));
    net.Place(ids.back(), c.targets[k].x, c.targets[k].y);
  }
  TMinPath2 search(&net, nullptr);
  search.set_DefaultDist(c.defaultDist);
  ASSERT_TRUE(search.populateTargetList(ids));
  // Worked: start (1,1) and target (4,5) are 3 and 4 apart on the axes, so 5 apart. With default
  // 10 the answer is 10; with default 2 and a second target 1 away, it is 5.
  EXPECT_DOUBLE_EQ(search.calcMaxDist(net.NodeAt("S")), c.expected);
}

// A target exactly at (0,0) is not counted, and a start exactly at (0,0) gives the default
// whatever the targets are. A start with only one zero coordinate is measured as usual: (0,2) to
// (3,6) is 5.
INSTANTIATE_TEST_SUITE_P(
    MinPath2, MaxDist,
    ::testing::Values(MaxDistCase{"DefaultDominates", {1, 1}, {{4, 5}}, 10, 10},
                      MaxDistCase{"FarthestTargetDominates", {1, 1}, {{4, 5}, {2, 1}}, 2, 5},
                      MaxDistCase{"TargetsAtTheOriginLeftOut", {10, 10}, {{0, 0}, {13, 14}}, 0, 5},
                      MaxDistCase{"OnlyTargetsAtTheOrigin", {10, 10}, {{0, 0}}, 1.5, 1.5},
                      MaxDistCase{"AStartAtTheOriginGivesTheDefault", {0, 0}, {{3, 4}}, 3, 3},
                      MaxDistCase{"AStartOnAnAxisIsNoOrigin", {0, 2}, {{3, 6}}, 0, 5}),
    [](const ::testing::TestParamInfo<MaxDistCase>& info) { return std::string(info.param.name); });

TEST(MinPath2Bounds, DistancesAreGreatCircleInLongLatMode) {
  PointSettingsGuard guard;
  TPoint2D::longlat = true;
  TestNetwork net;
  net.Place("S", 10, 50);
  net.Place("T", 11, 51);
  TMinPath2 search(&net, nullptr);
  ASSERT_TRUE(search.populateTargetList({"T"}));
  const double expected = TPoint2D(10, 50).Distance(TPointXY(11, 51));
  // As plane coordinates, (10,50) to (11,51) would be about 1.41 apart, so a result above 1000
  // shows the great-circle distance is used.
  EXPECT_GT(expected, 1000.0);
  EXPECT_DOUBLE_EQ(search.calcMaxDist(net.NodeAt("S")), expected);
}

TEST(MinPath2Bounds, AreZeroUntilSet) {
  TestNetwork net;
  TMinPath2 search(&net, nullptr);
  // A new search has no bounds: all three values start at 0.
  EXPECT_EQ(search.get_DefaultDist(), 0.0);
  EXPECT_EQ(search.get_Factor(), 0.0);
  EXPECT_EQ(search.get_Factor2(), 0.0);
}

struct RoundCase {
  const char* name;
  double defaultDist;
  double factor;
  double factor2;
  Pt start;
  std::vector<double> bounds;  // of each walk, 0 for none
};

class Rounds : public ::testing::TestWithParam<RoundCase> {};

// T (5 away) cannot be reached, so every round runs.
TEST_P(Rounds, BoundEachWalk) {
  const RoundCase& c = GetParam();
  TestNetwork net;
  net.Place("S", c.start.x, c.start.y);
  // T is 3 and 4 off the start on the axes, so 5 away, and calcMaxDist is max(defaultDist, 5)
  // unless the start is at the origin.
  net.Place("T", c.start.x + 3, c.start.y + 4);
  net.Connect("L1", "S", "A", 1);
  net.Connect("L2", "T", "A", 1, 1);  // into A only
  BoundRecordingPath search(&net, nullptr);
  search.set_DefaultDist(c.defaultDist);
  search.set_Factor(c.factor);
  search.set_Factor2(c.factor2);
  EXPECT_FALSE(search.findMinPath("S", "T", nullptr, false));
  ASSERT_EQ(search.bounds.size(), c.bounds.size());
  // Worked: DefaultDominates has max(10, 5) = 10. Round k is bounded at 10 * 2 * k^1, giving 20
  // and then 40, and the trailing 0 is the unbounded walk that follows.
  for (std::size_t k = 0; k < c.bounds.size(); ++k)
    EXPECT_DOUBLE_EQ(search.bounds[k], c.bounds[k]) << k;
  // Nothing is saved when the target is never reached.
  EXPECT_EQ(search.PathList()->GetCount(), 0u);
}

// With factor2 2 the rounds are 5*1^2 and 5*2^2. Factor 0 leaves only the unbounded walk. Bounds
// of 5e-9 and 1e-8 are skipped while 1.5e-8 is walked. A start at the origin uses the default 3,
// giving 3 and 6.
INSTANTIATE_TEST_SUITE_P(
    MinPath2, Rounds,
    ::testing::Values(RoundCase{"DefaultDominates", 10, 2, 1, {1, 1}, {20, 40, 0}},
                      RoundCase{"DistanceWidensBySquares", 0, 1, 2, {1, 1}, {5, 20, 0}},
                      RoundCase{"NoWideningWithExponentZero", 0, 1, 0, {1, 1}, {5, 5, 0}},
                      RoundCase{"ZeroFactorSkipsTheRounds", 100, 0, 1, {1, 1}, {0}},
                      RoundCase{"TinyBoundsAreSkipped", 0, 1e-9, 1, {1, 1}, {0}},
                      RoundCase{
                          "OnlyTheSecondRoundAboveTheLimit", 0, 1.5e-9, 1, {1, 1}, {1.5e-8, 0}},
                      RoundCase{"AStartAtTheOriginTakesTheDefault", 3, 1, 1, {0, 0}, {3, 6, 0}}),
    [](const ::testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

// Straight distances keep the bound at 1, then 2. Tfar is reached from A
// (at 1, within the first bound) at 6; Tnear only through B, at 1.5 beyond
// the first bound, at 2.5 beyond the second. Neither counts in a round:
// the unbounded search finds Tnear, the nearer.
TEST(MinPath2Bounds, ATargetBeyondARoundsBoundLeavesItToTheNextRound) {
  TestNetwork net;
  net.set_id("roads");
  net.Place("S", 1, 0);
  net.Place("Tfar", 1, 0.5);
  net.Place("Tnear", 1.5, 0);
  net.Connect("L1", "S", "A", 1);
  net.Connect("L2", "A", "Tfar", 5);
  net.Connect("L3", "S", "B", 1.5);
  net.Connect("L4", "B", "Tnear", 1);
  BoundRecordingPath search(&net, nullptr);
  search.set_DefaultDist(1);
  search.set_Factor(1);
  search.set_Factor2(1);
  Ids targets{"Tfar", "Tnear"};
  EXPECT_TRUE(search.findMinPath("S", "[Nearest]", &targets, false));
  // Both targets are 0.5 from S in a straight line, so the max distance is the default 1. Factor 1
  // and factor2 1 then give bounds 1 and 2, followed by 0 for the unbounded walk.
  EXPECT_EQ(search.bounds, (std::vector<double>{1, 2, 0}));
  EXPECT_EQ(search.ReportCVS(),
            "WuxGISnet Output\nMinimum Path for Network: roads\nTotal Distance: 2.5\n"
            "Element Type, Element ID, Direction, Distance\n"
            "Node, S, 0\nLink, L3, -1, 1.5\nLink, L4, -1, 1\nNode, Tnear, 0\n");
}

// Within the first bound the target is found at once.
TEST(MinPath2Bounds, ATargetWithinTheFirstBoundEndsTheSearch) {
  TestNetwork net;
  net.Place("S", 1, 0);
  net.Place("T", 2, 0);
  net.Connect("L1", "S", "T", 1);
  BoundRecordingPath search(&net, nullptr);
  search.set_Factor(1.5);
  EXPECT_TRUE(search.findMinPath("S", "T", nullptr, false));
  // Default 0 and factor2 0 leave max(0, 1) * 1.5 * 1^0 = 1.5. T at 1 lies within that, so no
  // second round or unbounded walk is recorded.
  EXPECT_EQ(search.bounds, (std::vector<double>{1.5}));
}

// The bounded searches and their plain rendering agree on random small
// networks, in every strategy; the bounds never give a longer path than a
// search without them.
TEST(MinPath2Oracle, AgreesOnRandomNetworks) {
  // A fixed seed makes every round repeatable, and each check prints the round number it fails in.
  std::mt19937 random(106);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  auto node = [&] { return "N" + std::to_string(pick(1, 8)); };
  int found = 0;
  for (int round = 0; round < 1000; ++round) {
    TestNetwork net;
    net.set_id("net" + std::to_string(round));
    wuxtest::BuildRandomNetwork(random, net);
    const std::string from = node();
    const int endDraw = pick(0, 5);
    // One draw in six ends with no end node, one with the nearest target, and the rest with a
    // random node.
    const std::string to = endDraw == 0 ? "[None]" : endDraw == 1 ? "[Nearest]" : node();
    Ids targets;
    for (int k = pick(0, 3); k > 0; --k) targets.push_back(node());
    const bool ordered = pick(0, 1) == 1;
    // defaultDist runs 0 to 3, factor 0 to 1 in quarters and factor2 0 to 2. Some rounds are
    // therefore skipped (factor 0) and some are not widened (factor2 0).
    const double defaultDist = pick(0, 3);
    const double factor = pick(0, 4) * 0.25;
    const double factor2 = pick(0, 2);

    TMinPath2 search(&net, nullptr);
    search.set_DefaultDist(defaultDist);
    search.set_Factor(factor);
    search.set_Factor2(factor2);
    // The oracle gets the untouched targets, since findMinPath is handed only the copy.
    Ids libTargets = targets;
    const bool result = search.findMinPath(from, to, &libTargets, ordered);

    wuxtest::PathOracle oracle(net);
    oracle.SetBounds(defaultDist, factor, factor2);
    const wuxtest::PathOracle::PathResult expected = oracle.MinPath(from, to, targets, ordered);
    ASSERT_EQ(search.ReportCVS(), expected.report) << "round " << round;
    EXPECT_EQ(result, expected.found) << "round " << round;
    EXPECT_EQ(search.get_status(), expected.status) << "round " << round;
    EXPECT_EQ(wuxtest::StateDifference(wuxtest::NodeStates(net), oracle.States(),
                                       wuxtest::StateMatch::kMarked, oracle.LastWay()),
              "")
        << "round " << round;

    // One leg: never longer than without bounds.
    if (to != "[None]" && to != "[Nearest]") {
      TMinPath plain(&net, nullptr);
      // The bounded search runs again without targets, so its total can be compared with an
      // unbounded TMinPath on the same leg.
      const bool reached = search.findMinPath(from, to, nullptr, false);
      EXPECT_EQ(plain.findMinPath(from, to, nullptr, false), reached) << "round " << round;
      if (reached) {
        EXPECT_NEAR(search.PathList()->get_total(), plain.PathList()->get_total(), 1e-9)
            << "round " << round;
      }
    }
    found += result ? 1 : 0;
  }
  // Makes sure enough rounds find a path for the comparisons to mean something.
  EXPECT_GT(found, 200);
}

}  // namespace

namespace {

// Corner to corner and through the middle of unit grids, where least paths
// tie by the thousand, with bounds that the first round meets or misses:
// the saved path is the walk's.
TEST(MinPath2Oracle, AgreesOnUnitGrids) {
  for (const double factor : {0.3, 1.0}) {
    for (std::uint32_t side = 2; side <= 8; ++side) {
      TestNetwork net;
      wuxtest::BuildRoadGrid(wuxtest::MakeUnitGrid(side), net);
      TMinPath2 search(&net, nullptr);
      search.set_Factor(factor);
      search.set_Factor2(1);
      search.set_DefaultDist(1);
      wuxtest::PathOracle oracle(net);
      oracle.SetBounds(1, factor, 1);
      // For side 3 the corner is N8 and the middle is N4. The searches start from N1, not from the
      // N0 corner.
      const std::string corner = "N" + std::to_string(side * side - 1);
      const std::string middle = "N" + std::to_string(side * side / 2);
      search.findMinPath("N1", corner, nullptr, false);
      EXPECT_EQ(search.ReportCVS(), oracle.MinPath("N1", corner, {}, false).report) << side;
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
}

}  // namespace
