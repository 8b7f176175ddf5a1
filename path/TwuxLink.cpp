/*
 * Implements a link: attaches and detaches end nodes while keeping their link counts, answers
 * direction permissions, and keeps the rarely used data in lazily made Extras. Every geometric
 * query (length, extents, nearest point, split) goes through toMultiLine, which rebuilds the
 * poly-line from the end nodes and the intermediate points. fromMultiLine writes a poly-line back
 * as end positions and intermediate points. Changes of end pointers are reported to the network
 * through NoteChange.
 */
#include "TwuxLink.h"

#include <utility>
#include <vector>

#include "TPoint2D.h"
#include "TempMarks.h"
#include "TwuxNetData.h"
#include "TwuxNode.h"

// At most one of plain and intermediate holds points. Intermediate() moves plain into its
// poly-line and empties plain, and later additions go to the poly-line.
struct TwuxLink::Extras {
  struct PlainPt {
    double x;
    double y;
  };
  // The intermediate points added while their poly-line is not made; they
  // move into it when it is.
  std::vector<PlainPt> plain;
  // Each made on first use.
  std::unique_ptr<TMultiLine> intermediate;
  std::unique_ptr<TMultiLine> geometry;
  // (0,0) until first set.
  std::unique_ptr<TPointXY> labelPt;
};

TwuxLink::TwuxLink(TwuxNetData* network) : network(network) {}

// Detaching goes through set_node, so the end nodes lose their counts and may be deleted.
TwuxLink::~TwuxLink() {
  set_node1(nullptr);
  set_node2(nullptr);
}

void TwuxLink::set_node1Ptr(TwuxNode* node) {
  // Setting the same pointer again reports no change; without a network nothing is reported.
  if (node == node1) return;
  node1 = node;
  if (network != nullptr) network->NoteChange();
}

void TwuxLink::set_node2Ptr(TwuxNode* node) {
  if (node == node2) return;
  node2 = node;
  if (network != nullptr) network->NoteChange();
}

TwuxNode* TwuxLink::get_node1Ptr() {
  return node1;
}

TwuxNode* TwuxLink::get_node2Ptr() {
  return node2;
}

std::string TwuxLink::linkid() {
  return getkey();
}

TwuxNetData* TwuxLink::get_network() {
  return network;
}

TwuxNode* TwuxLink::get_node1() {
  return get_node(1);
}

TwuxNode* TwuxLink::get_node2() {
  return get_node(2);
}

TwuxNode* TwuxLink::get_node(int end) {
  TwuxNode* node = nullptr;
  if (end == 1) node = get_node1Ptr();
  if (end == 2) node = get_node2Ptr();
  // Without a network an unset end stays null.
  if (node != nullptr || network == nullptr) return node;
  return network->get_defaultNode();
}

void TwuxLink::set_node(int end, TwuxNode* node, bool keep) {
  // The node the end really holds: an unset end reads as the default node
  // but holds nothing, so it has no count to lower.
  TwuxNode* old = end == 1 ? get_node1Ptr() : get_node2Ptr();
  if (old != nullptr) {
    old->decr_linkcount();
    const bool isDefault = network == nullptr || old == network->DefaultNodeIfMade();
    // The default node is never deleted. A null network counts as default, so deleteNode is only
    // reached with a network. When old is node itself, the count drops and rises again, leaving it
    // unchanged.
    if (!isDefault && old->AutoDelete() && old != node && old->get_linkcount() == 0 && !keep)
      network->deleteNode(old);
  }
  if (end == 1) {
    set_node1Ptr(node);
  } else {
    set_node2Ptr(node);
  }
  if (node != nullptr) node->incr_linkcount();
}

void TwuxLink::set_node1(TwuxNode* node) {
  set_node(1, node, false);
}

void TwuxLink::set_node2(TwuxNode* node) {
  set_node(2, node, false);
}

void TwuxLink::set_NodeByKey(int end, std::string id) {
  if (network == nullptr) return;
  set_node(end, network->getNode(std::move(id), true), false);
}

std::int32_t TwuxLink::get_restrict() {
  return 0;
}

// A temporary closure overrides the restriction in both directions.
bool TwuxLink::get_status(bool forward) {
  if (get_tempClosed()) return false;
  return RestrictionPermits(get_restrict(), forward);
}

// For example, code 1 permits forward only, code -1 backward only, and code 2 neither.
bool TwuxLink::RestrictionPermits(std::int32_t restriction, bool forward) {
  switch (restriction) {
    case 0:
      return true;
    case 1:
      return forward;
    case -1:
      return !forward;
    default:
      return false;
  }
}

double TwuxLink::CalcLength() {
  return toMultiLine()->CalcLength();
}

TMultiLine* TwuxLink::get_multiline() {
  return Intermediate();
}

TwuxLink::Extras& TwuxLink::Extra() {
  if (extras == nullptr) extras = std::make_unique<Extras>();
  return *extras;
}

TMultiLine* TwuxLink::Intermediate() {
  Extras& extra = Extra();
  if (extra.intermediate == nullptr) {
    extra.intermediate = std::make_unique<TMultiLine>();
    for (const Extras::PlainPt& p : extra.plain) extra.intermediate->AddPt(p.x, p.y);
    // Swapping with an empty vector also releases the plain points' capacity, which clear would
    // keep.
    std::vector<Extras::PlainPt>().swap(extra.plain);
  }
  return extra.intermediate.get();
}

bool TwuxLink::HasIntermediatePts() {
  if (extras == nullptr) return false;
  if (extras->intermediate == nullptr) return !extras->plain.empty();
  return extras->intermediate->PtNav()->get_Count() > 0;
}

void TwuxLink::AddIntermediatePt(double x, double y) {
  Extras& extra = Extra();
  if (extra.intermediate != nullptr) {
    extra.intermediate->AddPt(x, y);
    return;
  }
  extra.plain.push_back({x, y});
}

void TwuxLink::ReserveIntermediatePts(std::size_t count) {
  // Most links have no intermediate point: they make no extras for none.
  if (count == 0) return;
  Extras& extra = Extra();
  // Once the poly-line exists, points no longer go to plain, so nothing is reserved.
  if (extra.intermediate == nullptr) extra.plain.reserve(extra.plain.size() + count);
}

void TwuxLink::ForEachIntermediatePt(const std::function<void(double x, double y)>& visit) {
  // Reading never makes Extras or the poly-line.
  if (extras == nullptr) return;
  if (extras->intermediate == nullptr) {
    for (const Extras::PlainPt& p : extras->plain) visit(p.x, p.y);
    return;
  }
  auto* nav = extras->intermediate->PtNav();
  for (TVertex0* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v)) {
    TPointXY0* p = v->getPt();
    visit(p->getX(), p->getY());
  }
}

// The base class copies nothing; the halves keep their own attributes.
TwuxLink* TwuxLink::CopyDataTo(TwuxLink* other) {
  return other;
}

double TwuxLink::SplitAttributes(TwuxLink* link1, TwuxLink* link2, const TPointXY0& pt, bool temp) {
  if (link1 == nullptr || link2 == nullptr) return 0.0;
  const double f = SplitMultiline(link1, link2, pt);
  CopyDataTo(link1);
  CopyDataTo(link2);
  // The halves' lengths are scaled from what they hold after CopyDataTo. For example, length 100
  // with f=0.3 gives 30 and 70.
  link1->set_Length(link1->get_Length() * f);
  link2->set_Length(link2->get_Length() * (1.0 - f));
  if (temp) {
    // Each mark raises the process-wide count read by TempMarkCount.
    link1->set_temp(1);
    link2->set_temp(1);
  }
  return f;
}

double TwuxLink::SplitMultiline(TwuxLink* link1, TwuxLink* link2, const TPointXY0& pt) {
  if (link1 == nullptr || link2 == nullptr) return 0.0;
  TMultiLine first;
  TMultiLine second;
  // The split fills local poly-lines; each half then takes its part with moveEnds, so the halves'
  // end nodes move to the part ends.
  const double f = toMultiLine()->Split(pt, &first, &second);
  link1->fromMultiLine(&first, true);
  link2->fromMultiLine(&second, true);
  return f;
}

void TwuxLink::unSplitAttributes(TwuxLink* other) {
  if (other == nullptr || other == this) return;
  // Only other's intermediate points are appended; the end points of either link are not added.
  other->ForEachIntermediatePt([this](double x, double y) { AddIntermediatePt(x, y); });
}

void TwuxLink::set_temp(std::uint8_t t) {
  temp = t;
  // Only nonzero marks are counted; clearing a mark is not.
  if (t != 0) NoteTempMark();
}

std::uint8_t TwuxLink::get_temp() {
  return temp;
}

bool TwuxLink::get_tempClosed() {
  return false;
}

TCadRect TwuxLink::getExtents() {
  // A poly-line keeps its extents in a TCadRect of its own.
  return *static_cast<TCadRect*>(toMultiLine()->GetExtents());
}

TPointXY TwuxLink::NearestPt(const TPointXY0& p) {
  return toMultiLine()->NearestPt(p);
}

TMultiLine* TwuxLink::toMultiLine() {
  // Extra() makes extras, so the direct extras accesses below are valid.
  std::unique_ptr<TMultiLine>& geometry = Extra().geometry;
  if (geometry == nullptr) geometry = std::make_unique<TMultiLine>();
  if (const std::unique_ptr<TMultiLine>& intermediate = extras->intermediate) {
    intermediate->CopyPts(geometry.get(), 0, 0, 0);
  } else {
    geometry->PtNav()->DeleteAll();
    geometry->ResetExtents();
    for (const Extras::PlainPt& p : extras->plain) geometry->AddPt(p.x, p.y);
  }
  // The ends come from get_node1 and get_node2, so an unset end contributes the default node's
  // point.
  geometry->InsertPt(get_node1()->get_pt(), 0);
  geometry->AddPt(get_node2()->get_pt());
  return geometry.get();
}

void TwuxLink::fromMultiLine(TMultiLine0* line, bool moveEnds) {
  if (line == nullptr) return;
  auto* nav = line->PtNav();
  const unsigned count = nav->get_Count();
  if (count == 0) return;
  if (moveEnds) {
    get_node1()->set_pt(nav->GetFirst()->getPtVal());
    get_node2()->set_pt(nav->GetLast()->getPtVal());
  }
  // Plain points are dropped first, so no old plain point stays behind after the new points are
  // written.
  if (extras != nullptr) std::vector<Extras::PlainPt>().swap(extras->plain);
  TMultiLine* intermediate = extras != nullptr ? extras->intermediate.get() : nullptr;
  // Two points or fewer means only the ends, so the link is left with no intermediate point.
  if (count <= 2) {
    if (intermediate == nullptr) return;
    intermediate->PtNav()->DeleteAll();
    intermediate->ResetExtents();
    return;
  }
  // line is this link's own poly-line when a caller passes back what get_multiline returned.
  if (line != intermediate) {
    line->CopyPts(Intermediate(), 1, count - 2, 0);
    return;
  }
  // A line does not copy into itself: go through a copy.
  TMultiLine inner;
  line->CopyPts(&inner, 1, count - 2, 0);
  inner.CopyPts(intermediate, 0, 0, 0);
}

TwuxLink* TwuxLink::NextLink() {
  return static_cast<TwuxLink*>(GetNext());
}

void TwuxLink::set_pt(const TPointXY0& p) {
  LabelPt().CopyXY(p);
}

TPointXY TwuxLink::get_pt() {
  // Reading does not make Extras; an unset label point reads as (0,0).
  return extras != nullptr && extras->labelPt != nullptr ? *extras->labelPt : TPointXY();
}

void TwuxLink::set_radius_cord(double radius) {
  // While UnitDistX is unchanged and nonzero, get_radius_cord returns what was set here.
  set_radius(radius * TPoint2D::UnitDistX());
}

double TwuxLink::get_radius_cord() {
  return get_radius() / TPoint2D::UnitDistX();
}

void TwuxLink::set_LabelPt(const TPointXY0& p) {
  LabelPt().CopyXY(p);
}

TPointXY TwuxLink::get_LabelPt() {
  return extras != nullptr && extras->labelPt != nullptr ? *extras->labelPt : TPointXY();
}

TPointXY& TwuxLink::LabelPt() {
  std::unique_ptr<TPointXY>& labelPt = Extra().labelPt;
  if (labelPt == nullptr) labelPt = std::make_unique<TPointXY>();
  return *labelPt;
}
