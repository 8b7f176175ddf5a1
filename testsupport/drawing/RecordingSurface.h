#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Tvgintf.h"

namespace wuxtest {

// A drawing surface for tests. It records every call with its arguments in
// order, and keeps enough real state to answer like a graphics library: a
// user-space matrix (user to device) with a save stack and its inverse for
// the conversions, the current path in device space (so the current point
// stays where it was drawn when the matrix changes), line width and fill
// rule for the hit tests, counted pattern handles and a deterministic text
// measure. The panel is 500 x 500 device units at (0,0).
class RecordingSurface : public Tvgintf {
 public:
  struct Call {
    std::string name;
    std::vector<double> args;
    std::string text;
  };

  RecordingSurface() = default;
  RecordingSurface(const RecordingSurface&) = delete;
  RecordingSurface& operator=(const RecordingSurface&) = delete;
  ~RecordingSurface() override;

  // ---- What was called --------------------------------------------------
  const std::vector<Call>& calls() const { return recorded; }
  std::vector<std::string> names() const;
  // The calls of one name, in order.
  std::vector<Call> callsNamed(const std::string& name) const;
  int count(const std::string& name) const;
  void clear() { recorded.clear(); }

  // ---- State a test sets or reads --------------------------------------
  void set_Background(unsigned int colour) { background = colour; }
  void set_TextStartPos(char pos) { textStartPos = pos; }
  const TvgMatrix& matrix() const { return state.matrix; }
  std::size_t savedDepth() const { return saved.size(); }
  float lineWidth() const { return state.lineWidth; }
  char fillRule() const { return state.fillRule; }
  unsigned int colour() const { return state.colour; }
  // Pattern handles made and not yet destroyed.
  int livePatterns() const { return patternsAlive; }
  // Sub-paths of the current path, device space.
  std::size_t subPathCount() const { return path.size(); }

  // ---- The surface ------------------------------------------------------
  void save_context() override;
  void restore_context() override;
  void new_path() override;
  void close_path() override;
  void set_OnPath(bool on) override;
  void get_current_point(TPointXY0* out) override;
  void move_to(const TPointXY0& p) override;
  void line_to(const TPointXY0& p) override;
  void curve_to(const TPointXY0& c1, const TPointXY0& c2, const TPointXY0& end) override;
  void draw_rectangle(TCadRect r) override;
  // Within half the line width of the path (its closing segments included
  // for closed sub-paths), measured in user space.
  bool in_stroke(const TPointXY0& p) override;
  // Inside the path by the fill rule: 1 even-odd, any other non-zero winding.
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
  // Records the two gradient points: x1, y1, x2, y2.
  void ImplementColorGradient(TColorGradient* gradient) override;
  TCadRect GetPanelRect() override;
  TPointXY GetDisplaySize() override;
  void GetClientSize(int* width, int* height) override;
  void* SetPattern(TCadRect bounds, const TPointXY0& offset) override;
  void ImplementPattern(void* pattern, double angle) override;
  void destroy_pattern(void** pattern) override;
  // get_PatternData hands out a pattern's pixels, four bytes a pixel: for a
  // bitmap pattern the pixels it was made from (which the caller keeps
  // alive and which must hold 4 x width x height bytes), for a pattern made
  // from a drawing a 2 x 2 bitmap of bytes 0, 1, 2, ...; null for an
  // unknown handle.
  unsigned char* get_PatternData(void* pattern, void** surface, int* width, int* height,
                                 int* stride) override;
  void* SetPatternFromBitmap(unsigned char* pixels, void** surface, int width, int height,
                             const TPointXY0& offset) override;
  void set_color(unsigned int colour) override;
  unsigned int get_BkgrdColor() override;
  void set_Transparent() override;
  // 6 user units wide per character of the longest line, 10 high per line.
  TPointXY get_textDim(std::string text, WuxFontInfo font, char flag) override;
  void show_text(std::string text, WuxFontInfo font) override;
  char get_TextStartPos() override;
  // One more than the line feeds.
  int get_TextLineCount(std::string text) override;

 private:
  struct State {
    TvgMatrix matrix;
    float lineWidth = 1.0f;
    char fillRule = 0;
    char cap = -1;
    char join = -1;
    unsigned int colour = 0xFF000000u;
  };
  struct SubPath {
    std::vector<TPointXY> points;
    bool closed = false;
  };

  void Record(const std::string& name, std::vector<double> args, std::string text = {});
  TPointXY ToDevice(double x, double y) const;
  TPointXY ToUser(const TPointXY& device) const;
  // Adds a device point to the current sub-path, starting one at it when
  // there is no current point.
  void AddPoint(const TPointXY& device);
  void Arc(const TPointXY0& centre, double radius, double from, double to);

  std::vector<Call> recorded;
  State state;
  std::vector<State> saved;
  std::vector<SubPath> path;
  std::optional<TPointXY> current;
  unsigned int background = 0xFFFFFFFFu;
  char textStartPos = 1;
  int patternsAlive = 0;
  struct Bitmap {
    int width;
    int height;
    std::vector<unsigned char> bytes;
    unsigned char* pixels = nullptr;
  };
  std::map<const void*, Bitmap> bitmaps;
};

}  // namespace wuxtest
