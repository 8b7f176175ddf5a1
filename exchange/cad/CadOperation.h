#pragma once

#include <memory>

#include "StatementCache.h"
#include "TWriteCad.h"

class TMessenger0;
class TwuxDb;

// The state of one save or read of the CAD store, kept in the store's slot
// by a wuxstore::OperationScope: the statements it prepares once and
// rebinds row by row, and a hold on the store's point query, which is closed
// when the outermost operation ends, before the statements it may have been
// taken from are finalized. Not exported.
struct TWriteCad::Operation {
  Operation(TwuxDb* db, TMessenger0* messenger,
            std::unique_ptr<wuxstore::CachedStatement>& pointRows)
      : statements(db, messenger), pointRows(pointRows) {}
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;
  ~Operation() { pointRows.reset(); }

  wuxstore::StatementCache statements;
  std::unique_ptr<wuxstore::CachedStatement>& pointRows;
};
