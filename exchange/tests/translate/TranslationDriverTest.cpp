/*
 * Checks the translation driver, which copies the features of a selected source adapter into a
 * selected target adapter, using a recording interface, a scripted source and a recording target
 * so each case can inspect the messages shown and the exact order of target calls. A case selects
 * a source and a target and then translates, and a translation ends with the adapters freed, so a
 * case that translates again must select again and usually installs a fresh log first. Further
 * cases check transformation of coordinates against GDAL, axis order, the mapping between data
 * types and geometry types, kind names, factory adapters, and how adapters read geometries into
 * hooks and write rings and fields.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GdalReference.h"
#include "RecordingAdapters.h"
#include "RecordingOGRintf.h"
#include "TMultiLine.h"
#include "TWuxOGR.h"
#include "TWuxOGR_API.h"
#include "TWuxOGR_gisbase.h"
#include "TWuxOGR_target.h"

using ::testing::ElementsAre;
using wuxtest::RecordingOGRintf;
using wuxtest::RecordingTarget;
using wuxtest::TargetLog;
using wuxtest::TestDriver;

namespace {

class TranslationDriverTest : public ::testing::Test {
 protected:
  // The interface answers which kinds the driver selects, so the driver reads the items added to
  // it as its source, and whatever reaches the target is recorded in its log.
  TranslationDriverTest() {
    intf.sourceKind = TestDriver::kScriptedSource;
    intf.targetKind = TestDriver::kRecordingTarget;
    driver.Init();
  }

  // Selects the scripted source and the recording target and translates.
  bool SelectAndTranslate() {
    // The check short-circuits, so a failed source select never tries the target and Translate is
    // not run.
    if (driver.SelectSource() == nullptr || driver.SelectTarget() == nullptr) return false;
    return driver.Translate();
  }

  // The log is whatever driver.log points at now; cases swap in a new TargetLog to start a clean
  // record for the next run.
  const TargetLog& log() const { return *driver.log; }

  // Asks for a transformation between the systems, both read in
  // traditional order.
  void AskTransformation(const std::string& from, const std::string& to) {
    // Both the flag and the confirmation are needed; with either one false, the target is given
    // the source's own text and the coordinates are not transformed.
    intf.transformFlag = true;
    intf.confirmCRS = true;
    intf.sourceCRS = from;
    intf.targetCRS = to;
    intf.sourceTraditionalAxes = intf.targetTraditionalAxes = true;
  }

  // Declared before driver so that it is constructed first, since members start in declaration
  // order and driver is given its address.
  RecordingOGRintf intf;
  TestDriver driver{&intf};
};

TEST_F(TranslationDriverTest, NothingSelectedReportsOnlyTheMissingSource) {
  EXPECT_FALSE(driver.Translate());
  EXPECT_THAT(intf.textsOf("ErrorMessage"), ElementsAre("Source data not selected."));
  // The message is shown with an empty caption.
  EXPECT_EQ(intf.callsOf("ErrorMessage")[0].caption, "");

  // Clearing the recorded calls makes the next check see only what the second Translate reports.
  intf.clear();
  ASSERT_NE(driver.SelectSource(), nullptr);
  EXPECT_FALSE(driver.Translate());
  EXPECT_THAT(intf.textsOf("ErrorMessage"), ElementsAre("Target data not selected."));
  // The selected source stays selected.
  EXPECT_NE(driver.Source(), nullptr);
}

TEST_F(TranslationDriverTest, CopiesEveryFeatureAndFreesBothAdapters) {
  // The field names are set before the items so each item's values pair with ID, logged as "ID=a".
  driver.fieldNames = {"ID"};
  driver.addItem("POINT (1 2)", {"a"});
  driver.addItem("POINT (3 4)", {"b"});

  EXPECT_TRUE(SelectAndTranslate());

  ASSERT_EQ(log().features.size(), 2u);
  EXPECT_THAT(log().features[0].fields, ElementsAre("ID=a"));
  EXPECT_EQ(log().features[1].wkt, "POINT (3 4)");
  EXPECT_THAT(log().callsStarting("OnPoint"), ElementsAre("OnPoint 1 2", "OnPoint 3 4"));
  // Deleting the target is the last thing it records, after every write and the finish.
  EXPECT_EQ(log().calls.back(), "deleted");
  EXPECT_EQ(driver.Source(), nullptr);
  EXPECT_EQ(driver.Target(), nullptr);
  // Each name display is called twice, both times with empty text.
  EXPECT_THAT(intf.textsOf("ShowSourceName"), ElementsAre("", ""));
  EXPECT_THAT(intf.textsOf("ShowTargetName"), ElementsAre("", ""));
}

// Any failing step of the copy makes the translation false, though the
// copy runs to its end and both adapters are freed.
TEST_F(TranslationDriverTest, AFailedStepMakesTheTranslationFalse) {
  // refusedWrite is the 1-based number of the write the target refuses, 0 for none; featuresSeen
  // is how many features reach the log.
  struct Case {
    const char* name;
    int refusedWrite;
    bool finishes;
    bool acceptsLayer;
    size_t featuresSeen;
  };
  // With write 2 refused, all 3 features are still logged, so the copy goes on past the failure; a
  // refused layer stops it before any feature is written.
  const Case cases[] = {
      {"a refused second write", 2, true, true, 3},
      {"a failed finish", 0, false, true, 3},
      {"a refused layer", 0, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case resets the recorded calls, the log and the items so nothing from an earlier case
    // is counted.
    intf.clear();
    driver.log = std::make_shared<TargetLog>();
    driver.items.clear();
    for (const char* wkt : {"POINT (1 1)", "POINT (2 2)", "POINT (3 3)"}) driver.addItem(wkt);
    driver.targetRefusedWrite = c.refusedWrite;
    driver.targetFinishes = c.finishes;
    driver.targetAcceptsLayer = c.acceptsLayer;

    EXPECT_FALSE(SelectAndTranslate());
    EXPECT_EQ(log().features.size(), c.featuresSeen);
    EXPECT_EQ(log().calls.back(), "deleted");
    EXPECT_EQ(driver.Target(), nullptr);
  }
}

TEST_F(TranslationDriverTest, AFeatureWithoutGeometryIsAFailedWrite) {
  driver.addItem("POINT (1 1)");
  // An empty text gives an item without geometry: it still reaches the target as a feature, 2 in
  // all, but its write fails, so the translation returns false.
  driver.addItem("");
  EXPECT_FALSE(SelectAndTranslate());
  EXPECT_EQ(log().features.size(), 2u);
}

TEST_F(TranslationDriverTest, AnEmptyLayerStillOpensAndEndsTheTargetLayer) {
  driver.layerName = "empty";
  EXPECT_TRUE(SelectAndTranslate());
  // With no source system, the target's text is empty, which leaves the trailing space; the layer
  // opens and ends even with no features in it.
  EXPECT_THAT(log().calls, ElementsAre("set_TargetCRSstr ", "OnTargetLayer empty", "EndTargetLayer",
                                       "FinishTarget", "deleted"));
}

TEST_F(TranslationDriverTest, AnAdapterThatCannotSelectIsDroppedAndTheEarlierOneStays) {
  // A working select first, so the failed one has an earlier target it could keep or drop.
  ASSERT_NE(driver.SelectTarget(), nullptr);
  TWuxOGR_target* first = driver.Target();
  driver.targetOpens = false;
  EXPECT_EQ(driver.SelectTarget(), nullptr);
  EXPECT_EQ(driver.Target(), first);

  // No source was selected before, so the null here only shows that a failed select leaves nothing
  // behind.
  driver.sourceSelects = false;
  EXPECT_EQ(driver.SelectSource(), nullptr);
  EXPECT_EQ(driver.Source(), nullptr);

  // Kinds outside the ones known to the driver give no source.
  for (int kind : {-1, 3, 42}) {
    intf.sourceKind = kind;
    EXPECT_EQ(driver.SelectSource(), nullptr) << kind;
  }
}

// The target is told the system of its data before it makes its layer: the
// target's text only when the features are really transformed.
TEST_F(TranslationDriverTest, TheTargetLearnsTheSystemOfItsDataBeforeItsLayer) {
  struct Case {
    const char* name;
    bool transformFlag;
    bool confirm;
    const char* sourceText;
    const char* expected;
  };
  // Only when the flag is set, the systems are confirmed and the source text parses does the
  // target get the target system's text; any one missing falls back to the source label.
  const Case cases[] = {
      {"no transformation asked", false, true, "EPSG:4326", "set_TargetCRSstr source label"},
      {"transformation not confirmed", true, false, "EPSG:4326", "set_TargetCRSstr source label"},
      {"unparsable source text", true, true, "no such system", "set_TargetCRSstr source label"},
      {"transformed", true, true, "EPSG:4326", "set_TargetCRSstr EPSG:3857"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // intf is not cleared between cases; each case overwrites every field it reads.
    driver.log = std::make_shared<TargetLog>();
    driver.sourceCRS = "source label";
    intf.transformFlag = c.transformFlag;
    intf.confirmCRS = c.confirm;
    intf.sourceCRS = c.sourceText;
    intf.targetCRS = "EPSG:3857";
    intf.sourceTraditionalAxes = intf.targetTraditionalAxes = true;

    EXPECT_TRUE(SelectAndTranslate());
    ASSERT_GE(log().calls.size(), 2u);
    EXPECT_EQ(log().calls[0], c.expected);
    // The layer takes the scripted source's default name, after the system call and never before
    // it.
    EXPECT_EQ(log().calls[1], "OnTargetLayer scripted");
  }
}

TEST_F(TranslationDriverTest, AnUnparsableSystemGivesItsMessageAndLeavesCoordinatesAlone) {
  driver.addItem("POINT (10 50)");
  AskTransformation("EPSG:4326", "not a system");

  EXPECT_TRUE(SelectAndTranslate());
  // The transformation is reported as not made, and the point is written as read, 10 50.
  EXPECT_THAT(intf.textsOf("ErrorMessage"), ElementsAre("Target CRS not validated: not a system"));
  EXPECT_THAT(intf.textsOf("OnTransformResult"), ElementsAre("false"));
  ASSERT_EQ(log().features.size(), 1u);
  EXPECT_EQ(log().features[0].wkt, "POINT (10 50)");

  intf.clear();
  // The target text is still invalid, yet only the source message appears, so a failing source
  // stops the check before the target is looked at.
  intf.sourceCRS = "garbage";
  // The return values are not checked here; only the message matters.
  driver.SelectSource();
  driver.SelectTarget();
  driver.Translate();
  EXPECT_THAT(intf.textsOf("ErrorMessage"), ElementsAre("Source CRS not validated: garbage"));
}

// A transformation made for one translation does not act on the next one
// whose systems do not validate.
TEST_F(TranslationDriverTest, AnEarlierTransformationIsNotReused) {
  driver.addItem("POINT (10 50)");
  AskTransformation("EPSG:4326", "EPSG:3857");
  ASSERT_TRUE(SelectAndTranslate());
  // Asserted to move, so the second run's unchanged point shows that the first transformation was
  // dropped.
  EXPECT_NE(log().features[0].wkt, "POINT (10 50)");

  driver.log = std::make_shared<TargetLog>();
  // A target that cannot be parsed must leave the point as read, not apply the transformation made
  // before.
  intf.targetCRS = "not a system";
  ASSERT_TRUE(SelectAndTranslate());
  EXPECT_EQ(log().features[0].wkt, "POINT (10 50)");
}

TEST_F(TranslationDriverTest, TransformedPointsLandWhereGdalPutsThem) {
  driver.addItem("POINT (10 50)");
  AskTransformation("EPSG:4326", "EPSG:32632");
  ASSERT_TRUE(SelectAndTranslate());

  const TPointXY expected = wuxtest::GdalTransformed("EPSG:4326", "EPSG:32632", 10, 50);
  // The reference point lies far from 10, so a run that did not transform could not pass the
  // checks below.
  ASSERT_GT(std::abs(expected.getX() - 10), 1000.0);
  // The driver keeps its transformation after Translate, so TransformPt here uses the one just
  // made.
  const TPointXY moved = driver.TransformPt(TPointXY(10, 50));
  EXPECT_NEAR(moved.getX(), expected.getX(), 1e-6);
  EXPECT_NEAR(moved.getY(), expected.getY(), 1e-6);
  ASSERT_EQ(log().features.size(), 1u);
  // The written text is parsed back with OGR so the coordinates are compared as numbers within
  // 1e-6, not as text.
  OGRPoint written;
  const std::string wkt = log().features[0].wkt;
  const char* text = wkt.c_str();
  ASSERT_EQ(written.importFromWkt(&text), OGRERR_NONE);
  EXPECT_NEAR(written.getX(), expected.getX(), 1e-6);
  EXPECT_NEAR(written.getY(), expected.getY(), 1e-6);
}

TEST_F(TranslationDriverTest, AxisOrderFollowsTheInterfacesAnswer) {
  OGRSpatialReference reference;
  auto mapping = [&](bool traditional) {
    EXPECT_TRUE(driver.SetCRSFromText(&reference, "EPSG:4326", traditional));
    return reference.GetDataAxisToSRSAxisMapping();
  };
  // EPSG:4326 defines latitude first: traditional order swaps the axes.
  EXPECT_THAT(mapping(false), ElementsAre(1, 2));
  EXPECT_THAT(mapping(true), ElementsAre(2, 1));
  // Text that names no system makes the call return false.
  EXPECT_FALSE(driver.SetCRSFromText(&reference, "nonsense", true));
}

TEST_F(TranslationDriverTest, DriverNamesAreSortedAndStable) {
  // A copy of the first list and a pointer from a second call, so equality shows the list does not
  // change between calls.
  const std::vector<std::string> first = *driver.DriverNames();
  const std::vector<std::string>* second = driver.DriverNames();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, *second);
  EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
  // The registered GDAL drivers include the shapefile driver.
  EXPECT_NE(std::find(first.begin(), first.end(), "ESRI Shapefile"), first.end());
}

TEST_F(TranslationDriverTest, ShowMessageEndsTheTextWithACarriageReturn) {
  driver.ShowMessage("copied");
  ASSERT_EQ(intf.callsOf("Message").size(), 1u);
  // The driver appends a carriage return to the text and leaves the caption empty.
  EXPECT_EQ(intf.callsOf("Message")[0].text, "copied\r");
  EXPECT_EQ(intf.callsOf("Message")[0].caption, "");
}

TEST(TranslationDriverTypes, DataTypesAndGeometryTypesCorrespond) {
  RecordingOGRintf intf;
  TWuxOGR driver(&intf);
  struct Case {
    OGRwkbGeometryType geometry;
    int dataType;
  };
  // Data type 0 is points, 1 polygons, 2 lines; the multi, 2.5D and measured variants of each map
  // to the same type, and anything else gives -1.
  const Case cases[] = {
      {wkbPoint, 0},
      {wkbPoint25D, 0},
      {wkbMultiPoint, 0},
      {wkbPolygon, 1},
      {wkbMultiPolygon, 1},
      {wkbPolygon25D, 1},
      {wkbLineString, 2},
      {wkbMultiLineString, 2},
      {wkbLineStringM, 2},
      {wkbUnknown, -1},
      {wkbGeometryCollection, -1},
      {wkbNone, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(driver.DataTypeFromGeom(c.geometry), c.dataType) << c.geometry;
    if (c.dataType >= 0) {
      EXPECT_TRUE(driver.GeomTypeOK(c.geometry, c.dataType)) << c.geometry;
    }
  }
  // A geometry is refused for a data type other than its own, and -1 accepts no geometry.
  EXPECT_FALSE(driver.GeomTypeOK(wkbPoint, 1));
  EXPECT_FALSE(driver.GeomTypeOK(wkbUnknown, -1));
  // Going back, each data type gives the plain single 2D type, and anything else gives wkbUnknown.
  EXPECT_EQ(driver.GeomTypeFromDataType(0), wkbPoint);
  EXPECT_EQ(driver.GeomTypeFromDataType(1), wkbPolygon);
  EXPECT_EQ(driver.GeomTypeFromDataType(2), wkbLineString);
  for (int other : {-1, 3, 5}) EXPECT_EQ(driver.GeomTypeFromDataType(other), wkbUnknown);
}

TEST(TranslationDriverTypes, KindNames) {
  struct NamedAdapter : TWuxOGR_target {
    NamedAdapter(int k) : TWuxOGR_target(nullptr) { kind = k; }
    // Kind 4 takes its name from the adapter's Driver(), so this override shows through as "GPKG".
    std::string Driver() override { return "GPKG"; }
  };
  RecordingOGRintf intf;
  TWuxOGR driver(&intf);
  // Kinds 0, 1, 2 and 5 have fixed names, 4 asks the adapter, and 3, 6, -1 and a null adapter get
  // an empty name.
  const std::pair<int, const char*> cases[] = {{0, "WuxCad"}, {1, "WuxGIS"}, {2, "WuxGISnet"},
                                               {3, ""},       {4, "GPKG"},   {5, "OpenStreetMap"},
                                               {6, ""},       {-1, ""}};
  for (const auto& [kind, name] : cases) {
    NamedAdapter adapter(kind);
    EXPECT_EQ(driver.KindName(&adapter), name) << kind;
  }
  EXPECT_EQ(driver.KindName(nullptr), "");
}

// Every file kind with an adapter gets it, bound to the driver; the adapter
// of a facade's groups only from a driver bound to a facade, and it works on
// whatever groups the facade lends at the time.
TEST(TranslationDriverTypes, EachFileKindGetsItsAdapter) {
  RecordingOGRintf intf;
  TWuxOGR driver(&intf);
  for (int kind : {0, 1, 2, 4, 5}) {
    std::unique_ptr<TWuxOGR_target> adapter(driver.GetTargetFromFileType(kind));
    ASSERT_NE(adapter, nullptr) << kind;
    EXPECT_EQ(adapter->Kind(), kind);
    EXPECT_EQ(adapter->OGR(), &driver);
  }
  for (int kind : {-1, 3, 6, 7}) EXPECT_EQ(driver.GetTargetFromFileType(kind), nullptr) << kind;
  // Kind 6 needs a facade, so a driver bound to none gets no adapter.
  EXPECT_EQ(TWuxOGR_api(&intf, nullptr).GetTargetFromFileType(6), nullptr);

  TWuxOGR_API facade;
  TWuxOGR_api bound(&intf, &facade);
  std::unique_ptr<TWuxOGR_target> adapter(bound.GetTargetFromFileType(6));
  auto* groups = dynamic_cast<TWuxOGR_gisbase*>(adapter.get());
  ASSERT_NE(groups, nullptr);
  // The facade's group adapter reports kind 1, not the 6 it was asked for.
  EXPECT_EQ(adapter->Kind(), 1);
  EXPECT_EQ(adapter->OGR(), &bound);
  EXPECT_EQ(groups->PtGroup(), facade.PtGroup());
  TPolyGroup_gis lent(gdtLines, nullptr, false);
  // The group is set after the adapter was made, yet the adapter sees it, so it reads the facade's
  // groups on every call.
  facade.set_LineGroup(&lent);
  EXPECT_EQ(groups->LineGroup(), &lent);
  // The facade is left without a pointer to lent, which is destroyed before the facade.
  facade.set_LineGroup(nullptr);
}

// Reading geometries into the hooks: 2.5D read flat, collections of one
// kind member by member, a ring's closing point not read twice.
TEST(AdapterGeometryReading, HooksSeeEachGeometryAsTheTargetBuildsIt) {
  struct Case {
    const char* wkt;
    bool read;
    std::vector<std::string> hooks;
  };
  // Points keep only x and y; a line keeps its repeated end point, while each polygon ring drops
  // its closing vertex, so the outer ring's 5 points give 4 vertices; a mixed collection is not
  // read and calls no hook.
  const Case cases[] = {
      {"POINT (1 2)", true, {"OnPoint 1 2"}},
      {"POINT Z (1 2 3)", true, {"OnPoint 1 2"}},
      {"MULTIPOINT ((1 2),(3 4))", true, {"OnPoint 1 2", "OnPoint 3 4"}},
      {"LINESTRING (0 0,1 1,0 0)",
       true,
       {"OnLine", "OnVertex 0 0", "OnVertex 1 1", "OnVertex 0 0", "EndLine"}},
      {"MULTILINESTRING ((0 0,1 1),(2 2,3 3))",
       true,
       {"OnLine", "OnVertex 0 0", "OnVertex 1 1", "EndLine", "OnLine", "OnVertex 2 2",
        "OnVertex 3 3", "EndLine"}},
      {"POLYGON ((0 0,0 4,4 4,4 0,0 0),(1 1,2 1,2 2,1 1))",
       true,
       {"OnPolygon", "OnVertex 0 0", "OnVertex 0 4", "OnVertex 4 4", "OnVertex 4 0", "EndPolygon",
        "OnHole", "OnVertex 1 1", "OnVertex 2 1", "OnVertex 2 2", "EndHole"}},
      {"POLYGON Z ((0 0 1,0 4 1,4 4 1,0 0 1))",
       true,
       {"OnPolygon", "OnVertex 0 0", "OnVertex 0 4", "OnVertex 4 4", "EndPolygon"}},
      {"MULTIPOLYGON (((0 0,0 1,1 1,0 0)),((5 5,5 6,6 6,5 5)))",
       true,
       {"OnPolygon", "OnVertex 0 0", "OnVertex 0 1", "OnVertex 1 1", "EndPolygon", "OnPolygon",
        "OnVertex 5 5", "OnVertex 5 6", "OnVertex 6 6", "EndPolygon"}},
      {"GEOMETRYCOLLECTION (POINT (1 2))", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wkt);
    auto log = std::make_shared<TargetLog>();
    // No driver is bound; reading a geometry needs only the log.
    RecordingTarget target(nullptr, log);
    OGRGeometry* geometry = nullptr;
    ASSERT_EQ(OGRGeometryFactory::createFromWkt(c.wkt, nullptr, &geometry), OGRERR_NONE);
    // The factory allocates the geometry; owned frees it when the case ends.
    std::unique_ptr<OGRGeometry> owned(geometry);
    EXPECT_EQ(target.ReadGeometry(geometry), c.read);
    EXPECT_EQ(log->calls, c.hooks);
  }
}

// A vertex list as the suite keeps it: no closing point.
std::unique_ptr<TMultiLine0> Ring(std::vector<std::pair<double, double>> points) {
  auto line = std::make_unique<TMultiLine>();
  for (const auto& [x, y] : points) line->AddPt(x, y);
  return line;
}

TEST(AdapterGeometryWriting, RingsAreClosedAndTheFeaturesPolygonIsReused) {
  TWuxOGR_target adapter(nullptr);
  auto* definition = new OGRFeatureDefn();
  // The test holds its own reference to the definition and releases it after destroying the
  // feature.
  definition->Reference();
  OGRFeature* feature = OGRFeature::CreateFeature(definition);

  auto outer = Ring({{0, 0}, {0, 4}, {4, 4}, {4, 0}});
  auto hole1 = Ring({{1, 1}, {2, 1}, {2, 2}});
  auto hole2 = Ring({{3, 3}, {3.5, 3}, {3.5, 3.5}});
  // False starts a new polygon from the outer ring and true adds a hole to it; each ring gets its
  // first point appended to close it, 4 points becoming 5.
  ASSERT_TRUE(adapter.SetPolyGeometry(feature, outer.get(), false));
  ASSERT_TRUE(adapter.SetPolyGeometry(feature, hole1.get(), true));
  ASSERT_TRUE(adapter.SetPolyGeometry(feature, hole2.get(), true));
  EXPECT_EQ(feature->GetGeometryRef()->exportToWkt(),
            "POLYGON ((0 0,0 4,4 4,4 0,0 0),(1 1,2 1,2 2,1 1),(3 3,3.5 3.0,3.5 3.5,3 3))");
  const OGRGeometry* polygon = feature->GetGeometryRef();

  // A later polygon of fewer rings keeps none of the earlier ones.
  auto small = Ring({{10, 10}, {10, 11}, {11, 11}});
  ASSERT_TRUE(adapter.SetPolyGeometry(feature, small.get(), false));
  // The same polygon object is reused, emptied of its 3 rings before the new outer ring goes in.
  EXPECT_EQ(feature->GetGeometryRef(), polygon);
  EXPECT_EQ(feature->GetGeometryRef()->exportToWkt(), "POLYGON ((10 10,10 11,11 11,10 10))");

  // A line replaces the polygon as it is, without a closing point.
  ASSERT_TRUE(adapter.SetLineGeometry(feature, hole1.get()));
  EXPECT_EQ(feature->GetGeometryRef()->exportToWkt(), "LINESTRING (1 1,2 1,2 2)");

  OGRFeature::DestroyFeature(feature);
  definition->Release();
}

TEST(AdapterGeometryWriting, APointWithoutNumbersIsEmpty) {
  TWuxOGR_target adapter(nullptr);
  OGRPoint point;
  EXPECT_FALSE(adapter.MakeOGRPoint(TPointXY(1, 2), point).IsEmpty());
  EXPECT_EQ(point.getX(), 1);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A NaN in either coordinate makes the point empty.
  EXPECT_TRUE(adapter.MakeOGRPoint(TPointXY(nan, 2), point).IsEmpty());
  EXPECT_TRUE(adapter.MakeOGRPoint(TPointXY(1, nan), point).IsEmpty());
}

TEST(AdapterFields, WidthsOnlyUnderTheShapefileFlag) {
  struct Case {
    const char* driverName;
    int width;
    int precision;
    int stringWidth;
    int realWidth;
    int realPrecision;
  };
  // Outside the shapefile driver no width or precision is set; under it the given ones apply, and
  // width 0 with precision -1 fall back to 32 for both widths and 12 for the precision.
  const Case cases[] = {
      {"GPKG", 64, 12, 0, 0, 0},
      {"ESRI Shapefile", 64, 12, 64, 64, 12},
      {"ESRI Shapefile", 0, -1, 32, 32, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driverName);
    TWuxOGR_target adapter(nullptr);
    // The driver name must be checked before fields are added, since the flag decides the widths.
    adapter.CheckShapefile(c.driverName);
    auto* definition = new OGRFeatureDefn();
    definition->Reference();
    EXPECT_TRUE(adapter.AddStringField(definition, "ID", c.width));
    EXPECT_TRUE(adapter.AddRealField(definition, "Value", c.width, c.precision));
    EXPECT_EQ(definition->GetFieldDefn(0)->GetType(), OFTString);
    EXPECT_EQ(definition->GetFieldDefn(0)->GetWidth(), c.stringWidth);
    EXPECT_EQ(definition->GetFieldDefn(1)->GetType(), OFTReal);
    EXPECT_EQ(definition->GetFieldDefn(1)->GetWidth(), c.realWidth);
    EXPECT_EQ(definition->GetFieldDefn(1)->GetPrecision(), c.realPrecision);
    EXPECT_THAT(*adapter.FieldNames(definition), ElementsAre("ID", "Value"));
    definition->Release();
  }
}

}  // namespace
