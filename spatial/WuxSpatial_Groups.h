#pragma once

#include <string>

#include "PolygonFuncs.h"
#include "TPointXY.h"
#include "TRecordsNav.h"
#include "TVertex.h"
#include "VertexCW.h"
#include "WuxSpatialExport.h"
#include "WuxSpatial_Intf.h"

// What a group holds. The stores and the exchange keep these numbers in
// their files; only gdtPolygons changes what a group does.
enum GisDataTypes : int {
  gdtPoints = 0,
  gdtPolygons = 1,
  gdtLines = 2,
  gdtContours = 3,
  gdtHoles = 4,
  gdtNetwork = 5
};

// Adds record to nav under key. A record nav refuses (key in use) stays the
// caller's, and nav is left without a current record rather than one that
// points at it.
template <class D>
bool AddRec_orRefuse(TRecordsNav0<D, std::string>* nav, D* record, const std::string& key) {
  if (nav == nullptr || record == nullptr) return false;
  if (nav->AddRec(record, key, false)) return true;
  if (nav->GetData() == record) nav->SetData(nullptr);
  return false;
}

// A layer of polygons or lines with the texts a store saves with it: id,
// coordinate-system text (newest line first), data type, the operation that
// made it, its two parents and a history written once. The members live in a
// polygon navigator, owned by the group when it made it or was told so.
// Stores derive from this class and read and write the parents and the
// history directly.
class WUXSPATIAL_API TPolyGroup {
 public:
  // A null nav gives the group a new navigator of its own (own is then set).
  TPolyGroup(GisDataTypes type, TRecordsNav0<TGisPolygon0, std::string>* nav, bool own);
  TPolyGroup(const TPolyGroup&) = delete;
  TPolyGroup& operator=(const TPolyGroup&) = delete;
  virtual ~TPolyGroup();

  virtual TRecordsNav0<TGisPolygon0, std::string>* PolyNav();
  virtual std::string GroupID();
  // Apostrophes are removed.
  virtual void set_id(std::string s);
  virtual void Set_DataType(GisDataTypes type);
  virtual GisDataTypes DataType();
  // A new polygon, the caller's, not added to the group.
  virtual TGisPolygon0* Create_Polygon(TRecordsNav0<TVertex_cw, TVertex_cw*>* nav, bool own);
  // Deep copies of the members and the texts into target, or into a new
  // group (the caller's) when target is null; returns target.
  virtual TPolyGroup* CopyGroup(TPolyGroup* target);
  // Data type, parents, history, the newest coordinate-system line and the
  // create operation into target.
  virtual void CopyOptions(TPolyGroup* target);
  // Clears the id and deletes the members; the other texts stay.
  virtual void Reset();
  virtual void ReCalc();
  virtual void set_CRSstr(std::string s);
  // The whole coordinate-system text.
  virtual std::string get_CRSdescription();
  // s becomes the first line.
  virtual void add_CRSstr(std::string s);
  // The first (newest) line.
  virtual std::string get_CRSstr();
  virtual std::string get_CreateOp();
  // Also writes the history from op and the parents, while it is empty.
  virtual void set_CreateOp(std::string op);
  // Index 1 or 2; others are ignored.
  virtual void set_Parent(int index, std::string name);
  // Empty for an index other than 1 or 2.
  virtual std::string Parent(int index);
  // Closes the polygon in a group of gdtPolygons, then adds it under id. A
  // polygon refused (null, id in use) stays the caller's: false.
  virtual bool AddPoly(TGisPolygon0* polygon, std::string id);

 protected:
  std::string id;
  std::string createOp;
  GisDataTypes dataType;
  TRecordsNav0<TGisPolygon0, std::string>* polyNav;
  bool ownsNav;
  std::string parent1;
  std::string parent2;
  std::string history;
  std::string crsText;
};

// A layer of data points with its id, description, allocation text and
// coordinate-system text (newest line first). It owns its point navigator and
// the point creator it was last given.
class WUXSPATIAL_API TPtGroup {
 public:
  TPtGroup();
  TPtGroup(const TPtGroup&) = delete;
  TPtGroup& operator=(const TPtGroup&) = delete;
  virtual ~TPtGroup();

  // Deletes the points and clears the allocation text; id, description and
  // coordinate-system text stay.
  virtual void Reset();
  virtual TRecordsNav0<TPtData0, std::string>* PtNav();
  virtual std::string get_id();
  // Apostrophes are removed.
  virtual void set_id(std::string s);
  // A new point at pt's coordinates under id, made by the point creator (an
  // owned plain point without one); null when id is in use.
  virtual TPtData0* AddPt(std::string id, const TPointXY0& pt);
  // Description and the whole coordinate-system text into target.
  virtual void CopyOptions(TPtGroup* target);
  // Copies of the points into target (a new group, the caller's, when null),
  // emptied first when clear is set; an id target already holds keeps
  // target's point. Returns target.
  virtual TPtGroup* Copy(TPtGroup* target, bool clear);
  virtual bool DeleteAll();
  // Takes creator over, deleting the one before.
  virtual void set_PtCreator(TPtCreator* creator);
  virtual TPtCreator* PtCreator();
  virtual std::string Description();
  virtual void set_Description(std::string s);
  virtual std::string AllocatedTo();
  virtual void set_AllocatedTo(std::string s);
  virtual void set_CRSstr(std::string s);
  virtual std::string get_CRSdescription();
  virtual void add_CRSstr(std::string s);
  virtual std::string get_CRSstr();

 protected:
  std::string id;
  std::string description;
  std::string allocatedTo;
  std::string crsText;
  TRecordsNav0<TPtData0, std::string>* ptNav;
  TPtCreator* ptCreator;
};

// A new group of type with a navigator of its own, the caller's.
WUXSPATIAL_API TPolyGroup* Create_PolyGroup(GisDataTypes type);
// A new group of gdtLines with a navigator of its own, the caller's.
WUXSPATIAL_API TPolyGroup* Create_LineGroup();
