// Damaged GIS database files: cut short, overwritten, a table dropped, short
// of a column or of another layout. Opening and reading everything ends in
// a failure the store reports through its messenger, never in a crash, a
// hang or a read taken for good.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FileDamage.h"
#include "GisGroups.h"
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

}  // namespace
