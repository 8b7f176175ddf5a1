// Preparing a road-like network for traversal (building every link-end
// connection) and one full depth-first walk from a corner, at 25,000,
// 100,000 and 400,000 junctions. The baseline builds an adjacency list of
// the same roads and walks it depth first with Boost.Graph (a plain vector
// adjacency list when Boost.Graph is not installed). Both should grow
// linearly with the network.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "RoadGrid.h"
#include "TNetTraverse.h"
#include "TestNetworks.h"

#if __has_include(<boost/graph/adjacency_list.hpp>)
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/depth_first_search.hpp>
#define WUX_BENCH_BOOST_GRAPH 1
#endif

namespace {

using wuxtest::RoadGrid;

// Every benchmark here: the three sizes, repeated, with the growth fitted.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(25000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
  b->Repetitions(3)->Complexity(benchmark::oN);
}

const RoadGrid& Grid(std::uint32_t junctions) {
  static std::map<std::uint32_t, RoadGrid> grids;
  auto it = grids.find(junctions);
  if (it == grids.end()) it = grids.emplace(junctions, wuxtest::MakeRoadGrid(junctions)).first;
  return it->second;
}

// One network at a time: the largest one is big.
wuxtest::TestNetwork& Network(std::uint32_t junctions) {
  static std::unique_ptr<wuxtest::TestNetwork> net;
  static std::uint32_t built = 0;
  if (built != junctions) {
    net.reset();
    net = std::make_unique<wuxtest::TestNetwork>();
    wuxtest::BuildRoadGrid(Grid(junctions), *net);
    built = junctions;
  }
  return *net;
}

void BM_Network_SetConnsAndTraverse(benchmark::State& state) {
  const auto junctions = static_cast<std::uint32_t>(state.range(0));
  wuxtest::TestNetwork& net = Network(junctions);
  TNetNode* root = net.NetNodeList().Find(RoadGrid::NodeId(0));
  TNetTraverse walk(&net);
  for (auto _ : state) {
    walk.Prepare();
    walk.ResetForTraverse();
    walk.Traverse(root);
  }
  std::uint32_t reached = 0;
  for (TNetNode* n = walk.Root(); n != nullptr; n = n->pushQueue()) ++reached;
  state.counters["nodes"] = static_cast<double>(net.NodeList()->GetCount());
  state.counters["reached"] = reached;
  state.SetComplexityN(static_cast<std::int64_t>(net.NodeList()->GetCount()));
}
BENCHMARK(BM_Network_SetConnsAndTraverse)->Apply(Sizes);

// The directed edges a walk may follow, as (from, to) junction numbers.
std::vector<std::pair<std::uint32_t, std::uint32_t>> Directed(const RoadGrid& grid) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
  edges.reserve(grid.roads.size() * 2);
  for (const RoadGrid::Road& road : grid.roads) {
    if (road.restriction != -1) edges.emplace_back(road.from, road.to);
    if (road.restriction != 1) edges.emplace_back(road.to, road.from);
  }
  return edges;
}

#ifdef WUX_BENCH_BOOST_GRAPH
struct CountVisits : boost::default_dfs_visitor {
  std::uint32_t* count;
  template <class V, class G>
  void discover_vertex(V, const G&) {
    ++*count;
  }
};

void BM_BoostGraph_BuildAndDepthFirst(benchmark::State& state) {
  using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;
  const RoadGrid& grid = Grid(static_cast<std::uint32_t>(state.range(0)));
  const auto edges = Directed(grid);
  const auto n = static_cast<std::uint32_t>(grid.junctions.size());
  std::uint32_t reached = 0;
  for (auto _ : state) {
    Graph g(edges.begin(), edges.end(), n);
    std::vector<boost::default_color_type> colors(n, boost::white_color);
    reached = 0;
    CountVisits visitor;
    visitor.count = &reached;
    boost::depth_first_visit(
        g, boost::vertex(0, g), visitor,
        boost::make_iterator_property_map(colors.begin(), boost::get(boost::vertex_index, g)));
  }
  state.counters["nodes"] = n;
  state.counters["reached"] = reached;
  state.SetComplexityN(n);
}
BENCHMARK(BM_BoostGraph_BuildAndDepthFirst)->Apply(Sizes);
#else
void BM_VectorAdjacency_BuildAndDepthFirst(benchmark::State& state) {
  const RoadGrid& grid = Grid(static_cast<std::uint32_t>(state.range(0)));
  const auto edges = Directed(grid);
  const auto n = static_cast<std::uint32_t>(grid.junctions.size());
  std::uint32_t reached = 0;
  for (auto _ : state) {
    std::vector<std::vector<std::uint32_t>> out(n);
    for (const auto& [from, to] : edges) out[from].push_back(to);
    std::vector<bool> seen(n, false);
    std::vector<std::uint32_t> stack{0};
    seen[0] = true;
    reached = 0;
    while (!stack.empty()) {
      const std::uint32_t v = stack.back();
      stack.pop_back();
      ++reached;
      for (std::uint32_t w : out[v]) {
        if (seen[w]) continue;
        seen[w] = true;
        stack.push_back(w);
      }
    }
  }
  state.counters["nodes"] = n;
  state.counters["reached"] = reached;
  state.SetComplexityN(n);
}
BENCHMARK(BM_VectorAdjacency_BuildAndDepthFirst)->Apply(Sizes);
#endif

}  // namespace
