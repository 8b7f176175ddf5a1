#pragma once

#include "WuxVirtualSlot.h"

// The virtual tables of the library's own line, poly-line and composite, against which
// the fast paths compare an entity's table (see WuxVirtualSlot.h). Read once,
// from entities made for the purpose.
struct WuxLibraryTables {
  wuxslot::Table line;
  wuxslot::Table polyLine;
  wuxslot::Table composite;

  static const WuxLibraryTables& Get();
};
