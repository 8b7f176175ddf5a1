/*
 * Implements one link end: its accessors, its use flag and its nextUsed link. The nextUsed link is
 * kept outside the object, in a process-wide map keyed by the connection and guarded by a mutex.
 * hasNextUsed records whether an entry exists, so connections without a link never take the lock
 * or touch the map. A nonzero use flag, or a new nextUsed link, is noted on a shared change
 * counter that ConnFlagsSet reads. Destroying a connection drops its map entry and detaches its
 * opposite, deleting the opposite when no node lists it.
 */
#include "TNetConn.h"

#include <mutex>
#include <unordered_map>

#include "ConnSnapshot.h"
#include "NetObjectPool.h"
#include "TNetLink.h"
#include "TNetNode.h"
#include "WuxChangeCount.h"
#include "WuxNeverDestroyed.h"

namespace {

// The nextUsed links of the connections that hold one.
struct NextUsedLinks {
  std::mutex lock;
  std::unordered_map<const TNetConn*, TNetConn*> next;
};

NextUsedLinks& NextUsed() {
  // A function-local static, so it is made on the first call, and that first call is thread-safe.
  static WuxNeverDestroyed<NextUsedLinks> links;
  return links.get();
}

// Noted by set_useflag for nonzero flags and by set_nextUsed for non-null links; clearing either
// one is never noted.
WuxChangeCount flagsSet;

}  // namespace

std::uint64_t ConnFlagsSet() {
  return flagsSet.Now();
}

TNetConn::TNetConn(TNetLink* link) : link(link) {}

TNetConn::~TNetConn() {
  // The entry is erased first because the map is keyed by address, so a later connection at the
  // same address must not inherit this link.
  if (hasNextUsed) ClearNextUsed();
  // Only a pair that still points at each other is detached; a one-sided opposite is left as it
  // is.
  if (opposite == nullptr || opposite->opposite != this) return;
  opposite->opposite = nullptr;
  // The opposite's back pointer is nulled before the delete, so its destructor returns early and
  // does not delete this connection again.
  if (!opposite->inList()) delete opposite;
}

TNetLink* TNetConn::get_Link() {
  return link;
}

void TNetConn::set_useflag(std::uint8_t flag) {
  if (flag != 0) flagsSet.Note();
  useflag = flag;
}

std::uint8_t TNetConn::get_useflag() {
  return useflag;
}

TNetNode* TNetConn::conNode() {
  return farNode;
}

void TNetConn::set_conNode(TNetNode* node, TNetConn* opp) {
  farNode = node;
  if (opp != nullptr) opposite = opp;
}

bool TNetConn::get_status() {
  if (useflag != 0) return false;
  // Being conna means this end leads from node 1 to node 2, so the link is asked about that
  // direction; the other end asks about the reverse.
  return link->get_status(this == link->get_conna());
}

TNetConn* TNetConn::oppConn() {
  return opposite;
}

TNetConn* TNetConn::downConn() {
  return farNode != nullptr ? farNode->downConn() : nullptr;
}

int TNetConn::dir() {
  return this == link->get_conna() ? 1 : -1;
}

void TNetConn::set_nextUsed(TNetConn* conn) {
  if (conn == nullptr) {
    if (hasNextUsed) ClearNextUsed();
    return;
  }
  flagsSet.Note();
  NextUsedLinks& links = NextUsed();
  std::lock_guard<std::mutex> hold(links.lock);
  // A second call for the same connection overwrites the earlier link.
  links.next[this] = conn;
  hasNextUsed = true;
}

TNetConn* TNetConn::nextUsed() {
  // With no link set, this returns without locking.
  if (!hasNextUsed) return nullptr;
  NextUsedLinks& links = NextUsed();
  std::lock_guard<std::mutex> hold(links.lock);
  // hasNextUsed is true only after set_nextUsed has stored an entry, so at finds it.
  return links.next.at(this);
}

void TNetConn::ClearNextUsed() {
  NextUsedLinks& links = NextUsed();
  std::lock_guard<std::mutex> hold(links.lock);
  links.next.erase(this);
  hasNextUsed = false;
}

TNetConn* TNetConn::nextConn() {
  return static_cast<TNetConn*>(GetNext());
}

void* TNetConn::operator new(std::size_t size) {
  return NetObjectAllocate(size);
}

void TNetConn::operator delete(void* block, std::size_t size) noexcept {
  NetObjectFree(block, size);
}

// Types aligned beyond the pool's alignment bypass the pools and use the global aligned heap.
void* TNetConn::operator new(std::size_t size, std::align_val_t align) {
  return ::operator new(size, align);
}

void TNetConn::operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
  ::operator delete(block, size, align);
}
