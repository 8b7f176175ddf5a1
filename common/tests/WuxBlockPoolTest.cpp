#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// A point of a derived class larger than a plain point and no larger than
// a shared one, with a field that tells whether anything wrote over it.
class TaggedPt : public TPointXY {
 public:
  explicit TaggedPt(std::int32_t t) : TPointXY(t, t), tag(t) {}
  bool Intact(std::int32_t t) const { return tag == t && getX() == t && getY() == t; }

 private:
  std::int32_t tag;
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

// Plain points, shared ones and points of a derived class between the two
// in size, made and deleted in any order, each keep their whole storage.
TEST(WuxBlockPoolTest, PointsOfEverySizeKeepTheirStorage) {
  static_assert(sizeof(TaggedPt) > sizeof(TPointXY) && sizeof(TaggedPt) <= sizeof(TPointXY_share),
                "the tagged point lies between the plain and the shared point in size");
  struct Made {
    TPointXY0* plain;
    TPointXY0* shared;
    TaggedPt* tagged;
    std::int32_t tag;
  };
  std::mt19937 random(7);
  std::vector<Made> made;
  for (std::int32_t round = 0; round < 3; ++round) {
    for (std::int32_t i = 0; i < 3000; ++i) {
      const std::int32_t tag = round * 10000 + i;
      Made m{TSharedPt::CreatePt(false), TSharedPt::CreatePt(true), new TaggedPt(tag), tag};
      m.plain->SetXY(tag, -tag);
      m.shared->SetXY(-tag, tag);
      made.push_back(m);
    }
    std::shuffle(made.begin(), made.end(), random);
    for (std::size_t i = made.size() / 2; i < made.size(); ++i) {
      TSharedPt::DeletePt(&made[i].plain);
      TSharedPt::DeletePt(&made[i].shared);
      delete made[i].tagged;
    }
    made.resize(made.size() / 2);
  }
  for (Made& m : made) {
    EXPECT_TRUE(m.tagged->Intact(m.tag));
    EXPECT_EQ(m.plain->getX(), m.tag);
    EXPECT_EQ(m.plain->getY(), -m.tag);
    EXPECT_EQ(m.shared->getX(), -m.tag);
    EXPECT_EQ(m.shared->getY(), m.tag);
    EXPECT_TRUE(m.shared->IsShareable());
    TSharedPt::DeletePt(&m.plain);
    TSharedPt::DeletePt(&m.shared);
    delete m.tagged;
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

// Blocks of sizes that are multiples of a pointer's but not of 16 lie end
// to end: each is aligned for a pointer, none overlaps another, and each
// keeps what was written into it while others come and go.
TEST(WuxBlockPoolTest, BlocksOfEverySizeLieApartAndAligned) {
  PoolSwitch restore;
  WuxBlockPool::set_Enabled(true);
  std::mt19937 random(13);
  for (const std::size_t size : {8u, 24u, 40u, 56u}) {
    SCOPED_TRACE(size);
    WuxBlockPool pool(size);
    std::vector<unsigned char*> blocks;
    const auto fill = [size](unsigned char* b) {
      std::fill_n(b, size, static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(b) >> 3));
    };
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < 6000; ++i) {
        blocks.push_back(static_cast<unsigned char*>(pool.Allocate(size)));
        fill(blocks.back());
      }
      std::shuffle(blocks.begin(), blocks.end(), random);
      for (std::size_t i = blocks.size() / 2; i < blocks.size(); ++i) pool.Free(blocks[i], size);
      blocks.resize(blocks.size() / 2);
    }
    std::vector<unsigned char*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sorted[i]) % alignof(void*), 0u);
      if (i > 0) {
        EXPECT_GE(static_cast<std::size_t>(sorted[i] - sorted[i - 1]), size);
      }
      const auto mark =
          static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(sorted[i]) >> 3);
      EXPECT_TRUE(
          std::all_of(sorted[i], sorted[i] + size, [mark](unsigned char c) { return c == mark; }));
    }
    for (unsigned char* b : blocks) pool.Free(b, size);
  }
}

// Whether a block is a pool's is read from its address alone, while the
// slabs lie anywhere in the heap among blocks of every size. Checked against
// where each block came from, at its first and last byte, while slabs come
// and go and the heap hands their room out again.
TEST(WuxBlockPoolTest, PoolBlocksAreToldFromOthersByAddress) {
  struct Block {
    char* at;
    std::size_t size;
    bool pooled;
  };
  const auto toldApart = [](const std::vector<Block>& blocks) {
    return std::all_of(blocks.begin(), blocks.end(), [](const Block& b) {
      return WuxBlockPool::IsPoolBlock(b.at) == b.pooled &&
             WuxBlockPool::IsPoolBlock(b.at + b.size - 1) == b.pooled;
    });
  };
  PoolSwitch restore;
  std::mt19937 random(11);
  std::uniform_int_distribution<std::size_t> globalSize(1, 400);
  EXPECT_FALSE(WuxBlockPool::IsPoolBlock(nullptr));
  for (int round = 0; round < 3; ++round) {
    WuxBlockPool pool(40);
    std::vector<Block> fromPool;
    std::vector<Block> global;
    for (int i = 0; i < 20000; ++i) {
      // Every fifth block of the pool's size is asked of it with pooling off.
      WuxBlockPool::set_Enabled(i % 5 != 0);
      fromPool.push_back({static_cast<char*>(pool.Allocate(40)), 40, WuxBlockPool::Enabled()});
      const std::size_t size = globalSize(random);
      global.push_back({static_cast<char*>(::operator new(size)), size, false});
    }
    EXPECT_TRUE(toldApart(fromPool));
    EXPECT_TRUE(toldApart(global));

    // Every block back, in any order: the slabs but one go back to the heap,
    // whose blocks made now are in part where slabs were.
    std::shuffle(fromPool.begin(), fromPool.end(), random);
    for (const Block& b : fromPool) pool.Free(b.at, b.size);
    for (int i = 0; i < 20000; ++i) {
      const std::size_t size = globalSize(random);
      global.push_back({static_cast<char*>(::operator new(size)), size, false});
    }
    EXPECT_TRUE(toldApart(global));
    for (const Block& b : global) ::operator delete(b.at, b.size);
  }
}

}  // namespace
