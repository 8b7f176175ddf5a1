#pragma once

#include <memory>

#include "GisGroups.h"

// A point, a polygon and a line group for a facade to work on: of each kind
// the group the caller lends while one is lent, else a default one of its
// own. A lent group stays the caller's, is never deleted and must live while
// it is lent. Shared by the facades of this library and of the exchange
// library, which compiles this one in; not exported.
class TGisGroupSet {
 public:
  TGisGroupSet();
  TGisGroupSet(const TGisGroupSet&) = delete;
  TGisGroupSet& operator=(const TGisGroupSet&) = delete;
  ~TGisGroupSet();

  TPtGroup_gis* PtGroup() const;
  TPolyGroup_gis* PolyGroup() const;
  TPolyGroup_gis* LineGroup() const;
  // Null goes back to the default group.
  void set_PtGroup(TPtGroup_gis* group);
  void set_PolyGroup(TPolyGroup_gis* group);
  void set_LineGroup(TPolyGroup_gis* group);

 private:
  TPtGroup_gis* lentPtGroup = nullptr;
  std::unique_ptr<TPtGroup_gis> defaultPtGroup;
  TPolyGroup_gis* lentPolyGroup = nullptr;
  std::unique_ptr<TPolyGroup_gis> defaultPolyGroup;
  TPolyGroup_gis* lentLineGroup = nullptr;
  std::unique_ptr<TPolyGroup_gis> defaultLineGroup;
};
