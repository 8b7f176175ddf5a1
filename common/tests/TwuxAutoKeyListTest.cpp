/*
 * Tests a list that gives nodes dense unsigned keys in push order and renumbers later nodes when
 * one is deleted. AutoList drives the public handle and reaches the list functions through
 * ListFuncs for get_NextKey, FindUnusedKey and index checks. Gaps left by DeleteCount or by
 * explicit keys are filled by the next push. A node that refuses its new key ends the renumbering.
 * A randomized run compares every step against the reference list functions, on the visible keys,
 * on every index level and on observer notifications.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "IndexedListCheck.h"
#include "IndexedListReference.h"
#include "RecordingListObserver.h"
#include "TestNodes.h"
#include "TwuxAutoKeyList.h"

namespace {

using UKeys = std::vector<unsigned>;

// An unsigned-keyed node that can be told to refuse one key.
class Numbered : public TwuxNumericKey<unsigned> {
 public:
  // Zero means no key is refused, so key 0 itself can never be refused.
  unsigned refusedKey = 0;

 protected:
  bool setkey(unsigned k) override {
    // Refusal happens before the base setter runs, so a refused node keeps its old key.
    return (refusedKey == 0 || k != refusedKey) && TwuxNumericKey::setkey(k);
  }
};

using Funcs = TwuxAutoKeyList_base<Numbered>;
using Handle = TwuxAutoKeyListS<Numbered>;

// Owns the handle; funcs is borrowed from it and is valid only while handle lives.
struct AutoList {
  std::unique_ptr<Handle> handle;
  Funcs* funcs;

  explicit AutoList(unsigned firstKey = 1, int spacing = DefaultIndexCount)
      : handle(create_TwuxAutoKeyListS<Numbered>(nullptr, firstKey, spacing)),
        funcs(static_cast<Funcs*>(handle->ListFuncs())) {}
  AutoList(const AutoList&) = delete;
  AutoList& operator=(const AutoList&) = delete;
  // DeleteAll frees the nodes linked into the list before the handle is destroyed.
  ~AutoList() { handle->DeleteAll(); }

  // Each node is linked with the next free key; the returned pointers stay owned by the list.
  std::vector<Numbered*> Push(int n) {
    std::vector<Numbered*> nodes;
    for (int i = 0; i < n; ++i) {
      nodes.push_back(new Numbered());
      EXPECT_TRUE(handle->PushAuto(nodes.back()));
    }
    return nodes;
  }
  UKeys KeysInOrder() {
    UKeys keys;
    for (Numbered* n = handle->GetFirst(); n != nullptr; n = handle->GetNext(n))
      keys.push_back(n->getkey());
    return keys;
  }
};

TEST(AutoKeyList, NumbersFromTheFirstKey) {
  // First keys 0 and 100 count upward in the same way as 1, and get_NextKey reports the first key
  // before any push.
  for (unsigned first : {1u, 0u, 100u}) {
    AutoList list(first);
    EXPECT_EQ(list.funcs->get_NextKey(list.handle->GetOwner()), first);
    list.Push(3);
    EXPECT_EQ(list.KeysInOrder(), (UKeys{first, first + 1, first + 2}));
  }
}

TEST(AutoKeyList, DeletingOneKeepsTheKeysDense) {
  AutoList list;
  auto nodes = list.Push(3);
  // Deleting key 2 with false frees the node; the node keyed 3 shifts down to 2, so the list stays
  // dense and nodes[2] remains last.
  EXPECT_TRUE(list.handle->DeleteOne(2, false));
  EXPECT_EQ(list.KeysInOrder(), (UKeys{1, 2}));
  EXPECT_EQ(list.handle->GetLast(), nodes[2]);
  list.Push(1);
  EXPECT_EQ(list.KeysInOrder(), (UKeys{1, 2, 3}));
  // A missing key returns false and leaves the keys as they were.
  EXPECT_FALSE(list.handle->DeleteOne(9, false));
  EXPECT_EQ(list.KeysInOrder(), (UKeys{1, 2, 3}));
}

TEST(AutoKeyList, DeleteCountLeavesGapsThatNewKeysFill) {
  AutoList list;
  list.Push(4);
  // DeleteCount(2, 1) removes the third node by position and does not renumber, so key 3 becomes a
  // gap that get_NextKey reports.
  EXPECT_TRUE(list.handle->DeleteCount(2, 1));
  EXPECT_EQ(list.KeysInOrder(), (UKeys{1, 2, 4}));
  EXPECT_EQ(list.funcs->get_NextKey(list.handle->GetOwner()), 3u);
  list.Push(1);
  EXPECT_EQ(list.KeysInOrder(), (UKeys{1, 2, 3, 4}));
  // After the first two nodes go, keys 3 and 4 remain; three pushes take 1, 2 and then 5.
  EXPECT_TRUE(list.handle->DeleteCount(0, 2));
  EXPECT_EQ(list.funcs->FindUnusedKey(list.handle->GetOwner()), 1u);
  list.Push(3);
  EXPECT_EQ(list.KeysInOrder(), (UKeys{1, 2, 3, 4, 5}));
}

TEST(AutoKeyList, TheHandleRefusesKeysOfTheCallers) {
  AutoList list;
  list.Push(2);
  Numbered node;
  // A caller-chosen key is refused through the handle; the node stays unlinked and the count stays
  // 2.
  EXPECT_FALSE(list.handle->KeyIntoList(&node, 7, false));
  EXPECT_FALSE(node.inList());
  EXPECT_EQ(list.handle->GetCount(), 2u);
}

// The many-chain placement, which list managers and copies use, still
// forwards to the list functions; the next pushed key fills the gap.
TEST(AutoKeyList, ManyChainPlacementKeepsTheKeyGiven) {
  AutoList list;
  list.Push(2);
  auto* node = new Numbered();
  // Through the owner, key 7 is accepted as given. The next push still takes the lowest gap, 3,
  // not 8.
  EXPECT_TRUE(list.handle->KeyIntoListM(list.handle->GetOwner(), node, 7, false));
  EXPECT_EQ(list.KeysInOrder(), (UKeys{1, 2, 7}));
  list.Push(1);
  EXPECT_EQ(list.KeysInOrder(), (UKeys{1, 2, 3, 7}));
}

TEST(AutoKeyList, TakingANodeOutRenumbersTheRest) {
  // A spacing of 3 builds an index over the 50 nodes, so renumbering must also keep the index
  // sound.
  AutoList list(1, 3);
  auto nodes = list.Push(50);
  // With true the removed node is kept for the caller, which is why the test deletes nodes[9]
  // itself. Every later node shifts down one key, e.g. nodes[10] goes from 11 to 10.
  EXPECT_TRUE(list.handle->DeleteOne(10, true));
  EXPECT_FALSE(nodes[9]->inList());
  EXPECT_EQ(nodes[10]->getkey(), 10u);
  EXPECT_EQ(nodes[49]->getkey(), 49u);
  wuxtest::ExpectIndexSound<Numbered, unsigned>(list.funcs, list.handle->GetOwner());
  delete nodes[9];
}

TEST(AutoKeyList, ANodeRefusingItsNewKeyEndsTheRenumbering) {
  AutoList list;
  auto nodes = list.Push(6);
  // Deleting key 2 renumbers 3→2 and 4→3, then stops at nodes[4], which keeps key 5 and leaves key
  // 4 as the gap reported by get_NextKey.
  nodes[4]->refusedKey = 4;  // key 5 cannot become 4
  EXPECT_TRUE(list.handle->DeleteOne(2, false));
  EXPECT_EQ(list.KeysInOrder(), (UKeys{1, 2, 3, 5, 6}));
  // GetItem takes a zero-based position, so position 3 is nodes[4] even though its key is 5.
  EXPECT_EQ(list.handle->GetItem(3), nodes[4]);
  EXPECT_EQ(list.funcs->get_NextKey(list.handle->GetOwner()), 4u);
}

// Random deletions from an indexed auto-keyed list: the keys stay dense, the
// nodes keep their order and the index stays sound.
TEST(AutoKeyList, RandomDeletionsKeepKeysDenseAndTheIndexSound) {
  for (int spacing : {2, 4, DefaultIndexCount}) {
    AutoList list(1, spacing);
    std::vector<Numbered*> nodes = list.Push(400);
    std::mt19937 random(77u + spacing);
    for (int step = 0; step < 150; ++step) {
      // Keys are dense, so the key of a position is position + 1.
      const auto at = std::uniform_int_distribution<std::size_t>(0, nodes.size() - 1)(random);
      ASSERT_TRUE(list.handle->DeleteOne(static_cast<unsigned>(at + 1), false));
      nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(at));
      // A push on every fifth step makes the new node take the last key, count + 1.
      if (step % 5 == 0) {
        nodes.push_back(new Numbered());
        ASSERT_TRUE(list.handle->PushAuto(nodes.back()));
      }
      std::size_t i = 0;
      for (Numbered* n = list.handle->GetFirst(); n != nullptr; n = list.handle->GetNext(n), ++i) {
        ASSERT_EQ(n, nodes[i]) << "spacing " << spacing << " step " << step;
        // Both node order and the dense key must match the shadow vector at every position.
        ASSERT_EQ(n->getkey(), i + 1);
      }
      ASSERT_EQ(i, nodes.size());
      ASSERT_NO_FATAL_FAILURE(
          (wuxtest::ExpectIndexSound<Numbered, unsigned>(list.funcs, list.handle->GetOwner())));
    }
  }
}

// ---- Against the reference list functions ----------------------------------------

using UnreusedNode = wuxtest::Unreused<Numbered>;

// An auto-keyed list over list functions of class F, observed by a
// searching observer.
template <class F>
struct AutoSide {
  std::unique_ptr<Handle> handle;
  F* funcs;
  wuxtest::SearchingListObserver<Numbered, unsigned> observer;

  // Every side starts at key 1 with the given spacing, so both sides begin in the same state.
  explicit AutoSide(int spacing)
      : handle(new Handle(new F(nullptr, 1, spacing))),
        funcs(static_cast<F*>(handle->ListFuncs())),
        observer(handle.get()) {
    handle->AddListNotify(&observer);
    // When the observer searches, the index level, if one exists, is searched for the same key as
    // well.
    observer.alsoSearch = [this](const unsigned& key) {
      if (auto* index = funcs->Index()) index->SearchList(index->GetOwner(), key, nullptr, nullptr);
    };
  }
  AutoSide(const AutoSide&) = delete;
  AutoSide& operator=(const AutoSide&) = delete;
  // The observer is unregistered before the nodes are deleted, so DeleteAll sends it no
  // notifications.
  ~AutoSide() {
    handle->RemoveListNotify(&observer);
    handle->DeleteAll();
  }
  std::string State() { return wuxtest::IndexedListState(funcs); }
};

// Random pushes, deletions by key (renumbering) and by count, placements
// under a given key and refused keys on an auto-keyed list and on the
// reference: after every step both answer alike and show the same state on
// every level, and their observers saw the same.
TEST(AutoKeyList, EveryStepLeavesTheStateOfTheReference) {
  for (int spacing : {2, 3, DefaultIndexCount}) {
    // Declared before both sides, so Unreused nodes are freed only after both lists have been
    // destroyed.
    struct FreeNodes {
      ~FreeNodes() { UnreusedNode::FreeAll(); }
    } freeNodes;
    AutoSide<Funcs> list(spacing);
    AutoSide<wuxtest::RefAutoKeyList<Numbered>> reference(spacing);
    std::mt19937 random(4093u + static_cast<unsigned>(spacing));
    // Returns a value from 0 to n - 1; each call passes n ≥ 1, since below(count) runs only when
    // count > 0.
    auto below = [&](unsigned n) {
      return std::uniform_int_distribution<unsigned>(0, n - 1)(random);
    };
    // Runs the same operation on both sides and requires equal results.
    auto both = [&](auto op) {
      const auto a = op(list);
      const auto b = op(reference);
      EXPECT_EQ(a, b);
    };
    for (int step = 0; step < 1500; ++step) {
      const unsigned count = list.handle->GetCount();
      // Keys reach count + 2, so some searches and deletions miss.
      const unsigned key = below(count + 3);
      // Split out of 100: 45 pushes, 25 key deletions, 5 count deletions, 5 refusals, 5 given-key
      // placements and 15 searches. A refusal draw on an empty list falls through to placement.
      const unsigned what = below(100);
      if (what < 45) {
        both([&](auto& side) { return side.handle->PushAuto(new UnreusedNode()); });
      } else if (what < 70) {
        const bool keep = below(4) == 0;
        both([&](auto& side) {
          Numbered* node = nullptr;
          // The node is fetched before deletion because with keep the caller must free it.
          side.handle->SearchList(key, &node, nullptr);
          const bool gone = side.handle->DeleteOne(key, keep);
          if (gone && keep) delete node;
          return gone;
        });
      } else if (what < 75) {
        const unsigned start = below(count + 1);
        const unsigned n = below(3);
        both([&](auto& side) { return side.handle->DeleteCount(start, n); });
      } else if (what < 80 && count > 0) {
        const unsigned at = below(count);
        const unsigned refused = below(count + 2);
        // Refusal returns nothing to compare, so it is set directly at the same position on both
        // sides; a draw of 0 clears it.
        for (Handle* h : {list.handle.get(), reference.handle.get()})
          h->GetItem(at)->refusedKey = refused;
      } else if (what < 85) {
        const unsigned k = below(count + 10);
        both([&](auto& side) {
          auto* node = new UnreusedNode();
          const bool linked = side.handle->KeyIntoListM(side.handle->GetOwner(), node, k, false);
          if (!linked) delete node;
          return linked;
        });
      } else {
        both([&](auto& side) {
          Numbered* hit = nullptr;
          Numbered* prev = nullptr;
          const bool found = side.handle->SearchList(key, &hit, &prev);
          // Compares the found flag, the keys of the hit and of its predecessor (0 when absent)
          // and the search counter.
          return std::make_tuple(found, hit != nullptr ? hit->getkey() : 0u,
                                 prev != nullptr ? prev->getkey() : 0u, side.funcs->CountSearch());
        });
      }
      // State covers every level, so a difference in the index shows up even when the keys match.
      ASSERT_EQ(list.State(), reference.State()) << "spacing " << spacing << " step " << step;
      ASSERT_EQ(list.observer.seen, reference.observer.seen)
          << "spacing " << spacing << " step " << step;
    }
    // Proves that the random run grew an index and did not test the plain list alone.
    EXPECT_NE(list.funcs->Index(), nullptr);
  }
}

}  // namespace
