#pragma once

#include <sqlite3.h>

#include <string>

#include "StoreReader.h"

namespace wuxtest {

// Stored values as StoreReader gives them, for comparing rows.
inline SqlValue Int(long long v) {
  SqlValue value;
  value.type = SQLITE_INTEGER;
  value.integer = v;
  value.real = static_cast<double>(v);
  value.text = std::to_string(v);
  return value;
}

// Equal to a stored real of the same value, whatever its text.
inline SqlValue Real(double v) {
  SqlValue value;
  value.type = SQLITE_FLOAT;
  value.real = v;
  value.integer = static_cast<long long>(v);
  return value;
}

inline SqlValue Text(const std::string& v) {
  SqlValue value;
  value.type = SQLITE_TEXT;
  value.text = v;
  return value;
}

inline SqlValue Blob(const std::string& bytes) {
  SqlValue value;
  value.type = SQLITE_BLOB;
  value.text = bytes;
  return value;
}

}  // namespace wuxtest
