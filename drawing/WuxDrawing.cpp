/*
 * Holds the top level of a drawing. It keeps an ordered list of named layers and the surface it
 * draws on. It also keeps the zoom factor linking device units to drawing units, plus a dash list,
 * a cell grid and a drill queue for picking. Draw_drawing draws the layers in three passes by z
 * type. Picking walks the displayed layers from last to first, with a tolerance derived from the
 * zoom. Zoom and pan act on the surface's matrix and keep zoomFactor in step with it. Walks over
 * the layers go through ForEachLayer, which tolerates layers being deleted or added while it runs.
 */
#include "WuxDrawing.h"

#include <algorithm>
#include <cmath>

#include "TDefaultEnts.h"
#include "TDrawCells.h"
#include "TPoint2D.h"
#include "Tvgintf.h"
#include "WuxPickIndex.h"

namespace {

// TPoint2D::Convert without a point handle, which copies its point on the
// heap.
TPointXY Converted(const TPointXY0& p) {
  // Under flip-y the y is negated; x is kept as it is.
  return TPointXY(p.getX(), TPoint2D::get_FlipY() ? -p.getY() : p.getY());
}

struct BasicColor {
  const char* name;
  unsigned char r, g, b;
};

constexpr BasicColor kBasicColors[] = {{"white", 255, 255, 255}, {"black", 0, 0, 0},
                                       {"red", 255, 0, 0},       {"green", 0, 255, 0},
                                       {"blue", 0, 0, 255},      {"magenta", 255, 0, 255},
                                       {"cyan", 0, 255, 255},    {"yellow", 255, 255, 0},
                                       {"gray", 127, 127, 127},  {"orange", 255, 127, 0}};

}  // namespace

WuxDrawing::WuxDrawing(Tvgintf* surface, TMessenger0* messenger_)
    : layerList(new TLayerList()),
      dashList(nullptr),
      vgintf(surface),
      drawCells(nullptr),
      zoomFactor(1.0),
      defaultWidth(-1.5f),
      defaultWidth2(-1.5f),
      messenger(messenger_),
      drawn(false),
      refreshNeeded(false),
      noSmall(false),
      basicColors(nullptr) {
  typeCode = cetDrawing;
  fontInfo.set_Style(FontStyle(0));
  fontInfo.set_Weight(200);
  SetBasicColors();
  basicColors = BasicColors();
  // Starts on a 500-unit square. ZoomRect leaves the view alone while the panel has no size.
  ZoomRect(TCadRect(TPointXY(0, 0), TPointXY(500, 500)));
  drawCells = new TDrawCells();
  drawCells->set_ownerEnt(this);
  drawCells->CellData()->set_InfinExtents(true);
  dashList = new DashListType(nullptr, 1, &defaultEnts().dashDefault);
}

WuxDrawing::~WuxDrawing() {
  // Every layer is deleted before the list that holds them.
  layerList->DeleteEveryLayer();
  delete layerList;
  layerList = nullptr;
  delete drawCells;
  dashList->DeleteAll();
  delete dashList;
  drillList.ClearQue();
}

template <class F>
void WuxDrawing::ForEachLayer(F f) {
  WuxLayer_name* name = layerList->GetFirst();
  while (name != nullptr) {
    // The id is copied before f runs, because f may delete this layer together with its name.
    const std::string id = name->LayerID();
    if (WuxLayer* layer = name->Layer()) f(layer);
    // Found again by its name: f may have deleted or added layers, this one
    // too. Without it the search stops at the name that follows.
    WuxLayer_name* at = nullptr;
    name = layerList->SearchList(id, &at, nullptr) ? at->NextLayer() : at;
  }
}

WuxDrawEnt* WuxDrawing::CopyEnt() {
  // A new drawing on the same surface and messenger; no layers or settings are copied here.
  return new WuxDrawing(vgintf, messenger);
}

TMessenger0* WuxDrawing::MessProc() {
  // When no messenger was given, NoMessenger answers, so callers never get null.
  return messenger != nullptr ? messenger : &NoMessenger;
}

void WuxDrawing::ImplementColor() {
  // The colour follows the background, through get_color.
  get_vgintf()->set_color(get_color());
}

Tvgintf* WuxDrawing::get_vgintf() {
  // Without a surface of its own, the shared default surface is used.
  return vgintf != nullptr ? vgintf : defaultEnts().surface.get();
}

WuxLayer* WuxDrawing::get_layer() {
  return nullptr;
}

WuxDrawing* WuxDrawing::get_drawing() {
  return this;
}

unsigned int WuxDrawing::get_color() {
  // Opaque white on a black background, opaque black otherwise.
  return BlackBkgrnd() ? 0xFFFFFFFFu : 0xFF000000u;
}

void WuxDrawing::set_colorFlag(TColorFlag, bool) {}

bool WuxDrawing::IsDrawing() {
  return true;
}

void WuxDrawing::deleteEnts(bool) {
  DeleteAllLayers();
}

WuxDrawEnt* WuxDrawing::get_firstEnt() {
  return get_firstLayer();
}

int WuxDrawing::EntCount() {
  return get_LayerCount();
}

// Entities go into layers, never straight into the drawing: this and InsertEntity always refuse.
bool WuxDrawing::AddEntity(WuxDrawEnt*) {
  return false;
}

bool WuxDrawing::InsertEntity(WuxDrawEnt*, WuxDrawEnt*) {
  return false;
}

WuxDrawEnt* WuxDrawing::GetEntity_extents(const TPointXY0& p, WuxDrawEnt* start) {
  // Each failed round doubles the pick width, so rounds 1 to 3 try 1x, 2x and 4x the width. Round
  // 2 also tries with fill. The width is restored afterwards, and the layers' extents are searched
  // as the last resort.
  const int savedWidth = containsPt_width;
  WuxDrawEnt* found = nullptr;
  for (int round = 1; round <= 3 && found == nullptr; ++round) {
    found = GetEntity(p, false, start);
    if (found == nullptr && round == 2) found = GetEntity(p, true, start);
    if (found == nullptr) containsPt_width *= 2;
  }
  containsPt_width = savedWidth;
  return found != nullptr ? found : GetEntity_extents2(p, start);
}

WuxDrawEnt* WuxDrawing::GetEntity(const TPointXY0& p, bool fill_, WuxDrawEnt* start) {
  // The tolerance is worked out again from the current zoom and width before each search.
  Calc_ContainsPt_tolerance();
  if (start != nullptr) {
    // A start entity is added to the drill queue; a pick without one empties the queue.
    drillList.AddQue(start);
  } else {
    drillList.ClearQue();
  }
  return GetEntity2(p, fill_, start);
}

TColorFlag WuxDrawing::get_colorFlag() {
  return cfOwnColor;
}

TLayerList* WuxDrawing::get_LayerList() {
  return layerList;
}

void WuxDrawing::set_LayerList(TLayerList* list) {
  layerList = list;
}

TDrawCells* WuxDrawing::DrawCells() {
  return drawCells;
}

WuxLayer* WuxDrawing::CreateLayer() {
  return new WuxLayer();
}

void WuxDrawing::CompressLayer(WuxLayer* source, WuxLayer* target) {
  // next is read before AddEntity, as adding e to target can change its links.
  if (source == nullptr || target == nullptr || source == target) return;
  WuxDrawEnt* next = nullptr;
  for (WuxDrawEnt* e = source->get_firstEnt(); e != nullptr; e = next) {
    next = e->NextEnt();
    target->AddEntity(e);
  }
}

bool WuxDrawing::Draw2_drawing(TCadRect window) {
  displayed = nullptr;
  WuxPickIndex::NoteChange();
  // The passes run below, normal, then above, so each z type is drawn over the lower ones. Draw3
  // always returns true, so this does too.
  const bool below = Draw3(window, WuxLayer::zBelow);
  const bool normal = Draw3(window, WuxLayer::zNormal);
  const bool above = Draw3(window, WuxLayer::zAbove);
  return below && normal && above;
}

bool WuxDrawing::Draw3(TCadRect window, int ztype) {
  ForEachLayer([&](WuxLayer* layer) {
    // Layers of other z types are passed over in this pass.
    if (layer->get_ztype() == ztype) DrawOneLayer(layer, window);
  });
  return true;
}

void WuxDrawing::Calc_ContainsPt_tolerance() {
  // Example: zoom 2 and width 3 give a tolerance of 6.
  containsPt_tolerance = zoomFactor * containsPt_width;
}

void WuxDrawing::set_vgintf(Tvgintf* surface) {
  vgintf = surface;
}

void WuxDrawing::Reset() {
  DeleteAllLayers();
  ZoomReset();
  // The layers, the zoom and the cell grid's data are cleared; dashes, fonts and colours stay.
  drawCells->CellData()->Reset();
}

bool WuxDrawing::Draw_drawing(TCadRect window) {
  BeforeDraw(window.Convert());
  get_vgintf()->set_OnPath(false);
  const bool drawnAll = Draw2_drawing(window);
  AfterDraw();
  return drawnAll;
}

void WuxDrawing::DrawOneLayer(WuxLayer* layer, TCadRect window) {
  if (layer != nullptr) layer->DrawLayer(window);
}

void WuxDrawing::SetLineWidth(float w) {
  // A width within 1e-8 of zero takes the default. A negative width is in device units and becomes
  // drawing units: -1.5 at zoom 2 gives 3.
  if (std::fabs(w) < 1e-8f) w = defaultWidth;
  if (w < 0.0f) w = static_cast<float>(-zoomFactor) * w;
  get_vgintf()->set_line_width(w);
}

float WuxDrawing::getGreaterWidth(float a, float b) {
  const auto drawingUnits = [this](float w) {
    return w < 0.0f ? static_cast<float>(-zoomFactor) * w : w;
  };
  // Both widths are compared in drawing units: at zoom 2, -1.5 counts as 3 and so beats 2.
  return std::max(drawingUnits(a), drawingUnits(b));
}

bool WuxDrawing::BlackBkgrnd() {
  return ColorBlack(BackgrndColor());
}

unsigned int WuxDrawing::BackgrndColor() {
  return get_vgintf()->get_BkgrdColor();
}

float WuxDrawing::DefaultWidth() {
  return defaultWidth;
}

void WuxDrawing::set_DefaultWidth(float w) {
  defaultWidth = w;
}

float WuxDrawing::DefaultWidth2() {
  return defaultWidth2;
}

void WuxDrawing::ZoomRect(TCadRect r) {
  const TCadRect display = GetDisplayRect();
  // A panel without size gives no factor: the view stays as it is.
  if (!(display.Width() > 1e-8) || !(display.Height() > 1e-8)) return;
  const float fx = static_cast<float>(r.Width() / display.Width());
  const float fy = static_cast<float>(r.Height() / display.Height());
  // The larger ratio wins, so all of r fits. Example: r 1000 by 500 on a 500 by 500 panel gives 2.
  const float factor = std::max(fx, fy);
  // A factor that is infinite, NaN or near zero, or whose reciprocal is near zero, would spoil the
  // scale below, so the view is kept.
  if (!std::isfinite(factor) || std::fabs(factor) <= 1e-8f || std::fabs(1.0f / factor) <= 1e-8f) {
    return;
  }
  // Factor and matrix are reset first, because ZoomTo multiplies into both.
  zoomFactor = 1.0;
  get_vgintf()->identity_matrix();
  TPointXY centre;
  r.MidPoint(&centre);
  ZoomTo(factor, centre);
}

void WuxDrawing::ZoomTo(double factor, const TPointXY0& centre) {
  // The surface is scaled by the inverse while zoomFactor multiplies up; two ZoomTo(2) calls give
  // factor 4. The pan then puts the centre at the panel's middle.
  get_vgintf()->draw_scale(1.0 / factor, 1.0 / factor);
  zoomFactor *= factor;
  PanTo(centre);
}

void WuxDrawing::PanBy(const TPointXY0& d) {
  // The distance is adjusted for flip-y before the translation, and a refresh is marked.
  get_vgintf()->draw_translate(Converted(d));
  Refresh();
}

void WuxDrawing::ZoomByFactor(double f) {
  // Factors below 1e-8, zero and negatives included, are ignored.
  if (f < 1e-8) return;
  ZoomTo(f, MidPt());
}

void WuxDrawing::PanTo(const TPointXY0& p) {
  const TPointXY mid = MidPt();
  PanBy(TPointXY(mid.getX() - p.getX(), mid.getY() - p.getY()));
}

double WuxDrawing::ZoomFactor() {
  return zoomFactor;
}

void WuxDrawing::set_ZoomFactor(double z) {
  zoomFactor = z;
}

void WuxDrawing::ZoomReset() {
  // After this, drawing units equal device units again.
  zoomFactor = 1.0;
  get_vgintf()->identity_matrix();
}

void WuxDrawing::ZoomExtents() {
  TCadRect r;
  // Failed or invalid extents leave the view as it is.
  if (GetExtents(&r) && r.valid()) ZoomRect(r);
}

TPointXY WuxDrawing::MidPt() {
  const TCadRect display = GetDisplayRect();
  return ConvertToMapCords(TPointXY(display.Width() / 2, display.Height() / 2));
}

TCadRect WuxDrawing::CurrentWindow() {
  const TCadRect display = GetDisplayRect();
  TCadRect window;
  window.SetPoints(ConvertToMapCords(display.MinPtVal()), ConvertToMapCords(display.MaxPtVal()));
  return window;
}

TPointXY WuxDrawing::ConvertToMapCords(const TPointXY0& p) {
  // Device to user first, then flip-y. ConvertToDeviceCords applies the two in the reverse order.
  return Converted(get_vgintf()->device_to_user(p));
}

TPointXY WuxDrawing::ConvertToMapDistance(const TPointXY0& p) {
  return get_vgintf()->device_to_user_distance(p);
}

TPointXY WuxDrawing::ConvertToDeviceCords(const TPointXY0& p) {
  return get_vgintf()->user_to_device(Converted(p));
}

TPointXY WuxDrawing::ConvertToDeviceDistance(const TPointXY0& p) {
  return get_vgintf()->user_to_device_distance(p);
}

bool WuxDrawing::get_FlipY() {
  return TPoint2D::get_FlipY();
}

void WuxDrawing::set_FlipY(bool on) {
  TPoint2D::set_FlipY(on);
}

void WuxDrawing::SetFillRule(char rule) {
  get_vgintf()->set_fill_rule(rule);
}

double WuxDrawing::get_tolerance() {
  // Ten times the point distance tolerance.
  return TPoint2D::get_distTolerance(false) * 10;
}

void WuxDrawing::SetColors() {
  SetBasicColors();
}

void WuxDrawing::SetBasicColors() {
  TwuxListS<TwuxColorName, std::string>* list = BasicColors();
  if (list == nullptr) return;
  for (const BasicColor& c : kBasicColors) {
    auto* named = new TwuxColorName();
    named->color.set_byRGB(c.r, c.g, c.b, 255);
    // A name already in the list keeps its entry, and the new one is freed.
    if (!list->KeyIntoList(named, c.name, false)) delete named;
  }
}

bool WuxDrawing::AddLayer2(WuxLayer* layer, std::string name, bool replace) {
  // The shared default layer can never join a drawing.
  if (layer == nullptr || layer == &defaultEnts().layer) return false;
  // A layer named in another drawing stays there: its name is that list's.
  WuxLayer_name* key = layer->LayerName();
  if (key != nullptr && key->inList() && layer->get_drawing() != this) return false;
  layer->set_ownerEnt(this);
  if (!layer->set_LayerID(std::move(name), replace)) return false;
  ResetExtents();
  return true;
}

bool WuxDrawing::DeleteLayer(std::string name, bool keep) {
  WuxLayer* layer = layerList->FindLayer(name);
  const bool deleted = layerList->DeleteOne(name, keep);
  // The layer is looked up before the delete, while its name still finds it. With keep, it is also
  // dropped from the displayed layers.
  if (deleted && keep) DropDisplayed(layer);
  ResetExtents();
  Refresh();
  return deleted;
}

void WuxDrawing::DeleteAllLayers() {
  ForEachLayer([&](WuxLayer* layer) {
    // Layers marked noDelete survive. Each deletion resets the extents and marks a refresh.
    if (!layer->get_noDelete()) DeleteLayer(layer->get_LayerID(), false);
  });
}

void WuxDrawing::ClearAllLayers() {
  ForEachLayer([&](WuxLayer* layer) {
    if (!layer->get_noDelete()) layer->deleteEnts(true);
  });
}

WuxLayer* WuxDrawing::get_firstLayer() {
  WuxLayer_name* first = layerList != nullptr ? layerList->GetFirst() : nullptr;
  return first != nullptr ? first->Layer() : nullptr;
}

WuxLayer* WuxDrawing::get_Layer(std::string name, bool create) {
  if (WuxLayer* layer = layerList->FindLayer(name)) return layer;
  // A missing layer without create gives the shared default layer, never null, and callers compare
  // against it. A layer that cannot be added is freed and gives the same answer.
  if (!create) return &defaultEnts().layer;
  WuxLayer* layer = CreateLayer();
  if (AddLayer2(layer, std::move(name), false)) return layer;
  delete layer;
  return &defaultEnts().layer;
}

int WuxDrawing::get_LayerCount() {
  return layerList != nullptr ? static_cast<int>(layerList->GetCount()) : 0;
}

void WuxDrawing::CompressLayers(WuxLayer* target, bool viaCopy) {
  ForEachLayer([&](WuxLayer* layer) {
    if (layer->get_temp() || layer->get_hide()) return;
    WuxLayer* source = layer;
    if (viaCopy) {
      // With viaCopy, each layer is first copied into the single tempCopy layer, and that copy is
      // what goes into target. If tempCopy cannot be made, the layer is skipped.
      WuxLayer* tempCopy = get_Layer("tempCopy", true);
      if (tempCopy == &defaultEnts().layer) return;
      layer->CopyLayer(tempCopy, true);
      source = tempCopy;
    }
    CompressLayer(source, target);
  });
}

Tvgintf::FontList* WuxDrawing::FontList() {
  return get_vgintf()->get_LocalFontList();
}

int WuxDrawing::get_FontCodeFromStr(std::string name) {
  return get_vgintf()->get_LocalFontIndex(std::move(name), false);
}

std::string WuxDrawing::get_FontStrFromCode(int code) {
  return get_vgintf()->get_LocalFont(code);
}

bool WuxDrawing::DeleteFont(std::string name) {
  return FontList()->DeleteOne(std::move(name), false);
}

void WuxDrawing::Refresh() {
  // Only marks the need; nothing is redrawn here.
  refreshNeeded = true;
}

TCadRect WuxDrawing::GetDisplayRect() {
  return get_vgintf()->GetPanelRect();
}

bool WuxDrawing::writeSurface(std::string) {
  return false;
}
void WuxDrawing::BeforeDraw(TCadRect) {}
void WuxDrawing::AfterDraw() {}

void WuxDrawing::CaptureDrawing() {
  get_vgintf()->CaptureDrawing();
}

void WuxDrawing::RestoreCapture() {
  get_vgintf()->RestoreCapture();
}

WuxDrawEnt* WuxDrawing::GetEntity2(const TPointXY0& p, bool fill_, WuxDrawEnt* start) {
  // The negative width is taken as device units, so the pick width is scaled by the zoom as in
  // SetLineWidth.
  SetLineWidth(static_cast<float>(-containsPt_width));
  use_containsPtWidth = true;
  WuxDrawEnt* found = nullptr;
  // Layers are tried from the last displayed back to the first. A layer is searched only when it
  // is selectable and its extents, widened by the tolerance, hold p.
  for (WuxDrawEnt* l = lastDisplayed(); l != nullptr && found == nullptr; l = prevDisplayed(l)) {
    auto* layer = static_cast<WuxLayer*>(l);
    if (!layer->GetExtents2().ContainsPt(p, containsPt_tolerance) || !layer->Selectable()) continue;
    found = layer->GetEntity_comp(p, fill_, &start);
  }
  use_containsPtWidth = false;
  return found;
}

WuxDrawEnt* WuxDrawing::GetEntity_extents2(const TPointXY0& p, WuxDrawEnt* start) {
  for (WuxDrawEnt* l = lastDisplayed(); l != nullptr; l = prevDisplayed(l)) {
    auto* layer = static_cast<WuxLayer*>(l);
    // Unlike GetEntity2, the extents are tested with no tolerance.
    if (!layer->GetExtents2().ContainsPt(p, 0) || !layer->Selectable()) continue;
    if (WuxDrawEnt* found = layer->GetEntity_extents(p, start)) return found;
  }
  return nullptr;
}

TObjQueueS<WuxDrawEnt>* WuxDrawing::DrillList() {
  return &drillList;
}

void WuxDrawing::PreviousZoom() {}
void WuxDrawing::RedoZoom() {}

WuxDrawing::DashListType* WuxDrawing::DashList() {
  return dashList;
}

TDashPattern* WuxDrawing::GetDashFromName(std::string name) {
  return dashList->FindFromStr(std::move(name));
}

TDashPattern* WuxDrawing::GetDashFromCode(int code) {
  return dashList->FindFromCode(code);
}

WuxPattern* WuxDrawing::CreatePattern(WuxLayer*) {
  // The pattern calls of a plain drawing keep nothing: they answer with the null pattern, null,
  // false, true or 0.
  return Pattern_Null();
}
bool WuxDrawing::AddPattern(WuxPattern*, std::string, bool) {
  return false;
}
WuxPattern* WuxDrawing::FirstPattern() {
  return nullptr;
}
WuxPattern* WuxDrawing::get_PatternFromStr(std::string) {
  return Pattern_Null();
}
WuxPattern* WuxDrawing::get_PatternFromCode(int) {
  return Pattern_Null();
}
void WuxDrawing::DeletePatterns(bool) {}
bool WuxDrawing::DeletePattern(std::string, bool) {
  return true;
}
int WuxDrawing::MinPatternCode() {
  return 0;
}
int WuxDrawing::GetPatternCode() {
  return 0;
}

bool WuxDrawing::CopyDrawing(WuxDrawing* target, bool deleteFirst, bool skipHidden) {
  // Copying into null or into itself is refused.
  if (target == nullptr || target == this) return false;
  if (deleteFirst) target->DeleteAllLayers();
  // The drawing's own parameters only: the setters of a composite would
  // reach every layer of the target, and a composite copy would first clear
  // the target's layers.
  target->width = width;
  target->fill = fill;
  target->capStyle = capStyle;
  target->joinStyle = joinStyle;
  target->dashes = dashes;
  target->hide = hide;
  WuxPickIndex::NoteChange();
  target->selectable = selectable;
  target->fontInfo = fontInfo;
  target->drawingText = drawingText;
  target->defaultWidth = defaultWidth;
  target->defaultWidth2 = defaultWidth2;
  target->noSmall = noSmall;
  CopyMatrix(target, false);
  ForEachLayer([&](WuxLayer* layer) {
    // Temporary layers are never copied; hidden ones are copied unless skipHidden.
    if (layer->get_temp() || (skipHidden && layer->get_hide())) return;
    WuxLayer* targetLayer = target->get_Layer(layer->get_LayerID(), true);
    // Target layers are found or made by name, so layers of the same name merge. A layer that
    // cannot be made is skipped.
    if (targetLayer != &defaultEnts().layer) layer->CopyLayer(targetLayer, deleteFirst);
  });
  target->ResetExtents();
  return true;
}

void WuxDrawing::set_NoSmall(bool on) {
  noSmall = on;
}

bool WuxDrawing::NoSmall() {
  return noSmall;
}
