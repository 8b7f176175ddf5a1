#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PolygonFuncs.h"
#include "TMessenger.h"
#include "TPointXY.h"
#include "TRecordsNav.h"
#include "TwuxKeys.h"
#include "TwuxList.h"
#include "TwuxOwner.h"
#include "WuxSpatialExport.h"
#include "WuxSpatial_Intf.h"

class TPolyIntersect;
class TThiessenPt;

// The Thiessen builder as applications see it: one polygon per data point,
// the part of the boundary nearer to that point than to any other, read
// through PolyNav() and owned by the builder.
class WUXSPATIAL_API TThiessen0 {
 public:
  virtual ~TThiessen0();
  virtual TRecordsNav0<TGisPolygon0, std::string>* PolyNav() = 0;
  virtual void AddPtData(TPtData0* data) = 0;
  virtual void AddPtList(TRecordsNav0<TPtData0, std::string>* points, bool reset) = 0;
  virtual void MakePolygons(TGisPolygon0* boundary, bool keep) = 0;
  virtual TGisPolygon0* AutoBoundary(TGisPolygon0* polygon) = 0;
  virtual void Reset() = 0;
  virtual bool HasData() = 0;
};

// One entry of a data point's ring of natural neighbours, keyed by the clock
// angle from the point to the neighbour. Its bisector runs through midPt,
// square to that direction; vertexPt is the cell vertex it shares with the
// entry before it in the ring (infinPt, vertexDist -1, while there is none).
class WUXSPATIAL_API TNeighborData : public TwuxNumericKey<double> {
 public:
  explicit TNeighborData(TThiessenPt* base);
  TNeighborData(const TNeighborData&) = delete;
  // Copies every field, the key too (refused while this entry is linked).
  TNeighborData& operator=(const TNeighborData& other);

  // Entries made with new come from one pool (see WuxBlockPool): a net
  // holds several for each point, made and freed together.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}

  virtual double get_angle();
  // The cyclic successor and predecessor in the ring.
  virtual TNeighborData* CW_neighbor();
  virtual TNeighborData* CCW_neighbor();
  virtual void SetData(TThiessenPt* neighbor, TPointXY0& base);
  // False, out untouched, for parallel bisectors.
  virtual bool calc_intsectPt(TNeighborData& other, TPointXY0* out);
  // 1e8 for parallel bisectors.
  virtual double calc_intsectDist(TNeighborData& other, TPointXY0& base);
  virtual bool withinPI(TNeighborData* other);
  // No cell vertex between this entry and the next.
  virtual bool IsOpen();
  // The next entry of the chain; null after the last.
  virtual TNeighborData* NextNeighbor();

  TThiessenPt* neighborPt = nullptr;
  TThiessenPt* basePt;
  double vertexDist = -1.0;
  TPointXY midPt;
  TPointXY vertexPt;

 protected:
  // The bisector's slope in the coordinates' own frame, whatever the flip-y
  // setting; 1e8 when it is vertical.
  double slope();

 private:
  // The slope, kept for the key and flip-y setting it was worked out for.
  double slopeVal = 0.0;
  double slopeKey = -1.0;
  bool slopeFlip = false;
};

// One data point of the neighbour net, keyed by its data's location (x, then
// y, no tolerance). Its ring is a chain of the shared NeighborList(), which
// the point empties when it goes; the data is never the point's.
class WUXSPATIAL_API TThiessenPt : public TwuxObj<TPtData0*> {
 public:
  explicit TThiessenPt(TPtData0* data);
  TThiessenPt(const TThiessenPt&) = delete;
  TThiessenPt& operator=(const TThiessenPt&) = delete;
  ~TThiessenPt() override;

  // Points made with new come from one pool (see WuxBlockPool).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}

  TPtData0* getkey() override;

  virtual TPointXY0* get_pt();
  virtual double get_value();
  virtual void set_value(double v);
  virtual std::string get_id();
  virtual void set_id(std::string id);
  virtual void GreetNeighbor(TThiessenPt* q);
  virtual void NotifyNeighbors();
  virtual TNeighborData* FindNeighbor(TThiessenPt* q);
  virtual TNeighborData* FirstNeighbor();
  virtual TNeighborData* LastNeighbor();
  virtual TThiessenPt* NextPt();

  // The chain of every point's ring, made on first use and never destroyed.
  static TwuxListM<TNeighborData, double>& NeighborList();

  TPtData0* data;
  double greatDist = 1e8;
  TwuxOwner<TNeighborData>* neighbors;

 protected:
  bool setkey(TPtData0* k) override;
  keycomp_result keycomp2(TPtData0* a, TPtData0* b) override;

  virtual TNeighborData* addNeighbor(TNeighborData& candidate);
  virtual void CheckBeforeNeighbor(TNeighborData* n, TNeighborData* b);
  virtual void CheckAfterNeighbor(TNeighborData* n, TNeighborData* a);
};

// The Thiessen builder: the neighbour net of its data points, built by
// greeting points in x order, and the cells traced from it and clipped to a
// boundary by an intersection engine of its own.
//
// Ownership: the points it wraps for AddPtData stay the caller's data; the
// data it makes itself (AddPtList, createDataPt) is released with its points
// by Reset and the destructor. The boundary is borrowed.
class WUXSPATIAL_API TThiessen : public TThiessen0 {
 public:
  // m is borrowed and must not be null.
  explicit TThiessen(TMessenger0* m);
  TThiessen(const TThiessen&) = delete;
  TThiessen& operator=(const TThiessen&) = delete;
  ~TThiessen() override;

  TRecordsNav0<TGisPolygon0, std::string>* PolyNav() override;
  void AddPtData(TPtData0* data) override;
  void AddPtList(TRecordsNav0<TPtData0, std::string>* points, bool reset) override;
  void MakePolygons(TGisPolygon0* boundary, bool keep) override;
  // Null, and the given polygon emptied, when the walk does not close.
  TGisPolygon0* AutoBoundary(TGisPolygon0* polygon) override;
  void Reset() override;
  bool HasData() override;

  virtual void ResetNeighbors();
  virtual void SetNeighbors();
  // False, the point still the caller's, when a point at that place is in
  // the list already.
  virtual bool AddDataPt(TThiessenPt* point);
  virtual TThiessenPt* get_FirstPt();

 protected:
  virtual TwuxListS<TThiessenPt, TPtData0*>* DataList();
  // Null when a point at that place is in the list already.
  virtual TThiessenPt* createDataPt(double x, double y, double value);
  virtual void SetGreatDist(TThiessenPt* p);
  virtual void AddNeighborVertex(TGisPolygon0* polygon, TNeighborData* e, TNeighborData* d,
                                 TNeighborData* first);
  // Cut through the builder's intersection engine, or kept whole where
  // MakePolygons knows the cell lies clear inside the boundary.
  virtual void MakeOnePolygon(TThiessenPt* p);

  // The greatest distance from p to a vertex of its cell as its ring stands;
  // 1e8 while the cell is open.
  static double CellReach(TThiessenPt* p);
  // p's whole cell, uncut, traced into cell from p's ring; false when p has
  // no neighbour.
  bool TraceCell(TThiessenPt* p, TGisPolygon0* cell);

 private:
  class BoundarySides;
  class TracedCells;

  bool neighborsSet = false;
  TGisPolygon0* boundary = nullptr;
  std::unique_ptr<TPolyIntersect> intersect;
  TRecordsNav0<TGisPolygon0, std::string>* polyNav;
  // Kept for the messages a build may have to give; none does yet.
  [[maybe_unused]] TMessenger0* messenger;
  TwuxListS<TThiessenPt, TPtData0*>* dataList;
  std::vector<std::unique_ptr<TPtData0>> ownData;
  // While MakePolygons runs, the cells wait here under their keys, with
  // the place in the list of the point they were made for, and go into the
  // navigator in its key order at the end: a list grows fastest at its end.
  struct Gathered {
    std::string key;
    std::size_t point;
    std::unique_ptr<TGisPolygon0> cell;
  };
  bool gathering = false;
  std::vector<Gathered> gathered;
  std::size_t making = 0;
  // While MakePolygons runs, the boundary's sides, which find the cells
  // that need no cut, and the point whose cell is made last, which is
  // always cut, so that the boundary is left as the engine leaves it.
  BoundarySides* sides = nullptr;
  TThiessenPt* lastMade = nullptr;
  // While MakePolygons runs, every cell's vertices, traced beforehand.
  TracedCells* traced = nullptr;

  void AddCell(const std::string& key, std::unique_ptr<TGisPolygon0> cell);
  void AddGathered();
};
