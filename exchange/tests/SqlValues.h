/*
 * Builds expected column values in the form the store reader gives them: an integer also carries
 * its real and decimal text forms, while text and blob set only the type and text.
 */
#pragma once

#include <sqlite3.h>

#include <string>

#include "StoreReader.h"

namespace wuxvalues {

// Expected column values as the store reader gives them.
inline wuxtest::SqlValue Int(long long v) {
  wuxtest::SqlValue value;
  value.type = SQLITE_INTEGER;
  value.integer = v;
  value.real = static_cast<double>(v);
  value.text = std::to_string(v);
  return value;
}

inline wuxtest::SqlValue Text(const std::string& v) {
  wuxtest::SqlValue value;
  value.type = SQLITE_TEXT;
  value.text = v;
  return value;
}

inline wuxtest::SqlValue Blob(const std::string& bytes) {
  wuxtest::SqlValue value;
  value.type = SQLITE_BLOB;
  // The blob's bytes are kept in the text field, as text is.
  value.text = bytes;
  return value;
}

}  // namespace wuxvalues
