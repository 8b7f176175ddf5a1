#pragma once

#include <cstring>

// The virtual table an object of a polymorphic class points to, read from
// its first word. Two objects that show the same table are of the same
// class. One class may still show different tables where its table was
// emitted into more than one module, so tables that differ prove nothing:
// a check on them may only send an object down the general path.
inline const void* WuxTableOf(const void* object) {
  const void* table;
  std::memcpy(&table, object, sizeof table);
  return table;
}
