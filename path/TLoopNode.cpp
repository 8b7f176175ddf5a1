/*
 * Keeps a loop-search node's marks and its queue of loop pointers. Every node's queue goes through
 * one shared list-functions object made by loopPtrList.
 */
#include "TLoopNode.h"

#include "TwuxList_base2.h"
#include "WuxNeverDestroyed.h"

TLoopPtr::TLoopPtr(TwuxLoop* loop) : loop(loop) {}

TwuxLoop* TLoopPtr::Loop() {
  return loop;
}

TLoopNode::TLoopNode(TwuxNetwork* network)
    : TNetNode(network), loopPtrs(std::make_unique<TwuxOwner<TLoopPtr>>()) {}

TLoopNode::~TLoopNode() {
  DeleteLoopPtrs();
}

TLoopPtrList* TLoopNode::loopPtrList() {
  static WuxNeverDestroyed<std::unique_ptr<TLoopPtrList>> list(
      create_TwuxQueueOrStackM<TLoopPtr>(nullptr));
  return list.get().get();
}

void TLoopNode::ResetForTraverse() {
  TNetNode::ResetForTraverse();
  loopIntsect = false;
  // finished is cleared as well, so the next search numbers loops that close here.
  finished = false;
  DeleteLoopPtrs();
}

void TLoopNode::set_LoopIntsect(bool on) {
  loopIntsect = on;
}

bool TLoopNode::get_LoopIntsect() {
  return loopIntsect;
}

TLoopPtrList* TLoopNode::LoopPtrList() {
  return loopPtrList();
}

bool TLoopNode::LoopIntsect() {
  return loopIntsect;
}

TwuxOwner<TLoopPtr>* TLoopNode::FirstLoopPtr() {
  return loopPtrs.get();
}

void TLoopNode::AddLoopPtr(TwuxLoop* loop) {
  auto* ptr = new TLoopPtr(loop);
  // A pointer that PushM does not take is deleted here; the loop it names is left alone.
  if (!LoopPtrList()->PushM(loopPtrs.get(), ptr)) delete ptr;
}

void TLoopNode::DeleteLoopPtrs() {
  LoopPtrList()->DeleteAllM(loopPtrs.get());
}
