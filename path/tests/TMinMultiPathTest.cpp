#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "PathOracle.h"
#include "RandomNetworks.h"
#include "RecordingMessenger.h"
#include "TMinMultiPath.h"
#include "TNetNode.h"
#include "TestNetworks.h"

namespace {

using wuxtest::RecordingMessenger;
using wuxtest::TestNetwork;
using Ids = std::vector<std::string>;

const std::string kHead = "WuxGISnet Output\nMinimum Path for Network: roads\n";
const std::string kColumns = "Element Type, Element ID, Direction, Distance\n";

std::string Report(const std::string& total, const std::string& rows) {
  return kHead + "Total Distance: " + total + "\n" + kColumns + rows;
}

// Keeps a copy of the filled table (NaN for an unset cell) and the stop
// IDs, as the path is built.
class TableKeepingPath : public TMinMultiPath {
 public:
  using TMinMultiPath::TMinMultiPath;
  void CreateMinPath(std::string to) override {
    const std::int32_t n = get_n();
    table.assign(static_cast<std::size_t>(n) * n, std::numeric_limits<double>::quiet_NaN());
    for (std::int32_t k = 0; k < n * n; ++k) {
      if (PathArray()[k].set) table[k] = PathArray()[k].value;
    }
    stops.clear();
    for (TPathSeg* s = PathSegs()->GetFirst(); s != nullptr; s = PathSegs()->GetNext(s))
      stops.push_back(s->node->nodeid());
    TMinMultiPath::CreateMinPath(to);
  }
  std::vector<double> table;
  Ids stops;
};

// A line of two-way links, each named from its left node to its right:
//   B -L1 1.5- S -L2 1- A -L3 2- C -L4 1- E
// Nearest first leads S A C B, then E (13); the best order is S B A C E
// (1.5 + 2.5 + 2 + 1).
class MultiPath : public ::testing::Test {
 protected:
  MultiPath() : search(&net, &messages) {
    net.set_id("roads");
    net.Connect("L1", "B", "S", 1.5);
    net.Connect("L2", "S", "A", 1);
    net.Connect("L3", "A", "C", 2);
    net.Connect("L4", "C", "E", 1);
  }

  TestNetwork net;
  RecordingMessenger messages;
  TableKeepingPath search;
};

const double kUnset = std::numeric_limits<double>::quiet_NaN();

void ExpectTable(const std::vector<double>& got, const std::vector<double>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    if (std::isnan(expected[k]))
      EXPECT_TRUE(std::isnan(got[k])) << k;
    else
      EXPECT_EQ(got[k], expected[k]) << k;
  }
}

TEST_F(MultiPath, TheBestOrderIsNotTheNearestFirst) {
  search.findMinMultiPath("S", "E", {"C", "A", "B"});
  EXPECT_EQ(search.ReportCVS(), Report("7",
                                       "Node, S, 0\nLink, L1, 1, 1.5\nNode, B, 0\n"
                                       "Link, L1, -1, 1.5\nLink, L2, -1, 1\nNode, A, 0\n"
                                       "Link, L3, -1, 2\nNode, C, 0\n"
                                       "Link, L4, -1, 1\nNode, E, 0\n"));
  EXPECT_EQ(search.get_status(), "");
  // Rows S, C, A, B; column 0 is the end, which the start's row does not
  // search for.
  EXPECT_EQ(search.stops, (Ids{"S", "C", "A", "B"}));
  ExpectTable(search.table, {kUnset, 3, 1, 1.5,  //
                             1, 0, 2, 4.5,       //
                             3, 2, 0, 2.5,       //
                             5.5, 4.5, 2.5, 0});
  Ids targets{"C", "A", "B"};
  search.findMinPath("S", "E", &targets, false);
  EXPECT_EQ(search.PathList()->get_total(), 13.0);
}

TEST_F(MultiPath, WithoutAnEndLegThePathEndsAtTheLastTarget) {
  search.findMinMultiPath("S", "[None]", {"B", "A"});
  EXPECT_EQ(search.ReportCVS(), Report("3.5",
                                       "Node, S, 0\nLink, L2, -1, 1\nNode, A, 0\n"
                                       "Link, L2, 1, 1\nLink, L1, 1, 1.5\nNode, B, 0\n"));
}

TEST_F(MultiPath, UnreachableTargetsAreNamedAndLeftOut) {
  net.Place("X", 5, 5);
  net.Place("Y", 6, 6);
  net.Connect("L8", "X", "Y", 1);
  net.Connect("L9", "X", "S", 1, 1);  // into S only
  search.findMinMultiPath("S", "[None]", {"X", "A", "Y"});
  EXPECT_EQ(search.get_status(), "X, Y");
  EXPECT_EQ(search.ReportCVS(), Report("1", "Node, S, 0\nLink, L2, -1, 1\nNode, A, 0\n"));

  // No target reachable: no path, every target named.
  search.findMinMultiPath("S", "E", {"X", "Y"});
  EXPECT_EQ(search.get_status(), "X, Y");
  EXPECT_EQ(search.ReportCVS(), Report("0", ""));
}

TEST_F(MultiPath, StatusTexts) {
  search.findMinMultiPath("S", "E", {"A"});
  ASSERT_EQ(search.PathList()->GetCount(), 6u);
  // No target names a node: nothing of the last path is left.
  search.findMinMultiPath("S", "E", {"Q"});
  EXPECT_EQ(search.get_status(), "No existing target nodes");
  EXPECT_EQ(search.ReportCVS(), Report("0", ""));
  EXPECT_EQ(messages.texts(), Ids{"Node not found: Q"});
  // An unknown start reaches nothing.
  messages.clear();
  search.findMinMultiPath("Q", "E", {"A", "B"});
  EXPECT_EQ(search.get_status(), "A, B");
  EXPECT_EQ(search.ReportCVS(), Report("0", ""));
  EXPECT_EQ(messages.texts(), Ids{"Node not found: Q"});
}

// A reaches B only the long way round; B reaches A through a one-way
// shortcut and S reaches both. An order through A then B would weigh 1 if
// a leg without a value counted 0; it ranks after S B A.
TEST(MultiPathLegs, AnOrderWithALegWithoutValueRanksLast) {
  TestNetwork net;
  net.set_id("roads");
  net.Connect("L1", "S", "A", 1, 1);  // S to A only
  net.Connect("L2", "S", "B", 5, 1);  // S to B only
  net.Connect("L3", "B", "A", 1, 1);  // B to A only
  TableKeepingPath search(&net, nullptr);
  search.findMinMultiPath("S", "[None]", {"A", "B"});
  EXPECT_EQ(search.ReportCVS(), Report("6",
                                       "Node, S, 0\nLink, L2, -1, 5\nNode, B, 0\n"
                                       "Link, L3, -1, 1\nNode, A, 0\n"));
  EXPECT_EQ(search.get_status(), "");

  // No order without such a leg: the leg fails, its stop is named and the
  // path goes on from where it ended.
  net.LinkAt("L3")->set_restrict(2);
  net.Connect("L4", "A", "E", 1, 1);
  net.Connect("L5", "B", "E", 1, 1);
  search.findMinMultiPath("S", "E", {"A", "B"});
  EXPECT_EQ(search.get_status(), "B");
  EXPECT_EQ(search.ReportCVS(), Report("2",
                                       "Node, S, 0\nLink, L1, -1, 1\nNode, A, 0\n"
                                       "Link, L4, -1, 1\nNode, E, 0\n"));
}

struct ColumnCase {
  const char* name;
  std::string to;
  Ids targets;
  Ids stops;
  std::vector<double> table;  // row by row, NaN unset
};

class Columns : public ::testing::TestWithParam<ColumnCase> {};

// On the line S - A - B (links of 1 and 2): each target entry has its own
// column, the end's values are in column 0, a stop on a row's own node
// counts 0.
TEST_P(Columns, BelongToTargetEntries) {
  const ColumnCase& c = GetParam();
  TestNetwork net;
  net.set_id("roads");
  net.Connect("L1", "S", "A", 1);
  net.Connect("L2", "A", "B", 2);
  TableKeepingPath search(&net, nullptr);
  search.findMinMultiPath("S", c.to, c.targets);
  EXPECT_EQ(search.stops, c.stops);
  ExpectTable(search.table, c.table);
}

INSTANTIATE_TEST_SUITE_P(
    MultiPath, Columns,
    ::testing::Values(ColumnCase{"TheEndIsATarget",
                                 "B",
                                 {"B", "A"},
                                 {"S", "B", "A"},
                                 {kUnset, 3, 1, /**/ 0, 0, 2, /**/ 2, 2, 0}},
                      ColumnCase{
                          "TheEndIsTheStart", "S", {"B"}, {"S", "B"}, {kUnset, 3, /**/ 3, 0}},
                      ColumnCase{"ATargetOnTheStartsNode",
                                 "[None]",
                                 {"A", "S"},
                                 {"S", "A", "S"},
                                 {kUnset, 1, 0, /**/ kUnset, 0, 1, /**/ kUnset, 1, 0}},
                      ColumnCase{"DuplicateTargets",
                                 "A",
                                 {"B", "B"},
                                 {"S", "B", "B"},
                                 {kUnset, 3, 3, /**/ 2, 0, 0, /**/ 2, 0, 0}}),
    [](const ::testing::TestParamInfo<ColumnCase>& info) { return std::string(info.param.name); });

TEST_F(MultiPath, FindMinPathSearchesAsTheBase) {
  search.findMinMultiPath("S", "E", {"C", "A", "B"});
  Ids targets{"C", "A", "B"};
  search.findMinPath("S", "E", &targets, false);
  TMinPath2 plain(&net, nullptr);
  Ids again{"C", "A", "B"};
  plain.findMinPath("S", "E", &again, false);
  EXPECT_EQ(search.ReportCVS(), plain.ReportCVS());
}

TEST(MultiPathLifetime, TemporaryNodesWork) {
  TestNetwork net;
  net.set_id("roads");
  net.Place("S", 0, 0);
  net.Place("A", 4, 0);
  net.Connect("L1", "S", "A", 4);
  TMinMultiPath search(&net, nullptr);
  search.findMinMultiPath("S", "[None]", {"A", "[temp];P;1;0"});
  EXPECT_EQ(search.ReportCVS(), Report("4",
                                       "Node, S, 0\nLink, L1:1, -1, 1\nNode, P, 0\n"
                                       "Link, L1:2, -1, 3\nNode, A, 0\n"));
}

// The table, the best order and the path against an independent
// reference on random small networks with one-way links: every cell the
// least value of a plain shortest-path search (unset where nothing leads),
// the best order the first of least weight over every order of those
// values, and its path built leg by leg as the given-order search builds
// it. Ends are "[None]", a node, a target or the start; targets repeat
// and sit on the start's node now and then.
template <class Search>
void CompareBestOrders(std::uint32_t seed, bool bounded) {
  // The last leg's search leaves the state; a subclass walks it.
  const wuxtest::StateMatch match = std::is_same_v<Search, TMinMultiPath>
                                        ? wuxtest::StateMatch::kMarked
                                        : wuxtest::StateMatch::kAll;
  std::mt19937 random(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  int withPath = 0;
  int unreachable = 0;
  int endIsTarget = 0;
  int missingLegs = 0;
  for (int round = 0; round < 600; ++round) {
    TestNetwork net;
    net.set_id("roads");
    wuxtest::BuildRandomNetwork(random, net);
    const int count = static_cast<int>(net.NodeList()->GetCount());
    auto node = [&] { return "N" + std::to_string(pick(1, count)); };
    const std::string from = node();
    Ids targets;
    for (int k = pick(1, 5); k > 0; --k) targets.push_back(pick(0, 6) == 0 ? from : node());
    const int endDraw = pick(0, 4);
    const std::string to = endDraw == 0   ? "[None]"
                           : endDraw == 1 ? targets[pick(0, static_cast<int>(targets.size()) - 1)]
                           : endDraw == 2 ? from
                                          : node();
    const double factor = bounded ? pick(0, 4) * 0.25 : 0.0;

    Search search(&net, nullptr);
    search.set_Factor(factor);
    search.set_Factor2(1);
    search.findMinMultiPath(from, to, targets);

    wuxtest::PathOracle oracle(net);
    oracle.SetBounds(0, factor, 1);
    Ids stops{from};
    stops.insert(stops.end(), targets.begin(), targets.end());
    const int n = static_cast<int>(stops.size());
    std::vector<std::map<std::string, double, std::less<>>> least;
    for (const std::string& id : stops) least.push_back(oracle.LeastValues(id));
    const bool withEnd = to != "[None]";
    auto leg = [&](int i, int j) {
      const std::string& id = j > 0 ? stops[j] : to;
      if (j == 0 && (!withEnd || i == 0)) return kUnset;
      auto it = least[i].find(id);
      return it == least[i].end() ? kUnset : it->second;
    };
    if constexpr (std::is_same_v<Search, TableKeepingPath>) {
      ASSERT_EQ(search.stops, stops) << "round " << round;
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
          const double expected = leg(i, j);
          const double got = search.table[i * n + j];
          if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(got)) << "round " << round << " cell " << i << "," << j;
          else
            EXPECT_NEAR(got, expected, 1e-9) << "round " << round << " cell " << i << "," << j;
        }
      }
    }

    const std::vector<int> order = wuxtest::BestOrderOfAll(n, withEnd, leg);
    std::string status;
    for (int s = 1; s < n; ++s) {
      if (std::isnan(leg(0, s))) status += (status.empty() ? "" : ", ") + stops[s];
    }
    std::string report = Report("0", "");
    std::string state;
    if (!order.empty()) {
      Ids ids;
      for (int s : order) ids.push_back(stops[s]);
      const wuxtest::PathOracle::PathResult expected = oracle.MinPath(from, to, ids, true);
      report = expected.report;
      state = wuxtest::StateDifference(wuxtest::NodeStates(net), oracle.States(), match,
                                       oracle.LastWay());
      if (!expected.status.empty()) status += (status.empty() ? "" : ", ") + expected.status;
      ++withPath;
      for (std::size_t k = 0; k + 1 < order.size(); ++k)
        missingLegs += std::isnan(leg(order[k], order[k + 1])) ? 1 : 0;
    }
    ASSERT_EQ(search.ReportCVS(), report) << "round " << round;
    EXPECT_EQ(search.get_status(), status) << "round " << round;
    EXPECT_EQ(state, "") << "round " << round;
    unreachable += status.empty() ? 0 : 1;
    endIsTarget += endDraw == 1 ? 1 : 0;
  }
  EXPECT_GT(withPath, 300);
  EXPECT_GT(unreachable, 50);
  EXPECT_GT(endIsTarget, 50);
  EXPECT_GT(missingLegs, 5);
}

// The walked table (a subclass) and the computed one (the library's own
// class).
TEST(MultiPathReference, AgreesOnRandomNetworks) {
  CompareBestOrders<TableKeepingPath>(1061, false);
  CompareBestOrders<TMinMultiPath>(1063, false);
}

TEST(MultiPathReference, AgreesOnRandomNetworksWithBounds) {
  CompareBestOrders<TableKeepingPath>(1062, true);
  CompareBestOrders<TMinMultiPath>(1064, true);
}

}  // namespace
