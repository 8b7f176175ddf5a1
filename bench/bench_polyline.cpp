// The poly-line against plain coordinate arrays doing the same arithmetic:
// building a long line, walking it, its length, points at distances,
// nearest points and cleaning away half of its vertices. Each poly-line
// benchmark has a twin over std::vector<double> in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "TMultiLine.h"
#include "TPoint2D.h"

namespace {

constexpr std::int64_t kVertices = 1000000;

// A zig-zag walk: x grows by 1 each step, y alternates within [0, 3).
double VertexX(std::int64_t i) {
  return static_cast<double>(i);
}
double VertexY(std::int64_t i) {
  return static_cast<double>((i * 7) % 3);
}

// The distance arithmetic of the point handle.
double Hyp(double dx, double dy) {
  return std::sqrt(dx * dx + dy * dy);
}

struct Coords {
  std::vector<double> x;
  std::vector<double> y;
};

Coords MakeCoords(std::int64_t n) {
  Coords c;
  c.x.reserve(static_cast<std::size_t>(n));
  c.y.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    c.x.push_back(VertexX(i));
    c.y.push_back(VertexY(i));
  }
  return c;
}

std::unique_ptr<TMultiLine> MakeLine(std::int64_t n) {
  auto line = std::make_unique<TMultiLine>();
  for (std::int64_t i = 0; i < n; ++i) line->AddPt(VertexX(i), VertexY(i));
  return line;
}

// One line and one pair of arrays per size, built once and shared by the
// read-only benchmarks.
TMultiLine& SharedLine(std::int64_t n) {
  static std::int64_t builtFor = -1;
  static std::unique_ptr<TMultiLine> line;
  if (builtFor != n) {
    line = MakeLine(n);
    builtFor = n;
  }
  return *line;
}
const Coords& SharedCoords(std::int64_t n) {
  static std::int64_t builtFor = -1;
  static Coords coords;
  if (builtFor != n) {
    coords = MakeCoords(n);
    builtFor = n;
  }
  return coords;
}

double ArrayLength(const Coords& c) {
  double sum = 0.0;
  for (std::size_t i = 1; i < c.x.size(); ++i) sum += Hyp(c.x[i] - c.x[i - 1], c.y[i] - c.y[i - 1]);
  return sum;
}

// Query distances and points spread over the whole line.
std::vector<double> QueryDistances(double total, std::int64_t count) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> along(0.0, total);
  std::vector<double> out(static_cast<std::size_t>(count));
  for (double& d : out) d = along(random);
  return out;
}
std::vector<TPointXY> QueryPoints(std::int64_t n, std::int64_t count) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> x(0.0, static_cast<double>(n - 1));
  std::uniform_real_distribution<double> y(-2.0, 5.0);
  std::vector<TPointXY> out;
  for (std::int64_t i = 0; i < count; ++i) out.emplace_back(x(random), y(random));
  return out;
}

// ---- Build ------------------------------------------------------------------

void BM_PolyLine_Build(benchmark::State& state) {
  for (auto _ : state) {
    auto line = MakeLine(state.range(0));
    benchmark::DoNotOptimize(line.get());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PolyLine_Build)->Arg(kVertices)->Unit(benchmark::kMillisecond);

void BM_Vector_Build(benchmark::State& state) {
  for (auto _ : state) {
    Coords c;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
      c.x.push_back(VertexX(i));
      c.y.push_back(VertexY(i));
    }
    benchmark::DoNotOptimize(c.x.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Vector_Build)->Arg(kVertices)->Unit(benchmark::kMillisecond);

// ---- Walk: visit every vertex through the cursor, summing its coordinates ---

void BM_PolyLine_Walk(benchmark::State& state) {
  TMultiLine& line = SharedLine(state.range(0));
  auto* nav = line.PtNav();
  for (auto _ : state) {
    double sum = 0.0;
    if (nav->GotoFirst()) {
      do {
        TVertex0* v = line.CurrVertex();
        sum += v->getX() + v->getY();
      } while (nav->GotoNext());
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PolyLine_Walk)->Arg(kVertices)->Unit(benchmark::kMillisecond);

void BM_Vector_Walk(benchmark::State& state) {
  const Coords& c = SharedCoords(state.range(0));
  for (auto _ : state) {
    double sum = 0.0;
    for (std::size_t i = 0; i < c.x.size(); ++i) {
      benchmark::DoNotOptimize(sum += c.x[i] + c.y[i]);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Vector_Walk)->Arg(kVertices)->Unit(benchmark::kMillisecond);

// ---- Length ------------------------------------------------------------------

void BM_PolyLine_CalcLength(benchmark::State& state) {
  TMultiLine& line = SharedLine(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(line.CalcLength());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PolyLine_CalcLength)->Arg(kVertices)->Unit(benchmark::kMillisecond);

void BM_Vector_CalcLength(benchmark::State& state) {
  const Coords& c = SharedCoords(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ArrayLength(c));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Vector_CalcLength)->Arg(kVertices)->Unit(benchmark::kMillisecond);

// ---- Points at distances: each query walks from the first vertex -------------
// Args: vertices, queries. Items are vertex steps (about half the line per
// query), so the rates of the two twins compare directly.

void BM_PolyLine_FindDistancePt(benchmark::State& state) {
  TMultiLine& line = SharedLine(state.range(0));
  const auto queries = QueryDistances(line.CalcLength(), state.range(1));
  for (auto _ : state) {
    for (double d : queries) benchmark::DoNotOptimize(line.FindDistancePt(d, nullptr, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) / 2 * state.range(1));
}

void BM_Vector_FindDistancePt(benchmark::State& state) {
  const Coords& c = SharedCoords(state.range(0));
  const auto queries = QueryDistances(ArrayLength(c), state.range(1));
  for (auto _ : state) {
    for (double d : queries) {
      double sum = 0.0;
      double px = 0.0;
      double py = 0.0;
      for (std::size_t i = 1; i < c.x.size(); ++i) {
        const double dx = c.x[i] - c.x[i - 1];
        const double dy = c.y[i] - c.y[i - 1];
        const double s = Hyp(dx, dy);
        sum += s;
        if (d < sum) {
          const double f = (d - sum + s) / s;
          px = c.x[i - 1] + dx * f;
          py = c.y[i - 1] + dy * f;
          break;
        }
      }
      benchmark::DoNotOptimize(px);
      benchmark::DoNotOptimize(py);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) / 2 * state.range(1));
}

// ---- Nearest points: each query looks at every segment -----------------------

void BM_PolyLine_NearestPt(benchmark::State& state) {
  TMultiLine& line = SharedLine(state.range(0));
  const auto queries = QueryPoints(state.range(0), state.range(1));
  for (auto _ : state) {
    for (const TPointXY& q : queries) benchmark::DoNotOptimize(line.NearestPt(q));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

// The same box pre-test and foot of the perpendicular as the calculator.
void BM_Vector_NearestPt(benchmark::State& state) {
  const Coords& c = SharedCoords(state.range(0));
  const auto queries = QueryPoints(state.range(0), state.range(1));
  for (auto _ : state) {
    for (const TPointXY& q : queries) {
      const double qx = q.getX();
      const double qy = q.getY();
      double bx = c.x[0];
      double by = c.y[0];
      double best = Hyp(bx - qx, by - qy);
      for (std::size_t i = 1; i < c.x.size(); ++i) {
        const double x1 = c.x[i - 1];
        const double y1 = c.y[i - 1];
        const double x2 = c.x[i];
        const double y2 = c.y[i];
        if (qx < std::min(x1, x2) - best || qx > std::max(x1, x2) + best ||
            qy < std::min(y1, y2) - best || qy > std::max(y1, y2) + best) {
          continue;
        }
        const double dx = x2 - x1;
        const double dy = y2 - y1;
        const double len2 = dx * dx + dy * dy;
        const double t =
            len2 > 0.0 ? std::clamp(((qx - x1) * dx + (qy - y1) * dy) / len2, 0.0, 1.0) : 0.0;
        const double fx = x1 + dx * t;
        const double fy = y1 + dy * t;
        const double d = Hyp(fx - qx, fy - qy);
        if (d < best) {
          best = d;
          bx = fx;
          by = fy;
        }
      }
      benchmark::DoNotOptimize(bx);
      benchmark::DoNotOptimize(by);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

// 10,000 queries on a line of 1,000,000 vertices are 10^10 vertex steps per
// run; the million-vertex line gets a sample of them, and the full 10,000
// run on a line of 10,000 vertices. Time grows linearly with both.
void QueryArgs(benchmark::internal::Benchmark* b) {
  b->Args({kVertices, 20})->Args({10000, 10000})->Unit(benchmark::kMillisecond)->Iterations(1);
}
BENCHMARK(BM_PolyLine_FindDistancePt)->Apply(QueryArgs);
BENCHMARK(BM_Vector_FindDistancePt)->Apply(QueryArgs);
BENCHMARK(BM_PolyLine_NearestPt)->Apply(QueryArgs);
BENCHMARK(BM_Vector_NearestPt)->Apply(QueryArgs);

// ---- Cleaning: every even vertex lies 1e-6 before its successor -------------

double CleanX(std::int64_t i) {
  return static_cast<double>(i / 2) + (i % 2 == 1 ? 1e-6 : 0.0);
}

void BM_PolyLine_CleanHalf(benchmark::State& state) {
  std::unique_ptr<TMultiLine> line;
  for (auto _ : state) {
    state.PauseTiming();
    line = std::make_unique<TMultiLine>();  // the last run's line goes here, untimed
    for (std::int64_t i = 0; i < state.range(0); ++i) line->AddPt(CleanX(i), 0.0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(line->CleanVertices(1e-5));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PolyLine_CleanHalf)->Arg(kVertices)->Unit(benchmark::kMillisecond);

// Compaction in place with the same closeness test as the line's cleaning
// (a box test, then the distance).
void BM_Vector_CleanHalf(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Coords c;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
      c.x.push_back(CleanX(i));
      c.y.push_back(0.0);
    }
    state.ResumeTiming();
    const double tol = 1e-5;
    std::size_t kept = 0;
    const std::size_t n = c.x.size();
    for (std::size_t i = 0; i < n; ++i) {
      const bool last = i + 1 == n;
      const double dx = last ? tol : std::fabs(c.x[i + 1] - c.x[i]);
      const double dy = last ? tol : std::fabs(c.y[i + 1] - c.y[i]);
      const bool close = dx <= tol && dy <= tol && Hyp(dx, dy) < tol;
      if (close) continue;
      c.x[kept] = c.x[i];
      c.y[kept] = c.y[i];
      ++kept;
    }
    c.x.resize(kept);
    c.y.resize(kept);
    benchmark::DoNotOptimize(c.x.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Vector_CleanHalf)->Arg(kVertices)->Unit(benchmark::kMillisecond);

}  // namespace
