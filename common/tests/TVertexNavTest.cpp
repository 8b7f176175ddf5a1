#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordingNavObserver.h"
#include "TMultiLine.h"
#include "TVertexNav.h"

using wuxtest::RecordingNavObserver;

namespace {

using Nav = TVertexNav<TVertex0>;

// A manager that only counts the notice rounds it is asked for: a vertex
// navigator over it must ask for every one of them, observers or not.
class CountingManager : public Nav::Manager {
 public:
  using Nav::Manager::Manager;
  int beforeRounds = 0;
  int afterRounds = 0;

 protected:
  void BeforeRecChange(TNavOpts opts) override {
    ++beforeRounds;
    Nav::Manager::BeforeRecChange(opts);
  }
  void AfterRecChange(TNavOpts opts) override {
    ++afterRounds;
    Nav::Manager::AfterRecChange(opts);
  }
};

struct NavSetup {
  const char* name;
  bool countingManager;
  bool observe;
};

// One navigator with its vertices and, when asked for, an observer that
// stays registered to the end (the manager releases it then, without
// deleting it).
struct Fixture {
  explicit Fixture(const NavSetup& s) {
    auto* list = new TwuxQueueOrStackS<TVertex_wux>(new TVertexListFuncs(nullptr));
    if (s.countingManager) {
      counting = new CountingManager(list, &TMultiLine::vertex_def(), 2);
      nav = std::make_unique<Nav>(counting);
    } else {
      nav = std::make_unique<Nav>(new Nav::Manager(list, &TMultiLine::vertex_def(), 2));
    }
    if (s.observe) {
      observer = std::make_unique<RecordingNavObserver>();
      nav->AddNotify(observer.get());
    }
    for (int i = 0; i < 5; ++i) {
      v.push_back(new TVertex(new TPointXY(i, -i), true));
      nav->Push(v.back());
    }
  }

  // Which of the vertices r is: its index, -1 for the default vertex, -2
  // for null, -3 for anything else.
  int Index(TVertex0* r) const {
    if (r == nullptr) return -2;
    if (r == &TMultiLine::vertex_def()) return -1;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (v[i] == r) return static_cast<int>(i);
    }
    return -3;
  }

  std::unique_ptr<RecordingNavObserver> observer;
  std::unique_ptr<Nav> nav;
  CountingManager* counting = nullptr;
  std::vector<TVertex*> v;
};

// A script of cursor operations, each answering with what it returned; the
// current vertex and record number after each step are recorded too.
using Step = std::function<int(Fixture&)>;

const std::vector<Step>& Script() {
  static const std::vector<Step> steps = {
      [](Fixture& f) { return f.Index(f.nav->GetData()); },
      [](Fixture& f) { return static_cast<int>(f.nav->GotoFirst()); },
      [](Fixture& f) { return static_cast<int>(f.nav->GotoNext()); },
      [](Fixture& f) { return f.Index(f.nav->GetNext(f.nav->GetData())); },
      [](Fixture& f) { return f.Index(f.nav->GetFirst()); },
      [](Fixture& f) { return f.Index(f.nav->DefaultRec()); },
      [](Fixture& f) { return static_cast<int>(f.nav->GotoNext()); },
      [](Fixture& f) { return static_cast<int>(f.nav->GotoPrev()); },
      [](Fixture& f) { return static_cast<int>(f.nav->DeleteOne(f.nav->GetKey(), false)); },
      [](Fixture& f) { return static_cast<int>(f.nav->GotoNext()); },
      [](Fixture& f) { return static_cast<int>(f.nav->GotoNext()); },
      [](Fixture& f) { return static_cast<int>(f.nav->GotoNext()); },  // past the end
      [](Fixture& f) { return f.Index(f.nav->GetNext(f.nav->GetData())); },
      [](Fixture& f) { return static_cast<int>(f.nav->SetData(f.v[0])); },
      [](Fixture& f) { return static_cast<int>(f.nav->GotoNext()); },
      [](Fixture& f) { return static_cast<int>(f.nav->GotoLast()); },
      [](Fixture& f) { return static_cast<int>(f.nav->Insert(new TVertex(nullptr, false), 0)); },
      [](Fixture& f) { return static_cast<int>(f.nav->GotoFirst()); },
      [](Fixture& f) { return static_cast<int>(f.nav->Push(f.v[3])); },  // already in
      [](Fixture& f) { return static_cast<int>(f.nav->Push(nullptr)); },
      [](Fixture& f) { return static_cast<int>(f.nav->Push(new TVertex(nullptr, false))); },
      [](Fixture& f) { return f.Index(f.nav->GetNext(nullptr)); },
      [](Fixture& f) { return static_cast<int>(f.nav->DeleteAll()); },
      [](Fixture& f) { return static_cast<int>(f.nav->GotoNext()); },
      [](Fixture& f) { return static_cast<int>(f.nav->GotoFirst()); },
      [](Fixture& f) { return f.Index(f.nav->GetFirst()); },
      [](Fixture& f) { return f.Index(f.nav->GetData()); },
  };
  return steps;
}

struct Trace {
  std::vector<int> results;
  std::vector<RecordingNavObserver::Notice> notices;
  int beforeRounds = 0;
  int afterRounds = 0;
};

Trace RunScript(const NavSetup& s) {
  Fixture f(s);
  Trace t;
  for (const Step& step : Script()) {
    t.results.push_back(step(f));
    t.results.push_back(f.Index(f.nav->GetData()));
    t.results.push_back(static_cast<int>(f.nav->get_RecNum()));
    t.results.push_back(static_cast<int>(f.nav->get_Count()));
  }
  if (f.observer != nullptr) t.notices = f.observer->notices;
  if (f.counting != nullptr) {
    t.beforeRounds = f.counting->beforeRounds;
    t.afterRounds = f.counting->afterRounds;
  }
  return t;
}

// A vertex navigator over a plain manager walks by its own short steps; over
// a manager of a derived class it goes through every operation. Both give
// the same answers and cursor, and observers hear the same notices, whether
// one is registered or not.
TEST(TVertexNavTest, PlainAndDerivedManagersWalkAlike) {
  const NavSetup setups[] = {
      {"plain, observed", false, true},
      {"plain, unobserved", false, false},
      {"derived, observed", true, true},
      {"derived, unobserved", true, false},
  };
  const Trace reference = RunScript(setups[0]);
  EXPECT_FALSE(reference.notices.empty());
  for (const NavSetup& s : setups) {
    SCOPED_TRACE(s.name);
    const Trace t = RunScript(s);
    EXPECT_EQ(t.results, reference.results);
    if (s.observe) {
      EXPECT_EQ(t.notices, reference.notices);
    }
  }
}

// The derived manager is asked for a notice round at every move, also with
// nobody registered to hear it.
TEST(TVertexNavTest, DerivedManagerIsAskedForEveryNoticeRound) {
  const Trace observed = RunScript({"derived, observed", true, true});
  const Trace unobserved = RunScript({"derived, unobserved", true, false});
  int befores = 0;
  for (const auto& n : observed.notices) befores += n.before ? 1 : 0;
  EXPECT_GT(befores, 0);
  EXPECT_EQ(observed.beforeRounds, befores);
  EXPECT_EQ(unobserved.beforeRounds, observed.beforeRounds);
  EXPECT_EQ(unobserved.afterRounds, observed.afterRounds);
}

// Observers registered and removed in the middle of a walk hear exactly the
// moves made while they are registered.
TEST(TVertexNavTest, ObserverHearsOnlyWhileRegistered) {
  Fixture f({"plain", false, false});
  ASSERT_TRUE(f.nav->GotoFirst());
  ASSERT_TRUE(f.nav->GotoNext());
  auto* first = new RecordingNavObserver();
  f.nav->AddNotify(first);
  ASSERT_TRUE(f.nav->GotoNext());
  bool secondGone = false;
  auto* second = new RecordingNavObserver(&secondGone);
  f.nav->AddNotify(second);
  ASSERT_TRUE(f.nav->GotoFirst());
  f.nav->RemoveNotify(second);
  EXPECT_TRUE(secondGone);
  ASSERT_TRUE(f.nav->GotoNext());
  using N = RecordingNavObserver::Notice;
  const std::vector<N> expected = {{true, TNavNotify0::navNext},  {false, TNavNotify0::navNext},
                                   {true, TNavNotify0::navFirst}, {false, TNavNotify0::navFirst},
                                   {true, TNavNotify0::navNext},  {false, TNavNotify0::navNext}};
  EXPECT_EQ(first->notices, expected);
  f.nav->RemoveNotify(first);
  ASSERT_TRUE(f.nav->GotoNext());
  EXPECT_EQ(f.nav->GetData(), f.v[2]);
}

// A cursor nobody ever observed: removing an observer it never had deletes
// nothing, and one registered afterwards hears the moves from then on.
TEST(TVertexNavTest, ObserverOfANeverObservedCursor) {
  Fixture f({"plain", false, false});
  bool strangerGone = false;
  auto* stranger = new RecordingNavObserver(&strangerGone);
  f.nav->RemoveNotify(stranger);
  EXPECT_FALSE(strangerGone);
  delete stranger;
  ASSERT_TRUE(f.nav->GotoFirst());
  auto* observer = new RecordingNavObserver();
  f.nav->AddNotify(observer);
  ASSERT_TRUE(f.nav->GotoNext());
  using N = RecordingNavObserver::Notice;
  EXPECT_EQ(observer->notices,
            (std::vector<N>{{true, TNavNotify0::navNext}, {false, TNavNotify0::navNext}}));
  f.nav->RemoveNotify(observer);
}

}  // namespace
