// Intersection of two star polygons (random radii) whose centres lie apart,
// so that only their facing spikes cross: the overlay's Execute beside GEOS's
// intersection of the same rings (when GEOS is installed). Both build their
// inputs outside the timing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "PolyIntersect.h"
#include "PolygonFuncs.h"
#include "WuxSpatial_Intf.h"

#ifdef WUX_HAVE_GEOS
#include <geos_c.h>
#endif

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kOffset = 1.5;

struct Coords {
  std::vector<double> x;
  std::vector<double> y;
};

// n points round (cx, 0), radii drawn from [0.3, 1).
Coords Star(std::int64_t n, double cx, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> radius(0.3, 1.0);
  Coords c;
  for (std::int64_t i = 0; i < n; ++i) {
    const double a = 2 * kPi * static_cast<double>(i) / static_cast<double>(n);
    const double r = radius(gen);
    c.x.push_back(cx + r * std::cos(a));
    c.y.push_back(r * std::sin(a));
  }
  return c;
}

std::unique_ptr<TGisPolygon0> MakePolygon(const Coords& c) {
  std::unique_ptr<TGisPolygon0> p(Create_GisPolygon(nullptr, true));
  for (std::size_t i = 0; i < c.x.size(); ++i) p->AddPt(c.x[i], c.y[i]);
  return p;
}

void BM_Intersection_Wux(benchmark::State& state) {
  std::unique_ptr<TGisPolygon0> a = MakePolygon(Star(state.range(0), 0.0, 1));
  std::unique_ptr<TGisPolygon0> b = MakePolygon(Star(state.range(0), kOffset, 2));
  std::unique_ptr<TPolyIntersect0> overlay(Create_PolyIntersect());
  double area = 0.0;
  for (auto _ : state) {
    overlay->Execute(a.get(), b.get(), true);
    for (TGisPolygon0* r = overlay->PolyNav()->GetFirst(); r != nullptr;
         r = overlay->PolyNav()->GetNext(r)) {
      area += r->CalcArea();
    }
  }
  benchmark::DoNotOptimize(area);
  state.counters["results"] = overlay->PolyNav()->get_Count();
  state.counters["area"] = area / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Intersection_Wux)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

#ifdef WUX_HAVE_GEOS

GEOSGeometry* MakeGeos(GEOSContextHandle_t ctx, const Coords& c) {
  const auto n = static_cast<unsigned>(c.x.size());
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, n + 1, 2);
  for (unsigned i = 0; i <= n; ++i) GEOSCoordSeq_setXY_r(ctx, seq, i, c.x[i % n], c.y[i % n]);
  return GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, seq), nullptr, 0);
}

void BM_Intersection_GEOS(benchmark::State& state) {
  GEOSContextHandle_t ctx = GEOS_init_r();
  GEOSGeometry* a = MakeGeos(ctx, Star(state.range(0), 0.0, 1));
  GEOSGeometry* b = MakeGeos(ctx, Star(state.range(0), kOffset, 2));
  double area = 0.0;
  int parts = 0;
  for (auto _ : state) {
    GEOSGeometry* r = GEOSIntersection_r(ctx, a, b);
    double each = 0.0;
    GEOSArea_r(ctx, r, &each);
    area += each;
    parts = GEOSGetNumGeometries_r(ctx, r);
    GEOSGeom_destroy_r(ctx, r);
  }
  GEOSGeom_destroy_r(ctx, a);
  GEOSGeom_destroy_r(ctx, b);
  GEOS_finish_r(ctx);
  benchmark::DoNotOptimize(area);
  state.counters["results"] = parts;
  state.counters["area"] = area / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Intersection_GEOS)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

#endif

}  // namespace
