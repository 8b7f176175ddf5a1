/*
 * Wraps a common-library poly-line as a drawable entity; the polygon subclass is the same entity,
 * closed from construction. Index access goes through GotoIndex, which moves the poly-line's
 * shared navigator cursor and steps it once when the index is next to the current record. Every
 * edit through the entity resets its extents, so the next SetExtents2 copies them from the
 * poly-line again. Drawing walks the vertices along the vertex chain or through the navigator, and
 * sends each segment either straight to the pass surface or through DrawSeg.
 */
#include "WuxDrawMultiLine.h"

#include <typeinfo>

#include "TVertexNav.h"
#include "Tvgintf.h"
#include "WuxDrawPass.h"
#include "WuxLibraryTables.h"

namespace {

// Only an exact TMultiLine, not a subclass, is cached as the plain line; typeid on the
// dereferenced object compares dynamic types.
TMultiLine* PlainLineOf(TMultiLine0* line) {
  return line != nullptr && typeid(*line) == typeid(TMultiLine) ? dynamic_cast<TMultiLine*>(line)
                                                                : nullptr;
}

TMultiLine* NewPolygonLine() {
  return new TMultiLine(Create_VertexNav(), true);
}

}  // namespace

// ---- Poly-line ---------------------------------------------------------------

WuxDrawMultiLine::WuxDrawMultiLine() : WuxDrawMultiLine(Create_MultiLine(nullptr, true), true) {}

// A null line is replaced by a new poly-line that the entity owns whatever own says; any line
// given is set open here.
WuxDrawMultiLine::WuxDrawMultiLine(TMultiLine0* line, bool own)
    : WuxDrawEnt(cetMultiLine),
      multiline(line != nullptr ? line : Create_MultiLine(nullptr, true)),
      ownsMultiline(line != nullptr ? own : true) {
  plainLine = PlainLineOf(multiline);
  multiline->set_Closed(false);
}

WuxDrawMultiLine::~WuxDrawMultiLine() {
  // The points are the vertices': they go with the poly-line.
  if (ownsMultiline) delete multiline;
  multiline = nullptr;
  plainLine = nullptr;
}

TVertex0* WuxDrawMultiLine::GotoIndex(unsigned int i) {
  VertexNav* nav = PtNav();
  if (i >= nav->get_Count()) return nullptr;
  const unsigned current = nav->get_RecNum();  // 1-based, 0 for none
  bool there = false;
  // Index i is record i+1. Example: with the cursor on record 3 (index 2), index 3 steps forward
  // once, index 1 steps back once, and index 5 jumps by position. The i > 0 test keeps a cursor on
  // no record from stepping forward for index 0.
  if (current == i + 1) {
    there = true;
  } else if (current == i && i > 0) {
    there = nav->GotoNext();
  } else if (current == i + 2) {
    there = nav->GotoPrev();
  } else {
    there = nav->GotoPosition(i);
  }
  return there ? nav->GetData() : nullptr;
}

bool WuxDrawMultiLine::setPointPtr(unsigned int index, TPointXY0* pt) {
  TVertex0* v = GotoIndex(index);
  if (v == nullptr) return false;
  *v->getPtAddr() = nullptr;
  return v->setPt(pt, true);
}

void WuxDrawMultiLine::DrawEnt() {
  VertexNav* nav = PtNav();
  TVertex0* v = nav->GetFirst();
  if (v == nullptr) return;
  // The vertices' coordinates pass through one point, rewritten at each.
  const TVertexReader read;
  double x = 0.0, y = 0.0;
  read.XY(v, &x, &y);
  WuxPlainPt at(x, y);
  startPath(at);
  // StepsAlongChain decides whether the walk follows ChainNext along the vertex chain or GetNext
  // through the navigator.
  const bool chain = StepsAlongChain(nav);
  // With the library's own segment step and path step, each segment goes
  // straight to the pass's surface, as those steps would send it.
  WuxDrawPass* pass = OwnSegmentSteps() ? WuxDrawPass::Of(this) : nullptr;
  TVertex_wux* node = nullptr;
  // The loop starts again from the first vertex, so its first segment runs from the start point to
  // itself.
  for (; v != nullptr; v = chain ? read.ChainNext(v, &node) : nav->GetNext(v)) {
    read.XY(v, &x, &y);
    if (pass != nullptr) {
      // This skips DrawSeg and line_to, which OwnSegmentSteps found unchanged; OnSurface maps the
      // coordinates for the pass surface.
      pass->surface->line_to(pass->OnSurface(x, y));
    } else {
      at.Put(x, y);
      DrawSeg(at);
    }
  }
  if (get_close()) ClosePath();
}

bool WuxDrawMultiLine::OwnSegmentSteps() {
  const void* own = WuxLibraryTables::Get().polyLine;
  const void* table = ClassTable(static_cast<WuxDrawEnt*>(this));
  // The check passes when the class table is the library's poly-line table, or when the table
  // calls the same DrawSeg and line_to. A class that overrides either one falls back to the
  // per-segment virtual calls.
  return table == own || (TablesCallSame(table, own, &WuxDrawMultiLine::DrawSeg) &&
                          TablesCallSame(table, own, &WuxDrawEnt::line_to));
}

bool WuxDrawMultiLine::smallDraw() {
  return false;
}

bool WuxDrawMultiLine::SetExtents2() {
  multiline->ExtentsValid();
  extents.CopyPts(multiline->GetExtents());
  return true;
}

void WuxDrawMultiLine::CopyPts2(WuxDrawEnt* target, bool share) {
  auto* other = dynamic_cast<WuxDrawMultiLine*>(target);
  if (other == nullptr || other == this) return;
  // All vertices (range 0, 0) go into the target's poly-line, with share passed as the library
  // flag 1 or 0.
  multiline->CopyPts(other->multiline, 0, 0, share ? 1 : 0);
  other->ResetExtents();
}

WuxDrawEnt* WuxDrawMultiLine::CopyEnt() {
  return new WuxDrawMultiLine();
}

unsigned int WuxDrawMultiLine::getPtCount() {
  return PtNav()->get_Count();
}

TPointXY0* WuxDrawMultiLine::getPointPtr(unsigned int i) {
  TVertex0* v = GotoIndex(i);
  return v != nullptr ? v->getPt() : getPointPtr_default();
}

void WuxDrawMultiLine::set_StartPt(const TPointXY0& p) {
  setPoint(0, p, 0);
}

TPointXY WuxDrawMultiLine::get_PathPt(const TPointXY0& p) {
  TVertex0* last = PtNav()->GetLast();
  return last != nullptr ? last->getPtVal() : TPointXY(p);
}

bool WuxDrawMultiLine::get_ExtentsValid() {
  // Valid only when both the entity's extents and the poly-line's are valid.
  return WuxDrawEnt::get_ExtentsValid() && multiline->ExtentsValid();
}

bool WuxDrawMultiLine::ResetExtents() {
  // The poly-line's extents are reset first so that the next SetExtents2 copies fresh ones.
  multiline->ResetExtents();
  return WuxDrawEnt::ResetExtents();
}

void WuxDrawMultiLine::CopyOptions(WuxDrawEnt* target) {
  // The closed flag goes through the target's own set_close; for a poly-line target, that sets its
  // poly-line's flag.
  if (target != nullptr) target->set_close(get_close());
  WuxDrawEnt::CopyOptions(target);
}

void WuxDrawMultiLine::set_close(bool on) {
  multiline->set_Closed(on);
}

bool WuxDrawMultiLine::get_close() {
  return multiline->Closed();
}

void WuxDrawMultiLine::DrawSeg(const TPointXY0& p) {
  line_to(p);
}

void WuxDrawMultiLine::ClosePath() {
  PassSurface()->close_path();
}

TMultiLine0* WuxDrawMultiLine::get_multiline() {
  return multiline;
}

WuxDrawMultiLine::VertexNav* WuxDrawMultiLine::PtNav() {
  return multiline->PtNav();
}

bool WuxDrawMultiLine::AddVertex(TPointXY0* p, bool share) {
  const bool added = multiline->AddVertex(p, share);
  if (added) ResetExtents();
  return added;
}

bool WuxDrawMultiLine::AddVertex(const TPointXY0& p) {
  const bool added = multiline->AddPt(p);
  if (added) ResetExtents();
  return added;
}

bool WuxDrawMultiLine::AddVertex_shared(TPointXY0* p) {
  const bool added = multiline->AddPt_shared(&p);
  if (added) ResetExtents();
  return added;
}

bool WuxDrawMultiLine::InsertVertex(const TPointXY0& p, int position) {
  // Extents are reset before the insert, whether or not it succeeds.
  ResetExtents();
  return multiline->InsertPt(p, position);
}

bool WuxDrawMultiLine::DeleteVertex(TPointXY0* p, bool keep) {
  // GotoVertex makes p's vertex current, and DeleteOne then deletes by the navigator's current
  // key.
  if (!multiline->GotoVertex(p)) return false;
  VertexNav* nav = PtNav();
  const bool deleted = nav->DeleteOne(nav->GetKey(), keep);
  ResetExtents();
  return deleted;
}

bool WuxDrawMultiLine::DeleteAllPts() {
  ResetExtents();
  return PtNav()->DeleteAll();
}

bool WuxDrawMultiLine::MoveVertex(TPointXY0* p, const TPointXY0& to) {
  // MovePt acts on the vertex that GotoVertex made current.
  if (!multiline->GotoVertex(p)) return false;
  multiline->MovePt(to);
  ResetExtents();
  return true;
}

bool WuxDrawMultiLine::CleanVertices(double tolerance) {
  // Any count above zero from the poly-line's cleaning counts as a change.
  const bool changed = multiline->CleanVertices(tolerance) > 0;
  if (changed) ResetExtents();
  return changed;
}

double WuxDrawMultiLine::CalcLength() {
  return multiline->CalcLength();
}

void WuxDrawMultiLine::AddMultiLine(TMultiLine* line) {
  if (line == nullptr) return;
  multiline->AddendMultiLine(line->PtNav());
  ResetExtents();
}

void WuxDrawMultiLine::set_multiline(TMultiLine* line) {
  if (line == nullptr || line == multiline) return;
  // A poly-line the entity was only lent stays its lender's.
  if (ownsMultiline) delete multiline;
  multiline = line;
  // plainLine is worked out again because the new line may be a subclass.
  plainLine = PlainLineOf(line);
  ResetExtents();
}

void WuxDrawMultiLine::CopyToLine(TMultiLine* line, unsigned from, unsigned to) {
  // from and to pass through as the library's vertex range, with flag 1.
  if (line != nullptr) multiline->CopyPts(line, from, to, 1);
}

void WuxDrawMultiLine::GetFromLine(TMultiLine* line) {
  // The reverse of CopyToLine: line copies all its vertices into this poly-line with flag 1, and
  // this entity's extents are not reset here.
  if (line != nullptr) line->CopyPts(multiline, 0, 0, 1);
}

// ---- Polygon ---------------------------------------------------------------------

WuxDrawPolygon::WuxDrawPolygon() : WuxDrawMultiLine(NewPolygonLine(), true) {
  typeCode = cetPolygon;
  // This closes the poly-line that the base constructor opened.
  set_close(true);
}

WuxDrawPolygon::WuxDrawPolygon(TMultiLine* line, bool own) : WuxDrawMultiLine(line, own) {
  typeCode = cetPolygon;
  set_close(true);
}

void WuxDrawPolygon::DrawEnt() {
  WuxDrawMultiLine::DrawEnt();
}

WuxDrawEnt* WuxDrawPolygon::CopyEnt() {
  return new WuxDrawPolygon();
}
