#pragma once

#include <string>

#include "TWuxOGR_gisbase.h"

class TGisData;
class TInMemoryGroups;
class TMultiLine0;
class TWuxOGR_API;

// The adapter of the GIS store "WuxGIS_Data.sqlite" of a directory (file
// kind 1): as a source it reads the named group of the driver's data type;
// as a target it rebuilds the features of one layer into a group of its own
// and writes that group to the store when the layer ends. Its store reports
// through the user-interface messenger.
//
// It owns its store object and its three groups. Polygons arriving under
// one ID (the parts of a multipolygon, or islands) are gathered as the
// parts of one feature: the largest keeps the ID, the others get derived
// ones. Holes are keyed uniquely within their polygon. A polygon, hole or
// line the group cannot take is deleted.
class TWuxOGR_gis : public TWuxOGR_gisbase {
 public:
  explicit TWuxOGR_gis(TWuxOGR* driver);
  ~TWuxOGR_gis() override;

  void OnPolygon(OGRPolygon* polygon) override;
  void OnHole() override;
  void OnVertex(const OGRPoint& point) override;
  void EndPolygon() override;
  void EndHole() override;
  void OnLine(OGRLineString* line) override;
  void EndLine() override;
  void OnPoint(OGRPoint* point) override;
  bool OnTargetLayer(OGRFeatureDefn* definition) override;
  // Writes the group; a failed write is kept for FinishTarget.
  void EndTargetLayer() override;
  // False when a group write of this translation failed.
  bool FinishTarget() override;
  bool OpenTarget() override;
  bool WriteFeature(OGRFeature* feature) override;
  std::string SourceCRS() override;
  void set_TargetCRSstr(const std::string& crs) override;
  std::string TargetCRS() override;
  TPtGroup_gis* PtGroup() override;
  TPolyGroup_gis* PolyGroup() override;
  TPolyGroup_gis* LineGroup() override;
  bool ReadSource() override;

  virtual TGisData* GisData();
  virtual void ChooseFields(OGRFeatureDefn* definition);
  virtual bool ReadPtGroup(const std::string& name);
  virtual bool ReadPolyGroup(const std::string& name);
  virtual bool ReadLineGroup(const std::string& name);
  virtual bool OpenGisDb();
  virtual void BeforeWritePolys();
  // The group of the data type into the store; false when it was not
  // written.
  virtual bool WriteGroup();
  virtual void FindFieldIndexes(OGRFeatureDefn* definition);

 protected:
  // The counter, the value and the indexes of the chosen fields at a new
  // layer.
  void SetFieldIndexes(OGRFeatureDefn* definition);
  // Deletes every item of the group of the data type.
  void EmptyGroup();
  // Hands the polygon under construction, holes and all, to the polygon
  // group under the current ID.
  void AddBuiltPolygon();
  // Closes the parts of the layer's last multi-part feature.
  void FinishParts();

  TGisData* gisData;
  int idIndex = -1;
  int valueIndex = -1;
  std::string idField;
  std::string valueField;
  std::string currentId;
  double currentValue = 0.0;
  int counter = 1;
  // Points the current feature has given so far.
  int featureParts = 0;
  TGisPolygon0* builtPolygon = nullptr;
  TGisPolygon0* builtHole = nullptr;
  TGisPolygon0* builtLine = nullptr;
  TMultiLine0* sink = nullptr;
  TPolyGroup_gis* ownPolyGroup;
  TPolyGroup_gis* ownLineGroup;
  TPtGroup_gis* ownPtGroup;
  bool writeFailed = false;
};

// The adapter of the exchange facade's in-memory groups (file kind 6, shown
// as kind 1): it reads and fills the point, polygon and line groups the
// facade lends it, which it never deletes, and opens no store: it answers
// no project system and sets only the group's. It keeps the facade only to
// hand it back through API; the groups must outlive it.
class TWuxOGR_gisAPI : public TWuxOGR_gis {
 public:
  TWuxOGR_gisAPI(TWuxOGR* driver, TWuxOGR_API* api, TInMemoryGroups* groups);

  void EndTargetLayer() override;
  bool OpenTarget() override;
  void set_TargetCRSstr(const std::string& crs) override;
  std::string TargetCRS() override;
  TPtGroup_gis* PtGroup() override;
  TPolyGroup_gis* PolyGroup() override;
  TPolyGroup_gis* LineGroup() override;
  bool ReadSource() override;
  void FindFieldIndexes(OGRFeatureDefn* definition) override;

  virtual TWuxOGR_API* API();

 protected:
  TWuxOGR_API* api;
  TInMemoryGroups* groups;
};
