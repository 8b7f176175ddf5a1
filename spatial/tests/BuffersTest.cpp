/*
 * Tests TLineBuffer in three parts: whether a point lies in the buffer of a line or ring for each
 * end type and side, how point values are allocated to lines and to centre points, and how point
 * polygons are made. Each parameterised test first sets the global TPoint2D flip-y setting,
 * because which side counts as inside depends on it. The tests then build lines or rings, make a
 * buffer with MakeBuffer and query it. The per-segment queries InInsideBuffer, InOutsideBuffer and
 * InBuffer are called only after MakeClockwise and a GotoFirst call have put the polygon's walk on
 * a vertex. Points and polygons are handed to navigators, which own them until EmptyAndDelete
 * runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "Buffers.h"
#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "PolygonFuncs.h"
#include "SpatialTestUtils.h"
#include "TPoint2D.h"
#include "VertexCW.h"
#include "WuxSpatial_Intf.h"

namespace {

using wuxtest::Coords;
using wuxtest::kPi;
using wuxtest::MakePolygon;
using wuxtest::PolygonPtr;
using wuxtest::Pts;

// A navigator the test holds: its records go with it.
struct EmptyAndDelete {
  template <class Nav>
  void operator()(Nav* nav) const {
    // The records are emptied before the navigator object itself is freed.
    nav->DeleteAll();
    delete nav;
  }
};
using PolyNavPtr = std::unique_ptr<TRecordsNav0<TGisPolygon0, std::string>, EmptyAndDelete>;
using PtNavPtr = std::unique_ptr<TRecordsNav0<TPtData0, std::string>, EmptyAndDelete>;

// Gives the test-name suffix; both words are letters only, so gtest accepts them in parameter
// names.
std::string FlipName(bool flip) {
  return flip ? "flip" : "noflip";
}

// Test names of a table run under both flip-y settings.
template <class Case>
std::string CaseName(const testing::TestParamInfo<std::tuple<Case, bool>>& info) {
  // Yields names such as "startVertex_flip" or "farAway_noflip".
  return std::string(std::get<0>(info.param).name) + "_" + FlipName(std::get<1>(info.param));
}

std::string FlipOnlyName(const testing::TestParamInfo<bool>& info) {
  return FlipName(info.param);
}

// MakePolygon gives a closed ring; opening it removes the segment from the last vertex back to the
// first, which ClosingTable relies on.
PolygonPtr MakeLine(const Pts& pts) {
  PolygonPtr line = MakePolygon(pts);
  line->set_Closed(false);
  return line;
}

// The id must not be taken yet, or the EXPECT fails the test; the returned pointer stays usable
// while the navigator holds the record.
TPtData0* AddPoint(TRecordsNav0<TPtData0, std::string>* nav, const std::string& id, double x,
                   double y, double value) {
  TPtData0* p = Create_PtData(new TPointXY(x, y), true);
  p->set_Value(value);
  EXPECT_TRUE(nav->AddRec(p, id, false));
  return p;
}

TGisPolygon0* AddLine(TRecordsNav0<TGisPolygon0, std::string>* nav, const std::string& id,
                      const Pts& pts) {
  // release() passes ownership from the PolygonPtr to the navigator, so the line is freed only
  // through EmptyAndDelete.
  TGisPolygon0* line = MakeLine(pts).release();
  EXPECT_TRUE(nav->AddRec(line, id, false));
  return line;
}

TLineBuffer MakeBuffer(double distance, int endType, int side) {
  TLineBuffer buffer;
  buffer.distance = distance;
  buffer.endType = endType;
  buffer.side = side;
  return buffer;
}

// ---- One segment, every end type and side -----------------------------------

// Where a point lies across the line (0,0)-(10,0), whose walk runs east.
enum class Across { Above, Below, On };

// One point tested against the segment (0,0)-(10,0) at distance 2.
struct SegmentCase {
  const char* name;
  double x, y;
  // In the buffer of distance 2 for end types 0 (square), 1 (round), 2
  // (flat) and 3 (no limit).
  bool in[4];
  // Combined with the buffer side and the flip setting in OnSide to give the expected answer.
  Across across;
};

// Worked corners: (-1.8,-1.8) is hypot 2.55 from the start vertex, so it is outside the round end
// but inside the 2-by-2 square extension. Flat ends take nothing before x=0. No limit takes any
// point within 2 of the unbounded line, even (-50,0.5).
const SegmentCase kSegmentCases[] = {
    {"middleAtDistanceAbove", 5, 2, {true, true, true, true}, Across::Above},
    {"middleAtDistanceBelow", 5, -2, {true, true, true, true}, Across::Below},
    {"middleJustPastAbove", 5, 2.001, {false, false, false, false}, Across::Above},
    {"middleJustPastBelow", 5, -2.001, {false, false, false, false}, Across::Below},
    {"middleOnLine", 5, 0, {true, true, true, true}, Across::On},
    {"startVertex", 0, 0, {true, true, true, true}, Across::On},
    {"beforeStartNearVertex", -1, 1, {true, true, false, true}, Across::Above},
    {"beforeStartInSquareCorner", -1.8, -1.8, {true, false, false, true}, Across::Below},
    {"beforeStartAtDistanceOnLine", -2, 0, {true, true, false, true}, Across::On},
    {"beforeStartJustPastOnLine", -2.001, 0, {false, false, false, true}, Across::On},
    {"afterEndNearVertex", 11, -1, {true, true, false, true}, Across::Below},
    {"afterEndInSquareCorner", 11.8, 1.8, {true, false, false, true}, Across::Above},
    {"afterEndAtDistanceOnLine", 12, 0, {true, true, false, true}, Across::On},
    {"afterEndJustPastOnLine", 12.001, 0, {false, false, false, true}, Across::On},
    {"farAlongTheLine", -50, 0.5, {false, false, false, true}, Across::Above},
    {"farAway", 5, 10, {false, false, false, false}, Across::Above},
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const SegmentCase& c, std::ostream* os) {
  *os << c.name;
}

// The inside is on the right of the walk as drawn: below an eastward walk
// with y up (flip-y on), above it with y down.
bool OnSide(int side, Across across, bool flip) {
  // Flip-y on means y up, so the right of an eastward walk is below it.
  const Across right = flip ? Across::Below : Across::Above;
  // Side 0 takes both sides, 1 the inside, 2 the outside, and a point on the line counts for
  // either. Any other side, such as 3, takes no point.
  switch (side) {
    case 0:
      return true;
    case 1:
      return across == Across::On || across == right;
    case 2:
      return across == Across::On || across != right;
    default:
      return false;
  }
}

class SegmentTable : public wuxtest::PointSettingsTestP<std::tuple<SegmentCase, bool>> {};

TEST_P(SegmentTable, EndTypesAndSides) {
  const auto& [c, flip] = GetParam();
  // Set before the line is built and queried, since the side rule reads it.
  TPoint2D::set_FlipY(flip);
  PolygonPtr line = MakeLine({{0, 0}, {10, 0}});
  const TPointXY pt(c.x, c.y);
  for (int endType = 0; endType < 4; ++endType) {
    for (int side = 0; side < 4; ++side) {
      TLineBuffer buffer = MakeBuffer(2, endType, side);
      // Worked: (-1,1) with end type 1 and side 1 under flip on is within reach (1.41 ≤ 2) but
      // above the walk, so the expected answer is false.
      const bool expected = c.in[endType] && OnSide(side, c.across, flip);
      EXPECT_EQ(buffer.InMultiLineBuffer(pt, line.get()), expected)
          << "end type " << endType << ", side " << side;
      // Asked again: the walk clears the marks it left.
      EXPECT_EQ(buffer.InMultiLineBuffer(pt, line.get()), expected)
          << "again, end type " << endType << ", side " << side;
    }
  }
}

// 16 cases times 2 flip settings give 32 tests.
INSTANTIATE_TEST_SUITE_P(Points, SegmentTable,
                         testing::Combine(testing::ValuesIn(kSegmentCases), testing::Bool()),
                         CaseName<SegmentCase>);

// ---- A point on the line, whatever the segment's heading --------------------

class OnLineHeadings : public wuxtest::PointSettingsTestP<std::tuple<int, bool>> {};

// The direction from such a point to its foot is a zero vector; the point is
// on both sides, and a point a little off the line on exactly one.
TEST_P(OnLineHeadings, APointOnTheLineIsOnBothSides) {
  const auto& [degrees, flip] = GetParam();
  TPoint2D::set_FlipY(flip);
  // Degrees to radians. The line then runs 10 units along that heading from the origin.
  const double a = degrees * kPi / 180;
  const double dx = std::cos(a), dy = std::sin(a);
  PolygonPtr line = MakeLine({{0, 0}, {10 * dx, 10 * dy}});
  // The walk is made clockwise and put on its first vertex before the per-segment side queries are
  // asked.
  TPolygon_utils utils(line.get());
  utils.MakeClockwise();
  ASSERT_TRUE(utils.GotoFirst_CW());
  TLineBuffer buffer = MakeBuffer(1, 0, 0);

  // 4 units along the segment, so the point is its own foot; Foot() reports the foot found by the
  // last query.
  const TPointXY on(4 * dx, 4 * dy);
  EXPECT_TRUE(buffer.InInsideBuffer(line.get(), on));
  EXPECT_TRUE(buffer.InOutsideBuffer(line.get(), on));
  EXPECT_NEAR(buffer.Foot().getX(), on.getX(), 1e-9);
  EXPECT_NEAR(buffer.Foot().getY(), on.getY(), 1e-9);

  for (double off : {0.01, -0.01}) {
    // (-dy, dx) is the unit normal, so the two offsets lie on opposite sides with the same foot.
    // Worked: at 90°, off 0.01 gives (-0.01, 4).
    const TPointXY near(4 * dx - off * dy, 4 * dy + off * dx);
    // Exactly one of the two side queries may accept a point that is off the line.
    EXPECT_NE(buffer.InInsideBuffer(line.get(), near), buffer.InOutsideBuffer(line.get(), near))
        << "offset " << off;
    EXPECT_NEAR(buffer.Foot().getX(), on.getX(), 1e-9);
    EXPECT_NEAR(buffer.Foot().getY(), on.getY(), 1e-9);
  }
}

// 9 headings times 2 flip settings give 18 tests.
INSTANTIATE_TEST_SUITE_P(Headings, OnLineHeadings,
                         testing::Combine(testing::Values(0, 30, 45, 90, 135, 180, 225, 270, 315),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           // std::to_string of an int gives digits only, so names such as
                           // "deg45_flip" are valid.
                           return "deg" + std::to_string(std::get<0>(info.param)) + "_" +
                                  FlipName(std::get<1>(info.param));
                         });

// ---- The closing segment of a polygon ---------------------------------------

struct ClosingCase {
  const char* name;
  Pts ring;
  // Near the closing segment only, inside and outside the ring.
  double inX, inY, outX, outY;
};

// Closing segments are (10,0)-(0,0) for the first ring and (0,10)-(0,0) for the second. Each test
// point is 1 from it and at least 5 from every other side, so with distance 2 only the closing
// segment can reach it.
const ClosingCase kClosingCases[] = {
    {"clockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 5, 1, 5, -1},
    {"counterClockwise", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, 5, -1, 5},
};

void PrintTo(const ClosingCase& c, std::ostream* os) {
  *os << c.name;
}

class ClosingTable : public wuxtest::PointSettingsTestP<std::tuple<ClosingCase, bool>> {};

TEST_P(ClosingTable, TheClosingSegmentCountsAndSidesFollowTheRing) {
  const auto& [c, flip] = GetParam();
  TPoint2D::set_FlipY(flip);
  PolygonPtr ring = MakePolygon(c.ring);
  const TPointXY in(c.inX, c.inY), out(c.outX, c.outY);
  // The expected answers are the same for both ring directions and both flip settings: the inside
  // follows the ring, not the vertex order.
  const struct {
    int side;
    bool in, out;
  } expected[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}};
  for (const auto& e : expected) {
    // End type 2 (flat), so the ends of neighbouring segments add no reach.
    TLineBuffer buffer = MakeBuffer(2, 2, e.side);
    EXPECT_EQ(buffer.InMultiLineBuffer(in, ring.get()), e.in) << "side " << e.side;
    EXPECT_EQ(buffer.InMultiLineBuffer(out, ring.get()), e.out) << "side " << e.side;
  }

  // The same vertices as an open line have no closing segment, and no remaining segment reaches
  // either point.
  PolygonPtr open = MakeLine(c.ring);
  TLineBuffer buffer = MakeBuffer(2, 2, 0);
  EXPECT_FALSE(buffer.InMultiLineBuffer(in, open.get()));
  EXPECT_FALSE(buffer.InMultiLineBuffer(out, open.get()));
}

// 2 rings times 2 flip settings give 4 tests.
INSTANTIATE_TEST_SUITE_P(Rings, ClosingTable,
                         testing::Combine(testing::ValuesIn(kClosingCases), testing::Bool()),
                         CaseName<ClosingCase>);

// ---- What the walk leaves ---------------------------------------------------

class WalkState : public wuxtest::PointSettingsTestP<bool> {};

TEST_P(WalkState, SettlesOrientationAndLeavesItsMarks) {
  TPoint2D::set_FlipY(GetParam());
  PolygonPtr ring = MakePolygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  TLineBuffer buffer = MakeBuffer(1, 0, 0);
  // (5,5) is 5 from every side of the ring, beyond distance 1, so the query walks every segment
  // and finds nothing.
  EXPECT_FALSE(buffer.InMultiLineBuffer(TPointXY(5, 5), ring.get()));
  EXPECT_TRUE(ring->CWSet());
  // After a full walk the orientation is set and every clockwise vertex is marked not usable.
  for (TVertex_cw* v = ring->PtNavCW()->GetFirst(); v != nullptr; v = ring->PtNavCW()->GetNext(v)) {
    EXPECT_FALSE(v->okToUse());
  }
  // Found although the last walk left every vertex used.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(buffer.InMultiLineBuffer(TPointXY(5, -0.5), ring.get()));
}

// Distance 100 with no end limit would take (1,1) from any real segment, so each false answer
// comes from the missing line or segment.
TEST_P(WalkState, NoLineOrNoSegmentIsNoBuffer) {
  TPoint2D::set_FlipY(GetParam());
  TLineBuffer buffer = MakeBuffer(100, 3, 0);
  const TPointXY pt(1, 1);
  EXPECT_FALSE(buffer.InMultiLineBuffer(pt, nullptr));
  EXPECT_FALSE(buffer.InBuffer(nullptr, pt));
  PolygonPtr empty = MakeLine({});
  EXPECT_FALSE(buffer.InMultiLineBuffer(pt, empty.get()));
  PolygonPtr lone = MakeLine({{1, 0}});
  EXPECT_FALSE(buffer.InMultiLineBuffer(pt, lone.get()));
  EXPECT_FALSE(buffer.InBuffer(lone.get(), pt));
  // The last vertex of an open line, where no segment begins.
  PolygonPtr line = MakeLine({{0, 0}, {2, 0}});
  TPolygon_utils utils(line.get());
  utils.MakeClockwise();
  // ASSERT ends the test if the walk finds no vertex to stand on.
  ASSERT_TRUE(utils.GotoFirst_CCW());
  // No end type finds a buffer from a vertex that starts no segment, although the point lies
  // within 100 of the line.
  for (int endType = 0; endType < 4; ++endType) {
    buffer.endType = endType;
    EXPECT_FALSE(buffer.InBuffer(line.get(), pt)) << "end type " << endType;
    EXPECT_FALSE(buffer.InInsideBuffer(line.get(), pt)) << "end type " << endType;
  }
}

// Each WalkState test runs once per flip setting.
INSTANTIATE_TEST_SUITE_P(Flip, WalkState, testing::Bool(), FlipOnlyName);

// ---- Allocation -------------------------------------------------------------

class Allocation : public wuxtest::PointSettingsTestP<bool> {
 protected:
  // The flip setting is set per test from its parameter.
  void SetUp() override { TPoint2D::set_FlipY(GetParam()); }

  // Made when the fixture is built and emptied and freed with it.
  PtNavPtr points{Create_PtNav()};
};

TEST_P(Allocation, ToLinesAddsValuesAndListsTheLines) {
  PolyNavPtr lines(Create_PolyNav());
  TGisPolygon0* l1 = AddLine(lines.get(), "L1", {{0, 0}, {10, 0}});
  TGisPolygon0* l2 = AddLine(lines.get(), "L2", {{0, 1}, {10, 1}});
  TPtData0* both = AddPoint(points.get(), "a", 5, 0.5, 3);
  TPtData0* first = AddPoint(points.get(), "b", 5, -1.5, 4);
  TPtData0* none = AddPoint(points.get(), "c", 5, 20, 5);
  none->set_AllocatedTo("old");
  l1->set_Value(100);
  TLineBuffer buffer = MakeBuffer(2, 0, 0);

  buffer.Allocate(points.get(), lines.get(), true);
  EXPECT_EQ(l1->Value(), 7);
  EXPECT_EQ(l2->Value(), 3);
  EXPECT_EQ(both->AllocatedTo(), "L1;L2");
  EXPECT_EQ(first->AllocatedTo(), "L1");
  EXPECT_TRUE(both->Allocated());
  EXPECT_TRUE(first->Allocated());
  EXPECT_FALSE(none->Allocated());
  EXPECT_EQ(none->AllocatedTo(), "");

  // Without reset the values add on top (14, 6) and the id lists are appended to; "c" still has
  // none.
  buffer.Allocate(points.get(), lines.get(), false);
  EXPECT_EQ(l1->Value(), 14);
  EXPECT_EQ(l2->Value(), 6);
  EXPECT_EQ(both->AllocatedTo(), "L1;L2;L1;L2");
  EXPECT_EQ(first->AllocatedTo(), "L1;L1");
  EXPECT_EQ(none->AllocatedTo(), "");

  // A reset run gives the first run's results again.
  buffer.Allocate(points.get(), lines.get(), true);
  EXPECT_EQ(l1->Value(), 7);
  EXPECT_EQ(both->AllocatedTo(), "L1;L2");
}

TEST_P(Allocation, ToLinesByOneSide) {
  PolyNavPtr lines(Create_PolyNav());
  TGisPolygon0* l1 = AddLine(lines.get(), "L1", {{0, 0}, {10, 0}});
  AddPoint(points.get(), "above", 5, 1, 1);
  AddPoint(points.get(), "below", 5, -1, 10);
  AddPoint(points.get(), "on", 5, 0, 100);
  // Side 1 takes the on-line point (100) under either flip, plus the point on the inside.
  TLineBuffer buffer = MakeBuffer(2, 0, 1);
  buffer.Allocate(points.get(), lines.get(), true);
  // The inside is below the eastward walk with y up, above it with y down.
  EXPECT_EQ(l1->Value(), GetParam() ? 110 : 101);
}

// Worked: a (-1,0) is 1 from C1 and 4 from C2, b (1.5,0) is 1.5 from both, and e (0,2) is exactly
// 2 from C1 and is taken. So C1 = 1+2+4 = 7, its 50 dropped by the reset, and C2 = 2.
TEST_P(Allocation, ToPointsWithinTheDistance) {
  PtNavPtr centres(Create_PtNav());
  TPtData0* c1 = AddPoint(centres.get(), "C1", 0, 0, 50);
  TPtData0* c2 = AddPoint(centres.get(), "C2", 3, 0, 0);
  TPtData0* a = AddPoint(points.get(), "a", -1, 0, 1);
  TPtData0* b = AddPoint(points.get(), "b", 1.5, 0, 2);
  TPtData0* atDistance = AddPoint(points.get(), "e", 0, 2, 4);
  TPtData0* justPast = AddPoint(points.get(), "f", 0, 2.001, 8);
  TLineBuffer buffer = MakeBuffer(2, 0, 0);

  buffer.AllocateToPts(points.get(), centres.get(), true);
  EXPECT_EQ(c1->Value(), 7);
  EXPECT_EQ(c2->Value(), 2);
  EXPECT_EQ(a->AllocatedTo(), "C1");
  EXPECT_EQ(b->AllocatedTo(), "C1;C2");
  EXPECT_EQ(atDistance->AllocatedTo(), "C1");
  EXPECT_TRUE(atDistance->Allocated());
  EXPECT_FALSE(justPast->Allocated());
  EXPECT_EQ(justPast->AllocatedTo(), "");

  // Without reset each centre's sum doubles and each point's list repeats.
  buffer.AllocateToPts(points.get(), centres.get(), false);
  EXPECT_EQ(c1->Value(), 14);
  EXPECT_EQ(c2->Value(), 4);
  EXPECT_EQ(b->AllocatedTo(), "C1;C2;C1;C2");
  EXPECT_FALSE(justPast->Allocated());

  // Clears each point's allocated flag and its list of ids.
  buffer.ReseTPtNav(points.get());
  EXPECT_FALSE(b->Allocated());
  EXPECT_EQ(b->AllocatedTo(), "");
}

INSTANTIATE_TEST_SUITE_P(Flip, Allocation, testing::Bool(), FlipOnlyName);

// ---- Point polygons ---------------------------------------------------------

// The vertices as the design makes them: angle and step held in single
// precision, cos and sin in single precision, tan in double for mode 2.
Pts SinglePrecisionVertices(double cx, double cy, double radius, int count, int mode) {
  // The step is rounded to float, as is the angle built from it below.
  const float step = static_cast<float>(2 * kPi / count);
  double r = radius;
  if (mode == 1) {
    // Scales r so that the n-gon's area n/2·r²·sin(step) equals π·radius². Worked: a square gives
    // r = radius·√(π/2) ≈ 1.2533·radius.
    r = radius * std::sqrt(2 * kPi / (static_cast<double>(std::sin(step)) * count));
  } else if (mode == 2) {
    const float half = step / 2;
    // cos(half) + sin(half)·tan(half) = 1/cos(half), so the sides touch the circle. A square gives
    // r = √2·radius. cos and sin take the float overload here, tan a double.
    r = radius * (std::cos(half) + std::sin(half) / std::tan(kPi / 2 - half));
  }
  Pts out;
  // The angle grows by repeated float addition, so its rounding builds up from vertex to vertex.
  float angle = 0.0f;
  for (int i = 0; i < count; ++i) {
    out.emplace_back(cx + std::cos(angle) * r, cy + std::sin(angle) * r);
    angle += step;
  }
  return out;
}

// memcpy reads the double's bits, so a last-bit difference or a -0.0 against 0.0 fails the
// comparison.
std::uint64_t Bits(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

void ExpectSameBits(const Pts& got, const Pts& expected) {
  // An ASSERT here returns only from this helper; the calling test goes on.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(Bits(got[i].first), Bits(expected[i].first)) << "x of vertex " << i;
    EXPECT_EQ(Bits(got[i].second), Bits(expected[i].second)) << "y of vertex " << i;
  }
}

struct PolyCase {
  const char* name;
  int count;
  int mode;
  double radius;
};

// 11 cases times 2 flip settings give 22 runs of each test; mode 9 falls to the plain circle.
const PolyCase kPolyCases[] = {
    {"square", 4, 0, 1},
    {"squareSameArea", 4, 1, 1},
    {"squareAround", 4, 2, 1},
    {"heptagon", 7, 0, 1000.3},
    {"heptagonSameArea", 7, 1, 1000.3},
    {"heptagonAround", 7, 2, 1000.3},
    {"fine", 36, 0, 0.37},
    {"fineSameArea", 36, 1, 0.37},
    {"fineAround", 36, 2, 0.37},
    {"triangle", 3, 2, 25},
    {"unknownMode", 5, 9, 2.5},
};

void PrintTo(const PolyCase& c, std::ostream* os) {
  *os << c.name;
}

class PointPolygons : public wuxtest::PointSettingsTestP<std::tuple<PolyCase, bool>> {};

TEST_P(PointPolygons, VerticesToTheLastBit) {
  const auto& [c, flip] = GetParam();
  TPoint2D::set_FlipY(flip);
  PtNavPtr points(Create_PtNav());
  // One centre far from the origin and one near it, so adding the centre rounds differently.
  const double centres[][2] = {{12345.678, -9876.5}, {0.1, 0.2}};
  AddPoint(points.get(), "p1", centres[0][0], centres[0][1], 0);
  AddPoint(points.get(), "p2", centres[1][0], centres[1][1], 0);
  PolyNavPtr polys(Create_PolyNav());
  TLineBuffer buffer;

  buffer.MakePtPolyGroup(points.get(), c.radius, c.count, polys.get(), c.mode);
  // One polygon per point, found under the point's id.
  ASSERT_EQ(polys->get_Count(), 2u);
  for (int i = 0; i < 2; ++i) {
    TGisPolygon0* p = nullptr;
    ASSERT_TRUE(polys->GetRec(i == 0 ? "p1" : "p2", &p));
    ExpectSameBits(Coords(*p), SinglePrecisionVertices(centres[i][0], centres[i][1], c.radius,
                                                       c.count, c.mode));
  }
}

TEST_P(PointPolygons, ShapesOfTheModes) {
  const auto& [c, flip] = GetParam();
  TPoint2D::set_FlipY(flip);
  PtNavPtr points(Create_PtNav());
  AddPoint(points.get(), "p", 0, 0, 0);
  PolyNavPtr polys(Create_PolyNav());
  TLineBuffer buffer;
  buffer.MakePtPolyGroup(points.get(), c.radius, c.count, polys.get(), c.mode);
  TGisPolygon0* p = polys->GetFirst();
  ASSERT_NE(p, nullptr);
  const Pts pts = Coords(*p);
  ASSERT_EQ(pts.size(), static_cast<std::size_t>(c.count));
  // The first vertex is at angle 0, so it lies on the positive x axis.
  EXPECT_GT(pts[0].first, 0);
  EXPECT_NEAR(pts[0].second, 0, 1e-12);
  // Counter-clockwise with y up.
  EXPECT_GT(wuxtest::ShoelaceSigned(pts), 0);
  // The tolerance scales with the radius; halfStep is π/n in double.
  const double tol = 1e-6 * c.radius;
  const double halfStep = kPi / c.count;
  switch (c.mode) {
    case 1:
      EXPECT_NEAR(wuxtest::Shoelace(pts), kPi * c.radius * c.radius, tol * c.radius);
      break;
    case 2:
      // The sides touch the circle at their middles.
      for (std::size_t i = 0; i < pts.size(); ++i) {
        const auto& [x0, y0] = pts[i];
        const auto& [x1, y1] = pts[(i + 1) % pts.size()];
        EXPECT_NEAR(std::hypot((x0 + x1) / 2, (y0 + y1) / 2), c.radius, tol) << "side " << i;
      }
      // Worked: for a square of radius 1 the vertex is at 1/cos(π/4) ≈ 1.414.
      EXPECT_NEAR(std::hypot(pts[0].first, pts[0].second), c.radius / std::cos(halfStep), tol);
      break;
    default:
      for (const auto& [x, y] : pts) EXPECT_NEAR(std::hypot(x, y), c.radius, tol);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PointPolygons,
                         testing::Combine(testing::ValuesIn(kPolyCases), testing::Bool()),
                         CaseName<PolyCase>);

// The single-precision steps show: the same polygon worked out in double
// precision differs in the last bits.
TEST(PointPolygonTest, DoublePrecisionWouldGiveOtherVertices) {
  // Values of the heptagon case; at least one of its 14 coordinates must differ in its bits.
  const double cx = 12345.678, cy = -9876.5, radius = 1000.3;
  const int count = 7;
  const Pts single = SinglePrecisionVertices(cx, cy, radius, count, 0);
  int differing = 0;
  for (int i = 0; i < count; ++i) {
    const double a = 2 * kPi * i / count;
    if (Bits(cx + std::cos(a) * radius) != Bits(single[i].first)) ++differing;
    if (Bits(cy + std::sin(a) * radius) != Bits(single[i].second)) ++differing;
  }
  EXPECT_GT(differing, 0);
}

TEST(PointPolygonTest, ATakenIdAddsNothingAndNoCountGivesNoVertices) {
  PtNavPtr points(Create_PtNav());
  TPtData0* centre = AddPoint(points.get(), "p", 1, 2, 0);
  PolyNavPtr polys(Create_PolyNav());
  TLineBuffer buffer;
  // A count of 0 still adds a polygon with no vertices; the second call uses the taken id "p" and
  // is refused.
  EXPECT_TRUE(buffer.MakePtPolygon(polys.get(), centre, 1, 0));
  EXPECT_FALSE(buffer.MakePtPolygon(polys.get(), centre, 1, 6));
  ASSERT_EQ(polys->get_Count(), 1u);
  EXPECT_TRUE(Coords(*polys->GetFirst()).empty());
  // After the refused add, GetData returns the navigator's DefaultRec.
  EXPECT_EQ(polys->GetData(), polys->DefaultRec());

  TPtData0* other = AddPoint(points.get(), "q", 0, 0, 0);
  // A negative count also gives an empty polygon, which is still closed.
  EXPECT_TRUE(buffer.MakePtPolygon(polys.get(), other, 1, -3));
  TGisPolygon0* q = nullptr;
  ASSERT_TRUE(polys->GetRec("q", &q));
  EXPECT_TRUE(Coords(*q).empty());
  EXPECT_TRUE(q->Closed());

  // A null navigator or a null centre is refused.
  EXPECT_FALSE(buffer.MakePtPolygon(nullptr, other, 1, 4));
  EXPECT_FALSE(buffer.MakePtPolygon(polys.get(), nullptr, 1, 4));
}

TEST(PointPolygonTest, AGroupSkipsTakenIds) {
  PtNavPtr points(Create_PtNav());
  AddPoint(points.get(), "a", 0, 0, 0);
  AddPoint(points.get(), "b", 5, 0, 0);
  PolyNavPtr polys(Create_PolyNav());
  TGisPolygon0* kept = MakePolygon({{0, 0}, {1, 1}, {1, 0}}).release();
  ASSERT_TRUE(polys->AddRec(kept, "a", false));
  TLineBuffer buffer;
  // "a" is taken, so only "b" is added and the kept triangle keeps its 3 vertices.
  buffer.MakePtPolyGroup(points.get(), 1, 4, polys.get(), 0);
  ASSERT_EQ(polys->get_Count(), 2u);
  TGisPolygon0* a = nullptr;
  ASSERT_TRUE(polys->GetRec("a", &a));
  EXPECT_EQ(a, kept);
  EXPECT_EQ(Coords(*a).size(), 3u);
}

}  // namespace
