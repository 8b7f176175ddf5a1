#pragma once

#include <new>
#include <utility>

// Storage for a process-wide object that is built on first use and never
// destroyed. Used as a function-local static, it gives an object that other
// process-wide objects may still use while the process ends, whatever order
// the libraries' exit handlers run in.
template <class T>
class WuxNeverDestroyed {
 public:
  template <class... Args>
  explicit WuxNeverDestroyed(Args&&... args) {
    new (storage) T(std::forward<Args>(args)...);
  }
  WuxNeverDestroyed(const WuxNeverDestroyed&) = delete;
  WuxNeverDestroyed& operator=(const WuxNeverDestroyed&) = delete;

  T& get() { return *std::launder(reinterpret_cast<T*>(storage)); }

 private:
  alignas(T) unsigned char storage[sizeof(T)];
};
