/*
 * Computes travel values as a walk over the base traversal, with the running value cur shared by
 * the hooks. ExceedsValLimits advances cur on each allowed descent, setdownconn stores it in the
 * entered node, and popnode lowers the parent's value and moves cur back to the parent. popnode
 * and loopfound also lower values along links that permit the direction, and before_pop frees a
 * finished node so it can be entered again. MaxTravel sets the limit, then runs FastTravel or the
 * hooked Traverse, and ReportTravTimes reads the values along the push queue afterwards.
 */
#include "TTravTime.h"

#include <typeinfo>

#include "ConnSnapshot.h"
#include "FastTravel.h"
#include "TMessenger.h"
#include "TNetConn.h"
#include "TNetLink.h"
#include "TNetNode.h"
#include "TwuxNetwork.h"
#include "WuxConstants.h"
#include "WuxNumberText.h"

namespace {

std::string Num(double x) {
  return stringify(x, wux::kTextZero);
}

}  // namespace

// A null messenger is replaced here, so getNode can always call Message.
TTravTime::TTravTime(TwuxNetwork* network, TMessenger0* messenger)
    : TNetTraverse(network), messenger(messenger != nullptr ? messenger : NoMessProc()) {}

// A connection whose dir() is 1 asks about forward travel; any other value asks about travel back.
bool TTravTime::Permits(TNetConn* conn) {
  return conn->get_Link()->get_status(conn->dir() == 1);
}

// Lowers the parent before the base pop. For example, node value 5 and link value 2 lower a parent
// of 9 to 7.
TNetNode* TTravTime::popnode(TNetNode* node) {
  TNetConn* down = node->downConn();
  TNetNode* parent = node->downnode();
  if (parent != nullptr && Permits(down)) {
    const double c = node->get_travVal() + down->get_Link()->get_value();
    if (parent->get_travVal() > c) parent->set_travVal(c);
  }
  parent = TNetTraverse::popnode(node);
  // Later descents from the parent start from its possibly lowered value; cur is 0 once the walk
  // has emptied.
  cur = parent != nullptr ? parent->get_travVal() : 0.0;
  return parent;
}

TNetNode* TTravTime::setdownconn(TNetConn* conn) {
  if (ExceedsValLimits(conn)) {
    // On a refusal the walk stays on the near node, which is marked, and cur keeps the near node's
    // value.
    TNetNode* nearNode = conn->oppConn()->conNode();
    nearNode->set_pathMark(true);
    return nearNode;
  }
  TNetNode* farNode = TNetTraverse::setdownconn(conn);
  // cur was already advanced by ExceedsValLimits, so the far node takes the near value plus the
  // link value.
  farNode->set_travVal(cur);
  return farNode;
}

void TTravTime::loopfound(TNetConn* conn, TNetNode* farNode) {
  TNetTraverse::loopfound(conn, farNode);
  if (!Permits(conn->oppConn())) return;
  TNetNode* nearNode = conn->oppConn()->conNode();
  const double x = farNode->get_travVal() + conn->get_Link()->get_value();
  if (nearNode->get_travVal() > x) nearNode->set_travVal(x);
}

void TTravTime::before_pop(TNetNode* node) {
  TNetTraverse::before_pop(node);
  reset_node(node);
}

void TTravTime::reset_node(TNetNode* node) {
  node->set_segnum(0);
  for (TNetConn* conn = node->get_connhead(); conn != nullptr; conn = conn->nextConn()) {
    if (conn->get_useflag() == 1) conn->set_useflag(0);
  }
  node->setfirstused();
}

TNetNode* TTravTime::getNode(std::string id) {
  auto* node = static_cast<TNetNode*>(Network()->getNode(id, false));
  if (node == nullptr) messenger->Message("Node not found: " + id, "");
  return node;
}

// Refused when the far node has a positive value and the new way is dearer by more than the
// tolerance. For example, f=10 and s=11 is refused, while f=0 (unreached) never is. The maximum
// tests cur, not s, so a node beyond the maximum can still be entered, e.g. cur 9 + link 5 = 14
// with max 10; only descents from it are then refused.
bool TTravTime::ExceedsValLimits(TNetConn* conn) {
  const double f = conn->conNode()->get_travVal();
  const double s = cur + conn->get_Link()->get_value();
  if (f > 0.0 && f - s < -kValueTolerance) return true;
  if (maxOn && cur > max) return true;
  cur = s;
  return false;
}

bool TTravTime::maxFlag() {
  return maxOn;
}

void TTravTime::set_maxFlag(double value) {
  max = value;
  maxOn = value > 0.0;
}

void TTravTime::reset_maxFlag() {
  maxOn = false;
}

std::string TTravTime::ReportTravTimes() {
  TNetNode* root = Root();
  std::string text = "WuxGISnet Output\n";
  text += "Travel Values for Network: " + Network()->get_id() + "\n";
  text += "Start Node: " + (root != nullptr ? root->nodeid() : std::string()) +
          ", Max Value: " + Num(max) + "\n";
  text += "Node ID, X Coordinate, Y Coordinate, Value\n";
  for (TNetNode* node = root; node != nullptr; node = node->pushQueue()) {
    const TPointXY pt = node->get_pt();
    text += node->nodeid() + ", " + Num(pt.getX()) + ", " + Num(pt.getY()) + ", " +
            Num(node->get_travVal()) + "\n";
  }
  return text;
}

// getNode runs first, so an unknown ID returns before anything is rebuilt or reset.
TNetNode* TTravTime::MaxTravel(std::string id, double maxValue) {
  TNetNode* start = getNode(id);
  if (start == nullptr) return nullptr;
  Prepare();
  set_maxFlag(maxValue);
  ResetForTraverse();
  // The root's value starts at 0.
  cur = 0.0;
  // The library's own class takes the short way to the walk's results;
  // a subclass may hook into the walk.
  if (typeid(*this) == typeid(TTravTime)) {
    FastTravel fast(Network());
    if (fast.Usable()) {
      StandAt(start);
      fast.Run(start, maxOn, max, {});
      fast.Apply(true);
      fast.MarkRefusals(maxOn, max);
      return start;
    }
  }
  Traverse(start);
  return start;
}

void TTravTime::StandAt(TNetNode* node) {
  // The flag count is compared before and after the walk. When the walk sets more flags than the
  // root's own, the snapshot's clean point becomes unknown.
  const std::uint64_t before = ConnFlagsSet();
  for (TNetConn* conn = node->get_connhead(); conn != nullptr; conn = conn->nextConn())
    conn->set_useflag(1);
  // The node's connections alone are used now: the next search frees just
  // them (the walk below may set others, if a class's hook does).
  ConnSnapshot* s = Network()->CurrentSnapshot();
  if (s != nullptr) s->NoteFlagged(node, before);
  const std::uint64_t flagged = ConnFlagsSet();
  Traverse(node);
  s = Network()->CurrentSnapshot();
  if (s != nullptr && ConnFlagsSet() != flagged) s->cleanAt = ConnSnapshot::kUnknown;
}

double TTravTime::get_cur() {
  return cur;
}

double TTravTime::get_max() {
  return max;
}
