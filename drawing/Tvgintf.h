#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TCadRect.h"
#include "TPointXY.h"
#include "TvgMatrix.h"
#include "TwuxKeys.h"
#include "WuxCairoExport.h"
#include "WuxFontInfo.h"
#include "WuxStrCode2ListS.h"

class WuxDrawing;
class TColorGradient;
class TImage;
class wxPanel_wux;

// The vector-graphics surface every entity draws on: a current path, stroke
// and fill, a user-space matrix, conversions between device and user space,
// colour, gradient and pattern sources, text, and the font lists. The
// application implements it over its graphics library; this base does
// nothing harmless in every operation (conversions give (0,0), hit tests
// false) except the font lists, so a surface works before a display exists.
//
// Points reach the surface already converted for flip-y. Drawings and
// patterns refer to a surface without owning it. Copies share the local font
// list; the last surface that holds it deletes it with its fonts.
class WUXCAIRO_API Tvgintf {
 public:
  using FontList = WuxStrCode2ListS<WuxStrCode2>;

  Tvgintf();
  Tvgintf(const Tvgintf& other);
  Tvgintf& operator=(const Tvgintf& other);

  virtual ~Tvgintf();
  virtual bool Init();
  // The drawing an entity without owner belongs to; null while there is no
  // default drawing.
  virtual WuxDrawing* Drawing_Default();
  virtual void save_context();
  virtual void restore_context();
  virtual void new_path();
  virtual void close_path();
  virtual void set_OnPath(bool on);
  virtual bool OnPath();
  virtual bool OkToDraw();
  virtual void DestroySurface(void* surface);
  // Writes the current point of the path, in user space.
  virtual void get_current_point(TPointXY0* out);
  virtual void move_to(const TPointXY0& p);
  virtual void line_to(const TPointXY0& p);
  virtual void curve_to(const TPointXY0& c1, const TPointXY0& c2, const TPointXY0& end);
  virtual void draw_rectangle(TCadRect r);
  virtual bool in_stroke(const TPointXY0& p);
  virtual bool in_fill(const TPointXY0& p);
  virtual void new_sub_path();
  // Angles in radians, increasing from angle1 to angle2.
  virtual void draw_arc(const TPointXY0& centre, double radius, double angle1, double angle2);
  // The same with decreasing angle.
  virtual void draw_arc_neg(const TPointXY0& centre, double radius, double angle1, double angle2);
  virtual void draw_translate(const TPointXY0& offset);
  virtual void draw_rotate(double angle);
  virtual void draw_scale(double sx, double sy);
  // Cap and join codes are the surface's own; the library only passes them on.
  virtual char get_defaultCap();
  virtual char get_RoundCap();
  virtual char get_MiterJoin();
  virtual void set_line_join(char join);
  // -1 means the surface's default cap.
  virtual void set_line_cap(char cap);
  // 1: exclusions inside a filled outline stay empty (even-odd).
  virtual void set_fill_rule(char rule);
  virtual void set_line_width(float width);
  virtual void identity_matrix();
  // Multiplies the user-space matrix by m.
  virtual void apply_matrix(TvgMatrix m);
  virtual TPointXY device_to_user(const TPointXY0& p);
  virtual TPointXY device_to_user_distance(const TPointXY0& d);
  virtual TPointXY user_to_device(const TPointXY0& p);
  virtual TPointXY user_to_device_distance(const TPointXY0& d);
  virtual void draw_fill();
  virtual void draw_stroke();
  // Lengths in user units; count 0 means a solid line.
  virtual void set_dash(const double* lengths, int count, double offset);
  virtual void clip();
  virtual void reset_clip();
  virtual void set_tolerance(double tolerance);
  virtual void OnPaint();
  virtual void ImplementColorGradient(TColorGradient* gradient);
  virtual void* copy_path_flat();
  // The display rectangle in device units.
  virtual TCadRect GetPanelRect();
  virtual TPointXY GetDisplaySize();
  virtual bool BeforeDraw(unsigned int flags);
  virtual bool AfterDraw();
  virtual void CaptureDrawing();
  virtual void RestoreCapture();
  virtual void ResetCapture();
  virtual void OnResize();
  virtual TPointXY TopLeft_client();
  virtual wxPanel_wux* VgPanel();
  virtual void GetClientSize(int* width, int* height);
  virtual void SetClientSize(int width, int height);
  virtual void flush();
  virtual void Refresh();
  virtual void PaintImage(TImage* image);
  virtual void WakeUpIdle();
  // A repeating pattern of what is drawn inside bounds, shifted by offset;
  // its handle, released through destroy_pattern.
  virtual void* SetPattern(TCadRect bounds, const TPointXY0& offset);
  virtual void ImplementPattern(void* pattern, double angle);
  // Releases the handle and nulls it.
  virtual void destroy_pattern(void** pattern);
  virtual unsigned char* get_PatternData(void* pattern, void** surface, int* width, int* height,
                                         int* stride);
  virtual void* SetPatternFromBitmap(unsigned char* pixels, void** surface, int width, int height,
                                     const TPointXY0& offset);
  // 0xAARRGGBB.
  virtual void set_color(unsigned int colour);
  virtual unsigned int get_BkgrdColor();
  // Makes further drawing invisible (hit testing).
  virtual void set_Transparent();
  // Width and height of the text in user units.
  virtual TPointXY get_textDim(std::string text, WuxFontInfo font, char flag);
  virtual void show_text(std::string text, WuxFontInfo font);
  virtual void set_textStr(std::string text);
  virtual void set_TextLayout(WuxFontInfo font);
  // Fills the system font names.
  virtual void list_SysFonts();
  virtual std::vector<std::string>* get_SysFontList();
  virtual FontList* get_LocalFontList();
  virtual short TextWeight_default();
  virtual char TextStretch_default();
  virtual std::vector<std::string>* FontList_sys();
  virtual char get_TextStartPos();
  virtual int get_TextLineCount(std::string text);
  // The i-th system font; the default font outside the list.
  virtual std::string get_SysFont(int i);
  // The index of the last system font of that name in any letter case; -1.
  virtual int get_SysFontIndex(std::string name);
  // The local font of that code; the default font when none has it.
  virtual std::string get_LocalFont(int code);
  // The code of the local font of that name in any letter case; a new name
  // is added when add is set, else the default item's code.
  virtual int get_LocalFontIndex(std::string name, bool add);
  // Adds the name with the code (a code below 0 gets the lowest free one)
  // unless it is there; the name's code.
  virtual int AddLocalFont(std::string name, int code);
  virtual void DeleteLocalFonts();
  virtual std::string get_defaultFont();

  // The drawing point of the last path start of an entity.
  TPointXY PathStart() const { return pathStart; }
  void set_PathStart(const TPointXY0& p) { pathStart = p; }

  // (0,0).
  static TPointXY& NullPt();

 protected:
  std::string reservedStr;
  std::int16_t reservedShort;
  std::int8_t reservedByte1;
  std::int8_t reservedByte2;
  std::vector<std::string> sysFonts;
  std::shared_ptr<FontList> localFonts;
  bool onPath;
  TPointXY pathStart;
};
