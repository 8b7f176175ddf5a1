/*
 * Gives the surface interface a base body in which path, stroke, fill, transform, pattern, text
 * and display calls do nothing and return fixed values, while the system and local font lists do
 * real work. The local font list is held through a shared pointer whose deleter empties it before
 * freeing it, so the defaulted copy and assignment make every copy share one list. Font lookups go
 * through the virtual list accessors, so an override that fills the lists changes their results
 * without touching the lookup code.
 */
#include "Tvgintf.h"

#include "TDefaultEnts.h"
#include "WuxStrUtils.h"

namespace {

// Builds the list behind a shared pointer with a custom deleter: when the last surface holding it
// goes, DeleteAll runs on its items before the list itself is deleted.
std::shared_ptr<Tvgintf::FontList> NewLocalFontList() {
  return std::shared_ptr<Tvgintf::FontList>(new Tvgintf::FontList(nullptr, 0, strcode2_default()),
                                            [](Tvgintf::FontList* fonts) {
                                              fonts->DeleteAll();
                                              delete fonts;
                                            });
}

}  // namespace

Tvgintf::Tvgintf()
    : reservedStr(1, static_cast<char>(255)),
      reservedShort(-1),
      reservedByte1(-1),
      reservedByte2(-1),
      localFonts(NewLocalFontList()),
      onPath(false),
      pathStart(0.0, 0.0) {}

// Copies share localFonts through the shared pointer instead of duplicating it, so a font added or
// deleted through one copy shows in all; sysFonts is copied as a vector.
Tvgintf::Tvgintf(const Tvgintf& other) = default;
Tvgintf& Tvgintf::operator=(const Tvgintf& other) = default;
Tvgintf::~Tvgintf() = default;

bool Tvgintf::Init() {
  return true;
}
// Hands out the default drawing held by defaultEnts() without passing ownership.
WuxDrawing* Tvgintf::Drawing_Default() {
  return defaultEnts().drawing.get();
}
void Tvgintf::save_context() {}
void Tvgintf::restore_context() {}
void Tvgintf::new_path() {}
void Tvgintf::close_path() {}
void Tvgintf::set_OnPath(bool on) {
  onPath = on;
}
bool Tvgintf::OnPath() {
  return onPath;
}
bool Tvgintf::OkToDraw() {
  return true;
}
void Tvgintf::DestroySurface(void*) {}
void Tvgintf::get_current_point(TPointXY0*) {}
void Tvgintf::move_to(const TPointXY0&) {}
void Tvgintf::line_to(const TPointXY0&) {}
void Tvgintf::curve_to(const TPointXY0&, const TPointXY0&, const TPointXY0&) {}
void Tvgintf::draw_rectangle(TCadRect) {}
bool Tvgintf::in_stroke(const TPointXY0&) {
  return false;
}
bool Tvgintf::in_fill(const TPointXY0&) {
  return false;
}
void Tvgintf::new_sub_path() {}
void Tvgintf::draw_arc(const TPointXY0&, double, double, double) {}
void Tvgintf::draw_arc_neg(const TPointXY0&, double, double, double) {}
void Tvgintf::draw_translate(const TPointXY0&) {}
void Tvgintf::draw_rotate(double) {}
void Tvgintf::draw_scale(double, double) {}
char Tvgintf::get_defaultCap() {
  return 0;
}
char Tvgintf::get_RoundCap() {
  return 0;
}
char Tvgintf::get_MiterJoin() {
  return 0;
}
void Tvgintf::set_line_join(char) {}
void Tvgintf::set_line_cap(char) {}
void Tvgintf::set_fill_rule(char) {}
void Tvgintf::set_line_width(float) {}
void Tvgintf::identity_matrix() {}
void Tvgintf::apply_matrix(TvgMatrix) {}
TPointXY Tvgintf::device_to_user(const TPointXY0&) {
  return TPointXY();
}
TPointXY Tvgintf::device_to_user_distance(const TPointXY0&) {
  return TPointXY();
}
TPointXY Tvgintf::user_to_device(const TPointXY0&) {
  return TPointXY();
}
TPointXY Tvgintf::user_to_device_distance(const TPointXY0&) {
  return TPointXY();
}
void Tvgintf::draw_fill() {}
void Tvgintf::draw_stroke() {}
void Tvgintf::set_dash(const double*, int, double) {}
void Tvgintf::clip() {}
void Tvgintf::reset_clip() {}
void Tvgintf::set_tolerance(double) {}
void Tvgintf::OnPaint() {}
void Tvgintf::ImplementColorGradient(TColorGradient*) {}
void* Tvgintf::copy_path_flat() {
  return nullptr;
}
TCadRect Tvgintf::GetPanelRect() {
  return NullRect();
}
TPointXY Tvgintf::GetDisplaySize() {
  return TPointXY();
}
// Returns true, like OkToDraw and AfterDraw, so a drawing pass run against the base surface goes
// on.
bool Tvgintf::BeforeDraw(unsigned int) {
  return true;
}
bool Tvgintf::AfterDraw() {
  return true;
}
void Tvgintf::CaptureDrawing() {}
void Tvgintf::RestoreCapture() {}
void Tvgintf::ResetCapture() {}
void Tvgintf::OnResize() {}
TPointXY Tvgintf::TopLeft_client() {
  return TPointXY();
}
wxPanel_wux* Tvgintf::VgPanel() {
  return nullptr;
}
void Tvgintf::GetClientSize(int*, int*) {}
void Tvgintf::SetClientSize(int, int) {}
void Tvgintf::flush() {}
void Tvgintf::Refresh() {}
void Tvgintf::PaintImage(TImage*) {}
void Tvgintf::WakeUpIdle() {}
void* Tvgintf::SetPattern(TCadRect, const TPointXY0&) {
  return nullptr;
}
void Tvgintf::ImplementPattern(void*, double) {}
void Tvgintf::destroy_pattern(void**) {}
unsigned char* Tvgintf::get_PatternData(void*, void**, int*, int*, int*) {
  return nullptr;
}
void* Tvgintf::SetPatternFromBitmap(unsigned char*, void**, int, int, const TPointXY0&) {
  return nullptr;
}
void Tvgintf::set_color(unsigned int) {}
unsigned int Tvgintf::get_BkgrdColor() {
  // Opaque black in the 0xAARRGGBB form that set_color takes.
  return 0xFF000000u;
}
void Tvgintf::set_Transparent() {}
TPointXY Tvgintf::get_textDim(std::string, WuxFontInfo, char) {
  return TPointXY();
}
void Tvgintf::show_text(std::string, WuxFontInfo) {}
void Tvgintf::set_textStr(std::string) {}
void Tvgintf::set_TextLayout(WuxFontInfo) {}
void Tvgintf::list_SysFonts() {}
// Points at sysFonts, which list_SysFonts leaves empty here; FontList_sys gives the same vector.
std::vector<std::string>* Tvgintf::get_SysFontList() {
  return &sysFonts;
}
Tvgintf::FontList* Tvgintf::get_LocalFontList() {
  return localFonts.get();
}
short Tvgintf::TextWeight_default() {
  return 1;
}
char Tvgintf::TextStretch_default() {
  return 1;
}
std::vector<std::string>* Tvgintf::FontList_sys() {
  return &sysFonts;
}
char Tvgintf::get_TextStartPos() {
  return 1;
}
int Tvgintf::get_TextLineCount(std::string) {
  return 1;
}

// Reads through the virtual FontList_sys so an override's list is used; with three fonts, i = 3 or
// i = -1 yields get_defaultFont().
std::string Tvgintf::get_SysFont(int i) {
  const std::vector<std::string>& fonts = *FontList_sys();
  if (i < 0 || i >= static_cast<int>(fonts.size())) return get_defaultFont();
  return fonts[static_cast<std::size_t>(i)];
}

// The loop never breaks, so the last case-insensitive match wins: for {"Arial", "arial"} and name
// "ARIAL" the result is 1.
int Tvgintf::get_SysFontIndex(std::string name) {
  const std::vector<std::string>& fonts = *FontList_sys();
  int found = -1;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    if (streql_nocase(fonts[i], name)) found = static_cast<int>(i);
  }
  return found;
}

// A lookup that yields the list's default item counts as a miss, so an unknown code gives
// get_defaultFont() rather than that item's key.
std::string Tvgintf::get_LocalFont(int code) {
  FontList* fonts = get_LocalFontList();
  WuxStrCode2* font = fonts->FindFromCode(code);
  if (font == fonts->DefaultItem()) return get_defaultFont();
  return font->KeyStr();
}

// Without add, a miss returns the default item's code; with add, the name goes in with code -1 and
// whatever code AddLocalFont leaves on it comes back.
int Tvgintf::get_LocalFontIndex(std::string name, bool add) {
  FontList* fonts = get_LocalFontList();
  WuxStrCode2* font = fonts->FindFromStr(name);
  if (font == fonts->DefaultItem() && add) return AddLocalFont(name, -1);
  return font->Code();
}

int Tvgintf::AddLocalFont(std::string name, int code) {
  FontList* fonts = get_LocalFontList();
  WuxStrCode2* font = fonts->FindFromStr(name);
  if (font != fonts->DefaultItem()) return font->Code();
  // The new item is deleted here if KeyIntoList refuses it; once accepted it stays in the shared
  // list until DeleteAll empties it.
  auto* added = new WuxStrCode2();
  added->set_Code(code);
  if (!fonts->KeyIntoList(added, name, false)) {
    delete added;
    return fonts->DefaultItem()->Code();
  }
  // The code is read back from the item after insertion rather than returning the argument, so the
  // caller gets what the item holds once listed.
  return added->Code();
}

// Empties the shared list, so every copy of this surface loses its local fonts.
void Tvgintf::DeleteLocalFonts() {
  get_LocalFontList()->DeleteAll();
}

std::string Tvgintf::get_defaultFont() {
  return "Microsoft Sans Serif";
}
