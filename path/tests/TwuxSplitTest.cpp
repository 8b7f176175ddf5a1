/*
 * Tests that TestDataNetwork::SplitLink replaces a listed link with two halves joined at a new
 * node placed at the point on the link's geometry nearest the requested point. The SplitLink
 * fixture builds a small network of three placed nodes and two links. The parameterised suites
 * then check several things in turn: how the new node and halves are named, that clashing names
 * make the split return null and leave the network unchanged, how geometry and length are shared
 * between the halves, what a temporary split does, and what a repeated split does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GeometryTestUtils.h"
#include "TestNetworks.h"

namespace {

using wuxtest::Pts;
using wuxtest::TestDataLink;
using wuxtest::TestDataNetwork;

// L7 runs from A (0,0) through (4,0) to B (10,0) with length 100; L8 runs
// from B to C and a loose node X is listed too.
class SplitLink : public ::testing::Test {
 protected:
  SplitLink() {
    net.Place("A", 0, 0);
    net.Place("B", 10, 0);
    net.Place("C", 20, 0);
    // L7 is the only link built with the extra argument 1; the geometry tests expect both halves
    // to report it from get_restrict().
    l7 = net.Connect("L7", "A", "B", 100.0, 1);
    wuxtest::AddAll(*l7->get_multiline(), {{4, 0}});
    net.Connect("L8", "B", "C", 5.0);
    // X has no links, so its ID only serves to make a requested node ID already taken.
    net.addNode("X", false);
  }

  std::vector<std::string> LinkIds() { return wuxtest::ListIds(net.LinkList()); }
  std::vector<std::string> NodeIds() { return wuxtest::ListIds(net.NodeList()); }
  std::uint32_t Count(const std::string& id) { return net.getNode(id, false)->get_linkcount(); }

  TestDataNetwork net;
  TestDataLink* l7;
};

struct SplitIdCase {
  const char* name;
  std::string nodeId;
  std::string linkId1;
  std::string linkId2;
  std::string node;   // the new node's ID
  std::string half1;  // the halves' IDs
  std::string half2;
};

class SplitIds : public SplitLink, public ::testing::WithParamInterface<SplitIdCase> {};

TEST_P(SplitIds, NamesTheNewNodeAndHalves) {
  const SplitIdCase& c = GetParam();
  // Every case splits L7 near (2.5, 0) as a permanent split, so only the IDs differ between cases.
  TwuxNode* node = net.SplitLink(l7, c.nodeId, TPointXY(2.5, 1), false, c.linkId1, c.linkId2);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->nodeid(), c.node);
  EXPECT_EQ(net.getNode(c.node, false), node);
  TestDataLink* half1 = net.LinkAt(c.half1);
  TestDataLink* half2 = net.LinkAt(c.half2);
  ASSERT_NE(half1, nullptr);
  ASSERT_NE(half2, nullptr);
  EXPECT_EQ(half1->linkid(), c.half1);
  // The halves keep the split link's direction: the first runs from A to the new node, the second
  // from the new node to B.
  EXPECT_EQ(half1->get_node1(), net.getNode("A", false));
  EXPECT_EQ(half1->get_node2(), node);
  EXPECT_EQ(half2->get_node1(), node);
  EXPECT_EQ(half2->get_node2(), net.getNode("B", false));
  // L7 itself is removed from the list, so three links remain: the two halves and L8.
  EXPECT_EQ(net.LinkList()->GetCount(), 3u);
}

// Empty IDs fall back to the split link's ID with ":0" for the node and ":1" and ":2" for the
// halves. "x" counts as taken because of node X, so the node ID also falls back. "l7" is accepted
// for a half because it only clashes with the link being split.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitIds,
    ::testing::Values(SplitIdCase{"Defaults", "", "", "", "L7:0", "L7:1", "L7:2"},
                      SplitIdCase{"Given", "N", "P", "Q", "N", "P", "Q"},
                      SplitIdCase{"NodeIdTaken", "x", "", "", "L7:0", "L7:1", "L7:2"},
                      SplitIdCase{"HalfTakesTheSplitLinksId", "", "l7", "", "L7:0", "l7", "L7:2"}),
    [](const ::testing::TestParamInfo<SplitIdCase>& info) { return info.param.name; });

struct TakenCase {
  const char* name;
  std::string nodeId;
  std::string linkId1;
  std::string linkId2;
};

class SplitTaken : public SplitLink, public ::testing::WithParamInterface<TakenCase> {};

TEST_P(SplitTaken, ReturnsNullAndChangesNothing) {
  const TakenCase& c = GetParam();
  // These two entries occupy the fallback node ID and the fallback second-half ID, so every case
  // below hits a clash somewhere.
  net.addNode("L7:0", false);
  net.Connect("L7:2", "", "");
  const auto links = LinkIds();
  const auto nodes = NodeIds();
  // The link added above names no end nodes; the default node's count is recorded so a refused
  // split that still touched it would show.
  const std::uint32_t defaultCount = net.get_defaultNode()->get_linkcount();
  // NodeAndFallbackTaken clashes on X and then on L7:0, FallbackTaken clashes on L7:0,
  // FirstHalfTaken on L8, and SecondHalfTaken on L7:2. HalvesAlike asks for two IDs that differ
  // only in case.
  EXPECT_EQ(net.SplitLink(l7, c.nodeId, TPointXY(2.5, 1), false, c.linkId1, c.linkId2), nullptr);
  EXPECT_EQ(LinkIds(), links);
  EXPECT_EQ(NodeIds(), nodes);
  // A keeps only L7, and B keeps L7 and L8, so no half was attached before the refusal.
  EXPECT_EQ(Count("A"), 1u);
  EXPECT_EQ(Count("B"), 2u);
  EXPECT_EQ(net.get_defaultNode()->get_linkcount(), defaultCount);
  EXPECT_EQ(net.LinkAt("L7"), l7);
  EXPECT_EQ(wuxtest::Coords(*l7->toMultiLine()), (Pts{{0, 0}, {4, 0}, {10, 0}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitTaken,
                         ::testing::Values(TakenCase{"NodeAndFallbackTaken", "X", "P", "Q"},
                                           TakenCase{"FallbackTaken", "", "P", "Q"},
                                           TakenCase{"FirstHalfTaken", "N", "L8", "Q"},
                                           TakenCase{"SecondHalfTaken", "N", "P", ""},
                                           TakenCase{"HalvesAlike", "N", "P", "p"}),
                         [](const ::testing::TestParamInfo<TakenCase>& info) {
                           return info.param.name;
                         });

TEST_F(SplitLink, RefusesALinkThatIsNotListedHere) {
  TestDataNetwork other;
  TwuxLink* foreign = other.Connect("L7", "A", "B");
  // The foreign link carries the same ID as a listed link, so the split must be refused by
  // identity rather than by ID; a null link is refused too.
  EXPECT_EQ(net.SplitLink(foreign, "", TPointXY(1, 0), false, "", ""), nullptr);
  EXPECT_EQ(net.SplitLink(nullptr, "", TPointXY(1, 0), false, "", ""), nullptr);
  EXPECT_EQ(net.LinkAt("L7"), l7);
  EXPECT_EQ(other.LinkAt("L7"), foreign);
}

struct SplitPointCase {
  const char* name;
  TPointXY at;
  double fraction;
  Pts node;  // where the new node lies
  Pts first;
  Pts second;
};

class SplitGeometry : public SplitLink, public ::testing::WithParamInterface<SplitPointCase> {};

TEST_P(SplitGeometry, SharesGeometryAndLengthAtTheNearestPoint) {
  const SplitPointCase& c = GetParam();
  TwuxNode* node = net.SplitLink(l7, "", c.at, false, "", "");
  ASSERT_NE(node, nullptr);
  const TPointXY p = node->get_pt();
  EXPECT_EQ((Pts{{p.getX(), p.getY()}}), c.node);
  TestDataLink* half1 = net.LinkAt("L7:1");
  TestDataLink* half2 = net.LinkAt("L7:2");
  EXPECT_EQ(wuxtest::Coords(*half1->toMultiLine()), c.first);
  EXPECT_EQ(wuxtest::Coords(*half2->toMultiLine()), c.second);
  // The fraction is measured along the geometry (10 units long), but it shares the stored length
  // of 100. In the Inside case the foot at 2.5 gives 25 and 75.
  EXPECT_DOUBLE_EQ(half1->get_Length(), 100 * c.fraction);
  EXPECT_DOUBLE_EQ(half2->get_Length(), 100 * (1 - c.fraction));
  // The attributes travel with CopyDataTo.
  EXPECT_EQ(half1->get_restrict(), 1);
  EXPECT_EQ(half2->get_restrict(), 1);
  // A permanent split leaves the halves non-temporary.
  EXPECT_EQ(half1->get_temp(), 0);
  // The split link is gone; its end nodes keep their counts through the
  // halves.
  EXPECT_EQ(net.LinkAt("L7"), nullptr);
  EXPECT_EQ(Count("A"), 1u);
  EXPECT_EQ(Count("B"), 2u);
  // The new node is linked only to the two halves.
  EXPECT_EQ(node->get_linkcount(), 2u);
  EXPECT_FALSE(node->get_temp());
}

// Requested points beyond an end clamp to that end. The half on that side then holds a repeated
// vertex and length 0, and the intermediate vertex (4,0) goes to whichever half spans it.
INSTANTIATE_TEST_SUITE_P(Cases, SplitGeometry,
                         ::testing::Values(SplitPointCase{"Inside",
                                                          TPointXY(2.5, 1),
                                                          0.25,
                                                          {{2.5, 0}},
                                                          {{0, 0}, {2.5, 0}},
                                                          {{2.5, 0}, {4, 0}, {10, 0}}},
                                           SplitPointCase{"PastTheIntermediatePoint",
                                                          TPointXY(7.5, -3),
                                                          0.75,
                                                          {{7.5, 0}},
                                                          {{0, 0}, {4, 0}, {7.5, 0}},
                                                          {{7.5, 0}, {10, 0}}},
                                           SplitPointCase{"BeforeNodeOne",
                                                          TPointXY(-5, 0),
                                                          0.0,
                                                          {{0, 0}},
                                                          {{0, 0}, {0, 0}},
                                                          {{0, 0}, {4, 0}, {10, 0}}},
                                           SplitPointCase{"AtNodeTwo",
                                                          TPointXY(10, 0),
                                                          1.0,
                                                          {{10, 0}},
                                                          {{0, 0}, {4, 0}, {10, 0}},
                                                          {{10, 0}, {10, 0}}}),
                         [](const ::testing::TestParamInfo<SplitPointCase>& info) {
                           return info.param.name;
                         });

TEST_F(SplitLink, TemporarySplitKeepsTheSplitLinkAliveWithItsEnds) {
  TwuxNode* node = net.SplitLink(l7, "T", TPointXY(5, 0), true, "", "");
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->get_temp());
  EXPECT_EQ(net.LinkAt("L7:1")->get_temp(), 1);
  EXPECT_EQ(net.LinkAt("L7:2")->get_temp(), 1);
  EXPECT_EQ(net.LinkAt("L7"), nullptr);
  EXPECT_FALSE(l7->inList());
  EXPECT_EQ(l7->get_node1(), net.getNode("A", false));
  EXPECT_EQ(l7->get_node2(), net.getNode("B", false));
  // A temporary split adds the halves to the ends while L7 stays attached: A counts L7 and L7:1,
  // and B counts L7, L7:2 and L8.
  EXPECT_EQ(Count("A"), 2u);
  EXPECT_EQ(Count("B"), 3u);
  EXPECT_DOUBLE_EQ(l7->get_Length(), 100);

  // Listed again it is whole.
  ASSERT_TRUE(net.LinkList()->KeyIntoList(l7, "L7", false));
  EXPECT_EQ(wuxtest::Coords(*l7->toMultiLine()), (Pts{{0, 0}, {4, 0}, {10, 0}}));
}

TEST_F(SplitLink, SplittingAHalfAgainSplitsItsShare) {
  // The first split at x = 5 gives each half length 50; L7:2 spans 5 to 10.
  ASSERT_NE(net.SplitLink(l7, "M", TPointXY(5, 0), false, "", ""), nullptr);
  TestDataLink* half = net.LinkAt("L7:2");
  // Its own ID, L7:2, becomes the prefix for the new node and halves.
  ASSERT_NE(net.SplitLink(half, "", TPointXY(7.5, 0), false, "", ""), nullptr);
  EXPECT_EQ(LinkIds(), (std::vector<std::string>{"L7:1", "L7:2:1", "L7:2:2", "L8"}));
  // 7.5 lies halfway along L7:2, so its 50 splits into 25 and 25.
  EXPECT_DOUBLE_EQ(net.LinkAt("L7:2:1")->get_Length(), 25);
  EXPECT_DOUBLE_EQ(net.LinkAt("L7:2:2")->get_Length(), 25);
  EXPECT_EQ(net.getNode("L7:2:0", false)->get_linkcount(), 2u);
  // M now joins L7:1 and L7:2:1.
  EXPECT_EQ(net.getNode("M", false)->get_linkcount(), 2u);
}

}  // namespace
