// New integer codes for 1,000 inserted rows on tables of 10k, 100k and 1M
// codes, with the codes running without a gap or with a gap of 1,000 codes
// in the middle: the code allocator (reads the codes once) against
// SqlUtils_GetNewCode (reads them for every code), with a raw
// "SELECT MAX" over an index as the baseline, in the same run. Each
// iteration inserts its 1,000 rows in a savepoint and rolls them back.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "TMessenger.h"
#include "TSqlCodeAllocator.h"
#include "TSqlSavepoint.h"
#include "TSqlUtils.h"
#include "TempDir.h"
#include "TwuxDb.h"

namespace {

constexpr int kCodes = 1000;

void Run(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

// A file holding table R (Code integer, Name text) with an index on Code:
// codes 1 to size, or 1 to size + 1,000 without the 1,000 codes from
// size / 2 on.
class CodeTable {
 public:
  CodeTable(int size, bool gap) {
    const std::string path = dir.file("codes.sqlite");
    if (db.set_Db(path) != 1) std::abort();
    const std::string last = std::to_string(gap ? size + kCodes : size);
    const std::string hole = gap ? " Where i Not Between " + std::to_string(size / 2) + " And " +
                                       std::to_string(size / 2 + kCodes - 1)
                                 : "";
    Run(db.get_Db(),
        "Create Table R (Code integer, Name text);"
        "With Recursive n(i) As (Select 1 Union All Select i + 1 From n Where i < " +
            last + ") Insert Into R Select i, 'row' From n" + hole +
            "; Create Index RCode On R (Code)");
    if (sqlite3_prepare_v2(db.get_Db(), "Insert Into R Values (?, 'new')", -1, &insert, nullptr) !=
        SQLITE_OK) {
      std::abort();
    }
  }
  ~CodeTable() { sqlite3_finalize(insert); }

  void Insert(int code) {
    sqlite3_bind_int(insert, 1, code);
    if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
    sqlite3_reset(insert);
  }

  wuxtest::TempDir dir;
  TwuxDb db;
  sqlite3_stmt* insert = nullptr;
};

CodeTable& Table(int size, bool gap) {
  static std::map<std::pair<int, bool>, std::unique_ptr<CodeTable>> tables;
  auto& table = tables[{size, gap}];
  if (!table) table = std::make_unique<CodeTable>(size, gap);
  return *table;
}

// Runs body (which gets and inserts kCodes codes) once per iteration inside
// a savepoint that puts the table back afterwards.
template <class Body>
void Measure(benchmark::State& state, Body body) {
  CodeTable& table = Table(static_cast<int>(state.range(0)), state.range(1) != 0);
  long long last = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      TSqlSavepoint savepoint(&table.db, "bench", &NoMessenger);
      state.ResumeTiming();
      last = body(table);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCodes);
  state.counters["last_code"] = static_cast<double>(last);
}

void BM_Allocator(benchmark::State& state) {
  Measure(state, [](CodeTable& table) {
    TSqlCodeAllocator allocator(&table.db, "R", "Code", &NoMessenger, "");
    int code = 0;
    for (int i = 0; i < kCodes; ++i) {
      code = allocator.NextCode(false);
      table.Insert(code);
    }
    return code;
  });
}

void BM_GetNewCode(benchmark::State& state) {
  Measure(state, [](CodeTable& table) {
    int code = 0;
    for (int i = 0; i < kCodes; ++i) {
      code = SqlUtils_GetNewCode(&table.db, "R", "Code", &NoMessenger, "", false);
      table.Insert(code);
    }
    return code;
  });
}

// The baseline: the largest code through the index, plus one.
void BM_RawSelectMax(benchmark::State& state) {
  Measure(state, [](CodeTable& table) {
    sqlite3_stmt* max = nullptr;
    if (sqlite3_prepare_v2(table.db.get_Db(), "Select Max(Code) From R", -1, &max, nullptr) !=
        SQLITE_OK) {
      std::abort();
    }
    int code = 0;
    for (int i = 0; i < kCodes; ++i) {
      if (sqlite3_step(max) != SQLITE_ROW) std::abort();
      code = sqlite3_column_int(max, 0) + 1;
      sqlite3_reset(max);
      table.Insert(code);
    }
    sqlite3_finalize(max);
    return code;
  });
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"codes", "gap"});
  for (int gap : {0, 1}) {
    for (int size : {10000, 100000, 1000000}) b->Args({size, gap});
  }
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RawSelectMax)->Apply(Sizes);
BENCHMARK(BM_Allocator)->Apply(Sizes);
BENCHMARK(BM_GetNewCode)->Apply(Sizes)->Iterations(1);

}  // namespace
