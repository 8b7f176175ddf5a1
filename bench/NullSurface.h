#pragma once

// A surface for the drawing benchmarks that draws nothing and counts what it
// is asked to do, so that a benchmark can check its subject issued the same
// calls as the plain loop it is measured against.

#include <cstdint>
#include <string>

#include "TCadRect.h"
#include "TPointXY.h"
#include "Tvgintf.h"
#include "WuxFontInfo.h"

namespace wuxbench {

// The calls a surface received, by kind, with the sum of the coordinates of
// every path point (the same points in the same order give the same sum).
struct CallTally {
  std::int64_t moves = 0;
  std::int64_t lines = 0;
  std::int64_t texts = 0;
  std::int64_t textBytes = 0;
  std::int64_t strokes = 0;
  // Colour, width, dash, cap, join and fill rule settings.
  std::int64_t settings = 0;
  std::int64_t strokeTests = 0;
  double pathSum = 0.0;

  bool operator==(const CallTally& o) const {
    return moves == o.moves && lines == o.lines && texts == o.texts && textBytes == o.textBytes &&
           strokes == o.strokes && settings == o.settings && strokeTests == o.strokeTests &&
           pathSum == o.pathSum;
  }
  bool operator!=(const CallTally& o) const { return !(*this == o); }
};

// The base surface's do-nothing operations and a tally: a panel of the given
// device size, user units a fixed scale of device units (the surface's own
// matrix is ignored), a fixed-pitch text measure (a text measured as nothing
// has no extents and is never drawn), and no point ever in a stroke or fill.
class NullSurface : public Tvgintf {
 public:
  // scale: user units per device unit.
  NullSurface(double width, double height, double scale = 1.0)
      : panel(TPointXY(0, 0), TPointXY(width, height)), scale(scale) {}

  void move_to(const TPointXY0& p) override {
    ++tally.moves;
    tally.pathSum += p.getX() + p.getY();
  }
  void line_to(const TPointXY0& p) override {
    ++tally.lines;
    tally.pathSum += p.getX() + p.getY();
  }
  void draw_stroke() override { ++tally.strokes; }
  void draw_fill() override { ++tally.strokes; }
  bool in_stroke(const TPointXY0&) override {
    ++tally.strokeTests;
    return false;
  }
  void set_color(unsigned int) override { ++tally.settings; }
  void set_line_width(float) override { ++tally.settings; }
  void set_dash(const double*, int, double) override { ++tally.settings; }
  void set_line_cap(char) override { ++tally.settings; }
  void set_line_join(char) override { ++tally.settings; }
  void set_fill_rule(char) override { ++tally.settings; }
  void show_text(std::string text, WuxFontInfo) override {
    ++tally.texts;
    tally.textBytes += static_cast<std::int64_t>(text.size());
  }
  TPointXY get_textDim(std::string text, WuxFontInfo, char) override {
    return TPointXY(6.0 * static_cast<double>(text.size()), 10.0);
  }
  TCadRect GetPanelRect() override { return panel; }
  TPointXY device_to_user(const TPointXY0& p) override { return Scaled(p, scale); }
  TPointXY device_to_user_distance(const TPointXY0& d) override { return Scaled(d, scale); }
  TPointXY user_to_device(const TPointXY0& p) override { return Scaled(p, 1.0 / scale); }
  TPointXY user_to_device_distance(const TPointXY0& d) override { return Scaled(d, 1.0 / scale); }

  CallTally tally;

 private:
  TCadRect panel;
  double scale;

  static TPointXY Scaled(const TPointXY0& p, double f) {
    return TPointXY(p.getX() * f, p.getY() * f);
  }
};

}  // namespace wuxbench
