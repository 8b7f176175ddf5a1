#pragma once

#include <memory>
#include <string>

#include "TwuxDb.h"
#include "WuxGISExport.h"

struct sqlite3;
class TMessenger0;

// A savepoint held for the life of the object: made with "Savepoint " +
// name, kept by Release ("Release " + name), and otherwise undone when the
// object goes ("Rollback To " + name, then "Release " + name), so a write
// abandoned by a failure leaves the file as it was. The name is trusted code
// text. Failures are reported through the messenger and raised, except
// while undoing, where they are only reported. An outermost savepoint is
// the transaction: when its release cannot commit (another connection reads
// the file), undoing it ends the transaction too, so the connection never
// keeps its lock after a failed write.
//
// Some failures (a full disk, an I/O error) make SQLite roll the whole
// transaction back, savepoints and all, even when the code that met them
// went on (a lookup that reads a failure as "not found"). Until the
// savepoints open at that time are gone, the connection's writes are
// refused (TransactionLost), so that the rest of an abandoned write never
// commits row by row. The guards count themselves open with the connection
// (TwuxDb::Savepoints).
class WUXGIS_API TSqlSavepoint {
 public:
  TSqlSavepoint(TwuxDb* db, std::string name, TMessenger0* messenger);
  TSqlSavepoint(const TSqlSavepoint&) = delete;
  TSqlSavepoint& operator=(const TSqlSavepoint&) = delete;
  ~TSqlSavepoint();

  void Release();

  // True when a savepoint is open on the connection (open is its count; null
  // counts none) but the transaction that held it is gone.
  static bool TransactionLost(sqlite3* connection, const TwuxDb::OpenSavepoints* open);

 private:
  TwuxDb* db;
  std::string name;
  TMessenger0* messenger;
  // True when the savepoint began the transaction.
  bool outermost;
  bool released = false;
  // The count of the connection the savepoint is counted open on.
  std::shared_ptr<TwuxDb::OpenSavepoints> counted;
};
