#pragma once

#include <memory>
#include <string>

#include "TWuxOGR_gisbase.h"
#include "WuxOGRExport.h"
#include "WuxSpatial_Groups.h"

class OsmCompactToNet;
class TOsmToNet;
class TOsmToPolys;
class TOsmToPolys_Relations;
class TOsmToPts;
class TReadOsm_base;
class TWuxOGR_gisnet;

// An OpenStreetMap XML file as a translation source (file kind 5; never a
// target). Selecting it reads the file through the interface's tag rows and
// converts what they select into the driver's data type: points, polygons
// or lines of ways or of relations (the interface's OSM source, exactly
// "Ways" or "Relations"), or a network. Points, polygons and lines leave as
// one gisbase layer; a network leaves through an inner network-store
// adapter as the layers "Nodes" then "Links", with the links' directions,
// speeds and speed units. Everything it emits carries OsmProj4Str().
//
// The adapter owns its six converters and the inner adapter; the converted
// data stay in the converters until the next selection or the adapter's
// deletion. Selecting a network switches the process to meters, long-lat
// mode and flip-y. Nodes whose coordinates are not finite numbers are left
// out, as nodes missing from the file are, with one message per file.
//
// A network bound for the network store without a transformation is handed
// to the store's adapter whole, without its link groups, which the layers
// never carry: the store saves the converter's network (named as the store
// chose) as it would have saved the network rebuilt from the two layers.
// The converter keeps the network of a plain file in compact tables; the
// store then writes its rows from them, and it becomes objects only for
// any other target or when NetConverter() is asked for.
class WUXOGR_API TWuxOGR_osm : public TWuxOGR_gisbase {
 public:
  explicit TWuxOGR_osm(TWuxOGR* driver);
  ~TWuxOGR_osm() override;

  bool OnTargetLayer(OGRFeatureDefn* definition) override;
  bool FinishTarget() override;
  bool FirstFeature() override;
  OGRFeature* OnNewFeature(OGRFeatureDefn* definition, int count) override;
  bool NextFeature() override;
  bool OpenTarget() override;
  bool ProcessData() override;
  bool WriteFeature(OGRFeature* feature) override;
  std::string SourceCRS() override;
  std::string TargetCRS() override;
  TPtGroup_gis* PtGroup() override;
  TPolyGroup_gis* PolyGroup() override;
  TPolyGroup_gis* LineGroup() override;
  // Asks for the file and reads it for the driver's data type (0, 1, 2 or
  // 5); false without a file, for a file that cannot be opened and for any
  // other data type.
  bool ReadSource() override;

  virtual bool ReadOsmPoints(std::string path);
  virtual bool ReadOsmPolys(std::string path);
  virtual bool ReadOsmLines(std::string path);
  virtual bool ReadOsmNet(std::string path);
  virtual std::string OsmSource();
  virtual TOsmToNet* NetConverter();

 private:
  // Reads path into the ways or relations converter of the OSM source;
  // true, reading nothing, for any other OSM source.
  bool ReadOsmWaysOrRelations(const std::string& path, TOsmToPolys* ways,
                              TOsmToPolys_Relations* relations, GisDataTypes type);
  bool NetworkData();
  // Lends the converted network to the target when it is the network
  // store's own adapter and nothing transforms the features; false, doing
  // nothing, otherwise.
  bool HandNetworkToStore();
  // One message counting the nodes of the file just read that were left
  // out for a coordinate that is not a finite number, and one counting the
  // elements left out for an id or a reference that is not well-formed.
  void ShowSkippedElements(TReadOsm_base* reader, const std::string& path);

  std::unique_ptr<TOsmToPolys> polysOfWays;
  std::unique_ptr<TOsmToPolys_Relations> polysOfRelations;
  std::unique_ptr<TOsmToPolys> linesOfWays;
  std::unique_ptr<TOsmToPolys_Relations> linesOfRelations;
  std::unique_ptr<TOsmToPts> points;
  std::unique_ptr<OsmCompactToNet> netConverter;
  std::unique_ptr<TWuxOGR_gisnet> netAdapter;
};
