/*
 * Implements a drawing surface over an in-memory cairo ARGB32 image, so drawing code can run in
 * tests and its output can be checked pixel by pixel or written as PNG. Colours are 0xAARRGGBB
 * integers, split into cairo's 0..1 channels when set and read back from the premultiplied image
 * with the alpha taken out. Path, transform, clip and stroke calls go to the one cairo context
 * made in the constructor, and text uses a single fixed font. PngImage loads a saved PNG for
 * comparison through the same pixel reader.
 */
#include "CairoImageSurface.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

// Fontconfig, which cairo's text goes through, keeps its configuration and
// caches for the life of the process: not leaks of ours. Read only by the
// leak checker of sanitizer builds.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

namespace wuxtest {

namespace {

double Channel(unsigned int colour, int shift) {
  // Takes one byte of the colour and scales it to 0..1: for 0x80FF0000, shift 16 gives 1.0 and
  // shift 24 gives 128/255, about 0.502.
  return ((colour >> shift) & 0xFFu) / 255.0;
}

// The pixel of an ARGB32 image, its colour taken out of premultiplication.
unsigned int ReadPixel(cairo_surface_t* image, int x, int y) {
  // Flushing first makes sure pending drawing has reached pixel memory before it is read.
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  if (data == nullptr || x < 0 || y < 0 || x >= cairo_image_surface_get_width(image) ||
      y >= cairo_image_surface_get_height(image)) {
    return 0;
  }
  std::uint32_t p = 0;
  // Rows lie stride bytes apart and pixels 4 bytes apart; memcpy reads the native-endian word,
  // with alpha in the top byte, without assuming alignment.
  std::memcpy(&p, data + y * cairo_image_surface_get_stride(image) + 4 * x, sizeof p);
  const unsigned int a = p >> 24;
  // A fully transparent pixel reads as 0, which also keeps the division below away from zero.
  if (a == 0) return 0;
  // Undoes premultiplication with rounding: alpha 128 and a stored channel of 64 give
  // (64*255+64)/128 = 128.
  auto straight = [a](unsigned int c) { return (c * 255 + a / 2) / a; };
  return a << 24 | straight((p >> 16) & 0xFF) << 16 | straight((p >> 8) & 0xFF) << 8 |
         straight(p & 0xFF);
}

}  // namespace

CairoImageSurface::CairoImageSurface(int width_, int height_, unsigned int background_)
    : width(width_),
      height(height_),
      background(background_),
      surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      cr(cairo_create(surface)) {
  // Paints the whole surface with the background, which stays the source colour until a later
  // set_color.
  set_color(background);
  cairo_paint(cr);
}

CairoImageSurface::~CairoImageSurface() {
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

bool CairoImageSurface::ok() const {
  // Cairo errors stick to the context, so once any call has failed this stays false.
  return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

bool CairoImageSurface::WritePng(const std::string& path) {
  cairo_surface_flush(surface);
  return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

unsigned int CairoImageSurface::Pixel(int x, int y) {
  return ReadPixel(surface, x, y);
}

void CairoImageSurface::save_context() {
  cairo_save(cr);
}
void CairoImageSurface::restore_context() {
  cairo_restore(cr);
}
void CairoImageSurface::new_path() {
  cairo_new_path(cr);
}
void CairoImageSurface::close_path() {
  cairo_close_path(cr);
}

void CairoImageSurface::get_current_point(TPointXY0* out) {
  double x = 0, y = 0;
  cairo_get_current_point(cr, &x, &y);
  // Without a current point cairo reports 0,0; a null out is skipped.
  if (out != nullptr) out->SetXY(x, y);
}

void CairoImageSurface::move_to(const TPointXY0& p) {
  cairo_move_to(cr, p.getX(), p.getY());
}
void CairoImageSurface::line_to(const TPointXY0& p) {
  cairo_line_to(cr, p.getX(), p.getY());
}

void CairoImageSurface::curve_to(const TPointXY0& c1, const TPointXY0& c2, const TPointXY0& end) {
  cairo_curve_to(cr, c1.getX(), c1.getY(), c2.getX(), c2.getY(), end.getX(), end.getY());
}

void CairoImageSurface::draw_rectangle(TCadRect r) {
  cairo_rectangle(cr, r.MinX(), r.MinY(), r.Width(), r.Height());
}

bool CairoImageSurface::in_stroke(const TPointXY0& p) {
  return cairo_in_stroke(cr, p.getX(), p.getY()) != 0;
}

bool CairoImageSurface::in_fill(const TPointXY0& p) {
  return cairo_in_fill(cr, p.getX(), p.getY()) != 0;
}

void CairoImageSurface::new_sub_path() {
  cairo_new_sub_path(cr);
}

void CairoImageSurface::draw_arc(const TPointXY0& centre, double radius, double angle1,
                                 double angle2) {
  cairo_arc(cr, centre.getX(), centre.getY(), radius, angle1, angle2);
}

void CairoImageSurface::draw_arc_neg(const TPointXY0& centre, double radius, double angle1,
                                     double angle2) {
  cairo_arc_negative(cr, centre.getX(), centre.getY(), radius, angle1, angle2);
}

void CairoImageSurface::draw_translate(const TPointXY0& offset) {
  cairo_translate(cr, offset.getX(), offset.getY());
}

void CairoImageSurface::draw_rotate(double angle) {
  cairo_rotate(cr, angle);
}
void CairoImageSurface::draw_scale(double sx, double sy) {
  cairo_scale(cr, sx, sy);
}
char CairoImageSurface::get_defaultCap() {
  return CAIRO_LINE_CAP_BUTT;
}
char CairoImageSurface::get_RoundCap() {
  return CAIRO_LINE_CAP_ROUND;
}
char CairoImageSurface::get_MiterJoin() {
  return CAIRO_LINE_JOIN_MITER;
}

void CairoImageSurface::set_line_join(char join) {
  // Values outside cairo's join range of miter, round and bevel fall back to miter.
  if (join < 0 || join > CAIRO_LINE_JOIN_BEVEL) join = CAIRO_LINE_JOIN_MITER;
  cairo_set_line_join(cr, static_cast<cairo_line_join_t>(join));
}

void CairoImageSurface::set_line_cap(char cap) {
  // Out-of-range caps fall back to butt, the value get_defaultCap returns.
  if (cap < 0 || cap > CAIRO_LINE_CAP_SQUARE) cap = get_defaultCap();
  cairo_set_line_cap(cr, static_cast<cairo_line_cap_t>(cap));
}

void CairoImageSurface::set_fill_rule(char rule) {
  // Only 1 selects even-odd; every other value selects winding.
  cairo_set_fill_rule(cr, rule == 1 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

void CairoImageSurface::set_line_width(float w) {
  cairo_set_line_width(cr, w);
}
void CairoImageSurface::identity_matrix() {
  cairo_identity_matrix(cr);
}

void CairoImageSurface::apply_matrix(TvgMatrix m) {
  cairo_matrix_t cm;
  // The six values go in cairo's order xx, yx, xy, yy, x0, y0, and cairo_transform multiplies them
  // onto the current transform instead of replacing it.
  cairo_matrix_init(&cm, m.Value(0), m.Value(1), m.Value(2), m.Value(3), m.Value(4), m.Value(5));
  cairo_transform(cr, &cm);
}

TPointXY CairoImageSurface::device_to_user(const TPointXY0& p) {
  double x = p.getX(), y = p.getY();
  cairo_device_to_user(cr, &x, &y);
  return TPointXY(x, y);
}

// The distance conversions leave out translation, so only scale, rotation and shear apply.
TPointXY CairoImageSurface::device_to_user_distance(const TPointXY0& d) {
  double x = d.getX(), y = d.getY();
  cairo_device_to_user_distance(cr, &x, &y);
  return TPointXY(x, y);
}

TPointXY CairoImageSurface::user_to_device(const TPointXY0& p) {
  double x = p.getX(), y = p.getY();
  cairo_user_to_device(cr, &x, &y);
  return TPointXY(x, y);
}

TPointXY CairoImageSurface::user_to_device_distance(const TPointXY0& d) {
  double x = d.getX(), y = d.getY();
  cairo_user_to_device_distance(cr, &x, &y);
  return TPointXY(x, y);
}

void CairoImageSurface::draw_fill() {
  cairo_fill(cr);
}
void CairoImageSurface::draw_stroke() {
  cairo_stroke(cr);
}

void CairoImageSurface::set_dash(const double* lengths, int count, double offset) {
  // Cairo puts the context into an error state for a negative length or an all-zero pattern, so
  // those cases, a null array and a zero count all turn dashing off: {4,2} dashes, while {0,0} and
  // {4,-1} draw solid.
  bool drawable = lengths != nullptr && count > 0;
  bool anyLength = false;
  for (int i = 0; drawable && i < count; ++i) {
    drawable = lengths[i] >= 0.0;
    anyLength = anyLength || lengths[i] > 0.0;
  }
  if (drawable && anyLength) {
    cairo_set_dash(cr, lengths, count, offset);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0.0);
  }
}

void CairoImageSurface::clip() {
  cairo_clip(cr);
}
void CairoImageSurface::reset_clip() {
  cairo_reset_clip(cr);
}
void CairoImageSurface::set_tolerance(double tolerance) {
  cairo_set_tolerance(cr, tolerance);
}

TCadRect CairoImageSurface::GetPanelRect() {
  return TCadRect(TPointXY(0, 0), TPointXY(width, height));
}

TPointXY CairoImageSurface::GetDisplaySize() {
  return TPointXY(width, height);
}

void CairoImageSurface::GetClientSize(int* w, int* h) {
  if (w != nullptr) *w = width;
  if (h != nullptr) *h = height;
}

void CairoImageSurface::flush() {
  cairo_surface_flush(surface);
}

void CairoImageSurface::set_color(unsigned int colour) {
  cairo_set_source_rgba(cr, Channel(colour, 16), Channel(colour, 8), Channel(colour, 0),
                        Channel(colour, 24));
}

unsigned int CairoImageSurface::get_BkgrdColor() {
  return background;
}

// On failure cairo returns an error surface instead of null, so ok() reports the failure and
// width, height and Pixel then give 0.
PngImage::PngImage(const std::string& path)
    : surface(cairo_image_surface_create_from_png(path.c_str())) {}

PngImage::~PngImage() {
  cairo_surface_destroy(surface);
}

bool PngImage::ok() const {
  return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}
int PngImage::width() const {
  return ok() ? cairo_image_surface_get_width(surface) : 0;
}
int PngImage::height() const {
  return ok() ? cairo_image_surface_get_height(surface) : 0;
}

unsigned int PngImage::Pixel(int x, int y) const {
  return ok() ? ReadPixel(surface, x, y) : 0;
}

void CairoImageSurface::SelectFont() {
  // The family and size are fixed and the font info passed to the text calls is ignored, so text
  // measures the same whatever font info the caller passes.
  cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 10.0);
}

TPointXY CairoImageSurface::get_textDim(std::string text, WuxFontInfo, char) {
  SelectFont();
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  double widest = 0.0;
  std::size_t start = 0;
  // Splits on '\n' and keeps the widest x_advance; the loop runs once more past a trailing
  // newline, so "ab\n" measures "ab" and "".
  while (start <= text.size()) {
    // find gives npos for the last line, min clamps it to the size, and start = size + 1 then ends
    // the loop.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    cairo_text_extents_t line;
    cairo_text_extents(cr, text.substr(start, end - start).c_str(), &line);
    widest = std::max(widest, line.x_advance);
    start = end + 1;
  }
  // Height is ascent plus descent per line, times the line count: three lines with ascent 9 and
  // descent 3 give 36.
  return TPointXY(widest, (font.ascent + font.descent) * get_TextLineCount(text));
}

void CairoImageSurface::show_text(std::string text, WuxFontInfo) {
  SelectFont();
  // The whole string is drawn as one run at the current point; newlines are not split here as they
  // are in get_textDim.
  cairo_show_text(cr, text.c_str());
}

char CairoImageSurface::get_TextStartPos() {
  return 1;
}

int CairoImageSurface::get_TextLineCount(std::string text) {
  // One more than the number of newlines: "" gives 1 and "a\nb\n" gives 3.
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace wuxtest
