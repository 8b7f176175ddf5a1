/*
 * Builds the polygons covering one side of a contour level inside a boundary from valued data
 * points. The run takes the values through a TThiessen/TContour pair. It traces the contour at the
 * level shifted by a small offset and then at the level itself, and clips each pass's lines to the
 * boundary. Each clipped piece's two ends are recorded as partner crossings, keyed by their
 * position along the boundary perimeter. ProcessIntsects then picks the level crossings that
 * follow a shifted crossing round the boundary, which marks the wanted side. From each of them it
 * walks piece, boundary stretch, piece, and so on until the walk returns, giving a band. The
 * crossings list, the cycle tables, boundary, level, offset and polyCount are shared by these
 * steps, and each run resets them.
 */
#include "ContourPoly.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "PointMeasures.h"
#include "PolyIntersect.h"
#include "RingPoints.h"
#include "WuxNumberUtils.h"
#include "WuxStrUtils.h"

namespace {

using PolygonNavT = TRecordsNav0<TGisPolygon0, std::string>;
using wuxspatial::RingPoints;

std::vector<TGisPolygon0*> PolygonsOf(PolygonNavT* nav) {
  std::vector<TGisPolygon0*> out;
  for (TGisPolygon0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p)) out.push_back(p);
  return out;
}

}  // namespace

TContourPoly0::~TContourPoly0() = default;

// The object owns the crossings list; the destructor deletes its entries and then the list.
TContourPoly::TContourPoly()
    : crossings(create_TwuxListS<TContIntsect, double>(nullptr)),
      contour(std::make_unique<TContour>()) {}

TContourPoly::~TContourPoly() {
  crossings->DeleteAll();
  delete crossings;
}

TRecordsNav0<TGisPolygon0, std::string>* TContourPoly::PolyNav() {
  return contour->PolyNav();
}

TContour* TContourPoly::Contour() {
  return contour.get();
}

TThiessen* TContourPoly::Thiessen() {
  return contour->Thiessen();
}

TRecordsNav0<TGisContour, std::string>* TContourPoly::LineNav() {
  return contour->LineNav();
}

bool TContourPoly::MakeIntsectPoly(TGisPolygon0* a, TGisPolygon0* b, bool reset) {
  return contour->ContourIntersect()->MakeIntsectPoly(a, b, reset);
}

// There is no boundary until a run has got past its checks, so this is null before that.
TGisPolygon* TContourPoly::BoundPoly() {
  return boundary != nullptr ? boundary->GisPolygon() : nullptr;
}

// ---- The run ----------------------------------------------------------------

void TContourPoly::MakeContourPolygons(TRecordsNav0<TPtData0, std::string>* points,
                                       TGisPolygon0* bound, double lvl, bool below) {
  // Every run starts from empty crossings and polygons, and any boundary made automatically by the
  // previous run is freed.
  crossings->DeleteAll();
  PolyNav()->DeleteAll();
  automatic.reset();
  polyCount = 1;
  level = lvl;
  boundary = nullptr;
  // The shifted pass lies just below the level when below is set, otherwise just above; the bands
  // built are those on the shifted side.
  offset = below ? -0.001 : 0.001;
  // A non-finite level or value stops the run with nothing built.
  if (points == nullptr || !std::isfinite(lvl) || !ValuesFinite(points)) return;
  Thiessen()->AddPtList(points, true);
  if (bound == nullptr) {
    // The automatic boundary is owned by automatic, so it lives until the next run or destruction.
    automatic.reset(Thiessen()->AutoBoundary(nullptr));
    bound = automatic.get();
  }
  if (bound == nullptr) return;
  boundary = bound;
  // The shifted pass must come first: its crossings only mark sides, and the level pass, which
  // comes second, leaves their piece pointers cleared.
  MakeContours(level + offset);
  MakeContours(level);
  ProcessIntsects();
}

bool TContourPoly::ValuesFinite(TRecordsNav0<TPtData0, std::string>* points) {
  for (TPtData0* d = points->GetFirst(); d != nullptr; d = points->GetNext(d)) {
    if (!std::isfinite(d->Value())) return false;
  }
  return true;
}

// Tracing with the level as interval would make a line at every multiple of
// it, without end for a level near 0 and none at all for 0. For the pass,
// the values are moved so that the level becomes the only multiple of an
// interval wider than their spread; the crossings lie where they would lie
// unmoved, and the values are put back exactly.
double TContourPoly::TraceInterval(double x) {
  std::vector<double> saved;
  double lo = x, hi = x;
  for (TThiessenPt* p = Thiessen()->get_FirstPt(); p != nullptr; p = p->NextPt()) {
    saved.push_back(p->get_value());
    lo = std::min(lo, saved.back());
    hi = std::max(hi, saved.back());
  }
  // All moved values then lie between 1 and 2·interval − 1, so interval is their only multiple.
  // For example, with x = 0.5 and values from 0 to 2, interval is 2.5 and shift is 2, so the
  // values run from 2 to 4.
  const double interval = std::max(x - lo, hi - x) + 1.0;
  const double shift = interval - x;
  for (TThiessenPt* p = Thiessen()->get_FirstPt(); p != nullptr; p = p->NextPt()) {
    p->set_value(p->get_value() + shift);
  }
  contour->ProcessData(interval, false);
  std::size_t i = 0;
  for (TThiessenPt* p = Thiessen()->get_FirstPt(); p != nullptr; p = p->NextPt()) {
    // The saved values are restored in the same point order in which they were read.
    p->set_value(saved[i++]);
  }
  return interval;
}

void TContourPoly::MakeContours(double x) {
  const double traced = TraceInterval(x);
  for (TGisContour* line = LineNav()->GetFirst(); line != nullptr;
       line = LineNav()->GetNext(line)) {
    // Lines traced at the moved interval are relabelled with the true level, which is the value
    // later crossings are compared against.
    if (line->Value() == traced) line->set_Value(x);
  }
  // The pieces of the previous pass are deleted just below, so crossings already made lose their
  // pointers into them.
  for (TContIntsect* c = crossings->GetFirst(); c != nullptr; c = crossings->GetNext(c)) {
    c->piece = nullptr;
    c->pieceVertex = nullptr;
  }
  PolyNav()->DeleteAll();
  for (TGisContour* line = LineNav()->GetFirst(); line != nullptr;
       line = LineNav()->GetNext(line)) {
    if (line->Value() != x) continue;
    contour->MakeIntsectLine(line, boundary, false);
    KeepPiecesOf(line);
  }
  for (TGisPolygon0* piece : PolygonsOf(PolyNav())) SetContIntsects(piece, x);
}

void TContourPoly::KeepPiecesOf(TGisContour* line) {
  const std::string id = line->PolyID();
  auto* nav = PolyNav();
  // A piece kept under the line's own ID is rekeyed "id-0", matching the "id-" prefix of the
  // pieces searched next.
  if (nav->GotoRec(id)) {
    nav->SetKey(id + "-0", false);
    return;
  }
  if (line->Closed()) {
    std::vector<TGisPolygon0*> pieces;
    for (TGisPolygon0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p)) {
      // rfind from position 0 is a starts-with test on the piece's ID.
      if (p->PolyID().rfind(id + "-", 0) == 0) pieces.push_back(p);
    }
    JoinRingEnds(pieces);
  }
}

// A ring that starts inside the boundary is cut into a first piece that
// leaves from its first vertex and a last piece that comes back to it:
// those are one piece.
void TContourPoly::JoinRingEnds(const std::vector<TGisPolygon0*>& pieces) {
  struct End {
    TGisPolygon0* piece;
    bool first;
  };
  std::vector<End> inside;
  for (TGisPolygon0* p : pieces) {
    auto* nav = p->PtNavCW();
    if (nav->get_Count() < 2) continue;
    if (!OnBoundary(nav->GetFirst()->getPtVal())) inside.push_back({p, true});
    if (!OnBoundary(nav->GetLast()->getPtVal())) inside.push_back({p, false});
  }
  // Joining needs exactly two inner ends on different pieces; any other pattern leaves the pieces
  // as they are.
  if (inside.size() != 2 || inside[0].piece == inside[1].piece) return;
  std::vector<TPointXY> a = RingPoints(inside[0].piece);
  std::vector<TPointXY> b = RingPoints(inside[1].piece);
  // After reversing, a ends at the shared inner vertex and b starts at it, so b's first point is
  // skipped as a duplicate.
  if (inside[0].first) std::reverse(a.begin(), a.end());
  if (!inside[1].first) std::reverse(b.begin(), b.end());
  TGisPolygon0* kept = inside[0].piece;
  kept->DeletePts();
  for (const TPointXY& pt : a) kept->AddPt(pt);
  for (std::size_t i = 1; i < b.size(); ++i) kept->AddPt(b[i]);
  // The second piece is removed by ID once its points are copied into the kept piece.
  PolyNav()->DeleteOne(inside[1].piece->PolyID(), false);
}

bool TContourPoly::OnBoundary(const TPointXY0& pt) {
  return TPolygon_utils(boundary).PtOnPoly(pt) != nullptr;
}

// ---- Ends of the pieces -----------------------------------------------------

// A ring is told by its closed flag and ends that touch no boundary side,
// not by a repeated closing vertex, which a copy may have lost.
void TContourPoly::SetContIntsects(TGisPolygon0* p, double x) {
  auto* nav = p->PtNavCW();
  TVertex_cw* first = nav->GetFirst();
  TVertex_cw* last = nav->GetLast();
  if (first == nullptr) return;
  if (p->Closed() && !OnBoundary(first->getPtVal()) && !OnBoundary(last->getPtVal())) {
    // A whole ring inside the boundary becomes a band directly, but only in the level pass; in the
    // shifted pass it is skipped.
    if (x != level) return;
    TGisPolygon0* band = Create_GisPolygon(nullptr, true);
    p->CopyPts(band, 0, 0, 1);
    AddBand(band);
    return;
  }
  TVertexNav_utils u(nav);
  // CreateContIntsect reads the piece's current vertex, so the end must be made current before
  // each call.
  u.set_CurrVertex(last);
  TContIntsect* c1 = CreateContIntsect(p, x);
  u.set_CurrVertex(first);
  TContIntsect* c2 = c1 != nullptr ? CreateContIntsect(p, x) : nullptr;
  if (c2 == nullptr) {
    // A piece with only one end recorded would leave an unpaired crossing, so that crossing is
    // removed.
    if (c1 != nullptr) crossings->DeleteOne(c1->getkey(), false);
    return;
  }
  // start marks the crossing at the piece's last vertex; CreatePoly reads the piece backwards from
  // it.
  c1->start = true;
  c1->partner = c2;
  c2->partner = c1;
}

TContIntsect* TContourPoly::CreateContIntsect(TGisPolygon0* p, double x) {
  TVertex_cw* v = TVertexNav_utils(p->PtNavCW()).CurrVertex();
  const TPointXY end = v->getPtVal();
  TPolygon_utils bu(BoundPoly());
  TVertex_cw* bv = bu.PtOnPoly(end);
  if (bv == nullptr) return nullptr;
  // The key is the perimeter distance to the boundary vertex that PtOnPoly returned plus the end's
  // offset from it, so crossings sort in order round the boundary.
  const double key = bu.PerimToPt(bv->getPt()) + wuxspatial::Dist(*bv->getPt(), end);
  auto* c = new TContIntsect();
  c->value = x;
  c->piece = p;
  c->pieceVertex = v;
  c->boundVertex = bv;
  // When the list refuses the key, the crossing is deleted and the end gets none.
  if (crossings->KeyIntoList(c, key, false)) return c;
  delete c;
  return nullptr;
}

// ---- The bands --------------------------------------------------------------

bool TContourPoly::IsLevel(TContIntsect* c) const {
  // The 1e-8 tolerance is far below the offset of 0.001, so a crossing is never both level and
  // shifted.
  return zero(c->value - level, 1e-8);
}

bool TContourPoly::IsShifted(TContIntsect* c) const {
  return zero(c->value - (level + offset), 1e-8);
}

// The crossings form a cycle along the boundary: the stretch before the
// first level crossing comes round from after the last one.
void TContourPoly::ProcessIntsects() {
  std::vector<TContIntsect*> all;
  for (TContIntsect* c = crossings->GetFirst(); c != nullptr; c = crossings->GetNext(c)) {
    all.push_back(c);
    if (IsLevel(c)) {
      cycleIndex[c] = cycle.size();
      cycle.push_back(c);
    }
  }
  // This pass only leaves flag as it stands after the last level crossing, so the wrap-around
  // stretch is seen by the first one.
  bool flag = false;
  for (TContIntsect* c : all) {
    if (IsLevel(c)) flag = false;
    if (IsShifted(c)) flag = true;
  }
  std::vector<TContIntsect*> wanted;
  // A level crossing is wanted when a shifted crossing lies between it and the previous level
  // crossing. For the order L1, S, L2, L3, S, the crossings L1 and L2 are wanted.
  for (TContIntsect* c : all) {
    if (IsLevel(c)) {
      if (flag) wanted.push_back(c);
      flag = false;
    }
    if (IsShifted(c)) flag = true;
  }
  for (TContIntsect* c : wanted) {
    // Crossings already taken by an earlier band's walk are skipped.
    if (!c->used) CreatePoly(c);
  }
  cycle.clear();
  cycleIndex.clear();
  crossings->DeleteAll();
}

// A walk that meets a crossing already used elsewhere does not close: the
// band is dropped.
void TContourPoly::CreatePoly(TContIntsect* c) {
  std::unique_ptr<TGisPolygon0> band(Create_GisPolygon(nullptr, true));
  TContIntsect* cur = c;
  // The step limit keeps a walk that never returns to c from running on without end.
  for (std::size_t steps = 0; cur != nullptr && !cur->used && steps <= cycle.size(); ++steps) {
    if (cur->start) {
      AddFromStack(band.get(), cur);
    } else {
      AddAsQue(band.get(), cur);
    }
    cur->used = true;
    // Both ends of a piece are consumed together, so no later walk reuses that piece.
    cur->partner->used = true;
    TContIntsect* next = AddBoundSeg(band.get(), cur);
    // Only a walk that comes back to its starting crossing yields a band; otherwise the unique_ptr
    // frees the partial polygon.
    if (next == c) {
      AddBand(band.release());
      return;
    }
    cur = next;
  }
}

void TContourPoly::AddBand(TGisPolygon0* band) {
  if (PolyNav()->AddRec(band, stringify(polyCount), false)) {
    ++polyCount;
    return;
  }
  // The refused band became the navigator's current record, so that record is cleared before the
  // band is deleted.
  PolyNav()->SetData(nullptr);
  delete band;
}

void TContourPoly::AddFromStack(TGisPolygon0* polygon, TContIntsect* c) {
  if (c->piece == nullptr) return;
  auto* nav = c->piece->PtNavCW();
  // The vertices are pushed from the piece's first vertex to its last and then popped, so the band
  // gets them from c's end back to the partner's.
  for (TVertex_cw* v = c->partner->pieceVertex; v != nullptr; v = nav->GetNext(v)) {
    vertexStack.push_back(v);
    if (v == c->pieceVertex) break;
  }
  while (!vertexStack.empty()) {
    polygon->AddPt(vertexStack.back()->getPtVal());
    vertexStack.pop_back();
  }
}

void TContourPoly::AddAsQue(TGisPolygon0* polygon, TContIntsect* c) {
  if (c->piece == nullptr) return;
  auto* nav = c->piece->PtNavCW();
  // This walk runs forward from c at the first vertex to the partner at the last.
  for (TVertex_cw* v = c->pieceVertex; v != nullptr; v = nav->GetNext(v)) {
    polygon->AddPt(v->getPtVal());
    if (v == c->partner->pieceVertex) break;
  }
}

// The boundary vertices after the partner's side up to the side of the next
// level crossing; none when both lie on one side in that order.
TContIntsect* TContourPoly::AddBoundSeg(TGisPolygon0* polygon, TContIntsect* c) {
  TContIntsect* from = c->partner;
  auto at = cycleIndex.find(from);
  if (at == cycleIndex.end()) return nullptr;
  // The next level crossing round the cycle, wrapping after the last, is where the walk continues.
  TContIntsect* to = cycle[(at->second + 1) % cycle.size()];
  // When both ends lie on one side and the next crossing is further along, the band goes straight
  // from one to the other.
  if (from->boundVertex == to->boundVertex && to->getkey() >= from->getkey()) return to;
  TPolygon_utils bu(BoundPoly());
  const unsigned count = boundary->PtNavCW()->get_Count();
  TVertex_cw* v = bu.NextPtCW(from->boundVertex);
  // At most one full lap of boundary vertices is added, ending with the vertex of the next
  // crossing's side.
  for (unsigned i = 0; v != nullptr && i < count; ++i, v = bu.NextPtCW(v)) {
    polygon->AddPt(v->getPtVal());
    if (v == to->boundVertex) break;
  }
  return to;
}

TContourPoly0* Create_ContourPoly() {
  return new TContourPoly();
}
