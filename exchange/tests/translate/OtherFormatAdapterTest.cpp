/*
 * Exercises the GDAL-backed translation path, in which a TWuxOGR driver copies the layers of one
 * data type between vector files, or between a file and the GIS store. The driver is fed by a
 * recording interface that scripts file names, driver names, options and layer names. Helper
 * functions build GeoPackage, shapefile, GeoJSON, SQLite and CSV sources with GDAL, then read
 * results back as layer names, WKT or field values. Each fixture fills the interface fields first,
 * then calls set_DataType, SelectSource, SelectTarget and Translate in that order, after one Init
 * in setup. The last group feeds NaN or infinite coordinates and expects those features skipped,
 * with one message per layer, so that only finite numbers reach a recording target, a GeoPackage
 * or the GIS store.
 */
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GeometryTestUtils.h"
#include "OgrFiles.h"
#include "PointSettingsTest.h"
#include "RecordingAdapters.h"
#include "RecordingOGRintf.h"
#include "ScriptedUiUtils.h"
#include "StructureFiles.h"
#include "TWuxOGR.h"
#include "TWuxOGR_API.h"
#include "TWuxOGR_other.h"
#include "TempDir.h"
#include "WuxNumberText.h"
#include "WuxSpatial_Intf.h"

namespace {

using wuxtest::DataSetPtr;
using wuxtest::OpenVectorFile;

// Data-type numbers passed to set_DataType; the tests pair 0 with point layers, 1 with polygon
// layers and 2 with line layers.
constexpr int kPoints = 0;
constexpr int kPolygons = 1;
constexpr int kLines = 2;
// EPSG code of WGS 84 / UTM zone 33N, used to check that a layer's coordinate system survives a
// copy.
constexpr int kUtm33 = 32633;

const char* const kSquare = "POLYGON ((0 0,10 0,10 10,0 10,0 0))";
const char* const kPoint = "POINT (1 2)";
const char* const kLine = "LINESTRING (0 0,5 5,9 2)";

// With epsg 0 the layer gets no spatial reference at all; otherwise it gets one imported from that
// code. GDAL returns null when the driver refuses the layer, which AddShapes asserts on.
OGRLayer* AddLayer(GDALDataset& file, const char* name, OGRwkbGeometryType type, int epsg = 0) {
  OGRSpatialReference reference;
  if (epsg != 0) reference.importFromEPSG(epsg);
  return file.CreateLayer(name, epsg != 0 ? &reference : nullptr, type, nullptr);
}

// The ASSERT macros return only from this helper on failure; the calling test carries on unless it
// checks for a fatal failure itself.
void AddShapes(OGRLayer* layer, const std::vector<std::string>& wkts) {
  ASSERT_NE(layer, nullptr);
  for (const std::string& wkt : wkts) {
    OGRFeature feature(layer->GetLayerDefn());
    OGRGeometry* geometry = nullptr;
    ASSERT_EQ(OGRERR_NONE, OGRGeometryFactory::createFromWkt(wkt.c_str(), nullptr, &geometry));
    // SetGeometryDirectly hands the parsed geometry to the feature, which frees it together with
    // itself.
    feature.SetGeometryDirectly(geometry);
    ASSERT_EQ(OGRERR_NONE, layer->CreateFeature(&feature));
  }
}

std::vector<std::string> LayerNames(const std::string& path) {
  std::vector<std::string> names;
  DataSetPtr file = OpenVectorFile(path);
  // An unopenable file yields an empty list, so comparing it with the expected names fails instead
  // of dereferencing null.
  if (!file) return names;
  for (OGRLayer* layer : file->GetLayers()) names.push_back(layer->GetName());
  return names;
}

// The geometries of a layer as WKT, in reading order.
std::vector<std::string> Shapes(OGRLayer* layer) {
  std::vector<std::string> wkts;
  for (auto& feature : *layer) {
    OGRGeometry* geometry = feature->GetGeometryRef();
    // A feature without geometry gives an empty string, which keeps the positions in the list
    // aligned with the features.
    wkts.push_back(geometry != nullptr ? geometry->exportToWkt() : std::string());
  }
  return wkts;
}

// Five points in a new layer of the target adapter; beforeEnd runs before
// the layer ends.
void WritePoints(
    TWuxOGR_other& adapter, const char* name, const std::function<void()>& beforeEnd = [] {}) {
  // Reference here pairs with Release at the end; each OGRFeature built from the definition takes
  // its own reference, so the definition stays valid for the whole loop.
  OGRFeatureDefn* definition = new OGRFeatureDefn(name);
  definition->Reference();
  definition->SetGeomType(wkbPoint);
  // OnTargetLayer must come before any WriteFeature on the layer, and EndTargetLayer after the
  // last one.
  EXPECT_TRUE(adapter.OnTargetLayer(definition));
  for (int i = 0; i < 5; ++i) {
    OGRFeature feature(definition);
    OGRPoint point(i, i);
    feature.SetGeometry(&point);
    EXPECT_TRUE(adapter.WriteFeature(&feature)) << CPLGetLastErrorMsg();
  }
  // The hook runs while the layer is still open, letting a test look at the file before the
  // layer's features are committed.
  beforeEnd();
  adapter.EndTargetLayer();
  definition->Release();
}

// Fixture for file-to-file translations. Because intf is declared before driver, it is constructed
// first and destroyed last, so the driver holds a valid pointer for its whole life.
class OtherFormatAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override { driver.Init(); }

  // Selects source and target as other formats and translates; false when
  // either side was not selected.
  bool Translate(const std::string& source, const std::string& target,
                 const std::string& driverName, int dataType) {
    // Both sides use kind 4, and selection reads the file names and the driver name from intf, so
    // all of them are set before SelectSource.
    intf.sourceKind = 4;
    intf.targetKind = 4;
    intf.sourceFile = source;
    intf.targetFile = target;
    intf.driverName = driverName;
    driver.set_DataType(dataType);
    // Short-circuit: when the source can't be selected, SelectTarget never runs and no target is
    // created.
    if (driver.SelectSource() == nullptr || driver.SelectTarget() == nullptr) return false;
    return driver.Translate();
  }

  // Each test gets a fresh temporary folder for its sources and copies.
  wuxtest::TempDir dir;
  // Records every message box and prompt shown, and answers text prompts from a queue.
  wuxtest::ScriptedUiUtils ui;
  wuxtest::RecordingOGRintf intf;
  TWuxOGR driver{&intf};
};

// A point, a polygon and a line layer, in that order.
std::string MixedSource(const wuxtest::TempDir& dir) {
  // The three layers hold 2, 1 and 3 features, so the feature count of a copy also shows which
  // layer was taken.
  std::string path = dir.file("mixed.gpkg");
  DataSetPtr file = wuxtest::CreateVectorFile("GPKG", path);
  AddShapes(AddLayer(*file, "wells", wkbPoint), {kPoint, "POINT (3 4)"});
  AddShapes(AddLayer(*file, "parcels", wkbPolygon), {kSquare});
  AddShapes(AddLayer(*file, "roads", wkbLineString), {kLine, kLine, kLine});
  return path;
}

// One source serves all three data types; each copy must contain exactly the one matching layer,
// with all of its features.
TEST_F(OtherFormatAdapterTest, CopiesOnlyTheLayersOfTheDataType) {
  struct Case {
    int dataType;
    const char* layer;
    GIntBig features;
  };
  const std::string source = MixedSource(dir);
  for (const Case& c :
       {Case{kPoints, "wells", 2}, Case{kPolygons, "parcels", 1}, Case{kLines, "roads", 3}}) {
    SCOPED_TRACE(c.layer);
    const std::string target = dir.file(std::string(c.layer) + ".gpkg");
    // Clearing the records keeps the single prompt of this case apart from those of earlier cases.
    ui.clear();
    ASSERT_TRUE(Translate(source, target, "GPKG", c.dataType));

    EXPECT_EQ(LayerNames(target), std::vector<std::string>{c.layer});
    DataSetPtr copy = OpenVectorFile(target);
    EXPECT_EQ(copy->GetLayer(0)->GetFeatureCount(), c.features);
    // The layer name was asked once, with an empty caption.
    ASSERT_EQ(ui.records().size(), 1u);
    EXPECT_EQ(ui.records()[0].text, "Enter layer name:");
    EXPECT_EQ(ui.records()[0].caption, "");
  }
  // The file prompts are checked once, after the loop, on the first recorded call of each kind.
  EXPECT_EQ(intf.callsOf("SourceFile")[0].text, "Select Source File");
  EXPECT_EQ(intf.callsOf("SourceFile")[0].caption, "");
  EXPECT_EQ(intf.callsOf("TargetFile")[0].text, "Select Target File");
  EXPECT_EQ(intf.callsOf("TargetFile")[0].caption, "");
}

// Each case gives a source holding nothing of the requested type: an SQLite file without layers,
// or a single layer of another geometry. ProcessData still returns true and shows exactly one
// message.
TEST_F(OtherFormatAdapterTest, WithoutFittingLayerShowsItsMessageAndStaysTrue) {
  struct Case {
    const char* name;
    const char* driverName;
    const char* file;
    OGRwkbGeometryType layerType;  // wkbNone: no layer
    const char* wkt;
    int dataType;
  };
  for (const Case& c :
       {Case{"no layers", "SQLite", "empty.sqlite", wkbNone, nullptr, kPolygons},
        Case{"points read as polygons", "GPKG", "points.gpkg", wkbPoint, kPoint, kPolygons},
        Case{"polygons read as lines", "GPKG", "squares.gpkg", wkbPolygon, kSquare, kLines}}) {
    SCOPED_TRACE(c.name);
    const std::string source = dir.file(c.file);
    {
      DataSetPtr file = wuxtest::CreateVectorFile(c.driverName, source);
      ASSERT_TRUE(file);
      if (c.layerType != wkbNone) AddShapes(AddLayer(*file, "only", c.layerType), {c.wkt});
    }
    // Clearing intf drops the recorded messages of the previous case, so exactly one is expected
    // each time.
    intf.clear();
    intf.sourceKind = 4;
    intf.sourceFile = source;
    driver.set_DataType(c.dataType);
    TWuxOGR_target* adapter = driver.SelectSource();
    ASSERT_NE(adapter, nullptr);

    EXPECT_TRUE(adapter->ProcessData());
    EXPECT_EQ(intf.textsOf("Message"),
              std::vector<std::string>{"No such geometric features found.\r"});
  }
}

TEST_F(OtherFormatAdapterTest, FailedSelectionsShowTheirMessages) {
  struct Case {
    const char* name;
    bool forSource;
    const char* driverName;
    const char* file;
    std::vector<std::string> messages;
  };
  // Only the missing source and the empty driver name show an OK message; an unknown driver and an
  // empty target path fail without one.
  const std::vector<Case> cases = {
      {"missing source", true, "", "missing.gpkg", {"Data source not found"}},
      {"empty driver name", false, "", "out.gpkg", {"No OGR File Type selected, aborting."}},
      {"unknown driver", false, "NoSuchFormat", "out.gpkg", {}},
      {"no target path", false, "GPKG", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.clear();
    intf.sourceKind = 4;
    intf.targetKind = 4;
    intf.driverName = c.driverName;
    // An empty name stays empty instead of becoming the temp folder itself, so the last case
    // really passes no path.
    const std::string path = std::string(c.file).empty() ? "" : dir.file(c.file);
    intf.sourceFile = path;
    intf.targetFile = path;

    // Only the side under test is selected, and it must come back null.
    EXPECT_EQ(c.forSource ? driver.SelectSource() : driver.SelectTarget(), nullptr);
    EXPECT_EQ(ui.textsOf(wuxtest::ScriptedUiUtils::Kind::Ok), c.messages);
    for (const auto& record : ui.records()) EXPECT_EQ(record.caption, "");
    // The failed selection must not have created anything at the path.
    if (!path.empty()) {
      EXPECT_FALSE(std::filesystem::exists(path));
    }
  }
}

TEST_F(OtherFormatAdapterTest, OptionsBeyondTheArrayDoNotReachGdal) {
  // Nine options GeoPackage does not know, a tenth that leaves out its
  // feature-count table, and an eleventh and twelfth that would make the
  // file an older version.
  for (int i = 1; i <= 9; ++i) intf.options.push_back("UNUSED_" + std::to_string(i) + "=1");
  intf.options.push_back("ADD_GPKG_OGR_CONTENTS=NO");
  intf.options.push_back("VERSION=1.0");
  intf.options.push_back("VERSION=1.1");
  intf.targetFile = dir.file("options.gpkg");
  {
    TWuxOGR_other adapter(&driver);
    adapter.set_Driver("GPKG");
    ASSERT_TRUE(adapter.OpenTarget());
    WritePoints(adapter, "points");
    EXPECT_TRUE(adapter.FinishTarget());
  }
  // The interface reports 11 options although 12 were queued. The checks below show that the tenth
  // reached GDAL while neither version option took effect.
  EXPECT_EQ(intf.textsOf("OptionStrings"), std::vector<std::string>{"11"});

  DataSetPtr file = OpenVectorFile(intf.targetFile);
  ASSERT_TRUE(file);
  // Runs a query expected to yield one row and returns its first column as a 64-bit integer; both
  // queries below always give one row.
  auto single = [&](const char* sql) {
    OGRLayer* result = file->ExecuteSQL(sql, nullptr, nullptr);
    std::unique_ptr<OGRFeature> row(result->GetNextFeature());
    GIntBig value = row->GetFieldAsInteger64(0);
    file->ReleaseResultSet(result);
    return value;
  };
  // No such table means the tenth option was passed on to the driver.
  EXPECT_EQ(single("SELECT count(*) FROM sqlite_master WHERE name = 'gpkg_ogr_contents'"), 0);
  EXPECT_EQ(single("PRAGMA application_id"), 0x47504B47);  // "GPKG", not version 1.0's "GP10"
}

// Five features with one field of each common type.
std::string AttributeSource(const wuxtest::TempDir& dir) {
  // Each field type is filled with values chosen so that a narrowing copy would show.
  std::string path = dir.file("attributes.gpkg");
  DataSetPtr file = wuxtest::CreateVectorFile("GPKG", path);
  OGRLayer* layer = AddLayer(*file, "sites", wkbPoint);
  for (auto [name, type] : std::vector<std::pair<const char*, OGRFieldType>>{{"Name", OFTString},
                                                                             {"Count", OFTInteger},
                                                                             {"Big", OFTInteger64},
                                                                             {"Ratio", OFTReal},
                                                                             {"Day", OFTDate}}) {
    OGRFieldDefn field(name, type);
    EXPECT_EQ(OGRERR_NONE, layer->CreateField(&field));
  }
  for (int i = 1; i <= 5; ++i) {
    OGRFeature feature(layer->GetLayerDefn());
    feature.SetField("Name", ("site " + std::to_string(i)).c_str());
    feature.SetField("Count", i * 10);
    // i shifted by 40 bits lies past the 32-bit range; for i = 1 it is 1099511627776, so a copy
    // that kept only 32 bits would lose it.
    feature.SetField("Big", static_cast<GIntBig>(i) << 40);
    // Quarters such as 0.25 and 0.5 are exact in binary, so the reals can be compared without
    // rounding slack.
    feature.SetField("Ratio", i / 4.0);
    feature.SetField("Day", 2024, 1, i);
    OGRPoint point(i, -i);
    feature.SetGeometry(&point);
    EXPECT_EQ(OGRERR_NONE, layer->CreateFeature(&feature));
  }
  return path;
}

// Field names, their count and all five features must survive in each format; field types are
// compared for GeoPackage only.
TEST_F(OtherFormatAdapterTest, KeepsFieldsAndEveryFeature) {
  struct Case {
    const char* driverName;
    const char* target;
    const char* layer;
    bool keepsTypes;  // a shapefile knows fewer field types
  };
  const std::string source = AttributeSource(dir);
  for (const Case& c :
       {Case{"GPKG", "out.gpkg", "sites", true}, Case{"GeoJSON", "out.geojson", "sites", false},
        Case{"ESRI Shapefile", "shapes", "sites", false}}) {
    SCOPED_TRACE(c.driverName);
    ASSERT_TRUE(Translate(source, dir.file(c.target), c.driverName, kPoints));

    DataSetPtr original = OpenVectorFile(source);
    DataSetPtr copy = OpenVectorFile(dir.file(c.target));
    ASSERT_TRUE(copy);
    OGRLayer* from = original->GetLayer(0);
    OGRLayer* to = copy->GetLayerByName(c.layer);
    ASSERT_NE(to, nullptr);
    OGRFeatureDefn* fromDefn = from->GetLayerDefn();
    OGRFeatureDefn* toDefn = to->GetLayerDefn();
    ASSERT_EQ(toDefn->GetFieldCount(), fromDefn->GetFieldCount());
    for (int i = 0; i < fromDefn->GetFieldCount(); ++i) {
      EXPECT_STREQ(toDefn->GetFieldDefn(i)->GetNameRef(), fromDefn->GetFieldDefn(i)->GetNameRef());
      if (c.keepsTypes) {
        EXPECT_EQ(toDefn->GetFieldDefn(i)->GetType(), fromDefn->GetFieldDefn(i)->GetType());
      }
    }
    EXPECT_EQ(to->GetFeatureCount(), 5);
    EXPECT_EQ(Shapes(to), Shapes(from));
    // Shapes read both layers to their end, so reading restarts before the features are stepped
    // through side by side.
    to->ResetReading();
    from->ResetReading();
    for (int i = 1; i <= 5; ++i) {
      std::unique_ptr<OGRFeature> a(from->GetNextFeature());
      std::unique_ptr<OGRFeature> b(to->GetNextFeature());
      ASSERT_TRUE(a && b);
      EXPECT_STREQ(b->GetFieldAsString("Name"), a->GetFieldAsString("Name"));
      EXPECT_EQ(b->GetFieldAsInteger("Count"), a->GetFieldAsInteger("Count"));
      EXPECT_EQ(b->GetFieldAsInteger64("Big"), a->GetFieldAsInteger64("Big"));
      EXPECT_DOUBLE_EQ(b->GetFieldAsDouble("Ratio"), a->GetFieldAsDouble("Ratio"));
    }
  }
}

// Each format names its geometry column its own way, or not at all.
TEST_F(OtherFormatAdapterTest, FeaturesOfEveryFormatReachTheTarget) {
  // Five polygons, one of them with a hole. The expected WKT is read back from the source file
  // rather than taken from these strings, so any rewriting a format applies on storage does not
  // break the comparison.
  const std::vector<std::string> squares = {
      kSquare, "POLYGON ((20 0,30 0,30 10,20 0))", "POLYGON ((0 20,10 20,10 30,0 20))",
      "POLYGON ((40 40,50 40,50 50,40 50,40 40),(42 42,44 42,44 44,42 42))",
      "POLYGON ((60 0,70 0,70 10,60 0))"};
  struct Case {
    const char* driverName;
    const char* source;
  };
  for (const Case& c : {Case{"GeoJSON", "in.geojson"}, Case{"ESRI Shapefile", "in_shapes"},
                        Case{"GPKG", "in.gpkg"}}) {
    SCOPED_TRACE(c.driverName);
    const std::string source = dir.file(c.source);
    {
      DataSetPtr file = wuxtest::CreateVectorFile(c.driverName, source);
      AddShapes(AddLayer(*file, "squares", wkbPolygon), squares);
    }
    // The copy is named after its source, such as in_shapes.gpkg, so no case overwrites another.
    const std::string target = dir.file(std::string(c.source) + ".gpkg");
    ASSERT_TRUE(Translate(source, target, "GPKG", kPolygons));

    DataSetPtr copy = OpenVectorFile(target);
    ASSERT_TRUE(copy);
    // The copy is looked up by the source layer's name, which holds whatever the format calls its
    // geometry column.
    OGRLayer* layer = copy->GetLayerByName("squares");
    ASSERT_NE(layer, nullptr);
    DataSetPtr original = OpenVectorFile(source);
    EXPECT_EQ(Shapes(layer), Shapes(original->GetLayer(0)));
    EXPECT_EQ(layer->GetFeatureCount(), 5);
  }
}

TEST_F(OtherFormatAdapterTest, TargetLayerCarriesTheSourceCoordinateSystem) {
  const std::string source = dir.file("utm.gpkg");
  {
    DataSetPtr file = wuxtest::CreateVectorFile("GPKG", source);
    AddShapes(AddLayer(*file, "parcels", wkbPolygon, kUtm33), {kSquare});
  }
  // Reference system for IsSame, which compares systems by meaning and not by the text a format
  // stores.
  OGRSpatialReference utm;
  utm.importFromEPSG(kUtm33);
  struct Case {
    const char* driverName;
    const char* target;
    const char* layer;
  };
  for (const Case& c :
       {Case{"GPKG", "crs.gpkg", "parcels"}, Case{"ESRI Shapefile", "crs_shapes", "parcels"},
        Case{"GeoJSON", "crs.geojson", "parcels"}}) {
    SCOPED_TRACE(c.driverName);
    const std::string target = dir.file(c.target);
    ASSERT_TRUE(Translate(source, target, c.driverName, kPolygons));
    {
      DataSetPtr copy = OpenVectorFile(target);
      ASSERT_TRUE(copy);
      const OGRSpatialReference* written = copy->GetLayerByName(c.layer)->GetSpatialRef();
      ASSERT_NE(written, nullptr);
      EXPECT_TRUE(written->IsSame(&utm));
    }

    // Read back: the copy as a source offers the same system.
    intf.sourceFile = target;
    TWuxOGR_target* reread = driver.SelectSource();
    ASSERT_NE(reread, nullptr);
    OGRSpatialReference offered;
    // SourceCRS returns text that SetFromUserInput must parse back into the same system.
    ASSERT_EQ(OGRERR_NONE, offered.SetFromUserInput(reread->SourceCRS().c_str()));
    EXPECT_TRUE(offered.IsSame(&utm));
  }
}

// The adapter with the layer it writes in reach.
class InspectedAdapter : public TWuxOGR_other {
 public:
  using TWuxOGR_other::TWuxOGR_other;
  // Gives tests the protected targetLayer member as set by OnTargetLayer.
  OGRLayer* layer() { return targetLayer; }
};

// The coordinate-system text of a target layer comes from the source's
// data: it is read as a system and never as the name of a file to open.
TEST_F(OtherFormatAdapterTest, TargetLayerIsMadeWithTheGivenSystemAndFields) {
  // The full WKT of WGS 84 is built at run time, so that a complete WKT text is tried alongside an
  // authority code.
  OGRSpatialReference wgs84;
  wgs84.importFromEPSG(4326);
  char* wkt = nullptr;
  wgs84.exportToWkt(&wkt);
  const std::string wgs84Text = wkt;
  CPLFree(wkt);
  // Writing a shapefile with a UTM 33N layer leaves a real .prj file. The assertion below makes
  // sure it exists, so a null system in the last case comes from how the text is read and not from
  // a missing file.
  const std::string prjFile = dir.file("system.prj");
  {
    DataSetPtr file = wuxtest::CreateVectorFile("ESRI Shapefile", dir.file("system.shp"));
    AddLayer(*file, "system", wkbPoint, kUtm33);
  }
  ASSERT_TRUE(std::filesystem::exists(prjFile));
  struct Case {
    std::string text;
    const char* authorityCode;  // null: the layer has no system
  };
  // An empty text, an unreadable text and a file path each give a layer with no system at all.
  const std::vector<Case> cases = {{"EPSG:32633", "32633"},
                                   {wgs84Text, "4326"},
                                   {"", nullptr},
                                   {"no such system", nullptr},
                                   {prjFile, nullptr}};

  // One definition serves every case; each OnTargetLayer must copy its geometry type and all three
  // fields.
  OGRFeatureDefn* definition = new OGRFeatureDefn("sites");
  definition->Reference();
  definition->SetGeomType(wkbMultiPoint);
  for (auto [name, type] : std::vector<std::pair<const char*, OGRFieldType>>{
           {"Name", OFTString}, {"Count", OFTInteger}, {"Ratio", OFTReal}}) {
    OGRFieldDefn field(name, type);
    definition->AddFieldDefn(&field);
  }
  // The Memory driver writes nothing to disk, so the target name serves only as a label.
  intf.targetFile = "in memory";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    // A fresh adapter per case, so every layer is made in a new data source.
    InspectedAdapter adapter(&driver);
    adapter.set_Driver("Memory");
    ASSERT_TRUE(adapter.OpenTarget());
    // The system text is set after OpenTarget and before OnTargetLayer, which is when the layer is
    // created.
    adapter.set_TargetCRSstr(c.text);
    ASSERT_TRUE(adapter.OnTargetLayer(definition));

    OGRLayer* layer = adapter.layer();
    EXPECT_EQ(layer->GetGeomType(), wkbMultiPoint);
    OGRFeatureDefn* made = layer->GetLayerDefn();
    ASSERT_EQ(made->GetFieldCount(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_STREQ(made->GetFieldDefn(i)->GetNameRef(), definition->GetFieldDefn(i)->GetNameRef());
      EXPECT_EQ(made->GetFieldDefn(i)->GetType(), definition->GetFieldDefn(i)->GetType());
    }
    const OGRSpatialReference* system = layer->GetSpatialRef();
    if (c.authorityCode == nullptr) {
      EXPECT_EQ(system, nullptr);
    } else {
      ASSERT_NE(system, nullptr);
      EXPECT_STREQ(system->GetAuthorityCode(nullptr), c.authorityCode);
    }
    // The layer is ended before FinishTarget, in the same order as in WritePoints.
    adapter.EndTargetLayer();
    EXPECT_TRUE(adapter.FinishTarget());
  }
  definition->Release();
}

// A target layer's features reach the file when the layer ends, all at
// once: another reader sees none of them before.
TEST_F(OtherFormatAdapterTest, EachTargetLayerIsOneTransaction) {
  intf.targetFile = dir.file("batch.gpkg");
  TWuxOGR_other adapter(&driver);
  adapter.set_Driver("GPKG");
  ASSERT_TRUE(adapter.OpenTarget());
  // Opens its own handle on each call, so it sees only committed rows; it returns 0 while the
  // layer does not exist yet.
  auto rowsSeenByAnotherReader = [&](const char* layerName) -> GIntBig {
    DataSetPtr reader = OpenVectorFile(intf.targetFile);
    OGRLayer* layer = reader ? reader->GetLayerByName(layerName) : nullptr;
    return layer != nullptr ? layer->GetFeatureCount() : 0;
  };
  for (const char* name : {"first", "second"}) {
    SCOPED_TRACE(name);
    // While the layer is still open, another reader sees none of its five points.
    WritePoints(adapter, name, [&] { EXPECT_EQ(rowsSeenByAnotherReader(name), 0); });
    // Once EndTargetLayer has run, all five are visible, and the same holds again for the second
    // layer.
    EXPECT_EQ(rowsSeenByAnotherReader(name), 5);
  }
  EXPECT_TRUE(adapter.FinishTarget());
}

// A polygon layer whose second feature is a line: a polygon shapefile
// refuses it.
TEST_F(OtherFormatAdapterTest, FailedLayerCopyMakesTheSourceFail) {
  const std::string source = dir.file("flawed.gpkg");
  {
    DataSetPtr file = wuxtest::CreateVectorFile("GPKG", source);
    // The line sits between two squares, so the refusal comes in the middle of the layer.
    AddShapes(AddLayer(*file, "flawed", wkbPolygon), {kSquare, kLine, kSquare});
    AddShapes(AddLayer(*file, "sound", wkbPolygon), {kSquare, kSquare});
  }
  intf.sourceKind = 4;
  intf.targetKind = 4;
  intf.sourceFile = source;
  // A path without an extension: the shapefile driver makes a folder with one shapefile per layer.
  intf.targetFile = dir.file("refusing");
  intf.driverName = "ESRI Shapefile";
  driver.set_DataType(kPolygons);
  ASSERT_NE(driver.SelectSource(), nullptr);
  ASSERT_NE(driver.SelectTarget(), nullptr);

  // ProcessData is called directly instead of Translate, so FinishTarget can be checked on its
  // own. It returns false because one feature was refused, yet no message is shown.
  EXPECT_FALSE(driver.Source()->ProcessData());
  EXPECT_TRUE(intf.textsOf("Message").empty());
  EXPECT_TRUE(driver.Target()->FinishTarget());
  // The copy went on after the failed layer.
  DataSetPtr copy = OpenVectorFile(dir.file("refusing"));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetLayerByName("sound")->GetFeatureCount(), 2);
  // The flawed layer keeps its two squares: only the line is missing.
  EXPECT_EQ(copy->GetLayerByName("flawed")->GetFeatureCount(), 2);
}

// The files under root, relative to it; a shapefile's side files (.prj,
// .cpg) left out.
std::set<std::string> FilesUnder(const std::filesystem::path& root) {
  std::set<std::string> files;
  // Only regular files are listed, never folders; the paths are relative to root, such as
  // out/escape.csv.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && extension != ".prj" && extension != ".cpg") {
      files.insert(entry.path().lexically_relative(root).string());
    }
  }
  return files;
}

// Drivers that write each layer as files named after it into the target
// folder; left to itself, the text one puts "../name" beside the folder.
TEST_F(OtherFormatAdapterTest, LayerNamesStayInsideTheTargetFolder) {
  struct Case {
    const char* typed;
    const char* layer;  // the layer's file name in the folder; empty: no layer
  };
  struct Format {
    const char* driverName;
    std::vector<const char*> extensions;
  };
  const std::string source = dir.file("one.gpkg");
  {
    DataSetPtr file = wuxtest::CreateVectorFile("GPKG", source);
    AddShapes(AddLayer(*file, "one", wkbPolygon), {kSquare});
  }
  // Path separators and leading dots are stripped from the typed name: "/tmp/absolute" becomes
  // tmpabsolute and ".hidden" becomes hidden, while inner dots as in a..b stay. ".." alone leaves
  // nothing, and then no layer file is written.
  const std::vector<Case> cases = {
      {"../escape", "escape"},
      {"..\\..\\up", "up"},
      {"/tmp/absolute", "tmpabsolute"},
      {".hidden", "hidden"},
      {"sub/dir", "subdir"},
      {"a..b", "a..b"},
      {"..", ""},
  };
  // Each format lists the files it writes per layer; side files are filtered out by FilesUnder.
  const std::vector<Format> formats = {{"CSV", {".csv"}},
                                       {"ESRI Shapefile", {".dbf", ".shp", ".shx"}}};
  for (const Format& format : formats) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(format.driverName) + ": " + c.typed);
      // A new parent folder per case, so any file escaping the target folder shows up as an extra
      // entry in the listing.
      wuxtest::TempDir parent;
      // The queued text answers the prompt for the layer name.
      ui.QueueText(c.typed);
      // The result is not asserted; only what ends up on disk is compared.
      Translate(source, parent.file("out"), format.driverName, kPolygons);
      EXPECT_TRUE(ui.allAnswersUsed());

      std::set<std::string> expected;
      // An empty expected name means no file at all may appear under the parent.
      if (*c.layer != '\0') {
        for (const char* extension : format.extensions) {
          expected.insert(std::string("out/") + c.layer + extension);
        }
      }
      EXPECT_EQ(FilesUnder(parent.path()), expected);
    }
  }
}

TEST_F(OtherFormatAdapterTest, LayerNamesOfSingleFileTargetsStayAsTyped) {
  const std::string source = dir.file("one.gpkg");
  {
    DataSetPtr file = wuxtest::CreateVectorFile("GPKG", source);
    AddShapes(AddLayer(*file, "one", wkbPolygon), {kSquare});
  }
  ui.QueueText("../kept/as typed");
  ASSERT_TRUE(Translate(source, dir.file("named.geojson"), "GeoJSON", kPolygons));
  // A GeoJSON file holds its layer inside itself, so the typed name is stored unchanged,
  // separators and dots included.
  EXPECT_EQ(LayerNames(dir.file("named.geojson")), std::vector<std::string>{"../kept/as typed"});
}

TEST_F(OtherFormatAdapterTest, ReadsMultiLineAnd3DSources) {
  struct Case {
    const char* layer;
    OGRwkbGeometryType type;
    std::vector<std::string> wkts;
  };
  const std::vector<Case> cases = {
      {"multi",
       wkbMultiLineString,
       {"MULTILINESTRING ((0 0,1 1),(2 2,3 3,4 2))", "MULTILINESTRING ((5 5,6 6))"}},
      {"lines3d", wkbLineString25D, {"LINESTRING Z (0 0 1,1 1 2,2 0 3)"}},
      {"multi3d", wkbMultiLineString25D, {"MULTILINESTRING Z ((0 0 1,1 1 2),(3 3 3,4 4 4))"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    const std::string source = dir.file(std::string(c.layer) + ".gpkg");
    {
      DataSetPtr file = wuxtest::CreateVectorFile("GPKG", source);
      AddShapes(AddLayer(*file, c.layer, c.type), c.wkts);
    }
    const std::string target = dir.file(std::string(c.layer) + "_copy.gpkg");
    // All three geometry types are read under the lines data type.
    ASSERT_TRUE(Translate(source, target, "GPKG", kLines));

    DataSetPtr copy = OpenVectorFile(target);
    ASSERT_TRUE(copy);
    OGRLayer* layer = copy->GetLayerByName(c.layer);
    ASSERT_NE(layer, nullptr);
    // The copy keeps the multi and 3D type of its layer rather than flattening it.
    EXPECT_EQ(layer->GetGeomType(), c.type);
    std::vector<std::string> expected;
    // The expected text comes from GDAL's own round trip of each WKT, so the comparison does not
    // depend on how Z coordinates are spelled.
    for (const std::string& wkt : c.wkts) {
      OGRGeometry* geometry = nullptr;
      OGRGeometryFactory::createFromWkt(wkt.c_str(), nullptr, &geometry);
      expected.push_back(geometry->exportToWkt());
      OGRGeometryFactory::destroyGeometry(geometry);
    }
    EXPECT_EQ(Shapes(layer), expected);
  }
}

// GIS store -> GeoPackage -> GIS store.
class GisStoreRoundTrip : public wuxtest::PointSettingsTest {
 protected:
  // Both stores receive the structure file before Init, and every test starts from that state.
  GisStoreRoundTrip() {
    for (const wuxtest::TempDir* store : {&first, &second}) {
      wuxtest::CopyStructureFile(*store, wuxtest::kGisStructure);
    }
    driver.Init();
  }

  bool Translate(int sourceKind, int targetKind, const wuxtest::TempDir& store) {
    intf.sourceKind = sourceKind;
    intf.targetKind = targetKind;
    // directory names the store used by whichever side of the translation is the GIS store.
    intf.directory = store.path().string();
    driver.set_DataType(kPolygons);
    return driver.SelectSource() != nullptr && driver.SelectTarget() != nullptr &&
           driver.Translate();
  }

  // first is written by the API, second receives the copy back, and files holds the GeoPackage in
  // between.
  wuxtest::TempDir first;
  wuxtest::TempDir second;
  wuxtest::TempDir files;
  wuxtest::ScriptedUiUtils ui;
  wuxtest::RecordingOGRintf intf;
  TWuxOGR driver{&intf};
};

// A polygon as the GIS store keeps it: its ID, the outline vertices, and the vertices of each
// hole. == compares all three.
struct StoredPolygon {
  std::string id;
  wuxtest::Pts outline;
  std::vector<wuxtest::Pts> holes;
  bool operator==(const StoredPolygon& other) const {
    return id == other.id && outline == other.outline && holes == other.holes;
  }
};

// gtest prints this summary in failure messages instead of raw bytes.
void PrintTo(const StoredPolygon& polygon, std::ostream* out) {
  *out << polygon.id << ": " << polygon.outline.size() << " vertices, " << polygon.holes.size()
       << " holes";
}

// Walks the group's polygons in navigator order, then each polygon's exclude list for its holes.
std::vector<StoredPolygon> Polygons(TPolyGroup_gis* group) {
  std::vector<StoredPolygon> polygons;
  auto* nav = group->PolyNav();
  for (TGisPolygon0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p)) {
    StoredPolygon polygon{p->PolyID(), wuxtest::Coords(*p), {}};
    auto* holes = p->ExcludePolys();
    for (TGisPolygon0* h = holes->GetFirst(); h != nullptr; h = holes->GetNext(h)) {
      polygon.holes.push_back(wuxtest::Coords(*h));
    }
    polygons.push_back(polygon);
  }
  return polygons;
}

TEST_F(GisStoreRoundTrip, PolygonsKeepEveryHoleAndVertex) {
  // Each outline lists its vertices once, without repeating the first. A has two holes, B none and
  // C one, which gives the counts 2, 0 and 1 checked in the GeoPackage.
  const std::vector<StoredPolygon> parcels = {
      {"A",
       {{0, 0}, {0, 10}, {10, 10}, {10, 0}},
       {{{1, 1}, {1, 2}, {2, 2}, {2, 1}}, {{5, 5}, {5, 7}, {7, 7}}}},
      {"B", {{20, 0}, {20, 10}, {25, 14}, {30, 10}, {30, 0}}, {}},
      {"C",
       {{40, 0}, {40, 9}, {44, 12}, {48, 12}, {52, 9}, {52, 0}},
       {{{42, 2}, {42, 6}, {46, 8}, {50, 6}, {50, 2}}}},
  };
  {
    std::unique_ptr<TWuxOGR_API0> writer(Create_WuxOgrApi());
    TPolyGroup_gis* group = writer->PolyGroup();
    group->set_id("Parcels");
    for (const StoredPolygon& parcel : parcels) {
      TGisPolygon0* polygon = Create_GisPolygon(nullptr, true);
      wuxtest::AddAll(*polygon, parcel.outline);
      for (const wuxtest::Pts& hole : parcel.holes) {
        TGisPolygon0* ring = Create_GisPolygon(nullptr, true);
        wuxtest::AddAll(*ring, hole);
        // Holes are attached to their polygon as exclude polygons, each built just like an
        // outline.
        polygon->AddExcludePoly(ring, "");
      }
      ASSERT_TRUE(group->AddPoly(polygon, parcel.id));
    }
    // The writer's scope ends right after this call, so the store is complete before it is read.
    ASSERT_TRUE(writer->WriteWuxData(TWuxOGR_API0::ftGisStore, first.path().string(), gdtPolygons));
  }

  // groupName picks which group of the store is translated.
  intf.groupName = "Parcels";
  intf.driverName = "GPKG";
  intf.targetFile = files.file("parcels.gpkg");
  ASSERT_TRUE(Translate(TWuxOGR_API0::ftGisStore, 4, first));
  {
    DataSetPtr copy = OpenVectorFile(intf.targetFile);
    ASSERT_TRUE(copy);
    OGRLayer* layer = copy->GetLayerByName("Parcels");
    ASSERT_NE(layer, nullptr);
    std::vector<int> holes;
    for (auto& feature : *layer) {
      holes.push_back(feature->GetGeometryRef()->toPolygon()->getNumInteriorRings());
    }
    EXPECT_EQ(holes, (std::vector<int>{2, 0, 1}));
  }

  // The GeoPackage just written becomes the source of the return trip.
  intf.sourceFile = intf.targetFile;
  ASSERT_TRUE(Translate(4, TWuxOGR_API0::ftGisStore, second));
  std::unique_ptr<TWuxOGR_API0> reader(Create_WuxOgrApi());
  // The cast reaches set_GroupName, which is called on TWuxOGR_API rather than on the base
  // interface.
  static_cast<TWuxOGR_API*>(reader.get())->set_GroupName("Parcels");
  ASSERT_TRUE(
      reader->ReadWuxData(TWuxOGR_API0::ftGisStore, second.path().string(), gdtPolygons, true));
  // After both trips the store must hold the same IDs, vertices and holes, in the same order.
  EXPECT_EQ(Polygons(reader->PolyGroup()), parcels);
}

// ---------------------------------------------------------------------------
// Features whose coordinates are not finite numbers.

using GeometryPtr = std::unique_ptr<OGRGeometry>;

// Bad coordinate values; any arithmetic with them, such as at + kNan, stays non-finite.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A ring or line through the points, closed when closed is true.
template <class Curve>
Curve* Through(const std::vector<std::pair<double, double>>& points, bool closed) {
  // The caller owns the new curve; closeRings repeats the first point at the end of a ring.
  auto* curve = new Curve();
  for (const auto& [x, y] : points) curve->addPoint(x, y);
  if (closed) curve->closeRings();
  return curve;
}

// A square of side 10 at (at, 0) with a square hole: a bad coordinate
// (x and y) in its outline's second vertex or in its hole's.
GeometryPtr Parcel(double at, std::pair<double, double> outlineVertex = {10, 0},
                   std::pair<double, double> holeVertex = {4, 2}) {
  // With the defaults, the outline is (at,0), (at+10,0), (at+10,10), (at,10) and the hole is
  // (at+2,2), (at+4,2), (at+4,4). A bad pair replaces only the second vertex, offset by at in x
  // but not in y, so Parcel(20, {kNan, 0}) puts (NaN, 0) there.
  auto polygon = std::make_unique<OGRPolygon>();
  polygon->addRingDirectly(Through<OGRLinearRing>(
      {{at, 0}, {at + outlineVertex.first, outlineVertex.second}, {at + 10, 10}, {at, 10}}, true));
  polygon->addRingDirectly(Through<OGRLinearRing>(
      {{at + 2, 2}, {at + holeVertex.first, holeVertex.second}, {at + 4, 4}}, true));
  return polygon;
}

GeometryPtr Road(double at, std::pair<double, double> middle = {5, 5}) {
  // Three vertices, (at,0), (at+5,5) and (at+9,2) by default; the middle one carries any bad
  // value, so Road(40, {kInf, 1}) has (inf, 1) there.
  return GeometryPtr(
      Through<OGRLineString>({{at, 0}, {at + middle.first, middle.second}, {at + 9, 2}}, false));
}

GeometryPtr Well(double x, double y) {
  return std::make_unique<OGRPoint>(x, y);
}

// A layer of the geometries in the order given, each with its number (from
// 1) in the text field "ID".
void AddNumbered(GDALDataset& file, const char* name, OGRwkbGeometryType type,
                 const std::vector<GeometryPtr>& geometries) {
  // IDs are text fields, so the formats read them back as strings and ReceivedIds can compare them
  // directly.
  OGRLayer* layer = AddLayer(file, name, type);
  ASSERT_NE(layer, nullptr);
  OGRFieldDefn id("ID", OFTString);
  ASSERT_EQ(OGRERR_NONE, layer->CreateField(&id));
  int number = 0;
  for (const GeometryPtr& geometry : geometries) {
    OGRFeature feature(layer->GetLayerDefn());
    // The pre-increment numbers the first geometry 1.
    feature.SetField("ID", std::to_string(++number).c_str());
    feature.SetGeometry(geometry.get());
    ASSERT_EQ(OGRERR_NONE, layer->CreateFeature(&feature));
  }
}

std::string SkippedMessage(int count, const std::string& layer) {
  // SkippedMessage(2, "roads") gives "2 features of layer roads skipped: a coordinate is not a
  // finite number\r"; the singular is used only for a count of exactly 1.
  return std::to_string(count) + (count == 1 ? " feature" : " features") + " of layer " + layer +
         " skipped: a coordinate is not a finite number\r";
}

// The numbers of the text after "OnVertex " or "OnPoint " of the calls.
std::vector<double> HookNumbers(const wuxtest::TargetLog& log) {
  std::vector<double> numbers;
  for (const std::string& call : log.calls) {
    // rfind at position 0 tests for a prefix; all other logged calls are passed over.
    if (call.rfind("OnVertex ", 0) != 0 && call.rfind("OnPoint ", 0) != 0) continue;
    // Everything after the first space is split on whitespace, so "OnVertex 1 2" yields 1 and 2.
    std::istringstream text(call.substr(call.find(' ') + 1));
    std::string word;
    while (text >> word) numbers.push_back(StrToD(word));
  }
  return numbers;
}

// An empty list counts as finite, which is why the bad-feature test also requires the list to be
// non-empty.
bool AllFinite(const std::vector<double>& numbers) {
  for (double n : numbers) {
    if (!std::isfinite(n)) return false;
  }
  return true;
}

// A GDAL source translated into a recording target.
class NonFiniteSourceTest : public ::testing::Test {
 protected:
  // The target is a recording target whose log keeps the layers, the features with their fields,
  // and the vertex and point calls.
  NonFiniteSourceTest() {
    driver.Init();
    intf.sourceKind = 4;
    intf.targetKind = wuxtest::TestDriver::kRecordingTarget;
  }

  bool Translate(const std::string& source, int dataType) {
    intf.sourceFile = source;
    driver.set_DataType(dataType);
    return driver.SelectSource() != nullptr && driver.SelectTarget() != nullptr &&
           driver.Translate();
  }

  // The "ID" of every feature the target received, in order.
  std::vector<std::string> ReceivedIds() const {
    std::vector<std::string> ids;
    // Features are taken in the order the target received them, layer after layer.
    for (const auto& feature : driver.log->features) {
      for (const std::string& field : feature.fields) {
        // Some formats keep field names in lower case.
        if (field.rfind("ID=", 0) == 0 || field.rfind("id=", 0) == 0) {
          // Dropping the three characters of "ID=" leaves just the number.
          ids.push_back(field.substr(3));
        }
      }
    }
    return ids;
  }

  wuxtest::TempDir dir;
  wuxtest::ScriptedUiUtils ui;
  wuxtest::RecordingOGRintf intf;
  wuxtest::TestDriver driver{&intf};
};

// bad is a factory, so each run of a case builds its own geometry.
struct BadFeatureCase {
  std::string name;
  int dataType;
  OGRwkbGeometryType layerType;
  // The feature with the bad coordinate, to go between two sound ones.
  std::function<GeometryPtr()> bad;
};

void PrintTo(const BadFeatureCase& c, std::ostream* out) {
  *out << c.name;
}

// Three values times two axes times four shapes make 24 cases, plus the two at the end: 26 in all.
std::vector<BadFeatureCase> BadFeatures() {
  std::vector<BadFeatureCase> cases;
  const std::vector<std::pair<const char*, double>> values = {
      {"Nan", kNan}, {"Inf", kInf}, {"MinusInf", -kInf}};
  for (const auto& [valueName, v] : values) {
    // Before C++20 a lambda can't capture a structured binding, so the value is first copied into
    // a plain variable.
    const double bad = v;
    for (bool inX : {true, false}) {
      const std::string suffix = std::string(valueName) + (inX ? "InX" : "InY");
      // The bad value goes into x or y, with 5 in the other; for lines and outlines, x then gets
      // the offset added.
      const std::pair<double, double> vertex =
          inX ? std::make_pair(bad, 5.0) : std::make_pair(5.0, bad);
      cases.push_back(
          {"Point" + suffix, kPoints, wkbPoint, [=] { return inX ? Well(bad, 2) : Well(1, bad); }});
      cases.push_back(
          {"LineVertex" + suffix, kLines, wkbLineString, [=] { return Road(20, vertex); }});
      cases.push_back(
          {"OutlineVertex" + suffix, kPolygons, wkbPolygon, [=] { return Parcel(20, vertex); }});
      cases.push_back({"HoleVertex" + suffix, kPolygons, wkbPolygon, [=] {
                         return Parcel(20, {10, 0}, vertex);
                       }});
    }
  }
  // A height is a coordinate too.
  cases.push_back({"LineHeightNan", kLines, wkbLineString25D, [] {
                     GeometryPtr line = Road(20);
                     line->toLineString()->setZ(1, kNan);
                     return line;
                   }});
  // Every member of a collection is looked at.
  cases.push_back({"SecondLineOfAMultiLine", kLines, wkbMultiLineString, [] {
                     auto lines = std::make_unique<OGRMultiLineString>();
                     lines->addGeometryDirectly(Road(20).release());
                     // The first member is sound, so only a check of every member finds the
                     // infinite vertex.
                     lines->addGeometryDirectly(Road(40, {kInf, 1}).release());
                     return GeometryPtr(lines.release());
                   }});
  return cases;
}

// The sound geometry of a case's kind at offset at.
GeometryPtr Sound(const BadFeatureCase& c, double at) {
  // Polygons fall to the default. Sound shapes at 0 and 60 and the bad one at 20 never overlap.
  switch (c.dataType) {
    case kPoints:
      return Well(at, 2);
    case kLines:
      return Road(at);
    default:
      return Parcel(at);
  }
}

// Runs the same test for every case of BadFeatures, each on its own fixture.
class BadFeatureTest : public NonFiniteSourceTest,
                       public ::testing::WithParamInterface<BadFeatureCase> {};

// The source holds a sound, a bad and a sound feature, numbered 1, 2 and 3. Only 1 and 3 may
// arrive, with one message for the layer.
TEST_P(BadFeatureTest, IsSkippedWithOneMessageAndNothingNonFiniteReachesTheTarget) {
  const BadFeatureCase& c = GetParam();
  const std::string source = dir.file("bad.gpkg");
  {
    DataSetPtr file = wuxtest::CreateVectorFile("GPKG", source);
    ASSERT_TRUE(file);
    std::vector<GeometryPtr> geometries;
    geometries.push_back(Sound(c, 0));
    geometries.push_back(c.bad());
    geometries.push_back(Sound(c, 60));
    AddNumbered(*file, "things", c.layerType, geometries);
  }
  ASSERT_TRUE(Translate(source, c.dataType));

  EXPECT_EQ(intf.textsOf("Message"), std::vector<std::string>{SkippedMessage(1, "things")});
  EXPECT_EQ(ReceivedIds(), (std::vector<std::string>{"1", "3"}));
  const std::vector<double> numbers = HookNumbers(*driver.log);
  // Non-empty first, since AllFinite alone would also pass when nothing reached the target.
  EXPECT_FALSE(numbers.empty());
  EXPECT_TRUE(AllFinite(numbers));
}

// Case names such as PointNanInX become the test names.
INSTANTIATE_TEST_SUITE_P(Cases, BadFeatureTest, ::testing::ValuesIn(BadFeatures()),
                         [](const auto& info) { return info.param.name; });

TEST_F(NonFiniteSourceTest, EachLayerCountsItsOwnSkippedFeatures) {
  const std::string source = dir.file("layers.gpkg");
  {
    DataSetPtr file = wuxtest::CreateVectorFile("GPKG", source);
    std::vector<GeometryPtr> roads;
    // roads: features 1 and 3 are bad, 2 and 4 sound, so the message counts 2.
    roads.push_back(Road(0, {kNan, 1}));
    roads.push_back(Road(10));
    roads.push_back(Road(20, {1, kInf}));
    roads.push_back(Road(30));
    AddNumbered(*file, "roads", wkbLineString, roads);
    std::vector<GeometryPtr> rails;
    // rails has no bad feature, and therefore gets no message at all.
    rails.push_back(Road(0));
    AddNumbered(*file, "rails", wkbLineString, rails);
    std::vector<GeometryPtr> paths;
    paths.push_back(Road(0));
    paths.push_back(Road(10, {-kInf, 0}));
    AddNumbered(*file, "paths", wkbLineString, paths);
    // Not of the data type: never read, never counted.
    std::vector<GeometryPtr> wells;
    wells.push_back(Well(kNan, 1));
    AddNumbered(*file, "wells", wkbPoint, wells);
  }
  ASSERT_TRUE(Translate(source, kLines));

  // One message per layer with bad features, in layer order; rails gets none.
  EXPECT_EQ(intf.textsOf("Message"),
            (std::vector<std::string>{SkippedMessage(2, "roads"), SkippedMessage(1, "paths")}));
  // roads, rails and paths reach the target; wells does not, as it isn't of the lines type.
  EXPECT_EQ(driver.log->layers.size(), 3u);
  // The IDs restart in every layer: 2 and 4 from roads, 1 from rails, 1 from paths.
  EXPECT_EQ(ReceivedIds(), (std::vector<std::string>{"2", "4", "1", "1"}));
  EXPECT_TRUE(AllFinite(HookNumbers(*driver.log)));
}

// Points kept as written by a format that neither refuses a NaN nor turns
// it into an empty point.
TEST_F(NonFiniteSourceTest, AFormatKeepingNaNPointsHasThemSkippedToo) {
  const std::string source = dir.file("wells.sqlite");
  {
    DataSetPtr file = wuxtest::CreateVectorFile("SQLite", source);
    ASSERT_TRUE(file);
    std::vector<GeometryPtr> wells;
    // Three of the four wells have a NaN in x, in y or in both; only ID 2 is sound.
    wells.push_back(Well(kNan, 1));
    wells.push_back(Well(1, 2));
    wells.push_back(Well(3, kNan));
    wells.push_back(Well(kNan, kNan));
    AddNumbered(*file, "wells", wkbPoint, wells);
  }
  ASSERT_TRUE(Translate(source, kPoints));

  EXPECT_EQ(intf.textsOf("Message"), std::vector<std::string>{SkippedMessage(3, "wells")});
  EXPECT_EQ(ReceivedIds(), std::vector<std::string>{"2"});
  // Only the sound well's coordinates 1 and 2 reach the vertex and point calls.
  EXPECT_EQ(HookNumbers(*driver.log), (std::vector<double>{1, 2}));
}

// Real targets: another GDAL format and the GIS store.
class NonFiniteIntoStoresTest : public wuxtest::PointSettingsTest {
 protected:
  // Sources are built once per test in the constructor: parcels 1 and 4 are sound, 2 has NaN in
  // its outline and 3 has an infinite x in its hole.
  NonFiniteIntoStoresTest() {
    wuxtest::CopyStructureFile(store, wuxtest::kGisStructure);
    driver.Init();
    source = files.file("parcels.gpkg");
    DataSetPtr file = wuxtest::CreateVectorFile("GPKG", source);
    std::vector<GeometryPtr> parcels;
    parcels.push_back(Parcel(0));
    parcels.push_back(Parcel(20, {kNan, 0}));
    parcels.push_back(Parcel(40, {10, 0}, {kInf, 2}));
    parcels.push_back(Parcel(60));
    AddNumbered(*file, "parcels", wkbPolygon, parcels);
  }

  // sourceKind 4 and the polygons data type are fixed, so only the target kind varies between the
  // two tests.
  bool Translate(int targetKind) {
    intf.sourceKind = 4;
    intf.targetKind = targetKind;
    intf.sourceFile = source;
    driver.set_DataType(kPolygons);
    return driver.SelectSource() != nullptr && driver.SelectTarget() != nullptr &&
           driver.Translate();
  }

  wuxtest::TempDir store;
  wuxtest::TempDir files;
  std::string source;
  wuxtest::ScriptedUiUtils ui;
  wuxtest::RecordingOGRintf intf;
  TWuxOGR driver{&intf};
};

TEST_F(NonFiniteIntoStoresTest, AGdalTargetGetsOnlyTheSoundFeatures) {
  intf.driverName = "GPKG";
  intf.targetFile = files.file("copy.gpkg");
  ASSERT_TRUE(Translate(4));
  // Both bad parcels are counted in a single message for the layer.
  EXPECT_EQ(intf.textsOf("Message"), std::vector<std::string>{SkippedMessage(2, "parcels")});

  DataSetPtr copy = OpenVectorFile(intf.targetFile);
  ASSERT_TRUE(copy);
  OGRLayer* layer = copy->GetLayerByName("parcels");
  ASSERT_NE(layer, nullptr);
  std::vector<std::string> ids;
  for (auto& feature : *layer) {
    ids.push_back(feature->GetFieldAsString("ID"));
    OGREnvelope extent;
    feature->GetGeometryRef()->getEnvelope(&extent);
    // A finite envelope means no coordinate of the stored geometry is NaN or infinite.
    EXPECT_TRUE(AllFinite({extent.MinX, extent.MinY, extent.MaxX, extent.MaxY}));
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "4"}));
}

// The group takes the layer's name.
TEST_F(NonFiniteIntoStoresTest, TheGisStoreGetsOnlyTheSoundPolygons) {
  // The GIS store is written into the store folder, which the constructor gave its structure file.
  intf.directory = store.path().string();
  ASSERT_TRUE(Translate(TWuxOGR_API0::ftGisStore));
  EXPECT_EQ(intf.textsOf("Message"), std::vector<std::string>{SkippedMessage(2, "parcels")});

  std::unique_ptr<TWuxOGR_API0> reader(Create_WuxOgrApi());
  static_cast<TWuxOGR_API*>(reader.get())->set_GroupName("parcels");
  ASSERT_TRUE(
      reader->ReadWuxData(TWuxOGR_API0::ftGisStore, store.path().string(), gdtPolygons, true));
  std::vector<StoredPolygon> read = Polygons(reader->PolyGroup());
  // Only parcels 1 and 4 may be in the store, in that order.
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].id, "1");
  EXPECT_EQ(read[1].id, "4");
  for (const StoredPolygon& polygon : read) {
    // Four outline vertices: the store does not keep the ring's closing repeat, just as the round
    // trip above lists each outline vertex once.
    EXPECT_EQ(polygon.outline.size(), 4u);
    ASSERT_EQ(polygon.holes.size(), 1u);
    for (const auto& [x, y] : polygon.outline) EXPECT_TRUE(AllFinite({x, y}));
  }
}

}  // namespace
