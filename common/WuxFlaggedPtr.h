#pragma once

#include <cstdint>

// A pointer and a flag in one word: the flag rides in the pointer's lowest
// bit, which the alignment of what it points to keeps clear. Both start
// null and false.
template <class T>
class WuxFlaggedPtr {
 public:
  T* get() const { return reinterpret_cast<T*>(bits & ~kFlag); }
  void set(T* p) { bits = reinterpret_cast<std::uintptr_t>(p) | (bits & kFlag); }
  bool flag() const { return (bits & kFlag) != 0; }
  void set_flag(bool on) { bits = (bits & ~kFlag) | (on ? kFlag : 0); }

 private:
  static constexpr std::uintptr_t kFlag = 1;

  std::uintptr_t bits = 0;
};
