#include "WuxLibraryTables.h"

#include "WuxDrawComposite.h"
#include "WuxDrawLine.h"
#include "WuxDrawMultiLine.h"

const WuxLibraryTables& WuxLibraryTables::Get() {
  static const WuxLibraryTables tables = [] {
    WuxDrawLine line;
    WuxDrawMultiLine polyLine;
    WuxDrawComposite composite;
    return WuxLibraryTables{wuxslot::TableOf(static_cast<WuxDrawEnt*>(&line)),
                            wuxslot::TableOf(static_cast<WuxDrawEnt*>(&polyLine)),
                            wuxslot::TableOf(static_cast<WuxDrawEnt*>(&composite))};
  }();
  return tables;
}
