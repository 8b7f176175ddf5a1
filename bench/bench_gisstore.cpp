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
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GisGroups.h"
#include "RecordingMessenger.h"
#include "StructureFiles.h"
#include "TGisData.h"
#include "TPointXY.h"
#include "TSharedPt.h"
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

// ---- Polygon groups ----------------------------------------------------------
//
// A polygon group of 10,000, 30,000 and 100,000 polygons of 20 to 50
// vertices, every tenth with a hole and every second sharing a vertex with
// the polygon before, written into a file already holding ten such groups,
// rewritten in place and read back; each step against plain SQLite doing
// the same rows in one transaction: prepared inserts of the group row, the
// Polygons rows and the PolygonPt rows; a delete of the old rows before
// them for the rewrite; a select of the group's Polygons rows and of each
// polygon's PolygonPt rows into plain records for the read.
namespace {

void PolygonSizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// One Polygons row and its vertices as plain SQLite writes them; parent is
// the index of the owner of a hole, -1 for a polygon of the group.
struct RawPolygon {
  std::string id;
  int parent;
  double area, perimeter;
  std::vector<TPointXY> points;
  std::vector<int> shareCodes;
};

TGisPolygon0* Ring(double cx, double cy, double radius, int count) {
  TGisPolygon0* p = Create_GisPolygon(nullptr, true);
  for (int k = 0; k < count; ++k) {
    const double a = 6.283185307179586 * k / count;
    p->AddPt(TPointXY(cx + radius * std::cos(a), cy + radius * std::sin(a)));
  }
  return p;
}

std::unique_ptr<TPolyGroup_gis> MakePolygonGroup(int n) {
  auto group = std::make_unique<TPolyGroup_gis>(gdtPolygons, nullptr, false);
  group->set_id("Bench");
  TGisPolygon0* previous = nullptr;
  for (int i = 1; i <= n; ++i) {
    const double cx = (i % 1000) * 10.0, cy = (i / 1000) * 10.0;
    TGisPolygon0* p = Ring(cx, cy, 4.0, 20 + i % 31);
    if (i % 2 == 0 && previous != nullptr) {
      p->AddPt_shared(previous->PtNav()->GetFirst()->getPtAddr());
    }
    if (i % 10 == 0) p->AddExcludePoly(Ring(cx, cy, 1.0, 20), "h");
    p->set_Value(i);
    group->AddPoly(p, "p" + std::to_string(i));
    previous = p;
  }
  return group;
}

void AddRaw(TGisPolygon0* p, int parent, std::vector<RawPolygon>& out) {
  RawPolygon row{p->PolyID(), parent, p->CalcArea(), p->CalcPerimeter(), {}, {}};
  auto* nav = p->PtNav();
  for (TVertex0* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v)) {
    row.points.push_back(v->getPtVal());
    row.shareCodes.push_back(static_cast<int>(TSharedPt::getShareCode(v->getPt(), true)));
  }
  out.push_back(std::move(row));
  const int self = static_cast<int>(out.size()) - 1;
  std::vector<TGisPolygon0*> holes;
  auto* hnav = p->ExcludePolys();
  for (TGisPolygon0* h = hnav->GetFirst(); h != nullptr; h = hnav->GetNext(h)) holes.push_back(h);
  for (TGisPolygon0* h : holes) AddRaw(h, self, out);
}

// The rows of the group in the order the store writes them.
std::vector<RawPolygon> RawRows(TPolyGroup_gis& group) {
  std::vector<RawPolygon> rows;
  TSharedPt::ClearShareCodes();
  auto* nav = group.PolyNav();
  for (TGisPolygon0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p)) AddRaw(p, -1, rows);
  TSharedPt::ClearShareCodes();
  return rows;
}

// The group and its rows, made once per size.
struct PolygonData {
  std::unique_ptr<TPolyGroup_gis> group;
  std::vector<RawPolygon> rows;
};

const PolygonData& Polygons(int n) {
  static std::unique_ptr<PolygonData> data;
  static int dataN = 0;
  if (data && dataN == n) return *data;
  data.reset();
  data = std::make_unique<PolygonData>();
  data->group = MakePolygonGroup(n);
  data->rows = RawRows(*data->group);
  dataN = n;
  return *data;
}

void RawInsertPolygons(sqlite3* db, const std::string& groupId, int groupCode, int firstCode,
                       const std::vector<RawPolygon>& rows) {
  sqlite3_stmt* group = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO PolygonGroups VALUES (?,?,?,?,?,?,?,?,?,?,?)", -1, &group,
                     nullptr);
  sqlite3_bind_text(group, 1, groupId.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(group, 2, groupCode);
  for (int k = 3; k <= 5; ++k) sqlite3_bind_text(group, k, "", 0, SQLITE_STATIC);
  sqlite3_bind_int(group, 6, gdtPolygons);
  sqlite3_bind_int(group, 7, -16777216);
  sqlite3_bind_text(group, 8, "", 0, SQLITE_STATIC);
  sqlite3_bind_int(group, 9, 0);
  sqlite3_bind_text(group, 10, "", 0, SQLITE_STATIC);
  sqlite3_bind_double(group, 11, 25.0);
  sqlite3_step(group);
  sqlite3_finalize(group);
  sqlite3_stmt* poly = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO Polygons VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &poly,
                     nullptr);
  sqlite3_stmt* pt = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO PolygonPt VALUES (?,?,?,?,?,?)", -1, &pt, nullptr);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RawPolygon& r = rows[i];
    const int code = firstCode + static_cast<int>(i);
    sqlite3_bind_text(poly, 1, r.id.c_str(), static_cast<int>(r.id.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(poly, 2, code);
    sqlite3_bind_double(poly, 3, r.area);
    sqlite3_bind_double(poly, 4, r.perimeter);
    sqlite3_bind_double(poly, 5, 0.0);
    sqlite3_bind_int(poly, 6, r.parent < 0 ? groupCode : -(firstCode + r.parent));
    sqlite3_bind_text(poly, 7, "", 0, SQLITE_STATIC);
    sqlite3_bind_text(poly, 8, "", 0, SQLITE_STATIC);
    sqlite3_bind_double(poly, 9, 0.0);
    sqlite3_bind_int(poly, 10, -1);
    sqlite3_bind_double(poly, 11, 0.0);
    sqlite3_bind_int(poly, 12, 0);
    sqlite3_bind_double(poly, 13, 0.0);
    sqlite3_bind_int(poly, 14, 0);
    sqlite3_step(poly);
    sqlite3_reset(poly);
    for (std::size_t k = 0; k < r.points.size(); ++k) {
      sqlite3_bind_int(pt, 1, code);
      sqlite3_bind_int(pt, 2, static_cast<int>(k));
      sqlite3_bind_double(pt, 3, r.points[k].getX());
      sqlite3_bind_double(pt, 4, r.points[k].getY());
      sqlite3_bind_double(pt, 5, 0.0);
      sqlite3_bind_int(pt, 6, r.shareCodes[k]);
      sqlite3_step(pt);
      sqlite3_reset(pt);
    }
  }
  sqlite3_finalize(poly);
  sqlite3_finalize(pt);
}

// Deletes the rows of the group of code: vertices, holes, polygons, group.
void RawDeletePolygons(sqlite3* db, int groupCode) {
  const std::string g = std::to_string(groupCode);
  const std::string owners = "(SELECT Code FROM Polygons WHERE Group_Code = " + g +
                             " UNION ALL SELECT h.Code FROM Polygons p JOIN Polygons h ON "
                             "h.Group_Code = -p.Code WHERE p.Group_Code = " +
                             g + ")";
  Exec(db, ("DELETE FROM PolygonPt WHERE OwnerCode IN " + owners).c_str());
  Exec(db, ("DELETE FROM Polygons WHERE Code IN " + owners).c_str());
  Exec(db, ("DELETE FROM PolygonGroups WHERE Code = " + g).c_str());
}

// A file of ten groups like the benchmark's, made once per size; the
// benchmarks leave it as they found it.
const StoredGroup& TenGroups(int n) {
  static std::unique_ptr<StoredGroup> stored;
  static int storedN = 0;
  if (stored && storedN == n) return *stored;
  stored.reset();
  const PolygonData& data = Polygons(n);
  stored = std::make_unique<StoredGroup>();
  stored->path = FreshFile(stored->dir);
  sqlite3* db = nullptr;
  sqlite3_open(stored->path.c_str(), &db);
  Exec(db, "PRAGMA synchronous = OFF");
  Exec(db, "BEGIN");
  const int per = static_cast<int>(data.rows.size());
  for (int g = 1; g <= 10; ++g)
    RawInsertPolygons(db, "Resident" + std::to_string(g), g, 1 + (g - 1) * per, data.rows);
  Exec(db, "COMMIT");
  sqlite3_close(db);
  storedN = n;
  return *stored;
}

int TenGroupsNextCode(int n) {
  return 1 + 10 * static_cast<int>(Polygons(n).rows.size());
}

void BM_WritePolyGroup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const PolygonData& data = Polygons(n);
  const StoredGroup& file = TenGroups(n);
  wuxtest::RecordingMessenger messenger;
  TGisData store(&messenger);
  store.SetDb(file.path);
  for (auto _ : state) {
    data.group->set_GroupCode(-1);
    if (!store.WritePolyGroup(data.group.get())) state.SkipWithError("write failed");
    state.PauseTiming();
    store.DeletePolyGroup("Bench");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WritePolyGroup)->Apply(PolygonSizes);

void BM_WritePolyGroup_rawSqlite(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const PolygonData& data = Polygons(n);
  const StoredGroup& file = TenGroups(n);
  sqlite3* db = nullptr;
  sqlite3_open(file.path.c_str(), &db);
  for (auto _ : state) {
    Exec(db, "BEGIN");
    RawInsertPolygons(db, "Bench", 11, TenGroupsNextCode(n), data.rows);
    Exec(db, "COMMIT");
    state.PauseTiming();
    RawDeletePolygons(db, 11);
    state.ResumeTiming();
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WritePolyGroup_rawSqlite)->Apply(PolygonSizes);

void BM_RewritePolyGroup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const PolygonData& data = Polygons(n);
  const StoredGroup& file = TenGroups(n);
  wuxtest::RecordingMessenger messenger;
  TGisData store(&messenger);
  store.SetDb(file.path);
  data.group->set_GroupCode(-1);
  store.WritePolyGroup(data.group.get());
  for (auto _ : state) {
    if (!store.WritePolyGroup(data.group.get())) state.SkipWithError("rewrite failed");
  }
  store.DeletePolyGroup("Bench");
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RewritePolyGroup)->Apply(PolygonSizes);

void BM_RewritePolyGroup_rawSqlite(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const PolygonData& data = Polygons(n);
  const StoredGroup& file = TenGroups(n);
  sqlite3* db = nullptr;
  sqlite3_open(file.path.c_str(), &db);
  Exec(db, "BEGIN");
  RawInsertPolygons(db, "Bench", 11, TenGroupsNextCode(n), data.rows);
  Exec(db, "COMMIT");
  for (auto _ : state) {
    Exec(db, "BEGIN");
    RawDeletePolygons(db, 11);
    RawInsertPolygons(db, "Bench", 11, TenGroupsNextCode(n), data.rows);
    Exec(db, "COMMIT");
  }
  RawDeletePolygons(db, 11);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RewritePolyGroup_rawSqlite)->Apply(PolygonSizes);

void BM_ReadPolyGroup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const PolygonData& data = Polygons(n);
  const StoredGroup& file = TenGroups(n);
  wuxtest::RecordingMessenger messenger;
  TGisData store(&messenger);
  store.SetDb(file.path);
  data.group->set_GroupCode(-1);
  store.WritePolyGroup(data.group.get());
  TPolyGroup_gis group(gdtPolygons, nullptr, false);
  for (auto _ : state) {
    store.ReadPolyGroup("Bench", &group, true);
    if (group.PolyNav()->get_Count() != static_cast<unsigned>(n))
      state.SkipWithError("polygons missing");
  }
  group.PolyNav()->DeleteAll();
  store.DeletePolyGroup("Bench");
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadPolyGroup)->Apply(PolygonSizes);

void BM_ReadPolyGroup_rawSqlite(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const PolygonData& data = Polygons(n);
  const StoredGroup& file = TenGroups(n);
  sqlite3* db = nullptr;
  sqlite3_open(file.path.c_str(), &db);
  Exec(db, "BEGIN");
  RawInsertPolygons(db, "Bench", 11, TenGroupsNextCode(n), data.rows);
  Exec(db, "COMMIT");
  std::vector<RawPolygon> rows;
  for (auto _ : state) {
    rows.clear();
    Exec(db, "BEGIN");
    sqlite3_stmt* polys = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Polygons WHERE Group_Code = ?", -1, &polys, nullptr);
    sqlite3_stmt* holes = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Polygons WHERE Group_Code = ?", -1, &holes, nullptr);
    sqlite3_stmt* pts = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM PolygonPt WHERE OwnerCode = ? Order by PtIndex", -1, &pts,
                       nullptr);
    const auto readPoints = [&](RawPolygon& r, int code) {
      sqlite3_bind_int(pts, 1, code);
      while (sqlite3_step(pts) == SQLITE_ROW) {
        r.points.emplace_back(sqlite3_column_double(pts, 2), sqlite3_column_double(pts, 3));
        r.shareCodes.push_back(sqlite3_column_int(pts, 5));
      }
      sqlite3_reset(pts);
    };
    sqlite3_bind_int(polys, 1, 11);
    while (sqlite3_step(polys) == SQLITE_ROW) {
      const int code = sqlite3_column_int(polys, 1);
      rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(polys, 0)),
                      -1,
                      sqlite3_column_double(polys, 2),
                      sqlite3_column_double(polys, 3),
                      {},
                      {}});
      readPoints(rows.back(), code);
      sqlite3_bind_int(holes, 1, -code);
      const int parent = static_cast<int>(rows.size()) - 1;
      while (sqlite3_step(holes) == SQLITE_ROW) {
        rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(holes, 0)),
                        parent,
                        sqlite3_column_double(holes, 2),
                        sqlite3_column_double(holes, 3),
                        {},
                        {}});
        readPoints(rows.back(), sqlite3_column_int(holes, 1));
      }
      sqlite3_reset(holes);
    }
    sqlite3_finalize(polys);
    sqlite3_finalize(holes);
    sqlite3_finalize(pts);
    Exec(db, "COMMIT");
    if (rows.size() != data.rows.size()) state.SkipWithError("rows missing");
    benchmark::DoNotOptimize(rows.data());
  }
  RawDeletePolygons(db, 11);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadPolyGroup_rawSqlite)->Apply(PolygonSizes);

}  // namespace

// Compress against a plain VACUUM, on files of 1,000, 10,000 and 100,000
// polygons: ten polygon groups whose polygons have eight vertices and every
// fourth one a hole of four, and ten point groups of four points per
// polygon, project points beside them. Two polygon groups and two point
// groups lose their group row to plain SQL first, so Compress has orphan
// polygons, holes, vertices and points to remove before it vacuums. Each run
// works on a fresh copy of the file; the baseline vacuums the same copy
// through a plain connection.
namespace {

void CompressSizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void Prepared(sqlite3* db, const char* sql, sqlite3_stmt** stmt) {
  sqlite3_prepare_v2(db, sql, -1, stmt, nullptr);
}

void StepReset(sqlite3_stmt* stmt) {
  sqlite3_step(stmt);
  sqlite3_reset(stmt);
}

// The rows of the polygons, their holes and vertices, the point groups and
// their points, written with plain SQLite in one transaction.
void WriteGroups(sqlite3* db, int polygons) {
  constexpr int kGroups = 10;
  Exec(db, "BEGIN");
  sqlite3_stmt *group = nullptr, *polygon = nullptr, *vertex = nullptr, *owner = nullptr,
               *point = nullptr;
  Prepared(db, "INSERT INTO PolygonGroups VALUES (?,?,'history','','',1,0,'',1,'',0)", &group);
  Prepared(db, "INSERT INTO Polygons VALUES (?,?,1,1,0,?,'','',0,0,1,0,0,0)", &polygon);
  Prepared(db, "INSERT INTO PolygonPt VALUES (?,?,?,?,0,0)", &vertex);
  Prepared(db, "INSERT INTO PtOwner VALUES (?,?,'points',0,'','')", &owner);
  Prepared(db, "INSERT INTO PtData VALUES (?,?,?,?,0,1,'a')", &point);
  for (int g = 1; g <= kGroups; ++g) {
    const std::string id = "group" + std::to_string(g);
    for (sqlite3_stmt* s : {group, owner}) {
      sqlite3_bind_text(s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(s, 2, g);
      StepReset(s);
    }
  }
  auto addPolygon = [&](int code, int groupCode, int corners, double x, double y) {
    const std::string id = "poly" + std::to_string(code);
    sqlite3_bind_text(polygon, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(polygon, 2, code);
    sqlite3_bind_int(polygon, 3, groupCode);
    StepReset(polygon);
    for (int v = 0; v < corners; ++v) {
      sqlite3_bind_int(vertex, 1, code);
      sqlite3_bind_int(vertex, 2, v);
      sqlite3_bind_double(vertex, 3, x + v);
      sqlite3_bind_double(vertex, 4, y + v * 0.5);
      StepReset(vertex);
    }
  };
  int code = 0;
  for (int i = 0; i < polygons; ++i) {
    const int own = ++code;
    addPolygon(own, 1 + i % kGroups, 8, i * 10.0, i * 5.0);
    if (i % 4 == 0) addPolygon(++code, -own, 4, i * 10.0 + 1, i * 5.0 + 1);
  }
  for (int i = 0; i < 4 * polygons; ++i) {
    const std::string id = "pt" + std::to_string(i);
    sqlite3_bind_int(point, 1, 1 + i % kGroups);
    sqlite3_bind_text(point, 2, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(point, 3, i * 0.5);
    sqlite3_bind_double(point, 4, i * 0.25);
    StepReset(point);
  }
  for (int index = 0; index < 4; ++index) {
    sqlite3_bind_int(vertex, 1, 0);
    sqlite3_bind_int(vertex, 2, index);
    sqlite3_bind_double(vertex, 3, index);
    sqlite3_bind_double(vertex, 4, index);
    StepReset(vertex);
  }
  for (sqlite3_stmt* s : {group, polygon, vertex, owner, point}) sqlite3_finalize(s);
  Exec(db, "COMMIT");
  Exec(db, "DELETE FROM PolygonGroups WHERE Code IN (3, 7)");
  Exec(db, "DELETE FROM PtOwner WHERE Code IN (2, 9)");
}

// The file of a size, made once per size.
const std::string& CompressFile(int polygons) {
  static std::unique_ptr<StoredGroup> stored;
  static int storedN = 0;
  if (stored && storedN == polygons) return stored->path;
  stored = std::make_unique<StoredGroup>();
  stored->path = FreshFile(stored->dir);
  sqlite3* db = nullptr;
  sqlite3_open(stored->path.c_str(), &db);
  WriteGroups(db, polygons);
  sqlite3_close(db);
  storedN = polygons;
  return stored->path;
}

std::string FreshCopy(const wuxtest::TempDir& dir, const std::string& from) {
  const std::string path = dir.file("copy.sqlite");
  std::filesystem::copy_file(from, path, std::filesystem::copy_options::overwrite_existing);
  return path;
}

void BM_Compress(benchmark::State& state) {
  const std::string& file = CompressFile(static_cast<int>(state.range(0)));
  wuxtest::TempDir dir;
  for (auto _ : state) {
    state.PauseTiming();
    {
      const std::string path = FreshCopy(dir, file);
      wuxtest::RecordingMessenger messenger;
      TGisData store(&messenger);
      store.SetDb(path);
      state.ResumeTiming();
      store.Compress();
      state.PauseTiming();
      if (store.ErrorFlag()) state.SkipWithError("Compress failed");
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Compress)->Apply(CompressSizes);

void BM_Compress_plainVacuum(benchmark::State& state) {
  const std::string& file = CompressFile(static_cast<int>(state.range(0)));
  wuxtest::TempDir dir;
  for (auto _ : state) {
    state.PauseTiming();
    {
      const std::string path = FreshCopy(dir, file);
      sqlite3* db = nullptr;
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
      state.ResumeTiming();
      if (sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) != SQLITE_OK)
        state.SkipWithError("VACUUM failed");
      state.PauseTiming();
      sqlite3_close(db);
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Compress_plainVacuum)->Apply(CompressSizes);

}  // namespace
