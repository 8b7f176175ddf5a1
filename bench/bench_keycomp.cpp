// Cost of the natural-order comparison that runs on every step of every
// search over string keys: case-sensitive beside case-insensitive, the
// lower-cased copies that the case-insensitive form saves, and the whole
// step a list search takes through a string key node.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "AlphanumComp.h"
#include "TwuxKeys.h"

namespace {

std::vector<std::string> MakeKeys(std::size_t n) {
  std::mt19937 random(7);
  std::uniform_int_distribution<long long> digits(100000000LL, 9999999999LL);
  std::vector<std::string> keys;
  keys.reserve(n);
  for (std::size_t i = 0; i < n; ++i) keys.push_back("N" + std::to_string(digits(random)));
  return keys;
}

// Five timed repetitions of every case, reported as mean, median and spread.
void Repeated(benchmark::internal::Benchmark* b) {
  b->Repetitions(5)->ReportAggregatesOnly(true);
}

void BM_compare(benchmark::State& state, int (*compare)(const char*, const char*)) {
  const auto keys = MakeKeys(1024);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(compare(keys[i & 1023].c_str(), keys[(i + 1) & 1023].c_str()));
    ++i;
  }
}
BENCHMARK_CAPTURE(BM_compare, alphanumcomp, alphanumcomp)->Apply(Repeated);
BENCHMARK_CAPTURE(BM_compare, alphanumcomp_nocase, alphanumcomp_nocase)->Apply(Repeated);

// Case-insensitive comparison done the long way: lower-cased copies first.
void BM_lowercopies_then_compare(benchmark::State& state) {
  const auto keys = MakeKeys(1024);
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string a = To_Lower(keys[i & 1023]);
    const std::string b = To_Lower(keys[(i + 1) & 1023]);
    benchmark::DoNotOptimize(alphanumcomp(a.c_str(), b.c_str()));
    ++i;
  }
}
BENCHMARK(BM_lowercopies_then_compare)->Apply(Repeated);

// The step of a list search: a case-insensitive key node asked where a
// search key stands against its own.
void BM_node_keycomp(benchmark::State& state) {
  const auto keys = MakeKeys(1024);
  std::vector<TwuxStdStrKey_nocase> nodes(1024);
  std::vector<TwuxObj<std::string>*> asSearched;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    nodes[i].SetKeyVal(keys[i]);
    asSearched.push_back(&nodes[i]);
  }
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(asSearched[i & 1023]->keycomp(keys[(i + 1) & 1023]));
    ++i;
  }
}
BENCHMARK(BM_node_keycomp)->Apply(Repeated);

}  // namespace
