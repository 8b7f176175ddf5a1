/*
 * Tests the store's orphan delete on small hand-written files, and its compress call. Each case
 * inserts its own rows after drawings 1 "one" and 2 "two", runs DeleteOrphans, checks a row count
 * per query, then runs DeleteOrphans again to show that a single run removed everything orphaned.
 * An entity is treated as an orphan when its owner, or the entity its negative OwnerCode excludes,
 * is missing from the same drawing, or when its drawing has no Drawings row. Rows removed with an
 * entity include its Points, Text and OptionStrs rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CadStoreFixture.h"
#include "TestConnection.h"

namespace cadtest {
namespace {

// Rows of one small file, and how many rows each query finds once the
// orphans are gone. Drawings 1 "one" and 2 "two" are always there.
struct OrphanCase {
  // Also serves as the test name suffix through the name generator at the end of the
  // instantiation, so it must be a valid identifier.
  const char* name;
  // Semicolon-separated statements run as a single batch.
  const char* rows;
  // Each query paired with the number of rows it must find after the delete.
  std::vector<std::pair<const char*, std::size_t>> after;
};

std::ostream& operator<<(std::ostream& os, const OrphanCase& c) {
  return os << c.name;
}

class CadOrphansTest : public CadStoreTest, public ::testing::WithParamInterface<OrphanCase> {};

TEST_P(CadOrphansTest, RemovesWhatHasNoOwnerAndKeepsTheRest) {
  {
    // The connection closes at the end of the block, before the store runs.
    wuxtest::TestConnection db(path, wuxtest::TestConnection::Mode::ReadWrite);
    db.run("INSERT INTO Drawings (DrawingCode, DrawingName) VALUES (1, 'one'), (2, 'two');");
    db.run(GetParam().rows);
  }
  store.DeleteOrphans();
  EXPECT_FALSE(store.ErrorFlag());
  EXPECT_TRUE(messenger.records().empty());
  EXPECT_TRUE(Autocommit());
  for (const auto& [query, count] : GetParam().after)
    EXPECT_EQ(reader.count(query), count) << query;
  // Nothing is left that one more run would remove.
  const auto before = reader.rows(
      "SELECT count(*) FROM Entities UNION ALL SELECT count(*) FROM "
      "Points UNION ALL SELECT count(*) FROM OptionStrs");
  // A second run must change no count, so chains of orphans have to go whole in a single run.
  store.DeleteOrphans();
  EXPECT_EQ(reader.rows("SELECT count(*) FROM Entities UNION ALL SELECT count(*) FROM Points "
                        "UNION ALL SELECT count(*) FROM OptionStrs"),
            before);
}

INSTANTIATE_TEST_SUITE_P(
    SmallFiles, CadOrphansTest,
    ::testing::Values(
        OrphanCase{"OwnerOnlyInAnotherDrawing",
                   "INSERT INTO Entities (DrawingCode, EntCode, OwnerCode, EntType) VALUES"
                   " (1, 1, 0, 1), (1, 5, 9, 2), (2, 9, 0, 1), (2, 4, 9, 2);"
                   "INSERT INTO Points VALUES (1, 5, 0, 0, 0, 0, 0), (2, 4, 0, 0, 0, 0, 0);",
                   {{"SELECT * FROM Entities WHERE DrawingCode = 1 AND EntCode = 5", 0},
                    {"SELECT * FROM Points WHERE DrawingCode = 1", 0},
                    {"SELECT * FROM Entities WHERE DrawingCode = 2", 2},
                    {"SELECT * FROM Points WHERE DrawingCode = 2", 1}}},
        OrphanCase{"ChainsThreeDeep",
                   "INSERT INTO Entities (DrawingCode, EntCode, OwnerCode, EntType) VALUES"
                   " (1, 10, 99, 6), (1, 11, 10, 6), (1, 12, 11, 6), (1, 13, 12, 2),"
                   " (1, 1, 0, 1), (1, 2, 1, 6), (1, 3, 2, 6), (1, 4, 3, 2);"
                   "INSERT INTO Points VALUES (1, 13, 0, 0, 0, 0, 0), (1, 4, 0, 0, 0, 0, 0);"
                   "INSERT INTO Text (DrawingCode, EntCode, TextStr) VALUES (1, 12, 'gone'),"
                   " (1, 4, 'kept');"
                   "INSERT INTO OptionStrs VALUES (1, 10, 1, '0, 0, 400'), (1, 11, 1, 'x'),"
                   " (1, 2, 1, '0, 0, 400');",
                   {{"SELECT * FROM Entities WHERE EntCode >= 10", 0},
                    {"SELECT * FROM Entities WHERE EntCode < 10", 4},
                    {"SELECT * FROM Points", 1},
                    {"SELECT * FROM Text WHERE TextStr = 'kept'", 1},
                    {"SELECT * FROM Text", 1},
                    {"SELECT * FROM OptionStrs", 1}}},
        OrphanCase{"ExclusionsOfDeletedEntities",
                   "INSERT INTO Entities (DrawingCode, EntCode, OwnerCode, EntType) VALUES"
                   " (1, 1, 0, 1), (1, 2, 1, 8), (1, 21, -2, 8),"
                   " (1, 20, -30, 8), (1, 22, 20, 2), (1, 23, -20, 8), (1, 24, -23, 8),"
                   " (2, 30, 0, 1), (1, 25, -40, 6), (1, 26, 25, 2), (2, 40, 0, 1);"
                   "INSERT INTO Points VALUES (1, 20, 0, 0, 0, 0, 0), (1, 24, 0, 0, 0, 0, 0),"
                   " (1, 21, 0, 0, 0, 0, 0);",
                   {{"SELECT * FROM Entities WHERE DrawingCode = 1", 3},
                    {"SELECT * FROM Entities WHERE DrawingCode = 1 AND EntCode = 21", 1},
                    {"SELECT * FROM Entities WHERE DrawingCode = 2", 2},
                    {"SELECT * FROM Points", 1}}},
        OrphanCase{"RowsThatMustStay",
                   "INSERT INTO Entities (DrawingCode, EntCode, OwnerCode, EntType, PatternCode)"
                   " VALUES (1, 1, 0, 1, -1), (1, 3, -1, 28, 0), (-1, 1, 0, 1, 16000),"
                   " (-1, 2, 1, 2, 0), (1, 4, 1, 2, 0);"
                   "INSERT INTO Layers VALUES (1, 1, 'L', 0, '', 0, -1),"
                   " (-1, 1, 'hatch', 0, '', 0, 16000);"
                   "INSERT INTO Points VALUES (1, 0, 1, 0, 0, 0, 0), (1, 0, 2, 9, 9, 0, 0),"
                   " (1, 3, 0, 0, 0, 0, 0), (1, 4, -1, 0, 0, 0, 0), (-1, 1, 0, 0, 0, 0, 0),"
                   " (-1, 2, 0, 0, 0, 0, 0);"
                   "INSERT INTO OptionStrs VALUES (1, 0, 0, '1,0,0,0'), (1, 0, 2, 'Options: "
                   "210824'), (1, 3, 0, ''), (1, 1, 1, '0, 0, 400'), (-1, 1, 1, 'p');"
                   "INSERT INTO Images VALUES (-1, 'hatch', 1, 1, 1, x'00'),"
                   " (1, 'photo', 2, 1, 1, x'01');"
                   "INSERT INTO Text (DrawingCode, EntCode, TextStr) VALUES (1, 4, 't');",
                   {{"SELECT * FROM Entities", 5},
                    {"SELECT * FROM Layers", 2},
                    {"SELECT * FROM Points", 6},
                    {"SELECT * FROM OptionStrs", 5},
                    {"SELECT * FROM Images", 2},
                    {"SELECT * FROM Text", 1}}},
        OrphanCase{"ADrawingWithoutItsRow",
                   "INSERT INTO Entities (DrawingCode, EntCode, OwnerCode, EntType) VALUES"
                   " (7, 1, 0, 1), (7, 2, 1, 2), (1, 1, 0, 1);"
                   "INSERT INTO Layers VALUES (7, 1, 'L', 0, '', 0, -1);"
                   "INSERT INTO Points VALUES (7, 2, 0, 0, 0, 0, 0), (7, 0, 1, 0, 0, 0, 0);"
                   "INSERT INTO Text (DrawingCode, EntCode, TextStr) VALUES (7, 2, 't');"
                   "INSERT INTO OptionStrs VALUES (7, 0, 2, 'Options: 210824');"
                   "INSERT INTO Images VALUES (7, 'p', 1, 1, 1, x'00'), (7, 'q', 2, 1, 1,"
                   " x'00');"
                   "INSERT INTO Notes VALUES (7, 2, 'n'), (1, 1, 'kept');",
                   {{"SELECT * FROM Entities", 1},
                    {"SELECT * FROM Layers", 0},
                    {"SELECT * FROM Points", 0},
                    {"SELECT * FROM Text", 0},
                    {"SELECT * FROM OptionStrs", 0},
                    {"SELECT * FROM Images", 0},
                    {"SELECT * FROM Notes", 1}}}),
    [](const ::testing::TestParamInfo<OrphanCase>& info) { return info.param.name; });

// Compress must both remove the orphan (entity 2, whose owner 8 is missing) and shrink the file.
TEST_F(CadStoreTest, CompressRemovesOrphansAndCompactsTheFile) {
  {
    wuxtest::TestConnection db(path, wuxtest::TestConnection::Mode::ReadWrite);
    db.run("INSERT INTO Drawings (DrawingCode, DrawingName) VALUES (1, 'one')");
    // Writing and then dropping a 400000-byte blob leaves free pages for compaction to reclaim.
    db.run(
        "CREATE TABLE filler (x blob); INSERT INTO filler VALUES (zeroblob(400000));"
        "DROP TABLE filler;");
    db.run(
        "INSERT INTO Entities (DrawingCode, EntCode, OwnerCode, EntType) VALUES"
        " (1, 2, 8, 2), (1, 1, 0, 1)");
  }
  // Page count before compress, compared with the count after.
  const auto pages = reader.value("PRAGMA page_count").integer;
  store.Compress();
  EXPECT_FALSE(store.ErrorFlag());
  EXPECT_EQ(reader.count("SELECT * FROM Entities"), 1u);
  EXPECT_LT(reader.value("PRAGMA page_count").integer, pages);
}

}  // namespace
}  // namespace cadtest
