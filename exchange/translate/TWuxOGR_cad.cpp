/*
 * Connects a CAD drawing store to the OGR translation in both directions. As a target, the
 * geometry callbacks build circles, polygons with their exclusions, and poly-lines into the
 * current drawing layer; each layer is saved when it ends, and the database is closed at the
 * finish. As a source, FirstFeature and NextFeature walk the usable layers and their entities of
 * the wanted type, and SetValues turns the current entity into one feature carrying a running ID.
 * OpenCadDb must succeed in SelectData or OpenTarget before a drawing name exists for
 * BeforeTranslate and the layer saves to use.
 */
#include "TWuxOGR_cad.h"

#include "CadEntTypes.h"
#include "TOGRintf0.h"
#include "TSqlUtils.h"
#include "TWriteCad.h"
#include "TWuxOGR.h"
#include "Tdbfuncs.h"
#include "TvgData.h"
#include "Tvgintf.h"
#include "TwuxCadData.h"
#include "TwuxDb.h"
#include "WuxDrawCircle.h"
#include "WuxDrawMultiLine.h"
#include "WuxDrawing.h"
#include "WuxLayer.h"
#include "WuxNumberText.h"
#include "WuxSqlite_Cad.h"

namespace {

// The entity type that carries a data type: circles for points, polygons,
// poly-lines for lines; cetUnknown for any other data type.
CadEntTypes EntityTypeOf(int dataType) {
  // Only data types 0, 1 and 2 map to an entity type; callers treat cetUnknown as "nothing to
  // transfer" and refuse the layer or every entity.
  switch (dataType) {
    case 0:
      return cetCircle;
    case 1:
      return cetPolygon;
    case 2:
      return cetMultiLine;
    default:
      return cetUnknown;
  }
}

}  // namespace

// Members initialise in header declaration order, not the order written here. Each store object
// gets raw pointers only to members declared before it, so reordering the header declarations
// would hand out null pointers.
TWuxOGR_cad::TWuxOGR_cad(TWuxOGR* driver)
    : TWuxOGR_target(driver),
      surface(std::make_unique<Tvgintf>()),
      drawing(std::make_unique<WuxDrawing>(surface.get(), Intf())),
      sqlUtils(std::make_unique<TSqlUtils>(Intf())),
      vgData(std::make_unique<TvgData>()),
      drawingData(std::make_unique<TCadDrawingData>()),
      cadData(std::make_unique<TwuxCadData>(drawing.get(), vgData.get(), drawingData.get())),
      writer(std::make_unique<TWriteCad>(cadData.get(), sqlUtils.get(), Intf())),
      dbFunctions(std::make_unique<Tdbfuncs>(sqlUtils.get(), Intf())),
      updater(std::make_unique<TUpdateDB>(dbFunctions.get(), std::string())),
      front(std::make_unique<WuxSqlite_Cad>(writer.get(), updater.get(), false)) {
  kind = 0;
  // The front is the last member built, so everything it refers to already exists when the
  // interface receives it.
  Intf()->OnCadStore(front.get());
}

// The members go in reverse order: each store object before those it refers
// to, the drawing with its layers before its surface.
TWuxOGR_cad::~TWuxOGR_cad() = default;

// ---- Target: building entities -------------------------------------------------------------

bool TWuxOGR_cad::AddToLayer(WuxDrawEnt* entity) {
  // A null current layer (after OnTargetLayer refused) counts as a refusal too, so the entity is
  // deleted. Callers must not touch the pointer after false.
  if (currentLayer != nullptr && currentLayer->AddEntity(entity)) return true;
  delete entity;
  return false;
}

void TWuxOGR_cad::OnPolygon(OGRPolygon*) {
  // outerPolygon outlives EndPolygon so that holes arriving afterwards can attach to it. A hole
  // begun before EndPolygon would replace currentPolygon, and EndPolygon would then add the hole
  // to the layer instead.
  outerPolygon = new WuxDrawPolygon();
  currentPolygon = outerPolygon;
  vertexSink = outerPolygon->get_multiline();
}

void TWuxOGR_cad::OnHole() {
  currentPolygon = new WuxDrawPolygon();
  vertexSink = currentPolygon->get_multiline();
}

void TWuxOGR_cad::OnVertex(const OGRPoint& point) {
  // Vertices arriving outside a polygon, hole or line are dropped, because every End* call clears
  // the sink.
  if (vertexSink != nullptr) vertexSink->AddPt(point.getX(), point.getY());
}

void TWuxOGR_cad::EndPolygon() {
  vertexSink = nullptr;
  // A refused polygon is gone: its holes have nothing to join.
  if (!AddToLayer(currentPolygon)) outerPolygon = nullptr;
  currentPolygon = nullptr;
}

void TWuxOGR_cad::EndHole() {
  vertexSink = nullptr;
  // The hole becomes an exclusion of the outer polygon already in the layer. With no outer polygon
  // (none begun, or refused), or when addExclude refuses it, the hole is deleted here.
  if (outerPolygon == nullptr || !outerPolygon->addExclude(currentPolygon)) delete currentPolygon;
  currentPolygon = nullptr;
}

void TWuxOGR_cad::OnLine(OGRLineString*) {
  currentLine = new WuxDrawMultiLine();
  vertexSink = currentLine->get_multiline();
}

void TWuxOGR_cad::EndLine() {
  vertexSink = nullptr;
  // A refused line is deleted inside AddToLayer and is simply missing from the layer; the
  // translation goes on.
  AddToLayer(currentLine);
  currentLine = nullptr;
}

void TWuxOGR_cad::OnPoint(OGRPoint* point) {
  auto* circle = new WuxDrawCircle();
  circle->set_center(TPointXY(point->getX(), point->getY()));
  // pointRadius is a pixel radius (5 by default), so the circle's size does not come from the
  // source data.
  circle->set_PixRadius(pointRadius);
  AddToLayer(circle);
}

// ---- Source: emitting features -------------------------------------------------------------

void TWuxOGR_cad::SetValues(OGRFeature* feature) {
  // The ID is set and the counter advanced before the entity check, so even a feature with no
  // current entity uses up a number. After ResetCount the first feature gets "1", the next "2".
  const int idField = feature->GetFieldIndex("ID");
  if (idField >= 0) feature->SetField(idField, stringify(runningId).c_str());
  ++runningId;
  if (currentEntity == nullptr) return;
  // Circles are tested first and leave as a single point at their centre.
  if (auto* circle = dynamic_cast<WuxDrawCircle*>(currentEntity)) {
    SetPtGeometry(feature, *circle->get_center());
    return;
  }
  // Entities that are neither circles nor this multi-line kind leave with the ID alone and no
  // geometry.
  auto* outline = dynamic_cast<WuxDrawMultiLine*>(currentEntity);
  if (outline == nullptr) return;
  // The type code, not the cast, decides between a polygon outer ring and line geometry.
  if (currentEntity->TypeCode() != cetPolygon) {
    SetLineGeometry(feature, outline->get_multiline());
    return;
  }
  // One feature per polygon: its polygon exclusions become interior rings.
  SetPolyGeometry(feature, outline->get_multiline(), false);
  // Exclusions that are not polygons are skipped. currentHole tracks the one being written and is
  // reset at each FirstFeature and NextFeature.
  for (WuxDrawEnt* x = currentEntity->getExcludeFirst(); x != nullptr; x = x->getExcludeNext()) {
    auto* hole = dynamic_cast<WuxDrawPolygon*>(x);
    if (hole == nullptr || x->TypeCode() != cetPolygon) continue;
    currentHole = x;
    SetPolyGeometry(feature, hole->get_multiline(), true);
  }
}

std::string TWuxOGR_cad::LayerName(const std::string&) {
  return front->get_DrawingName();
}

bool TWuxOGR_cad::OnTargetLayer(OGRFeatureDefn* definition) {
  // The data type is checked before any layer is made, so an unsupported type leaves the drawing
  // untouched.
  const CadEntTypes wanted = EntityTypeOf(OGR()->DataType());
  if (wanted == cetUnknown) return false;
  wantedType = wanted;
  auto* layer = new WuxLayer();
  // In the drawing the layer gets its name (a layer outside a drawing has
  // none) and is deleted with it; one of the same name made for an earlier
  // layer of this translation was saved already.
  if (!drawing->AddLayer2(layer, definition->GetName(), true)) {
    delete layer;
    // Clearing currentLayer makes WriteFeature refuse every feature of this layer instead of
    // adding them to an earlier one.
    currentLayer = nullptr;
    return false;
  }
  currentLayer = layer;
  return true;
}

void TWuxOGR_cad::EndTargetLayer() {
  // A failed save is recorded rather than stopping the run, so later layers still save;
  // FinishTarget reports the failure.
  if (!writer->SaveLayer(drawingName, currentLayer)) saveFailed = true;
}

bool TWuxOGR_cad::FinishTarget() {
  // The database is closed even when a layer failed to save.
  front->CloseDb();
  return !saveFailed;
}

bool TWuxOGR_cad::FirstFeature() {
  currentHole = nullptr;
  currentLayer = drawing->get_firstLayer();
  return FirstEntity();
}

bool TWuxOGR_cad::NextFeature() {
  currentHole = nullptr;
  // A null entity means the walk already ended, so repeated calls keep returning false.
  if (currentLayer == nullptr || currentEntity == nullptr) return false;
  currentEntity = currentEntity->NextEnt();
  if (NextWantedEntity()) return true;
  currentLayer = currentLayer->NextLayer();
  // The current layer is exhausted; FirstEntity continues the search from the next layer on.
  return FirstEntity();
}

bool TWuxOGR_cad::BeforeTranslate() {
  // Reads the drawing whose name SelectData set; an empty name never gets this far, because
  // SelectData fails first.
  return writer->ReadDrawing(drawingName, true);
}

bool TWuxOGR_cad::SelectData() {
  if (!OpenCadDb()) return false;
  drawingName = Intf()->GroupName(false);
  return !drawingName.empty();
}

bool TWuxOGR_cad::OpenTarget() {
  if (!OpenCadDb()) return false;
  drawingName = Intf()->GroupName(true);
  if (drawingName.empty()) return false;
  // A new drawing is saved before any layer arrives, so EndTargetLayer has a drawing to save its
  // layers into.
  if (Intf()->NewDrawingWanted()) return writer->SaveDrawing(drawingName);
  return true;
}

bool TWuxOGR_cad::ProcessData() {
  auto* definition = new OGRFeatureDefn();
  // Reference and Release bracket the definition's use so that Release frees it once no other
  // holder remains. CopyLayer runs only when the ID field was accepted.
  definition->Reference();
  const bool ok = SourceLayerDefn(definition) && OGR()->CopyLayer(definition);
  definition->Release();
  return ok;
}

bool TWuxOGR_cad::WriteFeature(OGRFeature* feature) {
  // With no current layer the feature is refused before its geometry is read.
  return currentLayer != nullptr && ReadFeatureGeometry(feature);
}

// ---- Added operations ----------------------------------------------------------------------

WuxDrawing* TWuxOGR_cad::Drawing() {
  return drawing.get();
}

TwuxCadData* TWuxOGR_cad::CadData() {
  return writer->get_CadData();
}

bool TWuxOGR_cad::OpenCadDb() {
  OGR()->ShowMessage("Select WuxCad Database");
  const std::string dir = Intf()->Directory("", front->get_CadFile());
  if (dir.empty()) {
    // With no directory from the interface, the user is prompted through the front. When SetDb2
    // fails, the CAD directory is left unchanged.
    if (!front->prompt_CadDir(true)) return false;
  } else if (front->SetDb2(dir, true)) {
    front->set_CadDir(dir);
  }
  // The result comes from the database state in every branch, so a failed SetDb2 still returns
  // whatever DbOk reports.
  return front->dbPtr()->DbOk();
}

bool TWuxOGR_cad::FirstEntity() {
  for (; currentLayer != nullptr; currentLayer = currentLayer->NextLayer()) {
    if (!LayerUsable(currentLayer)) continue;
    // The entity search restarts at the first entity of each usable layer.
    currentEntity = currentLayer->get_firstEnt();
    if (NextWantedEntity()) return true;
  }
  // Clearing the entity at the end makes NextFeature stop.
  currentEntity = nullptr;
  return false;
}

bool TWuxOGR_cad::LayerUsable(WuxLayer* layer) {
  return layer != nullptr && !layer->get_temp() && !layer->get_hide();
}

bool TWuxOGR_cad::NextWantedEntity() {
  while (currentEntity != nullptr && !EntityWanted(currentEntity))
    currentEntity = currentEntity->NextEnt();
  return currentEntity != nullptr;
}

bool TWuxOGR_cad::EntityWanted(WuxDrawEnt* entity) {
  // The wanted type is recomputed from the driver's data type on every call, not taken from
  // wantedType.
  const CadEntTypes wanted = EntityTypeOf(OGR()->DataType());
  return entity != nullptr && wanted != cetUnknown && entity->TypeCode() == wanted;
}

bool TWuxOGR_cad::ResetCount() {
  runningId = 1;
  return true;
}

bool TWuxOGR_cad::SourceLayerDefn(OGRFeatureDefn* definition) {
  // The source layer is named after the drawing, not after any CAD layer, so entities from every
  // usable layer leave as one layer.
  definition->SetName(drawingName.c_str());
  definition->SetGeomType(OGR()->GeomTypeFromDataType(OGR()->DataType()));
  return AddStringField(definition, "ID", 64);
}
