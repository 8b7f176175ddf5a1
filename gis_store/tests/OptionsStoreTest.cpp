// The GIS store's project settings: the Options row saved and read back,
// what a save writes on a second connection, saves that fail part-way, the
// tolerance, zoom, coordinate-system and distance-unit sequences, version
// reads, the display list and the project points.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "GisGroups.h"
#include "ProjectStoreFixture.h"
#include "SqlValues.h"
#include "StoreFailures.h"
#include "TAngleDisplayOptions.h"
#include "TCadRect.h"
#include "TPoint2D.h"
#include "TPointXY.h"
#include "Tsql_stmt.h"
#include "TuiUtils.h"
#include "TvgData.h"
#include "TvgOptions.h"

namespace {

using gistest::ProjectStore;
using gistest::ProjectStoreTest;
using wuxtest::Int;
using wuxtest::Real;
using wuxtest::SqlRow;
using wuxtest::SqlValue;
using wuxtest::Text;

// Settings with a value in every place a save writes, none of them a
// default.
struct Settings {
  // These give the save a view and a drawing whose values differ from every default.
  TvgData_gis view;
  TCadDrawingData cad;

  // The TPoint2D setters change process-wide values. Every Settings object therefore also resets
  // the shared point settings that later reads are checked against.
  Settings() {
    TgisOptions* o = view.get_gisOptions();
    o->SnapOn = true;
    // This value lies below 1e-20, so it is saved as 0.0 and read back as 0.
    o->SnapValue = 1e-21;
    o->SelectFill = false;
    o->set_BackgrndColor(0xFF336699u);
    o->set_WhiteToBlackColor(0x00ABCDEFu);
    o->set_FlipY(false);
    // The radius has more than six significant digits, so the saved value shows the rounding to
    // 2.12346.
    o->set_PtRadius(2.123456789);
    o->ImageSuppress = true;
    o->set_lonlat(false);
    view.AngleOptions()->AngleMode = 2;
    view.AngleOptions()->set_Origin(1.2345678);
    view.AngleOptions()->set_Format(fmt_DegMinSec);
    // The saved row shows this value in the DistTolerance_lonlat column.
    view.set_MaxHeight(30.5);
    // Both texts contain apostrophes, which must be stored and read back unchanged.
    cad.set_CadDir("/data/cad's dir");
    cad.set_DrawingName("Site 'A'");
    cad.set_DrawFlag(true);
    // Unit code 1 is saved under the name "feet".
    TPoint2D::setDistUnits(1);
    TPoint2D::set_distTolerance(0.123456789);
  }
};

// Point settings unlike those Settings makes.
void OtherPointSettings() {
  // These values are unlike those set by Settings. If a check on them passes afterwards, a read
  // must have set it; for example, the tolerance 9.0 surviving shows nothing was read.
  TPoint2D::setDistUnits(0);
  TPoint2D::set_distTolerance(9.0);
  TPoint2D::set_FlipY(true);
  TPoint2D::set_longlat(false);
}

class OptionsStore : public ProjectStoreTest {
 protected:
  // Returns the whole first Options row. It throws if the table is empty.
  SqlRow OptionsRow() { return reader.rows("SELECT * FROM Options").at(0); }
};

TEST_F(OptionsStore, SavedRowOnASecondConnection) {
  Settings settings;
  // The quotes around 'north' are dropped from the stored coordinate system.
  store.set_ProjectCRS("+proj=utm +zone=33 'north'");
  store.SaveOptions("", &settings.view, &settings.cad);
  ASSERT_EQ(reader.count("SELECT 1 FROM Options"), 1u);
  struct Case {
    const char* column;
    SqlValue stored;
  };
  // The angle options are stored in image columns. Image_File is marked "AngOpts", Image_Alpha
  // holds the format, Image_Rotation holds the origin rounded to 1.23457, and ImageScale holds the
  // mode 2. DistTolerance is rounded to 0.123457.
  const Case cases[] = {
      {"SnapOn", Int(1)},
      {"SnapValue", Real(0.0)},  // below 1e-20
      {"SelectFill", Int(0)},
      {"WhiteBackground", Int(0xFF336699LL)},
      {"WhiteToBlack", Int(0x00ABCDEFLL)},
      {"FlipY", Int(0)},
      {"PtRadius", Real(2.12346)},  // six significant digits
      {"Distance_Units", Text("feet")},
      {"Image_File", Text("AngOpts")},
      {"Image_Alpha", Int(fmt_DegMinSec)},
      {"Image_Rotation", Real(1.23457)},
      {"Coordinate_Info", Text("+proj=utm +zone=33 north")},
      {"LongLat", Int(0)},
      {"ImageScale", Int(2)},
      {"ImageSuppress", Int(1)},
      {"DistTolerance", Real(0.123457)},
      {"DistTolerance_lonlat", Real(30.5)},
      {"DistUnitCode", Int(1)},
      {"CadDbDir", Text("/data/cad's dir")},
      {"CadDrawing", Text("Site 'A'")},
      {"CadDisplayFlag", Int(1)},
      {"Version_LastWrite", Int(210917)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(reader.value(std::string("SELECT ") + c.column + " FROM Options"), c.stored);
  }
  // The save writes Version_LastWrite and leaves the `version` column NULL.
  EXPECT_TRUE(reader.value("SELECT version FROM Options").isNull());
  EXPECT_FALSE(store.ErrorFlag());
  EXPECT_TRUE(messenger.records().empty());
}

TEST_F(OptionsStore, EveryValueComesBackIntoFreshObjects) {
  {
    Settings settings;
    store.set_ProjectCRS("EPSG:32633");
    // The settings go out of scope before the read. Whatever the read shows must come from the
    // file.
    store.SaveOptions("", &settings.view, &settings.cad);
  }
  // The shared point settings now differ from what was saved, so the TPoint2D checks below test
  // the read.
  OtherPointSettings();
  TvgData_gis view;
  TCadDrawingData cad;
  TCadRect extents(TPointXY(1, 2), TPointXY(3, 4));
  ProjectStore second(&messenger);
  ASSERT_TRUE(second.SetDb(path));
  // A second store on the same file reads the row. The last argument is allowed to be null.
  second.ReadOptions(&view, &extents, &cad, nullptr);

  TgisOptions* o = view.get_gisOptions();
  EXPECT_TRUE(o->SnapOn);
  // SnapValue was saved as 0.0 because 1e-21 lies below the limit, so 0 is read back.
  EXPECT_EQ(o->SnapValue, 0.0);
  EXPECT_EQ(o->get_BackgrndColor(), 0xFF336699u);
  EXPECT_EQ(o->WhiteToBlackColor(), 0x00ABCDEFu);
  EXPECT_FALSE(TPoint2D::get_FlipY());
  EXPECT_EQ(o->PtRadius(), 2.12346);
  EXPECT_TRUE(o->ImageSuppress);
  EXPECT_FALSE(TPoint2D::get_longlat());
  EXPECT_EQ(view.AngleOptions()->AngleMode, 2);
  EXPECT_EQ(view.AngleOptions()->get_Origin(), 1.23457);
  EXPECT_EQ(view.AngleOptions()->get_Format(), fmt_DegMinSec);
  EXPECT_EQ(TPoint2D::getDistUnits(""), 1);
  EXPECT_EQ(TPoint2D::get_distTolerance(0), 0.123457);
  EXPECT_EQ(cad.CadDir(), "/data/cad's dir");
  EXPECT_EQ(cad.DrawingName(), "Site 'A'");
  EXPECT_TRUE(cad.DrawFlag());
  EXPECT_EQ(second.ProjectCRS(), "EPSG:32633");
  EXPECT_EQ(second.LastReadVersion(), 210917);
  // No zoom saved: the extents stay; the next project point is 4.
  EXPECT_EQ(extents.MinX(), 1);
  EXPECT_EQ(extents.MaxY(), 4);
  EXPECT_EQ(second.ProjectPtIndex(), 4);
  EXPECT_FALSE(second.ErrorFlag());
}

// Rows set up with plain SQL that a read must leave alone, in whole or in
// part.
TEST_F(OptionsStore, StoredValuesThatReadNothing) {
  struct Case {
    const char* name;
    const char* sql;
    std::function<void(TvgData_gis&, ProjectStore&)> check;
  };
  // A row whose Version_LastWrite is 0 or negative is not read. The view keeps its defaults, and
  // the tolerance keeps 9.0, although LastReadVersion still records -3. If Image_File is not
  // "AngOpts", only the angle options are skipped. A tolerance of 0 is ignored. An out-of-range
  // unit code falls back to the name "feet".
  const Case cases[] = {
      {"never saved", "Insert Into Options (SnapOn, PtRadius, Version_LastWrite) Values (1, 9, 0)",
       [](TvgData_gis& view, ProjectStore& s) {
         EXPECT_FALSE(view.get_gisOptions()->SnapOn);
         EXPECT_EQ(view.get_gisOptions()->PtRadius(), 4.0);
         EXPECT_EQ(TPoint2D::get_distTolerance(0), 9.0);
         EXPECT_EQ(s.ProjectPtIndex(), 0);
       }},
      {"saved by a negative version",
       "Insert Into Options (SnapOn, Version_LastWrite) Values (1, -3)",
       [](TvgData_gis& view, ProjectStore& s) {
         EXPECT_FALSE(view.get_gisOptions()->SnapOn);
         EXPECT_EQ(s.LastReadVersion(), -3);
       }},
      {"angles of another image",
       "Insert Into Options (Image_File, Image_Alpha, Image_Rotation, ImageScale, SnapOn, "
       "Version_LastWrite) Values ('photo.png', 3, 2.5, 0, 1, 5)",
       [](TvgData_gis& view, ProjectStore&) {
         TAngleDisplayOptions defaults;
         EXPECT_EQ(view.AngleOptions()->get_Format(), defaults.get_Format());
         EXPECT_EQ(view.AngleOptions()->get_Origin(), defaults.get_Origin());
         EXPECT_EQ(view.AngleOptions()->AngleMode, defaults.AngleMode);
         EXPECT_TRUE(view.get_gisOptions()->SnapOn);
       }},
      {"zero tolerance", "Insert Into Options (DistTolerance, Version_LastWrite) Values (0, 5)",
       [](TvgData_gis&, ProjectStore&) { EXPECT_EQ(TPoint2D::get_distTolerance(0), 9.0); }},
      {"unit code out of range",
       "Insert Into Options (Distance_Units, DistUnitCode, Version_LastWrite) "
       "Values ('feet', 17, 5)",
       [](TvgData_gis&, ProjectStore&) { EXPECT_EQ(TPoint2D::getDistUnits(""), 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sql("Delete From Options");
    Sql(c.sql);
    // The shared point settings are reset before every read, so a value left by an earlier case
    // cannot make a check pass.
    OtherPointSettings();
    TvgData_gis view;
    ProjectStore fresh(&messenger);
    ASSERT_TRUE(fresh.SetDb(path));
    fresh.ReadOptions(&view, nullptr, nullptr, nullptr);
    c.check(view, fresh);
    EXPECT_FALSE(fresh.ErrorFlag());
  }
}

TEST_F(OptionsStore, LongLatToleranceGoesBackIntoTheLongLatTolerance) {
  Settings settings;
  settings.view.get_gisOptions()->set_lonlat(true);
  // With longitude/latitude on, DistTolerance saves the longitude/latitude tolerance (2.5e-7), not
  // the planar 0.75.
  TPoint2D::distTolerance_cordlonlat = 2.5e-7;
  TPoint2D::set_distTolerance(0.75);
  store.SaveOptions("", &settings.view, &settings.cad);
  EXPECT_EQ(reader.value("SELECT DistTolerance FROM Options"), Real(2.5e-7));
  EXPECT_EQ(reader.value("SELECT LongLat FROM Options"), Int(1));

  TPoint2D::set_longlat(false);
  TPoint2D::distTolerance_cordlonlat = 1e-8;
  TPoint2D::set_distTolerance(0.5);
  TvgData_gis view;
  // With LongLat set to 1, the read restores the flag and the longitude/latitude tolerance. The
  // planar tolerance keeps its 0.5.
  store.ReadOptions(&view, nullptr, nullptr, nullptr);
  EXPECT_TRUE(TPoint2D::get_longlat());
  EXPECT_EQ(TPoint2D::get_distTolerance(1), 2.5e-7);
  EXPECT_EQ(TPoint2D::distTolerance, 0.5);
}

TEST_F(OptionsStore, ZoomSavedAfterAReadIsTheOneReadNext) {
  Timagedata image;
  image.setExtents(0, 0, 100, 50);
  // The image extents are stored as rows owned by 0, at PtIndex 0 and 1.
  store.WriteImageExtents(&image);
  store.saveCurrZoom(TCadRect(TPointXY(10, 20), TPointXY(30, 40)));
  Settings settings;
  store.SaveOptions("", &settings.view, &settings.cad);

  TCadRect extents;
  // The zoom saved before this read comes back as the extents.
  store.ReadOptions(&settings.view, &extents, nullptr, nullptr);
  EXPECT_EQ(extents.MinX(), 10);
  EXPECT_EQ(extents.MaxY(), 40);
  store.saveCurrZoom(TCadRect(TPointXY(-5, -6), TPointXY(7, 8)));

  // A new store reads the zoom that was saved after the earlier read.
  ProjectStore next(&messenger);
  ASSERT_TRUE(next.SetDb(path));
  next.ReadOptions(&settings.view, &extents, nullptr, nullptr);
  EXPECT_EQ(extents.MinX(), -5);
  EXPECT_EQ(extents.MinY(), -6);
  EXPECT_EQ(extents.MaxX(), 7);
  EXPECT_EQ(extents.MaxY(), 8);
  // Four rows remain: the image corners at 0 and 1, and the corners of the last zoom at 2 and 3.
  // The later zoom took the earlier one's place rather than being added after it.
  EXPECT_EQ(reader.rows("SELECT PtIndex, X, Y FROM PolygonPt WHERE OwnerCode = 0 "
                        "ORDER BY PtIndex"),
            (std::vector<SqlRow>{{Int(0), Real(0), Real(0)},
                                 {Int(1), Real(100), Real(50)},
                                 {Int(2), Real(-5), Real(-6)},
                                 {Int(3), Real(7), Real(8)}}));
}

TEST_F(OptionsStore, ProjectCrsSetThenSavedStays) {
  Settings settings;
  store.SaveOptions("", &settings.view, &settings.cad);
  store.ReadOptions(&settings.view, nullptr, nullptr, nullptr);
  // `set_ProjectCRS` writes Coordinate_Info directly, without waiting for SaveOptions.
  store.set_ProjectCRS("EPSG:4326");
  EXPECT_EQ(reader.value("SELECT Coordinate_Info FROM Options"), Text("EPSG:4326"));
  store.SaveOptions("", &settings.view, &settings.cad);
  EXPECT_EQ(reader.value("SELECT Coordinate_Info FROM Options"), Text("EPSG:4326"));
  // An empty system is ignored. Neither the column nor the store's value changes.
  store.set_ProjectCRS("");
  EXPECT_EQ(reader.value("SELECT Coordinate_Info FROM Options"), Text("EPSG:4326"));
  EXPECT_EQ(store.ProjectCRS(), "EPSG:4326");
}

TEST_F(OptionsStore, EveryDistanceUnitSurvivesAFreshSettingsState) {
  // Codes 0 and 1 are saved with names, and codes 2 to 4 with an empty name. Each one comes back
  // from DistUnitCode.
  const char* const names[] = {"meters", "feet", "", "", ""};
  for (int code = 0; code <= 4; ++code) {
    SCOPED_TRACE(code);
    Settings settings;
    TPoint2D::setDistUnits(code);
    store.SaveOptions("", &settings.view, &settings.cad);
    EXPECT_EQ(reader.value("SELECT Distance_Units FROM Options"), Text(names[code]));
    EXPECT_EQ(reader.value("SELECT DistUnitCode FROM Options"), Int(code));
    // The shared unit is switched to another code before reading, so the match can only come from
    // the read.
    TPoint2D::setDistUnits(code == 1 ? 0 : 1);
    ProjectStore fresh(&messenger);
    ASSERT_TRUE(fresh.SetDb(path));
    fresh.ReadOptions(&settings.view, nullptr, nullptr, nullptr);
    EXPECT_EQ(TPoint2D::getDistUnits(""), code);
  }
  // A file saved without the code keeps to the name.
  Sql("Update Options Set Distance_Units = 'feet', DistUnitCode = NULL");
  // With DistUnitCode NULL, the read falls back to the name "feet" and sets code 1 in place of 3.
  TPoint2D::setDistUnits(3);
  TvgData_gis view;
  store.ReadOptions(&view, nullptr, nullptr, nullptr);
  EXPECT_EQ(TPoint2D::getDistUnits(""), 1);
}

TEST_F(OptionsStore, SaveIntoAnotherFileLeavesTheStoresFile) {
  wuxtest::TempDir other;
  const std::string otherPath = wuxtest::CopyStructureFile(other, wuxtest::kGisStructure);
  Settings settings;
  // A non-empty path makes the save go to that file. The store's own file gets no row.
  store.SaveOptions(otherPath, &settings.view, &settings.cad);
  EXPECT_EQ(reader.count("SELECT 1 FROM Options"), 0u);
  EXPECT_EQ(wuxtest::StoreReader(otherPath).value("SELECT Version_LastWrite FROM Options"),
            Int(210917));
}

TEST_F(OptionsStore, MissingPathsStayMissing) {
  const std::string missing = dir.file("none.sqlite");
  Settings settings;
  // A save to a missing path creates no file and sets no error flag. `getVersion` gives -1 for
  // both a missing path and an empty one.
  store.SaveOptions(missing, &settings.view, &settings.cad);
  EXPECT_EQ(store.getVersion(missing), -1);
  EXPECT_EQ(store.getVersion(""), -1);
  EXPECT_FALSE(UiUtils()->FileExists(missing));
  EXPECT_FALSE(store.ErrorFlag());
  EXPECT_EQ(reader.count("SELECT 1 FROM Options"), 0u);
}

TEST_F(OptionsStore, VersionOfTheFile) {
  // With no row, `getVersion` gives 0, the same as for a file with no Options table.
  EXPECT_EQ(store.getVersion(path), 0);  // no row
  Sql("Insert Into Options (version) Values (7)");
  EXPECT_EQ(store.getVersion(path), 7);
  const std::string bare = dir.file("bare.sqlite");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(bare.c_str(), &db), SQLITE_OK);
  wuxtest::RunSql(db, "Create Table Other (a integer)");
  sqlite3_close(db);
  EXPECT_EQ(store.getVersion(bare), 0);  // no Options table
  EXPECT_FALSE(store.ErrorFlag());
  {
    // While another connection holds an exclusive lock, `getVersion` still gives 0. It also sets
    // the error flag and reports.
    wuxtest::ExclusiveLock lock(path);
    EXPECT_EQ(store.getVersion(path), 0);
  }
  EXPECT_TRUE(store.ErrorFlag());
  EXPECT_FALSE(messenger.records().empty());
}

TEST_F(OptionsStore, FailedSaveLeavesTheRowAsItWas) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<wuxtest::ExclusiveLock>(const std::string&)> inject;
  };
  // Either a trigger aborts the update of CadDbDir, or another connection holds an exclusive lock.
  // In both cases, the row matching its earlier state in full shows that the updates made before
  // the failure were undone as well.
  const Case cases[] = {
      {"third update raises",
       [this](const std::string&) {
         Sql("Create Trigger fail_third Before Update Of CadDbDir On Options Begin "
             "Select Raise(Abort, 'injected failure'); End");
         return nullptr;
       }},
      {"lock held elsewhere",
       [](const std::string& file) { return std::make_unique<wuxtest::ExclusiveLock>(file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The trigger left by the first case would otherwise make this case's first save fail as well.
    Sql("Drop Trigger If Exists fail_third");
    Sql("Delete From Options");
    {
      Settings first;
      store.set_ProjectCRS("first");
      store.SaveOptions("", &first.view, &first.cad);
    }
    const SqlRow before = OptionsRow();
    ProjectStore saver(&messenger);
    ASSERT_TRUE(saver.SetDb(path));
    Settings second;
    // The second save changes SnapValue, CadDir and the unit, so any part of it that was kept
    // would show in the row.
    second.view.get_gisOptions()->SnapValue = 42;
    second.cad.set_CadDir("/elsewhere");
    TPoint2D::setDistUnits(3);
    messenger.clear();
    {
      // The lock, if there is one, lives until the end of the block, so it covers the whole save.
      auto lock = c.inject(path);
      saver.SaveOptions("", &second.view, &second.cad);
    }
    EXPECT_EQ(OptionsRow(), before);
    EXPECT_TRUE(saver.ErrorFlag());
    EXPECT_FALSE(messenger.records().empty());
    EXPECT_EQ(reader.count("SELECT 1 FROM Options"), 1u);
  }
}

TEST_F(OptionsStore, NoOptionsTableWritesNothing) {
  Sql("Drop Table Options");
  Settings settings;
  // Without the Options table, SaveOptions and UpdateOption write nothing and leave the flag
  // clear. CheckOptionsRec reports false.
  store.SaveOptions("", &settings.view, &settings.cad);
  store.UpdateOption("Coordinate_Info", "x", "");
  EXPECT_FALSE(store.CheckOptionsRec(store.GisDb()));
  EXPECT_FALSE(store.ErrorFlag());
  TvgData_gis view;
  store.ReadOptions(&view, nullptr, nullptr, nullptr);
  EXPECT_TRUE(store.ErrorFlag());  // the read fails: no such table
}

TEST_F(OptionsStore, OneOptionAtATime) {
  // CheckOptionsRec adds a row when there is none. Calling it again leaves only the one row.
  EXPECT_TRUE(store.CheckOptionsRec(store.GisDb()));
  EXPECT_TRUE(store.CheckOptionsRec(store.GisDb()));
  EXPECT_EQ(reader.count("SELECT 1 FROM Options"), 1u);
  struct Case {
    const char* field;
    const char* value;
    const char* condition;
    SqlValue stored;  // of CadDrawing afterwards
  };
  // Cases run in order. Field names ignore letter case. An empty value writes nothing, and the
  // condition text is added after the update, so " Where 0" matches no row. A field text holding
  // more than a column name is refused.
  const Case cases[] = {
      {"CadDrawing", "O'Brien's map", "", Text("O'Brien's map")},
      {"cadDRAWING", "case of the name ignored", "", Text("case of the name ignored")},
      {"CadDrawing", "", "", Text("case of the name ignored")},  // empty value: nothing
      {"CadDrawing", "not selected", " Where 0", Text("case of the name ignored")},
      {"CadDrawing = 'x', CadDbDir", "y", "", Text("case of the name ignored")},  // refused
      {"NoSuchColumn", "z", "", Text("case of the name ignored")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    store.UpdateOption(c.field, c.value, c.condition);
    EXPECT_EQ(reader.value("SELECT CadDrawing FROM Options"), c.stored);
  }
  // CadDbDir stays NULL, so the extra assignment in the refused field never ran.
  EXPECT_TRUE(reader.value("SELECT CadDbDir FROM Options").isNull());
  EXPECT_EQ(messenger.lastText(), "no such column: NoSuchColumn");
}

TEST_F(OptionsStore, LongLatFlagAlone) {
  Sql("Insert Into Options (LongLat, SnapOn, Version_LastWrite) Values (1, 1, 5)");
  TvgData_gis view;
  // Only the longitude/latitude flag is read. SnapOn keeps its default even though the row has 1.
  store.Read_lonlat(&view);
  EXPECT_TRUE(TPoint2D::get_longlat());
  EXPECT_FALSE(view.get_gisOptions()->SnapOn);
}

class DisplayList : public ProjectStoreTest {
 protected:
  void SetUp() override {
    ProjectStoreTest::SetUp();
    Sql("Insert Into PtOwner (ID, Code, Color) Values ('Wells', 1, 5)");
    // Every group starts with colour 5, so any colour a layer write applies can be seen.
    Sql("Insert Into PolygonGroups (ID, Code, Polygon_Type, Color) Values "
        "('Parcels', 1, 1, 5), ('Roads', 2, 2, 5)");
  }
};

TEST_F(DisplayList, LayersWrittenRecolourTheirGroupsAndReadBack) {
  Sql("Insert Into Displays Values (9, 'old', 1)");
  // ClearDisplays removes the 'old' row, so only the layers written below are read back.
  store.ClearDisplays();
  // Each layer holds a name, a flag, a type and a colour. Type 0 recolours the point group, and
  // types 1 and 2 recolour a polygon group. "Net" (type 5) and the unknown name change no group,
  // but all five layers are still stored.
  const TDisplayData layers[] = {{"Wells", 1, 0, 0xFF0000FFu},
                                 {"Parcels", 0, 1, 0x00112233u},
                                 {"Roads", 255, 2, 7u},
                                 {"Net", 1, 5, 8u},
                                 {"Unknown's", 1, 1, 9u}};
  for (const TDisplayData& layer : layers) store.writeOneLayer(layer);
  // The colour 0xFF0000FF is stored as its signed 32-bit value.
  EXPECT_EQ(reader.value("SELECT Color FROM PtOwner"), Int(static_cast<int>(0xFF0000FFu)));
  EXPECT_EQ(reader.rows("SELECT ID, Color FROM PolygonGroups ORDER BY Code"),
            (std::vector<SqlRow>{{Text("Parcels"), Int(0x00112233)}, {Text("Roads"), Int(7)}}));

  Tsql_stmt query(&messenger);
  // The statement selects the whole table, and the rows come back in the order they were written.
  store.ReadDisplays_start(&query);
  EXPECT_EQ(query.Sql, "SELECT * FROM Displays");
  std::string name;
  int flag = -1, type = -1;
  std::vector<std::tuple<std::string, int, int>> read;
  while (store.ReadDisplays_next(&query, &name, &flag, &type)) read.emplace_back(name, flag, type);
  EXPECT_EQ(read, (std::vector<std::tuple<std::string, int, int>>{{"Wells", 1, 0},
                                                                  {"Parcels", 0, 1},
                                                                  {"Roads", 255, 2},
                                                                  {"Net", 1, 5},
                                                                  {"Unknown's", 1, 1}}));
  // Finalized at the end: the file is free for a writer.
  EXPECT_FALSE(store.ReadDisplays_next(&query, &name, &flag, &type));
  Sql("Delete From Displays");
  EXPECT_FALSE(store.ErrorFlag());
}

TEST_F(DisplayList, FailedLayerInsertSetsTheFlag) {
  // The helper makes inserts into Displays raise an error.
  wuxtest::RaiseOnInsert(path, "Displays", 1);
  store.writeOneLayer({"Parcels", 1, 1, 3u});
  EXPECT_TRUE(store.ErrorFlag());
  EXPECT_EQ(reader.count("SELECT 1 FROM Displays"), 0u);
  // The colour is still the layer's.
  EXPECT_EQ(reader.value("SELECT Color FROM PolygonGroups WHERE Code = 1"), Int(3));
}

// A write whose table is missing from the file, on a store opened before
// the table went: the missing table reported once, the write refused and
// the error flag set.
TEST(MissingTable, AWriteIsReportedOnceAndFlagged) {
  struct Case {
    std::string table;
    std::function<void(ProjectStore&)> write;
  };
  // Each case drops its table through another connection, after the store has opened the file. The
  // write must then report exactly one message, set the flag and leave no transaction open.
  const Case cases[] = {
      {"Displays",
       [](ProjectStore& store) {
         store.writeOneLayer({"Parcels", 1, 1, 3u});
       }},
      {"PtData",
       [](ProjectStore& store) {
         TPtGroup_gis group;
         group.set_id("Wells");
         group.AddPt("w1", TPointXY(1, 2));
         // The write fails, and the group is left without a code (-1).
         EXPECT_FALSE(store.WritePts(&group));
         EXPECT_EQ(group.GroupCode(), -1);
       }},
      {"PolygonPt",
       [](ProjectStore& store) {
         TPointXY point(1, 2);
         store.WriteProjectPoint(point);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    wuxtest::TempDir dir;
    const std::string path = wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure);
    wuxtest::RecordingMessenger messenger;
    ProjectStore store(&messenger);
    ASSERT_TRUE(store.SetDb(path));
    wuxtest::TestConnection(path, wuxtest::TestConnection::Mode::ReadWrite)
        .run("Drop Table " + c.table);
    c.write(store);
    EXPECT_EQ(messenger.texts(), std::vector<std::string>{"no such table: " + c.table});
    EXPECT_TRUE(store.ErrorFlag());
    EXPECT_NE(sqlite3_get_autocommit(store.GisDb()->get_Db()), 0);
  }
}

class ProjectPoints : public ProjectStoreTest {};

TEST_F(ProjectPoints, WrittenAtTheIndexAndReplacedThere) {
  TPointXY a(1.5, -2.5);
  // The point is written owned by 0 at the store's point index, which then moves on to 1.
  store.WriteProjectPoint(a);
  EXPECT_EQ(store.ProjectPtIndex(), 1);
  ProjectStore again(&messenger);
  ASSERT_TRUE(again.SetDb(path));
  TPointXY b(3, 4);
  // A new store starts its index at 0, so b replaces a instead of adding a second row.
  again.WriteProjectPoint(b);
  EXPECT_EQ(reader.rows("SELECT * FROM PolygonPt"),
            (std::vector<SqlRow>{{Int(0), Int(0), Real(3), Real(4), Real(0), Int(0)}}));

  ProjectStore reading(&messenger);
  ASSERT_TRUE(reading.SetDb(path));
  TPointXY got(9, 9);
  // Each read takes the point at the current index and advances the index. The second read finds
  // nothing at index 1 and leaves `got` as it was, but it still moves the index to 2.
  EXPECT_TRUE(reading.ReadProjectPoint(&got));
  EXPECT_EQ(got.getX(), 3);
  EXPECT_EQ(got.getY(), 4);
  EXPECT_FALSE(reading.ReadProjectPoint(&got));  // index 1: none
  EXPECT_EQ(got.getX(), 3);
  EXPECT_EQ(reading.ProjectPtIndex(), 2);

  // Deleting point 0 empties PolygonPt.
  store.DeleteProjectPoint(0);
  EXPECT_EQ(reader.count("SELECT 1 FROM PolygonPt"), 0u);
  EXPECT_FALSE(store.ErrorFlag());
}

TEST_F(ProjectPoints, FailedWriteKeepsTheOldPoint) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<wuxtest::TestConnection>(const std::string&)> inject;
  };
  // Either another connection keeps a read transaction open, or an insert into PolygonPt raises an
  // error.
  const Case cases[] = {{"file read elsewhere",
                         [](const std::string& file) {
                           auto other = std::make_unique<wuxtest::TestConnection>(
                               file, wuxtest::TestConnection::Mode::ReadOnly);
                           other->run("Begin; Select count(*) From PolygonPt;");
                           return other;
                         }},
                        // Last: the trigger stays in the file.
                        {"insert raises", [](const std::string& file) {
                           wuxtest::RaiseOnInsert(file, "PolygonPt", 1);
                           return std::unique_ptr<wuxtest::TestConnection>();
                         }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sql("Delete From PolygonPt");
    // The old point (1, 2) at index 0 is restored before each case.
    Sql("Insert Into PolygonPt Values (0, 0, 1, 2, 0, 0)");
    ProjectStore again(&messenger);
    ASSERT_TRUE(again.SetDb(path));
    TPointXY b(3, 4);
    {
      auto held = c.inject(path);
      again.WriteProjectPoint(b);
      // The store must not leave a transaction open after the failure.
      EXPECT_TRUE(sqlite3_get_autocommit(again.GisDb()->get_Db()) != 0);
    }
    EXPECT_TRUE(again.ErrorFlag());
    // Only (1, 2) remains. A write that fails keeps the old point and adds nothing.
    EXPECT_EQ(reader.rows("SELECT X, Y FROM PolygonPt"), (std::vector<SqlRow>{{Real(1), Real(2)}}));
  }
}

}  // namespace
