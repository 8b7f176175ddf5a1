#pragma once

#include <cstdint>
#include <cstring>

// Inside the libraries only: which function a call of a virtual member would
// run on an object, so that a walk may leave out calls known to change
// nothing (the library's own empty hooks) or read what the library's own
// getter would give, while a class's own override is still called.

// The first word of a polymorphic object: objects of one class share it.
inline const void* ClassTable(const void* obj) {
  const void* table;
  std::memcpy(&table, obj, sizeof table);
  return table;
}

// A member function pointer as GCC and Clang lay it out on x86: a virtual
// member's ptr is 1 + the byte offset of its slot in the virtual table, adj
// the offset of the object part it is called on.
struct MemberFunctionRep {
  std::uintptr_t ptr;
  std::ptrdiff_t adj;

  template <class C, class M>
  explicit MemberFunctionRep(M C::*pmf) {
    static_assert(sizeof(pmf) == sizeof(MemberFunctionRep),
                  "a member function pointer is two words");
    std::memcpy(this, &pmf, sizeof *this);
  }
  bool Virtual() const { return (ptr & 1u) != 0; }
  // The slot's entry in table.
  const void* In(const void* table) const {
    const void* target;
    std::memcpy(&target, static_cast<const char*>(table) + ptr - 1, sizeof target);
    return target;
  }
};

// The function a call of the member pmf on obj runs; null where the layout
// above is not known.
template <class C, class M>
const void* CalledFunction(const C* obj, M C::*pmf) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  const MemberFunctionRep rep(pmf);
  if (!rep.Virtual()) return reinterpret_cast<const void*>(rep.ptr);
  return rep.In(ClassTable(reinterpret_cast<const char*>(obj) + rep.adj));
#else
  (void)obj;
  (void)pmf;
  return nullptr;
#endif
}

// The same for an object of class C whose virtual table is table
// (ClassTable of it); null also where pmf is called on another part of the
// object.
template <class C, class M>
const void* TableCalls(const void* table, M C::*pmf) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  const MemberFunctionRep rep(pmf);
  if (!rep.Virtual()) return reinterpret_cast<const void*>(rep.ptr);
  return rep.adj == 0 && table != nullptr ? rep.In(table) : nullptr;
#else
  (void)table;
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

// The same for two virtual tables.
template <class C, class M>
bool TablesCallSame(const void* table, const void* plain, M C::*pmf) {
  const void* f = TableCalls(table, pmf);
  return f != nullptr && f == TableCalls(plain, pmf);
}
