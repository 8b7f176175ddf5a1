#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "PointSettingsTest.h"
#include "PolyIntersect.h"
#include "SpatialTestUtils.h"
#include "SurfaceTestUtils.h"
#include "TPoint2D.h"
#include "WuxConstants.h"
#include "WuxNumberText.h"
#include "WuxSpatial_Intf.h"
#include "WuxThiessens.h"

namespace {

using wuxtest::DataPt;
using wuxtest::MakePolygon;
using wuxtest::MakePtNav;
using wuxtest::PolygonPtr;
using wuxtest::PolygonsIn;
using wuxtest::Pts;

using ThiessenPtr = std::unique_ptr<TThiessen>;

ThiessenPtr Builder(const std::vector<DataPt>& pts) {
  ThiessenPtr t(static_cast<TThiessen*>(Create_Thiessen(nullptr)));
  auto nav = MakePtNav(pts);
  t->AddPtList(nav.get(), true);
  return t;
}

Pts Square(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

TGisPolygon0* Cell(TThiessen& t, const std::string& key) {
  TGisPolygon0* p = nullptr;
  return t.PolyNav()->GetRec(key, &p) ? p : nullptr;
}

// Every point's ring: neighbour ids and cell vertices, in ring order.
using Ring = std::vector<std::tuple<std::string, double, double, double>>;
std::vector<Ring> Rings(TThiessen& t) {
  std::vector<Ring> out;
  for (TThiessenPt* p = t.get_FirstPt(); p != nullptr; p = p->NextPt()) {
    Ring r;
    for (TNeighborData* e = p->FirstNeighbor(); e != nullptr; e = e->NextNeighbor()) {
      r.emplace_back(e->neighborPt->get_id(), e->vertexPt.getX(), e->vertexPt.getY(),
                     e->vertexDist);
    }
    out.push_back(r);
  }
  return out;
}

// The net built by greeting every later point, as the first build of the
// plain sweep does: the oracle for the bounded sweeps. Its points can be
// made in the navigator's order and its cells added one by one as they are
// made, as the plain builder does. Every cell goes through an intersection
// engine of its own: the oracle for the cells the builder keeps without the
// cut.
class GreetAllThiessen : public TThiessen {
 public:
  GreetAllThiessen() : TThiessen(NoMessProc()) {}
  void SetNeighbors() override {
    for (TThiessenPt* p = get_FirstPt(); p != nullptr; p = p->NextPt()) {
      for (TThiessenPt* q = p->NextPt(); q != nullptr; q = q->NextPt()) p->GreetNeighbor(q);
      p->NotifyNeighbors();
      SetGreatDist(p);
    }
  }

  void MakePolygons(TGisPolygon0* boundary, bool keep) override {
    cutBy = boundary;
    TThiessen::MakePolygons(boundary, keep);
  }

  void AddInNavigatorOrder(TRecordsNav0<TPtData0, std::string>* points) {
    unsigned n = 1;
    for (TPtData0* rec = points->GetFirst(); rec != nullptr; rec = points->GetNext(rec), ++n) {
      TThiessenPt* p = createDataPt(rec->getX(), rec->getY(), rec->Value());
      if (p == nullptr) continue;
      const std::string id = rec->ID();
      p->set_id(id.empty() ? stringify(n) : id);
    }
  }

  // MakePolygons sets the boundary; the cells it made are dropped and made
  // again one at a time.
  void MakePolygonsOneByOne(TGisPolygon0* boundary) {
    MakePolygons(boundary, false);
    PolyNav()->DeleteAll();
    for (TThiessenPt* p = get_FirstPt(); p != nullptr; p = p->NextPt()) MakeOnePolygon(p);
  }

 protected:
  void MakeOnePolygon(TThiessenPt* p) override {
    TGisPolygon cell;
    if (!TraceCell(p, &cell)) return;
    cut.MakeIntsectPoly(&cell, cutBy, true);
    unsigned n = 1;
    for (TGisPolygon0* r : PolygonsIn(cut.PolyNav())) {
      r->set_Closed(true);
      PolygonPtr copy(r->Copy(nullptr));
      if (PolyNav()->AddRec(copy.get(), p->get_id() + "-" + stringify(n++), false)) {
        copy.release();
      } else {
        PolyNav()->SetData(nullptr);
      }
    }
    cut.ResetPolyList();
  }

 private:
  TGisPolygon0* cutBy = nullptr;
  TPolyIntersect cut;
};

// ---- Point sets under both flip-y settings ----------------------------------

enum class Set { Random, Collinear, Grid, Duplicates, JitteredGrid };

std::vector<DataPt> PointsOf(Set s) {
  switch (s) {
    case Set::Random:
      return wuxtest::RandomPts(200, 7, 0, 0, 100, 100);
    case Set::Collinear: {
      std::vector<DataPt> pts;
      for (int i = 0; i < 9; ++i) pts.push_back({5.0 + 11.0 * i, 5.0 + 11.0 * i, 0, ""});
      return pts;
    }
    case Set::Grid:
      return wuxtest::GridPts(6, 5, 10, 10, 17, 0, 1);
    case Set::Duplicates: {
      auto pts = wuxtest::RandomPts(40, 3, 0, 0, 100, 100);
      for (int i = 0; i < 10; ++i) pts.push_back(pts[i * 3]);
      return pts;
    }
    case Set::JitteredGrid:
      return wuxtest::GridPts(10, 10, 5, 5, 10, 2, 11);
  }
  return {};
}

class ThiessenSets : public wuxtest::PointSettingsTestP<std::tuple<Set, bool>> {};

TEST_P(ThiessenSets, CellsTileTheBoundaryAndHoldTheirNearestPoints) {
  TPoint2D::set_FlipY(std::get<1>(GetParam()));
  const std::vector<DataPt> pts = PointsOf(std::get<0>(GetParam()));
  ThiessenPtr t = Builder(pts);
  PolygonPtr boundary = MakePolygon(Square(0, 0, 100, 100));
  t->MakePolygons(boundary.get(), false);

  double sum = 0.0;
  for (TGisPolygon0* c : PolygonsIn(t->PolyNav())) sum += c->CalcArea();
  EXPECT_NEAR(sum, 10000.0, 1e-6);

  // Unique locations, with the id of the first point added at each.
  std::vector<std::pair<DataPt, std::string>> unique;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const bool seen = std::any_of(unique.begin(), unique.end(), [&](const auto& u) {
      return u.first.x == pts[i].x && u.first.y == pts[i].y;
    });
    if (!seen) unique.push_back({pts[i], std::to_string(i + 1)});
  }
  EXPECT_EQ(t->PolyNav()->get_Count(), unique.size());
  for (const auto& [p, id] : unique) {
    TGisPolygon0* c = Cell(*t, "p" + id + "-1");
    ASSERT_NE(c, nullptr) << id;
    EXPECT_TRUE(c->ContainsPt(TPointXY(p.x, p.y))) << id;
  }

  std::mt19937 gen(5);
  std::uniform_real_distribution<double> u(0.5, 99.5);
  for (int k = 0; k < 300; ++k) {
    const TPointXY s(u(gen), u(gen));
    double best = 1e300, second = 1e300;
    std::string bestId;
    for (const auto& [p, id] : unique) {
      const double d = std::hypot(p.x - s.getX(), p.y - s.getY());
      if (d < best) {
        second = best;
        best = d;
        bestId = id;
      } else if (d < second) {
        second = d;
      }
    }
    if (second - best < 1e-6) continue;
    TGisPolygon0* c = Cell(*t, "p" + bestId + "-1");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->ContainsPt(s)) << s.getX() << "," << s.getY() << " in " << bestId;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ThiessenSets,
    ::testing::Values(std::make_tuple(Set::Random, true), std::make_tuple(Set::Random, false),
                      std::make_tuple(Set::Collinear, true), std::make_tuple(Set::Collinear, false),
                      std::make_tuple(Set::Grid, true), std::make_tuple(Set::Grid, false),
                      std::make_tuple(Set::Duplicates, true),
                      std::make_tuple(Set::Duplicates, false),
                      std::make_tuple(Set::JitteredGrid, true),
                      std::make_tuple(Set::JitteredGrid, false)));

class ThiessenFlip : public wuxtest::PointSettingsTestP<bool> {};

// A rebuild bounds each sweep by the cells of the build before; points far
// below a neighbour but near in x come first in the list and must not end
// the sweep.
TEST_P(ThiessenFlip, RebuiltAndBoundedNetsEqualTheFullGreeting) {
  TPoint2D::set_FlipY(GetParam());
  const auto pts = wuxtest::RandomPts(300, 21, 0, 0, 50, 200);
  ThiessenPtr t = Builder(pts);
  t->SetNeighbors();
  const auto fresh = Rings(*t);
  t->ResetNeighbors();
  t->SetNeighbors();
  EXPECT_EQ(Rings(*t), fresh);

  GreetAllThiessen all;
  auto nav = MakePtNav(pts);
  all.AddPtList(nav.get(), true);
  all.SetNeighbors();
  EXPECT_EQ(Rings(all), fresh);
}

// Point sets of the shapes the net meets, small enough for the full
// greeting: uniform in boxes from square to thin strips, clusters, columns
// of points sharing an x, a ring (most cells open or reaching far), a dense
// patch with a few points far about it, and points on a line with repeated
// places. Where
// four or more points lie on one circle the ring depends on the order of
// greeting (which of two neighbours meeting at one vertex stays), so no set
// here is made of such points; their cells are compared further down.
std::vector<DataPt> RandomSet(unsigned seed) {
  std::mt19937 gen(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
  auto real = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(gen);
  };
  const int n = pick(2, 90);
  std::vector<DataPt> pts;
  switch (seed % 7) {
    case 0:
      return wuxtest::RandomPts(n, seed, 0, 0, 100, 100);
    case 1: {
      const double h = std::pow(10.0, real(-2, 2));
      return wuxtest::RandomPts(n, seed, 0, 0, 100, h);
    }
    case 2: {
      const int clusters = pick(1, 4);
      std::normal_distribution<double> spread(0.0, real(0.5, 10));
      std::vector<std::pair<double, double>> centres;
      for (int c = 0; c < clusters; ++c) centres.emplace_back(real(0, 100), real(0, 100));
      for (int i = 0; i < n; ++i) {
        const auto& c = centres[i % clusters];
        pts.push_back({c.first + spread(gen), c.second + spread(gen), 0, ""});
      }
      return pts;
    }
    case 3:
      for (int i = 0; i < n; ++i) pts.push_back({10.0 * pick(0, 4), real(0, 100), 0, ""});
      return pts;
    case 4:
      for (int i = 0; i < n; ++i) {
        const double a = real(0, 2 * wux::kPi), r = real(40, 41);
        pts.push_back({50 + r * std::cos(a), 50 + r * std::sin(a), 0, ""});
      }
      return pts;
    case 5:
      for (int i = 0; i < n; ++i) {
        const bool far = i % 15 == 0;
        pts.push_back(
            {far ? real(0, 100) : real(49, 51), far ? real(0, 100) : real(49, 51), 0, ""});
      }
      return pts;
    default: {
      const double dx = real(-1, 1), dy = real(-1, 1);
      for (int i = 0; i < n; ++i) {
        const double t = real(0, 50);
        pts.push_back({50 + t * dx, 50 + t * dy, 0, ""});
      }
      for (int i = 0; i < n / 5; ++i) pts.push_back(pts[pick(0, n - 1)]);
      return pts;
    }
  }
}

// The cells of a builder: keys and vertices, in navigator order.
std::vector<std::pair<std::string, Pts>> Cells(TThiessen& t) {
  std::vector<std::pair<std::string, Pts>> out;
  auto* nav = t.PolyNav();
  for (bool more = nav->GotoFirst(); more; more = nav->GotoNext()) {
    out.emplace_back(nav->GetKey(), wuxtest::Coords(*nav->GetData()));
  }
  return out;
}

// The net found through the grid and the regions where a point can cut a
// cell, built fresh and rebuilt within the last build's reach, gives the
// rings and cells of the full greeting.
TEST_P(ThiessenFlip, NetsOfManySmallSetsEqualTheFullGreeting) {
  TPoint2D::set_FlipY(GetParam());
  for (unsigned seed = 1; seed <= 500; ++seed) {
    const std::vector<DataPt> pts = RandomSet(seed);
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << pts.size() << " points");
    auto nav = MakePtNav(pts);
    GreetAllThiessen all;
    all.AddInNavigatorOrder(nav.get());
    all.SetNeighbors();
    const auto expected = Rings(all);

    ThiessenPtr t = Builder(pts);
    t->SetNeighbors();
    ASSERT_EQ(Rings(*t), expected);
    t->ResetNeighbors();
    t->SetNeighbors();
    ASSERT_EQ(Rings(*t), expected);

    if (seed % 3 != 0) continue;
    PolygonPtr boundary = MakePolygon(Square(-20, -20, 120, 120));
    all.MakePolygonsOneByOne(boundary.get());
    t->MakePolygons(boundary.get(), false);
    ASSERT_EQ(Cells(*t), Cells(all));
  }
}

// Sets large enough that a cell closing early with far vertices reaches
// across many buckets: clusters in a sparse field and a thin band. The
// points of such a cell's region are greeted nearest first, met a widening
// disc at a time.
TEST_P(ThiessenFlip, NetsOfLargerSetsEqualTheFullGreeting) {
  TPoint2D::set_FlipY(GetParam());
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::mt19937 gen(seed);
    auto real = [&](double lo, double hi) {
      return std::uniform_real_distribution<double>(lo, hi)(gen);
    };
    std::vector<DataPt> pts;
    if (seed % 2 != 0) {
      pts = wuxtest::RandomPts(150, seed, 0, 0, 1000, 1000);
      for (int c = 0; c < 4; ++c) {
        const double cx = real(100, 900), cy = real(100, 900);
        std::normal_distribution<double> spread(0.0, real(2, 20));
        for (int i = 0; i < 150; ++i) pts.push_back({cx + spread(gen), cy + spread(gen), 0, ""});
      }
    } else {
      pts = wuxtest::RandomPts(700, seed, 0, 0, 1000, real(1, 20));
    }
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << pts.size() << " points");
    auto nav = MakePtNav(pts);
    GreetAllThiessen all;
    all.AddInNavigatorOrder(nav.get());
    all.SetNeighbors();
    ThiessenPtr t = Builder(pts);
    t->SetNeighbors();
    ASSERT_EQ(Rings(*t), Rings(all));
  }
}

// What a caller can see of a polygon besides its keys and vertices: the
// closed flag, the clockwise flag and its value, the holes, and the
// cursor's vertex with every vertex's mark, clock angle and ray code.
using PolygonState =
    std::tuple<bool, bool, bool, unsigned, Pts, std::vector<std::tuple<bool, bool, double, int>>>;
PolygonState StateOf(TGisPolygon0& p) {
  std::vector<std::tuple<bool, bool, double, int>> vertices;
  auto* nav = p.PtNavCW();
  for (TVertex_cw* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v)) {
    vertices.emplace_back(v->okToUse(), v->AngleKnown(), v->AngleKnown() ? v->get_Angle() : 0.0,
                          v->RayPt());
  }
  Pts cursor;
  if (nav->get_Count() > 0)
    cursor.emplace_back(nav->GetData()->getPtVal().getX(), nav->GetData()->getPtVal().getY());
  const bool known = p.CWSet();
  return {p.Closed(), known, known && p.IsCW(), p.ExcludePolys()->get_Count(), cursor, vertices};
}

std::vector<PolygonState> CellStates(TThiessen& t) {
  std::vector<PolygonState> out;
  for (TGisPolygon0* c : PolygonsIn(t.PolyNav())) out.push_back(StateOf(*c));
  return out;
}

// Boundaries the cells meet: about every point, across the middle of the
// points (cells outside, cut and clear inside), a bent ring given
// counter-clockwise, a ring that repeats its first vertex at its end, one
// with a long slanted side, and one with a hole.
std::vector<PolygonPtr> Boundaries() {
  std::vector<PolygonPtr> out;
  out.push_back(MakePolygon(Square(-20, -20, 120, 120)));
  out.push_back(MakePolygon(Square(30, 35, 70, 65)));
  out.push_back(MakePolygon({{10, 10}, {90, 10}, {90, 40}, {40, 40}, {40, 90}, {10, 90}}));
  out.push_back(MakePolygon({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}));
  out.push_back(MakePolygon({{-5, -5}, {50, 105}, {105, -5}}));
  PolygonPtr holed = MakePolygon(Square(-10, -10, 110, 110));
  holed->AddExcludePoly(MakePolygon(Square(40, 40, 60, 60)).release(), "h");
  out.push_back(std::move(holed));
  return out;
}

// Cells that lie clear inside the boundary are kept without the cut: the
// cells, and the boundary as the builder leaves it, are those of cutting
// every cell.
TEST_P(ThiessenFlip, CellsKeptWithoutTheCutEqualTheCutCells) {
  TPoint2D::set_FlipY(GetParam());
  for (unsigned seed = 1; seed <= 140; ++seed) {
    const std::vector<DataPt> pts = RandomSet(seed);
    auto nav = MakePtNav(pts);
    std::vector<PolygonPtr> forAll = Boundaries(), forBuilder = Boundaries();
    for (std::size_t b = 0; b < forAll.size(); ++b) {
      SCOPED_TRACE(::testing::Message()
                   << "seed " << seed << ", " << pts.size() << " points, boundary " << b);
      GreetAllThiessen all;
      all.AddPtList(nav.get(), true);
      all.MakePolygons(forAll[b].get(), false);
      ThiessenPtr t = Builder(pts);
      t->MakePolygons(forBuilder[b].get(), false);
      ASSERT_EQ(Cells(*t), Cells(all));
      ASSERT_EQ(CellStates(*t), CellStates(all));
      ASSERT_EQ(StateOf(*forBuilder[b]), StateOf(*forAll[b]));
    }
  }
}

// An application's builder that adds the cells' vertices itself is asked
// for every entry of every ring as the cells are made, and its cells are
// those of the library's builder.
class VertexCountingThiessen : public TThiessen {
 public:
  VertexCountingThiessen() : TThiessen(NoMessProc()) {}
  std::size_t calls = 0;

 protected:
  void AddNeighborVertex(TGisPolygon0* polygon, TNeighborData* e, TNeighborData* d,
                         TNeighborData* first) override {
    ++calls;
    TThiessen::AddNeighborVertex(polygon, e, d, first);
  }
};

TEST_P(ThiessenFlip, ABuilderAddingItsOwnVerticesIsAskedForEach) {
  TPoint2D::set_FlipY(GetParam());
  for (unsigned seed = 1; seed <= 21; ++seed) {
    const std::vector<DataPt> pts = RandomSet(seed);
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << pts.size() << " points");
    auto nav = MakePtNav(pts);
    PolygonPtr boundary = MakePolygon(Square(30, 35, 70, 65)),
               other = MakePolygon(Square(30, 35, 70, 65));
    VertexCountingThiessen own;
    own.AddPtList(nav.get(), true);
    own.MakePolygons(boundary.get(), false);
    std::size_t entries = 0;
    for (const Ring& r : Rings(own)) entries += r.size();
    EXPECT_EQ(own.calls, entries);
    ThiessenPtr t = Builder(pts);
    t->MakePolygons(other.get(), false);
    ASSERT_EQ(Cells(own), Cells(*t));
    ASSERT_EQ(CellStates(own), CellStates(*t));
  }
}

// Where four or more points share a circle (a lattice, whole-number
// places), which of the neighbours meeting at one vertex stays in a ring
// depends on the order of greeting, and a vertex may be reached through
// another pair of bisectors: the cells keep the full greeting's keys and
// vertices, equal but for the last bits.
TEST_P(ThiessenFlip, CellsOfPointsOnCommonCirclesMatchTheFullGreeting) {
  TPoint2D::set_FlipY(GetParam());
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 gen(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    std::vector<DataPt> pts;
    if (seed % 2 != 0) {
      pts = wuxtest::GridPts(pick(1, 9), pick(1, 9), 1, 2, pick(1, 11), 0, seed);
    } else {
      for (int i = pick(2, 90); i > 0; --i) {
        pts.push_back({1.0 * pick(0, 12), 1.0 * pick(0, 12), 0, ""});
      }
    }
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << pts.size() << " points");
    PolygonPtr boundary = MakePolygon(Square(-20, -20, 120, 120));
    auto nav = MakePtNav(pts);
    GreetAllThiessen all;
    all.AddPtList(nav.get(), true);
    all.MakePolygons(boundary.get(), false);
    ThiessenPtr t = Builder(pts);
    t->MakePolygons(boundary.get(), false);

    const auto got = Cells(*t), expected = Cells(all);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      ASSERT_EQ(got[k].first, expected[k].first);
      ASSERT_EQ(got[k].second.size(), expected[k].second.size()) << got[k].first;
      for (std::size_t v = 0; v < got[k].second.size(); ++v) {
        EXPECT_NEAR(got[k].second[v].first, expected[k].second[v].first, 1e-9) << got[k].first;
        EXPECT_NEAR(got[k].second[v].second, expected[k].second[v].second, 1e-9) << got[k].first;
      }
    }
  }
}

// Added points extend the net as a build of all of them.
TEST_P(ThiessenFlip, PointsAddedLaterExtendTheNet) {
  TPoint2D::set_FlipY(GetParam());
  const auto pts = wuxtest::RandomPts(120, 4, 0, 0, 100, 100);
  const std::vector<DataPt> first(pts.begin(), pts.begin() + 60);
  ThiessenPtr t = Builder(first);
  t->SetNeighbors();
  auto more = MakePtNav(std::vector<DataPt>(pts.begin() + 60, pts.end()));
  for (TPtData0* d = more->GetFirst(); d != nullptr; d = more->GetNext(d)) t->AddPtData(d);
  t->SetNeighbors();
  t->ResetNeighbors();
  t->SetNeighbors();
  const auto extended = Rings(*t);

  GreetAllThiessen all;
  for (TThiessenPt* p = t->get_FirstPt(); p != nullptr; p = p->NextPt()) all.AddPtData(p->data);
  all.SetNeighbors();
  EXPECT_EQ(Rings(all), extended);
}

// The hull of points in general position, clockwise by clock angle from the
// point with the smallest x (then y).
TEST_P(ThiessenFlip, AutoBoundaryIsTheHullInClockOrder) {
  TPoint2D::set_FlipY(GetParam());
  const auto pts = wuxtest::RandomPts(150, 9, 0, 0, 100, 100);
  std::vector<std::pair<double, double>> sorted;
  for (const DataPt& p : pts) sorted.emplace_back(p.x, p.y);
  std::sort(sorted.begin(), sorted.end());
  auto cross = [](auto o, auto a, auto b) {
    return (a.first - o.first) * (b.second - o.second) -
           (a.second - o.second) * (b.first - o.first);
  };
  // Upper hull left to right then lower hull right to left: clockwise with y
  // up.
  Pts hull;
  for (int pass = 0; pass < 2; ++pass) {
    const std::size_t base = hull.size();
    for (std::size_t k = 0; k < sorted.size(); ++k) {
      const auto p = pass == 0 ? sorted[k] : sorted[sorted.size() - 1 - k];
      while (hull.size() >= base + 2 && cross(hull[hull.size() - 2], hull.back(), p) >= 0) {
        hull.pop_back();
      }
      hull.push_back(p);
    }
    hull.pop_back();
  }
  // With flip-y off clock angles are mirrored, and so is clockwise.
  if (!GetParam()) std::reverse(hull.begin() + 1, hull.end());

  ThiessenPtr t = Builder(pts);
  std::unique_ptr<TGisPolygon0> b(t->AutoBoundary(nullptr));
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->Closed());
  EXPECT_EQ(wuxtest::Coords(*b), hull);
}

INSTANTIATE_TEST_SUITE_P(FlipY, ThiessenFlip, ::testing::Bool());

// ---- Small cases -------------------------------------------------------------

class ThiessenTest : public wuxtest::PointSettingsTest {};

TEST_F(ThiessenTest, NoDataAndOnePointMakeNothing) {
  std::unique_ptr<TThiessen0> t(Create_Thiessen(nullptr));
  PolygonPtr boundary = MakePolygon(Square(0, 0, 10, 10));
  EXPECT_FALSE(t->HasData());
  t->MakePolygons(boundary.get(), false);
  EXPECT_EQ(t->PolyNav()->get_Count(), 0u);
  EXPECT_EQ(t->AutoBoundary(nullptr), nullptr);

  auto nav = MakePtNav({{5, 5, 1, "a"}});
  t->AddPtList(nav.get(), true);
  EXPECT_TRUE(t->HasData());
  t->MakePolygons(boundary.get(), false);
  EXPECT_EQ(t->PolyNav()->get_Count(), 0u);
  EXPECT_EQ(t->AutoBoundary(nullptr), nullptr);
}

TEST_F(ThiessenTest, TwoPointsSplitTheBoundaryAlongTheirBisector) {
  ThiessenPtr t = Builder({{2, 3, 0, "a"}, {8, 3, 0, "b"}});
  PolygonPtr boundary = MakePolygon(Square(0, 0, 10, 10));
  t->MakePolygons(boundary.get(), false);
  ASSERT_EQ(t->PolyNav()->get_Count(), 2u);
  ASSERT_NE(Cell(*t, "a-1"), nullptr);
  ASSERT_NE(Cell(*t, "b-1"), nullptr);
  EXPECT_NEAR(Cell(*t, "a-1")->CalcArea(), 50.0, 1e-9);
  EXPECT_TRUE(Cell(*t, "a-1")->ContainsPt(TPointXY(4.9, 9)));
  EXPECT_FALSE(Cell(*t, "a-1")->ContainsPt(TPointXY(5.1, 9)));
}

TEST_F(ThiessenTest, PointsWithoutIdAreNumberedByPosition) {
  ThiessenPtr t(static_cast<TThiessen*>(Create_Thiessen(nullptr)));
  auto nav = MakePtNav({{1, 1, 0, "a"}, {9, 2, 0, "b"}, {5, 8, 0, ""}}, true);
  t->AddPtList(nav.get(), false);
  PolygonPtr boundary = MakePolygon(Square(0, 0, 10, 10));
  t->MakePolygons(boundary.get(), false);
  // The navigator runs by id, so the record without one comes first.
  EXPECT_NE(Cell(*t, "1-1"), nullptr);
  EXPECT_NE(Cell(*t, "a-1"), nullptr);
  EXPECT_NE(Cell(*t, "b-1"), nullptr);
}

// A slot in the boundary runs right across the centre's closed cell (the
// square 2.5..7.5 in x and y).
TEST_F(ThiessenTest, ACellCutInTwoGivesTwoKeys) {
  ThiessenPtr t =
      Builder({{5, 5, 0, "c"}, {5, 0, 0, "s"}, {10, 5, 0, "e"}, {5, 10, 0, "n"}, {0, 5, 0, "w"}});
  PolygonPtr slotted =
      MakePolygon({{0, 0}, {0, 10}, {10, 10}, {10, 5.5}, {2, 5.5}, {2, 4.5}, {10, 4.5}, {10, 0}});
  t->MakePolygons(slotted.get(), false);
  ASSERT_NE(Cell(*t, "c-1"), nullptr);
  ASSERT_NE(Cell(*t, "c-2"), nullptr);
  EXPECT_EQ(Cell(*t, "c-3"), nullptr);
  EXPECT_NEAR(Cell(*t, "c-1")->CalcArea(), 10.0, 1e-9);
  EXPECT_NEAR(Cell(*t, "c-2")->CalcArea(), 10.0, 1e-9);
}

TEST_F(ThiessenTest, KeepAddsToEarlierCellsAndANullBoundaryDoesNothing) {
  ThiessenPtr t = Builder({{2, 3, 0, "a"}, {8, 3, 0, "b"}});
  PolygonPtr left = MakePolygon(Square(0, 0, 10, 10));
  t->MakePolygons(left.get(), false);
  t->MakePolygons(nullptr, false);
  EXPECT_EQ(t->PolyNav()->get_Count(), 2u);
  t->AddPtData(nullptr);
  auto more = MakePtNav({{5, 9, 0, "c"}});
  t->AddPtData(more->GetFirst());
  t->MakePolygons(left.get(), true);
  EXPECT_EQ(t->PolyNav()->get_Count(), 3u);  // c-1 is new; a-1 and b-1 are taken
  t->MakePolygons(left.get(), false);
  EXPECT_EQ(t->PolyNav()->get_Count(), 3u);
  t->Reset();
  EXPECT_FALSE(t->HasData());
  EXPECT_EQ(t->PolyNav()->get_Count(), 0u);
}

// Points added as they are may share an id, or have ids the navigator holds
// equal (it folds case): the first point in x order keeps the key.
TEST_F(ThiessenTest, CellsUnderOneKeyKeepTheFirstPointInXOrder) {
  const std::vector<DataPt> pts = {
      {8, 5, 0, "a"}, {5, 5, 0, "A"}, {2, 5, 0, "a"}, {5, 9, 0, "p10"}, {5, 1, 0, "p9"}};
  std::vector<std::unique_ptr<TPtData0>> data;
  ThiessenPtr t(static_cast<TThiessen*>(Create_Thiessen(nullptr)));
  for (const DataPt& p : pts) {
    data.emplace_back(Create_PtData(nullptr, true));
    data.back()->SetXY(p.x, p.y);
    data.back()->set_ID(p.id);
    t->AddPtData(data.back().get());
  }
  PolygonPtr boundary = MakePolygon(Square(0, 0, 10, 10));
  t->MakePolygons(boundary.get(), false);
  EXPECT_EQ(t->PolyNav()->get_Count(), 3u);
  const std::vector<std::pair<std::string, TPointXY>> held = {
      {"a-1", TPointXY(1, 5)}, {"p9-1", TPointXY(5, 0.5)}, {"p10-1", TPointXY(5, 9.5)}};
  for (const auto& [key, inside] : held) {
    ASSERT_NE(Cell(*t, key), nullptr) << key;
    EXPECT_TRUE(Cell(*t, key)->ContainsPt(inside)) << key;
  }
}

// Points whose coordinates are not finite spoil only the cells about them;
// the build ends, and every cell it makes has a key of a point.
TEST_F(ThiessenTest, PointsNotFiniteDoNotStopTheBuild) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const auto& odd : std::vector<std::pair<double, double>>{
           {inf, 3}, {-inf, 3}, {3, inf}, {nan, 4}, {4, nan}, {inf, -inf}}) {
    std::vector<DataPt> pts = wuxtest::RandomPts(30, 3, 0, 0, 10, 10);
    pts.push_back({odd.first, odd.second, 0, "odd"});
    ThiessenPtr t = Builder(pts);
    PolygonPtr boundary = MakePolygon(Square(0, 0, 10, 10));
    t->MakePolygons(boundary.get(), false);
    EXPECT_LE(t->PolyNav()->get_Count(), 2 * pts.size());
  }
}

TEST_F(ThiessenTest, SquareCornersAndCentreGiveTheCornersAsBoundary) {
  ThiessenPtr t =
      Builder({{0, 0, 0, ""}, {10, 0, 0, ""}, {5, 5, 0, ""}, {0, 10, 0, ""}, {10, 10, 0, ""}});
  PolygonPtr given = MakePolygon({{1, 1}, {2, 2}});
  TGisPolygon0* b = t->AutoBoundary(given.get());
  ASSERT_EQ(b, given.get());
  EXPECT_TRUE(b->Closed());
  EXPECT_EQ(wuxtest::Coords(*b), (Pts{{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
}

// A walk that does not come back within as many steps as there are points
// (points on one line have no outer ring) is no boundary.
TEST_F(ThiessenTest, AutoBoundaryThatDoesNotCloseIsNull) {
  ThiessenPtr t = Builder({{0, 0, 0, ""}, {1, 1, 0, ""}, {2, 2, 0, ""}, {3, 3, 0, ""}});
  EXPECT_EQ(t->AutoBoundary(nullptr), nullptr);
  PolygonPtr given = MakePolygon({{1, 1}, {2, 2}});
  EXPECT_EQ(t->AutoBoundary(given.get()), nullptr);
  EXPECT_EQ(given->PtNavCW()->get_Count(), 0u);
}

}  // namespace
