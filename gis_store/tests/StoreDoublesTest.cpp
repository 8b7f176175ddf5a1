// The gis_store test doubles on real files: structure copies, the reader on
// its own connection, and each failure injector (the fault VFS too) making
// a store-like write fail with the SQLite result it promises while the file
// stays as before.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FaultVfs.h"
#include "StoreFailures.h"
#include "StoreReader.h"
#include "StructureFiles.h"
#include "TempDir.h"

namespace {

using wuxtest::SqlParam;
using wuxtest::SqlRow;
using wuxtest::SqlValue;
using wuxtest::StoreReader;
using wuxtest::TestConnection;

constexpr auto kReadWrite = TestConnection::Mode::ReadWrite;

// Runs one statement with bound values on db: SQLITE_DONE when it ran,
// else SQLite's extended result of the failure.
int Exec(sqlite3* db, const std::string& sql, const std::vector<SqlParam>& params = {}) {
  sqlite3_stmt* statement = nullptr;
  int result = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  for (std::size_t i = 0; result == SQLITE_OK && i < params.size(); ++i) {
    result = params[i].bind(statement, static_cast<int>(i) + 1);
  }
  if (result == SQLITE_OK) result = sqlite3_step(statement);
  if (result == SQLITE_ROW || result == SQLITE_DONE)
    result = SQLITE_DONE;
  else
    result = sqlite3_extended_errcode(db);
  sqlite3_finalize(statement);
  return result;
}

// Inserts point groups 1 to count into PtOwner in the savepoint "write", as
// a store writes a group; on the first failure rolls back to the savepoint
// and releases it. SQLITE_DONE when every row went in, else the extended
// result of the failure.
int WriteGroups(sqlite3* db, int count) {
  const int start = Exec(db, "SAVEPOINT write");
  if (start != SQLITE_DONE) return start;
  const std::string description(100, 'd');
  int result = SQLITE_DONE;
  for (int code = 1; code <= count && result == SQLITE_DONE; ++code) {
    result = Exec(db, "INSERT INTO PtOwner VALUES (?,?,?,?,?,?)",
                  {"group" + std::to_string(code), code, description, -16777216, "", ""});
  }
  if (result != SQLITE_DONE) Exec(db, "ROLLBACK TO write");
  Exec(db, "RELEASE write");
  return result;
}

class StoreFile : public ::testing::Test {
 protected:
  StoreFile() : path(wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure)) {}

  std::vector<SqlRow> Groups() const {
    return StoreReader(path).rows("SELECT * FROM PtOwner ORDER BY rowid");
  }

  wuxtest::TempDir dir;
  const std::string path;
};

TEST_F(StoreFile, CopyIsAWritableFileOfItsOwnInTheTemporaryDirectory) {
  EXPECT_EQ(std::filesystem::path(path).parent_path(), dir.path());
  EXPECT_EQ(std::filesystem::path(path).filename(), "WuxGIS_Data.sqlite");
  TestConnection store(path, kReadWrite);
  EXPECT_EQ(WriteGroups(store.handle(), 3), SQLITE_DONE);
  EXPECT_EQ(Groups().size(), 3u);
  // The built structure database is left as it was.
  const std::string original = wuxtest::StructureFile(wuxtest::kGisStructure);
  EXPECT_EQ(StoreReader(original).count("SELECT * FROM PtOwner"), 0u);
}

TEST_F(StoreFile, ReaderNeitherCreatesAMissingFileNorWritesThroughItsConnection) {
  const std::string missing = dir.file("missing.sqlite");
  EXPECT_THROW(StoreReader{missing}, std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(missing));
  const StoreReader reader(path);
  EXPECT_THROW(reader.rows("INSERT INTO PtOwner (ID) VALUES ('x')"), std::runtime_error);
  EXPECT_THROW(reader.rows("SELECT * FROM NoSuchTable"), std::runtime_error);
  EXPECT_THROW(reader.rows("SELECT * FROM PtOwner WHERE ID = ?"), std::invalid_argument);
  EXPECT_THROW(reader.value("SELECT * FROM PtOwner"), std::runtime_error);
  EXPECT_EQ(reader.count("SELECT * FROM PtOwner"), 0u);
}

TEST_F(StoreFile, ReaderSeesWhatIsCommittedNotWhatAnotherConnectionHoldsOpen) {
  TestConnection store(path, kReadWrite);
  const StoreReader reader(path);
  store.run("BEGIN; INSERT INTO PtOwner (ID, Code) VALUES ('a', 1)");
  EXPECT_EQ(reader.count("SELECT * FROM PtOwner"), 0u);
  store.run("COMMIT");
  EXPECT_EQ(reader.count("SELECT * FROM PtOwner"), 1u);
}

// Values a store must keep literally, stored through bound parameters and
// read back byte for byte with their storage class.
TEST_F(StoreFile, ReaderGivesEveryValueBackByteForByteWithItsStorageClass) {
  struct Case {
    SqlParam stored;
    SqlValue read;
  };
  const std::string zeroByte("a\0b", 3);
  const Case cases[] = {
      {"it's", {SQLITE_TEXT, 0, 0, "it's"}},
      {"50% of _all_", {SQLITE_TEXT, 0, 0, "50% of _all_"}},
      {"x'; DROP TABLE PtOwner; --", {SQLITE_TEXT, 0, 0, "x'; DROP TABLE PtOwner; --"}},
      {"SELECT * FROM PtData", {SQLITE_TEXT, 0, 0, "SELECT * FROM PtData"}},
      {"Z\xC3\xBCrich \"quoted\"", {SQLITE_TEXT, 0, 0, "Z\xC3\xBCrich \"quoted\""}},
      {zeroByte, {SQLITE_TEXT, 0, 0, zeroByte}},
      {"", {SQLITE_TEXT, 0, 0, ""}},
      {nullptr, {}},
  };
  TestConnection store(path, kReadWrite);
  int code = 1;
  for (const Case& c : cases) {
    ASSERT_EQ(
        Exec(store.handle(), "INSERT INTO PtOwner (Code, ID) VALUES (?, ?)", {code++, c.stored}),
        SQLITE_DONE);
  }
  const StoreReader reader(path);
  code = 1;
  for (const Case& c : cases) {
    EXPECT_EQ(reader.value("SELECT ID FROM PtOwner WHERE Code = ?", {code++}), c.read);
  }
  // Found by a bound value, never by the text of the SQL.
  EXPECT_EQ(
      reader.value("SELECT Code FROM PtOwner WHERE ID = ?", {"x'; DROP TABLE PtOwner; --"}).integer,
      3);
}

TEST_F(StoreFile, ReaderReportsNumbersBlobsAndColumnAffinity) {
  TestConnection store(path, kReadWrite);
  const std::string bytes("\x00\xFF\x7F", 3);
  sqlite3_stmt* insert = nullptr;
  store.run("CREATE TABLE Test (i integer, r real, t text, b blob)");
  ASSERT_EQ(sqlite3_prepare_v2(store.handle(), "INSERT INTO Test VALUES (?, ?, ?, ?)", -1, &insert,
                               nullptr),
            SQLITE_OK);
  // A text meeting an integer column becomes the integer, as a quoted
  // literal would.
  SqlParam("42").bind(insert, 1);
  SqlParam(-0.5).bind(insert, 2);
  SqlParam(9007199254740993LL).bind(insert, 3);
  sqlite3_bind_blob(insert, 4, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
  sqlite3_finalize(insert);

  const SqlRow row = StoreReader(path).rows("SELECT i, r, t, b FROM Test").at(0);
  EXPECT_EQ(row.at(0).type, SQLITE_INTEGER);
  EXPECT_EQ(row.at(0).integer, 42);
  EXPECT_EQ(row.at(1).type, SQLITE_FLOAT);
  EXPECT_EQ(row.at(1).real, -0.5);
  EXPECT_EQ(row.at(1).text, "-0.5");
  EXPECT_EQ(row.at(2), (SqlValue{SQLITE_TEXT, 0, 0, "9007199254740993"}));
  EXPECT_EQ(row.at(3), (SqlValue{SQLITE_BLOB, 0, 0, bytes}));
}

// One injected failure: set up on the file or on the store's connection,
// then the store's write fails with the result it names.
struct Injection {
  const char* name;
  std::function<std::unique_ptr<wuxtest::ExclusiveLock>(const std::string& path, sqlite3* store)>
      inject;
  int result;  // SQLite's extended result of the failed write
};

void PrintTo(const Injection& injection, std::ostream* os) {
  *os << injection.name;
}

const Injection kInjections[] = {
    {"RaisingTrigger",
     [](const std::string& path, sqlite3*) {
       wuxtest::RaiseOnInsert(path, "PtOwner", 3);
       return nullptr;
     },
     SQLITE_CONSTRAINT_TRIGGER},
    {"UniqueIndex",
     [](const std::string& path, sqlite3*) {
       wuxtest::AddUniqueIndex(path, "PtOwner", {"Code"});
       return nullptr;
     },
     SQLITE_CONSTRAINT_UNIQUE},
    {"QueryOnly",
     [](const std::string&, sqlite3* store) {
       wuxtest::SetQueryOnly(store, true);
       return nullptr;
     },
     SQLITE_READONLY},
    {"FullFile",
     [](const std::string&, sqlite3* store) {
       wuxtest::MakeFileFull(store);
       return nullptr;
     },
     SQLITE_FULL},
    {"ExclusiveLockElsewhere",
     [](const std::string& path, sqlite3*) {
       return std::make_unique<wuxtest::ExclusiveLock>(path);
     },
     SQLITE_BUSY},
};

class InjectedFailure : public StoreFile, public ::testing::WithParamInterface<Injection> {};

TEST_P(InjectedFailure, FailsTheWriteWithItsResultAndTheFileStaysAsBefore) {
  TestConnection store(path, kReadWrite);
  // A stored group 1, so that the unique index refuses the write's first row.
  ASSERT_EQ(WriteGroups(store.handle(), 1), SQLITE_DONE);
  const std::vector<SqlRow> before = Groups();
  ASSERT_EQ(before.size(), 1u);

  const auto lock = GetParam().inject(path, store.handle());
  // Enough rows to need new pages: a full file takes a small write.
  EXPECT_EQ(WriteGroups(store.handle(), 200), GetParam().result);
  EXPECT_TRUE(sqlite3_get_autocommit(store.handle()));
  if (lock) lock->release();
  EXPECT_EQ(Groups(), before);
}

INSTANTIATE_TEST_SUITE_P(EachInjector, InjectedFailure, ::testing::ValuesIn(kInjections),
                         [](const ::testing::TestParamInfo<Injection>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(StoreFile, RaisingTriggerFailsTheNthInsertAndEveryLaterOneWithItsMessage) {
  TestConnection store(path, kReadWrite);
  wuxtest::RaiseOnInsert(path, "PtOwner", 3);
  EXPECT_EQ(WriteGroups(store.handle(), 5), SQLITE_CONSTRAINT_TRIGGER);
  EXPECT_TRUE(Groups().empty());
  // The rolled-back rows do not count: two rows go in again, then the
  // third fails, and so does the one after it.
  EXPECT_EQ(WriteGroups(store.handle(), 2), SQLITE_DONE);
  for (int code : {3, 4}) {
    EXPECT_EQ(Exec(store.handle(), "INSERT INTO PtOwner (Code) VALUES (?)", {code}),
              SQLITE_CONSTRAINT_TRIGGER);
    EXPECT_STREQ(sqlite3_errmsg(store.handle()), wuxtest::kInjectedFailure);
  }
  EXPECT_EQ(Groups().size(), 2u);
}

TEST_F(StoreFile, ConnectionInjectorsEndAndTheWriteGoesThrough) {
  TestConnection store(path, kReadWrite);
  wuxtest::SetQueryOnly(store.handle(), true);
  ASSERT_EQ(WriteGroups(store.handle(), 1), SQLITE_READONLY);
  wuxtest::SetQueryOnly(store.handle(), false);
  EXPECT_EQ(WriteGroups(store.handle(), 1), SQLITE_DONE);

  wuxtest::ExclusiveLock lock(path);
  EXPECT_THROW(StoreReader(path).count("SELECT * FROM PtOwner"), std::runtime_error);
  lock.release();
  EXPECT_EQ(StoreReader(path).count("SELECT * FROM PtOwner"), 1u);
}

TEST_F(StoreFile, RefusingConnectionsRefuseTheActionOnceArmedOnConnectionsOpenedMeanwhile) {
  TestConnection before(path, kReadWrite);
  auto refusal = std::make_unique<wuxtest::RefusingConnections>(
      wuxtest::RefusingConnections::Rule{{SQLITE_UPDATE, "PtOwner"}, {SQLITE_INSERT, "ptowner"}});
  EXPECT_THROW(wuxtest::RefusingConnections({{SQLITE_UPDATE, "PtOwner"}, {}}), std::logic_error);
  TestConnection store(path, kReadWrite);
  const std::string update = "UPDATE PtOwner SET Code = Code + 1";

  EXPECT_EQ(Exec(store.handle(), update), SQLITE_DONE);
  EXPECT_EQ(Exec(store.handle(), "INSERT INTO PtOwner (Code) VALUES (1)"), SQLITE_DONE);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Exec(store.handle(), update), SQLITE_AUTH);
    EXPECT_EQ(Exec(before.handle(), update), SQLITE_DONE);
  }
  refusal.reset();
  EXPECT_EQ(Exec(store.handle(), update), SQLITE_DONE);
  EXPECT_EQ(StoreReader(path).rows("SELECT Code FROM PtOwner")[0][0].integer, 4);
}

TEST_F(StoreFile, UniqueIndexRefusesRowsThatAlreadyRepeat) {
  TestConnection store(path, kReadWrite);
  store.run("INSERT INTO PtOwner (ID, Code) VALUES ('a', 1), ('b', 1)");
  EXPECT_THROW(wuxtest::AddUniqueIndex(path, "PtOwner", {"Code"}), std::runtime_error);
  wuxtest::AddUniqueIndex(path, "PtOwner", {"ID", "Code"});
  EXPECT_EQ(Exec(store.handle(), "INSERT INTO PtOwner (ID, Code) VALUES ('a', 2)"), SQLITE_DONE);
  EXPECT_EQ(Exec(store.handle(), "INSERT INTO PtOwner (ID, Code) VALUES ('a', 1)"),
            SQLITE_CONSTRAINT_UNIQUE);
}

// Inserts groups 1 to 40 into PtOwner in one transaction, as a store
// writes several pages' worth; rolls back on the first failure.
// SQLITE_DONE when all went in, else the extended result of the failure.
int WriteInOneTransaction(sqlite3* db) {
  int result = Exec(db, "BEGIN");
  const std::string description(100, 'd');
  for (int code = 1; code <= 40 && result == SQLITE_DONE; ++code) {
    result = Exec(db, "INSERT INTO PtOwner VALUES (?,?,?,?,?,?)",
                  {"group" + std::to_string(code), code, description, 0, "", ""});
  }
  if (result == SQLITE_DONE) result = Exec(db, "COMMIT");
  if (result != SQLITE_DONE && sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK");
  return result;
}

struct VfsCase {
  const char* name;
  unsigned kinds;
  int code;
  int expected;
};

void PrintTo(const VfsCase& c, std::ostream* os) {
  *os << c.name;
}

class FaultVfsFailure : public StoreFile, public ::testing::WithParamInterface<VfsCase> {
 protected:
  // The default before the test's connections open.
  const wuxtest::FaultVfsDefault faultDefault;
  wuxtest::FaultVfs& vfs = wuxtest::FaultVfs::Instance();
};

TEST_P(FaultVfsFailure, FailsTheFirstAccessOfItsKindsOnceWithItsResult) {
  TestConnection store(path, kReadWrite);
  {
    const wuxtest::ArmedFault fault(GetParam().kinds, 1, GetParam().code);
    EXPECT_EQ(WriteInOneTransaction(store.handle()), GetParam().expected);
    EXPECT_TRUE(vfs.Fired());
    EXPECT_NE(sqlite3_get_autocommit(store.handle()), 0);
    EXPECT_TRUE(Groups().empty());
    // Only that one access fails: still armed, the write goes through.
    EXPECT_EQ(WriteInOneTransaction(store.handle()), SQLITE_DONE);
  }
  EXPECT_EQ(Groups().size(), 40u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FaultVfsFailure,
    ::testing::Values(VfsCase{"Read", wuxtest::kFaultRead, SQLITE_IOERR, SQLITE_IOERR_READ},
                      VfsCase{"Write", wuxtest::kFaultWrite, SQLITE_IOERR, SQLITE_IOERR_WRITE},
                      VfsCase{"Sync", wuxtest::kFaultSync, SQLITE_IOERR, SQLITE_IOERR_FSYNC},
                      VfsCase{"FullDisk", wuxtest::kFaultWrite, SQLITE_FULL, SQLITE_FULL}),
    [](const ::testing::TestParamInfo<VfsCase>& info) { return std::string(info.param.name); });

TEST_F(StoreFile, FaultVfsCountsTheArmedKindsOnlyAndNothingWhenDisarmed) {
  const wuxtest::FaultVfsDefault faultDefault;
  wuxtest::FaultVfs& vfs = wuxtest::FaultVfs::Instance();
  TestConnection store(path, kReadWrite);
  int writesAndSyncs = 0;
  {
    const wuxtest::ArmedFault counting(wuxtest::kFaultWrite | wuxtest::kFaultSync, 0, SQLITE_IOERR);
    ASSERT_EQ(WriteInOneTransaction(store.handle()), SQLITE_DONE);
    writesAndSyncs = vfs.Count();
    EXPECT_GT(vfs.SyncCount(), 0);
    EXPECT_GT(writesAndSyncs, vfs.SyncCount());
    EXPECT_FALSE(vfs.Fired());
  }
  EXPECT_THROW(wuxtest::FaultVfs::Instance().Arm(wuxtest::kFaultWrite, 1, SQLITE_BUSY),
               std::invalid_argument);
  // Disarmed, nothing is counted or failed.
  store.run("DELETE FROM PtOwner");
  EXPECT_EQ(vfs.Count(), writesAndSyncs);
  EXPECT_EQ(Groups().size(), 0u);
}

}  // namespace
