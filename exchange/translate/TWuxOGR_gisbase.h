#pragma once

#include <string>

#include "TWuxOGR_target.h"
#include "WuxOGRExport.h"

class TGisPolygon0;
class TPolyGroup_gis;
class TPtData0;
class TPtGroup_gis;

// The base of the adapters whose data are one point, polygon or line group:
// as a source it emits the group of the driver's data type as one layer
// named after the group, with the fields "ID" and "Value". Applications may
// derive adapters of their own from it; they answer PtGroup, PolyGroup,
// LineGroup and ReadSource.
//
// It owns one reusable feature, made at the first layer and handed out for
// every item. The virtual operations it adds come after the base's, in a
// fixed order.
class WUXOGR_API TWuxOGR_gisbase : public TWuxOGR_target {
 public:
  explicit TWuxOGR_gisbase(TWuxOGR* driver);
  ~TWuxOGR_gisbase() override;

  void SetValues(OGRFeature* feature) override;
  bool FirstFeature() override;
  OGRFeature* OnNewFeature(OGRFeatureDefn* definition, int count) override;
  bool NextFeature() override;
  bool BeforeTranslate() override;
  bool SelectData() override;
  bool ProcessData() override;
  void set_TargetCRSstr(const std::string& crs) override;

  virtual TPtGroup_gis* PtGroup() = 0;
  virtual TPolyGroup_gis* PolyGroup() = 0;
  virtual TPolyGroup_gis* LineGroup() = 0;
  virtual bool ReadSource() = 0;
  virtual bool AddFields(OGRFeatureDefn* definition);
  virtual std::string GetGroupID();
  virtual void OnSourceLayer(OGRFeatureDefn* definition);
  virtual void WriteOnePt(OGRFeature* feature, TPtData0* point);
  virtual void WriteOnePoly(OGRFeature* feature, TGisPolygon0* poly, bool addRing);
  virtual void WriteOneLine(OGRFeature* feature, TGisPolygon0* line);

 protected:
  TGisPolygon0* currentPolygon = nullptr;
  TGisPolygon0* currentChild = nullptr;
  TGisPolygon0* currentLine = nullptr;
  TPtData0* currentPoint = nullptr;
  OGRFeature* feature = nullptr;
};
