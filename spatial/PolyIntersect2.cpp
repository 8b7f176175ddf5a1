#include "PolyIntersect2.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "PointMeasures.h"
#include "TPoint2D.h"
#include "TwuxList_baseI.h"
#include "WuxConstants.h"
#include "WuxNumberText.h"
#include "WuxNumberUtils.h"
#include "WuxVgCalcs.h"

namespace {

using wuxspatial::Dist;

using wux::kPi;

// A box grown by the margins a point-on-segment test allows around it, the
// same margins and the same arithmetic, so that a point that passes the test
// for two segments lies in both grown boxes.
struct Box {
  double minX, minY, maxX, maxY;

  static Box Around(const TPointXY0& p, const TPointXY0& q, double tol) {
    const double x0 = std::min(p.getX(), q.getX()), x1 = std::max(p.getX(), q.getX());
    const double y0 = std::min(p.getY(), q.getY()), y1 = std::max(p.getY(), q.getY());
    const TPointXY m = DistanceMargins(tol, std::max(std::fabs(y0), std::fabs(y1)));
    return {x0 - m.getX(), y0 - m.getY(), x1 + m.getX(), y1 + m.getY()};
  }
  bool Meets(const Box& b) const {
    return minX <= b.maxX && b.minX <= maxX && minY <= b.maxY && b.minY <= maxY;
  }
  void Join(const Box& b) {
    minX = std::min(minX, b.minX);
    minY = std::min(minY, b.minY);
    maxX = std::max(maxX, b.maxX);
    maxY = std::max(maxY, b.maxY);
  }
};

// The test of CheckOneSegment2 on two ordinary segments (p1-q1 with slope
// m1, p2-q2 with slope m2), without moving any cursor.
bool SegmentsMeet(double m1, const TPointXY0& p1, const TPointXY0& q1, double m2,
                  const TPointXY0& p2, const TPointXY0& q2) {
  TPointXY x;
  if (!VgCalcs()->Calc_IntSectPt(m1, p1, m2, p2, &x)) return false;
  const double tol = TPoint2D::get_distTolerance(true);
  return VgCalcs()->PtOnSeg(p1, q1, x, tol) && VgCalcs()->PtOnSeg(p2, q2, x, tol);
}

// How far a walk's position moves over the side that starts at the current
// vertex. A ray has no length: it takes a stretch of span.
double SideAdvance(TPolygon_utils& u, double span) {
  if (u.CurrVertex()->RayPt() == 0 || !u.ValidSegCW(nullptr)) return u.SegDistanceCW();
  return span;
}

// The position of x on the side that starts at v, the side's start being at
// position d. On a ray it stays within the ray's stretch of span whatever
// the distance, and grows along the boundary: away from v on a ray that
// runs on past the next vertex, towards v on one that comes in from the
// far end (ray code 2), which the boundary meets before v.
double PositionOnSide(TVertex_cw* v, double d, const TPointXY0& x, double span) {
  const double r = Dist(*v->getPt(), x);
  if (v->RayPt() == 0) return d + r;
  const double near = span / (r + span);
  return v->RayPt() == 2 ? d + span * near : d + span * (1.0 - near);
}

// The stretch a ray takes among the positions along its ring: the diagonal
// of both rings' vertices, so that crossings, which lie on the other ring,
// spread over its first half.
double RaySpan(TGisPolygon0* poly1, TGisPolygon0* poly2) {
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
  bool any = false;
  for (TGisPolygon0* p : {poly1, poly2}) {
    auto* nav = p->PtNavCW();
    for (TVertex_cw* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v)) {
      const double x = v->getPt()->getX(), y = v->getPt()->getY();
      x0 = any ? std::min(x0, x) : x;
      y0 = any ? std::min(y0, y) : y;
      x1 = any ? std::max(x1, x) : x;
      y1 = any ? std::max(y1, y) : y;
      any = true;
    }
  }
  return 1.0 + Dist(TPointXY(x0, y0), TPointXY(x1, y1));
}

}  // namespace

// The segments of polygon 2, read by one clockwise walk, with a packed tree
// of their grown boxes. Polygon 1's segments ask it for the segments their
// box meets, in walking order; pairs it leaves out cannot cross. Segments
// starting at a ray vertex have no box and are always asked.
struct TPolyIntersect2::SegmentIndex {
  struct Segment {
    TVertex_cw* vertex;
    TPointXY p, q;
    double slope;
    double position;
    bool ray;
    Box box;
  };
  struct Node {
    Box box;
    int first;
    int count;
    bool leaf;
  };
  static constexpr int kFanout = 8;

  TGisPolygon0* polygon = nullptr;
  bool built = false;
  std::vector<Segment> segments;
  std::vector<int> rays;
  TVertex_cw* lastVisited = nullptr;
  std::vector<int> order;
  std::vector<Node> nodes;
  std::vector<int> hits;

  // The walk CheckOneSegment makes over polygon 2, done once: marks and the
  // cursor end as that walk leaves them.
  void Build(TGisPolygon0* poly, double span) {
    polygon = poly;
    built = true;
    segments.clear();
    rays.clear();
    nodes.clear();
    lastVisited = nullptr;
    const double tol = TPoint2D::get_distTolerance(true);
    TPolygon_utils u(poly);
    u.ResetUsed();
    double d = 0.0;
    if (!u.GotoFirst_CW()) return;
    do {
      TVertex_cw* v = u.CurrVertex();
      v->set_Used(true);
      lastVisited = v;
      if (u.ValidSegCW(nullptr)) {
        Segment s{
            v,    v->getPtVal(), u.NextPtCW(nullptr)->getPtVal(), u.SlopeCW(), d, v->RayPt() != 0,
            Box{}};
        s.box = Box::Around(s.p, s.q, tol);
        if (s.ray) rays.push_back(static_cast<int>(segments.size()));
        segments.push_back(s);
      }
      d += SideAdvance(u, span);
    } while (u.GotoNext_CW());
    BuildTree();
  }

  // Leaves by sort-tile packing, upper levels by grouping neighbours.
  void BuildTree() {
    order.clear();
    for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
      if (!segments[i].ray) order.push_back(i);
    }
    if (order.empty()) return;
    auto cx = [&](int i) { return segments[i].box.minX + segments[i].box.maxX; };
    auto cy = [&](int i) { return segments[i].box.minY + segments[i].box.maxY; };
    const int n = static_cast<int>(order.size());
    const int leaves = (n + kFanout - 1) / kFanout;
    const int slices = std::max(1, static_cast<int>(std::ceil(std::sqrt(leaves))));
    const int perSlice = slices * kFanout;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return cx(a) < cx(b); });
    for (int s = 0; s < n; s += perSlice) {
      auto end = order.begin() + std::min(n, s + perSlice);
      std::sort(order.begin() + s, end, [&](int a, int b) { return cy(a) < cy(b); });
    }
    for (int s = 0; s < n; s += kFanout) {
      Node node{segments[order[s]].box, s, std::min(kFanout, n - s), true};
      for (int k = 1; k < node.count; ++k) node.box.Join(segments[order[s + k]].box);
      nodes.push_back(node);
    }
    int levelFirst = 0;
    int levelCount = static_cast<int>(nodes.size());
    while (levelCount > 1) {
      const int next = static_cast<int>(nodes.size());
      for (int s = 0; s < levelCount; s += kFanout) {
        Node node{nodes[levelFirst + s].box, levelFirst + s, std::min(kFanout, levelCount - s),
                  false};
        for (int k = 1; k < node.count; ++k) node.box.Join(nodes[levelFirst + s + k].box);
        nodes.push_back(node);
      }
      levelFirst = next;
      levelCount = static_cast<int>(nodes.size()) - next;
    }
  }

  // The segments whose box meets box, and the ray segments, in walking order.
  const std::vector<int>& Query(const Box& box) {
    hits = rays;
    if (!nodes.empty()) {
      std::vector<int> stack{static_cast<int>(nodes.size()) - 1};
      while (!stack.empty()) {
        const Node& node = nodes[stack.back()];
        stack.pop_back();
        if (!node.box.Meets(box)) continue;
        for (int k = 0; k < node.count; ++k) {
          if (!node.leaf) {
            stack.push_back(node.first + k);
          } else if (segments[order[node.first + k]].box.Meets(box)) {
            hits.push_back(order[node.first + k]);
          }
        }
      }
    }
    std::sort(hits.begin(), hits.end());
    return hits;
  }
};

// ---- TPolyIntersect0 --------------------------------------------------------

TPolyIntersect0::~TPolyIntersect0() = default;

// ---- TIntsectPt -------------------------------------------------------------

TIntsectPt::TIntsectPt() : partner(new TIntsectPtr(this)) {}

TIntsectPt::~TIntsectPt() {
  if (partner == nullptr) return;
  partner->crossing = nullptr;
  delete partner;
}

TIntsectPtr* TIntsectPt::IntsectPoly2() {
  return partner;
}

TIntsectPt* TIntsectPt::NextIntsect(bool wrap) {
  auto* next = static_cast<TIntsectPt*>(GetNext());
  if (next == nullptr && wrap && get_Owner() != nullptr) {
    next = static_cast<TwuxOwner<TIntsectPt>*>(get_Owner())->GetHead();
  }
  if (GetOnPoly1()) return next;
  return partner != nullptr ? partner->NextPoly2(wrap) : nullptr;
}

double TIntsectPt::Dist1() {
  return getkey();
}

bool TIntsectPt::GetOnPoly1() {
  return ringNumber == 0 ? onPoly1 : !onPoly1;
}

// ---- TIntsectPtr ------------------------------------------------------------

TIntsectPtr::TIntsectPtr(TIntsectPt* c) : crossing(c) {}

TIntsectPtr::~TIntsectPtr() {
  if (crossing != nullptr) crossing->partner = nullptr;
}

TIntsectPtr* TIntsectPtr::GetNext_loop(bool wrap) {
  auto* next = NextPt();
  if (next == nullptr && wrap && get_Owner() != nullptr) {
    next = static_cast<TwuxOwner<TIntsectPtr>*>(get_Owner())->GetHead();
  }
  return next;
}

TIntsectPt* TIntsectPtr::NextPoly2(bool wrap) {
  TIntsectPtr* next = GetNext_loop(wrap);
  return next != nullptr ? next->crossing : nullptr;
}

void TIntsectPtr::PrepareToDelete() {
  set_Owner(nullptr);
}

double TIntsectPtr::Dist2() {
  return getkey();
}

TIntsectPtr* TIntsectPtr::NextPt() {
  return static_cast<TIntsectPtr*>(GetNext());
}

// ---- TPolyIntersect2: lifetime ----------------------------------------------

// Both crossing lists are indexed: crossings reach list 2 out of order.
TPolyIntersect2::TPolyIntersect2()
    : list1(create_TwuxListSI<TIntsectPt, double>(nullptr, DefaultIndexCount)),
      list2(create_TwuxListSI<TIntsectPtr, double>(nullptr, DefaultIndexCount)),
      results(Create_PolyNav()),
      index(std::make_unique<SegmentIndex>()) {}

TPolyIntersect2::~TPolyIntersect2() {
  TPolyIntersect2::Reset_IntsectPts();
  results->DeleteAll();
  delete results;
  delete list2;
  delete list1;
}

TRecordsNav0<TGisPolygon0, std::string>* TPolyIntersect2::PolyNav() {
  return results;
}

void TPolyIntersect2::Reset_IntsectPts() {
  list2->DeleteAll();
  list1->DeleteAll();
}

unsigned TPolyIntersect2::PolyCount() {
  return results->get_Count() + 1;
}

void TPolyIntersect2::ResetPolyList() {
  results->DeleteAll();
}

// ---- Crossing detection -----------------------------------------------------

void TPolyIntersect2::SetPolygonsCW(TGisPolygon0* poly1, TGisPolygon0* poly2) {
  TPolygon_utils(poly1).MakeClockwise();
  TPolygon_utils(poly2).MakeClockwise();
}

void TPolyIntersect2::MakeIntersectList(TGisPolygon0* poly1, TGisPolygon0* poly2, bool reset,
                                        bool rev) {
  if (reset) Reset_IntsectPts();
  SetPolygonsCW(poly1, poly2);
  CreateIntersectPts(poly1, poly2, rev);
  TVertexNav_utils(poly1->PtNavCW()).ResetUsed();
  TVertexNav_utils(poly2->PtNavCW()).ResetUsed();
}

void TPolyIntersect2::CreateIntersectPts(TGisPolygon0* poly1, TGisPolygon0* poly2, bool rev) {
  reverse = rev;
  index->built = false;
  if (poly1->HasRayPt() || poly2->HasRayPt()) raySpan = RaySpan(poly1, poly2);
  TPolygon_utils u1(poly1);
  u1.ResetUsed();
  double d1 = 0.0;
  if (!u1.GotoFirst_CW()) return;
  do {
    u1.CurrVertex()->set_Used(true);
    if (u1.ValidSegCW(nullptr)) CheckOneSegment(poly1, poly2, d1);
    d1 += SideAdvance(u1, raySpan);
  } while (u1.GotoNext_CW());
}

// Only the segments of polygon 2 that can meet this one are tested, in
// walking order; polygon 2's cursor and marks end as a full walk leaves them.
void TPolyIntersect2::CheckOneSegment(TGisPolygon0* poly1, TGisPolygon0* poly2, double d1) {
  if (!index->built || index->polygon != poly2) index->Build(poly2, raySpan);
  TPolygon_utils u1(poly1);
  TVertexNav_utils u2(poly2->PtNavCW());
  TVertex_cw* v1 = u1.CurrVertex();
  const bool ray1 = v1->RayPt() != 0;
  const TPointXY p1 = v1->getPtVal();
  const TPointXY q1 = u1.NextPtCW(nullptr)->getPtVal();
  const double m1 = u1.SlopeCW();
  std::vector<int> all;
  if (ray1) {
    for (int j = 0; j < static_cast<int>(index->segments.size()); ++j) all.push_back(j);
  }
  const std::vector<int>& candidates =
      ray1 ? all : index->Query(Box::Around(p1, q1, TPoint2D::get_distTolerance(true)));
  for (int j : candidates) {
    const SegmentIndex::Segment& s = index->segments[j];
    if (!ray1 && !s.ray && !SegmentsMeet(m1, p1, q1, s.slope, s.p, s.q)) continue;
    u2.set_CurrVertex(s.vertex);
    CheckOneSegment2(poly1, poly2, d1, s.position);
  }
  if (index->lastVisited != nullptr) u2.set_CurrVertex(index->lastVisited);
}

void TPolyIntersect2::CheckOneSegment2(TGisPolygon0* poly1, TGisPolygon0* poly2, double d1,
                                       double d2) {
  TPolygon_utils u1(poly1);
  TPolygon_utils u2(poly2);
  TPointXY x;
  if (!VgCalcs()->Calc_IntSectPt(u1.SlopeCW(), *u1.CurrPt(), u2.SlopeCW(), *u2.CurrPt(), &x)) {
    return;
  }
  if (u1.PtOnSegCW(x) && u2.PtOnSegCW(x)) CreateIntersectPt(poly1, poly2, x, d1, d2);
}

TIntsectPt* TPolyIntersect2::CreateIntersectPt(TGisPolygon0* poly1, TGisPolygon0* poly2,
                                               const TPointXY0& x, double d1, double d2) {
  if (CheckConcurrentPt(poly1, poly2, x) || TouchesAt(poly1, poly2, x)) return nullptr;
  auto* c = new TIntsectPt();
  c->vertex1 = TVertexNav_utils(poly1->PtNavCW()).CurrVertex();
  c->vertex2 = TVertexNav_utils(poly2->PtNavCW()).CurrVertex();
  c->poly1 = poly1;
  c->poly2 = poly2;
  c->point.CopyXY(x);
  c->onPoly1 = OnPoly1At(poly1, poly2, x) != reverse;
  const double k1 = PositionOnSide(c->vertex1, d1, x, raySpan);
  const double k2 = PositionOnSide(c->vertex2, d2, x, raySpan);
  // Positions along different rings (a trimming polygon's outline and its
  // holes share the list) do not compare: only the same ring refuses. Of
  // two rings at one position the list holds the first; the trim, which
  // lists several, never walks it.
  TIntsectPtr* same = nullptr;
  if ((list2->SearchList(k2, &same, nullptr) && same->Crossing()->poly2 == poly2) ||
      !list1->KeyIntoList(c, k1, false)) {
    delete c;
    return nullptr;
  }
  list2->KeyIntoList(c->IntsectPoly2(), k2, false);
  return c;
}

bool TPolyIntersect2::CheckConcurrentPt(TGisPolygon0* poly1, TGisPolygon0* poly2,
                                        const TPointXY0& x) {
  const double t = TPoint2D::get_distTolerance(false);
  TPolygon_utils u1(poly1);
  TVertex_cw* next1 = u1.NextPtCW(nullptr);
  if (next1 == nullptr || !u1.ValidSegCW(next1)) return false;
  if (Dist(x, *next1->getPt()) < t) return true;
  TVertex_cw* next2 = TPolygon_utils(poly2).NextPtCW(nullptr);
  return next2 != nullptr && Dist(x, *next2->getPt()) < t;
}

bool TPolyIntersect2::Calc_OnPoly1(TGisPolygon0* poly1, TGisPolygon0* poly2) {
  const double a1 = TPolygon_utils(poly1).AngleCW(nullptr);
  const double a2 = TPolygon_utils(poly2).AngleCW(nullptr);
  return VgCalcs()->ClockDiff(a2, a1) < kPi;
}

// Off polygon 2's vertices the side right of polygon 2's walking direction
// is a half-plane. At a vertex it is the wedge from the side leaving it,
// clockwise, back to the side arriving at it: a crossing through a corner
// judged against one side alone would send the ring outside.
bool TPolyIntersect2::OnPoly1At(TGisPolygon0* poly1, TGisPolygon0* poly2, const TPointXY0& x) {
  double back = 0.0, out = 0.0;
  if (!SidesAt(poly2, x, &back, &out)) return Calc_OnPoly1(poly1, poly2);
  const double a1 = TPolygon_utils(poly1).AngleCW(nullptr);
  // Along a side of polygon 2 the wedge cannot tell; the half-plane rule
  // stays.
  if (VgCalcs()->SameClockAngle(out, a1) || VgCalcs()->SameClockAngle(back, a1)) {
    return Calc_OnPoly1(poly1, poly2);
  }
  return VgCalcs()->ClockDiff(out, a1) < VgCalcs()->ClockDiff(out, back);
}

// Where polygon 2 comes to a vertex of either polygon and leaves on the
// same side of polygon 1 it came from, the boundaries touch there without
// crossing. Sides running along each other leave it undecided, and so
// does an open line, whose crossings the split and the trim keep as found.
bool TPolyIntersect2::TouchesAt(TGisPolygon0* poly1, TGisPolygon0* poly2, const TPointXY0& x) {
  if (!poly1->Closed() || !poly2->Closed()) return false;
  double back1 = 0.0, out1 = 0.0, back2 = 0.0, out2 = 0.0;
  const bool bent1 = SidesAt(poly1, x, &back1, &out1);
  const bool bent2 = SidesAt(poly2, x, &back2, &out2);
  if (!bent1 && !bent2) return false;
  if (!bent1) {
    const double a1 = TPolygon_utils(poly1).AngleCW(nullptr);
    out1 = a1;
    back1 = a1 + kPi;
  }
  if (!bent2) {
    const double a2 = TPolygon_utils(poly2).AngleCW(nullptr);
    out2 = a2;
    back2 = a2 + kPi;
  }
  auto side = [&](double a) {
    if (VgCalcs()->SameClockAngle(a, out1) || VgCalcs()->SameClockAngle(a, back1)) return 0;
    return VgCalcs()->ClockDiff(out1, a) < VgCalcs()->ClockDiff(out1, back1) ? 1 : -1;
  };
  const int leaving = side(out2);
  return leaving != 0 && leaving == side(back2);
}

// The vertex x lies on, when it is the current vertex or the next one of
// polygon p: the directions from x back along the side arriving there and
// along the side leaving it, in walking order. False off a vertex, and
// where a side is missing (an open line's end) or unbounded (a ray).
bool TPolyIntersect2::SidesAt(TGisPolygon0* p, const TPointXY0& x, double* back, double* out) {
  const double t = TPoint2D::get_distTolerance(false);
  TPolygon_utils u(p);
  TVertex_cw* current = u.CurrVertex();
  TVertex_cw* next = u.NextPtCW(nullptr);
  TVertex_cw* arriving = nullptr;
  TVertex_cw* leaving = nullptr;
  if (Dist(x, *current->getPt()) < t) {
    arriving = static_cast<TVertex_cw*>(u.IsCW() ? p->PrevPt(current) : p->NextPt(current));
    leaving = current;
  } else if (next != nullptr && Dist(x, *next->getPt()) < t) {
    arriving = current;
    leaving = next;
  }
  if (arriving == nullptr || arriving == leaving || !u.ValidSegCW(arriving) ||
      !u.ValidSegCW(leaving) || arriving->RayPt() != 0 || leaving->RayPt() != 0) {
    return false;
  }
  *out = u.AngleCW(leaving);
  *back = u.AngleCW(arriving) + kPi;
  return true;
}

// ---- Building the rings -----------------------------------------------------

void TPolyIntersect2::CreatePoly() {
  CreateIntersectPolys();
}

void TPolyIntersect2::CreateIntersectPolys() {
  for (TIntsectPt* c = list1->GetFirst(); c != nullptr;
       c = static_cast<TIntsectPt*>(c->GetNext())) {
    if (c->ringNumber == 0) CreateIntersectPoly(c);
  }
}

// The walk ends at a crossing it has visited itself: crossings left
// numbered by a ring that was refused carry the same number but belong to
// no walk of this ring.
bool TPolyIntersect2::CreateIntersectPoly(TIntsectPt* start) {
  TGisPolygon0* ring = Create_GisPolygon(nullptr, true);
  const unsigned number = PolyCount();
  std::unordered_set<TIntsectPt*> visited;
  TIntsectPt* current = start;
  while (current != nullptr) {
    TIntsectPt* next = current->NextIntsect(true);
    if (next == nullptr) break;
    AddVertexPts(ring, current, next);
    current->ringNumber = number;
    visited.insert(current);
    if (visited.count(next) != 0) break;
    current = next;
  }
  return AddPoly(ring);
}

void TPolyIntersect2::AddVertexPts(TGisPolygon0* ring, TIntsectPt* from, TIntsectPt* to) {
  const bool f = from->GetOnPoly1();
  TGisPolygon0* followed = f ? from->poly1 : from->poly2;
  TGisPolygon0* toPoly = f ? to->poly1 : to->poly2;
  TVertex_cw* start = f ? from->vertex1 : from->vertex2;
  TVertex_cw* end = f ? to->vertex1 : to->vertex2;
  TPolygon_utils u(followed);
  if (start->RayPt() != 2) start = u.NextPtCW(start);
  ring->AddPt(from->point);
  if (end->RayPt() != 1) {
    TVertex_cw* e = TPolygon_utils(toPoly).NextPtCW(end);
    if (CheckOverRun(start, e, from, to)) return;
  }
  // Once round the followed ring at most, should end lie on another ring.
  for (TVertex_cw* v = start; v != nullptr && v != end;) {
    ring->AddPt(v->getPtVal());
    v = u.NextPtCW(v);
    if (v == start) return;
  }
  ring->AddPt(end->getPtVal());
}

// The two directions are compared as a turn between -pi and pi, so that
// directions on either side of the angle origin still count as the same.
bool TPolyIntersect2::CheckOverRun(TVertex_cw* a, TVertex_cw* b, TIntsectPt* from, TIntsectPt* to) {
  if (a == nullptr || a != b) return false;
  const double toA = PointCourse(from->point, *a->getPt());
  const double toTo = PointCourse(from->point, to->point);
  double turn = std::fmod(toA - toTo, 2 * kPi);
  if (turn > kPi) turn -= 2 * kPi;
  if (turn < -kPi) turn += 2 * kPi;
  return zero(turn, 1.0);
}

bool TPolyIntersect2::AddNewPoly(TRecordsNav0<TVertex_cw, TVertex_cw*>* vertices, bool own) {
  return AddPoly(Create_GisPolygon(vertices, own));
}

bool TPolyIntersect2::AddPoly(TGisPolygon0* ring) {
  if (ring == nullptr) return false;
  ring->CleanVertices(-1.0);
  TPolygon_utils(ring).CheckWrapAround();
  if (ring->PtNavCW()->get_Count() < minVertexCount) {
    delete ring;
    return false;
  }
  return KeepResult(ring);
}

// A list whose keys have a gap (a result moved into another as a hole)
// would refuse PolyCount()'s key: the next free number is taken instead.
bool TPolyIntersect2::KeepResult(TGisPolygon0* ring) {
  unsigned n = PolyCount();
  while (results->KeyUsed(stringify(n))) ++n;
  if (results->AddRec(ring, stringify(n), false)) return true;
  results->SetData(nullptr);
  delete ring;
  return false;
}
