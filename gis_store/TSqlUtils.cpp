/*
 * Carries out the shared SQL operations TSqlUtils declares, plus the free code and insert helpers.
 * Checked names reach the SQL through CheckedField and Quoted, outside values through writeText
 * binds, and trusted fragments through Joined or plain splicing. Reads catch TSqlError and return
 * what they had read or an empty default. Writes that change several things open a TSqlSavepoint
 * and call Release last, so a raise part way leaves the savepoint's destructor to undo them.
 * SqlUtils_GetNewCode answers from one Count and Max query when the codes run without gaps,
 * otherwise by walking every code.
 */
#include "TSqlUtils.h"

#include <climits>
#include <cstdint>
#include <utility>

#include "SqlError.h"
#include "StoreSql.h"
#include "TSqlSavepoint.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"
#include "TwuxDb.h"
#include "WuxStrUtils.h"

using wuxstore::CheckedField;
using wuxstore::Quoted;

namespace {

// Splices a trusted fragment after a joining word, when there is one.
std::string Joined(const std::string& word, const std::string& fragment) {
  // An empty fragment gives nothing, so no bare " Where " is left behind; Joined(" Where ", "a =
  // 1") gives " Where a = 1".
  return fragment.empty() ? std::string() : word + fragment;
}

// The LIKE pattern of a text anywhere in a value, its %, _ and \ taken
// literally (with Escape '\').
std::string ContainsPattern(const std::string& text) {
  // For 5%_a the pattern is %5\%\_a%, the backslashes matching the Escape '\' clause SearchStr
  // adds.
  std::string pattern = "%";
  for (const char c : text) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

// One quoted SQL literal: apostrophes inside only in doubled pairs.
bool WellQuoted(const std::string& value) {
  // 'it''s' passes; 'it's' fails at the lone apostrophe; 'a'' fails because i + 2 reaches the end,
  // so a pair may never use the closing quote.
  if (value.size() < 2 || value.front() != '\'' || value.back() != '\'') return false;
  for (std::size_t i = 1; i + 1 < value.size(); ++i) {
    if (value[i] != '\'') continue;
    if (i + 2 >= value.size() || value[i + 1] != '\'') return false;
    ++i;
  }
  return true;
}

// A number as SQL reads it: digits with an optional sign, point and
// exponent. IsNumber also takes spellings such as "inf", which SQL would
// read as a column name.
bool NumberLiteral(const std::string& value) {
  const std::string text = delete_spaces(value);
  if (text.empty() || !IsNumber(text)) return false;
  // The character check turns away spellings such as inf; the digit check turns away a lone sign
  // or point.
  bool digit = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') {
      return false;
    }
  }
  return digit;
}

}  // namespace

TSqlUtils::TSqlUtils(TMessenger0* m) : messenger(m) {}

std::string TSqlUtils::setSearchVal(std::string value) {
  // 12 and 'x' come back as given; O'Brien becomes 'O''Brien'.
  if (value.empty() || NumberLiteral(value) || WellQuoted(value)) return value;
  std::string literal = "'";
  for (const char c : value) {
    if (c == '\'') literal += '\'';
    literal += c;
  }
  return literal + "'";
}

bool TSqlUtils::SearchStr(TTableWux* table, std::string searchField, std::string searchText,
                          std::string keyField, std::string* key) {
  // Without a table, a key pointer or a connection the result is false and *key stays as it was.
  if (table == nullptr || key == nullptr || table->get_Db() == nullptr) return false;
  try {
    TwuxDb* db = table->get_Db();
    const std::string name = table->TableName();
    const std::string keyName = CheckedField(db, name, keyField, messenger);
    const std::string search = CheckedField(db, name, searchField, messenger);
    Tsql_stmt stmt(messenger);
    // Lower on the column and To_Lower on the text make the match ignore letter case; "> ?" with
    // the old key bound resumes after the last match, and the order makes the first row the next
    // key.
    stmt.Prepare(db, "SELECT " + keyName + " FROM " + Quoted(name) + " WHERE Lower(" + search +
                         ") Like ? Escape '\\' And " + keyName + " > ? Order By " + keyName);
    stmt.writeText(1, ContainsPattern(To_Lower(searchText)));
    stmt.writeText(2, *key);
    // No further match gives false and leaves *key as it was, which ends a search loop.
    if (!stmt.Step()) return false;
    *key = stmt.Column_Text(0);
    return true;
  } catch (const TSqlError&) {
    return false;
  }
}

void TSqlUtils::SetSelectedIDs(TwuxDb* db, std::string selectSql, bool replace) {
  // A raise from any step below skips Release, and the savepoint's destructor undoes the steps
  // before it.
  TSqlSavepoint savepoint(db, "SelectedIDs", messenger);
  wuxstore::Run(db, "Create Table If Not Exists temp.SelectedIDs2 (ID text)", messenger);
  wuxstore::Run(db, "Create Table If Not Exists temp.SelectedIDs (ID text)", messenger);
  // Rows left by an earlier call go, since a temp table lasts as long as the connection.
  wuxstore::Run(db, "Delete From SelectedIDs2", messenger);
  // Filled before ResetSelectedIDs runs, so a selectSql that reads SelectedIDs still sees the IDs
  // selected before.
  wuxstore::Run(db, "Insert Into SelectedIDs2 " + selectSql, messenger);
  if (replace) ResetSelectedIDs(db);
  wuxstore::Run(db, "Insert Into SelectedIDs Select * From SelectedIDs2", messenger);
  savepoint.Release();
}

void TSqlUtils::ResetSelectedIDs(TwuxDb* db) {
  Tsql_stmt stmt(messenger);
  stmt.Prepare(db,
               "Select count(*) From temp.sqlite_master Where type = 'table' And "
               "name = 'SelectedIDs'");
  // Nothing was ever selected on this connection: nothing to clear.
  if (!stmt.Step() || stmt.Column_Int(0) == 0) return;
  // The count statement is finished before the delete runs on the same connection.
  stmt.Finalize();
  wuxstore::Run(db, "Delete From SelectedIDs", messenger);
}

std::string TSqlUtils::FindOrphans_OneTable(std::string verb, std::string table, std::string field,
                                            std::string ownerTable, std::string ownerField,
                                            std::string ownerCondition) {
  // Verb Delete, table A, field f, owner B.id and ownerCondition " Where x = 1" give Delete From A
  // Where f Not In (Select id From B Where x = 1); ownerCondition brings its own joining word.
  return verb + " From " + table + " Where " + field + " Not In (Select " + ownerField + " From " +
         ownerTable + ownerCondition + ")";
}

int TSqlUtils::OwnerIDExists(std::string id, TTableWux* table, std::string codeField,
                             std::string extraCondition) {
  if (table == nullptr) return 0;
  try {
    TwuxDb* db = table->get_Db();
    const std::string name = table->TableName();
    Tsql_stmt stmt(messenger);
    // extraCondition follows the bound key directly, so it must begin with its own joining word
    // such as " And ".
    stmt.Prepare(db, "SELECT " + CheckedField(db, name, codeField, messenger) + " FROM " +
                         Quoted(name) + " WHERE " +
                         CheckedField(db, name, table->KeyField(), messenger) + " = ?" +
                         extraCondition);
    stmt.writeText(1, id);
    // A matching row whose code is 0 reads the same as no match.
    return stmt.Step() ? stmt.Column_Int(0) : 0;
  } catch (const TSqlError&) {
    return 0;
  }
}

int TSqlUtils::GetNewCode(std::string, TTableWux* table, std::string field, std::string condition) {
  if (table == nullptr) return SqlUtils_GetNewCode(nullptr, "", field, messenger, condition, false);
  return SqlUtils_GetNewCode(table->get_Db(), table->TableName(), field, messenger, condition,
                             false);
}

void TSqlUtils::DeleteCodedData(TTableWux* table, std::string field, int code,
                                std::string extraCondition) {
  if (table == nullptr) wuxstore::Raise(messenger, "no table");
  TwuxDb* db = table->get_Db();
  const std::string name = table->TableName();
  // The field is checked before the savepoint opens, so an unknown column fails with nothing
  // begun.
  const std::string fieldName = CheckedField(db, name, field, messenger);
  TSqlSavepoint savepoint(db, "DeleteData", messenger);
  // extraCondition follows the code's digits directly and needs its own " And ".
  wuxstore::Run(db,
                "Delete FROM " + Quoted(name) + " WHERE " + fieldName + " = " + stringify(code) +
                    extraCondition,
                messenger);
  savepoint.Release();
}

void TSqlUtils::ClearSelectFlag(TSelectField* field) {
  if (field == nullptr || field->Table == nullptr) wuxstore::Raise(messenger, "no table");
  TwuxDb* db = field->Table->get_Db();
  const std::string name = field->Table->TableName();
  wuxstore::Run(db,
                "Update " + Quoted(name) + " Set " +
                    CheckedField(db, name, field->FlagField, messenger) + " = '0'" +
                    Joined(" Where ", field->Condition),
                messenger);
}

void TSqlUtils::SetSelectFlag(TSelectField* field, std::string key) {
  if (field == nullptr || field->Table == nullptr) wuxstore::Raise(messenger, "no table");
  TwuxDb* db = field->Table->get_Db();
  const std::string name = field->Table->TableName();
  const std::string flag = CheckedField(db, name, field->FlagField, messenger);
  const std::string keyName = CheckedField(db, name, field->KeyField, messenger);
  TSqlSavepoint savepoint(db, "SelectFlag", messenger);
  // The clear shares the savepoint with the set, so a failed set leaves the old flags in place.
  ClearSelectFlag(field);
  Tsql_stmt stmt(messenger);
  // The key is bound; condition, when given, narrows the rows further.
  stmt.Prepare(db, "Update " + Quoted(name) + " Set " + flag + " = 1 Where " + keyName + " = ?" +
                       Joined(" and ", field->Condition));
  stmt.writeText(1, key);
  stmt.Step();
  stmt.Finalize();
  savepoint.Release();
}

std::string TSqlUtils::GotoSelectFlag(TSelectField* field) {
  if (field == nullptr || field->Table == nullptr) return std::string();
  std::string key;
  try {
    TwuxDb* db = field->Table->get_Db();
    const std::string name = field->Table->TableName();
    Tsql_stmt stmt(messenger);
    stmt.Prepare(db, "Select " + CheckedField(db, name, field->KeyField, messenger) + " From " +
                         Quoted(name) + " Where " +
                         CheckedField(db, name, field->FlagField, messenger) + " = 1" +
                         Joined(" And ", field->Condition));
    while (stmt.Step()) key = stmt.Column_Text(0);
  } catch (const TSqlError&) {
    // The key of the last row read stands.
  }
  // Each flagged row overwrites key, so the last one read wins, also when a failure stops the
  // reading.
  return key;
}

std::string TSqlUtils::SetFillSql(std::string field, std::string table, std::string condition) {
  // Case-blind order first, then the raw values break ties: Abc sorts before abc.
  return "SELECT " + field + " FROM " + table + condition + " Order By Upper(" + field + "), " +
         field;
}

void TSqlUtils::FillStringVector(Tsql_stmt2& stmt, std::vector<std::string>* list, bool clear) {
  if (list == nullptr) return;
  if (clear) list->clear();
  try {
    stmt.Prepare2();
    while (stmt.Step()) list->push_back(stmt.Column_Text(0));
  } catch (const TSqlError&) {
    // The values read so far stay in the list.
  }
  // Runs after the catch, so the statement is finalized whether or not the reading failed.
  stmt.Finalize();
}

std::vector<std::string> TSqlUtils::FillStringList(TTableWux* table, std::string field,
                                                   std::string condition) {
  std::vector<std::string> list;
  if (table == nullptr) return list;
  TwuxDb* db = table->get_Db();
  const std::string name = table->TableName();
  Tsql_stmt2 stmt(db, messenger);
  try {
    // The SQL is set only after the field check; a refused field returns the empty list with
    // nothing prepared.
    stmt.Sql = SetFillSql(CheckedField(db, name, field, messenger), Quoted(name), condition);
  } catch (const TSqlError&) {
    return list;
  }
  FillStringVector(stmt, &list, true);
  return list;
}

void TSqlUtils::WriteIndexedString(TTableWux* table, int index, std::string text) {
  if (table == nullptr) wuxstore::Raise(messenger, "no table");
  TwuxDb* db = table->get_Db();
  // Deleting the old text and inserting the new one stand or fall together.
  TSqlSavepoint savepoint(db, "IndexedString", messenger);
  // DeleteCodedData nests its own savepoint "DeleteData" inside this one, so the delete is undone
  // with it when the insert fails.
  DeleteCodedData(table, table->KeyField(), index, "");
  Tsql_stmt stmt(messenger);
  SqlUtils_InsertSql(&stmt, db, table->TableName(), 2);
  // index fills the first placeholder and text the second, so the table's columns must take them
  // in that order.
  stmt.Write_Int(1, index);
  stmt.writeText(2, text);
  stmt.Step();
  stmt.Finalize();
  savepoint.Release();
}

std::string TSqlUtils::ReadIndexedString(TTableWux* table, int index) {
  if (table == nullptr) return std::string();
  std::string text;
  try {
    TwuxDb* db = table->get_Db();
    const std::string name = table->TableName();
    Tsql_stmt stmt(messenger);
    // The text comes from the row's second column whatever its name; with several rows under index
    // the last one read wins.
    stmt.Prepare(db, "SELECT * FROM " + Quoted(name) + " WHERE " +
                         CheckedField(db, name, table->KeyField(), messenger) + " = " +
                         stringify(index));
    while (stmt.Step()) text = stmt.Column_Text(1);
  } catch (const TSqlError&) {
    // The text of the last row read stands.
  }
  return text;
}

bool TSqlUtils::RecordExists(TTableWux* table, std::string field, std::string value,
                             std::string extraCondition) {
  if (table == nullptr) return false;
  try {
    TwuxDb* db = table->get_Db();
    const std::string name = table->TableName();
    Tsql_stmt stmt(messenger);
    stmt.Prepare(db, "Select * From " + Quoted(name) + " Where " +
                         CheckedField(db, name, field, messenger) + " = ?" +
                         Joined(" And ", extraCondition));
    stmt.writeText(1, value);
    return stmt.Step();
  } catch (const TSqlError&) {
    return false;
  }
}

bool TSqlUtils::UpdateField(TTableWux* table, std::string field, std::string value,
                            std::string condition) {
  if (table == nullptr) return false;
  try {
    TwuxDb* db = table->get_Db();
    const std::string name = table->TableName();
    Tsql_stmt stmt(messenger);
    stmt.Prepare(db, "Update " + Quoted(name) + " Set " + CheckedField(db, name, field, messenger) +
                         " = ?" + Joined(" Where ", condition));
    stmt.writeText(1, value);
    stmt.Step();
    return true;
  } catch (const TSqlError&) {
    return false;
  }
}

std::string TSqlUtils::GetTextField(TTableWux* table, std::string field, std::string condition) {
  // condition gets its " Where " here, so callers pass it bare, unlike get_StringField's tail.
  return get_StringField(table, field, Joined(" Where ", condition));
}

void TSqlUtils::DeleteRecord(TTableWux* table, std::string condition) {
  if (table == nullptr) wuxstore::Raise(messenger, "no table");
  // One statement needs no savepoint; an empty condition deletes every row.
  wuxstore::Run(table->get_Db(),
                "DELETE FROM " + Quoted(table->TableName()) + Joined(" Where ", condition),
                messenger);
}

std::string TSqlUtils::get_StringField(TTableWux* table, std::string field, std::string tail) {
  if (table == nullptr) return std::string();
  try {
    TwuxDb* db = table->get_Db();
    const std::string name = table->TableName();
    Tsql_stmt stmt(messenger);
    stmt.Prepare(
        db, "Select " + CheckedField(db, name, field, messenger) + " From " + Quoted(name) + tail);
    return stmt.Step() ? stmt.Column_Text(0) : std::string();
  } catch (const TSqlError&) {
    return std::string();
  }
}

int SqlUtils_GetNewCode(TwuxDb* db, std::string table, std::string field, TMessenger0* messenger,
                        std::string condition, bool always_next) {
  std::int64_t count = 0;
  std::int64_t max = 0;
  std::string fieldName;
  // condition follows the quoted table name directly, so it carries its own " Where ".
  const std::string from = " FROM " + Quoted(table) + condition;
  try {
    fieldName = CheckedField(db, table, field, messenger);
    Tsql_stmt stmt(messenger);
    // Count(*) counts rows, duplicates included, and Max gives the largest code, both from one
    // query.
    stmt.Prepare(db, "SELECT Count (*), Max (" + fieldName + ")" + from);
    if (stmt.Step()) {
      count = wuxstore::CodeOf(stmt.Column_Double(0));
      max = wuxstore::CodeOf(stmt.Column_Double(1));
    }
  } catch (const TSqlError&) {
    // What was read stands; nothing read leaves 0 and 0, so the code is 1.
  }
  // Codes 1, 2, 3 give count 3 and max 3, so the answer is 4; codes 1, 2, 4 give count 3 and max 4
  // and go to the walk.
  if (always_next || max == count) {
    // max + 1 is returned only when it fits an int; a negative max or INT_MAX goes to the walk.
    if (max >= 0 && max < INT_MAX) return static_cast<int>(max + 1);
  }
  // The walk over every code, kept as the reference the code allocator is
  // held to.
  std::vector<char> marks(static_cast<std::size_t>(count) + 2, 0);
  try {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(db, "SELECT " + fieldName + from);
    while (stmt.Step()) {
      const std::int64_t v = wuxstore::CodeOf(stmt.Column_Double(0));
      if (v >= 0 && v < count) marks[static_cast<std::size_t>(v)] = 1;
    }
  } catch (const TSqlError&) {
    // The codes read so far are marked.
  }
  // Starting at 1 means code 0 is never given, even when no row holds it.
  int code = 1;
  while (marks[static_cast<std::size_t>(code)] != 0) ++code;
  return code;
}

bool SqlUtils_InsertSql(Tsql_stmt* stmt, TwuxDb* db, std::string table, int count) {
  if (stmt == nullptr || count <= 0) return false;
  stmt->Sql = wuxstore::InsertText(table, count);
  stmt->Prepare(db, stmt->Sql);
  return true;
}
