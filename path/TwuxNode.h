#pragma once

#include <cstdint>
#include <string>

#include "TPointXY.h"
#include "TwuxKeys.h"
#include "WuxPathExport.h"

class TwuxNetData;

// A network node: a point and the count of link ends attached to it, listed
// under its ID in its network. The count is kept by TwuxLink::set_node;
// while it is not 0 the node refuses deletion by its list. Radius storage
// belongs to the concrete class: the stored radius is in distance units,
// the _cord forms in coordinate units.
class WUXPATH_API TwuxNode : public TwuxDataObj {
 public:
  // The ID is "default" until the node is listed under another one.
  explicit TwuxNode(TwuxNetData* network);
  TwuxNode(const TwuxNode&) = delete;
  TwuxNode& operator=(const TwuxNode&) = delete;
  // A node that still counts link ends says so through Messenger_Utils.
  ~TwuxNode() override;
  bool okToDelete() override;

  virtual std::string nodeid();
  virtual TwuxNetData* get_network();
  // Never below 0.
  virtual void decr_linkcount();
  virtual void incr_linkcount();
  virtual std::uint32_t get_linkcount();
  virtual void set_pt(const TPointXY0& p);
  virtual TPointXY get_pt();
  virtual void set_temp(bool temp);
  virtual bool get_temp();
  virtual void set_AutoDelete(bool on);
  virtual bool AutoDelete();
  // The next node of its list; null for the last one.
  virtual TwuxNode* NextNode();
  virtual void set_radius(double radius) = 0;
  virtual double get_radius() = 0;
  virtual void set_radius_cord(double radius);
  virtual double get_radius_cord();

  // The traversal mark of the path searches; cleared when connections are
  // rebuilt.
  bool get_pathMark();
  void set_pathMark(bool mark);

 private:
  TPointXY pt;
  std::uint32_t linkcount = 0;
  TwuxNetData* network;
  bool temp = false;
  bool autoDelete = true;
  bool pathMark = false;
};
