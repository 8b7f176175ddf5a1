/*
 * Checks that WuxKeyText, 16 bytes in size, keeps any text whole through construction, copy, move
 * and assignment. The texts include empty ones, lengths on both sides of its in-place limit, long
 * ones and ones with zero bytes. A second test checks that a list of nodes keyed by such texts
 * keeps their keys, their order and their uniqueness.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "TwuxKeys.h"
#include "TwuxList_base.h"
#include "WuxKeyText.h"

namespace {

// Texts on both sides of the in-place limit, with zero bytes inside.
std::vector<std::string> Texts() {
  // Fifteen zero bytes test that the held size, not the first zero byte, marks where a text ends.
  return {"",
          "a",
          "L765432",
          std::string(14, 'x'),
          std::string(15, 'y'),
          std::string(16, 'z'),
          std::string(300, 'w'),
          std::string("a\0b", 3),
          std::string("sixteen\0bytes..!", 16),
          std::string(15, '\0')};
}

// memcmp compares past any embedded zero byte, and the last check keeps c_str usable as a C
// string.
void ExpectHolds(const WuxKeyText& t, const std::string& text) {
  EXPECT_EQ(t.size(), text.size());
  EXPECT_EQ(t.str(), text);
  EXPECT_EQ(std::memcmp(t.c_str(), text.data(), text.size()), 0);
  EXPECT_EQ(t.c_str()[text.size()], '\0') << "no terminating zero byte";
}

TEST(WuxKeyText, KeepsEveryTextWholeThroughCopiesAndMoves) {
  EXPECT_EQ(sizeof(WuxKeyText), 16u);
  ExpectHolds(WuxKeyText(), "");
  for (const std::string& text : Texts()) {
    SCOPED_TRACE(text.size());
    const WuxKeyText t(text);
    ExpectHolds(t, text);
    WuxKeyText copy(t);
    ExpectHolds(copy, text);
    WuxKeyText moved(std::move(copy));
    ExpectHolds(moved, text);
    ExpectHolds(copy, "");  // a moved-from text is empty
    // Assignment over every other length, and onto itself.
    for (const std::string& other : Texts()) {
      WuxKeyText target(other);
      target = t;
      ExpectHolds(target, text);
      WuxKeyText source(other);
      target = std::move(source);
      ExpectHolds(target, other);
    }
    WuxKeyText self(text);
    const WuxKeyText& alias = self;
    self = alias;
    ExpectHolds(self, text);
  }
}

// Nodes keyed by those texts answer as the texts do; a list orders them
// case-insensitively in natural order whatever their length.
TEST(WuxKeyText, TextKeyedNodesKeepTheirKeysAndOrder) {
  TwuxList_base<TwuxStdStrKey_nocase, std::string> funcs(nullptr);
  auto* owner = funcs.GetOwner();
  const std::vector<std::string> keys = {
      "Road 10", "road 9", std::string(40, 'r'), "R", "road 100 long name", "Road 11"};
  for (const std::string& key : keys) {
    auto* node = new TwuxStdStrKey_nocase();
    ASSERT_TRUE(funcs.KeyIntoList(owner, node, key, false)) << key;
  }
  auto* again = new TwuxStdStrKey_nocase();
  // A key that differs only in letter case is rejected and the node stays with the caller, so the
  // test deletes it itself.
  EXPECT_FALSE(funcs.KeyIntoList(owner, again, "ROAD 100 LONG NAME", false));
  delete again;
  std::vector<std::string> order;
  for (auto* n = funcs.GetFirst(owner); n != nullptr; n = funcs.GetNext(n))
    order.push_back(n->getkey());
  // Numbers inside keys compare by value, so 9, 10, 11 and 100 follow in that order. "road" sorts
  // before the run of 'r' because 'o' comes before 'r'.
  EXPECT_EQ(order, (std::vector<std::string>{"R", "road 9", "Road 10", "Road 11",
                                             "road 100 long name", std::string(40, 'r')}));
  EXPECT_TRUE(funcs.DeleteAll(owner));
}

}  // namespace
