#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TestConnection.h"

namespace wuxtest {

// Ways to make the next write of the code under test fail, each with the
// SQLite result it gives. Those that change the file (the trigger, the
// index) do it through a connection of their own, so they may be set up
// before or after the code under test opens the file, as long as that code
// holds no transaction meanwhile; those that change a connection take that
// connection. Table and column names are the test's own; they are quoted.
// Every set-up failure throws std::runtime_error.

// The message of the failure that RaiseOnInsert injects.
inline constexpr const char* kInjectedFailure = "injected failure";

// From now on the n-th row inserted into table fails, and every later one:
// a trigger RAISEs an abort (SQLITE_CONSTRAINT, extended
// SQLITE_CONSTRAINT_TRIGGER, message kInjectedFailure). n counts from 1.
// The count is kept in the table "wuxtest_inserts_" + table of the file and
// goes back with a rollback: an insert that fails or is rolled back does not
// count, so after a rollback the n-th insert fails again; a row deleted
// later still counts.
void RaiseOnInsert(const std::string& path, const std::string& table, int n);

// A UNIQUE index over the columns of table: an insert or update that
// repeats a stored combination fails with SQLITE_CONSTRAINT (extended
// SQLITE_CONSTRAINT_UNIQUE). Throws when the stored rows already repeat one.
void AddUniqueIndex(const std::string& path, const std::string& table,
                    const std::vector<std::string>& columns);

// Turns "PRAGMA query_only" on or off on the connection: while on, every
// write on it fails with SQLITE_READONLY. File modes cannot do this for a
// process running as root.
void SetQueryOnly(sqlite3* db, bool on);

// Lets the file of the connection grow by no page ("PRAGMA max_page_count"
// at its current size): a write on that connection that needs a new page
// fails with SQLITE_FULL. A row that fits into the free room of a page
// already there still goes in, so a test writes more than a page's worth.
void MakeFileFull(sqlite3* db);

// Holds an exclusive lock on a file ("BEGIN EXCLUSIVE" on a connection of
// its own) for its life or until release(): meanwhile every other
// connection's read or write of the file fails with SQLITE_BUSY once its
// busy timeout, if any, has run out.
class ExclusiveLock {
 public:
  explicit ExclusiveLock(const std::string& path);

  // Ends the transaction and closes the connection before the object goes.
  void release() { connection.reset(); }

 private:
  std::unique_ptr<TestConnection> connection;
};

// For code under test that opens its connections itself: for the life of
// the object, every connection that opens in the process refuses one kind
// of statement. Once a statement has asked SQLite's authorizer for the
// action `after`, every statement asking for the action `refused` fails to
// prepare with SQLITE_AUTH ("not authorized"). An action is an authorizer
// code (SQLITE_INSERT, SQLITE_DROP_TABLE, SQLITE_ALTER_TABLE...) and the
// table it names, letter case ignored; an `after` of code 0 is met at once.
// One such object at a time; once it is gone, the connections it touched
// refuse nothing.
class RefusingConnections {
 public:
  struct Action {
    int code = 0;
    std::string table;
  };
  struct Rule {
    Action refused;
    Action after;
  };

  explicit RefusingConnections(Rule rule);
  RefusingConnections(const RefusingConnections&) = delete;
  RefusingConnections& operator=(const RefusingConnections&) = delete;
  ~RefusingConnections();
};

}  // namespace wuxtest
