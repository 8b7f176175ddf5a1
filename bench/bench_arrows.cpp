// Arrows (each a line with one head holding a head line), rounded
// rectangles and box texts, 1 %, 10 % and 100 % of 500 of each, in a
// drawing on a surface that draws nothing. Each frame of the library is set
// against a plain loop that issues the same surface calls from arrays (the
// calls of one library frame, recorded first); a redraw with nothing
// changed against a frame whose extents were all dropped first; and picking
// an arrow at a point against a plain loop of box and segment tests over
// the arrows' lines. A library frame whose calls differ from the loop's, or
// a redraw that left extents to compute, is reported as an error.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "TMessenger.h"
#include "TPoint2D.h"
#include "Tvgintf.h"
#include "WuxDrawArrow.h"
#include "WuxDrawRectRound.h"
#include "WuxDraw_BoxText.h"
#include "WuxDrawing.h"
#include "WuxLayer.h"

namespace {

enum Op {
  opMove,
  opLine,
  opArc,
  opArcNeg,
  opClose,
  opSubPath,
  opText,
  opSave,
  opRestore,
  opTranslate,
  opRotate,
  opScale,
  opStroke,
  opFill,
  opColour,
  opWidth,
  opCount
};

struct Call {
  Op op;
  std::array<double, 4> a;
  std::string text;
};

using Tally = std::array<std::int64_t, opCount>;

// A surface that draws nothing: the base surface's do-nothing operations, a
// panel of 1920 x 1080 with device and user space the same, a fixed-pitch
// text measure, a count of the path, text and state calls and, while a
// record is given, the calls themselves.
class NullSurface : public Tvgintf {
 public:
  void move_to(const TPointXY0& p) override { Note(opMove, {p.getX(), p.getY()}); }
  void line_to(const TPointXY0& p) override { Note(opLine, {p.getX(), p.getY()}); }
  void draw_arc(const TPointXY0& c, double r, double a1, double a2) override {
    Note(opArc, {c.getX(), c.getY(), r, a1}, {}, a2);
  }
  void draw_arc_neg(const TPointXY0& c, double r, double a1, double a2) override {
    Note(opArcNeg, {c.getX(), c.getY(), r, a1}, {}, a2);
  }
  void close_path() override { Note(opClose, {}); }
  void new_sub_path() override { Note(opSubPath, {}); }
  void show_text(std::string text, WuxFontInfo) override { Note(opText, {}, std::move(text)); }
  void save_context() override { Note(opSave, {}); }
  void restore_context() override { Note(opRestore, {}); }
  void draw_translate(const TPointXY0& d) override { Note(opTranslate, {d.getX(), d.getY()}); }
  void draw_rotate(double a) override { Note(opRotate, {a}); }
  void draw_scale(double sx, double sy) override { Note(opScale, {sx, sy}); }
  void draw_stroke() override { Note(opStroke, {}); }
  void draw_fill() override { Note(opFill, {}); }
  void set_color(unsigned int c) override { Note(opColour, {static_cast<double>(c)}); }
  void set_line_width(float w) override { Note(opWidth, {w}); }
  TPointXY get_textDim(std::string text, WuxFontInfo, char) override {
    return TPointXY(6.0 * static_cast<double>(text.size()), 10.0);
  }
  TCadRect GetPanelRect() override { return TCadRect(TPointXY(0, 0), TPointXY(1920, 1080)); }
  TPointXY device_to_user(const TPointXY0& p) override { return TPointXY(p); }
  TPointXY device_to_user_distance(const TPointXY0& d) override { return TPointXY(d); }
  TPointXY user_to_device(const TPointXY0& p) override { return TPointXY(p); }
  TPointXY user_to_device_distance(const TPointXY0& d) override { return TPointXY(d); }

  Tally tally{};
  std::vector<Call>* record = nullptr;

 private:
  void Note(Op op, std::array<double, 4> a, std::string text = {}, double extra = 0) {
    ++tally[op];
    if (record == nullptr) return;
    record->push_back({op, a, std::move(text)});
    // An arc's end angle travels as a fifth value in a call of its own.
    if (op == opArc || op == opArcNeg) record->push_back({opCount, {extra, 0, 0, 0}, {}});
  }
};

// The plain loop: the recorded calls issued again from the array.
void Replay(Tvgintf* s, const std::vector<Call>& calls, const WuxFontInfo& font) {
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const Call& c = calls[i];
    const auto& a = c.a;
    switch (c.op) {
      case opMove:
        s->move_to(TPointXY(a[0], a[1]));
        break;
      case opLine:
        s->line_to(TPointXY(a[0], a[1]));
        break;
      case opArc:
        s->draw_arc(TPointXY(a[0], a[1]), a[2], a[3], calls[++i].a[0]);
        break;
      case opArcNeg:
        s->draw_arc_neg(TPointXY(a[0], a[1]), a[2], a[3], calls[++i].a[0]);
        break;
      case opClose:
        s->close_path();
        break;
      case opSubPath:
        s->new_sub_path();
        break;
      case opText:
        s->show_text(c.text, font);
        break;
      case opSave:
        s->save_context();
        break;
      case opRestore:
        s->restore_context();
        break;
      case opTranslate:
        s->draw_translate(TPointXY(a[0], a[1]));
        break;
      case opRotate:
        s->draw_rotate(a[0]);
        break;
      case opScale:
        s->draw_scale(a[0], a[1]);
        break;
      case opStroke:
        s->draw_stroke();
        break;
      case opFill:
        s->draw_fill();
        break;
      case opColour:
        s->set_color(static_cast<unsigned int>(a[0]));
        break;
      case opWidth:
        s->set_line_width(static_cast<float>(a[0]));
        break;
      case opCount:
        break;
    }
  }
}

// n arrows, n rounded rectangles and n box texts (or the arrows alone) on
// a grid over the window, one kind per layer.
struct Scene {
  explicit Scene(int n, bool arrowsOnly = false) {
    drawing.ZoomReset();
    const int cols = static_cast<int>(std::ceil(std::sqrt(n * 1.8)));
    const double w = 1920.0 / cols, h = 1080.0 / std::ceil(static_cast<double>(n) / cols);
    WuxLayer* arrows = drawing.get_Layer("Arrows", true);
    WuxLayer* boxes = arrowsOnly ? nullptr : drawing.get_Layer("Boxes", true);
    WuxLayer* texts = arrowsOnly ? nullptr : drawing.get_Layer("Texts", true);
    // The window, whose y runs negative under flip-y.
    const TCadRect window = drawing.CurrentWindow();
    for (int i = 0; i < n; ++i) {
      const double x = window.MinX() + (i % cols) * w, y = window.MinY() + (i / cols) * h;
      auto* arrow = new WuxDrawArrow();
      arrow->setpoints(TPointXY(x + 0.1 * w, y + 0.2 * h), TPointXY(x + 0.9 * w, y + 0.8 * h));
      auto* head = new WuxDrawArrowHead();
      arrow->AddEntity(head);
      auto* v = new WuxDrawArrowHeadLine();
      v->InitPts(*arrow->get_arrowline());
      head->AddEntity(v);
      arrows->AddEntity(arrow);
      lines.push_back({x + 0.1 * w, y + 0.2 * h, x + 0.9 * w, y + 0.8 * h});
      if (arrowsOnly) continue;
      auto* box = new WuxDrawRectRound();
      box->setPoints(TPointXY(x + 0.2 * w, y + 0.1 * h), TPointXY(x + 0.8 * w, y + 0.5 * h));
      boxes->AddEntity(box);
      auto* label = new WuxDraw_BoxText();
      label->SetText("label " + std::to_string(i));
      label->set_Center(TPointXY(x + 0.5 * w, y + 0.7 * h));
      texts->AddEntity(label);
    }
  }
  bool Frame() { return drawing.Draw_drawing(drawing.CurrentWindow()); }

  NullSurface surface;
  WuxDrawing drawing{&surface, &NoMessenger};
  // The arrows' lines: x0, y0, x1, y1.
  std::vector<std::array<double, 4>> lines;
};

// Entities of the drawing's layers whose extents a frame left invalid.
int StaleExtents(WuxDrawing& drawing) {
  int stale = 0;
  for (const char* name : {"Arrows", "Boxes", "Texts"}) {
    WuxLayer* layer = drawing.get_Layer(name, false);
    if (layer == nullptr) continue;
    for (WuxDrawEnt* e = layer->get_firstEnt(); e != nullptr; e = e->NextEnt()) {
      if (!e->get_ExtentsValid()) ++stale;
    }
  }
  return stale;
}

void Report(benchmark::State& state, const Tally& frame) {
  std::int64_t calls = 0;
  for (std::int64_t c : frame) calls += c;
  state.counters["calls"] = static_cast<double>(calls);
  state.SetItemsProcessed(state.iterations() * calls);
}

// Steady frames: after two warm-up frames nothing is left to compute.
void BM_Draw(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));

  scene.Frame();
  scene.Frame();
  if (StaleExtents(scene.drawing) != 0) {
    state.SkipWithError("a redraw with nothing changed left extents to compute");
    return;
  }
  scene.surface.tally = {};
  scene.Frame();
  const Tally frame = scene.surface.tally;
  for (auto _ : state) benchmark::DoNotOptimize(scene.Frame());
  Report(state, frame);
}

void BM_PlainLoop(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  scene.Frame();
  scene.Frame();
  std::vector<Call> calls;
  scene.surface.record = &calls;
  scene.surface.tally = {};
  scene.Frame();
  scene.surface.record = nullptr;
  const Tally frame = scene.surface.tally;
  scene.surface.tally = {};
  const WuxFontInfo font;
  Tvgintf* target = &scene.surface;
  benchmark::DoNotOptimize(target);
  Replay(target, calls, font);
  if (scene.surface.tally != frame) {
    state.SkipWithError("the replayed calls differ from the library's");
    return;
  }
  for (auto _ : state) Replay(target, calls, font);
  Report(state, frame);
}

// Every frame starts with all extents dropped, as the first frame does.
void BM_DrawAllStale(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  scene.Frame();
  for (auto _ : state) {
    scene.drawing.ResetExtents_components();
    benchmark::DoNotOptimize(scene.Frame());
  }
}

// Points on the arrows' lines at a third of their length, the last arrow's
// first: the top arrow is found at once, the first after every other.
std::vector<TPointXY> PickPoints(const Scene& scene) {
  std::vector<TPointXY> pts;
  for (std::size_t k : {scene.lines.size() - 1, scene.lines.size() / 2, std::size_t{0}}) {
    const auto& l = scene.lines[k];
    pts.emplace_back(l[0] + (l[2] - l[0]) / 3, l[1] + (l[3] - l[1]) / 3);
  }
  return pts;
}

void BM_Pick(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), true);
  scene.Frame();
  const std::vector<TPointXY> pts = PickPoints(scene);
  for (const TPointXY& p : pts) {
    if (scene.drawing.GetEntity_extents(p, nullptr) == nullptr) {
      state.SkipWithError("an arrow was not found");
      return;
    }
  }
  for (auto _ : state) {
    for (const TPointXY& p : pts)
      benchmark::DoNotOptimize(scene.drawing.GetEntity_extents(p, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pts.size()));
}

// The topmost line whose box holds p within tol and that passes within tol.
int PlainPick(const std::vector<std::array<double, 4>>& lines, const TPointXY& p, double tol) {
  const double x = p.getX(), y = p.getY();
  for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
    const auto& l = lines[static_cast<std::size_t>(i)];
    if (x < std::min(l[0], l[2]) - tol || x > std::max(l[0], l[2]) + tol) continue;
    if (y < std::min(l[1], l[3]) - tol || y > std::max(l[1], l[3]) + tol) continue;
    const double dx = l[2] - l[0], dy = l[3] - l[1];
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - l[0]) * dx + (y - l[1]) * dy) / len2 : 0;
    t = std::min(1.0, std::max(0.0, t));
    if (std::hypot(l[0] + t * dx - x, l[1] + t * dy - y) <= tol) return i;
  }
  return -1;
}

void BM_PlainPick(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), true);
  const std::vector<TPointXY> pts = PickPoints(scene);
  const double tol = WuxDrawEnt::containsPt_width;
  for (const TPointXY& p : pts) {
    if (PlainPick(scene.lines, p, tol) < 0) {
      state.SkipWithError("a line was not found");
      return;
    }
  }
  for (auto _ : state) {
    for (const TPointXY& p : pts) benchmark::DoNotOptimize(PlainPick(scene.lines, p, tol));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pts.size()));
}

// 1 %, 10 % and 100 % of 500 of each kind, five timed repetitions of each.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(5)->Arg(50)->Arg(500);
  b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_Draw)->Apply(Sizes);
BENCHMARK(BM_PlainLoop)->Apply(Sizes);
BENCHMARK(BM_DrawAllStale)->Apply(Sizes);
BENCHMARK(BM_Pick)->Apply(Sizes);
BENCHMARK(BM_PlainPick)->Apply(Sizes);

}  // namespace
