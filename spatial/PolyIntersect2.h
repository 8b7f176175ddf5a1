#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "PolygonFuncs.h"
#include "TPointXY.h"
#include "TRecordsNav.h"
#include "TwuxKeys.h"
#include "TwuxList.h"
#include "VertexCW.h"
#include "WuxSpatialExport.h"
#include "WuxSpatial_Intf.h"

class TIntsectPtr;

// Every overlay as applications see it: results accumulate in PolyNav(),
// owned by the overlay object, until an operation is called with its reset
// flag or the object is deleted.
class WUXSPATIAL_API TPolyIntersect0 {
 public:
  virtual ~TPolyIntersect0();
  virtual TRecordsNav0<TGisPolygon0, std::string>* PolyNav() = 0;
  virtual bool Execute(TGisPolygon0* poly1, TGisPolygon0* poly2, bool reset) = 0;
  virtual void ExecutePolyListToPoly(TRecordsNav0<TGisPolygon0, std::string>* list,
                                     TGisPolygon0* poly, bool reset) = 0;
  virtual void ExecutePolyListToPolyList(TRecordsNav0<TGisPolygon0, std::string>* list1,
                                         TRecordsNav0<TGisPolygon0, std::string>* list2,
                                         bool reset) = 0;
  virtual void AllocatePtsToPolyList(TRecordsNav0<TPtData0, std::string>* points,
                                     TRecordsNav0<TGisPolygon0, std::string>* polys,
                                     bool resetValues) = 0;
  virtual void AllocatePolyListToPolyList(TRecordsNav0<TGisPolygon0, std::string>* sources,
                                          TRecordsNav0<TGisPolygon0, std::string>* targets,
                                          bool resetValues) = 0;
};

// One crossing of two boundaries, keyed by its position along polygon 1. It
// owns its node in the list along polygon 2 (the partner); that node clears
// the partner field when it is destroyed first, as emptying the lists does
// (list 2 first, then list 1).
class WUXSPATIAL_API TIntsectPt : public TwuxNumericKey<double> {
  friend class TIntsectPtr;

 public:
  TIntsectPt();
  TIntsectPt(const TIntsectPt&) = delete;
  TIntsectPt& operator=(const TIntsectPt&) = delete;
  ~TIntsectPt() override;

  virtual TIntsectPtr* IntsectPoly2();
  // The next crossing of the ring being walked: along polygon 1 when
  // GetOnPoly1(), else along polygon 2; wrap goes from the last to the first.
  virtual TIntsectPt* NextIntsect(bool wrap);
  virtual double Dist1();
  // The stored flag until the crossing belongs to a ring, then its inverse.
  virtual bool GetOnPoly1();

  TPointXY point;
  TGisPolygon0* poly1 = nullptr;
  TGisPolygon0* poly2 = nullptr;
  // The vertices that begin the crossed segments in clockwise order.
  TVertex_cw* vertex1 = nullptr;
  TVertex_cw* vertex2 = nullptr;
  bool onPoly1 = false;
  std::uint32_t ringNumber = 0;

 private:
  TIntsectPtr* partner;
};

// The node of a crossing in the list along polygon 2, keyed by its position
// along polygon 2. It does not own the crossing.
class WUXSPATIAL_API TIntsectPtr : public TwuxNumericKey<double> {
  friend class TIntsectPt;

 public:
  explicit TIntsectPtr(TIntsectPt* crossing);
  TIntsectPtr(const TIntsectPtr&) = delete;
  TIntsectPtr& operator=(const TIntsectPtr&) = delete;
  ~TIntsectPtr() override;

  virtual TIntsectPtr* GetNext_loop(bool wrap);
  virtual TIntsectPt* NextPoly2(bool wrap);
  virtual void PrepareToDelete();
  virtual double Dist2();
  virtual TIntsectPtr* NextPt();

  TIntsectPt* Crossing() const { return crossing; }

 private:
  TIntsectPt* crossing;
};

// The crossing engine the overlays share: it lists the crossings of two
// outer rings by their positions along both boundaries and builds result
// rings by walking from crossing to crossing. Pairs of segments are tested
// polygon 1 outer, polygon 2 inner; a segment index only skips pairs that
// cannot meet, so crossings are found in that same order. A ray has no
// length: it takes a stretch of the positions along its ring, within which
// its crossings lie in the order the ring meets them.
//
// Traps: the inputs keep their orientation flags, their used marks change
// and a full walk leaves each input's cursor on the clockwise predecessor of
// its first vertex, which later steps read.
class WUXSPATIAL_API TPolyIntersect2 : public TPolyIntersect0 {
 public:
  TPolyIntersect2();
  TPolyIntersect2(const TPolyIntersect2&) = delete;
  TPolyIntersect2& operator=(const TPolyIntersect2&) = delete;
  ~TPolyIntersect2() override;

  TRecordsNav0<TGisPolygon0, std::string>* PolyNav() override;

  virtual bool Calc_OnPoly1(TGisPolygon0* poly1, TGisPolygon0* poly2);
  virtual void CreateIntersectPts(TGisPolygon0* poly1, TGisPolygon0* poly2, bool reverse);
  // Tests polygon 1's current segment against every segment of polygon 2.
  virtual void CheckOneSegment(TGisPolygon0* poly1, TGisPolygon0* poly2, double d1);
  // Tests the current segments of both polygons.
  virtual void CheckOneSegment2(TGisPolygon0* poly1, TGisPolygon0* poly2, double d1, double d2);
  virtual TIntsectPt* CreateIntersectPt(TGisPolygon0* poly1, TGisPolygon0* poly2,
                                        const TPointXY0& x, double d1, double d2);
  virtual bool CheckConcurrentPt(TGisPolygon0* poly1, TGisPolygon0* poly2, const TPointXY0& x);
  virtual void CreateIntersectPolys();
  virtual bool CreateIntersectPoly(TIntsectPt* start);
  virtual bool AddNewPoly(TRecordsNav0<TVertex_cw, TVertex_cw*>* vertices, bool own);
  virtual bool AddPoly(TGisPolygon0* ring);
  virtual void MakeIntersectList(TGisPolygon0* poly1, TGisPolygon0* poly2, bool reset,
                                 bool reverse);
  virtual void SetPolygonsCW(TGisPolygon0* poly1, TGisPolygon0* poly2);
  virtual void CreatePoly();
  virtual void AddVertexPts(TGisPolygon0* ring, TIntsectPt* from, TIntsectPt* to);
  virtual bool CheckOverRun(TVertex_cw* a, TVertex_cw* b, TIntsectPt* from, TIntsectPt* to);
  virtual void Reset_IntsectPts();
  virtual unsigned PolyCount();
  virtual void ResetPolyList();

  TwuxListS<TIntsectPt, double>* IntsectList1() { return list1; }
  TwuxListS<TIntsectPtr, double>* IntsectList2() { return list2; }
  bool Reversed() const { return reverse; }
  std::uint32_t MinVertexCount() const { return minVertexCount; }

 protected:
  // Puts ring into the result list under the next free decimal key
  // (PolyCount() unless taken); destroys it when the list refuses it.
  bool KeepResult(TGisPolygon0* ring);
  // Calc_OnPoly1 for a crossing at x; at a vertex of polygon 2 it judges
  // against the wedge between polygon 2's two sides there.
  bool OnPoly1At(TGisPolygon0* poly1, TGisPolygon0* poly2, const TPointXY0& x);
  // True where the boundaries meet at x, a vertex of either, without
  // crossing.
  bool TouchesAt(TGisPolygon0* poly1, TGisPolygon0* poly2, const TPointXY0& x);
  static bool SidesAt(TGisPolygon0* p, const TPointXY0& x, double* back, double* out);
  void set_MinVertexCount(std::uint32_t n) { minVertexCount = n; }

 private:
  struct SegmentIndex;

  TwuxListS<TIntsectPt, double>* list1;
  TwuxListS<TIntsectPtr, double>* list2;
  TRecordsNav0<TGisPolygon0, std::string>* results;
  bool reverse = false;
  std::uint32_t minVertexCount = 3;
  // The stretch of positions each ray of a ring takes, set for every search
  // that involves a ring with rays.
  double raySpan = 1.0;
  std::unique_ptr<SegmentIndex> index;
};
