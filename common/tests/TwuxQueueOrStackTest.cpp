/*
 * Runs the same queue-or-stack tests over queue nodes and stack nodes as typed tests, with each
 * test checking the order its node type implies. Counted nodes add a tag, raise a counter they
 * share when destroyed and can refuse deletion. The fixture pushes tags 1, 2 and 3, reads the
 * chain from first to last and pops until the list is empty. Further tests check that pushes and
 * pops are announced to an observer, and that an object queue holds pointers without owning what
 * they point to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RecordingListObserver.h"
#include "TwuxQueueOrStack.h"

namespace {

// Keyless nodes that count their destruction and can refuse deletion.
template <class Base>
class Counted : public Base {
 public:
  // destroyed must outlive the node, because the destructor writes through it.
  explicit Counted(int tag, int* destroyed) : tag(tag), destroyed(destroyed) {}
  ~Counted() override { ++*destroyed; }
  // When refuse is set this returns false, and DeleteOne then fails and leaves the node linked.
  bool okToDelete() override { return !refuse; }

  int tag;
  bool refuse = false;

 private:
  int* destroyed;
};

using QueNode = Counted<TwuxQueObj>;
using StackNode = Counted<TwuxStackObj>;

template <class Node>
class QueueOrStack : public ::testing::Test {
 protected:
  std::unique_ptr<TwuxQueueOrStackS<Node>> list{create_TwuxQueueOrStackS<Node>(nullptr)};
  int destroyed = 0;
  // Keeps the nodes in push order, whatever order the chain holds them in.
  std::vector<Node*> nodes;

  void TearDown() override { list->DeleteAll(); }
  void PushThree() {
    for (int tag : {1, 2, 3}) {
      nodes.push_back(new Node(tag, &destroyed));
      // If this fails, it leaves only the helper; the test body goes on.
      ASSERT_TRUE(list->Push(nodes.back()));
    }
  }
  std::vector<int> Tags() {
    std::vector<int> tags;
    for (Node* n = list->GetFirst(); n != nullptr; n = list->GetNext(n)) tags.push_back(n->tag);
    return tags;
  }
  std::vector<int> PopAll() {
    std::vector<int> tags;
    // Pop gives nullptr once the list is empty, and each node it returns is unlinked and belongs
    // to the caller.
    while (Node* n = list->Pop()) {
      EXPECT_FALSE(n->inList());
      EXPECT_EQ(n->GetNext(), nullptr);
      tags.push_back(n->tag);
      delete n;
    }
    return tags;
  }
};

using NodeTypes = ::testing::Types<QueNode, StackNode>;
TYPED_TEST_SUITE(QueueOrStack, NodeTypes);

// Pop order: first in first out for queue nodes, last in first out for stack nodes.
template <class Node>
std::vector<int> ExpectedOrder() {
  if constexpr (std::is_same_v<Node, QueNode>) return {1, 2, 3};
  // Tags reads the chain in this same order, so the node at the head of the chain is always the
  // next one popped.
  return {3, 2, 1};
}

TYPED_TEST(QueueOrStack, PopFollowsTheNodeOrder) {
  this->PushThree();
  EXPECT_EQ(this->Tags(), ExpectedOrder<TypeParam>());
  EXPECT_EQ(this->PopAll(), ExpectedOrder<TypeParam>());
  EXPECT_EQ(this->destroyed, 3);
  EXPECT_EQ(this->list->Pop(), nullptr);
  EXPECT_EQ(this->list->GetCount(), 0u);
}

TYPED_TEST(QueueOrStack, PushRefusesNullAndLinkedNodes) {
  this->PushThree();
  EXPECT_FALSE(this->list->Push(nullptr));
  // Pushing a node already in this list succeeds without moving it, while another list refuses the
  // node.
  EXPECT_TRUE(this->list->Push(this->nodes[0]));  // already here: stays where it is
  std::unique_ptr<TwuxQueueOrStackS<TypeParam>> other(create_TwuxQueueOrStackS<TypeParam>(nullptr));
  EXPECT_FALSE(other->Push(this->nodes[1]));
  EXPECT_EQ(this->list->GetCount(), 3u);
  EXPECT_EQ(other->GetCount(), 0u);
}

TYPED_TEST(QueueOrStack, FindsNodesByIdentity) {
  this->PushThree();
  TypeParam* head = this->list->GetFirst();
  TypeParam* middle = this->list->GetItem(1);
  TypeParam* tail = this->list->GetLast();
  TypeParam* cur = nullptr;
  TypeParam* prev = nullptr;
  EXPECT_TRUE(this->list->FindNoKey(middle, &cur, &prev));
  EXPECT_EQ(cur, middle);
  EXPECT_EQ(prev, head);
  EXPECT_EQ(this->list->GetPrev(head), nullptr);
  EXPECT_EQ(this->list->GetPrev(tail), middle);

  TypeParam stranger(9, &this->destroyed);
  // For a node not in the chain, cur comes back null and prev is the tail, the last node looked
  // at.
  EXPECT_FALSE(this->list->FindNoKey(&stranger, &cur, &prev));
  EXPECT_EQ(cur, nullptr);
  EXPECT_EQ(prev, tail);
  EXPECT_EQ(this->list->GetPrev(&stranger), nullptr);
  EXPECT_EQ(this->list->GetPrev(nullptr), nullptr);
  EXPECT_FALSE(this->list->DeleteOne(&stranger, false));
}

TYPED_TEST(QueueOrStack, DeleteOneWorksAnywhereInTheChain) {
  this->PushThree();
  TypeParam* middle = this->list->GetItem(1);
  TypeParam* tail = this->list->GetLast();
  // Passing true only unlinks the node, while passing false destroys it, which raises the counter
  // to 1.
  EXPECT_TRUE(this->list->DeleteOne(tail, true));  // only taken out
  EXPECT_FALSE(tail->inList());
  EXPECT_EQ(this->destroyed, 0);
  EXPECT_TRUE(this->list->DeleteOne(middle, false));
  EXPECT_EQ(this->destroyed, 1);
  EXPECT_EQ(this->list->GetCount(), 1u);
  // With one node left, the first and the last node are the same.
  EXPECT_EQ(this->list->GetLast(), this->list->GetFirst());
  delete tail;
}

TYPED_TEST(QueueOrStack, DeleteOneReportsARefusal) {
  this->PushThree();
  TypeParam* head = this->list->GetFirst();
  head->refuse = true;
  EXPECT_FALSE(this->list->DeleteOne(head, false));
  EXPECT_TRUE(head->inList());
  EXPECT_EQ(this->destroyed, 0);
  // Cleared so that TearDown's DeleteAll can remove the node.
  head->refuse = false;
}

TYPED_TEST(QueueOrStack, IsFilledByPushOnly) {
  auto* node = new TypeParam(1, &this->destroyed);
  EXPECT_TRUE(this->list->IsQueOrStack());
  // These lists are filled only by Push, so a keyed insert is refused and the node stays unlinked.
  EXPECT_FALSE(this->list->KeyIntoList(node, node, false));
  EXPECT_FALSE(node->inList());
  delete node;

  std::unique_ptr<TwuxQueueOrStackM<TypeParam>> many(create_TwuxQueueOrStackM<TypeParam>(nullptr));
  TwuxOwner<TypeParam> chain;
  node = new TypeParam(2, &this->destroyed);
  EXPECT_TRUE(many->IsQueOrStack());
  EXPECT_FALSE(many->KeyIntoList(&chain, node, 0u, false));
  EXPECT_TRUE(many->PushM(&chain, node));
  EXPECT_EQ(many->PopM(&chain), node);
  delete node;
}

TEST(QueueNotices, PushAndPopAreAnnounced) {
  int destroyed = 0;
  std::unique_ptr<TwuxQueueOrStackS<QueNode>> list(create_TwuxQueueOrStackS<QueNode>(nullptr));
  wuxtest::RecordingListObserver<QueNode> observer;
  list->AddListNotify(&observer);
  auto* node = new QueNode(1, &destroyed);
  list->Push(node);
  list->Pop();
  using Notice = wuxtest::RecordingListObserver<QueNode>::Notice;
  // The push is announced before and after, and the pop once before with a false last flag,
  // because popping does not destroy the node.
  EXPECT_EQ(observer.notices, (std::vector<Notice>{{true, node, lnInsert, false},
                                                   {false, node, lnInsert, false},
                                                   {true, node, lnDelete, false}}));
  // Unregistered before the node is deleted.
  list->RemoveListNotify(&observer);
  delete node;
}

// The object queue.
TEST(ObjQueue, HoldsReferencesWithoutOwningThem) {
  int x = 1;
  int y = 2;
  TObjQueueS<int> queue;
  EXPECT_FALSE(queue.InQueue(&x));
  EXPECT_TRUE(queue.AddQue(&x));
  EXPECT_TRUE(queue.AddQue(&y));
  // The same object can go in twice, which brings the count to 3.
  EXPECT_TRUE(queue.AddQue(&x));
  EXPECT_TRUE(queue.InQueue(&x));
  EXPECT_EQ(queue.GetCount(), 3u);
  EXPECT_EQ(queue.GetFirst()->ObjPtr(), &x);
  EXPECT_EQ(queue.GetItem(1)->ObjPtr(), &y);
  queue.ClearQue();
  EXPECT_FALSE(queue.InQueue(&x));
  EXPECT_EQ(queue.GetCount(), 0u);
  // Clearing the queue drops its references and leaves the objects themselves unchanged.
  EXPECT_EQ(x, 1);
}

TEST(ObjQueue, DestroyingAFullQueueReleasesItsReferences) {
  int x = 1;
  auto queue = std::make_unique<TObjQueueS<int>>();
  queue->AddQue(&x);
  queue->AddQue(&x);
  queue.reset();  // the sanitizer build reports the nodes if they leak
  EXPECT_EQ(x, 1);
}

}  // namespace
