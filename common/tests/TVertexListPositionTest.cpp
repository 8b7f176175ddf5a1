#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "TMultiLine.h"
#include "TVertexNav.h"

namespace {

using VNav = TRecordsNav0<TVertex0, TVertex0*>;

TVertex0* NewVertex(int i) {
  return new TVertex(new TPointXY(i, 0), true);
}

// The vertices of nav in order, read with GetFirst/GetNext only.
std::vector<TVertex0*> Walk(VNav& nav) {
  std::vector<TVertex0*> out;
  for (TVertex0* v = nav.GetFirst(); v != nullptr; v = nav.GetNext(v)) out.push_back(v);
  return out;
}

// Checks the chain against the expected order, and GetItem at n against the
// node that far from the head (the last one beyond the end), asking for the
// positions in the order given so that look-ups start both before and after
// the remembered one.
void ExpectChain(VNav& nav, const std::vector<TVertex0*>& expected,
                 const std::vector<unsigned>& positions) {
  ASSERT_EQ(nav.get_Count(), expected.size());
  ASSERT_EQ(Walk(nav), expected);
  if (expected.empty()) return;
  for (unsigned n : positions) {
    const std::size_t at = std::min<std::size_t>(n, expected.size() - 1);
    ASSERT_EQ(nav.GetItem(n), expected[at]) << "n=" << n;
  }
}

TEST(TVertexListPosition, RandomEditsKeepPositionalLookUpsEqualToAWalkFromTheHead) {
  std::unique_ptr<VNav> nav(Create_VertexNav());
  std::vector<TVertex0*> model;
  std::mt19937 rng(20261212u);
  auto below = [&rng](std::size_t n) {
    return static_cast<unsigned>(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng));
  };
  int made = 0;

  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE(step);
    const std::size_t size = model.size();
    switch (below(10)) {
      case 0:
      case 1: {  // one vertex at a position, at times past the end
        const unsigned pos = below(size + 3);
        TVertex0* v = NewVertex(made++);
        ASSERT_TRUE(nav->Insert(v, pos));
        model.insert(model.begin() + std::min<std::size_t>(pos, size), v);
        break;
      }
      case 2: {  // a run of vertices from another navigator
        std::unique_ptr<VNav> other(Create_VertexNav());
        std::vector<TVertex0*> run;
        for (unsigned k = below(6); k > 0; --k) {
          run.push_back(NewVertex(made++));
          other->Push(run.back());
        }
        const unsigned pos = below(size + 2);
        ASSERT_TRUE(nav->InsertNav(other.get(), pos));
        model.insert(model.begin() + std::min<std::size_t>(pos, size), run.begin(), run.end());
        break;
      }
      case 3: {
        TVertex0* v = NewVertex(made++);
        ASSERT_TRUE(nav->Push(v));
        model.push_back(v);
        break;
      }
      case 4: {
        if (size == 0) break;
        std::unique_ptr<TVertex0> popped(nav->Pop());
        ASSERT_EQ(popped.get(), model.front());
        model.erase(model.begin());
        break;
      }
      case 5: {  // one vertex deleted, or only taken out
        if (size == 0) break;
        const unsigned at = below(size);
        const bool keep = below(2) == 0;
        TVertex0* v = model[at];
        ASSERT_TRUE(nav->DeleteOne(v, keep));
        if (keep) delete v;
        model.erase(model.begin() + at);
        break;
      }
      case 6: {
        if (size == 0) break;
        const unsigned start = below(size);
        const unsigned count = below(4) + 1;
        nav->DeleteCount(start, count);
        model.erase(model.begin() + start,
                    model.begin() + std::min<std::size_t>(size, start + count));
        break;
      }
      case 7:
        if (below(15) != 0) break;
        ASSERT_TRUE(nav->DeleteAll());
        model.clear();
        break;
      default:  // look-ups only, leaving a remembered position somewhere
        if (size > 0) nav->GetItem(below(size + 2));
        break;
    }
    const auto n = static_cast<unsigned>(model.size());
    ExpectChain(*nav, model, {below(n + 1), below(n + 1), 0, n / 2, n, n + 4, below(n + 1)});
  }
}

// One set of list functions serving two chains: a look-up or insertion in
// one chain never answers for the other.
TEST(TVertexListPosition, ChainsOfOneListFunctionsDoNotShareARememberedPosition) {
  TVertexListFuncs funcs(nullptr);
  TwuxOwner<TVertex_wux> a;
  TwuxOwner<TVertex_wux> b;
  std::vector<TVertex_wux*> inA;
  std::vector<TVertex_wux*> inB;
  for (int i = 0; i < 6; ++i) {
    inA.push_back(static_cast<TVertex*>(NewVertex(i))->WrapPtr());
    inB.push_back(static_cast<TVertex*>(NewVertex(10 + i))->WrapPtr());
    ASSERT_TRUE(funcs.Insert(&a, inA.back(), static_cast<std::uint32_t>(i)));
    ASSERT_TRUE(funcs.Insert(&b, inB.back(), static_cast<std::uint32_t>(i)));
  }
  EXPECT_EQ(funcs.GetItem(&a, 4), inA[4]);
  EXPECT_EQ(funcs.GetItem(&b, 5), inB[5]);
  EXPECT_EQ(funcs.GetItem(&a, 5), inA[5]);
  EXPECT_EQ(funcs.GetItem(&b, 2), inB[2]);

  // A splice of b into a, then positions read afresh in both.
  EXPECT_EQ(funcs.GetItem(&b, 3), inB[3]);
  ASSERT_TRUE(funcs.InsertList(&a, &b, 3));
  inA.insert(inA.begin() + 3, inB.begin(), inB.end());
  EXPECT_EQ(funcs.GetItem(&b, 3), nullptr);
  for (std::uint32_t n = 0; n < inA.size(); ++n) EXPECT_EQ(funcs.GetItem(&a, n), inA[n]);
  EXPECT_EQ(funcs.GetItem(&a, 1000), inA.back());

  EXPECT_TRUE(funcs.DeleteAll(&a));
  EXPECT_EQ(funcs.GetItem(&a, 0), nullptr);
  EXPECT_EQ(funcs.GetCount(&a), 0u);
}

std::vector<TVertex0*> LineVertices(TMultiLine& line) {
  return Walk(*line.PtNav());
}

TMultiLine* NewLine(int first, int count) {
  auto* line = new TMultiLine();
  for (int i = 0; i < count; ++i) line->AddPt(first + i, 0);
  return line;
}

// Inserting a long line keeps its order, leaves the cursor on the last vertex
// moved in (numbered by its position) and empties the other line.
TEST(TVertexListPosition, InsertingALineKeepsOrderAndCursor) {
  // -1 prepends; 900 is past the end.
  for (int pos : {-1, 0, 1, 250, 499, 500, 900}) {
    SCOPED_TRACE(pos);
    std::unique_ptr<TMultiLine> line(NewLine(0, 500));
    std::unique_ptr<TMultiLine> other(NewLine(1000, 700));
    std::vector<TVertex0*> expected = LineVertices(*line);
    const std::vector<TVertex0*> moved = LineVertices(*other);
    const std::size_t at = pos < 0 ? 0 : std::min<std::size_t>(pos, expected.size());
    expected.insert(expected.begin() + at, moved.begin(), moved.end());

    if (pos < 0) {
      line->PrependMultiLine(other->PtNav());
    } else {
      ASSERT_TRUE(line->InsertPts(other->PtNav(), pos));
    }
    EXPECT_EQ(other->PtNav()->get_Count(), 0u);
    ASSERT_EQ(LineVertices(*line), expected);
    EXPECT_EQ(line->CurrVertex(), moved.back());
    EXPECT_EQ(line->PtNav()->get_RecNum(), at + moved.size());
    for (unsigned n : {0u, 1u, 699u, 700u, 1199u, 1200u, 5u}) {
      EXPECT_EQ(line->PtNav()->GetItem(n), expected[std::min<std::size_t>(n, 1199)]);
    }
  }
}

}  // namespace
