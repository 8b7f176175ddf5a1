#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// The text of a text-keyed list node, in 16 bytes: up to 15 bytes in place,
// a longer text on the heap. Networks and point groups hold millions of
// nodes with short IDs, where a std::string would take twice the room. The
// text is kept with its size, so zero bytes inside it stay, and always ends
// in a zero byte, for the comparisons that read it as a C string.
class WuxKeyText {
 public:
  WuxKeyText() noexcept { SetInPlace(0); }
  explicit WuxKeyText(const std::string& text) { Assign(text.data(), text.size()); }
  WuxKeyText(const WuxKeyText& other) { Assign(other.c_str(), other.size()); }
  WuxKeyText(WuxKeyText&& other) noexcept {
    std::memcpy(bytes, other.bytes, sizeof bytes);
    other.SetInPlace(0);
  }
  WuxKeyText& operator=(const WuxKeyText& other) {
    if (this != &other) {
      WuxKeyText copy(other);
      Swap(copy);
    }
    return *this;
  }
  WuxKeyText& operator=(WuxKeyText&& other) noexcept {
    Swap(other);
    return *this;
  }
  ~WuxKeyText() { Release(); }

  const char* c_str() const { return OnHeap() ? HeapText() : bytes; }
  std::size_t size() const {
    if (!OnHeap()) return kInPlace - static_cast<unsigned char>(bytes[kLast]);
    std::size_t n;
    std::memcpy(&n, HeapBlock(), sizeof n);
    return n;
  }
  std::string str() const { return std::string(c_str(), size()); }

 private:
  // Up to kInPlace bytes stand in place; the last byte holds kInPlace less
  // the size, so a text of kInPlace bytes ends on it as on its zero byte. A
  // longer text: the first bytes point to a block of its size, its bytes
  // and a zero byte; the last byte holds kHeap.
  static constexpr std::size_t kLast = 15;
  static constexpr std::size_t kInPlace = 15;
  static constexpr unsigned char kHeap = 0x80;

  bool OnHeap() const { return static_cast<unsigned char>(bytes[kLast]) == kHeap; }
  char* HeapBlock() const {
    char* block;
    std::memcpy(&block, bytes, sizeof block);
    return block;
  }
  const char* HeapText() const { return HeapBlock() + sizeof(std::size_t); }
  void SetInPlace(std::size_t n) {
    bytes[n] = '\0';
    bytes[kLast] = static_cast<char>(kInPlace - n);
  }
  void Assign(const char* text, std::size_t n) {
    if (n <= kInPlace) {
      std::memcpy(bytes, text, n);
      SetInPlace(n);
      return;
    }
    char* block = new char[sizeof n + n + 1];
    std::memcpy(block, &n, sizeof n);
    std::memcpy(block + sizeof n, text, n);
    block[sizeof n + n] = '\0';
    std::memcpy(bytes, &block, sizeof block);
    bytes[kLast] = static_cast<char>(kHeap);
  }
  void Release() {
    if (OnHeap()) delete[] HeapBlock();
  }
  void Swap(WuxKeyText& other) noexcept {
    char held[sizeof bytes];
    std::memcpy(held, bytes, sizeof bytes);
    std::memcpy(bytes, other.bytes, sizeof bytes);
    std::memcpy(other.bytes, held, sizeof bytes);
  }

  alignas(8) char bytes[16];
};
