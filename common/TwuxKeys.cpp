/*
 * Implements the comparisons of the key classes that are not templates. Each keycomp2 answers
 * kcGreater, kcSmaller or kcEqual, and that answer sets how a list orders nodes of its class. The
 * text comparisons call strcmp or the natural-order helpers with their arguments swapped, then map
 * the result back. The file also holds the named-code accessors and the shared default named-code
 * item.
 */
#include "TwuxKeys.h"

#include <cstdint>
#include <cstring>

#include "AlphanumComp.h"
#include "WuxNeverDestroyed.h"

namespace {

// Turns "where a goes against b" (1 before, 2 after) into the keycomp_result
// of (b, a): the callers pass their arguments swapped.
keycomp_result FromPlacement(int placement) {
  switch (placement) {
    case 1:
      return kcGreater;
    case 2:
      return kcSmaller;
    default:
      return kcEqual;
  }
}

keycomp_result CompareNoCase(const char* a, const char* b) {
  return FromPlacement(alphanumcomp_nocase(b, a));
}

}  // namespace

keycomp_result TwuxNoKey::keycomp2(TwuxNoKey*, TwuxNoKey*) {
  return kcEqual;
}

keycomp_result TwuxQueObj::keycomp2(TwuxNoKey* a, TwuxNoKey* b) {
  return a == b ? kcEqual : kcGreater;
}

keycomp_result TwuxStackObj::keycomp2(TwuxNoKey* a, TwuxNoKey* b) {
  return a == b ? kcEqual : kcSmaller;
}

keycomp_result TwuxStringKey::keycomp2(const char* a, const char* b) {
  // A null text counts as empty, so a null key and "" are one key. With a = "a" and b = "b",
  // strcmp("b", "a") is positive, so the result is kcSmaller.
  const int c = std::strcmp(b != nullptr ? b : "", a != nullptr ? a : "");
  if (c < 0) return kcGreater;
  if (c > 0) return kcSmaller;
  return kcEqual;
}

std::string TwuxStringKey::keytostr() {
  const char* key = getkey();
  return key != nullptr ? std::string(key) : std::string();
}

keycomp_result TwuxAlphaKey::keycomp2(const char* a, const char* b) {
  return FromPlacement(alphanumcomp(b, a));
}

keycomp_result TwuxStdStrKey::keycomp2(std::string a, std::string b) {
  return CompareNoCase(a.c_str(), b.c_str());
}

keycomp_result TwuxStdStrKey::keycomp(std::string k) {
  return CompareNoCase(k.c_str(), keytext());
}

std::string TwuxStdStrKey::keytostr() {
  return getkey();
}

keycomp_result TwuxStrExKey_nocase::keycomp2(std::string a, std::string b) {
  return CompareNoCase(a.c_str(), b.c_str());
}

std::string WuxStrCode2::KeyStr() {
  return getkey();
}
int WuxStrCode2::Code() {
  return code;
}
void WuxStrCode2::set_Code(int c) {
  code = c;
}

WuxStrCode2* strcode2_default() {
  static WuxNeverDestroyed<WuxStrCode2> item;
  return &item.get();
}

std::uint16_t TwuxDataObj::dataType() {
  return dataTypeCode;
}

keycomp_result WuxPtrKey::keycomp2(void* a, void* b) {
  // Converting to uintptr_t gives a total order. Comparing pointers to unrelated objects with > or
  // < directly is unspecified.
  const auto ua = reinterpret_cast<std::uintptr_t>(a);
  const auto ub = reinterpret_cast<std::uintptr_t>(b);
  if (ua > ub) return kcGreater;
  if (ua < ub) return kcSmaller;
  return kcEqual;
}
