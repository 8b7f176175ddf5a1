/*
 * Holds a loop-search link's loop pointer, which each InitForTraverse clears after the base reset.
 */
#include "TLoopLink.h"

TLoopLink::TLoopLink(TwuxNetwork* network) : TNetLink(network) {}

void TLoopLink::InitForTraverse() {
  TNetLink::InitForTraverse();
  loopPtr = nullptr;
}

void TLoopLink::set_loopPtr(TwuxLoop* loop) {
  loopPtr = loop;
}

TwuxLoop* TLoopLink::get_loopPtr() {
  return loopPtr;
}
