/*
 * Checks a generated grid of junctions and roads. The first test builds the same grid twice and
 * compares every road, then shows that a second argument of 19 changes the first road's length.
 * The second test computes, independently of the library, which junctions can be reached from
 * junction 0 along the permitted directions. It then calls Prepare, ResetForTraverse and Traverse
 * in that order and compares the walk's queue with that set.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "RoadGrid.h"
#include "TNetTraverse.h"
#include "TestNetworks.h"

namespace {

using wuxtest::RoadGrid;

TEST(RoadGrid, TheSameSeedGivesTheSameNetwork) {
  const RoadGrid a = wuxtest::MakeRoadGrid(400);
  const RoadGrid b = wuxtest::MakeRoadGrid(400);
  // 400 junctions make a 20 by 20 grid.
  ASSERT_EQ(a.side, 20u);
  ASSERT_EQ(a.roads.size(), b.roads.size());
  for (std::size_t k = 0; k < a.roads.size(); ++k) {
    EXPECT_EQ(a.roads[k].from, b.roads[k].from);
    EXPECT_EQ(a.roads[k].length, b.roads[k].length);
    EXPECT_EQ(a.roads[k].restriction, b.roads[k].restriction);
  }
  EXPECT_NE(wuxtest::MakeRoadGrid(400, 19).roads[0].length, a.roads[0].length);
}

// The walk reaches exactly the junctions a search along the permitted
// directions reaches, each once.
TEST(RoadGrid, AWalkReachesWhatTheRestrictionsPermit) {
  const RoadGrid grid = wuxtest::MakeRoadGrid(2500);
  wuxtest::TestNetwork net;
  wuxtest::BuildRoadGrid(grid, net);
  ASSERT_EQ(net.NodeList()->GetCount(), grid.junctions.size());
  ASSERT_EQ(net.LinkList()->GetCount(), grid.roads.size());

  std::vector<std::vector<std::uint32_t>> out(grid.junctions.size());
  for (const RoadGrid::Road& road : grid.roads) {
    // Restriction 1 permits only from to to, -1 only to to from, and any other value, such as 0,
    // both ways.
    if (road.restriction != -1) out[road.from].push_back(road.to);
    if (road.restriction != 1) out[road.to].push_back(road.from);
  }
  std::set<std::string> expected{RoadGrid::NodeId(0)};
  std::vector<std::uint32_t> stack{0};
  while (!stack.empty()) {
    const std::uint32_t v = stack.back();
    stack.pop_back();
    for (std::uint32_t w : out[v]) {
      // insert reports true only the first time a junction is seen, so each junction is pushed
      // once.
      if (expected.insert(RoadGrid::NodeId(w)).second) stack.push_back(w);
    }
  }

  TNetTraverse walk(&net);
  walk.Prepare();
  walk.ResetForTraverse();
  walk.Traverse(net.NetNodeList().Find(RoadGrid::NodeId(0)));
  std::set<std::string> reached;
  std::size_t pushed = 0;
  // pushed counts every step of the queue, because the set alone would hide a node queued twice.
  for (TNetNode* n = walk.Root(); n != nullptr; n = n->pushQueue(), ++pushed)
    reached.insert(n->nodeid());
  EXPECT_EQ(reached, expected);
  EXPECT_EQ(pushed, expected.size());
  EXPECT_EQ(wuxtest::PopQueueIds(net).size(), expected.size() - 1);
  // The restrictions must cut off some junctions but leave more than half reachable.
  EXPECT_GT(expected.size(), grid.junctions.size() / 2);
  EXPECT_LT(expected.size(), grid.junctions.size());
}

}  // namespace
