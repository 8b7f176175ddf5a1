// The keyed lists against std::map on the work the network library gives
// them: many string-keyed nodes inserted in random order and looked up,
// long ascending appends, and deletions from an auto-keyed list. Each list
// runs beside its std::map baseline in the same program, so the ratio of the
// two medians is the figure to read.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "AlphanumComp.h"
#include "TwuxAutoKeyList.h"
#include "TwuxKeys.h"
#include "TwuxList_base2.h"
#include "TwuxList_baseI.h"

namespace {

using StrNode = TwuxStdStrKey_nocase;
using StrList = TwuxListS<StrNode, std::string>;

constexpr std::size_t kMostKeys = 1000000;

// Distinct keys "n" followed by 9 or 10 random digits, in random order.
const std::vector<std::string>& RandomKeys() {
  static const std::vector<std::string> keys = [] {
    std::mt19937_64 random(2024);
    std::uniform_int_distribution<long long> digits(100000000LL, 9999999999LL);
    std::set<long long> seen;
    std::vector<std::string> out;
    out.reserve(kMostKeys);
    while (out.size() < kMostKeys) {
      const long long d = digits(random);
      if (seen.insert(d).second) out.push_back("n" + std::to_string(d));
    }
    return out;
  }();
  return keys;
}

// The order of the string key class, for std::map.
struct NoCaseNatural {
  bool operator()(const std::string& a, const std::string& b) const {
    return alphanumcomp_nocase(a.c_str(), b.c_str()) == 1;
  }
};

template <class MakeList>
void InsertThenFindEach(benchmark::State& state, MakeList makeList) {
  const auto& keys = RandomKeys();
  const auto n = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    std::unique_ptr<StrList> list(makeList());
    for (std::size_t i = 0; i < n; ++i) list->KeyIntoList(new StrNode(), keys[i], false);
    for (std::size_t i = 0; i < n; ++i) {
      StrNode* found = nullptr;
      benchmark::DoNotOptimize(list->SearchList(keys[i], &found, nullptr));
    }
    list->DeleteAll();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void BM_IndexedList_InsertFind(benchmark::State& state) {
  InsertThenFindEach(
      state, [] { return create_TwuxListSI<StrNode, std::string>(nullptr, DefaultIndexCount); });
}
// Five timed repetitions of every case, reported as mean, median and spread.
void Repeated(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

// The sizes of the string-keyed cases.
void KeyCounts(benchmark::internal::Benchmark* b) {
  b->Arg(20000)->Arg(200000)->Arg(static_cast<std::int64_t>(kMostKeys));
  Repeated(b);
}

BENCHMARK(BM_IndexedList_InsertFind)->Apply(KeyCounts);

// Searched from the head: quadratic, so kept to 20,000 keys.
void BM_PlainList_InsertFind(benchmark::State& state) {
  InsertThenFindEach(state, [] { return create_TwuxListS<StrNode, std::string>(nullptr); });
}
BENCHMARK(BM_PlainList_InsertFind)->Arg(20000)->Apply(Repeated);

void BM_StdMap_InsertFind(benchmark::State& state) {
  const auto& keys = RandomKeys();
  const auto n = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    std::map<std::string, int, NoCaseNatural> map;
    for (std::size_t i = 0; i < n; ++i) map.emplace(keys[i], static_cast<int>(i));
    for (std::size_t i = 0; i < n; ++i) benchmark::DoNotOptimize(map.find(keys[i]));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(BM_StdMap_InsertFind)->Apply(KeyCounts);

constexpr int kAppends = 1000000;

// Every key above the last: the tail shortcut places each without a walk.
void BM_PlainList_AppendAscending(benchmark::State& state) {
  using IntNode = TwuxNumericKey<int>;
  for (auto _ : state) {
    std::unique_ptr<TwuxListS<IntNode, int>> list(create_TwuxListS<IntNode, int>(nullptr));
    for (int k = 0; k < kAppends; ++k) list->KeyIntoList(new IntNode(), k, false);
    list->DeleteAll();
  }
  state.SetItemsProcessed(state.iterations() * kAppends);
}
BENCHMARK(BM_PlainList_AppendAscending)->Apply(Repeated);

void BM_StdMap_AppendAscending(benchmark::State& state) {
  for (auto _ : state) {
    std::map<int, int> map;
    for (int k = 0; k < kAppends; ++k) map.emplace(k, k);
    benchmark::DoNotOptimize(map.size());
  }
  state.SetItemsProcessed(state.iterations() * kAppends);
}
BENCHMARK(BM_StdMap_AppendAscending)->Apply(Repeated);

constexpr unsigned kAutoNodes = 100000;
constexpr int kAutoDeletions = 1000;

// The keys to delete, each valid in the list as it shrinks.
std::vector<unsigned> DeletionKeys() {
  std::mt19937 random(99);
  std::vector<unsigned> keys;
  for (int i = 0; i < kAutoDeletions; ++i) {
    keys.push_back(
        std::uniform_int_distribution<unsigned>(1, kAutoNodes - static_cast<unsigned>(i))(random));
  }
  return keys;
}

// Each deletion renumbers every later node.
void BM_AutoKeyList_Deletions(benchmark::State& state) {
  using Node = TwuxNumericKey<unsigned>;
  const auto deletions = DeletionKeys();
  for (auto _ : state) {
    std::unique_ptr<TwuxAutoKeyListS<Node>> list(
        create_TwuxAutoKeyListS<Node>(nullptr, 1, DefaultIndexCount));
    for (unsigned i = 0; i < kAutoNodes; ++i) list->PushAuto(new Node());
    for (unsigned key : deletions) list->DeleteOne(key, false);
    list->DeleteAll();
  }
}
BENCHMARK(BM_AutoKeyList_Deletions)->Apply(Repeated);

// The same dense renumbering with std::map: each later entry is taken out
// and put back under its new key.
void BM_StdMap_AutoKeyDeletions(benchmark::State& state) {
  const auto deletions = DeletionKeys();
  for (auto _ : state) {
    std::map<unsigned, int> map;
    for (unsigned i = 1; i <= kAutoNodes; ++i) map.emplace_hint(map.end(), i, 0);
    for (unsigned key : deletions) {
      auto it = map.erase(map.find(key));
      for (unsigned next = key; it != map.end(); ++next) {
        auto entry = map.extract(it++);
        entry.key() = next;
        map.insert(it, std::move(entry));
      }
    }
    benchmark::DoNotOptimize(map.size());
  }
}
BENCHMARK(BM_StdMap_AutoKeyDeletions)->Apply(Repeated);

}  // namespace
