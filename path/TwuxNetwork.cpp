/*
 * Prepares a network for traversal. The constructor gives the base class indexed node and link
 * lists. setConns rebuilds the link-end connections and a ConnSnapshot of arrays, but only when
 * the change count has moved since builtAt. EachNode and EachLink walk those arrays while the
 * count holds and fall back to the lists once it moves. The node and link hooks run through these
 * walks. The pop queue is a doubly linked chain threaded through the nodes. A queue number marks
 * which nodes belong to it, so restarting it clears no node.
 */
#include "TwuxNetwork.h"

#include <string>
#include <utility>

#include "ConnSnapshot.h"
#include "TwuxList_base.h"
#include "TwuxList_baseI.h"

TwuxNetwork::TwuxNetwork() {
  set_Lists(create_TwuxListSI<TwuxNode, std::string>(nullptr, DefaultIndexCount),
            create_TwuxListSI<TwuxLink, std::string>(nullptr, DefaultIndexCount));
}

TNetNodeList TwuxNetwork::NetNodeList() {
  return TNetNodeList(NodeList());
}

TNetLinkList TwuxNetwork::NetLinkList() {
  return TNetLinkList(LinkList());
}

void TwuxNetwork::EachNode(const std::function<void(TNetNode*)>& f) {
  const TNetNodeList nodes = NetNodeList();
  TNetNode* node = nodes.GetFirst();
  if (ConnSnapshot* s = CurrentSnapshot()) {
    // The arrays hold the listed nodes and the default node, as the list
    // walk below meets them, unless f changes the network.
    const std::uint64_t at = get_changeCount();
    const std::size_t count = s->nodes.size();
    // The nodes' hooks mostly walk their connections too, unless those are
    // known to be free.
    const bool connsFree = s->PlainConnsFree();
    for (std::size_t i = 0; i < count; ++i) {
      // Prefetching runs eight nodes ahead, and four nodes ahead for connection entries, whose
      // range for node i is first[i] to first[i+1].
      if (i + 8 < count) WuxPrefetch(s->nodes[i + 8]);
      if (i + 4 < count && !connsFree) {
        for (std::uint32_t e = s->first[i + 4]; e < s->first[i + 5]; ++e)
          WuxPrefetch(s->entries[e].conn);
      }
      TNetNode* current = s->nodes[i];
      f(current);
      // Once f changes the network the arrays no longer stand, so the walk resumes on the list
      // after current. The default node sits last in the arrays, so after it nothing is left.
      if (get_changeCount() == at) continue;
      if (current == DefaultNodeIfMade()) return;
      node = nodes.GetNext(current);
      break;
    }
    // An unchanged count means the arrays covered every node, the default node included, so the
    // list walk and default-node call below must not repeat them.
    if (get_changeCount() == at) return;
  }
  for (; node != nullptr; node = nodes.GetNext(node)) f(node);
  // An unset link end makes its connection at the default node, which no
  // list holds.
  if (TwuxNode* def = DefaultNodeIfMade()) f(static_cast<TNetNode*>(def));
}

void TwuxNetwork::EachLink(const std::function<void(TNetLink*)>& f) {
  EachLinkHook(0, f);
}

void TwuxNetwork::EachLinkHook(std::uint8_t idleHook, const std::function<void(TNetLink*)>& f) {
  const TNetLinkList links = NetLinkList();
  TNetLink* link = links.GetFirst();
  if (ConnSnapshot* s = CurrentSnapshot()) {
    const std::uint64_t at = get_changeCount();
    const std::size_t count = s->listed;
    for (std::size_t i = 0; i < count; ++i) {
      // A link whose hook of this kind is known to do nothing is passed over, and so is never
      // prefetched or counted.
      if ((s->known[i] & idleHook) != 0) continue;
      if (i + 8 < count) WuxPrefetch(s->links[i + 8]);
      TNetLink* current = s->links[i];
      f(current);
      if (get_changeCount() == at) continue;
      link = links.GetNext(current);
      break;
    }
    if (get_changeCount() == at) return;
  }
  for (; link != nullptr; link = links.GetNext(link)) f(link);
}

TwuxNetwork::~TwuxNetwork() = default;

void TwuxNetwork::setConns() {
  // keeping tells InitNodes and InitLinks (through KeepsConns) that the existing connections will
  // be reused, so node init may run in place.
  keeping = snapshot != nullptr && builtAt == get_changeCount();
  InitNodes();
  InitLinks();
  const bool kept = keeping;
  keeping = false;
  // The hooks left the network as it was built, so the connections and the snapshot stand as they
  // are.
  if (kept && builtAt == get_changeCount()) return;
  // An application's own hook changed the network meanwhile.
  if (kept) DeleteConns();
  snapshot.reset();
  // Recorded so that the check after the build can tell whether any step flagged a connection
  // meanwhile.
  const std::uint64_t flagsBefore = ConnFlagsSet();
  auto made = std::make_unique<ConnSnapshot>();
  made->Begin(this);
  const TNetLinkList links = NetLinkList();
  for (TNetLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link)) {
    link->setconns();
    made->Add(link);
  }
  made->Finish();
  // Connections just made are free, unless a class's own step made or
  // flagged them otherwise.
  if (!kept && ConnFlagsSet() == flagsBefore && made->MadeFresh()) made->cleanAt = flagsBefore;
  snapshot = std::move(made);
  // The count is read after the build, so changes noted while building do not make the new
  // snapshot stale at once.
  builtAt = get_changeCount();
}

bool TwuxNetwork::KeepsConns() const {
  return keeping;
}

ConnSnapshot* TwuxNetwork::CurrentSnapshot() {
  // Any list insertion, deletion or rename since the build makes the arrays stale.
  if (snapshot == nullptr || builtAt != get_changeCount()) return nullptr;
  return snapshot.get();
}

void TwuxNetwork::InitNodes() {
  EachNodeHook(ConnSnapshot::kNodeInit);
}

void TwuxNetwork::ResetNodes() {
  EachNodeHook(ConnSnapshot::kNodeReset);
}

void TwuxNetwork::EachNodeHook(std::uint8_t hook) {
  const bool init = hook == ConnSnapshot::kNodeInit;
  const std::uint64_t before = ConnFlagsSet();
  ConnSnapshot* s = CurrentSnapshot();
  // In-place hooks need the snapshot's approval of the node class. For init they also need
  // setConns to be keeping the connections, since a rebuild makes them fresh anyway.
  const bool inPlace = s != nullptr && s->NodeHooksInPlace() && (!init || KeepsConns());
  EachNode([this, s, init, inPlace](TNetNode* node) {
    // If f has changed the network, CurrentSnapshot is no longer s, and the remaining nodes get
    // their ordinary hooks.
    if (!inPlace || CurrentSnapshot() != s) {
      if (init) {
        node->InitForTraverse();
      } else {
        node->ResetForTraverse();
      }
    } else if (init) {
      node->InitInPlace(*s, node->netIndex);
    } else {
      node->ResetInPlace(this, *s, node->netIndex);
    }
  });
  // Freed flags are recorded only while the snapshot still matches the network.
  if (ConnSnapshot* now = CurrentSnapshot()) now->NoteFreed(before, hook);
}

void TwuxNetwork::InitLinks() {
  EachLinkHook(ConnSnapshot::kIdleInit, [](TNetLink* link) { link->InitForTraverse(); });
}

void TwuxNetwork::DeleteConns() {
  EachNode([](TNetNode* node) { node->DeleteConns(); });
}

void TwuxNetwork::set_PopQueue(TNetNode* node) {
  // A restart leaves popHead and the old nodes as they are. With popTail null, the next append
  // sets popHead. Old nodes carry an older number, so they are never unlinked as members.
  if (node == nullptr) {
    popTail = nullptr;
    ++popQueueNumber;
    return;
  }
  if (node == popTail) return;
  // Example: with queue A,B,C, appending A unlinks it (head B), links C to A, and makes A the
  // tail, giving B,C,A.
  if (node->popQueueNumber == popQueueNumber) UnlinkFromPopQueue(node);
  if (popTail != nullptr) {
    popTail->set_PopQueue(node);
  } else {
    popHead = node;
  }
  // The new tail has no successor.
  node->set_PopQueue(nullptr);
  node->popPrev = popTail;
  node->popQueueNumber = popQueueNumber;
  popTail = node;
}

TNetNode* TwuxNetwork::PopQueueHead() {
  return popHead;
}

// A node of the current queue that is not its tail: it has a successor.
void TwuxNetwork::UnlinkFromPopQueue(TNetNode* node) {
  TNetNode* next = node->PopQueue();
  if (node->popPrev != nullptr) {
    node->popPrev->set_PopQueue(next);
  } else {
    popHead = next;
  }
  // next is never null here, because a node that is not the tail has a successor.
  next->popPrev = node->popPrev;
}
