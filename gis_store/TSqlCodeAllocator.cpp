#include "TSqlCodeAllocator.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "StoreSql.h"
#include "Tsql_stmt.h"

TSqlCodeAllocator::TSqlCodeAllocator(TwuxDb* database, std::string table, std::string field,
                                     TMessenger0* m, std::string condition)
    : db(database),
      messenger(m),
      fieldName(wuxstore::CheckedField(db, table, field, messenger)),
      from(" FROM " + wuxstore::Quoted(table) + condition) {
  // Count and maximum apart: each alone is answered from the table's
  // b-tree or an index on the field, without reading every row.
  Tsql_stmt stmt(messenger);
  stmt.Prepare(db, "SELECT Count (*)" + from);
  if (stmt.Step()) count = wuxstore::CodeOf(stmt.Column_Double(0));
  stmt.Prepare(db, "SELECT typeof(m), m FROM (SELECT Max (" + fieldName + ") AS m" + from + ")");
  if (!stmt.Step()) return;
  const std::string type = stmt.Column_Text(0);
  if (type == "null") return;
  maxKind = type == "integer" || type == "real" ? MaxKind::Number : MaxKind::Fixed;
  maxValue = stmt.Column_Double(1);
  maxCode = wuxstore::CodeOf(maxValue);
}

int TSqlCodeAllocator::NextCode(bool always_next) {
  int code = 0;
  if ((always_next || maxCode == count) && maxCode >= 0 && maxCode < INT_MAX) {
    code = static_cast<int>(maxCode + 1);
  } else {
    code = GapCode();
  }
  ++count;
  if (maxKind == MaxKind::None || (maxKind == MaxKind::Number && code > maxValue)) {
    maxKind = MaxKind::Number;
    maxValue = code;
    maxCode = code;
  }
  if (loaded) given.insert(code);
  return code;
}

// The smallest code from 1 that no row holds, unless the count comes first:
// rows at or above the count are not looked at.
int TSqlCodeAllocator::GapCode() {
  // Until a gap is asked for, the codes given are only counted: those the
  // caller has inserted meanwhile are read here with the rest.
  if (!loaded) LoadCodes();
  for (;;) {
    while (usedAt < used.size() && used[usedAt] < firstFree) ++usedAt;
    const bool taken =
        (usedAt < used.size() && used[usedAt] == firstFree) || given.count(firstFree) != 0;
    if (!taken) break;
    ++firstFree;
  }
  if (count <= 0) return 1;
  return static_cast<int>(std::min(firstFree, count));
}

void TSqlCodeAllocator::LoadCodes() {
  Tsql_stmt stmt(messenger);
  // In the field's order, so that an index on it gives the codes sorted.
  stmt.Prepare(db, "SELECT " + fieldName + from + " Order By " + fieldName);
  while (stmt.Step()) {
    const std::int64_t code = wuxstore::CodeOf(stmt.Column_Double(0));
    if (code >= 1) used.push_back(code);
  }
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  loaded = true;
}
