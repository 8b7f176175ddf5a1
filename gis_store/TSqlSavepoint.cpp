#include "TSqlSavepoint.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <utility>

#include "SqlError.h"
#include "StoreSql.h"
#include "TwuxDb.h"

namespace {

// The savepoints open on each connection, kept by their guards.
class OpenSavepoints {
 public:
  static OpenSavepoints& Instance() {
    static OpenSavepoints instance;
    return instance;
  }

  void Add(sqlite3* connection) {
    std::lock_guard<std::mutex> lock(mutex);
    ++counts[connection];
  }

  void Remove(sqlite3* connection) {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = counts.find(connection);
    if (found != counts.end() && --found->second == 0) counts.erase(found);
  }

  bool Any(sqlite3* connection) {
    std::lock_guard<std::mutex> lock(mutex);
    return counts.count(connection) != 0;
  }

 private:
  std::mutex mutex;
  std::map<sqlite3*, int> counts;
};

}  // namespace

TSqlSavepoint::TSqlSavepoint(TwuxDb* database, std::string savepoint, TMessenger0* m)
    : db(database),
      name(std::move(savepoint)),
      messenger(m),
      outermost(db->get_Db() != nullptr && sqlite3_get_autocommit(db->get_Db()) != 0) {
  wuxstore::Run(db, "Savepoint " + name, messenger);
  counted = db->get_Db();
  OpenSavepoints::Instance().Add(counted);
}

bool TSqlSavepoint::TransactionLost(sqlite3* connection) {
  return connection != nullptr && sqlite3_get_autocommit(connection) != 0 &&
         OpenSavepoints::Instance().Any(connection);
}

void TSqlSavepoint::Release() {
  wuxstore::Run(db, "Release " + name, messenger);
  released = true;
}

TSqlSavepoint::~TSqlSavepoint() {
  OpenSavepoints::Instance().Remove(counted);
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
