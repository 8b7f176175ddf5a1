#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "TMultiLine.h"
#include "TSharedPt.h"
#include "WuxBlockPool.h"

namespace {

// A vertex and a point of derived classes larger than the pooled blocks,
// their extra fields filled with a pattern that tells whether anything
// else wrote over them.
class WideVertex : public TVertex {
 public:
  WideVertex(TPointXY0* p, double tag) : TVertex(p, true) { std::fill_n(extra, 6, tag); }
  bool Intact(double tag) const {
    return std::all_of(extra, extra + 6, [tag](double v) { return v == tag; });
  }

 private:
  double extra[6];
};

class WidePt : public TPointXY {
 public:
  explicit WidePt(double tag) : TPointXY(tag, -tag) { std::fill_n(extra, 4, tag); }
  bool Intact(double tag) const {
    return getX() == tag && getY() == -tag &&
           std::all_of(extra, extra + 4, [tag](double v) { return v == tag; });
  }

 private:
  double extra[4];
};

// Puts the pool switch back as the test found it.
class PoolSwitch {
 public:
  PoolSwitch() : before(WuxBlockPool::Enabled()) {}
  PoolSwitch(const PoolSwitch&) = delete;
  PoolSwitch& operator=(const PoolSwitch&) = delete;
  ~PoolSwitch() { WuxBlockPool::set_Enabled(before); }

 private:
  bool before;
};

std::unique_ptr<TMultiLine> Line(int n, double offset) {
  auto line = std::make_unique<TMultiLine>();
  for (int i = 0; i < n; ++i) line->AddPt(i + offset, -i - offset);
  return line;
}

bool Holds(TMultiLine& line, int n, double offset) {
  if (static_cast<int>(line.PtNav()->get_Count()) != n) return false;
  int i = 0;
  for (TVertex0* v = line.PtNav()->GetFirst(); v != nullptr; v = line.PtNav()->GetNext(v), ++i) {
    if (v->getX() != i + offset || v->getY() != -i - offset) return false;
  }
  return i == n;
}

// Objects of derived classes with fields of their own are larger than the
// blocks of their base's pool: they must get storage of their full size,
// among pooled objects made and freed in any order.
TEST(WuxBlockPoolTest, LargerDerivedObjectsGetTheirFullSize) {
  struct Made {
    TVertex* plain;
    WideVertex* wide;
    WidePt* widePt;
    double tag;
  };
  std::mt19937 random(5);
  std::vector<Made> made;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 2000; ++i) {
      const double tag = round * 10000 + i;
      made.push_back({new TVertex(new TPointXY(tag, tag), true),
                      new WideVertex(TSharedPt::CreatePt(true), tag), new WidePt(tag), tag});
    }
    std::shuffle(made.begin(), made.end(), random);
    for (std::size_t i = made.size() / 2; i < made.size(); ++i) {
      delete made[i].plain;
      delete made[i].wide;
      delete made[i].widePt;
    }
    made.resize(made.size() / 2);
  }
  for (const Made& m : made) {
    EXPECT_TRUE(m.wide->Intact(m.tag));
    EXPECT_TRUE(m.widePt->Intact(m.tag));
    EXPECT_EQ(m.plain->getX(), m.tag);
    delete m.plain;
    delete m.wide;
    delete m.widePt;
  }
}

// Switching the pools off and on again while lines made either way are
// alive: each line's objects go back where they came from, and lines made
// afterwards are whole.
TEST(WuxBlockPoolTest, ObjectsOutliveASwitchOfThePools) {
  PoolSwitch restore;
  WuxBlockPool::set_Enabled(true);
  auto pooled = Line(3000, 0.25);
  WuxBlockPool::set_Enabled(false);
  auto global = Line(3000, 0.5);
  pooled.reset();
  auto afterPooled = Line(1000, 0.75);
  WuxBlockPool::set_Enabled(true);
  global.reset();
  auto fresh = Line(3000, 1.0);
  EXPECT_TRUE(Holds(*afterPooled, 1000, 0.75));
  EXPECT_TRUE(Holds(*fresh, 3000, 1.0));
}

// A pool whose every block has come back keeps working: the line made
// after the first one went is whole.
TEST(WuxBlockPoolTest, PoolsServeAgainAfterEmptying) {
  PoolSwitch restore;
  WuxBlockPool::set_Enabled(true);
  Line(5000, 0.0).reset();
  auto again = Line(5000, 2.0);
  EXPECT_TRUE(Holds(*again, 5000, 2.0));
}

}  // namespace
