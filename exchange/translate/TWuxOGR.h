#pragma once

#include <ogr_core.h>

#include <string>
#include <vector>

#include "TPointXY.h"
#include "WuxOGRExport.h"

class OGRCoordinateTransformation;
class OGRFeature;
class OGRFeatureDefn;
class OGRLayer;
class OGRSpatialReference;
class TOGRintf0;
class TWuxOGR_API;
class TWuxOGR_target;

// Runs one translation at a time from one source adapter to one target
// adapter: makes both from file kinds through the library's table of
// adapter factories, lets the source select its data and the target open
// its destination, prepares a coordinate transformation when one is asked
// for and copies the source layer by layer and feature by feature through
// GDAL's feature types. It never knows which store or format
// is behind an adapter; every question and message goes through the
// interface, which the driver does not own.
//
// The selected adapters, both spatial references and the transformation
// belong to the driver. The virtual operations below are the exported
// interface: their order is fixed.
class WUXOGR_API TWuxOGR {
 public:
  explicit TWuxOGR(TOGRintf0* intf);
  TWuxOGR(const TWuxOGR&) = delete;
  TWuxOGR& operator=(const TWuxOGR&) = delete;

  virtual bool GeomTypeOK(OGRwkbGeometryType type, int dataType);
  // Replaces the target pointer without deleting the adapter it held.
  virtual void set_Target(TWuxOGR_target* adapter);
  // A new adapter of the kind from its factory, the caller's; null for a
  // kind without one.
  virtual TWuxOGR_target* GetTargetFromFileType(int kind);
  virtual std::string KindName(TWuxOGR_target* adapter);
  virtual bool ReadyToTranslate();
  virtual bool FinishTranslate();
  virtual TWuxOGR_target* MakeAdapter(bool forSource);
  virtual bool WriteFeature(OGRFeature* feature);
  virtual bool OnLayer(OGRFeatureDefn* definition);
  virtual void ProposeCRS();
  virtual bool CheckCRS();
  virtual bool SetCRSFromText(OGRSpatialReference* reference, const std::string& text,
                              bool traditionalOrder);
  virtual bool PrepareTransform();
  virtual void OnDriversRegistered();
  virtual ~TWuxOGR();
  virtual void ShowMessage(const std::string& text);
  virtual TOGRintf0* Intf();
  virtual bool Init();
  virtual TWuxOGR_target* Source();
  virtual TWuxOGR_target* Target();
  virtual std::vector<std::string>* DriverNames();
  virtual int DataType();
  virtual int DataTypeFromGeom(OGRwkbGeometryType type);
  virtual bool LayerOK(OGRLayer* layer);
  virtual void set_DataType(int type);
  virtual OGRwkbGeometryType GeomTypeFromDataType(int type);
  virtual bool Translate();
  virtual TWuxOGR_target* SelectSource();
  virtual TWuxOGR_target* SelectTarget();
  virtual bool CopyLayer(OGRFeatureDefn* definition);
  virtual bool ValidateCRS();
  virtual bool MakeTransformation();
  virtual TPointXY TransformPt(const TPointXY0& point);

 protected:
  TWuxOGR_target* target = nullptr;
  TWuxOGR_target* source = nullptr;
  std::vector<std::string> driverNames;
  int dataType = 0;
  TOGRintf0* intf;
  OGRSpatialReference* sourceReference;
  OGRSpatialReference* targetReference;
  OGRCoordinateTransformation* transformation = nullptr;

 private:
  // Set by a layer of the running translation that failed to open at the
  // target or to write a feature.
  bool layerFailed = false;
};

// The driver the exchange facade builds, bound to it: it hands the facade to
// the adapter factories, so that it also makes the adapter of the facade's
// in-memory groups (file kind 6). Applications may build one over their own
// interface; the owner calls Init once after construction.
class WUXOGR_API TWuxOGR_api : public TWuxOGR {
 public:
  TWuxOGR_api(TOGRintf0* intf, TWuxOGR_API* api);

  TWuxOGR_target* GetTargetFromFileType(int kind) override;
  virtual TWuxOGR_API* API();

 protected:
  TWuxOGR_API* api;
};
