#pragma once

#include <gtest/gtest.h>

#include <string>

#include "RecordingMessenger.h"
#include "StoreReader.h"
#include "TSqlUtils.h"
#include "TempDir.h"
#include "TestConnection.h"
#include "TwuxDb.h"

// A database file of the test's own in a temporary directory, open in a
// TwuxDb, with SQL utilities that report to a recording messenger.
class SqlFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(db.set_Db(path), 1); }

  // Runs set-up SQL on the connection under test.
  void Sql(const std::string& sql) { wuxtest::RunSql(db.get_Db(), sql); }
  // What the file holds, read through a connection of its own.
  wuxtest::StoreReader Reader() const { return wuxtest::StoreReader(path); }
  // Every row of a query on the file, as text per row ("a|b|c").
  std::vector<std::string> Rows(const std::string& sql) const {
    std::vector<std::string> rows;
    for (const wuxtest::SqlRow& row : Reader().rows(sql)) {
      std::string text;
      for (std::size_t i = 0; i < row.size(); ++i) {
        text += (i == 0 ? "" : "|") + (row[i].isNull() ? std::string("NULL") : row[i].text);
      }
      rows.push_back(text);
    }
    return rows;
  }

  wuxtest::TempDir dir;
  std::string path = dir.file("test.sqlite");
  TwuxDb db;
  wuxtest::RecordingMessenger messenger;
  TSqlUtils utils{&messenger};
};
