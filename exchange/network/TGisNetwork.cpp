/*
 * Implements a GIS network on top of the generic net data. TGisNetwork creates the nodes, links
 * and link groups, keeps the groups in a list keyed by name, and turns speed-unit codes into
 * factors for link travel times. Each TGisLink holds its TLinkGroup by pointer, so deleting a
 * group first moves its links to the default group by name and then clears any pointer still left
 * on it. setTempClosed and setAllLinkValues sweep every link, deriving closure from group status
 * and setting the value each link carries.
 */
#include "TGisNetwork.h"

#include <utility>

#include "TMultiLine.h"
#include "TwuxList_baseI.h"
#include "WuxConstants.h"
#include "WuxStrUtils.h"

namespace {

// The default link group and the default layer share this one name.
constexpr const char* kDefaultGroup = "default";

// Distance factor of speed units 1 to 6 (rows 1 and 2 alone, 3 with 5, 4
// with 6) by distance unit code 0 to 3.
constexpr double kDistanceFactor[4][4] = {
    {1609.34, 5280.0, 1.0, 1.60934},
    {1000.0, 3280.8480495109798, 0.6213727366498067, 1.0},
    {0.3047999902464003, 1.0, 0.0001893939393939394, 0.00030479924242424243},
    {1.0, 3.28084, 0.0006213727366498068, 0.001},
};

// Time factor of speed units per hour, per minute and per second by time
// unit code 0 to 2.
constexpr double kTimeFactor[3][3] = {
    {1.0, 1.0 / 60.0, 1.0 / 3600.0},
    {60.0, 1.0, 1.0 / 60.0},
    {3600.0, 60.0, 1.0},
};

}  // namespace

// ---- TLinkGroup

TLinkGroup::TLinkGroup(TGisNetwork* net)
    : network(net), color(net == nullptr ? 0u : net->get_defaultColor(), true) {}

TLinkGroup::~TLinkGroup() {
  // Moving links by name comes first; the pointer sweep below then clears links that the move
  // pointed back at this group.
  onDelete();
  if (network == nullptr) return;
  // A group deleted while still listed would be found again as the target:
  // no link may keep pointing to it.
  TGisLinkList links = network->GisLinkList();
  for (TGisLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link)) {
    if (link->LinkGroup() == this) link->set_LinkGroupPtr(nullptr);
  }
}

void TLinkGroup::onDelete() {
  if (network == nullptr) return;
  // Links are matched by group name, not by pointer.
  const std::string own = get_id();
  const std::string target = get_defaultLinkGroup();
  TGisLinkList links = network->GisLinkList();
  for (TGisLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link)) {
    // set_LinkGroup looks the target up by name and creates it when missing, so the default group
    // reappears if it was gone.
    if (link->get_LinkGroupName() == own) link->set_LinkGroup(target, network);
  }
}

const std::string* TLinkGroup::keyPtr() {
  return &name;
}

std::string TLinkGroup::get_id() {
  return getkey();
}

bool TLinkGroup::set_id(std::string id) {
  return SetKeyVal(std::move(id));
}

std::uint8_t TLinkGroup::get_status() {
  return status;
}

void TLinkGroup::set_status(std::uint8_t s) {
  status = s;
}

TGisNetwork* TLinkGroup::get_Network() {
  return network;
}

TGisLink* TLinkGroup::get_FirstLink() {
  return network == nullptr ? nullptr : network->GisLinkList().GetFirst();
}

std::string TLinkGroup::get_defaultLinkGroup() {
  return network == nullptr ? std::string() : network->get_defaultLinkGroup();
}

void TLinkGroup::SaveKey_local(std::string key) {
  name = std::move(key);
}

// ---- TGisNode

TGisNode::TGisNode(TGisNetwork* network)
    : TNetNode(network), color(network == nullptr ? 0u : network->get_defaultColor(), true) {}

void TGisNode::set_radius(double r) {
  radius = r;
}

double TGisNode::get_radius() {
  return radius;
}

void TGisNode::set_travVal(double v) {
  travVal = v;
}

double TGisNode::get_travVal() {
  return travVal;
}

std::string* TGisNode::TextPtr() {
  return &text;
}

void TGisNode::set_Text(std::string t) {
  text = std::move(t);
}

std::uint32_t TGisNode::get_ColorCode() {
  return color.get_int();
}

std::int32_t TGisNode::get_UserInt() {
  return userInt;
}

std::uint8_t TGisNode::get_UserFlag() {
  return userFlag;
}

void TGisNode::set_Code(std::int32_t c) {
  code = c;
}

std::int32_t TGisNode::get_Code() {
  return code;
}

// ---- TGisLink

TGisLink::TGisLink(TGisNetwork* network)
    : TNetLink(network),
      speed(network == nullptr ? 0.0f : static_cast<float>(network->get_defaultSpeed())),
      color(network == nullptr ? 0u : network->get_defaultColor(), true),
      gisNetwork(network),
      speedUnits(network == nullptr ? 0 : network->get_speedUnits()) {}

std::int32_t TGisLink::get_restrict() {
  return direction;
}

// Any non-zero code counts as closed; setTempClosed uses 2 for a closure coming from the link's
// group.
bool TGisLink::get_tempClosed() {
  return tempClosed != 0;
}

// With no target, a new link is created through the network, and create_GisLink sets its group
// first. A target that is not a TGisLink is returned untouched. Only the user flag, group, colour,
// user int and direction are copied; speed, radius, value and text are not.
TwuxLink* TGisLink::CopyDataTo(TwuxLink* link) {
  if (link == nullptr) {
    if (gisNetwork == nullptr) return nullptr;
    link = gisNetwork->create_GisLink();
  }
  auto* to = dynamic_cast<TGisLink*>(link);
  if (to == nullptr) return link;
  to->userFlag = userFlag;
  to->group = group;
  to->color = color;
  to->userInt = userInt;
  to->direction = direction;
  return link;
}

void TGisLink::set_radius(double r) {
  radius = r;
}

double TGisLink::get_radius() {
  return radius;
}

void TGisLink::set_value(double v) {
  value = v;
}

double TGisLink::get_value() {
  return value;
}

TGisNetwork* TGisLink::get_GisNetwork() {
  return gisNetwork;
}

std::string* TGisLink::TextPtr() {
  return &text;
}

void TGisLink::set_tempClosed(std::uint8_t code) {
  tempClosed = code;
}

double TGisLink::LabelX() {
  return get_LabelPt().getX();
}

double TGisLink::LabelY() {
  return get_LabelPt().getY();
}

std::uint32_t TGisLink::get_ColorCode() {
  return color.get_int();
}

std::int32_t TGisLink::get_UserInt() {
  return userInt;
}

std::uint8_t TGisLink::get_UserFlag() {
  return userFlag;
}

TGisNode* TGisLink::get_GisNode1() {
  return static_cast<TGisNode*>(get_node1());
}

TGisNode* TGisLink::get_GisNode2() {
  return static_cast<TGisNode*>(get_node2());
}

TPoint2D TGisLink::NodePt(int end) {
  if (end == 1) return TPoint2D(get_node1()->get_pt());
  if (end == 2) return TPoint2D(get_node2()->get_pt());
  // An end other than 1 or 2 gives a default-built point.
  return TPoint2D();
}

// An empty name or a null network clears the group. Otherwise the name is looked up and, if
// absent, a new group is created (by this link's own network when it has one) and keyed under the
// name. If the insert fails the new group is deleted and the link ends up with no group.
void TGisLink::set_LinkGroup(std::string name, TGisNetwork* network) {
  if (name.empty() || network == nullptr) {
    group = nullptr;
    return;
  }
  TLinkGroup* found = nullptr;
  if (!network->linkGroups->SearchList(name, &found, nullptr)) {
    found = gisNetwork != nullptr ? gisNetwork->create_LinkGroup() : network->create_LinkGroup();
    if (!network->linkGroups->KeyIntoList(found, name, false)) {
      delete found;
      found = nullptr;
    }
  }
  group = found;
}

std::string TGisLink::get_LinkGroupName() {
  return group == nullptr ? std::string() : group->get_id();
}

void TGisLink::set_LinkGroupPtr(TLinkGroup* g) {
  group = g;
}

TLinkGroup* TGisLink::LinkGroup() {
  return group;
}

float TGisLink::NodeRadius(int end) {
  if (end == 1) return static_cast<float>(get_node1()->get_radius());
  if (end == 2) return static_cast<float>(get_node2()->get_radius());
  // An end other than 1 or 2 gives radius 0.
  return 0.0f;
}

double TGisLink::SpeedFromValue() {
  // A zero value returns 0 instead of dividing by it. For example, length 1200, value 60 and unit
  // factor 1 give 20.
  if (gisNetwork == nullptr || value == 0.0) return 0.0;
  return CalcLength() / value / gisNetwork->calcUnitSpeed(speedUnits);
}

double TGisLink::TravTime() {
  if (gisNetwork == nullptr) return 0.0;
  // The network substitutes its default speed when this link's speed is zero.
  return gisNetwork->calcTravTime(CalcLength(), speed);
}

void TGisLink::set_speedUnits(std::int32_t code) {
  speedUnits = code;
}

std::int32_t TGisLink::get_speedUnits() {
  return speedUnits;
}

void TGisLink::set_Direction(std::int32_t code) {
  direction = code;
}

// ---- TGisNetwork

TGisNetwork::TGisNetwork()
    : linkGroups(create_TwuxListSI<TLinkGroup, std::string>(nullptr, DefaultIndexCount)) {
  // Fills the unit name lists, which SetDistStrs does only once.
  SetDistStrs();
}

TGisNetwork::~TGisNetwork() {
  // The net data is reset before the groups go; each group's destructor walks the link list as it
  // stands then.
  TwuxNetData::Reset();
  linkGroups->DeleteAll();
  delete linkGroups;
}

TwuxNode* TGisNetwork::create_Node() {
  return create_GisNode();
}

TwuxLink* TGisNetwork::create_Link() {
  return create_GisLink();
}

TGisNodeList TGisNetwork::GisNodeList() {
  return TGisNodeList(NodeList());
}

TGisLinkList TGisNetwork::GisLinkList() {
  return TGisLinkList(LinkList());
}

void TGisNetwork::Reset() {
  TwuxNetData::Reset();
  linkGroups->DeleteAll();
  TLinkGroup* group = create_LinkGroup();
  // Reset always leaves exactly the default group listed, unless the insert fails, in which case
  // the group is dropped.
  if (!linkGroups->KeyIntoList(group, get_defaultLinkGroup(), false)) delete group;
}

// Clearing code 2 first lets links of a reopened group open again. Only open links (code 0) get 2,
// so any other code is kept. For example, a link at 2 in a group of status 0 becomes 0, a link at
// 0 in a group of non-zero status becomes 2, and a link at 1 stays 1.
void TGisNetwork::setTempClosed() {
  TGisLinkList links = GisLinkList();
  for (TGisLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link)) {
    TLinkGroup* group = link->LinkGroup();
    if (link->tempClosed == 2) link->tempClosed = 0;
    if (group != nullptr && group->get_status() != 0 && link->tempClosed == 0)
      link->set_tempClosed(2);
  }
}

void TGisNetwork::SetDistStrs() {
  if (!DistStrs.empty()) return;
  // "Other" sits at index 0, which is why getDistIndex subtracts 1: "Meters" gives 0 and "Other"
  // gives -1.
  DistStrs = {"Other", "Meters", "Feet", "Miles", "Kilometers"};
  SpeedStrs = {"Other",           "miles / hour",  "km / hour",      "feet / minute ",
               "meters / minute", "feet / second", "meters / second"};
  TimeStrs = {"Hours", "Minutes", "Seconds"};
}

int TGisNetwork::getDistIndex(std::string name) {
  return getStringIndex(DistStrs, std::move(name)) - 1;
}

bool TGisNetwork::usUnits() {
  const int unit = get_DistUnit();
  // Distance unit codes 1 and 2 are the ones counted as US units here.
  return unit == 1 || unit == 2;
}

// Code 0 returns the stored factor, so set_speedUnits(0) keeps whatever set_unitSpeed last stored.
// For codes 1 to 6, the distance row comes from kDistanceRow and the time row is (code - 1) / 2;
// an out-of-range distance or time unit makes that factor 1. For example, code 3 with distance
// unit 1 and time unit 0 gives kDistanceFactor[2][1] = 1.0 times kTimeFactor[1][0] = 60.0, which
// is 60.0.
double TGisNetwork::calcUnitSpeed(std::int32_t code) {
  if (code == 0) return unitSpeed;
  if (code < 1 || code > 6) return 1.0;
  static constexpr int kDistanceRow[7] = {0, 0, 1, 2, 3, 2, 3};
  const int unit = get_DistUnit();
  const double distance = unit >= 0 && unit <= 3 ? kDistanceFactor[kDistanceRow[code]][unit] : 1.0;
  const int timeRow = (code - 1) / 2;
  const double time = timeUnits >= 0 && timeUnits <= 2 ? kTimeFactor[timeRow][timeUnits] : 1.0;
  return distance * time;
}

void TGisNetwork::setLinkValue(TGisLink* link) {
  if (link == nullptr) return;
  // travTimeFlag decides whether links carry travel time or plain length.
  link->set_value(travTimeFlag != 0 ? link->TravTime() : link->CalcLength());
}

void TGisNetwork::setAllLinkValues() {
  TGisLinkList links = GisLinkList();
  for (TGisLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link))
    setLinkValue(link);
}

std::string TGisNetwork::getSpeedStr(std::int32_t code) {
  if (code < 0 || code >= static_cast<std::int32_t>(SpeedStrs.size())) return "Unknown";
  return SpeedStrs[static_cast<std::size_t>(code)];
}

int TGisNetwork::getSpeedIndex(std::string name) {
  // No offset here: SpeedStrs is laid out so a name's index equals its speed code, "miles / hour"
  // being 1.
  return getStringIndex(SpeedStrs, std::move(name));
}

int TGisNetwork::get_DistUnit() {
  // The distance unit is the global TPoint2D setting, not a value kept by the network.
  return TPoint2D::getDistUnits("");
}

// Points run from node 1 through the intermediate points to node 2, so there are always at least
// two.
void LinkLinePts(TGisLink* link, std::vector<TPointXY>& points) {
  points.clear();
  points.push_back(link->get_node1()->get_pt());
  link->ForEachIntermediatePt([&points](double x, double y) { points.emplace_back(x, y); });
  points.push_back(link->get_node2()->get_pt());
}

TGisLink* TGisNetwork::create_GisLink() {
  auto* link = new TGisLink(this);
  // get_currLinkGroup returns an empty name here, so set_LinkGroup leaves a new link with no
  // group.
  link->set_LinkGroup(get_currLinkGroup(), this);
  return link;
}

TGisNode* TGisNetwork::create_GisNode() {
  return new TGisNode(this);
}

TLinkGroup* TGisNetwork::create_LinkGroup() {
  return new TLinkGroup(this);
}

void TGisNetwork::set_unitSpeed(double factor) {
  unitSpeed = factor;
}

double TGisNetwork::get_unitSpeed() {
  return unitSpeed;
}

void TGisNetwork::set_defaultSpeed(double speed) {
  defaultSpeed = speed;
}

double TGisNetwork::get_defaultSpeed() {
  return defaultSpeed;
}

void TGisNetwork::set_speedUnits(std::int32_t code) {
  speedUnits = code;
  // The factor is computed from the distance and time units in force now; a later set_timeUnits
  // does not update it until set_speedUnits is called again.
  set_unitSpeed(calcUnitSpeed(code));
}

std::int32_t TGisNetwork::get_speedUnits() {
  return speedUnits;
}

void TGisNetwork::set_timeUnits(std::int32_t code) {
  timeUnits = code;
}

std::int32_t TGisNetwork::get_timeUnits() {
  return timeUnits;
}

double TGisNetwork::calcTravTime(double length, double speed) {
  if (zero(speed, wux::kZeroTol)) speed = defaultSpeed;
  // A zero speed falls back to defaultSpeed. For example, length 1000, speed 50 and factor 1 give
  // 20.
  return length / speed / calcUnitSpeed(speedUnits);
}

std::string TGisNetwork::get_defaultLayer() {
  return kDefaultGroup;
}

std::string TGisNetwork::get_defaultLinkGroup() {
  return kDefaultGroup;
}

std::string TGisNetwork::get_Proj4SourceStr() {
  return Proj4SourceStr;
}

std::string TGisNetwork::get_CRS() {
  return CRS;
}

void TGisNetwork::set_CRS(std::string crs) {
  CRS = std::move(crs);
}

std::string TGisNetwork::get_Proj4DestinStr() {
  // The destination string is simply the CRS.
  return CRS;
}

std::string TGisNetwork::get_currLinkGroup() {
  // Always empty, so new links start without a group.
  return std::string();
}

std::uint32_t TGisNetwork::get_defaultColor() {
  // Zero is the colour nodes, links and groups start with.
  return 0;
}
