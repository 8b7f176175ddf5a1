#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Tsql_stmt.h"
#include "WuxGISExport.h"

class TMessenger0;
class TTableWux;
class TwuxDb;

// How the stores reuse their statements, shared by the stores of this
// library and of the exchange library, which compiles the SQL layer in.
// Exported for the stores' tests; applications reach the stores through
// their classes. An operation of a store (a save, a read, a delete) keeps its
// state, the statement cache first, in an OperationScope; each use of a
// statement takes it from the cache as a CachedStatement, binds, steps and
// gives it back. A statement is so prepared once per operation, rebound row
// by row, and finalized when the operation ends.
namespace wuxstore {

// The prepared statements of one operation, kept by their SQL text: a
// statement is prepared the first time its text is asked for and handed out
// again, reset, once the one holding it gives it back. A text asked for
// while its statement is held (a query of children inside the query of
// their owner) gets a second statement. Every statement is finalized when
// the cache goes.
class WUXGIS_API StatementCache {
 public:
  StatementCache(TwuxDb* db, TMessenger0* messenger);
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // A statement of sql, prepared; failures are reported and raised.
  std::unique_ptr<Tsql_stmt2> Take(const std::string& sql);
  // The statement is reset and kept for the next Take of sql.
  void Give(const std::string& sql, std::unique_ptr<Tsql_stmt2> stmt);

  TwuxDb* Db() const { return db; }
  TMessenger0* Messenger() const { return messenger; }

 private:
  TwuxDb* db;
  TMessenger0* messenger;
  std::unordered_map<std::string, std::vector<std::unique_ptr<Tsql_stmt2>>> idle;
};

// A statement of sql for one use: taken from the cache and given back,
// reset, when the object goes, however it goes, so that no read stays open
// on the file between uses; without a cache, prepared for this use and
// finalized. Binding and stepping report and raise as the statement does.
class WUXGIS_API CachedStatement {
 public:
  CachedStatement(StatementCache& cache, std::string sql);
  // cache may be null.
  CachedStatement(StatementCache* cache, TwuxDb* db, TMessenger0* messenger, std::string sql);
  CachedStatement(const CachedStatement&) = delete;
  CachedStatement& operator=(const CachedStatement&) = delete;
  ~CachedStatement();

  Tsql_stmt2& operator*() const { return *stmt; }
  Tsql_stmt2* operator->() const { return stmt.get(); }
  Tsql_stmt2* get() const { return stmt.get(); }

  // One row of a write: binds it through fill(statement), steps and resets,
  // the reset made even when a bind or the step raises.
  template <class Fill>
  void Row(Fill&& fill) {
    struct Reset {
      Tsql_stmt2& stmt;
      ~Reset() { stmt.Reset(); }
    } reset{*stmt};
    fill(*stmt);
    stmt->Step();
  }

 private:
  StatementCache* cache;
  std::string sql;
  std::unique_ptr<Tsql_stmt2> stmt;
};

// The rows of one table's insert, stepped several to a statement: SQLite
// writes a row of a multi-row insert in far less time than a row of its
// own. A row's columns are kept as the writer gives them, and each batch of
// rows is bound to "INSERT INTO t VALUES (?, ...), (?, ...), ..." and
// stepped together; Finish steps the rows still kept, one statement for all
// of them. Rows still kept when the object goes are dropped: a write that
// did not reach Finish has failed. The call that steps rows reports and
// raises the statement's failures, so a write must Finish inside the
// savepoint and the guard that are to meet them.
class WUXGIS_API BatchedInsert {
  // A column's value as the writer gave it.
  struct Value {
    enum class Kind : std::uint8_t { kNull, kInt, kDouble, kText };
    Kind kind = Kind::kNull;
    int integer = 0;
    double real = 0.0;
    std::string text;
  };

 public:
  // The placeholders of a batch stay within the least number of them any
  // build of SQLite takes.
  static constexpr int kMaxParameters = 999;

  // The columns of the row being added, numbered from 1 as a statement's
  // parameters; a column not written is NULL. A number outside the table's
  // columns is reported and raised as SQLite's bind reports it.
  class Row {
   public:
    void Write_Int(int index, int value) {
      Value& at = At(index);
      at.kind = Value::Kind::kInt;
      at.integer = value;
    }
    void Write_Double(int index, double value) {
      Value& at = At(index);
      at.kind = Value::Kind::kDouble;
      at.real = value;
    }
    void writeText(int index, const std::string& text) {
      Value& at = At(index);
      at.kind = Value::Kind::kText;
      at.text = text;
    }

   private:
    friend class BatchedInsert;
    Row(BatchedInsert& insert, std::size_t first) : insert(insert), first(first) {}
    Value& At(int index) {
      if (index < 1 || index > insert.columns) insert.OutOfRange();
      return insert.values[first + static_cast<std::size_t>(index) - 1];
    }

    BatchedInsert& insert;
    std::size_t first;
  };

  // The insert of one placeholder per field of table, as InsertSql makes
  // it (and reports and raises as it does).
  BatchedInsert(StatementCache& cache, TTableWux* table, TMessenger0* messenger);
  BatchedInsert(const BatchedInsert&) = delete;
  BatchedInsert& operator=(const BatchedInsert&) = delete;
  ~BatchedInsert();

  // Adds a row written by fill(row); a full batch is stepped.
  template <class Fill>
  void Add(Fill&& fill) {
    Row row(*this, Start());
    fill(row);
    if (++kept == batchRows) Step();
  }
  // Steps the rows kept.
  void Finish() {
    if (kept > 0) Step();
  }

 private:
  // The first value of a new row, every value of it NULL.
  std::size_t Start();
  // Binds the rows kept and steps them; none is kept after, however it ends.
  void Step();
  // Binds the first rows rows kept to insert and steps it.
  void Bind(CachedStatement& insert, int rows);
  [[noreturn]] void OutOfRange() const;

  StatementCache& cache;
  TMessenger0* messenger;
  std::string table;
  int columns;
  std::vector<Value> values;
  // The rows of a full batch.
  int batchRows;
  int kept = 0;
  // The statement of a full batch, taken at the first one.
  std::unique_ptr<CachedStatement> full;
};

// The insert of one placeholder per field of the table ("INSERT INTO " +
// quoted name + " VALUES (?, ...)"); a table without fields, which is not
// in the file, is reported and raised as "no such table: " + name.
WUXGIS_API std::string InsertSql(TTableWux* table, TMessenger0* messenger);

// The state of the operation running on a store (its statement cache and
// whatever else it keeps between rows): made by the outermost operation,
// found in the store's slot by the operations it calls, and dropped when
// the outermost one ends.
template <class State>
class OperationScope {
 public:
  template <class... Args>
  explicit OperationScope(State*& slot, Args&&... args) : slot(slot) {
    if (slot != nullptr) return;
    own = std::make_unique<State>(std::forward<Args>(args)...);
    slot = own.get();
  }
  OperationScope(const OperationScope&) = delete;
  OperationScope& operator=(const OperationScope&) = delete;
  ~OperationScope() {
    if (own) slot = nullptr;
  }

  State& operator*() const { return *slot; }
  State* operator->() const { return slot; }
  // Whether this scope made the state: it is the outermost operation.
  bool Outermost() const { return own != nullptr; }

 private:
  State*& slot;
  std::unique_ptr<State> own;
};

}  // namespace wuxstore
