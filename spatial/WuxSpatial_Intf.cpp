/*
 * Implements the point records, their list nodes, hole-chain owner access and the factories for
 * point and polygon navigators. A TPtData1 record and its TPtData node point at each other.
 * Whichever of the two is deleted first clears the other's back pointer, so that neither is freed
 * twice. Navigators are built by wrapping a list in a list manager with a default record. The hole
 * navigator takes its chain from whichever polygon is current in another navigator.
 */
#include "WuxSpatial_Intf.h"

#include <utility>

#include "TSharedPt.h"
#include "TwuxListManager.h"
#include "TwuxListManagerM_wrap.h"
#include "TwuxList_base2.h"
#include "WuxNeverDestroyed.h"
#include "WuxStrUtils.h"

namespace {

using PolygonNav = TRecordsNav0<TGisPolygon0, std::string>;
using PolyList = TwuxListM<TwuxGisPolygon, std::string>;

// The list of a hole navigator: it owns the owner access that finds the
// chain, which the list functions only borrow.
class TExcludPolyList : public PolyList {
 public:
  explicit TExcludPolyList(TOwnerGet_ExlPoly* access)
      : PolyList(new TwuxList_base2<TwuxGisPolygon, std::string>(access)), ownerGet(access) {}
  // This runs before the PolyList base is destroyed, so ownerGet is freed while the list that
  // borrows it still exists.
  ~TExcludPolyList() override { delete ownerGet; }

 private:
  TOwnerGet_ExlPoly* ownerGet;
};

}  // namespace

// ---- TPtData0 ---------------------------------------------------------------

TPtData0::~TPtData0() = default;

TPtData* TPtData0::WrapPtr() {
  // Only TPtData1 records have a node. Any other TPtData0 subclass gets null here.
  auto* record = dynamic_cast<TPtData1*>(this);
  return record != nullptr ? record->WrapPtr() : nullptr;
}

// ---- TPtData1 ---------------------------------------------------------------

TPtData1::TPtData1(TPointXY0* pt, bool own)
    : point(pt != nullptr ? pt : new TPointXY(0.0, 0.0)),
      ownsPoint(pt != nullptr ? own : true),
      node(new TPtData(this)) {}

TPtData1::TPtData1() : TPtData1(nullptr, true) {}

TPtData1::TPtData1(double x, double y) : TPtData1(new TPointXY(x, y), true) {
  TPtData1::SetXY(x, y);
}

TPtData1::~TPtData1() {
  // The point is released only when the record owns it. A borrowed point is left to the caller.
  if (ownsPoint) TSharedPt::DeletePt(&point);
  if (node == nullptr) return;
  // Clearing the back pointer makes the node's destructor return early, at its null check, instead
  // of deleting this record a second time.
  node->record = nullptr;
  // A node still linked in a list is left there, empty; the list deletes it later.
  if (!node->inList()) delete node;
}

std::string TPtData1::ID() {
  return node->getkey();
}

void TPtData1::set_ID(std::string id) {
  // A linked node keeps its key as it stands, and the new id is dropped without notice.
  if (!node->inList()) node->SetKeyVal(std::move(id));
}

TPointXY0* TPtData1::Pt() {
  return point;
}

TPointXY TPtData1::PtVal() {
  return TPointXY(point);
}

double TPtData1::Value() {
  return value;
}

void TPtData1::set_Value(double v) {
  value = v;
}

void TPtData1::setX(double x) {
  point->setX(x);
}

void TPtData1::setY(double y) {
  point->setY(y);
}

double TPtData1::getX() {
  return point->getX();
}

double TPtData1::getY() {
  return point->getY();
}

void TPtData1::SetXY(double x, double y) {
  setX(x);
  setY(y);
}

void TPtData1::CopyData(TPtData0* target) {
  if (target == nullptr) return;
  // Writes through the target's virtual setters, so the target may be any TPtData0 and not only a
  // TPtData1.
  target->SetXY(getX(), getY());
  target->set_Value(value);
  target->set_Weight(weight);
}

TPtData0* TPtData1::Copy(TPtData0* target) {
  if (target == nullptr) target = new TPtData1();
  CopyData(target);
  return target;
}

void TPtData1::incr_Value(double d) {
  // Goes through the virtual Value and set_Value, so a subclass's overrides take part.
  // incr_Weight, by contrast, writes the field directly.
  set_Value(Value() + d);
}

std::string TPtData1::AllocatedTo() {
  return allocatedTo;
}

void TPtData1::set_AllocatedTo(std::string to) {
  allocatedTo = std::move(to);
}

bool TPtData1::Allocated() {
  return allocated;
}

void TPtData1::set_Allocated(bool on) {
  allocated = on;
}

double TPtData1::Weight() {
  return weight;
}

void TPtData1::set_Weight(double w) {
  weight = w;
}

void TPtData1::incr_Weight(double d) {
  weight += d;
}

TPtData* TPtData1::WrapPtr() {
  return node;
}

TPtData1& ptData_default() {
  static WuxNeverDestroyed<TPtData1> record;
  return record.get();
}

// ---- TPtData ----------------------------------------------------------------

TPtData::TPtData(TPtData1* r) : TwuxObj_wrap<TPtData0, TwuxStdStrKey_nocase>(nullptr), record(r) {}

TPtData::~TPtData() {
  if (record == nullptr) return;
  // Clearing the back pointer makes the record's destructor return before it touches this node
  // again.
  record->node = nullptr;
  delete record;
}

TPtData0* TPtData::DataPtr() {
  return record;
}

bool TPtData::setkey(std::string k) {
  // Apostrophes are stripped before the key is set. Under the case-insensitive key, "O'Hara" and
  // "ohara" therefore become the same id.
  return TwuxStdStrKey_nocase::setkey(RemoveApostrophes(std::move(k)));
}

// ---- TOwnerGet_ExlPoly ------------------------------------------------------

TOwnerGet_ExlPoly::TOwnerGet_ExlPoly(PolygonNav* nav) : polyNav(nav) {}

TOwnerGet_ExlPoly::~TOwnerGet_ExlPoly() = default;

TwuxOwner<TwuxGisPolygon>* TOwnerGet_ExlPoly::GetOwner() {
  TGisPolygon0* current = PolyNav() != nullptr ? PolyNav()->GetData() : nullptr;
  // With no navigator, or with no current polygon, the base class's owner is used instead.
  if (current == nullptr) return TwuxOwnerGet<TwuxGisPolygon>::GetOwner();
  // The owner follows the navigator's cursor, so the hole list changes whenever nav moves.
  return current->GisPolygon()->ExclOwner();
}

TRecordsNav0<TGisPolygon0, std::string>* TOwnerGet_ExlPoly::PolyNav() {
  return polyNav;
}

// ---- Factories --------------------------------------------------------------

TPtData0* Create_PtData(TPointXY0* pt, bool own) {
  return new TPtData1(pt, own);
}

TRecordsNav0<TPtData0, std::string>* Create_PtNav() {
  auto* manager = new TwuxListManager_wrap<TPtData0, std::string, TPtData>(
      create_TwuxListS<TPtData, std::string>(nullptr), &ptData_default(), 2);
  return new TRecordsNav_wux<TPtData0, std::string>(manager, true);
}

TGisPolygon0* Create_GisPolygon(TRecordsNav0<TVertex_cw, TVertex_cw*>* nav, bool own) {
  // A null nav gives a default-constructed polygon, and own is ignored in that case.
  if (nav == nullptr) return new TGisPolygon();
  return new TGisPolygon(nav, own);
}

PolygonNav* Create_PolyNav2(PolyList* list, bool own) {
  auto* manager = new TwuxListManager_wrap<TGisPolygon0, std::string, TwuxGisPolygon>(
      list, &defPolygon(), own ? 2 : 0);
  return new TRecordsNav_wux<TGisPolygon0, std::string>(manager, true);
}

PolygonNav* Create_PolyNav() {
  return Create_PolyNav2(create_TwuxListS<TwuxGisPolygon, std::string>(nullptr), true);
}

PolygonNav* Create_ExcludPolyNav(PolygonNav* nav) {
  if (nav == nullptr) return nullptr;
  // The list takes the new owner access and deletes it in its own destructor.
  auto* list = new TExcludPolyList(new TOwnerGet_ExlPoly(nav));
  auto* manager = new TwuxListManagerM_wrap<TGisPolygon0, std::string, TwuxGisPolygon, std::string,
                                            TGisPolygon0>(list, &defPolygon(), nav, 2);
  return new TRecordsNav_wux<TGisPolygon0, std::string>(manager, true);
}

void ShowTriangulation(TGisPolygon0* polygon, TShowTriangulate0* watcher) {
  if (polygon == nullptr || watcher == nullptr) return;
  TTriangulate_show show(watcher);
  show.Triangulate(polygon);
}

// A copy the target refuses is deleted; the target's cursor, which the
// refused copy took, is cleared first.
void Copy_Polygons(PolygonNav* from, PolygonNav* to) {
  // Copying a navigator into itself is skipped. An empty source stops at GotoFirst.
  if (from == nullptr || to == nullptr || from == to || !from->GotoFirst()) return;
  do {
    const std::string key = from->GetKey();
    // A continue in a do-while still evaluates GotoNext, so the walk goes on past a skipped key.
    if (to->KeyUsed(key)) continue;
    TGisPolygon0* copy = from->GetData()->Copy(nullptr);
    // A refused copy is never taken by the target, so the code below frees it.
    if (to->AddRec(copy, key, false)) continue;
    to->SetData(nullptr);
    delete copy;
  } while (from->GotoNext());
}
