// The structure databases the build writes: each holds exactly the tables
// and columns of its layout, in order and with their declared types, one
// plain CREATE TABLE statement per table as its DDL file has it, and no
// row, index, trigger or view. The program that builds them refuses any
// other line, so that the build fails.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "StoreReader.h"
#include "StructureFiles.h"

namespace {

using wuxtest::SqlRow;
using wuxtest::StoreReader;

// A table as "Name" and its columns, "name type, name type, ...".
using Table = std::pair<std::string, std::string>;

// A structure database's name with its tables in the order sqlite_master is expected to list them,
// each table's columns written exactly as its DDL line writes them.
struct Layout {
  const char* name;
  std::vector<Table> tables;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter, so
// failure messages name the layout instead of dumping the struct's bytes.
void PrintTo(const Layout& layout, std::ostream* os) {
  *os << layout.name;
}

const Layout kLayouts[] = {
    {wuxtest::kGisStructure,
     {{"PtData",
       "OwnerCode integer, User_ID text, X real, Y real, Z real, Value real, AllocatedTo text"},
      {"PtOwner",
       "ID text, Code integer, Description text, Color integer, AllocatedTo text, "
       "Coordinate_Info text"},
      {"Polygons",
       "ID text, Code integer, Area real, Perimeter real, Value real, Group_Code integer, "
       "Parent1 text, Parent2 text, AllocFactor1 real, Color integer, Width real, "
       "ColorFlag integer, AllocFactor2 real, Major integer"},
      {"PolygonPt",
       "OwnerCode integer, PtIndex integer, X real, Y real, Z real, ShareCode integer"},
      {"PolygonGroups",
       "ID text, Code integer, Description text, Parent1 text, Parent2 text, "
       "Polygon_Type integer, Color integer, CreateOp text, Fill integer, Coordinate_Info text, "
       "LabelSize real"},
      {"Options",
       "version integer, SelectFill integer, DistTolerance_lonlat real, SnapOn integer, "
       "SnapValue real, WhiteBackground integer, WhiteToBlack integer, FlipY integer, "
       "PtRadius real, Distance_Units text, Image_File text, Image_Alpha integer, "
       "Image_Rotation real, Coordinate_Info text, LongLat integer, ImageScale integer, "
       "ImageSuppress integer, DistTolerance real, DistUnitCode integer, Spare19 integer, "
       "Spare20 integer, Spare21 integer, Spare22 real, Spare23 real, Spare24 text, "
       "Spare25 text, CadDbDir text, CadDrawing text, CadDisplayFlag integer, "
       "Version_LastWrite integer"},
      {"Displays", "Type integer, Name text, DisplayFlag integer"},
      {"Queries", "Query_ID text, QueryText text"}}},
    {wuxtest::kNetworkStructure,
     {{"Networks",
       "ID text, Code integer, Description text, Stored1 real, Stored2 real, Stored3 real, "
       "DistUnitCode integer, PtCode integer, Spare8 integer, Selected_Flag integer, "
       "SourceProj text, Projection_Destination text, Spare12 text, LongLat integer, "
       "DistUnits text, TravTimeFlag integer, SpeedUnits text, UnitSpeed real, "
       "DefaultSpeed real, TimeUnits integer, CadDir text, CadDrawing text, CadDrawFlag real, "
       "GridFlag integer, InteriorLabels integer, CellFlag integer, CellDescript text, "
       "ColDescript text, RowDescript text, Spare29 integer, GridAngle real"},
      {"Nodes", "Network_Code integer, ID text, Code integer, X real, Y real, Z1 real, Z2 real"},
      {"NetLines",
       "Network_Code integer, ID text, Code integer, Node1 integer, Node2 integer, "
       "Direction integer, Value real, GroupIndex integer, Speed real, SpeedUnits integer"},
      {"Pts",
       "Network_Code integer, OwnerCode integer, PtIndex integer, xcord real, ycord real, "
       "Z real"},
      {"Layers",
       "Network_Code integer, Name text, Layer_Code integer, Color integer, "
       "Status integer"},
      {"Options", "Network_Code integer, Name text, OptionStr text"},
      {"Version", "Db_Version integer, Date integer"},
      {"Queries", "Query_ID text, QueryText text"}}},
    {wuxtest::kCadStructure,
     {{"Drawings",
       "DrawingCode integer, DrawingName text, SnapOn integer, SnapValue real, "
       "Description text, Background integer, FlipY integer, FontFamily text, "
       "Selected integer, Spare9 integer, Spare10 integer, Spare11 integer, Spare12 integer, "
       "LongLat integer, GridFlag integer"},
      {"Layers",
       "DrawingCode integer, LayerCode integer, LayerName text, Hide integer, "
       "Description text, Reserved integer, PatternCode integer"},
      {"Entities",
       "DrawingCode integer, EntCode integer, OwnerCode integer, EntType integer, "
       "Color integer, Width real, Fill integer, Options integer, Spare8 integer, "
       "DashCode integer, ColorFlag integer, CapStyle integer, ReservedShort integer, "
       "PatternCode integer"},
      {"Points",
       "DrawingCode integer, EntCode integer, PtIndex integer, xcord real, ycord real, "
       "Z real, ShareCode integer"},
      {"Text",
       "DrawingCode integer, EntCode integer, TextStr text, FontCode integer, Style integer, "
       "Weight integer, HJust integer, VJust integer, Stretch integer, Reserved integer, "
       "OptIndex integer"},
      {"Notes", "DrawingCode integer, EntCode integer, NoteText text"},
      {"Version", "Db_Version integer, Date integer"},
      {"OptionStrs", "DrawingCode integer, EntCode integer, TxtIndex integer, OptionStr text"},
      {"Images",
       "DrawingCode integer, ImageID text, ImageType integer, Width integer, Height integer, "
       "ImageData blob"},
      {"DashPatterns", "DashCode integer, Name text, Dashes text, DashOffset real, Note text"},
      {"Fonts", "Code integer, Name text"}}},
};

// The columns of a layout's text as "name type" pairs.
std::vector<std::pair<std::string, std::string>> Columns(const std::string& text) {
  // Worked case: "a integer, b real" finds ", " at 9, giving ("a", "integer"), then resumes at 11
  // and takes the rest, ("b", "real").
  std::vector<std::pair<std::string, std::string>> columns;
  std::string::size_type start = 0;
  // The loop ends only once the last column, which has no ", " after it, has been added.
  for (;;) {
    const std::string::size_type comma = text.find(", ", start);
    // When no separator is left, comma is npos, and substr clamps the too-large length to the end
    // of the text, so the last column is taken whole.
    const std::string column = text.substr(start, comma - start);
    const std::string::size_type blank = column.find(' ');
    columns.emplace_back(column.substr(0, blank), column.substr(blank + 1));
    if (comma == std::string::npos) return columns;
    // Skips both characters of ", " so the next name does not begin with a blank.
    start = comma + 2;
  }
}

// One instance per Layout. The constructor resolves the built file for the layout's name and opens
// a reader on it.
class StructureFile : public ::testing::TestWithParam<Layout> {
 protected:
  // The reader is built from file, so file must stay declared before reader: members are
  // initialized in declaration order, not in the order of this list.
  StructureFile() : file(wuxtest::StructureFile(GetParam().name)), reader(file) {}

  const std::string file;
  const StoreReader reader;
};

// Every table empty: the CAD and network Version tables have no row either.
TEST_P(StructureFile, IsAnEmptyDatabaseInRollbackJournalMode) {
  // A file in WAL mode could not be read from a read-only directory.
  EXPECT_EQ(reader.value("PRAGMA journal_mode").text, "delete");
  // SQLite answers the single row "ok" only when it finds nothing wrong in the file.
  EXPECT_EQ(reader.value("PRAGMA integrity_check").text, "ok");
  // A rollback journal left beside the file would mean a write never finished.
  EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
  for (const Table& table : GetParam().tables) {
    // The name is quoted so each table name is read as an identifier whatever its spelling.
    EXPECT_EQ(reader.count("SELECT * FROM \"" + table.first + "\""), 0u) << table.first;
  }
}

// Rows are read in rowid order, which for these tables is their order of creation. An index,
// trigger or view would add a row of another type, so the exact comparison fails on any of them.
TEST_P(StructureFile, HoldsExactlyTheTablesOfItsLayoutAndNothingElse) {
  std::vector<SqlRow> expected;
  for (const Table& table : GetParam().tables) {
    expected.push_back({{SQLITE_TEXT, 0, 0, "table"}, {SQLITE_TEXT, 0, 0, table.first}});
  }
  EXPECT_EQ(reader.rows("SELECT type, name FROM sqlite_master ORDER BY rowid"), expected);
}

TEST_P(StructureFile, EachTableHasTheColumnsOfItsLayoutInOrder) {
  for (const Table& table : GetParam().tables) {
    SCOPED_TRACE(table.first);
    std::vector<SqlRow> expected;
    for (const auto& column : Columns(table.second)) {
      expected.push_back({{SQLITE_TEXT, 0, 0, column.first},
                          {SQLITE_TEXT, 0, 0, column.second},
                          {SQLITE_INTEGER, 0, 0, "0"},
                          {},
                          {SQLITE_INTEGER, 0, 0, "0"}});
    }
    // notnull is quoted because NOTNULL is an SQL keyword. Ordering by cid gives declaration
    // order, and the table name is bound as a parameter rather than pasted in.
    EXPECT_EQ(reader.rows("SELECT name, lower(type), \"notnull\", dflt_value, pk "
                          "FROM pragma_table_info(?) ORDER BY cid",
                          {table.first}),
              expected);
  }
}

// The expected lines are rebuilt from the layout and compared twice: with the lines the DDL file
// holds, and with the CREATE text SQLite kept in sqlite_master for each table.
TEST_P(StructureFile, StoresEachTableAsTheLineOfItsDdlFile) {
  std::vector<std::string> statements;
  for (const Table& table : GetParam().tables) {
    statements.push_back("CREATE TABLE " + table.first + " (" + table.second + ")");
  }
  EXPECT_EQ(wuxtest::StructureDdl(GetParam().name), statements);
  std::vector<std::string> stored;
  for (const SqlRow& row : reader.rows("SELECT sql FROM sqlite_master ORDER BY rowid")) {
    // A query naming one column gives one cell per row.
    stored.push_back(row.at(0).text);
  }
  EXPECT_EQ(stored, statements);
}

// GoogleTest takes each test name from the layout's name, so those names must stay unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryStructure, StructureFile, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                           return std::string(info.param.name);
                         });

// Runs the structure program on a DDL file of the given text, writing the
// database into a temporary directory.
class StructureProgram : public ::testing::Test {
 protected:
  // The temporary ofstream is destroyed at the end of its statement, which flushes and closes the
  // file before the program reads it. Each path is single-quoted for the shell, and stderr goes to
  // errors.txt in the same directory. Only the zero or nonzero status of std::system is used.
  int Build(const std::string& ddlText) const {
    std::ofstream(ddl) << ddlText;
    const std::string command = "'" + wuxtest::StructureGenerator() + "' '" + ddl + "' '" +
                                database + "' 2>'" + dir.file("errors.txt") + "'";
    return std::system(command.c_str());
  }
  // A refused build must leave neither the database nor its ".partial" name behind.
  bool LeftAnyDatabase() const {
    return std::filesystem::exists(database) || std::filesystem::exists(database + ".partial");
  }

  // dir is declared first because the two paths below are built from it during member
  // initialization.
  wuxtest::TempDir dir;
  const std::string ddl = dir.file("Test.sql");
  const std::string database = dir.file("Test.sqlite");
};

// Each line becomes one table, and a finished build leaves no ".partial" file.
TEST_F(StructureProgram, BuildsOneTablePerLine) {
  ASSERT_EQ(Build("CREATE TABLE A (a integer, b real)\nCREATE TABLE B_2 (c text, d_1 blob)\n"), 0);
  EXPECT_EQ(StoreReader(database).count("SELECT * FROM sqlite_master WHERE type = 'table'"), 2u);
  EXPECT_FALSE(std::filesystem::exists(database + ".partial"));
}

// Each refused line follows a valid first line, so a file whose earlier line succeeded is still
// refused and leaves nothing. The first group varies spacing, constraints, types, quoting, keyword
// case, trailing text and the kind of statement; the last three are well formed, but SQLite
// refuses a repeated column, a second table A and a keyword used as a column name.
TEST_F(StructureProgram, RefusesAFileWithAnyLineOfAnotherFormOrAnSqlError) {
  const char* const refused[] = {
      "CREATE TABLE T (a integer,b text)",
      "CREATE TABLE T (a  integer)",
      "CREATE TABLE T (a integer PRIMARY KEY)",
      "CREATE TABLE T (a integer DEFAULT 0)",
      "CREATE TABLE T (a integer NOT NULL)",
      "CREATE TABLE T (a varchar(10))",
      "CREATE TABLE T (a numeric)",
      "CREATE TABLE T (a INTEGER)",
      "CREATE TABLE T (a)",
      "CREATE TABLE T ()",
      "CREATE TABLE T (a integer, PRIMARY KEY (a))",
      "CREATE TABLE \"T\" (a integer)",
      "CREATE TABLE IF NOT EXISTS T (a integer)",
      "create table T (a integer)",
      "CREATE TABLE T (a integer);",
      "CREATE TABLE T (a integer)\r",
      "CREATE TABLE T (a integer) -- note",
      "CREATE INDEX I ON A (a)",
      "CREATE VIEW V AS SELECT 1",
      "",
      // Well formed, refused by SQLite.
      "CREATE TABLE T (a integer, a text)",
      "CREATE TABLE A (b text)",
      "CREATE TABLE T (select integer)",
  };
  for (const char* line : refused) {
    SCOPED_TRACE(line);
    EXPECT_NE(Build("CREATE TABLE A (a integer)\n" + std::string(line) + "\n"), 0);
    EXPECT_FALSE(LeftAnyDatabase());
  }
  // An empty DDL file is refused as well.
  EXPECT_NE(Build(""), 0);
  EXPECT_FALSE(LeftAnyDatabase());
}

}  // namespace
