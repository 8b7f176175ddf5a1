// Polygon, line and contour groups of the GIS store: code lookups, writing,
// reading and deleting.
//
// A group is one PolygonGroups row, one Polygons row per polygon, Polygons
// rows of Group_Code -C for the holes of the polygon of code C (and so on
// for holes of holes), and one PolygonPt row per vertex. Each operation on a
// group prepares its statements once (PolyStatements) and rebinds them row
// by row; the operations it calls find them through polyIo.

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
#include "SqlError.h"
#include "StoreSql.h"
#include "TGisData.h"
#include "TSharedPt.h"
#include "TSqlCodeAllocator.h"
#include "TSqlSavepoint.h"
#include "TSqlUtils.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"
#include "TwuxDb.h"
#include "WuxSpatial_Intf.h"
#include "WuxStrText.h"

namespace {

const char* const kNoGroup = "NoGroup";

// Resets a statement when its use ends, however it ends, so that no read
// stays open on the file between uses.
class Use {
 public:
  explicit Use(Tsql_stmt& stmt) : stmt(stmt) {}
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  ~Use() { stmt.Reset(); }

 private:
  Tsql_stmt& stmt;
};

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

class TGisData::PolyStatements {
 public:
  explicit PolyStatements(TGisData& store) : store(store) {}
  PolyStatements(const PolyStatements&) = delete;
  PolyStatements& operator=(const PolyStatements&) = delete;

  // "SELECT Code FROM Polygons WHERE ID = ? And Group_Code = ?": the first
  // row's code, 0 when none.
  int LookupCode(const std::string& id, int groupCode) {
    Tsql_stmt& stmt =
        Prepared(lookup, "SELECT Code FROM " + Polygons() + " WHERE ID = ? And Group_Code = ?");
    Use use(stmt);
    stmt.writeText(1, id);
    stmt.Write_Int(2, groupCode);
    return stmt.Step() ? stmt.Column_Int(0) : 0;
  }

  // The codes of the rows of Group_Code groupCode, all read before any is
  // touched.
  std::vector<int> CodesOfGroup(int groupCode) {
    Tsql_stmt& stmt =
        Prepared(groupCodes, "SELECT Code FROM " + Polygons() + " WHERE Group_Code = ?");
    Use use(stmt);
    stmt.Write_Int(1, groupCode);
    std::vector<int> codes;
    while (stmt.Step()) codes.push_back(stmt.Column_Int(0));
    return codes;
  }

  void DeleteVertices(int code) {
    Change(deletePts, "Delete FROM " + PolygonPt() + " WHERE OwnerCode = ?", code);
  }

  void DeletePolygonRow(int code) {
    // Codes removed from the table leave the loaded codes behind.
    if (Change(deletePoly, "Delete FROM " + Polygons() + " WHERE Code = ?", code) > 0)
      codes.reset();
  }

  // What successive SqlUtils_GetNewCode calls over Polygons "Code" give.
  int NewCode() {
    if (!codes) {
      codes = std::make_unique<TSqlCodeAllocator>(store.db, store.Polygons->TableName(), "Code",
                                                  store.messenger, "");
    }
    return codes->NextCode(false);
  }

  Tsql_stmt& PolygonInsert() { return Insert(polyInsert, store.Polygons); }
  Tsql_stmt& VertexInsert() { return Insert(ptInsert, store.PolygonPt); }

  Tsql_stmt& VertexSelect() {
    return Prepared(ptSelect,
                    "SELECT * FROM " + PolygonPt() + " WHERE OwnerCode = ? Order by PtIndex");
  }

  // The hole query of one nesting level: the level above still walks its
  // own.
  Tsql_stmt& HoleSelect(std::size_t level) {
    if (holeSelects.size() <= level) holeSelects.resize(level + 1);
    return Prepared(holeSelects[level],
                    "Select * From " + Polygons() + " Where Group_Code = ? Order By rowid");
  }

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

 private:
  std::string Polygons() const { return store.Polygons->TableName(); }
  std::string PolygonPt() const { return store.PolygonPt->TableName(); }

  Tsql_stmt& Prepared(std::unique_ptr<Tsql_stmt>& slot, const std::string& sql) {
    if (!slot) {
      auto stmt = std::make_unique<Tsql_stmt>(store.messenger);
      stmt->Prepare(store.db, sql);
      slot = std::move(stmt);
    }
    return *slot;
  }

  Tsql_stmt& Insert(std::unique_ptr<Tsql_stmt>& slot, TTableWux* table) {
    if (!slot) {
      auto stmt = std::make_unique<Tsql_stmt>(store.messenger);
      if (!SqlUtils_InsertSql(stmt.get(), store.db, table->TableName(), table->FieldCount()))
        wuxstore::Raise(store.messenger, "no such table: " + table->TableName());
      slot = std::move(stmt);
    }
    return *slot;
  }

  // Runs a one-parameter change; the number of rows it changed.
  int Change(std::unique_ptr<Tsql_stmt>& slot, const std::string& sql, int value) {
    Tsql_stmt& stmt = Prepared(slot, sql);
    Use use(stmt);
    stmt.Write_Int(1, value);
    stmt.Step();
    return sqlite3_changes(store.db->get_Db());
  }

  TGisData& store;
  std::unique_ptr<Tsql_stmt> lookup, groupCodes, deletePts, deletePoly, polyInsert, ptInsert,
      ptSelect;
  std::vector<std::unique_ptr<Tsql_stmt>> holeSelects;
  std::unique_ptr<TSqlCodeAllocator> codes;
};

// The statements of the operation running, made by the outermost operation
// and dropped when it ends.
class TGisData::PolyScope {
 public:
  explicit PolyScope(TGisData& store) : store(store) {
    if (store.polyIo != nullptr) return;
    own = std::make_unique<PolyStatements>(store);
    store.polyIo = own.get();
  }
  PolyScope(const PolyScope&) = delete;
  PolyScope& operator=(const PolyScope&) = delete;
  ~PolyScope() {
    if (own) store.polyIo = nullptr;
  }

  PolyStatements* operator->() { return store.polyIo; }

 private:
  TGisData& store;
  std::unique_ptr<PolyStatements> own;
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
  PolyScope io(*this);
  return io->LookupCode(RemoveApostrophes(id), groupCode);
}

bool TGisData::getPolyParents(int code, std::string* parent1, std::string* parent2) {
  try {
    Tsql_stmt2 stmt(db, messenger);
    stmt.Sql = "SELECT Parent1, Parent2 FROM " + PolygonGroups->TableName() + " WHERE Code = ?";
    stmt.Prepare2();
    stmt.Write_Int(1, code);
    if (!stmt.Step()) return false;
    std::string first = stmt.Column_Text(0);
    std::string second = stmt.Column_Text(1);
    if (parent1 != nullptr) *parent1 = std::move(first);
    if (parent2 != nullptr) *parent2 = std::move(second);
    return true;
  } catch (const TSqlError&) {
    return false;
  }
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
  try {
    CheckPolygons(group, messenger);
    TSqlSavepoint savepoint(db, "WritePolyGroup", messenger);
    if (WritePolyGroupParams(group) && WritePolys(group)) {
      savepoint.Release();
      return true;
    }
  } catch (const TSqlError&) {
    errorFlag = true;
  }
  // Nothing of the group reached the file: it keeps the code it came with.
  group->set_GroupCode(codeBefore);
  return false;
}

bool TGisData::WritePolyGroupParams(TPolyGroup_gis* group) {
  if (group == nullptr) return false;
  const std::string id = RemoveApostrophes(group->GroupID());
  try {
    if (!std::isfinite(group->LabelSize()))
      wuxstore::RefuseNotFinite(messenger, "Group " + id, "label size");
    TSqlSavepoint savepoint(db, "WritePolyGroupParams", messenger);
    int existing = 0;
    const int code = CodeToWrite(PolygonGroups, id, group->GroupCode(), &existing);
    if (code == 0) {
      savepoint.Release();
      return false;
    }
    DeletePolyGroup(existing);
    Tsql_stmt insert(messenger);
    if (!SqlUtils_InsertSql(&insert, db, PolygonGroups->TableName(), PolygonGroups->FieldCount()))
      wuxstore::Raise(messenger, "no such table: " + PolygonGroups->TableName());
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
    insert.Step();
    insert.Finalize();
    savepoint.Release();
    group->set_GroupCode(code);
    return true;
  } catch (const TSqlError&) {
    errorFlag = true;
    return false;
  }
}

bool TGisData::WritePolys(TPolyGroup_gis* group) {
  // A code below 1 would file the polygons as another polygon's holes.
  if (group == nullptr || group->GroupCode() < 1) return false;
  TSharedPt::ClearShareCodes();
  bool written = false;
  try {
    TSqlSavepoint savepoint(db, "WritePolys", messenger);
    {
      PolyScope io(*this);
      const int code = group->GroupCode();
      const int type = group->DataType();
      DeletePolys(code);
      auto* nav = group->PolyNav();
      for (TGisPolygon0* polygon = nav->GetFirst(); polygon != nullptr;
           polygon = nav->GetNext(polygon)) {
        if (polygon->PtNav()->GetFirst() != nullptr) WritePoly(polygon, code, type);
      }
    }
    savepoint.Release();
    written = true;
  } catch (const TSqlError&) {
    errorFlag = true;
  }
  TSharedPt::ClearShareCodes();
  return written;
}

void TGisData::WritePoly(TGisPolygon0* polygon, int groupCode, int type) {
  if (polygon == nullptr) return;
  PolyScope io(*this);
  const std::string id = RemoveApostrophes(polygon->PolyID());
  int code = io->LookupCode(id, groupCode);
  if (code == 0) code = io->NewCode();
  DeletePoly(code);
  Tsql_stmt& insert = io->PolygonInsert();
  {
    Use use(insert);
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
    insert.Step();
  }
  WritePolyPts(polygon, code);
  WriteExcludePolys(polygon, code);
}

void TGisData::WritePolyPts(TGisPolygon0* polygon, int code) {
  if (polygon == nullptr) return;
  PolyScope io(*this);
  Tsql_stmt& insert = io->VertexInsert();
  auto* nav = polygon->PtNav();
  int index = 0;
  for (TVertex0* vertex = nav->GetFirst(); vertex != nullptr; vertex = nav->GetNext(vertex))
    WriteOnePolyPt(&insert, code, vertex->getPt(), index++);
}

void TGisData::WriteOnePolyPt(Tsql_stmt* insert, int code, TPointXY0* point, int index) {
  if (insert == nullptr || point == nullptr) return;
  std::uint32_t share = getShareCode(point);
  if (share != 0 && polyIo != nullptr) share += polyIo->shareCodeBase;
  Use use(*insert);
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
  try {
    CheckFinite(polygon, Noun(type) + " " + polygon->PolyID() + OfGroup(RemoveApostrophes(group)),
                messenger);
    TSqlSavepoint savepoint(db, "WriteOnePoly", messenger);
    {
      PolyScope io(*this);
      // The largest share code of the group's vertices and its holes'.
      Tsql_stmt stmt(messenger);
      stmt.Prepare(db, "WITH RECURSIVE owners(c) AS (SELECT Code FROM " + Polygons->TableName() +
                           " WHERE Group_Code = ?1 UNION SELECT p.Code FROM " +
                           Polygons->TableName() +
                           " p JOIN owners ON p.Group_Code = -owners.c) SELECT * FROM " +
                           PolygonPt->TableName() + " WHERE OwnerCode IN owners");
      stmt.Write_Int(1, groupCode);
      std::int64_t largest = 0;
      while (stmt.Step()) largest = std::max<std::int64_t>(largest, stmt.Column_Int(5));
      stmt.Finalize();
      io->shareCodeBase = static_cast<std::uint32_t>(largest);
      WritePoly(polygon, groupCode, type);
    }
    savepoint.Release();
  } catch (const TSqlError&) {
    errorFlag = true;
  }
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
  TSharedPt::ClearShareCodes();
  if (clear) group->PolyNav()->DeleteAll();
  const std::uint32_t failuresBefore = readFailures;
  bool found = false;
  std::vector<std::unique_ptr<TGisPolygon0>> read;
  try {
    TSqlSavepoint savepoint(db, "ReadPolys", messenger);
    {
      PolyScope io(*this);
      found = ReadPolyGroupParams(code, group);
      if (!found) return nullptr;
      io->groupId = group->GroupID();
      const GisDataTypes type = group->DataType();
      Tsql_stmt2 query(db, messenger);
      // In the order stored, so that of rows repeating an id the first stays.
      query.Sql = "SELECT * FROM " + Polygons->TableName() + " WHERE Group_Code = ? Order By rowid";
      query.Prepare2();
      query.Write_Int(1, code);
      while (query.Step()) {
        std::unique_ptr<TGisPolygon0> polygon(ReadPolygon2(&query, code, type));
        if (polygon) read.push_back(std::move(polygon));
      }
    }
    savepoint.Release();
  } catch (const TSqlError&) {
    ReadFailed();
  }
  // The list takes keys in its own order cheaply, one by one otherwise.
  // Stable, so of two rows of one id the first stored is kept.
  if (!std::is_sorted(read.begin(), read.end(), KeyBefore))
    std::stable_sort(read.begin(), read.end(), KeyBefore);
  for (std::unique_ptr<TGisPolygon0>& polygon : read) {
    const std::string id = polygon->PolyID();
    if (group->AddPoly(polygon.get(), id)) polygon.release();
  }
  read.clear();
  TSharedPt::ClearShareCodes();
  // The polygons read stay in a group of the caller's, but a group read in
  // part is not answered as read.
  if (!found || readFailures != failuresBefore) return nullptr;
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
  try {
    Tsql_stmt2 stmt(db, messenger);
    stmt.Sql = "SELECT * FROM " + PolygonGroups->TableName() + " WHERE Code = ?";
    stmt.Prepare2();
    stmt.Write_Int(1, code);
    if (!stmt.Step()) return false;
    group->set_id(stmt.Column_Text(0));
    group->set_History(stmt.Column_Text(2));
    group->set_Parent(1, stmt.Column_Text(3));
    group->set_Parent(2, stmt.Column_Text(4));
    group->Set_DataType(static_cast<GisDataTypes>(stmt.Column_Int(5)));
    group->set_Color(static_cast<std::uint32_t>(stmt.Column_Int(6)));
    // After the history, which it fills only while empty.
    group->set_CreateOp(stmt.Column_Text(7));
    group->set_Fill(stmt.Column_Int(8) != 0);
    group->set_CRSstr(stmt.Column_Text(9));
    group->set_LabelSize(stmt.Column_Double(10));
    group->set_GroupCode(code);
    return true;
  } catch (const TSqlError&) {
    ReadFailed();
    return false;
  }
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
    PolyScope io(*this);
    io->readType = type;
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
  PolyScope io(*this);
  Tsql_stmt& stmt = io->VertexSelect();
  Use use(stmt);
  stmt.Write_Int(1, code);
  int n = 0;
  while (stmt.Step()) {
    const bool centroid = stmt.Column_Int(1) == -1;
    if (!centroid) ++n;
    if (stmt.Column_IsNull(2) || stmt.Column_IsNull(3)) {
      const std::string item = centroid ? "Centroid" : "Vertex " + std::to_string(n);
      wuxstore::ReportNullCoordinate(messenger, item + " of " + Noun(io->readType) + " " +
                                                    polygon->PolyID() + OfGroup(io->groupId));
      ReadFailed();
      continue;
    }
    TPointXY point(stmt.Column_Double(2), stmt.Column_Double(3));
    if (centroid) {
      polygon->set_Centroid(point);
    } else {
      addVertex_share(polygon, point, static_cast<unsigned>(stmt.Column_Int(5)));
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
  PolyScope io(*this);
  std::vector<int>& chain = io->holeChain;
  if (std::find(chain.begin(), chain.end(), code) != chain.end()) return;
  chain.push_back(code);
  struct Pop {
    std::vector<int>& chain;
    ~Pop() { chain.pop_back(); }
  } pop{chain};
  Tsql_stmt& query = io->HoleSelect(chain.size() - 1);
  Use use(query);
  query.Write_Int(1, -code);
  // A second row of an id already read would be read as the first again.
  std::set<std::string> ids;
  while (query.Step()) {
    std::unique_ptr<TGisPolygon0> hole(Create_GisPolygon(nullptr, true));
    ReadPolygon(&query, -code, hole.get(), gdtHoles);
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
  try {
    DeletePolyGroup(code);
    return true;
  } catch (const TSqlError&) {
    errorFlag = true;
    return false;
  }
}

bool TGisData::DeleteLineGroup(std::string id) {
  return DeletePolyGroup(std::move(id));
}

void TGisData::DeletePolyGroup(int code) {
  TSqlSavepoint savepoint(db, "DeletePolyGroup", messenger);
  {
    PolyScope io(*this);
    DeleteData(PolygonGroups, "Code", code);
    DeletePolys(code);
  }
  savepoint.Release();
}

void TGisData::DeletePolys(int groupCode) {
  PolyScope io(*this);
  for (int code : io->CodesOfGroup(groupCode)) DeletePoly(code);
}

void TGisData::DeletePoly(int code) {
  PolyScope io(*this);
  io->DeleteVertices(code);
  io->DeletePolygonRow(code);
  DeleteExcludes(code);
}

void TGisData::DeleteExcludes(int code) {
  PolyScope io(*this);
  for (int hole : io->CodesOfGroup(-code)) DeletePoly(hole);
}
