/*
 * Splits a network into segments, one per depth-first walk, and turns each cycle a walk closes
 * into a loop. loopfound makes the loop and queues it at its target node. before_pop, as that node
 * leaves the walk, numbers the queued loops into the loop list, relates each to earlier loops
 * through the links it covers, and then marks the node finished. Loops that never get a number
 * stay owned in unnumbered. The destructor clears the nodes' and links' pointers before deleting
 * segments and loops.
 */
#include "TLoopTraverse.h"

#include "TLoopNode.h"
#include "TNetConn.h"
#include "TNetLink.h"
#include "TwuxNetwork.h"

namespace {
// Loops and segments are numbered from 1, their lists indexed every 25.
constexpr unsigned kFirstNumber = 1;
constexpr int kIndexSpacing = 25;

// Every node of a loop search is a loop node.
TLoopNode* AsLoopNode(TNetNode* node) {
  // A static_cast with no check, resting on the rule that every node of the network is a
  // TLoopNode.
  return static_cast<TLoopNode*>(node);
}
}  // namespace

TLoopTraverse::TLoopTraverse(TwuxNetwork* network)
    : TNetTraverse(network),
      loops(create_TwuxAutoKeyListS<TwuxLoop>(nullptr, kFirstNumber, kIndexSpacing)),
      segments(create_TwuxAutoKeyListS<TNetSegment>(nullptr, kFirstNumber, kIndexSpacing)) {}

TLoopTraverse::~TLoopTraverse() {
  // Pointers are taken back first, so no node or link is left pointing at a loop deleted below.
  ForgetLoops();
  loops->DeleteAll();
  segments->DeleteAll();
}

void TLoopTraverse::ForgetLoops() {
  TwuxNetwork* net = Network();
  if (net == nullptr) return;
  const TNetNodeList nodes = net->NetNodeList();
  for (TNetNode* node = nodes.GetFirst(); node != nullptr; node = nodes.GetNext(node))
    AsLoopNode(node)->DeleteLoopPtrs();
  if (TwuxNode* def = net->DefaultNodeIfMade()) static_cast<TLoopNode*>(def)->DeleteLoopPtrs();
  const TNetLinkList links = net->NetLinkList();
  for (TNetLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link))
    link->set_loopPtr(nullptr);
}

void TLoopTraverse::loopfound(TNetConn* conn, TNetNode* farNode) {
  TLoopNode* target = AsLoopNode(farNode);
  TwuxLoop* loop = createLoop(conn, target);
  // The same cycle is not to be found again from its other end.
  if (TNetConn* start = loop->startConn()) start->set_useflag(1);
  // The loop is only queued here: it gets its number and relations in the target's before_pop,
  // through AddLoops.
  target->AddLoopPtr(loop);
  loop->set_segnum(get_segNum());
  target->set_LoopIntsect(true);
  // Across a one-way link the walk may close a loop at a node it has
  // finished: that node's loops have been numbered already.
  if (target->finished) unnumbered.emplace_back(loop);
}

void TLoopTraverse::after_push(TNetNode* node) {
  TNetTraverse::after_push(node);
}

void TLoopTraverse::before_pop(TNetNode* node) {
  TLoopNode* loopNode = AsLoopNode(node);
  // AddLoops must run before finished is set, because addLoop skips loops whose target is
  // finished; in the other order none of this node's loops would be numbered.
  AddLoops(loopNode);
  TNetTraverse::before_pop(node);
  loopNode->finished = true;
}

std::uint32_t TLoopTraverse::get_segNum() {
  // Before any segment exists, or when AddSegment returned null, the base traversal's number is
  // used.
  return currentSeg != nullptr ? currentSeg->get_segnum() : TNetTraverse::get_segNum();
}

void TLoopTraverse::ResetForTraverse() {
  TNetTraverse::ResetForTraverse();
  resetLoops();
}

void TLoopTraverse::Traverse(TNetNode* root) {
  if (root == nullptr) return;
  TLoopNode* start = AsLoopNode(root);
  start->set_LoopIntsect(true);
  currentSeg = AddSegment(start);
  TNetTraverse::Traverse(root);
}

std::uint32_t TLoopTraverse::SegCount() {
  return SegList()->GetCount();
}

TwuxLoop* TLoopTraverse::createLoop(TNetConn* conn, TLoopNode* node) {
  return new TwuxLoop(conn, node);
}

void TLoopTraverse::resetLoops() {
  currentSeg = nullptr;
  SegList()->DeleteAll();
  LoopList()->DeleteAll();
  unnumbered.clear();
}

void TLoopTraverse::AddLoops(TLoopNode* node) {
  TLoopPtrList* ptrs = node->LoopPtrList();
  for (TLoopPtr* p = ptrs->GetFirstM(node->FirstLoopPtr()); p != nullptr; p = ptrs->GetNext(p))
    addLoop(p->Loop());
}

void TLoopTraverse::addLoop(TwuxLoop* loop) {
  // A loop numbered already keeps its number; one that closed at a node
  // already finished is never numbered.
  if (loop == nullptr || loop->inList()) return;
  if (loop->targetNode() != nullptr && loop->targetNode()->finished) return;
  // A loop that the list refuses stays owned through unnumbered.
  if (!LoopList()->PushAuto(loop)) {
    unnumbered.emplace_back(loop);
    return;
  }
  set_LoopRelations(loop);
}

TNetSegment* TLoopTraverse::createnewseg(TLoopNode* node) {
  return new TNetSegment(node);
}

TNetSegment* TLoopTraverse::AddSegment(TLoopNode* node) {
  TNetSegment* seg = createnewseg(node);
  if (SegList()->PushAuto(seg)) return seg;
  delete seg;
  return nullptr;
}

void TLoopTraverse::set_LinkRelation(TNetConn* q, TwuxLoop* loop) {
  TNetLink* link = q->get_Link();
  TwuxLoop* earlier = link->get_loopPtr();
  if (earlier == nullptr) {
    link->set_loopPtr(loop);
    return;
  }
  TNetConn* opp = q->oppConn();
  // The node at q's other end becomes the entry into earlier, and into the loops enclosing it,
  // from loop.
  if (opp != nullptr) set_EntryNode(loop, earlier, AsLoopNode(opp->conNode()));
}

void TLoopTraverse::set_LoopRelations(TwuxLoop* loop) {
  TNetConn* end = loop->endConn();
  // Follows the walk's tree from the closing conn: each step goes to the node q reaches and on
  // along that node's downConn, until endConn.
  for (TNetConn* q = loop->startConn(); q != nullptr && q != end;) {
    TNetNode* farNode = q->conNode();
    set_LinkRelation(q, loop);
    set_LoopRelations2(loop, AsLoopNode(farNode));
    q = farNode->downConn();
  }
}

void TLoopTraverse::set_LoopRelations2(TwuxLoop* loop, TLoopNode* node) {
  TLoopPtrList* ptrs = node->LoopPtrList();
  for (TLoopPtr* p = ptrs->GetFirstM(node->FirstLoopPtr()); p != nullptr; p = ptrs->GetNext(p)) {
    // The queue is in closing order, so stopping at loop relates it only to the loops queued
    // before it.
    if (p->Loop() == loop) return;
    set_LoopRelation(loop, p->Loop());
  }
}

void TLoopTraverse::set_LoopRelation(TwuxLoop*, TwuxLoop* other) {
  other->set_EntryNode(nullptr);
}

void TLoopTraverse::set_Enclosed(TwuxLoop* loop, TwuxLoop* enclosing) {
  loop->set_Enclosed(enclosing);
}

void TLoopTraverse::set_EntryNode(TwuxLoop* loop, TwuxLoop* other, TLoopNode* node) {
  if (node == nullptr) return;
  // Climbs the enclosure chain from other. It stops at loop, at the chain's end, or at a loop that
  // already has an entry node, so each loop's entry is set once; a loop with no encloser gets loop
  // as one.
  while (other != nullptr && other != loop && other->get_EntryNode() == nullptr) {
    other->set_EntryNode(node);
    node->set_LoopIntsect(true);
    if (other->get_Enclosed() == nullptr) set_Enclosed(other, loop);
    other = other->get_Enclosed();
  }
}

TwuxLoopList* TLoopTraverse::LoopList() {
  return loops.get();
}

TNetSegmentList* TLoopTraverse::SegList() {
  return segments.get();
}

std::int32_t TLoopTraverse::CreateLoops() {
  Prepare();
  ResetForTraverse();
  const TNetNodeList nodes = Network()->NetNodeList();
  for (TNetNode* node = nodes.GetFirst(); node != nullptr; node = nodes.GetNext(node)) {
    // A walk starts only at a node whose segnum is still 0; each walk adds one segment, numbered
    // in start order.
    if (node->get_segnum() == 0) Traverse(node);
  }
  return 0;
}
