// The network store's set-up: its tables, indexes and codes, and what its
// other sources share. A save and the row writers are in
// TGisNetworkSave.cpp, a read and its readers in TGisNetworkRead.cpp, option
// strings and display settings in TGisNetworkOptions.cpp, deletes, names and
// upkeep in TGisNetworkMaint.cpp.

#include "TGisNetworkIO.h"

#include <cmath>
#include <string>
#include <utility>

#include "StoreSql.h"
#include "TGisNetwork.h"
#include "TGisNetworkIOInternal.h"
#include "TMessenger.h"
#include "TSqlUtils.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"
#include "TwuxDb.h"
#include "WuxStrUtils.h"

namespace wuxnet {

// False when either coordinate is NaN or infinite.
bool Finite(const TPointXY0& point) {
  return std::isfinite(point.getX()) && std::isfinite(point.getY());
}

// With no messenger the text is dropped; the second argument of Message is always empty here.
void Tell(TMessenger0* messenger, const std::string& text) {
  if (messenger != nullptr) messenger->Message(text, "");
}

// Unlike Outcome, the guard gets no callback, so a failure it meets neither counts in failures nor
// sets the error flag.
wuxstore::WriteOutcome Unnoted(TwuxDb* db, TMessenger0* messenger) {
  return wuxstore::WriteOutcome(db, messenger);
}

}  // namespace wuxnet

// ---- Set-up

TwuxDb* TGisNetworkIO::NewDb() {
  return new TwuxDb();
}

// Deleting a null table or pointer does nothing, so this also holds after a partial StartUp; netDb
// goes last, after the tables made on it.
TGisNetworkIO::~TGisNetworkIO() {
  for (TTableWux* table : {pts, queries, layers, nodes, netLines, networks, version, options})
    delete table;
  delete selection;
  delete sqlUtils;
  delete netDb;
}

// A listed table is given the address of tableList, an unlisted one null.
TTableWux* TGisNetworkIO::NewTable(const char* name, const char* key, bool listed) {
  return new TTableWux(name, listed ? &tableList : nullptr, key, netDb);
}

// May run again on a live object: the old selection, tables and SQL utilities are freed before new
// ones are made.
void TGisNetworkIO::StartUp(TMessenger0* m) {
  messenger = m;
  delete selection;
  selection = new TSelectField();
  for (TTableWux* table : {pts, queries, layers, nodes, netLines, networks, version, options})
    delete table;
  // Cleared after the old tables are gone and before the listed ones are made again, so it holds
  // only the new tables.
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
  // Back to 0, getNodeCode looks codes up in the store rather than in the nodes.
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
  // Counted whether or not the flag is set.
  ++failures;
  if (setFlag) error = 1;
}

wuxstore::WriteOutcome TGisNetworkIO::Outcome(bool setFlag) {
  return wuxstore::WriteOutcome(netDb, messenger, [this, setFlag] { Failed(setFlag); });
}

bool TGisNetworkIO::Refused(const std::string& refusal) {
  // An empty refusal means the value may be stored.
  if (refusal.empty()) return false;
  wuxnet::Tell(messenger, refusal);
  Failed(true);
  return true;
}

// A null reporter keeps failures quiet; "If Not Exists" makes repeated calls harmless.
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
  // Already indexed only when both the connection and its path match those recorded.
  if (connection == indexedConnection && netDb->get_Path() == indexedPath) return;
  // Silent: a file this object may only read is read without them.
  if (!wuxnet::Unnoted(netDb, messenger).Run([&] { CreateIndexes(nullptr); })) return;
  // Recorded only after the indexes were made, so a failed attempt is tried again at the next
  // call.
  indexedConnection = connection;
  indexedPath = netDb->get_Path();
}

bool TGisNetworkIO::SetIndexes() {
  return Outcome(true).Run([&] { CreateIndexes(messenger); });
}

// ---- Codes

int TGisNetworkIO::getCode(std::string key, TTableWux* table, std::string condition) {
  return sqlUtils->OwnerIDExists(std::move(key), table, "Code", std::move(condition));
}

int TGisNetworkIO::getNodeCode(TGisNode* node) {
  if (node == nullptr) return 0;
  // Once nodes are written, each node carries its stored code; before that it is looked up by the
  // node's ID within the current network.
  if (nodesWritten != 0) return node->get_Code();
  return getCode(node->nodeid(), nodes, " And Network_Code = " + stringify(netCode));
}

int TGisNetworkIO::StoredNetworkCode(const std::string& name) {
  Tsql_stmt stmt(messenger);
  stmt.Prepare(netDb, "SELECT Code FROM " + networks->TableName() + " WHERE ID = ?");
  stmt.writeText(1, name);
  // The first matching row's code; 0 when no network has that name.
  return stmt.Step() ? stmt.Column_Int(0) : 0;
}
