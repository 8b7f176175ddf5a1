#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GisGroups.h"
#include "TDisplayData.h"
#include "WuxGISExport.h"

class TCadDrawingData;
class TCadRect;
class TCellData;
class TMessenger0;
class TSqlUtils;
class TTableWux;
class Timagedata;
class Tsql_stmt;
class TvgData_gis;
class TwuxDb;
namespace wuxstore {
class WriteOutcome;
}

// The GIS store: point, polygon and line groups with their points, vertices
// and holes, the project options, the display list and the saved extents,
// kept in one existing SQLite file whose tables it never creates.
//
// It owns its database object, its SQL utilities and its table descriptors;
// groups read or written through it stay the caller's. Ids reach SQL only as
// bound values, stripped of apostrophes. SQL failures go to the messenger
// given at construction (not owned) and set the error flag, which the store
// never clears. Every multi-row write runs in a savepoint and is undone
// whole when any of its statements fails.
//
// Options are read from and saved to the file's one Options row; a save
// runs on a connection of its own, its three updates all or none. Project
// points keep the image extents at indexes 0-1 and the current zoom at 2-3.
class WUXGIS_API TGisData {
 public:
  explicit TGisData(TMessenger0* messenger);
  TGisData(const TGisData&) = delete;
  TGisData& operator=(const TGisData&) = delete;

  virtual ~TGisData();
  virtual TwuxDb* GisDb();
  virtual TwuxDb** GisDb_ptr();
  // Opens an existing GIS database and makes sure of its indexes; false,
  // creating nothing, when the file does not exist or cannot be opened.
  virtual bool SetDb(std::string path);
  // The group id into group (a new group, the caller's, when null; its
  // points deleted first when clear is set); null when id is not stored.
  virtual TPtGroup* ReadPtGroup(std::string id, TPtGroup_gis* group, bool clear);

 protected:
  virtual TPolyGroup_gis* ReadPolyGroup(int code, TPolyGroup_gis* group, bool clear);

 public:
  virtual TPolyGroup_gis* ReadPolyGroup(std::string id, TPolyGroup_gis* group, bool clear);
  virtual TPolyGroup_gis* ReadLineGroup(std::string id, TPolyGroup_gis* group, bool clear);
  virtual bool ReadPolyGroupParams(std::string id, TPolyGroup_gis* group);
  virtual bool ReadPolyGroupParams(int code, TPolyGroup_gis* group);
  virtual bool WritePolyGroup(TPolyGroup_gis* group);
  virtual bool WritePolyGroupParams(TPolyGroup_gis* group);
  // Replaces the stored group of the same id (and its points) by group, in
  // one transaction. False, the file as before, when the id belongs to
  // another stored group or a statement fails (the error flag is then set).
  virtual bool WritePts(TPtGroup_gis* group);
  virtual int getGroupCode(std::string id, GisDataTypes type);
  virtual std::string get_CRSstr();
  virtual std::string getGroupDescription(GisDataTypes type, std::string id);
  virtual bool getPolyParents(int code, std::string* parent1, std::string* parent2);
  virtual bool WriteLineGroup(TPolyGroup_gis* group);
  // Writes the settings into the Options row of the existing file at path
  // (the store's file when empty), all or nothing; a failed write sets the
  // error flag.
  virtual void SaveOptions(std::string path, TvgData_gis* view, TCadDrawingData* cad);
  // The code of the row of table whose key field equals id (apostrophes
  // removed) and that extraCondition, trusted code text, also selects; 0
  // when none.
  virtual int OwnerIDExists(std::string id, TTableWux* table, std::string extraCondition);
  // One PtData row of owner code per point, all or none.
  virtual void WritePtData(int code, TRecordsNav0<TPtData0, std::string>* points);
  virtual void getTableChoices(std::vector<std::string>* list, std::string field, TTableWux* table,
                               std::string condition);
  virtual TMessenger0* sqlmessproc();
  // False when id is not stored or the delete failed (nothing deleted).
  virtual bool DeletePtGroup(std::string id);

 protected:
  virtual void DeletePolyGroup(int code);

 public:
  virtual bool DeletePolyGroup(std::string id);
  virtual bool DeleteLineGroup(std::string id);
  // The Options "version" of the file at path: -1 when it cannot be opened
  // (a missing file is not created), 0 without table or row.
  virtual int getVersion(std::string path);
  // Removes orphan rows, then vacuums the file; a failure of either sets the
  // error flag.
  virtual void Compress();
  virtual void ReadOptions(TvgData_gis* view, TCadRect* extents, TCadDrawingData* cad,
                           TCellData* cells);
  virtual void ReadOptions2(Tsql_stmt* query, TvgData_gis* view, TCadRect* extents,
                            TCadDrawingData* cad, TCellData* cells);
  virtual void Read_lonlat(TvgData_gis* view);
  virtual int getLineCode(std::string id, std::string group);
  virtual int getLineCode(std::string id, int groupCode);
  virtual int getPolyCode(std::string id, std::string group);
  virtual int getPolyCode(std::string id, int groupCode);
  virtual void UpdateOption(std::string field, std::string value, std::string condition);
  virtual void UpdatePolyGroupColor(std::string id, int color);
  virtual void UpdatePtGroupColor(std::string id, int color);
  // Renames a stored group (ids without apostrophes); false, nothing
  // changed, when oldId is not stored, newId belongs to another group or the
  // update failed.
  virtual bool UpdatePolyGroupID(std::string oldId, std::string newId);
  virtual bool UpdatePtGroupID(std::string oldId, std::string newId);
  virtual void ClearDisplays();
  virtual void writeOneLayer(TDisplayData layer);
  virtual void ReadDisplays_start(Tsql_stmt* query);
  virtual bool ReadDisplays_next(Tsql_stmt* query, std::string* name, int* flag, int* type);
  virtual bool get_longlat();
  virtual void FillPolyGroupStrings();
  virtual std::vector<std::string> get_PolyGroupStrings();
  virtual std::string get_ProjectCRS();
  virtual void set_ProjectCRS(std::string text);
  virtual TSqlUtils* SqlUtils();

 protected:
  // Replaces group's points by the PtData rows of owner code.
  virtual void ReadPtData(int code, TPtGroup* group);
  virtual void HandleContour(TGisPolygon0* polygon);
  virtual void StartUp();
  // Deletes the points and the owner row of code; raises TSqlError.
  virtual void DeletePtData(int code);
  // Deletes the rows of table whose field equals code, in the savepoint
  // "DeleteData"; raises TSqlError, the rows as before.
  virtual void DeleteData(TTableWux* table, std::string field, int code);
  virtual void ReadPolyPts(int code, TGisPolygon0* polygon);
  virtual TGisPolygon0* ReadPolygon(Tsql_stmt* query, int groupCode, TGisPolygon0* polygon,
                                    GisDataTypes type);
  virtual TGisPolygon0* ReadPolygon2(Tsql_stmt* query, int groupCode, GisDataTypes type);
  virtual void WritePolyPts(TGisPolygon0* polygon, int code);
  virtual void WritePoly(TGisPolygon0* polygon, int groupCode, int type);
  virtual void WriteOnePoly(TGisPolygon0* polygon, std::string group, int type);
  virtual void WriteOnePolyPt(Tsql_stmt* insert, int code, TPointXY0* point, int index);
  virtual void DeletePoly(int code);
  virtual void DeletePolys(int groupCode);
  virtual void addVertex_share(TGisPolygon0* polygon, TPointXY0& point, unsigned shareCode);
  virtual unsigned getShareCode(TPointXY0* point);
  virtual bool WritePolys(TPolyGroup_gis* group);
  virtual void WriteExcludePolys(TGisPolygon0* polygon, int code);
  virtual void DeleteExcludes(int code);
  virtual void ReadExcludePolys(TGisPolygon0* polygon, int code);
  virtual void WriteProjectPoint(TPointXY0& point);
  virtual void DeleteProjectPoint(int index);
  // Sets field of the row whose key equals id (apostrophes removed);
  // raises TSqlError.
  virtual void UpdateField(TTableWux* table, std::string id, std::string field, std::string value);
  // Raises TSqlError when the file cannot be read or the row not added.
  virtual bool CheckOptionsRec(TwuxDb* db);
  virtual void saveCurrZoom(TCadRect extents);
  virtual void WriteExtents(TCadRect extents);
  virtual void WriteImageExtents(Timagedata* image);
  virtual void ReadExtents(TCadRect* extents);
  virtual bool ReadProjectPoint(TPointXY0* point);
  virtual std::string get_ProjectCRS2(TTableWux* table);
  virtual void DeleteOrphans();

 public:
  // The version of the data this store writes (210917).
  std::uint32_t DataVersion() const { return dataVersion; }
  // The index the next project point read or written takes.
  int ProjectPtIndex() const { return projectPtIndex; }
  // Set by an SQL failure of a flagging operation; never cleared.
  bool ErrorFlag() const { return errorFlag; }

 protected:
  TTableWux* tableList = nullptr;
  TTableWux* PtData = nullptr;
  TTableWux* PtOwner = nullptr;
  TTableWux* Queries = nullptr;
  TTableWux* Options = nullptr;
  TTableWux* Displays = nullptr;
  TTableWux* PolygonPt = nullptr;
  TTableWux* Polygons = nullptr;
  TTableWux* PolygonGroups = nullptr;
  TTableWux* LinePolygons = nullptr;
  TTableWux* LineGroups = nullptr;
  std::string projectCRS;
  std::string crsStr;
  std::uint32_t dataVersion = 0;
  std::int32_t projectPtIndex = 0;
  TMessenger0* messenger;
  TwuxDb* db;
  TSqlUtils* sqlUtils;
  bool errorFlag = false;
  std::int32_t lastReadVersion = 0;
  std::vector<std::string> polyGroupNames;

 private:
  bool RenameGroup(TTableWux* table, std::string oldId, std::string newId);
  // A stored group's colour; a group not stored is left alone.
  void SetGroupColor(TTableWux* table, std::string id, int color);
  // The PtData rows of the points, on one prepared insert; raises
  // TSqlError.
  void InsertPoints(int code, TRecordsNav0<TPtData0, std::string>* points);
  // The code a group of table with code is written under as id; existing
  // gets the stored code of id (0 when new). 0 when id belongs to another
  // stored group. Otherwise code itself unless it is 0 or less, or, for a
  // new id, held by another group.
  int CodeToWrite(TTableWux* table, const std::string& id, int code, int* existing);

  // What one polygon-group operation keeps between rows (its statements
  // first), shared by the operations it calls; polyOp points at it while
  // one runs.
  struct PolyOperation;
  PolyOperation* polyOp = nullptr;
  // The group row, then the polygons, all or none.
  bool WriteWholeGroup(TPolyGroup_gis* group);
  // The code of the polygon id of the group code; raises TSqlError.
  int PolyCodeOf(const std::string& id, int groupCode);

  // A group read met a failure or damage: sets the error flag and counts
  // it, so that the read answers null rather than a group read in part.
  void ReadFailed();
  std::uint32_t readFailures = 0;

  // The outcome of an operation on the store's file: a failure sets the
  // error flag.
  wuxstore::WriteOutcome Outcome();
  // The outcome of a part of a group read: a failure is counted by
  // ReadFailed.
  wuxstore::WriteOutcome ReadOutcome();
  // The outcome of an operation whose failures are only reported.
  wuxstore::WriteOutcome Reported();
};
