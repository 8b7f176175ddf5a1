// The heap bytes a polygon and each of its vertices take: polygons of 4,
// 100 and 10,000 vertices (250,000 / 10,000 / 100 of them), made through the
// library's factory and filled with AddPt, beside GEOS polygons of the same
// rings (when GEOS is installed). This program counts every allocation.
// Counters: bytes_per_polygon (an empty polygon, for the library; the
// polygon with its ring less its vertices' share, for GEOS) and
// bytes_per_vertex.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "CountingHeap.h"
#include "PolygonFuncs.h"
#include "WuxSpatial_Intf.h"

#ifdef WUX_HAVE_GEOS
#include <geos_c.h>
#endif

namespace {

constexpr std::int64_t kVertices = 1000000;

// Vertex i of n on a circle.
double X(std::int64_t i, std::int64_t n) {
  return 100.0 * std::cos(6.283185307179586 * static_cast<double>(i) / static_cast<double>(n));
}
double Y(std::int64_t i, std::int64_t n) {
  return 100.0 * std::sin(6.283185307179586 * static_cast<double>(i) / static_cast<double>(n));
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(4)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
}

void BM_Polygon_Bytes(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const std::int64_t count = kVertices / n;
  double perPolygon = 0;
  double perVertex = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<TGisPolygon0>> polygons;
    polygons.reserve(static_cast<std::size_t>(count));
    const std::int64_t start = heapInUse;
    for (std::int64_t k = 0; k < count; ++k)
      polygons.emplace_back(Create_GisPolygon(nullptr, true));
    const std::int64_t empty = heapInUse;
    for (auto& p : polygons) {
      for (std::int64_t i = 0; i < n; ++i) p->AddPt(X(i, n), Y(i, n));
    }
    const std::int64_t full = heapInUse;
    perPolygon = static_cast<double>(empty - start) / static_cast<double>(count);
    perVertex = static_cast<double>(full - empty) / static_cast<double>(count * n);
  }
  state.counters["bytes_per_polygon"] = perPolygon;
  state.counters["bytes_per_vertex"] = perVertex;
}
BENCHMARK(BM_Polygon_Bytes)->Apply(Sizes);

#ifdef WUX_HAVE_GEOS
void BM_GEOS_Bytes(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const std::int64_t count = kVertices / n;
  GEOSContextHandle_t ctx = GEOS_init_r();
  double perPolygon = 0;
  double perVertex = 0;
  for (auto _ : state) {
    std::vector<GEOSGeometry*> polygons;
    polygons.reserve(static_cast<std::size_t>(count));
    // The bytes of polygons of n and of 2n vertices give the share of one
    // vertex and of the rest.
    std::int64_t used[2] = {0, 0};
    for (int pass = 0; pass < 2; ++pass) {
      const std::int64_t m = n * (pass + 1);
      const std::int64_t start = heapInUse;
      for (std::int64_t k = 0; k < count; ++k) {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(m + 1), 2);
        for (std::int64_t i = 0; i <= m; ++i)
          GEOSCoordSeq_setXY_r(ctx, seq, static_cast<unsigned>(i), X(i % m, m), Y(i % m, m));
        GEOSGeometry* ring = GEOSGeom_createLinearRing_r(ctx, seq);
        polygons.push_back(GEOSGeom_createPolygon_r(ctx, ring, nullptr, 0));
      }
      used[pass] = heapInUse - start;
      for (GEOSGeometry* g : polygons) GEOSGeom_destroy_r(ctx, g);
      polygons.clear();
    }
    perVertex = static_cast<double>(used[1] - used[0]) / static_cast<double>(count * n);
    perPolygon = static_cast<double>(used[0]) / static_cast<double>(count) - perVertex * n;
  }
  GEOS_finish_r(ctx);
  state.counters["bytes_per_polygon"] = perPolygon;
  state.counters["bytes_per_vertex"] = perVertex;
}
BENCHMARK(BM_GEOS_Bytes)->Apply(Sizes);
#endif

}  // namespace
