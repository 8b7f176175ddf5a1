#include "StoreFailures.h"

#include <sqlite3.h>

#include <stdexcept>
#include <utility>

namespace wuxtest {

// Counter table, seed row and trigger come in one transaction, so all exist or none. A second call
// for the same table throws, since the counter table already exists. With n = 3, the first two
// inserts raise the count to 1 and 2 and pass; the third raises it to 3 and aborts.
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
  // Columns are quoted and joined with ", ", so ["a", "b"] gives ("a", "b"). An empty vector gives
  // "()", which SQLite rejects, so the call throws.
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
  // If another connection already holds a lock, this throws and the member connection is closed
  // with the half-built object.
  connection->run("BEGIN EXCLUSIVE");
}

namespace {

// The rule of the RefusingConnections alive, if any. The authorizer stays
// on the connections it was set on after the object is gone, so it reads
// the rule from here rather than from the object.
struct Refusal {
  // Set while an object is alive; the authorizer allows everything otherwise.
  bool active = false;
  // Set once `after` has been seen, and kept until the next constructor resets it.
  bool armed = false;
  RefusingConnections::Rule rule;
};

Refusal refusal;

// Matches when the code is equal and either of the authorizer's first two string arguments names
// the table, case ignored.
bool Names(const RefusingConnections::Action& action, int code, const char* first,
           const char* second) {
  if (code != action.code) return false;
  for (const char* name : {first, second})
    if (name != nullptr && sqlite3_stricmp(name, action.table.c_str()) == 0) return true;
  return false;
}

int Authorize(void*, int code, const char* first, const char* second, const char*, const char*) {
  if (!refusal.active) return SQLITE_OK;
  // `after` is checked before `refused`, so a single statement that is both arms the rule and is
  // itself denied.
  if (Names(refusal.rule.after, code, first, second)) refusal.armed = true;
  return refusal.armed && Names(refusal.rule.refused, code, first, second) ? SQLITE_DENY
                                                                           : SQLITE_OK;
}

// SQLite calls this for each connection opened while the extension is registered; a non-OK result
// makes that open fail.
int SetAuthorizer(sqlite3* db, const char**, const sqlite3_api_routines*) {
  return sqlite3_set_authorizer(db, Authorize, nullptr);
}

// sqlite3_auto_extension takes the entry point under a type of its own.
using EntryPoint = void (*)();

}  // namespace

RefusingConnections::RefusingConnections(Rule rule) {
  if (refusal.active) throw std::logic_error("one RefusingConnections at a time");
  // An `after` of code 0 starts out armed.
  refusal = Refusal{true, rule.after.code == 0, std::move(rule)};
  if (sqlite3_auto_extension(reinterpret_cast<EntryPoint>(SetAuthorizer)) != SQLITE_OK) {
    // Cleared so that a later object can still be made after this failure.
    refusal.active = false;
    throw std::runtime_error("cannot register the authorizer for new connections");
  }
}

RefusingConnections::~RefusingConnections() {
  // Only new connections are affected; connections already touched keep the authorizer, which
  // allows everything once active is false.
  sqlite3_cancel_auto_extension(reinterpret_cast<EntryPoint>(SetAuthorizer));
  refusal.active = false;
}

}  // namespace wuxtest
