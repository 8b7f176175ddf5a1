#pragma once

#include <string>

struct sqlite3;

namespace wuxtest {

// The name as an SQL identifier: between double quotes, inner double quotes
// doubled.
std::string QuotedName(const std::string& name);

// Runs one or more SQL statements on a connection, throwing
// std::runtime_error with SQLite's message and the SQL when one fails.
void RunSql(sqlite3* db, const std::string& sql);

// A connection of the test's own to an existing database file, beside the
// one the code under test holds, closed with the object. It never creates
// the file: opening a missing one throws std::runtime_error, as does every
// failure of RunSql on it. Closing rolls back a transaction left open.
class TestConnection {
 public:
  enum class Mode { ReadOnly, ReadWrite };

  TestConnection(const std::string& path, Mode mode);
  TestConnection(const TestConnection&) = delete;
  TestConnection& operator=(const TestConnection&) = delete;
  ~TestConnection();

  sqlite3* handle() const { return db; }
  void run(const std::string& sql) const { RunSql(db, sql); }

 private:
  sqlite3* db = nullptr;
};

}  // namespace wuxtest
