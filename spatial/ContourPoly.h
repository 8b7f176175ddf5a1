#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Contours.h"
#include "PolygonFuncs.h"
#include "TRecordsNav.h"
#include "TwuxKeys.h"
#include "TwuxList.h"
#include "VertexCW.h"
#include "WuxSpatialExport.h"
#include "WuxSpatial_Intf.h"
#include "WuxThiessens.h"

// The contour-polygon builder as applications see it: the polygons of the
// area where the surface through a set of data points lies above (or below)
// a level within a boundary, read through PolyNav() and owned by the
// builder.
class WUXSPATIAL_API TContourPoly0 {
 public:
  virtual void MakeContourPolygons(TRecordsNav0<TPtData0, std::string>* points,
                                   TGisPolygon0* boundary, double level, bool below) = 0;
  virtual TRecordsNav0<TGisPolygon0, std::string>* PolyNav() = 0;
  virtual ~TContourPoly0();
};

// One end of a contour piece on the boundary, keyed by its position along
// the boundary: the length in clockwise order from the boundary's first
// vertex. piece and pieceVertex belong to the trim engine's results and are
// cleared when those go; partner is the crossing at the piece's other end.
class WUXSPATIAL_API TContIntsect : public TwuxNumericKey<double> {
 public:
  double value = 0.0;
  TVertex_cw* pieceVertex = nullptr;
  TVertex_cw* boundVertex = nullptr;
  TContIntsect* partner = nullptr;
  TGisPolygon0* piece = nullptr;
  bool start = false;
  bool used = false;
};

// The contour-polygon builder. It traces the contour lines twice, for the
// level shifted a little to the wanted side and for the level itself, cuts
// them to the boundary and ties each piece to the boundary by its two ends.
// Along the boundary the crossings form a cycle: a stretch between two
// level crossings lies on the wanted side when a crossing of the shifted
// level falls in it. Each band follows pieces and wanted stretches from
// crossing to crossing until it comes back to where it started; a ring
// wholly inside the boundary is a band of its own, whichever side was
// asked for.
//
// Results: PolyNav() holds the bands keyed "1", "2", ... in the order they
// are made, beside the level's contour pieces, whose keys all hold a dash
// (the trim engine's line-number keys; a line kept whole gets its name and
// "-0"). A piece end that lies on no boundary side bounds no band.
//
// Ownership: the builder owns its contour builder (and through it the
// Thiessen builder, the trim engine and every result) and an automatic
// boundary; the caller's boundary is borrowed and must outlive the run.
class WUXSPATIAL_API TContourPoly : public TContourPoly0 {
 public:
  TContourPoly();
  TContourPoly(const TContourPoly&) = delete;
  TContourPoly& operator=(const TContourPoly&) = delete;

  // Does nothing after emptying PolyNav() for null points, a level or a
  // value that is not finite, or no boundary.
  void MakeContourPolygons(TRecordsNav0<TPtData0, std::string>* points, TGisPolygon0* boundary,
                           double level, bool below) override;
  TRecordsNav0<TGisPolygon0, std::string>* PolyNav() override;

  ~TContourPoly() override;
  virtual TContour* Contour();
  virtual TThiessen* Thiessen();
  virtual TRecordsNav0<TGisContour, std::string>* LineNav();
  virtual bool MakeIntsectPoly(TGisPolygon0* a, TGisPolygon0* b, bool reset);

 protected:
  // Records the two ends of piece p of level x, or makes a band of a ring.
  virtual void SetContIntsects(TGisPolygon0* p, double x);
  // The crossing at the piece's current vertex; null when the end lies on
  // no boundary side or its position is taken.
  virtual TContIntsect* CreateContIntsect(TGisPolygon0* p, double x);
  virtual void MakeContours(double x);
  virtual void ProcessIntsects();
  virtual void CreatePoly(TContIntsect* c);
  // c's piece from c's end to its partner's end, for c at the piece's last
  // vertex (AddFromStack) or at its first (AddAsQue).
  virtual void AddFromStack(TGisPolygon0* polygon, TContIntsect* c);
  virtual void AddAsQue(TGisPolygon0* polygon, TContIntsect* c);
  // The boundary from c's partner to the next level crossing, which it
  // returns; null when there is none.
  virtual TContIntsect* AddBoundSeg(TGisPolygon0* polygon, TContIntsect* c);
  virtual TGisPolygon* BoundPoly();

 private:
  bool IsLevel(TContIntsect* c) const;
  bool IsShifted(TContIntsect* c) const;
  // Traces the lines of level x alone; returns the interval they carry.
  double TraceInterval(double x);
  bool ValuesFinite(TRecordsNav0<TPtData0, std::string>* points);
  // Renames the whole copy of line to keep it clear of the band keys, and
  // mends a cut ring.
  void KeepPiecesOf(TGisContour* line);
  // Joins the two pieces of a cut ring that meet at the ring's first
  // vertex, inside the boundary.
  void JoinRingEnds(const std::vector<TGisPolygon0*>& pieces);
  bool OnBoundary(const TPointXY0& pt);
  void AddBand(TGisPolygon0* band);

  TGisPolygon0* boundary = nullptr;
  int polyCount = 1;
  double level = 0.0;
  double offset = 0.001;
  std::vector<TVertex_cw*> vertexStack;
  // The level crossings in boundary order while the bands are made, and
  // where each stands in it.
  std::vector<TContIntsect*> cycle;
  std::unordered_map<TContIntsect*, std::size_t> cycleIndex;
  TwuxListS<TContIntsect, double>* crossings;
  std::unique_ptr<TContour> contour;
  std::unique_ptr<TGisPolygon0> automatic;
};
