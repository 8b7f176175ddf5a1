/*
 * Each accessor answers the lent pointer when one is set and otherwise a default group built once
 * in the constructor and owned here; the setters only store the pointer, so lending takes no copy.
 */
#include "TGisGroupSet.h"

TGisGroupSet::TGisGroupSet()
    : defaultPtGroup(std::make_unique<TPtGroup_gis>()),
      defaultPolyGroup(std::make_unique<TPolyGroup_gis>(gdtPolygons, nullptr, false)),
      defaultLineGroup(std::make_unique<TPolyGroup_gis>(gdtLines, nullptr, false)) {}

TGisGroupSet::~TGisGroupSet() = default;

TPtGroup_gis* TGisGroupSet::PtGroup() const {
  // The default is kept while a group is lent, so its earlier contents come back once the lent
  // pointer is cleared.
  return lentPtGroup != nullptr ? lentPtGroup : defaultPtGroup.get();
}

TPolyGroup_gis* TGisGroupSet::PolyGroup() const {
  return lentPolyGroup != nullptr ? lentPolyGroup : defaultPolyGroup.get();
}

TPolyGroup_gis* TGisGroupSet::LineGroup() const {
  return lentLineGroup != nullptr ? lentLineGroup : defaultLineGroup.get();
}

void TGisGroupSet::set_PtGroup(TPtGroup_gis* group) {
  lentPtGroup = group;
}

void TGisGroupSet::set_PolyGroup(TPolyGroup_gis* group) {
  lentPolyGroup = group;
}

void TGisGroupSet::set_LineGroup(TPolyGroup_gis* group) {
  lentLineGroup = group;
}
