#pragma once

#include "WuxVirtualSlot.h"

// The virtual tables of the library's own line and poly-line, against which
// the fast paths compare an entity's table (see WuxVirtualSlot.h). Read once,
// from entities made for the purpose.
struct WuxLibraryTables {
  wuxslot::Table line;
  wuxslot::Table polyLine;

  static const WuxLibraryTables& Get();
};
