// Translations between the GIS store, the exchange facade's in-memory groups
// and recording adapters: the facade's choices and groups, round trips,
// polygons with holes and parts, failed writes and coordinate systems.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GdalReference.h"
#include "GeometryTestUtils.h"
#include "OgrOptionList.h"
#include "PointSettingsTest.h"
#include "RecordingAdapters.h"
#include "RecordingOGRintf.h"
#include "ScriptedUiUtils.h"
#include "StoreFailures.h"
#include "StoreReader.h"
#include "StructureFiles.h"
#include "TOGRIntf_api.h"
#include "TWuxOGR.h"
#include "TWuxOGR_API.h"
#include "TempDir.h"
#include "WuxSpatial_Intf.h"

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using wuxtest::Pts;
using wuxtest::TargetLog;
using wuxtest::TestDriver;

// Holes inside kSquare; kHole2 has three vertices, which lets the round-trip test tell the holes
// apart by size.
const Pts kSquare = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
const Pts kHole1 = {{1, 1}, {1, 2}, {2, 2}, {2, 1}};
const Pts kHole2 = {{5, 5}, {5, 7}, {7, 7}};

// Builds a polygon from pts and attaches each hole as an exclude polygon under an empty name.
TGisPolygon0* MakePolygon(const Pts& pts, const std::vector<Pts>& holes = {}) {
  TGisPolygon0* polygon = Create_GisPolygon(nullptr, true);
  wuxtest::AddAll(*polygon, pts);
  for (const Pts& hole : holes) {
    TGisPolygon0* ring = Create_GisPolygon(nullptr, true);
    wuxtest::AddAll(*ring, hole);
    polygon->AddExcludePoly(ring, "");
  }
  return polygon;
}

// ASSERT_TRUE in a void helper returns only from this helper, so the calling test keeps running
// after a refused AddPoly.
void AddPolygon(TPolyGroup_gis* group, const std::string& id, const Pts& pts,
                const std::vector<Pts>& holes = {}, double value = 0) {
  TGisPolygon0* polygon = MakePolygon(pts, holes);
  polygon->set_Value(value);
  ASSERT_TRUE(group->AddPoly(polygon, id));
}

std::vector<TGisPolygon0*> Members(TPolyGroup_gis* group) {
  std::vector<TGisPolygon0*> members;
  auto* nav = group->PolyNav();
  for (TGisPolygon0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p)) members.push_back(p);
  return members;
}

// Polygon IDs in the order the group's navigator yields them.
std::vector<std::string> Ids(TPolyGroup_gis* group) {
  std::vector<std::string> ids;
  for (TGisPolygon0* p : Members(group)) ids.push_back(p->PolyID());
  return ids;
}

// The coordinates of each hole (exclude polygon) of a polygon, one Pts per hole, in navigator
// order.
std::vector<Pts> HoleCoords(TGisPolygon0* polygon) {
  std::vector<Pts> holes;
  auto* nav = polygon->ExcludePolys();
  for (TGisPolygon0* h = nav->GetFirst(); h != nullptr; h = polygon->ExcludePolys()->GetNext(h)) {
    holes.push_back(wuxtest::Coords(*h));
  }
  return holes;
}

// Point IDs in the order the group's navigator yields them.
std::vector<std::string> PointIds(TPtGroup_gis* group) {
  std::vector<std::string> ids;
  auto* nav = group->PtNav();
  for (TPtData0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p)) ids.push_back(p->ID());
  return ids;
}

// A directory holding an empty GIS store, the user interface recording
// whatever the store would show.
class GisStoreDir : public wuxtest::PointSettingsTest {
 protected:
  // Copies the empty GIS structure into the temporary directory and renames it WuxGIS_Data.sqlite,
  // the file name the store tests look for in Directory().
  GisStoreDir() {
    const std::string copy = wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure);
    std::filesystem::rename(copy, StoreFile());
  }

  std::string Directory() const { return dir.path().string(); }
  std::string StoreFile() const { return dir.file("WuxGIS_Data.sqlite"); }

  wuxtest::ScriptedUiUtils ui;
  wuxtest::TempDir dir;
};

class FacadeExchange : public GisStoreDir {
 protected:
  // Downcasts the factory's result to reach operations the base interface lacks, such as LineGroup
  // and set_GroupName.
  TWuxOGR_API* facade() { return static_cast<TWuxOGR_API*>(api.get()); }

  std::unique_ptr<TWuxOGR_API0> api{Create_WuxOgrApi()};
};

// The facade owns default point, polygon and line groups; set_* lends it outside groups, and
// setting null goes back to the same default objects.
TEST_F(FacadeExchange, GroupsAreTheOwnOnesUnlessLent) {
  TPtGroup_gis* ownPts = api->PtGroup();
  TPolyGroup_gis* ownPolys = api->PolyGroup();
  TPolyGroup_gis* ownLines = facade()->LineGroup();
  EXPECT_EQ(ownPolys->DataType(), gdtPolygons);
  EXPECT_EQ(ownLines->DataType(), gdtLines);
  EXPECT_EQ(ownPts->Color(), 0xFF000000u);
  EXPECT_EQ(ownPolys->GroupCode(), -1);
  EXPECT_EQ(ownPolys->LabelSize(), 25.0);
  EXPECT_FALSE(ownLines->Fill());

  TPtGroup_gis pts;
  TPolyGroup_gis polys(gdtPolygons, nullptr, false);
  TPolyGroup_gis lines(gdtLines, nullptr, false);
  api->set_PtGroup(&pts);
  api->set_PolyGroup(&polys);
  facade()->set_LineGroup(&lines);
  EXPECT_EQ(api->PtGroup(), &pts);
  EXPECT_EQ(api->PolyGroup(), &polys);
  EXPECT_EQ(facade()->LineGroup(), &lines);
  // Resets to the own groups, which the next three checks confirm come back unchanged.
  api->set_PtGroup(nullptr);
  api->set_PolyGroup(nullptr);
  facade()->set_LineGroup(nullptr);
  EXPECT_EQ(api->PtGroup(), ownPts);
  EXPECT_EQ(api->PolyGroup(), ownPolys);
  EXPECT_EQ(facade()->LineGroup(), ownLines);

  // A facade deleted while groups are lent leaves them alone.
  std::unique_ptr<TWuxOGR_API0> other(Create_WuxOgrApi());
  other->set_PolyGroup(&polys);
  AddPolygon(other->PolyGroup(), "kept", kSquare);
  other.reset();
  EXPECT_EQ(polys.PolyNav()->get_Count(), 1u);
}

// The settings object as the facade's setters leave it.
class FacadeSettings : public TWuxOGR_API {
 public:
  using TWuxOGR_API::IntfAPI;
};

// Row tags are lower-cased on the way in, while option strings keep their case; the second
// argument of each add_* call set to true clears the list before adding.
TEST(FacadeChoices, RowsLowerCasedOptionsKeptAsGiven) {
  FacadeSettings facade;
  facade.add_TagRequired("Highway,Primary", false);
  facade.add_TagRequired("Name,*", false);
  facade.add_TagExclude("Access,No", false);
  // With true, the exclude list is cleared first, so only "building,yes" remains.
  facade.add_TagExclude("Building,Yes", true);
  EXPECT_THAT(facade.IntfAPI()->includedRows, ElementsAre("highway,primary", "name,*"));
  EXPECT_THAT(facade.IntfAPI()->excludedRows, ElementsAre("building,yes"));

  facade.add_OptionStr("SPATIAL_INDEX=YES", true);
  facade.add_OptionStr("Encoding=UTF-8", false);
  // Every facade shares one option list.
  FacadeSettings other;
  std::vector<std::string> holder;
  char* out[4];
  EXPECT_EQ(other.IntfAPI()->OptionStrings(holder, out, 4), 2);
  EXPECT_STREQ(out[1], "Encoding=UTF-8");
  other.add_OptionStr("ONLY=1", true);
  EXPECT_THAT(OgrOptionList(), ElementsAre("ONLY=1"));
  // A plain TEST has no fixture to restore the global list, so it is emptied here to keep it from
  // leaking into later tests.
  OgrOptionList().clear();

  facade.set_IdField("Name");
  facade.set_ValueField("Pop");
  facade.set_OsmSource("Relations");
  facade.set_SourceCRS("EPSG:4326");
  facade.set_targetCRS("EPSG:3857");
  facade.set_TransformFlag(true);
  facade.set_GroupName("Towns");
  facade.set_DirStr("/data");
  facade.SetDriverStr("GPKG");
  TOGRIntf_api* settings = facade.IntfAPI();
  // ChooseName gives the stored ID and value fields for the "ID" and "Value" defaults; ConfirmCRS
  // is true because the flag and both systems are set.
  EXPECT_EQ(settings->ChooseName("", {}, "ID", true), "Name");
  EXPECT_EQ(settings->ChooseName("", {}, "Value", true), "Pop");
  EXPECT_EQ(settings->OsmSource(), "Relations");
  EXPECT_EQ(settings->GroupNameFor(gdtPoints), "Towns");
  EXPECT_EQ(settings->Directory("", ""), "/data");
  EXPECT_EQ(settings->DriverName(), "GPKG");
  EXPECT_TRUE(settings->ConfirmCRS());
}

// ftNone has no adapter, so neither side can be selected and Translate fails with nothing chosen.
TEST_F(FacadeExchange, KindsWithoutAnAdapterSelectNothing) {
  EXPECT_FALSE(api->set_SourceFile(TWuxOGR_API0::ftNone, Directory()));
  EXPECT_FALSE(api->set_TargetFile(TWuxOGR_API0::ftNone, Directory()));
  EXPECT_FALSE(api->Translate());
}

// Writes one group of each data type to the store, then reads each back by name through a second
// facade.
TEST_F(FacadeExchange, PointsPolygonsAndLinesGoToTheStoreAndBack) {
  api->PtGroup()->set_id("Wells");
  api->PtGroup()->AddPt("w1", TPointXY(1, 2))->set_Value(7.5);
  api->PtGroup()->AddPt("w2", TPointXY(3, 4));
  api->PolyGroup()->set_id("Parcels");
  AddPolygon(api->PolyGroup(), "A", kSquare, {kHole1, kHole2}, 12.5);
  AddPolygon(api->PolyGroup(), "B", {{20, 20}, {20, 30}, {30, 20}});
  facade()->LineGroup()->set_id("Roads");
  TGisPolygon0* road = Create_GisPolygon(nullptr, true);
  road->set_Closed(false);
  wuxtest::AddAll(*road, {{0, 0}, {5, 5}, {9, 1}});
  road->set_Value(3);
  ASSERT_TRUE(facade()->LineGroup()->AddPoly(road, "R1"));

  ASSERT_TRUE(api->WriteWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtPoints));
  ASSERT_TRUE(api->WriteWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtPolygons));
  ASSERT_TRUE(api->WriteWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtLines));

  wuxtest::StoreReader reader(StoreFile());
  // Two PolygonGroups rows: one for the polygon group and one for the line group.
  EXPECT_EQ(reader.count("SELECT 1 FROM PtData"), 2u);
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonGroups"), 2u);

  std::unique_ptr<TWuxOGR_API0> other(Create_WuxOgrApi());
  auto* back = static_cast<TWuxOGR_API*>(other.get());
  // The group name chosen before each read decides which stored group is loaded.
  back->set_GroupName("Wells");
  ASSERT_TRUE(other->ReadWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtPoints, true));
  EXPECT_EQ(other->PtGroup()->get_id(), "Wells");
  EXPECT_THAT(PointIds(other->PtGroup()), ElementsAre("w1", "w2"));
  TPtData0* w1 = nullptr;
  ASSERT_TRUE(other->PtGroup()->PtNav()->GetRec("w1", &w1));
  EXPECT_EQ(w1->getX(), 1);
  EXPECT_EQ(w1->getY(), 2);
  EXPECT_EQ(w1->Value(), 7.5);

  back->set_GroupName("Parcels");
  ASSERT_TRUE(other->ReadWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtPolygons, true));
  EXPECT_THAT(Ids(other->PolyGroup()), ElementsAre("A", "B"));
  TGisPolygon0* a = Members(other->PolyGroup())[0];
  // The square reads back with 4 vertices; kHole2 is the hole with 3.
  EXPECT_EQ(a->PtNav()->get_Count(), 4u);
  EXPECT_EQ(a->Value(), 12.5);
  const std::vector<Pts> holes = HoleCoords(a);
  ASSERT_EQ(holes.size(), 2u);
  EXPECT_EQ(holes[0].size(), 4u);
  EXPECT_EQ(holes[1].size(), 3u);

  back->set_GroupName("Roads");
  ASSERT_TRUE(other->ReadWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtLines, true));
  ASSERT_THAT(Ids(back->LineGroup()), ElementsAre("R1"));
  TGisPolygon0* line = Members(back->LineGroup())[0];
  EXPECT_EQ(wuxtest::Coords(*line), (Pts{{0, 0}, {5, 5}, {9, 1}}));
  EXPECT_EQ(line->Value(), 3);
  // Reading lines with clear empties the polygon group as well.
  EXPECT_EQ(other->PolyGroup()->PolyNav()->get_Count(), 0u);
  // No interaction was recorded, so the whole round trip ran without showing anything.
  EXPECT_TRUE(ui.records().empty());
}

// Stores the groups Wells and Springs, then reads them with and without clear.
TEST_F(FacadeExchange, ReadingWithoutClearAddsToTheGroups) {
  for (const char* name : {"Wells", "Springs"}) {
    api->PtGroup()->DeleteAll();
    api->PtGroup()->set_id(name);
    api->PtGroup()->AddPt(std::string(name) + "1", TPointXY(1, 1));
    api->PtGroup()->AddPt(std::string(name) + "2", TPointXY(2, 2));
    ASSERT_TRUE(api->WriteWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtPoints));
  }
  api->PtGroup()->DeleteAll();

  facade()->set_GroupName("Wells");
  ASSERT_TRUE(api->ReadWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtPoints, true));
  facade()->set_GroupName("Springs");
  ASSERT_TRUE(api->ReadWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtPoints, false));
  EXPECT_THAT(PointIds(api->PtGroup()),
              UnorderedElementsAre("Wells1", "Wells2", "Springs1", "Springs2"));

  // The group name is still Springs, so clearing and reading again leaves only Springs.
  ASSERT_TRUE(api->ReadWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtPoints, true));
  EXPECT_THAT(PointIds(api->PtGroup()), UnorderedElementsAre("Springs1", "Springs2"));

  // A translation into the groups of its own empties the group at its layer.
  facade()->set_GroupName("Wells");
  // Translating the store's Wells group into the facade's groups clears the Springs points still
  // held there.
  api->set_DataType(gdtPoints);
  ASSERT_TRUE(api->set_SourceFile(TWuxOGR_API0::ftGisStore, Directory()));
  ASSERT_TRUE(api->set_TargetFile(TWuxOGR_API0::ftGroups, ""));
  ASSERT_TRUE(api->Translate());
  EXPECT_THAT(PointIds(api->PtGroup()), UnorderedElementsAre("Wells1", "Wells2"));
}

// R1 is stored, then removed from the line group while T1 is added to it and a polygon to the
// polygon group.
TEST_F(FacadeExchange, ReadingLinesWithClearEmptiesTheLineGroupOnlyThen) {
  facade()->LineGroup()->set_id("Roads");
  TGisPolygon0* road = Create_GisPolygon(nullptr, true);
  wuxtest::AddAll(*road, {{0, 0}, {1, 1}});
  ASSERT_TRUE(facade()->LineGroup()->AddPoly(road, "R1"));
  ASSERT_TRUE(api->WriteWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtLines));

  TGisPolygon0* track = Create_GisPolygon(nullptr, true);
  wuxtest::AddAll(*track, {{3, 3}, {4, 4}});
  ASSERT_TRUE(facade()->LineGroup()->AddPoly(track, "T1"));
  AddPolygon(api->PolyGroup(), "P", kSquare);
  facade()->set_GroupName("Roads");
  facade()->LineGroup()->PolyNav()->DeleteOne("R1", false);
  // Without clear, the stored R1 is added back next to T1.
  ASSERT_TRUE(api->ReadWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtLines, false));
  EXPECT_THAT(Ids(facade()->LineGroup()), UnorderedElementsAre("R1", "T1"));

  // With clear, T1 goes, R1 comes back alone, and the polygon group is emptied too.
  ASSERT_TRUE(api->ReadWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtLines, true));
  EXPECT_THAT(Ids(facade()->LineGroup()), ElementsAre("R1"));
  EXPECT_EQ(api->PolyGroup()->PolyNav()->get_Count(), 0u);
}

// Clearing happens before the group is looked up, so a missing group name still leaves the point
// group empty.
TEST_F(FacadeExchange, AnUnselectableSourceFailsAfterTheGroupsWereCleared) {
  api->PtGroup()->AddPt("p", TPointXY(1, 1));
  facade()->set_GroupName("missing");
  EXPECT_FALSE(api->ReadWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtPoints, true));
  EXPECT_EQ(api->PtGroup()->PtNav()->get_Count(), 0u);
  // A directory that does not exist fails as well.
  EXPECT_FALSE(api->ReadWuxData(TWuxOGR_API0::ftGisStore, dir.file("nowhere"), gdtPoints, true));
}

// The store raises on an insert into PtData; the write must report failure, and no PtOwner row is
// left behind.
TEST_F(FacadeExchange, AFailedStoreWriteMakesTheTranslationFalse) {
  api->PtGroup()->set_id("Wells");
  api->PtGroup()->AddPt("w1", TPointXY(1, 2));
  wuxtest::RaiseOnInsert(StoreFile(), "PtData", 1);
  EXPECT_FALSE(api->WriteWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtPoints));
  wuxtest::StoreReader reader(StoreFile());
  EXPECT_EQ(reader.count("SELECT 1 FROM PtOwner"), 0u);
}

// The store refuses a group whose name it already holds under another
// group: the translation says so.
TEST_F(FacadeExchange, ANameTheStoreHoldsIsNotOverwritten) {
  api->PtGroup()->set_id("Wells");
  api->PtGroup()->AddPt("w1", TPointXY(1, 2));
  // The first write stores Wells with w1; the second, under the same name, is refused, and PtData
  // keeps its single row.
  ASSERT_TRUE(api->WriteWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtPoints));
  api->PtGroup()->AddPt("w2", TPointXY(3, 4));
  EXPECT_FALSE(api->WriteWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtPoints));
  wuxtest::StoreReader reader(StoreFile());
  EXPECT_EQ(reader.count("SELECT 1 FROM PtData"), 1u);
}

// Writes the polygon group through the translator into a recording target instead of a file.
TEST_F(FacadeExchange, AnInstalledTargetSeesOneFeaturePerPolygonWithClosedRings) {
  api->PolyGroup()->set_id("Parcels");
  AddPolygon(api->PolyGroup(), "A", kSquare, {kHole1, kHole2}, 2);
  // A hole holding an island: the island is a further feature of A.
  TGisPolygon0* lake = MakePolygon({{20, 20}, {20, 40}, {40, 40}, {40, 20}});
  TGisPolygon0* outer = MakePolygon({{10, 10}, {10, 50}, {50, 50}, {50, 10}});
  lake->AddExcludePoly(MakePolygon({{25, 25}, {25, 30}, {30, 30}}), "island");
  outer->AddExcludePoly(lake, "lake");
  ASSERT_TRUE(api->PolyGroup()->AddPoly(outer, "B"));

  api->set_DataType(gdtPolygons);
  ASSERT_TRUE(api->set_SourceFile(TWuxOGR_API0::ftGroups, ""));
  auto log = std::make_shared<TargetLog>();
  // Installs the recording target on the facade's translator, replacing the usual target for this
  // Translate.
  facade()->WuxOGR()->set_Target(new wuxtest::RecordingTarget(facade()->WuxOGR(), log));
  EXPECT_TRUE(api->Translate());

  ASSERT_EQ(log->layers.size(), 1u);
  EXPECT_EQ(log->layers[0].name, "Parcels");
  EXPECT_EQ(log->layers[0].geometryType, wkbPolygon);
  EXPECT_THAT(log->layers[0].fields, ElementsAre("ID", "Value"));
  // Three features: A with its two holes, B's outer ring with the lake as its hole, and the
  // island.
  ASSERT_EQ(log->features.size(), 3u);
  // Every feature is written with OGRNullFID, leaving the ID assignment to the target.
  for (const TargetLog::Feature& feature : log->features) EXPECT_EQ(feature.fid, OGRNullFID);
  EXPECT_THAT(log->features[0].fields, ElementsAre("ID=A", "Value=2"));
  EXPECT_EQ(log->features[0].wkt,
            "POLYGON ((0 0,0 10,10 10,10 0,0 0),(1 1,1 2,2 2,2 1,1 1),(5 5,5 7,7 7,5 5))");
  EXPECT_EQ(log->features[1].wkt,
            "POLYGON ((10 10,10 50,50 50,50 10,10 10),(20 20,20 40,40 40,40 20,20 20))");
  EXPECT_THAT(log->features[2].fields, ElementsAre("ID=B", "Value=0"));
  EXPECT_EQ(log->features[2].wkt, "POLYGON ((25 25,25 30,30 30,25 25))");
  // The closing points are not read back as vertices.
  EXPECT_EQ(log->callsStarting("OnVertex").size(), 4u + 4u + 3u + 4u + 4u + 3u);
}

// The target refuses one write (refusedWrite = 2); all three features still reach it, yet the
// translation reports failure.
TEST_F(FacadeExchange, AnInstalledTargetRefusingOneWriteMakesTheTranslationFalse) {
  for (const char* id : {"a", "b", "c"}) api->PtGroup()->AddPt(id, TPointXY(1, 1));
  api->set_DataType(gdtPoints);
  ASSERT_TRUE(api->set_SourceFile(TWuxOGR_API0::ftGroups, ""));
  auto log = std::make_shared<TargetLog>();
  auto* target = new wuxtest::RecordingTarget(facade()->WuxOGR(), log);
  target->refusedWrite = 2;
  facade()->WuxOGR()->set_Target(target);
  EXPECT_FALSE(api->Translate());
  EXPECT_EQ(log->features.size(), 3u);
}

// Coordinates through the facade land where GDAL's own transformation, in
// traditional order, puts them; the data are labelled with the target's
// system only when transformed.
TEST_F(FacadeExchange, TransformedPointsAndTheirSystemLabel) {
  // The expected position comes from GDAL itself; the check that x moved by more than 1000 ensures
  // a transformed point can be told apart from an untouched one.
  const TPointXY moved = wuxtest::GdalTransformed("EPSG:4326", "EPSG:32632", 10, 50);
  const double x = moved.getX(), y = moved.getY();
  ASSERT_GT(std::abs(x - 10), 1000.0);

  struct Case {
    const char* name;
    const char* targetText;
    double x, y;
    const char* label;
  };
  // A target that cannot be parsed leaves the point where it was and keeps the source system's
  // label.
  const Case cases[] = {
      {"transformed", "EPSG:32632", x, y, "EPSG:32632"},
      {"unparsable target", "no such system", 10, 50, "EPSG:4326"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TWuxOGR_API0> writer(Create_WuxOgrApi());
    // Each case writes under its own group name, so the reader picks out that case's point from
    // the shared store.
    writer->PtGroup()->set_id(c.name);
    writer->PtGroup()->set_CRSstr("EPSG:4326");
    writer->PtGroup()->AddPt("t", TPointXY(10, 50));
    writer->set_TransformFlag(true);
    writer->set_SourceCRS("EPSG:4326");
    writer->set_targetCRS(c.targetText);
    ASSERT_TRUE(writer->WriteWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtPoints));

    std::unique_ptr<TWuxOGR_API0> reader(Create_WuxOgrApi());
    static_cast<TWuxOGR_API*>(reader.get())->set_GroupName(c.name);
    ASSERT_TRUE(reader->ReadWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtPoints, true));
    TPtData0* town = reader->PtGroup()->PtNav()->GetFirst();
    ASSERT_NE(town, nullptr);
    EXPECT_NEAR(town->getX(), c.x, 1e-6);
    EXPECT_NEAR(town->getY(), c.y, 1e-6);
    EXPECT_EQ(reader->PtGroup()->get_CRSstr(), c.label);
  }
  EXPECT_TRUE(ui.records().empty());
}

// The GIS store as the target of other sources: field choice, numbering,
// multipolygons and duplicate IDs.
class GisStoreTarget : public GisStoreDir {
 protected:
  // The scripted driver is the source, and the GIS store in the fixture's directory is the target;
  // Init runs after the interface is scripted.
  GisStoreTarget() {
    intf.sourceKind = TestDriver::kScriptedSource;
    intf.targetKind = TWuxOGR_API0::ftGisStore;
    intf.directory = Directory();
    driver.Init();
  }

  // Source and target are selected in that order, and the && chain skips the later steps as soon
  // as one fails.
  bool Translate(int dataType) {
    driver.set_DataType(dataType);
    return driver.SelectSource() != nullptr && driver.SelectTarget() != nullptr &&
           driver.Translate();
  }

  // The group as a facade reads it back.
  TPolyGroup_gis* ReadPolygons(const std::string& name) {
    // Replaces any earlier reading facade; the returned group belongs to back and stays valid only
    // until the next call.
    back.reset(Create_WuxOgrApi());
    static_cast<TWuxOGR_API*>(back.get())->set_GroupName(name);
    if (!back->ReadWuxData(TWuxOGR_API0::ftGisStore, Directory(), gdtPolygons, true)) {
      return nullptr;
    }
    return back->PolyGroup();
  }

  wuxtest::RecordingOGRintf intf;
  TestDriver driver{&intf};
  std::unique_ptr<TWuxOGR_API0> back;
};

// Neither offered field is named ID or Value, and no names are scripted, so ChooseName returns its
// defaults and the items are numbered 1, 2 and 3 with value 0.
TEST_F(GisStoreTarget, ItemsWithoutAnIdFieldAreNumberedInArrivalOrder) {
  driver.layerName = "Sites";
  driver.fieldNames = {"Name", "Size"};
  driver.addItem("POINT (1 1)", {"north", "1.5"});
  driver.addItem("POINT (2 2)", {"south", "2.5"});
  driver.addItem("POINT (3 3)", {"east", "3.5"});
  ASSERT_TRUE(Translate(gdtPoints));
  ASSERT_EQ(intf.callsOf("ChooseName").size(), 2u);
  EXPECT_EQ(intf.callsOf("ChooseName")[0].text, "Select ID field");
  EXPECT_EQ(intf.callsOf("ChooseName")[1].text, "Select Value field");
  wuxtest::StoreReader reader(StoreFile());
  EXPECT_EQ(reader.count("SELECT 1 FROM PtOwner WHERE ID = 'Sites'"), 1u);
  const std::string query =
      "SELECT User_ID, Value FROM PtData JOIN PtOwner ON OwnerCode = Code WHERE ID = ? "
      "ORDER BY User_ID";
  const auto rows = reader.rows(query, {"Sites"});
  // User_ID is compared as text, so the ORDER BY sorts "1" to "3" in arrival order.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][0].text, "1");
  EXPECT_EQ(rows[2][0].text, "3");
  EXPECT_EQ(rows[2][1].real, 0);

  // With the fields chosen, the items keep their texts and values.
  intf.clear();
  intf.chosenNames = {"Name", "Size"};
  driver.layerName = "Named";
  ASSERT_TRUE(Translate(gdtPoints));
  const auto named = reader.rows(query, {"Named"});
  ASSERT_EQ(named.size(), 3u);
  // Sorted by text, "east" comes first, and its Size becomes the value, 3.5.
  EXPECT_EQ(named[0][0].text, "east");
  EXPECT_EQ(named[0][1].real, 3.5);
}

// One multipolygon with three parts, the middle part having two holes, and one 3D polygon.
TEST_F(GisStoreTarget, MultipolygonPartsAndHolesAllArrive) {
  driver.layerName = "Parcels";
  driver.fieldNames = {"ID", "Value"};
  driver.addItem(
      "MULTIPOLYGON (((0 0,0 1,1 1,1 0,0 0)),"
      "((10 10,10 20,20 20,20 10,10 10),(11 11,11 12,12 12,11 11),(15 15,15 16,16 16,15 15)),"
      "((30 30,30 32,32 32,32 30,30 30)))",
      {"M", "4"});
  driver.addItem("POLYGON Z ((0 0 1,0 5 1,5 5 1,5 0 1,0 0 1))", {"Z", "1"});
  ASSERT_TRUE(Translate(gdtPolygons));

  TPolyGroup_gis* group = ReadPolygons("Parcels");
  ASSERT_NE(group, nullptr);
  // One part keeps the plain ID M and the others become M_Part1 and M_Part2; the Z polygon arrives
  // as Z.
  EXPECT_THAT(Ids(group), UnorderedElementsAre("M", "M_Part1", "M_Part2", "Z"));
  TGisPolygon0* main = nullptr;
  ASSERT_TRUE(group->PolyNav()->GetRec("M", &main));
  // The part stored as M is the 10 to 20 square holding both holes, with its closing point
  // dropped.
  EXPECT_EQ(wuxtest::Coords(*main), (Pts{{10, 10}, {10, 20}, {20, 20}, {20, 10}}));
  EXPECT_EQ(HoleCoords(main).size(), 2u);
  EXPECT_EQ(main->Value(), 4);
}

// Items under an ID already taken are refused and freed, never kept half
// way (the sanitizers see the rest).
TEST_F(GisStoreTarget, ARepeatedIdIsRefusedWithoutLoss) {
  // The third item repeats ID A and the fourth is a line in a polygon layer; the translation
  // fails, but the store keeps the first A and B.
  driver.layerName = "Parcels";
  driver.fieldNames = {"ID"};
  driver.addItem("POLYGON ((0 0,0 1,1 1,0 0),(0.1 0.1,0.1 0.2,0.2 0.2,0.1 0.1))", {"A"});
  driver.addItem("POLYGON ((5 5,5 6,6 6,5 5))", {"B"});
  driver.addItem("POLYGON ((8 8,8 9,9 9,8 8),(8.1 8.1,8.1 8.2,8.2 8.2,8.1 8.1))", {"A"});
  driver.addItem("MULTILINESTRING ((0 0,1 1))", {"C"});
  EXPECT_FALSE(Translate(gdtPolygons));

  TPolyGroup_gis* group = ReadPolygons("Parcels");
  ASSERT_NE(group, nullptr);
  EXPECT_THAT(Ids(group), UnorderedElementsAre("A", "B"));
}

// The two members of R and the line S make three Polygons rows.
TEST_F(GisStoreTarget, MultiLinesAndMultiPointsArriveMemberByMember) {
  driver.layerName = "Roads";
  driver.fieldNames = {"ID"};
  driver.addItem("MULTILINESTRING ((0 0,1 1),(5 5,6 6,7 5))", {"R"});
  driver.addItem("LINESTRING Z (0 0 3,2 2 3)", {"S"});
  ASSERT_TRUE(Translate(gdtLines));
  wuxtest::StoreReader reader(StoreFile());
  EXPECT_EQ(reader.count("SELECT 1 FROM Polygons"), 3u);

  driver.layerName = "Wells";
  // Clears the queued items so the point layer gets only the multipoint.
  driver.items.clear();
  driver.addItem("MULTIPOINT ((0 0),(1 1),(2 2))", {"W"});
  ASSERT_TRUE(Translate(gdtPoints));
  const auto rows = reader.rows("SELECT User_ID FROM PtData ORDER BY User_ID");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][0].text, "W");
  // The multipoint's members become W, W_Part1 and W_Part2 in that order.
  EXPECT_EQ(rows[1][0].text, "W_Part1");
  EXPECT_EQ(rows[2][0].text, "W_Part2");
}

// The contours data type opens no layer: the translation fails and adds no point owner or polygon
// group.
TEST_F(GisStoreTarget, OtherDataTypesOpenNoLayer) {
  driver.addItem("POINT (1 1)");
  EXPECT_FALSE(Translate(gdtContours));
  wuxtest::StoreReader reader(StoreFile());
  EXPECT_EQ(reader.count("SELECT 1 FROM PtOwner"), 0u);
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonGroups"), 0u);
}

// Target selection fails with no directory and with a directory lacking the store file, and
// something is shown to the user.
TEST_F(GisStoreTarget, NoDirectoryNoStore) {
  intf.directory.clear();
  driver.set_DataType(gdtPoints);
  EXPECT_EQ(driver.SelectTarget(), nullptr);
  intf.directory = dir.file("empty");
  std::filesystem::create_directory(intf.directory);
  EXPECT_EQ(driver.SelectTarget(), nullptr);
  EXPECT_FALSE(ui.records().empty());
}

}  // namespace
