#include "WuxBlockPool.h"

#include <algorithm>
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

// Slabs are plain heap blocks of 64 KiB, not aligned to their size: an
// aligned one would cost the C library nearly twice its size. A slab so
// overlaps at most two 64 KiB stretches of the address space, the start of
// the stretch after the one it begins in and the end of its own.
constexpr unsigned kStretchShift = 16;
constexpr std::size_t kSlabBytes = std::size_t{1} << kStretchShift;
constexpr std::uintptr_t kOffsetMask = kSlabBytes - 1;

// Offsets within a stretch are kept in units of 16 bytes, the alignment of
// every heap block.
constexpr unsigned kUnitShift = 4;

// What of one stretch slabs cover: [0, tail) belongs to a slab that began
// in the stretch before, [head - 1, end) to one that begins here (head 0:
// none). Slabs never overlap, so one stretch holds at most these two.
struct Stretch {
  std::uint16_t tail;
  std::uint16_t head;
};

// The stretches, in leaves of 2^14 under a root of 2^18 leaves, which
// covers addresses below 2^48. A slab reaching above that is not used.
constexpr unsigned kLeafBits = 14;
constexpr unsigned kRootBits = 18;
constexpr unsigned kMappedBits = kStretchShift + kLeafBits + kRootBits;

struct StretchLeaf {
  Stretch stretches[std::size_t{1} << kLeafBits] = {};
};

// Zero before any code runs; leaves are made as slabs need them and kept.
StretchLeaf* stretchRoot[std::size_t{1} << kRootBits];

bool poolsEnabled = !kSanitized;

std::uintptr_t Address(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

Stretch* Find(std::uintptr_t index) {
  StretchLeaf* leaf = stretchRoot[index >> kLeafBits];
  if (leaf == nullptr) return nullptr;
  return &leaf->stretches[index & ((std::size_t{1} << kLeafBits) - 1)];
}

Stretch& Make(std::uintptr_t index) {
  StretchLeaf*& leaf = stretchRoot[index >> kLeafBits];
  if (leaf == nullptr) leaf = new StretchLeaf();
  return leaf->stretches[index & ((std::size_t{1} << kLeafBits) - 1)];
}

bool IsSlabBlock(const void* p) {
  const std::uintptr_t a = Address(p);
  if (a >> kMappedBits != 0) return false;
  const Stretch* s = Find(a >> kStretchShift);
  if (s == nullptr) return false;
  const std::uintptr_t unit = (a & kOffsetMask) >> kUnitShift;
  return unit < s->tail || (s->head != 0 && unit >= s->head - 1U);
}

// Records the slab at p (false when it reaches beyond the map); both
// stretches' leaves are made before either is written.
bool MarkSlab(const void* p) {
  const std::uintptr_t a = Address(p);
  if ((a + kSlabBytes - 1) >> kMappedBits != 0) return false;
  const std::uintptr_t index = a >> kStretchShift;
  const auto unit = static_cast<std::uint16_t>((a & kOffsetMask) >> kUnitShift);
  Stretch& first = Make(index);
  if (unit != 0) Make(index + 1).tail = unit;
  first.head = static_cast<std::uint16_t>(unit + 1);
  return true;
}

void UnmarkSlab(const void* p) noexcept {
  const std::uintptr_t a = Address(p);
  const std::uintptr_t index = a >> kStretchShift;
  Find(index)->head = 0;
  if ((a & kOffsetMask) != 0) Find(index + 1)->tail = 0;
}

void DeleteSlab(void* slab) noexcept {
  UnmarkSlab(slab);
  ::operator delete(slab, kSlabBytes);
}

}  // namespace

// A class's size is a multiple of its alignment, so blocks of that size laid
// end to end in a slab (itself aligned for any object) stay aligned for it;
// rounding up to a pointer's size only makes room for the free list's link.
WuxBlockPool::WuxBlockPool(std::size_t size)
    : blockSize((std::max(size, sizeof(void*)) + sizeof(void*) - 1) / sizeof(void*) *
                sizeof(void*)) {}

WuxBlockPool::~WuxBlockPool() {
  // Only a pool whose blocks have all come back gives its slabs up here;
  // the others stay for the blocks still in use.
  if (live != 0) return;
  for (void* slab : slabs) DeleteSlab(slab);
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

bool WuxBlockPool::IsPoolBlock(const void* block) {
  return block != nullptr && IsSlabBlock(block);
}

bool WuxBlockPool::NewSlab() {
  slabs.reserve(slabs.size() + 1);
  void* slab = ::operator new(kSlabBytes);
  bool mapped = false;
  try {
    mapped = MarkSlab(slab);
  } catch (...) {
    ::operator delete(slab, kSlabBytes);
    throw;
  }
  if (!mapped) {
    ::operator delete(slab, kSlabBytes);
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
  for (void* slab : slabs) DeleteSlab(slab);
  slabs.assign(1, kept);
  freeList = nullptr;
  carve = static_cast<char*>(kept);
  carveEnd = carve + kSlabBytes / blockSize * blockSize;
}
