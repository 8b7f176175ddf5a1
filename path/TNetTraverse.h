#pragma once

#include <cstdint>

#include "WuxPathExport.h"

class TNetConn;
class TNetNode;
class TwuxNetwork;

// The depth-first walk of a traversable network from a root node along the
// link-end connections, honouring each link's direction restriction and
// temporary closure. It is iterative: the way back to the root is each
// node's downconn. Every step is a virtual hook; the path algorithms are
// subclasses that override hooks. The walk records the push queue (nodes in
// the order reached, a chain through the nodes from the root) and the
// network's pop queue (nodes in the order finished; the root is never in
// it).
//
// Use: Prepare() once per network state, then ResetForTraverse() and
// Traverse(root) for each walk. The state lives in the nodes and
// connections, so one traversal at a time per network. Not to be deleted
// through a pointer to this class: it has no virtual destructor.
class WUXPATH_API TNetTraverse {
 public:
  explicit TNetTraverse(TwuxNetwork* network);
  TNetTraverse(const TNetTraverse&) = delete;
  TNetTraverse& operator=(const TNetTraverse&) = delete;

  virtual TwuxNetwork* Network();
  // ResetForTraverse on every node, the default node included when it is
  // made, and on every link.
  virtual void resetNodes();
  virtual void resetLinks();
  // Steps along conn: to the far node when the walk has not been there
  // (returns it), else reports a loop and stays at node (returns node).
  virtual TNetNode* pushnode(TNetNode* node, TNetConn* conn);
  // Finishes node; returns the node one step back toward the root.
  virtual TNetNode* popnode(TNetNode* node);
  // The first free, permitted connection of the node in link-ID order,
  // marked used; null when none.
  virtual TNetConn* findconn(TNetNode* node);
  // Enters the far node of conn: its way back is conn's opposite, marked
  // used so the walk does not go straight back.
  virtual TNetNode* setdownconn(TNetConn* conn);
  // Loop balance: +1 at the node the walk stands on, -1 at farNode.
  virtual void loopfound(TNetConn* conn, TNetNode* farNode);
  virtual void fgnfound(TNetConn* conn);
  virtual void before_push(TNetConn* conn);
  // Stamps the node, clears its loop balance and makes it the push queue's
  // tail (moving it there when it is in the queue already).
  virtual void after_push(TNetNode* node);
  // The node's own hook, then its loop balance added to its parent's.
  virtual void before_pop(TNetNode* node);
  // The visit number stamped on pushed nodes.
  virtual std::uint32_t get_segNum();
  // Takes node, which is in the push queue and not its root, out of it.
  virtual void removePushQueue(TNetNode* node);
  // Builds the connections and restarts the pop queue.
  virtual void Prepare();
  virtual void Prepare2();
  virtual void ResetForTraverse();
  // The walk; nothing happens for a null root.
  virtual void Traverse(TNetNode* root);

  // The root of the last walk, where the push queue starts, and the
  // queue's tail.
  TNetNode* Root();
  TNetNode* PushTail();
  // Forgets the last walk's root and push queue, for when their nodes may
  // go: Root() is null until the next walk.
  void ForgetRoot();

 private:
  TNetNode* root = nullptr;
  TNetNode* pushTail = nullptr;
  TwuxNetwork* network;
};
