#pragma once

#include <vector>

#include "TGisNetworkRows.h"

class TGisNetwork;

namespace wuxtest {

// The nodes and links of a network of objects as rows: its nodes in the
// order of its list, numbered from 1, and its links in theirs, naming their
// ends by those numbers (0 for an end that is no node of the list). The
// network stays the caller's and must outlive the rows.
class NetworkListRows : public TGisNetworkRows {
 public:
  explicit NetworkListRows(TGisNetwork* network) : network(network) {}

  void ForEachNode(const NodeVisitor& visit) override;
  void ForEachLink(const LinkVisitor& visit) override;

 private:
  TGisNetwork* network;
  std::vector<TPointXY> points;
};

}  // namespace wuxtest
