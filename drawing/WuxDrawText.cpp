/*
 * Draws a string fitted into a box. Point 0 is the centre, point 1 the angle point, and point 2
 * the box's width and height; a negative height counts in device units and follows the zoom.
 * set_scale measures the text on the surface and ScaleToMeasure fits it to the box, caching the
 * scale until a change of text, font, flags, points or transform clears scaleValid.
 * set_Justification then places startOffset, the text's start relative to the centre. DrawEnt and
 * SetExtents2 both build on that offset and the scaled text size, turned by the angle.
 */
#include "WuxDrawText.h"

#include <cmath>

#include "TPoint2D.h"
#include "Tvgintf.h"
#include "WuxDrawing.h"
#include "WuxPlane.h"

// Shared by every text entity unless get_minPixels is overridden. smallDraw skips texts whose
// device height falls below it.
short WuxDrawText::minTextPixels = 4;

WuxDrawText::WuxDrawText()
    : WuxDrawEnt(cetText),
      centre(createPt()),
      maxDim(createPt()),
      anglePoint(createPt()),
      horzFlag(1),
      vertFlag(1),
      startOffset(new TPointXY(0, 0)),
      textDim(new TPointXY(0, 0)),
      scale(1.0),
      scaleValid(false),
      alwaysDraw(false) {}

WuxDrawText::~WuxDrawText() {
  DeletePts();
  delete startOffset;
  delete textDim;
}

double WuxDrawText::Y(double y) {
  return TPoint2D::get_FlipY() ? -y : y;
}

bool WuxDrawText::setPointPtr(unsigned int index, TPointXY0* pt) {
  switch (index) {
    case 0:
      centre = pt;
      return true;
    case 1:
      anglePoint = pt;
      return true;
    case 2:
      maxDim = pt;
      return true;
    default:
      return false;
  }
}

void WuxDrawText::DrawEnt() {
  const double a = get_angle();
  WuxDrawing* drawing = get_drawing();
  Tvgintf* surface = get_vgintf();
  TPointXY unit(1, 1), topLeft;
  double zoom = 1.0;
  // Without a drawing, the device unit stays (1,1), the top-left (0,0) and the zoom 1.
  if (drawing != nullptr) {
    unit = drawing->ConvertToDeviceDistance(TPointXY(1, 1));
    topLeft = drawing->ConvertToMapCords(surface->TopLeft_client());
    zoom = drawing->ZoomFactor();
  }
  const double s = set_scale();
  set_Justification();
  surface->save_context();
  draw_translate(*centre);
  // The start is placed while the translation to the centre holds. The matrix is then reset before
  // the gradient, rotation and scale are set, and restore_context undoes all of these.
  startPath(startPt(a));
  surface->identity_matrix();
  fix_Gradient(unit, topLeft, -a);
  surface->draw_rotate(-a);
  surface->draw_scale(s / zoom, s / zoom);
  surface->show_text(text, WuxFontInfo(*FontInfo()));
  surface->restore_context();
}

bool WuxDrawText::smallDraw() {
  if (alwaysDraw) return false;
  // This is the fitted height measured in device pixels. With the default of 4, text under 4
  // pixels high is not drawn unless alwaysDraw is set.
  const TPointXY device = get_vgintf()->user_to_device_distance(*textDim);
  return std::fabs(device.getY()) < get_minPixels();
}

short WuxDrawText::get_minPixels() {
  return minTextPixels;
}

bool WuxDrawText::SetExtents2() {
  set_scale();
  const TPointXY q1(startOffset->getX() + centre->getX(), startOffset->getY() + centre->getY());
  const char start = TextStartPos();
  // The box grows downwards from the start unless the surface starts text at position 2 and
  // vertFlag is not 2. Example with flip-y off, start position 0 and textDim (10,2): h is -2, so
  // the box runs from q1 to q1 + (10,-2) and then turns about its middle by the angle.
  const double h = start != 2 || start == vertFlag ? -Y(textDim->getY()) : Y(textDim->getY());
  const TPointXY q2(q1.getX() + textDim->getX(), q1.getY() + h);
  const TCadRect box(q1, q2);
  TPointXY mid;
  box.MidPoint(&mid);
  extents = box.Rotate(mid, get_angle());
  return true;
}

void WuxDrawText::CopyPts2(WuxDrawEnt* target, bool) {
  auto* other = dynamic_cast<WuxDrawText*>(target);
  if (other == nullptr) return;
  other->centre->CopyXY(*centre);
  other->maxDim->CopyXY(*maxDim);
  other->anglePoint->CopyXY(*anglePoint);
  other->startOffset->CopyXY(*startOffset);
  // Only the point values are copied; the text and font come through CopyOptions, and the target
  // measures again.
  other->scaleValid = false;
  other->ResetExtents();
}

WuxDrawEnt* WuxDrawText::CopyEnt() {
  return new WuxDrawText();
}

unsigned int WuxDrawText::getPtCount() {
  return 3;
}

TPointXY0* WuxDrawText::getPointPtr(unsigned int i) {
  switch (i) {
    case 0:
      return centre;
    case 1:
      return anglePoint;
    case 2:
      return maxDim;
    default:
      return &NullPt();
  }
}

void WuxDrawText::set_StartPt(const TPointXY0& p) {
  startOffset->CopyXY(p);
}

TPointXY WuxDrawText::get_PathPt(const TPointXY0&) {
  const TPointXY s = startPt(get_angle());
  // The result is relative to the centre, since startPt turns the offset about the origin; textDim
  // is added unturned.
  return TPointXY(s.getX() + textDim->getX(), s.getY() + textDim->getY());
}

bool WuxDrawText::okToDraw() {
  if (!okToUse() || get_hide()) return false;
  if (!get_ExtentsValid()) SetExtents();
  if (!get_ExtentsValid()) return false;
  // A device-unit height depends on the zoom, so the extents are worked out again at every check.
  if (maxDim->getY() < 0) SetExtents();
  return true;
}

bool WuxDrawText::ContainsPt(const TPointXY0& p, bool) {
  return GetExtents2().ContainsPt(p, containsPt_tolerance);
}

void WuxDrawText::CopyOptions(WuxDrawEnt* target) {
  WuxDrawEnt::CopyOptions(target);
  auto* other = dynamic_cast<WuxDrawText*>(target);
  if (other == nullptr) return;
  other->setStr(text);
  other->scaleValid = false;
  other->fontInfo = fontInfo;
  other->horzFlag = horzFlag;
  other->vertFlag = vertFlag;
}

void WuxDrawText::TransformEnt(TvgMatrix m, transformTypes kind) {
  WuxDrawEnt::TransformEnt(m, kind);
  if (kind == ttResize) {
    // The box size in point 2 follows only a resize, scaled by matrix entries 0 and 3. Any
    // transform invalidates the scale.
    maxDim->SetXY(maxDim->getX() * m.Value(0), maxDim->getY() * m.Value(3));
  }
  scaleValid = false;
}

WuxFontInfo* WuxDrawText::FontInfo() {
  return &fontInfo;
}

void WuxDrawText::set_FontCode(int code, bool) {
  fontInfo.set_FontCode(code);
  scaleValid = false;
}

void WuxDrawText::set_Weight(short w) {
  fontInfo.set_Weight(w);
  scaleValid = false;
}

void WuxDrawText::set_Style(FontStyle s) {
  fontInfo.set_Style(s);
  scaleValid = false;
}

void WuxDrawText::set_Stretch(char c) {
  fontInfo.set_Stretch(c);
  scaleValid = false;
  ResetExtents();
}

bool WuxDrawText::geoPt(int index) {
  return index != 2;
}

TPointXY WuxDrawText::StartPt() {
  return TPointXY(startOffset);
}

double WuxDrawText::set_scale() {
  // A device-unit (negative) height is never served from the cache, since the zoom may have
  // changed.
  if (scaleValid && maxDim->getY() > -1e-8) return scale;
  return ScaleToMeasure(get_vgintf()->get_textDim(text, WuxFontInfo(fontInfo), 0));
}

double WuxDrawText::ScaleToMeasure(TPointXY measured) {
  scale = 1.0;
  // With a zero box height the measure is zeroed, so textDim is zero and the scale stays 1. A zero
  // measured height also returns 1 without marking the scale valid, so the next call measures
  // again.
  if (std::fabs(maxDim->getY()) < 1e-8) measured.SetXY(0, 0);
  textDim->CopyXY(measured);
  if (std::fabs(measured.getY()) < 1e-8) return scale;
  const double boxHeight = getMaxY();
  const double r = std::fabs(measured.getX() / measured.getY());
  const double c = std::fabs(maxDim->getX() / boxHeight);
  if (std::fabs(c) < 1e-8) {
    scale = boxHeight / measured.getY();
  } else if (r > c) {
    scale = maxDim->getX() / measured.getX();
  } else {
    // The height in drawing units also for a device-unit height.
    scale = boxHeight / measured.getY();
  }
  scaleValid = true;
  textDim->SetXY(measured.getX() * scale, measured.getY() * scale);
  set_Justification();
  return scale;
}

void WuxDrawText::set_Justification() {
  // Example with box width 20 and text width 10: flag 0 gives x -10 (the box's left edge), 1 gives
  // -5 (centred), and 2 gives 0 (the text ends at the right edge). Other values leave x unchanged.
  switch (horzFlag) {
    case 0:
      startOffset->setX(-0.5 * maxDim->getX());
      break;
    case 1:
      startOffset->setX(-0.5 * textDim->getX());
      break;
    case 2:
      startOffset->setX(0.5 * maxDim->getX() - textDim->getX());
      break;
    default:
      break;
  }
  if (TextStartPos() == 2) {
    set_Justify_forTop();
  } else {
    set_Justify_forBottom();
  }
}

void WuxDrawText::set_Justify_forBottom() {
  switch (vertFlag) {
    case 0:
      startOffset->setY(0.5 * Y(maxDim->getY()) - Y(textDim->getY()));
      break;
    case 1:
      startOffset->setY(0.5 * Y(-textDim->getY()));
      break;
    case 2:
      startOffset->setY(0.5 * Y(maxDim->getY()));
      break;
    default:
      break;
  }
}

void WuxDrawText::set_Justify_forTop() {
  // The count is at least one because the offset is divided by it at the end. Example: vertFlag 1,
  // a height of 6, 3 lines and flip-y off give -3 / 3 = -1.
  int lines = get_vgintf()->get_TextLineCount(text);
  if (lines < 1) lines = 1;
  fontInfo.set_BottomLine(false);
  double y = startOffset->getY();
  switch (vertFlag) {
    case 0:
      y = -0.5 * Y(maxDim->getY());
      break;
    case 1:
      y = -0.5 * Y(textDim->getY());
      break;
    case 2:
      // A single line at vertFlag 2 is placed by its bottom line instead.
      if (lines > 1) {
        y = 0.5 * maxDim->getY() - Y(textDim->getY());
      } else {
        fontInfo.set_BottomLine(true);
        y = 0.5 * Y(maxDim->getY());
      }
      break;
    default:
      break;
  }
  startOffset->setY(y / lines);
}

char WuxDrawText::TextStartPos() {
  return get_vgintf()->get_TextStartPos();
}

double WuxDrawText::getMaxY() {
  const double h = maxDim->getY();
  if (h >= 0) return h;
  WuxDrawing* drawing = get_drawing();
  // Example: a height of -12 at zoom 2 gives 24.
  return (drawing != nullptr ? drawing->ZoomFactor() : 1.0) * -h;
}

void WuxDrawText::fix_Gradient(const TPointXY0& unit, const TPointXY0& topLeft, double angle) {
  if (!gradientExists() || ColorFlag() != cfGradient) return;
  // The entity's own gradient stays untouched. A copy is moved by the negated top-left, scaled by
  // the device unit about the origin, and then handed to the surface.
  TColorGradient copy;
  get_gradient()->Copy(&copy);
  for (int i = 0; i < 2; ++i) {
    copy.setPoint(i, fix_GradientPt(copy.getPoint(i), unit, topLeft, angle));
  }
  get_vgintf()->ImplementColorGradient(&copy);
}

TPointXY WuxDrawText::fix_GradientPt(const TPointXY0& pt, const TPointXY0& unit,
                                     const TPointXY0& topLeft, double angle) {
  const TPointXY moved =
      TPoint2D(pt).MovePt(TPointXY(calc_GradientX(topLeft, angle), calc_GradientY(topLeft)));
  return TPoint2D(moved).ScalePt(TPointXY(0, 0), unit);
}

double WuxDrawText::calc_GradientY(const TPointXY0& topLeft) {
  return -topLeft.getY();
}

double WuxDrawText::calc_GradientX(const TPointXY0& topLeft, double) {
  return -topLeft.getX();
}

TPointXY WuxDrawText::gradientAngleFix(double a) {
  const double s = std::sin(a), c = std::cos(a);
  const double b = s * s * 0.5 * scale * 0.15;
  double rx = b * s, ry = -b * c;
  const double k = std::pow(std::fabs(c * s), 0.725) * textDim->getY() * 0.08;
  rx += (s < 0 ? -1 : 1) * std::fabs(c) * k;
  ry += (c < 0 ? -1 : 1) * std::fabs(s) * k;
  return TPointXY(rx, ry);
}

void WuxDrawText::setStr(std::string t) {
  text = std::move(t);
  ResetExtents();
  scaleValid = false;
}

void WuxDrawText::set_anglePt(const TPointXY0& p) {
  setPoint(1, p, 0);
}

void WuxDrawText::set_angle(double a) {
  const double w = maxDim->getX();
  // The angle point lies the box width from the centre along a. Example: a 0 and width 20 give
  // centre + (20,0). With a zero width it falls on the centre.
  setPoint(1, TPointXY(centre->getX() + w * std::cos(a), centre->getY() + w * std::sin(a)), 0);
}

double WuxDrawText::get_angle() {
  // TPoint2D's angle with its flip rule, without a point handle.
  return PlaneAngle(centre->getX(), centre->getY(), anglePoint->getX(), anglePoint->getY(),
                    !TPoint2D::get_FlipY());
}

TPointXY WuxDrawText::get_midpt() {
  return TPointXY(centre);
}

void WuxDrawText::setpoints(const TPointXY0& c, const TPointXY0& dim, bool level) {
  centre->CopyXY(c);
  maxDim->CopyXY(dim);
  // level puts the angle point 100 units to the right of the centre, making the angle horizontal.
  if (level) anglePoint->SetXY(c.getX() + 100, c.getY());
  ResetExtents();
  scaleValid = false;
}

char WuxDrawText::get_horzFlag() {
  return horzFlag;
}

void WuxDrawText::set_horzFlag(char f) {
  horzFlag = f;
  scaleValid = false;
  ResetExtents();
}

char WuxDrawText::get_vertFlag() {
  return vertFlag;
}

void WuxDrawText::set_vertFlag(char f) {
  vertFlag = f;
  scaleValid = false;
  ResetExtents();
}

TPointXY WuxDrawText::centerPt() {
  return TPointXY(centre);
}

TPointXY WuxDrawText::maxdimPt() {
  return TPointXY(maxDim);
}

TPointXY WuxDrawText::anglePt() {
  return TPointXY(anglePoint);
}

TPointXY WuxDrawText::startPt(double a) {
  return PlaneRotateAbout(startOffset->getX(), startOffset->getY(), 0, 0, a,
                          !TPoint2D::get_FlipY());
}

std::string WuxDrawText::get_textStr() {
  return text;
}

void WuxDrawText::set_scaled(bool valid) {
  scaleValid = valid;
}
