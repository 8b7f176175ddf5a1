/*
 * Tests TGisNetwork's defaults, unit names and conversion factors, travel times, link groups,
 * temporary closures and link copies. Each test gets a fresh network from the GisNetworkTest
 * fixture and builds straight links with AddLink. The distance unit is set through a static call
 * on TPoint2D rather than on the network, so each test that depends on it sets it first. Unit and
 * time settings must be in place before travel times, link values or speeds are computed, because
 * those calls read them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PointSettingsTest.h"
#include "TGisNetwork.h"
#include "TPoint2D.h"

namespace {

using wuxtest::PointSettingsTest;

// A straight link from (0, 0) to (length, 0) between two new nodes.
TGisLink* AddLink(TGisNetwork& net, const std::string& id, double length) {
  // The node keys come from the link id, as id + "a" and id + "b", so links made with different
  // ids never share a node. The points are set only after set_NodeByKey has attached both nodes.
  auto* link = static_cast<TGisLink*>(net.addLink(id, false));
  link->set_NodeByKey(1, id + "a");
  link->set_NodeByKey(2, id + "b");
  link->get_node1()->set_pt(TPointXY(0, 0));
  link->get_node2()->set_pt(TPointXY(length, 0));
  return link;
}

// Walks the group list from GetFirst through GetNext until null, so the ids come back in the
// list's own order; the tests compare that order, for example "default" before "Roads".
std::vector<std::string> GroupNames(TGisNetwork& net) {
  std::vector<std::string> names;
  for (TLinkGroup* g = net.linkGroups->GetFirst(); g != nullptr; g = net.linkGroups->GetNext(g))
    names.push_back(g->get_id());
  return names;
}

class GisNetworkTest : public PointSettingsTest {
 protected:
  TGisNetwork net;
};

TEST_F(GisNetworkTest, NewNetworkHasTheDocumentedValuesAndNames) {
  EXPECT_EQ(net.get_speedUnits(), 0);
  EXPECT_EQ(net.get_timeUnits(), 1);
  EXPECT_EQ(net.get_unitSpeed(), 1.0);
  EXPECT_EQ(net.get_defaultSpeed(), 30.0);
  EXPECT_EQ(net.storedValue1, 10.0);
  EXPECT_EQ(net.storedValue2, 1.0);
  EXPECT_EQ(net.storedValue3, 0.0);
  EXPECT_EQ(net.travTimeFlag, 0);
  EXPECT_TRUE(net.Proj4SourceStr.empty());
  EXPECT_TRUE(net.get_CRS().empty());
  EXPECT_EQ(net.linkGroups->GetCount(), 0u);
  EXPECT_EQ(net.DistStrs,
            (std::vector<std::string>{"Other", "Meters", "Feet", "Miles", "Kilometers"}));
  EXPECT_EQ(net.SpeedStrs,
            (std::vector<std::string>{"Other", "miles / hour", "km / hour", "feet / minute ",
                                      "meters / minute", "feet / second", "meters / second"}));
  EXPECT_EQ(net.TimeStrs, (std::vector<std::string>{"Hours", "Minutes", "Seconds"}));
  EXPECT_EQ(net.get_defaultLayer(), "default");
  EXPECT_EQ(net.get_defaultLinkGroup(), "default");
  EXPECT_EQ(net.get_defaultColor(), 0u);
  // Setting the CRS also sets the Proj4 destination string, which is why both read back as the
  // same text.
  net.set_CRS("EPSG:4326");
  EXPECT_EQ(net.get_Proj4DestinStr(), "EPSG:4326");

  // Calling it again does not add the names twice.
  net.SetDistStrs();
  EXPECT_EQ(net.DistStrs.size(), 5u);
}

TEST_F(GisNetworkTest, NodesAndLinksStartWithTheNetworksDefaults) {
  net.set_defaultSpeed(45.5);
  net.set_speedUnits(2);
  auto* node = static_cast<TGisNode*>(net.addNode("n", false));
  TGisLink* link = AddLink(net, "l", 10);
  EXPECT_EQ(node->get_ColorCode(), 0xFF000000u);
  EXPECT_EQ(node->get_radius(), 0.0);
  EXPECT_EQ(node->get_travVal(), 0.0);
  EXPECT_EQ(node->get_Code(), 0);
  EXPECT_EQ(link->speed, 45.5f);
  EXPECT_EQ(link->get_speedUnits(), 2);
  EXPECT_EQ(link->get_radius(), 1.0);
  EXPECT_EQ(link->get_restrict(), 0);
  EXPECT_FALSE(link->get_tempClosed());
  EXPECT_EQ(link->get_ColorCode(), 0xFF000000u);
  EXPECT_EQ(link->LinkGroup(), nullptr);
  EXPECT_EQ(link->get_LinkGroupName(), "");
  node->set_travVal(4.5);
  node->set_Text("note");
  EXPECT_EQ(node->get_travVal(), 4.5);
  EXPECT_EQ(*node->TextPtr(), "note");
}

// The distance and time factor tables, one row per speed unit and distance
// unit, the time factor taken at minutes.
struct FactorCase {
  int speedUnits;
  int distUnit;
  double distanceFactor;
};

// Speed units pair up by family: 1–2 per hour, 3–4 per minute, 5–6 per second. For example,
// km/hour (2) with meters (0) at minutes (t = 1) uses family (2-1)/2 = 0 and factor time[0][1] =
// 1/60, so the expected value is 1000/60.
TEST_F(GisNetworkTest, UnitFactorIsDistanceFactorTimesTimeFactor) {
  const std::vector<FactorCase> cases = {
      {1, 0, 1609.34},
      {1, 1, 5280.0},
      {1, 2, 1.0},
      {1, 3, 1.60934},
      {1, 4, 1.0},
      {2, 0, 1000.0},
      {2, 1, 3280.8480495109798},
      {2, 2, 0.6213727366498067},
      {2, 3, 1.0},
      {2, 4, 1.0},
      {3, 0, 0.3047999902464003},
      {3, 1, 1.0},
      {3, 2, 0.0001893939393939394},
      {3, 3, 0.00030479924242424243},
      {5, 0, 0.3047999902464003},
      {5, 2, 0.0001893939393939394},
      {4, 0, 1.0},
      {4, 1, 3.28084},
      {4, 2, 0.0006213727366498068},
      {4, 3, 0.001},
      {6, 1, 3.28084},
      {6, 3, 0.001},
      {6, 4, 1.0},
  };
  // Time factor by speed-unit family (per hour, per minute, per second) and
  // time unit (hours, minutes, seconds, other).
  const double time[3][4] = {
      {1.0, 1.0 / 60, 1.0 / 3600, 1.0}, {60.0, 1.0, 1.0 / 60, 1.0}, {3600.0, 60.0, 1.0, 1.0}};
  for (const FactorCase& c : cases) {
    TPoint2D::setDistUnits(c.distUnit);
    for (int t = 0; t < 4; ++t) {
      // The fourth column uses time unit 7, which is out of range, and expects a factor of 1.0.
      net.set_timeUnits(t == 3 ? 7 : t);
      const double expected = c.distanceFactor * time[(c.speedUnits - 1) / 2][t];
      EXPECT_EQ(net.calcUnitSpeed(c.speedUnits), expected)
          << "speed units " << c.speedUnits << ", distance unit " << c.distUnit << ", time " << t;
    }
  }
  // Unit 0, "Other", returns the stored unit speed. Units past either end of the table give 1.0.
  net.set_unitSpeed(2.5);
  EXPECT_EQ(net.calcUnitSpeed(0), 2.5);
  EXPECT_EQ(net.calcUnitSpeed(7), 1.0);
  EXPECT_EQ(net.calcUnitSpeed(-1), 1.0);
}

struct TravelCase {
  int distUnit;
  int speedUnits;
  int timeUnits;
  double length;
  double speed;
  double expected;
};

// Worked case: 1000 m at 60 km/h in minutes is 1000 / (60 · 1000/60) = 1. A speed within 1e-8 of
// zero falls back to the default of 30, giving 1000 / (30 · 1000/60) = 2 minutes.
TEST_F(GisNetworkTest, TravelTimesInTheNetworksUnits) {
  const std::vector<TravelCase> cases = {
      {0, 2, 1, 1000.0, 60.0, 1.0},         // 1 km at 60 km/h: one minute
      {1, 1, 0, 5280.0, 60.0, 1.0 / 60.0},  // a mile at 60 mph: 1/60 hour
      {0, 6, 2, 100.0, 10.0, 10.0},         // 100 m at 10 m/s: 10 seconds
      {0, 2, 1, 1000.0, 0.0, 2.0},          // speed 0: the default speed, 30 km/h
      {0, 2, 1, 1000.0, 5e-9, 2.0},         // within 1e-8 of 0 too
  };
  for (const TravelCase& c : cases) {
    TPoint2D::setDistUnits(c.distUnit);
    net.set_speedUnits(c.speedUnits);
    net.set_timeUnits(c.timeUnits);
    EXPECT_NEAR(net.calcTravTime(c.length, c.speed), c.expected, 1e-12) << c.length;
  }
}

// The link's own speed units are ignored here, so 1000 m at 60 is read as km/hour and takes one
// minute.
TEST_F(GisNetworkTest, LinkTravelTimeUsesTheNetworksSpeedUnitsNotTheLinks) {
  TPoint2D::setDistUnits(0);
  net.set_speedUnits(2);
  net.set_timeUnits(1);
  TGisLink* link = AddLink(net, "l", 1000);
  link->speed = 60.0f;
  link->set_speedUnits(6);  // says metres per second; not used for the time
  EXPECT_NEAR(link->TravTime(), 1.0, 1e-12);

  // travTimeFlag 1 makes each link's value its travel time. After flag 0, setLinkValue makes the
  // value the link's length of 1000 again.
  net.travTimeFlag = 1;
  net.setAllLinkValues();
  EXPECT_NEAR(link->get_value(), 1.0, 1e-12);
  net.travTimeFlag = 0;
  net.setLinkValue(link);
  EXPECT_NEAR(link->get_value(), 1000.0, 1e-9);
}

// The value is a time in the network's time unit, and the speed comes out in the link's own units:
// 1 km in one minute is 60 km/hour.
TEST_F(GisNetworkTest, SpeedFromValueInTheLinksOwnUnits) {
  TPoint2D::setDistUnits(0);
  net.set_timeUnits(1);
  TGisLink* link = AddLink(net, "l", 1000);
  link->set_speedUnits(2);
  link->set_value(1.0);  // one minute for a kilometre
  EXPECT_NEAR(link->SpeedFromValue(), 60.0, 1e-9);
  // A value of 0 gives no speed rather than a division by zero.
  link->set_value(0.0);
  EXPECT_EQ(link->SpeedFromValue(), 0.0);
}

// Speed lookups ignore case. Distance indexes are one less than the DistStrs position, so "Other"
// gives -1 and a name not listed gives -2.
TEST_F(GisNetworkTest, UnitNamesAndIndexes) {
  EXPECT_EQ(net.getSpeedStr(0), "Other");
  EXPECT_EQ(net.getSpeedStr(3), "feet / minute ");
  EXPECT_EQ(net.getSpeedStr(6), "meters / second");
  EXPECT_EQ(net.getSpeedStr(7), "Unknown");
  EXPECT_EQ(net.getSpeedStr(-1), "Unknown");
  EXPECT_EQ(net.getSpeedIndex("KM / HOUR"), 2);
  EXPECT_EQ(net.getSpeedIndex("feet / minute "), 3);
  EXPECT_EQ(net.getSpeedIndex("furlongs / fortnight"), -1);
  EXPECT_EQ(net.getDistIndex("Meters"), 0);
  EXPECT_EQ(net.getDistIndex("feet"), 1);
  EXPECT_EQ(net.getDistIndex("Miles"), 2);
  EXPECT_EQ(net.getDistIndex("KILOMETERS"), 3);
  EXPECT_EQ(net.getDistIndex("Other"), -1);
  EXPECT_EQ(net.getDistIndex("leagues"), -2);

  TPoint2D::setDistUnits(1);
  // Feet (1) and miles (2) count as US units; kilometers (3) do not.
  EXPECT_TRUE(net.usUnits());
  EXPECT_EQ(net.get_DistUnit(), 1);
  TPoint2D::setDistUnits(2);
  EXPECT_TRUE(net.usUnits());
  TPoint2D::setDistUnits(3);
  EXPECT_FALSE(net.usUnits());
}

// With custom units (0), set_speedUnits keeps the stored 7.0. Km/hour with meters and hours
// recomputes the unit speed to 1000.
TEST_F(GisNetworkTest, SettingSpeedUnitsComputesTheUnitSpeedExceptForCustomUnits) {
  TPoint2D::setDistUnits(0);
  net.set_timeUnits(0);
  net.set_unitSpeed(7.0);
  net.set_speedUnits(0);
  EXPECT_EQ(net.get_unitSpeed(), 7.0);
  net.set_speedUnits(2);
  EXPECT_EQ(net.get_unitSpeed(), 1000.0);
  EXPECT_EQ(net.get_speedUnits(), 2);
}

// The second spelling finds the existing group rather than making a new one, so "Roads" keeps its
// first spelling. An empty name detaches the link from its group.
TEST_F(GisNetworkTest, LinkGroupsAreFoundIgnoringCaseAndMadeWhenMissing) {
  TGisLink* a = AddLink(net, "a", 1);
  TGisLink* b = AddLink(net, "b", 1);
  a->set_LinkGroup("Roads", &net);
  b->set_LinkGroup("ROADS", &net);
  EXPECT_EQ(a->LinkGroup(), b->LinkGroup());
  EXPECT_EQ(b->get_LinkGroupName(), "Roads");
  EXPECT_EQ(GroupNames(net), (std::vector<std::string>{"Roads"}));
  EXPECT_EQ(a->LinkGroup()->get_Network(), &net);
  EXPECT_EQ(a->LinkGroup()->get_defaultLinkGroup(), "default");
  EXPECT_NE(a->LinkGroup()->get_FirstLink(), nullptr);
  EXPECT_EQ(*a->LinkGroup()->keyPtr(), "Roads");
  // A listed group keeps its name.
  EXPECT_FALSE(a->LinkGroup()->set_id("Other"));
  b->set_LinkGroup("", &net);
  EXPECT_EQ(b->LinkGroup(), nullptr);
}

// Reset empties the link and node lists, renames the network to "new" and recreates the "default"
// group.
TEST_F(GisNetworkTest, ResetLeavesOnlyTheDefaultGroup) {
  AddLink(net, "a", 1)->set_LinkGroup("Rail", &net);
  net.set_id("mine");
  net.Reset();
  EXPECT_EQ(net.get_id(), "new");
  EXPECT_EQ(net.LinkList()->GetCount(), 0u);
  EXPECT_EQ(net.NodeList()->GetCount(), 0u);
  EXPECT_EQ(GroupNames(net), (std::vector<std::string>{"default"}));
}

// DeleteOne finds "Rail" from "rail" regardless of case and moves its links into a "default"
// group, created at the head of the list. A link without a group stays without one.
TEST_F(GisNetworkTest, DeletingAGroupMovesItsLinksToTheDefaultGroup) {
  TGisLink* a = AddLink(net, "a", 1);
  TGisLink* b = AddLink(net, "b", 1);
  TGisLink* c = AddLink(net, "c", 1);
  a->set_LinkGroup("Rail", &net);
  b->set_LinkGroup("Roads", &net);
  ASSERT_TRUE(net.linkGroups->DeleteOne("rail", false));
  EXPECT_EQ(a->get_LinkGroupName(), "default");
  EXPECT_EQ(b->get_LinkGroupName(), "Roads");
  EXPECT_EQ(c->LinkGroup(), nullptr);
  EXPECT_EQ(GroupNames(net), (std::vector<std::string>{"default", "Roads"}));
}

// A link is moved only when its group's name matches in the same case, so b stays with the
// unlisted "RAIL" group. Deleting that group afterwards puts b into the same default group as a.
TEST_F(GisNetworkTest, DeletedGroupMovesOnlyLinksNamingItInTheSameCase) {
  TGisLink* a = AddLink(net, "a", 1);
  TGisLink* b = AddLink(net, "b", 1);
  a->set_LinkGroup("Rail", &net);
  // A group of the same name in other letters, kept outside the list.
  auto* loose = new TLinkGroup(&net);
  ASSERT_TRUE(loose->set_id("RAIL"));
  b->set_LinkGroupPtr(loose);
  ASSERT_TRUE(net.linkGroups->DeleteOne("Rail", false));
  EXPECT_EQ(a->get_LinkGroupName(), "default");
  EXPECT_EQ(b->LinkGroup(), loose);
  delete loose;
  EXPECT_EQ(b->get_LinkGroupName(), "default");
  EXPECT_EQ(b->LinkGroup(), a->LinkGroup());
}

// setTempClosed closes every link of a group whose status is 1 and opens them again at status 0.
// Link c was closed directly and sits in a group that was never set, so it stays closed through
// both calls. A closed link reports a status of false.
TEST_F(GisNetworkTest, TemporaryClosureFollowsGroupStatusAndKeepsOtherCodes) {
  TGisLink* a = AddLink(net, "a", 1);
  TGisLink* b = AddLink(net, "b", 1);
  TGisLink* c = AddLink(net, "c", 1);
  TGisLink* d = AddLink(net, "d", 1);
  a->set_LinkGroup("Rail", &net);
  b->set_LinkGroup("Rail", &net);
  c->set_LinkGroup("Roads", &net);
  c->set_tempClosed(1);
  a->LinkGroup()->set_status(1);
  net.setTempClosed();
  EXPECT_TRUE(a->get_tempClosed());
  EXPECT_TRUE(b->get_tempClosed());
  EXPECT_TRUE(c->get_tempClosed());
  EXPECT_FALSE(d->get_tempClosed());
  EXPECT_FALSE(a->get_status(true));

  a->LinkGroup()->set_status(0);
  net.setTempClosed();
  EXPECT_FALSE(a->get_tempClosed());
  EXPECT_FALSE(b->get_tempClosed());
  EXPECT_TRUE(c->get_tempClosed());
}

// Only the group, the direction (read back through get_restrict as -1) and the colour are copied.
// The value returns to 0, the speed to the default of 30, and the closure is cleared. The caller
// owns and deletes the copy.
TEST_F(GisNetworkTest, CopyDataToCopiesGroupColourAndDirectionOnly) {
  TGisLink* a = AddLink(net, "a", 1);
  a->set_LinkGroup("Rail", &net);
  a->set_Direction(-1);
  a->set_value(9.0);
  a->speed = 80.0f;
  a->set_tempClosed(1);
  a->color.set_byint(0xFF112233u, false);
  auto* copy = static_cast<TGisLink*>(a->CopyDataTo(nullptr));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->LinkGroup(), a->LinkGroup());
  EXPECT_EQ(copy->get_restrict(), -1);
  EXPECT_EQ(copy->get_ColorCode(), 0xFF112233u);
  EXPECT_EQ(copy->get_value(), 0.0);
  EXPECT_EQ(copy->speed, 30.0f);
  EXPECT_FALSE(copy->get_tempClosed());
  delete copy;
}

// Index 2 selects the second end, at x 5 with radius 2.5. Indexes 3 and 0 return 0 here, the same
// values the first end has.
TEST_F(GisNetworkTest, EndPointsAndRadiiOfEnds) {
  TGisLink* a = AddLink(net, "a", 5);
  a->get_GisNode2()->set_radius(2.5);
  EXPECT_EQ(a->NodePt(2).getX(), 5.0);
  EXPECT_EQ(a->NodePt(3).getX(), 0.0);
  EXPECT_EQ(a->NodeRadius(2), 2.5f);
  EXPECT_EQ(a->NodeRadius(0), 0.0f);
  a->set_LabelPt(TPointXY(1.5, -2));
  EXPECT_EQ(a->LabelX(), 1.5);
  EXPECT_EQ(a->LabelY(), -2.0);
}

}  // namespace
