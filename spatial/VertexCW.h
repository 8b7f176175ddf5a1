#pragma once

#include "TPointXY.h"
#include "TRecordsNav.h"
#include "TVertex.h"
#include "WuxSpatialExport.h"

class TGisPolygon;
class TGisPolygon0;

// The working vertex of every polygon ring: a vertex with a used mark (set
// by walks and by the triangulation for the vertices they have dealt with),
// a cached clock angle and a ray code. Ray code 0 is an ordinary vertex; 1
// (and any code other than 0 and 2) starts a side that runs on past the next
// vertex in clockwise order without end, 2 one that runs the opposite way.
class WUXSPATIAL_API TVertex_cw : public TVertex {
 public:
  // Over pt, owned when owns is set (see TVertex); unmarked, ray code 0.
  TVertex_cw(TPointXY0* pt, bool owns);

  virtual void Init_cw();
  virtual void set_RayPt(char code);
  virtual bool DoubleLinked();
  virtual void ResetUsed();
  // Ray code 0, angle unknown, not used.
  virtual void Reset();
  virtual void set_Angle(double a);
  virtual bool okToUse();
  virtual void set_Used(bool on);
  virtual char RayPt();

  bool AngleKnown() const { return angleKnown; }
  double get_Angle() const { return angle; }

 private:
  bool used = false;
  bool angleKnown = false;
  char rayCode = 0;
  double angle = 0.0;
};

// The default record of every clockwise vertex navigator: a vertex over
// defaultPt that does not own it. Made on first use, never destroyed.
WUXSPATIAL_API TVertex_cw& vertexCW_def();

// A new, empty collection of clockwise vertices, the caller's: queue-ordered
// (vertices stay in the order they were added), its default record
// vertexCW_def(). Deleting it deletes the vertices still in it.
WUXSPATIAL_API TRecordsNav0<TVertex_cw, TVertex_cw*>* Create_VertexNavCW();

// A thin layer over one vertex navigator, which it borrows.
class WUXSPATIAL_API TVertexNav_utils {
 public:
  explicit TVertexNav_utils(TRecordsNav0<TVertex_cw, TVertex_cw*>* nav);
  TVertexNav_utils(const TVertexNav_utils&) = delete;
  TVertexNav_utils& operator=(const TVertexNav_utils&) = delete;
  virtual ~TVertexNav_utils();

  virtual TRecordsNav0<TVertex_cw, TVertex_cw*>* PtNavCW();
  // Resets every vertex (marks, angle, ray code); the cursor ends on the
  // last vertex.
  virtual void ResetPts();
  // Clears every used mark; the cursor stays.
  virtual void ResetUsed();
  virtual TVertex_cw* CurrVertex();
  virtual void set_CurrVertex(TVertex_cw* v);

 private:
  TRecordsNav0<TVertex_cw, TVertex_cw*>* nav;
};

// The toolkit over one polygon, built on the stack for a few calls and
// dropped: clockwise walks, orientation, side and ray tests, area, centroid,
// containment, perimeter, trimmed copies and the upkeep of polygons that
// share a vertex. It owns nothing.
//
// Traps: the walks move the polygon's cursor and leave it where they ended;
// MakeClockwise settles the polygon's orientation flag for good (ResetCW on
// the polygon makes the next call test again); the walks mark vertices used
// and clear the marks they set before they return, except GotoFirst_CW and
// GotoNext_CW, which only read them. Where a vertex argument is null, the
// current vertex is meant.
class WUXSPATIAL_API TPolygon_utils : public TVertexNav_utils {
 public:
  explicit TPolygon_utils(TGisPolygon0* polygon);

  // These two also reach every hole, read without moving the shared hole
  // navigator's position.
  void ResetPts() override;
  void ResetUsed() override;

  virtual TGisPolygon* Polygon();
  virtual bool IsCW();
  // True when the ring, read in list order, runs clockwise. Leaves the
  // polygon's flag set to clockwise; the caller stores the answer.
  virtual bool CheckCW();
  // The first usable vertex in clockwise order becomes current.
  virtual bool GotoFirst_CW();
  // The next usable vertex in clockwise order becomes current.
  virtual bool GotoNext_CW();
  // The vertex after v in clockwise order, used or not; null at the end of
  // an open line.
  virtual TVertex_cw* NextPtCW(TVertex_cw* v);
  // The first usable vertex after v in clockwise order; null when the walk
  // ends or comes back to v.
  virtual TVertex_cw* NextPtOK(TVertex_cw* v);
  // The last vertex in clockwise order becomes current, used or not.
  virtual bool GotoFirst_CCW();
  virtual TPointXY0* CurrPt();
  // Not null and not the default vertex.
  virtual bool ValidVertex(TVertex_cw* v);
  virtual bool ValidSegCW(TVertex_cw* v);
  // Length of the side leaving the current vertex; -1 when there is none.
  virtual double SegDistanceCW();
  // Clock angle of the side leaving v (its cached angle when it has one); 0
  // when there is no side.
  virtual double AngleCW(TVertex_cw* v);
  // Slope of the side leaving the current vertex, in the coordinates' own
  // frame whatever the flip-y setting; 0 when there is no side.
  virtual double SlopeCW();
  // pt lies on the unbounded side starting at the current (ray) vertex.
  virtual bool PtOnRay(const TPointXY0& pt);
  virtual bool PtOnSegCW(const TPointXY0& pt);
  // Settles the polygon's orientation flag unless it is known already.
  virtual void MakeClockwise();
  // Settles the orientation, then inverts it: walks run the other way.
  virtual void MakeCCW();
  // The vertex starting the side pt lies on; null when it lies on none.
  virtual TVertex_cw* PtOnPoly(const TPointXY0& pt);
  // pt lies in the closed outer ring (holes are not consulted). The answer
  // comes from the polygon's kept triangles, made again only after its
  // vertices, orientation or the point settings changed.
  virtual bool ContainsPt(const TPointXY0& pt);
  // Triangulated area of the outer ring.
  virtual double CalcArea();
  // *out gets the area-weighted sum of triangle centroids (moment set) or the
  // centroid, *area the triangulated area; both are written also when the
  // triangulation fails, which the result tells.
  virtual bool CalcCentroid(TPointXY0* out, double* area, bool moment);
  // Length along the ring in clockwise order from the first vertex to the
  // vertex holding the point object p; the whole perimeter for null.
  virtual double PerimToPt(TPointXY0* p);
  // A ring given with its first point repeated later loses its first
  // vertex, once.
  virtual void CheckWrapAround();
  // Copies of the usable vertices' points, in clockwise order, added to
  // target; marks set before the call stay.
  virtual TGisPolygon0* GetTrimmedPoly(TGisPolygon0* target);
  // Adds pt; a polygon built this way from empty is marked clockwise.
  virtual bool AddPtCW(const TPointXY0& pt);
  // With insert pt becomes the first vertex, else the only one.
  virtual void set_FirstPt(const TPointXY0& pt, bool insert);
  // Makes v (appended when it is in no list) a ray vertex of the polygon.
  virtual bool SetRayPt(TVertex_cw* v, char code);
  // The first polygon of the chain holding this polygon, and the one after
  // this polygon; null when it is in no chain, or last.
  virtual TGisPolygon* get_FirstPolyInList();
  virtual TGisPolygon* get_NextPolyInList();
  // From `from` on along the chain holding this polygon, the first other
  // polygon with a vertex holding that very point object.
  virtual TGisPolygon* FindPolySharingVertex(TPointXY0* pt, TGisPolygon* from);
  // Drops the extents and cached measures of every other polygon of the
  // chain that shares pt; true when there was one.
  virtual bool ResetPolysSharingVertex(TPointXY0* pt);

 private:
  TGisPolygon* polygon;
};
