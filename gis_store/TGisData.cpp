/*
 * Stores point groups of a GIS project in an SQLite file through TwuxDb, with each table described
 * by a TTableWux made in StartUp. SetDb opens a file, refuses an unreadable schema and makes the
 * lookup indexes. Every write runs inside Outcome().Write. It checks all values before anything
 * changes, chooses the owner code, deletes the group's old rows, then inserts one PtOwner row and
 * its PtData rows. Reads run through ReadOutcome, whose failures call ReadFailed; ReadPtGroup
 * compares readFailures before and after to tell a complete read from a partial one.
 */
#include "TGisData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "AlphanumComp.h"
#include "StatementCache.h"
#include "StoreSql.h"
#include "TCadRect.h"
#include "TMessenger.h"
#include "TPoint2D.h"
#include "TSqlUtils.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"
#include "TuiUtils.h"
#include "TwuxDb.h"
#include "WriteOutcome.h"
#include "WuxSpatial_Intf.h"
#include "WuxStrText.h"

using wuxstore::CachedStatement;
using wuxstore::InsertSql;

namespace {

constexpr std::uint32_t kDataVersion = 210917;

// A PtData row as read, before its point is made.
struct PointRow {
  std::string id;
  double x, y, value;
  std::string allocatedTo;
};

// True only when alphanumcomp_nocase returns exactly 1, so equal ids are never before each other,
// as the strict ordering of the sorts below needs.
bool KeyBefore(const PointRow& a, const PointRow& b) {
  return alphanumcomp_nocase(a.id.c_str(), b.id.c_str()) == 1;
}

// Refuses, reported and raised, the first point whose coordinates or value
// are no finite numbers; owner names the points' group in the message.
void CheckFinite(TRecordsNav0<TPtData0, std::string>* points, const std::string& owner,
                 TMessenger0* messenger) {
  // A group without a point list has nothing to check.
  if (points == nullptr) return;
  for (TPtData0* p = points->GetFirst(); p != nullptr; p = points->GetNext(p)) {
    if (!wuxstore::Finite({p->getX(), p->getY()}))
      wuxstore::RefuseNotFinite(messenger, "Point " + p->ID() + " of " + owner, "coordinate");
    if (!std::isfinite(p->Value()))
      wuxstore::RefuseNotFinite(messenger, "Point " + p->ID() + " of " + owner, "value");
  }
}

}  // namespace

TGisData::TGisData(TMessenger0* messenger)
    : messenger(messenger), db(new TwuxDb()), sqlUtils(new TSqlUtils(messenger)) {
  // The table objects are built against db before any file is set on it.
  StartUp();
}

TGisData::~TGisData() {
  // LinePolygons and LineGroups are objects of their own even though they name the same tables as
  // Polygons and PolygonGroups, so each is deleted once here.
  for (TTableWux* table : {PtData, PtOwner, Queries, Options, Displays, PolygonPt, Polygons,
                           PolygonGroups, LinePolygons, LineGroups})
    delete table;
  delete sqlUtils;
  delete db;
}

TwuxDb* TGisData::GisDb() {
  return db;
}

TwuxDb** TGisData::GisDb_ptr() {
  return &db;
}

// False for a missing file (shown in a message box), a failed set_Db, or an unreadable schema,
// after which the file is closed again.
bool TGisData::SetDb(std::string path) {
  if (!UiUtils()->FileExists(path)) {
    UiUtils()->MessageBox_ok("File does not exist: " + path, "", false);
    return false;
  }
  if (db->set_Db(path) == 0) return false;
  // Every statement on a file that is no database, or whose schema is
  // damaged, would fail, loading the damaged schema again each time.
  if (!db->SchemaReadable()) {
    if (messenger != nullptr) messenger->Message(db->ErrorMsg(), "");
    db->Close();
    return false;
  }
  // Lookups of vertices, polygons and points by owner; the last two serve
  // polygon reads by code and by group and id.
  const std::string indexes[] = {
      "Create Index If Not Exists PtOwnerIndex On " + PolygonPt->TableName() + " (OwnerCode)",
      "Create Index If Not Exists PolyGroupIndex On " + Polygons->TableName() + " (Group_Code)",
      "Create Index If Not Exists PtGroupIndex On " + PtData->TableName() + " (OwnerCode)",
      "Create Index If Not Exists PolyCodeIndex On " + Polygons->TableName() + " (Code)",
      "Create Index If Not Exists PolyGroupIdIndex On " + Polygons->TableName() +
          " (Group_Code, ID)"};
  // If Not Exists lets every reopen of the same file run these again.
  for (const std::string& sql : indexes) {
    Tsql_stmt2 stmt(db, messenger);
    stmt.Sql = sql;
    stmt.Execute2();
  }
  return true;
}

TPtGroup* TGisData::ReadPtGroup(std::string id, TPtGroup_gis* group, bool clear) {
  // The caller's group is emptied before the id is looked up, so it ends empty even when the id is
  // not found.
  if (group != nullptr && clear) group->PtNav()->DeleteAll();
  const int code = OwnerIDExists(id, PtOwner, "");
  // Code 0 means no PtOwner row has this id.
  if (code == 0) return nullptr;
  std::unique_ptr<TPtGroup_gis> made;
  if (group == nullptr) {
    made = std::make_unique<TPtGroup_gis>();
    group = made.get();
  }
  // Every failed read between here and the check below raises readFailures through ReadFailed.
  const std::uint32_t failuresBefore = readFailures;
  const bool ownerRead = ReadOutcome().Run([&] {
    CachedStatement stmt(nullptr, db, messenger,
                         "SELECT * FROM " + PtOwner->TableName() + " WHERE Code = ?");
    stmt->Write_Int(1, code);
    if (!stmt->Step()) return;
    group->set_id(stmt->Column_Text(0));
    group->set_Description(stmt->Column_Text(2));
    group->set_Color(static_cast<std::uint32_t>(stmt->Column_Int(3)));
    group->set_AllocatedTo(stmt->Column_Text(4));
    group->set_CRSstr(stmt->Column_Text(5));
    group->set_GroupCode(code);
  });
  if (!ownerRead) return nullptr;
  ReadPtData(code, group);
  // The points read stay in a group of the caller's, but a group read in
  // part is not answered as read.
  if (readFailures != failuresBefore) return nullptr;
  // Ownership of a group made here passes to the caller only on success; on every earlier return,
  // made deletes it.
  made.release();
  return group;
}

// Cases: id stored with code 5 and group code 5 gives 5; stored with 5 and group code 7 gives 0,
// refusing the write; a new id with a free code 7 keeps 7; a new id whose code is held, or code 0,
// gets a fresh code.
int TGisData::CodeToWrite(TTableWux* table, const std::string& id, int code, int* existing) {
  *existing = OwnerIDExists(id, table, "");
  if (*existing != 0) return *existing == code ? code : 0;
  if (code > 0) {
    // A kept code another group of this file holds would merge the two.
    CachedStatement taken(nullptr, db, messenger,
                          "SELECT Code FROM " + table->TableName() + " WHERE Code = ?");
    taken->Write_Int(1, code);
    if (!taken->Step()) return code;
  }
  return SqlUtils_GetNewCode(db, table->TableName(), "Code", messenger, "", false);
}

bool TGisData::WritePts(TPtGroup_gis* group) {
  if (group == nullptr) return false;
  // Apostrophes are stripped before the lookup and before the id is stored.
  const std::string id = RemoveApostrophes(group->get_id());
  int code = 0;
  const bool written = Outcome().Write("writepts", [&] {
    // The check runs before any delete, so a refused group leaves the file as it was.
    CheckFinite(group->PtNav(), "group " + id, messenger);
    int existing = 0;
    code = CodeToWrite(PtOwner, id, group->GroupCode(), &existing);
    if (code == 0) return false;
    // The group's old points and owner row go before the new ones are inserted under the same
    // code.
    DeletePtData(existing);
    // A temporary statement without a cache: prepared for this one row and finalized at the end of
    // the statement.
    CachedStatement(nullptr, db, messenger, InsertSql(PtOwner, messenger))
        .Row([&](Tsql_stmt& owner) {
          owner.writeText(1, id);
          owner.Write_Int(2, code);
          owner.writeText(3, group->Description());
          owner.Write_Int(4, static_cast<std::int32_t>(group->Color()));
          owner.writeText(5, group->AllocatedTo());
          owner.writeText(6, group->get_CRSdescription());
        });
    InsertPoints(code, group->PtNav());
    return true;
  });
  // The code is stored on the group only once the whole write has succeeded.
  if (written) group->set_GroupCode(code);
  return written;
}

std::string TGisData::get_CRSstr() {
  return crsStr;
}

int TGisData::OwnerIDExists(std::string id, TTableWux* table, std::string extraCondition) {
  return sqlUtils->OwnerIDExists(RemoveApostrophes(id), table, "Code", std::move(extraCondition));
}

void TGisData::InsertPoints(int code, TRecordsNav0<TPtData0, std::string>* points) {
  if (points == nullptr) return;
  // One statement serves all points; Row rebinds it for each and resets it after every step.
  CachedStatement insert(nullptr, db, messenger, InsertSql(PtData, messenger));
  for (TPtData0* p = points->GetFirst(); p != nullptr; p = points->GetNext(p)) {
    insert.Row([&](Tsql_stmt& row) {
      row.Write_Int(1, code);
      row.writeText(2, RemoveApostrophes(p->ID()));
      row.Write_Double(3, p->getX());
      row.Write_Double(4, p->getY());
      // Parameter 5 is always 0.0; ReadPtData reads columns 1, 2, 3, 5 and 6 and skips this one.
      row.Write_Double(5, 0.0);
      row.Write_Double(6, p->Value());
      row.writeText(7, p->AllocatedTo());
    });
  }
}

// Points are added under code without deleting earlier rows or touching the owner row.
void TGisData::WritePtData(int code, TRecordsNav0<TPtData0, std::string>* points) {
  Outcome().Write("writepts", [&] {
    CheckFinite(points, "the group of code " + std::to_string(code), messenger);
    InsertPoints(code, points);
  });
}

TMessenger0* TGisData::sqlmessproc() {
  return messenger;
}

bool TGisData::DeletePtGroup(std::string id) {
  const int code = OwnerIDExists(id, PtOwner, "");
  if (code == 0) return false;
  // Points are deleted first, then the owner row, inside one write.
  return Outcome().Write("DeletePtGroup", [&] { DeletePtData(code); });
}

bool TGisData::get_longlat() {
  return TPoint2D::get_longlat();
}

std::vector<std::string> TGisData::get_PolyGroupStrings() {
  return polyGroupNames;
}

TSqlUtils* TGisData::SqlUtils() {
  return sqlUtils;
}

void TGisData::ReadPtData(int code, TPtGroup* group) {
  if (group == nullptr) return;
  auto* nav = group->PtNav();
  nav->DeleteAll();
  // The rows read before a failure are kept.
  std::vector<PointRow> rows;
  const wuxstore::WriteOutcome outcome = ReadOutcome();
  outcome.Run([&] {
    CachedStatement stmt(nullptr, db, messenger,
                         "SELECT * FROM " + PtData->TableName() + " WHERE OwnerCode = ?");
    stmt->Write_Int(1, code);
    while (stmt->Step()) {
      // A row with a NULL x or y is reported, marks the read failed and is skipped; the rest are
      // still read.
      if (stmt->Column_IsNull(2) || stmt->Column_IsNull(3)) {
        wuxstore::ReportNullCoordinate(
            messenger, "Point " + stmt->Column_Text(1) + " of group " + group->get_id());
        outcome.Failed();
        continue;
      }
      rows.push_back({stmt->Column_Text(1), stmt->Column_Double(2), stmt->Column_Double(3),
                      stmt->Column_Double(5), stmt->Column_Text(6)});
    }
  });
  // The list takes keys in its own order cheaply, one by one otherwise: rows
  // stored in another order are put in order first. Stable, so of two rows
  // of one id the first stored is kept.
  if (!std::is_sorted(rows.begin(), rows.end(), KeyBefore))
    std::stable_sort(rows.begin(), rows.end(), KeyBefore);
  for (PointRow& row : rows) {
    TPtData0* point = Create_PtData(nullptr, false);
    point->SetXY(row.x, row.y);
    point->set_Value(row.value);
    point->set_AllocatedTo(std::move(row.allocatedTo));
    // A point the list refuses, such as a second point with the same id, is deleted here.
    if (!AddRec_orRefuse(nav, point, row.id)) delete point;
  }
}

void TGisData::ReadFailed() {
  errorFlag = true;
  ++readFailures;
}

// The three outcomes differ only in what WriteOutcome is given: the error flag here, ReadFailed
// for reads, and nothing for Reported.
wuxstore::WriteOutcome TGisData::Outcome() {
  return wuxstore::WriteOutcome(db, messenger, &errorFlag);
}

wuxstore::WriteOutcome TGisData::ReadOutcome() {
  return wuxstore::WriteOutcome(db, messenger, [this] { ReadFailed(); });
}

wuxstore::WriteOutcome TGisData::Reported() {
  return wuxstore::WriteOutcome(db, messenger);
}

void TGisData::StartUp() {
  PtData = new TTableWux("PtData", &tableList, "User_ID", db);
  PtOwner = new TTableWux("PtOwner", &tableList, "ID", db);
  Polygons = new TTableWux("Polygons", &tableList, "ID", db);
  PolygonPt = new TTableWux("PolygonPt", &tableList, "PtIndex", db);
  PolygonGroups = new TTableWux("PolygonGroups", &tableList, "ID", db);
  LinePolygons = new TTableWux("Polygons", &tableList, "ID", db);
  LineGroups = new TTableWux("PolygonGroups", &tableList, "ID", db);
  Queries = new TTableWux("Queries", &tableList, "Query_ID", db);
  Options = new TTableWux("Options", &tableList, "", db);
  Displays = new TTableWux("Displays", &tableList, "", db);
  dataVersion = kDataVersion;
}

void TGisData::DeletePtData(int code) {
  DeleteData(PtData, "OwnerCode", code);
  // The points are deleted before their owner row.
  DeleteData(PtOwner, "Code", code);
}

void TGisData::DeleteData(TTableWux* table, std::string field, int code) {
  sqlUtils->DeleteCodedData(table, std::move(field), code, "");
}
