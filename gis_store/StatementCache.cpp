/*
 * Reuses prepared statements by SQL text and batches inserts. StatementCache holds idle statements
 * per text; CachedStatement takes one when built and gives it back on destruction, or prepares its
 * own without a cache. BatchedInsert fills a value buffer row by row and, on Step, binds it to a
 * multi-row insert, keeping the statement for full batches.
 */
#include "StatementCache.h"

#include <algorithm>

#include "StoreSql.h"
#include "TTableWux.h"

namespace wuxstore {

StatementCache::StatementCache(TwuxDb* db, TMessenger0* messenger) : db(db), messenger(messenger) {}

std::unique_ptr<Tsql_stmt2> StatementCache::Take(const std::string& sql) {
  auto found = idle.find(sql);
  // A text's list may be empty once every idle statement was taken, so presence alone is not
  // enough.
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
  // Reset before it is parked, so the next Take can run it again.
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

BatchedInsert::BatchedInsert(StatementCache& cache, TTableWux* table, TMessenger0* messenger)
    : cache(cache), messenger(messenger) {
  InsertSql(table, messenger);
  this->table = table->TableName();
  columns = table->FieldCount();
  // Rows per batch keep the parameters within kMaxParameters, with at least one row; if it were
  // 1000, 10 columns would give 100 rows.
  batchRows = std::max(1, kMaxParameters / columns);
  values.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(batchRows));
}

BatchedInsert::~BatchedInsert() = default;

void BatchedInsert::OutOfRange() const {
  Raise(messenger, "column index out of range");
}

std::size_t BatchedInsert::Start() {
  // Row kept fills columns slots from kept times columns; all start null, so a column never set
  // inserts NULL.
  const std::size_t first = static_cast<std::size_t>(kept) * static_cast<std::size_t>(columns);
  for (std::size_t i = first; i < first + static_cast<std::size_t>(columns); ++i)
    values[i].kind = Value::Kind::kNull;
  return first;
}

void BatchedInsert::Step() {
  const int rows = kept;
  kept = 0;
  // Only a full batch reuses the kept statement; a shorter last batch needs SQL for its own row
  // count.
  if (rows == batchRows) {
    if (!full) full = std::make_unique<CachedStatement>(cache, InsertText(table, columns, rows));
    Bind(*full, rows);
    return;
  }
  CachedStatement part(cache, InsertText(table, columns, rows));
  Bind(part, rows);
}

void BatchedInsert::Bind(CachedStatement& insert, int rows) {
  insert.Row([&](Tsql_stmt& stmt) {
    const int count = rows * columns;
    for (int i = 0; i < count; ++i) {
      const Value& value = values[static_cast<std::size_t>(i)];
      switch (value.kind) {
        case Value::Kind::kNull:
          // Parameters count from 1, so slot i binds to i + 1.
          stmt.Write_Null(i + 1);
          break;
        case Value::Kind::kInt:
          stmt.Write_Int(i + 1, value.integer);
          break;
        case Value::Kind::kDouble:
          stmt.Write_Double(i + 1, value.real);
          break;
        case Value::Kind::kText:
          stmt.writeText(static_cast<short>(i + 1), value.text);
          break;
      }
    }
  });
}

std::string InsertSql(TTableWux* table, TMessenger0* messenger) {
  const int count = table != nullptr ? table->FieldCount() : 0;
  const std::string name = table != nullptr ? table->TableName() : std::string();
  if (count < 1) Raise(messenger, "no such table: " + name);
  return InsertText(name, count);
}

}  // namespace wuxstore
