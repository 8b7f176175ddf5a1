/*
 * Gives tests direct SQLite access: quoting identifiers, running SQL with failures turned into
 * exceptions, and owning a connection for an object's life.
 */
#include "TestConnection.h"

#include <sqlite3.h>

#include <stdexcept>

namespace wuxtest {

// For example, a"b becomes "a""b".
std::string QuotedName(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + '"';
}

void RunSql(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return;
  // Prefers the message sqlite3_exec returned and falls back to the connection's; sqlite3_free
  // accepts null.
  const std::string message = error ? error : sqlite3_errmsg(db);
  sqlite3_free(error);
  throw std::runtime_error(message + " in: " + sql);
}

TestConnection::TestConnection(const std::string& path, Mode mode) {
  const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  // Without SQLITE_OPEN_CREATE a missing file fails to open. The handle may be set even then, so
  // its message is read and the handle closed before throwing.
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) == SQLITE_OK) return;
  const std::string message = sqlite3_errmsg(db);
  sqlite3_close(db);
  throw std::runtime_error(message + ": " + path);
}

TestConnection::~TestConnection() {
  sqlite3_close(db);
}

}  // namespace wuxtest
