// The GIS facade: its groups, reading, writing and deleting a group of each
// kind in the database of a directory, refused types and missing files.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "FileDamage.h"
#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "ScriptedUiUtils.h"
#include "StoreFailures.h"
#include "StoreReader.h"
#include "StructureFiles.h"
#include "TGisData.h"
#include "TMessenger.h"
#include "TPointXY.h"
#include "TWuxGIS_API.h"
#include "TempDir.h"
#include "TuiUtils.h"
#include "TwuxDb.h"

namespace {

using wuxtest::Pts;
using Kind = wuxtest::ScriptedUiUtils::Kind;

// The facade with its store in reach of the tests.
class Facade : public TWuxGIS_API {
 public:
  using TWuxGIS_API::GisData;
  using TWuxGIS_API::SetDb_gis;
};

// Three vertices used both as a polygon outline and as the expected coordinates read back at 472,
// so that check also shows the read keeps their order.
const Pts kTriangle = {{0, 0}, {0, 10}, {10, 0}};

// A refused add fails the test through ASSERT_TRUE, but inside this void helper it only returns
// from the helper, so the calling test goes on.
void AddPolygon(TPolyGroup_gis* group, const std::string& id, const Pts& pts) {
  TGisPolygon0* p = Create_GisPolygon(nullptr, true);
  wuxtest::AddAll(*p, pts);
  ASSERT_TRUE(group->AddPoly(p, id));
}

class GisFacade : public wuxtest::PointSettingsTest {
 protected:
  // The facade is given only a directory, so the copy takes the file name the store opens there,
  // as 545 checks: WuxGIS_Data.sqlite.
  GisFacade() {
    const std::string copy = wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure);
    std::filesystem::rename(copy, dir.file("WuxGIS_Data.sqlite"));
  }

  std::string Directory() const { return dir.path().string(); }

  // Declared first, so it is built before the facade and destroyed after it; every test reads the
  // facade's messages from its records.
  wuxtest::ScriptedUiUtils ui;
  wuxtest::TempDir dir;
  // The facade starts with its own default groups; the first test resets it early to see what
  // outlives it.
  std::unique_ptr<TWuxGIS_API0> api{Create_WuxGisApi()};
};

// Each getter returns the caller's group while one is set and the default again once it is set to
// null.
TEST_F(GisFacade, GroupsAreTheCallersWhileSetElseTheDefaults) {
  TPtGroup_gis* defaultPts = api->PtGroup();
  TPolyGroup_gis* defaultPolys = api->PolyGroup();
  TPolyGroup_gis* defaultLines = api->LineGroup();
  ASSERT_TRUE(defaultPts && defaultPolys && defaultLines);
  EXPECT_EQ(defaultPolys->DataType(), gdtPolygons);
  EXPECT_EQ(defaultLines->DataType(), gdtLines);
  EXPECT_NE(defaultPolys, defaultLines);

  TPtGroup_gis pts;
  TPolyGroup_gis polys(gdtPolygons, nullptr, false);
  auto lines = std::make_unique<TPolyGroup_gis>(gdtLines, nullptr, false);
  AddPolygon(lines.get(), "L", kTriangle);
  api->set_PtGroup(&pts);
  api->set_PolyGroup(&polys);
  api->set_LineGroup(lines.get());
  EXPECT_EQ(api->PtGroup(), &pts);
  EXPECT_EQ(api->PolyGroup(), &polys);
  EXPECT_EQ(api->LineGroup(), lines.get());
  // Lines is left set on purpose: it is still the facade's line group when the facade goes at 439.
  api->set_PtGroup(nullptr);
  api->set_PolyGroup(nullptr);
  EXPECT_EQ(api->PtGroup(), defaultPts);
  EXPECT_EQ(api->PolyGroup(), defaultPolys);

  // The facade goes; the group the caller set stays whole.
  api.reset();
  // The count of 1 is the polygon added at 426, so destroying the facade did not free or empty a
  // group it was only lent.
  EXPECT_EQ(lines->PolyNav()->get_Count(), 1u);
}

TEST_F(GisFacade, EachKindWrittenReadBackAndDeleted) {
  TPtGroup_gis* pts = api->PtGroup();
  pts->set_id("Wells");
  ASSERT_NE(pts->AddPt("w1", TPointXY(1, 2)), nullptr);
  api->PolyGroup()->set_id("Parcels");
  AddPolygon(api->PolyGroup(), "A", kTriangle);
  TPolyGroup_gis lines(gdtLines, nullptr, false);
  lines.set_id("Roads");
  AddPolygon(&lines, "R", {{0, 0}, {5, 5}});
  api->set_LineGroup(&lines);

  const std::string d = Directory();
  ASSERT_TRUE(api->WriteGroup(d, gdtPoints));
  ASSERT_TRUE(api->WriteGroup(d, gdtPolygons));
  ASSERT_TRUE(api->WriteGroup(d, gdtLines));
  EXPECT_FALSE(api->WriteGroup(d, gdtContours));

  wuxtest::StoreReader reader(dir.file("WuxGIS_Data.sqlite"));
  EXPECT_EQ(reader.count("SELECT 1 FROM PtData"), 1u);
  // Polygon and line groups share PolygonGroups, giving two rows; only Polygon_Type tells the line
  // group apart.
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonGroups"), 2u);
  EXPECT_EQ(reader.value("SELECT Polygon_Type FROM PolygonGroups WHERE ID = 'Roads'").integer,
            gdtLines);

  // A new facade reads them into its own groups.
  std::unique_ptr<TWuxGIS_API0> other(Create_WuxGisApi());
  // The second facade has nothing set, so each read fills its default group of that kind.
  ASSERT_TRUE(other->ReadGroup(d, gdtPoints, "Wells", true));
  EXPECT_EQ(other->PtGroup()->PtNav()->get_Count(), 1u);
  ASSERT_TRUE(other->ReadGroup(d, gdtPolygons, "Parcels", true));
  ASSERT_EQ(other->PolyGroup()->PolyNav()->get_Count(), 1u);
  EXPECT_EQ(wuxtest::Coords(*other->PolyGroup()->PolyNav()->GetFirst()), kTriangle);
  ASSERT_TRUE(other->ReadGroup(d, gdtLines, "Roads", true));
  EXPECT_EQ(other->LineGroup()->DataType(), gdtLines);
  EXPECT_EQ(other->LineGroup()->PolyNav()->get_Count(), 1u);
  // A kind the facade does not handle and a group id not stored both answer false.
  EXPECT_FALSE(other->ReadGroup(d, gdtContours, "Parcels", true));
  EXPECT_FALSE(other->ReadGroup(d, gdtPolygons, "missing", true));

  EXPECT_FALSE(api->DeleteGroup(d, gdtNetwork, "Parcels"));
  EXPECT_TRUE(api->DeleteGroup(d, gdtPoints, "Wells"));
  EXPECT_TRUE(api->DeleteGroup(d, gdtPolygons, "Parcels"));
  EXPECT_TRUE(api->DeleteGroup(d, gdtLines, "Roads"));
  // The group is already gone, so the second delete answers false; the empty ui records show that
  // neither this nor the refused kind at 479 put up a message.
  EXPECT_FALSE(api->DeleteGroup(d, gdtLines, "Roads"));
  EXPECT_EQ(reader.count("SELECT 1 FROM Polygons"), 0u);
  EXPECT_EQ(reader.count("SELECT 1 FROM PtOwner"), 0u);
  EXPECT_TRUE(ui.records().empty());
}

// A second group under the same id with its code set to 7 is not written over the first.
TEST_F(GisFacade, AnIdStoredUnderAnotherCodeIsNotWritten) {
  const std::string d = Directory();
  api->PolyGroup()->set_id("Parcels");
  ASSERT_TRUE(api->WriteGroup(d, gdtPolygons));
  TPolyGroup_gis impostor(gdtPolygons, nullptr, false);
  impostor.set_id("Parcels");
  impostor.set_GroupCode(7);
  api->set_PolyGroup(&impostor);
  EXPECT_FALSE(api->WriteGroup(d, gdtPolygons));
}

// Both non-finite values are found before any row goes in: even the owner rows stay absent, as the
// counts at 513 and 514 show.
TEST_F(GisFacade, ANonFiniteCoordinateIsReportedAndNotWritten) {
  const std::string d = Directory();
  api->PtGroup()->set_id("Wells");
  ASSERT_NE(api->PtGroup()->AddPt("w1", TPointXY(std::nan(""), 2)), nullptr);
  AddPolygon(api->LineGroup(), "R", {{0, 0}, {5, std::numeric_limits<double>::infinity()}});
  api->LineGroup()->set_id("Roads");
  EXPECT_FALSE(api->WriteGroup(d, gdtPoints));
  EXPECT_FALSE(api->WriteGroup(d, gdtLines));
  ASSERT_EQ(ui.records().size(), 2u);
  // The infinity sits in the second of the line's two points, so vertices are numbered from 1 in
  // the message.
  EXPECT_EQ(ui.records()[0].text, "Point w1 of group Wells: coordinate is not a finite number");
  EXPECT_EQ(ui.records()[1].text,
            "Vertex 2 of line R of group Roads: coordinate is not a finite number");
  wuxtest::StoreReader reader(dir.file("WuxGIS_Data.sqlite"));
  EXPECT_EQ(reader.count("SELECT 1 FROM PtOwner"), 0u);
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonGroups"), 0u);
}

// Read and write each report SQLite's reason once through the user interface and answer false.
TEST_F(GisFacade, ADirectoryWhoseDatabaseSchemaIsDamagedIsRefused) {
  wuxtest::DamageSchemaRow(dir.file("WuxGIS_Data.sqlite"));
  EXPECT_FALSE(api->ReadGroup(Directory(), gdtPoints, "Wells", true));
  EXPECT_FALSE(api->WriteGroup(Directory(), gdtPoints));
  ASSERT_EQ(ui.records().size(), 2u);
  EXPECT_EQ(ui.records()[0].text, "database disk image is malformed");
  EXPECT_EQ(ui.records()[1].text, "database disk image is malformed");
}

// Each of the three calls reports the missing file once, with an Ok box and no caption, and none
// of them creates the file.
TEST_F(GisFacade, ADirectoryWithoutTheDatabaseIsReportedAndRefused) {
  wuxtest::TempDir empty;
  const std::string d = empty.path().string();
  const std::string full = UiUtils()->MakeFullPath(d, "WuxGIS_Data.sqlite");
  EXPECT_FALSE(api->ReadGroup(d, gdtPolygons, "Parcels", true));
  EXPECT_FALSE(api->WriteGroup(d, gdtPoints));
  EXPECT_FALSE(api->DeleteGroup(d, gdtLines, "Roads"));
  ASSERT_EQ(ui.records().size(), 3u);
  for (const auto& record : ui.records()) {
    EXPECT_EQ(record.kind, Kind::Ok);
    EXPECT_EQ(record.text, "File does not exist: " + full);
    EXPECT_EQ(record.caption, "");
  }
  EXPECT_FALSE(std::filesystem::exists(full));
}

TEST_F(GisFacade, TheStoreOpensTheDirectorysFileAndReportsThroughTheUserInterface) {
  Facade facade;
  ASSERT_TRUE(facade.SetDb_gis(Directory()));
  EXPECT_EQ(facade.GisData()->GisDb()->get_Path(), dir.file("WuxGIS_Data.sqlite"));
  EXPECT_EQ(facade.GisData()->sqlmessproc(), &Messenger_Utils);
  // The same directory again keeps the connection.
  sqlite3* before = facade.GisData()->GisDb()->get_Db();
  ASSERT_TRUE(facade.SetDb_gis(Directory()));
  EXPECT_EQ(facade.GisData()->GisDb()->get_Db(), before);
  // An SQL failure reaches the user as a message box.
  wuxtest::SetQueryOnly(before, true);
  facade.PolyGroup()->set_id("Parcels");
  EXPECT_FALSE(facade.WriteGroup(Directory(), gdtPolygons));
  ASSERT_FALSE(ui.records().empty());
  EXPECT_EQ(ui.records().back().kind, Kind::Ok);
  EXPECT_EQ(ui.records().back().caption, "");
}

}  // namespace
