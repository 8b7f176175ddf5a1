#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "PolyIntersect2.h"
#include "PolygonFuncs.h"
#include "SpatialTestUtils.h"
#include "TPoint2D.h"
#include "WuxSpatial_Intf.h"

namespace {

using wuxtest::MakePolygon;
using wuxtest::PolygonPtr;
using wuxtest::Pts;

// The engine with no overlay of its own. With literal set, polygon 2 is
// walked in full for every segment of polygon 1, exactly as the pairs are
// defined, which the indexed search must reproduce.
class Engine : public TPolyIntersect2 {
 public:
  bool literal = false;

  bool Execute(TGisPolygon0*, TGisPolygon0*, bool) override { return false; }
  void ExecutePolyListToPoly(TRecordsNav0<TGisPolygon0, std::string>*, TGisPolygon0*,
                             bool) override {}
  void ExecutePolyListToPolyList(TRecordsNav0<TGisPolygon0, std::string>*,
                                 TRecordsNav0<TGisPolygon0, std::string>*, bool) override {}
  void AllocatePtsToPolyList(TRecordsNav0<TPtData0, std::string>*,
                             TRecordsNav0<TGisPolygon0, std::string>*, bool) override {}
  void AllocatePolyListToPolyList(TRecordsNav0<TGisPolygon0, std::string>*,
                                  TRecordsNav0<TGisPolygon0, std::string>*, bool) override {}

  void CheckOneSegment(TGisPolygon0* poly1, TGisPolygon0* poly2, double d1) override {
    if (!literal) return TPolyIntersect2::CheckOneSegment(poly1, poly2, d1);
    TPolygon_utils u2(poly2);
    u2.ResetUsed();
    double d2 = 0.0;
    if (!u2.GotoFirst_CW()) return;
    do {
      u2.CurrVertex()->set_Used(true);
      if (u2.ValidSegCW(nullptr)) CheckOneSegment2(poly1, poly2, d1, d2);
      d2 += u2.SegDistanceCW();
    } while (u2.GotoNext_CW());
  }
};

int IndexOf(TGisPolygon0& p, TVertex_cw* v) {
  int i = 0;
  auto* nav = p.PtNavCW();
  for (TVertex_cw* w = nav->GetFirst(); w != nullptr; w = nav->GetNext(w), ++i) {
    if (w == v) return i;
  }
  return -1;
}

// Everything a crossing search leaves behind, as text: the crossings along
// polygon 1 (positions, point, vertices, flag), the order along polygon 2,
// both cursors and the used marks.
std::string Trace(Engine& e, TGisPolygon0& a, TGisPolygon0& b) {
  std::ostringstream out;
  out.precision(17);
  for (TIntsectPt* c = e.IntsectList1()->GetFirst(); c != nullptr;
       c = static_cast<TIntsectPt*>(c->GetNext())) {
    out << c->Dist1() << "/" << c->IntsectPoly2()->Dist2() << " (" << c->point.getX() << ","
        << c->point.getY() << ") v" << IndexOf(a, c->vertex1) << " w" << IndexOf(b, c->vertex2)
        << (c->onPoly1 ? " on1" : " on2") << "\n";
  }
  out << "along 2:";
  for (TIntsectPtr* n = e.IntsectList2()->GetFirst(); n != nullptr; n = n->NextPt()) {
    out << " " << n->Crossing()->Dist1();
  }
  out << "\ncursors " << IndexOf(a, a.PtNavCW()->GetData()) << " "
      << IndexOf(b, b.PtNavCW()->GetData()) << "\nused";
  for (TGisPolygon0* p : {&a, &b}) {
    for (TVertex_cw* v = p->PtNavCW()->GetFirst(); v != nullptr; v = p->PtNavCW()->GetNext(v)) {
      out << (v->okToUse() ? "0" : "1");
    }
  }
  return out.str();
}

const Pts kSquare = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};

// ---- Crossings --------------------------------------------------------------

class CrossingTest : public wuxtest::PointSettingsTest {};

TEST_F(CrossingTest, TwoOverlappingSquaresCrossTwiceInPositionOrder) {
  PolygonPtr a = MakePolygon(kSquare);
  PolygonPtr b = MakePolygon({{2, 2}, {2, 6}, {6, 6}, {6, 2}});
  Engine e;
  e.MakeIntersectList(a.get(), b.get(), true, false);
  ASSERT_EQ(e.IntsectList1()->GetCount(), 2u);
  ASSERT_EQ(e.IntsectList2()->GetCount(), 2u);
  TIntsectPt* first = e.IntsectList1()->GetFirst();
  auto* second = static_cast<TIntsectPt*>(first->GetNext());
  EXPECT_LT(first->Dist1(), second->Dist1());
  // Each crossing is (2,4) or (4,2), and the ring walk alternates sides.
  for (TIntsectPt* c : {first, second}) {
    const bool at24 =
        std::fabs(c->point.getX() - 2) < 1e-9 && std::fabs(c->point.getY() - 4) < 1e-9;
    const bool at42 =
        std::fabs(c->point.getX() - 4) < 1e-9 && std::fabs(c->point.getY() - 2) < 1e-9;
    EXPECT_TRUE(at24 || at42);
  }
  EXPECT_NE(first->onPoly1, second->onPoly1);
}

// The crossings of the square with b, under both flip-y settings and both
// orientations of b, as points in list order.
std::vector<Pts> CrossingsWithSquare(const Pts& b) {
  std::vector<Pts> all;
  for (bool flip : {false, true}) {
    for (bool reverse : {false, true}) {
      TPoint2D::set_FlipY(flip);
      PolygonPtr a = MakePolygon(kSquare);
      PolygonPtr p = MakePolygon(reverse ? wuxtest::Reversed(b) : b);
      Engine e;
      e.MakeIntersectList(a.get(), p.get(), true, false);
      Pts points;
      for (TIntsectPt* c = e.IntsectList1()->GetFirst(); c != nullptr;
           c = static_cast<TIntsectPt*>(c->GetNext())) {
        points.emplace_back(std::round(c->point.getX() * 1e6) / 1e6,
                            std::round(c->point.getY() * 1e6) / 1e6);
      }
      std::sort(points.begin(), points.end());
      all.push_back(points);
    }
  }
  return all;
}

TEST_F(CrossingTest, ACrossingThroughVerticesOfBothIsRecordedOnce) {
  // In at the square's corner (4,4), a corner of both, out through its side.
  const Pts throughCorners = {{4, 4}, {2, 6}, {6, 6}, {6, 2}, {3, 2}};
  for (const Pts& got : CrossingsWithSquare(throughCorners)) {
    EXPECT_EQ(got, (Pts{{4, 2}, {4, 4}}));
  }
  // Corners of the diamond on the square's sides, crossing them.
  const Pts cornersOnSides = {{2, 4}, {4, 6}, {6, 4}, {4, 2}};
  for (const Pts& got : CrossingsWithSquare(cornersOnSides)) {
    EXPECT_EQ(got, (Pts{{2, 4}, {4, 2}}));
  }
}

TEST_F(CrossingTest, BoundariesTouchingAtAVertexDoNotCross) {
  const std::vector<Pts> touching = {
      {{2, -2}, {-2, 2}, {2, 6}, {6, 2}},  // the square's corners on its sides
      {{0, 2}, {2, 4}, {4, 2}, {2, 0}},    // its corners on the square's sides
      {{4, 4}, {1, 6}, {6, 6}, {6, 1}},    // corner to corner, outside
  };
  for (const Pts& b : touching) {
    for (const Pts& got : CrossingsWithSquare(b)) EXPECT_TRUE(got.empty());
  }
}

TEST_F(CrossingTest, OfTwoCrossingsAtOnePositionTheFirstFoundStays) {
  PolygonPtr a = MakePolygon(kSquare);
  PolygonPtr b = MakePolygon({{2, 2}, {2, 6}, {6, 6}, {6, 2}});
  Engine e;
  TPolygon_utils(a.get()).MakeClockwise();
  TPolygon_utils(b.get()).MakeClockwise();
  TPolygon_utils(a.get()).GotoFirst_CW();
  TPolygon_utils(b.get()).GotoFirst_CW();
  const TPointXY x(0, 1);
  TIntsectPt* kept = e.CreateIntersectPt(a.get(), b.get(), x, 0.0, 5.0);
  ASSERT_NE(kept, nullptr);
  // Same position along polygon 2, then along polygon 1: both refused.
  EXPECT_EQ(e.CreateIntersectPt(a.get(), b.get(), x, 3.0, 5.0), nullptr);
  EXPECT_EQ(e.CreateIntersectPt(a.get(), b.get(), x, 0.0, 7.0), nullptr);
  EXPECT_EQ(e.IntsectList1()->GetCount(), 1u);
  EXPECT_EQ(e.IntsectList1()->GetFirst(), kept);
}

// ---- Rays -------------------------------------------------------------------

// The half-plane on the right of the line through (x, y) heading east, made
// as a Thiessen cell with one neighbour is: two vertices at one place, the
// first one's ray coming in from the west, the second one's leaving east.
PolygonPtr HalfPlaneHeadingEast(double x, double y) {
  TPointXY at(x, y);
  const double heading = TPoint2D(&at, false).ClockAngle(TPointXY(x + 1, y));
  PolygonPtr p(Create_GisPolygon(nullptr, true));
  TPolygon_utils u(p.get());
  for (char code : {2, 1}) {
    p->AddPt(at);
    u.CurrVertex()->set_Angle(heading);
    u.SetRayPt(u.CurrVertex(), code);
  }
  return p;
}

// Crossings on the two rays of one place lie at equal distances from it,
// and the ray coming in meets its crossings farthest first: each stays,
// listed in the order the boundary meets it.
TEST_F(CrossingTest, CrossingsOfRaysAreListedInBoundaryOrder) {
  // A comb whose teeth reach from y = 0..1 up to y = 4.
  const Pts comb = {{0, 0},  {0, 4},  {1, 4},  {1, 1},  {2, 1},  {2, 4},  {3, 4},  {3, 1},
                    {4, 1},  {4, 4},  {5, 4},  {5, 1},  {6, 1},  {6, 4},  {7, 4},  {7, 1},
                    {10, 1}, {10, 4}, {11, 4}, {11, 1}, {12, 1}, {12, 4}, {13, 4}, {13, 0}};
  struct Case {
    const char* name;
    Pts boundary;
    double x;                          // where both rays leave, on y = 2
    std::vector<double> along;         // x of the crossings, in list order
    std::size_t incoming;              // how many lie on the ray coming in
    std::vector<double> south, north;  // areas of the rings on either side
  };
  const std::vector<Case> cases = {
      {"square", kSquare, 2, {0, 4}, 1, {8}, {8}},
      {"comb", comb, 9, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13}, 8, {19}, {2, 2, 2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    for (bool flip : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (flip ? " flip-y" : ""));
      TPoint2D::set_FlipY(flip);
      PolygonPtr half = HalfPlaneHeadingEast(c.x, 2);
      PolygonPtr b = MakePolygon(c.boundary);
      Engine e;
      e.MakeIntersectList(half.get(), b.get(), true, false);
      ASSERT_EQ(e.IntsectList1()->GetCount(), c.along.size());
      EXPECT_EQ(e.IntsectList2()->GetCount(), c.along.size());
      std::size_t i = 0;
      for (TIntsectPt* x = e.IntsectList1()->GetFirst(); x != nullptr;
           x = static_cast<TIntsectPt*>(x->GetNext()), ++i) {
        EXPECT_NEAR(x->point.getX(), c.along[i], 1e-9) << i;
        EXPECT_NEAR(x->point.getY(), 2.0, 1e-9) << i;
        EXPECT_EQ(x->vertex1->RayPt(), i < c.incoming ? 2 : 1) << i;
      }
      e.CreatePoly();
      std::vector<double> areas;
      for (TGisPolygon0* r = e.PolyNav()->GetFirst(); r != nullptr; r = e.PolyNav()->GetNext(r)) {
        areas.push_back(std::round(wuxtest::Shoelace(wuxtest::Coords(*r)) * 1e9) / 1e9);
      }
      std::sort(areas.begin(), areas.end());
      // With flip-y off clock angles are mirrored, and so is the side of the
      // line the half-plane lies on.
      EXPECT_EQ(areas, flip ? c.south : c.north);
    }
  }
}

TEST_F(CrossingTest, ListTwoIsEmptiedFirstAndPartnersDieWithUnlistedCrossings) {
  Engine e;
  auto* loose = new TIntsectPt();
  EXPECT_EQ(loose->IntsectPoly2()->Crossing(), loose);
  delete loose;  // takes its partner along (the sanitizers check)
  PolygonPtr a = MakePolygon(kSquare);
  PolygonPtr b = MakePolygon({{2, 2}, {2, 6}, {6, 6}, {6, 2}});
  e.MakeIntersectList(a.get(), b.get(), true, false);
  TIntsectPt* c = e.IntsectList1()->GetFirst();
  e.IntsectList2()->DeleteAll();
  EXPECT_EQ(c->IntsectPoly2(), nullptr);
  e.Reset_IntsectPts();
  EXPECT_EQ(e.IntsectList1()->GetCount(), 0u);
}

TEST_F(CrossingTest, AFullWalkLeavesCursorsOnThePredecessorOfTheFirstVertex) {
  PolygonPtr a = MakePolygon(kSquare);
  PolygonPtr b = MakePolygon({{2, 2}, {2, 6}, {6, 6}, {6, 2}});
  Engine e;
  e.CreateIntersectPts(a.get(), b.get(), false);
  TPolygon_utils ua(a.get());
  TVertex_cw* cur = ua.CurrVertex();
  EXPECT_EQ(ua.NextPtCW(cur), [&] {
    ua.GotoFirst_CW();
    return ua.CurrVertex();
  }());
}

TEST_F(CrossingTest, ReverseInvertsEveryFlag) {
  PolygonPtr a = MakePolygon(kSquare);
  PolygonPtr b = MakePolygon({{2, 2}, {2, 6}, {6, 6}, {6, 2}});
  Engine plain, reversed;
  plain.MakeIntersectList(a.get(), b.get(), true, false);
  reversed.MakeIntersectList(a.get(), b.get(), true, true);
  EXPECT_TRUE(reversed.Reversed());
  TIntsectPt* r = reversed.IntsectList1()->GetFirst();
  for (TIntsectPt* p = plain.IntsectList1()->GetFirst(); p != nullptr;
       p = static_cast<TIntsectPt*>(p->GetNext()), r = static_cast<TIntsectPt*>(r->GetNext())) {
    ASSERT_NE(r, nullptr);
    EXPECT_NE(p->onPoly1, r->onPoly1);
  }
}

// Random small rings on a coarse grid meet at vertices, along shared sides
// and at equal positions: the indexed search leaves exactly what the full
// walk leaves, and builds the same rings.
TEST_F(CrossingTest, IndexedSearchMatchesTheFullWalk) {
  std::mt19937 gen(15);
  std::uniform_int_distribution<int> coord(0, 6), count(3, 9);
  for (int run = 0; run < 400; ++run) {
    Pts pa, pb;
    for (int i = count(gen); i > 0; --i) pa.emplace_back(coord(gen), coord(gen));
    for (int i = count(gen); i > 0; --i) pb.emplace_back(coord(gen), coord(gen));
    if (run % 3 == 0) TPoint2D::set_FlipY(!TPoint2D::get_FlipY());
    std::string traces[2];
    std::vector<Pts> rings[2];
    for (int literal = 0; literal < 2; ++literal) {
      PolygonPtr a = MakePolygon(pa);
      PolygonPtr b = MakePolygon(pb);
      if (run % 5 == 0) a->set_Closed(false);
      Engine e;
      e.literal = literal == 1;
      e.SetPolygonsCW(a.get(), b.get());
      e.CreateIntersectPts(a.get(), b.get(), run % 2 == 0);
      traces[literal] = Trace(e, *a, *b);
      e.CreatePoly();
      for (TGisPolygon0* r = e.PolyNav()->GetFirst(); r != nullptr; r = e.PolyNav()->GetNext(r)) {
        rings[literal].push_back(wuxtest::Coords(*r));
      }
      e.Reset_IntsectPts();
      e.ResetPolyList();
    }
    ASSERT_EQ(traces[0], traces[1]) << "run " << run;
    ASSERT_EQ(rings[0], rings[1]) << "run " << run;
  }
}

// ---- The ring gate ----------------------------------------------------------

TEST_F(CrossingTest, AcceptedRingsAreKeyedInOrderAndShortOnesUseNoNumber) {
  Engine e;
  EXPECT_FALSE(e.AddPoly(nullptr));
  EXPECT_TRUE(e.AddPoly(MakePolygon(kSquare).release()));
  // Repeated points clean away to two vertices: refused.
  EXPECT_FALSE(e.AddPoly(MakePolygon({{0, 0}, {0, 0}, {1, 1}, {0, 0}}).release()));
  EXPECT_TRUE(e.AddPoly(MakePolygon({{0, 0}, {1, 1}, {2, 0}, {0, 0}}).release()));
  ASSERT_EQ(e.PolyNav()->get_Count(), 2u);
  EXPECT_EQ(e.PolyNav()->GetFirst()->PolyID(), "1");
  TGisPolygon0* second = e.PolyNav()->GetNext(e.PolyNav()->GetFirst());
  EXPECT_EQ(second->PolyID(), "2");
  EXPECT_EQ(second->PtNavCW()->get_Count(), 3u);  // the repeated first point went
  EXPECT_EQ(e.PolyCount(), 3u);
}

// The engine whose gate refuses the first ring it would keep: the ring
// goes, and its number stays free.
class RefusingEngine : public Engine {
 public:
  bool AddPoly(TGisPolygon0* ring) override {
    if (!Engine::AddPoly(ring)) return false;
    if (refused) return true;
    refused = true;
    PolyNav()->DeleteOne("1", false);
    return false;
  }

 private:
  bool refused = false;
};

std::vector<Pts> RingsOf(TPolyIntersect2& e) {
  std::vector<Pts> rings;
  unsigned key = 1;
  for (TGisPolygon0* r = e.PolyNav()->GetFirst(); r != nullptr; r = e.PolyNav()->GetNext(r)) {
    EXPECT_EQ(r->PolyID(), std::to_string(key++));
    rings.push_back(wuxtest::Coords(*r));
  }
  return rings;
}

// A refused ring leaves its crossings numbered with the number the next
// ring takes; the next walk still ends only at its own crossings. Random
// rings on a coarse grid make walks that reach crossings of earlier rings.
TEST_F(CrossingTest, RingsAfterARefusedRingAreBuiltAsIfItHadBeenKept) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> coord(0, 6), count(3, 9);
  int compared = 0;
  for (int run = 0; run < 600; ++run) {
    Pts pa, pb;
    for (int i = count(gen); i > 0; --i) pa.emplace_back(coord(gen), coord(gen));
    for (int i = count(gen); i > 0; --i) pb.emplace_back(coord(gen), coord(gen));
    std::vector<Pts> kept, afterRefusal;
    for (int refuse = 0; refuse < 2; ++refuse) {
      PolygonPtr a = MakePolygon(pa);
      PolygonPtr b = MakePolygon(pb);
      std::unique_ptr<Engine> e(refuse == 1 ? new RefusingEngine() : new Engine());
      e->MakeIntersectList(a.get(), b.get(), true, run % 2 == 0);
      e->CreatePoly();
      (refuse == 1 ? afterRefusal : kept) = RingsOf(*e);
      e->Reset_IntsectPts();
    }
    if (kept.empty()) continue;
    ++compared;
    ASSERT_EQ(afterRefusal, std::vector<Pts>(kept.begin() + 1, kept.end())) << "run " << run;
  }
  EXPECT_GT(compared, 100);
}

}  // namespace
