#pragma once

// The heap bytes in use, counted by every allocation of the program that
// includes this (once, in one file): operator new and delete replaced by
// malloc and free with the blocks' usable sizes added up.
#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

std::atomic<std::int64_t> heapInUse{0};

void* operator new(std::size_t size) {
  void* p = std::malloc(size != 0 ? size : 1);
  if (p == nullptr) throw std::bad_alloc();
  heapInUse += static_cast<std::int64_t>(malloc_usable_size(p));
  return p;
}

// Not inlined: the compiler would take the free of a block from operator
// new for a mismatch.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  heapInUse -= static_cast<std::int64_t>(malloc_usable_size(p));
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

// The aligned forms, for code that asks for aligned blocks.
void* operator new(std::size_t size, std::align_val_t align) {
  void* p = nullptr;
  const std::size_t alignment = static_cast<std::size_t>(align);
  if (posix_memalign(&p, alignment < sizeof(void*) ? sizeof(void*) : alignment,
                     size != 0 ? size : 1) != 0)
    throw std::bad_alloc();
  heapInUse += static_cast<std::int64_t>(malloc_usable_size(p));
  return p;
}

void operator delete(void* p, std::align_val_t) noexcept {
  operator delete(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  operator delete(p);
}
