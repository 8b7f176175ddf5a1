#pragma once

#include <cstdint>

#include "TwuxKeys.h"
#include "WuxPathExport.h"

class TLoopNode;
class TNetConn;

// A loop of a network: the link that closed a cycle back to a node still on
// the walk's way to the root, and the tree links between its two ends. Its
// key is its number, 9999 until the loop list numbers it. The connections
// and nodes it names belong to the network; the loop it is enclosed by
// belongs to the same loop list.
class WUXPATH_API TwuxLoop : public TwuxNumericKey<unsigned> {
 public:
  // closeConn is held by the node where the walk stood and leads to target.
  TwuxLoop(TNetConn* closeConn, TLoopNode* target);

  virtual unsigned get_pathnum();
  virtual void set_segnum(std::uint32_t n);
  virtual std::uint32_t get_segnum();
  // The closing link's connection at the target node.
  virtual TNetConn* startConn();
  virtual TNetConn* closeConn();
  // The target node's way back toward the root: where the loop ends.
  virtual TNetConn* endConn();
  virtual TLoopNode* targetNode();
  // The node where the walk stood when it closed the loop.
  virtual TLoopNode* startNode();
  virtual void set_EntryNode(TLoopNode* node);
  virtual TLoopNode* get_EntryNode();
  virtual void set_Enclosed(TwuxLoop* loop);
  virtual TwuxLoop* get_Enclosed();
  // Of the loops enclosing this one, this one included, the one directly
  // enclosed by loop; null when called on loop itself or when the chain
  // ends (or goes round) before reaching loop.
  virtual TwuxLoop* findouterloop(TwuxLoop* loop);

 private:
  std::uint32_t segnum = 0;
  TNetConn* close;
  TLoopNode* target;
  TLoopNode* entryNode = nullptr;
  TwuxLoop* enclosed = nullptr;
};

// A segment: the nodes one walk of the loop search reached, numbered by
// its key, with the node the walk started from (not owned).
class WUXPATH_API TNetSegment : public TwuxNumericKey<unsigned> {
 public:
  explicit TNetSegment(TLoopNode* start);

  virtual unsigned get_segnum();
  virtual TLoopNode* startNode();

 private:
  TLoopNode* start;
};
