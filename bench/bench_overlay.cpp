// Intersection of two star polygons (random radii) whose centres lie apart,
// the overlay's Execute beside GEOS's intersection of the same rings (when
// GEOS is installed). Both build their inputs outside the timing.
//
// The radii vary by 2% only: the rings cross a few hundred times at 10,000
// vertices. Spikes as long as the radius would cross every facing spike of
// the other star, tens of thousands of crossings at 10,000 vertices and
// millions at 100,000, which no overlay gets through in a benchmark run.
// The stars are 1000 units across, so that the sides of 100,000 vertices
// stay far longer than the distance tolerance. The input areas, which the
// polygons keep once computed, are computed before the timing.
//
// The grid pairs are neighbours: a star snapped to a grid of 0.01 units and
// a copy of it whose vertices, four in every eight, are pushed out or in by
// 4 units and snapped again. The two share most of their sides and meet at
// their common vertices, which the overlays take by cutting both boundaries
// against each other first.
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
constexpr double kRadius = 1000.0;
constexpr double kOffset = kRadius;
constexpr double kMinRadius = 0.98 * kRadius;

struct Coords {
  std::vector<double> x;
  std::vector<double> y;
};

// n points round (cx, 0), radii drawn from [kMinRadius, kRadius).
Coords Star(std::int64_t n, double cx, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> radius(kMinRadius, kRadius);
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

#ifdef WUX_HAVE_GEOS

GEOSGeometry* MakeGeos(GEOSContextHandle_t ctx, const Coords& c) {
  const auto n = static_cast<unsigned>(c.x.size());
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, n + 1, 2);
  for (unsigned i = 0; i <= n; ++i) GEOSCoordSeq_setXY_r(ctx, seq, i, c.x[i % n], c.y[i % n]);
  return GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, seq), nullptr, 0);
}

// The area of GEOS's intersection of the two rings.
double GeosArea(const Coords& a, const Coords& b) {
  GEOSContextHandle_t ctx = GEOS_init_r();
  GEOSGeometry* ga = MakeGeos(ctx, a);
  GEOSGeometry* gb = MakeGeos(ctx, b);
  GEOSGeometry* r = GEOSIntersection_r(ctx, ga, gb);
  double area = 0.0;
  GEOSArea_r(ctx, r, &area);
  GEOSGeom_destroy_r(ctx, r);
  GEOSGeom_destroy_r(ctx, gb);
  GEOSGeom_destroy_r(ctx, ga);
  GEOS_finish_r(ctx);
  return area;
}

#endif

constexpr double kGridStep = 0.01;
constexpr double kBump = 4.0;

Coords Snapped(Coords c) {
  for (std::size_t i = 0; i < c.x.size(); ++i) {
    c.x[i] = std::round(c.x[i] / kGridStep) * kGridStep;
    c.y[i] = std::round(c.y[i] / kGridStep) * kGridStep;
  }
  return c;
}

// a with vertices 2 to 5 of every eight moved along their radius, out in
// even blocks and in in odd ones, then snapped.
Coords Bumped(const Coords& a) {
  Coords b = a;
  for (std::size_t i = 0; i < a.x.size(); ++i) {
    if (i % 8 < 2 || i % 8 > 5) continue;
    const double r = std::hypot(a.x[i], a.y[i]);
    const double moved = r + ((i / 8) % 2 == 0 ? kBump : -kBump);
    b.x[i] = a.x[i] * moved / r;
    b.y[i] = a.y[i] * moved / r;
  }
  return Snapped(b);
}

// The library's intersection of the two rings, timed; its area and the
// relative difference from GEOS's as counters.
void RunWux(benchmark::State& state, const Coords& ca, const Coords& cb) {
  std::unique_ptr<TGisPolygon0> a = MakePolygon(ca);
  std::unique_ptr<TGisPolygon0> b = MakePolygon(cb);
  std::unique_ptr<TPolyIntersect0> overlay(Create_PolyIntersect());
  a->CalcArea();
  b->CalcArea();
  for (auto _ : state) overlay->Execute(a.get(), b.get(), true);
  double area = 0.0;
  for (TGisPolygon0* r = overlay->PolyNav()->GetFirst(); r != nullptr;
       r = overlay->PolyNav()->GetNext(r)) {
    area += r->CalcArea();
  }
  state.counters["results"] = overlay->PolyNav()->get_Count();
  state.counters["area"] = area;
#ifdef WUX_HAVE_GEOS
  const double geos = GeosArea(ca, cb);
  state.counters["vs_geos"] = (area - geos) / geos;
#endif
}

void BM_Intersection_Wux(benchmark::State& state) {
  RunWux(state, Star(state.range(0), 0.0, 1), Star(state.range(0), kOffset, 2));
}
BENCHMARK(BM_Intersection_Wux)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_GridIntersection_Wux(benchmark::State& state) {
  const Coords ca = Snapped(Star(state.range(0), 0.0, 1));
  RunWux(state, ca, Bumped(ca));
}
BENCHMARK(BM_GridIntersection_Wux)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

#ifdef WUX_HAVE_GEOS

// GEOS's intersection of the same rings, timed.
void RunGeos(benchmark::State& state, const Coords& ca, const Coords& cb) {
  GEOSContextHandle_t ctx = GEOS_init_r();
  GEOSGeometry* a = MakeGeos(ctx, ca);
  GEOSGeometry* b = MakeGeos(ctx, cb);
  GEOSGeometry* r = nullptr;
  for (auto _ : state) {
    GEOSGeom_destroy_r(ctx, r);
    r = GEOSIntersection_r(ctx, a, b);
  }
  double area = 0.0;
  GEOSArea_r(ctx, r, &area);
  state.counters["results"] = GEOSGetNumGeometries_r(ctx, r);
  state.counters["area"] = area;
  GEOSGeom_destroy_r(ctx, r);
  GEOSGeom_destroy_r(ctx, a);
  GEOSGeom_destroy_r(ctx, b);
  GEOS_finish_r(ctx);
}

void BM_Intersection_GEOS(benchmark::State& state) {
  RunGeos(state, Star(state.range(0), 0.0, 1), Star(state.range(0), kOffset, 2));
}
BENCHMARK(BM_Intersection_GEOS)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_GridIntersection_GEOS(benchmark::State& state) {
  const Coords ca = Snapped(Star(state.range(0), 0.0, 1));
  RunGeos(state, ca, Bumped(ca));
}
BENCHMARK(BM_GridIntersection_GEOS)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

#endif

}  // namespace
