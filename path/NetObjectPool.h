#pragma once

#include <cstddef>

// Inside the library only: storage for network nodes, links and link-end
// connections of any class derived from the library's, from pools of equal
// blocks by size in steps of 8 bytes, carved from large chunks. A road
// network holds millions of these small objects; the global heap would add
// a header to each and round it up to 16 bytes. Sizes above a few hundred
// bytes go to the global heap, and so does everything while the common
// pooling switch (WuxBlockPool::Enabled, off in a build with
// AddressSanitizer) was off at the first network object. The pools take a
// lock: networks on different threads stay independent.
void* NetObjectAllocate(std::size_t size);
// Gives back storage from NetObjectAllocate, of the size asked for then.
void NetObjectFree(void* block, std::size_t size) noexcept;
