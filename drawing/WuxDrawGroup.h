#pragma once

#include <string>

#include "WuxDrawComposite.h"

// A plain group of entities: the base of every composite shape that keeps
// its parts as children. A group is never drawn as a small rectangle; each
// child decides that for itself.
class WUXCAIRO_API WuxDrawGroup : public WuxDrawComposite {
 public:
  WuxDrawGroup();

 protected:
  bool smallDraw() override;
  void CopyPts2(WuxDrawEnt* target, bool share) override;
  WuxDrawEnt* CopyEnt() override;

 public:
  // At least one child.
  bool okToUse() override;
  bool IsGroup() override;
  std::string typeString() override;
  // A new group holding copies of the children.
  virtual WuxDrawGroup* CopyAsGroup();
};
