#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "TCadRect.h"
#include "TPointXY.h"
#include "TRecordsNav.h"
#include "TVertex.h"
#include "WuxCommonExport.h"

// The poly-line interface other libraries hold: a sequence of vertices in a
// vertex navigator, open or closed. It is inherited as a virtual base, so a
// polygon and its poly-line share one.
//
// Trap: the navigator's current vertex is the poly-line's cursor, shared by
// every operation. Walks leave it where they ended, additions make the new
// vertex current, deleting the current vertex moves it to the next one (the
// previous one at the end). Operations on "the current vertex" rely on the
// caller having placed it.
class WUXCOMMON_API TMultiLine0 {
 public:
  virtual ~TMultiLine0();
  virtual TRecordsNav0<TVertex0, TVertex0*>* PtNav() = 0;
  virtual bool Closed() = 0;
  virtual void set_Closed(bool closed) = 0;
  virtual TVertex0* Create_Vertex(const TPointXY0& p) = 0;
  virtual TVertex0* Create_Vertex(TPointXY0* p, bool owns) = 0;
  virtual bool AddPt(double x, double y) = 0;
  virtual bool AddPt(const TPointXY0& p) = 0;
  virtual bool AddPt_shared(TPointXY0** slot) = 0;
  virtual bool AddVertex(TVertex0* v) = 0;
  virtual bool AddVertex(TPointXY0* p, bool owns) = 0;
  virtual void set_PtCreator(TPtCreator* creator) = 0;
  virtual TPointXY0* CopyPt(TPointXY0** slot, bool share) = 0;
  virtual TMultiLine0* CopyPts(TMultiLine0* target, unsigned start, unsigned count, char mode) = 0;
  virtual void CopyPtVals(TMultiLine0* target) = 0;
  virtual bool InsertPt(const TPointXY0& p, int pos) = 0;
  virtual bool InsertPts(TRecordsNav0<TVertex0, TVertex0*>* nav, int pos) = 0;
  virtual void AddendMultiLine(TRecordsNav0<TVertex0, TVertex0*>* nav) = 0;
  virtual void PrependMultiLine(TRecordsNav0<TVertex0, TVertex0*>* nav) = 0;
  virtual void ReversePts() = 0;
  virtual void set_Point(unsigned pos, const TPointXY0& p) = 0;
  virtual TPointXY0* get_Point(unsigned pos) = 0;
  virtual void ResetExtents() = 0;
  virtual bool ExtentsValid() = 0;
  virtual TCadRect0* GetExtents() = 0;
  virtual int CleanVertices(double tol) = 0;
  virtual void UnSharePt(unsigned pos) = 0;
  virtual double CalcLength() = 0;
  virtual TPointXY CalcMidPt() = 0;
  virtual TVertex0* NearestVertex(const TPointXY0& p) = 0;
  virtual TPointXY NearestPt(const TPointXY0& p) = 0;
  // The current vertex, or the navigator's default vertex when there is none.
  virtual TVertex0* CurrVertex();
  virtual TPointXY CurrPt();
  virtual TVertex0* NextPt(TVertex0* v) = 0;
  virtual TVertex0* PrevPt(TVertex0* v) = 0;
  virtual bool GotoVertex(TPointXY0* p) = 0;
  virtual bool MovePt(const TPointXY0& p) = 0;
  virtual bool DeleteCurrent() = 0;
};

// The poly-line: vertices in a vertex navigator (owned or borrowed), a closed
// flag, cached extents and an owned point factory. Every operation is
// virtual and used through the virtual table inside the class too, so a
// derived class that overrides one (Create_Vertex, to make its own vertices)
// changes it everywhere. Every operation that adds, moves or removes
// vertices drops the cached extents. The measurements of a line of exactly
// this class take its own steps directly, on plain coordinates (see the
// measurement walk); the answers and the cursor are the same.
class WUXCOMMON_API TMultiLine : public virtual TMultiLine0 {
 public:
  // An empty line on a new vertex navigator that it owns.
  TMultiLine();
  // An empty line on nav, owned when owns is set. nav must not be null.
  TMultiLine(TRecordsNav0<TVertex0, TVertex0*>* nav, bool owns);
  TMultiLine(const TMultiLine&) = delete;
  TMultiLine& operator=(const TMultiLine&) = delete;
  // An owned navigator is emptied and deleted.
  ~TMultiLine() override;

  // The default record of every vertex navigator: a vertex over defaultPt
  // that does not own it. Made on first use, never destroyed.
  static TVertex& vertex_def();

  TRecordsNav0<TVertex0, TVertex0*>* PtNav() override;
  bool Closed() override;
  void set_Closed(bool closed) override;
  // A vertex owning a factory-made copy of p.
  TVertex0* Create_Vertex(const TPointXY0& p) override;
  TVertex0* Create_Vertex(TPointXY0* p, bool owns) override;
  bool AddPt(double x, double y) override;
  bool AddPt(const TPointXY0& p) override;
  // The slot's point (made shareable in the slot) is shared with the new
  // vertex.
  bool AddPt_shared(TPointXY0** slot) override;
  // Appends v, which becomes current. A vertex the navigator refuses stays
  // the caller's.
  bool AddVertex(TVertex0* v) override;
  bool AddVertex(TPointXY0* p, bool owns) override;
  // Takes creator over, deleting the one before.
  void set_PtCreator(TPtCreator* creator) override;
  TPointXY0* CopyPt(TPointXY0** slot, bool share) override;
  // Copies count vertices (0: all) from position start into target (a new
  // line, the caller's, when null), replacing target's vertices. Mode 1
  // shares the points that are shared, mode 2 shares all, others copy.
  TMultiLine0* CopyPts(TMultiLine0* target, unsigned start, unsigned count, char mode) override;
  // This line's coordinates into target's existing vertices, pairwise.
  void CopyPtVals(TMultiLine0* target) override;
  // p at index pos (0 first; -1 or a position at or beyond the end appends).
  bool InsertPt(const TPointXY0& p, int pos) override;
  // Moves nav's vertices in at pos, in order; nav is left empty.
  bool InsertPts(TRecordsNav0<TVertex0, TVertex0*>* nav, int pos) override;
  void AddendMultiLine(TRecordsNav0<TVertex0, TVertex0*>* nav) override;
  void PrependMultiLine(TRecordsNav0<TVertex0, TVertex0*>* nav) override;
  // The same vertex objects in reverse order.
  void ReversePts() override;
  // Copies p into the point at pos (shared or not, it stays in place);
  // appends p when there is no such position.
  void set_Point(unsigned pos, const TPointXY0& p) override;
  // The point at pos, which becomes current; defaultPt when there is none.
  TPointXY0* get_Point(unsigned pos) override;
  void ResetExtents() override;
  // Computes stale extents; false for an empty or degenerate line.
  bool ExtentsValid() override;
  // Whether the extents are known, without computing them.
  bool ExtentsKnown() const { return extentsValid; }
  // A count that moves whenever the extents of any line of this class may
  // have been forgotten: what was seen of ExtentsKnown holds while it stays.
  static std::uint64_t ExtentsChanges();
  // The extents, also when they are not valid.
  TCadRect0* GetExtents() override;
  int CleanVertices(double tol) override;
  void UnSharePt(unsigned pos) override;
  double CalcLength() override;
  TPointXY CalcMidPt() override;
  TVertex0* NearestVertex(const TPointXY0& p) override;
  TPointXY NearestPt(const TPointXY0& p) override;
  // The vertex after v (the current one for null); after the last, the
  // first on a closed line and null on an open one.
  TVertex0* NextPt(TVertex0* v) override;
  TVertex0* PrevPt(TVertex0* v) override;
  // The vertex holding that very point object becomes current.
  bool GotoVertex(TPointXY0* p) override;
  bool MovePt(const TPointXY0& p) override;
  // Deletes the current vertex (node, vertex and owned point).
  bool DeleteCurrent() override;

 protected:
  virtual void set_defaults();
  // The current vertex's successor lies within tol of it.
  virtual bool OkToClean(double tol);
  virtual void set_length();
  virtual double get_length();
  // Non-null and not the navigator's default vertex.
  virtual bool ValidPt(TVertex0* v);
  // The current vertex starts a segment.
  virtual bool ValidSeg();

 public:
  virtual TPtCreator* PtCreator();
  // Copies this line into first and second at its nearest point to p (see
  // the measurement operations); the first part's share of the length.
  virtual double Split(const TPointXY0& p, TMultiLine0* first, TMultiLine0* second);
  virtual bool MovePt(TVertex0* v, const TPointXY0& p);
  // Direction of the segment starting at v (the current vertex for null),
  // radians counter-clockwise from the x axis; 0 when it starts none.
  virtual double Angle(TVertex0* v);
  virtual double CalcLength_toVertex(TVertex0* v);
  virtual double CalcLength_toPt(const TPointXY0& p);
  virtual void Truncate(double len);
  virtual bool setExtents();
  virtual double SegDistance();
  virtual bool PtOnSeg2(const TPointXY0& p);
  virtual TPointXY FindDistancePt(double d, TVertex0* from, bool* on);
  virtual TPointXY DistancePt(double d, bool* on);
  virtual void set_ExtentsValid(bool valid);
  virtual bool PtIsShared(unsigned pos);
  virtual unsigned GetIndex();
  // n steps from the first (or the last) vertex.
  virtual bool GotoPosition(unsigned n, bool fromLast);
  // The first vertex within tol of p becomes current; a negative tol means
  // the distance tolerance.
  virtual bool GotoPt(const TPointXY0& p, double tol);
  // p as the first vertex, after deleting all vertices unless keep is set.
  virtual bool AddPt_First(const TPointXY0& p, bool keep);
  virtual TPointXY0* CopyPt_noshare(TPointXY0** slot);
  virtual TPointXY0* CopyPt_share(TPointXY0** slot);
  // Plain vertices owning plain copies of this line's points, pushed onto
  // nav (emptied first when clear is set).
  virtual void CopyNav(TRecordsNav0<TVertex0, TVertex0*>* nav, bool clear);

 private:
  // Adds to target a vertex that holds its own reference to v's point: a
  // counted share of a shareable point, else a copy.
  void AddPartVertex(TMultiLine0* target, TVertex0* v);
  // Adds to target a vertex of this line's class owning a copy of p.
  void AddCopyVertex(TMultiLine0* target, const TPointXY0& p);

  // The vertex walk of the measurements (see TMultiLineMeasure.cpp).
  class SegmentWalk;

  static void NoteExtentsChange();

  bool closed = false;
  bool extentsValid = false;
  double length = 0.0;
  TCadRect extents;
  TRecordsNav0<TVertex0, TVertex0*>* ptNav;
  bool ownsNav;
  std::unique_ptr<TPtCreator> ptCreator;
};

// An empty poly-line on a vertex navigator of its own. Made on first use,
// never destroyed.
WUXCOMMON_API TMultiLine& Multiline_null();

// A new poly-line, the caller's, on nav (owned when owns is set); a null nav
// gives it a new navigator of its own.
WUXCOMMON_API TMultiLine0* Create_MultiLine(TRecordsNav0<TVertex0, TVertex0*>* nav, bool owns);

// The process-wide unit, long-lat and tolerance settings of TPoint2D as an
// object. Every instance acts on the same settings, without a lock.
class WUXCOMMON_API TCadOptions {
 public:
  enum DistanceUnits { duMeters = 0, duFeet = 1, duMiles = 2, duKilometers = 3, duNone = 4 };

  virtual ~TCadOptions();
  virtual void set_LonLat(bool on);
  virtual bool get_LonLat();
  virtual void setDistUnitsStr(std::string name);
  virtual void setDistUnits(DistanceUnits code);
  virtual int getDistUnits(std::string name);
  virtual std::string getDistStr();
  virtual void set_DistTolerance(double tol);
  virtual double get_DistTolerance();
};
