// The GIS store's set-up: opening files, the indexes it adds, its fresh
// state, id lookups, and the operations that answer "not found" so far.

#include <gtest/gtest.h>

#include <filesystem>

#include "GisStoreFixture.h"
#include "ScriptedUiUtils.h"
#include "TSqlUtils.h"
#include "TTableWux.h"

namespace {

using gistest::GisStoreTest;
using gistest::TestStore;
using wuxtest::SqlValue;

// A fresh store has no file, no error, its own SQL helper rather than the global one, and table
// descriptors already named.
TEST_F(GisStoreTest, FreshStoreState) {
  TestStore fresh(&messenger);
  EXPECT_EQ(fresh.DataVersion(), 210917u);
  EXPECT_EQ(fresh.ProjectPtIndex(), 0);
  EXPECT_FALSE(fresh.ErrorFlag());
  EXPECT_EQ(*fresh.GisDb_ptr(), fresh.GisDb());
  EXPECT_EQ(fresh.sqlmessproc(), &messenger);
  EXPECT_NE(fresh.SqlUtils(), nullptr);
  EXPECT_NE(fresh.SqlUtils(), SqlUtils());
  EXPECT_EQ(fresh.get_CRSstr(), "");
  EXPECT_EQ(fresh.PtOwner->TableName(), "PtOwner");
  EXPECT_EQ(fresh.PtData->KeyField(), "User_ID");
}

// The missing file is reported through the user interface, not the messenger, and opening does not
// create it.
TEST_F(GisStoreTest, MissingFileIsReportedAndNotCreated) {
  wuxtest::ScriptedUiUtils ui;
  const std::string missing = dir.file("none.sqlite");
  TestStore other(&messenger);
  EXPECT_FALSE(other.SetDb(missing));
  ASSERT_EQ(ui.records().size(), 1u);
  EXPECT_EQ(ui.records()[0].text, "File does not exist: " + missing);
  EXPECT_EQ(ui.records()[0].caption, "");
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// The second open runs the index statements on a file that already has them, still without a
// message or an error flag.
TEST_F(GisStoreTest, OpeningTwiceRunsTheIndexStatementsAgainWithoutError) {
  EXPECT_TRUE(store.SetDb(path));
  EXPECT_TRUE(store.SetDb(path));
  EXPECT_TRUE(messenger.records().empty());
  EXPECT_FALSE(store.ErrorFlag());
}

TEST_F(GisStoreTest, OpeningAddsTheIndexes) {
  const std::pair<const char*, const char*> indexes[] = {
      {"PtOwnerIndex", "PolygonPt"}, {"PolyGroupIndex", "Polygons"},   {"PtGroupIndex", "PtData"},
      {"PolyCodeIndex", "Polygons"}, {"PolyGroupIdIndex", "Polygons"},
  };
  for (const auto& [name, table] : indexes) {
    EXPECT_EQ(
        reader.value("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?", {name})
            .text,
        table)
        << name;
  }
}

// The file's own index of the same name keeps its definition, and the total of five shows none was
// added beside it. The writer's scope closes it before the store opens the file.
TEST(GisStoreIndexes, AnIndexTheFileHasIsKept) {
  wuxtest::TempDir dir;
  const std::string path = wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure);
  const std::string own = "CREATE INDEX PtOwnerIndex ON PolygonPt (OwnerCode, PtIndex)";
  {
    wuxtest::TestConnection writer(path, wuxtest::TestConnection::Mode::ReadWrite);
    wuxtest::RunSql(writer.handle(), own);
  }
  wuxtest::RecordingMessenger messenger;
  TestStore store(&messenger);
  ASSERT_TRUE(store.SetDb(path));
  wuxtest::StoreReader reader(path);
  EXPECT_EQ(reader.value("SELECT sql FROM sqlite_master WHERE name = 'PtOwnerIndex'").text, own);
  EXPECT_EQ(reader.count("SELECT 1 FROM sqlite_master WHERE type = 'index'"), 5u);
}

// The lookup drops apostrophes, so both spellings find the stored group; an id with quotes meant
// to widen the match finds nothing.
TEST_F(GisStoreTest, OwnerIdLookupStripsApostrophes) {
  TPtGroup_gis group;
  group.set_id("O'Brien's");
  ASSERT_TRUE(store.WritePts(&group));
  EXPECT_EQ(store.OwnerIDExists("O'Brien's", store.PtOwner, ""), group.GroupCode());
  EXPECT_EQ(store.OwnerIDExists("OBriens", store.PtOwner, ""), group.GroupCode());
  EXPECT_EQ(store.OwnerIDExists("Nobody", store.PtOwner, ""), 0);
  EXPECT_EQ(store.OwnerIDExists("x' OR 1=1 OR ID='", store.PtOwner, ""), 0);
}

// On a file with no polygon groups, every polygon operation and the version, CRS and group list
// answer empty, and nothing is written.
TEST_F(GisStoreTest, OperationsNotYetStoredAnswerNotFound) {
  TPolyGroup_gis group(gdtPolygons, nullptr, true);
  group.set_id("Parcels");
  EXPECT_FALSE(store.WritePolyGroup(&group));
  EXPECT_FALSE(store.WriteLineGroup(&group));
  EXPECT_EQ(store.ReadPolyGroup("Parcels", &group, true), nullptr);
  EXPECT_EQ(store.ReadLineGroup("Parcels", nullptr, true), nullptr);
  EXPECT_FALSE(store.ReadPolyGroupParams("Parcels", &group));
  EXPECT_FALSE(store.DeletePolyGroup("Parcels"));
  EXPECT_EQ(store.getPolyCode("a", "Parcels"), 0);
  EXPECT_EQ(store.getVersion(path), 0);
  EXPECT_EQ(store.get_ProjectCRS(), "");
  EXPECT_TRUE(store.get_PolyGroupStrings().empty());
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonGroups"), 0u);
}

// Without SetDb, reads find nothing, writes fail, and the group keeps its unstored code of -1.
TEST(GisStoreClosed, ReadsFindNothingAndWritesFailWithoutAFile) {
  wuxtest::RecordingMessenger messenger;
  TestStore store(&messenger);
  TPtGroup_gis group;
  group.set_id("A");
  EXPECT_EQ(store.ReadPtGroup("A", nullptr, false), nullptr);
  EXPECT_FALSE(store.DeletePtGroup("A"));
  EXPECT_FALSE(store.WritePts(&group));
  EXPECT_EQ(group.GroupCode(), -1);
}

}  // namespace
