/*
 * Reads the library's own virtual tables once, on the first Get, from a line, a poly-line and a
 * composite made on the stack and gone once the tables are read.
 */
#include "WuxLibraryTables.h"

#include "WuxDrawComposite.h"
#include "WuxDrawLine.h"
#include "WuxDrawMultiLine.h"

const WuxLibraryTables& WuxLibraryTables::Get() {
  static const WuxLibraryTables tables = [] {
    WuxDrawLine line;
    WuxDrawMultiLine polyLine;
    WuxDrawComposite composite;
    return WuxLibraryTables{ClassTable(static_cast<WuxDrawEnt*>(&line)),
                            ClassTable(static_cast<WuxDrawEnt*>(&polyLine)),
                            ClassTable(static_cast<WuxDrawEnt*>(&composite))};
  }();
  return tables;
}
