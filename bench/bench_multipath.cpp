// The best visiting order of 8, 10 and 12 targets on a road-like network
// of 10,000 junctions (the stops and the end drawn at random, fixed seed;
// bounds from the straight distances, factor 1.5, widened by 2).
//
// Rows: the table of leg values, one walk per stop (three rounds each).
// Orders: the library's order search on that table, which cuts an order
// once its running total can no longer beat the best; Orders_All: every
// order tried without cutting (the plain rendering in testsupport), up to
// 10 targets. Each order run checks that the library's best order and the
// path built in it are those of the search over every order
// ("same_order", "same_path", where that search runs); "orders_all" is
// the number of complete orders there are.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PathOracle.h"
#include "RoadGrid.h"
#include "TMinMultiPath.h"
#include "TestNetworks.h"

namespace {

using wuxtest::RoadGrid;

constexpr std::uint32_t kJunctions = 10000;

wuxtest::TestNetwork& Network() {
  static wuxtest::TestNetwork* net = [] {
    auto* made = new wuxtest::TestNetwork;
    made->set_id("roads");
    wuxtest::BuildRoadGrid(wuxtest::MakeRoadGrid(kJunctions), *made);
    return made;
  }();
  return *net;
}

struct Stops {
  std::string from;
  std::string to;
  std::vector<std::string> targets;
};

Stops DrawStops(int count) {
  std::mt19937 random(106 + count);
  std::uniform_int_distribution<std::uint32_t> junction(0, kJunctions - 1);
  Stops stops;
  stops.from = RoadGrid::NodeId(junction(random));
  stops.to = RoadGrid::NodeId(junction(random));
  for (int k = 0; k < count; ++k) stops.targets.push_back(RoadGrid::NodeId(junction(random)));
  return stops;
}

void SetBounds(TMinPath2& search) {
  search.set_Factor(1.5);
  search.set_Factor2(1);
}

// Fills the search's table for the stops.
void LoadTable(TMinMultiPath& search, const Stops& stops) {
  search.populateTargetList(stops.targets);
  search.setPathSegs(search.getNode(stops.from));
  search.LoadPathArray(stops.to);
}

// The stops of the best order after the start, as the library recorded
// it.
std::vector<int> LibraryOrder(TMinMultiPath& search) {
  std::vector<int> order;
  for (TPathSeg* s = search.BestEnd(); s != nullptr && s->index != 0; s = s->next)
    order.insert(order.begin(), s->index);
  return order;
}

// The order search over every order, on the library's table.
std::vector<int> OrderOfAll(TMinMultiPath& search) {
  const std::int32_t n = search.get_n();
  const TPathArrayData* cells = search.PathArray();
  return wuxtest::BestOrderOfAll(n, true, [&](int i, int j) {
    const TPathArrayData& c = cells[i * n + j];
    if (!c.set || (i == 0 && j == 0)) return std::numeric_limits<double>::quiet_NaN();
    return c.value;
  });
}

// The path built leg by leg through the order's stops.
std::string PathIn(const std::vector<int>& order, const Stops& stops) {
  std::vector<std::string> ids;
  for (int s : order) ids.push_back(stops.targets[s - 1]);
  TMinPath2 legs(&Network(), nullptr);
  SetBounds(legs);
  legs.findMinPath(stops.from, stops.to, &ids, true);
  return legs.ReportCVS();
}

void BM_MultiPath_Rows(benchmark::State& state) {
  const Stops stops = DrawStops(static_cast<int>(state.range(0)));
  TMinMultiPath search(&Network(), nullptr);
  SetBounds(search);
  for (auto _ : state) LoadTable(search, stops);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MultiPath_Rows)->Arg(8)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_MultiPath_Orders(benchmark::State& state) {
  const Stops stops = DrawStops(static_cast<int>(state.range(0)));
  TMinMultiPath search(&Network(), nullptr);
  SetBounds(search);
  LoadTable(search, stops);
  for (auto _ : state) search.FindBestOrder();
  const std::vector<int> order = LibraryOrder(search);
  state.counters["best_total"] = search.get_bestTotal();
  state.counters["stops"] = static_cast<double>(order.size());
  if (state.range(0) <= 10) {
    const std::vector<int> all = OrderOfAll(search);
    state.counters["same_order"] = order == all;
    search.CreateMinPath(stops.to);
    state.counters["same_path"] = search.ReportCVS() == PathIn(all, stops);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MultiPath_Orders)->Arg(8)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_MultiPath_Orders_All(benchmark::State& state) {
  const Stops stops = DrawStops(static_cast<int>(state.range(0)));
  TMinMultiPath search(&Network(), nullptr);
  SetBounds(search);
  LoadTable(search, stops);
  std::vector<int> all;
  for (auto _ : state) all = OrderOfAll(search);
  double orders = 1;
  for (std::size_t k = 2; k <= all.size(); ++k) orders *= static_cast<double>(k);
  state.counters["orders_all"] = orders;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MultiPath_Orders_All)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
