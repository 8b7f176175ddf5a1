// A drawing of ten layers holding short lines and long poly-lines, drawn on
// a surface that draws nothing, against a plain loop issuing the same
// surface calls from arrays; picking a point against a plain loop of box
// and segment tests; and the drawing redrawn after every entity changed, for
// the cost that a redraw with nothing changed is spared.
//
// The full size is 100,000 lines and 10,000 poly-lines of 1,000 vertices;
// each benchmark runs at 1 %, 10 % and 100 % of it over the same area, and
// the fitted growth is reported with the times. Before timing, a frame of
// the drawing is counted against a frame of the plain loop (calls of each
// kind and the sum of the path coordinates), and a pick against the plain
// pick (the same candidates, nothing found): any difference is reported as
// an error instead of a time. Entities count the extents they compute:
// a redraw or a pick that computes any is an error too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NullSurface.h"
#include "TMessenger.h"
#include "TPoint2D.h"
#include "TPointXY.h"
#include "WuxDrawLine.h"
#include "WuxDrawMultiLine.h"
#include "WuxDrawing.h"
#include "WuxLayer.h"

namespace {

using wuxbench::CallTally;
using wuxbench::NullSurface;

constexpr int kLayers = 10;
constexpr std::int64_t kFullLines = 100000;
constexpr std::int64_t kFullPolyLines = 10000;
constexpr std::int64_t kVertices = 1000;
// A poly-line follows every this many lines in a layer.
constexpr std::int64_t kLinesPerPolyLine = kFullLines / kFullPolyLines;
// A 1000 x 1000 device panel, 10 drawing units a device unit.
constexpr double kPanel = 1000.0;
constexpr double kScale = 10.0;

// A deterministic stream of numbers in [0, 1).
class Sequence {
 public:
  double Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
  }

 private:
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
};

// An entity of class Base that counts the extents it computes.
template <class Base>
class Counted : public Base {
 public:
  explicit Counted(std::int64_t* counter) : counter(counter) {}

 protected:
  bool SetExtents2() override {
    ++*counter;
    return Base::SetExtents2();
  }

 private:
  std::int64_t* counter;
};

// A drawing whose layers count their extents too.
class CountedDrawing : public WuxDrawing {
 public:
  CountedDrawing(Tvgintf* surface, std::int64_t* counter)
      : WuxDrawing(surface, &NoMessenger), counter(counter) {}

 protected:
  WuxLayer* CreateLayer() override { return new Counted<WuxLayer>(counter); }

 private:
  std::int64_t* counter;
};

struct Box {
  double minX, minY, maxX, maxY;

  bool Contains(double x, double y, double tol) const {
    return minX - tol <= x && x <= maxX + tol && minY - tol <= y && y <= maxY + tol;
  }
  void Expand(const Box& b) {
    minX = std::min(minX, b.minX);
    minY = std::min(minY, b.minY);
    maxX = std::max(maxX, b.maxX);
    maxY = std::max(maxY, b.maxY);
  }
};

// One entity for the plain loops: its stroke settings, its vertices in the
// vertex array and its box.
struct Item {
  unsigned int colour;
  float width;
  std::uint32_t first;
  std::uint32_t count;
  Box box;
};

// The same entities as arrays, in drawing order: layer after layer, each
// layer's entities in chain order. A poly-line's path repeats its first
// vertex after the move to it, as the poly-line entity draws it.
struct PlainScene {
  std::vector<Item> items;
  std::vector<TPointXY> vertices;
  // The first item of each layer, and the end.
  std::vector<std::size_t> layerStart;
  std::vector<Box> layerBoxes;
  char cap = 0;
  char join = 0;
};

// The drawing and its arrays at one size, built once and kept for every
// benchmark and repetition of that size.
struct Scene {
  Scene(int percent, bool ownClasses);

  std::int64_t percent;
  // The entities are of the library's own classes; else of a class of the
  // benchmark's own that counts the extents it computes.
  bool ownClasses;
  std::int64_t extentsComputed = 0;
  NullSurface surface{kPanel, kPanel, kScale};
  CountedDrawing drawing{&surface, &extentsComputed};
  std::vector<WuxDrawEnt*> entities;
  PlainScene plain;
  TCadRect window;
  TPointXY pickPt;
  std::int64_t vertexCount = 0;
};

Box BoxOf(const std::vector<TPointXY>& pts, std::size_t first, std::size_t count) {
  Box b{pts[first].getX(), pts[first].getY(), pts[first].getX(), pts[first].getY()};
  for (std::size_t i = first; i < first + count; ++i) {
    b.Expand(Box{pts[i].getX(), pts[i].getY(), pts[i].getX(), pts[i].getY()});
  }
  return b;
}

// The points of a short line or of a poly-line wandering in small steps,
// inside the window less a margin.
std::vector<TPointXY> Shape(Sequence& seq, const TCadRect& window, std::int64_t vertices) {
  const double margin = 200.0;
  const double x0 = window.MinX() + margin, y0 = window.MinY() + margin;
  const double w = window.Width() - 2 * margin, h = window.Height() - 2 * margin;
  std::vector<TPointXY> pts;
  double x = x0 + seq.Next() * w, y = y0 + seq.Next() * h;
  pts.emplace_back(x, y);
  const double step = vertices == 2 ? 40.0 : 3.0;
  for (std::int64_t i = 1; i < vertices; ++i) {
    x = std::clamp(x + (seq.Next() - 0.5) * 2 * step, x0, x0 + w);
    y = std::clamp(y + (seq.Next() - 0.5) * 2 * step, y0, y0 + h);
    pts.emplace_back(x, y);
  }
  return pts;
}

// An entity of the library's own class when counter is null, else one that
// counts its extents there.
WuxDrawEnt* MakeEntity(const std::vector<TPointXY>& pts, std::int64_t* counter) {
  if (pts.size() == 2) {
    WuxDrawLine* line = counter != nullptr ? new Counted<WuxDrawLine>(counter) : new WuxDrawLine();
    line->setpoints(pts[0], pts[1]);
    return line;
  }
  WuxDrawMultiLine* poly =
      counter != nullptr ? new Counted<WuxDrawMultiLine>(counter) : new WuxDrawMultiLine();
  for (const TPointXY& p : pts) poly->AddVertex(p);
  return poly;
}

// The drawing point as the surface receives it.
TPointXY OnSurface(const TPointXY& p) {
  return TPoint2D(p).Convert();
}

void AddItem(PlainScene& plain, const std::vector<TPointXY>& pts, unsigned int colour,
             float width) {
  Item item{colour, width, static_cast<std::uint32_t>(plain.vertices.size()), 0,
            BoxOf(pts, 0, pts.size())};
  plain.vertices.push_back(OnSurface(pts.front()));
  if (pts.size() > 2) plain.vertices.push_back(OnSurface(pts.front()));
  for (std::size_t i = 1; i < pts.size(); ++i) plain.vertices.push_back(OnSurface(pts[i]));
  item.count = static_cast<std::uint32_t>(plain.vertices.size() - item.first);
  plain.items.push_back(item);
}

// The plain frame: per entity the stroke settings, the path and the stroke.
void PlainDraw(Tvgintf* surface, const PlainScene& plain) {
  for (const Item& item : plain.items) {
    surface->set_color(item.colour);
    surface->set_line_width(item.width);
    surface->set_dash(nullptr, 0, 0);
    surface->set_line_cap(plain.cap);
    surface->set_line_join(plain.join);
    const TPointXY* v = &plain.vertices[item.first];
    surface->move_to(v[0]);
    for (std::uint32_t i = 1; i < item.count; ++i) surface->line_to(v[i]);
    surface->set_fill_rule(1);
    surface->draw_stroke();
  }
}

// The distance from p to the segment a-b is within tol.
bool NearSegment(const TPointXY& p, const TPointXY& a, const TPointXY& b, double tol) {
  const double dx = b.getX() - a.getX(), dy = b.getY() - a.getY();
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.getX() - a.getX()) * dx + (p.getY() - a.getY()) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.getX() + t * dx - p.getX(), ey = a.getY() + t * dy - p.getY();
  return ex * ex + ey * ey <= tol * tol;
}

struct PickResult {
  const Item* found = nullptr;
  std::int64_t candidates = 0;
};

// The plain pick: layers and entities from the last drawn back, a box test
// each, segment tests (in surface coordinates) inside the box.
PickResult PlainPick(const PlainScene& plain, const TPointXY& p, double tol) {
  PickResult r;
  const TPointXY q = OnSurface(p);
  for (std::size_t l = plain.layerBoxes.size(); l-- > 0 && r.found == nullptr;) {
    if (!plain.layerBoxes[l].Contains(p.getX(), p.getY(), tol)) continue;
    for (std::size_t i = plain.layerStart[l + 1]; i-- > plain.layerStart[l];) {
      const Item& item = plain.items[i];
      if (!item.box.Contains(p.getX(), p.getY(), tol)) continue;
      ++r.candidates;
      const TPointXY* v = &plain.vertices[item.first];
      for (std::uint32_t k = 1; k < item.count; ++k) {
        if (NearSegment(q, v[k - 1], v[k], tol)) {
          r.found = &item;
          break;
        }
      }
      if (r.found != nullptr) break;
    }
  }
  return r;
}

double PickTolerance(WuxDrawing& drawing) {
  return drawing.ZoomFactor() * WuxDrawEnt::containsPt_width;
}

// Among a grid of points over the window, the one inside the most boxes
// that is near no segment: both picks find nothing there, so both visit
// every entity.
TPointXY ChoosePickPt(const PlainScene& plain, const TCadRect& window, double tol) {
  constexpr int kGrid = 32;
  TPointXY best((window.MinX() + window.MaxX()) / 2, (window.MinY() + window.MaxY()) / 2);
  std::int64_t most = -1;
  for (int i = 1; i < kGrid; ++i) {
    for (int j = 1; j < kGrid; ++j) {
      const TPointXY p(window.MinX() + window.Width() * i / kGrid,
                       window.MinY() + window.Height() * j / kGrid);
      const PickResult r = PlainPick(plain, p, tol);
      if (r.found == nullptr && r.candidates > most) {
        most = r.candidates;
        best = p;
      }
    }
  }
  return best;
}

Scene::Scene(int pct, bool own) : percent(pct), ownClasses(own) {
  drawing.ZoomReset();
  window = drawing.CurrentWindow();
  WuxDrawLine probe;
  plain.cap = probe.get_capStyle();
  plain.join = probe.get_joinStyle();
  const std::int64_t lines = kFullLines * pct / 100 / kLayers;
  const std::int64_t polyLines = kFullPolyLines * pct / 100 / kLayers;
  Sequence seq;
  for (int l = 0; l < kLayers; ++l) {
    WuxLayer* layer = drawing.get_Layer("Layer " + std::to_string(l), true);
    plain.layerStart.push_back(plain.items.size());
    const auto add = [&](std::int64_t vertices) {
      const std::vector<TPointXY> pts = Shape(seq, window, vertices);
      const auto colour = 0xFF000000u | static_cast<unsigned int>(seq.Next() * 0xFFFFFF);
      const float width = 1.0f + static_cast<float>(entities.size() % 3);
      WuxDrawEnt* e = MakeEntity(pts, ownClasses ? nullptr : &extentsComputed);
      e->set_color(colour, false);
      e->set_width(width);
      layer->AddEntity(e);
      entities.push_back(e);
      AddItem(plain, pts, colour, width);
      vertexCount += static_cast<std::int64_t>(pts.size());
    };
    // A poly-line after every kLinesPerPolyLine lines.
    for (std::int64_t i = 0; i < lines; ++i) {
      add(2);
      if ((i + 1) % kLinesPerPolyLine == 0 && (i + 1) / kLinesPerPolyLine <= polyLines) {
        add(kVertices);
      }
    }
  }
  plain.layerStart.push_back(plain.items.size());
  for (int l = 0; l < kLayers; ++l) {
    Box b = plain.items[plain.layerStart[l]].box;
    for (std::size_t i = plain.layerStart[l]; i < plain.layerStart[l + 1]; ++i) {
      b.Expand(plain.items[i].box);
    }
    plain.layerBoxes.push_back(b);
  }
  pickPt = ChoosePickPt(plain, window, PickTolerance(drawing));
}

// The scene of that size and kind of entity; any other scene is freed
// first. The holder is made after the drawing library's process-wide
// objects, so that the last scene is gone before them at exit.
Scene& SceneOf(int percent, bool ownClasses = false) {
  static std::unique_ptr<Scene> scene = [] {
    WuxDrawEnt::NullPt();
    return std::unique_ptr<Scene>();
  }();
  if (!scene || scene->percent != percent || scene->ownClasses != ownClasses) {
    scene.reset();
    scene = std::make_unique<Scene>(percent, ownClasses);
  }
  return *scene;
}

// Every entity's extents invalid, as after a change to each.
void ChangeAll(Scene& s) {
  for (WuxDrawEnt* e : s.entities) e->ResetExtents();
}

// One frame of the plain loop, counted.
CallTally PlainTally(const PlainScene& plain) {
  NullSurface surface(kPanel, kPanel, kScale);
  PlainDraw(&surface, plain);
  return surface.tally;
}

// One frame of the drawing, counted; false when it differs from the plain
// loop's.
bool DrawingTally(benchmark::State& state, Scene& s, CallTally* frame) {
  s.surface.tally = CallTally();
  if (!s.drawing.Draw_drawing(s.window)) {
    state.SkipWithError("the drawing drew nothing");
    return false;
  }
  *frame = s.surface.tally;
  if (*frame != PlainTally(s.plain)) {
    state.SkipWithError("the drawing's surface calls differ from the plain loop's");
    return false;
  }
  return true;
}

void Report(benchmark::State& state, const Scene& s, const CallTally& frame) {
  state.counters["entities"] = static_cast<double>(s.entities.size());
  state.counters["moves"] = static_cast<double>(frame.moves);
  state.counters["lines"] = static_cast<double>(frame.lines);
  state.counters["strokes"] = static_cast<double>(frame.strokes);
  state.counters["settings"] = static_cast<double>(frame.settings);
  state.SetItemsProcessed(state.iterations() * s.vertexCount);
  state.SetComplexityN(static_cast<std::int64_t>(s.entities.size()));
}

// The drawing redrawn with nothing changed: no entity computes its extents.
void BM_Redraw(benchmark::State& state) {
  Scene& s = SceneOf(static_cast<int>(state.range(0)));
  CallTally frame;
  if (!DrawingTally(state, s, &frame)) return;
  const std::int64_t computed = s.extentsComputed;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.drawing.Draw_drawing(s.window));
  }
  if (s.extentsComputed != computed) {
    state.SkipWithError("a redraw with nothing changed computed extents");
    return;
  }
  state.counters["extentsComputed"] = 0;
  Report(state, s, frame);
}

// The drawing drawn after every entity changed: each computes its extents
// again (the invalidation itself is not timed).
void BM_DrawChanged(benchmark::State& state) {
  Scene& s = SceneOf(static_cast<int>(state.range(0)));
  CallTally frame;
  if (!DrawingTally(state, s, &frame)) return;
  const std::int64_t computed = s.extentsComputed;
  for (auto _ : state) {
    state.PauseTiming();
    ChangeAll(s);
    state.ResumeTiming();
    benchmark::DoNotOptimize(s.drawing.Draw_drawing(s.window));
  }
  state.counters["extentsComputed"] = benchmark::Counter(
      static_cast<double>(s.extentsComputed - computed), benchmark::Counter::kAvgIterations);
  Report(state, s, frame);
}

void BM_PlainDraw(benchmark::State& state) {
  Scene& s = SceneOf(static_cast<int>(state.range(0)));
  NullSurface surface(kPanel, kPanel, kScale);
  // Called through a pointer the compiler cannot see into, as the
  // entities call their surface.
  Tvgintf* target = &surface;
  benchmark::DoNotOptimize(target);
  for (auto _ : state) {
    PlainDraw(target, s.plain);
  }
  Report(state, s, PlainTally(s.plain));
}

// The drawing's pick at a point inside many boxes and near no segment: it
// asks the surface about every candidate, which says no each time. With
// entities of the library's own classes, a layer's kept index answers for
// them; entities of an application's class (which counts its extents here)
// are judged from their fields at every pick.
void Pick(benchmark::State& state, bool ownClasses) {
  Scene& s = SceneOf(static_cast<int>(state.range(0)), ownClasses);
  CallTally frame;
  if (!DrawingTally(state, s, &frame)) return;
  const PickResult plain = PlainPick(s.plain, s.pickPt, PickTolerance(s.drawing));
  s.surface.tally = CallTally();
  if (s.drawing.GetEntity(s.pickPt, false, nullptr) != nullptr || plain.found != nullptr ||
      s.surface.tally.strokeTests != plain.candidates) {
    state.SkipWithError("the drawing's pick differs from the plain pick");
    return;
  }
  const std::int64_t computed = s.extentsComputed;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.drawing.GetEntity(s.pickPt, false, nullptr));
  }
  if (s.extentsComputed != computed) {
    state.SkipWithError("a pick computed extents");
    return;
  }
  state.counters["entities"] = static_cast<double>(s.entities.size());
  state.counters["candidates"] = static_cast<double>(plain.candidates);
  if (!ownClasses) state.counters["extentsComputed"] = 0;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(s.entities.size()));
  state.SetComplexityN(static_cast<std::int64_t>(s.entities.size()));
}

void BM_Pick(benchmark::State& state) {
  Pick(state, true);
}

void BM_PickAppClasses(benchmark::State& state) {
  Pick(state, false);
}

void BM_PlainPick(benchmark::State& state) {
  Scene& s = SceneOf(static_cast<int>(state.range(0)));
  const double tol = PickTolerance(s.drawing);
  PickResult r;
  for (auto _ : state) {
    r = PlainPick(s.plain, s.pickPt, tol);
    benchmark::DoNotOptimize(r);
  }
  state.counters["entities"] = static_cast<double>(s.entities.size());
  state.counters["candidates"] = static_cast<double>(r.candidates);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(s.entities.size()));
  state.SetComplexityN(static_cast<std::int64_t>(s.entities.size()));
}

// 1 %, 10 % and 100 % of the full size, five timed repetitions each, with
// the growth fitted over the three sizes.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(10)->Arg(100);
  b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
  b->Complexity(benchmark::oN);
}

BENCHMARK(BM_Redraw)->Apply(Sizes);
BENCHMARK(BM_PlainDraw)->Apply(Sizes);
BENCHMARK(BM_DrawChanged)->Apply(Sizes);
BENCHMARK(BM_Pick)->Apply(Sizes);
BENCHMARK(BM_PickAppClasses)->Apply(Sizes);
BENCHMARK(BM_PlainPick)->Apply(Sizes);

}  // namespace
