// The poly-line against ordinary loops over std::vector<double> doing the
// same arithmetic: building a line, walking it, its length, points at
// distances, nearest points and cleaning away half of its vertices, at
// 10,000, 100,000 and 1,000,000 vertices.
//
// Each poly-line benchmark runs on a fresh heap and on an aged one (a
// fixed-seed churn of mixed-size blocks, most of them freed in random order
// just before the line is built, the rest held until it goes, as an
// application's other data would be), with the vertex pools on and off.
// Arguments: n (vertices), aged (0 or 1), pools (0 or 1). The vector loops
// take n only.
//
// The walk is also measured through four virtual calls a vertex to objects
// that only hand back what they hold (CallFloor.h): the least a walk through
// the cursor's calls can cost.
//
// Two pairs show what the speed-ups the code keeps are worth: positional
// insertion with and without the vertex list's remembered position, and the
// nearest-point search against a walk that looks at every segment.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <vector>

#include "CallFloor.h"
#include "TMultiLine.h"
#include "TPoint2D.h"
#include "WuxBlockPool.h"
#include "WuxVgCalcs.h"

namespace {

// A zig-zag walk: x grows by 1 each step, y alternates within [0, 3).
double VertexX(std::int64_t i) {
  return static_cast<double>(i);
}
double VertexY(std::int64_t i) {
  return static_cast<double>((i * 7) % 3);
}

// The distance arithmetic of the plane.
double Hyp(double dx, double dy) {
  return std::sqrt(dx * dx + dy * dy);
}

// ---- Heaps -------------------------------------------------------------------

// An aged heap: about three blocks of mixed sizes per vertex of the line to
// come, three in four of them freed in random order, the rest held until
// this goes. Without pools a line built now gets its blocks from all over
// the churned range.
class AgedHeap {
 public:
  explicit AgedHeap(std::int64_t vertices) {
    static constexpr std::size_t kSizes[] = {16, 24, 32, 40, 48, 64, 80, 96, 128, 192, 256};
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kSizes) - 1);
    std::vector<void*> blocks(static_cast<std::size_t>(vertices) * 3);
    for (void*& b : blocks) b = ::operator new(kSizes[pick(random)]);
    std::shuffle(blocks.begin(), blocks.end(), random);
    const std::size_t freed = blocks.size() / 4 * 3;
    for (std::size_t i = 0; i < freed; ++i) ::operator delete(blocks[i]);
    held.assign(blocks.begin() + static_cast<std::ptrdiff_t>(freed), blocks.end());
  }
  AgedHeap(const AgedHeap&) = delete;
  AgedHeap& operator=(const AgedHeap&) = delete;
  ~AgedHeap() {
    for (void* b : held) ::operator delete(b);
  }

 private:
  std::vector<void*> held;
};

// The heap and pool setting of one poly-line benchmark, from its arguments
// 1 (aged) and 2 (pools). The pool switch is put back when it goes.
class HeapSetting {
 public:
  HeapSetting(const benchmark::State& state, std::int64_t vertices)
      : poolsBefore(WuxBlockPool::Enabled()) {
    WuxBlockPool::set_Enabled(state.range(2) != 0);
    if (state.range(1) != 0) aged.emplace(vertices);
  }
  HeapSetting(const HeapSetting&) = delete;
  HeapSetting& operator=(const HeapSetting&) = delete;
  ~HeapSetting() {
    aged.reset();
    WuxBlockPool::set_Enabled(poolsBefore);
  }

 private:
  bool poolsBefore;
  std::optional<AgedHeap> aged;
};

// ---- Lines and coordinates ---------------------------------------------------

struct Coords {
  std::vector<double> x;
  std::vector<double> y;
};

Coords MakeCoords(std::int64_t n) {
  Coords c;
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

// The line the read-only benchmarks share, built on the heap their
// arguments ask for, and kept (with that heap) until another setting is
// asked for.
class SharedLine {
 public:
  static TMultiLine& For(const benchmark::State& state) {
    static std::unique_ptr<SharedLine> current;
    const std::int64_t key[3] = {state.range(0), state.range(1), state.range(2)};
    if (current == nullptr || !std::equal(key, key + 3, current->key)) {
      current.reset();
      current = std::make_unique<SharedLine>(state);
    }
    return *current->line;
  }

  explicit SharedLine(const benchmark::State& state)
      : key{state.range(0), state.range(1), state.range(2)},
        heap(state, state.range(0)),
        line(MakeLine(state.range(0))) {}

 private:
  std::int64_t key[3];
  HeapSetting heap;
  std::unique_ptr<TMultiLine> line;
};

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

// Queries per run: about two million vertex steps whatever the size.
std::int64_t QueryCount(std::int64_t n) {
  return std::max<std::int64_t>(1, 2000000 / n);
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

constexpr std::int64_t kSizes[] = {10000, 100000, 1000000};

void LineArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"n", "aged", "pools"});
  for (std::int64_t n : kSizes) {
    for (int aged = 0; aged < 2; ++aged) {
      for (int pools = 1; pools >= 0; --pools) b->Args({n, aged, pools});
    }
  }
  b->Unit(benchmark::kMillisecond)->Repetitions(3)->DisplayAggregatesOnly(true);
}

void VectorArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"n"});
  for (std::int64_t n : kSizes) b->Args({n});
  b->Unit(benchmark::kMillisecond)->Repetitions(3)->DisplayAggregatesOnly(true);
}

// ---- Build: the line is built and destroyed ---------------------------------

void BM_PolyLine_Build(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<HeapSetting> heap(std::in_place, state, n);
    state.ResumeTiming();
    benchmark::DoNotOptimize(MakeLine(n).get());
    state.PauseTiming();
    heap.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PolyLine_Build)->Apply(LineArgs);

void BM_Vector_Build(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MakeCoords(state.range(0)).x.data());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Vector_Build)->Apply(VectorArgs);

// ---- Walk: visit every vertex through the cursor, summing its coordinates ---

void BM_PolyLine_Walk(benchmark::State& state) {
  TMultiLine& line = SharedLine::For(state);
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
BENCHMARK(BM_PolyLine_Walk)->Apply(LineArgs);

void BM_Vector_Walk(benchmark::State& state) {
  const Coords& c = SharedCoords(state.range(0));
  for (auto _ : state) {
    double sum = 0.0;
    for (std::size_t i = 0; i < c.x.size(); ++i) sum += c.x[i] + c.y[i];
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Vector_Walk)->Apply(VectorArgs);

// The same walk through four virtual calls a vertex that do nothing but hand
// back what their objects hold: what the calls alone cost.
void BM_Calls_Walk(benchmark::State& state) {
  const std::unique_ptr<wuxbench::FloorLine> line =
      wuxbench::MakeFloorLine(state.range(0), VertexX, VertexY);
  for (auto _ : state) {
    double sum = 0.0;
    if (line->GotoFirst()) {
      do {
        wuxbench::FloorVertex* v = line->CurrVertex();
        sum += v->getX() + v->getY();
      } while (line->GotoNext());
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Calls_Walk)->Apply(VectorArgs);

// ---- Length ------------------------------------------------------------------

void BM_PolyLine_CalcLength(benchmark::State& state) {
  TMultiLine& line = SharedLine::For(state);
  for (auto _ : state) benchmark::DoNotOptimize(line.CalcLength());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PolyLine_CalcLength)->Apply(LineArgs);

void BM_Vector_CalcLength(benchmark::State& state) {
  const Coords& c = SharedCoords(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ArrayLength(c));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Vector_CalcLength)->Apply(VectorArgs);

// ---- Points at distances: each query walks from the first vertex -------------
// Items are vertex steps (about half the line per query), so the rates of
// the poly-line and the vector loop compare directly.

void BM_PolyLine_FindDistancePt(benchmark::State& state) {
  TMultiLine& line = SharedLine::For(state);
  const std::int64_t n = state.range(0);
  const auto queries = QueryDistances(line.CalcLength(), QueryCount(n));
  for (auto _ : state) {
    for (double d : queries) benchmark::DoNotOptimize(line.FindDistancePt(d, nullptr, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * n / 2 * QueryCount(n));
}
BENCHMARK(BM_PolyLine_FindDistancePt)->Apply(LineArgs);

void BM_Vector_FindDistancePt(benchmark::State& state) {
  const Coords& c = SharedCoords(state.range(0));
  const std::int64_t n = state.range(0);
  const auto queries = QueryDistances(ArrayLength(c), QueryCount(n));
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
  state.SetItemsProcessed(state.iterations() * n / 2 * QueryCount(n));
}
BENCHMARK(BM_Vector_FindDistancePt)->Apply(VectorArgs);

// ---- Nearest points: each query looks at every segment -----------------------

void BM_PolyLine_NearestPt(benchmark::State& state) {
  TMultiLine& line = SharedLine::For(state);
  const std::int64_t n = state.range(0);
  const auto queries = QueryPoints(n, QueryCount(n));
  for (auto _ : state) {
    for (const TPointXY& q : queries) benchmark::DoNotOptimize(line.NearestPt(q));
  }
  state.SetItemsProcessed(state.iterations() * n * QueryCount(n));
}
BENCHMARK(BM_PolyLine_NearestPt)->Apply(LineArgs);

// The same box pre-test and foot of the perpendicular as the calculator.
void BM_Vector_NearestPt(benchmark::State& state) {
  const Coords& c = SharedCoords(state.range(0));
  const std::int64_t n = state.range(0);
  const auto queries = QueryPoints(n, QueryCount(n));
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
  state.SetItemsProcessed(state.iterations() * n * QueryCount(n));
}
BENCHMARK(BM_Vector_NearestPt)->Apply(VectorArgs);

// ---- Cleaning: every even vertex lies 1e-6 before its successor -------------

double CleanX(std::int64_t i) {
  return static_cast<double>(i / 2) + (i % 2 == 1 ? 1e-6 : 0.0);
}

void BM_PolyLine_CleanHalf(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<HeapSetting> heap(std::in_place, state, n);
    auto line = std::make_unique<TMultiLine>();
    for (std::int64_t i = 0; i < n; ++i) line->AddPt(CleanX(i), 0.0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(line->CleanVertices(1e-5));
    state.PauseTiming();
    line.reset();
    heap.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PolyLine_CleanHalf)->Apply(LineArgs);

// Compaction in place with the same closeness test as the line's cleaning
// (a box test, then the distance).
void BM_Vector_CleanHalf(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    Coords c;
    for (std::int64_t i = 0; i < n; ++i) {
      c.x.push_back(CleanX(i));
      c.y.push_back(0.0);
    }
    state.ResumeTiming();
    const double tol = 1e-5;
    std::size_t kept = 0;
    const std::size_t count = c.x.size();
    for (std::size_t i = 0; i < count; ++i) {
      const bool last = i + 1 == count;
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
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Vector_CleanHalf)->Apply(VectorArgs);

// ---- With and without: the remembered position of positional insertion -----
// A run of 2,000 vertices inserted one after the other into the middle of a
// line of n vertices. Without the remembered position (a look-up of the
// first vertex between the insertions makes the list forget it), each
// insertion steps to its place from the head. Argument 1: remembered (1)
// or not (0).

void BM_PolyLine_InsertRun(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const bool remembered = state.range(1) != 0;
  constexpr int kRun = 2000;
  const TPointXY p(0.5, 0.5);
  for (auto _ : state) {
    state.PauseTiming();
    auto line = MakeLine(n);
    auto* nav = line->PtNav();
    const int mid = static_cast<int>(n / 2);
    state.ResumeTiming();
    for (int i = 0; i < kRun; ++i) {
      if (!remembered) nav->GetItem(0);
      line->InsertPt(p, mid + i);
    }
    state.PauseTiming();
    line.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRun);
}
BENCHMARK(BM_PolyLine_InsertRun)
    ->ArgNames({"n", "remembered"})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);

// ---- With and without: the segment-box pruning of the nearest point --------
// A walk over the line's vertices that hands every segment to the
// calculator: with pruning through CheckSegPt, which first tests whether the
// segment's box widened by the best distance so far holds the point; without
// it, the segment's nearest point and its distance for every segment.
// Argument 3: pruned (1) or not (0). Fresh heap, pools on.

void BM_Reference_NearestPt(benchmark::State& state) {
  TMultiLine& line = SharedLine::For(state);
  const std::int64_t n = state.range(0);
  const bool pruned = state.range(3) != 0;
  const auto queries = QueryPoints(n, QueryCount(n));
  const WuxVgCalcs* calcs = VgCalcs();
  auto* nav = line.PtNav();
  for (auto _ : state) {
    for (const TPointXY& q : queries) {
      nav->GotoFirst();
      TPointXY best = line.CurrPt();
      double bestDist = PointDistance(best, q);
      do {
        TVertex0* next = line.NextPt(nullptr);
        if (next == nullptr) continue;
        if (pruned) {
          calcs->CheckSegPt(line.CurrPt(), next->getPtVal(), q, &best, &bestDist);
          continue;
        }
        const TPointXY foot = calcs->ClosestSegPt(line.CurrPt(), next->getPtVal(), q);
        const double d = PointDistance(foot, q);
        if (d < bestDist) {
          best = foot;
          bestDist = d;
        }
      } while (nav->GotoNext());
      benchmark::DoNotOptimize(best);
    }
  }
  state.SetItemsProcessed(state.iterations() * n * QueryCount(n));
}
BENCHMARK(BM_Reference_NearestPt)
    ->ArgNames({"n", "aged", "pools", "pruned"})
    ->Args({10000, 0, 1, 1})
    ->Args({10000, 0, 1, 0})
    ->Args({100000, 0, 1, 1})
    ->Args({100000, 0, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);

}  // namespace
