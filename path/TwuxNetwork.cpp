#include "TwuxNetwork.h"

#include <string>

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

template <class F>
void TwuxNetwork::ForEachNode(F f) {
  const TNetNodeList nodes = NetNodeList();
  for (TNetNode* node = nodes.GetFirst(); node != nullptr; node = nodes.GetNext(node)) f(node);
  // An unset link end makes its connection at the default node, which no
  // list holds.
  if (TwuxNode* def = DefaultNodeIfMade()) f(static_cast<TNetNode*>(def));
}

void TwuxNetwork::setConns() {
  InitNodes();
  InitLinks();
  const TNetLinkList links = NetLinkList();
  for (TNetLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link))
    link->setconns();
}

void TwuxNetwork::InitNodes() {
  ForEachNode([](TNetNode* node) { node->InitForTraverse(); });
}

void TwuxNetwork::InitLinks() {
  const TNetLinkList links = NetLinkList();
  for (TNetLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link))
    link->InitForTraverse();
}

void TwuxNetwork::DeleteConns() {
  ForEachNode([](TNetNode* node) { node->DeleteConns(); });
}

void TwuxNetwork::set_PopQueue(TNetNode* node) {
  if (node == nullptr) {
    popTail = nullptr;
    ++popQueueNumber;
    return;
  }
  if (node == popTail) return;
  if (node->popQueueNumber == popQueueNumber) UnlinkFromPopQueue(node);
  if (popTail != nullptr) {
    popTail->set_PopQueue(node);
  } else {
    popHead = node;
  }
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
  next->popPrev = node->popPrev;
}
