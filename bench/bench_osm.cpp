// Street-grid OpenStreetMap files of S × S crossings.
//
// The converter alone (both passes over the file, junctions, links with
// their shape points) against a plain loop that reads the same file with
// std::getline and std::unordered_map, collects the highway ways' node lists
// and cuts them at the shared nodes; S = 30, 100, 300.
//
// The whole road through the exchange facade: the file read, converted and
// written as a network into a fresh network database, against GDAL's own
// OpenStreetMap driver translating the same file's highway lines into a
// GeoPackage in the same process (GDALVectorTranslate), and, for reference
// when it is installed, osmium-tool's tags-filter writing the highway ways
// with their nodes as a new file (a process of its own, so its start-up is
// in its time); S = 100, 300, 1000. Time per item should stay flat as S
// grows. The work differs: GDAL's driver writes one line feature per way
// (2·S features), the network database one row per node, link and shape
// point (about 5·S² rows).
#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <gdal_utils.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "OsmGridWriter.h"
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

// A fresh network database in a directory of its own, made outside the
// timing.
std::string FreshNetworkDir(const wuxtest::TempDir& parent, int iteration) {
  std::filesystem::path dir = parent.path() / ("net" + std::to_string(iteration));
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(wuxtest::StructureFile(wuxtest::kNetworkStructure),
                             dir / "WuxGISnet_Data.sqlite");
  return dir.string();
}

void BM_FacadeOsmToNetworkDb(benchmark::State& state) {
  PointSettingsGuard guard;
  GridFile& file = Grid(static_cast<int>(state.range(0)));
  wuxtest::TempDir work;
  int iteration = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string dir = FreshNetworkDir(work, iteration++);
    state.ResumeTiming();
    std::unique_ptr<TWuxOGR_API0> api(Create_WuxOgrApi());
    api->add_TagRequired("highway,*", true);
    api->set_DataType(gdtNetwork);
    static_cast<TWuxOGR_API*>(api.get())->set_GroupName("grid");
    if (!api->set_SourceFile(TWuxOGR_API0::ftOsmFile, file.path) ||
        !api->set_TargetFile(TWuxOGR_API0::ftNetworkStore, dir) || !api->Translate()) {
      state.SkipWithError("translation");
    }
  }
  Items(state, file);
}

void BM_GdalOsmLinesToGpkg(benchmark::State& state) {
  GDALAllRegister();
  GridFile& file = Grid(static_cast<int>(state.range(0)));
  wuxtest::TempDir work;
  const std::string target = work.file("lines.gpkg");
  const char* args[] = {"-f", "GPKG", "-where", "highway IS NOT NULL", "lines", nullptr};
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(target);
    state.ResumeTiming();
    GDALDatasetH source = GDALOpenEx(file.path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    GDALVectorTranslateOptions* options =
        GDALVectorTranslateOptionsNew(const_cast<char**>(args), nullptr);
    int usageError = 0;
    GDALDatasetH out =
        GDALVectorTranslate(target.c_str(), nullptr, 1, &source, options, &usageError);
    if (out == nullptr) state.SkipWithError("GDALVectorTranslate");
    GDALClose(out);
    GDALVectorTranslateOptionsFree(options);
    GDALClose(source);
  }
  Items(state, file);
}

bool OsmiumInstalled() {
  static const bool installed = std::system("command -v osmium > /dev/null 2>&1") == 0;
  return installed;
}

void BM_OsmiumTagsFilter(benchmark::State& state) {
  GridFile& file = Grid(static_cast<int>(state.range(0)));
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
  Items(state, file);
}

void ConverterSizes(benchmark::internal::Benchmark* b) {
  b->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
}

void RoadSizes(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
  b->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_OsmToNet)->Apply(ConverterSizes);
BENCHMARK(BM_PlainLoop)->Apply(ConverterSizes);
BENCHMARK(BM_FacadeOsmToNetworkDb)->Apply(RoadSizes);
BENCHMARK(BM_GdalOsmLinesToGpkg)->Apply(RoadSizes);
BENCHMARK(BM_OsmiumTagsFilter)->Apply(RoadSizes);
