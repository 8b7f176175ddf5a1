/*
 * Most surface calls are first appended to the record with their arguments and then applied to a
 * small model of a graphics context. Points are mapped to device space through the current matrix
 * as they are added, so an existing path stays where it was drawn when the matrix changes later.
 * The current point and the stroke test map them back through the inverse. save_context and
 * restore_context stack only the State, not the path. Pattern handles are heap ints that key a
 * bitmap map, counted from creation until destroy_pattern.
 */
#include "RecordingSurface.h"

#include <algorithm>
#include <cmath>

#include "GeometryTestUtils.h"
#include "TColorGradient.h"

namespace wuxtest {

namespace {

constexpr double kTwoPi = 2.0 * kPi;
// Pieces per full turn of a flattened arc, and per flattened curve.
constexpr int kArcPieces = 256;
constexpr int kCurvePieces = 64;

// Distance from p to the closest point of segment a-b: p is projected onto the line, and the
// parameter is clamped to [0,1] so ends count as ends. A zero-length segment keeps t at 0 and
// measures to a. Example: a (0,0), b (10,0), p (15,3) gives t 1.5, clamped to 1, so the distance
// to (10,0) is hypot(5,3), about 5.83.
double SegmentDistance(const TPointXY& p, const TPointXY& a, const TPointXY& b) {
  const double dx = b.getX() - a.getX(), dy = b.getY() - a.getY();
  const double len2 = dx * dx + dy * dy;
  double t = 0.0;
  if (len2 > 0.0) {
    t = ((p.getX() - a.getX()) * dx + (p.getY() - a.getY()) * dy) / len2;
    t = std::clamp(t, 0.0, 1.0);
  }
  return std::hypot(p.getX() - (a.getX() + t * dx), p.getY() - (a.getY() + t * dy));
}

// The six matrix values in index order 0..5, which is how apply_matrix records its argument.
std::vector<double> Values(const TvgMatrix& m) {
  return {m.Value(0), m.Value(1), m.Value(2), m.Value(3), m.Value(4), m.Value(5)};
}

}  // namespace

RecordingSurface::~RecordingSurface() = default;

std::vector<std::string> RecordingSurface::names() const {
  std::vector<std::string> out;
  for (const Call& c : recorded) out.push_back(c.name);
  return out;
}

std::vector<RecordingSurface::Call> RecordingSurface::callsNamed(const std::string& name) const {
  std::vector<Call> out;
  for (const Call& c : recorded) {
    if (c.name == name) out.push_back(c);
  }
  return out;
}

int RecordingSurface::count(const std::string& name) const {
  return static_cast<int>(std::count_if(recorded.begin(), recorded.end(),
                                        [&](const Call& c) { return c.name == name; }));
}

void RecordingSurface::Record(const std::string& name, std::vector<double> args, std::string text) {
  recorded.push_back({name, std::move(args), std::move(text)});
}

// Affine map with values 0..5 as a, b, c, d, e, f: x' = a x + c y + e, y' = b x + d y + f.
// Example: a = d = 2, e = 10 maps user (10,2) to device (30,4).
TPointXY RecordingSurface::ToDevice(double x, double y) const {
  const TvgMatrix& m = state.matrix;
  return TPointXY(m.Value(0) * x + m.Value(2) * y + m.Value(4),
                  m.Value(1) * x + m.Value(3) * y + m.Value(5));
}

// Inverse of ToDevice, found by removing the translation and dividing by the determinant. Example:
// a = d = 2, e = 10, device (30,4) gives x 20, y 4, det 4, so user (10,2). A singular matrix
// yields a default-constructed point instead of dividing by zero.
TPointXY RecordingSurface::ToUser(const TPointXY& device) const {
  const TvgMatrix& m = state.matrix;
  const double det = m.Value(0) * m.Value(3) - m.Value(1) * m.Value(2);
  if (det == 0.0) return TPointXY();
  const double x = device.getX() - m.Value(4), y = device.getY() - m.Value(5);
  return TPointXY((m.Value(3) * x - m.Value(2) * y) / det, (m.Value(0) * y - m.Value(1) * x) / det);
}

void RecordingSurface::AddPoint(const TPointXY& device) {
  // With no current point a fresh sub-path is started. After a close the next point opens a new
  // sub-path that begins at the closing point. Otherwise the point extends the last sub-path.
  if (!current) {
    path.push_back(SubPath{});
  } else if (path.back().closed) {
    // Drawing on after a close starts a new sub-path at the closing point.
    path.push_back(SubPath{{*current}, false});
  }
  path.back().points.push_back(device);
  current = device;
}

void RecordingSurface::save_context() {
  Record("save_context", {});
  // Only the State (matrix, width, fill rule, cap, join, colour) is stacked. The path lives in
  // device space and is not affected by a restore.
  saved.push_back(state);
}

void RecordingSurface::restore_context() {
  Record("restore_context", {});
  // An unmatched restore is still recorded but changes nothing.
  if (saved.empty()) return;
  state = saved.back();
  saved.pop_back();
}

void RecordingSurface::new_path() {
  Record("new_path", {});
  path.clear();
  current.reset();
}

void RecordingSurface::close_path() {
  Record("close_path", {});
  // Without a current point there is nothing to close. Afterwards the current point is the
  // sub-path's first point, so a following line_to starts a new sub-path there through AddPoint.
  if (!current || path.empty()) return;
  path.back().closed = true;
  current = path.back().points.front();
}

void RecordingSurface::set_OnPath(bool on) {
  // The flag is recorded as 1 or 0 and then handed to the base class.
  Record("set_OnPath", {on ? 1.0 : 0.0});
  Tvgintf::set_OnPath(on);
}

void RecordingSurface::get_current_point(TPointXY0* out) {
  Record("get_current_point", {});
  if (out == nullptr) return;
  // The current point is kept in device space, so it is reported through the current inverse
  // matrix. After a scale it therefore reads differently in user space. With no current point a
  // default point is written.
  out->CopyXY(current ? ToUser(*current) : TPointXY());
}

void RecordingSurface::move_to(const TPointXY0& p) {
  Record("move_to", {p.getX(), p.getY()});
  // Dropping the current point makes AddPoint start a new sub-path. Two move_to calls in a row
  // therefore leave a one-point sub-path.
  current.reset();
  AddPoint(ToDevice(p.getX(), p.getY()));
}

void RecordingSurface::line_to(const TPointXY0& p) {
  Record("line_to", {p.getX(), p.getY()});
  AddPoint(ToDevice(p.getX(), p.getY()));
}

void RecordingSurface::curve_to(const TPointXY0& c1, const TPointXY0& c2, const TPointXY0& end) {
  Record("curve_to", {c1.getX(), c1.getY(), c2.getX(), c2.getY(), end.getX(), end.getY()});
  // With no current point the curve starts at its first control point.
  if (!current) AddPoint(ToDevice(c1.getX(), c1.getY()));
  // The start point is taken back to user space under the current matrix, so all four control
  // points share one space.
  const TPointXY start = ToUser(*current);
  // Cubic Bezier flattened into 64 pieces; i = 64 lands exactly on end. At t = 0.5 the weights are
  // 1/8, 3/8, 3/8, 1/8.
  for (int i = 1; i <= kCurvePieces; ++i) {
    const double t = static_cast<double>(i) / kCurvePieces, u = 1.0 - t;
    const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    AddPoint(ToDevice(w0 * start.getX() + w1 * c1.getX() + w2 * c2.getX() + w3 * end.getX(),
                      w0 * start.getY() + w1 * c1.getY() + w2 * c2.getY() + w3 * end.getY()));
  }
}

void RecordingSurface::draw_rectangle(TCadRect r) {
  Record("draw_rectangle", {r.MinX(), r.MinY(), r.MaxX(), r.MaxY()});
  // A rectangle always opens its own sub-path, closed, with the corners in order min-min, max-min,
  // max-max, min-max. The current point is left at the first corner.
  current.reset();
  AddPoint(ToDevice(r.MinX(), r.MinY()));
  AddPoint(ToDevice(r.MaxX(), r.MinY()));
  AddPoint(ToDevice(r.MaxX(), r.MaxY()));
  AddPoint(ToDevice(r.MinX(), r.MaxY()));
  path.back().closed = true;
  current = path.back().points.front();
}

bool RecordingSurface::in_stroke(const TPointXY0& p) {
  Record("in_stroke", {p.getX(), p.getY()});
  const TPointXY q(p.getX(), p.getY());
  // Half the line width in user units. The tiny slack lets a point exactly at the edge count.
  // Example: width 2, segment (0,0)-(10,0), point (5,1) is at distance 1 and is inside the stroke.
  const double reach = 0.5 * state.lineWidth + 1e-9;
  for (const SubPath& sub : path) {
    std::vector<TPointXY> pts;
    // Sub-paths are compared in user space, so the width scales with the matrix as it does for a
    // real stroke. One-point sub-paths have no segment and never hit.
    for (const TPointXY& d : sub.points) pts.push_back(ToUser(d));
    if (sub.closed && pts.size() > 1) pts.push_back(pts.front());
    for (std::size_t i = 1; i < pts.size(); ++i) {
      if (SegmentDistance(q, pts[i - 1], pts[i]) <= reach) return true;
    }
  }
  return false;
}

bool RecordingSurface::in_fill(const TPointXY0& p) {
  Record("in_fill", {p.getX(), p.getY()});
  // The test point goes to device space, where the path is stored.
  const TPointXY q = ToDevice(p.getX(), p.getY());
  int winding = 0, crossings = 0;
  for (const SubPath& sub : path) {
    const std::size_t n = sub.points.size();
    // Sub-paths with fewer than three points enclose nothing.
    if (n < 3) continue;
    for (std::size_t i = 0; i < n; ++i) {
      const TPointXY& a = sub.points[i];
      // The index wraps, so every sub-path is treated as closed here, even one that was left open.
      const TPointXY& b = sub.points[(i + 1) % n];
      // Half-open test: an edge counts only if q.y lies in [lower y, upper y). A vertex on the ray
      // is then counted once, and horizontal edges are never counted.
      const bool up = a.getY() <= q.getY() && b.getY() > q.getY();
      const bool down = b.getY() <= q.getY() && a.getY() > q.getY();
      if (!up && !down) continue;
      const double x =
          a.getX() + (q.getY() - a.getY()) * (b.getX() - a.getX()) / (b.getY() - a.getY());
      // Only crossings strictly to the right of the point count; the ray runs toward +x.
      if (x <= q.getX()) continue;
      ++crossings;
      winding += up ? 1 : -1;
    }
  }
  // Example: square (0,0),(10,0),(10,10),(0,10) with q (5,5). Only the edge at x = 10 crosses to
  // the right, going up, so crossings is 1 and winding is +1: inside under both rules. Two
  // overlapping squares drawn the same way give winding 2 and crossings 2, which is inside for
  // non-zero but outside for even-odd.
  return state.fillRule == 1 ? crossings % 2 == 1 : winding != 0;
}

void RecordingSurface::new_sub_path() {
  Record("new_sub_path", {});
  current.reset();
}

void RecordingSurface::Arc(const TPointXY0& centre, double radius, double from, double to) {
  // Pieces scale with the sweep, at 256 per full turn and at least one. Example: a quarter turn
  // gives 64 pieces, 65 points. A zero sweep gives two equal points.
  const int pieces =
      std::max(1, static_cast<int>(std::ceil(std::fabs(to - from) / kTwoPi * kArcPieces)));
  // Angles and radius are in user space, so a non-uniform scale yields an ellipse in device space.
  // The first point joins the current sub-path when there is one, which links it to the arc start.
  for (int i = 0; i <= pieces; ++i) {
    const double a = from + (to - from) * i / pieces;
    AddPoint(ToDevice(centre.getX() + radius * std::cos(a), centre.getY() + radius * std::sin(a)));
  }
}

void RecordingSurface::draw_arc(const TPointXY0& centre, double radius, double angle1,
                                double angle2) {
  // After recording the angles as given, angle2 is raised by whole turns until it is not below
  // angle1, so the arc runs toward increasing angles. Example: 3π/2 to 0 becomes 3π/2 to 2π, a
  // quarter turn.
  Record("draw_arc", {centre.getX(), centre.getY(), radius, angle1, angle2});
  while (angle2 < angle1) angle2 += kTwoPi;
  Arc(centre, radius, angle1, angle2);
}

void RecordingSurface::draw_arc_neg(const TPointXY0& centre, double radius, double angle1,
                                    double angle2) {
  // The mirror of draw_arc: angle2 is lowered by whole turns until it is not above angle1, so the
  // sweep runs toward decreasing angles.
  Record("draw_arc_neg", {centre.getX(), centre.getY(), radius, angle1, angle2});
  while (angle2 > angle1) angle2 -= kTwoPi;
  Arc(centre, radius, angle1, angle2);
}

void RecordingSurface::draw_translate(const TPointXY0& offset) {
  Record("draw_translate", {offset.getX(), offset.getY()});
  state.matrix.IncorpMatrix(TvgMatrix(1, 0, 0, 1, offset.getX(), offset.getY()));
}

void RecordingSurface::draw_rotate(double angle) {
  Record("draw_rotate", {angle});
  const double c = std::cos(angle), s = std::sin(angle);
  // Matrix values c, s, -s, c: on its own this maps (1,0) to (cos, sin), so π/2 sends (1,0) to
  // (0,1).
  state.matrix.IncorpMatrix(TvgMatrix(c, s, -s, c, 0, 0));
}

void RecordingSurface::draw_scale(double sx, double sy) {
  Record("draw_scale", {sx, sy});
  state.matrix.IncorpMatrix(TvgMatrix(sx, 0, 0, sy, 0, 0));
}

// These constant queries, like get_BkgrdColor and the text queries below, are not recorded and do
// not appear in calls().
char RecordingSurface::get_defaultCap() {
  return 0;
}
char RecordingSurface::get_RoundCap() {
  return 1;
}
char RecordingSurface::get_MiterJoin() {
  return 0;
}

void RecordingSurface::set_line_join(char join) {
  Record("set_line_join", {static_cast<double>(join)});
  state.join = join;
}

void RecordingSurface::set_line_cap(char cap) {
  Record("set_line_cap", {static_cast<double>(cap)});
  state.cap = cap;
}

void RecordingSurface::set_fill_rule(char rule) {
  Record("set_fill_rule", {static_cast<double>(rule)});
  state.fillRule = rule;
}

void RecordingSurface::set_line_width(float width) {
  Record("set_line_width", {width});
  state.lineWidth = width;
}

void RecordingSurface::identity_matrix() {
  Record("identity_matrix", {});
  state.matrix.Reset();
}

void RecordingSurface::apply_matrix(TvgMatrix m) {
  // The six values are recorded before the matrix is combined into the current one.
  Record("apply_matrix", Values(m));
  state.matrix.IncorpMatrix(m);
}

TPointXY RecordingSurface::device_to_user(const TPointXY0& p) {
  Record("device_to_user", {p.getX(), p.getY()});
  return ToUser(TPointXY(p.getX(), p.getY()));
}

TPointXY RecordingSurface::device_to_user_distance(const TPointXY0& d) {
  Record("device_to_user_distance", {d.getX(), d.getY()});
  // The inverse images of the origin and of d are subtracted, so the translation cancels. Example:
  // a = d = 2, e = 10, d (4,6) gives (-3,3) minus (-5,0), which is (2,3).
  const TPointXY origin = ToUser(TPointXY(0, 0));
  const TPointXY end = ToUser(TPointXY(d.getX(), d.getY()));
  return TPointXY(end.getX() - origin.getX(), end.getY() - origin.getY());
}

TPointXY RecordingSurface::user_to_device(const TPointXY0& p) {
  Record("user_to_device", {p.getX(), p.getY()});
  return ToDevice(p.getX(), p.getY());
}

TPointXY RecordingSurface::user_to_device_distance(const TPointXY0& d) {
  Record("user_to_device_distance", {d.getX(), d.getY()});
  const TvgMatrix& m = state.matrix;
  // Only the linear part applies to a distance; e and f are left out.
  return TPointXY(m.Value(0) * d.getX() + m.Value(2) * d.getY(),
                  m.Value(1) * d.getX() + m.Value(3) * d.getY());
}

void RecordingSurface::draw_fill() {
  // Filling, like stroking, consumes the path and the current point. Nothing is painted, and the
  // state stays as it was.
  Record("draw_fill", {});
  path.clear();
  current.reset();
}

void RecordingSurface::draw_stroke() {
  Record("draw_stroke", {});
  path.clear();
  current.reset();
}

void RecordingSurface::set_dash(const double* lengths, int count, double offset) {
  // Recorded as count, offset, then the lengths. A null array or a count of 0 or less records only
  // the first two. The dash state itself is not kept.
  std::vector<double> args{static_cast<double>(count), offset};
  for (int i = 0; lengths != nullptr && i < count; ++i) args.push_back(lengths[i]);
  Record("set_dash", std::move(args));
}

void RecordingSurface::ImplementColorGradient(TColorGradient* gradient) {
  // A null gradient is recorded with no arguments, which tests can tell apart by the argument
  // count.
  if (gradient == nullptr) {
    Record("ImplementColorGradient", {});
    return;
  }
  const TPointXY p1 = gradient->getPoint(0), p2 = gradient->getPoint(1);
  Record("ImplementColorGradient", {p1.getX(), p1.getY(), p2.getX(), p2.getY()});
}

TCadRect RecordingSurface::GetPanelRect() {
  Record("GetPanelRect", {});
  // Panel and display are fixed at 500 x 500 device units from the origin.
  return TCadRect(TPointXY(0, 0), TPointXY(500, 500));
}

TPointXY RecordingSurface::GetDisplaySize() {
  Record("GetDisplaySize", {});
  return TPointXY(500, 500);
}

void RecordingSurface::GetClientSize(int* width, int* height) {
  Record("GetClientSize", {});
  if (width != nullptr) *width = 500;
  if (height != nullptr) *height = 500;
}

void* RecordingSurface::SetPattern(TCadRect bounds, const TPointXY0& offset) {
  Record("SetPattern", {bounds.MinX(), bounds.MinY(), bounds.MaxX(), bounds.MaxY(), offset.getX(),
                        offset.getY()});
  // The handle is a new int holding the live count at creation. Its address, not its value, keys
  // the bitmap, so values may repeat once patterns are destroyed.
  ++patternsAlive;
  int* handle = new int(patternsAlive);
  Bitmap& bitmap = bitmaps[handle];
  // 2 x 2 pixels at four bytes each gives 16 bytes, filled 0..15.
  bitmap = {2, 2, std::vector<unsigned char>(16)};
  for (std::size_t i = 0; i < bitmap.bytes.size(); ++i)
    bitmap.bytes[i] = static_cast<unsigned char>(i);
  return handle;
}

void RecordingSurface::ImplementPattern(void*, double angle) {
  Record("ImplementPattern", {angle});
}

void RecordingSurface::destroy_pattern(void** pattern) {
  Record("destroy_pattern", {});
  // A null pointer or a null handle is only recorded. Otherwise the handle's bitmap and int are
  // freed, and the caller's pointer is nulled so a second call through it returns here.
  if (pattern == nullptr || *pattern == nullptr) return;
  bitmaps.erase(*pattern);
  delete static_cast<int*>(*pattern);
  *pattern = nullptr;
  --patternsAlive;
}

unsigned char* RecordingSurface::get_PatternData(void* pattern, void**, int* width, int* height,
                                                 int* stride) {
  Record("get_PatternData", {});
  const auto found = bitmaps.find(pattern);
  // For an unknown handle the outputs are left untouched.
  if (found == bitmaps.end()) return nullptr;
  Bitmap& bitmap = found->second;
  if (width != nullptr) *width = bitmap.width;
  if (height != nullptr) *height = bitmap.height;
  // Four bytes per pixel with no padding: a 2 x 2 pattern has stride 8.
  if (stride != nullptr) *stride = 4 * bitmap.width;
  return bitmap.pixels != nullptr ? bitmap.pixels : bitmap.bytes.data();
}

void* RecordingSurface::SetPatternFromBitmap(unsigned char* pixels, void**, int width, int height,
                                             const TPointXY0& offset) {
  Record("SetPatternFromBitmap",
         {static_cast<double>(width), static_cast<double>(height), offset.getX(), offset.getY()});
  ++patternsAlive;
  int* handle = new int(patternsAlive);
  Bitmap& bitmap = bitmaps[handle];
  bitmap.width = width;
  bitmap.height = height;
  // Only the pointer is stored, so the caller's pixels are handed back by get_PatternData. The own
  // bytes stay empty.
  bitmap.pixels = pixels;
  return handle;
}

void RecordingSurface::set_color(unsigned int colour) {
  Record("set_color", {static_cast<double>(colour)});
  state.colour = colour;
}

unsigned int RecordingSurface::get_BkgrdColor() {
  return background;
}

void RecordingSurface::set_Transparent() {
  Record("set_Transparent", {});
  state.colour = 0;
}

TPointXY RecordingSurface::get_textDim(std::string text, WuxFontInfo font, char flag) {
  Record("get_textDim", {static_cast<double>(font.get_FontCode()), static_cast<double>(flag)},
         text);
  // Lengths are counted in chars, so each byte of a multibyte character counts as one character.
  std::size_t longest = 0, line = 0;
  for (char c : text) {
    line = c == '\n' ? 0 : line + 1;
    longest = std::max(longest, line);
  }
  // Example: "ab\ncde" has a longest line of 3 and 2 lines, giving (18, 20). Empty text gives (0,
  // 10), and a trailing line feed adds a line of height.
  return TPointXY(6.0 * static_cast<double>(longest), 10.0 * get_TextLineCount(text));
}

void RecordingSurface::show_text(std::string text, WuxFontInfo font) {
  // Only the font code and the text are recorded; the current point does not move.
  Record("show_text", {static_cast<double>(font.get_FontCode())}, text);
}

char RecordingSurface::get_TextStartPos() {
  return textStartPos;
}

int RecordingSurface::get_TextLineCount(std::string text) {
  // Example: "a\nb\n" has two line feeds and counts as 3 lines.
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace wuxtest
