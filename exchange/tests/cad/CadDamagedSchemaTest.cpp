// CAD database files whose schema cannot be read, or that are no database:
// opening one answers false with a report and leaves no connection open on
// it, whether the version read or the final open meets the damage.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CadStoreFixture.h"
#include "ScriptedUiUtils.h"
#include "StructureFiles.h"
#include "Tdbfuncs.h"
#include "TestConnection.h"
#include "TuiUtils.h"
#include "WuxSetDb.h"
#include "WuxSqlite_Cad.h"

namespace cadtest {
namespace {

using Kind = wuxtest::ScriptedUiUtils::Kind;

constexpr const char* kCadFile = "WuxCad.sqlite";

// The first row of the schema table claims a record far longer than its
// page: the payload size, the first number of the cell, is made the largest
// its bytes can hold.
void ClaimLongSchemaRecord(const std::string& path) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  // The schema's b-tree page follows the 100-byte file header; the first
  // cell's offset is the first entry after the 8-byte page header.
  unsigned char pointer[2];
  file.seekg(108);
  file.read(reinterpret_cast<char*>(pointer), 2);
  const std::streamoff cell = pointer[0] * 256 + pointer[1];
  std::string size;
  file.seekg(cell);
  for (char byte = '\x80'; (static_cast<unsigned char>(byte) & 0x80) != 0;) {
    file.get(byte);
    size.push_back(byte);
  }
  for (std::size_t i = 0; i < size.size(); ++i) size[i] = i + 1 < size.size() ? '\xFF' : '\x7F';
  file.seekp(cell);
  file.write(size.data(), static_cast<std::streamsize>(size.size()));
}

struct Damage {
  const char* name;
  std::function<void(const std::string& path)> apply;
};

const std::vector<Damage>& Damages() {
  static const std::vector<Damage> damages = {
      {"schema text cut short",
       [](const std::string& path) {
         wuxtest::TestConnection(path, wuxtest::TestConnection::Mode::ReadWrite)
             .run(
                 "PRAGMA writable_schema = ON;"
                 "UPDATE sqlite_master SET sql = 'CREATE TABLE Drawings (' "
                 "WHERE name = 'Drawings';");
       }},
      {"schema record longer than its page", ClaimLongSchemaRecord},
      {"no database",
       [](const std::string& path) {
         std::ofstream file(path, std::ios::binary | std::ios::trunc);
         for (int i = 0; i < 200; ++i) file << "This text is no database at all.\n";
       }},
  };
  return damages;
}

// The CAD front's opening without its version read, so that the final open
// on the caller's database object meets what the file holds; its messenger
// records.
class UncheckedOpen final : public WuxSetDb {
 public:
  explicit UncheckedOpen(TMessenger0* messenger) : WuxSetDb("WuxCad", nullptr), m(messenger) {}

  int Version() override { return 210905; }
  std::string VersionTable() override { return "Version"; }
  std::string VersionField() override { return "Db_Version"; }
  std::string FileStr() override { return kCadFile; }
  int getVersion_file() override { return Version(); }
  TMessenger0* Messenger() override { return m; }

 private:
  TMessenger0* m;
};

class CadDamagedSchema : public CadDataTest {
 protected:
  // A directory holding a CAD file of the current version, damaged.
  std::string DamagedDir(const Damage& damage) {
    const std::string d = dir.file("dir" + std::to_string(++dirs));
    std::filesystem::create_directory(d);
    const std::string file = d + "/" + kCadFile;
    std::filesystem::copy_file(wuxtest::StructureFile(wuxtest::kCadStructure), file);
    wuxtest::TestConnection(file, wuxtest::TestConnection::Mode::ReadWrite)
        .run("INSERT INTO Version VALUES (210905, 0)");
    if (damage.apply) damage.apply(file);
    return d;
  }

  wuxtest::TempDir dir;
  int dirs = 0;
  wuxtest::ScriptedUiUtils ui;
  wuxtest::RecordingMessenger messenger;
};

TEST_F(CadDamagedSchema, TheCadFrontRefusesTheFile) {
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    const std::string d = DamagedDir(damage);
    TSqlUtils utils(&messenger);
    TWriteCad store(&cadData, &utils, &messenger);
    Tdbfuncs funcs(&utils, &messenger);
    TUpdateDB updater(&funcs, wuxtest::StructureDir());
    WuxSqlite_Cad front(&store, &updater, false);
    ui.clear();
    EXPECT_FALSE(front.SetDb2(d, false));
    EXPECT_FALSE(store.CadDb()->DbOk());
    // SQLite's text, shown by the process-wide messenger, then the refusal.
    const std::vector<std::string> shown = ui.textsOf(Kind::Ok);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].find("malformed") != std::string::npos ||
                shown[0].find("not a database") != std::string::npos)
        << shown[0];
    EXPECT_EQ(shown[1], "Unable to use database:" + d + "/" + kCadFile);
  }
}

TEST_F(CadDamagedSchema, TheFinalOpenRefusesTheFileAndClosesIt) {
  const std::string sound = DamagedDir({"sound", nullptr});
  {
    UncheckedOpen open(&messenger);
    TwuxDb db;
    EXPECT_EQ(open.SetDb(&db, sound, false), 1);
    EXPECT_TRUE(db.DbOk());
    EXPECT_TRUE(messenger.records().empty());
  }
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    const std::string d = DamagedDir(damage);
    UncheckedOpen open(&messenger);
    TwuxDb db;
    messenger.clear();
    ui.clear();
    EXPECT_EQ(open.SetDb(&db, d, false), 0);
    EXPECT_FALSE(db.DbOk());
    ASSERT_EQ(messenger.records().size(), 1u);
    const std::string reported = messenger.lastText();
    EXPECT_TRUE(reported.find("malformed") != std::string::npos ||
                reported.find("not a database") != std::string::npos)
        << reported;
    EXPECT_EQ(ui.textsOf(Kind::Ok),
              std::vector<std::string>{"Unable to use database:" + d + "/" + kCadFile});
  }
}

}  // namespace
}  // namespace cadtest
