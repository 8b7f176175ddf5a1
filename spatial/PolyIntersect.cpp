/*
 * Implements the polygon overlays (intersection, union, difference, split by a line and trim of
 * lines) and the value allocations built on the intersection. Every operation calls BeginCall
 * first, which records the result list's size in callStart; CallResults and CallAdded then see
 * only what the running operation added. Inputs whose boundaries meet go to the noded overlay and
 * return early. Others take the crossing walk (MakeIntersectList, CreatePoly, Reset_IntsectPts),
 * then have their holes cut and islands lifted. Difference and intersection call each other on
 * private instances for holes, and union is used to grow a difference's hole.
 */
#include "PolyIntersect.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "NodedOverlay.h"
#include "RingPoints.h"
#include "TPoint2D.h"
#include "WuxNumberText.h"
#include "WuxVgCalcs.h"

namespace {

using PolygonNav = TRecordsNav0<TGisPolygon0, std::string>;
using wuxspatial::RingPoints;

// Read once, so that work on each (which re-targets the shared hole
// navigator) visits each exactly once.
std::vector<TGisPolygon0*> HolesOf(TGisPolygon0* p) {
  std::vector<TGisPolygon0*> holes;
  auto* nav = p->ExcludePolys();
  for (TGisPolygon0* h = nav->GetFirst(); h != nullptr; h = nav->GetNext(h)) holes.push_back(h);
  return holes;
}

// A snapshot of the list, empty for a null navigator, so callers can add to or delete from the
// navigator while iterating the vector.
std::vector<TGisPolygon0*> PolygonsOf(PolygonNav* nav) {
  std::vector<TGisPolygon0*> out;
  if (nav == nullptr) return out;
  for (TGisPolygon0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p)) out.push_back(p);
  return out;
}

bool OnRing(const std::vector<TPointXY>& ring, const TPointXY0& x) {
  const double tol = TPoint2D::get_distTolerance(true);
  // The modulo adds the closing side from the last vertex back to the first; an empty ring gives
  // false.
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (VgCalcs()->PtOnSeg(ring[i], ring[(i + 1) % ring.size()], x, tol)) return true;
  }
  return false;
}

// The outline alone: a new polygon with poly's vertices and no holes.
TGisPolygon0* Outline(TGisPolygon0* poly) {
  // The caller owns the new polygon: AddPoly takes it, or a unique_ptr holds it.
  TGisPolygon0* copy = Create_GisPolygon(nullptr, true);
  poly->CopyPts(copy, 0, 0, 1);
  return copy;
}

// A point inside the ring (holes not consulted): the middle of the widest
// span of a horizontal line through the widest gap between vertex heights.
bool InteriorPoint(TGisPolygon0* p, TPointXY* out) {
  // Example: square (0,0),(4,0),(4,2),(0,2) has sorted heights 0,0,2,2, widest gap 2, so y = 1;
  // its sides cross y at x = 4 and x = 0, the one span is 4 wide, and the point is (2,1).
  const std::vector<TPointXY> ring = RingPoints(p);
  if (ring.size() < 3) return false;
  std::vector<double> ys;
  for (const TPointXY& q : ring) ys.push_back(q.getY());
  std::sort(ys.begin(), ys.end());
  double y = ys.front(), gap = 0.0;
  for (std::size_t i = 1; i < ys.size(); ++i) {
    if (ys[i] - ys[i - 1] > gap) {
      gap = ys[i] - ys[i - 1];
      y = (ys[i] + ys[i - 1]) / 2;
    }
  }
  // All vertices at one height: the ring is flat and has no inside point.
  if (gap <= 0.0) return false;
  std::vector<double> xs;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const TPointXY& a = ring[i];
    const TPointXY& b = ring[(i + 1) % ring.size()];
    // y is a midpoint between two distinct vertex heights, so no vertex lies exactly on it and
    // each crossing side is counted once.
    if ((a.getY() < y) == (b.getY() < y)) continue;
    xs.push_back(a.getX() + (y - a.getY()) / (b.getY() - a.getY()) * (b.getX() - a.getX()));
  }
  std::sort(xs.begin(), xs.end());
  double width = -1.0;
  // Sorted crossings pair up as entry and exit, so each pair bounds a span inside the ring; an odd
  // leftover is ignored.
  for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
    if (xs[i + 1] - xs[i] > width) {
      width = xs[i + 1] - xs[i];
      out->SetXY((xs[i] + xs[i + 1]) / 2, y);
    }
  }
  return width > 0.0;
}

}  // namespace

// ---- TPolyIntersect: nesting and this call's results ------------------------

TPolyIntersect::Nesting TPolyIntersect::Relate(TGisPolygon0* a, TGisPolygon0* b) {
  const std::vector<TPointXY> ringA = RingPoints(a);
  const std::vector<TPointXY> ringB = RingPoints(b);
  // Vertices are tried before side midpoints, so the result comes from the first vertex off b's
  // boundary when there is one.
  std::vector<TPointXY> probes = ringA;
  for (std::size_t i = 0; i < ringA.size(); ++i) {
    const TPointXY& p = ringA[i];
    const TPointXY& q = ringA[(i + 1) % ringA.size()];
    probes.emplace_back((p.getX() + q.getX()) / 2, (p.getY() + q.getY()) / 2);
  }
  TPolygon_utils ub(b);
  // Only the first probe off b's ring decides; two identical rings put every probe on the ring and
  // give Same.
  for (const TPointXY& x : probes) {
    if (OnRing(ringB, x)) continue;
    return ub.ContainsPt(x) ? Nesting::Inside : Nesting::Outside;
  }
  return Nesting::Same;
}

// The min keeps the start in range when the list has shrunk below callStart, for example after a
// reset; the result is then empty. With 5 polygons and callStart 3 it holds the 4th and 5th.
std::vector<TGisPolygon0*> TPolyIntersect::CallResults() {
  std::vector<TGisPolygon0*> all = PolygonsOf(PolyNav());
  return std::vector<TGisPolygon0*>(all.begin() + std::min<std::size_t>(callStart, all.size()),
                                    all.end());
}

bool TPolyIntersect::TakesNoded(TGisPolygon0* poly1, TGisPolygon0* poly2) {
  // Split turns noded off, so its line always takes the crossing walk.
  return noded && wuxspatial::BoundariesMeet(poly1, poly2);
}

bool TPolyIntersect::KeepNoded(TGisPolygon0* poly1, TGisPolygon0* poly2,
                               wuxspatial::OverlayKind kind) {
  // The first ring of each overlay polygon is its outline and the rest are its holes, added with
  // empty ids.
  for (const wuxspatial::OverlayPolygon& rings : wuxspatial::NodedOverlay(poly1, poly2, kind)) {
    TGisPolygon0* result = Create_GisPolygon(nullptr, true);
    for (const TPointXY& p : rings.front()) result->AddPt(p);
    for (std::size_t i = 1; i < rings.size(); ++i) {
      TGisPolygon0* hole = Create_GisPolygon(nullptr, true);
      for (const TPointXY& p : rings[i]) hole->AddPt(p);
      result->AddExcludePoly(hole, std::string());
    }
    KeepResult(result);
  }
  // Counted against callStart, so BeginCall must have run for this operation.
  return CallAdded();
}

void TPolyIntersect::ReplaceCallResults(PolygonNav* from) {
  // The snapshot is taken before any deletion; from is only copied, and the caller still holds and
  // empties it.
  for (TGisPolygon0* r : CallResults()) PolyNav()->DeleteOne(r->PolyID(), false);
  for (TGisPolygon0* p : PolygonsOf(from)) KeepResult(p->Copy(nullptr));
}

// ---- TPolyIntersect: intersection -------------------------------------------

bool TPolyIntersect::Execute(TGisPolygon0* poly1, TGisPolygon0* poly2, bool reset) {
  // The reset happens even when an input is null.
  if (reset) ResetPolyList();
  if (poly1 == nullptr || poly2 == nullptr) return false;
  // Input areas are read before the walk, which may reorient the inputs.
  const double a1 = poly1->CalcArea();
  const double a2 = poly2->CalcArea();
  const unsigned before = PolyNav()->get_Count();
  MakeIntsectPoly(poly1, poly2, false);
  unsigned k = 0;
  // Polygons at positions before `before` were there already and get no factors. Example: poly1
  // area 10, a result of area 4 gets 0.4 as factor 1.
  for (TGisPolygon0* r : PolygonsOf(PolyNav())) {
    if (k++ < before) continue;
    const double area = r->CalcArea();
    // An input of zero or negative area leaves that factor unset.
    if (a1 > 0.0) r->set_AllocateFactor(area / a1, 1);
    if (a2 > 0.0) r->set_AllocateFactor(area / a2, 2);
    r->set_Parent(poly1->PolyID(), 1);
    r->set_Parent(poly2->PolyID(), 2);
  }
  return PolyNav()->get_Count() > before;
}

void TPolyIntersect::ExecutePolyListToPoly(PolygonNav* list, TGisPolygon0* poly, bool reset) {
  if (reset) ResetPolyList();
  for (TGisPolygon0* p : PolygonsOf(list)) Execute(p, poly, false);
}

void TPolyIntersect::ExecutePolyListToPolyList(PolygonNav* list1, PolygonNav* list2, bool reset) {
  if (reset) ResetPolyList();
  // Results come grouped by polygon of list2, each group holding list1's pieces against it.
  for (TGisPolygon0* q : PolygonsOf(list2)) ExecutePolyListToPoly(list1, q, false);
}

bool TPolyIntersect::MakeIntsectPoly(TGisPolygon0* poly1, TGisPolygon0* poly2, bool reset) {
  if (reset) ResetPolyList();
  // After the reset, so callStart counts from the emptied list.
  BeginCall();
  if (TakesNoded(poly1, poly2)) {
    // The overlay already builds holes from its rings, so the hole cutting and level reduction
    // below are skipped.
    return KeepNoded(poly1, poly2, wuxspatial::OverlayKind::Intersection);
  }
  if (!MakeIntsectPoly2(poly1, poly2)) return false;
  // Holes of both inputs are cut out of the outline intersection, then islands lifted out of the
  // remaining holes.
  ProcessExcludes(poly1);
  ProcessExcludes(poly2);
  ReduceLevels();
  return CallAdded();
}

// Without two crossings the outlines touch at most: nesting is judged away
// from the other boundary, and coinciding rings count as nested.
bool TPolyIntersect::MakeIntsectPoly2(TGisPolygon0* poly1, TGisPolygon0* poly2) {
  if (poly1 == nullptr || poly2 == nullptr) return false;
  // When the extents test fails the inputs cannot share area and nothing is added.
  if (!poly2->GetExtents()->ContainsRect(poly1->GetExtents(), -1.0)) return false;
  MakeIntersectList(poly1, poly2, true, false);
  if (IntsectList1()->GetCount() >= 2) {
    CreatePoly();
  } else if (Relate(poly2, poly1) != Nesting::Outside) {
    IncorpPoly(poly2);
  } else if (Relate(poly1, poly2) == Nesting::Inside) {
    IncorpPoly(poly1);
  }
  // Crossings are cleared after each walk, so the next run starts with an empty list.
  Reset_IntsectPts();
  return CallAdded();
}

void TPolyIntersect::IncorpPoly(TGisPolygon0* poly) {
  // Only the outline: the input's holes are cut afterwards by ProcessExcludes.
  AddPoly(Outline(poly));
}

void TPolyIntersect::ProcessExcludes(TGisPolygon0* poly) {
  if (poly == nullptr) return;
  for (TGisPolygon0* hole : HolesOf(poly)) ProcessExcludePoly(hole);
}

// The whole difference, not its outer rings alone: a hole that crosses a
// result's outline would otherwise drop the holes the result has already
// and the islands of the hole.
void TPolyIntersect::ProcessExcludePoly(TGisPolygon0* hole) {
  TPolySubtract local;
  // MakeSubtractPoly with reset false makes local accumulate the pieces of every result before
  // they replace the results.
  for (TGisPolygon0* r : CallResults()) local.MakeSubtractPoly(r, hole, false);
  ReplaceCallResults(local.PolyNav());
}

void TPolyIntersect::ReduceLevels() {
  std::vector<TGisPolygon0*> pending = CallResults();
  // Indexed, not range-for, because pending grows while it is walked, so islands of lifted islands
  // are handled too.
  for (std::size_t i = 0; i < pending.size(); ++i) {
    for (TGisPolygon0* hole : HolesOf(pending[i])) {
      for (TGisPolygon0* island : HolesOf(hole)) {
        const unsigned n = PolyNav()->get_Count();
        // The count check makes sure AddPoly kept the copy, so GetLast is that copy.
        if (AddPoly(island->Copy(nullptr)) && PolyNav()->get_Count() > n) {
          pending.push_back(PolyNav()->GetLast());
        }
      }
      hole->GisPolygon()->DeleteExcludePolies();
    }
  }
}

// ---- TPolyIntersect: allocation ---------------------------------------------

void TPolyIntersect::AllocatePolyToPoly(TGisPolygon0* source, TGisPolygon0* target,
                                        bool resetValue) {
  if (source == nullptr || target == nullptr) return;
  if (resetValue) target->set_Value(0.0);
  // Execute resets the list, so the pieces are this source's alone. Example: source of area 10 and
  // value 100 whose pieces cover 4 gives the target 0.4 times 100 = 40.
  Execute(source, target, true);
  for (TGisPolygon0* piece : PolygonsOf(PolyNav())) {
    target->incr_Value(piece->AllocateFactor(1) * source->Value());
  }
}

void TPolyIntersect::AllocatePolyToPolyList(TGisPolygon0* source, PolygonNav* targets,
                                            bool resetValue) {
  for (TGisPolygon0* t : PolygonsOf(targets)) AllocatePolyToPoly(source, t, resetValue);
}

void TPolyIntersect::AllocatePolyListToPolyList(PolygonNav* sources, PolygonNav* targets,
                                                bool resetValues) {
  // Targets are zeroed once here and passed resetValue false, so each target sums its share from
  // every source.
  if (resetValues) {
    for (TGisPolygon0* t : PolygonsOf(targets)) t->set_Value(0.0);
  }
  for (TGisPolygon0* s : PolygonsOf(sources)) AllocatePolyToPolyList(s, targets, false);
}

void TPolyIntersect::AllocatePtsToPoly(TRecordsNav0<TPtData0, std::string>* points,
                                       TGisPolygon0* poly) {
  if (points == nullptr || poly == nullptr) return;
  for (TPtData0* d = points->GetFirst(); d != nullptr; d = points->GetNext(d)) {
    // A point goes to at most one polygon: in AllocatePtsToPolyList the first polygon in list
    // order that contains it takes it.
    if (d->Allocated() || !poly->ContainsPt(d->PtVal())) continue;
    poly->incr_Value(d->Value());
    d->set_Allocated(true);
    d->set_AllocatedTo(poly->PolyID());
  }
}

void TPolyIntersect::AllocatePtsToPolyList(TRecordsNav0<TPtData0, std::string>* points,
                                           PolygonNav* polys, bool resetValues) {
  if (points == nullptr) return;
  // Marks from earlier runs are cleared first, so every point can be taken again.
  for (TPtData0* d = points->GetFirst(); d != nullptr; d = points->GetNext(d)) {
    d->set_Allocated(false);
    d->set_AllocatedTo(std::string());
  }
  for (TGisPolygon0* p : PolygonsOf(polys)) {
    if (resetValues) p->set_Value(0.0);
    AllocatePtsToPoly(points, p);
  }
}

// ---- TPolyMerge -------------------------------------------------------------

bool TPolyMerge::Execute(TGisPolygon0* poly1, TGisPolygon0* poly2, bool reset) {
  return MakeMergePoly(poly1, poly2, reset);
}

void TPolyMerge::ExecutePolyListToPoly(PolygonNav* list, TGisPolygon0* poly, bool reset) {
  listPoly = poly;
  if (reset) ResetPolyList();
  const std::vector<TGisPolygon0*> polys = PolygonsOf(list);
  // No polygon: each list polygon's outline is kept. Empty list: the polygon's outline is kept.
  // Otherwise each list polygon gives its own union with poly; the unions are not merged with one
  // another.
  if (poly == nullptr) {
    for (TGisPolygon0* p : polys) IncorpPoly(p);
  } else if (polys.empty()) {
    IncorpPoly(poly);
  } else {
    for (TGisPolygon0* p : polys) Execute(p, poly, false);
  }
}

void TPolyMerge::ExecutePolyListToPolyList(PolygonNav* list1, PolygonNav* list2, bool reset) {
  if (reset) ResetPolyList();
  // list1 is copied into a working navigator, which is emptied before the unique_ptr frees it.
  std::unique_ptr<PolygonNav> working(Create_PolyNav());
  Copy_Polygons(list1, working.get());
  for (TGisPolygon0* q : PolygonsOf(list2)) ExecutePolyListToPoly(working.get(), q, false);
  working->DeleteAll();
}

TIntsectPt* TPolyMerge::CreateIntersectPt(TGisPolygon0* poly1, TGisPolygon0* poly2,
                                          const TPointXY0& x, double d1, double d2) {
  TIntsectPt* c = TPolyIntersect::CreateIntersectPt(poly1, poly2, x, d1, d2);
  // The flag the base crossing carries is inverted, so the union walk reads every crossing the
  // other way round from the intersection's.
  if (c != nullptr) c->onPoly1 = !c->onPoly1;
  return c;
}

void TPolyMerge::IncorpPoly(TGisPolygon0* poly) {
  TGisPolygon0* copy = Outline(poly);
  // Holes are left to ProcessExcludes_merge, which cuts only the parts the other input does not
  // cover.
  copy->GisPolygon()->DeleteExcludePolies();
  AddPoly(copy);
}

bool TPolyMerge::MakeMergePoly(TGisPolygon0* poly1, TGisPolygon0* poly2, bool reset) {
  if (reset) ResetPolyList();
  if (poly1 == nullptr || poly2 == nullptr) return false;
  BeginCall();
  if (TakesNoded(poly1, poly2)) return KeepNoded(poly1, poly2, wuxspatial::OverlayKind::Union);
  // After the walk, the uncovered hole parts are cut, rings lying inside others become their
  // holes, and islands are lifted.
  MakeMergePoly2(poly1, poly2, 2);
  ProcessExcludes_merge(poly1, poly2);
  SetGreatPoly();
  ReduceLevels();
  return CallAdded();
}

// A lone crossing is a touch, judged like no crossing.
bool TPolyMerge::MakeMergePoly2(TGisPolygon0* poly1, TGisPolygon0* poly2, char mode) {
  const unsigned before = PolyNav()->get_Count();
  MakeIntersectList(poly1, poly2, true, false);
  // Mode 0 makes the walk run even without crossings.
  if (IntsectList1()->GetCount() >= 2 || mode == 0) {
    CreatePoly();
  } else {
    // Disjoint inputs keep both outlines; poly1 inside poly2 keeps only poly2; poly2 inside poly1
    // keeps only poly1. Equal rings give Same both ways, so only poly1 is kept, once.
    if (mode >= 2 && Relate(poly2, poly1) == Nesting::Outside) IncorpPoly(poly2);
    if (Relate(poly1, poly2) != Nesting::Inside) IncorpPoly(poly1);
  }
  Reset_IntsectPts();
  return PolyNav()->get_Count() > before;
}

// Cut out: the part of each hole of poly1 that poly2 does not cover (poly2's
// holes uncover), and the part of each hole of poly2 outside poly1's
// outline; together every point in a hole of one input and not in the other.
void TPolyMerge::ProcessExcludes_merge(TGisPolygon0* poly1, TGisPolygon0* poly2) {
  std::unique_ptr<TGisPolygon0> outline1(Outline(poly1));
  // A point lying in holes of both inputs is cut once, by the first side, because poly2's hole
  // uncovers it there and outline1 covers it in the second side.
  const std::pair<TGisPolygon0*, TGisPolygon0*> sides[] = {{poly1, poly2}, {poly2, outline1.get()}};
  std::unique_ptr<PolygonNav> cuts(Create_PolyNav());
  TPolySubtract local;
  for (const auto& [holder, other] : sides) {
    for (TGisPolygon0* hole : HolesOf(holder)) {
      // Execute resets local for each hole, so its list holds only this hole's pieces, which are
      // copied into cuts under keys "1", "2", ...
      local.Execute(hole, other, true);
      for (TGisPolygon0* piece : PolygonsOf(local.PolyNav())) {
        cuts->AddRec(piece->Copy(nullptr), stringify(cuts->get_Count() + 1), false);
      }
    }
  }
  // Each piece is subtracted from the union's results as a hole would be.
  for (TGisPolygon0* cut : PolygonsOf(cuts.get())) ProcessExcludePoly(cut);
  cuts->DeleteAll();
}

void TPolyMerge::SetGreatPoly() {
  std::vector<TGisPolygon0*> rings = CallResults();
  std::vector<bool> moved(rings.size(), false);
  for (std::size_t i = 0; i < rings.size(); ++i) {
    for (std::size_t j = 0; j < rings.size(); ++j) {
      // A ring already moved into another is never a host, and a ring joins the first enclosing
      // ring in list order. Example: two rings, the inner one leaves the list and becomes the
      // outer one's hole.
      if (j == i || moved[j] || Relate(rings[i], rings[j]) != Nesting::Inside) continue;
      const std::string id = rings[i]->PolyID();
      PolyNav()->DeleteOne(id, true);
      rings[j]->AddExcludePoly(rings[i], id);
      moved[i] = true;
      break;
    }
  }
  // The ids are set again once rings have left the list.
  PolyNav()->SetIDs();
}

// ---- TPolySubtract ----------------------------------------------------------

bool TPolySubtract::Execute(TGisPolygon0* poly1, TGisPolygon0* poly2, bool reset) {
  return MakeSubtractPoly(poly1, poly2, reset);
}

void TPolySubtract::ExecutePolyListToPolyList(PolygonNav* list1, PolygonNav* list2, bool reset) {
  if (reset) ResetPolyList();
  const std::vector<TGisPolygon0*> subtrahends = PolygonsOf(list2);
  for (TGisPolygon0* p : PolygonsOf(list1)) {
    // Each list1 polygon is cut by every subtrahend in turn. Example: two pieces after q1 are each
    // cut by q2, and only the pieces left after the last subtrahend are kept.
    std::unique_ptr<PolygonNav> pieces(Create_PolyNav());
    pieces->AddRec(p->Copy(nullptr), "1", false);
    for (TGisPolygon0* q : subtrahends) {
      // A fresh step per subtrahend, so its list holds only this round's pieces, which then
      // replace the old ones.
      TPolySubtract step;
      for (TGisPolygon0* piece : PolygonsOf(pieces.get())) step.Execute(piece, q, false);
      pieces->DeleteAll();
      Copy_Polygons(step.PolyNav(), pieces.get());
    }
    for (TGisPolygon0* piece : PolygonsOf(pieces.get())) KeepResult(piece->Copy(nullptr));
    pieces->DeleteAll();
  }
}

bool TPolySubtract::CheckConcurrentPt(TGisPolygon0* poly1, TGisPolygon0* poly2,
                                      const TPointXY0& x) {
  const double t = TPoint2D::get_distTolerance(false);
  TVertex_cw* next1 = TPolygon_utils(poly1).NextPtCW(nullptr);
  // Strict comparisons: a point exactly at the tolerance is not concurrent.
  if (next1 != nullptr && PointDistance(x, *next1->getPt()) < t) return true;
  TVertex_cw* current2 = TVertexNav_utils(poly2->PtNavCW()).CurrVertex();
  return PointDistance(x, *current2->getPt()) < t;
}

// Judged at a point inside the ring, not its centroid, which a bent ring
// can have outside itself; the minuend's outline decides, its holes being
// cut later. A ring without such a point has no area and goes. The
// triangulation is not asked: it refuses rings with a vertex on a cut
// between two others, such as a side notched by a hole.
bool TPolySubtract::AddPoly(TGisPolygon0* ring) {
  if (ring == nullptr) return false;
  // Cleaning comes before the interior test so duplicate vertices cannot create a false span. A
  // refused ring is deleted here, so callers must not touch it after false.
  ring->CleanVertices(-1.0);
  TPolygon_utils(ring).CheckWrapAround();
  TPointXY inside;
  if (minuend == nullptr || !InteriorPoint(ring, &inside) ||
      !TPolygon_utils(minuend).ContainsPt(inside)) {
    delete ring;
    return false;
  }
  return TPolyIntersect::AddPoly(ring);
}

bool TPolySubtract::MakeSubtractPoly(TGisPolygon0* poly1, TGisPolygon0* poly2, bool reset) {
  if (reset) ResetPolyList();
  if (poly1 == nullptr || poly2 == nullptr) return false;
  BeginCall();
  // The noded overlay builds the whole difference, holes included, so the hole passes below do not
  // run for it.
  if (TakesNoded(poly1, poly2)) {
    return KeepNoded(poly1, poly2, wuxspatial::OverlayKind::Difference);
  }
  MakeSubtractPoly2(poly1, poly2);
  ProcessExcludePolys1(poly1);
  ProcessExcludePolys2(poly2);
  return CallAdded();
}

bool TPolySubtract::MakeSubtractPoly2(TGisPolygon0* poly1, TGisPolygon0* poly2) {
  const unsigned before = PolyNav()->get_Count();
  // Set before any AddPoly, which tests every ring against it.
  minuend = poly1;
  if (!poly2->GetExtents()->ContainsRect(poly1->GetExtents(), -1.0)) {
    // Extents that fail the test: poly1 is kept whole, holes and all.
    AddPoly(poly1->Copy(nullptr));
    return PolyNav()->get_Count() > before;
  }
  TPolygon_utils(poly1).MakeClockwise();
  // The subtrahend's orientation flag is saved here and put back below.
  const bool known = poly2->CWSet();
  const bool cw = poly2->IsCW();
  poly2->ResetCW();
  TPolygon_utils(poly2).MakeCCW();
  CreateIntersectPts(poly1, poly2, false);
  // Marks left set would hide vertices from the triangulation behind every
  // later containment test of the inputs.
  TPolygon_utils(poly1).ResetUsed();
  TPolygon_utils(poly2).ResetUsed();
  const bool crossed = IntsectList1()->GetCount() >= 2;
  if (crossed) CreatePoly();
  if (known) {
    poly2->SetCW(cw);
  } else {
    poly2->ResetCW();
  }
  // No real crossing: poly2 inside poly1 makes a hole; rings outside each other keep poly1 whole;
  // poly1 inside or equal to poly2 leaves nothing.
  if (!crossed) {
    const Nesting n2 = Relate(poly2, poly1);
    if (n2 == Nesting::Inside) {
      SubtractWholePoly(poly1, poly2);
    } else if (n2 == Nesting::Outside && Relate(poly1, poly2) == Nesting::Outside) {
      AddPoly(poly1->Copy(nullptr));
    }
  }
  Reset_IntsectPts();
  return PolyNav()->get_Count() > before;
}

// The subtrahend's outline becomes the hole; its own holes are given back by
// ProcessExcludePolys2.
void TPolySubtract::SubtractWholePoly(TGisPolygon0* poly1, TGisPolygon0* poly2) {
  TGisPolygon0* result = poly1->Copy(nullptr);
  result->GisPolygon()->DeleteExcludePolies();
  TGisPolygon0* hole = Outline(poly2);
  std::string holeId = poly2->PolyID();
  TPolyMerge merge;
  // Each hole of poly1 is merged with the growing hole. One merged ring means they meet, so it
  // replaces the hole and gives its id. More than one means they are apart, so h stays a separate
  // hole. No ring drops h.
  for (TGisPolygon0* h : HolesOf(poly1)) {
    merge.MakeMergePoly(hole, h, true);
    const unsigned n = merge.PolyNav()->get_Count();
    if (n > 1) {
      result->AddExcludePoly(h->Copy(nullptr), h->PolyID());
    } else if (n == 1) {
      delete hole;
      hole = merge.PolyNav()->GetFirst()->Copy(nullptr);
      holeId = merge.PolyNav()->GetFirst()->PolyID();
    }
  }
  // AddPoly still judges this result against the minuend's outline.
  result->AddExcludePoly(hole, holeId);
  AddPoly(result);
}

// Results that came with holes (whole subtrahend, untouched minuend) hold
// poly1's holes already.
void TPolySubtract::ProcessExcludePolys1(TGisPolygon0* poly1) {
  for (TGisPolygon0* hole : HolesOf(poly1)) {
    TPolySubtract local;
    std::unique_ptr<PolygonNav> kept(Create_PolyNav());
    for (TGisPolygon0* r : CallResults()) {
      // A result with holes already holds poly1's holes and is copied unchanged.
      if (!HolesOf(r).empty()) {
        kept->AddRec(r->Copy(nullptr), stringify(kept->get_Count() + 1), false);
        continue;
      }
      // reset true gives local only this result's pieces; kept collects every result under keys
      // "1", "2", ...
      local.Execute(r, hole, true);
      for (TGisPolygon0* piece : PolygonsOf(local.PolyNav())) {
        kept->AddRec(piece->Copy(nullptr), stringify(kept->get_Count() + 1), false);
      }
    }
    ReplaceCallResults(kept.get());
    kept->DeleteAll();
  }
}

// What a hole of poly2 gives back is the part of the minuend inside it,
// kept as results of their own.
void TPolySubtract::ProcessExcludePolys2(TGisPolygon0* poly2) {
  // minuend is set by MakeSubtractPoly2; nothing is given back before that.
  if (minuend == nullptr) return;
  TGisPolygon0* from = minuend;
  for (TGisPolygon0* hole : HolesOf(poly2)) {
    TPolyIntersect local;
    // The minuend intersected with each hole, added to this call's results.
    local.Execute(from, hole, true);
    for (TGisPolygon0* piece : PolygonsOf(local.PolyNav())) KeepResult(piece->Copy(nullptr));
  }
  minuend = from;
}

// ---- Factories --------------------------------------------------------------

TPolyIntersect0* Create_PolyIntersect() {
  // The caller owns the returned object through the base pointer.
  return new TPolyIntersect();
}

TPolyIntersect0* Create_PolyMerge() {
  return new TPolyMerge();
}

TPolyIntersect0* Create_PolySubtract() {
  return new TPolySubtract();
}

// ---- TPolySplit -------------------------------------------------------------

bool TPolySplit::Execute(TGisPolygon0* line, TGisPolygon0* poly, bool reset) {
  // side picks the orientation SetPolygonsCW gives the line. Only the first pass may reset, so the
  // second pass's pieces add to the first's.
  side = true;
  const bool inside = TPolyIntersect::Execute(line, poly, reset);
  side = false;
  const bool outside = TPolyIntersect::Execute(line, poly, false);
  return inside || outside;
}

// An orientation not yet known is settled once, in the first pass; the
// second pass inverts it.
void TPolySplit::SetPolygonsCW(TGisPolygon0* line, TGisPolygon0* poly) {
  if (side) {
    TPolygon_utils(line).MakeClockwise();
  } else {
    TPolygon_utils(line).MakeCCW();
  }
  // The polygon is clockwise in both passes; only the line's direction changes between them.
  TPolygon_utils(poly).MakeClockwise();
}

bool TPolySplit::MakeIntsectPoly2(TGisPolygon0* line, TGisPolygon0* poly) {
  // A null line does nothing yet still returns true.
  if (line == nullptr) return true;
  const bool closed = line->Closed();
  // The open line is walked as a closed ring, and its own closed flag is restored after the walk.
  line->set_Closed(true);
  TPolyIntersect::MakeIntsectPoly2(line, poly);
  line->set_Closed(closed);
  return true;
}

// ---- TPolyTrim --------------------------------------------------------------

TPolyTrim::TPolyTrim() {
  // A trimmed piece may be a plain segment of two vertices.
  set_MinVertexCount(2);
}

bool TPolyTrim::Execute(TGisPolygon0* line, TGisPolygon0* poly, bool reset) {
  return MakeIntsectLine(line, poly, reset);
}

void TPolyTrim::ExecutePolyListToPoly(PolygonNav* lines, TGisPolygon0* poly, bool reset) {
  const std::vector<TGisPolygon0*> all = PolygonsOf(lines);
  // An empty line list returns before the reset, so earlier results stay.
  if (all.empty()) return;
  if (reset) ResetPolyList();
  for (TGisPolygon0* line : all) Execute(line, poly, false);
}

void TPolyTrim::AllocatePtsToPolyList(TRecordsNav0<TPtData0, std::string>*, PolygonNav*, bool) {}

void TPolyTrim::AllocatePolyListToPolyList(PolygonNav*, PolygonNav*, bool) {}

void TPolyTrim::AllocatePolyToPoly(TGisPolygon0*, TGisPolygon0*, bool) {}

void TPolyTrim::AllocatePolyToPolyList(TGisPolygon0*, PolygonNav*, bool) {}

void TPolyTrim::AllocatePtsToPoly(TRecordsNav0<TPtData0, std::string>*, TGisPolygon0*) {}

// Crossings with a hole are listed inverted: entering a hole leaves the
// polygon. The line is copied whole only when it crosses no ring at all;
// the walks leave its cursor on its last vertex, which decides.
bool TPolyTrim::MakeIntsectLine(TGisPolygon0* line, TGisPolygon0* poly, bool reset) {
  if (reset) ResetPolyList();
  if (line == nullptr || poly == nullptr) return false;
  if (!poly->GetExtents()->ContainsRect(line->GetExtents(), -1.0)) return false;
  // First the outer ring's crossings, then each hole's, added with the last flag set.
  MakeIntersectList(line, poly, true, false);
  for (TGisPolygon0* hole : HolesOf(poly)) MakeIntersectList(line, hole, false, true);
  // With no crossing the line lies wholly on one side, so the single point read tells whether it
  // is copied whole.
  if (IntsectList1()->GetCount() == 0 && poly->ContainsPt(line->CurrPt())) {
    AddLine(line->Copy(nullptr), line->PolyID());
  }
  // Returns whether the list holds any result, including results kept before this run.
  return CreateTrimLines(line, poly);
}

// The crossings come in ascending position along the line, each on the
// segment that starts at its vertex 1; the stored flag says whether the
// line enters the polygon there.
bool TPolyTrim::CreateTrimLines(TGisPolygon0* line, TGisPolygon0* poly) {
  // A scratch piece freed on return; only copies of it go into the list.
  std::unique_ptr<TGisPolygon0> piece(Create_GisPolygon(nullptr, true));
  TIntsectPt* ip = getPolyIntsect(line, poly, -1.0);
  TPolygon_utils u(line);
  if (u.GotoFirst_CW()) {
    TVertex_cw* first = u.CurrVertex();
    bool entered = false;
    for (TVertex_cw* v = first; v != nullptr;) {
      AddPoint(piece.get(), *v->getPt());
      // Example: vertices A, B, C with an entering crossing x1 on AB and a leaving one x2 on BC. A
      // is dropped at x1; x1, B, x2 is kept at x2; C alone is dropped at the end.
      while (ip != nullptr && ip->vertex1 == v) {
        entered = ip->onPoly1;
        if (entered) piece->DeletePts();
        AddPoint(piece.get(), ip->point);
        if (!entered) CreateNewLine(line, poly, piece.get());
        // The next crossing is searched from this one's position, and this one is already marked
        // consumed.
        ip = getPolyIntsect(line, poly, ip->Dist1());
      }
      v = u.NextPtCW(v);
      // The vertex navigator wraps round, so the walk stops on coming back to the first vertex.
      if (v == first) break;
    }
    // A line ending inside keeps its last piece.
    if (entered) CreateNewLine(line, poly, piece.get());
  }
  return PolyNav()->get_Count() > 0;
}

void TPolyTrim::AddPoint(TGisPolygon0* piece, TPointXY0& point) {
  piece->AddPt(point);
}

bool TPolyTrim::CreateNewLine(TGisPolygon0* line, TGisPolygon0* poly, TGisPolygon0* piece) {
  const bool kept = CreateNewLine2(line, poly, piece);
  // Emptied whether kept or not, so the next piece starts from nothing.
  piece->DeletePts();
  return kept;
}

bool TPolyTrim::CreateNewLine2(TGisPolygon0* line, TGisPolygon0*, TGisPolygon0* piece) {
  // Count checked after cleaning, so a piece whose vertices merge below MinVertexCount is dropped.
  piece->CleanVertices(-1.0);
  if (piece->PtNavCW()->get_Count() < MinVertexCount()) return false;
  TGisPolygon0* kept = Create_GisPolygon(nullptr, true);
  // Only the points are copied; the line's parameters come from CopyParams.
  piece->CopyPts(kept, 0, 0, 1);
  line->CopyParams(kept);
  return AddLine(kept, line->PolyID() + "-" + stringify(PolyCount()));
}

// The list is in ascending position, so the first unconsumed crossing in
// range is the nearest.
TIntsectPt* TPolyTrim::getPolyIntsect(TGisPolygon0* line, TGisPolygon0*, double x) {
  // The tolerance keeps a crossing at the line's very end.
  const double end = line->CalcLength() + TPoint2D::get_distTolerance(false);
  for (TIntsectPt* c = IntsectList1()->GetFirst(); c != nullptr;
       c = static_cast<TIntsectPt*>(c->GetNext())) {
    // Ascending order: the first crossing past the end means none further qualifies.
    if (c->Dist1() >= end) return nullptr;
    // A nonzero ring number marks a crossing already consumed, and crossings before x are passed
    // over.
    if (c->ringNumber != 0 || c->Dist1() < x) continue;
    c->ringNumber = 1;
    return c;
  }
  return nullptr;
}

// A refused record stays the list's current one: the cursor is cleared
// before the piece goes.
bool TPolyTrim::AddLine(TGisPolygon0* piece, std::string key) {
  if (piece == nullptr) return false;
  // A key in use makes AddRec fail.
  if (PolyNav()->AddRec(piece, key, false)) return true;
  PolyNav()->SetData(nullptr);
  delete piece;
  return false;
}

TPolyIntersect0* Create_PolySplit() {
  return new TPolySplit();
}

TPolyIntersect0* Create_PolyTrim() {
  return new TPolyTrim();
}
