#pragma once

#include <cstddef>
#include <vector>

#include "WuxCommonExport.h"

// A pool of equal blocks for one class of small objects (points, vertices,
// their list nodes), so that the objects of one poly-line lie close together
// however aged the heap is. The blocks are carved from slabs of 64 KiB, plain
// heap blocks that lose nothing to alignment, and the ones given back are
// kept on a free list for the next allocation. When the last block of a pool
// comes back, its slabs go back to the heap but one.
//
// A request larger than the pool's block (an object of a derived class with
// fields of its own) and every request while pooling is switched off are
// served by the global operator new; Free tells the blocks apart by where
// they lie, so blocks made either way may be freed at any time.
//
// Traps: the pools are process-wide and take no lock: like the geometry
// objects themselves, pooled objects are made and deleted by one thread at
// a time. Built with AddressSanitizer, every block comes from the global
// heap, so that the sanitizer sees each one.
class WUXCOMMON_API WuxBlockPool {
 public:
  // Blocks of blockSize bytes, rounded up to a multiple of a pointer's size.
  explicit WuxBlockPool(std::size_t blockSize);
  WuxBlockPool(const WuxBlockPool&) = delete;
  WuxBlockPool& operator=(const WuxBlockPool&) = delete;
  ~WuxBlockPool();

  // Storage for an object of size bytes.
  void* Allocate(std::size_t size);
  // Gives back storage from Allocate, of the size asked for then.
  void Free(void* block, std::size_t size) noexcept;

  // Whether new blocks come from the pools: on at start, never in a build
  // with AddressSanitizer. Read only when a block is allocated. Switching it
  // is meant for measuring the pools against the global heap.
  static bool Enabled();
  static void set_Enabled(bool on);

  // Whether block lies in a slab of any pool, rather than having come from
  // the global operator new.
  static bool IsPoolBlock(const void* block);

 private:
  bool NewSlab();
  void ReleaseSlabs() noexcept;

  std::size_t blockSize;
  // Blocks given back, each holding the address of the next.
  void* freeList = nullptr;
  // The unused rest of the newest slab.
  char* carve = nullptr;
  char* carveEnd = nullptr;
  std::size_t live = 0;
  std::vector<void*> slabs;
};
