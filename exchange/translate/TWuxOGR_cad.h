#pragma once

#include <memory>
#include <string>

#include "TWuxOGR_target.h"
#include "WuxOGRExport.h"

class TCadDrawingData;
class TMultiLine0;
class TSqlUtils;
class TUpdateDB;
class TWriteCad;
class Tdbfuncs;
class TvgData;
class Tvgintf;
class TwuxCadData;
class WuxDrawEnt;
class WuxDrawMultiLine;
class WuxDrawPolygon;
class WuxDrawing;
class WuxLayer;
class WuxSqlite_Cad;

// The adapter of the CAD store (file kind 0). As a source it reads one
// drawing and emits its circles, polygons or poly-lines (by the driver's
// data type) as one layer named after the drawing, whose only field is "ID":
// "0", "1", ... in the order the features leave. Temporary and hidden
// layers give nothing; a polygon leaves as one feature, its polygon
// exclusions as interior rings. As a target it makes one drawing layer per
// layer it receives (points as circles of pixel radius 5, polygons with
// their holes as exclusions, lines as poly-lines), saves each at the
// layer's end and closes the database at the finish; feature fields are not
// stored.
//
// The adapter owns its whole CAD store: the drawing on a do-nothing
// surface, the SQL utilities, the writer and its CAD data, the updater
// (which has no structure directory, so the exchange never creates or
// upgrades a CAD file) and the database front, which it hands to the
// interface at construction. The interface is the messenger of all of them.
// The layers it builds live in its drawing.
class WUXOGR_API TWuxOGR_cad : public TWuxOGR_target {
 public:
  explicit TWuxOGR_cad(TWuxOGR* driver);
  ~TWuxOGR_cad() override;

  void OnPolygon(OGRPolygon* polygon) override;
  void OnHole() override;
  void OnVertex(const OGRPoint& point) override;
  void EndPolygon() override;
  void EndHole() override;
  void OnLine(OGRLineString* line) override;
  void EndLine() override;
  void OnPoint(OGRPoint* point) override;
  void SetValues(OGRFeature* feature) override;
  // The front's drawing name.
  std::string LayerName(const std::string& proposed) override;
  bool OnTargetLayer(OGRFeatureDefn* definition) override;
  void EndTargetLayer() override;
  // Closes the database; false when a layer could not be saved.
  bool FinishTarget() override;
  bool FirstFeature() override;
  bool NextFeature() override;
  bool BeforeTranslate() override;
  bool SelectData() override;
  bool OpenTarget() override;
  bool ProcessData() override;
  bool WriteFeature(OGRFeature* feature) override;

  virtual WuxDrawing* Drawing();
  virtual TwuxCadData* CadData();
  // Opens the CAD database of the interface's directory, or, when it names
  // none, of the directory the user picks; true only when it is open.
  virtual bool OpenCadDb();
  // From the current layer on, the first usable layer with a wanted entity
  // makes that entity current; false after the last layer.
  virtual bool FirstEntity();
  // Neither temporary nor hidden.
  virtual bool LayerUsable(WuxLayer* layer);
  // From the current entity on, the first wanted one becomes current; false
  // when the layer has none left.
  virtual bool NextWantedEntity();
  virtual bool EntityWanted(WuxDrawEnt* entity);
  virtual bool ResetCount();
  // Names the definition after the drawing, gives it the geometry type of
  // the data type and the one field "ID"; false when the field was refused.
  virtual bool SourceLayerDefn(OGRFeatureDefn* definition);

  WuxSqlite_Cad* Front() const { return front.get(); }

 private:
  int wantedType = 0;
  std::string drawingName;
  WuxLayer* currentLayer = nullptr;
  int pointRadius = 5;

  // Built in this order and deleted in the reverse one.
  std::unique_ptr<Tvgintf> surface;
  std::unique_ptr<WuxDrawing> drawing;
  std::unique_ptr<TSqlUtils> sqlUtils;
  std::unique_ptr<TvgData> vgData;
  std::unique_ptr<TCadDrawingData> drawingData;
  std::unique_ptr<TwuxCadData> cadData;
  std::unique_ptr<TWriteCad> writer;
  std::unique_ptr<Tdbfuncs> dbFunctions;
  std::unique_ptr<TUpdateDB> updater;
  std::unique_ptr<WuxSqlite_Cad> front;

  WuxDrawEnt* currentEntity = nullptr;
  WuxDrawEnt* currentHole = nullptr;
  int runningId = 0;
  WuxDrawPolygon* outerPolygon = nullptr;
  WuxDrawPolygon* currentPolygon = nullptr;
  WuxDrawMultiLine* currentLine = nullptr;
  TMultiLine0* vertexSink = nullptr;
  // A layer save failed in this translation.
  bool saveFailed = false;

  // Adds entity to the current layer; deleted, false, when the layer
  // refuses it.
  bool AddToLayer(WuxDrawEnt* entity);
};
