/*
 * Keeps the single process-wide change count behind every pick index stamp.
 */
#include "WuxPickIndex.h"

#include "WuxChangeCount.h"

namespace {

WuxChangeCount changes;

}  // namespace

std::uint64_t WuxPickIndex::Changes() {
  return changes.Now();
}

void WuxPickIndex::NoteChange() {
  changes.Note();
}
