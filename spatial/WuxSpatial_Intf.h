#pragma once

#include <string>

#include "PolygonFuncs.h"
#include "TPointXY.h"
#include "TRecordsNav.h"
#include "Triangulate.h"
#include "TwuxKeys.h"
#include "TwuxList.h"
#include "TwuxOwner.h"
#include "VertexCW.h"
#include "WuxSpatialExport.h"

class TPtData;

// The data point other libraries hold: an id, a location, a value, a weight
// and an allocation mark.
class WUXSPATIAL_API TPtData0 {
 public:
  virtual ~TPtData0();
  virtual std::string ID() = 0;
  virtual void set_ID(std::string id) = 0;
  virtual TPointXY0* Pt() = 0;
  virtual TPointXY PtVal() = 0;
  virtual double Value() = 0;
  virtual void set_Value(double v) = 0;
  virtual void setX(double x) = 0;
  virtual void setY(double y) = 0;
  virtual double getX() = 0;
  virtual double getY() = 0;
  virtual void SetXY(double x, double y) = 0;
  virtual TPtData0* Copy(TPtData0* target) = 0;
  virtual void incr_Value(double d) = 0;
  virtual std::string AllocatedTo() = 0;
  virtual void set_AllocatedTo(std::string to) = 0;
  virtual bool Allocated() = 0;
  virtual void set_Allocated(bool on) = 0;
  virtual double Weight() = 0;
  virtual void set_Weight(double w) = 0;
  virtual void incr_Weight(double d) = 0;

  // The record's list node, so that record navigators of this interface find
  // the nodes; null for a record of another class.
  TPtData* WrapPtr();
};

// The data point. Its node holds its id and owns it: a navigator that deletes
// the node deletes the record (and the point, when the record owns it). A
// record deleted directly, outside any list, takes its node along; one
// deleted while linked leaves its node, empty, to the list.
class WUXSPATIAL_API TPtData1 : public TPtData0 {
  friend class TPtData;

 public:
  // At pt, owned when own is set; a null pt gives an owned new point at
  // (0,0) whatever own says.
  TPtData1(TPointXY0* pt, bool own);
  TPtData1();
  TPtData1(double x, double y);
  TPtData1(const TPtData1&) = delete;
  TPtData1& operator=(const TPtData1&) = delete;
  ~TPtData1() override;

  std::string ID() override;
  // Refused while the record is in a list.
  void set_ID(std::string id) override;
  TPointXY0* Pt() override;
  TPointXY PtVal() override;
  double Value() override;
  void set_Value(double v) override;
  void setX(double x) override;
  void setY(double y) override;
  double getX() override;
  double getY() override;
  void SetXY(double x, double y) override;
  // Coordinates, value and weight into target, or into a new record (the
  // caller's) when target is null; id and allocation are not copied.
  TPtData0* Copy(TPtData0* target) override;
  void incr_Value(double d) override;
  std::string AllocatedTo() override;
  void set_AllocatedTo(std::string to) override;
  bool Allocated() override;
  void set_Allocated(bool on) override;
  double Weight() override;
  void set_Weight(double w) override;
  void incr_Weight(double d) override;

  virtual TPtData* WrapPtr();
  virtual void CopyData(TPtData0* target);

 private:
  TPointXY0* point;
  bool ownsPoint;
  double value = 0.0;
  double weight = 1.0;
  bool allocated = false;
  std::string allocatedTo;
  TPtData* node;
};

// The list node of one data point: keyed by the point id (case-insensitive,
// natural order, apostrophes removed); deleting it deletes the record.
class WUXSPATIAL_API TPtData : public TwuxObj_wrap<TPtData0, TwuxStdStrKey_nocase> {
  friend class TPtData1;

 public:
  explicit TPtData(TPtData1* record);
  ~TPtData() override;

  TPtData0* DataPtr() override;

 protected:
  bool setkey(std::string k) override;

 private:
  TPtData1* record;
};

// The default record of every point navigator. Made on first use, never
// destroyed.
WUXSPATIAL_API TPtData1& ptData_default();

// Owner access to the hole chain of whichever polygon is current in a
// polygon navigator (borrowed; it must outlive this object).
class WUXSPATIAL_API TOwnerGet_ExlPoly : public TwuxOwnerGet<TwuxGisPolygon> {
 public:
  explicit TOwnerGet_ExlPoly(TRecordsNav0<TGisPolygon0, std::string>* nav);
  ~TOwnerGet_ExlPoly() override;

  TwuxOwner<TwuxGisPolygon>* GetOwner() override;
  virtual TRecordsNav0<TGisPolygon0, std::string>* PolyNav();

 private:
  TRecordsNav0<TGisPolygon0, std::string>* polyNav;
};

// The factories. Each returns a new object that the caller owns.

// A data point at pt (see TPtData1).
WUXSPATIAL_API TPtData0* Create_PtData(TPointXY0* pt, bool own);
// An empty navigator of data points keyed by id.
WUXSPATIAL_API TRecordsNav0<TPtData0, std::string>* Create_PtNav();
// A polygon on nav (deleted with it when own is set); a null nav gives it a
// new navigator of its own.
WUXSPATIAL_API TGisPolygon0* Create_GisPolygon(TRecordsNav0<TVertex_cw, TVertex_cw*>* nav,
                                               bool own);
// A navigator of polygons keyed by id over list (deleted with it when own is
// set).
WUXSPATIAL_API TRecordsNav0<TGisPolygon0, std::string>* Create_PolyNav2(
    TwuxListM<TwuxGisPolygon, std::string>* list, bool own);
// An empty navigator of polygons keyed by id over a list of its own.
WUXSPATIAL_API TRecordsNav0<TGisPolygon0, std::string>* Create_PolyNav();
// A navigator over the holes of nav's current polygon that follows nav's
// moves; nav must outlive it. Null for a null nav.
WUXSPATIAL_API TRecordsNav0<TGisPolygon0, std::string>* Create_ExcludPolyNav(
    TRecordsNav0<TGisPolygon0, std::string>* nav);
// Triangulates polygon, showing each cycle to watcher (both borrowed).
WUXSPATIAL_API void ShowTriangulation(TGisPolygon0* polygon, TShowTriangulate0* watcher);
// Deep copies of every polygon of from, added to to under the same keys; a
// key to already holds is skipped.
WUXSPATIAL_API void Copy_Polygons(TRecordsNav0<TGisPolygon0, std::string>* from,
                                  TRecordsNav0<TGisPolygon0, std::string>* to);

class TPtFuncs0;
// Point functions (nearest neighbours, thinning), the caller's.
WUXSPATIAL_API TPtFuncs0* Create_PtFuncs();

// The overlays (see PolyIntersect.h): intersection and allocation, union,
// difference; each the caller's, used through TPolyIntersect0.
class TPolyIntersect0;
WUXSPATIAL_API TPolyIntersect0* Create_PolyIntersect();
WUXSPATIAL_API TPolyIntersect0* Create_PolySubtract();
WUXSPATIAL_API TPolyIntersect0* Create_PolyMerge();

// The overlays that cut with a line (see PolyIntersect.h): split of a
// polygon by a line, trim of lines by a polygon; each the caller's.
WUXSPATIAL_API TPolyIntersect0* Create_PolySplit();
WUXSPATIAL_API TPolyIntersect0* Create_PolyTrim();

// The surface builders (see WuxThiessens.h, Contours.h), each the caller's.
// A null messenger gives a builder that reports nothing.
class TMessenger0;
class TThiessen0;
class TContour0;
WUXSPATIAL_API TThiessen0* Create_Thiessen(TMessenger0* m);
WUXSPATIAL_API TContour0* Create_Contour();

// The contour-polygon builder (see ContourPoly.h), the caller's.
class TContourPoly0;
WUXSPATIAL_API TContourPoly0* Create_ContourPoly();
