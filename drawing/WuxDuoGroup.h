#pragma once

#include <string>

#include "TColorGradient.h"
#include "WuxDrawGroup.h"

// A pair kept in step: an entity and a recoloured copy of it, one filled and
// one not (a filled shape and its outline). Before each drawing the member
// that was edited is taken as the master: a member marked new rebuilds the
// pair from itself, a member whose extents went stale hands its points to
// the other. Each member keeps its own colour and width. The group itself
// is never filled.
class WUXCAIRO_API WuxDuoGroup : public WuxDrawGroup {
 public:
  WuxDuoGroup();

 protected:
  WuxDrawEnt* CopyEnt() override;

 public:
  bool IsDuoGroup() override;
  // Keeps the pair in step first.
  bool okToDraw() override;
  // Nothing: the members decide.
  void set_fill(bool on) override;
  bool canFill() override;
  std::string typeString() override;

 protected:
  // changed and other leave the group; the pair is made again from changed,
  // and the new partner takes other's points, options and exclusions before
  // other is deleted.
  virtual void Sync(WuxDrawEnt* changed, WuxDrawEnt* other);
  // When the group is marked new and exactly one member is: Sync from it.
  virtual bool CheckSync();
  // When the group's extents are stale and exactly one member's are: that
  // member's points go to the other.
  virtual bool CheckSync2();

 public:
  // The pair made of e and a copy of e with the other fill, the colour and
  // the colour flag: a filled e first with a 3-pixel outline copy over it,
  // else the filled copy first with e over it. e may be a member already.
  // The copy, or null when e cannot be copied.
  virtual WuxDrawEnt* MakeDuo(WuxDrawEnt* e, unsigned int colour, TColorFlag flag);
  // The same with opaque light grey, always the copy's own colour.
  virtual WuxDrawEnt* MakeDuo(WuxDrawEnt* e);
  // The partner of e: the second member for the first, the first for any
  // other; null for null.
  virtual WuxDrawEnt* OtherEnt(WuxDrawEnt* e);
};
