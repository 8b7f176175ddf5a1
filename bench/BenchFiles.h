#pragma once

// Helpers of the store benchmarks: plain SQL on a connection and the one
// benchmark file of the size in use.

#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace wuxbench {

// Runs the SQL text; throws std::runtime_error with SQLite's message.
inline void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(message + " in " + sql);
  }
}

template <class File>
std::unique_ptr<File>& FileHeld() {
  static std::unique_ptr<File> file;
  return file;
}

// The File built for the size, made again when the size changes: one large
// file at a time. The last one goes at exit before the process-wide objects
// of the libraries it used (a drawing's lists), which were made after the
// holder: its deletion is registered again after each file is made.
template <class File>
File& FileOfSize(int size) {
  static int built = 0;
  std::unique_ptr<File>& file = FileHeld<File>();
  if (built != size) {
    file.reset();
    file = std::make_unique<File>(size);
    built = size;
    std::atexit([] { FileHeld<File>().reset(); });
  }
  return *file;
}

}  // namespace wuxbench
