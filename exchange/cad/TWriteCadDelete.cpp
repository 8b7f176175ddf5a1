#include <sqlite3.h>

#include <unordered_set>
#include <vector>

#include "TSqlUtils.h"
#include "TTableWux.h"
#include "TWriteCad.h"
#include "Tsql_stmt.h"
#include "TwuxDb.h"
#include "WriteOutcome.h"
#include "WuxDrawComposite.h"
#include "WuxNumberText.h"

// The statements of one entity-tree walk, prepared once and bound per
// entity, and the codes walked so far: stored owner codes that loop back
// would otherwise be walked without end.
class TWriteCad::EntityDeleter {
 public:
  EntityDeleter(TwuxDb* db, TMessenger0* messenger, TTableWux* entities, TTableWux* points,
                TTableWux* text, std::int32_t drawCode)
      : children(db, messenger),
        deleteText(db, messenger),
        deletePoints(db, messenger),
        deleteEntities(db, messenger),
        drawCode(drawCode) {
    children.Sql =
        "Select EntCode FROM " + entities->TableName() + " WHERE DrawingCode = ? and OwnerCode = ?";
    deleteText.Sql = "Delete FROM " + text->TableName() + " WHERE DrawingCode = ? and EntCode = ?";
    deletePoints.Sql =
        "Delete FROM " + points->TableName() + " WHERE DrawingCode = ? and EntCode = ?";
    deleteEntities.Sql =
        "Delete FROM " + entities->TableName() + " WHERE DrawingCode = ? and OwnerCode = ?";
    for (Tsql_stmt2* stmt : {&children, &deleteText, &deletePoints, &deleteEntities}) {
      stmt->Prepare2();
      stmt->Write_Int(1, drawCode);
    }
  }

  // The codes of the entities under owner, in the order the file gives them.
  std::vector<int> Children(int owner) {
    std::vector<int> codes;
    children.Reset();
    children.Write_Int(2, owner);
    while (children.Step()) codes.push_back(children.Column_Int(0));
    return codes;
  }

  void DeleteRowsOf(int code) {
    for (Tsql_stmt2* stmt : {&deleteText, &deletePoints, &deleteEntities}) {
      stmt->Reset();
      stmt->Write_Int(2, code);
      stmt->Step();
    }
  }

  // False when owner was walked before.
  bool FirstVisit(int owner) { return visited.insert(owner).second; }

  std::int32_t DrawCode() const { return drawCode; }

 private:
  Tsql_stmt2 children;
  Tsql_stmt2 deleteText;
  Tsql_stmt2 deletePoints;
  Tsql_stmt2 deleteEntities;
  std::int32_t drawCode;
  std::unordered_set<int> visited;
};

namespace {

// The owner-table side of an orphan statement: no row of Entities in the
// same drawing has the code in field. Correlated through an alias, so that
// an owner code found only in another drawing does not keep a row.
std::string NoEntityIn(const std::string& table, const std::string& entities,
                       const std::string& field, const std::string& sign) {
  return "Delete From " + table + " Where Not Exists (Select 1 From " + entities +
         " o Where o.DrawingCode = " + table + ".DrawingCode And o.EntCode = " + sign + table +
         "." + field + ")";
}

}  // namespace

void TWriteCad::DeleteData(TTableWux* table, std::string condition) {
  Run("Delete FROM " + table->TableName() +
      " WHERE DrawingCode = " + stringify(static_cast<int>(drawCode)) + condition);
}

void TWriteCad::DeleteDrawing2(bool reset) {
  EnsureIndexes();
  for (TTableWux* table = tableList; table != nullptr; table = table->NextTable())
    DeleteData(table, table->DeleteFilter);
  if (reset) Reset();
}

bool TWriteCad::DeleteDrawing(std::string name, bool reset) {
  EnsureIndexes();
  return Outcome().Write("DeleteDrawing", [&] {
    if (FindDrawCode(name)) DeleteDrawing2(reset);
  });
}

bool TWriteCad::DeleteLayer(std::string drawingName, std::string layerName) {
  EnsureIndexes();
  return Outcome().Write("DeleteLayer", [&] {
    const int code = FindDrawCode(drawingName) ? getLayerCode(layerName) : -1;
    if (code >= 0) {
      const std::string ofCode = stringify(code);
      DeleteEntities(code);
      DeleteData(Layers, " and LayerCode = " + ofCode);
      // The layer's own entity row and its option strings go with it: a
      // layer row without its Layers row would be read back as a nameless
      // layer.
      DeleteData(Entities, " and EntCode = " + ofCode + " and OwnerCode = 0");
      DeleteData(OptionStrs, " and EntCode = " + ofCode);
    }
  });
}

int TWriteCad::getLayerCode(std::string name) {
  Tsql_stmt2 stmt(cadDb, messenger);
  stmt.Sql =
      "Select LayerCode FROM " + Layers->TableName() + " WHERE DrawingCode = ? and LayerName = ?";
  stmt.Prepare2();
  stmt.Write_Int(1, drawCode);
  stmt.writeText(2, name);
  return stmt.Step() ? stmt.Column_Int(0) : -1;
}

void TWriteCad::DeleteEntities(int owner) {
  if (deleter != nullptr && deleter->DrawCode() == drawCode) {
    DeleteTree(*deleter, owner);
    return;
  }
  EntityDeleter walk(cadDb, messenger, Entities, Points, Text, drawCode);
  EntityDeleter* outer = deleter;
  deleter = &walk;
  try {
    DeleteTree(walk, owner);
  } catch (...) {
    deleter = outer;
    throw;
  }
  deleter = outer;
}

void TWriteCad::DeleteTree(EntityDeleter& walk, int owner) {
  if (!walk.FirstVisit(owner)) return;
  // The children are read to the end before any is deleted, so no query is
  // left open across the deletions below it.
  for (int child : walk.Children(owner)) DeleteEntities(child);
  DeleteEntChildren(owner);
}

void TWriteCad::DeleteEntChildren(int code) {
  if (deleter != nullptr && deleter->DrawCode() == drawCode) {
    deleter->DeleteRowsOf(code);
    return;
  }
  const std::string ofCode = stringify(code);
  DeleteData(Text, " and EntCode = " + ofCode);
  DeleteData(Points, " and EntCode = " + ofCode);
  DeleteData(Entities, " and OwnerCode = " + ofCode);
}

WuxDrawEnt* TWriteCad::FindEntFromCode(WuxDrawComposite* composite, int code) {
  if (composite == nullptr) return nullptr;
  const auto wanted = static_cast<std::uint32_t>(code);
  for (WuxDrawEnt* ent = composite->get_firstEnt(); ent != nullptr; ent = ent->NextEnt()) {
    if (static_cast<std::uint32_t>(ent->EntCode) == wanted) return ent;
    if (ent->IsComposite2()) {
      if (WuxDrawEnt* found = FindEntFromCode(static_cast<WuxDrawComposite*>(ent), code))
        return found;
    }
  }
  return nullptr;
}

void TWriteCad::DeleteOrphans() {
  EnsureIndexes();
  TSqlUtils ownUtils(messenger);
  TSqlUtils* utils = sqlUtils != nullptr ? sqlUtils : &ownUtils;
  const std::string drawings = Drawings->TableName();
  const std::string entities = Entities->TableName();
  const std::string notProject = " And DrawingCode <> -1";
  auto withoutDrawing = [&](TTableWux* table) {
    return utils->FindOrphans_OneTable("Delete", table->TableName(), "DrawingCode", drawings,
                                       "DrawingCode", "");
  };
  Outcome().Write("compress", [&] {
    Run(withoutDrawing(Notes));
    Run(withoutDrawing(Layers) + notProject);
    Run(withoutDrawing(Entities) + notProject);
    // Children of a missing owner, then exclusions (owner below -1) of a
    // missing entity, until a pass removes nothing: each pass reaches one
    // level further down. Layers (owner 0) and the cell grid (owner -1)
    // are not touched.
    const std::string childless =
        NoEntityIn(entities, entities, "OwnerCode", "") + " And OwnerCode > 0";
    const std::string exclusions =
        NoEntityIn(entities, entities, "OwnerCode", "-") + " And OwnerCode < -1";
    for (;;) {
      Run(childless);
      int changed = sqlite3_changes(cadDb->get_Db());
      Run(exclusions);
      changed += sqlite3_changes(cadDb->get_Db());
      if (changed == 0) break;
    }
    Run(withoutDrawing(Points) + notProject);
    Run(NoEntityIn(Points->TableName(), entities, "EntCode", "") + " And EntCode > 0");
    Run(withoutDrawing(Images) + notProject);
    Run(withoutDrawing(Text) + notProject);
    Run(NoEntityIn(Text->TableName(), entities, "EntCode", "") + " And EntCode Is Not Null");
    Run(withoutDrawing(OptionStrs) + notProject);
    Run(NoEntityIn(OptionStrs->TableName(), entities, "EntCode", "") + " And EntCode > 0");
  });
}

void TWriteCad::Compress() {
  DeleteOrphans();
  TSqlUtils ownUtils(messenger);
  TSqlUtils* utils = sqlUtils != nullptr ? sqlUtils : &ownUtils;
  utils->Vacuum(cadDb->get_Path());
}
