#include "StatementCache.h"

#include "StoreSql.h"
#include "TTableWux.h"

namespace wuxstore {

StatementCache::StatementCache(TwuxDb* db, TMessenger0* messenger) : db(db), messenger(messenger) {}

std::unique_ptr<Tsql_stmt2> StatementCache::Take(const std::string& sql) {
  auto found = idle.find(sql);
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

void StatementCache::Give(const std::string& sql, std::unique_ptr<Tsql_stmt2> stmt) {
  stmt->Reset();
  idle[sql].push_back(std::move(stmt));
}

CachedStatement::CachedStatement(StatementCache& cache, std::string sql)
    : CachedStatement(&cache, cache.Db(), cache.Messenger(), std::move(sql)) {}

CachedStatement::CachedStatement(StatementCache* cache, TwuxDb* db, TMessenger0* messenger,
                                 std::string text)
    : cache(cache), sql(std::move(text)) {
  if (cache != nullptr) {
    stmt = cache->Take(sql);
    return;
  }
  stmt = std::make_unique<Tsql_stmt2>(db, messenger);
  stmt->Sql = sql;
  stmt->Prepare2();
}

CachedStatement::~CachedStatement() {
  if (cache != nullptr && stmt != nullptr) cache->Give(sql, std::move(stmt));
}

std::string InsertSql(TTableWux* table, TMessenger0* messenger) {
  const int count = table != nullptr ? table->FieldCount() : 0;
  const std::string name = table != nullptr ? table->TableName() : std::string();
  if (count < 1) Raise(messenger, "no such table: " + name);
  return InsertText(name, count);
}

}  // namespace wuxstore
