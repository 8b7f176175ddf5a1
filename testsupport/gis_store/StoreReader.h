#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "TestConnection.h"

namespace wuxtest {

// One column value of a result row as SQLite gave it: its storage class
// (SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT or SQLITE_BLOB)
// and what SQLite makes of it as an integer, a real and bytes. text holds
// the exact bytes of a text or blob (embedded zero bytes included) and
// SQLite's own text of a number; it is empty for NULL.
struct SqlValue {
  int type = SQLITE_NULL;
  long long integer = 0;
  double real = 0;
  std::string text;

  bool isNull() const { return type == SQLITE_NULL; }
};

// Equal when of the same storage class and, for that class, the same
// integer, real or bytes.
bool operator==(const SqlValue& a, const SqlValue& b);
inline bool operator!=(const SqlValue& a, const SqlValue& b) {
  return !(a == b);
}
void PrintTo(const SqlValue& value, std::ostream* os);

using SqlRow = std::vector<SqlValue>;

// A value bound to a "?" of a query: NULL (nullptr), an integer of any
// width, a real or a text.
class SqlParam {
 public:
  SqlParam(std::nullptr_t) {}
  template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  SqlParam(T integer) : value(static_cast<long long>(integer)) {}
  SqlParam(double real) : value(real) {}
  SqlParam(const char* text) : value(std::string(text)) {}
  SqlParam(std::string text) : value(std::move(text)) {}

  // Binds the value to the 1-based parameter index of the statement.
  int bind(sqlite3_stmt* statement, int index) const;

 private:
  std::variant<std::nullptr_t, long long, double, std::string> value;
};

// Reads a database file through a read-only connection of its own, so that
// a test sees what the code under test has really written to the file, not
// what its connection holds. Each query is finalized before it returns, so
// between queries the reader holds no lock. A query that fails throws
// std::runtime_error with SQLite's message.
class StoreReader {
 public:
  explicit StoreReader(const std::string& path);

  // Every row the query gives, its "?" bound to params in order.
  std::vector<SqlRow> rows(const std::string& sql, const std::vector<SqlParam>& params = {}) const;
  // The number of rows the query gives.
  std::size_t count(const std::string& sql, const std::vector<SqlParam>& params = {}) const;
  // The first column of the first row; throws when the query gives no row.
  SqlValue value(const std::string& sql, const std::vector<SqlParam>& params = {}) const;

 private:
  TestConnection connection;
};

}  // namespace wuxtest
