// Measuring along a poly-line and searching it. Every walk moves the line's
// cursor and leaves it where it ended; on a closed line the last vertex
// starts the closing segment.

#include "TMultiLine.h"
#include "TPoint2D.h"
#include "TSharedPt.h"
#include "WuxConstants.h"
#include "WuxVgCalcs.h"

namespace {

bool SamePt(const TPointXY0& a, const TPointXY0& b) {
  return PointDistance(a, b) < TPoint2D::get_distTolerance(false);
}

}  // namespace

double TMultiLine::SegDistance() {
  TVertex0* next = NextPt(nullptr);
  if (!ValidPt(next)) return 0.0;
  return PointDistance(CurrPt(), next->getPtVal());
}

double TMultiLine::CalcLength_toVertex(TVertex0* v) {
  if (!PtNav()->GotoFirst()) return 0.0;
  double sum = 0.0;
  do {
    if (v != nullptr && CurrVertex() == v) return sum;
    const double d = SegDistance();
    if (d < -wux::kZeroTol) return -1.0;
    sum += d;
  } while (PtNav()->GotoNext());
  return sum;
}

double TMultiLine::CalcLength() {
  return CalcLength_toVertex(nullptr);
}

double TMultiLine::CalcLength_toPt(const TPointXY0& p) {
  if (!PtNav()->GotoFirst()) return 0.0;
  double sum = 0.0;
  do {
    if (PtOnSeg2(p)) return sum + PointDistance(CurrPt(), p);
    sum += SegDistance();
  } while (PtNav()->GotoNext());
  return 0.0;
}

bool TMultiLine::PtOnSeg2(const TPointXY0& p) {
  TVertex0* next = NextPt(nullptr);
  if (!ValidPt(next)) return false;
  return VgCalcs()->PtOnSeg(CurrPt(), next->getPtVal(), p, TPoint2D::get_distTolerance(true));
}

// Where the current vertex starts no segment, or a segment of no length, the
// current point itself, with the flag false.
TPointXY TMultiLine::DistancePt(double d, bool* on) {
  const TPointXY a = CurrPt();
  TVertex0* next = NextPt(nullptr);
  const double s = ValidPt(next) ? SegDistance() : 0.0;
  if (on != nullptr) *on = false;
  if (!(s > 0.0)) return a;
  const TPointXY b = next->getPtVal();
  const double f = d / s;
  if (on != nullptr) *on = f < wux::kInfinity;
  return TPointXY(a.getX() + (b.getX() - a.getX()) * f, a.getY() + (b.getY() - a.getY()) * f);
}

// A d that the walk passes by no more than the distance tolerance (the total
// length itself) gives the end of the line: the last vertex of an open line,
// the first of a closed one.
TPointXY TMultiLine::FindDistancePt(double d, TVertex0* from, bool* on) {
  if (on != nullptr) *on = false;
  const bool started = from != nullptr ? GotoVertex(from->getPt()) : PtNav()->GotoFirst();
  if (!started) return TPointXY(defaultPt());
  double sum = 0.0;
  do {
    const double s = SegDistance();
    sum += s;
    if (d < sum) return DistancePt(d - sum + s, on);
  } while (PtNav()->GotoNext());
  if (d - sum > TPoint2D::get_distTolerance(false)) return TPointXY(defaultPt());
  if (on != nullptr) *on = true;
  TVertex0* next = NextPt(nullptr);
  return ValidPt(next) ? next->getPtVal() : CurrPt();
}

TPointXY TMultiLine::CalcMidPt() {
  return FindDistancePt(CalcLength() * 0.5, nullptr, nullptr);
}

// A negative length cuts at the first vertex. A cut that falls on a vertex
// ends the line there, without a second vertex at the same place.
void TMultiLine::Truncate(double len) {
  if (len < 0.0) len = 0.0;
  if (len >= CalcLength()) return;
  const TPointXY cut = FindDistancePt(len, nullptr, nullptr);
  TVertex0* keep = CurrVertex();
  while (TVertex0* after = PtNav()->GetNext(keep)) PtNav()->DeleteOne(after, false);
  ResetExtents();
  if (!SamePt(keep->getPtVal(), cut)) AddPt(cut);
}

void TMultiLine::AddPartVertex(TMultiLine0* target, TVertex0* v) {
  if (!v->IsShareable()) {
    AddCopyVertex(target, v->getPtVal());
    return;
  }
  TPointXY0* slot = nullptr;
  TSharedPt::AssignPt(v->getPtAddr(), &slot);
  TVertex0* part = Create_Vertex(slot, true);
  if (!target->AddVertex(part)) delete part;
}

void TMultiLine::AddCopyVertex(TMultiLine0* target, const TPointXY0& p) {
  TVertex0* part = Create_Vertex(p);
  if (!target->AddVertex(part)) delete part;
}

// The parts hold their own references to the points (counted shares of
// shareable points, copies of plain ones), so this line and both parts can
// be destroyed in any order. The split point ends first and starts second
// once; a vertex at the split point is not repeated beside it.
double TMultiLine::Split(const TPointXY0& p, TMultiLine0* first, TMultiLine0* second) {
  if (first == nullptr || second == nullptr || first == this || second == this) return 0.0;
  const TPointXY q = NearestPt(p);
  if (!PtNav()->GotoFirst()) return 0.0;
  TMultiLine0* target = first;
  bool split = false;
  bool skipAtSplit = false;
  do {
    TVertex0* v = CurrVertex();
    if (!(skipAtSplit && SamePt(v->getPtVal(), q))) AddPartVertex(target, v);
    skipAtSplit = false;
    if (split || !PtOnSeg2(q)) continue;
    if (!SamePt(v->getPtVal(), q)) AddCopyVertex(first, q);
    AddCopyVertex(second, q);
    target = second;
    split = true;
    skipAtSplit = true;
  } while (PtNav()->GotoNext());
  if (Closed()) AddCopyVertex(target, PtNav()->GetFirst()->getPtVal());
  const double total = CalcLength();
  return total > 0.0 ? first->CalcLength() / total : 0.0;
}

TVertex0* TMultiLine::NearestVertex(const TPointXY0& p) {
  if (!PtNav()->GotoFirst()) return nullptr;
  TVertex0* best = nullptr;
  double bestDist = 0.0;
  do {
    const double d = PointDistance(CurrPt(), p);
    if (best == nullptr || d < bestDist) {
      best = CurrVertex();
      bestDist = d;
    }
  } while (PtNav()->GotoNext());
  return best;
}

TPointXY TMultiLine::NearestPt(const TPointXY0& p) {
  const bool any = PtNav()->GotoFirst();
  TPointXY result = CurrPt();
  double best = PointDistance(result, p);
  if (!any) return result;
  const WuxVgCalcs* calcs = VgCalcs();
  do {
    TVertex0* next = NextPt(nullptr);
    if (ValidPt(next)) calcs->CheckSegPt(CurrPt(), next->getPtVal(), p, &result, &best);
  } while (PtNav()->GotoNext());
  return result;
}

double TMultiLine::Angle(TVertex0* v) {
  TVertex0* next = NextPt(v);
  if (!ValidPt(next)) return 0.0;
  TVertex0* from = v != nullptr ? v : CurrVertex();
  return TPoint2D(from->getPt(), false).Angle(*next->getPt());
}

// A lone vertex of a closed line follows itself: it is never cleaned away.
bool TMultiLine::OkToClean(double tol) {
  TVertex0* next = NextPt(nullptr);
  if (!ValidPt(next) || next == CurrVertex()) return false;
  return TPoint2D(CurrVertex()->getPt(), false).minDistCheck(*next->getPt(), tol);
}

int TMultiLine::CleanVertices(double tol) {
  if (tol < 0.0) tol = TPoint2D::get_distTolerance(false);
  if (!PtNav()->GotoFirst()) return 0;
  int removed = 0;
  bool more = true;
  while (more) {
    const bool clean = OkToClean(tol);
    TVertex0* v = CurrVertex();
    more = PtNav()->GotoNext();
    if (!clean) continue;
    PtNav()->DeleteOne(v, false);
    ++removed;
  }
  if (removed > 0) ResetExtents();
  return removed;
}
