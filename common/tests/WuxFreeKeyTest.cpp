#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "AlphanumComp.h"
#include "WuxFreeKey.h"

namespace {

// Keys as a text-keyed list holds them: one key where the list's order
// finds no difference (letter case, blanks before the text, anything after
// a zero byte). Counts the lookups.
class HeldKeys {
 public:
  explicit HeldKeys(std::vector<std::string> keys) : keys(std::move(keys)) {}

  bool Taken(const std::string& key) {
    ++lookups;
    for (const std::string& held : keys) {
      if (alphanumcomp_nocase(held.c_str(), key.c_str()) == 0) return true;
    }
    return false;
  }
  std::size_t Tries() const { return keys.size() + 1; }

  std::vector<std::string> keys;
  std::size_t lookups = 0;
};

TEST(WuxFreeKey, NumbersATakenKeyPastEveryTakenNumber) {
  HeldKeys held({"park-2", "Park", "PARK-1", " park-3", "lake"});
  std::string free;
  ASSERT_TRUE(wux::FreeNumberedKey(
      "Park", held.Tries(), [&held](const std::string& k) { return held.Taken(k); }, free));
  EXPECT_EQ(free, "Park-4");

  ASSERT_TRUE(wux::FreeNumberedKey(
      "pond", held.Tries(), [&held](const std::string& k) { return held.Taken(k); }, free));
  EXPECT_EQ(free, "pond");
}

// Every numbered form of a key holding a zero byte is its text up to the
// byte: the search ends after its tries, the key left as it was.
TEST(WuxFreeKey, GivesUpAfterItsTriesWhenNoKeyCanBeFree) {
  HeldKeys held({"7", "8", "9"});
  std::string free = "unchanged";
  EXPECT_FALSE(wux::FreeNumberedKey(
      std::string("7\0a", 3), held.Tries(), [&held](const std::string& k) { return held.Taken(k); },
      free));
  EXPECT_EQ(free, "unchanged");
  EXPECT_EQ(held.lookups, held.Tries());
}

TEST(WuxFreeKey, TakesTheCandidatesInOrder) {
  HeldKeys held({"A", "A2"});
  std::string free;
  ASSERT_TRUE(wux::FirstFreeKey(
      held.Tries(), [](std::size_t n) { return n == 0 ? "A" : "A" + std::to_string(n + 1); },
      [&held](const std::string& k) { return held.Taken(k); }, free));
  EXPECT_EQ(free, "A3");
  EXPECT_EQ(held.lookups, 3u);
}

}  // namespace
