// Polygon containment and area. Containment: a star polygon with random
// radii and 100,000 random points in its extents, each run building the
// polygon and asking every point, beside GEOS's prepared polygon doing the
// same (when GEOS is installed). Area: a fresh star polygon's triangulated
// area beside a shoelace loop over its coordinates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "PolygonFuncs.h"
#include "WuxSpatial_Intf.h"

#ifdef WUX_HAVE_GEOS
#include <geos_c.h>
#endif

namespace {

constexpr double kPi = 3.141592653589793;
constexpr std::int64_t kQueries = 100000;

struct Coords {
  std::vector<double> x;
  std::vector<double> y;
};

// n points round (0,0), radii drawn from [0.3, 1).
Coords Star(std::int64_t n) {
  std::mt19937 gen(12345);
  std::uniform_real_distribution<double> radius(0.3, 1.0);
  Coords c;
  for (std::int64_t i = 0; i < n; ++i) {
    const double a = 2 * kPi * static_cast<double>(i) / static_cast<double>(n);
    const double r = radius(gen);
    c.x.push_back(r * std::cos(a));
    c.y.push_back(r * std::sin(a));
  }
  return c;
}

Coords Queries(const Coords& star) {
  double x0 = star.x[0], x1 = x0, y0 = star.y[0], y1 = y0;
  for (std::size_t i = 0; i < star.x.size(); ++i) {
    x0 = std::min(x0, star.x[i]);
    x1 = std::max(x1, star.x[i]);
    y0 = std::min(y0, star.y[i]);
    y1 = std::max(y1, star.y[i]);
  }
  std::mt19937 gen(777);
  std::uniform_real_distribution<double> dx(x0, x1), dy(y0, y1);
  Coords q;
  for (std::int64_t i = 0; i < kQueries; ++i) {
    q.x.push_back(dx(gen));
    q.y.push_back(dy(gen));
  }
  return q;
}

std::unique_ptr<TGisPolygon0> MakePolygon(const Coords& c) {
  std::unique_ptr<TGisPolygon0> p(Create_GisPolygon(nullptr, true));
  for (std::size_t i = 0; i < c.x.size(); ++i) p->AddPt(c.x[i], c.y[i]);
  return p;
}

void BM_ContainsPt_Wux(benchmark::State& state) {
  const Coords star = Star(state.range(0));
  const Coords q = Queries(star);
  std::int64_t inside = 0;
  for (auto _ : state) {
    std::unique_ptr<TGisPolygon0> p = MakePolygon(star);
    for (std::size_t i = 0; i < q.x.size(); ++i) inside += p->ContainsPt(TPointXY(q.x[i], q.y[i]));
  }
  benchmark::DoNotOptimize(inside);
  state.counters["inside"] = static_cast<double>(inside) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ContainsPt_Wux)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

#ifdef WUX_HAVE_GEOS

// The point geometries are made once, outside the timing: GEOS is timed on
// building and preparing its polygon and on the tests alone.
void BM_ContainsPt_GEOS(benchmark::State& state) {
  const Coords star = Star(state.range(0));
  const Coords q = Queries(star);
  GEOSContextHandle_t ctx = GEOS_init_r();
  std::vector<GEOSGeometry*> points;
  for (std::size_t i = 0; i < q.x.size(); ++i) {
    points.push_back(GEOSGeom_createPointFromXY_r(ctx, q.x[i], q.y[i]));
  }
  std::int64_t inside = 0;
  for (auto _ : state) {
    const auto n = static_cast<unsigned>(star.x.size());
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, n + 1, 2);
    for (unsigned i = 0; i <= n; ++i) {
      GEOSCoordSeq_setXY_r(ctx, seq, i, star.x[i % n], star.y[i % n]);
    }
    GEOSGeometry* ring = GEOSGeom_createLinearRing_r(ctx, seq);
    GEOSGeometry* poly = GEOSGeom_createPolygon_r(ctx, ring, nullptr, 0);
    const GEOSPreparedGeometry* prepared = GEOSPrepare_r(ctx, poly);
    for (GEOSGeometry* pt : points) inside += GEOSPreparedContains_r(ctx, prepared, pt) == 1;
    GEOSPreparedGeom_destroy_r(ctx, prepared);
    GEOSGeom_destroy_r(ctx, poly);
  }
  for (GEOSGeometry* pt : points) GEOSGeom_destroy_r(ctx, pt);
  GEOS_finish_r(ctx);
  benchmark::DoNotOptimize(inside);
  state.counters["inside"] = static_cast<double>(inside) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ContainsPt_GEOS)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

#endif

// The polygon is built outside the timing; the area is its first, so it is
// triangulated.
void BM_CalcArea_Wux(benchmark::State& state) {
  const Coords star = Star(state.range(0));
  double area = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TGisPolygon0> p = MakePolygon(star);
    state.ResumeTiming();
    area += p->CalcArea();
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(area);
}
BENCHMARK(BM_CalcArea_Wux)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CalcArea_Shoelace(benchmark::State& state) {
  const Coords star = Star(state.range(0));
  for (auto _ : state) {
    double s = 0.0;
    const std::size_t n = star.x.size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      s += star.x[i] * star.y[j] - star.x[j] * star.y[i];
    }
    benchmark::DoNotOptimize(std::fabs(s) / 2.0);
  }
}
BENCHMARK(BM_CalcArea_Shoelace)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
