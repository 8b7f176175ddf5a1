/*
 * Drives the minimum-path searches. findMinPath clears the path, places temporary nodes and then
 * runs one leg, nearest-first legs or legs in the given order. Each leg refills the target list,
 * rebuilds the connections with Prepare and calls findPath. findPath takes the fast computation
 * for the library's own classes when it is usable; otherwise it runs the travel-value walk, whose
 * descent hands targets to targetFound. saveMinPath follows the found target's down connections
 * back to the root and appends those links, and the nodes at both ends, to the path list.
 */
#include "TMinPath.h"

#include <cmath>
#include <typeinfo>
#include <utility>

#include "FastTravel.h"
#include "TMessenger.h"
#include "TMinMultiPath.h"
#include "TMinPath2.h"
#include "TNetConn.h"
#include "TNetLink.h"
#include "TNetNode.h"
#include "TTempNodeFuncs.h"
#include "TwuxNetwork.h"
#include "WuxConstants.h"
#include "WuxNumberText.h"
#include "WuxStrFields.h"

namespace {

// A coordinate of a temporary-node request: a finite number and nothing
// else.
bool ReadCoordinate(const std::string& field, double* value) {
  // Empty text and text IsNumber rejects fail before any conversion; isfinite then rejects an
  // infinite or NaN result.
  if (field.empty() || !IsNumber(field)) return false;
  *value = StrToD(field);
  return std::isfinite(*value);
}

}  // namespace

TMinPath::TMinPath(TwuxNetwork* network, TMessenger0* messenger)
    : TTravTime(network, messenger),
      tempNodes(std::make_unique<TTempNodeFuncs>(network)),
      targets(create_TwuxQueueOrStackS<TtargetNode>(nullptr)),
      path(std::make_unique<TPathList>()) {}

TMinPath::~TMinPath() {
  path.reset();
  targets->DeleteAll();
  targets.reset();
  tempNodes.reset();
}

TNetNode* TMinPath::popnode(TNetNode* node) {
  TNetConn* down = node->downConn();
  // The way back is closed before the base pops the node, and the mark is passed on after it.
  // Marks therefore climb one level per pop, so a target's mark reaches each ancestor as the walk
  // backs out.
  if (!node->get_pathMark() && node->get_loopcount() == 0 && down != nullptr)
    down->oppConn()->set_useflag(2);
  TNetNode* parent = TTravTime::popnode(node);
  if (node->get_pathMark() && parent != nullptr) parent->set_pathMark(true);
  return parent;
}

TNetNode* TMinPath::setdownconn(TNetConn* conn) {
  TNetNode* node = TTravTime::setdownconn(conn);
  // Only targets not yet done count, because InTargetNodes skips done ones.
  if (TtargetNode* target = InTargetNodes(node)) return targetFound(target, node);
  return node;
}

TTargetList* TMinPath::TargetList() {
  return targets.get();
}

bool TMinPath::findMultiPaths(std::string from, std::string to,
                              const std::vector<std::string>& ids) {
  TNetNode* start = getNode(from);
  if (!populateTargetList(ids)) return false;
  Prepare();
  bool found = false;
  // Each round searches from where the last leg ended. A found target becomes the next start and
  // is marked done so that InTargetNodes skips it. A round that finds nothing empties the list
  // through TargetsNotFound, which ends the loop.
  while (targetAvailable()) {
    found = findPath(start);
    if (found) {
      saveMinPath();
      start = foundTarget->node;
      foundTarget->done = true;
    } else {
      TargetsNotFound();
    }
    // With "[Nearest]" the first round decides, found or not: no further target and no end leg.
    if (to == nearestText) return found;
  }
  if (start != nullptr && to != noneText) {
    // findOnePath replaces the target list with the end alone; if the end is not reached,
    // saveMinPath names it in the status.
    found = findOnePath(start->nodeid(), to);
    saveMinPath();
  }
  return found;
}

bool TMinPath::findPath(TNetNode* node) {
  if (node == nullptr) return false;
  // In TMinPath2 reset_maxFlag does nothing, so the bound set for its round survives this reset.
  reset_maxFlag();
  foundTarget = nullptr;
  cur = 0.0;
  ResetForTraverse();
  if (TtargetNode* target = InTargetNodes(node)) {
    // The start is a target: found at once, a leg without links.
    foundTarget = target;
    node->set_pathMark(true);
    StandAt(node);
    return true;
  }
  // The library's own classes take the short way to the walk's result; a
  // subclass may hook into the walk.
  if (typeid(*this) == typeid(TMinPath) || typeid(*this) == typeid(TMinPath2) ||
      typeid(*this) == typeid(TMinMultiPath)) {
    FastTravel fast(Network());
    if (fast.Usable()) {
      std::vector<TNetNode*> open;
      // Only open targets are given to the fast run, matching what InTargetNodes accepts during
      // the walk.
      for (TtargetNode* t = targets->GetFirst(); t != nullptr; t = targets->GetNext(t)) {
        if (!t->done) open.push_back(t->node);
      }
      StandAt(node);
      fast.Run(node, maxOn, max, open);
      fast.Apply(false);
      TNetNode* reached = fast.NearestTarget();
      // Marks the way back from the nearest target, so saveMinPath can follow its down
      // connections.
      if (reached != nullptr) fast.MarkWayBack(reached);
      // Beyond a bound no target counts.
      if (reached != nullptr && !(maxOn && fast.Value(reached) > max + kValueTolerance)) {
        foundTarget = InTargetNodes(reached);
        set_maxFlag(fast.Value(reached));
        maxOn = true;
      }
      return foundTarget != nullptr;
    }
  }
  Traverse(node);
  return foundTarget != nullptr;
}

bool TMinPath::findOnePath(std::string from, std::string to) {
  if (!populateTargetList({to})) return false;
  Prepare();
  return findPath(getNode(from));
}

void TMinPath::writePath() {
  std::string text;
  for (TPathData* e = path->GetFirst(); e != nullptr; e = path->GetNext(e)) {
    if (e->get_type() == 1) text += e->get_link()->linkid() + ", ";
  }
  messenger->Message(text, "");
}

void TMinPath::saveMinPath() {
  if (foundTarget == nullptr) {
    TargetsNotFound();
    return;
  }
  TNetNode* root = Root();
  std::vector<TPathData*> legs;
  double sum = 0.0;
  // Collects links from the target back toward the root. The direction is 1 when the down
  // connection is the link's conna end and -1 otherwise; the loop stops at the root or at a node
  // without a down connection. For A->B->C, legs holds [B-C, A-B] and is pushed reversed.
  for (TNetNode* node = foundTarget->node; node != root && node->downConn() != nullptr;) {
    TNetConn* down = node->downConn();
    TNetLink* link = down->get_Link();
    legs.push_back(new TPathData(link, down == link->get_conna() ? 1 : -1));
    sum += link->get_value();
    node = down->conNode();
  }
  // The start node is written only for the first leg. Later legs start at the previous leg's
  // target, which is already in the list.
  if (firstSegment) {
    addNode(root);
    firstSegment = false;
  }
  for (auto it = legs.rbegin(); it != legs.rend(); ++it) path->Push(*it);
  addNode(foundTarget->node);
  // The total grows across legs; ClearMinPath resets it.
  path->set_total(path->get_total() + sum);
}

void TMinPath::ClearMinPath() {
  path->DeleteAll();
  path->set_total(0.0);
  path->set_networkId(Network()->get_id());
  status.clear();
  firstSegment = true;
  foundTarget = nullptr;
}

void TMinPath::addNode(TNetNode* node) {
  if (node != nullptr) path->Push(new TPathData(node));
}

TtargetNode* TMinPath::InTargetNodes(TNetNode* node) {
  for (TtargetNode* t = targets->GetFirst(); t != nullptr; t = targets->GetNext(t)) {
    // When a node is listed twice, the first open entry is returned. After it is done, the next
    // round starts on that node and finds the second entry at once.
    if (t->node == node && !t->done) return t;
  }
  return nullptr;
}

bool TMinPath::populateTargetList(const std::vector<std::string>& ids) {
  targets->DeleteAll();
  foundTarget = nullptr;
  for (const std::string& id : ids) {
    // IDs that name no node are dropped without a status entry.
    if (TNetNode* node = getNode(id)) targets->Push(new TtargetNode(node));
  }
  if (targets->GetFirst() != nullptr) return true;
  status = "No existing target nodes";
  return false;
}

TNetNode* TMinPath::targetFound(TtargetNode* target, TNetNode* node) {
  // Beyond the bound the target is no better than the one found: the limit
  // stopped the search there.
  const bool beyond = maxOn && cur > max + kValueTolerance;
  if (!beyond) {
    foundTarget = target;
    set_maxFlag(cur);
    // A target found at 0 bounds the search at 0.
    maxOn = true;
  }
  node->set_pathMark(true);
  // The root has no parent to back out to, so the walk goes on from the root itself.
  if (node == Root()) return node;
  return popnode(node);
}

void TMinPath::TargetsNotFound() {
  // A target the path already leads through was found.
  for (TtargetNode* t = targets->GetFirst(); t != nullptr; t = targets->GetNext(t)) {
    // Names are appended, comma-separated, to any status already recorded.
    if (!t->done) AddStrField(&status, t->node->nodeid(), ", ");
  }
  targets->DeleteAll();
  foundTarget = nullptr;
}

bool TMinPath::findSpecifiedPath(std::string from, std::string to, std::vector<std::string>* ids) {
  std::string current = std::move(from);
  bool found = false;
  while (!ids->empty()) {
    // Each target gets its own leg from the last target reached. For an unreachable one, current
    // stays put and saveMinPath names it in the status. found reflects only the last leg.
    found = findOnePath(current, ids->front());
    if (found) current = ids->front();
    saveMinPath();
    ids->erase(ids->begin());
  }
  if (to != noneText) {
    found = findOnePath(current, to);
    saveMinPath();
  }
  return found;
}

void TMinPath::AddTempNodes(std::string* from, std::string* to, std::vector<std::string>* ids) {
  // The last walk may have passed temporary nodes, which are about to go.
  ForgetRoot();
  tempNodes->RemoveTempNodes();
  AddOneTempNode(from);
  AddOneTempNode(to);
  // from and to are always considered; ids is optional.
  if (ids == nullptr) return;
  for (std::string& id : *ids) AddOneTempNode(&id);
}

bool TMinPath::targetAvailable() {
  for (TtargetNode* t = targets->GetFirst(); t != nullptr; t = targets->GetNext(t)) {
    if (!t->done) return true;
  }
  return false;
}

bool TMinPath::findMinPath(std::string from, std::string to, std::vector<std::string>* ids,
                           bool ordered) {
  ClearMinPath();
  std::vector<std::string> none;
  // A null target list is treated as empty.
  if (ids == nullptr) ids = &none;
  AddTempNodes(&from, &to, ids);
  if (!ids->empty()) {
    // "[Nearest]" forces nearest-first even when ordered is requested.
    if (to == nearestText || !ordered) return findMultiPaths(from, to, *ids);
    return findSpecifiedPath(from, to, ids);
  }
  const bool found = findOnePath(from, to);
  // A failed search saves nothing, so the status stays empty unless the end named no node.
  if (found) saveMinPath();
  return found;
}

std::string TMinPath::ReportCVS() {
  std::string text = "WuxGISnet Output\n";
  text += "Minimum Path for Network: " + path->get_networkId() + "\n";
  text += "Total Distance: " + stringify(path->get_total(), wux::kTextZero) + "\n";
  text += "Element Type, Element ID, Direction, Distance\n";
  for (TPathData* e = path->GetFirst(); e != nullptr; e = path->GetNext(e)) {
    if (e->get_type() == 0) {
      text += "Node, " + e->get_node()->nodeid() + ", 0\n";
    } else {
      TNetLink* link = e->get_link();
      text += "Link, " + link->linkid() + ", " + stringify(static_cast<int>(e->get_dir())) + ", " +
              stringify(link->get_value(), wux::kTextZero) + "\n";
    }
  }
  return text;
}

TTempNodeFuncs* TMinPath::TempNodeFuncs() {
  return tempNodes.get();
}

bool TMinPath::AddOneTempNode(std::string* text) {
  if (text == nullptr) return false;
  std::string rest = *text;
  // Fields are taken from rest in order: the tag, the ID, x and y. The count check on the whole
  // text requires all four.
  if (GetStrField(&rest, separator, 0, 0, false) != tempText) return false;
  if (CountStrFields(*text, separator) < 4) return false;
  const std::string id = GetStrField(&rest, separator, 0, 0, false);
  double x = 0.0;
  double y = 0.0;
  if (!ReadCoordinate(GetStrField(&rest, separator, 0, 0, true), &x) ||
      !ReadCoordinate(GetStrField(&rest, separator, 0, 0, true), &y))
    return false;
  TwuxNode* node = tempNodes->AddNodeAtPt(TPointXY(x, y), id, true);
  if (node == nullptr) return false;
  *text = node->nodeid();
  return true;
}

std::string TMinPath::get_status() {
  return status;
}

void TMinPath::set_status(std::string text) {
  status = std::move(text);
}

TPathList* TMinPath::PathList() {
  return path.get();
}

TtargetNode* TMinPath::FoundTarget() {
  return foundTarget;
}
