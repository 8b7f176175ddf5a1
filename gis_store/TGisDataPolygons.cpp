// Polygon, line and contour groups of the GIS store: code lookups, writing,
// reading and deleting.
//
// A group is one PolygonGroups row, one Polygons row per polygon, Polygons
// rows of Group_Code -C for the holes of the polygon of code C (and so on
// for holes of holes), and one PolygonPt row per vertex. Each operation on a
// group keeps its state (PolyOperation) in an operation scope: its statements
// are prepared once and rebound row by row, and the operations it calls find
// them through polyOp.

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AlphanumComp.h"
#include "Contours.h"
#include "StatementCache.h"
#include "StoreSql.h"
#include "TGisData.h"
#include "TSharedPt.h"
#include "TSqlCodeAllocator.h"
#include "TSqlSavepoint.h"
#include "TSqlUtils.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"
#include "TwuxDb.h"
#include "WriteOutcome.h"
#include "WuxSpatial_Intf.h"
#include "WuxStrText.h"

using wuxstore::CachedStatement;
using wuxstore::InsertSql;

namespace {

const char* const kNoGroup = "NoGroup";

bool KeyBefore(const std::unique_ptr<TGisPolygon0>& a, const std::unique_ptr<TGisPolygon0>& b) {
  return alphanumcomp_nocase(a->PolyID().c_str(), b->PolyID().c_str()) == 1;
}

std::vector<TGisPolygon0*> HolesOf(TGisPolygon0* polygon) {
  // Collected first: the hole navigator is shared and re-targeted by every
  // polygon that is asked for its holes.
  std::vector<TGisPolygon0*> holes;
  auto* nav = polygon->ExcludePolys();
  for (TGisPolygon0* hole = nav->GetFirst(); hole != nullptr; hole = nav->GetNext(hole))
    holes.push_back(hole);
  return holes;
}

// What a polygon of a group of the type is called in messages.
std::string Noun(int type) {
  switch (type) {
    case gdtLines:
      return "line";
    case gdtContours:
      return "contour";
    case gdtHoles:
      return "hole";
    default:
      return "polygon";
  }
}

std::string Capitalized(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// " of group G", or nothing for a polygon outside a group being read or
// written.
std::string OfGroup(const std::string& id) {
  return id.empty() ? std::string() : " of group " + id;
}

// Refuses, reported and raised, the first value of the polygon that a write
// would store and that is no finite number: a vertex coordinate, a value of
// one of its holes, or one of its reals. name tells the polygon in the message
// ("polygon A of group G"); vertices count from 1.
void CheckFinite(TGisPolygon0* polygon, const std::string& name, TMessenger0* messenger) {
  int n = 0;
  auto* nav = polygon->PtNav();
  for (TVertex0* vertex = nav->GetFirst(); vertex != nullptr; vertex = nav->GetNext(vertex)) {
    ++n;
    const TPointXY0* point = vertex->getPt();
    if (point != nullptr && !wuxstore::Finite({point->getX(), point->getY()}))
      wuxstore::RefuseNotFinite(messenger, "Vertex " + std::to_string(n) + " of " + name,
                                "coordinate");
  }
  // The holes before the measures, which take in the holes' vertices.
  for (TGisPolygon0* hole : HolesOf(polygon))
    CheckFinite(hole, "hole " + hole->PolyID() + " of " + name, messenger);
  const std::pair<const char*, double> reals[] = {
      {"value", polygon->Value()},
      {"allocation factor 1", polygon->AllocateFactor(1)},
      {"allocation factor 2", polygon->AllocateFactor(2)},
      {"width", static_cast<double>(polygon->Width())},
      {"area", polygon->CalcArea()},
      {"perimeter", polygon->CalcPerimeter()}};
  for (const auto& [what, value] : reals) {
    if (!std::isfinite(value)) wuxstore::RefuseNotFinite(messenger, Capitalized(name), what);
  }
}

// CheckFinite over the polygons a group write stores: those with vertices.
void CheckPolygons(TPolyGroup_gis* group, TMessenger0* messenger) {
  const std::string noun = Noun(group->DataType()) + " ";
  const std::string owner = OfGroup(RemoveApostrophes(group->GroupID()));
  auto* nav = group->PolyNav();
  for (TGisPolygon0* polygon = nav->GetFirst(); polygon != nullptr;
       polygon = nav->GetNext(polygon)) {
    if (polygon->PtNav()->GetFirst() != nullptr)
      CheckFinite(polygon, noun + polygon->PolyID() + owner, messenger);
  }
}

}  // namespace

struct TGisData::PolyOperation {
  explicit PolyOperation(TGisData& store)
      : statements(store.db, store.messenger),
        store(store),
        polygons(store.Polygons->TableName()),
        vertices(store.PolygonPt->TableName()) {}

  // "SELECT Code FROM Polygons WHERE ID = ? And Group_Code = ?": the first
  // row's code, 0 when none.
  int CodeOf(const std::string& id, int groupCode) {
    CachedStatement stmt(statements,
                         "SELECT Code FROM " + polygons + " WHERE ID = ? And Group_Code = ?");
    stmt->writeText(1, id);
    stmt->Write_Int(2, groupCode);
    return stmt->Step() ? stmt->Column_Int(0) : 0;
  }

  // The codes of the rows of Group_Code groupCode, all read before any is
  // touched.
  std::vector<int> CodesOfGroup(int groupCode) {
    CachedStatement stmt(statements, "SELECT Code FROM " + polygons + " WHERE Group_Code = ?");
    stmt->Write_Int(1, groupCode);
    std::vector<int> codes;
    while (stmt->Step()) codes.push_back(stmt->Column_Int(0));
    return codes;
  }

  // The vertices and the row of the polygon of code.
  void DeleteRows(int code) {
    Delete("Delete FROM " + vertices + " WHERE OwnerCode = ?", code);
    // Codes removed from the table leave the loaded codes behind.
    if (Delete("Delete FROM " + polygons + " WHERE Code = ?", code) > 0) codes.reset();
  }

  // What successive SqlUtils_GetNewCode calls over Polygons "Code" give.
  int NewCode() {
    if (!codes)
      codes = std::make_unique<TSqlCodeAllocator>(store.db, polygons, "Code", store.messenger, "");
    return codes->NextCode(false);
  }

  wuxstore::StatementCache statements;
  // The codes of the polygons whose holes are being read, outermost first:
  // a stored chain that leads back to one of them is not followed again.
  std::vector<int> holeChain;
  // Added to every share code written, so that the codes of one polygon
  // written into a stored group stay clear of the group's own.
  std::uint32_t shareCodeBase = 0;
  // The id of the group being read and the type of the polygon whose
  // vertices are being read, for naming damage found on the way.
  std::string groupId;
  GisDataTypes readType = gdtPolygons;

  // The inserts of a polygon row and of a vertex row, their texts made once
  // per operation.
  const std::string& PolygonInsert() { return InsertText(polygonInsert, store.Polygons); }
  const std::string& VertexInsert() { return InsertText(vertexInsert, store.PolygonPt); }

 private:
  const std::string& InsertText(std::string& text, TTableWux* table) {
    if (text.empty()) text = InsertSql(table, store.messenger);
    return text;
  }

  // Runs a delete of one code; the number of rows it deleted.
  int Delete(const std::string& sql, int code) {
    CachedStatement(statements, sql).Row([&](Tsql_stmt& stmt) { stmt.Write_Int(1, code); });
    return sqlite3_changes(store.db->get_Db());
  }

  TGisData& store;
  const std::string polygons, vertices;
  std::string polygonInsert, vertexInsert;
  std::unique_ptr<TSqlCodeAllocator> codes;
};

// ---- Lookups ----------------------------------------------------------------

int TGisData::getGroupCode(std::string id, GisDataTypes type) {
  if (id == kNoGroup) return -1;
  if (type == gdtPoints) return OwnerIDExists(id, PtOwner, "");
  if (type == gdtPolygons) return OwnerIDExists(id, PolygonGroups, "");
  if (type == gdtLines) return OwnerIDExists(id, LineGroups, "");
  return -1;
}

int TGisData::getPolyCode(std::string id, std::string group) {
  const int groupCode = group == kNoGroup ? 0 : OwnerIDExists(group, PolygonGroups, "");
  return getPolyCode(id, groupCode);
}

int TGisData::getPolyCode(std::string id, int groupCode) {
  return OwnerIDExists(id, Polygons, " And Group_Code = " + std::to_string(groupCode));
}

int TGisData::getLineCode(std::string id, std::string group) {
  return getLineCode(id, OwnerIDExists(group, LineGroups, ""));
}

int TGisData::getLineCode(std::string id, int groupCode) {
  return OwnerIDExists(id, LinePolygons, " And Group_Code = " + std::to_string(groupCode));
}

int TGisData::PolyCodeOf(const std::string& id, int groupCode) {
  wuxstore::OperationScope<PolyOperation> op(polyOp, *this);
  return op->CodeOf(RemoveApostrophes(id), groupCode);
}

bool TGisData::getPolyParents(int code, std::string* parent1, std::string* parent2) {
  return Reported().Read(false, [&] {
    CachedStatement stmt(
        nullptr, db, messenger,
        "SELECT Parent1, Parent2 FROM " + PolygonGroups->TableName() + " WHERE Code = ?");
    stmt->Write_Int(1, code);
    if (!stmt->Step()) return false;
    std::string first = stmt->Column_Text(0);
    std::string second = stmt->Column_Text(1);
    if (parent1 != nullptr) *parent1 = std::move(first);
    if (parent2 != nullptr) *parent2 = std::move(second);
    return true;
  });
}

// ---- Writing ----------------------------------------------------------------

bool TGisData::WritePolyGroup(TPolyGroup_gis* group) {
  return WriteWholeGroup(group);
}

bool TGisData::WriteLineGroup(TPolyGroup_gis* group) {
  return WriteWholeGroup(group);
}

bool TGisData::WriteWholeGroup(TPolyGroup_gis* group) {
  if (group == nullptr) return false;
  const int codeBefore = group->GroupCode();
  if (Outcome().Write("WritePolyGroup", [&] {
        CheckPolygons(group, messenger);
        return WritePolyGroupParams(group) && WritePolys(group);
      }))
    return true;
  // Nothing of the group reached the file: it keeps the code it came with.
  group->set_GroupCode(codeBefore);
  return false;
}

bool TGisData::WritePolyGroupParams(TPolyGroup_gis* group) {
  if (group == nullptr) return false;
  const std::string id = RemoveApostrophes(group->GroupID());
  int code = 0;
  const bool written = Outcome().Write("WritePolyGroupParams", [&] {
    if (!std::isfinite(group->LabelSize()))
      wuxstore::RefuseNotFinite(messenger, "Group " + id, "label size");
    int existing = 0;
    code = CodeToWrite(PolygonGroups, id, group->GroupCode(), &existing);
    if (code == 0) return false;
    DeletePolyGroup(existing);
    CachedStatement(nullptr, db, messenger, InsertSql(PolygonGroups, messenger))
        .Row([&](Tsql_stmt& insert) {
          insert.writeText(1, id);
          insert.Write_Int(2, code);
          insert.writeText(3, group->History());
          insert.writeText(4, group->Parent(1));
          insert.writeText(5, group->Parent(2));
          insert.Write_Int(6, group->DataType());
          insert.Write_Int(7, static_cast<std::int32_t>(group->Color()));
          insert.writeText(8, group->get_CreateOp());
          insert.Write_Int(9, group->Fill() ? 1 : 0);
          insert.writeText(10, group->get_CRSstr());
          insert.Write_Double(11, group->LabelSize());
        });
    return true;
  });
  if (written) group->set_GroupCode(code);
  return written;
}

bool TGisData::WritePolys(TPolyGroup_gis* group) {
  // A code below 1 would file the polygons as another polygon's holes.
  if (group == nullptr || group->GroupCode() < 1) return false;
  wuxstore::FreshShareCodes shareCodes;
  return Outcome().Write("WritePolys", [&] {
    wuxstore::OperationScope<PolyOperation> op(polyOp, *this);
    const int code = group->GroupCode();
    const int type = group->DataType();
    DeletePolys(code);
    auto* nav = group->PolyNav();
    for (TGisPolygon0* polygon = nav->GetFirst(); polygon != nullptr;
         polygon = nav->GetNext(polygon)) {
      if (polygon->PtNav()->GetFirst() != nullptr) WritePoly(polygon, code, type);
    }
  });
}

void TGisData::WritePoly(TGisPolygon0* polygon, int groupCode, int type) {
  if (polygon == nullptr) return;
  wuxstore::OperationScope<PolyOperation> op(polyOp, *this);
  const std::string id = RemoveApostrophes(polygon->PolyID());
  int code = op->CodeOf(id, groupCode);
  if (code == 0) code = op->NewCode();
  DeletePoly(code);
  CachedStatement(op->statements, op->PolygonInsert()).Row([&](Tsql_stmt& insert) {
    insert.writeText(1, id);
    insert.Write_Int(2, code);
    insert.Write_Double(3, polygon->CalcArea());
    insert.Write_Double(4, polygon->CalcPerimeter());
    insert.Write_Double(5, polygon->Value());
    insert.Write_Int(6, groupCode);
    insert.writeText(7, polygon->Parent(1));
    insert.writeText(8, polygon->Parent(2));
    insert.Write_Double(9, polygon->AllocateFactor(1));
    insert.Write_Int(10, static_cast<std::int32_t>(polygon->Color()));
    insert.Write_Double(11, static_cast<double>(polygon->Width()));
    insert.Write_Int(12, polygon->ColorFlag() ? 1 : 0);
    insert.Write_Double(13, polygon->AllocateFactor(2));
    insert.Write_Int(14, type == gdtContours ? polygon->Major() : 0);
  });
  WritePolyPts(polygon, code);
  WriteExcludePolys(polygon, code);
}

void TGisData::WritePolyPts(TGisPolygon0* polygon, int code) {
  if (polygon == nullptr) return;
  wuxstore::OperationScope<PolyOperation> op(polyOp, *this);
  CachedStatement insert(op->statements, op->VertexInsert());
  auto* nav = polygon->PtNav();
  int index = 0;
  for (TVertex0* vertex = nav->GetFirst(); vertex != nullptr; vertex = nav->GetNext(vertex))
    WriteOnePolyPt(insert.get(), code, vertex->getPt(), index++);
}

void TGisData::WriteOnePolyPt(Tsql_stmt* insert, int code, TPointXY0* point, int index) {
  if (insert == nullptr || point == nullptr) return;
  std::uint32_t share = getShareCode(point);
  if (share != 0 && polyOp != nullptr) share += polyOp->shareCodeBase;
  // Reset before the binds: the statement may come from a row that failed.
  insert->Reset();
  insert->Write_Int(1, code);
  insert->Write_Int(2, index);
  insert->Write_Double(3, point->getX());
  insert->Write_Double(4, point->getY());
  insert->Write_Double(5, 0.0);
  insert->Write_Int(6, static_cast<std::int32_t>(share));
  insert->Step();
}

unsigned TGisData::getShareCode(TPointXY0* point) {
  return TSharedPt::getShareCode(point, true);
}

void TGisData::WriteExcludePolys(TGisPolygon0* polygon, int code) {
  if (polygon == nullptr) return;
  for (TGisPolygon0* hole : HolesOf(polygon)) WritePoly(hole, -code, gdtHoles);
}

void TGisData::WriteOnePoly(TGisPolygon0* polygon, std::string group, int type) {
  const int groupCode = OwnerIDExists(group, PolygonGroups, "");
  if (groupCode == 0 || polygon == nullptr) return;
  Outcome().Write("WriteOnePoly", [&] {
    CheckFinite(polygon, Noun(type) + " " + polygon->PolyID() + OfGroup(RemoveApostrophes(group)),
                messenger);
    wuxstore::OperationScope<PolyOperation> op(polyOp, *this);
    std::int64_t largest = 0;
    {
      // The largest share code of the group's vertices and its holes'.
      CachedStatement stmt(
          nullptr, db, messenger,
          "WITH RECURSIVE owners(c) AS (SELECT Code FROM " + Polygons->TableName() +
              " WHERE Group_Code = ?1 UNION SELECT p.Code FROM " + Polygons->TableName() +
              " p JOIN owners ON p.Group_Code = -owners.c) SELECT * FROM " +
              PolygonPt->TableName() + " WHERE OwnerCode IN owners");
      stmt->Write_Int(1, groupCode);
      while (stmt->Step()) largest = std::max<std::int64_t>(largest, stmt->Column_Int(5));
    }
    op->shareCodeBase = static_cast<std::uint32_t>(largest);
    WritePoly(polygon, groupCode, type);
  });
}

// ---- Reading ----------------------------------------------------------------

TPolyGroup_gis* TGisData::ReadPolyGroup(std::string id, TPolyGroup_gis* group, bool clear) {
  const int code = OwnerIDExists(id, PolygonGroups, "");
  if (code == 0) return nullptr;
  std::unique_ptr<TPolyGroup_gis> made;
  if (group == nullptr) {
    made = std::make_unique<TPolyGroup_gis>(gdtPolygons, nullptr, false);
    group = made.get();
  }
  if (ReadPolyGroup(code, group, clear) == nullptr) return nullptr;
  made.release();
  return group;
}

TPolyGroup_gis* TGisData::ReadLineGroup(std::string id, TPolyGroup_gis* group, bool clear) {
  return ReadPolyGroup(std::move(id), group, clear);
}

TPolyGroup_gis* TGisData::ReadPolyGroup(int code, TPolyGroup_gis* group, bool clear) {
  std::unique_ptr<TPolyGroup_gis> made;
  if (group == nullptr) {
    made = std::make_unique<TPolyGroup_gis>(gdtPolygons, nullptr, false);
    group = made.get();
  }
  wuxstore::FreshShareCodes shareCodes;
  if (clear) group->PolyNav()->DeleteAll();
  const std::uint32_t failuresBefore = readFailures;
  bool found = false;
  // The polygons read before a failure are kept.
  std::vector<std::unique_ptr<TGisPolygon0>> read;
  // The savepoint holds one state of the file for the whole read.
  ReadOutcome().Write("ReadPolys", [&] {
    wuxstore::OperationScope<PolyOperation> op(polyOp, *this);
    found = ReadPolyGroupParams(code, group);
    if (!found) return false;
    op->groupId = group->GroupID();
    const GisDataTypes type = group->DataType();
    // In the order stored, so that of rows repeating an id the first stays.
    CachedStatement query(op->statements, "SELECT * FROM " + Polygons->TableName() +
                                              " WHERE Group_Code = ? Order By rowid");
    query->Write_Int(1, code);
    while (query->Step()) {
      std::unique_ptr<TGisPolygon0> polygon(ReadPolygon2(query.get(), code, type));
      if (polygon) read.push_back(std::move(polygon));
    }
    return true;
  });
  if (!found) return nullptr;
  // The list takes keys in its own order cheaply, one by one otherwise.
  // Stable, so of two rows of one id the first stored is kept.
  if (!std::is_sorted(read.begin(), read.end(), KeyBefore))
    std::stable_sort(read.begin(), read.end(), KeyBefore);
  for (std::unique_ptr<TGisPolygon0>& polygon : read) {
    const std::string id = polygon->PolyID();
    if (group->AddPoly(polygon.get(), id)) polygon.release();
  }
  read.clear();
  // The polygons read stay in a group of the caller's, but a group read in
  // part is not answered as read.
  if (readFailures != failuresBefore) return nullptr;
  made.release();
  return group;
}

bool TGisData::ReadPolyGroupParams(std::string id, TPolyGroup_gis* group) {
  const int code = OwnerIDExists(id, PolygonGroups, "");
  if (code == 0) return false;
  return ReadPolyGroupParams(code, group);
}

bool TGisData::ReadPolyGroupParams(int code, TPolyGroup_gis* group) {
  if (group == nullptr) return false;
  return ReadOutcome().Read(false, [&] {
    CachedStatement stmt(nullptr, db, messenger,
                         "SELECT * FROM " + PolygonGroups->TableName() + " WHERE Code = ?");
    stmt->Write_Int(1, code);
    if (!stmt->Step()) return false;
    group->set_id(stmt->Column_Text(0));
    group->set_History(stmt->Column_Text(2));
    group->set_Parent(1, stmt->Column_Text(3));
    group->set_Parent(2, stmt->Column_Text(4));
    group->Set_DataType(static_cast<GisDataTypes>(stmt->Column_Int(5)));
    group->set_Color(static_cast<std::uint32_t>(stmt->Column_Int(6)));
    // After the history, which it fills only while empty.
    group->set_CreateOp(stmt->Column_Text(7));
    group->set_Fill(stmt->Column_Int(8) != 0);
    group->set_CRSstr(stmt->Column_Text(9));
    group->set_LabelSize(stmt->Column_Double(10));
    group->set_GroupCode(code);
    return true;
  });
}

TGisPolygon0* TGisData::ReadPolygon2(Tsql_stmt* query, int groupCode, GisDataTypes type) {
  std::unique_ptr<TGisPolygon0> polygon(type == gdtContours ? Create_GisContour()
                                                            : Create_GisPolygon(nullptr, true));
  ReadPolygon(query, groupCode, polygon.get(), type);
  if (type == gdtContours) HandleContour(polygon.get());
  return polygon.release();
}

TGisPolygon0* TGisData::ReadPolygon(Tsql_stmt* query, int groupCode, TGisPolygon0* polygon,
                                    GisDataTypes type) {
  std::unique_ptr<TGisPolygon0> made;
  if (polygon == nullptr) {
    made.reset(Create_GisPolygon(nullptr, true));
    polygon = made.get();
  } else {
    polygon->Reset(true);
  }
  polygon->DeletePts();
  if (query == nullptr) {
    made.release();
    return polygon;
  }
  polygon->set_PolyID(query->Column_Text(0));
  const int code = PolyCodeOf(polygon->PolyID(), groupCode);
  const double area = query->Column_Double(2);
  const double perimeter = query->Column_Double(3);
  polygon->set_Value(query->Column_Double(4));
  polygon->set_Parent(query->Column_Text(6), 1);
  polygon->set_Parent(query->Column_Text(7), 2);
  polygon->set_AllocateFactor(query->Column_Double(8), 1);
  polygon->set_Color(static_cast<std::uint32_t>(query->Column_Int(9)));
  polygon->set_Width(static_cast<float>(query->Column_Double(10)));
  polygon->set_ColorFlag(query->Column_Int(11) != 0);
  polygon->set_AllocateFactor(query->Column_Double(12), 2);
  if (type == gdtContours && query->Column_Int(13) > 0) polygon->set_Major(1);
  // Code 0 is no polygon's: its PolygonPt rows are the project points.
  if (code != 0) {
    wuxstore::OperationScope<PolyOperation> op(polyOp, *this);
    op->readType = type;
    ReadPolyPts(code, polygon);
    ReadExcludePolys(polygon, code);
  }
  polygon->set_Area(area);
  polygon->set_Perimeter(perimeter);
  made.release();
  return polygon;
}

void TGisData::ReadPolyPts(int code, TGisPolygon0* polygon) {
  if (polygon == nullptr) return;
  wuxstore::OperationScope<PolyOperation> op(polyOp, *this);
  CachedStatement stmt(op->statements, "SELECT * FROM " + PolygonPt->TableName() +
                                           " WHERE OwnerCode = ? Order by PtIndex");
  stmt->Write_Int(1, code);
  int n = 0;
  while (stmt->Step()) {
    const bool centroid = stmt->Column_Int(1) == -1;
    if (!centroid) ++n;
    if (stmt->Column_IsNull(2) || stmt->Column_IsNull(3)) {
      const std::string item = centroid ? "Centroid" : "Vertex " + std::to_string(n);
      wuxstore::ReportNullCoordinate(messenger, item + " of " + Noun(op->readType) + " " +
                                                    polygon->PolyID() + OfGroup(op->groupId));
      ReadFailed();
      continue;
    }
    TPointXY point(stmt->Column_Double(2), stmt->Column_Double(3));
    if (centroid) {
      polygon->set_Centroid(point);
    } else {
      addVertex_share(polygon, point, static_cast<unsigned>(stmt->Column_Int(5)));
    }
  }
}

void TGisData::addVertex_share(TGisPolygon0* polygon, TPointXY0& point, unsigned shareCode) {
  if (polygon == nullptr) return;
  if (shareCode == 0) {
    polygon->AddPt(point);
    return;
  }
  TPointXY0* shared = TSharedPt::getFromShareList(shareCode, point);
  polygon->AddPt_shared(&shared);
}

void TGisData::ReadExcludePolys(TGisPolygon0* polygon, int code) {
  if (polygon == nullptr) return;
  wuxstore::OperationScope<PolyOperation> op(polyOp, *this);
  std::vector<int>& chain = op->holeChain;
  if (std::find(chain.begin(), chain.end(), code) != chain.end()) return;
  chain.push_back(code);
  struct Pop {
    std::vector<int>& chain;
    ~Pop() { chain.pop_back(); }
  } pop{chain};
  // The query of the level above is still held: the cache gives this level
  // a statement of its own.
  CachedStatement query(op->statements, "Select * From " + Polygons->TableName() +
                                            " Where Group_Code = ? Order By rowid");
  query->Write_Int(1, -code);
  // A second row of an id already read would be read as the first again.
  std::set<std::string> ids;
  while (query->Step()) {
    std::unique_ptr<TGisPolygon0> hole(Create_GisPolygon(nullptr, true));
    ReadPolygon(query.get(), -code, hole.get(), gdtHoles);
    const std::string id = hole->PolyID();
    if (!ids.insert(id).second) continue;
    polygon->AddExcludePoly(hole.release(), id);
  }
}

void TGisData::HandleContour(TGisPolygon0* polygon) {
  if (polygon != nullptr && polygon->Width() < -1.9f) polygon->set_Major(1);
}

// ---- Deleting ---------------------------------------------------------------

bool TGisData::DeletePolyGroup(std::string id) {
  const int code = OwnerIDExists(id, PolygonGroups, "");
  if (code == 0) return false;
  return Outcome().Run([&] { DeletePolyGroup(code); });
}

bool TGisData::DeleteLineGroup(std::string id) {
  return DeletePolyGroup(std::move(id));
}

void TGisData::DeletePolyGroup(int code) {
  TSqlSavepoint savepoint(db, "DeletePolyGroup", messenger);
  {
    wuxstore::OperationScope<PolyOperation> op(polyOp, *this);
    DeleteData(PolygonGroups, "Code", code);
    DeletePolys(code);
  }
  savepoint.Release();
}

void TGisData::DeletePolys(int groupCode) {
  wuxstore::OperationScope<PolyOperation> op(polyOp, *this);
  for (int code : op->CodesOfGroup(groupCode)) DeletePoly(code);
}

void TGisData::DeletePoly(int code) {
  wuxstore::OperationScope<PolyOperation> op(polyOp, *this);
  op->DeleteRows(code);
  DeleteExcludes(code);
}

void TGisData::DeleteExcludes(int code) {
  wuxstore::OperationScope<PolyOperation> op(polyOp, *this);
  for (int hole : op->CodesOfGroup(-code)) DeletePoly(hole);
}
