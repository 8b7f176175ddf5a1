/*
 * Matches polygon vertices with nearby vertices of other polygons, and copies polygon groups with
 * cleaned vertices. MakeSharedPts stores the tolerance the other methods read, then pairs each
 * polygon's vertex list with every polygon's list through MakeSharedPts_poly. MakeSharedPts_polys
 * filters by extents and calls MakeSharedPt for each vertex, which hands the nearest vertex within
 * the tolerance to TMultiLine::CopyPt.
 */
#include "PolyClean.h"

#include "TCadRect.h"
#include "TMultiLine.h"
#include "TPoint2D.h"
#include "WuxSpatial_Groups.h"

using PolygonNav = TRecordsNav0<TGisPolygon0, std::string>;
using VertexNav = TRecordsNav0<TVertex0, TVertex0*>;

TPolyClean::TPolyClean() = default;

TPolyClean::~TPolyClean() = default;

unsigned TPolyClean::MakeSharedPts_poly(PolygonNav* polys, VertexNav* vertices) {
  // Null lists give a count of 0.
  if (polys == nullptr || vertices == nullptr) return 0;
  unsigned count = 0;
  for (TGisPolygon0* p = polys->GetFirst(); p != nullptr; p = polys->GetNext(p)) {
    count += MakeSharedPts_polys(vertices, p->PtNav());
  }
  return count;
}

unsigned TPolyClean::MakeSharedPts_polys(VertexNav* a, VertexNav* b) {
  // A list paired with itself counts nothing.
  if (a == nullptr || b == nullptr || a == b) return 0;
  TMultiLine lineA(a, false);
  TMultiLine lineB(b, false);
  // Taken once: a's vertices move under the line's feet below.
  TCadRect0* extentsA = lineA.GetExtents();
  // Returns 0 unless b's extents contain a's, within the tolerance.
  if (!lineB.GetExtents()->ContainsRect(extentsA, tolerance)) return 0;
  unsigned count = 0;
  for (bool more = b->GotoFirst(); more; more = b->GotoNext()) {
    // Only b's vertices inside a's extents, within the tolerance, are matched.
    if (extentsA->ContainsPt(*b->GetData()->getPt(), tolerance) && MakeSharedPt(b, a)) ++count;
  }
  return count;
}

bool TPolyClean::MakeSharedPt(VertexNav* b, VertexNav* a) {
  if (a == nullptr || b == nullptr || !b->DataExists()) return false;
  const TPointXY p = b->GetData()->getPtVal();
  // limit starts at the tolerance, so only a vertex within it can be nearest.
  double limit = tolerance;
  TVertex0* nearest = nullptr;
  for (bool more = a->GotoFirst(); more; more = a->GotoNext()) {
    TVertex0* w = a->GetData();
    const TPoint2D wp(w->getPtVal());
    // Strictly nearer than the best so far: equals go to the first.
    if (!wp.Within_Distance(p, limit)) continue;
    limit = wp.Distance(p);
    nearest = w;
  }
  // With no vertex of a within the tolerance, nothing changes.
  if (nearest == nullptr) return false;
  TMultiLine lineB(b, false);
  lineB.CopyPt(nearest->getPtAddr(), true);
  return true;
}

unsigned TPolyClean::MakeSharedPts(PolygonNav* polys, double tol) {
  // Stored before the null check, because the other methods read this tolerance.
  tolerance = tol;
  if (polys == nullptr) return 0;
  unsigned count = 0;
  for (TGisPolygon0* q = polys->GetFirst(); q != nullptr; q = polys->GetNext(q)) {
    const unsigned assigned = MakeSharedPts_poly(polys, q->PtNav());
    // Its vertices moved: extents, area, perimeter and triangles are stale.
    if (assigned > 0) q->ResetExtents();
    count += assigned;
  }
  return count;
}

void TPolyClean::ReducePolyGroup(PolygonNav* source, PolygonNav* target, double tol) {
  if (source == nullptr || target == nullptr || source == target) return;
  for (TGisPolygon0* p = source->GetFirst(); p != nullptr; p = source->GetNext(p)) {
    TGisPolygon0* copy = p->Copy(nullptr);
    copy->CleanVertices(tol);
    // target keeps the copy only when it accepts it; a refused copy is deleted here.
    if (!AddRec_orRefuse(target, copy, p->PolyID())) delete copy;
  }
}

void TPolyClean::ReduceLineGroup(PolygonNav* source, PolygonNav* target, double tol) {
  // Lines are reduced the same way as polygons.
  ReducePolyGroup(source, target, tol);
}
