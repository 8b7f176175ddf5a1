// The GIS store's upkeep: orphan rows and compaction, renaming and
// recolouring stored groups, name and choice lists, group descriptions and
// the project coordinate-system text.

#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

#include "StatementCache.h"
#include "StoreSql.h"
#include "TGisData.h"
#include "TSqlUtils.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"
#include "TwuxDb.h"
#include "WriteOutcome.h"
#include "WuxStrText.h"

using wuxstore::CachedStatement;
using wuxstore::CheckedField;
using wuxstore::Quoted;

namespace {

// Deletes the rows of table whose "OwnerCode" is no "Code" of ownerTable
// and that keep, trusted code text, also selects. Each owner code is looked
// up once, not once per row, and its rows are found through the table's
// owner index.
std::string OrphanRows(const std::string& table, const std::string& ownerTable,
                       const std::string& keep) {
  return "Delete From " + table +
         " Where OwnerCode In (Select OwnerCode From (Select Distinct OwnerCode From " + table +
         ") Where OwnerCode Not In (Select Code From " + ownerTable + ")" + keep + ")";
}

}  // namespace

void TGisData::DeleteOrphans() {
  const std::string polygons = Polygons->TableName();
  // Hole rows point at their polygon by the negative of its code, polygons
  // outside any group carry group code 0, project points owner code 0: those
  // whose owner is there stay. The owners are looked up through the
  // polygons' code index rather than added to the owner lists, which would
  // copy every polygon code on each pass.
  const std::string orphanPolygons =
      sqlUtils->FindOrphans_OneTable("Delete", polygons, "Group_Code", PolygonGroups->TableName(),
                                     "Code", " Union Select 0") +
      " And -Group_Code Not In (Select Code From " + polygons + ")";
  const std::string orphanVertices =
      OrphanRows(PolygonPt->TableName(), polygons, " And OwnerCode <> 0");
  const std::string orphanPoints = OrphanRows(PtData->TableName(), PtOwner->TableName(), "");
  Outcome().Write("compress", [&] {
    // A removed polygon orphans its holes only for the next pass, and those
    // their own holes. Only the polygons depend on a pass before: they are
    // removed until a pass removes none, then the vertices and the points
    // once, which leaves what repeating all three statements would.
    for (;;) {
      const int before = sqlite3_total_changes(db->get_Db());
      wuxstore::Run(db, orphanPolygons, messenger);
      if (sqlite3_total_changes(db->get_Db()) == before) break;
    }
    wuxstore::Run(db, orphanVertices, messenger);
    wuxstore::Run(db, orphanPoints, messenger);
  });
}

void TGisData::Compress() {
  DeleteOrphans();
  const std::string path = db->get_Path();
  if (path.empty()) return;
  // Vacuum reports its failure (a file busy elsewhere) to the messenger.
  if (!sqlUtils->Vacuum(path)) errorFlag = true;
}

void TGisData::UpdateField(TTableWux* table, std::string id, std::string field, std::string value) {
  if (table == nullptr) wuxstore::Raise(messenger, "no table");
  TwuxDb* target = table->get_Db();
  const std::string name = table->TableName();
  CachedStatement(nullptr, target, messenger,
                  "Update " + Quoted(name) + " Set " +
                      CheckedField(target, name, field, messenger) + " = ? Where " +
                      CheckedField(target, name, table->KeyField(), messenger) + " = ?")
      .Row([&](Tsql_stmt& stmt) {
        stmt.writeText(1, value);
        stmt.writeText(2, RemoveApostrophes(id));
      });
}

bool TGisData::RenameGroup(TTableWux* table, std::string oldId, std::string newId) {
  oldId = RemoveApostrophes(oldId);
  newId = RemoveApostrophes(newId);
  const int code = OwnerIDExists(oldId, table, "");
  if (code == 0) return false;
  const int taken = OwnerIDExists(newId, table, "");
  if (taken != 0 && taken != code) return false;
  return Reported().Run([&] { UpdateField(table, oldId, "ID", newId); });
}

bool TGisData::UpdatePolyGroupID(std::string oldId, std::string newId) {
  return RenameGroup(PolygonGroups, std::move(oldId), std::move(newId));
}

bool TGisData::UpdatePtGroupID(std::string oldId, std::string newId) {
  return RenameGroup(PtOwner, std::move(oldId), std::move(newId));
}

void TGisData::SetGroupColor(TTableWux* table, std::string id, int color) {
  const int code = OwnerIDExists(std::move(id), table, "");
  if (code == 0) return;
  Reported().Run([&] {
    CachedStatement(nullptr, db, messenger,
                    "Update " + table->TableName() + " Set Color = ? Where Code = ?")
        .Row([&](Tsql_stmt& stmt) {
          stmt.Write_Int(1, color);
          stmt.Write_Int(2, code);
        });
  });
}

void TGisData::UpdatePolyGroupColor(std::string id, int color) {
  SetGroupColor(PolygonGroups, std::move(id), color);
}

void TGisData::UpdatePtGroupColor(std::string id, int color) {
  SetGroupColor(PtOwner, std::move(id), color);
}

void TGisData::FillPolyGroupStrings() {
  Tsql_stmt2 query(db, messenger);
  query.Sql = sqlUtils->SetFillSql("ID", PolygonGroups->TableName(), " Where Polygon_Type = 1");
  sqlUtils->FillStringVector(query, &polyGroupNames, true);
}

std::string TGisData::getGroupDescription(GisDataTypes type, std::string id) {
  TTableWux* table = nullptr;
  if (type == gdtPoints) {
    table = PtOwner;
  } else if (type == gdtPolygons || type == gdtLines) {
    table = PolygonGroups;
  } else {
    return std::string();
  }
  return Reported().Read(std::string(), [&] {
    CachedStatement stmt(nullptr, db, messenger,
                         "Select Description From " + table->TableName() + " Where ID = ?");
    stmt->writeText(1, RemoveApostrophes(id));
    return stmt->Step() ? stmt->Column_Text(0) : std::string();
  });
}

void TGisData::getTableChoices(std::vector<std::string>* list, std::string field, TTableWux* table,
                               std::string condition) {
  if (list == nullptr || table == nullptr) return;
  // The values read before a failure stay in the list.
  Reported().Run([&] {
    TwuxDb* target = table->get_Db();
    const std::string name = table->TableName();
    const std::string column = CheckedField(target, name, field, messenger);
    CachedStatement stmt(nullptr, target, messenger,
                         "SELECT " + column + ", Code FROM " + Quoted(name) + " " + condition +
                             " " + " Order By Upper(" + column + "), " + column);
    while (stmt->Step()) list->push_back(stmt->Column_Text(0));
  });
}

std::string TGisData::get_ProjectCRS2(TTableWux* table) {
  if (table == nullptr) return std::string();
  return Reported().Read(std::string(), [&] {
    CachedStatement stmt(nullptr, db, messenger,
                         "Select Coordinate_Info From " + Quoted(table->TableName()));
    return stmt->Step() ? stmt->Column_Text(0) : std::string();
  });
}

std::string TGisData::get_ProjectCRS() {
  const std::string text = get_ProjectCRS2(PolygonGroups);
  return text.empty() ? get_ProjectCRS2(PtOwner) : text;
}

void TGisData::set_ProjectCRS(std::string text) {
  UpdateOption("Coordinate_Info", text, "");
  // SaveOptions writes the member back, so it must not undo the change.
  if (!text.empty()) projectCRS = std::move(text);
}
