#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <random>
#include <vector>

#include "CountedGeometry.h"
#include "RecordingNavObserver.h"
#include "TMultiLine.h"
#include "TPoint2D.h"
#include "TSharedPt.h"
#include "TVertexNav.h"

using wuxtest::CountedPt;
using wuxtest::CountedSharePt;
using wuxtest::CountedVertex;
using wuxtest::RecordingNavObserver;

namespace {

// ---- Classes of an application ----------------------------------------------

// A vertex that moves its coordinates: a walk must ask it.
class OffsetVertex : public TVertex {
 public:
  using TVertex::TVertex;
  static constexpr double kShift = 1000.0;
  double getX() const override { return TVertex::getX() + kShift; }
  double getY() const override { return TVertex::getY() - kShift; }
};

// A point that doubles what it is given: a walk must ask it.
class DoublingPt : public TPointXY {
 public:
  DoublingPt(double x0, double y0) : TPointXY(x0, y0) {}
  double getX() const override { return 2.0 * TPointXY::getX(); }
  double getY() const override { return 2.0 * TPointXY::getY(); }
};

// A manager that changes nothing: every step of its navigator goes through
// the virtual operations, as every step went before the plain classes took
// their own.
class SameManager : public TVertexNav<TVertex0>::Manager {
 public:
  using TVertexNav<TVertex0>::Manager::Manager;
};

TRecordsNav0<TVertex0, TVertex0*>* NavOverSameManager() {
  auto* list = new TwuxQueueOrStackS<TVertex_wux>(new TVertexListFuncs(nullptr));
  return new TVertexNav<TVertex0>(new SameManager(list, &TMultiLine::vertex_def(), 2));
}

// ---- The reference ----------------------------------------------------------

// What a line holds, kept beside it: each vertex with the coordinates its
// getters must give, and the shared point it holds (or null).
struct Held {
  TVertex0* vertex;
  double x;
  double y;
  TPointXY0* shared;
};

// The vertices in the order the navigator's GetFirst and GetNext give them:
// the step that the plain classes' shortcuts leave alone.
std::vector<TVertex0*> Listed(TRecordsNav0<TVertex0, TVertex0*>* nav) {
  std::vector<TVertex0*> out;
  for (TVertex0* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v)) out.push_back(v);
  return out;
}

// The length as the measurements describe it, on the held coordinates.
double ReferenceLength(const std::vector<Held>& held, bool closed) {
  double sum = 0.0;
  for (std::size_t i = 0; i < held.size(); ++i) {
    std::size_t j = i + 1;
    if (j == held.size()) {
      if (!closed) break;
      j = 0;
    }
    sum += PointDistance(held[i].x, held[i].y, held[j].x, held[j].y);
  }
  return sum;
}

// Two lines changed at random: vertices added (plain, of an application's
// class, over an application's point, sharing a point with the other
// line), inserted, deleted, handed to the other line one by one or all at
// once, and shared points moved.
class Pair {
 public:
  Pair(bool plainManager, std::mt19937_64& random) : random(random) {
    for (auto& line : lines) {
      line = plainManager ? std::make_unique<TMultiLine>()
                          : std::make_unique<TMultiLine>(NavOverSameManager(), true);
    }
  }
  ~Pair() {
    for (TPointXY0* p : shared) TSharedPt::DeletePt(&p);
  }
  Pair(const Pair&) = delete;
  Pair& operator=(const Pair&) = delete;

  void Change() {
    const int side = Pick(2);
    switch (Pick(9)) {
      case 0:
      case 1:
        Add(side, Pick(held[side].size() + 1));
        break;
      case 2:
        AddShared(side);
        break;
      case 3:
        Delete(side);
        break;
      case 4:
        Hand(side);
        break;
      case 5:
        if (Pick(4) == 0) HandAll(side);
        break;
      case 6:
        MoveShared();
        break;
      case 7:
        lines[side]->set_Closed(!lines[side]->Closed());
        break;
      default:
        Add(side, held[side].size());
        break;
    }
  }

  std::unique_ptr<TMultiLine> lines[2];
  std::vector<Held> held[2];

 private:
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  }
  double Coord() { return std::uniform_real_distribution<double>(-50.0, 50.0)(random); }
  auto At(int side, std::size_t pos) { return held[side].begin() + static_cast<long>(pos); }

  // A vertex of a random kind at pos.
  void Add(int side, std::size_t pos) {
    const double x = Coord(), y = Coord();
    TVertex0* v = nullptr;
    Held h{nullptr, x, y, nullptr};
    switch (Pick(5)) {
      case 0:
        v = new CountedVertex(new TPointXY(x, y), true);
        break;
      case 1:
        v = new OffsetVertex(new TPointXY(x, y), true);
        h.x += OffsetVertex::kShift;
        h.y -= OffsetVertex::kShift;
        break;
      case 2:
        v = new TVertex(new DoublingPt(x, y), true);
        h.x *= 2.0;
        h.y *= 2.0;
        break;
      case 3:
        v = new TVertex(new CountedPt(x, y), true);
        break;
      default:
        v = new TVertex(new TPointXY(x, y), true);
        break;
    }
    h.vertex = v;
    ASSERT_TRUE(lines[side]->PtNav()->Insert(v, static_cast<unsigned>(pos)));
    held[side].insert(At(side, pos), h);
  }

  // A point shared by a new vertex at the end of each line.
  void AddShared(int side) {
    TPointXY0* p = Pick(2) == 0 ? new CountedSharePt() : TSharedPt::CreatePt(true);
    p->SetXY(Coord(), Coord());
    shared.push_back(p);
    for (int s : {side, 1 - side}) {
      TPointXY0* slot = p;
      ASSERT_TRUE(lines[s]->AddPt_shared(&slot));
      held[s].push_back(Held{lines[s]->PtNav()->GetLast(), p->getX(), p->getY(), p});
    }
  }

  void Delete(int side) {
    if (held[side].empty()) return;
    const std::size_t pos = Pick(held[side].size());
    ASSERT_TRUE(lines[side]->PtNav()->DeleteOne(held[side][pos].vertex, false));
    held[side].erase(At(side, pos));
  }

  // One vertex, unlinked from its line and inserted into the other.
  void Hand(int side) {
    if (held[side].empty()) return;
    const std::size_t from = Pick(held[side].size());
    const std::size_t to = Pick(held[1 - side].size() + 1);
    const Held h = held[side][from];
    ASSERT_TRUE(lines[side]->PtNav()->DeleteOne(h.vertex, true));
    held[side].erase(At(side, from));
    ASSERT_TRUE(lines[1 - side]->PtNav()->Insert(h.vertex, static_cast<unsigned>(to)));
    held[1 - side].insert(At(1 - side, to), h);
  }

  // Every vertex of the line, moved into the other at a position.
  void HandAll(int side) {
    const int other = 1 - side;
    const std::size_t to = Pick(held[other].size() + 1);
    if (!lines[other]->InsertPts(lines[side]->PtNav(), static_cast<int>(to))) return;
    held[other].insert(At(other, to), held[side].begin(), held[side].end());
    held[side].clear();
  }

  void MoveShared() {
    if (shared.empty()) return;
    TPointXY0* p = shared[Pick(shared.size())];
    p->SetXY(Coord(), Coord());
    for (auto& side : held) {
      for (Held& h : side) {
        if (h.shared != p) continue;
        h.x = p->getX();
        h.y = p->getY();
      }
    }
  }

  std::mt19937_64& random;
  std::vector<TPointXY0*> shared;
};

// ---- The checks -------------------------------------------------------------

// The cursor walk (GotoFirst, GotoNext, CurrVertex and the vertex getters)
// against the reference, record numbers included; the cursor ends on the
// last vertex.
void CheckCursorWalk(TMultiLine& line, const std::vector<Held>& held) {
  auto* nav = line.PtNav();
  ASSERT_EQ(Listed(nav).size(), held.size());
  for (std::size_t i = 0; i < held.size(); ++i) ASSERT_EQ(Listed(nav)[i], held[i].vertex);
  if (!nav->GotoFirst()) {
    EXPECT_TRUE(held.empty());
    EXPECT_FALSE(nav->GotoNext());
    return;
  }
  std::size_t i = 0;
  do {
    ASSERT_LT(i, held.size());
    TVertex0* v = line.CurrVertex();
    EXPECT_EQ(v, held[i].vertex);
    EXPECT_EQ(nav->GetData(), held[i].vertex);
    EXPECT_EQ(nav->get_RecNum(), i + 1);
    EXPECT_EQ(v->getX(), held[i].x);
    EXPECT_EQ(v->getY(), held[i].y);
    const TPointXY p = v->getPtVal();
    EXPECT_EQ(p.getX(), held[i].x);
    EXPECT_EQ(p.getY(), held[i].y);
    ++i;
  } while (nav->GotoNext());
  EXPECT_EQ(i, held.size());
  EXPECT_EQ(line.CurrVertex(), held.back().vertex);
  EXPECT_EQ(nav->get_RecNum(), held.size());
}

// From a vertex made current by key (its record number then unknown) the
// steps give the vertices after it, and the numbers counted afresh.
void CheckWalkFrom(TMultiLine& line, const std::vector<Held>& held, std::size_t start) {
  auto* nav = line.PtNav();
  ASSERT_TRUE(nav->SetData(held[start].vertex));
  for (std::size_t i = start + 1; i < held.size(); ++i) {
    ASSERT_TRUE(nav->GotoNext());
    EXPECT_EQ(line.CurrVertex(), held[i].vertex);
  }
  EXPECT_FALSE(nav->GotoNext());
  EXPECT_EQ(line.CurrVertex(), held.back().vertex);
  EXPECT_EQ(nav->get_RecNum(), held.size());
}

// The chain step of a walk that reads the nodes itself gives the
// navigator's own order.
void CheckChain(TMultiLine& line, const std::vector<Held>& held) {
  auto* nav = line.PtNav();
  if (!StepsAlongChain(nav)) return;
  const TVertexReader read;
  TVertex_wux* node = nullptr;
  std::size_t i = 0;
  for (TVertex0* v = nav->GetFirst(); v != nullptr; v = read.ChainNext(v, &node), ++i) {
    ASSERT_LT(i, held.size());
    EXPECT_EQ(v, held[i].vertex);
    EXPECT_EQ(ChainNextVertex(v), nav->GetNext(v));
  }
  EXPECT_EQ(i, held.size());
}

void CheckLine(TMultiLine& line, const std::vector<Held>& held, std::mt19937_64& random) {
  CheckCursorWalk(line, held);
  CheckChain(line, held);
  if (!held.empty()) {
    CheckWalkFrom(line, held,
                  std::uniform_int_distribution<std::size_t>(0, held.size() - 1)(random));
  }
  EXPECT_EQ(line.CalcLength(), ReferenceLength(held, line.Closed()));
}

// The same random changes to a pair of lines of the plain classes and to a
// pair over a derived manager (every step asked), each compared with the
// reference after every change, observed by a navigation observer or not.
TEST(TVertexStepOracleTest, WalksAgreeWithTheReferenceThroughRandomChanges) {
  for (bool plainManager : {true, false}) {
    for (bool observed : {false, true}) {
      SCOPED_TRACE(testing::Message() << (plainManager ? "plain manager" : "derived manager")
                                      << (observed ? ", observed" : ", unobserved"));
      std::mt19937_64 random(52);
      for (int round = 0; round < 40; ++round) {
        Pair pair(plainManager, random);
        std::vector<RecordingNavObserver*> observers;
        if (observed) {
          for (auto& line : pair.lines) {
            observers.push_back(new RecordingNavObserver());
            line->PtNav()->AddNotify(observers.back());
          }
        }
        for (int step = 0; step < 30; ++step) {
          SCOPED_TRACE(testing::Message() << "round " << round << ", step " << step);
          pair.Change();
          for (int side = 0; side < 2; ++side) {
            CheckLine(*pair.lines[side], pair.held[side], random);
          }
          if (HasFatalFailure()) return;
        }
        for (std::size_t i = 0; i < observers.size(); ++i) {
          pair.lines[i]->PtNav()->RemoveNotify(observers[i]);
        }
      }
    }
  }
}

// A walk over vertices whose node is being deleted: the cursor moves off a
// deleted current vertex as before, to the vertex after it.
TEST(TVertexStepOracleTest, DeletingTheCurrentVertexMovesTheCursorOn) {
  TMultiLine line;
  for (int i = 0; i < 5; ++i) line.AddPt(i, 0.0);
  auto* nav = line.PtNav();
  const std::vector<TVertex0*> before = Listed(nav);
  ASSERT_TRUE(nav->SetData(before[2]));
  ASSERT_TRUE(line.DeleteCurrent());
  EXPECT_EQ(line.CurrVertex(), before[3]);
  ASSERT_TRUE(nav->GotoNext());
  EXPECT_EQ(line.CurrVertex(), before[4]);
  EXPECT_EQ(nav->get_RecNum(), 4u);
  EXPECT_FALSE(nav->GotoNext());
}

// Classes an application derives from the manager, the list and the list
// functions: their steps must be asked, however the plain classes step.
class CountingManager : public TVertexNav<TVertex0>::Manager {
 public:
  using TVertexNav<TVertex0>::Manager::Manager;
  int moves = 0;

 protected:
  bool set_recptr(TVertex* record, TNavOpts opts) override {
    ++moves;
    return TVertexNav<TVertex0>::Manager::set_recptr(record, opts);
  }
};

class CountingList : public TwuxQueueOrStackS<TVertex_wux> {
 public:
  using TwuxQueueOrStackS<TVertex_wux>::TwuxQueueOrStackS;
  int steps = 0;
  TVertex_wux* GetNext(TVertex_wux* node) override {
    ++steps;
    return TwuxQueueOrStackS<TVertex_wux>::GetNext(node);
  }
};

class CountingFuncs : public TVertexListFuncs {
 public:
  using TVertexListFuncs::TVertexListFuncs;
  int steps = 0;
  TVertex_wux* GetNext(TVertex_wux* node) override {
    ++steps;
    return TVertexListFuncs::GetNext(node);
  }
};

TEST(TVertexStepOracleTest, StepsOfDerivedManagersListsAndFunctionsAreAsked) {
  constexpr int kVertices = 6;
  // Counts only the steps: whatever the pushes asked is forgotten.
  const auto walk = [&](TRecordsNav0<TVertex0, TVertex0*>* nav, int* count) {
    for (int i = 0; i < kVertices; ++i) nav->Push(new TVertex(new TPointXY(i, -i), true));
    int visited = 0;
    if (nav->GotoFirst()) {
      *count = 0;
      do {
        EXPECT_EQ(nav->GetData()->getX(), visited);
        ++visited;
      } while (nav->GotoNext());
    }
    EXPECT_EQ(visited, kVertices);
  };
  {
    auto* list = new TwuxQueueOrStackS<TVertex_wux>(new TVertexListFuncs(nullptr));
    auto* manager = new CountingManager(list, &TMultiLine::vertex_def(), 2);
    std::unique_ptr<TRecordsNav0<TVertex0, TVertex0*>> nav(new TVertexNav<TVertex0>(manager));
    walk(nav.get(), &manager->moves);
    EXPECT_GE(manager->moves, kVertices - 1);
  }
  {
    auto* list = new CountingList(new TVertexListFuncs(nullptr));
    std::unique_ptr<TRecordsNav0<TVertex0, TVertex0*>> nav(new TVertexNav<TVertex0>(
        new TVertexNav<TVertex0>::Manager(list, &TMultiLine::vertex_def(), 2)));
    walk(nav.get(), &list->steps);
    EXPECT_GE(list->steps, kVertices - 1);
  }
  {
    auto* funcs = new CountingFuncs(nullptr);
    auto* list = new TwuxQueueOrStackS<TVertex_wux>(funcs);
    std::unique_ptr<TRecordsNav0<TVertex0, TVertex0*>> nav(new TVertexNav<TVertex0>(
        new TVertexNav<TVertex0>::Manager(list, &TMultiLine::vertex_def(), 2)));
    walk(nav.get(), &funcs->steps);
    EXPECT_GE(funcs->steps, kVertices - 1);
  }
}

}  // namespace
