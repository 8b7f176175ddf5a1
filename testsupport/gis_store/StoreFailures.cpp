#include "StoreFailures.h"

#include <stdexcept>

namespace wuxtest {

void RaiseOnInsert(const std::string& path, const std::string& table, int n) {
  if (n < 1) throw std::invalid_argument("inserts are counted from 1");
  const std::string counter = QuotedName("wuxtest_inserts_" + table);
  TestConnection(path, TestConnection::Mode::ReadWrite)
      .run("BEGIN; CREATE TABLE " + counter + " (n integer); INSERT INTO " + counter +
           " VALUES (0); CREATE TRIGGER " + QuotedName("wuxtest_raise_" + table) +
           " BEFORE INSERT ON " + QuotedName(table) + " BEGIN UPDATE " + counter +
           " SET n = n + 1; SELECT RAISE(ABORT, '" + kInjectedFailure + "') WHERE (SELECT n FROM " +
           counter + ") >= " + std::to_string(n) + "; END; COMMIT");
}

void AddUniqueIndex(const std::string& path, const std::string& table,
                    const std::vector<std::string>& columns) {
  std::string list;
  for (const std::string& column : columns) list += (list.empty() ? "" : ", ") + QuotedName(column);
  TestConnection(path, TestConnection::Mode::ReadWrite)
      .run("CREATE UNIQUE INDEX " + QuotedName("wuxtest_unique_" + table) + " ON " +
           QuotedName(table) + " (" + list + ")");
}

void SetQueryOnly(sqlite3* db, bool on) {
  RunSql(db, on ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0");
}

void MakeFileFull(sqlite3* db) {
  // SQLite raises a maximum below the file's size to that size.
  RunSql(db, "PRAGMA max_page_count = 1");
}

ExclusiveLock::ExclusiveLock(const std::string& path)
    : connection(std::make_unique<TestConnection>(path, TestConnection::Mode::ReadWrite)) {
  connection->run("BEGIN EXCLUSIVE");
}

}  // namespace wuxtest
