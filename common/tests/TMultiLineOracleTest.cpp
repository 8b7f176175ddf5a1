#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

#include "CountedGeometry.h"
#include "PointSettingsTest.h"
#include "TMultiLine.h"
#include "TPoint2D.h"
#include "TSharedPt.h"
#include "WuxVgCalcs.h"

using wuxtest::CountedVertex;
using wuxtest::CountedVertexLine;

namespace {

// ---- The reference walk -----------------------------------------------------
// The measurements as they are described, step by step, on the coordinates
// read from the line beforehand, with the point handle's distance and the
// shared calculator's segment test.

struct Ref {
  std::vector<TPointXY> pts;
  bool closed = false;

  std::size_t Count() const { return pts.size(); }
  // The index of the vertex that ends the segment starting at i, or -1.
  long Next(std::size_t i) const {
    if (i + 1 < pts.size()) return static_cast<long>(i + 1);
    return closed ? 0 : -1;
  }
  double Dist(const TPointXY& a, const TPointXY& b) const { return TPoint2D(a).Distance(b); }
  double Seg(std::size_t i) const {
    const long j = Next(i);
    return j < 0 ? 0.0 : Dist(pts[i], pts[static_cast<std::size_t>(j)]);
  }

  double Length() const {
    double sum = 0.0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const double d = Seg(i);
      if (d < -1e-8) return -1.0;
      sum += d;
    }
    return sum;
  }

  // The point at d along the segment starting at i.
  TPointXY Along(std::size_t i, double d, bool* on) const {
    const TPointXY& a = pts[i];
    const double s = Seg(i);
    *on = false;
    if (!(s > 0.0)) return a;
    const TPointXY& b = pts[static_cast<std::size_t>(Next(i))];
    const double f = d / s;
    *on = f < 1e8;
    return TPointXY(a.getX() + (b.getX() - a.getX()) * f, a.getY() + (b.getY() - a.getY()) * f);
  }

  // From vertex start; the vertex the walk stops on goes to *at. A d the
  // walk passes by no more than the distance tolerance gives the end of the
  // line.
  TPointXY AtDistance(double d, std::size_t start, bool* on, std::size_t* at) const {
    *on = false;
    double sum = 0.0;
    for (std::size_t i = start; i < pts.size(); ++i) {
      *at = i;
      const double s = Seg(i);
      sum += s;
      if (d < sum) return Along(i, d - sum + s, on);
    }
    if (d - sum > TPoint2D::get_distTolerance(false)) return TPointXY(0.0, 0.0);
    *on = true;
    const long j = Next(pts.size() - 1);
    return j < 0 ? pts.back() : pts[static_cast<std::size_t>(j)];
  }

  TPointXY NearestPt(const TPointXY& p) const {
    TPointXY result = pts.empty() ? TPointXY(0.0, 0.0) : pts[0];
    double best = Dist(result, p);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const long j = Next(i);
      if (j >= 0)
        VgCalcs()->CheckSegPt(pts[i], pts[static_cast<std::size_t>(j)], p, &result, &best);
    }
    return result;
  }

  std::size_t NearestVertex(const TPointXY& p) const {
    std::size_t best = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
      if (Dist(pts[i], p) < Dist(pts[best], p)) best = i;
    }
    return best;
  }
};

// ---- Lines to measure -------------------------------------------------------

// A plain line of plain vertices (its own fast walk), a plain line of
// derived vertices, and a derived line (every step through the virtual
// operations).
enum class Kind { kPlain, kPlainDerivedVertices, kDerivedLine };

struct Setting {
  bool longlat;
  bool flipy;
  int units;
};

void PrintTo(const Setting& s, std::ostream* os) {
  *os << (s.longlat ? "long-lat" : "plane") << (s.flipy ? ", flip-y" : ", no flip-y") << ", unit "
      << s.units;
}

std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

#define EXPECT_SAME_BITS(a, b) EXPECT_EQ(Bits(a), Bits(b)) << (a) << " against " << (b)
#define EXPECT_SAME_PT(p, q)              \
  do {                                    \
    EXPECT_SAME_BITS(p.getX(), q.getX()); \
    EXPECT_SAME_BITS(p.getY(), q.getY()); \
  } while (0)

class Case {
 public:
  Case(Kind kind, std::mt19937_64& random, bool longlat) {
    line = kind == Kind::kDerivedLine ? std::make_unique<CountedVertexLine>()
                                      : std::make_unique<TMultiLine>();
    std::uniform_int_distribution<int> count(0, 24);
    std::uniform_real_distribution<double> x(longlat ? -179.0 : -100.0, longlat ? 179.0 : 100.0);
    std::uniform_real_distribution<double> y(longlat ? -80.0 : -100.0, longlat ? 80.0 : 100.0);
    std::uniform_int_distribution<int> form(0, 9);
    const int n = count(random);
    for (int i = 0; i < n; ++i) {
      TPointXY p(x(random), y(random));
      // Some vertices repeat the one before (segments of no length), start
      // a vertical or a level segment, or hold a shared point.
      const int f = form(random);
      if (f == 0 && !ref.pts.empty()) p = ref.pts.back();
      if (f == 2 && !ref.pts.empty()) p.setX(ref.pts.back().getX());
      if (f == 3 && !ref.pts.empty()) p.setY(ref.pts.back().getY());
      ref.pts.push_back(p);
      if (f == 1) {
        TPointXY0* shared = TSharedPt::CreatePt(true);
        shared->CopyXY(p);
        line->AddPt_shared(&shared);
        TSharedPt::DeletePt(&shared);
      } else if (kind == Kind::kPlainDerivedVertices) {
        line->AddVertex(new CountedVertex(new TPointXY(p), true));
      } else {
        line->AddPt(p);
      }
    }
    ref.closed = form(random) < 5;
    line->set_Closed(ref.closed);
  }

  TVertex0* VertexAt(std::size_t i) { return line->PtNav()->GetItem(static_cast<unsigned>(i)); }
  // The current vertex's index, or -1 when there is none; the navigator's
  // record number must agree.
  long Cursor() {
    TVertex0* v = line->CurrVertex();
    auto* nav = line->PtNav();
    long i = 0;
    for (TVertex0* w = nav->GetFirst(); w != nullptr; w = nav->GetNext(w), ++i) {
      if (w != v) continue;
      EXPECT_EQ(nav->get_RecNum(), static_cast<unsigned>(i + 1));
      return i;
    }
    return -1;
  }
  long Last() const { return static_cast<long>(ref.Count()) - 1; }

  std::unique_ptr<TMultiLine> line;
  Ref ref;
};

class TMultiLineOracleTest : public wuxtest::PointSettingsTestP<Setting> {
 protected:
  void SetUp() override {
    TPoint2D::set_longlat(GetParam().longlat);
    TPoint2D::set_FlipY(GetParam().flipy);
    TPoint2D::setDistUnits(GetParam().units);
  }

  void ForEachCase(void (*check)(Case&, std::mt19937_64&)) {
    std::mt19937_64 random(1234 + GetParam().units);
    for (int round = 0; round < 150; ++round) {
      for (Kind kind : {Kind::kPlain, Kind::kPlainDerivedVertices, Kind::kDerivedLine}) {
        SCOPED_TRACE(testing::Message()
                     << "round " << round << ", kind " << static_cast<int>(kind));
        Case c(kind, random, GetParam().longlat);
        check(c, random);
      }
    }
  }
};

TEST_P(TMultiLineOracleTest, Lengths) {
  ForEachCase([](Case& c, std::mt19937_64&) {
    EXPECT_SAME_BITS(c.line->CalcLength(), c.ref.Length());
    EXPECT_EQ(c.Cursor(), c.Last());
    for (std::size_t i = 0; i < c.ref.Count(); ++i) {
      ASSERT_TRUE(c.line->PtNav()->GotoRec(c.VertexAt(i)));
      EXPECT_SAME_BITS(c.line->SegDistance(), c.ref.Seg(i));
    }
  });
}

TEST_P(TMultiLineOracleTest, PointsAtDistances) {
  ForEachCase([](Case& c, std::mt19937_64& random) {
    // From a vertex the line does not hold: nothing, the cursor on the last
    // vertex.
    TVertex stranger(nullptr, false);
    bool strangerOn = true;
    c.line->PtNav()->GotoFirst();
    EXPECT_SAME_PT(c.line->FindDistancePt(0.0, &stranger, &strangerOn), TPointXY(0.0, 0.0));
    EXPECT_FALSE(strangerOn);
    EXPECT_EQ(c.Cursor(), c.Last());
    const double total = c.ref.Length();
    std::uniform_real_distribution<double> along(-0.1 * total - 1.0, 1.1 * total + 1.0);
    std::vector<double> ds = {0.0, total, total + 1e-9};
    for (int i = 0; i < 12; ++i) ds.push_back(along(random));
    double sum = 0.0;
    for (std::size_t i = 0; i < c.ref.Count(); ++i) ds.push_back(sum += c.ref.Seg(i));
    std::uniform_int_distribution<std::size_t> pick(0, c.ref.Count() > 0 ? c.ref.Count() - 1 : 0);
    for (double d : ds) {
      SCOPED_TRACE(d);
      bool on = true;
      bool refOn = false;
      std::size_t at = 0;
      if (c.ref.Count() == 0) {
        EXPECT_SAME_PT(c.line->FindDistancePt(d, nullptr, &on), TPointXY(0.0, 0.0));
        EXPECT_FALSE(on);
        continue;
      }
      const TPointXY expected = c.ref.AtDistance(d, 0, &refOn, &at);
      EXPECT_SAME_PT(c.line->FindDistancePt(d, nullptr, &on), expected);
      EXPECT_EQ(on, refOn);
      EXPECT_EQ(c.Cursor(), static_cast<long>(at));
      const std::size_t start = pick(random);
      const TPointXY fromStart = c.ref.AtDistance(d, start, &refOn, &at);
      EXPECT_SAME_PT(c.line->FindDistancePt(d, c.VertexAt(start), &on), fromStart);
      EXPECT_EQ(on, refOn);
      EXPECT_EQ(c.Cursor(), static_cast<long>(at));
      ASSERT_TRUE(c.line->PtNav()->GotoRec(c.VertexAt(start)));
      EXPECT_SAME_PT(c.line->DistancePt(d, &on), c.ref.Along(start, d, &refOn));
      EXPECT_EQ(on, refOn);
    }
  });
}

TEST_P(TMultiLineOracleTest, NearestPointsAndVertices) {
  ForEachCase([](Case& c, std::mt19937_64& random) {
    const bool longlat = TPoint2D::get_longlat();
    std::uniform_real_distribution<double> x(longlat ? -180.0 : -120.0, longlat ? 180.0 : 120.0);
    std::uniform_real_distribution<double> y(longlat ? -89.0 : -120.0, longlat ? 89.0 : 120.0);
    std::vector<TPointXY> queries;
    for (int i = 0; i < 8; ++i) queries.emplace_back(x(random), y(random));
    // Points on the line: its vertices and the middles of its segments.
    for (std::size_t i = 0; i < c.ref.Count(); ++i) {
      queries.push_back(c.ref.pts[i]);
      const long j = c.ref.Next(i);
      if (j < 0) continue;
      const TPointXY& b = c.ref.pts[static_cast<std::size_t>(j)];
      queries.emplace_back((c.ref.pts[i].getX() + b.getX()) / 2,
                           (c.ref.pts[i].getY() + b.getY()) / 2);
    }
    for (const TPointXY& q : queries) {
      SCOPED_TRACE(testing::Message() << q.getX() << ", " << q.getY());
      EXPECT_SAME_PT(c.line->NearestPt(q), c.ref.NearestPt(q));
      EXPECT_EQ(c.Cursor(), c.Last());
      TVertex0* v = c.line->NearestVertex(q);
      if (c.ref.Count() == 0) {
        EXPECT_EQ(v, nullptr);
        continue;
      }
      EXPECT_EQ(v, c.VertexAt(c.ref.NearestVertex(q)));
      EXPECT_EQ(c.Cursor(), c.Last());
    }
  });
}

std::string SettingName(const testing::TestParamInfo<Setting>& info) {
  const Setting& s = info.param;
  return std::string(s.longlat ? "LongLat" : "Plane") + (s.flipy ? "FlipY" : "NoFlipY") + "Unit" +
         std::to_string(s.units);
}

INSTANTIATE_TEST_SUITE_P(Settings, TMultiLineOracleTest,
                         testing::Values(Setting{false, true, 0}, Setting{false, false, 1},
                                         Setting{true, true, 0}, Setting{true, false, 2},
                                         Setting{true, true, 4}),
                         SettingName);

}  // namespace
