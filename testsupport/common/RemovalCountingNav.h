#pragma once

#include "TRecordsNav.h"

namespace wuxtest {

// A record navigator that counts the observers removed through it, so that a
// test sees whether an observer's holder still asks the navigator to let go.
template <class D, class K>
class RemovalCountingNav : public TRecordsNav_wux<D, K> {
 public:
  using TRecordsNav_wux<D, K>::TRecordsNav_wux;

  void RemoveNotify(TNavNotify0* observer) override {
    ++removals;
    TRecordsNav_wux<D, K>::RemoveNotify(observer);
  }

  int removals = 0;
};

}  // namespace wuxtest
