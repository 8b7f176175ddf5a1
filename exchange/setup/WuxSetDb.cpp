/*
 * Decides, from the version stored in an application database, whether SetDb creates, upgrades or
 * just opens it. SetDb records the directory and path that every later step reads, and
 * VersionCheck turns getVersion_file's number into a case. Creation and upgrade both go through
 * UpdateDb: the updater rebuilds the file from the structure database, UpdateVersion writes the
 * new number, and UpdateNotify follows. The last check leaves versionUnread and fileVersion for
 * SetDb and Version_File to read.
 */
#include "WuxSetDb.h"

#include <sqlite3.h>

#include <ctime>
#include <utility>

#include "SqlError.h"
#include "StoreSql.h"
#include "TMessenger.h"
#include "TSqlUtils.h"
#include "Tdbfuncs.h"
#include "Tsql_stmt.h"
#include "TuiUtils.h"
#include "TwuxDb.h"

using wuxstore::Quoted;

WuxSetDb::WuxSetDb(std::string name, TUpdateDB* u) : updater(u), appName(std::move(name)) {}

std::string WuxSetDb::AppName() {
  return appName;
}

std::string WuxSetDb::DateField() {
  return std::string();
}

std::string WuxSetDb::UpdateWhereStr() {
  return std::string();
}

int WuxSetDb::getVersion_file() {
  // Cleared first, so a flag left by an earlier check cannot block this one; a missing file
  // returns -1 without the flag, which lets SetDb create it.
  versionUnread = false;
  if (!UiUtils()->FileExists(path)) return -1;
  TwuxDb db;
  if (db.OpenExisting(path, false) == 0) {
    versionUnread = true;
    return -1;
  }
  try {
    // With no version table the file reads as version 0, older than any positive Version(), so it
    // is upgraded.
    if (!wuxstore::HasTable(&db, VersionTable(), Messenger())) return 0;
    Tsql_stmt stmt(Messenger());
    stmt.Prepare(&db, "Select " + Quoted(VersionField()) + " From " + Quoted(VersionTable()));
    return stmt.Step() ? stmt.Column_Int(0) : 0;
  } catch (const TSqlError&) {
    versionUnread = true;
    return 0;
  }
}

int WuxSetDb::VersionCheck() {
  fileVersion = getVersion_file();
  if (fileVersion < 0) return -1;
  // Example with Version() 5: stored 3 gives 1, stored 7 gives 2, a file with no version table (0)
  // gives 1, and a missing file gives -1.
  if (fileVersion < Version()) return 1;
  if (fileVersion > Version()) return 2;
  return 0;
}

bool WuxSetDb::UpdateVersion() {
  TwuxDb db;
  if (db.OpenExisting(path, false) == 0) return false;
  TSqlUtils utils(Messenger());
  if (!utils.TableExists(&db, VersionTable())) return false;
  // The Update below changes existing rows only, so an empty version table must first get its row.
  if (!CheckVersionRec(&db)) return false;
  std::string sql = "Update " + Quoted(VersionTable()) + " Set " + Quoted(VersionField()) + " = " +
                    std::to_string(Version());
  if (!DateField().empty())
    sql += ", " + Quoted(DateField()) + " = " +
           std::to_string(static_cast<long long>(std::time(nullptr)));
  sql += UpdateWhereStr();
  try {
    wuxstore::Run(&db, sql, Messenger());
  } catch (const TSqlError&) {
    return false;
  }
  // sqlite3_changes counts the rows changed by this connection's last statement, so a where clause
  // that matches no row gives false.
  return sqlite3_changes(db.get_Db()) > 0;
}

bool WuxSetDb::CheckVersionRec(TwuxDb* db) {
  try {
    TSqlUtils(Messenger()).EnsureOneRec(db, VersionTable());
  } catch (const TSqlError&) {
    return false;
  }
  return true;
}

bool WuxSetDb::UpdateDb() {
  if (updater == nullptr) return false;
  if (!updater->UpdateFile(directory, FileStr())) return false;
  // The version is written only after the structure was rebuilt, so a failed rebuild keeps the old
  // number and the next SetDb tries again.
  if (!UpdateVersion()) return false;
  UpdateNotify();
  return true;
}

bool WuxSetDb::CreateDb() {
  return UpdateDb();
}

std::string WuxSetDb::getPathStr(std::string dir) {
  return UiUtils()->MakeFullPath(std::move(dir), FileStr());
}

TMessenger0* WuxSetDb::Messenger() {
  return &Messenger_Utils;
}

void WuxSetDb::UpdateNotify() {}

std::uint8_t WuxSetDb::SetDb(TwuxDb* db, std::string dir, bool create) {
  directory = std::move(dir);
  path = getPathStr(directory);
  const int check = VersionCheck();
  // A version that could not be read would pass for an old one, and the
  // upgrade would take a later file back to this program's layout.
  if (versionUnread) {
    UiMessage("Unable to use database:" + path, false);
    return 0;
  }
  switch (check) {
    case -1:
      if (!create) {
        UiMessage("Database not found:" + path, false);
        return 0;
      }
      if (!CreateDb()) {
        UiMessage("Could not create database: " + path, false);
        return 0;
      }
      break;
    case 1:
      if (!UiMessage_yes("Selected " + AppName() + " database will be upgraded to db v. " +
                             std::to_string(Version()),
                         true))
        return 0;
      if (!UpdateDb()) {
        UiMessage("Could not update database:" + path, false);
        return 0;
      }
      break;
    case 2:
      if (!UiMessage_yes(
              "Database version exceeds this app version: \n  " + path + "\nProceed anyway?",
              false))
        return 0;
      break;
    // Case 0, the current version, opens without asking.
    default:
      break;
  }
  const std::uint8_t opened = db->set_Db(path);
  if (opened == 0) {
    UiMessage("Unable to use database:" + path, false);
    return 0;
  }
  // A damaged schema would be read again, and fail, at every statement.
  if (!db->SchemaReadable()) {
    Messenger()->Message(db->ErrorMsg(), "");
    db->Close();
    UiMessage("Unable to use database:" + path, false);
    return 0;
  }
  return opened;
}

bool WuxSetDb::DbExists(std::string dir) {
  return UiUtils()->FileExists(getPathStr(std::move(dir)));
}

TUpdateDB* WuxSetDb::UpdateDB() {
  return updater;
}

int WuxSetDb::Version_File() {
  return fileVersion;
}
