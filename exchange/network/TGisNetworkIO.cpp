#include "TGisNetworkIO.h"

#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "SqlError.h"
#include "StoreSql.h"
#include "TCellData.h"
#include "TGisNetwork.h"
#include "TMessenger.h"
#include "TMultiLine.h"
#include "TPoint2D.h"
#include "TSqlCodeAllocator.h"
#include "TSqlSavepoint.h"
#include "TSqlUtils.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"
#include "TuiUtils.h"
#include "TvgData.h"
#include "TvgOptions.h"
#include "TwuxDb.h"
#include "WuxConstants.h"
#include "WuxStrUtils.h"

namespace {

constexpr const char* kVersionOption = "Version_LastWrite";

// A stored code or index read the way the file's readers take it: a real
// cut toward zero.
int Truncated(Tsql_stmt& row, int column) {
  return static_cast<int>(wuxstore::CodeOf(row.Column_Double(column)));
}

// The whole number a column holds when a query comparing it with a whole
// number would find it: a number (not NULL, not a text) without a fraction.
bool ExactCode(Tsql_stmt& row, int column, std::int64_t* code) {
  const std::string text = row.Column_Text(column);
  if (text.empty() || !IsNumber(text)) return false;
  const double value = row.Column_Double(column);
  if (!std::isfinite(value) || std::trunc(value) != value) return false;
  *code = wuxstore::CodeOf(value);
  return true;
}

// A column as the test whether a query comparing it with a whole number
// could find it: a number without a fraction (not NULL, not a text).
std::string WholeNumber(const std::string& column) {
  return "Case typeof(" + column + ") When 'integer' Then 1 When 'real' Then " + column +
         " = Round(" + column + ") Else 0 End";
}

std::string Flag(bool on) {
  return on ? "1" : "0";
}

// ---- Values a save refuses
//
// SQLite keeps a NaN as NULL, which reads back as 0, and an infinity no
// reader can use: a save finds such a value before it writes anything.
// Each check gives the message naming the first value refused, or "" when
// every value can be stored.

bool Finite(const TPointXY0& point) {
  return std::isfinite(point.getX()) && std::isfinite(point.getY());
}

std::string NotFinite(const std::string& item, const std::string& what) {
  return item + ": " + what + " is not a finite number";
}

std::string OfNetwork(const std::string& item, const std::string& network) {
  return item + " of network " + network;
}

std::string NetworkRowRefusal(TGisNetwork* network, TCellData* cells) {
  const std::string item = "Network " + network->get_id();
  const std::pair<const char*, double> reals[] = {
      {"Stored1", network->storedValue1},
      {"Stored2", network->storedValue2},
      {"Stored3", network->storedValue3},
      {"UnitSpeed", network->get_unitSpeed()},
      {"DefaultSpeed", network->get_defaultSpeed()},
  };
  for (const auto& [name, value] : reals) {
    if (!std::isfinite(value)) return NotFinite(item, name);
  }
  if (cells == nullptr) return std::string();
  if (!std::isfinite(cells->get_angle(false))) return NotFinite(item, "GridAngle");
  const std::pair<const char*, TPointXY> points[] = {
      {"grid origin", cells->Origin()},
      {"grid dimensions", cells->Dimensions()},
      {"grid extents", cells->GridExtents()->MinPtVal()},
      {"grid extents", cells->GridExtents()->MaxPtVal()},
  };
  for (const auto& [name, point] : points) {
    if (!Finite(point)) return NotFinite(item, name);
  }
  return std::string();
}

std::string NodesRefusal(TGisNetwork* network) {
  TGisNodeList list = network->GisNodeList();
  for (TGisNode* node = list.GetFirst(); node != nullptr; node = list.GetNext(node)) {
    if (!Finite(node->get_pt()))
      return NotFinite(OfNetwork("Node " + node->nodeid(), network->get_id()), "coordinate");
  }
  return std::string();
}

// Also refuses a link without a node at both ends: its row would name no
// node, and the link would read back attached to the default node.
std::string LinkRefusal(TGisLink* link, const std::string& networkName) {
  const std::string item = OfNetwork("Link " + link->linkid(), networkName);
  if (link->get_node1Ptr() == nullptr) return item + ": end 1 has no node";
  if (link->get_node2Ptr() == nullptr) return item + ": end 2 has no node";
  if (!std::isfinite(link->get_value())) return NotFinite(item, "Value");
  if (!std::isfinite(link->speed)) return NotFinite(item, "Speed");
  auto* nav = link->get_multiline()->PtNav();
  int position = 1;
  for (bool more = nav->GotoFirst(); more; more = nav->GotoNext(), ++position) {
    if (!Finite(nav->GetData()->getPtVal()))
      return NotFinite("Point " + stringify(position) + " of " + item, "coordinate");
  }
  return std::string();
}

std::string LinksRefusal(TGisNetwork* network) {
  TGisLinkList list = network->GisLinkList();
  for (TGisLink* link = list.GetFirst(); link != nullptr; link = list.GetNext(link)) {
    const std::string refusal = LinkRefusal(link, network->get_id());
    if (!refusal.empty()) return refusal;
  }
  return std::string();
}

void Tell(TMessenger0* messenger, const std::string& text) {
  if (messenger != nullptr) messenger->Message(text, "");
}

// ---- Coordinates a read cannot use

// A column as the test whether both coordinate columns hold a number:
// SQLite gives a NULL (what a NaN was stored as) or a text as 0, which is
// no coordinate.
std::string HoldNumbers(const char* x, const char* y) {
  return std::string("typeof(") + x + ") In ('integer', 'real') And typeof(" + y +
         ") In ('integer', 'real')";
}

// Whether a row holds a point: its coordinates in the columns x and x + 1,
// the test HoldNumbers makes in the column test.
bool HoldsPoint(Tsql_stmt& row, int x, int test) {
  return row.Column_Int(test) != 0 && std::isfinite(row.Column_Double(x)) &&
         std::isfinite(row.Column_Double(x + 1));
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
  try {
    Tsql_stmt stmt;
    stmt.Prepare(db, "SELECT ID FROM " + networks + " WHERE Code = ?");
    stmt.Write_Int(1, code);
    if (stmt.Step()) return stmt.Column_Text(0);
  } catch (const TSqlError&) {
  }
  return "code " + stringify(code);
}

}  // namespace

// One insert statement of a write, prepared on its table for the first row
// and reused for every other.
class PreparedInsert {
 public:
  explicit PreparedInsert(TMessenger0* messenger) : stmt(messenger) {}

  // Binds one row through fill, steps and resets. False on a failure (sent
  // to the messenger by the statement), the statement then ready again.
  template <class Fill>
  bool Row(TTableWux* table, Fill&& fill) {
    try {
      if (!prepared) {
        stmt.Insert(table);
        prepared = true;
      }
      fill(stmt);
      stmt.Step();
      stmt.Reset();
      return true;
    } catch (const TSqlError&) {
      stmt.Reset();
      return false;
    }
  }

 private:
  Tsql_stmt stmt;
  bool prepared = false;
};

// The statements and lookups one write prepares once and reuses for every
// row: a save, a link-only save or a standalone row write.
struct TGisNetworkIO::WriteState {
  WriteState(TMessenger0* messenger, std::uint32_t failures)
      : failuresAtStart(failures), pts(messenger), lines(messenger), layers(messenger) {}

  // The first failure abandons the rest of the write: rows after it are
  // not tried.
  std::uint32_t failuresAtStart;
  PreparedInsert pts;
  PreparedInsert lines;
  PreparedInsert layers;
  // New link codes of one network.
  std::unique_ptr<TSqlCodeAllocator> linkCodes;
  int linkCodesOf = 0;
  // The position of each group in its network's list.
  std::unordered_map<TLinkGroup*, int> groupIndex;
  TGisNetwork* groupsOf = nullptr;
};

// What one read of a network keeps between its steps: the identifier of
// the first stored node of each code, the group name of each stored group
// code and, once asked for, the shape points of every owner.
struct TGisNetworkIO::ReadState {
  // A stored node code: the identifier of its first row and, once looked
  // up, the node listed under it.
  struct NodeEntry {
    std::string id;
    TGisNode* node = nullptr;
    bool found = false;
  };

  int code = 0;
  bool nodesRead = false;
  std::unordered_map<std::int64_t, NodeEntry> nodes;
  bool groupsRead = false;
  std::unordered_map<std::int64_t, std::string> groupOfCode;
  // The group each stored group index gave its first link (-1: default).
  std::unordered_map<std::int64_t, TLinkGroup*> groups;
  bool pointsRead = false;
  std::vector<std::pair<double, double>> points;
  // Owner code -> first position in points and count.
  std::unordered_map<std::int64_t, std::pair<std::size_t, std::size_t>> pointsOf;
};

// Makes the object's write or read state for a scope unless one is there
// already, and frees the state it made when the scope ends.
template <class State>
class StateScope {
 public:
  template <class... Args>
  explicit StateScope(State*& slot, Args&&... args) : slot(slot), owned(slot == nullptr) {
    if (owned) slot = new State(std::forward<Args>(args)...);
  }
  StateScope(const StateScope&) = delete;
  StateScope& operator=(const StateScope&) = delete;
  ~StateScope() {
    if (!owned) return;
    delete slot;
    slot = nullptr;
  }

 private:
  State*& slot;
  bool owned;
};

// ---- Set-up

TwuxDb* TGisNetworkIO::NewDb() {
  return new TwuxDb();
}

TGisNetworkIO::~TGisNetworkIO() {
  delete writing;
  delete reading;
  for (TTableWux* table : {pts, queries, layers, nodes, netLines, networks, version, options})
    delete table;
  delete selection;
  delete sqlUtils;
  delete netDb;
}

TTableWux* TGisNetworkIO::NewTable(const char* name, const char* key, bool listed) {
  return new TTableWux(name, listed ? &tableList : nullptr, key, netDb);
}

void TGisNetworkIO::StartUp(TMessenger0* m) {
  messenger = m;
  delete selection;
  selection = new TSelectField();
  for (TTableWux* table : {pts, queries, layers, nodes, netLines, networks, version, options})
    delete table;
  tableList = nullptr;
  nodes = NewTable("Nodes", "ID", true);
  netLines = NewTable("NetLines", "ID", true);
  pts = NewTable("Pts", "ID", true);
  networks = NewTable("Networks", "ID", true);
  version = NewTable("Version", "", false);
  queries = NewTable("Queries", "Query_ID", true);
  layers = NewTable("Layers", "Name", true);
  options = NewTable("Options", "", true);
  *selection = TSelectField(networks, "Selected_Flag", "ID");
  delete sqlUtils;
  sqlUtils = new TSqlUtils(messenger);
  nodesWritten = 0;
}

void TGisNetworkIO::set_NetCode(int code) {
  netCode = code;
}

int TGisNetworkIO::NetCode() {
  return netCode;
}

TwuxDb* TGisNetworkIO::NetDb() {
  return netDb;
}

int TGisNetworkIO::DbVersion_int() {
  return programVersion;
}

TSqlUtils* TGisNetworkIO::SqlUtils() {
  return sqlUtils;
}

void TGisNetworkIO::Failed(bool setFlag) {
  ++failures;
  if (setFlag) error = 1;
}

void TGisNetworkIO::CreateIndexes(TMessenger0* reporter) {
  wuxstore::Run(
      netDb,
      "Create Index If Not Exists NodeCodeIndex On " + nodes->TableName() + " (Network_Code, Code)",
      reporter);
  wuxstore::Run(netDb,
                "Create Index If Not Exists NetPtsOwnerIndex On " + pts->TableName() +
                    " (Network_Code, OwnerCode, PtIndex)",
                reporter);
  wuxstore::Run(netDb,
                "Create Index If Not Exists NetLinesCodeIndex On " + netLines->TableName() +
                    " (Network_Code, Code)",
                reporter);
}

void TGisNetworkIO::EnsureIndexes() {
  const void* connection = netDb->get_Db();
  if (connection == nullptr) return;
  if (connection == indexedConnection && netDb->get_Path() == indexedPath) return;
  try {
    // Silent: a file this object may only read is read without them.
    CreateIndexes(nullptr);
    indexedConnection = connection;
    indexedPath = netDb->get_Path();
  } catch (const TSqlError&) {
  }
}

bool TGisNetworkIO::SetIndexes() {
  try {
    CreateIndexes(messenger);
    return true;
  } catch (const TSqlError&) {
    Failed(true);
    return false;
  }
}

// ---- Writing rows

bool TGisNetworkIO::Refused(const std::string& refusal) {
  if (refusal.empty()) return false;
  Tell(messenger, refusal);
  Failed(true);
  return true;
}

bool TGisNetworkIO::WriteAbandoned() const {
  return writing != nullptr && writing->failuresAtStart != failures;
}

void TGisNetworkIO::WriteOnePoint(int owner, TPointXY0& point, int& index) {
  StateScope<WriteState> scope(writing, messenger, failures);
  const bool written = WriteAbandoned() || writing->pts.Row(pts, [&](Tsql_stmt& stmt) {
    stmt.Write_Int(1, netCode);
    stmt.Write_Int(2, owner);
    stmt.Write_Int(3, index);
    stmt.Write_Double(4, point.getX());
    stmt.Write_Double(5, point.getY());
    stmt.Write_Double(6, 0.0);
  });
  if (!written) Failed(true);
  ++index;
}

void TGisNetworkIO::writePoints(TMultiLine0* line, int owner) {
  if (line == nullptr) return;
  StateScope<WriteState> scope(writing, messenger, failures);
  auto* nav = line->PtNav();
  int index = 0;
  for (bool more = nav->GotoFirst(); more && !WriteAbandoned(); more = nav->GotoNext()) {
    TPointXY point = nav->GetData()->getPtVal();
    WriteOnePoint(owner, point, index);
  }
}

void TGisNetworkIO::writeRect(TCadRect rect, int& index, int owner) {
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
  PreparedInsert insert(messenger);
  TGisNodeList list = network->GisNodeList();
  int counter = 1;
  for (TGisNode* node = list.GetFirst(); node != nullptr; node = list.GetNext(node)) {
    const TPointXY pt = node->get_pt();
    const bool written = insert.Row(nodes, [&](Tsql_stmt& stmt) {
      stmt.Write_Int(1, netCode);
      stmt.writeText(2, node->nodeid());
      stmt.Write_Int(3, counter);
      stmt.Write_Double(4, pt.getX());
      stmt.Write_Double(5, pt.getY());
      stmt.Write_Double(6, 0.0);
      stmt.Write_Double(7, 0.0);
    });
    if (!written) {
      Failed(true);
      break;
    }
    node->set_Code(counter++);
  }
  nodesWritten = 1;
}

int TGisNetworkIO::getCode(std::string key, TTableWux* table, std::string condition) {
  return sqlUtils->OwnerIDExists(std::move(key), table, "Code", std::move(condition));
}

int TGisNetworkIO::getNodeCode(TGisNode* node) {
  if (node == nullptr) return 0;
  if (nodesWritten != 0) return node->get_Code();
  return getCode(node->nodeid(), nodes, " And Network_Code = " + stringify(netCode));
}

int TGisNetworkIO::GroupIndex(TGisLink* link) {
  TLinkGroup* group = link->LinkGroup();
  TGisNetwork* network = link->get_GisNetwork();
  if (group == nullptr || network == nullptr) return -1;
  if (writing->groupsOf != network) {
    writing->groupIndex.clear();
    int position = 0;
    for (TLinkGroup* g = network->linkGroups->GetFirst(); g != nullptr;
         g = network->linkGroups->GetNext(g))
      writing->groupIndex.emplace(g, position++);
    writing->groupsOf = network;
  }
  const auto found = writing->groupIndex.find(group);
  // A group its network does not list has no stored row to point to.
  return found == writing->groupIndex.end() ? -1 : found->second;
}

void TGisNetworkIO::WriteOneLink(TGisLink* link) {
  if (link == nullptr) return;
  StateScope<WriteState> scope(writing, messenger, failures);
  if (WriteAbandoned()) return;
  int code = 0;
  try {
    if (writing->linkCodes == nullptr || writing->linkCodesOf != netCode) {
      writing->linkCodes =
          std::make_unique<TSqlCodeAllocator>(netDb, netLines->TableName(), "Code", messenger,
                                              " Where Network_Code = " + stringify(netCode));
      writing->linkCodesOf = netCode;
    }
    code = writing->linkCodes->NextCode(false);
  } catch (const TSqlError&) {
    Failed(true);
    return;
  }
  const bool written = writing->lines.Row(netLines, [&](Tsql_stmt& stmt) {
    stmt.Write_Int(1, netCode);
    stmt.writeText(2, link->linkid());
    stmt.Write_Int(3, code);
    stmt.Write_Int(4, getNodeCode(link->get_GisNode1()));
    stmt.Write_Int(5, getNodeCode(link->get_GisNode2()));
    stmt.Write_Int(6, link->get_restrict());
    stmt.Write_Double(7, link->get_value());
    stmt.Write_Int(8, GroupIndex(link));
    stmt.Write_Double(9, static_cast<double>(link->speed));
    stmt.Write_Int(10, link->get_speedUnits());
  });
  if (!written) {
    Failed(true);
    return;
  }
  writePoints(link->get_multiline(), code);
}

void TGisNetworkIO::WriteLinks(TGisNetwork* network) {
  if (network == nullptr) return;
  StateScope<WriteState> scope(writing, messenger, failures);
  try {
    TSqlSavepoint savepoint(netDb, "writelinelist", messenger);
    TGisLinkList list = network->GisLinkList();
    for (TGisLink* link = list.GetFirst(); link != nullptr && !WriteAbandoned();
         link = list.GetNext(link))
      WriteOneLink(link);
    if (!WriteAbandoned()) savepoint.Release();
  } catch (const TSqlError&) {
    Failed(true);
  }
}

void TGisNetworkIO::WriteOneLinkGroup(TLinkGroup* group, int layerCode) {
  if (group == nullptr) return;
  StateScope<WriteState> scope(writing, messenger, failures);
  const bool written = WriteAbandoned() || writing->layers.Row(layers, [&](Tsql_stmt& stmt) {
    stmt.Write_Int(1, netCode);
    stmt.writeText(2, group->get_id());
    stmt.Write_Int(3, layerCode);
    stmt.Write_Int(4, static_cast<int>(group->color.get_int()));
    stmt.Write_Int(5, group->get_status());
  });
  if (!written) Failed(true);
}

void TGisNetworkIO::WriteLinkGroups(TGisNetwork* network) {
  if (network == nullptr) return;
  StateScope<WriteState> scope(writing, messenger, failures);
  int counter = 0;
  for (TLinkGroup* group = network->linkGroups->GetFirst(); group != nullptr && !WriteAbandoned();
       group = network->linkGroups->GetNext(group))
    WriteOneLinkGroup(group, counter++);
}

void TGisNetworkIO::writeCadDrawingFields(Tsql_stmt& stmt, TCadDrawingData* drawing) {
  TCadDrawingData none;
  if (drawing == nullptr) drawing = &none;
  stmt.writeText(21, drawing->CadDir());
  stmt.writeText(22, drawing->DrawingName());
  stmt.Write_Double(23, drawing->DrawFlag() ? 1.0 : 0.0);
}

void TGisNetworkIO::writeCellFields(Tsql_stmt& stmt, TCellData* cells, int owner, int& index) {
  TCellData none;
  if (cells == nullptr) cells = &none;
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
  WriteOnePoint(owner, origin, index);
  WriteOnePoint(owner, dimensions, index);
  writeRect(*cells->GridExtents(), index, owner);
}

void TGisNetworkIO::WriteNetworkTable(TGisNetwork* network, TCellData* cells,
                                      TCadDrawingData* drawing) {
  if (network == nullptr) return;
  StateScope<WriteState> scope(writing, messenger, failures);
  try {
    Tsql_stmt stmt(messenger);
    stmt.Insert(networks);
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
    int index = 2;
    writeRect(NullRect(), index, 0);
    writeCadDrawingFields(stmt, drawing);
    writeCellFields(stmt, cells, 0, index);
    stmt.Step();
    stmt.Finalize();
  } catch (const TSqlError&) {
    Failed(true);
  }
}

// ---- Option strings

void TGisNetworkIO::deleteOptionStr(std::string name) {
  try {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb,
                 "DELETE From " + options->TableName() + " WHERE Network_Code = ? And Name = ?");
    stmt.Write_Int(1, netCode);
    stmt.writeText(2, name);
    stmt.Step();
  } catch (const TSqlError&) {
    Failed(false);
  }
}

void TGisNetworkIO::writeOptionStr(std::string name, std::string value) {
  try {
    TSqlSavepoint savepoint(netDb, "writeoption", messenger);
    const std::uint32_t before = failures;
    deleteOptionStr(name);
    if (failures != before) return;
    Tsql_stmt stmt(messenger);
    stmt.Insert(options);
    stmt.Write_Int(1, netCode);
    stmt.writeText(2, name);
    stmt.writeText(3, value);
    stmt.Step();
    stmt.Finalize();
    savepoint.Release();
  } catch (const TSqlError&) {
    Failed(false);
  }
}

void TGisNetworkIO::writeVersionLastWrite() {
  writeOptionStr(kVersionOption, stringify(DbVersion_int()));
}

std::string TGisNetworkIO::readOptionStr(std::string name) {
  std::string value;
  try {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb, "SELECT OptionStr From " + options->TableName() +
                            " WHERE Network_Code = ? And Name = ?");
    stmt.Write_Int(1, netCode);
    stmt.writeText(2, name);
    while (stmt.Step()) value = stmt.Column_Text(0);
  } catch (const TSqlError&) {
    Failed(true);
  }
  return value;
}

int TGisNetworkIO::readVersionLastWrite() {
  versionLastWrite = static_cast<std::int32_t>(StrToI(readOptionStr(kVersionOption), 10));
  return versionLastWrite;
}

// ---- Saving and deleting networks

int TGisNetworkIO::StoredNetworkCode(const std::string& name) {
  Tsql_stmt stmt(messenger);
  stmt.Prepare(netDb, "SELECT Code FROM " + networks->TableName() + " WHERE ID = ?");
  stmt.writeText(1, name);
  return stmt.Step() ? stmt.Column_Int(0) : 0;
}

void TGisNetworkIO::DeleteNetworkRows(int code, bool withOptions) {
  sqlUtils->DeleteCodedData(nodes, "Network_Code", code, "");
  sqlUtils->DeleteCodedData(netLines, "Network_Code", code, "");
  sqlUtils->DeleteCodedData(networks, "Code", code, "");
  sqlUtils->DeleteCodedData(layers, "Network_Code", code, "");
  sqlUtils->DeleteCodedData(pts, "Network_Code", code, "");
  if (withOptions) sqlUtils->DeleteCodedData(options, "Network_Code", code, "");
}

void TGisNetworkIO::MoveOptions(int from, int to) {
  if (from == to) return;
  // Rows under the new code belong to no stored network.
  sqlUtils->DeleteCodedData(options, "Network_Code", to, "");
  if (from == 0) return;
  Tsql_stmt stmt(messenger);
  stmt.Prepare(netDb,
               "Update " + options->TableName() + " Set Network_Code = ? Where Network_Code = ?");
  stmt.Write_Int(1, to);
  stmt.Write_Int(2, from);
  stmt.Step();
}

void TGisNetworkIO::DeleteNetworkData(std::string name) {
  try {
    TSqlSavepoint savepoint(netDb, "deletenet", messenger);
    set_NetCode(StoredNetworkCode(name));
    if (netCode != 0) DeleteNetworkRows(netCode, true);
    savepoint.Release();
  } catch (const TSqlError&) {
    Failed(true);
  }
}

bool TGisNetworkIO::SaveNetwork(TGisNetwork* network, TCellData* cells, TCadDrawingData* drawing) {
  error = 0;
  if (network == nullptr) return false;
  std::string refusal = NetworkRowRefusal(network, cells);
  if (refusal.empty()) refusal = NodesRefusal(network);
  if (refusal.empty()) refusal = LinksRefusal(network);
  if (Refused(refusal)) return false;
  EnsureIndexes();
  const std::uint32_t before = failures;
  const int previousCode = netCode;
  bool saved = false;
  try {
    TSqlSavepoint savepoint(netDb, "writenet", messenger);
    {
      StateScope<WriteState> scope(writing, messenger, failures);
      sqlUtils->ClearSelectFlag(selection);
      const int oldCode = StoredNetworkCode(network->get_id());
      if (oldCode != 0) DeleteNetworkRows(oldCode, false);
      set_NetCode(SqlUtils_GetNewCode(netDb, networks->TableName(), "Code", messenger, "", false));
      MoveOptions(oldCode, netCode);
      WriteNetworkTable(network, cells, drawing);
      if (failures == before) WriteNodes(network);
      if (failures == before) WriteLinks(network);
      if (failures == before) WriteLinkGroups(network);
      if (failures == before) writeVersionLastWrite();
    }
    if (failures == before) {
      savepoint.Release();
      saved = true;
    }
  } catch (const TSqlError&) {
  }
  nodesWritten = 0;
  if (saved) return error == 0;
  error = 1;
  set_NetCode(previousCode);
  return false;
}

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

void TGisNetworkIO::SaveOneLink(TGisLink* link, std::string networkName) {
  set_NetCode(getCode(networkName, networks, ""));
  if (netCode == 0 || link == nullptr) return;
  const std::string refusal = LinkRefusal(link, networkName);
  if (Refused(refusal)) return;
  EnsureIndexes();
  const std::uint32_t before = failures;
  try {
    TSqlSavepoint savepoint(netDb, "writeone", messenger);
    WriteOneLink(link);
    if (failures == before) savepoint.Release();
  } catch (const TSqlError&) {
    Failed(true);
  }
}

// ---- Reading networks

TPointXY TGisNetworkIO::ReadPt(int owner, int& index) {
  TPointXY point;
  Unreadable unreadable;
  try {
    Tsql_stmt stmt(messenger);
    // By name: the heights after them are read by nothing, so a table
    // without one of the coordinate columns would give others in its place.
    stmt.Prepare(netDb, "SELECT xcord, ycord, " + HoldNumbers("xcord", "ycord") + " FROM " +
                            pts->TableName() +
                            " WHERE OwnerCode = ? and PtIndex = ? and Network_Code = ?");
    stmt.Write_Int(1, owner);
    stmt.Write_Int(2, index);
    stmt.Write_Int(3, netCode);
    if (stmt.Step()) {
      if (HoldsPoint(stmt, 0, 2)) {
        point = TPointXY(stmt.Column_Double(0), stmt.Column_Double(1));
      } else {
        unreadable.Add("Stored point " + stringify(index) + " of owner " + stringify(owner) +
                       " of network " + NameOfCode(netDb, networks->TableName(), netCode));
      }
    }
  } catch (const TSqlError&) {
    Failed(true);
  }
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
  try {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb, "SELECT * FROM " + networks->TableName() + " WHERE ID = ?");
    stmt.writeText(1, name);
    if (!stmt.Step()) return true;
    if (network != nullptr) network->set_id(name);
    set_NetCode(Truncated(stmt, 1));
    readVersionLastWrite();
    readNetworkFields(network, stmt, cells, drawing);
  } catch (const TSqlError&) {
    // What was read stands; the read it serves sees the failure.
    Failed(false);
  }
  return true;
}

void TGisNetworkIO::ReadLinkGroups(TGisNetwork* network) {
  if (network == nullptr) return;
  ReadState* state = reading != nullptr && reading->code == netCode ? reading : nullptr;
  try {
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
  } catch (const TSqlError&) {
    Failed(true);
  }
  if (state != nullptr) state->groupsRead = true;
}

void TGisNetworkIO::ReadNodes(TGisNetwork* network) {
  if (network == nullptr) return;
  ReadState* state = reading != nullptr && reading->code == netCode ? reading : nullptr;
  Unreadable unreadable;
  try {
    Tsql_stmt stmt(messenger);
    // By name, as the heights after X and Y are read by nothing.
    stmt.Prepare(netDb, "SELECT Network_Code, ID, Code, X, Y, " + HoldNumbers("X", "Y") + " FROM " +
                            nodes->TableName() + " WHERE Network_Code = ?");
    stmt.Write_Int(1, netCode);
    TwuxNodeList* list = network->NodeList();
    while (stmt.Step()) {
      const std::string id = stmt.Column_Text(1);
      const bool located = HoldsPoint(stmt, 3, 5);
      std::int64_t code = 0;
      // The first row of a code is the one a lookup by code finds.
      if (state != nullptr && ExactCode(stmt, 2, &code))
        state->nodes.emplace(code, ReadState::NodeEntry{id});
      if (!located) {
        unreadable.Add("Node " + id + " of network " + network->get_id());
        continue;
      }
      TwuxNode* node = network->create_Node();
      node->set_pt(TPointXY(stmt.Column_Double(3), stmt.Column_Double(4)));
      if (!list->KeyIntoList(node, id, false)) delete node;
    }
  } catch (const TSqlError&) {
    Failed(true);
  }
  if (unreadable.Told(messenger)) Failed(true);
  if (state != nullptr) state->nodesRead = true;
}

TGisNode* TGisNetworkIO::NodeFromCode(int code, TGisNetwork* network) {
  if (network == nullptr) return nullptr;
  try {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb,
                 "SELECT ID FROM " + nodes->TableName() + " WHERE Network_Code = ? And Code = ?");
    stmt.Write_Int(1, netCode);
    stmt.Write_Int(2, code);
    if (!stmt.Step()) return nullptr;
    return network->GisNodeList().Find(stmt.Column_Text(0));
  } catch (const TSqlError&) {
    Failed(true);
    return nullptr;
  }
}

void TGisNetworkIO::readLinkPoints(int owner, TMultiLine0* line) {
  if (line == nullptr) return;
  std::vector<int> indexes;
  try {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb, "SELECT PtIndex FROM " + pts->TableName() +
                            " WHERE OwnerCode = ? and Network_Code = ? Order by PtIndex");
    stmt.Write_Int(1, owner);
    stmt.Write_Int(2, netCode);
    while (stmt.Step()) indexes.push_back(Truncated(stmt, 0));
  } catch (const TSqlError&) {
    Failed(true);
  }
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
    // Usually every index is a whole number and each comes once: each row
    // is then its own point.
    bool plain = true;
    for (std::size_t i = 0; i < group.size() && plain; ++i)
      plain = group[i].whole && (i == 0 || group[i].stored > group[i - 1].stored);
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
  try {
    // The rows of each owner in the order of their indexes, and among rows
    // of one index the first stored first: what a query per point finds.
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb, "SELECT OwnerCode, PtIndex, xcord, ycord, " + WholeNumber("OwnerCode") +
                            ", " + WholeNumber("PtIndex") + ", " + HoldNumbers("xcord", "ycord") +
                            " FROM " + pts->TableName() +
                            " WHERE Network_Code = ? Order By OwnerCode, PtIndex, rowid");
    stmt.Write_Int(1, netCode);
    while (stmt.Step()) {
      if (stmt.Column_Int(4) == 0) continue;
      const std::int64_t owner = wuxstore::CodeOf(stmt.Column_Double(0));
      if (!group.empty() && owner != groupOwner) flush();
      groupOwner = owner;
      const double index = stmt.Column_Double(1);
      group.push_back({static_cast<int>(wuxstore::CodeOf(index)), stmt.Column_Int(5) != 0,
                       wuxstore::CodeOf(index), HoldsPoint(stmt, 2, 6), stmt.Column_Double(2),
                       stmt.Column_Double(3)});
    }
    flush();
  } catch (const TSqlError&) {
    Failed(true);
  }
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
  StateScope<ReadState> scope(reading);
  // Read on its own, the links look their nodes and groups up in the rows.
  if (reading->code != netCode) *reading = ReadState();
  reading->code = netCode;
  Unreadable unreadable;
  try {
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
      TMultiLine* line = link->get_multiline();
      const auto [start, count] = points->second;
      for (std::size_t i = start; i < start + count; ++i) {
        const auto [x, y] = reading->points[i];
        if (std::isnan(x)) {
          unreadable.Add("Point " + stringify(static_cast<int>(i - start + 1)) + " of link " + id +
                         " of network " + network->get_id());
          continue;
        }
        line->AddPt(x, y);
      }
    }
  } catch (const TSqlError&) {
    Failed(true);
  }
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
  StateScope<ReadState> scope(reading);
  reading->code = netCode;
  ReadLinkGroups(network);
  ReadNodes(network);
  ReadLinks(network);
  // A network read in part, from a damaged file, is no network read.
  return failures == before;
}

// ---- Names, descriptions, versions

bool TGisNetworkIO::NetworkNameExists(std::string name) {
  if (!netDb->DbOk()) return false;
  return sqlUtils->OwnerIDExists(std::move(name), networks, "Code", "") != 0;
}

std::string TGisNetworkIO::promptNetworkName(std::string suggestion) {
  if (!netDb->DbOk()) return std::string();
  std::string refused;
  bool anyRefused = false;
  for (;;) {
    const std::string answer =
        UiUtils()->GetTextFromUser("Enter new network name", "Input Required", suggestion);
    if (answer.empty()) return std::string();
    if (!NetworkNameExists(answer)) return answer;
    // The same refused answer again would be asked for forever.
    if (anyRefused && answer == refused) return std::string();
    UiUtils()->MessageBox_ok("Name already exists", "Error", false);
    refused = answer;
    anyRefused = true;
  }
}

void TGisNetworkIO::FillNetworkList() {
  Tsql_stmt2 stmt(netDb, messenger);
  stmt.Sql = sqlUtils->SetFillSql("ID", networks->TableName(), "");
  sqlUtils->FillStringVector(stmt, &NetworkNames, true);
}

std::string TGisNetworkIO::getDescription(std::string name) {
  try {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb, "SELECT Description FROM " + networks->TableName() + " WHERE ID = ?");
    stmt.writeText(1, name);
    if (stmt.Step()) return stmt.Column_Text(0);
  } catch (const TSqlError&) {
  }
  return std::string();
}

std::string TGisNetworkIO::ProjectionDestination() {
  if (netCode != 0) {
    try {
      Tsql_stmt stmt(messenger);
      stmt.Prepare(
          netDb, "Select Projection_Destination From " + networks->TableName() + " Where Code = ?");
      stmt.Write_Int(1, netCode);
      if (stmt.Step()) return stmt.Column_Text(0);
    } catch (const TSqlError&) {
      return std::string();
    }
  }
  return sqlUtils->get_StringField(networks, "Projection_Destination", "");
}

int TGisNetworkIO::getVersion_file(std::string path) {
  TwuxDb db;
  if (db.OpenExisting(std::move(path), false) == 0) return -1;
  if (!sqlUtils->TableExists(&db, version->TableName())) return 0;
  try {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(&db, "Select Db_Version From " + version->TableName());
    return stmt.Step() ? stmt.Column_Int(0) : 0;
  } catch (const TSqlError&) {
    Failed(true);
    return 0;
  }
}

// ---- Fields, points and display settings

void TGisNetworkIO::UpdateField(TTableWux* table, std::string key, std::string field,
                                std::string value) {
  if (table == nullptr) return;
  try {
    TwuxDb* db = table->get_Db();
    const std::string name = table->TableName();
    Tsql_stmt stmt(messenger);
    stmt.Prepare(db, "Update " + wuxstore::Quoted(name) + " Set " +
                         wuxstore::CheckedField(db, name, field, messenger) + " = " + value +
                         " Where " +
                         wuxstore::CheckedField(db, name, table->KeyField(), messenger) + " = ?");
    stmt.writeText(1, key);
    stmt.Step();
  } catch (const TSqlError&) {
    Failed(true);
  }
}

void TGisNetworkIO::updatePt(int owner, TPointXY0& point, int index) {
  try {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb, "Update " + pts->TableName() +
                            " Set xcord = ?, ycord = ? Where Network_Code = ? and OwnerCode = ? "
                            "and PtIndex = ?");
    stmt.Write_Double(1, point.getX());
    stmt.Write_Double(2, point.getY());
    stmt.Write_Int(3, netCode);
    stmt.Write_Int(4, owner);
    stmt.Write_Int(5, index);
    stmt.Step();
  } catch (const TSqlError&) {
    Failed(true);
  }
}

void TGisNetworkIO::saveDisplayOptions(std::string name, TTableWux* table, TGisNetwork* network,
                                       TvgData* view, TCadRect rect) {
  if (table == nullptr) return;
  TvgOptions* o = view == nullptr ? nullptr : view->get_vgOptions();
  const std::string item =
      "Display options of network " + (network != nullptr ? network->get_id() : name);
  std::string refusal;
  if (o != nullptr && !std::isfinite(o->SnapValue)) refusal = NotFinite(item, "SnapValue");
  if (refusal.empty() && (!Finite(rect.MinPtVal()) || !Finite(rect.MaxPtVal())))
    refusal = NotFinite(item, "view rectangle");
  if (Refused(refusal)) return;
  if (o != nullptr) {
    try {
      Tsql_stmt stmt(messenger);
      stmt.Prepare(table->get_Db(), "Update " + wuxstore::Quoted(table->TableName()) +
                                        " Set SnapOn = " + Flag(o->SnapOn) +
                                        ", SnapValue = " + stringify(o->SnapValue, wux::kTextZero) +
                                        ", SelectFill = " + Flag(o->SelectFill) +
                                        ", WhiteBackground = " + stringify(o->get_BackgrndColor()) +
                                        ", WhiteToBlack = " + Flag(o->WhiteToBlack) +
                                        ", FlipY = " + Flag(o->get_FlipY()) + " Where Name = ?");
      stmt.writeText(1, name);
      stmt.Step();
    } catch (const TSqlError&) {
      Failed(false);
    }
  }
  if (network != nullptr) set_NetCode(getCode(network->get_id(), networks, ""));
  TPointXY first = rect.MinPtVal();
  TPointXY second = rect.MaxPtVal();
  updatePt(0, first, 2);
  updatePt(0, second, 3);
}

void TGisNetworkIO::readDisplayOptions(std::string name, TTableWux* table, TvgData* view) {
  if (table == nullptr || view == nullptr || view->get_vgOptions() == nullptr) return;
  TvgOptions* o = view->get_vgOptions();
  try {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(table->get_Db(),
                 "Select * From " + wuxstore::Quoted(table->TableName()) + " Where Name = ?");
    stmt.writeText(1, name);
    if (!stmt.Step()) return;
    o->SelectFill = stmt.Column_Double(3) != 0.0;
    o->SnapOn = stmt.Column_Double(4) != 0.0;
    o->SnapValue = stmt.Column_Double(5);
    const auto colour = static_cast<std::uint32_t>(stmt.Column_Int(6));
    // 1 is how older files say white.
    o->set_BackgrndColor(colour == 1 ? 0xFFFFFFFFu : colour);
    o->WhiteToBlack = stmt.Column_Double(7) != 0.0;
    o->set_FlipY(stmt.Column_Double(8) != 0.0);
  } catch (const TSqlError&) {
    Failed(true);
  }
}

// ---- Maintenance

void TGisNetworkIO::DeleteOrphans() {
  try {
    TSqlSavepoint savepoint(netDb, "deleteorphans", messenger);
    for (TTableWux* table : {nodes, netLines, pts, layers, options}) {
      wuxstore::Run(netDb,
                    sqlUtils->FindOrphans_OneTable("Delete", table->TableName(), "Network_Code",
                                                   networks->TableName(), "Code", ""),
                    messenger);
    }
    savepoint.Release();
  } catch (const TSqlError&) {
    Failed(true);
  }
}

void TGisNetworkIO::Compress() {
  DeleteOrphans();
  if (!sqlUtils->Vacuum_db(netDb)) Failed(true);
}
