#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TNetLink.h"
#include "TNetListView.h"
#include "TNetNode.h"
#include "TPoint2D.h"
#include "TPointXY.h"
#include "TwuxColor.h"
#include "TwuxKeys.h"
#include "TwuxList.h"
#include "TwuxNetwork.h"
#include "WuxOGRExport.h"

class TGisLink;
class TGisNetwork;
class TGisNode;
class TLinkGroup;

using TGisNodeList = TNetListView<TGisNode, TwuxNode>;
using TGisLinkList = TNetListView<TGisLink, TwuxLink>;
using TLinkGroupList = TwuxListS<TLinkGroup, std::string>;

// A named, coloured layer of links in a GIS network, keyed by its name
// (case-insensitive). The network owns its groups; links only point to
// them. Deleting a group moves the links that name it (case-sensitively) to
// the network's default group.
class WUXOGR_API TLinkGroup : public TwuxStdStrKey_nocase {
 public:
  explicit TLinkGroup(TGisNetwork* network);
  TLinkGroup(const TLinkGroup&) = delete;
  TLinkGroup& operator=(const TLinkGroup&) = delete;
  ~TLinkGroup() override;

  virtual void onDelete();
  // The stored name, as the key was last set.
  virtual const std::string* keyPtr();
  virtual std::string get_id();
  // Refused (false, name kept) while the group is listed.
  virtual bool set_id(std::string name);
  virtual std::uint8_t get_status();
  // Non-zero closes the group's links at the next setTempClosed.
  virtual void set_status(std::uint8_t status);
  virtual TGisNetwork* get_Network();
  virtual TGisLink* get_FirstLink();
  virtual std::string get_defaultLinkGroup();

  void SaveKey_local(std::string key) override;

 private:
  std::uint8_t status = 0;
  TGisNetwork* network;

 public:
  TwuxColor color;

 private:
  std::string name;
};

// A node of a GIS network: a traversable node with a text, a travel value,
// a radius, a colour, two numbers the libraries only carry, and the code
// the network store gave its row.
class WUXOGR_API TGisNode : public TNetNode {
 public:
  explicit TGisNode(TGisNetwork* network);

  void set_radius(double radius) override;
  double get_radius() override;
  void set_travVal(double value) override;
  double get_travVal() override;

  virtual std::string* TextPtr();
  virtual void set_Text(std::string text);
  virtual std::uint32_t get_ColorCode();
  virtual std::int32_t get_UserInt();
  virtual std::uint8_t get_UserFlag();
  virtual void set_Code(std::int32_t code);
  virtual std::int32_t get_Code();

  TwuxColor color;

 private:
  std::string text;
  double travVal = 0.0;
  double radius = 0.0;
  std::int32_t userInt = 0;
  std::uint8_t userFlag = 0;
  std::int32_t code = 0;
};

// A link of a GIS network: direction restriction, temporary closure,
// traversal value, speed in its own speed units, link group (not owned) and
// colour. The value is not kept up to date by anything but the network's
// setLinkValue and setAllLinkValues.
//
// TravTime converts with the network's speed units, not the link's own:
// the link's code only tells what unit its speed was given in, as
// SpeedFromValue reports it.
class WUXOGR_API TGisLink : public TNetLink {
 public:
  explicit TGisLink(TGisNetwork* network);

  std::int32_t get_restrict() override;
  bool get_tempClosed() override;
  // Copies user flag, group, colour, user number and direction to link (a
  // new link of this link's network when null) and returns it; a link of
  // another class is returned untouched.
  TwuxLink* CopyDataTo(TwuxLink* link) override;
  void set_radius(double radius) override;
  double get_radius() override;
  void set_value(double value) override;
  double get_value() override;

  virtual TGisNetwork* get_GisNetwork();
  virtual std::string* TextPtr();
  // 0 open; any other code closes the link, 2 being setTempClosed's own.
  virtual void set_tempClosed(std::uint8_t code);
  virtual double LabelX();
  virtual double LabelY();
  virtual std::uint32_t get_ColorCode();
  virtual std::int32_t get_UserInt();
  virtual std::uint8_t get_UserFlag();
  virtual TGisNode* get_GisNode1();
  virtual TGisNode* get_GisNode2();
  // The point of node 1 or 2; an empty point for any other end.
  virtual TPoint2D NodePt(int end);
  // The group of that name in network's groups (made and listed when
  // missing); an empty name leaves the link without a group.
  virtual void set_LinkGroup(std::string name, TGisNetwork* network);
  virtual std::string get_LinkGroupName();
  virtual void set_LinkGroupPtr(TLinkGroup* group);
  virtual TLinkGroup* LinkGroup();
  virtual float NodeRadius(int end);
  // The speed the length and the travel-time value give, in the link's own
  // speed units; 0 for a value of 0.
  virtual double SpeedFromValue();
  virtual double TravTime();
  virtual void set_speedUnits(std::int32_t code);
  virtual std::int32_t get_speedUnits();
  virtual void set_Direction(std::int32_t code);

  // The link's speed, in its own speed units.
  float speed;
  TwuxColor color;

 private:
  // The network's setTempClosed tells its own closures (code 2) apart.
  friend class TGisNetwork;

  TGisNetwork* gisNetwork;
  std::string text;
  std::int32_t direction = 0;
  std::uint8_t tempClosed = 0;
  double value = 0.0;
  double radius = 1.0;
  std::int32_t speedUnits;
  std::uint8_t userFlag = 0;
  TLinkGroup* group = nullptr;
  std::int32_t userInt = 0;
};

// The points of link's line in order, node 1's point, the intermediate
// points, node 2's point: what toMultiLine gives, into points (emptied
// first), without rebuilding the geometry line the link keeps. For callers
// that walk every link of a large network once.
WUXOGR_API void LinkLinePts(TGisLink* link, std::vector<TPointXY>& points);

// The network the GIS and network stores keep: a traversable network of
// TGisNode and TGisLink objects with link groups, distance, speed and time
// units, the rule giving link values (length or travel time) and the source
// and destination coordinate-system texts. It owns its nodes, links and
// groups.
//
// Trap: travel times and usUnits read the process-wide distance unit of
// TPoint2D, which reading a network from the store sets.
class WUXOGR_API TGisNetwork : public TwuxNetwork {
 public:
  TGisNetwork();
  TGisNetwork(const TGisNetwork&) = delete;
  TGisNetwork& operator=(const TGisNetwork&) = delete;
  // Links and nodes first, then the groups.
  ~TGisNetwork() override;

  TwuxNode* create_Node() override;
  TwuxLink* create_Link() override;

  virtual TGisNodeList GisNodeList();
  virtual TGisLinkList GisLinkList();
  // Every link and node gone, the ID "new", and one group, "default".
  virtual void Reset();
  // Reopens the links setTempClosed closed (code 2), then closes with code 2
  // the open links of every group whose status is non-zero.
  virtual void setTempClosed();
  virtual void SetDistStrs();
  // "Meters" 0, "Feet" 1, "Miles" 2, "Kilometers" 3, "Other" -1 (letter
  // case ignored); -2 for any other name.
  virtual int getDistIndex(std::string name);
  virtual bool usUnits();
  // The factor turning length / speed into a time in the time units.
  virtual double calcUnitSpeed(std::int32_t code);
  virtual void setLinkValue(TGisLink* link);
  virtual void setAllLinkValues();
  virtual std::string getSpeedStr(std::int32_t code);
  virtual int getSpeedIndex(std::string name);
  virtual int get_DistUnit();
  virtual TGisLink* create_GisLink();
  virtual TGisNode* create_GisNode();
  virtual TLinkGroup* create_LinkGroup();
  virtual void set_unitSpeed(double factor);
  virtual double get_unitSpeed();
  virtual void set_defaultSpeed(double speed);
  virtual double get_defaultSpeed();
  // Also sets the unit speed to calcUnitSpeed(code).
  virtual void set_speedUnits(std::int32_t code);
  virtual std::int32_t get_speedUnits();
  virtual void set_timeUnits(std::int32_t code);
  virtual std::int32_t get_timeUnits();
  // length / speed / calcUnitSpeed(network's speed units); a speed within
  // 1e-8 of 0 is the default speed.
  virtual double calcTravTime(double length, double speed);
  virtual std::string get_defaultLayer();
  virtual std::string get_defaultLinkGroup();
  virtual std::string get_Proj4SourceStr();
  virtual std::string get_CRS();
  virtual void set_CRS(std::string crs);
  virtual std::string get_Proj4DestinStr();
  // The group new links join; none here.
  virtual std::string get_currLinkGroup();
  virtual std::uint32_t get_defaultColor();

 private:
  std::int32_t speedUnits = 0;
  std::int32_t timeUnits = 1;
  double unitSpeed = 1.0;
  double defaultSpeed = 30.0;

 public:
  // Carried and stored with the network, not interpreted.
  double storedValue1 = 10.0;
  double storedValue2 = 1.0;
  double storedValue3 = 0.0;
  // Unit names: a distance unit's name stands at its code + 1, a speed or
  // time unit's at its code.
  std::vector<std::string> DistStrs;
  std::vector<std::string> SpeedStrs;
  std::vector<std::string> TimeStrs;
  // Link values are travel times when set, lengths otherwise.
  std::uint8_t travTimeFlag = 0;
  std::string Proj4SourceStr;
  std::string CRS;
  // Owned, with the groups in it.
  TLinkGroupList* linkGroups;
};
