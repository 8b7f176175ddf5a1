#pragma once

#include <cstddef>
#include <string>
#include <utility>

// The search for a key a list does not hold yet, for the lists that make a
// taken key unique by numbering it ("Park", "Park-1", "Park-2", ...).
//
// The search always ends: a list of n keys can refuse at most n of any
// n + 1 keys it tells apart, so n + 1 tries find a free one. Keys the list
// cannot tell apart would be refused forever: the lists compare keys as C
// strings, so a key holding a zero byte is its text up to that byte whatever
// is appended to it.
namespace wux {

// The first of candidate(0), candidate(1), ... that taken() refuses, into
// free; false, free left as it is, when all the tries candidates were
// taken.
template <class Candidate, class Taken>
bool FirstFreeKey(std::size_t tries, Candidate candidate, Taken taken, std::string& free) {
  for (std::size_t n = 0; n < tries; ++n) {
    std::string key = candidate(n);
    if (!taken(key)) {
      free = std::move(key);
      return true;
    }
  }
  return false;
}

// FirstFreeKey among key itself, then key followed by "-1", "-2", ...
template <class Taken>
bool FreeNumberedKey(const std::string& key, std::size_t tries, Taken taken, std::string& free) {
  return FirstFreeKey(
      tries, [&key](std::size_t n) { return n == 0 ? key : key + "-" + std::to_string(n); },
      std::move(taken), free);
}

}  // namespace wux
