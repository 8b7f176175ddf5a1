#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "TwuxList_baseI.h"

namespace wuxtest {

// The tail count an indexed list reports on the first line of WriteList.
template <class T, class K>
int TailCountOf(TwuxList_baseI<T, K>* funcs) {
  const std::string text = funcs->WriteList();
  const auto comma = text.find(", ");
  return comma == std::string::npos ? -1 : std::atoi(text.c_str() + comma + 2);
}

// Checks an indexed list and every index level above it against a walk of
// the chains: head, tail and count agree; every record's run has the count it
// claims and ends at its root; runs plus tail make the count; totals are the
// data records under each record; a record's key text is its data node's.
template <class T, class K>
void ExpectIndexSound(TwuxList_baseI<T, K>* funcs, TwuxOwner<T>* owner) {
  std::vector<T*> nodes;
  for (T* n = funcs->GetFirst(owner); n != nullptr; n = funcs->GetNext(n)) nodes.push_back(n);
  ASSERT_EQ(nodes.size(), funcs->GetCount(owner)) << "level " << funcs->Level();
  ASSERT_EQ(funcs->GetLast(owner), nodes.empty() ? nullptr : nodes.back());
  const int tail = TailCountOf(funcs);

  auto* index = funcs->Index();
  if (index == nullptr) {
    EXPECT_EQ(tail, static_cast<int>(nodes.size())) << "level " << funcs->Level();
    return;
  }
  auto* indexOwner = index->GetOwner();
  std::size_t pos = 0;
  for (auto* rec = index->GetFirst(indexOwner); rec != nullptr; rec = index->GetNext(rec)) {
    const int run = rec->NumRecs(0);
    ASSERT_GE(run, 1) << "level " << rec->Level();
    ASSERT_LE(pos + run, nodes.size()) << "level " << rec->Level();
    int total = 0;
    for (std::size_t i = pos; i < pos + run; ++i) {
      if constexpr (std::is_base_of_v<TIndexObj<K>, T>) {
        total += nodes[i]->totalRecs(0);
      } else {
        total += 1;
      }
    }
    pos += run;
    ASSERT_EQ(rec->get_Root(), nodes[pos - 1]) << "level " << rec->Level();
    EXPECT_EQ(rec->totalRecs(0), total) << "level " << rec->Level();
    EXPECT_EQ(rec->Level(), funcs->Level() + 1);
    EXPECT_EQ(rec->keytostr(), rec->Level0()->keytostr());
  }
  EXPECT_EQ(pos + tail, nodes.size()) << "level " << funcs->Level();
  ExpectIndexSound(index, indexOwner);
}

// Everything an indexed list shows of itself, as text that two lists run on
// the same operations can be compared by: its picture (WriteList), the keys
// of its chain, and for the list and each index level the last search's
// count and the positions of its current and previous nodes (-1: none).
template <class L>
std::string IndexedListState(L* funcs) {
  auto* owner = funcs->GetOwner();
  auto position = [&](auto* node) {
    return node != nullptr ? std::to_string(funcs->GetPosition(owner, node)) : std::string("-1");
  };
  std::string text;
  if (funcs->Level() == 0) {
    text = funcs->WriteList() + "keys:";
    for (auto* n = funcs->GetFirst(owner); n != nullptr; n = funcs->GetNext(n))
      text += " " + n->keytostr();
    text += "\n";
  }
  text += "level " + std::to_string(funcs->Level()) +
          " search: " + std::to_string(funcs->CountSearch()) + ", at " +
          position(funcs->CurrSearchPtr()) + ", after " + position(funcs->PrevSearchPtr()) + "\n";
  if (funcs->Index() != nullptr) text += IndexedListState(funcs->Index());
  return text;
}

}  // namespace wuxtest
