#include "WuxLibraryTables.h"

#include "WuxDrawLine.h"
#include "WuxDrawMultiLine.h"

const WuxLibraryTables& WuxLibraryTables::Get() {
  static const WuxLibraryTables tables = [] {
    WuxDrawLine line;
    WuxDrawMultiLine polyLine;
    return WuxLibraryTables{wuxslot::TableOf(static_cast<WuxDrawEnt*>(&line)),
                            wuxslot::TableOf(static_cast<WuxDrawEnt*>(&polyLine))};
  }();
  return tables;
}
