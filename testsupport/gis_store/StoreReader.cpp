/*
 * Reads query results through StoreReader's own read-only TestConnection. rows prepares the query,
 * checks and binds the SqlParams, steps to the end and copies each column into an SqlValue; count
 * and value are built on rows. The statement is held by a unique_ptr that calls sqlite3_finalize,
 * so it is finalized on every return and every throw. operator== and PrintTo let tests compare and
 * print the values.
 */
#include "StoreReader.h"

#include <memory>
#include <stdexcept>

namespace wuxtest {

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Reads the connection's latest error, so it must run right after the failing call.
[[noreturn]] void Fail(sqlite3* db, const std::string& sql) {
  throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql);
}

SqlValue ColumnValue(sqlite3_stmt* statement, int column) {
  SqlValue value;
  value.type = sqlite3_column_type(statement, column);
  // A NULL keeps the defaults: zero numbers and empty text.
  if (value.isNull()) return value;
  // The numbers first: asking for the bytes may convert the stored text.
  value.integer = sqlite3_column_int64(statement, column);
  value.real = sqlite3_column_double(statement, column);
  // A blob's bytes are taken raw; anything else as text, which for a number is SQLite's own text
  // of it. The size is asked for afterwards because it refers to the form last fetched. An empty
  // blob gives a null pointer and leaves text empty.
  const void* bytes = value.type == SQLITE_BLOB ? sqlite3_column_blob(statement, column)
                                                : sqlite3_column_text(statement, column);
  const int size = sqlite3_column_bytes(statement, column);
  if (bytes != nullptr) value.text.assign(static_cast<const char*>(bytes), size);
  return value;
}

}  // namespace

// Only the field of the shared type is compared. So Int(3) matches a stored 3 whatever its text,
// and a text "3" never equals Int(3).
bool operator==(const SqlValue& a, const SqlValue& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case SQLITE_NULL:
      return true;
    case SQLITE_INTEGER:
      return a.integer == b.integer;
    case SQLITE_FLOAT:
      return a.real == b.real;
    default:
      return a.text == b.text;
  }
}

void PrintTo(const SqlValue& value, std::ostream* os) {
  switch (value.type) {
    case SQLITE_NULL:
      *os << "NULL";
      return;
    case SQLITE_INTEGER:
      *os << "integer " << value.integer;
      return;
    case SQLITE_FLOAT:
      *os << "real " << value.real;
      return;
    case SQLITE_TEXT:
      *os << "text \"" << value.text << '"';
      return;
    default:
      *os << "blob of " << value.text.size() << " bytes";
  }
}

// The nullptr alternative falls through to NULL. SQLITE_TRANSIENT makes SQLite copy the text, so
// the parameter need not outlive the statement.
int SqlParam::bind(sqlite3_stmt* statement, int index) const {
  if (auto integer = std::get_if<long long>(&value)) {
    return sqlite3_bind_int64(statement, index, *integer);
  }
  if (auto real = std::get_if<double>(&value)) return sqlite3_bind_double(statement, index, *real);
  if (auto text = std::get_if<std::string>(&value)) {
    return sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                             SQLITE_TRANSIENT);
  }
  return sqlite3_bind_null(statement, index);
}

StoreReader::StoreReader(const std::string& path)
    : connection(path, TestConnection::Mode::ReadOnly) {}

std::vector<SqlRow> StoreReader::rows(const std::string& sql,
                                      const std::vector<SqlParam>& params) const {
  sqlite3* db = connection.handle();
  sqlite3_stmt* raw = nullptr;
  // Only the first statement of sql is compiled; any text after it is not run.
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) Fail(db, sql);
  const Statement statement(raw, &sqlite3_finalize);
  // A mismatch throws std::invalid_argument rather than runtime_error. For example, two values for
  // "SELECT ?" throw before anything is bound.
  if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(raw)) {
    throw std::invalid_argument(std::to_string(params.size()) +
                                " values for the parameters of: " + sql);
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i].bind(raw, static_cast<int>(i) + 1) != SQLITE_OK) Fail(db, sql);
  }
  std::vector<SqlRow> result;
  int step;
  while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
    SqlRow row;
    for (int column = 0; column < sqlite3_column_count(raw); ++column) {
      row.push_back(ColumnValue(raw, column));
    }
    result.push_back(std::move(row));
  }
  // Any step result other than SQLITE_DONE, such as SQLITE_BUSY under an ExclusiveLock, throws.
  if (step != SQLITE_DONE) Fail(db, sql);
  return result;
}

std::size_t StoreReader::count(const std::string& sql, const std::vector<SqlParam>& params) const {
  return rows(sql, params).size();
}

SqlValue StoreReader::value(const std::string& sql, const std::vector<SqlParam>& params) const {
  const std::vector<SqlRow> found = rows(sql, params);
  // Throws on an empty result instead of returning a NULL value.
  if (found.empty() || found.front().empty()) throw std::runtime_error("no value from: " + sql);
  return found.front().front();
}

}  // namespace wuxtest
