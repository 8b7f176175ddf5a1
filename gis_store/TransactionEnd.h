#pragma once

#include <sqlite3.h>

#include "TwuxDb.h"

// Ends a transaction that a failed write of the store leaves open. When a
// commit fails because another connection reads the file, undoing the
// savepoint does not end the transaction either: the connection would keep
// its lock and shut every reader out. Made before the write on a connection
// without a transaction, it rolls back whatever is still open when it goes;
// a transaction the caller held before is left alone.
class TransactionEnd {
 public:
  explicit TransactionEnd(TwuxDb* database)
      : db(database), owned(db->get_Db() != nullptr && sqlite3_get_autocommit(db->get_Db()) != 0) {}
  TransactionEnd(const TransactionEnd&) = delete;
  TransactionEnd& operator=(const TransactionEnd&) = delete;
  ~TransactionEnd() {
    sqlite3* connection = db->get_Db();
    if (owned && connection != nullptr && sqlite3_get_autocommit(connection) == 0)
      sqlite3_exec(connection, "Rollback", nullptr, nullptr, nullptr);
  }

 private:
  TwuxDb* db;
  bool owned;
};
