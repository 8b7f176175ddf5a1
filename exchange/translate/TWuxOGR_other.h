#pragma once

#include <string>
#include <vector>

#include "TWuxOGR_target.h"
#include "WuxOGRExport.h"

class GDALDataset;
class GDALDriver;
class OGRLayer;

// The adapter of every vector format GDAL can open (file kind 4). As a
// source it offers each layer of the data set whose geometry fits the
// driver's data type, in the data set's order, and hands on the features
// GDAL reads; as a target it makes one layer per source layer, with the
// source layer's fields and the coordinate system the driver gives it, in a
// data set of the GDAL driver named by set_Driver.
//
// The adapter owns its data set: a source from SelectData to the end of
// ProcessData, a target from OpenTarget to FinishTarget; deleting the
// adapter closes one left open. A target layer's features are written in
// one transaction where the data set has them. The virtual operations it
// adds come after the base's, in a fixed order.
class WUXOGR_API TWuxOGR_other : public TWuxOGR_target {
 public:
  explicit TWuxOGR_other(TWuxOGR* driver);

  // Asks the user, with the proposed name as default. Where the target is a
  // folder and each layer becomes a file in it, the name loses its path
  // separators and leading dots, so no file lands outside the folder.
  std::string LayerName(const std::string& proposed) override;
  ~TWuxOGR_other() override;
  void set_Driver(const std::string& name) override;
  std::string Driver() override;
  // Creates the layer with the coordinate system last given to
  // set_TargetCRSstr, copies the definition's fields and starts the layer's
  // transaction.
  bool OnTargetLayer(OGRFeatureDefn* definition) override;
  // Commits the layer's transaction.
  void EndTargetLayer() override;
  // Closes the data set; false when a layer's commit failed.
  bool FinishTarget() override;
  bool FirstFeature() override;
  // The feature last read from the source layer, as GDAL gave it.
  OGRFeature* OnNewFeature(OGRFeatureDefn* definition, int count) override;
  bool NextFeature() override;
  bool BeforeTranslate() override;
  bool SelectData() override;
  bool OpenTarget() override;
  // Copies every fitting layer; false when a layer's copy failed. A data
  // set without fitting layers shows its message and stays true. A feature
  // with a coordinate that is not a finite number is skipped, with one
  // message per layer counting them.
  bool ProcessData() override;
  // Writes the feature's geometry, fields in order and identifier as a
  // feature of the target layer's own definition.
  bool WriteFeature(OGRFeature* feature) override;
  // The coordinate system of the layer being read, or before the copy
  // begins that of the first fitting layer that has one, as WKT.
  std::string SourceCRS() override;
  // Kept for the next target layer, which is created with it.
  void set_TargetCRSstr(const std::string& crs) override;
  std::string TargetCRS() override;

  // Creates each field of the definition in the layer, in order; false when
  // one could not be created.
  virtual bool CopyFields(OGRLayer* layer, OGRFeatureDefn* definition);
  // Copies each layer that fits the data type through the driver; true when
  // any fitted.
  virtual bool CopyLayers(GDALDataset* dataSet);
  // GDAL's driver of that short name; an empty name shows its message.
  virtual GDALDriver* DriverByName(const std::string& name);

 protected:
  std::string driverName;
  GDALDataset* dataSet = nullptr;
  OGRLayer* targetLayer = nullptr;
  OGRLayer* sourceLayer = nullptr;
  OGRFeature* currentFeature = nullptr;

 private:
  bool ReadFeature();
  void ReleaseFeature();
  bool CommitLayer();
  void CloseDataSet();
  void ReleaseTargetFeature();
  bool TargetIsFolder();

  std::string targetCRS;                // for the next target layer
  bool inTransaction = false;           // the target layer's transaction is open
  bool commitFailed = false;            // a target layer's commit failed
  bool layerCopyFailed = false;         // a source layer's copy failed
  OGRFeature* targetFeature = nullptr;  // reused for each feature of the target layer
  std::vector<int> fieldMap;            // source field index to target field index
  int skippedFeatures = 0;              // of the source layer: a coordinate not finite
};
