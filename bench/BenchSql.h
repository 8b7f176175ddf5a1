#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace wuxbench {

// Runs the statements on the connection; throws with SQLite's message and
// the SQL when one fails.
inline void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(message + " in " + sql);
  }
}

}  // namespace wuxbench
