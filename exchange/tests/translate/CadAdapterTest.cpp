#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CadFileGenerator.h"
#include "CadSaveFixture.h"
#include "OgrFiles.h"
#include "RecordingAdapters.h"
#include "RecordingOGRintf.h"
#include "ScriptedUiUtils.h"
#include "StoreFailures.h"
#include "TWuxOGR.h"
#include "TWuxOGR_cad.h"
#include "Tdbfuncs.h"
#include "WuxSqlite_Cad.h"

namespace cadtest {
namespace {

using Kind = wuxtest::ScriptedUiUtils::Kind;
using Point = std::pair<double, double>;
using Ring = std::vector<Point>;

// The rings of a polygon given as WKT, exterior first, without a closing
// point that repeats the first.
std::vector<Ring> Rings(const std::string& wkt) {
  std::vector<Ring> rings;
  OGRGeometry* geometry = nullptr;
  if (OGRGeometryFactory::createFromWkt(wkt.c_str(), nullptr, &geometry) != OGRERR_NONE)
    return rings;
  if (auto* polygon = dynamic_cast<OGRPolygon*>(geometry)) {
    for (const OGRLinearRing* ring : *polygon) {
      Ring points;
      for (const OGRPoint& p : *ring) points.emplace_back(p.getX(), p.getY());
      if (points.size() > 1 && points.front() == points.back()) points.pop_back();
      rings.push_back(points);
    }
  }
  OGRGeometryFactory::destroyGeometry(geometry);
  return rings;
}

// The vertices of a poly-line entity, in order.
Ring Outline(WuxDrawEnt* entity) {
  Ring points;
  for (unsigned i = 0; i < entity->getPtCount(); ++i) {
    const TPointXY p = entity->getPoint(i);
    points.emplace_back(p.getX(), p.getY());
  }
  return points;
}

WuxDrawPolygon* Polygon(const Ring& points) {
  auto* polygon = new WuxDrawPolygon();
  for (const Point& p : points) polygon->AddVertex(TPointXY(p.first, p.second));
  return polygon;
}

WuxDrawMultiLine* PolyLine(const Ring& points) {
  auto* line = new WuxDrawMultiLine();
  for (const Point& p : points) line->AddVertex(TPointXY(p.first, p.second));
  return line;
}

WuxDrawCircle* Circle(double x, double y) {
  auto* circle = new WuxDrawCircle();
  circle->set_center(TPointXY(x, y));
  circle->set_circum(TPointXY(x + 3, y));
  circle->set_PixRadius(7);
  return circle;
}

const Ring kOuter{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
const Ring kHole1{{10, 10}, {20, 10}, {20, 20}};
const Ring kHole2{{50, 50}, {60, 50}, {60, 60}, {50, 60}};
const Ring kSquare{{200, 0}, {210, 0}, {210, 10}, {200, 10}};
const Ring kPath{{0, 0}, {5, 5}, {10, 0}};

// Fills a drawing with what the source tests read: layer "A" with circles,
// a polygon with two exclusions, a plain polygon, a poly-line and a line;
// layer "B" with a circle and a polygon; a hidden layer "C" with one of
// each. Layers follow in name order.
void FillPlan(WuxDrawing& drawing) {
  WuxLayer* a = drawing.get_Layer("A", true);
  ASSERT_TRUE(a->AddEntity(Circle(1, 2)));
  WuxDrawPolygon* holed = Polygon(kOuter);
  ASSERT_TRUE(holed->addExclude(Polygon(kHole1)));
  ASSERT_TRUE(holed->addExclude(Polygon(kHole2)));
  ASSERT_TRUE(a->AddEntity(holed));
  ASSERT_TRUE(a->AddEntity(PolyLine(kPath)));
  ASSERT_TRUE(a->AddEntity(Line(TPointXY(7, 7), TPointXY(8, 8))));
  ASSERT_TRUE(a->AddEntity(Circle(3, 4)));
  ASSERT_TRUE(a->AddEntity(Polygon(kSquare)));
  WuxLayer* b = drawing.get_Layer("B", true);
  ASSERT_TRUE(b->AddEntity(Circle(5, 6)));
  ASSERT_TRUE(b->AddEntity(Polygon(kSquare)));
  WuxLayer* c = drawing.get_Layer("C", true);
  c->set_hide(true);
  ASSERT_TRUE(c->AddEntity(Circle(9, 9)));
  ASSERT_TRUE(c->AddEntity(Polygon(kSquare)));
  ASSERT_TRUE(c->AddEntity(PolyLine(kPath)));
}

// The entities of every layer of a drawing, one text each after the
// layer's name: the type code, then a circle's pixel radius and centre or a
// poly-line's vertices, then the vertices of each exclusion after "|".
std::vector<std::string> Shapes(WuxDrawing& drawing) {
  const auto text = [](const Ring& points) {
    std::ostringstream out;
    out << " ";
    for (const Point& p : points) out << "(" << p.first << "," << p.second << ")";
    return out.str();
  };
  std::vector<std::string> shapes;
  for (WuxLayer* layer = drawing.get_firstLayer(); layer != nullptr; layer = layer->next()) {
    shapes.push_back("layer " + layer->get_LayerID());
    for (WuxDrawEnt* e = layer->get_firstEnt(); e != nullptr; e = e->NextEnt()) {
      std::ostringstream out;
      out << e->TypeCode();
      if (auto* circle = dynamic_cast<WuxDrawCircle*>(e))
        out << " r" << circle->PixRadius()
            << text({{circle->get_center()->getX(), circle->get_center()->getY()}});
      else
        out << text(Outline(e));
      for (WuxDrawEnt* x = e->getExcludeFirst(); x != nullptr; x = x->getExcludeNext())
        out << " |" << text(Outline(x));
      shapes.push_back(out.str());
    }
  }
  return shapes;
}

const std::string kHoledText =
    "8 (0,0)(100,0)(100,100)(0,100) | (10,10)(20,10)(20,20) | (50,50)(60,50)(60,60)(50,60)";
const std::string kSquareText = "8 (200,0)(210,0)(210,10)(200,10)";

// A driver on a recording interface whose directory holds a CAD file of
// the current version.
class CadAdapterTest : public wuxtest::PointSettingsTest {
 protected:
  CadAdapterTest() {
    std::filesystem::create_directory(cadDir());
    std::filesystem::copy_file(wuxtest::StructureFile(wuxtest::kCadStructure), cadFile());
    wuxtest::TestConnection(cadFile(), wuxtest::TestConnection::Mode::ReadWrite)
        .run("INSERT INTO Version VALUES (210905, 0)");
    driver.Init();
    intf.directory = cadDir();
  }

  std::string cadDir() const { return dir.file("cad"); }
  std::string cadFile() const { return cadDir() + "/WuxCad.sqlite"; }

  // Saves a drawing under name through a store of its own.
  template <typename Fill>
  void StoreDrawing(const std::string& name, Fill fill) {
    Reader writer(cadFile(), &messenger);
    fill(writer.drawing);
    ASSERT_TRUE(writer.store.SaveDrawing(name));
  }

  // Reads the drawing of that name back through a store of its own.
  std::unique_ptr<Reader> ReadBack(const std::string& name) {
    auto reader = std::make_unique<Reader>(cadFile(), &messenger);
    EXPECT_TRUE(reader->store.ReadDrawing(name, true));
    return reader;
  }

  // Translates the drawing of that name for the data type into a recording
  // target; its log is the driver's new log.
  bool RecordFrom(const std::string& name, int dataType) {
    intf.sourceKind = 0;
    intf.targetKind = wuxtest::TestDriver::kRecordingTarget;
    intf.groupName = name;
    driver.set_DataType(dataType);
    driver.log = std::make_shared<wuxtest::TargetLog>();
    if (driver.SelectSource() == nullptr || driver.SelectTarget() == nullptr) return false;
    return driver.Translate();
  }

  wuxtest::DrawingStaticsGuard statics;
  wuxtest::TempDir dir;
  wuxtest::ScriptedUiUtils ui;
  wuxtest::RecordingMessenger messenger;
  wuxtest::RecordingOGRintf intf;
  wuxtest::TestDriver driver{&intf};
};

TEST_F(CadAdapterTest, BuildsItsStoreAndHandsTheFrontToTheInterface) {
  TWuxOGR_cad cad(&driver);
  EXPECT_EQ(cad.Kind(), 0);
  ASSERT_NE(cad.Front(), nullptr);
  EXPECT_EQ(intf.cadStore, cad.Front());
  EXPECT_EQ(cad.Front()->UpdateDB()->StructDir(), "");
  EXPECT_EQ(cad.CadData()->Drawing(), cad.Drawing());
  EXPECT_EQ(intf.textsOf("OnCadStore").size(), 1u);
  EXPECT_TRUE(messenger.records().empty());
}

// One feature per wanted entity of the usable layers, in layer and chain
// order; a polygon carries its exclusions as interior rings.
TEST_F(CadAdapterTest, SourceReadsUsableLayersAsOneLayerNamedAfterTheDrawing) {
  StoreDrawing("Plan", FillPlan);

  struct Case {
    int dataType;
    OGRwkbGeometryType geometry;
    std::vector<std::string> wkt;
  };
  const std::string square = "POLYGON ((200 0,210 0,210 10,200 10,200 0))";
  const std::vector<Case> cases{
      {0, wkbPoint, {"POINT (1 2)", "POINT (3 4)", "POINT (5 6)"}},
      {1,
       wkbPolygon,
       {"POLYGON ((0 0,100 0,100 100,0 100,0 0),(10 10,20 10,20 20,10 10),"
        "(50 50,60 50,60 60,50 60,50 50))",
        square, square}},
      {2, wkbLineString, {"LINESTRING (0 0,5 5,10 0)"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataType);
    ASSERT_TRUE(RecordFrom("Plan", c.dataType));
    const wuxtest::TargetLog& log = *driver.log;
    ASSERT_EQ(log.layers.size(), 1u);
    EXPECT_EQ(log.layers[0].name, "Plan");
    EXPECT_EQ(log.layers[0].geometryType, c.geometry);
    EXPECT_EQ(log.layers[0].fields, std::vector<std::string>{"ID"});
    std::vector<std::string> wkt;
    std::vector<std::vector<std::string>> fields;
    for (const auto& f : log.features) {
      wkt.push_back(f.wkt);
      fields.push_back(f.fields);
    }
    EXPECT_EQ(wkt, c.wkt);
    std::vector<std::vector<std::string>> ids;
    for (std::size_t i = 0; i < c.wkt.size(); ++i) ids.push_back({"ID=" + std::to_string(i)});
    EXPECT_EQ(fields, ids);
    EXPECT_EQ(log.callsStarting("FinishTarget").size(), 1u);
  }
  EXPECT_EQ(intf.textsOf("ShowSourceName"),
            (std::vector<std::string>{"WuxCad", "", "WuxCad", "", "WuxCad", ""}));
  EXPECT_EQ(intf.textsOf("Message").front(), "Select WuxCad Database\r");
  EXPECT_TRUE(ui.textsOf(Kind::Directory).empty()) << "the interface's directory is used";
  const auto directories = intf.callsOf("Directory");
  ASSERT_EQ(directories.size(), 3u);
  EXPECT_EQ(directories[0].caption, "WuxCad.sqlite");
}

// Temporary and hidden layers give nothing, wherever they are; the IDs run
// on over the layers in emission order.
TEST_F(CadAdapterTest, TemporaryAndHiddenLayersAreSkipped) {
  TWuxOGR_cad cad(&driver);
  WuxDrawing& drawing = *cad.Drawing();
  const std::vector<std::pair<std::string, int>> layers{{"A-temp", 1}, {"B", 2}, {"C-hidden", 1},
                                                        {"D-temp", 2}, {"E", 1}, {"F-hidden", 3}};
  double x = 0;
  for (const auto& [name, circles] : layers) {
    WuxLayer* layer = drawing.get_Layer(name, true);
    for (int i = 0; i < circles; ++i) ASSERT_TRUE(layer->AddEntity(Circle(++x, 0)));
    layer->set_temp(name.find("temp") != std::string::npos);
    layer->set_hide(name.find("hidden") != std::string::npos);
    EXPECT_EQ(cad.LayerUsable(layer), name.size() == 1) << name;
  }
  driver.set_DataType(0);
  auto* definition = new OGRFeatureDefn();
  definition->Reference();
  ASSERT_TRUE(cad.SourceLayerDefn(definition));

  std::vector<std::string> seen;
  for (bool more = cad.FirstFeature(); more; more = cad.NextFeature()) {
    OGRFeature* f = cad.OnNewFeature(definition, static_cast<int>(seen.size()) + 1);
    ASSERT_NE(f, nullptr);
    auto* p = dynamic_cast<OGRPoint*>(f->GetGeometryRef());
    ASSERT_NE(p, nullptr);
    seen.push_back(std::string(f->GetFieldAsString("ID")) + "@" + std::to_string(int(p->getX())));
  }
  // Layer B holds circles 2 and 3, layer E circle 7.
  EXPECT_EQ(seen, (std::vector<std::string>{"0@2", "1@3", "2@7"}));
  EXPECT_FALSE(cad.NextFeature());
  definition->Release();
}

// A generated drawing: every polygon of a layer (none of a group) leaves
// once, its exclusion as its interior ring.
TEST_F(CadAdapterTest, GeneratedPolygonsLeaveOncePerPolygon) {
  {
    wuxtest::CadFileGenerator generator(cadFile(), 5);
    generator.AddDrawing(1, "Generated", {40, 25}, 6);
  }
  wuxtest::StoreReader reader(cadFile());
  const std::string inLayers =
      "FROM Entities WHERE DrawingCode = 1 AND EntType = 8 AND OwnerCode IN "
      "(SELECT LayerCode FROM Layers WHERE DrawingCode = 1)";
  const std::size_t polygons = reader.count("SELECT EntCode " + inLayers);
  const std::size_t holes = reader.count(
      "SELECT EntCode FROM Entities WHERE DrawingCode = 1 AND EntType = 8 AND "
      "-OwnerCode IN (SELECT EntCode " +
      inLayers + ")");
  ASSERT_GT(polygons, 0u);
  ASSERT_GT(holes, 0u);

  ASSERT_TRUE(RecordFrom("Generated", 1));
  const wuxtest::TargetLog& log = *driver.log;
  ASSERT_EQ(log.layers.size(), 1u);
  std::size_t interior = 0;
  for (const auto& f : log.features) {
    const std::vector<Ring> rings = Rings(f.wkt);
    ASSERT_FALSE(rings.empty()) << f.wkt;
    EXPECT_EQ(rings[0].size(), 6u);
    interior += rings.size() - 1;
  }
  EXPECT_EQ(log.features.size(), polygons);
  EXPECT_EQ(interior, holes);
  EXPECT_EQ(log.features.back().fields,
            std::vector<std::string>{"ID=" + std::to_string(polygons - 1)});
}

// The target gets its layer named after the source drawing: points as
// circles of pixel radius 5, polygons with their holes as exclusions,
// lines as poly-lines.
TEST_F(CadAdapterTest, TargetRebuildsTheFeaturesAsEntities) {
  StoreDrawing("Plan", FillPlan);
  const std::vector<std::vector<std::string>> expected{
      {"layer Plan", "3 r5 (1,2)", "3 r5 (3,4)", "3 r5 (5,6)"},
      {"layer Plan", kHoledText, kSquareText, kSquareText},
      {"layer Plan", "7 (0,0)(5,5)(10,0)"}};
  for (int dataType : {0, 1, 2}) {
    SCOPED_TRACE(dataType);
    intf.sourceKind = 0;
    intf.targetKind = 0;
    intf.groupName = "Plan";
    driver.set_DataType(dataType);
    ASSERT_NE(driver.SelectSource(), nullptr);
    const std::string copy = "Copy" + std::to_string(dataType);
    intf.groupName = copy;
    intf.newDrawing = true;
    ASSERT_NE(driver.SelectTarget(), nullptr);
    ASSERT_TRUE(driver.Translate());
    EXPECT_EQ(Shapes(ReadBack(copy)->drawing), expected[dataType]);
  }
  EXPECT_TRUE(messenger.records().empty());
  EXPECT_TRUE(intf.textsOf("ErrorMessage").empty());
}

// A drawing through GeoPackage files back into the store: every layer of
// the file becomes a layer of the drawing, points circles of pixel radius
// 5, polygons with their holes as exclusions.
TEST_F(CadAdapterTest, DrawingThroughGeoPackageIntoTheCadStore) {
  StoreDrawing("Plan", FillPlan);
  const std::vector<std::string> extra{"POINT (-5 -6)",
                                       "POLYGON ((300 0,400 0,400 100,300 0),"
                                       "(320 10,330 10,330 20,320 10))"};
  const std::vector<std::vector<std::string>> expected{
      {"layer Extra", "3 r5 (-5,-6)", "layer Plan", "3 r5 (1,2)", "3 r5 (3,4)", "3 r5 (5,6)"},
      {"layer Extra", "8 (300,0)(400,0)(400,100) | (320,10)(330,10)(330,20)", "layer Plan",
       kHoledText, kSquareText, kSquareText}};
  for (int dataType : {0, 1}) {
    SCOPED_TRACE(dataType);
    const std::string gpkg = dir.file("plan" + std::to_string(dataType) + ".gpkg");
    driver.set_DataType(dataType);
    intf.sourceKind = 0;
    intf.groupName = "Plan";
    ASSERT_NE(driver.SelectSource(), nullptr);
    intf.targetKind = 4;
    intf.driverName = "GPKG";
    intf.targetFile = gpkg;
    ASSERT_NE(driver.SelectTarget(), nullptr);
    ASSERT_TRUE(driver.Translate());
    {
      wuxtest::DataSetPtr file = wuxtest::OpenVectorFile(gpkg, true);
      ASSERT_NE(file, nullptr);
      ASSERT_EQ(file->GetLayerCount(), 1);
      EXPECT_EQ(file->GetLayer(0)->GetFeatureCount(), 3);
      EXPECT_STREQ(file->GetLayer(0)->GetName(), "Plan");
      OGRLayer* layer =
          file->CreateLayer("Extra", nullptr, dataType == 0 ? wkbPoint : wkbPolygon, nullptr);
      ASSERT_NE(layer, nullptr);
      OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
      OGRGeometry* geometry = nullptr;
      ASSERT_EQ(OGRGeometryFactory::createFromWkt(extra[dataType].c_str(), nullptr, &geometry),
                OGRERR_NONE);
      feature->SetGeometryDirectly(geometry);
      EXPECT_EQ(layer->CreateFeature(feature), OGRERR_NONE);
      OGRFeature::DestroyFeature(feature);
    }

    const std::string back = "Back" + std::to_string(dataType);
    intf.sourceKind = 4;
    intf.sourceFile = gpkg;
    ASSERT_NE(driver.SelectSource(), nullptr);
    intf.targetKind = 0;
    intf.groupName = back;
    intf.newDrawing = true;
    ASSERT_NE(driver.SelectTarget(), nullptr);
    ASSERT_TRUE(driver.Translate());
    EXPECT_EQ(Shapes(ReadBack(back)->drawing), expected[dataType]);
  }
  EXPECT_TRUE(messenger.records().empty());
}

// The exchange has no structure directory: it opens CAD files but never
// makes one. The adapter is then not selected, whether the directory came
// from the interface or from the prompt.
TEST_F(CadAdapterTest, ExchangeCannotCreateACadFile) {
  const std::string empty = dir.file("empty");
  std::filesystem::create_directory(empty);
  for (const bool fromInterface : {true, false}) {
    SCOPED_TRACE(fromInterface);
    ui.clear();
    intf.clear();
    intf.targetKind = 0;
    intf.groupName = "Plan";
    intf.directory = fromInterface ? empty : "";
    if (!fromInterface) ui.QueueDirectory(empty);

    EXPECT_EQ(driver.SelectTarget(), nullptr);
    EXPECT_EQ(ui.textsOf(Kind::Ok),
              std::vector<std::string>{"Could not create database: " + empty + "/WuxCad.sqlite"});
    EXPECT_EQ(ui.textsOf(Kind::Directory).size(), fromInterface ? 0u : 1u);
    EXPECT_FALSE(std::filesystem::exists(empty + "/WuxCad.sqlite"));
    EXPECT_TRUE(intf.textsOf("ShowTargetName").empty());
    EXPECT_EQ(intf.textsOf("Message"), std::vector<std::string>{"Select WuxCad Database\r"});
  }

  // The prompt declined: not selected, nothing to report.
  ui.clear();
  intf.directory = "";
  EXPECT_EQ(driver.SelectTarget(), nullptr);
  EXPECT_TRUE(ui.textsOf(Kind::Ok).empty());
  EXPECT_EQ(driver.Target(), nullptr);
}

TEST_F(CadAdapterTest, NoDrawingNameSelectsNothing) {
  for (const bool forSource : {true, false}) {
    SCOPED_TRACE(forSource);
    intf.sourceKind = intf.targetKind = 0;
    intf.groupName = "";
    EXPECT_EQ(forSource ? driver.SelectSource() : driver.SelectTarget(), nullptr);
  }
  EXPECT_FALSE(RecordFrom("Missing", 1)) << "a drawing the store does not hold is not read";
  EXPECT_NE(driver.Source(), nullptr);
  EXPECT_TRUE(driver.log->layers.empty());
}

// A layer the store cannot save makes the target fail at its finish; the
// layers saved before it stay.
TEST_F(CadAdapterTest, FailedLayerSaveFailsTheTarget) {
  wuxtest::RaiseOnInsert(cadFile(), "Layers", 2);
  intf.sourceKind = wuxtest::TestDriver::kScriptedSource;
  intf.targetKind = 0;
  intf.groupName = "Plan";
  driver.set_DataType(0);
  driver.geometryType = wkbPoint;
  driver.addItem("POINT (1 2)");
  for (const std::string name : {"First", "Second"}) {
    SCOPED_TRACE(name);
    driver.layerName = name;
    ASSERT_NE(driver.SelectSource(), nullptr);
    ASSERT_NE(driver.SelectTarget(), nullptr);
    EXPECT_EQ(driver.Translate(), name == "First");
  }
  EXPECT_EQ(intf.textsOf("Message").back(), "Data not saved due to database insert error");

  wuxtest::StoreReader reader(cadFile());
  EXPECT_EQ(reader.count("SELECT * FROM Layers"), 1u);
  EXPECT_EQ(reader.value("SELECT LayerName FROM Layers").text, "First");
}

TEST_F(CadAdapterTest, TargetSucceedsWhenEveryLayerIsSaved) {
  intf.targetKind = 0;
  intf.groupName = "Plan";
  driver.set_DataType(2);
  auto* cad = dynamic_cast<TWuxOGR_cad*>(driver.SelectTarget());
  ASSERT_NE(cad, nullptr);
  auto* definition = new OGRFeatureDefn("Roads");
  definition->Reference();
  ASSERT_TRUE(cad->OnTargetLayer(definition));
  cad->EndTargetLayer();
  definition->Release();
  EXPECT_TRUE(cad->FinishTarget());
  EXPECT_FALSE(cad->Front()->dbPtr()->DbOk()) << "closed at the finish";
}

// Names from a source reach the store's SQL only as bound values: they are
// stored as they are and change no statement.
TEST_F(CadAdapterTest, LayerAndDrawingNamesFromSourcesAreStoredAsGiven) {
  const std::string drawingName = "Bob's \"plan\"; DROP TABLE Drawings; --";
  const std::string layerName = "x'); DELETE FROM Layers; --";
  intf.targetKind = 0;
  intf.groupName = drawingName;
  intf.newDrawing = true;
  driver.set_DataType(1);
  auto* cad = dynamic_cast<TWuxOGR_cad*>(driver.SelectTarget());
  ASSERT_NE(cad, nullptr);
  auto* definition = new OGRFeatureDefn(layerName.c_str());
  definition->Reference();
  ASSERT_TRUE(cad->OnTargetLayer(definition));
  OGRFeature* feature = OGRFeature::CreateFeature(definition);
  OGRPolygon polygon;
  OGRLinearRing ring;
  for (const Point& p : kSquare) ring.addPoint(p.first, p.second);
  ring.closeRings();
  polygon.addRing(&ring);
  feature->SetGeometry(&polygon);
  EXPECT_TRUE(cad->WriteFeature(feature));
  OGRFeature::DestroyFeature(feature);
  cad->EndTargetLayer();
  definition->Release();
  EXPECT_TRUE(cad->FinishTarget());

  wuxtest::StoreReader reader(cadFile());
  EXPECT_EQ(reader.value("SELECT DrawingName FROM Drawings").text, drawingName);
  EXPECT_EQ(reader.value("SELECT LayerName FROM Layers").text, layerName);
  auto back = ReadBack(drawingName);
  WuxLayer* layer = back->drawing.get_firstLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->get_LayerID(), layerName);
  ASSERT_NE(layer->get_firstEnt(), nullptr);
  EXPECT_EQ(Outline(layer->get_firstEnt()), kSquare);
}

TEST_F(CadAdapterTest, OnlyPointsPolygonsAndLinesMakeTargetLayers) {
  TWuxOGR_cad cad(&driver);
  auto* definition = new OGRFeatureDefn("Layer");
  definition->Reference();
  std::unique_ptr<WuxDrawCircle> circle(Circle(0, 0));
  for (int dataType : {-1, 3, 4, 5}) {
    driver.set_DataType(dataType);
    EXPECT_FALSE(cad.OnTargetLayer(definition)) << dataType;
    EXPECT_FALSE(cad.EntityWanted(circle.get())) << dataType;
  }
  driver.set_DataType(0);
  EXPECT_TRUE(cad.EntityWanted(circle.get()));
  EXPECT_EQ(cad.Drawing()->get_LayerCount(), 0);
  definition->Release();
}

}  // namespace
}  // namespace cadtest
