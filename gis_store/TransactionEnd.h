#pragma once

class TwuxDb;

// Ends a transaction that a failed write of the store leaves open. When a
// commit fails because another connection reads the file, undoing the
// savepoint does not end the transaction either: the connection would keep
// its lock and shut every reader out. Made before the write on a connection
// without a transaction, it rolls back whatever is still open when it goes;
// a transaction the caller held before is left alone. Not exported.
class TransactionEnd {
 public:
  explicit TransactionEnd(TwuxDb* db);
  TransactionEnd(const TransactionEnd&) = delete;
  TransactionEnd& operator=(const TransactionEnd&) = delete;
  ~TransactionEnd();

 private:
  TwuxDb* db;
  bool owned;
};
