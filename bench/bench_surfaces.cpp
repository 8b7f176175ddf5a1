// Thiessen polygons of random points in a square: MakePolygons beside GEOS's
// Voronoi diagram of the same points (the square as envelope) with every
// cell cut by the square (when GEOS is installed), each side summing its
// cells' areas; and contour lines of a smooth field of about 20 levels
// through the same points, beside the Thiessen build alone, to show how
// each grows with the number of points.
// Points and boundary are made outside the timing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Contours.h"
#include "PolygonFuncs.h"
#include "RingPoints.h"
#include "WuxSpatial_Intf.h"
#include "WuxThiessens.h"

#ifdef WUX_HAVE_GEOS
#include <geos_c.h>
#endif

namespace {

constexpr double kSide = 1000.0;

struct Points {
  std::vector<double> x, y, z;
};

// The field rises and falls about 10 times across the square: with an
// interval of 10 it has about 20 levels.
Points RandomPoints(std::int64_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(0.0, kSide);
  Points p;
  for (std::int64_t i = 0; i < n; ++i) {
    const double x = u(gen), y = u(gen);
    p.x.push_back(x);
    p.y.push_back(y);
    p.z.push_back(100.0 + 50.0 * std::sin(x / 150.0) + 50.0 * std::cos(y / 110.0));
  }
  return p;
}

using PtNav = TRecordsNav0<TPtData0, std::string>;

struct NavDeleter {
  void operator()(PtNav* nav) const {
    nav->DeleteAll();
    delete nav;
  }
};

std::unique_ptr<PtNav, NavDeleter> MakeNav(const Points& p) {
  std::unique_ptr<PtNav, NavDeleter> nav(Create_PtNav());
  for (std::size_t i = 0; i < p.x.size(); ++i) {
    TPtData0* d = Create_PtData(nullptr, true);
    d->SetXY(p.x[i], p.y[i]);
    d->set_Value(p.z[i]);
    nav->AddRec(d, "p" + std::to_string(i), false);
  }
  return nav;
}

std::unique_ptr<TGisPolygon0> Square() {
  std::unique_ptr<TGisPolygon0> b(Create_GisPolygon(nullptr, true));
  b->AddPt(0, 0);
  b->AddPt(0, kSide);
  b->AddPt(kSide, kSide);
  b->AddPt(kSide, 0);
  return b;
}

// Each cell's area is read as GEOS reads it on its side, by the shoelace over
// the ring's plain points; the benchmark after it reads the area through the
// polygon's own CalcArea, which triangulates.
template <class Area>
void ThiessenCells(benchmark::State& state, Area cellArea) {
  const Points p = RandomPoints(state.range(0), 1);
  auto nav = MakeNav(p);
  auto boundary = Square();
  double area = 0.0;
  unsigned cells = 0;
  for (auto _ : state) {
    std::unique_ptr<TThiessen0> t(Create_Thiessen(nullptr));
    t->AddPtList(nav.get(), true);
    t->MakePolygons(boundary.get(), false);
    cells = t->PolyNav()->get_Count();
    for (TGisPolygon0* c = t->PolyNav()->GetFirst(); c != nullptr; c = t->PolyNav()->GetNext(c)) {
      area += cellArea(c);
    }
  }
  benchmark::DoNotOptimize(area);
  state.counters["cells"] = cells;
}

void BM_Thiessen_Wux(benchmark::State& state) {
  ThiessenCells(state, [](TGisPolygon0* c) {
    return std::fabs(wuxspatial::PlaneArea(wuxspatial::RingPoints(c)));
  });
}
BENCHMARK(BM_Thiessen_Wux)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ThiessenCalcArea_Wux(benchmark::State& state) {
  ThiessenCells(state, [](TGisPolygon0* c) { return c->CalcArea(); });
}
BENCHMARK(BM_ThiessenCalcArea_Wux)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The net alone: what the contour run builds before it traces.
void BM_ThiessenNet_Wux(benchmark::State& state) {
  const Points p = RandomPoints(state.range(0), 1);
  auto nav = MakeNav(p);
  for (auto _ : state) {
    std::unique_ptr<TThiessen> t(static_cast<TThiessen*>(Create_Thiessen(nullptr)));
    t->AddPtList(nav.get(), true);
    t->SetNeighbors();
    benchmark::DoNotOptimize(t->get_FirstPt());
  }
}
BENCHMARK(BM_ThiessenNet_Wux)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Contours_Wux(benchmark::State& state) {
  const Points p = RandomPoints(state.range(0), 1);
  auto nav = MakeNav(p);
  auto boundary = Square();
  unsigned lines = 0;
  for (auto _ : state) {
    std::unique_ptr<TContour0> c(Create_Contour());
    c->MakeContours(nav.get(), 10.0, boundary.get(), 0, true);
    lines = c->ContourNav()->get_Count();
  }
  state.counters["lines"] = lines;
}
BENCHMARK(BM_Contours_Wux)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

#ifdef WUX_HAVE_GEOS

void BM_Thiessen_GEOS(benchmark::State& state) {
  const Points p = RandomPoints(state.range(0), 1);
  GEOSContextHandle_t ctx = GEOS_init_r();
  const auto n = static_cast<unsigned>(p.x.size());
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, n, 2);
  for (unsigned i = 0; i < n; ++i) GEOSCoordSeq_setXY_r(ctx, seq, i, p.x[i], p.y[i]);
  GEOSGeometry* points = GEOSGeom_createLineString_r(ctx, seq);
  GEOSCoordSequence* ring = GEOSCoordSeq_create_r(ctx, 5, 2);
  const double cx[] = {0, 0, kSide, kSide, 0}, cy[] = {0, kSide, kSide, 0, 0};
  for (unsigned i = 0; i < 5; ++i) GEOSCoordSeq_setXY_r(ctx, ring, i, cx[i], cy[i]);
  GEOSGeometry* square =
      GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, ring), nullptr, 0);
  double area = 0.0;
  int cells = 0;
  for (auto _ : state) {
    GEOSGeometry* diagram = GEOSVoronoiDiagram_r(ctx, points, square, 0.0, 0);
    cells = GEOSGetNumGeometries_r(ctx, diagram);
    for (int i = 0; i < cells; ++i) {
      GEOSGeometry* cut = GEOSIntersection_r(ctx, GEOSGetGeometryN_r(ctx, diagram, i), square);
      double a = 0.0;
      GEOSArea_r(ctx, cut, &a);
      area += a;
      GEOSGeom_destroy_r(ctx, cut);
    }
    GEOSGeom_destroy_r(ctx, diagram);
  }
  benchmark::DoNotOptimize(area);
  state.counters["cells"] = cells;
  GEOSGeom_destroy_r(ctx, square);
  GEOSGeom_destroy_r(ctx, points);
  GEOS_finish_r(ctx);
}
BENCHMARK(BM_Thiessen_GEOS)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

#endif

}  // namespace
