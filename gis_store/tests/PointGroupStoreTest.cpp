// Point groups in the GIS store: the rows written, reading back, replacing,
// deleting, codes kept and renewed, rollback of failed rewrites, and stored
// rows the point list cannot hold as they are.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "GisStoreFixture.h"
#include "SqlValues.h"
#include "StoreFailures.h"
#include "TPointXY.h"

namespace {

using gistest::GisStoreTest;
using gistest::TestStore;
using wuxtest::Int;
using wuxtest::SqlRow;
using wuxtest::SqlValue;

// id, x, y, value, allocated-to.
using PointSpec = std::tuple<std::string, double, double, double, std::string>;

// Adds each spec as a point under its id, then sets its value and allocated-to. The ASSERT only
// leaves this helper, so a refused id is reported with that id while the calling test goes on.
void Fill(TPtGroup_gis& group, const std::vector<PointSpec>& points) {
  for (const auto& [id, x, y, value, to] : points) {
    TPtData0* p = group.AddPt(id, TPointXY(x, y));
    ASSERT_NE(p, nullptr) << id;
    p->set_Value(value);
    p->set_AllocatedTo(to);
  }
}

// Lists the points in the order the group's navigator walks them, which is the group's own list
// order rather than the order they were added. Two groups compare equal here when their lists hold
// the same points in that order.
std::vector<PointSpec> PointsOf(TPtGroup& group) {
  std::vector<PointSpec> out;
  auto* nav = group.PtNav();
  for (TPtData0* p = nav->GetFirst(); p != nullptr; p = nav->GetNext(p))
    out.emplace_back(p->ID(), p->getX(), p->getY(), p->Value(), p->AllocatedTo());
  return out;
}

// w2 has an empty allocated-to and w10 is all zeros, so empty text and zero values are written and
// read back too.
const std::vector<PointSpec> kWells = {{"w1", 10.5, -3.25, 7.0, "north"},
                                       {"w2", 11.0, 4.0, -1.5, ""},
                                       {"w10", 0.0, 0.0, 0.0, "south"}};

// Builds on the fixture's store, its second connection reader on the same file, path, messenger
// and Autocommit.
class PointGroupStore : public GisStoreTest {
 protected:
  // A group "Wells" of kWells with every setting, written with code -1.
  std::unique_ptr<TPtGroup_gis> WriteWells() {
    auto group = std::make_unique<TPtGroup_gis>();
    group->set_id("Wells");
    group->set_Description("water wells");
    group->set_Color(0xFF102030u);
    group->set_AllocatedTo("county");
    group->set_CRSstr("+proj=longlat");
    group->add_CRSstr("WGS 84");
    Fill(*group, kWells);
    // EXPECT rather than ASSERT, so a failed write is reported but the group is still handed back
    // to the caller.
    EXPECT_TRUE(store.WritePts(group.get()));
    return group;
  }
};

TEST_F(PointGroupStore, WrittenRowsOnASecondConnection) {
  auto group = WriteWells();
  // The first group written into a fresh file gets code 1, and the write sets that code on the
  // group object.
  EXPECT_EQ(group->GroupCode(), 1);
  const std::vector<SqlRow> owners = reader.rows("SELECT * FROM PtOwner");
  ASSERT_EQ(owners.size(), 1u);
  EXPECT_EQ(owners[0][0].text, "Wells");
  EXPECT_EQ(owners[0][1], Int(1));
  EXPECT_EQ(owners[0][2].text, "water wells");
  // The colour is stored as a signed 32-bit integer: 0xFF102030 is 4279246896, and less 2^32 that
  // gives -15720400.
  EXPECT_EQ(owners[0][3], Int(static_cast<std::int32_t>(0xFF102030u)));
  EXPECT_EQ(owners[0][3].integer, -15720400);
  EXPECT_EQ(owners[0][4].text, "county");
  // The CRS column holds the group's combined CRS description, which still contains the proj
  // string.
  EXPECT_EQ(owners[0][5].text, group->get_CRSdescription());
  EXPECT_NE(owners[0][5].text.find("+proj=longlat"), std::string::npos);

  const std::vector<SqlRow> points = reader.rows("SELECT * FROM PtData ORDER BY rowid");
  ASSERT_EQ(points.size(), 3u);
  // Rows come in the list's order, which here is the same as kWells, so kWells[i] matches row i.
  const char* order[] = {"w1", "w2", "w10"};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& [id, x, y, value, to] = kWells[i];
    EXPECT_EQ(points[i][0], Int(1));
    EXPECT_EQ(points[i][1].text, order[i]);
    EXPECT_EQ(points[i][2].real, x);
    EXPECT_EQ(points[i][3].real, y);
    // The Z column is written as a float 0.0 and not left NULL.
    EXPECT_EQ(points[i][4].type, SQLITE_FLOAT);
    EXPECT_EQ(points[i][4].real, 0.0);
    EXPECT_EQ(points[i][5].real, value);
    EXPECT_EQ(points[i][6].text, to);
  }
}

TEST_F(PointGroupStore, ReadsBackWhatWasWritten) {
  auto written = WriteWells();
  // With no group passed, the store creates one and the caller owns it. With nothing to clear,
  // false is enough here.
  auto read = std::unique_ptr<TPtGroup>(store.ReadPtGroup("Wells", nullptr, false));
  ASSERT_NE(read, nullptr);
  // The created group must be the GIS kind, or description, colour and CRS could not come back.
  auto* gis = dynamic_cast<TPtGroup_gis*>(read.get());
  ASSERT_NE(gis, nullptr);
  EXPECT_EQ(gis->get_id(), "Wells");
  EXPECT_EQ(gis->Description(), "water wells");
  EXPECT_EQ(gis->Color(), 0xFF102030u);
  EXPECT_EQ(gis->AllocatedTo(), "county");
  EXPECT_EQ(gis->get_CRSdescription(), written->get_CRSdescription());
  EXPECT_EQ(gis->GroupCode(), 1);
  EXPECT_EQ(PointsOf(*gis), PointsOf(*written));
  EXPECT_FALSE(store.ErrorFlag());
}

TEST_F(PointGroupStore, RewriteReplacesThePoints) {
  auto group = WriteWells();
  // Rewrites the same object with w2 removed and w3 added; the code must stay 1 and no second
  // owner row may appear.
  group->PtNav()->DeleteOne("w2", false);
  Fill(*group, {{"w3", 1, 2, 3, "x"}});
  ASSERT_TRUE(store.WritePts(group.get()));
  EXPECT_EQ(group->GroupCode(), 1);
  EXPECT_EQ(reader.count("SELECT 1 FROM PtOwner"), 1u);
  EXPECT_EQ(reader.count("SELECT 1 FROM PtData WHERE User_ID = 'w2'"), 0u);
  TPtGroup_gis read;
  // With a group passed, the same pointer comes back on success; true clears it before the read.
  ASSERT_EQ(store.ReadPtGroup("Wells", &read, true), &read);
  EXPECT_EQ(PointsOf(read), PointsOf(*group));
}

TEST_F(PointGroupStore, AnIdStoredUnderAnotherCodeIsRefused) {
  auto wells = WriteWells();
  TPtGroup_gis other;
  other.set_id("Pumps");
  Fill(other, {{"p1", 1, 1, 1, ""}});
  ASSERT_TRUE(store.WritePts(&other));
  // -1 asks for a new code, the second value is the code Pumps holds, and 0 counts as no code.
  // Each must be refused because Wells is stored under code 1, and none may leave a transaction
  // open.
  for (int code : {-1, other.GroupCode(), 0}) {
    TPtGroup_gis impostor;
    impostor.set_id("Wells");
    impostor.set_GroupCode(code);
    Fill(impostor, {{"z", 9, 9, 9, ""}});
    EXPECT_FALSE(store.WritePts(&impostor)) << code;
    EXPECT_TRUE(Autocommit()) << code;
  }
  // A refused id is not an error, so the flag stays clear and the stored rows of both groups are
  // untouched.
  EXPECT_FALSE(store.ErrorFlag());
  EXPECT_EQ(reader.count("SELECT 1 FROM PtData WHERE OwnerCode = 1"), 3u);
  EXPECT_EQ(reader.count("SELECT 1 FROM PtData WHERE OwnerCode = 2"), 1u);
  EXPECT_EQ(reader.count("SELECT 1 FROM PtData WHERE User_ID = 'z'"), 0u);
}

TEST_F(PointGroupStore, ApostrophesLeavePointIdsAndGroupIdsFindTheirGroup) {
  TPtGroup_gis group;
  group.set_id("Jo's");
  TPtData0* p = Create_PtData(nullptr, false);
  p->SetXY(1, 2);
  // Added through AddRec, so the id keeps its apostrophe in memory.
  ASSERT_TRUE(group.PtNav()->AddRec(p, "pt'1", false));
  ASSERT_TRUE(store.WritePts(&group));
  // The apostrophe is taken out of the point id on write, while the group id with its apostrophe
  // still finds its row on read.
  EXPECT_EQ(reader.value("SELECT User_ID FROM PtData").text, "pt1");
  TPtGroup_gis read;
  ASSERT_NE(store.ReadPtGroup("Jo's", &read, true), nullptr);
  ASSERT_EQ(read.PtNav()->get_Count(), 1);
  EXPECT_EQ(read.PtNav()->GetFirst()->ID(), "pt1");
}

TEST_F(PointGroupStore, UnknownIdGivesNullAndClearsOnlyWhenAsked) {
  TPtGroup_gis group;
  Fill(group, {{"a", 1, 1, 1, ""}});
  // An unknown id gives null. With false the passed group keeps its point; with true it is emptied
  // even though nothing was found.
  EXPECT_EQ(store.ReadPtGroup("missing", &group, false), nullptr);
  EXPECT_EQ(group.PtNav()->get_Count(), 1);
  EXPECT_EQ(store.ReadPtGroup("missing", &group, true), nullptr);
  EXPECT_EQ(group.PtNav()->get_Count(), 0);
}

TEST_F(PointGroupStore, GroupWithoutPointsReadsBackEmpty) {
  TPtGroup_gis empty;
  empty.set_id("Empty");
  ASSERT_TRUE(store.WritePts(&empty));
  TPtGroup_gis read;
  Fill(read, {{"old", 0, 0, 0, ""}});
  // A found group replaces the old points even with false, so "old" is gone.
  ASSERT_NE(store.ReadPtGroup("Empty", &read, false), nullptr);
  EXPECT_EQ(read.PtNav()->get_Count(), 0);
  EXPECT_EQ(read.GroupCode(), empty.GroupCode());
}

TEST_F(PointGroupStore, DeleteRemovesOwnerAndPointsOnce) {
  WriteWells();
  TPtGroup_gis other;
  other.set_id("Pumps");
  Fill(other, {{"p1", 1, 1, 1, ""}});
  ASSERT_TRUE(store.WritePts(&other));
  // The second delete finds no owner row and gives false; the other group's owner row and point
  // stay.
  EXPECT_TRUE(store.DeletePtGroup("Wells"));
  EXPECT_FALSE(store.DeletePtGroup("Wells"));
  EXPECT_EQ(reader.count("SELECT 1 FROM PtOwner"), 1u);
  EXPECT_EQ(reader.count("SELECT 1 FROM PtData"), 1u);
  EXPECT_TRUE(Autocommit());
}

TEST_F(PointGroupStore, NewCodesComeFromTheCodesInUse) {
  TPtGroup_gis a, b, c;
  a.set_id("A");
  b.set_id("B");
  c.set_id("C");
  ASSERT_TRUE(store.WritePts(&a));
  ASSERT_TRUE(store.WritePts(&b));
  // After the delete only code 2 is in use, so C takes the freed code 1 rather than 3.
  ASSERT_TRUE(store.DeletePtGroup("A"));
  ASSERT_TRUE(store.WritePts(&c));
  EXPECT_EQ(b.GroupCode(), 2);
  EXPECT_EQ(c.GroupCode(), 1);
}

TEST_F(PointGroupStore, KeptCodeHeldByAnotherGroupOfTheFileIsRenewed) {
  // The second file's own group takes code 1 there.
  wuxtest::TempDir otherDir;
  const std::string second = wuxtest::CopyStructureFile(otherDir, wuxtest::kGisStructure);
  TestStore secondStore(&messenger);
  ASSERT_TRUE(secondStore.SetDb(second));
  TPtGroup_gis resident;
  resident.set_id("Resident");
  Fill(resident, {{"r1", 5, 5, 5, "r"}});
  ASSERT_TRUE(secondStore.WritePts(&resident));
  ASSERT_EQ(resident.GroupCode(), 1);

  auto wells = WriteWells();
  ASSERT_EQ(wells->GroupCode(), 1);
  // Wells carries code 1 from the first file, but in the second file code 1 belongs to Resident.
  // The write therefore gives Wells a new code, 2, sets it on the group, and leaves Resident's
  // rows as they were.
  ASSERT_TRUE(secondStore.WritePts(wells.get()));
  EXPECT_EQ(wells->GroupCode(), 2);

  TPtGroup_gis read;
  ASSERT_NE(secondStore.ReadPtGroup("Resident", &read, true), nullptr);
  EXPECT_EQ(read.GroupCode(), 1);
  EXPECT_EQ(PointsOf(read), PointsOf(resident));
  ASSERT_NE(secondStore.ReadPtGroup("Wells", &read, true), nullptr);
  EXPECT_EQ(PointsOf(read), PointsOf(*wells));
  // Writing into the second file leaves the first file's owner row under code 1 untouched.
  EXPECT_EQ(reader.count("SELECT 1 FROM PtOwner WHERE Code = 1"), 1u);
}

TEST_F(PointGroupStore, FreeKeptCodeStaysAndCodeZeroIsRenewed) {
  TPtGroup_gis kept;
  kept.set_id("Kept");
  // A kept code that no group of the file holds is used as it stands.
  kept.set_GroupCode(7);
  ASSERT_TRUE(store.WritePts(&kept));
  EXPECT_EQ(kept.GroupCode(), 7);
  TPtGroup_gis zero;
  zero.set_id("Zero");
  // Code 0 counts as no code, so the write gives a new positive code, one not already taken by
  // Kept.
  zero.set_GroupCode(0);
  ASSERT_TRUE(store.WritePts(&zero));
  EXPECT_GT(zero.GroupCode(), 0);
  EXPECT_NE(zero.GroupCode(), 7);
  // OwnerIDExists gives the code stored for the id in the PtOwner table, the same one set on the
  // group.
  EXPECT_EQ(store.OwnerIDExists("Zero", store.PtOwner, ""), zero.GroupCode());
}

// Three ways to make a rewrite fail: a trigger raising on insert into the table, the store's own
// connection set query-only, and an exclusive lock held on the file by another connection.
enum class Failure { Trigger, QueryOnly, Lock };

// Writes a group, then a changed copy of it with the failure injected: the
// rewrite must give false, set the error flag, leave no transaction open
// and leave the old group whole on file.
void CheckFailedRewrite(Failure failure) {
  // Builds its own file, messenger and store, since the parameterised fixture provides none.
  wuxtest::TempDir dir;
  const std::string path = wuxtest::CopyStructureFile(dir, wuxtest::kGisStructure);
  wuxtest::RecordingMessenger messenger;
  TestStore store(&messenger);
  ASSERT_TRUE(store.SetDb(path));
  TPtGroup_gis group;
  group.set_id("Wells");
  group.set_Description("before");
  Fill(group, kWells);
  ASSERT_TRUE(store.WritePts(&group));
  // The points as first written, to compare with what is read after the failed rewrite.
  const std::vector<PointSpec> before = PointsOf(group);

  group.set_Description("after");
  group.PtNav()->DeleteOne("w1", false);
  // One point deleted and three added, so a rewrite that got partly through would show in both the
  // row count and the ids.
  Fill(group, {{"n1", 1, 1, 1, ""}, {"n2", 2, 2, 2, ""}, {"n3", 3, 3, 3, ""}});
  sqlite3* db = store.GisDb()->get_Db();
  std::unique_ptr<wuxtest::ExclusiveLock> lock;
  switch (failure) {
    case Failure::Trigger:
      wuxtest::RaiseOnInsert(path, "PtData", 3);
      break;
    case Failure::QueryOnly:
      wuxtest::SetQueryOnly(db, true);
      break;
    case Failure::Lock:
      lock = std::make_unique<wuxtest::ExclusiveLock>(path);
      break;
  }
  EXPECT_FALSE(store.WritePts(&group));
  EXPECT_TRUE(store.ErrorFlag());
  // The group keeps code 1 when the rewrite fails.
  EXPECT_EQ(group.GroupCode(), 1);
  EXPECT_NE(sqlite3_get_autocommit(db), 0);
  // The failure is reported through the messenger as well as the flag.
  EXPECT_FALSE(messenger.records().empty());
  // The lock and the query-only setting are lifted first, else the reads below would fail the same
  // way.
  if (lock) lock->release();
  if (failure == Failure::QueryOnly) wuxtest::SetQueryOnly(db, false);

  // A fresh connection shows only what was committed.
  wuxtest::StoreReader reader(path);
  EXPECT_EQ(reader.value("SELECT Description FROM PtOwner").text, "before");
  EXPECT_EQ(reader.count("SELECT 1 FROM PtOwner"), 1u);
  EXPECT_EQ(reader.count("SELECT 1 FROM PtData"), kWells.size());
  TPtGroup_gis read;
  ASSERT_NE(store.ReadPtGroup("Wells", &read, true), nullptr);
  EXPECT_EQ(read.Description(), "before");
  EXPECT_EQ(PointsOf(read), before);
}

// Parameterised over the kind of failure.
class FailedRewrite : public wuxtest::PointSettingsTestP<Failure> {};

TEST_P(FailedRewrite, LeavesTheOldGroupWhole) {
  CheckFailedRewrite(GetParam());
}

INSTANTIATE_TEST_SUITE_P(PointGroupStore, FailedRewrite,
                         ::testing::Values(Failure::Trigger, Failure::QueryOnly, Failure::Lock));

TEST_F(PointGroupStore, StandalonePointWriteIsAllOrNothing) {
  auto group = WriteWells();
  // The trigger makes an insert into PtData fail partway through the standalone point write.
  wuxtest::RaiseOnInsert(path, "PtData", 2);
  // Writes the points under code 9 directly, with no owner row for that code.
  store.WritePtData(9, group->PtNav());
  EXPECT_TRUE(store.ErrorFlag());
  EXPECT_TRUE(Autocommit());
  // No row of code 9 survives, so the inserts made before the failure were rolled back as well.
  EXPECT_EQ(reader.count("SELECT 1 FROM PtData WHERE OwnerCode = 9"), 0u);
}

TEST_F(PointGroupStore, RepeatedAndUnorderedStoredIdsReadIntoTheList) {
  TPtGroup_gis owner;
  owner.set_id("Raw");
  ASSERT_TRUE(store.WritePts(&owner));
  {
    wuxtest::TestConnection writer(path, wuxtest::TestConnection::Mode::ReadWrite);
    // Rows put in directly, past the store: p10 and P10, p2 twice, and ids out of order.
    wuxtest::RunSql(writer.handle(),
                    "INSERT INTO PtData VALUES (1, 'p10', 10, 0, 0, 1, 'a'),"
                    " (1, 'p2', 2, 0, 0, 2, 'b'), (1, 'P10', 99, 0, 0, 3, 'c'),"
                    " (1, 'p1', 1, 0, 0, 4, 'd'), (1, 'p2', 98, 0, 0, 5, 'e')");
  }
  TPtGroup_gis read;
  ASSERT_NE(store.ReadPtGroup("Raw", &read, true), nullptr);
  // The first stored row of each id wins: p10 keeps value 1 over P10's 3, and p2 keeps value 2
  // over 5. P10 counts as the same id as p10, and the list puts p2 before p10.
  const std::vector<PointSpec> expected = {
      {"p1", 1, 0, 4, "d"}, {"p2", 2, 0, 2, "b"}, {"p10", 10, 0, 1, "a"}};
  EXPECT_EQ(PointsOf(read), expected);
}

TEST_F(PointGroupStore, IdsReachTheFileOnlyAsValues) {
  TPtGroup_gis group;
  // Ids and texts shaped like SQL statements, with quotes and comment marks.
  group.set_id("x'); DROP TABLE PtData; --");
  Fill(group, {{"a\"); DELETE FROM PtOwner; --", 1, 2, 3, "'; --"}});
  ASSERT_TRUE(store.WritePts(&group));
  // The apostrophe is taken out of the group id but stays in the point's allocated-to, and both
  // tables are still there afterwards.
  EXPECT_EQ(reader.value("SELECT ID FROM PtOwner").text, "x); DROP TABLE PtData; --");
  EXPECT_EQ(reader.value("SELECT AllocatedTo FROM PtData").text, "'; --");
  TPtGroup_gis read;
  ASSERT_NE(store.ReadPtGroup(group.get_id(), &read, true), nullptr);
  EXPECT_EQ(PointsOf(read), PointsOf(group));
}

}  // namespace
