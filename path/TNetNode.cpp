/*
 * Implements the node side: the connection chain, anchored in conns and always edited through the
 * one shared list-functions object, and the per-walk state the traversal reads and writes.
 * Preparation comes in two forms. The virtual InitForTraverse and ResetForTraverse visit the chain
 * through EachConn. The network calls InitInPlace and ResetInPlace with a connection snapshot, and
 * they write the same fields directly. Every form skips clearing use flags when the snapshot
 * reports this node's plain connections already free. Adding or deleting connections notes a
 * network change.
 */
#include "TNetNode.h"

#include <utility>

#include "ConnSnapshot.h"
#include "NetObjectPool.h"
#include "TNetConn.h"
#include "TNetLink.h"
#include "TwuxList_base2.h"
#include "TwuxNetwork.h"
#include "WuxNeverDestroyed.h"

TNetNode::TNetNode(TwuxNetwork* network) : TwuxNode(network) {}

TNetNode::~TNetNode() {
  TNetNode::DeleteConns();
}

TNetConnList* TNetNode::connList() {
  static WuxNeverDestroyed<std::unique_ptr<TNetConnList>> list(
      create_TwuxListM<TNetConn, std::string>(nullptr));
  return list.get().get();
}

TwuxNetwork* TNetNode::get_network2() {
  return static_cast<TwuxNetwork*>(get_network());
}

TNetConnList* TNetNode::ConnList() {
  return connList();
}

void TNetNode::DeleteConns() {
  // The cursor and the way back point into the chain, so they are cleared before the connections
  // are deleted and cannot dangle.
  currused = nullptr;
  downconn = nullptr;
  // With an empty chain, nothing is deleted and no change is noted.
  if (ConnList()->GetFirstM(&conns) == nullptr) return;
  ConnList()->DeleteAllM(&conns);
  if (TwuxNetData* net = get_network()) net->NoteChange();
}

bool TNetNode::DeleteOneConn(std::string linkId) {
  TNetConn* conn = nullptr;
  if (!ConnList()->SearchListM(&conns, linkId, &conn, nullptr)) return false;
  // Any pointer to the doomed connection is cleared before it is deleted.
  if (currused == conn) currused = nullptr;
  if (downconn == conn) downconn = nullptr;
  if (TwuxNetData* net = get_network()) net->NoteChange();
  return ConnList()->DeleteOneM(&conns, std::move(linkId), false);
}

void TNetNode::set_segnum(std::uint32_t n) {
  segnum = n;
}

std::uint32_t TNetNode::get_segnum() {
  return segnum;
}

void TNetNode::set_currused(TNetConn* conn) {
  currused = conn;
}

TNetConn* TNetNode::get_currused() {
  return currused;
}

TNetConn* TNetNode::get_connhead() {
  return ConnList()->GetFirstM(&conns);
}

TwuxOwner<TNetConn>* TNetNode::FirstConn() {
  return &conns;
}

void TNetNode::setfirstused() {
  set_currused(get_connhead());
}

template <class F>
void TNetNode::EachConn(F f) {
  // While the network is as its connections were built, its arrays hold
  // this node's chain, and know which connections are of the library's own
  // class, and when those are all free already: f frees connections.
  const ConnSnapshot* s = get_network2()->CurrentSnapshot();
  // kNone covers both the case with no current snapshot and the case where this node is not in it.
  // The live chain is then walked, with every connection treated as non-plain, so the virtual
  // setters are used.
  const std::uint32_t u = s != nullptr ? s->Index(this) : ConnSnapshot::kNone;
  if (u == ConnSnapshot::kNone) {
    for (TNetConn* conn = get_connhead(); conn != nullptr; conn = conn->nextConn()) f(conn, false);
    return;
  }
  const bool plainFree = s->PlainConnsFree(this);
  // Every connection of the network is plain and this node's are already free, so there is nothing
  // to clear.
  if (plainFree && s->allPlain) return;
  // Node u's entries are first[u] up to first[u + 1]. Example: 4 and 7 give entries 4, 5 and 6.
  for (std::uint32_t e = s->first[u]; e < s->first[u + 1]; ++e) {
    const bool plain = s->entries[e].plain();
    // Plain connections are skipped only when they are already free; non-plain ones are always
    // passed to f.
    if (!(plain && plainFree)) f(s->entries[e].conn, plain);
  }
}

void TNetNode::InitForTraverse() {
  set_pathMark(false);
  if (!get_network2()->KeepsConns()) {
    // Without kept connections, the chain is deleted rather than cleared; DeleteConns also nulls
    // the cursor and the way back.
    DeleteConns();
    return;
  }
  currused = nullptr;
  downconn = nullptr;
  EachConn([](TNetConn* conn, bool plain) {
    if (plain) {
      // Plain connections are written directly, bypassing the virtual setters. For the others,
      // set_useflag(0) notes nothing because the flag is 0, and set_nextUsed(nullptr) drops any
      // link.
      conn->useflag = 0;
      if (conn->hasNextUsed) conn->ClearNextUsed();
      return;
    }
    conn->set_useflag(0);
    conn->set_nextUsed(nullptr);
  });
}

void TNetNode::ResetForTraverse() {
  set_travVal(0);
  ResetAfterValue();
}

void TNetNode::ResetAfterValue() {
  set_segnum(0);
  // The cursor goes back to the chain head, which is null for an empty chain.
  setfirstused();
  set_downconn(nullptr);
  set_pushQueue(nullptr);
  EachConn([](TNetConn* conn, bool plain) {
    if (plain) {
      conn->useflag = 0;
    } else {
      conn->set_useflag(0);
    }
  });
}

void TNetNode::InitInPlace(const ConnSnapshot& s, std::uint32_t u) {
  set_pathMark(false);
  currused = nullptr;
  downconn = nullptr;
  // Already free means the flags and links are clear, so only the node fields above needed
  // resetting.
  if (s.PlainConnsFree(this)) return;
  for (std::uint32_t e = s.first[u]; e < s.first[u + 1]; ++e) {
    TNetConn* conn = s.entries[e].conn;
    conn->useflag = 0;
    if (conn->hasNextUsed) conn->ClearNextUsed();
  }
}

void TNetNode::ResetInPlace(TwuxNetwork* network, const ConnSnapshot& s, std::uint32_t u) {
  set_travVal(0);
  // The setter may have changed the network.
  if (network->CurrentSnapshot() != &s) {
    // s may no longer describe the chain, so the reset falls back to the path that reads the live
    // chain.
    ResetAfterValue();
    return;
  }
  segnum = 0;
  // The first entry of u's range is the chain head, the same cursor setfirstused gives; an empty
  // range gives null.
  currused = s.first[u] < s.first[u + 1] ? s.entries[s.first[u]].conn : nullptr;
  downconn = nullptr;
  pushNext = nullptr;
  if (s.PlainConnsFree(this)) return;
  for (std::uint32_t e = s.first[u]; e < s.first[u + 1]; ++e) s.entries[e].conn->useflag = 0;
}

void TNetNode::advanceconn() {
  // Past the last connection the cursor becomes null and stays null.
  if (currused != nullptr) set_currused(currused->nextConn());
}

void TNetNode::after_push() {}

void TNetNode::before_pop() {}

TNetConn* TNetNode::downtree() {
  return downconn;
}

TNetNode* TNetNode::downnode() {
  // Goes through the virtual downConn, so a derived node's way back is honoured.
  TNetConn* down = downConn();
  return down != nullptr ? down->conNode() : nullptr;
}

void TNetNode::set_downconn(TNetConn* conn) {
  downconn = conn;
}

TNetConn* TNetNode::downConn() {
  return downconn;
}

bool TNetNode::addConn(TNetConn* conn, TNetNode* farNode, TNetConn* oppConn) {
  if (conn == nullptr) return false;
  // Keying by link ID keeps the chain in ascending ID order, and a duplicate ID is refused. The
  // change is noted even on refusal.
  const bool listed = ConnList()->KeyIntoListM(&conns, conn, conn->get_Link()->linkid(), false);
  if (TwuxNetData* net = get_network()) net->NoteChange();
  // The far node and opposite are set even for a refused connection, so a self-loop's second end
  // still knows its opposite.
  conn->set_conNode(farNode, oppConn);
  return listed;
}

void TNetNode::set_pushQueue(TNetNode* node) {
  pushNext = node;
}

TNetNode* TNetNode::pushQueue() {
  return pushNext;
}

void TNetNode::set_travVal(double) {}

double TNetNode::get_travVal() {
  return 0.0;
}

void TNetNode::set_LoopIntsect(bool) {}

bool TNetNode::get_LoopIntsect() {
  return false;
}

TNetNode* TNetNode::PopQueue() {
  return popNext;
}

void TNetNode::set_PopQueue(TNetNode* node) {
  popNext = node;
}

std::int32_t TNetNode::get_loopcount() {
  return loopcount;
}

void TNetNode::set_loopcount(std::int32_t count) {
  loopcount = count;
}

void* TNetNode::operator new(std::size_t size) {
  return NetObjectAllocate(size);
}

void TNetNode::operator delete(void* block, std::size_t size) noexcept {
  NetObjectFree(block, size);
}

void* TNetNode::operator new(std::size_t size, std::align_val_t align) {
  return ::operator new(size, align);
}

void TNetNode::operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
  ::operator delete(block, size, align);
}
