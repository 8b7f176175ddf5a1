// Cost of the natural-order comparison that runs on every step of every
// search over string keys.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "AlphanumComp.h"

namespace {

std::vector<std::string> MakeKeys(std::size_t n) {
  std::mt19937 random(7);
  std::uniform_int_distribution<long long> digits(100000000LL, 9999999999LL);
  std::vector<std::string> keys;
  keys.reserve(n);
  for (std::size_t i = 0; i < n; ++i) keys.push_back("N" + std::to_string(digits(random)));
  return keys;
}

void BM_compare(benchmark::State& state, int (*compare)(const char*, const char*)) {
  const auto keys = MakeKeys(1024);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(compare(keys[i & 1023].c_str(), keys[(i + 1) & 1023].c_str()));
    ++i;
  }
}
BENCHMARK_CAPTURE(BM_compare, alphanumcomp, alphanumcomp);
BENCHMARK_CAPTURE(BM_compare, alphanumcomp_nocase, alphanumcomp_nocase);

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
BENCHMARK(BM_lowercopies_then_compare);

}  // namespace
