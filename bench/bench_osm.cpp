// Street-grid OpenStreetMap files of S × S crossings, and files of a
// realistic mix (streets of many highway types with shape nodes, buildings,
// land use, rivers, railways, tagged nodes, relations).
//
// The converter alone (both passes over the file, junctions, links with
// their shape points) against a plain loop that reads the same file with
// std::getline and std::unordered_map, collects the highway ways' node lists
// and cuts them at the shared nodes; S = 30, 100, 300.
//
// The whole road through the exchange facade: the file read, converted and
// written as a network into a fresh network database, against GDAL's own
// OpenStreetMap driver translating the same file's highway lines into a
// GeoPackage (GDALVectorTranslate), side by side at each size: grids of
// S = 100, 300, 1000 (about 33 thousand, 0.3 and 3.3 million nodes; every
// way a street, so the network holds a link per block) and mixes of about
// 0.09, 0.9 and 10.4 million nodes, each file written once into a temporary
// directory. Each side runs in a child process of its own, which measures
// its wall time and how far its resident memory rose above where it stood
// when the child began (the peak, as a user's process sees it); an item is
// a node of the file, so time per item should stay flat as the file grows.
// The closing summary gives both sides and their ratios. For reference,
// when it is installed, osmium-tool's tags-filter writes the highway ways
// with their nodes as a new file (a process of its own, so its start-up is
// in its time).
//
// The work differs: GDAL's driver writes one line feature per way, the
// network database one row per node, link and shape point. A third run
// gives the floor those rows set: the road's network converted and copied
// into plain arrays (not timed), then only its rows inserted into a fresh
// network database through plain multi-row prepared inserts in one
// transaction, the store's three indexes made first.
#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <gdal_utils.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "OsmCompactNet.h"
#include "OsmGridWriter.h"
#include "OsmMixWriter.h"
#include "PointSettingsGuard.h"
#include "StructureFiles.h"
#include "TGisNetwork.h"
#include "TOsmConvert.h"
#include "TWuxOGR_API.h"
#include "TempDir.h"

namespace {

struct GridFile {
  wuxtest::TempDir dir;
  std::string path;
  wuxtest::OsmGrid grid;
};

GridFile& Grid(int size) {
  static std::map<int, std::unique_ptr<GridFile>> files;
  auto& file = files[size];
  if (!file) {
    file = std::make_unique<GridFile>();
    file->path = file->dir.file("grid.osm");
    file->grid = wuxtest::WriteOsmGrid(file->path, size);
  }
  return *file;
}

void Items(benchmark::State& state, const GridFile& file) {
  state.SetItemsProcessed(state.iterations() * static_cast<long>(file.grid.links));
}

// The attribute value after name=" on a line; empty when absent.
std::string Attribute(const std::string& line, const char* name) {
  std::string key = std::string(" ") + name + "=\"";
  std::size_t at = line.find(key);
  if (at == std::string::npos) return std::string();
  at += key.size();
  return line.substr(at, line.find('"', at) - at);
}

// The plain loop: node lists of highway ways, use counts, then pieces cut
// at nodes used twice or more; returns the number of pieces.
std::size_t PlainPieces(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::vector<std::vector<std::string>> ways;
  std::vector<std::string> current;
  bool highway = false;
  bool inWay = false;
  while (std::getline(in, line)) {
    if (line.find("<way ") != std::string::npos) {
      inWay = true;
      highway = false;
      current.clear();
    } else if (inWay && line.find("<nd ") != std::string::npos) {
      current.push_back(Attribute(line, "ref"));
    } else if (inWay && line.find("k=\"highway\"") != std::string::npos) {
      highway = true;
    } else if (line.find("</way>") != std::string::npos) {
      inWay = false;
      if (highway) ways.push_back(current);
    }
  }
  std::unordered_map<std::string, int> uses;
  for (const auto& way : ways) {
    for (const auto& ref : way) ++uses[ref];
  }
  std::unordered_map<std::string, std::pair<double, double>> coords;
  in.clear();
  in.seekg(0);
  while (std::getline(in, line)) {
    if (line.find("<node ") == std::string::npos) continue;
    std::string id = Attribute(line, "id");
    if (uses.count(id) == 0) continue;
    coords[id] = {std::atof(Attribute(line, "lon").c_str()),
                  std::atof(Attribute(line, "lat").c_str())};
  }
  std::size_t pieces = 0;
  for (const auto& way : ways) {
    for (std::size_t i = 1; i < way.size(); ++i) {
      if (uses[way[i]] >= 2 || i + 1 == way.size()) ++pieces;
    }
  }
  benchmark::DoNotOptimize(coords.size());
  return pieces;
}

void BM_OsmToNet(benchmark::State& state) {
  PointSettingsGuard guard;
  GridFile& file = Grid(static_cast<int>(state.range(0)));
  std::vector<std::string> rows = {"highway,*"};
  TOsmToNet converter;
  for (auto _ : state) {
    converter.Network()->Reset();
    converter.ReadOsmData(file.path, &rows, nullptr);
    converter.OsmToNet_Main();
    if (converter.Network()->LinkList()->GetCount() != file.grid.links)
      state.SkipWithError("links");
  }
  Items(state, file);
}

void BM_PlainLoop(benchmark::State& state) {
  GridFile& file = Grid(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (PlainPieces(file.path) != file.grid.links) state.SkipWithError("pieces");
  }
  Items(state, file);
}

// ---------------------------------------------------------------------------
// The road against GDAL, each run in a child process.

enum FileKind { kGrid = 0, kMix = 1 };
enum Side { kRoad = 0, kGdal = 1, kRows = 2 };

struct RoadFile {
  std::string path;
  std::size_t nodes = 0;
};

const wuxtest::TempDir& RoadFiles() {
  static wuxtest::TempDir dir;
  return dir;
}

// The file of the kind and size, written on first use and kept.
const RoadFile& FileOf(int kind, int size) {
  static std::map<std::pair<int, int>, RoadFile> files;
  RoadFile& file = files[{kind, size}];
  if (file.path.empty()) {
    const std::string name = (kind == kGrid ? "grid" : "mix") + std::to_string(size) + ".osm";
    file.path = RoadFiles().file(name);
    if (kind == kGrid) {
      const wuxtest::OsmGrid grid = wuxtest::WriteOsmGrid(file.path, size);
      file.nodes = grid.junctions + grid.shapeNodes + grid.noiseNodes;
    } else {
      file.nodes = wuxtest::WriteOsmMix(file.path, static_cast<std::size_t>(size)).nodes;
    }
  }
  return file;
}

// A line of /proc/self/status in kB; 0 when it is missing.
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.compare(0, prefix.size(), prefix) == 0) return std::atol(line.c_str() + prefix.size());
  }
  return 0;
}

struct Run {
  double seconds = -1.0;  // negative: the work failed
  long peakKb = 0;        // above the resident memory at the child's start
};

// Runs work in a child process: the seconds it reports (negative when it
// failed) and the rise of its peak resident memory.
template <class F>
Run InChildReporting(F work) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return Run{};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const long startKb = StatusKb("VmRSS");
    const double seconds = work();
    Run run{seconds, StatusKb("VmHWM") - startKb};
    const bool sent = write(pipeEnds[1], &run, sizeof run) == sizeof run;
    _exit(sent ? 0 : 1);
  }
  close(pipeEnds[1]);
  Run run;
  if (child < 0 || read(pipeEnds[0], &run, sizeof run) != sizeof run) run = Run{};
  close(pipeEnds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return run;
}

// The seconds work takes; negative when it fails.
template <class F>
double Seconds(F work) {
  const auto start = std::chrono::steady_clock::now();
  const bool done = work();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return done ? took.count() : -1.0;
}

// Runs work in a child process: its wall time and the rise of its peak
// resident memory.
template <class F>
Run InChild(F work) {
  return InChildReporting([&] { return Seconds(work); });
}

// A fresh network database in a directory of its own.
std::string FreshNetworkDir(const wuxtest::TempDir& parent, const std::string& name) {
  std::filesystem::path dir = parent.path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(wuxtest::StructureFile(wuxtest::kNetworkStructure),
                             dir / "WuxGISnet_Data.sqlite");
  return dir.string();
}

bool RoadToNetworkDb(const std::string& osmPath, const std::string& dir) {
  PointSettingsGuard guard;
  std::unique_ptr<TWuxOGR_API0> api(Create_WuxOgrApi());
  api->add_TagRequired("highway,*", true);
  api->set_DataType(gdtNetwork);
  static_cast<TWuxOGR_API*>(api.get())->set_GroupName("roads");
  return api->set_SourceFile(TWuxOGR_API0::ftOsmFile, osmPath) &&
         api->set_TargetFile(TWuxOGR_API0::ftNetworkStore, dir) && api->Translate();
}

bool GdalLinesToGpkg(const std::string& osmPath, const std::string& target) {
  GDALAllRegister();
  const char* args[] = {"-f", "GPKG", "-where", "highway IS NOT NULL", "lines", nullptr};
  GDALDatasetH source = GDALOpenEx(osmPath.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
  if (source == nullptr) return false;
  GDALVectorTranslateOptions* options =
      GDALVectorTranslateOptionsNew(const_cast<char**>(args), nullptr);
  int usageError = 0;
  GDALDatasetH out = GDALVectorTranslate(target.c_str(), nullptr, 1, &source, options, &usageError);
  const bool done = out != nullptr;
  GDALClose(out);
  GDALVectorTranslateOptionsFree(options);
  GDALClose(source);
  return done;
}

// Runs each statement of sql on the connection; false at the first failure.
bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The network's rows as plain arrays, copied from the converter before the
// clock starts.
struct NodeRow {
  std::string id;
  double x = 0.0;
  double y = 0.0;
};
struct LinkRow {
  std::string id;
  int node1 = 0;
  int node2 = 0;
  int restrict = 0;
  double value = 0.0;
  double speed = 0.0;
  int speedUnits = 0;
};
struct PointRow {
  int owner = 0;
  int index = 0;
  double x = 0.0;
  double y = 0.0;
};
struct PlainRows {
  std::vector<NodeRow> nodes;
  std::vector<LinkRow> links;
  std::vector<PointRow> points;
};

PlainRows Copied(TGisNetworkRows& rows) {
  PlainRows plain;
  rows.ForEachNode([&](const TGisNetworkRows::Node& node) {
    plain.nodes.push_back({node.id, node.pt.getX(), node.pt.getY()});
    return true;
  });
  rows.ForEachLink([&](const TGisNetworkRows::Link& link) {
    plain.links.push_back({link.id, link.node1, link.node2, link.restrict, link.value,
                           static_cast<double>(link.speed), link.speedUnits});
    const int owner = static_cast<int>(plain.links.size());
    for (std::size_t i = 0; i < link.pointCount; ++i) {
      plain.points.push_back(
          {owner, static_cast<int>(i), link.points[i].getX(), link.points[i].getY()});
    }
    return true;
  });
  return plain;
}

// "INSERT INTO table VALUES (?,...),..." of rows rows of columns columns.
std::string InsertOf(const char* table, int columns, std::size_t rows) {
  std::string row = "(?";
  for (int i = 1; i < columns; ++i) row += ",?";
  row += ")";
  std::string sql = std::string("INSERT INTO ") + table + " VALUES " + row;
  for (std::size_t i = 1; i < rows; ++i) sql += "," + row;
  return sql;
}

// Every row of rows into table, as many to a statement as 999 placeholders
// take: bind(statement, first parameter - 1, row, position from 1).
template <class Row, class Bind>
bool InsertAll(sqlite3* db, const char* table, int columns, const std::vector<Row>& rows,
               Bind bind) {
  const std::size_t batch = static_cast<std::size_t>(999 / columns);
  sqlite3_stmt* full = nullptr;
  if (sqlite3_prepare_v2(db, InsertOf(table, columns, batch).c_str(), -1, &full, nullptr) !=
      SQLITE_OK)
    return false;
  bool done = true;
  for (std::size_t at = 0; done && at < rows.size(); at += batch) {
    const std::size_t count = std::min(batch, rows.size() - at);
    sqlite3_stmt* statement = full;
    if (count < batch && sqlite3_prepare_v2(db, InsertOf(table, columns, count).c_str(), -1,
                                            &statement, nullptr) != SQLITE_OK) {
      done = false;
      break;
    }
    for (std::size_t k = 0; k < count; ++k)
      bind(statement, static_cast<int>(k) * columns, rows[at + k], static_cast<int>(at + k) + 1);
    done = sqlite3_step(statement) == SQLITE_DONE;
    if (statement == full) {
      sqlite3_reset(full);
    } else {
      sqlite3_finalize(statement);
    }
  }
  sqlite3_finalize(full);
  return done;
}

void BindText(sqlite3_stmt* statement, int column, const std::string& text) {
  sqlite3_bind_text(statement, column, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// The rows of a network in network code 1, through plain multi-row inserts.
bool InsertNetworkRows(sqlite3* db, const PlainRows& rows) {
  return Exec(db, "BEGIN") &&
         InsertAll(db, "Nodes", 7, rows.nodes,
                   [](sqlite3_stmt* s, int p, const NodeRow& node, int code) {
                     sqlite3_bind_int(s, p + 1, 1);
                     BindText(s, p + 2, node.id);
                     sqlite3_bind_int(s, p + 3, code);
                     sqlite3_bind_double(s, p + 4, node.x);
                     sqlite3_bind_double(s, p + 5, node.y);
                     sqlite3_bind_double(s, p + 6, 0.0);
                     sqlite3_bind_double(s, p + 7, 0.0);
                   }) &&
         InsertAll(db, "NetLines", 10, rows.links,
                   [](sqlite3_stmt* s, int p, const LinkRow& link, int code) {
                     sqlite3_bind_int(s, p + 1, 1);
                     BindText(s, p + 2, link.id);
                     sqlite3_bind_int(s, p + 3, code);
                     sqlite3_bind_int(s, p + 4, link.node1);
                     sqlite3_bind_int(s, p + 5, link.node2);
                     sqlite3_bind_int(s, p + 6, link.restrict);
                     sqlite3_bind_double(s, p + 7, link.value);
                     sqlite3_bind_int(s, p + 8, -1);
                     sqlite3_bind_double(s, p + 9, link.speed);
                     sqlite3_bind_int(s, p + 10, link.speedUnits);
                   }) &&
         InsertAll(db, "Pts", 6, rows.points,
                   [](sqlite3_stmt* s, int p, const PointRow& point, int) {
                     sqlite3_bind_int(s, p + 1, 1);
                     sqlite3_bind_int(s, p + 2, point.owner);
                     sqlite3_bind_int(s, p + 3, point.index);
                     sqlite3_bind_double(s, p + 4, point.x);
                     sqlite3_bind_double(s, p + 5, point.y);
                     sqlite3_bind_double(s, p + 6, 0.0);
                   }) &&
         Exec(db, "COMMIT");
}

// The seconds the network's rows alone take to insert; negative on failure.
double RowsAlone(const std::string& osmPath, const std::string& dir) {
  PointSettingsGuard guard;
  std::vector<std::string> rows = {"highway,*"};
  OsmCompactToNet converter;
  if (!converter.ReadOsmData(osmPath, &rows, nullptr) || !converter.OsmToNet_Main() ||
      converter.Rows() == nullptr) {
    return -1.0;
  }
  const PlainRows plain = Copied(*converter.Rows());
  sqlite3* db = nullptr;
  const std::string path = dir + "/WuxGISnet_Data.sqlite";
  bool done = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              Exec(db,
                   "CREATE INDEX NodeCodeIndex ON Nodes (Network_Code, Code);"
                   "CREATE INDEX NetPtsOwnerIndex ON Pts (Network_Code, OwnerCode, PtIndex);"
                   "CREATE INDEX NetLinesCodeIndex ON NetLines (Network_Code, Code)");
  const double seconds = done ? Seconds([&] { return InsertNetworkRows(db, plain); }) : -1.0;
  sqlite3_close(db);
  return seconds;
}

struct Best {
  double seconds = 0.0;
  long peakKb = 0;
  std::size_t nodes = 0;
};

// The fastest run and the highest peak of each file, kind and side.
std::map<std::tuple<int, int, int>, Best>& Results() {
  static std::map<std::tuple<int, int, int>, Best> results;
  return results;
}

void BM_Road(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const int size = static_cast<int>(state.range(1));
  const int side = static_cast<int>(state.range(2));
  const RoadFile& file = FileOf(kind, size);
  wuxtest::TempDir work;
  Best& best = Results()[{kind, size, side}];
  best.nodes = file.nodes;
  for (auto _ : state) {
    const std::string gpkg = work.file("lines.gpkg");
    std::filesystem::remove(gpkg);
    const std::string dir = FreshNetworkDir(work, "net");
    const Run run =
        side == kRows ? InChildReporting([&] { return RowsAlone(file.path, dir); }) : InChild([&] {
          return side == kRoad ? RoadToNetworkDb(file.path, dir) : GdalLinesToGpkg(file.path, gpkg);
        });
    if (run.seconds < 0) {
      state.SkipWithError("translation");
      return;
    }
    state.SetIterationTime(run.seconds);
    if (best.seconds == 0.0 || run.seconds < best.seconds) best.seconds = run.seconds;
    best.peakKb = std::max(best.peakKb, run.peakKb);
    state.counters["peak_MB"] = static_cast<double>(run.peakKb) / 1024.0;
    state.counters["peak_B_per_node"] =
        static_cast<double>(run.peakKb) * 1024.0 / static_cast<double>(file.nodes);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(file.nodes));
  state.SetLabel(side == kRoad   ? "network database"
                 : side == kGdal ? "GDAL lines to GPKG"
                                 : "the network's rows alone");
}

// Both sides of every file measured so far, the road's ratios to GDAL, and
// the rows alone with their ratio to GDAL.
void BM_RoadSummary(benchmark::State& state) {
  for (auto _ : state) {
  }
  std::printf("\n%-6s %10s | %10s %9s %9s | %10s %9s %9s | %6s %6s | %10s %6s\n", "file", "nodes",
              "road ns/n", "road MB", "B/node", "gdal ns/n", "gdal MB", "B/node", "time", "memory",
              "rows ns/n", "rows");
  for (const auto& [key, road] : Results()) {
    const auto [kind, size, side] = key;
    if (side != kRoad) continue;
    const auto found = Results().find({kind, size, kGdal});
    if (found == Results().end() || road.nodes == 0) continue;
    const Best& gdal = found->second;
    const auto rowsFound = Results().find({kind, size, kRows});
    const double rowsSeconds = rowsFound == Results().end() ? 0.0 : rowsFound->second.seconds;
    const double nodes = static_cast<double>(road.nodes);
    std::printf(
        "%-6s %10zu | %10.0f %9.1f %9.1f | %10.0f %9.1f %9.1f | %6.2f %6.2f | %10.0f %6.2f\n",
        kind == kGrid ? "grid" : "mix", road.nodes, road.seconds * 1e9 / nodes,
        road.peakKb / 1024.0, road.peakKb * 1024.0 / nodes, gdal.seconds * 1e9 / nodes,
        gdal.peakKb / 1024.0, gdal.peakKb * 1024.0 / nodes, road.seconds / gdal.seconds,
        static_cast<double>(road.peakKb) / static_cast<double>(gdal.peakKb),
        rowsSeconds * 1e9 / nodes, rowsSeconds / gdal.seconds);
  }
  std::fflush(stdout);
}

bool OsmiumInstalled() {
  static const bool installed = std::system("command -v osmium > /dev/null 2>&1") == 0;
  return installed;
}

void BM_OsmiumTagsFilter(benchmark::State& state) {
  const RoadFile& file = FileOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!OsmiumInstalled()) {
    state.SkipWithError("osmium-tool is not installed");
    return;
  }
  wuxtest::TempDir work;
  const std::string command = "osmium tags-filter --overwrite -f osm -o '" +
                              work.file("highways.osm") + "' '" + file.path +
                              "' w/highway > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("osmium");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(file.nodes));
}

void ConverterSizes(benchmark::internal::Benchmark* b) {
  b->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
}

const std::vector<std::pair<int, int>>& RoadFileSizes() {
  static const std::vector<std::pair<int, int>> sizes = {
      {kGrid, 100}, {kGrid, 300}, {kGrid, 1000}, {kMix, 100000}, {kMix, 1000000}, {kMix, 11000000}};
  return sizes;
}

// Each file's two sides back to back; the largest files once.
void RoadSizes(benchmark::internal::Benchmark* b) {
  for (const auto& [kind, size] : RoadFileSizes()) {
    for (int side : {kRoad, kGdal, kRows}) b->Args({kind, size, side});
  }
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(2);
}

void OsmiumSizes(benchmark::internal::Benchmark* b) {
  for (const auto& [kind, size] : RoadFileSizes()) b->Args({kind, size});
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

}  // namespace

BENCHMARK(BM_OsmToNet)->Apply(ConverterSizes);
BENCHMARK(BM_PlainLoop)->Apply(ConverterSizes);
BENCHMARK(BM_Road)->Apply(RoadSizes);
BENCHMARK(BM_RoadSummary)->Iterations(1);
BENCHMARK(BM_OsmiumTagsFilter)->Apply(OsmiumSizes);
