#include "WuxThiessens.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "AlphanumComp.h"
#include "CalledFunction.h"
#include "PointMeasures.h"
#include "PolyIntersect.h"
#include "RingPoints.h"
#include "TPoint2D.h"
#include "TwuxList_base2.h"
#include "TwuxList_baseI.h"
#include "VertexCW.h"
#include "WuxBlockPool.h"
#include "WuxConstants.h"
#include "WuxNeverDestroyed.h"
#include "WuxNumberUtils.h"
#include "WuxPlane.h"
#include "WuxStrUtils.h"
#include "WuxVgCalcs.h"

namespace {

constexpr double kFar = 1e8;
constexpr double kZero = 1e-8;

// The cells are plane geometry: the bisectors are drawn in coordinates, so
// their distances are plane distances in long-lat mode too.
double PlaneDist(const TPointXY0& a, const TPointXY0& b) {
  return PlaneDistance(a, b);
}

double ClockFrom(const TPointXY0& base, const TPointXY0& p) {
  return wuxspatial::ClockAngle(base, p);
}

// The greatest distance from p to a vertex of its cell as its ring stands;
// kFar while the cell is open.
double RingReach(TThiessenPt* p) {
  double reach = 0.0;
  TNeighborData* first = p->FirstNeighbor();
  if (first == nullptr) return kFar;
  for (TNeighborData* e = first; e != nullptr; e = e->NextNeighbor()) {
    if (e->IsOpen()) return kFar;
    reach = std::max(reach, e->vertexDist);
  }
  return reach;
}

// The virtual table of the library's own builder, as its constructor reads
// it on the first build made.
const void* BuilderTable(const void* own = nullptr) {
  static const void* const table = own;
  return table;
}

WuxBlockPool& NeighborPool() {
  static WuxNeverDestroyed<WuxBlockPool> pool(sizeof(TNeighborData));
  return pool.get();
}

WuxBlockPool& PointPool() {
  static WuxNeverDestroyed<WuxBlockPool> pool(sizeof(TThiessenPt));
  return pool.get();
}

}  // namespace

TThiessen0::~TThiessen0() = default;

// ---- TNeighborData ----------------------------------------------------------

TNeighborData::TNeighborData(TThiessenPt* base) : basePt(base), vertexPt(infinPt()) {}

void* TNeighborData::operator new(std::size_t size) {
  return NeighborPool().Allocate(size);
}

void TNeighborData::operator delete(void* p, std::size_t size) noexcept {
  NeighborPool().Free(p, size);
}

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

void* TThiessenPt::operator new(std::size_t size) {
  return PointPool().Allocate(size);
}

void TThiessenPt::operator delete(void* p, std::size_t size) noexcept {
  PointPool().Free(p, size);
}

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
      dataList(create_TwuxListSI<TThiessenPt, TPtData0*>(nullptr, DefaultIndexCount)) {
  BuilderTable(ClassTable(this));
}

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

// The points are made in x (then y) order, the navigator's order kept among
// points at one place so that the first of them is the one taken: the list
// then grows at its end, and points near in the list lie near in memory.
// Coordinates that do not compare leave the navigator's order as it is.
void TThiessen::AddPtList(TRecordsNav0<TPtData0, std::string>* points, bool reset) {
  if (reset) Reset();
  if (points == nullptr) return;
  struct Rec {
    double x, y, value;
    std::string id;
    unsigned n;
  };
  std::vector<Rec> recs;
  bool comparable = true;
  unsigned n = 1;
  for (TPtData0* rec = points->GetFirst(); rec != nullptr; rec = points->GetNext(rec), ++n) {
    recs.push_back({rec->getX(), rec->getY(), rec->Value(), rec->ID(), n});
    comparable = comparable && !std::isnan(recs.back().x) && !std::isnan(recs.back().y);
  }
  if (comparable) {
    std::stable_sort(recs.begin(), recs.end(), [](const Rec& a, const Rec& b) {
      return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
  }
  for (const Rec& r : recs) {
    TThiessenPt* p = createDataPt(r.x, r.y, r.value);
    if (p != nullptr) p->set_id(r.id.empty() ? stringify(r.n) : r.id);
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
  return RingReach(p);
}

void TThiessen::SetGreatDist(TThiessenPt* p) {
  p->greatDist = CellReach(p);
}

namespace {

// The data points in list order, in square buckets of about two points each,
// so that a point finds the later points of a region of the plane without a
// walk along the list. A point is known by its place in the list.
class PointGrid {
 public:
  // Columns c0..c1 and rows r0..r1 of the grid.
  struct Range {
    long long c0, c1, r0, r1;
  };

  explicit PointGrid(TThiessenPt* first) {
    for (TThiessenPt* p = first; p != nullptr; p = p->NextPt()) {
      const TPointXY0& P = *p->get_pt();
      pts.push_back(p);
      xs.push_back(P.getX());
      ys.push_back(P.getY());
      x0 = std::min(x0, P.getX());
      y0 = std::min(y0, P.getY());
      x1 = std::max(x1, P.getX());
      y1 = std::max(y1, P.getY());
    }
    const std::size_t n = pts.size();
    if (n == 0) return;
    const double w = x1 - x0, h = y1 - y0;
    size = w > 0 && h > 0 ? std::sqrt(w * h * 2.0 / static_cast<double>(n))
                          : std::max(w, h) * 2.0 / static_cast<double>(n);
    if (!(size > 0) || !std::isfinite(size)) size = 1.0;
    nx = Buckets(w / size, static_cast<double>(4 * n + 1));
    ny = Buckets(h / size, static_cast<double>((4 * n + 1) / nx + 1));
    // Bucket b holds items[start[b]..start[b+1]), in list order.
    start.assign(static_cast<std::size_t>(nx * ny) + 1, 0);
    std::vector<std::size_t> bucketOf(n);
    for (std::size_t i = 0; i < n; ++i) {
      bucketOf[i] = Index(Col(xs[i]), Row(ys[i]));
      ++start[bucketOf[i] + 1];
    }
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    items.resize(n);
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < n; ++i) items[fill[bucketOf[i]]++] = i;
  }

  std::size_t Count() const { return pts.size(); }
  TThiessenPt* Pt(std::size_t i) const { return pts[i]; }
  double X(std::size_t i) const { return xs[i]; }
  double Y(std::size_t i) const { return ys[i]; }
  double Size() const { return size; }
  // The distance across the points' box: the scale of the slack of tests.
  double Span() const { return std::hypot(x1 - x0, y1 - y0); }
  // The greatest distance in y from y to a point.
  double Height(double y) const { return std::max(std::fabs(y - y0), std::fabs(y1 - y)); }

  // Calls visit(j) for every point of the buckets in columns c0..c1 (each
  // clamped to the grid) and, in each column, the rows that rows(c, xa, xb,
  // &r0, &r1) gives for column c and its x range; false from rows skips the
  // column.
  template <class Rows, class Visit>
  void Scan(long long c0, long long c1, Rows rows, Visit visit) const {
    if (pts.empty()) return;
    c0 = std::max(c0, 0LL);
    c1 = std::min(c1, nx - 1);
    for (long long c = c0; c <= c1; ++c) {
      const double xa = std::max(x0 + static_cast<double>(c) * size, x0);
      const double xb = c == nx - 1 ? x1 : std::min(x0 + static_cast<double>(c + 1) * size, x1);
      long long r0 = 0, r1 = 0;
      if (!rows(c, xa, xb, &r0, &r1)) continue;
      for (long long r = std::max(r0, 0LL); r <= std::min(r1, ny - 1); ++r) {
        const std::size_t b = Index(c, r);
        for (std::size_t k = start[b]; k < start[b + 1]; ++k) visit(items[k]);
      }
    }
  }

  // The points of the buckets at Chebyshev distance k from point i's bucket.
  template <class Visit>
  void Ring(std::size_t i, long long k, Visit visit) const {
    const long long c = Col(xs[i]), r = Row(ys[i]);
    // The end columns whole, then the end rows of the columns between.
    auto whole = [&](long long cc, double, double, long long* r0, long long* r1) {
      *r0 = r - k;
      *r1 = r + k;
      return cc == c - k || cc == c + k;
    };
    Scan(c - k, c + k, whole, visit);
    if (k == 0) return;
    for (const long long end : {r - k, r + k}) {
      auto row = [&](long long, double, double, long long* r0, long long* r1) {
        *r0 = *r1 = end;
        return true;
      };
      Scan(c - k + 1, c + k - 1, row, visit);
    }
  }

  // The box of the buckets within Chebyshev distance k of point i's bucket,
  // open on the sides where it reaches the grid's edge (no point lies
  // beyond): xa, xb, ya, yb.
  void Block(std::size_t i, long long k, double box[4]) const {
    const long long c = Col(xs[i]), r = Row(ys[i]);
    const double inf = std::numeric_limits<double>::infinity();
    box[0] = c - k <= 0 ? -inf : x0 + static_cast<double>(c - k) * size;
    box[1] = c + k >= nx - 1 ? inf : x0 + static_cast<double>(c + k + 1) * size;
    box[2] = r - k <= 0 ? -inf : y0 + static_cast<double>(r - k) * size;
    box[3] = r + k >= ny - 1 ? inf : y0 + static_cast<double>(r + k + 1) * size;
  }

  Range All() const { return {0, nx - 1, 0, ny - 1}; }
  // The buckets of the box xa..xb, ya..yb: those of every point in it.
  Range RangeOf(double xa, double xb, double ya, double yb) const {
    return {Col(xa), Col(xb), Row(ya), Row(yb)};
  }
  // Whether the box xa..xb, ya..yb holds every point.
  bool Holds(double xa, double xb, double ya, double yb) const {
    return xa <= x0 && x1 <= xb && ya <= y0 && y1 <= yb;
  }

  long long Col(double x) const { return Clamp(std::floor((x - x0) / size), nx); }
  long long Row(double y) const { return Clamp(std::floor((y - y0) / size), ny); }
  long long Cols() const { return nx; }

 private:
  std::size_t Index(long long c, long long r) const { return static_cast<std::size_t>(r * nx + c); }

  // The buckets across a span of the given number of bucket sizes, at most
  // cap; cap where the span is not finite.
  static long long Buckets(double sizes, double cap) {
    const double n = std::floor(sizes) + 1;
    return static_cast<long long>(n >= 1 && n < cap ? n : cap);
  }
  // A bucket number within 0..count-1; 0 where c is not a number.
  static long long Clamp(double c, long long count) {
    if (!(c >= 0)) return 0;
    return c >= static_cast<double>(count) ? count - 1 : static_cast<long long>(c);
  }

  std::vector<TThiessenPt*> pts;
  std::vector<double> xs, ys;
  double x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
  double size = 1.0;
  long long nx = 1, ny = 1;
  std::vector<std::size_t> start, items;
};

// Where a point may lie and still cut a cell. A point cuts the cell when it
// is nearer than the cell's own point to some place of the cell; the places
// nearer to q than to p at a vertex v form the disc about v through p, and
// along a side that runs off without end the discs grow to the half-plane
// beyond the line from p to that side's neighbour. The cell is convex, so
// its vertices' discs and those half-planes hold every point that can cut
// it. Slack widens both, so that a point on the edge of the region (as on a
// common circle) is greeted as the full greeting would.
class CutRegion {
 public:
  // What the cell of p is as its ring stands: false when it is open on more
  // than one side or has no vertex, so that any point may cut it.
  bool Take(TThiessenPt* p, double slack) {
    discs.clear();
    planes.clear();
    pt.CopyXY(*p->get_pt());
    margin = slack;
    int gaps = 0;
    TNeighborData* gap = nullptr;
    for (TNeighborData* e = p->FirstNeighbor(); e != nullptr; e = e->NextNeighbor()) {
      if (e->IsOpen()) {
        if (++gaps > 1) return false;
        gap = e;
      }
      if (e->vertexDist >= 0.0) {
        const double r = e->vertexDist * (1.0 + kRelSlack) + margin;
        discs.push_back({e->vertexPt.getX(), e->vertexPt.getY(), r});
      }
    }
    if (discs.empty()) return false;
    if (gap != nullptr) {
      planes.push_back(Direction(gap->get_angle() + wux::kPi / 2));
      planes.push_back(Direction(gap->CW_neighbor()->get_angle() - wux::kPi / 2));
    }
    return true;
  }

  // The disc about p of radius r alone.
  void TakeDisc(const TPointXY0& p, double r) {
    discs.assign(1, {p.getX(), p.getY(), r});
    planes.clear();
  }

  // Whether the region lies within the box xa, xb, ya, yb, by the slack at
  // least: a point on the box's edge may have been bucketed either side.
  bool Within(const double box[4]) const {
    if (!planes.empty()) return false;
    for (const Disc& d : discs) {
      const double r = d.r + margin;
      if (d.x - r < box[0] || d.x + r > box[1] || d.y - r < box[2] || d.y + r > box[3]) {
        return false;
      }
    }
    return true;
  }

  bool Holds(double x, double y) const {
    for (const Disc& d : discs) {
      if ((x - d.x) * (x - d.x) + (y - d.y) * (y - d.y) < d.r * d.r) return true;
    }
    for (const Plane& h : planes) {
      if ((x - pt.getX()) * h.x + (y - pt.getY()) * h.y > -margin) return true;
    }
    return false;
  }

  // Visits every point of the grid's buckets within the span that meet the
  // region, some more than once.
  template <class Visit>
  void Scan(const PointGrid& grid, const PointGrid::Range& span, Visit visit) const {
    // The rows a column gives, within the span.
    auto within = [&](long long* r0, long long* r1) {
      *r0 = std::max(*r0, span.r0);
      *r1 = std::min(*r1, span.r1);
      return *r0 <= *r1;
    };
    for (const Disc& d : discs) {
      grid.Scan(
          std::max(grid.Col(d.x - d.r), span.c0), std::min(grid.Col(d.x + d.r), span.c1),
          [&](long long, double xa, double xb, long long* r0, long long* r1) {
            const double dx = d.x < xa ? xa - d.x : d.x > xb ? d.x - xb : 0.0;
            if (dx > d.r) return false;
            const double h = std::sqrt(d.r * d.r - dx * dx);
            *r0 = grid.Row(d.y - h);
            *r1 = grid.Row(d.y + h);
            return within(r0, r1);
          },
          visit);
    }
    for (const Plane& h : planes) {
      grid.Scan(
          span.c0, span.c1,
          [&](long long, double xa, double xb, long long* r0, long long* r1) {
            // Beyond the line: (x - px) h.x + (y - py) h.y > -margin.
            const double ua = (xa - pt.getX()) * h.x, ub = (xb - pt.getX()) * h.x;
            if (std::fabs(h.y) < kZero) {
              // A line near upright: rows are not worth finding, but the
              // column is passed by only when no height brings it over.
              const double rise = std::fabs(h.y) * grid.Height(pt.getY());
              if (std::max(ua, ub) + rise <= -margin) return false;
              *r0 = 0;
              *r1 = std::numeric_limits<long long>::max() / 2;
              return within(r0, r1);
            }
            const double ya = pt.getY() + (-margin - ua) / h.y;
            const double yb = pt.getY() + (-margin - ub) / h.y;
            if (h.y > 0) {
              *r0 = grid.Row(std::min(ya, yb));
              *r1 = std::numeric_limits<long long>::max() / 2;
            } else {
              *r0 = 0;
              *r1 = grid.Row(std::max(ya, yb));
            }
            return within(r0, r1);
          },
          visit);
    }
  }

 private:
  struct Disc {
    double x, y, r;
  };
  struct Plane {
    double x, y;
  };
  static constexpr double kRelSlack = 1e-7;

  // The coordinate direction of a clock angle under the flip-y setting.
  static Plane Direction(double a) {
    return {std::sin(a), TPoint2D::flipy ? std::cos(a) : -std::cos(a)};
  }

  TPointXY pt;
  double margin = 0.0;
  std::vector<Disc> discs;
  std::vector<Plane> planes;
};

// One sweep of the net: the later points a point greets, found through the
// grid, greeted nearest first.
class CellSweep {
 public:
  explicit CellSweep(TThiessenPt* first) : grid(first), seen(grid.Count(), 0) {
    slack = grid.Span() * 1e-9 + kZero;
  }

  // Greets every later point that can cut point i's cell: the rings of
  // buckets about it until the cell closes, then the points of the region
  // that can still cut it.
  void Run(std::size_t i) {
    TThiessenPt* p = grid.Pt(i);
    index = i;
    reach = std::min(p->greatDist, RingReach(p));
    for (long long k = 0; k <= kNearRings; ++k) {
      grid.Ring(i, k, [&](std::size_t j) {
        if (Unmet(j)) Meet(j);
      });
      GreetMet();
      if (reach >= kFar || k == 0) continue;
      // Every point that can cut the cell lies in the buckets greeted.
      double box[4];
      grid.Block(i, k, box);
      if (region.Take(p, slack) && region.Within(box)) return;
      break;
    }
    const bool bounded = region.Take(p, slack);
    if (!bounded && reach < kFar) region.TakeDisc(*p->get_pt(), 2 * reach + slack);
    if (bounded || reach < kFar) {
      MeetRegion();
      return;
    }
    for (std::size_t j = i + 1; j < grid.Count(); ++j) {
      if (Unmet(j)) Meet(j);
    }
    GreetMet();
  }

 private:
  static constexpr long long kNearRings = 8;
  static constexpr int kMaxRounds = 64;

  // Greets the points of the region nearest first, meeting them in discs
  // about the point that double in size, each greeted before the next is
  // met: that is the order of greeting them all at once, and the greeting
  // stops as soon. The points of a far-reaching region that lie beyond
  // twice the reach the cell closes to are never met.
  void MeetRegion() {
    const double px = grid.X(index), py = grid.Y(index);
    const bool finite = std::isfinite(px) && std::isfinite(py);
    double half = 4 * grid.Size();
    for (int round = 0;; ++round, half *= 2) {
      const bool last =
          !finite || round >= kMaxRounds || grid.Holds(px - half, px + half, py - half, py + half);
      const PointGrid::Range span =
          last ? grid.All() : grid.RangeOf(px - half, px + half, py - half, py + half);
      const double r2 = half * half;
      region.Scan(grid, span, [&](std::size_t j) {
        if (j <= index) return;
        const double dx = grid.X(j) - px, dy = grid.Y(j) - py;
        if (!last && !(dx * dx + dy * dy < r2)) return;
        if (Unmet(j) && region.Holds(grid.X(j), grid.Y(j))) Meet(j);
      });
      if (GreetMet() || last) return;
      // Every point still unmet lies half away at least.
      if (2 * reach - half * (1.0 - 1e-9) <= kZero) return;
    }
  }

  // Whether j is a later point not met yet in this sweep; it counts as met
  // from then on.
  bool Unmet(std::size_t j) {
    if (j <= index || seen[j] == index + 1) return false;
    seen[j] = index + 1;
    return true;
  }

  void Meet(std::size_t j) {
    const double dx = grid.X(j) - grid.X(index), dy = grid.Y(j) - grid.Y(index);
    met.emplace_back(dx * dx + dy * dy, j);
  }

  // True when it stopped at a point too far to cut the cell.
  bool GreetMet() {
    std::sort(met.begin(), met.end());
    TThiessenPt* p = grid.Pt(index);
    bool known = false;
    bool far = false;
    for (const auto& m : met) {
      if (2 * reach - std::sqrt(m.first) <= kZero) {
        far = true;
        break;
      }
      // A closed cell passes by the points that cannot cut it.
      if (!known && reach < kFar) known = cell.Take(p, slack);
      if (known && !cell.Holds(grid.X(m.second), grid.Y(m.second))) continue;
      p->GreetNeighbor(grid.Pt(m.second));
      known = false;
      reach = std::min(reach, RingReach(p));
    }
    met.clear();
    return far;
  }

  PointGrid grid;
  CutRegion region, cell;
  std::vector<std::size_t> seen;
  std::vector<std::pair<double, std::size_t>> met;
  std::size_t index = 0;
  double reach = kFar;
  double slack = kZero;
};

}  // namespace

// Each point greets the later points that can cut its cell, nearest first:
// those of the buckets about it until the cell closes, then those of the
// region where a point can still cut the cell as it stands (the discs about
// its vertices through the point, and beyond the lines to the neighbours of
// a side that runs off without end). A cell open on more sides greets every
// later point. The reach bounds every greeting as the cell closes, and is
// bounded by what the last build left. The rings are those of a sweep that
// greets every later point: the net does not depend on the order of
// greeting, and a point that cannot cut a cell leaves its ring as it is.
void TThiessen::SetNeighbors() {
  if (neighborsSet) return;
  CellSweep sweep(get_FirstPt());
  std::size_t i = 0;
  for (TThiessenPt* p = get_FirstPt(); p != nullptr; p = p->NextPt(), ++i) {
    sweep.Run(i);
    p->NotifyNeighbors();
    SetGreatDist(p);
  }
  neighborsSet = true;
}

// ---- Cells clear of the boundary --------------------------------------------

namespace {

struct Box {
  double x0, y0, x1, y1;

  Box Grown(double d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
  bool Meets(const Box& b) const { return x0 <= b.x1 && b.x0 <= x1 && y0 <= b.y1 && b.y0 <= y1; }
};

Box BoxOf(const TPointXY& p, const TPointXY& q) {
  return {std::min(p.getX(), q.getX()), std::min(p.getY(), q.getY()), std::max(p.getX(), q.getX()),
          std::max(p.getY(), q.getY())};
}

Box BoundsOf(const std::vector<TPointXY>& ring) {
  Box b = BoxOf(ring[0], ring[0]);
  for (const TPointXY& p : ring) {
    b = {std::min(b.x0, p.getX()), std::min(b.y0, p.getY()), std::max(b.x1, p.getX()),
         std::max(b.y1, p.getY())};
  }
  return b;
}

// Whether the side from p to q runs through the box (its edge included).
bool SideMeetsBox(const TPointXY& p, const TPointXY& q, const Box& b) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = q.getX() - p.getX(), dy = q.getY() - p.getY();
  const double along[] = {-dx, dx, -dy, dy};
  const double room[] = {p.getX() - b.x0, b.x1 - p.getX(), p.getY() - b.y0, b.y1 - p.getY()};
  for (int k = 0; k < 4; ++k) {
    if (along[k] == 0.0) {
      if (room[k] < 0.0) return false;
      continue;
    }
    const double t = room[k] / along[k];
    if (along[k] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

// The squared distances, which the tests of every cell compare.
double Dist2(const TPointXY& p, const TPointXY& q) {
  const double dx = q.getX() - p.getX(), dy = q.getY() - p.getY();
  return dx * dx + dy * dy;
}

double SideDist2(const TPointXY& p, const TPointXY& q, const TPointXY& x) {
  const double dx = q.getX() - p.getX(), dy = q.getY() - p.getY();
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0.0 ? ((x.getX() - p.getX()) * dx + (x.getY() - p.getY()) * dy) / len2 : 0.0;
  t = std::min(1.0, std::max(0.0, t));
  const double ex = x.getX() - p.getX() - t * dx, ey = x.getY() - p.getY() - t * dy;
  return ex * ex + ey * ey;
}

bool Finite(const std::vector<TPointXY>& ring) {
  return std::all_of(ring.begin(), ring.end(), [](const TPointXY& p) {
    return std::isfinite(p.getX()) && std::isfinite(p.getY());
  });
}

double LongestSide(const std::vector<TPointXY>& ring) {
  double longest = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    longest = std::max(longest, Dist2(ring[i], ring[(i + 1) % ring.size()]));
  }
  return std::sqrt(longest);
}

// Whether every vertex lies at least d from its neighbours and from every
// side it does not end or begin: a ring the engine's touch test passes by.
bool ClearOfItself(const std::vector<TPointXY>& ring, double d) {
  const std::size_t n = ring.size();
  const double d2 = d * d;
  for (std::size_t k = 0; k < n; ++k) {
    if (Dist2(ring[k], ring[(k + 1) % n]) < d2) return false;
    for (std::size_t i = 0; i < n; ++i) {
      if (i == k || (i + 1) % n == k) continue;
      if (SideDist2(ring[i], ring[(i + 1) % n], ring[k]) < d2) return false;
    }
  }
  return true;
}

}  // namespace

// The boundary's sides in square buckets, to find the cells that lie clear
// inside the boundary. The engine finds no crossing of such a cell, judges
// it by its first vertex and keeps its outline cleaned: that is done here
// without the engine. A cell comes too near the boundary within a margin
// wider than every tolerance of the engine's tests, the slack its on-side
// test allows along long sides included; the engine cuts those. Only a
// plain closed ring in the plane that keeps clear of itself is taken.
class TThiessen::BoundarySides {
 public:
  explicit BoundarySides(TGisPolygon0* b) : boundary(b) {
    tol = std::max(TPoint2D::get_distTolerance(true), TPoint2D::get_distTolerance(false));
    ring = wuxspatial::RingPoints(b);
    const std::size_t n = ring.size();
    usable = !TPoint2D::get_longlat() && b->Closed() && !b->HasRayPt() &&
             b->ExcludePolys()->get_Count() == 0 && n >= 3 && Finite(ring);
    if (!usable) return;
    longest = LongestSide(ring);
    extent = BoundsOf(ring);
    size = std::max(extent.x1 - extent.x0, extent.y1 - extent.y0) /
           std::max(1.0, std::ceil(std::sqrt(static_cast<double>(n))));
    if (!std::isfinite(size)) {
      usable = false;
      return;
    }
    if (!(size > 0.0)) size = 1.0;
    cols = Bucket(extent.x1, extent.x0, kMaxBuckets) + 1;
    rows = Bucket(extent.y1, extent.y0, kMaxBuckets) + 1;
    buckets.assign(static_cast<std::size_t>(cols * rows), {});
    // Long slanted sides pass through many buckets: past a few entries a
    // vertex, the engine cuts every cell.
    std::size_t entries = 0;
    for (std::size_t i = 0; i < n && usable; ++i) {
      Visit(BoxOf(ring[i], ring[(i + 1) % n]), [&](std::vector<std::size_t>& bucket) {
        bucket.push_back(i);
        usable = ++entries <= 8 * n + 1024;
        return !usable;
      });
    }
    usable = usable && ClearOfItself(Kept(), 16.0 * tol);
  }

  // False, the cell untouched, when the engine must cut the cell; else out
  // holds the cut (the cell cleaned on the way), null where the cell lies
  // outside the boundary.
  bool Cut(TGisPolygon0* cell, std::unique_ptr<TGisPolygon0>* out) {
    out->reset();
    if (!usable || cell->HasRayPt()) return false;
    const std::vector<TPointXY> pts = wuxspatial::RingPoints(cell);
    if (pts.size() < 3 || !Finite(pts)) return false;
    if (!ClearOfItself(pts, 16.0 * tol)) return false;
    const double margin = Margin(LongestSide(pts));
    const Box near = BoundsOf(pts).Grown(margin);
    if (!near.Meets(extent)) return false;
    if (Visit(near, [&](const std::vector<std::size_t>& bucket) {
          return std::any_of(bucket.begin(), bucket.end(), [&](std::size_t i) {
            return SideMeetsBox(ring[i], ring[(i + 1) % ring.size()], near);
          });
        })) {
      return false;
    }
    // The engine turns the boundary clockwise and clears its marks before
    // the first containment test; both stay so.
    if (!prepared) {
      TPolygon_utils(boundary).MakeClockwise();
      TVertexNav_utils(boundary->PtNavCW()).ResetUsed();
      prepared = true;
    }
    if (!TPolygon_utils(boundary).ContainsPt(pts[0])) return true;
    // The engine cleans a plain copy of the cell's outline and keeps a copy
    // of that: the cell, a plain polygon of its own, is cleaned in its place.
    cell->CleanVertices(-1.0);
    TPolygon_utils(cell).CheckWrapAround();
    if (cell->PtNavCW()->get_Count() < 3) return true;
    cell->set_Closed(true);
    out->reset(cell->Copy(nullptr));
    return true;
  }

 private:
  // Wider than the tolerance and than the distance within which the
  // on-side test, which compares lengths, holds a point off a side as long
  // as the longest side of either ring. The touch test itself measures
  // true distances: a ring 16 tolerances clear of itself passes it.
  double Margin(double cellSide) const {
    return 16.0 * tol + 4.0 * std::sqrt(tol * (longest + cellSide));
  }

  // The ring as the touch test reads it: a point repeated in a row dropped.
  std::vector<TPointXY> Kept() const {
    const double t = TPoint2D::get_distTolerance(true);
    std::vector<TPointXY> kept;
    for (const TPointXY& p : ring) {
      if (kept.empty() || PlaneDist(kept.back(), p) >= t) kept.push_back(p);
    }
    while (kept.size() > 1 && PlaneDist(kept.front(), kept.back()) < t) kept.pop_back();
    return kept;
  }

  // The bucket of v along an axis from v0, within 0..count-1.
  long long Bucket(double v, double v0, long long count) const {
    const double c = std::floor((v - v0) / size);
    if (!(c >= 0.0)) return 0;
    return c >= static_cast<double>(count) ? count - 1 : static_cast<long long>(c);
  }

  // Calls visit with each bucket the box meets until visit gives true.
  template <class F>
  bool Visit(const Box& b, F visit) {
    const long long c0 = Bucket(b.x0, extent.x0, cols), c1 = Bucket(b.x1, extent.x0, cols);
    const long long r0 = Bucket(b.y0, extent.y0, rows), r1 = Bucket(b.y1, extent.y0, rows);
    for (long long r = r0; r <= r1; ++r) {
      for (long long c = c0; c <= c1; ++c) {
        if (visit(buckets[static_cast<std::size_t>(r * cols + c)])) return true;
      }
    }
    return false;
  }

  static constexpr long long kMaxBuckets = 1 << 16;

  TGisPolygon0* boundary;
  std::vector<TPointXY> ring;
  bool usable = false;
  bool prepared = false;
  double tol = 0.0;
  double longest = 0.0;
  Box extent{0, 0, 0, 0};
  double size = 1.0;
  long long cols = 1, rows = 1;
  std::vector<std::vector<std::size_t>> buckets;
};

namespace {

// A vertex a ring entry adds to its point's cell: its place, clock angle
// and ray code, and whether it is added only where the vertex before it
// was.
struct CellStep {
  double x, y, angle;
  char kind;
  bool afterAdded;
};

// The vertices of entry e, d the entry before it in the ring. Where the
// cell is open on both sides of e (collinear points), e's edge is its whole
// bisector, made as for a single neighbour: two vertices at its middle.
std::size_t EntrySteps(TNeighborData* e, TNeighborData* d, CellStep out[2]) {
  const double angle = e->get_angle() + wux::kPi / 2;
  TNeighborData* f = e->CW_neighbor();
  const bool openBefore = e != d && !VgCalcs()->AnglesWithinPI(d->get_angle(), e->get_angle());
  const bool openAfter = e != d && !VgCalcs()->AnglesWithinPI(e->get_angle(), f->get_angle());
  if (e == d || (openBefore && openAfter)) {
    out[0] = {e->midPt.getX(), e->midPt.getY(), angle, 2, false};
    out[1] = {e->midPt.getX(), e->midPt.getY(), angle, 1, true};
    return 2;
  }
  char kind = 0;
  const TPointXY0* pt = &e->vertexPt;
  if (openBefore) {
    kind = 2;
    pt = &f->vertexPt;
  }
  if (openAfter) kind = 1;
  out[0] = {pt->getX(), pt->getY(), angle, kind, false};
  return 1;
}

void AddSteps(TGisPolygon0* polygon, const CellStep* steps, std::size_t count) {
  TPolygon_utils u(polygon);
  bool added = false;
  for (std::size_t k = 0; k < count; ++k) {
    const CellStep& s = steps[k];
    if (s.afterAdded && !added) continue;
    added = polygon->AddPt(TPointXY(s.x, s.y));
    if (!added) continue;
    TVertex_cw* v = u.CurrVertex();
    v->set_Angle(s.angle);
    if (s.kind != 0) u.SetRayPt(v, s.kind);
  }
}

}  // namespace

// The points in list order with their ids, which order the making of the
// cells, and, where the builder's own steps make the cells, every cell's
// vertices traced beforehand in list order, where the points' rings lie
// together in memory: making a cell in id order then reads one place.
class TThiessen::TracedCells {
 public:
  TracedCells(TThiessenPt* head, bool trace) : traced(trace) {
    for (TThiessenPt* p = head; p != nullptr; p = p->NextPt()) {
      Item item{p->get_id(), p, steps.size(), 0};
      if (traced) {
        TNeighborData* d = p->LastNeighbor();
        for (TNeighborData* e = p->FirstNeighbor(); e != nullptr; e = e->NextNeighbor()) {
          CellStep s[2];
          const std::size_t n = EntrySteps(e, d, s);
          steps.insert(steps.end(), s, s + n);
          d = e;
        }
      }
      item.end = steps.size();
      items.push_back(std::move(item));
    }
  }

  std::size_t Count() const { return items.size(); }
  TThiessenPt* Pt(std::size_t i) const { return items[i].pt; }
  const std::string& Id(std::size_t i) const { return items[i].id; }

  // Whether point i is p and its cell was traced here.
  bool Holds(std::size_t i, TThiessenPt* p) const {
    return traced && i < items.size() && items[i].pt == p;
  }

  // Point i's cell into cell, as TraceCell makes it; false, the cell
  // untouched, when the point has no neighbour.
  bool Trace(std::size_t i, TGisPolygon0* cell) const {
    const Item& item = items[i];
    if (item.first == item.end) return false;
    AddSteps(cell, &steps[item.first], item.end - item.first);
    return true;
  }

 private:
  struct Item {
    std::string id;
    TThiessenPt* pt;
    std::size_t first, end;
  };

  bool traced;
  std::vector<Item> items;
  std::vector<CellStep> steps;
};

void TThiessen::AddNeighborVertex(TGisPolygon0* polygon, TNeighborData* e, TNeighborData* d,
                                  TNeighborData* first) {
  (void)first;
  CellStep s[2];
  AddSteps(polygon, s, EntrySteps(e, d, s));
}

bool TThiessen::TraceCell(TThiessenPt* p, TGisPolygon0* cell) {
  TNeighborData* first = p->FirstNeighbor();
  if (first == nullptr) return false;
  TNeighborData* d = p->LastNeighbor();
  for (TNeighborData* e = first; e != nullptr; e = e->NextNeighbor()) {
    AddNeighborVertex(cell, e, d, first);
    d = e;
  }
  return true;
}

void TThiessen::MakeOnePolygon(TThiessenPt* p) {
  TGisPolygon cell;
  const bool held = traced != nullptr && gathering && traced->Holds(making, p);
  if (held ? !traced->Trace(making, &cell) : !TraceCell(p, &cell)) return;
  std::vector<std::unique_ptr<TGisPolygon0>> pieces;
  std::unique_ptr<TGisPolygon0> whole;
  if (sides != nullptr && p != lastMade && sides->Cut(&cell, &whole)) {
    if (whole) pieces.push_back(std::move(whole));
  } else {
    intersect->MakeIntsectPoly(&cell, boundary, true);
    auto* cut = intersect->PolyNav();
    for (TGisPolygon0* r = cut->GetFirst(); r != nullptr; r = cut->GetNext(r)) {
      r->set_Closed(true);
      pieces.emplace_back(r->Copy(nullptr));
    }
    intersect->ResetPolyList();
  }
  unsigned n = 1;
  for (auto& piece : pieces) {
    std::string key = (held ? traced->Id(making) : p->get_id()) + "-" + stringify(n++);
    if (gathering) {
      gathered.push_back({std::move(key), making, std::move(piece)});
    } else {
      AddCell(key, std::move(piece));
    }
  }
}

void TThiessen::AddCell(const std::string& key, std::unique_ptr<TGisPolygon0> cell) {
  if (polyNav->AddRec(cell.get(), key, false)) {
    cell.release();
    return;
  }
  polyNav->SetData(nullptr);
}

// The navigator orders its keys as the cells' key class does (natural
// order, case folded). Cells whose keys it holds equal go in in the order of
// their points in the list, so that the first is the one kept, as when each
// is added as it is made in list order.
// Made in id order, they mostly come in that order already.
void TThiessen::AddGathered() {
  auto before = [](const Gathered& a, const Gathered& b) {
    const int order = alphanumcomp_nocase(a.key.c_str(), b.key.c_str());
    return order == 1 || (order == 0 && a.point < b.point);
  };
  if (!std::is_sorted(gathered.begin(), gathered.end(), before)) {
    std::stable_sort(gathered.begin(), gathered.end(), before);
  }
  for (Gathered& g : gathered) AddCell(g.key, std::move(g.cell));
  gathered.clear();
}

void TThiessen::MakePolygons(TGisPolygon0* b, bool keep) {
  boundary = b;
  if (boundary == nullptr) return;
  if (!keep) polyNav->DeleteAll();
  SetNeighbors();
  BoundarySides clear(boundary);
  struct Lend {
    BoundarySides*& to;
    ~Lend() { to = nullptr; }
  } lend{sides = &clear};
  // A class of an application's that makes its cells or their vertices
  // itself is asked for each as before.
  const void* table = ClassTable(this);
  TracedCells cells(get_FirstPt(),
                    TablesCallSame(table, BuilderTable(), &TThiessen::MakeOnePolygon) &&
                        TablesCallSame(table, BuilderTable(), &TThiessen::AddNeighborVertex));
  struct LendCells {
    TracedCells*& to;
    ~LendCells() { to = nullptr; }
  } lendCells{traced = &cells};
  // The cells are made in the order of their points' ids, so that they lie
  // in memory about as the navigator walks them.
  std::vector<std::size_t> order(cells.Count());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return alphanumcomp_nocase(cells.Id(a).c_str(), cells.Id(b).c_str()) == 1;
  });
  lastMade = order.empty() ? nullptr : cells.Pt(order.back());
  gathering = true;
  for (const std::size_t i : order) {
    making = i;
    MakeOnePolygon(cells.Pt(i));
  }
  gathering = false;
  lastMade = nullptr;
  AddGathered();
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
