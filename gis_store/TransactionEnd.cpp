/*
 * Records when it is made whether the connection had no transaction open. When it is destroyed, it
 * rolls back a transaction still open only in that case.
 */
#include "TransactionEnd.h"

#include <sqlite3.h>

#include "TwuxDb.h"

TransactionEnd::TransactionEnd(TwuxDb* database)
    : db(database), owned(db->get_Db() != nullptr && sqlite3_get_autocommit(db->get_Db()) != 0) {}

TransactionEnd::~TransactionEnd() {
  sqlite3* connection = db->get_Db();
  // After a successful commit autocommit is on again, so nothing is rolled back; the rollback's
  // own result is ignored.
  if (owned && connection != nullptr && sqlite3_get_autocommit(connection) == 0)
    sqlite3_exec(connection, "Rollback", nullptr, nullptr, nullptr);
}
