#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GisGroups.h"
#include "TOsmRead.h"
#include "WuxOGRExport.h"

class OsmAreaRings;
class TGisLink;
class TGisNetwork;
class TGisNode;
class TGisPolygon0;

// Tag rows as texts of comma-separated columns, parsed into TTagIncluded
// records. Parsing stops at the first empty row.
class WUXOGR_API TOsmToGis {
 public:
  // Inclusion rows: key, value, ID tag; exclusion rows: key, value.
  virtual void setTags(const std::vector<std::string>* includedTexts,
                       const std::vector<std::string>* excludedTexts);

  const std::vector<TTagIncluded>& IncludedRows() const { return included; }

 protected:
  // Not deleted through this base.
  ~TOsmToGis() = default;

  std::vector<TTagIncluded> included;
  std::vector<TTagIncluded> excluded;
};

// Ways as polygons or lines under the way's key.
//
// As polygons, a closed way (its first node again at its end) is the area it
// encloses: a way that comes back to one of its own nodes is split there
// into simple rings, a ring inside another is its hole, and an area of
// several outlines gives one polygon each, the first under the way's key,
// the others under the key followed by "-2", "-3", ... (a key already taken
// gets the first free "-1", "-2", ... appended). An open way is one outline
// of its points, closed by the polygon; as lines, every way is its points.
class WUXOGR_API TOsmToPolys : public TOsmToGis {
 public:
  TOsmToPolys();
  virtual ~TOsmToPolys();

  // False when the file cannot be opened.
  virtual bool ReadOsmData(std::string path, const std::vector<std::string>* includedTexts,
                           const std::vector<std::string>* excludedTexts);
  // type 1 polygons, 2 lines; with allNodes, ways missing a node are left
  // out.
  virtual bool OsmToPolys_Main(GisDataTypes type, bool allNodes);
  virtual TPolyGroup_gis* PolyGroup();
  virtual void OsmWaysToPolys();
  virtual void AddPoly(TOsmWay* way);
  virtual void AddWay(TOsmWay* way, TGisPolygon0* polygon);
  virtual void Reset();
  virtual void setCoordinateInfo(std::string crs);
  virtual TReadOsmWays* ReadOsmWays();

  // How many relations (closed ways for this converter) the last
  // OsmToPolys_Main left out as polygons because their ways do not close
  // into rings.
  int UnclosedAreas() const { return unclosedAreas; }
  // How many polygons the last OsmToPolys_Main left out because no free key
  // was found for them (see FreePolygonKey).
  int KeylessPolygons() const { return keylessPolygons; }

 protected:
  // The polygons of the area the ways given to the area builder enclose,
  // added under key as the class comment says, each with value unless it
  // is null; a polygon for which no free key is found is left out and
  // counted. False, nothing added and the area counted as unclosed, when
  // the ways do not close into rings.
  bool AddAreaPolygons(const std::string& key, const double* value);
  // key itself when no polygon of the group has it, else key followed by
  // the first free "-1", "-2", ..., into free. The search ends after as
  // many tries as the group has polygons and one more: false when every
  // key tried was taken, as happens only to keys the group cannot tell
  // apart (a zero byte ends a key).
  bool FreePolygonKey(const std::string& key, std::string& free);

  bool allNodes = false;
  TPolyGroup_gis* polyGroup;
  TReadOsmWays* waysReader;
  std::unique_ptr<OsmAreaRings> areaRings;
  int unclosedAreas = 0;
  int keylessPolygons = 0;
};

// Relations as polygons or lines.
//
// As polygons, a relation is the area its member ways enclose, whatever
// their roles: the ways' segments are taken as a set in which a segment
// used twice drops out (touching holes become one hole, outlines touching
// along an edge one outline), and what is left is joined into simple rings
// placed by nesting, as TOsmToPolys does with a closed way; each outline is
// a polygon of its own, keyed as there. A relation whose ways do not close
// into rings gives no polygon. A hole is keyed by the way that starts it.
//
// As lines, the outer member ways make the outline and the inner ones the
// holes, each ring joined from its ways by their shared end nodes, ways
// reversed where needed. The ways of a relation are handed to AddWay ring by
// ring, in the order that joins them, each carrying as its role that of its
// membership in the relation being converted.
class WUXOGR_API TOsmToPolys_Relations : public TOsmToPolys {
 public:
  TOsmToPolys_Relations();
  ~TOsmToPolys_Relations() override;

  bool ReadOsmData(std::string path, const std::vector<std::string>* includedTexts,
                   const std::vector<std::string>* excludedTexts) override;
  void OsmWaysToPolys() override;
  // An inner way goes to AddInnerWay; any other way continues the outline:
  // a way that starts or ends at the outline's last node is joined there
  // (reversed when it ends there), the shared node not repeated.
  void AddWay(TOsmWay* way, TGisPolygon0* polygon) override;
  void Reset() override;

  virtual void AddPoly_rel(TOsmRelation* relation);
  // A way that starts or ends at the last inner node continues the last
  // inner polygon (reversed when it ends there), the shared node not
  // repeated; any other way starts a new hole of polygon under its key.
  // Once a hole closes, nothing continues it.
  virtual void AddInnerWay(TOsmWay* way, TGisPolygon0* polygon);
  virtual TReadOsmRelations* ReadOsmRelations();

 protected:
  TReadOsmRelations* relationsReader;
  // The node that ended the last inner way; null once its hole closed.
  TOsmNode* lastInnerNode = nullptr;
  TGisPolygon0* lastInnerPolygon = nullptr;

 private:
  // The first node of the hole being filled, and the first and last nodes
  // of the outline's current ring (the last null once it closed).
  TOsmNode* innerRingStart = nullptr;
  TOsmNode* outerRingStart = nullptr;
  TOsmNode* lastOuterNode = nullptr;
};

// Tagged nodes as data points under their keys.
class WUXOGR_API TOsmToPts final : public TOsmToGis {
 public:
  TOsmToPts();
  ~TOsmToPts();

  virtual bool ReadOsmData(std::string path, const std::vector<std::string>* includedTexts,
                           const std::vector<std::string>* excludedTexts);
  virtual bool OsmToPts_Main();
  virtual void OsmNodesToPts();
  virtual void setCoordinateInfo(std::string crs);
  virtual TReadOsmPts* ReadOsmPts();

  TPtGroup_gis* PtGroup() { return &ptGroup; }

 protected:
  TPtGroup_gis ptGroup;
  TReadOsmPts* ptsReader;
};

// Ways as a network: a node at every junction (a node used twice or more
// among the selected ways) and way end, a link for every piece of a way
// between them with the piece's inner nodes as its shape.
//
// Building the network switches the process to meters, long-lat mode and
// flip-y.
class WUXOGR_API TOsmToNet {
 public:
  TOsmToNet();
  TOsmToNet(const TOsmToNet&) = delete;
  TOsmToNet& operator=(const TOsmToNet&) = delete;
  virtual ~TOsmToNet();

  virtual TReadOsmWays* ReadOsmWays();
  virtual TGisNode* MakeNetNode(TOsmNode* node);
  virtual void OsmWaysToNet();
  virtual TGisLink* makeNetLine(TOsmWay* way, Tnodeptr* from, Tnodeptr* to);
  virtual Tnodeptr* GetNextJun(Tnodeptr* p);
  virtual void addLinkPt(TGisLink* link, Tnodeptr* p);
  virtual bool OsmToNet_Main();
  virtual void SetLinkValues();
  virtual void setLinkSpeed(TGisLink* link, TOsmWay* way);
  // False when the file cannot be opened.
  virtual bool ReadOsmData(std::string path, const std::vector<std::string>* includedTexts,
                           const std::vector<std::string>* excludedTexts);
  // Inclusion rows: key, value, speed, ID tag, direction, layer (all after
  // the value optional; an empty speed is the default speed).
  virtual void setTags(const std::vector<std::string>* includedTexts,
                       const std::vector<std::string>* excludedTexts);

  TGisNetwork* Network() { return network; }
  const std::vector<TTagIncluded>& IncludedRows() const { return included; }

 protected:
  float defaultSpeed = 30.0f;
  TReadOsmWays* waysReader;
  int pieceCounter = 0;
  TGisNetwork* network;
  std::vector<TTagIncluded> included;
  std::vector<TTagIncluded> excluded;
};
