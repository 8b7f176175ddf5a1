#pragma once

#include <cstddef>
#include <cstdint>

// Starts loading the line bytes after object into the cache, for a walk
// about to read it: a hint that reads and changes nothing, so the address
// may lie anywhere, null included (it is computed as a number, not as a
// pointer into the object).
inline void WuxPrefetch(const void* object, std::size_t bytes = 0) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(
      reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(object) + bytes));
#else
  (void)object;
  (void)bytes;
#endif
}
