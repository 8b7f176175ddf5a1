/*
 * Implements the GIS polygon: a closed poly-line whose ring is a navigator of TVertex_cw vertices,
 * plus a chain of holes held by the polygon's list node. The poly-line base sees the ring through
 * a forwarding view that refuses any other vertex type. Holes are reached through one process-wide
 * navigator over a many-chain list. ExcludNav re-targets that navigator at the asking polygon's
 * chain, so loops that call into holes first copy the hole list (CollectHoles). Area, perimeter
 * and triangles are cached and dropped by ResetExtents, and each measure combines the outer ring
 * with every hole. The node and the polygon clear each other's back pointer before one deletes the
 * other.
 */
#include "PolygonFuncs.h"

#include <cmath>
#include <utility>
#include <vector>

#include "TPoint2D.h"
#include "Triangulate.h"
#include "TwuxList_base2.h"
#include "WuxFreeKey.h"
#include "WuxNeverDestroyed.h"
#include "WuxSpatial_Intf.h"
#include "WuxStrUtils.h"

namespace {

// The poly-line's view of a clockwise vertex navigator: every operation goes
// to that navigator; a vertex handed in that is not a TVertex_cw is refused
// (or found nowhere), so the ring holds working vertices only.
class TVertexNavCW_plain : public TRecordsNav0<TVertex0, TVertex0*> {
 public:
  // nav is borrowed: this view has no destructor of its own, so it never deletes or empties the
  // navigator it forwards to.
  explicit TVertexNavCW_plain(TRecordsNav0<TVertex_cw, TVertex_cw*>* n) : nav(n) {}

  bool AddRec(TVertex0* record, TVertex0* key, bool replace) override {
    // In gives null for a record that is not a TVertex_cw, so the add fails here instead of
    // handing null on; a foreign key likewise arrives at nav as null.
    TVertex_cw* v = In(record);
    return v != nullptr && nav->AddRec(v, In(key), replace);
  }
  bool DeleteAll() override { return nav->DeleteAll(); }
  bool DeleteOne(TVertex0* key, bool keep) override {
    TVertex_cw* v = In(key);
    return v != nullptr && nav->DeleteOne(v, keep);
  }
  bool DeleteCount(unsigned start, unsigned count) override {
    return nav->DeleteCount(start, count);
  }
  TVertex0* GetFirst() override { return nav->GetFirst(); }
  TVertex0* GetNext(TVertex0* record) override { return nav->GetNext(In(record)); }
  TVertex0* GetLast() override { return nav->GetLast(); }
  TVertex0* GetPrev(TVertex0* record) override { return nav->GetPrev(In(record)); }
  bool GetRec(TVertex0* key, TVertex0** found) override {
    // A local of the derived type is needed because a TVertex_cw** cannot be passed where
    // TVertex0** is expected; *found receives null when nav sets nothing.
    TVertex_cw* hit = nullptr;
    const bool ok = nav->GetRec(In(key), &hit);
    if (found != nullptr) *found = hit;
    return ok;
  }
  TVertex0* GetItem(unsigned n) override { return nav->GetItem(n); }
  unsigned get_Count() override { return nav->get_Count(); }
  TVertex0* DefaultRec() override { return nav->DefaultRec(); }
  void set_DefaultRec(TVertex0* record) override { nav->set_DefaultRec(In(record)); }
  bool Push(TVertex0* record) override {
    TVertex_cw* v = In(record);
    return v != nullptr && nav->Push(v);
  }
  TVertex0* Pop() override { return nav->Pop(); }
  bool Insert(TVertex0* record, unsigned pos) override {
    TVertex_cw* v = In(record);
    return v != nullptr && nav->Insert(v, pos);
  }
  bool InsertNav(TRecordsNav0_min<TVertex0, TVertex0*>* other, unsigned pos) override {
    // Runs through this view rather than the wrapped navigator because other is typed on TVertex0,
    // not TVertex_cw.
    return InsertPopped<TVertex0, TVertex0*>(this, other, pos);
  }

  bool DataExists() override { return nav->DataExists(); }
  bool GotoFirst() override { return nav->GotoFirst(); }
  bool GotoLast() override { return nav->GotoLast(); }
  bool GotoNext() override { return nav->GotoNext(); }
  bool GotoPrev() override { return nav->GotoPrev(); }
  bool GotoRec(TVertex0* key) override { return nav->GotoRec(In(key)); }
  bool GotoNear(TVertex0* key) override { return nav->GotoNear(In(key)); }
  bool AtFirst() override { return nav->AtFirst(); }
  bool AtLast() override { return nav->AtLast(); }
  unsigned get_RecNum() override { return nav->get_RecNum(); }
  TVertex0* GetKey() override { return nav->GetKey(); }
  keycomp_result KeyComp(TVertex0* key) override { return nav->KeyComp(In(key)); }
  TVertex0* SetOrGetKey(TVertex0* key) override { return nav->SetOrGetKey(In(key)); }
  TVertex0* GetData() override { return nav->GetData(); }
  bool SetData(TVertex0* record) override { return nav->SetData(In(record)); }
  unsigned GetPosition(TVertex0* record) override { return nav->GetPosition(In(record)); }
  bool GotoPosition(unsigned n) override { return nav->GotoPosition(n); }
  bool NewData_nokey(TVertex0* record) override {
    TVertex_cw* v = In(record);
    return v != nullptr && nav->NewData_nokey(v);
  }
  bool KeyError() override { return nav->KeyError(); }
  bool KeyUsed(TVertex0* key) override { return nav->KeyUsed(In(key)); }
  void AddNotify(TNavNotify0* observer) override { nav->AddNotify(observer); }
  void RemoveNotify(TNavNotify0* observer) override { nav->RemoveNotify(observer); }

 private:
  // dynamic_cast yields null both for a null pointer and for a vertex of another type; that null
  // is what the refusing methods test.
  static TVertex_cw* In(TVertex0* v) { return dynamic_cast<TVertex_cw*>(v); }

  TRecordsNav0<TVertex_cw, TVertex_cw*>* nav;
};

// The shared hole navigator: one navigator over a many-chain list whose chain
// is whatever the owner access points at. The owner access's own chain stays
// empty; it is where the access points while no polygon is asked.
struct HoleNavigator {
  TwuxOwnerGet<TwuxGisPolygon> ownerGet;
  // The access's owner taken before any re-targeting; the node destructor restores it when the
  // chain being deleted is the one pointed at.
  TwuxOwner<TwuxGisPolygon>* idle;
  TwuxListM<TwuxGisPolygon, std::string>* list;
  TRecordsNav0<TGisPolygon0, std::string>* nav;

  // Members initialise in declaration order, so idle is read from ownerGet before the list and
  // navigator are built on it.
  HoleNavigator()
      : idle(ownerGet.GetOwner()),
        list(create_TwuxListM<TwuxGisPolygon, std::string>(&ownerGet)),
        nav(Create_PolyNav2(list, true)) {}
};

HoleNavigator& Holes() {
  // WuxNeverDestroyed keeps the navigator alive through static destruction, so a node destroyed
  // late still reaches it.
  static WuxNeverDestroyed<HoleNavigator> holes;
  return holes.get();
}

// The holes of a chain, read once, so that work on each (which may walk its
// own holes and so re-target the shared navigator) visits each exactly once.
std::vector<TGisPolygon*> CollectHoles(TGisPolygon* polygon) {
  std::vector<TGisPolygon*> holes;
  auto* nav = polygon->ExcludNav();
  for (TGisPolygon0* h = nav->GetFirst(); h != nullptr; h = nav->GetNext(h)) {
    // GisPolygon() gives the implementation, so callers can use TGisPolygon-only methods on each
    // hole.
    holes.push_back(h->GisPolygon());
  }
  return holes;
}

}  // namespace

// ---- TGisPolygon0 -----------------------------------------------------------

TwuxGisPolygon* TGisPolygon0::WrapPtr() {
  // TGisPolygon::WrapPtr is a separate virtual, not an override of this non-virtual method; calls
  // through the interface are forwarded here.
  return GisPolygon()->WrapPtr();
}

// ---- Construction -----------------------------------------------------------

TGisPolygon::TGisPolygon() : TGisPolygon(Create_VertexNavCW(), true) {}

// TMultiLine is a virtual base built here with the plain view and no ownership; plainNav then
// takes that same view (PtNav) and frees it with the polygon.
TGisPolygon::TGisPolygon(TRecordsNav0<TVertex_cw, TVertex_cw*>* nav, bool own)
    : TMultiLine(PlainNav(nav), false),
      node(new TwuxGisPolygon(this)),
      navCW(nav),
      ownsNavCW(own),
      plainNav(TMultiLine::PtNav()) {
  set_Closed(true);
  owner = nullptr;
  // Reset reaches DeletePts, which calls DeleteAll on the view, so a navigator handed in is
  // emptied of any vertices it held.
  Reset(false);
}

// A polygon deleted outside any chain takes its node (and so its holes)
// along; one deleted while linked leaves its node, empty, to the list.
TGisPolygon::~TGisPolygon() {
  if (node != nullptr) {
    // Cleared first so that deleting the node does not delete this polygon a second time.
    node->polygon = nullptr;
    // A linked node stays in its list with a null polygon.
    if (!node->inList()) delete node;
  }
  if (ownsNavCW && navCW != nullptr) {
    // Emptied before deletion; a borrowed navigator is left as it is.
    navCW->DeleteAll();
    delete navCW;
  }
}

TRecordsNav0<TVertex0, TVertex0*>* TGisPolygon::PlainNav(
    TRecordsNav0<TVertex_cw, TVertex_cw*>* nav) {
  // The caller owns the returned view.
  return new TVertexNavCW_plain(nav);
}

TGisPolygon& defPolygon() {
  static WuxNeverDestroyed<TGisPolygon> polygon;
  return polygon.get();
}

// Ignores both arguments.
bool ShowGisPolygon_null(TwuxGisPolygon*, int) {
  return true;
}

// ---- Poly-line overrides ----------------------------------------------------

TVertex0* TGisPolygon::Create_Vertex(TPointXY0* pt, bool owns) {
  // A TVertex_cw, so the plain view accepts the vertex.
  return new TVertex_cw(pt, owns);
}

void TGisPolygon::set_Point(unsigned pos, const TPointXY0& p) {
  TMultiLine::set_Point(pos, p);
  TPointXY0* pt = CurrVertex()->getPt();
  if (pt != nullptr && pt->IsShared()) TPolygon_utils(this).ResetPolysSharingVertex(pt);
}

void TGisPolygon::ResetExtents() {
  TMultiLine::ResetExtents();
  // Zero is the "not computed" mark: CalcArea recomputes while area is at most 1e-8, CalcPerimeter
  // while perimeter is at most 0.
  area = 0.0;
  perimeter = 0.0;
  DropTriangles();
}

TCadRect0* TGisPolygon::GetExtents() {
  if (!rayFlag) return TMultiLine::GetExtents();
  // A copy, so that no caller writes into the process-wide rectangle.
  if (rayExtents == nullptr) rayExtents = std::make_unique<TCadRect>();
  *rayExtents = infinRect();
  // The same pointer on every call, reset each time, so anything an earlier caller wrote into it
  // is overwritten.
  return rayExtents.get();
}

int TGisPolygon::CleanVertices(double tol) {
  // For example, tol 0 becomes the distance tolerance, and the holes are cleaned with that same
  // value; removed sums the counts of ring and holes.
  if (tol < 1e-8) tol = TPoint2D::get_distTolerance(false);
  int removed = TMultiLine::CleanVertices(tol);
  for (TGisPolygon* hole : CollectHoles(this)) removed += hole->CleanVertices(tol);
  return removed;
}

// ---- Plain accessors --------------------------------------------------------

bool TGisPolygon::HasRayPt() {
  return rayFlag;
}

void TGisPolygon::SetRayPt(bool on) {
  rayFlag = on;
}

TGisPolygon* TGisPolygon::GisPolygon() {
  return this;
}

std::string TGisPolygon::PolyID() {
  return WrapPtr()->PolyID();
}

void TGisPolygon::set_PolyID(std::string id) {
  WrapPtr()->set_PolyID(std::move(id));
}

TRecordsNav0<TVertex_cw, TVertex_cw*>* TGisPolygon::PtNavCW() {
  return navCW;
}

TRecordsNav0<TGisPolygon0, std::string>* TGisPolygon::ExcludePolys() {
  return ExcludNav();
}

void TGisPolygon::SetCW(bool cw) {
  // The triangles survive only when the orientation was already known and unchanged; calling
  // SetCW(true) twice keeps them after the first call.
  if (clockwise != cw || !clockwiseKnown) DropTriangles();
  clockwise = cw;
  clockwiseKnown = true;
}

void TGisPolygon::ResetCW() {
  if (clockwiseKnown) DropTriangles();
  clockwiseKnown = false;
}

bool TGisPolygon::CWSet() {
  // Not a pure query: a polygon with a ray vertex is marked clockwise here.
  if (rayFlag) SetCW(true);
  return clockwiseKnown;
}

bool TGisPolygon::IsCW() {
  return clockwise;
}

void TGisPolygon::set_Centroid(const TPointXY0& c) {
  centroid.CopyXY(c);
}

void TGisPolygon::set_Area(double a) {
  area = a;
}

void TGisPolygon::set_Perimeter(double p) {
  perimeter = p;
}

double TGisPolygon::Value() {
  return value;
}

void TGisPolygon::set_Value(double v) {
  value = v;
}

void TGisPolygon::incr_Value(double d) {
  value += d;
}

void TGisPolygon::set_Parent(std::string name, int index) {
  // Only indices 1 and 2 are stored; others are ignored, and Parent returns empty for them.
  if (index != 1 && index != 2) return;
  if (lineage == nullptr) {
    // An empty name allocates nothing, but once lineage exists an empty name overwrites the stored
    // one.
    if (name.empty()) return;
    lineage = std::make_unique<Lineage>();
  }
  (index == 1 ? lineage->parent1 : lineage->parent2) = std::move(name);
}

std::string TGisPolygon::Parent(int index) {
  if (lineage == nullptr) return std::string();
  if (index == 1) return lineage->parent1;
  if (index == 2) return lineage->parent2;
  return std::string();
}

void TGisPolygon::set_AllocateFactor(double f, int index) {
  if (index != 1 && index != 2) return;
  if (lineage == nullptr) {
    // Bit for bit 0, as a new polygon holds: -0 is kept.
    if (f == 0.0 && !std::signbit(f)) return;
    lineage = std::make_unique<Lineage>();
  }
  (index == 1 ? lineage->allocFactor1 : lineage->allocFactor2) = f;
}

double TGisPolygon::AllocateFactor(int index) {
  if (lineage == nullptr) return 0.0;
  if (index == 1) return lineage->allocFactor1;
  if (index == 2) return lineage->allocFactor2;
  return 0.0;
}

void TGisPolygon::set_Color(std::uint32_t c) {
  color = c;
}

std::uint32_t TGisPolygon::Color() {
  return color;
}

void TGisPolygon::set_ColorFlag(bool on) {
  colorFlag = on;
}

bool TGisPolygon::ColorFlag() {
  return colorFlag;
}

void TGisPolygon::set_Width(float w) {
  width = w;
}

float TGisPolygon::Width() {
  return width;
}

void TGisPolygon::set_Major(char m) {
  major = m;
}

char TGisPolygon::Major() {
  return major;
}

TwuxGisPolygon* TGisPolygon::WrapPtr() {
  return node;
}

TGisPolygon* TGisPolygon::Owner() {
  return owner;
}

TwuxOwner<TwuxGisPolygon>* TGisPolygon::ExclOwner() {
  return WrapPtr()->ExclOwner();
}

TRecordsNav0<TGisPolygon0, std::string>* TGisPolygon::ExcludNav() {
  return WrapPtr()->ExcludNav();
}

TGisPolygon0* TGisPolygon::getExcludeFirst() {
  return ExcludNav()->GetFirst();
}

void TGisPolygon::DeleteExcludePolies() {
  ExcludNav()->DeleteAll();
  area = 0.0;
  perimeter = 0.0;
}

void TGisPolygon::DeletePts() {
  PtNav()->DeleteAll();
  ResetExtents();
}

bool TGisPolygon::AddPt_cw(const TPointXY0& pt) {
  return TPolygon_utils(this).AddPtCW(pt);
}

bool TGisPolygon::centroidOk() {
  const TPointXY& null = TPoint2D::NullPt();
  // Valid when either coordinate differs from the null point.
  return centroid.getX() != null.getX() || centroid.getY() != null.getY();
}

double TGisPolygon::Perimeter_saved() {
  return perimeter;
}

TTriangleCache& TGisPolygon::Triangles() {
  // Made on first request.
  if (!triangles) triangles = std::make_unique<TTriangleCache>();
  return *triangles;
}

void TGisPolygon::DropTriangles() {
  if (triangles) triangles->Clear();
}

// ---- Reset, holes and copies ------------------------------------------------

void TGisPolygon::Reset(bool withHoles) {
  value = 0.0;
  if (lineage != nullptr) {
    // Factors are zeroed but parents are kept.
    lineage->allocFactor1 = 0.0;
    lineage->allocFactor2 = 0.0;
  }
  rayFlag = false;
  // DeletePts below calls ResetExtents again once the vertices are gone.
  ResetExtents();
  clockwise = false;
  clockwiseKnown = false;
  major = 0;
  color = 0xFFFFFFFF;
  width = 0.0f;
  colorFlag = false;
  // Restarts automatic hole ids, so the next empty-id hole is named "1".
  holeCounter = 0;
  DeletePts();
  if (withHoles) DeleteExcludePolies();
}

void TGisPolygon::AddExcludePoly(TGisPolygon0* hole, std::string id) {
  // Incremented even for a refused hole, so automatic ids can skip numbers.
  ++holeCounter;
  // A polygon cannot be its own hole.
  if (hole == nullptr || hole->GisPolygon() == this) return;
  if (id.empty()) id = stringify(holeCounter);
  // The key the node will store, so that the search below sees what would
  // collide.
  id = RemoveApostrophes(id);
  auto* nav = ExcludNav();
  auto* list = Holes().list;
  // A taken id is numbered: id-0, id-1, ... Looked up through the list, not
  // the navigator's cursor, which may still stand on a hole of another
  // polygon. Where none is free the id stays taken and the hole is refused,
  // as a hole already in another chain is.
  std::string candidate = id;
  // For example, id "A" in a chain of 2 holes gives 3 candidates: "A", "A-0", "A-1"; the search
  // lambda tests each one against this polygon's chain only.
  wux::FirstFreeKey(
      list->GetCountM(ExclOwner()) + 1,
      [&id](std::size_t n) {
        return n == 0 ? id : id + "-" + stringify(static_cast<unsigned>(n - 1));
      },
      [this, list](const std::string& k) {
        return list->SearchListM(ExclOwner(), k, nullptr, nullptr);
      },
      candidate);
  // Added without replacing; the hole's area changes this polygon's, so the cached measures are
  // dropped next.
  nav->AddRec(hole, candidate, false);
  ResetExtents();
}

void TGisPolygon::CopyParams(TGisPolygon0* target) {
  if (target == nullptr) return;
  // The id, major, centroid, ray flag and orientation are not copied.
  target->set_Parent(Parent(1), 1);
  target->set_Parent(Parent(2), 2);
  target->set_AllocateFactor(AllocateFactor(1), 1);
  target->set_AllocateFactor(AllocateFactor(2), 2);
  target->set_Value(Value());
  target->set_Closed(Closed());
  target->set_Color(Color());
  target->set_ColorFlag(ColorFlag());
  target->set_Width(Width());
}

TGisPolygon0* TGisPolygon::Copy(TGisPolygon0* target) {
  // A new polygon, returned to the caller.
  if (target == nullptr) target = Create_GisPolygon(nullptr, true);
  // Copying onto itself returns target unchanged.
  if (target->GisPolygon() == this) return target;
  CopyParams(target);
  CopyPts(target, 0, 0, 1);
  for (TGisPolygon* hole : CollectHoles(this)) {
    // Each hole is deep-copied, with its own holes, and added under its id; a collision in target
    // gets a numbered suffix.
    target->AddExcludePoly(hole->Copy(nullptr), hole->PolyID());
  }
  return target;
}

// ---- Measures ---------------------------------------------------------------

double TGisPolygon::CalcArea() {
  // The cache is used only when positive beyond 1e-8, so a zero or negative result is recomputed
  // on every call; for example, outer 100 and hole 20 caches 80.
  if (area > 1e-8 && ExtentsValid()) return area;
  double a = TPolygon_utils(this).CalcArea();
  for (TGisPolygon* hole : CollectHoles(this)) a -= TPolygon_utils(hole).CalcArea();
  area = a;
  return area;
}

double TGisPolygon::CalcPerimeter() {
  // A zero perimeter is always recomputed.
  if (perimeter > 0.0 && ExtentsValid()) return perimeter;
  double p = TPolygon_utils(this).PerimToPt(nullptr);
  for (TGisPolygon* hole : CollectHoles(this)) p += TPolygon_utils(hole).PerimToPt(nullptr);
  perimeter = p;
  return perimeter;
}

bool TGisPolygon::CalcCentroid(TPointXY0* out) {
  double a = 0.0;
  // Holds the ring's area-weighted sums until the division below; for example, outer moment (8,8)
  // with area 4 and hole moment (1,1) with area 1 gives (7,7)/3.
  if (!TPolygon_utils(this).CalcCentroid(&centroid, &a, true)) return false;
  for (TGisPolygon* hole : CollectHoles(this)) {
    TPointXY m;
    double holeArea = 0.0;
    if (!TPolygon_utils(hole).CalcCentroid(&m, &holeArea, true)) return false;
    centroid.SetXY(centroid.getX() - m.getX(), centroid.getY() - m.getY());
    a -= holeArea;
  }
  // Without area there is no centroid to divide out: the moment stays.
  if (std::fabs(a) < 1e-8) return false;
  // Divides the combined moment by the combined area.
  centroid.SetXY(centroid.getX() / a, centroid.getY() / a);
  if (out != nullptr) out->CopyXY(centroid);
  return true;
}

void TGisPolygon::ReCalc() {
  // Dropping the caches first forces both measures to be recomputed.
  ResetExtents();
  CalcArea();
  CalcPerimeter();
}

// The holes are read through their chain without the navigator's cursor:
// a hole's test may re-target the shared navigator, never the chain.
bool TGisPolygon::ContainsPt(const TPointXY0& pt) {
  auto* nav = ExcludNav();
  for (TGisPolygon0* hole = nav->GetFirst(); hole != nullptr; hole = nav->GetNext(hole)) {
    // A point in any hole is outside, whatever the outer ring says.
    if (TPolygon_utils(hole).ContainsPt(pt)) return false;
  }
  return TPolygon_utils(this).ContainsPt(pt);
}

bool TGisPolygon::ContainsPoly(TRecordsNav0<TVertex0, TVertex0*>* nav, bool all) {
  // Moves the caller's navigator cursor; an empty navigator gives false whatever all is.
  if (nav == nullptr || !nav->GotoFirst()) return false;
  do {
    const bool inside = ContainsPt(nav->GetData()->getPtVal());
    if (all && !inside) return false;
    // With all unset, the first vertex inside answers true; running out of vertices returns all,
    // here false.
    if (!all && inside) return true;
  } while (nav->GotoNext());
  return all;
}

// ---- TwuxGisPolygon ---------------------------------------------------------

TwuxGisPolygon::TwuxGisPolygon(TGisPolygon* p)
    : TwuxObj_wrap<TGisPolygon, TwuxStdStrKey_nocase>(nullptr), polygon(p) {}

TwuxGisPolygon::~TwuxGisPolygon() {
  if (exclOwner != nullptr) {
    // The holes go first, while the chain they are reached through still exists.
    ExcludNav()->DeleteAll();
    HoleNavigator& holes = Holes();
    // So that the shared access never points at the owner about to be freed.
    if (holes.ownerGet.GetOwner() == exclOwner) holes.ownerGet.SetOwner(holes.idle);
    delete exclOwner;
  }
  if (polygon == nullptr) return;
  // Cleared so that the polygon's destructor does not delete this node again.
  polygon->node = nullptr;
  delete polygon;
}

TGisPolygon* TwuxGisPolygon::DataPtr() {
  return polygon;
}

std::string TwuxGisPolygon::PolyID() {
  // The id is the node's key.
  return getkey();
}

void TwuxGisPolygon::set_PolyID(std::string id) {
  setkey(std::move(id));
}

TwuxGisPolygon* TwuxGisPolygon::Next() {
  // Assumes every neighbour in the list is a TwuxGisPolygon.
  return static_cast<TwuxGisPolygon*>(GetNext());
}

TwuxOwner<TwuxGisPolygon>* TwuxGisPolygon::ExclOwner() {
  // Made on first request, and deleted by this node's destructor.
  if (exclOwner == nullptr) exclOwner = new TwuxOwner<TwuxGisPolygon>();
  return exclOwner;
}

TRecordsNav0<TGisPolygon0, std::string>* TwuxGisPolygon::ExcludNav() {
  HoleNavigator& holes = Holes();
  // Every call re-targets the shared navigator, so a pointer obtained earlier for another polygon
  // now walks this chain.
  holes.ownerGet.SetOwner(ExclOwner());
  return holes.nav;
}

TwuxOwnerGet<TwuxGisPolygon>& TwuxGisPolygon::ownerGet_exclud() {
  return Holes().ownerGet;
}

TRecordsNav0<TGisPolygon0, std::string>* TwuxGisPolygon::excludNav() {
  // Returned as it stands, not re-targeted.
  return Holes().nav;
}

bool TwuxGisPolygon::setkey(std::string k) {
  // Apostrophes are stripped before storing, matching the key AddExcludePoly searches for.
  return TwuxStdStrKey_nocase::setkey(RemoveApostrophes(std::move(k)));
}
