/*
 * Layers and their names point at each other. A WuxLayer_name is the keyed list entry that owns
 * its layer, and TLayerList is the keyed list of names. Each layer reaches its siblings through
 * its own name's links. Whichever side is deleted first clears the other's back pointer, so
 * neither deletes the other twice. DrawLayer marks the layer displayed in its drawing's chain,
 * then pushes each entity that lies inside the window and draws.
 */
#include "WuxLayer.h"

#include "TwuxList_base2.h"
#include "WuxDrawing.h"
#include "WuxPickIndex.h"

// ---- WuxLayer_name -------------------------------------------------------------

WuxLayer_name::WuxLayer_name(WuxLayer* layer_) : layer(layer_) {}

WuxLayer_name::~WuxLayer_name() {
  WuxLayer* owned = layer;
  layer = nullptr;
  if (owned == nullptr) return;
  // With layerName cleared, the layer's destructor returns early and does not touch this name
  // while it is being destroyed.
  owned->layerName = nullptr;
  delete owned;
}

std::string WuxLayer_name::LayerID() {
  return getkey();
}

bool WuxLayer_name::setID(std::string name) {
  return SetKeyVal(std::move(name));
}

WuxLayer* WuxLayer_name::Layer() {
  return layer;
}

void WuxLayer_name::set_Layer(WuxLayer* l) {
  layer = l;
}

WuxLayer_name* WuxLayer_name::NextLayer() {
  // A name outside any list has no next.
  return inList() ? static_cast<WuxLayer_name*>(GetNext()) : nullptr;
}

// ---- TLayerList ------------------------------------------------------------------

using LayerListBase = TwuxListS<WuxLayer_name, std::string>;

TLayerList::TLayerList() : LayerListBase(new TwuxList_base2<WuxLayer_name, std::string>(nullptr)) {}

bool TLayerList::DeleteOne(std::string name, bool keep) {
  WuxLayer* layer = FindLayer(name);
  // Unknown names and protected layers both give false.
  if (layer == nullptr || layer->get_noDelete()) return false;
  return LayerListBase::DeleteOne(name, keep);
}

bool TLayerList::DeleteAll() {
  WuxLayer_name* next = nullptr;
  for (WuxLayer_name* n = GetFirst(); n != nullptr; n = next) {
    // next is read before the current entry is deleted.
    next = n->NextLayer();
    DeleteOne(n->LayerID(), false);
  }
  // A protected layer stays in the list, so a list holding one gives false.
  return GetFirst() == nullptr;
}

bool TLayerList::KeyIntoList_layer(WuxLayer* layer, std::string name, bool replace) {
  // The layer's own name entry is what goes into the list, keyed by name.
  if (layer == nullptr || layer->LayerName() == nullptr) return false;
  return KeyIntoList(layer->LayerName(), std::move(name), replace);
}

WuxLayer* TLayerList::FindLayer(const std::string& name) {
  WuxLayer_name* found = nullptr;
  if (!SearchList(name, &found, nullptr) || found == nullptr) return nullptr;
  return found->Layer();
}

void TLayerList::DeleteEveryLayer() {
  // The base deletion skips the noDelete check, so protected layers go too.
  LayerListBase::DeleteAll();
}

// ---- WuxLayer ------------------------------------------------------------------------

WuxLayer::WuxLayer()
    : layerName(new WuxLayer_name(this)),
      ztype(zNormal),
      temp(false),
      noExtents(false),
      patternCode(-1),
      lastNewEnt(nullptr) {
  // Each layer makes its own name entry, which deletes the layer once that entry is gone.
  typeCode = cetLayer;
  set_color(0xFF000000u, false);
}

WuxLayer::~WuxLayer() {
  // The layer leaves its drawing's displayed chain before anything else is torn down.
  if (WuxDrawing* drawing = ownerOk() ? get_drawing() : nullptr) drawing->DropDisplayed(this);
  WuxLayer_name* name = layerName;
  layerName = nullptr;
  if (name == nullptr) return;
  // With its layer cleared, the name's destructor will not delete this layer again.
  name->set_Layer(nullptr);
  TLayerList* list = nullptr;
  // The name can be taken out only through a drawing's list.
  if (name->inList() && ownerOk() && ownerEnt->IsDrawing()) {
    list = static_cast<WuxDrawing*>(ownerEnt)->get_LayerList();
  }
  // The name is the list's once in it; a name the list cannot reach is ours.
  if (list == nullptr || !list->LayerListBase::DeleteOne(name->LayerID(), false)) {
    if (!name->inList()) delete name;
  }
}

WuxDrawEnt* WuxLayer::CopyEnt() {
  return new WuxLayer();
}

void WuxLayer::OnNewEnt(WuxDrawEnt* e) {
  WuxDrawComposite::OnNewEnt(e);
  lastNewEnt = e;
}

WuxLayer* WuxLayer::get_layer() {
  return this;
}

bool WuxLayer::GetExtents(TCadRect* r) {
  if (noExtents) return false;
  return WuxDrawComposite::GetExtents(r);
}

TCadRect WuxLayer::GetExtents2() {
  if (noExtents) return NullRect();
  return WuxDrawComposite::GetExtents2();
}

void WuxLayer::CopyOptions(WuxDrawEnt* target) {
  WuxDrawComposite::CopyOptions(target);
  // Only a layer target gets temp, noDelete, ztype and description. noExtents and patternCode are
  // not copied.
  if (target == nullptr || !target->IsLayer()) return;
  auto* layer = static_cast<WuxLayer*>(target);
  layer->temp = temp;
  layer->set_noDelete(get_noDelete());
  layer->ztype = ztype;
  layer->description = description;
}

unsigned int WuxLayer::get_color() {
  WuxDrawing* drawing = ownerOk() ? get_drawing() : nullptr;
  // cfOwnerColor takes the drawing's colour, and a layer with no drawing falls back to its own.
  const bool own = ColorFlag() != cfOwnerColor || drawing == nullptr;
  const unsigned int c = own ? colour.Code() : drawing->get_color();
  const unsigned int background = drawing != nullptr ? drawing->BackgrndColor() : 0xFFFFFFFFu;
  // Black on black becomes white. White 0xFFFFFFFF on a white background becomes black 0xFF000000.
  // White on any other background stays white.
  if (ColorBlack(c) && ColorBlack(background)) return 0xFFFFFFFFu;
  if (c != 0xFFFFFFFFu) return c;
  return background == 0xFFFFFFFFu ? 0xFF000000u : c;
}

int WuxLayer::PatternCode() {
  return patternCode;
}

bool WuxLayer::IsLayer() {
  return true;
}

void WuxLayer::deleteEnts(bool reset) {
  WuxDrawComposite::deleteEnts(reset);
  // The entities are gone, so the last one added must not stay reachable.
  lastNewEnt = nullptr;
}

WuxDrawEnt* WuxLayer::NextEnt() {
  // Walking the drawing's child chain passes from layer to layer in list order.
  return NextLayer();
}

TLayerList* WuxLayer::LayerList() {
  WuxDrawing* drawing = ownerOk() ? get_drawing() : nullptr;
  return drawing != nullptr ? drawing->get_LayerList() : nullptr;
}

void WuxLayer::set_LayerName(WuxLayer_name* name) {
  layerName = name;
}

WuxLayer_name* WuxLayer::LayerName() {
  return layerName;
}

std::string WuxLayer::get_LayerID() {
  return layerName != nullptr ? layerName->LayerID() : std::string();
}

bool WuxLayer::set_LayerID(std::string name, bool replace) {
  TLayerList* list = LayerList();
  if (list == nullptr) return false;
  WuxLayer* existing = list->FindLayer(name);
  // A layer may not take the name of a different, temporary layer.
  if (existing != nullptr && existing != this && existing->get_temp()) return false;
  return list->KeyIntoList_layer(this, std::move(name), replace);
}

bool WuxLayer::DrawLayer(TCadRect window) {
  if (!SetDisplayed()) return false;
  // The layer's entity chain starts empty for this draw.
  displayed = nullptr;
  WuxPickIndex::NoteChange();
  // A hidden layer stays in the displayed chain but draws nothing.
  if (get_hide()) return false;
  get_drawing()->drawn = true;
  WuxDrawEnt* next = nullptr;
  for (WuxDrawEnt* e = get_firstEnt(); e != nullptr; e = next) {
    // next is read before Draw is called on e.
    next = e->NextEnt();
    if (EntInRect(e, window) && e->Draw()) PushDisplayed(e);
  }
  return true;
}

WuxLayer* WuxLayer::CopyLayer(WuxLayer* target, bool clear) {
  if (target == nullptr) return nullptr;
  if (clear) target->deleteEnts(true);
  Copy(target, true);
  return target;
}

bool WuxLayer::IsDisplayed() {
  WuxDrawing* drawing = ownerOk() ? get_drawing() : nullptr;
  if (drawing == nullptr) return false;
  // The displayed chain is walked backwards from its last entry.
  for (WuxDrawEnt* l = drawing->lastDisplayed(); l != nullptr; l = drawing->prevDisplayed(l)) {
    if (l == this) return true;
  }
  return false;
}

bool WuxLayer::SetDisplayed() {
  WuxDrawing* drawing = ownerOk() ? get_drawing() : nullptr;
  if (drawing == nullptr) return false;
  // Pushing only when absent keeps each layer in the chain at most once.
  if (!IsDisplayed()) drawing->PushDisplayed(this);
  return true;
}

bool WuxLayer::EntInRect(WuxDrawEnt* e, TCadRect window) {
  TCadRect r;
  // An entity without extents is never drawn.
  return e != nullptr && e->GetExtents(&r) && window.ContainsRect(&r, -1);
}

WuxLayer* WuxLayer::NextLayer() {
  WuxLayer_name* n = layerName != nullptr ? layerName->NextLayer() : nullptr;
  return n != nullptr ? n->Layer() : nullptr;
}

WuxLayer* WuxLayer::next() {
  return NextLayer();
}

void WuxLayer::set_ztype(ztypes z) {
  ztype = z;
  // Other ztypes leave noExtents as it was.
  if (z == zAbove) noExtents = true;
}

WuxLayer::ztypes WuxLayer::get_ztype() {
  return ztype;
}

void WuxLayer::set_temp(bool on) {
  temp = on;
}

bool WuxLayer::get_temp() {
  return temp;
}

void WuxLayer::set_noExtents(bool on) {
  noExtents = on;
}

bool WuxLayer::get_noExtents() {
  return noExtents;
}

void WuxLayer::HideAllEnts() {
  for (WuxDrawEnt* e = get_firstEnt(); e != nullptr; e = e->NextEnt()) e->set_hide(true);
}

void WuxLayer::set_PatternCode(int code) {
  patternCode = code;
}

void WuxLayer::ForgetEnt(WuxDrawEnt* e) {
  // Clearing the pointer keeps lastNewEnt from outliving the entity it points to.
  if (lastNewEnt == e) lastNewEnt = nullptr;
}
