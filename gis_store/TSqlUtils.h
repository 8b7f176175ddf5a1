#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "WuxGISExport.h"

struct sqlite3;
class TMessenger0;
struct TSelectField;
class TTableWux;
class Tsql_stmt;
class Tsql_stmt2;
class TwuxDb;

// The SQL operations the stores share, every statement built with the
// object's messenger (not owned).
//
// Outside values (search texts, ids, keys, field values, table names looked
// up in the catalogue) are bound, never spliced into the SQL. Table and
// field names given by the caller are double-quoted, and a field that is no
// column of its table is refused like an SQL error ("no such column: ").
// Conditions, tails, selectSql and the texts FindOrphans_OneTable and
// SetFillSql build are trusted code text only: they are spliced in as they
// stand and must never carry outside input.
//
// Failures: each is sent to the messenger once as Message(text, ""). A read
// then returns what it had read (false, 0, "" or an unchanged key). A write
// with a result returns false. A write without one raises TSqlError after
// its savepoint has put the file back as it was, so the store around it
// sees the failure.
class WUXGIS_API TSqlUtils final {
 public:
  explicit TSqlUtils(TMessenger0* messenger);
  TSqlUtils(const TSqlUtils&) = delete;
  TSqlUtils& operator=(const TSqlUtils&) = delete;
  ~TSqlUtils() = default;

  // value itself when it is a number or empty, or already one well-formed
  // quoted literal; otherwise value quoted, inner apostrophes doubled. The
  // result is always one SQL literal.
  virtual std::string setSearchVal(std::string value);
  // The first key after *key, in key order, of a row whose searchField
  // holds searchText (letter case ignored, % and _ taken literally); *key
  // becomes it and the result is true. Calling again with the key found
  // finds the next match.
  virtual bool SearchStr(TTableWux* table, std::string searchField, std::string searchText,
                         std::string keyField, std::string* key);
  // Puts the IDs selectSql returns into the temporary table "SelectedIDs",
  // in place of those there when replace is set, else beside them.
  virtual void SetSelectedIDs(TwuxDb* db, std::string selectSql, bool replace);
  virtual void ResetSelectedIDs(TwuxDb* db);
  virtual std::string FindOrphans_OneTable(std::string verb, std::string table, std::string field,
                                           std::string ownerTable, std::string ownerField,
                                           std::string ownerCondition);
  // codeField of the first row whose key field equals id; 0 when none.
  virtual int OwnerIDExists(std::string id, TTableWux* table, std::string codeField,
                            std::string extraCondition);
  // SqlUtils_GetNewCode on the table's database; id is not used.
  virtual int GetNewCode(std::string id, TTableWux* table, std::string field,
                         std::string condition);
  virtual bool TableExists(TwuxDb* db, std::string name);
  // Deletes the rows whose field equals code, in the savepoint "DeleteData".
  virtual void DeleteCodedData(TTableWux* table, std::string field, int code,
                               std::string extraCondition);
  virtual void DeleteTable(TwuxDb* db, std::string name);
  // Adds a row of default values to an empty table.
  virtual void EnsureOneRec(TwuxDb* db, std::string table);
  // Writes the CREATE statement of every table of an existing database
  // file, one per line.
  virtual void Write_OneDb(std::FILE* file, std::string path);
  // Not offered: a connection it opened could not be handed back. Touches
  // nothing and returns false.
  virtual bool SetDb(sqlite3* handle, std::string path);
  // Closes a connection the caller opened itself (never one a TwuxDb
  // holds); true when SQLite refuses because statements are still open.
  virtual bool CloseDb(sqlite3* handle);
  // "tables: " and each table name followed by ", ".
  virtual std::string ListTableNames(TwuxDb* db);
  virtual void addMetaTable(TwuxDb* db);
  virtual void ClearSelectFlag(TSelectField* field);
  // Only the rows with the key keep the flag.
  virtual void SetSelectFlag(TSelectField* field, std::string key);
  // The key of the last flagged row; "" when none.
  virtual std::string GotoSelectFlag(TSelectField* field);
  virtual std::string SetFillSql(std::string field, std::string table, std::string condition);
  virtual void FillStringVector(Tsql_stmt2& stmt, std::vector<std::string>* list, bool clear);
  // The field's values sorted with letter case ignored, ties in byte order.
  virtual std::vector<std::string> FillStringList(TTableWux* table, std::string field,
                                                  std::string condition);
  // Replaces the text stored under index.
  virtual void WriteIndexedString(TTableWux* table, int index, std::string text);
  virtual std::string ReadIndexedString(TTableWux* table, int index);
  // Vacuums an existing database file.
  virtual bool Vacuum(std::string path);
  // True when the database was vacuumed.
  virtual bool Vacuum_db(TwuxDb* db);
  // The table's CREATE statement without double quotes; "" when none.
  virtual std::string GetTableCreateStr(std::string table, TwuxDb* db);
  virtual std::string FixTableCreateStr(std::string createSql);
  // The column list of a CREATE statement, without DEFAULT (...) clauses
  // and the first PRIMARY KEY clause.
  virtual std::string GetTableFieldsStr(std::string createSql);
  // The number of the table's columns as the database knows them; 0 when
  // the table does not exist.
  virtual int CountFields(std::string table, TwuxDb* db);
  virtual bool RecordExists(TTableWux* table, std::string field, std::string value,
                            std::string extraCondition);
  // Stores value in field of the rows condition selects (all rows when it
  // is empty); false when the update failed.
  virtual bool UpdateField(TTableWux* table, std::string field, std::string value,
                           std::string condition);
  // The field of the first row condition selects; "" when none.
  virtual std::string GetTextField(TTableWux* table, std::string field, std::string condition);
  // Deletes the rows condition selects; all rows when it is empty.
  virtual void DeleteRecord(TTableWux* table, std::string condition);
  // The field of the first row of the table followed by tail; "" when none.
  virtual std::string get_StringField(TTableWux* table, std::string field, std::string tail);

 private:
  TMessenger0* messenger;
};

// Makes a new current TSqlUtils bound to messenger. Objects made by
// earlier calls stay alive until the library is unloaded.
WUXGIS_API void Init_SqlUtils(TMessenger0* messenger);
// The current object; null before the first Init_SqlUtils.
WUXGIS_API TSqlUtils* SqlUtils();

// The next integer code of field among the rows of table that condition
// (empty or trusted text beginning with " Where ") selects: the maximum + 1
// when the codes run 1 to their count without gaps or always_next is set,
// otherwise the smallest code from 1 upward that no row below the count
// holds. 1 when the codes cannot be read.
extern "C" WUXGIS_API int SqlUtils_GetNewCode(TwuxDb* db, std::string table, std::string field,
                                              TMessenger0* messenger, std::string condition,
                                              bool always_next);
// Prepares on stmt an insert of count placeholders into table; false,
// leaving stmt untouched, when count is 0 or less.
extern "C" WUXGIS_API bool SqlUtils_InsertSql(Tsql_stmt* stmt, TwuxDb* db, std::string table,
                                              int count);
