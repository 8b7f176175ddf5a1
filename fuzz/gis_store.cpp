// A GIS database file of any bytes: open it through the store and, when the
// store takes it, read the options, the extents, the project point and
// every point, polygon and line group it lists.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "GisGroups.h"
#include "TCadRect.h"
#include "TGisData.h"
#include "TMessenger.h"
#include "TPointXY.h"
#include "TvgData.h"
#include "TvgOptions.h"
#include "scratch_file.h"

namespace {

class Store : public TGisData {
 public:
  using TGisData::ReadExtents;
  using TGisData::ReadProjectPoint;
  using TGisData::TGisData;
};

// At most this many groups of each kind are read from one input.
constexpr int kMostGroups = 8;

// The group ids and types the file lists, read on a connection of the
// harness's own; nothing when the file does not open or has no such table.
std::vector<std::pair<std::string, int>> Groups(const std::string& path, const char* sql) {
  std::vector<std::pair<std::string, int>> groups;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
      while (groups.size() < kMostGroups && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        groups.emplace_back(id != nullptr ? id : "", sqlite3_column_int(stmt, 1));
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return groups;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ScratchFile file("WuxGIS_Data.sqlite");
  if (!file.Write(data, size)) return 0;
  // The store first: a file it refuses (no database, a damaged schema) is
  // not read again.
  Store store(NoMessProc());
  if (!store.SetDb(file.Path())) return 0;
  const auto points = Groups(file.Path(), "SELECT ID, 0 FROM PtOwner");
  const auto polygons = Groups(file.Path(), "SELECT ID, Polygon_Type FROM PolygonGroups");
  store.getVersion(file.Path());
  store.get_CRSstr();
  TvgData_gis view;
  TCadDrawingData cad;
  TCadRect extents;
  store.ReadOptions(&view, &extents, &cad, nullptr);
  store.ReadExtents(&extents);
  TPointXY point(0, 0);
  store.ReadProjectPoint(&point);
  store.FillPolyGroupStrings();
  store.get_PolyGroupStrings();

  for (const auto& group : points) {
    TPtGroup_gis read;
    store.ReadPtGroup(group.first, &read, true);
    store.getGroupDescription(gdtPoints, group.first);
  }
  for (const auto& group : polygons) {
    const bool lines = group.second == gdtLines;
    TPolyGroup_gis read(lines ? gdtLines : gdtPolygons, nullptr, false);
    if (lines) {
      store.ReadLineGroup(group.first, &read, true);
    } else {
      store.ReadPolyGroup(group.first, &read, true);
    }
    store.ReadPolyGroupParams(group.first, &read);
    std::string parent1, parent2;
    store.getPolyParents(store.getGroupCode(group.first, lines ? gdtLines : gdtPolygons), &parent1,
                         &parent2);
  }
  return 0;
}
