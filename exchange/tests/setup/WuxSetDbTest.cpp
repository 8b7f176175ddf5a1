/*
 * Tests how TestSetDb's SetDb opens, creates or upgrades "App.sqlite" in the target directory
 * against the structure file in the structure directory. Each test builds files with MakeDb or
 * MakeOld, queues yes/no answers on the scripted interface, then calls SetDb. It checks the return
 * value (0 when nothing is opened), the messages and questions shown, in order, and the Version
 * row and table layouts left on disk. The fixture's updater reads the structure directory;
 * noUpdater has an empty one.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "UpgradeFixture.h"

namespace upgradetest {
namespace {

using Kind = wuxtest::ScriptedUiUtils::Kind;

// A database object that cannot open anything.
class RefusingDb : public TwuxDb {
 public:
  // Always reports the open as failed, so SetDb reaches its "Unable to use database" branch after
  // the version checks pass.
  std::uint8_t set_Db(std::string) override { return 0; }
};

// Data has Extra, which MakeOld's files lack, so an upgrade shows up as an Extra column holding
// NULL in the copied rows.
const std::vector<std::string> kStructure = {
    "CREATE TABLE Data (Code integer, Name text, Extra real)",
    "CREATE TABLE Version (Db_Version integer, Date integer)"};

class SetDbTest : public UpgradeTest {
 protected:
  // Runs before every test, so the structure file always exists unless a case replaces it.
  SetDbTest() { MakeDb(structPath(), kStructure); }

  // An old file: Data without Extra, the version given (none: no row).
  void MakeOld(int version) {
    MakeDb(targetPath(), {"CREATE TABLE Data (Code integer, Name text)",
                          "CREATE TABLE Version (Db_Version integer, Date integer)",
                          "INSERT INTO Data VALUES (1, 'a'), (2, NULL)"});
    // Any negative version leaves Version without a row; callers pass -1 for "table present, no
    // row".
    if (version >= 0)
      wuxtest::TestConnection(targetPath(), wuxtest::TestConnection::Mode::ReadWrite)
          .run("INSERT INTO Version VALUES (" + std::to_string(version) + ", 0)");
  }

  // What the user was shown and asked, in order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const auto& record : ui.records())
      shown.push_back((record.kind == Kind::YesNo ? "? " : "! ") + record.text);
    return shown;
  }

  std::vector<wuxtest::SqlRow> VersionRows() const {
    return wuxtest::StoreReader(targetPath()).rows("SELECT Db_Version, Date FROM Version");
  }

  // The Date column must fall between `before` and now in seconds, so SetDb stamps the current
  // time when it writes the version.
  void ExpectVersionWritten(std::time_t before) const {
    const auto rows = VersionRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].integer, kVersion);
    EXPECT_GE(rows[0][1].integer, static_cast<long long>(before));
    EXPECT_LE(rows[0][1].integer, static_cast<long long>(std::time(nullptr)));
  }

  std::string upgradeQuestion() const {
    return "? Selected App database will be upgraded to db v. 5";
  }

  // Declared before updater and noUpdater, which take its address; setDb in turn needs updater, so
  // this member order must stay.
  Tdbfuncs funcs{&utils, &messenger};
  TUpdateDB updater{&funcs, structDir()};
  TUpdateDB noUpdater{&funcs, ""};
  TestSetDb setDb{"App", &updater};
  TwuxDb db;
};

TEST_F(SetDbTest, MissingFileWithoutCreate) {
  EXPECT_EQ(setDb.SetDb(&db, targetDir(), false), 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{"! Database not found:" + targetPath()});
  EXPECT_EQ(ui.records()[0].caption, "Message");
  EXPECT_FALSE(std::filesystem::exists(targetPath()));
  // -1 means no file was found to read a version from.
  EXPECT_EQ(setDb.Version_File(), -1);
  EXPECT_FALSE(db.DbOk());
}

TEST_F(SetDbTest, MissingFileCreatedWithItsVersion) {
  const std::time_t before = std::time(nullptr);
  EXPECT_EQ(setDb.SetDb(&db, targetDir(), true), 1);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(db.get_Path(), targetPath());
  EXPECT_EQ(Tables(targetPath()), (std::vector<std::string>{"Data", "Version"}));
  ExpectVersionWritten(before);
  EXPECT_EQ(setDb.notified, 1);
  EXPECT_EQ(setDb.Path(), targetPath());
  EXPECT_EQ(setDb.Directory(), targetDir());
}

TEST_F(SetDbTest, CreateOrUpgradeFailures) {
  struct Case {
    const char* name;
    // -1 builds a file whose Version table is empty; any value from -1 up goes to MakeOld.
    int oldVersion;  // -2: no file
    bool useUpdater;
    // When set, the structure file is rebuilt with only Data, so nothing with a Version table can
    // be created from it.
    const char* structure;  // replaces the structure's Version table
    std::vector<std::string> shown;
  };
  const std::string path = targetPath();
  const std::vector<Case> cases = {
      {"no updater, missing", -2, false, nullptr, {"! Could not create database: " + path}},
      {"no updater, old",
       3,
       false,
       nullptr,
       {upgradeQuestion(), "! Could not update database:" + path}},
      {"no version table in the structure",
       -2,
       true,
       "Version",
       {"! Could not create database: " + path}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.clear();
    std::filesystem::remove(path);
    if (c.structure != nullptr) {
      std::filesystem::remove(structPath());
      // The structure is not restored afterwards, so this case must stay last in the list.
      MakeDb(structPath(), {kStructure[0]});
    }
    if (c.oldVersion >= -1) MakeOld(c.oldVersion);
    // Only the "old" case asks a question; the other cases leave this answer unused, and ui.clear
    // drops it at the next case.
    ui.QueueYesNo(true);
    TestSetDb front("App", c.useUpdater ? &updater : &noUpdater);
    TwuxDb target;

    EXPECT_EQ(front.SetDb(&target, targetDir(), true), 0);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_FALSE(target.DbOk());
    EXPECT_EQ(front.notified, 0);
    if (c.oldVersion == -2 && !c.useUpdater) {
      EXPECT_FALSE(std::filesystem::exists(path));
    }
    if (c.oldVersion >= 0) {
      EXPECT_EQ(VersionRows()[0][0].integer, c.oldVersion);
    }
  }
}

TEST_F(SetDbTest, OlderFileUpgradedAfterYes) {
  // A Version table without a row counts as version 0, as Version_File reports below.
  for (const int version : {3, -1}) {
    SCOPED_TRACE(version);
    ui.clear();
    std::filesystem::remove(targetPath());
    MakeOld(version);
    ui.QueueYesNo(true);
    const std::time_t before = std::time(nullptr);
    TwuxDb target;

    EXPECT_EQ(setDb.SetDb(&target, targetDir(), false), 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{upgradeQuestion()});
    EXPECT_EQ(ui.records()[0].caption, "Response Requested");
    ExpectVersionWritten(before);
    // Both old rows reach the new layout, each with Extra as NULL.
    EXPECT_EQ(wuxtest::StoreReader(targetPath()).count("SELECT * FROM Data WHERE Extra IS NULL"),
              2u);
    EXPECT_EQ(setDb.Version_File(), version < 0 ? 0 : version);
  }
}

// With no Version table the file still counts as version 0 and is offered the upgrade; the answer
// No leaves it unchanged.
TEST_F(SetDbTest, FileWithoutVersionTableCountsAsOlder) {
  MakeDb(targetPath(), {"CREATE TABLE Data (Code integer, Name text)"});
  ui.QueueYesNo(false);
  EXPECT_EQ(setDb.SetDb(&db, targetDir(), false), 0);
  EXPECT_EQ(setDb.Version_File(), 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{upgradeQuestion()});
  EXPECT_EQ(Tables(targetPath()), std::vector<std::string>{"Data"}) << "untouched";
}

TEST_F(SetDbTest, NoToTheUpgradeLeavesTheFile) {
  MakeOld(3);
  ui.QueueYesNo(false);
  EXPECT_EQ(setDb.SetDb(&db, targetDir(), true), 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{upgradeQuestion()});
  EXPECT_EQ(CreateSql(targetPath(), "Data"), "CREATE TABLE Data (Code integer, Name text)");
  EXPECT_EQ(VersionRows()[0][0].integer, 3);
  EXPECT_FALSE(db.DbOk());
}

TEST_F(SetDbTest, FailedUpgradeWritesNoVersion) {
  MakeOld(3);
  // While this object lives, the drop of "tempcopy" that follows the inserts into Data is refused,
  // so the upgrade fails partway through. The old layout and version 3 must survive that failure.
  const wuxtest::RefusingConnections refusal(FailingCopy("Data"));
  ui.QueueYesNo(true);

  EXPECT_EQ(setDb.SetDb(&db, targetDir(), false), 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{upgradeQuestion(),
                                               "! Could not update database:" + targetPath()}));
  EXPECT_EQ(VersionRows()[0][0].integer, 3);
  EXPECT_EQ(CreateSql(targetPath(), "Data"), "CREATE TABLE Data (Code integer, Name text)");
}

// A file newer than kVersion is opened only when the user answers yes, and its version row is
// never lowered to kVersion.
TEST_F(SetDbTest, NewerFileOpensOnlyAfterYes) {
  MakeOld(kVersion + 1);
  const std::string question =
      "? Database version exceeds this app version: \n  " + targetPath() + "\nProceed anyway?";
  ui.QueueYesNo(false);
  EXPECT_EQ(setDb.SetDb(&db, targetDir(), false), 0);
  ui.QueueYesNo(true);
  EXPECT_EQ(setDb.SetDb(&db, targetDir(), false), 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{question, question}));
  EXPECT_EQ(VersionRows()[0][0].integer, kVersion + 1) << "never written down";
}

TEST_F(SetDbTest, CurrentFileOpensWithoutQuestion) {
  MakeOld(kVersion);
  EXPECT_EQ(setDb.SetDb(&db, targetDir(), false), 1);
  // A second SetDb on the same database object returns 2 rather than 1.
  EXPECT_EQ(setDb.SetDb(&db, targetDir(), false), 2);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(CreateSql(targetPath(), "Data"), "CREATE TABLE Data (Code integer, Name text)");
  EXPECT_TRUE(setDb.DbExists(targetDir()));
  // DbExists takes a directory and looks for FileStr inside it.
  EXPECT_FALSE(setDb.DbExists(structDir() + "/none"));
}

TEST_F(SetDbTest, UnusableDatabase) {
  MakeOld(kVersion);
  RefusingDb refusing;
  EXPECT_EQ(setDb.SetDb(&refusing, targetDir(), false), 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{"! Unable to use database:" + targetPath()});
}

TEST_F(SetDbTest, VersionRowAddedToAnEmptyTable) {
  MakeOld(-1);
  ui.QueueYesNo(false);
  EXPECT_EQ(setDb.SetDb(&db, targetDir(), false), 0);
  EXPECT_TRUE(VersionRows().empty());
  // With the table still empty after No, UpdateVersion adds the row instead of changing one.
  EXPECT_TRUE(setDb.UpdateVersion());
  EXPECT_EQ(VersionRows().size(), 1u);
  EXPECT_EQ(VersionRows()[0][0].integer, kVersion);
}

}  // namespace
}  // namespace upgradetest
