// The operations of TSqlUtils that read a database's schema or maintain a
// database file as a whole.

#include <sqlite3.h>

#include "SqlError.h"
#include "StoreSql.h"
#include "TMessenger.h"
#include "TSqlUtils.h"
#include "Tsql_stmt.h"
#include "TwuxDb.h"
#include "WuxStrUtils.h"

using wuxstore::Quoted;

// A failed catalogue lookup, already reported to the messenger, is answered as a missing table, so
// callers cannot tell the two apart.
bool TSqlUtils::TableExists(TwuxDb* db, std::string name) {
  try {
    return wuxstore::HasTable(db, name, messenger);
  } catch (const TSqlError&) {
    return false;
  }
}

void TSqlUtils::DeleteTable(TwuxDb* db, std::string name) {
  // If Exists makes dropping a missing table no failure; any other failure is raised by Run.
  wuxstore::Run(db, "Drop Table If Exists " + Quoted(name), messenger);
}

void TSqlUtils::EnsureOneRec(TwuxDb* db, std::string table) {
  int count = 0;
  {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(db, "Select count(*) From " + Quoted(table));
    if (stmt.Step()) count = stmt.Column_Int(0);
  }
  // A Step that gives no row leaves count at 0, so it leads to an insert as an empty table does.
  if (count <= 0) wuxstore::Run(db, "Insert into " + Quoted(table) + " Default Values", messenger);
}

void TSqlUtils::Write_OneDb(std::FILE* file, std::string path) {
  if (file == nullptr) return;
  TwuxDb db;
  // A zero from OpenExisting ends the call before anything is written, with no message.
  if (db.OpenExisting(path, false) == 0) return;
  try {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(&db, "Select sql From sqlite_master Where type = 'table'");
    while (stmt.Step()) std::fprintf(file, "%s%s", stmt.Column_Text(0).c_str(), "\n");
  } catch (const TSqlError&) {
    // The statements written so far stay.
  }
}

bool TSqlUtils::SetDb(sqlite3*, std::string) {
  return false;
}

bool TSqlUtils::CloseDb(sqlite3* handle) {
  // sqlite3_close refuses with SQLITE_BUSY while statements are open, which reads here as true; a
  // null handle closes nothing and gives false.
  return sqlite3_close(handle) != SQLITE_OK;
}

std::string TSqlUtils::ListTableNames(TwuxDb* db) {
  // The prefix stays even when the catalogue cannot be read, and the last name keeps its trailing
  // ", ".
  std::string names = "tables: ";
  try {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(db, "Select name From sqlite_master Where type = 'table'");
    while (stmt.Step()) names += stmt.Column_Text(0) + ", ";
  } catch (const TSqlError&) {
    // The names read so far stand.
  }
  return names;
}

void TSqlUtils::addMetaTable(TwuxDb* db) {
  // Checking first lets the call be repeated; a failed check counts as missing and leaves the
  // create to fail and raise.
  if (TableExists(db, "android_metadata")) return;
  wuxstore::Run(db, "CREATE TABLE 'android_metadata' ('locale' TEXT DEFAULT 'en_US')", messenger);
}

bool TSqlUtils::Vacuum(std::string path) {
  TwuxDb db;
  if (db.OpenExisting(path, false) == 0) {
    if (messenger != nullptr) messenger->Message(db.ErrorMsg(), "");
    return false;
  }
  return Vacuum_db(&db);
}

bool TSqlUtils::Vacuum_db(TwuxDb* db) {
  Tsql_stmt stmt(messenger);
  stmt.Sql = "Vacuum";
  // SQLite will not vacuum inside a transaction, so a call made while a savepoint is open gives
  // false.
  stmt.Execute(db);
  return !stmt.Failed();
}

std::string TSqlUtils::GetTableCreateStr(std::string table, TwuxDb* db) {
  try {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(db, "Select sql From sqlite_master Where type = 'table' And name = ?");
    // The name is bound, so it is compared with the catalogue's name byte for byte, letter case
    // included.
    stmt.writeText(1, table);
    return stmt.Step() ? FixTableCreateStr(stmt.Column_Text(0)) : std::string();
  } catch (const TSqlError&) {
    return std::string();
  }
}

std::string TSqlUtils::FixTableCreateStr(std::string createSql) {
  // Every double quote goes: "Name" text becomes Name text.
  return RemoveStr(createSql, "\"");
}

namespace {

// Removes every "DEFAULT (...)" clause with the character before it.
std::string WithoutDefaults(std::string text) {
  for (;;) {
    // A text shorter than "DEFAULT (" cannot hold one.
    if (text.size() < 9) return text;
    const std::size_t at = To_Upper(text).find("DEFAULT (");
    if (at == std::string::npos) return text;
    // For "a int DEFAULT (0), b" the erase runs from the blank before DEFAULT through ")", leaving
    // "a int, b"; the loop then looks for the next clause.
    const std::size_t from = at == 0 ? 0 : at - 1;
    const std::size_t close = text.find(')', at);
    // With no closing parenthesis the rest of the text goes.
    text.erase(from, close == std::string::npos ? std::string::npos : close + 1 - from);
  }
}

// Removes the first PRIMARY KEY clause: a table constraint at the end of
// the list goes with its comma; a key declared on a column goes with the
// blanks before it, up to the next comma.
std::string WithoutPrimaryKey(std::string list) {
  // A text shorter than "PRIMARY KEY" cannot hold one.
  if (list.size() < 11) return list;
  const std::size_t at = To_Upper(list).find("PRIMARY KEY");
  if (at == std::string::npos) return list;
  std::size_t before = at;
  while (before > 0 && list[before - 1] == ' ') --before;
  if (before == 0) return list;
  // "id int, name text, PRIMARY KEY (id)" steps back over the blank to the comma and becomes "id
  // int, name text".
  if (list[before - 1] == ',') return list.substr(0, before - 1);
  const std::size_t comma = list.find(',', at);
  // "id int PRIMARY KEY, name text" loses the blank and the clause up to the comma, giving "id
  // int, name text".
  list.erase(before, comma == std::string::npos ? std::string::npos : comma - before);
  return list;
}

}  // namespace

std::string TSqlUtils::GetTableFieldsStr(std::string createSql) {
  // Called for its effect on createSql through the pointer; its result is dropped.
  GetStrField(&createSql, "(", 0, 0, false);
  // Defaults go before the cut at ")" so a default's own parentheses cannot end the column list
  // early.
  std::string text = WithoutDefaults(createSql);
  const std::string list = delete_leadspaces(GetStrField(&text, ")", 0, 0, false));
  return WithoutPrimaryKey(list);
}

int TSqlUtils::CountFields(std::string table, TwuxDb* db) {
  try {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(db, "Select count(*) From pragma_table_info(?)");
    stmt.writeText(1, table);
    return stmt.Step() ? stmt.Column_Int(0) : 0;
  } catch (const TSqlError&) {
    return 0;
  }
}
