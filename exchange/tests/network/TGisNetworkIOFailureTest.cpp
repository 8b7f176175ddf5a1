/*
 * Checks that a network store write which fails part way leaves the file as it was. The fixture
 * saves "Town" and "Other", snapshots the file with Dump and clears the messenger. Each test then
 * sets up a failure and calls one write: a raising insert or delete trigger, a query-only
 * connection, or another connection's exclusive lock. ExpectUndone compares the file with the
 * snapshot, checks that autocommit is back and a message was recorded, and checks that "Town"
 * reads back equal to what was saved.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NetStoreFixture.h"
#include "StoreFailures.h"

namespace {

// A file holding "Town" and "Other"; each case makes the next write fail
// and expects it undone whole.
class NetStoreFailureTest : public NetStoreTest {
 protected:
  void SetUp() override {
    NetStoreTest::SetUp();
    ASSERT_TRUE(SaveTownAndOther(town));
    // Snapshot taken after both saves, so only the failing write under test may change the file.
    before = Dump();
    // Messages from the set-up saves are dropped; without this the non-empty check in ExpectUndone
    // would pass even if the failure went unreported.
    messenger.clear();
  }

  // The file as before, no transaction left open, the failure reported,
  // and "Town" reading back whole.
  void ExpectUndone() {
    EXPECT_TRUE(io.ErrorFlag());
    // Autocommit on means the failed write rolled its transaction back instead of leaving it open.
    EXPECT_TRUE(Autocommit());
    EXPECT_FALSE(messenger.records().empty());
    EXPECT_EQ(Dump(), before);
    StoredNetwork read;
    ASSERT_TRUE(Read("Town", read));
    ExpectSameNetwork(town, read);
  }

  // A changed "Town": other nodes, links, groups and points.
  void Change(StoredNetwork& s) {
    FillSample(s, "Town");
    // Dropping node F and adding l9 in the new group "New" makes the changed network differ in its
    // nodes, links, shape points and groups.
    s.net.deleteNode(s.net.getNode("F", false));
    AddGisLink(s.net, "l9", "A", "D", {TPointXY(1, 2), TPointXY(3, 4)})
        ->set_LinkGroup("New", &s.net);
  }

  StoredNetwork town;
  std::vector<std::string> before;
};

struct InsertFailure {
  const char* table;
  int n;
};

class NetStoreInsertFailure : public NetStoreFailureTest,
                              public ::testing::WithParamInterface<InsertFailure> {};

TEST_P(NetStoreInsertFailure, SaveFailingOnTheNthInsertLeavesTheOldNetwork) {
  StoredNetwork changed;
  Change(changed);
  // The cases hit the first and last row of each table. Pts 6 and 7 fall on either side of the six
  // network points and the first shape point, and Pts 15 is the last of 6 plus 9.
  wuxtest::RaiseOnInsert(path, GetParam().table, GetParam().n);
  EXPECT_FALSE(Save(changed));
  // The trigger's text reaches the messenger unchanged.
  EXPECT_EQ(messenger.lastText(), wuxtest::kInjectedFailure);
  ExpectUndone();
}

// The save of the changed network inserts one Networks row, 6 network
// points, 5 nodes, 6 links with 9 shape points, 5 groups and one option.
INSTANTIATE_TEST_SUITE_P(Tables, NetStoreInsertFailure,
                         ::testing::Values(InsertFailure{"Pts", 1}, InsertFailure{"Pts", 6},
                                           InsertFailure{"Pts", 7}, InsertFailure{"Pts", 15},
                                           InsertFailure{"Networks", 1}, InsertFailure{"Nodes", 1},
                                           InsertFailure{"Nodes", 5}, InsertFailure{"NetLines", 1},
                                           InsertFailure{"NetLines", 6}, InsertFailure{"Layers", 1},
                                           InsertFailure{"Layers", 5},
                                           InsertFailure{"Options", 1}));

TEST_F(NetStoreFailureTest, SaveOnAReadOnlyConnectionLeavesTheOldNetwork) {
  StoredNetwork changed;
  Change(changed);
  // Query-only mode on the store's own connection refuses the writes; it is switched off again
  // before the checks.
  wuxtest::SetQueryOnly(io.NetDb()->get_Db(), true);
  EXPECT_FALSE(Save(changed));
  wuxtest::SetQueryOnly(io.NetDb()->get_Db(), false);
  ExpectUndone();
}

TEST_F(NetStoreFailureTest, SaveWhileAnotherConnectionHoldsTheLockLeavesTheOldNetwork) {
  StoredNetwork changed;
  Change(changed);
  // Another connection holds an exclusive lock on the file, so the save cannot write.
  wuxtest::ExclusiveLock lock(path);
  EXPECT_FALSE(Save(changed));
  // Checked while the lock is still held: the failed save must not leave a transaction open
  // waiting for it.
  EXPECT_TRUE(Autocommit());
  // Released before ExpectUndone, whose Dump and Read must reach the file, which the exclusive
  // lock would block.
  lock.release();
  ExpectUndone();
}

TEST_F(NetStoreFailureTest, NewNetworkFailingPartWayIsNotStored) {
  StoredNetwork fresh;
  FillSample(fresh, "Fresh");
  // The tenth point insert fails after some of "Fresh"'s rows have already been written.
  wuxtest::RaiseOnInsert(path, "Pts", 10);
  EXPECT_FALSE(Save(fresh));
  ExpectUndone();
  EXPECT_FALSE(io.NetworkNameExists("Fresh"));
  // The current network is the one before the failed save.
  EXPECT_EQ(io.NetCode(), 1);
}

TEST_F(NetStoreFailureTest, SaveLinksFailingPartWayAddsNoLink) {
  wuxtest::RaiseOnInsert(path, "Pts", 3);
  // SaveLinks reports the failure through its result as well as through the messenger.
  EXPECT_FALSE(io.SaveLinks(&town.net));
  ExpectUndone();
}

TEST_F(NetStoreFailureTest, SaveOneLinkFailingOnItsPointsAddsNothing) {
  TGisLink* extra = AddGisLink(town.net, "extra", "A", "B", {TPointXY(1, 1), TPointXY(2, 2)});
  wuxtest::RaiseOnInsert(path, "Pts", 2);
  // Its result is not checked; the file and the recorded message show the failure.
  io.SaveOneLink(extra, "Town");
  // Removing extra from the in-memory network lets ExpectUndone compare the stored Town with the
  // network as first saved.
  town.net.LinkList()->DeleteOne("extra", false);
  ExpectUndone();
}

TEST_F(NetStoreFailureTest, DeletingANetworkFailingPartWayDeletesNothing) {
  // Any delete on Layers aborts with the trigger's text, so deleting Town fails and every row it
  // had removed must come back.
  wuxtest::TestConnection(path, wuxtest::TestConnection::Mode::ReadWrite)
      .run(
          "CREATE TRIGGER keep_layers BEFORE DELETE ON Layers BEGIN "
          "SELECT RAISE(ABORT, 'layers stay'); END");
  io.DeleteNetworkData("Town");
  EXPECT_EQ(messenger.lastText(), "layers stay");
  ExpectUndone();
}

TEST_F(NetStoreFailureTest, OrphanRemovalFailingPartWayRemovesNothing) {
  wuxtest::TestConnection(path, wuxtest::TestConnection::Mode::ReadWrite)
      .run(
          "CREATE TRIGGER keep_options BEFORE DELETE ON Options BEGIN "
          "SELECT RAISE(ABORT, 'options stay'); END");
  // Dropping Other's Networks row leaves its other rows orphaned; the snapshot is retaken so that
  // only DeleteOrphans is judged.
  Sql("DELETE FROM Networks WHERE ID = 'Other'");
  before = Dump();
  // Removing Other's Options rows hits the trigger, so every orphan must stay.
  io.DeleteOrphans();
  ExpectUndone();
}

TEST_F(NetStoreFailureTest, OptionStringFailingKeepsTheOldValue) {
  StoredNetwork read;
  // Reading Town makes it the current network, whose options the calls below use.
  ASSERT_TRUE(Read("Town", read));
  wuxtest::RaiseOnInsert(path, "Options", 1);
  io.writeOptionStr("Theme", "light");
  // The value stored before, "dark", is still what reads back.
  EXPECT_EQ(io.readOptionStr("Theme"), "dark");
  EXPECT_TRUE(Autocommit());
  EXPECT_EQ(Dump(), before);
}

}  // namespace
