#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "TPointXY.h"
#include "WuxOGRExport.h"

// A network's nodes and links as rows, handed to a save by whoever holds
// them in place of a network's own lists: a network built in a compact form
// is saved without becoming objects. The save goes through the rows more
// than once (it looks at every value before it writes), so each pass must
// give the same rows.
//
// Nodes come in the order their rows are written, which gives them their
// codes: 1 for the first node, 2 for the next, and so on. Links come in the
// order of theirs and name their ends by those codes; a save refuses a link
// whose end has no code (0).
class WUXOGR_API TGisNetworkRows {
 public:
  struct Node {
    const std::string& id;
    TPointXY pt;
  };

  struct Link {
    const std::string& id;
    std::int32_t node1 = 0;
    std::int32_t node2 = 0;
    std::int32_t restrict = 0;
    double value = 0.0;
    float speed = 0.0f;
    std::int32_t speedUnits = 0;
    // The points strictly between the two nodes, in order.
    const TPointXY* points = nullptr;
    std::size_t pointCount = 0;
  };

  // Each visitor returns false to stop the pass.
  using NodeVisitor = std::function<bool(const Node&)>;
  using LinkVisitor = std::function<bool(const Link&)>;

  virtual ~TGisNetworkRows() = default;

  virtual void ForEachNode(const NodeVisitor& visit) = 0;
  virtual void ForEachLink(const LinkVisitor& visit) = 0;
};
