#pragma once

#include <functional>
#include <vector>

#include "TNavNotify0.h"

namespace wuxtest {

// A navigation observer that records every notice it is told, in order.
// Managers delete an observer that is removed with RemoveNotify, so
// `destroyed` (when set) tells a test that it is gone.
class RecordingNavObserver : public TNavNotify0 {
 public:
  using Opts = TNavNotify0::TNavOpts;

  struct Notice {
    bool before;
    Opts opts;
    bool operator==(const Notice& o) const { return before == o.before && opts == o.opts; }
  };

  RecordingNavObserver() = default;
  explicit RecordingNavObserver(bool* destroyedFlag) : destroyed(destroyedFlag) {}
  ~RecordingNavObserver() override {
    if (destroyed != nullptr) *destroyed = true;
  }

  void NotifyMe_Before(Opts opts) override { Record(true, opts); }
  void NotifyMe_After(Opts opts) override { Record(false, opts); }

  // The reasons of the after-notices only, in order.
  std::vector<Opts> After() const {
    std::vector<Opts> opts;
    for (const Notice& n : notices) {
      if (!n.before) opts.push_back(n.opts);
    }
    return opts;
  }

  std::vector<Notice> notices;
  // Called on every notice, while the cursor is in the state it is told in.
  std::function<void(const Notice&)> onNotice;

 private:
  void Record(bool before, Opts opts) {
    notices.push_back({before, opts});
    if (onNotice) onNotice(notices.back());
  }

  bool* destroyed = nullptr;
};

}  // namespace wuxtest
