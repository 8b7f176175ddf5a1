/*
 * Checks that a store operation copes with a failing file access at each point where one can
 * happen. SweepFaults first runs the operation with ArmedFault given 0, taking the access and sync
 * counts from the VFS and the rows it leaves. It then reruns it from a fresh FaultRun, failing
 * access 1, 2 and so on, until a run sees no fault fire. Each failed run must report failure and
 * leave the file as it was, or else match the unfailed result. It must also leave no transaction
 * or statement open and succeed when run again. Files are compared as tables of text rows.
 */
#include "FaultSweep.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>

#include "FaultVfs.h"
#include "StoreReader.h"
#include "TestConnection.h"

namespace wuxtest {

namespace {

// A type letter keeps equal-looking values apart: integer 5 gives "i5", text "5" gives "t'5'", and
// a three-byte blob gives "b3:" followed by its bytes.
std::string ValueText(const SqlValue& value) {
  switch (value.type) {
    case SQLITE_NULL:
      return "NULL";
    case SQLITE_INTEGER:
      return "i" + std::to_string(value.integer);
    case SQLITE_FLOAT: {
      char text[32];
      std::snprintf(text, sizeof text, "r%.17g", value.real);
      return text;
    }
    case SQLITE_TEXT:
      return "t'" + value.text + "'";
    default:
      return "b" + std::to_string(value.text.size()) + ":" + value.text;
  }
}

std::string RowText(const SqlRow& row) {
  std::string text;
  for (const SqlValue& value : row) text += (text.empty() ? "" : "|") + ValueText(value);
  return text;
}

// The connection after a failed run: no transaction or savepoint, and no
// statement left prepared on it.
void ExpectConnectionClean(sqlite3* db) {
  // A null connection skips both checks.
  if (db == nullptr) return;
  EXPECT_NE(sqlite3_get_autocommit(db), 0) << "a transaction or savepoint was left open";
  EXPECT_EQ(sqlite3_next_stmt(db, nullptr), nullptr) << "a statement was left unfinalized";
}

// Keeps the VFS's disk syncs off for its life.
class NoDiskSyncs {
 public:
  NoDiskSyncs() : before(FaultVfs::Instance().DiskSyncs()) {
    FaultVfs::Instance().set_DiskSyncs(false);
  }
  NoDiskSyncs(const NoDiskSyncs&) = delete;
  NoDiskSyncs& operator=(const NoDiskSyncs&) = delete;
  ~NoDiskSyncs() { FaultVfs::Instance().set_DiskSyncs(before); }

 private:
  bool before;
};

// Changes the file through a connection of its own, so that every other
// connection reads its pages from the file again at its next transaction
// rather than from its cache: the operation then meets read failures
// wherever it reads.
void ColdCaches(const std::string& path) {
  // The new user_version is the current one plus one, a change to no table rows, so ReadFileRows
  // sees the same contents afterwards.
  const TestConnection connection(path, TestConnection::Mode::ReadWrite);
  const SqlValue version = StoreReader(path).value("PRAGMA user_version");
  connection.run("PRAGMA user_version = " + std::to_string(version.integer + 1));
}

}  // namespace

// Tables of expected come first, then those only in actual; only tables whose rows differ are
// printed, with "(no table)" for a missing side, so equal files give "".
std::string Differences(const FileRows& expected, const FileRows& actual) {
  std::string text;
  auto tableText = [](const FileRows& rows, const std::string& table) {
    std::string lines;
    auto found = rows.find(table);
    if (found == rows.end()) return std::string("    (no table)\n");
    for (const std::string& row : found->second) lines += "    " + row + "\n";
    return lines;
  };
  std::vector<std::string> tables;
  for (const auto& entry : expected) tables.push_back(entry.first);
  for (const auto& entry : actual)
    if (expected.count(entry.first) == 0) tables.push_back(entry.first);
  for (const std::string& table : tables) {
    auto a = expected.find(table);
    auto b = actual.find(table);
    if (a != expected.end() && b != actual.end() && a->second == b->second) continue;
    text += table + ": expected\n" + tableText(expected, table) + "  found\n" +
            tableText(actual, table);
  }
  return text;
}

// Rows are read in a fixed order (sqlite_master by type and name, each table not prefixed
// "sqlite_" by rowid), so equal contents always give equal FileRows.
FileRows ReadFileRows(const std::string& path) {
  StoreReader reader(path);
  FileRows rows;
  std::vector<std::string> tables;
  for (const SqlRow& row :
       reader.rows("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name")) {
    rows["sqlite_master"].push_back(RowText(row));
    if (row[0].text == "table" && row[1].text.rfind("sqlite_", 0) != 0)
      tables.push_back(row[1].text);
  }
  for (const std::string& table : tables) {
    std::vector<std::string>& texts = rows[table];
    for (const SqlRow& row : reader.rows("SELECT * FROM " + QuotedName(table) + " ORDER BY rowid"))
      texts.push_back(RowText(row));
  }
  return rows;
}

void FaultRun::ExpectUndone(const FileRows& before, const FileRows&) {
  EXPECT_EQ(Differences(before, Rows()), "") << "the failed operation changed the file";
}

SweepCount SweepFaults(const FaultRunMaker& make, unsigned kinds, int code, int limit) {
  const FaultVfsDefault faultDefault;
  FaultVfs& vfs = FaultVfs::Instance();
  const NoDiskSyncs fast;
  SweepCount result;
  FileRows after;
  {
    // ColdCaches runs before the counting run as well, so its count includes the file reads each
    // later run makes too.
    std::unique_ptr<FaultRun> run = make();
    ColdCaches(run->Path());
    bool ok;
    {
      ArmedFault counting(kinds, 0, code);
      ok = run->Run();
    }
    ok = run->Succeeded(ok);
    result.accesses = vfs.Count();
    result.syncs = vfs.SyncCount();
    if (!ok) {
      ADD_FAILURE() << "the operation fails with nothing failing";
      return result;
    }
    after = run->Rows();
  }
  if (result.accesses > limit) {
    ADD_FAILURE() << "the operation makes " << result.accesses
                  << " accesses, more than the sweep's bound of " << limit
                  << ": give it less data rather than sweep part of it";
    return result;
  }
  // Running to limit + 1 lets a run whose failing access lies past the last one it makes see Fired
  // false and end the sweep; with 40 accesses on an unchanging path, run 41 returns.
  for (int n = 1; n <= limit + 1; ++n) {
    SCOPED_TRACE("access " + std::to_string(n) + " of " + std::to_string(result.accesses) +
                 " failing");
    std::unique_ptr<FaultRun> run = make();
    ColdCaches(run->Path());
    const FileRows before = run->Rows();
    bool ok;
    {
      ArmedFault failing(kinds, n, code);
      ok = run->Run();
    }
    ok = run->Succeeded(ok);
    if (!vfs.Fired()) {
      EXPECT_TRUE(ok) << "the operation failed with nothing failing";
      EXPECT_EQ(Differences(after, run->Rows()), "");
      return result;
    }
    ++result.failedRuns;
    // A failure the operation rightly got past (a lookup that read "not
    // there" and a write that then made the same rows) is no fault.
    if (ok && run->Rows() == after) {
      ++result.recovered;
      ExpectConnectionClean(run->Connection());
      if (::testing::Test::HasFailure()) return result;
      continue;
    }
    EXPECT_FALSE(ok) << "success reported on failure";
    run->ExpectUndone(before, after);
    ExpectConnectionClean(run->Connection());
    // No fault is armed any more, so this rerun uses the same FaultRun, and the connection the
    // failure left behind, under normal access.
    const bool again = run->Succeeded(run->Run());
    EXPECT_TRUE(again) << "the operation fails when run again after the failure";
    if (again) {
      EXPECT_EQ(Differences(after, run->Rows()), "") << "run again, the operation wrote otherwise";
    }
    if (::testing::Test::HasFailure()) return result;
  }
  ADD_FAILURE() << "no run succeeded within " << limit << " failing accesses";
  return result;
}

}  // namespace wuxtest
