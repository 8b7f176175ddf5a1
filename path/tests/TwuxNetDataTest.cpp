/*
 * Tests the network data container: its name and description, node and link lists keyed by ID, the
 * default node made on first request, adding with and without replacement, deleting nodes, finding
 * links at a node, Reset, and warnings when a node is deleted while still counting links. Each
 * test builds a TestDataNetwork and inspects the lists through NodeList, LinkList and getNode.
 * UiWithOwnMessenger records messages so a test can tell whether a warning went through the
 * process-wide messenger (ui.records) or the network's own (ui.own.records).
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestNetworks.h"
#include "UiWithOwnMessenger.h"
#include "WuxStrUtils.h"

namespace {

using wuxtest::ScriptedUiUtils;
using wuxtest::TestDataLink;
using wuxtest::TestDataNetwork;
using wuxtest::TestDataNode;
using wuxtest::UiWithOwnMessenger;

TEST(NetworkText, FlagsAreWrittenAsZeroAndOne) {
  EXPECT_EQ(stringify2(true), "1");
  EXPECT_EQ(stringify2(false), "0");
}

// The default node is made only on the first get_defaultNode call, later calls return the same
// node, and it is never counted in NodeList.
TEST(TwuxNetData, StartsNamedNewWithoutDefaultNode) {
  TestDataNetwork net;
  EXPECT_EQ(net.get_id(), "new");
  EXPECT_EQ(net.get_description(), "");
  EXPECT_EQ(net.DefaultNodeIfMade(), nullptr);
  TwuxNode* def = net.get_defaultNode();
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->nodeid(), "default");
  EXPECT_EQ(net.get_defaultNode(), def);
  EXPECT_EQ(net.NodeList()->GetCount(), 0u);
}

struct GetNodeCase {
  std::string id;
  bool create;
  std::string found;  // ID of the node returned, empty for null
  unsigned countAfter;
};

class GetNode : public ::testing::TestWithParam<GetNodeCase> {};

// The network lists Alpha, n9 and n10. Lookup ignores case, but the node keeps its own spelling.
// "n1" does not match n10 and "a" does not match Alpha, so there is no prefix matching. A node is
// made only when create is true, raising the count to 4.
TEST_P(GetNode, FindsByCaseInsensitiveIdAndMakesOnlyWhenAsked) {
  const GetNodeCase& c = GetParam();
  TestDataNetwork net;
  for (const char* id : {"Alpha", "n9", "n10"}) net.addNode(id, false);
  TwuxNode* node = net.getNode(c.id, c.create);
  EXPECT_EQ(node == nullptr ? std::string() : node->nodeid(), c.found);
  EXPECT_EQ(net.NodeList()->GetCount(), c.countAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetNode,
    ::testing::Values(GetNodeCase{"Alpha", false, "Alpha", 3},
                      GetNodeCase{"ALPHA", false, "Alpha", 3},
                      GetNodeCase{"alpha", true, "Alpha", 3}, GetNodeCase{"n1", false, "", 3},
                      GetNodeCase{"a", false, "", 3}, GetNodeCase{"zz", false, "", 3},
                      GetNodeCase{"N10", false, "n10", 3}, GetNodeCase{"n1", true, "n1", 4},
                      GetNodeCase{"zz", true, "zz", 4}));

// Without replace, an ID differing only in case is refused with null and the first node stays.
// With replace, the new node takes the place under its own spelling and the count stays 1. Links
// follow the same rule.
TEST(TwuxNetData, AddRefusesATakenIdUnlessReplacing) {
  TestDataNetwork net;
  TwuxNode* first = net.addNode("N1", false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(net.addNode("n1", false), nullptr);
  EXPECT_EQ(net.getNode("N1", false), first);

  TwuxNode* second = net.addNode("n1", true);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(net.getNode("N1", false), second);
  EXPECT_EQ(second->nodeid(), "n1");
  EXPECT_EQ(net.NodeList()->GetCount(), 1u);

  ASSERT_NE(net.addLink("L1", false), nullptr);
  EXPECT_EQ(net.addLink("l1", false), nullptr);
  EXPECT_EQ(net.LinkList()->GetCount(), 1u);
}

// Replacing A while L1 holds it is refused: null comes back and A, its link and its link count are
// untouched.
TEST(TwuxNetData, ReplacingANodeWithLinksAttachedIsRefused) {
  TestDataNetwork net;
  TestDataLink* link = net.Connect("L1", "A", "B");
  TwuxNode* a = net.getNode("A", false);
  EXPECT_EQ(net.addNode("A", true), nullptr);
  EXPECT_EQ(net.getNode("A", false), a);
  EXPECT_EQ(link->get_node1(), a);
  EXPECT_EQ(a->get_linkcount(), 1u);
  EXPECT_EQ(net.NodeList()->GetCount(), 2u);
}

// The replacement link is listed once under L1, and the old link's ends lose their only link.
TEST(TwuxNetData, ReplacingALinkReleasesItsEnds) {
  TestDataNetwork net;
  net.Connect("L1", "A", "B");
  TwuxLink* fresh = net.addLink("L1", true);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(wuxtest::ListIds(net.LinkList()), std::vector<std::string>{"L1"});
  // Both ends were left without links and deleted themselves.
  EXPECT_TRUE(wuxtest::ListIds(net.NodeList()).empty());
}

// deleteNode refuses a node that still has links, and also refuses null. It removes a listed node
// with no links and returns true.
TEST(TwuxNetData, DeleteNodeOnlyForTheListedNodeWithoutLinks) {
  TestDataNetwork net;
  net.Connect("L1", "A", "B");
  TwuxNode* a = net.getNode("A", false);
  TwuxNode* loose = net.addNode("C", false);
  EXPECT_FALSE(net.deleteNode(a));
  EXPECT_EQ(net.getNode("A", false), a);
  EXPECT_TRUE(net.deleteNode(loose));
  EXPECT_EQ(net.getNode("C", false), nullptr);
  EXPECT_FALSE(net.deleteNode(nullptr));
}

// deleteNode goes by the node object, not only its ID. The unlisted default node and an unlisted
// node keyed "B" are refused, and the listed nodes with those IDs remain.
TEST(TwuxNetData, DeleteNodeLeavesAListedNodeOfTheSameId) {
  TestDataNetwork net;
  TwuxNode* listedDefault = net.addNode("default", false);
  // The node is never put in a list, so unique_ptr owns and deletes it.
  std::unique_ptr<TwuxNode> unlisted(net.create_Node());
  unlisted->SetKeyVal("B");
  TwuxNode* listedB = net.addNode("B", false);

  EXPECT_FALSE(net.deleteNode(net.get_defaultNode()));
  EXPECT_FALSE(net.deleteNode(unlisted.get()));
  EXPECT_EQ(net.getNode("default", false), listedDefault);
  EXPECT_EQ(net.getNode("B", false), listedB);
}

struct FindCase {
  std::string nodeId;
  std::string after;
  std::string found;  // empty for null
};

class FindConnectedLink : public ::testing::TestWithParam<FindCase> {};

// L3 has both ends unset and is found only at "default", and "a" finds nothing, so node IDs match
// case-sensitively here. The after-ID ignores case and orders numbers by value. For A the scan
// order is L1 then L10: "L5" and "l1" both lead to L10, "L0" to L1, and nothing follows L10 at C.
TEST_P(FindConnectedLink, ScansInIdOrderAfterTheGivenId) {
  const FindCase& c = GetParam();
  TestDataNetwork net;
  net.Connect("L1", "A", "B");
  net.Connect("L2", "B", "C");
  net.Connect("L10", "C", "A");
  net.Connect("L3", "", "");
  TwuxLink* link = net.FindConnectedLink(c.nodeId, c.after);
  EXPECT_EQ(link == nullptr ? std::string() : link->linkid(), c.found);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindConnectedLink,
                         ::testing::Values(FindCase{"A", "", "L1"}, FindCase{"A", "L1", "L10"},
                                           FindCase{"A", "L5", "L10"}, FindCase{"A", "L0", "L1"},
                                           FindCase{"A", "l1", "L10"}, FindCase{"B", "L1", "L2"},
                                           FindCase{"C", "L10", ""}, FindCase{"a", "", ""},
                                           FindCase{"default", "", "L3"},
                                           FindCase{"Default", "", ""}, FindCase{"X", "", ""}));

// Reset empties both lists and names the network "new" again, keeps the description, and sends no
// message through either messenger.
TEST(TwuxNetData, ResetDeletesLinksThenNodesAndKeepsTheDescription) {
  UiWithOwnMessenger ui;
  TestDataNetwork net;
  net.set_id("roads");
  net.set_description("county roads");
  net.Connect("L1", "A", "B");
  net.Connect("L2", "B", "C");
  // D has no links and AutoDelete off, so only Reset itself can remove it.
  net.getNode("D", true)->set_AutoDelete(false);
  net.Reset();
  EXPECT_EQ(net.get_id(), "new");
  EXPECT_EQ(net.get_description(), "county roads");
  EXPECT_EQ(net.LinkList()->GetCount(), 0u);
  EXPECT_EQ(net.NodeList()->GetCount(), 0u);
  EXPECT_TRUE(ui.records().empty());
  EXPECT_TRUE(ui.own.records().empty());
}

// incr_linkcount makes the node count a link it does not have, so deleting it raises the warning.
// The expected text joins the ID and "deleted" with no space between them.
TEST(TwuxNode, DeletedWithLinkEndsItWarnsThroughTheProcessWideMessenger) {
  UiWithOwnMessenger ui;
  TestDataNetwork net;
  TwuxNode* node = net.create_Node();
  node->SetKeyVal("N7");
  node->incr_linkcount();
  delete node;
  ASSERT_EQ(ui.records().size(), 1u);
  EXPECT_EQ(ui.records()[0].kind, ScriptedUiUtils::Kind::Ok);
  EXPECT_EQ(ui.records()[0].text, "Warning: Node N7deleted with a link count > 0");
  EXPECT_EQ(ui.records()[0].caption, "Information");
  EXPECT_TRUE(ui.own.records().empty());
}

// kept takes L1 out of the list. The network's destruction then deletes A and B although each
// still counts L1, giving one warning per node, A first.
TEST(TwuxNetData, DestroyedWithALinkKeptOutsideItDeletesTheEndNodesAnyway) {
  UiWithOwnMessenger ui;
  std::unique_ptr<TwuxLink> kept;
  {
    TestDataNetwork net;
    net.Connect("L1", "A", "B");
    kept.reset(net.LinkAt("L1"));
    net.LinkList()->DeleteOne("L1", true);
    // The kept link still holds A and B; this test lets go of it without
    // touching them.
    kept->set_node1Ptr(nullptr);
    kept->set_node2Ptr(nullptr);
  }
  EXPECT_EQ(ui.textsOf(ScriptedUiUtils::Kind::Ok),
            (std::vector<std::string>{"Warning: Node Adeleted with a link count > 0",
                                      "Warning: Node Bdeleted with a link count > 0"}));
}

}  // namespace
