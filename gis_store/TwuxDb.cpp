/*
 * Wraps one SQLite connection in a shared pointer so that CopyDb can let several objects hold it,
 * together with its savepoint count. The connection closes only when the last holder drops it.
 * Open is the single route to a connection. set_Db creates a missing file and OpenExisting never
 * does, but both check the path and call Close before opening.
 */
#include "TwuxDb.h"

#include <sqlite3.h>

#include <utility>

TwuxDb::TwuxDb() = default;

TwuxDb::~TwuxDb() {
  Close();
}

std::uint8_t TwuxDb::set_Db(std::string newPath) {
  return Open(std::move(newPath), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

std::uint8_t TwuxDb::OpenExisting(std::string newPath, bool readOnly) {
  return Open(std::move(newPath), readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
}

std::uint8_t TwuxDb::Open(std::string newPath, int flags) {
  // Asking for the open path again returns 2 and reopens nothing; with no database open, an empty
  // newPath also matches.
  if (newPath == path) return 2;
  Close();
  sqlite3* handle = nullptr;
  errorCode = sqlite3_open_v2(newPath.c_str(), &handle, flags, nullptr);
  if (errorCode != SQLITE_OK) {
    // sqlite3_open_v2 can hand back a handle even when it fails, so that handle is closed here;
    // path stays empty because Close already cleared it.
    sqlite3_close_v2(handle);
    return 0;
  }
  // close_v2 waits for statements still open, so a connection is never
  // left open behind a forgotten statement.
  connection.reset(handle, [](sqlite3* h) { sqlite3_close_v2(h); });
  savepoints = std::make_shared<OpenSavepoints>();
  path = std::move(newPath);
  return 1;
}

bool TwuxDb::SchemaReadable() {
  if (!connection) return false;
  return sqlite3_exec(connection.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                      nullptr) == SQLITE_OK;
}

std::string TwuxDb::ErrorMsg() {
  if (connection) return sqlite3_errmsg(connection.get());
  return sqlite3_errstr(errorCode);
}

sqlite3* TwuxDb::get_Db() {
  return connection.get();
}

std::string TwuxDb::get_Path() {
  return path;
}

int TwuxDb::ErrorCode() {
  return errorCode;
}

void TwuxDb::Close() {
  connection.reset();
  savepoints.reset();
  path.clear();
}

void TwuxDb::CopyDb(TwuxDb* other, std::string newPath) {
  if (other == this) {
    if (!newPath.empty() && connection) path = std::move(newPath);
    return;
  }
  Close();
  if (other == nullptr || !other->connection) return;
  connection = other->connection;
  savepoints = other->savepoints;
  path = newPath.empty() ? other->path : std::move(newPath);
}

bool TwuxDb::DbOk() {
  return !path.empty();
}
