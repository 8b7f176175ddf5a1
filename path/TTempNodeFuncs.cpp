#include "TTempNodeFuncs.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "CalledFunction.h"
#include "LinkGrid.h"
#include "TCadRect.h"
#include "TPoint2D.h"
#include "TempMarks.h"
#include "TwuxLink.h"
#include "TwuxList_base2.h"
#include "TwuxNode.h"

TTempNodeFuncs::TTempNodeFuncs(TwuxNetData* network)
    : kept(create_TwuxListS<TwuxLink, std::string>(nullptr)), network(network) {}

TTempNodeFuncs::~TTempNodeFuncs() {
  RemoveTempNodes();
  grid.reset();
  // What could not go back (its ID taken meanwhile) goes for good.
  kept->DeleteAll();
}

TwuxNetData* TTempNodeFuncs::NetData() {
  return network;
}

namespace {

// A link and a node with nothing of their own but what the base classes
// must have: their getters are the library's.
class PlainLink final : public TwuxLink {
 public:
  using TwuxLink::TwuxLink;
  void set_Length(double) override {}
  double get_Length() override { return 0.0; }
  void set_radius(double) override {}
  double get_radius() override { return 0.0; }
};

class PlainNode final : public TwuxNode {
 public:
  using TwuxNode::TwuxNode;
  void set_radius(double) override {}
  double get_radius() override { return 0.0; }
};

// Whether objects of obj's class answer get_temp by the library's getter;
// the last class asked is remembered.
template <class T>
class OwnTempGetter {
 public:
  explicit OwnTempGetter(const T* plain) : plain(plain) {}
  bool operator()(const T* obj) {
    const void* t = ClassTable(obj);
    if (t != table) {
      table = t;
      own = CallsSame(obj, plain, &T::get_temp);
    }
    return own;
  }

 private:
  const T* plain;
  const void* table = nullptr;
  bool own = false;
};

}  // namespace

bool TTempNodeFuncs::RemoveTempNodes() {
  if (clean && network->get_changeCount() == cleanChange && TempMarkCount() == cleanMarks &&
      kept->GetFirst() == nullptr)
    return false;
  clean = false;
  bool found = false;
  bool spotless = false;
  while (RemoveOnce(&found, &spotless)) {
  }
  if (spotless) {
    clean = true;
    cleanChange = network->get_changeCount();
    cleanMarks = TempMarkCount();
  }
  return found;
}

bool TTempNodeFuncs::RemoveOnce(bool* found, bool* spotless) {
  static const TwuxLink* plainLink = new PlainLink(nullptr);
  static const TwuxNode* plainNode = new PlainNode(nullptr);
  OwnTempGetter<TwuxLink> ownLinkGetter(plainLink);
  OwnTempGetter<TwuxNode> ownNodeGetter(plainNode);
  // Another pass finds more only when this one changed something and a
  // temporary link was listed again or a temporary node kept a link (nested
  // splits).
  bool again = false;
  bool changed = false;
  TwuxLinkList* links = network->LinkList();
  if (links == nullptr) return false;
  *spotless = true;
  for (TwuxLink* link = links->GetFirst(); link != nullptr;) {
    TwuxLink* next = links->GetNext(link);
    if (!ownLinkGetter(link)) *spotless = false;
    // Deleting the link lets go of its ends: a temporary node left without
    // links deletes itself.
    if (link->get_temp() != 0) {
      *spotless = false;
      if (links->DeleteOne(link->linkid(), false)) changed = true;
    }
    link = next;
  }
  while (TwuxLink* link = kept->GetFirst()) {
    *spotless = false;
    const std::string id = link->linkid();
    kept->DeleteOne(id, true);
    changed = true;
    if (!links->KeyIntoList(link, id, false)) {
      delete link;
    } else if (link->get_temp() != 0) {
      again = true;
    }
  }
  if (TwuxNodeList* nodes = network->NodeList()) {
    for (TwuxNode* node = nodes->GetFirst(); node != nullptr;) {
      TwuxNode* next = nodes->GetNext(node);
      if (!ownNodeGetter(node)) *spotless = false;
      if (node->get_temp()) {
        *spotless = false;
        *found = true;
        if (network->deleteNode(node)) {
          changed = true;
        } else {
          again = true;
        }
      }
      node = next;
    }
  }
  if (changed) *found = true;
  return again && changed;
}

TwuxNode* TTempNodeFuncs::AddNodeAtPt(const TPointXY0& pt, std::string id, bool temp) {
  TwuxLink* link = FindCordLink(pt);
  if (link == nullptr) return nullptr;
  TwuxNode* node = network->SplitLink(link, std::move(id), splitPt, temp, "", "");
  if (node != nullptr && temp && !kept->KeyIntoList(link, link->linkid(), false)) delete link;
  return node;
}

TwuxNode* TTempNodeFuncs::FindCordNode(const TPointXY0& pt) {
  TwuxNode* best = nullptr;
  double d = 0.0;
  const double x = pt.getX();
  const double y = pt.getY();
  TwuxNodeList* nodes = network->NodeList();
  for (TwuxNode* node = nodes != nullptr ? nodes->GetFirst() : nullptr; node != nullptr;
       node = nodes->GetNext(node)) {
    const TPointXY p = node->get_pt();
    if (best != nullptr &&
        !(p.getX() > x - d && p.getX() < x + d && p.getY() > y - d && p.getY() < y + d))
      continue;
    const double dist = PointDistance(pt, p);
    if (best == nullptr || dist < d) {
      best = node;
      d = dist;
    }
  }
  searchDist = d;
  nearestNode = best;
  return best;
}

TwuxLink* TTempNodeFuncs::FindCordLink(const TPointXY0& pt) {
  FindCordNode(pt);
  const double nodeDist = searchDist;
  TwuxLink* best = nullptr;
  TwuxLinkList* links = network->LinkList();
  if (links == nullptr) return nullptr;
  if (typeid(*this) != typeid(TTempNodeFuncs) || TPoint2D::get_longlat()) {
    for (TwuxLink* link = links->GetFirst(); link != nullptr; link = links->GetNext(link))
      WeighLink(link, pt, &best);
    return best;
  }
  if (grid == nullptr) grid = std::make_unique<LinkGrid>(links);
  // The links the scan would weigh, in ID order: before a first best, those
  // within the nearest node's distance; after it, those within the best's
  // distance, which may be the larger.
  for (double reach = nodeDist;;) {
    best = nullptr;
    searchDist = nodeDist;
    double firstDist = 0.0;
    for (TwuxLink* link : grid->Near(pt, reach)) {
      const bool none = best == nullptr;
      WeighLink(link, pt, &best);
      if (none && best != nullptr) firstDist = searchDist;
    }
    if (best == nullptr || !(firstDist > reach)) return best;
    reach = firstDist;
  }
}

void TTempNodeFuncs::WeighLink(TwuxLink* link, const TPointXY0& pt, TwuxLink** best) {
  if (link->getExtents().ContainsPt(pt, searchDist)) CheckOneLink(link, pt, best);
}

bool TTempNodeFuncs::Usable(TwuxLink* link) {
  return link->get_status(true) || link->get_status(false);
}

void TTempNodeFuncs::CheckOneLink(TwuxLink* link, const TPointXY0& pt, TwuxLink** best) {
  if (!Usable(link)) return;
  const TPointXY q = link->NearestPt(pt);
  const double d = PointDistance(pt, q);
  if (*best != nullptr && !(d < searchDist)) return;
  *best = link;
  searchDist = d;
  splitPt = q;
}

TPointXY TTempNodeFuncs::get_splitPt() {
  return splitPt;
}

TwuxNode* TTempNodeFuncs::get_nearestNode() {
  return nearestNode;
}

double TTempNodeFuncs::get_searchDist() {
  return searchDist;
}

TwuxLinkList* TTempNodeFuncs::KeptLinks() {
  return kept.get();
}
