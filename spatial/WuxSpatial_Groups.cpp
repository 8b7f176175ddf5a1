/*
 * Keeps layers of polygons or lines and layers of data points together with the texts a store
 * saves for them. TPolyGroup's polygon navigator is owned or borrowed as ownsNav says, while
 * TPtGroup always owns its point navigator and the creator it was given. Both add records through
 * AddRec_orRefuse: a refused record goes back to the caller, and copies made inside this file are
 * deleted when refused. Coordinate-system text is a list of lines with the newest first;
 * add_CRSstr prepends a line and get_CRSstr reads the first one. The history is written once by
 * set_CreateOp, so the parents must be set first if it is to name them.
 */
#include "WuxSpatial_Groups.h"

#include <utility>

#include "WuxStrFields.h"
#include "WuxStrText.h"

namespace {

// The coordinate-system text of both groups: lines, the newest first.
std::string PrependLine(const std::string& line, const std::string& text) {
  // For example, adding "B" to "A" gives "B\nA"; added to empty text, the line stands alone.
  return text.empty() ? line : line + "\n" + text;
}

std::string FirstLine(std::string text) {
  // Works on a copy, so the stored text is not changed.
  return GetStrLine(&text);
}

}  // namespace

// ---- TPolyGroup -------------------------------------------------------------

TPolyGroup::TPolyGroup(GisDataTypes type, TRecordsNav0<TGisPolygon0, std::string>* nav, bool own)
    : dataType(type),
      polyNav(nav != nullptr ? nav : Create_PolyNav()),
      ownsNav(nav != nullptr ? own : true) {}

// A navigator's list frees no member still linked, so an owned navigator is
// emptied first.
TPolyGroup::~TPolyGroup() {
  if (!ownsNav) return;
  polyNav->DeleteAll();
  delete polyNav;
}

TRecordsNav0<TGisPolygon0, std::string>* TPolyGroup::PolyNav() {
  return polyNav;
}

std::string TPolyGroup::GroupID() {
  return id;
}

void TPolyGroup::set_id(std::string s) {
  id = RemoveApostrophes(std::move(s));
}

void TPolyGroup::Set_DataType(GisDataTypes type) {
  dataType = type;
}

GisDataTypes TPolyGroup::DataType() {
  return dataType;
}

TGisPolygon0* TPolyGroup::Create_Polygon(TRecordsNav0<TVertex_cw, TVertex_cw*>* nav, bool own) {
  return Create_GisPolygon(nav, own);
}

TPolyGroup* TPolyGroup::CopyGroup(TPolyGroup* target) {
  // A new target gets a navigator of its own.
  if (target == nullptr) target = new TPolyGroup(DataType(), nullptr, false);
  Copy_Polygons(PolyNav(), target->PolyNav());
  CopyOptions(target);
  return target;
}

void TPolyGroup::CopyOptions(TPolyGroup* target) {
  // Onto itself the copy would only cut the coordinate-system text to its
  // first line.
  if (target == nullptr || target == this) return;
  target->Set_DataType(DataType());
  target->set_Parent(1, Parent(1));
  target->set_Parent(2, Parent(2));
  // The history is copied before set_CreateOp: a non-empty one stays as copied, and an empty one
  // lets set_CreateOp write a new one from the parents copied above.
  target->history = history;
  target->set_CRSstr(get_CRSstr());
  target->set_CreateOp(get_CreateOp());
}

void TPolyGroup::Reset() {
  // An empty id, then every member is deleted.
  set_id(std::string());
  PolyNav()->DeleteAll();
}

void TPolyGroup::ReCalc() {
  auto* nav = PolyNav();
  for (TGisPolygon0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p)) p->ReCalc();
}

void TPolyGroup::set_CRSstr(std::string s) {
  crsText = std::move(s);
}

std::string TPolyGroup::get_CRSdescription() {
  return crsText;
}

void TPolyGroup::add_CRSstr(std::string s) {
  crsText = PrependLine(s, crsText);
}

std::string TPolyGroup::get_CRSstr() {
  return FirstLine(crsText);
}

std::string TPolyGroup::get_CreateOp() {
  return createOp;
}

void TPolyGroup::set_CreateOp(std::string op) {
  createOp = std::move(op);
  // The history is written only while it is empty; later calls change only createOp.
  if (!history.empty()) return;
  history =
      "Create Op: " + createOp + "\n" + "Parent1: " + parent1 + "\n" + "Parent2: " + parent2 + "\n";
}

void TPolyGroup::set_Parent(int index, std::string name) {
  if (index == 1) parent1 = std::move(name);
  if (index == 2) parent2 = std::move(name);
}

std::string TPolyGroup::Parent(int index) {
  if (index == 1) return parent1;
  if (index == 2) return parent2;
  return std::string();
}

bool TPolyGroup::AddPoly(TGisPolygon0* polygon, std::string id) {
  if (polygon == nullptr) return false;
  // The closing happens before the add, so a refused polygon stays closed.
  if (DataType() == gdtPolygons) polygon->set_Closed(true);
  return AddRec_orRefuse(PolyNav(), polygon, id);
}

// ---- TPtGroup ---------------------------------------------------------------

TPtGroup::TPtGroup() : ptNav(Create_PtNav()), ptCreator(nullptr) {}

TPtGroup::~TPtGroup() {
  ptNav->DeleteAll();
  delete ptNav;
  delete ptCreator;
}

void TPtGroup::Reset() {
  PtNav()->DeleteAll();
  allocatedTo.clear();
}

TRecordsNav0<TPtData0, std::string>* TPtGroup::PtNav() {
  return ptNav;
}

std::string TPtGroup::get_id() {
  return id;
}

void TPtGroup::set_id(std::string s) {
  id = RemoveApostrophes(std::move(s));
}

TPtData0* TPtGroup::AddPt(std::string id, const TPointXY0& pt) {
  // Without a creator of its own the group makes what the default one does.
  TPtCreator plain;
  // The local creator lives only for this call; the ownership flag from OwnPt goes with the point
  // into the data record.
  TPtCreator* creator = PtCreator() != nullptr ? PtCreator() : &plain;
  TPointXY0* p = creator->Create_Pt();
  p->CopyXY(pt);
  TPtData0* d = Create_PtData(p, creator->OwnPt());
  if (AddRec_orRefuse(PtNav(), d, id)) return d;
  // The record was made here, so a refused one is deleted and the caller gets null.
  delete d;
  return nullptr;
}

void TPtGroup::CopyOptions(TPtGroup* target) {
  if (target == nullptr || target == this) return;
  target->set_Description(Description());
  target->set_CRSstr(get_CRSdescription());
}

TPtGroup* TPtGroup::Copy(TPtGroup* target, bool clear) {
  if (target == nullptr) target = new TPtGroup();
  // Onto itself every id is taken, and clearing would lose every point.
  if (target == this) return target;
  CopyOptions(target);
  // Clearing goes through target's DeleteAll.
  if (clear) target->DeleteAll();
  auto* nav = PtNav();
  for (TPtData0* d = nav->GetFirst(); d != nullptr; d = nav->GetNext(d)) {
    TPtData0* copy = d->Copy(nullptr);
    // A copy refused because target already holds its id is deleted, and target keeps its own
    // point.
    if (!AddRec_orRefuse(target->PtNav(), copy, d->ID())) delete copy;
  }
  return target;
}

bool TPtGroup::DeleteAll() {
  return PtNav()->DeleteAll();
}

void TPtGroup::set_PtCreator(TPtCreator* creator) {
  // Setting the same creator again must not delete it.
  if (creator == ptCreator) return;
  delete ptCreator;
  ptCreator = creator;
}

TPtCreator* TPtGroup::PtCreator() {
  return ptCreator;
}

std::string TPtGroup::Description() {
  return description;
}

void TPtGroup::set_Description(std::string s) {
  description = std::move(s);
}

std::string TPtGroup::AllocatedTo() {
  return allocatedTo;
}

void TPtGroup::set_AllocatedTo(std::string s) {
  allocatedTo = std::move(s);
}

void TPtGroup::set_CRSstr(std::string s) {
  crsText = std::move(s);
}

std::string TPtGroup::get_CRSdescription() {
  return crsText;
}

void TPtGroup::add_CRSstr(std::string s) {
  crsText = PrependLine(s, crsText);
}

std::string TPtGroup::get_CRSstr() {
  return FirstLine(crsText);
}

// ---- Factories --------------------------------------------------------------

TPolyGroup* Create_PolyGroup(GisDataTypes type) {
  return new TPolyGroup(type, nullptr, false);
}

TPolyGroup* Create_LineGroup() {
  // Same as Create_PolyGroup(gdtLines).
  return new TPolyGroup(gdtLines, nullptr, false);
}
