/*
 * Tests the CAD exchange front, WuxSqlite_Cad, which sits over a TWriteCad store and a TUpdateDB
 * updater. CadFrontTest makes two empty directories, "cad" and "other", in a temporary directory
 * and wires the store, the database functions and the updater built on the structure directory.
 * The tests drive setCadDB, SetDb2 and prompt_CadDir. They check which file was opened, created or
 * upgraded through the path of the store's connection and through Db_Version read on a connection
 * of the test's own. Questions get their answers from replies queued on the scripted UI, and every
 * question and notice it records is checked by text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CadStoreFixture.h"
#include "ScriptedUiUtils.h"
#include "StructureFiles.h"
#include "Tdbfuncs.h"
#include "TestConnection.h"
#include "WuxDrawing_pattern.h"
#include "WuxSqlite_Cad.h"

namespace cadtest {
namespace {

using Kind = wuxtest::ScriptedUiUtils::Kind;

// The CAD front over a store on a recording surface, its updater on the
// built structure databases.
class CadFrontTest : public CadDataTest {
 protected:
  // Both directories exist before any test, so a test that expects a file to be created finds an
  // existing, empty directory.
  CadFrontTest() {
    std::filesystem::create_directory(cadDir());
    std::filesystem::create_directory(otherDir());
  }

  std::string cadDir() const { return dir.file("cad"); }
  std::string otherDir() const { return dir.file("other"); }
  // The file name is the one FileStr() reports in CadSettings.
  static std::string FileIn(const std::string& d) { return d + "/WuxCad.sqlite"; }

  // A CAD file of the current version in d.
  void MakeCurrentFile(const std::string& d) {
    // A bare copy of the structure file counts as old: OldFileUpgradedAfterYes upgrades such a
    // copy only after a yes. The inserted Version row is what makes this copy current.
    std::filesystem::copy_file(wuxtest::StructureFile(wuxtest::kCadStructure), FileIn(d));
    wuxtest::TestConnection(FileIn(d), wuxtest::TestConnection::Mode::ReadWrite)
        .run("INSERT INTO Version VALUES (210905, 0)");
  }

  long long StoredVersion(const std::string& d) const {
    // The reader opens its own connection, so it sees only what the front has written to the file.
    return wuxtest::StoreReader(FileIn(d)).value("SELECT Db_Version FROM Version").integer;
  }

  wuxtest::TempDir dir;
  wuxtest::ScriptedUiUtils ui;
  wuxtest::RecordingMessenger messenger;
  TSqlUtils utils{&messenger};
  TestWriteCad store{&cadData, &utils, &messenger};
  Tdbfuncs funcs{&utils, &messenger};
  // WithoutStructureDirectoryNothingIsCreatedOrUpgraded and PromptThatCannotOpenTheDatabaseFails
  // build a second updater on "" to take this directory away.
  TUpdateDB updater{&funcs, wuxtest::StructureDir()};
  // The third argument false leaves the store's drawing as it is; PatternDrawingOnTheStoreSurface
  // passes true.
  WuxSqlite_Cad front{&store, &updater, false};
};

TEST_F(CadFrontTest, CadSettings) {
  EXPECT_EQ(front.Version(), 210905);
  EXPECT_EQ(front.VersionTable(), "Version");
  EXPECT_EQ(front.VersionField(), "Db_Version");
  EXPECT_EQ(front.FileStr(), "WuxCad.sqlite");
  EXPECT_EQ(front.get_CadFile(), "WuxCad.sqlite");
  EXPECT_EQ(front.AppName(), "WuxCad");
  EXPECT_EQ(front.DateField(), "Date");
  EXPECT_EQ(front.UpdateWhereStr(), "");
  EXPECT_EQ(front.WriteCad(), &store);
  EXPECT_EQ(front.dbPtr(), store.CadDb());
  EXPECT_EQ(front.get_CadData(), &cadData);
  EXPECT_EQ(front.CadDrawingData(), &drawingData);
  EXPECT_EQ(front.UpdateDB(), &updater);

  // The setters write through to drawingData, and the getters read back from it.
  front.set_DrawingName("Plan");
  EXPECT_EQ(drawingData.DrawingName(), "Plan");
  EXPECT_EQ(front.get_DrawingName(), "Plan");
  front.set_DrawFlag(true);
  EXPECT_TRUE(drawingData.DrawFlag());
  EXPECT_TRUE(front.DrawFlag());
  front.set_CadDir("x");
  EXPECT_EQ(drawingData.CadDir(), "x");
}

// With no file in the CAD directory, the call creates one there at version 210905 without asking
// anything, and CloseDb leaves the store without a connection.
TEST_F(CadFrontTest, CreatesTheFileOnTheStoreConnection) {
  ASSERT_TRUE(front.setCadDB(cadDir(), otherDir(), true));
  EXPECT_EQ(store.CadDb()->get_Path(), FileIn(cadDir()));
  EXPECT_EQ(front.get_CadDir(), cadDir());
  EXPECT_EQ(StoredVersion(cadDir()), 210905);
  EXPECT_TRUE(ui.records().empty());
  front.CloseDb();
  EXPECT_FALSE(store.CadDb()->DbOk());
}

TEST_F(CadFrontTest, CurrentFileOfTheCadDirectoryOpensWithoutQuestion) {
  MakeCurrentFile(cadDir());
  front.set_CadDir(cadDir());
  // An empty first directory lets the front use the CAD directory it already holds; its current
  // file is opened, and nothing is made in the other directory.
  ASSERT_TRUE(front.setCadDB("", otherDir(), false));
  EXPECT_EQ(store.CadDb()->get_Path(), FileIn(cadDir()));
  EXPECT_EQ(front.get_CadDir(), cadDir());
  EXPECT_TRUE(ui.records().empty());
  EXPECT_FALSE(std::filesystem::exists(FileIn(otherDir())));
}

TEST_F(CadFrontTest, FallsBackToTheDefaultDirectory) {
  // Whether or not the default directory holds a file, an empty CadDir sends the front there and
  // never to the cad directory. A missing file is created at the current version.
  for (const bool defaultHasFile : {true, false}) {
    SCOPED_TRACE(defaultHasFile);
    std::filesystem::remove(FileIn(otherDir()));
    if (defaultHasFile) MakeCurrentFile(otherDir());
    front.set_CadDir("");
    ASSERT_TRUE(front.setCadDB(cadDir(), otherDir(), false));
    EXPECT_EQ(store.CadDb()->get_Path(), FileIn(otherDir()));
    EXPECT_EQ(front.get_CadDir(), otherDir());
    EXPECT_EQ(StoredVersion(otherDir()), 210905);
    EXPECT_FALSE(std::filesystem::exists(FileIn(cadDir())));
    // Closing at the end of each round makes the next round start with no open connection.
    front.CloseDb();
  }
}

TEST_F(CadFrontTest, OldFileUpgradedAfterYes) {
  std::filesystem::copy_file(wuxtest::StructureFile(wuxtest::kCadStructure), FileIn(cadDir()));
  // One yes answers the single upgrade question whose text is checked below.
  ui.QueueYesNo(true);
  ASSERT_TRUE(front.SetDb2(cadDir(), false));
  EXPECT_EQ(ui.textsOf(Kind::YesNo),
            std::vector<std::string>{"Selected WuxCad database will be upgraded to db v. 210905"});
  EXPECT_EQ(StoredVersion(cadDir()), 210905);
}

// With an empty structure directory, creating a missing file fails and upgrading an old one fails
// even after a yes. Each failure shows only an Ok notice, and the store is left closed.
TEST_F(CadFrontTest, WithoutStructureDirectoryNothingIsCreatedOrUpgraded) {
  TUpdateDB none(&funcs, "");
  WuxSqlite_Cad exchangeFront(&store, &none, false);

  EXPECT_FALSE(exchangeFront.SetDb2(cadDir(), true));
  EXPECT_FALSE(std::filesystem::exists(FileIn(cadDir())));
  std::filesystem::copy_file(wuxtest::StructureFile(wuxtest::kCadStructure), FileIn(otherDir()));
  ui.QueueYesNo(true);
  EXPECT_FALSE(exchangeFront.SetDb2(otherDir(), true));

  EXPECT_EQ(ui.textsOf(Kind::Ok),
            (std::vector<std::string>{"Could not create database: " + FileIn(cadDir()),
                                      "Could not update database:" + FileIn(otherDir())}));
  EXPECT_TRUE(messenger.records().empty()) << "an empty structure directory is silent";
  EXPECT_FALSE(store.CadDb()->DbOk());
}

TEST_F(CadFrontTest, PromptForTheCadDirectory) {
  front.set_CadDir(cadDir());
  const std::string answer = dir.file("chosen");

  // Nothing is queued, so the prompt is cancelled and CadDir is kept.
  EXPECT_FALSE(front.prompt_CadDir(true)) << "cancelled";
  EXPECT_EQ(front.get_CadDir(), cadDir());

  ui.QueueDirectory(answer);
  // With false, the chosen directory is created and becomes CadDir, but no database is opened or
  // created in it.
  EXPECT_TRUE(front.prompt_CadDir(false));
  EXPECT_TRUE(std::filesystem::is_directory(answer));
  EXPECT_EQ(front.get_CadDir(), answer);
  EXPECT_FALSE(store.CadDb()->DbOk());
  EXPECT_FALSE(std::filesystem::exists(FileIn(answer)));

  ui.QueueDirectory(answer);
  // With true, the front also opens the database, creating it in the chosen directory.
  EXPECT_TRUE(front.prompt_CadDir(true));
  EXPECT_EQ(store.CadDb()->get_Path(), FileIn(answer));

  const auto& records = ui.records();
  ASSERT_EQ(records.size(), 3u);
  for (const auto& record : records) {
    EXPECT_EQ(record.kind, Kind::Directory);
    EXPECT_EQ(record.text, "WuxCad.sqlite");
  }
  // Each prompt is captioned with the CadDir of that moment: the first shows the starting
  // directory, the third the directory chosen earlier.
  EXPECT_EQ(records[0].caption, cadDir());
  EXPECT_EQ(records[2].caption, answer);
}

TEST_F(CadFrontTest, PromptThatCannotOpenTheDatabaseFails) {
  TUpdateDB none(&funcs, "");
  WuxSqlite_Cad exchangeFront(&store, &none, false);

  ui.QueueDirectory(cadDir());
  // The answer is taken as CadDir before opening fails, so the prompt returns false while
  // get_CadDir already holds the answer.
  EXPECT_FALSE(exchangeFront.prompt_CadDir(true));
  EXPECT_EQ(exchangeFront.get_CadDir(), cadDir()) << "the answer is still the CAD directory";
  EXPECT_FALSE(store.CadDb()->DbOk());
  EXPECT_EQ(ui.textsOf(Kind::Ok),
            std::vector<std::string>{"Could not create database: " + FileIn(cadDir())});

  ui.QueueDirectory(cadDir());
  EXPECT_TRUE(exchangeFront.prompt_CadDir(false)) << "nothing to open";
}

// Deleting a layer the file does not have still returns true and leaves no message.
TEST_F(CadFrontTest, DeleteLayerIsTrueWhetherOrNotTheLayerExists) {
  MakeCurrentFile(cadDir());
  ASSERT_TRUE(front.SetDb2(cadDir(), false));
  front.set_DrawingName("none");
  EXPECT_TRUE(front.DeleteLayer("missing"));
  EXPECT_TRUE(messenger.records().empty());
}

TEST_F(CadFrontTest, PatternDrawingOnTheStoreSurface) {
  {
    // A front built with true puts a WuxDrawing_pattern over the fixture's surface in as the
    // store's drawing, and it lasts only as long as that front.
    WuxSqlite_Cad withPatterns(&store, &updater, true);
    auto* patterns = dynamic_cast<WuxDrawing_pattern*>(store.DrawingIntf());
    ASSERT_NE(patterns, nullptr);
    EXPECT_EQ(patterns->get_vgintf(), &surface);
  }
  EXPECT_EQ(store.DrawingIntf(), &drawing) << "the front's drawing goes with it";
}

}  // namespace
}  // namespace cadtest
