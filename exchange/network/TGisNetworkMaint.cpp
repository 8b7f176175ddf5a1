// Deleting stored networks, their names, descriptions and versions, single
// fields, and the clean-up of rows no network owns.

#include <string>
#include <utility>

#include "StoreSql.h"
#include "TGisNetworkIO.h"
#include "TGisNetworkIOInternal.h"
#include "TSqlUtils.h"
#include "TTableWux.h"
#include "Tsql_stmt.h"
#include "TuiUtils.h"
#include "TwuxDb.h"

// ---- Deleting networks

void TGisNetworkIO::DeleteNetworkRows(int code, bool withOptions) {
  sqlUtils->DeleteCodedData(nodes, "Network_Code", code, "");
  sqlUtils->DeleteCodedData(netLines, "Network_Code", code, "");
  sqlUtils->DeleteCodedData(networks, "Code", code, "");
  sqlUtils->DeleteCodedData(layers, "Network_Code", code, "");
  sqlUtils->DeleteCodedData(pts, "Network_Code", code, "");
  if (withOptions) sqlUtils->DeleteCodedData(options, "Network_Code", code, "");
}

void TGisNetworkIO::DeleteNetworkData(std::string name) {
  // Looks the code up by name and keeps it as the current network code, so later calls see it. A
  // name with no stored network gives 0, and then nothing is deleted.
  Outcome(true).Write("deletenet", [&] {
    set_NetCode(StoredNetworkCode(name));
    // Passing true takes the network's option rows with it.
    if (netCode != 0) DeleteNetworkRows(netCode, true);
  });
}

// ---- Names, descriptions, versions

bool TGisNetworkIO::NetworkNameExists(std::string name) {
  // With the database not open every name counts as free.
  if (!netDb->DbOk()) return false;
  return sqlUtils->OwnerIDExists(std::move(name), networks, "Code", "") != 0;
}

std::string TGisNetworkIO::promptNetworkName(std::string suggestion) {
  // Answers "" when the database is not open, when the user enters nothing, or when an existing
  // name is entered twice in a row. Otherwise it answers the first name not yet stored.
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
    // Only the last refused answer is remembered. Entering A, B, A asks again each time, while A,
    // A gives up on the second A.
    UiUtils()->MessageBox_ok("Name already exists", "Error", false);
    refused = answer;
    anyRefused = true;
  }
}

void TGisNetworkIO::FillNetworkList() {
  Tsql_stmt2 stmt(netDb, messenger);
  // NetworkNames is filled from the ID column of the networks table.
  stmt.Sql = sqlUtils->SetFillSql("ID", networks->TableName(), "");
  sqlUtils->FillStringVector(stmt, &NetworkNames, true);
}

std::string TGisNetworkIO::getDescription(std::string name) {
  // Answers "" when no row has the name or the read fails. The failure is reported by the
  // statement but not counted.
  return wuxnet::Unnoted(netDb, messenger).Read(std::string(), [&] {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(netDb, "SELECT Description FROM " + networks->TableName() + " WHERE ID = ?");
    stmt.writeText(1, name);
    return stmt.Step() ? stmt.Column_Text(0) : std::string();
  });
}

std::string TGisNetworkIO::ProjectionDestination() {
  // get_StringField answers "" on a failure of its own.
  return wuxnet::Unnoted(netDb, messenger).Read(std::string(), [&] {
    // The row of the current code is tried first. With no current code, or no row for it, the
    // answer comes from get_StringField.
    if (netCode != 0) {
      Tsql_stmt stmt(messenger);
      stmt.Prepare(
          netDb, "Select Projection_Destination From " + networks->TableName() + " Where Code = ?");
      stmt.Write_Int(1, netCode);
      if (stmt.Step()) return stmt.Column_Text(0);
    }
    return sqlUtils->get_StringField(networks, "Projection_Destination", "");
  });
}

int TGisNetworkIO::getVersion_file(std::string path) {
  // Opens the file in a database of its own, apart from netDb. It answers -1 when the file cannot
  // be opened, 0 when there is no version table or no row, and otherwise the Db_Version of the
  // first row.
  TwuxDb db;
  if (db.OpenExisting(std::move(path), false) == 0) return -1;
  if (!sqlUtils->TableExists(&db, version->TableName())) return 0;
  return Outcome(true).Read(0, [&] {
    Tsql_stmt stmt(messenger);
    stmt.Prepare(&db, "Select Db_Version From " + version->TableName());
    return stmt.Step() ? stmt.Column_Int(0) : 0;
  });
}

// ---- Fields

void TGisNetworkIO::UpdateField(TTableWux* table, std::string key, std::string field,
                                std::string value) {
  // The table and field names are quoted or checked, and the key is bound. The value, though, is
  // pasted into the statement as written, so a text value must arrive as an SQL literal.
  if (table == nullptr) return;
  Outcome(true).Run([&] {
    TwuxDb* db = table->get_Db();
    const std::string name = table->TableName();
    Tsql_stmt stmt(messenger);
    stmt.Prepare(db, "Update " + wuxstore::Quoted(name) + " Set " +
                         wuxstore::CheckedField(db, name, field, messenger) + " = " + value +
                         " Where " +
                         wuxstore::CheckedField(db, name, table->KeyField(), messenger) + " = ?");
    stmt.writeText(1, key);
    stmt.Step();
  });
}

// ---- Maintenance

void TGisNetworkIO::DeleteOrphans() {
  Outcome(true).Write("deleteorphans", [&] {
    // For each of the five tables, removes the rows whose Network_Code matches the Code of no row
    // in networks.
    for (TTableWux* table : {nodes, netLines, pts, layers, options}) {
      wuxstore::Run(netDb,
                    sqlUtils->FindOrphans_OneTable("Delete", table->TableName(), "Network_Code",
                                                   networks->TableName(), "Code", ""),
                    messenger);
    }
  });
}

void TGisNetworkIO::Compress() {
  // Orphans go first so that the vacuum can reclaim their space. A failed vacuum is recorded
  // through Failed(true).
  DeleteOrphans();
  if (!sqlUtils->Vacuum_db(netDb)) Failed(true);
}
