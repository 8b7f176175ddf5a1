// Upkeep of the GIS store: orphan rows removed to the last level, compaction
// with and without a file busy elsewhere, group renames and colours, the
// polygon-group name list, descriptions, choice lists and the project
// coordinate system. Polygon rows are set up with plain SQL.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ProjectStoreFixture.h"
#include "SqlError.h"
#include "SqlValues.h"
#include "StoreFailures.h"

namespace {

using gistest::ProjectStoreTest;
using wuxtest::Int;
using wuxtest::SqlRow;
using wuxtest::SqlValue;

// Collects the first column of each row as an integer, so a query's codes can be compared with a
// plain vector. Every row must have at least one column, or `at(0)` throws.
std::vector<long long> Column(const std::vector<SqlRow>& rows) {
  std::vector<long long> out;
  for (const SqlRow& row : rows) out.push_back(row.at(0).integer);
  return out;
}

// Two polygon groups and two point groups. Group 1 holds polygon 1 with
// hole 2, which has hole 3, and polygon 7; group 2 holds polygon 4 with hole
// 5; polygon 6 is in no group. Every polygon has two vertices, there are two
// project points and each point group has two points.
class Orphans : public ProjectStoreTest {
 protected:
  // A negative Group_Code marks a hole of the polygon whose Code is minus that value, and 0 means
  // no group. This is the same rule the repeated-pass check below keeps. There are 7 polygons with
  // 2 vertices each, plus 2 rows owned by 0, which gives the 16 vertex rows counted in the tests.
  void SetUp() override {
    ProjectStoreTest::SetUp();
    Sql("Insert Into PolygonGroups (ID, Code, Polygon_Type) Values ('G1', 1, 1), ('G2', 2, 1)");
    // h2 (-1) is a hole of p1, h3 (-2) is a hole of h2, h5 (-4) is a hole of p4, and p6 has group
    // 0, so it belongs to no group.
    Sql("Insert Into Polygons (ID, Code, Group_Code) Values ('p1', 1, 1), ('h2', 2, -1), "
        "('h3', 3, -2), ('p4', 4, 2), ('h5', 5, -4), ('p6', 6, 0), ('p7', 7, 1)");
    for (int code = 1; code <= 7; ++code) {
      const std::string c = std::to_string(code);
      // The values are positional. The first two are OwnerCode and PtIndex, and the next two are X
      // and Y.
      Sql("Insert Into PolygonPt Values (" + c + ", 0, 1, 1, 0, 0), (" + c + ", 1, 2, 2, 0, 0)");
    }
    // Rows owned by 0 belong to no polygon. Every test expects them to outlive any removal.
    Sql("Insert Into PolygonPt Values (0, 0, 5, 5, 0, 0), (0, 1, 6, 6, 0, 0)");
    Sql("Insert Into PtOwner (ID, Code) Values ('P1', 1), ('P2', 2)");
    // Each owner has two point rows, so deleting one owner should leave exactly two.
    Sql("Insert Into PtData (OwnerCode, User_ID) Values (1, 'a'), (1, 'b'), (2, 'c'), (2, 'd')");
  }

  // All three helpers return sorted codes, so the expected vectors can be written in ascending
  // order.
  std::vector<long long> Polygons() {
    return Column(reader.rows("SELECT Code FROM Polygons ORDER BY Code"));
  }
  std::vector<long long> VertexOwners() {
    return Column(reader.rows("SELECT DISTINCT OwnerCode FROM PolygonPt ORDER BY OwnerCode"));
  }
  std::vector<long long> PointOwners() {
    return Column(reader.rows("SELECT DISTINCT OwnerCode FROM PtData ORDER BY OwnerCode"));
  }
};

TEST_F(Orphans, NothingGoesWhileEveryOwnerIsThere) {
  // Compress removes orphans as well as compacting the file. With every group and owner present,
  // no row may go and the error flag stays clear.
  store.Compress();
  EXPECT_EQ(Polygons(), (std::vector<long long>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonPt"), 16u);
  EXPECT_EQ(reader.count("SELECT 1 FROM PtData"), 4u);
  EXPECT_FALSE(store.ErrorFlag());
}

TEST_F(Orphans, ADeletedGroupTakesEverythingBelowIt) {
  // Group 1 is removed, so p1 and p7 lose their group. Then h2 (hole of 1) goes, and then h3 (hole
  // of 2), which is three levels in all. Only 4, 5 and 6 should be left.
  Sql("Delete From PolygonGroups Where Code = 1");
  Sql("Delete From PtOwner Where Code = 1");
  // After Compress, Autocommit must be true, meaning no transaction is left open.
  store.Compress();
  EXPECT_EQ(Polygons(), (std::vector<long long>{4, 5, 6}));
  EXPECT_EQ(VertexOwners(), (std::vector<long long>{0, 4, 5, 6}));
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonPt WHERE OwnerCode = 0"), 2u);
  EXPECT_EQ(PointOwners(), (std::vector<long long>{2}));
  EXPECT_FALSE(store.ErrorFlag());
  EXPECT_TRUE(Autocommit());
}

TEST_F(Orphans, ADeletedPolygonTakesItsHolesAtEveryLevel) {
  // p1 goes directly, not through its group. Its holes h2 and h3 follow, but p7 stays because
  // group 1 still exists. DeleteOrphans alone also removes the vertices of the polygons it
  // deletes.
  Sql("Delete From Polygons Where Code = 1");
  store.DeleteOrphans();
  EXPECT_EQ(Polygons(), (std::vector<long long>{4, 5, 6, 7}));
  EXPECT_EQ(VertexOwners(), (std::vector<long long>{0, 4, 5, 6, 7}));
}

TEST_F(Orphans, AFailedPassLeavesEveryRow) {
  Sql("Delete From PolygonGroups Where Code = 1");
  // The second pass, which removes the holes, fails.
  Sql("Create Trigger fail_holes Before Delete On Polygons When old.Group_Code < 0 Begin "
      "Select Raise(Abort, 'injected failure'); End");
  // All seven polygons are still present afterwards, including p1 and p7 whose removal came before
  // the failing pass. So the passes stand or fall together. The messenger receives the text passed
  // to Raise, and the connection is back in autocommit mode.
  store.DeleteOrphans();
  EXPECT_TRUE(store.ErrorFlag());
  EXPECT_EQ(messenger.lastText(), "injected failure");
  EXPECT_EQ(Polygons(), (std::vector<long long>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonPt"), 16u);
  EXPECT_TRUE(Autocommit());
}

// The removal as first stated: the three statements, polygons, vertices,
// points, repeated until a pass removes nothing, on plain SQL.
void OrphansByRepeatedPasses(const std::string& file) {
  // The check runs on its own connection to a copy of the file, so it shares nothing with the
  // store under test.
  wuxtest::TestConnection db(file, wuxtest::TestConnection::Mode::ReadWrite);
  for (;;) {
    // `sqlite3_total_changes` counts every row changed on this connection since it opened.
    // Comparing the count before and after a pass shows whether that pass removed anything.
    const int before = sqlite3_total_changes(db.handle());
    // A polygon stays if its group exists, its group is 0, or it is a hole of a polygon that still
    // exists. A vertex stays if it belongs to an existing polygon or to 0. A point stays if its
    // owner exists.
    db.run(
        "Delete From Polygons Where Group_Code Not In (Select Code From PolygonGroups "
        "Union Select 0 Union Select -Code From Polygons);"
        "Delete From PolygonPt Where OwnerCode Not In (Select Code From Polygons Union "
        "Select 0);"
        "Delete From PtData Where OwnerCode Not In (Select Code From PtOwner);");
    // The loop stops only after a pass that changed nothing. This reaches holes of holes at any
    // depth, such as 1, then 2, then 3 in the fixture above.
    if (sqlite3_total_changes(db.handle()) == before) return;
  }
}

TEST(OrphanOracle, SameRowsAsRepeatedPassesOnRandomFiles) {
  // A fixed seed makes each of the 60 random files the same on every run.
  std::mt19937 random(31);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    wuxtest::TempDir dir;
    const std::string path = wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure);
    std::uniform_int_distribution<int> small(0, 6);
    std::string sql;
    for (int g = 1; g <= 4; ++g) {
      const std::string c = std::to_string(g);
      // Each of groups 1 to 4, and each of point owners 1 to 4, is created with a chance of 5 in
      // 7. Missing groups therefore occur often.
      if (small(random) < 5)
        sql += "Insert Into PolygonGroups (ID, Code) Values ('g" + c + "', " + c + ");";
      if (small(random) < 5)
        sql += "Insert Into PtOwner (ID, Code) Values ('o" + c + "', " + c + ");";
    }
    // Polygons in groups -1..5 (0 and missing groups among them) and holes of
    // any polygon code, holes of holes included.
    const int polygons = 1 + small(random) * 2;
    for (int code = 1; code <= polygons; ++code) {
      // With a chance of 4 in 7, the value is from -1 to 5. Here -1 is a hole of polygon 1, 0 is
      // no group, and 5 never exists. Otherwise it is a hole of a code from 1 to polygons; for
      // example, with polygons = 5 and a draw of 3, the value is -(1 + 3 % 5) = -4. A polygon can
      // draw its own code.
      const int group = small(random) < 4 ? small(random) - 1 : -(1 + small(random) % polygons);
      sql += "Insert Into Polygons (ID, Code, Group_Code) Values ('p', " + std::to_string(code) +
             ", " + std::to_string(group) + ");";
    }
    for (int i = 0; i < 20; ++i) {
      // Vertex owners range from 0 up to `polygons + 1` (capped at 6 by `small`), so some vertices
      // belong to no polygon. Each PtIndex is distinct.
      sql += "Insert Into PolygonPt (OwnerCode, PtIndex) Values (" +
             std::to_string(small(random) % (polygons + 2)) + ", " + std::to_string(i) + ");";
      // Point owners range from 0 to 6, and 0, 5 and 6 never exist in PtOwner.
      sql += "Insert Into PtData (OwnerCode, User_ID) Values (" + std::to_string(small(random)) +
             ", 'x');";
    }
    // The connection is a temporary, so it closes before the file is copied. The copy therefore
    // holds every inserted row.
    wuxtest::TestConnection(path, wuxtest::TestConnection::Mode::ReadWrite)
        .run("Begin;" + sql + "Commit;");
    const std::string oracle = dir.file("oracle.sqlite");
    // The copy is made before any removal, so both files start out identical, rowids included.
    std::filesystem::copy_file(path, oracle);

    wuxtest::RecordingMessenger messenger;
    gistest::ProjectStore store(&messenger);
    // ASSERT ends this test at once if the store cannot open the file.
    ASSERT_TRUE(store.SetDb(path));
    store.DeleteOrphans();
    EXPECT_FALSE(store.ErrorFlag());
    OrphansByRepeatedPasses(oracle);
    // Whole rows are compared in rowid order. Any difference in which rows survive shows up as a
    // mismatch, named by the failing query.
    for (const char* query :
         {"SELECT * FROM Polygons ORDER BY rowid", "SELECT * FROM PolygonPt ORDER BY rowid",
          "SELECT * FROM PtData ORDER BY rowid"}) {
      EXPECT_EQ(wuxtest::StoreReader(path).rows(query), wuxtest::StoreReader(oracle).rows(query))
          << query;
    }
  }
}

class Compaction : public ProjectStoreTest {
 protected:
  // Enough rows to fill many pages, of a point group that is then deleted
  // with plain SQL, and a group that stays.
  void Fill() {
    Sql("Insert Into PtOwner (ID, Code) Values ('Gone', 1), ('Kept', 2)");
    // The recursive CTE counts i from 1 to 20000. `1 + (i % 10 = 0)` gives owner 2 for every tenth
    // row (2000 rows) and owner 1 for the other 18000.
    Sql("With Recursive n(i) As (Select 1 Union All Select i + 1 From n Where i < 20000) "
        "Insert Into PtData Select 1 + (i % 10 = 0), 'pt' || i, i, i, 0, i, "
        "'some allocated-to text' From n");
    // Only the owner row goes, leaving 18000 orphaned points for Compress to remove.
    Sql("Delete From PtOwner Where Code = 1");
  }
  std::uintmax_t Size() { return std::filesystem::file_size(path); }
};

TEST_F(Compaction, ShrinksTheFileAndKeepsItsData) {
  Fill();
  const std::uintmax_t before = Size();
  store.Compress();
  EXPECT_FALSE(store.ErrorFlag());
  // Removing 18000 of the 20000 points and then compacting must bring the file under half its
  // size. If pages were not given back, the size would stay the same.
  EXPECT_LT(Size(), before / 2);
  EXPECT_EQ(reader.count("SELECT 1 FROM PtData WHERE OwnerCode = 2"), 2000u);
  EXPECT_EQ(reader.count("SELECT 1 FROM PtData"), 2000u);
  EXPECT_EQ(reader.value("SELECT count(*) FROM PtOwner"), Int(1));
  EXPECT_EQ(reader.rows("PRAGMA integrity_check").at(0).at(0).text, "ok");
}

TEST_F(Compaction, FileReadElsewhereIsReportedAndFlagged) {
  Sql("Insert Into PtOwner (ID, Code) Values ('Kept', 2)");
  // Owner 3 does not exist, so 'orphan' is the one row Compress should remove.
  Sql("Insert Into PtData (OwnerCode, User_ID) Values (2, 'a'), (3, 'orphan')");
  {
    wuxtest::TestConnection other(path, wuxtest::TestConnection::Mode::ReadOnly);
    // Begin followed by a read keeps the second connection's read transaction open until it is
    // destroyed at the end of the block.
    other.run("Begin; Select count(*) From PtData;");
    store.Compress();
    EXPECT_TRUE(store.ErrorFlag());
    EXPECT_FALSE(messenger.records().empty());
    EXPECT_TRUE(Autocommit());
  }
  // Nothing was lost, and a later run does the work.
  EXPECT_EQ(reader.count("SELECT 1 FROM PtData"), 2u);
  messenger.clear();
  // By now the other connection has closed, so this run removes the orphan and reports nothing.
  store.Compress();
  EXPECT_EQ(reader.count("SELECT 1 FROM PtData"), 1u);
  EXPECT_TRUE(messenger.records().empty());
}

// With no orphans to remove, compaction is the only step that can meet the open read. The report
// it gives contains the word "locked".
TEST_F(Compaction, VacuumOfAFileReadElsewhereWithNoOrphans) {
  wuxtest::TestConnection other(path, wuxtest::TestConnection::Mode::ReadOnly);
  other.run("Begin; Select count(*) From PtData;");
  store.Compress();
  EXPECT_TRUE(store.ErrorFlag());
  ASSERT_FALSE(messenger.records().empty());
  EXPECT_NE(messenger.lastText().find("locked"), std::string::npos) << messenger.lastText();
}

class GroupEdits : public ProjectStoreTest {
 protected:
  void SetUp() override {
    ProjectStoreTest::SetUp();
    // Code 1 has the text 'crs b', which is what `get_ProjectCRS` returns below. 'd' has
    // Polygon_Type 2 and 'c' has a NULL description. 'OBriens' is stored without apostrophes.
    Sql("Insert Into PolygonGroups (ID, Code, Description, Polygon_Type, Color, "
        "Coordinate_Info) Values ('b', 1, 'second', 1, 1, 'crs b'), ('A', 2, 'first', 1, 1, "
        "'crs A'), ('c', 3, NULL, 1, 1, ''), ('d', 4, 'a line', 2, 1, ''), "
        "('OBriens', 5, 'stripped', 1, 1, '')");
    Sql("Insert Into PtOwner (ID, Code, Description, Color, Coordinate_Info) Values "
        "('Wells', 1, 'water', 1, 'crs wells'), ('Taps', 2, 'taps', 1, '')");
    // This polygon is in group 1. It shows that renaming a group keeps its code.
    Sql("Insert Into Polygons (ID, Code, Group_Code) Values ('x', 1, 1)");
  }
};

TEST_F(GroupEdits, Renames) {
  struct Case {
    bool polygon;
    const char* oldId;
    const char* newId;
    bool result;
    const char* stored;  // the ids of the table afterwards, by code
  };
  // Each case runs against the result of the cases before it. Apostrophes are dropped from both
  // ids before use: "B'ee" is stored as "Bee", and "O'Brien's" finds "OBriens". A new id held by
  // any group in the same table is refused, whether that group is a polygon group or a line group.
  const Case cases[] = {
      {true, "b", "B'ee", true, "Bee,A,c,d,OBriens"},
      {true, "B'ee", "b", true, "b,A,c,d,OBriens"},
      {true, "O'Brien's", "Murphy's", true, "b,A,c,d,Murphys"},
      {true, "b", "A", false, "b,A,c,d,Murphys"},     // taken by a polygon group
      {true, "b", "d", false, "b,A,c,d,Murphys"},     // taken by a line group
      {true, "zz", "new", false, "b,A,c,d,Murphys"},  // unknown
      {true, "b", "b", true, "b,A,c,d,Murphys"},      // its own id
      {true, "x' OR '1'='1", "y", false, "b,A,c,d,Murphys"},
      {false, "Wells", "Wells 2", true, "Wells 2,Taps"},
      {false, "Wells 2", "Taps", false, "Wells 2,Taps"},
      {false, "Nowhere", "Wells", false, "Wells 2,Taps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.oldId) + " -> " + c.newId);
    const bool result = c.polygon ? store.UpdatePolyGroupID(c.oldId, c.newId)
                                  : store.UpdatePtGroupID(c.oldId, c.newId);
    EXPECT_EQ(result, c.result);
    const std::string table = c.polygon ? "PolygonGroups" : "PtOwner";
    EXPECT_EQ(
        reader.value("SELECT group_concat(ID) FROM (SELECT ID FROM " + table + " ORDER BY Code)")
            .text,
        c.stored);
  }
  // Codes stay, so the polygons stay with their renamed group.
  EXPECT_EQ(store.OwnerIDExists("b", store.PolygonGroups, ""), 1);
  EXPECT_EQ(reader.value("SELECT Group_Code FROM Polygons"), Int(1));
  EXPECT_FALSE(store.ErrorFlag());
}

TEST_F(GroupEdits, FailedRenameIsFalse) {
  // The trigger aborts every change of ID in PtOwner. The rename must report false, pass on the
  // trigger's text, and leave "Wells" in place.
  Sql("Create Trigger no_rename Before Update Of ID On PtOwner Begin "
      "Select Raise(Abort, 'injected failure'); End");
  EXPECT_FALSE(store.UpdatePtGroupID("Wells", "Springs"));
  EXPECT_EQ(messenger.lastText(), "injected failure");
  EXPECT_EQ(store.OwnerIDExists("Wells", store.PtOwner, ""), 1);
}

TEST_F(GroupEdits, UpdateFieldBindsTheValueAndRefusesUnknownFields) {
  // The value is bound as a parameter, not pasted into the SQL. The text with a quote, a semicolon
  // and a comment marker is stored exactly as given, and the table remains.
  store.UpdateField(store.PtOwner, "Wells", "Description", "it's; Drop Table PtOwner; --");
  EXPECT_EQ(reader.value("SELECT Description FROM PtOwner WHERE Code = 1").text,
            "it's; Drop Table PtOwner; --");
  // A field text that is not a plain column name throws TSqlError. Color still being 1 shows that
  // the extra assignment inside it never ran.
  EXPECT_THROW(store.UpdateField(store.PtOwner, "Wells", "Description = 'x', Color", "1"),
               TSqlError);
  EXPECT_EQ(reader.value("SELECT Color FROM PtOwner WHERE Code = 1"), Int(1));
}

TEST_F(GroupEdits, Colours) {
  // The colour is stored as the given signed integer. "O'Brien's" finds code 5, and the unknown
  // ids change no row.
  store.UpdatePolyGroupColor("A", -16776961);
  store.UpdatePolyGroupColor("O'Brien's", 77);
  store.UpdatePolyGroupColor("missing", 5);
  store.UpdatePtGroupColor("Taps", 0x123456);
  store.UpdatePtGroupColor("missing", 5);
  EXPECT_EQ(Column(reader.rows("SELECT Color FROM PolygonGroups ORDER BY Code")),
            (std::vector<long long>{1, -16776961, 1, 1, 77}));
  EXPECT_EQ(Column(reader.rows("SELECT Color FROM PtOwner ORDER BY Code")),
            (std::vector<long long>{1, 0x123456}));
}

TEST_F(GroupEdits, PolygonGroupNames) {
  // 'a' is a polygon group (type 1) and 'e' is type 3. Only type 1 groups appear in the list, so
  // 'd' and 'e' are left out.
  Sql("Insert Into PolygonGroups (ID, Code, Polygon_Type) Values ('a', 6, 1), ('e', 7, 3)");
  store.FillPolyGroupStrings();
  // "OBriens" comes after "c", so letter case is ignored when sorting.
  const std::vector<std::string> expected = {"A", "a", "b", "c", "OBriens"};
  EXPECT_EQ(store.get_PolyGroupStrings(), expected);
  store.FillPolyGroupStrings();  // emptied first
  EXPECT_EQ(store.get_PolyGroupStrings(), expected);
}

TEST_F(GroupEdits, Descriptions) {
  struct Case {
    GisDataTypes type;
    const char* id;
    const char* description;
  };
  // Contours and holes have no description. A NULL description reads as empty, as does an id
  // missing from the table for that type, such as point group "b".
  const Case cases[] = {
      {gdtPoints, "Wells", "water"},
      {gdtPolygons, "b", "second"},
      {gdtLines, "d", "a line"},
      {gdtPolygons, "c", ""},  // NULL
      {gdtPolygons, "O'Brien's", "stripped"},
      {gdtContours, "b", ""},
      {gdtHoles, "b", ""},
      {gdtPoints, "b", ""},
      {gdtPolygons, "x' OR '1'='1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.type));
    EXPECT_EQ(store.getGroupDescription(c.type, c.id), c.description);
  }
}

TEST_F(GroupEdits, ChoicesAreAppendedInOrder) {
  std::vector<std::string> list = {"kept"};
  // The last argument is added to the query as a filter, here limiting it to polygon groups. New
  // values are appended after the existing "kept".
  store.getTableChoices(&list, "ID", store.PolygonGroups, "Where Polygon_Type = 1");
  EXPECT_EQ(list, (std::vector<std::string>{"kept", "A", "b", "c", "OBriens"}));
  // Point group descriptions are appended in ascending order after what the list already holds.
  store.getTableChoices(&list, "description", store.PtOwner, "");
  EXPECT_EQ(list, (std::vector<std::string>{"kept", "A", "b", "c", "OBriens", "taps", "water"}));
  messenger.clear();
  // The whole field text is reported as one unknown column. The list keeps its 7 entries.
  store.getTableChoices(&list, "ID From PtOwner; --", store.PtOwner, "");
  EXPECT_EQ(list.size(), 7u);
  EXPECT_EQ(messenger.lastText(), "no such column: ID From PtOwner; --");
  // A null list is accepted, and the error flag is still clear afterwards.
  store.getTableChoices(nullptr, "ID", store.PtOwner, "");
  EXPECT_FALSE(store.ErrorFlag());
}

TEST_F(GroupEdits, ProjectCoordinateSystem) {
  // While polygon groups exist, the value comes from them: code 1 gives "crs b". Without them, it
  // comes from point group "Wells". With neither, it is empty.
  EXPECT_EQ(store.get_ProjectCRS(), "crs b");
  Sql("Delete From PolygonGroups");
  EXPECT_EQ(store.get_ProjectCRS(), "crs wells");
  Sql("Delete From PtOwner");
  EXPECT_EQ(store.get_ProjectCRS(), "");
}

}  // namespace
