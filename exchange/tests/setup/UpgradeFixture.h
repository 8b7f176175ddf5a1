#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RecordingMessenger.h"
#include "ScriptedUiUtils.h"
#include "SqlError.h"
#include "StoreFailures.h"
#include "StoreReader.h"
#include "TSqlUtils.h"
#include "Tdbfuncs.h"
#include "TempDir.h"
#include "TestConnection.h"
#include "TwuxDb.h"
#include "WuxSetDb.h"

namespace upgradetest {

constexpr int kVersion = 5;

// An application database "App.sqlite" of version 5 in "Version", counting
// the notifications of a create or upgrade.
class TestSetDb final : public WuxSetDb {
 public:
  using WuxSetDb::WuxSetDb;

  int Version() override { return kVersion; }
  std::string VersionTable() override { return "Version"; }
  std::string VersionField() override { return "Db_Version"; }
  std::string FileStr() override { return "App.sqlite"; }
  std::string DateField() override { return "Date"; }
  void UpdateNotify() override { ++notified; }

  int notified = 0;
};

// Creates the file and runs the statements on it.
inline void MakeDb(const std::string& path, const std::vector<std::string>& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  for (const std::string& sql : statements) wuxtest::RunSql(db, sql);
  sqlite3_close(db);
}

// Fails the copy of one table after its rows have gone in: the drop of the
// table holding the old rows, which follows the copy, is refused.
inline wuxtest::RefusingConnections::Rule FailingCopy(const std::string& table) {
  return {{SQLITE_DROP_TABLE, "tempcopy"}, {SQLITE_INSERT, table}};
}

// Fails the first write of the table's rebuild: its rename is refused.
inline wuxtest::RefusingConnections::Rule RefusedRename(const std::string& table) {
  return {{SQLITE_ALTER_TABLE, table}, {}};
}

// A structure directory and a target directory of a test's own, the user
// interface scripted, the functions reporting to a recording messenger.
class UpgradeTest : public ::testing::Test {
 protected:
  UpgradeTest() {
    std::filesystem::create_directory(structDir());
    std::filesystem::create_directory(targetDir());
  }

  std::string structDir() const { return dir.file("structure"); }
  std::string targetDir() const { return dir.file("data"); }
  std::string structPath(const std::string& file = "App.sqlite") const {
    return structDir() + "/" + file;
  }
  std::string targetPath(const std::string& file = "App.sqlite") const {
    return targetDir() + "/" + file;
  }

  // The stored CREATE statement of the table; "" when none.
  static std::string CreateSql(const std::string& path, const std::string& table) {
    wuxtest::StoreReader reader(path);
    const auto rows =
        reader.rows("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {table});
    return rows.empty() ? std::string() : rows[0][0].text;
  }

  static std::vector<std::string> Tables(const std::string& path) {
    wuxtest::StoreReader reader(path);
    std::vector<std::string> names;
    for (const auto& row :
         reader.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
      names.push_back(row[0].text);
    return names;
  }

  wuxtest::TempDir dir;
  wuxtest::ScriptedUiUtils ui;
  wuxtest::RecordingMessenger messenger;
  TSqlUtils utils{&messenger};
};

}  // namespace upgradetest
