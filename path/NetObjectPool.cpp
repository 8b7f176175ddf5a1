#include "NetObjectPool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

#include "WuxNeverDestroyed.h"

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

constexpr std::size_t kStep = 8;
constexpr std::size_t kLargestPooled = 512;
constexpr std::size_t kChunkBytes = std::size_t{1} << 18;

// Blocks of one size, carved from chunks of the global heap. Every block
// of that size comes from here, so any block given back is one of them.
// When the last one comes back, the chunks go back to the heap but one.
class SizePool {
 public:
  SizePool() = default;
  SizePool(const SizePool&) = delete;
  SizePool& operator=(const SizePool&) = delete;

  void* Allocate(std::size_t blockSize) {
    void* block = freeList;
    if (block != nullptr) {
      freeList = *static_cast<void**>(block);
    } else {
      if (carveEnd - carve < static_cast<std::ptrdiff_t>(blockSize)) NewChunk();
      block = carve;
      carve += blockSize;
    }
    ++live;
    return block;
  }

  void Free(void* block) noexcept {
    *static_cast<void**>(block) = freeList;
    freeList = block;
    if (--live == 0) ReleaseChunks();
  }

 private:
  void NewChunk() {
    chunks.reserve(chunks.size() + 1);
    chunks.push_back(::operator new(kChunkBytes));
    carve = static_cast<char*>(chunks.back());
    carveEnd = carve + kChunkBytes;
  }

  void ReleaseChunks() noexcept {
    for (std::size_t k = 0; k + 1 < chunks.size(); ++k) ::operator delete(chunks[k]);
    chunks.erase(chunks.begin(), chunks.end() - 1);
    freeList = nullptr;
    carve = static_cast<char*>(chunks.back());
    carveEnd = carve + kChunkBytes;
  }

  // Blocks given back, each holding the address of the next.
  void* freeList = nullptr;
  // The unused rest of the newest chunk.
  char* carve = nullptr;
  char* carveEnd = nullptr;
  std::size_t live = 0;
  std::vector<void*> chunks;
};

// The pools outlive every object, as nodes may be deleted while the process
// ends.
struct NetPools {
  std::mutex lock;
  std::array<SizePool, kLargestPooled / kStep> bySize;
};

NetPools& Pools() {
  static WuxNeverDestroyed<NetPools> pools;
  return pools.get();
}

bool Pooled(std::size_t size) {
  return !kSanitized && size != 0 && size <= kLargestPooled;
}

std::size_t Rounded(std::size_t size) {
  return (size + kStep - 1) / kStep * kStep;
}

}  // namespace

void* NetObjectAllocate(std::size_t size) {
  if (!Pooled(size)) return ::operator new(size);
  NetPools& pools = Pools();
  std::lock_guard<std::mutex> hold(pools.lock);
  return pools.bySize[Rounded(size) / kStep - 1].Allocate(Rounded(size));
}

void NetObjectFree(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (!Pooled(size)) {
    ::operator delete(block);
    return;
  }
  NetPools& pools = Pools();
  std::lock_guard<std::mutex> hold(pools.lock);
  pools.bySize[Rounded(size) / kStep - 1].Free(block);
}
