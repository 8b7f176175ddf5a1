// The network store adapter refuses, when it opens the network database,
// a file SQLite cannot read the schema of: a damaged schema row, or a file
// that is no database. The connection is closed again.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "PointSettingsTest.h"
#include "RecordingOGRintf.h"
#include "StructureFiles.h"
#include "TGisNetworkIO.h"
#include "TWuxOGR.h"
#include "TWuxOGR_gisnet.h"
#include "TempDir.h"
#include "TestConnection.h"
#include "TwuxDb.h"

namespace {

// ---- Files whose schema cannot be read

struct UnreadableFile {
  // Test-name prefix; the instantiation appends _target or _source to it.
  const char* name;
  // Spoils the copied structure file at the given path before any adapter opens it.
  std::function<void(const std::string& path)> damage;
  // Text that must appear inside the one message the interface records.
  const char* message;
};

const UnreadableFile kUnreadableFiles[] = {
    {"DamagedSchemaRow",
     [](const std::string& path) {
       // Writable schema lets the UPDATE rewrite the stored CREATE text of Nodes, cut off after
       // its opening parenthesis, so reading the schema fails at open.
       wuxtest::TestConnection(path, wuxtest::TestConnection::Mode::ReadWrite)
           .run(
               "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE Nodes "
               "(' WHERE name = 'Nodes'");
     },
     "malformed database schema (Nodes)"},
    {"NotADatabase",
     [](const std::string& path) {
       // Truncation replaces the whole file with 4096 letters, so no database header is left.
       std::ofstream out(path, std::ios::binary | std::ios::trunc);
       out << std::string(4096, 'x');
     },
     "file is not a database"},
};

class NetUnreadableFile : public wuxtest::PointSettingsTest,
                          public ::testing::WithParamInterface<std::tuple<UnreadableFile, bool>> {
 protected:
  // The driver is initialised and given its data type before each test body builds the adapter on
  // it.
  void SetUp() override {
    driver.Init();
    driver.set_DataType(5);
  }

  wuxtest::TempDir dir;
  wuxtest::RecordingOGRintf intf;
  TWuxOGR driver{&intf};
};

TEST_P(NetUnreadableFile, OpenIsRefusedAndTheConnectionClosed) {
  // asTarget picks the opening path: OpenTarget when true, SelectData when false.
  const auto& [file, asTarget] = GetParam();
  // The file is damaged before the adapter exists, so the first open meets the damaged file.
  file.damage(wuxtest::CopyStructureFile(dir, wuxtest::kNetworkStructure));
  intf.directory = dir.path().string();
  intf.chosenNames = {"Town"};
  TWuxOGR_gisnet adapter(&driver);
  EXPECT_FALSE(asTarget ? adapter.OpenTarget() : adapter.SelectData());
  const std::vector<std::string> messages = intf.textsOf("Message");
  // Exactly one message: the refusal is reported once.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(file.message), std::string::npos) << messages[0];
  // A null handle and a false DbOk show the connection was closed after the failed open.
  EXPECT_EQ(adapter.NetworkIO()->NetDb()->get_Db(), nullptr);
  EXPECT_FALSE(adapter.NetworkIO()->NetDb()->DbOk());
}

INSTANTIATE_TEST_SUITE_P(SourceAndTarget, NetUnreadableFile,
                         ::testing::Combine(::testing::ValuesIn(kUnreadableFiles),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           // Gives names such as NotADatabase_source, one per file and direction.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_target" : "_source");
                         });

}  // namespace
