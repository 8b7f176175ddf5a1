#pragma once

#include <cstdint>
#include <string>

#include "TwuxKeys.h"
#include "TwuxQueueOrStack.h"
#include "WuxPathExport.h"

class TNetLink;
class TNetNode;

// One element of a minimum path: a node, or a link with the direction in
// which the path travels it: +1 from its node 2 to its node 1, -1 from its
// node 1 to its node 2. It refers to the network's node or link, which it
// does not own.
class WUXPATH_API TPathData : public TwuxQueObj {
 public:
  explicit TPathData(TNetNode* node);
  TPathData(TNetLink* link, std::int32_t dir);

  // 0 node, 1 link.
  std::uint8_t get_type();
  std::int32_t get_dir();
  // The element as a node (null for a link) or as a link (null for a node).
  TNetNode* get_node();
  TNetLink* get_link();

 private:
  TNetNode* node = nullptr;
  TNetLink* link = nullptr;
  std::uint8_t type;
  std::int32_t dir;
};

// A minimum path: a queue of path elements in path order (start node,
// links, first target, links, next target, ...), the network's ID when the
// path was cleared and the sum of the link values. It owns its elements and
// its queue functions.
class WUXPATH_API TPathList : public TwuxQueueOrStackS<TPathData> {
 public:
  TPathList();
  ~TPathList() override;

  std::string get_networkId();
  void set_networkId(std::string id);
  double get_total();
  void set_total(double value);

 private:
  std::string networkId;
  double total = 0.0;
};
