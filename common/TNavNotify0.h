#pragma once

#include "TwuxKeys.h"
#include "WuxCommonExport.h"

// An observer of a record cursor, told before and after its current record
// changes. It is a queue node, so a manager keeps its observers in a queue;
// a manager deletes an observer when it is removed with RemoveNotify.
class WUXCOMMON_API TNavNotify0 : public TwuxQueObj {
 public:
  // Why the current record changes. There is no value 9.
  enum TNavOpts {
    navFirst = 0,
    navLast = 1,
    navNext = 2,
    navPrev = 3,
    navRec = 4,
    navSetData = 5,
    navNew = 6,
    navNear = 7,
    navSilent = 8,
    navKeyChanged = 10  // told after only: the current record got a new key
  };

  virtual void NotifyMe_After(TNavOpts opts);
  virtual void NotifyMe_Before(TNavOpts opts);
};
