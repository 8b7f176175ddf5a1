#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TCadRect.h"
#include "TMessenger.h"
#include "TPointXY.h"
#include "TRecordsNav.h"
#include "TwuxKeys.h"
#include "TwuxQueueOrStack.h"
#include "VertexCW.h"
#include "WuxSpatialExport.h"

class TGisPolygon0;

// One triangle of a ring: three vertices (vertex 1 is the tip an accepted
// ear removes), the slope of the side opposite each vertex, its extents and
// its last computed area. It reads the vertices' points, so it is valid only
// while they stay where they were.
class WUXSPATIAL_API TPolyTri : public TwuxQueObj {
 public:
  // No vertices, empty extents.
  TPolyTri();
  // A new, unlinked copy of other's corners, slopes, extents and area.
  explicit TPolyTri(TPolyTri* other);
  TPolyTri(const TPolyTri& other);
  TPolyTri& operator=(const TPolyTri& other);

  // i + 1, with 2 followed by 0.
  virtual int incrIndex(int i);
  // Within the extents (tol as TCadRect::ContainsPt) and beyond no side by
  // more than tol; a negative tol makes points on a side count as outside.
  virtual bool ContainsPt(const TPointXY0& pt, double tol);
  // pt lies beyond the side opposite vertex i, seen from vertex i, by more
  // than tol.
  virtual bool Outside(int i, const TPointXY0& pt, double tol);
  virtual void CalcSlopes();
  // Base times height over two, never negative; also stored.
  virtual double CalcArea();
  virtual TPointXY Centroid();
  // The clockwise sweep at the tip from the side towards vertex 0 to the side
  // towards vertex 2, in [0, 2*pi]; above pi for a convex tip of a ring walked
  // clockwise.
  virtual double get_IntAngle();
  virtual void setExtents();
  // v and the next two usable vertices in clockwise order; false when the
  // ring has fewer than three usable vertices.
  virtual bool setPolyTri(TGisPolygon0* polygon, TVertex_cw* v);

  TVertex_cw* Vertex(int i) const { return vertex[i]; }
  double Slope(int i) const { return slope[i]; }
  const TCadRect& Extents() const { return extents; }
  double Area() const { return area; }

 private:
  friend class TTriangulate;
  // Corners a, b and c, with the extents and slopes (and area) they give.
  void SetCorners(TVertex_cw* a, TVertex_cw* b, TVertex_cw* c);

  TVertex_cw* vertex[3] = {nullptr, nullptr, nullptr};
  double slope[3] = {0.0, 0.0, 0.0};
  TCadRect extents;
  double area = 0.0;
};

// Ear clipping of a polygon's outer ring in cycles over the ring in clockwise
// order, each accepted ear handed to the hooks. Holes are the callers'
// business. One object serves one call of Triangulate at a time; while it
// runs the ring's used marks record the tips cut off, and Triangulate clears
// the marks of the polygon and its holes before it returns. It settles the
// polygon's orientation flag and moves its cursor.
class WUXSPATIAL_API TTriangulate {
 public:
  TTriangulate();
  TTriangulate(const TTriangulate&) = delete;
  TTriangulate& operator=(const TTriangulate&) = delete;
  // Frees the triangle list and whatever it holds.
  ~TTriangulate();

  virtual TGisPolygon0* Polygon();
  virtual TRecordsNav0<TVertex_cw, TVertex_cw*>* PtNav();
  virtual TwuxQueueOrStackS<TPolyTri>* TriList();
  // Keeps a copy of tri in the triangle list.
  virtual bool CreateTriangle(TPolyTri* tri);
  // Marks the tip used, then the hook.
  virtual bool OnNewTriangle(TPolyTri* tri);
  virtual bool OnNewTriangle2(TPolyTri* tri);
  // Another vertex of the ring, even one already cut off, lies inside tri
  // (points on its sides do not count unless the ring turns into tri
  // there).
  virtual bool PtsInTri2(TPolyTri* tri);
  virtual void setPtUsed(TVertex_cw* v);
  virtual bool zeroAng(double a);
  // Cycles until one makes no progress; true when the ring was used up.
  virtual bool Loop(unsigned* cycle);
  // One ear test at the current vertex; false when a triangle was there but
  // was no ear.
  virtual bool CheckTriPts();
  // Told after each cycle; false stops the triangulation.
  virtual bool FinishCycle(int cycle, bool progress);
  virtual void FinishLoop(int cycle, bool ok);
  // True when the whole ring was cut into triangles; with no vertex, true.
  virtual bool Triangulate(TGisPolygon0* polygon);

  int UsedCount() const { return usedCount; }

 protected:
  // The vertex search of PtsInTri2 as a walk round the ring; long rings are
  // searched through an index that finds the same vertices.
  bool PtsInTri2_walk(TPolyTri* tri);
  // Whether the triangles of the last Triangulate cover the ring's area in
  // the plane of its coordinates. Ears cut across a ring that meets itself
  // (a vertex on another side, a pinch) overlap one another or leave part
  // of it out; the sums of such triangles are wrong.
  bool Tiled();
  // Cuts the ring again, without the vertices where it runs straight on or
  // back on itself, taking as ear only a corner whose triangle holds no other
  // vertex, not even on its sides; each triangle goes to OnNewTriangle2.
  // True when the ring was used up.
  bool Retriangulate();
  // Rings of at least this many vertices are searched through the index,
  // shorter ones by the walk (24 unless set).
  void set_IndexFrom(unsigned vertices) { indexFrom = vertices; }

 private:
  struct VertexIndex;

  // In a cycle that would end without progress: a usable tip whose sides
  // run on in one straight line is cut off without a triangle.
  bool CutStraightTip();
  bool RingEntersAt(TPolyTri* tri, TVertex_cw* w, TVertex_cw* before, double tol);
  // The first usable vertex after v in clockwise order, never v itself; null
  // when there is none. Found through the index's links when v is in it.
  TVertex_cw* NextUsable(TVertex_cw* v);
  // As tri->setPolyTri(Polygon(), v), stepping through the index's links.
  bool SetEar(TPolyTri* tri, TVertex_cw* v);
  // The cursor onto the first usable vertex in clockwise order, or onto the
  // next usable one after it.
  bool GotoFirstUsable(TPolygon_utils* utils);
  bool GotoNextUsable(TPolygon_utils* utils);
  bool PtsInTri2_index(TPolyTri* tri);

  int usedCount = 0;
  // Area of the triangles reported, from plain coordinates.
  double planeSum = 0.0;
  double tolerance = 0.005;
  unsigned indexFrom = 24;
  TwuxQueueOrStackS<TPolyTri>* triList;
  TGisPolygon0* polygon = nullptr;
  std::unique_ptr<VertexIndex> index;
};

// Sums the triangle areas.
class WUXSPATIAL_API TTriangulate_area : public TTriangulate {
 public:
  bool OnNewTriangle2(TPolyTri* tri) override;
  bool Triangulate(TGisPolygon0* polygon) override;

  double AreaSum() const { return areaSum; }

 protected:
  double areaSum = 0.0;
};

// Sums the area-weighted triangle centroids; the centroid is their sum over
// the area sum, (0,0) when no triangle was found.
class WUXSPATIAL_API TTriangulate_centroid : public TTriangulate {
 public:
  bool OnNewTriangle2(TPolyTri* tri) override;
  bool Triangulate(TGisPolygon0* polygon) override;

  double AreaSum() const { return areaSum; }
  TPointXY Centroid() const { return centroid; }
  TPointXY Moment() const { return moment; }

 private:
  double areaSum = 0.0;
  TPointXY centroid;
  TPointXY moment;
};

// Tests one point against every triangle of the ring.
class WUXSPATIAL_API TTriangulate_containsPt : public TTriangulate {
 public:
  bool OnNewTriangle2(TPolyTri* tri) override;
  // Triangulates the whole ring; true when pt lies in one of its triangles.
  // A point that rounding leaves outside every triangle but within the
  // distance tolerance of one is judged against the ring.
  virtual bool ContainsPt(TGisPolygon0* polygon, const TPointXY0& pt);

 private:
  bool found = false;
  bool near = false;
  TPointXY point;
};

// What an application supplies to watch a triangulation cycle by cycle.
class WUXSPATIAL_API TShowTriangulate0 {
 public:
  // The messenger for the cycle questions and messages; null means none.
  virtual TMessenger0* Messenger() = 0;
  // The polygon left after a cycle.
  virtual void ShowPoly(TGisPolygon0* polygon, int cycle) = 0;
  // A cycle made no progress; the closing message follows.
  virtual void ShowDone() = 0;

 protected:
  TShowTriangulate0() = default;
  TShowTriangulate0(const TShowTriangulate0&) = default;
  TShowTriangulate0& operator=(const TShowTriangulate0&) = default;
  ~TShowTriangulate0() = default;
};

// Reports each cycle to a watcher (borrowed) and asks whether to go on; a
// reply other than yes (1) stops with false. Owns its display polygon.
class WUXSPATIAL_API TTriangulate_show : public TTriangulate_area {
 public:
  explicit TTriangulate_show(TShowTriangulate0* watcher);

  bool FinishCycle(int cycle, bool progress) override;
  void FinishLoop(int cycle, bool ok) override;
  bool Triangulate(TGisPolygon0* polygon) override;
  // Shows what is left of the ring after cycle c.
  virtual void ShowTrimPoly(int c);
  virtual TShowTriangulate0* ShowTriangulate();
  // "cycle c;  triangles n;  area a.  "
  virtual std::string Stats(int c);
  // Deletes the display polygon.
  virtual ~TTriangulate_show();

 private:
  TMessenger0* Messenger();

  TShowTriangulate0* watcher;
  TGisPolygon0* display;
};

// The triangles of one polygon's outer ring, kept so that containment tests
// need not triangulate again: filled from one full triangulation (failing
// rings keep the triangles found), indexed by their extents, and valid for
// the point settings in force when it was filled. A test answers exactly
// as a fresh TTriangulate_containsPt would.
class WUXSPATIAL_API TTriangleCache {
 public:
  TTriangleCache();
  ~TTriangleCache();
  TTriangleCache(const TTriangleCache&) = delete;
  TTriangleCache& operator=(const TTriangleCache&) = delete;

  // Forgets the triangles.
  void Clear();
  // Whether pt lies in a triangle of polygon's ring, triangulating first when
  // nothing is kept or the settings changed.
  bool Contains(TGisPolygon0* polygon, const TPointXY0& pt);
  bool Filled() const;
  std::size_t Count() const;

 private:
  struct Data;
  std::unique_ptr<Data> data;
};
