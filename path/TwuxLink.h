#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "TCadRect.h"
#include "TMultiLine.h"
#include "TPointXY.h"
#include "TwuxKeys.h"
#include "WuxPathExport.h"

class TwuxNetData;
class TwuxNode;

// A network link between two nodes, listed under its ID in its network. It
// holds its end nodes (not owned) and keeps their link counts, owns its
// intermediate points and a geometry poly-line that toMultiLine rebuilds
// from the end nodes and those points. Intermediate points added through
// AddIntermediatePt are kept as plain coordinates until a caller asks for
// their poly-line (get_multiline), which then holds them from that call on.
// An unset end reads as the network's default node. Length, radius,
// restriction and temporary closure belong to the concrete class.
//
// Direction restriction codes: 0 both ways, 1 only from node 1 to node 2,
// -1 only from node 2 to node 1, anything else closed.
class WUXPATH_API TwuxLink : public TwuxDataObj {
 public:
  explicit TwuxLink(TwuxNetData* network);
  TwuxLink(const TwuxLink&) = delete;
  TwuxLink& operator=(const TwuxLink&) = delete;
  // Detaches both ends, which may delete end nodes left without links.
  ~TwuxLink() override;

  // The raw end pointers, without counting.
  virtual void set_node1Ptr(TwuxNode* node);
  virtual void set_node2Ptr(TwuxNode* node);
  virtual TwuxNode* get_node1Ptr();
  virtual TwuxNode* get_node2Ptr();
  virtual std::string linkid();
  virtual TwuxNetData* get_network();
  virtual TwuxNode* get_node1();
  virtual TwuxNode* get_node2();
  // The node at end 1 or 2; the default node for an unset end and for any
  // other end number.
  virtual TwuxNode* get_node(int end);
  // Attaches node (null: nothing) to end 1, or to end 2 for any other end
  // number. The node the end held loses one link end and, unless keep is
  // set or it is node itself, is deleted when that was its last one and it
  // deletes automatically.
  virtual void set_node(int end, TwuxNode* node, bool keep);
  virtual void set_node1(TwuxNode* node);
  virtual void set_node2(TwuxNode* node);
  // Attaches the network's node with that ID, made when missing.
  virtual void set_NodeByKey(int end, std::string id);
  virtual std::int32_t get_restrict();
  // Whether the link may be travelled from node 1 to node 2 (forward) or
  // back.
  virtual bool get_status(bool forward);
  // What get_status answers for an open link under that restriction code.
  static bool RestrictionPermits(std::int32_t restriction, bool forward);
  virtual void set_Length(double length) = 0;
  virtual double get_Length() = 0;
  virtual double CalcLength();
  // The intermediate points.
  virtual TMultiLine* get_multiline();
  // Copies the concrete class's attributes into other; returns other.
  virtual TwuxLink* CopyDataTo(TwuxLink* other);
  // Gives the halves of a split their geometry and attributes, the length
  // shared in the ratio of the split; returns the fraction of the length
  // before the split point.
  virtual double SplitAttributes(TwuxLink* link1, TwuxLink* link2, const TPointXY0& pt, bool temp);
  // Splits the geometry at the point of the link nearest pt: link1 takes
  // the part before it, link2 the part after it, end nodes moved along.
  virtual double SplitMultiline(TwuxLink* link1, TwuxLink* link2, const TPointXY0& pt);
  // Appends copies of other's intermediate points to this link's.
  virtual void unSplitAttributes(TwuxLink* other);
  virtual void set_temp(std::uint8_t temp);
  virtual std::uint8_t get_temp();
  virtual bool get_tempClosed();
  virtual TCadRect getExtents();
  virtual TPointXY NearestPt(const TPointXY0& p);
  // Node 1's point, the intermediate points and node 2's point, rebuilt on
  // every call into a poly-line the link owns.
  virtual TMultiLine* toMultiLine();
  // The intermediate points become those of line without its ends; with
  // moveEnds, node 1 and node 2 take its first and last point. A line
  // without points changes nothing.
  virtual void fromMultiLine(TMultiLine0* line, bool moveEnds);
  // The next link of its list; null for the last one.
  virtual TwuxLink* NextLink();
  // The label point, as set_LabelPt and get_LabelPt.
  virtual void set_pt(const TPointXY0& p);
  virtual TPointXY get_pt();
  virtual void set_radius(double radius) = 0;
  virtual double get_radius() = 0;
  virtual void set_radius_cord(double radius);
  virtual double get_radius_cord();
  virtual void set_LabelPt(const TPointXY0& p);
  virtual TPointXY get_LabelPt();

  // Appends an intermediate point: a plain coordinate pair while the
  // intermediate poly-line has not been asked for, a vertex of it after.
  void AddIntermediatePt(double x, double y);
  // Room for count more intermediate points, before they are added.
  void ReserveIntermediatePts(std::size_t count);
  // The intermediate points, first to last, as coordinates, without making
  // their poly-line.
  void ForEachIntermediatePt(const std::function<void(double x, double y)>& visit);

 private:
  // The intermediate poly-line, made on first use with the plain points
  // kept so far; most links have no intermediate point and never need one.
  TMultiLine* Intermediate();
  bool HasIntermediatePts();
  // The label point, made when missing.
  TPointXY& LabelPt();

  // What few links use, made on first use: the intermediate points (plain
  // or in their poly-line), the geometry poly-line and the label point.
  struct Extras;
  Extras& Extra();

  TwuxNode* node1 = nullptr;
  TwuxNode* node2 = nullptr;
  std::unique_ptr<Extras> extras;
  TwuxNetData* network;
  std::uint8_t temp = 0;
};
