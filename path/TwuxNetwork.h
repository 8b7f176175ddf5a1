#pragma once

#include <cstdint>

#include "TNetLink.h"
#include "TNetListView.h"
#include "TNetNode.h"
#include "TwuxNetData.h"
#include "TwuxNode.h"
#include "WuxPathExport.h"

using TNetNodeList = TNetListView<TNetNode, TwuxNode>;
using TNetLinkList = TNetListView<TNetLink, TwuxLink>;

// A network prepared for traversal: its nodes are TNetNode objects and its
// links TNetLink objects (made by the concrete class's create_Node and
// create_Link). It makes its node and link lists (indexed, spacing 25),
// builds and deletes the link-end connections of all nodes, the default
// node included, and keeps the pop queue, in which a traversal records the
// nodes in the order it finished them.
//
// Trap: connections reflect the links as they were at the last setConns;
// change a link and the connections must be built again.
class WUXPATH_API TwuxNetwork : public TwuxNetData {
 public:
  TwuxNetwork();

  virtual TNetNodeList NetNodeList();
  virtual TNetLinkList NetLinkList();
  // Deletes every connection and builds two for every link, in list order.
  virtual void setConns();
  virtual void InitNodes();
  virtual void InitLinks();
  virtual void DeleteConns();
  // Appends node to the pop queue; a node already in it moves to its end.
  // With null, the queue is restarted: the next append begins a new one.
  virtual void set_PopQueue(TNetNode* node);
  // The first node of the queue since it was last restarted.
  virtual TNetNode* PopQueueHead();

 private:
  // Every node of the network, the default node included when it is made.
  template <class F>
  void ForEachNode(F f);
  void UnlinkFromPopQueue(TNetNode* node);

  TNetNode* popHead = nullptr;
  TNetNode* popTail = nullptr;
  // Numbers the pop queues: a node belongs to the current one when it was
  // appended under the current number.
  std::uint32_t popQueueNumber = 1;
};
