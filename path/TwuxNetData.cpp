#include "TwuxNetData.h"

#include <utility>

#include "AlphanumComp.h"
#include "TwuxLink.h"
#include "TwuxList_base2.h"
#include "TwuxNode.h"

namespace {

// The object listed under id, or null.
template <class T>
T* Listed(TwuxListS<T, std::string>* list, const std::string& id) {
  T* found = nullptr;
  if (list == nullptr || !list->SearchList(id, &found, nullptr)) return nullptr;
  return found;
}

// Lists a new object under id; a refused one is deleted and null returned.
template <class T>
T* ListNew(TwuxListS<T, std::string>* list, T* object, const std::string& id, bool replace) {
  if (list != nullptr && object != nullptr && list->KeyIntoList(object, id, replace)) return object;
  delete object;
  return nullptr;
}

// Takes every object out of the list and deletes it, also one that refuses
// to go.
template <class T>
void DeleteAnyway(TwuxListS<T, std::string>* list) {
  if (list == nullptr) return;
  while (T* first = list->GetFirst()) {
    list->DeleteOne(first->getkey(), true);
    delete first;
  }
}

}  // namespace

// Counts every insertion, deletion and key change of a list.
template <class T>
class ChangeCounter : public TwuxListNotify<T> {
 public:
  explicit ChangeCounter(TwuxNetData* network) : network(network) {}
  void NotifyMe_before(T*, ListNotify_types) override { network->NoteChange(); }
  void NotifyMe_after(T*, ListNotify_types) override { network->NoteChange(); }

 private:
  TwuxNetData* network;
};

struct TwuxNetData::ListWatch {
  explicit ListWatch(TwuxNetData* network) : nodes(network), links(network) {}
  ChangeCounter<TwuxNode> nodes;
  ChangeCounter<TwuxLink> links;
};

TwuxNetData::TwuxNetData() : watch(std::make_unique<ListWatch>(this)) {}

void TwuxNetData::create_defaultNode() {
  defaultNode = create_Node();
  NoteChange();
}

std::uint64_t TwuxNetData::get_changeCount() const {
  return changeCount;
}

void TwuxNetData::NoteChange() {
  ++changeCount;
}

TwuxNetData::~TwuxNetData() {
  Reset();
  DeleteAnyway(linkList);
  DeleteAnyway(nodeList);
  delete linkList;
  delete nodeList;
  delete defaultNode;
}

std::string TwuxNetData::get_id() {
  return id;
}

void TwuxNetData::set_id(std::string newId) {
  id = std::move(newId);
}

TwuxNodeList* TwuxNetData::NodeList() {
  return nodeList;
}

TwuxLinkList* TwuxNetData::LinkList() {
  return linkList;
}

TwuxNode* TwuxNetData::getNode(std::string nodeId, bool create) {
  if (TwuxNode* node = Listed(NodeList(), nodeId)) return node;
  if (!create || NodeList() == nullptr) return nullptr;
  return ListNew(NodeList(), create_Node(), nodeId, false);
}

TwuxNode* TwuxNetData::addNode(std::string nodeId, bool replace) {
  if (NodeList() == nullptr) return nullptr;
  return ListNew(NodeList(), create_Node(), nodeId, replace);
}

TwuxLink* TwuxNetData::addLink(std::string linkId, bool replace) {
  if (LinkList() == nullptr) return nullptr;
  return ListNew(LinkList(), create_Link(), linkId, replace);
}

bool TwuxNetData::deleteNode(TwuxNode* node) {
  if (node == nullptr) return false;
  const std::string nodeId = node->nodeid();
  // Another node may be listed under the same ID (the default node's
  // "default" is a valid ID): only the listed node itself goes.
  if (Listed(NodeList(), nodeId) != node) return false;
  return NodeList()->DeleteOne(nodeId, false);
}

TwuxLink* TwuxNetData::FindConnectedLink(std::string nodeId, std::string afterLinkId) {
  TwuxLinkList* links = LinkList();
  if (links == nullptr) return nullptr;
  TwuxLink* link = links->GetFirst();
  if (!afterLinkId.empty()) {
    TwuxLink* at = nullptr;
    link = links->SearchList(afterLinkId, &at, nullptr) ? links->GetNext(at) : at;
  }
  for (; link != nullptr; link = links->GetNext(link)) {
    if (link->get_node1()->nodeid() == nodeId || link->get_node2()->nodeid() == nodeId) return link;
  }
  return nullptr;
}

TwuxNode* TwuxNetData::get_defaultNode() {
  if (defaultNode == nullptr) create_defaultNode();
  return defaultNode;
}

TwuxNode* TwuxNetData::SplitLink(TwuxLink* link, std::string nodeId, const TPointXY0& pt, bool temp,
                                 std::string linkId1, std::string linkId2) {
  TwuxLinkList* links = LinkList();
  TwuxNodeList* nodes = NodeList_split();
  if (link == nullptr || nodes == nullptr || Listed(links, link->linkid()) != link) return nullptr;

  // Every ID is settled and checked before anything is made, so a taken
  // one leaves the network as it was. The split link's own ID is free for
  // a half: the link leaves the list before the halves enter it.
  const std::string splitId = link->linkid();
  if (nodeId.empty() || Listed(nodes, nodeId) != nullptr) nodeId = splitId + ":0";
  if (linkId1.empty()) linkId1 = splitId + ":1";
  if (linkId2.empty()) linkId2 = splitId + ":2";
  auto linkIdTaken = [&](const std::string& linkId) {
    TwuxLink* listed = Listed(links, linkId);
    return listed != nullptr && listed != link;
  };
  if (Listed(nodes, nodeId) != nullptr || linkIdTaken(linkId1) || linkIdTaken(linkId2) ||
      alphanumcomp_nocase(linkId1.c_str(), linkId2.c_str()) == 0)
    return nullptr;

  TwuxLink* link1 = create_Link();
  TwuxLink* link2 = create_Link();
  TwuxNode* node = create_Node();
  // The halves hold the split link's end nodes before it goes, so that its
  // going deletes none of them.
  link1->set_node1(link->get_node1());
  link1->set_node2(node);
  link2->set_node1(node);
  link2->set_node2(link->get_node2());
  node->set_pt(pt);
  node->set_temp(temp);
  link->SplitAttributes(link1, link2, pt, temp);
  links->DeleteOne(splitId, temp);
  links->KeyIntoList(link1, linkId1, false);
  links->KeyIntoList(link2, linkId2, false);
  nodes->KeyIntoList(node, nodeId, false);
  return node;
}

TwuxNodeList* TwuxNetData::NodeList_split() {
  return NodeList();
}

void TwuxNetData::Reset() {
  if (TwuxLinkList* links = LinkList()) {
    // The ends are let go first, their nodes kept, so that the nodes go in
    // one pass below instead of one search each as they lose their last
    // link.
    for (TwuxLink* link = links->GetFirst(); link != nullptr; link = links->GetNext(link)) {
      link->set_node(1, nullptr, true);
      link->set_node(2, nullptr, true);
    }
    links->DeleteAll();
  }
  if (NodeList() != nullptr) NodeList()->DeleteAll();
  id = "new";
}

std::string TwuxNetData::get_description() {
  return description;
}

void TwuxNetData::set_description(std::string text) {
  description = std::move(text);
}

TwuxNode* TwuxNetData::DefaultNodeIfMade() {
  return defaultNode;
}

void TwuxNetData::set_Lists(TwuxNodeList* nodes, TwuxLinkList* links) {
  nodeList = nodes;
  linkList = links;
  if (nodes != nullptr) nodes->AddListNotify(&watch->nodes);
  if (links != nullptr) links->AddListNotify(&watch->links);
  NoteChange();
}
