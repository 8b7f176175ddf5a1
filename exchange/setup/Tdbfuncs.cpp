/*
 * Builds and upgrades an SQLite database from a structure database. The structure's CREATE TABLE
 * statements are read into memory first. Each table is then created in the target when it is
 * absent, or rebuilt when its normalised statement differs: the old table is renamed, the new one
 * created, the rows copied by column name, and the renamed table dropped. Tdbfuncs holds the
 * messenger, the SQL utilities (its own when none is given), the temporary table name and the
 * restart flag that Restructure_table sets and Restructure_db reads to begin its pass again.
 * TUpdateDB pairs a Tdbfuncs with a structure directory and turns a directory and file name into
 * the two paths for Restructure_db.
 */
#include "Tdbfuncs.h"

#include <utility>

#include "SqlError.h"
#include "StoreSql.h"
#include "TMessenger.h"
#include "TSqlSavepoint.h"
#include "TSqlUtils.h"
#include "Tsql_stmt.h"
#include "TuiUtils.h"
#include "TwuxDb.h"
#include "WuxStrUtils.h"

using wuxstore::Quoted;

namespace {

struct TableSql {
  std::string name;
  std::string sql;
};

// Prefix test (rfind at position 0) on the upper-cased text after leading spaces: " create table
// t(a)" matches, while "CREATE VIRTUAL TABLE" and "CREATE TEMP TABLE" do not, and the trailing
// space keeps out a word such as TABLES.
bool IsCreateTable(const std::string& sql) {
  return To_Upper(delete_leadspaces(sql)).rfind("CREATE TABLE ", 0) == 0;
}

// Names that start with "sqlite_" in any letter case, such as sqlite_sequence, belong to SQLite
// and are never recreated.
bool IsInternalTable(const std::string& name) {
  return To_Lower(name).rfind("sqlite_", 0) == 0;
}

// The tables of a structure file that may be built from it: those with a
// plain CREATE TABLE statement, SQLite's own left out. Read whole before any
// write, so no statement of the structure stays open meanwhile.
std::vector<TableSql> StructureTables(TwuxDb* db, TMessenger0* messenger) {
  std::vector<TableSql> tables;
  Tsql_stmt stmt(messenger);
  stmt.Prepare(db, "Select tbl_name, sql From sqlite_master Where type = 'table'");
  while (stmt.Step()) {
    TableSql table{stmt.Column_Text(0), stmt.Column_Text(1)};
    // Both checks must pass, so an internal table is skipped even when its text begins with CREATE
    // TABLE.
    if (!IsInternalTable(table.name) && IsCreateTable(table.sql)) tables.push_back(table);
  }
  return tables;
}

// The stored CREATE statement of the table (its name in any letter case);
// "" when the database has no such table. Raises TSqlError.
std::string CreateSqlOf(TwuxDb* db, const std::string& table, TMessenger0* messenger) {
  Tsql_stmt stmt(messenger);
  // COLLATE NOCASE matches the stored name the way SQLite itself resolves table names; only the
  // first row is read.
  stmt.Prepare(db,
               "Select sql From sqlite_master Where type = 'table' And tbl_name = ? "
               "COLLATE NOCASE");
  stmt.writeText(1, table);
  return stmt.Step() ? stmt.Column_Text(0) : std::string();
}

std::vector<std::string> ColumnNames(TwuxDb* db, const std::string& table, TMessenger0* messenger) {
  std::vector<std::string> names;
  Tsql_stmt stmt(messenger);
  stmt.Prepare(db, "Select name From pragma_table_info(?)");
  stmt.writeText(1, table);
  while (stmt.Step()) names.push_back(stmt.Column_Text(0));
  return names;
}

bool HasColumn(const std::vector<std::string>& names, const std::string& name) {
  const std::string lower = To_Lower(name);
  for (const std::string& each : names)
    if (To_Lower(each) == lower) return true;
  return false;
}

// Opens an existing file (read-only for a structure file); on failure
// SQLite's text, ":\n" and the path go to the messenger.
bool OpenFile(TwuxDb* db, const std::string& path, bool create, bool readOnly,
              TMessenger0* messenger) {
  const std::uint8_t opened = create ? db->set_Db(path) : db->OpenExisting(path, readOnly);
  if (opened != 0) return true;
  messenger->Message(db->ErrorMsg() + ":\n" + path, "");
  return false;
}

}  // namespace

// ---- Tdbfuncs -------------------------------------------------------------------------------

Tdbfuncs::Tdbfuncs(TSqlUtils* utils, TMessenger0* m)
    : messenger(m != nullptr ? m : &Messenger_Utils), sqlUtils(utils) {
  // messenger is declared before sqlUtils and ownUtils, so it is already resolved when the
  // object's own utilities are built on it.
  if (sqlUtils == nullptr) {
    ownUtils = std::make_unique<TSqlUtils>(messenger);
    sqlUtils = ownUtils.get();
  }
}

Tdbfuncs::~Tdbfuncs() = default;

TSqlUtils* Tdbfuncs::SqlUtils() {
  return sqlUtils;
}

// Example: for "CREATE TABLE t (a INTEGER, b TEXT, PRIMARY KEY (a, b))" the head stops before the
// first ")", so the result is ", PRIMARY KEY (a, b" with no closing bracket.
std::string Tdbfuncs::GetTableKeyStr(std::string createSql) {
  const std::string head = createSql.substr(0, createSql.find(')'));
  if (head.size() < 9) return std::string();
  const std::size_t at = head.find(", PRIMARY");
  return at == std::string::npos ? std::string() : head.substr(at);
}

void Tdbfuncs::CopyData2(std::string table, std::string fromTable, std::string, std::string,
                         TwuxDb* db) {
  const std::vector<std::string> oldNames = ColumnNames(db, fromTable, messenger);
  std::string columns;
  // The list follows the new table's column order and spelling and names both sides of the copy;
  // SQLite matches the old table's columns regardless of letter case. Example: new (id, name,
  // note) over old (ID, name) copies id and name and leaves note NULL.
  for (const std::string& name : ColumnNames(db, table, messenger)) {
    if (!HasColumn(oldNames, name)) continue;
    if (!columns.empty()) columns += ", ";
    columns += Quoted(name);
  }
  // With no shared column nothing is inserted, and the new table stays empty.
  if (columns.empty()) return;
  wuxstore::Run(db,
                "Insert Into " + Quoted(table) + " (" + columns + ") Select " + columns + " From " +
                    Quoted(fromTable),
                messenger);
}

void Tdbfuncs::CopyBlobField(Tsql_stmt* from, Tsql_stmt* to, int column, int index) {
  // Statement parameters count from 1 and result columns from 0, hence index + 1.
  to->writeBlob(static_cast<short>(index + 1), static_cast<const char*>(from->Column_Blob(column)),
                from->Column_Size(column));
}

bool Tdbfuncs::Restructure_table(std::string table, std::string newSql, std::string oldSql,
                                 TwuxDb* db) {
  // Both statements are compared after normalising, so texts that FixTableCreateStr makes equal
  // are not rebuilt.
  if (sqlUtils->FixTableCreateStr(newSql) == sqlUtils->FixTableCreateStr(oldSql)) return false;
  try {
    TSqlSavepoint copyData(db, "CopyData", messenger);
    // The rename comes first: it frees the table's name for the new CREATE and keeps the old rows
    // under tempName as the source of the copy. It fails if tempName already exists, so callers
    // drop that table beforehand.
    wuxstore::Run(db, "Alter Table " + Quoted(table) + " Rename To " + Quoted(tempName), messenger);
    CopyTable(table, newSql, db);
    CopyData2(table, tempName, newSql, oldSql, db);
    wuxstore::Run(db, "Drop Table " + Quoted(tempName), messenger);
    // The rename, create, copy and drop are kept only through this release; a TSqlError thrown
    // before it skips the release.
    copyData.Release();
  } catch (const TSqlError&) {
    return false;
  }
  // Set only after a completed rebuild, telling Restructure_db to begin its pass again.
  restart = true;
  return true;
}

bool Tdbfuncs::Restructure_OneTable(std::string structPath, std::string targetPath,
                                    std::string table) {
  TwuxDb structure;
  TwuxDb target;
  if (!OpenFile(&structure, structPath, false, true, messenger)) return false;
  if (!OpenFile(&target, targetPath, false, false, messenger)) return false;
  try {
    const std::string newSql = CreateSqlOf(&structure, table, messenger);
    const std::string oldSql = CreateSqlOf(&target, table, messenger);
    if (newSql.empty() || oldSql.empty()) return false;
    // Clears a tempName table left over from an earlier run, so the rename inside
    // Restructure_table can succeed.
    wuxstore::Run(&target, "Drop Table If Exists " + Quoted(tempName), messenger);
    return Restructure_table(table, sqlUtils->FixTableCreateStr(newSql),
                             sqlUtils->FixTableCreateStr(oldSql), &target);
  } catch (const TSqlError&) {
    return false;
  }
}

bool Tdbfuncs::Restructure_db(std::string structPath, std::string targetPath) {
  TwuxDb structure;
  TwuxDb target;
  // The structure is never created: a missing one must not turn into an
  // upgrade that succeeds with no tables.
  if (!OpenFile(&structure, structPath, false, true, messenger)) return false;
  if (!OpenFile(&target, targetPath, true, false, messenger)) return false;
  try {
    const std::vector<TableSql> tables = StructureTables(&structure, messenger);
    // Each table is rebuilt at most once, so a pass more than the tables
    // means a layout that never settles.
    for (std::size_t pass = 0; pass <= tables.size(); ++pass) {
      // Example: with tables A, B and C, where B and C differ, four passes are allowed. Pass 0
      // rebuilds B and breaks; pass 1 finds A and B equal and rebuilds C; pass 2 finds every table
      // equal and returns true.
      restart = false;
      wuxstore::Run(&target, "Drop Table If Exists " + Quoted(tempName), messenger);
      for (const TableSql& table : tables) {
        // Each structure statement is normalised here before CopyOrRestructure compares it with
        // the target's.
        if (!CopyOrRestructure(table.name, sqlUtils->FixTableCreateStr(table.sql), &target))
          return false;
        if (restart) break;
      }
      if (!restart) return true;
    }
  } catch (const TSqlError&) {
    return false;
  }
  // Reached only when every allowed pass still ended in a rebuild.
  return false;
}

bool Tdbfuncs::CopyOrRestructure(std::string table, std::string structSql, TwuxDb* target) {
  try {
    // The target's statement is read again on every call, so a table rebuilt in an earlier pass
    // now compares equal and is left alone.
    const std::string targetSql = CreateSqlOf(target, table, messenger);
    if (targetSql.empty()) {
      CopyTable(table, structSql, target);
      return true;
    }
    const std::string oldSql = sqlUtils->FixTableCreateStr(targetSql);
    // An equal table counts as success here, before Restructure_table is called, whose false would
    // also mean equal.
    if (sqlUtils->FixTableCreateStr(structSql) == oldSql) return true;
    return Restructure_table(table, structSql, oldSql, target);
  } catch (const TSqlError&) {
    return false;
  }
}

void Tdbfuncs::CopyTable(std::string table, std::string createSql, TwuxDb* target) {
  // The statement is refused before it runs, so text other than a CREATE TABLE never reaches the
  // target.
  if (!IsCreateTable(createSql))
    wuxstore::Raise(messenger, "Not a CREATE TABLE statement for table " + table);
  wuxstore::Run(target, createSql, messenger);
}

bool Tdbfuncs::CreateNewDB(std::string fileName, std::string targetDir, std::string structDir) {
  const std::string structPath = UiUtils()->MakeFullPath(structDir, fileName);
  // Checked before opening, so a missing structure file gives false with no message.
  if (!UiUtils()->FileExists(structPath)) return false;
  TwuxDb structure;
  TwuxDb target;
  if (structure.OpenExisting(structPath, true) == 0) {
    messenger->Message(structure.ErrorMsg(), "");
    return false;
  }
  if (target.set_Db(UiUtils()->MakeFullPath(targetDir, fileName)) == 0) {
    messenger->Message(target.ErrorMsg(), "");
    return false;
  }
  bool created = false;
  try {
    for (const TableSql& table : StructureTables(&structure, messenger)) {
      CopyTable(table.name, table.sql, &target);
      // Set after the first successful CREATE, so a structure with no buildable table gives false.
      created = true;
    }
  } catch (const TSqlError&) {
    return false;
  }
  return created;
}

std::vector<std::string> Tdbfuncs::get_DbTables(TwuxDb* db) {
  std::vector<std::string> names;
  try {
    Tsql_stmt stmt(messenger);
    // Unlike StructureTables, this lists every table, SQLite's internal ones included.
    stmt.Prepare(db, "Select tbl_name From sqlite_master Where type = 'table'");
    while (stmt.Step()) names.push_back(stmt.Column_Text(0));
  } catch (const TSqlError&) {
    // The names read so far stand.
  }
  return names;
}

std::vector<TFieldData> Tdbfuncs::get_TableFields(std::string table, TwuxDb* db) {
  std::string fields = sqlUtils->GetTableFieldsStr(sqlUtils->GetTableCreateStr(table, db));
  std::vector<TFieldData> list;
  while (!fields.empty()) list.push_back(GetFieldData(&fields));
  return list;
}

TFieldData Tdbfuncs::GetFieldData(std::string* fields) {
  // Example: ' "Name" TEXT NOT NULL' loses its leading space and quotes to become 'Name TEXT NOT
  // NULL', giving the name 'Name' and the definition 'TEXT NOT NULL'.
  std::string definition =
      RemoveStr(delete_leadspaces(GetStrField(fields, ",", 0, 0, false)), "\"");
  definition = delete_leadspaces(definition);
  TFieldData data;
  data.name = GetStrField(&definition, " ", 0, 0, true);
  data.definition = delete_leadspaces(definition);
  return data;
}

// ---- TUpdateDB ------------------------------------------------------------------------------

TUpdateDB::TUpdateDB(Tdbfuncs* f, std::string dir)
    : messenger(f != nullptr ? f->Messenger() : &Messenger_Utils), functions(f) {
  // Init reports through the messenger resolved above, which is the process-wide one when there is
  // no functions object.
  Init(std::move(dir));
}

bool TUpdateDB::Init(std::string dir) {
  structDir = std::move(dir);
  // Needs both a functions object and an existing directory; null functions with an existing
  // directory gives false silently, because the message below covers only a missing, non-empty
  // directory.
  usable = functions != nullptr && UiUtils()->DirExists(structDir);
  if (!usable && !structDir.empty() && !UiUtils()->DirExists(structDir))
    messenger->Message("Structure directory not found:\n" + structDir, "");
  return usable;
}

bool TUpdateDB::UpdateFile(std::string dir, std::string fileName) {
  if (!usable) return false;
  // The structure path and the target path share the file name.
  if (!UiUtils()->DirExists(dir)) UiUtils()->MakeDir(dir);
  return functions->Restructure_db(UiUtils()->MakeFullPath(structDir, fileName),
                                   UiUtils()->MakeFullPath(dir, fileName));
}

TSqlUtils* TUpdateDB::SqlUtils() {
  return functions != nullptr ? functions->SqlUtils() : nullptr;
}
