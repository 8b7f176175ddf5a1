#pragma once

#include <string>

#include "Tvgintf.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace wuxtest {

// A drawing surface over a cairo image in memory, for tests that look at
// real pixels. Matrices map value for value (a..f to xx, yx, xy, yy, x0,
// y0); fill rule 1 is even-odd and any other non-zero winding; caps and
// joins use cairo's codes (0 butt or mitre, 1 round, 2 square or bevel),
// with -1 the default. A dash pattern cairo would refuse (all lengths 0, or
// a negative one) draws solid instead of putting the context in error. The
// image starts filled with the background colour. Texts are measured and
// shown in cairo's own sans font of size 10 user units, from the baseline
// at the current point; the font attributes are not read.
class CairoImageSurface : public Tvgintf {
 public:
  CairoImageSurface(int width, int height, unsigned int background);
  CairoImageSurface(const CairoImageSurface&) = delete;
  CairoImageSurface& operator=(const CairoImageSurface&) = delete;
  ~CairoImageSurface() override;

  // No cairo error so far.
  bool ok() const;
  bool WritePng(const std::string& path);
  // 0xAARRGGBB at the pixel, alpha not premultiplied.
  unsigned int Pixel(int x, int y);

  void save_context() override;
  void restore_context() override;
  void new_path() override;
  void close_path() override;
  void get_current_point(TPointXY0* out) override;
  void move_to(const TPointXY0& p) override;
  void line_to(const TPointXY0& p) override;
  void curve_to(const TPointXY0& c1, const TPointXY0& c2, const TPointXY0& end) override;
  void draw_rectangle(TCadRect r) override;
  bool in_stroke(const TPointXY0& p) override;
  bool in_fill(const TPointXY0& p) override;
  void new_sub_path() override;
  void draw_arc(const TPointXY0& centre, double radius, double angle1, double angle2) override;
  void draw_arc_neg(const TPointXY0& centre, double radius, double angle1, double angle2) override;
  void draw_translate(const TPointXY0& offset) override;
  void draw_rotate(double angle) override;
  void draw_scale(double sx, double sy) override;
  char get_defaultCap() override;
  char get_RoundCap() override;
  char get_MiterJoin() override;
  void set_line_join(char join) override;
  void set_line_cap(char cap) override;
  void set_fill_rule(char rule) override;
  void set_line_width(float width) override;
  void identity_matrix() override;
  void apply_matrix(TvgMatrix m) override;
  TPointXY device_to_user(const TPointXY0& p) override;
  TPointXY device_to_user_distance(const TPointXY0& d) override;
  TPointXY user_to_device(const TPointXY0& p) override;
  TPointXY user_to_device_distance(const TPointXY0& d) override;
  void draw_fill() override;
  void draw_stroke() override;
  void set_dash(const double* lengths, int count, double offset) override;
  void clip() override;
  void reset_clip() override;
  void set_tolerance(double tolerance) override;
  TCadRect GetPanelRect() override;
  TPointXY GetDisplaySize() override;
  void GetClientSize(int* width, int* height) override;
  void flush() override;
  void set_color(unsigned int colour) override;
  unsigned int get_BkgrdColor() override;
  // Advance width and font height (ascent + descent) of the longest line.
  TPointXY get_textDim(std::string text, WuxFontInfo font, char flag) override;
  void show_text(std::string text, WuxFontInfo font) override;
  // 1: texts start at their baseline.
  char get_TextStartPos() override;
  // One more than the line feeds.
  int get_TextLineCount(std::string text) override;

 private:
  int width;
  int height;
  unsigned int background;
  cairo_surface_t* surface;
  cairo_t* cr;

  void SelectFont();
};

// A PNG file read back: its size and its pixels as 0xAARRGGBB.
class PngImage {
 public:
  explicit PngImage(const std::string& path);
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  ~PngImage();

  // The file was read.
  bool ok() const;
  int width() const;
  int height() const;
  unsigned int Pixel(int x, int y) const;

 private:
  cairo_surface_t* surface;
};

}  // namespace wuxtest
