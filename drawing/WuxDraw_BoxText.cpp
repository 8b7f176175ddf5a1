/*
 * Lays out and draws a label: a text at a centre, over a background rectangle and an outline that
 * share one box. Unless a box size is fixed, the box is the measured text's aspect times the
 * height and boxFactor. The drawing's zoom then scales it so it keeps its pixel size. GetExtents
 * does this layout, while DrawEnt only gives the text its centre and device height before the
 * children are drawn.
 */
#include "WuxDraw_BoxText.h"

#include "TPoint2D.h"
#include "Tvgintf.h"
#include "WuxDrawParallel.h"
#include "WuxDrawText.h"
#include "WuxDrawing.h"

namespace {

constexpr unsigned int kOpaqueBlack = 0xFF000000u;
constexpr unsigned int kOpaqueWhite = 0xFFFFFFFFu;

// The three corners of the axis-parallel rectangle from lo to hi.
bool IsRectangle(WuxDrawParallel* p, const TPointXY& lo, const TPointXY& hi) {
  // The rectangle's corners are compared as lo, (hi.x, lo.y) and hi, in that order, by exact
  // equality. Any difference leads SetBox to set the rectangle again.
  const TPointXY want[3] = {lo, TPointXY(hi.getX(), lo.getY()), hi};
  for (unsigned int i = 0; i < 3; ++i) {
    const TPointXY got = p->getPoint(i);
    if (got.getX() != want[i].getX() || got.getY() != want[i].getY()) return false;
  }
  return true;
}

}  // namespace

WuxDraw_BoxText::WuxDraw_BoxText()
    : text(new WuxDrawText()),
      background(new WuxDrawParallel()),
      outline(new WuxDrawParallel()),
      height(15),
      centre(0, 0),
      fixedBox(false),
      boxSize(0, 0),
      boxFactor(1.2) {
  typeCode = cetBoxText;
  text->set_color(kOpaqueBlack, false);
  text->set_FontCode(-3, false);
  background->set_fill(true);
  background->set_color(kOpaqueWhite, false);
  outline->set_color(kOpaqueBlack, false);
  AddEntity(background);
  AddEntity(outline);
  AddEntity(text);
}

void WuxDraw_BoxText::DrawEnt() {
  // The negative height is in device units. Set again only when it moved:
  // setting resets the extents up to the drawing.
  const TPointXY size(0, -height);
  const TPointXY c = text->centerPt(), d = text->maxdimPt();
  if (c.getX() != centre.getX() || c.getY() != centre.getY() || d.getX() != size.getX() ||
      d.getY() != size.getY()) {
    text->setpoints(centre, size, true);
  }
  WuxDrawComposite::DrawEnt();
}

bool WuxDraw_BoxText::GetExtents(TCadRect* r) {
  // Only the width-to-height ratio of this measurement is used below, so its absolute scale does
  // not matter.
  WuxFontInfo f(text->FontInfo(), -100);
  const TPointXY dim = get_vgintf()->get_textDim(text->get_textStr(), f, false);
  if (!fixedBox) {
    // A text that measures nothing high has no width either: a NaN would
    // spread into every extents that take this box in.
    const double aspect = dim.getY() != 0.0 ? dim.getX() / dim.getY() : 0.0;
    // Example: height 15, a text measuring 60 by 12 (aspect 5) and factor 1.2 give a box of 90 by
    // 18 pixels.
    boxSize.SetXY(height * aspect * boxFactor, height * boxFactor);
  }
  WuxDrawing* drawing = get_drawing();
  const double zoom = drawing != nullptr ? drawing->ZoomFactor() : 1.0;
  // Pixels become drawing units through the zoom factor. At zoom 2, a 90-pixel-wide box spans 180
  // units, 90 on each side of the centre.
  const double halfX = boxSize.getX() * zoom / 2, halfY = boxSize.getY() * zoom / 2;
  SetBox(TPointXY(centre.getX() - halfX, centre.getY() - halfY),
         TPointXY(centre.getX() + halfX, centre.getY() + halfY));
  // The background's extents now match the box just laid out.
  return background->GetExtents(r);
}

void WuxDraw_BoxText::SetBox(const TPointXY& lo, const TPointXY& hi) {
  if (!IsRectangle(background, lo, hi)) background->setRectangle(lo, hi);
  if (!IsRectangle(outline, lo, hi)) outline->setRectangle(lo, hi);
}

void WuxDraw_BoxText::set_Height(int h) {
  height = h;
}

void WuxDraw_BoxText::set_Center(const TPointXY0& p) {
  centre.CopyXY(p);
}

void WuxDraw_BoxText::SetText(std::string s) {
  text->setStr(std::move(s));
}

void WuxDraw_BoxText::OffSet(double x, bool up) {
  // x text heights in pixels, turned into a drawing distance. For down, the y sign is flipped, so
  // up and down move opposite ways.
  TPointXY d = get_vgintf()->device_to_user_distance(TPointXY(0, height * x));
  if (!up) d.setY(-d.getY());
  centre = TPoint2D(centre).MovePt(d);
}

void WuxDraw_BoxText::set_FontFamily(std::string s) {
  text->set_FontCodeFromStr(std::move(s), false);
}

void WuxDraw_BoxText::setBoxSize(const TPointXY0& p) {
  boxSize.CopyXY(p);
  // From here on GetExtents keeps this size, until UnFixedBox.
  fixedBox = true;
}

void WuxDraw_BoxText::setBoxFactor(double f) {
  boxFactor = f;
}

void WuxDraw_BoxText::UnFixedBox() {
  fixedBox = false;
}

void WuxDraw_BoxText::showOutline(bool show) {
  outline->set_hide(!show);
}
