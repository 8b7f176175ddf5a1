#pragma once

#include <string>

#include "PolygonFuncs.h"
#include "TRecordsNav.h"
#include "TVertex.h"
#include "WuxSpatialExport.h"

// Makes near vertices of neighbouring polygons share one point object, and
// makes reduced copies of polygon and line groups. The application creates
// and deletes it; it holds only the tolerance of the last MakeSharedPts.
//
// Snapping changes the input polygons: vertices move to their partners'
// points, points become shareable and counted, every vertex navigator's
// current vertex moves. Only the outer rings take part.
class WUXSPATIAL_API TPolyClean {
 public:
  TPolyClean();
  TPolyClean(const TPolyClean&) = delete;
  TPolyClean& operator=(const TPolyClean&) = delete;
  ~TPolyClean();

  // MakeSharedPts_polys(vertices, P's vertices) summed over every polygon P
  // of polys.
  virtual unsigned MakeSharedPts_poly(TRecordsNav0<TGisPolygon0, std::string>* polys,
                                      TRecordsNav0<TVertex0, TVertex0*>* vertices);
  // For each vertex of b in list order, the nearest vertex of a within the
  // tolerance takes its point; the number of such assignments. Nothing when
  // a and b are one navigator or their extents lie farther apart than the
  // tolerance.
  virtual unsigned MakeSharedPts_polys(TRecordsNav0<TVertex0, TVertex0*>* a,
                                       TRecordsNav0<TVertex0, TVertex0*>* b);
  // The vertex of a strictly within the tolerance of b's current vertex and
  // nearest to it (the first in list order of equals) takes that vertex's
  // point; false when there is none.
  virtual bool MakeSharedPt(TRecordsNav0<TVertex0, TVertex0*>* b,
                            TRecordsNav0<TVertex0, TVertex0*>* a);
  // Every ordered pair of different polygons of polys, in list order: the
  // vertices of the first near a vertex of the second take its point, so a
  // cluster ends on the point of its last claimer. Polygons whose vertices
  // were assigned have their measures dropped. The number of assignments.
  virtual unsigned MakeSharedPts(TRecordsNav0<TGisPolygon0, std::string>* polys, double tolerance);
  // A cleaned deep copy of every polygon of source into target under its id
  // (a tolerance below 1e-8 means the distance tolerance); a copy whose id
  // target holds is dropped. source is unchanged.
  virtual void ReducePolyGroup(TRecordsNav0<TGisPolygon0, std::string>* source,
                               TRecordsNav0<TGisPolygon0, std::string>* target, double tolerance);
  // The same for line groups.
  virtual void ReduceLineGroup(TRecordsNav0<TGisPolygon0, std::string>* source,
                               TRecordsNav0<TGisPolygon0, std::string>* target, double tolerance);

 private:
  double tolerance = 0.0;
};
