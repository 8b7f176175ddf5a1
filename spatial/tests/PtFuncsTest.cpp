/*
 * Checks the point functions on navigators of point records in the plane: reducing a list so no
 * two points lie nearer than a distance, finding a record's nearest neighbour, and merging one
 * record into another. MakePts fills a navigator from plain structs, the call under test changes
 * it in place, and Read walks it back in navigator order so ExpectPts can compare whole lists.
 * Each case gives ids, coordinates, values and weights, and the expected lists trace how merged
 * points take weighted means.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PointSettingsTest.h"
#include "PtsFuncs.h"
#include "SpatialTestUtils.h"
#include "TPoint2D.h"
#include "WuxSpatial_Intf.h"

namespace {

using PtNavPtr = std::unique_ptr<TRecordsNav0<TPtData0, std::string>, wuxtest::NavEmptier>;

struct Pt {
  std::string id;
  double x, y, value, weight;
};

// AddRec is expected to take every record, so ids within one case must differ even when case is
// ignored.
PtNavPtr MakePts(const std::vector<Pt>& pts) {
  PtNavPtr nav(Create_PtNav());
  for (const Pt& p : pts) {
    TPtData0* d = Create_PtData(nullptr, true);
    d->SetXY(p.x, p.y);
    d->set_Value(p.value);
    d->set_Weight(p.weight);
    EXPECT_TRUE(nav->AddRec(d, p.id, false));
  }
  return nav;
}

std::vector<Pt> Read(TRecordsNav0<TPtData0, std::string>* nav) {
  std::vector<Pt> out;
  for (TPtData0* d = nav->GetFirst(); d != nullptr; d = nav->GetNext(d)) {
    out.push_back({d->ID(), d->getX(), d->getY(), d->Value(), d->Weight()});
  }
  return out;
}

void ExpectPts(const std::vector<Pt>& got, const std::vector<Pt>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].id, want[i].id) << i;
    EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << i;
    EXPECT_NEAR(got[i].value, want[i].value, 1e-12) << i;
    // Weights are counts of merged points, so they are compared exactly while positions and values
    // allow for rounding.
    EXPECT_EQ(got[i].weight, want[i].weight) << i;
  }
}

// ---- Reduction --------------------------------------------------------------

struct ReduceCase {
  const char* name;
  std::vector<Pt> input;
  // Points strictly nearer than this are merged, while a pair exactly this far apart stays
  // separate, as ExactlyAtTheDistance shows.
  double distance;
  std::vector<Pt> survivors;
};

class PtReduceTest : public wuxtest::PointSettingsTestP<ReduceCase> {};

TEST_P(PtReduceTest, Survivors) {
  const ReduceCase& c = GetParam();
  // Long-lat mode is off so the cases' distances are straight x,y lengths, as with 1.999 merging
  // under 2.0.
  TPoint2D::set_longlat(false);
  PtNavPtr nav = MakePts(c.input);
  std::unique_ptr<TPtFuncs0> funcs(Create_PtFuncs());
  // Every weight is first reset to 1, and merges then take weighted means: in ChainBroughtWithin a
  // and b give (0.5,0), value 15, weight 2, and c, 2.5 away, joins as x = (0.5*2+3)/3 = 4/3, value
  // (15*2+30)/3 = 20, weight 3.
  funcs->ReducePts(nav.get(), c.distance);
  ExpectPts(Read(nav.get()), c.survivors);
}

// Ids set the list order; starting weights other than 1 show the reset.
INSTANTIATE_TEST_SUITE_P(
    PtReduce, PtReduceTest,
    testing::Values(
        ReduceCase{"JustInside",
                   {{"a", 0, 0, 10, 4}, {"b", 1.999, 0, 20, 9}},
                   2.0,
                   {{"a", 0.9995, 0, 15, 2}}},
        ReduceCase{"ExactlyAtTheDistance",
                   {{"a", 0, 0, 10, 4}, {"b", 2, 0, 20, 9}},
                   2.0,
                   {{"a", 0, 0, 10, 1}, {"b", 2, 0, 20, 1}}},
        // p2 and p3 lie 1 from p1: the first in list order is taken, then
        // p3 lies 1.5 from the combined point, not nearer than 1.5.
        ReduceCase{"TieGoesToTheFirstInListOrder",
                   {{"p1", 0, 0, 0, 1}, {"p2", -1, 0, 10, 1}, {"p3", 1, 0, 20, 1}},
                   1.5,
                   {{"p1", -0.5, 0, 5, 2}, {"p3", 1, 0, 20, 1}}},
        ReduceCase{"ChainBeyondTheDistance",
                   {{"a", 0, 0, 10, 1}, {"b", 1, 0, 20, 1}, {"c", 3, 0, 30, 1}},
                   2.0,
                   {{"a", 0.5, 0, 15, 2}, {"c", 3, 0, 30, 1}}},
        // The combined point (0.5,0) brings c within the distance.
        ReduceCase{"ChainBroughtWithin",
                   {{"a", 0, 0, 10, 1}, {"b", 1, 0, 20, 1}, {"c", 3, 0, 30, 1}},
                   3.0,
                   {{"a", 4.0 / 3.0, 0, 20, 3}}},
        // b is absorbed by a, and c is then tested from b's successor on.
        ReduceCase{"FrontFirst",
                   {{"a", 0, 0, 1, 1}, {"b", 0, 1, 2, 1}, {"c", 10, 0, 3, 1}, {"d", 10, 1, 4, 1}},
                   1.5,
                   {{"a", 0, 0.5, 1.5, 2}, {"c", 10, 0.5, 3.5, 2}}},
        ReduceCase{"OnePointOnlyLosesItsWeight", {{"a", 1, 1, 7, 3}}, 5.0, {{"a", 1, 1, 7, 1}}},
        ReduceCase{"Empty", {}, 5.0, {}}),
    [](const testing::TestParamInfo<ReduceCase>& info) { return std::string(info.param.name); });

// ---- Nearest point and combination ----------------------------------------------

class PtFuncsTest : public wuxtest::PointSettingsTest {
 protected:
  void SetUp() override { TPoint2D::set_longlat(false); }
  std::unique_ptr<TPtFuncs0> funcs{Create_PtFuncs()};
};

TEST_F(PtFuncsTest, FindNearPtExcludesItselfTakesTheFirstOfATieAndLeavesTheCursor) {
  PtNavPtr nav =
      MakePts({{"a", 0, 0, 0, 1}, {"b", 0, 3, 0, 1}, {"c", 3, 0, 0, 1}, {"d", 5, 5, 0, 1}});
  TPtData0 *a = nullptr, *b = nullptr, *d = nullptr;
  ASSERT_TRUE(nav->GetRec("a", &a));
  ASSERT_TRUE(nav->GetRec("b", &b));
  ASSERT_TRUE(nav->GetRec("d", &d));
  // b and c both lie 3 from a. b is returned as the first in list order, and the cursor set on d
  // here is still on d afterwards.
  ASSERT_TRUE(nav->GotoRec("d"));
  EXPECT_EQ(funcs->FindNearPt(a, nav.get()), b);
  EXPECT_EQ(nav->GetData(), d);
  // A null record or a null navigator gives null, and so does a list whose only record is the one
  // asked about.
  EXPECT_EQ(funcs->FindNearPt(nullptr, nav.get()), nullptr);
  EXPECT_EQ(funcs->FindNearPt(a, nullptr), nullptr);

  PtNavPtr one = MakePts({{"only", 1, 1, 0, 1}});
  EXPECT_EQ(funcs->FindNearPt(one->GetFirst(), one.get()), nullptr);
}

TEST_F(PtFuncsTest, CombinePtsKeepsTheWeightOfKeepAndCountsTheOtherAsOne) {
  PtNavPtr nav = MakePts({{"keep", 0, 0, 10, 3}, {"other", 4, 8, 30, 7}});
  TPtData0 *keep = nullptr, *other = nullptr;
  ASSERT_TRUE(nav->GetRec("keep", &keep));
  ASSERT_TRUE(nav->GetRec("other", &other));
  // keep's weight 3 stays and other counts as 1: x = (0*3+4)/4 = 1, y = 8/4 = 2, value =
  // (10*3+30)/4 = 15, weight 4, and other leaves the list.
  funcs->CombinePts(keep, other, nav.get());
  ExpectPts(Read(nav.get()), {{"keep", 1, 2, 15, 4}});
}

// A record that is not the list's own is not combined, and the list's
// record under the same id stays.
TEST_F(PtFuncsTest, CombinePtsWithARecordFromElsewhereChangesNothing) {
  PtNavPtr nav = MakePts({{"keep", 0, 0, 10, 1}, {"x", 4, 0, 30, 1}});
  PtNavPtr elsewhere = MakePts({{"x", 9, 9, 90, 1}});
  funcs->CombinePts(nav->GetFirst(), elsewhere->GetFirst(), nav.get());
  // Merging the first record with itself likewise leaves both records as they were.
  funcs->CombinePts(nav->GetFirst(), nav->GetFirst(), nav.get());
  ExpectPts(Read(nav.get()), {{"keep", 0, 0, 10, 1}, {"x", 4, 0, 30, 1}});
  ExpectPts(Read(elsewhere.get()), {{"x", 9, 9, 90, 1}});
}

}  // namespace
