#pragma once

#include <cstdint>
#include <cstring>

// Inside the library only: which function a call of a virtual member would
// run on an object, so that a walk may leave out calls known to change
// nothing (the library's own empty hooks) or read what the library's own
// getter would give, while a class's own override is still called.

// The function a call of the member pmf on obj runs, by the layout of
// member pointers and virtual tables GCC and Clang use on x86; null where
// that layout is not known.
template <class C, class M>
const void* CalledFunction(const C* obj, M C::*pmf) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  struct Rep {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
  };
  static_assert(sizeof(pmf) == sizeof(Rep), "a member function pointer is two words");
  Rep rep;
  std::memcpy(&rep, &pmf, sizeof rep);
  if ((rep.ptr & 1u) == 0) return reinterpret_cast<const void*>(rep.ptr);
  const char* self = reinterpret_cast<const char*>(obj) + rep.adj;
  const char* table;
  std::memcpy(&table, self, sizeof table);
  const void* target;
  std::memcpy(&target, table + rep.ptr - 1, sizeof target);
  return target;
#else
  (void)obj;
  (void)pmf;
  return nullptr;
#endif
}

// Whether a call of pmf runs the same function on obj as on plain; false
// where that cannot be told.
template <class C, class M>
bool CallsSame(const C* obj, const C* plain, M C::*pmf) {
  const void* f = CalledFunction(obj, pmf);
  return f != nullptr && f == CalledFunction(plain, pmf);
}

// The first word of a polymorphic object: objects of one class share it.
inline const void* ClassTable(const void* obj) {
  const void* table;
  std::memcpy(&table, obj, sizeof table);
  return table;
}
