#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TPointXY.h"
#include "TwuxLink.h"
#include "TwuxList_base2.h"
#include "TwuxNetData.h"
#include "TwuxNetwork.h"
#include "TwuxNode.h"

namespace wuxtest {

// The concrete network classes of the tests, each a template over the
// library class it completes, so that a node or link class derived from
// the library's (a loop node, say) gets the same storage by naming it as
// the base.

// A node that stores its radius.
template <class Base>
class TestNodeOf : public Base {
 public:
  using Base::Base;
  void set_radius(double r) override { radius = r; }
  double get_radius() override { return radius; }

 private:
  double radius = 0.0;
};

// A traversable node that also stores its travel value.
template <class Base>
class TestTravNodeOf : public TestNodeOf<Base> {
 public:
  using TestNodeOf<Base>::TestNodeOf;
  void set_travVal(double value) override { travVal = value; }
  double get_travVal() override { return travVal; }

 private:
  double travVal = 0.0;
};

// A link that stores its length, radius, direction restriction and
// temporary closure; CopyDataTo copies length, restriction and closure to
// another link of the same class.
template <class Base>
class TestLinkOf : public Base {
 public:
  using Base::Base;
  void set_Length(double l) override { length = l; }
  double get_Length() override { return length; }
  void set_radius(double r) override { radius = r; }
  double get_radius() override { return radius; }
  std::int32_t get_restrict() override { return restriction; }
  bool get_tempClosed() override { return closed; }
  TwuxLink* CopyDataTo(TwuxLink* other) override {
    if (auto* to = dynamic_cast<TestLinkOf*>(other)) {
      to->length = length;
      to->restriction = restriction;
      to->closed = closed;
    }
    return other;
  }

  void set_restrict(std::int32_t code) { restriction = code; }
  void set_tempClosed(bool on) { closed = on; }

 private:
  double length = 0.0;
  double radius = 0.0;
  std::int32_t restriction = 0;
  bool closed = false;
};

// A link that keeps its traversal value apart from its length, as a link
// whose cost is a travel time does. CopyDataTo leaves the value alone.
template <class Base>
class TestValueLinkOf : public TestLinkOf<Base> {
 public:
  using TestLinkOf<Base>::TestLinkOf;
  void set_value(double v) override { value = v; }
  double get_value() override { return value; }

 private:
  double value = 0.0;
};

// A network of Node and Link objects over NetBase. A base that makes no
// lists of its own gets plain keyed lists.
template <class NetBase, class Node, class Link>
class TestNetworkOf : public NetBase {
 public:
  TestNetworkOf() {
    if (this->NodeList() != nullptr) return;
    this->set_Lists(create_TwuxListS<TwuxNode, std::string>(nullptr),
                    create_TwuxListS<TwuxLink, std::string>(nullptr));
  }

  TwuxNode* create_Node() override { return new Node(this); }
  TwuxLink* create_Link() override { return new Link(this); }

  // The node listed under id, null when none.
  Node* NodeAt(const std::string& id) { return static_cast<Node*>(this->getNode(id, false)); }
  Link* LinkAt(const std::string& id) {
    TwuxLink* found = nullptr;
    if (!this->LinkList()->SearchList(id, &found, nullptr)) return nullptr;
    return static_cast<Link*>(found);
  }
  // The node under id, made when missing, at (x, y).
  Node* Place(const std::string& id, double x, double y) {
    auto* node = static_cast<Node*>(this->getNode(id, true));
    node->set_pt(TPointXY(x, y));
    return node;
  }
  // A new link from the node under id1 to the one under id2 (made when
  // missing; an empty ID leaves the end unset). Null when the link ID is
  // taken.
  Link* Connect(const std::string& id, const std::string& id1, const std::string& id2,
                double length = 1.0, std::int32_t restriction = 0) {
    auto* link = static_cast<Link*>(this->addLink(id, false));
    if (link == nullptr) return nullptr;
    if (!id1.empty()) link->set_NodeByKey(1, id1);
    if (!id2.empty()) link->set_NodeByKey(2, id2);
    link->set_Length(length);
    link->set_restrict(restriction);
    return link;
  }
};

// The IDs of a node or link list, in list order.
template <class T>
std::vector<std::string> ListIds(TwuxListS<T, std::string>* list) {
  std::vector<std::string> ids;
  for (T* item = list->GetFirst(); item != nullptr; item = list->GetNext(item))
    ids.push_back(item->getkey());
  return ids;
}

// The IDs of the network's pop queue, from its head.
inline std::vector<std::string> PopQueueIds(TwuxNetwork& net) {
  std::vector<std::string> ids;
  for (TNetNode* n = net.PopQueueHead(); n != nullptr; n = n->PopQueue())
    ids.push_back(n->nodeid());
  return ids;
}

using TestDataNode = TestNodeOf<TwuxNode>;
using TestDataLink = TestLinkOf<TwuxLink>;
// The plain network model, without traversal.
using TestDataNetwork = TestNetworkOf<TwuxNetData, TestDataNode, TestDataLink>;

using TestNode = TestTravNodeOf<TNetNode>;
// Its value is its length.
using TestLink = TestLinkOf<TNetLink>;
// The traversable network.
using TestNetwork = TestNetworkOf<TwuxNetwork, TestNode, TestLink>;
using TestValueLink = TestValueLinkOf<TNetLink>;
using TestValueNetwork = TestNetworkOf<TwuxNetwork, TestNode, TestValueLink>;

}  // namespace wuxtest
