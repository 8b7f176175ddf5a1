// Damaged GIS database files: cut short, overwritten, a table dropped, short
// of a column or of another layout. Opening and reading everything ends in
// a failure the store reports through its messenger, never in a crash, a
// hang or a read taken for good.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FileDamage.h"
#include "GisGroups.h"
#include "GisStoreFixture.h"
#include "PointSettingsTest.h"
#include "RecordingMessenger.h"
#include "StructureFiles.h"
#include "TCadRect.h"
#include "TGisData.h"
#include "TPointXY.h"
#include "TempDir.h"
#include "TestConnection.h"
#include "Tsql_stmt.h"
#include "TvgData.h"
#include "TvgOptions.h"

namespace {

// The store with its extents and project point reads in reach.
class Store : public TGisData {
 public:
  using TGisData::ReadExtents;
  using TGisData::ReadProjectPoint;
  using TGisData::TGisData;
};

// A point group, a polygon group, a line group, the options row and a
// display: something in every table the reads look at.
const char* const kRows =
    "INSERT INTO Options (version, Distance_Units) VALUES (1, 'meters');"
    "INSERT INTO PtOwner VALUES ('Wells', 1, 'water', 255, '', '');"
    "INSERT INTO PtData VALUES (1, 'W1', 10.5, 20.25, 3, 1.5, '');"
    "INSERT INTO PtData VALUES (1, 'W2', -4, 7.75, 0, 0, NULL);"
    "INSERT INTO PolygonGroups VALUES ('Parcels', 1, 'land', '', '', 1, 65280, '', 1, '', 2.5);"
    "INSERT INTO PolygonGroups VALUES ('Roads', 2, 'streets', '', '', 2, 0, '', 0, '', 1);"
    "INSERT INTO Polygons VALUES ('P1', 1, 100, 40, 5, 1, '', '', 0, 255, 1, 0, 0, 1);"
    "INSERT INTO Polygons VALUES ('R1', 2, 0, 30, 0, 2, '', '', 0, 0, 2, 0, 0, 0);"
    "INSERT INTO PolygonPt VALUES (1, 0, 0, 0, 0, 0), (1, 1, 10, 0, 0, 0),"
    " (1, 2, 10, 10, 0, 0), (1, 3, 0, 10, 0, 0);"
    "INSERT INTO PolygonPt VALUES (2, 0, -5, -5, 0, 0), (2, 1, 20, 25, 0, 0);"
    "INSERT INTO Displays VALUES (1, 'Parcels', 1);"
    "INSERT INTO Queries VALUES ('q', 'SELECT 1');";

class GisDamagedFile : public wuxtest::PointSettingsTest {
 protected:
  void SetUp() override {
    wuxtest::TestConnection(sound, wuxtest::TestConnection::Mode::ReadWrite).run(kRows);
    // The file as it is reads whole and without a message.
    ASSERT_EQ(OpenAndReadAll(sound), "");
    ASSERT_TRUE(messenger.records().empty()) << messenger.lastText();
  }

  // Opens path and reads every group, the options, extents and project
  // point: the first step that went wrong, or "" when none did.
  std::string OpenAndReadAll(const std::string& path) {
    Store store(&messenger);
    if (!store.SetDb(path)) return "open";
    const int version = store.getVersion(path);
    TvgData_gis view;
    TCadDrawingData cad;
    TCadRect extents;
    store.ReadOptions(&view, &extents, &cad, nullptr);
    store.ReadExtents(&extents);
    TPointXY point(0, 0);
    store.ReadProjectPoint(&point);
    store.FillPolyGroupStrings();
    const std::size_t groups = store.get_PolyGroupStrings().size();
    TPtGroup_gis wells;
    const bool pointsRead = store.ReadPtGroup("Wells", &wells, true) != nullptr;
    TPolyGroup_gis parcels(gdtPolygons, nullptr, false);
    const bool polygonsRead = store.ReadPolyGroup("Parcels", &parcels, true) != nullptr;
    TPolyGroup_gis roads(gdtLines, nullptr, false);
    const bool linesRead = store.ReadLineGroup("Roads", &roads, true) != nullptr;
    const std::string description = store.getGroupDescription(gdtPoints, "Wells");
    Tsql_stmt query(&messenger);
    store.ReadDisplays_start(&query);
    std::vector<std::string> displays;
    std::string name;
    int flag = 0;
    int type = 0;
    while (store.ReadDisplays_next(&query, &name, &flag, &type)) displays.push_back(name);
    if (version != 1) return "version";
    if (groups != 1) return "polygon group list";
    if (!pointsRead || wells.PtNav()->get_Count() != 2) return "points";
    if (!polygonsRead || parcels.PolyNav()->get_Count() != 1) return "polygons";
    if (!linesRead || roads.PolyNav()->get_Count() != 1) return "lines";
    if (description != "water") return "description";
    if (displays != std::vector<std::string>{"Parcels"}) return "displays";
    if (store.ErrorFlag()) return "error flag";
    return "";
  }

  wuxtest::TempDir dir;
  std::string sound = wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure);
  wuxtest::RecordingMessenger messenger;
};

// Two short tables lose only what the reads never look at: the contour
// flag of Polygons, and the last-write version of Options, without which the
// row is one the store did not write, whose options stay as they are.
const std::set<std::string> kHarmless = {"Polygons without its last column",
                                         "Options without its last column"};

TEST_F(GisDamagedFile, EveryDamageEndsInAReportedFailure) {
  const auto damages = wuxtest::FileDamages(
      {"PtData", "PtOwner", "Polygons", "PolygonPt", "PolygonGroups", "Options", "Displays"});
  int n = 0;
  for (const wuxtest::FileDamage& damage : damages) {
    SCOPED_TRACE(damage.name);
    const std::string path = dir.file("damaged" + std::to_string(++n) + ".sqlite");
    std::filesystem::copy_file(sound, path);
    damage.apply(path);
    messenger.clear();
    if (kHarmless.count(damage.name) != 0) {
      EXPECT_EQ(OpenAndReadAll(path), "");
      continue;
    }
    EXPECT_NE(OpenAndReadAll(path), "");
    EXPECT_FALSE(messenger.records().empty());
  }
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The open of a file whose schema SQLite cannot read: refused with SQLite's
// reason as the one message, the connection closed, the file untouched.
void ExpectOpenRefused(const std::string& path, const std::string& reason) {
  const std::string bytes = Bytes(path);
  wuxtest::RecordingMessenger messenger;
  Store store(&messenger);
  EXPECT_FALSE(store.SetDb(path));
  EXPECT_EQ(messenger.texts(), std::vector<std::string>{reason});
  EXPECT_EQ(store.GisDb()->get_Db(), nullptr);
  EXPECT_FALSE(store.GisDb()->DbOk());
  EXPECT_EQ(Bytes(path), bytes);
}

// One row of the schema claiming hundreds of megabytes it does not hold, as
// fuzzing found: every statement would read the schema again and fail.
TEST_F(GisDamagedFile, ADamagedSchemaRowIsRefusedAtTheOpen) {
  wuxtest::DamageSchemaRow(sound);
  ExpectOpenRefused(sound, "database disk image is malformed");
}

TEST_F(GisDamagedFile, AFileThatIsNoDatabaseIsRefusedAtTheOpen) {
  std::ofstream(sound, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
  ExpectOpenRefused(sound, "file is not a database");
}

// A store with a sound file open that is pointed at a damaged one keeps
// neither open.
TEST_F(GisDamagedFile, ARefusedOpenClosesTheFileOpenBefore) {
  const std::string damaged = dir.file("damaged.sqlite");
  std::filesystem::copy_file(sound, damaged);
  wuxtest::DamageSchemaRow(damaged);
  Store store(&messenger);
  ASSERT_TRUE(store.SetDb(sound));
  EXPECT_FALSE(store.SetDb(damaged));
  EXPECT_EQ(store.GisDb()->get_Db(), nullptr);
  TPtGroup_gis wells;
  EXPECT_EQ(store.ReadPtGroup("Wells", &wells, true), nullptr);
}

// Each group read on each damaged file answers null with the failure
// reported, or gives the group whole: never a group read in part answered
// as read.
TEST_F(GisDamagedFile, GroupReadsAnswerWholeOrNull) {
  struct Read {
    const char* name;
    std::function<std::pair<bool, std::string>(Store&)> read;
  };
  const Read reads[] = {
      {"points",
       [](Store& store) {
         TPtGroup_gis group;
         const bool read = store.ReadPtGroup("Wells", &group, true) != nullptr;
         return std::make_pair(read, gistest::Summary(group));
       }},
      {"polygons",
       [](Store& store) {
         TPolyGroup_gis group(gdtPolygons, nullptr, false);
         const bool read = store.ReadPolyGroup("Parcels", &group, true) != nullptr;
         return std::make_pair(read, gistest::Summary(group));
       }},
      {"lines",
       [](Store& store) {
         TPolyGroup_gis group(gdtLines, nullptr, false);
         const bool read = store.ReadLineGroup("Roads", &group, true) != nullptr;
         return std::make_pair(read, gistest::Summary(group));
       }},
  };
  std::vector<std::string> whole;
  {
    Store store(&messenger);
    ASSERT_TRUE(store.SetDb(sound));
    for (const Read& read : reads) {
      const auto [answered, summary] = read.read(store);
      ASSERT_TRUE(answered) << read.name;
      whole.push_back(summary);
    }
  }
  const auto damages =
      wuxtest::FileDamages({"PtData", "PtOwner", "Polygons", "PolygonPt", "PolygonGroups"});
  int n = 0;
  for (const wuxtest::FileDamage& damage : damages) {
    const std::string path = dir.file("damaged" + std::to_string(++n) + ".sqlite");
    std::filesystem::copy_file(sound, path);
    damage.apply(path);
    Store store(&messenger);
    messenger.clear();
    if (!store.SetDb(path)) {
      EXPECT_FALSE(messenger.records().empty()) << damage.name;
      continue;
    }
    for (std::size_t i = 0; i < std::size(reads); ++i) {
      SCOPED_TRACE(damage.name + ", " + reads[i].name);
      messenger.clear();
      const auto [answered, summary] = reads[i].read(store);
      if (answered) {
        EXPECT_EQ(summary, whole[i]);
        EXPECT_TRUE(messenger.records().empty()) << messenger.lastText();
      } else {
        EXPECT_FALSE(messenger.records().empty());
      }
    }
  }
}

// The points' table gone: the read fails whole, as the other stores' do.
TEST_F(GisDamagedFile, PointsWithoutTheirTableAreNoGroup) {
  wuxtest::TestConnection(sound, wuxtest::TestConnection::Mode::ReadWrite).run("DROP TABLE PtData");
  Store store(&messenger);
  ASSERT_TRUE(store.SetDb(sound));
  TPtGroup_gis wells;
  EXPECT_EQ(store.ReadPtGroup("Wells", &wells, true), nullptr);
  EXPECT_EQ(store.ReadPtGroup("Wells", nullptr, true), nullptr);
  EXPECT_TRUE(store.ErrorFlag());
  EXPECT_FALSE(messenger.records().empty());
}

}  // namespace
