/*
 * Checks WuxStrCode2ListS: which code an added item gets, how names and codes are looked up, and
 * how an item replaces another by name. OwnedList deletes every item it holds when a test ends.
 * Its Add helper deletes an item the list refuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "WuxStrCode2ListS.h"

namespace {

using CodeList = WuxStrCode2ListS<WuxStrCode2>;

// A list that deletes its items when the test ends.
struct OwnedList : CodeList {
  OwnedList(int minCode, WuxStrCode2* defaultItem) : CodeList(nullptr, minCode, defaultItem) {}
  ~OwnedList() override { DeleteAll(); }

  WuxStrCode2* Add(const std::string& name, int code) {
    auto* item = new WuxStrCode2();
    item->set_Code(code);
    // With false, an item whose name is already present is refused. The list keeps nothing, so the
    // item is deleted here.
    if (KeyIntoList(item, name, false)) return item;
    delete item;
    return nullptr;
  }
};

struct FreeCodeCase {
  int minCode;
  std::vector<int> codes;
  int expected;
};

void PrintTo(const FreeCodeCase& c, std::ostream* os) {
  *os << "minimum " << c.minCode << ", " << c.codes.size() << " codes";
}

class NamedCodeFreeCode : public ::testing::TestWithParam<FreeCodeCase> {};

// Adding with code -1, which is below every minimum used here, gets the same code that
// GetAvailableCode reported.
TEST_P(NamedCodeFreeCode, LowestFreeCodeAtOrAboveTheMinimum) {
  const FreeCodeCase& c = GetParam();
  OwnedList list(c.minCode, strcode2_default());
  int n = 0;
  for (int code : c.codes) ASSERT_NE(list.Add("item" + std::to_string(n++), code), nullptr);
  EXPECT_EQ(list.GetAvailableCode(), c.expected);
  WuxStrCode2* added = list.Add("new", -1);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Code(), c.expected);
}

// For example, minimum 16000 with 16000 and 16002 taken gives 16001. The {4,4} case shows
// duplicate codes are accepted and leave 0 free.
INSTANTIATE_TEST_SUITE_P(Codes, NamedCodeFreeCode,
                         ::testing::Values(FreeCodeCase{0, {}, 0}, FreeCodeCase{0, {0, 2}, 1},
                                           FreeCodeCase{0, {0, 1, 2}, 3}, FreeCodeCase{1, {}, 1},
                                           FreeCodeCase{1, {1, 2}, 3}, FreeCodeCase{1, {5, 9}, 1},
                                           FreeCodeCase{16000, {16000, 16002}, 16001},
                                           FreeCodeCase{0, {4, 4}, 0}));

TEST(NamedCodeList, CodesAtOrAboveTheMinimumAreKept) {
  OwnedList list(1, strcode2_default());
  EXPECT_EQ(list.Add("a", 7)->Code(), 7);
  EXPECT_EQ(list.Add("b", 1)->Code(), 1);
  // 0 is below the minimum of 1, so the item gets the lowest free code at or above it. With 1 and
  // 7 taken, that is 2.
  EXPECT_EQ(list.Add("c", 0)->Code(), 2);
  EXPECT_EQ(list.MinCode(), 1);
}

TEST(NamedCodeList, FindsByNameInAnyCaseElseTheDefaultItem) {
  WuxStrCode2 fallback;
  OwnedList list(0, &fallback);
  WuxStrCode2* item = list.Add("Dashed 10", 3);
  EXPECT_EQ(list.FindFromStr("DASHED 10"), item);
  EXPECT_EQ(list.FindFromStr("dashed 9"), &fallback);
  EXPECT_EQ(list.DefaultItem(), &fallback);
  // Names clash without regard to case, so a second "DASHED 10" is refused.
  EXPECT_EQ(list.Add("DASHED 10", 4), nullptr);
}

TEST(NamedCodeList, FindsTheFirstInNameOrderWithTheCode) {
  OwnedList list(0, strcode2_default());
  WuxStrCode2* later = list.Add("zeta", 5);
  WuxStrCode2* first = list.Add("alpha", 5);
  // "zeta" was added first, but the list is ordered by name, so "alpha" is found first.
  EXPECT_EQ(list.FindFromCode(5), first);
  EXPECT_NE(list.FindFromCode(5), later);
  EXPECT_EQ(list.FindFromCode(6), strcode2_default());
  EXPECT_EQ(list.FindFromCode(-1), strcode2_default());
}

TEST(NamedCodeList, ReplacingTakesTheNameOver) {
  OwnedList list(0, strcode2_default());
  list.Add("a", 0);
  list.Add("b", 1);
  auto* replacement = new WuxStrCode2();
  // With true, the new item takes the place of "a", so the count stays at 2. Its code was never
  // set, and it is given 2.
  ASSERT_TRUE(list.KeyIntoList(replacement, "A", true));
  EXPECT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(list.FindFromStr("a"), replacement);
  EXPECT_EQ(replacement->Code(), 2);
  auto* refused = new WuxStrCode2();
  // AddRec refuses a name that is already taken, and the caller still owns the item.
  EXPECT_FALSE(list.AddRec(refused, "b"));
  delete refused;
  EXPECT_EQ(list.GetCount(), 2u);
}

}  // namespace
