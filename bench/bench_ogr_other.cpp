// GeoPackage to GeoPackage translation of N points and of N squares through
// the translation driver, with the other-format adapter on both sides,
// against GDAL's own vector translation of the same file in the same run.
// Sizes N = 10k, 100k, 1M: the ratio of the two should stay at or below 2
// and the time per feature flat as N grows.
#include <benchmark/benchmark.h>
#include <gdal_utils.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "OgrFiles.h"
#include "RecordingOGRintf.h"
#include "TWuxOGR.h"
#include "TempDir.h"

namespace {

// Data-type codes handed to set_DataType in RunDriver: kPoints for the point files, kPolygons for
// the square files.
constexpr int kPoints = 0;
constexpr int kPolygons = 1;

struct GridSource {
  wuxtest::TempDir dir;
  std::string path;
};

// One source file per (count, squares) pair, written on first request and then cached in a static
// map, so the driver and GDAL benchmarks of a size read the same file and the writing stays
// outside every timing.
const GridSource& Source(int count, bool squares) {
  static std::map<std::pair<int, bool>, std::unique_ptr<GridSource>> sources;
  // operator[] inserts an empty pointer for a new key; the null check below is what makes the file
  // get written.
  auto& source = sources[{count, squares}];
  if (!source) {
    // GDAL's drivers are registered before the first file is written.
    GDALAllRegister();
    source = std::make_unique<GridSource>();
    source->path = source->dir.file("grid.gpkg");
    wuxtest::WriteGridFile(source->path, count, squares);
  }
  return *source;
}

void RunDriver(benchmark::State& state, bool squares) {
  const int count = static_cast<int>(state.range(0));
  const GridSource& source = Source(count, squares);
  wuxtest::TempDir out;
  wuxtest::RecordingOGRintf intf;
  intf.sourceKind = 4;
  intf.targetKind = 4;
  intf.driverName = "GPKG";
  intf.sourceFile = source.path;
  intf.targetFile = out.file("copy.gpkg");
  TWuxOGR driver(&intf);
  driver.Init();
  driver.set_DataType(squares ? kPolygons : kPoints);
  for (auto _ : state) {
    // The previous copy is removed and the recorded calls are cleared with the clock paused, so
    // each timed iteration writes a new target and only selection and translation are measured.
    state.PauseTiming();
    std::filesystem::remove(intf.targetFile);
    intf.clear();
    state.ResumeTiming();
    // A null source or target, or a false Translate, stops the benchmark with an error rather than
    // timing a partial run.
    if (driver.SelectSource() == nullptr || driver.SelectTarget() == nullptr ||
        !driver.Translate()) {
      state.SkipWithError("translation failed");
      break;
    }
  }
  // An item is one feature, e.g. 3 iterations at 100000 give 300000 items, so time per item shows
  // whether cost grows linearly.
  state.SetItemsProcessed(state.iterations() * count);
}

void RunGdal(benchmark::State& state, bool squares) {
  const int count = static_cast<int>(state.range(0));
  const GridSource& source = Source(count, squares);
  wuxtest::TempDir out;
  const std::string target = out.file("copy.gpkg");
  // GDALVectorTranslateOptionsNew takes non-const char pointers, so the arguments are writable
  // arrays, null-terminated.
  char format[] = "-f";
  char name[] = "GPKG";
  char* arguments[] = {format, name, nullptr};
  GDALVectorTranslateOptions* options = GDALVectorTranslateOptionsNew(arguments, nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(target);
    state.ResumeTiming();
    // Opening the input is timed, as the driver selects its source inside the loop too.
    wuxtest::DataSetPtr input = wuxtest::OpenVectorFile(source.path);
    GDALDatasetH in = GDALDataset::ToHandle(input.get());
    GDALDatasetH copy = GDALVectorTranslate(target.c_str(), nullptr, 1, &in, options, nullptr);
    if (copy == nullptr) {
      state.SkipWithError("translation failed");
      break;
    }
    GDALClose(copy);
  }
  GDALVectorTranslateOptionsFree(options);
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_DriverPoints(benchmark::State& state) {
  RunDriver(state, false);
}
void BM_GdalPoints(benchmark::State& state) {
  RunGdal(state, false);
}
void BM_DriverSquares(benchmark::State& state) {
  RunDriver(state, true);
}
void BM_GdalSquares(benchmark::State& state) {
  RunGdal(state, true);
}

}  // namespace

// Multiplier 10 over this range gives the sizes 10000, 100000 and 1000000.
BENCHMARK(BM_DriverPoints)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GdalPoints)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverSquares)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GdalSquares)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);
