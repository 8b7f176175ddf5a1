/*
 * Keeps the drawing's fill patterns in a coded list, and switches the drawing between its own
 * layer list and a second list that shows one pattern's layer beside the "BoundBox" layer.
 * ShowPattern saves the surface context and zoom only on the first showing and swaps in the
 * pattern list; UnShowPattern puts both back. The shown list only links layers. UnlinkLayer takes
 * a name out with keep set and drops the layer from the displayed chain, so each pattern keeps its
 * own layer. DeletePattern unlinks the pattern's layer before the list deletes it, and clears
 * shownPattern when that pattern is the shown one.
 */
#include "WuxDrawing_pattern.h"

#include "Tvgintf.h"
#include "WuxDraw_BoundingBox.h"
#include "WuxFreeKey.h"

namespace {

using LayerListBase = TwuxListS<WuxLayer_name, std::string>;

}  // namespace

// savedLayers is whatever list the base holds at construction, the drawing's own, and
// UnShowPattern puts it back.
WuxDrawing_pattern::WuxDrawing_pattern(Tvgintf* surface, TMessenger0* messenger)
    : WuxDrawing(surface, messenger),
      shownPattern(nullptr),
      boundBoxLayer(new WuxLayer()),
      patternLayers(new TLayerList()),
      savedLayers(get_LayerList()),
      savedZoom(1.0),
      patternList(new PatternListType(nullptr, 16000, Pattern_Null())),
      boundBox(new WuxDraw_BoundingBox()) {
  // Order matters here. set_ztype(zAbove) forces noExtents on, so the later set_noExtents(false)
  // is what lets the box count in the shown extents. noDelete makes TLayerList::DeleteOne refuse
  // this layer.
  patternLayers->KeyIntoList_layer(boundBoxLayer, "BoundBox", false);
  boundBoxLayer->set_ownerEnt(this);
  boundBoxLayer->set_noDelete(true);
  boundBoxLayer->set_ztype(WuxLayer::zAbove);
  boundBoxLayer->set_noExtents(false);
  // With cfOwnColor the layer keeps this colour instead of taking the drawing's.
  boundBoxLayer->set_color(0xFFFF7D00u, false);
  boundBoxLayer->set_colorFlag(cfOwnColor, false);
  boundBoxLayer->AddEntity(boundBox);
}

// UnShowPattern restores the drawing's list first, so the base destructor deletes the drawing's
// own layers. Unlinking leaves only "BoundBox" in the shown list, so DeleteEveryLayer, which skips
// the noDelete check, deletes just that layer.
WuxDrawing_pattern::~WuxDrawing_pattern() {
  // The drawing's own layers go with the drawing, the shown ones with their
  // patterns or with the shown list.
  UnShowPattern();
  UnlinkPatternLayers();
  shownPattern = nullptr;
  patternList->DeleteAll();
  delete patternList;
  patternLayers->DeleteEveryLayer();
  delete patternLayers;
}

// Project patterns (ProjFlag set) survive a reset.
void WuxDrawing_pattern::Reset() {
  WuxDrawing::Reset();
  DeletePatternLayers();
  DeletePatterns(false);
}

WuxPattern* WuxDrawing_pattern::CreatePattern(WuxLayer* layer) {
  return new WuxPattern(get_vgintf(), layer);
}

bool WuxDrawing_pattern::AddPattern(WuxPattern* p, std::string name, bool makeUnique) {
  if (!PatternOK(p)) return false;
  std::string candidate = name;
  // A taken name is numbered: name + "2", name + "3", ... Where none is free
  // the name stays taken and the list refuses it, as it refuses a pattern
  // for any other reason.
  if (makeUnique) {
    // There are count + 1 tries, one more than the names already taken. With "Brick" and "Brick2"
    // taken, the tries are "Brick", "Brick2", "Brick3", and "Brick3" is chosen.
    wux::FirstFreeKey(
        patternList->GetCount() + 1,
        [&name](std::size_t n) { return n == 0 ? name : name + std::to_string(n + 1); },
        [this](const std::string& k) {
          WuxPattern* taken = nullptr;
          return patternList->SearchList(k, &taken, nullptr);
        },
        candidate);
  }
  if (!patternList->KeyIntoList(p, candidate, false)) return false;
  // The layer gets this drawing as its owner only once the list has accepted the pattern.
  p->Layer()->set_ownerEnt(this);
  return true;
}

WuxPattern* WuxDrawing_pattern::FirstPattern() {
  return patternList->GetFirst();
}

WuxPattern* WuxDrawing_pattern::get_PatternFromStr(std::string name) {
  return patternList->FindFromStr(std::move(name));
}

WuxPattern* WuxDrawing_pattern::get_PatternFromCode(int code) {
  return patternList->FindFromCode(code);
}

void WuxDrawing_pattern::DeletePatterns(bool all) {
  WuxPattern* next = nullptr;
  for (WuxPattern* p = patternList->GetFirst(); p != nullptr; p = next) {
    // The next pattern is read first because DeletePattern removes p from the list.
    next = p->NextPattern();
    if (all || !p->ProjFlag()) DeletePattern(p->getID(), false);
  }
}

bool WuxDrawing_pattern::DeletePattern(std::string name, bool keep) {
  WuxPattern* p = get_PatternFromStr(name);
  if (!PatternOK(p)) return false;
  // The layer leaves the shown list before the pattern goes, so the shown list never keeps the
  // name of a deleted layer.
  UnlinkLayer(p->Layer());
  if (p == shownPattern) shownPattern = nullptr;
  return patternList->DeleteOne(std::move(name), keep);
}

int WuxDrawing_pattern::MinPatternCode() {
  return patternList->MinCode();
}

int WuxDrawing_pattern::GetPatternCode() {
  return patternList->GetAvailableCode();
}

WuxDrawing_pattern::PatternListType* WuxDrawing_pattern::PatternList() {
  return patternList;
}

void WuxDrawing_pattern::DeletePatternLayers() {
  if (ShowingPatterns()) UnlinkPatternLayers();
}

bool WuxDrawing_pattern::ShowPattern(std::string name) {
  if (!ShowingPatterns()) {
    // This happens on the first showing only; switching from one pattern to another keeps the zoom
    // from before any showing.
    get_vgintf()->save_context();
    savedZoom = ZoomFactor();
    set_LayerList(patternLayers);
  }
  // The previous pattern's layer leaves before the new one joins, so at most one pattern layer is
  // shown with "BoundBox".
  DeletePatternLayers();
  shownPattern = get_PatternFromStr(name);
  if (!PatternOK(shownPattern)) return false;
  AddLayer2(shownPattern->Layer(), std::move(name), false);
  const TCadRect bounds = *shownPattern->BoundRect();
  boundBox->setPoints(bounds.MinPtVal(), bounds.MaxPtVal());
  // Each ZoomByFactor call gets a target over the current factor. The first comes before the
  // identity matrix and ZoomRect fit the repeat rectangle, and the last applies the pattern's
  // Scale().
  ZoomByFactor(1.0 / ZoomFactor());
  get_vgintf()->identity_matrix();
  ZoomRect(bounds);
  ZoomByFactor(shownPattern->Scale() / ZoomFactor());
  return true;
}

void WuxDrawing_pattern::UnShowPattern() {
  if (!ShowingPatterns()) return;
  // shownPattern is not cleared, and its layer stays linked in the shown list.
  set_LayerList(savedLayers);
  ZoomByFactor(savedZoom / ZoomFactor());
  get_vgintf()->restore_context();
}

WuxDraw_BoundingBox* WuxDrawing_pattern::BoundBox() {
  return boundBox;
}

void WuxDrawing_pattern::UnlinkPatternLayers() {
  WuxLayer_name* next = nullptr;
  for (WuxLayer_name* n = patternLayers->GetFirst(); n != nullptr; n = next) {
    // next is read before unlinking, because unlinking takes n out of the list.
    next = n->NextLayer();
    if (n->Layer() != boundBoxLayer) UnlinkLayer(n->Layer());
  }
}

void WuxDrawing_pattern::UnlinkLayer(WuxLayer* layer) {
  if (layer == nullptr || layer == boundBoxLayer) return;
  WuxLayer_name* key = layer->LayerName();
  // The entry under this name must be this very layer, so a layer of the same name in another list
  // is left alone.
  if (key == nullptr || patternLayers->FindLayer(key->LayerID()) != layer) return;
  // A protected layer: the shown list's own deletion would refuse it.
  patternLayers->LayerListBase::DeleteOne(key->LayerID(), true);
  // Otherwise the displayed chain would still hold a layer that is no longer in the list.
  DropDisplayed(layer);
}
