/*
 * Implements the loop and segment records of the loop search. A loop stores only its closing
 * connection and target node; its start connection and start node come from the closing
 * connection's opposite end, and its end connection from the target's way down. It also carries a
 * segment number, an entry node and the loop enclosing it. The enclosing links form a chain that
 * findouterloop walks.
 */
#include "TwuxLoop.h"

#include "TLoopNode.h"
#include "TNetConn.h"

namespace {
// The key of a loop the loop list has not numbered.
constexpr unsigned kUnnumbered = 9999;
}  // namespace

TwuxLoop::TwuxLoop(TNetConn* closeConn, TLoopNode* target) : close(closeConn), target(target) {
  SetKeyVal(kUnnumbered);
}

unsigned TwuxLoop::get_pathnum() {
  return getkey();
}

void TwuxLoop::set_segnum(std::uint32_t n) {
  segnum = n;
}

std::uint32_t TwuxLoop::get_segnum() {
  return segnum;
}

TNetConn* TwuxLoop::startConn() {
  return close != nullptr ? close->oppConn() : nullptr;
}

TNetConn* TwuxLoop::closeConn() {
  return close;
}

TNetConn* TwuxLoop::endConn() {
  return target != nullptr ? target->downConn() : nullptr;
}

TLoopNode* TwuxLoop::targetNode() {
  return target;
}

TLoopNode* TwuxLoop::startNode() {
  TNetConn* start = startConn();
  return start != nullptr ? static_cast<TLoopNode*>(start->conNode()) : nullptr;
}

void TwuxLoop::set_EntryNode(TLoopNode* node) {
  entryNode = node;
}

TLoopNode* TwuxLoop::get_EntryNode() {
  return entryNode;
}

void TwuxLoop::set_Enclosed(TwuxLoop* loop) {
  enclosed = loop;
}

TwuxLoop* TwuxLoop::get_Enclosed() {
  return enclosed;
}

TwuxLoop* TwuxLoop::findouterloop(TwuxLoop* loop) {
  if (loop == this) return nullptr;
  // The slow walker, one step for every two, meets the fast one only when
  // the chain goes round.
  TwuxLoop* slow = this;
  // Guards against a cyclic enclosing chain. slow moves one link on every second step, so in a
  // chain that goes round it comes to equal the walker's next loop. The walk then returns null
  // instead of running forever.
  bool moveSlow = false;
  for (TwuxLoop* l = this; l != nullptr; l = l->get_Enclosed()) {
    if (l->get_Enclosed() == loop) return l;
    if (moveSlow) {
      slow = slow->get_Enclosed();
      if (slow == l->get_Enclosed()) return nullptr;
    }
    moveSlow = !moveSlow;
  }
  return nullptr;
}

TNetSegment::TNetSegment(TLoopNode* start) : start(start) {}

unsigned TNetSegment::get_segnum() {
  return getkey();
}

TLoopNode* TNetSegment::startNode() {
  return start;
}
