#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <memory>
#include <ostream>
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

// ---- Walks interleaved with changes -----------------------------------------

// The position in held of the line's current vertex; -1 when it is none of
// them (no current vertex: the default one).
long CurrentIndex(TMultiLine& line, const std::vector<Held>& held) {
  TVertex0* current = line.CurrVertex();
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (held[i].vertex == current) return static_cast<long>(i);
  }
  return -1;
}

// What one cursor operation gave and where it left the cursor.
struct Outcome {
  bool result = false;
  long index = -1;
  int recNum = -1;
  double x = 0.0;
  double y = 0.0;
  bool operator==(const Outcome& o) const {
    return result == o.result && index == o.index && recNum == o.recNum && x == o.x && y == o.y;
  }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "{" << o.result << ", at " << o.index << ", number " << o.recNum << ", (" << o.x
             << ", " << o.y << ")}";
}

// The cursor operations of a walk; the steps come most often.
enum class CursorOp { Next, First, Prev, SetData, Observe, Unobserve, DefaultIsCurrent, Number };
constexpr CursorOp kCursorOps[] = {CursorOp::Next,      CursorOp::Next,
                                   CursorOp::Next,      CursorOp::Next,
                                   CursorOp::First,     CursorOp::Prev,
                                   CursorOp::SetData,   CursorOp::Observe,
                                   CursorOp::Unobserve, CursorOp::DefaultIsCurrent,
                                   CursorOp::Number};

// One side of a pair under a walk: the line, what it holds and the
// observers registered on its cursor during the walk.
struct Walked {
  TMultiLine& line;
  const std::vector<Held>& held;
  std::vector<RecordingNavObserver*>& observers;
};

// op on the side's cursor; pick, taken modulo the count of vertices, is the
// position of the vertex SetData names.
Outcome Apply(const Walked& w, CursorOp op, std::size_t pick) {
  auto* nav = w.line.PtNav();
  Outcome out;
  switch (op) {
    case CursorOp::Next:
      out.result = nav->GotoNext();
      break;
    case CursorOp::First:
      out.result = nav->GotoFirst();
      break;
    case CursorOp::Prev:
      out.result = nav->GotoPrev();
      break;
    case CursorOp::SetData:
      out.result = !w.held.empty() && nav->SetData(w.held[pick % w.held.size()].vertex);
      break;
    case CursorOp::Observe:
      if (w.observers.size() < 2) {
        w.observers.push_back(new RecordingNavObserver());
        nav->AddNotify(w.observers.back());
      }
      break;
    case CursorOp::Unobserve:
      if (!w.observers.empty()) {
        nav->RemoveNotify(w.observers.front());
        w.observers.erase(w.observers.begin());
      }
      break;
    case CursorOp::DefaultIsCurrent: {
      // The current vertex stands in as the default one for a step.
      TVertex0* current = w.line.CurrVertex();
      nav->set_DefaultRec(current);
      out.result = nav->GotoNext();
      out.index = CurrentIndex(w.line, w.held);
      nav->set_DefaultRec(&TMultiLine::vertex_def());
      return out;
    }
    case CursorOp::Number:
      out.recNum = static_cast<int>(nav->get_RecNum());
      break;
  }
  out.index = CurrentIndex(w.line, w.held);
  TVertex0* v = w.line.CurrVertex();
  out.x = v->getX();
  out.y = v->getY();
  return out;
}

// The same random changes and cursor walks on a pair of lines of the plain
// classes and on a pair over a derived manager, whose every step goes
// through the virtual operations. The cursors are not placed afresh between
// changes, so a walk carries on across inserts, deletions, vertices handed
// between the lines, shared points moved and observers and default
// vertices changed in its middle: the two pairs give the same results, and
// their observers hear the same notices.
TEST(TVertexStepOracleTest, WalksCarriedAcrossChangesAgreeWithTheGeneralSteps) {
  std::mt19937_64 ops(5252);
  for (int round = 0; round < 60; ++round) {
    std::mt19937_64 plainRandom(round), generalRandom(round);
    Pair plain(true, plainRandom);
    Pair general(false, generalRandom);
    std::vector<RecordingNavObserver*> observers[2][2];
    for (int step = 0; step < 200; ++step) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", step " << step);
      if (std::uniform_int_distribution<int>(0, 3)(ops) == 0) {
        plain.Change();
        general.Change();
        if (HasFatalFailure()) return;
      }
      const int side = std::uniform_int_distribution<int>(0, 1)(ops);
      const CursorOp op =
          kCursorOps[std::uniform_int_distribution<std::size_t>(0, std::size(kCursorOps) - 1)(ops)];
      const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, 1000)(ops);
      ASSERT_EQ(plain.held[side].size(), general.held[side].size());
      const Outcome byPlain =
          Apply(Walked{*plain.lines[side], plain.held[side], observers[0][side]}, op, pick);
      const Outcome byGeneral =
          Apply(Walked{*general.lines[side], general.held[side], observers[1][side]}, op, pick);
      ASSERT_EQ(byPlain, byGeneral) << "operation " << static_cast<int>(op);
      for (std::size_t i = 0; i < observers[0][side].size(); ++i) {
        ASSERT_EQ(observers[0][side][i]->notices, observers[1][side][i]->notices);
      }
    }
    for (int twin = 0; twin < 2; ++twin) {
      Pair& pair = twin == 0 ? plain : general;
      for (int side = 0; side < 2; ++side) {
        for (RecordingNavObserver* o : observers[twin][side])
          pair.lines[side]->PtNav()->RemoveNotify(o);
      }
    }
  }
}

// An observer registered in the middle of a walk hears every move after it.
TEST(TVertexStepOracleTest, ObserverRegisteredMidWalkHearsEveryLaterStep) {
  TMultiLine line;
  for (int i = 0; i < 6; ++i) line.AddPt(i, 0.0);
  auto* nav = line.PtNav();
  ASSERT_TRUE(nav->GotoFirst());
  ASSERT_TRUE(nav->GotoNext());
  ASSERT_TRUE(nav->GotoNext());
  auto* observer = new RecordingNavObserver();
  nav->AddNotify(observer);
  int steps = 0;
  while (nav->GotoNext()) ++steps;
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(observer->After(), std::vector<RecordingNavObserver::Opts>(3, TNavNotify0::navNext));
  EXPECT_EQ(line.CurrVertex()->getX(), 5.0);
  nav->RemoveNotify(observer);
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

// A vertex of an application that answers for its own node: every step
// from it asks it, though the steps before and after go along the chain.
class NodeCountingVertex : public TVertex {
 public:
  using TVertex::TVertex;
  TVertex_wux* WrapPtr() override {
    ++asked;
    return TVertex::WrapPtr();
  }
  int asked = 0;
};

TEST(TVertexStepOracleTest, StepsFromAVertexOfAnApplicationAskItsNode) {
  TMultiLine line;
  auto* nav = line.PtNav();
  ASSERT_TRUE(StepsAlongChain(nav));
  std::vector<NodeCountingVertex*> counting;
  for (int i = 0; i < 12; ++i) {
    if (i % 3 == 1) {
      counting.push_back(new NodeCountingVertex(new TPointXY(i, 0.0), true));
      ASSERT_TRUE(line.AddVertex(counting.back()));
    } else {
      ASSERT_TRUE(line.AddPt(i, 0.0));
    }
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (NodeCountingVertex* v : counting) v->asked = 0;
    int visited = 0;
    ASSERT_TRUE(nav->GotoFirst());
    do {
      EXPECT_EQ(line.CurrVertex()->getX(), visited);
      ++visited;
    } while (nav->GotoNext());
    EXPECT_EQ(visited, 12);
    for (NodeCountingVertex* v : counting) EXPECT_GE(v->asked, 1) << "at " << v->getX();
  }
}

// List functions swapped into the list in the middle of a walk are asked
// for every step after.
TEST(TVertexStepOracleTest, ListFunctionsSwappedMidWalkAreAsked) {
  constexpr int kVertices = 6;
  // The library's own navigator, list and functions, which its steps read
  // directly.
  std::unique_ptr<TRecordsNav0<TVertex0, TVertex0*>> nav(Create_VertexNav());
  for (int i = 0; i < kVertices; ++i) nav->Push(new TVertex(new TPointXY(i, -i), true));
  ASSERT_TRUE(StepsAlongChain(nav.get()));
  auto* list = static_cast<TVertexNav<TVertex0>*>(nav.get())->ListMan()->get_List();
  ASSERT_TRUE(nav->GotoFirst());
  ASSERT_TRUE(nav->GotoNext());
  ASSERT_TRUE(nav->GotoNext());
  TwuxList_base0<TVertex_wux, TwuxNoKey*>* plainFuncs = list->ListFuncs();
  CountingFuncs counting(nullptr);
  list->set_ListFuncs(&counting);
  int visited = 3;
  while (nav->GotoNext()) {
    EXPECT_EQ(nav->GetData()->getX(), visited);
    ++visited;
  }
  EXPECT_EQ(visited, kVertices);
  EXPECT_EQ(counting.steps, kVertices - 2);
  list->set_ListFuncs(plainFuncs);
}

}  // namespace
