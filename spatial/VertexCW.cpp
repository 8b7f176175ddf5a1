/*
 * Implements the per-vertex state of polygon rings and the helpers that walk, measure and edit one
 * polygon's ring. TVertex_cw carries a used mark, a cached clock angle and a ray code, which
 * TPolygon_utils reads and sets during its walks. TVertexNav_utils wraps a borrowed navigator, and
 * its cursor is the current vertex that every null vertex argument stands for. TPolygon_utils
 * takes its direction from the polygon's orientation flag: flagged clockwise, it follows list
 * order, otherwise it runs backwards, so MakeClockwise settles the flag before the walks rely on
 * it. Area, centroid and containment come from triangulation types, and the chain methods reset
 * polygons that hold the same point object.
 */
#include "VertexCW.h"

#include <cmath>
#include <vector>

#include "PointMeasures.h"
#include "PolygonFuncs.h"
#include "TPoint2D.h"
#include "TVertexNav.h"
#include "Triangulate.h"
#include "WuxConstants.h"
#include "WuxNeverDestroyed.h"
#include "WuxVgCalcs.h"

namespace {

using wuxspatial::ClockAngle;
using wuxspatial::Dist;

using wux::kPi;
// PtOnRay treats any side whose slope magnitude is at least this as vertical, so a slope of 2e7 is
// tested by x distance alone.
constexpr double kVerticalSlope = 1e7;

// Carries null through, so a walk along the chain ends at its tail.
TGisPolygon* PolygonOf(TwuxGisPolygon* node) {
  return node != nullptr ? node->DataPtr() : nullptr;
}

}  // namespace

// ---- TVertex_cw -------------------------------------------------------------

TVertex_cw::TVertex_cw(TPointXY0* pt, bool owns) : TVertex(pt, owns) {
  // The qualified call runs this class's own setup, so a new vertex starts with ray code 0, no
  // cached angle and no used mark.
  TVertex_cw::Init_cw();
}

void TVertex_cw::Init_cw() {
  Reset();
}

void TVertex_cw::set_RayPt(char code) {
  rayCode = code;
}

bool TVertex_cw::DoubleLinked() {
  return true;
}

void TVertex_cw::ResetUsed() {
  used = false;
}

void TVertex_cw::Reset() {
  rayCode = 0;
  angleKnown = false;
  ResetUsed();
}

// Once cached, the angle is what AngleCW returns in place of one computed from the side's points;
// Reset clears only the flag, not the value.
void TVertex_cw::set_Angle(double a) {
  angle = a;
  angleKnown = true;
}

bool TVertex_cw::okToUse() {
  return !used;
}

void TVertex_cw::set_Used(bool on) {
  used = on;
}

char TVertex_cw::RayPt() {
  return rayCode;
}

TVertex_cw& vertexCW_def() {
  // Built on the first call and never destroyed, so its address stays valid for every navigator
  // that uses it as the default record; owns is false, so defaultPt is left alone.
  static WuxNeverDestroyed<TVertex_cw> vertex(&defaultPt(), false);
  return vertex.get();
}

TRecordsNav0<TVertex_cw, TVertex_cw*>* Create_VertexNavCW() {
  auto* list = new TwuxQueueOrStackS<TVertex_wux>(new TVertexListFuncs(nullptr));
  // Mode 2: the manager deletes the list, never the shared default vertex.
  auto* manager = new TVertexNav<TVertex_cw>::Manager(list, &vertexCW_def(), 2);
  return new TVertexNav<TVertex_cw>(manager);
}

// ---- TVertexNav_utils -------------------------------------------------------

TVertexNav_utils::TVertexNav_utils(TRecordsNav0<TVertex_cw, TVertex_cw*>* n) : nav(n) {}

TVertexNav_utils::~TVertexNav_utils() = default;

TRecordsNav0<TVertex_cw, TVertex_cw*>* TVertexNav_utils::PtNavCW() {
  return nav;
}

void TVertexNav_utils::ResetPts() {
  // Returns at once with no navigator or an empty list; the cursor loop moves the navigator,
  // unlike ResetUsed.
  if (PtNavCW() == nullptr || !PtNavCW()->GotoFirst()) return;
  do {
    CurrVertex()->Reset();
  } while (PtNavCW()->GotoNext());
}

void TVertexNav_utils::ResetUsed() {
  if (PtNavCW() == nullptr) return;
  // Steps by record with GetFirst/GetNext, so the navigator's cursor does not move.
  for (TVertex_cw* v = PtNavCW()->GetFirst(); v != nullptr; v = PtNavCW()->GetNext(v)) {
    v->ResetUsed();
  }
}

// Every null vertex argument in TPolygon_utils resolves to this record under the cursor.
TVertex_cw* TVertexNav_utils::CurrVertex() {
  return PtNavCW()->GetData();
}

void TVertexNav_utils::set_CurrVertex(TVertex_cw* v) {
  PtNavCW()->SetData(v);
}

// ---- TPolygon_utils: walks --------------------------------------------------

TPolygon_utils::TPolygon_utils(TGisPolygon0* p)
    : TVertexNav_utils(p->PtNavCW()), polygon(p->GisPolygon()) {}

void TPolygon_utils::ResetPts() {
  TVertexNav_utils::ResetPts();
  auto* holes = polygon->ExcludePolys();
  for (TGisPolygon0* hole = holes->GetFirst(); hole != nullptr; hole = holes->GetNext(hole)) {
    // A temporary wrapper over each hole's own navigator resets that hole's vertices.
    TVertexNav_utils(hole->PtNavCW()).ResetPts();
  }
}

void TPolygon_utils::ResetUsed() {
  TVertexNav_utils::ResetUsed();
  auto* holes = polygon->ExcludePolys();
  for (TGisPolygon0* hole = holes->GetFirst(); hole != nullptr; hole = holes->GetNext(hole)) {
    TVertexNav_utils(hole->PtNavCW()).ResetUsed();
  }
}

TGisPolygon* TPolygon_utils::Polygon() {
  return polygon;
}

bool TPolygon_utils::IsCW() {
  return polygon->IsCW();
}

// Adds each vertex's interior angle minus π; for example, a square whose four angles come out at
// 3π/2 sums to 2π and counts as clockwise, while four angles of π/2 sum to -2π and do not.
bool TPolygon_utils::CheckCW() {
  polygon->SetCW(true);
  double sum = 0.0;
  auto* nav = PtNavCW();
  TPolyTri tri;
  for (TVertex_cw* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v)) {
    // A vertex whose triangle cannot be set up ends the test with clockwise as the answer.
    if (!tri.setPolyTri(polygon, v)) return true;
    sum += tri.get_IntAngle() - kPi;
  }
  return sum > 0.0;
}

bool TPolygon_utils::GotoFirst_CW() {
  // Flagged clockwise, the walk starts at the list's first vertex; otherwise it starts at the
  // last, because it then runs backwards.
  const bool placed = IsCW() ? PtNavCW()->GotoFirst() : PtNavCW()->GotoLast();
  if (!placed) return false;
  // A used first vertex hands over to GotoNext_CW, which skips used vertices and fails when none
  // is left.
  if (CurrVertex()->okToUse()) return true;
  return GotoNext_CW();
}

bool TPolygon_utils::GotoNext_CW() {
  TVertex_cw* v = NextPtOK(nullptr);
  if (v == nullptr) return false;
  set_CurrVertex(v);
  return true;
}

TVertex_cw* TPolygon_utils::NextPtCW(TVertex_cw* v) {
  if (v == nullptr) v = CurrVertex();
  // Every vertex of a polygon's ring is a TVertex_cw: the poly-line makes
  // them and its view of the navigator refuses any other.
  TVertex0* next = IsCW() ? polygon->NextPt(v) : polygon->PrevPt(v);
  return static_cast<TVertex_cw*>(next);
}

TVertex_cw* TPolygon_utils::NextPtOK(TVertex_cw* v) {
  if (v == nullptr) v = CurrVertex();
  // Ends at the end of an open line (null) or after a full lap back to v, so v itself is never
  // returned and a ring with every other vertex used gives null.
  for (TVertex_cw* w = NextPtCW(v); w != nullptr && w != v; w = NextPtCW(w)) {
    if (w->okToUse()) return w;
  }
  return nullptr;
}

bool TPolygon_utils::GotoFirst_CCW() {
  return IsCW() ? PtNavCW()->GotoLast() : PtNavCW()->GotoFirst();
}

TPointXY0* TPolygon_utils::CurrPt() {
  return CurrVertex()->getPt();
}

bool TPolygon_utils::ValidVertex(TVertex_cw* v) {
  // The navigator's default record counts as no vertex, the same as null.
  return v != nullptr && v != &vertexCW_def();
}

bool TPolygon_utils::ValidSegCW(TVertex_cw* v) {
  if (v == nullptr) v = CurrVertex();
  return ValidVertex(v) && ValidVertex(NextPtCW(v));
}

// ---- TPolygon_utils: sides --------------------------------------------------

double TPolygon_utils::SegDistanceCW() {
  if (!ValidSegCW(nullptr)) return -1.0;
  return Dist(*CurrPt(), *NextPtCW(nullptr)->getPt());
}

double TPolygon_utils::AngleCW(TVertex_cw* v) {
  if (v == nullptr) v = CurrVertex();
  // A cached angle is returned before any check that the side exists.
  if (v->AngleKnown()) return v->get_Angle();
  if (!ValidSegCW(v)) return 0.0;
  return ClockAngle(*v->getPt(), *NextPtCW(v)->getPt());
}

// Clock angles follow the flip-y setting; a slope is a property of the
// coordinates, so with flip-y off the mirrored angle's slope is turned back.
double TPolygon_utils::SlopeCW() {
  if (!ValidSegCW(nullptr)) return 0.0;
  const double m = VgCalcs()->ClockToSlope(AngleCW(nullptr));
  return TPoint2D::flipy ? m : -m;
}

bool TPolygon_utils::PtOnRay(const TPointXY0& pt) {
  TVertex_cw* v = CurrVertex();
  TPointXY p = v->getPtVal();
  if (TPoint2D(&p, false).minDistCheck(pt, -1)) return true;
  // A steep ray is vertical to the calculator, which puts its crossings on
  // the vertical through its vertex; the slopes of such points can differ.
  const double m = SlopeCW();
  // With m at or above the vertical limit, pt must be within the distance tolerance of the
  // vertex's x; otherwise the calculator's line test with slope m decides.
  const bool onLine = std::fabs(m) >= kVerticalSlope
                          ? std::fabs(pt.getX() - p.getX()) <= TPoint2D::get_distTolerance(true)
                          : VgCalcs()->PtOnLine(m, p, pt);
  if (!onLine) return false;
  double a = AngleCW(nullptr);
  // Code 2 points the ray the opposite way, so its direction turns by π.
  if (v->RayPt() == 2) a += kPi;
  // The direction from the vertex to pt must match the ray's direction, which rules out points on
  // the line behind the vertex.
  return VgCalcs()->SameClockAngle(a, ClockAngle(p, pt));
}

bool TPolygon_utils::PtOnSegCW(const TPointXY0& pt) {
  // Any nonzero ray code makes the side unbounded.
  if (CurrVertex()->RayPt() != 0) return PtOnRay(pt);
  TVertex_cw* next = NextPtCW(nullptr);
  if (next == nullptr) return false;
  return VgCalcs()->PtOnSeg(*CurrPt(), *next->getPt(), pt, TPoint2D::get_distTolerance(true));
}

// ---- TPolygon_utils: orientation and measures -------------------------------

void TPolygon_utils::MakeClockwise() {
  if (polygon->CWSet()) return;
  // Marks and cached angles on the ring and its holes are cleared before the orientation test.
  ResetPts();
  polygon->SetCW(CheckCW());
}

void TPolygon_utils::MakeCCW() {
  MakeClockwise();
  // The inverted flag makes NextPtCW take the other neighbour.
  polygon->SetCW(!IsCW());
}

TVertex_cw* TPolygon_utils::PtOnPoly(const TPointXY0& pt) {
  MakeClockwise();
  // Only the start skips used vertices; after it NextPtCW ignores the marks, so every side is
  // tried until the walk returns to the start. The cursor is left on the vertex that matched.
  if (!GotoFirst_CW()) return nullptr;
  TVertex_cw* start = CurrVertex();
  while (true) {
    if (PtOnSegCW(pt)) return CurrVertex();
    TVertex_cw* next = NextPtCW(nullptr);
    if (next == nullptr || next == start) return nullptr;
    set_CurrVertex(next);
  }
}

bool TPolygon_utils::ContainsPt(const TPointXY0& pt) {
  if (!polygon->Closed()) return false;
  // The extents test rejects distant points before the triangle test runs.
  if (!polygon->GetExtents()->ContainsPt(pt, -1)) return false;
  return polygon->Triangles().Contains(polygon, pt);
}

double TPolygon_utils::CalcArea() {
  TTriangulate_area tri;
  tri.Triangulate(polygon);
  return tri.AreaSum();
}

bool TPolygon_utils::CalcCentroid(TPointXY0* out, double* area, bool moment) {
  TTriangulate_centroid tri;
  const bool ok = tri.Triangulate(polygon);
  if (out != nullptr) out->CopyXY(moment ? tri.Moment() : tri.Centroid());
  if (area != nullptr) *area = tri.AreaSum();
  return ok;
}

// An open line's last vertex starts no side: it adds nothing, where the
// side length's "none" (-1) would shorten the sum.
double TPolygon_utils::PerimToPt(TPointXY0* p) {
  MakeClockwise();
  double sum = 0.0;
  if (GotoFirst_CW()) {
    do {
      // The marks end the walk after one lap, because NextPtOK skips used vertices and would
      // otherwise keep circling a closed ring. Vertices already used before the call are skipped,
      // so their sides are not counted.
      CurrVertex()->set_Used(true);
      // The side leaving p's vertex is not added: on a unit square with p at the third vertex, the
      // sum is 2.
      if (CurrPt() == p) break;
      const double d = SegDistanceCW();
      if (d > 0.0) sum += d;
    } while (GotoNext_CW());
  }
  // Clears every mark on the ring and its holes.
  ResetUsed();
  return sum;
}

// The repeated point is looked for against the first point as it was, and
// one vertex at most goes: a ring whose first point comes back several times
// loses only its first vertex.
void TPolygon_utils::CheckWrapAround() {
  auto* nav = PtNavCW();
  if (!nav->GotoFirst()) return;
  TPointXY first = CurrVertex()->getPtVal();
  const TPoint2D firstPt(&first, false);
  while (nav->GotoNext()) {
    if (!firstPt.minDistCheck(*CurrPt(), -1)) continue;
    // One vertex is removed; the extents are dropped because the point set changed.
    nav->DeleteCount(0, 1);
    polygon->ResetExtents();
    return;
  }
}

TGisPolygon0* TPolygon_utils::GetTrimmedPoly(TGisPolygon0* target) {
  if (target == nullptr) return nullptr;
  MakeClockwise();
  // Only the marks set here are cleared afterwards, so marks set before the call stay.
  std::vector<TVertex_cw*> marked;
  if (GotoFirst_CW()) {
    do {
      TVertex_cw* v = CurrVertex();
      v->set_Used(true);
      marked.push_back(v);
      // The target gets copies of the point values, not the point objects.
      target->AddPt(v->getPtVal());
    } while (GotoNext_CW());
  }
  for (TVertex_cw* v : marked) v->set_Used(false);
  return target;
}

bool TPolygon_utils::AddPtCW(const TPointXY0& pt) {
  if (PtNavCW()->GetFirst() == nullptr) polygon->SetCW(true);
  // The flag is read before AddPt and put back after it, whatever AddPt does to it.
  const bool known = polygon->CWSet();
  const bool added = polygon->AddPt(pt);
  polygon->SetCW(known);
  return added;
}

void TPolygon_utils::set_FirstPt(const TPointXY0& pt, bool insert) {
  if (insert) {
    polygon->InsertPt(pt, 0);
    return;
  }
  // Without insert the whole ring is emptied, so pt becomes its only vertex.
  PtNavCW()->DeleteAll();
  polygon->AddPt(pt);
}

bool TPolygon_utils::SetRayPt(TVertex_cw* v, char code) {
  if (v == nullptr) return false;
  // A vertex already in a list is not added again.
  if (!v->WrapPtr()->inList()) polygon->AddVertex(v);
  v->set_RayPt(code);
  polygon->SetRayPt(true);
  return true;
}

// ---- TPolygon_utils: polygons of the same chain -----------------------------

TGisPolygon* TPolygon_utils::get_FirstPolyInList() {
  // The owner of the polygon's wrapper is the chain the polygon belongs to.
  void* chain = polygon->WrapPtr()->get_Owner();
  if (chain == nullptr) return nullptr;
  return PolygonOf(static_cast<TwuxOwner<TwuxGisPolygon>*>(chain)->GetHead());
}

TGisPolygon* TPolygon_utils::get_NextPolyInList() {
  return PolygonOf(polygon->WrapPtr()->Next());
}

// A candidate is recognised by the point object itself among its vertices.
// Its extents cannot serve as a first filter: they may still be those from
// before the shared point moved.
TGisPolygon* TPolygon_utils::FindPolySharingVertex(TPointXY0* pt, TGisPolygon* from) {
  if (pt == nullptr) return nullptr;
  // The search starts at from itself and skips this polygon; each candidate is scanned over all
  // its vertices.
  for (TGisPolygon* c = from; c != nullptr; c = PolygonOf(c->WrapPtr()->Next())) {
    if (c == polygon) continue;
    auto* nav = c->PtNavCW();
    for (TVertex_cw* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v)) {
      if (v->getPt() == pt) return c;
    }
  }
  return nullptr;
}

bool TPolygon_utils::ResetPolysSharingVertex(TPointXY0* pt) {
  bool any = false;
  TGisPolygon* from = get_FirstPolyInList();
  while (TGisPolygon* r = FindPolySharingVertex(pt, from)) {
    r->ResetExtents();
    any = true;
    // The search resumes after the polygon just found, so each sharing polygon is reset once and
    // the loop ends at the chain's tail.
    from = PolygonOf(r->WrapPtr()->Next());
  }
  return any;
}
