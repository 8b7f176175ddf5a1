#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Tsql_stmt.h"

class TMessenger0;
class TwuxDb;

// The prepared statements of one save or read of the CAD store, kept by
// their SQL text: a statement is prepared the first time its text is asked
// for and handed out again, reset, once the one holding it gives it back. A
// text asked for while its statement is held (a query of children inside
// the query of their owner) gets a second statement. Not exported.
class CadStatementPool {
 public:
  CadStatementPool(TwuxDb* db, TMessenger0* messenger);
  CadStatementPool(const CadStatementPool&) = delete;
  CadStatementPool& operator=(const CadStatementPool&) = delete;

  // A statement of sql, prepared; raises TSqlError.
  std::unique_ptr<Tsql_stmt2> Take(const std::string& sql);
  // The statement is reset and kept for the next Take of sql.
  void Give(const std::string& sql, std::unique_ptr<Tsql_stmt2> stmt);

 private:
  TwuxDb* db;
  TMessenger0* messenger;
  std::unordered_map<std::string, std::vector<std::unique_ptr<Tsql_stmt2>>> idle;
};

// A statement of sql for one use: taken from the pool and given back when
// the object goes, or, without a pool, prepared for this use and finalized.
// Binding and stepping raise TSqlError as the statement does.
class CadStatement {
 public:
  CadStatement(CadStatementPool* pool, TwuxDb* db, TMessenger0* messenger, std::string sql);
  CadStatement(const CadStatement&) = delete;
  CadStatement& operator=(const CadStatement&) = delete;
  ~CadStatement();

  Tsql_stmt2* get() const { return stmt.get(); }
  Tsql_stmt2* operator->() const { return stmt.get(); }

 private:
  CadStatementPool* pool;
  std::string sql;
  std::unique_ptr<Tsql_stmt2> stmt;
};

// The statements of one save or read: while the object lives, *slot holds a
// pool (the one already there, when a save or read is in progress); when it
// goes, a point query left open in *open and the pool it made are finalized
// and *slot is empty again.
class CadStatementScope {
 public:
  CadStatementScope(CadStatementPool** slot, CadStatement** open, TwuxDb* db,
                    TMessenger0* messenger);
  CadStatementScope(const CadStatementScope&) = delete;
  CadStatementScope& operator=(const CadStatementScope&) = delete;
  ~CadStatementScope();

 private:
  CadStatementPool** slot;
  CadStatement** open;
  std::unique_ptr<CadStatementPool> own;
};

// Share codes numbered afresh for one save or read: the process-wide
// numbering is cleared when the object is made and when it goes.
class CadShareCodes {
 public:
  CadShareCodes();
  CadShareCodes(const CadShareCodes&) = delete;
  CadShareCodes& operator=(const CadShareCodes&) = delete;
  ~CadShareCodes();
};
