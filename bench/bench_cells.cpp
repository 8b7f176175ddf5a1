// The cell grid over a whole window, rebuilt and drawn every frame as an
// infinite grid is, against a plain loop issuing the same line and text
// calls on the same surface. The cells are the smallest the grid draws
// (MinCellPixels device pixels square), labelled inside; a 1920 x 1080
// window holds about 20,000 of them. Both run at three window sizes, and a
// frame of each is counted first: a grid that drew other line or text calls
// than the loop is reported as an error instead of a time. A third program
// runs the plain loop and, for each cell, every other surface call the
// grid's label makes (the measure, the window and device sizes, the stroke
// settings, the context and matrix calls, the stroke), with nothing else:
// the least a grid making the same calls can cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "NullSurface.h"
#include "TDrawCells.h"
#include "TMessenger.h"
#include "TPoint2D.h"
#include "Tvgintf.h"
#include "WuxDrawPass.h"
#include "WuxDrawing.h"

namespace {

using wuxbench::CallTally;
using wuxbench::NullSurface;

// The line and text calls of two frames agree; the grid's colour, width and
// stroke calls have no counterpart in the plain loop.
bool SameLinesAndTexts(const CallTally& a, const CallTally& b) {
  return a.moves == b.moves && a.lines == b.lines && a.texts == b.texts &&
         a.textBytes == b.textBytes;
}

// The drawing's own grid, infinite as it comes, with cells of the smallest
// size it still draws at zoom 1 (the surface's panel is the window).
TDrawCells* SmallestCells(WuxDrawing& drawing) {
  drawing.ZoomReset();
  TDrawCells* grid = drawing.DrawCells();
  const double side = grid->CellData()->MinCellPixels;
  grid->CellData()->set_Dimensions(TPoint2D(side, side).FromCordDist());
  return grid;
}

// Cells are numbered without a 0: the k-th cell from the origin (k from 0)
// is k + 1, the one before the origin -1.
std::int64_t CellNumber(std::int64_t k) {
  return k >= 0 ? k + 1 : k;
}

// The plain loop: a line along each column and row border of the window's
// cells and the name of each cell at its centre, through the surface.
void PlainFrame(Tvgintf* surface, const TCadRect& window, double side, const WuxFontInfo& font) {
  const auto first = [side](double v) { return static_cast<std::int64_t>(std::floor(v / side)); };
  const auto last = [side](double v) { return static_cast<std::int64_t>(std::ceil(v / side)); };
  const std::int64_t c0 = first(window.MinX()), c1 = last(window.MaxX());
  const std::int64_t r0 = first(window.MinY()), r1 = last(window.MaxY());
  const double x0 = c0 * side, x1 = c1 * side, y0 = r0 * side, y1 = r1 * side;
  for (std::int64_t c = c0; c <= c1; ++c) {
    surface->move_to(TPointXY(c * side, y0));
    surface->line_to(TPointXY(c * side, y1));
  }
  for (std::int64_t r = r0; r <= r1; ++r) {
    surface->move_to(TPointXY(x0, r * side));
    surface->line_to(TPointXY(x1, r * side));
  }
  for (std::int64_t r = r0; r < r1; ++r) {
    const std::string row = ":" + std::to_string(CellNumber(r));
    for (std::int64_t c = c0; c < c1; ++c) {
      surface->move_to(TPointXY((c + 0.5) * side, (r + 0.5) * side));
      surface->show_text(std::to_string(CellNumber(c)) + row, font);
    }
  }
}

// The surface calls a grid label makes besides the plain loop's move and
// text, for each of the window's cells: its points rewritten in place.
void LabelExtraCalls(Tvgintf* surface, const TCadRect& window, double side,
                     const WuxFontInfo& font) {
  const auto cells = [side](double lo, double hi) {
    return static_cast<std::int64_t>(std::ceil(hi / side)) -
           static_cast<std::int64_t>(std::floor(lo / side));
  };
  const std::int64_t columns = cells(window.MinX(), window.MaxX());
  const std::int64_t rows = cells(window.MinY(), window.MaxY());
  WuxPlainPt pt;
  const WuxPlainPt unit(1, 1), topLeft(0, 0);
  for (std::int64_t r = 0; r < rows; ++r) {
    const std::string row = ":" + std::to_string(CellNumber(r));
    for (std::int64_t c = 0; c < columns; ++c) {
      // The row's text stands for the name the plain loop makes: the
      // surface takes a copy of a short text like it.
      const TPointXY measured = surface->get_textDim(row, font, 0);
      pt.Put(measured.getX(), measured.getY());
      surface->user_to_device_distance(pt);
      TCadRect panel = surface->GetPanelRect();
      const TPointXY low = surface->device_to_user(*panel.MinPt());
      const TPointXY high = surface->device_to_user(*panel.MaxPt());
      benchmark::DoNotOptimize(high.getX() - low.getX());
      surface->set_color(0x967F7F7Fu);
      surface->set_line_width(1);
      surface->set_dash(nullptr, 0, 0);
      surface->set_line_cap(0);
      surface->set_line_join(0);
      surface->user_to_device_distance(unit);
      surface->device_to_user(topLeft);
      surface->save_context();
      pt.Put((c + 0.5) * side, (r + 0.5) * side);
      surface->draw_translate(pt);
      pt.Put(-measured.getX() / 2, measured.getY() / 2);
      surface->set_PathStart(pt);
      surface->identity_matrix();
      surface->draw_rotate(0);
      surface->draw_scale(1, 1);
      surface->restore_context();
      surface->set_fill_rule(1);
      surface->draw_stroke();
    }
  }
}

// One frame of the plain loop, counted.
CallTally PlainTally(double width, double height) {
  NullSurface surface(width, height);
  WuxDrawing drawing(&surface, &NoMessenger);
  const double side = SmallestCells(drawing)->CellData()->DimX_cord();
  PlainFrame(&surface, drawing.CurrentWindow(), side, WuxFontInfo());
  return surface.tally;
}

void Report(benchmark::State& state, const CallTally& frame) {
  state.counters["lines"] = static_cast<double>(frame.lines);
  state.counters["texts"] = static_cast<double>(frame.texts);
  state.counters["moves"] = static_cast<double>(frame.moves);
  state.SetItemsProcessed(state.iterations() * (frame.lines + frame.texts));
}

void BM_CellGrid(benchmark::State& state) {
  const auto width = static_cast<double>(state.range(0));
  const auto height = static_cast<double>(state.range(1));
  NullSurface surface(width, height);
  WuxDrawing drawing(&surface, &NoMessenger);
  TDrawCells* grid = SmallestCells(drawing);
  if (!grid->Draw()) {
    state.SkipWithError("the grid drew nothing");
    return;
  }
  const CallTally frame = surface.tally;
  if (!SameLinesAndTexts(frame, PlainTally(width, height))) {
    state.SkipWithError("the grid's line and text calls differ from the plain loop's");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(grid->Draw());
  }
  state.counters["children"] = grid->EntCount();
  Report(state, frame);
}

void BM_PlainLoop(benchmark::State& state) {
  const auto width = static_cast<double>(state.range(0));
  const auto height = static_cast<double>(state.range(1));
  NullSurface surface(width, height);
  WuxDrawing drawing(&surface, &NoMessenger);
  const double side = SmallestCells(drawing)->CellData()->DimX_cord();
  const WuxFontInfo font;
  // Called through a pointer the compiler cannot see into, as the grid's
  // entities call their surface.
  Tvgintf* target = &surface;
  benchmark::DoNotOptimize(target);
  for (auto _ : state) {
    PlainFrame(target, drawing.CurrentWindow(), side, font);
  }
  Report(state, PlainTally(width, height));
}

// The plain loop and the label's other calls: every call of the grid's
// frame, with nothing else.
struct AllCallsFrame {
  explicit AllCallsFrame(const benchmark::State& state)
      : surface(static_cast<double>(state.range(0)), static_cast<double>(state.range(1))),
        drawing(&surface, &NoMessenger),
        side(SmallestCells(drawing)->CellData()->DimX_cord()),
        target(&surface) {
    benchmark::DoNotOptimize(target);
  }

  void Draw() {
    const TCadRect window = drawing.CurrentWindow();
    PlainFrame(target, window, side, font);
    LabelExtraCalls(target, window, side, font);
  }

  NullSurface surface;
  WuxDrawing drawing;
  const double side;
  const WuxFontInfo font;
  Tvgintf* target;
};

void BM_LabelCalls(benchmark::State& state) {
  AllCallsFrame all(state);
  all.Draw();
  const CallTally calls = all.surface.tally;
  const TCadRect panel = all.surface.GetPanelRect();
  if (!SameLinesAndTexts(calls, PlainTally(panel.Width(), panel.Height()))) {
    state.SkipWithError("the label calls' line and text calls differ from the plain loop's");
    return;
  }
  for (auto _ : state) all.Draw();
  Report(state, calls);
}

// Three windows, five timed repetitions of each.
void Windows(benchmark::internal::Benchmark* b) {
  b->Args({640, 360})->Args({1920, 1080})->Args({3840, 2160});
  b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_CellGrid)->Apply(Windows);
BENCHMARK(BM_PlainLoop)->Apply(Windows);
BENCHMARK(BM_LabelCalls)->Apply(Windows);

}  // namespace
