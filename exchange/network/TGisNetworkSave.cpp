// Saving networks and links: the refusal of values that cannot be stored,
// the row writers and the savepoints around them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "StoreSql.h"
#include "TCellData.h"
#include "TGisNetwork.h"
#include "TGisNetworkIO.h"
#include "TGisNetworkIOInternal.h"
#include "TGisNetworkRows.h"
#include "TMultiLine.h"
#include "TPoint2D.h"
#include "TSqlCodeAllocator.h"
#include "TSqlUtils.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"
#include "TvgData.h"
#include "TwuxDb.h"
#include "WuxStrUtils.h"

using wuxnet::Finite;
using wuxstore::BatchedInsert;
using wuxstore::CachedStatement;
using wuxstore::InsertSql;
using wuxstore::NotFiniteText;
using wuxstore::OperationScope;

namespace {

// ---- Values a save refuses
//
// SQLite keeps a NaN as NULL, which reads back as 0, and an infinity no
// reader can use: a save finds such a value before it writes anything.
// Each check gives the message naming the first value refused, or "" when
// every value can be stored.

std::string OfNetwork(const std::string& item, const std::string& network) {
  return item + " of network " + network;
}

// Builds the subject text for refusal messages. For example, item "Node A" and network "N1" give
// "Node A of network N1".
std::string NetworkRowRefusal(TGisNetwork* network, TCellData* cells) {
  const std::string item = "Network " + network->get_id();
  // The network's own reals are checked in this order, and the first one that is not finite names
  // the refusal. No grid value is looked at until all five pass.
  const std::pair<const char*, double> reals[] = {
      {"Stored1", network->storedValue1},
      {"Stored2", network->storedValue2},
      {"Stored3", network->storedValue3},
      {"UnitSpeed", network->get_unitSpeed()},
      {"DefaultSpeed", network->get_defaultSpeed()},
  };
  for (const auto& [name, value] : reals) {
    if (!std::isfinite(value)) return NotFiniteText(item, name);
  }
  // Without cell data only the network's values are checked. writeCellFields then writes the
  // fields of a default-constructed TCellData, which this check never sees.
  if (cells == nullptr) return std::string();
  if (!std::isfinite(cells->get_angle(false))) return NotFiniteText(item, "GridAngle");
  // Both extents corners share one name, so a refusal does not say which corner failed.
  const std::pair<const char*, TPointXY> points[] = {
      {"grid origin", cells->Origin()},
      {"grid dimensions", cells->Dimensions()},
      {"grid extents", cells->GridExtents()->MinPtVal()},
      {"grid extents", cells->GridExtents()->MaxPtVal()},
  };
  for (const auto& [name, point] : points) {
    if (!Finite(point)) return NotFiniteText(item, name);
  }
  return std::string();
}

// Walks the node list in order and stops at the first node whose point is not finite, naming that
// node by its id.
std::string NodesRefusal(TGisNetwork* network) {
  TGisNodeList list = network->GisNodeList();
  for (TGisNode* node = list.GetFirst(); node != nullptr; node = list.GetNext(node)) {
    if (!Finite(node->get_pt()))
      return NotFiniteText(OfNetwork("Node " + node->nodeid(), network->get_id()), "coordinate");
  }
  return std::string();
}

// A link's refusal from what it holds: whether it has a node at each end,
// its value and speed, and the position (from 1) of its first point that is
// not finite, 0 for none. A link without a node at an end is refused too:
// its row would name no node, and the link would read back attached to the
// default node.
std::string LinkValuesRefusal(const std::string& item, bool end1, bool end2, double value,
                              double speed, int firstNotFinite) {
  // The checks run in a fixed order: ends first, then value, speed and points. A link that fails
  // several checks is refused only for the first one.
  if (!end1) return item + ": end 1 has no node";
  if (!end2) return item + ": end 2 has no node";
  if (!std::isfinite(value)) return NotFiniteText(item, "Value");
  if (!std::isfinite(speed)) return NotFiniteText(item, "Speed");
  if (firstNotFinite != 0)
    return NotFiniteText("Point " + stringify(firstNotFinite) + " of " + item, "coordinate");
  return std::string();
}

// Works for a link object. A missing end is judged by a null node pointer, while the row form
// judges it by a code below 1.
std::string LinkRefusal(TGisLink* link, const std::string& networkName) {
  int position = 0;
  int firstNotFinite = 0;
  // The visitor cannot stop the walk, so every point is visited, but only the first failing
  // position is kept. For points (1,1), (NaN,2), (3,inf) the position is 2.
  link->ForEachIntermediatePt([&](double x, double y) {
    ++position;
    if (firstNotFinite == 0 && !wuxstore::Finite({x, y})) firstNotFinite = position;
  });
  return LinkValuesRefusal(OfNetwork("Link " + link->linkid(), networkName),
                           link->get_node1Ptr() != nullptr, link->get_node2Ptr() != nullptr,
                           link->get_value(), link->speed, firstNotFinite);
}

std::string RowsRefusal(TGisNetworkRows& rows, const std::string& networkName) {
  std::string refusal;
  // The node pass stops at the first refused node. In that case links are never visited, so the
  // rows are walked once instead of twice.
  rows.ForEachNode([&](const TGisNetworkRows::Node& node) {
    if (Finite(node.pt)) return true;
    refusal = NotFiniteText(OfNetwork("Node " + node.id, networkName), "coordinate");
    return false;
  });
  if (!refusal.empty()) return refusal;
  rows.ForEachLink([&](const TGisNetworkRows::Link& link) {
    // The position is counted from 1 to match LinkRefusal. If the third point (index 2) is the
    // first that is not finite, firstNotFinite is 3; if all points are finite it is 0.
    const auto notFinite = std::find_if(link.points, link.points + link.pointCount,
                                        [](const TPointXY& pt) { return !Finite(pt); });
    const int firstNotFinite = notFinite == link.points + link.pointCount
                                   ? 0
                                   : static_cast<int>(notFinite - link.points) + 1;
    // A node code of 0 or below counts as no node, since written codes start at 1.
    refusal = LinkValuesRefusal(OfNetwork("Link " + link.id, networkName), link.node1 >= 1,
                                link.node2 >= 1, link.value, link.speed, firstNotFinite);
    // Keeps the last message and stops the pass as soon as it is non-empty.
    return refusal.empty();
  });
  return refusal;
}

std::string LinksRefusal(TGisNetwork* network) {
  TGisLinkList list = network->GisLinkList();
  // Stops at the first refused link, so later links are not examined.
  for (TGisLink* link = list.GetFirst(); link != nullptr; link = list.GetNext(link)) {
    const std::string refusal = LinkRefusal(link, network->get_id());
    if (!refusal.empty()) return refusal;
  }
  return std::string();
}

// ---- Rows

void PointRow(BatchedInsert& insert, int network, int owner, double x, double y, int index) {
  // A point row holds network, owner, index, x and y, with column 6 always 0.0. Index is the
  // point's position among the owner's points.
  insert.Add([&](BatchedInsert::Row& stmt) {
    stmt.Write_Int(1, network);
    stmt.Write_Int(2, owner);
    stmt.Write_Int(3, index);
    stmt.Write_Double(4, x);
    stmt.Write_Double(5, y);
    stmt.Write_Double(6, 0.0);
  });
}

void PointRow(BatchedInsert& insert, int network, int owner, const TPointXY0& point, int index) {
  PointRow(insert, network, owner, point.getX(), point.getY(), index);
}

// Columns 6 and 7 are always written as 0.0.
void NodeColumns(BatchedInsert::Row& stmt, int network, const std::string& id, int code,
                 const TPointXY& pt) {
  stmt.Write_Int(1, network);
  stmt.writeText(2, id);
  stmt.Write_Int(3, code);
  stmt.Write_Double(4, pt.getX());
  stmt.Write_Double(5, pt.getY());
  stmt.Write_Double(6, 0.0);
  stmt.Write_Double(7, 0.0);
}

// Every column of a link's row but its group index, which the caller
// writes.
void LinkColumns(BatchedInsert::Row& stmt, int network, int code,
                 const TGisNetworkRows::Link& link) {
  // Column 8 is skipped so the caller can supply the group index: GroupIndex for link objects, or
  // -1 for rows.
  stmt.Write_Int(1, network);
  stmt.writeText(2, link.id);
  stmt.Write_Int(3, code);
  stmt.Write_Int(4, link.node1);
  stmt.Write_Int(5, link.node2);
  stmt.Write_Int(6, link.restrict);
  stmt.Write_Double(7, link.value);
  stmt.Write_Double(9, static_cast<double>(link.speed));
  stmt.Write_Int(10, link.speedUnits);
}

}  // namespace

// ---- Writing rows

bool TGisNetworkIO::WriteAbandoned() const {
  // This is false whenever no write state is open. Inside a write, any failure counted since the
  // state began marks the whole write abandoned, and later writers then skip their work.
  return writing != nullptr && writing->failuresAtStart != failures;
}

BatchedInsert& TGisNetworkIO::PointInsert() {
  // The point insert is created lazily on the shared write state. All point rows written during
  // one write go through that single batched insert, whoever asks for it.
  if (!writing->points) writing->points.emplace(writing->statements, pts, messenger);
  return *writing->points;
}

void TGisNetworkIO::FinishPoints() {
  if (writing->points) writing->points->Finish();
}

void TGisNetworkIO::FinishLinks(BatchedInsert* links) {
  // Once the write is abandoned, neither the link rows nor the point rows still waiting are
  // finished.
  if (WriteAbandoned()) return;
  if (links != nullptr) links->Finish();
  FinishPoints();
}

void TGisNetworkIO::WriteOnePoint(int owner, TPointXY0& point, int& index) {
  // The index advances even when nothing is written, so later points keep their positions. For
  // example, writeRect called with index 2 uses 2 and 3 and leaves 4.
  OperationScope<WriteState> write(writing, netDb, messenger, failures);
  if (!WriteAbandoned()) {
    Outcome(true).Run([&] {
      PointRow(PointInsert(), netCode, owner, point, index);
      FinishPoints();
    });
  }
  ++index;
}

void TGisNetworkIO::writePoints(TMultiLine0* line, int owner) {
  if (line == nullptr) return;
  OperationScope<WriteState> write(writing, netDb, messenger, failures);
  auto* nav = line->PtNav();
  // A line with no points, or a write already abandoned, writes no rows at all.
  if (!nav->GotoFirst() || WriteAbandoned()) return;
  Outcome(true).Run([&] {
    BatchedInsert& insert = PointInsert();
    int index = 0;
    // more starts out true, so the first point is written before GotoNext moves on. The indexes
    // run from 0.
    for (bool more = true; more; more = nav->GotoNext())
      PointRow(insert, netCode, owner, nav->GetData()->getPtVal(), index++);
    FinishPoints();
  });
}

void TGisNetworkIO::writeRect(TCadRect rect, int& index, int owner) {
  // The minimum corner is written before the maximum, so they take index and index+1.
  TPointXY first = rect.MinPtVal();
  TPointXY second = rect.MaxPtVal();
  WriteOnePoint(owner, first, index);
  WriteOnePoint(owner, second, index);
}

void TGisNetworkIO::writeZoom(int owner, TvgData* view, int& index) {
  if (view == nullptr || view->get_imageData() == nullptr) return;
  writeRect(view->get_imageData()->Extents, index, owner);
}

void TGisNetworkIO::WriteNodes(TGisNetwork* network) {
  if (network == nullptr) return;
  OperationScope<WriteState> write(writing, netDb, messenger, failures);
  TGisNodeList list = network->GisNodeList();
  // Nodes take codes 1, 2, … in list order. set_Code runs after each node's row is added, so a
  // node gets its code only once its row has been queued.
  if (list.GetFirst() != nullptr) {
    // The nodes given their rows before a failure keep their new codes.
    Outcome(true).Run([&] {
      BatchedInsert insert(write->statements, nodes, messenger);
      int counter = 1;
      for (TGisNode* node = list.GetFirst(); node != nullptr; node = list.GetNext(node)) {
        insert.Add([&](BatchedInsert::Row& stmt) {
          NodeColumns(stmt, netCode, node->nodeid(), counter, node->get_pt());
        });
        node->set_Code(counter++);
      }
      insert.Finish();
    });
  }
  // This is set even when the list is empty or the batch failed. Save clears it once the write
  // ends.
  nodesWritten = 1;
}

void TGisNetworkIO::WriteNodeRows(TGisNetworkRows& rows) {
  OperationScope<WriteState> write(writing, netDb, messenger, failures);
  Outcome(true).Run([&] {
    BatchedInsert insert(write->statements, nodes, messenger);
    // Codes are numbered just as WriteNodes numbers them, but no code is stored anywhere. The link
    // rows must already name their ends by this same numbering.
    int counter = 1;
    rows.ForEachNode([&](const TGisNetworkRows::Node& node) {
      insert.Add(
          [&](BatchedInsert::Row& stmt) { NodeColumns(stmt, netCode, node.id, counter, node.pt); });
      ++counter;
      return true;
    });
    insert.Finish();
  });
  nodesWritten = 1;
}

int TGisNetworkIO::GroupIndex(TGisLink* link) {
  TLinkGroup* group = link->LinkGroup();
  TGisNetwork* network = link->get_GisNetwork();
  if (group == nullptr || network == nullptr) return -1;
  // The map from group to position is cached for one network at a time and rebuilt whenever a link
  // from another network comes along.
  if (writing->groupsOf != network) {
    writing->groupIndex.clear();
    int position = 0;
    // Positions count from 0 in linkGroups order, the same order WriteLinkGroups uses for its
    // layer codes. The index written in column 8 therefore matches a group's stored layer code.
    for (TLinkGroup* g = network->linkGroups->GetFirst(); g != nullptr;
         g = network->linkGroups->GetNext(g))
      writing->groupIndex.emplace(g, position++);
    writing->groupsOf = network;
  }
  const auto found = writing->groupIndex.find(group);
  // A group its network does not list has no stored row to point to.
  return found == writing->groupIndex.end() ? -1 : found->second;
}

int TGisNetworkIO::NextLinkCode() {
  // The allocator is rebuilt whenever netCode changes. It only looks at codes among this network's
  // rows in the lines table.
  if (writing->linkCodes == nullptr || writing->linkCodesOf != netCode) {
    writing->linkCodes =
        std::make_unique<TSqlCodeAllocator>(netDb, netLines->TableName(), "Code", messenger,
                                            " Where Network_Code = " + stringify(netCode));
    writing->linkCodesOf = netCode;
  }
  return writing->linkCodes->NextCode(false);
}

void TGisNetworkIO::WriteLink(TGisLink* link, BatchedInsert& insert) {
  int code = 0;
  // The code is taken inside Run. If the row cannot be added, written is false and the link's
  // points are skipped, so no point rows are left pointing at an unwritten link.
  const bool written = Outcome(true).Run([&] {
    code = NextLinkCode();
    insert.Add([&](BatchedInsert::Row& stmt) {
      // id is kept in a local string because the row only holds a reference to it, and it must
      // outlive LinkColumns.
      const std::string id = link->linkid();
      TGisNetworkRows::Link row{id};
      row.node1 = getNodeCode(link->get_GisNode1());
      row.node2 = getNodeCode(link->get_GisNode2());
      row.restrict = link->get_restrict();
      row.value = link->get_value();
      row.speed = link->speed;
      row.speedUnits = link->get_speedUnits();
      LinkColumns(stmt, netCode, code, row);
      stmt.Write_Int(8, GroupIndex(link));
    });
  });
  if (written) WriteLinkPoints(link, code);
}

void TGisNetworkIO::WriteLinkPoints(TGisLink* link, int owner) {
  OperationScope<WriteState> write(writing, netDb, messenger, failures);
  if (WriteAbandoned()) return;
  Outcome(true).Run([&] {
    // The insert is taken at the first point: a link without points asks
    // for nothing.
    int index = 0;
    // PointInsert is asked for once per point, so the shared insert is created at the first point
    // only.
    link->ForEachIntermediatePt(
        [&](double x, double y) { PointRow(PointInsert(), netCode, owner, x, y, index++); });
  });
}

void TGisNetworkIO::WriteOneLink(TGisLink* link) {
  if (link == nullptr) return;
  OperationScope<WriteState> write(writing, netDb, messenger, failures);
  if (WriteAbandoned()) return;
  Outcome(true).Run([&] {
    // The insert is local to this call. FinishLinks flushes it first and then the shared point
    // insert, so the link row is written before its points.
    BatchedInsert insert(write->statements, netLines, messenger);
    WriteLink(link, insert);
    FinishLinks(&insert);
  });
}

void TGisNetworkIO::WriteLinks(TGisNetwork* network) {
  if (network == nullptr) return;
  OperationScope<WriteState> write(writing, netDb, messenger, failures);
  // The block returns false once the write is abandoned, which reports the list as not written.
  Outcome(true).Write("writelinelist", [&] {
    TGisLinkList list = network->GisLinkList();
    TGisLink* link = list.GetFirst();
    if (link != nullptr && !WriteAbandoned()) {
      BatchedInsert insert(write->statements, netLines, messenger);
      // The loop stops at the first link after a failure. Links already added are then left
      // unfinished by FinishLinks.
      for (; link != nullptr && !WriteAbandoned(); link = list.GetNext(link))
        WriteLink(link, insert);
      FinishLinks(&insert);
    }
    return !WriteAbandoned();
  });
}

void TGisNetworkIO::WriteLinkRows(TGisNetworkRows& rows) {
  OperationScope<WriteState> write(writing, netDb, messenger, failures);
  Outcome(true).Write("writelinelist", [&] {
    // The insert is created when the first link arrives, so an empty row set creates none.
    // FinishLinks is then given null and only flushes points.
    std::optional<BatchedInsert> insert;
    rows.ForEachLink([&](const TGisNetworkRows::Link& link) {
      // Returning false stops the row pass at the first link after a failure.
      if (WriteAbandoned()) return false;
      if (!insert) insert.emplace(write->statements, netLines, messenger);
      int code = 0;
      const bool written = Outcome(true).Run([&] {
        code = NextLinkCode();
        insert->Add([&](BatchedInsert::Row& stmt) {
          LinkColumns(stmt, netCode, code, link);
          // Rows carry no link groups.
          stmt.Write_Int(8, -1);
        });
      });
      // A failed Run leaves written false and skips the points. The next visit then sees the
      // failure through WriteAbandoned and stops.
      if (written) WriteLinkRowPoints(link, code);
      return true;
    });
    FinishLinks(insert ? &*insert : nullptr);
    return !WriteAbandoned();
  });
}

void TGisNetworkIO::WriteLinkRowPoints(const TGisNetworkRows::Link& link, int owner) {
  OperationScope<WriteState> write(writing, netDb, messenger, failures);
  // A link with no points returns before PointInsert, so it creates no insert. Point indexes run
  // from 0 to pointCount−1.
  if (WriteAbandoned() || link.pointCount == 0) return;
  Outcome(true).Run([&] {
    BatchedInsert& insert = PointInsert();
    for (std::size_t i = 0; i < link.pointCount; ++i)
      PointRow(insert, netCode, owner, link.points[i], static_cast<int>(i));
  });
}

void TGisNetworkIO::WriteOneLinkGroup(TLinkGroup* group, int layerCode) {
  if (group == nullptr) return;
  OperationScope<WriteState> write(writing, netDb, messenger, failures);
  if (WriteAbandoned()) return;
  Outcome(true).Run([&] {
    // Each group is written as a one-row insert through a cached statement.
    CachedStatement insert(write->statements, InsertSql(layers, messenger));
    insert.Row([&](Tsql_stmt& stmt) {
      stmt.Write_Int(1, netCode);
      stmt.writeText(2, group->get_id());
      stmt.Write_Int(3, layerCode);
      stmt.Write_Int(4, static_cast<int>(group->color.get_int()));
      stmt.Write_Int(5, group->get_status());
    });
  });
}

void TGisNetworkIO::WriteLinkGroups(TGisNetwork* network) {
  if (network == nullptr) return;
  OperationScope<WriteState> write(writing, netDb, messenger, failures);
  int counter = 0;
  // counter gives each group its position in the list, starting at 0. The loop stops at the first
  // group after a failure.
  for (TLinkGroup* group = network->linkGroups->GetFirst(); group != nullptr && !WriteAbandoned();
       group = network->linkGroups->GetNext(group))
    WriteOneLinkGroup(group, counter++);
}

void TGisNetworkIO::writeCadDrawingFields(Tsql_stmt& stmt, TCadDrawingData* drawing) {
  // A missing drawing is written as the fields of a default-constructed TCadDrawingData.
  TCadDrawingData none;
  if (drawing == nullptr) drawing = &none;
  stmt.writeText(21, drawing->CadDir());
  stmt.writeText(22, drawing->DrawingName());
  stmt.Write_Double(23, drawing->DrawFlag() ? 1.0 : 0.0);
}

void TGisNetworkIO::writeCellFields(Tsql_stmt& stmt, TCellData* cells, int owner, int& index) {
  TCellData none;
  if (cells == nullptr) cells = &none;
  // Columns 24 to 31 come from the cell data, and column 30 is always 0.
  stmt.Write_Int(24, cells->GridFlag ? 1 : 0);
  stmt.Write_Int(25, cells->InteriorLabels ? 1 : 0);
  stmt.Write_Int(26, cells->CellFlag ? 1 : 0);
  stmt.writeText(27, cells->get_CellDescript());
  stmt.writeText(28, cells->ColDescript);
  stmt.writeText(29, cells->RowDescript);
  stmt.Write_Int(30, 0);
  stmt.Write_Double(31, cells->get_angle(false));
  TPointXY origin = cells->Origin();
  TPointXY dimensions = cells->Dimensions();
  // Four grid points follow as point rows under owner: origin, dimensions, then the extents'
  // minimum and maximum. Each takes the next index.
  WriteOnePoint(owner, origin, index);
  WriteOnePoint(owner, dimensions, index);
  writeRect(*cells->GridExtents(), index, owner);
}

void TGisNetworkIO::WriteNetworkTable(TGisNetwork* network, TCellData* cells,
                                      TCadDrawingData* drawing) {
  if (network == nullptr) return;
  OperationScope<WriteState> write(writing, netDb, messenger, failures);
  Outcome(true).Run([&] {
    CachedStatement insert(write->statements, InsertSql(networks, messenger));
    insert.Row([&](Tsql_stmt& stmt) {
      stmt.writeText(1, network->get_id());
      stmt.Write_Int(2, netCode);
      stmt.writeText(3, network->get_description());
      stmt.Write_Double(4, network->storedValue1);
      stmt.Write_Double(5, network->storedValue2);
      stmt.Write_Double(6, network->storedValue3);
      // Beside the unit's text, which names meters and feet only.
      stmt.Write_Int(7, TPoint2D::getDistUnits(""));
      stmt.Write_Int(8, 0);
      stmt.Write_Int(10, 1);
      stmt.writeText(11, network->get_Proj4SourceStr());
      stmt.writeText(12, network->get_Proj4DestinStr());
      stmt.Write_Int(14, TPoint2D::get_longlat() ? 1 : 0);
      stmt.writeText(15, TPoint2D::getDistStr());
      stmt.Write_Int(16, network->travTimeFlag != 0 ? 1 : 0);
      stmt.writeText(17, network->getSpeedStr(network->get_speedUnits()));
      stmt.Write_Double(18, network->get_unitSpeed());
      stmt.Write_Double(19, network->get_defaultSpeed());
      stmt.Write_Int(20, network->get_timeUnits());
      // The network's own points use owner 0 and start at index 2. The null rectangle takes 2 and
      // 3, the origin 4, the dimensions 5, and the grid extents 6 and 7.
      int index = 2;
      writeRect(NullRect(), index, 0);
      writeCadDrawingFields(stmt, drawing);
      writeCellFields(stmt, cells, 0, index);
    });
  });
}

// ---- Saving networks

void TGisNetworkIO::MoveOptions(int from, int to) {
  // Option rows already stored under the new code are deleted first, so rows moved from the old
  // code do not mix with them.
  if (from == to) return;
  // Rows under the new code belong to no stored network.
  sqlUtils->DeleteCodedData(options, "Network_Code", to, "");
  // A network that was never stored has no options to move, so only that cleanup is done.
  if (from == 0) return;
  Tsql_stmt stmt(messenger);
  stmt.Prepare(netDb,
               "Update " + options->TableName() + " Set Network_Code = ? Where Network_Code = ?");
  stmt.Write_Int(1, to);
  stmt.Write_Int(2, from);
  stmt.Step();
}

bool TGisNetworkIO::SaveNetwork(TGisNetwork* network, TCellData* cells, TCadDrawingData* drawing) {
  return Save(network, nullptr, cells, drawing);
}

bool TGisNetworkIO::SaveNetworkRows(TGisNetwork* network, TGisNetworkRows& rows, TCellData* cells,
                                    TCadDrawingData* drawing) {
  return Save(network, &rows, cells, drawing);
}

// Every value is checked before the write starts. The write then replaces the stored network
// entirely: old rows are deleted, a fresh code is taken, options are moved onto that code, and the
// network, nodes, links, groups and version are written in that order.
bool TGisNetworkIO::Save(TGisNetwork* network, TGisNetworkRows* rows, TCellData* cells,
                         TCadDrawingData* drawing) {
  error = 0;
  if (network == nullptr) return false;
  // Rows, when given, take the place of the network's own node and link lists. The network still
  // supplies its header values and its link groups.
  std::string refusal = NetworkRowRefusal(network, cells);
  if (rows != nullptr) {
    if (refusal.empty()) refusal = RowsRefusal(*rows, network->get_id());
  } else {
    if (refusal.empty()) refusal = NodesRefusal(network);
    if (refusal.empty()) refusal = LinksRefusal(network);
  }
  if (Refused(refusal)) return false;
  EnsureIndexes();
  const std::uint32_t before = failures;
  // netCode is restored after a failure so later calls do not use the abandoned code.
  const int previousCode = netCode;
  // A failure is the save's own: it sets the flag below, however it came.
  const bool saved = wuxnet::Unnoted(netDb, messenger).Write("writenet", [&] {
    OperationScope<WriteState> write(writing, netDb, messenger, failures);
    sqlUtils->ClearSelectFlag(selection);
    const int oldCode = StoredNetworkCode(network->get_id());
    // The old rows are deleted before SqlUtils_GetNewCode runs, so the new code is taken from the
    // networks table without the old row in it.
    if (oldCode != 0) DeleteNetworkRows(oldCode, false);
    set_NetCode(SqlUtils_GetNewCode(netDb, networks->TableName(), "Code", messenger, "", false));
    MoveOptions(oldCode, netCode);
    WriteNetworkTable(network, cells, drawing);
    // Each step runs only if no failure has been counted since the save began, so one failure
    // stops all later steps.
    if (failures == before) rows != nullptr ? WriteNodeRows(*rows) : WriteNodes(network);
    if (failures == before) rows != nullptr ? WriteLinkRows(*rows) : WriteLinks(network);
    if (failures == before) WriteLinkGroups(network);
    if (failures == before) writeVersionLastWrite();
    return failures == before;
  });
  // Cleared whether or not the save succeeded.
  nodesWritten = 0;
  // A write that completed still returns false if error was set during it.
  if (saved) return error == 0;
  error = 1;
  set_NetCode(previousCode);
  return false;
}

// The network must already be stored. Links are added under its existing code and nothing stored
// is deleted, so their codes follow the codes already in use.
bool TGisNetworkIO::SaveLinks(TGisNetwork* network) {
  if (network == nullptr) return false;
  set_NetCode(getCode(network->get_id(), networks, ""));
  if (netCode == 0) return false;
  const std::string refusal = LinksRefusal(network);
  if (Refused(refusal)) return false;
  EnsureIndexes();
  const std::uint32_t before = failures;
  WriteLinks(network);
  return failures == before;
}

// The link is found by network name, not by its network pointer. No result is returned, so a
// refusal or failure only shows through the messenger, error and the failures count.
void TGisNetworkIO::SaveOneLink(TGisLink* link, std::string networkName) {
  set_NetCode(getCode(networkName, networks, ""));
  if (netCode == 0 || link == nullptr) return;
  const std::string refusal = LinkRefusal(link, networkName);
  if (Refused(refusal)) return;
  EnsureIndexes();
  const std::uint32_t before = failures;
  // The block reports success only when no failure has been counted since this call began.
  Outcome(true).Write("writeone", [&] {
    WriteOneLink(link);
    return failures == before;
  });
}
