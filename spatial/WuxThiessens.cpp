#include "WuxThiessens.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "PointMeasures.h"
#include "PolyIntersect.h"
#include "TPoint2D.h"
#include "TwuxList_base2.h"
#include "TwuxList_baseI.h"
#include "VertexCW.h"
#include "WuxConstants.h"
#include "WuxNeverDestroyed.h"
#include "WuxNumberUtils.h"
#include "WuxPlane.h"
#include "WuxStrUtils.h"
#include "WuxVgCalcs.h"

namespace {

constexpr double kFar = 1e8;
constexpr double kZero = 1e-8;
// How far, in buckets, an open cell looks about its point before its sweep.
constexpr double kNearBuckets = 16.0;
// Beyond this many buckets a sweep along the list is cheaper than sorting
// what the buckets hold.
constexpr double kGridBuckets = 64.0;

// The cells are plane geometry: the bisectors are drawn in coordinates, so
// their distances are plane distances in long-lat mode too.
double PlaneDist(const TPointXY0& a, const TPointXY0& b) {
  return PlaneDistance(a, b);
}

double ClockFrom(const TPointXY0& base, const TPointXY0& p) {
  return wuxspatial::ClockAngle(base, p);
}

}  // namespace

TThiessen0::~TThiessen0() = default;

// ---- TNeighborData ----------------------------------------------------------

TNeighborData::TNeighborData(TThiessenPt* base) : basePt(base), vertexPt(infinPt()) {}

TNeighborData& TNeighborData::operator=(const TNeighborData& other) {
  if (this == &other) return *this;
  setkey(const_cast<TNeighborData&>(other).getkey());
  neighborPt = other.neighborPt;
  basePt = other.basePt;
  vertexDist = other.vertexDist;
  midPt.CopyXY(other.midPt);
  vertexPt.CopyXY(other.vertexPt);
  return *this;
}

double TNeighborData::get_angle() {
  return getkey();
}

TNeighborData* TNeighborData::NextNeighbor() {
  return static_cast<TNeighborData*>(GetNext());
}

TNeighborData* TNeighborData::CW_neighbor() {
  TNeighborData* next = NextNeighbor();
  if (next != nullptr) return next;
  return TThiessenPt::NeighborList().GetFirstM(basePt->neighbors);
}

TNeighborData* TNeighborData::CCW_neighbor() {
  TNeighborData* e = this;
  for (TNeighborData* next = e->CW_neighbor(); next != this; next = e->CW_neighbor()) e = next;
  return e;
}

void TNeighborData::SetData(TThiessenPt* neighbor, TPointXY0& base) {
  neighborPt = neighbor;
  setkey(ClockFrom(base, *neighbor->get_pt()));
  const TPointXY0& q = *neighbor->get_pt();
  midPt.SetXY((base.getX() + q.getX()) * 0.5, (base.getY() + q.getY()) * 0.5);
}

// A clock angle's slope follows the flip-y setting; the bisector is drawn in
// the coordinates' own frame, so with flip-y off the mirrored slope is
// turned back before it is made square.
double TNeighborData::slope() {
  if (slopeKey == get_angle() && slopeFlip == TPoint2D::flipy) return slopeVal;
  double m = VgCalcs()->ClockToSlope(get_angle());
  if (!TPoint2D::flipy) m = -m;
  slopeVal = std::fabs(m) <= kZero ? kFar : -1.0 / m;
  slopeKey = get_angle();
  slopeFlip = TPoint2D::flipy;
  return slopeVal;
}

bool TNeighborData::calc_intsectPt(TNeighborData& other, TPointXY0* out) {
  return VgCalcs()->Calc_IntSectPt(slope(), midPt, other.slope(), other.midPt, out);
}

double TNeighborData::calc_intsectDist(TNeighborData& other, TPointXY0& base) {
  TPointXY x;
  if (!calc_intsectPt(other, &x)) return kFar;
  return PlaneDist(base, x);
}

bool TNeighborData::withinPI(TNeighborData* other) {
  return VgCalcs()->AnglesWithinPI(get_angle(), other->get_angle());
}

bool TNeighborData::IsOpen() {
  return CW_neighbor()->vertexDist < 0.0;
}

// ---- TThiessenPt ------------------------------------------------------------

TwuxListM<TNeighborData, double>& TThiessenPt::NeighborList() {
  static WuxNeverDestroyed<std::unique_ptr<TwuxListM<TNeighborData, double>>> list(
      create_TwuxListM<TNeighborData, double>(nullptr));
  return *list.get();
}

TThiessenPt::TThiessenPt(TPtData0* d) : data(d), neighbors(new TwuxOwner<TNeighborData>()) {}

TThiessenPt::~TThiessenPt() {
  NeighborList().DeleteAllM(neighbors);
  delete neighbors;
}

TPtData0* TThiessenPt::getkey() {
  return data;
}

bool TThiessenPt::setkey(TPtData0*) {
  return true;
}

keycomp_result TThiessenPt::keycomp2(TPtData0* a, TPtData0* b) {
  if (a->getX() > b->getX()) return kcGreater;
  if (a->getX() < b->getX()) return kcSmaller;
  if (a->getY() > b->getY()) return kcGreater;
  if (a->getY() < b->getY()) return kcSmaller;
  return kcEqual;
}

TPointXY0* TThiessenPt::get_pt() {
  return data->Pt();
}

double TThiessenPt::get_value() {
  return data->Value();
}

void TThiessenPt::set_value(double v) {
  data->set_Value(v);
}

std::string TThiessenPt::get_id() {
  return data->ID();
}

void TThiessenPt::set_id(std::string id) {
  data->set_ID(id);
}

TThiessenPt* TThiessenPt::NextPt() {
  return static_cast<TThiessenPt*>(GetNext());
}

TNeighborData* TThiessenPt::FirstNeighbor() {
  return NeighborList().GetFirstM(neighbors);
}

TNeighborData* TThiessenPt::LastNeighbor() {
  return NeighborList().GetLastM(neighbors);
}

TNeighborData* TThiessenPt::FindNeighbor(TThiessenPt* q) {
  for (TNeighborData* e = FirstNeighbor(); e != nullptr; e = e->NextNeighbor()) {
    if (e->neighborPt == q) return e;
  }
  return nullptr;
}

TNeighborData* TThiessenPt::addNeighbor(TNeighborData& candidate) {
  auto* e = new TNeighborData(this);
  *e = candidate;
  e->basePt = this;
  if (NeighborList().KeyIntoListM(neighbors, e, candidate.get_angle(), false)) return e;
  delete e;
  return nullptr;
}

void TThiessenPt::GreetNeighbor(TThiessenPt* q) {
  TPointXY0& P = *get_pt();
  TNeighborData n(this);
  n.SetData(q, P);
  auto& list = NeighborList();
  if (list.GetFirstM(neighbors) == nullptr) {
    addNeighbor(n);
    return;
  }
  TNeighborData* a = nullptr;
  TNeighborData* b = nullptr;
  list.SearchListM(neighbors, n.get_angle(), &a, &b);
  if (a == nullptr) a = list.GetFirstM(neighbors);
  if (b == nullptr) b = list.GetLastM(neighbors);
  if (zero(a->get_angle() - n.get_angle(), kZero) || zero(b->get_angle() - n.get_angle(), kZero)) {
    return;
  }
  if (a->vertexDist > 0.0) {
    TPointXY x(infinPt());
    b->calc_intsectPt(n, &x);
    if (VgCalcs()->AnglesWithinPI(ClockFrom(P, a->vertexPt), ClockFrom(P, x))) return;
  }
  TNeighborData* added = addNeighbor(n);
  if (added == nullptr) return;
  CheckBeforeNeighbor(added, b);
  CheckAfterNeighbor(added, a);
}

void TThiessenPt::CheckBeforeNeighbor(TNeighborData* n, TNeighborData* b) {
  TPointXY0& P = *get_pt();
  TPointXY x;
  while (true) {
    TNeighborData* b2 = b->CCW_neighbor();
    if (b2 == n) break;
    if (!n->calc_intsectPt(*b2, &x)) break;
    const double a = ClockFrom(P, x);
    if (!n->calc_intsectPt(*b, &x)) break;
    const double c = ClockFrom(P, x);
    if (!b2->withinPI(n) || !VgCalcs()->AnglesWithinPI(c, a)) break;
    NeighborList().DeleteOneM(neighbors, b->get_angle(), false);
    b = b2;
  }
  if (b->withinPI(n)) {
    n->calc_intsectPt(*b, &n->vertexPt);
    n->vertexDist = n->calc_intsectDist(*b, P);
  }
}

void TThiessenPt::CheckAfterNeighbor(TNeighborData* n, TNeighborData* a) {
  TPointXY0& P = *get_pt();
  TPointXY x;
  while (true) {
    TNeighborData* a2 = a->CW_neighbor();
    if (!n->calc_intsectPt(*a2, &x)) break;
    const double b = ClockFrom(P, x);
    if (!n->calc_intsectPt(*a, &x)) break;
    const double c = ClockFrom(P, x);
    if (a2 == n || !n->withinPI(a2) || !VgCalcs()->AnglesWithinPI(b, c)) break;
    NeighborList().DeleteOneM(neighbors, a->get_angle(), false);
    a = a2;
  }
  if (n->withinPI(a)) {
    a->calc_intsectPt(*n, &a->vertexPt);
    a->vertexDist = a->calc_intsectDist(*n, P);
  }
}

void TThiessenPt::NotifyNeighbors() {
  for (TNeighborData* e = FirstNeighbor(); e != nullptr; e = e->NextNeighbor()) {
    if (keycomp(e->neighborPt->data) == kcGreater) e->neighborPt->GreetNeighbor(this);
  }
}

// ---- TThiessen --------------------------------------------------------------

// The data list and the cells are indexed lists: points arrive in any order
// and there is a cell for every point.
TThiessen::TThiessen(TMessenger0* m)
    : intersect(std::make_unique<TPolyIntersect>()),
      polyNav(Create_PolyNav2(
          create_TwuxListSI<TwuxGisPolygon, std::string>(nullptr, DefaultIndexCount), true)),
      messenger(m),
      dataList(create_TwuxListSI<TThiessenPt, TPtData0*>(nullptr, DefaultIndexCount)) {}

TThiessen::~TThiessen() {
  TThiessen::Reset();
  delete polyNav;
  delete dataList;
}

TRecordsNav0<TGisPolygon0, std::string>* TThiessen::PolyNav() {
  return polyNav;
}

TwuxListS<TThiessenPt, TPtData0*>* TThiessen::DataList() {
  return dataList;
}

TThiessenPt* TThiessen::get_FirstPt() {
  return dataList->GetFirst();
}

bool TThiessen::HasData() {
  return get_FirstPt() != nullptr;
}

bool TThiessen::AddDataPt(TThiessenPt* point) {
  if (point == nullptr || !dataList->KeyIntoList(point, point->data, false)) return false;
  neighborsSet = false;
  return true;
}

void TThiessen::AddPtData(TPtData0* data) {
  if (data == nullptr) return;
  auto* point = new TThiessenPt(data);
  if (!AddDataPt(point)) delete point;
}

TThiessenPt* TThiessen::createDataPt(double x, double y, double value) {
  auto data = std::make_unique<TPtData1>(x, y);
  data->set_Value(value);
  auto* point = new TThiessenPt(data.get());
  if (!AddDataPt(point)) {
    delete point;
    return nullptr;
  }
  ownData.push_back(std::move(data));
  return point;
}

void TThiessen::AddPtList(TRecordsNav0<TPtData0, std::string>* points, bool reset) {
  if (reset) Reset();
  if (points == nullptr) return;
  unsigned n = 1;
  for (TPtData0* rec = points->GetFirst(); rec != nullptr; rec = points->GetNext(rec), ++n) {
    TThiessenPt* p = createDataPt(rec->getX(), rec->getY(), rec->Value());
    if (p == nullptr) continue;
    const std::string id = rec->ID();
    p->set_id(id.empty() ? stringify(n) : id);
  }
}

void TThiessen::Reset() {
  dataList->DeleteAll();
  ownData.clear();
  polyNav->DeleteAll();
  neighborsSet = false;
}

void TThiessen::ResetNeighbors() {
  for (TThiessenPt* p = get_FirstPt(); p != nullptr; p = p->NextPt()) {
    TThiessenPt::NeighborList().DeleteAllM(p->neighbors);
  }
  neighborsSet = false;
}

double TThiessen::CellReach(TThiessenPt* p) {
  double reach = 0.0;
  TNeighborData* first = p->FirstNeighbor();
  if (first == nullptr) return kFar;
  for (TNeighborData* e = first; e != nullptr; e = e->NextNeighbor()) {
    if (e->IsOpen()) return kFar;
    reach = std::max(reach, e->vertexDist);
  }
  return reach;
}

void TThiessen::SetGreatDist(TThiessenPt* p) {
  p->greatDist = CellReach(p);
}

namespace {

// The data points in square buckets of about two points each, so that a
// point finds the points about it without a walk along the list.
class PointGrid {
 public:
  explicit PointGrid(TThiessenPt* first) {
    std::size_t n = 0;
    for (TThiessenPt* p = first; p != nullptr; p = p->NextPt(), ++n) {
      const TPointXY0& P = *p->get_pt();
      x0 = std::min(x0, P.getX());
      y0 = std::min(y0, P.getY());
      x1 = std::max(x1, P.getX());
      y1 = std::max(y1, P.getY());
    }
    if (n == 0) return;
    const double w = x1 - x0, h = y1 - y0;
    size = w > 0 && h > 0 ? std::sqrt(w * h * 2.0 / static_cast<double>(n))
                          : std::max(w, h) * 2.0 / static_cast<double>(n);
    if (!(size > 0) || !std::isfinite(size)) size = 1.0;
    nx = std::min<long long>(static_cast<long long>(w / size) + 1, 4 * n + 1);
    ny = std::min<long long>(static_cast<long long>(h / size) + 1, (4 * n + 1) / nx + 1);
    buckets.resize(static_cast<std::size_t>(nx * ny));
    for (TThiessenPt* p = first; p != nullptr; p = p->NextPt()) {
      buckets[Index(Col(p->get_pt()->getX()), Row(p->get_pt()->getY()))].push_back(p);
    }
  }

  // The points after p in list order within r of p in x and in y, in list
  // order.
  void Later(TThiessenPt* p, double r, std::vector<TThiessenPt*>* out) const {
    out->clear();
    if (buckets.empty()) return;
    const TPointXY0& P = *p->get_pt();
    const long long c0 = Col(P.getX() - r), c1 = Col(P.getX() + r);
    const long long r0 = Row(P.getY() - r), r1 = Row(P.getY() + r);
    for (long long c = c0; c <= c1; ++c) {
      for (long long k = r0; k <= r1; ++k) {
        for (TThiessenPt* q : buckets[Index(c, k)]) {
          if (p->keycomp(q->data) == kcGreater) out->push_back(q);
        }
      }
    }
    std::sort(out->begin(), out->end(),
              [](TThiessenPt* a, TThiessenPt* b) { return a->keycomp(b->data) == kcGreater; });
  }

  double Size() const { return size; }
  // The number of buckets Later(p, r) reads.
  double Buckets(TThiessenPt* p, double r) const {
    const TPointXY0& P = *p->get_pt();
    return static_cast<double>(Col(P.getX() + r) - Col(P.getX() - r) + 1) *
           static_cast<double>(Row(P.getY() + r) - Row(P.getY() - r) + 1);
  }

 private:
  long long Col(double x) const {
    const double c = std::floor((x - x0) / size);
    return c < 0 ? 0 : c >= static_cast<double>(nx) ? nx - 1 : static_cast<long long>(c);
  }
  long long Row(double y) const {
    const double c = std::floor((y - y0) / size);
    return c < 0 ? 0 : c >= static_cast<double>(ny) ? ny - 1 : static_cast<long long>(c);
  }
  std::size_t Index(long long c, long long r) const { return static_cast<std::size_t>(r * nx + c); }

  double x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
  double size = 1.0;
  long long nx = 1, ny = 1;
  std::vector<std::vector<TThiessenPt*>> buckets;
};

// The shape of a cell open on one side: the farthest of its vertices and
// the directions of its two sides that run off without end. Such a cell
// lies in the hull of its vertices widened by the wedge between those
// directions, so a point whose direction leads away from both, and that lies
// twice as far as any vertex, cannot cut it.
class OpenCell {
 public:
  explicit OpenCell(TThiessenPt* p) {
    int gaps = 0;
    bool vertex = false;
    TNeighborData* gap = nullptr;
    for (TNeighborData* e = p->FirstNeighbor(); e != nullptr; e = e->NextNeighbor()) {
      if (e->IsOpen()) {
        ++gaps;
        gap = e;
      }
      if (e->vertexDist >= 0.0) {
        vertex = true;
        reach = std::max(reach, e->vertexDist);
      }
    }
    if (gaps != 1 || !vertex) return;
    bounded = true;
    Direction(gap->get_angle() + wux::kPi / 2, &r1x, &r1y);
    Direction(gap->CW_neighbor()->get_angle() - wux::kPi / 2, &r2x, &r2y);
  }

  bool CannotCut(const TPointXY0& P, const TPointXY0& Q) const {
    if (!bounded) return false;
    const double d = PlaneDist(P, Q);
    if (2 * reach - d > kZero) return false;
    const double ux = Q.getX() - P.getX(), uy = Q.getY() - P.getY();
    return ux * r1x + uy * r1y < 0.0 && ux * r2x + uy * r2y < 0.0;
  }

 private:
  // The coordinate direction of a clock angle under the flip-y setting.
  static void Direction(double a, double* x, double* y) {
    *x = std::sin(a);
    *y = TPoint2D::flipy ? std::cos(a) : -std::cos(a);
  }

  bool bounded = false;
  double reach = 0.0;
  double r1x = 0.0, r1y = 0.0, r2x = 0.0, r2y = 0.0;
};

}  // namespace

// The list runs by x, so once q lies twice the cell's reach to the right no
// later point can cut the cell; nearer points in x that are far away are
// only skipped. The reach is that of the cell as it closes during the sweep,
// bounded by what the last build left.
//
// A cell still open when its sweep starts first greets the later points
// about it, in squares that double until it closes (a cell on the outside,
// which never closes, stops after a few buckets); the sweep then passes
// them by. A closed cell with a short reach takes the later points within
// twice its reach from the grid, in list order; otherwise the sweep runs
// along the list, and a cell that stays open passes by the points that
// cannot cut it (OpenCell). The rings are those of a sweep that greets
// every later point: the net does not depend on the order of greeting.
void TThiessen::SetNeighbors() {
  if (neighborsSet) return;
  const PointGrid grid(get_FirstPt());
  std::vector<TThiessenPt*> near, candidates;
  std::unordered_set<TThiessenPt*> greetedFirst;
  for (TThiessenPt* p = get_FirstPt(); p != nullptr; p = p->NextPt()) {
    const TPointXY0& P = *p->get_pt();
    double reach = std::min(p->greatDist, CellReach(p));
    auto greet = [&](TThiessenPt* q) {
      if (2 * reach - PlaneDist(P, *q->get_pt()) <= kZero) return;
      p->GreetNeighbor(q);
      reach = std::min(reach, CellReach(p));
    };
    greetedFirst.clear();
    for (double r = grid.Size(); reach >= kFar && r <= kNearBuckets * grid.Size(); r *= 2) {
      grid.Later(p, r, &near);
      for (TThiessenPt* q : near) {
        if (greetedFirst.insert(q).second) greet(q);
      }
    }
    auto greeted = [&](TThiessenPt* q) { return greetedFirst.count(q) != 0; };
    if (reach < kFar && grid.Buckets(p, 2 * reach) <= kGridBuckets) {
      grid.Later(p, 2 * reach, &candidates);
      for (TThiessenPt* q : candidates) {
        if (q->get_pt()->getX() - P.getX() >= 2 * reach) break;
        if (!greeted(q)) greet(q);
      }
    } else {
      std::unique_ptr<OpenCell> open;
      for (TThiessenPt* q = p->NextPt(); q != nullptr; q = q->NextPt()) {
        if (q->get_pt()->getX() - P.getX() >= 2 * reach) break;
        if (greeted(q)) continue;
        if (reach >= kFar) {
          if (open == nullptr) open = std::make_unique<OpenCell>(p);
          if (open->CannotCut(P, *q->get_pt())) continue;
          open.reset();
        }
        greet(q);
      }
    }
    p->NotifyNeighbors();
    SetGreatDist(p);
  }
  neighborsSet = true;
}

// Where the cell is open on both sides of e (collinear points), e's edge is
// its whole bisector, made as for a single neighbour.
void TThiessen::AddNeighborVertex(TGisPolygon0* polygon, TNeighborData* e, TNeighborData* d,
                                  TNeighborData* first) {
  (void)first;
  const double angle = e->get_angle() + wux::kPi / 2;
  TNeighborData* f = e->CW_neighbor();
  const bool openBefore = e != d && !VgCalcs()->AnglesWithinPI(d->get_angle(), e->get_angle());
  const bool openAfter = e != d && !VgCalcs()->AnglesWithinPI(e->get_angle(), f->get_angle());
  TPolygon_utils u(polygon);
  auto add = [&](const TPointXY0& pt, char kind) {
    if (!polygon->AddPt(pt)) return false;
    TVertex_cw* v = u.CurrVertex();
    v->set_Angle(angle);
    if (kind != 0) u.SetRayPt(v, kind);
    return true;
  };
  if (e == d || (openBefore && openAfter)) {
    if (add(e->midPt, 2)) add(e->midPt, 1);
    return;
  }
  char kind = 0;
  const TPointXY0* pt = &e->vertexPt;
  if (openBefore) {
    kind = 2;
    pt = &f->vertexPt;
  }
  if (openAfter) kind = 1;
  add(*pt, kind);
}

void TThiessen::MakeOnePolygon(TThiessenPt* p) {
  TNeighborData* first = p->FirstNeighbor();
  if (first == nullptr) return;
  TGisPolygon cell;
  TNeighborData* d = p->LastNeighbor();
  for (TNeighborData* e = first; e != nullptr; e = e->NextNeighbor()) {
    AddNeighborVertex(&cell, e, d, first);
    d = e;
  }
  intersect->MakeIntsectPoly(&cell, boundary, true);
  auto* pieces = intersect->PolyNav();
  unsigned n = 1;
  for (TGisPolygon0* r = pieces->GetFirst(); r != nullptr; r = pieces->GetNext(r), ++n) {
    r->set_Closed(true);
    TGisPolygon0* copy = r->Copy(nullptr);
    if (polyNav->AddRec(copy, p->get_id() + "-" + stringify(n), false)) continue;
    polyNav->SetData(nullptr);
    delete copy;
  }
  intersect->ResetPolyList();
}

void TThiessen::MakePolygons(TGisPolygon0* b, bool keep) {
  boundary = b;
  if (boundary == nullptr) return;
  if (!keep) polyNav->DeleteAll();
  SetNeighbors();
  for (TThiessenPt* p = get_FirstPt(); p != nullptr; p = p->NextPt()) MakeOnePolygon(p);
}

// The walk turns at each point to the neighbour that follows the incoming
// direction clockwise; it visits each point once at most, so a walk longer
// than the list never closes.
TGisPolygon0* TThiessen::AutoBoundary(TGisPolygon0* polygon) {
  const bool made = polygon == nullptr;
  if (made) polygon = Create_GisPolygon(nullptr, true);
  polygon->DeletePts();
  SetNeighbors();
  TThiessenPt* s = get_FirstPt();
  TNeighborData* first = s != nullptr ? s->FirstNeighbor() : nullptr;
  bool closed = false;
  if (first != nullptr && first->neighborPt != nullptr) {
    const unsigned cap = dataList->GetCount();
    TThiessenPt* r = s;
    TThiessenPt* t = first->neighborPt;
    for (unsigned steps = 0; steps < cap; ++steps) {
      polygon->AddPt(*r->get_pt());
      TNeighborData* e = t->FindNeighbor(r);
      if (e == nullptr) break;
      r = t;
      t = e->CW_neighbor()->neighborPt;
      if (r == s) {
        closed = true;
        break;
      }
    }
  }
  if (!closed) {
    if (made) {
      delete polygon;
    } else {
      polygon->DeletePts();
    }
    return nullptr;
  }
  polygon->set_Closed(true);
  return polygon;
}

// ---- Factory ----------------------------------------------------------------

TThiessen0* Create_Thiessen(TMessenger0* m) {
  return new TThiessen(m != nullptr ? m : NoMessProc());
}
