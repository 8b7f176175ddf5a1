#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "TNetTraverse.h"
#include "TwuxAutoKeyList.h"
#include "TwuxLoop.h"
#include "WuxPathExport.h"

class TLoopNode;

using TwuxLoopList = TwuxAutoKeyListS<TwuxLoop>;
using TNetSegmentList = TwuxAutoKeyListS<TNetSegment>;

// Divides a network into segments (the nodes reached by one depth-first
// walk, numbered 1, 2, ... in the order of the nodes the walks start from)
// and finds its loops: every link that closes a cycle back to a node still
// on the walk's way to the root makes one loop. Loops are numbered when
// their target node is finished, and then related to each other: each
// link points to the first loop that claimed it, a loop that shares links
// with a later one is enclosed by it and entered from it at an entry node.
//
// The network's nodes must be TLoopNode objects and its links TLoopLink
// objects. The traversal owns its segments and loops; the nodes and links
// point to them until the next reset, and no longer than the traversal
// lives: it takes its loop pointers back from the network when destroyed,
// so it must go before the network does.
class WUXPATH_API TLoopTraverse : public TNetTraverse {
 public:
  explicit TLoopTraverse(TwuxNetwork* network);

  // A loop closed by conn at farNode; no loop balance is counted.
  void loopfound(TNetConn* conn, TNetNode* farNode) override;
  void after_push(TNetNode* node) override;
  // Numbers and relates the loops that close at the node, then finishes it.
  void before_pop(TNetNode* node) override;
  // The number of the segment being walked.
  std::uint32_t get_segNum() override;
  // Also deletes every segment and loop.
  void ResetForTraverse() override;
  // A new segment starting at root, then the walk.
  void Traverse(TNetNode* root) override;

  virtual std::uint32_t SegCount();
  virtual TwuxLoop* createLoop(TNetConn* conn, TLoopNode* node);
  virtual void resetLoops();
  virtual void AddLoops(TLoopNode* node);
  virtual void addLoop(TwuxLoop* loop);
  virtual TNetSegment* createnewseg(TLoopNode* node);
  virtual TNetSegment* AddSegment(TLoopNode* node);
  // Gives q's link to loop, or, when an earlier loop has it, makes the
  // node holding q that loop's entry from loop.
  virtual void set_LinkRelation(TNetConn* q, TwuxLoop* loop);
  // Walks loop's links from its closing link down the tree to its target.
  virtual void set_LoopRelations(TwuxLoop* loop);
  // Relates loop to the loops that closed at node before it.
  virtual void set_LoopRelations2(TwuxLoop* loop, TLoopNode* node);
  // other is entered from loop on its own nodes: no entry node.
  virtual void set_LoopRelation(TwuxLoop* loop, TwuxLoop* other);
  virtual void set_Enclosed(TwuxLoop* loop, TwuxLoop* enclosing);
  // other, and the loops enclosing it up to loop, are entered at node.
  virtual void set_EntryNode(TwuxLoop* loop, TwuxLoop* other, TLoopNode* node);
  // Takes its loop pointers back from the nodes and links, then deletes
  // its segments and loops.
  virtual ~TLoopTraverse();
  virtual TwuxLoopList* LoopList();
  virtual TNetSegmentList* SegList();
  // Segments and loops of the whole network; returns 0.
  virtual std::int32_t CreateLoops();

 private:
  void ForgetLoops();

  std::unique_ptr<TwuxLoopList> loops;
  std::unique_ptr<TNetSegmentList> segments;
  TNetSegment* currentSeg = nullptr;
  // Loops closed at a node already finished: never numbered, owned here.
  std::vector<std::unique_ptr<TwuxLoop>> unnumbered;
};
