#pragma once

#include "TNetLink.h"
#include "WuxPathExport.h"

// A link of a network in which loops are searched: it remembers the first
// loop that claimed it (not owned).
class WUXPATH_API TLoopLink : public TNetLink {
 public:
  explicit TLoopLink(TwuxNetwork* network);

  // That of a traversable link, then no loop.
  void InitForTraverse() override;
  void set_loopPtr(TwuxLoop* loop) override;
  TwuxLoop* get_loopPtr() override;

 private:
  TwuxLoop* loopPtr = nullptr;
};
