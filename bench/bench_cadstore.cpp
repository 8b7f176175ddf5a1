// Deleting from the CAD database: a layer of 5,000, 50,000 and 200,000
// entities (20 points each, groups, texts and exclusions) in a file of six
// such drawings, and the orphan delete of that file, each beside plain
// DELETE statements of the same rows in the same run. The store's layer
// delete walks the tree entity by entity on statements prepared once; the
// plain form collects the tree with one recursive query and deletes each
// table's rows in one statement. The orphan delete scans every table of the
// file; its plain form deletes the known rows by drawing and tree.
//
// Every measured delete runs inside a transaction that is rolled back
// afterwards, untimed, so each iteration sees the same file. "rows" counts
// the rows each form deleted: the two forms of a pair delete the same rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "BenchSql.h"
#include "CadFileGenerator.h"
#include "NullSurface.h"
#include "StructureFiles.h"
#include "TSqlUtils.h"
#include "TWriteCad.h"
#include "TempDir.h"
#include "TvgData.h"
#include "TwuxCadData.h"
#include "TwuxDb.h"
#include "WuxDrawing.h"

namespace {

// The store with its orphan delete in reach.
class BenchWriteCad : public TWriteCad {
 public:
  using TWriteCad::DeleteOrphans;
  using TWriteCad::TWriteCad;
};

constexpr int kDrawings = 6;
// The drawing whose layer is deleted, and the two made orphans for the
// orphan delete: the first loses its Drawings row, the second its layer's
// own rows.
constexpr int kLayerDrawing = 3;
constexpr int kLostDrawing = 3;
constexpr int kLostLayerDrawing = 4;

enum Method { kStoreLayer, kPlainLayer, kStoreOrphans, kPlainOrphans };

using wuxbench::Exec;

// A file of six drawings, each with one layer "Layer1" of the size, and a
// CAD store open on it. One file at a time: the largest holds some 24
// million points.
class CadFile {
 public:
  explicit CadFile(int entities)
      : drawing(&surface, &NoMessenger),
        cadData(&drawing, &vgData, &drawingData),
        utils(&NoMessenger),
        store(&cadData, &utils, &NoMessenger) {
    path = wuxtest::CopyStructureFile(dir, wuxtest::kCadStructure);
    {
      wuxtest::CadFileGenerator generator(path);
      for (int code = 1; code <= kDrawings; ++code) {
        const wuxtest::GeneratedDrawing made =
            generator.AddDrawing(code, "drawing" + std::to_string(code), {entities});
        layerCode = made.layers[0].code;
      }
    }
    if (store.CadDb()->OpenExisting(path, false) != 1) throw std::runtime_error("cannot open");
    store.SetIndexes();
  }

  sqlite3* Db() { return store.CadDb()->get_Db(); }

  wuxtest::TempDir dir;
  std::string path;
  wuxbench::NullSurface surface{500, 500};
  WuxDrawing drawing;
  TvgData vgData;
  TCadDrawingData drawingData;
  TwuxCadData cadData;
  TSqlUtils utils;
  BenchWriteCad store;
  // Every drawing's layer has the same code: the generator numbers each
  // drawing from 1.
  int layerCode = 0;
};

CadFile& FileOf(int entities) {
  static std::unique_ptr<CadFile> file;
  static int built = 0;
  if (built != entities) {
    file.reset();
    file = std::make_unique<CadFile>(entities);
    built = entities;
  }
  return *file;
}

// The entity codes of drawing d under the root code into the temporary
// table tree, the root included; with exclusions also those of every entity
// met.
void CollectTree(sqlite3* db, int d, int root, bool exclusions) {
  const std::string of = std::to_string(d);
  // Owner -1 is the cell grid, not an exclusion of entity 1.
  const std::string owner = exclusions
                                ? "e.OwnerCode IN (t.code, CASE WHEN t.code > 1 THEN -t.code END)"
                                : "e.OwnerCode = t.code";
  Exec(db,
       "CREATE TEMP TABLE IF NOT EXISTS tree (code INTEGER PRIMARY KEY); DELETE FROM tree;"
       "INSERT INTO tree WITH RECURSIVE t(code) AS (SELECT " +
           std::to_string(root) + " UNION SELECT e.EntCode FROM Entities e JOIN t ON " +
           "e.DrawingCode = " + of + " AND " + owner + ") SELECT code FROM t;");
}

void PlainLayerDelete(sqlite3* db, int layer) {
  const std::string d = std::to_string(kLayerDrawing);
  const std::string of = " WHERE DrawingCode = " + d;
  CollectTree(db, kLayerDrawing, layer, false);
  Exec(db, "DELETE FROM Text" + of + " AND EntCode IN tree;" + "DELETE FROM Points" + of +
               " AND EntCode IN tree;" + "DELETE FROM Entities" + of + " AND OwnerCode IN tree;" +
               "DELETE FROM Layers" + of + " AND LayerCode = " + std::to_string(layer) + ";" +
               "DELETE FROM Entities" + of + " AND EntCode = " + std::to_string(layer) +
               " AND OwnerCode = 0;" + "DELETE FROM OptionStrs" + of +
               " AND EntCode = " + std::to_string(layer) + ";");
}

void MakeOrphans(sqlite3* db, int layer) {
  const std::string l = std::to_string(layer);
  Exec(db, "DELETE FROM Drawings WHERE DrawingCode = " + std::to_string(kLostDrawing) + ";" +
               "DELETE FROM Layers WHERE DrawingCode = " + std::to_string(kLostLayerDrawing) +
               " AND LayerCode = " + l + ";" + "DELETE FROM Entities WHERE DrawingCode = " +
               std::to_string(kLostLayerDrawing) + " AND EntCode = " + l + ";");
}

void PlainOrphanDelete(sqlite3* db, int layer) {
  const std::string lost = " WHERE DrawingCode = " + std::to_string(kLostDrawing) + ";";
  for (const char* table :
       {"Notes", "Layers", "Entities", "Points", "Images", "Text", "OptionStrs"})
    Exec(db, std::string("DELETE FROM ") + table + lost);
  CollectTree(db, kLostLayerDrawing, layer, true);
  const std::string of = " WHERE DrawingCode = " + std::to_string(kLostLayerDrawing);
  Exec(db, "DELETE FROM Entities" + of + " AND EntCode IN tree;" + "DELETE FROM Points" + of +
               " AND EntCode IN tree;" + "DELETE FROM Text" + of + " AND EntCode IN tree;" +
               "DELETE FROM OptionStrs" + of + " AND EntCode IN tree;");
}

void BM_CadDelete(benchmark::State& state) {
  const int entities = static_cast<int>(state.range(0));
  const auto method = static_cast<Method>(state.range(1));
  CadFile& file = FileOf(entities);
  sqlite3* db = file.Db();
  long long rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Exec(db, "BEGIN");
    if (method == kStoreOrphans || method == kPlainOrphans) MakeOrphans(db, file.layerCode);
    long long before = sqlite3_total_changes64(db);
    state.ResumeTiming();
    switch (method) {
      case kStoreLayer:
        if (!file.store.DeleteLayer("drawing" + std::to_string(kLayerDrawing), "Layer1"))
          state.SkipWithError("layer delete failed");
        break;
      case kPlainLayer:
        PlainLayerDelete(db, file.layerCode);
        break;
      case kStoreOrphans:
        file.store.DeleteOrphans();
        break;
      case kPlainOrphans:
        PlainOrphanDelete(db, file.layerCode);
        break;
    }
    state.PauseTiming();
    rows = sqlite3_total_changes64(db) - before;
    if (method == kPlainLayer || method == kPlainOrphans) {
      // The rows the tree collection inserted into its temporary table.
      sqlite3_stmt* count = nullptr;
      sqlite3_prepare_v2(db, "SELECT count(*) FROM tree", -1, &count, nullptr);
      if (sqlite3_step(count) == SQLITE_ROW) rows -= sqlite3_column_int64(count, 0);
      sqlite3_finalize(count);
    }
    Exec(db, "ROLLBACK");
    state.ResumeTiming();
  }
  if (file.store.ErrorFlag()) state.SkipWithError("store error");
  state.counters["rows"] = static_cast<double>(rows);
  state.SetLabel(method == kStoreLayer     ? "DeleteLayer"
                 : method == kPlainLayer   ? "plain layer DELETEs"
                 : method == kStoreOrphans ? "DeleteOrphans"
                                           : "plain orphan DELETEs");
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int entities : {5000, 50000, 200000}) {
    for (int method : {kStoreLayer, kPlainLayer, kStoreOrphans, kPlainOrphans})
      b->Args({entities, method});
  }
  b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}

BENCHMARK(BM_CadDelete)->Apply(Sizes);

}  // namespace
