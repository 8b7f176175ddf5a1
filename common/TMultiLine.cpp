/*
 * Implements a poly-line whose vertices live in a records navigator, which it may own or borrow,
 * and are made through a replaceable point creator. Cached extents and length are invalidated by
 * every mutator through ResetExtents, which also bumps one change counter shared by all
 * poly-lines. Most point operations first move the navigator's current record (GotoFirst,
 * GotoPosition, GotoVertex) and then act on CurrVertex, so calls shift the current position as a
 * side effect. A closed line wraps NextPt and PrevPt around its ends. TCadOptions at the end
 * forwards to the process-wide TPoint2D settings.
 */
#include "TMultiLine.h"

#include <climits>
#include <memory>
#include <utility>

#include "TPoint2D.h"
#include "TSharedPt.h"
#include "WuxChangeCount.h"
#include "WuxNeverDestroyed.h"

namespace {

// A vertex that never made it into a list: it goes, and its point with it
// unless keepPoint hands the point back to whoever gave it.
void DiscardVertex(TVertex0* v, bool keepPoint) {
  if (v == nullptr) return;
  // Emptying the vertex's point slot before deleting it leaves the vertex no point to release.
  if (keepPoint) *v->getPtAddr() = nullptr;
  delete v;
}

}  // namespace

// ---- TMultiLine0 ------------------------------------------------------------

TMultiLine0::~TMultiLine0() = default;

TVertex0* TMultiLine0::CurrVertex() {
  // This is not checked here; ValidPt tells a list vertex apart from the navigator's default
  // record.
  return PtNav()->GetData();
}

TPointXY TMultiLine0::CurrPt() {
  return CurrVertex()->getPtVal();
}

// ---- Construction -----------------------------------------------------------

TMultiLine::TMultiLine() : TMultiLine(Create_VertexNav(), true) {}

TMultiLine::TMultiLine(TRecordsNav0<TVertex0, TVertex0*>* nav, bool owns)
    : ptNav(nav), ownsNav(owns), ptCreator(new TPtCreator()) {}

TMultiLine::~TMultiLine() {
  // A borrowed navigator keeps its vertices; an owned one has them deleted before it is deleted
  // itself.
  if (!ownsNav || ptNav == nullptr) return;
  ptNav->DeleteAll();
  delete ptNav;
}

TVertex& TMultiLine::vertex_def() {
  // The default vertex holds defaultPt without owning it.
  static WuxNeverDestroyed<TVertex> vertex(&defaultPt(), false);
  return vertex.get();
}

TMultiLine& Multiline_null() {
  static WuxNeverDestroyed<TMultiLine> line(Create_VertexNav(), true);
  return line.get();
}

TMultiLine0* Create_MultiLine(TRecordsNav0<TVertex0, TVertex0*>* nav, bool owns) {
  // A null navigator gives a line with a navigator of its own, whatever owns says.
  if (nav == nullptr) return new TMultiLine();
  return new TMultiLine(nav, owns);
}

TRecordsNav0<TVertex0, TVertex0*>* TMultiLine::PtNav() {
  return ptNav;
}

bool TMultiLine::Closed() {
  return closed;
}

void TMultiLine::set_Closed(bool isClosed) {
  closed = isClosed;
}

TPtCreator* TMultiLine::PtCreator() {
  return ptCreator.get();
}

void TMultiLine::set_PtCreator(TPtCreator* creator) {
  // The previous creator is deleted; a null creator makes Create_Vertex build vertices without a
  // separate point.
  ptCreator.reset(creator);
}

void TMultiLine::set_defaults() {
  // The vertices stay; only the length, the closed flag and the extents flag are reset.
  length = 0.0;
  closed = false;
  extentsValid = false;
  NoteExtentsChange();
}

// ---- Vertex factory and adding ----------------------------------------------

TVertex0* TMultiLine::Create_Vertex(const TPointXY0& p) {
  TPointXY0* q = PtCreator() != nullptr ? PtCreator()->Create_Pt() : nullptr;
  // The new point takes the coordinates itself, before any vertex holds it.
  if (q != nullptr) {
    q->SetXY(p.getX(), p.getY());
    return Create_Vertex(q, true);
  }
  // With no creator, or a creator that returns null, the vertex gets no point and takes the
  // coordinates itself.
  TVertex0* v = Create_Vertex(nullptr, true);
  v->SetXY(p.getX(), p.getY());
  return v;
}

TVertex0* TMultiLine::Create_Vertex(TPointXY0* p, bool owns) {
  return new TVertex(p, owns);
}

bool TMultiLine::AddVertex(TVertex0* v) {
  // When Push refuses the vertex the extents stay as they were and the caller still holds v.
  if (v == nullptr || !PtNav()->Push(v)) return false;
  ResetExtents();
  return true;
}

bool TMultiLine::AddVertex(TPointXY0* p, bool owns) {
  TVertex0* v = Create_Vertex(p, owns);
  if (AddVertex(v)) return true;
  // On failure a given point goes back to the caller even when owns was set; only the new vertex
  // is deleted.
  DiscardVertex(v, p != nullptr);
  return false;
}

bool TMultiLine::AddPt(const TPointXY0& p) {
  TVertex0* v = Create_Vertex(p);
  if (AddVertex(v)) return true;
  // The point was made here, so it goes with the vertex.
  DiscardVertex(v, false);
  return false;
}

bool TMultiLine::AddPt(double x, double y) {
  return AddPt(TPointXY(x, y));
}

bool TMultiLine::AddPt_shared(TPointXY0** slot) {
  if (slot == nullptr || *slot == nullptr) return false;
  TPointXY0* local = nullptr;
  // After AssignPt, local holds the point from *slot as a shared point; DiscardVertex below
  // releases that reference along with the vertex.
  TSharedPt::AssignPt(slot, &local);
  TVertex0* v = Create_Vertex(local, true);
  if (AddVertex(v)) return true;
  DiscardVertex(v, false);
  return false;
}

bool TMultiLine::AddPt_First(const TPointXY0& p, bool keep) {
  // With keep false the new point becomes the only vertex.
  if (!keep) PtNav()->DeleteAll();
  TVertex0* v = Create_Vertex(p);
  const bool added = PtNav()->Insert(v, 0);
  if (!added) DiscardVertex(v, false);
  // This runs even when Insert fails, because DeleteAll may already have changed the line.
  ResetExtents();
  return added;
}

bool TMultiLine::InsertPt(const TPointXY0& p, int pos) {
  TVertex0* v = Create_Vertex(p);
  if (!PtNav()->Insert(v, static_cast<unsigned>(pos))) {
    DiscardVertex(v, false);
    return false;
  }
  ResetExtents();
  return true;
}

bool TMultiLine::InsertPts(TRecordsNav0<TVertex0, TVertex0*>* nav, int pos) {
  if (nav == nullptr || nav == PtNav()) return false;
  auto at = static_cast<unsigned>(pos);
  // The end marker appends at the tail at once instead of stepping to it
  // from the head for every vertex.
  if (at >= PtNav()->get_Count()) at = wuxListEnd;
  const bool moved = PtNav()->InsertNav(nav, at);
  // This runs whatever InsertNav returns.
  ResetExtents();
  return moved;
}

void TMultiLine::AddendMultiLine(TRecordsNav0<TVertex0, TVertex0*>* nav) {
  // A position equal to the count becomes the end marker in InsertPts, so the vertices are
  // appended.
  InsertPts(nav, static_cast<int>(PtNav()->get_Count()));
}

void TMultiLine::PrependMultiLine(TRecordsNav0<TVertex0, TVertex0*>* nav) {
  InsertPts(nav, 0);
}

void TMultiLine::ReversePts() {
  std::unique_ptr<TRecordsNav0<TVertex0, TVertex0*>> reversed(Create_VertexNav());
  while (TVertex0* v = PtNav()->Pop()) {
    // If the temporary navigator refuses a vertex, that vertex goes back to the head and the loop
    // stops; the vertices already moved come back at position 0 through InsertPts.
    if (!reversed->Insert(v, 0)) {
      PtNav()->Insert(v, 0);
      break;
    }
  }
  InsertPts(reversed.get(), 0);
}

// ---- Point access -----------------------------------------------------------

TPointXY0* TMultiLine::get_Point(unsigned pos) {
  // GotoPosition leaves the found vertex current; an out-of-range position gives the default
  // record's point, or defaultPt when there is no default record.
  if (GotoPosition(pos, false)) return CurrVertex()->getPt();
  TVertex0* def = PtNav()->DefaultRec();
  return def != nullptr ? def->getPt() : &defaultPt();
}

void TMultiLine::set_Point(unsigned pos, const TPointXY0& p) {
  // An out-of-range position appends p instead; set_Point(5, p) on a three-vertex line adds a
  // fourth vertex.
  if (!GotoPosition(pos, false)) {
    AddPt(p);
    return;
  }
  CurrVertex()->setPtVal(p);
  ResetExtents();
}

bool TMultiLine::PtIsShared(unsigned pos) {
  return GotoPosition(pos, false) && CurrVertex()->IsShared();
}

void TMultiLine::UnSharePt(unsigned pos) {
  if (!GotoPosition(pos, false)) return;
  CurrVertex()->UnShare();
  ResetExtents();
}

bool TMultiLine::MovePt(const TPointXY0& p) {
  // Without a current vertex this would write into the shared defaultPt.
  if (!ValidPt(CurrVertex())) return false;
  CurrVertex()->setPtVal(p);
  ResetExtents();
  return true;
}

bool TMultiLine::MovePt(TVertex0* v, const TPointXY0& p) {
  // This both checks that v's point belongs to this line and makes it the current vertex before
  // the write.
  if (v == nullptr || !GotoVertex(v->getPt())) return false;
  v->setPtVal(p);
  ResetExtents();
  return true;
}

bool TMultiLine::DeleteCurrent() {
  if (!ValidPt(CurrVertex())) return false;
  // The current record is deleted by its key.
  const bool deleted = PtNav()->DeleteOne(PtNav()->GetKey(), false);
  ResetExtents();
  return deleted;
}

// ---- Navigation -------------------------------------------------------------

TVertex0* TMultiLine::NextPt(TVertex0* v) {
  // A null v stands for the current vertex; on a closed line the last vertex's successor is the
  // first.
  if (v == nullptr) v = CurrVertex();
  if (!ValidPt(v)) return nullptr;
  TVertex0* next = PtNav()->GetNext(v);
  if (next == nullptr && Closed()) next = PtNav()->GetFirst();
  return next;
}

TVertex0* TMultiLine::PrevPt(TVertex0* v) {
  if (v == nullptr) v = CurrVertex();
  if (!ValidPt(v)) return nullptr;
  TVertex0* prev = PtNav()->GetPrev(v);
  if (prev == nullptr && Closed()) prev = PtNav()->GetLast();
  return prev;
}

bool TMultiLine::ValidPt(TVertex0* v) {
  return v != nullptr && v != PtNav()->DefaultRec();
}

bool TMultiLine::ValidSeg() {
  // True when the current vertex has a valid successor, counting the wrap on a closed line.
  return ValidPt(NextPt(nullptr));
}

bool TMultiLine::GotoVertex(TPointXY0* p) {
  // Vertices are matched by pointer identity, not by coordinates; on failure the current record is
  // wherever the walk stopped.
  if (!PtNav()->GotoFirst()) return false;
  do {
    if (CurrVertex()->getPt() == p) return true;
  } while (PtNav()->GotoNext());
  return false;
}

bool TMultiLine::GotoPosition(unsigned n, bool fromLast) {
  // n steps from the first vertex, or back from the last with fromLast. n 0 is the first or last
  // vertex, and n 2 is the third from that end. A failed step leaves the navigator moved.
  if (!(fromLast ? PtNav()->GotoLast() : PtNav()->GotoFirst())) return false;
  for (unsigned step = 0; step < n; ++step) {
    if (!(fromLast ? PtNav()->GotoPrev() : PtNav()->GotoNext())) return false;
  }
  return true;
}

bool TMultiLine::GotoPt(const TPointXY0& p, double tol) {
  // A negative tol stands for the process-wide tolerance; the test below is a strict less-than.
  if (tol < 0.0) tol = TPoint2D::get_distTolerance(false);
  if (!PtNav()->GotoFirst()) return false;
  do {
    if (TPoint2D(CurrVertex()->getPt(), false).Distance(p) < tol) return true;
  } while (PtNav()->GotoNext());
  return false;
}

unsigned TMultiLine::GetIndex() {
  return PtNav()->GetPosition(CurrVertex());
}

// ---- Copying ----------------------------------------------------------------

TPointXY0* TMultiLine::CopyPt(TPointXY0** slot, bool share) {
  return share ? CopyPt_share(slot) : CopyPt_noshare(slot);
}

TPointXY0* TMultiLine::CopyPt_noshare(TPointXY0** slot) {
  if (slot == nullptr) return nullptr;
  // The current vertex's coordinates go into *slot, and an empty slot gets a new TPointXY that the
  // caller then holds.
  const TPointXY v = CurrPt();
  if (*slot != nullptr) {
    (*slot)->CopyXY(v);
  } else {
    *slot = new TPointXY(v);
  }
  return *slot;
}

TPointXY0* TMultiLine::CopyPt_share(TPointXY0** slot) {
  if (slot == nullptr) return nullptr;
  // The default vertex is every navigator's: its point is never shared out.
  if (!ValidPt(CurrVertex())) return CopyPt_noshare(slot);
  // Share puts the vertex's shared point in the slot, so both holders refer to one point.
  CurrVertex()->Share(slot);
  return *slot;
}

// Replaces the target's vertices with copies from position start, count of them, where count 0
// means all. From A,B,C,D, start 1 and count 2 give B,C. Mode 1 shares only the points already
// shared, mode 2 shares all of them, and any other mode copies coordinates.
TMultiLine0* TMultiLine::CopyPts(TMultiLine0* target, unsigned start, unsigned count, char mode) {
  const bool hasVertex = PtNav()->GotoFirst();
  if (target == nullptr) target = Create_MultiLine(nullptr, true);
  target->PtNav()->GotoFirst();
  // When both lines' first records are one object, as with two lines over one navigator, the
  // target is returned without being cleared.
  if (target == this || CurrVertex() == target->CurrVertex()) return target;
  target->PtNav()->DeleteAll();
  target->ResetExtents();
  if (!hasVertex) return target;
  for (unsigned skipped = 0; skipped < start; ++skipped) {
    if (!PtNav()->GotoNext()) return target;
  }
  const unsigned limit = count == 0 ? UINT_MAX : count;
  unsigned copied = 0;
  do {
    const bool share = mode == 1 ? CurrVertex()->IsShared() : mode == 2;
    TPointXY0* slot = nullptr;
    CopyPt(&slot, share);
    TVertex0* v = Create_Vertex(slot, true);
    // A refused vertex is discarded with its point but still counts toward the limit.
    if (!target->AddVertex(v)) DiscardVertex(v, false);
    ++copied;
  } while (copied < limit && PtNav()->GotoNext());
  return target;
}

void TMultiLine::CopyPtVals(TMultiLine0* target) {
  if (target == nullptr || target == this) return;
  bool mine = PtNav()->GotoFirst();
  bool theirs = target->PtNav()->GotoFirst();
  while (mine && theirs) {
    // Vertices are paired position by position and the copy stops at the shorter line; an empty
    // point slot in the target gets a new point.
    CopyPt(target->CurrVertex()->getPtAddr(), false);
    mine = PtNav()->GotoNext();
    theirs = target->PtNav()->GotoNext();
  }
  target->ResetExtents();
}

void TMultiLine::CopyNav(TRecordsNav0<TVertex0, TVertex0*>* nav, bool clear) {
  if (nav == nullptr || nav == PtNav()) return;
  // With clear false the copies are appended to nav's vertices.
  if (clear) nav->DeleteAll();
  // A plain poly-line over nav, so that plain vertices and points are made
  // whatever this line's own classes are.
  TMultiLine plain(nav, false);
  if (!PtNav()->GotoFirst()) return;
  do {
    plain.AddPt(CurrPt());
  } while (PtNav()->GotoNext());
}

// ---- Extents ----------------------------------------------------------------

namespace {

// One counter serves every poly-line, so a change to any line advances it.
WuxChangeCount extentsChanges;

}  // namespace

std::uint64_t TMultiLine::ExtentsChanges() {
  return extentsChanges.Now();
}

void TMultiLine::NoteExtentsChange() {
  extentsChanges.Note();
}

void TMultiLine::ResetExtents() {
  extentsValid = false;
  NoteExtentsChange();
  length = 0.0;
}

void TMultiLine::set_ExtentsValid(bool valid) {
  extentsValid = valid;
  NoteExtentsChange();
}

bool TMultiLine::ExtentsValid() {
  if (extentsValid) return true;
  // A failed setExtents leaves the flag false, so the next call tries again.
  extentsValid = setExtents();
  return extentsValid;
}

TCadRect0* TMultiLine::GetExtents() {
  // The rectangle is returned even when setExtents fails.
  ExtentsValid();
  return &extents;
}

void TMultiLine::set_length() {}

double TMultiLine::get_length() {
  // The length is recomputed on each call; the length field is never filled here.
  return CalcLength();
}

// ---- TCadOptions ------------------------------------------------------------

TCadOptions::~TCadOptions() = default;

void TCadOptions::set_LonLat(bool on) {
  // These setters change process-wide TPoint2D settings and so affect every line and point.
  TPoint2D::set_longlat(on);
}

bool TCadOptions::get_LonLat() {
  return TPoint2D::get_longlat();
}

void TCadOptions::setDistUnitsStr(std::string name) {
  TPoint2D::setDistUnitsStr(std::move(name));
}

void TCadOptions::setDistUnits(DistanceUnits code) {
  TPoint2D::setDistUnits(static_cast<int>(code));
}

int TCadOptions::getDistUnits(std::string name) {
  return TPoint2D::getDistUnits(std::move(name));
}

std::string TCadOptions::getDistStr() {
  return TPoint2D::getDistStr();
}

void TCadOptions::set_DistTolerance(double tol) {
  TPoint2D::set_distTolerance(tol);
}

double TCadOptions::get_DistTolerance() {
  return TPoint2D::get_distTolerance(false);
}
