/*
 * Runs the contour builder on generated surfaces and checks the level lines it hands out: a slope
 * whose height is x, a cone around (50,50), and a wavy random field. The levels, colour, major
 * marks, closure and nearness to the surface are all checked, along with the ids of lines that a
 * boundary cuts. OpenContour makes the builder's crossing, line-adding and merging steps callable
 * one at a time. RescanContour swaps the indexed joining for a full rescan after each join, so its
 * output serves as the expected result for a normal run. Other tests cover repeated and filtered
 * runs, refused input, the static join distance and the contour navigator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Contours.h"
#include "PointSettingsTest.h"
#include "SpatialTestUtils.h"
#include "SurfaceTestUtils.h"
#include "TPoint2D.h"
#include "WuxSpatial_Intf.h"
#include "WuxStrUtils.h"

namespace {

using wuxtest::DataPt;
using wuxtest::MakePtNav;
using wuxtest::PolygonsIn;
using wuxtest::Pts;

using ContourPtr = std::unique_ptr<TContour>;

// Owns the builder through a unique_ptr, cast to TContour so tests reach its setters and
// navigators.
ContourPtr Builder() {
  return ContourPtr(static_cast<TContour*>(Create_Contour()));
}

// The height is x alone, so the level-v line should run near x = v.
double Slope(double x, double) {
  return x;
}

// The height is the distance from (50,50), so level 20 should be a ring of radius 20 around that
// centre.
double Cone(double x, double y) {
  return std::hypot(x - 50.0, y - 50.0);
}

// The builder's inner steps, reachable by the tests.
class OpenContour : public TContour {
 public:
  using TContour::AddContours3;
  using TContour::AddLine;
  using TContour::Merge;
  // The crossing test relies on this to fix the level spacing before calling AddContours3 without
  // a full run.
  void set_Interval(double i) {
    TContour::ProcessData(i, true);  // no data: only stores the interval
  }
};

// The joining as a rescan of every working line from the first after each
// join: the oracle for the index of line ends.
class RescanContour : public TContour {
 public:
  // When keep is false the key counter restarts at zero, so the working lines of a fresh run are
  // numbered "0", "1", … again.
  void ProcessData(double step, bool keep) override {
    if (!keep) count = 0;
    TContour::ProcessData(step, keep);
  }

 protected:
  // Stores the new line under the next counter key, then scans every working line from the first.
  // Each same-level line that Merge joins takes the new one in. The absorbed record leaves the
  // navigator, the grown line becomes the current one, and the scan starts over, because after
  // growing it may meet lines already passed.
  void AddLine(TGisContour* line) override {
    LineNav()->AddRec(line, stringify(count++), false);
    TGisContour* o = LineNav()->GetFirst();
    while (o != nullptr) {
      if (o->Value() == line->Value() && Merge(o, line, mindist)) {
        LineNav()->DeleteOne(line->PolyID(), false);
        line = o;
        o = LineNav()->GetFirst();
      } else {
        o = LineNav()->GetNext(o);
      }
    }
    TVertex_cw* first = line->PtNavCW()->GetFirst();
    TVertex_cw* last = line->PtNavCW()->GetLast();
    // Checking first for null skips an empty line; a line whose two ends meet is a ring.
    if (first != nullptr && TPoint2D(first->getPtVal()).minDistCheck(last->getPtVal(), -1.0)) {
      line->set_Closed(true);
    }
  }

 private:
  // The source of keys for working lines, turned into strings in order of arrival.
  int count = 0;
};

// Keys the output by PolyID, so two runs match only if both their ids and their point lists agree.
std::map<std::string, Pts> Contours(TContour0& c) {
  std::map<std::string, Pts> out;
  for (TGisPolygon0* p : PolygonsIn(c.ContourNav())) out[p->PolyID()] = wuxtest::Coords(*p);
  return out;
}

// ---- Whole runs under both flip-y settings ----------------------------------

class ContourFlip : public wuxtest::PointSettingsTestP<bool> {};

// An 11 by 11 grid at spacing 10 covers x from 0 to 100, so levels 10 to 90 must each appear
// exactly once. Each must keep the colour passed in with its flag set, and every point must lie
// within 20 of x = level.
TEST_P(ContourFlip, ASlopeGivesEveryLevelNearItsPlace) {
  TPoint2D::set_FlipY(GetParam());
  const double spacing = 10.0;
  auto nav = MakePtNav(wuxtest::GridPts(11, 11, 0, 0, spacing, 2.0, 3, Slope));
  ContourPtr c = Builder();
  c->MakeContours(nav.get(), 10.0, nullptr, 0x00FF00, true);
  std::set<double> levels;
  for (TGisPolygon0* p : PolygonsIn(c->ContourNav())) {
    levels.insert(p->Value());
    EXPECT_EQ(p->Color(), 0x00FF00u);
    EXPECT_TRUE(p->ColorFlag());
    EXPECT_EQ(std::fmod(p->Value(), 10.0), 0.0);
    for (const auto& [x, y] : wuxtest::Coords(*p)) {
      EXPECT_LE(std::fabs(x - p->Value()), 2 * spacing) << p->Value() << " at " << x << "," << y;
    }
  }
  for (double level = 10; level <= 90; level += 10) EXPECT_EQ(levels.count(level), 1u) << level;
}

// The grid spans 0 to 100 around a centre at 50, so rings up to radius 40 lie wholly inside it and
// must close; higher levels reach the grid edge and are skipped.
TEST_P(ContourFlip, AConeGivesClosedRingsWithMajorMarks) {
  TPoint2D::set_FlipY(GetParam());
  auto nav = MakePtNav(wuxtest::GridPts(21, 21, 0, 0, 5, 1.0, 8, Cone));
  ContourPtr c = Builder();
  c->set_MajorStep(2);
  c->MakeContours(nav.get(), 10.0, nullptr, 0, true);
  std::map<double, int> rings;
  for (TGisPolygon0* p : PolygonsIn(c->ContourNav())) {
    if (p->Value() > 40) continue;
    EXPECT_TRUE(p->Closed()) << p->Value();
    // With interval 10 and major step 2 the marks fall every 20: fmod(20, 20) = 0 gives 1,
    // fmod(30, 20) = 10 gives 0.
    EXPECT_EQ(p->Major(), std::fmod(p->Value(), 20.0) == 0.0 ? 1 : 0) << p->Value();
    for (const auto& [x, y] : wuxtest::Coords(*p)) {
      // The allowed error of 5 is one grid spacing.
      EXPECT_NEAR(Cone(x, y), p->Value(), 5.0) << p->Value();
    }
    ++rings[p->Value()];
  }
  for (double level : {10.0, 20.0, 30.0, 40.0}) EXPECT_EQ(rings[level], 1) << level;
}

// The builder's own indexed joins must give exactly what RescanContour gives on 400 random points
// at interval 5. The count check makes sure there are enough lines for the comparison to mean
// something.
TEST_P(ContourFlip, IndexedJoinsEqualARescanAfterEveryJoin) {
  TPoint2D::set_FlipY(GetParam());
  auto nav = MakePtNav(wuxtest::RandomPts(400, 12, 0, 0, 100, 100, [](double x, double y) {
    return 30 * std::sin(x / 17.0) + 20 * std::cos(y / 11.0);
  }));
  ContourPtr c = Builder();
  RescanContour r;
  c->MakeContours(nav.get(), 5.0, nullptr, 0, true);
  r.MakeContours(nav.get(), 5.0, nullptr, 0, true);
  EXPECT_GT(c->ContourNav()->get_Count(), 10u);
  // Equal maps need equal keys as well, so the indexed builder must number its lines in the same
  // order as the counter.
  EXPECT_EQ(Contours(*c), Contours(r));
}

// A slot in the boundary from the right runs across every level line right
// of x = 20: each such line is kept in two pieces.
TEST_P(ContourFlip, ALineCutTwiceKeepsBothPieces) {
  // The slot spans x 20 to 100 and y 40 to 60; a line at x = level beyond 20 is split into a piece
  // below y = 40 and one above y = 60.
  TPoint2D::set_FlipY(GetParam());
  auto nav = MakePtNav(wuxtest::GridPts(11, 11, 0, 0, 10, 1.0, 6, Slope));
  wuxtest::PolygonPtr slotted = wuxtest::MakePolygon(
      {{0, 0}, {0, 100}, {100, 100}, {100, 60}, {20, 60}, {20, 40}, {100, 40}, {100, 0}});
  ContourPtr c = Builder();
  c->MakeContours(nav.get(), 10.0, slotted.get(), 0, true);
  std::map<double, std::vector<std::string>> keys;
  for (TGisPolygon0* p : PolygonsIn(c->ContourNav())) {
    keys[p->Value()].push_back(p->PolyID());
    for (const auto& [x, y] : wuxtest::Coords(*p)) {
      // The 0.5 margins leave room for points lying on the slot's own sides.
      EXPECT_FALSE(x > 20.5 && y > 40.5 && y < 59.5) << p->Value() << " at " << x << "," << y;
    }
  }
  for (double level : {30.0, 50.0, 70.0, 90.0}) {
    ASSERT_EQ(keys[level].size(), 2u) << level;
    const std::string& a = keys[level][0];
    const std::string& b = keys[level][1];
    // The two pieces share the part of the id before '-' but differ in full.
    EXPECT_EQ(a.substr(0, a.find('-')), b.substr(0, b.find('-'))) << a << " " << b;
    EXPECT_NE(a, b);
  }
  // Level 10 runs at x = 10, left of the slot, and stays whole.
  EXPECT_EQ(keys[10.0].size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(FlipY, ContourFlip, ::testing::Bool());

// ---- Runs, filters and refusals ---------------------------------------------

class ContourTest : public wuxtest::PointSettingsTest {};

// On this 8 by 8 grid (x 0 to 70) a second run with keep set gives the same map. After the range
// filter only 20, 30 and 40 remain, so lines of other levels from earlier runs do not survive a
// new run.
TEST_F(ContourTest, FiltersResetAndARepeatedRun) {
  auto nav = MakePtNav(wuxtest::GridPts(8, 8, 0, 0, 10, 1.0, 5, Slope));
  ContourPtr c = Builder();
  c->MakeContours(nav.get(), 10.0, nullptr, 0, true);
  const auto all = Contours(*c);
  c->MakeContours(nav.get(), 10.0, nullptr, 0, true);
  EXPECT_EQ(Contours(*c), all);
  c->MakeContours(nav.get(), 10.0, nullptr, 0, false);
  EXPECT_EQ(Contours(*c), all);  // the same keys are refused

  c->set_MinSet(true);
  c->set_Minimum(20);
  c->set_MaxSet(true);
  c->set_Maximum(40);
  c->MakeContours(nav.get(), 10.0, nullptr, 0, true);
  std::set<double> levels;
  for (TGisPolygon0* p : PolygonsIn(c->ContourNav())) levels.insert(p->Value());
  EXPECT_EQ(levels, (std::set<double>{20, 30, 40}));
  // The working lines are emptied by the end of a run.
  EXPECT_EQ(c->LineNav()->get_Count(), 0u);
}

TEST_F(ContourTest, MajorMarksFollowTheStep) {
  // x runs from 0 to 35 at interval 2. A major step of 5 marks every tenth unit, level 0 included;
  // a step of 0 marks none.
  auto nav = MakePtNav(wuxtest::GridPts(8, 8, 0, 0, 5, 0.5, 2, Slope));
  struct Case {
    int step;
    std::set<double> major;
  };
  for (const Case& k : {Case{5, {0, 10, 20, 30}}, Case{0, {}}}) {
    ContourPtr c = Builder();
    c->set_MajorStep(k.step);
    c->MakeContours(nav.get(), 2.0, nullptr, 0, true);
    std::set<double> major;
    for (TGisPolygon0* p : PolygonsIn(c->ContourNav())) {
      if (p->Major() == 1) major.insert(p->Value());
    }
    EXPECT_EQ(major, k.major) << k.step;
  }
}

TEST_F(ContourTest, BadIntervalsAndValuesAndFewPointsGiveNothing) {
  auto nav = MakePtNav(wuxtest::GridPts(5, 5, 0, 0, 10, 1.0, 5, Slope));
  ContourPtr c = Builder();
  // A zero, negative, NaN, infinite or vanishing interval must each give no lines.
  for (double interval : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(), 1e-300}) {
    c->MakeContours(nav.get(), interval, nullptr, 0, true);
    EXPECT_EQ(c->ContourNav()->get_Count(), 0u) << interval;
  }
  // One height of 1e12 at interval 1 gives no lines.
  auto far = MakePtNav({{0, 0, 0, ""}, {10, 0, 1e12, ""}, {5, 8, 3, ""}});
  c->MakeContours(far.get(), 1.0, nullptr, 0, true);
  EXPECT_EQ(c->ContourNav()->get_Count(), 0u);
  c->MakeContours(nullptr, 1.0, nullptr, 0, true);
  EXPECT_EQ(c->ContourNav()->get_Count(), 0u);
  auto one = MakePtNav({{0, 0, 5, ""}});
  c->MakeContours(one.get(), 1.0, nullptr, 0, true);
  EXPECT_EQ(c->ContourNav()->get_Count(), 0u);
  // Collinear points have no automatic boundary.
  auto line = MakePtNav({{0, 0, 0, ""}, {1, 1, 5, ""}, {2, 2, 10, ""}});
  c->MakeContours(line.get(), 1.0, nullptr, 0, true);
  EXPECT_EQ(c->ContourNav()->get_Count(), 0u);
}

TEST_F(ContourTest, EachConstructorResetsTheJoinDistance) {
  TContour::mindist = 0.5;
  ContourPtr c = Builder();
  EXPECT_EQ(TContour::mindist, 0.001);
}

// ---- Crossings of one side ----------------------------------------------------

TEST_F(ContourTest, CrossingsOfASide) {
  // One side runs from (0,0) with value a to (30,0) with value b at interval 10. The crossings
  // come out in side order, and flat sides give none. A level equal to the higher end counts (5 to
  // 20 gives 20), and one equal to the lower end does not (10 to 25 skips 10).
  struct Case {
    double a, b;
    std::vector<double> levels;
  };
  const std::vector<Case> cases = {
      {5, 20, {10, 20}}, {20, 5, {20, 10}}, {20, 20, {}}, {10, 25, {20}}, {-15, 5, {-10, 0}},
  };
  for (const Case& k : cases) {
    OpenContour c;
    c.set_Interval(10.0);
    c.AddContours3(TPointXY(0, 0), k.a, TPointXY(30, 0), k.b);
    std::vector<double> got;
    // Newest first: reversed into the order the side produced them.
    for (TContourData* d = c.PtList()->GetFirst(); d != nullptr; d = c.PtList()->GetNext(d)) {
      got.insert(got.begin(), d->value);
      // The expected x uses the float-rounded ratio, e.g. 5 to 20 gives f = 2, so level 10 lies at
      // (10 - 5) * 2 = 10; exact equality holds only if the builder rounds the same way.
      const float f = static_cast<float>(30.0 / (k.b - k.a));
      EXPECT_EQ(d->pt.getX(), (d->value - k.a) * static_cast<double>(f));
    }
    // Empties the crossing list before the builder leaves scope.
    c.PtList()->DeleteAll();
    EXPECT_EQ(got, k.levels) << k.a << " to " << k.b;
  }
}

TEST_F(ContourTest, LinesJoinWhenTheirEndsMeet) {
  struct Case {
    double gap;
    bool joined;
  };
  // A gap of 0.0005 is inside the 0.001 join distance and joins; a gap of 0.002 is outside it and
  // does not.
  for (const Case& k : {Case{0.0005, true}, Case{0.002, false}}) {
    OpenContour c;
    auto* a = static_cast<TGisContour*>(Create_GisContour());
    auto* b = static_cast<TGisContour*>(Create_GisContour());
    wuxtest::AddAll(*a, {{0, 0}, {1, 0}});
    wuxtest::AddAll(*b, {{1 + k.gap, 0}, {2, 0}});
    a->set_Value(5);
    b->set_Value(5);
    c.AddLine(a);
    c.AddLine(b);
    ASSERT_EQ(c.LineNav()->get_Count(), k.joined ? 1u : 2u);
    if (k.joined) {
      // a's end (1,0) gives way to b's start, so the meeting point appears once.
      EXPECT_EQ(wuxtest::Coords(*c.LineNav()->GetFirst()), (Pts{{0, 0}, {1 + k.gap, 0}, {2, 0}}));
    }
    // Lines handed to AddLine are held by the navigator, which is emptied here.
    c.LineNav()->DeleteAll();
  }
}

// The four ways two lines meet, in the order they are tried.
TEST_F(ContourTest, MergeJoinsByTheFirstMatchingEnds) {
  struct Case {
    Pts b;
    Pts joined;
  };
  const Pts a = {{0, 0}, {1, 0}};
  // In order: b's last meets a's first, so b goes in front. b's first meets a's last, so b is
  // appended. The two firsts meet, so b goes in front reversed. The two lasts meet, so b is
  // appended reversed. Each time the result lands in la with the shared point kept once.
  const std::vector<Case> cases = {
      {{{-1, 0}, {0, 0}}, {{-1, 0}, {0, 0}, {1, 0}}},
      {{{1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
      {{{0, 0}, {-1, 0}}, {{-1, 0}, {0, 0}, {1, 0}}},
      {{{2, 0}, {1, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
  };
  for (const Case& k : cases) {
    OpenContour c;
    std::unique_ptr<TGisContour> la(static_cast<TGisContour*>(Create_GisContour()));
    std::unique_ptr<TGisContour> lb(static_cast<TGisContour*>(Create_GisContour()));
    wuxtest::AddAll(*la, a);
    wuxtest::AddAll(*lb, k.b);
    EXPECT_TRUE(c.Merge(la.get(), lb.get(), 0.001));
    EXPECT_EQ(wuxtest::Coords(*la), k.joined);
    // A line never merges with itself.
    EXPECT_FALSE(c.Merge(la.get(), la.get(), 0.001));
  }
}

TEST_F(ContourTest, ContourLinesAreOpenAndNavigable) {
  std::unique_ptr<TGisPolygon0> line(Create_GisContour());
  EXPECT_FALSE(line->Closed());
  EXPECT_EQ(line->Major(), 0);
  std::unique_ptr<TRecordsNav0<TGisContour, std::string>, wuxtest::NavEmptier> nav(
      Create_ContourNav());
  // The navigator's data definition is the shared contour definition, and records are found by
  // string key.
  EXPECT_EQ(nav->GetData(), &gisContour_def());
  auto* c = static_cast<TGisContour*>(Create_GisContour());
  EXPECT_TRUE(nav->AddRec(c, "7", false));
  TGisContour* found = nullptr;
  EXPECT_TRUE(nav->GetRec("7", &found));
  EXPECT_EQ(found, c);
  EXPECT_EQ(nav->GetFirst(), c);
}

}  // namespace
