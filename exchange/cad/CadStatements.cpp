/*
 * Implements the statement pool, the one-use statement that borrows from it and the scope that
 * installs a pool in a shared slot. It also implements the guard that clears share codes when an
 * operation starts and when it ends.
 */
#include "CadStatements.h"

#include <utility>

#include "TSharedPt.h"

CadStatementPool::CadStatementPool(TwuxDb* db, TMessenger0* messenger)
    : db(db), messenger(messenger) {}

std::unique_ptr<Tsql_stmt2> CadStatementPool::Take(const std::string& sql) {
  auto found = idle.find(sql);
  // A text's entry stays in the map once its statements have all been taken, so its vector can be
  // empty.
  if (found != idle.end() && !found->second.empty()) {
    std::unique_ptr<Tsql_stmt2> stmt = std::move(found->second.back());
    found->second.pop_back();
    return stmt;
  }
  auto stmt = std::make_unique<Tsql_stmt2>(db, messenger);
  stmt->Sql = sql;
  stmt->Prepare2();
  return stmt;
}

void CadStatementPool::Give(const std::string& sql, std::unique_ptr<Tsql_stmt2> stmt) {
  // Reset before being kept, because Take hands idle statements out without preparing them again.
  stmt->Reset();
  idle[sql].push_back(std::move(stmt));
}

CadStatement::CadStatement(CadStatementPool* pool, TwuxDb* db, TMessenger0* messenger,
                           std::string text)
    : pool(pool), sql(std::move(text)) {
  // Without a pool, the statement is prepared here and finalized when its unique_ptr goes.
  if (pool != nullptr) {
    stmt = pool->Take(sql);
    return;
  }
  stmt = std::make_unique<Tsql_stmt2>(db, messenger);
  stmt->Sql = sql;
  stmt->Prepare2();
}

CadStatement::~CadStatement() {
  // The statement goes back under the same text it was taken with.
  if (pool != nullptr && stmt != nullptr) pool->Give(sql, std::move(stmt));
}

CadStatementScope::CadStatementScope(CadStatementPool** slot, CadStatement** open, TwuxDb* db,
                                     TMessenger0* messenger)
    : slot(slot), open(open) {
  // A pool is already installed, so this scope is nested. It makes nothing, and its destructor
  // does nothing.
  if (*slot != nullptr) return;
  own = std::make_unique<CadStatementPool>(db, messenger);
  *slot = own.get();
}

CadStatementScope::~CadStatementScope() {
  if (own == nullptr) return;
  // The open statement's destructor gives its statement back to the pool. It runs here while own
  // still holds the pool, because members are destroyed only after this body.
  delete *open;
  *open = nullptr;
  *slot = nullptr;
}

CadShareCodes::CadShareCodes() {
  // Cleared at both ends, so numbering from an earlier operation neither shows up here nor
  // outlives this one.
  TSharedPt::ClearShareCodes();
}

CadShareCodes::~CadShareCodes() {
  TSharedPt::ClearShareCodes();
}
