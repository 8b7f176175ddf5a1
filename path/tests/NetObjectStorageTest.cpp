#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TNetConn.h"
#include "TTravTime.h"
#include "TestNetworks.h"

namespace {

using wuxtest::TestLink;
using wuxtest::TestNetworkOf;
using wuxtest::TestNode;

// An object of Base with `Doubles` doubles of its own, all holding a tag of
// the object, that tell whether anything else wrote over it.
template <class Base, std::size_t Doubles>
class Wide : public Base {
 public:
  template <class Arg>
  explicit Wide(Arg arg) : Base(arg) {
    std::fill_n(extra, Doubles, Tag());
  }
  bool Intact() const {
    return std::all_of(extra, extra + Doubles, [this](double v) { return v == Tag(); });
  }

 private:
  double Tag() const { return static_cast<double>(reinterpret_cast<std::uintptr_t>(this)); }

  double extra[Doubles];
};

// Application classes of several sizes: a node, a link and the connection
// the link makes.
template <std::size_t Doubles>
using WideNode = Wide<TestNode, Doubles>;
template <std::size_t Doubles>
using WideConn = Wide<TNetConn, Doubles>;

template <std::size_t Doubles>
class WideLink : public Wide<TestLink, Doubles> {
 public:
  using Wide<TestLink, Doubles>::Wide;
  TNetConn* CreateConn() override { return new WideConn<Doubles>(this); }
};

// Nodes, links and connections of classes larger than the library's, some
// far larger, made and deleted in random order among each other: every
// object keeps its own fields, and the searches over them find the values
// of a plain network.
template <std::size_t Doubles>
void ExpectObjectsKeepTheirFields() {
  using Node = WideNode<Doubles>;
  using Link = WideLink<Doubles>;
  using Conn = WideConn<Doubles>;
  using Net = TestNetworkOf<TwuxNetwork, Node, Link>;
  std::mt19937 random(static_cast<unsigned>(Doubles) + 11);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  std::vector<std::unique_ptr<Net>> nets(3);
  for (int round = 0; round < 4; ++round) {
    for (auto& net : nets) {
      if (net == nullptr) net = std::make_unique<Net>();
      for (int k = 0; k < 60; ++k) {
        const std::string id = "L" + std::to_string(round * 100 + k);
        net->Connect(id, "N" + std::to_string(pick(0, 40)), "N" + std::to_string(pick(0, 40)),
                     pick(1, 5));
      }
      net->setConns();
    }
    // Some links go, and with them nodes left without links; a whole
    // network goes now and then.
    for (auto& net : nets) {
      const std::vector<std::string> ids = wuxtest::ListIds(net->LinkList());
      for (const std::string& id : ids)
        if (pick(0, 2) == 0) net->LinkList()->DeleteOne(id, false);
    }
    nets[static_cast<std::size_t>(pick(0, 2))].reset();
  }
  for (auto& net : nets) {
    if (net == nullptr) continue;
    net->setConns();
    for (TwuxNode* n = net->NodeList()->GetFirst(); n != nullptr; n = n->NextNode()) {
      auto* node = static_cast<Node*>(n);
      EXPECT_TRUE(node->Intact());
      for (TNetConn* c = node->get_connhead(); c != nullptr; c = c->nextConn())
        EXPECT_TRUE(static_cast<Conn*>(c)->Intact());
    }
    for (TwuxLink* l = net->LinkList()->GetFirst(); l != nullptr; l = l->NextLink())
      EXPECT_TRUE(static_cast<Link*>(l)->Intact());

    wuxtest::TestNetwork plain;
    for (TwuxLink* l = net->LinkList()->GetFirst(); l != nullptr; l = l->NextLink()) {
      plain.Connect(l->linkid(), l->get_node1()->nodeid(), l->get_node2()->nodeid(),
                    l->get_Length());
    }
    const std::string root = net->NodeList()->GetFirst()->nodeid();
    TTravTime(net.get(), nullptr).MaxTravel(root, 0);
    TTravTime(&plain, nullptr).MaxTravel(root, 0);
    for (TwuxNode* n = net->NodeList()->GetFirst(); n != nullptr; n = n->NextNode())
      EXPECT_EQ(static_cast<Node*>(n)->get_travVal(), plain.NodeAt(n->nodeid())->get_travVal());
  }
}

TEST(NetObjectStorage, ObjectsOfLargerClassesKeepTheirFields) {
  ExpectObjectsKeepTheirFields<1>();
  ExpectObjectsKeepTheirFields<3>();
  ExpectObjectsKeepTheirFields<40>();
  // Larger than any pooled block.
  ExpectObjectsKeepTheirFields<100>();
}

// Application classes aligned to Align bytes.
template <class Base, std::size_t Align>
class Aligned : public Base {
 public:
  using Base::Base;
  alignas(Align) double field = 0.0;
};

template <std::size_t Align>
class AlignedLink : public Aligned<TestLink, Align> {
 public:
  using Aligned<TestLink, Align>::Aligned;
  TNetConn* CreateConn() override { return new Aligned<TNetConn, Align>(this); }
};

// Nodes, links and connections of classes aligned to 16 bytes (as the
// global heap aligns everything) or more lie so aligned.
template <std::size_t Align>
void ExpectObjectsAligned() {
  auto net =
      std::make_unique<TestNetworkOf<TwuxNetwork, Aligned<TestNode, Align>, AlignedLink<Align>>>();
  for (int k = 0; k < 40; ++k)
    net->Connect("L" + std::to_string(k), "N" + std::to_string(k % 9), "N" + std::to_string(k % 4));
  net->setConns();
  auto aligned = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p) % Align == 0; };
  for (TwuxLink* l = net->LinkList()->GetFirst(); l != nullptr; l = l->NextLink())
    EXPECT_TRUE(aligned(l)) << Align;
  for (TwuxNode* n = net->NodeList()->GetFirst(); n != nullptr; n = n->NextNode()) {
    EXPECT_TRUE(aligned(n)) << Align;
    for (TNetConn* c = static_cast<TNetNode*>(n)->get_connhead(); c != nullptr; c = c->nextConn())
      EXPECT_TRUE(aligned(c)) << Align;
  }
}

TEST(NetObjectStorage, AlignedClassesLieAligned) {
  ExpectObjectsAligned<16>();
  ExpectObjectsAligned<64>();
}

// The free link field of a connection holds what each connection was given,
// independently of the others, until it is cleared or a search clears it.
TEST(NetObjectStorage, EachConnectionKeepsItsOwnNextUsed) {
  wuxtest::TestNetwork net;
  for (int k = 0; k < 50; ++k)
    net.Connect("L" + std::to_string(k), "N" + std::to_string(k % 7), "N" + std::to_string(k % 5));
  net.setConns();
  std::vector<TNetConn*> conns;
  for (TwuxNode* n = net.NodeList()->GetFirst(); n != nullptr; n = n->NextNode()) {
    auto* node = static_cast<TNetNode*>(n);
    for (TNetConn* c = node->get_connhead(); c != nullptr; c = c->nextConn()) conns.push_back(c);
  }
  ASSERT_GT(conns.size(), 50u);
  for (std::size_t k = 0; k < conns.size(); k += 2)
    conns[k]->set_nextUsed(conns[conns.size() - 1 - k]);
  for (std::size_t k = 0; k < conns.size(); ++k)
    EXPECT_EQ(conns[k]->nextUsed(), k % 2 == 0 ? conns[conns.size() - 1 - k] : nullptr);
  conns[0]->set_nextUsed(nullptr);
  conns[2]->set_nextUsed(conns[1]);
  EXPECT_EQ(conns[0]->nextUsed(), nullptr);
  EXPECT_EQ(conns[2]->nextUsed(), conns[1]);
  EXPECT_EQ(conns[4]->nextUsed(), conns[conns.size() - 5]);

  // The connections made again after these are deleted hold none.
  net.DeleteConns();
  net.setConns();
  for (TwuxNode* n = net.NodeList()->GetFirst(); n != nullptr; n = n->NextNode()) {
    auto* node = static_cast<TNetNode*>(n);
    for (TNetConn* c = node->get_connhead(); c != nullptr; c = c->nextConn())
      EXPECT_EQ(c->nextUsed(), nullptr);
  }
}

}  // namespace
