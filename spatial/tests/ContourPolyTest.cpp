#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ContourPoly.h"
#include "PointSettingsTest.h"
#include "SpatialTestUtils.h"
#include "SurfaceTestUtils.h"
#include "TPoint2D.h"
#include "WuxSpatial_Intf.h"

namespace {

using wuxtest::MakePolygon;
using wuxtest::MakePtNav;
using wuxtest::PolygonsIn;
using wuxtest::Pts;

using Field = double (*)(double, double);
using BuilderPtr = std::unique_ptr<TContourPoly>;

constexpr double kPi = 3.14159265358979323846;

BuilderPtr Builder() {
  return BuilderPtr(static_cast<TContourPoly*>(Create_ContourPoly()));
}

double Slope(double x, double) {
  return x - 50.0;
}

double Ridge(double x, double) {
  return 50.0 - std::fabs(x - 50.0);
}

double Cone(double x, double y) {
  return std::hypot(x - 50.0, y - 50.0);
}

bool IsBandKey(const std::string& key) {
  return !key.empty() && key.find_first_not_of("0123456789") == std::string::npos;
}

// The bands of a run, in navigator order; every other result is a piece.
std::vector<TGisPolygon0*> Bands(TContourPoly0& b) {
  std::vector<TGisPolygon0*> out;
  for (TGisPolygon0* p : PolygonsIn(b.PolyNav())) {
    if (IsBandKey(p->PolyID())) out.push_back(p);
  }
  return out;
}

double BandArea(TContourPoly0& b) {
  double sum = 0.0;
  for (TGisPolygon0* p : Bands(b)) sum += wuxtest::Shoelace(wuxtest::Coords(*p));
  return sum;
}

// A grid jittered a little over [0, 100]², so that the boundaries below lie
// inside the points' hull.
wuxtest::PtNavPtr Points(Field f) {
  return MakePtNav(wuxtest::GridPts(21, 21, 0, 0, 5, 0.7, 11, f));
}

// The ring of pts started at its k-th vertex.
Pts Rotated(const Pts& pts, std::size_t k) {
  Pts out(pts.begin() + static_cast<long>(k), pts.end());
  out.insert(out.end(), pts.begin(), pts.begin() + static_cast<long>(k));
  return out;
}

struct AreaCase {
  const char* name;
  Field field;
  double level;
  int above, below;  // number of bands
  double aboveArea;  // of the boundary square [10, 90]²
};

// ---- Bands under both flip-y settings ----------------------------------------

class ContourPolyFlip : public wuxtest::PointSettingsTestP<bool> {};

// Every level line crosses the boundary: the bands above and below fill it,
// whichever vertex the boundary starts at and whichever way it runs.
TEST_P(ContourPolyFlip, BandsAboveAndBelowFillTheBoundary) {
  TPoint2D::set_FlipY(GetParam());
  const Pts square = {{10, 10}, {10, 90}, {90, 90}, {90, 10}};
  const std::vector<AreaCase> cases = {
      {"slope", Slope, 0.0, 1, 1, 3200},   {"slope", Slope, 20.0, 1, 1, 1600},
      {"slope", Slope, -25.0, 1, 1, 5200}, {"ridge", Ridge, 30.0, 1, 2, 3200},
      {"ridge", Ridge, 45.0, 1, 2, 800},
  };
  for (const AreaCase& k : cases) {
    auto nav = Points(k.field);
    for (const Pts& ring : {square, wuxtest::Reversed(square)}) {
      for (std::size_t first = 0; first < ring.size(); ++first) {
        wuxtest::PolygonPtr boundary = MakePolygon(Rotated(ring, first));
        const double whole = wuxtest::Shoelace(ring);
        BuilderPtr b = Builder();
        b->MakeContourPolygons(nav.get(), boundary.get(), k.level, false);
        const double above = BandArea(*b);
        EXPECT_EQ(static_cast<int>(Bands(*b).size()), k.above) << k.name << " " << k.level;
        b->MakeContourPolygons(nav.get(), boundary.get(), k.level, true);
        const double below = BandArea(*b);
        EXPECT_EQ(static_cast<int>(Bands(*b).size()), k.below) << k.name << " " << k.level;
        EXPECT_NEAR(above + below, whole, 1e-6 * whole) << k.name << " " << k.level << " " << first;
        EXPECT_NEAR(above, k.aboveArea, 0.01 * whole) << k.name << " " << k.level << " " << first;
      }
    }
  }
}

// The surface over the cells is near the slope's plane, not on it.
TEST_P(ContourPolyFlip, BandsLieOnTheAskedSide) {
  TPoint2D::set_FlipY(GetParam());
  auto nav = Points(Slope);
  wuxtest::PolygonPtr boundary = MakePolygon({{10, 10}, {10, 90}, {90, 90}, {90, 10}});
  for (const bool below : {false, true}) {
    BuilderPtr b = Builder();
    b->MakeContourPolygons(nav.get(), boundary.get(), 10.0, below);
    ASSERT_EQ(Bands(*b).size(), 1u);
    for (const auto& [x, y] : wuxtest::Coords(*Bands(*b)[0])) {
      if (below) {
        EXPECT_LE(x, 61.0) << y;
      } else {
        EXPECT_GE(x, 59.0) << y;
      }
    }
  }
}

// A ring wholly inside the boundary is a band whichever side is asked for.
TEST_P(ContourPolyFlip, ARingInsideIsABandEitherWay) {
  TPoint2D::set_FlipY(GetParam());
  auto nav = Points(Cone);
  wuxtest::PolygonPtr boundary = MakePolygon({{5, 5}, {5, 95}, {95, 95}, {95, 5}});
  for (const bool below : {false, true}) {
    BuilderPtr b = Builder();
    b->MakeContourPolygons(nav.get(), boundary.get(), 20.0, below);
    const auto bands = Bands(*b);
    ASSERT_EQ(bands.size(), 1u) << below;
    EXPECT_EQ(bands[0]->PolyID(), "1");
    EXPECT_NEAR(wuxtest::Shoelace(wuxtest::Coords(*bands[0])), kPi * 400, 0.05 * kPi * 400);
  }
}

// The part of a disc of radius r on the far side of a chord d from its
// centre, the greater part.
double DiscBeyondChord(double r, double d) {
  return kPi * r * r - (r * r * std::acos(d / r) - d * std::sqrt(r * r - d * d));
}

// A boundary near the cone's top cuts every ring; whether a ring starts
// inside the boundary or outside, its pieces bound the bands.
TEST_P(ContourPolyFlip, CutRingsBoundBandsThatFillTheBoundary) {
  TPoint2D::set_FlipY(GetParam());
  auto nav = Points(Cone);
  for (const Pts& ring :
       {Pts{{45, 5}, {45, 95}, {95, 95}, {95, 5}}, Pts{{5, 5}, {5, 95}, {55, 95}, {55, 5}},
        Pts{{5, 45}, {5, 95}, {95, 95}, {95, 45}}}) {
    wuxtest::PolygonPtr boundary = MakePolygon(ring);
    const double whole = wuxtest::Shoelace(ring);
    for (const double level : {10.0, 20.0, 30.0}) {
      BuilderPtr b = Builder();
      b->MakeContourPolygons(nav.get(), boundary.get(), level, false);
      const double above = BandArea(*b);
      EXPECT_EQ(Bands(*b).size(), 1u) << level;
      b->MakeContourPolygons(nav.get(), boundary.get(), level, true);
      const double below = BandArea(*b);
      EXPECT_EQ(Bands(*b).size(), 1u) << level;
      EXPECT_NEAR(above + below, whole, 1e-6 * whole) << level << " " << ring[0].first;
      EXPECT_NEAR(below, DiscBeyondChord(level, 5.0), 0.05 * DiscBeyondChord(level, 5.0)) << level;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FlipY, ContourPolyFlip, ::testing::Bool());

// ---- Keys, runs and refusals --------------------------------------------------

class ContourPolyTest : public wuxtest::PointSettingsTest {};

// The bands are numbered 1, 2, ... in the order they are made; the pieces
// of the level's lines stay beside them under keys that are no numbers.
TEST_F(ContourPolyTest, BandKeysAndPieceKeysDoNotMeet) {
  auto nav = Points(Ridge);
  wuxtest::PolygonPtr boundary = MakePolygon({{10, 10}, {10, 90}, {90, 90}, {90, 10}});
  BuilderPtr b = Builder();
  b->MakeContourPolygons(nav.get(), boundary.get(), 30.0, true);
  std::vector<std::string> bands, pieces;
  for (TGisPolygon0* p : PolygonsIn(b->PolyNav())) {
    (IsBandKey(p->PolyID()) ? bands : pieces).push_back(p->PolyID());
  }
  EXPECT_EQ(bands, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(pieces.size(), 2u);
  for (const std::string& k : pieces) EXPECT_NE(k.find('-'), std::string::npos) << k;

  // A line kept whole is renamed out of the band keys' way.
  auto cone = Points(Cone);
  b->MakeContourPolygons(cone.get(), boundary.get(), 20.0, false);
  pieces.clear();
  for (TGisPolygon0* p : PolygonsIn(b->PolyNav())) {
    if (!IsBandKey(p->PolyID())) pieces.push_back(p->PolyID());
  }
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].substr(pieces[0].size() - 2), "-0");
}

TEST_F(ContourPolyTest, ARunReplacesTheLastOneAndRepeatsItself) {
  auto nav = Points(Ridge);
  wuxtest::PolygonPtr boundary = MakePolygon({{10, 10}, {10, 90}, {90, 90}, {90, 10}});
  BuilderPtr b = Builder();
  b->MakeContourPolygons(nav.get(), boundary.get(), 30.0, true);
  std::vector<Pts> first;
  for (TGisPolygon0* p : Bands(*b)) first.push_back(wuxtest::Coords(*p));
  b->MakeContourPolygons(nav.get(), boundary.get(), 30.0, true);
  std::vector<Pts> again;
  for (TGisPolygon0* p : Bands(*b)) again.push_back(wuxtest::Coords(*p));
  EXPECT_EQ(again, first);
}

// Without a boundary the points' own outline serves; a builder goes through
// its interface pointer.
TEST_F(ContourPolyTest, AnAutomaticBoundaryServesWhenNoneIsGiven) {
  auto nav = Points(Slope);
  std::unique_ptr<TContourPoly0> b(Create_ContourPoly());
  b->MakeContourPolygons(nav.get(), nullptr, 0.0, false);
  ASSERT_EQ(Bands(*b).size(), 1u);
  for (const auto& [x, y] : wuxtest::Coords(*Bands(*b)[0])) EXPECT_GE(x, 50.0 - 1.0) << y;
}

// The builder's steps, reachable by the tests.
class OpenContourPoly : public TContourPoly {
 public:
  using TContourPoly::ProcessIntsects;
  using TContourPoly::SetContIntsects;
};

// A piece end at a boundary position already taken is not recorded, and
// neither is the other end of its piece: the band closes without it.
TEST_F(ContourPolyTest, AnEndAtATakenPositionDropsItsPiece) {
  auto nav = Points(Slope);
  wuxtest::PolygonPtr boundary = MakePolygon({{10, 10}, {10, 90}, {90, 90}, {90, 10}});
  OpenContourPoly b;
  b.MakeContourPolygons(nav.get(), boundary.get(), 0.0, false);  // level 0, above
  const std::size_t before = Bands(b).size();
  wuxtest::PolygonPtr level = MakePolygon({{50, 10}, {50, 90}});
  wuxtest::PolygonPtr shifted = MakePolygon({{51, 10}, {51, 90}});
  wuxtest::PolygonPtr taken = MakePolygon({{50, 10}, {20, 90}});
  for (TGisPolygon0* p : {level.get(), shifted.get(), taken.get()}) p->set_Closed(false);
  b.SetContIntsects(level.get(), 0.0);
  b.SetContIntsects(shifted.get(), 0.001);
  b.SetContIntsects(taken.get(), 0.0);
  b.ProcessIntsects();
  const auto bands = Bands(b);
  ASSERT_EQ(bands.size(), before + 1);
  EXPECT_NEAR(wuxtest::Shoelace(wuxtest::Coords(*bands.back())), 3200.0, 1e-6);
}

TEST_F(ContourPolyTest, BadInputGivesNothing) {
  auto nav = Points(Slope);
  wuxtest::PolygonPtr boundary = MakePolygon({{10, 10}, {10, 90}, {90, 90}, {90, 10}});
  BuilderPtr b = Builder();
  b->MakeContourPolygons(nav.get(), boundary.get(), 0.0, false);
  ASSERT_GT(b->PolyNav()->get_Count(), 0u);

  b->MakeContourPolygons(nullptr, boundary.get(), 0.0, false);
  EXPECT_EQ(b->PolyNav()->get_Count(), 0u);
  for (double level :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    b->MakeContourPolygons(nav.get(), boundary.get(), level, false);
    EXPECT_EQ(b->PolyNav()->get_Count(), 0u) << level;
  }
  auto far = MakePtNav(
      {{0, 0, 0, ""}, {100, 0, std::numeric_limits<double>::infinity(), ""}, {50, 80, 3, ""}});
  b->MakeContourPolygons(far.get(), boundary.get(), 1.0, false);
  EXPECT_EQ(b->PolyNav()->get_Count(), 0u);
  // Collinear points have no automatic boundary; one point has no lines.
  auto line = MakePtNav({{0, 0, 0, ""}, {1, 1, 5, ""}, {2, 2, 10, ""}});
  b->MakeContourPolygons(line.get(), nullptr, 3.0, false);
  EXPECT_EQ(b->PolyNav()->get_Count(), 0u);
  auto one = MakePtNav({{50, 50, 5, ""}});
  b->MakeContourPolygons(one.get(), boundary.get(), 3.0, false);
  EXPECT_EQ(b->PolyNav()->get_Count(), 0u);
}

}  // namespace
