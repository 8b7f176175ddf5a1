#pragma once

#include <memory>
#include <string>

#include "GisGroups.h"
#include "TGisGroupSet.h"
#include "WuxGISExport.h"

class TGisData;

// The GIS program's way into the GIS database of a directory: one point,
// polygon or line group at a time is read into, written from or deleted
// through the group of that kind the facade holds. Get one from
// Create_WuxGisApi and delete it through this interface.
class WUXGIS_API TWuxGIS_API0 {
 public:
  virtual ~TWuxGIS_API0();
  virtual TPtGroup_gis* PtGroup() = 0;
  virtual TPolyGroup_gis* PolyGroup() = 0;
  virtual TPolyGroup_gis* LineGroup() = 0;
  virtual void set_PtGroup(TPtGroup_gis* group) = 0;
  virtual void set_PolyGroup(TPolyGroup_gis* group) = 0;
  virtual void set_LineGroup(TPolyGroup_gis* group) = 0;
  virtual bool ReadGroup(std::string directory, GisDataTypes type, std::string id, bool clear) = 0;
  virtual bool WriteGroup(std::string directory, GisDataTypes type) = 0;
  virtual bool DeleteGroup(std::string directory, GisDataTypes type, std::string id) = 0;

 protected:
  TWuxGIS_API0() = default;
  TWuxGIS_API0(const TWuxGIS_API0&) = default;
  TWuxGIS_API0& operator=(const TWuxGIS_API0&) = default;
};

// The facade over a GIS store of its own, whose messages go to the user
// interface (Messenger_Utils). It owns a default group of each kind; a group
// the caller sets instead stays the caller's, is never deleted, and must
// live while it is set. Each operation opens "WuxGIS_Data.sqlite" of the
// directory given (the same directory keeps its connection); types other
// than points, polygons and lines are refused.
class WUXGIS_API TWuxGIS_API : public virtual TWuxGIS_API0 {
 public:
  TWuxGIS_API();
  TWuxGIS_API(const TWuxGIS_API&) = delete;
  TWuxGIS_API& operator=(const TWuxGIS_API&) = delete;
  ~TWuxGIS_API() override;

  // The caller's group of the kind when one is set, else the default one.
  TPtGroup_gis* PtGroup() override;
  TPolyGroup_gis* PolyGroup() override;
  TPolyGroup_gis* LineGroup() override;
  // Null goes back to the default group.
  void set_PtGroup(TPtGroup_gis* group) override;
  void set_PolyGroup(TPolyGroup_gis* group) override;
  void set_LineGroup(TPolyGroup_gis* group) override;
  // False when the database does not open or the id is not stored.
  bool ReadGroup(std::string directory, GisDataTypes type, std::string id, bool clear) override;
  bool WriteGroup(std::string directory, GisDataTypes type) override;
  bool DeleteGroup(std::string directory, GisDataTypes type, std::string id) override;

 protected:
  virtual TGisData* GisData();
  // The store opened on the directory's "WuxGIS_Data.sqlite".
  virtual bool SetDb_gis(std::string directory);

 private:
  TGisGroupSet groups;
  std::unique_ptr<TGisData> store;
};

// A new facade, the caller's.
WUXGIS_API TWuxGIS_API0* Create_WuxGisApi();
