// Travel values and minimum paths on a road-like network of 25,000, 100,000
// and 400,000 junctions against Boost.Graph's dijkstra_shortest_paths (on
// an adjacency list built once, outside the timing; the library's runs
// include preparing the link-end connections, as each search does, which
// builds them again only after a change; the first search after a change is
// measured against Boost's build and search).
// Each library run checks its result against Boost's: every node's travel
// value within 1e-8 (counter "mismatches"), the path total ("total",
// "boost_total").
//
// Equal values: unit grids of 15 x 15, 60 x 60 and 240 x 240 junctions,
// where least paths tie everywhere; growth should be near n log n.
//
// Memory: the heap bytes a node, a link and a link-end connection take, in
// road-like networks of the three sizes (this program counts every
// allocation; the library's objects come from pools that take the heap in
// blocks of 256 KiB, so a figure holds up to that much per kind of object
// beyond the objects themselves). The peak resident size of the network,
// built, prepared and searched once, and of Boost's graph of the same roads
// and its search: run each size alone (for example
// --benchmark_filter=PeakMemory_Network/400000 or PeakMemory_Boost/400000),
// as the peak is the process's; grid_MB is the resident size before, with
// the road description.
//
// Temporary nodes: one request per iteration (a node placed at a random
// point of the network, then every temporary node removed again), after a
// first request outside the timing that finds the links' cells; 10,000
// requests take 10,000 times the time given.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "CountingHeap.h"
#include "RoadGrid.h"
#include "TMinPath.h"
#include "TTempNodeFuncs.h"
#include "TTravTime.h"
#include "TestNetworks.h"

#if __has_include(<boost/graph/adjacency_list.hpp>)
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#define WUX_BENCH_BOOST_GRAPH 1
#endif

namespace {

using wuxtest::RoadGrid;

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(25000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
  b->Complexity(benchmark::oNLogN);
}

const RoadGrid& Grid(std::uint32_t junctions) {
  static std::map<std::uint32_t, RoadGrid> grids;
  auto it = grids.find(junctions);
  if (it == grids.end()) it = grids.emplace(junctions, wuxtest::MakeRoadGrid(junctions)).first;
  return it->second;
}

// One network at a time: the largest one is big.
wuxtest::TestNetwork& Network(const RoadGrid& grid) {
  static std::unique_ptr<wuxtest::TestNetwork> net;
  static const RoadGrid* built = nullptr;
  if (built != &grid) {
    net.reset();
    net = std::make_unique<wuxtest::TestNetwork>();
    wuxtest::BuildRoadGrid(grid, *net);
    built = &grid;
  }
  return *net;
}

// The junction the one-to-one searches go to: the far corner.
std::uint32_t Target(const RoadGrid& grid) {
  return static_cast<std::uint32_t>(grid.junctions.size()) - 1;
}

#ifdef WUX_BENCH_BOOST_GRAPH
using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, double>>;

Graph BoostGraph(const RoadGrid& grid) {
  Graph g(grid.junctions.size());
  for (const RoadGrid::Road& road : grid.roads) {
    if (road.restriction != -1) boost::add_edge(road.from, road.to, road.length, g);
    if (road.restriction != 1) boost::add_edge(road.to, road.from, road.length, g);
  }
  return g;
}

// Least values from junction 0 (infinity where unreached); with a stop,
// the search ends once that junction is settled.
struct StopAt : boost::default_dijkstra_visitor {
  std::uint32_t stop;
  template <class G>
  void examine_vertex(std::uint32_t v, const G&) {
    if (v == stop) throw this;
  }
};

std::vector<double> BoostValues(const Graph& g, std::uint32_t stop) {
  const std::size_t n = boost::num_vertices(g);
  std::vector<double> dist(n);
  std::vector<std::uint32_t> pred(n);
  StopAt visitor;
  visitor.stop = stop;
  try {
    boost::dijkstra_shortest_paths(
        g, 0, boost::distance_map(dist.data()).predecessor_map(pred.data()).visitor(visitor));
  } catch (StopAt*) {
  }
  return dist;
}

void BM_Boost_OneToAll(benchmark::State& state) {
  const RoadGrid& grid = Grid(static_cast<std::uint32_t>(state.range(0)));
  const Graph g = BoostGraph(grid);
  for (auto _ : state) benchmark::DoNotOptimize(BoostValues(g, UINT32_MAX));
  state.SetComplexityN(static_cast<std::int64_t>(grid.junctions.size()));
}
BENCHMARK(BM_Boost_OneToAll)->Apply(Sizes);

// The same with the adjacency list built in each run, as the library
// rebuilds its connections.
void BM_Boost_BuildAndOneToAll(benchmark::State& state) {
  const RoadGrid& grid = Grid(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(BoostValues(BoostGraph(grid), UINT32_MAX));
  state.SetComplexityN(static_cast<std::int64_t>(grid.junctions.size()));
}
BENCHMARK(BM_Boost_BuildAndOneToAll)->Apply(Sizes);

void BM_Boost_OneToOne(benchmark::State& state) {
  const RoadGrid& grid = Grid(static_cast<std::uint32_t>(state.range(0)));
  const Graph g = BoostGraph(grid);
  double total = 0.0;
  for (auto _ : state) total = BoostValues(g, Target(grid))[Target(grid)];
  state.counters["boost_total"] = total;
  state.SetComplexityN(static_cast<std::int64_t>(grid.junctions.size()));
}
BENCHMARK(BM_Boost_OneToOne)->Apply(Sizes);
#endif

void BM_TravTime_OneToAll(benchmark::State& state) {
  const RoadGrid& grid = Grid(static_cast<std::uint32_t>(state.range(0)));
  wuxtest::TestNetwork& net = Network(grid);
  TTravTime walk(&net, nullptr);
  // The connections are built by a first search outside the timing, as
  // Boost's graph is.
  walk.MaxTravel(RoadGrid::NodeId(0), 0);
  for (auto _ : state) walk.MaxTravel(RoadGrid::NodeId(0), 0);
#ifdef WUX_BENCH_BOOST_GRAPH
  const std::vector<double> expected = BoostValues(BoostGraph(grid), UINT32_MAX);
  std::uint32_t mismatches = 0;
  for (std::uint32_t j = 0; j < expected.size(); ++j) {
    const double value = net.NodeAt(RoadGrid::NodeId(j))->get_travVal();
    const bool reached = expected[j] < std::numeric_limits<double>::max();
    if (reached ? std::abs(value - expected[j]) > 1e-8 : value != 0.0) ++mismatches;
  }
  state.counters["mismatches"] = mismatches;
#endif
  state.SetComplexityN(static_cast<std::int64_t>(grid.junctions.size()));
}
BENCHMARK(BM_TravTime_OneToAll)->Apply(Sizes);

// The first search after a change of the network: each run first takes a
// link out of the list and lists it again, so the connections are built
// again. Against Boost's build of its graph and its search.
void BM_TravTime_OneToAllAfterAChange(benchmark::State& state) {
  const RoadGrid& grid = Grid(static_cast<std::uint32_t>(state.range(0)));
  wuxtest::TestNetwork& net = Network(grid);
  TTravTime walk(&net, nullptr);
  TwuxLink* link = net.LinkList()->GetFirst();
  const std::string id = link->linkid();
  for (auto _ : state) {
    net.LinkList()->DeleteOne(id, true);
    net.LinkList()->KeyIntoList(link, id, false);
    walk.MaxTravel(RoadGrid::NodeId(0), 0);
  }
  state.SetComplexityN(static_cast<std::int64_t>(grid.junctions.size()));
}
BENCHMARK(BM_TravTime_OneToAllAfterAChange)->Apply(Sizes);

// What every search spends on preparing the connections (kept while the
// network stays the same) and clearing the walk's state, before it starts.
void BM_Network_PrepareAndReset(benchmark::State& state) {
  const RoadGrid& grid = Grid(static_cast<std::uint32_t>(state.range(0)));
  wuxtest::TestNetwork& net = Network(grid);
  TTravTime walk(&net, nullptr);
  walk.Prepare();
  for (auto _ : state) {
    walk.Prepare();
    walk.ResetForTraverse();
  }
  state.SetComplexityN(static_cast<std::int64_t>(grid.junctions.size()));
}
BENCHMARK(BM_Network_PrepareAndReset)->Apply(Sizes);

void BM_MinPath_OneToOne(benchmark::State& state) {
  const RoadGrid& grid = Grid(static_cast<std::uint32_t>(state.range(0)));
  wuxtest::TestNetwork& net = Network(grid);
  TMinPath search(&net, nullptr);
  bool found =
      search.findMinPath(RoadGrid::NodeId(0), RoadGrid::NodeId(Target(grid)), nullptr, false);
  for (auto _ : state)
    found = search.findMinPath(RoadGrid::NodeId(0), RoadGrid::NodeId(Target(grid)), nullptr, false);
  state.counters["found"] = found;
  state.counters["total"] = search.PathList()->get_total();
#ifdef WUX_BENCH_BOOST_GRAPH
  state.counters["boost_total"] = BoostValues(BoostGraph(grid), Target(grid))[Target(grid)];
#endif
  state.SetComplexityN(static_cast<std::int64_t>(grid.junctions.size()));
}
BENCHMARK(BM_MinPath_OneToOne)->Apply(Sizes);

// Unit grids: 15, 60 and 240 junctions a side.
void BM_TravTime_UnitGrid(benchmark::State& state) {
  const auto side = static_cast<std::uint32_t>(state.range(0));
  wuxtest::TestNetwork net;
  wuxtest::BuildRoadGrid(wuxtest::MakeUnitGrid(side), net);
  TTravTime walk(&net, nullptr);
  for (auto _ : state) walk.MaxTravel(RoadGrid::NodeId(0), 0);
  state.counters["far_value"] = net.NodeAt(RoadGrid::NodeId(side * side - 1))->get_travVal();
  state.SetComplexityN(static_cast<std::int64_t>(side) * side);
}
BENCHMARK(BM_TravTime_UnitGrid)
    ->Arg(15)
    ->Arg(60)
    ->Arg(240)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// The bytes each node, link and connection adds to the heap: the nodes
// placed first, then the links, then the connections built.
void BM_Network_BytesPerObject(benchmark::State& state) {
  const RoadGrid& grid = Grid(static_cast<std::uint32_t>(state.range(0)));
  double perNode = 0;
  double perLink = 0;
  double perConn = 0;
  for (auto _ : state) {
    auto net = std::make_unique<wuxtest::TestNetwork>();
    const std::int64_t empty = heapInUse;
    for (std::uint32_t j = 0; j < grid.junctions.size(); ++j)
      net->Place(RoadGrid::NodeId(j), grid.junctions[j].getX(), grid.junctions[j].getY());
    const std::int64_t withNodes = heapInUse;
    for (std::size_t k = 0; k < grid.roads.size(); ++k) {
      const RoadGrid::Road& road = grid.roads[k];
      net->Connect(RoadGrid::LinkId(k), RoadGrid::NodeId(road.from), RoadGrid::NodeId(road.to),
                   road.length, road.restriction);
    }
    const std::int64_t withLinks = heapInUse;
    net->setConns();
    const std::int64_t withConns = heapInUse;
    perNode = static_cast<double>(withNodes - empty) / grid.junctions.size();
    perLink = static_cast<double>(withLinks - withNodes) / grid.roads.size();
    perConn = static_cast<double>(withConns - withLinks) / (2.0 * grid.roads.size());
  }
  state.counters["bytes_per_node"] = perNode;
  state.counters["bytes_per_link"] = perLink;
  state.counters["bytes_per_connection"] = perConn;
}
BENCHMARK(BM_Network_BytesPerObject)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

double PeakResidentMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_PeakMemory_Network(benchmark::State& state) {
  const RoadGrid& grid = Grid(static_cast<std::uint32_t>(state.range(0)));
  const double before = PeakResidentMB();
  for (auto _ : state) {
    wuxtest::TestNetwork& net = Network(grid);
    TTravTime walk(&net, nullptr);
    walk.MaxTravel(RoadGrid::NodeId(0), 0);
  }
  state.counters["grid_MB"] = before;
  state.counters["peak_MB"] = PeakResidentMB();
  state.counters["heap_MB"] = static_cast<double>(heapInUse) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PeakMemory_Network)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

#ifdef WUX_BENCH_BOOST_GRAPH
void BM_PeakMemory_Boost(benchmark::State& state) {
  const RoadGrid& grid = Grid(static_cast<std::uint32_t>(state.range(0)));
  const double before = PeakResidentMB();
  for (auto _ : state) {
    const Graph g = BoostGraph(grid);
    benchmark::DoNotOptimize(BoostValues(g, UINT32_MAX));
    state.counters["heap_MB"] = static_cast<double>(heapInUse) / (1024.0 * 1024.0);
  }
  state.counters["grid_MB"] = before;
  state.counters["peak_MB"] = PeakResidentMB();
}
BENCHMARK(BM_PeakMemory_Boost)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
#endif

// One temporary node at a random point of the network, then removed.
void BM_TempNode_PlaceAndRemove(benchmark::State& state) {
  const RoadGrid& grid = Grid(static_cast<std::uint32_t>(state.range(0)));
  wuxtest::TestNetwork& net = Network(grid);
  TTempNodeFuncs funcs(&net);
  std::mt19937 random(107);
  const double extent = grid.side * 100.0;
  std::uniform_real_distribution<double> coord(0.0, extent);
  // The first request finds the links' cells.
  funcs.AddNodeAtPt(TPointXY(coord(random), coord(random)), "T", true);
  funcs.RemoveTempNodes();
  std::uint32_t placed = 0;
  for (auto _ : state) {
    if (funcs.AddNodeAtPt(TPointXY(coord(random), coord(random)), "T", true) != nullptr) ++placed;
    funcs.RemoveTempNodes();
  }
  state.counters["placed"] = placed;
  state.counters["links"] = net.LinkList()->GetCount();
  state.SetComplexityN(static_cast<std::int64_t>(net.LinkList()->GetCount()));
}
BENCHMARK(BM_TempNode_PlaceAndRemove)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
