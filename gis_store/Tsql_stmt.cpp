/*
 * Wraps one SQLite statement. Prepare compiles it on a TwuxDb connection, the bind writers and
 * Step run it, and the column readers read the current row. All failures go through Fail, which
 * marks the statement failed and raises through wuxstore::Raise. Execute runs the Sql text to its
 * end and catches the raised error, so callers test Failed instead. Each prepare takes the
 * connection's open-savepoint list so that Step can refuse a write whose transaction was already
 * rolled back; Finalize releases both the handle and that list.
 */
#include "Tsql_stmt.h"

#include <sqlite3.h>

#include <utility>

#include "SqlError.h"
#include "StoreSql.h"
#include "TSqlSavepoint.h"
#include "TTableWux.h"
#include "TwuxDb.h"

Tsql_stmt::Tsql_stmt() = default;

Tsql_stmt::Tsql_stmt(TMessenger0* m) : messenger(m) {}

Tsql_stmt::~Tsql_stmt() {
  // Finalizing a null handle does nothing in SQLite, so an unprepared statement can be destroyed.
  sqlite3_finalize(handle);
}

void Tsql_stmt::Fail(const std::string& text) {
  failed = true;
  wuxstore::Raise(messenger, text);
}

void Tsql_stmt::Prepare(TwuxDb* db, std::string sql) {
  // Finalizing first keeps at most one compiled statement per object and drops the previous
  // savepoint list.
  Finalize();
  failed = false;
  database = db;
  tail.clear();
  sqlite3* connection = db == nullptr ? nullptr : db->get_Db();
  // Fail does not return, so the savepoint lookup below is reached only with an open connection.
  if (connection == nullptr) {
    resultCode = SQLITE_MISUSE;
    Fail(sqlite3_errstr(resultCode));
  }
  savepoints = db->Savepoints();
  const char* rest = nullptr;
  resultCode = sqlite3_prepare_v2(connection, sql.c_str(), -1, &handle, &rest);
  if (resultCode != SQLITE_OK) Fail(sqlite3_errmsg(connection));
  // SQLite points rest at the text after the first statement; only that first statement is
  // prepared.
  if (rest != nullptr) tail = rest;
}

bool Tsql_stmt::Execute(TwuxDb* db) {
  failed = false;
  if (db == nullptr || db->get_Db() == nullptr) {
    failed = true;
    return false;
  }
  bool row = false;
  try {
    // Prepare and Step raise TSqlError on failure; the catch keeps the error from leaving Execute.
    Prepare(db, Sql);
    while (Step()) row = true;
  } catch (const TSqlError&) {
    // Already reported; Failed() keeps it for the caller.
  }
  // The failure flag is put aside while the statement is finalized, then restored for Failed().
  const bool failedRun = failed;
  Finalize();
  failed = failedRun;
  return row;
}

bool Tsql_stmt::Step() {
  if (handle == nullptr) return false;
  sqlite3* connection = sqlite3_db_handle(handle);
  // Outside the transaction its savepoints began, a write would commit on
  // its own.
  if (!sqlite3_stmt_readonly(handle) &&
      TSqlSavepoint::TransactionLost(connection, savepoints.get())) {
    // The step is refused before it runs, so the write cannot commit on its own outside the lost
    // transaction.
    resultCode = SQLITE_ABORT;
    Fail("the transaction was rolled back by an earlier failure");
  }
  resultCode = sqlite3_step(handle);
  if (resultCode == SQLITE_ROW) return true;
  if (resultCode == SQLITE_DONE) return false;
  // Any code other than a row or done is a failure; Fail raises, so the function never runs past
  // its end.
  Fail(sqlite3_errmsg(sqlite3_db_handle(handle)));
}

bool Tsql_stmt::Finalize() {
  const int rc = sqlite3_finalize(handle);
  handle = nullptr;
  savepoints.reset();
  // sqlite3_finalize repeats the last step's error, so a code other than OK means that step
  // failed; a null handle gives OK.
  return rc != SQLITE_OK;
}

void Tsql_stmt::Reset() {
  // The result repeats the last step's failure, which was reported then.
  sqlite3_reset(handle);
}

bool Tsql_stmt::Insert(TTableWux* table) {
  if (table == nullptr) return false;
  const int count = table->FieldCount();
  // A count below 1 means the table is not in the database, and no SQL is built then.
  if (count < 1) return false;
  Sql = wuxstore::InsertText(table->TableName(), count);
  Prepare(table->get_Db(), Sql);
  return true;
}

void Tsql_stmt::Bound(int rc) {
  if (rc == SQLITE_OK) return;
  resultCode = rc;
  // Without a prepared statement there is no connection to ask, so SQLite's generic text for the
  // code is used.
  Fail(handle == nullptr ? sqlite3_errstr(rc) : sqlite3_errmsg(sqlite3_db_handle(handle)));
}

void Tsql_stmt::writeBlob(short index, const char* data, int size) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go right after the
  // call.
  Bound(sqlite3_bind_blob(handle, index, data, size, SQLITE_TRANSIENT));
}

void Tsql_stmt::writeText(short index, std::string text) {
  // The copy made for SQLITE_TRANSIENT outlives the by-value text parameter.
  Bound(sqlite3_bind_text(handle, index, text.c_str(), -1, SQLITE_TRANSIENT));
}

void Tsql_stmt::Write_Int(int index, int value) {
  Bound(sqlite3_bind_int(handle, index, value));
}

void Tsql_stmt::Write_Double(int index, double value) {
  Bound(sqlite3_bind_double(handle, index, value));
}

void Tsql_stmt::Write_Null(int index) {
  Bound(sqlite3_bind_null(handle, index));
}

void Tsql_stmt::CheckColumn(int column) {
  // Without a prepared statement nothing is checked; valid columns run from 0 to the count minus
  // 1, e.g. 0 to 4 for five columns.
  if (handle == nullptr || (column >= 0 && column < sqlite3_column_count(handle))) return;
  resultCode = SQLITE_RANGE;
  Fail(sqlite3_errstr(resultCode));
}

std::string Tsql_stmt::Column_Text(int column) {
  CheckColumn(column);
  // The text is fetched before its byte count, as SQLite requires for the count to match the
  // converted text; the count also keeps embedded NULs.
  const unsigned char* text = sqlite3_column_text(handle, column);
  if (text == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(handle, column)));
}

const void* Tsql_stmt::Column_Blob(int column) {
  CheckColumn(column);
  return sqlite3_column_blob(handle, column);
}

int Tsql_stmt::Column_Size(int column) {
  CheckColumn(column);
  return sqlite3_column_bytes(handle, column);
}

int Tsql_stmt::Column_Int(int column) {
  CheckColumn(column);
  return sqlite3_column_int(handle, column);
}

double Tsql_stmt::Column_Double(int column) {
  CheckColumn(column);
  return sqlite3_column_double(handle, column);
}

bool Tsql_stmt::Column_IsNull(int column) {
  CheckColumn(column);
  return sqlite3_column_type(handle, column) == SQLITE_NULL;
}

bool Tsql_stmt::Column_IsNumber(int column) {
  return Column_Number(column).has_value();
}

std::optional<double> Tsql_stmt::Column_Number(int column) {
  CheckColumn(column);
  // One call into the statement for the type and the number: the value is
  // read only when it is one, which converts nothing.
  sqlite3_value* value = sqlite3_column_value(handle, column);
  const int type = sqlite3_value_type(value);
  // A text holding digits, such as '12', is not a number here, because only the stored type is
  // tested.
  if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return std::nullopt;
  return sqlite3_value_double(value);
}

unsigned Tsql_stmt::Column_Count() {
  return static_cast<unsigned>(sqlite3_column_count(handle));
}

std::string Tsql_stmt::Column_Name(int column) {
  // The name and type readers give "" without a prepared statement instead of raising.
  if (handle == nullptr) return std::string();
  const char* name = sqlite3_column_name(handle, column);
  return name == nullptr ? std::string() : std::string(name);
}

std::string Tsql_stmt::Column_Type(int column) {
  if (handle == nullptr) return std::string();
  const char* type = sqlite3_column_decltype(handle, column);
  return type == nullptr ? std::string() : std::string(type);
}

Tsql_stmt2::Tsql_stmt2(TwuxDb* db, TMessenger0* m) : Tsql_stmt(m) {
  database = db;
}

void Tsql_stmt2::Prepare2() {
  Prepare(database, Sql);
}

bool Tsql_stmt2::Execute2() {
  return Execute(database);
}
