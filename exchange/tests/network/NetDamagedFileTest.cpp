// Damaged network database files: cut short, overwritten, a table dropped,
// short of a column or of another layout. Listing and reading every
// network ends in a failure reported to the messenger, never in a crash, a
// hang or a network read taken for good.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FileDamage.h"
#include "NetStoreFixture.h"

namespace {

class NetDamagedFile : public NetStoreTest {
 protected:
  void SetUp() override {
    NetStoreTest::SetUp();
    ASSERT_TRUE(SaveTownAndOther(town));
    ASSERT_EQ(OpenAndReadAll(path), "");
    ASSERT_TRUE(messenger.records().empty()) << messenger.lastText();
  }

  // Opens file in a reader of its own, lists the networks and reads each,
  // with its description and an option string: the first step that went
  // wrong, or "" when none did ("Town" must come back whole).
  std::string OpenAndReadAll(const std::string& file) {
    TGisNetworkIO reader(&messenger);
    if (reader.getVersion_file(file) < 0) return "version";
    if (reader.NetDb()->set_Db(file) != 1) return "open";
    reader.FillNetworkList();
    if (reader.NetworkNames != std::vector<std::string>{"Other", "Town"}) return "network list";
    for (const std::string& name : reader.NetworkNames) {
      StoredNetwork network;
      if (!reader.ReadNetwork(name, &network.net, &network.cells, &network.drawing, true))
        return "network " + name;
      if (reader.getDescription(name) != town.net.get_description()) return "description";
      if (name != "Town") continue;
      if (reader.readOptionStr("Theme") != "dark") return "option";
      if (network.net.GisLinkList().GetCount() != town.net.GisLinkList().GetCount() ||
          network.net.GisNodeList().GetCount() != town.net.GisNodeList().GetCount())
        return "content";
    }
    return reader.ErrorFlag() ? "error flag" : "";
  }

  StoredNetwork town;
};

// The last columns of Nodes and Pts hold heights, which no read looks at:
// files without them read whole.
const std::set<std::string> kHarmless = {"Nodes without its last column",
                                         "Pts without its last column"};

TEST_F(NetDamagedFile, EveryDamageEndsInAReportedFailure) {
  io.NetDb()->Close();
  const auto damages =
      wuxtest::FileDamages({"Networks", "Nodes", "NetLines", "Pts", "Layers", "Options"});
  int n = 0;
  for (const wuxtest::FileDamage& damage : damages) {
    SCOPED_TRACE(damage.name);
    const std::string damaged = dir.file("damaged" + std::to_string(++n) + ".sqlite");
    std::filesystem::copy_file(path, damaged);
    damage.apply(damaged);
    messenger.clear();
    if (kHarmless.count(damage.name) != 0) {
      EXPECT_EQ(OpenAndReadAll(damaged), "");
      continue;
    }
    const std::string failed = OpenAndReadAll(damaged);
    EXPECT_NE(failed, "");
    EXPECT_FALSE(messenger.records().empty()) << failed;
  }
}

}  // namespace
