/*
 * Checks TMultiLine's measurements on small lines with known answers. It covers lengths of the
 * whole line and up to a vertex or point, points at a distance, midpoints, truncation, nearest
 * vertex and point, segment angles, vertex cleaning and splitting. Most cases use
 * (0,0),(3,0),(3,4), whose segments are 3 and 4 long plus a closing segment of 5: 7 open, 12
 * closed. Lines of CountedSharePt points check that split parts share the source's points and free
 * each one once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CountedGeometry.h"
#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "TMultiLine.h"
#include "TPoint2D.h"

using wuxtest::CountedSharePt;

namespace {

using wuxtest::AddAll;
using wuxtest::Coords;
using wuxtest::Pts;

// Feet on vertical segments come from the calculator's slope of 1e8 for a
// vertical line, so coordinates are compared to 1e-6.
void ExpectPt(const TPointXY& p, double x, double y) {
  EXPECT_NEAR(p.getX(), x, 1e-6);
  EXPECT_NEAR(p.getY(), y, 1e-6);
}

// The size is asserted first, so the loop never indexes past either list.
void ExpectCoords(TMultiLine0& line, const Pts& expected) {
  const Pts got = Coords(line);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectPt(TPointXY(got[i].first, got[i].second), expected[i].first, expected[i].second);
  }
}

const Pts kOpen = {{0, 0}, {3, 0}, {3, 4}};

class TMultiLineMeasureTest : public wuxtest::PointSettingsTest {
 protected:
  // alive starts each test at 0, so the final count covers only the points that test made.
  void SetUp() override { CountedSharePt::alive = 0; }

  // (0,0),(3,0),(3,4), closed or not.
  static std::unique_ptr<TMultiLine> Worked(bool closed) {
    auto line = std::make_unique<TMultiLine>();
    AddAll(*line, kOpen);
    line->set_Closed(closed);
    return line;
  }
};

TEST_F(TMultiLineMeasureTest, LengthsOfTheWorkedLine) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed);
    auto line = Worked(closed);
    auto* nav = line->PtNav();
    TVertex0* second = nav->GetItem(1);
    TVertex0* third = nav->GetItem(2);
    EXPECT_DOUBLE_EQ(line->CalcLength(), closed ? 12.0 : 7.0);
    // CalcLength_toVertex sums the segments before the vertex (0, 3, then 3 + 4 = 7), whether or
    // not the line is closed.
    EXPECT_DOUBLE_EQ(line->CalcLength_toVertex(nav->GetFirst()), 0.0);
    EXPECT_DOUBLE_EQ(line->CalcLength_toVertex(second), 3.0);
    EXPECT_DOUBLE_EQ(line->CalcLength_toVertex(third), 7.0);
    TVertex outsider(nullptr, false);
    EXPECT_DOUBLE_EQ(line->CalcLength_toVertex(&outsider), line->CalcLength());
    // SegDistance measures the segment that starts at the current vertex. From the last vertex
    // that is the closing 5, or nothing on an open line.
    line->GotoPosition(2, false);
    EXPECT_DOUBLE_EQ(line->SegDistance(), closed ? 5.0 : 0.0);
    // (3,2) lies 2 up the second segment, so 3 + 2 = 5. A point off the line gives 0.
    EXPECT_DOUBLE_EQ(line->CalcLength_toPt(TPointXY(3, 2)), 5.0);
    EXPECT_DOUBLE_EQ(line->CalcLength_toPt(TPointXY(5, 5)), 0.0);
  }
  TMultiLine empty;
  EXPECT_EQ(empty.CalcLength(), 0.0);
  EXPECT_EQ(empty.CalcLength_toPt(TPointXY(0, 0)), 0.0);
}

// Points at distances along the worked line. The total length itself gives
// the end of the line (the last vertex, or the first of a closed line).
TEST_F(TMultiLineMeasureTest, PointsAtDistances) {
  struct Case {
    bool closed;
    double d;
    double x, y;
    bool on;
  };
  // Open d 5 is 3 along and then 2 up: (3,2). 7 + 1e-7 overshoots by less than the distance
  // tolerance and still gives the end. Closed d 10 is 3 into the closing 5, f 0.6: (3 − 1.8, 4 −
  // 2.4) = (1.2,1.6). d past the total gives (0,0) and false.
  const std::vector<Case> cases = {
      {false, 0, 0, 0, true},  {false, 3, 3, 0, true},        {false, 5, 3, 2, true},
      {false, 7, 3, 4, true},  {false, 7 + 1e-7, 3, 4, true}, {false, 8, 0, 0, false},
      {true, 5, 3, 2, true},   {true, 10, 1.2, 1.6, true},    {true, 12, 0, 0, true},
      {true, 13, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "closed " << c.closed << " d " << c.d);
    auto line = Worked(c.closed);
    // on starts as the opposite of the expected value, so each case proves FindDistancePt writes
    // it.
    bool on = !c.on;
    ExpectPt(line->FindDistancePt(c.d, nullptr, &on), c.x, c.y);
    EXPECT_EQ(on, c.on);
  }
}

TEST_F(TMultiLineMeasureTest, FindDistancePtFromAVertex) {
  auto line = Worked(false);
  bool on = false;
  // From the second vertex (3,0), 2 along gives (3,2). From a vertex the line does not hold, the
  // result is (0,0) and false.
  ExpectPt(line->FindDistancePt(2, line->PtNav()->GetItem(1), &on), 3, 2);
  EXPECT_TRUE(on);
  TVertex outsider(nullptr, false);
  ExpectPt(line->FindDistancePt(2, &outsider, &on), 0, 0);
  EXPECT_FALSE(on);
}

TEST_F(TMultiLineMeasureTest, MidPoints) {
  // The midpoint lies half the length along. Open, 3.5 gives (3,0.5); closed, 6 gives (3,3). Lines
  // of no length give their point, and an empty line gives (0,0).
  ExpectPt(Worked(false)->CalcMidPt(), 3, 0.5);
  ExpectPt(Worked(true)->CalcMidPt(), 3, 3);
  const std::vector<Pts> zeroLength = {{{2, 2}}, {{2, 2}, {2, 2}}, {{2, 2}, {2, 2}, {2, 2}}};
  for (const Pts& pts : zeroLength) {
    SCOPED_TRACE(pts.size());
    TMultiLine line;
    AddAll(line, pts);
    ExpectPt(line.CalcMidPt(), 2, 2);
  }
  TMultiLine empty;
  ExpectPt(empty.CalcMidPt(), 0, 0);
}

// Without a segment, or on one of no length, the point is the current one
// and the flag false.
TEST_F(TMultiLineMeasureTest, DistancePtNeedsASegmentOfSomeLength) {
  TMultiLine line;
  AddAll(line, {{1, 1}, {1, 1}, {4, 5}});
  bool on = true;
  ExpectPt(line.DistancePt(2, &on), 4, 5);  // the last vertex starts none
  EXPECT_FALSE(on);
  line.GotoPosition(0, false);
  ExpectPt(line.DistancePt(2, &on), 1, 1);
  EXPECT_FALSE(on);
  // (1,1) to (4,5) is 5 long, so 10 is f 2: (1 + 2·3, 1 + 2·4) = (7,9).
  line.GotoPosition(1, false);
  ExpectPt(line.DistancePt(10, &on), 7, 9);  // beyond the segment: still on it
  EXPECT_TRUE(on);
}

TEST_F(TMultiLineMeasureTest, Truncate) {
  const Pts six = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
  struct Case {
    Pts pts;
    double len;
    Pts expected;
  };
  // The line ends at the cut. 5 cuts at (3,2). 7 or more changes nothing. 1.5 on six drops
  // everything past (1.5,0). 0 or less leaves only the first vertex.
  const std::vector<Case> cases = {
      {kOpen, 5, {{0, 0}, {3, 0}, {3, 2}}},
      {kOpen, 7, kOpen},
      {kOpen, 8, kOpen},
      {six, 1.5, {{0, 0}, {1, 0}, {1.5, 0}}},
      {kOpen, 3, {{0, 0}, {3, 0}}},  // a cut on a vertex is not doubled
      {kOpen, 0, {{0, 0}}},
      {kOpen, -2, {{0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.len);
    TMultiLine line;
    AddAll(line, c.pts);
    line.Truncate(c.len);
    ExpectCoords(line, c.expected);
  }
  auto closed = Worked(true);
  // The cut at 10 falls 3 into the closing segment, so (1.2,1.6) is added and the line stays
  // closed.
  closed->Truncate(10);
  ExpectCoords(*closed, (Pts{{0, 0}, {3, 0}, {3, 4}, {1.2, 1.6}}));
  EXPECT_TRUE(closed->Closed());
}

TEST_F(TMultiLineMeasureTest, NearestVertexAndPoint) {
  TMultiLine line;
  AddAll(line, {{0, 0}, {2, 0}, {2, 2}});
  // (1,1) is √2 from all three vertices, and the tie goes to the first. (2,1.5) is 0.5 from the
  // last.
  EXPECT_EQ(line.NearestVertex(TPointXY(1, 1)), line.PtNav()->GetFirst());
  EXPECT_EQ(line.NearestVertex(TPointXY(2, 1.5)), line.PtNav()->GetLast());
  // (1,1) is 1 from both (1,0) and (2,1), and the first segment's foot is kept. (3,1) falls on the
  // second segment at (2,1).
  ExpectPt(line.NearestPt(TPointXY(1, 1)), 1, 0);
  ExpectPt(line.NearestPt(TPointXY(3, 1)), 2, 1);
  ExpectPt(line.NearestPt(TPointXY(-5, -5)), 0, 0);
  ExpectPt(line.NearestPt(TPointXY(0.5, 2)), 2, 2);  // the closing segment is not there
  line.set_Closed(true);
  // Closed, (0,2) drops its foot at (1,1) on the closing segment (2,2)→(0,0).
  ExpectPt(line.NearestPt(TPointXY(0, 2)), 1, 1);

  TMultiLine empty;
  EXPECT_EQ(empty.NearestVertex(TPointXY(1, 1)), nullptr);
  ExpectPt(empty.NearestPt(TPointXY(1, 1)), 0, 0);
}

TEST_F(TMultiLineMeasureTest, AngleOfASegment) {
  TMultiLine line;
  AddAll(line, {{0, 0}, {0, 1}});
  // (0,0)→(0,1) gives π/2. The last vertex of an open line starts no segment and gives 0. Closed,
  // (0,1)→(0,0) gives −π/2.
  EXPECT_DOUBLE_EQ(line.Angle(line.PtNav()->GetFirst()), M_PI / 2);
  EXPECT_EQ(line.Angle(line.PtNav()->GetLast()), 0.0);
  EXPECT_EQ(line.Angle(nullptr), 0.0);  // the current vertex is the last
  line.set_Closed(true);
  EXPECT_DOUBLE_EQ(line.Angle(nullptr), -M_PI / 2);
}

TEST_F(TMultiLineMeasureTest, CleanVertices) {
  struct Case {
    std::string name;
    Pts pts;
    bool closed;
    double tol;
    int removed;
    Pts left;
  };
  // Of a near pair, the first goes, and the count removed is returned. Closed lines also test the
  // last vertex against the first. A negative tol takes the distance tolerance, under which 1e-6
  // is near.
  const std::vector<Case> cases = {
      {"first near second", {{0, 0}, {0.001, 0}, {1, 0}}, false, 0.01, 1, {{0.001, 0}, {1, 0}}},
      {"all equal, open", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, false, 0.01, 3, {{1, 1}}},
      {"all equal, closed: one stays", {{1, 1}, {1, 1}, {1, 1}}, true, 0.01, 2, {{1, 1}}},
      {"last near first, closed",
       {{0, 0}, {1, 0}, {1, 1}, {0.001, 0}},
       true,
       0.01,
       1,
       {{0, 0}, {1, 0}, {1, 1}}},
      {"last near first, open",
       {{0, 0}, {1, 0}, {1, 1}, {0.001, 0}},
       false,
       0.01,
       0,
       {{0, 0}, {1, 0}, {1, 1}, {0.001, 0}}},
      {"negative: the distance tolerance",
       {{0, 0}, {1e-6, 0}, {1, 0}},
       false,
       -1,
       1,
       {{1e-6, 0}, {1, 0}}},
      {"nothing near", kOpen, false, 0.01, 0, kOpen},
      {"empty", {}, false, 0.01, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMultiLine line;
    AddAll(line, c.pts);
    line.set_Closed(c.closed);
    EXPECT_EQ(line.CleanVertices(c.tol), c.removed);
    ExpectCoords(line, c.left);
  }
}

TEST_F(TMultiLineMeasureTest, SplitAtTheNearestPoint) {
  struct Case {
    double px, py;
    Pts first, second;
    double ratio;
  };
  // The nearest point ends the first part and starts the second, and the ratio is its distance
  // along over 7. (4,1) has its foot at (3,1), 4/7. (3.5,−1) lands on vertex (3,0) without
  // doubling it. Points beyond the ends give 0 and 1.
  const std::vector<Case> cases = {
      {4, 1, {{0, 0}, {3, 0}, {3, 1}}, {{3, 1}, {3, 4}}, 4.0 / 7},
      {1, -1, {{0, 0}, {1, 0}}, {{1, 0}, {3, 0}, {3, 4}}, 1.0 / 7},
      {3.5, -1, {{0, 0}, {3, 0}}, {{3, 0}, {3, 4}}, 3.0 / 7},  // at a vertex: not doubled
      {-1, -1, {{0, 0}}, {{0, 0}, {3, 0}, {3, 4}}, 0},
      {3, 5, kOpen, {{3, 4}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
    auto line = Worked(false);
    TMultiLine a;
    TMultiLine b;
    EXPECT_NEAR(line->Split(TPointXY(c.px, c.py), &a, &b), c.ratio, 1e-8);
    ExpectCoords(a, c.first);
    ExpectCoords(b, c.second);
    ExpectCoords(*line, kOpen);
  }
}

TEST_F(TMultiLineMeasureTest, SplitOfAClosedLineClosesTheSecondPart) {
  TMultiLine square;
  AddAll(square, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  square.set_Closed(true);
  TMultiLine a;
  TMultiLine b;
  // The square is 8 around and (1,0) is 1 along, so 1/8. The second part ends at (0,0) in place of
  // the closing segment.
  EXPECT_DOUBLE_EQ(square.Split(TPointXY(1, -1), &a, &b), 1.0 / 8);
  ExpectCoords(a, (Pts{{0, 0}, {1, 0}}));
  ExpectCoords(b, (Pts{{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}));
  // A null first part, or the source itself as a part, returns 0.
  EXPECT_EQ(square.Split(TPointXY(1, -1), nullptr, &b), 0.0);
  EXPECT_EQ(square.Split(TPointXY(1, -1), &square, &b), 0.0);
}

// The parts hold their own references: the line and both parts go in every
// order, each shared point freed once, and the survivors stay readable.
TEST_F(TMultiLineMeasureTest, SplitPartsOutliveTheLineInAnyOrder) {
  // next_permutation walks all six orders in which the line and its two parts are destroyed.
  std::array<int, 3> order = {0, 1, 2};
  do {
    SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
    std::array<std::unique_ptr<TMultiLine>, 3> lines;
    for (auto& l : lines) l = std::make_unique<TMultiLine>();
    for (const auto& [x, y] : kOpen) lines[0]->AddVertex(new CountedSharePt(x, y), true);
    lines[0]->AddPt(3, 6);  // a plain point among the shared ones
    lines[0]->Split(TPointXY(4, 1), lines[1].get(), lines[2].get());
    ExpectCoords(*lines[2], (Pts{{3, 1}, {3, 4}, {3, 6}}));
    // The first part holds the very point object of the source.
    EXPECT_EQ(lines[1]->get_Point(1), lines[0]->get_Point(1));
    for (int i : order) {
      lines[static_cast<std::size_t>(i)].reset();
      for (auto& l : lines) {
        if (l) {
          EXPECT_FALSE(Coords(*l).empty());
        }
      }
    }
    EXPECT_EQ(CountedSharePt::alive, 0);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(TMultiLineMeasureTest, LongLatLengthsAreGreatCircleDistances) {
  TPoint2D::set_longlat(true);
  TMultiLine line;
  AddAll(line, {{0, 0}, {1, 0}, {1, 1}});
  const double expected =
      TPoint2D(0.0, 0.0).Distance(TPointXY(1, 0)) + TPoint2D(1.0, 0.0).Distance(TPointXY(1, 1));
  // Above 1000, the length cannot be the plain coordinate length of 2.
  EXPECT_GT(expected, 1000.0);
  EXPECT_DOUBLE_EQ(line.CalcLength(), expected);
}

}  // namespace
