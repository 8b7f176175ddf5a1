#pragma once

#include <memory>

#include "TNetNode.h"
#include "TwuxKeys.h"
#include "TwuxOwner.h"
#include "TwuxQueueOrStack.h"
#include "WuxPathExport.h"

class TLoopTraverse;
class TwuxLoop;

// A reference to a loop, queued at the loop's target node. It does not own
// the loop.
class WUXPATH_API TLoopPtr : public TwuxQueObj {
 public:
  explicit TLoopPtr(TwuxLoop* loop);

  TwuxLoop* Loop();

 private:
  TwuxLoop* loop;
};

// The loop pointers of all loop nodes share one list-functions object.
using TLoopPtrList = TwuxQueueOrStackM<TLoopPtr>;

// A node of a network in which loops are searched: it is marked where a
// walk starts, where a loop closes and where loops meet, and it owns a
// queue of pointers to the loops that close at it, in the order found.
class WUXPATH_API TLoopNode : public TNetNode {
 public:
  explicit TLoopNode(TwuxNetwork* network);
  // Deletes its loop pointers (not the loops).
  ~TLoopNode() override;

  // The list functions every loop-pointer queue goes through; made on first
  // use, never destroyed.
  static TLoopPtrList* loopPtrList();

  // That of a traversable node, then the mark cleared and the loop pointers
  // deleted.
  void ResetForTraverse() override;
  void set_LoopIntsect(bool on) override;
  bool get_LoopIntsect() override;
  virtual TLoopPtrList* LoopPtrList();
  virtual bool LoopIntsect();

  // The queue of loop pointers.
  TwuxOwner<TLoopPtr>* FirstLoopPtr();
  // Appends a pointer to loop.
  void AddLoopPtr(TwuxLoop* loop);
  // Deletes every loop pointer.
  void DeleteLoopPtrs();

 private:
  friend class TLoopTraverse;

  bool loopIntsect = false;
  std::unique_ptr<TwuxOwner<TLoopPtr>> loopPtrs;
  // Finished by the loop search: a loop found to close here now is never
  // numbered.
  bool finished = false;
};
