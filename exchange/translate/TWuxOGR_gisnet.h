#pragma once

#include <string>
#include <vector>

#include "TPointXY.h"
#include "TWuxOGR_target.h"
#include "WuxOGRExport.h"

class TCadDrawingData;
class TCellData;
class TGisLink;
class TGisNetwork;
class TGisNetworkIO;
class TGisNetworkRows;
class TGisNode;

// Reads a network of the network store "WuxGISnet_Data.sqlite" as two
// layers, "Nodes" (points, field "ID") then "Links" (line strings, fields
// "ID", "Node1", "Node2", "Value", then "Direction", "Speed" and
// "SpeedUnits"), and writes two such layers back as a new network of the
// store. A Links line string runs from node 1 through the shape points to
// node 2; as a target only the points strictly between its ends become
// shape points.
//
// As a target, nodes and links are collected in the adapter's network and
// the link ends attached by lookup when the target finishes, whichever layer
// came first; a link naming a node that did not arrive is dropped and the
// target fails. The network is saved at FinishTarget.
//
// The adapter owns its network, store object, cell settings, drawing data
// and both reusable features. set_Network lends it a network of someone
// else's (the OpenStreetMap converter's), which it then emits and never
// deletes. Process-wide: the last network name, chosen as a source and
// offered as the next target's name.
class WUXOGR_API TWuxOGR_gisnet : public TWuxOGR_target {
 public:
  explicit TWuxOGR_gisnet(TWuxOGR* driver);
  ~TWuxOGR_gisnet() override;

  void OnVertex(const OGRPoint& point) override;
  void OnPoint(OGRPoint* point) override;
  bool OnTargetLayer(OGRFeatureDefn* definition) override;
  bool FinishTarget() override;
  bool FirstFeature() override;
  OGRFeature* OnNewFeature(OGRFeatureDefn* definition, int count) override;
  bool NextFeature() override;
  bool BeforeTranslate() override;
  bool SelectData() override;
  bool OpenTarget() override;
  bool ProcessData() override;
  bool WriteFeature(OGRFeature* feature) override;
  std::string SourceCRS() override;
  void set_TargetCRSstr(const std::string& crs) override;
  std::string TargetCRS() override;

  // The layer data type: 0 while the Nodes layer is handled, 2 for Links.
  virtual int DataType();
  virtual void NodesLayerDefn(OGRFeatureDefn* definition);
  virtual void LinksLayerDefn(OGRFeatureDefn* definition);
  virtual void WriteNodeFeature(OGRFeature* feature, TGisNode* node, int count);
  virtual void WriteLinkFeature(OGRFeature* feature, TGisLink* link, int count);
  virtual bool OpenNetDb();
  virtual bool ChooseNetwork();
  virtual void NodeFieldIndexes(OGRFeatureDefn* definition);
  virtual void LinkFieldIndexes(OGRFeatureDefn* definition);
  virtual bool MakeNode(OGRFeature* feature);
  virtual bool MakeLink(OGRFeature* feature);

  // The network emitted or filled. set_Network lends one that stays the
  // lender's (null gives the adapter a new empty network of its own); a
  // network of the adapter's own is deleted when replaced.
  TGisNetwork* Network() const { return network; }
  void set_Network(TGisNetwork* lent);
  // Lends the nodes and links the target saves in place of its network's
  // own (null: the network's); they stay the lender's. Given up when the
  // network is replaced.
  void set_NetworkRows(TGisNetworkRows* lent) { lentRows = lent; }
  TGisNetworkIO* NetworkIO() const { return io; }

 protected:
  TGisNode* currentNode = nullptr;
  TGisLink* currentLink = nullptr;
  TGisNetwork* network;
  TGisNetworkIO* io;
  TCellData* cells;
  TCadDrawingData* drawing;
  int layerDataType = 0;
  TGisNode* newNode = nullptr;
  TGisLink* newLink = nullptr;
  OGRFeature* nodeFeature = nullptr;
  OGRFeature* linkFeature = nullptr;
  int idIndex = -1;
  int valueIndex = -1;
  int node1Index = -1;
  int node2Index = -1;
  // The optional Links fields; -1 when the layer lacks them.
  int directionIndex = -1;
  int speedIndex = -1;
  int speedUnitsIndex = -1;

 private:
  // The node IDs a link arrived with, for FinishTarget to look up.
  struct LinkEnds {
    TGisLink* link;
    std::string node1;
    std::string node2;
  };

  void AttachLinkEnds();

  bool ownsNetwork = true;
  TGisNetworkRows* lentRows = nullptr;
  std::vector<LinkEnds> linkEnds;
  // Set when a link was dropped for a node that never arrived.
  bool linksDropped = false;
  // The points of the Links line string read or written last, reused.
  std::vector<TPointXY> linePts;
};
