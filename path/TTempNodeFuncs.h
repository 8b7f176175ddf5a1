#pragma once

#include <memory>
#include <string>

#include "TPointXY.h"
#include "TwuxNetData.h"
#include "WuxPathExport.h"

class LinkGrid;
class TwuxLink;
class TwuxNode;

// Temporary nodes at points: a path search may start, end or pass at any
// point of the network. The nearest usable link is split there through a
// new node (TwuxNetData::SplitLink); a temporary split keeps the split link
// aside, unlisted, so that RemoveTempNodes can list it again and delete the
// temporary halves and nodes. A split that falls on a temporary half splits
// it again, and one RemoveTempNodes undoes both.
//
// Only links near the point are weighed: those whose extents, widened by
// the distance of the nearest node (or, once a link is taken, of that
// link), hold the point. A point far from every usable link gets no node.
//
// This class finds those links through cells of the links' extents (in
// plane coordinates), which follow links listed and unlisted; a link whose
// geometry is changed in place must be unlisted and listed again to be
// seen at its new place. Subclasses and long-lat mode go through every
// link.
//
// The network is not owned and must outlive this object, whose destructor
// undoes the temporary splits still in place.
class WUXPATH_API TTempNodeFuncs {
 public:
  explicit TTempNodeFuncs(TwuxNetData* network);
  TTempNodeFuncs(const TTempNodeFuncs&) = delete;
  TTempNodeFuncs& operator=(const TTempNodeFuncs&) = delete;

  virtual TwuxNetData* NetData();
  // Deletes the temporary links and nodes and lists the kept links again,
  // over and over until nothing of the kind is left (a temporary node that
  // a link of the caller's holds stays). True when it found any temporary
  // link or node or any kept link.
  virtual bool RemoveTempNodes();
  virtual ~TTempNodeFuncs();
  // Splits the usable link nearest pt at its point nearest pt through a new
  // node with the ID id (the link's ID and ":0" when id is empty or taken)
  // and returns the node; null when no link is usable or the split is
  // refused. With temp, node and halves are temporary.
  virtual TwuxNode* AddNodeAtPt(const TPointXY0& pt, std::string id, bool temp);
  // The node nearest pt, the first in ID order of equally near ones (null
  // without nodes); its distance becomes the search distance.
  virtual TwuxNode* FindCordNode(const TPointXY0& pt);
  // The nearest node as FindCordNode finds it, then, in ID order, the links
  // whose extents widened by the search distance hold pt are weighed by
  // CheckOneLink: the first usable one is taken even when it lies farther
  // than the node, later ones only when strictly nearer. Null when none is
  // taken. Records the taken link's point nearest pt as the split point.
  virtual TwuxLink* FindCordLink(const TPointXY0& pt);
  // Weighs link against *best: a usable link becomes the best when there is
  // none yet or it lies strictly nearer than the search distance. A link
  // closed in both directions (by its restriction or its temporary
  // closure) is not usable.
  virtual void CheckOneLink(TwuxLink* link, const TPointXY0& pt, TwuxLink** best);

  TPointXY get_splitPt();
  TwuxNode* get_nearestNode();
  double get_searchDist();
  // The split links kept aside, keyed by their IDs.
  TwuxLinkList* KeptLinks();

 private:
  // One pass of RemoveTempNodes; true when another pass may find more.
  // spotless: the pass met nothing temporary, and only nodes and links
  // whose class keeps the library's get_temp.
  bool RemoveOnce(bool* found, bool* spotless);
  // Whether link may be split: it is open in some direction.
  static bool Usable(TwuxLink* link);
  // CheckOneLink when the link's extents widened by the search distance
  // hold pt.
  void WeighLink(TwuxLink* link, const TPointXY0& pt, TwuxLink** best);

  TPointXY splitPt;
  TwuxNode* nearestNode = nullptr;
  double searchDist = 0.0;
  std::unique_ptr<TwuxLinkList> kept;
  TwuxNetData* network;
  // The links by cells, made at the first search of this class in plane
  // coordinates.
  std::unique_ptr<LinkGrid> grid;
  // After a removal whose last pass was spotless: the network's change
  // count and the temporary marks made then. While both stand, a removal
  // would find nothing either.
  bool clean = false;
  std::uint64_t cleanChange = 0;
  std::uint64_t cleanMarks = 0;
};
