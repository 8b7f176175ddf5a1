#include "TVertex.h"

#include <cstring>

#include "TMultiLine.h"
#include "TSharedPt.h"
#include "TVertexNav.h"
#include "WuxBlockPool.h"
#include "WuxNeverDestroyed.h"

// A line holds a node, a vertex and a point for each of its vertices; each
// is kept to its table pointer and the words it cannot do without.
static_assert(sizeof(TVertex) == 3 * sizeof(void*), "a vertex is its table, point and node");
static_assert(alignof(TVertex_wux) > 1, "a node's address keeps its lowest bit clear");
static_assert(sizeof(TVertex_wux) == 5 * sizeof(void*),
              "a vertex node is its table, owner, next, vertex and back link");

namespace {

WuxBlockPool& VertexPool() {
  static WuxNeverDestroyed<WuxBlockPool> pool(sizeof(TVertex));
  return pool.get();
}

WuxBlockPool& NodePool() {
  static WuxNeverDestroyed<WuxBlockPool> pool(sizeof(TVertex_wux));
  return pool.get();
}

}  // namespace

// ---- TVertex0 ---------------------------------------------------------------

TVertex0::~TVertex0() = default;

// ---- TVertex ----------------------------------------------------------------

TVertex::TVertex() : pt(&defaultPt()) {
  node.set(new TVertex_wux(this));
}

TVertex::TVertex(TPointXY0* p, bool owns) : pt(p != nullptr ? p : new TPointXY(0.0, 0.0)) {
  node.set_flag(p != nullptr ? owns : true);
  node.set(new TVertex_wux(this));
}

TVertex::~TVertex() {
  if (OwnsPt()) TSharedPt::DeletePt(&pt);
  // Deleted by its node, the node is null here. Deleted directly: the node
  // lets go of this vertex, and goes too unless a list still holds it.
  TVertex_wux* held = Node();
  if (held == nullptr) return;
  held->ReleaseData();
  if (!held->inList()) delete held;
}

void* TVertex::operator new(std::size_t size) {
  return VertexPool().Allocate(size);
}

void TVertex::operator delete(void* p, std::size_t size) noexcept {
  VertexPool().Free(p, size);
}

// A plain vertex over a plain point reads the coordinates straight from it,
// as getPt()->getX() would give them; any other vertex or point is asked.
double TVertex::getX() const {
  double x, y;
  if (TVertexReader::PlainXY(this, &x, &y)) return x;
  return getPt()->getX();
}

double TVertex::getY() const {
  double x, y;
  if (TVertexReader::PlainXY(this, &x, &y)) return y;
  return getPt()->getY();
}

void TVertex::setX(double x) {
  getPt()->setX(x);
}

void TVertex::setY(double y) {
  getPt()->setY(y);
}

void TVertex::SetXY(double x, double y) {
  setX(x);
  setY(y);
}

void TVertex::SetXY(const TPointXY0& p) {
  SetXY(p.getX(), p.getY());
}

bool TVertex::setPt(TPointXY0* p, bool owns) {
  if (p == pt) return true;
  if (OwnsPt()) TSharedPt::DeletePt(&pt);
  pt = p;
  node.set_flag(owns);
  return true;
}

TPointXY0* TVertex::getPt() const {
  return pt;
}

TPointXY TVertex::getPtVal() const {
  double x, y;
  if (TVertexReader::PlainXY(this, &x, &y)) return TPointXY(x, y);
  return TPointXY(getX(), getY());
}

TPointXY0** TVertex::getPtAddr() {
  return &pt;
}

void TVertex::Share(TPointXY0** slot) {
  if (slot == nullptr || pt == nullptr) return;
  if (!OwnsPt() && !pt->IsShareable()) {
    // The lender's plain point stays the lender's: share a copy of our own.
    TPointXY0* own = TSharedPt::CreatePt(true);
    own->CopyXY(pt);
    pt = own;
    node.set_flag(true);
  }
  TSharedPt::AssignPt(&pt, slot);
}

void TVertex::UnShare() {
  if (pt == nullptr || !pt->IsShareable()) return;
  if (OwnsPt()) {
    TSharedPt::UnShare(&pt);
    return;
  }
  // A borrowed shared point: take a plain copy without dropping a reference
  // this vertex never held.
  TPointXY0* own = TSharedPt::CreatePt(false);
  own->CopyXY(pt);
  pt = own;
  node.set_flag(true);
}

bool TVertex::IsShared() const {
  return getPt() != nullptr && getPt()->IsShared();
}

TVertex_wux* TVertex::WrapPtr() {
  return Node();
}

void TVertex::DeletePt() {
  if (OwnsPt()) TSharedPt::DeletePt(&pt);
}

void TVertex::setPtVal(const TPointXY0& p) {
  pt->CopyXY(p);
}

bool TVertex::IsShareable() const {
  return getPt() != nullptr && getPt()->IsShareable();
}

// ---- TVertex_wux ------------------------------------------------------------

TVertex_wux::TVertex_wux(TVertex* v) : TwuxObj_wrap<TVertex, TwuxQueObj>(v) {}

TVertex_wux::~TVertex_wux() {
  TVertex* vertex = HeldData();
  if (vertex == nullptr) return;
  vertex->node.set(nullptr);
  ReleaseData();
  delete vertex;
}

void* TVertex_wux::operator new(std::size_t size) {
  return NodePool().Allocate(size);
}

void TVertex_wux::operator delete(void* p, std::size_t size) noexcept {
  NodePool().Free(p, size);
}

TVertex* TVertex_wux::DataPtr() {
  return HeldData();
}

TwuxObj<TwuxNoKey*>* TVertex_wux::prev() {
  return prevNode;
}

void TVertex_wux::setprev(TwuxObj<TwuxNoKey*>* node) {
  prevNode = node;
}

// ---- TPtCreator -------------------------------------------------------------

TPtCreator::~TPtCreator() = default;

TPointXY0* TPtCreator::Create_Pt() {
  return new TPointXY(0.0, 0.0);
}

bool TPtCreator::OwnPt() {
  return true;
}

// ---- Create_VertexNav -------------------------------------------------------

TRecordsNav0<TVertex0, TVertex0*>* Create_VertexNav() {
  auto* list = new TwuxQueueOrStackS<TVertex_wux>(new TVertexListFuncs(nullptr));
  // Mode 2: the manager deletes the list, never the shared default vertex.
  // Its constructor registers the observer that moves the cursor off a
  // deleted vertex.
  auto* manager = new TVertexNav<TVertex0>::Manager(list, &TMultiLine::vertex_def(), 2);
  return new TVertexNav<TVertex0>(manager);
}

// ---- Reader ------------------------------------------------------------------

// The plain classes' tables, read from one object of each; the node is the
// one a plain vertex makes for itself. Reading them calls no coordinate
// getter, so the getters may use them.
const TVertexReader::Tables& TVertexReader::PlainTables() {
  static const Tables tables = [] {
    const TVertex vertex;
    const TPointXY point;
    const TPointXY_share shared;
    TwuxQueueOrStackS<TVertex_wux> list(new TVertexListFuncs(nullptr));
    Tables t;
    t.vertex = WuxTableOf(static_cast<const TVertex0*>(&vertex));
    t.point = WuxTableOf(static_cast<const TPointXY0*>(&point));
    t.shared = WuxTableOf(static_cast<const TPointXY0*>(&shared));
    t.node = WuxTableOf(vertex.Node());
    t.list = WuxTableOf(static_cast<const TwuxListM<TVertex_wux, TwuxNoKey*>*>(&list));
    t.funcs = WuxTableOf(list.TwuxList0<TVertex_wux, TwuxNoKey*>::ListFuncs());
    return t;
  }();
  return tables;
}

const TVertexReader::Tables TVertexReader::loaded = TVertexReader::PlainTables();

TVertexReader::TVertexReader() {
  const Tables& tables = PlainTables();
  vertexTable = tables.vertex;
  pointTable = tables.point;
  sharedTable = tables.shared;
  nodeTable = tables.node;
}
