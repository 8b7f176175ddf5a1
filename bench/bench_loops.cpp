// The loop search (CreateLoops: connections built, every node walked, loops
// numbered and related) on square grids of unit links, at 10,000, 40,000
// and 160,000 nodes. A grid of n nodes has about n loops; the walk itself
// is linear, and the relation walks follow each loop's links from its
// closing link down to its target, so their total length ("walked") decides
// how the search grows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "TLoopTraverse.h"
#include "TNetConn.h"
#include "TestLoopNetworks.h"

namespace {

using wuxtest::TestLoopNetwork;

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);
  // The relation walks: on these grids the walk's tree snakes through the
  // grid, so a loop has about as many links as the grid has rows and the
  // walks take n times the square root of n steps.
  b->Repetitions(3)->Complexity([](benchmark::IterationCount n) {
    return static_cast<double>(n) * std::sqrt(static_cast<double>(n));
  });
}

// A square grid of about `nodes` nodes, each joined to its right and lower
// neighbours by a two-way link of length 1. One network at a time.
TestLoopNetwork& UnitGrid(std::uint32_t nodes) {
  static std::unique_ptr<TestLoopNetwork> net;
  static std::uint32_t built = 0;
  if (built == nodes) return *net;
  net = std::make_unique<TestLoopNetwork>();
  const auto side = static_cast<std::uint32_t>(std::lround(std::sqrt(static_cast<double>(nodes))));
  auto id = [side](std::uint32_t row, std::uint32_t col) {
    return "N" + std::to_string(row * side + col);
  };
  for (std::uint32_t row = 0; row < side; ++row) {
    for (std::uint32_t col = 0; col < side; ++col) net->Place(id(row, col), col, row);
  }
  std::uint32_t link = 0;
  for (std::uint32_t row = 0; row < side; ++row) {
    for (std::uint32_t col = 0; col < side; ++col) {
      if (col + 1 < side)
        net->Connect("L" + std::to_string(link++), id(row, col), id(row, col + 1));
      if (row + 1 < side)
        net->Connect("L" + std::to_string(link++), id(row, col), id(row + 1, col));
    }
  }
  built = nodes;
  return *net;
}

// The links the relation walks of all loops follow.
double RelationSteps(TLoopTraverse& walk) {
  double steps = 0;
  TwuxLoopList* loops = walk.LoopList();
  for (TwuxLoop* loop = loops->GetFirst(); loop != nullptr; loop = loops->GetNext(loop)) {
    TNetConn* end = loop->endConn();
    for (TNetConn* q = loop->startConn(); q != nullptr && q != end; q = q->conNode()->downConn())
      ++steps;
  }
  return steps;
}

void BM_CreateLoops_UnitGrid(benchmark::State& state) {
  TestLoopNetwork& net = UnitGrid(static_cast<std::uint32_t>(state.range(0)));
  TLoopTraverse walk(&net);
  for (auto _ : state) walk.CreateLoops();
  const auto nodes = static_cast<double>(net.NodeList()->GetCount());
  const double walked = RelationSteps(walk);
  state.counters["nodes"] = nodes;
  state.counters["loops"] = walk.LoopList()->GetCount();
  state.counters["walked"] = walked;
  state.counters["walked/node"] = walked / nodes;
  state.SetComplexityN(static_cast<std::int64_t>(nodes));
}
BENCHMARK(BM_CreateLoops_UnitGrid)->Apply(Sizes);

}  // namespace
