#pragma once

#include <memory>
#include <string>
#include <vector>

#include "WuxOGRExport.h"

class TMessenger0;
class TSqlUtils;
class Tsql_stmt;
class TwuxDb;

// One column definition of a CREATE statement: the name (its first word)
// and the rest (declared type and constraints), both without double quotes
// and leading spaces.
struct WUXOGR_API TFieldData {
  std::string name;
  std::string definition;
};

// The SQLite work of creating and upgrading an application database from a
// structure database of the same name: missing tables are created empty,
// tables whose CREATE statement differs are rebuilt in their new layout with
// their rows carried across by column name.
//
// The structure directory is installed with the library and trusted, yet
// only its "CREATE TABLE" statements are ever run, SQLite's own tables are
// skipped and every name this object puts into SQL is double-quoted. Every
// table is rebuilt in a savepoint of its own: a failure puts that table
// back in its old layout with its old rows and the upgrade answers false;
// tables rebuilt before it stay rebuilt, with every row.
//
// The messenger (not owned) receives SQL error texts and open failures; the
// SQL utilities stay the caller's. Every connection opened here is closed
// before the operation returns.
class WUXOGR_API Tdbfuncs final {
 public:
  // messenger null: the process-wide messenger that shows texts to the user;
  // utils null: utilities of the object's own, bound to that messenger.
  explicit Tdbfuncs(TSqlUtils* utils, TMessenger0* messenger = nullptr);
  Tdbfuncs(const Tdbfuncs&) = delete;
  Tdbfuncs& operator=(const Tdbfuncs&) = delete;

  virtual TSqlUtils* SqlUtils();
  // The trailing ", PRIMARY ..." table constraint of the text before the
  // first ")"; "" when there is none.
  virtual std::string GetTableKeyStr(std::string createSql);
  // Copies the rows of fromTable into table, each column of table that
  // fromTable also has (letter case ignored) taking its stored value
  // unchanged (NULLs and blobs too); the other columns stay NULL. Raises
  // TSqlError, reported, on failure.
  virtual void CopyData2(std::string table, std::string fromTable, std::string newSql,
                         std::string oldSql, TwuxDb* db);
  // Binds the blob of 0-based result column `column` of from to parameter
  // index + 1 of to.
  virtual void CopyBlobField(Tsql_stmt* from, Tsql_stmt* to, int column, int index);
  // Rebuilds table in the layout newSql when it differs from oldSql (double
  // quotes ignored), in the savepoint "CopyData": rename to "tempcopy", the
  // new CREATE, CopyData2, drop "tempcopy". True when it was rebuilt; false
  // when the statements are equal or the rebuild failed and was undone.
  virtual bool Restructure_table(std::string table, std::string newSql, std::string oldSql,
                                 TwuxDb* db);
  // Rebuilds one table of the target file after the structure file; true
  // when it was rebuilt.
  virtual bool Restructure_OneTable(std::string structPath, std::string targetPath,
                                    std::string table);
  // Brings every table of the target file (created when missing) up to the
  // structure file, which must exist; false when a file cannot be opened or
  // a table could not be created or rebuilt.
  virtual bool Restructure_db(std::string structPath, std::string targetPath);
  // Creates the table empty when the target lacks it, rebuilds it when its
  // CREATE statement differs; false when that failed.
  virtual bool CopyOrRestructure(std::string table, std::string structSql, TwuxDb* target);
  // Runs createSql, which must be a CREATE TABLE statement, on the target;
  // raises TSqlError, reported, when it is none or fails.
  virtual void CopyTable(std::string table, std::string createSql, TwuxDb* target);
  // Creates (or adds to) the file fileName of targetDir every table of the
  // structure file of that name in structDir; true when at least one table
  // was created. A missing structure file gives false silently.
  virtual bool CreateNewDB(std::string fileName, std::string targetDir, std::string structDir);
  virtual std::vector<std::string> get_DbTables(TwuxDb* db);
  virtual std::vector<TFieldData> get_TableFields(std::string table, TwuxDb* db);
  // Takes the next comma-separated definition off the front of *fields.
  virtual TFieldData GetFieldData(std::string* fields);

  ~Tdbfuncs();

  TMessenger0* Messenger() const { return messenger; }

 protected:
  TMessenger0* messenger;
  TSqlUtils* sqlUtils;
  std::string tempName = "tempcopy";
  bool restart = false;

 private:
  std::unique_ptr<TSqlUtils> ownUtils;
};

// Brings one application database file up to the structure database of the
// same name in the structure directory. A missing directory is reported once
// at construction (an empty one silently) and then every update fails.
// The functions object stays the caller's.
class WUXOGR_API TUpdateDB final {
 public:
  TUpdateDB(Tdbfuncs* functions, std::string structDir);
  TUpdateDB(const TUpdateDB&) = delete;
  TUpdateDB& operator=(const TUpdateDB&) = delete;

  virtual bool Init(std::string structDir);
  // Creates dir when missing, then Restructure_db of the file of that name.
  virtual bool UpdateFile(std::string dir, std::string fileName);
  virtual TSqlUtils* SqlUtils();

  bool Usable() const { return usable; }
  std::string StructDir() const { return structDir; }

 private:
  bool usable = false;
  TMessenger0* messenger;
  std::string structDir;
  Tdbfuncs* functions;
};
