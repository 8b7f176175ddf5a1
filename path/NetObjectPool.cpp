#include "NetObjectPool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

#include "WuxBlockPool.h"
#include "WuxNeverDestroyed.h"

namespace {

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
  // Decided once, at the first network object: the common pooling switch,
  // which is off in a build with AddressSanitizer.
  const bool enabled = WuxBlockPool::Enabled();
  std::mutex lock;
  std::array<SizePool, kLargestPooled / kStep> bySize;
};

NetPools& Pools() {
  static WuxNeverDestroyed<NetPools> pools;
  return pools.get();
}

bool Pooled(NetPools& pools, std::size_t size) {
  return pools.enabled && size != 0 && size <= kLargestPooled;
}

std::size_t Rounded(std::size_t size) {
  return (size + kStep - 1) / kStep * kStep;
}

}  // namespace

void* NetObjectAllocate(std::size_t size) {
  NetPools& pools = Pools();
  if (!Pooled(pools, size)) return ::operator new(size);
  std::lock_guard<std::mutex> hold(pools.lock);
  return pools.bySize[Rounded(size) / kStep - 1].Allocate(Rounded(size));
}

void NetObjectFree(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  NetPools& pools = Pools();
  if (!Pooled(pools, size)) {
    ::operator delete(block);
    return;
  }
  std::lock_guard<std::mutex> hold(pools.lock);
  pools.bySize[Rounded(size) / kStep - 1].Free(block);
}
