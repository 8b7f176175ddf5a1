/*
 * A plain group entity: point copying goes to the composite base, it is usable only with at least
 * one child, and it is never drawn as a small rectangle.
 */
#include "WuxDrawGroup.h"

WuxDrawGroup::WuxDrawGroup() {
  typeCode = cetGroup;
}

bool WuxDrawGroup::smallDraw() {
  return false;
}

void WuxDrawGroup::CopyPts2(WuxDrawEnt* target, bool share) {
  WuxDrawComposite::CopyPts2(target, share);
}

WuxDrawEnt* WuxDrawGroup::CopyEnt() {
  return new WuxDrawGroup();
}

bool WuxDrawGroup::okToUse() {
  return EntCount() > 0;
}

bool WuxDrawGroup::IsGroup() {
  return true;
}

std::string WuxDrawGroup::typeString() {
  return "Group";
}

WuxDrawGroup* WuxDrawGroup::CopyAsGroup() {
  auto* group = new WuxDrawGroup();
  // The composite's Copy fills the new group from this one, with false as its sharing argument.
  WuxDrawComposite::Copy(group, false);
  return group;
}
