#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "GeometryTestUtils.h"
#include "PointSettingsGuard.h"
#include "RecordingMessenger.h"
#include "RoadGrid.h"
#include "TMinPath.h"
#include "TPoint2D.h"
#include "TTempNodeFuncs.h"
#include "TestNetworks.h"

namespace {

using wuxtest::TestNetwork;
using Ids = std::vector<std::string>;

// Everything a temporary split may change: the listed IDs, each node's
// point and link count, each link's ends, value and geometry.
std::string Snapshot(TestNetwork& net) {
  std::string text;
  const TNetNodeList nodes = net.NetNodeList();
  for (TNetNode* n = nodes.GetFirst(); n != nullptr; n = nodes.GetNext(n)) {
    text += n->nodeid() + "(" + std::to_string(n->get_pt().getX()) + "," +
            std::to_string(n->get_pt().getY()) + ")#" + std::to_string(n->get_linkcount()) + " ";
  }
  const TNetLinkList links = net.NetLinkList();
  for (TNetLink* l = links.GetFirst(); l != nullptr; l = links.GetNext(l)) {
    text += l->linkid() + ":" + l->get_node1()->nodeid() + "-" + l->get_node2()->nodeid() + "=" +
            std::to_string(l->get_value()) + "/" +
            std::to_string(l->get_multiline()->PtNav()->get_Count()) + " ";
  }
  return text;
}

// A subclass: it goes through every link.
class ScanningTempNodes : public TTempNodeFuncs {
 public:
  using TTempNodeFuncs::TTempNodeFuncs;
};

// L1 runs from A (0,0) through (5,5) to B (10,0); L2 from B to C (10,10);
// L3 from C to D (0,10), closed.
class TempNodes : public ::testing::Test {
 protected:
  TempNodes() : funcs(&net) {
    net.Place("A", 0, 0);
    net.Place("B", 10, 0);
    net.Place("C", 10, 10);
    net.Place("D", 0, 10);
    wuxtest::AddAll(*net.Connect("L1", "A", "B", 20)->get_multiline(), {{5, 5}});
    net.Connect("L2", "B", "C", 10);
    net.Connect("L3", "C", "D", 10, 2);
  }

  TestNetwork net;
  TTempNodeFuncs funcs;
};

TEST_F(TempNodes, TheNearestNodeIsTheFirstInIdOrderOfEquallyNearOnes) {
  EXPECT_EQ(funcs.FindCordNode(TPointXY(5, 0)), net.NodeAt("A"));
  EXPECT_DOUBLE_EQ(funcs.get_searchDist(), 5.0);
  EXPECT_EQ(funcs.FindCordNode(TPointXY(9, 1)), net.NodeAt("B"));
  EXPECT_DOUBLE_EQ(funcs.get_searchDist(), std::sqrt(2.0));
  EXPECT_EQ(funcs.FindCordNode(TPointXY(10, 5)), net.NodeAt("B"));

  TestNetwork empty;
  TTempNodeFuncs none(&empty);
  EXPECT_EQ(none.FindCordNode(TPointXY(1, 1)), nullptr);
  EXPECT_EQ(none.get_searchDist(), 0.0);
  EXPECT_EQ(none.AddNodeAtPt(TPointXY(1, 1), "T", true), nullptr);
}

TEST_F(TempNodes, ARequestInsideALinkSplitsItAtItsNearestPoint) {
  const std::string before = Snapshot(net);
  TwuxNode* node = funcs.AddNodeAtPt(TPointXY(11, 4), "T", true);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->nodeid(), "T");
  EXPECT_TRUE(node->get_temp());
  EXPECT_NEAR(node->get_pt().getX(), 10.0, 1e-6);
  EXPECT_NEAR(node->get_pt().getY(), 4.0, 1e-6);
  EXPECT_EQ(wuxtest::ListIds(net.LinkList()), (Ids{"L1", "L2:1", "L2:2", "L3"}));
  EXPECT_EQ(net.LinkAt("L2:1")->get_temp(), 1);
  EXPECT_NEAR(net.LinkAt("L2:1")->get_value(), 4.0, 1e-6);
  EXPECT_NEAR(net.LinkAt("L2:2")->get_value(), 6.0, 1e-6);
  EXPECT_EQ(wuxtest::ListIds(funcs.KeptLinks()), Ids{"L2"});

  EXPECT_TRUE(funcs.RemoveTempNodes());
  EXPECT_EQ(Snapshot(net), before);
  EXPECT_EQ(funcs.KeptLinks()->GetCount(), 0u);
  EXPECT_FALSE(funcs.RemoveTempNodes());
}

TEST_F(TempNodes, ARequestBesideANodeSplitsTheNearestLinkAtItsEnd) {
  // Nearest to B, and on L1 and L2 equally near B itself: L1 comes first.
  TwuxNode* node = funcs.AddNodeAtPt(TPointXY(10.5, -1), "", true);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->nodeid(), "L1:0");
  EXPECT_NEAR(node->get_pt().getX(), 10.0, 1e-6);
  EXPECT_NEAR(node->get_pt().getY(), 0.0, 1e-6);
  EXPECT_NEAR(net.LinkAt("L1:2")->get_value(), 0.0, 1e-12);
}

TEST_F(TempNodes, ClosedLinksAreNeverSplit) {
  // Nearest to L3 (closed by code 2); then by code 5 and by temporary
  // closure: L2 is taken each time, farther as it is.
  for (int round = 0; round < 3; ++round) {
    if (round == 1) {
      net.LinkAt("L3")->set_restrict(5);
    } else if (round == 2) {
      net.LinkAt("L3")->set_restrict(0);
      net.LinkAt("L3")->set_tempClosed(true);
    }
    TwuxLink* link = funcs.FindCordLink(TPointXY(5, 10.5));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->linkid(), "L2") << round;
  }
  // One-way links are usable.
  net.LinkAt("L2")->set_restrict(-1);
  EXPECT_EQ(funcs.FindCordLink(TPointXY(9, 9))->linkid(), "L2");
  // Nothing usable: no node.
  net.LinkAt("L1")->set_restrict(2);
  net.LinkAt("L2")->set_restrict(2);
  EXPECT_EQ(funcs.FindCordLink(TPointXY(9, 9)), nullptr);
  EXPECT_EQ(funcs.AddNodeAtPt(TPointXY(9, 9), "T", true), nullptr);
  EXPECT_EQ(net.NodeAt("T"), nullptr);
}

// The nearest node (E) has only a closed link; the nearest usable link L5
// lies outside E's distance of the point, and L4's extents, which hold the
// point, belong to a link farther away.
TEST(TempNodeLinks, TheNearestUsableLinkIsFoundAlsoBeyondTheNearestNode) {
  TestNetwork net;
  net.Place("E", 0, 0.5);
  net.Place("F", 0, 20);
  net.Connect("L1", "E", "F", 1, 2);
  net.Place("G", -10, -10);
  net.Place("H", 10, 10);
  wuxtest::AddAll(*net.Connect("L4", "G", "H")->get_multiline(), {{10, -10}});
  net.Place("I", 4, -2);
  net.Place("J", 4, 2);
  net.Connect("L5", "I", "J");
  TTempNodeFuncs funcs(&net);
  TwuxLink* link = funcs.FindCordLink(TPointXY(0, 0));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->linkid(), "L5");
  EXPECT_EQ(funcs.get_nearestNode(), net.NodeAt("E"));
  EXPECT_NEAR(funcs.get_searchDist(), 4.0, 1e-6);
  EXPECT_NEAR(funcs.get_splitPt().getX(), 4.0, 1e-6);
  EXPECT_NEAR(funcs.get_splitPt().getY(), 0.0, 1e-6);
}

// Links far from the point are not weighed. The request is at (5, 3);
// the nearest node A at (5, 0), 3 away, ends the closed link L1 to B
// (15, 0); the open link L2 runs from C (0, y) to D (10, y), when there is
// one. Only a link whose extents widened by 3 hold the point counts, so L2
// is split only while y is at most 6.
struct DistantLinkCase {
  const char* name;
  bool longlat;
  bool withOpenLink;
  double y;  // of L2
  bool split;
};

class DistantLinks : public ::testing::TestWithParam<DistantLinkCase> {};

TEST_P(DistantLinks, AreNotWeighed) {
  const DistantLinkCase& c = GetParam();
  PointSettingsGuard guard;
  TPoint2D::set_longlat(c.longlat);
  TestNetwork net;
  net.Place("A", 5, 0);
  net.Place("B", 15, 0);
  net.Connect("L1", "A", "B", 10, 2);
  if (c.withOpenLink) {
    net.Place("C", 0, c.y);
    net.Place("D", 10, c.y);
    net.Connect("L2", "C", "D", 10);
  }
  const std::string before = Snapshot(net);
  const TPointXY pt(5, 3);
  // The cells (plane mode) and the plain scan (a subclass) alike.
  TTempNodeFuncs indexed(&net);
  ScanningTempNodes scanned(&net);
  for (TTempNodeFuncs* funcs : {&indexed, static_cast<TTempNodeFuncs*>(&scanned)}) {
    TwuxLink* link = funcs->FindCordLink(pt);
    EXPECT_EQ(funcs->get_nearestNode(), net.NodeAt("A"));
    EXPECT_EQ(link != nullptr ? link->linkid() : "", c.split ? "L2" : "");
  }
  TwuxNode* node = indexed.AddNodeAtPt(pt, "T", true);
  if (!c.split) {
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(Snapshot(net), before);
    // A search asked to start there finds no node, and changes nothing.
    wuxtest::RecordingMessenger messages;
    TMinPath search(&net, &messages);
    EXPECT_FALSE(search.findMinPath("[temp];P;5;3", "A", nullptr, false));
    EXPECT_EQ(messages.texts(), Ids{"Node not found: [temp];P;5;3"});
    EXPECT_EQ(Snapshot(net), before);
    return;
  }
  ASSERT_NE(node, nullptr);
  EXPECT_NEAR(node->get_pt().getX(), 5.0, 1e-9);
  EXPECT_NEAR(node->get_pt().getY(), c.y, 1e-9);
  EXPECT_EQ(wuxtest::ListIds(net.LinkList()), (Ids{"L1", "L2:1", "L2:2"}));
  EXPECT_TRUE(indexed.RemoveTempNodes());
  EXPECT_EQ(Snapshot(net), before);
}

// In long-lat mode the distance is along the great circle and the widening
// is taken back into degrees, so the boundary is met within rounding: the
// cases stand a millionth of a degree off it.
INSTANTIATE_TEST_SUITE_P(
    TempNodes, DistantLinks,
    ::testing::Values(DistantLinkCase{"NearAClosedLinkOnly", false, false, 0, false},
                      DistantLinkCase{"BetweenANearClosedAndAFarOpenLink", false, true, 9, false},
                      DistantLinkCase{"JustBeyondTheWidenedExtents", false, true, 6.000001, false},
                      DistantLinkCase{"ExactlyAtTheWidenedBoundary", false, true, 6, true},
                      DistantLinkCase{"WithinTheWidenedExtents", false, true, 4, true},
                      DistantLinkCase{"LongLatNearAClosedLinkOnly", true, false, 0, false},
                      DistantLinkCase{"LongLatBetweenANearClosedAndAFarOpenLink", true, true, 9,
                                      false},
                      DistantLinkCase{"LongLatJustBeyondTheBoundary", true, true, 6.000001, false},
                      DistantLinkCase{"LongLatJustWithinTheBoundary", true, true, 5.999999, true}),
    [](const ::testing::TestParamInfo<DistantLinkCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(TempNodes, NestedSplitsAreUndoneByOneCall) {
  const std::string before = Snapshot(net);
  ASSERT_NE(funcs.AddNodeAtPt(TPointXY(10, 4), "T1", true), nullptr);
  // Between B and T1: on the temporary half L2:1.
  TwuxNode* inner = funcs.AddNodeAtPt(TPointXY(10.2, 2), "T2", true);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(wuxtest::ListIds(net.LinkList()), (Ids{"L1", "L2:1:1", "L2:1:2", "L2:2", "L3"}));
  EXPECT_EQ(wuxtest::ListIds(funcs.KeptLinks()), (Ids{"L2", "L2:1"}));
  EXPECT_TRUE(funcs.RemoveTempNodes());
  EXPECT_EQ(Snapshot(net), before);
}

// A link of the caller's own on a temporary node keeps that node: the
// removal ends, and everything else is undone.
TEST_F(TempNodes, ATemporaryNodeHeldByAPermanentLinkStays) {
  ASSERT_NE(funcs.AddNodeAtPt(TPointXY(10, 4), "T", true), nullptr);
  net.Connect("L9", "T", "D");
  EXPECT_TRUE(funcs.RemoveTempNodes());
  EXPECT_EQ(wuxtest::ListIds(net.LinkList()), (Ids{"L1", "L2", "L3", "L9"}));
  ASSERT_NE(net.NodeAt("T"), nullptr);
  EXPECT_EQ(net.NodeAt("T")->get_linkcount(), 1u);
  EXPECT_TRUE(funcs.RemoveTempNodes());
}

TEST_F(TempNodes, APermanentSplitStaysAndKeepsNothing) {
  TwuxNode* node = funcs.AddNodeAtPt(TPointXY(10, 4), "P", false);
  ASSERT_NE(node, nullptr);
  EXPECT_FALSE(node->get_temp());
  EXPECT_EQ(funcs.KeptLinks()->GetCount(), 0u);
  EXPECT_FALSE(funcs.RemoveTempNodes());
  EXPECT_EQ(wuxtest::ListIds(net.LinkList()), (Ids{"L1", "L2:1", "L2:2", "L3"}));
}

TEST_F(TempNodes, ATakenIdNamesTheNodeAfterTheLink) {
  TwuxNode* node = funcs.AddNodeAtPt(TPointXY(10, 4), "a", true);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->nodeid(), "L2:0");
}

TEST(TempNodeLifetime, TheDestructorRestoresTheNetwork) {
  TestNetwork net;
  net.Place("A", 0, 0);
  net.Place("B", 10, 0);
  net.Connect("L1", "A", "B", 10);
  const std::string before = Snapshot(net);
  {
    TTempNodeFuncs funcs(&net);
    funcs.AddNodeAtPt(TPointXY(3, 0), "T1", true);
    funcs.AddNodeAtPt(TPointXY(6, 0), "T2", true);
    EXPECT_NE(Snapshot(net), before);
  }
  EXPECT_EQ(Snapshot(net), before);
}

// The nearest link through the cells equals the one every link is measured
// for, on a road-like network changed between requests: temporary and
// permanent splits, removals, links added, deleted and closed.
TEST(TempNodeIndex, FindsWhatTheScanFinds) {
  TestNetwork net;
  wuxtest::BuildRoadGrid(wuxtest::MakeRoadGrid(400), net);
  TTempNodeFuncs indexed(&net);
  ScanningTempNodes scanned(&net);
  std::mt19937 random(108);
  std::uniform_real_distribution<double> coord(-300.0, 2300.0);
  int added = 0;
  for (int request = 0; request < 300; ++request) {
    const TPointXY pt(coord(random), coord(random));
    TwuxLink* a = indexed.FindCordLink(pt);
    TwuxLink* b = scanned.FindCordLink(pt);
    ASSERT_EQ(a, b) << request;
    EXPECT_EQ(indexed.get_searchDist(), scanned.get_searchDist());
    switch (request % 6) {
      case 0:
        indexed.AddNodeAtPt(pt, "", true);
        break;
      case 1:
        indexed.AddNodeAtPt(pt, "", false);
        break;
      case 2:
        indexed.RemoveTempNodes();
        break;
      case 3:
        net.Place("X" + std::to_string(added), pt.getX(), pt.getY());
        net.Connect("X" + std::to_string(added), "X" + std::to_string(added),
                    "N" + std::to_string(request % 400), 1);
        ++added;
        break;
      case 4:
        if (a != nullptr) net.LinkList()->DeleteOne(a->linkid(), false);
        break;
      default:
        if (a != nullptr) static_cast<wuxtest::TestLink*>(a)->set_restrict(2);
        break;
    }
  }
}

// A link that says it is temporary through a flag of its own, which the
// library's setter never hears of.
class OwnTempLink : public wuxtest::TestLink {
 public:
  using wuxtest::TestLink::TestLink;
  std::uint8_t get_temp() override { return mine ? 1 : wuxtest::TestLink::get_temp(); }
  bool mine = false;
};
using OwnTempNetwork = wuxtest::TestNetworkOf<TwuxNetwork, wuxtest::TestNode, OwnTempLink>;

// A removal that found nothing is not taken as standing once something
// became temporary since: through the library's setters, through a class's
// own getter, or through another object's splits.
TEST(TempNodeRemoval, FindsWhatBecameTemporaryAfterARemovalFoundNothing) {
  TestNetwork net;
  net.Place("A", 0, 0);
  net.Place("B", 10, 0);
  net.Connect("L1", "A", "B", 10);
  net.Connect("L2", "B", "C", 10);
  net.Connect("L3", "C", "D", 10);
  TTempNodeFuncs funcs(&net);
  EXPECT_FALSE(funcs.RemoveTempNodes());
  EXPECT_FALSE(funcs.RemoveTempNodes());
  net.NodeAt("D")->set_temp(true);
  net.LinkAt("L3")->set_temp(1);
  EXPECT_TRUE(funcs.RemoveTempNodes());
  EXPECT_EQ(wuxtest::ListIds(net.LinkList()), (Ids{"L1", "L2"}));
  EXPECT_EQ(net.NodeAt("D"), nullptr);
  EXPECT_FALSE(funcs.RemoveTempNodes());
  net.LinkAt("L2")->set_temp(1);
  EXPECT_TRUE(funcs.RemoveTempNodes());
  EXPECT_EQ(wuxtest::ListIds(net.LinkList()), (Ids{"L1"}));

  TTempNodeFuncs other(&net);
  EXPECT_FALSE(funcs.RemoveTempNodes());
  ASSERT_NE(other.AddNodeAtPt(TPointXY(4, 0), "T", true), nullptr);
  EXPECT_TRUE(funcs.RemoveTempNodes());
  EXPECT_EQ(wuxtest::ListIds(net.NodeList()), (Ids{"A", "B"}));

  OwnTempNetwork own;
  own.Connect("L1", "A", "B", 10);
  own.Connect("L2", "B", "C", 10);
  TTempNodeFuncs ownFuncs(&own);
  EXPECT_FALSE(ownFuncs.RemoveTempNodes());
  own.LinkAt("L2")->mine = true;
  EXPECT_TRUE(ownFuncs.RemoveTempNodes());
  EXPECT_EQ(wuxtest::ListIds(own.LinkList()), (Ids{"L1"}));
}

}  // namespace
