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

// ---- The literal walk -------------------------------------------------------
// The measurements as loops through the line's own operations, as they were
// first written: the cursor moved by GotoFirst (or GotoVertex) and GotoNext,
// each segment found by NextPt from CurrPt and measured with the point
// handle's distance, the nearest point kept by the shared calculator's
// CheckSegPt. Each leaves the cursor where its loop ended.

bool LiteralValid(TMultiLine& line, TVertex0* v) {
  return v != nullptr && v != line.PtNav()->DefaultRec();
}

double LiteralDist(const TPointXY& a, const TPointXY0& b) {
  return TPoint2D(a).Distance(b);
}

double LiteralSeg(TMultiLine& line) {
  TVertex0* next = line.NextPt(nullptr);
  if (!LiteralValid(line, next)) return 0.0;
  return LiteralDist(line.CurrPt(), next->getPtVal());
}

// The length from the first vertex to vertex to (null: the whole line).
double LiteralLength(TMultiLine& line, TVertex0* to = nullptr) {
  if (!line.PtNav()->GotoFirst()) return 0.0;
  double sum = 0.0;
  do {
    if (to != nullptr && line.CurrVertex() == to) return sum;
    const double d = LiteralSeg(line);
    if (d < -1e-8) return -1.0;
    sum += d;
  } while (line.PtNav()->GotoNext());
  return sum;
}

TPointXY LiteralAlong(TMultiLine& line, double d, bool* on) {
  const TPointXY a = line.CurrPt();
  TVertex0* next = line.NextPt(nullptr);
  const double s = LiteralValid(line, next) ? LiteralSeg(line) : 0.0;
  *on = false;
  if (!(s > 0.0)) return a;
  const TPointXY b = next->getPtVal();
  const double f = d / s;
  *on = f < 1e8;
  return TPointXY(a.getX() + (b.getX() - a.getX()) * f, a.getY() + (b.getY() - a.getY()) * f);
}

TPointXY LiteralAtDistance(TMultiLine& line, double d, TVertex0* from, bool* on) {
  *on = false;
  const bool started = from != nullptr ? line.GotoVertex(from->getPt()) : line.PtNav()->GotoFirst();
  if (!started) return TPointXY(0.0, 0.0);
  double sum = 0.0;
  do {
    const double s = LiteralSeg(line);
    sum += s;
    if (d < sum) return LiteralAlong(line, d - sum + s, on);
  } while (line.PtNav()->GotoNext());
  if (d - sum > TPoint2D::get_distTolerance(false)) return TPointXY(0.0, 0.0);
  *on = true;
  TVertex0* next = line.NextPt(nullptr);
  return LiteralValid(line, next) ? next->getPtVal() : line.CurrPt();
}

TPointXY LiteralNearestPt(TMultiLine& line, const TPointXY& p) {
  const bool any = line.PtNav()->GotoFirst();
  TPointXY result = line.CurrPt();
  double best = LiteralDist(result, p);
  if (!any) return result;
  do {
    TVertex0* next = line.NextPt(nullptr);
    if (LiteralValid(line, next)) {
      VgCalcs()->CheckSegPt(line.CurrPt(), next->getPtVal(), p, &result, &best);
    }
  } while (line.PtNav()->GotoNext());
  return result;
}

TVertex0* LiteralNearestVertex(TMultiLine& line, const TPointXY& p) {
  if (!line.PtNav()->GotoFirst()) return nullptr;
  TVertex0* best = nullptr;
  double bestDist = 0.0;
  do {
    const double d = LiteralDist(line.CurrPt(), p);
    if (best == nullptr || d < bestDist) {
      best = line.CurrVertex();
      bestDist = d;
    }
  } while (line.PtNav()->GotoNext());
  return best;
}

// ---- Lines to measure -------------------------------------------------------

// A plain line of plain vertices (its own fast walk), a plain line of
// derived vertices, and a derived line (every step through the virtual
// operations).
enum class Kind { kPlain, kPlainDerivedVertices, kDerivedLine };

struct Setting {
  bool longlat;
  bool flipy;
  int units;
  // When above 0: the tolerance of coordinates (both distance tolerances in
  // plane mode; in long-lat mode the coordinate tolerance, and the distance
  // tolerance that many degrees' length), and lines with vertices within
  // it of the one before, segments within 1e-8 of vertical or level, and
  // query points within it of the line, so that every test against a
  // tolerance goes either way.
  double near = 0.0;
};

void PrintTo(const Setting& s, std::ostream* os) {
  *os << (s.longlat ? "long-lat" : "plane") << (s.flipy ? ", flip-y" : ", no flip-y") << ", unit "
      << s.units;
  if (s.near > 0.0) *os << ", near " << s.near;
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
  Case(Kind kind, std::mt19937_64& random, bool longlat, double near) {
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
      if (near > 0.0 && !ref.pts.empty()) p = NearTheLast(p, near, random);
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

  // Points within about twice near of the line: off its vertices and the
  // middles of its segments, in x, in y or both.
  std::vector<TPointXY> NearPoints(double near, std::mt19937_64& random) const {
    std::uniform_real_distribution<double> off(-2.0 * near, 2.0 * near);
    std::vector<TPointXY> out;
    for (std::size_t i = 0; i < ref.Count(); ++i) {
      const TPointXY& a = ref.pts[i];
      const long j = ref.Next(i);
      const TPointXY& b = j < 0 ? a : ref.pts[static_cast<std::size_t>(j)];
      out.emplace_back(a.getX() + off(random), a.getY() + off(random));
      out.emplace_back((a.getX() + b.getX()) / 2 + off(random), (a.getY() + b.getY()) / 2);
      out.emplace_back((a.getX() + b.getX()) / 2, (a.getY() + b.getY()) / 2 + off(random));
    }
    return out;
  }

  std::unique_ptr<TMultiLine> line;
  Ref ref;

 private:
  // Mostly p itself; else a point within near of the last vertex, or with
  // x or y within 1e-8 of it.
  TPointXY NearTheLast(const TPointXY& p, double near, std::mt19937_64& random) const {
    const TPointXY& last = ref.pts.back();
    std::uniform_real_distribution<double> within(-near, near);
    std::uniform_real_distribution<double> hair(-1e-8, 1e-8);
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
      case 0:
        return TPointXY(last.getX() + within(random), last.getY() + within(random));
      case 1:
        return TPointXY(last.getX() + hair(random), p.getY());
      case 2:
        return TPointXY(p.getX(), last.getY() + hair(random));
      default:
        return p;
    }
  }
};

class TMultiLineOracleTest : public wuxtest::PointSettingsTestP<Setting> {
 protected:
  void SetUp() override {
    TPoint2D::set_longlat(GetParam().longlat);
    TPoint2D::set_FlipY(GetParam().flipy);
    TPoint2D::setDistUnits(GetParam().units);
    const double near = GetParam().near;
    if (near > 0.0) {
      TPoint2D::distTolerance_cordlonlat = near;
      TPoint2D::set_distTolerance(near * TPoint2D::UnitDistY());
    }
  }

  void ForEachCase(void (*check)(Case&, std::mt19937_64&)) {
    std::mt19937_64 random(1234 + GetParam().units);
    for (int round = 0; round < 150; ++round) {
      for (Kind kind : {Kind::kPlain, Kind::kPlainDerivedVertices, Kind::kDerivedLine}) {
        SCOPED_TRACE(testing::Message()
                     << "round " << round << ", kind " << static_cast<int>(kind));
        Case c(kind, random, GetParam().longlat, GetParam().near);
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

// The walks of the line against the literal walks on the same line: the
// same bits, the cursor left on the same vertex.
TEST_P(TMultiLineOracleTest, AsTheLiteralWalk) {
  ForEachCase([](Case& c, std::mt19937_64& random) {
    const double literalLength = LiteralLength(*c.line);
    const long lengthAt = c.Cursor();
    EXPECT_SAME_BITS(c.line->CalcLength(), literalLength);
    EXPECT_EQ(c.Cursor(), lengthAt);
    if (c.ref.Count() > 0) {
      std::uniform_int_distribution<std::size_t> vertex(0, c.ref.Count() - 1);
      TVertex0* to = c.VertexAt(vertex(random));
      const double literalTo = LiteralLength(*c.line, to);
      const long toAt = c.Cursor();
      EXPECT_SAME_BITS(c.line->CalcLength_toVertex(to), literalTo);
      EXPECT_EQ(c.Cursor(), toAt);
    }

    const double total = c.ref.Length();
    std::uniform_real_distribution<double> along(-0.1 * total - 1.0, 1.1 * total + 1.0);
    std::uniform_int_distribution<std::size_t> pick(0, c.ref.Count() > 0 ? c.ref.Count() - 1 : 0);
    const double tol = TPoint2D::get_distTolerance(false);
    for (double d : {along(random), along(random), along(random), total, total + 0.5 * tol,
                     total + 2.0 * tol}) {
      SCOPED_TRACE(d);
      TVertex0* from = c.ref.Count() > 0 && d < 0.5 * total ? c.VertexAt(pick(random)) : nullptr;
      bool on = true;
      bool literalOn = false;
      const TPointXY literal = LiteralAtDistance(*c.line, d, from, &literalOn);
      const long literalAt = c.Cursor();
      EXPECT_SAME_PT(c.line->FindDistancePt(d, from, &on), literal);
      EXPECT_EQ(on, literalOn);
      EXPECT_EQ(c.Cursor(), literalAt);
    }

    const bool longlat = TPoint2D::get_longlat();
    std::uniform_real_distribution<double> x(longlat ? -180.0 : -120.0, longlat ? 180.0 : 120.0);
    std::uniform_real_distribution<double> y(longlat ? -89.0 : -120.0, longlat ? 89.0 : 120.0);
    std::vector<TPointXY> queries = c.NearPoints(TPoint2D::get_distTolerance(true), random);
    for (int i = 0; i < 4; ++i) queries.emplace_back(x(random), y(random));
    for (const TPointXY& q : queries) {
      SCOPED_TRACE(testing::Message() << q.getX() << ", " << q.getY());
      const TPointXY literal = LiteralNearestPt(*c.line, q);
      const long literalAt = c.Cursor();
      EXPECT_SAME_PT(c.line->NearestPt(q), literal);
      EXPECT_EQ(c.Cursor(), literalAt);
      TVertex0* vertex = LiteralNearestVertex(*c.line, q);
      EXPECT_EQ(c.line->NearestVertex(q), vertex);
      EXPECT_EQ(c.Cursor(), literalAt);
    }
  });
}

std::string SettingName(const testing::TestParamInfo<Setting>& info) {
  const Setting& s = info.param;
  std::string name = std::string(s.longlat ? "LongLat" : "Plane") +
                     (s.flipy ? "FlipY" : "NoFlipY") + "Unit" + std::to_string(s.units);
  if (s.near > 0.0) name += "Near" + std::to_string(static_cast<int>(s.near * 1000.0)) + "e_3";
  return name;
}

INSTANTIATE_TEST_SUITE_P(Settings, TMultiLineOracleTest,
                         testing::Values(Setting{false, true, 0}, Setting{false, false, 1},
                                         Setting{true, true, 0}, Setting{true, false, 2},
                                         Setting{true, true, 4}, Setting{false, true, 0, 2.0},
                                         Setting{false, false, 4, 0.05},
                                         Setting{true, true, 0, 0.5}, Setting{true, false, 4, 2.0}),
                         SettingName);

}  // namespace
