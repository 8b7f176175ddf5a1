#include "TSqlSavepoint.h"

#include <sqlite3.h>

#include <utility>

#include "SqlError.h"
#include "StoreSql.h"

TSqlSavepoint::TSqlSavepoint(TwuxDb* database, std::string savepoint, TMessenger0* m)
    : db(database),
      name(std::move(savepoint)),
      messenger(m),
      outermost(db->get_Db() != nullptr && sqlite3_get_autocommit(db->get_Db()) != 0) {
  wuxstore::Run(db, "Savepoint " + name, messenger);
  counted = db->Savepoints();
  if (counted) ++counted->count;
}

bool TSqlSavepoint::TransactionLost(sqlite3* connection, const TwuxDb::OpenSavepoints* open) {
  return connection != nullptr && sqlite3_get_autocommit(connection) != 0 && open != nullptr &&
         open->count != 0;
}

void TSqlSavepoint::Release() {
  wuxstore::Run(db, "Release " + name, messenger);
  released = true;
}

TSqlSavepoint::~TSqlSavepoint() {
  if (counted) --counted->count;
  if (released) return;
  // Some failures (a full disk, an I/O error) roll the whole transaction
  // back themselves; the savepoint is then gone with it.
  sqlite3* connection = db->get_Db();
  if (connection == nullptr || sqlite3_get_autocommit(connection) != 0) return;
  try {
    wuxstore::Run(db, "Rollback To " + name, messenger);
    wuxstore::Run(db, "Release " + name, messenger);
  } catch (const TSqlError&) {
    // Reported; a destructor raises nothing.
  }
  // A release that cannot commit leaves the transaction open even after the
  // savepoint's changes are undone.
  if (outermost && sqlite3_get_autocommit(connection) == 0)
    sqlite3_exec(connection, "Rollback", nullptr, nullptr, nullptr);
}
