// Reading a network back: its row, link groups, nodes, links and their
// points, and the damage a read reports.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "StoreSql.h"
#include "TCellData.h"
#include "TGisNetwork.h"
#include "TGisNetworkIO.h"
#include "TGisNetworkIOInternal.h"
#include "TMultiLine.h"
#include "TPoint2D.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"
#include "TvgData.h"
#include "TwuxDb.h"
#include "WuxStrUtils.h"

using wuxnet::Tell;
using wuxstore::OperationScope;

namespace {

// A stored code or index read the way the file's readers take it: a real
// cut toward zero.
int Truncated(Tsql_stmt& row, int column) {
  return static_cast<int>(wuxstore::CodeOf(row.Column_Double(column)));
}

// Whether a query comparing the number with a whole number could find it.
bool Whole(double number) {
  return std::trunc(number) == number;
}

// The whole number a column holds when a query comparing it with a whole
// number would find it: a finite number without a fraction, or a text that
// reads as one. A number is taken as it is, without making its text.
bool ExactCode(Tsql_stmt& row, int column, std::int64_t* code) {
  std::optional<double> value = row.Column_Number(column);
  if (!value) {
    const std::string text = row.Column_Text(column);
    if (text.empty() || !IsNumber(text)) return false;
    value = row.Column_Double(column);
  }
  if (!std::isfinite(*value) || !Whole(*value)) return false;
  *code = wuxstore::CodeOf(*value);
  return true;
}

// ---- Coordinates a read cannot use

// The point a row holds in the columns x and x + 1: none unless both are
// finite numbers. SQLite gives a NULL (what a NaN was stored as) or a text
// as 0, which is no coordinate.
std::optional<std::pair<double, double>> PointAt(Tsql_stmt& row, int x) {
  const std::optional<double> first = row.Column_Number(x);
  if (!first || !std::isfinite(*first)) return std::nullopt;
  const std::optional<double> second = row.Column_Number(x + 1);
  if (!second || !std::isfinite(*second)) return std::nullopt;
  return std::make_pair(*first, *second);
}

// The items of one read left out for want of a coordinate, told in one
// message naming the first.
class Unreadable {
 public:
  void Add(std::string item) {
    if (count++ == 0) first = std::move(item);
  }
  // Sends the message and answers true when an item was left out.
  bool Told(TMessenger0* messenger) const {
    if (count == 0) return false;
    const std::string more = count > 1 ? " and " + stringify(count - 1) + " more" : "";
    Tell(messenger, first + more + ": stored coordinate is not a number, not read");
    return true;
  }

 private:
  int count = 0;
  std::string first;
};

// The name of the stored network of the code, the code itself when it
// cannot be read.
std::string NameOfCode(TwuxDb* db, const std::string& networks, int code) {
  const std::string unnamed = "code " + stringify(code);
  return wuxnet::Unnoted(db, nullptr).Read(unnamed, [&] {
    Tsql_stmt stmt;
    stmt.Prepare(db, "SELECT ID FROM " + networks + " WHERE Code = ?");
    stmt.Write_Int(1, code);
    return stmt.Step() ? stmt.Column_Text(0) : unnamed;
  });
}

}  // namespace

// ---- Reading networks

TPointXY TGisNetworkIO::ReadPt(int owner, int& index) {
  TPointXY point;
  Unreadable unreadable;
  Outcome(true).Run([&] {
    Tsql_stmt stmt(messenger);
    // By name: the heights after them are read by nothing, so a table
    // without one of the coordinate columns would give others in its place.
    stmt.Prepare(netDb, "SELECT xcord, ycord FROM " + pts->TableName() +
                            " WHERE OwnerCode = ? and PtIndex = ? and Network_Code = ?");
    stmt.Write_Int(1, owner);
    stmt.Write_Int(2, index);
    stmt.Write_Int(3, netCode);
    if (stmt.Step()) {
      if (const auto stored = PointAt(stmt, 0)) {
        point = TPointXY(stored->first, stored->second);
      } else {
        unreadable.Add("Stored point " + stringify(index) + " of owner " + stringify(owner) +
                       " of network " + NameOfCode(netDb, networks->TableName(), netCode));
      }
    }
  });
  if (unreadable.Told(messenger)) Failed(true);
  ++index;
  return point;
}

TCadRect TGisNetworkIO::ReadRect(int owner, int& index) {
  const TPointXY first = ReadPt(owner, index);
  const TPointXY second = ReadPt(owner, index);
  // The corners as stored, neither sorted nor turned by the rotation state.
  TCadRect rect;
  rect.MinPt()->CopyXY(first);
  rect.MaxPt()->CopyXY(second);
  return rect;
}

void TGisNetworkIO::readCellFields(Tsql_stmt& row, int owner, TCellData* cells, int& index) {
  TCellData none;
  if (cells == nullptr) cells = &none;
  cells->GridFlag = row.Column_Double(23) != 0.0;
  cells->InteriorLabels = row.Column_Double(24) != 0.0;
  cells->CellFlag = row.Column_Double(25) != 0.0;
  cells->set_CellDescript(row.Column_Text(26));
  cells->ColDescript = row.Column_Text(27);
  cells->RowDescript = row.Column_Text(28);
  cells->set_angle(row.Column_Double(30), false);
  cells->SetOrigin(ReadPt(owner, index));
  cells->set_Dimensions(ReadPt(owner, index));
  cells->set_Extents(ReadRect(owner, index));
}

bool TGisNetworkIO::readNetworkFields(TGisNetwork* network, Tsql_stmt& row, TCellData* cells,
                                      TCadDrawingData* drawing) {
  if (network == nullptr) return false;
  network->set_description(row.Column_Text(2));
  network->storedValue1 = row.Column_Double(3);
  network->storedValue2 = row.Column_Double(4);
  network->storedValue3 = row.Column_Double(5);
  const int owner = Truncated(row, 7);
  network->Proj4SourceStr = row.Column_Text(10);
  network->CRS = row.Column_Text(11);
  TPoint2D::set_longlat(row.Column_Double(13) != 0.0);
  TPoint2D::setDistUnitsStr(row.Column_Text(14));
  std::int64_t unit = 0;
  // The code keeps the units the text cannot name (miles, kilometres, none).
  if (ExactCode(row, 6, &unit) && unit >= 0 && unit <= 4)
    TPoint2D::setDistUnits(static_cast<int>(unit));
  network->travTimeFlag = row.Column_Double(15) != 0.0 ? 1 : 0;
  network->set_speedUnits(network->getSpeedIndex(row.Column_Text(16)));
  network->set_unitSpeed(row.Column_Double(17));
  network->set_defaultSpeed(row.Column_Double(18));
  network->set_timeUnits(row.Column_Int(19));
  TCadDrawingData none;
  if (drawing == nullptr) drawing = &none;
  drawing->set_CadDir(row.Column_Text(20));
  drawing->set_DrawingName(row.Column_Text(21));
  drawing->set_DrawFlag(row.Column_Double(22) != 0.0);
  int index = 2;
  ViewRect = ReadRect(owner, index);
  readCellFields(row, owner, cells, index);
  return true;
}

bool TGisNetworkIO::ReadNetworkRec(std::string name, TGisNetwork* network, TCellData* cells,
                                   TCadDrawingData* drawing) {
  // What was read stands; the read it serves sees the failure.
  Outcome(false).Run([&] {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb, "SELECT * FROM " + networks->TableName() + " WHERE ID = ?");
    stmt.writeText(1, name);
    if (!stmt.Step()) return;
    if (network != nullptr) network->set_id(name);
    set_NetCode(Truncated(stmt, 1));
    readVersionLastWrite();
    readNetworkFields(network, stmt, cells, drawing);
  });
  return true;
}

void TGisNetworkIO::ReadLinkGroups(TGisNetwork* network) {
  if (network == nullptr) return;
  ReadState* state = reading != nullptr && reading->code == netCode ? reading : nullptr;
  Outcome(true).Run([&] {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb, "SELECT * FROM " + layers->TableName() +
                            " WHERE Network_Code = ? Order by Layer_Code");
    stmt.Write_Int(1, netCode);
    // Groups already listed before this read (the default group of a reset
    // network) take their stored colour and status; of two rows of one name
    // the first counts.
    std::unordered_set<TLinkGroup*> read;
    while (stmt.Step()) {
      const std::string name = stmt.Column_Text(1);
      TLinkGroup* group = nullptr;
      if (network->linkGroups->SearchList(name, &group, nullptr)) {
        if (!read.insert(group).second) group = nullptr;
      } else {
        group = network->create_LinkGroup();
        if (network->linkGroups->KeyIntoList(group, name, false)) {
          read.insert(group);
        } else {
          delete group;
          group = nullptr;
        }
      }
      if (group != nullptr) {
        group->color.set_byint(static_cast<unsigned>(stmt.Column_Int(3)), true);
        group->set_status(static_cast<std::uint8_t>(stmt.Column_Int(4)));
      }
      if (state != nullptr)
        state->groupOfCode.emplace(wuxstore::CodeOf(stmt.Column_Double(2)), name);
    }
  });
  if (state != nullptr) state->groupsRead = true;
}

void TGisNetworkIO::ReadNodes(TGisNetwork* network) {
  if (network == nullptr) return;
  ReadState* state = reading != nullptr && reading->code == netCode ? reading : nullptr;
  Unreadable unreadable;
  Outcome(true).Run([&] {
    Tsql_stmt stmt(messenger);
    // By name, as the heights after X and Y are read by nothing.
    stmt.Prepare(netDb, "SELECT Network_Code, ID, Code, X, Y FROM " + nodes->TableName() +
                            " WHERE Network_Code = ?");
    stmt.Write_Int(1, netCode);
    TwuxNodeList* list = network->NodeList();
    while (stmt.Step()) {
      const std::string id = stmt.Column_Text(1);
      const auto located = PointAt(stmt, 3);
      std::int64_t code = 0;
      // The first row of a code is the one a lookup by code finds.
      ReadState::NodeEntry* first = nullptr;
      if (state != nullptr && ExactCode(stmt, 2, &code)) {
        const auto [entry, made] = state->nodes.emplace(code, ReadState::NodeEntry{id});
        if (made) first = &entry->second;
      }
      if (!located) {
        unreadable.Add("Node " + id + " of network " + network->get_id());
        continue;
      }
      TwuxNode* node = network->create_Node();
      node->set_pt(TPointXY(located->first, located->second));
      if (!list->KeyIntoList(node, id, false)) {
        delete node;
        continue;
      }
      // Listed under the ID of its code's first row: the node a lookup of
      // that ID finds from now on, so the links need not search for it.
      if (first != nullptr) {
        first->node = static_cast<TGisNode*>(node);
        first->found = true;
      }
    }
  });
  if (unreadable.Told(messenger)) Failed(true);
  if (state != nullptr) state->nodesRead = true;
}

TGisNode* TGisNetworkIO::NodeFromCode(int code, TGisNetwork* network) {
  if (network == nullptr) return nullptr;
  return Outcome(true).Read<TGisNode*>(nullptr, [&]() -> TGisNode* {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb,
                 "SELECT ID FROM " + nodes->TableName() + " WHERE Network_Code = ? And Code = ?");
    stmt.Write_Int(1, netCode);
    stmt.Write_Int(2, code);
    if (!stmt.Step()) return nullptr;
    return network->GisNodeList().Find(stmt.Column_Text(0));
  });
}

void TGisNetworkIO::readLinkPoints(int owner, TMultiLine0* line) {
  if (line == nullptr) return;
  std::vector<int> indexes;
  Outcome(true).Run([&] {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb, "SELECT PtIndex FROM " + pts->TableName() +
                            " WHERE OwnerCode = ? and Network_Code = ? Order by PtIndex");
    stmt.Write_Int(1, owner);
    stmt.Write_Int(2, netCode);
    while (stmt.Step()) indexes.push_back(Truncated(stmt, 0));
  });
  for (int index : indexes) {
    const std::uint32_t before = failures;
    const TPointXY point = ReadPt(owner, index);
    // A point that could not be read is left out, not taken as the origin.
    if (failures == before) line->AddPt(point);
  }
}

void TGisNetworkIO::ReadAllLinkPoints() {
  ReadState& state = *reading;
  state.pointsRead = true;
  // One row of an owner's points: the index a query takes it as and, when
  // the stored index is a whole number, the one a lookup by index finds.
  struct Row {
    std::int64_t index;
    bool whole;
    std::int64_t stored;
    bool usable;
    double x;
    double y;
  };
  // Where a point without a usable coordinate stands, for ReadLinks to
  // leave out and report.
  const auto point = [](const Row& row) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    return row.usable ? std::make_pair(row.x, row.y) : std::make_pair(kNone, kNone);
  };
  std::vector<Row> group;
  std::int64_t groupOwner = 0;
  std::unordered_map<std::int64_t, std::size_t> firstOf;
  auto flush = [&]() {
    if (group.empty()) return;
    // Usually every index is a whole number within the indexes a query
    // asks for and each comes once: each row is then its own point.
    bool plain = true;
    for (std::size_t i = 0; i < group.size() && plain; ++i) {
      plain = group[i].whole && group[i].stored == group[i].index &&
              (i == 0 || group[i].stored > group[i - 1].stored);
    }
    if (!plain) {
      firstOf.clear();
      for (std::size_t i = 0; i < group.size(); ++i) {
        if (group[i].whole) firstOf.emplace(group[i].stored, i);
      }
    }
    const std::size_t start = state.points.size();
    for (const Row& row : group) {
      if (plain) {
        state.points.push_back(point(row));
        continue;
      }
      const auto found = firstOf.find(row.index);
      if (found == firstOf.end()) {
        state.points.emplace_back(0.0, 0.0);
      } else {
        state.points.push_back(point(group[found->second]));
      }
    }
    state.pointsOf.emplace(groupOwner, std::make_pair(start, group.size()));
    group.clear();
  };
  Outcome(true).Run([&] {
    // The rows of each owner in the order of their indexes, and among rows
    // of one index the first stored first: what a query per point finds.
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb, "SELECT OwnerCode, PtIndex, xcord, ycord FROM " + pts->TableName() +
                            " WHERE Network_Code = ? Order By OwnerCode, PtIndex, rowid");
    stmt.Write_Int(1, netCode);
    while (stmt.Step()) {
      const std::optional<double> ownerCode = stmt.Column_Number(0);
      if (!ownerCode || !Whole(*ownerCode)) continue;
      const std::int64_t owner = wuxstore::CodeOf(*ownerCode);
      if (!group.empty() && owner != groupOwner) flush();
      groupOwner = owner;
      const std::optional<double> stored = stmt.Column_Number(1);
      const double index = stored ? *stored : stmt.Column_Double(1);
      const auto xy = PointAt(stmt, 2);
      group.push_back({static_cast<int>(wuxstore::CodeOf(index)), stored && Whole(*stored),
                       wuxstore::CodeOf(index), xy.has_value(), xy ? xy->first : 0.0,
                       xy ? xy->second : 0.0});
    }
    flush();
  });
}

TGisNode* TGisNetworkIO::NodeOfCode(double storedCode, TGisNetwork* network) {
  const std::int64_t code = static_cast<int>(wuxstore::CodeOf(storedCode));
  const auto found = reading->nodes.find(code);
  if (found == reading->nodes.end()) return nullptr;
  ReadState::NodeEntry& entry = found->second;
  if (!entry.found) {
    entry.node = network->GisNodeList().Find(entry.id);
    entry.found = true;
  }
  return entry.node;
}

void TGisNetworkIO::SetGroupOfCode(TGisLink* link, double storedCode, TGisNetwork* network) {
  std::int64_t code = static_cast<int>(wuxstore::CodeOf(storedCode));
  const auto name = reading->groupOfCode.find(code);
  if (code < 0 || name == reading->groupOfCode.end()) code = -1;
  const auto given = reading->groups.find(code);
  if (given != reading->groups.end()) {
    link->set_LinkGroupPtr(given->second);
    return;
  }
  link->set_LinkGroup(code < 0 ? network->get_defaultLinkGroup() : name->second, network);
  reading->groups.emplace(code, link->LinkGroup());
}

void TGisNetworkIO::LoadGroupCodes() {
  Tsql_stmt stmt(messenger);
  stmt.Prepare(netDb, "SELECT Layer_Code, Name FROM " + layers->TableName() +
                          " WHERE Network_Code = ? Order by Layer_Code");
  stmt.Write_Int(1, netCode);
  while (stmt.Step())
    reading->groupOfCode.emplace(wuxstore::CodeOf(stmt.Column_Double(0)), stmt.Column_Text(1));
  reading->groupsRead = true;
}

void TGisNetworkIO::LoadNodeCodes() {
  Tsql_stmt stmt(messenger);
  stmt.Prepare(netDb, "SELECT Code, ID FROM " + nodes->TableName() +
                          " WHERE Network_Code = ? Order By Code, rowid");
  stmt.Write_Int(1, netCode);
  while (stmt.Step()) {
    std::int64_t code = 0;
    if (ExactCode(stmt, 0, &code))
      reading->nodes.emplace(code, ReadState::NodeEntry{stmt.Column_Text(1)});
  }
  reading->nodesRead = true;
}

void TGisNetworkIO::ReadLinks(TGisNetwork* network) {
  if (network == nullptr) return;
  OperationScope<ReadState> scope(reading);
  // Read on its own, the links look their nodes and groups up in the rows.
  if (reading->code != netCode) *reading = ReadState();
  reading->code = netCode;
  Unreadable unreadable;
  Outcome(true).Run([&] {
    if (!reading->groupsRead) LoadGroupCodes();
    if (!reading->nodesRead) LoadNodeCodes();
    if (!reading->pointsRead) ReadAllLinkPoints();
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb, "SELECT * FROM " + netLines->TableName() + " WHERE Network_Code = ?");
    stmt.Write_Int(1, netCode);
    TwuxLinkList* list = network->LinkList();
    while (stmt.Step()) {
      // The row first: a row short of a column raises before a link is made.
      const std::string id = stmt.Column_Text(1);
      const std::int64_t code = Truncated(stmt, 2);
      const double node1 = stmt.Column_Double(3);
      const double node2 = stmt.Column_Double(4);
      const int direction = stmt.Column_Int(5);
      const double value = stmt.Column_Double(6);
      const double group = stmt.Column_Double(7);
      const double speed = stmt.Column_Double(8);
      const int speedUnits = stmt.Column_Int(9);
      TGisLink* link = network->create_GisLink();
      link->set_node1(NodeOfCode(node1, network));
      link->set_node2(NodeOfCode(node2, network));
      link->set_Direction(direction);
      link->set_value(value);
      SetGroupOfCode(link, group, network);
      link->speed = static_cast<float>(speed);
      link->set_speedUnits(speedUnits);
      if (!list->KeyIntoList(link, id, false)) {
        // Refused as a duplicate: it goes, leaving its end nodes as read.
        link->set_node(1, nullptr, true);
        link->set_node(2, nullptr, true);
        delete link;
        continue;
      }
      const auto points = reading->pointsOf.find(code);
      if (points == reading->pointsOf.end()) continue;
      const auto [start, count] = points->second;
      link->ReserveIntermediatePts(count);
      for (std::size_t i = start; i < start + count; ++i) {
        const auto [x, y] = reading->points[i];
        if (std::isnan(x)) {
          unreadable.Add("Point " + stringify(static_cast<int>(i - start + 1)) + " of link " + id +
                         " of network " + network->get_id());
          continue;
        }
        link->AddIntermediatePt(x, y);
      }
    }
  });
  if (unreadable.Told(messenger)) Failed(true);
}

bool TGisNetworkIO::ReadNetwork(std::string name, TGisNetwork* network, TCellData* cells,
                                TCadDrawingData* drawing, bool reset) {
  set_NetCode(0);
  if (network != nullptr && reset) network->Reset();
  EnsureIndexes();
  const std::uint32_t before = failures;
  ReadNetworkRec(std::move(name), network, cells, drawing);
  if (netCode == 0) return false;
  OperationScope<ReadState> scope(reading);
  reading->code = netCode;
  ReadLinkGroups(network);
  ReadNodes(network);
  ReadLinks(network);
  // A network read in part, from a damaged file, is no network read.
  return failures == before;
}
