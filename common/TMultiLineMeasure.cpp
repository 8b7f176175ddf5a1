// Measuring along a poly-line and searching it. Every walk moves the line's
// cursor and leaves it where it ended; on a closed line the last vertex
// starts the closing segment.

#include <algorithm>
#include <typeinfo>

#include "TMultiLine.h"
#include "TPoint2D.h"
#include "TSharedPt.h"
#include "TVertexNav.h"
#include "WuxConstants.h"
#include "WuxPlane.h"
#include "WuxVgCalcs.h"

namespace {

bool SamePt(const TPointXY0& a, const TPointXY0& b) {
  return PointDistance(a, b) < TPoint2D::get_distTolerance(false);
}

// The point d along the segment from a to b of length s, and the flag of
// DistancePt; a itself for a segment of no length.
TPointXY PointAlong(double ax, double ay, double bx, double by, double s, double d, bool* on) {
  if (on != nullptr) *on = false;
  if (!(s > 0.0)) return TPointXY(ax, ay);
  const double f = d / s;
  if (on != nullptr) *on = f < wux::kInfinity;
  return TPointXY(ax + (bx - ax) * f, ay + (by - ay) * f);
}

// The point as a rectangle takes it into its frame while the rectangles
// are turned.
void IntoTurnedFrame(double* x, double* y) {
  const TPointXY q = PlaneRotated(*x, *y, TCadRect::cosine, TCadRect::sine);
  *x = q.getX();
  *y = q.getY();
}

}  // namespace

// The walk of the measurements. It goes through the vertices as each of
// them is described (GotoFirst, GotoNext, GotoVertex) and answers for the
// current vertex and the segment it starts, as CurrVertex, CurrPt, NextPt,
// ValidPt, SegDistance, DistancePt and OkToClean would.
//
// On a derived line it asks exactly those, through the virtual table, so
// that whatever the derived class overrides is used. A line of this very
// class has them as written here, and the walk takes them directly: it reads
// each vertex once, when it is first met, carries the end of one segment on
// as the start of the next, and measures on the plain coordinates; only the
// first vertex, as the end of a closed line's last segment, is read again.
//
// Quiet: when the line's navigator is the plain vertex navigator and nobody
// can hear its cursor move (see TwuxListManager000::Unheard), a walk that
// allows it steps from vertex to vertex without moving the cursor, and puts
// the cursor where the walk ended when it goes. A walk that changes the
// line on its way does not allow it.
class TMultiLine::SegmentWalk {
 public:
  SegmentWalk(TMultiLine& walked, bool quietAllowed)
      : line(walked),
        own(typeid(walked) == typeid(TMultiLine)),
        nav(walked.PtNav()),
        quiet(own && quietAllowed && QuietNav(nav)),
        chain(quiet && StepsAlongChain(nav)),
        defaultRec(own ? nav->DefaultRec() : nullptr) {}
  SegmentWalk(const SegmentWalk&) = delete;
  SegmentWalk& operator=(const SegmentWalk&) = delete;
  ~SegmentWalk() { Settle(); }

  // To the first vertex; false for an empty line.
  bool First() {
    if (!quiet) return Arrived(nav->GotoFirst());
    return Reached(nav->GetFirst());
  }

  // To the first vertex whose point is p (GotoVertex); false, on the last
  // vertex, when there is none.
  bool At(TPointXY0* p) {
    if (!quiet) return Arrived(line.GotoVertex(p));
    TVertex0* v = nav->GetFirst();
    if (!Reached(v)) return false;
    while (v->getPt() != p) {
      TVertex0* after = nav->GetNext(v);
      if (after == nullptr) {
        Reached(v);
        return false;
      }
      v = after;
    }
    return Reached(v);
  }

  // To the next vertex; false from the last one.
  bool Next() {
    if (!quiet) return Arrived(nav->GotoNext());
    TVertex0* v = endKnown ? after : Step(cur);
    return v != nullptr && Reached(v);
  }

  TVertex0* Vertex() { return own ? cur : line.CurrVertex(); }

  // The walk leaves the cursor alone until it ends.
  bool Quiet() const { return quiet; }

  // CurrPt.
  TPointXY Here() { return own ? TPointXY(ax, ay) : line.CurrPt(); }
  void Point(double* x, double* y) {
    if (own) {
      *x = ax;
      *y = ay;
      return;
    }
    const TPointXY a = Here();
    *x = a.getX();
    *y = a.getY();
  }

  // The segment that starts at the current vertex, with the coordinates of
  // both ends; false when it starts none.
  bool Segment(double* x1, double* y1, double* x2, double* y2) {
    if (own) {
      if (End() == nullptr) return false;
      *x1 = ax, *y1 = ay, *x2 = bx, *y2 = by;
      return true;
    }
    TVertex0* next = line.NextPt(nullptr);
    if (!line.ValidPt(next)) return false;
    const TPointXY a = line.CurrPt();
    const TPointXY b = next->getPtVal();
    *x1 = a.getX(), *y1 = a.getY(), *x2 = b.getX(), *y2 = b.getY();
    return true;
  }

  // The point that ends the current vertex's segment, the current point
  // when it starts none.
  TPointXY EndPt() {
    if (own) return End() != nullptr ? TPointXY(bx, by) : TPointXY(ax, ay);
    TVertex0* next = line.NextPt(nullptr);
    return line.ValidPt(next) ? next->getPtVal() : line.CurrPt();
  }

  // SegDistance.
  double Length() {
    if (!own) return line.SegDistance();
    return End() != nullptr ? PointDistanceInline(ax, ay, bx, by) : 0.0;
  }

  // DistancePt(d, on).
  TPointXY PointAt(double d, bool* on) {
    if (!own) return line.DistancePt(d, on);
    return PointAlong(ax, ay, bx, by, Length(), d, on);
  }

  // OkToClean(tol).
  bool Clean(double tol) {
    if (!own) return line.OkToClean(tol);
    TVertex0* next = End();
    return next != nullptr && next != cur && PointNear(ax, ay, bx, by, tol);
  }

  // The loop of Length and Next from the current vertex: the walk stops on
  // the vertex stopAt before measuring its segment, or on a vertex whose
  // segment's length measure(length) answers false to, or else on the last
  // vertex; in each case it is left as that loop would leave it. On the
  // plain chain the loop keeps its state in locals and stores it once, at
  // the stop.
  template <class Measure>
  void Segments(TVertex0* stopAt, Measure measure) {
    if (!own || !chain || endKnown || cur == nullptr) {
      do {
        if (stopAt != nullptr && Vertex() == stopAt) return;
        if (!measure(Length())) return;
      } while (Next());
      return;
    }
    TVertex0* c = cur;
    TVertex_wux* at = node;
    double cx = ax, cy = ay;
    for (;;) {
      if (c == stopAt) break;
      // End: the vertex after c, and the one that ends c's segment.
      TVertex0* n = reader.ChainNext(c, &at);
      TVertex0* e = n;
      if (e == nullptr && line.closed) e = nav->GetFirst();
      const bool ends = Valid(c) && Valid(e);
      double ex = 0.0, ey = 0.0, length = 0.0;
      if (ends) {
        Read(e, &ex, &ey);
        length = PointDistanceInline(cx, cy, ex, ey);
      }
      if (!measure(length) || n == nullptr) {
        endKnown = true;
        after = n;
        next = ends ? e : nullptr;
        if (ends) {
          bx = ex;
          by = ey;
        }
        break;
      }
      // Reached: n.
      Arrive(n, ends && n == e, ex, ey, &cx, &cy);
      c = n;
    }
    cur = c;
    node = at;
    ax = cx;
    ay = cy;
  }

 private:
  void Read(TVertex0* v, double* x, double* y) const {
    if (reader.Plain(v, x, y)) return;
    const TPointXY p = v->getPtVal();
    *x = p.getX();
    *y = p.getY();
  }

  // The coordinates of v, the vertex the walk goes on to: carried from the
  // end (ex, ey) of the segment before when v ends it, else read.
  void Arrive(TVertex0* v, bool ended, double ex, double ey, double* x, double* y) const {
    if (!ended) {
      Read(v, x, y);
      return;
    }
    *x = ex;
    *y = ey;
  }

  static bool QuietNav(TRecordsNav0<TVertex0, TVertex0*>* nav) {
    if (nav == nullptr || typeid(*nav) != typeid(TVertexNav<TVertex0>)) return false;
    auto* manager = static_cast<TVertexNav<TVertex0>*>(nav)->ListMan();
    return manager != nullptr && manager->Unheard();
  }

  bool Valid(TVertex0* v) const { return v != nullptr && v != defaultRec; }

  // The navigator's GetNext, along the node chain where that is the same,
  // carrying the node of the vertex stepped to for the step from it.
  TVertex0* Step(TVertex0* v) { return chain ? reader.ChainNext(v, &node) : nav->GetNext(v); }

  // After a move of the cursor: its new vertex.
  bool Arrived(bool moved) {
    if (moved && own) Reached(nav->GetData());
    return moved;
  }

  // The walk is on v (null: the line is empty), its coordinates carried
  // from the end of the segment before when that is where the walk went.
  bool Reached(TVertex0* v) {
    if (v == nullptr) {
      // The cursor of an empty line is where GotoFirst leaves it.
      if (quiet) nav->GotoFirst();
      cur = nullptr;
      return false;
    }
    Arrive(v, endKnown && next != nullptr && v == next, bx, by, &ax, &ay);
    cur = v;
    endKnown = false;
    return true;
  }

  // NextPt and ValidPt of the current vertex, once per vertex: the vertex
  // that ends its segment, read, or null.
  TVertex0* End() {
    if (endKnown) return next;
    endKnown = true;
    next = nullptr;
    after = Step(cur);
    if (!Valid(cur)) return nullptr;
    TVertex0* v = after;
    if (v == nullptr && line.closed) v = nav->GetFirst();
    if (!Valid(v)) return nullptr;
    Read(v, &bx, &by);
    next = v;
    return next;
  }

  // A quiet walk puts the cursor on the vertex where it ended.
  void Settle() {
    if (quiet && cur != nullptr && nav->GetData() != cur) nav->SetData(cur);
  }

  TMultiLine& line;
  const bool own;
  TRecordsNav0<TVertex0, TVertex0*>* const nav;
  const bool quiet;
  const bool chain;
  TVertex0* const defaultRec;
  const TVertexReader reader;
  // The node of the vertex the chain last stepped to, when known.
  TVertex_wux* node = nullptr;
  TVertex0* cur = nullptr;
  // The vertex after the current one in the navigator, and the one that
  // ends its segment (the first one after the last of a closed line), when
  // endKnown.
  TVertex0* after = nullptr;
  TVertex0* next = nullptr;
  bool endKnown = false;
  double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
};

// The box of the vertices in the rectangle frame, as SetPoints on the first
// and Expand on each after it would grow it, taken through the walk of the
// measurements: a line of exactly this class, on a cursor nobody hears,
// grows it on plain coordinates and leaves the cursor on the last vertex as
// the steps from the first one do.
bool TMultiLine::setExtents() {
  SegmentWalk walk(*this, true);
  if (!walk.First()) return false;
  if (!walk.Quiet()) {
    const TPointXY first = walk.Here();
    extents.SetPoints(first, first);
    while (walk.Next()) extents.Expand(walk.Here());
  } else {
    const bool turned = TCadRect::rotateFlag;
    double x = 0.0, y = 0.0;
    walk.Point(&x, &y);
    if (turned) IntoTurnedFrame(&x, &y);
    double minX = x, minY = y, maxX = x, maxY = y;
    while (walk.Next()) {
      walk.Point(&x, &y);
      if (turned) IntoTurnedFrame(&x, &y);
      if (minX > x) minX = x;
      if (minY > y) minY = y;
      if (maxX < x) maxX = x;
      if (maxY < y) maxY = y;
    }
    extents.MinPt()->SetXY(minX, minY);
    extents.MaxPt()->SetXY(maxX, maxY);
  }
  const double tol = TPoint2D::get_distTolerance(false);
  return !(extents.Width() < tol && extents.Height() < tol);
}

double TMultiLine::SegDistance() {
  TVertex0* next = NextPt(nullptr);
  if (!ValidPt(next)) return 0.0;
  return PointDistance(CurrPt(), next->getPtVal());
}

double TMultiLine::CalcLength_toVertex(TVertex0* v) {
  SegmentWalk walk(*this, true);
  if (!walk.First()) return 0.0;
  double sum = 0.0;
  bool unmeasured = false;
  walk.Segments(v, [&sum, &unmeasured](double d) {
    unmeasured = d < -wux::kZeroTol;
    if (!unmeasured) sum += d;
    return !unmeasured;
  });
  return unmeasured ? -1.0 : sum;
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
  const TPointXY b = s > 0.0 ? next->getPtVal() : a;
  return PointAlong(a.getX(), a.getY(), b.getX(), b.getY(), s, d, on);
}

// A d that the walk passes by no more than the distance tolerance (the total
// length itself) gives the end of the line: the last vertex of an open line,
// the first of a closed one.
TPointXY TMultiLine::FindDistancePt(double d, TVertex0* from, bool* on) {
  if (on != nullptr) *on = false;
  SegmentWalk walk(*this, true);
  const bool started = from != nullptr ? walk.At(from->getPt()) : walk.First();
  if (!started) return TPointXY(defaultPt());
  double sum = 0.0;
  double s = 0.0;
  bool passed = false;
  walk.Segments(nullptr, [d, &sum, &s, &passed](double length) {
    s = length;
    sum += s;
    passed = d < sum;
    return !passed;
  });
  if (passed) return walk.PointAt(d - sum + s, on);
  if (d - sum > TPoint2D::get_distTolerance(false)) return TPointXY(defaultPt());
  if (on != nullptr) *on = true;
  return walk.EndPt();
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
  SegmentWalk walk(*this, true);
  if (!walk.First()) return nullptr;
  const double px = p.getX(), py = p.getY();
  TVertex0* best = nullptr;
  double bestDist = 0.0;
  do {
    double x, y;
    walk.Point(&x, &y);
    const double d = PointDistanceInline(x, y, px, py);
    if (best == nullptr || d < bestDist) {
      best = walk.Vertex();
      bestDist = d;
    }
  } while (walk.Next());
  return best;
}

// Each segment as the shared calculator's CheckSegPt takes it, on the
// coordinates: only a segment whose box, widened by the best distance so
// far, holds p can come nearer. The settings the segment's nearest point
// reads are read once for the walk.
TPointXY TMultiLine::NearestPt(const TPointXY0& p) {
  SegmentWalk walk(*this, true);
  const bool any = walk.First();
  const TPointXY first = any ? walk.Here() : CurrPt();
  double best = PointDistance(first, p);
  if (!any) return first;
  const double px = p.getX(), py = p.getY();
  double rx = first.getX(), ry = first.getY();
  const SegmentNearestSearch search;
  BoxPtTest near(best);
  double x1, y1, x2, y2;
  do {
    if (!walk.Segment(&x1, &y1, &x2, &y2)) continue;
    if (!near.Holds(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), px,
                    py)) {
      continue;
    }
    double nx, ny;
    search.Nearest(x1, y1, x2, y2, px, py, &nx, &ny);
    const double d = PointDistanceInline(nx, ny, px, py);
    if (!(d < best)) continue;
    rx = nx, ry = ny;
    best = d;
    near.Narrow(best);
  } while (walk.Next());
  return TPointXY(rx, ry);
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
  const TPointXY a(CurrVertex()->getPt());
  const TPointXY0& b = *next->getPt();
  return PointNear(a.getX(), a.getY(), b.getX(), b.getY(), tol);
}

int TMultiLine::CleanVertices(double tol) {
  if (tol < 0.0) tol = TPoint2D::get_distTolerance(false);
  SegmentWalk walk(*this, false);
  if (!walk.First()) return 0;
  int removed = 0;
  bool more = true;
  while (more) {
    const bool clean = walk.Clean(tol);
    TVertex0* v = walk.Vertex();
    more = walk.Next();
    if (!clean) continue;
    PtNav()->DeleteOne(v, false);
    ++removed;
  }
  if (removed > 0) ResetExtents();
  return removed;
}
