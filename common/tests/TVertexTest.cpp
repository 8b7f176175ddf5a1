#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "CountedGeometry.h"
#include "TMultiLine.h"
#include "TSharedPt.h"
#include "TVertex.h"

using wuxtest::CountedPt;
using wuxtest::CountedSharePt;
using wuxtest::CountedVertex;

namespace {

using VertexNav = std::unique_ptr<TRecordsNav0<TVertex0, TVertex0*>>;

// The vertices of a navigator from the first on, and the same read backwards
// through GetPrev, reversed: the back links must agree with the forward ones.
std::vector<TVertex0*> Forward(TRecordsNav0<TVertex0, TVertex0*>* nav) {
  std::vector<TVertex0*> out;
  for (TVertex0* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v)) out.push_back(v);
  return out;
}
std::vector<TVertex0*> BackwardReversed(TRecordsNav0<TVertex0, TVertex0*>* nav) {
  std::vector<TVertex0*> out;
  for (TVertex0* v = nav->GetLast(); v != nullptr; v = nav->GetPrev(v)) out.insert(out.begin(), v);
  return out;
}

class TVertexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CountedPt::alive = 0;
    CountedSharePt::alive = 0;
    CountedVertex::alive = 0;
  }
};

TEST_F(TVertexTest, NullPointGivesAnOwnedPointAtTheOrigin) {
  TVertex v(nullptr, false);
  ASSERT_NE(v.getPt(), nullptr);
  EXPECT_EQ(v.getX(), 0.0);
  EXPECT_EQ(v.getY(), 0.0);
  v.DeletePt();  // owned: released, the slot empties
  EXPECT_EQ(v.getPt(), nullptr);
}

TEST_F(TVertexTest, DefaultVertexLiesOnDefaultPtWithoutOwningIt) {
  {
    TVertex v;
    EXPECT_EQ(v.getPt(), &defaultPt());
    v.DeletePt();
    EXPECT_EQ(v.getPt(), &defaultPt());
  }
  EXPECT_EQ(defaultPt().getX(), 0.0);
}

// Each way a vertex lets go of its point: a borrowed point survives all of
// them, an owned one is freed by each exactly once.
TEST_F(TVertexTest, PointIsReleasedOnlyWhenOwned) {
  const std::vector<std::function<void(std::unique_ptr<TVertex>&)>> releases = {
      [](std::unique_ptr<TVertex>& v) { v.reset(); },
      [](std::unique_ptr<TVertex>& v) { v->DeletePt(); },
      [](std::unique_ptr<TVertex>& v) { v->setPt(new TPointXY(5, 5), true); },
  };
  for (bool owns : {false, true}) {
    for (std::size_t i = 0; i < releases.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "owns " << owns << ", release " << i);
      auto* p = new CountedPt(1, 2);
      auto v = std::make_unique<TVertex>(p, owns);
      releases[i](v);
      EXPECT_EQ(CountedPt::alive, owns ? 0 : 1);
      if (!owns) delete p;
    }
  }
}

TEST_F(TVertexTest, SetPtWithItsOwnPointChangesNothing) {
  auto* p = new CountedPt(1, 2);
  {
    TVertex v(p, false);
    EXPECT_TRUE(v.setPt(p, true));  // the flag stays false
    EXPECT_EQ(v.getPt(), p);
  }
  EXPECT_EQ(CountedPt::alive, 1);
  delete p;
}

TEST_F(TVertexTest, SettersWriteThroughThePoint) {
  TVertex v(new TPointXY(1, 2), true);
  v.SetXY(TPointXY(3, 4));
  EXPECT_EQ(v.getPtVal().getX(), 3.0);
  EXPECT_EQ(v.getPt()->getY(), 4.0);
  v.setPtVal(TPointXY(7, 8));
  EXPECT_EQ(v.getX(), 7.0);
  EXPECT_EQ(v.getY(), 8.0);
  EXPECT_EQ(*v.getPtAddr(), v.getPt());
}

TEST_F(TVertexTest, SharedPointLivesUntilTheLastVertexGoes) {
  for (bool firstGoesFirst : {true, false}) {
    SCOPED_TRACE(firstGoesFirst);
    auto a = std::make_unique<TVertex>(new CountedSharePt(3, 4), true);
    auto b = std::make_unique<TVertex>(nullptr, false);
    a->Share(b->getPtAddr());
    EXPECT_EQ(a->getPt(), b->getPt());
    EXPECT_TRUE(a->IsShared());
    EXPECT_TRUE(b->IsShareable());
    (firstGoesFirst ? a : b).reset();
    EXPECT_EQ(CountedSharePt::alive, 1);
    TVertex* survivor = firstGoesFirst ? b.get() : a.get();
    EXPECT_EQ(survivor->getX(), 3.0);
    EXPECT_FALSE(survivor->IsShared());
    (firstGoesFirst ? b : a).reset();
    EXPECT_EQ(CountedSharePt::alive, 0);
  }
}

TEST_F(TVertexTest, SharingAPlainOwnedPointReplacesItWithAShareableCopy) {
  TVertex a(new CountedPt(3, 4), true);
  TPointXY0* slot = nullptr;
  a.Share(&slot);
  EXPECT_EQ(CountedPt::alive, 0);
  EXPECT_EQ(slot, a.getPt());
  EXPECT_TRUE(a.IsShared());
  EXPECT_EQ(slot->getX(), 3.0);
  TSharedPt::DeletePt(&slot);
  EXPECT_FALSE(a.IsShared());
}

// A vertex over a lender's plain point shares a copy of its own: the lender's
// point is neither freed nor changed.
TEST_F(TVertexTest, SharingABorrowedPlainPointLeavesTheLendersPoint) {
  auto* lent = new CountedPt(3, 4);
  {
    TVertex a(lent, false);
    TVertex b(nullptr, false);
    a.Share(b.getPtAddr());
    EXPECT_EQ(CountedPt::alive, 1);
    EXPECT_NE(a.getPt(), lent);
    EXPECT_EQ(a.getPt(), b.getPt());
    EXPECT_EQ(b.getX(), 3.0);
  }
  EXPECT_EQ(CountedPt::alive, 1);
  delete lent;
}

TEST_F(TVertexTest, UnShareOfAPlainPointChangesNothing) {
  TVertex v(new TPointXY(1, 1), true);
  TPointXY0* before = v.getPt();
  v.UnShare();
  EXPECT_EQ(v.getPt(), before);
}

TEST_F(TVertexTest, UnShareGivesAPlainCopyAndDropsOnlyItsOwnReference) {
  // Owned reference: the shared point loses one holder.
  TPointXY0* holder = new CountedSharePt(2, 3);
  {
    TVertex v(nullptr, false);
    v.Share(&holder);  // v's (0,0) copy goes shared; holder now holds it too
    TPointXY0* shared = v.getPt();
    v.UnShare();
    EXPECT_NE(v.getPt(), shared);
    EXPECT_FALSE(v.IsShareable());
    EXPECT_FALSE(shared->IsShared());
  }
  TSharedPt::DeletePt(&holder);
  // Borrowed reference: the lender's count is left alone.
  TPointXY0* lent = new CountedSharePt(5, 6);
  {
    TVertex v(lent, false);
    v.UnShare();
    EXPECT_NE(v.getPt(), lent);
    EXPECT_EQ(v.getX(), 5.0);
  }
  EXPECT_EQ(CountedSharePt::alive, 1);
  TSharedPt::DeletePt(&lent);
  EXPECT_EQ(CountedSharePt::alive, 0);
}

TEST_F(TVertexTest, NodeOwnsItsVertex) {
  auto* v = new CountedVertex(nullptr, false);
  TVertex_wux* node = v->WrapPtr();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->DataPtr(), v);
  delete node;
  EXPECT_EQ(CountedVertex::alive, 0);
}

TEST_F(TVertexTest, VertexOutsideAnyListTakesItsNodeAlong) {
  // The sanitizer build reports the node if it is left behind.
  delete new CountedVertex(new TPointXY(1, 1), true);
  EXPECT_EQ(CountedVertex::alive, 0);
}

// Deleted directly while its node is in a list, the vertex is freed once: the
// node stays until the list deletes it, and then does not free it again.
TEST_F(TVertexTest, VertexDeletedDirectlyInAListIsFreedOnce) {
  VertexNav nav(Create_VertexNav());
  auto* v = new CountedVertex(nullptr, false);
  ASSERT_TRUE(nav->Push(v));
  TVertex_wux* node = v->WrapPtr();
  delete v;
  EXPECT_EQ(CountedVertex::alive, 0);
  EXPECT_EQ(node->DataPtr(), nullptr);
  EXPECT_EQ(nav->get_Count(), 1u);
  EXPECT_TRUE(nav->DeleteAll());
  EXPECT_EQ(nav->get_Count(), 0u);
}

// Whether a vertex holds a reference to its point and which node it has are
// kept in one word: every change of the one leaves the other as it was.
TEST_F(TVertexTest, OwningAPointLeavesTheNodeAlone) {
  VertexNav nav(Create_VertexNav());
  auto* v = new CountedVertex(nullptr, false);
  ASSERT_TRUE(nav->Push(v));
  TVertex_wux* node = v->WrapPtr();
  CountedPt lent;
  const std::vector<std::function<void()>> changes = {
      [&] { v->setPt(new CountedPt(), true); },  // owned
      [&] { v->setPt(&lent, false); },           // borrowed: the owned one goes
      [&] { v->setPt(new CountedPt(), true); },
      [&] { v->DeletePt(); },
      [&] { v->setPt(TSharedPt::CreatePt(true), true); },
      [&] { v->UnShare(); },
  };
  for (const auto& change : changes) {
    change();
    EXPECT_EQ(v->WrapPtr(), node);
    EXPECT_EQ(node->DataPtr(), v);
  }
  EXPECT_EQ(CountedPt::alive, 1);  // only the lent point
  EXPECT_TRUE(nav->DeleteAll());
  EXPECT_EQ(CountedVertex::alive, 0);
}

TEST_F(TVertexTest, PtCreatorMakesPlainOriginPoints) {
  TPtCreator creator;
  std::unique_ptr<TPointXY0> p(creator.Create_Pt());
  EXPECT_EQ(p->getX(), 0.0);
  EXPECT_EQ(p->getY(), 0.0);
  EXPECT_FALSE(p->IsShareable());
  EXPECT_TRUE(creator.OwnPt());
}

TEST_F(TVertexTest, NewVertexNavigatorIsEmptyOverTheDefaultVertex) {
  VertexNav nav(Create_VertexNav());
  EXPECT_FALSE(nav->DataExists());
  EXPECT_EQ(nav->get_Count(), 0u);
  EXPECT_EQ(nav->DefaultRec(), &TMultiLine::vertex_def());
  EXPECT_EQ(nav->GetData(), &TMultiLine::vertex_def());
  EXPECT_EQ(TMultiLine::vertex_def().getPt(), &defaultPt());
  EXPECT_EQ(nav->DefaultRec()->getX(), 0.0);
}

TEST_F(TVertexTest, PushAppendsAndMakesTheVertexCurrent) {
  VertexNav nav(Create_VertexNav());
  auto* a = new TVertex(nullptr, false);
  auto* b = new TVertex(nullptr, false);
  ASSERT_TRUE(nav->Push(a));
  ASSERT_TRUE(nav->Push(b));
  EXPECT_EQ(nav->GetData(), b);
  EXPECT_EQ(Forward(nav.get()), (std::vector<TVertex0*>{a, b}));
  EXPECT_FALSE(nav->Push(a));  // already in a list
  VertexNav other(Create_VertexNav());
  EXPECT_FALSE(other->Push(b));
}

// Deleting the current vertex moves the cursor to the next vertex, or to the
// previous one at the end.
TEST_F(TVertexTest, DeletingTheCurrentVertexMovesTheCursor) {
  VertexNav nav(Create_VertexNav());
  std::vector<TVertex*> v;
  for (int i = 0; i < 3; ++i) {
    v.push_back(new CountedVertex(nullptr, false));
    nav->Push(v.back());
  }
  ASSERT_TRUE(nav->GotoPosition(1));
  EXPECT_TRUE(nav->DeleteOne(nav->GetKey(), false));
  EXPECT_EQ(nav->GetData(), v[2]);
  EXPECT_EQ(CountedVertex::alive, 2);
  EXPECT_TRUE(nav->DeleteOne(nav->GetKey(), false));
  EXPECT_EQ(nav->GetData(), v[0]);
  EXPECT_TRUE(nav->DeleteOne(nav->GetKey(), false));
  EXPECT_EQ(nav->GetData(), &TMultiLine::vertex_def());
  EXPECT_FALSE(nav->DeleteOne(nav->GetKey(), false));  // the default vertex is in no list
  EXPECT_EQ(CountedVertex::alive, 0);
}

TEST_F(TVertexTest, NavigatorGoingDeletesTheVerticesLeft) {
  {
    VertexNav nav(Create_VertexNav());
    for (int i = 0; i < 4; ++i) nav->Push(new CountedVertex(new CountedPt(i, i), true));
  }
  EXPECT_EQ(CountedVertex::alive, 0);
  EXPECT_EQ(CountedPt::alive, 0);
}

// The back links behind GetPrev stay right through every way of changing the
// list.
TEST_F(TVertexTest, BackLinksFollowEveryChange) {
  VertexNav nav(Create_VertexNav());
  std::vector<TVertex*> v;
  for (int i = 0; i < 6; ++i) v.push_back(new TVertex(nullptr, false));
  const std::vector<std::function<void()>> steps = {
      [&] { nav->Push(v[0]); },
      [&] { nav->Push(v[1]); },
      [&] { nav->Insert(v[2], 0); },
      [&] { nav->Insert(v[3], 2); },
      [&] { nav->Push(v[4]); },
      [&] { nav->DeleteOne(v[2], false); },
      [&] { nav->DeleteOne(v[4], false); },
      [&] { nav->DeleteOne(v[3], false); },
      [&] { delete nav->Pop(); },
      [&] { nav->Insert(v[5], 0); },
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    steps[i]();
    EXPECT_EQ(Forward(nav.get()), BackwardReversed(nav.get()));
  }
  EXPECT_EQ(Forward(nav.get()), (std::vector<TVertex0*>{v[5], v[1]}));
  EXPECT_EQ(nav->GetPrev(v[1]), v[5]);
  EXPECT_EQ(nav->GetPrev(v[5]), nullptr);
}

TEST_F(TVertexTest, VerticesAreTheirOwnKeys) {
  VertexNav nav(Create_VertexNav());
  auto* a = new TVertex(nullptr, false);
  auto* b = new TVertex(nullptr, false);
  nav->Push(a);
  nav->Push(b);
  TVertex outsider(nullptr, false);
  TVertex0* found = nullptr;
  EXPECT_TRUE(nav->GetRec(a, &found));
  EXPECT_EQ(found, a);
  EXPECT_FALSE(nav->GetRec(&outsider, &found));
  EXPECT_TRUE(nav->GotoRec(a));
  EXPECT_EQ(nav->GetKey(), a);
  EXPECT_FALSE(nav->GotoRec(&outsider));
  EXPECT_EQ(nav->GetPosition(b), 1u);
  EXPECT_TRUE(nav->DeleteOne(a, true));  // taken out: the caller's again
  EXPECT_EQ(nav->get_Count(), 1u);
  delete a;
}

}  // namespace
