// The GIS store against plain SQLite on the same file layout, at 10,000,
// 100,000 and 1,000,000 points:
// - writing a point group (WritePts: owner row and one prepared insert per
//   point, in one savepoint) against raw prepared inserts of the same rows
//   in one transaction, each on a fresh copy of the structure file with the
//   store's indexes;
// - reading it back (ReadPtGroup into a point group) against a raw select
//   of the same rows into plain records, for rows stored in key order and
//   for rows stored shuffled, which the reader puts in order before they
//   enter the point list.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GisGroups.h"
#include "RecordingMessenger.h"
#include "StructureFiles.h"
#include "TGisData.h"
#include "TPointXY.h"
#include "TempDir.h"
#include "TwuxDb.h"

namespace {

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

std::string PointId(int i) {
  return "pt" + std::to_string(i);
}

// A group of n points in key order.
std::unique_ptr<TPtGroup_gis> MakeGroup(int n) {
  auto group = std::make_unique<TPtGroup_gis>();
  group->set_id("Bench");
  group->set_Description("benchmark points");
  for (int i = 1; i <= n; ++i) {
    TPtData0* p = group->AddPt(PointId(i), TPointXY(i * 0.5, i * 0.25));
    p->set_Value(i);
    p->set_AllocatedTo("a");
  }
  return group;
}

// A fresh GIS file with the store's indexes.
std::string FreshFile(const wuxtest::TempDir& dir) {
  const std::string path = wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure);
  wuxtest::RecordingMessenger messenger;
  TGisData store(&messenger);
  store.SetDb(path);
  return path;
}

void Exec(sqlite3* db, const char* sql) {
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The rows of the group inserted with plain SQLite in one transaction.
void RawWrite(sqlite3* db, const std::vector<std::string>& ids, int code) {
  Exec(db, "BEGIN");
  sqlite3_stmt* owner = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO PtOwner VALUES (?,?,?,?,?,?)", -1, &owner, nullptr);
  sqlite3_bind_text(owner, 1, "Bench", -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(owner, 2, code);
  sqlite3_bind_text(owner, 3, "benchmark points", -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(owner, 4, -16777216);
  sqlite3_bind_text(owner, 5, "", -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(owner, 6, "", -1, SQLITE_TRANSIENT);
  sqlite3_step(owner);
  sqlite3_finalize(owner);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO PtData VALUES (?,?,?,?,?,?,?)", -1, &insert, nullptr);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const double n = static_cast<double>(i + 1);
    sqlite3_bind_int(insert, 1, code);
    sqlite3_bind_text(insert, 2, ids[i].c_str(), static_cast<int>(ids[i].size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 3, n * 0.5);
    sqlite3_bind_double(insert, 4, n * 0.25);
    sqlite3_bind_double(insert, 5, 0.0);
    sqlite3_bind_double(insert, 6, n);
    sqlite3_bind_text(insert, 7, "a", 1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Exec(db, "COMMIT");
}

void BM_WritePts(benchmark::State& state) {
  const auto group = MakeGroup(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    {
      wuxtest::TempDir dir;
      const std::string path = FreshFile(dir);
      wuxtest::RecordingMessenger messenger;
      TGisData store(&messenger);
      store.SetDb(path);
      group->set_GroupCode(-1);
      state.ResumeTiming();
      benchmark::DoNotOptimize(store.WritePts(group.get()));
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WritePts)->Apply(Sizes);

void BM_WritePts_rawSqlite(benchmark::State& state) {
  std::vector<std::string> ids;
  for (int i = 1; i <= state.range(0); ++i) ids.push_back(PointId(i));
  for (auto _ : state) {
    state.PauseTiming();
    {
      wuxtest::TempDir dir;
      const std::string path = FreshFile(dir);
      sqlite3* db = nullptr;
      sqlite3_open(path.c_str(), &db);
      state.ResumeTiming();
      RawWrite(db, ids, 1);
      state.PauseTiming();
      sqlite3_close(db);
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WritePts_rawSqlite)->Apply(Sizes);

// A file holding one group of n points, stored in key order or shuffled.
struct StoredGroup {
  wuxtest::TempDir dir;
  std::string path;
};

const StoredGroup& Stored(int n, bool shuffled) {
  static std::unique_ptr<StoredGroup> stored;
  static int storedN = 0;
  static bool storedShuffled = false;
  if (stored && storedN == n && storedShuffled == shuffled) return *stored;
  stored = std::make_unique<StoredGroup>();
  stored->path = FreshFile(stored->dir);
  std::vector<std::string> ids;
  for (int i = 1; i <= n; ++i) ids.push_back(PointId(i));
  if (shuffled) std::shuffle(ids.begin(), ids.end(), std::mt19937(5));
  sqlite3* db = nullptr;
  sqlite3_open(stored->path.c_str(), &db);
  RawWrite(db, ids, 1);
  sqlite3_close(db);
  storedN = n;
  storedShuffled = shuffled;
  return *stored;
}

void ReadWithStore(benchmark::State& state, bool shuffled) {
  const StoredGroup& file = Stored(static_cast<int>(state.range(0)), shuffled);
  wuxtest::RecordingMessenger messenger;
  TGisData store(&messenger);
  store.SetDb(file.path);
  TPtGroup_gis group;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.ReadPtGroup("Bench", &group, true));
    if (group.PtNav()->get_Count() != state.range(0)) state.SkipWithError("points missing");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

struct RawPoint {
  std::string id;
  double x, y, value;
  std::string allocatedTo;
};

void ReadRaw(benchmark::State& state, bool shuffled) {
  const StoredGroup& file = Stored(static_cast<int>(state.range(0)), shuffled);
  sqlite3* db = nullptr;
  sqlite3_open(file.path.c_str(), &db);
  std::vector<RawPoint> points;
  for (auto _ : state) {
    points.clear();
    sqlite3_stmt* code = nullptr;
    sqlite3_prepare_v2(db, "SELECT Code FROM PtOwner WHERE ID = ?", -1, &code, nullptr);
    sqlite3_bind_text(code, 1, "Bench", -1, SQLITE_STATIC);
    sqlite3_step(code);
    const int owner = sqlite3_column_int(code, 0);
    sqlite3_finalize(code);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM PtData WHERE OwnerCode = ?", -1, &select, nullptr);
    sqlite3_bind_int(select, 1, owner);
    while (sqlite3_step(select) == SQLITE_ROW) {
      points.push_back({reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                        sqlite3_column_double(select, 2), sqlite3_column_double(select, 3),
                        sqlite3_column_double(select, 5),
                        reinterpret_cast<const char*>(sqlite3_column_text(select, 6))});
    }
    sqlite3_finalize(select);
    benchmark::DoNotOptimize(points.data());
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadPtGroup(benchmark::State& state) {
  ReadWithStore(state, false);
}
BENCHMARK(BM_ReadPtGroup)->Apply(Sizes);

void BM_ReadPtGroup_rawSqlite(benchmark::State& state) {
  ReadRaw(state, false);
}
BENCHMARK(BM_ReadPtGroup_rawSqlite)->Apply(Sizes);

void BM_ReadPtGroup_shuffled(benchmark::State& state) {
  ReadWithStore(state, true);
}
BENCHMARK(BM_ReadPtGroup_shuffled)->Apply(Sizes);

void BM_ReadPtGroup_shuffled_rawSqlite(benchmark::State& state) {
  ReadRaw(state, true);
}
BENCHMARK(BM_ReadPtGroup_shuffled_rawSqlite)->Apply(Sizes);

}  // namespace
