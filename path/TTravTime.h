#pragma once

#include <cstdint>
#include <string>

#include "TNetTraverse.h"
#include "WuxPathExport.h"

class TMessenger0;
class TNetConn;
class TNetNode;
class TwuxNetwork;

// Travel values: for every node reachable from a start node, the least sum
// of link values (get_value) found by a label-correcting depth-first walk,
// optionally only up to a maximum. A finished node is made enterable again,
// so a node is entered once more whenever a way to it at most 1e-8 dearer
// than its value turns up; the walk descends from a node only while that
// node's value does not exceed the maximum. Values are kept by the nodes
// (set_travVal), so the network's nodes must store them; 0 means not
// reached, except at the root.
//
// The walk itself runs for subclasses, which may hook into it. This class
// computes the walk's results (values, ways back, push and pop queues) in
// O(m log n) when every usable link value is above the tolerance. Of the
// path marks it sets those the walk sets at each node's last entry: on a
// node beyond the maximum that has a way on, and on a node with a way to a
// node whose value is already lower than that way would give it. Marks the
// walk sets on its earlier, dearer entries of a node, its loop balances
// and its use flags are not kept.
//
// The report reads the nodes of the last walk: ask for it before nodes
// are deleted. The messenger is the caller's (null: messages go nowhere). Not to be
// deleted through a pointer to its base.
class WUXPATH_API TTravTime : public TNetTraverse {
 public:
  TTravTime(TwuxNetwork* network, TMessenger0* messenger);

  // Leaving a finished node lowers its parent's value through the link
  // back, then makes the node enterable again.
  TNetNode* popnode(TNetNode* node) override;
  // Descends unless the limits refuse; a refusal marks the node the walk
  // stands on and keeps it there.
  TNetNode* setdownconn(TNetConn* conn) override;
  // Also lowers the value of the node the walk stands on through the link
  // from farNode.
  void loopfound(TNetConn* conn, TNetNode* farNode) override;
  void before_pop(TNetNode* node) override;

  // Visit number 0, the node's used connections free again (closed ones
  // stay closed), its cursor at its first connection.
  virtual void reset_node(TNetNode* node);
  // The network's node with that ID; when there is none, says "Node not
  // found: " and the ID through the messenger and returns null.
  virtual TNetNode* getNode(std::string id);
  // The limit test of one descent along conn. When it passes, the current
  // value advances by the link's value.
  virtual bool ExceedsValLimits(TNetConn* conn);
  virtual bool maxFlag();
  // The maximum; it limits the walk only when positive.
  virtual void set_maxFlag(double value);
  virtual void reset_maxFlag();
  // The report of the last walk: a header and one line per node entered,
  // in the order of last entry.
  virtual std::string ReportTravTimes();
  // Travel values from the node with that ID up to maxValue (0 or less: no
  // limit). Rebuilds the connections first. Returns the start node; null,
  // and nothing walked, when no node has the ID.
  virtual TNetNode* MaxTravel(std::string id, double maxValue);

  // The value of the node the walk stands on, and the maximum.
  double get_cur();
  double get_max();

 protected:
  // Two travel values closer than this are equal.
  static constexpr double kValueTolerance = 1e-8;

  // Whether the link of conn may be travelled from conn's node to its far
  // node (the use flag aside). The corrections of values go only the ways
  // a walk may go.
  static bool Permits(TNetConn* conn);
  // A walk from node that takes none of its connections: the node becomes
  // the root and the push queue holds it alone. Its connections must be
  // free.
  void StandAt(TNetNode* node);

  double cur = 0.0;
  double max = 0.0;
  bool maxOn = false;
  TMessenger0* messenger;
};
