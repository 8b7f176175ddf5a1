#pragma once

// What the C library holds for the process, as a user's process sees its
// memory: heap bytes in use plus mapped blocks (mallinfo2).
#include <malloc.h>

#include <cstdint>

inline std::int64_t HeapHeld() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}
