#pragma once

#include "CalledFunction.h"

// The virtual tables of the library's own line, poly-line and composite,
// against which the fast paths compare an entity's table (ClassTable,
// TablesCallSame): a class that keeps the library's own steps may be
// answered from its fields. Read once, from entities made for the purpose.
struct WuxLibraryTables {
  const void* line;
  const void* polyLine;
  const void* composite;

  static const WuxLibraryTables& Get();
};
