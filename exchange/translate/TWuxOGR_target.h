#pragma once

#include <ogr_feature.h>
#include <ogr_geometry.h>

#include <string>
#include <vector>

#include "TPointXY.h"
#include "WuxOGRExport.h"

class TMultiLine0;
class TOGRintf0;
class TWuxOGR;

// The protocol of every source and target of a translation. A source turns
// its data into GDAL layer definitions and features; a target receives
// definitions and features and rebuilds its own objects from them through
// the reading hooks (OnPolygon, OnVertex, ...), which it overrides. The base
// also converts the suite's points and vertex lists into GDAL geometries.
//
// The driver builds an adapter, selects it, uses it for one translation and
// deletes it; the adapter never owns the driver. Every operation has a base
// answer (hooks do nothing, questions answer false or an empty text). The
// virtual operations below are the exported interface: their order is
// fixed.
class WUXOGR_API TWuxOGR_target {
 public:
  explicit TWuxOGR_target(TWuxOGR* driver);
  TWuxOGR_target(const TWuxOGR_target&) = delete;
  TWuxOGR_target& operator=(const TWuxOGR_target&) = delete;

  virtual TWuxOGR* OGR();
  virtual TOGRintf0* Intf();
  // Refills the field-name list with the definition's field names, in order.
  virtual std::vector<std::string>* FieldNames(OGRFeatureDefn* definition);
  // The shapefile flag: true exactly for "ESRI Shapefile". Field widths and
  // precisions are set only under it.
  virtual void CheckShapefile(const std::string& driverName);
  virtual bool AddStringField(OGRFeatureDefn* definition, const std::string& name, int width);
  virtual bool AddRealField(OGRFeatureDefn* definition, const std::string& name, int width,
                            int precision);
  virtual void SetPtGeometry(OGRFeature* feature, const TPointXY0& point);
  // Empty when either coordinate is not a number.
  virtual OGRPoint& MakeOGRPoint(const TPointXY0& point, OGRPoint& out);
  virtual bool SetPolyGeometry(OGRFeature* feature, TMultiLine0* vertices, bool addRing);
  virtual bool SetLineGeometry(OGRFeature* feature, TMultiLine0* vertices);
  // The same from points in order.
  bool SetLinePtsGeometry(OGRFeature* feature, const std::vector<TPointXY>& points);
  virtual bool ReadFeatureGeometry(OGRFeature* feature);
  // Hands a geometry to the reading hooks; false, with no hook called, for
  // a geometry it cannot read.
  virtual bool ReadGeometry(OGRGeometry* geometry);
  virtual void ReadPoint(OGRPoint* point);
  virtual void ReadPolygon(OGRPolygon* polygon);
  virtual void ReadCurvePoints(OGRSimpleCurve* curve);
  virtual void ReadLineString(OGRLineString* line);
  virtual void ReadMultiPolygon(OGRMultiPolygon* multiPolygon);
  virtual void OnPolygon(OGRPolygon* polygon);
  virtual void OnHole();
  virtual void OnVertex(const OGRPoint& point);
  virtual void EndPolygon();
  virtual void EndHole();
  virtual void OnLine(OGRLineString* line);
  virtual void EndLine();
  virtual void OnPoint(OGRPoint* point);
  virtual void SetValues(OGRFeature* feature);
  virtual std::string LayerName(const std::string& proposed);
  virtual ~TWuxOGR_target();
  virtual int Kind();
  virtual void set_Driver(const std::string& name);
  virtual std::string Driver();
  virtual bool OnTargetLayer(OGRFeatureDefn* definition);
  virtual void EndTargetLayer();
  virtual bool FinishTarget();
  virtual bool FirstFeature();
  // The base makes a new feature of the definition and releases it when it
  // makes the next one and when the adapter is deleted.
  virtual OGRFeature* OnNewFeature(OGRFeatureDefn* definition, int count);
  virtual bool NextFeature();
  virtual bool BeforeTranslate();
  virtual bool SelectData();
  virtual bool OpenTarget();
  virtual bool ProcessData();
  virtual bool WriteFeature(OGRFeature* feature);
  virtual std::string SourceCRS();
  virtual void set_TargetCRSstr(const std::string& crs);
  virtual std::string TargetCRS();

 protected:
  // Shows through the driver that count items of where (a layer, a file)
  // were skipped because a coordinate is not a finite number, e.g. "3
  // features of layer roads skipped: ..."; nothing for none.
  void ShowNonFiniteSkipped(int count, const std::string& item, const std::string& where);
  // Shows through the driver that count items of where were skipped, and
  // why ("3 relations of map.osm skipped: " and the reason); nothing for
  // none.
  void ShowSkipped(int count, const std::string& item, const std::string& where,
                   const std::string& reason);

  std::vector<std::string> fieldNames;
  bool shapefile = false;
  OGRPolygon polygon;
  TWuxOGR* driver;
  int kind = -1;

 private:
  OGRFeature* madeFeature = nullptr;
};
