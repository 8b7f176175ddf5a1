#include "WuxBlockPool.h"

#include <cstdint>
#include <new>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Slabs are as large as they are aligned, so a block's slab is its address
// with the low bits cleared, and the map below can tell pool blocks from
// others by that address alone.
constexpr unsigned kSlabShift = 16;
constexpr std::size_t kSlabBytes = std::size_t{1} << kSlabShift;
constexpr std::align_val_t kSlabAlign{kSlabBytes};

// Which slab-sized stretches of the address space are slabs: one bit per
// stretch, in leaves of 2^16 bits under a root of 2^16 leaves, which covers
// addresses below 2^48. A slab above that is not used.
constexpr unsigned kLeafBits = 16;
constexpr unsigned kRootBits = 16;
constexpr unsigned kMappedBits = kSlabShift + kLeafBits + kRootBits;

struct SlabLeaf {
  std::uint64_t bits[(std::size_t{1} << kLeafBits) / 64] = {};
};

// Zero before any code runs; leaves are made as slabs need them and kept.
SlabLeaf* slabRoot[std::size_t{1} << kRootBits];

bool poolsEnabled = !kSanitized;

std::uintptr_t Address(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

std::size_t LeafIndex(std::uintptr_t a) {
  return (a >> kSlabShift) & ((std::size_t{1} << kLeafBits) - 1);
}

bool IsSlabBlock(const void* p) {
  const std::uintptr_t a = Address(p);
  if (a >> kMappedBits != 0) return false;
  const SlabLeaf* leaf = slabRoot[a >> (kSlabShift + kLeafBits)];
  if (leaf == nullptr) return false;
  const std::size_t i = LeafIndex(a);
  return (leaf->bits[i / 64] >> (i % 64) & 1) != 0;
}

// Marks or clears the slab at p; false when p lies beyond the map.
bool MarkSlab(const void* p, bool on) {
  const std::uintptr_t a = Address(p);
  if (a >> kMappedBits != 0) return false;
  SlabLeaf*& leaf = slabRoot[a >> (kSlabShift + kLeafBits)];
  if (leaf == nullptr) leaf = new SlabLeaf();
  const std::size_t i = LeafIndex(a);
  const std::uint64_t bit = std::uint64_t{1} << (i % 64);
  if (on) {
    leaf->bits[i / 64] |= bit;
  } else {
    leaf->bits[i / 64] &= ~bit;
  }
  return true;
}

}  // namespace

WuxBlockPool::WuxBlockPool(std::size_t size)
    : blockSize((size < sizeof(void*) ? sizeof(void*) : size + 15) / 16 * 16) {}

WuxBlockPool::~WuxBlockPool() {
  // Only a pool whose blocks have all come back gives its slabs up here;
  // the others stay for the blocks still in use.
  if (live != 0) return;
  for (void* slab : slabs) {
    MarkSlab(slab, false);
    ::operator delete(slab, kSlabAlign);
  }
}

void* WuxBlockPool::Allocate(std::size_t size) {
  if (size > blockSize || !poolsEnabled) return ::operator new(size);
  void* block = freeList;
  if (block != nullptr) {
    freeList = *static_cast<void**>(block);
  } else {
    if (carve == carveEnd && !NewSlab()) return ::operator new(size);
    block = carve;
    carve += blockSize;
  }
  ++live;
  return block;
}

void WuxBlockPool::Free(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (!IsSlabBlock(block)) {
    ::operator delete(block, size);
    return;
  }
  *static_cast<void**>(block) = freeList;
  freeList = block;
  if (--live == 0) ReleaseSlabs();
}

bool WuxBlockPool::Enabled() {
  return poolsEnabled;
}

void WuxBlockPool::set_Enabled(bool on) {
  poolsEnabled = on && !kSanitized;
}

bool WuxBlockPool::NewSlab() {
  slabs.reserve(slabs.size() + 1);
  void* slab = ::operator new(kSlabBytes, kSlabAlign);
  bool mapped = false;
  try {
    mapped = MarkSlab(slab, true);
  } catch (...) {
    ::operator delete(slab, kSlabAlign);
    throw;
  }
  if (!mapped) {
    ::operator delete(slab, kSlabAlign);
    return false;
  }
  slabs.push_back(slab);
  carve = static_cast<char*>(slab);
  carveEnd = carve + kSlabBytes / blockSize * blockSize;
  return true;
}

// Keeps the newest slab, emptied, so that a pool whose only object comes
// and goes does not take and give back a slab each time.
void WuxBlockPool::ReleaseSlabs() noexcept {
  void* kept = slabs.back();
  slabs.pop_back();
  for (void* slab : slabs) {
    MarkSlab(slab, false);
    ::operator delete(slab, kSlabAlign);
  }
  slabs.assign(1, kept);
  freeList = nullptr;
  carve = static_cast<char*>(kept);
  carveEnd = carve + kSlabBytes / blockSize * blockSize;
}
