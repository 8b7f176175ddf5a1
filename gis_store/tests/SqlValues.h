#pragma once

#include <sqlite3.h>

#include <string>

#include "StoreReader.h"

namespace gistest {

// Stored values as the reader gives them, for comparing rows.
inline wuxtest::SqlValue Int(long long v) {
  wuxtest::SqlValue value;
  value.type = SQLITE_INTEGER;
  value.integer = v;
  value.real = static_cast<double>(v);
  value.text = std::to_string(v);
  return value;
}

// Equal to a stored real of the same value, whatever its text.
inline wuxtest::SqlValue Real(double v) {
  wuxtest::SqlValue value;
  value.type = SQLITE_FLOAT;
  value.real = v;
  value.integer = static_cast<long long>(v);
  return value;
}

inline wuxtest::SqlValue Text(const std::string& v) {
  wuxtest::SqlValue value;
  value.type = SQLITE_TEXT;
  value.text = v;
  return value;
}

}  // namespace gistest
