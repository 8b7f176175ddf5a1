/*
 * Checks TMultiLine, a line of vertices held in a record navigator with a current-vertex cursor
 * and cached extents, against the behaviour its callers rely on. Each test runs in a fixture that
 * zeroes the live counters of CountedSharePt and CountedVertex, so point and vertex lifetimes can
 * be counted exactly. Helpers read the vertices in navigator order and compare the extents box.
 * Two small subclasses count setter writes, to show which path gives new vertices their
 * coordinates. Table-driven cases cover extents invalidation, insertion positions, copy modes,
 * shared-point ownership and where the cursor ends after each operation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CountedGeometry.h"
#include "GeometryTestUtils.h"
#include "PointSettingsTest.h"
#include "TMultiLine.h"
#include "TPoint2D.h"
#include "TSharedPt.h"

using wuxtest::CountedSharePt;
using wuxtest::CountedVertex;
using wuxtest::CountedVertexLine;

namespace {

using wuxtest::AddAll;
using wuxtest::Coords;
using wuxtest::Pts;

// Walks the navigator from GetFirst through GetNext until nullptr and returns the vertex pointers
// in order. Tests compare these pointers to check that the vertex objects themselves are kept, not
// just their coordinates. The line still owns the vertices.
std::vector<TVertex0*> Vertices(TMultiLine0& line) {
  std::vector<TVertex0*> out;
  auto* nav = line.PtNav();
  for (TVertex0* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v)) out.push_back(v);
  return out;
}

// Expected extents in the order minX, minY, maxX, maxY, so a case can write {1, 1, 4, 5}.
struct Box {
  double minX, minY, maxX, maxY;
};

// Calls GetExtents at each check, so it sees whatever the line has cached or recomputed at that
// moment.
void ExpectExtents(TMultiLine0& line, Box b) {
  TCadRect0* r = line.GetExtents();
  EXPECT_DOUBLE_EQ(r->MinX(), b.minX);
  EXPECT_DOUBLE_EQ(r->MinY(), b.minY);
  EXPECT_DOUBLE_EQ(r->MaxX(), b.maxX);
  EXPECT_DOUBLE_EQ(r->MaxY(), b.maxY);
}

// A vertex that counts the writes through its own setters.
class WatchedVertex : public TVertex {
 public:
  // The counter belongs to the WatchedLine that created this vertex, so all its vertices add to
  // one total.
  WatchedVertex(TPointXY0* p, bool owns, int* w) : TVertex(p, owns), writes(w) {}
  // Counts each call before delegating, even when the value does not change.
  void setX(double x) override {
    ++*writes;
    TVertex::setX(x);
  }
  void setY(double y) override {
    ++*writes;
    TVertex::setY(y);
  }

 private:
  int* writes;
};

class WatchedLine : public TMultiLine {
 public:
  using TMultiLine::Create_Vertex;
  int writes = 0;
  // Every vertex this line builds from a point comes through here and shares the line's writes
  // counter.
  TVertex0* Create_Vertex(TPointXY0* p, bool owns) override {
    return new WatchedVertex(p, owns, &writes);
  }
};

class TMultiLineTest : public wuxtest::PointSettingsTest {
 protected:
  // The counters are static, so they are reset here to keep one test's vertices out of the next
  // test's counts.
  void SetUp() override {
    CountedSharePt::alive = 0;
    CountedVertex::alive = 0;
  }
};

TEST_F(TMultiLineTest, NewLineIsOpenAndEmpty) {
  TMultiLine line;
  EXPECT_FALSE(line.Closed());
  // An empty line reports a shared static default vertex rather than nullptr, and its point is
  // defaultPt at x 0.
  EXPECT_EQ(line.CurrVertex(), &TMultiLine::vertex_def());
  EXPECT_EQ(line.CurrPt().getX(), 0.0);
  EXPECT_EQ(line.get_Point(0), &defaultPt());
  EXPECT_FALSE(line.ExtentsValid());
  EXPECT_EQ(line.NextPt(nullptr), nullptr);
  EXPECT_EQ(Multiline_null().PtNav()->get_Count(), 0u);
}

TEST_F(TMultiLineTest, CreateMultiLineMakesItsOwnNavigatorForNull) {
  std::unique_ptr<TMultiLine0> own(Create_MultiLine(nullptr, false));
  ASSERT_NE(own->PtNav(), nullptr);
  EXPECT_TRUE(own->AddPt(1, 1));

  std::unique_ptr<TRecordsNav0<TVertex0, TVertex0*>> nav(Create_VertexNav());
  {
    // The navigator is borrowed, so destroying the line must leave the vertex it added in the
    // navigator.
    std::unique_ptr<TMultiLine0> borrowing(Create_MultiLine(nav.get(), false));
    borrowing->AddPt(2, 2);
  }
  EXPECT_EQ(nav->get_Count(), 1u);  // a borrowed navigator outlives the line
}

TEST_F(TMultiLineTest, ExtentsAreCachedUntilTheVerticesChange) {
  TMultiLine line;
  line.AddPt(1, 1);
  line.AddPt(4, 5);
  EXPECT_EQ(line.CurrVertex()->getX(), 4.0);
  ExpectExtents(line, {1, 1, 4, 5});
  EXPECT_TRUE(line.ExtentsValid());
  line.set_Point(1, TPointXY(9, 9));
  ExpectExtents(line, {1, 1, 9, 9});
}

// A single point gives a zero-size box, which is never reported as valid. It is still computed on
// each request, giving {2,2,2,2}.
TEST_F(TMultiLineTest, DegenerateExtentsAreRecomputedAtEveryCall) {
  TMultiLine line;
  line.AddPt(2, 2);
  EXPECT_FALSE(line.ExtentsValid());
  EXPECT_FALSE(line.ExtentsValid());
  ExpectExtents(line, {2, 2, 2, 2});
}

// Every operation that adds, moves or removes vertices drops the cached
// extents. Each starts on (0,0),(1,0),(2,0) with valid extents.
TEST_F(TMultiLineTest, EveryVertexChangeDropsTheExtents) {
  struct Case {
    std::string name;
    std::function<void(TMultiLine&)> op;
    Box expected;
  };
  // Worked results: AddPt leaves the cursor on (2,0), so DeleteCurrent removes it and MovePt moves
  // it to (5,0). CleanVertices(1.5) leaves only (2,0). Truncate(0.5) cuts the line at x 0.5. After
  // ReversePts, position 0 is the old (2,0), which set_Point moves to (7,0).
  const std::vector<Case> cases = {
      {"AddPt", [](TMultiLine& l) { l.AddPt(3, 3); }, {0, 0, 3, 3}},
      {"AddPt_First", [](TMultiLine& l) { l.AddPt_First(TPointXY(-1, -1), true); }, {-1, -1, 2, 0}},
      {"InsertPt", [](TMultiLine& l) { l.InsertPt(TPointXY(1, 4), 1); }, {0, 0, 2, 4}},
      {"set_Point", [](TMultiLine& l) { l.set_Point(0, TPointXY(0, -2)); }, {0, -2, 2, 0}},
      {"MovePt", [](TMultiLine& l) { l.MovePt(TPointXY(5, 0)); }, {0, 0, 5, 0}},
      {"MovePt vertex",
       [](TMultiLine& l) { l.MovePt(l.PtNav()->GetFirst(), TPointXY(0, 6)); },
       {0, 0, 2, 6}},
      {"DeleteCurrent", [](TMultiLine& l) { l.DeleteCurrent(); }, {0, 0, 1, 0}},
      {"CleanVertices", [](TMultiLine& l) { l.CleanVertices(1.5); }, {2, 0, 2, 0}},
      {"Truncate", [](TMultiLine& l) { l.Truncate(0.5); }, {0, 0, 0.5, 0}},
      {"ReversePts then move",
       [](TMultiLine& l) {
         l.ReversePts();
         l.set_Point(0, TPointXY(7, 0));
       },
       {0, 0, 7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMultiLine line;
    AddAll(line, {{0, 0}, {1, 0}, {2, 0}});
    // A nonzero width means the box was filled and cached before the operation; a degenerate box
    // would never be cached, and the test would prove nothing.
    ASSERT_NE(line.GetExtents()->Width(), 0.0);
    c.op(line);
    ExpectExtents(line, c.expected);
  }
}

// Operations that leave the coordinates as they are still drop the cache:
// a point moved behind the line's back shows once they have run.
TEST_F(TMultiLineTest, UnSharePtAndCopyPtValsDropTheExtents) {
  TMultiLine source;
  AddAll(source, {{5, 5}, {6, 6}});
  TMultiLine target;
  AddAll(target, {{0, 0}, {1, 1}, {2, 2}});
  ExpectExtents(target, {0, 0, 2, 2});
  // The source's two values overwrite the target's first two vertices and (2,2) stays, giving
  // {2,2,6,6}.
  source.CopyPtVals(&target);
  ExpectExtents(target, {2, 2, 6, 6});
  // SetXY on the point goes past the line, so the cache is not told and the old box remains.
  target.get_Point(2)->SetXY(9, 9);
  ExpectExtents(target, {2, 2, 6, 6});  // still the cached box
  // UnSharePt changes no coordinates, but it drops the cache, so the moved (9,9) now appears.
  target.UnSharePt(0);
  ExpectExtents(target, {5, 5, 9, 9});
}

TEST_F(TMultiLineTest, InsertPtPlacesByPosition) {
  // Position 0 puts the point first. Both -1 and 99 append it. Position 2 places it before the
  // third vertex.
  const std::vector<std::pair<int, Pts>> cases = {
      {0, {{9, 9}, {0, 0}, {1, 0}, {2, 0}}},
      {-1, {{0, 0}, {1, 0}, {2, 0}, {9, 9}}},
      {99, {{0, 0}, {1, 0}, {2, 0}, {9, 9}}},
      {2, {{0, 0}, {1, 0}, {9, 9}, {2, 0}}},
  };
  for (const auto& [pos, expected] : cases) {
    SCOPED_TRACE(pos);
    TMultiLine line;
    AddAll(line, {{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(line.InsertPt(TPointXY(9, 9), pos));
    EXPECT_EQ(Coords(line), expected);
    EXPECT_EQ(line.CurrPt().getX(), 9.0);  // the new vertex is current
  }
}

TEST_F(TMultiLineTest, NextAndPrevWrapOnlyOnAClosedLine) {
  TMultiLine line;
  AddAll(line, {{0, 0}, {1, 0}, {2, 0}});
  const auto v = Vertices(line);
  EXPECT_EQ(line.NextPt(v[0]), v[1]);
  EXPECT_EQ(line.PrevPt(v[2]), v[1]);
  EXPECT_EQ(line.NextPt(v[2]), nullptr);
  EXPECT_EQ(line.PrevPt(v[0]), nullptr);
  line.set_Closed(true);
  EXPECT_EQ(line.NextPt(v[2]), v[0]);
  EXPECT_EQ(line.PrevPt(v[0]), v[2]);
  EXPECT_EQ(line.NextPt(nullptr), v[0]);  // the cursor is on the last vertex
  // The default vertex is not part of the line, so even a closed line has no vertex after it.
  EXPECT_EQ(line.NextPt(&TMultiLine::vertex_def()), nullptr);
}

TEST_F(TMultiLineTest, ReversePtsKeepsTheVertexObjects) {
  TMultiLine line;
  AddAll(line, {{0, 0}, {1, 0}, {2, 0}});
  auto before = Vertices(line);
  // Reversal reorders the existing vertex objects, so the reversed list of pointers must match
  // exactly.
  line.ReversePts();
  EXPECT_EQ(Coords(line), (Pts{{2, 0}, {1, 0}, {0, 0}}));
  std::reverse(before.begin(), before.end());
  EXPECT_EQ(Vertices(line), before);

  TMultiLine empty;
  empty.ReversePts();
  EXPECT_EQ(empty.PtNav()->get_Count(), 0u);
}

TEST_F(TMultiLineTest, AddPtFirstKeepsOrReplacesTheVertices) {
  // With keep false the old vertices are dropped and only the new point remains.
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    TMultiLine line;
    AddAll(line, {{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(line.AddPt_First(TPointXY(7, 7), keep));
    EXPECT_EQ(Coords(line), keep ? (Pts{{7, 7}, {0, 0}, {1, 0}, {2, 0}}) : (Pts{{7, 7}}));
    EXPECT_EQ(line.CurrPt().getX(), 7.0);
  }
}

TEST_F(TMultiLineTest, AppendAndPrependMoveAnotherNavigatorsVertices) {
  for (bool append : {true, false}) {
    SCOPED_TRACE(append);
    TMultiLine line;
    AddAll(line, {{0, 0}, {1, 0}});
    TMultiLine other;
    AddAll(other, {{5, 0}, {6, 0}});
    if (append) {
      // The other line's vertices move over rather than being copied, which leaves its navigator
      // empty.
      line.AddendMultiLine(other.PtNav());
    } else {
      line.PrependMultiLine(other.PtNav());
    }
    EXPECT_EQ(Coords(line), append ? (Pts{{0, 0}, {1, 0}, {5, 0}, {6, 0}})
                                   : (Pts{{5, 0}, {6, 0}, {0, 0}, {1, 0}}));
    EXPECT_EQ(other.PtNav()->get_Count(), 0u);
    EXPECT_EQ(line.CurrPt().getX(), 6.0);  // the last vertex moved in
  }
}

TEST_F(TMultiLineTest, CopyPtsCopiesARangeIntoANewLine) {
  struct Case {
    unsigned start, count;
    Pts expected;
  };
  // A count of 0 copies to the end. Start 4 is past the last of the four vertices, so the copy is
  // empty.
  const std::vector<Case> cases = {
      {1, 2, {{1, 0}, {2, 0}}},
      {1, 0, {{1, 0}, {2, 0}, {3, 0}}},
      {0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {4, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "," << c.count);
    TMultiLine line;
    AddAll(line, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    std::unique_ptr<TMultiLine0> copy(line.CopyPts(nullptr, c.start, c.count, 0));
    EXPECT_EQ(Coords(*copy), c.expected);
    // Mode 0 gives every copied vertex its own point object; none is shared with the source.
    for (TVertex0* v : Vertices(*copy)) {
      for (TVertex0* w : Vertices(line)) EXPECT_NE(v->getPt(), w->getPt());
    }
  }
}

TEST_F(TMultiLineTest, CopyPtsReplacesTheTargetsVertices) {
  TMultiLine line;
  AddAll(line, {{0, 0}, {1, 0}});
  TMultiLine target;
  AddAll(target, {{8, 8}, {9, 9}, {7, 7}});
  // The target's three vertices are replaced, not appended to, and its extents follow the new
  // points.
  EXPECT_EQ(line.CopyPts(&target, 0, 0, 0), &target);
  EXPECT_EQ(Coords(target), (Pts{{0, 0}, {1, 0}}));
  ExpectExtents(target, {0, 0, 1, 0});
  // Copying a line onto itself returns it with its points unchanged.
  EXPECT_EQ(line.CopyPts(&line, 0, 0, 0), &line);
  EXPECT_EQ(Coords(line), (Pts{{0, 0}, {1, 0}}));

  TMultiLine empty;
  // Copying an empty line empties the target.
  empty.CopyPts(&target, 0, 0, 0);
  EXPECT_EQ(target.PtNav()->get_Count(), 0u);
}

// Two lines sharing their points (mode 2) keep them alive through the
// destruction of either, in either order.
TEST_F(TMultiLineTest, SharedVerticesSurviveEitherLine) {
  for (bool sourceFirst : {true, false}) {
    SCOPED_TRACE(sourceFirst);
    // Each CountedSharePt counts itself while alive, so alive tracks how many points still exist.
    auto source = std::make_unique<TMultiLine>();
    for (int i = 0; i < 3; ++i) {
      TPointXY0* p = new CountedSharePt(i, 0);
      source->AddVertex(p, true);
    }
    std::unique_ptr<TMultiLine0> copy(source->CopyPts(nullptr, 0, 0, 2));
    EXPECT_TRUE(source->PtIsShared(1));
    EXPECT_EQ(copy->get_Point(1), source->get_Point(1));
    if (sourceFirst) {
      source.reset();
      EXPECT_EQ(CountedSharePt::alive, 3);
      EXPECT_EQ(Coords(*copy), (Pts{{0, 0}, {1, 0}, {2, 0}}));
    } else {
      copy.reset();
      EXPECT_EQ(CountedSharePt::alive, 3);
      // Once the copy is gone, the source's points are held by one line only and no longer count
      // as shared.
      EXPECT_FALSE(source->PtIsShared(1));
    }
    source.reset();
    copy.reset();
    // Only when both lines are gone are all three points released.
    EXPECT_EQ(CountedSharePt::alive, 0);
  }
}

// A plain point gets a new object in the copy, while a shared point is handed over as the same
// object.
TEST_F(TMultiLineTest, CopyModeOneSharesOnlySharedPoints) {
  TMultiLine line;
  line.AddPt(0, 0);
  TPointXY0* held = new TPointXY_share();
  held->SetXY(1, 0);
  line.AddPt_shared(&held);
  std::unique_ptr<TMultiLine0> copy(line.CopyPts(nullptr, 0, 0, 1));
  EXPECT_NE(copy->get_Point(0), line.get_Point(0));
  EXPECT_EQ(copy->get_Point(1), line.get_Point(1));
  EXPECT_EQ(copy->get_Point(1), held);
  // Releases the test's own hold on the shared point; the lines release theirs when they are
  // destroyed.
  TSharedPt::DeletePt(&held);
}

TEST_F(TMultiLineTest, CopyPtValsFillsTheTargetsVerticesOnly) {
  TMultiLine line;
  AddAll(line, {{0, 0}, {1, 0}, {2, 0}});
  TMultiLine shorter;
  AddAll(shorter, {{9, 9}, {8, 8}});
  TPointXY0* kept = shorter.get_Point(0);
  line.CopyPtVals(&shorter);
  // Only the two existing target vertices take values; the third source value has nowhere to go.
  EXPECT_EQ(Coords(shorter), (Pts{{0, 0}, {1, 0}}));
  // The values are written into the target's existing point objects.
  EXPECT_EQ(shorter.get_Point(0), kept);
}

TEST_F(TMultiLineTest, CopyNavMakesPlainVertices) {
  CountedVertexLine line;
  AddAll(line, {{0, 0}, {1, 0}});
  EXPECT_EQ(CountedVertex::alive, 2);
  std::unique_ptr<TRecordsNav0<TVertex0, TVertex0*>> nav(Create_VertexNav());
  nav->Push(new TVertex(nullptr, false));
  // The navigator's one vertex is replaced: the count becomes 2, not 3.
  line.CopyNav(nav.get(), true);
  // The copies are plain TVertex objects, so the counted total stays at the line's two.
  EXPECT_EQ(CountedVertex::alive, 2);
  ASSERT_EQ(nav->get_Count(), 2u);
  EXPECT_EQ(nav->GetLast()->getX(), 1.0);
  EXPECT_EQ(dynamic_cast<CountedVertex*>(nav->GetFirst()), nullptr);
}

TEST_F(TMultiLineTest, OperationsMakeVerticesThroughTheOverridableFactory) {
  {
    CountedVertexLine line;
    AddAll(line, {{0, 0}, {3, 0}, {3, 4}});
    line.InsertPt(TPointXY(1, 0), 1);
    line.AddPt_First(TPointXY(-1, 0), true);
    // Three added, one inserted and one prepended: five vertices, all made by the factory.
    EXPECT_EQ(CountedVertex::alive, 5);
    std::unique_ptr<TMultiLine0> copy(line.CopyPts(nullptr, 0, 0, 0));
    // The copy builds its five vertices through the same overridable factory, so the total doubles
    // to ten.
    EXPECT_EQ(CountedVertex::alive, 10);
  }
  EXPECT_EQ(CountedVertex::alive, 0);
}

// A vertex made from a point value gets a factory point that already holds
// the coordinates; the new vertex's own setters are not used for them.
TEST_F(TMultiLineTest, NewVerticesGetTheirCoordinatesThroughTheFactoryPoint) {
  WatchedLine line;
  line.AddPt(2, 3);
  line.InsertPt(TPointXY(4, 5), 0);
  line.AddPt_First(TPointXY(6, 7), true);
  EXPECT_EQ(Coords(line), (Pts{{6, 7}, {4, 5}, {2, 3}}));
  // Zero writes means no new vertex had its coordinates set through its own setX or setY.
  EXPECT_EQ(line.writes, 0);
}

TEST_F(TMultiLineTest, GetAndSetPointByPosition) {
  TMultiLine line;
  AddAll(line, {{0, 0}, {1, 0}});
  EXPECT_EQ(line.get_Point(1)->getX(), 1.0);
  // Reading a point by position also moves the cursor to that position.
  EXPECT_EQ(line.GetIndex(), 1u);
  EXPECT_EQ(line.get_Point(5), &defaultPt());
  TPointXY0* kept = line.get_Point(0);
  line.set_Point(0, TPointXY(4, 4));
  // set_Point writes into the existing point object instead of replacing it.
  EXPECT_EQ(line.get_Point(0), kept);
  EXPECT_EQ(kept->getX(), 4.0);
  line.set_Point(7, TPointXY(5, 5));  // no such position: appended
  EXPECT_EQ(Coords(line), (Pts{{4, 4}, {1, 0}, {5, 5}}));
}

TEST_F(TMultiLineTest, SharedPointStaysInPlaceAndUnSharesToACopy) {
  TMultiLine line;
  TPointXY0* held = new CountedSharePt(1, 1);
  line.AddPt_shared(&held);
  EXPECT_TRUE(line.PtIsShared(0));
  line.set_Point(0, TPointXY(2, 2));
  // Writing to a shared position moves the shared object itself, so every holder sees the change.
  EXPECT_EQ(held->getX(), 2.0);  // the shared point itself moved
  line.UnSharePt(0);
  EXPECT_FALSE(line.PtIsShared(0));
  // Unsharing gives this position its own copy, so the test's DeletePt below releases the last
  // hold.
  EXPECT_NE(line.get_Point(0), held);
  // A position past the end reports not shared.
  EXPECT_FALSE(line.PtIsShared(3));
  TSharedPt::DeletePt(&held);
  EXPECT_EQ(CountedSharePt::alive, 0);
}

// Without a current vertex there is nothing to move, share or delete: the
// default vertex and defaultPt stay as they are.
TEST_F(TMultiLineTest, EmptyLineLeavesTheDefaultVertexAlone) {
  TMultiLine line;
  EXPECT_FALSE(line.MovePt(TPointXY(5, 5)));
  EXPECT_FALSE(line.DeleteCurrent());
  TPointXY0* slot = nullptr;
  // Even with no vertex, CopyPt hands back a new point that is not shareable, and the caller
  // deletes it.
  line.CopyPt(&slot, true);
  ASSERT_NE(slot, nullptr);
  EXPECT_FALSE(slot->IsShareable());
  delete slot;
  EXPECT_EQ(TMultiLine::vertex_def().getPt(), &defaultPt());
  EXPECT_EQ(defaultPt().getX(), 0.0);
  EXPECT_EQ(defaultPt().getY(), 0.0);
}

TEST_F(TMultiLineTest, CopyPtIntoASlot) {
  TMultiLine line;
  line.AddPt(3, 4);
  TPointXY0* slot = nullptr;
  // A null slot gets a new point, which is also returned.
  EXPECT_EQ(line.CopyPt(&slot, false), slot);
  EXPECT_FALSE(slot->IsShareable());
  TPointXY0* again = slot;
  // A slot that already holds a point takes the coordinates without being reallocated.
  line.CopyPt(&slot, false);  // an existing point takes the coordinates
  EXPECT_EQ(slot, again);
  TSharedPt::DeletePt(&slot);
  // With share set, the slot receives the line's own point, which then counts as shared.
  line.CopyPt(&slot, true);
  EXPECT_EQ(slot, line.get_Point(0));
  EXPECT_TRUE(line.PtIsShared(0));
  TSharedPt::DeletePt(&slot);
}

TEST_F(TMultiLineTest, RefusedVertexStaysTheCallers) {
  TMultiLine a;
  TMultiLine b;
  a.AddPt(1, 1);
  TVertex0* v = a.CurrVertex();
  // The vertex already belongs to line a, so b refuses it, stays empty and leaves a's cursor on
  // it.
  EXPECT_FALSE(b.AddVertex(v));
  EXPECT_EQ(b.PtNav()->get_Count(), 0u);
  EXPECT_EQ(a.CurrVertex(), v);
}

// The cursor after each kind of operation.
TEST_F(TMultiLineTest, CursorAfterEachKindOfOperation) {
  struct Case {
    std::string name;
    std::function<void(TMultiLine&)> op;
    double x;  // x of the vertex then current; the line is (0,0),(1,0),(2,0),(3,0)
  };
  // Each expected x can be traced: DeleteCurrent at position 1 leaves the cursor on the next
  // vertex, 2. At the end it leaves the cursor on the previous one, 2. GotoPosition(1, true)
  // counts one step back from the last vertex. FindDistancePt(1.5) ends on vertex 1, where the
  // segment holding that distance begins. NearestVertex and CalcLength leave the cursor on 3.
  // ExtentsValid moves it from 0 back to 3.
  const std::vector<Case> cases = {
      {"AddPt", [](TMultiLine& l) { l.AddPt(9, 9); }, 9},
      {"InsertPt", [](TMultiLine& l) { l.InsertPt(TPointXY(8, 8), 1); }, 8},
      {"get_Point", [](TMultiLine& l) { l.get_Point(2); }, 2},
      {"DeleteCurrent in the middle",
       [](TMultiLine& l) {
         l.GotoPosition(1, false);
         l.DeleteCurrent();
       },
       2},
      {"DeleteCurrent at the end", [](TMultiLine& l) { l.DeleteCurrent(); }, 2},
      {"GotoPosition from the last", [](TMultiLine& l) { l.GotoPosition(1, true); }, 2},
      {"GotoVertex not found", [](TMultiLine& l) { l.GotoVertex(&defaultPt()); }, 3},
      {"CalcLength", [](TMultiLine& l) { l.CalcLength(); }, 3},
      {"FindDistancePt", [](TMultiLine& l) { l.FindDistancePt(1.5, nullptr, nullptr); }, 1},
      {"NearestVertex", [](TMultiLine& l) { l.NearestVertex(TPointXY(0, 0)); }, 3},
      {"GotoPt", [](TMultiLine& l) { l.GotoPt(TPointXY(1, 0), -1); }, 1},
      {"ExtentsValid",
       [](TMultiLine& l) {
         l.GotoPosition(0, false);
         l.ExtentsValid();
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMultiLine line;
    AddAll(line, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    c.op(line);
    EXPECT_EQ(line.CurrPt().getX(), c.x);
  }
}

TEST_F(TMultiLineTest, GotoPositionCountsStepsFromEitherEnd) {
  TMultiLine line;
  // An empty line has no position 0.
  EXPECT_FALSE(line.GotoPosition(0, false));
  AddAll(line, {{0, 0}, {1, 0}, {2, 0}});
  EXPECT_TRUE(line.GotoPosition(0, true));
  EXPECT_EQ(line.CurrPt().getX(), 2.0);
  EXPECT_TRUE(line.GotoPosition(2, true));
  EXPECT_EQ(line.CurrPt().getX(), 0.0);
  // Steps are counted from 0, so step 3 on a three-vertex line is past the end.
  EXPECT_FALSE(line.GotoPosition(3, false));
}

// The tolerance given is the one used; only a negative one means the
// process-wide distance tolerance.
TEST_F(TMultiLineTest, GotoPtUsesTheToleranceGiven) {
  TMultiLine line;
  AddAll(line, {{0, 0}, {1, 0}});
  EXPECT_TRUE(line.GotoPt(TPointXY(0.3, 0), 0.5));
  EXPECT_EQ(line.CurrPt().getX(), 0.0);
  EXPECT_FALSE(line.GotoPt(TPointXY(0.3, 0), -1));
  EXPECT_TRUE(line.GotoPt(TPointXY(1 + 1e-6, 0), -1));
  EXPECT_EQ(line.CurrPt().getX(), 1.0);
  // A tolerance of zero demands an exact match, so 1e-6 off is refused.
  EXPECT_FALSE(line.GotoPt(TPointXY(1 + 1e-6, 0), 0.0));
}

TEST_F(TMultiLineTest, CadOptionsActOnTheProcessWideSettings) {
  TCadOptions a;
  TCadOptions b;
  // Separate TCadOptions objects read and write one set of process-wide settings, so what a sets,
  // b reads.
  EXPECT_EQ(a.getDistUnits("feet"), 1);
  // The enumeration holds no negative code; the fallback of a negative code
  // to 4 belongs to TPoint2D::setDistUnits(int) and is tested there.
  a.setDistUnits(TCadOptions::duNone);
  EXPECT_EQ(b.getDistUnits(""), 4);
  a.setDistUnits(TCadOptions::duFeet);
  EXPECT_EQ(b.getDistStr(), "feet");
  a.set_DistTolerance(0.25);
  EXPECT_EQ(b.get_DistTolerance(), 0.25);
  a.set_LonLat(true);
  EXPECT_TRUE(b.get_LonLat());
  EXPECT_TRUE(TPoint2D::get_longlat());
}

TEST_F(TMultiLineTest, SetPtCreatorTakesTheFactoryOver) {
  struct Creator : TPtCreator {
    TPointXY0* Create_Pt() override { return new CountedSharePt(); }
  };
  {
    TMultiLine line;
    // Points the line creates then come from this creator.
    line.set_PtCreator(new Creator());
    line.AddPt(2, 3);
    // The point came from the creator, as shareable shows, and still got the coordinates (2,3).
    EXPECT_TRUE(line.get_Point(0)->IsShareable());
    EXPECT_EQ(line.CurrPt().getY(), 3.0);
    EXPECT_EQ(CountedSharePt::alive, 1);
  }
  // The creator's point is destroyed with the line.
  EXPECT_EQ(CountedSharePt::alive, 0);
}

}  // namespace
