#include "WuxPickIndex.h"

#include <atomic>

namespace {

std::atomic<std::uint64_t> changes{0};

}  // namespace

std::uint64_t WuxPickIndex::Changes() {
  return changes.load(std::memory_order_relaxed);
}

void WuxPickIndex::NoteChange() {
  changes.fetch_add(1, std::memory_order_relaxed);
}
