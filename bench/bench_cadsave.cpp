// Saving and reading a CAD drawing: a drawing of 5,000, 50,000 and 200,000
// entities (poly-lines of 60 points, lines, texts and groups of three
// lines; some 20 points per entity, 1 million points at 50,000) saved over
// its stored copy in a file holding five other drawings, and read back into
// an empty drawing, each beside raw prepared statements over the same rows
// in the same run: the raw save deletes the drawing's rows and inserts the
// rows the store wrote (collected beforehand, untimed), the raw read selects
// every row of the drawing, table by table, into plain vectors.
//
// "rows" counts the rows each form wrote or read.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "CadFileGenerator.h"
#include "NullSurface.h"
#include "StructureFiles.h"
#include "TSqlUtils.h"
#include "TWriteCad.h"
#include "TempDir.h"
#include "TvgData.h"
#include "TwuxCadData.h"
#include "TwuxDb.h"
#include "WuxDrawGroup.h"
#include "WuxDrawLine.h"
#include "WuxDrawMultiLine.h"
#include "WuxDrawText.h"
#include "WuxDrawing.h"

namespace {

using wuxbench::Exec;

// The name the timed drawing is saved and read under; the five others are named other1 to other5.
constexpr const char* kDrawing = "bench";
constexpr int kOtherDrawings = 5;
// Five other drawings of 5,000 entities each share the file, so the drawing's rows sit among rows
// its deletes and selects must leave alone.
constexpr int kOtherSize = 5000;
// Every table RawSave rewrites and RawRead selects, in this order; each is filtered on
// DrawingCode.
const char* const kTables[] = {"Drawings", "Layers",     "Entities", "Points",
                               "Text",     "OptionStrs", "Images"};

// The second benchmark argument; Sizes pairs each of the four with each size.
enum Method { kStoreSave, kRawSave, kStoreRead, kRawRead };

// A line from (x, y) to (x + 1, y + 2).
WuxDrawLine* Line(double x, double y) {
  auto* line = new WuxDrawLine();
  line->setPoint(0, TPointXY(x, y), 0);
  line->setPoint(1, TPointXY(x + 1, y + 2), 0);
  return line;
}

// Fills the layer with about the number of entities: per 13 entities four
// poly-lines, three lines, two texts and a group of three lines.
void Fill(WuxLayer* layer, int entities) {
  // Counts thirteen a round, so the count rounds up to a multiple of 13: asking 5,000 gives 385
  // rounds and 5,005 entities, a group counted as one and its three lines not.
  for (int made = 0, i = 0; made < entities; ++i) {
    const double x = i * 3.0;
    for (int k = 0; k < 4; ++k) {
      auto* line = new WuxDrawMultiLine();
      // 60 vertices per poly-line: 240 of a round's 258 points (with 6 for the lines, 6 for the
      // texts and 6 for the group), some 20 per entity.
      for (int p = 0; p < 60; ++p) line->AddVertex(TPointXY(x + p, k + p * 0.5));
      layer->AddEntity(line);
    }
    for (int k = 0; k < 3; ++k) layer->AddEntity(Line(x, k));
    for (int k = 0; k < 2; ++k) {
      auto* text = new WuxDrawText();
      text->setStr("label " + std::to_string(i));
      text->setPoint(0, TPointXY(x, k), 0);
      text->setPoint(1, TPointXY(x + 1, k), 0);
      text->setPoint(2, TPointXY(4, 1), 0);
      layer->AddEntity(text);
    }
    auto* group = new WuxDrawGroup();
    for (int k = 0; k < 3; ++k) group->AddEntity(Line(x, -k));
    layer->AddEntity(group);
    made += 13;
  }
}

// Every row of the table for the drawing, in rowid order, as SQLite values.
struct TableRows {
  std::string table;
  int columns = 0;
  // All rows back to back, columns values each; each value is a copy owned here and freed by the
  // destructor.
  std::vector<sqlite3_value*> values;

  TableRows() = default;
  // Copying is barred because two copies would free the same values; the move hands them over
  // instead.
  TableRows(const TableRows&) = delete;
  TableRows& operator=(const TableRows&) = delete;
  TableRows(TableRows&& o) noexcept
      : table(std::move(o.table)), columns(o.columns), values(std::move(o.values)) {}
  ~TableRows() {
    for (sqlite3_value* v : values) sqlite3_value_free(v);
  }
};

class CadFile {
 public:
  explicit CadFile(int entities)
      : drawing(&surface, &NoMessenger),
        cadData(&drawing, &vgData, &drawingData),
        utils(&NoMessenger),
        store(&cadData, &utils, &NoMessenger),
        readDrawing(&surface, &NoMessenger),
        readData(&readDrawing, &readVg, &readDrawingData),
        readStore(&readData, &utils, &NoMessenger) {
    path = wuxtest::CopyStructureFile(dir, wuxtest::kCadStructure);
    {
      // The generator's scope ends before the two stores open the file.
      wuxtest::CadFileGenerator generator(path);
      for (int code = 1; code <= kOtherDrawings; ++code)
        generator.AddDrawing(code, "other" + std::to_string(code), {kOtherSize});
    }
    // Two stores on one file: store saves the drawing built here and readStore reads it into
    // readDrawing, so a read never lands in the drawing being saved.
    if (store.CadDb()->OpenExisting(path, false) != 1 ||
        readStore.CadDb()->OpenExisting(path, false) != 1)
      throw std::runtime_error("cannot open");
    Fill(drawing.get_Layer("Layer1", true), entities);
    // The first save, untimed, puts the drawing in the file, so every timed save writes over a
    // stored copy; DrawCode then gives the code its rows carry.
    if (!store.SaveDrawing(kDrawing)) throw std::runtime_error("first save failed");
    code = static_cast<int>(store.DrawCode());
    // A snapshot of the rows that save wrote, for RawSave to insert again and StoredRows to count.
    for (const char* table : kTables) stored.push_back(Collect(table));
  }

  sqlite3* Db() { return store.CadDb()->get_Db(); }

  TableRows Collect(const std::string& table) {
    TableRows rows;
    rows.table = table;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(Db(),
                       ("SELECT * FROM " + table + " WHERE DrawingCode = ? ORDER BY rowid").c_str(),
                       -1, &select, nullptr);
    sqlite3_bind_int(select, 1, code);
    rows.columns = sqlite3_column_count(select);
    while (sqlite3_step(select) == SQLITE_ROW) {
      for (int c = 0; c < rows.columns; ++c)
        rows.values.push_back(sqlite3_value_dup(sqlite3_column_value(select, c)));
    }
    sqlite3_finalize(select);
    return rows;
  }

  // The store's deletion and inserts, as plain prepared statements.
  long long RawSave() {
    sqlite3* db = Db();
    long long rows = 0;
    // The savepoint makes the deletes and inserts of all tables one unit; opened outside a
    // transaction, it is committed by the RELEASE.
    Exec(db, "SAVEPOINT raw");
    for (const TableRows& table : stored) {
      Exec(db, "DELETE FROM " + table.table + " WHERE DrawingCode = " + std::to_string(code));
      std::string sql = "INSERT INTO " + table.table + " VALUES (";
      // One placeholder per column: a table of 4 columns gives VALUES (?,?,?,?).
      for (int c = 0; c < table.columns; ++c) sql += c == 0 ? "?" : ",?";
      sql += ")";
      sqlite3_stmt* insert = nullptr;
      sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
      // Row starts step by columns: with 4 columns, rows start at values 0, 4, 8.
      for (std::size_t at = 0; at < table.values.size(); at += table.columns) {
        for (int c = 0; c < table.columns; ++c)
          sqlite3_bind_value(insert, c + 1, table.values[at + c]);
        if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error("raw insert failed");
        // Reset readies the statement for the next row; every column is bound again before each
        // step.
        sqlite3_reset(insert);
        ++rows;
      }
      sqlite3_finalize(insert);
    }
    Exec(db, "RELEASE raw");
    return rows;
  }

  // Every row of the drawing, table by table, into vectors.
  long long RawRead() {
    long long rows = 0;
    for (const char* table : kTables) {
      sqlite3_stmt* select = nullptr;
      sqlite3_prepare_v2(
          Db(),
          (std::string("SELECT * FROM ") + table + " WHERE DrawingCode = ? ORDER BY rowid").c_str(),
          -1, &select, nullptr);
      sqlite3_bind_int(select, 1, code);
      const int columns = sqlite3_column_count(select);
      std::vector<double> numbers;
      std::vector<std::string> texts;
      while (sqlite3_step(select) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
          // Text is copied as a string and every other type read as a double, a NULL as 0.0.
          if (sqlite3_column_type(select, c) == SQLITE_TEXT)
            texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, c)));
          else
            numbers.push_back(sqlite3_column_double(select, c));
        }
        ++rows;
      }
      // Marking the vectors' data as used keeps the copies from being dropped.
      benchmark::DoNotOptimize(numbers.data());
      benchmark::DoNotOptimize(texts.data());
      sqlite3_finalize(select);
    }
    return rows;
  }

  long long StoredRows() const {
    long long rows = 0;
    // A table's rows are its values over its columns; the store forms report this count, as their
    // own writes and reads are not counted.
    for (const TableRows& table : stored) rows += table.values.size() / table.columns;
    return rows;
  }

  wuxtest::TempDir dir;
  std::string path;
  // A 500 by 500 surface that draws nothing, shared by both drawings.
  wuxbench::NullSurface surface{500, 500};
  WuxDrawing drawing;
  TvgData vgData;
  TCadDrawingData drawingData;
  TwuxCadData cadData;
  TSqlUtils utils;
  TWriteCad store;
  WuxDrawing readDrawing;
  TvgData readVg;
  TCadDrawingData readDrawingData;
  TwuxCadData readData;
  TWriteCad readStore;
  // The drawing's DrawingCode, set after the first save; every raw statement filters on it.
  int code = 0;
  std::vector<TableRows> stored;
};

void BM_CadSaveRead(benchmark::State& state) {
  const int entities = static_cast<int>(state.range(0));
  const auto method = static_cast<Method>(state.range(1));
  // Built once per size and reused by the four methods of that size, which Sizes lists together;
  // building it happens before the timed loop.
  CadFile& file = wuxbench::FileOfSize<CadFile>(entities);
  long long rows = 0;
  for (auto _ : state) {
    switch (method) {
      case kStoreSave:
        if (!file.store.SaveDrawing(kDrawing)) state.SkipWithError("save failed");
        // The count comes from the snapshot taken after the first save, not from this save.
        rows = file.StoredRows();
        break;
      case kRawSave:
        rows = file.RawSave();
        break;
      case kStoreRead:
        if (!file.readStore.ReadDrawing(kDrawing, true)) state.SkipWithError("read failed");
        // Clearing readDrawing is untimed but needed: the next read then starts from an empty
        // drawing instead of adding to the layers read before.
        state.PauseTiming();
        rows = file.StoredRows();
        file.readDrawing.DeleteAllLayers();
        state.ResumeTiming();
        break;
      case kRawRead:
        rows = file.RawRead();
        break;
    }
  }
  // The last iteration's count; every iteration of one method handles the same rows.
  state.counters["rows"] = static_cast<double>(rows);
  state.SetLabel(method == kStoreSave   ? "SaveDrawing"
                 : method == kRawSave   ? "raw DELETEs and INSERTs"
                 : method == kStoreRead ? "ReadDrawing"
                                        : "raw SELECTs");
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int entities : {5000, 50000, 200000}) {
    for (int method : {kStoreSave, kRawSave, kStoreRead, kRawRead}) b->Args({entities, method});
  }
  // Three fixed iterations per pair; UseRealTime reports wall-clock time, which takes in the waits
  // on the file that CPU time leaves out.
  b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}

BENCHMARK(BM_CadSaveRead)->Apply(Sizes);

}  // namespace
