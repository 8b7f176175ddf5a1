/*
 * Exercises how a link attaches nodes to its two ends, reports direction and closure, keeps its
 * geometry and stores radii. Each test builds a TestDataNetwork, joins named nodes with Connect,
 * changes a link and then reads back ends, link counts, the node list or coordinates. The
 * parameterised suites (SetNode, LinkStatus, FromMultiLine, CordRadius) run one test body over a
 * table of cases. The geometry tests share a fixture with A at (0,0) and B at (10,0) joined by L1.
 * A randomized test checks, after every step, a link fed plain coordinates against an oracle link
 * fed through its poly-line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "TPoint2D.h"
#include "TestNetworks.h"
#include "UiWithOwnMessenger.h"

namespace {

using wuxtest::Pts;
using wuxtest::TestDataLink;
using wuxtest::TestDataNetwork;
using wuxtest::TestDataNode;
using wuxtest::UiWithOwnMessenger;

// ---- Attaching nodes to link ends -------------------------------------------

enum class Attach { Same, Other, None, Default };

// One row of the SetNode table: the end to set, what to attach there, the keep flag passed to
// set_node, the old node's AutoDelete, and the expected outcome for the node the end held before.
struct SetNodeCase {
  const char* name;
  // Passed unchanged to set_node, so it may lie outside 1..2; the rows with 0 and 3 expect end two
  // to change.
  int end;
  Attach attach;
  // In LastEndReplacedKept this keeps the old node listed even though its link count drops to 0.
  bool keep;
  bool autoDelete;
  int changedEnd;    // the end that changed: 1 or 2
  bool oldSurvives;  // the node the end held is still listed
  // Checked only when oldSurvives is true, because otherwise the old node no longer exists.
  std::uint32_t oldCount;
};

class SetNode : public ::testing::TestWithParam<SetNodeCase> {};

// L1 joins A and B, and C is made with no links. The old node's AutoDelete is set before set_node,
// because that flag decides whether the node goes when it loses its last link.
TEST_P(SetNode, CountsEndsAndDeletesANodeLeftWithoutLinks) {
  const SetNodeCase& c = GetParam();
  TestDataNetwork net;
  TestDataLink* link = net.Connect("L1", "A", "B");
  TwuxNode* c1 = net.getNode("C", true);
  // changedEnd rather than end picks the old node, because ends 0 and 3 resolve to end two.
  const std::string oldId = c.changedEnd == 1 ? "A" : "B";
  const std::string keptId = c.changedEnd == 1 ? "B" : "A";
  TwuxNode* old = net.getNode(oldId, false);
  old->set_AutoDelete(c.autoDelete);

  TwuxNode* attach = nullptr;
  switch (c.attach) {
    case Attach::Same:
      attach = old;
      break;
    case Attach::Other:
      attach = c1;
      break;
    case Attach::None:
      break;
    case Attach::Default:
      // Calling get_defaultNode here also makes the default node, which has no links yet.
      attach = net.get_defaultNode();
      break;
  }
  link->set_node(c.end, attach, c.keep);

  // Attaching null leaves the end unset, and get_node reads an unset end as the default node, so
  // None and Default expect the same node.
  TwuxNode* expected = attach != nullptr ? attach : net.get_defaultNode();
  EXPECT_EQ(link->get_node(c.changedEnd), expected);
  // 3 - changedEnd names the other end: 1 gives 2 and 2 gives 1.
  EXPECT_EQ(link->get_node(3 - c.changedEnd), net.getNode(keptId, false));
  // The old node is looked up again by ID rather than through old, which may already have been
  // deleted.
  EXPECT_EQ(net.getNode(oldId, false) != nullptr, c.oldSurvives);
  if (c.oldSurvives) {
    EXPECT_EQ(old->get_linkcount(), c.oldCount);
  }
  if (attach != nullptr) {
    EXPECT_EQ(attach->get_linkcount(), 1u);
  }
  // The untouched end's node still counts L1 as its only link in every row.
  EXPECT_EQ(net.getNode(keptId, false)->get_linkcount(), 1u);
}

// The lambda turns each row's name into the test name. In Detached, end 1 goes from A to null with
// AutoDelete on, so A loses its only link and is expected to be gone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetNode,
    ::testing::Values(SetNodeCase{"SameNodeAgain", 1, Attach::Same, false, true, 1, true, 1},
                      SetNodeCase{"LastEndReplaced", 1, Attach::Other, false, true, 1, false, 0},
                      SetNodeCase{"LastEndReplacedKept", 1, Attach::Other, true, true, 1, true, 0},
                      SetNodeCase{"NoAutoDelete", 1, Attach::Other, false, false, 1, true, 0},
                      SetNodeCase{"Detached", 1, Attach::None, false, true, 1, false, 0},
                      SetNodeCase{"DefaultAttached", 1, Attach::Default, false, true, 1, false, 0},
                      SetNodeCase{"EndTwo", 2, Attach::Other, false, true, 2, false, 0},
                      SetNodeCase{"EndZeroIsEndTwo", 0, Attach::Other, false, true, 2, false, 0},
                      SetNodeCase{"EndThreeIsEndTwo", 3, Attach::Other, false, true, 2, false, 0}),
    [](const ::testing::TestParamInfo<SetNodeCase>& info) { return info.param.name; });

// A also ends L2, so moving L1's end 1 from A to C leaves A listed with one link, while C now
// counts both L1 and L2.
TEST(SetNode, ANodeWithAnotherLinkStays) {
  TestDataNetwork net;
  TestDataLink* l1 = net.Connect("L1", "A", "B");
  net.Connect("L2", "A", "C");
  l1->set_node1(net.getNode("C", false));
  ASSERT_NE(net.getNode("A", false), nullptr);
  EXPECT_EQ(net.getNode("A", false)->get_linkcount(), 1u);
  EXPECT_EQ(net.getNode("C", false)->get_linkcount(), 2u);
}

// set_NodeByKey looks IDs up without regard to case: "a" finds A. "New" is not listed, so a node
// is made with exactly that spelling and is then found as "new".
TEST(SetNode, ByKeyAttachesTheListedNodeOrMakesIt) {
  TestDataNetwork net;
  TwuxNode* a = net.addNode("A", false);
  TwuxLink* link = net.addLink("L1", false);
  link->set_NodeByKey(1, "a");
  link->set_NodeByKey(2, "New");
  EXPECT_EQ(link->get_node1(), a);
  EXPECT_EQ(link->get_node2()->nodeid(), "New");
  EXPECT_EQ(net.getNode("new", false), link->get_node2());
  EXPECT_EQ(a->get_linkcount(), 1u);
}

// Ends 0, 3 and -1 all read as the default node, as does each end of a link joined with empty IDs.
// get_node1Ptr shows that bare's raw end stays null.
TEST(GetNode, EndsOtherThanOneAndTwoAndUnsetEndsAreTheDefaultNode) {
  TestDataNetwork net;
  TestDataLink* link = net.Connect("L1", "A", "B");
  TestDataLink* bare = net.Connect("L2", "", "");
  TwuxNode* def = net.get_defaultNode();
  const std::vector<std::pair<int, TwuxNode*>> ends = {
      {0, def}, {1, net.getNode("A", false)}, {2, net.getNode("B", false)}, {3, def}, {-1, def}};
  for (const auto& [end, node] : ends) EXPECT_EQ(link->get_node(end), node) << end;
  EXPECT_EQ(bare->get_node1(), def);
  EXPECT_EQ(bare->get_node2(), def);
  EXPECT_EQ(bare->get_node1Ptr(), nullptr);
  // Reading an unset end as the default node attaches nothing.
  EXPECT_EQ(def->get_linkcount(), 0u);
}

// ui records messages for the whole block, including those raised while the network is destroyed
// at the closing brace.
TEST(DefaultNode, CountsOnlyTheEndsThatHoldIt) {
  UiWithOwnMessenger ui;
  {
    TestDataNetwork net;
    TestDataLink* link = net.Connect("L1", "A", "");
    TwuxNode* def = net.get_defaultNode();
    // B replaces the unset end 2. Reading that end as the default node never counted, so the count
    // stays 0.
    link->set_node2(net.getNode("B", true));
    EXPECT_EQ(def->get_linkcount(), 0u);
    link->set_node2(def);
    link->set_node1(def);
    // Both ends now hold the default node, so it counts 2; moving end 1 to C drops it to 1.
    EXPECT_EQ(def->get_linkcount(), 2u);
    link->set_node1(net.getNode("C", true));
    EXPECT_EQ(def->get_linkcount(), 1u);
    // DefaultNodeIfMade returns the node made by the earlier get_defaultNode instead of making a
    // new one.
    EXPECT_EQ(net.DefaultNodeIfMade(), def);
  }
  // The last link left the default node when the network went: no warning.
  EXPECT_TRUE(ui.records().empty());
}

// ---- Direction and closure -------------------------------------------------

struct StatusCase {
  // In the table, 0 allows both directions, 1 allows only forward and -1 only backward; 2, 7 and
  // -2 allow neither.
  std::int32_t restriction;
  bool closed;
  bool forward;
  bool backward;
};

class LinkStatus : public ::testing::TestWithParam<StatusCase> {};

// get_status(true) asks about the forward direction and get_status(false) about the backward one;
// closing the link turns both off whatever the restriction.
TEST_P(LinkStatus, FollowsRestrictionAndClosure) {
  const StatusCase& c = GetParam();
  TestDataNetwork net;
  TestDataLink* link = net.Connect("L1", "A", "B", 1.0, c.restriction);
  link->set_tempClosed(c.closed);
  EXPECT_EQ(link->get_status(true), c.forward);
  EXPECT_EQ(link->get_status(false), c.backward);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkStatus,
    ::testing::Values(StatusCase{0, false, true, true}, StatusCase{1, false, true, false},
                      StatusCase{-1, false, false, true}, StatusCase{2, false, false, false},
                      StatusCase{7, false, false, false}, StatusCase{-2, false, false, false},
                      StatusCase{0, true, false, false}, StatusCase{1, true, false, false}));

// The qualified calls go to the TwuxLink versions rather than TestDataLink's: they report no
// restriction, not closed and temp 0.
TEST(LinkStatus, BaseClassIsOpenBothWays) {
  TestDataNetwork net;
  TwuxLink* link = net.Connect("L1", "A", "B");
  EXPECT_EQ(link->TwuxLink::get_restrict(), 0);
  EXPECT_FALSE(link->TwuxLink::get_tempClosed());
  EXPECT_EQ(link->TwuxLink::get_temp(), 0);
}

// ---- Geometry ----------------------------------------------------------------

class LinkGeometry : public ::testing::Test {
 protected:
  LinkGeometry() {
    net.Place("A", 0, 0);
    net.Place("B", 10, 0);
    link = net.Connect("L1", "A", "B");
  }
  TestDataNetwork net;
  TestDataLink* link;
};

// With no intermediate points, the line is just the two node points. After (3,4) and (7,4) are
// added, the segments measure 5, 4 and 5, so the length is 14, the extent is 0..10 by 0..4, and
// the point nearest (5,9) is (5,4) on the middle segment.
TEST_F(LinkGeometry, ToMultiLineRunsFromNodeOneThroughTheIntermediatePointsToNodeTwo) {
  EXPECT_EQ(wuxtest::Coords(*link->toMultiLine()), (Pts{{0, 0}, {10, 0}}));
  wuxtest::AddAll(*link->get_multiline(), {{3, 4}, {7, 4}});
  EXPECT_EQ(wuxtest::Coords(*link->toMultiLine()), (Pts{{0, 0}, {3, 4}, {7, 4}, {10, 0}}));
  EXPECT_DOUBLE_EQ(link->CalcLength(), 5 + 4 + 5);
  EXPECT_RECT_NEAR(link->getExtents(), 0, 0, 10, 4, 1e-12);
  EXPECT_PT_NEAR(link->NearestPt(TPointXY(5, 9)), 5, 4, 1e-12);
  // Rebuilt, not appended to.
  EXPECT_EQ(link->toMultiLine()->PtNav()->get_Count(), 4u);
}

// The input line, the moveEnds flag, the intermediate points expected afterwards, and the expected
// positions of both nodes.
struct FromLineCase {
  Pts line;
  bool moveEnds;
  Pts intermediate;
  Pts ends;  // node 1 and node 2 afterwards
};

class FromMultiLine : public ::testing::TestWithParam<FromLineCase> {};

// The link starts with one intermediate point, (5,5). An empty input is expected to leave it in
// place.
TEST_P(FromMultiLine, TakesTheInnerPointsAndOptionallyTheEnds) {
  const FromLineCase& c = GetParam();
  TestDataNetwork net;
  net.Place("A", 0, 0);
  net.Place("B", 10, 0);
  TestDataLink* link = net.Connect("L1", "A", "B");
  wuxtest::AddAll(*link->get_multiline(), {{5, 5}});
  TMultiLine line;
  wuxtest::AddAll(line, c.line);
  link->fromMultiLine(&line, c.moveEnds);
  EXPECT_EQ(wuxtest::Coords(*link->get_multiline()), c.intermediate);
  const TPointXY p1 = link->get_node1()->get_pt();
  const TPointXY p2 = link->get_node2()->get_pt();
  EXPECT_EQ((Pts{{p1.getX(), p1.getY()}, {p2.getX(), p2.getY()}}), c.ends);
}

// A single point with moveEnds puts both nodes on it and clears the intermediates. With four
// points, the first and last become the nodes and the two inner points remain. With moveEnds
// false, the nodes stay at (0,0) and (10,0) and only the inner point is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, FromMultiLine,
    ::testing::Values(
        FromLineCase{{}, true, {{5, 5}}, {{0, 0}, {10, 0}}},
        FromLineCase{{{1, 1}}, true, {}, {{1, 1}, {1, 1}}},
        FromLineCase{{{1, 1}, {9, 1}}, true, {}, {{1, 1}, {9, 1}}},
        FromLineCase{{{1, 1}, {2, 2}, {3, 3}, {9, 1}}, true, {{2, 2}, {3, 3}}, {{1, 1}, {9, 1}}},
        FromLineCase{{{1, 1}, {2, 2}, {9, 1}}, false, {{2, 2}}, {{0, 0}, {10, 0}}}));

// Fed its own intermediate line, the link treats (1,1) and (3,3) as the ends and keeps only (2,2);
// the nodes do not move.
TEST_F(LinkGeometry, FromItsOwnIntermediateLineDropsTheEnds) {
  wuxtest::AddAll(*link->get_multiline(), {{1, 1}, {2, 2}, {3, 3}});
  link->fromMultiLine(link->get_multiline(), false);
  EXPECT_EQ(wuxtest::Coords(*link->get_multiline()), (Pts{{2, 2}}));
}

// unSplitAttributes appends L2's intermediate points after L1's own and leaves L2's two points
// where they were.
TEST_F(LinkGeometry, UnSplitAppendsCopiesOfTheOtherIntermediatePoints) {
  TestDataLink* other = net.Connect("L2", "B", "C");
  wuxtest::AddAll(*link->get_multiline(), {{2, 2}});
  wuxtest::AddAll(*other->get_multiline(), {{12, 2}, {14, 2}});
  link->unSplitAttributes(other);
  EXPECT_EQ(wuxtest::Coords(*link->get_multiline()), (Pts{{2, 2}, {12, 2}, {14, 2}}));
  EXPECT_EQ(other->get_multiline()->PtNav()->get_Count(), 2u);
}

// A link makes its poly-lines and its label point when first asked for
// them: before that, every operation answers as with empty poly-lines and
// the label point (0,0).
TEST_F(LinkGeometry, AFreshLinkAnswersAsWithEmptyPolyLines) {
  // fresh runs from B to A, so its line starts at (10,0).
  TestDataLink* fresh = net.Connect("L3", "B", "A");
  TestDataLink* other = net.Connect("L4", "A", "B");
  // other's label point is read before any of its geometry exists.
  EXPECT_PT_NEAR(other->get_pt(), 0, 0, 0);
  EXPECT_EQ(wuxtest::Coords(*fresh->toMultiLine()), (Pts{{10, 0}, {0, 0}}));
  // Its geometry made, it still has no label point.
  EXPECT_PT_NEAR(fresh->get_LabelPt(), 0, 0, 0);
  EXPECT_RECT_NEAR(fresh->getExtents(), 0, 0, 10, 0, 1e-12);
  // other's poly-line was never made, so nothing is appended. A two-point line has no inner
  // points, so both links end with poly-lines that exist but hold no points.
  fresh->unSplitAttributes(other);
  TMultiLine two;
  wuxtest::AddAll(two, {{10, 0}, {0, 0}});
  fresh->fromMultiLine(&two, false);
  ASSERT_NE(fresh->get_multiline(), nullptr);
  EXPECT_EQ(fresh->get_multiline()->PtNav()->get_Count(), 0u);
  EXPECT_EQ(other->get_multiline()->PtNav()->get_Count(), 0u);
  TMultiLine three;
  wuxtest::AddAll(three, {{10, 0}, {5, 5}, {0, 0}});
  // The line runs from B to A, but only its inner point (5,5) is taken, and toMultiLine still runs
  // from other's node 1 at A.
  other->fromMultiLine(&three, false);
  EXPECT_EQ(wuxtest::Coords(*other->toMultiLine()), (Pts{{0, 0}, {5, 5}, {10, 0}}));
}

// Intermediate points added as plain coordinates: every operation answers
// as for points added to the link's poly-line, before and after a caller
// asks for the poly-line, and the poly-line then holds them in order.
TEST_F(LinkGeometry, PlainIntermediatePointsAnswerAsThePolyLinesPoints) {
  // The fixed seed makes every run draw the same sequence, so a failure repeats.
  std::mt19937 random(20261213);
  std::uniform_int_distribution<int> coord(-20, 20);
  std::uniform_int_distribution<int> op(0, 9);
  // 200 rounds. Each has a fresh network with both nodes at random coordinates in -20..20,
  // followed by 12 random operations.
  for (int round = 0; round < 200; ++round) {
    TestDataNetwork rounds;
    rounds.Place("A", coord(random), coord(random));
    rounds.Place("B", coord(random), coord(random));
    // The oracle adds every point through the poly-line, as callers did.
    TestDataLink* oracle = rounds.Connect("O", "A", "B");
    // plain takes points only as coordinates through AddIntermediatePt. other is the source link
    // for unSplitAttributes.
    TestDataLink* plain = rounds.Connect("P", "A", "B");
    TestDataLink* other = rounds.Connect("Q", "B", "A");
    // Collects intermediate points through ForEachIntermediatePt, which reads either link the same
    // way whether its poly-line has been made or not.
    auto points = [](TwuxLink* link) {
      Pts out;
      link->ForEachIntermediatePt([&out](double x, double y) { out.emplace_back(x, y); });
      return out;
    };
    for (int step = 0; step < 12; ++step) {
      const TPointXY p(coord(random), coord(random));
      // op draws 0..9: cases 0, 1 and 2 each come up about one time in ten, and the default,
      // adding a point, about seven times in ten.
      switch (op(random)) {
        case 0:
          // The plain link's poly-line is asked for: it holds what was kept.
          EXPECT_EQ(wuxtest::Coords(*plain->get_multiline()), points(oracle));
          // On odd steps other's poly-line is also made, so unSplitAttributes is tried with other
          // both before and after it has a poly-line.
          if (step % 2 == 1) other->get_multiline();
          break;
        case 1: {
          TMultiLine line;
          // count = step % 5 gives lines of 0 to 4 points, so fromMultiLine sees empty,
          // single-point, two-point and longer inputs.
          const int count = step % 5;
          for (int i = 0; i < count; ++i) line.AddPt(coord(random), coord(random));
          oracle->fromMultiLine(&line, false);
          plain->fromMultiLine(&line, false);
          break;
        }
        case 2:
          other->AddIntermediatePt(p.getX(), p.getY());
          oracle->unSplitAttributes(other);
          plain->unSplitAttributes(other);
          break;
        default:
          oracle->get_multiline()->AddPt(p);
          plain->AddIntermediatePt(p.getX(), p.getY());
          break;
      }
      // ASSERT ends the round at the first divergence; the message names the round and step to
      // replay.
      ASSERT_EQ(points(plain), points(oracle)) << "round " << round << ", step " << step;
      EXPECT_EQ(wuxtest::Coords(*plain->toMultiLine()), wuxtest::Coords(*oracle->toMultiLine()));
      EXPECT_DOUBLE_EQ(plain->CalcLength(), oracle->CalcLength());
      const TCadRect a = plain->getExtents();
      const TCadRect b = oracle->getExtents();
      // A tolerance of 0 demands exact equality, since both links compute from identical
      // coordinates.
      EXPECT_RECT_NEAR(a, b.MinPtVal().getX(), b.MinPtVal().getY(), b.MaxPtVal().getX(),
                       b.MaxPtVal().getY(), 0);
      const TPointXY near = oracle->NearestPt(p);
      EXPECT_PT_NEAR(plain->NearestPt(p), near.getX(), near.getY(), 0);
    }
    // After all 12 steps, the poly-line made for plain must match the oracle's point for point.
    EXPECT_EQ(wuxtest::Coords(*plain->get_multiline()), wuxtest::Coords(*oracle->get_multiline()));
  }
}

// set_pt and set_LabelPt write one point, and each getter reads what the other setter wrote.
TEST_F(LinkGeometry, LabelPointIsOnePointUnderTwoNames) {
  link->set_pt(TPointXY(3, 4));
  EXPECT_PT_NEAR(link->get_LabelPt(), 3, 4, 0);
  link->set_LabelPt(TPointXY(5, 6));
  EXPECT_PT_NEAR(link->get_pt(), 5, 6, 0);
}

// ---- Radius in coordinate units ---------------------------------------------

class CordRadius : public wuxtest::PointSettingsTestP<bool> {};

// setDistUnits(0) and set_longlat fix the unit. A radius set in coordinate units is stored as that
// value times UnitDistX: 0.5 becomes 0.5 * unit, and set_radius(3 * unit) reads back as 3
// coordinate units. The link's radius is unaffected by the node's.
TEST_P(CordRadius, StoredInDistanceUnits) {
  TPoint2D::setDistUnits(0);
  TPoint2D::set_longlat(GetParam());
  const double unit = TPoint2D::UnitDistX();
  if (GetParam()) {
    // In long/lat mode the test expects one coordinate unit to exceed one distance unit, so the
    // conversion is not an identity there.
    EXPECT_GT(unit, 1.0);
  }
  TestDataNetwork net;
  TestDataLink* link = net.Connect("L1", "A", "B");
  TwuxNode* node = link->get_node1();
  node->set_radius_cord(0.5);
  link->set_radius_cord(0.25);
  EXPECT_DOUBLE_EQ(node->get_radius(), 0.5 * unit);
  EXPECT_DOUBLE_EQ(link->get_radius(), 0.25 * unit);
  node->set_radius(3 * unit);
  EXPECT_DOUBLE_EQ(node->get_radius_cord(), 3);
  EXPECT_DOUBLE_EQ(link->get_radius_cord(), 0.25);
}

INSTANTIATE_TEST_SUITE_P(Modes, CordRadius, ::testing::Values(false, true));

}  // namespace
