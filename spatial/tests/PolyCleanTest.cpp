#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "PolyClean.h"
#include "SpatialTestUtils.h"
#include "TPoint2D.h"
#include "WuxSpatial_Intf.h"

namespace {

using wuxtest::AddAll;
using wuxtest::Coords;
using wuxtest::HolesOf;
using wuxtest::MakePolygon;
using wuxtest::Pts;
using wuxtest::Shoelace;

using PolyNav = TRecordsNav0<TGisPolygon0, std::string>;

using PolyNavPtr = std::unique_ptr<PolyNav, wuxtest::NavEmptier>;

constexpr double kTol = 0.01;

class CleanTest : public wuxtest::PointSettingsTest {
 protected:
  void SetUp() override { TPoint2D::set_longlat(false); }

  TGisPolygon0* Add(const std::string& id, const Pts& pts) {
    TGisPolygon0* p = MakePolygon(pts).release();
    EXPECT_TRUE(polys->AddRec(p, id, false));
    return p;
  }

  static TPointXY0* PtOf(TGisPolygon0* p, unsigned i) { return p->PtNav()->GetItem(i)->getPt(); }

  PolyNavPtr polys{Create_PolyNav()};
  TPolyClean clean;
};

// The shared corners of A and B: the lower pair lies within the tolerance,
// the upper pair beyond it.
TEST_F(CleanTest, SideBySideSquaresShareTheirNearCorners) {
  TGisPolygon0* a = Add("A", {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  TGisPolygon0* b = Add("B", {{1.004, 0.003}, {1.003, 1.02}, {2, 1}, {2, 0}});
  const double areaBefore = a->CalcArea();
  const double perimeterBefore = a->CalcPerimeter();

  // A's corner takes B's point; then B's corner is given the same point
  // again, at distance 0: two assignments.
  EXPECT_EQ(clean.MakeSharedPts(polys.get(), kTol), 2u);
  // B's plain point was replaced by a shareable copy, which both hold.
  EXPECT_EQ(PtOf(a, 3), PtOf(b, 0));
  EXPECT_TRUE(PtOf(b, 0)->IsShared());
  EXPECT_NE(PtOf(a, 2), PtOf(b, 1));
  EXPECT_EQ(Coords(*a), (Pts{{0, 0}, {0, 1}, {1, 1}, {1.004, 0.003}}));
  EXPECT_EQ(Coords(*b), (Pts{{1.004, 0.003}, {1.003, 1.02}, {2, 1}, {2, 0}}));

  // The measures follow the moved vertex.
  const Pts moved = Coords(*a);
  EXPECT_NE(a->CalcArea(), areaBefore);
  EXPECT_NEAR(a->CalcArea(), Shoelace(moved), 1e-12);
  EXPECT_NEAR(a->CalcPerimeter(), wuxtest::RingLength(moved), 1e-12);
  EXPECT_NE(a->CalcPerimeter(), perimeterBefore);
  TCadRect0* e = a->GetExtents();
  EXPECT_NEAR(e->MinX(), 0.0, 1e-12);
  EXPECT_NEAR(e->MinY(), 0.0, 1e-12);
  EXPECT_NEAR(e->MaxX(), 1.004, 1e-12);
  EXPECT_NEAR(e->MaxY(), 1.0, 1e-12);
}

// Three corners from three polygons within the tolerance of each other end
// on one point: that of C, the last to be claimed, wherever the first pairs
// put them.
TEST_F(CleanTest, AClusterEndsOnTheLastClaimersPoint) {
  TGisPolygon0* a = Add("A", {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  TGisPolygon0* b = Add("B", {{1.002, 0}, {1, 1}, {2, 1}, {2, 0}});
  TGisPolygon0* c = Add("C", {{1.001, -0.003}, {2, -1}, {0, -1}});
  // (A,B) joins A's corner and B's (1,1) besides the cluster; (B,A) hands
  // B's (1,1) on again; the six pairs give the cluster six assignments.
  EXPECT_EQ(clean.MakeSharedPts(polys.get(), kTol), 8u);
  TPointXY0* cPt = PtOf(c, 0);
  EXPECT_EQ(PtOf(a, 3), cPt);
  EXPECT_EQ(PtOf(b, 0), cPt);
  EXPECT_EQ(PtOf(a, 2), PtOf(b, 1));
  EXPECT_EQ(cPt->getX(), 1.001);
  EXPECT_EQ(cPt->getY(), -0.003);
}

// B's corner lies 0.125 from two vertices of A, the first in A's list
// takes its point. Those two lie closer than the tolerance and stay apart;
// the pair (B, A) then hands B's corner on to A's last vertex.
TEST_F(CleanTest, ATieGoesToTheFirstInListOrderAndOnePolygonsVerticesStayApart) {
  TGisPolygon0* a = Add("A", {{0, 0}, {0, 4}, {4, 4}, {4, 0.25}, {4, 0}});
  TGisPolygon0* b = Add("B", {{4, 0.125}, {8, 4}, {8, 0}});
  EXPECT_EQ(clean.MakeSharedPts(polys.get(), 0.3), 3u);
  EXPECT_EQ(Coords(*a), (Pts{{0, 0}, {0, 4}, {4, 4}, {4, 0.125}, {4, 0}}));
  EXPECT_NE(PtOf(a, 3), PtOf(a, 4));
  EXPECT_EQ(PtOf(b, 0), PtOf(a, 4));
  EXPECT_EQ(Coords(*b), (Pts{{4, 0}, {8, 4}, {8, 0}}));
}

// The extents test takes the cleaning tolerance: a gap below it is bridged,
// one above it skips the pair.
TEST_F(CleanTest, ExtentsFartherApartThanTheToleranceAreSkipped) {
  for (double gap : {0.005, 0.02}) {
    PolyNavPtr nav(Create_PolyNav());
    TGisPolygon0* a = MakePolygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}).release();
    TGisPolygon0* b = MakePolygon({{1 + gap, 0}, {1 + gap, 1}, {2, 1}, {2, 0}}).release();
    ASSERT_TRUE(nav->AddRec(a, "a", false));
    ASSERT_TRUE(nav->AddRec(b, "b", false));
    const unsigned n = clean.MakeSharedPts(nav.get(), kTol);
    EXPECT_EQ(n, gap < kTol ? 4u : 0u) << gap;
    EXPECT_EQ(PtOf(a, 2) == PtOf(b, 1), gap < kTol) << gap;
    EXPECT_EQ(clean.MakeSharedPts_polys(a->PtNav(), a->PtNav()), 0u);
  }
}

TEST_F(CleanTest, HolesAreNotJoined) {
  TGisPolygon0* a = Add("A", {{0, 0}, {0, 4}, {4, 4}, {4, 0}});
  a->AddExcludePoly(MakePolygon({{1, 1}, {1, 2}, {2, 2}, {2, 1}}).release(), "h");
  Add("B", {{1.001, 1.001}, {1.5, 1.5}, {1.5, 1}});
  EXPECT_EQ(clean.MakeSharedPts(polys.get(), kTol), 0u);
  EXPECT_EQ(Coords(*HolesOf(*a)[0]), (Pts{{1, 1}, {1, 2}, {2, 2}, {2, 1}}));
  EXPECT_EQ(clean.MakeSharedPts(nullptr, kTol), 0u);
  PolyNavPtr empty(Create_PolyNav());
  EXPECT_EQ(clean.MakeSharedPts(empty.get(), kTol), 0u);
}

// ---- Reduced copies -------------------------------------------------------------

TEST_F(CleanTest, ReducedCopiesAreCleanedAndAnIdInUseIsDropped) {
  const Pts ring = {{0, 0}, {0, 1}, {0, 1.05}, {1, 1}, {1, 0}};
  TGisPolygon0* p = Add("p", ring);
  p->AddExcludePoly(MakePolygon({{0.2, 0.2}, {0.2, 0.5}, {0.2, 0.55}, {0.5, 0.5}}).release(), "h");
  Add("q", ring);
  PolyNavPtr target(Create_PolyNav());
  TGisPolygon0* held = MakePolygon({{5, 5}, {5, 6}, {6, 6}}).release();
  ASSERT_TRUE(target->AddRec(held, "Q", false));

  clean.ReducePolyGroup(polys.get(), target.get(), 0.1);
  EXPECT_EQ(target->get_Count(), 2u);
  TGisPolygon0* copy = nullptr;
  ASSERT_TRUE(target->GetRec("q", &copy));
  EXPECT_EQ(copy, held);
  ASSERT_TRUE(target->GetRec("p", &copy));
  EXPECT_NE(copy, p);
  EXPECT_EQ(Coords(*copy).size(), 4u);
  EXPECT_EQ(Coords(*HolesOf(*copy)[0]).size(), 3u);
  EXPECT_EQ(Coords(*p), ring);
  EXPECT_TRUE(target->GotoFirst());

  // Lines the same way; below 1e-8 the distance tolerance cleans, which
  // leaves the 0.05 step.
  PolyNavPtr lines(Create_PolyNav());
  clean.ReduceLineGroup(polys.get(), lines.get(), 0.0);
  ASSERT_TRUE(lines->GetRec("q", &copy));
  EXPECT_EQ(Coords(*copy), ring);
}

TEST_F(CleanTest, ReductionBelowTheTinyToleranceUsesTheDistanceTolerance) {
  const double d = TPoint2D::get_distTolerance(false);
  const Pts ring = {{0, 0}, {0, 1}, {0, 1 + d / 2}, {1, 1}, {1, 0}};
  Add("p", ring);
  PolyNavPtr target(Create_PolyNav());
  clean.ReducePolyGroup(polys.get(), target.get(), 1e-9);
  ASSERT_EQ(target->get_Count(), 1u);
  EXPECT_EQ(Coords(*target->GetFirst()).size(), 4u);
}

}  // namespace
