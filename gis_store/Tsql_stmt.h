#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "TwuxDb.h"
#include "WuxGISExport.h"

struct sqlite3_stmt;
class TMessenger0;
class TTableWux;

// One prepared statement: parameters are bound 1-based, columns read
// 0-based. Every SQLite failure of a prepare, bind or step (anything but a
// row or the end) is sent to the messenger as Message(text, "") and raised
// as TSqlError; a statement without a messenger only raises. The statement
// is finalized by Finalize or, at the latest, by the destructor, so an early
// exit never leaves the connection busy.
class WUXGIS_API Tsql_stmt {
 public:
  Tsql_stmt();
  explicit Tsql_stmt(TMessenger0* messenger);
  Tsql_stmt(const Tsql_stmt&) = delete;
  Tsql_stmt& operator=(const Tsql_stmt&) = delete;
  virtual ~Tsql_stmt();

  // Prepares the first statement of sql on db (a statement still prepared
  // is finalized first).
  virtual void Prepare(TwuxDb* db, std::string sql);
  // Runs Sql on db to its end; true when a row came back. Failures are not
  // raised: Failed() tells them. A closed db runs nothing and fails.
  virtual bool Execute(TwuxDb* db);
  // True on a row, false at the end or without a prepared statement.
  virtual bool Step();
  // True when SQLite reports the statement's last step as failed.
  virtual bool Finalize();
  // Back to the first step; the bound values stay.
  virtual void Reset();
  // An insert of one placeholder per field of the table, prepared on the
  // table's database; false, preparing nothing, for a table without fields.
  virtual bool Insert(TTableWux* table);
  virtual void writeBlob(short index, const char* data, int size);
  // Binds the text up to its first NUL.
  virtual void writeText(short index, std::string text);
  virtual void Write_Int(int index, int value);
  virtual void Write_Double(int index, double value);
  // The value readers raise, with SQLite's text for it, for a column the
  // result does not have (a file whose table lost columns). Column_Text
  // gives "" for NULL.
  virtual std::string Column_Text(int column);
  // Valid until the next step, reset or finalize.
  virtual const void* Column_Blob(int column);
  virtual int Column_Size(int column);
  virtual int Column_Int(int column);
  virtual double Column_Double(int column);
  virtual unsigned Column_Count();
  virtual std::string Column_Name(int column);
  // The declared type; "" when the column has none.
  virtual std::string Column_Type(int column);

  void Write_Null(int index);

  // True when the column of the current row holds NULL, which the value
  // readers give as 0 or "". Raises like them for a column the result does
  // not have.
  bool Column_IsNull(int column);
  // True when the column of the current row holds an integer or a real,
  // what SQL's typeof names 'integer' or 'real'. Ask before reading the
  // column's value: a text reader converts the value in place. Raises like
  // the value readers for a column the result does not have.
  bool Column_IsNumber(int column);
  // The number the column of the current row holds when it holds an
  // integer or a real, as Column_IsNumber tells and Column_Double reads it;
  // nothing for NULL, a text or a blob. Raises like the value readers for a
  // column the result does not have.
  std::optional<double> Column_Number(int column);
  // True when the last Prepare or Execute, or a bind or step since, failed.
  bool Failed() const { return failed; }
  // SQLite's result of the last prepare or step.
  int ResultCode() const { return resultCode; }

 private:
  [[noreturn]] void Fail(const std::string& text);
  void Bound(int rc);
  // Raises for a column outside the result of a prepared statement.
  void CheckColumn(int column);

  sqlite3_stmt* handle = nullptr;
  // The text after the first statement of the last prepared SQL.
  std::string tail;
  std::int32_t resultCode = 0;
  // The open savepoints of the connection the statement is prepared on.
  std::shared_ptr<TwuxDb::OpenSavepoints> savepoints;

 public:
  // The SQL text Execute and Prepare2 run and Insert fills.
  std::string Sql;

 protected:
  TwuxDb* database = nullptr;
  TMessenger0* messenger = nullptr;

 private:
  bool failed = false;
};

// A statement bound to its database when it is made.
class WUXGIS_API Tsql_stmt2 : public Tsql_stmt {
 public:
  Tsql_stmt2(TwuxDb* db, TMessenger0* messenger);

  // Prepare(database, Sql).
  virtual void Prepare2();
  // Execute(database).
  virtual bool Execute2();
};
