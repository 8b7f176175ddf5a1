#pragma once

#include <atomic>
#include <cstdint>

// A process-wide count that moves at every change of one kind, so that a
// reader can tell whether what it saw still holds: it keeps the count it saw
// and compares it again later. The count orders nothing; it only tells
// whether a change came in between. Instances are constant-initialised, so
// they may be used from any start-up code.
class WuxChangeCount {
 public:
  constexpr WuxChangeCount() = default;
  WuxChangeCount(const WuxChangeCount&) = delete;
  WuxChangeCount& operator=(const WuxChangeCount&) = delete;

  std::uint64_t Now() const { return count.load(std::memory_order_relaxed); }
  void Note() { count.fetch_add(1, std::memory_order_relaxed); }

 private:
  std::atomic<std::uint64_t> count{0};
};
