// The shared SQL operations on real files: what each finds, writes and
// refuses, with values that must be taken literally.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SqlError.h"
#include "SqlFixture.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"

namespace {

using Strings = std::vector<std::string>;

// SqlUtils() stays null until Init_SqlUtils runs. Each Init makes a new object and makes it
// current.
TEST(SqlUtilsObject, NoCurrentObjectBeforeInit) {
  EXPECT_EQ(SqlUtils(), nullptr);
  wuxtest::RecordingMessenger first;
  wuxtest::RecordingMessenger second;
  Init_SqlUtils(&first);
  TSqlUtils* made = SqlUtils();
  ASSERT_NE(made, nullptr);
  Init_SqlUtils(&second);
  EXPECT_NE(SqlUtils(), made);
  // The earlier object stays usable.
  EXPECT_EQ(made->setSearchVal("abc"), "'abc'");
}

// setSearchVal passes number text and the empty string unchanged, and passes a well-formed
// single-quoted literal as it is. Any other text is wrapped in quotes with each quote doubled:
// "O'Brien" becomes 'O''Brien'. "'x' Or 1=1 --" is not one literal, so all of it is wrapped. "inf"
// and blank text do not count as numbers.
TEST(SearchValue, IsAlwaysOneLiteral) {
  TSqlUtils utils(nullptr);
  struct Case {
    const char* value;
    const char* literal;
  } const cases[] = {
      {"12.5", "12.5"},
      {"-3", "-3"},
      {"1e5", "1e5"},
      {"", ""},
      {"abc", "'abc'"},
      {"'abc'", "'abc'"},
      {"'it''s'", "'it''s'"},
      {"O'Brien", "'O''Brien'"},
      {"'x' Or 1=1 --", "'''x'' Or 1=1 --'"},
      {"'", "''''"},
      {"'a'b'", "'''a''b'''"},
      {"inf", "'inf'"},
      {"   ", "'   '"},
      {"1; Drop Table T", "'1; Drop Table T'"},
  };
  for (const Case& c : cases) EXPECT_EQ(utils.setSearchVal(c.value), c.literal) << c.value;
}

// Both builders join their arguments with fixed keywords and no quoting, so a condition must bring
// its own leading space.
TEST(SqlText, FragmentsAreJoinedAsTheyStand) {
  TSqlUtils utils(nullptr);
  EXPECT_EQ(utils.FindOrphans_OneTable("Delete", "Points", "EntCode", "Entities", "EntCode",
                                       " Where DrawingCode = 3"),
            "Delete From Points Where EntCode Not In (Select EntCode From Entities Where "
            "DrawingCode = 3)");
  EXPECT_EQ(utils.SetFillSql("Name", "Layers", " Where Hide = 0"),
            "SELECT Name FROM Layers Where Hide = 0 Order By Upper(Name), Name");
}

class Codes : public SqlFile {
 protected:
  void SetUp() override {
    SqlFile::SetUp();
    Sql("Create Table C (Network_Code integer, Code integer)");
  }
  // Empties C, inserts the given codes under Network_Code 1, then asks for a new code on the whole
  // table.
  int NewCode(const std::vector<int>& codes, bool alwaysNext, const std::string& condition = "") {
    Sql("Delete From C");
    for (int code : codes) Sql("Insert Into C Values (1, " + std::to_string(code) + ")");
    return SqlUtils_GetNewCode(&db, "C", "Code", &messenger, condition, alwaysNext);
  }
};

// With alwaysNext, the new code is the maximum plus one: {1,5} gives 6. Without it, the code is
// the first free code from 1 up: {1,2,5} gives 3, {2,3} gives 1, and {3,2,1,1} gives 4 whatever
// the order or duplicates. Zero, negative maxima and 2147483647 with alwaysNext all give 1.
TEST_F(Codes, NextOrFirstFreeCode) {
  struct Case {
    std::vector<int> codes;
    bool alwaysNext;
    int code;
  } const cases[] = {
      {{}, false, 1},    {{1, 2, 3}, false, 4},    {{1, 2, 5}, false, 3},   {{2, 3}, false, 1},
      {{1, 5}, true, 6}, {{1, 1, 2}, false, 3},    {{0, -4}, false, 1},     {{-5}, true, 1},
      {{0}, true, 1},    {{3, 2, 1, 1}, false, 4}, {{2147483647}, true, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NewCode(c.codes, c.alwaysNext), c.code) << testing::PrintToString(c.codes);
  }
  EXPECT_TRUE(messenger.records().empty());
}

// The condition limits which codes are seen: network 8 holds 2 and 3, so 1 is free; network 7
// holds 1, so the answer is 2. The descriptor overload with no condition sees 1, 2 and 3 and
// answers 4.
TEST_F(Codes, CountedWithinTheCondition) {
  Sql("Insert Into C Values (7, 1); Insert Into C Values (8, 2); Insert Into C Values (8, 3)");
  EXPECT_EQ(SqlUtils_GetNewCode(&db, "C", "Code", &messenger, " Where Network_Code = 8", false), 1);
  EXPECT_EQ(SqlUtils_GetNewCode(&db, "C", "Code", &messenger, " Where Network_Code = 7", false), 2);
  TTableWux table("C", nullptr, "Code", &db);
  EXPECT_EQ(utils.GetNewCode("unused", &table, "Code", ""), 4);
}

// A missing table or column is reported once each and the answer falls back to 1.
TEST_F(Codes, UnreadableCodesGiveOneAfterOneReport) {
  EXPECT_EQ(SqlUtils_GetNewCode(&db, "Missing", "Code", &messenger, "", false), 1);
  EXPECT_EQ(SqlUtils_GetNewCode(&db, "C", "Nothing", &messenger, "", false), 1);
  EXPECT_EQ(messenger.texts(), (Strings{"no such table: Missing", "no such column: Nothing"}));
}

// A count of zero or less is refused and Sql is kept; 2 yields two placeholders. A name carrying a
// quote and SQL raises, and C is still there.
TEST_F(Codes, InsertSqlNeedsAPositiveCount) {
  Tsql_stmt stmt(&messenger);
  stmt.Sql = "kept";
  EXPECT_FALSE(SqlUtils_InsertSql(&stmt, &db, "C", 0));
  EXPECT_FALSE(SqlUtils_InsertSql(&stmt, &db, "C", -1));
  EXPECT_EQ(stmt.Sql, "kept");
  ASSERT_TRUE(SqlUtils_InsertSql(&stmt, &db, "C", 2));
  EXPECT_EQ(stmt.Sql, "INSERT INTO \"C\" VALUES (?,?);");
  EXPECT_THROW(SqlUtils_InsertSql(&stmt, &db, "C\" Values (1, 2); Drop Table C; --", 2), TSqlError);
  EXPECT_EQ(Reader().count("Select * From sqlite_master Where name = 'C'"), 1u);
}

// A table of texts holding what SQL must not read as its own.
class Values : public SqlFile {
 protected:
  // Each text goes in through bound parameters, under ID "k" plus its index, Code index plus 1 and
  // Flag 0.
  void SetUp() override {
    SqlFile::SetUp();
    Sql("Create Table V (ID text, Code integer, Name text, Flag integer)");
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
      Tsql_stmt stmt(&messenger);
      stmt.Prepare(&db, "Insert Into V Values (?, ?, ?, 0)");
      stmt.writeText(1, "k" + std::to_string(i));
      stmt.Write_Int(2, static_cast<int>(i) + 1);
      stmt.writeText(3, kTexts[i]);
      stmt.Step();
    }
  }

  const Strings kTexts = {"O'Brien",       "100% sure", "a_b",     "x'; Drop Table V; --",
                          "Select * From", "1 Or 1=1",  "ab%",     "a\\b",
                          "plain",         "aXb",       "100 sure"};
  TTableWux table{"V", nullptr, "ID", &db};
};

// Every lookup matches the stored text exactly, and OwnerIDExists answers the key's Code, or 0. A
// value already doubled, or quote-laden input, finds nothing, and no row is changed.
TEST_F(Values, FoundLiterallyByEveryLookup) {
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    const std::string key = "k" + std::to_string(i);
    EXPECT_TRUE(utils.RecordExists(&table, "Name", kTexts[i], "")) << kTexts[i];
    EXPECT_EQ(utils.OwnerIDExists(key, &table, "Code", ""), static_cast<int>(i) + 1);
    EXPECT_EQ(utils.GetTextField(&table, "Name", "ID = '" + key + "'"), kTexts[i]);
  }
  EXPECT_FALSE(utils.RecordExists(&table, "Name", "O''Brien", ""));
  EXPECT_FALSE(utils.RecordExists(&table, "Name", "' Or '1'='1", ""));
  EXPECT_EQ(utils.OwnerIDExists("k0' Or '1'='1", &table, "Code", ""), 0);
  EXPECT_EQ(Reader().count("Select * From V"), kTexts.size());
  EXPECT_TRUE(messenger.records().empty());
}

// Each SearchStr call moves to the next match in ID order and writes its key. The match ignores
// case, so "A" finds six rows; '%' and '_' match only themselves, so "100 sure" is never found.
// After the last match the key keeps the last one found, or "" when there was none.
TEST_F(Values, SearchTakesPercentAndUnderscoreLiterallyAndFindsInKeyOrder) {
  struct Case {
    const char* text;
    Strings keys;
  } const cases[] = {
      {"%", {"k1", "k6"}}, {"_", {"k2"}},          {"'", {"k0", "k3"}},
      {"\\", {"k7"}},      {"drop table", {"k3"}}, {"A", {"k2", "k3", "k6", "k7", "k8", "k9"}},
      {"missing", {}},
  };
  for (const Case& c : cases) {
    Strings found;
    std::string key;
    while (utils.SearchStr(&table, "Name", c.text, "ID", &key)) found.push_back(key);
    EXPECT_EQ(found, c.keys) << c.text;
    EXPECT_EQ(key, c.keys.empty() ? "" : c.keys.back());
  }
  EXPECT_TRUE(messenger.records().empty());
}

// Each text is stored unchanged, and "42" lands in Code as an integer; no rows are added or lost.
TEST_F(Values, UpdateStoresTheValueAsItStands) {
  for (const std::string& text : kTexts) {
    ASSERT_TRUE(utils.UpdateField(&table, "Name", text, "ID = 'k8'"));
    EXPECT_EQ(Reader().value("Select Name From V Where ID = 'k8'").text, text);
  }
  ASSERT_TRUE(utils.UpdateField(&table, "Code", "42", "ID = 'k8'"));
  const wuxtest::SqlValue code = Reader().value("Select Code From V Where ID = 'k8'");
  EXPECT_EQ(code.type, SQLITE_INTEGER);
  EXPECT_EQ(code.integer, 42);
  EXPECT_EQ(Reader().count("Select * From V"), kTexts.size());
}

// Each of the ten calls with an unknown field reports once. Reads answer false, "", 0 or an empty
// list, while the delete and ClearSelectFlag raise. The data stays as it was, and field names
// match regardless of case.
TEST_F(Values, UnknownFieldNamesAreRefused) {
  const std::string unknown = "Name\" = \"Name\" Or \"1";
  EXPECT_FALSE(utils.RecordExists(&table, "Nme", "plain", ""));
  EXPECT_FALSE(utils.UpdateField(&table, unknown, "x", ""));
  EXPECT_EQ(utils.GetTextField(&table, "Nme", ""), "");
  EXPECT_EQ(utils.get_StringField(&table, unknown, ""), "");
  EXPECT_EQ(utils.OwnerIDExists("k0", &table, "Cod", ""), 0);
  std::string key;
  EXPECT_FALSE(utils.SearchStr(&table, "Nme", "a", "ID", &key));
  EXPECT_TRUE(utils.FillStringList(&table, "Nme", "").empty());
  EXPECT_THROW(utils.DeleteCodedData(&table, "Cod", 1, ""), TSqlError);
  TSelectField select(&table, "Flg", "ID");
  EXPECT_THROW(utils.ClearSelectFlag(&select), TSqlError);
  EXPECT_EQ(utils.GotoSelectFlag(&select), "");
  ASSERT_EQ(messenger.records().size(), 10u);
  EXPECT_EQ(messenger.records()[0].text, "no such column: Nme");
  for (const auto& record : messenger.records()) EXPECT_EQ(record.caption, "");
  EXPECT_EQ(Rows("Select Name From V Where ID = 'k8'"), Strings{"plain"});
  EXPECT_EQ(Reader().count("Select * From V"), kTexts.size());
  EXPECT_TRUE(utils.RecordExists(&table, "name", "plain", ""));
}

// SetSelectFlag leaves Flag at 1 only on the row with that key, so a key matching nothing clears
// every flag. GotoSelectFlag answers a flagged key, within Condition once it is set.
// ClearSelectFlag also keeps to Condition, which is why k5 stays flagged.
TEST_F(Values, SelectFlagMarksOnlyTheRowsOfTheKey) {
  TSelectField select(&table, "Flag", "ID");
  utils.SetSelectFlag(&select, "k3");
  EXPECT_EQ(Rows("Select ID From V Where Flag = 1"), Strings{"k3"});
  EXPECT_EQ(utils.GotoSelectFlag(&select), "k3");
  utils.SetSelectFlag(&select, "x'; Drop Table V; --");
  EXPECT_EQ(Reader().count("Select * From V Where Flag = 1"), 0u);
  EXPECT_EQ(Reader().count("Select * From V Where Flag = 0"), kTexts.size());
  EXPECT_EQ(utils.GotoSelectFlag(&select), "");

  Sql("Update V Set Flag = 1 Where ID In ('k2', 'k5')");
  EXPECT_EQ(utils.GotoSelectFlag(&select), "k5");
  select.Condition = "Code < 4";
  EXPECT_EQ(utils.GotoSelectFlag(&select), "k2");
  utils.ClearSelectFlag(&select);
  EXPECT_EQ(Rows("Select ID From V Where Flag = 1"), Strings{"k5"});
  EXPECT_TRUE(messenger.records().empty());
}

// The extra condition is joined to the code match, so code 3 survives. DeleteRecord takes a bare
// condition: Code > 5 removes codes 6 to 11 of the ten rows left, leaving 4; an empty condition
// removes them all.
TEST_F(Values, CodedRowsAndRecordsAreDeleted) {
  utils.DeleteCodedData(&table, "Code", 2, "");
  utils.DeleteCodedData(&table, "Code", 3, " And Name = 'nothing'");
  EXPECT_EQ(Reader().count("Select * From V"), kTexts.size() - 1);
  EXPECT_EQ(Reader().count("Select * From V Where Code = 2"), 0u);
  utils.DeleteRecord(&table, "Code > 5");
  EXPECT_EQ(Reader().count("Select * From V"), 4u);
  utils.DeleteRecord(&table, "");
  EXPECT_EQ(Reader().count("Select * From V"), 0u);
  EXPECT_TRUE(messenger.records().empty());
}

// The list is ordered by Upper(Name), then Name, so "B" precedes "b", and NULL reads as "" and
// comes first. FillStringVector appends unless its last argument is true, which clears the list
// first.
TEST_F(Values, StringListSortsIgnoringCaseThenByBytes) {
  Sql("Delete From V; Insert Into V (Name) Values ('b'); Insert Into V (Name) Values ('B');"
      "Insert Into V (Name) Values ('a'); Insert Into V (Name) Values ('C');"
      "Insert Into V (Name) Values (NULL)");
  EXPECT_EQ(utils.FillStringList(&table, "Name", ""), (Strings{"", "a", "B", "b", "C"}));
  EXPECT_EQ(utils.FillStringList(&table, "Name", " Where Name <> 'a'"), (Strings{"B", "b", "C"}));

  Tsql_stmt2 stmt(&db, &messenger);
  stmt.Sql = "Select Name From V Where Name = 'a'";
  Strings list{"kept"};
  utils.FillStringVector(stmt, &list, false);
  EXPECT_EQ(list, (Strings{"kept", "a"}));
  utils.FillStringVector(stmt, &list, true);
  EXPECT_EQ(list, Strings{"a"});
}

// SetSelectedIDs adds the select's IDs, or replaces them when its last argument is true. A failing
// select raises, reports once and keeps what was there, and ResetSelectedIDs empties the table.
TEST_F(SqlFile, SelectedIDsAddOrReplace) {
  Sql("Create Table P (ID text); Insert Into P Values ('a'); Insert Into P Values ('b');"
      "Insert Into P Values ('c')");
  utils.ResetSelectedIDs(&db);
  utils.SetSelectedIDs(&db, "Select ID From P Where ID = 'a'", false);
  utils.SetSelectedIDs(&db, "Select ID From P Where ID = 'b'", false);
  Tsql_stmt2 stmt(&db, &messenger);
  stmt.Sql = "Select ID From SelectedIDs Order By ID";
  Strings ids;
  utils.FillStringVector(stmt, &ids, true);
  EXPECT_EQ(ids, (Strings{"a", "b"}));

  utils.SetSelectedIDs(&db, "Select ID From P Where ID = 'c'", true);
  utils.FillStringVector(stmt, &ids, true);
  EXPECT_EQ(ids, Strings{"c"});

  // A select that fails leaves the selection as it was.
  EXPECT_THROW(utils.SetSelectedIDs(&db, "Select Nothing From P", true), TSqlError);
  utils.FillStringVector(stmt, &ids, true);
  EXPECT_EQ(ids, Strings{"c"});
  utils.ResetSelectedIDs(&db);
  utils.FillStringVector(stmt, &ids, true);
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(messenger.records().size(), 1u);
}

// Writing to an index replaces its text, which is stored as given, quote and semicolon included.
// An index with no row reads as "". With a second row for 4 added directly, the read answers that
// row's text.
TEST_F(SqlFile, IndexedStringsReplaceEachOther) {
  Sql("Create Table Queries (Query_ID integer, QueryText text)");
  TTableWux table("Queries", nullptr, "Query_ID", &db);
  utils.WriteIndexedString(&table, 3, "first");
  utils.WriteIndexedString(&table, 3, "it's; second");
  utils.WriteIndexedString(&table, 4, "other");
  EXPECT_EQ(Rows("Select * From Queries Order By Query_ID"),
            (Strings{"3|it's; second", "4|other"}));
  EXPECT_EQ(utils.ReadIndexedString(&table, 3), "it's; second");
  EXPECT_EQ(utils.ReadIndexedString(&table, 5), "");
  Sql("Insert Into Queries Values (4, 'last')");
  EXPECT_EQ(utils.ReadIndexedString(&table, 4), "last");
  EXPECT_TRUE(messenger.records().empty());
}

// With a closed database or no database, reads answer empty, false or 0, while GetNewCode answers
// 1 and the key is left as it was. Each of the seven writes raises after exactly one report, which
// the count after reads checks.
TEST(ClosedDatabase, ReadsAnswerEmptyAndWritesRaise) {
  wuxtest::RecordingMessenger messenger;
  TSqlUtils utils(&messenger);
  TwuxDb closed;
  TTableWux table("T", nullptr, "ID", &closed);
  TTableWux noDb("T", nullptr, "ID", nullptr);
  std::string key = "kept";
  EXPECT_FALSE(utils.SearchStr(&noDb, "Name", "a", "ID", &key));
  EXPECT_FALSE(utils.SearchStr(&table, "Name", "a", "ID", &key));
  EXPECT_EQ(key, "kept");
  EXPECT_EQ(utils.OwnerIDExists("a", &table, "Code", ""), 0);
  EXPECT_EQ(utils.GetNewCode("", &table, "Code", ""), 1);
  EXPECT_FALSE(utils.TableExists(&closed, "T"));
  EXPECT_EQ(utils.ListTableNames(&closed), "tables: ");
  EXPECT_EQ(utils.GetTableCreateStr("T", &closed), "");
  EXPECT_EQ(utils.CountFields("T", &closed), 0);
  EXPECT_FALSE(utils.RecordExists(&table, "Name", "a", ""));
  EXPECT_EQ(utils.GetTextField(&table, "Name", ""), "");
  EXPECT_EQ(utils.ReadIndexedString(&table, 1), "");
  EXPECT_TRUE(utils.FillStringList(&table, "Name", "").empty());
  EXPECT_FALSE(utils.UpdateField(&table, "Name", "a", ""));
  EXPECT_FALSE(utils.Vacuum_db(&closed));
  EXPECT_FALSE(utils.Vacuum_db(nullptr));
  EXPECT_EQ(table.FieldCount(), 0);
  const std::size_t reads = messenger.records().size();

  EXPECT_THROW(utils.DeleteCodedData(&table, "Code", 1, ""), TSqlError);
  EXPECT_THROW(utils.DeleteRecord(&table, ""), TSqlError);
  EXPECT_THROW(utils.DeleteTable(&closed, "T"), TSqlError);
  EXPECT_THROW(utils.EnsureOneRec(&closed, "T"), TSqlError);
  EXPECT_THROW(utils.WriteIndexedString(&table, 1, "a"), TSqlError);
  EXPECT_THROW(utils.SetSelectedIDs(&closed, "Select 'a'", true), TSqlError);
  EXPECT_THROW(utils.DeleteCodedData(nullptr, "Code", 1, ""), TSqlError);
  EXPECT_EQ(messenger.records().size(), reads + 7);
  for (const auto& record : messenger.records()) EXPECT_EQ(record.caption, "");
}

}  // namespace
