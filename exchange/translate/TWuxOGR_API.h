#pragma once

#include <string>

#include "GisGroups.h"
#include "TInMemoryGroups.h"
#include "WuxOGRExport.h"

class TOGRIntf_api;
class TWuxOGR;
class TWuxOGR_api;

// The exchange object of the applications: it moves data between the
// suite's stores, the application's in-memory groups, GDAL vector formats
// and OpenStreetMap files. Get one from Create_WuxOgrApi, store the choices
// through the setters, then call Translate, or use ReadWuxData and
// WriteWuxData. Delete it through this interface. The virtual operations
// below are the exported interface: their order is fixed.
class WUXOGR_API TWuxOGR_API0 {
 public:
  // The kind of a translation's source or target; the values are kept by
  // callers.
  enum TFileTypes : int {
    ftCadStore = 0,
    ftGisStore = 1,
    ftNetworkStore = 2,
    ftNone = 3,
    ftOgrFormat = 4,
    ftOsmFile = 5,
    ftGroups = 6
  };

  virtual ~TWuxOGR_API0();
  virtual TPtGroup_gis* PtGroup() = 0;
  virtual TPolyGroup_gis* PolyGroup() = 0;
  virtual void set_PtGroup(TPtGroup_gis* group) = 0;
  virtual void set_PolyGroup(TPolyGroup_gis* group) = 0;
  virtual bool ReadWuxData(TFileTypes kind, std::string path, GisDataTypes dataType,
                           bool clear) = 0;
  virtual bool WriteWuxData(TFileTypes kind, std::string path, GisDataTypes dataType) = 0;
  virtual void SetDriverStr(std::string name) = 0;
  virtual void add_OptionStr(std::string option, bool clear) = 0;
  virtual void add_TagRequired(std::string row, bool clear) = 0;
  virtual void add_TagExclude(std::string row, bool clear) = 0;
  virtual void set_OsmSource(std::string source) = 0;
  virtual void set_IdField(std::string field) = 0;
  virtual void set_ValueField(std::string field) = 0;
  virtual void set_TransformFlag(bool on) = 0;
  virtual void set_SourceCRS(std::string crs) = 0;
  virtual void set_targetCRS(std::string crs) = 0;
  virtual void set_DataType(GisDataTypes dataType) = 0;
  virtual bool set_SourceFile(TFileTypes kind, std::string path) = 0;
  virtual bool set_TargetFile(TFileTypes kind, std::string path) = 0;
  virtual bool Translate() = 0;

 protected:
  TWuxOGR_API0() = default;
  TWuxOGR_API0(const TWuxOGR_API0&) = default;
  TWuxOGR_API0& operator=(const TWuxOGR_API0&) = default;
};

// The exchange facade: its choices live in a settings object that shows
// nothing, every action goes to its translation driver. It holds the
// in-memory groups, a point, a polygon and a line group, which the
// in-memory adapter reads and fills; a group the application lends instead
// stays the application's, is never deleted and must live while it is lent.
class WUXOGR_API TWuxOGR_API : public TWuxOGR_API0 {
 public:
  TWuxOGR_API();
  TWuxOGR_API(const TWuxOGR_API&) = delete;
  TWuxOGR_API& operator=(const TWuxOGR_API&) = delete;
  ~TWuxOGR_API() override;

  // The lent group of the kind when one is set, else the own one.
  TPtGroup_gis* PtGroup() override;
  TPolyGroup_gis* PolyGroup() override;
  // Null goes back to the own group.
  void set_PtGroup(TPtGroup_gis* group) override;
  void set_PolyGroup(TPolyGroup_gis* group) override;
  // Reads a store or file into the in-memory groups. With clear, the groups
  // of the data type are emptied first (the line group too for lines);
  // without it, what is read is added to what they hold.
  bool ReadWuxData(TFileTypes kind, std::string path, GisDataTypes dataType, bool clear) override;
  bool WriteWuxData(TFileTypes kind, std::string path, GisDataTypes dataType) override;
  void SetDriverStr(std::string name) override;
  // The process-wide option list, emptied first with clear; the option is
  // kept as given.
  void add_OptionStr(std::string option, bool clear) override;
  // Rows are kept lower-cased.
  void add_TagRequired(std::string row, bool clear) override;
  void add_TagExclude(std::string row, bool clear) override;
  void set_OsmSource(std::string source) override;
  void set_IdField(std::string field) override;
  void set_ValueField(std::string field) override;
  void set_TransformFlag(bool on) override;
  void set_SourceCRS(std::string crs) override;
  void set_targetCRS(std::string crs) override;
  void set_DataType(GisDataTypes dataType) override;
  bool set_SourceFile(TFileTypes kind, std::string path) override;
  bool set_TargetFile(TFileTypes kind, std::string path) override;
  bool Translate() override;

 protected:
  virtual TOGRIntf_api* IntfAPI();

 public:
  virtual TWuxOGR* WuxOGR();
  virtual TPolyGroup_gis* LineGroup();
  virtual void set_LineGroup(TPolyGroup_gis* group);
  virtual void set_GroupName(std::string name);
  virtual void set_DirStr(std::string directory);

  // The groups the in-memory adapters of this facade's driver work on.
  TInMemoryGroups& InMemoryGroups() { return groups; }
  // Whether the in-memory target empties its group at each layer: not
  // while ReadWuxData runs, which has emptied the groups itself when asked.
  bool EmptiesGroupsAtLayer() const { return groups.EmptiesAtLayer(); }

 private:
  TInMemoryGroups groups;
  TWuxOGR_api* driver;
  TOGRIntf_api* settings;
};

// A new exchange facade, the caller's; delete it through the interface.
WUXOGR_API TWuxOGR_API0* Create_WuxOgrApi();
