// make_structure_db <ddl file> <database file>
//
// Builds a structure database from its DDL file: every line of the file is
// one "CREATE TABLE Name (column type, column type, ...)" statement, run in
// one transaction on a new database. The stores and the upgrade read these
// statements back as text and split them at ", " and at the first blank of
// each column, so a line is refused unless it has exactly that form: plain
// names, one blank between a column's name and its type, the type one of
// integer, real, text and blob, and nothing else (no constraint, default,
// key, parenthesised type, semicolon or comment). The database is written
// under a temporary name and renamed into place only when every statement
// ran, so a failed build leaves no database that looks finished. Any refused
// line or SQL error is printed and ends the program with status 1.

#include <sqlite3.h>
#include <stdio.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool IsName(const std::string& text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

bool IsColumn(const std::string& column) {
  static const char* const kTypes[] = {"integer", "real", "text", "blob"};
  const std::string::size_type blank = column.find(' ');
  if (blank == std::string::npos || !IsName(column.substr(0, blank))) return false;
  const std::string type = column.substr(blank + 1);
  for (const char* known : kTypes) {
    if (type == known) return true;
  }
  return false;
}

// Empty when the line has the one form a structure line may have, else why
// it has not.
std::string CheckLine(const std::string& line) {
  static const std::string kHead = "CREATE TABLE ";
  if (line.compare(0, kHead.size(), kHead) != 0) return "does not start with \"" + kHead + "\"";
  const std::string::size_type open = line.find(" (", kHead.size());
  if (open == std::string::npos) return "has no \" (\" after the table name";
  if (!IsName(line.substr(kHead.size(), open - kHead.size()))) return "table name is not a name";
  if (line.back() != ')') return "does not end with \")\"";
  const std::string columns = line.substr(open + 2, line.size() - open - 3);
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type comma = columns.find(", ", start);
    const std::string column = columns.substr(start, comma - start);
    if (!IsColumn(column)) {
      return "column \"" + column + "\" is not a name, one blank and integer, real, text or blob";
    }
    if (comma == std::string::npos) return "";
    start = comma + 2;
  }
}

bool ReadDdl(const std::string& path, std::vector<std::string>* lines) {
  std::ifstream in(path);
  if (!in) {
    fprintf(stderr, "%s: cannot be read\n", path.c_str());
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    const std::string fault = CheckLine(line);
    if (!fault.empty()) {
      fprintf(stderr, "%s:%zu: %s\n", path.c_str(), lines->size() + 1, fault.c_str());
      return false;
    }
    lines->push_back(line);
  }
  if (lines->empty()) fprintf(stderr, "%s: holds no table\n", path.c_str());
  return !lines->empty();
}

bool Run(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return true;
  fprintf(stderr, "%s\n  in: %s\n", error ? error : sqlite3_errmsg(db), sql.c_str());
  sqlite3_free(error);
  return false;
}

bool WriteDatabase(const std::string& path, const std::vector<std::string>& lines) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  bool ok = sqlite3_open_v2(path.c_str(), &db, flags, nullptr) == SQLITE_OK;
  if (!ok) fprintf(stderr, "%s: %s\n", path.c_str(), sqlite3_errmsg(db));
  ok = ok && Run(db, "BEGIN");
  for (const std::string& line : lines) ok = ok && Run(db, line);
  ok = ok && Run(db, "COMMIT");
  if (sqlite3_close(db) != SQLITE_OK) {
    fprintf(stderr, "%s: cannot be closed\n", path.c_str());
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s <ddl file> <database file>\n", argv[0]);
    return 1;
  }
  std::vector<std::string> lines;
  if (!ReadDdl(argv[1], &lines)) return 1;
  const std::string database = argv[2];
  const std::string partial = database + ".partial";
  remove(partial.c_str());
  if (!WriteDatabase(partial, lines) || rename(partial.c_str(), database.c_str()) != 0) {
    fprintf(stderr, "%s: not written\n", database.c_str());
    remove(partial.c_str());
    return 1;
  }
  return 0;
}
