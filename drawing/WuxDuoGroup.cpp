/*
 * Keeps a two-member group in step before each draw. okToDraw runs CheckSync and, only when that
 * changes nothing, runs CheckSync2. CheckSync rebuilds the pair through Sync and MakeDuo from the
 * member marked new. CheckSync2 lets the member whose extents went stale hand its points to its
 * partner. MakeDuo empties the group, then adds e and a recoloured copy with the opposite fill, in
 * drawing order.
 */
#include "WuxDuoGroup.h"

#include "WuxDrawing.h"

WuxDuoGroup::WuxDuoGroup() {
  typeCode = cetDuoGroup;
}

WuxDrawEnt* WuxDuoGroup::CopyEnt() {
  return new WuxDuoGroup();
}

bool WuxDuoGroup::IsDuoGroup() {
  return true;
}

bool WuxDuoGroup::okToDraw() {
  if (!CheckSync()) CheckSync2();
  return WuxDrawGroup::okToDraw();
}

void WuxDuoGroup::set_fill(bool) {}

bool WuxDuoGroup::canFill() {
  return false;
}

std::string WuxDuoGroup::typeString() {
  return "DuoGroup";
}

void WuxDuoGroup::Sync(WuxDrawEnt* changed, WuxDrawEnt* other) {
  // Both leave with keep set, so neither is deleted yet.
  DeleteEntity(changed, true);
  DeleteEntity(other, true);
  WuxDrawEnt* partner = MakeDuo(changed);
  if (other == nullptr) return;
  // When MakeDuo fails there is no partner, and other is simply deleted.
  if (partner != nullptr) other->CopyParameters(partner, true);
  delete other;
}

bool WuxDuoGroup::CheckSync() {
  if (!NewEntFlag() || EntCount() != 2) return false;
  WuxDrawEnt* first = get_firstEnt();
  WuxDrawEnt* second = first->NextEnt();
  // Equal flags mean both members or neither are new, so there is no single master.
  if (first->NewEntFlag() == second->NewEntFlag()) return false;
  WuxDrawEnt* changed = first->NewEntFlag() ? first : second;
  Sync(changed, OtherEnt(changed));
  return true;
}

bool WuxDuoGroup::CheckSync2() {
  if (get_ExtentsValid() || EntCount() != 2) return false;
  WuxDrawEnt* first = get_firstEnt();
  WuxDrawEnt* second = first->NextEnt();
  if (first->get_ExtentsValid() == second->get_ExtentsValid()) return false;
  WuxDrawEnt* changed = first->get_ExtentsValid() ? second : first;
  changed->CopyPts(OtherEnt(changed), true);
  return true;
}

WuxDrawEnt* WuxDuoGroup::MakeDuo(WuxDrawEnt* e, unsigned int colour, TColorFlag flag) {
  if (e == nullptr) return nullptr;
  // A member is taken out first: clearing the group would delete it.
  if (ContainsEnt(e)) DeleteEntity(e, true);
  deleteEnts(true);
  WuxDrawEnt* copy = e->Copy(nullptr, true);
  // When e cannot be copied, it goes back alone, so the group is left with one member.
  if (copy == nullptr) {
    AddEntity(e);
    return nullptr;
  }
  copy->set_fill(!e->get_fill());
  copy->set_color(colour, true);
  copy->set_colorFlag(flag, true);
  if (e->get_fill()) {
    AddEntity(e);
    AddEntity(copy);
    // The negative width is in device units, as SetLineWidth takes it: a 3-pixel outline.
    copy->set_width(-3.0f);
  } else {
    AddEntity(copy);
    AddEntity(e);
  }
  if (WuxDrawing* drawing = get_drawing()) drawing->Refresh();
  return copy;
}

WuxDrawEnt* WuxDuoGroup::MakeDuo(WuxDrawEnt* e) {
  // The copy is the one recoloured: its colour is always its own.
  return MakeDuo(e, 0xFFAAAAAAu, cfOwnColor);
}

WuxDrawEnt* WuxDuoGroup::OtherEnt(WuxDrawEnt* e) {
  if (e == nullptr) return nullptr;
  WuxDrawEnt* first = get_firstEnt();
  if (e == first) return first != nullptr ? first->NextEnt() : nullptr;
  return first;
}
