/*
 * Implements the iterative depth-first walk. At each step, findconn takes the node's first free,
 * permitted connection and marks it used. pushnode then either enters an unreached far node
 * through setdownconn or counts a loop. When a node has no connection left, popnode finishes it
 * and steps back along downconn. Reached nodes are stamped and chained into the push queue, and
 * their loop balances are summed toward the root as they are popped.
 */
#include "TNetTraverse.h"

#include "ConnSnapshot.h"
#include "TNetConn.h"
#include "TNetNode.h"
#include "TwuxNetwork.h"

TNetTraverse::TNetTraverse(TwuxNetwork* network) : network(network) {}

TwuxNetwork* TNetTraverse::Network() {
  return network;
}

void TNetTraverse::resetNodes() {
  // The default node, which carries the connections of unset link ends,
  // too.
  Network()->ResetNodes();
}

void TNetTraverse::resetLinks() {
  Network()->EachLinkHook(ConnSnapshot::kIdleReset,
                          [](TNetLink* link) { link->ResetForTraverse(); });
}

TNetNode* TNetTraverse::pushnode(TNetNode* node, TNetConn* conn) {
  before_push(conn);
  TNetNode* farNode = conn->conNode();
  // A segnum of 0 means the node has not been reached since its reset: ResetForTraverse zeroes it,
  // and after_push stamps get_segNum, which is 1 here.
  if (farNode->get_segnum() == 0) return setdownconn(conn);
  loopfound(conn, farNode);
  return node;
}

TNetNode* TNetTraverse::popnode(TNetNode* node) {
  before_pop(node);
  Network()->set_PopQueue(node);
  return node->downnode();
}

TNetConn* TNetTraverse::findconn(TNetNode* node) {
  for (TNetConn* conn = node->get_connhead(); conn != nullptr; conn = conn->nextConn()) {
    if (!conn->get_status()) continue;
    conn->set_useflag(1);
    return conn;
  }
  return nullptr;
}

TNetNode* TNetTraverse::setdownconn(TNetConn* conn) {
  TNetNode* farNode = conn->conNode();
  TNetConn* back = conn->oppConn();
  farNode->set_downconn(back);
  // With the way back marked used, findconn at farNode cannot choose it and walk straight back.
  back->set_useflag(1);
  after_push(farNode);
  return farNode;
}

void TNetTraverse::loopfound(TNetConn* conn, TNetNode* farNode) {
  // The opposite's far node is the node conn starts from, the one the walk stands on.
  TNetNode* nearNode = conn->oppConn()->conNode();
  // Example: at A, finding an already reached B gives A +1 and B -1; before_pop then carries each
  // balance up to the parent.
  nearNode->set_loopcount(nearNode->get_loopcount() + 1);
  farNode->set_loopcount(farNode->get_loopcount() - 1);
}

void TNetTraverse::fgnfound(TNetConn*) {}

void TNetTraverse::before_push(TNetConn*) {}

void TNetTraverse::after_push(TNetNode* node) {
  node->set_segnum(get_segNum());
  node->set_loopcount(0);
  // A node that is already the tail is not re-linked, since linking it after itself would make a
  // cycle.
  if (node == pushTail) return;
  // A non-null push link means the node is already in the queue ahead of the tail, so it is
  // unlinked before being appended.
  if (node->pushQueue() != nullptr) removePushQueue(node);
  if (pushTail != nullptr) pushTail->set_pushQueue(node);
  pushTail = node;
}

void TNetTraverse::before_pop(TNetNode* node) {
  node->before_pop();
  if (TNetNode* parent = node->downnode())
    parent->set_loopcount(parent->get_loopcount() + node->get_loopcount());
}

std::uint32_t TNetTraverse::get_segNum() {
  return 1;
}

void TNetTraverse::removePushQueue(TNetNode* node) {
  // A linear scan from the root that matches predecessors only, so the root itself is never
  // removed.
  for (TNetNode* n = root; n != nullptr; n = n->pushQueue()) {
    if (n->pushQueue() != node) continue;
    n->set_pushQueue(node->pushQueue());
    node->set_pushQueue(nullptr);
    return;
  }
}

void TNetTraverse::Prepare() {
  Network()->setConns();
  Prepare2();
}

void TNetTraverse::Prepare2() {
  Network()->set_PopQueue(nullptr);
}

void TNetTraverse::ResetForTraverse() {
  resetNodes();
  resetLinks();
}

void TNetTraverse::Traverse(TNetNode* start) {
  if (start == nullptr) return;
  // Starts a fresh push queue; ResetForTraverse has already nulled each node's push link.
  pushTail = nullptr;
  root = start;
  root->set_downconn(nullptr);
  after_push(root);
  TNetNode* node = root;
  while (true) {
    if (TNetConn* conn = findconn(node)) {
      node = pushnode(node, conn);
    } else if (node == root) {
      // The root is never passed to popnode, so it never enters the pop
      // queue.
      before_pop(root);
      return;
    } else {
      node = popnode(node);
      // Stops when a node has no way back, so a walk does not run past a broken downconn chain.
      if (node == nullptr) return;
    }
  }
}

TNetNode* TNetTraverse::Root() {
  return root;
}

TNetNode* TNetTraverse::PushTail() {
  return pushTail;
}

void TNetTraverse::ForgetRoot() {
  root = nullptr;
  pushTail = nullptr;
}
