/*
 * Tests that the TWuxOGR driver and its TWuxOGR_other adapter copy vector data between GDAL
 * formats, and between GDAL files and a GIS store, without losing layers, fields, features,
 * geometry or coordinate systems. Each test builds its source files with GDAL through the small
 * helpers at the top. It then puts the answers the driver will ask for (kinds, file paths, driver
 * name, options, group name) into a RecordingOGRintf and lets a ScriptedUiUtils record prompts and
 * supply queued text. The driver must be initialised, then a source and a target selected, before
 * Translate or ProcessData runs. Every result is reopened with GDAL and compared with the source
 * or with literal expectations.
 */
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GeometryTestUtils.h"
#include "OgrFiles.h"
#include "PointSettingsTest.h"
#include "RecordingOGRintf.h"
#include "ScriptedUiUtils.h"
#include "StructureFiles.h"
#include "TWuxOGR.h"
#include "TWuxOGR_API.h"
#include "TWuxOGR_other.h"
#include "TempDir.h"
#include "WuxSpatial_Intf.h"

namespace {

using wuxtest::DataSetPtr;
using wuxtest::OpenVectorFile;

// Values for set_DataType that choose which geometry family of source layers is copied;
// CopiesOnlyTheLayersOfTheDataType checks that 0 keeps only the point layer, 1 only the polygon
// layer and 2 only the line layer.
constexpr int kPoints = 0;
constexpr int kPolygons = 1;
constexpr int kLines = 2;
// EPSG code of WGS 84 / UTM zone 33N, used for both creating and comparing coordinate systems.
constexpr int kUtm33 = 32633;

// Reused test shapes; the square's ring repeats its first vertex so it is closed.
const char* const kSquare = "POLYGON ((0 0,10 0,10 10,0 10,0 0))";
const char* const kPoint = "POINT (1 2)";
const char* const kLine = "LINESTRING (0 0,5 5,9 2)";

// An epsg of 0 means the layer gets no spatial reference at all; a null result from CreateLayer is
// caught by the ASSERT_NE in AddShapes.
OGRLayer* AddLayer(GDALDataset& file, const char* name, OGRwkbGeometryType type, int epsg = 0) {
  OGRSpatialReference reference;
  if (epsg != 0) reference.importFromEPSG(epsg);
  return file.CreateLayer(name, epsg != 0 ? &reference : nullptr, type, nullptr);
}

// These ASSERTs end only this helper on failure, not the calling test, so the caller's later
// checks still run and report their own mismatches.
void AddShapes(OGRLayer* layer, const std::vector<std::string>& wkts) {
  ASSERT_NE(layer, nullptr);
  for (const std::string& wkt : wkts) {
    OGRFeature feature(layer->GetLayerDefn());
    OGRGeometry* geometry = nullptr;
    ASSERT_EQ(OGRERR_NONE, OGRGeometryFactory::createFromWkt(wkt.c_str(), nullptr, &geometry));
    // SetGeometryDirectly hands the parsed geometry to the feature, which is why it is never
    // destroyed here.
    feature.SetGeometryDirectly(geometry);
    ASSERT_EQ(OGRERR_NONE, layer->CreateFeature(&feature));
  }
}

// Returns an empty list when the path does not open, so a missing file shows up as a failed
// comparison rather than a crash.
std::vector<std::string> LayerNames(const std::string& path) {
  std::vector<std::string> names;
  DataSetPtr file = OpenVectorFile(path);
  if (!file) return names;
  for (OGRLayer* layer : file->GetLayers()) names.push_back(layer->GetName());
  return names;
}

// The geometries of a layer as WKT, in reading order.
std::vector<std::string> Shapes(OGRLayer* layer) {
  std::vector<std::string> wkts;
  for (auto& feature : *layer) {
    OGRGeometry* geometry = feature->GetGeometryRef();
    // A feature without geometry still adds an empty string, so positions in the list stay aligned
    // with feature order.
    wkts.push_back(geometry != nullptr ? geometry->exportToWkt() : std::string());
  }
  return wkts;
}

// Five points in a new layer of the target adapter; beforeEnd runs before
// the layer ends.
void WritePoints(
    TWuxOGR_other& adapter, const char* name, const std::function<void()>& beforeEnd = [] {}) {
  // The definition is reference-counted: this helper holds one count from Reference until Release
  // at the end, so it outlives the features built on it.
  OGRFeatureDefn* definition = new OGRFeatureDefn(name);
  definition->Reference();
  definition->SetGeomType(wkbPoint);
  // OnTargetLayer has to come first; it creates the layer that WriteFeature then writes into.
  // Feature i is a point at (i, i), so the layer gets points (0 0) to (4 4).
  EXPECT_TRUE(adapter.OnTargetLayer(definition));
  for (int i = 0; i < 5; ++i) {
    OGRFeature feature(definition);
    OGRPoint point(i, i);
    feature.SetGeometry(&point);
    EXPECT_TRUE(adapter.WriteFeature(&feature)) << CPLGetLastErrorMsg();
  }
  // beforeEnd runs after all five features are written but before EndTargetLayer, which lets a
  // test look at the file from outside while the layer is still open.
  beforeEnd();
  adapter.EndTargetLayer();
  definition->Release();
}

class OtherFormatAdapterTest : public ::testing::Test {
 protected:
  // Init must run before any SelectSource or SelectTarget call in the tests.
  void SetUp() override { driver.Init(); }

  // Selects source and target as other formats and translates; false when
  // either side was not selected.
  bool Translate(const std::string& source, const std::string& target,
                 const std::string& driverName, int dataType) {
    // The driver reads these fields from the recording interface when it asks for kinds, paths and
    // the driver name.
    intf.sourceKind = 4;
    intf.targetKind = 4;
    intf.sourceFile = source;
    intf.targetFile = target;
    intf.driverName = driverName;
    driver.set_DataType(dataType);
    // The || short-circuits, so a failed source selection means SelectTarget is never called.
    if (driver.SelectSource() == nullptr || driver.SelectTarget() == nullptr) return false;
    return driver.Translate();
  }

  // Members are built in this order, so intf already exists when driver is constructed with its
  // address, and driver is destroyed before intf.
  wuxtest::TempDir dir;
  wuxtest::ScriptedUiUtils ui;
  wuxtest::RecordingOGRintf intf;
  TWuxOGR driver{&intf};
};

// A point, a polygon and a line layer, in that order.
std::string MixedSource(const wuxtest::TempDir& dir) {
  // Layer order matters: the point layer comes first, then the polygon layer, then the line layer.
  std::string path = dir.file("mixed.gpkg");
  DataSetPtr file = wuxtest::CreateVectorFile("GPKG", path);
  AddShapes(AddLayer(*file, "wells", wkbPoint), {kPoint, "POINT (3 4)"});
  AddShapes(AddLayer(*file, "parcels", wkbPolygon), {kSquare});
  AddShapes(AddLayer(*file, "roads", wkbLineString), {kLine, kLine, kLine});
  return path;
}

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
    // Clearing ui per case means records() holds only this translation's prompts, so exactly one
    // layer-name question is expected each time.
    ui.clear();
    ASSERT_TRUE(Translate(source, target, "GPKG", c.dataType));

    // A single layer, named after the source layer of the chosen family, is expected in the
    // target.
    EXPECT_EQ(LayerNames(target), std::vector<std::string>{c.layer});
    DataSetPtr copy = OpenVectorFile(target);
    EXPECT_EQ(copy->GetLayer(0)->GetFeatureCount(), c.features);
    // The layer name was asked once, with an empty caption.
    ASSERT_EQ(ui.records().size(), 1u);
    EXPECT_EQ(ui.records()[0].text, "Enter layer name:");
    EXPECT_EQ(ui.records()[0].caption, "");
  }
  // intf is not cleared inside the loop, so index 0 is the prompt of the first translation.
  EXPECT_EQ(intf.callsOf("SourceFile")[0].text, "Select Source File");
  EXPECT_EQ(intf.callsOf("SourceFile")[0].caption, "");
  EXPECT_EQ(intf.callsOf("TargetFile")[0].text, "Select Target File");
  EXPECT_EQ(intf.callsOf("TargetFile")[0].caption, "");
}

TEST_F(OtherFormatAdapterTest, WithoutFittingLayerShowsItsMessageAndStaysTrue) {
  struct Case {
    const char* name;
    const char* driverName;
    const char* file;
    int dataType;
  };
  // Three ways to have no fitting layer: a file with no layers, a point layer read for polygons
  // and a polygon layer read for lines.
  for (const Case& c : {Case{"no layers", "SQLite", "empty.sqlite", kPolygons},
                        Case{"points read as polygons", "GPKG", "points.gpkg", kPolygons},
                        Case{"polygons read as lines", "GPKG", "squares.gpkg", kLines}}) {
    SCOPED_TRACE(c.name);
    const std::string source = dir.file(c.file);
    {
      DataSetPtr file = wuxtest::CreateVectorFile(c.driverName, source);
      ASSERT_TRUE(file);
      if (std::string(c.file) == "points.gpkg") AddShapes(AddLayer(*file, "p", wkbPoint), {kPoint});
      if (std::string(c.file) == "squares.gpkg") {
        AddShapes(AddLayer(*file, "s", wkbPolygon), {kSquare});
      }
    }
    // Clearing intf keeps the Message texts of earlier cases out of this case's check.
    intf.clear();
    intf.sourceKind = 4;
    intf.sourceFile = source;
    driver.set_DataType(c.dataType);
    TWuxOGR_target* adapter = driver.SelectSource();
    ASSERT_NE(adapter, nullptr);

    // ProcessData still reports success; the message, with its trailing carriage return, is the
    // only sign nothing was copied.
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
  // Only the first two cases show an Ok message; an unknown driver and an empty target path just
  // make the selection return null.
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
    // An empty file name leaves both paths empty, so no path is joined onto the temporary
    // directory.
    const std::string path = std::string(c.file).empty() ? "" : dir.file(c.file);
    intf.sourceFile = path;
    intf.targetFile = path;

    EXPECT_EQ(c.forSource ? driver.SelectSource() : driver.SelectTarget(), nullptr);
    EXPECT_EQ(ui.textsOf(wuxtest::ScriptedUiUtils::Kind::Ok), c.messages);
    for (const auto& record : ui.records()) EXPECT_EQ(record.caption, "");
    if (!path.empty()) {
      // A failed selection must not leave a file behind at the path it was given.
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
    // The adapter lives in its own block so it is destroyed, and the target closed, before the
    // file is reopened for checking.
    TWuxOGR_other adapter(&driver);
    adapter.set_Driver("GPKG");
    ASSERT_TRUE(adapter.OpenTarget());
    WritePoints(adapter, "points");
    EXPECT_TRUE(adapter.FinishTarget());
  }
  // The recording interface saw one OptionStrings call, whose text is 11.
  EXPECT_EQ(intf.textsOf("OptionStrings"), std::vector<std::string>{"11"});

  DataSetPtr file = OpenVectorFile(intf.targetFile);
  ASSERT_TRUE(file);
  // Returns the first column of the first row as a 64-bit value; the result set is released before
  // the next query.
  auto single = [&](const char* sql) {
    OGRLayer* result = file->ExecuteSQL(sql, nullptr, nullptr);
    std::unique_ptr<OGRFeature> row(result->GetNextFeature());
    GIntBig value = row->GetFieldAsInteger64(0);
    file->ReleaseResultSet(result);
    return value;
  };
  // Zero means the gpkg_ogr_contents table is absent, which shows the tenth option reached GDAL.
  EXPECT_EQ(single("SELECT count(*) FROM sqlite_master WHERE name = 'gpkg_ogr_contents'"), 0);
  EXPECT_EQ(single("PRAGMA application_id"), 0x47504B47);  // "GPKG", not version 1.0's "GP10"
}

// Five features with one field of each common type.
std::string AttributeSource(const wuxtest::TempDir& dir) {
  // Feature i gets a name "site i", Count i*10, Big i shifted left by 40 and Ratio i/4; for i = 3
  // that is Count 30, Big 3298534883328 and Ratio 0.75, and the point (3, -3).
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
    // The shift keeps Big out of 32-bit range, so a copy that narrows the field would not compare
    // equal.
    feature.SetField("Big", static_cast<GIntBig>(i) << 40);
    feature.SetField("Ratio", i / 4.0);
    feature.SetField("Day", 2024, 1, i);
    OGRPoint point(i, -i);
    feature.SetGeometry(&point);
    EXPECT_EQ(OGRERR_NONE, layer->CreateFeature(&feature));
  }
  return path;
}

TEST_F(OtherFormatAdapterTest, KeepsFieldsAndEveryFeature) {
  struct Case {
    const char* driverName;
    const char* target;
    const char* layer;
    // Only GeoPackage is expected to keep each field's type; for the others only names and values
    // are compared.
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
    // Shapes reads both layers to the end, so both are reset before the field-by-field comparison.
    EXPECT_EQ(Shapes(to), Shapes(from));
    to->ResetReading();
    from->ResetReading();
    for (int i = 1; i <= 5; ++i) {
      std::unique_ptr<OGRFeature> a(from->GetNextFeature());
      std::unique_ptr<OGRFeature> b(to->GetNextFeature());
      ASSERT_TRUE(a && b);
      // The Day field is not compared value by value; it is checked only by name and, for
      // GeoPackage, type.
      EXPECT_STREQ(b->GetFieldAsString("Name"), a->GetFieldAsString("Name"));
      EXPECT_EQ(b->GetFieldAsInteger("Count"), a->GetFieldAsInteger("Count"));
      EXPECT_EQ(b->GetFieldAsInteger64("Big"), a->GetFieldAsInteger64("Big"));
      EXPECT_DOUBLE_EQ(b->GetFieldAsDouble("Ratio"), a->GetFieldAsDouble("Ratio"));
    }
  }
}

// Each format names its geometry column its own way, or not at all.
TEST_F(OtherFormatAdapterTest, FeaturesOfEveryFormatReachTheTarget) {
  // Five polygons, the fourth with one interior ring; two formats that write them may format rings
  // differently.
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
    const std::string target = dir.file(std::string(c.source) + ".gpkg");
    ASSERT_TRUE(Translate(source, target, "GPKG", kPolygons));

    DataSetPtr copy = OpenVectorFile(target);
    ASSERT_TRUE(copy);
    OGRLayer* layer = copy->GetLayerByName("squares");
    ASSERT_NE(layer, nullptr);
    DataSetPtr original = OpenVectorFile(source);
    // The copy is compared with the source as read back, not with the literal WKT, so what a
    // format does to geometry on write is not counted against the copy.
    EXPECT_EQ(Shapes(layer), Shapes(original->GetLayer(0)));
    EXPECT_EQ(layer->GetFeatureCount(), 5);
  }
}

TEST_F(OtherFormatAdapterTest, TargetLayerCarriesTheSourceCoordinateSystem) {
  const std::string source = dir.file("utm.gpkg");
  {
    DataSetPtr file = wuxtest::CreateVectorFile("GPKG", source);
    // The source layer carries EPSG 32633; each target is expected to carry the same system.
    AddShapes(AddLayer(*file, "parcels", wkbPolygon, kUtm33), {kSquare});
  }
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
      // IsSame compares the systems themselves, not their text.
      EXPECT_TRUE(written->IsSame(&utm));
    }

    // Read back: the copy as a source offers the same system.
    intf.sourceFile = target;
    // intf still holds the kinds from the last Translate, so only the source file needs changing
    // to read the copy back.
    TWuxOGR_target* reread = driver.SelectSource();
    ASSERT_NE(reread, nullptr);
    OGRSpatialReference offered;
    // SetFromUserInput accepts the forms the adapter may offer, such as WKT or an authority code.
    ASSERT_EQ(OGRERR_NONE, offered.SetFromUserInput(reread->SourceCRS().c_str()));
    EXPECT_TRUE(offered.IsSame(&utm));
  }
}

// The adapter with the layer it writes in reach.
class InspectedAdapter : public TWuxOGR_other {
 public:
  using TWuxOGR_other::TWuxOGR_other;
  // targetLayer is a protected member; this accessor lets the test inspect the layer the adapter
  // created.
  OGRLayer* layer() { return targetLayer; }
};

// The coordinate-system text of a target layer comes from the source's
// data: it is read as a system and never as the name of a file to open.
TEST_F(OtherFormatAdapterTest, TargetLayerIsMadeWithTheGivenSystemAndFields) {
  // The WKT of EPSG 4326 is one of the inputs, so a full WKT text must come back as authority code
  // 4326.
  OGRSpatialReference wgs84;
  wgs84.importFromEPSG(4326);
  char* wkt = nullptr;
  wgs84.exportToWkt(&wkt);
  const std::string wgs84Text = wkt;
  CPLFree(wkt);
  const std::string prjFile = dir.file("system.prj");
  {
    // Creating a shapefile layer with a system makes GDAL write system.prj next to it; that path
    // is then offered as a system text.
    DataSetPtr file = wuxtest::CreateVectorFile("ESRI Shapefile", dir.file("system.shp"));
    AddLayer(*file, "system", wkbPoint, kUtm33);
  }
  // The .prj file must exist, so a null system for that case cannot come from the file being
  // absent.
  ASSERT_TRUE(std::filesystem::exists(prjFile));
  struct Case {
    std::string text;
    const char* authorityCode;  // null: the layer has no system
  };
  const std::vector<Case> cases = {{"EPSG:32633", "32633"},
                                   {wgs84Text, "4326"},
                                   {"", nullptr},
                                   {"no such system", nullptr},
                                   {prjFile, nullptr}};

  // One definition, a multipoint layer with three fields, is shared by all cases and released
  // after the loop.
  OGRFeatureDefn* definition = new OGRFeatureDefn("sites");
  definition->Reference();
  definition->SetGeomType(wkbMultiPoint);
  for (auto [name, type] : std::vector<std::pair<const char*, OGRFieldType>>{
           {"Name", OFTString}, {"Count", OFTInteger}, {"Ratio", OFTReal}}) {
    OGRFieldDefn field(name, type);
    definition->AddFieldDefn(&field);
  }
  // The Memory driver writes no file, so this target path is only a label.
  intf.targetFile = "in memory";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    InspectedAdapter adapter(&driver);
    adapter.set_Driver("Memory");
    ASSERT_TRUE(adapter.OpenTarget());
    // The system text must be set before OnTargetLayer, which creates the layer with it.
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
    // A null authority code in a case means the layer is expected to have no system at all.
    if (c.authorityCode == nullptr) {
      EXPECT_EQ(system, nullptr);
    } else {
      ASSERT_NE(system, nullptr);
      EXPECT_STREQ(system->GetAuthorityCode(nullptr), c.authorityCode);
    }
    // Each adapter ends its layer and finishes its target before the next case builds a new one.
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
  // Opens a separate dataset for each count and closes it on return; a file or layer that cannot
  // be seen yet counts as 0 rows.
  auto rowsSeenByAnotherReader = [&](const char* layerName) -> GIntBig {
    DataSetPtr reader = OpenVectorFile(intf.targetFile);
    OGRLayer* layer = reader ? reader->GetLayerByName(layerName) : nullptr;
    return layer != nullptr ? layer->GetFeatureCount() : 0;
  };
  for (const char* name : {"first", "second"}) {
    SCOPED_TRACE(name);
    // While the layer is still open the other reader sees 0 rows; right after it ends it sees all
    // 5.
    WritePoints(adapter, name, [&] { EXPECT_EQ(rowsSeenByAnotherReader(name), 0); });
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
    // The second feature of flawed is a line, which the polygon shapefile target will refuse.
    AddShapes(AddLayer(*file, "flawed", wkbPolygon), {kSquare, kLine, kSquare});
    AddShapes(AddLayer(*file, "sound", wkbPolygon), {kSquare, kSquare});
  }
  intf.sourceKind = 4;
  intf.targetKind = 4;
  intf.sourceFile = source;
  intf.targetFile = dir.file("refusing");
  intf.driverName = "ESRI Shapefile";
  driver.set_DataType(kPolygons);
  ASSERT_NE(driver.SelectSource(), nullptr);
  ASSERT_NE(driver.SelectTarget(), nullptr);

  // One failed layer makes ProcessData report failure, yet no message is shown.
  EXPECT_FALSE(driver.Source()->ProcessData());
  EXPECT_TRUE(intf.textsOf("Message").empty());
  EXPECT_TRUE(driver.Target()->FinishTarget());
  // The copy went on after the failed layer.
  DataSetPtr copy = OpenVectorFile(dir.file("refusing"));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetLayerByName("sound")->GetFeatureCount(), 2);
  // flawed keeps 2 features: the two squares are written and only the line is lost, and sound is
  // still copied afterwards.
  EXPECT_EQ(copy->GetLayerByName("flawed")->GetFeatureCount(), 2);
}

// Every file the names below lead to, relative to the temporary directory.
std::set<std::string> FilesUnder(const std::filesystem::path& root) {
  // Paths are relative to root, such as folder1/escape.shp, so they can be compared with the
  // expected names.
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.insert(entry.path().lexically_relative(root).string());
  }
  return files;
}

// The typed layer name becomes the shapefile's base name inside the target folder: separators and
// leading dots are dropped ("/tmp/absolute" becomes tmpabsolute), inner dots stay ("a..b"), and
// ".." alone yields no layer file.
TEST_F(OtherFormatAdapterTest, LayerNamesStayInsideTheTargetFolder) {
  struct Case {
    const char* typed;
    const char* file;  // the layer's shapefile in the folder; empty: no layer
  };
  const std::string source = dir.file("one.gpkg");
  {
    DataSetPtr file = wuxtest::CreateVectorFile("GPKG", source);
    AddShapes(AddLayer(*file, "one", wkbPolygon), {kSquare});
  }
  const std::vector<Case> cases = {
      {"../escape", "escape.shp"},
      {"..\\..\\up", "up.shp"},
      {"/tmp/absolute", "tmpabsolute.shp"},
      {".hidden", "hidden.shp"},
      {"sub/dir", "subdir.shp"},
      {"a..b", "a..b.shp"},
      {"..", ""},
  };
  // n gives each case its own folder, folder1 to folder7.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string folder = "folder" + std::to_string(++n);
    // The queued text answers the layer-name prompt; allAnswersUsed confirms it was asked.
    ui.QueueText(c.typed);
    // The result is not checked, since the ".." case may not translate; only the files left behind
    // matter.
    Translate(source, dir.file(folder), "ESRI Shapefile", kPolygons);
    EXPECT_TRUE(ui.allAnswersUsed());
    std::set<std::string> expected = {"one.gpkg"};
    if (!std::string(c.file).empty()) {
      // Strips the four characters of ".shp" and adds the three files a shapefile always has.
      std::string base = std::string(c.file).substr(0, std::string(c.file).size() - 4);
      for (const char* ext : {".shp", ".shx", ".dbf"}) expected.insert(folder + "/" + base + ext);
    }
    std::set<std::string> found = FilesUnder(dir.path());
    for (auto it = found.begin(); it != found.end();) {
      // Files of the earlier cases, and the layer's optional side files.
      bool earlier = it->rfind("folder", 0) == 0 && it->rfind(folder + "/", 0) != 0;
      // .prj and .cpg files are dropped from the found set, so they are allowed whether or not
      // they are written.
      bool side = it->size() > 4 &&
                  (it->substr(it->size() - 4) == ".prj" || it->substr(it->size() - 4) == ".cpg");
      it = (earlier || side) ? found.erase(it) : std::next(it);
    }
    // Besides this case's shapefile, only the source one.gpkg may remain; nothing may land outside
    // the folder.
    EXPECT_EQ(found, expected);
  }
}

TEST_F(OtherFormatAdapterTest, LayerNamesOfSingleFileTargetsStayAsTyped) {
  const std::string source = dir.file("one.gpkg");
  {
    DataSetPtr file = wuxtest::CreateVectorFile("GPKG", source);
    AddShapes(AddLayer(*file, "one", wkbPolygon), {kSquare});
  }
  // A GeoJSON target is a single file, so the typed name, separators and dots included, is kept as
  // the layer name.
  ui.QueueText("../kept/as typed");
  ASSERT_TRUE(Translate(source, dir.file("named.geojson"), "GeoJSON", kPolygons));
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
    // Reading for lines must accept multi-lines and 3D lines too, keeping their geometry type.
    ASSERT_TRUE(Translate(source, target, "GPKG", kLines));

    DataSetPtr copy = OpenVectorFile(target);
    ASSERT_TRUE(copy);
    OGRLayer* layer = copy->GetLayerByName(c.layer);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetGeomType(), c.type);
    std::vector<std::string> expected;
    // The expected WKT is made by parsing and exporting through GDAL, so it is written the same
    // way Shapes writes the copy's geometries.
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
  // Both stores get the GIS structure file before the driver is initialised and any store is read
  // or written.
  GisStoreRoundTrip() {
    for (const wuxtest::TempDir* store : {&first, &second}) {
      wuxtest::CopyStructureFile(*store, wuxtest::kGisStructure);
    }
    driver.Init();
  }

  // The store's path goes into intf.directory; every round trip here is done for polygons.
  bool Translate(int sourceKind, int targetKind, const wuxtest::TempDir& store) {
    intf.sourceKind = sourceKind;
    intf.targetKind = targetKind;
    intf.directory = store.path().string();
    driver.set_DataType(kPolygons);
    return driver.SelectSource() != nullptr && driver.SelectTarget() != nullptr &&
           driver.Translate();
  }

  wuxtest::TempDir first;
  wuxtest::TempDir second;
  wuxtest::TempDir files;
  wuxtest::ScriptedUiUtils ui;
  wuxtest::RecordingOGRintf intf;
  TWuxOGR driver{&intf};
};

// Equality needs the same id, outline vertices in order and holes in order.
struct StoredPolygon {
  std::string id;
  wuxtest::Pts outline;
  std::vector<wuxtest::Pts> holes;
  bool operator==(const StoredPolygon& other) const {
    return id == other.id && outline == other.outline && holes == other.holes;
  }
};

// GoogleTest uses this to describe a polygon when a comparison fails.
void PrintTo(const StoredPolygon& polygon, std::ostream* out) {
  *out << polygon.id << ": " << polygon.outline.size() << " vertices, " << polygon.holes.size()
       << " holes";
}

// Walks the group's polygons in navigator order, collecting each outline and, in order, its holes.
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
  // A has two holes, B none and C one, which is where the expected hole counts {2, 0, 1} come
  // from.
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
    // The writer is scoped so it is gone before the driver reads the store it wrote.
    std::unique_ptr<TWuxOGR_API0> writer(Create_WuxOgrApi());
    TPolyGroup_gis* group = writer->PolyGroup();
    group->set_id("Parcels");
    for (const StoredPolygon& parcel : parcels) {
      TGisPolygon0* polygon = Create_GisPolygon(nullptr, true);
      wuxtest::AddAll(*polygon, parcel.outline);
      for (const wuxtest::Pts& hole : parcel.holes) {
        // Each hole is its own polygon, attached to its outer polygon through AddExcludePoly.
        TGisPolygon0* ring = Create_GisPolygon(nullptr, true);
        wuxtest::AddAll(*ring, hole);
        polygon->AddExcludePoly(ring, "");
      }
      ASSERT_TRUE(group->AddPoly(polygon, parcel.id));
    }
    ASSERT_TRUE(writer->WriteWuxData(TWuxOGR_API0::ftGisStore, first.path().string(), gdtPolygons));
  }

  // The group name chooses the group to copy; the GeoPackage layer is then expected under that
  // name.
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

  // The second leg reads the GeoPackage just written and writes it into the second store.
  intf.sourceFile = intf.targetFile;
  ASSERT_TRUE(Translate(4, TWuxOGR_API0::ftGisStore, second));
  std::unique_ptr<TWuxOGR_API0> reader(Create_WuxOgrApi());
  // The cast reaches set_GroupName through the concrete TWuxOGR_API type, so the reader loads the
  // same group.
  static_cast<TWuxOGR_API*>(reader.get())->set_GroupName("Parcels");
  ASSERT_TRUE(
      reader->ReadWuxData(TWuxOGR_API0::ftGisStore, second.path().string(), gdtPolygons, true));
  // Equal lists mean every id, vertex and hole survived both legs in their original order.
  EXPECT_EQ(Polygons(reader->PolyGroup()), parcels);
}

}  // namespace
