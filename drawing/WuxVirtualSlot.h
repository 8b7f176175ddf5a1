#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Which function a virtual call on an object would reach, read from the
// object's virtual table without calling it. The drawing's fast paths use it
// to learn that an entity's class keeps the library's own steps (an
// application's class may override any of them) and so may be answered from
// its fields.
//
// It reads the tables as the Itanium C++ ABI lays them out (GCC and Clang on
// Linux): a pointer to a virtual member holds the byte offset of its slot,
// marked by a low bit (of the pointer on most targets, of the adjustment on
// ARM). Anywhere else, or for a member pointer not of that form, nothing is
// known, and the callers take their general path.
namespace wuxslot {

// An object's virtual table: the first word of a polymorphic object whose
// class has no virtual base.
using Table = const void* const*;

inline Table TableOf(const void* object) {
  Table table;
  std::memcpy(&table, object, sizeof table);
  return table;
}

// The entry of table at the slot of the virtual member; null when the slot
// cannot be read.
template <class Member>
const void* Entry(Table table, Member member) {
#if defined(__GNUC__) && !defined(_WIN32)
  struct Representation {
    std::intptr_t ptr;
    std::ptrdiff_t adj;
  };
  static_assert(sizeof(Member) == sizeof(Representation), "a member pointer of two words");
  Representation r;
  std::memcpy(&r, &member, sizeof r);
#if defined(__arm__) || defined(__aarch64__)
  if ((r.adj & 1) == 0 || (r.adj >> 1) != 0) return nullptr;
  const std::intptr_t offset = r.ptr;
#else
  if ((r.ptr & 1) == 0 || r.adj != 0) return nullptr;
  const std::intptr_t offset = r.ptr - 1;
#endif
  if (table == nullptr || offset < 0 || offset % static_cast<std::intptr_t>(sizeof(void*)) != 0) {
    return nullptr;
  }
  return table[offset / static_cast<std::intptr_t>(sizeof(void*))];
#else
  (void)table;
  (void)member;
  return nullptr;
#endif
}

// Both tables reach the same function at the member's slot (false when
// unknown).
template <class Member>
bool SameEntry(Table a, Table b, Member member) {
  const void* x = Entry(a, member);
  return x != nullptr && x == Entry(b, member);
}

}  // namespace wuxslot
