#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "WuxGISExport.h"

class TMessenger0;
class TwuxDb;

// New integer codes for a bulk writer: for one table, field and condition it
// reads the used codes once, then gives, code by code, what successive
// SqlUtils_GetNewCode calls would give while the caller inserts each code
// it is given into the rows the condition selects, before asking again.
// Nothing else may write those rows meanwhile. The condition is trusted
// code text only, as for SqlUtils_GetNewCode.
class WUXGIS_API TSqlCodeAllocator {
 public:
  // Raises TSqlError, reported through messenger, when the codes cannot be
  // read.
  TSqlCodeAllocator(TwuxDb* db, std::string table, std::string field, TMessenger0* messenger,
                    std::string condition);
  TSqlCodeAllocator(const TSqlCodeAllocator&) = delete;
  TSqlCodeAllocator& operator=(const TSqlCodeAllocator&) = delete;

  int NextCode(bool always_next);

 private:
  int GapCode();
  void LoadCodes();

  TwuxDb* db;
  TMessenger0* messenger;
  std::string fieldName;
  std::string from;
  std::int64_t count = 0;
  // The largest value as SQL orders values: none yet, a number that a new
  // code may pass, or a text or blob that stays the largest.
  enum class MaxKind { None, Number, Fixed } maxKind = MaxKind::None;
  double maxValue = 0.0;
  std::int64_t maxCode = 0;
  // The distinct positive codes read, in order, and those given since.
  bool loaded = false;
  std::vector<std::int64_t> used;
  std::unordered_set<std::int64_t> given;
  std::size_t usedAt = 0;
  std::int64_t firstFree = 1;
};
