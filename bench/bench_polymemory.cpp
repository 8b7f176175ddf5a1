// The heap bytes a polygon and each of its vertices take: polygons of 4,
// 100 and 10,000 vertices (250,000 / 10,000 / 100 of them), made through the
// library's factory and filled with AddPt, beside GEOS polygons of the same
// rings (when GEOS is installed). This program counts every allocation.
// Counters: bytes_per_polygon (an empty polygon, for the library; the
// polygon with its ring less its vertices' share, for GEOS) and
// bytes_per_vertex.
//
// Then the memory a process sees: this program run again in a fresh
// process builds one poly-line of 10,000, 100,000 or 1,000,000 vertices
// point by point, and counts what the C library holds for it (mallinfo2:
// arena bytes in use plus mapped blocks), pool slabs and their alignment
// included. Three lines: plain vertices and points; the same with every
// second point shared with a second line (bytes of both lines per vertex
// of the first, kind 1, and per vertex of either line, kind 2, each shared
// point counted once); and the baseline, two doubles a vertex in a
// std::vector of the full size. Counter: bytes_per_vertex.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "CountingHeap.h"
#include "HeapHeld.h"
#include "PolygonFuncs.h"
#include "TMultiLine.h"
#include "TSharedPt.h"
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

// ---- A fresh process ---------------------------------------------------------

constexpr const char* kFreshFlag = "--fresh-process";

enum FreshKind : std::int64_t { kPlainLine, kSharedLine, kSharedLines, kVectorLine };

// Run in the fresh process: builds the line of kind and n vertices and
// writes the bytes per vertex it holds.
int FreshMeasure(std::int64_t kind, std::int64_t n) {
  double perVertex = 0;
  const std::int64_t start = HeapHeld();
  if (kind == kVectorLine) {
    std::vector<double> xy;
    xy.reserve(static_cast<std::size_t>(2 * n));
    for (std::int64_t i = 0; i < n; ++i) {
      xy.push_back(X(i, n));
      xy.push_back(Y(i, n));
    }
    perVertex = static_cast<double>(HeapHeld() - start) / static_cast<double>(n);
    benchmark::DoNotOptimize(xy.data());
  } else if (kind == kPlainLine) {
    TMultiLine line;
    for (std::int64_t i = 0; i < n; ++i) line.AddPt(X(i, n), Y(i, n));
    perVertex = static_cast<double>(HeapHeld() - start) / static_cast<double>(n);
  } else {
    TMultiLine first;
    TMultiLine second;
    for (std::int64_t i = 0; i < n; ++i) {
      if (i % 2 == 0) {
        first.AddPt(X(i, n), Y(i, n));
        continue;
      }
      TPointXY0* shared = TSharedPt::CreatePt(true);
      shared->SetXY(X(i, n), Y(i, n));
      first.AddPt_shared(&shared);
      second.AddPt_shared(&shared);
      TSharedPt::DeletePt(&shared);
    }
    std::uint32_t vertices = first.PtNav()->get_Count();
    if (kind == kSharedLines) vertices += second.PtNav()->get_Count();
    perVertex = static_cast<double>(HeapHeld() - start) / static_cast<double>(vertices);
  }
  std::printf("%.3f\n", perVertex);
  return 0;
}

// Runs this program again with the flag and answers what it wrote; -1 when
// it could not be run.
double RunFresh(std::int64_t kind, std::int64_t n) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string kindText = std::to_string(kind);
  const std::string sizeText = std::to_string(n);
  char* argv[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(kFreshFlag),
                  const_cast<char*>(kindText.c_str()), const_cast<char*>(sizeText.c_str()),
                  nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[64];
  for (ssize_t got; spawned == 0 && (got = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || status != 0) return -1;
  return std::strtod(text.c_str(), nullptr);
}

void BM_Fresh_Bytes(benchmark::State& state) {
  double perVertex = 0;
  for (auto _ : state) perVertex = RunFresh(state.range(0), state.range(1));
  if (perVertex < 0) state.SkipWithError("the fresh process failed");
  state.counters["bytes_per_vertex"] = perVertex;
}
BENCHMARK(BM_Fresh_Bytes)
    ->ArgNames({"kind", "n"})
    ->ArgsProduct({{kPlainLine, kSharedLine, kSharedLines, kVectorLine}, {10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == kFreshFlag)
    return FreshMeasure(std::strtoll(argv[2], nullptr, 10), std::strtoll(argv[3], nullptr, 10));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
