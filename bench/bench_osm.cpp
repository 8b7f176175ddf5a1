// Turning a street-grid OpenStreetMap file of S × S crossings into a network
// (both passes over the file, junctions, links with their shape points),
// against a plain loop that reads the same file with std::getline and
// std::unordered_map, collects the highway ways' node lists and cuts them at
// the shared nodes, in the same run. Sizes S = 30, 100, 300: time per item
// should stay flat as S grows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "OsmGridWriter.h"
#include "PointSettingsGuard.h"
#include "TGisNetwork.h"
#include "TOsmConvert.h"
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
  state.SetItemsProcessed(state.iterations() * static_cast<long>(file.grid.links));
}

void BM_PlainLoop(benchmark::State& state) {
  GridFile& file = Grid(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (PlainPieces(file.path) != file.grid.links) state.SkipWithError("pieces");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(file.grid.links));
}

}  // namespace

BENCHMARK(BM_OsmToNet)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
