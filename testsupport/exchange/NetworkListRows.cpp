/*
 * Adapts a network of node and link objects to row visitors. Nodes are visited in list order. For
 * links, every node is first numbered by its place in the node list, and each link then reports
 * its ends by those numbers. Either walk stops as soon as the visitor returns false.
 */
#include "NetworkListRows.h"

#include <string>
#include <unordered_map>

#include "TGisNetwork.h"

namespace wuxtest {

void NetworkListRows::ForEachNode(const NodeVisitor& visit) {
  TGisNodeList nodes = network->GisNodeList();
  for (TGisNode* node = nodes.GetFirst(); node != nullptr; node = nodes.GetNext(node)) {
    const std::string id = node->nodeid();
    if (!visit(Node{id, node->get_pt()})) return;
  }
}

void NetworkListRows::ForEachLink(const LinkVisitor& visit) {
  // emplace reads the size before inserting, so nodes get 1, 2, 3, and so on. A node listed twice
  // keeps its first number.
  std::unordered_map<const TGisNode*, int> codes;
  TGisNodeList nodes = network->GisNodeList();
  for (TGisNode* node = nodes.GetFirst(); node != nullptr; node = nodes.GetNext(node))
    codes.emplace(node, static_cast<int>(codes.size()) + 1);
  const auto code = [&codes](const TGisNode* node) {
    const auto found = codes.find(node);
    return found == codes.end() ? 0 : found->second;
  };
  TGisLinkList links = network->GisLinkList();
  for (TGisLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link)) {
    // The intermediate points are collected in a member buffer that the next link clears.
    // row.points is therefore valid only during the visit call.
    points.clear();
    link->ForEachIntermediatePt([this](double x, double y) { points.emplace_back(x, y); });
    const std::string id = link->linkid();
    Link row{id};
    row.node1 = code(link->get_GisNode1());
    row.node2 = code(link->get_GisNode2());
    row.restrict = link->get_restrict();
    row.value = link->get_value();
    row.speed = link->speed;
    row.speedUnits = link->get_speedUnits();
    row.points = points.data();
    row.pointCount = points.size();
    if (!visit(row)) return;
  }
}

}  // namespace wuxtest
