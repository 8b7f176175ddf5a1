/*
 * Tests the traversal layer: building per-node connection lists from the links (setConns), keeping
 * their pairs consistent, reusing them while the network is unchanged, direction status, the
 * default node, self-loops, connection keys, per-walk node state, the values of split halves, and
 * the pop queue. ConnIds and ExpectConnsConsistent walk a node's chain from get_connhead through
 * nextConn. Tests call setConns after building or changing links and before reading connections,
 * and DeleteConns to drop every chain.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TNetConn.h"
#include "TestNetworks.h"

namespace {

using wuxtest::TestLink;
using wuxtest::TestNetwork;
using wuxtest::TestNode;

// The link IDs of a node's connections, in chain order.
std::vector<std::string> ConnIds(TNetNode* node) {
  std::vector<std::string> ids;
  for (TNetConn* c = node->get_connhead(); c != nullptr; c = c->nextConn())
    ids.push_back(c->get_Link()->linkid());
  return ids;
}

// Every connection of the node is its opposite's opposite and leads to the
// far end of its link.
void ExpectConnsConsistent(TNetNode* node) {
  // dir 1 marks a connection at its link's node 1 that leads to node 2; any other value is read as
  // leading to node 1. Each connection and its opposite must point at each other and at each
  // other's nodes.
  for (TNetConn* c = node->get_connhead(); c != nullptr; c = c->nextConn()) {
    ASSERT_NE(c->oppConn(), nullptr);
    EXPECT_EQ(c->oppConn()->oppConn(), c);
    EXPECT_EQ(c->oppConn()->conNode(), node);
    TNetLink* link = c->get_Link();
    TNetNode* far = c->dir() == 1 ? link->get_node2Net() : link->get_node1Net();
    EXPECT_EQ(c->conNode(), far) << link->linkid();
  }
}

// NetNodeList returns a view by value, so the copy taken after Connect sees A and B in order. Find
// ignores case, so "b" finds B.
TEST(TwuxNetwork, ListsAreEmptyAndTheViewsReadThemAsTraversableObjects) {
  TestNetwork net;
  EXPECT_EQ(net.NetNodeList().GetCount(), 0u);
  EXPECT_EQ(net.NetNodeList().GetFirst(), nullptr);
  net.Connect("L1", "A", "B");
  const TNetNodeList nodes = net.NetNodeList();
  EXPECT_EQ(nodes.GetCount(), 2u);
  EXPECT_EQ(nodes.GetFirst(), net.NodeAt("A"));
  EXPECT_EQ(nodes.GetNext(nodes.GetFirst()), net.NodeAt("B"));
  EXPECT_EQ(nodes.Find("b"), net.NodeAt("B"));
  EXPECT_EQ(nodes.Find("C"), nullptr);
  EXPECT_EQ(net.NetLinkList().Find("L1"), net.LinkAt("L1"));
}

// Numbers in IDs compare by value and letter case is ignored, so A's chain reads L2, L3, l10
// rather than putting l10 first.
TEST(SetConns, ANodeListsOneConnectionPerLinkInNaturalIdOrder) {
  TestNetwork net;
  net.Connect("l10", "A", "B");
  net.Connect("L2", "C", "A");
  net.Connect("L3", "A", "D");
  net.setConns();
  EXPECT_EQ(ConnIds(net.NodeAt("A")), (std::vector<std::string>{"L2", "L3", "l10"}));
  EXPECT_EQ(ConnIds(net.NodeAt("B")), (std::vector<std::string>{"l10"}));
  for (const char* id : {"A", "B", "C", "D"}) ExpectConnsConsistent(net.NodeAt(id));

  // A is node 2 of L2 (C to A), so its first connection has dir -1 and leads to C. Its opposite is
  // L2's conna at C, with dir 1. A new connection is free (useflag 0) and has no nextUsed.
  TNetConn* atA = net.NodeAt("A")->get_connhead();
  EXPECT_EQ(atA->dir(), -1);
  EXPECT_EQ(atA->conNode(), net.NodeAt("C"));
  EXPECT_EQ(atA->oppConn(), net.LinkAt("L2")->get_conna());
  EXPECT_EQ(atA->oppConn()->dir(), 1);
  EXPECT_EQ(atA->get_useflag(), 0);
  EXPECT_EQ(atA->nextUsed(), nullptr);
}

// L2's node 1 moves from B to A, L3 is added from C to B, and the second setConns reflects the
// links as they are now and clears B's pathMark.
TEST(SetConns, RebuildsFromTheLinksAsTheyAreNow) {
  TestNetwork net;
  net.Connect("L1", "A", "B");
  TestLink* l2 = net.Connect("L2", "B", "C");
  net.setConns();
  net.NodeAt("B")->set_pathMark(true);
  l2->set_node1(net.getNode("A", false));
  net.Connect("L3", "C", "B");
  net.setConns();
  EXPECT_EQ(ConnIds(net.NodeAt("A")), (std::vector<std::string>{"L1", "L2"}));
  EXPECT_EQ(ConnIds(net.NodeAt("B")), (std::vector<std::string>{"L1", "L3"}));
  EXPECT_EQ(ConnIds(net.NodeAt("C")), (std::vector<std::string>{"L2", "L3"}));
  for (const char* id : {"A", "B", "C"}) ExpectConnsConsistent(net.NodeAt(id));
  EXPECT_FALSE(net.NodeAt("B")->get_pathMark());

  net.DeleteConns();
  for (const char* id : {"A", "B", "C"}) EXPECT_EQ(net.NodeAt(id)->get_connhead(), nullptr);
}

// While nothing they are built from changes, the connections stay, left as
// new ones would be: free, no cursor or way back into them, marks cleared.
// What a link may change on its own (its value, restriction or closure)
// does not count; a change of the network does, and so does deleting the
// connections.
TEST(SetConns, KeepsTheConnectionsOfAnUnchangedNetworkAsNew) {
  TestNetwork net;
  TestLink* l1 = net.Connect("L1", "A", "B");
  net.Connect("L2", "B", "C");
  net.setConns();
  TNetNode* b = net.NodeAt("B");
  TNetConn* first = b->get_connhead();
  first->set_useflag(2);
  first->set_nextUsed(first);
  b->set_downconn(first);
  b->set_currused(first);
  b->set_pathMark(true);
  // Restriction and length are link-local changes. After setConns, B keeps the same first
  // connection with its use state cleared; its status is false because restriction 2 closes both
  // directions.
  l1->set_restrict(2);
  l1->set_Length(7);
  EXPECT_FALSE(net.KeepsConns());
  net.setConns();
  EXPECT_EQ(b->get_connhead(), first);
  EXPECT_EQ(first->get_useflag(), 0);
  EXPECT_EQ(first->nextUsed(), nullptr);
  EXPECT_EQ(b->downConn(), nullptr);
  EXPECT_EQ(b->get_currused(), nullptr);
  EXPECT_FALSE(b->get_pathMark());
  EXPECT_FALSE(first->get_status());

  // Adding L0 changes the network, so the rebuild lists it, first by numeric order.
  net.Connect("L0", "B", "D");
  net.setConns();
  EXPECT_EQ(ConnIds(b), (std::vector<std::string>{"L0", "L1", "L2"}));
  for (const char* id : {"A", "B", "C", "D"}) ExpectConnsConsistent(net.NodeAt(id));

  // After DeleteConns the chains are built anew, with the same order and consistency.
  net.DeleteConns();
  net.setConns();
  EXPECT_EQ(ConnIds(b), (std::vector<std::string>{"L0", "L1", "L2"}));
  for (const char* id : {"A", "B", "C", "D"}) ExpectConnsConsistent(net.NodeAt(id));
}

struct ConnStatusCase {
  std::int32_t restriction;
  bool closed;
  // A connection at node 1 is the link's conna and leads toward node 2, the link's forward
  // direction.
  bool atNode1;  // the connection at node 1 (leading to node 2)
  std::uint8_t useflag;
  bool status;
};

class ConnStatus : public ::testing::TestWithParam<ConnStatusCase> {};

// The status is true only when the connection is free (useflag 0) and the link allows its
// direction. With restriction 1, A's connection is open but B's is not. Any nonzero useflag makes
// it false.
TEST_P(ConnStatus, FreeAndPermittedInItsDirection) {
  const ConnStatusCase& c = GetParam();
  TestNetwork net;
  TestLink* link = net.Connect("L1", "A", "B", 1.0, c.restriction);
  link->set_tempClosed(c.closed);
  net.setConns();
  TNetConn* conn = (c.atNode1 ? net.NodeAt("A") : net.NodeAt("B"))->get_connhead();
  EXPECT_EQ(conn == link->get_conna(), c.atNode1);
  conn->set_useflag(c.useflag);
  EXPECT_EQ(conn->get_status(), c.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnStatus,
                         ::testing::Values(ConnStatusCase{0, false, true, 0, true},
                                           ConnStatusCase{0, false, false, 0, true},
                                           ConnStatusCase{1, false, true, 0, true},
                                           ConnStatusCase{1, false, false, 0, false},
                                           ConnStatusCase{-1, false, true, 0, false},
                                           ConnStatusCase{-1, false, false, 0, true},
                                           ConnStatusCase{2, false, true, 0, false},
                                           ConnStatusCase{0, true, true, 0, false},
                                           ConnStatusCase{0, false, true, 1, false},
                                           ConnStatusCase{1, false, true, 2, false}));

// After setConns an unset end reads through get_node2Net as the default node, which gets its own
// chain holding L1.
TEST(SetConns, AnUnsetEndConnectsAtTheDefaultNode) {
  TestNetwork net;
  TestLink* link = net.Connect("L1", "A", "");
  net.setConns();
  auto* def = static_cast<TNetNode*>(net.get_defaultNode());
  EXPECT_EQ(link->get_node2Net(), def);
  EXPECT_EQ(ConnIds(def), (std::vector<std::string>{"L1"}));
  EXPECT_EQ(net.NodeAt("A")->get_connhead()->conNode(), def);
  ExpectConnsConsistent(def);
}

// Calling setConns twice must leave the default node with one connection per link, not duplicates.
TEST(SetConns, TheDefaultNodesConnectionsAreRebuiltAndDeletedWithTheOthers) {
  TestNetwork net;
  net.Connect("L1", "A", "");
  net.Connect("L2", "", "B");
  net.setConns();
  auto* def = static_cast<TNetNode*>(net.get_defaultNode());
  net.setConns();
  // One connection per link, each with a live opposite.
  EXPECT_EQ(ConnIds(def), (std::vector<std::string>{"L1", "L2"}));
  ExpectConnsConsistent(def);
  ExpectConnsConsistent(net.NodeAt("A"));
  net.DeleteConns();
  EXPECT_EQ(def->get_connhead(), nullptr);
}

// For the self-loop A to A, only conna is listed at A. Its opposite exists outside the list with
// dir -1 and leads back to A. DeleteOneConn removes L1 once and returns false the second time.
TEST(SetConns, ALinkFromANodeToItselfListsOneConnection) {
  TestNetwork net;
  TestLink* loop = net.Connect("L1", "A", "A");
  net.Connect("L2", "A", "B");
  net.setConns();
  net.setConns();
  TNetNode* a = net.NodeAt("A");
  EXPECT_EQ(ConnIds(a), (std::vector<std::string>{"L1", "L2"}));
  TNetConn* first = loop->get_conna();
  ASSERT_EQ(first, a->get_connhead());
  // The refused second connection lives as long as the first can reach it.
  TNetConn* second = first->oppConn();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->inList());
  EXPECT_EQ(second->oppConn(), first);
  EXPECT_EQ(second->conNode(), a);
  EXPECT_EQ(second->dir(), -1);
  EXPECT_TRUE(a->DeleteOneConn("L1"));
  EXPECT_EQ(ConnIds(a), (std::vector<std::string>{"L2"}));
  EXPECT_FALSE(a->DeleteOneConn("L1"));
}

// A connection's key is the ID it was listed under: a link renamed while
// its connections stand leaves them under the old ID (found, deleted and
// ordered by it) until the connections are built again; a refused
// connection has no key. (What a connection that no longer keeps a copy
// of its link's ID would have to keep answering.)
TEST(TNetConn, KeyIsTheIdItWasListedUnder) {
  TestNetwork net;
  TestLink* loop = net.Connect("L1", "A", "A");
  net.Connect("L2", "A", "B");
  net.Connect("L3", "A", "C");
  net.setConns();
  TNetNode* a = net.NodeAt("A");
  auto keys = [](TNetNode* node) {
    std::vector<std::string> k;
    for (TNetConn* c = node->get_connhead(); c != nullptr; c = c->nextConn())
      k.push_back(c->getkey());
    return k;
  };
  EXPECT_EQ(keys(a), (std::vector<std::string>{"L1", "L2", "L3"}));
  // The refused second connection of the self-loop has an empty key. keytostr gives the same text
  // as getkey.
  EXPECT_EQ(loop->get_conna()->oppConn()->getkey(), "");
  EXPECT_EQ(a->get_connhead()->keytostr(), "L1");

  TwuxLink* l2 = net.LinkAt("L2");
  // L2 is relisted as L9 by deleting it from the list and keying it in again, while the existing
  // connections keep the key L2.
  ASSERT_TRUE(net.LinkList()->DeleteOne("L2", true));
  ASSERT_TRUE(net.LinkList()->KeyIntoList(l2, "L9", false));
  EXPECT_EQ(keys(a), (std::vector<std::string>{"L1", "L2", "L3"}));
  EXPECT_EQ(keys(net.NodeAt("B")), (std::vector<std::string>{"L2"}));
  // No connection at A is under L9 yet, so the delete fails, while L3 and L2 are found under their
  // listed keys.
  EXPECT_FALSE(a->DeleteOneConn("L9"));
  EXPECT_TRUE(a->DeleteOneConn("L3"));
  EXPECT_TRUE(a->DeleteOneConn("L2"));
  EXPECT_EQ(keys(a), (std::vector<std::string>{"L1"}));

  // The rebuild keys every connection by the current IDs: L9 now comes after L3 at A and is B's
  // only key.
  net.setConns();
  EXPECT_EQ(keys(net.NodeAt("A")), (std::vector<std::string>{"L1", "L3", "L9"}));
  EXPECT_EQ(keys(net.NodeAt("B")), (std::vector<std::string>{"L9"}));
}

// setfirstused points currused at the head, and advanceconn moves it to the second connection.
// downnode is the far node of downconn (B), and downtree returns downconn itself.
TEST(TNetNode, ResetForTraverseClearsTheStateOfOneWalk) {
  TestNetwork net;
  net.Connect("L1", "A", "B");
  net.Connect("L2", "A", "C");
  net.setConns();
  TestNode* a = net.NodeAt("A");
  a->set_travVal(7);
  a->set_segnum(3);
  a->set_pathMark(true);
  a->set_downconn(a->get_connhead());
  a->set_pushQueue(net.NodeAt("B"));
  a->get_connhead()->set_useflag(2);
  a->setfirstused();
  a->advanceconn();
  EXPECT_EQ(a->get_currused(), a->get_connhead()->nextConn());
  EXPECT_EQ(a->downnode(), net.NodeAt("B"));
  EXPECT_EQ(a->downtree(), a->get_connhead());

  // ResetForTraverse clears travVal, segnum, downconn, pushQueue and every useflag, and points
  // currused back at the head. pathMark stays set.
  a->ResetForTraverse();
  EXPECT_EQ(a->get_travVal(), 0);
  EXPECT_EQ(a->get_segnum(), 0u);
  EXPECT_EQ(a->get_currused(), a->get_connhead());
  EXPECT_EQ(a->downConn(), nullptr);
  EXPECT_EQ(a->downnode(), nullptr);
  EXPECT_EQ(a->pushQueue(), nullptr);
  EXPECT_EQ(a->get_connhead()->get_useflag(), 0);
  EXPECT_TRUE(a->get_pathMark());

  a->set_downconn(a->get_connhead());
  // DeleteConns also clears currused and downconn, which would otherwise point into the freed
  // chain.
  a->DeleteConns();
  EXPECT_EQ(a->get_currused(), nullptr);
  EXPECT_EQ(a->downConn(), nullptr);
}

// All nodes share one connection list through TNetNode::connList. The base TNetNode ignores
// set_travVal, reading 0, and reports LoopIntsect false even after it is set.
TEST(TNetNode, SharesOneConnectionListAndKeepsNoTravelValueOfItsOwn) {
  TestNetwork net;
  TNetNode* a = net.Connect("L1", "A", "B")->get_node1Net();
  EXPECT_EQ(a->ConnList(), TNetNode::connList());
  EXPECT_EQ(a->get_network2(), &net);
  a->TNetNode::set_travVal(5);
  EXPECT_EQ(a->TNetNode::get_travVal(), 0);
  a->set_LoopIntsect(true);
  EXPECT_FALSE(a->get_LoopIntsect());
}

// In TestLink, value and length are one quantity: set_value(3) makes the length 3. The base
// TNetLink::get_Length reads 0, and a new link has no loopPtr.
TEST(TNetLink, ItsValueIsItsLength) {
  TestNetwork net;
  TestLink* link = net.Connect("L1", "A", "B", 12.5);
  EXPECT_EQ(link->get_value(), 12.5);
  link->set_value(3);
  EXPECT_EQ(link->get_Length(), 3);
  EXPECT_EQ(link->TNetLink::get_Length(), 0);
  EXPECT_EQ(link->get_loopPtr(), nullptr);
  EXPECT_EQ(link->get_network2(), &net);
}

// ---- Values of split halves ----------------------------------------------------

template <class Net>
void SplitAtAQuarter(Net& net, bool temp) {
  // The link runs from (0,0) to (8,0) with length 100 and value 60, and is split at (2,0), a
  // quarter of the way along. When temp is true, the test deletes the original link itself.
  net.Place("A", 0, 0);
  net.Place("B", 8, 0);
  auto* link = net.Connect("L1", "A", "B", 100.0);
  link->set_value(60);
  ASSERT_NE(net.SplitLink(link, "", TPointXY(2, 0), temp, "", ""), nullptr);
  if (temp) delete link;
}

// TestNetwork's value is the length, so set_value(60) makes the length 60, and a quarter split
// gives 15 and 45.
TEST(SplitValues, HalvesOfALinkWhoseValueIsItsLengthShareIt) {
  TestNetwork net;
  SplitAtAQuarter(net, false);
  EXPECT_DOUBLE_EQ(net.LinkAt("L1:1")->get_value(), 15);
  EXPECT_DOUBLE_EQ(net.LinkAt("L1:2")->get_value(), 45);
}

class SplitValuesApart : public ::testing::TestWithParam<bool> {};

// TestValueNetwork keeps the value apart from the length. Both are split by the same quarter,
// length 100 into 25 and 75 and value 60 into 15 and 45, whether or not the split is temporary.
TEST_P(SplitValuesApart, HalvesShareTheValueAsWellAsTheLength) {
  wuxtest::TestValueNetwork net;
  SplitAtAQuarter(net, GetParam());
  EXPECT_DOUBLE_EQ(net.LinkAt("L1:1")->get_value(), 15);
  EXPECT_DOUBLE_EQ(net.LinkAt("L1:2")->get_value(), 45);
  EXPECT_DOUBLE_EQ(net.LinkAt("L1:1")->get_Length(), 25);
  EXPECT_DOUBLE_EQ(net.LinkAt("L1:2")->get_Length(), 75);
}

INSTANTIATE_TEST_SUITE_P(TempAndNot, SplitValuesApart, ::testing::Values(false, true));

// ---- Pop queue -------------------------------------------------------------------

struct PopCase {
  const char* name;
  // Each entry is passed to set_PopQueue in turn; the expected queue is read afterwards with
  // PopQueueIds.
  std::vector<std::string> appends;  // "" restarts the queue
  std::vector<std::string> queue;
};

class PopQueue : public ::testing::TestWithParam<PopCase> {};

// A node already queued moves to the end. Null restarts the queue, but the old queue is still read
// until the next append, as in RestartKeepsTheHeadUntilTheNextAppend.
TEST_P(PopQueue, AppendsAndMovesAFinishedNodeToTheEnd) {
  TestNetwork net;
  for (const char* id : {"A", "B", "C", "D"}) net.getNode(id, true);
  for (const std::string& id : GetParam().appends)
    net.set_PopQueue(id.empty() ? nullptr : net.NodeAt(id));
  EXPECT_EQ(wuxtest::PopQueueIds(net), GetParam().queue);
}

// AgainAfterRestart traced: after the restart, C and D are queued; C again moves to the end (D,
// C); B is appended (D, C, B); and D again moves to the end, giving C, B, D.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopQueue,
    ::testing::Values(
        PopCase{"InOrder", {"A", "B", "C"}, {"A", "B", "C"}},
        PopCase{"RestartThenOne", {"A", "B", "", "C"}, {"C"}},
        PopCase{"RestartKeepsTheHeadUntilTheNextAppend", {"A", "B", ""}, {"A", "B"}},
        PopCase{"MiddleAgain", {"A", "B", "C", "B"}, {"A", "C", "B"}},
        PopCase{"HeadAgain", {"A", "B", "C", "A"}, {"B", "C", "A"}},
        PopCase{"TailAgain", {"A", "B", "B"}, {"A", "B"}},
        PopCase{"OnlyNodeAgain", {"A", "A"}, {"A"}},
        PopCase{"OldQueueNodeAfterRestart", {"A", "B", "C", "", "B", "A"}, {"B", "A"}},
        PopCase{"AgainAfterRestart", {"A", "B", "", "C", "D", "C", "B", "D"}, {"C", "B", "D"}}),
    [](const ::testing::TestParamInfo<PopCase>& info) { return info.param.name; });

}  // namespace
