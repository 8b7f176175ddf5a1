#include "WuxDrawGroup.h"

#include "WuxDrawing.h"

WuxDrawGroup::WuxDrawGroup() {
  typeCode = cetGroup;
}

bool WuxDrawGroup::smallDraw() {
  return false;
}

void WuxDrawGroup::CopyPts2(WuxDrawEnt* target, bool share) {
  if (!Compatible(target)) return;
  WuxDrawEnt::CopyPts2(target, share);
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
  CopyOptions(group);
  for (WuxDrawEnt* child = get_firstEnt(); child != nullptr; child = child->NextEnt()) {
    auto* inner = child->IsGroup() ? dynamic_cast<WuxDrawGroup*>(child) : nullptr;
    WuxDrawEnt* copy = inner != nullptr ? inner->CopyAsGroup() : child->Copy(nullptr, true);
    if (copy != nullptr && !group->AddEntity(copy)) delete copy;
  }
  group->set_ownerEnt(get_drawing());
  return group;
}
