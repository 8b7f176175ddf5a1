// Multipolygon relations of OpenStreetMap files made into polygons, against
// GDAL's own OpenStreetMap driver reading the same file, side by side at
// 1,000, 5,000 and 25,000 relations (files of WriteOsmAreas, each written
// once into a temporary directory: outer rings of one or several ways with
// holes, islands, holes sharing an edge, islands in holes).
//
// BM_RelationsToPolygons: the relations converter reads the file, keeping
// the relations tagged "type" "multipolygon", and assembles their polygons
// (ReadOsmData and OsmToPolys_Main on a fresh converter, freed in the
// timing as GDAL's data set is closed in it).
//
// BM_GdalMultipolygons: GDAL opens the same file with its OpenStreetMap
// driver alone and reads every feature of the "multipolygons" layer with
// its geometry, whose area it sums. The driver runs as it ships: its own
// node index (OSM_USE_CUSTOM_INDEXING), temporary stores kept in memory up
// to OSM_MAX_TMPFILE_SIZE and moved to disk beyond, and layer-by-layer
// reading (no OGR_INTERLEAVED_READING). Layer by layer is right for one
// layer as long as the others gather no features while it is read, and
// these files give them none: their nodes and ways carry no tags. Reading
// the data set's features in file order instead, telling the driver which
// layers are wanted ("SET interest_layers") or a larger
// OSM_MAX_TMPFILE_SIZE left its time within the noise.
// Its temporary files go to a directory of the benchmark's own
// (CPL_TMPDIR).
//
// An item is a relation, so time per item should stay flat as the file
// grows. Counters: the polygons each side made (the converter's polygon
// records; GDAL's polygons, the parts of its multipolygons, and its
// features, one per relation), next to "expected", the outer rings of the
// file (each a polygon of a correct assembler); GDAL's summed area over the
// file's own.
#include <benchmark/benchmark.h>
#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_api.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "OsmAreaWriter.h"
#include "PointSettingsGuard.h"
#include "TOsmConvert.h"
#include "TempDir.h"

namespace {

struct AreaFile {
  wuxtest::TempDir dir;
  std::string path;
  wuxtest::OsmAreas areas;
};

// The file of relations relations, written on first use and kept.
const AreaFile& FileOf(benchmark::State& state) {
  static std::map<long, std::unique_ptr<AreaFile>> files;
  auto& file = files[static_cast<long>(state.range(0))];
  if (!file) {
    file = std::make_unique<AreaFile>();
    file->path = file->dir.file("areas.osm");
    file->areas = wuxtest::WriteOsmAreas(file->path, static_cast<std::size_t>(state.range(0)));
  }
  return *file;
}

void Report(benchmark::State& state, const wuxtest::OsmAreas& areas) {
  state.SetItemsProcessed(state.iterations() * static_cast<long>(areas.relations));
  state.counters["expected"] = static_cast<double>(areas.polygons);
}

void BM_RelationsToPolygons(benchmark::State& state) {
  const AreaFile& file = FileOf(state);
  PointSettingsGuard guard;
  unsigned polygons = 0;
  for (auto _ : state) {
    std::vector<std::string> rows = {"type,multipolygon"};
    TOsmToPolys_Relations converter;
    if (!converter.ReadOsmData(file.path, &rows, nullptr) ||
        !converter.OsmToPolys_Main(gdtPolygons, false)) {
      state.SkipWithError("conversion");
      return;
    }
    polygons = converter.PolyGroup()->PolyNav()->get_Count();
  }
  Report(state, file.areas);
  state.counters["polygons"] = polygons;
}

struct GdalRead {
  std::size_t features = 0;
  std::size_t polygons = 0;
  double area = 0.0;
};

// Every feature of the multipolygons layer; false when the file does not
// open or has no such layer.
bool ReadMultipolygons(const std::string& path, GdalRead& read) {
  const char* const drivers[] = {"OSM", nullptr};
  GDALDatasetH dataset = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR, drivers, nullptr, nullptr);
  if (dataset == nullptr) return false;
  OGRLayerH layer = GDALDatasetGetLayerByName(dataset, "multipolygons");
  if (layer == nullptr) {
    GDALClose(dataset);
    return false;
  }
  read = GdalRead{};
  for (OGRFeatureH feature; (feature = OGR_L_GetNextFeature(layer)) != nullptr;) {
    ++read.features;
    OGRGeometryH geometry = OGR_F_GetGeometryRef(feature);
    if (geometry != nullptr) {
      read.area += OGR_G_Area(geometry);
      read.polygons += wkbFlatten(OGR_G_GetGeometryType(geometry)) == wkbMultiPolygon
                           ? static_cast<std::size_t>(OGR_G_GetGeometryCount(geometry))
                           : 1;
    }
    OGR_F_Destroy(feature);
  }
  GDALClose(dataset);
  return true;
}

void BM_GdalMultipolygons(benchmark::State& state) {
  const AreaFile& file = FileOf(state);
  GDALAllRegister();
  wuxtest::TempDir temporary;
  const std::string previous = CPLGetConfigOption("CPL_TMPDIR", "");
  CPLSetConfigOption("CPL_TMPDIR", temporary.path().string().c_str());
  GdalRead read;
  for (auto _ : state) {
    if (!ReadMultipolygons(file.path, read)) {
      state.SkipWithError("GDAL read");
      break;
    }
  }
  CPLSetConfigOption("CPL_TMPDIR", previous.empty() ? nullptr : previous.c_str());
  Report(state, file.areas);
  state.counters["polygons"] = static_cast<double>(read.polygons);
  state.counters["features"] = static_cast<double>(read.features);
  state.counters["area_vs_file"] = file.areas.area > 0.0 ? read.area / file.areas.area : 0.0;
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(5000)->Arg(25000)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_RelationsToPolygons)->Apply(Sizes);
BENCHMARK(BM_GdalMultipolygons)->Apply(Sizes);
