#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TPathList.h"
#include "TTravTime.h"
#include "TwuxKeys.h"
#include "TwuxQueueOrStack.h"
#include "WuxPathExport.h"

class TMessenger0;
class TNetConn;
class TNetNode;
class TTempNodeFuncs;
class TwuxNetwork;

// A target of a minimum-path search. A plain record: best and found serve
// the searches that refine this one.
class WUXPATH_API TtargetNode : public TwuxQueObj {
 public:
  explicit TtargetNode(TNetNode* node) : node(node) {}

  TNetNode* node;
  double best = 0.0;
  bool found = false;
  // The path has been led through this target.
  bool done = false;
};

using TTargetList = TwuxQueueOrStackS<TtargetNode>;

// Minimum paths: a path of least total link value from a start node to an
// end node, optionally through targets, in the order given or nearest
// first. Each search is the travel-value walk bounded by the value of the
// best target found so far; the path is assembled leg by leg in the path
// list and reported as comma-separated text.
//
// Start, end and targets are node IDs or temporary-node requests
// ("[temp];ID;x;y"), which place a temporary node on the nearest usable
// link; they stay in the network until the next findMinPath (or the
// caller's RemoveTempNodes) and are removed when this object goes. The end
// "[None]" means no end leg, "[Nearest]" stop at the first target reached.
// This class (and the library's TMinPath2 and TMinMultiPath) computes each
// search's result in O(m log n) when every usable link value is above the
// tolerance. The target found and every node on its way back to the start
// are then left as the walk leaves them: marked, with the walk's values and
// ways back. Elsewhere the values and queues are that computation's; the
// walk would also leave values at nodes it entered before the bound
// tightened, and marks where it refused dearer ways. Other subclasses
// walk.
//
// The path list refers to the network's nodes and links: it is good until
// the network changes.
class WUXPATH_API TMinPath : public TTravTime {
 public:
  TMinPath(TwuxNetwork* network, TMessenger0* messenger);

  // A finished node below which nothing led to a target or hit a limit,
  // and that no loop passes, is closed to its parent for the rest of the
  // search; a node that did lead there marks its parent.
  TNetNode* popnode(TNetNode* node) override;
  // The descent of the travel-value walk; an open target reached is
  // handed to targetFound.
  TNetNode* setdownconn(TNetConn* conn) override;

  virtual TTargetList* TargetList();
  // Nearest first: from the start to the nearest open target, from there
  // to the next nearest, and so on, then to the end unless it is "[None]";
  // with the end "[Nearest]", only to the first target. True when the last
  // search found its target.
  virtual bool findMultiPaths(std::string from, std::string to,
                              const std::vector<std::string>& ids);
  // One bounded search from node; true when it found a target.
  virtual bool findPath(TNetNode* node);
  // Rebuilds the connections and searches from the node with the ID from
  // for the node with the ID to.
  virtual bool findOnePath(std::string from, std::string to);
  // Sends the path's link IDs, each followed by ", ", to the messenger.
  virtual void writePath();
  // Appends the path to the found target to the path list; without one,
  // records the targets not found.
  virtual void saveMinPath();
  virtual void ClearMinPath();
  virtual void addNode(TNetNode* node);
  // The first target of node that is not done, or null.
  virtual TtargetNode* InTargetNodes(TNetNode* node);
  // One target per ID that names a node; false, with the status "No
  // existing target nodes", when none does.
  virtual bool populateTargetList(const std::vector<std::string>& ids);
  // Records the target reached at node and bounds the search by its
  // value, then backs out of it. Returns the node the walk goes on from.
  // A target reached more than 1e-8 above the bound is not found.
  virtual TNetNode* targetFound(TtargetNode* target, TNetNode* node);
  // Adds the IDs of the targets not done to the status, then empties the
  // list.
  virtual void TargetsNotFound();
  // In the given order: one leg per target (an unreachable one is skipped
  // and named in the status), then the end leg unless the end is "[None]".
  // Empties ids.
  virtual bool findSpecifiedPath(std::string from, std::string to, std::vector<std::string>* ids);
  // Removes the previous temporary nodes, then places those requested;
  // each request placed is replaced by its node's ID.
  virtual void AddTempNodes(std::string* from, std::string* to, std::vector<std::string>* ids);
  virtual bool targetAvailable();
  virtual ~TMinPath();
  // The entry point; targets may be null. The caller's targets come back
  // with requests replaced by node IDs, and empty in the given order.
  virtual bool findMinPath(std::string from, std::string to, std::vector<std::string>* targets,
                           bool ordered);
  // The path report.
  virtual std::string ReportCVS();
  virtual TTempNodeFuncs* TempNodeFuncs();
  // Places the node a "[temp]" request asks for and replaces the request by
  // its ID. False, and the text left as it is, for any other text, a
  // request with missing fields, a coordinate that is no finite number, or
  // no usable link.
  virtual bool AddOneTempNode(std::string* text);

  // The outcome message of the last search, empty when all went well.
  std::string get_status();
  TPathList* PathList();
  // The target the last search found, or null.
  TtargetNode* FoundTarget();

 protected:
  void set_status(std::string text);

 private:
  std::unique_ptr<TTempNodeFuncs> tempNodes;
  bool firstSegment = true;
  TtargetNode* foundTarget = nullptr;
  std::unique_ptr<TTargetList> targets;
  std::string separator = ";";
  std::string noneText = "[None]";
  std::string nearestText = "[Nearest]";
  std::string tempText = "[temp]";
  std::string status;
  std::unique_ptr<TPathList> path;
};
