#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "TNetLink.h"
#include "TNetListView.h"
#include "TNetNode.h"
#include "TwuxNetData.h"
#include "TwuxNode.h"
#include "WuxPathExport.h"

struct ConnSnapshot;

using TNetNodeList = TNetListView<TNetNode, TwuxNode>;
using TNetLinkList = TNetListView<TNetLink, TwuxLink>;

// A network prepared for traversal: its nodes are TNetNode objects and its
// links TNetLink objects (made by the concrete class's create_Node and
// create_Link). It makes its node and link lists (indexed, spacing 25),
// builds and deletes the link-end connections of all nodes, the default
// node included, and keeps the pop queue, in which a traversal records the
// nodes in the order it finished them.
//
// Connections reflect the links as they were at the last setConns, which
// builds them again only when the network changed since (see
// TwuxNetData::get_changeCount); otherwise it frees them as new ones would
// be. Values and statuses are the links' own and are never kept.
class WUXPATH_API TwuxNetwork : public TwuxNetData {
 public:
  TwuxNetwork();
  ~TwuxNetwork() override;

  virtual TNetNodeList NetNodeList();
  virtual TNetLinkList NetLinkList();
  // Every node's and link's InitForTraverse; then, unless the connections
  // built last still stand, two new connections for every link, in list
  // order.
  virtual void setConns();
  virtual void InitNodes();
  virtual void InitLinks();
  virtual void DeleteConns();
  // Appends node to the pop queue; a node already in it moves to its end.
  // With null, the queue is restarted: the next append begins a new one.
  virtual void set_PopQueue(TNetNode* node);
  // The first node of the queue since it was last restarted.
  virtual TNetNode* PopQueueHead();

  // True while setConns keeps the connections it built last.
  bool KeepsConns() const;
  // Inside the library: the connections as arrays, made with them by
  // setConns; null when the network changed since.
  ConnSnapshot* CurrentSnapshot();
  // f on every listed node in list order, then on the default node when it
  // is made; f on every listed link in list order. While the network is as
  // its connections were built, through their arrays.
  void EachNode(const std::function<void(TNetNode*)>& f);
  void EachLink(const std::function<void(TNetLink*)>& f);
  // Every node's ResetForTraverse, as EachNode meets the nodes.
  void ResetNodes();
  // As EachLink, passing over the links whose hook of that kind (a
  // ConnSnapshot kIdle flag) is known to do nothing while the arrays stand.
  void EachLinkHook(std::uint8_t idleHook, const std::function<void(TNetLink*)>& f);

 private:
  // The library's search stores a whole new pop queue at once.
  friend class FastTravel;

  // Every node's hook of that kind (ConnSnapshot::kNodeInit or kNodeReset),
  // taken in place where the nodes allow it.
  void EachNodeHook(std::uint8_t hook);

  void UnlinkFromPopQueue(TNetNode* node);

  TNetNode* popHead = nullptr;
  TNetNode* popTail = nullptr;
  // Numbers the pop queues: a node belongs to the current one when it was
  // appended under the current number.
  std::uint32_t popQueueNumber = 1;
  // The connections built last, as arrays, and the change count then.
  std::unique_ptr<ConnSnapshot> snapshot;
  std::uint64_t builtAt = 0;
  bool keeping = false;
};
