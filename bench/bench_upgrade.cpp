// Upgrading a CAD file whose Points table of 100,000, 1,000,000 and
// 3,000,000 rows lacks the structure's last column (ShareCode): the
// updater's Restructure_db beside the plain rebuild of the same table in
// the same run (rename, create, INSERT INTO ... SELECT of the same rows,
// drop). Each iteration works on a fresh copy of the old file, made
// untimed; both forms open the copy on a connection of their own with
// SQLite's default settings.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "BenchFiles.h"
#include "StructureFiles.h"
#include "TMessenger.h"
#include "TSqlUtils.h"
#include "Tdbfuncs.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

enum Method { kRestructure, kPlain };

using wuxbench::Exec;

sqlite3* Open(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
  return db;
}

// The CAD structure with Points in its old layout and the rows, once per
// size.
class OldFile {
 public:
  explicit OldFile(int rows) : path(dir.file("old.sqlite")) {
    fs::copy_file(wuxtest::StructureFile(wuxtest::kCadStructure), path);
    sqlite3* db = Open(path);
    Exec(db, "PRAGMA synchronous = OFF");
    Exec(db, "DROP TABLE Points");
    Exec(db,
         "CREATE TABLE Points (DrawingCode integer, EntCode integer, PtIndex integer, "
         "xcord real, ycord real, Z real)");
    Exec(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Points VALUES (?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < rows; ++i) {
      sqlite3_bind_int(insert, 1, 1 + i % 6);
      sqlite3_bind_int(insert, 2, 1 + i / 20);
      sqlite3_bind_int(insert, 3, i % 20);
      sqlite3_bind_double(insert, 4, i * 0.5);
      sqlite3_bind_double(insert, 5, i * 0.25);
      sqlite3_bind_double(insert, 6, 0);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "COMMIT");
    sqlite3_close(db);
  }

  // A fresh copy to upgrade.
  std::string Copy() const {
    const std::string copy = dir.file("WuxCad.sqlite");
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    return copy;
  }

 private:
  wuxtest::TempDir dir;
  std::string path;
};

// One file at a time: the largest is some hundred megabytes.
OldFile& FileOf(int rows) {
  static std::map<int, std::unique_ptr<OldFile>> files;
  if (files.count(rows) == 0) {
    files.clear();
    files[rows] = std::make_unique<OldFile>(rows);
  }
  return *files[rows];
}

void PlainRebuild(const std::string& path) {
  sqlite3* db = Open(path);
  const std::string columns = "DrawingCode, EntCode, PtIndex, xcord, ycord, Z";
  Exec(db, "BEGIN");
  Exec(db, "ALTER TABLE Points RENAME TO tempcopy");
  Exec(db,
       "CREATE TABLE Points (DrawingCode integer, EntCode integer, PtIndex integer, "
       "xcord real, ycord real, Z real, ShareCode integer)");
  Exec(db, "INSERT INTO Points (" + columns + ") SELECT " + columns + " FROM tempcopy");
  Exec(db, "DROP TABLE tempcopy");
  Exec(db, "COMMIT");
  sqlite3_close(db);
}

long long Rows(const std::string& path) {
  sqlite3* db = Open(path);
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(ShareCode IS NULL) FROM Points", -1, &count, nullptr);
  long long rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
  sqlite3_finalize(count);
  sqlite3_close(db);
  return rows;
}

void BM_Upgrade(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const auto method = static_cast<Method>(state.range(1));
  OldFile& file = FileOf(rows);
  TSqlUtils utils(&NoMessenger);
  Tdbfuncs funcs(&utils, &NoMessenger);
  const std::string structure = wuxtest::StructureFile(wuxtest::kCadStructure);
  std::string copy;
  for (auto _ : state) {
    state.PauseTiming();
    copy = file.Copy();
    state.ResumeTiming();
    if (method == kRestructure) {
      if (!funcs.Restructure_db(structure, copy)) state.SkipWithError("upgrade failed");
    } else {
      PlainRebuild(copy);
    }
  }
  state.counters["rows"] = static_cast<double>(Rows(copy));
  state.SetLabel(method == kRestructure ? "Restructure_db" : "INSERT INTO ... SELECT");
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int rows : {100000, 1000000, 3000000}) {
    for (int method : {kRestructure, kPlain}) b->Args({rows, method});
  }
  b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}

BENCHMARK(BM_Upgrade)->Apply(Sizes);

}  // namespace
