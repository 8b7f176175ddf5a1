/*
 * Turns SQLite failures into a message plus a TSqlError, and gives the stores identifier quoting,
 * column checks, insert text, finite-number checks and table lookups. Raise is the one way out for
 * every check here, so each failure is sent to the messenger (when there is one) before it is
 * thrown. FreshShareCodes brackets a save or read with two clears of the shared-point numbering.
 */
#include "StoreSql.h"

#include <cmath>

#include "SqlError.h"
#include "TMessenger.h"
#include "TSharedPt.h"
#include "Tsql_stmt.h"

namespace wuxstore {

void Raise(TMessenger0* messenger, const std::string& text) {
  if (messenger != nullptr) messenger->Message(text, "");
  throw TSqlError(text);
}

// Each inner quote is doubled: the name a"b gives "a""b".
std::string Quoted(const std::string& name) {
  std::string quoted = "\"";
  for (const char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string CheckedField(TwuxDb* db, const std::string& table, const std::string& field,
                         TMessenger0* messenger) {
  Tsql_stmt stmt(messenger);
  stmt.Prepare(db,
               "Select count(*), coalesce(sum(name = ?1 Collate NoCase), 0) From "
               "pragma_table_info(?2)");
  stmt.writeText(1, field);
  stmt.writeText(2, table);
  if (!stmt.Step() || stmt.Column_Int(0) < 1) Raise(messenger, "no such table: " + table);
  if (stmt.Column_Int(1) < 1) Raise(messenger, "no such column: " + field);
  return Quoted(field);
}

std::int64_t CodeOf(double value) {
  if (std::isnan(value)) return 0;
  // 9.2e18 lies just below 2^63, so every value cast here fits in 64 bits; casting a larger double
  // would be undefined behaviour.
  if (value >= 9.2e18) return INT64_MAX;
  if (value <= -9.2e18) return INT64_MIN;
  return static_cast<std::int64_t>(value);
}

// For example, InsertText("t", 2, 3) gives INSERT INTO "t" VALUES (?,?),(?,?),(?,?); and a rows of
// 1 or less gives a single list.
std::string InsertText(const std::string& table, int count, int rows) {
  std::string row = "(";
  for (int i = 0; i < count; ++i) row += i == 0 ? "?" : ",?";
  row += ")";
  std::string sql = "INSERT INTO " + Quoted(table) + " VALUES " + row;
  for (int i = 1; i < rows; ++i) sql += "," + row;
  return sql + ";";
}

bool Finite(std::initializer_list<double> values) {
  for (const double value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

std::string NotFiniteText(const std::string& item, const std::string& what) {
  return item + ": " + what + " is not a finite number";
}

void RefuseNotFinite(TMessenger0* messenger, const std::string& item, const std::string& what) {
  Raise(messenger, NotFiniteText(item, what));
}

void ReportNullCoordinate(TMessenger0* messenger, const std::string& item) {
  if (messenger != nullptr) messenger->Message(item + ": stored coordinate is missing", "");
}

void Run(TwuxDb* db, const std::string& sql, TMessenger0* messenger) {
  Tsql_stmt stmt(messenger);
  stmt.Prepare(db, sql);
  // Rows a statement yields are stepped past and dropped.
  while (stmt.Step()) {
  }
}

bool HasTable(TwuxDb* db, const std::string& name, TMessenger0* messenger) {
  Tsql_stmt stmt(messenger);
  stmt.Prepare(db, "Select count(*) From sqlite_master Where type = 'table' And name = ?");
  stmt.writeText(1, name);
  return stmt.Step() && stmt.Column_Int(0) > 0;
}

FreshShareCodes::FreshShareCodes() {
  TSharedPt::ClearShareCodes();
}

FreshShareCodes::~FreshShareCodes() {
  TSharedPt::ClearShareCodes();
}

}  // namespace wuxstore
