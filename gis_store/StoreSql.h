#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

class TMessenger0;
class TwuxDb;

// The SQL layer's helpers for the stores built on it: the GIS store of this
// library and the network and CAD stores of the exchange library, which
// compiles the SQL layer in. They are shared by those stores' sources only
// and not exported: an application reaches the stores through their classes.
namespace wuxstore {

// Sends text to the messenger (when there is one) as Message(text, "") and
// raises it as TSqlError.
[[noreturn]] void Raise(TMessenger0* messenger, const std::string& text);

// A name as an SQL identifier: between double quotes, inner double quotes
// doubled. A table name so quoted cannot change the statement; one that is
// not in the database fails when the statement is prepared.
std::string Quoted(const std::string& name);

// The quoted field when table has a column of that name (letter case
// ignored); otherwise reports "no such table: " + table or "no such
// column: " + field and raises. A
// quoted name that is no column would read as a text literal, so every
// caller-given field goes through here.
std::string CheckedField(TwuxDb* db, const std::string& table, const std::string& field,
                         TMessenger0* messenger);

// A stored code as a whole number: a real cut toward zero, held within
// 64 bits; NaN, NULL and texts without a number read as 0.
std::int64_t CodeOf(double value);

// "INSERT INTO " + quoted table + " VALUES (" + count placeholders + ");",
// with rows such lists of placeholders, between commas, for several rows.
std::string InsertText(const std::string& table, int count, int rows = 1);

// True when every value is a finite number. A store checks each real it is
// about to write with it: SQLite stores a NaN as NULL, which reads back as 0.
bool Finite(std::initializer_list<double> values);

// The text every store gives for a value that is no finite number: item +
// ": " + what + " is not a finite number" (e.g. "Point p1 of group G:
// coordinate is not a finite number").
std::string NotFiniteText(const std::string& item, const std::string& what);

// Refuses a write over a value that is no finite number: reports
// NotFiniteText(item, what) and raises it, before anything is written.
[[noreturn]] void RefuseNotFinite(TMessenger0* messenger, const std::string& item,
                                  const std::string& what);

// Reports a coordinate that came back NULL as damage of the file: item +
// ": stored coordinate is missing". The reader leaves the item out, keeps
// what else it reads and answers the read as failed.
void ReportNullCoordinate(TMessenger0* messenger, const std::string& item);

// Prepares sql on db and steps it to its end; failures are reported and
// raised.
void Run(TwuxDb* db, const std::string& sql, TMessenger0* messenger);

// True when db has a table of the name. Failures are reported and raised,
// so that a file that cannot be read is told from a file without the
// table.
bool HasTable(TwuxDb* db, const std::string& name, TMessenger0* messenger);

// Share codes numbered afresh for one save or read of shared points: the
// process-wide numbering is cleared when the object is made and again when
// it goes, however the save or read ends.
class FreshShareCodes {
 public:
  FreshShareCodes();
  FreshShareCodes(const FreshShareCodes&) = delete;
  FreshShareCodes& operator=(const FreshShareCodes&) = delete;
  ~FreshShareCodes();
};

}  // namespace wuxstore
